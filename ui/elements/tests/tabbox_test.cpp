// The tab box family and the repeater: which page a tab shows and lays out, what the focus reaches,
// and how the repeater's selection follows the focus.
#include <gtest/gtest.h>

#include <string>

#include "ui/elements/repeater/repeater.h"
#include "ui/elements/tabs/tabbox.h"
#include "ui/elements/tests/elementos_prueba.h"

namespace {

class UiPestanas : public UiElementosBase {
  protected:
    void SetUp() override {
        UiElementosBase::SetUp();
        Arranca();
        pagina = h->MuestraLayout("tabtest");
        tabs = dynamic_cast<TPDAUIEngineElementTabBox*>(pagina->FindElementByName("pestanas", true));
        ASSERT_NE(tabs, nullptr);
    }
    TPDAUIEngineElement* E_(const char* id) { return pagina->FindElementByName(id, true); }
    TPaginaLayout* pagina = nullptr;
    TPDAUIEngineElementTabBox* tabs = nullptr;
};

}  // namespace

TEST_F(UiPestanas, ATabShowsThePageAtItsPositionAndLaysItOut) {
    ASSERT_NE(tabs->buttons, nullptr);
    ASSERT_NE(tabs->pages, nullptr);
    EXPECT_EQ(tabs->GetSelectedIndex(), 0);
    struct Caso {
        int ordinal;
        const char* pulsado;  // null: none
        int pagina;           // -1: none shown
    };
    const Caso casos[] = {{1, "c", 2}, {0, "a", 0}, {5, nullptr, -1}, {1, "c", 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ordinal);
        tabs->SelectTab(c.ordinal);
        tabs->Relayout();
        for (const char* b : {"a", "c"}) EXPECT_EQ(E_(b)->pressed != 0, c.pulsado && std::string(b) == c.pulsado);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(E_(("p" + std::to_string(i)).c_str())->visible, i == c.pagina);
        EXPECT_EQ(tabs->GetSelectedIndex(), c.pulsado ? c.ordinal : -1);
    }
    // The shown page is laid out and the focus reaches its button.
    TPDAUIEngineElement* p2 = E_("p2");
    EXPECT_GT(p2->width, 0);
    EXPECT_GT(p2->height, 0);
    TPDAUIEngineElement* en2 = E_("en2");
    EXPECT_GT(en2->width, 0);
    pagina->SetFocus(nullptr, 1);
    bool alcanzado = false;
    for (int i = 0; i < 10 && !alcanzado; ++i) {
        pagina->FocusNext();
        alcanzado = pagina->focused == en2;
        EXPECT_NE(pagina->focused, E_("en0"));
    }
    EXPECT_TRUE(alcanzado);
}

TEST_F(UiPestanas, TappingTabsSwitchesPagesAndTheSelectedOneStays) {
    E().Repaint(1);
    h->Pump();
    const TRectIG c = E_("c")->GetScreenRect();
    h->Tap((c.left + c.right) / 2, (c.top + c.bottom) / 2);
    EXPECT_EQ(tabs->GetSelectedIndex(), 1);
    EXPECT_TRUE(E_("p2")->visible);
    h->Tap((c.left + c.right) / 2, (c.top + c.bottom) / 2);
    EXPECT_EQ(tabs->GetSelectedIndex(), 1);
    EXPECT_TRUE(E_("p2")->visible);
    // A row outside a tab box only toggles its button.
    const TRectIG s = E_("s")->GetScreenRect();
    h->Tap((s.left + s.right) / 2, (s.top + s.bottom) / 2);
    EXPECT_TRUE(E_("p2")->visible);
}

TEST_F(UiPestanas, TheRepeaterSelectionFollowsTheFocus) {
    auto* r = dynamic_cast<TPDAUIEngineElementRepeater*>(E_("repetidor"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetSelectedIndex(), -1);
    struct Caso {
        int pedido, resultado;
    };
    for (const Caso& c : {Caso{7, 2}, Caso{-5, -1}, Caso{1, 1}, Caso{0, 0}}) {
        r->SetSelectedIndex(c.pedido);
        EXPECT_EQ(r->GetSelectedIndex(), c.resultado) << c.pedido;
    }
    pagina->SetFocus(E_("r1"), 1);
    E().Repaint(1);
    h->Pump();
    EXPECT_EQ(r->GetSelectedIndex(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dynamic_cast<TPDAUIEngineElementBox*>(r->GetChildAt(i))->highlighted, i == 1);
    // The focus leaves for a tab's button: the last focused item keeps the highlight.
    pagina->SetFocus(E_("en0"), 1);
    E().Repaint(1);
    h->Pump();
    EXPECT_EQ(r->GetSelectedIndex(), 1);
    // An empty repeater selects nothing.
    r->RemoveAllChildren();
    r->SetSelectedIndex(0);
    EXPECT_EQ(r->GetSelectedIndex(), -1);
}
