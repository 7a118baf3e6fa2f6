// Models drawn through the OpenGL driver on Mesa's software renderer, headless, read back into
// 16-bit pictures and checked region by region within one step per channel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "graphics/opengl/funciones_gl.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/scene3d/driver_3d_opengl.h"
#include "graphics/tests/mesa_prueba.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class Escena3DMesa : public TPruebaMesa {
  protected:
    void SetUp() override {
        TPruebaMesa::SetUp();
        DString error;
        ASSERT_TRUE(gl->SetDC(nullptr, -1, fondo, TRectIG(0, 0, 64, 64), 1024, error, MODO_GL_PBUFFER, ""))
            << error.c_str();
    }
    void TearDown() override {
        SetBorraTexturaGL3D(nullptr);
        gl.reset();
        TPruebaMesa::TearDown();
    }
    // A view of the square (-2, -2)-(2, 2) looking down the z axis.
    void Vista() {
        TFuncionesGL& f = *Funciones_GL();
        f.glMatrixMode(GL_PROJECTION);
        f.glLoadIdentity();
        f.glOrthof(-2, 2, -2, 2, -10, 10);
        f.glMatrixMode(GL_MODELVIEW);
        f.glLoadIdentity();
    }
    bool Lee(TObjeto3D& m, const char* texto) {
        char plantilla[] = "/tmp/mesa3dXXXXXX";
        std::string carpeta = mkdtemp(plantilla);
        std::string ruta = carpeta + "/m.3di";
        std::ofstream(ruta) << texto;
        DString error;
        bool ok = m.Lee(TStringNomFitx(ruta.c_str()), error);
        std::remove(ruta.c_str());
        rmdir(carpeta.c_str());
        return ok;
    }
    void Frame(TObjeto3D& m, TDibIG& d, float inclinacion = 0) {
        gl->BeginPaint();
        gl->ClearColor(fondo);
        Vista();
        TDriver3DOpenGL driver(*gl);
        m.Pinta(vector3D(0, 0, 0), driver, 0, 1, inclinacion, 1, 0);
        gl->EndPaint();
        ASSERT_TRUE(d.Crea(64, -64, 16, 565));
        ASSERT_TRUE(gl->CopiaA_Dib(d));
    }

    const TColorIG fondo{0, 0, 200};
    std::unique_ptr<IDCOpenGL> gl = std::make_unique<IDCOpenGL>();
};

// Every pixel of the region (x0, y0)-(x1, y1), y downwards, within one 565 step of the colour.
::testing::AssertionResult Region_Es_Escena(const TDibIG& d, int x0, int y0, int x1, int y1, TColorIG c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            TColorIG p;
            p.Lee16bits_565(static_cast<uint16_t>(d.GetPixelIndex(x, y)));
            if (std::abs(p.Red() - c.Red()) > 8 || std::abs(p.Green() - c.Green()) > 4 ||
                std::abs(p.Blue() - c.Blue()) > 8)
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << p.Red()
                                                     << "," << p.Green() << "," << p.Blue();
        }
    return ::testing::AssertionSuccess();
}

// Stands in for the picture dispatcher: a 32 x 32 picture of 24 bits in one colour.
TDibIG* Imagen_Cian(const TStringNomFitx&, DString&) {
    auto* d = new TDibIG;
    d->Crea(32, 32, 24);
    d->SetAllPixels(TColorIG(0, 255, 255));
    return d;
}

TColorIG Sombreado(TColorIG c, const vector3D& n) {
    LuzObjeto3D().Sombrea(c, n, true);
    return c;
}

}  // namespace

TEST_F(Escena3DMesa, LitCubeSeenFromAbove) {
    TObjeto3D cubo;
    ASSERT_TRUE(Lee(cubo, "COLOR=(200,100,50)\nCUBE=[0,0,0]:2:0\n"));
    TDibIG d;
    Frame(cubo, d);
    // The top face, shaded by the model light: 0.7 + 0.3 * 0.7 * sin 0.2 of the colour.
    const TColorIG arriba = Sombreado(TColorIG(200, 100, 50), vector3D(0, 0, 1));
    EXPECT_EQ(arriba, TColorIG(148, 74, 37));
    EXPECT_TRUE(Region_Es_Escena(d, 17, 17, 47, 47, arriba));
    EXPECT_TRUE(Region_Es_Escena(d, 0, 0, 64, 15, fondo));
    EXPECT_TRUE(Region_Es_Escena(d, 0, 49, 64, 64, fondo));
}

TEST_F(Escena3DMesa, TurnAndTiltShowASideFace) {
    // The model turned a quarter about z brings its +x face to +y; tilted 45 degrees about x, that
    // face fills the upper half of the square and the top face the lower half.
    TObjeto3D cubo;
    ASSERT_TRUE(Lee(cubo, "COLOR=(200,100,50)\nCUBE=[0,0,0]:2:0\n"));
    cubo.rotacion = kPi / 2;
    TDibIG d;
    Frame(cubo, d, static_cast<float>(kPi / 4));
    const TColorIG arriba = Sombreado(TColorIG(200, 100, 50), vector3D(0, 0, 1));
    const TColorIG lado = Sombreado(TColorIG(200, 100, 50), vector3D(1, 0, 0));
    // Each face spans 1.414 model units, about 22 pixels.
    EXPECT_TRUE(Region_Es_Escena(d, 18, 11, 46, 30, lado));
    EXPECT_TRUE(Region_Es_Escena(d, 18, 34, 46, 53, arriba));
    EXPECT_FALSE(Region_Es_Escena(d, 18, 11, 46, 30, arriba));
    EXPECT_TRUE(Region_Es_Escena(d, 0, 0, 64, 8, fondo));
    EXPECT_TRUE(Region_Es_Escena(d, 0, 57, 64, 64, fondo));
}

TEST_F(Escena3DMesa, ShadedMeshAndDisk) {
    TObjeto3D m;
    // A flat extrusion facing up (one quad) and a disk facing up beside it.
    ASSERT_TRUE(Lee(m,
                    "COLOR=(0,200,0)\nXTRUSION=[-1.5,-0.5,0]|[0,0,0]:[1,0,0]|[0,0,0]:1:[0,1,0]:1|1\n"
                    "DISK=[1,0,0]:[0,0,1]:0.8\n"));
    TDibIG d;
    Frame(m, d);
    TColorIG verde(0, 200, 0);
    LuzObjeto3D().Sombrea(verde, vector3D(0, 0, 1), false);
    // The mesh: x from -1.5 to -0.5, y from -0.5 to 0.5.
    EXPECT_TRUE(Region_Es_Escena(d, 10, 26, 22, 38, verde));
    // The disk: centre (1, 0), radius 0.8.
    EXPECT_TRUE(Region_Es_Escena(d, 44, 28, 52, 36, verde));
    EXPECT_TRUE(Region_Es_Escena(d, 26, 26, 34, 38, fondo));
}

TEST_F(Escena3DMesa, TexturedQuad) {
    SetLectorImagen3D(Imagen_Cian);
    TObjeto3D m;
    const bool leido = Lee(m, "TEXTURET=cian.bmp\nQUAD=[-1,-1,0]:[1,-1,0]:[1,1,0]:[-1,1,0]\n");
    SetLectorImagen3D(nullptr);
    ASSERT_TRUE(leido);
    TDibIG d;
    Frame(m, d);
    // White shaded by the light, times the texels.
    const TColorIG cian = Sombreado(TColorIG(0, 255, 255), vector3D(0, 0, 1));
    EXPECT_TRUE(Region_Es_Escena(d, 18, 18, 46, 46, cian));
    EXPECT_TRUE(Region_Es_Escena(d, 0, 0, 64, 14, fondo));
    EXPECT_EQ(m.texturas.Actual()->imagen, nullptr);
    ASSERT_TRUE(m.texturas.Actual()->gl.creada);
    // Released with the model, through the deletion queue.
    ASSERT_TRUE(Cola_Borrado_Texturas());
    const int antes = Cola_Borrado_Texturas()->Cuenta();
    m.texturas.Vacia();
    EXPECT_EQ(Cola_Borrado_Texturas()->Cuenta(), antes + 1);
}

TEST_F(Escena3DMesa, CylinderThroughTheDriversConeShadedOneSided) {
    // A cylinder along x seen from above: the driver's sixteen sides, each corner shaded one-sided
    // by the model light, so every pixel lies between the unlit and the fully lit colour.
    TObjeto3D m;
    ASSERT_TRUE(Lee(m, "COLOR=(200,100,50)\nCYLINDER=[-1,0,0]:[1,0,0]:0.5\n"));
    TDibIG d;
    Frame(m, d);
    TColorIG oscuro(200, 100, 50), claro(200, 100, 50);
    LuzObjeto3D().Sombrea(oscuro, LuzObjeto3D().direccion.Opuesto(), false);
    LuzObjeto3D().Sombrea(claro, LuzObjeto3D().direccion, false);
    for (int y = 26; y < 38; ++y)
        for (int x = 18; x < 46; ++x) {
            TColorIG p;
            p.Lee16bits_565(static_cast<uint16_t>(d.GetPixelIndex(x, y)));
            ASSERT_GE(p.Red(), oscuro.Red() - 8) << x << "," << y;
            ASSERT_LE(p.Red(), claro.Red() + 8) << x << "," << y;
            ASSERT_LE(p.Blue(), claro.Blue() + 8) << x << "," << y;
        }
    EXPECT_TRUE(Region_Es_Escena(d, 0, 0, 64, 22, fondo));
    EXPECT_TRUE(Region_Es_Escena(d, 0, 42, 64, 64, fondo));
}

TEST(Escena3DAdaptador, InstallsTheScenesLightAsTheDriversShading) {
    IDCOpenGL gl;
    {
        TDriver3DOpenGL driver(gl);
        ASSERT_NE(gl.sombreado, nullptr);
        // The light as models set it while they draw, and a normal facing away from it: one-sided
        // shading leaves only the ambient part.
        driver.Luz().ambiente = 0.3;
        driver.Luz().difusa = 1;
        const vector3D atras = driver.Luz().direccion.Opuesto();
        TColorIG c(200, 100, 50), esperado(200, 100, 50);
        driver.Luz().Sombrea(esperado, atras, false);
        gl.sombreado->Sombrea(c, atras);
        EXPECT_EQ(c, esperado);
        TColorIG doble(200, 100, 50);
        driver.Luz().Sombrea(doble, atras, true);
        EXPECT_NE(c, doble);
    }
    EXPECT_EQ(gl.sombreado, nullptr);
    SetBorraTexturaGL3D(nullptr);
}
