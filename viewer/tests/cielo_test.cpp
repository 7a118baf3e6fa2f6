// The sky above the 3D view, icons at the user's scale and the message strip, checked on the
// pixels of an RGB565 picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "graphics/icons/dib_ig_mask.h"
#include "viewer/tests/vista_prueba.h"
#include "viewer/view/cielo.h"

namespace {

// The colour reduced to what RGB565 keeps.
uint32_t C565(const TColorIG& c) {
    return c.Palabra() & 0xF8FCF8u;
}

class Cielo : public VistaPrueba {
  protected:
    void SetUp() override {
        VistaPrueba::SetUp();
        Limpia(TColorIG(0, 0, 0));
    }
    void Limpia(const TColorIG& c) {
        dc().SetPen(c, 1, 0);
        dc().SetBrush(c);
        dc().Rectangle(TRectIG(0, 0, W, H));
    }
    uint32_t P(int x, int y) { return dc().GetPixel(TPointIG(x, y)).Palabra() & 0xF8FCF8u; }
    TColorIG Pc(int x, int y) { return dc().GetPixel(TPointIG(x, y)); }
    // Rows (at column x) whose pixel is not black.
    int Filas_Pintadas(int x) {
        int n = 0;
        for (int y = 0; y < H; ++y) n += P(x, y) != 0;
        return n;
    }
    // Flat 3D with the horizon rows given.
    void Horizonte(int horizonte, int cielo1, int cielo2) {
        dc().Set_Modo_3D(1);
        dc().Fila_Horizonte = horizonte;
        dc().Fila_Cielo1 = cielo1;
        dc().Fila_Cielo2 = cielo2;
    }
    // A 24-bit BMP of w x h: red grows left to right, blue top to bottom, green 100.
    std::string Escribe_BMP(const char* nombre, int w, int h) {
        const std::string carpeta = dir_ + "/symbols/sky";
        std::system(("mkdir -p '" + carpeta + "'").c_str());
        const int fila = (w * 3 + 3) & ~3;
        std::vector<uint8_t> b(54 + fila * h, 0);
        auto u32 = [&](int o, uint32_t v) {
            for (int i = 0; i < 4; ++i) b[o + i] = static_cast<uint8_t>(v >> (8 * i));
        };
        b[0] = 'B';
        b[1] = 'M';
        u32(2, static_cast<uint32_t>(b.size()));
        u32(10, 54);
        u32(14, 40);
        u32(18, w);
        u32(22, h);  // bottom-up rows
        b[26] = 1;
        b[28] = 24;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int visto = h - 1 - y;
                uint8_t* p = &b[54 + y * fila + x * 3];
                p[0] = static_cast<uint8_t>(255 * visto / (h - 1));
                p[1] = 100;
                p[2] = static_cast<uint8_t>(255 * x / (w - 1));
            }
        std::ofstream(carpeta + "/" + nombre, std::ios::binary)
            .write(reinterpret_cast<char*>(b.data()), b.size());
        return carpeta + "/" + nombre;
    }
    TCieloFondo cielo;
};

TEST_F(Cielo, AHorizonAtTheTopDrawsNoSky) {
    for (int h : {0, -30}) {
        Horizonte(h, h - H / 4, h - 3 * H / 4);
        Pinta_Cielo(cielo, dc());
        EXPECT_EQ(Filas_Pintadas(10), 0) << h;
        EXPECT_EQ(C565(dc().Color_Horizonte), C565(TColorIG(0x00FFCC99u)));
    }
    // 2D has no sky either.
    dc().Set_Modo_3D(0);
    dc().Fila_Horizonte = 300;
    Pinta_Cielo(cielo, dc());
    EXPECT_EQ(Filas_Pintadas(10), 0);
}

TEST_F(Cielo, SkyTypesAndNightVision) {
    const TColorIG abajo(0x00FFCC99u), arriba(0x00963232u), noche(0, 0, 0x32);
    struct {
        int tipo, nocturna;
        TColorIG horizonte, alto;
    } casos[] = {{0, 0, abajo, abajo}, {1, 0, abajo, arriba}, {2, 0, abajo, abajo},
                 {3, 0, noche, noche}, {1, 1, noche, noche},  {0, 2, noche, noche}};
    for (const auto& c : casos) {
        Config()->Tipo_Fondo_3D = c.tipo;
        Config()->Vision_Nocturna = c.nocturna;
        EXPECT_EQ(Tipo_Cielo(), c.nocturna ? 3 : c.tipo);
        EXPECT_EQ(Color_Horizonte_Cielo(cielo).Palabra() & 0xFFFFFF, c.horizonte.Palabra() & 0xFFFFFF)
            << c.tipo;
        EXPECT_EQ(Color_Cielo_Alto(cielo).Palabra() & 0xFFFFFF, c.alto.Palabra() & 0xFFFFFF) << c.tipo;
    }
    // Plain colour at night: the whole sky down to the horizon in dark blue, black above the bands.
    Config()->Vision_Nocturna = 1;
    Horizonte(400, 220, -140);
    Pinta_Cielo(cielo, dc());
    EXPECT_EQ(P(5, 399), C565(noche));
    EXPECT_EQ(P(5, 250), C565(noche));
    EXPECT_LT(Pc(5, 30).Blue(), Pc(5, 200).Blue());  // the band above fades to black
    EXPECT_EQ(C565(dc().Color_Horizonte), C565(noche));
}

TEST_F(Cielo, GradientBandsAndTheHazeBelowTheHorizon) {
    Config()->Tipo_Fondo_3D = 1;
    Horizonte(400, 220, 40);
    Pinta_Cielo(cielo, dc());
    // Above d: black; from d to c black to the top colour; from c to the horizon top to bottom colour.
    EXPECT_EQ(P(5, 20), 0u);
    const TColorIG en_c = Pc(5, 221), en_b = Pc(5, 398);
    EXPECT_NEAR(en_c.Red(), 0x32, 12);
    EXPECT_NEAR(en_c.Blue(), 0x96, 12);
    EXPECT_NEAR(en_b.Red(), 0x99, 12);
    EXPECT_NEAR(en_b.Blue(), 0xFF, 12);
    const TColorIG medio = Pc(5, 130);
    EXPECT_LT(medio.Blue(), 0x96);
    EXPECT_GT(medio.Blue(), 0x10);
    // Screen factor 1: 15 haze lines from the horizon row, fading.
    int neblina = 0;
    for (int y = 400; y < H; ++y) neblina += P(5, y) != 0;
    EXPECT_EQ(neblina, 15);
    EXPECT_GT(Pc(5, 400).Red(), Pc(5, 410).Red());
    // Factor 2: 31 lines.
    Limpia(TColorIG(0, 0, 0));
    dc().escala_dispositivo = 2;
    Pinta_Cielo(cielo, dc());
    neblina = 0;
    for (int y = 400; y < H; ++y) neblina += P(5, y) != 0;
    EXPECT_EQ(neblina, 31);
    // Relief mode: sky to the far horizon row plus 5, no haze.
    Limpia(TColorIG(0, 0, 0));
    dc().Set_Modo_3D(2);
    dc().Fila_Horizonte_Lejana = 300;
    Pinta_Cielo(cielo, dc());
    EXPECT_NE(P(5, 304), 0u);
    EXPECT_EQ(P(5, 305), 0u);
}

TEST_F(Cielo, ThePictureSkyTurnsWithTheView) {
    EXPECT_EQ(Desfase_Cielo(0, 640), 0);
    EXPECT_EQ(Desfase_Cielo(static_cast<float>(M_PI / 2), 640), 0);  // one full repetition
    EXPECT_NEAR(Desfase_Cielo(static_cast<float>(M_PI / 4), 640), 320, 1);
    EXPECT_NEAR(Desfase_Cielo(static_cast<float>(-M_PI / 8), 640), 480, 1);

    Escribe_BMP("cielo.bmp", 64, 32);
    Config()->Tipo_Fondo_3D = 2;
    Config()->Dibujo_Fondo_3D = "cielo.bmp";
    Carga_Cielo(cielo);
    ASSERT_TRUE(cielo.Cargada);
    EXPECT_NEAR(cielo.Color_Arriba.Blue(), 0, 8);
    EXPECT_NEAR(cielo.Color_Abajo.Blue(), 255, 8);
    EXPECT_NEAR(cielo.Color_Arriba.Green(), 100, 4);
    EXPECT_EQ(C565(Color_Horizonte_Cielo(cielo)), C565(cielo.Color_Abajo));

    Horizonte(300, 100, -200);
    dc().Rotacion = 0;
    Pinta_Cielo(cielo, dc());
    EXPECT_LT(Pc(2, 200).Red(), 40);  // the picture's left edge at the left
    EXPECT_GT(Pc(W - 3, 200).Red(), 215);
    dc().Rotacion = static_cast<float>(M_PI / 4);
    Pinta_Cielo(cielo, dc());
    // Shifted by half the band: the picture's middle at the left edge, its left edge at the middle.
    EXPECT_NEAR(Pc(2, 200).Red(), 128, 24);
    EXPECT_LT(Pc(W / 2 + 2, 200).Red(), 40);

    // A picture that does not read is tried once and leaves the fallback colours.
    TCieloFondo otro;
    Config()->Dibujo_Fondo_3D = "no_existe.bmp";
    Carga_Cielo(otro);
    EXPECT_FALSE(otro.Cargada);
    ASSERT_NE(otro.Imagen, nullptr);
    EXPECT_EQ(C565(Color_Horizonte_Cielo(otro)), C565(TColorIG(0x00FFCC99u)));
}

TEST_F(Cielo, IconsAreDrawnAtTheUserScaleCentredOnThePoint) {
    struct {
        int w, h, factor;
        bool limita;
        int minimo;
        float escala;
        int dw, dh;
    } casos[] = {{48, 40, 1, true, 0, 1, 32, 32},
                 {16, 16, 1, false, 20, 1, 20, 20},
                 {16, 16, 2, false, 20, 1.5f, 60, 60},
                 {40, 20, 1, false, 0, 1, 40, 20}};
    for (const auto& c : casos) {
        Config()->Wpt_Icon_Scale = c.escala;
        const TSizeIG t = Tamano_Icono_Escalado(c.w, c.h, c.factor, c.limita, c.minimo);
        EXPECT_EQ(t.width, c.dw);
        EXPECT_EQ(t.height, c.dh);
    }
    // The 16 x 16 icon at minimum 20, factor 2 and scale 1.5: 60 x 60 around (100, 100).
    TDibIGyMask icono;
    ASSERT_TRUE(icono.Crea(16, 16, 16, false));
    const TColorIG rojo(220, 0, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) icono.Dib().SetPixel(x, y, rojo, 255);
    dc().escala_dispositivo = 2;
    Config()->Wpt_Icon_Scale = 1.5f;
    EXPECT_EQ(Pinta_Icono_Escalado(dc(), TPointIG(100, 100), icono, false, 20), 60);
    EXPECT_EQ(P(70, 70), C565(rojo));
    EXPECT_EQ(P(129, 129), C565(rojo));
    EXPECT_EQ(P(69, 100), 0u);
    EXPECT_EQ(P(130, 100), 0u);
    EXPECT_EQ(P(100, 130), 0u);
    // With a background the rectangle is white first.
    Limpia(TColorIG(0, 0, 0));
    EXPECT_EQ(Pinta_Icono_Escalado(dc(), TPointIG(100, 100), icono, false, 0, true), 48);
    EXPECT_EQ(P(100, 100), C565(rojo));
}

TEST_F(Cielo, TheMessageStripFillsTheLowestThird) {
    Pinta_Aviso(dc(), TRectIG(0, 0, 90, 30), "", "");
    EXPECT_EQ(P(5, 25), C565(TColoresIG::F_LtCyan()));
    EXPECT_EQ(P(5, 15), 0u);
    Pinta_Aviso(dc(), TRectIG(0, 0, 90, 30), "", "x");
    EXPECT_EQ(P(5, 25), C565(TColoresIG::F_LtRed()));
}

}  // namespace
