// The combo box on a 240 x 320 headless screen: where its list opens near the foot of the screen,
// what a pick and Escape do, and how the page sets the selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/elements/list/combobox.h"
#include "ui/elements/tests/elementos_prueba.h"

namespace {

class UiCombo : public UiElementosBase {
  protected:
    void SetUp() override {
        UiElementosBase::SetUp();
        Arranca();
        pagina = h->MuestraLayout("combotest");
        pagina->comandos.clear();
    }
    TPDAUIEngineElementComboBox* Combo(const char* id, int items) {
        auto* c = dynamic_cast<TPDAUIEngineElementComboBox*>(pagina->FindElementByName(id, true));
        EXPECT_NE(c, nullptr);
        for (int i = 0; i < items; ++i) {
            TPDAUIEngineElementListBox::ListBoxItem it;
            it.label = ("Choice " + std::to_string(i)).c_str();
            c->List()->InsertItem(&it);
        }
        return c;
    }
    void Toca(TPDAUIEngineElement* e) {
        const TRectIG r = e->GetScreenRect();
        h->Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    TPaginaLayout* pagina = nullptr;
};

}  // namespace

TEST_F(UiCombo, NearTheFootTheListIsShortenedToWholeRowsThenPinned) {
    struct Caso {
        const char* id;
        int items;
        bool fijada;
        int filas;  // rows the list is tall; -1: as many as fit under the combo box
    };
    const Caso casos[] = {{"arriba", 10, false, 10}, {"medio", 10, false, -1}, {"abajo", 10, true, 4}, {"abajo", 2, true, 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.items));
        TPDAUIEngineElementComboBox* combo = Combo(c.id, c.items);
        Toca(combo);
        ASSERT_TRUE(combo->IsListOpen());
        TPDAUIEngineElementListBox* l = combo->List();
        const int fila = l->ItemHeight() + l->padding.inner;
        const int insets = 2 * l->borders[kEstadoNormal].width + l->padding.top + l->padding.bottom;
        const int fondo = combo->GetScreenRect().bottom;
        const int filas = c.filas >= 0 ? c.filas : (320 - fondo - 1 - insets) / fila;
        if (c.filas < 0) {
            EXPECT_GE(filas, 4);
            EXPECT_LT(filas, c.items);
        }
        EXPECT_EQ(l->height - insets, filas * fila);
        if (c.fijada) EXPECT_EQ(l->top + l->height, 320);
        else EXPECT_EQ(l->top, fondo + 1);
        EXPECT_LE(l->top + l->height, 320);
        pagina->CloseAllPopups();
        l->ClearItems();
    }
}

TEST_F(UiCombo, APickClosesTheListReturnsTheFocusAndRaisesOnce) {
    TPDAUIEngineElementComboBox* combo = Combo("arriba", 6);
    Toca(combo);
    ASSERT_TRUE(combo->IsListOpen());
    TPDAUIEngineElementListBox* l = combo->List();
    EXPECT_EQ(pagina->focused, l);
    const TRectIG r = l->ItemRect(2);
    h->Tap(l->left + (r.left + r.right) / 2, l->top + (r.top + r.bottom) / 2);
    EXPECT_FALSE(combo->IsListOpen());
    EXPECT_EQ(pagina->focused, combo);
    EXPECT_EQ(pagina->comandos, std::vector<std::string>{"elegido"});
    EXPECT_EQ(combo->GetSelectedIndex(), 2);
    EXPECT_STREQ(combo->value.c_str(), "none");  // the page brings the text up to date
    combo->SetSelectedIndex(combo->GetSelectedIndex());
    EXPECT_STREQ(combo->value.c_str(), "Choice 2");
    combo->SetSelectedIndex(6);
    EXPECT_EQ(combo->GetSelectedIndex(), 2);
    combo->SetSelectedIndex(-1);
    EXPECT_STREQ(combo->value.c_str(), "");

    // Escape closes the open list without a command.
    pagina->comandos.clear();
    h->Key(13);
    ASSERT_TRUE(combo->IsListOpen());
    h->Key(27);
    EXPECT_FALSE(combo->IsListOpen());
    EXPECT_EQ(pagina->focused, combo);
    EXPECT_TRUE(pagina->comandos.empty());
}

TEST_F(UiCombo, TheListOpensOnlyWhenItsFillingCommandIsAnswered) {
    TPDAUIEngineElementComboBox* combo = Combo("rellena", 3);
    Toca(combo);
    EXPECT_EQ(pagina->comandos, std::vector<std::string>{"rellenar"});
    EXPECT_TRUE(combo->IsListOpen());  // the fixture page answers every command
    pagina->CloseAllPopups();
    // In its own window the engine is asked to show it, once.
    combo->mode = kComboWindow;
    int pedidas = 0;
    E().callbacks.usuario = &pedidas;
    E().callbacks.showComboList = [](void* u, TPDAUIEngineElement*) { ++*static_cast<int*>(u); };
    Toca(combo);
    EXPECT_EQ(pedidas, 1);
    EXPECT_FALSE(combo->IsListOpen());
    E().callbacks.showComboList = nullptr;
}
