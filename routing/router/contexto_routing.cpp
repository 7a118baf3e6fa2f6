/*
 * Turns the node path held by a route into route points, then has Detalla_Itinerario detail the
 * stretch asked for. Route and path are parallel lists: point i, leg i and path record i belong
 * together, so code that adds to one must add to the other. An end off the road therefore gets a
 * point, a path record with node -1 and a straight leg. The virtual route instead grows both lists
 * step by step under the router's lock, choosing each road by heading and name, and finally drops
 * the points in between.
 */
#include "routing/router/contexto_routing.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <string>

#include "base/monitors/monitor_proc.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/waypoints/baliza.h"
#include "engine/rutas/alternativas_ruta.h"
#include "geodesy/polyline/polilinea.h"
#include "routing/router/motor_routing.h"
#include "settings/config/config.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

namespace {

// Allocates the point with new; the callers hand it straight to the route and keep no pointer
// beyond the building step. Code 0 marks a point that Simplifica_Maniobras will drop.
TBaliza* Nuevo_Punto(const TAspectoBaliza& aspecto, const TPuntoCoord& p, const DString& nombre, int16_t codigo,
                     float proximidad) {
    auto* b = new TBaliza(nullptr, aspecto);
    b->coord = p;
    b->SetSubString(TBaliza::TEXTO_NOMBRE, nombre.c_str());
    b->num_icono = codigo;
    b->escala_limite = Float_a_Decimal16(proximidad);
    return b;
}

}  // namespace

TContextoRouting::TContextoRouting(TMotorRouting& router)
    : router_(router), aspecto_(TAspectoBaliza::De_Config()) {
    params_ = Config() ? Config()->Params_Shortest_Route.GetValor() : 28;
}

// Runs after a search and does nothing without path records. Slot 3 of the statistics takes the
// time spent making points, slot 4 the time spent detailing them; mode 2 returns before the second
// is written.
void TContextoRouting::Construye_Ruta(TParamsBuscaTramo& q, int modo) {
    TRuta* ruta = q.ruta;
    TCaminoOnRoad* camino = ruta ? ruta->Get_Camino() : nullptr;
    if (!camino || camino->Num() == 0) return;
    const uint32_t t0 = GetTickCountAdv();
    if (modo == 2) {
        for (int i = 0; i < camino->Num(); ++i)
            ruta->Anyade_Baliza(Nuevo_Punto(aspecto_, router_.PuntoCoord_Nodo((*camino)[i].nodo), DString(), 0, kProximidadRuta),
                                -1, false);
        q.estadisticas[3] = int32_t(GetTickCountAdv() - t0);
        return;
    }
    Crea_Puntos_Ruta(q);
    camino->Longitud();  // also keeps the sum in longitud_total
    q.estadisticas[3] = int32_t(GetTickCountAdv() - t0);
    const uint32_t t1 = GetTickCountAdv();
    int limite = ruta->Num_Balizas() - 1;
    // The detail limit can only shorten the stretch: with 50 points a limit of 12 stays 12, while
    // 0 or 80 gives 49, the last index.
    if (q.limite_detalle > 0 && q.limite_detalle < limite) limite = q.limite_detalle;
    Detalla_Itinerario(*ruta, limite, q.monitor);
    q.estadisticas[4] = int32_t(GetTickCountAdv() - t1);
}

void TContextoRouting::Crea_Puntos_Ruta(TParamsBuscaTramo& q) {
    TRuta& ruta = *q.ruta;
    TCaminoOnRoad& camino = *ruta.Get_Camino();
    // The copied end wins when either of its coordinates is non-zero; a copy at exactly 0, 0
    // counts as not set.
    const TPuntoCoord inicio = q.copia_inicio.lon || q.copia_inicio.lat ? q.copia_inicio : q.inicio;
    const TPuntoCoord fin = q.copia_fin.lon || q.copia_fin.lat ? q.copia_fin : q.fin;
    // An end is off the road when it lies farther than the threshold from the position the router
    // used for it.
    const bool inicio_fuera = TPuntoCoord::Distancia(inicio, q.posicion_router1, 1) > q.umbral_fuera_red;
    const bool fin_fuera = TPuntoCoord::Distancia(fin, q.posicion_router2, 1) > q.umbral_fuera_red;
    const DString nombre_inicio = inicio_fuera ? Texto_Idioma("MovingMap", 211) : Texto_Idioma("OLC", 21);
    const DString nombre_fin = fin_fuera ? Texto_Idioma("MovingMap", 214) : Texto_Idioma("MovingMap", 191);
    // The end type becomes the point's code only if it is positive and fits in 16 bits; otherwise
    // the plain end code 402 is used.
    const int16_t codigo_fin = q.tipo_fin > 0 && q.tipo_fin < 32768 ? int16_t(q.tipo_fin) : kCodigoFin;
    if (inicio_fuera) ruta.Anyade_Baliza(Nuevo_Punto(aspecto_, inicio, "Start", kCodigoInicio, kProximidadRuta), -1, true);
    const int n = camino.Num();
    if (q.monitor) q.monitor->Start(n);
    for (int i = 0; i < n; ++i) {
        if (q.monitor) {
            q.monitor->Incre(1);
            // A stop leaves the route with the points made so far and without its closing legs.
            if (q.monitor->HayStop()) return;
        }
        DString nombre;
        // Nodes between the ends keep code 1 and an empty name, which is how Detalla_Itinerario
        // knows that it may classify and name them.
        int16_t codigo = kCodigoSinClasificar;
        if (i == 0) {
            nombre = nombre_inicio;
            codigo = inicio_fuera ? kCodigoInicioFuera : kCodigoInicio;
        } else if (i == n - 1) {
            nombre = nombre_fin;
            codigo = fin_fuera ? kCodigoFinFuera : codigo_fin;
        }
        TBaliza* b = Nuevo_Punto(aspecto_, router_.PuntoCoord_Nodo(camino[i].nodo), nombre, codigo, 0.0f);
        b->SetSubString(TBaliza::TEXTO_SIMBOLO, "");
        if (i == 0 || i == n - 1) Asigna_Iconos(*b);
        // The order matters: all flags are cleared first, and clearing them second would also drop
        // flag 4.
        b->Set_Flag(0xFF, false);
        b->Set_Flag(4, true);
        ruta.Anyade_Baliza(b, -1, false);
        // The field receives the previous node's id, not an arc; Detalla_Itinerario passes it to
        // Calcula_Maniobra as the node arrived from.
        if (i > 0) camino[i].arco_entrada = camino[i - 1].nodo;
    }
    // The off-road start point went in before the loop, so the route is one point ahead of the
    // path. The record is added only now because the loop indexes the path from its first real
    // node. Swapping backwards keeps the order: A B C S becomes A B S C, then A S B C, then S A B
    // C.
    if (inicio_fuera) {
        TPuntRutaOnRoad* p = camino.puntos.Anyade_Nuevo();
        p->nodo = -1;
        p->arco_salida = -1;
        p->longitud = 0;
        p->velocidad = 1.0f;
        // Move it to the front: the new record goes before the path's first point.
        for (int k = camino.Num() - 1; k > 0; --k) camino.Intercambia(k, k - 1);
        Tramo_Recto(ruta, 0, 1);
    }
    if (fin_fuera) {
        TBaliza* b = Nuevo_Punto(aspecto_, fin, Texto_Idioma("MovingMap", 191), codigo_fin, kProximidadRuta);
        Asigna_Iconos(*b);
        ruta.Anyade_Baliza(b, -1, true);
        camino.Anyade_Punto(-1, -1, 0.0f, 1.0f, 0, -1);
        Tramo_Recto(ruta, ruta.Num_Balizas() - 2, ruta.Num_Balizas() - 1);
    } else if (ruta.Num_Balizas() >= 2) {
        TBaliza& b = *ruta.GetBaliza(ruta.Num_Balizas() - 1);
        b.num_icono = codigo_fin;
        Asigna_Iconos(b);
    }
}

void TContextoRouting::Tramo_Recto(TRuta& ruta, int a, int b) {
    if (a < 0 || b < 0 || b >= ruta.Num_Balizas()) return;
    auto* g = new TPolilineaCoords(&ruta);
    g->Anyade_Punto(ruta.GetBaliza(a)->coord);
    g->Anyade_Punto(ruta.GetBaliza(b)->coord);
    ruta.Set_Tramo_OnRoad(g, a, false);
}

void TContextoRouting::Ruta_Recta(const TPuntoCoord& inicio, const TPuntoCoord& fin, TRuta& ruta) {
    ruta.Vacia();
    ruta.Anyade_Baliza(Nuevo_Punto(aspecto_, inicio, Texto_Idioma("OLC", 21), kCodigoInicio, kProximidadRuta), -1, true);
    ruta.Anyade_Baliza(Nuevo_Punto(aspecto_, fin, Texto_Idioma("MovingMap", 191), kCodigoFin, kProximidadRuta), -1, true);
}

// The list must not be empty, since its front and back are read. The geometry goes on leg 0, so
// the route is expected to arrive without points.
void TContextoRouting::Construye_Tramo(TParamsBuscaTramo& q, const std::vector<TPuntoCoord>& puntos) {
    TRuta& ruta = *q.ruta;
    ruta.Anyade_Baliza(Nuevo_Punto(aspecto_, puntos.front(), Texto_Idioma("OLC", 21), kCodigoInicio, kProximidadRuta), -1,
                       true);
    ruta.Anyade_Baliza(Nuevo_Punto(aspecto_, puntos.back(), Texto_Idioma("MovingMap", 191), kCodigoFin, kProximidadRuta), -1,
                       true);
    auto* g = new TPolilineaCoords(&ruta);
    for (const TPuntoCoord& p : puntos) g->Anyade_Punto(p);
    ruta.Set_Tramo_OnRoad(g, 0, false);
}

int TContextoRouting::Elige_Continuacion(TAlternativasRuta& alt, float rumbo, const std::string& via) {
    const int n = alt.alternativas.Num_Elem();
    const int defecto = n > 0 ? 0 : -1;
    TNodoRed nodo;
    if (!router_.Lee_Nodo(alt.indice1, nodo)) return defecto;
    int candidata = -1, misma = -1;
    for (int i = 0; i < n; ++i) {
        TAlternativaRuta& a = alt.alternativas[i];
        // The road ahead ends before a roundabout.
        const uint8_t* reg = nodo.Registro(a.arco);
        // A roundabout among the roads ends the choice at once, even if an earlier road already
        // fitted.
        if (reg && Clase_Registro(reg) == 3) return -1;
        const double b = a.linea.Rumbo_Extremo(false, -1);
        // A negative heading means unknown and lets every road through. With heading 0.1, a road
        // at 0.3 is kept (0.2 apart) and one at 2.0 is dropped (1.9 apart, over 1.57).
        if (rumbo >= 0 && !(std::fabs(Diferencia_Angulos_D(b, rumbo)) < std::numbers::pi / 2)) continue;
        candidata = i;
        if (!via.empty() && via == a.linea.nombre.nom_total()) misma = i;
    }
    return misma >= 0 ? misma : candidata >= 0 ? candidata : defecto;
}

bool TContextoRouting::Sigue_Carretera(TRuta& ruta, int pasos, float rumbo, TMonitorProc* monitor) {
    // Gives up instead of waiting when another thread holds the router.
    std::unique_lock<std::recursive_mutex> cerrojo(router_.Lock(), std::try_to_lock);
    if (!cerrojo.owns_lock() || !ruta.es_virtual) return false;
    TCaminoOnRoad* camino = ruta.Get_Camino();
    if (!camino || camino->Num() == 0 || ruta.Num_Balizas() == 0) return false;
    if (router_.Tiene_Mapas()) router_.Recoge_Redes();
    // The road ahead keeps to its name: the names are read.
    router_.Set_Nombres_Redes(true);
    const int minimo = Config() ? Config()->OnRoadVirtualRouteDist_p.GetValor() : 0;
    std::string via;
    double acumulado = 0;
    // At most 1,000 steps: a road that loops back on itself would otherwise never end.
    for (int i = 0; i < kMaxPasosVirtual; ++i) {
        // Both goals must be met: with 5 steps and 2,000 asked for, 5 steps that cover 1,500 do
        // not end the loop.
        if (i >= pasos && acumulado >= minimo) break;
        if (monitor && monitor->HayStop()) return false;
        if (i >= camino->Num() || i >= ruta.Num_Balizas()) break;
        int32_t id = (*camino)[i].nodo;
        int32_t local = id;
        TRedMapa* red = router_.Red_Nodo(local);
        TAlternativasRuta alt;
        router_.Lista_Alternativas(red, id, alt, false);
        const int k = Elige_Continuacion(alt, rumbo, via);
        if (k < 0) break;
        TAlternativaRuta& a = alt.alternativas[k];
        // Each step adds one point and, below, one path record, so step i + 1 finds both at its
        // own index.
        ruta.Anyade_Baliza(Nuevo_Punto(aspecto_, a.posicion, DString(), 0, kProximidadRuta), -1, true);
        auto* g = new TPolilineaCoords(&ruta);
        g->Set_Puntos(a.linea.Puntos(), a.linea.Num_Puntos());
        g->nombre = a.linea.nombre;
        ruta.Set_Tramo_OnRoad(g, i, true);
        TBaliza& punto = *ruta.GetBaliza(i);
        if (punto.GetSubString(TBaliza::TEXTO_NOMBRE).IsEmpty())
            punto.SetSubString(TBaliza::TEXTO_NOMBRE, a.linea.nombre.nom_total());
        camino->Anyade_Punto(a.destino, -1, a.linea.Longitud(), 1.0f, 0, -1);
        acumulado += a.linea.Longitud();
        // The next step is judged from the heading at the far end of this leg and from this road's
        // name.
        rumbo = g->Rumbo_Extremo(true, -1);
        via = a.linea.nombre.nom_total();
    }
    int ultimo = ruta.Num_Balizas() - 1;
    ruta.GetBaliza(ultimo)->num_icono = kCodigoFin;
    // The points added by the steps carry code 0, so this pass removes those between the first
    // point and the end.
    if (ultimo > 0) Simplifica_Maniobras(ruta, 0, ultimo);
    camino->palabra_reserva = camino->Num() + 1;
    camino->Compacta(true);
    return true;
}
