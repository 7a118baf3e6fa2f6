// The data panel page at 800 x 480 (template 1, eight fields over the demo drive's values), painted
// whole by the UI engine at each of its 200 ms refreshes; beside, in the same run, the main page
// with its map page at the same size, as bench/app_map_page paints it. Frames per second are the
// items per second of each line. The program runs headless on the real engine.
#include <benchmark/benchmark.h>

#include "app/pages/panels/page_polivalent_data.h"
#include "app/shell/listas_campos.h"
#include "bench/app_real_bench.h"

namespace {

constexpr int W = 800, H = 480;
TZelnorApp* g_app = nullptr;

void BM_Pagina_Mapa(benchmark::State& state) { Pinta_Pantalla(*g_app, state); }

void BM_Paneles(benchmark::State& state) {
    TPDAUIEngineWinCE* ui = g_app->UI();
    Escribe_Lista_Paneles(DString("{R137}_0:41,301,21,86;{H166}_1:86,300,340,341,311,323,65,124"));
    auto* p = new TPagePolivalentData(*g_app);
    ui->ShowPage(p, nullptr);
    ui->Repaint(1);
    Pinta_Pantalla(*g_app, state);
    p->Close(0);
    ui->ClosePage(p, true);
}

BENCHMARK(BM_Pagina_Mapa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paneles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const int estado = Corre_App_Real("app_panels_", W, H, [](TZelnorApp& app, TAppEngine&) {
        g_app = &app;
        benchmark::RunSpecifiedBenchmarks();
        g_app = nullptr;
    });
    benchmark::Shutdown();
    return estado;
}
