// The on-road routing of the moving map: the router that searches road legs and details a calculated
// route's itinerary, the thread that recalculates the followed route in the background and the
// thread that details an itinerary ahead of the mobile. The data hub owns both threads, made on
// first need; the router belongs to the routing subsystem, which installs it.
//
// The default is no router: a leg search is the map set's own (which, without a router of its own,
// reports the start as off the roads) and no itinerary is ever detailed.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "base/monitors/monitor_proc.h"
#include "base/strings/dstring.h"
#include "geodesy/punto_coord.h"

class TCjtoCharts;
class TDatos_QuorvGPS;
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

// The recalculation thread. A request is ignored while a calculation runs or a finished one waits
// to be collected; the caller collects on its own thread, where the route's geometry is replaced.
class TThreadRouting {
  public:
    explicit TThreadRouting(TDatos_QuorvGPS& hub);
    ~TThreadRouting();
    TThreadRouting(const TThreadRouting&) = delete;
    TThreadRouting& operator=(const TThreadRouting&) = delete;

    // Set while a calculation runs; read by any thread.
    bool Ocupado() const { return ocupado_.load(); }
    // The running calculation's percentage done; read by any thread.
    float Progreso() { return monitor_.Porcentaje(); }
    // Drops the running calculation and any result not collected.
    void Cancel();
    // Calculates from the position with the heading (radians, -1 none) towards the route's last
    // point, or its first for a virtual route. False when the request was ignored.
    bool Pide_Recalculo(TRuta* ruta, const TPuntoCoord& desde, float rumbo);
    // The route whose geometry a finished calculation replaced (its colour and width kept), or
    // null. A route the hub no longer holds is not touched.
    TRuta* Recoge_Ruta();
    // The reason of the last failed calculation (a language text); empty after a success.
    DString Error();

  private:
    void Calcula(TRuta* ruta, TPuntoCoord desde, TPuntoCoord hasta, float rumbo);
    void Espera_Hilo();

    TDatos_QuorvGPS& hub_;
    std::atomic<bool> ocupado_{false};
    std::thread hilo_;
    TMonitorProc monitor_;
    std::mutex mtx_;
    // Guarded by mtx_: the route asked for, the calculated one waiting to be collected.
    TRuta* pedida_ = nullptr;
    std::unique_ptr<TRuta> resultado_;
    bool cancelada_ = false;
    DString error_;
};

// The itinerary detail thread: details a calculated route's itinerary in the background, ten
// points at a time, moving the record's background index on.
class TThreadDetallado {
  public:
    TThreadDetallado() = default;
    ~TThreadDetallado();
    TThreadDetallado(const TThreadDetallado&) = delete;
    TThreadDetallado& operator=(const TThreadDetallado&) = delete;

    // Stops a running detail first. Nothing is detailed without a router.
    void Start(TRuta& ruta);
    // Returns once the thread has ended.
    void Stop();
    bool Ejecutando() const { return ejecutando_.load(); }

  private:
    void Detalla(TRuta* ruta);

    std::thread hilo_;
    std::atomic<bool> parar_{false};
    std::atomic<bool> ejecutando_{false};
};
