// The viewer's whole 800 x 480 RGB565 frame of the detailed demo map with the demo drive's track,
// its waypoints and the mobile, painted through RepintateI on one core with warm cells, at 1:1, 2:1
// and 1:3 map pixels per screen pixel, north-up and rotated 30 degrees, and in flat 3D tilted 0.8 rad
// at the same zooms; beside a plain copy of the frame (the floor). Frames per second are the items per second
// of each line.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/datos/datos_quorvgps.h"
#include "engine/movil/fijos_nmea.h"
#include "maps/mapa/mapa.h"
#include "platform/files.h"
#include "viewer/host/host_visor.h"
#include "viewer/visor/visor_quorvgps.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 800, H = 480;

struct Escena {
    std::string carpeta;
    std::string anterior;
    std::unique_ptr<THostVisor> host;
    TVisor_QuorvGPSPocket* visor = nullptr;
    double ppm_mapa = 0;
    bool ok = false;

    Escena() {
        // A program folder of its own, from build/dist without what the start does not read.
        std::string t;
        if (!plat::Crea_Carpeta_Temporal(fs::temp_directory_path().c_str(), "viewer_frame_", t)) return;
        carpeta = t;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(QUORV_DIST)) {
            const std::string n = e.path().filename().string();
            if (n == "ZelnorData" || n == "libQuorvPocketEngine.so" || n == "Zelnor" || n == "quorv" ||
                n == "gps.ini" || n == "frames")
                continue;
            if (n == "symbols") {
                // The symbols without the skins under them.
                fs::create_directories(fs::path(carpeta) / n, ec);
                for (const auto& s : fs::directory_iterator(e.path(), ec))
                    if (s.path().filename() != "skins")
                        fs::copy(s.path(), fs::path(carpeta) / n / s.path().filename(), fs::copy_options::recursive,
                                 ec);
                continue;
            }
            fs::copy(e.path(), fs::path(carpeta) / n, fs::copy_options::recursive, ec);
        }
        anterior = plat::Carpeta_Programa();
        plat::Set_Carpeta_Programa(carpeta.c_str());
        host = std::make_unique<THostVisor>(W, H);
        DString error;
        if (!host->Arranca(error)) {
            std::fprintf(stderr, "start: %s\n", error.c_str());
            return;
        }
        visor = host->Visor();
        TDatos_QuorvGPS& hub = *visor->Datos;
        const std::string demo = carpeta + "/maps/demo/";
        // Opened as the program opens them: the map gives the view its projection, the drive's
        // waypoints annotate its track.
        for (const char* f : {"demo_detail.rmap", "demo_drive.gpx"}) {
            if (!visor->Abre_Fichero(TStringNomFitx((demo + f).c_str()), 0, "", true, -1)) {
                std::fprintf(stderr, "cannot open %s\n", f);
                return;
            }
        }
        TMapa* mapa = hub.mapSet.GetMapa(0);
        if (!mapa) return;
        ppm_mapa = mapa->Pixels_Por_Metro(0);
        visor->Dc_Pocket.Lecturas_Completas = 1;
        // The mobile: the drive's first minute delivered as the receiver's thread would.
        std::ifstream nmea(demo + "demo_drive.nmea");
        std::vector<TDatosGPSActual> fijos;
        Lee_Fijos_NMEA(nmea, fijos);
        if (fijos.size() < 60) return;
        for (size_t i = 0; i < 60; ++i) {
            Entrega_Fijo(hub.fleet, 0, fijos[i], hub.eventPoster.get());
            host->Procesa_Mensajes();
        }
        if (const char* png = std::getenv("QUORV_VIEWER_FRAME_PNG")) {
            Prepara(1.0, 0);
            host->Guarda_PNG(png, error);
        }
        ok = true;
    }
    ~Escena() {
        host.reset();
        if (!anterior.empty()) plat::Set_Carpeta_Programa(anterior.c_str());
        std::error_code ec;
        if (!carpeta.empty()) fs::remove_all(carpeta, ec);
    }

    // The view at a number of map pixels per screen pixel and a rotation, flat (tilt 0) or in flat
    // 3D at a tilt in radians, the cells warmed.
    void Prepara(double mapa_por_pantalla, float grados, float inclinacion = 0) {
        IDC_ZazadoROR& dc = visor->Dc_Pocket;
        dc.Escala = static_cast<float>(ppm_mapa / mapa_por_pantalla);
        dc.Set_Rotacion(grados * static_cast<float>(M_PI / 180.0));
        dc.Distancia_Desde_Escala();
        dc.Set_Modo_3D(inclinacion > 0 ? 1 : 0);
        dc.Inclinacion = inclinacion;
        dc.Coloca_Camara();
        for (int i = 0; i < 3; ++i) host->Pinta();
    }
};

Escena& La_Escena() {
    static Escena e;
    return e;
}

// Frames of the view at range(0) map pixels per screen pixel, with a rotation and a tilt.
void Mide_Frames(benchmark::State& state, float grados, float inclinacion) {
    Escena& e = La_Escena();
    if (!e.ok) {
        state.SkipWithError("the demo scene cannot be made");
        return;
    }
    const double mapa_por_pantalla = state.range(0) > 0 ? state.range(0) : 1.0 / -state.range(0);
    e.Prepara(mapa_por_pantalla, grados, inclinacion);
    for (auto _ : state) {
        e.host->Pinta();
        benchmark::DoNotOptimize(e.host->Pixel(W / 2, H / 2));
    }
    state.SetItemsProcessed(state.iterations());
    if (inclinacion > 0) e.Prepara(1.0, 0);
}

void BM_Frame(benchmark::State& state) {
    Mide_Frames(state, static_cast<float>(state.range(1)), 0);
}

// The same frames in flat 3D, tilted 0.8 rad, north-up.
void BM_Frame_3D(benchmark::State& state) {
    Mide_Frames(state, 0, 0.8f);
}

void BM_Copia_Frame(benchmark::State& state) {
    std::vector<uint16_t> origen(W * H, 0x1234), destino(W * H);
    for (auto _ : state) {
        std::memcpy(destino.data(), origen.data(), origen.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(destino.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// Map pixels per screen pixel: 1 is 1:1, 2 is 2:1, -3 is 1:3; then the rotation in degrees.
BENCHMARK(BM_Frame)
    ->ArgNames({"map_px", "deg"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({-3, 0})
    ->Args({1, 30})
    ->Args({2, 30})
    ->Args({-3, 30})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_3D)->ArgNames({"map_px"})->Arg(1)->Arg(2)->Arg(-3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copia_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
