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
