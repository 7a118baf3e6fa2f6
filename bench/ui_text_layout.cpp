// 40 lines of DejaVuSans at sizes 12 to 24, laid out with word break and "..." in at most two lines
// of a 460-pixel column and drawn into a 480 x 800 RGB565 buffer: through the user interface's
// TrueType renderer, and beside it through cairo on the same font file (its FreeType font face, the
// same greedy wrap and cut done with its text extents) into a CAIRO_FORMAT_RGB16_565 surface.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "graphics/dc/idc.h"
#include "graphics/dc/imagen_ig.h"
#include "ui/engine/fonts/font_manager.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

// Times a page of wrapped text lines drawn by the interface's font manager and by cairo from the
// same font file. Textos and Tam give both sides the same sentence and size for a given index, and
// both clear the page to white and advance 20 pixels per line. The font manager wraps and cuts
// through its own flags, while Linea_Cairo does the same steps by hand. Fonts and surfaces are
// opened before the loops, so an iteration covers clearing, layout and drawing.
constexpr int W = 480, H = 800, kLineas = 40, kAncho = 460;
constexpr const char* kFichero = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const std::vector<std::string>& Textos() {
    static const std::vector<std::string> v = [] {
        static const char* frases[] = {
            "Turn left onto the old harbour road and keep straight for two kilometres",
            "Waypoint 12: spring beside the shepherd's hut",
            "Track recorded on the northern ridge, 14.2 km, 3 h 12 min",
            "Next instruction: at the roundabout take the third exit towards the coast"};
        std::vector<std::string> t;
        // The four sentences repeat in turn, ten times each.
        for (int i = 0; i < kLineas; ++i) t.push_back(frases[i % 4]);
        return t;
    }();
    return v;
}
// Integer division spreads 13 sizes over the 40 lines: i = 0 gives 12, i = 4 gives 12 + 52 / 40 =
// 13, and i = 39 gives 12 + 507 / 40 = 24.
int Tam(int i) {
    return 12 + (i * 13 / kLineas);
}

void BM_Quorv_TTF(benchmark::State& st) {
    ResetPDAUIEngineSkinSettings();
    TPDAUIEngineFontManager fm;
    if (!fm.LoadFont(kFichero, "/tmp")) {
        st.SkipWithError("DejaVuSans.ttf is missing");
        return;
    }
    TDibIGrasterizable dib;
    dib.Crea(W, H);
    IDC dc;
    dc.BeginPaint(dib);
    TPDAUIEngineFontSpec s;
    s.faceName = "DejaVuSans";
    for (auto _ : st) {
        // Brush and pen are both white, so the rectangle wipes the previous frame, border
        // included.
        dc.SetBrush(TColorIG(255, 255, 255));
        dc.SetPen(TColorIG(255, 255, 255), 1, 0);
        dc.Rectangle(TRectIG(0, 0, W, H));
        int y = 0;
        for (int i = 0; i < kLineas; ++i) {
            s.size = Tam(i);
            // Tall enough for two lines of size + 1 pixels each: 26 for size 12 and 50 for size
            // 24.
            TRectIG r(10, y, 10 + kAncho, y + 2 * (s.size + 1));
            fm.DrawText(dc, s, TColorIG(0, 0, 0), nullptr, Textos()[size_t(i)].c_str(), r,
                        kTextoPartePalabras | kTextoPuntos, 2);
            y += 20;
        }
        benchmark::DoNotOptimize(dib.GetBits());
    }
    dc.EndPaint();
    st.SetItemsProcessed(st.iterations() * kLineas);
}

// Greedy wrap into at most two lines, the second cut with "..." when the rest does not fit.
void Linea_Cairo(cairo_t* cr, const std::string& t, double x, double y, double tam) {
    // Measures with the context's current font and size, and takes the advance rather than the
    // inked width.
    auto Ancho = [&](const std::string& s) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        return e.x_advance;
    };
    std::vector<std::string> palabras;
    size_t a = 0;
    // Splits at single spaces: "a b" gives "a" and "b". After the last word, a becomes size + 1
    // and the loop ends.
    while (a < t.size()) {
        size_t b = t.find(' ', a);
        if (b == std::string::npos) b = t.size();
        palabras.push_back(t.substr(a, b - a));
        a = b + 1;
    }
    std::string linea;
    size_t k = 0;
    for (; k < palabras.size(); ++k) {
        const std::string prueba = linea.empty() ? palabras[k] : linea + " " + palabras[k];
        // An empty line accepts its first word even if that is wider than the column, so the first
        // line always takes at least one word.
        if (Ancho(prueba) > kAncho && !linea.empty()) break;
        linea = prueba;
    }
    cairo_move_to(cr, x, y + tam);
    cairo_show_text(cr, linea.c_str());
    // All the words fitted, so there is no second line.
    if (k >= palabras.size()) return;
    std::string resto;
    for (; k < palabras.size(); ++k) resto += (resto.empty() ? "" : " ") + palabras[k];
    // The rest is cut only when it is too wide by itself. Bytes are then dropped from the end
    // until the text plus "..." fits, which relies on one byte per character, as in these ASCII
    // sentences. The empty test ends the loop even if the dots alone are too wide.
    if (Ancho(resto) > kAncho) {
        while (!resto.empty() && Ancho(resto + "...") > kAncho) resto.pop_back();
        resto += "...";
    }
    // The second baseline lies tam + 1 below the first, at y + 25 for size 12, the line height
    // that BM_Quorv_TTF allows for.
    cairo_move_to(cr, x, y + 2 * tam + 1);
    cairo_show_text(cr, resto.c_str());
}

void BM_Cairo(benchmark::State& st) {
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, kFichero, 0, &face)) {
        st.SkipWithError("DejaVuSans.ttf is missing");
        return;
    }
    cairo_font_face_t* ff = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_surface_t* sf = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, W, H);
    cairo_t* cr = cairo_create(sf);
    cairo_set_font_face(cr, ff);
    for (auto _ : st) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        int y = 0;
        for (int i = 0; i < kLineas; ++i) {
            // Must come before Linea_Cairo, whose measuring and drawing use the context's size;
            // the tam passed there only places the baselines.
            cairo_set_font_size(cr, Tam(i));
            Linea_Cairo(cr, Textos()[size_t(i)], 10, y, Tam(i));
            y += 20;
        }
        cairo_surface_flush(sf);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(sf));
    }
    // The context and the cairo font go before the FreeType face that they draw with, and the
    // library goes last.
    cairo_destroy(cr);
    cairo_surface_destroy(sf);
    cairo_font_face_destroy(ff);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    st.SetItemsProcessed(st.iterations() * kLineas);
}

BENCHMARK(BM_Quorv_TTF)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cairo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
