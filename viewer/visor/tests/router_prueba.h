// A router of the tests' that answers a straight three-point road route or a failure, and a vector
// map part with a road network so that a routing map is there.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "elements/model/flags_elemento.h"
#include "maps/mapa/mapa_vacio.h"
#include "engine/rutas/thread_routing.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/vectorial.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

inline TPuntoCoord Punto(double lon, double lat) {
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(lon, lat));
    return p;
}

// A straight road route start, middle, end, each leg an on-road record; or a failure.
class TRouterPrueba : public TRouterOnRoad {
  public:
    bool Busca_Tramo(TCjtoCharts&, TParamsBuscaTramo& q) override {
        ++busquedas;
        tipo_fin = q.tipo_fin;
        if (falla) {
            q.error = "No road near here";
            return false;
        }
        TRuta* r = q.ruta ? q.ruta : (q.ruta = new TRuta(nullptr));
        r->Vacia();
        const TPuntoCoord medio = Punto((q.inicio.Lon_Grados() + q.fin.Lon_Grados()) / 2,
                                        (q.inicio.Lat_Grados() + q.fin.Lat_Grados()) / 2);
        for (const TPuntoCoord& p : {q.inicio, medio, q.fin}) r->Anyade_Punto(p, "");
        auto* c = new TCaminoOnRoad();
        for (int i = 0; i < 3; ++i) c->Anyade_Punto(0, -1, i < 2 ? 500.0f : 0.0f, 10.0f, 0, -1);
        r->Set_Camino(c);
        return true;
    }
    bool Detalla_Itinerario(TRuta&, int hasta, int) override {
        detalles.push_back(hasta);
        return true;
    }
    std::atomic<int> busquedas{0};
    std::atomic<int> tipo_fin{-1};
    bool falla = false;
    std::vector<int> detalles;
};

// A vector part with a road network, so that the routing map is there.
class TVectorialRedPrueba : public IMapaVectorial {
  public:
    TVectorialRedPrueba() : IMapaVectorial(50, nullptr) {}
    bool Carga_Estilos(const TStringNomFitx&, DString&) override { return true; }
    bool Abre(const TStringNomFitx&, const TProyeccion&, int, DString&, TMonitorProc*) override {
        return true;
    }
    bool Tiene_Red() const override { return true; }
};

// A routing map over the tests' area (1.5 to 3.0 E, 40.5 to 42.0 N) joins the map set.
inline ::testing::AssertionResult Anyade_Mapa_Routing(TCjtoCharts& mapas) {
    auto* m = new TMapa(nullptr);
    if (!Calibra_Mapa_Vacio(*m, Punto(1.5, 40.5), Punto(3.0, 42.0), 100, 100, nullptr)) {
        delete m;
        return ::testing::AssertionFailure() << "no calibration";
    }
    m->virtual_ = false;
    m->nombre = TStringNomFitx("roads.mpv");
    m->Set_Flag(bVisible, true);
    m->vectorial = std::make_unique<TVectorialRedPrueba>();
    DString error;
    if (!mapas.Anyade_Mapa(m, error, nullptr, nullptr)) return ::testing::AssertionFailure() << error.c_str();
    return ::testing::AssertionSuccess();
}
