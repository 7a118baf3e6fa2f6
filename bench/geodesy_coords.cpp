// Coordinate conversions of a million points beside PROJ's proj_trans_generic in the same run:
// WGS 84 to UTM and back, Lambert-93 and an oblique stereographic forward and back, and European 1950 to WGS
// 84 by Molodensky. The counters give the largest disagreement with PROJ on the same points (millimetres, or
// 1e-9 degree for the datum shift).
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "geodesy/datums.h"
#include "geodesy/estereo_policonica.h"
#include "geodesy/lambert.h"
#include "geodesy/tm_utm.h"

namespace {

constexpr int kPuntos = 1000000;

// The input shared by the benchmarks: the datum list and one fixed set of points in degrees. If
// the datum file can't be read the program ends here, since the conversions would have nothing to
// compare.
struct Datos {
    std::vector<double> lon, lat;
    // Index of the source datum in the list, looked up by name once the file is loaded;
    // Transforma_Grados_Datum takes it as an argument.
    int ed50 = -1;
    Datos() {
        DString error;
        if (!ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        ed50 = ListaDatums().Busca_Datum("European 1950");
        lon.resize(kPuntos);
        lat.resize(kPuntos);
        // One UTM zone (31, north): longitudes 0 to 6, latitudes 0 to 80.
        uint32_t s = 12345;
        for (int i = 0; i < kPuntos; ++i) {
            // A linear congruential step on 32 unsigned bits that wraps modulo 2^32. Each point
            // uses two steps, one for the longitude and one for the latitude, and the fixed seed
            // repeats the same points on every run.
            s = s * 1664525u + 1013904223u;
            // The shift keeps the upper 24 bits, and dividing by 2^24 gives a fraction from 0 to
            // just under 1. A shifted value of 8388608 is one half, so the longitude is 0.0001 +
            // 2.9999 = 3, the central meridian of zone 31. The small offset keeps points off the
            // zone's edges.
            lon[i] = 0.0001 + 5.9998 * (s >> 8) / 16777216.0;
            s = s * 1664525u + 1013904223u;
            lat[i] = 0.0001 + 79.9 * (s >> 8) / 16777216.0;
        }
    }
};

// The data is built on the first call and kept until the program ends. Benchmarks call this before
// their timed loop, so loading and generating are not measured.
Datos& D() {
    static Datos d;
    return d;
}

void BM_Quorv_UTM_IdaVuelta(benchmark::State& st) {
    Datos& d = D();
    std::vector<double> x(kPuntos), y(kPuntos), lon2(kPuntos), lat2(kPuntos);
    for (auto _ : st) {
        for (int i = 0; i < kPuntos; ++i) {
            TPuntoUTM u;
            Grados_a_TM(TPuntoGrados(d.lon[i], d.lat[i]), u, 0, 0, nullptr);
            x[i] = u.x;
            y[i] = u.y;
            TPuntoGrados g;
            // The inverse starts from the point just projected, so one iteration times a full
            // round trip and the error against the input covers both directions.
            TM_a_Grados(u, g, 0, 0, nullptr);
            lon2[i] = g.lon;
            lat2[i] = g.lat;
        }
        benchmark::DoNotOptimize(lat2.data());
    }
    st.SetItemsProcessed(st.iterations() * kPuntos);
    // Agreement with PROJ on the same points.
    PJ* p = proj_create(PJ_DEFAULT_CTX, "+proj=utm +zone=31 +ellps=WGS84");
    // From here on nothing is timed. The copies start in degrees and are turned into radians, the
    // angular unit PROJ takes for this projection.
    std::vector<double> px(d.lon), py(d.lat);
    for (int i = 0; i < kPuntos; ++i) {
        px[i] = proj_torad(px[i]);
        py[i] = proj_torad(py[i]);
    }
    // Each array is walked with a stride of one double and overwritten in place, so px and py come
    // back as easting and northing in metres. The null arrays of length 0 stand for height and
    // time, which are not used.
    proj_trans_generic(p, PJ_FWD, px.data(), sizeof(double), kPuntos, py.data(), sizeof(double), kPuntos,
                       nullptr, 0, 0, nullptr, 0, 0);
    double dmax = 0, gmax = 0;
    for (int i = 0; i < kPuntos; ++i) {
        dmax = std::fmax(dmax, std::fmax(std::fabs(px[i] - x[i]), std::fabs(py[i] - y[i])));
        gmax = std::fmax(gmax, std::fmax(std::fabs(lon2[i] - d.lon[i]), std::fabs(lat2[i] - d.lat[i])));
    }
    proj_destroy(p);
    // Metres to millimetres: a largest difference of 0.00002 m on either axis is shown as 0.02.
    st.counters["max_mm_vs_proj"] = dmax * 1000;
    // Shown in units of 1e-9 degree, about 0.1 mm on the ground along a meridian.
    st.counters["max_ida_vuelta_1e-9deg"] = gmax * 1e9;
}

void BM_PROJ_UTM_IdaVuelta(benchmark::State& st) {
    Datos& d = D();
    PJ* p = proj_create(PJ_DEFAULT_CTX, "+proj=utm +zone=31 +ellps=WGS84");
    std::vector<double> x(kPuntos), y(kPuntos);
    for (auto _ : st) {
        for (int i = 0; i < kPuntos; ++i) {
            // PROJ overwrites x and y, so every iteration has to refill them from the degrees. The
            // conversion to radians is therefore part of the measured time.
            x[i] = proj_torad(d.lon[i]);
            y[i] = proj_torad(d.lat[i]);
        }
        proj_trans_generic(p, PJ_FWD, x.data(), sizeof(double), kPuntos, y.data(), sizeof(double), kPuntos,
                           nullptr, 0, 0, nullptr, 0, 0);
        proj_trans_generic(p, PJ_INV, x.data(), sizeof(double), kPuntos, y.data(), sizeof(double), kPuntos,
                           nullptr, 0, 0, nullptr, 0, 0);
        benchmark::DoNotOptimize(y.data());
    }
    proj_destroy(p);
    st.SetItemsProcessed(st.iterations() * kPuntos);
}

// The buffer is static so that the returned pointer stays valid after the call. Every call writes
// the same text into it.
const char* Molodensky_ED50() {
    static char def[256];
    // a and rf describe the source ellipsoid, while da and df are target minus source: da is
    // 6378137 - 6378388 = -251 and df is about -1.419e-5. %.17g keeps every significant digit of
    // df, which %.3f would print as zero.
    std::snprintf(def, sizeof def,
                  "+proj=molodensky +a=6378388 +rf=297 +da=%.3f +df=%.17g +dx=-87 +dy=-98 +dz=-121",
                  6378137.0 - 6378388.0, 1 / 298.257223563 - 1 / 297.0);
    return def;
}

void BM_Quorv_Molodensky_ED50_WGS84(benchmark::State& st) {
    Datos& d = D();
    std::vector<double> lon(kPuntos), lat(kPuntos);
    for (auto _ : st) {
        for (int i = 0; i < kPuntos; ++i) {
            // The shift works in place on g, so a fresh point is built from the input each time
            // and d stays unchanged for the check and for later benchmarks.
            TPuntoGrados g(d.lon[i], d.lat[i]);
            Transforma_Grados_Datum(g, d.ed50, 0, nullptr);
            lon[i] = g.lon;
            lat[i] = g.lat;
        }
        benchmark::DoNotOptimize(lat.data());
    }
    st.SetItemsProcessed(st.iterations() * kPuntos);
    PJ* p = proj_create(PJ_DEFAULT_CTX, Molodensky_ED50());
    std::vector<double> px(kPuntos), py(kPuntos);
    for (int i = 0; i < kPuntos; ++i) {
        px[i] = proj_torad(d.lon[i]);
        py[i] = proj_torad(d.lat[i]);
    }
    proj_trans_generic(p, PJ_FWD, px.data(), sizeof(double), kPuntos, py.data(), sizeof(double), kPuntos,
                       nullptr, 0, 0, nullptr, 0, 0);
    // Unlike the projections, both results here are angles. PROJ's radians go back to degrees
    // before the subtraction, so gmax is in degrees.
    double gmax = 0;
    for (int i = 0; i < kPuntos; ++i)
        gmax = std::fmax(
            gmax, std::fmax(std::fabs(proj_todeg(px[i]) - lon[i]), std::fabs(proj_todeg(py[i]) - lat[i])));
    proj_destroy(p);
    st.counters["max_1e-9deg_vs_proj"] = gmax * 1e9;
}

void BM_PROJ_Molodensky_ED50_WGS84(benchmark::State& st) {
    Datos& d = D();
    PJ* p = proj_create(PJ_DEFAULT_CTX, Molodensky_ED50());
    std::vector<double> x(kPuntos), y(kPuntos);
    for (auto _ : st) {
        for (int i = 0; i < kPuntos; ++i) {
            x[i] = proj_torad(d.lon[i]);
            y[i] = proj_torad(d.lat[i]);
        }
        proj_trans_generic(p, PJ_FWD, x.data(), sizeof(double), kPuntos, y.data(), sizeof(double), kPuntos,
                           nullptr, 0, 0, nullptr, 0, 0);
        benchmark::DoNotOptimize(y.data());
    }
    proj_destroy(p);
    st.SetItemsProcessed(st.iterations() * kPuntos);
}

// The same points moved into France (longitudes 0 to 6, latitudes 41 to 51).
double Lat_Francia(double lat) {
    // Dividing by 8 squeezes the 80 degrees of latitude into 10: an input of 40 becomes 46, and 80
    // becomes 51.
    return 41.0 + lat / 8.0;
}

const char* kLambert93 =
    "+proj=lcc +lat_1=44 +lat_2=49 +lat_0=46.5 +lon_0=3 +x_0=700000 +y_0=6600000 +ellps=WGS84";
// These numbers must stay equal to the ones set in Nueva_Estereo; otherwise the millimetre counter
// would show the difference in parameters and not in the computation.
const char* kEstereo = "+proj=sterea +lat_0=46.5 +lon_0=3 +k=0.9999079 +x_0=155000 +y_0=463000 +ellps=WGS84";

TProyeccionVirtual* Nueva_Estereo() {
    auto* o = new TProyeccionObliqueStereographic();
    o->lat0 = 46.5;
    o->lon0 = 3;
    o->falso_este = 155000;
    o->falso_norte = 463000;
    o->escala = 0.9999079;
    // Called after the five fields are set, because the constants are derived from them. The
    // caller owns the object returned.
    o->Calcula_Constantes();
    return o;
}

// Takes ownership of q and deletes it at the end, so each call needs a newly allocated projection.
// def must describe the same projection to PROJ, or the comparison means nothing.
void Quorv_IdaVuelta(benchmark::State& st, TProyeccionVirtual* q, const char* def) {
    Datos& d = D();
    std::vector<double> x(kPuntos), y(kPuntos), lon2(kPuntos), lat2(kPuntos);
    for (auto _ : st) {
        for (int i = 0; i < kPuntos; ++i) {
            vector3D p;
            q->Grados_a_Proy(TPuntoGrados(d.lon[i], Lat_Francia(d.lat[i])), p, 0);
            x[i] = p.x;
            y[i] = p.y;
            TPuntoGrados g;
            q->Proy_a_Grados(p, g, 0);
            lon2[i] = g.lon;
            lat2[i] = g.lat;
        }
        benchmark::DoNotOptimize(lat2.data());
    }
    st.SetItemsProcessed(st.iterations() * kPuntos);
    PJ* p = proj_create(PJ_DEFAULT_CTX, def);
    std::vector<double> px(kPuntos), py(kPuntos);
    for (int i = 0; i < kPuntos; ++i) {
        px[i] = proj_torad(d.lon[i]);
        py[i] = proj_torad(Lat_Francia(d.lat[i]));
    }
    proj_trans_generic(p, PJ_FWD, px.data(), sizeof(double), kPuntos, py.data(), sizeof(double), kPuntos,
                       nullptr, 0, 0, nullptr, 0, 0);
    double dmax = 0, gmax = 0;
    for (int i = 0; i < kPuntos; ++i) {
        dmax = std::fmax(dmax, std::fmax(std::fabs(px[i] - x[i]), std::fabs(py[i] - y[i])));
        // The round trip is compared with the squeezed latitude that was fed in, not with the raw
        // d.lat.
        gmax = std::fmax(
            gmax, std::fmax(std::fabs(lon2[i] - d.lon[i]), std::fabs(lat2[i] - Lat_Francia(d.lat[i]))));
    }
    proj_destroy(p);
    delete q;
    st.counters["max_mm_vs_proj"] = dmax * 1000;
    st.counters["max_ida_vuelta_1e-9deg"] = gmax * 1e9;
}

void PROJ_IdaVuelta(benchmark::State& st, const char* def) {
    Datos& d = D();
    PJ* p = proj_create(PJ_DEFAULT_CTX, def);
    std::vector<double> x(kPuntos), y(kPuntos);
    for (auto _ : st) {
        for (int i = 0; i < kPuntos; ++i) {
            x[i] = proj_torad(d.lon[i]);
            // The latitude is squeezed inside the timed loop here too, as in Quorv_IdaVuelta, so
            // both sides carry that small cost.
            y[i] = proj_torad(Lat_Francia(d.lat[i]));
        }
        proj_trans_generic(p, PJ_FWD, x.data(), sizeof(double), kPuntos, y.data(), sizeof(double), kPuntos,
                           nullptr, 0, 0, nullptr, 0, 0);
        proj_trans_generic(p, PJ_INV, x.data(), sizeof(double), kPuntos, y.data(), sizeof(double), kPuntos,
                           nullptr, 0, 0, nullptr, 0, 0);
        benchmark::DoNotOptimize(y.data());
    }
    proj_destroy(p);
    st.SetItemsProcessed(st.iterations() * kPuntos);
}

void BM_Quorv_Lambert93_IdaVuelta(benchmark::State& st) {
    D();  // the datum list before the zone derives its constants
    Quorv_IdaVuelta(st, new TProyeccionLambert_93(), kLambert93);
}
void BM_PROJ_Lambert93_IdaVuelta(benchmark::State& st) {
    PROJ_IdaVuelta(st, kLambert93);
}
void BM_Quorv_Estereografica_IdaVuelta(benchmark::State& st) {
    // The datum list has to be loaded before Nueva_Estereo computes its constants. The D() inside
    // Quorv_IdaVuelta would come too late, since arguments are evaluated before the call.
    D();
    Quorv_IdaVuelta(st, Nueva_Estereo(), kEstereo);
}
void BM_PROJ_Estereografica_IdaVuelta(benchmark::State& st) {
    PROJ_IdaVuelta(st, kEstereo);
}

}  // namespace

// With a million points per iteration, one millisecond in the report equals one nanosecond per
// point.
BENCHMARK(BM_Quorv_UTM_IdaVuelta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PROJ_UTM_IdaVuelta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quorv_Molodensky_ED50_WGS84)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PROJ_Molodensky_ED50_WGS84)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quorv_Lambert93_IdaVuelta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PROJ_Lambert93_IdaVuelta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quorv_Estereografica_IdaVuelta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PROJ_Estereografica_IdaVuelta)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
