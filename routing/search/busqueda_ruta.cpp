// The search driver: snapping, the trivial routes, attempts, the loop and the path.
#include "routing/search/busqueda_ruta.h"

#include <algorithm>
#include <cmath>

#include "base/monitors/monitor_proc.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/waypoints/baliza.h"
#include "geodesy/datum_fijo.h"
#include "geodesy/polyline/polilinea.h"
#include "routing/router/contexto_routing.h"
#include "routing/router/motor_routing.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

namespace {

// Ceiling on node expansions in one attempt. Running into it ends the loop with nothing found, the
// same outcome as an empty open list.
constexpr int32_t kMaxIteraciones = 1000000;

// A snap the request already holds: a node, or an arc with both end nodes and a road.
bool Snap_Valido(const TPuntoRed& p) {
    // Node id 0 does not count as a snap, so a request holding it without a complete arc is
    // snapped again.
    return p.red && (p.segmento > 0 || (p.punto.indice1 >= 0 && p.punto.indice2 >= 0 && p.punto.indice >= 0));
}

// The error of a search stopped by its network.
const char* Texto_Error_Routing(int codigo) {
    // Codes other than 1 and 2 share the memory text; this file throws code 0 itself when an
    // allocation fails.
    if (codigo == 1) return "Error Accesing Map file";
    if (codigo == 2) return "Error TXErrorRouting: the map's routing network is damaged";
    return "Error TXErrorRouting: Out of memory";
}

}  // namespace

TBusquedaRuta::TBusquedaRuta(TMotorRouting& router)
    : router_(router), red_inicio_(router.Red_Inicio()), red_fin_(router.Red_Fin()) {
    // With no end network of its own, the search uses the start network for both ends. Both can
    // still be null here, so Busca_Ruta_Red checks them again.
    if (!red_fin_) red_fin_ = red_inicio_;
}

TBusquedaRuta::~TBusquedaRuta() = default;

bool TBusquedaRuta::Busca(TParamsBuscaTramo& q, float tolerancia, TRuta* guia, int flag1, int flag2) {
    return Busca_Ruta_Red(q, tolerancia, flag2 != 0, flag1, guia);
}

// Widens or narrows the corridor around the same reference line. A new grid is needed before
// painting, since the old one still holds the cells of the previous factor. Uses the ends stored
// by Busca_Ruta_Red; without a reference line nothing happens.
void TBusquedaRuta::Rehace_Corredor(double factor) {
    if (!linea_) return;
    Cajas_Corredor(*linea_, factor, true, {});
    rejilla_ = std::make_unique<TRejillaCorredor>(inicio_, fin_);
    Pinta_Corredor(*linea_, *rejilla_);
}

// Resolves both ends to the network, builds the optional corridor, then picks between a straight
// leg and Calcula_Camino. Routing errors come back as false with a text in q.error.
bool TBusquedaRuta::Busca_Ruta_Red(TParamsBuscaTramo& q, double radio, bool solo_nodo, int modo, TRuta* guia) {
    tick_ = GetTickCountAdv();
    const TDatumFijo datum;
    ajustes = TAjustesBusqueda::De_Config();
    if (!red_inicio_ || !red_fin_) {
        q.error = Texto_Idioma("MovingMap", 170);
        return false;
    }
    // The vehicle's top speed caps both the path's speeds and the arcs' speed codes.
    static constexpr int kKmh[5] = {5, 20, 160, 80, 80};
    // A vehicle type outside 0 to 4 gets the 160 km/h limit, which also keeps the index inside the
    // table.
    const int kmh = ajustes.vehiculo >= 0 && ajustes.vehiculo <= 4 ? kKmh[ajustes.vehiculo] : 160;
    velocidad_tope_ = kmh * 0.2777778;
    // Speed codes count in steps of 5 km/h: 160 gives 32, 20 gives 4. The lower bound of 1 keeps
    // the cap from reaching zero.
    tope_codigo_ = std::max(1, kmh / 5);
    if (q.monitor) {
        q.monitor->SetTexto("...");
        q.monitor->SetNpasos(0);
    }
    try {
        auto snap = [&](TRedMapa* red, const TPuntoCoord& p, TPuntoRed& s) {
            // A snap made on another network is not reused, because its node and arc numbers mean
            // nothing in this one.
            if (Snap_Valido(s) && s.red == red) return true;
            TPuntoRed n;
            float d = float(radio);
            int32_t nodo = -1;
            if (!red->Nodo_Cercano(p, d, kSnapVehiculo | (solo_nodo ? kSnapSoloNodo : 0), nodo, n.punto)) return false;
            n.red = red;
            n.segmento = nodo;
            // Written only after success, so a failed snap leaves the request's own point
            // untouched.
            s = n;
            return true;
        };
        // The end goes first, so when neither end can be snapped the message is the end's.
        if (!snap(red_fin_, q.fin, q.punto_fin)) {
            q.error = Texto_Idioma("MovingMap", 169);
            return false;
        }
        if (!snap(red_inicio_, q.inicio, q.punto_inicio)) {
            q.error = Texto_Idioma("MovingMap", 170);
            return false;
        }
        auto Punto_Snap = [](TRedMapa* red, const TPuntoRed& s) {
            return s.punto.indice1 >= 0 || s.segmento < 0 ? s.punto.punto : red->PuntoCoord_Nodo(s.segmento);
        };
        const TPuntoCoord pa = Punto_Snap(red_inicio_, q.punto_inicio), pb = Punto_Snap(red_fin_, q.punto_fin);
        q.posicion_router1 = pa;
        q.posicion_router2 = pb;
        // Kept as members because Rehace_Corredor needs the requested ends in the third attempt.
        inicio_ = q.inicio;
        fin_ = q.fin;
        if (guia && guia->Num_Balizas() >= 2) {
            std::vector<TPuntoCoord> puntos;
            std::vector<uint8_t> niveles;
            TCaminoOnRoad* c = guia->Get_Camino();
            for (int i = 0; i < guia->Num_Balizas(); ++i) {
                puntos.push_back(guia->GetBaliza(i)->coord);
                // One level is pushed per waypoint to keep both vectors in step; a waypoint with
                // no on-road entry counts as level 0.
                niveles.push_back(c && c->Existe(i) ? uint8_t(std::clamp<int>((*c)[i].clase, 0, 4)) : uint8_t(0));
            }
            try {
                linea_ = std::make_unique<TLineaCorredor>(puntos, niveles, 1e-4);
                rejilla_ = std::make_unique<TRejillaCorredor>(q.inicio, q.fin);
                Pinta_Corredor(*linea_, *rejilla_);
            } catch (const std::bad_alloc&) {
                // The handlers below take routing errors only, so a bare bad_alloc from here would
                // escape to the caller.
                throw TXErrorRoutingCodigo(0);
            }
        }
        const double recta = TPuntoCoord::Distancia(q.inicio, q.fin, 1);
        bool ok;
        // When reaching the road is longer than the whole trip, the road is skipped: ends 300 m
        // apart with a snap 500 m away give a straight leg.
        if (recta < TPuntoCoord::Distancia(q.inicio, pa, 1) || recta < TPuntoCoord::Distancia(q.fin, pb, 1)) {
            TRuta* r = q.ruta;
            if (r) TContextoRouting(router_).Ruta_Recta(q.inicio, q.fin, *r);
            ok = r != nullptr;
        } else {
            if (q.monitor) q.monitor->SetTexto("...");
            // An arc snap is passed as node -1 plus its arc data; a node snap passes its id.
            const int32_t a = q.punto_inicio.punto.indice1 >= 0 ? -1 : q.punto_inicio.segmento;
            const int32_t b = q.punto_fin.punto.indice1 >= 0 ? -1 : q.punto_fin.segmento;
            ok = Calcula_Camino(q, a, q.punto_inicio.punto, b, q.punto_fin.punto, modo);
        }
        // The corridor belongs to this request. Left in place, it would prune a later search that
        // has no guide.
        linea_.reset();
        rejilla_.reset();
        return ok;
    } catch (const TXErrorRoutingCodigo& e) {
        q.error = Texto_Error_Routing(e.codigo);
    } catch (const TXErrorRouting&) {
        q.error = "Error TXErrorRouting: Out of memory";
    }
    linea_.reset();
    rejilla_.reset();
    return false;
}

bool TBusquedaRuta::Calcula_Camino(TParamsBuscaTramo& q, int32_t inicio, const TPuntoEnRed& si, int32_t fin,
                                   const TPuntoEnRed& sf, int modo) {
    try {
        TRuta* ruta = q.ruta;
        if (!ruta) throw TXErrorRoutingCodigo(0);
        // The arc's end nodes are compared in both orders, since the two snaps may name the same
        // arc from opposite directions.
        const bool mismo_arco = inicio < 0 && fin < 0 && si.indice1 >= 0 && sf.indice1 >= 0 && si.indice == sf.indice &&
                                ((si.indice1 == sf.indice1 && si.indice2 == sf.indice2) ||
                                 (si.indice1 == sf.indice2 && si.indice2 == sf.indice1));
        if (mismo_arco) {
            // Both ends on one arc: the leg is the road between them, no search.
            std::vector<TPuntoCoord> puntos;
            // Snaps less than 0.9 apart along the arc skip the road geometry; the two snapped
            // points then serve as the line.
            if (std::fabs(si.distancia - sf.distancia) >= 0.9f)
                red_inicio_->Geometria_Carretera(si.indice, si.punto, sf.punto, puntos);
            if (puntos.size() < 2) puntos = {si.punto, sf.punto};
            ruta->Vacia();
            auto* camino = new TCaminoOnRoad();
            ruta->Set_Camino(camino);
            double metros = 0;
            for (size_t i = 1; i < puntos.size(); ++i) metros += TPuntoCoord::Distancia(puntos[i - 1], puntos[i], 1);
            // Two entries describe the leg: the first carries the road and its length, the second
            // closes it with no road and zero length. Both use 16.67 m/s, that is 60 km/h, and
            // node -1.
            camino->Anyade_Punto(-1, si.indice, float(metros), 16.666667f, 0, -1);
            camino->Anyade_Punto(-1, -1, 0.0f, 16.666667f, 0, -1);
            TContextoRouting(router_).Construye_Tramo(q, puntos);
            return true;
        }
        int32_t a = inicio, b = fin;
        router_.Crea_Nodos_Extremos(a, si, b, sf);
        router_.Codifica_Nodos(a, b);
        bool ok = false;
        try {
            // The route is built inside this call, while the virtual end nodes still exist;
            // resetting them earlier would leave path ids with nothing behind them.
            ok = Intentos_Busqueda(q, a, b, modo);
        } catch (...) {
            // The router outlives this search, so its virtual nodes must go on the failing way out
            // as well.
            router_.Reset_Nodos_Virtuales();
            throw;
        }
        router_.Reset_Nodos_Virtuales();
        return ok;
    } catch (const TXErrorRoutingCodigo& e) {
        q.error = Texto_Error_Routing(e.codigo);
    } catch (const TXErrorRouting&) {
        q.error = "Error TXErrorRouting: Out of memory";
    } catch (...) {
        q.error = "Undef exception TRedMapa::Calcula_Camino";
    }
    return false;
}

// Each attempt loosens the last: first heading, level rules and factor 1.39; then no level rules;
// then no heading, factor 2.0, the relaxed flag and a rebuilt corridor. A user stop ends the
// series, and an exception skips the attempts left.
bool TBusquedaRuta::Intentos_Busqueda(TParamsBuscaTramo& q, int32_t a, int32_t b, int modo) {
    TRuta& ruta = *q.ruta;
    intentos = 1;
    const uint32_t t0 = GetTickCountAdv();
    bool ok = Busca_Camino(a, b, q.rumbo_inicio, ruta, coste, q.monitor, q.error, 1.39, 0, 1);
    if (!ok) {
        if ((q.monitor && q.monitor->HayStop()) || !reintentos) return false;
        ++intentos;
        // Clears the failed attempt's text so that a successful retry does not return with an
        // error set.
        q.error = "";
        ok = Busca_Camino(a, b, q.rumbo_inicio, ruta, coste, q.monitor, q.error, 1.39, 0, 0);
    }
    if (!ok) {
        if (q.monitor && q.monitor->HayStop()) return false;
        q.error = "";
        Rehace_Corredor(0.01);
        ++intentos;
        ok = Busca_Camino(a, b, -1.0f, ruta, coste, q.monitor, q.error, 2.0, 1, 0);
    }
    // Slot 0 counts retries, so 0 means the first attempt succeeded. The time covers all attempts,
    // but the iterations are those of the last one.
    q.estadisticas[0] = intentos - 1;
    q.estadisticas[2] = int32_t(GetTickCountAdv() - t0);
    q.estadisticas[9] = iteraciones;
    if (!ok) return false;
    if (q.monitor) q.monitor->SetTexto(">>>");
    q.valor_router6 = zona_fin;
    TContextoRouting(router_).Construye_Ruta(q, modo);
    return true;
}

bool TBusquedaRuta::Busca_Camino(int32_t a, int32_t b, float rumbo, TRuta& ruta, float& coste_out,
                                 TMonitorProc* monitor, DString& error, double factor, int relajado,
                                 int reglas_nivel) {
    ruta.Vacia();
    {
        // The block cache is shared by the process, so its limit is set under its mutex; the scope
        // ends before the search, which must not run holding it.
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        // The cast comes before the shift: from 2048 megabytes up, the byte count no longer fits
        // 32 bits. Zero or less selects the default.
        Cache_Bloques_Red::Pon_Memoria(ajustes.megas_cache > 0 ? int64_t(ajustes.megas_cache) << 20
                                                               : Cache_Bloques_Red::Memoria_Defecto());
    }
    TCaminoOnRoad* camino = nullptr;
    try {
        camino = new TCaminoOnRoad();
    } catch (const std::bad_alloc&) {
        throw TXErrorRoutingCodigo(0);
    }
    ruta.Set_Camino(camino);
    // A new context per attempt gives it an empty open list and node store, so nothing pruned
    // earlier carries over.
    TContextoBusqueda c(router_, tope_codigo_, ajustes);
    c.relajado = uint8_t(relajado);
    c.reglas_nivel = uint8_t(reglas_nivel);
    return Bucle_Busqueda(c, a, b, rumbo, *camino, coste_out, monitor, error, factor);
}

bool TBusquedaRuta::Bucle_Busqueda(TContextoBusqueda& c, int32_t a, int32_t b, float rumbo, TCaminoOnRoad& camino,
                                   float& coste_out, TMonitorProc* monitor, DString& error, double factor) {
    router_.Libera_Marcas_Redes();
    // Set for factor 1.39 without a reference line; a corridor or the 2.0 factor turns it off.
    c.acotado = factor < 1.4 && !linea_;
    c.Inicia_Busqueda(a, b, rumbo, linea_.get(), rejilla_.get(), factor, 0);
    const int32_t D = c.Distancia_Total();
    if (monitor) monitor->Start(std::max(D, 1));
    int32_t tope = kMaxIteraciones, i = 0;
    // Equal ends need no expansion: the store's first node is the whole path.
    bool cancelado = false, hallado = a == b;
    bool crecido = false;
    TNodoBusqueda* fin = nullptr;
    if (hallado) {
        fin = c.Almacen().Nodo(0);
    }
    while (!hallado && i < tope) {
        const int32_t id = c.Expande_Nodo();
        ++i;
        // Progress and the stop request are looked at every 128 expansions. Without a monitor the
        // search cannot be cancelled and its ceiling stays fixed.
        if (monitor && (i & 127) == 0) {
            const int32_t resto = c.Mejor_Restante();
            monitor->SetNpasos(std::max(0, D - resto));
            char texto[32];
            std::snprintf(texto, sizeof texto, "%dKm ", int(resto / 1000));
            monitor->SetTexto(texto);
            // Under 1 km from the end, the ceiling becomes 50000 more expansions: at 12800 it is
            // 62800. It replaces the old value, so it may also exceed the million. The flag stops
            // it from sliding forward at each later check.
            if (resto < 1000 && !crecido) {
                crecido = true;
                tope = i + 50000;
            }
            if (monitor->HayStop()) {
                cancelado = true;
                break;
            }
        }
        if (id == -1) break;
        // The end counts when it is expanded, not when first opened, because a cheaper way to it
        // may still be waiting in the open list.
        if (id == b) {
            hallado = true;
            fin = c.Ultimo();
        }
    }
    iteraciones = i;
    if (monitor) monitor->SetTexto("....");
    // A cancelled search leaves no error text; Intentos_Busqueda recognises it by asking the
    // monitor again.
    if (cancelado) return false;
    if (hallado && fin) {
        router_.Libera_Marcas_Redes();
        router_.Libera_Cache_Redes();
        // The path is read through parent pointers inside the node store, so the store may be
        // reset only afterwards.
        zona_fin = Reconstruye_Camino(fin, coste_out, camino);
        c.Almacen().Reinicia();
        if (camino.Num() > 0) return true;
    }
    error = Texto_Idioma("MovingMap", 129);
    return false;
}

// Walks the parents twice, once to size the path and once to fill it. A node with id -1 has been
// released, so the chain is broken: the path is emptied, and Bucle_Busqueda reports that as not
// found.
int TBusquedaRuta::Reconstruye_Camino(TNodoBusqueda* fin, float& coste_out, TCaminoOnRoad& camino) const {
    coste_out = fin->coste;
    int n = 0;
    for (TNodoBusqueda* p = fin; p; p = p->padre) ++n;
    camino.puntos.Reserva(n + 10, false);
    int zona = 0;
    TNodoBusqueda* p = fin;
    for (; p && p->padre; p = p->padre) {
        if (p->id == -1) {
            camino.Vacia();
            return 0;
        }
        float v = float(p->velocidad * 0.2777778);
        // Speeds under 1 m/s, including an unset 0, become 60 km/h. The vehicle cap follows, so a
        // 5 km/h vehicle still gets 1.39 m/s.
        if (v < 1.0f) v = 16.666667f;
        v = std::min(v, float(velocidad_tope_));
        camino.Anyade_Punto(p->id, p->carretera, p->metros, v, int8_t(p->nivel), -1);
        // Starting from 0, the minimum keeps negative zone codes only; a path without them returns
        // 0.
        zona = std::min<int>(zona, p->zona);
    }
    if (!p || p->id == -1) {
        camino.Vacia();
        return 0;
    }
    // No arc leads into the start, hence road -1 and length -1.
    camino.Anyade_Punto(p->id, -1, -1.0f, 16.666667f, 0, -1);
    // Entries were added from end to start; the route needs them in travel order.
    camino.Invierte();
    return zona;
}
