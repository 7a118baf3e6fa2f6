// Text of the drawing layer through FreeType, with the faces fontconfig matches for the names the
// system asks for. One lock serialises the library and its faces, which are not thread-safe.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/draw/objetos_internos.h"
#include "platform/carga_tardia_fuentes.h"

namespace plat {

// One glyph of the upright face as rendered at a whole-pixel origin, kept for reuse.
struct TGlifoFT {
    // Kept unrounded in 64ths of a pixel, so that Ancho_Codigos can sum a whole line before
    // rounding.
    FT_Pos avance = 0;  // 26.6
    // Offsets from the origin to the bitmap's left column and, counted upward, its top row;
    // without a grey bitmap ancho and alto stay 0.
    int left = 0, top = 0, ancho = 0, alto = 0;
    std::vector<uint8_t> cobertura;
};

// A face at one size with its glyphs. Font objects whose records come to the same file, face index,
// height, angle and lines share one, so that many names and records for one font open it once.
struct TFuenteFT {
    FT_Face face = nullptr;
    int usos = 0;  // font objects holding it
    // Glifo hands out addresses into this map; an unordered_map keeps them valid when it grows,
    // but erasing an entry would not.
    std::unordered_map<char32_t, TGlifoFT> glifos;
    int ascenso = 0;   // pixels above the baseline
    int descenso = 0;  // pixels below it
    double angulo = 0;  // radians, counter-clockwise
    bool subrayado = false, tachado = false;
    int grosor_linea = 1;
};

namespace {

// Not recursive: the public functions take it and the helpers below count on it being held.
// Fuente_De is the exception, since Fuente_Carga locks for itself, so it has to be called before
// the lock is taken.
std::mutex& Cerrojo() {
    static std::mutex m;
    return m;
}

// Initialised once, on first use; a failure is remembered as null, and later loads fail without
// another attempt.
FT_Library Libreria() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (plat::FreeType().FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// Stops at a zero or after 32 units, so a name that fills its array needs no terminator. For
// example, 0xE9 becomes 0xC3 0xA9.
std::string Cara_UTF8(const char16_t* u) {
    std::string s;
    for (int i = 0; i < 32 && u[i]; ++i) {
        char32_t c = u[i];
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xc0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            s += static_cast<char>(0xe0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            s += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return s;
}

// The fontconfig configuration: loaded once and kept for the whole run; the fonts the program
// registers are added to its application set.
FcConfig* Config() {
    static FcConfig* const config = plat::Fontconfig().FcInitLoadConfigAndFonts();
    return config;
}

// The files matched per request; emptied when the application fonts change.
std::map<std::tuple<std::string, bool, bool>, std::pair<std::string, int>>& Cache_Ficheros() {
    static std::map<std::tuple<std::string, bool, bool>, std::pair<std::string, int>> cache;
    return cache;
}

// The loaded faces by file, face index, height, escapement, underline and strike-out. Never
// destroyed: fonts held by other globals are freed after this file's statics are gone.
using TClaveFuente = std::tuple<std::string, int, int, int, bool, bool>;
std::map<TClaveFuente, TFuenteFT*>& Fuentes_Cargadas() {
    static auto* const f = new std::map<TClaveFuente, TFuenteFT*>();
    return *f;
}

// The font files the program registered, in order.
std::vector<std::string>& Registradas() {
    static std::vector<std::string> r;
    return r;
}

// The font file that fontconfig matches for the face, weight and slant; cached per request.
bool Busca_Fichero(const std::string& cara, bool negrita, bool cursiva, std::string& fichero, int& indice) {
    auto& cache = Cache_Ficheros();
    auto clave = std::make_tuple(cara, negrita, cursiva);
    auto it = cache.find(clave);
    // An empty file name in the cache is a search that failed before; it answers false without
    // asking fontconfig again.
    if (it != cache.end()) {
        fichero = it->second.first;
        indice = it->second.second;
        return !fichero.empty();
    }
    fichero.clear();
    indice = 0;
    FcConfig* const config = Config();
    if (config) {
        FcPattern* p = plat::Fontconfig().FcPatternCreate();
        const std::string nombre = cara.empty() ? std::string("DejaVu Sans") : cara;
        plat::Fontconfig().FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(nombre.c_str()));
        plat::Fontconfig().FcPatternAddInteger(p, FC_WEIGHT, negrita ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        plat::Fontconfig().FcPatternAddInteger(p, FC_SLANT, cursiva ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        plat::Fontconfig().FcPatternAddBool(p, FC_SCALABLE, FcTrue);
        plat::Fontconfig().FcConfigSubstitute(config, p, FcMatchPattern);
        plat::Fontconfig().FcDefaultSubstitute(p);
        FcResult r;
        FcPattern* m = plat::Fontconfig().FcFontMatch(config, p, &r);
        if (m) {
            FcChar8* f = nullptr;
            // The string belongs to the pattern m, so it is copied into fichero before m is
            // destroyed.
            if (plat::Fontconfig().FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch && f) fichero = reinterpret_cast<char*>(f);
            plat::Fontconfig().FcPatternGetInteger(m, FC_INDEX, 0, &indice);
            plat::Fontconfig().FcPatternDestroy(m);
        }
        plat::Fontconfig().FcPatternDestroy(p);
    }
    cache[clave] = {fichero, indice};
    return !fichero.empty();
}

// Code points of a UTF-16 text; a lone surrogate stands for itself.
void Codigos(const char16_t* t, int n, std::vector<char32_t>& out) {
    out.clear();
    for (int i = 0; i < n; ++i) {
        char32_t c = t[i];
        // A pair gives one code point: 0xD83D 0xDE00 is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        // The i + 1 < n test keeps a high surrogate at the end from reading past the text.
        if (c >= 0xd800 && c < 0xdc00 && i + 1 < n && t[i + 1] >= 0xdc00 && t[i + 1] < 0xe000) {
            c = 0x10000 + ((c - 0xd800) << 10) + (t[i + 1] - 0xdc00);
            ++i;
        }
        out.push_back(c);
    }
}

// The upright glyph of a code point, loaded and rendered on first use; null when the face fails.
const TGlifoFT* Glifo(TFuenteFT& f, char32_t c) {
    auto it = f.glifos.find(c);
    if (it != f.glifos.end()) return &it->second;
    // The slanted drawing sets a matrix and offset on this same face; a cached glyph must be
    // rendered without them.
    plat::FreeType().FT_Set_Transform(f.face, nullptr, nullptr);
    if (plat::FreeType().FT_Load_Char(f.face, c, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_GlyphSlot g = f.face->glyph;
    TGlifoFT gl;
    gl.avance = g->advance.x;
    if (g->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        gl.left = g->bitmap_left;
        gl.top = g->bitmap_top;
        gl.ancho = static_cast<int>(g->bitmap.width);
        gl.alto = static_cast<int>(g->bitmap.rows);
        gl.cobertura.resize(static_cast<size_t>(gl.ancho) * static_cast<size_t>(gl.alto));
        for (int j = 0; j < gl.alto; ++j)
            std::memcpy(gl.cobertura.data() + static_cast<size_t>(j) * static_cast<size_t>(gl.ancho),
                        g->bitmap.buffer + static_cast<int64_t>(j) * g->bitmap.pitch, static_cast<size_t>(gl.ancho));
    }
    return &f.glifos.emplace(c, std::move(gl)).first->second;
}

// Width in pixels (advances rounded at the end) of the code points in the upright face.
int Ancho_Codigos(TFuenteFT& f, const char32_t* c, int n) {
    // The sum stays in 26.6: three advances of 474 (7.4 pixels) make 1422 and give 22, where
    // rounding each first would give 21.
    FT_Pos total = 0;
    for (int i = 0; i < n; ++i) {
        if (c[i] == '\r' || c[i] == '\n') continue;
        if (const TGlifoFT* g = Glifo(f, c[i])) total += g->avance;
    }
    return static_cast<int>((total + 32) >> 6);
}

struct TClip {
    int l, t, r, b;
};

// Lays the colour over one pixel with coverage a. Nothing here checks x and y, so the caller must
// have cut them to the surface.
void Mezcla(TSuperficie* s, int x, int y, uint32_t color, int a) {
    if (a <= 0) return;
    uint8_t* p = Fila(s, y) + x * (s->bits / 8);
    if (a >= 255) {
        Escribe(p, s->bits, color);
        return;
    }
    const uint32_t d = Lee(p, s->bits);
    uint32_t out = 0;
    // Each channel moves from the old value towards the new one by a/255: from 0 to 255 with a =
    // 128 it is (32640 + 127) / 255 = 128. The result stays between the two, so no channel spills
    // into the next.
    for (int k = 0; k < 24; k += 8) {
        const int cd = (d >> k) & 0xff, cc = (color >> k) & 0xff;
        out |= static_cast<uint32_t>(cd + ((cc - cd) * a + 127) / 255) << k;
    }
    Escribe(p, s->bits, out);
}

// Fills the quadrilateral of a run of text (cell from 'arriba' to 'abajo' pixels about the
// baseline) in the colour, cut to the clip.
void Rellena_Banda(TSuperficie* s, double ox, double oy, double ancho, double arriba, double abajo, double a,
                   uint32_t color, const TClip& c) {
    // Unit vectors along the baseline (u) and from it towards the descenders (v), with y growing
    // downward on the surface. At 90 degrees u is (0, -1) and v is (1, 0), so the text climbs.
    const double ux = std::cos(a), uy = -std::sin(a), vx = std::sin(a), vy = std::cos(a);
    auto punto = [&](double lx, double ly) {
        return TPunto{static_cast<int32_t>(std::lround(ox + lx * ux + ly * vx)),
                      static_cast<int32_t>(std::lround(oy + lx * uy + ly * vy))};
    };
    TPunto q[4] = {punto(0, -arriba), punto(ancho, -arriba), punto(ancho, abajo), punto(0, abajo)};
    if (a == 0) {
        for (int y = std::max(q[0].y, c.t); y < std::min(q[2].y, c.b); ++y)
            Span_Color(s, std::max(q[0].x, c.l), std::min(q[1].x, c.r), y, color);
        return;
    }
    Rellena_Poligono(s, q, 4, color);
}

// Draws a line of code points with its baseline origin at (ox, oy).
void Dibuja_Codigos(TContexto* dc, TSuperficie* s, TFuenteFT& f, const char32_t* c, int n, double ox, double oy,
                    const TClip& clip) {
    const double a = f.angulo;
    const int ancho = Ancho_Codigos(f, c, n);
    if (dc->modo_fondo == FONDO_OPACO)
        Rellena_Banda(s, ox, oy, ancho, f.ascenso, f.descenso, a, dc->color_fondo, clip);
    FT_Matrix m;
    m.xx = static_cast<FT_Fixed>(std::lround(std::cos(a) * 65536));
    m.xy = static_cast<FT_Fixed>(std::lround(-std::sin(a) * 65536));
    m.yx = static_cast<FT_Fixed>(std::lround(std::sin(a) * 65536));
    m.yy = m.xx;
    // The pen in 26.6 with y upward, as FreeType counts.
    FT_Vector pluma{static_cast<FT_Pos>(std::lround(ox * 64)), static_cast<FT_Pos>(std::lround(-oy * 64))};
    const int hs = Alto_Abs(s);
    // Mezcla writes unchecked, so the clip, which may reach outside the surface, is first cut to
    // it.
    const int cl = std::max(clip.l, 0), ct = std::max(clip.t, 0);
    const int cr = std::min(clip.r, static_cast<int>(s->ancho)), cb = std::min(clip.b, hs);
    if (a == 0) {
        // Upright text from the glyph cache, each glyph at the whole pixel nearest its pen.
        for (int i = 0; i < n; ++i) {
            if (c[i] == '\r' || c[i] == '\n') continue;
            const TGlifoFT* g = Glifo(f, c[i]);
            if (!g) continue;
            // Adding half a pixel (32) before the shift rounds to the nearest: a pen at 678, or
            // 10.6 pixels, lands on column 11. The pen keeps its fraction, so rounding errors do
            // not add up along the line.
            const int x0 = static_cast<int>((pluma.x + 32) >> 6) + g->left;
            const int y0 = static_cast<int>(-((pluma.y + 32) >> 6)) - g->top;
            for (int j = std::max(0, ct - y0); j < g->alto && y0 + j < cb; ++j) {
                const uint8_t* fila = g->cobertura.data() + static_cast<size_t>(j) * static_cast<size_t>(g->ancho);
                for (int k = std::max(0, cl - x0); k < g->ancho && x0 + k < cr; ++k)
                    Mezcla(s, x0 + k, y0 + j, dc->color_texto, fila[k]);
            }
            pluma.x += g->avance;
        }
        // Leaves the slanted loop below with nothing to do, while the underline and strike-out
        // after it still run.
        n = 0;
    }
    for (int i = 0; i < n; ++i) {
        if (c[i] == '\r' || c[i] == '\n') continue;
        // The pen is split in two: FreeType renders the glyph moved by the fraction, and the whole
        // pixels place its bitmap. The split also holds below zero: -100 gives -2 pixels and 28
        // sixty-fourths.
        FT_Vector desfase{pluma.x & 63, pluma.y & 63};
        plat::FreeType().FT_Set_Transform(f.face, a == 0 ? nullptr : &m, &desfase);
        if (plat::FreeType().FT_Load_Char(f.face, c[i], FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = f.face->glyph;
        const FT_Bitmap& b = g->bitmap;
        const int x0 = static_cast<int>(pluma.x >> 6) + g->bitmap_left;
        const int y0 = static_cast<int>(-(pluma.y >> 6)) - g->bitmap_top;
        if (b.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (unsigned j = 0; j < b.rows; ++j) {
                const int y = y0 + static_cast<int>(j);
                if (y < ct || y >= cb) continue;
                const unsigned char* fila = b.buffer + static_cast<int64_t>(j) * b.pitch;
                for (unsigned k = 0; k < b.width; ++k) {
                    const int x = x0 + static_cast<int>(k);
                    if (x < cl || x >= cr) continue;
                    Mezcla(s, x, y, dc->color_texto, fila[k]);
                }
            }
        }
        // FreeType has already turned the advance by the matrix, so adding both parts keeps the
        // pen on the slanted baseline.
        pluma.x += g->advance.x;
        pluma.y += g->advance.y;
    }
    // The face outlives this call and may be shared by other font objects, so the matrix and
    // offset are not left set on it.
    plat::FreeType().FT_Set_Transform(f.face, nullptr, nullptr);
    if (f.subrayado) Rellena_Banda(s, ox, oy, ancho, -1, 1 + f.grosor_linea, a, dc->color_texto, clip);
    if (f.tachado) {
        // A third of the ascent above the baseline: with ascenso 12 and a thickness of 1 the band
        // runs from 4 to 3 pixels above it.
        const double m2 = f.ascenso / 3.0;
        Rellena_Banda(s, ox, oy, ancho, m2, -m2 + f.grosor_linea, a, dc->color_texto, clip);
    }
}

// Loads the context's font (object slot 2) on first use; null when it cannot be loaded, and the
// next call then tries again. With Cerrojo already held, the load would deadlock.
TFuenteFT* Fuente_De(TContexto* dc) {
    TObjetoDibujo* o = Objeto_Efectivo(dc, 2);
    if (!o->ft) Fuente_Carga(*o);
    return o->ft;
}

struct TLinea {
    int inicio, fin, ancho;
};

// Splits the code points into lines: at line feeds unless single-line, and, with word breaks,
// before the word that would pass the width.
void Parte_Lineas(TFuenteFT& f, const std::vector<char32_t>& c, int formato, int ancho_max,
                  std::vector<TLinea>& out) {
    out.clear();
    const int n = static_cast<int>(c.size());
    int i = 0;
    // Runs with i equal to n too, so empty text gives one empty line, and an "a" followed by a
    // line feed gives two lines.
    while (i <= n) {
        int fin = i;
        if (formato & DT_SINGLELINE) {
            fin = n;
        } else {
            while (fin < n && c[fin] != '\n') ++fin;
        }
        int a = i;
        if ((formato & DT_WORDBREAK) && ancho_max > 0) {
            while (a < fin) {
                // Extends the line from a until it passes the width, noting the last space. With
                // 10 pixels a character and a limit of 75, "uno dos tres" passes at the second
                // space (80), which was noted before the measure, so the cut falls there and the
                // line is "uno dos".
                int corte = a, ultimo_espacio = -1, k = a;
                while (k < fin) {
                    if (c[k] == ' ') ultimo_espacio = k;
                    // The k > a test lets a single character through even when it is too wide, so
                    // the loop always moves on.
                    if (Ancho_Codigos(f, c.data() + a, k - a + 1) > ancho_max && k > a) break;
                    ++k;
                }
                if (k >= fin) {
                    corte = fin;
                } else if (ultimo_espacio > a) {
                    corte = ultimo_espacio;
                } else {
                    // One word wider than the rectangle stays whole on its line.
                    corte = k;
                    while (corte < fin && c[corte] != ' ') ++corte;
                }
                out.push_back({a, corte, Ancho_Codigos(f, c.data() + a, corte - a)});
                a = corte;
                while (a < fin && c[a] == ' ') ++a;
            }
            // An empty paragraph never enters the loop; its blank line is added here so that it
            // keeps its height.
            if (a == i) out.push_back({i, fin, 0});
        } else {
            out.push_back({i, fin, Ancho_Codigos(f, c.data() + i, fin - i)});
        }
        if (fin >= n) break;
        i = fin + 1;
    }
}

}  // namespace

bool Fuentes_Registra(const char* fichero) {
    if (!fichero || !*fichero) return false;
    std::lock_guard<std::mutex> l(Cerrojo());
    FcConfig* config = Config();
    // fontconfig takes any readable file; only one FreeType can open counts as a font.
    FT_Library lib = Libreria();
    FT_Face face = nullptr;
    if (!config || !lib || plat::FreeType().FT_New_Face(lib, fichero, 0, &face) != 0) return false;
    plat::FreeType().FT_Done_Face(face);
    if (!plat::Fontconfig().FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(fichero))) return false;
    Registradas().push_back(fichero);
    // Earlier requests, failed ones included, might now match the new file. Font objects already
    // loaded keep their face.
    Cache_Ficheros().clear();
    return true;
}

// Takes out one registration, found by the exact string it was registered with; a file registered
// twice stays in the list after the first call.
bool Fuentes_Quita(const char* fichero) {
    if (!fichero) return false;
    std::lock_guard<std::mutex> l(Cerrojo());
    auto& r = Registradas();
    auto it = std::find(r.begin(), r.end(), std::string(fichero));
    if (it == r.end()) return false;
    r.erase(it);
    // fontconfig cannot drop one file: the application set is made again without it.
    FcConfig* config = Config();
    // The configuration is not null here: an entry in the list means Fuentes_Registra had it.
    plat::Fontconfig().FcConfigAppFontClear(config);
    for (const std::string& f : r) plat::Fontconfig().FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(f.c_str()));
    Cache_Ficheros().clear();
    return true;
}

bool Fuentes_Registrada(const char* fichero) {
    std::lock_guard<std::mutex> l(Cerrojo());
    FcFontSet* set = Config() ? plat::Fontconfig().FcConfigGetFonts(Config(), FcSetApplication) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* f = nullptr;
        if (plat::Fontconfig().FcPatternGetString(set->fonts[i], FC_FILE, 0, &f) == FcResultMatch && f &&
            std::strcmp(reinterpret_cast<const char*>(f), fichero) == 0)
            return true;
    }
    return false;
}

std::string Fuentes_Fichero_De(const char* cara, bool negrita, bool cursiva) {
    std::lock_guard<std::mutex> l(Cerrojo());
    std::string f;
    int indice = 0;
    Busca_Fichero(cara ? cara : "", negrita, cursiva, f, indice);
    return f;
}

bool Fuente_Carga(TObjetoDibujo& o) {
    std::lock_guard<std::mutex> l(Cerrojo());
    // An object already loaded must not raise usos again, as Fuente_Libera lowers it once.
    if (o.ft) return true;
    FT_Library lib = Libreria();
    if (!lib) return false;
    std::string fichero;
    int indice = 0;
    const bool negrita = o.lf.lfWeight >= 600, cursiva = o.lf.lfItalic != 0;
    if (!Busca_Fichero(Cara_UTF8(o.lf.lfFaceName), negrita, cursiva, fichero, indice)) return false;
    const int h = o.lf.lfHeight;
    // Weight and slant are not part of the key, being settled by the file and face index. The
    // height goes in with its sign, because 16 and -16 size the face differently.
    const TClaveFuente clave(fichero, indice, h, o.lf.lfEscapement, o.lf.lfUnderline != 0, o.lf.lfStrikeOut != 0);
    auto& cargadas = Fuentes_Cargadas();
    auto it = cargadas.find(clave);
    if (it != cargadas.end()) {
        ++it->second->usos;
        o.ft = it->second;
        return true;
    }
    FT_Face face = nullptr;
    if (plat::FreeType().FT_New_Face(lib, fichero.c_str(), indice, &face) != 0) return false;
    FT_Error e;
    // A positive height is that of the whole cell, ascent plus descent; a negative one is the em
    // height, so -16 asks for an em of 16 pixels. Zero falls back to 16.
    if (h > 0) {
        FT_Size_RequestRec req{FT_SIZE_REQUEST_TYPE_CELL, 0, static_cast<FT_Long>(h) << 6, 0, 0};
        e = plat::FreeType().FT_Request_Size(face, &req);
    } else {
        // Negated in 64 bits: the lowest height has no positive int, and FreeType refuses what it cannot size.
        e = plat::FreeType().FT_Set_Pixel_Sizes(face, 0, h < 0 ? static_cast<FT_UInt>(-static_cast<int64_t>(h)) : 16u);
    }
    if (e != 0) {
        plat::FreeType().FT_Done_Face(face);
        return false;
    }
    auto* f = new TFuenteFT;
    f->face = face;
    // Both are rounded up to whole pixels: 909 (14.2 pixels) gives 15. FreeType's descender is
    // negative below the baseline, hence the sign: -230 gives 4.
    f->ascenso = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    f->descenso = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    f->angulo = o.lf.lfEscapement / 10.0 * M_PI / 180.0;
    f->subrayado = o.lf.lfUnderline != 0;
    f->tachado = o.lf.lfStrikeOut != 0;
    // The thickness comes in font units and is scaled by pixels per em: 90 of 2048 at 40 pixels is
    // 1.76, drawn as 2. A face without units keeps the thickness of 1.
    if (face->units_per_EM > 0)
        f->grosor_linea = std::max(1, static_cast<int>(std::lround(static_cast<double>(face->underline_thickness) *
                                                                   face->size->metrics.y_ppem / face->units_per_EM)));
    f->usos = 1;
    cargadas.emplace(clave, f);
    o.ft = f;
    return true;
}

void Fuente_Libera(TObjetoDibujo& o) {
    if (!o.ft) return;
    std::lock_guard<std::mutex> l(Cerrojo());
    TFuenteFT* f = o.ft;
    o.ft = nullptr;
    if (--f->usos > 0) return;
    auto& cargadas = Fuentes_Cargadas();
    // Found by address, which needs no key to be rebuilt. The entry has to go as well as the font,
    // or a later Fuente_Carga would pick up a freed one.
    for (auto it = cargadas.begin(); it != cargadas.end(); ++it)
        if (it->second == f) {
            cargadas.erase(it);
            break;
        }
    plat::FreeType().FT_Done_Face(f->face);
    delete f;
}

int Fuentes_Caras_Abiertas() {
    std::lock_guard<std::mutex> l(Cerrojo());
    return static_cast<int>(Fuentes_Cargadas().size());
}

// Measures the text as a single line, so alto is one cell height even for empty text; both results
// are 0 on failure. t may be null when n is 0.
bool Contexto_Mide_Texto(TContexto* dc, const char16_t* t, int n, int32_t& ancho, int32_t& alto) {
    ancho = alto = 0;
    if (!dc || (!t && n > 0) || n < 0) return false;
    TFuenteFT* f = Fuente_De(dc);
    if (!f) return false;
    std::lock_guard<std::mutex> l(Cerrojo());
    std::vector<char32_t> c;
    Codigos(t, n, c);
    ancho = Ancho_Codigos(*f, c.data(), static_cast<int>(c.size()));
    alto = f->ascenso + f->descenso;
    return true;
}

// The point (x, y) is where alineacion anchors the text. Everything goes on one line, and line
// feeds are skipped, not obeyed.
bool Contexto_TextOut(TContexto* dc, int x, int y, const char16_t* t, int n) {
    TSuperficie* s = Superficie_De(dc);
    if (!s || !Profundidad_Directa(s->bits) || !t || n < 0) return false;
    TFuenteFT* f = Fuente_De(dc);
    if (!f) return false;
    std::lock_guard<std::mutex> l(Cerrojo());
    std::vector<char32_t> c;
    Codigos(t, n, c);
    const int ancho = Ancho_Codigos(*f, c.data(), static_cast<int>(c.size()));
    // The reference point's place within the text, along and across the baseline.
    const int al = dc->alineacion;
    double ox = 0, oy = 0;
    // TA_CENTER shares a bit with TA_RIGHT, and TA_BASELINE with TA_BOTTOM, so the wider values
    // are compared whole and tested first.
    if ((al & TA_CENTER) == TA_CENTER)
        ox = -ancho / 2;
    else if (al & TA_RIGHT)
        ox = -ancho;
    if ((al & TA_BASELINE) == TA_BASELINE)
        oy = 0;
    else if (al & TA_BOTTOM)
        oy = -f->descenso;
    else
        oy = f->ascenso;
    const double a = f->angulo;
    // Turns that offset with the text: at 90 degrees, with top alignment and ascenso 12, the
    // baseline starts at (x + 12, y).
    const double bx = x + ox * std::cos(a) + oy * std::sin(a);
    const double by = y - ox * std::sin(a) + oy * std::cos(a);
    Dibuja_Codigos(dc, s, *f, c.data(), static_cast<int>(c.size()), bx, by, TClip{0, 0, s->ancho, Alto_Abs(s)});
    return true;
}

// Returns the height of all lines in pixels, or 0 on failure; a negative n means the text ends at
// a zero.
int Contexto_DrawText(TContexto* dc, const char16_t* t, int n, TRect& r, int formato) {
    if (!dc || !t) return 0;
    if (n < 0) {
        n = 0;
        while (t[n]) ++n;
    }
    TFuenteFT* f = Fuente_De(dc);
    if (!f) return 0;
    TSuperficie* s = Superficie_De(dc);
    const bool calcula = formato & DT_CALCRECT;
    if (!calcula && (!s || !Profundidad_Directa(s->bits))) return 0;
    std::lock_guard<std::mutex> l(Cerrojo());
    std::vector<char32_t> c;
    Codigos(t, n, c);
    std::vector<TLinea> lineas;
    Parte_Lineas(*f, c, formato, r.right - r.left, lineas);
    const int alto_linea = f->ascenso + f->descenso;
    const int alto = alto_linea * static_cast<int>(lineas.size());
    // Only right and bottom are rewritten. A word wider than the rectangle makes right grow past
    // its old place.
    if (calcula) {
        int w = 0;
        for (const TLinea& li : lineas) w = std::max(w, li.ancho);
        r.right = r.left + w;
        r.bottom = r.top + alto;
        return alto;
    }
    // The lines are placed as one block: 30 pixels of text centred in a height of 40 start 5 below
    // the top. A block taller than the rectangle then starts above it.
    int y = r.top;
    if (formato & DT_BOTTOM)
        y = r.bottom - alto;
    else if (formato & DT_VCENTER)
        y = r.top + (r.bottom - r.top - alto) / 2;
    const TClip clip = (formato & DT_NOCLIP) ? TClip{0, 0, s->ancho, Alto_Abs(s)} : TClip{r.left, r.top, r.right, r.bottom};
    for (const TLinea& li : lineas) {
        int x = r.left;
        if (formato & DT_CENTER)
            x = r.left + (r.right - r.left - li.ancho) / 2;
        else if (formato & DT_RIGHT)
            x = r.right - li.ancho;
        Dibuja_Codigos(dc, s, *f, c.data() + li.inicio, li.fin - li.inicio, x, y + f->ascenso, clip);
        y += alto_linea;
    }
    return alto;
}

}  // namespace plat
