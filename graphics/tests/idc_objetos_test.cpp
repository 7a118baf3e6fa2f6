// Pens, brushes, fonts and stock fonts of the drawing context on both back-ends.
#include "graphics/tests/idc_prueba.h"

namespace {
const TColorIG kRojoObjetos(0x0000FFu), kNegroObjetos(0u);
}

TEST(IDCObjetos, PlumaRepetidaNoSeSeleccionaDeNuevo) {
    Lienzo_IDC l(Fondo::Contexto);
    l.dc.SetPen(kRojoObjetos, 2, 0);
    const int plumas = TContadoresIDC::pens;
    l.dc.SetPen(kRojoObjetos, 2, 0);
    EXPECT_EQ(TContadoresIDC::pens, plumas);
    l.dc.SetPen(kNegroObjetos, 2, 0);
    EXPECT_EQ(TContadoresIDC::pens, plumas);  // the old own pen deleted, the new one counted
    l.dc.RestorePen();
    EXPECT_EQ(TContadoresIDC::pens, plumas - 1);
    EXPECT_EQ(l.dc.pen_color, -1);

    Lienzo_IDC r(Fondo::Rasterizer);
    r.dc.SetPen(kRojoObjetos, 3, 0);
    r.dc.GetRasterizer()->SetPenWidth(9);  // a change behind the context's back
    r.dc.SetPen(kRojoObjetos, 3, 0);
    EXPECT_EQ(r.dc.GetRasterizer()->pen_width, 9);  // the cache answered
}

TEST(IDCObjetos, Estilo8VaAlRasterizerYEsEspecialEnElContexto) {
    Lienzo_IDC r(Fondo::Rasterizer);
    r.dc.SetPen(kRojoObjetos, 3, 8);
    EXPECT_EQ(r.dc.GetRasterizer()->pen_style, RASTER_PS_DOUBLE_ALTERNATE);
    EXPECT_EQ(r.dc.estilo_linea_especial, 0);
    Lienzo_IDC d(Fondo::Contexto);
    d.dc.SetPen(kRojoObjetos, 3, 8);
    EXPECT_EQ(d.dc.estilo_linea_especial, 8);
    EXPECT_EQ(d.dc.pen_style, 0);
}

TEST(IDCObjetos, BrochasHuecasRayadasYSolidas) {
    Lienzo_IDC d(Fondo::Contexto);
    d.dc.SetBkMode(2);
    TBrushIG hueca(kRojoObjetos, 1);
    d.dc.RestoreBrush();
    const int brochas = TContadoresIDC::brushes;
    d.dc.SetPen(kNegroObjetos, 1, 0);
    d.dc.SetBrush(hueca);
    EXPECT_EQ(TContadoresIDC::brushes, brochas);
    EXPECT_FALSE(d.dc.fondo_opaco);
    d.dc.Rectangle(TRectIG(10, 10, 30, 30));
    EXPECT_TRUE(d.Blanco(20, 20));
    EXPECT_FALSE(d.Blanco(10, 20));
    // A hatch style on the device context draws solid.
    d.dc.SetHatchBrush(kRojoObjetos, 1);
    d.dc.Rectangle(TRectIG(40, 10, 60, 30));
    EXPECT_EQ(d.P(50, 20), Lienzo_IDC::C(kRojoObjetos));
    d.dc.RestoreAll();

    // On the rasteriser the hatch pattern shows: horizontal lines every eighth row.
    Lienzo_IDC r(Fondo::Rasterizer);
    r.dc.SetHatchBrush(kRojoObjetos, 2);
    r.dc.SetPen(kRojoObjetos, 1, RASTER_PS_NULL);
    r.dc.Rectangle(TRectIG(0, 0, 40, 16));
    int filas = 0;
    for (int y = 1; y < 15; ++y) filas += r.P(20, y) == Lienzo_IDC::C(kRojoObjetos);
    EXPECT_GE(filas, 1);
    EXPECT_LE(filas, 2);
    EXPECT_EQ(Patron_Hatch(7)[1], 0x7D);
    EXPECT_EQ(Patron_Hatch(42)[0], 0x00);  // any other style is solid
}

TEST(IDCObjetos, FuentesEscaladasYStock) {
    TFontIG f;
    f.Create("Arial", 12, 2, false, 0.5f, false);
    EXPECT_TRUE(f.Creada());
    EXPECT_EQ(f.AltoPreparado(), 18);
    TFontIG g;
    g.Create("Arial", 12, 2, false, 0.0f, false);
    EXPECT_EQ(g.AltoPreparado(), 12);
    TFontIG copia(f);
    EXPECT_FALSE(copia.Creada());
    EXPECT_EQ(copia.lf.lfHeight, 12);
    EXPECT_EQ(copia.Cara(), "Arial");

    IDC::DeleteGlobals();
    const int a = IDC::CreateStockFont("Arial", 12, 0, false, 1.0f);
    EXPECT_EQ(IDC::CreateStockFont("Arial", 12, 1, false, 1.0f), a);  // factor 0 counts as 1
    const int b = IDC::CreateStockFont("Verdana", 12, 1, false, 1.0f);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(IDC::DebugNumberStockFonts(), 2);
    EXPECT_NE(IDC::GetStockFont(b), nullptr);
    EXPECT_EQ(IDC::GetStockFont(12), nullptr);

    Lienzo_IDC d(Fondo::Contexto);
    const int fuentes = TContadoresIDC::fonts;
    d.dc.SetFontStock(4);
    d.dc.SetFontStock(12);  // fewer than three entries
    EXPECT_EQ(TContadoresIDC::fonts, fuentes);
    d.dc.SetFontStock(a);
    EXPECT_EQ(d.dc.cara_font_callback, "Arial");
    d.dc.RestoreAll();
    IDC::DeleteGlobals();
    EXPECT_EQ(IDC::DebugNumberStockFonts(), 0);
}

TEST(IDCObjetos, RecursosEnTexto) {
    DString s = "x";
    IDC::GetIDCResourcesS(s);
    char esperado[64];
    std::snprintf(esperado, sizeof esperado, "x(%d+0+%d+%d", TContadoresIDC::fonts, TContadoresIDC::pens,
                  TContadoresIDC::brushes);
    EXPECT_EQ(s, esperado);
}

TEST(IDCObjetos, ContextoBorradoAntesDeRestaurar) {
    // The context goes away while the drawing context still holds its own pen selected there.
    plat::TContexto* m = plat::Contexto_Crea_Compatible(nullptr);
    const int plumas = TContadoresIDC::pens;
    {
        IDC dc;
        dc.BeginPaint(m);
        dc.SetPen(kRojoObjetos, 1, 0);
        EXPECT_EQ(TContadoresIDC::pens, plumas + 1);
        plat::Contexto_Borra(m);
        EXPECT_FALSE(plat::Contexto_Existe(m));
        dc.RestorePen();  // nothing is selected into the dead context; the pen is deleted
        EXPECT_EQ(TContadoresIDC::pens, plumas);
    }
}
