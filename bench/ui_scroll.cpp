// The frames of a kinetic scroll at 480 x 640 RGB565, the default skin's portrait size, on one core:
// a list box of 5,000 items with descriptions and pictures, and a scroll box of 300 labels and
// buttons, each frame drawn by the user interface at the next position of the fling. Beside them,
// cairo draws the same rectangles, pictures and texts from the same DejaVu file into a
// CAIRO_FORMAT_RGB16_565 surface, one frame per iteration.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

#include "graphics/bitmaps/dib_ig.h"
#include "ui/elements/button/button.h"
#include "ui/elements/label/label.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/registro_elementos.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/window/ui_engine_wince.h"
#include "ui/harness/ui_harness.h"

namespace {

// Draws successive frames of a scrolling list and a scrolling box, once with the user interface
// and once with cairo. The interface benchmarks load a skin through Harness, fill a layout's
// element and hand it to Desliza, which moves the position by kPaso and repaints once per
// iteration. The cairo benchmarks advance by the same step but work out the visible rows
// themselves and draw them with TCairo. All four report frames as items and as an fps rate, so one
// iteration must stay one frame.
constexpr int W = 480, H = 640, kItems = 5000, kCaja = 300, kPaso = 23;
constexpr const char* kFichero = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Does nothing with the code it receives; Harness installs it as the interface's abort function.
void Sin_Salir(int) {}

// Returns null when the skin cannot be loaded, and callers must test for that before using the
// engine.
std::unique_ptr<UiHarness> Harness() {
    ResetPDAUIEngineSkinSettings();
    SetFuncionAbortaUI(&Sin_Salir);
    RegistraElementosUI();
    auto h = std::make_unique<UiHarness>(W, H);
    std::string error;
    if (!h->CargaSkin(QUORV_SKINS_PRUEBA, "elemtest", "", 1.0f, false, false, error)) return nullptr;
    h->Engine().shuttingDown = 0;
    return h;
}

// Filled on the first call, while the width is still 0. The list items store its address, so it is
// static and outlives them all.
TDibIG& Imagen() {
    static TDibIG b;
    if (b.Width() == 0) {
        b.Crea(32, -32, 16, 565, nullptr, false);
        b.SetAllPixels(TColorIG(46, 125, 50));
    }
    return b;
}

// One frame per iteration at the next position, wrapping at the end.
void Desliza(benchmark::State& st, UiHarness& h, TPDAUIEngineElement& e) {
    int p = 0;
    int maximo = 0, pagina = 0;
    bool v = false;
    // Reads the starting position into p, so the scroll goes on from where the element stands.
    e.GetVScroll(p, pagina, v);
    for (auto _ : st) {
        p += kPaso;
        e.SetVScrollPosition(p);
        int real = 0;
        e.GetVScroll(real, pagina, v);
        // A position read back below the one asked for means that the end was reached. With an end
        // at 1000, asking for 1012 reads back 1000: this frame still shows the end, and the next
        // one starts again at 0 + 23.
        if (real < p) p = 0;
        h.Engine().Repaint(1);
        h.Pump();
        ++maximo;
    }
    st.SetItemsProcessed(maximo);
    // kIsRate divides by the benchmark's CPU time, as these registrations do not ask for real
    // time.
    st.counters["fps"] = benchmark::Counter(static_cast<double>(maximo), benchmark::Counter::kIsRate);
}

void BM_Quorv_Lista(benchmark::State& st) {
    auto h = Harness();
    if (!h) {
        st.SkipWithError("the element skin is missing");
        return;
    }
    TPaginaLayout* p = h->MuestraLayout("bench_lista");
    auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lista", false));
    for (int i = 0; i < kItems; ++i) {
        TPDAUIEngineElementListBox::ListBoxItem it;
        it.label = ("Waypoint " + std::to_string(i)).c_str();
        it.description = ("Harbour road, " + std::to_string(i % 97) + " km").c_str();
        // Every row points to the one shared picture, so 5,000 items need a single bitmap.
        it.image = &Imagen();
        l->InsertItem(&it);
    }
    // The same row that BM_Cairo_Lista paints with a green background.
    l->selectedIndex = 3;
    // Laid out after all the insertions and before Desliza, which starts by asking for the scroll
    // state.
    l->Relayout();
    Desliza(st, *h, *l);
}

void BM_Quorv_Caja(benchmark::State& st) {
    auto h = Harness();
    if (!h) {
        st.SkipWithError("the element skin is missing");
        return;
    }
    TPaginaLayout* p = h->MuestraLayout("bench_caja");
    auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(p->FindElementByName("caja", false));
    for (int i = 0; i < kCaja; ++i) {
        // Odd indices become buttons and even ones labels, 150 of each. The casts give both
        // branches of the conditional one common type.
        TPDAUIEngineElement* e = i % 2 ? static_cast<TPDAUIEngineElement*>(new TPDAUIEngineElementButton())
                                       : static_cast<TPDAUIEngineElement*>(new TPDAUIEngineElementLabel());
        e->label = ((i % 2 ? "Button " : "Label ") + std::to_string(i)).c_str();
        // Buttons get white text on green, the colours that BM_Cairo_Caja uses; labels keep what
        // they had.
        if (i % 2) {
            e->backgrounds[kEstadoNormal].kind = kFondoColor;
            e->backgrounds[kEstadoNormal].colour = TColorIG(46, 125, 50);
            e->foregrounds[kEstadoNormal] = TColorIG(255, 255, 255);
        }
        caja->AddChild(e, nullptr, nullptr);
    }
    p->Relayout();
    Desliza(st, *h, *caja);
}

// The same frames through cairo: the rows that the position shows, each a background, a picture
// and its texts.
struct TCairo {
    // All handles start null, so the destructor can tell which ones exist when Abre stops half
    // way.
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* ff = nullptr;
    cairo_surface_t* sf = nullptr;
    cairo_surface_t* imagen = nullptr;
    cairo_t* cr = nullptr;
    bool Abre() {
        // FreeType returns nonzero on failure, and the || keeps FT_New_Face from running without a
        // library.
        if (FT_Init_FreeType(&lib) || FT_New_Face(lib, kFichero, 0, &face)) return false;
        // The cairo font face uses face without owning it, so face has to live longer than ff.
        ff = cairo_ft_font_face_create_for_ft_face(face, 0);
        sf = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, W, H);
        imagen = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, 32, 32);
        cairo_t* c = cairo_create(imagen);
        cairo_set_source_rgb(c, 46 / 255.0, 125 / 255.0, 50 / 255.0);
        cairo_paint(c);
        cairo_destroy(c);
        cr = cairo_create(sf);
        cairo_set_font_face(cr, ff);
        return true;
    }
    // Releases users before what they use: the context and surfaces, then the cairo font, then the
    // FreeType face and last the library that the face belongs to.
    ~TCairo() {
        if (cr) cairo_destroy(cr);
        if (imagen) cairo_surface_destroy(imagen);
        if (sf) cairo_surface_destroy(sf);
        if (ff) cairo_font_face_destroy(ff);
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
    // Needs an Abre that returned true. y is the baseline, not the top, and the colour is whatever
    // source was set last.
    void Texto(const std::string& t, double x, double y, double tam) {
        cairo_set_font_size(cr, tam);
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, t.c_str());
    }
};

void BM_Cairo_Lista(benchmark::State& st) {
    TCairo c;
    if (!c.Abre()) {
        st.SkipWithError("DejaVuSans.ttf is missing");
        return;
    }
    const int fila = 48;
    int p = 0, n = 0;
    for (auto _ : st) {
        // The modulus is 5000 * 48 - 640 = 239360, so the window never passes the last row: 239350
        // + 23 wraps to 13.
        p = (p + kPaso) % (kItems * fila - H);
        cairo_set_source_rgb(c.cr, 1, 1, 1);
        cairo_paint(c.cr);
        // Starts at the first row that is at least partly visible. With p = 100 that is row 2 at y
        // = -4, and the last is row 15 at y = 620, so 14 rows are drawn and cairo clips the edges.
        for (int i = p / fila; i < kItems && i * fila - p < H; ++i) {
            const double y = i * fila - p;
            if (i == 3) {
                cairo_set_source_rgb(c.cr, 46 / 255.0, 125 / 255.0, 50 / 255.0);
                cairo_rectangle(c.cr, 0, y, W - 8, fila);
                cairo_fill(c.cr);
            }
            // The offset is where the picture's top left corner lands; the paint covers only its
            // 32 x 32 pixels, since the source is transparent beyond them.
            cairo_set_source_surface(c.cr, c.imagen, 4, y + 1);
            cairo_paint(c.cr);
            cairo_set_source_rgb(c.cr, 0, 0, 0);
            c.Texto("Waypoint " + std::to_string(i), 42, y + 18, 12);
            cairo_set_source_rgb(c.cr, 0.5, 0.5, 0.5);
            c.Texto("Harbour road, " + std::to_string(i % 97) + " km", 42, y + 42, 12);
        }
        cairo_set_source_rgb(c.cr, 0.1, 0.37, 0.13);
        // Integer arithmetic places the bar in proportion to p: 120000 * 640 / 240000 = 320. The
        // largest product is about 153 million, so it fits in an int.
        cairo_rectangle(c.cr, W - 8, p * H / (kItems * fila), 8, 60);
        cairo_fill(c.cr);
        // cairo requires a flush before the pixels are read directly, and it brings any pending
        // drawing into the frame's time.
        cairo_surface_flush(c.sf);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(c.sf));
        ++n;
    }
    st.SetItemsProcessed(n);
    st.counters["fps"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

void BM_Cairo_Caja(benchmark::State& st) {
    TCairo c;
    if (!c.Abre()) {
        st.SkipWithError("DejaVuSans.ttf is missing");
        return;
    }
    const int fila = 20;
    int p = 0, n = 0;
    for (auto _ : st) {
        // Here the modulus is 300 * 20 - 640 = 5360.
        p = (p + kPaso) % (kCaja * fila - H);
        cairo_set_source_rgb(c.cr, 1, 1, 1);
        cairo_paint(c.cr);
        for (int i = p / fila; i < kCaja && i * fila - p < H; ++i) {
            const double y = i * fila - p;
            if (i % 2) {
                cairo_set_source_rgb(c.cr, 46 / 255.0, 125 / 255.0, 50 / 255.0);
                // Two pixels less than the row, which leaves a white gap under each button.
                cairo_rectangle(c.cr, 0, y, W, fila - 2);
                cairo_fill(c.cr);
                // The context has one current source, so it must change from green to white before
                // the text.
                cairo_set_source_rgb(c.cr, 1, 1, 1);
                c.Texto("Button " + std::to_string(i), W / 2 - 30, y + 14, 12);
            } else {
                cairo_set_source_rgb(c.cr, 0.1, 0.1, 0.1);
                c.Texto("Label " + std::to_string(i), 2, y + 14, 12);
            }
        }
        cairo_surface_flush(c.sf);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(c.sf));
        ++n;
    }
    st.SetItemsProcessed(n);
    st.counters["fps"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_Quorv_Lista)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cairo_Lista)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quorv_Caja)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cairo_Caja)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
