/*
 * Draws spans, rectangles, circles, ellipses and rounded boxes on a 16-bit 565 bitmap whose memory
 * belongs to the caller. Crea attaches the bitmap, the pen and brush setters derive their working
 * values, and a shape then asks Selecciona_Span for the routine that fits its colour, alpha and
 * style. That choice is stored in the object (span_color, mezcla_activa, brush_mode, solid) as
 * well as returned, so a new selection changes what an earlier pointer draws, and one object
 * cannot serve two threads at once. Span routines cut to the clip themselves, and shapes pass them
 * exclusive ends.
 */
#include "graphics/raster/rasterizer_kvx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "base/numeric/numeros.h"
#include "platform/procesador.h"

int g_modo_lineas_raster = 1;

// Does the colour's half of the blend once, so that a span has the destination's half left per
// pixel. Channels stay at their 565 positions: blue 31 with alpha 64 is stored as 1984. At 127 and
// 128 the channels are kept unmultiplied and mitad marks the blend as an even half.
void Prepara_Mezcla565(TMezcla565& m, uint16_t color, int alpha) {
    m.mitad = alpha == 127 || alpha == 128;
    uint32_t r = color & kMascaraRojo565, g = color & kMascaraVerde565, b = color & kMascaraAzul565;
    if (m.mitad) {
        m.r = r;
        m.g = g;
        m.b = b;
    } else {
        m.r = r * static_cast<uint32_t>(alpha);
        m.g = g * static_cast<uint32_t>(alpha);
        m.b = b * static_cast<uint32_t>(alpha);
    }
    m.alpha = static_cast<uint8_t>(alpha);
    m.inv_alpha = static_cast<uint8_t>(255 - alpha);
}

namespace {

// Alphas near one half take the shift-only blend.
int Ajusta_Alpha(int a) { return (a >= 126 && a <= 130) ? 128 : a; }

}  // namespace

// ---- set-up ------------------------------------------------------------------------------------

TRasterizerKVX16::~TRasterizerKVX16() {
    // span_buffer comes from malloc and perfil from new, hence the two ways of release. The pixels
    // are not released: they belong to whoever called Crea.
    std::free(span_buffer);
    delete perfil;
}

void TRasterizerKVX16::Crea(int ancho, int alto, int formato_, uint16_t* pixels_) {
    pixels = pixels_;
    width = ancho;
    height = alto;
    // Rows are padded to an even number of pixels: a width of 101 takes a stride of 102, and the
    // caller's memory must have that layout.
    stride = ancho + (ancho & 1);
    formato = formato_;
    clip_rect = TRectIG(0, 0, ancho, alto);
    clip = &clip_rect;
}

bool TRasterizerKVX16::CreaSi16(int ancho, int alto, int formato_, uint16_t* pixels_, int bits) {
    // Other depths are refused before anything changes, so the previous bitmap stays attached.
    if (bits != 16) return false;
    Crea(ancho, alto, formato_, pixels_);
    return true;
}

// The clip is cut to the bitmap here, which is what lets the span routines write without testing
// the bitmap's limits. A rectangle wholly outside leaves an empty or inverted clip, and span
// cutting then rejects everything.
void TRasterizerKVX16::SetClipRect(const TRectIG& r) {
    *clip = TRectIG(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height));
}

void TRasterizerKVX16::ResetClipRect() { *clip = TRectIG(0, 0, width, height); }

void TRasterizerKVX16::SetPenColor(TColorIG c) {
    // The key is the colour's whole word rather than its 565 value, as two colours may share the
    // latter and still differ in alpha.
    if (c.Palabra() == pen_color_key) return;
    pen_color = c.Col16bits_565();
    pen_color_key = c.Palabra();
    int a = Ajusta_Alpha(c.Alpha());
    // Alpha 0 stands for an opaque pen from here on: 255 is turned into 0, and a blend is prepared
    // for 1 to 254 only. A colour given with alpha 0 is therefore drawn opaque too.
    if (a > 254) a = 0;
    pen_alpha = a;
    if (a != 0) Prepara_Mezcla565(pen_mezcla, pen_color, a);
    // The profile's 32 blends contain the pen colour, so they are rebuilt with it.
    if (perfil && (pen_style == RASTER_PS_PERFIL_ALPHA || pen_style == RASTER_PS_PERFIL_ALPHA_SUAVE))
        Crea_Perfil_Alpha(pen_color, 32, pen_style);
}

// Splits the width on both sides of the centre line: 5 gives 2 and 2, 4 gives 2 and 1, with the
// centre pixel making up the total. border_width and pattern_shift are derived in SetPenStyle, so
// set the width first and the style after it.
void TRasterizerKVX16::SetPenWidth(int w) {
    if (w == pen_width) return;
    pen_width = w;
    half_width = w / 2;
    half_width_below = (w - 1) / 2;
}

void TRasterizerKVX16::SetBrushColor(TColorIG c) {
    if (c.Palabra() == brush_color_key) return;
    brush_color_key = c.Palabra();
    brush_color = c.Col16bits_565();
}

int TRasterizerKVX16::Grosor_Borde(int ancho, int estilo) {
    // The wide-body styles give three sevenths of the width to the border, so 14 gives 6; the
    // others an eighth, so 16 gives 2. Narrow pens keep a border of 1.
    if (estilo == RASTER_PS_CUERPO_ANCHO_BORDE || estilo == RASTER_PS_CUERPO_ANCHO)
        return ancho > 2 ? ancho * 3 / 7 : 1;
    return ancho > 15 ? ancho / 8 : 1;
}

void TRasterizerKVX16::SetPenStyle(int estilo) {
    // The same style is not skipped, because the values below also depend on the pen width. What
    // it does spare is the pattern counter: repeating the style lets a dashed line go on where it
    // stopped.
    bool mismo = estilo == pen_style;
    pen_style = estilo;
    border_width = Grosor_Borde(pen_width, estilo);
    edge_dots = false;
    static constexpr uint8_t kPatrones[6] = {0xff, 0xee, 0xaa, 0x3a, 0xea, 0x00};
    if ((estilo >= 0 && estilo <= 5) || estilo == RASTER_PS_DOUBLE_ALTERNATE) {
        pattern = estilo == RASTER_PS_DOUBLE_ALTERNATE ? 0xee : kPatrones[estilo];
        edge_dots = estilo == RASTER_PS_DOUBLE_ALTERNATE;
        pattern_mask = 7;
        if (!mismo) pattern_counter = 0;
        pattern_shift = static_cast<uint8_t>(Log2_Entero(pen_width) + 2);
        half_width = pen_width / 2;
        half_width_below = (pen_width - 1) / 2;
        border_width = 0;
    } else if (estilo == RASTER_PS_CUERPO || estilo == RASTER_PS_CUERPO_ANCHO) {
        pattern = 0xff;
        // Body styles take the same half on both sides, unlike the patterned ones above.
        half_width = half_width_below = pen_width / 2;
    } else if (estilo == RASTER_PS_CUERPO_BORDE || estilo == RASTER_PS_CUERPO_ANCHO_BORDE) {
        pattern = 0xff;
        // The border is taken out of the body on both sides: with RASTER_PS_CUERPO_BORDE a pen of
        // 16 has a border of 2 and a half width of 6.
        half_width = half_width_below = pen_width / 2 - border_width;
    } else if (estilo == RASTER_PS_PERFIL_ALPHA || estilo == RASTER_PS_PERFIL_ALPHA_SUAVE) {
        if (!perfil) perfil = new TPerfilAlpha;
        // Uses pen_color as it is now; SetPenColor repeats this when the colour changes under a
        // profile style.
        Crea_Perfil_Alpha(pen_color, 32, estilo);
        pattern = 0xff;
        border_width = 0;
    }
}

void TRasterizerKVX16::Crea_Perfil_Alpha(uint16_t color, int n, int estilo) {
    if (!perfil) perfil = new TPerfilAlpha;
    // The profile arrays hold 32 entries, so n is kept within them.
    n = std::clamp(n, 0, 32);
    perfil->n = n;
    int h = n / 2;
    // For n = 32, h is 16 and the step 15: alpha rises from 15 at the edge to 240 at the centre.
    // The soft style halves the step to 7 and takes off 128 more, which gives 15 to 120.
    int paso = 256 / (h + 1);
    int extra = 0;
    if (estilo == RASTER_PS_PERFIL_ALPHA_SUAVE) {
        paso /= 2;
        extra = 128;
    }
    for (int i = 0; i < 32; ++i) perfil->alpha[i] = 0;
    // Positions k and n + 1 - k counted from 1: the centre is the most opaque.
    for (int k = 1; k <= h; ++k) {
        // The subtraction can fall below zero at the edge, so it stops at 0, fully transparent.
        int a = std::max(0, 255 - (h + 1 - k) * paso - extra);
        perfil->alpha[k - 1] = a;
        perfil->alpha[n - k] = a;
    }
    for (int i = 0; i < n; ++i) {
        perfil->inv_alpha[i] = 256 - perfil->alpha[i];
        Prepara_Mezcla565(perfil->mezcla[i], color, perfil->alpha[i]);
    }
}

// Gives a work buffer of at least n values that the object owns and reuses. Growing frees the old
// block first, so its contents are lost and earlier pointers become invalid.
int32_t* TRasterizerKVX16::GetBufferSpans(int64_t n) {
    if (n > span_buffer_cap || !span_buffer) {
        std::free(span_buffer);
        span_buffer = nullptr;
        span_buffer_cap = 0;
        // Ten spare values avoid a new allocation when the next request is slightly larger.
        int64_t cap = n + 10;
        // On this failure, or when malloc fails, the buffer is already null with capacity 0, so a
        // later call starts afresh.
        if (cap > INT32_MAX / 4) return nullptr;
        span_buffer = static_cast<int32_t*>(std::malloc(static_cast<size_t>(cap) * sizeof(int32_t)));
        if (!span_buffer) return nullptr;
        span_buffer_cap = static_cast<int32_t>(cap);
    }
    return span_buffer;
}

// ---- span selection and clipping ---------------------------------------------------------------

FSpanKVX TRasterizerKVX16::Selecciona_Span(bool horizontal, uint16_t color, int alpha, const TMezcla565* mezcla,
                                           bool brush, int estilo) {
    // The span routines take coordinates alone and read the rest from these members, so select
    // again after another shape has drawn.
    span_color = color;
    // The blend is copied for alphas 1 to 254 alone; outside that range mezcla may be null or
    // unfilled, and mezcla_activa keeps its former value.
    if (mezcla && alpha > 0 && alpha <= 254) mezcla_activa = *mezcla;
    brush_mode = brush;
    // Both ends mean opaque: alpha 0 is "no blending" here, not "invisible".
    bool opaco = alpha == 0 || alpha >= 255;
    if (opaco) {
        if (brush) {
            // solid is refreshed in the opaque case alone; a translucent choice leaves the former
            // value, which its routine does not read.
            solid = hatch == nullptr;
        } else {
            if (estilo == RASTER_PS_NULL) return &TRasterizerKVX16::Span_Nada;
            solid = !((estilo >= 1 && estilo <= 6) || estilo == RASTER_PS_DOUBLE_ALTERNATE);
        }
    }
    // Tested before the alpha, because the profile brings a blend of its own for each step.
    if (!brush && (estilo == RASTER_PS_PERFIL_ALPHA || estilo == RASTER_PS_PERFIL_ALPHA_SUAVE) && perfil)
        return horizontal ? &TRasterizerKVX16::Span_H_Perfil : &TRasterizerKVX16::Span_V_Perfil;
    if (!opaco) return horizontal ? &TRasterizerKVX16::Span_H_Alpha : &TRasterizerKVX16::Span_V_Alpha;
    if (solid) return horizontal ? &TRasterizerKVX16::Span_H : &TRasterizerKVX16::Span_V;
    return horizontal ? &TRasterizerKVX16::Span_H_Patron : &TRasterizerKVX16::Span_V_Patron;
}

// m is filled for exactly the alphas at which Selecciona_Span reads it, so at 0 or from 255 up it
// is passed on unfilled without harm. Alphas 126 to 130 become 128 first.
FSpanKVX TRasterizerKVX16::Selecciona_Span_Alpha(bool horizontal, uint16_t color, int alpha, bool brush,
                                                 int estilo) {
    alpha = Ajusta_Alpha(alpha);
    TMezcla565 m;
    if (alpha > 0 && alpha <= 254) Prepara_Mezcla565(m, color, alpha);
    return Selecciona_Span(horizontal, color, alpha, &m, brush, estilo);
}

// Turns a start and an exclusive end into inclusive limits inside the clip. The start is kept and
// the end dropped in both directions: 10 to 14 gives 10..13, while 14 to 10 gives 11..14, so
// joined segments do not share a pixel. Equal ends give no span and the answer false.
bool TRasterizerKVX16::Clip_Span_H(int& x0, int& x1, int y) const {
    if (y < clip->top || y >= clip->bottom) return false;
    if (x1 < x0) {
        std::swap(x0, x1);
        ++x0;
    } else {
        --x1;
    }
    if (x0 < clip->left) x0 = clip->left;
    if (x1 > clip->right - 1) x1 = clip->right - 1;
    return x0 <= x1;
}

// The same rule for a column: start kept, end dropped, whichever way it runs.
bool TRasterizerKVX16::Clip_Span_V(int x, int& y0, int& y1) const {
    if (x < clip->left || x >= clip->right) return false;
    if (y1 < y0) {
        std::swap(y0, y1);
        ++y0;
    } else {
        --y1;
    }
    if (y0 < clip->top) y0 = clip->top;
    if (y1 > clip->bottom - 1) y1 = clip->bottom - 1;
    return y0 <= y1;
}

// ---- span routines (ends inclusive after clipping) ---------------------------------------------

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// Whole 32-byte stores where the processor has them, chosen once at start.
const bool g_avx2 = plat::Tiene_AVX2();

// n >= 32. Stores that cross a cache line cost two: the body is aligned to 32 bytes, and the
// unaligned first and last stores overlap it.
__attribute__((target("avx2"))) void Llena16_AVX2(uint16_t* p, int64_t n, uint16_t c) {
    const __m256i v = _mm256_set1_epi16(static_cast<short>(c));
    char* const fin = reinterpret_cast<char*>(p + n);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    // The first 32-byte boundary after p, from 2 to 32 bytes on, so the store above has already
    // covered what is skipped. An address ending at byte 8 of a block moves 24 bytes, an aligned
    // one a full 32.
    char* w = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(p) + 32) & ~uintptr_t(31));
    for (; w + 128 <= fin; w += 128) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(w), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(w + 32), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(w + 64), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(w + 96), v);
    }
    for (; w + 32 <= fin; w += 32) _mm256_store_si256(reinterpret_cast<__m256i*>(w), v);
    // Ends exactly at fin and may overlap the body, so the remainder needs no loop; it requires n
    // >= 16 to stay behind p.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(fin - 32), v);
}
#endif

}  // namespace

// Runs of a few hundred pixels: unaligned 16-byte stores, the last one overlapping. Longer runs:
// aligned 32- or 16-byte stores between an unaligned first and last one.
void Llena16_Largo(uint16_t* p, int64_t n, uint16_t c) {
    if (n <= 32) return Llena16(p, n, c);
    const TBloque16 v = Bloque16(c);
    uint16_t* const fin = p + n;
    if (n <= 256) {
        // For n = 45 the loop stores at 0, 8, 16, 24 and 32, and the last store covers 37 to 44,
        // writing three pixels twice with the same value.
        for (uint16_t* const ultimo = fin - 8; p < ultimo; p += 8) std::memcpy(p, &v, 16);
        std::memcpy(fin - 8, &v, 16);
        return;
    }
#if defined(__x86_64__) && defined(__GNUC__)
    if (g_avx2) return Llena16_AVX2(p, n, c);
#endif
    std::memcpy(p, &v, 16);
    // As in the 32-byte version: the boundary lies at most 16 bytes on, inside the first store.
    auto* q = reinterpret_cast<uint16_t*>((reinterpret_cast<uintptr_t>(p) + 16) & ~uintptr_t(15));
    for (; q + 8 <= fin; q += 8) std::memcpy(q, &v, 16);
    std::memcpy(fin - 8, &v, 16);
}

void TRasterizerKVX16::Span_H(int x0, int x1, int y) {
    if (!Clip_Span_H(x0, x1, y)) return;
    // The limits are inclusive after the cut, hence the + 1.
    Llena16(Pixel(x0, y), x1 - x0 + 1, span_color);
}

void TRasterizerKVX16::Span_H_Patron(int x0, int x1, int y) {
    if (!Clip_Span_H(x0, x1, y)) return;
    uint16_t* p = Pixel(x0, y);
    uint16_t c = span_color;
    if (brush_mode) {
        if (!hatch) {
            for (int x = x0; x <= x1; ++x) *p++ = c;
            return;
        }
        // The hatch repeats every 8 pixels from brush_org. The remainder may be negative on one
        // side of the origin, and abs brings it back to 0..7 so that row and bit stay inside the
        // pattern.
        uint8_t fila = hatch[std::abs((brush_org.y - y) % 8)];
        // A 0 bit paints the colour; a 1 bit leaves the destination as it is.
        for (int x = x0; x <= x1; ++x, ++p)
            if (!((fila >> std::abs((brush_org.x - x) % 8)) & 1)) *p = c;
        return;
    }
    // The pattern is asked once for each pixel left after the cut, so clipped pixels do not
    // advance it.
    for (int x = x0; x <= x1; ++x, ++p)
        if (Paso_Patron()) *p = c;
}

void TRasterizerKVX16::Span_V(int x, int y0, int y1) {
    if (!Clip_Span_V(x, y0, y1)) return;
    uint16_t* p = Pixel(x, y0);
    uint16_t c = span_color;
    // One row down is stride pixels on, not width, because of the padding.
    for (int y = y0; y <= y1; ++y, p += stride) *p = c;
}

void TRasterizerKVX16::Span_V_Patron(int x, int y0, int y1) {
    if (!Clip_Span_V(x, y0, y1)) return;
    uint16_t* p = Pixel(x, y0);
    uint16_t c = span_color;
    // With a brush the test ends at brush_mode and the pen's pattern is not advanced.
    for (int y = y0; y <= y1; ++y, p += stride)
        if (brush_mode || Paso_Patron()) *p = c;
}

void TRasterizerKVX16::Span_H_Alpha(int x0, int x1, int y) {
    if (!Clip_Span_H(x0, x1, y)) return;
    uint16_t* p = Pixel(x0, y);
    const TMezcla565 m = mezcla_activa;
    // Reads the destination back, so drawing the same span twice darkens or tints it twice; shapes
    // must not overlap their translucent spans.
    for (int x = x0; x <= x1; ++x, ++p) *p = Mezcla565(*p, m);
}

void TRasterizerKVX16::Span_V_Alpha(int x, int y0, int y1) {
    if (!Clip_Span_V(x, y0, y1)) return;
    uint16_t* p = Pixel(x, y0);
    const TMezcla565 m = mezcla_activa;
    for (int y = y0; y <= y1; ++y, p += stride) *p = Mezcla565(*p, m);
}

void TRasterizerKVX16::Span_H_Perfil(int x0, int x1, int y) {
    // An empty profile is refused as well, since the loop reads entry idx before any other test.
    if (!Clip_Span_H(x0, x1, y) || !perfil || perfil->n <= 0) return;
    int n = x1 - x0 + 1;
    // Spreads 32 profile steps over n pixels; d is the width of one step in 1/256 of a pixel. For
    // n = 64, d is 512 and each entry serves two pixels; for n = 16, d is 128 and the pixels take
    // entries 0, 2, 4 and so on. n counts the pixels left after the cut, so the whole profile is
    // fitted into them.
    int d = (n * 256) / 32;
    int acc = d, idx = 0;
    uint16_t* p = Pixel(x0, y);
    for (int x = x0; x <= x1; ++x, ++p) {
        // acc is what remains of the current step. It is refilled as often as needed, which skips
        // entries on narrow spans, and idx stops at the last entry.
        while (acc < 1 && idx < perfil->n - 1) {
            acc += d;
            ++idx;
        }
        // Once idx is at the end the loop no longer refills, so a single step is added here and
        // the last entry goes on serving.
        if (acc < 1) acc += d;
        *p = Mezcla565(*p, perfil->mezcla[idx]);
        acc -= 256;
    }
}

void TRasterizerKVX16::Span_V_Perfil(int x, int y0, int y1) {
    if (!Clip_Span_V(x, y0, y1) || !perfil || perfil->n <= 0) return;
    int n = y1 - y0 + 1;
    // The same stepping as in Span_H_Perfil, run down the column.
    int d = (n * 256) / 32;
    int acc = d, idx = 0;
    uint16_t* p = Pixel(x, y0);
    for (int y = y0; y <= y1; ++y, p += stride) {
        while (acc < 1 && idx < perfil->n - 1) {
            acc += d;
            ++idx;
        }
        if (acc < 1) acc += d;
        *p = Mezcla565(*p, perfil->mezcla[idx]);
        acc -= 256;
    }
}

// ---- TRasterizerKVX16s: fills, pixels, circles -------------------------------------------------

TRasterizerKVX16s::TRasterizerKVX16s() {
    // Derives pattern, half widths and border from the initial pen, so lines can be drawn before
    // any setter is called.
    SetPenStyle(0);
    span_inset = 0;
    span_inset_step = 0;
}

namespace {

struct TFilasColumnas {
    int y0, y1, x0, x1;  // ends exclusive
};

// The rows and columns of the rectangle inside the clip; a rectangle beside the clip on any side
// gets none (an end never passes its start).
TFilasColumnas Filas_Columnas(const TRectIG& r, const TRectIG& c) {
    TFilasColumnas f;
    f.y0 = std::max(r.top, c.top);
    // A rectangle at rows 200 to 300 with a clip of 0 to 100 gives y0 = 200 and y1 = 200: no rows,
    // and no negative count.
    f.y1 = std::max(std::min(r.bottom, c.bottom), f.y0);
    f.x0 = std::max(r.left, c.left);
    f.x1 = std::max(std::min(r.right, c.right), f.x0);
    return f;
}

}  // namespace

void TRasterizerKVX16s::FillRect(const TRectIG& r, uint16_t color) {
    if (!pixels) return;
    TFilasColumnas f = Filas_Columnas(r, *clip);
    if (f.x1 <= f.x0) return;
    // The colour given replaces brush_color for this fill, while the current hatch still applies.
    // Alpha 0 asks for an opaque fill.
    FSpanKVX span = Selecciona_Span(true, color, 0, nullptr, true, 0);
    if (solid && f.x0 == 0 && f.x1 >= stride - 1 && f.y1 > f.y0) {
        // Whole rows: one run over the block, padding pixel included.
        Llena16(Pixel(0, f.y0), int64_t(f.y1 - f.y0) * stride - (f.x1 < stride ? 1 : 0), color);
        return;
    }
    if (span == &TRasterizerKVX16::Span_H && f.y1 > f.y0) {
        // The rows are cut to the clip already: each is one run, without the span's own cut and
        // call (a small box's fill is mostly that).
        const int64_t n = f.x1 - f.x0;
        uint16_t* p = Pixel(f.x0, f.y0);
        for (int y = f.y0; y < f.y1; ++y, p += stride) Llena16(p, n, span_color);
        return;
    }
    for (int y = f.y0; y < f.y1; ++y) (this->*span)(f.x0, f.x1, y);
}

void TRasterizerKVX16s::RectangleA(const TRectIG& r, int alpha) {
    if (!pixels) return;
    TFilasColumnas f = Filas_Columnas(r, *clip);
    if (f.x1 <= f.x0) return;
    // Alpha 0 and 255 or more fill opaquely, hatch included; alphas between blend each pixel and
    // do not look at the hatch.
    FSpanKVX span = Selecciona_Span_Alpha(true, brush_color, alpha, true, 0);
    for (int y = f.y0; y < f.y1; ++y) (this->*span)(f.x0, f.x1, y);
}

void TRasterizerKVX16s::RectangleGradient(const TRectIG& r, int orientacion, TColorIG arriba, TColorIG abajo) {
    if (!pixels) return;
    TFilasColumnas f = Filas_Columnas(r, *clip);
    if (f.x1 <= f.x0 || f.y1 <= f.y0) return;
    // Orientation 1 runs left to right over the visible columns; anything else top to bottom.
    bool columnas = orientacion == 1;
    int n = columnas ? f.x1 - f.x0 : f.y1 - f.y0;
    float c[3] = {float(arriba.Red()), float(arriba.Green()), float(arriba.Blue())};
    // The step divides by n, not n - 1, so the end colour is approached but not reached: from 0 to
    // 100 over 4 lines the values are 0, 25, 50 and 75.
    float d[3] = {(float(abajo.Red()) - c[0]) / float(n), (float(abajo.Green()) - c[1]) / float(n),
                  (float(abajo.Blue()) - c[2]) / float(n)};
    for (int i = 0; i < n; ++i) {
        uint16_t col = TColorIG(int(c[0]), int(c[1]), int(c[2])).Col16bits_565();
        // Called for the state it sets, not for the routine. solid and the colour are then fixed
        // by hand and the plain spans called directly, so a hatch has no effect on gradients.
        FSpanKVX span = Selecciona_Span(!columnas, col, 0, nullptr, true, 0);
        (void)span;
        solid = true;
        span_color = col;
        if (columnas) Span_V(f.x0 + i, f.y0, f.y1);
        else Span_H(f.x0, f.x1, f.y0 + i);
        for (int k = 0; k < 3; ++k) c[k] += d[k];
    }
}

bool TRasterizerKVX16s::SetPixel(const TPointIG& p, uint16_t color) {
    if (!Dentro(p.x, p.y)) return false;
    *Pixel(p.x, p.y) = color;
    return true;
}

bool TRasterizerKVX16s::SetPixelAlpha(const TPointIG& p, uint16_t color, int alpha) {
    if (!Dentro(p.x, p.y)) return false;
    // The blend formula divides by 256: the ends write or keep the pixel exactly.
    if (alpha <= 0) return true;
    uint16_t* q = Pixel(p.x, p.y);
    if (alpha >= 255) {
        *q = color;
        return true;
    }
    TMezcla565 m;
    // alpha is 1 to 254 here and is used as given, without the rounding to one half that the spans
    // apply.
    Prepara_Mezcla565(m, color, alpha);
    *q = Mezcla565(*q, m);
    return true;
}

// Uses the blend left by the last selection with an alpha of 1 to 254, so that selection has to
// come first.
bool TRasterizerKVX16s::SetPixelMezcla(const TPointIG& p) {
    if (!Dentro(p.x, p.y)) return false;
    uint16_t* q = Pixel(p.x, p.y);
    *q = Mezcla565(*q, mezcla_activa);
    return true;
}

TColorIG TRasterizerKVX16s::GetPixel(const TPointIG& p) const {
    // The test is against the clip, not the whole bitmap: a pixel outside the clip reads as a
    // default colour.
    if (!(p.x >= clip->left && p.x < clip->right && p.y >= clip->top && p.y < clip->bottom)) return TColorIG();
    TColorIG c;
    c.Lee16bits_565(pixels[p.x + static_cast<intptr_t>(p.y) * stride]);
    return c;
}

void TRasterizerKVX16s::CircleSolid(const TPointIG& c, int r) {
    if (!pixels || r < 0) return;
    // Leaves early when the circle lies wholly outside the bitmap; the clip is dealt with by the
    // spans.
    if (c.x < -r || c.y < -r || c.x > width + r || c.y > height + r) return;
    FSpanKVX span = Selecciona_Span(true, brush_color, 0, nullptr, true, 0);
    // Midpoint circle over one eighth, with i growing and j shrinking; d tells whether the next
    // point falls outside the circle. For r = 3 the rows from the centre outwards get half widths
    // 3, 3, 2 and 0.
    int i = 0, j = r, d = 1 - r, e = 5 - 2 * r;
    bool nueva = true;
    while (j >= i) {
        // nueva draws rows c.y - j and c.y + j once for each value of j, although several i may
        // share it.
        if (nueva) {
            (this->*span)(c.x - i, c.x + i + 1, c.y - j);
            if (j != 0) (this->*span)(c.x - i, c.x + i + 1, c.y + j);
            nueva = false;
        }
        // When i and j meet, both pairs of rows are the same and the second is left out; the tests
        // against 0 do likewise for the centre row.
        if (j != i) {
            (this->*span)(c.x - j, c.x + j + 1, c.y - i);
            if (i != 0) (this->*span)(c.x - j, c.x + j + 1, c.y + i);
        }
        if (d < 0) {
            d += 2 * i + 3;
            e += 2;
        } else {
            d += e;
            e += 4;
            --j;
            nueva = true;
        }
        ++i;
    }
}

void TRasterizerKVX16s::Circle(const TPointIG& c, int r) {
    if (!pixels || r < 0) return;
    if (c.x < -r || c.y < -r || c.x > width + r || c.y > height + r) return;
    uint16_t col = pen_color;
    // Traces one eighth and mirrors it to the other seven. For r = 3 the points are (0, 3), (1, 3)
    // and (2, 2). Points on the axes and diagonals come out repeated, which does no harm because
    // they are written opaquely.
    int i = 0, j = r, d = r - 1;
    while (i <= j) {
        const TPointIG pts[8] = {{c.x + i, c.y + j}, {c.x - i, c.y + j}, {c.x + i, c.y - j}, {c.x - i, c.y - j},
                                 {c.x + j, c.y + i}, {c.x - j, c.y + i}, {c.x + j, c.y - i}, {c.x - j, c.y - i}};
        for (const TPointIG& p : pts) SetPixel(p, col);
        ++i;
        if (d > 0) {
            d -= 2 * i + 1;
        } else {
            --j;
            d += 2 * (j - i) + 1;
        }
    }
}

void TRasterizerKVX16s::CircleSolidAA(const TPointIG& c, int r) {
    if (!pixels || r < 0) return;
    if (c.x < -r || c.y < -r || c.x > width + r || c.y > height + r) return;
    uint16_t col = brush_color;
    int j = r;
    for (int i = 0; i <= j; ++i) {
        // The factor 256 under the root gives the height with 4 fractional bits. For r = 5 and i =
        // 2 the root of 5376 is 73: j = 4, and f = 144 of 256 is the share of the next pixel
        // outwards. The product fits an int up to r = 2896.
        int s = RaizCuadrada_Entera((r * r - i * i) * 256);
        j = s >> 4;
        int f = (s * 16) & 0xff;
        int signos = i == 0 ? 1 : 2;  // row c.y is blended once
        for (int k = 0; k < 2; ++k) {
            int sy = k == 0 ? 1 : -1;
            // The edge is split between two neighbouring pixels: the outer one gets f and the
            // inner one 255 - f.
            SetPixelAlpha({c.x + i - 1, c.y + sy * (j + 1)}, col, f);
            SetPixelAlpha({c.x - i, c.y + sy * (j + 1)}, col, f);
            SetPixelAlpha({c.x + i - 1, c.y + sy * j}, col, 255 - f);
            SetPixelAlpha({c.x - i, c.y + sy * j}, col, 255 - f);
            if (k < signos) {
                SetPixelAlpha({c.x + j, c.y + sy * i}, col, f);
                SetPixelAlpha({c.x - j - 1, c.y + sy * i}, col, f);
                SetPixelAlpha({c.x + j - 1, c.y + sy * i}, col, 255 - f);
                SetPixelAlpha({c.x - j, c.y + sy * i}, col, 255 - f);
            }
        }
        // Ends are exclusive, so the row runs from -i to i - 1, the same columns as the edge
        // pixels above: the circle is centred on the border between two pixels.
        FSpanKVX span = Selecciona_Span(true, col, 0, nullptr, true, 0);
        (this->*span)(c.x - i, c.x + i, c.y + j);
        if (j != 0) (this->*span)(c.x - i, c.x + i, c.y - j);
        (this->*span)(c.x - j, c.x + j, c.y + i);
        if (i != 0) (this->*span)(c.x - j, c.x + j, c.y - i);
    }
}

void TRasterizerKVX16s::Elipse(const TPointIG& c, int a, int b, bool relleno) {
    if (!pixels) return;
    // Both half axes are kept at 1 or more, so the curve below has a slope to follow even for a
    // tiny or negative size.
    a = std::max(1, a - 1);
    b = std::max(1, b);
    if (c.x < -a || c.y < -b || c.x > width + a || c.y > height + b) return;
    FSpanKVX span = Selecciona_Span(true, brush_color, 0, nullptr, true, 0);
    const int cy = c.y - 1;
    const uint16_t col = pen_color;
    // Mirrors a point of the first quarter to the other three. The tests against 0 keep points on
    // an axis from being drawn twice. When filling, the same row may be drawn again with another
    // width, which is harmless as the spans are opaque.
    auto plot = [&](int64_t x, int64_t y) {
        int xi = static_cast<int>(x), yi = static_cast<int>(y);
        if (relleno) {
            if (xi == 0) return;
            (this->*span)(c.x - xi, c.x + xi, cy - yi);
            if (yi != 0) (this->*span)(c.x - xi, c.x + xi, cy + yi);
        } else {
            SetPixel({c.x + xi, cy + yi}, col);
            if (xi != 0) SetPixel({c.x - xi, cy + yi}, col);
            if (yi != 0) {
                SetPixel({c.x + xi, cy - yi}, col);
                if (xi != 0) SetPixel({c.x - xi, cy - yi}, col);
            }
        }
    };
    // The products below grow with the cube of the size, so they are kept in 64 bits.
    const int64_t a2 = int64_t(a) * a, b2 = int64_t(b) * b;
    {
        // The steep part, from (a, 0) with one point per row. err is b2*x*x + a2*y*y - a2*b2, kept
        // up to date by additions, and x moves inwards when that brings the point nearer to the
        // curve. For a = 3 and b = 2 this part gives (3, 0) and (3, 1).
        int64_t x = a, y = 0, xc = b2 * (1 - 2 * a), yc = a2, err = 0, sx = 2 * b2 * a, sy = 0;
        // sx and sy are the two parts of the slope, 2*b2*x and 2*a2*y; where they cross, one point
        // per row would leave gaps and the second part takes over.
        while (sx >= sy) {
            plot(x, y);
            ++y;
            sy += 2 * a2;
            err += yc;
            yc += 2 * a2;
            if (2 * err + xc > 0) {
                --x;
                sx -= 2 * b2;
                err += xc;
                xc += 2 * b2;
            }
        }
    }
    {
        // The flat part, from (0, b) with one point per column and the roles of x and y exchanged.
        // In the same example it gives (0, 2), (1, 2) and (2, 1).
        int64_t x = 0, y = b, xc = b2, yc = a2 * (1 - 2 * b), err = 0, sx = 0, sy = 2 * a2 * b;
        while (sx <= sy) {
            plot(x, y);
            ++x;
            sx += 2 * b2;
            err += xc;
            xc += 2 * b2;
            if (2 * err + yc > 0) {
                --y;
                sy -= 2 * a2;
                err += yc;
                yc += 2 * a2;
            }
        }
    }
}

void TRasterizerKVX16s::Rectangle_Arrodonit(const TRectIG& rc, int d) {
    if (!pixels) return;
    int q = d / 2;
    // l, t, r and b are the rectangle drawn in by the corner radius, with r and b exclusive. d
    // should not exceed either side, or l passes r or t passes b.
    int l = rc.left + q, t = rc.top + q, r = rc.right - q, b = rc.bottom - q;
    FSpanKVX span = Selecciona_Span(true, brush_color, 0, nullptr, true, 0);
    // The same eighth as in CircleSolid, but its two halves are pulled apart: the spans reach from
    // the left corner's curve to the right one's, and the upper and lower rows lie around t and b
    // - 1.
    int i = 0, j = q, dd = 1 - q, e = 5 - 2 * q;
    bool nueva = true;
    while (j >= i) {
        if (nueva) {
            (this->*span)(l - i, r + i, t - j);
            (this->*span)(l - i, r + i, b - 1 + j);
            nueva = false;
        }
        if (j != i) {
            (this->*span)(l - j, r + j, t - i);
            (this->*span)(l - j, r + j, b - 1 + i);
        }
        if (dd < 0) {
            dd += 2 * i + 3;
            e += 2;
        } else {
            dd += e;
            e += 4;
            --j;
            nueva = true;
        }
        ++i;
    }
    // The block between the corner rows. It meets rows t and b - 1 again, already painted by the
    // spans for i = 0.
    FillRectBrush(TRectIG(l - q, t, r + q, b));
}

void TRasterizerKVX16s::Rectangle_Arrodonit_Vacio(const TRectIG& rc, int d) {
    if (!pixels) return;
    int q = d / 2;
    int l = rc.left + q, t = rc.top + q, r = rc.right - q, b = rc.bottom - q;
    FSpanKVX h = Selecciona_Span(true, pen_color, 0, nullptr, false, pen_style);
    // This second selection comes before h is used, which works because it differs in direction
    // alone and stores the same state for both. Alpha 0 draws the outline opaque whatever the
    // pen's alpha.
    FSpanKVX v = Selecciona_Span(false, pen_color, 0, nullptr, false, pen_style);
    (this->*h)(l, r - 1, rc.top);
    (this->*h)(l, r - 1, rc.bottom - 1);
    (this->*v)(rc.left, t, b - 1);
    (this->*v)(rc.right - 1, t, b - 1);
    // The corners are set pixel by pixel, not through the selected routine, so the null style has
    // to be stopped here.
    if (pen_style == RASTER_PS_NULL) return;
    const uint16_t col = pen_color;
    int i = 0, j = q;
    const int q2 = q * q;
    while (j >= i) {
        // One pattern step decides eight mirrored pixels, so the dashes look alike in the four
        // corners.
        if (Paso_Patron()) {
            const TPointIG pts[8] = {{r - 1 + i, b - 1 + j}, {l - i, b - 1 + j}, {r - 1 + i, t - j}, {l - i, t - j},
                                     {r - 1 + j, b - 1 + i}, {l - j, b - 1 + i}, {r - 1 + j, t - i}, {l - j, t - i}};
            for (const TPointIG& p : pts) SetPixel(p, col);
        }
        ++i;
        // Keeps j or lowers it by one, whichever leaves the next point nearer to the circle. With
        // q = 5, at i = 3 the errors are 9 for j = 5 and 0 for j = 4, so j becomes 4.
        if (std::abs((j - 1) * (j - 1) + i * i - q2) < std::abs(j * j + i * i - q2)) --j;
    }
}
