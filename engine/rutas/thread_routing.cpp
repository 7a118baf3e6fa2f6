// The on-road router hook, the recalculation thread and the itinerary detail thread. The threads
// never touch a route of the hub while it may be painted or followed: the recalculation searches
// into a route of its own, which the main thread swaps in when it collects it; the detail thread
// works under the route's write block.
#include "engine/rutas/thread_routing.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/services/servicios.h"
#include "elements/geocode/geocode.h"
#include "elements/geocode/lista_geocodes.h"
#include "elements/model/bloqueo_elemento.h"
#include "elements/waypoints/baliza.h"
#include "engine/datos/datos_quorvgps.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/conjunto/rutas_charts.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

namespace {

// Atomic because both worker threads load it while another thread may install a router. It is a
// plain pointer: replacing it deletes nothing.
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

// The pointer is loaded once, so the router tested is the router called even if another is
// installed in between.
bool Busca_Tramo_OnRoad(TCjtoCharts& mapas, TParamsBuscaTramo& q) {
    if (TRouterOnRoad* r = Router_OnRoad()) return r->Busca_Tramo(mapas, q);
    return mapas.BuscaTramoVectorial(q);
}

// Hands out pointers into the route's own path, so writing through them updates the record. On
// false both outputs are left as they were.
bool Detalle_Itinerario(TRuta& ruta, int32_t*& detallado, int32_t*& fondo) {
    TCaminoOnRoad* c = ruta.Get_Camino();
    if (!c) return false;
    detallado = &c->palabra_reserva;
    fondo = &c->indice_reserva;
    return true;
}

// ---- the routing thread ----------------------------------------------------------------------------

namespace {

// Polls of a cancel, a stop and a destructor: every 100 ms, at most 100 times.
constexpr int kPausaSondeo = 100, kMaxSondeos = 100;

}  // namespace

TThreadRouting::TThreadRouting(TDatos_QuorvGPS& hub) : hub_(hub) {}

// A thread never started has nothing to join. Otherwise the monitor is cancelled first, to cut a
// running search short; the exit and wake-up flags are then set together under the mutex, so a
// waiting worker wakes straight into its exit test and a busy one leaves after its job.
TThreadRouting::~TThreadRouting() {
    if (!hilo_.joinable()) return;
    monitor_.Cancelar();
    {
        std::lock_guard<std::mutex> l(mtx_);
        cancelada_ = true;
        salir_.store(true);
        senal_ = true;
    }
    cv_.notify_one();
    // The search polls its monitor every 128 iterations: the worker leaves at the next poll.
    hilo_.join();
}

// The worker stays joinable while it waits between jobs, so later requests reuse the same thread.
void TThreadRouting::Arranca() {
    if (!hilo_.joinable()) hilo_ = std::thread([this] { Run(); });
}

// The flag carries the request and the notification merely wakes: a worker that has not yet
// reached its wait finds the flag set and does not block.
void TThreadRouting::Despierta() {
    {
        std::lock_guard<std::mutex> l(mtx_);
        senal_ = true;
    }
    cv_.notify_one();
}

// The cancelled flag covers a recalculation the worker has not begun, since Recalcula tests it
// before searching; the monitor covers a search under way. Clearing the requested route keeps a
// search that still succeeds from being published.
void TThreadRouting::Cancel() {
    if (!ocupado_.load() || !hilo_.joinable()) return;
    {
        std::lock_guard<std::mutex> l(mtx_);
        cancelada_ = true;
        pedida_ = nullptr;
    }
    monitor_.Cancelar();
    // The mutex is not held while polling, because the worker needs it to end its job. With the
    // default pause the wait lasts about ten seconds at most.
    for (int i = 0; i < kMaxSondeos && ocupado_.load(); ++i) pausa(kPausaSondeo);
    if (ocupado_.load()) RegistraComun("Fatal: Blocked in TThreadRouting::Cancel\r\n", true);
    std::lock_guard<std::mutex> l(mtx_);
    // A recalculation may have published its route just before the cancel took the mutex. It is
    // dropped here, or Recalc would go on refusing because of it.
    resultado_.reset();
    listo_.store(false);
}

bool TThreadRouting::Recalc(TRuta* ruta, const TPuntoCoord& desde, float rumbo) {
    bool rechazo;
    {
        std::lock_guard<std::mutex> l(mtx_);
        // A null route is tested before its points are counted. An ordinary route needs two
        // points; a virtual one gets by with one, as its first point is the target.
        rechazo = ocupado_.load() || pedida_ || resultado_ || listo_.load() || !ruta ||
                  (ruta->Num_Balizas() < 2 && !(ruta->es_virtual && ruta->Num_Balizas() > 0));
    }
    if (rechazo) {
        const int n = ++saltos_;
        saltado_.store(true);
        if (n >= 20 && n % 10 == 0 && n < 200) {
            char texto[160];
            std::snprintf(texto, sizeof texto, "skip ThreadRouting %d,%d,%d,%d\n", ocupado_.load() ? 1 : 0,
                          pedida_ ? 1 : 0, listo_.load() ? 1 : 0, ruta ? ruta->Num_Balizas() : 0);
            RegistraComun(texto, true);
        }
        return false;
    }
    RegistraComun("Start ThreadRouting Recalc (event)\n", true);
    saltado_.store(false);
    // The search fills this separate route, and the target's coordinates and icon are copied
    // below, so the worker does not read the followed route while it calculates.
    auto nueva = std::make_unique<TRuta>(nullptr);
    nueva->color = ruta->color;
    nueva->grosor = ruta->grosor;
    nueva->es_virtual = ruta->es_virtual;
    // An ordinary route of five points aims at index 4, a virtual one at index 0.
    const TBaliza* objetivo = ruta->GetBaliza(ruta->es_virtual ? 0 : ruta->Num_Balizas() - 1);
    {
        std::lock_guard<std::mutex> l(mtx_);
        pedida_ = ruta;
        posicion_ = desde;
        rumbo_ = rumbo;
        destino_ = objetivo->coord;
        codigo_destino_ = objetivo->num_icono;
        resultado_ = std::move(nueva);
        tipo_ = 0;
        cancelada_ = false;
        // Busy from the request on: a second request is refused until the job has ended.
        ocupado_.store(true);
    }
    monitor_.Reset();
    saltos_.store(0);
    Arranca();
    Despierta();
    return true;
}

void TThreadRouting::Calcula_Itinerario(TListaGeoCodes& paradas, const TPuntoCoord& desde, float rumbo) {
    RegistraComun("Start ThreadRouting Calcula_Itinerario (event)\n", true);
    {
        std::lock_guard<std::mutex> l(mtx_);
        tipo_ = 1;
        posicion_ = desde;
        // Just the pointer is kept: the worker reads the stops from the caller's list and writes
        // distances and times back into the same geocodes.
        paradas_ = &paradas;
        rumbo_ = rumbo;
        cancelada_ = false;
        ocupado_.store(true);
    }
    monitor_.Reset();
    Arranca();
    Despierta();
}

void TThreadRouting::Run() {
    for (;;) {
        int tipo = 0;
        {
            std::unique_lock<std::mutex> l(mtx_);
            cv_.wait(l, [this] { return senal_; });
            senal_ = false;
            if (salir_.load()) break;
            tipo = tipo_;
        }
        // An exception leaving a thread's function would end the whole process, so a failing job
        // is stopped here.
        try {
            if (tipo == 1) Itinerario();
            else Recalcula();
        } catch (...) {
            // The job's result goes; the thread lives on for the next request.
            RegistraComun("Undef Exception TThreadRouting::Run\n", true);
            std::lock_guard<std::mutex> l(mtx_);
            resultado_.reset();
            pedida_ = nullptr;
            listo_.store(false);
            tipo_ = 0;
        }
        // Cleared after the job has let go of the mutex, so whoever sees the thread idle finds the
        // result already published or dropped.
        ocupado_.store(false);
        if (salir_.load()) break;
    }
    ocupado_.store(false);
}

// Copies the request under the mutex, searches without it so that other threads can cancel or ask
// meanwhile, then takes it again to publish or drop the result.
void TThreadRouting::Recalcula() {
    TParamsBuscaTramo q;
    TRuta* calculo = nullptr;
    {
        std::lock_guard<std::mutex> l(mtx_);
        if (!resultado_ || cancelada_) {
            resultado_.reset();
            return;
        }
        calculo = resultado_.get();
        q.inicio = posicion_;
        q.rumbo_inicio = rumbo_;
        q.fin = destino_;
        // Icon codes up to 1 are passed as 0, higher ones unchanged: 1 gives 0, 7 gives 7.
        q.tipo_fin = codigo_destino_ > 1 ? codigo_destino_ : 0;
        error_ = "";
    }
    RegistraComun("Thread Starting ThreadRouting Recalc\n", true);
    listo_.store(false);
    q.ruta = calculo;
    q.monitor = &monitor_;
    // A search that reports success after a stop was asked for still counts as failed, since its
    // route may be partial.
    const bool ok = Busca_Tramo_OnRoad(hub_.mapSet, q) && !monitor_.HayStop();
    std::lock_guard<std::mutex> l(mtx_);
    // A search may hand back a route of its own in place of the one it was given.
    if (q.ruta && q.ruta != calculo) {
        if (resultado_.get() == calculo) resultado_.reset(q.ruta);
        else delete q.ruta;
    }
    // Either the route and its request both stay for Resultado, or both are cleared so that the
    // next Recalc is accepted.
    if (ok && !cancelada_ && pedida_ && resultado_) {
        listo_.store(true);
    } else {
        if (!ok) error_ = q.error;
        resultado_.reset();
        pedida_ = nullptr;
    }
    RegistraComun("Thread End ThreadRouting Recalc\n", true);
}

void TThreadRouting::Itinerario() {
    RegistraComun("Thread Starting ThreadRouting Calcula_Itinerario\n", true);
    TListaGeoCodes* lista = nullptr;
    TPuntoCoord desde;
    float rumbo = -1.0f;
    {
        std::lock_guard<std::mutex> l(mtx_);
        lista = paradas_;
        desde = posicion_;
        rumbo = rumbo_;
    }
    if (lista) {
        // The two vectors run in parallel: a null geocode is skipped in both, so one index names
        // the same stop in each even where it differs from the list's.
        std::vector<TParadaRuta> paradas;
        std::vector<TGeoCode*> codigos;
        for (int i = 0; i < lista->Num_GeoCodes(); ++i) {
            TGeoCode* g = lista->GeoCode(i);
            if (!g) continue;
            TParadaRuta p;
            p.posicion = g->posicion;
            paradas.push_back(p);
            codigos.push_back(g);
        }
        hub_.mapSet.Busca_Ruta_Tramos(paradas, desde, rumbo, &monitor_);
        for (size_t i = 0; i < codigos.size(); ++i) {
            // A negative time marks a stop without a result; its geocode keeps the values it had.
            if (paradas[i].tiempo < 0) continue;
            codigos[i]->distancia = paradas[i].distancia;
            codigos[i]->tiempo = paradas[i].tiempo;
        }
    }
    std::lock_guard<std::mutex> l(mtx_);
    tipo_ = 0;
    paradas_ = nullptr;
    RegistraComun("Thread End ThreadRouting Calcula_Itinerario\n", true);
}

// Takes the finished route out under the mutex and exchanges contents after releasing it, so the
// worker's mutex is not held while waiting for the route's block.
TRuta* TThreadRouting::Resultado() {
    std::unique_ptr<TRuta> nueva;
    TRuta* ruta = nullptr;
    {
        std::lock_guard<std::mutex> l(mtx_);
        if (!listo_.load() || !pedida_ || !resultado_) return nullptr;
        listo_.store(false);
        nueva = std::move(resultado_);
        ruta = pedida_;
        pedida_ = nullptr;
    }
    // The route may have been deleted since the request, so the pointer is looked up in the hub
    // before it is used. On null the calculated route is freed with its owner.
    if (!hub_.Busca_Ruta(ruta)) return nullptr;
    TThreadBlockElem bloqueo(ruta, true, "TThreadRouting::Resultado");
    // Taken now and not from the request, so a colour or width changed during the search survives
    // the exchange.
    const TColorIG color = ruta->color;
    const int32_t grosor = ruta->grosor;
    ruta->Intercambia_Contenido(*nueva);
    ruta->color = color;
    ruta->grosor = grosor;
    ruta->Reset_Cache_Posicion();
    return ruta;
}

DString TThreadRouting::Error() {
    std::lock_guard<std::mutex> l(mtx_);
    return error_;
}

// ---- the itinerary detail thread -------------------------------------------------------------------

TThreadDetallado::~TThreadDetallado() {
    if (!hilo_.joinable()) return;
    monitor_.Cancelar();
    {
        std::lock_guard<std::mutex> l(mtx_);
        salir_.store(true);
        senal_ = true;
    }
    cv_.notify_one();
    hilo_.join();
}

// The detail tests the monitor between steps, so a step under way and the pause after it finish
// first.
void TThreadDetallado::Stop() {
    if (!ocupado_.load() || !hilo_.joinable()) return;
    monitor_.Cancelar();
    for (int i = 0; i < kMaxSondeos && ocupado_.load(); ++i) pausa(kPausaSondeo);
}

// The last point needs no detail of its own: a route of 25 points is whole once either index
// reaches 24.
void TThreadDetallado::Start(TRuta& ruta) {
    if (ocupado_.load()) return;
    int32_t* detallado = nullptr;
    int32_t* fondo = nullptr;
    if (!Detalle_Itinerario(ruta, detallado, fondo) || std::max(*detallado, *fondo) >= ruta.Num_Balizas() - 1) return;
    RegistraComun("Start ThreadDetallado Start\n", true);
    monitor_.Reset();
    {
        std::lock_guard<std::mutex> l(mtx_);
        ruta_ = &ruta;
        senal_ = true;
        ocupado_.store(true);
    }
    if (!hilo_.joinable()) hilo_ = std::thread([this] { Run(); });
    cv_.notify_one();
}

void TThreadDetallado::Run() {
    for (;;) {
        TRuta* ruta = nullptr;
        {
            std::unique_lock<std::mutex> l(mtx_);
            cv_.wait(l, [this] { return senal_; });
            senal_ = false;
            if (salir_.load()) break;
            ruta = ruta_;
        }
        try {
            if (ruta) Detalla(ruta);
        } catch (...) {
            RegistraComun("Undef Exception TThreadDetallado::Run\n", true);
        }
        ocupado_.store(false);
    }
    ocupado_.store(false);
}

// Without a router the loop is not entered and the job ends at once. The indices are fetched again
// in each step because the route is unblocked in between and may have changed.
void TThreadDetallado::Detalla(TRuta* ruta) {
    RegistraComun("Starting ThreadDetallado\n", true);
    TRouterOnRoad* router = Router_OnRoad();
    // A router that details nothing a hundred times running (ten seconds) has nothing to give.
    int fallos = 0;
    while (router && !monitor_.HayStop() && !salir_.load() && fallos < kMaxSondeos) {
        {
            TThreadBlockElem bloqueo(ruta, true, "ThreadDetallado");
            int32_t* detallado = nullptr;
            int32_t* fondo = nullptr;
            if (!Detalle_Itinerario(*ruta, detallado, fondo)) break;
            const int ultimo = ruta->Num_Balizas() - 1;
            const int desde = std::max(*detallado, *fondo);
            if (desde >= ultimo) break;
            // With 25 points and both indices at 0, the steps aim at 10, 20 and 24 if no points
            // are dropped; the next pass finds nothing left and ends.
            const int hasta = std::min(desde + kPasoDetalle, ultimo);
            // A router busy with a search details nothing this time; the next step tries again.
            const int32_t antes = *detallado;
            if (router->Detalla_Itinerario(*ruta, hasta, 0)) {
                // A router that keeps the detailed-up-to index counts the points its passes
                // dropped: the next step starts there, not past the shortened route's end.
                *fondo = *detallado != antes ? *detallado : hasta;
                fallos = 0;
            } else {
                ++fallos;
            }
            ruta->Reset_Cache_Posicion();
        }
        // The pause comes after the write block is released, giving painting and following their
        // turn at the route between steps.
        pausa(kPausaSondeo);
    }
    RegistraComun("End ThreadDetallado\n", true);
}
