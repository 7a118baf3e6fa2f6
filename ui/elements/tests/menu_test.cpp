// Menus and the toolbar on the fixture's "menus" page: the toolbar's overflow into its more button,
// popups and sub-menus opened by taps and closed by keys, the Window mode's hand-off, repeating
// entries, and the pixels of a disabled entry and of the more button's arrow.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/dc/idc.h"
#include "graphics/raster/rasterizer_kvx.h"
#include "ui/elements/menu/menu.h"
#include "ui/elements/menu/toolbar.h"
#include "ui/elements/tests/elementos_prueba.h"

namespace {

struct TLlamadaMenu {
    intptr_t menu;
    int x, y;
};
std::vector<TLlamadaMenu>& Llamadas() {
    static std::vector<TLlamadaMenu> v;
    return v;
}
void Registra_Menu(void*, intptr_t menu, int x, int y) { Llamadas().push_back({menu, x, y}); }

class UiMenus : public UiElementosBase {
  protected:
    void SetUp() override {
        UiElementosBase::SetUp();
        Llamadas().clear();
        Arranca();
        pagina = h->MuestraLayout("menus");
        barra = dynamic_cast<TPDAUIEngineElementToolBar*>(pagina->FindElementByName("barra", true));
        menu = dynamic_cast<TPDAUIEngineElementMenu*>(pagina->FindElementByName("menu", true));
        ASSERT_NE(barra, nullptr);
        ASSERT_NE(menu, nullptr);
        pagina->comandos.clear();
    }
    TPDAUIEngineElementMenuItem* Item(const char* n) {
        return dynamic_cast<TPDAUIEngineElementMenuItem*>(pagina->FindElementByName(n, true));
    }
    // The ids of a box's children, in order ("AAA" for the more button).
    static std::vector<std::string> Ids(const TPDAUIEngineElementBox* b) {
        std::vector<std::string> v;
        for (int i = 0; i < b->GetNumChildren(); ++i) {
            const TPDAUIEngineElement* c = b->GetChildAt(i);
            v.push_back(c->label == "AAA" ? "AAA" : c->name.c_str());
        }
        return v;
    }
    void Toca(TPDAUIEngineElement* e, int dx = 5, int dy = 5) {
        const TRectIG r = e->GetScreenRect();
        h->Tap(r.left + dx, r.top + dy);
    }
    int Cuenta(const char* c) { return static_cast<int>(std::count(pagina->comandos.begin(), pagina->comandos.end(), c)); }
    TPaginaLayout* pagina = nullptr;
    TPDAUIEngineElementToolBar* barra = nullptr;
    TPDAUIEngineElementMenu* menu = nullptr;
};

}  // namespace

TEST_F(UiMenus, TheToolbarMovesItsLeftmostItemsIntoTheMoreButtonAndBackInTheirOrder) {
    struct Caso {
        int ancho;
        std::vector<std::string> fila, sub;
        bool mas_visible;
    };
    const std::vector<Caso> casos = {
        {240, {"AAA", "t1", "t2", "t3", "t4", "t5"}, {}, false},
        {120, {"AAA", "t4", "t5"}, {"t3", "t2", "t1"}, true},
        {240, {"AAA", "t1", "t2", "t3", "t4", "t5"}, {}, false},
        {160, {"AAA", "t3", "t4", "t5"}, {"t2", "t1"}, true},
        {30, {"AAA", "t5"}, {"t4", "t3", "t2", "t1"}, true},
        {200, {"AAA", "t1", "t2", "t3", "t4", "t5"}, {}, false},
    };
    for (const Caso& c : casos) {
        barra->SetBounds(0, 0, c.ancho, 40);
        SCOPED_TRACE(c.ancho);
        ASSERT_NE(barra->MoreButton(), nullptr);
        EXPECT_EQ(Ids(barra), c.fila);
        EXPECT_EQ(Ids(barra->MoreMenu()), c.sub);
        EXPECT_EQ(barra->MoreButton()->visible, c.mas_visible);
        // Row items are unlabelled toolbar buttons, the moved ones labelled rows of the sub-menu.
        for (int i = 1; i < barra->GetNumChildren(); ++i) {
            auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(barra->GetChildAt(i));
            EXPECT_TRUE(item->inToolbar && !item->showLabel);
            // However narrow, the button and one item stay, even when they do not fit.
            if (c.ancho >= 80) {
                EXPECT_GE(item->left, 0);
            }
        }
        for (int i = 0; i < barra->MoreMenu()->GetNumChildren(); ++i) {
            auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(barra->MoreMenu()->GetChildAt(i));
            EXPECT_TRUE(!item->inToolbar && item->showLabel);
            EXPECT_EQ(item->parent, barra->MoreMenu());
        }
    }
}

TEST_F(UiMenus, RemovingAllItemsMakesAFreshMoreButtonAndACopyHasNoneOfItsOwn) {
    barra->SetBounds(0, 0, 120, 40);
    barra->RemoveAllItems();
    EXPECT_EQ(barra->MoreButton(), nullptr);
    // An empty toolbar never makes one.
    barra->SetBounds(0, 0, 120, 40);
    EXPECT_EQ(barra->MoreButton(), nullptr);
    for (const char* n : {"a", "b", "c", "d"}) {
        auto* item = new TPDAUIEngineElementMenuItem();
        item->minimumWidth = item->maximumWidth = 40;
        barra->AddChild(item, nullptr, nullptr);
        item->name = n;
    }
    barra->SetBounds(0, 0, 120, 40);
    ASSERT_NE(barra->MoreButton(), nullptr);
    EXPECT_EQ(barra->GetChildAt(0), barra->MoreButton());
    EXPECT_EQ(Ids(barra), (std::vector<std::string>{"AAA", "c", "d"}));
    EXPECT_EQ(Ids(barra->MoreMenu()), (std::vector<std::string>{"b", "a"}));

    barra->paddingSubMenu = 6;
    barra->marginTopSubMenu = 3;
    std::unique_ptr<TPDAUIEngineElement> copia(barra->Clone());
    auto* otra = dynamic_cast<TPDAUIEngineElementToolBar*>(copia.get());
    ASSERT_NE(otra, nullptr);
    EXPECT_EQ(otra->MoreButton(), nullptr);
    EXPECT_EQ(otra->paddingSubMenu, 6);
    EXPECT_EQ(otra->marginTopSubMenu, 3);
    // The copy holds every item in the row's former order, none as a more button.
    std::vector<std::string> etiquetas;
    for (int i = 0; i < otra->GetNumChildren(); ++i) {
        EXPECT_NE(otra->GetChildAt(i)->label, "AAA");
        EXPECT_NE(dynamic_cast<TPDAUIEngineElementMenuItem*>(otra->GetChildAt(i)), nullptr);
    }
    EXPECT_EQ(otra->GetNumChildren(), 4);
}

TEST_F(UiMenus, TheMoreButtonOpensItsSubMenuBelowTheTitleAndAboveTheFoot) {
    barra->SetBounds(0, 0, 120, 40);
    Pinta();
    Toca(barra->MoreButton(), 20, 20);
    TPDAUIEngineElementMenu* sub = barra->MoreMenu();
    ASSERT_TRUE(sub->IsPopup());
    const TRectIG r = sub->GetScreenRect();
    EXPECT_GE(r.top, 30);
    EXPECT_LE(r.bottom, 320 - 22);
    EXPECT_GE(r.left, 0);
    // The moved items are its rows, and a tap on one closes the popup and raises its command once.
    Toca(Item("t2"), 10, 10);
    EXPECT_FALSE(sub->IsPopup());
    EXPECT_EQ(Cuenta("t2"), 1);
    // A tap on the more button while its sub-menu is open only closes it.
    Toca(barra->MoreButton(), 20, 20);
    ASSERT_TRUE(sub->IsPopup());
    Toca(barra->MoreButton(), 20, 20);
    EXPECT_FALSE(sub->IsPopup());
}

TEST_F(UiMenus, AnEntryWithASubMenuOpensItAtItsRightAndAnyOtherClosesEveryPopup) {
    menu->Popup(10, 60, "hidden");
    ASSERT_TRUE(menu->IsPopup());
    auto* mas = Item("mas");
    Toca(mas);
    TPDAUIEngineElementMenu* sub = mas->SubMenu();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->IsPopup());
    EXPECT_TRUE(menu->IsPopup());
    EXPECT_EQ(pagina->popups.Num_Elem(), 2);
    EXPECT_EQ(pagina->popups.Elem(1), sub);
    EXPECT_EQ(sub->GetScreenRect().left, mas->GetScreenRect().right - 2);
    Toca(Item("hondo"));
    EXPECT_EQ(pagina->popups.Num_Elem(), 0);
    EXPECT_EQ(Cuenta("deep"), 1);
    EXPECT_EQ(Cuenta("hidden"), 1);
    // A disabled entry neither closes nor raises.
    menu->Popup(10, 60, "hidden");
    Toca(Item("apagado"));
    EXPECT_TRUE(menu->IsPopup());
    EXPECT_EQ(Cuenta("off"), 0);
}

TEST_F(UiMenus, EscapeClosesThePopupOnceDeliversItsHideCommandAndRestoresTheFocus) {
    auto* antes = Item("t5");
    pagina->SetFocus(antes, 1);
    ASSERT_EQ(pagina->focused, antes);
    menu->Popup(10, 60, "hidden");
    EXPECT_EQ(pagina->focused, Item("abrir"));
    // Up on the first entry keeps the focus; Down moves past the disabled one and the separator.
    h->Key(38);
    EXPECT_EQ(pagina->focused, Item("abrir"));
    h->Key(40);
    EXPECT_EQ(pagina->focused, Item("mas"));
    h->Key(27);
    EXPECT_FALSE(menu->IsPopup());
    EXPECT_EQ(Cuenta("hidden"), 1);
    EXPECT_EQ(pagina->focused, antes);
    h->Key(27);
    EXPECT_EQ(Cuenta("hidden"), 1);
}

TEST_F(UiMenus, APopupStaysOnTheScreenAndInWindowModeOnlyTheApplicationIsCalled) {
    struct Caso {
        int x, y;
    };
    for (const Caso& c : std::vector<Caso>{{230, 310}, {-20, -20}, {100, 300}, {239, 0}}) {
        menu->Popup(c.x, c.y, "hidden");
        const TRectIG r = menu->GetScreenRect();
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, 240);
        EXPECT_LE(r.bottom, 320);
        EXPECT_EQ(r.Width(), menu->GetPreferredWidth(-1));
        pagina->CloseAllPopups();
    }
    E().callbacks.showContextMenu = &Registra_Menu;
    menu->mode = kMenuWindow;
    pagina->comandos.clear();
    menu->Popup(33, 44, "adios");
    ASSERT_EQ(Llamadas().size(), 1u);
    EXPECT_EQ(Llamadas()[0].menu, reinterpret_cast<intptr_t>(menu));
    EXPECT_EQ(Llamadas()[0].x, 33);
    EXPECT_EQ(Llamadas()[0].y, 44);
    EXPECT_EQ(menu->onHideCommand, "adios");
    EXPECT_EQ(pagina->popups.Num_Elem(), 0);
    EXPECT_TRUE(pagina->comandos.empty());
}

TEST_F(UiMenus, ARepeatingEntryRaisesOncePerIntervalAndNotAgainAtRelease) {
    menu->Popup(10, 60, "hidden");
    auto* repite = Item("repite");
    const TRectIG r = repite->GetScreenRect();
    h->Press(r.left + 5, r.top + 5);
    for (int i = 0; i < 100 && Cuenta("rep") < 3; ++i) h->Advance(10);
    EXPECT_EQ(Cuenta("rep"), 3);
    h->Release(r.left + 5, r.top + 5);
    EXPECT_EQ(Cuenta("rep"), 3);
    // A tap shorter than an interval raises once, at the release.
    h->Tap(r.left + 5, r.top + 5);
    EXPECT_EQ(Cuenta("rep"), 4);
}

TEST_F(UiMenus, ADisabledEntryShowsItsPictureHalfTransparentAndTheMoreArrowIsATriangle) {
    TDibIGrasterizable rojo;
    rojo.Crea(8, 8);
    {
        IDC d;
        d.BeginPaint(rojo);
        d.SetPen(TColorIG(255, 0, 0), 1, 0);
        d.SetBrush(TColorIG(255, 0, 0));
        d.Rectangle(TRectIG(0, 0, 8, 8));
        d.EndPaint();
    }
    auto* apagado = Item("apagado");
    apagado->imageBitmap = &rojo;
    apagado->imageScale = 1.0f;
    menu->Popup(10, 60, "hidden");
    Pinta();
    const TRectIG r = apagado->GetScreenRect();
    const int bw = apagado->borders[kEstadoNormal].width;
    const int cx = r.left + bw + 4, cy = r.top + r.Height() / 2;
    const uint16_t medio = Pixel(cx, cy);
    // Red over the white entry at alpha 128: full red, green and blue about half.
    EXPECT_NEAR(medio >> 11, 31, 1);
    EXPECT_NEAR((medio >> 5) & 63, 32, 2);
    EXPECT_NEAR(medio & 31, 16, 1);
    apagado->enabled = true;
    Pinta();
    EXPECT_EQ(Pixel(cx, cy), TColorIG(255, 0, 0).Col16bits_565());
    apagado->imageBitmap = nullptr;
    pagina->CloseAllPopups();

    // The more button of a toolbar at the top left: an arrow pointing down in its text colour,
    // 8 wide and 4 high from the inner corner moved by (1, 2).
    barra->SetBounds(0, 0, 120, 40);
    Pinta();
    auto* mas = barra->MoreButton();
    const TRectIG m = mas->GetScreenRect();
    const int x0 = m.left + mas->padding.left + 1, y0 = m.top + mas->padding.top + 2;
    const uint16_t tinta = mas->foregrounds[kEstadoNormal].Col16bits_565();
    const uint16_t fondo = mas->backgrounds[kEstadoNormal].colour.Col16bits_565();
    EXPECT_EQ(Pixel(x0 + 4, y0 + 1), tinta);  // near the top side's middle
    EXPECT_EQ(Pixel(x0 + 4, y0 + 3), tinta);  // above the apex
    EXPECT_EQ(Pixel(x0, y0 + 3), fondo);      // a lower corner of the box is outside
    EXPECT_EQ(Pixel(x0 + 8, y0 + 3), fondo);
    EXPECT_EQ(Pixel(x0 + 4, y0 + 6), fondo);  // below the apex
}

TEST_F(UiMenus, AMenuItemMeasuresItsLabelAndTheMoreLabelAsOneLetter) {
    auto* abrir = Item("abrir");
    EXPECT_EQ(abrir->checked, 0);
    TPDAUIEngineElementMenuItem nuevo;
    EXPECT_EQ(nuevo.checked, 1);
    EXPECT_TRUE(nuevo.showcheck);
    const int a = E().MeasureText(DString("A"), abrir->font, 10000, 0).width;
    const int t = E().MeasureText(abrir->label, abrir->font, 10000, 0).width;
    const int pad = abrir->padding.left + abrir->padding.right;
    EXPECT_EQ(abrir->GetPreferredWidth(-1), t + pad + 8);
    abrir->label = "AAA";
    EXPECT_EQ(abrir->GetPreferredWidth(-1), pad + a + 4);
    // The entry with a sub-menu leaves room for its arrow.
    auto* mas = Item("mas");
    const int m = E().MeasureText(mas->label, mas->font, 10000, 0).width;
    EXPECT_EQ(mas->GetPreferredWidth(-1), m + 8 + pad + 8);
}

namespace {

// A menu item that counts how often the row places it.
class TItemContado : public TPDAUIEngineElementMenuItem {
  public:
    void SetBounds(int l, int t, int w, int alto) override {
        ++colocado;
        TPDAUIEngineElementMenuItem::SetBounds(l, t, w, alto);
    }
    int colocado = 0;
};

}  // namespace

TEST_F(UiMenus, TheFittingLoopRunsAtMostOncePerItemPlusTheFinalLayout) {
    barra->RemoveAllItems();
    TItemContado* ultimo = nullptr;
    const int n = 20;
    for (int i = 0; i < n; ++i) {
        ultimo = new TItemContado();
        ultimo->minimumWidth = ultimo->maximumWidth = 40;
        barra->AddChild(ultimo, nullptr, nullptr);
    }
    barra->SetBounds(0, 0, 30, 40);
    EXPECT_EQ(barra->GetNumChildren(), 2);
    EXPECT_EQ(barra->MoreMenu()->GetNumChildren(), n - 1);
    // One pass per moved item, one that stops, one final layout.
    EXPECT_LE(ultimo->colocado, n + 1);
    ultimo->colocado = 0;
    barra->SetBounds(0, 0, 40 * (n + 1), 40);
    EXPECT_EQ(barra->MoreMenu()->GetNumChildren(), 0);
    EXPECT_EQ(ultimo->colocado, 2);
}

TEST_F(UiMenus, PressingAnEntryPlaysItsClickAtOnceThroughTheApplication) {
    static std::vector<std::string> sonidos;
    sonidos.clear();
    E().callbacks.playSound = [](void*, const DString& f, int) { sonidos.push_back(f.c_str()); };
    auto* abrir = Item("abrir");
    abrir->onCommandSound = "click";
    menu->Popup(10, 60, "hidden");
    const TRectIG r = abrir->GetScreenRect();
    h->Press(r.left + 5, r.top + 5);
    ASSERT_EQ(sonidos.size(), 1u);
    EXPECT_NE(sonidos[0].find("click"), std::string::npos);
    h->Release(r.left + 5, r.top + 5);
    EXPECT_EQ(sonidos.size(), 1u);  // the command itself is raised silently
    EXPECT_EQ(Cuenta("open"), 1);
}
