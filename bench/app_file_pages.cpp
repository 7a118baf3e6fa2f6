// The file pages on the headless harness with the shipped default skin, each beside its peer in
// the same run.
//
// The file dialog: a folder of 20,000 files (10,000 of them ".gpx", the rest of other kinds) listed
// through the "*.gpx" filter, sorted without regard to case, up to the page's first frame at 480 x
// 640. Beside it, `ls -l` over the same folder as a child process, its output thrown away.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/dialogs/page_file_open.h"
#include "app/shell/zelnor_app.h"
#include "bench/paginas_bench.h"
#include "base/base_inicio.h"
#include "elements/elementos_inicio.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "platform/files.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/registro_elementos.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/harness/ui_harness.h"

extern char** environ;

namespace {

constexpr int W = 480, H = 640;

std::unique_ptr<UiHarness> Harness() {
    return Harness_Bench(W, H);
}

std::unique_ptr<TAplicacionBench> g_app;

// ---- the file dialog -------------------------------------------------------------------------------

constexpr int kFicheros = 20000, kGpx = 10000;
std::string g_carpeta;

// The folder: every other file a ".gpx" (in either case), the rest of five other kinds.
bool Genera_Carpeta() {
    char plantilla[] = "/tmp/quorv_bench_ficheros_XXXXXX";
    if (!mkdtemp(plantilla)) return false;
    g_carpeta = plantilla;
    static const char* const otras[] = {"txt", "kml", "jpg", "plt", "wpt"};
    unsigned x = 2024;
    for (int i = 0; i < kFicheros; ++i) {
        x = x * 1103515245u + 12345u;
        char nombre[96];
        if (i % 2 == 0)
            std::snprintf(nombre, sizeof nombre, "%s/%cTrack %05u.%s", g_carpeta.c_str(), 'A' + (x >> 8) % 26,
                          x % 100000, (i / 2) % 7 == 0 ? "GPX" : "gpx");
        else
            std::snprintf(nombre, sizeof nombre, "%s/%cfile %05u.%s", g_carpeta.c_str(), 'a' + (x >> 8) % 26,
                          x % 100000, otras[i % 5]);
        const int fd = ::open(nombre, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            --i;  // a repeated name: the next draw
            continue;
        }
        ::close(fd);
    }
    return true;
}

void BM_DialogoFicheros_PrimerFrame(benchmark::State& st) {
    auto h = Harness();
    if (!h) {
        st.SkipWithError("the default skin is missing");
        return;
    }
    TOpenFileNameQuorv r;
    r.tipo_dialogo = 0;
    r.carpeta_inicial = g_carpeta.c_str();
    r.filtro = "GPX files|*.gpx";
    r.tipo_seleccionado = 1;
    for (auto _ : st) {
        auto* p = new TPageFileOpen(g_app->app, r);
        h->Engine().ShowPage(p, nullptr);
        h->Engine().Repaint(1);
        h->Pump();
        st.PauseTiming();
        // The ".." row and the ".gpx" files.
        if (static_cast<int>(p->RowNames().size()) != kGpx + 1)
            st.SkipWithError("the page does not list every .gpx");
        p->Close(0);
        h->Engine().CloseMarkedPages();
        h->Pump();
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * kFicheros);
}

void BM_DialogoFicheros_LsL(benchmark::State& st) {
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    std::string carpeta = g_carpeta;
    char ls[] = "ls", opcion[] = "-l";
    char* argv[] = {ls, opcion, carpeta.data(), nullptr};
    for (auto _ : st) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "ls", &acciones, nullptr, argv, environ) != 0) {
            st.SkipWithError("ls cannot be run");
            break;
        }
        int estado = 0;
        ::waitpid(pid, &estado, 0);
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) st.SkipWithError("ls failed");
    }
    posix_spawn_file_actions_destroy(&acciones);
    st.SetItemsProcessed(st.iterations() * kFicheros);
}

BENCHMARK(BM_DialogoFicheros_PrimerFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogoFicheros_LsL)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The program folder: the skin's pictures through its picture plug-in.
    if (!Inicia_Bench_Paginas()) return 1;
    g_app = std::make_unique<TAplicacionBench>();
    if (!Genera_Carpeta()) {
        std::fprintf(stderr, "the folder could not be made in %s\n", g_carpeta.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_app.reset();
    std::system(("rm -rf '" + g_carpeta + "'").c_str());
    Libera_Bench_Paginas();
    return 0;
}
