// The application object on the fake engine seam and a recording page factory, with a headless UI
// engine on a clock the test owns: the start-up's steps and their order, the build check's failure,
// the command hook, the message box's forms and the map view gadget.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "app/controls/gadget_visor2d.h"
#include "app/pages/page_avisos.h"
#include "app/pages/page_main.h"
#include "app/pages/page_map.h"
#include "app/pages/panels/page_polivalent_data.h"
#include "app/pages/panels/page_polivalent_data_selector.h"
#include "app/pages/panels/page_selectores_campo.h"
#include "app/pages/page_satellites.h"
#include "app/pages/page_splash.h"
#include "app/pages/page_status.h"
#include "app/pages/page_volume.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "base/services/servicios.h"
#include "graphics/pictures/dib_format.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/image/image_box.h"
#include "ui/elements/menu/menu.h"
#include "ui/elements/menu/toolbar.h"
#include "ui/elements/widgets/separator.h"
#include "ui/engine/window/ui_engine_wince.h"

namespace fs = std::filesystem;

namespace {

class App : public ::testing::Test {
  protected:
    void SetUp() override {
        std::error_code ec;
        fs::create_directories(QUORV_TEST_OUT, ec);
        ASSERT_TRUE(plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, "app_", carpeta_));
        fs::create_directories(fs::path(carpeta_) / "symbols", ec);
        fs::copy(fs::path(QUORV_DIST) / "symbols" / "skins", fs::path(carpeta_) / "symbols" / "skins",
                 fs::copy_options::recursive, ec);
        fs::copy(fs::path(QUORV_DIST) / "ZlKeys_D.cxml", fs::path(carpeta_) / "ZlKeys_D.cxml", ec);
        anterior_ = plat::Carpeta_Programa();
        plat::Set_Carpeta_Programa(carpeta_.c_str());
        Config_EscribeString("Windows", "UISkin_Name", "default");
        Config_EscribeInt("Windows", "WindowsMaximizeMode", 1);
    }
    void TearDown() override {
        Cierra();
        motor_.reset();
        plat::Set_Carpeta_Programa(anterior_.c_str());
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }

    // The application through its splash page, on the test's clock, at 480 by 640.
    void Arranca(const char* linea = "maps/demo/demo_drive.cjt") {
        motor_ = std::make_unique<TMotorFalso>();
        Arranca_Con(linea);
    }
    void Arranca_Con(const char* linea) {
        TOpcionesApp o;
        o.ventana.reloj = &reloj_;
        o.ventana.ancho_pantalla = 480;
        o.ventana.alto_pantalla = 640;
        o.ancho = 480;
        o.alto = 640;
        o.linea = linea;
        app_ = std::make_unique<TZelnorAppWinCE>(*motor_, fabrica_, o);
        iniciada_ = app_->Init();
    }
    // The application goes as at the shut-down: the pages a test showed are closed first.
    void Cierra() {
        if (app_ && app_->UI()) Cierra_Paginas(*app_->UI(), {app_->Splash(), app_->MainPage()});
        app_.reset();
    }
    std::vector<std::string> Cajas() { return app_->UI()->Window()->Cajas_Mostradas(); }

    plat::TRelojPruebaVentana reloj_;
    std::unique_ptr<TMotorFalso> motor_;
    TFabricaGrabadora fabrica_;
    std::unique_ptr<TZelnorAppWinCE> app_;
    bool iniciada_ = false;
    std::string carpeta_, anterior_;
};

size_t Posicion(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<size_t>(std::find(v.begin(), v.end(), s) - v.begin());
}

TEST_F(App, StartUpRunsTheEngineStepsInOrderAndTheMainPageSequence) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    ASSERT_TRUE(app_->Engine_Listo());
    TPageSplash* s = app_->Splash();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Paso(), TPageSplash::kFicheros);
    // The start-up files come on a later tick, 100 ms at least after the engine's start.
    EXPECT_GE(s->Ms_Ficheros() - s->Ms_InitEngine(), 100u);
    const auto& l = motor_->llamadas;
    EXPECT_LT(Posicion(l, "cmd 167  -1"), Posicion(l, "cmd 168  -1"));
    EXPECT_LT(Posicion(l, "cmd 168  -1"), Posicion(l, "autoopen1 maps/demo/demo_drive.cjt"));
    EXPECT_LT(Posicion(l, "autoopen1 maps/demo/demo_drive.cjt"), l.size());
    EXPECT_EQ(Posicion(l, "autoopen2"), l.size());

    // The close asked from outside (SIGTERM's message) ends the main loop.
    app_->UI()->Window()->Post(kMsgSenyalApp, 0, 0);
    app_->Run();
    EXPECT_LT(Posicion(l, "autoopen2"), l.size());
    EXPECT_LT(Posicion(l, "autoopen1 maps/demo/demo_drive.cjt"), Posicion(l, "autoopen2"));
    EXPECT_LT(Posicion(l, "PreparaCierre"), l.size());
    ASSERT_NE(app_->MainPage(), nullptr);
    std::vector<std::string> pasos;
    for (int i = 0; i < app_->MainPage()->pasos.Num_Elem(); ++i) pasos.push_back(app_->MainPage()->pasos.Elem(i)->c_str());
    EXPECT_EQ(pasos, (std::vector<std::string>{"load", "showPageAdvice", "showPageAdviceEnd", "showPageRadars",
                                                "showPageRadarsEnd", "showPageInitialSteps",
                                                "showPageInitialStepsEnd"}));
    // The pages the factory does not have yet are asked for and the start goes on without them.
    EXPECT_LT(Posicion(fabrica_.paginas, "TPageAdvice"), fabrica_.paginas.size());
    EXPECT_NE(app_->MainPage()->MapPage(), nullptr);
}

// The splash picture shows at its own size when it fits on the screen of a skin not enlarged beyond
// 1.5, else fitted into its box; the page's picture box takes the program's picture and that mode.
TEST_F(App, TheSplashPictureKeepsTheDisplayModeItsSizeAndTheScaleGive) {
    struct Caso {
        float escala;
        int pw, ph, sw, sh;
        int32_t modo;
    } const casos[] = {
        {1.0f, 200, 100, 480, 640, TPDAUIEngineElementImageBox::kModoNatural},
        {1.5f, 200, -100, 480, 640, TPDAUIEngineElementImageBox::kModoNatural},  // top-down rows
        {1.6f, 200, 100, 480, 640, TPDAUIEngineElementImageBox::kModoAjusta},
        {1.0f, 480, 100, 480, 640, TPDAUIEngineElementImageBox::kModoAjusta},  // as wide as the screen
        {1.0f, 200, -640, 480, 640, TPDAUIEngineElementImageBox::kModoAjusta},
        {1.0f, 800, 480, 480, 640, TPDAUIEngineElementImageBox::kModoAjusta},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Modo_Imagen_Splash(c.escala, c.pw, c.ph, c.sw, c.sh), c.modo)
            << c.escala << " " << c.pw << "x" << c.ph;
    // The program's own picture is made for this screen, so it is fitted.
    std::error_code ec;
    fs::copy(fs::path(QUORV_DIST) / "symbols" / "internal", fs::path(carpeta_) / "symbols" / "internal",
             fs::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
    Arranca();
    ASSERT_TRUE(iniciada_);
    // The start-up is over and the splash closed: what it showed is kept, its children are gone.
    TPageSplash* splash = app_->Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->Con_Imagen());
    EXPECT_EQ(splash->Modo_Imagen(), TPDAUIEngineElementImageBox::kModoAjusta);
    // A slow operation's title that comes after the close writes into no freed label.
    splash->Estado("after the close");
}

// The private temporary folder the application makes for a relative "Temporal" goes with it: runs
// leave nothing in the system's temporary folder.
TEST_F(App, ThePrivateTemporaryFolderGoesWithTheApplication) {
    Config_EscribeString("Directorios", "Temporal", ".");
    Arranca();
    ASSERT_TRUE(iniciada_);
    const std::string t = app_->UI()->tempPath.c_str();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(t)) << t;
    std::ofstream(t + "/fuente.ttf") << "x";
    Cierra();
    EXPECT_FALSE(std::filesystem::exists(t)) << t;
}

TEST_F(App, ABuildMismatchShowsItsErrorAndTheEngineIsNotReady) {
    for (const char* error : {"sizeof error dll", "Incorrect dll-exe versions"}) {
        motor_ = std::make_unique<TMotorFalso>();
        motor_->error_compatible = error;
        Arranca_Con("");
        EXPECT_TRUE(iniciada_) << error;
        EXPECT_FALSE(app_->Engine_Listo()) << error;
        const auto cajas = Cajas();
        EXPECT_NE(std::find(cajas.begin(), cajas.end(), std::string("Zelnor: Error: ") + error), cajas.end()) << error;
        EXPECT_EQ(Posicion(motor_->llamadas, "cmd 167  -1"), motor_->llamadas.size()) << error;
        Cierra();
    }
}

TEST_F(App, TheHookRunsOnlyWellFormedCommandsAndRespectsTheInputLock) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    struct {
        const char* texto;
        const char* llamada;  // null: nothing runs
        uint8_t atendido;
    } casos[] = {
        {"QuorvEngCommand:103", "elem 103  7", 1},
        {"QuorvEngCommand:17,3", "elem 17 3 7", 1},
        {"QuorvEngCommand:2514,monaco.mpvf", "elem 2514 monaco.mpvf 7", 1},
        {"QuorvEngCommand:12a", nullptr, 9},
        {"QuorvEngCommand:1099511627776", nullptr, 9},
        {"somethingElse", nullptr, 0},
    };
    for (const auto& c : casos) {
        motor_->llamadas.clear();
        DString salida;
        uint8_t atendido = 9;
        app_->OnUICommandHook(DString(c.texto), salida, 7, atendido);
        EXPECT_EQ(atendido, c.atendido) << c.texto;
        if (c.llamada) EXPECT_EQ(motor_->llamadas, std::vector<std::string>{c.llamada}) << c.texto;
        else EXPECT_TRUE(motor_->llamadas.empty()) << c.texto;
    }
    app_->UI()->inputLocked = 1;
    for (const char* t : {"QuorvEngCommand:547", "QuorvEngCommand:551"}) {
        motor_->llamadas.clear();
        DString salida;
        uint8_t atendido = 0;
        app_->OnUICommandHook(DString(t), salida, -1, atendido);
        EXPECT_TRUE(motor_->llamadas.empty()) << t;
        // 551 passes the lock and unlocks: the lock page comes up in its unlock mode.
        auto* b = dynamic_cast<TPageBlocker*>(app_->UI()->TopPage());
        if (std::string(t).find("551") != std::string::npos) {
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->Modo(), TPageBlocker::kDesbloquea);
            EXPECT_EQ(app_->UI()->inputLocked, 0);
        } else {
            EXPECT_EQ(b, nullptr);
        }
    }
    app_->UI()->inputLocked = 0;
}

TEST_F(App, MessageBoxStylesPickTheButtonSetAndTheForm) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    const struct {
        int estilo;
        const char* pagina;
    } casos[] = {{0x1001, "TPageMessageBox 3 pushed"}, {3, "TPageMessageBox 4 modal"}, {7, "TPageMessageBox 0 modal"},
                 {4, "TPageMessageBox 3 modal"},       {0, "TPageMessageBox 0 modal"}};
    for (const auto& c : casos) {
        fabrica_.paginas.clear();
        // No message-box page yet: the call answers 0 at once.
        EXPECT_EQ(app_->ShowMessageBox("Delete it?", "Zelnor", c.estilo, 0, nullptr, nullptr), 0);
        EXPECT_EQ(fabrica_.paginas, std::vector<std::string>{c.pagina}) << c.estilo;
    }
}

TEST_F(App, TheRoadBookHelpShowsTheSkinsEnglishTextWhenTheLanguageHasNone) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    fabrica_.textos_caja.clear();
    fabrica_.paginas.clear();
    motor_->campos_texto[19] = "150 m";
    // The fake engine names no language, so the shipped English text is the one shown, followed by
    // the alarm's present setting.
    EXPECT_TRUE(app_->ExecuteUICommand(198, nullptr, -1, DString()));
    ASSERT_EQ(fabrica_.paginas, std::vector<std::string>{"TPageMessageBox 0 pushed"});
    const std::string& t = fabrica_.textos_caja[0];
    EXPECT_EQ(t.rfind("Road-book alarm\n", 0), 0u) << t;
    const std::string fin = "\n{H180}:\n150 m";
    ASSERT_GT(t.size(), fin.size());
    EXPECT_EQ(t.substr(t.size() - fin.size()), fin) << t;
}

TEST_F(App, ThePowerWarningsWakeTheDeviceSoundAndShowTheirBox) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    const std::string sonido = std::string(app_->UI()->soundsPath.c_str()) + "/soundMessageBox.wav 1";
    const struct {
        int comanda;
        bool gestion;       // "BatteryManagementON"
        int tipo;           // "BatteryType"
        const char* texto;  // null: nothing happens
    } casos[] = {{672, true, 0, "GPS 260"},  {672, false, 0, nullptr},   {672, true, 1, nullptr},
                 {673, false, 1, "GPS 268"}, {674, false, 0, "GPS 270"}, {674, false, 1, nullptr},
                 {680, false, 1, "Menu 357"}};
    for (const auto& c : casos) {
        Config_EscribeBool("Windows", "BatteryManagementON", c.gestion);
        Config_EscribeInt("General", "BatteryType", c.tipo);
        fabrica_.paginas.clear();
        fabrica_.textos_caja.clear();
        motor_->sonidos.clear();
        motor_->despertares = 0;
        app_->ExecuteUICommand(c.comanda, nullptr, -1, DString());
        if (!c.texto) {
            EXPECT_TRUE(fabrica_.paginas.empty()) << c.comanda;
            EXPECT_TRUE(motor_->sonidos.empty()) << c.comanda;
            continue;
        }
        EXPECT_EQ(fabrica_.paginas, std::vector<std::string>{"TPageMessageBox 0 pushed"}) << c.comanda;
        EXPECT_EQ(fabrica_.textos_caja, std::vector<std::string>{c.texto}) << c.comanda;
        EXPECT_EQ(motor_->sonidos, std::vector<std::string>{sonido}) << c.comanda;
        EXPECT_EQ(motor_->despertares, 1) << c.comanda;
    }
    Config_EscribeBool("Windows", "BatteryManagementON", false);
    Config_EscribeInt("General", "BatteryType", 0);
    // The tone is shipped in the program folder.
    const fs::path tono = fs::path(QUORV_DIST) / "symbols" / "sounds" / "soundMessageBox.wav";
    ASSERT_TRUE(fs::exists(tono));
    EXPECT_GT(fs::file_size(tono), 44u);
}

TEST_F(App, TheGadgetPassesPointerEventsInScreenCoordinatesAndPlacesTheCar) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    auto* pagina = new TPDAUIEngineElementPage();
    app_->UI()->ShowPage(pagina, nullptr);
    auto* g = new TGadgetVisor2D(*app_);
    g->onContextMenuCommand = "showGadgetVisor2DContextMenu";
    pagina->AddChild(g, nullptr, nullptr);
    motor_->llamadas.clear();
    g->SetBounds(0, 0, 480, 640);
    // The default skin's "50;80;50;70" in portrait.
    EXPECT_EQ(motor_->llamadas, std::vector<std::string>{"movil 240 320 240 512"});

    motor_->llamadas.clear();
    bool atendido = true;
    g->OnPointerDown(10, 20, 0, 0, 0);
    g->OnPointerUp(10, 20, 0, atendido);
    EXPECT_FALSE(atendido);  // a tap is the page's click too
    EXPECT_EQ(motor_->llamadas, (std::vector<std::string>{"punto 10 20", "raton 0 10 20 1", "punto 10 20",
                                                           "raton 2 10 20 1"}));
    g->OnPointerDown(10, 20, 0, 0, 0);
    bool mov = false;
    g->OnPointerMove(30, 40, 0, mov, 0, 0);
    g->OnPointerUp(30, 40, 0, atendido);
    EXPECT_TRUE(mov);
    EXPECT_TRUE(atendido);  // a drag swallows the click

    motor_->llamadas.clear();
    g->OnMouseWheel(100, 700, 1);
    g->OnMouseWheel(100, 200, -2);
    EXPECT_EQ(motor_->llamadas, (std::vector<std::string>{"zoom -1 100 320", "zoom 2 100 200"}));

    // A long press at the screen's origin keeps the viewer's point.
    motor_->llamadas.clear();
    bool h = false;
    g->OnLongPress(0, 0, h);
    EXPECT_TRUE(h);
    EXPECT_EQ(std::count_if(motor_->llamadas.begin(), motor_->llamadas.end(),
                            [](const std::string& l) { return l.rfind("punto", 0) == 0; }),
              0);
    EXPECT_TRUE(app_->UI()->ClosePage(pagina, true));
}

TEST_F(App, TheBatteryWatchReportsALowLevelOnceEveryTwoMinutesAtMost) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    auto paginas = [&] {
        return static_cast<int>(std::count(fabrica_.paginas.begin(), fabrica_.paginas.end(), "TPageBatteryLow"));
    };
    // Within the first two minutes the report is noted but no page opens.
    motor_->bateria = 10;
    app_->UpdateBatteryState();
    EXPECT_EQ(paginas(), 0);
    const struct {
        unsigned avanza;
        double nivel;
        int paginas;
    } pasos[] = {
        {2100, 11, 0}, {121000, 10, 1}, {2100, 9, 1}, {2100, 11, 1}, {2100, 10, 1}, {121000, 50, 1}, {2100, 10, 2},
        {2100, 95, 2}, {500, 5, 2},  // checks closer than 2 s apart do nothing
    };
    for (const auto& p : pasos) {
        reloj_.Avanza(p.avanza);
        motor_->bateria = p.nivel;
        app_->UpdateBatteryState();
        EXPECT_EQ(paginas(), p.paginas) << p.nivel;
    }
}

// The volume keys share one overlay while it is up; a key after it closed brings a new one.
TEST_F(App, TheVolumeKeysReuseTheOverlayAndCommandsOpenTheSatellitesAndStatusPages) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    TPDAUIEngineWinCE* ui = app_->UI();
    // Over the map page the status page offers only the way to the map.
    ui->ShowPage(new TPageMain(*app_), nullptr);
    ASSERT_NE(dynamic_cast<TPageMain*>(ui->TopPage()), nullptr);
    app_->ExecuteUICommand(600, nullptr, -1, DString());
    auto* estado = dynamic_cast<TPageStatus*>(ui->TopPage());
    ASSERT_NE(estado, nullptr);
    EXPECT_TRUE(estado->FindElementByName("btnMap", false)->visible);
    EXPECT_FALSE(estado->FindElementByName("btnCancel", false)->visible);
    const int antes = ui->NumPages();
    app_->ExecuteUICommand(2434, nullptr, -1, DString());
    auto* v = dynamic_cast<TPageVolume*>(ui->TopPage());
    ASSERT_NE(v, nullptr);
    app_->ExecuteUICommand(2435, nullptr, -1, DString());
    app_->ExecuteUICommand(2434, nullptr, -1, DString());
    EXPECT_EQ(ui->TopPage(), v);
    EXPECT_EQ(ui->NumPages(), antes + 1);
    EXPECT_FALSE(v->FindElementByName("btnCancel", false)->visible);
    v->markedForClosing = 1;
    app_->ExecuteUICommand(2434, nullptr, -1, DString());
    EXPECT_NE(ui->TopPage(), v);
    EXPECT_NE(dynamic_cast<TPageVolume*>(ui->TopPage()), nullptr);

    app_->ExecuteUICommand(232, nullptr, -1, DString());
    EXPECT_NE(dynamic_cast<TPageSatellites*>(ui->TopPage()), nullptr);
    app_->ExecuteUICommand(600, nullptr, -1, DString());
    EXPECT_NE(dynamic_cast<TPageStatus*>(ui->TopPage()), nullptr);
}

TEST_F(App, TheLightStateSwitchesNightVisionThroughCommand129) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    Config_EscribeInt("Windows", "Vision_Nocturna__Auto", 3);
    const struct {
        int noche;
        double luz;
        const char* llamada;  // null: no switch
    } casos[] = {{1, 1, "cmd 129 0 -1"}, {1, 2, nullptr}, {0, 2, "cmd 129 1 -1"}, {0, 1, nullptr}, {0, 0, nullptr}};
    for (const auto& c : casos) {
        Config_EscribeInt("Windows", "Vision_Nocturna", c.noche);
        motor_->luz = c.luz;
        motor_->llamadas.clear();
        reloj_.Avanza(2100);
        app_->UpdateAutoNightMode();
        const bool hay = std::find(motor_->llamadas.begin(), motor_->llamadas.end(), "cmd 129 0 -1") != motor_->llamadas.end() ||
                         std::find(motor_->llamadas.begin(), motor_->llamadas.end(), "cmd 129 1 -1") != motor_->llamadas.end();
        if (c.llamada) EXPECT_EQ(Posicion(motor_->llamadas, c.llamada) < motor_->llamadas.size(), true) << c.luz;
        else EXPECT_FALSE(hay) << c.noche << " " << c.luz;
    }
    // With the screen off the check is skipped; once it is on again the switch comes.
    Config_EscribeInt("Windows", "Vision_Nocturna", 1);
    motor_->luz = 1;
    app_->UI()->screenOff = 1;
    motor_->llamadas.clear();
    reloj_.Avanza(2100);
    app_->UpdateAutoNightMode();
    EXPECT_EQ(Posicion(motor_->llamadas, "cmd 129 0 -1"), motor_->llamadas.size());
    app_->UI()->screenOff = 0;
    app_->UpdateAutoNightMode();
    EXPECT_LT(Posicion(motor_->llamadas, "cmd 129 0 -1"), motor_->llamadas.size());
    Config_EscribeInt("Windows", "Vision_Nocturna", 0);
}

TEST_F(App, TheThemeFollowsTheModeNightVisionAndAForcedNameWithTheModesStateNames) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    TConfig* config = Config();
    ASSERT_NE(config, nullptr);
    using V = std::vector<std::string>;
    const V on{"pagemenuheaderon", "commonon", "commononfocused", "commononpressed"};
    const V off{"pagemenuheaderoff", "commonoff", "commonoffpressed", "commonofffocused"};
    // The off-road profile's theme is green and the on-road profile's high contrast: an assignment
    // goes to the present profile.
    const int perfiles = Config_LeeInt("General", "UseProfiles", 0);
    Config_EscribeInt("General", "UseProfiles", 1);
    DString antes[2];
    for (int modo = 0; modo < 2; ++modo) {
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", modo);
        antes[modo] = config->UITheme.GetValor();
        config->UITheme = modo ? "highcontrast" : "green";
    }
    const struct {
        int carretera, noche;
        const char* forzado;  // null: none
        const char* tema;
        const char* tema2;
        const V* estados;
    } casos[] = {{0, 0, nullptr, "green", "highcontrast", &on},
                 {0, 1, nullptr, "greendark", "highcontrastdark", &on},
                 {1, 0, nullptr, "highcontrast", "green", &off},
                 {1, 1, "gray", "graydark", "graydark", &off}};
    TPDAUIEngineSkinSettings& s = app_->UI()->skinSettings;
    for (const auto& c : casos) {
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", c.carretera);
        Config_EscribeInt("Windows", "Vision_Nocturna", c.noche);
        if (c.forzado) {
            EXPECT_TRUE(app_->ChangeUITheme(c.forzado));
        }
        ASSERT_TRUE(app_->ApplySkinTheme()) << c.tema;
        EXPECT_STREQ(s.theme.c_str(), c.tema);
        EXPECT_STREQ(s.theme2.c_str(), c.tema2);
        V nombres;
        for (int i = 0; i < s.themeObject.names.Num_Elem(); ++i)
            nombres.push_back(s.themeObject.names[i].c_str());
        EXPECT_EQ(nombres, *c.estados) << c.tema;
    }
    for (int modo = 0; modo < 2; ++modo) {
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", modo);
        config->UITheme = antes[modo];
    }
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 0);
    Config_EscribeInt("Windows", "Vision_Nocturna", 0);
    Config_EscribeInt("General", "UseProfiles", perfiles);
}

TEST_F(App, Command128SwitchesBetweenFullScreenAndAWindow) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    Config_EscribeInt("Windows", "WindowsMaximizeMode", 3);
    for (int esperado : {1, 3, 1}) {
        EXPECT_TRUE(app_->ExecuteUICommand(128, nullptr, -1, DString()));
        EXPECT_EQ(Config_LeeInt("Windows", "WindowsMaximizeMode", 0), esperado);
        EXPECT_EQ(app_->UI()->windowMode, esperado);
    }
}

// Callbacks from a worker run on the UI thread through message 5702.
TEST_F(App, ACallbackFromAWorkerRunsOnTheWindowThread) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    plat::TVentanaUI* v = app_->UI()->Window();
    bool en_hilo = false;
    struct TDato {
        plat::TVentanaUI* v;
        bool* en_hilo;
    } d{v, &en_hilo};
    std::thread t([&] {
        app_->En_Hilo_UI([](void* p) {
            auto* d = static_cast<TDato*>(p);
            *d->en_hilo = d->v->En_Hilo_Ventana();
        }, &d);
    });
    // The window thread serves the request as its loop would.
    for (int i = 0; i < 2000 && !en_hilo; ++i) {
        plat::TMensaje m;
        if (v->Peek(m, true)) v->Dispatch(m);
        else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    t.join();
    EXPECT_TRUE(en_hilo);

    // The viewer's continuous painting asked from a worker is set by the window's thread, on the
    // window thread at once.
    TPDAUIEngineWinCE* ui = app_->UI();
    ui->continuousRepaint = 0;
    std::thread([&] { motor_->Interfaz().Callbacks().CPU100_Mode(true); }).join();
    EXPECT_EQ(ui->continuousRepaint, 0);
    plat::TMensaje m;
    while (v->Peek(m, true)) v->Dispatch(m);
    EXPECT_EQ(ui->continuousRepaint, 1);
    motor_->Interfaz().Callbacks().CPU100_Mode(false);
    EXPECT_EQ(ui->continuousRepaint, 0);
}

// ---- menus and toolbars from command lists ----------------------------------------------------------

// What a built container holds, one word per child: "-" a separator, else the item's label; a
// hidden child in brackets.
std::vector<std::string> Contenido(TPDAUIEngineElement* c) {
    std::vector<std::string> r;
    for (int i = 0; i < c->GetNumChildren(); ++i) {
        TPDAUIEngineElement* e = c->GetChildAt(i);
        std::string w = dynamic_cast<TPDAUIEngineElementSeparator*>(e) ? "-" : e->label.c_str();
        r.push_back(e->visible ? w : "[" + w + "]");
    }
    return r;
}

TPDAUIEngineElementMenuItem* Item(TPDAUIEngineElement* c, int i) {
    return dynamic_cast<TPDAUIEngineElementMenuItem*>(c->GetChildAt(i));
}

// A page of the application's UI engine to build menus in.
std::unique_ptr<TPDAUIEngineElementPage> Pagina(TZelnorApp& app) {
    auto p = std::make_unique<TPDAUIEngineElementPage>();
    p->Load(app.UI(), nullptr, nullptr, nullptr);
    return p;
}

struct CasoSeparadores {
    std::vector<int> comandas;  // 10 is a separator
    std::vector<std::string> contenido;
};

TEST_F(App, BuiltMenusShowOneSeparatorOfARunAndNoneAtTheEnd) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    auto pagina = Pagina(*app_);
    const CasoSeparadores casos[] = {
        {{101, 10, 10, 102, 10}, {"C101", "-", "[-]", "C102", "[-]"}},
        {{10, 101, 102}, {"-", "C101", "C102"}},
        // A hidden item between two separators leaves them in a row.
        {{101, 10, 103, 10, 102}, {"C101", "-", "[C103]", "[-]", "C102"}},
        {{101, 10, 10, 10}, {"C101", "[-]", "[-]", "[-]"}},
    };
    motor_->ocultas = {103};
    for (const CasoSeparadores& c : casos) {
        TVectorComandas lista;
        for (int n : c.comandas) {
            DString nombre;
            nombre << "c" << n;
            lista.Anyade_Comanda(n, false, n == 10 ? nullptr : nombre.c_str());
        }
        auto* menu = new TPDAUIEngineElementMenu();
        pagina->AddChild(menu, nullptr, nullptr);
        app_->BuildCommandItems(menu, lista, 0, "menuItemClicked", 0, 0, DString(), false);
        EXPECT_EQ(Contenido(menu), c.contenido);
        pagina->RemoveChild(menu);
    }
}

TEST_F(App, BuiltItemsCarryTheirCommandTakeTheContainersLookAndTheViewersStates) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    auto pagina = Pagina(*app_);
    // A command picture of the skin, with its pressed form, in the pictures' own format.
    const fs::path skin = fs::path(carpeta_) / "symbols" / "skins" / "default";
    app_->UI()->skinSettings.bitmapExtension = "bmp";
    for (const char* n : {"commonCommand101.bmp", "commonCommand101Pressed.bmp"}) {
        TDibIGformat b;
        ASSERT_TRUE(b.Crea(8, -8, 16, 565, nullptr, true));
        ASSERT_TRUE(b.Guarda((skin / n).string().c_str(), nullptr));
    }
    motor_->marcadas = {101, 102};
    motor_->inactivas = {102};
    TVectorComandas lista;
    lista.Anyade_Comanda(101, false, "&zoom in");
    TItemComanda* inverso = lista.Anyade_Comanda(102, false, "north up");
    inverso->inverso = true;
    lista.Anyade_Comanda(3015, false, "check");
    auto* sub = new TVectorComandas();
    sub->Anyade_Comanda(104, false, "inner");
    lista.Anyade_Popup("more", sub, 105);

    auto* barra = new TPDAUIEngineElementToolBar();
    barra->layout = kLayoutHorizontal;
    barra->minimumHeight = 30;
    barra->maximumHeight = 40;
    barra->foregrounds[kEstadoHover] = TColorIG(1, 2, 3);
    barra->font.size = 17;
    barra->showImages = false;
    pagina->AddChild(barra, nullptr, nullptr);
    // Inserted in front of what the bar holds, in the list's order.
    auto* viejo = new TPDAUIEngineElementMenuItem();
    viejo->label = "old";
    barra->AddChild(viejo, nullptr, nullptr);
    app_->BuildCommandItems(barra, lista, 0, "menuItemClicked", 7, 9, DString("extra"), true);

    EXPECT_EQ(Contenido(barra), (std::vector<std::string>{"Zoom in", "North up", "Check", "More", "old"}));
    for (int i = 0; i < 4; ++i) {
        TPDAUIEngineElementMenuItem* m = Item(barra, i);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->commandItem, lista[i]);
        EXPECT_STREQ(m->onCommand.c_str(), "menuItemClicked");
        EXPECT_EQ(m->value, 7);
        EXPECT_EQ(m->value2, 9);
        EXPECT_STREQ(m->text3.c_str(), "extra");
        EXPECT_EQ(m->minimumWidth, 30);
        EXPECT_EQ(m->minimumHeight, 30);
        EXPECT_EQ(m->maximumWidth, 40);
        EXPECT_EQ(m->maximumHeight, 40);
        EXPECT_TRUE(m->foregrounds[kEstadoHover] == TColorIG(1, 2, 3));
        EXPECT_EQ(m->font.size, 17);
        EXPECT_EQ(m->backgrounds[kEstadoNormal].kind, kFondoNinguno);
        EXPECT_FALSE(m->showImage);
    }
    TPDAUIEngineElementMenuItem* zoom = Item(barra, 0);
    EXPECT_STREQ(zoom->image.c_str(), "commonCommand101");
    EXPECT_NE(zoom->imageBitmap, nullptr);
    EXPECT_NE(zoom->bitmapPressed, nullptr);
    EXPECT_EQ(zoom->checked, 1);
    EXPECT_TRUE(zoom->enabled);
    // The inverse item shows the opposite tick; the viewer disabled it.
    EXPECT_EQ(Item(barra, 1)->checked, 0);
    EXPECT_FALSE(Item(barra, 1)->enabled);
    EXPECT_STREQ(Item(barra, 2)->image.c_str(), "commonCheckBoxSmall");
    // The sub-list is a hidden sub-menu built with the second value cleared and no text.
    TPDAUIEngineElementMenu* submenu = Item(barra, 3)->SubMenu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_FALSE(submenu->visible);
    EXPECT_EQ(submenu->borders[kEstadoNormal].style, kBordeSolid);
    ASSERT_EQ(Contenido(submenu), (std::vector<std::string>{"Inner"}));
    EXPECT_EQ(Item(submenu, 0)->value, 7);
    EXPECT_EQ(Item(submenu, 0)->value2, 0);
    EXPECT_TRUE(Item(submenu, 0)->text3.IsEmpty());
}

TEST_F(App, TheRefreshAsksTheStatesAgainAndListsTheRecentFiles) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    auto pagina = Pagina(*app_);
    TVectorComandas lista;
    lista.Anyade_Comanda(101, false, "first");
    lista.Anyade_Comanda(509, false, "recent files");
    auto* menu = new TPDAUIEngineElementMenu();
    pagina->AddChild(menu, nullptr, nullptr);
    app_->BuildCommandItems(menu, lista, 0, "menuItemClicked", 0, 0, DString(), false);
    TPDAUIEngineElementMenu* recientes = Item(menu, 1)->SubMenu();
    ASSERT_NE(recientes, nullptr);
    EXPECT_EQ(recientes->GetNumChildren(), 0);

    bool cambiado = false;
    app_->BuildRecentFilesMenu(menu, cambiado);
    EXPECT_FALSE(cambiado);
    motor_->ocultas = {101};
    motor_->marcadas = {509};
    motor_->recientes = {"/home/u/maps/alps.cjt", "", "walk.gpx"};
    app_->BuildRecentFilesMenu(menu, cambiado);
    EXPECT_TRUE(cambiado);
    EXPECT_FALSE(Item(menu, 0)->visible);
    EXPECT_EQ(Item(menu, 1)->checked, 1);
    // Entries keep their numbers; an empty one is left out.
    EXPECT_EQ(Contenido(recientes), (std::vector<std::string>{"1 Alps.cjt", "3 Walk.gpx"}));
    EXPECT_STREQ(Item(recientes, 0)->onCommand.c_str(), "openRecentFile0");
    EXPECT_STREQ(Item(recientes, 1)->onCommand.c_str(), "openRecentFile2");
    EXPECT_EQ(Item(recientes, 1)->commandItem, nullptr);
    EXPECT_FALSE(Item(recientes, 1)->showcheck);
    // A second refresh rebuilds the list rather than adding to it.
    motor_->recientes = {"walk.gpx"};
    app_->BuildRecentFilesMenu(menu, cambiado);
    EXPECT_EQ(Contenido(recientes), (std::vector<std::string>{"1 Walk.gpx"}));
    pagina->RemoveChild(menu);
}

TEST_F(App, ALongPressOnTheMapPopsUpItsCommandsAndAChoiceRunsOne) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    motor_->contextual = {{101, "centre here"}, {10, ""}, {17, "waypoint"}};
    TPageMap pagina(*app_);
    pagina.Load(app_->UI(), nullptr, nullptr, nullptr);
    pagina.SetBounds(0, 0, 480, 640);
    ASSERT_NE(pagina.Gadget(), nullptr);
    ASSERT_NE(pagina.ContextMenu(), nullptr);
    bool h = false;
    motor_->llamadas.clear();
    pagina.Gadget()->OnLongPress(100, 200, h);
    TPDAUIEngineElementMenu* menu = pagina.ContextMenu();
    EXPECT_TRUE(menu->IsPopup());
    EXPECT_EQ(Contenido(menu), (std::vector<std::string>{"Centre here", "-", "Waypoint"}));
    // The viewer's point is the press in the view, which the map page places below its top bar.
    const TRectIG r = pagina.Gadget()->GetScreenRect();
    const std::string punto_visor = "punto " + std::to_string(100 + r.left) + " " + std::to_string(200 + r.top);
    EXPECT_EQ(motor_->llamadas, (std::vector<std::string>{punto_visor, "contextual", "pausa 1"}));
    // The menu opens where the press was.
    EXPECT_EQ(menu->left, 100 + r.left);
    EXPECT_EQ(menu->top, 200 + r.top);

    // Choosing closes the menu (the centring goes on) and runs the item's command with its text.
    motor_->llamadas.clear();
    TPDAUIEngineElementMenuItem* punto = Item(menu, 2);
    ASSERT_NE(punto, nullptr);
    punto->OnPointerUp(0, 0, 0, h);
    EXPECT_FALSE(menu->IsPopup());
    ASSERT_GE(motor_->llamadas.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(motor_->llamadas.begin(), motor_->llamadas.begin() + 2),
              (std::vector<std::string>{"pausa 0", "elem 17 waypoint -1"}));

    // With the setting off no menu shows.
    Config_EscribeBool("Windows", "UIPageMapCanShowContextMenu", false);
    motor_->llamadas.clear();
    pagina.Gadget()->OnLongPress(100, 200, h);
    EXPECT_FALSE(menu->IsPopup());
    EXPECT_EQ(std::count(motor_->llamadas.begin(), motor_->llamadas.end(), "contextual"), 0);
    Config_EscribeBool("Windows", "UIPageMapCanShowContextMenu", true);
}

// Command 193 opens the data panels over the map, moves them on while on top and closes them at the
// wrap; the panel editor and the field chooser open for commands 230 and 2464.
TEST_F(App, TheDataPanelCommandsOpenMoveAndCloseTheirPages) {
    Arranca();
    ASSERT_TRUE(iniciada_);
    Config_EscribeInt("Windows", "UIPagePolivalentDataIndex", 0);
    Config_EscribeString("TiempoReal", "Campos_Status_MovingMap_OnOffRoad7", "B:1;P_1:2;Q_2:3");
    TPDAUIEngineWinCE* ui = app_->UI();
    ui->ShowPage(new TPageMain(*app_), nullptr);
    EXPECT_TRUE(app_->ExecuteUICommand(193, nullptr, -1, DString()));
    auto* p = dynamic_cast<TPagePolivalentData*>(ui->TopPage());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->FindElementByName("btnMap", false)->visible);
    EXPECT_FALSE(p->FindElementByName("btnCancel", false)->visible);
    EXPECT_TRUE(app_->ExecuteUICommand(193, nullptr, -1, DString()));
    EXPECT_EQ(ui->TopPage(), p);
    EXPECT_EQ(p->ShownIndex(), 1);
    EXPECT_FALSE(p->markedForClosing);
    EXPECT_TRUE(app_->ExecuteUICommand(193, nullptr, -1, DString()));
    EXPECT_TRUE(p->markedForClosing);

    TUIArg campo;
    campo.value = 3;
    EXPECT_TRUE(app_->ExecuteUICommand(230, nullptr, 2, DString(), campo));
    auto* e = dynamic_cast<TPagePolivalentDataSelector*>(ui->TopPage());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Seleccionado(), 2);
    EXPECT_TRUE(app_->ExecuteUICommand(2464, nullptr, 2 * 256 + 1, DString(), campo));
    EXPECT_NE(dynamic_cast<TPagePolivalentDataSelectorField*>(ui->TopPage()), nullptr);
}

}  // namespace
