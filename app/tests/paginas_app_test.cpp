// The application's own pages on the fake seam: the battery warning's levels, the lock's modes as
// the dispatcher picks them beside the command hook's lock filter, the quit question, the start-up
// steps, the about page's notices and the interface status report.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "app/dialogs/page_message_box.h"
#include "app/dialogs/page_viewers.h"
#include "app/pages/page_avisos.h"
#include "app/pages/page_help_about.h"
#include "app/pages/page_initial_steps.h"
#include "app/pages/page_show_in_map.h"
#include "app/pages/page_status.h"
#include "app/pages/page_satellites.h"
#include "app/pages/destinations/page_my_destinations.h"
#include "elements/geocode/geocode.h"
#include "geodesy/punto_coord.h"
#include "app/tests/dialogos_prueba.h"
#include "settings/config/config.h"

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
    // The settings sections the viewer knows, the current element, the menus' reset, the cards and
    // the map's cursor point with the address the maps give for it.
    TElementoGPS* Config_Manager(int c, const char* seccion, DString& error) override {
        llamadas.push_back("ajustes " + std::to_string(c) + " " + (seccion ? seccion : ""));
        if (secciones.count(seccion ? seccion : "")) return &hoja;
        error = "Section ";
        error << (seccion ? seccion : "") << " not found in options.cxml";
        return nullptr;
    }
    TElementoGPS* Elemento_Actual() override { return actual; }
    void ResetMenus() override { llamadas.push_back("ResetMenus"); }
    void SD_Changed(bool quitada) override { llamadas.push_back(std::string("SD ") + (quitada ? "1" : "0")); }
    TPointIG Punto_Cursor() override { return TPointIG(120, 200); }
    bool Pantalla_A_Coord(const TPointIG& p, TPuntoCoord& c) override {
        if (!cursor_en_mapa || p.x != 120 || p.y != 200) return false;
        int32_t lon = 0, lat = 0;
        Grados_a_Interno(7.4246, lon);
        Grados_a_Interno(43.7384, lat);
        c.Set_LonLat_Internos(lon, lat);
        return true;
    }
    bool Coords_a_Geocode(const TPuntoCoord&, float radio, TGeoCode& g, int tipo, uint16_t, float, float) override {
        llamadas.push_back("Coords_a_Geocode " + std::to_string(static_cast<int>(radio)) + " " + std::to_string(tipo));
        if (!con_direccion) return false;
        g.calle = "Rue Grimaldi";
        return true;
    }
    DString GetCountryKeyboard() override { return DString(teclados.c_str()); }
    std::string teclados;
    std::set<std::string> secciones;
    TGeoCode hoja;
    TElementoGPS* actual = nullptr;
    bool cursor_en_mapa = true, con_direccion = true;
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
        // A jump back to a jump that moves on goes round: the sequence ends.
        {"gotoStep:nowhere,gotoStep:gotoStep:x", "", false, "gotoStep:nowhere,gotoStep:gotoStep:x"},
        // A first step that goes back would go back to itself for ever: the sequence goes on.
        {"previousStep,stepShowPageIdioma:never", "", false, "previousStep,stepShowPageIdioma:never"},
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
    EXPECT_TRUE(std::any_of(motor_->log.begin(), motor_->log.end(),
                            [](const std::string& l) { return l.find("go round") != std::string::npos; }));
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
        if (hay) {
            // The shipped notices are UTF-8: their copyright sign reads as one, never as "\xC3\x82\xC2\xA9".
            std::filesystem::copy_file(std::string(QUORV_DIST) + "/licenses.txt", f,
                                       std::filesystem::copy_options::overwrite_existing);
            Comando(p, "showCredits");
            auto* l = dynamic_cast<TPageTextViewer*>(UI().TopPage());
            ASSERT_NE(l, nullptr);
            const std::string aviso = l->FindElementByName("lblText", false)->label.c_str();
            EXPECT_NE(aviso.find("\xC2\xA9 OpenStreetMap contributors"), std::string::npos) << aviso;
            EXPECT_EQ(aviso.find("\xC3\x82"), std::string::npos) << aviso;
            l->Close(0);
            Avanza(20);
        }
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

// The settings rows: each command asks the viewer for its section and shows it, the sections of
// 187, 562 and 596 in mode 2 answering the caller, 501 with the text of its item; a section the
// viewer does not know shows its reason.
TEST_F(Paginas, EachSettingsCommandShowsItsSectionOrWhyItCannot) {
    M().secciones = {"units", "ports", "brightness", "audio", "autonomy", ""};
    const struct {
        int comanda;
        const char* texto;
        const char* llamada;
        int modo;
    } casos[] = {{501, "", "ajustes 501 ", 0},       {561, "units", "ajustes 561 units", 0},
                 {1013, "ports", "ajustes 1013 ports", 0}, {187, "", "ajustes 187 brightness", 2},
                 {562, "", "ajustes 562 audio", 2},   {596, "", "ajustes 596 autonomy", 2}};
    fabrica_.propiedades = [](TZelnorApp&, TElementoGPS*, int) { return new TPaginaTestigo; };
    for (const auto& c : casos) {
        motor_->llamadas.clear();
        fabrica_.pedidas.clear();
        TPDAUIEngineCommand registro(base_, "settingsEnd");
        app_->ExecuteUICommand(c.comanda, &registro, -1, DString(c.texto));
        Avanza(20);
        EXPECT_EQ(Cuenta(c.llamada), 1) << c.comanda;
        EXPECT_EQ(fabrica_.pedidas, std::vector<std::string>{"TPageProperties " + std::to_string(c.modo)}) << c.comanda;
        TPDAUIEngineElementPage* hoja = UI().TopPage();
        ASSERT_NE(hoja, base_) << c.comanda;
        // The sheets of a section answer whoever opened them.
        if (c.modo == 2) {
            EXPECT_STREQ(hoja->endCommand.command.c_str(), "settingsEnd") << c.comanda;
        }
        hoja->Close(0);
        Avanza(20);
    }
    M().secciones.clear();
    fabrica_.pedidas.clear();
    app_->ExecuteUICommand(561, nullptr, -1, DString("units"));
    Avanza(20);
    auto* caja = dynamic_cast<TPageMessageBox*>(UI().TopPage());
    ASSERT_NE(caja, nullptr);
    EXPECT_NE(caja->text.strstr("units not found"), -1) << caja->text.c_str();
    EXPECT_TRUE(fabrica_.pedidas.empty() || fabrica_.pedidas[0].rfind("TPageProperties", 0) != 0);
    caja->Close(0);
    Avanza(20);
}

// The property aliases of waypoints, tracks and routes show the current element's sheet; without a
// current element nothing opens.
TEST_F(Paginas, ThePropertyAliasesShowTheCurrentElementsSheet) {
    fabrica_.propiedades = [](TZelnorApp&, TElementoGPS*, int) { return new TPaginaTestigo; };
    TGeoCode el;
    for (int c : {151, 354, 451, 751, 851}) {
        fabrica_.pedidas.clear();
        M().actual = nullptr;
        app_->ExecuteUICommand(c, nullptr, -1, DString());
        Avanza(20);
        EXPECT_EQ(UI().TopPage(), base_) << c;
        M().actual = &el;
        app_->ExecuteUICommand(c, nullptr, -1, DString());
        Avanza(20);
        EXPECT_EQ(fabrica_.pedidas, std::vector<std::string>{"TPageProperties 0"}) << c;
        ASSERT_NE(UI().TopPage(), base_) << c;
        UI().TopPage()->Close(0);
        Avanza(20);
    }
    EXPECT_EQ(Cuenta("elem 354  -1") + Cuenta("elem 451  -1") + Cuenta("elem 751  -1"), 0);
}

// Command 1101 keeps the map's cursor point as a destination: the page that asks home or name and
// stores it, over the address the maps give (radius 0, kind 16), else the bare position; with no
// position under the cursor nothing opens.
TEST_F(Paginas, TheCursorBecomesANewDestinationWithItsAddressOrItsBarePosition) {
    for (const bool direccion : {true, false}) {
        M().con_direccion = direccion;
        motor_->llamadas.clear();
        app_->ExecuteUICommand(1101, nullptr, -1, DString());
        Avanza(20);
        EXPECT_EQ(Cuenta("Coords_a_Geocode 0 16"), 1) << direccion;
        auto* p = dynamic_cast<TPageMenuMyDestinationsManagerNew*>(UI().TopPage());
        ASSERT_NE(p, nullptr) << direccion;
        EXPECT_STREQ(p->lugar.calle.c_str(), direccion ? "Rue Grimaldi" : "");
        EXPECT_NEAR(p->lugar.posicion.Lat_Grados(), 43.7384, 1e-5);
        EXPECT_NEAR(p->lugar.posicion.Lon_Grados(), 7.4246, 1e-5);
        p->Close(0);
        Avanza(20);
    }
    M().cursor_en_mapa = false;
    motor_->llamadas.clear();
    app_->ExecuteUICommand(1101, nullptr, -1, DString());
    Avanza(20);
    EXPECT_EQ(UI().TopPage(), base_);
    EXPECT_EQ(Cuenta("Coords_a_Geocode 0 16"), 0);
}

// The rows the dispatcher answers itself rather than the viewer: back hands the top page its
// cancel; resetting the menus asks first and, confirmed, resets them and tells the pages; a card
// change tells the engine whether the card went; going home without a home asks for one; a new
// waypoint says so.
TEST_F(Paginas, BackTheMenusResetTheCardsGoingHomeAndANewWaypointAreTheDispatchersOwn) {
    motor_->llamadas.clear();
    base_->comandos.clear();
    EXPECT_TRUE(app_->ExecuteUICommand(11, nullptr, -1, DString()));
    EXPECT_EQ(std::count(base_->comandos.begin(), base_->comandos.end(), "cancel"), 1);
    for (int c : {595, 612}) {
        motor_->llamadas.clear();
        base_->comandos.clear();
        app_->ExecuteUICommand(c, nullptr, -1, DString());
        Avanza(20);
        auto* pregunta = dynamic_cast<TPageMessageBox*>(UI().TopPage());
        ASSERT_NE(pregunta, nullptr) << c;
        EXPECT_EQ(Cuenta("ResetMenus"), 0) << c;
        EXPECT_STREQ(pregunta->yesCommand.c_str(), ("QuorvEngCommand:" + std::to_string(c)).c_str());
        EXPECT_STREQ(pregunta->yesParameter.c_str(), "force");
        pregunta->Close(0);
        Avanza(20);
        app_->ExecuteUICommand(c, nullptr, -1, DString("force"));
        Avanza(20);
        EXPECT_EQ(Cuenta("ResetMenus"), 1) << c;
        EXPECT_EQ(Cuenta("elem 595  -1"), c == 595 ? 1 : 0) << c;
        EXPECT_EQ(std::count(base_->comandos.begin(), base_->comandos.end(), "menusReloaded"), 1) << c;
        auto* hecho = dynamic_cast<TPageMessageBox*>(UI().TopPage());
        ASSERT_NE(hecho, nullptr) << c;
        hecho->Close(0);
        Avanza(20);
    }
    motor_->llamadas.clear();
    TUIArg quitada;
    quitada.value = 32772;
    app_->ExecuteUICommand(2611, nullptr, -1, DString(), quitada);
    TUIArg puesta;
    puesta.value = 32768;
    app_->ExecuteUICommand(2611, nullptr, -1, DString(), puesta);
    EXPECT_EQ(motor_->llamadas, (std::vector<std::string>{"SD 1", "SD 0"}));
    motor_->llamadas.clear();
    app_->ExecuteUICommand(271, nullptr, -1, DString());
    Avanza(20);
    auto* sin_casa = dynamic_cast<TPageMessageBox*>(UI().TopPage());
    ASSERT_NE(sin_casa, nullptr);
    EXPECT_EQ(sin_casa->followUpCommand, 367);
    EXPECT_EQ(Cuenta("elem 271  -1"), 0);
    sin_casa->Close(0);
    Avanza(20);
    app_->ExecuteUICommand(205, nullptr, -1, DString());
    Avanza(20);
    EXPECT_EQ(Cuenta("elem 205  -1"), 1);
    auto* aviso = dynamic_cast<TPageMessageBox*>(UI().TopPage());
    ASSERT_NE(aviso, nullptr);
    aviso->Close(0);
    Avanza(20);
}

// A data change gives the interface the keyboard layouts of the address maps' country before the
// pages hear of it, so that a keyboard page built on the broadcast shows them.
TEST_F(Paginas, ADataChangeHandsTheInterfaceTheCountrysKeyboards) {
    M().teclados = "AZERTY;QWERTY";
    base_->comandos.clear();
    DString salida;
    uint8_t atendido = 1;
    app_->OnUICommandHook(DString("quorvEngine_datosModificados"), salida, 0, atendido);
    EXPECT_STREQ(UI().keyboardLayouts.c_str(), "AZERTY;QWERTY");
    EXPECT_EQ(std::count(base_->comandos.begin(), base_->comandos.end(), "quorvEngine_datosModificados"), 1);
}

// The engine's repaint reaches the pages whose map or sky follows the position (the satellites, the
// lock and the show-in-map pages, as the main page), and no other page.
TEST_F(Paginas, TheEnginesRepaintReachesThePagesThatFollowThePosition) {
    TGeoCode lugar;
    lugar.posicion.Set_LonLat_Internos(10, 10);
    const struct {
        const char* que;
        std::function<TPDAUIEngineElementPage*()> crea;
        bool repinta;
    } casos[] = {
        {"satellites", [&] { return new TPageSatellites(*app_); }, true},
        {"lock", [&] { return new TPageBlocker(*app_, TPageBlocker::kBloquea, DString(), DString(), DString(), DString()); },
         true},
        {"show in map", [&] { return new TPageShowInMap(*app_, &lugar); }, true},
        {"status", [&] { return new TPageStatus(*app_); }, false},
    };
    for (const auto& c : casos) {
        TPDAUIEngineElementPage* p = c.crea();
        UI().ShowPage(p, nullptr);
        Avanza(50);
        ASSERT_EQ(UI().TopPage(), p) << c.que;
        ASSERT_FALSE(Ventana().Invalidada()) << c.que << ": painted, nothing waits";
        app_->OnInvalidate(false);
        EXPECT_EQ(Ventana().Invalidada(), c.repinta) << c.que;
        p->Close(0);
        Avanza(50);
    }
    // A box over such a page leaves its map in view: the map goes on following the position under
    // it, and a box over another page repaints nothing.
    for (const bool sigue : {true, false}) {
        SCOPED_TRACE(sigue ? "a box over the show-in-map page" : "a box over the status page");
        TPDAUIEngineElementPage* p = sigue ? static_cast<TPDAUIEngineElementPage*>(new TPageShowInMap(*app_, &lugar))
                                           : new TPageStatus(*app_);
        UI().ShowPage(p, nullptr);
        TPedidoMessageBox m;
        m.texto = "The start and the destination lie on maps whose roads are not connected";
        m.sincrono = false;
        TPDAUIEngineElementPage* caja = app_->Factory().MessageBox(*app_, m);
        ASSERT_NE(caja, nullptr);
        static_cast<TPageMessageBox*>(caja)->exportFlag = false;
        UI().ShowPage(caja, nullptr);
        Avanza(50);
        ASSERT_EQ(UI().TopPage(), caja);
        ASSERT_FALSE(Ventana().Invalidada());
        app_->OnInvalidate(false);
        EXPECT_EQ(Ventana().Invalidada(), sigue);
        caja->Close(0);
        Avanza(50);
        p->Close(0);
        Avanza(50);
    }
}

}  // namespace
