// The map view in a map gadget smaller than the screen, painted as the gadget paints it (its clip
// rectangle, then the viewer into its inner rectangle), once by the rasteriser and once through
// OpenGL on Mesa's software renderer, headless, as the plan view is drawn with "View2DOpenGL" on.
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/opengl/idc_opengl.h"
#include "graphics/opengl/textura_ig.h"
#include "graphics/tests/mesa_prueba.h"
#include "platform/draw/dibujo.h"
#include "viewer/visor/tests/prueba_visor.h"

namespace {

constexpr int kAnchoPantalla = 480, kAltoPantalla = 640;
// The middle of Port Hercule.
constexpr double kLonPuertoGadget = 7.4253, kLatPuertoGadget = 43.7347;
// The panels around the gadget: a colour the map does not use.
const TColorIG kPanel(0, 255, 0);

// The map page's text is drawn by the UI engine through the drawing context's text callbacks; here
// each text is the box it fills, in its colour, so that both back-ends place the same boxes.
bool Texto_Caja(void*, IDC& dc, TColorIG color, const TColorIG*, const DString&, TRectIG& r, int, int, int,
                int, const DString&) {
    dc.SetBrush(color);
    dc.SetPen(color, 1, 0);
    dc.Rectangle(r);
    return true;
}
TSizeIG Mide_Caja(void*, const DString& t, int longitud, int, int) {
    return TSizeIG(4 * (longitud < 0 ? t.strlen() : longitud), 9);
}
int Cambia_Caja(void*, int, const DString&, int, bool, int) {
    return 0;
}

class GadgetGL : public VisorTest {
  protected:
    static void SetUpTestSuite() { Usa_Mesa_Sin_Pantalla(); }
    void SetUp() override {
        VisorTest::SetUp();
        antes_ = IDC::GetFontFunctionCallbacks();
        IDC::SetFontFunctionCallbacks(&Texto_Caja, &Mide_Caja, &Cambia_Caja, nullptr);
        ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("monaco.mpvf").c_str()), 0, "", false, -1),
                  nullptr);
        IDC_ZazadoROR& dc = visor_->Dc_Pocket;
        ASSERT_NE(dc.Get_Proyeccion(), nullptr);
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(kLonPuertoGadget, kLatPuertoGadget));
        ASSERT_TRUE(dc.Centra_En_Coord_Pixel(c, nullptr, 0.5f, nullptr));
        dc.Lecturas_Completas = 1;
    }
    void TearDown() override {
        IDC::SetFontFunctionCallbacks(antes_.texto, antes_.mide, antes_.cambia, antes_.usuario);
        VisorTest::TearDown();
    }
    // The 480 x 640 surface: the panels first, then the map gadget's paint; top row first.
    std::vector<uint16_t> Frame(const TRectIG& gadget, bool por_gl) {
        if (por_gl) {
            Reinicia_Estado_Texturas_GL();
            OpenGL_Inicia();
        }
        std::vector<uint16_t> px;
        {
            IDC destino;
            destino.view_ancho = kAnchoPantalla;
            destino.view_alto = kAltoPantalla;
            EXPECT_TRUE(destino.BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 2, true));
            if (por_gl) {
                DString error;
                EXPECT_TRUE(destino.BeginOpenGL("", error)) << error.c_str();
                destino.gl_activo = true;
            }
            destino.Clear(kPanel);
            destino.SelectClipRect(gadget);
            visor_->RepintateI(destino, &gadget, false);
            destino.Fin_SelectClipRgn();
            destino.EndPaintDBuffer(nullptr);
            TDibIG out;
            EXPECT_TRUE(destino.SavePaintDBuffer(out, false));
            destino.Cerrar();
            if (out.Width() == kAnchoPantalla && out.AHeight() == kAltoPantalla) {
                px.resize(size_t(kAnchoPantalla) * kAltoPantalla);
                for (int y = 0; y < kAltoPantalla; ++y) {
                    const int fila = out.Height() < 0 ? y : kAltoPantalla - 1 - y;
                    for (int x = 0; x < kAnchoPantalla; ++x)
                        px[size_t(y) * kAnchoPantalla + size_t(x)] = uint16_t(out.GetPixelIndex(x, fila));
                }
            } else {
                ADD_FAILURE() << "no frame";
            }
        }
        if (por_gl) {
            OpenGL_Libera();
            Reinicia_Estado_Texturas_GL();
        }
        return px;
    }
    TCallbacksFontIDC antes_;
};

// Within one 565 step on each channel.
bool Cerca_565(uint16_t p, uint16_t q) {
    TColorIG a, b;
    a.Lee16bits_565(p);
    b.Lee16bits_565(q);
    return std::abs(a.Red() - b.Red()) <= 8 && std::abs(a.Green() - b.Green()) <= 4 &&
           std::abs(a.Blue() - b.Blue()) <= 8;
}

TEST_F(GadgetGL, ThePlanViewThroughOpenGLInAGadgetMatchesTheRasterisersFrame) {
    // A gadget of 400 x 400 below a toolbar of a 480 x 640 screen. Outside it both frames keep the
    // panels' colour: the map's clear keeps to the gadget through OpenGL too, as the rasteriser's does.
    const TRectIG gadget(40, 120, 440, 520);
    const std::vector<uint16_t> soft = Frame(gadget, false);
    const std::vector<uint16_t> gl = Frame(gadget, true);
    if (HasFailure()) return;
    const uint16_t panel = kPanel.Col16bits_565();
    const auto en = [&](const std::vector<uint16_t>& f, int x, int y) {
        return f[size_t(y) * kAnchoPantalla + size_t(x)];
    };
    int fuera_soft = 0, fuera_gl = 0, panel_dentro = 0;
    for (int y = 0; y < kAltoPantalla; ++y)
        for (int x = 0; x < kAnchoPantalla; ++x) {
            if (gadget.Contains(TPointIG(x, y))) {
                panel_dentro += Cerca_565(en(soft, x, y), panel);
                continue;
            }
            fuera_soft += !Cerca_565(en(soft, x, y), panel);
            fuera_gl += !Cerca_565(en(gl, x, y), panel);
        }
    EXPECT_EQ(fuera_soft, 0);
    EXPECT_EQ(fuera_gl, 0);
    // The map fills the whole gadget.
    EXPECT_EQ(panel_dentro, 0);
    // Inside it the two frames agree within one 565 step per channel, as the OpenGL tests allow, and
    // a pixel of displacement, as GL may light either side of an edge: a pixel of one frame is
    // matched by one of its neighbours in the other. What is left (about 1.6%) lies mostly on the
    // thick lines round tight loops (small roundabouts), which the two back-ends close differently.
    const auto hallado = [&](const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int u = x + dx, v = y + dy;
                if (gadget.Contains(TPointIG(u, v)) && Cerca_565(en(a, x, y), en(b, u, v))) return true;
            }
        return false;
    };
    int distintos = 0;
    for (int y = gadget.top; y < gadget.bottom; ++y)
        for (int x = gadget.left; x < gadget.right; ++x)
            distintos += !hallado(soft, gl, x, y) || !hallado(gl, soft, x, y);
    EXPECT_LT(distintos, gadget.Width() * gadget.Height() / 50) << distintos;
}

}  // namespace
