// The demo map of Monaco from its port at 480 x 640, by day and by night: the plan view on the
// rasteriser, and the 3D view through OpenGL on Mesa's software renderer, headless, where the
// buildings stand raised and the sea lies filled; each frame against its golden picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geodesy/proyeccion_handle.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/opengl/textura_ig.h"
#include "graphics/tests/mesa_prueba.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/texturas_raster_vect.h"
#include "maps/vector/tests/prueba_vector.h"
#include "platform/draw/superficie.h"
#include "settings/config/config.h"
#include "ui/harness/golden.h"
#include "viewer/view/idc_quorvgps.h"
#include "viewer/view/opciones_repinta.h"

namespace {

constexpr int kAnchoVista = 480, kAltoVista = 640;
// The middle of Port Hercule.
constexpr double kLonPuerto = 7.4253, kLatPuerto = 43.7347;
const std::string kMapaMonaco = QUORV_DIST "/maps/demo/monaco.mpvf";
const std::string kExtractoPuerto = QUORV_SOURCE "/data/osm/monaco.osm.pbf";

std::string Golden(const std::string& nombre) {
    return std::string(QUORV_TEST_DATA) + "/golden/" + nombre;
}

// The frame's rows from the top, RGB565.
std::vector<uint16_t> Pixeles(const TDibIG& d) {
    const int w = d.Width(), h = d.AHeight();
    std::vector<uint16_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const int fila = d.Height() < 0 ? y : h - 1 - y;
        for (int x = 0; x < w; ++x)
            px[size_t(y) * size_t(w) + size_t(x)] = uint16_t(d.GetPixelIndex(x, fila));
    }
    return px;
}

// How many pixels lie within 24 of the colour on each channel (0x00BBGGRR).
int Cuenta_Color(const std::vector<uint16_t>& px, uint32_t color) {
    int n = 0;
    for (uint16_t p : px) {
        TColorIG c;
        c.Lee16bits_565(p);
        if (std::abs(c.Red() - int(color & 0xFF)) < 24 &&
            std::abs(c.Green() - int((color >> 8) & 0xFF)) < 24 &&
            std::abs(c.Blue() - int((color >> 16) & 0xFF)) < 24)
            ++n;
    }
    return n;
}

// The land under the map: light by day; by night black, as the viewer clears its map by night.
uint32_t Fondo(bool noche) {
    return noche ? 0x000000u : 0xEBE8E0u;
}

class MonacoVistas : public VectorPrueba {
  protected:
    static void SetUpTestSuite() { Usa_Mesa_Sin_Pantalla(); }
    void SetUp() override {
        VectorPrueba::SetUp();
        DString error;
        ASSERT_TRUE(Abre(mapa, kMapaMonaco, error)) << error.c_str();
        ASSERT_TRUE(utm.String_a_Proyeccion("0,UTM,32,N,", error)) << error.c_str();
    }
    // Places the view over the port, looking north, tilted in the 3D modes.
    void Mira(IDC_QuorvGPS& v, int modo_3d, float ppm) {
        v.Set_Proyeccion(utm);
        v.Set_Modo_3D(modo_3d);
        v.Inclinacion = modo_3d ? 0.55f : 0.0f;
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(kLonPuerto, kLatPuerto));
        const TOpcionesRepinta sin_repintar(0, 0, 1);
        ASSERT_TRUE(v.Centra_En_Coord_Pixel(c, nullptr, ppm, &sin_repintar));
        ASSERT_TRUE(v.Recalcula_Matrices());
        ASSERT_TRUE(v.Calcula_Zona_Visible());
        v.Lecturas_Completas = 1;
    }
    // The sea's colour by day or by night.
    uint32_t Color_Mar(bool noche) {
        const TCapaPolilineas* c = mapa.Capas_Mapa()->Busca_Capa_Id(141);
        EXPECT_NE(c, nullptr);
        return c ? (noche ? c->noche : c->dia).Color_Relleno.Palabra() & 0xFFFFFFu : 0;
    }
    // The 3D view of a map from the port through OpenGL on Mesa, headless; its frame's pixels and
    // the primitives drawn.
    // A map gadget gives the rectangle of the surface the view is drawn in.
    std::vector<uint16_t> Vista_3D(TMapaVectorialFast& m, bool noche, int& primitivas,
                                   int ancho = kAnchoVista, int alto = kAltoVista,
                                   const TRectIG* gadget = nullptr) {
        Config_EscribeInt("Windows", "Vision_Nocturna", noche ? 1 : 0);
        Reinicia_Estado_Texturas_GL();
        OpenGL_Inicia();
        IDC_QuorvGPS v;
        v.view_ancho = ancho;
        v.view_alto = alto;
        if (gadget) {
            v.Rect_Vista_Fijo = *gadget;
            v.Usa_Rect_Vista_Fijo = true;
        }
        EXPECT_TRUE(v.BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 2, true));
        DString error;
        EXPECT_TRUE(v.BeginOpenGL("", error)) << error.c_str();
        // The cells are read by a plan-view paint; their raised buildings give the map its 3D content.
        Mira(v, 0, 1.0f);
        v.gl_activo = false;
        int32_t selector = -1;
        EXPECT_TRUE(m.Dibuja(v, selector));
        EXPECT_TRUE(m.contenido_3d.load());
        v.gl_activo = true;
        Mira(v, 2, 1.0f);
        v.Clear(TColorIG(Fondo(noche)));
        // The map gadget paints the view under its own clip rectangle.
        if (gadget) {
            v.SelectClipRect(*gadget);
            v.Clear(TColorIG(Fondo(noche)));
        }
        EXPECT_TRUE(v.Inicia_3D_GL(0, false));
        v.Primitivas_3D_Dibujadas = 0;
        selector = -1;
        EXPECT_TRUE(m.Dibuja(v, selector)) << v.Texto_Estado.c_str();
        primitivas = v.Primitivas_3D_Dibujadas;
        v.Fin_3D_GL();
        if (gadget) v.Fin_SelectClipRgn();
        v.EndPaintDBuffer(nullptr);
        TDibIG out;
        EXPECT_TRUE(v.SavePaintDBuffer(out, false));
        v.Cerrar();
        OpenGL_Libera();
        Reinicia_Estado_Texturas_GL();
        if (out.Width() != ancho || out.AHeight() != alto) {
            ADD_FAILURE() << "no frame";
            return {};
        }
        return Pixeles(out);
    }
    TMapaVectorialFast mapa{nullptr};
    TProyeccion utm;
};

TEST_F(MonacoVistas, ThePlanViewFromThePortShowsTheSea) {
    for (const bool noche : {false, true}) {
        SCOPED_TRACE(noche ? "night" : "day");
        Config_EscribeInt("Windows", "Vision_Nocturna", noche ? 1 : 0);
        TDibIGrasterizable frame;
        ASSERT_TRUE(frame.Crea(kAnchoVista, kAltoVista));
        IDC_QuorvGPS v;
        v.BeginPaint(frame);
        Mira(v, 0, 0.5f);
        v.SetBrush(TColorIG(Fondo(noche)));
        v.Rectangle(TRectIG(0, 0, kAnchoVista, kAltoVista));
        int32_t selector = -1;
        EXPECT_TRUE(mapa.Dibuja(v, selector));
        v.EndPaint();
        const std::vector<uint16_t> px = Pixeles(frame);
        // The port and the open sea to its east fill a good part of the frame.
        EXPECT_GT(Cuenta_Color(px, Color_Mar(noche)), kAnchoVista * kAltoVista / 8);
        const TResultadoGolden r = Compara_Golden(
            px, kAnchoVista, kAltoVista,
            Golden(std::string("monaco_puerto_480x640_") + (noche ? "night" : "day") + ".png"));
        EXPECT_TRUE(r.ok) << r.mensaje;
    }
}

TEST_F(MonacoVistas, ThePerspectiveViewFromThePortLaysTheSeaAndTheQuartersTowardsItsHorizon) {
    // The tilted view on the rasteriser: the port's water fills the near rows, and the quarters
    // beyond it, their buildings and names, narrow towards the horizon.
    for (const bool noche : {false, true}) {
        SCOPED_TRACE(noche ? "night" : "day");
        Config_EscribeInt("Windows", "Vision_Nocturna", noche ? 1 : 0);
        TDibIGrasterizable frame;
        ASSERT_TRUE(frame.Crea(kAnchoVista, kAltoVista));
        IDC_QuorvGPS v;
        v.BeginPaint(frame);
        Mira(v, 1, 2.0f);
        v.Inclinacion = 1.0f;
        ASSERT_TRUE(v.Recalcula_Matrices());
        ASSERT_TRUE(v.Calcula_Zona_Visible());
        v.Clear(TColorIG(Fondo(noche)));
        int32_t selector = -1;
        EXPECT_TRUE(mapa.Dibuja(v, selector));
        v.EndPaint();
        const std::vector<uint16_t> px = Pixeles(frame);
        EXPECT_GT(Cuenta_Color(px, Color_Mar(noche)), kAnchoVista * kAltoVista / 10);
        // The water lies in the near rows: more of it in the lower half than in the upper.
        const size_t mitad = size_t(kAltoVista / 2) * kAnchoVista;
        const std::vector<uint16_t> arriba(px.begin(), px.begin() + long(mitad)),
            abajo(px.begin() + long(mitad), px.end());
        EXPECT_GT(Cuenta_Color(abajo, Color_Mar(noche)), 2 * Cuenta_Color(arriba, Color_Mar(noche)));
        const TResultadoGolden r = Compara_Golden(
            px, kAnchoVista, kAltoVista,
            Golden(std::string("monaco_puerto_inclinada_480x640_") + (noche ? "night" : "day") + ".png"));
        EXPECT_TRUE(r.ok) << r.mensaje;
    }
}

TEST_F(MonacoVistas, InThePerspectiveViewNoBoundaryCrossesThePortsWater) {
    // No administrative boundary of the extract crosses Port Hercule (GDAL reads none through it),
    // and the boundaries have no width in metres: drawn alone in the tilted view, they leave the
    // port's water in the near rows bare. A line reaching behind the viewer that was drawn uncut
    // crossed it from corner to corner.
    VectorP<TCapaPolilineas> todas(10, 10, false);
    mapa.Capas_Mapa()->Todas(todas);
    const TCapaPolilineas* limite = mapa.Capas_Mapa()->Busca_Capa_Id(150);
    ASSERT_NE(limite, nullptr);
    EXPECT_LE(limite->dia.Ancho_Metros, 0.0f);
    std::vector<bool> antes;
    for (int i = 0; i < todas.Num_Elem(); ++i) {
        antes.push_back(todas.Elem(i)->Flag(bVisible));
        if (todas.Elem(i) != limite) todas.Elem(i)->Set_Flag(bVisible, false);
    }
    Config_EscribeInt("Windows", "Vision_Nocturna", 0);
    TDibIGrasterizable frame;
    ASSERT_TRUE(frame.Crea(kAnchoVista, kAltoVista));
    IDC_QuorvGPS v;
    v.BeginPaint(frame);
    Mira(v, 1, 2.0f);
    v.Inclinacion = 1.0f;
    ASSERT_TRUE(v.Recalcula_Matrices());
    ASSERT_TRUE(v.Calcula_Zona_Visible());
    v.Clear(TColorIG(Fondo(false)));
    int32_t selector = -1;
    EXPECT_TRUE(mapa.Dibuja(v, selector));
    v.EndPaint();
    const std::vector<uint16_t> px = Pixeles(frame);
    // The rows below the port's northern quay show only water in the frame of all layers.
    const uint16_t fondo = TColorIG(Fondo(false)).Col16bits();
    int dibujados = 0;
    for (size_t i = size_t(400) * kAnchoVista; i < px.size(); ++i) dibujados += px[i] != fondo;
    EXPECT_EQ(dibujados, 0);
    // The boundaries still show on the land beyond the port.
    int arriba = 0;
    for (size_t i = 0; i < size_t(300) * kAnchoVista; ++i) arriba += px[i] != fondo;
    EXPECT_GT(arriba, 50);
    for (int i = 0; i < todas.Num_Elem(); ++i) todas.Elem(i)->Set_Flag(bVisible, antes[size_t(i)]);
}

TEST_F(MonacoVistas, TheThreeDViewFromThePortShowsRaisedBuildingsOverTheSea) {
    for (const bool noche : {false, true}) {
        SCOPED_TRACE(noche ? "night" : "day");
        int primitivas = 0;
        const std::vector<uint16_t> px = Vista_3D(mapa, noche, primitivas);
        if (HasFatalFailure()) return;
        // Walls and roofs were drawn, and the sea covers the port.
        EXPECT_GT(primitivas, 500);
        EXPECT_GT(Cuenta_Color(px, Color_Mar(noche)), kAnchoVista * kAltoVista / 10);
        const TResultadoGolden r = Compara_Golden(
            px, kAnchoVista, kAltoVista,
            Golden(std::string("monaco_puerto_3d_480x640_") + (noche ? "night" : "day") + ".png"));
        EXPECT_TRUE(r.ok) << r.mensaje;
    }
}

TEST_F(MonacoVistas, InAGadgetSmallerThanTheSurfaceTheThreeDViewStaysInItsRectangle) {
    // The 3D view in a gadget of 400 x 400 below a toolbar of a 480 x 640 surface, under the gadget's
    // clip rectangle, against the same view on a surface of the gadget's size: the same picture at
    // the gadget's place, within the OpenGL tests' tolerance (a few pixels of rasterisation), and the
    // land's colour around it. The clip's planes, in the flat view's pixels, would cut away nearly
    // all of the picture in the camera's space: the viewport and the scissor hold it instead.
    const TRectIG gadget(40, 120, 440, 520);
    int primitivas = 0;
    const std::vector<uint16_t> solo = Vista_3D(mapa, false, primitivas, gadget.Width(), gadget.Height());
    const std::vector<uint16_t> dentro = Vista_3D(mapa, false, primitivas, kAnchoVista, kAltoVista, &gadget);
    if (HasFatalFailure()) return;
    ASSERT_EQ(solo.size(), size_t(gadget.Width()) * gadget.Height());
    ASSERT_EQ(dentro.size(), size_t(kAnchoVista) * kAltoVista);
    EXPECT_GT(primitivas, 100);
    const auto distinto = [](uint16_t p, uint16_t q) {
        TColorIG a, b;
        a.Lee16bits_565(p);
        b.Lee16bits_565(q);
        return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) + std::abs(a.Blue() - b.Blue()) >
               24;
    };
    const uint16_t tierra = TColorIG(Fondo(false)).Col16bits();
    int fuera = 0, distintos = 0;
    for (int y = 0; y < kAltoVista; ++y)
        for (int x = 0; x < kAnchoVista; ++x) {
            const uint16_t p = dentro[size_t(y) * kAnchoVista + size_t(x)];
            if (x < gadget.left || x >= gadget.right || y < gadget.top || y >= gadget.bottom)
                fuera += distinto(p, tierra);
            else
                distintos += distinto(
                    p, solo[size_t(y - gadget.top) * size_t(gadget.Width()) + size_t(x - gadget.left)]);
        }
    EXPECT_EQ(fuera, 0);
    EXPECT_LT(distintos, gadget.Width() * gadget.Height() / 100) << distintos;
}

TEST_F(MonacoVistas, AGroundPictureOfTheExtractLiesOnTheRoofsOfTheThreeDView) {
    // GDAL burns the extract's buildings in a roof red on grass green over the extract's box; the
    // writer cuts that picture into the map's companion raster and the roofs take it.
    const std::string gpkg = Carpeta_Vector() + "/edificios.gpkg", foto = Carpeta_Vector() + "/suelo.bmp";
    const std::string salida = Carpeta_Vector() + "/monaco_suelo.mpvf";
    const std::string caja = "7.349 43.71 7.491 43.77";
    int estado = -1;
    std::string s = Ejecuta("ogr2ogr -f GPKG -where \"building IS NOT NULL\" -nln f '" + gpkg + "' '" +
                                kExtractoPuerto + "' multipolygons",
                            "", &estado);
    ASSERT_EQ(estado, 0) << s;
    s = Ejecuta("gdal_rasterize -q -init 110 150 90 -burn 190 80 50 -ot Byte -of BMP -te " + caja +
                    " -ts 3000 1600 -l f '" + gpkg + "' '" + foto + "'",
                "", &estado);
    ASSERT_EQ(estado, 0) << s;
    s = Ejecuta("'" QUORV_DIST "/quorv' osm2map '" + kExtractoPuerto + "' '" + salida +
                    "' --name Monaco --ground '" + foto + "' " + caja,
                "", &estado);
    ASSERT_EQ(estado, 0) << s;
    TMapaVectorialFast suelo{nullptr};
    DString error;
    ASSERT_TRUE(Abre(suelo, salida, error)) << error.c_str();
    ASSERT_NE(suelo.texturas_raster, nullptr);
    for (const bool noche : {false, true}) {
        SCOPED_TRACE(noche ? "night" : "day");
        int primitivas = 0;
        const std::vector<uint16_t> px = Vista_3D(suelo, noche, primitivas);
        if (HasFatalFailure()) return;
        // The roofs in the port's quarters show the burned red, by day and by night alike.
        EXPECT_GT(Cuenta_Color(px, 0x3250BEu), kAnchoVista * kAltoVista / 50);
        EXPECT_GT(Cuenta_Color(px, Color_Mar(noche)), kAnchoVista * kAltoVista / 10);
        const TResultadoGolden r = Compara_Golden(
            px, kAnchoVista, kAltoVista,
            Golden(std::string("monaco_puerto_3d_suelo_480x640_") + (noche ? "night" : "day") + ".png"));
        EXPECT_TRUE(r.ok) << r.mensaje;
    }
}

}  // namespace
