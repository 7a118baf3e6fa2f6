// The map gadgets put into a page's boxes by code, on the fake seam: the destination arrow with and
// without its picture, the next manoeuvre's picture off-road and on-road, the data-item gadget's
// texts, and the profile graph's tap.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "app/controls/gadgets_mapa.h"
#include "app/controls/grafica.h"
#include "app/tests/motor_campos.h"
#include "elements/model/elemento_gps.h"
#include "engine/datos/datos_quorvgps.h"
#include "tracks/ruta.h"
#include "graphics/dc/idc.h"
#include "graphics/icons/dib_ig_mask.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

// Fixture shared by the gadget tests. Field values go into motor_ first, Muestra_Gadgets then
// shows the page, and Pon adds a gadget to a box and paints it, after which a test reads the
// gadget's rectangles or the painted pixels. A value or setting changed later is seen only after
// another Repinta.
class Gadgets : public PruebaControles {
  protected:
    void Muestra_Gadgets() { Muestra(480, 640, "green", "controles_gadgets"); }
    // The gadget into the named box, laid out and painted.
    template <class T>
    T* Pon(const char* caja, T* g) {
        // The box must exist on the page already shown, since b is used straight after the check.
        auto* b = Busca<TPDAUIEngineElementBox>(caja);
        EXPECT_NE(b, nullptr);
        g->flex = 1;
        b->AddChild(g, nullptr, nullptr);
        pagina_->Relayout();
        Repinta();
        return g;
    }
    // Coordinates are those of the whole frame, so callers add the gadget's left and top. Rows
    // follow one another: in a frame 480 wide, (3, 2) is element 2 * 480 + 3 = 963.
    uint16_t Pixel(int x, int y) {
        int w = 0, alto = 0;
        const auto f = h_->Frame(&w, &alto);
        return f[static_cast<size_t>(y) * w + x];
    }
    // A manoeuvre picture of one colour.
    void Maniobra(int campo, int w, int h, double valor = 1) {
        // Replacing icono_ frees the earlier picture, while the field holds only a plain pointer
        // to it. The same campo must therefore be written again before the next paint, as the end
        // of this method does.
        icono_ = std::make_unique<TDibIGyMask>();
        // The 5, 6 and 5 colour bits fill all 16, which makes this a picture without alpha.
        icono_->Dib().Crea(w, h, 16, 565);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) icono_->Dib().SetPixel(x, y, Rgb565(0x2E7D32));
        TValCampo v;
        v.SetDouble(valor);
        v.icono = icono_.get();
        motor_.campos[campo] = v;
    }
    std::unique_ptr<TDibIGyMask> icono_;
};

TEST_F(Gadgets, TheArrowDrawsNothingWithoutADestinationAndSquaresItsPicture) {
    motor_.Pon(313, -360, "");
    Muestra_Gadgets();
    auto* f = Pon("cajaFlecha", new TGadgetArrowGoto(*app_));
    EXPECT_FALSE(f->Pintada());
    motor_.Pon(313, 0, "0");
    Repinta();
    ASSERT_TRUE(f->Pintada());
    const TRectIG r = f->GetScreenRect();
    ASSERT_EQ(r.Width(), 60);
    ASSERT_EQ(r.Height(), 40);
    // The box is 60 by 40, so the square picture is 40 by 40 and (60 - 40) / 2 = 10 is left free
    // on each side.
    EXPECT_EQ(f->Destino(), TRectIG(r.left + 10, r.top, r.right - 10, r.bottom));
    EXPECT_EQ(f->padding.left, 10);
    EXPECT_EQ(f->padding.right, 10);
    // Pointing up: the arrow's green on the vertical through the centre, the box's sides clear.
    const int cx = r.left + 30;
    EXPECT_EQ(Pixel(cx, r.top + 20), Rgb565(0x2E7D32));
    // This point lies inside the picture's square, near its lower left corner, but outside the
    // arrow's shape.
    EXPECT_NE(Pixel(r.left + 12, r.top + 34), Rgb565(0x2E7D32));
}

TEST_F(Gadgets, OnAScreenShownUpsideDownTheArrowTurnsBackByHalfATurn) {
    motor_.Pon(313, 0, "0");
    Muestra_Gadgets();
    auto* f = Pon("cajaFlecha", new TGadgetArrowGoto(*app_));
    const TRectIG r = f->GetScreenRect();
    // Repaints, then copies the box row by row, so two results are equal only if every pixel
    // matches.
    auto caja = [&] {
        Repinta();
        std::vector<uint16_t> p;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) p.push_back(Pixel(x, y));
        return p;
    };
    const auto arriba = caja();
    motor_.Pon(313, 180, "180");
    const auto abajo = caja();
    // If both bearings painted alike, the comparisons with abajo below would prove nothing.
    ASSERT_NE(arriba, abajo);
    struct Caso {
        int grados;  // of the screen's orientation
        bool vuelta;
    } casos[] = {{180, true}, {90, false}, {0, false}};
    // The bearing returns to 0, so only the screen's rotation can make the box look like abajo.
    motor_.Pon(313, 0, "0");
    for (const Caso& c : casos) {
        h_->Engine().skinSettings.rotation = c.grados;
        EXPECT_EQ(caja() == abajo, c.vuelta) << c.grados;
    }
}

TEST_F(Gadgets, WithoutItsPictureTheArrowIsDrawnAlongTheBearing) {
    // Removed before the page is shown and the gadget is built, so that the arrow has no picture
    // to find.
    std::filesystem::remove(std::filesystem::path(carpeta_) / "symbols" / "skins" / "default" / "commonArrowGoto.png");
    motor_.Pon(313, 0, "0");
    Muestra_Gadgets();
    auto* nueva = new TGadgetArrowGoto(*app_);
    // Set before Pon, which already paints. The colour is 0x1B5E20, distinct from the 0x2E7D32
    // expected of the picture.
    for (auto& c : nueva->foregrounds) c = TColorIG(27, 94, 32);
    auto* f = Pon("cajaFlecha", nueva);
    ASSERT_TRUE(f->Pintada());
    EXPECT_EQ(f->Destino(), TRectIG(0, 0, 0, 0));
    const TRectIG r = f->GetScreenRect();
    const int cx = r.left + 30, cy = r.top + 20;
    int vertical = 0, horizontal = 0;
    for (int d = -10; d <= 10; ++d) {
        // Of the 21 pixels on each line through the centre, the shared one counts only as
        // vertical. A shaft up to 4 pixels wide thus adds at most 3 to the horizontal count.
        vertical += Pixel(cx, cy + d) == Rgb565(0x1B5E20);
        horizontal += Pixel(cx + d, cy) == Rgb565(0x1B5E20) && d != 0;
    }
    EXPECT_GT(vertical, 15);
    EXPECT_LT(horizontal, 4);
}

TEST_F(Gadgets, TheManoeuvreIsSmallWithTheArrowOffRoadAndWholeOnRoad) {
    motor_.Pon(313, 0, "0");
    Maniobra(314, 40, 40);
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 0);
    Muestra_Gadgets();
    auto* m = Pon("cajaManiobra", new TGadgetNextManuobre(*app_, 314));
    const TRectIG r = m->GetScreenRect();
    EXPECT_TRUE(m->Pequenya());
    // Off-road the picture takes a third of the box's width and height, in the top right corner.
    EXPECT_EQ(m->Imagen(), TRectIG(r.right - r.Width() / 3, r.top, r.right, r.top + r.Height() / 3));
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 1);
    Repinta();
    EXPECT_FALSE(m->Pequenya());
    // A picture without alpha keeps its size, centred, shrunk by 4 and moved 3 to the right.
    const int l = r.left + 12, t = r.top + 12;
    EXPECT_EQ(m->Imagen(), TRectIG(l + 7, t + 4, l + 40 - 1, t + 40 - 4));
    // No manoeuvre: the destination arrow whatever the mode.
    Maniobra(314, 40, 40, -1);
    Repinta();
    // The mode is still 1 and the field still has a picture: the value -1 alone brings the small
    // form back.
    EXPECT_TRUE(m->Pequenya());
}

TEST_F(Gadgets, AWidePictureInATallBoxKeepsItsSizeCentred) {
    Maniobra(314, 100, 50);
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 1);
    Muestra_Gadgets();
    auto* m = Pon("cajaAlta", new TGadgetNextManuobre(*app_, 314));
    const TRectIG r = m->GetScreenRect();
    ASSERT_EQ(r.Width(), 100);
    ASSERT_EQ(r.Height(), 300);
    // The picture is as wide as the box, so it is only centred in height: (300 - 50) / 2 = 125.
    const int t = r.top + 125;
    EXPECT_EQ(m->Imagen(), TRectIG(r.left + 7, t + 4, r.left + 100 - 1, t + 50 - 4));
}

// With 15 characters the ten digits split into two fives, with 10 the five digits stay together,
// and with 9 or fewer the text comes back unchanged.
TEST(Posicion, TheGridPositionIsGroupedOnlyWhenLongEnough) {
    const struct {
        const char* entrada;
        const char* salida;
    } casos[] = {{"30TVK1234567890", "30T VK 12345 67890"}, {"30TVK12345", "30T VK 12345"}, {"--", "--"},
                 {"30TVK1234", "30TVK1234"}, {"", ""}};
    for (const auto& c : casos) EXPECT_STREQ(Agrupa_Posicion(DString(c.entrada)).c_str(), c.salida) << c.entrada;
}

TEST_F(Gadgets, TheDataGadgetShowsItsFieldWithTheUnitOrGroupedPosition) {
    // Created only if there are none yet, so the test works alone or after others.
    if (!Unidades()) Crea_Unidades();
    motor_.Pon(12, 12.5, "12.5", kUnidadKm);
    motor_.Pon(19, 0, "30TVK1234567890");
    Muestra_Gadgets();
    auto* d = Pon("cajaDato", new TGadgetPolivalentDataItem(*app_, 12, 0));
    ASSERT_EQ(d->GetNumChildren(), 1);
    // The unit's name is asked for, not written out, so the test does not depend on its spelling.
    const DString esperado = DString("12.5 ") + Nombre_Unidad_Corto(kUnidadKm);
    EXPECT_STREQ(d->GetChildAt(0)->label.c_str(), esperado.c_str());
    Config_EscribeInt("Coordenadas", "Sistema", 32);
    auto* p = Pon("cajaDato", new TGadgetPolivalentDataItem(*app_, 19, 0));
    // The label may break its text to fit: the breaks are its own.
    auto sin_saltos = [](const DString& t) {
        std::string s = t.c_str();
        s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
        return s;
    };
    EXPECT_EQ(sin_saltos(p->GetChildAt(0)->label), "30T VK 12345 67890");
    Config_EscribeInt("Coordenadas", "Sistema", 1);
    Repinta();
    EXPECT_EQ(sin_saltos(p->GetChildAt(0)->label), "30TVK1234567890");
}

// An element that records what its property painter is asked to paint.
class TElementoPintor : public TElementoGPS {
  public:
    TElementoPintor() : TElementoGPS(TOG_Visor, nullptr) {}
    bool PintaPropiedad(IDC&, const TRectIG& r, TColorIG&, TColorIG&, TEnumCampo campo, TValCampo* v,
                        bool) override {
        // The text is copied at once, so the record does not depend on how long v lives. A null v
        // is recorded as "(value)".
        pintados.push_back({r, campo, v ? v->texto.c_str() : "(value)"});
        return true;
    }
    struct TPintado {
        TRectIG r;
        int campo;
        std::string texto;
    };
    std::vector<TPintado> pintados;
};

TEST_F(Gadgets, TheElementComboHasItsElementPaintTheValueAndEachListedItem) {
    Muestra_Gadgets();
    TElementoPintor e;
    auto* c = Pon("cajaDato", new TGadgetElementoGPSAutoPintable(*app_, &e, 12));
    ASSERT_FALSE(e.pintados.empty());
    EXPECT_EQ(e.pintados.back().texto, "(value)");
    EXPECT_EQ(e.pintados.back().campo, 12);
    // The value leaves the drop-down button's square at the right.
    const TRectIG r = e.pintados.back().r;
    EXPECT_LE(r.right, c->GetScreenRect().right - r.Height());
    for (const char* t : {"red", "blue"}) {
        auto* v = new TValCampo();
        v->texto = t;
        c->valores.Inserta(v, -1);
    }
    // Drops what the gadget's own painting recorded, leaving only the three calls below.
    e.pintados.clear();
    IDC dc;
    c->PaintItem(dc, 0, 0, 100, 30, 1, false, true);
    // Items count from 0, so "blue" is item 1; 2 and -1 are outside the list and paint nothing.
    c->PaintItem(dc, 0, 0, 100, 30, 2, false, true);
    c->PaintItem(dc, 0, 0, 100, 30, -1, false, true);
    ASSERT_EQ(e.pintados.size(), 1u);
    EXPECT_EQ(e.pintados[0].texto, "blue");
    // The item's rectangle is the given one less a pixel on each side.
    EXPECT_EQ(e.pintados[0].r, TRectIG(1, 1, 99, 29));
}

TEST_F(Gadgets, AnAutomaticGraphShowsTheRouteWhileThereIsOneAndTheTrackOtherwise) {
    TElementoGPS raiz(TOG_Visor, nullptr);
    auto hub = std::make_unique<TDatos_QuorvGPS_Pocket>(&raiz);
    motor_.datos = hub.get();
    Muestra_Gadgets();
    auto* g = Busca<TUserControlGraph>("grafica");
    ASSERT_NE(g, nullptr);
    // Called for its effect, not its result: the graph chooses between route and track here, so
    // each Tipo() check follows such a call.
    g->IsSelectable();
    EXPECT_EQ(g->Tipo(), TUserControlGraph::kTrack);
    auto* r = new TRuta(&hub->routes);
    TPuntoCoord a, b;
    a.Grados_a_Coord(TPuntoGrados(1.0, 40.0, 0));
    b.Grados_a_Coord(TPuntoGrados(1.01, 40.0, 0));
    r->Anyade_Punto(a, "a");
    r->Anyade_Punto(b, "b");
    hub->routes.Anyade_Ruta(r, -1);
    g->IsSelectable();
    EXPECT_EQ(g->Tipo(), TUserControlGraph::kRuta);
    hub->routes.rutas.Elimina_Ptr(r);  // the collection deletes it
    g->IsSelectable();
    EXPECT_EQ(g->Tipo(), TUserControlGraph::kTrack);
    // The hub is local to this test, but the page and motor_ belong to the fixture. The page is
    // closed and the pointer cleared before the hub is destroyed at the end of the scope.
    Cierra();
    motor_.datos = nullptr;
}

TEST_F(Gadgets, AGraphTapOnlyRepaintsUnlessTheViewerArmedItsContextRequest) {
    Muestra_Gadgets();
    auto* g = Busca<TUserControlGraph>("grafica");
    ASSERT_NE(g, nullptr);
    // No hub: no graph to show.
    EXPECT_FALSE(g->IsSelectable());
    g->OnPointerDown(30, 20, 0, 0, 0);
    // Pumped before counting, so that a request still queued by the tap would be noticed too.
    h_->Pump();
    EXPECT_EQ(std::count(motor_.llamadas.begin(), motor_.llamadas.end(), "punto 30 20"), 0);
    motor_.menu_al_tocar = true;
    g->OnPointerDown(30, 20, 0, 0, 0);
    h_->Pump();
    EXPECT_EQ(std::count(motor_.llamadas.begin(), motor_.llamadas.end(), "punto 30 20"), 1);
    // One tap uses the flag up, so a further tap would need it set again.
    EXPECT_FALSE(motor_.menu_al_tocar);
}

}  // namespace
