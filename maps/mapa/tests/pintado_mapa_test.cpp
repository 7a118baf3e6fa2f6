// The painting rules of one map: zoom and heading, the direction letter of multi-view sources,
// needs-blending and the blend mode of the blit.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/dc/idc.h"
#include "graphics/dc/imagen_ig.h"
#include "maps/mapa/pintado_mapa.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/vectorial.h"

namespace {

constexpr float kGrado = static_cast<float>(M_PI / 180.0);

TEST(PintadoMapa, ZoomLimitsAndHeading) {
    struct Caso {
        float max_zoom, min_zoom, orientacion_grados, rango_grados;  // rango: the whole range
        float s, rumbo_grados;
        bool visible;
    };
    const Caso casos[] = {
        {2.0f, -1, -1, -1, 3.0f, 0, false},   // more detailed than its MaxZoomLevel
        {2.0f, -1, -1, -1, 1.9f, 0, true},
        {-1, 0.5f, -1, -1, 0.4f, 0, false},  // less detailed than its MinZoomLevel
        {-1, 0.5f, -1, -1, 0.6f, 0, true},
        {-1, -1, -1, -1, 1e6f, 0, true},     // no limits never hide it
        {-1, -1, -1, -1, 1e-6f, 0, true},
        {-1, -1, 90, 40, 1, 90, true},        // heading within 20 degrees either side
        {-1, -1, 90, 40, 1, 71, true},
        {-1, -1, 90, 40, 1, 109, true},
        {-1, -1, 90, 40, 1, 69, false},
        {-1, -1, 90, 40, 1, 111, false},
        {-1, -1, 90, 40, 1, 270, false},
        {-1, -1, 0, 40, 1, 350, true},        // the difference wraps round
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.max_zoom << " " << c.min_zoom << " " << c.orientacion_grados
                                        << " at " << c.s << " heading " << c.rumbo_grados);
        TMapa m(nullptr);
        m.max_zoom = c.max_zoom;
        m.min_zoom = c.min_zoom;
        m.orientacion = c.orientacion_grados < 0 ? -1.0f : c.orientacion_grados * kGrado;
        m.orientacion_rango = c.rango_grados < 0 ? -1.0f : c.rango_grados / 2 * kGrado;
        EXPECT_EQ(Visible_En_Vista(m, c.s, c.rumbo_grados * kGrado), c.visible);
    }
    TMapa oculto(nullptr);
    oculto.Set_Flag(bVisible, false);
    EXPECT_FALSE(Visible_En_Vista(oculto, 1, 0));
}

TEST(PintadoMapa, DirectionLettersOfMultiViewSources) {
    TMapa cbir(nullptr), otro(nullptr);
    cbir.nombre = TStringNomFitx("/maps/town.cbir");
    otro.nombre = TStringNomFitx("/maps/town.imp");
    const struct {
        float rumbo;
        char letra;
    } casos[] = {{0, 'N'}, {float(M_PI), 'S'}, {float(-M_PI), 'S'}, {float(-M_PI / 2), 'E'},
                 {float(M_PI / 2), 'W'}, {float(2 * M_PI), 'N'}, {float(M_PI / 4 + 0.01), 'W'}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rumbo);
        EXPECT_EQ(Letra_Orientacion(cbir, c.rumbo), c.letra);
        EXPECT_EQ(Letra_Orientacion(otro, c.rumbo), '*');
    }
}

TEST(PintadoMapa, BlendingAndBlendModes) {
    struct Caso {
        int opacidad, color;
        bool mezcla;
        int modo_con_color, modo_sin_color;
    };
    const Caso casos[] = {
        {255, -1, false, kMezclaColorTransparente, kMezclaCopia},
        {128, 0xff00ff, true, kMezclaAlfaColorTransparente, kMezclaAlfa},
        {255, 0, true, kMezclaColorTransparente, kMezclaCopia},
        {254, -1, true, kMezclaAlfaColorTransparente, kMezclaAlfa},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.opacidad << " " << c.color);
        TMapa m(nullptr);
        m.opacidad = c.opacidad;
        m.color_transparente = c.color;
        m.necesita_mezcla = !c.mezcla;
        Calcula_Transparencia(m);
        EXPECT_EQ(m.necesita_mezcla, c.mezcla);
        // The map set passes the map's own transparent colour when it has one.
        EXPECT_EQ(Modo_Mezcla(m, true, false), c.modo_con_color);
        EXPECT_EQ(Modo_Mezcla(m, false, false), c.modo_sin_color);
        // Without an open image nothing is dynamic: a transformed blit gains the transform bit.
        EXPECT_EQ(Modo_Mezcla(m, false, true), c.modo_sin_color | kMezclaTransformada);
    }
}

// A map's notice in the view's bottom-left corner, among labels: drawn even where a label already
// lies (the map's POI names are drawn before it), and its place is kept from the labels drawn after
// it is reserved.
TEST(PintadoMapa, TheNoticeIsDrawnOverLabelsAndKeepsItsCornerFromThem) {
    constexpr int w = 320, h = 120;
    TDibIGrasterizable dib;
    ASSERT_TRUE(dib.Crea(w, h));
    IDC dc;
    dc.BeginPaint(dib);
    auto blanco = [&] {
        dc.SetPen(TColorIG(255, 255, 255), 1, 0);
        dc.SetBrush(TColorIG(255, 255, 255));
        dc.Rectangle(TRectIG(0, 0, w, h));
        dc.ClearLabels();
    };
    // Pixels darker than mid grey in a band of rows.
    auto oscuros = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) n += (dc.GetPixel(TPointIG(x, y)).Palabra() & 0x808080u) == 0;
        return n;
    };
    TRegistroIcono r;
    r.flags_pantalla = 0x4;
    r.texto = "\xC2\xA9 OpenStreetMap contributors (ODbL)";
    // The corner holds a label already: a POI's name across the notice's rows.
    blanco();
    dc.SetFont("DejaVu Sans", 12, 0, 0, 0, 400, false, false, 0);
    dc.etiquetas.push_back(TRectIG(0, h - 40, w, h));
    Pinta_Registro_Icono(dc, r);
    EXPECT_GT(oscuros(h - 30, h - 8), 40);
    // Reserved first, the corner refuses a label; the rows above take one.
    blanco();
    Reserva_Registro_Icono(dc, r);
    dc.SetFont("DejaVu Sans", 12, 0, 0, 0, 400, false, false, 0);
    dc.SetBkMode(1);
    dc.SetTextColor(TColorIG(0x000000u));
    dc.TextOut(12, h - 22, "Parking des Ecoles", 65001);
    dc.TextOut(12, 20, "Parking des Ecoles", 65001);
    EXPECT_EQ(oscuros(h - 30, h - 8), 0);
    EXPECT_GT(oscuros(18, 36), 20);
    // Reserving again while painting adds no place twice.
    const size_t n = dc.etiquetas.size();
    Reserva_Registro_Icono(dc, r);
    Pinta_Registro_Icono(dc, r);
    EXPECT_EQ(dc.etiquetas.size(), n);
    EXPECT_GT(oscuros(h - 30, h - 8), 40);
    dc.EndPaint();
}

}  // namespace
