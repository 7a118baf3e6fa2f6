// The navigation of a mobile: starting and clearing it, where the mobile stands on the followed
// route or towards its target after every fix, the position it is shown at, and the waypoint
// announcements.
#include <atomic>
#include <cmath>

#include "base/files/fitx_utils.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/bloqueo_elemento.h"
#include "engine/datos/control_flota.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/movil/movil_moving_map.h"
#include "settings/config/config.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Counts the wide route searches of every mobile: one in 256 looks up to 100 km away.
std::atomic<uint32_t> busquedas_ruta{0};

// The tick has passed the mark (0: no mark); the counter wraps like the device's.
bool Tick_Pasado(uint32_t ahora, uint32_t marca) {
    return marca == 0 || static_cast<int32_t>(ahora - marca) >= 0;
}

// The waypoint's attachment container: its own, else its file's.
TContenedor* Contenedor_Baliza(TBaliza& b) {
    return b.GetContenedor(0);
}

// The next route waypoint as shown: taken again only when the next waypoint changes, so that its
// proximity warnings, which the announcements consume, are not renewed at every fix.
void Copia_Baliza_Siguiente(TDatosMovilMovingMap& m, TBaliza& b) {
    TBaliza& copia = m.targetCopy;
    if (m.targetSource == &b) return;
    m.targetSource = &b;
    for (int i = 0; i < 4; ++i) copia.SetSubString(i, b.GetSubString(i).c_str());
    copia.SetSubString(TBaliza::TEXTO_LINK, "");
    copia.num_icono = b.num_icono;
    copia.num_icono2 = b.num_icono2;
    copia.atributos = b.atributos & ~TBaliza::bitIconoFallido;
    copia.radio_proximidad = b.radio_proximidad;
    copia.icono = nullptr;
    TContenedor* cont = Contenedor_Baliza(b);
    if (!cont) {
        copia.Borra_Contenedor();
        return;
    }
    copia.CreateContenedor();
    copia.contenedor->Copia(*cont);
    // The waypoint's picture is its symbol; its small picture goes with it as a link.
    const DString simbolo = cont->GetFichero_Tipo(10);
    if (!simbolo.IsEmpty()) copia.SetSubString(TBaliza::TEXTO_SIMBOLO, simbolo.c_str());
    const DString pequenya = cont->GetFichero_Tipo(4);
    if (!pequenya.IsEmpty()) copia.SetSubString(TBaliza::TEXTO_LINK, pequenya.c_str());
}

void Cuenta_Fuera_De_Ruta(TDatosMovilMovingMap& m) {
    if (m.offCourseCount == 0) m.offCourseSince.Set_Ahora();
    ++m.offCourseCount;
}

}  // namespace

// ---- starting and clearing ----------------------------------------------------------------------

void TDatosMovilMovingMap::Reset_Navegacion() {
    RegistraComun("TDatosMovilMovingMap::Reset_Navegacion", true);
    routeState.calcRouteIndex = -1;
    routeState.calcRoute = nullptr;
    routeState.calcRouteFlag = 0;
    route = nullptr;
    target = nullptr;
    targetSlot = nullptr;
    targetSource = nullptr;
    for (int i = 0; i < 3; ++i) {
        routeClimb[i] = -10.0f;
        depths[i] = -10.0f;
    }
    routeIndex = -1.0f;
    bearingToNext = -1.0f;
    distToNext = -1.0f;
    distToEnd = -1.0f;
    routeDistance = -1.0f;
    timeToNext = -1.0;
    timeToEnd = -1.0;
    cruiseTimeToNext = -1.0;
    cruiseTimeToEnd = -1.0;
}

void TDatosMovilMovingMap::Ini_Navegacion(TBaliza* w) {
    DString nombre;
    if (w) w->Nom__Elemento(nombre);
    DString linea;
    linea.Dsprintf("TDatosMovilMovingMap::Ini_Navegacion (%s)", nombre.c_str());
    RegistraComun(linea.c_str(), true);
    target = w;
    targetSlot = w;
    if (!route) return;
    const int i = w ? route->Busca_Pos_Baliza(w) : -1;
    if (i < 0) {
        route = nullptr;
        targetSource = nullptr;
    } else
        routeIndex = static_cast<float>(i - 1);
}

void TDatosMovilMovingMap::Ini_Navegacion(TTrackRutaBase* r, int i) {
    DString nombre;
    if (r) r->Nom__Elemento(nombre);
    DString linea;
    linea.Dsprintf("TDatosMovilMovingMap::Ini_Navegacion (%s, %d)", nombre.c_str(), i);
    RegistraComun(linea.c_str(), true);
    if (r == route || (r && r == trackLog)) return;
    if (!r) {
        target = nullptr;
        targetSlot = nullptr;
    }
    route = r;
    routeIndex = static_cast<float>(i - 1);
    targetSource = nullptr;
}

void TDatosMovilMovingMap::Set_Posicion_En_Ruta(TTrackRutaBase* calculada, int indice) {
    routeState.calcRoute = calculada;
    routeState.calcRouteIndex = indice;
    routeState.calcRouteFlag = 0;
}

// ---- queries ---------------------------------------------------------------------------------------

bool TDatosMovilMovingMap::Hay_Navegacion() {
    if (route) return route->acabada == 0;
    return target != nullptr;
}

bool TDatosMovilMovingMap::Hay_Punto_Anterior() {
    if (!route) return false;
    if (!route->Es_Ruta_Calculada()) return routeIndex >= 0;
    return routeState.calcRoute && routeState.calcRouteIndex > 0;
}

bool TDatosMovilMovingMap::Hay_Punto_Siguiente() {
    if (!route) return false;
    if (!route->Es_Ruta_Calculada()) return routeIndex < static_cast<float>(route->Num_Balizas() - 2);
    return routeState.calcRoute && routeState.calcRouteIndex < routeState.calcRoute->Num_Balizas() - 1;
}

const void* TDatosMovilMovingMap::Cache_Poi_Ruta(int n) {
    if (!route || n < 0 || n >= TTrackRutaBase::kNumCachesPosicion) return nullptr;
    TCachePosicion* caches = route->Get_Cache_Posicion(true);
    if (!caches || n >= Config()->DistToNext_Poi_Types.Num_Elem() + 1) return nullptr;
    return &caches[n];
}

TPuntoCoord TDatosMovilMovingMap::Destino_Pos() {
    TPuntoCoord p;
    if (route && route->Num_Balizas() > 0)
        p = route->GetBaliza(route->Num_Balizas() - 1)->coord;
    else if (target)
        p = target->coord;
    return p;
}

// ---- the position shown -----------------------------------------------------------------------------

void TDatosMovilMovingMap::Ultimo(TPuntoCoord& p, int eleccion, bool vista, bool suelo) {
    {
        TThreadBlockElem bloqueo(&recentFixes, true, "MMap:Ultimo");
        const int n = recentFixes.Puntos.Num_Elem();
        if (n > 0 && recentFixes.Puntos.Existe(n - 1))
            p = recentFixes.Puntos[n - 1].coord;
        else
            p.Vacia();
    }
    if (vista && viewedTick != 0 && GetTickCountAdv() - viewedTick < 900) {
        p = viewedPosition;
        return;
    }
    // Without settings (a request that comes before they are read) the position is the fix's own.
    TConfig* c = Config();
    if (c && c->OffRoadOnRoadMode == 1 && eleccion != 0) {
        const bool alineado = std::fabs(Diferencia_Angulos(bearing, routeBearing)) < kPi / 2 || stopped != 0;
        if (distToRoute >= 0 &&
            distToRoute < static_cast<float>(static_cast<int>(c->OnRoadMagnet_RouteDist)) && route &&
            (eleccion & 1) && routeBearing >= 0 && alineado)
            p = targetCopy.coord;
        else if ((eleccion & 2) && snappedPosition.Rellenado())
            p = snappedPosition;
    }
    if (suelo && hub) {
        const float h = hub->Altura_Relieve(p);
        if (h > -999.0f && p.altura - h < 100.0f) p.altura = h;
    }
}

TPuntVol TDatosMovilMovingMap::UltimoV() {
    TThreadBlockElem bloqueo(&recentFixes, true, "MMap:UltimoV");
    const int n = recentFixes.Puntos.Num_Elem();
    if (n > 0 && recentFixes.Puntos.Existe(n - 1)) return recentFixes.Puntos[n - 1];
    return TPuntVol();
}

// ---- the navigation computation ------------------------------------------------------------------------

bool TDatosMovilMovingMap::CalculaNavegacion(int& paso, int avance) {
    paso = 130;
    if (recentFixes.Puntos.Num_Elem() < 2) return true;
    TConfig& c = *Config();
    const bool onroad = c.OffRoadOnRoadMode == 1;
    TPuntoCoord s;
    Ultimo(s, 0, false, false);
    // The recent points stay empty until fixes arrive: nothing to measure from.
    if (!s.Rellenado()) return true;
    const int ultimo = recentFixes.Puntos.Num_Elem() - 1;

    bool resultado = true;
    bool en_ruta = false;
    bool hay_siguiente = false;
    float restante = 0;              // route distance from the next waypoint to the end
    float rumbo_localizado = -1.0f;  // direction of the route where the position was located
    TPuntoCoord punto_localizado;
    if (route) {
        paso = 131;
        TTrackRutaBase* r = route;
        TThreadBlockElem bloqueo(r, false, "MMap:CalculaN-1");
        const float previo = distToRoute;
        distToRoute = -1.0f;
        float direccion = onroad ? -2.0f : bearing;
        float radio = 1000.0f;
        if (!(previo >= 0 && previo < 1000.0f)) {
            const uint32_t cuenta = busquedas_ruta.fetch_add(1);
            radio = previo < 0 || (cuenta & 0xFF) == 0 ? 100000.0f : 10000.0f;
        }
        const uint32_t ahora = GetTickCountAdv();
        const bool atras = radio >= 100000.0f || Tick_Pasado(ahora, searchHoldUntil);

        // A line with legs is searched from its start when the position may jump back along it;
        // a search that finds nothing leaves the position where it was. The last point of a route
        // has no leg of its own: it is reached within 20 m of it, on a route calculated over the
        // roads as on one read with its legs, or the navigation would never end.
        paso = 132;
        const float indice_previo = routeIndex;
        float p = routeIndex;
        float q = routeDistance;
        const bool desde_inicio = atras && avance == 0 && r->Usa_Tramos();
        if (desde_inicio) p = -1.0f;
        uint8_t encontrado = 0;
        punto_localizado.Vacia();
        r->Localiza_Posicion(p, q, s, encontrado, punto_localizado, 0, true, direccion, 2, radio,
                             avance);
        if (!desde_inicio || p >= 0) routeIndex = p;
        if (encontrado || !r->Usa_Tramos()) routeDistance = q;
        en_ruta = encontrado != 0;
        rumbo_localizado = direccion;
        const bool pasado = std::floor(routeIndex) > std::floor(indice_previo);

        // The position was located now; the extrapolation carries it from here, and the view's
        // timer on from the same tick.
        paso = 133;
        lastLocateTick = ahora;
        bool extrapolado = false;
        if (c.Animate_Extrapolating && static_cast<int>(c.Future_Extrapolating) != 0 && sourceKind != 3 &&
            speed >= static_cast<float>(c.MinSpeed_Extrapolating) && !pointAverager.Activo() &&
            r->Tiene_Tramos_OnRoad()) {
            int codigo = 0;
            extrapolado = Extrapola(0, codigo);
            resultado = extrapolado;
        }
        if (!extrapolado && onroad && rumbo_localizado > -0.5f) routeBearing = rumbo_localizado;

        paso = 134;
        recentFixes.Puntos[ultimo].distancia2 = routeDistance;
        const int k = static_cast<int>(routeIndex);
        const int n = r->Num_Balizas();
        restante = k + 1 >= 0 && k + 1 < n ? r->Distancia_Hasta_Final(k + 1) : 0;
        hay_siguiente = k + 1 >= 0 && k + 1 < n;

        if (hay_siguiente) {
            paso = 135;
            TBaliza& w = *r->GetBaliza(k + 1);
            if (en_ruta) {
                Copia_Baliza_Siguiente(*this, w);
                targetCopy.coord = punto_localizado;
                targetCopy.coord.altura = w.coord.altura;
                target = &targetCopy;
                distToNext = r->Distancia_Hasta_Baliza(k + 1) - routeDistance;
                if (onroad && routeBearing >= 0 && speed > 1.3889f) {
                    // The count is of consecutive verdicts: a course along the route again ends it.
                    if (std::fabs(Diferencia_Angulos(bearing, routeBearing)) > kPi / 2)
                        Cuenta_Fuera_De_Ruta(*this);
                    else
                        offCourseCount = 0;
                } else {
                    distToRoute = static_cast<float>(TPuntoCoord::Distancia(s, targetCopy.coord, 1));
                    distToNext += distToRoute;
                    const bool acaba = r->acabada != 0 && r->Distancia_Total() - routeDistance < 300.0f;
                    if (distToRoute >= static_cast<float>(static_cast<int>(c.Dist_To_Recalc_OnRoad)) || acaba)
                        Cuenta_Fuera_De_Ruta(*this);
                    else
                        offCourseCount = 0;
                }
                const float avanzar = c.Avanzar_DistNext_ANULADO_PASIEMPRE;
                if (sourceKind != 3 && avanzar > 0) distToNext = std::max(0.0f, distToNext - avanzar * speed);
            } else {
                Cuenta_Fuera_De_Ruta(*this);
                if (punto_localizado.Rellenado())
                    distToRoute = static_cast<float>(TPuntoCoord::Distancia(s, punto_localizado, 1));
            }
        } else if (n >= 2) {
            // The end was reached.
            paso = 136;
            if (pasado && n > 0) Anuncia_Baliza(r->GetBaliza(n - 1), true, 0);
            if (routeState.calcRoute) {
                routeState.calcRouteFlag = 1;
            } else {
                Reset_Navegacion();
            }
            target = nullptr;
            targetSlot = nullptr;
            route = nullptr;
        }
        if (route) {
            paso = 137;
            if (!pasado && hay_siguiente && distToRoute < 20.0f && routeIndex > 0.001f)
                Anuncia_Baliza(r->GetBaliza(k + 1), false, distToNext);
            else if (pasado && !r->Tiene_Tramos_OnRoad() && k >= 0 && k < n)
                Anuncia_Baliza(r->GetBaliza(k), true, 0);
        }
    } else if (target) {
        distToNext = static_cast<float>(TPuntoCoord::Distancia(s, target->coord, 1));
        recentFixes.Puntos[ultimo].distancia2 = distToNext;
        distToRoute = -1.0f;
        targetSlot = target;
    } else {
        distToRoute = -1.0f;
        return true;
    }

    // The next waypoint or the target.
    paso = 138;
    TBaliza* siguiente =
        route ? (hay_siguiente ? route->GetBaliza(static_cast<int>(routeIndex) + 1) : nullptr) : target;
    if (siguiente) {
        if (!en_ruta) distToNext = static_cast<float>(TPuntoCoord::Distancia(s, siguiente->coord, 1));
        bearingToNext = TPuntoCoord::Rumbo_a(s, siguiente->coord, false);
        distToEnd = distToNext + restante;
        if (route && route->Tiene_Tramos_OnRoad()) {
            if (distToRoute < c.MaxDistanceTangentArrow.GetValor()) {
                if (rumbo_localizado >= -0.1f) bearingToNext = rumbo_localizado;
            } else if (punto_localizado.Rellenado()) {
                bearingToNext = TPuntoCoord::Rumbo_a(s, punto_localizado, false);
            }
        }
    }

    // Times, towards a next waypoint or target only.
    if (!siguiente) return resultado;
    const float crucero = c.CruiseSpeed.GetValor();
    bool tiempos = false;
    if (route) {
        const int k = static_cast<int>(routeIndex);
        double total = 0, distancia = 0;
        TCaminoOnRoad* camino = route->Get_Camino();
        if (camino && k >= 0 && route->Tiempo_Camino(k, 0, distToNext, total, distancia)) {
            const float v_tramo = camino->Existe(k) ? (*camino)[k].velocidad : 0;
            timeToEnd = total;
            timeToNext = v_tramo > 0 ? distToNext / v_tramo : -1.0;
            if (crucero > 0 && route->Tiempo_Camino(k, crucero, distToNext, total, distancia)) {
                cruiseTimeToEnd = total;
                cruiseTimeToNext = distToNext / crucero;
            }
            tiempos = true;
        }
        float pendientes[3];
        if (route->Pendientes(k, distToNext, distToEnd, routeDistance, s.altura, pendientes[0], pendientes[1],
                              pendientes[2]))
            for (int i = 0; i < 3; ++i) routeClimb[i] = pendientes[i];
    }
    if (!tiempos) {
        const float v = recentFixes.Velocidad_Punto(ultimo);
        if (std::fabs(v) < 0.0001f) {
            timeToNext = -1.0;
            timeToEnd = -1.0;
        } else {
            timeToNext = distToNext / v;
            timeToEnd = distToEnd / v;
        }
        if (crucero > 0) {
            cruiseTimeToNext = distToNext / crucero;
            cruiseTimeToEnd = distToEnd / crucero;
        }
    }
    return resultado;
}

void TDatosMovilMovingMap::Avanza_Navegacion(int avance) {
    if (routeState.calcRoute) {
        routeState.calcRouteIndex += avance;
        routeState.calcRouteFlag = 0;
        avance = 0;
    } else if (route) {
        if (routeIndex < -1.0f) routeIndex = -1.0f;
    }
    searchHoldUntil = GetTickCountAdv() + 3000;
    int paso = 0;
    CalculaNavegacion(paso, avance);
}

// ---- announcements ---------------------------------------------------------------------------------------

void TDatosMovilMovingMap::Repite_Aviso(bool llegada) {
    if (!route || !target) return;
    const int k = static_cast<int>(routeIndex);
    if (k + 1 < 0 || k + 1 >= route->Num_Balizas()) return;
    if (distToRoute < 20.0f && routeIndex > 0.001f)
        Anuncia_Baliza(route->GetBaliza(k + 1), llegada, distToNext);
}

// The announcement of a waypoint: its sound, or the alarm sound, with the distance when far.
// Waypoints carry no guidance code here, so no manoeuvre phrase is said.
void TDatosMovilMovingMap::Anuncia_Baliza(TBaliza* baliza, bool llegada, float distancia) {
    if (!baliza) return;
    TBaliza& w = *baliza;
    TConfig& c = *Config();
    TContenedor* cont = Contenedor_Baliza(w);
    TStringNomFitx sonido;
    if (cont) sonido.Set_nom_total(cont->GetFichero_Tipo(3));
    int prioridad = 3;
    Vector<TStringNomFitx> frases(4, 4);
    bool encadena = false;
    if (!llegada) {
        if (!cont) return;
        // The container gives the distance to say, that of the warning it took, and whether that
        // warning joins a manoeuvre close behind with "then": the last one before a point does not,
        // since the point that follows has its own warnings still to come.
        float dicha = distancia < 0 ? 0.0f : distancia;
        int enlace = 0;
        if (!cont->Procesa_Avisos(dicha, enlace, speed)) return;
        encadena = enlace != 0;
        if (dicha > 100.0f) {
            if (IFrasesGuia* f = Frases_Guia()) f->Anyade_Distancia(frases, dicha);
            prioridad = dicha >= 800.0f ? 1 : (dicha >= 300.0f ? 2 : 3);
        }
    }
    if (sonido.IsEmpty() && c.Change_Waypoint_Alarm) {
        const DString alarma = static_cast<DString>(c.Nombre_Fitx_Alarma2);
        sonido.Set_nom_total(alarma);
        if (!alarma.IsEmpty() && !TFitxUtils::Existe_Fichero(sonido)) {
            TStringNomFitx otro;
            otro.Set_Path_y_Fitx(c.Dir_Datos(0).c_str(), sonido.nom_fitx_ext());
            if (TFitxUtils::Existe_Fichero(otro)) {
                sonido = otro;
                c.Nombre_Fitx_Alarma2 = otro.nom_total();
            }
        }
    }
    if (sonido.IsEmpty()) return;
    frases.Anyade(sonido);
    // A successor close behind is said at once.
    if (route && encadena) {
        const int i = route->Busca_Pos_Baliza(&w);
        if (i >= 0 && i + 1 < route->Num_Balizas() && route->Distancia_Entre_Balizas(i, i + 1) < 250.0f) {
            TBaliza& sig = *route->GetBaliza(i + 1);
            TContenedor* cs = Contenedor_Baliza(sig);
            const DString otro = cs ? cs->GetFichero_Tipo(3) : DString("");
            IFrasesGuia* f = Frases_Guia();
            if (!otro.IsEmpty() && f && f->Anyade_Frase(frases, 600)) frases.Anyade(TStringNomFitx(otro));
        }
    }
    if (!sonido.es_extension("wav") && !sonido.es_extension("OGG")) return;
    Sonidos_Movil().Encola_WAVs(frases, 0, prioridad);
}

// ---- the fleet's navigation ------------------------------------------------------------------------------

void TControlFlota::Para_Navegacion() {
    // Without settings (tools, a closing engine) there is no routing flag to clear.
    if (TConfig* c = Config()) c->IsRoutingNow = "";
    TCriticalSectionKVXEntra entra(&lock, true);
    for (int i = 0; i < Num_Moviles(); ++i)
        if (TDatosMovilMovingMap* m = Movil(i)) m->Reset_Navegacion();
}

// The waypoint after the current mobile's target once the target is reached on a route that is
// followed from point to point.
TBaliza* TControlFlota::Siguiente_Baliza_Ruta() {
    TCriticalSectionKVXEntra entra(&lock, true);
    TDatosMovilMovingMap* m = Movil_Actual();
    if (!m || !m->target || !Config()) return nullptr;
    TConfig& c = *Config();
    int radio = static_cast<int>(m->target->Radio_Proximidad());
    if (radio <= 0) radio = static_cast<int>(static_cast<float>(c.Radio_Default_Balizas_Ruta));
    TTrackRutaBase* r = m->route;
    const bool elegible =
        r && !r->Es_Ruta_Calculada() &&
        (static_cast<int>(c.OffRoadOnRoadMode) == 0 || m->target->GetContenedor(0) != nullptr);
    const int algoritmo = c.Algoritmo_Rutas;
    const bool cerca = algoritmo == 0 || algoritmo == 1 ? m->distToNext < static_cast<float>(radio) * 1.1f
                                                        : m->distToNext < static_cast<float>(radio);
    if (!elegible || !cerca || !(m->distToNext > 0)) return nullptr;
    const int k = static_cast<int>(m->routeIndex);
    if (k + 1 < 0 || k + 1 >= r->Num_Balizas()) return nullptr;
    return r->GetBaliza(k + 1);
}

void TControlFlota::Set_Posicion_En_Ruta(TTrackRutaBase* calculada, int indice) {
    TCriticalSectionKVXEntra entra(&lock, true);
    TDatosMovilMovingMap* m = Movil_Actual();
    if (!m) m = Movil_Propio();
    if (m) m->Set_Posicion_En_Ruta(calculada, indice);
}
