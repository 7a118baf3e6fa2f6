// The engine's start-up, beat and shut-down as the host drives them, in a copy of the program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/datos/datos_quorvgps.h"
#include "engine/dispositivo/hal.h"
#include "engine/host/host_engine.h"
#include "engine/tests/prueba_engine.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/memoria.h"
#include "settings/config/config.h"

namespace fs = std::filesystem;

namespace {

// A hub that counts what the interface asks of it.
struct TCuentasDatos {
    int creados = 0, borrados = 0, visor = 0, nombres = 0, ventana = 0, acumulados = 0;
};
TCuentasDatos g_cuentas;

class TDatosPrueba : public IDatosEngine {
  public:
    ~TDatosPrueba() override { ++g_cuentas.borrados; }
    void Pon_Visor(IVisorEngine* v) override { g_cuentas.visor += v != nullptr; }
    void Pon_Nombres_Colecciones() override { ++g_cuentas.nombres; }
    void Pon_Ventana_Principal(plat::TVentanaUI* v) override { g_cuentas.ventana += v != nullptr; }
    int64_t Memoria_Usada() override { return 2048; }
    int64_t Memoria_Mapas() override { return 1024; }
    void Guarda_Acumulados() override { ++g_cuentas.acumulados; }
};

IDatosEngine* Crea_Datos_Prueba(TElementoGPS* padre) {
    EXPECT_NE(padre, nullptr);
    ++g_cuentas.creados;
    return new TDatosPrueba();
}

uint64_t g_tick_interfaz = 0;
uint64_t Tick_Prueba() {
    return g_tick_interfaz;
}
int64_t g_hora_utc = 0;
int64_t Hora_Prueba() {
    return g_hora_utc;
}

// What the program folder needs for the start-up, copied from build/dist.
class EngineInterfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The skins, symbols and data of the program are not read by the engine's start-up; the
        // language's cache, which other programs leave there, would stand in for the language file.
        carpeta_ = Copia_Programa_Prueba("engine_", {"skins", "symbols", "ZelnorData", "Zelnor", "maps", "polars",
                                                     "quorv", "idioma.fst", "gps.ini", "quorvgps_log.txt"});
        ASSERT_FALSE(carpeta_.empty());
        programa_ = std::make_unique<TCarpetaProgramaPrueba>(carpeta_.string());
        Memoria_Libre_Mb(38);
        g_cuentas = TCuentasDatos();
        Pon_Fabrica_Datos(&Crea_Datos_Prueba);
    }
    void TearDown() override {
        Pon_Fabrica_Datos(nullptr);
        plat::Pon_Ruta_Meminfo(nullptr);
        plat::Set_Fuente_Tick(nullptr);
        plat::Set_Fuente_Hora_UTC(nullptr);
        programa_.reset();
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }
    // A meminfo with that much available and no swap.
    void Memoria_Libre_Mb(int mb) {
        std::ofstream(carpeta_ / "meminfo")
            << "MemTotal: 1048576 kB\nMemAvailable: " << mb * 1024 << " kB\nSwapFree: 0 kB\n";
        plat::Pon_Ruta_Meminfo((carpeta_ / "meminfo").c_str());
    }
    void Escribe_Ini(const std::string& texto) { std::ofstream(carpeta_ / "gps.ini") << texto; }
    // The engine log's entries, without their time stamps.
    std::vector<std::string> Log() const {
        std::ifstream f(carpeta_ / "quorvgps_log.txt", std::ios::binary);
        std::vector<std::string> l;
        std::string s;
        while (std::getline(f, s)) {
            if (!s.empty() && s.back() == '\r') s.pop_back();
            l.push_back(s);
        }
        return l;
    }
    int Cuenta(const std::string& comienzo) const {
        int n = 0;
        for (const auto& s : Log())
            if (Entrada(s).rfind(comienzo, 0) == 0) ++n;
        return n;
    }
    bool Tiene(const std::string& entrada) const {
        for (const auto& s : Log())
            if (Entrada(s) == entrada) return true;
        return false;
    }
    // An entry with a time stamp ("yyyy-mm-dd hh:mi:ss" and blanks) loses it.
    static std::string Entrada(const std::string& s) {
        if (s.size() > 20 && s[4] == '-' && s[7] == '-' && s[13] == ':') {
            size_t i = 19;
            while (i < s.size() && s[i] == ' ') ++i;
            return s.substr(i);
        }
        return s;
    }

    fs::path carpeta_;
    std::unique_ptr<TCarpetaProgramaPrueba> programa_;
};

TEST_F(EngineInterfaceTest, StartsBeatsClosesAndStartsAgain) {
    plat::Set_Fuente_Tick(&Tick_Prueba);
    g_tick_interfaz = 1000;
    {
        THostEngine host;
        DString error;
        ASSERT_TRUE(host.Arranca(error)) << error.c_str();
        EXPECT_EQ(static_cast<int>(Config()->Maximum_MegaRAM_Cache_Maps_v25), 20);
        EXPECT_EQ(g_cuentas.creados, 1);
        EXPECT_EQ(g_cuentas.visor, 1);
        EXPECT_EQ(g_cuentas.nombres, 1);
        EXPECT_EQ(g_cuentas.ventana, 1);
        EXPECT_EQ(host.Engine()->Visor()->Elemento(),
                  static_cast<TVisorRaiz*>(host.Engine()->Visor())->Elemento());
        EXPECT_EQ(static_cast<int>(Config()->num_idioma), 0);
        EXPECT_NE(std::string(static_cast<DString>(Config()->Path_EXE).c_str()).find(carpeta_.string()),
                  std::string::npos);

        // Little memory from here: the check writes on beats 0 and 128, and on every check after one.
        Memoria_Libre_Mb(5);
        for (int latido = 0; latido < 200; ++latido) {
            host.Latido();
            g_tick_interfaz += 1000;
        }
        // Beat 0, then once the minute has passed (beat 60 at 61 s, beat 121, beat 182).
        EXPECT_EQ(g_cuentas.acumulados, 4);
        EXPECT_EQ(Cuenta("Memory Low: "), 2);
        Memoria_Libre_Mb(4000);
        for (int latido = 200; latido < 257; ++latido) host.Latido();
        EXPECT_EQ(Cuenta("Memory Low: "), 3);
        host.Cierra();
        EXPECT_EQ(g_cuentas.borrados, 1);
    }
    for (const char* e :
         {"Inicializa0-fin", "Inicializa1-1", "Inicializa1-11", "Inicializa1-2", "Inicializa1-3",
          "Inicializa1-4", "Inicializa1-5", "Inicializa1-6", "Inicializa2-1"})
        EXPECT_TRUE(Tiene(e)) << e;
    bool cache = false;
    for (const auto& s : Log())
        if (s.rfind("Memory: 38Mb  [", 0) == 0 && s.ends_with("] raster cache=20")) cache = true;
    EXPECT_TRUE(cache);
    std::string baja;
    for (const auto& s : Log())
        if (Entrada(s).rfind("Memory Low: ", 0) == 0) baja = Entrada(s);
    // The icon and raster caches, the vector caches (none), the maps and the hub, the interface.
    EXPECT_NE(baja.find("Memory Low: free="), std::string::npos);
    EXPECT_EQ(baja.substr(baja.find("kb ")), "kb 0,0,0,1,2,0") << baja;

    // A second start in the same process after the first shut-down.
    THostEngine host;
    DString error;
    EXPECT_TRUE(host.Arranca(error)) << error.c_str();
    EXPECT_EQ(g_cuentas.creados, 2);
    host.Cierra();
}

TEST_F(EngineInterfaceTest, LittleMemoryLeavesTheRasterCache) {
    Memoria_Libre_Mb(20);
    THostEngine host;
    DString error;
    ASSERT_TRUE(host.Arranca(error)) << error.c_str();
    EXPECT_EQ(static_cast<int>(Config()->Maximum_MegaRAM_Cache_Maps_v25), 6);
    host.Cierra();
    int encontradas = 0;
    for (const auto& s : Log())
        if (s.rfind("Memory: 20Mb  [", 0) == 0 && s.ends_with("] raster cache=2")) ++encontradas;
    EXPECT_EQ(encontradas, 1);
}

TEST_F(EngineInterfaceTest, MuchMemoryIsCountedUpTo512MiB) {
    Memoria_Libre_Mb(3000);
    THostEngine host;
    DString error;
    ASSERT_TRUE(host.Arranca(error)) << error.c_str();
    EXPECT_EQ(static_cast<int>(Config()->Maximum_MegaRAM_Cache_Maps_v25), 494);
}

TEST_F(EngineInterfaceTest, EachRequiredFileMissingStopsTheStart) {
    struct Caso {
        const char* fichero;
        const char* mensaje;  // the beginning of the message (a loader's names the path after it)
    };
    const Caso casos[] = {
        {"idioma.def", "Error: File idioma.def not found!"},
        {"datumsb.dat", "Error: Error reading file DATUMSB.DAT Error opening datumsb.dat"},
        {"timezones.dat", "Error: timezones.dat not found"},
        {"QuorvResources.so", "Error: Error loading QuorvResources.dll"},
        {"QuorvPlugIn_PNG.so", "Error: QuorvPlugIn_PNG file not loaded"},
    };
    for (const Caso& c : casos) {
        fs::path f = carpeta_ / c.fichero;
        fs::path aparte = carpeta_ / (std::string(c.fichero) + ".aparte");
        fs::rename(f, aparte);
        {
            THostEngine host;
            DString error;
            EXPECT_FALSE(host.Arranca(error)) << c.fichero;
            EXPECT_EQ(std::string(error.c_str()).rfind(c.mensaje, 0), 0u) << error.c_str();
        }
        fs::rename(aparte, f);
    }
}

TEST_F(EngineInterfaceTest, TheHardwareLibraryIsNotRequired) {
    fs::remove(carpeta_ / "QuorvHAL.so");
    {
        // Closed before any start: no library, no plug-ins.
        TQuorvGPSEngineInterface engine;
        engine.Close();
    }
    THostEngine host;
    DString error;
    EXPECT_TRUE(host.Arranca(error)) << error.c_str();
    EXPECT_EQ(FuncionesHAL().modulo, nullptr);
    host.Latido();
    host.Cierra();
}

TEST_F(EngineInterfaceTest, HandshakeNamesOnlyWhatDiffers) {
    TQuorvGPSEngineInterface engine;
    engine.Inicializa0();
    uint32_t t[kNumTamanyosEngine];
    for (int i = 0; i < kNumTamanyosEngine; ++i) t[i] = engine.Tamanyo_Registrado(i);
    DString error;
    t[TAM_VISOR] += 8;
    EXPECT_FALSE(engine.Inicializa_Compatible(t, kMaskDefineEngine, QUORV_ENGINE_VERSION, error));
    EXPECT_STREQ(error.c_str(), "sizeof error dll");
    t[TAM_VISOR] -= 8;
    error = "";
    EXPECT_FALSE(engine.Inicializa_Compatible(t, 283, QUORV_ENGINE_VERSION, error));
    EXPECT_STREQ(error.c_str(), "sizeof error dll");
    error = "";
    EXPECT_FALSE(engine.Inicializa_Compatible(t, kMaskDefineEngine, "_Version__2.3.8.h", error));
    EXPECT_STREQ(error.c_str(), "Incorrect dll-exe versions");
    // The caller's own view of the sizes agrees.
    error = "";
    EXPECT_TRUE(engine.Inicializa(error)) << error.c_str();

    std::vector<std::string> lineas;
    for (const auto& s : Log())
        if (Entrada(s).rfind("Error sizeof dll ", 0) == 0) lineas.push_back(Entrada(s));
    ASSERT_EQ(lineas.size(), 2u);
    std::ostringstream visor;
    visor << "Error sizeof dll visor: " << t[TAM_VISOR] << ":" << t[TAM_VISOR] + 8;
    EXPECT_EQ(lineas[0], visor.str());
    EXPECT_EQ(lineas[1], "Error sizeof dll mask 1:283 2: 282");
}

// The check compares the concrete hub and viewer classes, so a change of either is caught.
TEST_F(EngineInterfaceTest, HandshakeComparesTheConcreteClasses) {
    {
        TQuorvGPSEngineInterface engine;
        EXPECT_EQ(engine.Tamanyo_Registrado(TAM_DATOS), sizeof(TDatos_QuorvGPS));
        EXPECT_EQ(engine.Tamanyo_Registrado(TAM_VISOR), sizeof(TVisorRaiz));
    }
    // A viewer class of another size installed in the engine library: a caller that knows only the
    // bare root viewer is refused.
    Pon_Fabrica_Visor([]() -> IVisorEngine* { return new TVisorRaiz(); }, sizeof(TVisorRaiz) + 16);
    TQuorvGPSEngineInterface engine;
    engine.Inicializa0();
    EXPECT_EQ(engine.Tamanyo_Registrado(TAM_VISOR), sizeof(TVisorRaiz) + 16);
    DString error;
    EXPECT_FALSE(engine.Inicializa(error));
    EXPECT_STREQ(error.c_str(), "sizeof error dll");
    // The caller that runs that viewer agrees.
    error = "";
    EXPECT_TRUE(engine.Inicializa(error, sizeof(TVisorRaiz) + 16)) << error.c_str();
    Pon_Fabrica_Visor(nullptr);
    EXPECT_EQ(Tamanyo_Visor_Engine(), sizeof(TVisorRaiz));
}

TEST_F(EngineInterfaceTest, AutomaticNightMode) {
    plat::Set_Fuente_Hora_UTC(&Hora_Prueba);
    struct Caso {
        const char* nombre;
        int64_t hora;  // ms since 1970 UTC
        int automatico;
        int antes;
        const char* posicion;
        int despues;
    };
    const int64_t k2008 = 1212321600000LL;        // 2008-06-01 12:00 UTC
    const int64_t kMedianoche = 1592697600000LL;  // 2020-06-21 00:00 UTC
    const int64_t kMediodia = kMedianoche + 43200000LL;
    const char* kBarcelona = "A,41.45000000N,2.20000000E";
    const Caso casos[] = {
        {"old clock", k2008, 3, 1, kBarcelona, 0},      {"old clock, night position", k2008, 1, 1, "", 0},
        {"midnight", kMedianoche, 3, 0, kBarcelona, 1}, {"noon", kMediodia, 3, 1, kBarcelona, 0},
        {"no position", kMedianoche, 3, 0, "", 0},      {"unparsable position", kMedianoche, 3, 1, "here", 1},
        {"automatic off", k2008, 0, 1, kBarcelona, 1},
    };
    for (const Caso& c : casos) {
        g_hora_utc = c.hora;
        std::ostringstream ini;
        ini << "[Windows]\nVision_Nocturna=" << c.antes << "\nVision_Nocturna__Auto=" << c.automatico
            << "\n[TiempoReal]\nLastGPSPosition=" << c.posicion << "\n";
        Escribe_Ini(ini.str());
        TQuorvGPSEngineInterface engine;
        engine.Inicializa0();
        EXPECT_EQ(static_cast<int>(Config()->Vision_Nocturna), c.despues) << c.nombre;
    }
}

}  // namespace
