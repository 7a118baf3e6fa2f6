// A page hosted in a frame: its elements take the taps and its end command reaches the outer page, it leaves when it closes itself, a
// second page replaces it, and a popup it opens is the root page's; and a paragraph of labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ui/elements/frame/iframe.h"
#include "ui/elements/list/combobox.h"
#include "ui/elements/tests/elementos_prueba.h"

namespace {

// The fixture shows the outer page "marco", finds its frame "hueco" and hosts the page the frame
// names. fuera and interior each record their own commands, which lets the tests tell which page
// handled one.
class UiMarco : public UiElementosBase {
  protected:
    void SetUp() override {
        UiElementosBase::SetUp();
        Arranca();
        fuera = h->MuestraLayout("marco");
        marco = dynamic_cast<TPDAUIEngineElementIFrame*>(fuera->FindElementByName("hueco", true));
        // A fatal failure here leaves SetUp before Aloja uses the null frame, and the test body is
        // not run.
        ASSERT_NE(marco, nullptr);
        EXPECT_STREQ(marco->innerPageName.c_str(), "interior");
        Aloja();
    }
    // Hosts a new page in the frame, lays out the outer page so the new elements get bounds, then
    // paints and pumps. The outer page's commands are cleared last, so that Recibido sees only
    // what comes afterwards. interior then points to the newest page.
    TPaginaLayout* Aloja() {
        auto* p = new TPaginaLayout(marco->innerPageName.c_str());
        marco->AddChild(p, nullptr, nullptr);
        fuera->Relayout();
        E().Repaint(1);
        h->Pump();
        fuera->comandos.clear();
        interior = p;
        return p;
    }
    // Taps the centre in screen coordinates, so it works at any nesting depth: an element from x
    // 10 to 50 is tapped at x 30.
    void Toca(TPDAUIEngineElement* e) {
        const TRectIG r = e->GetScreenRect();
        h->Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    bool Recibido(const char* c) {
        return std::find(fuera->comandos.begin(), fuera->comandos.end(), c) != fuera->comandos.end();
    }
    TPaginaLayout* fuera = nullptr;
    TPDAUIEngineElementIFrame* marco = nullptr;
    TPaginaLayout* interior = nullptr;
};

}  // namespace

TEST_F(UiMarco, TheHostedPageIsTheFramesChildAndItsCommandsGoUp) {
    EXPECT_EQ(marco->HostedPage(), interior);
    EXPECT_EQ(interior->parent, marco);
    TPDAUIEngineElement* dentro = interior->FindElementByName("dentro", true);
    // A width above zero shows that the outer Relayout reached inside the hosted page.
    EXPECT_GT(dentro->width, 0);
    // GetPage gives the root page, not the nearest one, even for an element of the hosted page.
    EXPECT_EQ(dentro->GetPage(), fuera);
    // A tap reaches the hosted page's element, whose page handles its command.
    Toca(dentro);
    EXPECT_EQ(interior->comandos, std::vector<std::string>{"dentro"});
    EXPECT_TRUE(fuera->comandos.empty());
    // The tree shows the hosted page under its frame.
    const auto arbol = Arbol_Elementos(*fuera);
    const auto m = std::find_if(arbol.begin(), arbol.end(), [](const std::string& l) { return l.rfind("1 iframe hueco", 0) == 0; });
    ASSERT_NE(m, arbol.end());
    // The frame's first child is the line right after it, so that line must exist before it is
    // read.
    ASSERT_NE(m + 1, arbol.end());
    EXPECT_EQ((m + 1)->rfind("2 page interior", 0), 0u) << *(m + 1);
}

TEST_F(UiMarco, APageThatClosesItselfLeavesAtTheNextPaint) {
    TPDAUIEngineElement* dentro = interior->FindElementByName("dentro", true);
    // The focus is put on an element about to go away, to check below that the outer page does not
    // keep pointing to it.
    fuera->SetFocus(dentro, 1);
    interior->endCommand = TPDAUIEngineCommand(nullptr, "terminado");
    interior->Close(3);
    // The closed page is taken out during this paint, so interior must not be used from here on.
    E().Repaint(1);
    h->Pump();
    EXPECT_EQ(marco->HostedPage(), nullptr);
    EXPECT_EQ(marco->GetNumChildren(), 0);
    EXPECT_EQ(fuera->focused, nullptr);
    EXPECT_TRUE(Recibido("terminado"));
    // The outer page goes on working.
    Toca(fuera->FindElementByName("fuera", true));
    EXPECT_TRUE(Recibido("fuera"));
}

TEST_F(UiMarco, ASecondPageReplacesTheFirstAfterItsEndCommand) {
    interior->endCommand = TPDAUIEngineCommand(nullptr, "primera");
    // The first page is not closed beforehand: adding the second is what displaces it, hence the
    // count of one below.
    TPaginaLayout* segunda = Aloja();
    EXPECT_EQ(marco->GetNumChildren(), 1);
    EXPECT_EQ(marco->HostedPage(), segunda);
    E().Repaint(1);
    h->Pump();
    // A child that is not a page is removed as a box removes it.
    marco->AddChild(new TElementoFijo(10, 10), nullptr, nullptr);
    EXPECT_EQ(marco->HostedPage(), nullptr);
    marco->RemoveInnerPages();
    EXPECT_EQ(marco->GetNumChildren(), 0);
}

TEST_F(UiMarco, APopupOfTheHostedPageIsTheRootPagesAndCloses) {
    auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(interior->FindElementByName("combo", true));
    ASSERT_NE(combo, nullptr);
    for (const char* t : {"One", "Two", "Three"}) {
        TPDAUIEngineElementListBox::ListBoxItem it;
        it.label = t;
        combo->List()->InsertItem(&it);
    }
    Toca(combo);
    TPDAUIEngineElementListBox* l = combo->List();
    ASSERT_TRUE(l->IsPopup());
    // The list opens as a popup of the outer page, although its combo box lives in the hosted one.
    EXPECT_EQ(fuera->popups.Num_Elem(), 1);
    EXPECT_EQ(interior->popups.Num_Elem(), 0);
    EXPECT_TRUE(l->HasFocus());
    // ItemRect counts from the list's own corner, so the list's position is added. With the list
    // at x 20 and a row from 0 to 80, the tap lands at x 60. Row 1 is "Two".
    const TRectIG r = l->ItemRect(1);
    h->Tap(l->left + (r.left + r.right) / 2, l->top + (r.top + r.bottom) / 2);
    EXPECT_FALSE(l->IsPopup());
    EXPECT_EQ(fuera->popups.Num_Elem(), 0);
    EXPECT_EQ(combo->GetSelectedIndex(), 1);
    // The choice is still reported to the hosted page, even though the popup was the outer page's.
    EXPECT_NE(std::find(interior->comandos.begin(), interior->comandos.end(), "elegido"), interior->comandos.end());
    EXPECT_TRUE(combo->HasFocus());
}

TEST_F(UiMarco, AParagraphOfLabelsWrapsOntoRows) {
    auto* parrafo = dynamic_cast<TPDAUIEngineElementBox*>(fuera->FindElementByName("parrafo", true));
    ASSERT_NE(parrafo, nullptr);
    ASSERT_EQ(parrafo->GetNumChildren(), 3);
    parrafo->SetBounds(parrafo->left, parrafo->top, 150, 200);
    int filas = 1;
    // A child lower than the one before it starts a new row: tops of 0, 0 and 20 count as two
    // rows.
    for (int i = 1; i < 3; ++i)
        if (parrafo->GetChildAt(i)->top > parrafo->GetChildAt(i - 1)->top) ++filas;
    EXPECT_GE(filas, 2);
    for (int i = 0; i < 3; ++i) EXPECT_LE(parrafo->GetChildAt(i)->left + parrafo->GetChildAt(i)->width, 150);
}
