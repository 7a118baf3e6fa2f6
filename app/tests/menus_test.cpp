// The menu pages over the fake seam in the default skin: the grid's pages and next-page icon, the
// sub-menus, the caption and the ways back, the commands run through the dispatcher; the plain list
// and the partner edition's pages; the shipped menus' icons and page counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/pages/page_menu.h"
#include "app/tests/dialogos_prueba.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/box/box.h"
#include "ui/elements/list/listbox.h"
#include "ui/harness/golden_gtest.h"
#include "ui/harness/pagina_layout.h"
#include "ui/harness/ui_harness.h"
#include "viewer/visor/visor_quorvgps.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFueraCarretera = 1;

// The fake seam with the mode's main list and a command log of what the dispatcher hands on.
class TMotorMenus : public TMotorDialogos {
  public:
    TVectorComandas* Menu_Principal(int modo) override { return modo == kFueraCarretera ? &lista : &otra; }
    bool Hay_Mapas_Rutables_OnRoad() override { return rutables; }
    bool Comanda_Dos_Estados(int c, const char*) override { return dos_estados.count(c) != 0; }
    TVectorComandas lista, otra;
    std::set<int> dos_estados;
    bool rutables = false;
};

class Menus : public Dialogos {
  protected:
    std::unique_ptr<TMotorDialogos> Crea_Motor() override { return std::make_unique<TMotorMenus>(); }
    void SetUp() override {
        Dialogos::SetUp();
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 0);
    }
    TMotorMenus& M() { return *static_cast<TMotorMenus*>(motor_dlg_); }
    // n plain commands (201, 202, ...) in the off-road list.
    void Lista(int n) {
        M().lista.Vacia();
        for (int i = 0; i < n; ++i) M().lista.Anyade_Comanda(201 + i);
    }
    TPageMenu* Abre(int submenu = -1) {
        auto* p = new TPageMenu(*app_, submenu);
        UI().ShowPage(p, nullptr);
        Avanza(20);
        return p;
    }
    // The grid's cells in order: the command of each item, -2 for the next-page icon, 0 for padding.
    std::vector<int> Celdas(TPageMenu* p) {
        std::vector<int> r;
        TPDAUIEngineElement* caja = p->FindElementByName("boxMenuItems", false);
        for (int i = 0; i < caja->GetNumChildren(); ++i) {
            TPDAUIEngineElement* e = caja->GetChildAt(i);
            if (TItemComanda* it = p->Item_De(e)) r.push_back(it->comanda);
            else r.push_back(e->onCommand == "showNextPage" ? -2 : 0);
        }
        return r;
    }
    void Comando(TPDAUIEngineElementPage* p, const char* t, TPDAUIEngineElement* de = nullptr) {
        TPDAUIEngineCommand c(de, t);
        p->OnCommand(c);
        Avanza(20);
    }
    // Every page above the recording page closed.
    void Hasta_Base() {
        for (int i = 0; i < 10 && UI().TopPage() != base_; ++i) {
            UI().TopPage()->Close(0);
            Avanza(20);
        }
        ASSERT_EQ(UI().TopPage(), base_);
    }
    TPDAUIEngineElement* Celda(TPageMenu* p, int i) {
        return p->FindElementByName("boxMenuItems", false)->GetChildAt(i);
    }
    // A menu reload as the engine makes one: the main list stays, its items and sub-lists are freed
    // and made anew; then every open page hears of it. The pages are painted after it.
    void Recarga(const std::function<void(TVectorComandas&)>& llena) {
        M().recarga = [&] {
            M().lista.Vacia();
            llena(M().lista);
        };
        app_->Recarga_Menus();
        M().recarga = nullptr;
        int w = 0, h = 0;
        Pantalla(w, h);
    }
    static TVectorComandas* Sub(std::initializer_list<int> comandas) {
        auto* l = new TVectorComandas;
        for (int c : comandas) l->Anyade_Comanda(c);
        return l;
    }
    // Whether the item is one of the list's tree now.
    static bool En_Arbol(const TVectorComandas* l, const TItemComanda* it) {
        for (int i = 0; l && i < l->Numero(); ++i)
            if ((*l)[i] == it || En_Arbol((*l)[i]->Sub(), it)) return true;
        return false;
    }
    // The grid's items, each checked to be the main list's now.
    std::vector<int> Celdas_Nuevas(TPDAUIEngineElementPage* p,
                                   TItemComanda* (*item)(TPDAUIEngineElementPage*, TPDAUIEngineElement*)) {
        std::vector<int> r;
        TPDAUIEngineElement* caja = p->FindElementByName("boxMenuItems", false);
        for (int i = 0; i < caja->GetNumChildren(); ++i) {
            TItemComanda* it = item(p, caja->GetChildAt(i));
            if (!it) continue;
            const bool nuevo = En_Arbol(&M().lista, it);
            EXPECT_TRUE(nuevo) << i;
            r.push_back(nuevo ? it->comanda : -1);
        }
        return r;
    }
    static TItemComanda* De_Menu(TPDAUIEngineElementPage* p, TPDAUIEngineElement* e) {
        return static_cast<TPageMenu*>(p)->Item_De(e);
    }
    static TItemComanda* De_Dorvex(TPDAUIEngineElementPage* p, TPDAUIEngineElement* e) {
        return static_cast<TPageMenuDorvex*>(p)->Item_De(e);
    }
    void TearDown() override {
        M().lista.Vacia();
        M().otra.Vacia();
        Dialogos::TearDown();
    }
};

std::vector<int> Secuencia(int desde, int n) {
    std::vector<int> r;
    for (int i = 0; i < n; ++i) r.push_back(desde + i);
    return r;
}

TEST_F(Menus, ALevelTakesPagesOfMMinusOneItemsAndTheNextPageIconAtMostFour) {
    // The portrait grid holds 3 by 4 icons.
    Lista(1);
    TPageMenu* p = Abre();
    ASSERT_EQ(p->Iconos_Por_Pagina(), 12);
    Hasta_Base();
    struct Caso {
        int items;
        int paginas;
        std::vector<std::vector<int>> celdas;  // per page
    };
    std::vector<int> p2 = Secuencia(212, 2);
    for (int i = 0; i < 9; ++i) p2.push_back(0);
    p2.push_back(-2);
    std::vector<int> ultima = Secuencia(234, 11);
    ultima.push_back(-2);
    const Caso casos[] = {
        {12, 1, {Secuencia(201, 12)}},
        {13, 2, {[] { auto v = Secuencia(201, 11); v.push_back(-2); return v; }(), p2}},
        // 50 visible items: four pages, and the items past the fourth are out of reach.
        {50, 4, {{}, {}, {}, ultima}},
    };
    for (const Caso& c : casos) {
        Lista(c.items);
        p = Abre();
        EXPECT_EQ(p->Num_Paginas(), c.paginas) << c.items;
        for (int k = 0; k < c.paginas; ++k) {
            EXPECT_EQ(p->Pagina(), k);
            if (!c.celdas[k].empty()) {
                EXPECT_EQ(Celdas(p), c.celdas[k]) << c.items << " page " << k;
            }
            if (c.paginas > 1) {
                DString esperado;
                esperado << " " << (k + 1) << "/" << c.paginas << " ";
                EXPECT_STREQ(p->FindElementByName("lblTitle", false)->label.c_str(), esperado.c_str());
            }
            Comando(p, "showNextPage");
        }
        // Past the last page the first comes back.
        EXPECT_EQ(p->Pagina(), 0) << c.items;
        Hasta_Base();
    }
}

TEST_F(Menus, SeparatorsHiddenViewsAndHiddenStatesShapeTheGrid) {
    M().lista.Vacia();
    for (int c : {201, 10, 202, 203, 204}) M().lista.Anyade_Comanda(c);
    M().lista[3]->vista = "hidden";  // 203: no cell, but it counts for the pages
    M().ocultas = {204};             // 204: a cell that does not show
    TPageMenu* p = Abre();
    EXPECT_EQ(Celdas(p), (std::vector<int>{201, 202, 204}));
    EXPECT_FALSE(Celda(p, 2)->visible);
    EXPECT_TRUE(Celda(p, 0)->visible);
}

TEST_F(Menus, ASubMenuOpensWithItsCaptionAndCancelGoesBackThenCloses) {
    Lista(2);
    auto* sub = new TVectorComandas;
    sub->Anyade_Comanda(110);
    sub->Anyade_Comanda(112);
    M().lista.Anyade_Popup("Tools", sub, 3000);
    TPageMenu* p = Abre();
    EXPECT_TRUE(p->FindElementByName("boxHeader", false)->visible);
    EXPECT_FALSE(p->FindElementByName("btnCancel", false)->visible);
    Comando(p, "menuItemClicked", Celda(p, 2));
    EXPECT_EQ(p->Niveles(), 2);
    EXPECT_EQ(Celdas(p), (std::vector<int>{110, 112}));
    EXPECT_STREQ(p->FindElementByName("lblTitle", false)->label.c_str(), "Tools");
    EXPECT_FALSE(p->FindElementByName("boxHeader", false)->visible);
    EXPECT_TRUE(p->FindElementByName("btnCancel", false)->visible);
    EXPECT_TRUE(p->FindElementByName("boxCaption", false)->visible);
    Comando(p, "cancel");
    EXPECT_EQ(p->Niveles(), 1);
    EXPECT_EQ(UI().TopPage(), p);
    Comando(p, "cancel");
    EXPECT_NE(UI().TopPage(), p);
}

TEST_F(Menus, OpenedAtASubMenuTheCaptionStartsWithItsTitle) {
    Lista(1);
    auto* sub = new TVectorComandas;
    sub->Anyade_Comanda(110);
    M().lista.Anyade_Popup("Route", sub, 3001);
    TPageMenu* p = Abre(3001);
    EXPECT_EQ(Celdas(p), (std::vector<int>{110}));
    EXPECT_STREQ(p->FindElementByName("lblTitle", false)->label.c_str(), "Route");
    EXPECT_FALSE(p->FindElementByName("btnMap", false)->visible);
}

TEST_F(Menus, AChosenCommandRunsThroughTheDispatcherAndClosesTheMenuWhenItCloses) {
    M().lista.Vacia();
    for (int c : {101, 107}) M().lista.Anyade_Comanda(c);
    for (int c : {101, 107}) {
        TPageMenu* p = Abre();
        motor_->llamadas.clear();
        Comando(p, "menuItemClicked", Celda(p, c == 101 ? 0 : 1));
        EXPECT_EQ(Cuenta("elem " + std::to_string(c) + "  -1"), 1) << c;
        // The fake answers every command as done.
        if (ComandaCierraMenu(c)) EXPECT_NE(UI().TopPage(), p) << c;
        else EXPECT_EQ(UI().TopPage(), p) << c;
        Hasta_Base();
    }
}

TEST_F(Menus, TheModeSwitchAndTheQuitRunTheirCommandsOnlyWhenTheyChangeSomething) {
    Lista(2);
    TPageMenu* p = Abre();
    EXPECT_EQ(p->FindElementByName("btnOffRoad", false)->pressed, 1);
    EXPECT_FALSE(p->FindElementByName("btnOnRoad", false)->enabled);  // no map routes on roads
    motor_->llamadas.clear();
    Comando(p, "setModeOffRoad");
    EXPECT_EQ(Cuenta("elem 276  -1"), 0);
    Comando(p, "setModeOnRoad");
    EXPECT_EQ(Cuenta("elem 276  -1"), 1);
    Comando(p, "returnToMap");
    EXPECT_EQ(UI().TopPage(), base_);
}

TEST_F(Menus, TwoStateItemsShowTheirCheckedIconAndDataChangesShowTheLevelAgain) {
    M().lista.Vacia();
    M().lista.Anyade_Comanda(113);
    M().dos_estados = {113};
    TPageMenu* p = Abre();
    auto* celda = dynamic_cast<TPDAUIEngineElementBox*>(Celda(p, 0));
    ASSERT_NE(celda, nullptr);
    TDibIG* reposo = celda->FindElementByName("imgImage", false)->imageBitmap;
    ASSERT_NE(reposo, nullptr);
    M().marcadas = {113};
    Comando(p, "quorvEngine_datosModificados");
    celda = dynamic_cast<TPDAUIEngineElementBox*>(Celda(p, 0));
    TDibIG* marcada = celda->FindElementByName("imgImage", false)->imageBitmap;
    EXPECT_EQ(marcada, p->resourceManager.GetBitmap(DString("pageMenuIcon113Checked")));
    EXPECT_NE(marcada, reposo);
    EXPECT_FALSE(celda->FindElementByName("imgImageCheck", false)->visible);
}

TEST_F(Menus, ThePlainListPushesAPagePerLevelAndReturnToMapClosesThemAll) {
    Lista(1);
    auto* sub = new TVectorComandas;
    sub->Anyade_Comanda(110);
    M().lista.Anyade_Popup("Tools", sub, 3000);
    auto* vacio = new TVectorComandas;
    M().lista.Anyade_Popup("Empty", vacio, 3002);
    UI().ShowPage(new TPageMenuRaw(*app_, nullptr), nullptr);
    Avanza(20);
    TPDAUIEngineElementPage* raiz = UI().TopPage();
    auto* lb = dynamic_cast<TPDAUIEngineElementListBox*>(raiz->FindElementByName("lstItems", false));
    ASSERT_NE(lb, nullptr);
    ASSERT_EQ(lb->NumItems(), 3);
    motor_->llamadas.clear();
    // An item whose sub-menu is empty runs its own command.
    lb->selectedIndex = 2;
    Comando(raiz, "ok");
    EXPECT_EQ(Cuenta("elem 3002  -1"), 1);
    lb->selectedIndex = 1;
    Comando(raiz, "ok");
    ASSERT_NE(UI().TopPage(), raiz);
    EXPECT_STREQ(UI().TopPage()->FindElementByName("lblTitle", false)->label.c_str(), "Tools");
    Comando(UI().TopPage(), "cancel");
    EXPECT_EQ(UI().TopPage(), raiz);
    Comando(raiz, "ok");
    Comando(UI().TopPage(), "returnToMap");
    EXPECT_EQ(UI().NumPages(), 1);
}

TEST_F(Menus, TheEditionMenuOpensItsSecondBottomItemAndBringsTheBarBackOnCancel) {
    auto* a = new TVectorComandas;
    a->Anyade_Comanda(101);
    auto* b = new TVectorComandas;
    for (int c = 0; c < 9; ++c) b->Anyade_Comanda(201 + c);
    (*b)[3]->vista = "hidden";
    auto* hondo = new TVectorComandas;
    hondo->Anyade_Comanda(110);
    b->Anyade_Popup("Deeper", hondo, 3003);
    M().lista.Vacia();
    M().lista.Anyade_Popup("Map", a, 3000);
    M().lista.Anyade_Popup("Track", b, 3001);
    M().lista.Anyade_Comanda(110);
    auto* p = new TPageMenuDorvex(*app_, -1);
    UI().ShowPage(p, nullptr);
    Avanza(20);
    TPDAUIEngineElement* barra = p->FindElementByName("boxButtons", false);
    ASSERT_EQ(barra->GetNumChildren(), 3);
    EXPECT_EQ(barra->GetChildAt(1)->pressed, 1);
    EXPECT_EQ(barra->GetChildAt(0)->pressed, 0);
    // 10 items (one hidden) with 12 a page: one page, nine cells.
    EXPECT_EQ(p->Num_Paginas(), 1);
    EXPECT_EQ(p->FindElementByName("boxMenuItems", false)->GetNumChildren(), 9);
    EXPECT_TRUE(barra->visible);
    TPDAUIEngineElement* caja = p->FindElementByName("boxMenuItems", false);
    Comando(p, "menuItemClicked", caja->GetChildAt(8));
    EXPECT_FALSE(barra->visible);
    EXPECT_TRUE(p->FindElementByName("boxBack", false)->visible);
    Comando(p, "cancel");
    EXPECT_TRUE(barra->visible);
    EXPECT_FALSE(p->FindElementByName("boxBack", false)->visible);
    // Both names of the data change show the level again.
    for (const char* t : {"datosModificados", "quorvEngine_datosModificados"}) {
        TPDAUIEngineCommand c(nullptr, t);
        p->OnCommand(c);
        EXPECT_TRUE(c.handled) << t;
        EXPECT_EQ(caja->GetNumChildren(), 9) << t;
    }
    // A top-level item without a sub-menu runs its command, and the grid keeps its content.
    motor_->llamadas.clear();
    Comando(p, "menuItemBottomClicked", barra->GetChildAt(2));
    EXPECT_EQ(Cuenta("elem 110  -1"), 1);
    // A command that closes the menu takes the page down; any other leaves no level open.
    if (ComandaCierraMenu(110)) {
        EXPECT_NE(UI().TopPage(), p);
    } else {
        EXPECT_EQ(p->Niveles(), 0);
        EXPECT_EQ(caja->GetNumChildren(), 9);
    }
}

// A menu reload ("/reloadmenu", a mode change's lists, a saved toolbar) frees the items the open
// menu shows: it shows the same level and page from the new lists, goes up to the deepest level
// still there, and closes when its own sub-menu is gone. A click then runs the new item.
TEST_F(Menus, AReloadShowsTheOpenLevelAgainFromTheNewListsOrTheDeepestLevelLeft) {
    const auto vieja = [](TVectorComandas& l) {
        l.Anyade_Comanda(201);
        l.Anyade_Popup("Tools", Sub({110, 112}), 3000);
        l.Anyade_Popup("Route", Sub({120}), 3001);
    };
    const struct {
        const char* que;
        int submenu;  // the menu opened at this sub-menu, or -1
        bool entra;   // Tools opened from the main level
        std::function<void(TVectorComandas&)> nueva;
        int niveles;  // 0: closed
        std::vector<int> celdas;
    } casos[] = {
        {"same level, new items",
         -1,
         true,
         [](TVectorComandas& l) {
             l.Anyade_Popup("Tools", Sub({112, 113, 313}), 3000);
             l.Anyade_Comanda(203);
         },
         2,
         {112, 113, 313}},
        {"its level gone",
         -1,
         true,
         [](TVectorComandas& l) {
             for (int c : {203, 313}) l.Anyade_Comanda(c);
         },
         1,
         {203, 313}},
        {"opened at a sub-menu still there",
         3001,
         false,
         [](TVectorComandas& l) {
             l.Anyade_Popup("Route", Sub({121, 350}), 3001);
         },
         1,
         {121, 350}},
        {"opened at a sub-menu that is gone",
         3001,
         false,
         [](TVectorComandas& l) { l.Anyade_Comanda(203); },
         0,
         {}},
    };
    for (const auto& c : casos) {
        M().lista.Vacia();
        vieja(M().lista);
        TPageMenu* p = Abre(c.submenu);
        if (c.entra) Comando(p, "menuItemClicked", Celda(p, 1));
        Recarga(c.nueva);
        if (c.niveles == 0) {
            EXPECT_NE(UI().TopPage(), p) << c.que;
            continue;
        }
        ASSERT_EQ(UI().TopPage(), p) << c.que;
        EXPECT_EQ(p->Niveles(), c.niveles) << c.que;
        EXPECT_EQ(Celdas_Nuevas(p, De_Menu), c.celdas) << c.que;
        motor_->llamadas.clear();
        // A command that leaves the menu open, which shows its level again.
        ASSERT_FALSE(ComandaCierraMenu(c.celdas.back()));
        Comando(p, "menuItemClicked", Celda(p, static_cast<int>(c.celdas.size()) - 1));
        EXPECT_EQ(Cuenta("elem " + std::to_string(c.celdas.back()) + "  -1"), 1) << c.que;
        Hasta_Base();
    }
    // Back from a level built again, the main level is the new one.
    M().lista.Vacia();
    vieja(M().lista);
    TPageMenu* p = Abre();
    Comando(p, "menuItemClicked", Celda(p, 1));
    Recarga(casos[0].nueva);
    Comando(p, "cancel");
    EXPECT_EQ(Celdas_Nuevas(p, De_Menu), (std::vector<int>{3000, 203}));
}

// The panels (193) opened from a sub-menu: a reload while their page is open hands it the new
// item, which the menu reads when the page closes and brings it back.
TEST_F(Menus, AReloadWhileACommandsPageIsOpenHandsItTheNewItemToBringBack) {
    M().lista.Vacia();
    M().lista.Anyade_Popup("Tools", Sub({110, 193}), 3000);
    TPageMenu* p = Abre();
    Comando(p, "menuItemClicked", Celda(p, 0));
    ASSERT_EQ(Celdas(p), (std::vector<int>{110, 193}));
    Comando(p, "menuItemClicked", Celda(p, 1));
    TPDAUIEngineElementPage* paneles = UI().TopPage();
    ASSERT_NE(paneles, p);
    ASSERT_EQ(paneles->endCommand.sender, p);
    Recarga([](TVectorComandas& l) { l.Anyade_Popup("Tools", Sub({193, 120}), 3000); });
    ASSERT_EQ(UI().TopPage(), paneles);
    ASSERT_TRUE(En_Arbol(&M().lista, paneles->endCommand.item));
    EXPECT_EQ(paneles->endCommand.item->comanda, 193);
    // The panels close, and the menu their command closed goes with them.
    paneles->Close(0);
    Avanza(20);
    EXPECT_EQ(UI().TopPage(), base_);
}

// The edition menu: the bottom bar and the open level from the new lists; with its level gone the
// grid is emptied and the bar keeps what is left.
TEST_F(Menus, AReloadBuildsTheEditionMenusBarAndLevelAgain) {
    M().lista.Vacia();
    M().lista.Anyade_Popup("Map", Sub({101}), 3000);
    M().lista.Anyade_Popup("Track", Sub({201, 202, 203}), 3001);
    M().lista.Anyade_Comanda(110);
    auto* p = new TPageMenuDorvex(*app_, -1);
    UI().ShowPage(p, nullptr);
    Avanza(20);
    TPDAUIEngineElement* barra = p->FindElementByName("boxButtons", false);
    ASSERT_EQ(Celdas_Nuevas(p, De_Dorvex), (std::vector<int>{201, 202, 203}));
    Recarga([](TVectorComandas& l) {
        l.Anyade_Popup("Map", Sub({101}), 3000);
        l.Anyade_Popup("Track", Sub({301, 313}), 3001);
    });
    ASSERT_EQ(barra->GetNumChildren(), 2);
    EXPECT_EQ(barra->GetChildAt(1)->pressed, 1);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(En_Arbol(&M().lista, p->Item_De(barra->GetChildAt(i)))) << i;
    EXPECT_EQ(Celdas_Nuevas(p, De_Dorvex), (std::vector<int>{301, 313}));
    motor_->llamadas.clear();
    Comando(p, "menuItemClicked", p->FindElementByName("boxMenuItems", false)->GetChildAt(1));
    EXPECT_EQ(Cuenta("elem 313  -1"), 1);
    Recarga([](TVectorComandas& l) { l.Anyade_Popup("Map", Sub({101}), 3000); });
    EXPECT_EQ(p->Niveles(), 0);
    EXPECT_EQ(p->FindElementByName("boxMenuItems", false)->GetNumChildren(), 0);
    ASSERT_EQ(barra->GetNumChildren(), 1);
    Comando(p, "menuItemBottomClicked", barra->GetChildAt(0));
    EXPECT_EQ(Celdas_Nuevas(p, De_Dorvex), std::vector<int>{101});
}

// The plain list's pages, one a level: each is filled from the new lists with its selection on the
// same item, and a page whose sub-menu is gone closes.
TEST_F(Menus, AReloadRefillsThePlainListsAndClosesTheLevelThatIsGone) {
    M().lista.Vacia();
    M().lista.Anyade_Comanda(201);
    M().lista.Anyade_Popup("Tools", Sub({110}), 3000);
    UI().ShowPage(new TPageMenuRaw(*app_, nullptr), nullptr);
    Avanza(20);
    TPDAUIEngineElementPage* raiz = UI().TopPage();
    auto lista_de = [](TPDAUIEngineElementPage* p) {
        return dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstItems", false));
    };
    auto filas = [&](TPDAUIEngineElementPage* p) {
        std::vector<int> r;
        auto* lb = lista_de(p);
        for (int i = 0; i < lb->NumItems(); ++i) {
            auto* it = static_cast<TItemComanda*>(lb->Item(i)->data);
            const bool nuevo = En_Arbol(&M().lista, it);
            EXPECT_TRUE(nuevo) << i;
            r.push_back(nuevo ? it->comanda : -1);
        }
        return r;
    };
    lista_de(raiz)->selectedIndex = 1;
    Comando(raiz, "ok");
    TPDAUIEngineElementPage* sub = UI().TopPage();
    ASSERT_NE(sub, raiz);
    Recarga([](TVectorComandas& l) {
        l.Anyade_Popup("Tools", Sub({111, 112}), 3000);
        l.Anyade_Comanda(201);
    });
    ASSERT_EQ(UI().TopPage(), sub);
    EXPECT_EQ(filas(sub), (std::vector<int>{111, 112}));
    EXPECT_EQ(filas(raiz), (std::vector<int>{3000, 201}));
    EXPECT_EQ(lista_de(raiz)->selectedIndex, 0);
    motor_->llamadas.clear();
    lista_de(sub)->selectedIndex = 1;
    Comando(sub, "ok");
    EXPECT_EQ(Cuenta("elem 112  -1"), 1);
    Recarga([](TVectorComandas& l) { l.Anyade_Comanda(202); });
    EXPECT_EQ(UI().TopPage(), raiz);
    EXPECT_EQ(filas(raiz), std::vector<int>{202});
    EXPECT_EQ(lista_de(raiz)->selectedIndex, -1);
}

TEST_F(Menus, TheSkinsNameChoosesTheMenuPage) {
    const std::pair<const char*, const char*> casos[] = {
        {"default", "pageMenu"}, {"dorvex_blue", "pageMenuDorvex"}, {"myandroid", "pageMenuRaw"}};
    for (const auto& [skin, pagina] : casos) {
        std::unique_ptr<TPDAUIEngineElementPage> p(Pagina_Menu_Skin(*app_, DString(skin)));
        EXPECT_STREQ(p->name.c_str(), pagina) << skin;
    }
}

// The shipped menus' pages: every page of this work loads, and the menus fit the four pages.
TEST_F(Menus, EveryShippedMainMenuFitsTheGridsFourPagesBothWays) {
    for (const auto& e : fs::directory_iterator(QUORV_DIST)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("ZlMenu2_", 0) != 0) continue;
        TVectorComandas l;
        DString error;
        ASSERT_TRUE(l.Lee(e.path().c_str(), error)) << n << " " << error.c_str();
        int items = 0;
        for (int i = 0; i < l.Numero(); ++i) items += l[i]->comanda != 10;
        for (const auto& [w, h] : {std::pair{480, 640}, std::pair{800, 480}}) {
            UiHarness u(w, h);
            std::string err;
            ASSERT_TRUE(u.CargaSkin(QUORV_DIST "/symbols/skins", "default", "green", 1.0f, w > h, false, err)) << err;
            u.Engine().shuttingDown = 0;
            TPaginaLayout* p = u.MuestraLayout("pageMenu");
            ASSERT_NE(p, nullptr);
            auto* grid = dynamic_cast<TPDAUIEngineElementBox*>(p->FindElementByName("boxMenuItems", false));
            ASSERT_NE(grid, nullptr);
            const int m = grid->layoutColumns * grid->layoutRows;
            EXPECT_LE(items, 4 * (m - 1)) << n << " " << w << "x" << h;
            // And they show on one page, at a glance.
            EXPECT_EQ(Paginas_Menu(items, m), 1) << n << " " << w << "x" << h;
        }
    }
}

// Every command the shipped menus hold has its grid icon and checked icon; the next page its two.
TEST(MenusIconos, EveryCommandOfTheShippedMenusHasItsMenuIcons) {
    std::set<int> comandas;
    for (const auto& e : fs::directory_iterator(QUORV_DIST)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("ZlMenu", 0) != 0 || e.path().extension() != ".cxml") continue;
        std::ifstream f(e.path());
        std::stringstream t;
        t << f.rdbuf();
        const std::string texto = t.str();
        const std::regex item("command=\"([0-9]+)\"");
        for (auto i = std::sregex_iterator(texto.begin(), texto.end(), item); i != std::sregex_iterator(); ++i)
            comandas.insert(std::stoi((*i)[1]));
    }
    comandas.erase(10);
    ASSERT_GE(comandas.size(), 20u);
    std::vector<std::string> nombres = {"pageMenuIcon-2", "pageMenuIcon-2Pressed"};
    for (int c : comandas)
        for (const char* forma : {"", "Checked"}) nombres.push_back("pageMenuIcon" + std::to_string(c) + forma);
    for (const std::string& n : nombres) {
        const fs::path f = fs::path(QUORV_DIST) / "symbols" / "skins" / "default" / (n + ".png");
        EXPECT_TRUE(fs::exists(f)) << n;
        EXPECT_EQ(std::system(("pngcheck -q '" + f.string() + "' >/dev/null").c_str()), 0) << n;
    }
}


// The pages and the commands that open them; the pages of an element (its properties, its
// graph, its lists, showing it on the map) open from the data tree and the map's context menu.
const std::pair<const char*, std::vector<int>> kPaginas[] = {
    {"address search", {272}},
    {"home from an address", {278}},
    {"home on the map", {279}},
    {"show home", {185}},
    {"go home", {271}},
    {"POIs nearby", {2463}},
    {"POIs of the map", {2508}},
    {"POIs by name", {2528}},
    {"favourites", {274}},
    {"recent destinations", {273}},
    {"choose on the map", {275}},
    {"bearing and distance", {2470}},
    {"itinerary", {2465}},
    {"route simulator", {807}},
    {"cancel the route", {223}},
    {"destinations manager", {367, 2519}},
    {"waypoints tree", {405}},
    {"tracks tree", {702}},
    {"routes tree", {802}},
    {"data tree", {126}},
    {"open a file", {402, 701, 801, 301}},
    {"save files", {502, 503}},
    {"settings", {501}},
    {"units settings", {561}},
    {"receiver settings", {1013}},
    {"brightness settings", {187}},
    {"sound settings", {562}},
    {"power settings", {596}},
    {"language", {199}},
    {"keys", {546}},
    {"toolbar editor", {508}},
    {"skins", {147}},
    {"reset the menus", {595, 612}},
    {"status", {600}},
    {"satellites", {232}},
    {"volume", {2434, 2435}},
    {"where I am", {188}},
    {"data panels", {193}},
    {"screen lock", {551, 549}},
    {"interface state", {577}},
    {"downloader", {682}},
    {"store", {196}},
    {"help", {1505}},
    {"about", {1504}},
    {"quit", {506}},
};

// A person on the map page reaches every page a command opens within three taps in every mode: the
// menu button and the main menu's levels, the toolbar strip (its items counted one tap deeper, as
// behind the "..." row) and the menus that its items open. A level of more items than the grid
// shows costs a tap on the next-page icon for each page before the item's.
class TAlcance {
  public:
    explicit TAlcance(int por_pagina) : m_(por_pagina) {}
    // The commands of a level reached after `antes` taps, and of the levels below it.
    void Nivel(const TVectorComandas& l, int antes, const TVectorComandas* principal) {
        std::vector<const TItemComanda*> items;
        for (int i = 0; i < l.Numero(); ++i)
            if (l[i]->comanda != 10 && !(l[i]->vista == "hidden")) items.push_back(l[i]);
        const int v = static_cast<int>(items.size());
        for (int k = 0; k < v; ++k) {
            const int toques = antes + 1 + (v > m_ ? k / (m_ - 1) : 0);
            const TItemComanda* it = items[k];
            Anota(it->comanda, toques);
            if (it->Sub() && it->Sub()->Numero() > 0) Nivel(*it->Sub(), toques, principal);
            // The main menu, whole or at the sub-menu of the command, from an item elsewhere.
            if (principal && &l != principal && !it->Sub()) {
                if (it->comanda == 12) Nivel(*principal, toques, nullptr);
                for (int j = 0; j < principal->Numero(); ++j)
                    if ((*principal)[j]->comanda == it->comanda && (*principal)[j]->Sub())
                        Nivel(*(*principal)[j]->Sub(), toques, nullptr);
            }
        }
    }
    int Toques(int comanda) const {
        const auto i = toques_.find(comanda);
        return i == toques_.end() ? 99 : i->second;
    }

  private:
    void Anota(int c, int t) {
        auto [i, nuevo] = toques_.emplace(c, t);
        if (!nuevo) i->second = std::min(i->second, t);
    }
    int m_;
    std::map<int, int> toques_;
};

TEST(MenusAlcance, EveryPageACommandOpensIsWithinThreeTapsOfTheMapInEveryMode) {
    for (const auto& [w, h] : {std::pair{480, 640}, std::pair{800, 480}}) {
        UiHarness u(w, h);
        std::string err;
        ASSERT_TRUE(u.CargaSkin(QUORV_DIST "/symbols/skins", "default", "green", 1.0f, w > h, false, err)) << err;
        u.Engine().shuttingDown = 0;
        TPaginaLayout* p = u.MuestraLayout("pageMenu");
        ASSERT_NE(p, nullptr);
        auto* grid = dynamic_cast<TPDAUIEngineElementBox*>(p->FindElementByName("boxMenuItems", false));
        ASSERT_NE(grid, nullptr);
        const int m = grid->layoutColumns * grid->layoutRows;
        for (const char* modo : {"ONROAD", "OFFROAD", "SEA"}) {
            TVectorComandas principal, barra;
            DString error;
            const std::string dist = QUORV_DIST;
            ASSERT_TRUE(principal.Lee((dist + "/ZlMenu2_" + modo + "_D.cxml").c_str(), error)) << modo << error.c_str();
            ASSERT_TRUE(barra.Lee((dist + "/ZlMenu_" + modo + "_D.cxml").c_str(), error)) << modo << error.c_str();
            TAlcance a(m);
            a.Nivel(principal, 1, nullptr);  // the map page's menu button
            a.Nivel(barra, 1, &principal);   // the toolbar's "..." row
            for (const auto& [pagina, comandas] : kPaginas) {
                int toques = 99;
                for (int c : comandas) toques = std::min(toques, a.Toques(c));
                EXPECT_LE(toques, 3) << pagina << " in " << modo << " at " << w << "x" << h;
            }
        }
    }
}

// No item of the shipped menus is a command whose viewer part is a state rule alone (the rings, the
// centring modes), unless the dispatcher opens a page for it: such an item shows a tick that no tap
// changes, under a name that says otherwise.
TEST(MenusAcciones, EveryItemOfTheShippedMenusRunsSomething) {
    Instala_Comandas_Visor();
    // The dispatcher runs these itself: the pages, the window mode (128) and the screenshot (550).
    std::set<int> paginas{128, 550};
    for (const auto& [pagina, comandas] : kPaginas) paginas.insert(comandas.begin(), comandas.end());
    std::function<void(const TVectorComandas&, const std::string&)> revisa = [&](const TVectorComandas& l,
                                                                             const std::string& fichero) {
        for (int i = 0; i < l.Numero(); ++i) {
            const TItemComanda* it = l[i];
            if (it->comanda == 10) continue;
            if (it->Sub() && it->Sub()->Numero() > 0) {
                revisa(*it->Sub(), fichero);
                continue;
            }
            EXPECT_TRUE(!Solo_Estado_Comanda(it->comanda) || paginas.count(it->comanda) != 0)
                << fichero << ": command " << it->comanda << " only shows a state";
        }
    };
    for (const char* modo : {"ONROAD", "OFFROAD", "SEA"})
        for (const char* prefijo : {"ZlMenu2_", "ZlMenu_"}) {
            const std::string f = std::string(QUORV_DIST) + "/" + prefijo + modo + "_D.cxml";
            TVectorComandas l;
            DString error;
            ASSERT_TRUE(l.Lee(f.c_str(), error)) << f << error.c_str();
            revisa(l, f);
        }
}

}  // namespace
