// 10,000 map labels measured and drawn through the drawing context (FreeType through the drawing
// layer, with the label list keeping them apart) beside the same texts through cairo's text path
// (its toy font API on FreeType, the same collision test by hand), both into an 800 x 480 RGB565
// surface, in the same run. Three pairs: placement (measure, collide, draw), drawing every label,
// and measuring only.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/dc/idc.h"
#include "platform/draw/objetos.h"

namespace {

// Compares two ways of putting the same pseudo-random map labels on a 16-bit surface: the
// program's drawing context and cairo. Etiquetas builds the labels once and each benchmark walks
// them all in every iteration, so the items rate counts labels. The two canvas structs set up
// surface, font and black text in their constructors and release them in their destructors,
// outside the timed loops. The drawing context keeps its own label list, which the benchmarks must
// clear, while the cairo placement keeps a list of rectangles by hand.
constexpr int W = 800, H = 480, kEtiquetas = 10000, kAlto = 13;

struct TEtiqueta {
    int x, y;
    std::string texto;
};

// Built on the first call and shared afterwards. Benchmark bodies reach it first inside a timed
// loop, so the first one to run also pays for the building.
const std::vector<TEtiqueta>& Etiquetas() {
    static const std::vector<TEtiqueta> v = [] {
        static const char* nombres[] = {"Calle Mayor", "Av. del Puerto", "Pl. Nueva", "Camino Real", "Rambla",
                                        "Carrer Gran", "Ronda Sur", "Paseo Alto", "Via Augusta", "Cuesta"};
        std::vector<TEtiqueta> e;
        uint32_t s = 7;
        auto azar = [&](int n) {
            // The low bits of this kind of generator repeat with short periods, so they are
            // shifted out before the remainder is taken.
            s = s * 1103515245u + 12345u;
            return static_cast<int>((s >> 8) % static_cast<uint32_t>(n));
        };
        // x falls in 0 to 739 and y in 0 to 465, which leaves at least 60 pixels to the right edge
        // and 14 to the bottom for text of size 13.
        for (int i = 0; i < kEtiquetas; ++i)
            e.push_back({azar(W - 60), azar(H - 14), std::string(nombres[azar(10)]) + " " + std::to_string(azar(200))});
        return e;
    }();
    return v;
}

// The drawing context on a 16-bit memory section.
struct TLienzoIDC {
    // Declared before dc, so it is destroyed after it and the memory outlives the context that
    // draws on it.
    TDibIG dib;
    IDC dc;
    TLienzoIDC() {
        dib.Crea(W, -H, 16, 565, nullptr, true);
        dc.BeginPaint(dib.Get_memDC(nullptr));
        dc.SetViewSize(W, H);
        dc.SetFont("Arial", -kAlto, 0, 0, 0, 400, false, false, 0);
        dc.SetTextColor(TColorIG(0u));
        dc.SetBkMode(1);
    }
    // The body runs before the members are destroyed, so painting ends while dib still exists.
    ~TLienzoIDC() {
        dc.RestoreAll();
        dc.EndPaint();
    }
};

struct TLienzoCairo {
    cairo_surface_t* s;
    cairo_t* cr;
    TLienzoCairo() {
        s = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, W, H);
        cr = cairo_create(s);
        cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, kAlto);
        cairo_set_source_rgb(cr, 0, 0, 0);
    }
    ~TLienzoCairo() {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
};

void BM_FreeType_Colocacion(benchmark::State& st) {
    TLienzoIDC l;
    size_t dibujadas = 0;
    for (auto _ : st) {
        // Labels kept from the previous iteration would collide with the same labels now, so each
        // pass starts with an empty list.
        l.dc.ClearLabels();
        for (const TEtiqueta& e : Etiquetas()) l.dc.TextOut(e.x, e.y, e.texto.c_str(), 65001);
        dibujadas = l.dc.etiquetas.size();
    }
    st.counters["dibujadas"] = static_cast<double>(dibujadas);
    st.SetItemsProcessed(st.iterations() * kEtiquetas);
}

void BM_Cairo_Colocacion(benchmark::State& st) {
    TLienzoCairo l;
    std::vector<TRectIG> lista;
    // The test against 5000 comes before the insertion, so the list can reach 5001 entries and
    // never reallocates.
    lista.reserve(5001);
    size_t dibujadas = 0;
    cairo_font_extents_t fe;
    cairo_font_extents(l.cr, &fe);
    for (auto _ : st) {
        lista.clear();
        for (const TEtiqueta& e : Etiquetas()) {
            cairo_text_extents_t te;
            cairo_text_extents(l.cr, e.texto.c_str(), &te);
            // Adding 0.5 before the cast rounds to the nearest pixel: an advance of 70.6 gives a
            // width of 71.
            const TRectIG r(e.x, e.y, e.x + static_cast<int>(te.x_advance + 0.5),
                            e.y + static_cast<int>(fe.height + 0.5));
            // The label has already been measured here, so a full list saves the collision test
            // and the drawing but not the measuring.
            if (lista.size() > 5000) continue;
            bool choca = false;
            // Edges are inclusive, so rectangles that only touch collide: right 100 against left
            // 100 gives 100 <= 100. The first hit ends the search.
            for (const TRectIG& o : lista)
                if (std::max(o.left, r.left) <= std::min(o.right, r.right) &&
                    std::max(o.top, r.top) <= std::min(o.bottom, r.bottom)) {
                    choca = true;
                    break;
                }
            if (choca) continue;
            lista.push_back(r);
            // cairo places text by its baseline, so the ascent is added to make e.y the top of the
            // label.
            cairo_move_to(l.cr, e.x, e.y + fe.ascent);
            cairo_show_text(l.cr, e.texto.c_str());
        }
        dibujadas = lista.size();
    }
    cairo_surface_flush(l.s);
    st.counters["dibujadas"] = static_cast<double>(dibujadas);
    st.SetItemsProcessed(st.iterations() * kEtiquetas);
}

void BM_FreeType_Dibuja(benchmark::State& st) {
    TLienzoIDC l;
    for (auto _ : st) {
        for (const TEtiqueta& e : Etiquetas()) {
            // Cleared before every label, not once per pass, so no earlier label is in the list to
            // keep this one from being drawn.
            l.dc.ClearLabels();
            l.dc.TextOut(e.x, e.y, e.texto.c_str(), 65001);
        }
    }
    st.SetItemsProcessed(st.iterations() * kEtiquetas);
}

void BM_Cairo_Dibuja(benchmark::State& st) {
    TLienzoCairo l;
    cairo_font_extents_t fe;
    cairo_font_extents(l.cr, &fe);
    for (auto _ : st) {
        for (const TEtiqueta& e : Etiquetas()) {
            cairo_text_extents_t te;
            cairo_text_extents(l.cr, e.texto.c_str(), &te);
            // Nothing below reads te, so this keeps the measurement from being dropped and leaves
            // its cost in the result.
            benchmark::DoNotOptimize(te);
            cairo_move_to(l.cr, e.x, e.y + fe.ascent);
            cairo_show_text(l.cr, e.texto.c_str());
        }
    }
    cairo_surface_flush(l.s);
    st.SetItemsProcessed(st.iterations() * kEtiquetas);
}

void BM_FreeType_Mide(benchmark::State& st) {
    TLienzoIDC l;
    for (auto _ : st)
        for (const TEtiqueta& e : Etiquetas()) benchmark::DoNotOptimize(l.dc.GetTextExtent(e.texto.c_str(), -1, 65001));
    st.SetItemsProcessed(st.iterations() * kEtiquetas);
}

void BM_Cairo_Mide(benchmark::State& st) {
    TLienzoCairo l;
    for (auto _ : st)
        for (const TEtiqueta& e : Etiquetas()) {
            cairo_text_extents_t te;
            cairo_text_extents(l.cr, e.texto.c_str(), &te);
            benchmark::DoNotOptimize(te);
        }
    st.SetItemsProcessed(st.iterations() * kEtiquetas);
}

BENCHMARK(BM_FreeType_Colocacion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cairo_Colocacion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeType_Dibuja)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cairo_Dibuja)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeType_Mide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cairo_Mide)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
