#include "routing/router/contexto_routing.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <string>

#include "base/monitors/monitor_proc.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/waypoints/baliza.h"
#include "geodesy/polyline/polilinea.h"
#include "routing/router/motor_routing.h"
#include "settings/config/config.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

namespace {

TBaliza* Nuevo_Punto(const TPuntoCoord& p, const DString& nombre, int16_t codigo, float proximidad) {
    auto* b = new TBaliza(nullptr);
    b->coord = p;
    b->SetSubString(TBaliza::TEXTO_NOMBRE, nombre.c_str());
    b->num_icono = codigo;
    b->escala_limite = Float_a_Decimal16(proximidad);
    return b;
}

}  // namespace

TContextoRouting::TContextoRouting(TMotorRouting& router) : router_(router) {
    params_ = Config() ? Config()->Params_Shortest_Route.GetValor() : 28;
}

void TContextoRouting::Construye_Ruta(TParamsBuscaTramo& q, int modo) {
    TRuta* ruta = q.ruta;
    TCaminoOnRoad* camino = ruta ? ruta->Get_Camino() : nullptr;
    if (!camino || camino->Num() == 0) return;
    const uint32_t t0 = GetTickCountAdv();
    if (modo == 2) {
        for (int i = 0; i < camino->Num(); ++i)
            ruta->Anyade_Baliza(Nuevo_Punto(router_.PuntoCoord_Nodo((*camino)[i].nodo), DString(), 0, kProximidadRuta),
                                -1, false);
        q.estadisticas[3] = int32_t(GetTickCountAdv() - t0);
        return;
    }
    Crea_Puntos_Ruta(q);
    camino->Longitud();  // also keeps the sum in longitud_total
    q.estadisticas[3] = int32_t(GetTickCountAdv() - t0);
    const uint32_t t1 = GetTickCountAdv();
    int limite = ruta->Num_Balizas() - 1;
    if (q.limite_detalle > 0 && q.limite_detalle < limite) limite = q.limite_detalle;
    Detalla_Itinerario(*ruta, limite, q.monitor);
    q.estadisticas[4] = int32_t(GetTickCountAdv() - t1);
}

void TContextoRouting::Crea_Puntos_Ruta(TParamsBuscaTramo& q) {
    TRuta& ruta = *q.ruta;
    TCaminoOnRoad& camino = *ruta.Get_Camino();
    const TPuntoCoord inicio = q.copia_inicio.lon || q.copia_inicio.lat ? q.copia_inicio : q.inicio;
    const TPuntoCoord fin = q.copia_fin.lon || q.copia_fin.lat ? q.copia_fin : q.fin;
    const bool inicio_fuera =
        q.limite_inicio >= 0 && TPuntoCoord::Distancia(inicio, q.posicion_router1, 1) > q.limite_inicio;
    const bool fin_fuera = q.limite_fin >= 0 && TPuntoCoord::Distancia(fin, q.posicion_router2, 1) > q.limite_fin;
    const DString nombre_inicio = inicio_fuera ? Texto_Idioma("MovingMap", 211) : Texto_Idioma("OLC", 21);
    const DString nombre_fin = fin_fuera ? Texto_Idioma("MovingMap", 214) : Texto_Idioma("MovingMap", 191);
    const int16_t codigo_fin = q.tipo_fin > 0 && q.tipo_fin < 32768 ? int16_t(q.tipo_fin) : kCodigoFin;
    if (inicio_fuera) ruta.Anyade_Baliza(Nuevo_Punto(inicio, "Start", kCodigoInicio, kProximidadRuta), -1, true);
    const int n = camino.Num();
    if (q.monitor) q.monitor->Start(n);
    for (int i = 0; i < n; ++i) {
        if (q.monitor) {
            q.monitor->Incre(1);
            if (q.monitor->HayStop()) return;
        }
        DString nombre;
        int16_t codigo = kCodigoSinClasificar;
        if (i == 0) {
            nombre = nombre_inicio;
            codigo = inicio_fuera ? kCodigoInicioFuera : kCodigoInicio;
        } else if (i == n - 1) {
            nombre = nombre_fin;
            codigo = fin_fuera ? kCodigoFinFuera : codigo_fin;
        }
        TBaliza* b = Nuevo_Punto(router_.PuntoCoord_Nodo(camino[i].nodo), nombre, codigo, 0.0f);
        b->SetSubString(TBaliza::TEXTO_SIMBOLO, "");
        if (i == 0 || i == n - 1) Asigna_Iconos(*b);
        b->Set_Flag(0xFF, false);
        b->Set_Flag(4, true);
        ruta.Anyade_Baliza(b, -1, false);
        if (i > 0) camino[i].arco_entrada = camino[i - 1].nodo;
    }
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
        TBaliza* b = Nuevo_Punto(fin, Texto_Idioma("MovingMap", 191), codigo_fin, kProximidadRuta);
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
    ruta.Anyade_Baliza(Nuevo_Punto(inicio, Texto_Idioma("OLC", 21), kCodigoInicio, kProximidadRuta), -1, true);
    ruta.Anyade_Baliza(Nuevo_Punto(fin, Texto_Idioma("MovingMap", 191), kCodigoFin, kProximidadRuta), -1, true);
}

void TContextoRouting::Construye_Tramo(TParamsBuscaTramo& q, const std::vector<TPuntoCoord>& puntos) {
    TRuta& ruta = *q.ruta;
    ruta.Anyade_Baliza(Nuevo_Punto(puntos.front(), Texto_Idioma("OLC", 21), kCodigoInicio, kProximidadRuta), -1,
                       true);
    ruta.Anyade_Baliza(Nuevo_Punto(puntos.back(), Texto_Idioma("MovingMap", 191), kCodigoFin, kProximidadRuta), -1,
                       true);
    auto* g = new TPolilineaCoords(&ruta);
    for (const TPuntoCoord& p : puntos) g->Anyade_Punto(p);
    ruta.Set_Tramo_OnRoad(g, 0, false);
}

bool TContextoRouting::Sigue_Carretera(TRuta& ruta, int pasos, float rumbo, TMonitorProc* monitor) {
    std::unique_lock<std::recursive_mutex> cerrojo(router_.Lock(), std::try_to_lock);
    if (!cerrojo.owns_lock() || !ruta.es_virtual) return false;
    TCaminoOnRoad* camino = ruta.Get_Camino();
    if (!camino || camino->Num() == 0 || ruta.Num_Balizas() == 0) return false;
    const int minimo = Config() ? Config()->OnRoadVirtualRouteDist_p.GetValor() : 0;
    std::string via;
    double acumulado = 0;
    // At most 1,000 steps: a road that loops back on itself would otherwise never end.
    for (int i = 0; i < 1000; ++i) {
        if (i >= pasos && acumulado >= minimo) break;
        if (monitor && monitor->HayStop()) return false;
        int32_t id = (*camino)[camino->Num() - 1].nodo;
        TNodoRed n;
        if (!router_.Lee_Nodo(id, n)) break;
        const int32_t previo = camino->Num() > 1 ? (*camino)[camino->Num() - 2].nodo : INT32_MIN;
        int elegido = -1, mismo = -1, primero = -1;
        for (int k = 0; k < n.num; ++k) {
            const uint8_t* reg = n.Registro(k);
            const int32_t t = router_.Destino_Arco(n, k);
            if (!reg || t <= 0 || t == previo || Es_Enlace(n.cabecera, k) || !Arco_Saliente(n.cabecera, k)) continue;
            if (Clase_Registro(reg) == 3) {
                elegido = mismo = -2;  // roundabouts end the road ahead
                break;
            }
            float b = 0;
            std::string nombre;
            int categoria = 0;
            if (!router_.Geometria_Arco(n, k, b, nombre, categoria)) continue;
            double d = std::fmod(double(b) - rumbo, 2 * std::numbers::pi);
            if (d > std::numbers::pi) d -= 2 * std::numbers::pi;
            if (d < -std::numbers::pi) d += 2 * std::numbers::pi;
            if (primero < 0) primero = k;
            if (rumbo >= 0 && std::fabs(d) >= std::numbers::pi / 2) continue;
            elegido = k;
            if (!via.empty() && nombre == via) mismo = k;
        }
        // The same road, else the last road ahead, else the first road listed.
        const int k = elegido == -2 ? -1 : mismo >= 0 ? mismo : elegido >= 0 ? elegido : primero;
        if (k < 0) break;
        const int32_t t = router_.Destino_Arco(n, k);
        const TPuntoCoord p = router_.PuntoCoord_Nodo(t);
        ruta.Anyade_Baliza(Nuevo_Punto(p, DString(), 0, kProximidadRuta), -1, true);
        const double metros = Longitud_Registro(n.Registro(k));
        camino->Anyade_Punto(t, -1, float(metros), 1.0f, 0, -1);
        acumulado += metros;
        rumbo = TPuntoCoord::Rumbo_a(router_.PuntoCoord_Nodo(id), p, false);
        float b = 0;
        int categoria = 0;
        router_.Geometria_Arco(n, k, b, via, categoria);
    }
    if (ruta.Num_Balizas() > 0) ruta.GetBaliza(ruta.Num_Balizas() - 1)->num_icono = kCodigoFin;
    return true;
}
