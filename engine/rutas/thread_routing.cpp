// The on-road router hook, the recalculation thread and the itinerary detail thread. The threads
// never touch a route of the hub while it may be painted or followed: the recalculation searches
// into a route of its own, which the main thread swaps in when it collects it; the detail thread
// works under the route's write block.
#include "engine/rutas/thread_routing.h"

#include <algorithm>

#include "base/services/servicios.h"
#include "elements/model/bloqueo_elemento.h"
#include "engine/datos/datos_quorvgps.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/conjunto/rutas_charts.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

namespace {

std::atomic<TRouterOnRoad*> g_router{nullptr};

// Points detailed per step of the background thread.
constexpr int kPasoDetalle = 10;

}  // namespace

void Pon_Router_OnRoad(TRouterOnRoad* r) {
    g_router.store(r);
}

TRouterOnRoad* Router_OnRoad() {
    return g_router.load();
}

bool Busca_Tramo_OnRoad(TCjtoCharts& mapas, TParamsBuscaTramo& q) {
    if (TRouterOnRoad* r = Router_OnRoad()) return r->Busca_Tramo(mapas, q);
    return mapas.BuscaTramoVectorial(q);
}

bool Detalle_Itinerario(TRuta& ruta, int32_t*& detallado, int32_t*& fondo) {
    TCaminoOnRoad* c = ruta.Get_Camino();
    if (!c) return false;
    detallado = &c->palabra_reserva;
    fondo = &c->indice_reserva;
    return true;
}

// ---- the recalculation thread ----------------------------------------------------------------------

TThreadRouting::TThreadRouting(TDatos_QuorvGPS& hub) : hub_(hub) {}

TThreadRouting::~TThreadRouting() {
    Cancel();
    Espera_Hilo();
}

void TThreadRouting::Espera_Hilo() {
    if (hilo_.joinable()) hilo_.join();
}

void TThreadRouting::Cancel() {
    std::lock_guard<std::mutex> l(mtx_);
    if (ocupado_.load()) {
        cancelada_ = true;
        monitor_.Cancelar();
    }
    resultado_.reset();
    pedida_ = nullptr;
}

bool TThreadRouting::Pide_Recalculo(TRuta* ruta, const TPuntoCoord& desde, float rumbo) {
    if (!ruta || ruta->Num_Balizas() == 0 || !desde.Rellenado()) return false;
    {
        std::lock_guard<std::mutex> l(mtx_);
        if (ocupado_.load() || resultado_) return false;
    }
    // The previous calculation has ended: its thread only has to be joined.
    Espera_Hilo();
    const TPuntoCoord hasta = ruta->GetBaliza(ruta->es_virtual ? 0 : ruta->Num_Balizas() - 1)->coord;
    {
        std::lock_guard<std::mutex> l(mtx_);
        pedida_ = ruta;
        cancelada_ = false;
        error_ = "";
    }
    monitor_.Reset();
    ocupado_.store(true);
    const bool virtual_ = ruta->es_virtual != 0;
    hilo_ = std::thread([this, desde, hasta, rumbo, virtual_] {
        auto* nueva = new TRuta(nullptr);
        nueva->es_virtual = virtual_ ? 1 : 0;
        Calcula(nueva, desde, hasta, rumbo);
    });
    return true;
}

void TThreadRouting::Calcula(TRuta* nueva, TPuntoCoord desde, TPuntoCoord hasta, float rumbo) {
    TParamsBuscaTramo q;
    q.inicio = desde;
    q.fin = hasta;
    q.rumbo_inicio = rumbo;
    q.ruta = nueva;
    q.monitor = &monitor_;
    bool ok = false;
    try {
        ok = Busca_Tramo_OnRoad(hub_.mapSet, q) && !monitor_.HayStop();
    } catch (...) {
        RegistraComun("catch(...) en TThreadRouting::Calcula\n", true);
        ok = false;
    }
    // A search may hand back a route of its own in place of the one it was given.
    std::unique_ptr<TRuta> calculada(q.ruta ? q.ruta : nueva);
    if (q.ruta && q.ruta != nueva) delete nueva;
    {
        std::lock_guard<std::mutex> l(mtx_);
        if (ok && !cancelada_ && pedida_)
            resultado_ = std::move(calculada);
        else if (!ok)
            error_ = q.error;
    }
    ocupado_.store(false);
}

TRuta* TThreadRouting::Recoge_Ruta() {
    std::unique_ptr<TRuta> nueva;
    TRuta* ruta = nullptr;
    {
        std::lock_guard<std::mutex> l(mtx_);
        if (!resultado_) return nullptr;
        nueva = std::move(resultado_);
        ruta = pedida_;
        pedida_ = nullptr;
    }
    if (!hub_.Busca_Ruta(ruta)) return nullptr;
    TThreadBlockElem bloqueo(ruta, true, "TThreadRouting::Recoge_Ruta");
    ruta->Intercambia_Contenido(*nueva);
    ruta->Reset_Cache_Posicion();
    return ruta;
}

DString TThreadRouting::Error() {
    std::lock_guard<std::mutex> l(mtx_);
    return error_;
}

// ---- the itinerary detail thread -------------------------------------------------------------------

TThreadDetallado::~TThreadDetallado() {
    Stop();
}

void TThreadDetallado::Stop() {
    parar_.store(true);
    if (hilo_.joinable()) hilo_.join();
    ejecutando_.store(false);
}

void TThreadDetallado::Start(TRuta& ruta) {
    Stop();
    parar_.store(false);
    ejecutando_.store(true);
    hilo_ = std::thread([this, r = &ruta] { Detalla(r); });
}

void TThreadDetallado::Detalla(TRuta* ruta) {
    RegistraComun("Start ThreadDetallado Start\n", true);
    TRouterOnRoad* router = Router_OnRoad();
    while (router && !parar_.load()) {
        TThreadBlockElem bloqueo(ruta, true, "TThreadDetallado::Detalla");
        int32_t* detallado = nullptr;
        int32_t* fondo = nullptr;
        if (!Detalle_Itinerario(*ruta, detallado, fondo)) break;
        const int ultimo = ruta->Num_Balizas() - 1;
        const int desde = std::max(*detallado, *fondo);
        if (desde >= ultimo) break;
        const int hasta = std::min(desde + kPasoDetalle, ultimo);
        if (!router->Detalla_Itinerario(*ruta, hasta, 0)) break;
        *fondo = hasta;
    }
    ejecutando_.store(false);
}
