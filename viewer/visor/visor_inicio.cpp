// Start-up loading, workspaces and closing: the two start-up stages the splash page calls, the
// start-up thread, the data-folder check, the catalogue scan, the workspace files and the
// preparation for closing.
#include "viewer/visor/visor_inicio.h"

#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "base/files/fitx_utils.h"
#include "base/monitors/procesos_lentos.h"
#include "base/monitors/reloj_tierra.h"
#include "base/services/servicios.h"
#include "elements/capas/capa_polilineas.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/interfaz/engine_interface.h"
#include "engine/perfil/cjto_fitx_perfil.h"
#include "maps/catalogo/indice_mapas.h"
#include "maps/conjunto/cjto_charts.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/window/ventana_ui.h"
#include "settings/config/config.h"
#include "viewer/visor/visor_ficheros.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// ---- requests run on the main window's thread ----------------------------------------------------

struct TPeticionVisor {
    // The request is shared by the thread that waits and the window's thread, so whichever lets go
    // last frees it.
    std::function<void()> funcion;
    // Both flags are read and written under g_mtx_peticiones. Once empezada is set the waiting
    // thread can no longer withdraw the request.
    bool empezada = false, hecha = false;
};

// Guards the map, the id counter and the flags of the requests, but is not held while a request's
// function runs.
std::mutex g_mtx_peticiones;
std::condition_variable g_cv_peticiones;
// The window message carries an id and not a pointer, so a message that arrives after its request
// was withdrawn simply finds nothing.
std::map<intptr_t, std::shared_ptr<TPeticionVisor>> g_peticiones;
intptr_t g_siguiente_peticion = 1;


// Mode 1 is on-road; without the setting the value is 0 and the answer is false.
bool En_OnRoad() {
    return Config_LeeInt("TiempoReal", "OffRoadOnRoadMode", 0) == 1;
}

// "CambioMapa_MovingMap" of the current routing profile (on when there are no settings).
bool Cambio_Mapa_Moving_Map() {
    TConfig* c = Config();
    return !c || c->CambioMapa_MovingMap.GetValor() != 0;
}

bool Hay_Red_Routing(TDatos_QuorvGPS& hub) {
    return hub.mapSet.Hay_Mapa_Vectorial_Con(kVectorialConRed);
}

// A data folder with a trailing separator, blanks trimmed.
DString Carpeta_Datos(DString c) {
    // " /data/maps " becomes "/data/maps/". An empty text stays empty, which Comprueba_Carpetas
    // relies on to skip folders that are not set.
    c.Trim();
    const int n = c.strlen();
    if (n > 0 && !Es_Separador_Nombre(c[n - 1])) c << "/";
    return c;
}

// Proceso_Lento hands its body a single untyped pointer, so the viewer and the scan flag travel
// together in this struct.
struct TEscaneo {
    TVisor_QuorvGPSPocket* visor;
    bool escanear;
};

// Goes back into Indexa_Mapas, now with a monitor, which selects the branch that does the work.
// forzar is true so that the indexed flag cannot turn the call away.
bool Cuerpo_Escaneo(void* user, DString&, TMonitorProc* monitor) {
    TEscaneo& e = *static_cast<TEscaneo*>(user);
    e.visor->Indexa_Mapas(monitor, true, e.escanear);
    return true;
}

// The names of a workspace list, the folder rule applied: a name without a folder gets the one
// given; empty names are skipped, and so are names without an extension when asked.
void Anyade_Lista(Vector<TStringNomFitx>& ficheros, const VectorP<TStringNomFitx>& lista,
                  const DString& carpeta, bool con_extension) {
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        if (!lista.Hay_Elem(i)) continue;
        // A copy, so that adding the folder does not alter the workspace record.
        TStringNomFitx f = lista[i];
        if (f.IsEmpty()) continue;
        if (con_extension && *f.extension() == 0) continue;
        // With the folder "/data/", "a.trk" becomes "/data/a.trk", while a name that has a folder
        // keeps it.
        f.Anyade_dir_sinotiene(carpeta.c_str());
        ficheros.Anyade(f);
    }
}

}  // namespace

// Blocks the calling thread until f has run on the window's thread. False means that f did not
// run: no window, a failed post, or a stop before it began.
bool Ejecuta_En_Ventana_Visor(TVisor_QuorvGPSPocket& visor, TMonitorProc& monitor, std::function<void()> f) {
    plat::TVentanaUI* v = visor.Ventana_Principal();
    if (!v) return false;
    // On the window's own thread f runs directly: waiting here for a posted message would block
    // the very thread that has to handle it.
    if (v->En_Hilo_Ventana()) {
        f();
        return true;
    }
    auto p = std::make_shared<TPeticionVisor>();
    p->funcion = std::move(f);
    intptr_t id = 0;
    {
        std::lock_guard<std::mutex> l(g_mtx_peticiones);
        id = g_siguiente_peticion++;
        // Registered before posting, because the window may handle the message before Post
        // returns.
        g_peticiones[id] = p;
    }
    if (!v->Post(kMsgPeticionVisor, id, 0)) {
        std::lock_guard<std::mutex> l(g_mtx_peticiones);
        g_peticiones.erase(id);
        return false;
    }
    std::unique_lock<std::mutex> l(g_mtx_peticiones);
    // A stop ends the wait only while the request has not started. After that the wait lasts until
    // f ends, since f may use references to the caller's data, as the routing request does with
    // the monitor.
    g_cv_peticiones.wait(l, [&] { return p->hecha || (!p->empezada && monitor.HayStop()); });
    g_peticiones.erase(id);
    return p->hecha;
}

// False means that the id is unknown, which is normal when the waiting thread gave up before the
// message was handled.
bool Atiende_Peticion_Visor(intptr_t id) {
    std::shared_ptr<TPeticionVisor> p;
    {
        std::lock_guard<std::mutex> l(g_mtx_peticiones);
        auto it = g_peticiones.find(id);
        if (it == g_peticiones.end()) return false;
        p = it->second;
        // Set under the same lock as the lookup, so the waiting thread either withdraws the
        // request before this point or waits for it to finish.
        p->empezada = true;
    }
    // An exception must not reach the window's message handling. The request still counts as done,
    // so the waiting thread is released and gets true.
    try {
        if (p->funcion) p->funcion();
    } catch (...) {
        RegistraComun("catch(...) en TThreadStart::Peticion_Ventana", true);
    }
    {
        std::lock_guard<std::mutex> l(g_mtx_peticiones);
        // Changed under the lock, so the waiter cannot test the flag, miss the notification and
        // then sleep on.
        p->hecha = true;
    }
    g_cv_peticiones.notify_all();
    return true;
}

// Taking and releasing the lock first closes a gap: a waiter that has just read the monitor as not
// stopped is truly asleep by the time the notification goes out.
void Despierta_Peticiones_Visor() {
    { std::lock_guard<std::mutex> l(g_mtx_peticiones); }
    g_cv_peticiones.notify_all();
}

// ---- the start-up thread -----------------------------------------------------------------------

TThreadStart::TThreadStart(TVisor_QuorvGPSPocket* v) : TThreadKVX("ThreadStartZelnor"), visor(v) {}

// Destruction waits without limit for the thread to end; the 4 seconds only decide when one line
// goes to the log.
TThreadStart::~TThreadStart() {
    // The cancel comes before the wake-up because the waiting condition reads the monitor. The
    // other way round, the thread could wake, see no stop and sleep again.
    monitor.Cancelar();
    // Without this, destroying the object on the window's thread could hang: the body would wait
    // for a request that this same thread is no longer free to run.
    Despierta_Peticiones_Visor();
    // The body uses the viewer: it is never left running behind the object.
    const uint32_t inicio = plat::Tick_Ms();
    bool avisado = false;
    while (Running() && !terminado.load()) {
        if (!avisado && plat::Tick_Ms() - inicio > 4000) {
            RegistraComun("ThreadStartZelnor: still running after 4 s, waiting", true);
            avisado = true;
        }
        plat::Duerme(10);
    }
    while (Running()) plat::Duerme(1);
}

int TThreadStart::Run() {
    SetPrioridadActual(2);
    visor->Carga_Inicio_Hilo(monitor);
    // Set after the last use of the viewer; the destructor then only waits for the thread itself
    // to wind down.
    terminado = true;
    return 0;
}

// Runs on the start-up thread. The steps that open maps or read the current navigation are sent to
// the window's thread, and a stop is looked for between the long steps.
void TVisor_QuorvGPSPocket::Carga_Inicio_Hilo(TMonitorProc& monitor) {
    // Not forced, so the scan is skipped when Carga_AutoOpen1 has already indexed the maps for the
    // on-road mode.
    Indexa_Mapas(&monitor, false, Config_LeeBool("Mapa", "Scan_forMaps_At_Start", true));
    if (!Datos || monitor.HayStop()) return;
    if (Config_LeeBool("Mapa", "LoadAllMaps", false))
        Ejecuta_En_Ventana_Visor(*this, monitor, [this] {
            TBloqueoCatalogo bloqueo;
            // Only a start that opened no map takes the whole catalogue: emptying the set would
            // throw away the maps of the workspace or file the start opened, and the moving map
            // would open the same map again at the first fix. The setting stays for such a start.
            if (Datos->mapSet.Sin_Mapas()) Datos->mapSet.Carga_Mapas_Catalogo();
        });
    if (monitor.HayStop()) return;
    if (En_OnRoad())
        Ejecuta_En_Ventana_Visor(*this, monitor,
                                 [this, &monitor] { Abre_Mapa_Routing(false, 0, &monitor, DString()); });
    if (monitor.HayStop()) return;
    {
        // Held for the whole POI load, so code that takes the same lock waits until the files are
        // in.
        std::lock_guard<std::recursive_mutex> l(Cerrojo_Capas());
        Datos->poiFiles.Carga_POIs(&monitor);
    }
    // Turned on only after the maps and POIs; a start that was stopped earlier returns without
    // reaching it.
    API_Posiciones = true;
    // A navigation to a single destination, cut short by the last shut-down, is taken up again.
    Ejecuta_En_Ventana_Visor(*this, monitor, [this] {
        // Only a target that belongs to no parent and has no route qualifies, and a map with a
        // road network must be open. The step just raises a flag and does not restart the
        // navigation itself.
        TDatosMovilMovingMap* m = Datos->fleet.Movil_Actual();
        if (m && Hay_Red_Routing(*Datos) && m->Hay_Navegacion() && m->target && !m->target->GetPadre() &&
            !m->route)
            Retomar_Navegacion = true;
    });
}

// The reset runs the thread's destructor, so this call returns only once the thread has ended.
void TVisor_QuorvGPSPocket::Borra_Hilo_Inicio() {
    Hilo_Inicio.reset();
}

// ---- start-up stages ---------------------------------------------------------------------------

void TVisor_QuorvGPSPocket::Carga_AutoOpen1(const char* fichero, int ancho, int alto, const DString& texto) {
    // Set before anything is opened, so that the zooms and the restored view work with the real
    // size.
    Dc_Pocket.SetViewSize(static_cast<float>(ancho), static_cast<float>(alto));
    // The 3D view the person last had; a workspace's view restored below overwrites the setting.
    const int modo_preferido = Config() ? Config()->Preferred_3Dmode.GetValor() : 0;
    bool abierto = false;
    if (fichero && *fichero) {
        // Every absolute name begins with "/" here: only a name that names nothing counts as none.
        TStringNomFitx f(fichero);
        // A name that does not begin with "/" is tried without checking that it exists. When the
        // test fails, abierto stays false and the last workspace is loaded instead.
        if (fichero[0] != '/' || plat::Existe(f.Nombre_Sistema().c_str())) {
            Abre_Fichero_Sin_Hilo(f, "");
            ActuChecks();
            abierto = true;
        }
    }
    Comprueba_Carpetas(false);
    if (Config_LeeBool("Windows", "Cargar_Ultimos_Objetos", true) && !abierto) {
        TStringNomFitx inicio("start.cjt");
        inicio.Set_Path_AppData();
        // "start.cjt" wins over the workspace saved at the last close, and unlike that one it is
        // not renamed after opening.
        if (TFitxUtils::Existe_Fichero(inicio)) {
            Abre_Espacio(inicio, nullptr, "", true);
        } else if (TFitxUtils::Existe_Fichero(Fichero_Espacio)) {
            Abre_Espacio(Fichero_Espacio, nullptr, "", true);
            // Once opened, the saved workspace is set aside with the extension "cjtold". The next
            // start finds one only if a later close has written it again. The previous "cjtold" is
            // deleted first to free the name.
            TStringNomFitx viejo = Fichero_Espacio;
            viejo.Cambia_Ext("cjtold");
            plat::Borra(viejo.Nombre_Sistema().c_str());
            plat::Mueve(Fichero_Espacio.Nombre_Sistema().c_str(), viejo.Nombre_Sistema().c_str());
        }
        if (En_OnRoad() && Cambio_Mapa_Moving_Map()) Abre_Mapa_Routing(false, 0, nullptr, DString());
        ActuChecks();
    }
    // Second try for on-road mode when no open map has a road network: index the maps, open a
    // routing map, and if there is still none, set the mode to 0 so the next start does not expect
    // it.
    if (Datos && En_OnRoad() && Cambio_Mapa_Moving_Map() && !Hay_Red_Routing(*Datos)) {
        Indexa_Mapas(nullptr, false, true);
        Abre_Mapa_Routing(false, 0, nullptr, DString());
        if (!Hay_Red_Routing(*Datos)) {
            Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 0);
            if (TCallbacksHost* c = CallbacksEngine()) c->Skin_Changed();
        }
    }
    if (Datos && Config_LeeBool("Balizas", "Use_Active_WPT_File", true)) {
        Datos->waypointFiles.Crea_Balizas_Defecto();
        Zoom_Todo(true, nullptr);
    }
    // A workspace that brought the view back in 2D (the demo's names only its maps) leaves the 3D
    // view the person chose; one saved in 3D has restored its own cameras.
    if (modo_preferido != 0 && Dc->Modo_3D() == 0) {
        // Cambia_Modo_3D takes the mode as text, so the number is written out first.
        DString modo;
        modo << modo_preferido;
        Cambia_Modo_3D(modo.c_str());
    }
    // A "zelnor://navigateto/" text starts its navigation; any other text is left alone.
    Abre_Link_Navegacion(texto.c_str());
}

void TVisor_QuorvGPSPocket::Carga_AutoOpen2() {
    if (Config_LeeBool("Com", "ActivateMovingMap_at_Start", false)) Activa_Moving_Map(1);
    if (std::strstr(Config_LeeString("Windows", "UIPageInitialSteps", "").c_str(),
                    "stepShowPageIdioma:never"))
        Sonidos_Movil().Instala_Pack_Sonidos();
    // The setting is cleared only after the person accepts and Lista_Descargas succeeds; otherwise
    // the question comes back at the next start.
    if (Datos && Config_LeeBool("Directorios", "HasToDownloadDemoData", false)) {
        // idioma-lineas: Opciones 269, DuvidAZI 1
        if (Datos->MessageBox(Texto_Idioma("Opciones", 269).c_str(),
                              Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), 4) == 6 &&
            Lista_Descargas(0))
            Config_EscribeBool("Directorios", "HasToDownloadDemoData", false);
    }
    const int comanda = Config_LeeInt("General", "ExecCommand_at_Start", 0);
    if (comanda > 0) {
        Ejecuta_Comanda(comanda, 0, nullptr, -1);
        // With command 2425 the second stage ends here, so the start-up thread does not run and
        // neither do its map scan and POI load.
        if (comanda == 2425) return;
    }
    // The old thread has to be gone before a new one is built: assigning over the pointer would
    // create the second one while the first still existed.
    Borra_Hilo_Inicio();
    Hilo_Inicio = std::make_unique<TThreadStart>(this);
    if (!Hilo_Inicio->Start()) Hilo_Inicio.reset();
}

// With crear false it only looks and asks; a yes calls it again with true, which creates the
// folders and returns, so it nests just once.
void TVisor_QuorvGPSPocket::Comprueba_Carpetas(bool crear) {
    TConfig* c = Config();
    if (!c || !Datos) return;
    const DString carpetas[4] = {
        Carpeta_Datos(c->Dir_Datos(0)), Carpeta_Datos(Config_LeeString("Directorios", "POIs", "")),
        Carpeta_Datos(c->Dir_Mapas(0)), Carpeta_Datos(Config_LeeString("Directorios", "SpeedCams", ""))};
    // A folder that is not set does not count as missing: with three existing folders and one
    // empty setting nothing is asked.
    bool todas = true;
    for (const DString& d : carpetas)
        if (!d.IsEmpty() && !plat::Es_Carpeta(TStringNomFitx(d.c_str()).Nombre_Sistema().c_str()))
            todas = false;
    if (todas) return;
    // idioma-lineas: Menu 235, Menu 236, Menu 237, DuvidAZI 1
    const DString titulo = Texto_Idioma(SECCION_DUVIDAZI, 1);
    if (crear) {
        for (const DString& d : carpetas)
            if (!d.IsEmpty()) TFitxUtils::Crea_Directorio(TStringNomFitx(d.c_str()), false);
        Datos->MessageBox(Texto_Idioma("Menu", 236).c_str(), titulo.c_str(), 0);
        return;
    }
    if (Datos->MessageBox(Texto_Idioma("Menu", 235).c_str(), titulo.c_str(), 4) == 6)
        Comprueba_Carpetas(true);
    else
        Datos->MessageBox(Texto_Idioma("Menu", 237).c_str(), titulo.c_str(), 0);
}

void TVisor_QuorvGPSPocket::Indexa_Mapas(TMonitorProc* monitor, bool forzar, bool escanear) {
    // Later calls cost nothing once the maps are indexed, unless forzar asks for the work again.
    if (Mapas_Indexados && !forzar) return;
    if (!Datos || !Datos->catalogue) return;
    // With a monitor the index is updated on the calling thread. Without one the work goes through
    // Proceso_Lento, whose body calls this method again with a monitor.
    if (monitor) {
        if (monitor->HayStop()) return;
        TProgresoEscaneo progreso;
        // The same catalogue lock is taken when the start-up loads every map, so the index does
        // not change under that load.
        TBloqueoCatalogo bloqueo;
        Datos->catalogue->Actualiza_Indice(&progreso, escanear);
    } else {
        TEscaneo e{this, escanear};
        DString resultado;
        // idioma-lineas: Mapas 54, DuvidAZI 1
        Proceso_Lento(Cuerpo_Escaneo, &e, resultado, Texto_Idioma("Mapas", 54).c_str(),
                      Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), false);
    }
    Mapas_Indexados = true;
}

// ---- workspaces --------------------------------------------------------------------------------

bool TVisor_QuorvGPS_Comun::Abre_Espacio(const TStringNomFitx& fichero, DString* texto, const char* opciones,
                                         bool prepara) {
    if (!Datos) return false;
    // These formats hold elements and not a workspace: they are added to what is already open,
    // with no closing first and no view to restore.
    if (fichero.es_extension("gpx") || fichero.es_extension("kmz") || fichero.es_extension("kml")) {
        DString error;
        return Datos->Abre_Fichero_Elementos(fichero, error, opciones) != nullptr;
    }
    // Passing false matters: Borra_Todo then does not save, so the workspace file about to be read
    // is not overwritten with the current state.
    if (prepara && !Prepara_Cierre(false)) return false;
    TVistaGuardada espacio;
    DString error;
    if (!espacio.Lee(fichero, error)) {
        if (texto) *texto = error;
        return false;
    }
    TConfig* c = Config();
    const DString datos = c ? c->Dir_Datos(0) : DString();
    const DString mapas = c ? c->Dir_Mapas(0) : DString();
    // Gathers everything into one list for a single open, with the maps first. Map names are used
    // as stored, while the other lists get a folder when they have none.
    Vector<TStringNomFitx> ficheros(10, 10);
    for (int i = 0; i < espacio.mapas.Num_Elem(); ++i)
        if (espacio.mapas.Hay_Elem(i)) ficheros.Anyade(TStringNomFitx(espacio.mapas[i].nombre.c_str()));
    Anyade_Lista(ficheros, espacio.tracks, datos, false);
    Anyade_Lista(ficheros, espacio.balizas, datos, false);
    // Elevation models take the maps folder; tracks, waypoints and routes take the data folder.
    Anyade_Lista(ficheros, espacio.relieves, mapas, false);
    Anyade_Lista(ficheros, espacio.rutas, datos, true);
    // Applied before opening, so the files load with the saved view in place, and again afterwards
    // because opening them can move it.
    Restaura_Vista(espacio);
    if (ficheros.Num_Elem() > 0) Abre_Ficheros(ficheros, 0, false, -1, opciones);
    Restaura_Vista(espacio);
    return true;
}

// Writes the view and the names of the open files, not their contents. The error text is filled
// only when writing fails.
bool TVisor_QuorvGPS_Comun::Guarda_Espacio(const TStringNomFitx& fichero, DString* texto) {
    if (!Datos) return false;
    TVistaGuardada espacio;
    // A view that cannot be taken ends the save here, before the file on disk is touched.
    if (!Guarda_Vista(espacio)) return false;
    TDatos_QuorvGPS& hub = *Datos;
    for (int i = 0; i < hub.mapSet.Num_Mapas(); ++i) {
        TMapa* m = hub.mapSet.GetMapa(i);
        if (!m || m->Es_Vacio()) continue;
        TFitxPerfil* f = espacio.mapas.Anyade_Nuevo();
        f->nombre = m->nombre.d_str();
    }
    // Tracks with flag 0x1 are new ones without a saved file, so there would be nothing to open
    // again; elevation models and routes get the same test.
    for (int i = 0; i < hub.tracks.Num_Vuelos(); ++i)
        if (TVolGPS* t = hub.tracks.Vuelo(i); t && !t->Flag(0x1)) *espacio.tracks.Anyade_Nuevo() = t->nombre;
    for (int i = 0; i < hub.waypointFiles.Num_Ficheros(); ++i)
        if (TBalizas* b = hub.waypointFiles.Fichero(i)) *espacio.balizas.Anyade_Nuevo() = b->nombre;
    for (int i = 0; i < hub.elevationModels.Num_Propios(); ++i)
        if (TMapa* r = hub.elevationModels.Propio(i); r && !r->Flag(0x1))
            *espacio.relieves.Anyade_Nuevo() = r->nombre;
    for (int i = 0; i < hub.routes.rutas.Num_Elem(); ++i)
        if (hub.routes.rutas.Hay_Elem(i) && !hub.routes.rutas.Elem(i)->Flag(0x1))
            *espacio.rutas.Anyade_Nuevo() = hub.routes.rutas.Elem(i)->nombre;
    DString error;
    const bool r = espacio.Guarda(fichero, error);
    if (!r && texto) *texto = error;
    return r;
}

// ---- closing -----------------------------------------------------------------------------------

bool TVisor_QuorvGPS_Comun::Prepara_Cierre(bool parar_tiempo_real, int) {
    if (Datos && Datos->fleet.Movil_Activo_Sin_Seleccion()) {
        // Position input is switched off before the fleet is stopped. The fleet keeps running when
        // the moving map is set to start by itself.
        API_Posiciones = false;
        if (!Config_LeeBool("Com", "ActivateMovingMap_at_Start", false)) Datos->fleet.Para_Todo();
    }
    Para_Detalle_Itinerario();
    // These pointers refer to elements that Borra_Todo is about to free, so they are cleared
    // first.
    Elemento_Seguido = nullptr;
    Elemento_Resaltado = nullptr;
    if (Datos) Datos->currentElement = nullptr;
    Borra_Todo(parar_tiempo_real);
    return true;
}

void TVisor_QuorvGPS_Comun::Borra_Todo(bool flag) {
    RegistraComun("Clear_All_2\n", true);
    if (!Datos) return;
    TDatos_QuorvGPS& hub = *Datos;
    // The real-time threads are stopped before the fleet they feed is emptied.
    if (flag) hub.fleet.Para_Threads_TiempoReal(-1);
    hub.fleet.Vacia();
    // Has to come before the sets are emptied below, or the workspace would be saved without
    // files. It depends on the same setting that makes Carga_AutoOpen1 read it back.
    if (flag && Config_LeeBool("Windows", "Cargar_Ultimos_Objetos", true))
        Guarda_Espacio(Fichero_Espacio, nullptr);
    Dc->Borra_Proyeccion();
    {
        // The inner block ends the object's life as soon as the sets are empty, before the zoom
        // and the repaint.
        TRelojTierra reloj(true);
        hub.mapSet.Vacia();
        hub.waypointFiles.Vacia();
        hub.routes.Vacia();
        hub.tracks.Vacia();
        hub.elevationModels.Vacia();
        hub.mapSet.Actualiza_Orden_Mapas();
    }
    // Cleared so that it does not go on pointing at something that went with the emptied sets.
    Ultima_Alarma = nullptr;
    Zoom_Todo(true, nullptr);
    Dc->Guarda_Escala(-1.0);
    Dc->Notifica_Botones(3);
    Solicita_Repintado(&Opciones_Repinta_Defecto());
}
