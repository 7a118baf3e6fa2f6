// A million WGS 84 positions to the screen through a UTM 31N map view in 2D, flat 3D and relief
// mode, beside PROJ projecting the same positions to UTM with proj_trans_generic.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <random>
#include <vector>

#include "geodesy/datums.h"
#include "geodesy/proyeccion_handle.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

// Compares the view's coordinate-to-screen path with PROJ on one shared set of positions. Datos
// builds that set once, as engine coordinates for Vista and as separate longitude and latitude
// arrays for Proj. Vista converts point by point to pixels in the mode given by its argument,
// while Proj hands over the whole arrays in one call and stops at UTM metres. Both report
// positions per second.
constexpr int kPuntos = 1000000;

struct TDatos {
    std::vector<TPuntoCoord> coords;
    std::vector<double> lon, lat;
    TDatos() {
        // The fixed seed gives the same positions on every run. Longitudes 0 to 6 are the width of
        // UTM zone 31.
        std::mt19937 g(7);
        std::uniform_real_distribution<double> dlon(0.0, 6.0), dlat(40.0, 50.0);
        coords.resize(kPuntos);
        lon.resize(kPuntos);
        lat.resize(kPuntos);
        for (int i = 0; i < kPuntos; ++i) {
            lon[i] = dlon(g);
            lat[i] = dlat(g);
            coords[i].Grados_a_Coord(TPuntoGrados(lon[i], lat[i]));
            // Heights cycle from 0 to 999.
            coords[i].altura = static_cast<float>(i % 1000);
        }
    }
};

TDatos& Datos() {
    static TDatos d;
    return d;
}

void Vista(benchmark::State& st) {
    // Vista is entered at least once per mode, so the datum list is loaded only the first time.
    static bool datums = false;
    if (!datums) {
        DString e;
        ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", e);
        datums = true;
    }
    const int modo = static_cast<int>(st.range(0));
    TProyeccion p;
    DString e;
    p.String_a_Proyeccion("0,UTM,31,N,", e);
    IDC_QuorvGPS v;
    v.SetViewSize(800, 600);
    v.Set_Proyeccion(p);
    v.Set_Modo_3D(modo);
    v.Inclinacion = modo ? 0.8f : 0.0f;
    v.Rotacion = 0.3f;
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(3, 45));
    // At 0.001 pixels per metre the 800 x 600 view spans about 800 km by 600 km when seen flat.
    v.Centra_En_Coord_Pixel(c, nullptr, 0.001f, nullptr);
    v.Recalcula_Matrices();
    const TDatos& d = Datos();
    for (auto _ : st) {
        double suma = 0;
        int ok = 0;
        vector2D s;
        for (const TPuntoCoord& q : d.coords)
            if (v.Coord_a_Pantalla(q, s)) {
                suma += s.x;
                ++ok;
            }
        benchmark::DoNotOptimize(suma);
        // Positions of one pass for which the conversion returned true.
        st.counters["shown"] = ok;
    }
    st.SetItemsProcessed(st.iterations() * kPuntos);
}

void Proj(benchmark::State& st) {
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* pj = proj_create_crs_to_crs(ctx, "EPSG:4326", "EPSG:32631", nullptr);
    // EPSG:4326 puts latitude first; the normalised transformation takes longitude first, matching
    // x and y below. It is a separate object, so both are destroyed at the end.
    PJ* norm = proj_normalize_for_visualization(ctx, pj);
    const TDatos& d = Datos();
    std::vector<double> x(kPuntos), y(kPuntos);
    for (auto _ : st) {
        st.PauseTiming();
        // The transformation overwrites its input, so the degrees are restored before each pass
        // with the clock stopped.
        x = d.lon;
        y = d.lat;
        st.ResumeTiming();
        proj_trans_generic(norm, PJ_FWD, x.data(), sizeof(double), kPuntos, y.data(), sizeof(double), kPuntos,
                           nullptr, 0, 0, nullptr, 0, 0);
        benchmark::DoNotOptimize(x.data());
    }
    st.SetItemsProcessed(st.iterations() * kPuntos);
    proj_destroy(norm);
    proj_destroy(pj);
    proj_context_destroy(ctx);
}

}  // namespace

BENCHMARK(Vista)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Proj)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
