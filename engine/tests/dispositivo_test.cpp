// The shell binding, the battery status and the screen's power, over shell libraries built by the
// test, fake /sys trees, a fake display driver and hardware table, and an injected tick counter.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/dispositivo/dispositivo_inicio.h"
#include "engine/dispositivo/energia_pantalla.h"
#include "engine/dispositivo/estado_bateria.h"
#include "engine/dispositivo/hal.h"
#include "engine/dispositivo/pocket_sh.h"
#include "engine/tests/prueba_engine.h"
#include "maps/plugins/lista_plugins.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/libreria.h"
#include "platform/pantalla.h"
#include "platform/sysfs.h"
#include "platform/tarjetas.h"
#include "platform/tests/arbol_sysfs.h"
#include "platform/window/ventana_ui.h"
#include "viewer/view/opciones_repinta.h"

namespace {

std::atomic<uint64_t> g_tick{100000};
uint64_t Tick_Dispositivo() {
    return g_tick;
}

// A temporary program folder, with the shell binding forgotten before and after.
class Shell : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(plat::Crea_Carpeta_Temporal("/tmp", "quorv_shell_", carpeta));
        programa = std::make_unique<TCarpetaProgramaPrueba>(carpeta);
        PocketSH_Libera();
    }
    void TearDown() override {
        PocketSH_Libera();
        programa.reset();
        std::system(("rm -rf '" + carpeta + "'").c_str());
    }
    void Copia_Shell(const char* nombre) {
        ASSERT_TRUE(
            plat::Copia(QUORV_TEST_SHELL "/aygshell_prueba.so", (carpeta + "/" + nombre).c_str(), false));
    }
    std::unique_ptr<plat::TVentanaUI> Ventana() {
        plat::TOpcionesVentanaUI o;
        return std::unique_ptr<plat::TVentanaUI>(plat::TVentanaUI::Crea(o, "shell", &Proc, nullptr));
    }
    static intptr_t Proc(void*, plat::TVentanaUI* v, uint32_t m, intptr_t p1, intptr_t p2) {
        return v->Proc_Defecto(m, p1, p2);
    }
    std::string carpeta;
    std::unique_ptr<TCarpetaProgramaPrueba> programa;
};

TEST_F(Shell, WithoutTheShellLibraryTheWrappersFallBack) {
    auto v = Ventana();
    ASSERT_TRUE(v);
    EXPECT_EQ(PocketSH_FullScreen(v.get(), 0x2), 0);
    EXPECT_EQ(v->Vista(), plat::VISTA_PANTALLA);
    TInicioDialogo d;
    EXPECT_EQ(PocketSH_InitDialog(d), 0);
    // No input panel here: neither the shell's preference nor the core library's panel.
    EXPECT_EQ(PocketSH_SipPreference(v.get(), SIP_ARRIBA), 0);
    TInfoSIP info;
    EXPECT_EQ(PocketSH_SipGetInfo(info), 0);
    EXPECT_EQ(PocketSH_SetAppKeyWndAssoc(0xC1, v.get()), 0);
    EXPECT_FALSE(PocketSH_CheckAygshell());
    const TPocketSH& s = PocketSH_Init();
    EXPECT_TRUE(s.ligado);
    EXPECT_EQ(s.aygshell, nullptr);
    EXPECT_EQ(s.FindFirstFlashCard, nullptr);
    // The core library's entries are the platform's.
    EXPECT_NE(s.GetSystemPowerStatusEx, nullptr);
    EXPECT_EQ(s.SipShowIM, nullptr);
    uint64_t libre = 0, total = 0, libre_total = 0;
    EXPECT_EQ(PocketSH_GetDiskFreeSpaceEx(carpeta.c_str(), &libre, &total, &libre_total), 1);
    EXPECT_GT(total, 0u);
    EXPECT_EQ(PocketSH_GetDiskFreeSpaceEx((carpeta + "/nowhere/x").c_str(), &libre, &total, &libre_total), 0);
}

TEST_F(Shell, ABoundShellLibraryIsCalledAndItsAnswerReturned) {
    Copia_Shell("aygshell.so");
    auto v = Ventana();
    ASSERT_TRUE(v);
    EXPECT_EQ(PocketSH_FullScreen(v.get(), 0x2), 1);
    EXPECT_EQ(v->Vista(), plat::VISTA_OCULTA);
    TInicioDialogo d;
    EXPECT_EQ(PocketSH_InitDialog(d), 1);
    // The preference fails, and the core library has no input panel to fall back on.
    EXPECT_EQ(PocketSH_SipPreference(v.get(), SIP_ABAJO), 0);
    EXPECT_EQ(PocketSH_SetAppKeyWndAssoc(0xC1, v.get()), 0xC1);
    auto llamadas =
        reinterpret_cast<int (*)()>(plat::Libreria_Funcion(PocketSH_Init().aygshell, "Prueba_Llamadas"));
    ASSERT_NE(llamadas, nullptr);
    EXPECT_EQ(llamadas(), 4);
    EXPECT_TRUE(PocketSH_CheckAygshell());
    PocketSH_FreeAygshell();
    EXPECT_EQ(PocketSH_Init().aygshell, nullptr);
    EXPECT_EQ(PocketSH_FullScreen(v.get(), 0x2), 0);
}

TEST_F(Shell, TheDummyShellLibraryIsCopiedOnceAndFoundAtTheNextStart) {
    Copia_Shell("aygshell_dummy.so");
    EXPECT_TRUE(PocketSH_CheckAygshell());
    EXPECT_TRUE(plat::Existe((carpeta + "/aygshell.so").c_str()));
    // Still unbound in this run; the copy is not made again.
    EXPECT_EQ(PocketSH_Init().aygshell, nullptr);
    EXPECT_FALSE(PocketSH_CheckAygshell());
    PocketSH_Libera();
    EXPECT_TRUE(PocketSH_CheckAygshell());
    EXPECT_NE(PocketSH_Init().aygshell, nullptr);
}

TEST_F(Shell, TheStartInstallsTheShellCheckOfThePlugInHostAndTheDisplaysState) {
    Copia_Shell("aygshell_dummy.so");
    EXPECT_FALSE(Hay_Shell_PlugIns());
    Dispositivo_Inicia();
    EXPECT_TRUE(Hay_Shell_PlugIns());
    EXPECT_TRUE(Pantalla_Encendida());
    EnergiaPantalla().Retroiluminacion(true);
    Dispositivo_Libera();
    EXPECT_FALSE(Hay_Shell_PlugIns());
    EXPECT_FALSE(EnergiaPantalla().Luz_Pedida());
    EXPECT_FALSE(plat::Pantalla_Mantenida());
}

TEST(Tarjetas, TheStorageCardsAreTheMountedMedia) {
    std::vector<std::string> esperadas, vistas;
    plat::Lista_Tarjetas(esperadas);
    TTarjetaEncontrada t;
    TBusquedaTarjetas* b = PocketSH_FindFirstFlashCard(t);
    EXPECT_EQ(b != nullptr, !esperadas.empty());
    if (b) {
        do vistas.push_back(t.nombre);
        while (PocketSH_FindNextFlashCard(b, t));
        PocketSH_FindCloseFlashCard(b);
    }
    EXPECT_EQ(vistas, esperadas);
    EXPECT_EQ(PocketSH_FindNextFlashCard(nullptr, t), 0);
}

class Bateria : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(arbol.raiz.empty());
        arbol.Vacia_Clase("power_supply");
        plat::Pon_Raiz_Sysfs(arbol.raiz.c_str());
        plat::Set_Fuente_Tick(&Tick_Dispositivo);
    }
    void TearDown() override {
        plat::Set_Fuente_Tick(nullptr);
        plat::Pon_Raiz_Sysfs(nullptr);
    }
    void Pila(const char* estado, const char* capacidad, const char* red) {
        arbol.Vacia_Clase("power_supply");
        arbol.Suministro("AC", "Mains", {{"online", red}});
        arbol.Suministro("BAT0", "Battery", {{"status", estado}, {"capacity", capacidad}});
    }
    TArbolSysfs arbol;
    TCacheBateria cache;
};

TEST_F(Bateria, LevelCodesFromTheBatteryFlags) {
    struct Caso {
        const char* estado;
        const char* capacidad;
        const char* red;
        bool externa;
        int porcentaje, nivel;
    } casos[] = {
        {"Discharging", "90", "0", false, 90, NIVEL_BATERIA_ALTA},
        {"Discharging", "20", "0", false, 20, NIVEL_BATERIA_BAJA},
        {"Discharging", "4", "0", false, 4, NIVEL_BATERIA_CRITICA},
        {"Charging", "4", "1", true, 4, NIVEL_BATERIA_CARGANDO},
        // Between the high and the low mark no bit is set: no level.
        {"Discharging", "50", "0", false, 50, NIVEL_BATERIA_SIN_ESTADO},
    };
    for (const Caso& c : casos) {
        Pila(c.estado, c.capacidad, c.red);
        g_tick += 5000;
        bool externa = !c.externa;
        int porcentaje = -1, nivel = -1;
        ASSERT_TRUE(Get_Estado_Bateria(cache, externa, porcentaje, nivel)) << c.capacidad;
        EXPECT_EQ(externa, c.externa) << c.capacidad;
        EXPECT_EQ(porcentaje, c.porcentaje) << c.capacidad;
        EXPECT_EQ(nivel, c.nivel) << c.capacidad;
    }
    // Without a system battery: level 4, and the device counts as on external power.
    arbol.Vacia_Clase("power_supply");
    arbol.Suministro("AC", "Mains", {{"online", "0"}});
    g_tick += 5000;
    bool externa = false;
    int porcentaje = 0, nivel = 0;
    ASSERT_TRUE(Get_Estado_Bateria(cache, externa, porcentaje, nivel));
    EXPECT_EQ(nivel, NIVEL_SIN_BATERIA);
    EXPECT_TRUE(externa);
    EXPECT_TRUE(cache.externa);
}

TEST_F(Bateria, QueriesWithinTwoSecondsGetTheCachedAnswer) {
    Pila("Discharging", "90", "0");
    bool externa = true;
    int porcentaje = 0, nivel = 0;
    // The first query is made at once, whatever the tick.
    ASSERT_TRUE(Get_Estado_Bateria(cache, externa, porcentaje, nivel));
    EXPECT_EQ(nivel, NIVEL_BATERIA_ALTA);
    Pila("Charging", "30", "1");
    g_tick += 1000;
    ASSERT_TRUE(Get_Estado_Bateria(cache, externa, porcentaje, nivel));
    EXPECT_FALSE(externa);
    EXPECT_EQ(porcentaje, 90);
    EXPECT_EQ(nivel, NIVEL_BATERIA_SIN_ESTADO);
    g_tick += 999;
    ASSERT_TRUE(Get_Estado_Bateria(cache, externa, porcentaje, nivel));
    EXPECT_EQ(porcentaje, 90);
    g_tick += 1;
    ASSERT_TRUE(Get_Estado_Bateria(cache, externa, porcentaje, nivel));
    EXPECT_TRUE(externa);
    EXPECT_EQ(porcentaje, 30);
    EXPECT_EQ(nivel, NIVEL_BATERIA_CARGANDO);
    // An unreadable status: false, no external power, 0 %, cached too.
    plat::Pon_Raiz_Sysfs((arbol.raiz + "/nowhere").c_str());
    g_tick += 2000;
    EXPECT_FALSE(Get_Estado_Bateria(cache, externa, porcentaje, nivel));
    EXPECT_FALSE(externa);
    EXPECT_EQ(porcentaje, 0);
    g_tick += 10;
    EXPECT_FALSE(Get_Estado_Bateria(cache, externa, porcentaje, nivel));
}

// A display driver that supports the escape, with the power state the test sets.
class TDriverPrueba : public IDriverPantalla {
  public:
    bool Soporta_Gestion_Energia() override { return soporta; }
    bool Estado_Energia(int& e) override {
        e = estado;
        return responde;
    }
    bool soporta = true;
    bool responde = true;
    int estado = 1;
};

std::vector<std::string> g_hal;
void Encendido() {
    g_hal.push_back("on");
}
void Apagado() {
    g_hal.push_back("off");
}
int Luz(int l) {
    g_hal.push_back(l ? "light 1" : "light 0");
    return 1;
}

class Pantalla : public Bateria {
  protected:
    void SetUp() override {
        Bateria::SetUp();
        g_hal.clear();
        hal.HAL_Video_PowerOn = &Encendido;
        hal.HAL_Video_PowerOff = &Apagado;
        hal.HAL_SetBacklight = &Luz;
    }
    TFuncionesHAL hal;
    TDriverPrueba driver;
    TLogPrueba log;
};

TEST_F(Pantalla, WithoutTheDriversEscapeTheEngineNeverSwitchesTheScreen) {
    TEnergiaPantalla p(&hal, &Driver_Pantalla_Sistema(), &cache);
    p.Apaga();
    p.Enciende();
    p.Apaga();
    EXPECT_TRUE(g_hal.empty());
    EXPECT_TRUE(p.Escape_No_Soportado());
    EXPECT_EQ(log.Lineas(), std::vector<std::string>{"ExtEscape error in Init. (QUERYESCSUPPORT) "});
    // The driver cannot tell: the screen the engine never switched off is on.
    EXPECT_TRUE(p.EstaEncendida(true));
    EXPECT_FALSE(p.Despierta());
    EXPECT_FALSE(p.Actividad());
}

TEST_F(Pantalla, SwitchingAndWakingThroughTheHardwareTable) {
    TEnergiaPantalla p(&hal, &driver, &cache);
    p.Apaga();
    EXPECT_EQ(g_hal, (std::vector<std::string>{"light 0", "off"}));
    EXPECT_TRUE(p.Apagada());
    // The driver reports stand-by: on.
    driver.estado = 2;
    EXPECT_TRUE(p.EstaEncendida(false));
    EXPECT_FALSE(p.Apagada());
    // Unforced, a screen the engine has not switched off is on without asking; forced, the driver tells.
    driver.estado = 4;
    EXPECT_TRUE(p.EstaEncendida(false));
    EXPECT_FALSE(p.EstaEncendida(true));
    g_hal.clear();
    EXPECT_TRUE(p.Despierta());
    EXPECT_EQ(g_hal, (std::vector<std::string>{"on", "light 1"}));
    EXPECT_FALSE(p.Apagada());
    // Activity wakes the screen only when the engine had it off.
    driver.estado = 1;
    g_hal.clear();
    EXPECT_FALSE(p.Actividad());
    p.Apaga();
    driver.estado = 4;
    EXPECT_TRUE(p.Actividad());
    EXPECT_EQ(g_hal, (std::vector<std::string>{"light 0", "off", "on", "light 1"}));
    // Entries that are not bound are skipped.
    TFuncionesHAL vacia;
    TEnergiaPantalla q(&vacia, &driver, &cache);
    q.Apaga();
    EXPECT_TRUE(q.Apagada());
    EXPECT_TRUE(log.Lineas().empty());
}

TEST_F(Pantalla, TheIdleCheckTurnsTheScreenOffOnlyByItsRules) {
    TEnergiaPantalla p(&hal, &driver, &cache);
    // Before any activity the last tick is all bits set: never below now - T.
    g_tick = 10000000;
    p.Comprueba_Inactividad(60, false);
    EXPECT_FALSE(p.Apagada());
    // The backlight request counts as activity.
    p.Retroiluminacion(true);
    EXPECT_TRUE(plat::Pantalla_Mantenida());
    EXPECT_EQ(p.Ultima_Actividad(), 10000000u);
    g_tick += 60000;
    p.Comprueba_Inactividad(60, false);
    EXPECT_FALSE(p.Apagada());
    g_tick += 1;
    p.Comprueba_Inactividad(60, false);
    EXPECT_TRUE(p.Apagada());
    EXPECT_EQ(p.Ultima_Actividad(), 10060001u);

    // Only on battery: on external power the idle check records activity (and wakes) instead.
    struct Caso {
        const char* nombre;
        void (*monta)(TArbolSysfs&);
        bool apaga;
    } casos[] = {
        {"external power",
         [](TArbolSysfs& a) {
             a.Suministro("AC", "Mains", {{"online", "1"}});
             a.Suministro("BAT0", "Battery", {{"status", "Charging"}, {"capacity", "50"}});
         },
         false},
        {"no battery status", [](TArbolSysfs& a) { a.Vacia_Clase("gone"); }, false},
        {"on battery",
         [](TArbolSysfs& a) {
             a.Suministro("AC", "Mains", {{"online", "0"}});
             a.Suministro("BAT0", "Battery", {{"status", "Discharging"}, {"capacity", "50"}});
         },
         true},
    };
    for (const Caso& c : casos) {
        arbol.Vacia_Clase("power_supply");
        c.monta(arbol);
        plat::Pon_Raiz_Sysfs(
            (arbol.raiz + (std::string(c.nombre) == "no battery status" ? "/nowhere" : "")).c_str());
        driver.estado = 1;
        p.Enciende();
        p.Actividad();
        g_tick += 61000;
        p.Comprueba_Inactividad(60, true);
        EXPECT_EQ(p.Apagada(), c.apaga) << c.nombre;
        if (!c.apaga) {
            EXPECT_EQ(p.Ultima_Actividad(), static_cast<uint32_t>(g_tick.load())) << c.nombre;
        }
    }
    // A timeout beyond the tick counter's range never runs out.
    p.Enciende();
    g_tick += 100000000;
    p.Comprueba_Inactividad(5000000, false);
    EXPECT_FALSE(p.Apagada());
    p.Retroiluminacion(false);
    EXPECT_FALSE(plat::Pantalla_Mantenida());
    EXPECT_FALSE(p.Luz_Pedida());
}

}  // namespace
