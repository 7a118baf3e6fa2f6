// The navigation, routing and replay commands: navigating by a text (the default navigation, the
// last destination, a chosen waypoint, track or route, a file and a point in it), stepping the
// target point, cancelling and recalculating, the routing and traffic options, the on-road and
// off-road modes, the emergency mode, the home destination, and the replay of a track (start,
// pause, fast forward, rewind, stop, the marked points). The navigation itself is
// visor_navegacion.cpp's; these commands drive it.
#include <strings.h>

#include <initializer_list>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "base/strings/palabras.h"
#include "elements/ficheros/registro_log_data.h"
#include "elements/geocode/geocode.h"
#include "elements/model/bloqueo_elemento.h"
#include "elements/waypoints/balizas.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/interfaz/engine_interface.h"
#include "maps/conjunto/cjto_charts.h"
#include "platform/caja_mensaje.h"
#include "settings/config/config.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// The host's own command asked for by the single word "N".
constexpr TComandasQuorvGPS kComandaHostNavegacion = 3001;
// The list dialog of a choice that navigates, and its menu flags.
constexpr int kListaNavega = 147;
constexpr int kFlagsListaNavega = 8;
// Yes and no with the question icon.
constexpr int kEstiloPregunta = plat::kMB_ICONQUESTION | plat::kMB_YESNO;
// The nearest distance of a route between two places.
constexpr float kCercaniaLugares = 20.0f;
// The track naming that closes the recorded track when a track or route is followed by text.
constexpr int kNombradoCierraTrack = 5;

// Precondition: the configuration is already installed, since the pointer is followed without a
// test. The functions of this file that read settings depend on it.
TConfig& C() {
    return *Config();
}

// An unchecked downcast: the view must really be a TVisor_QuorvGPSPocket. The home and go-to-place
// commands rely on this.
TVisor_QuorvGPSPocket& Pocket(TVisor_QuorvGPS_Comun& v) {
    return static_cast<TVisor_QuorvGPSPocket&>(v);
}

TDatosMovilMovingMap* Movil(TVisor_QuorvGPS_Comun& v) {
    return v.Datos ? v.Datos->fleet.Movil_Actual() : nullptr;
}

bool Navega(TVisor_QuorvGPS_Comun& v) {
    TDatosMovilMovingMap* m = Movil(v);
    return m && m->Hay_Navegacion();
}

bool Hay_Movil_Activo(TVisor_QuorvGPS_Comun& v) {
    return v.Datos && v.Datos->fleet.Hay_Movil_Activo();
}

bool Moving_Map_Activo(TVisor_QuorvGPS_Comun& v) {
    return v.Datos && v.Datos->fleet.Moving_Map_Activo();
}

// A toggle of a command, or with a non-empty text its integer (non-zero: on).
bool Valor_O_Alterna(const char* texto, bool actual) {
    // Here every non-zero number means on: "0" gives false, "2" and "-1" give true, and a null or
    // empty text inverts the current value.
    const DString p(texto ? texto : "");
    return p.IsEmpty() ? !actual : p.atoi() != 0;
}

// The track the replay starts on: the first loaded track with point times.
TVolGPS* Track_Reproduccion(TDatos_QuorvGPS& h) {
    for (int i = 0; i < h.tracks.Num_Vuelos(); ++i)
        if (TVolGPS* t = h.tracks.Vuelo(i); t && !t->Sin_Tiempos()) return t;
    return nullptr;
}

// The index of the point of a name in a track (its vertices) or a route (its route points); -1.
int Punto_Con_Nombre(TTrackRutaBase& e, const char* nombre) {
    // A route is searched by its own route points, so the index returned counts those; for a track
    // it counts vertices. The caller passes it as the start for the same element, so the two never
    // mix.
    if (!e.Es_Track(0, 0)) return e.Busca_Baliza_Nombre(nombre);
    DString n;
    for (int i = 0; i < e.Num_Vertices(); ++i) {
        e.Nombre_Vertice(n, i);
        // Vertices without a name are skipped, case is ignored, and the first match wins when
        // names repeat.
        if (!n.IsEmpty() && strcasecmp(n.c_str(), nombre) == 0) return i;
    }
    return -1;
}

// A place of a waypoint (its texts and position), or of a bare position.
TGeoCode Lugar_De(TBaliza& w) {
    TGeoCode g;
    g = w;
    return g;
}

// Just the position is filled in. The place brings no text of its own, which is the case
// Ruta_Entre_Lugares checks with Sin_Nombre.
TGeoCode Lugar_En(const TPuntoCoord& p) {
    TGeoCode g;
    g.posicion = p;
    return g;
}

bool Sin_Nombre(const TGeoCode& g) {
    DString t;
    g.A_StrCurt(t);
    return t.IsEmpty();
}

// ---- navigating by text ------------------------------------------------------------------------

// A collection's loaded elements go (the modified ones and the logs being recorded stay, so that
// nothing unsaved is lost), then its list offers a choice to navigate.
void Elige_Para_Navegar(TVisor_QuorvGPS_Comun& v, char coleccion) {
    TDatos_QuorvGPS& h = *v.Datos;
    // The pointers are gathered first and unloaded afterwards, so the collections are not being
    // walked by index while UnLoad runs on their elements.
    VectorP<TElementoGPS> cargados(10, 10, false);
    TElementoGPS* lista = nullptr;
    switch (coleccion) {
        case 'W':
            lista = &h.waypointFiles;
            for (int i = 0; i < h.waypointFiles.Num_Ficheros(); ++i)
                cargados.Inserta(h.waypointFiles.Fichero(i));
            break;
        case 'T':
            lista = &h.tracks;
            for (int i = 0; i < h.tracks.Num_Vuelos(); ++i) cargados.Inserta(h.tracks.Vuelo(i));
            break;
        case 'R':
            lista = &h.routes;
            for (int i = 0; i < h.routes.rutas.Num_Elem(); ++i) cargados.Inserta(h.routes.rutas.Elem(i));
            break;
        default:
            // An unknown letter leaves before anything is unloaded or a dialog is opened.
            return;
    }
    for (int i = cargados.Num_Elem() - 1; i >= 0; --i) {
        TElementoGPS* e = cargados.Elem(i);
        // The order of the tests matters. The view must still know the element before Modificado()
        // follows its pointer, because an earlier pass of the loop has unloaded others. An element
        // tied to a mobile of the fleet is kept.
        if (!e || !v.Elemento_Conocido(e, 0) || e->Modificado() || h.fleet.Busca_Movil(e)) continue;
        e->UnLoad();
    }
    TCallbacksHost* c = CallbacksEngine();
    if (!c || !c->Hay_Listas()) return;
    // The list of types ends with -1. It is static, so the pointer given to the host stays valid
    // after this function returns.
    static const TTipoObjetoGPS tipos[] = {TOG_Baliza, static_cast<TTipoObjetoGPS>(-1)};
    const bool balizas = coleccion == 'W';
    // The dialog state is set before the list opens, so that it is ready when the choice arrives:
    // 1 for waypoints, 5 for tracks and routes, with the collection as the element concerned.
    v.DlgStat = balizas ? 1 : 5;
    v.DlgElem = lista;
    c->Listas(lista, kListaNavega, balizas ? tipos : nullptr,
              static_cast<EFlagsContextMenuElemGPS>(kFlagsListaNavega), nullptr);
}

// A file and a point in it: a waypoint file's waypoint, or a track or route from a point on.
void Navega_Fichero(TVisor_QuorvGPS_Comun& v, const char* nombre, const char* punto) {
    TStringNomFitx fichero(nombre);
    // The name is tried as it was given first; just when no such file exists is it looked for in
    // the first data folder.
    if (!TFitxUtils::Existe_Fichero(fichero)) fichero.Set_Path(C().Dir_Datos(0).c_str());
    TElementoGPS* e = v.LoadElement(fichero);
    if (!e) return;
    // Both the class and the declared type must match, so a waypoint container of another kind
    // falls through to the track and route case below.
    if (auto* w = dynamic_cast<TBalizasBase*>(e); w && e->Tipo_Obj() == TOG_Balizas) {
        // Without a point name the first waypoint is taken. An unknown name gives a negative
        // index, and an empty file gives 0 with a count of 0; the range test below stops both.
        const int i = punto ? w->Busca_Baliza_Nombre(punto) : 0;
        if (i < 0 || i >= w->Num_Balizas()) return;
        v.Moving_Map_Goto_Waypoint(w->GetBaliza(i), nullptr, false, 0, true);
        return;
    }
    auto* camino = dynamic_cast<TTrackRutaBase*>(e);
    if (!camino) return;
    const int inicio = punto ? Punto_Con_Nombre(*camino, punto) : 0;
    if (inicio < 0) return;
    camino->Recalcula();
    // The running navigation is cancelled before the new one starts, and after the start index has
    // been resolved, so an unknown point name leaves the present navigation running.
    v.Cancela_Navegacion(false);
    // The cancel drops calculated routes: a file that was one is gone.
    if (!v.Datos->Busca_Track_o_Ruta(camino)) return;
    v.Navega_Ruta(camino, inicio, true);
    // With false the recording setting is left as it is; command 2529 passes true and turns it off
    // as well.
    if (C().Default_Naming_Track.GetValor() == kNombradoCierraTrack) v.Cierra_Track_Grabado(false);
}

int Navega_Texto(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    if (!v.Datos) return 1;
    DString t(texto ? texto : "");
    // "/start" skips the toggle below, so it never cancels a navigation that is already running,
    // and it always uses the default navigation.
    const bool arranque = t == "/start";
    // The command toggles a running navigation off.
    if (!arranque && Navega(v)) {
        v.Cancela_Navegacion(false);
        return 1;
    }
    if (t.IsEmpty() || arranque) t = C().Default_Navigation.Valor();
    // The text is a path of words separated by ">". One word is a special destination, two such as
    // "N>W" open a list, and from three on the third is a file and the fourth a point in it:
    // "N>T>file>point" gives the words 0 to 3.
    TPalabrasStr palabras(t, ">", -1, true);
    const int n = palabras.Numero();
    if (n <= 1) {
        const DString palabra = n == 1 ? DString(palabras[0].c_str()) : DString();
        if (palabra == "#HISTORIC") {
            if (TGeoCode* g = v.Datos->fleet.Primer_Historico()) {
                // A copy, so that the navigation does not work on a place that belongs to the
                // fleet's history. Ir_A_Casa does the same with the home place.
                const TGeoCode lugar(*g);
                Pocket(v).Moving_Map_Goto_Geocode(lugar);
            }
        } else if (palabra == "N") {
            v.Avisa_EjecutaComanda(kComandaHostNavegacion, "");
        }
        return 1;
    }
    if (n == 2) {
        const DString primera(palabras[0].c_str()), segunda(palabras[1].c_str());
        // The second word must be exactly one letter, which names the collection. Longer words are
        // ignored, and Elige_Para_Navegar rejects the letters it does not know.
        if (primera == "N" && segunda.strlen() == 1) Elige_Para_Navegar(v, segunda[0]);
        return 1;
    }
    // The first two words are not looked at here: the type of the loaded element, not the letter
    // in the text, decides how it is navigated.
    const DString fichero(palabras[2].c_str());
    const DString punto = n >= 4 ? DString(palabras[3].c_str()) : DString();
    if (!fichero.IsEmpty()) Navega_Fichero(v, fichero.c_str(), n >= 4 ? punto.c_str() : nullptr);
    return 1;
}

void Estado_Navega_Texto(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    // An item with "/start" is a plain action, so it gets no check style. Both kinds are disabled
    // while no default navigation is configured.
    if (DString(e.texto) != "/start") {
        e.estilo = 1;
        e.marcada = Navega(v);
    }
    e.activa = !C().Default_Navigation.Valor().IsEmpty();
}

// ---- cancelling, stepping, recalculating ----------------------------------------------------------

int Cancela(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    // The command is written to the log, where there is one, before the cancel. This is the one
    // place in this file that cancels with true.
    if (TRegistroLogData* l = RegistroLogData()) l->Registra_F(true, id, false);
    v.Cancela_Navegacion(true);
    return 1;
}

void Estado_Navega(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.activa = Navega(v);
}

int Paso_Objetivo(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    TDatosMovilMovingMap* m = Movil(v);
    // 224 steps back and 225 forward. The test below stops the step at either end, before a
    // question is asked.
    const int paso = id == 224 ? -1 : 1;
    if (!m || !(paso < 0 ? m->Hay_Punto_Anterior() : m->Hay_Punto_Siguiente())) return 1;
    if (C().AskForChangeWaypoint.GetValor()) {
        // idioma-lineas: Menu 571
        const DString pregunta = Texto_Idioma("Menu", 571);
        if (v.Datos->MessageBox(pregunta.c_str(), Titulo_Aplicacion().c_str(), kEstiloPregunta) !=
            plat::kIDYES)
            return 1;
    }
    m->Avanza_Navegacion(paso);
    // The route and its index are read after the step and before the cancel, because the cancel
    // resets the navigation they come from. A mobile without a calculated route needs no more than
    // the step itself.
    TTrackRutaBase* seguido = m->routeState.calcRoute;
    if (!seguido) return 1;
    const int indice = m->routeState.calcRouteIndex;
    v.Cancela_Navegacion(false);
    // The cancel may have removed the route, so its pointer is looked up in the collections before
    // it is used. Navigation then starts again on the same route at the new point.
    if (v.Datos->Busca_Track_o_Ruta(seguido)) v.Navega_Ruta(seguido, indice, true);
    return 1;
}

void Estado_Paso_Objetivo(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TEstadoComanda& e) {
    TDatosMovilMovingMap* m = Movil(v);
    const bool hay =
        m && m->Hay_Navegacion() && (id == 224 ? m->Hay_Punto_Anterior() : m->Hay_Punto_Siguiente());
    e.visible = e.activa = hay;
}

int Recalcula(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    // Does nothing unless a routing option has changed since the flag was last cleared, so
    // repeating the command does not calculate the same route again.
    if (v.Opciones_Ruta_Cambiadas) v.Recalcula_Navegacion();
    return 1;
}

// ---- routing and traffic options ------------------------------------------------------------------

int Opcion_TMC(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    TConfig& c = C();
    if (id == 2538) {
        c.Use_TMC_for_Routing = !c.Use_TMC_for_Routing.GetValor();
        // The flag is raised before the recalculation. If that is refused, for example because
        // nothing is being navigated, the flag stays up and 2462 can recalculate later. 2539
        // concerns just the display, so it asks for a repaint alone.
        v.Opciones_Ruta_Cambiadas = true;
        v.Recalcula_Navegacion();
    } else {
        c.Show_TMC_Events = !c.Show_TMC_Events.GetValor();
        v.Solicita_Repintado(nullptr);
    }
    return 1;
}

int Outdoor_Routing(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    C().Outdoor_Routing = !C().Outdoor_Routing.GetValor();
    v.Cambio_Modo_Ruta();
    return 1;
}

int Modo_OnRoad(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TConfig& c = C();
    // Read before the mode changes and compared afterwards, so the 3D mode is switched just when
    // the preferred one really differs. Cambia_Modo_3D takes the number as text, as the commands
    // do.
    const int antes = c.Preferred_3Dmode.GetValor();
    // The mode may switch the routing profile, and with it the preferred 3D mode.
    c.OffRoadOnRoadMode = c.OffRoadOnRoadMode.GetValor() == 0 ? 1 : 0;
    const int ahora = c.Preferred_3Dmode.GetValor();
    if (ahora != antes) {
        DString modo;
        modo << ahora;
        v.Cambia_Modo_3D(modo.c_str());
    }
    v.ActuChecks();
    v.Cambio_Modo_Ruta();
    return 1;
}

int Emergencia(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    C().Modo_Emergencia = Valor_O_Alterna(texto, C().Modo_Emergencia.GetValor());
    v.Solicita_Repintado(nullptr);
    return 1;
}

int Opcion_Ruta(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char* texto, int) {
    v.Opcion_Ruta(id, texto);
    return 1;
}

// The check marks of the options that show one setting.
void Estado_Opcion(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS id, TEstadoComanda& e) {
    TConfig& c = C();
    e.estilo = 1;
    switch (id) {
        case 2538:
            e.marcada = c.Use_TMC_for_Routing.GetValor();
            break;
        case 2539:
            e.marcada = c.Show_TMC_Events.GetValor();
            break;
        case 2540:
            e.marcada = c.AutoSearch_TMC.GetValor();
            break;
        case 2541:
            // 2540 and 2541 show the same setting from opposite sides, so exactly one of the two
            // is marked.
            e.marcada = !c.AutoSearch_TMC.GetValor();
            break;
        case 2542:
            e.marcada = c.Outdoor_Routing.GetValor();
            break;
        default:  // 276
            e.marcada = c.OffRoadOnRoadMode.GetValor();
            break;
    }
}

void Estado_Solo_OnRoad(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    e.activa = C().OffRoadOnRoadMode.GetValor() >= 1;
}

void Estado_Opcion_Ruta(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS id, TEstadoComanda& e) {
    TConfig& c = C();
    const int vehiculo = c.Vehicle_Type.GetValor();
    const int modo = c.OffRoadOnRoadMode.GetValor();
    const int algoritmo = c.Algorithm_Shortest_Route.GetValor();
    // A mask of independent bits, unlike the vehicle and the algorithm, which are single choices.
    // With 0x11, 2503 and 2505 are marked and 2504 is not.
    const int parametros = c.Params_Shortest_Route.GetValor();
    e.estilo = 1;
    switch (id) {
        case 2501:
            e.marcada = algoritmo == 0;
            break;
        case 2502:
        case 2536:
            e.marcada = algoritmo == 1;
            break;
        case 2503:
            e.marcada = (parametros & 0x01) != 0;
            // 2503 and 2504 are shown for vehicle 2 alone, and the emergency mode hides 2503 as
            // well.
            e.visible = vehiculo == 2 && !c.Modo_Emergencia.GetValor();
            break;
        case 2504:
            e.marcada = (parametros & 0x02) != 0;
            e.visible = vehiculo == 2;
            break;
        case 2505:
            e.marcada = (parametros & 0x10) != 0;
            break;
        case 2506:
            e.marcada = vehiculo == 0;
            break;
        case 2510:
            e.marcada = vehiculo == 1;
            break;
        case 2511:
            e.marcada = vehiculo == 2;
            break;
        case 2507:
            e.marcada = vehiculo == 3;
            break;
        default: {
            // 2530 to 2535: a vehicle (1, 2, 0) in on-road mode, then in off-road mode.
            static constexpr int vehiculos[] = {1, 2, 0};
            // The six ids are the three vehicles twice. 2531 gives k = 1, so vehicle 2 in mode 1;
            // 2533 gives k = 3, so vehicle 1 again but in mode 0. An id below 2530 needs its own
            // case above, or k could become negative and the index leave the table.
            const int k = id - 2530;
            e.marcada = vehiculo == vehiculos[k % 3] && modo == (k < 3 ? 1 : 0);
            break;
        }
    }
}

// ---- the recorded track, home, destinations -------------------------------------------------------

int Cierra_Track(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.Cierra_Track_Grabado(true);
    return 1;
}

void Estado_Movil_Activo(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.activa = Hay_Movil_Activo(v);
}

int Home_Aqui(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TDatosMovilMovingMap* m = Movil(v);
    if (!m) return 1;
    TGeoCode lugar;
    // The texts come from the mobile's geocoded place when it has one. The position is then
    // overwritten with the mobile's last one, so the home is set where the mobile is and not where
    // the geocoded place lies.
    if (m->geocode) lugar = *m->geocode;
    m->Ultimo(lugar.posicion);
    Pocket(v).Fija_Home(lugar, true);
    return 1;
}

int Home_Destino(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TDatosMovilMovingMap* m = Movil(v);
    if (!m) return 1;
    TTrackRutaBase* r = m->route;
    // The final destination is the last point of the route, index 2 for a route of three. Without
    // a route, or with one that has no points, the mobile's target is used.
    TBaliza* fin = r && r->Num_Balizas() > 0 ? r->GetBaliza(r->Num_Balizas() - 1) : m->target;
    if (!fin) return 1;
    Pocket(v).Fija_Home(Lugar_De(*fin), true);
    return 1;
}

int Ir_A_Casa(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (!v.Datos) return 1;
    if (TGeoCode* casa = v.Datos->fleet.Get_Home()) {
        const TGeoCode lugar(*casa);
        Pocket(v).Moving_Map_Goto_Geocode(lugar);
        return 1;
    }
    // idioma-lineas: MovingMap 120
    v.Datos->MessageBox(Texto_Idioma("MovingMap", 120).c_str(), Titulo_Aplicacion().c_str(), 0);
    return 1;
}

int Ir_A_Posicion(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (!v.Datos) return 1;
    TPuntoCoord p;
    v.Datos->fleet.Posicion_Actual(p);
    Pocket(v).Moving_Map_Goto_Punto(p, "");
    return 1;
}

// ---- the replay -------------------------------------------------------------------------------------

int Sincroniza(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.Sincroniza_Reproduccion();
    return 1;
}

void Estado_Sincroniza(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.visible = e.activa = v.Datos && v.Datos->fleet.Get_Movil_Simulando();
}

int Reproduce(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.Inicia_Reproduccion();
    return 1;
}

int Pausa(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    const int estado = v.Estado_Moving_Map();
    // States outside 1 to 5 are not a running replay, so there is nothing to pause.
    if (!v.Datos || estado < 1 || estado > 5) return 1;
    TDatos_QuorvGPS& h = *v.Datos;
    h.animPaused = h.animPaused ? 0 : 1;
    // Pausing also drops fast forward and rewind, so a resumed replay runs at normal speed even if
    // it was rewinding before the pause.
    h.animFast = 0;
    h.animRewind = 0;
    if (!h.animPaused) v.Activa_CPU100();
    return 1;
}

// 714 fast forward, 715 rewind: each turns the other off and itself on or off.
int Avance_Rapido(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    if (!v.Datos) return 1;
    // When no replay is running it is started first; if there is no track that can be replayed,
    // the flags stay untouched.
    if (!v.Modo_CPU100() && !v.Inicia_Reproduccion()) return 1;
    TDatos_QuorvGPS& h = *v.Datos;
    h.animPaused = 0;
    // References to the two flags let one piece of code serve both commands. While
    // fast-forwarding, 715 clears animFast and sets animRewind; a second 715 clears that too, and
    // the replay goes on normally.
    uint8_t& este = id == 714 ? h.animFast : h.animRewind;
    uint8_t& otro = id == 714 ? h.animRewind : h.animFast;
    otro = 0;
    este = este ? 0 : 1;
    return 1;
}

int Para(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.Para_Reproduccion();
    return 1;
}

int Marca_Reproduccion(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    if (!v.Datos) return 1;
    // The element is searched in the collections before use because it may have been removed since
    // the replay began. A null result also passes through the cast and ends the command.
    auto* e = dynamic_cast<TTrackRutaBase*>(v.Datos->Busca_Track_o_Ruta(v.Datos->animElement));
    if (!e) return 1;
    // Works in both directions: it goes in as the present time and comes back as the time of the
    // marked point.
    TTempsUTC t = v.Datos->animClock;
    if (id == 716)
        e->Tiempo_Marca_Anterior(t);
    else
        e->Tiempo_Marca_Siguiente(t);
    // Without a marked point on that side the clock stays.
    if (!t.Es_Nulo()) v.Datos->animClock = t;
    return 1;
}

// The check marks follow the replay state: 1 playing, 2 paused, 4 rewinding, 5 fast-forwarding.
void Estado_Reproduccion(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TEstadoComanda& e) {
    const bool activo = Moving_Map_Activo(v);
    const int estado = v.Estado_Moving_Map();
    e.estilo = 1;
    e.visible = e.activa = activo;
    switch (id) {
        case 706:
            e.marcada = estado == 1;
            // Play depends on having a loaded track and not on the moving map, so the common value
            // is replaced. Its visibility still follows the moving map.
            e.activa = v.Datos && v.Datos->tracks.Num_Vuelos() > 0;
            break;
        case 707:
            e.marcada = estado == 2;
            break;
        case 714:
            e.marcada = estado == 5;
            break;
        default:  // 715
            e.marcada = estado == 4;
            break;
    }
}

void Estado_Para(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    // Enabled during a navigation too, because Para_Reproduccion also cancels the navigation.
    e.activa = (v.Datos && v.Datos->tracks.Num_Vuelos() > 0) || Navega(v);
    e.visible = Moving_Map_Activo(v);
}

void Estado_Marca(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.visible = e.activa = Moving_Map_Activo(v);
}

}  // namespace

// ---- the operations the commands and the engine share ---------------------------------------------

bool TVisor_QuorvGPS_Comun::Recalcula_Navegacion() {
    // Calculates the route again to the latest destination in the history. It returns false when
    // there is no navigation, no suitable mode or no destination, and leaves the current
    // navigation untouched in those cases.
    TDatosMovilMovingMap* m = Movil(*this);
    if (!m || !m->Hay_Navegacion()) return false;
    TConfig& c = C();
    const bool outdoor = c.Outdoor_Routing.GetValor();
    // Needs the on-road mode (1) or outdoor routing. The next test also asks for a route that has
    // a path, unless outdoor routing is on; with it, a mobile without a route passes both.
    if (c.OffRoadOnRoadMode.GetValor() != 1 && !outdoor) return false;
    if ((!m->route || !m->route->Tiene_Camino()) && !outdoor) return false;
    TBaliza* destino = Datos->fleet.Ultimo_Historico();
    if (!destino) return false;
    // A simulated trip is built again as a simulation, from the mobile's last position to the same
    // destination, keeping the known names and starting without the properties dialog.
    if (Simulacion_OnRoad()) {
        TPuntoCoord aqui;
        m->Ultimo(aqui);
        TGeoCode inicio = Lugar_En(aqui);
        TGeoCode fin = Lugar_De(*destino);
        return Ruta_Entre_Lugares(inicio, fin, false, true, true) != nullptr;
    }
    Cancela_Navegacion(false);
    // The routing networks are refreshed between the cancel and the new navigation, so the new
    // route is calculated on the refreshed ones.
    Datos->mapSet.Refresca_Redes_Routing();
    Moving_Map_Goto_Waypoint(destino, nullptr, false, 0, true);
    // Cleared last: each refusal above leaves the change pending.
    Opciones_Ruta_Cambiadas = false;
    return true;
}

TRuta* TVisor_QuorvGPS_Comun::Ruta_Entre_Lugares(TGeoCode& inicio, TGeoCode& fin, bool propiedades,
                                                 bool reproducir, bool conserva_nombres) {
    if (!Datos) return nullptr;
    // This also cancels the navigation, which drops calculated routes, so it has to come before
    // the new route is created. The route returned belongs to Datos->routes, and the caller must
    // not delete it.
    Para_Reproduccion();
    // A place without a name is found by its position; without the names both are looked up.
    for (TGeoCode* g : {&inicio, &fin}) {
        // With the names kept, a nameless place gets 0 and a named one keeps its value. Without
        // them the second assignment wins and both places get 1.
        if (Sin_Nombre(*g)) g->recalcular = 0;
        if (!conserva_nombres) g->recalcular = 1;
    }
    auto* ruta = new TRuta(&Datos->routes);
    // The route joins the collection before it is calculated, so a failed calculation has to
    // remove it through Elimina_Objeto and not just delete it.
    Datos->routes.Anyade_Ruta(ruta, -1);
    inicio.direccion = -1;
    const bool ok =
        Calcula_Ruta_OnRoad(inicio, fin, ruta, kCercaniaLugares, reproducir ? -1 : 0, -1.0f, propiedades);
    TConfig& c = C();
    DString texto;
    // Both ends and the history entry are stored before the result is tested, so a failed
    // calculation still leaves them as the last ones used. The text is emptied between the two
    // ends so that the second does not carry the first.
    inicio.Guarda_Str_wptg(texto);
    c.Simulator_Starts = texto;
    texto = "";
    fin.Guarda_Str_wptg(texto);
    c.Simulator_Ends = texto;
    Datos->fleet.Anyade_Historico(fin);
    if (!ok) {
        Elimina_Objeto(ruta, 0);
        return nullptr;
    }
    ruta->TeGuarde();
    if (propiedades) {
        // idioma-lineas: Rutas 38
        ruta->nombre = TStringNomFitx(Texto_Idioma("Rutas", 38).c_str());
        // With the properties dialog the simulation does not start here: state 22 and the route
        // are left for the dialog's answer. Otherwise it starts at once.
        Avisa_Properties(ruta, 0);
        DlgStat = 22;
        DlgElem = ruta;
    } else {
        Inicia_Simulacion(ruta);
    }
    return ruta;
}

bool TVisor_QuorvGPS_Comun::Inicia_Reproduccion() {
    if (!Datos || Datos->tracks.Num_Vuelos() == 0) return false;
    TDatos_QuorvGPS& h = *Datos;
    // A replay that is paused, fast-forwarding or rewinding continues from its current clock. In
    // the other cases, also during normal play, the clock goes back to the start of the first
    // track with times.
    const bool marcha = h.animPaused || h.animFast || h.animRewind;
    if (!h.animElement || !marcha) {
        TVolGPS* t = Track_Reproduccion(h);
        if (!t) return false;
        h.animElement = t;
        t->Tiempo_Inicio(h.animClock);
        if (h.animClock.Es_Nulo()) return false;
    }
    Arranca_Reproduccion();
    return true;
}

void TVisor_QuorvGPS_Comun::Para_Reproduccion() {
    if (!Datos) return;
    Datos->fleet.Para_Reproducciones();
    // With the three flags and the element cleared, the next Inicia_Reproduccion starts from the
    // beginning of a track instead of continuing.
    Datos->animPaused = 0;
    Datos->animFast = 0;
    Datos->animRewind = 0;
    Datos->animElement = nullptr;
    Cancela_Navegacion(false);
    // Called last, once the replay and the navigation no longer hold the element that the view may
    // be following.
    Elemento_Seguido_Valido();
}

int TVisor_QuorvGPS_Comun::Cierra_Track_Grabado(bool parar_log) {
    // Turned off before the track is closed, since the mobile reads this setting at every fix and
    // could otherwise go on recording.
    if (parar_log) C().GravarTrack_MovingMap = false;
    TDatosMovilMovingMap* m = Movil(*this);
    if (!m || !m->trackLog) return 0;
    // The pointer is kept because closing may clear m->trackLog. Afterwards it is just compared,
    // and it is followed only if it is still the mobile's log, which means the track was not
    // removed.
    TVolGPS* t = m->trackLog;
    const int r = Cierra_Elemento(t);
    // A track kept for its question is no longer the mobile's log.
    if (m->trackLog == t) {
        // The mobile is locked while both sides of the link are undone, so the mobile and the
        // track do not point at each other halfway.
        TThreadBlockElem b(m, true, "MMap:Cierra_Track_Grabado");
        m->trackLog = nullptr;
        t->Movil = nullptr;
        t->Es_Active_Log = 0;
    }
    return r;
}

void TVisor_QuorvGPSPocket::Fija_Home(const TGeoCode& lugar, bool mostrar) {
    if (!Datos) return;
    // The place is completed on a copy, since the caller's is constant. If its position cannot be
    // resolved, the previous home stays and no message appears; the geocode cache is emptied in
    // both cases.
    TGeoCode copia(lugar);
    const bool ok = ReCalcula_Coord_Geocode(copia);
    Datos->mapSet.ClearGeocodeCache();
    if (!ok) return;
    Datos->fleet.Set_Home(copia);
    if (!mostrar) return;
    // idioma-lineas: MovingMap 106
    DString texto = Texto_Idioma("MovingMap", 106);
    DString corto;
    copia.A_StrCurt(corto);
    texto << "\r\n" << corto;
    Datos->MessageBox(texto.c_str(), Titulo_Aplicacion().c_str(), 0);
}

void TVisor_QuorvGPSPocket::RecalculaRutaRouting() {
    Recalcula_Navegacion();
}

bool TVisor_QuorvGPSPocket::Simulate(TGeoCode& inicio, TGeoCode& destino, bool propiedades, bool reproducir,
                                     bool conserva_nombres) {
    return Ruta_Entre_Lugares(inicio, destino, propiedades, reproducir, conserva_nombres) != nullptr;
}

// Ties the ids to this file's functions, with null where no action or state is given. 263 and 267
// run the same action, but just 263 is tied to an active mobile. The ids 2530 to 2535 must stay
// consecutive, since Estado_Opcion_Ruta calculates with them.
void Instala_Comandas_Navegacion() {
    Registra_Comandas({2480}, true, Navega_Texto, Estado_Navega_Texto);
    Registra_Comandas({235}, false, Cancela, Estado_Navega);
    Registra_Comandas({224, 225}, false, Paso_Objetivo, Estado_Paso_Objetivo);
    Registra_Comandas({2462}, false, Recalcula, nullptr);
    Registra_Comandas({2538, 2539}, false, Opcion_TMC, Estado_Opcion);
    Registra_Comandas({2540, 2541}, false, nullptr, Estado_Opcion);
    Registra_Comandas({2542}, false, Outdoor_Routing, Estado_Opcion);
    Registra_Comandas({276}, false, Modo_OnRoad, Estado_Opcion);
    Registra_Comandas({807}, false, nullptr, Estado_Solo_OnRoad);
    Registra_Comandas({2529}, false, Cierra_Track, Estado_Movil_Activo);
    Registra_Comandas({2482}, false, Emergencia, nullptr);
    Registra_Comandas(
        {2501, 2502, 2503, 2504, 2505, 2506, 2507, 2510, 2511, 2530, 2531, 2532, 2533, 2534, 2535, 2536},
        false, Opcion_Ruta, Estado_Opcion_Ruta);
    Registra_Comandas({263}, false, Home_Aqui, Estado_Movil_Activo);
    Registra_Comandas({267}, false, Home_Aqui, nullptr);
    Registra_Comandas({277}, false, Home_Destino, Estado_Navega);
    Registra_Comandas({271}, false, Ir_A_Casa, nullptr);
    Registra_Comandas({289}, false, Ir_A_Posicion, nullptr);
    Registra_Comandas({2481}, false, Sincroniza, Estado_Sincroniza);
    Registra_Comandas({706}, false, Reproduce, Estado_Reproduccion);
    Registra_Comandas({707}, false, Pausa, Estado_Reproduccion);
    Registra_Comandas({714, 715}, false, Avance_Rapido, Estado_Reproduccion);
    Registra_Comandas({708}, false, Para, Estado_Para);
    Registra_Comandas({716, 717}, false, Marca_Reproduccion, Estado_Marca);
}
