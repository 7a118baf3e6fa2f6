// The on-road routing of the moving map: the router that searches road legs and details a calculated
// route's itinerary, the thread that recalculates the followed route in the background and the
// thread that details an itinerary ahead of the mobile. The data hub owns both threads, made on
// first need; the router belongs to the routing subsystem, which installs it.
//
// The default is no router: a leg search is the map set's own (which, without a router of its own,
// reports the start as off the roads) and no itinerary is ever detailed.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "base/monitors/monitor_proc.h"
#include "base/strings/dstring.h"
#include "geodesy/punto_coord.h"

class TCjtoCharts;
class TDatos_QuorvGPS;
class TListaGeoCodes;
class TRuta;
struct TParamsBuscaTramo;

class TRouterOnRoad {
  public:
    virtual ~TRouterOnRoad() = default;
    // One road leg from the request's start to its end into its route (a new route when it has
    // none); false with the reason, a language text, in the request's error.
    virtual bool Busca_Tramo(TCjtoCharts& mapas, TParamsBuscaTramo& q) = 0;
    // The routing context's work on a calculated route: its itinerary detailed up to the point
    // index; false when nothing could be detailed.
    virtual bool Detalla_Itinerario(TRuta& ruta, int hasta, int flag) = 0;
};

// Null restores the default, no router. The router must outlive every search it is asked for.
void Pon_Router_OnRoad(TRouterOnRoad* r);
TRouterOnRoad* Router_OnRoad();
// The leg search: the installed router's, else the map set's.
bool Busca_Tramo_OnRoad(TCjtoCharts& mapas, TParamsBuscaTramo& q);

// A calculated route's itinerary detail record: the point index up to which the itinerary has been
// detailed and the index the background detail thread has reached (the on-road path's two spare
// fields). False for a route without an on-road path.
bool Detalle_Itinerario(TRuta& ruta, int32_t*& detallado, int32_t*& fondo);

// The routing thread: one worker, started on the first request, that recalculates a route from a
// position (towards its last point, or its first for a virtual route) or times the stops of an
// itinerary. A recalculation is refused while a job runs or a finished one waits to be collected;
// the caller collects on its own thread, where the route's content is exchanged.
class TThreadRouting {
  public:
    explicit TThreadRouting(TDatos_QuorvGPS& hub);
    // Cancels a running job and joins the worker.
    ~TThreadRouting();
    TThreadRouting(const TThreadRouting&) = delete;
    TThreadRouting& operator=(const TThreadRouting&) = delete;

    // Set while a job runs; read by any thread.
    bool Ocupado() const { return ocupado_.load(); }
    // The running job's percentage done; read by any thread.
    float Progreso() { return monitor_.Porcentaje(); }
    // Only while a job runs: stops it at its next poll and waits for it (bounded); the worker frees
    // its result. An idle thread keeps a finished result for Resultado.
    void Cancel();
    // Recalculates the route from the position with the heading (radians, -1 none). False when the
    // request was refused; refusals are counted and logged at 20, 30 ... 190.
    bool Recalc(TRuta* ruta, const TPuntoCoord& desde, float rumbo);
    // The route whose content a finished recalculation replaced (its colour and width kept), or
    // null. A route the hub no longer holds is not touched.
    TRuta* Resultado();
    // Times the stops of the itinerary list from the position; the list must outlive the job.
    void Calcula_Itinerario(TListaGeoCodes& paradas, const TPuntoCoord& desde, float rumbo);
    // The reason of the last failed calculation (a language text); empty after a success.
    DString Error();
    bool Saltado() const { return saltado_.load(); }
    int Saltos() const { return saltos_.load(); }

    // The pause between the polls of a cancel and of the destructor (100 ms, at most 100 times);
    // tests shorten it.
    std::function<void(int)> pausa = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };

  private:
    void Run();
    void Recalcula();
    void Itinerario();
    void Despierta();
    void Arranca();

    TDatos_QuorvGPS& hub_;
    std::thread hilo_;
    std::condition_variable cv_;
    TMonitorProc monitor_;
    std::atomic<bool> ocupado_{false}, listo_{false}, saltado_{false}, salir_{false};
    std::atomic<int> saltos_{0};
    std::mutex mtx_;
    // Guarded by mtx_: the wake-up, the job and its data, the two routes.
    bool senal_ = false;
    int tipo_ = 0;  // 1 itinerary, 0 recalculation
    bool cancelada_ = false;
    TRuta* pedida_ = nullptr;
    std::unique_ptr<TRuta> resultado_;
    TPuntoCoord posicion_, destino_;
    int codigo_destino_ = 0;
    float rumbo_ = -1.0f;
    TListaGeoCodes* paradas_ = nullptr;
    DString error_;
};

// The itinerary detail thread: one worker that details a calculated route's itinerary ten points
// at a time, pausing between steps, until it is whole or stopped. The viewer stops it before it
// lets the route go.
class TThreadDetallado {
  public:
    TThreadDetallado() = default;
    // Stops the detail and joins the worker.
    ~TThreadDetallado();
    TThreadDetallado(const TThreadDetallado&) = delete;
    TThreadDetallado& operator=(const TThreadDetallado&) = delete;

    // Nothing when a detail runs or the route is whole; nothing is detailed without a router.
    void Start(TRuta& ruta);
    // Returns once the running detail has stopped (bounded wait).
    void Stop();
    bool Ejecutando() const { return ocupado_.load(); }

    // The pause between detail steps (100 ms) and between the polls of a stop.
    std::function<void(int)> pausa = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };

  private:
    void Run();
    void Detalla(TRuta* ruta);

    std::thread hilo_;
    std::condition_variable cv_;
    TMonitorProc monitor_;
    std::atomic<bool> ocupado_{false}, salir_{false};
    std::mutex mtx_;
    bool senal_ = false;      // guarded by mtx_
    TRuta* ruta_ = nullptr;   // guarded by mtx_
};
