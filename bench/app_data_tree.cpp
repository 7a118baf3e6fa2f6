// The data tree over a waypoint file of 10,000 waypoints (a GPX written here, read by the GPX
// reader) at 480 x 640 on the headless harness with the shipped default skin: opening it with the
// file's branch open (every waypoint's row with its icon and second line, and the first frame), and
// the same tree filtered by a name. Beside it, in the same run, the bare list box of the same layout
// filled directly with the same 10,001 rows, and filled with the rows the filter keeps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/data/page_arbol_datos.h"
#include "elements/exchange/intercambio.h"
#include "elements/waypoints/balizas.h"
#include "graphics/icons/dib_ig_mask.h"
#include "bench/paginas_bench.h"
#include "ui/elements/list/listbox.h"

namespace {

constexpr int W = 480, H = 640, kBalizas = 10000;
// One waypoint in 100 holds it ("WPT00000" to "WPT00099"), and the file's row stays above them.
const char* const kFiltro = "WPT000";
std::string g_dir;
std::unique_ptr<TBalizas> g_lista;

// The root the tree lists: the one waypoint file.
class TRaiz : public TElementoGPS {
  public:
    TRaiz() : TElementoGPS(TOG_Contenedor, nullptr) {}
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams*) override {
        out.Inserta(g_lista.get());
        return 1;
    }
};

bool Genera() {
    char plantilla[] = "/tmp/quorv_bench_arbol_XXXXXX";
    if (!mkdtemp(plantilla)) return false;
    g_dir = plantilla;
    const std::string gpx = g_dir + "/balizas.gpx";
    FILE* f = std::fopen(gpx.c_str(), "wb");
    if (!f) return false;
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"bench\" "
               "xmlns=\"http://www.topografix.com/GPX/1/1\">\n",
               f);
    unsigned x = 12345;
    for (int i = 0; i < kBalizas; ++i) {
        x = x * 1103515245u + 12345u;
        std::fprintf(f, "<wpt lat=\"%.6f\" lon=\"%.6f\"><ele>%.1f</ele><name>WPT%05d</name><desc>Harbour road %d</desc>"
                        "<sym>Waypoint</sym></wpt>\n",
                     41.0 + (x % 100000) / 100000.0, 2.0 + ((x >> 7) % 100000) / 100000.0, (x % 3000) / 10.0, i,
                     i % 97);
    }
    std::fputs("</gpx>\n", f);
    std::fclose(f);
    g_lista = std::make_unique<TBalizas>();
    DString e;
    if (!g_lista->Lee(TStringNomFitx(gpx.c_str()), e, nullptr) || g_lista->Num_Balizas() != kBalizas) return false;
    // The file's branch is open, as the user left it.
    g_lista->Set_Flag(TPageArbolDeDatos::kExpandido, true);
    return true;
}

std::unique_ptr<UiHarness> Harness() {
    return Harness_Bench(W, H);
}

using TAplicacion = TAplicacionBench;
std::unique_ptr<TAplicacion> g_app;
TRaiz g_raiz;


// The tree's rows, as the bare list gets them: the file's row, then each waypoint's name and
// description one level in, with the file's and the waypoints' icons.
struct TFila {
    DString label, description;
    TDibIG* image;
};
const std::vector<TFila>& Filas() {
    static std::vector<TFila> f;
    if (!f.empty()) return f;
    auto icono = [](TElementoGPS& e) -> TDibIG* {
        int indice = -1;
        TStringNomFitx n;
        TDibIGyMask* i = e.GetIcon(indice, n);
        return i && i->Width() > 0 ? &i->Dib() : nullptr;
    };
    DString n;
    g_lista->Nom__Elemento(n);
    f.push_back({n, DString(), icono(*g_lista)});
    for (int i = 0; i < kBalizas; ++i) {
        TBaliza* b = g_lista->GetBaliza(i);
        b->Nom__Elemento(n);
        f.push_back({n, b->GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str(), icono(*b)});
    }
    return f;
}

void Llena_Directa(TPDAUIEngineElementListBox& l, const char* filtro) {
    l.ClearItems();
    for (size_t i = 0; i < Filas().size(); ++i) {
        const TFila& r = Filas()[i];
        if (filtro && i > 0 && !std::strstr(r.label.c_str(), filtro)) continue;
        TPDAUIEngineElementListBox::ListBoxItem it;
        it.label = r.label;
        it.description = r.description;
        it.hasDescription = !r.description.IsEmpty();
        it.image = r.image;
        it.level = i == 0 ? 0 : 1;
        l.InsertItem(&it);
    }
    l.selectedIndex = 0;
    l.Relayout();
}

void Arbol(benchmark::State& st, bool filtra) {
    auto h = Harness();
    if (!h) {
        st.SkipWithError("the default skin is missing");
        return;
    }
    const int esperadas = filtra ? 1 + kBalizas / 100 : 1 + kBalizas;
    for (auto _ : st) {
        auto* p = new TPageArbolDeDatos(g_app->app, &g_raiz, TPageArbolDeDatos::kExplora, nullptr, false, DString(),
                                        false);
        if (filtra) p->filter = kFiltro;
        h->Engine().ShowPage(p, nullptr);
        Primer_Frame(*h);
        st.PauseTiming();
        const bool bien = Lista(p)->GetVisibleItemCount() == esperadas;
        p->Close(0);
        h->Engine().CloseMarkedPages();
        h->Pump();
        if (!bien) {
            st.SkipWithError("the tree does not show the rows it should");
            break;
        }
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * kBalizas);
}
void BM_Arbol_Expande(benchmark::State& st) {
    Arbol(st, false);
}
void BM_Arbol_Filtra(benchmark::State& st) {
    Arbol(st, true);
}

void Directa(benchmark::State& st, const char* filtro) {
    auto h = Harness();
    if (!h) {
        st.SkipWithError("the default skin is missing");
        return;
    }
    Filas();
    for (auto _ : st) {
        st.PauseTiming();
        TPaginaLayout* p = h->MuestraLayout("pageArbolDeDatos");
        st.ResumeTiming();
        Llena_Directa(*Lista(p), filtro);
        Primer_Frame(*h);
    }
    st.SetItemsProcessed(st.iterations() * kBalizas);
}
void BM_Directa_Llena(benchmark::State& st) {
    Directa(st, nullptr);
}
void BM_Directa_Llena_Filtrada(benchmark::State& st) {
    Directa(st, kFiltro);
}

BENCHMARK(BM_Arbol_Expande)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directa_Llena)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arbol_Filtra)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directa_Llena_Filtrada)->Unit(benchmark::kMillisecond);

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
