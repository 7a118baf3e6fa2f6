// The display, device and sound commands over the headless map page: each row sets a context
// (settings, the map-window state, the hardware library over a fake /sys), then checks the state
// record and what running the command did.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/dispositivo/energia_pantalla.h"
#include "engine/dispositivo/hal.h"
#include "engine/hooks/servicios_movil.h"
#include "platform/window/ventana_ui.h"
#include "settings/config/config.h"
#include "viewer/visor/tests/prueba_comandas.h"

namespace fs = std::filesystem;

namespace {

// The counters and the theme list start at zero for each test and are not reset between rows, so
// the totals expected in a row include what the rows before it raised. Inserting, removing or
// moving a row can therefore change the numbers expected further down.
class CmdPantallaTest : public ComandasTest {
  protected:
    // The base set-up comes first because the fake tree is built below carpeta_. The brightness
    // starts at 30, a value no test expects back, so a later reading of 70, 40 or 25 proves that a
    // command wrote the file.
    void SetUp() override {
        ComandasTest::SetUp();
        // The hardware library over a backlight of a fake /sys at 30 of 100.
        luz_ = fs::path(carpeta_) / "sysfs/sys/class/backlight/prueba";
        fs::create_directories(luz_);
        std::ofstream(luz_ / "brightness") << "30\n";
        std::ofstream(luz_ / "max_brightness") << "100\n";
        // The variable names the folder above "sys", not the backlight folder itself. The last
        // argument, 1, replaces a value already present in the environment.
        setenv("QUORVHAL_SYSFS_ROOT", (fs::path(carpeta_) / "sysfs").c_str(), 1);
        Sonidos_Grabados().Borra();
        TCallbacksHost& c = EngineInterface()->Callbacks();
        // The lambdas capture nothing, so the fixture travels as the untyped context argument and
        // is cast back inside. The type in the cast must stay the same as that of the pointer
        // registered here.
        c.SetCallbackSkinChanged([](void* t) { ++static_cast<CmdPantallaTest*>(t)->pieles_; }, this);
        c.SetCallbackActuChecks([](void* t) { ++static_cast<CmdPantallaTest*>(t)->checks_; }, this);
        c.SetCallbackDatosModif(
            [](void* t, TElementoGPS*) { ++static_cast<CmdPantallaTest*>(t)->modificados_; }, this);
        c.SetCallBackChangeUITheme(
            [](void* t, const char* tema) { static_cast<CmdPantallaTest*>(t)->temas_.push_back(tema); },
            this);
    }
    // The environment variable belongs to the whole process, so it is removed here to keep later
    // tests in the same run from inheriting this fake root.
    void TearDown() override {
        Sonidos_Grabados().Borra();
        unsetenv("QUORVHAL_SYSFS_ROOT");
        ComandasTest::TearDown();
    }
    // The file is opened anew on each call, so the latest write is seen. Extraction stops at white
    // space, which drops the trailing newline: "70\n" comes back as "70". A file that cannot be
    // opened gives an empty string.
    std::string Brillo() {
        std::string b;
        std::ifstream(luz_ / "brightness") >> b;
        return b;
    }
    // The one sound asked for since the last call: its file below the program folder, kind and
    // option.
    std::string Sonido() {
        // The recorder keeps the whole list, so new requests are found by subtracting the size
        // seen last time. With 4 requests now and 3 seen before, one is new. The difference is
        // unsigned, so clearing the recorder in the middle of a test would also require vistos_ to
        // go back to 0.
        const std::vector<TSonidoPedido> p = Sonidos_Grabados().Pedidos();
        const size_t nuevos = p.size() - vistos_;
        // The mark moves before any return, so a call that finds none or several also consumes
        // them and the next call starts afresh.
        vistos_ = p.size();
        // A wrong count comes back as text instead of stopping the test, so the failed comparison
        // shows it, and "sounds: 0" can itself be the expected answer. The count is tested first,
        // so back() is not reached on an empty list. One request with two files gives "sounds: 1".
        if (nuevos != 1 || p.back().ficheros.size() != 1) return "sounds: " + std::to_string(nuevos);
        std::string f = p.back().ficheros[0].c_str();
        const std::string programa = carpeta_ + "/";
        // Removing the prefix keeps the expected strings independent of where the test folder
        // lies. A file outside that folder keeps its full path and so fails the comparison.
        if (f.compare(0, programa.size(), programa) == 0) f = f.substr(programa.size());
        return f + " " + std::to_string(p.back().tipo) + " " + std::to_string(p.back().prioridad);
    }

    fs::path luz_;
    size_t vistos_ = 0;
    int pieles_ = 0, checks_ = 0, modificados_ = 0;
    // The host receives a bare character pointer; storing std::string copies the text, so the list
    // does not depend on how long the caller keeps it.
    std::vector<std::string> temas_;
};

TEST_F(CmdPantallaTest, SettingsToggleAndTheirCheckMarksFollow) {
    TConfig& cfg = *Config();
    // Read from the rows, the four numbers are: whether the item carries a check, the check value,
    // whether it is visible and whether it is enabled. Thus {1, 0, 1, 0} is an unchecked, greyed
    // item and {0, 0, 0, 1} a hidden one without a check.
    const TEstadoVisto marcada{1, 1, 1, 1}, sin_marca{1, 0, 1, 1};
    // The state is the one before the command runs: a row that turns a setting off expects it
    // checked, and one that turns it on expects it unchecked. Rows also inherit settings: the
    // second elastic line row relies on the first having left the line on.
    Corre({
        {"hints off", 107, "", -1, [&] { cfg.Ver_Hints_Mapa = true; }, marcada,
         [&] {
             EXPECT_FALSE(cfg.Ver_Hints_Mapa.GetValor());
             EXPECT_EQ(checks_, 1);
         }},
        {"halftone on", 117, "", -1, [&] { cfg.Pintar_mapas_halftone = false; }, sin_marca,
         [&] { EXPECT_TRUE(cfg.Pintar_mapas_halftone.GetValor()); }},
        {"map frames off", 329, "", -1, [&] { cfg.Pintar_RecuadrosMapas = true; }, marcada,
         [&] {
             EXPECT_FALSE(cfg.Pintar_RecuadrosMapas.GetValor());
             // As the count is cumulative, 1 also shows that the hints and halftone rows above did
             // not raise this callback.
             EXPECT_EQ(modificados_, 1);
         }},
        {"whole DEM grid on", 652, "", -1, [&] { cfg.Pintar_Grid_Todo__DEM = false; }, sin_marca,
         [&] { EXPECT_TRUE(cfg.Pintar_Grid_Todo__DEM.GetValor()); }},
        {"shading relief on", 308, "", -1, [&] { cfg.DrawMapsShadingRelief = false; }, sin_marca,
         [&] { EXPECT_TRUE(cfg.DrawMapsShadingRelief.GetValor()); }},
        // Without a position source the elastic line is greyed, and still toggles.
        {"elastic line on", 226, "", -1, [&] { cfg.Elastic_Line = false; }, TEstadoVisto{1, 0, 1, 0},
         [&] { EXPECT_TRUE(cfg.Elastic_Line.GetValor()); }},
        {"elastic line off with a source", 226, "", -1, [&] { Movil_Activo(); }, marcada,
         [&] { EXPECT_FALSE(cfg.Elastic_Line.GetValor()); }},
        // A parameter sets the colouring field; none keeps it.
        {"colour by field 5", 711, "5", -1, [&] { Config_EscribeInt("Campos", "Colorear", -1); },
         TEstadoVisto{1, 0, 1, 1}, [] { EXPECT_EQ(Config_LeeInt("Campos", "Colorear", -1), 5); }},
        {"colour again, no parameter", 711, "", -1, [] {}, TEstadoVisto{1, 1, 1, 1},
         [] { EXPECT_EQ(Config_LeeInt("Campos", "Colorear", -1), 5); }},
        {"colour by field 7", 772, "7", -1, [] {}, TEstadoVisto{0, 0, 1, 1},
         [] { EXPECT_EQ(Config_LeeInt("Campos", "Colorear", -1), 7); }},
        {"no command at start", 2425, "", -1,
         [] { Config_EscribeInt("General", "ExecCommand_at_Start", 2425); }, TEstadoVisto{0, 0, 1, 1},
         [] { EXPECT_EQ(Config_LeeInt("General", "ExecCommand_at_Start", 0), -1); }},
    });
    // 711 is enabled once a track is loaded.
    Movil_Activo();
    // The last colouring row stored field 7, so the parameter "7" matches it and the item is
    // checked. The extra parentheses keep the preprocessor from splitting the braces at their
    // commas.
    EXPECT_EQ(Estado(711, "7"), (TEstadoVisto{1, 1, 1, 1}));
}

TEST_F(CmdPantallaTest, StateOnlyItemsFollowTheirSettingsAndRunNothing) {
    TConfig& cfg = *Config();
    struct Fila {
        const char* nombre;
        int id;
        std::function<void()> contexto;
        TEstadoVisto estado;
    };
    // Order matters here too: "graphs not by distance" has an empty context and relies on the 1
    // stored by the row before it, which checks 2101 and leaves 2102 unchecked.
    const Fila filas[] = {
        {"frames shown", 339, [&] { cfg.Pintar_RecuadrosMapas = true; }, {0, 0, 1, 1}},
        {"frames hidden", 339, [&] { cfg.Pintar_RecuadrosMapas = false; }, {0, 0, 0, 1}},
        {"full screen", 128, [&] { cfg.WindowsMaximizeMode = 3; }, {1, 1, 1, 1}},
        {"not full screen", 128, [&] { cfg.WindowsMaximizeMode = 2; }, {1, 0, 1, 1}},
        {"hidden", 152, [] {}, {0, 0, 0, 1}},
        {"ANT+ shown", 3061, [&] { cfg.IsANTPlus = true; }, {0, 0, 1, 1}},
        {"ANT+ hidden", 3061, [&] { cfg.IsANTPlus = false; }, {0, 0, 0, 1}},
        {"graphs by time", 2101, [] { Config_EscribeInt("Graficas", "ParamX_Graficas", 1); }, {1, 1, 1, 1}},
        {"graphs not by distance", 2102, [] {}, {1, 0, 1, 1}},
        {"graphs by distance",
         2102,
         [] { Config_EscribeInt("Graficas", "ParamX_Graficas", 0); },
         {1, 1, 1, 1}},
    };
    for (const Fila& f : filas) {
        // Adds the row name to any failure below, since the rows share the same source lines.
        SCOPED_TRACE(f.nombre);
        f.contexto();
        EXPECT_EQ(Estado(f.id), f.estado);
        // A result of 0 means the command was not handled, unlike the 1 that handled commands
        // return in the other tests.
        EXPECT_EQ(Ejecuta(f.id), 0);
    }
}

TEST_F(CmdPantallaTest, NightVisionSwitchesTheSkinAndTheBrightness) {
    // A fatal check, because without this entry the brightness readings below would mean nothing.
    ASSERT_NE(FuncionesHAL().HAL_SetBrightness, nullptr) << "the program's QuorvHAL is loaded";
    TConfig& cfg = *Config();
    // The day level differs from the 25 expected under night vision, so the file tells which of
    // the two was applied.
    cfg.Brightness = 70;
    Corre({
        // Without a parameter a value of 2 is switched off; the day brightness comes back.
        {"off from 2", 129, "", -1,
         [&] {
             cfg.Vision_Nocturna = 2;
             cfg.Vision_Nocturna__Auto = 0;
         },
         TEstadoVisto{1, 2, 1, 1},
         [&] {
             // Without a parameter the command goes to 0 from a value that is not 0, and to 1 from
             // 0. Through the rows the setting runs 2, 0, 1, 3, 1.
             EXPECT_EQ(cfg.Vision_Nocturna.GetValor(), 0);
             EXPECT_EQ(pieles_, 1);
             EXPECT_EQ(Brillo(), "70");
         }},
        {"on", 129, "", -1, [] {}, TEstadoVisto{1, 0, 1, 1},
         [&] {
             EXPECT_EQ(cfg.Vision_Nocturna.GetValor(), 1);
             EXPECT_EQ(pieles_, 2);
             EXPECT_EQ(Brillo(), "25");
         }},
        // The automatic night vision hides the item; a parameter sets the value.
        {"parameter 3", 129, "3", -1, [&] { cfg.Vision_Nocturna__Auto = 3; }, TEstadoVisto{1, 1, 0, 1},
         [&] { EXPECT_EQ(cfg.Vision_Nocturna.GetValor(), 3); }},
        // The refresh applies the stored value again as 1 or 0.
        {"refresh", 166, "", -1, [&] { std::ofstream(luz_ / "brightness") << "90\n"; },
         TEstadoVisto{0, 0, 1, 1},
         [&] {
             EXPECT_EQ(cfg.Vision_Nocturna.GetValor(), 1);
             // The parameter row, which does not check the count, made the third skin change and
             // the refresh the fourth. The context first writes 90 to the file, so reading 25
             // proves a new write and not a leftover from the earlier rows.
             EXPECT_EQ(pieles_, 4);
             EXPECT_EQ(Brillo(), "25");
         }},
    });
}

TEST_F(CmdPantallaTest, DeviceCommandsReachTheHardwareLibraryAndTheHost) {
    ASSERT_NE(FuncionesHAL().modulo, nullptr) << "the program's QuorvHAL is loaded";
    TFuncionesHAL& hal = FuncionesHAL();
    TConfig& cfg = *Config();
    const TEstadoVisto plano{0, 0, 1, 1};
    Corre({
        {"brightness", 164, "", -1, [&] { cfg.Brightness = 40; }, plano, [&] { EXPECT_EQ(Brillo(), "40"); }},
        {"battery pack", 167, "", -1, [&] { cfg.BatteryPackType = 5; }, plano,
         [&] { EXPECT_EQ(hal.HAL_GetBatteryType(), 5); }},
        {"backlight time-out", 168, "", -1, [&] { cfg.BacklightSaveBatsTimer = 120; }, plano,
         [&] { EXPECT_EQ(hal.HAL_GetBacklightTimeout(), 120); }},
        // This system's display driver has no power escape: the screen stays on.
        {"display off", 141, "", -1, [] {}, plano, [] { EXPECT_FALSE(EnergiaPantalla().Apagada()); }},
        {"theme named", 169, "blue", -1, [] {}, plano,
         [&] { EXPECT_EQ(temas_, (std::vector<std::string>{"blue"})); }},
        {"theme default", 169, "", -1, [] {}, plano,
         [&] {
             EXPECT_EQ(temas_, (std::vector<std::string>{"blue", "green"}));
         }},
        {"minimise", 564, "", -1, [] {}, plano,
         [&] { EXPECT_EQ(visor_->Ventana_Principal()->Vista(), plat::VISTA_MINIMIZADA); }},
    });
    // Without their entries the device commands do nothing and are still handled.
    const TFuncionesHAL guardadas = hal;
    // hal is a reference, so these nulls land in the shared table itself, while guardadas is a
    // separate copy taken beforehand.
    hal.HAL_SetBrightness = nullptr;
    hal.HAL_SetBatteryPack = nullptr;
    // Both values differ from the 40 and 5 now in force, so a write that still got through would
    // show in the last two checks.
    cfg.Brightness = 10;
    cfg.BatteryPackType = 1;
    EXPECT_EQ(Ejecuta(164), 1);
    EXPECT_EQ(Ejecuta(167), 1);
    // The shared table is restored for whatever runs next. The checks above are non-fatal, so this
    // line is reached even when they fail.
    hal = guardadas;
    EXPECT_EQ(Brillo(), "40");
    EXPECT_EQ(hal.HAL_GetBatteryType(), 5);
}

TEST_F(CmdPantallaTest, RebootPreparesTheClosingAndNeverRebootsTheHost) {
    // The followed element lives on this test's stack, so the command has to clear the viewer's
    // pointer to it, as checked below.
    TElementoGPS seguido(TOG_Track, nullptr);
    visor_->Elemento_Seguido = &seguido;
    EXPECT_EQ(Estado(677), (TEstadoVisto{0, 0, 1, 1}));
    // The log is set up before the command so that it catches the messages written while closing.
    TLogPrueba log;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ejecuta(677), 1);
    const std::string hal = testing::internal::GetCapturedStderr();
    // The log message expected below contains "rebooted", so this check holds only while the log
    // is not echoed to standard error. On failure the captured text is printed.
    EXPECT_EQ(hal.find("reboot"), std::string::npos) << hal;
    EXPECT_EQ(visor_->Elemento_Seguido, nullptr);
    EXPECT_TRUE(log.Contiene("Clear_All_2\n"));
    EXPECT_TRUE(log.Contiene("Command_Archivo_Reboot: the closing is prepared; the host is not rebooted\n"));
}

TEST_F(CmdPantallaTest, MapWindowStates) {
    // Each row starts from the state the previous one left, unless its context sets another. The
    // ASSERT inside a context leaves only that lambda, so the row itself would go on after a
    // failure.
    Corre({
        // 1904 is greyed over an empty view and goes through SetEstado.
        {"state 19, empty view", 1904, "", -1, [&] { visor_->Estado = ESTADO_NORMAL; },
         TEstadoVisto{1, 0, 1, 0}, [&] { EXPECT_EQ(visor_->Estado, 19); }},
        {"state 19 checked", 1904, "", -1, [&] { ASSERT_NE(Abre_Mapa(), nullptr); }, TEstadoVisto{1, 1, 1, 1},
         [&] { EXPECT_EQ(visor_->Estado, 19); }},
        {"normal", 1903, "", -1, [] {}, TEstadoVisto{0, 0, 1, 1}, [&] { EXPECT_EQ(visor_->Estado, 0); }},
        // 1905 writes the word as it is: twice back to 0, and from any other state to 22.
        {"drag objects", 1905, "", -1, [] {}, TEstadoVisto{0, 0, 1, 1},
         [&] { EXPECT_EQ(visor_->Estado, 22); }},
        {"drag objects again", 1905, "", -1, [] {}, TEstadoVisto{0, 0, 1, 1},
         [&] { EXPECT_EQ(visor_->Estado, 0); }},
        {"drag objects from 19", 1905, "", -1, [&] { visor_->Estado = 19; }, TEstadoVisto{0, 0, 1, 1},
         [&] { EXPECT_EQ(visor_->Estado, 22); }},
    });
}

TEST_F(CmdPantallaTest, AnySettingBySectionAndKey) {
    TConfig& cfg = *Config();
    const TEstadoVisto marcada{1, 1, 1, 1}, sin_marca{1, 0, 1, 1};
    Corre({
        // Two words toggle the stored value; a third sets it.
        {"toggle off", 566, "Mapa|Pintar_RecuadrosMapas", -1, [&] { cfg.Pintar_RecuadrosMapas = true; },
         marcada,
         [&] {
             EXPECT_FALSE(cfg.Pintar_RecuadrosMapas.GetValor());
             // Each of the four rows that write a value raises this callback once, which gives the
             // 4 expected by the last two rows; staying at 4 shows that they wrote nothing.
             EXPECT_EQ(checks_, 1);
         }},
        {"toggle on", 566, "Mapa|Pintar_RecuadrosMapas", -1, [] {}, sin_marca,
         [&] { EXPECT_TRUE(cfg.Pintar_RecuadrosMapas.GetValor()); }},
        {"set to 1", 566, "Mapa|Pintar_RecuadrosMapas|1", -1, [&] { cfg.Pintar_RecuadrosMapas = false; },
         sin_marca, [&] { EXPECT_TRUE(cfg.Pintar_RecuadrosMapas.GetValor()); }},
        {"set an integer", 566, "Windows|Last_Open_Format|4", -1, [&] { cfg.Last_Open_Format = 2; },
         sin_marca, [&] { EXPECT_EQ(cfg.Last_Open_Format.GetValor(), 4); }},
        // One word, or a key that is not stored, writes nothing.
        {"one word", 566, "Mapa", -1, [] {}, sin_marca, [&] { EXPECT_EQ(checks_, 4); }},
        {"unknown key", 566, "Mapa|No_Such_Key|1", -1, [] {}, sin_marca, [&] { EXPECT_EQ(checks_, 4); }},
    });
    // With a value the check compares the stored text: "2" against "2" and "02".
    cfg.Last_Open_Format = 2;
    EXPECT_EQ(Estado(566, "Windows|Last_Open_Format|2"), marcada);
    EXPECT_EQ(Estado(566, "Windows|Last_Open_Format|02"), sin_marca);
    // Without one it is the stored value itself.
    cfg.Last_Open_Format = 3;
    // The check is not reduced to 0 or 1: a stored 3 comes out as 3.
    EXPECT_EQ(Estado(566, "Windows|Last_Open_Format"), (TEstadoVisto{1, 3, 1, 1}));
    EXPECT_EQ(Estado(566, ""), sin_marca);
}

TEST_F(CmdPantallaTest, VolumeMuteAndTheFixedSounds) {
    TConfig& cfg = *Config();
    const TEstadoVisto plano{0, 0, 1, 1};
    const std::string click = "symbols/sounds/soundClick.wav 1 3";
    // Several volume rows leave their requests unread, so the context of the "click" row calls
    // Sonido() to move the mark past them before its own command runs. Command 2420 toggles the
    // mute, while 2436 leaves it on when already muted; the last row ends the test unmuted.
    Corre({
        {"volume up to the top", 2434, "", -1, [&] { cfg.Volumen = 95; }, plano,
         [&] {
             // The step is 10, as 50 to 40 shows below, and the result is held within 0 to 100: 95
             // gives 100, not 105, and 5 gives 0.
             EXPECT_EQ(cfg.Volumen.GetValor(), 100);
             EXPECT_EQ(Sonido(), click);
             EXPECT_EQ(modificados_, 1);
         }},
        {"volume up stays", 2434, "", -1, [] {}, plano, [&] { EXPECT_EQ(cfg.Volumen.GetValor(), 100); }},
        {"volume down to 0", 2435, "", -1, [&] { cfg.Volumen = 5; }, plano,
         [&] { EXPECT_EQ(cfg.Volumen.GetValor(), 0); }},
        {"volume down", 2435, "", -1, [&] { cfg.Volumen = 50; }, plano,
         [&] { EXPECT_EQ(cfg.Volumen.GetValor(), 40); }},
        {"click", 2430, "", -1, [&] { Sonido(); }, plano,
         [&] { EXPECT_EQ(Sonido(), "symbols/sounds/soundClick.wav 0 3"); }},
        {"current 300", 2431, "", -1, [] {}, plano,
         [&] { EXPECT_EQ(Sonido(), "symbols/sounds/current/300.wav 2 3"); }},
        {"top speed", 2432, "", -1, [] {}, plano,
         [&] { EXPECT_EQ(Sonido(), "symbols/sounds/soundMaxVelocityReached.wav 3 3"); }},
        {"click 1", 2433, "", -1, [] {}, plano, [&] { EXPECT_EQ(Sonido(), click); }},
        // Muted, the sound thread drops what it is asked to play.
        {"mute", 2420, "", -1, [] {}, TEstadoVisto{1, 0, 1, 1},
         [] { EXPECT_TRUE(Sonidos_Movil().GetSoundMute()); }},
        {"muted click", 2433, "", -1, [] {}, plano, [&] { EXPECT_EQ(Sonido(), "sounds: 0"); }},
        {"mute again", 2436, "", -1, [] {}, plano, [] { EXPECT_TRUE(Sonidos_Movil().GetSoundMute()); }},
        {"unmute", 2420, "", -1, [] {}, TEstadoVisto{1, 1, 1, 1},
         [] { EXPECT_FALSE(Sonidos_Movil().GetSoundMute()); }},
    });
}

}  // namespace
