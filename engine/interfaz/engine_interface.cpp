/*
 * Brings the engine up in stages, runs its periodic work and takes it down again. The constructor
 * creates the base, graphics, configuration and units; Inicializa0 reads the settings and starts
 * the subsystems that need them; Inicializa_Compatible checks the caller's build and goes on to
 * Inicializa1, which loads languages, datums and projections and creates the viewer and the data
 * object. Inicializa2 then joins those two to the windows that Inicializa2_hWnd stored, so both
 * must have run before it. etapa_ remembers how far the start got, which keeps a repeated call
 * from starting things twice and tells the destructor what to release. The file-level pointers
 * give code without an interface pointer access to the same instance, windows and libraries.
 */
#include "engine/interfaz/engine_interface.h"

#include <cerrno>
#include <cstring>

#include "base/base_inicio.h"
#include "base/dates/zona_horaria.h"
#include "base/logs/registra.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "base/strings/codepages.h"
#include "comms/web/descarga_thread.h"
#include "comms/web/web_inicio.h"
#include "elements/elementos_inicio.h"
#include "elements/exchange/intercambio.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/canal/canal_api.h"
#include "engine/canal/instancia_unica.h"
#include "elements/colecciones/manager_tramos.h"
#include "engine/dispositivo/dispositivo_inicio.h"
#include "engine/dispositivo/energia_pantalla.h"
#include "engine/dispositivo/hal.h"
#include "engine/hooks/servicios_engine.h"
#include "engine/interfaz/ajustes_tracks.h"
#include "engine/hooks/servicios_movil.h"
#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"
#include "geodesy/punto_coord.h"
#include "geodesy/sun_position.h"
#include "graphics/colors/color_ig.h"
#include "graphics/graficos_inicio.h"
#include "graphics/icons/dib_cache.h"
#include "maps/conjunto/reglas_mezcla.h"
#include "maps/dem/hipsometrico.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/lista_plugins.h"
#include "maps/plugins/plugins_inicio.h"
#include "maps/raster/cache_celdas.h"
#include "maps/relieve/servicios_relieve.h"
#include "platform/caja_mensaje.h"
#include "platform/files.h"
#include "platform/libreria.h"
#include "platform/memoria.h"
#include "settings/fields/campos.h"
#include "settings/lang/idioma_def.h"
#include "settings/lang/idioma_gps.h"
#include "settings/menus/vector_comandas.h"
#include "settings/pages/paginas_inicio.h"
#include "settings/units/unidades.h"
#include "tracks/tracks_inicio.h"

namespace {

// Not an owner: the constructor sets it as its last step and the destructor clears it near its
// end, so the accessors below answer null outside that span.
TQuorvGPSEngineInterface* g_interface = nullptr;
plat::TVentanaUI* g_ventana_principal = nullptr;
// Follows the main window until Pon_Ventana_Dialogos_Engine points it elsewhere; Inicializa2_hWnd
// sets it back to the main window.
plat::TVentanaUI* g_ventana_dialogos = nullptr;
void* g_instancia = nullptr;
void* g_recursos = nullptr;
// Owned here: created once in Inicializa1 and deleted by the interface's destructor.
TThreadFileDownload* g_descargas = nullptr;

// OnTimerBeat's state.
uint32_t g_latido = 0;
uint32_t g_tick_flota = 0;
bool g_flota_hecha = false;
bool g_memoria_baja = false;

// The raster cache takes the free memory, counted up to 512 MiB, less 18 MiB.
constexpr int64_t kReservaCacheRaster = 18;
// Both cache figures are in MiB, whereas kMemoriaBajaKb below is compared with free virtual memory
// in KiB.
constexpr int64_t kMaxMemoriaCacheRaster = 512;
constexpr uint32_t kIntervaloFlota = 60000;
constexpr uint32_t kLatidosMemoria = 128;
constexpr uint64_t kMemoriaBajaKb = 6000;
constexpr int kMaxRutaExe = 260;

// Looks the log up on each call, so a line written while no log exists is dropped without harm.
void Anota(const char* texto, bool hora = false) {
    if (TRegistraGPS* r = RegistroGPS()) r->Escribe_Linea(texto, hora);
}

// Read with the same index as tamanyos_, so the order here must follow the TAM_ constants, or the
// mismatch line would blame the wrong class.
const char* kEtiquetasTamanyo[kNumTamanyosEngine] = {
    "datos: ", "visor: ", "engineinterface: ", "temps utc: ", "config: "};

}  // namespace

TQuorvGPSEngineInterface* EngineInterface() {
    return g_interface;
}
// Still answers during most of the destructor, because g_interface is cleared only after the
// subsystems have been released.
TCallbacksHost* CallbacksEngine() {
    return g_interface ? &g_interface->Callbacks() : nullptr;
}
plat::TVentanaUI* Ventana_Principal_Engine() {
    return g_ventana_principal;
}
void* Instancia_Engine() {
    return g_instancia;
}
plat::TVentanaUI* Ventana_Dialogos_Engine() {
    return g_ventana_dialogos;
}
void Pon_Ventana_Dialogos_Engine(plat::TVentanaUI* v) {
    g_ventana_dialogos = v;
}
void* Libreria_Recursos_Engine() {
    return g_recursos;
}

TQuorvGPSEngineInterface::TQuorvGPSEngineInterface() {
    // What the library's load makes: the base library (log, file globals, the container reader),
    // graphics, the configuration and the units.
    Base_Inicia();
    // Base_Inicia has to come first: the log that RegistroGPS hands out below belongs to the base
    // library, and the destructor releases that library last.
    Graficos_Inicia();
    config_ = Crea_Config();
    unidades_ = Crea_Unidades();
    log_ = RegistroGPS();
    // Only the addresses are kept. The menus themselves are released by Libera_Menus_Engine, after
    // which these pointers must not be used.
    for (int i = 0; i < kNumMenusEngine; ++i) comandas_[i] = &Menu_Engine(i);
    // The concrete classes as this library was built: a change of either shows in its size.
    tamanyos_[TAM_DATOS] = sizeof(TDatos_QuorvGPS);
    tamanyos_[TAM_VISOR] = Tamanyo_Visor_Engine();
    tamanyos_[TAM_ENGINEINTERFACE] = sizeof(TQuorvGPSEngineInterface);
    tamanyos_[TAM_TEMPS_UTC] = sizeof(TTempsUTC);
    tamanyos_[TAM_CONFIG] = sizeof(TConfig);
    // The timer's state lives outside the object, so a new interface in the same process has to
    // reset it to get its own first beat.
    g_latido = 0;
    g_tick_flota = 0;
    g_flota_hecha = false;
    g_memoria_baja = false;
    // Published last, so nobody can reach the interface through EngineInterface() while its
    // members are still being filled.
    g_interface = this;
}

void TQuorvGPSEngineInterface::RegistraGPS2(DString texto, bool hora) {
    Anota(texto.c_str(), hora);
}
void TQuorvGPSEngineInterface::Log(const char* texto, bool hora) {
    Anota(texto, hora);
}

// May be called again: the settings are read anew, but the subsystems start only while etapa_ is
// below 1.
void TQuorvGPSEngineInterface::Inicializa0() {
    SetCodepageGlobal(config_->Default_Codepage);
    if (log_) log_->Inicio();
    Anota(GetVersionAppDll(), true);
    config_->Inicializa();
    config_->Inicializa_Directorios();
    config_->HardwareOSupdate = false;
    config_->Flush();
    if (etapa_ < 1) {
        // The subsystems that read settings start once the settings are in place.
        Elementos_Inicia();
        Paginas_Ajustes_Inicia();
        Tracks_Inicia();
        Instala_Ajustes_Tracks();
        Intercambio_Inicia();
        Web_Inicia();
        Mapas_Inicia();
        Instala_Servicios_Relieve();
        Instala_Reglas_Mezcla();
        Dispositivo_Inicia();
        // From here on the destructor releases this group of subsystems; anything added to the
        // block above needs its release under the matching etapa_ test there.
        etapa_ = 1;
    }
    Vision_Nocturna_Automatica();
    Anota("Inicializa0-fin");
}

// Chooses night vision from the sun's position at the last known GPS position. With the automatic
// setting at 0 it returns at once and leaves the user's own choice alone.
void TQuorvGPSEngineInterface::Vision_Nocturna_Automatica() {
    if (config_->Vision_Nocturna__Auto == 0) return;
    TTempsUTC ahora;
    ahora.Set_Ahora();
    if (ahora.anyo <= 2008) {
        // A clock that was never set says nothing about the sun.
        if (config_->Vision_Nocturna != 0) config_->Vision_Nocturna = 0;
        return;
    }
    TPuntoCoord p;
    DString ultima = config_->LastGPSPosition;
    // Without a readable last position the current mode stays as it is, unlike the unset clock
    // above, which forces day mode.
    if (!TPuntoCoord::String_a_Coord(p, ultima.c_str(), ",", 1)) return;
    TSunPosition sol(p, ahora);
    config_->Vision_Nocturna = sol.IsSunOn(ahora) ? 0 : 1;
}

void TQuorvGPSEngineInterface::Inicializa2_hWnd(plat::TVentanaUI* principal, void* instancia,
                                                plat::TVentanaUI* ventana_visor) {
    g_ventana_principal = principal;
    g_ventana_dialogos = principal;
    g_instancia = instancia;
    ventana_visor_ = ventana_visor;
    callbacks_.Pon_Ventana(ventana_visor);
    TIdiomaDef::Set_hWnd(principal);
    // What a second start handed over before the window existed reaches it now.
    Instancia_Pon_Ventana(principal);
    Anota("Inicializa2_hWnd-1");
}

// Checks that the caller was built with the same class sizes, the same define mask and the same
// version text before any shared object is used, and continues with Inicializa1 only when all of
// them agree. Otherwise it returns false with a short text in error, and a size or mask mismatch
// is also detailed in the log.
bool TQuorvGPSEngineInterface::Inicializa_Compatible(const uint32_t tamanyos[kNumTamanyosEngine], int mask,
                                                     const char* version, DString& error) {
    bool iguales = mask == CalcMaskDefineC();
    for (int i = 0; i < kNumTamanyosEngine; ++i)
        if (tamanyos[i] != tamanyos_[i]) iguales = false;
    if (!iguales) {
        DString linea = "Error sizeof dll ";
        for (int i = 0; i < kNumTamanyosEngine; ++i) {
            if (tamanyos[i] == tamanyos_[i]) continue;
            // This library's size comes first, then the caller's: if config is 1208 bytes here and
            // 1200 there, the line gets "config: 1208:1200".
            linea << kEtiquetasTamanyo[i] << static_cast<int>(tamanyos_[i]) << ":"
                  << static_cast<int>(tamanyos[i]);
        }
        if (mask != CalcMaskDefineC()) linea << "mask 1:" << mask << " 2: " << CalcMaskDefineC();
        Anota(linea.c_str(), true);
        error = "sizeof error dll";
        return false;
    }
    // A null version counts as a mismatch, and the comparison is exact, so any difference in the
    // text refuses the start.
    if (!version || std::strcmp(version, GetVersionAppDll()) != 0) {
        error = "Incorrect dll-exe versions";
        return false;
    }
    return Inicializa1(error);
}

// Judge the outcome by the return value and not by error, which may hold the hardware library's
// message even when the result is true. The creation steps test for what already exists, so a call
// repeated after a failure does not create it twice.
bool TQuorvGPSEngineInterface::Inicializa1(DString& error) {
    Anota("Inicializa1-1");
    if (config_->num_idioma < 0) config_->num_idioma = 0;

    Anota("Inicializa1-11");
    // Inicializa0 must have run before this. Going straight to stage 2 would stop it from ever
    // starting its subsystems, while the destructor, which tests for stage 1 or more, would still
    // release them.
    if (etapa_ < 2) {
        RegistroCodePages().Carga_CodePages();
        g_descargas = new TThreadFileDownload();
        g_descargas->Init();
        etapa_ = 2;
    }

    Anota("Inicializa1-2");
    // The engine runs without the hardware library; its message stays in the error text.
    Carga_QuorvHAL(FuncionesHAL(), error);

    // From here each load runs only if the one before it succeeded, so after a failure no later
    // load can overwrite the error text.
    bool ok = IdiomaGPS() != nullptr || Inicia_Idioma_GPS(error);
    Anota("Inicializa1-3");
    Anota("Inicializa1-333");
    if (ok) ok = ListaDatums().Carga(error);
    Anota("Inicializa1-3333");
    if (ok) ok = ListaProyecciones().Carga(error);
    Anota("Inicializa1-33333");
    if (!ok) {
        Anota(error.c_str());
        return false;
    }

    Anota("Inicializa1-4");
    Lee_Colores_Predeterminados_Config();

    Anota("Inicializa1-5");
    // A separate string, so that a good start of the time zone leaves the hardware library's
    // message in error untouched.
    DString error_zona;
    if (!Inicia_Zona_Horaria(&error_zona)) {
        error = error_zona;
        return false;
    }

    Anota("Inicializa1-6");
    // The viewer is created first because the data object is built on its element; afterwards each
    // is given a pointer to the other.
    if (!visor_) visor_ = Crea_Visor_Engine();
    if (!datos_) datos_ = Crea_Datos_Engine(visor_ ? visor_->Elemento() : nullptr);
    if (visor_) visor_->Pon_Datos(datos_);
    if (datos_) {
        datos_->Pon_Visor(visor_);
        datos_->Pon_Nombres_Colecciones();
    }

    std::string exe = plat::Carpeta_Programa() + "/" + program_invocation_short_name;
    // A longer path is cut to its first 260 bytes.
    if (exe.size() > kMaxRutaExe) exe.resize(kMaxRutaExe);
    config_->Path_EXE = exe.c_str();

    if (!g_recursos) g_recursos = plat::Libreria_Carga("QuorvResources.dll");
    if (!g_recursos) {
        error = "Error loading QuorvResources.dll";
        return false;
    }
    Anota("Inicializa1-2");
    return true;
}

// Plug-in errors are shown in the system's box, not through the host's callback, and do not stop
// the start; Inicializa2 decides afterwards whether the indispensable plug-in is there.
void TQuorvGPSEngineInterface::InitPlugIns() {
    DString errores;
    PlugIns_Inicia(errores);
    if (!errores.IsEmpty())
        plat::Caja_Mensaje_Sistema(errores.c_str(), Texto_Idioma("DuvidAZI", 1).c_str(), 16);
}

// For a main window that goes away before the engine: the data object and both window accessors
// stop handing it out.
void TQuorvGPSEngineInterface::Suelta_Ventana_Principal() {
    if (datos_) datos_->Pon_Ventana_Principal(nullptr);
    g_ventana_principal = nullptr;
    g_ventana_dialogos = nullptr;
}

bool TQuorvGPSEngineInterface::Inicializa2(DString& error) {
    Anota("Inicializa2-1");
    TServiciosEngine& s = ServiciosEngine();
    if (datos_) datos_->Pon_Ventana_Principal(g_ventana_principal);
    if (visor_) visor_->Pon_Ventana(ventana_visor_);
    // The entries of this service table are optional function pointers, hence the test before each
    // call here and in the destructor.
    if (s.comunicacion_pon_ventana) s.comunicacion_pon_ventana(g_ventana_principal);
    Crea_Hipsometrico();
    Hipsometrico()->Carga_Config();

    DString temporal = "dir temp: ";
    temporal << static_cast<DString>(config_->Temporal);
    Anota(temporal.c_str(), true);

    InitPlugIns();
    if (s.crea_lista_protocolos) s.crea_lista_protocolos();
    TListaMapasPlugIn* plugins = ListaPlugIns();
    if (!plugins || !plugins->Hay_PlugIn_PNG()) {
        error = "Error: QuorvPlugIn_PNG file not loaded";
        return false;
    }

    plat::TEstadoMemoria m;
    plat::Estado_Memoria(m);
    // The scarcer of virtual and physical memory sets the limit. With 8 GiB virtual and 2 GiB
    // physical free, 2048 MiB is capped to 512 and the cache gets 494.
    uint64_t menor = m.virtual_disponible < m.fisica_disponible ? m.virtual_disponible : m.fisica_disponible;
    int64_t mb = static_cast<int64_t>(menor >> 20);
    if (mb > kMaxMemoriaCacheRaster) mb = kMaxMemoriaCacheRaster;
    int64_t cache = mb - kReservaCacheRaster;
    DString linea = "Memory: ";
    linea << static_cast<int64_t>(mb) << "Mb "
          << " [" << static_cast<int64_t>(m.virtual_disponible) << ","
          << static_cast<int64_t>(m.fisica_disponible) << "] "
          << "raster cache=" << static_cast<int64_t>(cache);
    Anota(linea.c_str());
    // With less than 21 MiB free the result falls below 3, or even below zero, and the configured
    // cache size is kept.
    if (cache >= 3) config_->Maximum_MegaRAM_Cache_Maps_v25 = static_cast<int>(cache);
    return true;
}

void TQuorvGPSEngineInterface::OnTimerBeat() {
    if (visor_ && visor_->En_Play()) visor_->Msg_Timer_Play();
    uint32_t ahora = GetTickCountAdv();
    // The first beat saves the accumulated figures at once; later saves wait until more than
    // kIntervaloFlota ticks have passed since the last.
    if (!g_flota_hecha || g_tick_flota + kIntervaloFlota < ahora) {
        g_flota_hecha = true;
        g_tick_flota = ahora;
        if (datos_) datos_->Guarda_Acumulados();
    }
    TFuncionesHAL& hal = FuncionesHAL();
    if (g_latido == 0 && hal.HAL_DisableUSBFunction) hal.HAL_DisableUSBFunction();
    // Memory is looked at on the first beat and then on every 128th, since g_latido is raised only
    // at the end of the function.
    if (g_latido % kLatidosMemoria == 0) {
        plat::TEstadoMemoria m;
        plat::Estado_Memoria(m);
        uint64_t libre = m.virtual_disponible >> 10;
        // Once memory has been low, g_memoria_baja stays set, so each later check writes its line
        // even if memory recovers, which lets the log show how the figures develop.
        if (libre < kMemoriaBajaKb || g_memoria_baja) {
            TServiciosEngine& s = ServiciosEngine();
            TDibCache* iconos = DibCache();
            // The order is the order in the log line: icons, cell cache, vector cache, maps, data
            // object, user interface. All are in bytes here and written in KiB.
            int64_t figuras[6] = {
                iconos ? iconos->MemoriaUsada() : 0,
                Memoria_Cache_Celdas(),
                s.memoria_cache_vectorial ? s.memoria_cache_vectorial() : 0,
                datos_ ? datos_->Memoria_Mapas() : 0,
                datos_ ? datos_->Memoria_Usada() : 0,
                callbacks_.Memoria_UI(),
            };
            DString linea = "Memory Low: ";
            linea << "free=" << static_cast<int64_t>(libre) << "kb ";
            for (int i = 0; i < 6; ++i) {
                if (i) linea << ",";
                linea << static_cast<int64_t>(figuras[i] >> 10);
            }
            Anota(linea.c_str(), true);
            g_memoria_baja = true;
        }
    }
    ++g_latido;
}

void TQuorvGPSEngineInterface::ReloadMenus() {
    Anota("TQuorvGPSEngineInterface::ReloadMenus\n", true);
    DString error;
    // The error text is local and the loop does not stop on it, so one menu that cannot be read
    // does not keep the others from being read.
    for (int i : kOrdenMenusEngine) comandas_[i]->Lee(error);
}

// Stops the activity but keeps the objects; the destructor does the rest. It calls
// Borra_Thread_Start and Libera_QuorvHAL again, so both must tolerate a second call.
void TQuorvGPSEngineInterface::Close(bool) {
    EnergiaPantalla().Retroiluminacion(false);
    // The start-up thread's catalogue scan asks the plug-ins about every file: it ends before they go.
    if (visor_) visor_->Borra_Thread_Start();
    if (TListaMapasPlugIn* l = ListaPlugIns()) l->Libera_PlugIns();
    Libera_QuorvHAL(FuncionesHAL());
}

TQuorvGPSEngineInterface::~TQuorvGPSEngineInterface() {
    TServiciosEngine& s = ServiciosEngine();
    // No frame of another start may reach the window after this.
    Instancia_Libera();
    CanalAPI().Cierra_Colas();
    if (visor_) visor_->Borra_Thread_Start();
    // The live-tracking sender's worker reads settings and logs: it ends first.
    Libera_Envio_Posiciones();
    // The data object goes while the viewer it points to still exists.
    delete datos_;
    datos_ = nullptr;
    delete visor_;
    visor_ = nullptr;
    Libera_QuorvHAL(FuncionesHAL());
    if (g_recursos) plat::Libreria_Libera(g_recursos);
    g_recursos = nullptr;
    // The tests on etapa_ limit these releases to what Inicializa0 started, so an interface
    // destroyed right after construction skips them.
    if (etapa_ >= 1) Dispositivo_Libera();
    Libera_Idioma_GPS();
    Libera_Campos_Registrados();
    ListaDatums().Vacia();
    if (etapa_ >= 1) {
        Retira_Servicios_Relieve();
        Mapas_Libera();
    }
    if (s.libera_cache_vectorial) s.libera_cache_vectorial();
    Libera_Unidades();
    ListaProyecciones().Libera();
    if (etapa_ >= 1) Elementos_Libera();
    PlugIns_Libera();
    Graficos_Libera();
    if (s.libera_sonidos) s.libera_sonidos();
    delete g_descargas;
    g_descargas = nullptr;
    if (etapa_ >= 1) {
        Web_Libera();
        Intercambio_Libera();
        // The shared segment manager goes before the tracks it may be aimed at.
        TManagerTramos::Libera();
        Retira_Ajustes_Tracks();
        Tracks_Libera();
        Paginas_Ajustes_Libera();
    }
    Libera_Menus_Engine();
    if (s.libera_protocolos) s.libera_protocolos();
    Libera_Hipsometrico();
    if (s.libera_tienda) s.libera_tienda();
    // The globals are cleared only now, so code run by the releases above can still reach the
    // interface and its callbacks.
    g_ventana_principal = nullptr;
    g_ventana_dialogos = nullptr;
    g_instancia = nullptr;
    g_interface = nullptr;
    // The configuration, then the log (inside the base library's release) go last, so that the
    // others may read settings and log while they go.
    Libera_Config();
    Base_Libera();
}
