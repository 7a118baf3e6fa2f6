// A deterministic flight for the benchmarks of the track and route files: n fixes one second apart
// of a glider circling and gliding over the Pyrenees foothills on one UTC day, and its files.
#pragma once
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/base_inicio.h"
#include "base/services/servicios.h"
#include "base/strings/dstring.h"
#include "elements/elementos_inicio.h"
#include "geodesy/datums.h"
#include "tracks/tracks_inicio.h"
#include "tracks/vol_gps.h"

namespace vuelo_bench {

// 2023-03-15 09:00:00 UTC.
constexpr double kInicio = 1678870800.0;

// Fills the track (emptied first) with n points: a spiral climb and straight glides in turn, the
// altitude rising and sinking, every point joined and valid.
inline void Llena_Vuelo(TVolGPS& v, int n = 100000) {
    v.Puntos.Vacia();
    v.Puntos.Reserva(n, true);
    double lat = 42.30, lon = 1.20, alt = 1200.0;
    for (int i = 0; i < n; ++i) {
        const int fase = (i / 600) % 2;  // ten minutes circling, ten gliding
        const double a = i * 0.12;
        if (fase == 0) {
            lat += 0.00012 * std::sin(a);
            lon += 0.00016 * std::cos(a);
            alt += 1.1;
        } else {
            lat += 0.00009;
            lon += 0.00011;
            alt -= 0.9;
        }
        if (alt > 3500) alt = 3500;
        if (alt < 400) alt = 400;
        TPuntVol* p = v.Puntos.Anyade_Nuevo();
        TPuntoGrados g(lon, lat, static_cast<float>(alt));
        p->coord.Grados_a_Coord(g);
        p->coord.altura = static_cast<float>(std::floor(alt));
        p->tiempo = kInicio + i;
        p->satelites = 9;
    }
    v.Recalcular = 1;
    v.Recalculate(0, true);
}

// Writes the track under the given name (its extension TRK or IGC chooses the format); false with
// the error text when the save fails.
inline bool Escribe_Vuelo(TVolGPS& v, const std::string& fichero, DString& error) {
    TStringNomFitx f;
    f.Set_nom_total(fichero.c_str());
    return v.GravateComo(f, error, nullptr, nullptr);
}

// Starts what the track benchmarks read: the base services, the datums of the program folder, the
// elements and the tracks; false, said on stderr, when the datums do not load.
inline bool Arranca() {
    Base_Inicia();
    SetCodepageGlobal(65001);
    SetRegistraComun(nullptr);
    DString error;
    if (!ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    Elementos_Inicia();
    Tracks_Inicia();
    return true;
}

inline void Para() {
    Tracks_Libera();
    Elementos_Libera();
}

// Times a whole process (a peer's command line), n items a run; a failing command ends the
// benchmark with its text.
inline void Mide_Proceso(benchmark::State& state, const std::string& comando, int n) {
    for (auto _ : state) {
        if (std::system(comando.c_str()) != 0) {
            state.SkipWithError(("failed: " + comando).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace vuelo_bench
