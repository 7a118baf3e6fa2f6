// The device services of the platform: power status over fake /sys trees, the memory status from a
// fake meminfo, the device id (judged by Python's hmac) and the headless system message box.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "platform/caja_mensaje.h"
#include "platform/dispositivo.h"
#include "platform/energia.h"
#include "platform/memoria.h"
#include "platform/pantalla.h"
#include "platform/sysfs.h"
#include "platform/tests/arbol_sysfs.h"

using namespace plat;

namespace {

// Points the sysfs root, a process-wide setting, at a fake tree with an empty power_supply class.
// TearDown runs even after a failed ASSERT, so the fake root does not leak into later tests.
class Energia : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(arbol.raiz.empty());
        arbol.Vacia_Clase("power_supply");
        Pon_Raiz_Sysfs(arbol.raiz.c_str());
    }
    void TearDown() override { Pon_Raiz_Sysfs(nullptr); }
    TArbolSysfs arbol;
};

// Each case fills an empty class through its lambda and gives the expected external power,
// percentage, battery flags and state, in that order. A percentage of 255 stands for no known
// charge, and a state of -1 goes with having no system battery.
TEST_F(Energia, SuppliesGiveExternalPowerChargeAndFlags) {
    struct Caso {
        const char* nombre;
        void (*monta)(TArbolSysfs&);
        int externa, porcentaje, flag, estado;
    } casos[] = {
        {"on battery, half charged",
         [](TArbolSysfs& a) {
             a.Suministro("AC", "Mains", {{"online", "0"}});
             a.Suministro("BAT0", "Battery", {{"status", "Discharging"}, {"capacity", "50"}});
         },
         0, 50, 0, 0},
        {"charging from energy figures",
         [](TArbolSysfs& a) {
             // The energy figures win over the reported capacity: 40000000 / 50000000 is 80
             // percent, not 12.
             a.Suministro("ADP1", "Mains", {{"online", "1"}});
             a.Suministro("BAT0", "Battery",
                          {{"status", "Charging"},
                           {"energy_now", "40000000"},
                           {"energy_full", "50000000"},
                           {"capacity", "12"}});
         },
         1, 80, kBateriaAlta | kBateriaCargando, 1},
        {"critical",
         [](TArbolSysfs& a) {
             // A charge of 3 percent raises the low and critical flags together, so code testing
             // only for the low flag still sees it.
             a.Suministro("BAT1", "Battery", {{"status", "Discharging"}, {"capacity", "3"}});
         },
         0, 3, kBateriaBaja | kBateriaCritica, 0},
        {"two batteries by charge",
         [](TArbolSysfs& a) {
             // Batteries are weighed by size, not averaged: (1000 + 0) / (1000 + 3000) is 25
             // percent, where a mean of 100 and 0 would give 50. No mains supply is listed, yet
             // two full batteries count as external power.
             a.Suministro("BAT0", "Battery",
                          {{"status", "Full"}, {"charge_now", "1000"}, {"charge_full", "1000"}});
             a.Suministro("BAT1", "Battery",
                          {{"status", "Full"}, {"charge_now", "0"}, {"charge_full", "3000"}});
         },
         1, 25, kBateriaBaja, 2},
        {"a desktop without supplies", [](TArbolSysfs&) {}, 1, 255, kSinBateria, -1},
        {"a mouse battery and an absent one are no system battery",
         [](TArbolSysfs& a) {
             // The device scope and present = 0 each rule a battery out, so their 90 percent must
             // not show. The result equals that of the empty class above.
             a.Suministro("hidpp_battery_0", "Battery", {{"scope", "Device"}, {"capacity", "90"}});
             a.Suministro("BAT0", "Battery", {{"present", "0"}, {"capacity", "90"}});
             a.Suministro("USB0", "USB", {{"online", "1"}});
         },
         1, 255, kSinBateria, -1},
        {"a battery without any figure",
         [](TArbolSysfs& a) {
             // The flag stays 0 rather than kSinBateria: a battery exists but its charge is
             // unknown. Discharging with no mains entry also means no external power, unlike the
             // desktop case.
             a.Suministro("BAT0", "Battery", {{"status", "Discharging"}});
         },
         0, 255, 0, 0},
    };
    for (const Caso& c : casos) {
        // Without this, supplies of the previous case would stay in the tree and count towards
        // this one.
        arbol.Vacia_Clase("power_supply");
        c.monta(arbol);
        TEstadoEnergia e;
        ASSERT_TRUE(Estado_Energia(e)) << c.nombre;
        EXPECT_EQ(e.linea_externa, c.externa) << c.nombre;
        EXPECT_EQ(e.porcentaje, c.porcentaje) << c.nombre;
        EXPECT_EQ(e.flag_bateria, c.flag) << c.nombre;
        EXPECT_EQ(e.estado, c.estado) << c.nombre;
    }
}

TEST_F(Energia, BatteryTemperatureAndAMissingClass) {
    // The temperature is in tenths of a degree, so 315 is 31.5 degrees and is passed on unscaled.
    // A charge of 70 already counts as high, while 50 in the table above raises no flag.
    arbol.Suministro("BAT0", "Battery", {{"status", "Discharging"}, {"capacity", "70"}, {"temp", "315"}});
    TEstadoEnergia e;
    ASSERT_TRUE(Estado_Energia(e));
    EXPECT_TRUE(e.hay_temperatura);
    EXPECT_EQ(e.temperatura_decimas, 315);
    EXPECT_EQ(e.flag_bateria, kBateriaAlta);
    // A missing class is a failure, whereas an existing but empty one succeeds and reports
    // external power without a battery.
    Pon_Raiz_Sysfs((arbol.raiz + "/nowhere").c_str());
    EXPECT_FALSE(Estado_Energia(e));
}

TEST(Memoria, MemAvailableAndSwapFromAFakeMeminfo) {
    TEstadoMemoria e;
    EXPECT_TRUE(
        Estado_Memoria_De("MemTotal:  8000000 kB\nMemFree:   100 kB\nMemAvailable:   38912 kB\n"
                          "SwapTotal: 10 kB\nSwapFree:       1024 kB\n",
                          e));
    // The file counts in units of 1024 bytes. The virtual figure adds free swap to available
    // memory, 38912 + 1024 = 39936 kB, and the SwapTotal of 10 does not cap it.
    EXPECT_EQ(e.fisica_disponible, 38912u * 1024);
    EXPECT_EQ(e.virtual_disponible, (38912u + 1024) * 1024);
    // Without MemAvailable (or with a value that is no number) the status is unknown.
    EXPECT_FALSE(Estado_Memoria_De("MemTotal: 1 kB\nMemFree: 1 kB\n", e));
    EXPECT_FALSE(Estado_Memoria_De("MemAvailable: lots\n", e));
    // A number too large to hold is refused rather than wrapped or clamped into a plausible
    // amount.
    EXPECT_FALSE(Estado_Memoria_De("MemAvailable: 99999999999999999999999 kB\n", e));

    const std::string ruta = std::string(QUORV_TEST_OUT) + "/meminfo_falso";
    std::system(("mkdir -p '" QUORV_TEST_OUT "'"));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // path is read.
    std::ofstream(ruta) << "MemTotal: 100000 kB\nMemAvailable: 20480 kB\n";
    Pon_Ruta_Meminfo(ruta.c_str());
    ASSERT_TRUE(Estado_Memoria(e));
    // 20480 kB is 20 * 1024 * 1024 bytes, so shifting right by 20 gives exactly 20.
    EXPECT_EQ(e.fisica_disponible >> 20, 20u);
    EXPECT_EQ(Memoria_Libre(), 20480u * 1024);
    // Null ends the use of the fake file. The real figure varies by machine, so only its being
    // above zero can be checked.
    Pon_Ruta_Meminfo(nullptr);
    ASSERT_TRUE(Estado_Memoria(e));
    EXPECT_GT(e.fisica_disponible, 0u);
    std::remove(ruta.c_str());
}

// Runs a shell command and returns its output without trailing newlines. The exit status is
// dropped, so a command that fails to start or prints nothing yields an empty string and the
// caller's comparison has to catch it.
std::string Ejecuta(const std::string& orden) {
    std::string salida;
    // The deleter runs pclose on each way out, and unique_ptr skips it when popen gave null.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(orden.c_str(), "r"), pclose);
    if (!p) return salida;
    char buf[256];
    while (fgets(buf, sizeof buf, p.get())) salida += buf;
    while (!salida.empty() && salida.back() == '\n') salida.pop_back();
    return salida;
}

TEST(IdDispositivo, AnApplicationSpecificHmacOfTheMachineId) {
    std::system(("mkdir -p '" QUORV_TEST_OUT "'"));
    const std::string ruta = std::string(QUORV_TEST_OUT) + "/machine-id";
    const std::string maquina = "3d1219c7c4c5404aaa1f6d2a48adfda4";
    std::ofstream(ruta) << maquina << "\n";
    Pon_Ruta_Machine_Id(ruta.c_str());
    std::string id, otro;
    ASSERT_TRUE(Id_Dispositivo("Zelnor", id));
    ASSERT_TRUE(Id_Dispositivo("Otra", otro));
    // Python's hmac judges it; a missing python3 fails the test.
    const std::string esperado = Ejecuta("python3 -c \"import hmac,hashlib;print(hmac.new(bytes.fromhex('" +
                                         maquina + "'),b'Zelnor',hashlib.sha256).hexdigest()[:32])\"");
    // The key is the 16 raw bytes behind the hexadecimal machine id, not its text, and the message
    // is the application name. The id keeps the first 32 of the 64 digits of the SHA-256 result.
    EXPECT_EQ(id, esperado);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_NE(id, otro);
    // The id must not carry the start of the machine id, which would let it be traced back to the
    // machine.
    EXPECT_EQ(id.find(maquina.substr(0, 8)), std::string::npos);

    // A machine id that is not 32 hexadecimal digits, or all zeros, gives no identity.
    for (const char* malo : {"3d1219c7", "zz1219c7c4c5404aaa1f6d2a48adfda4",
                             "00000000000000000000000000000000", "3d1219c7c4c5404aaa1f6d2a48adfda4ff"}) {
        std::ofstream(ruta) << malo << "\n";
        EXPECT_FALSE(Id_Dispositivo("Zelnor", id)) << malo;
        // The string still held the id from the successful call above on the first pass, so this
        // shows that a failure clears it instead of leaving a stale identity.
        EXPECT_TRUE(id.empty());
    }
    Pon_Ruta_Machine_Id(nullptr);
    std::remove(ruta.c_str());
}

TEST(CajaSistema, HeadlessBoxesAreLoggedAnsweredByScriptThenByTheDefaultButton) {
    Vacia_Cajas_Sistema();
    // The script holds one answer, used up by the next box. Later boxes fall back to the default
    // button of their style.
    Pon_Guion_Cajas_Sistema({kIDNO});
    EXPECT_EQ(Caja_Mensaje_Sistema("Save?", "Zelnor", kMB_YESNO | kMB_ICONQUESTION), kIDNO);
    struct {
        int estilo, respuesta;
    } casos[] = {{kMB_OK, kIDOK},
                 {kMB_YESNO, kIDYES},
                 {kMB_YESNO | kMB_DEFBUTTON2, kIDNO},
                 {kMB_YESNOCANCEL | kMB_DEFBUTTON3, kIDCANCEL},
                 {kMB_ABORTRETRYIGNORE | kMB_DEFBUTTON2, kIDRETRY},
                 {kMB_RETRYCANCEL, kIDRETRY},
                 {kMB_OKCANCEL | kMB_DEFBUTTON3, kIDOK}};  // no third button: the first
    // The default button counts from the left: the second of abort, retry, ignore is retry.
    for (const auto& c : casos) EXPECT_EQ(Caja_Mensaje_Sistema("t", "c", c.estilo), c.respuesta) << c.estilo;
    const auto vistas = Cajas_Sistema_Mostradas();
    // One scripted box plus the seven of the table. Scripted and default answers are both logged,
    // as caption, colon and text.
    ASSERT_EQ(vistas.size(), 8u);
    EXPECT_EQ(vistas[0], "Zelnor: Save?");
    // Null text and caption count as empty strings, which leaves just the separator in the log.
    EXPECT_EQ(Caja_Mensaje_Sistema(nullptr, nullptr, kMB_OK), kIDOK);
    EXPECT_EQ(Cajas_Sistema_Mostradas().back(), ": ");
    Vacia_Cajas_Sistema();
    EXPECT_TRUE(Cajas_Sistema_Mostradas().empty());
}

TEST(Pantalla, TheBacklightRequestHoldsTheScreenSaverOff) {
    // Headless there is no video subsystem: the wish goes to SDL's hint, which a later window follows.
    Mantiene_Pantalla_Encendida(true);
    EXPECT_TRUE(Pantalla_Mantenida());
    // The hint says whether the screen saver is allowed, so it is the inverse of the wish: keeping
    // the screen on gives "0".
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER), "0");
    Mantiene_Pantalla_Encendida(false);
    EXPECT_FALSE(Pantalla_Mantenida());
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER), "1");
}

}  // namespace
