// Starting, cancelling and following a navigation of the current mobile: towards a waypoint, along
// a route or track, along the itinerary; the on-road route search run as a slow process, the
// routing options and the switch between on-road and off-road mode, the simulated drive; and after
// every new position the wake-up near the destination, the point-by-point advance, the off-route
// recalculation, the virtual route and the itinerary detail ahead of the mobile. Everything here
// runs on the main window's thread; the routing threads only take requests and hand back results.
#include "viewer/visor/visor_navegacion.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "base/files/fitx_utils.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/model/bloqueo_elemento.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/interfaz/engine_interface.h"
#include "engine/rutas/thread_routing.h"
#include "platform/caja_mensaje.h"
#include "settings/config/config.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// The waypoint-list refresh after a navigation starts.
constexpr TComandasQuorvGPS kComandaRefrescaDestino = 2467;
// Display of calculated and virtual routes.
constexpr int32_t kGrosorRuta = 5;
// Goes into grosor_metros, while kGrosorRuta goes into grosor; Estilo_Ruta sets both together.
constexpr float kTamanyoRuta = 8.0f;
constexpr uint32_t kColorRutaVirtual = 42495;
// Search distances and nearest distance of a navigation's leg search.
constexpr float kDistanciaBusqueda = 100.0f;
// Also the tolerance between the asked destination and the route's end: beyond it the user is
// asked whether to accept the moved destination.
constexpr float kCercaniaDestino = 20.0f;
// A geocode of this kind keeps its own texts when a waypoint becomes a destination.
constexpr int32_t kGeoCodeSinBaliza = 10;
// Below this speed (m/s) the heading is not trusted.
constexpr float kVelocidadRumbo = 1.0f;
// A replay mobile.
constexpr int kFuenteReproduccion = 3;
// Detail extension: how far ahead, and the slow mark.
constexpr float kAdelantoObjetivo = 5.0f;
// The limit used when *fondo is not positive; otherwise the limit is kPasoLimite points past what
// is already detailed.
constexpr float kAdelantoLimite = 10.0f;
constexpr int kPasoLimite = 10;
constexpr uint32_t kDetalleLento = 2000;
constexpr int kEstiloAviso = plat::kMB_ICONSTOP | 0x1000;
constexpr int kEstiloPregunta = plat::kMB_ICONQUESTION | plat::kMB_YESNO;

TConfig& C() {
    return *Config();
}

bool En_OnRoad() {
    return C().OffRoadOnRoadMode.GetValor() == 1;
}

// The argument of a toggle-or-set option: set with a non-zero number, cleared with zero,
// inverted without a text.
int Alterna_Bit(int valor, int bit, const char* texto) {
    // With 0x12 and bit 0x02, the text "0" gives 0x10, "1" leaves 0x12, and a null or empty text
    // inverts the bit to 0x10. A text that is no number reads as 0 in atoi, so it clears the bit.
    if (texto && *texto) return std::atoi(texto) != 0 ? (valor | bit) : (valor & ~bit);
    return valor ^ bit;
}

// A point of a track or route: its position; false when the element has no such point.
bool Punto_Elemento(TTrackRutaBase& e, int i, TPuntoCoord& p) {
    // Tracks keep their points in Puntos and routes keep waypoints, so each kind has its own
    // bounds check. On false, p is left as it was.
    if (e.Es_Track(0, 0)) {
        auto* t = dynamic_cast<TVolGPS*>(&e);
        if (!t || i < 0 || !t->Puntos.Existe(i)) return false;
        p = t->Puntos[i].coord;
        return true;
    }
    if (i < 0 || i >= e.Num_Balizas()) return false;
    p = e.GetBaliza(i)->coord;
    return true;
}

void Estilo_Ruta(TRuta& r, const TColorIG& color) {
    r.color = color;
    r.grosor = kGrosorRuta;
    r.grosor_metros = kTamanyoRuta;
}

// The mobile's heading for a route search: none while it hardly moves.
float Rumbo_Busqueda(const TDatosMovilMovingMap& m) {
    // -1 stands for "no heading". At 0.8 m/s the result is -1; at exactly 1.0 the bearing is
    // already used.
    return m.speed < kVelocidadRumbo ? -1.0f : m.bearing;
}

}  // namespace

// ---- modes and options -----------------------------------------------------------------------------

void TVisor_QuorvGPS_Comun::Cambio_Modo_Ruta() {
    // The skin follows the mode even when no data is loaded, so this comes before the check of
    // Datos.
    if (TCallbacksHost* cb = CallbacksEngine()) cb->Skin_Changed();
    if (!Datos) return;
    TConfig& c = C();
    if (c.CambioMapa_MovingMap.GetValor() != 0) {
        // Off-road, a map for the mobile's position is opened before the routable ones are taken
        // out. On-road, the others are removed only once the vector routing map has loaded; if it
        // fails to load, the open maps stay as they are.
        if (!En_OnRoad()) {
            TPuntoCoord p;
            Datos->fleet.Posicion_Actual(p);
            if (p.Rellenado()) Abre_Mejor_Mapa(p, true, nullptr, 1, nullptr);
            Datos->mapSet.Quita_Mapas_Rutables();
        } else if (Carga_Mapa_Vectorial_Routing()) {
            if (Dc->Modo_3D() == 0) {
                Datos->elevationModels.Vacia();
                Datos->mapSet.Actualiza_Orden_Mapas();
            }
            Datos->mapSet.Quita_Mapas_No_Rutables();
        }
    }
    TDatosMovilMovingMap* m = Datos->fleet.Movil_Actual();
    if (m && m->Hay_Navegacion()) {
        // No road search is available in this case, so a calculated route cannot be kept up to
        // date: it is cancelled and what it was leading to is followed directly.
        if (!En_OnRoad() && !c.Outdoor_Routing.GetValor()) {
            if (m->route && m->navOption) {
                // The destination, the navigated element and its index are read before the cancel,
                // which stops the fleet's navigation and may delete calculated routes.
                TBaliza* destino = Datos->fleet.Ultimo_Historico();
                TTrackRutaBase* navegado = m->routeState.calcRoute;
                const int indice = m->routeState.calcRouteIndex;
                Cancela_Navegacion(false);
                // The cancel may have deleted the element, so it is followed only if the data
                // still finds it as a route; otherwise the last historic destination is taken. In
                // this mode Navega_Ruta goes its direct way, although onroad is passed as true.
                if (navegado && Datos->Busca_Ruta(navegado))
                    Navega_Ruta(navegado, indice, true);
                else if (destino)
                    Moving_Map_Goto_Waypoint(destino, nullptr, false, 0, true);
            }
            ActuChecks();
            return;
        }
        // With outdoor routing the route is searched again in either mode. The else branch is
        // reached only on-road, because off-road without outdoor routing has returned above.
        if (c.Outdoor_Routing.GetValor()) {
            Recalcula_Navegacion();
        } else if (TBaliza* w = m->target == &m->targetCopy ? m->targetSource : m->target) {
            // Along a route the shown target is a copy: the route's own waypoint is looked up.
            if (!m->route)
                Moving_Map_Goto_Waypoint(w, nullptr, false, 0, true);
            else if (const int i = m->route->Busca_Pos_Baliza(w); i >= 0)
                Navega_Ruta(m->route, i, true);
        }
    }
    ActuChecks();
}

// An unknown id returns the current vehicle type and changes nothing. A known one also adjusts the
// vehicle bits, refreshes the checks and marks the options as changed.
int TVisor_QuorvGPS_Comun::Opcion_Ruta(TComandasQuorvGPS id, const char* texto) {
    TConfig& c = C();
    // Kept to compare after the switch, so that Cambio_Modo_Ruta, which can restart a navigation,
    // runs only on a real change: 2530 given while already on-road changes just the vehicle.
    const int modo_antes = c.OffRoadOnRoadMode.GetValor();
    // The vehicle type is kept per mode: the mode goes first, so that the type is the new mode's.
    auto vehiculo = [&](int v, int modo) {
        // A negative mode leaves the current one in place, so the type is stored for the mode in
        // use.
        if (modo >= 0) c.OffRoadOnRoadMode = modo;
        c.Vehicle_Type = v;
    };
    const int parametros = c.Params_Shortest_Route.GetValor();
    switch (id) {
        case kComandaAlgoritmoCorto:
            c.Algorithm_Shortest_Route = 0;
            break;
        case kComandaAlgoritmoRapido:
            c.Algorithm_Shortest_Route = 1;
            break;
        case kComandaParametro01:
            c.Params_Shortest_Route = Alterna_Bit(parametros, 0x01, texto);
            break;
        case kComandaParametro02:
            c.Params_Shortest_Route = Alterna_Bit(parametros, 0x02, texto);
            break;
        case kComandaParametro10:
            c.Params_Shortest_Route = Alterna_Bit(parametros, 0x10, texto);
            break;
        // From here to 2511 only the vehicle changes; 2530 to 2532 also set on-road mode and 2533
        // to 2535 off-road mode.
        case 2506:
            vehiculo(0, -1);
            break;
        case 2507:
            vehiculo(3, -1);
            break;
        case 2510:
            vehiculo(1, -1);
            break;
        case 2511:
            vehiculo(2, -1);
            break;
        case 2530:
            vehiculo(1, 1);
            break;
        case 2531:
            vehiculo(2, 1);
            break;
        case 2532:
            vehiculo(0, 1);
            break;
        case 2533:
            vehiculo(1, 0);
            break;
        case 2534:
            vehiculo(2, 0);
            break;
        case 2535:
            vehiculo(0, 0);
            break;
        case kComandaAlternaAlgoritmo:
            c.Algorithm_Shortest_Route = c.Algorithm_Shortest_Route.GetValor() == 0 ? 1 : 0;
            break;
        default:
            return c.Vehicle_Type.GetValor();
    }
    if (c.OffRoadOnRoadMode.GetValor() != modo_antes) Cambio_Modo_Ruta();
    // Walking and cycling bits follow the vehicle: set only on foot.
    const int p = c.Params_Shortest_Route.GetValor();
    // Type 0 is on foot. Parameters 0x13 become 0x3B on foot and return to 0x13 with another
    // vehicle; the bits of the three parameter commands are not touched. The parameters are read
    // again because the switch may have changed them.
    c.Params_Shortest_Route = c.Vehicle_Type.GetValor() == 0 ? (p | 0x28) : (p & ~0x28);
    ActuChecks();
    Opciones_Ruta_Cambiadas = true;
    return c.Vehicle_Type.GetValor();
}

// ---- starting a navigation ----------------------------------------------------------------------------

void TVisor_QuorvGPS_Comun::Navega_Ruta(TTrackRutaBase* e, int inicio, bool onroad) {
    // Follows a track or route from one of its points. On-road, an element without a road path of
    // its own is reached first by a calculated leg to that point; Sigue_Ruta goes on from there
    // when the leg's end is reached.
    if (!Datos || !e) return;
    Video_Elemento(e->nombre);
    TControlFlota& flota = Datos->fleet;
    if (!flota.Hay_Movil_Activo()) Activa_Moving_Map(-1);
    TPuntoCoord destino;
    // An index outside the element falls back to the first point: 12 on a route of five points
    // starts at 0. An element without points gives up at the second test, before any navigation is
    // touched.
    if (!Punto_Elemento(*e, inicio, destino)) inicio = 0;
    if (!Punto_Elemento(*e, inicio, destino)) return;
    TConfig& c = C();
    TDatosMovilMovingMap* m = flota.Movil_Actual();
    TPuntoCoord aqui;
    if (m) m->Ultimo(aqui);
    const bool track = e->Es_Track(0, 0);
    // A calculated leg needs both ends, so without a known position of the mobile the element is
    // followed directly, even on-road.
    if (En_OnRoad() && onroad && !e->Tiene_Camino() && aqui.Rellenado() && destino.Rellenado()) {
        // A track point is not a waypoint, so a local one carries its position. It lives only
        // during this call: if the goto falls back to Navega_Baliza, a waypoint no list knows is
        // followed through its history copy.
        TBaliza punto(nullptr);
        TBaliza* w = &punto;
        if (track)
            punto.coord = destino;
        else
            w = e->GetBaliza(inicio);
        // de_ruta is true here: otherwise the goto would find the waypoint inside its own route
        // and call Navega_Ruta again, without end.
        Moving_Map_Goto_Waypoint(w, nullptr, true, track ? kTramoPuntoTrack : kTramoPuntoRuta, true);
        // Set after the leg, because the goto begins by cancelling the navigation in course.
        flota.Set_Posicion_En_Ruta(e, inicio);
    } else {
        flota.Navega_A_Ruta(e, inicio, false);
    }
    const bool fuera_de_carretera = c.OffRoadOnRoadMode.GetValor() == 0;
    if (c.Show_Route_Overview.GetValor() != 0 && fuera_de_carretera) {
        Datos->currentElement = e;
        if (TCallbacksHost* cb = CallbacksEngine()) cb->Zoom_To_It_Modal();
        DlgStat = 55;
        DlgElem = e;
    }
    // An element without times cannot be replayed as a partner. animElement has to be set before
    // Arranca_Reproduccion, which reads it to decide which mobile the view follows.
    if (c.Virtual_Partner_Mode.GetValor() != 0 && fuera_de_carretera && !e->Sin_Tiempos()) {
        e->Tiempo_Inicio(Datos->animClock);
        Datos->animElement = e;
        Arranca_Reproduccion();
    }
}

// Takes one of three ways: a waypoint inside a track or route starts that element at its point,
// unless de_ruta says the caller is already doing so; without routing the waypoint is followed in
// a straight line by Navega_Baliza; otherwise a road route is searched and followed. Declining the
// moved destination or a failed search leaves no navigation running.
void TVisor_QuorvGPS_Comun::Moving_Map_Goto_Waypoint(TBaliza* w, TGeoCode* lugar, bool de_ruta,
                                                     int tipo_tramo, bool preguntar) {
    try {
        if (!Datos || !w) return;
        TControlFlota& flota = Datos->fleet;
        TDatosMovilMovingMap* m = flota.Movil_Actual();
        if (!m) return;
        // An empty position is accepted when a place comes along, since the place can supply it or
        // be resolved later by the search.
        if (!w->coord.Rellenado() && !lugar) {
            // idioma-lineas: MovingMap 173
            Datos->MessageBox(Texto_Idioma("MovingMap", 173).c_str(), Titulo_Aplicacion().c_str(),
                              kEstiloAviso);
            return;
        }
        // Waypoints whose parent is the fleet itself are not points of a file to follow, so they
        // skip the video and the search for their element.
        if (TElementoGPS* fichero = w->GetPadre(); fichero && fichero != &flota) {
            Video_Elemento(fichero->nombre);
            if (!de_ruta)
                if (auto* tr = dynamic_cast<TTrackRutaBase*>(Datos->Busca_Track_o_Ruta(fichero)))
                    if (const int i = tr->Busca_Pos_Baliza(w); i >= 0) {
                        Navega_Ruta(tr, i, true);
                        return;
                    }
        }
        const bool con_routing = En_OnRoad() || C().Outdoor_Routing.GetValor();
        // The vector map is loaded only when routing is wanted; when it cannot be loaded, the
        // navigation still starts, without roads.
        if (!con_routing || !Carga_Mapa_Vectorial_Routing()) {
            Navega_Baliza(w, lugar);
            return;
        }
        // The route to fill again is chosen while the mobile still follows it, and the cancel
        // spares it: the calculated routes go, this one is reused under its name.
        TVecRutas& rutas = Datos->routes;
        TRuta* ruta = nullptr;
        if (TRuta* seguida = Datos->Busca_Ruta(m->route);
            seguida && seguida->nombre.d_str() == rutas.nombre_navegacion)
            ruta = seguida;
        if (!ruta) ruta = rutas.Busca_Ruta_OnRoad();
        Cancela_Navegacion(false, ruta);
        std::unique_ptr<TRuta> nueva;
        if (!ruta) {
            // nueva owns the route until it is added to the collection, so each early return
            // before that frees it.
            nueva = std::make_unique<TRuta>(&rutas);
            ruta = nueva.get();
        }
        const float rumbo = Rumbo_Busqueda(*m);
        TPuntoCoord inicio;
        m->Ultimo(inicio);
        if (!inicio.Rellenado()) return;
        TGeoCode g_inicio;
        g_inicio.posicion = inicio;
        TGeoCode g_destino;
        if (lugar) g_destino = *lugar;
        // The waypoint's own position wins over the place's; the place's stays only when the
        // waypoint has none.
        if (!lugar || w->coord.Rellenado()) g_destino.posicion = w->coord;
        const bool ok =
            Calcula_Ruta_OnRoad(g_inicio, g_destino, ruta, kCercaniaDestino, tipo_tramo, rumbo, preguntar);
        if (!ok) {
            // A reused route lost its legs to the failed search: it goes as the cancel would take it.
            if (!nueva) Elimina_Objeto(ruta, 0);
            return;
        }
        // After success g_destino holds the last point of the route, so the waypoint and the place
        // move to where the road ends.
        w->coord = g_destino.posicion;
        if (lugar) lugar->posicion = g_destino.posicion;
        // The name is what marks this route for reuse on the next goto and for removal in
        // Cancela_Navegacion.
        ruta->nombre = TStringNomFitx(rutas.nombre_navegacion.c_str());
        ruta->TeGuarde();
        // Ownership passes to the collection here; ruta still points to the same object and is
        // used below.
        if (nueva) rutas.Anyade_Ruta(nueva.release(), -1);
        if (!flota.Hay_Movil_Activo()) Activa_Moving_Map(-1);
        // Starts towards point 1, as point 0 is where the mobile was when the search began.
        flota.Navega_A_Ruta(ruta, 1, true);
        // Recorded after the positions were corrected above, so the history keeps the reachable
        // end of the route, with the place's texts when there is a place.
        TGeoCode historico;
        if (lugar)
            historico = *lugar;
        else
            historico = *w;
        flota.Anyade_Historico(historico);
        Zoom_Todo(false, ruta);
    } catch (...) {
        // The exception is only logged here; the caller still receives it.
        RegistraComun("Undef. Exception: TVisor_QuorvGPS_Comun::Moving_Map_Goto_Waypoint\n", true);
        throw;
    }
}

// Follows a waypoint in a straight line. One that the data does not hold may be a temporary of the
// caller, so it is copied into the fleet's history and the copy is followed in its stead.
void TVisor_QuorvGPS_Comun::Navega_Baliza(TBaliza* w, TGeoCode* lugar) {
    if (!Datos || !w) return;
    TControlFlota& flota = Datos->fleet;
    if (!flota.Hay_Movil_Activo()) Activa_Moving_Map(-1);
    TBaliza* seguida = w;
    if (!Datos->Busca_Baliza(w)) {
        TGeoCode g;
        // The place's texts come first, and a waypoint with a name replaces them, except for a
        // place of kind 10. The position is taken from the waypoint in every case.
        if (lugar) g = *lugar;
        if (!(lugar && lugar->tipo_geocode == kGeoCodeSinBaliza) &&
            !w->GetSubString(TBaliza::TEXTO_NOMBRE).IsEmpty())
            g = *w;
        g.posicion = w->coord;
        flota.Anyade_Historico(g);
        if (TBaliza* h = flota.Ultimo_Historico()) {
            // The description is copied across by hand onto the new history entry.
            h->SetSubString(TBaliza::TEXTO_DESCRIPCION, w->GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str());
            seguida = h;
        }
    }
    flota.Navega_A_Baliza(seguida);
    Ejecuta_Comanda(kComandaRefrescaDestino, 0, "", -1);
}

// Fills the route with the two ends, has the leg searched and, on success, writes the route's real
// first and last points back into inicio and destino. Returns false when the search fails or the
// user refuses the moved destination; the caller then disposes of the route.
bool TVisor_QuorvGPS_Comun::Calcula_Ruta_OnRoad(TGeoCode& inicio, TGeoCode& destino, TRuta* ruta,
                                                float cercania, int tipo_tramo, float rumbo, bool preguntar) {
    if (!Datos || !ruta) return false;
    {
        // The lock covers only the refill and is released before the slow search, which works on
        // the same route and may show messages.
        TThreadBlockElem bloqueo(ruta, true, "Calcula_Ruta_OnRoad");
        ruta->Vacia();
        ruta->Anyade_Punto(inicio.posicion, "");
        ruta->Anyade_Punto(destino.posicion, "");
        Estilo_Ruta(*ruta, C().Color_Routing_tn.AsTColorIG());
    }
    TPeticionTramoVisor p;
    p.inicio = inicio;
    p.destino = destino;
    p.cercania = cercania;
    p.q.limite_inicio = kDistanciaBusqueda;
    p.q.limite_fin = kDistanciaBusqueda;
    p.q.valor_router3 = static_cast<int32_t>(cercania);
    p.q.ruta = ruta;
    p.q.tipo_fin = tipo_tramo;
    p.q.rumbo_inicio = rumbo;
    bool ok = Busca_Tramo_Lento(p);
    // A search that ends off the destination is still a found route, so nothing has reported an
    // error yet; any answer but Yes turns it into a failure without a further message.
    if (ok && p.destino_movido) {
        // idioma-lineas: MovingMap 164
        ok = Datos->MessageBox(Texto_Idioma("MovingMap", 164).c_str(), Titulo_Aplicacion().c_str(),
                               kEstiloPregunta) == plat::kIDYES;
    }
    if (ok) {
        // At least 1 here, because the search reports success only for a route with points.
        const int n = ruta->Num_Balizas();
        inicio.posicion = ruta->GetBaliza(0)->coord;
        destino.posicion = ruta->GetBaliza(n - 1)->coord;
        ruta->ApoyaSuelo(*this, nullptr);
        // preguntar governs the overview alone, not the question above: a navigation resumed by
        // Sigue_Ruta passes false and so does not interrupt with the zoom.
        if (C().Show_Route_Overview.GetValor() != 0 && preguntar) {
            Datos->currentElement = ruta;
            if (TCallbacksHost* cb = CallbacksEngine()) cb->Zoom_To_It_Modal();
            DlgStat = 55;
            DlgElem = ruta;
        }
    }
    Ejecuta_Comanda(kComandaRefrescaDestino, 0, "", -1);
    return ok;
}

namespace {

// Carries the viewer and the request through the slow process's single user pointer. It lives on
// the stack of Busca_Tramo_Lento, so it is valid while Proceso_Lento runs the body.
struct TTramoLento {
    TVisor_QuorvGPS_Comun* visor;
    TPeticionTramoVisor* p;
};

// A place that asks for it is resolved into a position by the viewer's address service.
bool Resuelve_Lugar(TVisor_QuorvGPS_Comun& v, TGeoCode& g) {
    // A place that asks for no resolving is good only if it already has a position.
    if (!g.recalcular) return g.posicion.Rellenado();
    // A viewer that does not implement the engine interface cannot resolve addresses, and the
    // place counts as unresolved.
    auto* e = dynamic_cast<IVisorEngine*>(&v);
    return e && e->ReCalcula_Coord_Geocode(g) && g.posicion.Rellenado();
}

// The work of the slow process: resolves both places, then searches the leg. The error goes into
// the request and into resultado, so the caller has it by either way.
bool Cuerpo_Tramo_Lento(void* user, DString& resultado, TMonitorProc* monitor) {
    auto& t = *static_cast<TTramoLento*>(user);
    TPeticionTramoVisor& p = *t.p;
    if (!Resuelve_Lugar(*t.visor, p.inicio) || !Resuelve_Lugar(*t.visor, p.destino)) {
        // idioma-lineas: MovingMap 172
        p.q.error = Texto_Idioma("MovingMap", 172);
        resultado = p.q.error;
        return false;
    }
    // Copied only now, since a place given as an address may have had no position until it was
    // resolved.
    p.q.inicio = p.inicio.posicion;
    p.q.fin = p.destino.posicion;
    if (monitor) p.q.monitor = monitor;
    const bool ok = Busca_Tramo_OnRoad(t.visor->Hub()->mapSet, p.q);
    resultado = p.q.error;
    TRuta* r = p.q.ruta;
    // Measured against the resolved destination. With a tolerance of 20, a route ending 35 away
    // sets the mark, and one ending 12 or exactly 20 away does not.
    if (ok && r && r->Num_Balizas() > 0)
        p.destino_movido = TPuntoCoord::Distancia(r->GetBaliza(r->Num_Balizas() - 1)->coord,
                                                  p.destino.posicion, 1) > p.cercania;
    // A search that succeeds but leaves no points counts as a failure, which lets the callers take
    // the first and last point without checking.
    return ok && r && r->Num_Balizas() > 0;
}

}  // namespace

bool TVisor_QuorvGPS_Comun::Busca_Tramo_Lento(TPeticionTramoVisor& p) {
    if (!Datos) return false;
    // The route to fill stays, though it may be a calculated one of the collection.
    Cancela_Navegacion(false, p.q.ruta);
    TTramoLento t{this, &p};
    DString resultado;
    // idioma-lineas: MovingMap 128
    const DString texto = Texto_Idioma("MovingMap", 128);
    const bool ok =
        Proceso_Lento(Cuerpo_Tramo_Lento, &t, resultado, texto.c_str(), Titulo_Aplicacion().c_str(), true);
    if (ok) return true;
    // The message comes from the search if it gave one, then from the slow process, and last from
    // a general text, so the user never sees an empty box.
    if (p.q.error.IsEmpty()) p.q.error = resultado;
    // idioma-lineas: MovingMap 192
    const DString aviso = p.q.error.IsEmpty() ? Texto_Idioma("MovingMap", 192) : p.q.error;
    Datos->MessageBox(aviso.c_str(), Titulo_Aplicacion().c_str(), kEstiloAviso);
    Error_Routing(p);
    return false;
}

void TVisor_QuorvGPS_Comun::Error_Routing(TPeticionTramoVisor& p) {
    DString l("Error Routing: ");
    l << p.q.error << "\n";
    RegistraComun(l.c_str(), true);
}

// Rebuilds the itinerary route from the fleet's destination list and follows it from its first
// point. The result is 1 in every case, even with nothing to follow.
int TVisor_QuorvGPS_Comun::Moving_Map_Goto_Itinerary() {
    if (!Datos) return 1;
    TRuta* ruta = Datos->routes.Obten_Itinerario();
    {
        // Held while the points are replaced and released before Navega_Ruta, which may search and
        // open dialogs.
        TThreadBlockElem bloqueo(ruta, true, "Moving_Map_Goto_Itinerary");
        ruta->Vacia();
        if (TListaGeoCodes* lista = Datos->fleet.Get_Lista_Destinos(1))
            for (int i = 0; i < lista->Num_GeoCodes(); ++i) {
                if (!lista->GeoCode(i)) continue;
                // A copy, so that resolving the address does not alter the entry of the list.
                TGeoCode g = *lista->GeoCode(i);
                // An unresolved place is left out, so route and list indices may differ: with the
                // second of three places unresolved, the third becomes point 1.
                if (!Resuelve_Lugar(*this, g)) continue;
                DString nombre;
                g.A_StrCurt(nombre);
                ruta->Anyade_Punto(g.posicion, nombre.c_str());
            }
    }
    if (ruta->Num_Balizas() == 0) {
        // Nothing to follow: only the moving map starts.
        if (!Datos->fleet.Hay_Movil_Activo()) Activa_Moving_Map(-1);
        return 1;
    }
    Navega_Ruta(ruta, 0, true);
    return 1;
}

void TVisor_QuorvGPSPocket::Moving_Map_Goto_Waypoint(TBaliza& baliza) {
    // A waypoint given this way is a single final destination: no place, leg kind 0, and the
    // overview allowed.
    TVisor_QuorvGPS_Comun::Moving_Map_Goto_Waypoint(&baliza, nullptr, false, 0, true);
}

// ---- cancelling and the simulation --------------------------------------------------------------------

void TVisor_QuorvGPS_Comun::Cancela_Navegacion(bool itinerario, TRuta* conserva) {
    // Stops whatever uses the routes first (simulation, fleet navigation, routing and detail
    // threads) and deletes routes only afterwards, so that none of them is left working on a
    // deleted one.
    if (!Datos) return;
    if (Datos->fleet.Get_Movil_Simulando()) Datos->fleet.Para_Reproducciones();
    Datos->fleet.Para_Navegacion();
    if (Datos->routingThread) Datos->routingThread->Cancel();
    // The detail thread may be working on a route deleted below.
    Stop_Thread_Detallado();
    TVecRutas& rutas = Datos->routes;
    // Runs from the end because deleting an entry can shift the later ones; the indices still to
    // visit are not affected.
    for (int i = rutas.rutas.Num_Elem() - 1; i >= 0; --i) {
        if (!rutas.rutas.Hay_Elem(i)) continue;
        TRuta* r = rutas.rutas.Elem(i);
        // Spared even when its name or its road path would mark it for deletion: it is the route
        // about to be filled again.
        if (r == conserva) continue;
        const DString nombre = r->nombre.d_str();
        // Any route with a road path goes, whatever its name, so an itinerary that has been
        // calculated is removed even when itinerario is false.
        if (r->Tiene_Camino() || nombre == rutas.nombre_navegacion ||
            (itinerario && nombre == rutas.nombre_itinerario))
            Elimina_Objeto(r, 0);
    }
    Solicita_Repintado(&Opciones_Repinta_Defecto());
}

// True while the moving map is in state 1 and the animated element is a route with a road path.
// Sigue_Ruta uses it to restart the simulation on a recalculated route.
bool TVisor_QuorvGPS_Comun::Simulacion_OnRoad() {
    if (!Datos || Estado_Moving_Map() != 1) return false;
    TRuta* r = Datos->Busca_Ruta(Datos->animElement);
    return r && r->Tiene_Camino();
}

void TVisor_QuorvGPS_Comun::Inicia_Simulacion(TRuta* ruta) {
    if (!Datos || !ruta) return;
    // The route's times and the animation clock both start from now, so the drive begins at the
    // start of the route.
    ruta->Asigna_Tiempos_OnRoad(TTempsUTC::Ahora_Segundos1970());
    Datos->animClock.Set_Ahora();
    Datos->animElement = ruta;
    Arranca_Reproduccion();
    // Followed from index 0, unlike a real drive, which heads for point 1 at once.
    Datos->fleet.Navega_A_Ruta(ruta, 0, true);
    C().IsRoutingNow = "";
}

void TVisor_QuorvGPS_Comun::Arranca_Reproduccion() {
    if (!Datos) return;
    // Leftover pause, rewind or fast states of an earlier replay would otherwise carry over into
    // this one.
    Datos->animPaused = 0;
    Datos->animRewind = 0;
    Datos->animFast = 0;
    TControlFlota& flota = Datos->fleet;
    // The moving map is toggled only when a simulation port exists and no mobile is active, so the
    // toggle cannot switch off a running one.
    if (!TControlFlota::Puerto_Simulacion() || flota.Hay_Movil_Activo()) {
        // One animation step at once, as the timer would.
        if (auto* p = dynamic_cast<TVisor_QuorvGPSPocket*>(this)) {
            uint8_t repinta = 0;
            p->Paso_Animacion_Visor(0, repinta);
        }
    } else {
        Conmuta_Moving_Map();
    }
    TDatosMovilMovingMap* replay = Datos->Prepara_Reproduccion(false);
    auto* simulado = dynamic_cast<TTrackRutaBase*>(Datos->animElement);
    TDatosMovilMovingMap* propio = flota.Movil_Propio();
    // With a virtual partner, the view stays on the own mobile when it follows the very element
    // being replayed; in any other case it follows the replay mobile.
    if (C().Virtual_Partner_Mode.GetValor() != 0 && simulado && !simulado->Sin_Tiempos() && propio &&
        propio->route == simulado) {
        flota.Set_Movil_Actual(0);
        Sigue_Movil_Actual();
        Reproduccion_Sincronizada = false;
    } else {
        Sigue_Elemento(replay, true, -1);
    }
    Activa_CPU100();
}

void TVisor_QuorvGPS_Comun::Video_Elemento(const TStringNomFitx& fichero) {
    // Looks for a video beside the element's file: lago.trk would play lago.avi. Without such a
    // file nothing happens.
    if (!C().PlayVideosWithSameName.GetValor() || fichero.IsEmpty()) return;
    TStringNomFitx video = fichero;
    video.Cambia_Ext("avi");
    if (TFitxUtils::Existe_Fichero(video)) Abre_Con_Shell(video, "");
}

// ---- route following ----------------------------------------------------------------------------------

bool TVisor_QuorvGPS_Comun::Routing_Ocupado() const {
    // A thread not created yet counts as idle.
    return Datos && Datos->routingThread && Datos->routingThread->Ocupado();
}

// One pass per new position, in a fixed order: wake-up, point reached, resume, recalculation
// request, finished recalculation, virtual route, itinerary detail. Several steps replace the
// followed route and return, so the later ones do not run with stale pointers.
void TVisor_QuorvGPS_Comun::Sigue_Ruta(TDatosMovilMovingMap* m) {
    if (!Datos || !m) return;
    TControlFlota& flota = Datos->fleet;
    TConfig& c = C();

    // Wake-up near the destination.
    float radio = m->target ? m->target->Radio_Proximidad() : 0.0f;
    // A waypoint radius below 1 counts as unset and the default applies. With a default of 50 and
    // 30 left, the wake-up fires; a negative distToEnd means no distance is known.
    if (radio < 1.0f) radio = c.Radio_Default_Balizas_Ruta.GetValor();
    if (m->distToEnd >= 0 && m->distToEnd < radio)
        if (TCallbacksHost* cb = CallbacksEngine()) cb->Wake_Up();

    // The target point was reached: on to the next one.
    if (m->routeState.calcRouteFlag) {
        // Read before Reset_Navegacion, which ends the navigation these fields belong to.
        TTrackRutaBase* navegado = m->routeState.calcRoute;
        const int indice = m->routeState.calcRouteIndex;
        TVolGPS* track = Datos->Busca_Track(navegado);
        TRuta* ruta = Datos->Busca_Ruta(navegado);
        m->Reset_Navegacion();
        if (!track && !ruta) return;
        // A recalculation still pending concerns the leg just finished, and its result would
        // otherwise replace the next one.
        if (Datos->routingThread) Datos->routingThread->Cancel();
        if (track) {
            m->Reset_Navegacion();
            // The road leg has brought the mobile to the track, which is now followed directly:
            // onroad is false so that no new leg is searched, and the mode then changes to
            // off-road.
            Navega_Ruta(track, 0, false);
            if (En_OnRoad()) {
                c.OffRoadOnRoadMode = 0;
                Cambio_Modo_Ruta();
            }
            return;
        }
        // On a route of five points, reaching 2 starts the leg to 3 as an intermediate point;
        // reaching 3 starts the one to 4 with kind 0, being the last; reaching 4 ends the
        // navigation.
        const int siguiente = indice + 1;
        const int ultimo = ruta->Num_Balizas() - 1;
        if (siguiente > ultimo) return;
        Moving_Map_Goto_Waypoint(ruta->GetBaliza(siguiente), nullptr, true,
                                 siguiente < ultimo ? kTramoPuntoRuta : 0, true);
        flota.Set_Posicion_En_Ruta(ruta, siguiente);
        return;
    }

    TTrackRutaBase* seguida = m->route;
    if (!seguida && Retomar_Navegacion) {
        // Cleared before the goto, so a failed resume is not tried again at every position.
        Retomar_Navegacion = false;
        if (m->target) Moving_Map_Goto_Waypoint(m->target, nullptr, false, 0, false);
    }

    bool pedido = false;
    if (seguida) {
        bool toca = false;
        // The wait must be exceeded, not just met: with 10 seconds set, 10 seconds off the route
        // ask for nothing and 11 do.
        if (m->offCourseCount > 0 && m->navOption && !m->offCourseSince.Es_Nulo()) {
            TTempsUTC ahora;
            ahora.Set_Ahora();
            toca = ahora.Segundos1970() - m->offCourseSince.Segundos1970() >
                   static_cast<double>(c.Time_To_Recalc_OnRoad.GetValor());
        } else if (m->offCourseCount < 0) {
            // A negative count asks for a recalculation at once; setting it to 0 makes the request
            // count a single time.
            m->offCourseCount = 0;
            toca = true;
        }
        if (toca) {
            pedido = true;
            // The thread is created at the first need. A followed track is not found as a route,
            // so no request is sent for it.
            if (!Datos->routingThread) Datos->routingThread = std::make_unique<TThreadRouting>(*Datos);
            TPuntoCoord p;
            m->Ultimo(p);
            if (TRuta* r = Datos->Busca_Ruta(seguida)) Datos->routingThread->Recalc(r, p, m->bearing);
        }
    }

    // A finished recalculation becomes the followed route.
    if (TRuta* r = Datos->routingThread ? Datos->routingThread->Resultado() : nullptr) {
        // A result may come from a request of an earlier pass; it is taken up even when a new
        // request was made in this one.
        RegistraComun("Activando ruta recalculada\n", true);
        TThreadBlockElem bloqueo(r, true, "Actu_Thread_Routing");
        r->nueva = 1;
        r->ApoyaSuelo(*this, nullptr);
        // The off-route wait starts anew, giving the driver the full time on the new route before
        // another recalculation.
        m->offCourseSince.Set_Ahora();
        Elemento_Resaltado = nullptr;
        flota.Navega_A_Ruta(nullptr, 0, false);
        Zoom_Todo(false, r);
        // A simulated drive needs times on the new route, so it is started again on it instead of
        // just being followed.
        if (Simulacion_OnRoad())
            Inicia_Simulacion(r);
        else
            flota.Navega_A_Ruta(r, 1, true);
        // The change of routes may have removed the waypoint the mobile was heading for.
        Comprueba_Baliza_Destino();
        return;
    }
    // The followed route is about to be replaced, so extending its detail now would be wasted
    // work.
    if (pedido) return;

    // A virtual route along the road ahead, only while no route is followed: one being followed
    // is recalculated instead.
    if (!m->route && En_OnRoad() && c.OnRoadVirtualRouteDist_p.GetValor() > 0) {
        TPuntoCoord p;
        m->Ultimo(p);
        // Checked before the route is created, so nothing is left half built without a position.
        if (!p.Rellenado()) return;
        if (!Datos->routingThread) Datos->routingThread = std::make_unique<TThreadRouting>(*Datos);
        // Owned by the collection from Anyade_Ruta on. It begins with the mobile's position as its
        // single point, and the routing thread is asked for the rest from there and from the
        // bearing.
        auto* r = new TRuta(&Datos->routes);
        Estilo_Ruta(*r, TColorIG(kColorRutaVirtual));
        r->es_virtual = 1;
        r->Anyade_Punto(p, "");
        Datos->routes.Anyade_Ruta(r, -1);
        m->Ini_Navegacion(r, 0);
        Datos->routingThread->Recalc(r, p, m->bearing);
        Comprueba_Baliza_Destino();
        return;
    }

    // The itinerary detail a few points ahead of the mobile.
    TRuta* r = Datos->Busca_Ruta(m->route);
    int32_t* detallado = nullptr;
    int32_t* fondo = nullptr;
    // The two pointers lead to the itinerary's own counters, so writing *detallado below updates
    // the route itself. A route without such counters has nothing to detail.
    if (!r || !Detalle_Itinerario(*r, detallado, fondo)) return;
    const int n = r->Num_Balizas();
    const float p = m->routeIndex;
    // With the mobile at 12.6 the target is 17, so an itinerary detailed up to 15 is extended. The
    // limit is then 25 when *fondo is positive and below 15, or 22 when it is 0, and never past
    // the last point.
    int objetivo = static_cast<int>(p + kAdelantoObjetivo);
    // While the detail has not passed *fondo, the target is *fondo itself, wherever the mobile is.
    if (*detallado <= *fondo) objetivo = *fondo;
    if (!(*detallado < n && *detallado < objetivo)) return;
    int limite = *fondo > 0 ? *detallado + kPasoLimite : static_cast<int>(p + kAdelantoLimite);
    if (limite > n - 1) limite = n - 1;
    TRouterOnRoad* router = Router_OnRoad();
    if (!router) return;
    const uint32_t t0 = GetTickCountAdv();
    {
        // Held while the router rewrites the points and while the ground heights and the cached
        // position are renewed to match them.
        TThreadBlockElem bloqueo(r, true, "Actu_Thread_Routing-2");
        // A router that keeps the detailed-up-to index itself has counted the points it dropped.
        const int32_t antes = *detallado;
        if (router->Detalla_Itinerario(*r, limite, 0) && *detallado == antes) *detallado = limite;
        Datos->mapSet.Refresca_Redes_Routing();
        r->ApoyaSuelo(*this, nullptr);
        r->Reset_Cache_Posicion();
        // Detailing may replace waypoints of the route, among them the mobile's target.
        Comprueba_Baliza_Destino();
    }
    // Unsigned subtraction stays right when the 32-bit counter wraps: from 0xFFFFFFF0 to 0x10
    // gives 32.
    const uint32_t dt = GetTickCountAdv() - t0;
    if (dt > kDetalleLento) {
        char l[80];
        std::snprintf(l, sizeof l, "Slow OnRoadRoute detail dt=%u\n", static_cast<unsigned>(dt));
        RegistraComun(l, true);
    }
}

// Called after routes have been replaced or detailed, to drop a target that the data no longer
// knows before anyone reads through it.
void TVisor_QuorvGPS_Comun::Comprueba_Baliza_Destino() {
    if (!Datos) return;
    TDatosMovilMovingMap* m = Datos->fleet.Movil_Actual();
    if (!m || !m->target) return;
    // The mobile's route-point copy and the fleet's history destination are records of their own.
    if (m->target == &m->targetCopy || m->target == &Datos->fleet.lastHistoric) return;
    if (Elemento_Conocido(m->target, 0)) return;
    // Target and slot are cleared together, so neither keeps pointing at the lost waypoint.
    m->target = nullptr;
    m->targetSlot = nullptr;
    RegistraComun("movil->BalizaGoto = WRONG!\n", true);
}

// Starts the background detail only for an itinerary with points still to detail; other routes are
// ignored.
void TVisor_QuorvGPS_Comun::Start_Thread_Detallado(TRuta* ruta) {
    if (!Datos || !ruta) return;
    int32_t* detallado = nullptr;
    int32_t* fondo = nullptr;
    if (!Detalle_Itinerario(*ruta, detallado, fondo) || *detallado >= ruta->Num_Balizas()) return;
    if (!Datos->detailThread) Datos->detailThread = std::make_unique<TThreadDetallado>();
    Datos->detailThread->Start(*ruta);
}

// Does nothing when no detail thread was ever created.
void TVisor_QuorvGPS_Comun::Stop_Thread_Detallado() {
    if (Datos && Datos->detailThread) Datos->detailThread->Stop();
}

// Stops both background workers but leaves the navigation and the routes in place, unlike
// Cancela_Navegacion.
void TVisor_QuorvGPSPocket::Para_Detalle_Itinerario() {
    Stop_Thread_Detallado();
    if (Datos && Datos->routingThread) Datos->routingThread->Cancel();
}
