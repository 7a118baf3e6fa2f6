// The application's own pages on the fake seam: the battery warning's levels, the lock's modes as
// the dispatcher picks them beside the command hook's lock filter, the quit question, the start-up
// steps, the about page's notices and the interface status report.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/dialogs/page_message_box.h"
#include "app/dialogs/page_viewers.h"
#include "app/pages/page_avisos.h"
#include "app/pages/page_help_about.h"
#include "app/pages/page_initial_steps.h"
#include "app/pages/page_show_in_map.h"
#include "elements/geocode/geocode.h"
#include "app/tests/dialogos_prueba.h"
#include "settings/config/config.h"
#include "ui/elements/box/box.h"
#include "ui/elements/menu/menu.h"

namespace {

// The fake seam that also records the display's power.
class TMotorPaginas : public TMotorDialogos {
  public:
    void SetVideoPower(bool on, bool retener) override {
        llamadas.push_back(std::string("video ") + (on ? "1" : "0") + (retener ? " 1" : " 0"));
    }
    DString Version_Extra() override { return DString(extra.c_str()); }
    // The map pages' viewer: its window state, the element commands, the cursor mode (130), the
    // properties request's answer and the present position's geocode.
    void Estado_Visor(int e) override { llamadas.push_back("estado " + std::to_string(e)); }
    int EjecutaComanda_En(int c, TElementoGPS* e, const char*, int) override {
        llamadas.push_back("en " + std::to_string(c) + (e == esperado ? " el" : " otro"));
        return 1;
    }
    int EjecutaComanda(int c, const char* t, int i) override {
        if (c == 130) cursor = !cursor;
        return TMotorDialogos::EjecutaComanda(c, t, i);
    }
    bool EstadoComanda(int c) override { return c == 130 ? cursor : TMotorDialogos::EstadoComanda(c); }
    void EndProperties(TElementoGPS* e, int r) override {
        llamadas.push_back("EndProperties " + std::to_string(r) + (e == esperado ? " el" : " otro"));
    }
    bool IsElementKnown(const TElementoGPS* e) override { return conocido && e == esperado; }
    bool Geocode(TGeoCode& g, int tipo) override {
        if (!lugar || tipo != 0) return false;
        g = *lugar;
        return true;
    }
    std::string extra;
    TElementoGPS* esperado = nullptr;
    bool conocido = true;
    bool cursor = false;
    TGeoCode* lugar = nullptr;
};

class Paginas : public Dialogos {
  protected:
    std::unique_ptr<TMotorDialogos> Crea_Motor() override { return std::make_unique<TMotorPaginas>(); }
    TMotorPaginas& M() { return *static_cast<TMotorPaginas*>(motor_dlg_); }
    void Comando(TPDAUIEngineElementPage* p, const char* t) {
        TPDAUIEngineCommand c(nullptr, t);
        p->OnCommand(c);
        Avanza(20);
    }
};

TEST_F(Paginas, TheBatteryWarningShowsLowOrCriticalAndClosesOnlyAfterItWasShown) {
    struct Caso {
        double nivel;
        bool critica;
        bool abierta_tras_un_segundo;
    } const casos[] = {{5, true, true}, {5.5, false, true}, {10, false, true}, {0, true, true},
                       {-3, false, true}, {10.5, false, false}, {50, false, false}};
    for (const Caso& c : casos) {
        motor_->bateria = c.nivel;
        auto* p = new TPageBatteryLow(*app_);
        UI().ShowPage(p, nullptr);
        Avanza(20);
        // At load it never closes, whatever the level.
        ASSERT_EQ(UI().TopPage(), p) << c.nivel;
        EXPECT_EQ(p->FindElementByName("imgImageCritical", false)->visible, c.critica) << c.nivel;
        EXPECT_EQ(p->FindElementByName("lblSubMessageLow", false)->visible, !c.critica) << c.nivel;
        Avanza(1100);
        EXPECT_EQ(UI().TopPage() == p, c.abierta_tras_un_segundo) << c.nivel;
        if (UI().TopPage() == p) Comando(p, "ok");
        EXPECT_EQ(UI().TopPage(), base_) << c.nivel;
    }
}

TEST_F(Paginas, TheLockCommandsPickTheirModeFromTheLockAndTheHookLetsOnlyTheLocksThrough) {
    struct Caso {
        const char* comando;
        bool bloqueada, apagada;
        int modo;  // -1: no page
        bool bloqueada_despues, apagada_despues;
        const char* video;  // the display's power asked, or null
    } const casos[] = {
        {"QuorvEngCommand:551", false, false, TPageBlocker::kBloquea, true, false, nullptr},
        {"QuorvEngCommand:551", true, false, TPageBlocker::kDesbloquea, false, false, nullptr},
        {"QuorvEngCommand:551", true, true, -1, true, true, nullptr},
        {"QuorvEngCommand:549", false, false, TPageBlocker::kBloqueaApaga, true, true, "video 0 1"},
        {"QuorvEngCommand:549", true, true, TPageBlocker::kDespierta, false, false, "video 1 0"},
        {"QuorvEngCommand:549", true, false, -1, true, false, nullptr},
        {"QuorvEngCommand:548", true, false, TPageBlocker::kRecuerda, true, false, nullptr},
        {"QuorvEngCommand:548", false, false, -1, false, false, nullptr},
        // The toggle hands on to the lock proper only through the hook, which drops it while locked.
        {"QuorvEngCommand:547", true, false, -1, true, false, nullptr},
        {"QuorvEngCommand:547", false, false, -1, false, false, nullptr},
    };
    for (const Caso& c : casos) {
        const std::string donde = std::string(c.comando) + (c.bloqueada ? " locked" : "") + (c.apagada ? " off" : "");
        UI().inputLocked = c.bloqueada;
        UI().screenOff = c.apagada;
        motor_->llamadas.clear();
        DString salida;
        uint8_t atendido = 0;
        app_->OnUICommandHook(DString(c.comando), salida, -1, atendido);
        Avanza(20);
        auto* b = dynamic_cast<TPageBlocker*>(UI().TopPage());
        if (c.modo < 0) {
            EXPECT_EQ(b, nullptr) << donde;
        } else {
            ASSERT_NE(b, nullptr) << donde;
            EXPECT_EQ(b->Modo(), c.modo) << donde;
            EXPECT_FALSE(b->FindElementByName("lblText", false)->label.IsEmpty()) << donde;
        }
        EXPECT_EQ(UI().inputLocked != 0, c.bloqueada_despues) << donde;
        EXPECT_EQ(UI().screenOff != 0, c.apagada_despues) << donde;
        EXPECT_EQ(Cuenta("video 0 1") + Cuenta("video 1 0"), c.video ? 1 : 0) << donde;
        if (c.video) {
            EXPECT_EQ(Cuenta(c.video), 1) << donde;
        }
        // The notice goes by itself after a second; the lock stays as it was set.
        Avanza(1100);
        EXPECT_EQ(UI().TopPage(), base_) << donde;
        EXPECT_EQ(UI().inputLocked != 0, c.bloqueada_despues) << donde;
    }
    UI().inputLocked = 0;
    UI().screenOff = 0;
}

TEST_F(Paginas, TheReminderKeepsTheLayoutsHintUnlessItHasATextOfItsOwn) {
    UI().inputLocked = 1;
    for (const char* propio : {"", "Locked while driving"}) {
        UI().ShowPage(new TPageBlocker(*app_, TPageBlocker::kRecuerda, DString(), DString(propio), DString(), DString()),
                      nullptr);
        Avanza(20);
        TPDAUIEngineElementPage* b = UI().TopPage();
        const bool con_texto = *propio != 0;
        if (con_texto) {
            EXPECT_STREQ(b->FindElementByName("lblText", false)->label.c_str(), propio);
        }
        EXPECT_EQ(b->FindElementByName("lblSubtext", false)->label.IsEmpty(), con_texto);
        Avanza(1100);
    }
    UI().inputLocked = 0;
    // A mode outside the five shows the layout and stays.
    auto* b = new TPageBlocker(*app_, 5, DString(), DString(), DString(), DString());
    UI().ShowPage(b, nullptr);
    Avanza(2000);
    EXPECT_EQ(UI().TopPage(), b);
    EXPECT_EQ(UI().inputLocked, 0);
    b->Close(0);
    Avanza(20);
}

TEST_F(Paginas, AQuitQuestionComesOnceAndADeclinedQuitLeavesTheProgramRunning) {
    motor_->llamadas.clear();
    EXPECT_TRUE(app_->ExecuteUICommand(506, nullptr, -1, DString()));
    auto* caja = dynamic_cast<TPageMessageBox*>(UI().TopPage());
    ASSERT_NE(caja, nullptr);
    const int paginas = UI().NumPages();
    app_->ExecuteUICommand(506, nullptr, -1, DString());
    EXPECT_EQ(UI().NumPages(), paginas);
    Tecla(plat::VK_ESCAPE);
    Avanza(100);
    EXPECT_EQ(UI().TopPage(), base_);
    EXPECT_EQ(Cuenta("PreparaCierre"), 0);
    EXPECT_FALSE(UI().shuttingDown);
    // Over a locked or darkened screen the question is not asked.
    for (int k = 0; k < 2; ++k) {
        UI().inputLocked = k == 0;
        UI().screenOff = k == 1;
        app_->ExecuteUICommand(506, nullptr, -1, DString());
        EXPECT_EQ(UI().TopPage(), base_) << k;
    }
    UI().inputLocked = UI().screenOff = 0;
}

TEST_F(Paginas, TheStartUpStepsRunInOrderRewriteThemselvesAndAreStored) {
    struct Caso {
        const char* pasos;
        const char* destino;          // "IsRoutingNow"
        bool idioma;                  // the language page comes up
        const char* guardado;         // "UIPageInitialSteps" afterwards
    } const casos[] = {
        {"stepShowContinueOrNewNavigation,stepShowPageIdioma:first,stepNavigateTo:previous", "", true,
         "stepShowContinueOrNewNavigation,stepShowPageIdioma:never,stepNavigateTo:previous"},
        {"stepShowPageIdioma:never", "", false, "stepShowPageIdioma:never"},
        // A step outside the table and a jump to no step go on to the next one.
        {"stepUnknown,gotoStep:stepNowhere", "", false, "stepUnknown,gotoStep:stepNowhere"},
    };
    for (const Caso& c : casos) {
        Config_EscribeString("TiempoReal", "IsRoutingNow", c.destino);
        Config_EscribeString("Windows", "UIPageInitialSteps", "");
        auto* p = new TPageInitialSteps(*app_, DString(c.pasos));
        UI().ShowPage(p, nullptr);
        Avanza(20);
        if (c.idioma) {
            ASSERT_NE(UI().TopPage(), p) << c.pasos;
            ASSERT_NE(UI().TopPage(), base_) << c.pasos;
            UI().TopPage()->Close(1);
            Avanza(50);
        }
        EXPECT_EQ(UI().TopPage(), base_) << c.pasos;
        EXPECT_STREQ(Config_LeeString("Windows", "UIPageInitialSteps", "").c_str(), c.guardado) << c.pasos;
    }
    EXPECT_TRUE(std::any_of(motor_->log.begin(), motor_->log.end(),
                            [](const std::string& l) { return l.find("stepNowhere") != std::string::npos; }));
    EXPECT_TRUE(Config_LeeBool("TiempoReal", "AskReRoutingAtStart", true) == false);
}

// The list comes from the settings file: a hundred thousand steps that move on at once end the
// sequence without a call per step on the stack.
TEST_F(Paginas, AVeryLongListOfSkippedStepsEndsTheSequence) {
    Config_EscribeString("TiempoReal", "IsRoutingNow", "");
    Config_EscribeString("TiempoReal", "Default_Navigation", "");
    std::string lista;
    for (int i = 0; i < 100000; ++i) lista += i % 2 ? "stepNavigateTo:x," : "stepUnknown,";
    lista += "stepShowPageIdioma:never";
    auto* p = new TPageInitialSteps(*app_, DString(lista.c_str()));
    UI().ShowPage(p, nullptr);
    Avanza(20);
    EXPECT_EQ(UI().TopPage(), base_);
    EXPECT_EQ(Config_LeeString("Windows", "UIPageInitialSteps", "").strlen(), static_cast<int>(lista.size()));
}

TEST_F(Paginas, AnInterruptedNavigationIsAskedAboutByItsFileNameAndAYesJumpsToTheNavigation) {
    Config_EscribeString("TiempoReal", "IsRoutingNow", "R>/home/ana/routes/Coast road.rte>3>more");
    Config_EscribeString("TiempoReal", "Default_Navigation", "");
    auto* p = new TPageInitialSteps(
        *app_, DString("stepShowContinueOrNewNavigation,stepShowPageIdioma:never,stepNavigateTo:previous"));
    UI().ShowPage(p, nullptr);
    Avanza(20);
    auto* caja = dynamic_cast<TPageMessageBox*>(UI().TopPage());
    ASSERT_NE(caja, nullptr);
    EXPECT_NE(caja->text.strstr("Coast road.rte"), -1) << caja->text.c_str();
    EXPECT_EQ(caja->text.strstr("%s"), -1);
    motor_->llamadas.clear();
    Toca("btnYes");
    Avanza(50);
    EXPECT_EQ(Cuenta("elem 2480 R>/home/ana/routes/Coast road.rte>3>more -1"), 1);
    EXPECT_EQ(UI().TopPage(), base_);
}

TEST(PasosIniciales, TheQuestionAndTheDestinationsNameAreMadeByHand) {
    struct Caso {
        const char* plantilla;
        const char* nombre;
        const char* esperado;
    } const preguntas[] = {{"Go on to %s?", "Home", "Go on to Home?"},
                           {"%s: go on?", "%d%n", "%d%n: go on?"},
                           {"100 % sure about %s and %s?", "A", "100 % sure about A and %s?"},
                           {"No place", "A", "No place"}};
    for (const Caso& c : preguntas)
        EXPECT_STREQ(TPageInitialSteps::Pregunta(DString(c.plantilla), DString(c.nombre)).c_str(), c.esperado);
    const std::pair<const char*, const char*> destinos[] = {
        {"R>/data/routes/Coast road.rte>3", "Coast road.rte"},
        {"T>W>/data/trip.gpx", "trip.gpx"},
        {"N>Plain", "Plain"}};
    for (const auto& [texto, nombre] : destinos)
        EXPECT_STREQ(TPageInitialSteps::Nombre_Destino(DString(texto)).c_str(), nombre) << texto;
}

TEST_F(Paginas, TheAboutPageShowsTheVersionAndTheProgramFoldersNoticesByTheirFullPath) {
    M().extra = "OS Linux 6.1";
    // A skin's own "licenses.txt" is not the program's.
    std::ofstream(std::string(carpeta_) + "/symbols/skins/default/licenses.txt") << "the skin's";
    for (bool hay : {true, false}) {
        const std::string f = std::string(carpeta_) + "/licenses.txt";
        if (hay) std::ofstream(f) << "DejaVu fonts: Bitstream Vera licence\n";
        else std::remove(f.c_str());
        auto* p = new TPageHelpAbout(*app_);
        UI().ShowPage(p, nullptr);
        Avanza(20);
        const std::string v = p->FindElementByName("lblVersion", false)->label.c_str();
        EXPECT_EQ(v.rfind("v. 2.3.8.g", 0), 0u) << v;
        EXPECT_NE(v.find("        OS Linux 6.1"), std::string::npos) << v;
        Comando(p, "showCredits");
        auto* t = dynamic_cast<TPageTextViewer*>(UI().TopPage());
        ASSERT_NE(t, nullptr) << hay;
        EXPECT_STREQ(t->FindElementByName("lblText", false)->label.c_str(),
                     hay ? "DejaVu fonts: Bitstream Vera licence\n" : "");
        t->Close(0);
        Avanza(20);
        // Any key released closes the page.
        ASSERT_EQ(UI().TopPage(), p);
        Ventana().Entrada_Tecla('Q', true);
        Ventana().Entrada_Tecla('Q', false);
        Avanza(50);
        EXPECT_EQ(UI().TopPage(), base_) << hay;
    }
}

TEST_F(Paginas, TheInterfaceStatusReportListsEveryPageAndEndsWithTheTempFolder) {
    app_->ExecuteUICommand(577, nullptr, -1, DString());
    Avanza(20);
    TPDAUIEngineElementPage* p = UI().TopPage();
    ASSERT_NE(dynamic_cast<TPageUIEngineStatus*>(p), nullptr);
    const std::string r = p->FindElementByName("lblMessage", false)->label.c_str();
    EXPECT_EQ(r.rfind("PDAUIEngine\n* GetDebugMemoryUsed: ", 0), 0u);
    const std::string fin = "* tempPath: " + std::string(UI().tempPath.c_str()) + "\n";
    ASSERT_GE(r.size(), fin.size());
    EXPECT_EQ(r.substr(r.size() - fin.size()), fin);
    const size_t paginas = r.find("\nPAGES\n"), skin = r.find("\nSKIN\n");
    ASSERT_NE(paginas, std::string::npos);
    ASSERT_NE(skin, std::string::npos);
    const std::string bloque = r.substr(paginas + 7, skin - paginas - 7);
    // The common resources, the page beneath and this page, under their names in lower case.
    EXPECT_EQ(std::count(bloque.begin(), bloque.end(), '\n'), 3) << bloque;
    EXPECT_NE(bloque.find("* pagetestigo: "), std::string::npos) << bloque;
    EXPECT_NE(bloque.find("* pageuienginestatus: "), std::string::npos) << bloque;
    // Numbers as the text type writes them: the scale with its point.
    EXPECT_NE(r.find("* scale: 1"), std::string::npos);
    EXPECT_EQ(r.find("* scale: 1,"), std::string::npos);
    Comando(p, "cancel");
    EXPECT_EQ(UI().TopPage(), base_);
}

}  // namespace

namespace {

// The shipped notices name the map data's licence and every library and font the program folder
// carries.
TEST(Licencias, TheShippedNoticesNameTheMapDataAndEveryLibraryAndFont) {
    std::ifstream f(std::string(QUORV_DIST) + "/licenses.txt");
    ASSERT_TRUE(f.good());
    std::stringstream t;
    t << f.rdbuf();
    const std::string texto = t.str();
    for (const char* aviso : {"maps/demo/monaco.mpvf", "\xC2\xA9 OpenStreetMap contributors", "ODbL) 1.0", "DejaVu",
                              "zlib", "minizip", "SDL2", "libpng", "libjpeg-turbo", "FreeType", "Fontconfig",
                              "libcurl", "OpenSSL", "libvorbis", "Mesa"})
        EXPECT_NE(texto.find(aviso), std::string::npos) << aviso;
}

}  // namespace

namespace {

TEST_F(Paginas, TheShowInMapPageZoomsTwiceAndAnswersThePropertiesRequestAsItCloses) {
    TGeoCode lugar;
    M().esperado = &lugar;
    struct Caso {
        const char* pasos;  // commands given in turn
        bool cursor;        // the cursor mode on at the start
        std::vector<std::string> al_cerrar;
        bool cerrada;
    } const casos[] = {
        {"cancel", false, {"estado 0", "EndProperties 0 el"}, true},
        // With the cursor on, the first cancel only leaves the cursor mode.
        {"cancel", true, {"cmd 130  -1"}, false},
        {"ok", false, {"estado 0"}, true},
        {"gotoMap", false, {"estado 0", "EndProperties 2 el"}, true},
    };
    for (const Caso& c : casos) {
        M().cursor = c.cursor;
        motor_->llamadas.clear();
        auto* p = new TPageShowInMap(*app_, &lugar);
        UI().ShowPage(p, nullptr);
        Avanza(50);
        UI().Repaint(1);
        EXPECT_EQ(motor_->llamadas[0], "estado 21") << c.pasos;
        EXPECT_EQ(Cuenta("en 123 el"), 2) << c.pasos;
        motor_->llamadas.clear();
        TPDAUIEngineCommand k(nullptr, c.pasos);
        p->OnCommand(k);
        EXPECT_EQ(motor_->llamadas, c.al_cerrar) << c.pasos;
        Avanza(50);
        EXPECT_EQ(UI().TopPage() != p, c.cerrada) << c.pasos;
        if (UI().TopPage() == p) {
            TPDAUIEngineCommand otra(nullptr, "cancel");
            p->OnCommand(otra);
            EXPECT_EQ(Cuenta("EndProperties 0 el"), 1);
            Avanza(50);
        }
        EXPECT_EQ(UI().TopPage(), base_) << c.pasos;
    }
}

// A long press on the page's map opens its menu where the press was, whatever the command carries.
TEST_F(Paginas, TheShowInMapMenuOpensAtThePressedPoint) {
    TGeoCode lugar;
    M().esperado = &lugar;
    M().contextual = {{101, "centre here"}};
    auto* p = new TPageShowInMap(*app_, &lugar);
    UI().ShowPage(p, nullptr);
    Avanza(50);
    UI().Repaint(1);
    auto* menu = dynamic_cast<TPDAUIEngineElementMenu*>(p->FindElementByName("ctmContextMenu", true));
    ASSERT_NE(menu, nullptr);
    auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(p->FindElementByName("boxGadgetVisor2D", true));
    ASSERT_NE(caja, nullptr);
    ASSERT_GT(caja->GetNumChildren(), 0);
    TPDAUIEngineElement* mapa = caja->GetChildAt(0);
    const TRectIG r = mapa->GetScreenRect();
    bool h = false;
    mapa->OnLongPress(60, 40, h);
    ASSERT_TRUE(menu->IsPopup());
    EXPECT_EQ(menu->left, 60 + r.left);
    EXPECT_EQ(menu->top, 40 + r.top);
    Comando(p, "cancel");
    Avanza(50);
    EXPECT_EQ(UI().TopPage(), base_);
}

TEST_F(Paginas, AGeocodeTheEngineDoesNotHoldIsCopiedSoItsOwnerMayFreeIt) {
    auto* lugar = new TGeoCode;
    lugar->ciudad = "Monaco";
    M().esperado = lugar;
    M().conocido = false;
    auto* p = new TPageShowInMap(*app_, lugar);
    EXPECT_TRUE(p->Es_Copia());
    EXPECT_NE(p->Elemento(), lugar);
    // The page that owned the geocode frees it while the map shows.
    delete lugar;
    M().esperado = nullptr;
    UI().ShowPage(p, nullptr);
    Avanza(50);
    EXPECT_STREQ(static_cast<TGeoCode*>(p->Elemento())->ciudad.c_str(), "Monaco");
    Comando(p, "cancel");
    EXPECT_EQ(UI().TopPage(), base_);
    // An element the engine holds is shown as it is.
    TGeoCode suyo;
    M().esperado = &suyo;
    M().conocido = true;
    TPageShowInMap q(*app_, &suyo);
    EXPECT_FALSE(q.Es_Copia());
    EXPECT_EQ(q.Elemento(), &suyo);
}

TEST_F(Paginas, WithoutAHomeCommand185AsksWhetherToChooseOne) {
    app_->ExecuteUICommand(185, nullptr, -1, DString());
    Avanza(20);
    auto* caja = dynamic_cast<TPageMessageBox*>(UI().TopPage());
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->followUpCommand, 367);
    EXPECT_NE(caja->text.strstr("home"), -1) << caja->text.c_str();
    caja->Close(0);
    Avanza(20);
    EXPECT_EQ(UI().TopPage(), base_);
}

TEST_F(Paginas, WhereIAmShowsTheAddressWhenThereIsOneAndGivesTheMainMapBackWhenItCloses) {
    TGeoCode aqui;
    aqui.pais = "Monaco";
    aqui.ciudad = ", Monte-Carlo";
    aqui.calle = ", Avenue de Grande-Bretagne";
    for (TGeoCode* g : {&aqui, static_cast<TGeoCode*>(nullptr)}) {
        M().lugar = g;
        motor_->llamadas.clear();
        app_->ExecuteUICommand(188, nullptr, -1, DString());
        Avanza(50);
        TPDAUIEngineElementPage* p = UI().TopPage();
        ASSERT_NE(dynamic_cast<TPageWhereIAm*>(p), nullptr);
        EXPECT_EQ(Cuenta("estado 21"), 1);
        const std::string direccion = p->FindElementByName("lblCurrentAddress", false)->label.c_str();
        const std::string coordenadas = p->FindElementByName("lblCoordinates", false)->label.c_str();
        if (g) {
            EXPECT_EQ(direccion, "Monaco, Monte-Carlo, Avenue de Grande-Bretagne");
            EXPECT_NE(coordenadas, "No address for the present position");
        } else {
            EXPECT_EQ(direccion, "");
            EXPECT_EQ(coordenadas, "No address for the present position");
        }
        Comando(p, "cancel");
        EXPECT_EQ(UI().TopPage(), base_);
        EXPECT_EQ(Cuenta("estado 0"), 1);
    }
}

}  // namespace

namespace {

// A comma locale built for the test (glibc reads it from LOCPATH): the report's numbers keep their
// point.
TEST_F(Paginas, TheStatusReportWritesItsNumbersWithAPointUnderACommaLocale) {
    const std::string dir = carpeta_ + "/locales";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(std::system(("localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1").c_str()) & 0xFF00,
              0)
        << "localedef could not build de_DE.UTF-8";
    setenv("LOCPATH", dir.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    char coma[16];
    std::snprintf(coma, sizeof coma, "%.2f", 1.25);
    EXPECT_STREQ(coma, "1,25") << "the locale is no comma locale";
    UI().skinSettings.scale = 1.5f;
    UI().skinSettings.ppi = 120.5f;
    const std::string r = TPageUIEngineStatus::Informe(UI()).c_str();
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    UI().skinSettings.scale = 1.0f;
    EXPECT_NE(r.find("* scale: 1.5\n"), std::string::npos) << r;
    EXPECT_NE(r.find("* ppi: 120.5\n"), std::string::npos) << r;
    EXPECT_EQ(r.find("1,5"), std::string::npos);
}

}  // namespace
