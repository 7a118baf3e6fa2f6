// The element list page over a waypoint file of 10,000 waypoints (written by the GPX writer, read
// back by the GPX reader) at 480 x 640 on the headless harness with the shipped default skin:
// opening it (its rows with their list fields and icons, and the first frame), then the frames of a
// flick through it. Beside it, in the same run, the bare list box of the same layout filled directly
// with the same 10,000 label-and-description rows, and the same flick over it (also with the rows'
// pictures, to tell the pictures' cost from the page's).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/page_listas.h"
#include "elements/exchange/intercambio.h"
#include "elements/waypoints/balizas.h"
#include "graphics/icons/dib_ig_mask.h"
#include "platform/files.h"
#include "bench/paginas_bench.h"
#include "ui/elements/list/listbox.h"

namespace {

constexpr int W = 480, H = 640, kBalizas = 10000, kPaso = 23;
std::string g_dir, g_gpx;
std::unique_ptr<TBalizas> g_lista;

// The file: an OziExplorer list made here, saved as GPX by the program's writer, read back.
bool Genera() {
    char plantilla[] = "/tmp/quorv_bench_listas_XXXXXX";
    if (!mkdtemp(plantilla)) return false;
    g_dir = plantilla;
    const std::string ozi = g_dir + "/origen.wpt";
    g_gpx = g_dir + "/balizas.gpx";
    FILE* f = std::fopen(ozi.c_str(), "wb");
    if (!f) return false;
    std::fputs("OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n", f);
    unsigned x = 12345;
    for (int i = 0; i < kBalizas; ++i) {
        x = x * 1103515245u + 12345u;
        std::fprintf(f, "%d,WPT%05d,%.6f,%.6f,40000.5,%d,1,3,0,65535,Harbour road %d,0,0,0,%.1f,6,0,17\r\n",
                     i + 1, i, 41.0 + (x % 100000) / 100000.0, 2.0 + ((x >> 7) % 100000) / 100000.0,
                     static_cast<int>(x % 100), i % 97, (x % 3000) / 10.0);
    }
    std::fclose(f);
    TBalizas l;
    DString e;
    if (!l.Lee(TStringNomFitx(ozi.c_str()), e, nullptr)) return false;
    // Every waypoint with the shipped waypoint symbol, as a receiver's download has them.
    for (int i = 0; i < l.Num_Balizas(); ++i)
        l.GetBaliza(i)->SetSubString(TBaliza::TEXTO_SIMBOLO, "Waypoint");
    if (!l.GravateComo(TStringNomFitx(g_gpx.c_str()), e, nullptr, nullptr)) return false;
    g_lista = std::make_unique<TBalizas>();
    return g_lista->Lee(TStringNomFitx(g_gpx.c_str()), e, nullptr) && g_lista->Num_Balizas() == kBalizas;
}

std::unique_ptr<UiHarness> Harness() {
    return Harness_Bench(W, H);
}

using TAplicacion = TAplicacionBench;
std::unique_ptr<TAplicacion> g_app;

// One frame per iteration at the next position of the fling, wrapping at the end.
void Desliza(benchmark::State& st, UiHarness& h, TPDAUIEngineElementListBox& l) {
    int p = 0, pagina = 0;
    bool v = false;
    int64_t frames = 0;
    for (auto _ : st) {
        p += kPaso;
        l.SetVScrollPosition(p);
        int real = 0;
        l.GetVScroll(real, pagina, v);
        if (real < p) p = 0;
        h.Engine().Repaint(1);
        h.Pump();
        ++frames;
    }
    st.SetItemsProcessed(frames);
    st.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}


// The rows the bare list gets: the same names and descriptions the page shows.
const std::vector<std::pair<DString, DString>>& Filas() {
    static std::vector<std::pair<DString, DString>> f;
    if (f.empty())
        for (int i = 0; i < kBalizas; ++i) {
            TBaliza* b = g_lista->GetBaliza(i);
            DString n;
            b->Nom__Elemento(n);
            f.emplace_back(n, b->GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str());
        }
    return f;
}

// With iconos every row also shows its waypoint's symbol, as the page's rows do.
void Llena_Directa(TPDAUIEngineElementListBox& l, bool iconos) {
    l.ClearItems();
    int i = 0;
    for (const auto& [n, d] : Filas()) {
        TPDAUIEngineElementListBox::ListBoxItem it;
        it.label = n;
        it.description = d;
        it.hasDescription = !d.IsEmpty();
        if (iconos) {
            int indice = -1;
            TStringNomFitx f;
            if (TDibIGyMask* icono = g_lista->GetBaliza(i)->GetIcon(indice, f)) it.image = &icono->Dib();
        }
        l.InsertItem(&it);
        ++i;
    }
    l.showDescription = true;
    l.selectedIndex = 0;
    l.Relayout();
}

void BM_Pagina_Abre(benchmark::State& st) {
    auto h = Harness();
    if (!h) {
        st.SkipWithError("the default skin is missing");
        return;
    }
    for (auto _ : st) {
        auto* p = new TPageListas(g_app->app, g_lista.get(), TPageListas::kMenuListaEngine, 1);
        h->Engine().ShowPage(p, nullptr);
        Primer_Frame(*h);
        st.PauseTiming();
        if (Lista(p)->NumItems() != kBalizas) st.SkipWithError("the page does not list every waypoint");
        p->Close(0);
        h->Engine().CloseMarkedPages();
        h->Pump();
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * kBalizas);
}

void BM_Directa_Llena(benchmark::State& st) {
    auto h = Harness();
    if (!h) {
        st.SkipWithError("the default skin is missing");
        return;
    }
    Filas();
    for (auto _ : st) {
        st.PauseTiming();
        TPaginaLayout* p = h->MuestraLayout("pageListas");
        st.ResumeTiming();
        Llena_Directa(*Lista(p), false);
        Primer_Frame(*h);
    }
    st.SetItemsProcessed(st.iterations() * kBalizas);
}

void BM_Pagina_Desliza(benchmark::State& st) {
    auto h = Harness();
    if (!h) {
        st.SkipWithError("the default skin is missing");
        return;
    }
    auto* p = new TPageListas(g_app->app, g_lista.get(), TPageListas::kMenuListaEngine, 1);
    h->Engine().ShowPage(p, nullptr);
    Primer_Frame(*h);
    Desliza(st, *h, *Lista(p));
}

void Directa_Desliza(benchmark::State& st, bool iconos) {
    auto h = Harness();
    if (!h) {
        st.SkipWithError("the default skin is missing");
        return;
    }
    TPaginaLayout* p = h->MuestraLayout("pageListas");
    Llena_Directa(*Lista(p), iconos);
    Primer_Frame(*h);
    Desliza(st, *h, *Lista(p));
}
void BM_Directa_Desliza(benchmark::State& st) {
    Directa_Desliza(st, false);
}
// The same rows with the page's pictures: what drawing the symbols costs a frame.
void BM_Directa_Desliza_Iconos(benchmark::State& st) {
    Directa_Desliza(st, true);
}

BENCHMARK(BM_Pagina_Abre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directa_Llena)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pagina_Desliza)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directa_Desliza)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directa_Desliza_Iconos)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!Inicia_Bench_Paginas()) return 1;
    g_app = std::make_unique<TAplicacion>();
    if (!Genera()) {
        std::fprintf(stderr, "the waypoint file could not be made in %s\n", g_dir.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_lista.reset();
    g_app.reset();
    std::system(("rm -rf '" + g_dir + "'").c_str());
    Libera_Bench_Paginas();
    return 0;
}
