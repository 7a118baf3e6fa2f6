// The list box between two buttons on a headless screen: its bar's range, its keys, its kinetic
// taps and its check strip, driven as a user would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/elements/list/listbox.h"
#include "ui/elements/tests/elementos_prueba.h"

namespace {

class UiLista : public UiElementosBase {
  protected:
    void SetUp() override {
        UiElementosBase::SetUp();
        Arranca();
        pagina = h->MuestraLayout("listtest");
        lista = dynamic_cast<TPDAUIEngineElementListBox*>(pagina->FindElementByName("lista", true));
        ASSERT_NE(lista, nullptr);
    }
    // n items "Item i", those in apagados disabled; then the list is laid out again.
    void Llena(int n, std::vector<int> apagados = {}) {
        lista->ClearItems();
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElementListBox::ListBoxItem it;
            it.label = ("Item " + std::to_string(i)).c_str();
            for (int a : apagados)
                if (a == i) it.enabled = false;
            lista->InsertItem(&it);
        }
        lista->SetBounds(lista->left, lista->top, lista->width, lista->height);
        E().Repaint(1);
        h->Pump();
        pagina->comandos.clear();
    }
    // The screen point of an item's centre.
    TPointIG Centro(int i) {
        const TRectIG r = lista->ItemRect(i);
        const TRectIG s = lista->GetScreenRect();
        return TPointIG(s.left + (r.left + r.right) / 2, s.top + (r.top + r.bottom) / 2);
    }
    TPaginaLayout* pagina = nullptr;
    TPDAUIEngineElementListBox* lista = nullptr;
};

}  // namespace

TEST_F(UiLista, TenItemsOf22In100PixelsShowTheBarWithExtent220AndReachTheEnd) {
    Llena(10);
    TPDAUIEngineElementVScrollBar* b = lista->ScrollBar();
    EXPECT_EQ(lista->ItemHeight(), 22);
    EXPECT_TRUE(b->visible);
    EXPECT_EQ(b->maximum, 220);
    EXPECT_EQ(b->pageSize, 100);
    EXPECT_EQ(b->smallStep, 22);  // whole rows without smooth scrolling
    // The element tree shows the list's bar under it.
    const std::vector<std::string> arbol = Arbol_Elementos(*pagina);
    EXPECT_NE(std::find(arbol.begin(), arbol.end(), "2 vscrollbar - 130 20 0 100 1 0 220 100"), arbol.end());

    lista->EnsureVisible(9);
    EXPECT_EQ(b->position, 120);
    const TRectIG ultimo = lista->ItemRect(9);
    EXPECT_EQ(ultimo.bottom, lista->height);
    lista->EnsureVisible(7);  // in view already: stays
    EXPECT_EQ(b->position, 120);
    lista->EnsureVisible(4);  // above the view: it becomes the first row
    EXPECT_EQ(b->position, 88);
    lista->EnsureVisible(1);
    EXPECT_EQ(b->position, 22);
    lista->EnsureVisible(0);
    EXPECT_EQ(b->position, 0);

    // Hidden items take no row, and bringing one into view resets the position.
    lista->EnsureVisible(9);
    lista->Item(9)->visible = false;
    lista->EnsureVisible(9);
    EXPECT_EQ(b->position, 0);
    lista->SetBounds(lista->left, lista->top, lista->width, lista->height);
    EXPECT_EQ(b->maximum, 198);
    for (int i = 0; i < 10; ++i) lista->Item(i)->visible = false;
    lista->SetBounds(lista->left, lista->top, lista->width, lista->height);
    EXPECT_FALSE(b->visible);
    EXPECT_EQ(lista->GetPreferredHeight(120), 0);
}

TEST_F(UiLista, KeysMoveOverDisabledItemsAndLeaveTheListAtItsEnds) {
    Llena(10, {3});
    pagina->SetFocus(lista, 1);
    lista->selectedIndex = 0;
    // Four rows fit, so a page is three items; the walk stops on the disabled fourth and goes on.
    h->Key(34);
    EXPECT_EQ(lista->selectedIndex, 4);
    EXPECT_EQ(pagina->comandos, std::vector<std::string>{"sel"});
    h->Key(33);
    EXPECT_EQ(lista->selectedIndex, 1);
    h->Key(40);
    EXPECT_EQ(lista->selectedIndex, 2);
    h->Key(40);
    EXPECT_EQ(lista->selectedIndex, 4);
    h->Key(38);
    EXPECT_EQ(lista->selectedIndex, 2);
    lista->selectedIndex = 0;
    pagina->comandos.clear();
    h->Key(38);
    EXPECT_EQ(lista->selectedIndex, 0);
    EXPECT_EQ(pagina->focused, pagina->FindElementByName("antes", true));
    EXPECT_TRUE(pagina->comandos.empty());

    pagina->SetFocus(lista, 1);
    lista->selectedIndex = 9;
    h->Key(40);
    EXPECT_EQ(pagina->focused, pagina->FindElementByName("despues", true));

    // Space on the selected item raises its command; a disabled selection raises nothing on Enter.
    pagina->SetFocus(lista, 1);
    pagina->comandos.clear();
    h->Key(32);
    lista->selectedIndex = 3;
    h->Key(13);
    EXPECT_EQ(pagina->comandos, std::vector<std::string>{"item"});
    EXPECT_EQ(lista->pressed, 0);
}

TEST_F(UiLista, AKineticTapSelectsOnlyWhenItMovedLessThanTenPixels) {
    struct Caso {
        int recorrido;
        bool selecciona;
    };
    for (const Caso& c : {Caso{0, true}, Caso{9, true}, Caso{10, false}, Caso{-10, false}}) {
        SCOPED_TRACE(c.recorrido);
        Llena(10);
        ASSERT_EQ(lista->ScrollBar()->modo, kScrollIScroll);
        ASSERT_TRUE(lista->ScrollBar()->visible);
        lista->selectedIndex = -1;
        const TPointIG p = Centro(2);
        h->Press(p.x, p.y - c.recorrido / 2);
        h->Move(p.x, p.y - c.recorrido / 2 + c.recorrido);
        h->Release(p.x, p.y - c.recorrido / 2 + c.recorrido);
        EXPECT_EQ(lista->selectedIndex, c.selecciona ? 2 : -1);
        EXPECT_EQ(lista->ScrollBar()->position, 0);
        const std::vector<std::string> esperado =
            c.selecciona ? std::vector<std::string>{"sel", "item"} : std::vector<std::string>{};
        EXPECT_EQ(pagina->comandos, esperado);
    }
}

TEST_F(UiLista, TheCheckStripRaisesItsCommandAndLeavesCheckedToThePage) {
    Llena(3, {1});
    lista->showCheckBox = true;
    const TRectIG s = lista->GetScreenRect();
    const TPointIG p = Centro(2);
    // On the strip: the selection, then the check command instead of the item's.
    h->Tap(s.left + 4, p.y);
    EXPECT_EQ(lista->selectedIndex, 2);
    EXPECT_EQ(pagina->comandos, (std::vector<std::string>{"sel", "check"}));
    EXPECT_FALSE(lista->Item(2)->checked);
    pagina->comandos.clear();
    h->Tap(p.x + 30, p.y);
    EXPECT_EQ(pagina->comandos, (std::vector<std::string>{"sel", "item"}));
    // A disabled item is never selected.
    pagina->comandos.clear();
    h->Tap(p.x, Centro(1).y);
    EXPECT_EQ(lista->selectedIndex, 2);
    EXPECT_TRUE(pagina->comandos.empty());
}

// Touch scrolling over a list settles on whole items: a flick moves by the items a page holds less
// one from an item's top, a slow release (or one after the finger rested) goes on to the next item
// boundary in its direction. Ten items of 22 in a view of 100 pixels: four fit, so a flick is three.
TEST_F(UiLista, AKineticGestureOverTheListStopsOnAnItemBoundary) {
    struct Caso {
        const char* nombre;
        int inicio;       // position before the gesture
        int recorrido;    // finger travel, positive upwards (content forwards)
        unsigned ms_paso;  // milliseconds between the ten moves
        unsigned reposo;  // milliseconds the finger rests before the release
        int final;        // the position once the animation ends
    } const casos[] = {
        {"a flick forwards", 30, 60, 10, 0, 22 + 3 * 22},
        {"a flick backwards", 120, -60, 10, 0, 110 - 3 * 22},
        {"a slow release forwards", 0, 20, 44, 0, 22},
        {"a slow release backwards", 88, -20, 44, 0, 66},
        {"a release after resting", 0, 60, 10, 300, 66},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Llena(10);
        TPDAUIEngineElementVScrollBar* b = lista->ScrollBar();
        ASSERT_EQ(b->modo, kScrollIScroll);
        b->SetPosition(c.inicio);
        // A finger on the list's rows, clear of its bar.
        const TRectIG l = lista->GetScreenRect();
        const int x = l.left + 40, y0 = c.recorrido > 0 ? l.top + 85 : l.top + 10;
        h->Press(x, y0);
        for (int i = 1; i <= 10; ++i) {
            h->Advance(c.ms_paso);
            h->Move(x, y0 - c.recorrido * i / 10);
        }
        if (c.reposo) h->Advance(c.reposo);
        h->Release(x, y0 - c.recorrido);
        for (int i = 0; i < 500 && b->IsScrollInProgress(); ++i) h->Advance(20);
        EXPECT_FALSE(b->IsScrollInProgress());
        EXPECT_EQ(b->position, c.final);
        EXPECT_EQ(b->position % 22, 0);
        lista->selectedIndex = -1;
    }
}

// The classic bar steps a list by items without smooth scrolling: its thumb drops the position to
// an item's top.
TEST_F(UiLista, TheClassicThumbSnapsTheListToItems) {
    Llena(10);
    TPDAUIEngineElementVScrollBar* b = lista->ScrollBar();
    b->modo = kScrollDefault;
    b->smothScroll = false;
    b->scrollTrackVisible = true;
    b->SetPosition(0);
    for (int y : {72, 85, 95}) {
        SCOPED_TRACE(y);
        b->SetPosition(0);
        ASSERT_TRUE(b->OnPointerDown(b->width / 2, 50, 0, 0, 0));
        bool manejado = false;
        b->OnPointerMove(b->width / 2, y, 0, manejado, 0, 0);
        EXPECT_GT(b->position, 0);
        EXPECT_EQ(b->position % 22, 0) << b->position;
        b->OnPointerUp(b->width / 2, y, 0, manejado);
    }
}

// A refill of a page painted by zones asks for the rows whose text or look changed (and those
// gone), not the list; a change of the list's range asks for the list. What is then painted equals
// a whole repaint.
TEST_F(UiLista, ARefillAsksForTheRowsThatChangedAndPaintsWhatAWholeRepaintPaints) {
    pagina->pintaPorZonas = 1;
    const struct {
        const char* caso;
        void (*cambia)(TPDAUIEngineElementListBox& l);
        std::vector<int> cambiadas;  // rows of the three before; empty with toda: the whole list
        bool toda;
    } casos[] = {
        {"one label", [](TPDAUIEngineElementListBox& l) { l.Item(1)->label = "Other"; }, {1}, false},
        {"the last row gone", [](TPDAUIEngineElementListBox& l) { l.items.Elimina(2); }, {2}, false},
        {"the selection moved", [](TPDAUIEngineElementListBox& l) { l.selectedIndex = 1; }, {0, 1}, false},
        {"a row disabled", [](TPDAUIEngineElementListBox& l) { l.Item(0)->enabled = false; }, {0}, false},
        {"nothing", [](TPDAUIEngineElementListBox&) {}, {}, false},
        {"rows enough for the bar",
         [](TPDAUIEngineElementListBox& l) {
             for (int i = 3; i < 10; ++i) {
                 TPDAUIEngineElementListBox::ListBoxItem it;
                 it.label = ("Item " + std::to_string(i)).c_str();
                 l.InsertItem(&it);
             }
         },
         {}, true},
    };
    plat::TVentanaUI& v = h->Window();
    const TRectIG s = lista->GetScreenRect();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Llena(3);
        lista->selectedIndex = 0;
        Pinta();
        std::vector<plat::TZonaVentana> z;
        ASSERT_FALSE(v.Toma_Zonas(z));
        c.cambia(*lista);
        lista->SetBounds(lista->left, lista->top, lista->width, lista->height);
        lista->InvalidateChangedItems();
        const bool invalidada = v.Invalidada();
        const bool partes = v.Toma_Zonas(z);
        EXPECT_EQ(invalidada, c.toda || !c.cambiadas.empty());
        EXPECT_EQ(partes, invalidada);
        auto cubre = [&](const TRectIG& r) {
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    bool dentro = false;
                    for (const plat::TZonaVentana& q : z) dentro |= x >= q.x0 && x < q.x1 && y >= q.y0 && y < q.y1;
                    if (!dentro) return false;
                }
            return true;
        };
        auto toca = [&](TRectIG r) {
            r.Offset(s.left, s.top);
            // Only the row's inside: a neighbour's zone may reach its edge.
            r = TRectIG(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
            for (const plat::TZonaVentana& q : z)
                if (q.x0 < r.right && r.left < q.x1 && q.y0 < r.bottom && r.top < q.y1) return true;
            return false;
        };
        if (c.toda) {
            EXPECT_TRUE(cubre(s));
        }
        for (int k = 0; k < 3; ++k) {
            TRectIG r = lista->ItemRect(k);
            const bool cambiada = std::find(c.cambiadas.begin(), c.cambiadas.end(), k) != c.cambiadas.end();
            if (cambiada) {
                r.Offset(s.left, s.top);
                EXPECT_TRUE(cubre(r)) << k;
            } else if (!c.toda) {
                EXPECT_FALSE(toca(r)) << k;
            }
        }
        // The zones painted are what a whole repaint paints.
        for (const plat::TZonaVentana& q : z) v.Invalida_Zona(q);
        h->Pump();
        int w = 0, alto = 0;
        const std::vector<uint16_t> por_zonas = h->Frame(&w, &alto);
        Pinta();
        EXPECT_TRUE(por_zonas == h->Frame());
    }
}
