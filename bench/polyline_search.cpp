// The nearest point of a 100,000-point polyline to a position: the polyline's search on its
// projected-point cache in UTM (the query projected each time, segments only, the nearest point
// reported, and with the distance along), beside GEOS finding the nearest point of the same line
// (the cached coordinates as a line string), plain and as a prepared geometry, on the same queries
// in one run.
#include <benchmark/benchmark.h>
#include <geos_c.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/proyeccion_handle.h"

namespace {

constexpr double kX = 430000, kY = 4540000;
constexpr int kPuntos = 100000, kConsultas = 256;

struct TCaso {
    TProyeccion utm;
    TPolilineaCoords linea;
    // The two lists run in parallel: the same index is the same position, as a geographic
    // coordinate for the polyline's search and in metres for GEOS.
    std::vector<TPuntoCoord> consultas;
    std::vector<vector2D> consultas_xy;
    GEOSContextHandle_t geos = nullptr;
    GEOSGeometry* geom = nullptr;
    const GEOSPreparedGeometry* preparada = nullptr;

    TCaso() {
        Config_Memoria_Vacia();
        DString error;
        ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error);
        utm.Set_Tipo(0);
        TPuntoCoord z;
        z.Grados_a_Coord(TPuntoGrados(2.0, 41.0));
        utm.Set_Zona_Punto(z);
        std::mt19937 rnd(17122026);
        std::uniform_real_distribution<double> u(0, 1);
        std::vector<TPuntoCoord> v;
        double x = kX, y = kY, rumbo = 0;
        for (int i = 0; i < kPuntos; ++i) {
            // Each step is 5 m and turns by at most 0.2 radians, so the line winds for 99,999 * 5
            // m, about 500 km.
            rumbo += (u(rnd) - 0.5) * 0.4;
            x += 5 * std::sin(rumbo);
            y += 5 * std::cos(rumbo);
            TPuntoCoord c;
            utm.Proy_a_Coord(x, y, c);
            v.push_back(c);
        }
        linea.Set_Puntos(v.data(), kPuntos);
        // The cache has to exist before the queries and the GEOS line are made, as both read their
        // points from it. Building it here also keeps it out of the timings.
        linea.Proyecta(utm.Get_Id(), false);
        // Queries beside random vertices, within 50 m.
        for (int k = 0; k < kConsultas; ++k) {
            vector2D p;
            linea.Get_Punto_2D(static_cast<int>(u(rnd) * (kPuntos - 1)), p, true);
            // Each axis moves by up to 50 m, so a query can be about 71 m from its vertex at a
            // corner. That is well inside the search radius of 200 used below.
            p.x += (u(rnd) - 0.5) * 100;
            p.y += (u(rnd) - 0.5) * 100;
            TPuntoCoord c;
            utm.Proy_a_Coord(p.x, p.y, c);
            consultas.push_back(c);
            consultas_xy.push_back(p);
        }
        geos = GEOS_init_r();
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(geos, kPuntos, 2);
        for (int i = 0; i < kPuntos; ++i) {
            vector2D p;
            linea.Get_Punto_2D(i, p, true);
            GEOSCoordSeq_setXY_r(geos, s, static_cast<unsigned>(i), p.x, p.y);
        }
        // The line string takes over the coordinate sequence, which is why the destructor does not
        // free it separately.
        geom = GEOSGeom_createLineString_r(geos, s);
        preparada = GEOSPrepare_r(geos, geom);
    }
    ~TCaso() {
        // The order matters: the prepared geometry refers to the plain one, and both are freed
        // through the context, which goes last.
        GEOSPreparedGeom_destroy_r(geos, preparada);
        GEOSGeom_destroy_r(geos, geom);
        GEOS_finish_r(geos);
    }
};

TCaso& Caso() {
    static TCaso c;
    return c;
}

void Quorv_Busca(benchmark::State& st, uint32_t flags) {
    TCaso& c = Caso();
    const uint16_t id = c.utm.Get_Id();
    size_t k = 0;
    for (auto _ : st) {
        // The request also carries the answer, so each search starts with a new one and nothing is
        // left from the previous query.
        TBusquedaPuntoCercano b;
        b.Id_Proyeccion = id;
        b.Flags = flags;
        b.Radio = 200;
        b.Longitud_Rumbo = 0;
        // The counter wraps round the 256 queries, so search number 256 asks for query 0 again.
        // Both libraries go through them in the same order.
        benchmark::DoNotOptimize(c.linea.Busca_Cercano(c.consultas[k++ % kConsultas], b));
        benchmark::DoNotOptimize(b.Punto);
    }
}

void Quorv_Busca_Cercano(benchmark::State& st) {
    Quorv_Busca(st, TBusquedaPuntoCercano::SEGMENTOS | TBusquedaPuntoCercano::PUNTO);
}
// The same with the distance along the line, as route following asks.
void Quorv_Busca_Cercano_Distancia(benchmark::State& st) {
    Quorv_Busca(st, TBusquedaPuntoCercano::SEGMENTOS | TBusquedaPuntoCercano::DISTANCIA);
}

void Geos_Punto_Cercano(benchmark::State& st, bool preparada) {
    TCaso& c = Caso();
    size_t k = 0;
    for (auto _ : st) {
        const vector2D& q = c.consultas_xy[k++ % kConsultas];
        // GEOS takes the query as a geometry, so making and freeing it belongs to the measured
        // time, just as projecting the query does in the polyline's own search.
        GEOSGeometry* p = GEOSGeom_createPointFromXY_r(c.geos, q.x, q.y);
        // The result holds two points in the order of the arguments, so index 0 is the one on the
        // line and index 1 the query itself. The caller owns the sequence and frees it below.
        GEOSCoordSequence* r = preparada ? GEOSPreparedNearestPoints_r(c.geos, c.preparada, p)
                                         : GEOSNearestPoints_r(c.geos, c.geom, p);
        double x = 0;
        GEOSCoordSeq_getX_r(c.geos, r, 0, &x);
        benchmark::DoNotOptimize(x);
        GEOSCoordSeq_destroy_r(c.geos, r);
        GEOSGeom_destroy_r(c.geos, p);
    }
}

void Geos_Punto_Cercano_Simple(benchmark::State& st) {
    Geos_Punto_Cercano(st, false);
}
void Geos_Punto_Cercano_Preparada(benchmark::State& st) {
    Caso();
    Geos_Punto_Cercano(st, true);
}

}  // namespace

BENCHMARK(Quorv_Busca_Cercano)->Unit(benchmark::kMicrosecond);
BENCHMARK(Quorv_Busca_Cercano_Distancia)->Unit(benchmark::kMicrosecond);
// These two cases differ only in the geometry that is searched, so their difference shows what
// preparing the line brings.
BENCHMARK(Geos_Punto_Cercano_Simple)->Unit(benchmark::kMicrosecond);
BENCHMARK(Geos_Punto_Cercano_Preparada)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
