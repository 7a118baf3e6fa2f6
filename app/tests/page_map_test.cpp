// The map page and the map toolbar page on the fake engine seam, over the default skin's layouts:
// the view cards restored from their setting, the view caption, the data strip from its field set,
// the recent-file commands, the close button, "cancel", the speed lock, the data bar behaviour that
// finds no card, the mode's toolbar, and the toolbar page's close paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/controls/gadgets_mapa.h"
#include "app/pages/editors/page_toolbar_buttons_selector.h"
#include "app/pages/page_avisos.h"
#include "app/pages/page_map.h"
#include "app/pages/page_map_toolbar.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "base/services/servicios.h"
#include "settings/commands/comandas.h"
#include "settings/lang/idioma_gps.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/menu/menu.h"
#include "ui/elements/menu/toolbar.h"
#include "ui/elements/slider/slider_box.h"
#include "ui/engine/window/ui_engine_wince.h"

namespace fs = std::filesystem;

namespace {

void Orden_A(TPDAUIEngineElementPage* p, const char* t) {
    TPDAUIEngineCommand c(nullptr, t);
    p->OnCommand(c);
}

class PaginaMapa : public ::testing::Test {
  protected:
    void SetUp() override {
        std::error_code ec;
        fs::create_directories(QUORV_TEST_OUT, ec);
        ASSERT_TRUE(plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, "mapa_", carpeta_));
        fs::create_directories(fs::path(carpeta_) / "symbols", ec);
        fs::copy(fs::path(QUORV_DIST) / "symbols" / "skins", fs::path(carpeta_) / "symbols" / "skins",
                 fs::copy_options::recursive, ec);
        anterior_ = plat::Carpeta_Programa();
        plat::Set_Carpeta_Programa(carpeta_.c_str());
        Config_EscribeString("Windows", "UISkin_Name", "default");
        Config_EscribeInt("Windows", "WindowsMaximizeMode", 1);
        Config_EscribeString("Windows", "UIPageMapView", "");
        motor_ = std::make_unique<TMotorFalso>();
        TOpcionesApp o;
        o.ventana.reloj = &reloj_;
        o.ventana.ancho_pantalla = 480;
        o.ventana.alto_pantalla = 640;
        o.ancho = 480;
        o.alto = 640;
        app_ = std::make_unique<TZelnorAppWinCE>(*motor_, fabrica_, o);
        ASSERT_TRUE(app_->Init());
    }
    void TearDown() override {
        pagina_.reset();
        if (app_ && app_->UI()) Cierra_Paginas(*app_->UI(), {app_->Splash(), app_->MainPage()});
        app_.reset();
        motor_.reset();
        for (const char* c : {"UIPageMapView", "UIPageMapDataBarBehaviour", "UIPageMapFullScreen"})
            Config_EscribeString("Windows", c, "");
        Config_EscribeString("TiempoReal", "BlockingSpeed_p", "");
        Config_EscribeString("TiempoReal", "OffRoadOnRoadMode", "");
        plat::Set_Carpeta_Programa(anterior_.c_str());
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }
    TPageMap& Carga() {
        pagina_ = std::make_unique<TPageMap>(*app_);
        pagina_->Load(app_->UI(), nullptr, nullptr, nullptr);
        pagina_->SetBounds(0, 0, 480, 640);
        return *pagina_;
    }
    void Orden(const char* t) {
        TPDAUIEngineCommand c(nullptr, t);
        pagina_->OnCommand(c);
    }
    std::vector<std::string> Despachos() {
        std::vector<std::string> r;
        for (const std::string& l : motor_->llamadas)
            if (l.rfind("elem ", 0) == 0 || l.rfind("cmd ", 0) == 0) r.push_back(l);
        return r;
    }

    plat::TRelojPruebaVentana reloj_;
    std::unique_ptr<TMotorFalso> motor_;
    TFabricaGrabadora fabrica_;
    std::unique_ptr<TZelnorAppWinCE> app_;
    std::unique_ptr<TPageMap> pagina_;
    std::string carpeta_, anterior_;
};

TEST_F(PaginaMapa, TheViewCardsComeBackFromTheirSettingClampedAndABadValueGivesTheFirst) {
    const struct {
        const char* ajuste;
        int vista, botones;
    } casos[] = {{"2|0", 2, 0}, {"7|0", 2, 0}, {"1|9", 2, 1}, {"-1|0", 0, 0}, {"x|y", 0, 0}, {"", 0, 0}, {"2", 2, 0}};
    for (const auto& c : casos) {
        Config_EscribeString("Windows", "UIPageMapView", c.ajuste);
        TPageMap& p = Carga();
        EXPECT_EQ(p.ViewSlider()->CurrentIndex(), c.vista) << c.ajuste;
        EXPECT_EQ(p.ButtonsSlider()->CurrentIndex(), c.botones) << c.ajuste;
    }
    // ("1|9": card 1 is the profile graph, which takes no selection, so the next card shows.)
    // A slider without cards is left alone.
    TPageMap& p = Carga();
    p.ViewSlider()->RemoveAllChildren();
    Config_EscribeString("Windows", "UIPageMapView", "3|1");
    p.RestoreMapView();
    EXPECT_EQ(p.ViewSlider()->GetNumChildren(), 0);
    // The change of view is saved for the next start.
    Config_EscribeString("Windows", "UIPageMapView", "");
    Carga();
    Orden("changeView");
    EXPECT_STREQ(Config_LeeString("Windows", "UIPageMapView", "").c_str(), "2|0");
}

TEST_F(PaginaMapa, TheViewCaptionCountsTheVisibleCardsOnly) {
    TPageMap& p = Carga();
    TPDAUIEngineElement* boton = p.FindElementByName("btnChangeView", true);
    p.RefreshControls();
    EXPECT_STREQ(boton->label.c_str(), "1/3");
    // The last card hidden, the graph current: two visible cards, the second current.
    p.ViewSlider()->GetChildAt(2)->visible = false;
    p.ViewSlider()->SetCurrentIndex(1);
    p.RefreshControls();
    EXPECT_STREQ(boton->label.c_str(), "2/2");
}

TEST_F(PaginaMapa, TheDataStripShowsTheFirstGroupsFieldsInOneRow) {
    const struct {
        const char* conjunto;
        std::vector<int> campos;
    } casos[] = {{"{R137}_0:41,301,21,86;{H166}_1:86,19", {41, 301, 21, 86}},
                 {"{R137}_0:47,19", {47, 19}},
                 {"{R137}_0:21,x,86", {21, 86}}};
    for (const auto& c : casos) {
        Config_EscribeString("TiempoReal", "Campos_Status_MovingMap_OnOffRoad7", c.conjunto);
        TPageMap& p = Carga();
        auto* plantilla = static_cast<TPDAUIEngineElementBox*>(p.FindElementByName("boxPolivalentDataTemplate", true));
        ASSERT_EQ(plantilla->GetNumChildren(), 2) << c.conjunto;
        auto* tira = static_cast<TPDAUIEngineElementBox*>(plantilla->GetChildAt(1));
        EXPECT_EQ(tira->layout, kLayoutTable);
        EXPECT_EQ(tira->layoutRows, 1);
        EXPECT_EQ(tira->layoutColumns, static_cast<int>(c.campos.size()));
        VectorP<TPDAUIEngineElement> todos(5, 5, false);
        tira->CollectElements(todos);
        std::vector<int> vistos;
        for (int i = 0; i < todos.Num_Elem(); ++i) {
            auto* g = dynamic_cast<TGadgetPolivalentDataItem*>(todos.Elem(i));
            if (!g) continue;
            vistos.push_back(g->Campo());
            if (g->Campo() == 47) {
                EXPECT_EQ(g->margin.left, 2);
                EXPECT_EQ(g->margin.top, 3);
                auto* item = static_cast<TPDAUIEngineElementBox*>(g->parent->parent);
                EXPECT_FALSE(item->FindElementByName("lblPolivalentDataItemTitle", true)->visible);
            }
        }
        EXPECT_EQ(vistos, c.campos) << c.conjunto;
        // One item per field: the template itself is gone.
        EXPECT_EQ(tira->GetNumChildren(), static_cast<int>(c.campos.size())) << c.conjunto;
    }
    Config_EscribeString("TiempoReal", "Campos_Status_MovingMap_OnOffRoad7", "");
}

TEST_F(PaginaMapa, ARecentFileCommandRunsOnlyForAFileTheListHolds) {
    motor_->recientes = {"a.gpx", "b.gpx", "c.gpx"};
    Carga();
    const struct {
        const char* orden;
        bool corre;
    } casos[] = {{"openRecentFile2", true}, {"openRecentFile0", true},  {"openRecentFile3", false},
                 {"openRecentFile-1", false}, {"openRecentFileX", false}, {"openRecentFile", false}};
    for (const auto& c : casos) {
        motor_->llamadas.clear();
        Orden(c.orden);
        const std::string n = std::string(c.orden).substr(14);
        EXPECT_EQ(Despachos(), c.corre ? std::vector<std::string>{"elem " + std::to_string(510 + std::stoi(n)) + "  -1"}
                                       : std::vector<std::string>{})
            << c.orden;
    }
}

TEST_F(PaginaMapa, TheCloseButtonQuitsOnlyWhenTheDisplayWasOn) {
    Carga();
    TPDAUIEngineCommand c(nullptr, "WM_CLOSE");
    c.y = 4;
    c.x = 9;
    motor_->pantalla_encendida = false;
    motor_->llamadas.clear();
    pagina_->OnCommand(c);
    EXPECT_EQ(motor_->llamadas, (std::vector<std::string>{"SetVideoPowerOnIfOff", "CancelPowerOff 4 9"}));
    motor_->pantalla_encendida = true;
    motor_->llamadas.clear();
    pagina_->OnCommand(c);
    EXPECT_EQ(motor_->llamadas.front(), "SetVideoPowerOnIfOff");
    EXPECT_EQ(std::count(motor_->llamadas.begin(), motor_->llamadas.end(), "CancelPowerOff 4 9"), 0);
    // The quit question (506) is the application's: without its page the close goes on.
    EXPECT_NE(std::find(motor_->llamadas.begin(), motor_->llamadas.end(), "PreparaCierre"), motor_->llamadas.end());
}

TEST_F(PaginaMapa, CancelLeavesTheMapCursorModeWithoutTouchingTheCentring) {
    Carga();
    const struct {
        bool cursor;
        const char* despacho;
    } casos[] = {{true, "cmd 130  -1"}, {false, "elem 2512  -1"}};
    for (const auto& c : casos) {
        if (c.cursor) motor_->marcadas.insert(130);
        else motor_->marcadas.erase(130);
        motor_->llamadas.clear();
        Orden("cancel");
        EXPECT_EQ(Despachos(), std::vector<std::string>{c.despacho}) << c.cursor;
    }
}

TEST_F(PaginaMapa, TheSpeedLockEngagesOnceAndOnlyItsOwnLockIsTakenAway) {
    Config_EscribeString("TiempoReal", "BlockingSpeed_p", "30");
    TPageMap& p = Carga();
    TPDAUIEngine& e = *app_->UI();
    const DString propio = e.TranslateText(DString("{H301}"));
    // The lock pages the dispatcher has pushed, in their modes.
    auto bloqueos = [&] {
        std::vector<int> modos;
        for (int i = 0; i < e.NumPages(); ++i)
            if (auto* b = dynamic_cast<TPageBlocker*>(e.PageAt(i))) modos.push_back(b->Modo());
        return modos;
    };
    motor_->campos_numero[21] = 29.9;
    p.RefreshControls();
    EXPECT_TRUE(bloqueos().empty());
    motor_->campos_numero[21] = 30;
    p.RefreshControls();
    EXPECT_EQ(bloqueos(), std::vector<int>{TPageBlocker::kBloquea});
    EXPECT_EQ(e.lockText, propio);
    // The blocker locks the input; while it does no second one comes.
    e.inputLocked = 1;
    p.RefreshControls();
    EXPECT_EQ(bloqueos().size(), 1u);
    // Slower: the lock goes, but a lock the user set stays.
    motor_->campos_numero[21] = 12;
    e.lockText = "user lock";
    p.RefreshControls();
    EXPECT_EQ(bloqueos().size(), 1u);
    e.lockText = propio;
    p.RefreshControls();
    EXPECT_EQ(bloqueos(), (std::vector<int>{TPageBlocker::kBloquea, TPageBlocker::kDesbloquea}));
    EXPECT_TRUE(e.lockText.IsEmpty());
    e.inputLocked = 0;
    // Without a limit nothing locks.
    Config_EscribeString("TiempoReal", "BlockingSpeed_p", "0");
    motor_->campos_numero[21] = 200;
    p.RefreshControls();
    EXPECT_EQ(bloqueos().size(), 2u);
}

// Behaviours 1 and 2 look for their card at most once round the slider: a skin whose card there is
// hidden cannot hold the refresh.
// hidden (here the profile graph, which takes no selection) cannot hold the refresh.
TEST_F(PaginaMapa, TheDataBarBehaviourStopsAfterOneTurnWhenItsCardCannotShow) {
    TPageMap& p = Carga();
    const struct {
        int conducta;
        int desde, hasta;
    } casos[] = {{1, 0, 2}, {2, 0, -1}, {2, 2, -1}, {0, 0, 0}};
    for (const auto& c : casos) {
        Config_EscribeInt("Windows", "UIPageMapDataBarBehaviour", c.conducta);
        p.ViewSlider()->SetCurrentIndex(c.desde);
        p.RefreshControls();
        // -1: card 1 cannot be reached; the refresh returns all the same.
        if (c.hasta < 0) EXPECT_NE(p.ViewSlider()->CurrentIndex(), 1) << c.conducta << " from " << c.desde;
        else EXPECT_EQ(p.ViewSlider()->CurrentIndex(), c.hasta) << c.conducta << " from " << c.desde;
    }
}

TEST_F(PaginaMapa, TheToolbarHoldsTheCommandsOfTheDrivingModesList) {
    TVectorComandas on_road, off_road;
    on_road.Anyade_Comanda(static_cast<TComandasQuorvGPS>(101), false, "in", "in");
    off_road.Anyade_Comanda(static_cast<TComandasQuorvGPS>(102), false, "out", "out");
    off_road.Anyade_Comanda(static_cast<TComandasQuorvGPS>(112), false, "centre", "centre");
    motor_->menus[3] = &on_road;
    motor_->menus[4] = &off_road;
    const struct {
        int modo;
        std::vector<int> comandas;
        const char* boton;
    } casos[] = {{0, {102, 112}, "pageMainButtonMenuIcon"}, {1, {101}, "pageMainButtonMenuIconOn"}};
    for (const auto& c : casos) {
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", c.modo);
        TPageMap& p = Carga();
        std::vector<int> vistas;
        for (int i = 0; i < p.ToolBar()->GetNumChildren(); ++i)
            if (auto* it = dynamic_cast<TPDAUIEngineElementMenuItem*>(p.ToolBar()->GetChildAt(i)); it && it->commandItem)
                vistas.push_back(it->commandItem->comanda);
        EXPECT_EQ(vistas, c.comandas) << c.modo;
        EXPECT_STREQ(p.FindElementByName("btnNavigationMenu", true)->image.c_str(), c.boton);
    }
    motor_->menus[3] = motor_->menus[4] = nullptr;
}

// A menu reload (a second start's "/reloadmenu") frees the lists: the toolbar is built again from
// the new ones and never reads an item of the old.
TEST_F(PaginaMapa, AMenuReloadBuildsTheToolbarAgainFromTheNewLists) {
    auto vieja = std::make_unique<TVectorComandas>();
    vieja->Anyade_Comanda(static_cast<TComandasQuorvGPS>(102), false, "out", "out");
    TVectorComandas nueva;
    nueva.Anyade_Comanda(static_cast<TComandasQuorvGPS>(101), false, "in", "in");
    nueva.Anyade_Comanda(static_cast<TComandasQuorvGPS>(112), false, "centre", "centre");
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 0);
    motor_->menus[4] = vieja.get();
    motor_->recarga = [&] {
        motor_->menus[4] = &nueva;
        vieja.reset();
    };
    TPageMap& p = Carga();
    Orden("WM_KVX_RELOADMENU");
    std::vector<int> vistas;
    for (int i = 0; i < p.ToolBar()->GetNumChildren(); ++i)
        if (auto* it = dynamic_cast<TPDAUIEngineElementMenuItem*>(p.ToolBar()->GetChildAt(i)); it && it->commandItem) {
            bool de_la_nueva = false;
            for (int k = 0; k < nueva.Numero(); ++k) de_la_nueva = de_la_nueva || nueva.Item(k) == it->commandItem;
            EXPECT_TRUE(de_la_nueva) << i;
            vistas.push_back(it->commandItem->comanda);
        }
    EXPECT_EQ(vistas, (std::vector<int>{101, 112}));
    // The refresh after the reload reads the new items' states.
    p.RefreshControls();
    motor_->menus[4] = nullptr;
    motor_->recarga = nullptr;
}

// The full-page toolbar open over the map when the menus are read again (a second start's
// "/reloadmenu", or the toolbar editor saving the list beneath it): its items are built from the
// new list, a chosen one runs the new item's command, and a command still running hands the new
// item back when its page closes.
TEST_F(PaginaMapa, AMenuReloadBuildsTheOpenToolbarPageAgainFromTheNewList) {
    TVectorComandas lista;
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 0);
    motor_->menus[4] = &lista;
    TPDAUIEngine& e = *app_->UI();
    Carga();
    auto comandas = [](TPageMapToolbar* t, const TVectorComandas& l) {
        std::vector<int> r;
        for (int i = 0; i < t->Menu()->GetNumChildren(); ++i) {
            auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(t->Menu()->GetChildAt(i));
            if (!m || !m->commandItem) continue;
            bool de_la_lista = false;
            for (int k = 0; k < l.Numero(); ++k) de_la_lista = de_la_lista || l[k] == m->commandItem;
            EXPECT_TRUE(de_la_lista) << i;
            r.push_back(de_la_lista ? m->commandItem->comanda : -1);
        }
        return r;
    };
    const struct {
        const char* como;
        std::function<void()> recarga;
    } casos[] = {
        {"reload", [&] { Orden("WM_KVX_RELOADMENU"); }},
        {"editor",
         [&] {
             auto* ed = new TPageToolbarButtonsSelector(*app_);
             e.ShowPage(ed, nullptr);
             ASSERT_EQ(e.TopPage(), ed);
             ed->toolbar = {101, 112, 120};
             Orden_A(ed, "ok");
         }},
    };
    for (const auto& c : casos) {
        lista.Vacia();
        lista.Anyade_Comanda(102);
        auto* t = new TPageMapToolbar(*app_, lista);
        e.ShowPage(t, nullptr);
        ASSERT_EQ(comandas(t, lista), std::vector<int>{102}) << c.como;
        motor_->recarga = [&] {
            lista.Vacia();
            for (int k : {101, 112, 120}) lista.Anyade_Comanda(k);
        };
        c.recarga();
        EXPECT_EQ(comandas(t, lista), (std::vector<int>{101, 112, 120})) << c.como;
        e.Repaint(1);
        // The editor's OK is a data change, which closes the toolbar page; the reload leaves it open.
        if (!t->markedForClosing) {
            motor_->llamadas.clear();
            TPDAUIEngineCommand clic(t->Menu()->GetChildAt(1), "menuItemClicked");
            t->OnCommand(clic);
            EXPECT_EQ(Despachos(), std::vector<std::string>{"elem 112  -1"}) << c.como;
        }
        Cierra_Paginas(e, {app_->Splash(), app_->MainPage()});
    }
    // The panels (193) open a page whose close brings the item back: a reload while it is open
    // hands it the new item.
    lista.Vacia();
    lista.Anyade_Comanda(193);
    auto* t = new TPageMapToolbar(*app_, lista);
    e.ShowPage(t, nullptr);
    TPDAUIEngineCommand clic(t->Menu()->GetChildAt(0), "menuItemClicked");
    t->OnCommand(clic);
    TPDAUIEngineElementPage* paneles = e.TopPage();
    ASSERT_NE(paneles, t);
    ASSERT_EQ(paneles->endCommand.sender, t);
    motor_->recarga = [&] {
        lista.Vacia();
        for (int k : {120, 193}) lista.Anyade_Comanda(k);
    };
    Orden("WM_KVX_RELOADMENU");
    EXPECT_EQ(paneles->endCommand.item, lista[1]);
    EXPECT_EQ(comandas(t, lista), (std::vector<int>{120, 193}));
    paneles->Close(0);
    e.CloseMarkedPages();
    EXPECT_NE(e.TopPage(), t);
    motor_->recarga = nullptr;
    motor_->menus[4] = nullptr;
}

TEST_F(PaginaMapa, TheToolbarPageClosesOnCancelOnADataChangeAndStaysWhenTheQuitIsRefused) {
    TVectorComandas lista;
    lista.Anyade_Comanda(static_cast<TComandasQuorvGPS>(101), false, "in", "in");
    lista.Anyade_Comanda(static_cast<TComandasQuorvGPS>(506), false, "quit", "quit");
    TPDAUIEngine& e = *app_->UI();
    auto abre = [&] {
        auto* t = new TPageMapToolbar(*app_, lista);
        e.ShowPage(t, nullptr);
        EXPECT_EQ(e.TopPage(), t);
        return t;
    };
    auto elige = [&](TPageMapToolbar* t, int i) {
        TPDAUIEngineCommand c(t->Menu()->GetChildAt(i), "menuItemClicked");
        t->OnCommand(c);
    };
    // Cancel closes with 0 and runs nothing.
    TPageMapToolbar* t = abre();
    motor_->llamadas.clear();
    Orden_A(t, "cancel");
    e.CloseMarkedPages();
    EXPECT_NE(e.TopPage(), t);
    EXPECT_TRUE(Despachos().empty());
    // A data change closes it.
    t = abre();
    Orden_A(t, "quorvEngine_datosModificados");
    e.CloseMarkedPages();
    EXPECT_NE(e.TopPage(), t);
    // A chosen item runs and closes.
    t = abre();
    motor_->llamadas.clear();
    elige(t, 0);
    e.CloseMarkedPages();
    EXPECT_EQ(Despachos(), std::vector<std::string>{"elem 101 in -1"});
    EXPECT_NE(e.TopPage(), t);
    // The quit item while the viewer refuses to end leaves the page open.
    t = abre();
    motor_->acepta_cierre = false;
    TPDAUIEngineCommand q(nullptr, "x");
    TItemComanda* salir = nullptr;
    for (int i = 0; i < t->Menu()->GetNumChildren(); ++i)
        if (auto* it = dynamic_cast<TPDAUIEngineElementMenuItem*>(t->Menu()->GetChildAt(i)); it && it->commandItem &&
                                                                                             it->commandItem->comanda == 506)
            salir = it->commandItem;
    ASSERT_NE(salir, nullptr);
    q.item = salir;
    q.handled = true;
    t->OnCommand(q);
    e.CloseMarkedPages();
    EXPECT_EQ(e.TopPage(), t);
    motor_->acepta_cierre = true;
}

}  // namespace

namespace {

// The keypad's keys of the shipped key definitions over the map page: their engine commands, which
// the page does not know, reach the engine through the command hook, at the key down and once more
// at the key up (they are "pressed" definitions, which repeat); a command the page knows stays the
// page's.
TEST_F(PaginaMapa, AKeysEngineCommandTheMapPageDoesNotKnowRunsOnTheEngine) {
    TPDAUIEngine& e = *app_->UI();
    ASSERT_TRUE(e.keysManager.Load((std::string(QUORV_DIST) + "/ZlKeys_D.cxml").c_str()));
    auto* p = new TPageMap(*app_);
    e.ShowPage(p, nullptr);
    ASSERT_EQ(e.TopPage(), p);
    const struct {
        int tecla;
        const char* despacho;
    } casos[] = {{109, "elem 102  0"}, {107, "elem 101  0"}};
    for (const auto& c : casos) {
        motor_->llamadas.clear();
        e.OnKeyDown(c.tecla);
        e.OnKeyUp(c.tecla);
        EXPECT_EQ(Despachos(), std::vector<std::string>(2, c.despacho)) << c.tecla;
    }
    TPDAUIEngineCommand conocida(nullptr, "repaint");
    p->OnCommand(conocida);
    EXPECT_TRUE(conocida.taken);
}

}  // namespace

namespace {

// The toast of a map button says what the button asked for, in the shipped language: the way the map
// moves, going home, or the navigation cancelled (a stop that once read "Record every...").
TEST_F(PaginaMapa, TheMapButtonsToastsSayWhatTheButtonAskedFor) {
    std::error_code ec;
    fs::copy(fs::path(QUORV_DIST) / "idioma.def", fs::path(carpeta_) / "idioma.def", ec);
    DString errores;
    ASSERT_TRUE(Inicia_Idioma_GPS(errores)) << errores.c_str();
    struct TSuelta {
        ~TSuelta() { Libera_Idioma_GPS(); }
    } suelta;
    TPageMap& p = Carga();
    DString cancela;
    NomComanda(235, cancela);
    const struct {
        const char* orden;
        std::string toast;
    } casos[] = {{"changePanning", "The map moves by hand"},
                 {"changeRotating", "The map turns with the course"},
                 {"changeAutoCenter", "Back to the position"},
                 {"goHome", "Home"},
                 {"stopNavigation", cancela.c_str()}};
    EXPECT_EQ(std::string(cancela.c_str()), "Cancel the navigation");
    for (const auto& c : casos) {
        Orden(c.orden);
        TPDAUIEngineElement* l = p.FindElementByName("lblAutoHideMessage", true);
        ASSERT_NE(l, nullptr);
        DString t(l->label);
        IdiomaGPS()->Sustituye_Id_Idioma(t);
        EXPECT_EQ(std::string(t.c_str()), c.toast) << c.orden;
    }
}

}  // namespace
