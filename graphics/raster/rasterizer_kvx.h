// The software rasteriser on 16-bit RGB565 surfaces: state, clip, blend formulas, span routines
// with dash, hatch and alpha profiles, fills, gradients, circles and ellipses; lines, polygons and
// bitmap blits through integer transforms. Integer arithmetic on packed 565 words throughout.
#pragma once
#include <cstdint>
#include <cstring>

#include "base/geometry/rect_ig.h"
#include "graphics/colors/color_ig.h"

struct TMatriz3;

// ---- blend formulas ---------------------------------------------------------------------------

constexpr uint32_t kMascaraRojo565 = 0xf800;
constexpr uint32_t kMascaraVerde565 = 0x07e0;
constexpr uint32_t kMascaraAzul565 = 0x001f;

// A colour prepared for blending: channels in place, multiplied by alpha unless a half blend.
struct TMezcla565 {
    uint32_t r = 0, g = 0, b = 0;
    uint8_t alpha = 0;
    uint8_t inv_alpha = 255;
    bool mitad = false;
};

void Prepara_Mezcla565(TMezcla565& m, uint16_t color, int alpha);

inline uint16_t Mezcla565(uint16_t p, const TMezcla565& m) {
    if (m.mitad) {
        return static_cast<uint16_t>(((((p & kMascaraRojo565) + m.r) >> 1) & kMascaraRojo565) |
                                     ((((p & kMascaraVerde565) + m.g) >> 1) & kMascaraVerde565) |
                                     ((((p & kMascaraAzul565) + m.b) >> 1) & kMascaraAzul565));
    }
    uint32_t ia = m.inv_alpha;
    return static_cast<uint16_t>(((((p & kMascaraRojo565) * ia + m.r + 1) >> 8) & kMascaraRojo565) |
                                 ((((p & kMascaraVerde565) * ia + m.g + 1) >> 8) & kMascaraVerde565) |
                                 ((((p & kMascaraAzul565) * ia + m.b + 1) >> 8) & kMascaraAzul565));
}

// a scaled by f/256 plus b (no saturation): composes a pre-multiplied b over a with b's
// transparency f.
inline uint16_t Mezcla565_Suma(uint16_t a, uint16_t b, uint32_t f) {
    if (f == 255) return a;
    if (f == 0) return b;
    // The three channels spread 16 bits apart take one multiply; no field reaches the next, so
    // each is exactly (channel * f) >> 8.
    const uint64_t x = uint64_t(a >> 11) | (uint64_t((a >> 5) & 63) << 16) | (uint64_t(a & 31) << 32);
    const uint64_t p = (x * f) >> 8;
    return static_cast<uint16_t>(((p & 31) << 11) + (((p >> 16) & 63) << 5) + ((p >> 32) & 31) + b);
}

inline uint16_t Escala565(uint16_t c, uint32_t alpha) {
    if (alpha == 255) return c;
    if (alpha == 0) return 0;
    return static_cast<uint16_t>(((((c & kMascaraRojo565) * alpha) >> 8) & kMascaraRojo565) |
                                 ((((c & kMascaraVerde565) * alpha) >> 8) & kMascaraVerde565) |
                                 ((((c & kMascaraAzul565) * alpha) >> 8) & kMascaraAzul565));
}

inline uint16_t Interpola565(uint16_t a, uint16_t b, uint32_t alpha) {
    if (alpha == 255) return a;
    if (alpha == 0) return b;
    uint32_t ia = 255 - alpha;
    return static_cast<uint16_t>(
        ((((b & kMascaraRojo565) * ia + (a & kMascaraRojo565) * alpha) >> 8) & kMascaraRojo565) |
        ((((b & kMascaraVerde565) * ia + (a & kMascaraVerde565) * alpha) >> 8) & kMascaraVerde565) |
        ((((b & kMascaraAzul565) * ia + (a & kMascaraAzul565) * alpha) >> 8) & kMascaraAzul565));
}

inline uint16_t Multiplica565(uint16_t a, uint16_t b) {
    uint32_t r = ((a >> 11) * ((b >> 11) + 1)) >> 5;
    uint32_t g = (((a >> 5) & 63) * (((b >> 5) & 63) + 1)) >> 6;
    uint32_t bl = ((a & 31) * ((b & 31) + 1)) >> 5;
    return static_cast<uint16_t>((r << 11) | (g << 5) | bl);
}

// ---- runs of one colour ------------------------------------------------------------------------

// Eight pixels of one colour, for unaligned 16-byte stores.
struct TBloque16 {
    uint64_t a, b;
};
inline TBloque16 Bloque16(uint16_t c) {
    const uint64_t c4 = uint64_t(c) * 0x0001000100010001ull;
    return {c4, c4};
}

// Runs of more than 32 pixels.
void Llena16_Largo(uint16_t* p, int64_t n, uint16_t c);

// n pixels of one colour from p. The short runs most polygon spans are take two to four
// overlapping unaligned stores, not a loop whose length the branch predictor cannot guess.
inline void Llena16(uint16_t* p, int64_t n, uint16_t c) {
    if (n > 32) return Llena16_Largo(p, n, c);
    if (n <= 0) return;
    if (n < 4) {
        p[0] = c;
        p[n >> 1] = c;
        p[n - 1] = c;
        return;
    }
    const TBloque16 v = Bloque16(c);
    if (n <= 8) {
        std::memcpy(p, &v.a, 8);
        std::memcpy(p + n - 4, &v.a, 8);
        return;
    }
    std::memcpy(p, &v, 16);
    std::memcpy(p + n - 8, &v, 16);
    if (n > 16) {
        std::memcpy(p + 8, &v, 16);
        std::memcpy(p + n - 16, &v, 16);
    }
}

// ---- integer matrix ---------------------------------------------------------------------------

// Nine elements in row order with a fraction shift: u = m0 x + m1 y + m2, v = m3 x + m4 y + m5,
// w = m6 x + m7 y + m8 (perspective), all scaled by 'uno' = 1 << shift.
struct TMatriz3Entera {
    int32_t m[9] = {};
    int32_t shift = 16;
    int32_t uno = 65536;

    void Identidad();
    // False, the matrix unchanged, when an element scaled by 'uno' is no 32-bit integer.
    bool Desde_TMatriz3(const TMatriz3& t);
    TPointIG Transforma(const TPointIG& p) const;
    TRectIG Rect_Transformado(const TRectIG& r) const;
};

// ---- rasteriser -------------------------------------------------------------------------------

// Pen styles the rasteriser takes.
enum : int32_t {
    RASTER_PS_SOLID = 0,
    RASTER_PS_DASH = 1,
    RASTER_PS_DOT = 2,
    RASTER_PS_DASHDOT = 3,
    RASTER_PS_DASHDOTDOT = 4,
    RASTER_PS_NULL = 5,
    RASTER_PS_DOUBLE_ALTERNATE = 8,
    RASTER_PS_CUERPO = 1235,
    RASTER_PS_CUERPO_BORDE = 1236,
    RASTER_PS_CUERPO_ANCHO_BORDE = 1237,
    RASTER_PS_CUERPO_ANCHO = 1238,
    RASTER_PS_PERFIL_ALPHA = 1240,
    RASTER_PS_PERFIL_ALPHA_SUAVE = 1241,
};

// Entries of the alpha profile of styles 1240 and 1241.
struct TPerfilAlpha {
    int32_t n = 0;
    int32_t alpha[32] = {};
    int32_t inv_alpha[32] = {};
    TMezcla565 mezcla[32];
};

class TRasterizerKVX16;
// A span routine: horizontal (x0, x1, y) or vertical (x, y0, y1); the second end is excluded.
using FSpanKVX = void (TRasterizerKVX16::*)(int, int, int);

// The whole drawing state. Not copyable: it owns its work buffer and alpha profile.
class TRasterizerKVX16 {
public:
    TRasterizerKVX16() = default;
    ~TRasterizerKVX16();
    TRasterizerKVX16(const TRasterizerKVX16&) = delete;
    TRasterizerKVX16& operator=(const TRasterizerKVX16&) = delete;

    virtual void FillRect(const TRectIG&, uint16_t) {}
    virtual void FillRectBrush(const TRectIG&) {}
    // Whether FillRectBrush fills the rectangle with the brush.
    virtual bool Rellena_Con_Pincel() const { return false; }

    void Crea(int ancho, int alto, int formato, uint16_t* pixels);
    bool CreaSi16(int ancho, int alto, int formato, uint16_t* pixels, int bits);
    void SetClipRect(const TRectIG& r);
    void ResetClipRect();
    const TRectIG& GetClipRect() const { return *clip; }

    void SetPenColor(TColorIG c);
    void SetPenWidth(int w);
    void SetPenStyle(int estilo);
    void SetBrushColor(TColorIG c);
    void SetBrushOrg(const TPointIG& p) { brush_org = p; }
    bool SetStencilMode(int modo) {
        stencil_mode = modo;
        return true;
    }
    void SetTintColor(TColorIG c, bool flag) {
        tint_color = c.Col16bits_565();
        tint = flag;
    }
    int32_t* GetBufferSpans(int64_t n);

    static int Grosor_Borde(int ancho, int estilo);
    void Crea_Perfil_Alpha(uint16_t color, int n, int estilo);

    // Span selection: the routine for the colour, alpha (0 or 255 opaque) and mode.
    FSpanKVX Selecciona_Span(bool horizontal, uint16_t color, int alpha, const TMezcla565* mezcla, bool brush,
                             int estilo);
    FSpanKVX Selecciona_Span_Alpha(bool horizontal, uint16_t color, int alpha, bool brush, int estilo);

    bool Clip_Span_H(int& x0, int& x1, int y) const;
    bool Clip_Span_V(int x, int& y0, int& y1) const;

    // One dash-counter step: whether this pixel is drawn.
    bool Paso_Patron() {
        uint8_t c = pattern_counter++;
        return (pattern >> ((c >> pattern_shift) & pattern_mask)) & 1;
    }

    // Span routines.
    void Span_Nada(int, int, int) {}
    void Span_H(int x0, int x1, int y);
    void Span_H_Patron(int x0, int x1, int y);
    void Span_V(int x, int y0, int y1);
    void Span_V_Patron(int x, int y0, int y1);
    void Span_H_Alpha(int x0, int x1, int y);
    void Span_V_Alpha(int x, int y0, int y1);
    void Span_H_Perfil(int x0, int x1, int y);
    void Span_V_Perfil(int x, int y0, int y1);

    uint16_t* Pixel(int x, int y) { return pixels + x + static_cast<intptr_t>(y) * stride; }
    bool Dentro(int x, int y) const { return x >= clip->left && x < clip->right && y >= clip->top && y < clip->bottom; }

    // ---- fields (the drawing context writes some of them directly) ----
    uint16_t* pixels = nullptr;
    int32_t stride = 0;
    int32_t stencil_mode = 0;
    int32_t* span_buffer = nullptr;
    int32_t span_buffer_cap = 0;
    int32_t width = 0, height = 0;
    TRectIG* clip = &clip_rect;
    TRectIG clip_rect{0, 0, 0, 0};
    int32_t formato = 565;
    uint16_t pen_color = 0;
    uint32_t pen_color_key = 0;
    int32_t pen_alpha = 0;
    TMezcla565 pen_mezcla;
    uint8_t pattern_mask = 7;
    uint8_t pattern = 0xff;
    uint8_t pattern_counter = 0;
    uint8_t pattern_shift = 0;
    bool edge_dots = false;
    TPerfilAlpha* perfil = nullptr;
    uint16_t brush_color = 0xffff;
    uint32_t brush_color_key = 0x00ffffff;
    const uint8_t* hatch = nullptr;
    uint8_t cap_style = 2, join_style = 2;
    uint16_t tint_color = 0;
    bool tint = false;
    TPointIG brush_org;
    int32_t pen_width = 1;
    int32_t half_width = 0;
    int32_t half_width_below = 0;
    int32_t border_width = 0;
    int32_t pen_style = 0;
    bool halftone = false;
    uint16_t span_color = 0;
    TMezcla565 mezcla_activa;
    bool brush_mode = false;
    bool solid = false;
};

// The plain wrapper used as the source of a blit.
class TRasterizerKVX final : public TRasterizerKVX16 {};

// Process-wide line mode: 1 thick lines by spans, 2 by polygons where the steps say so.
extern int g_modo_lineas_raster;

class TRasterizerKVX16s final : public TRasterizerKVX16 {
public:
    TRasterizerKVX16s();

    void FillRect(const TRectIG& r, uint16_t color) override;
    void FillRectBrush(const TRectIG& r) override { FillRect(r, brush_color); }
    bool Rellena_Con_Pincel() const override { return true; }

    void Clear(uint16_t color) { FillRect(*clip, color); }
    void ClearColor(TColorIG c) { FillRect(*clip, c.Col16bits_565()); }
    void RectangleA(const TRectIG& r, int alpha);
    void RectangleGradient(const TRectIG& r, int orientacion, TColorIG arriba, TColorIG abajo);
    bool SetPixelPen(const TPointIG& p) { return SetPixel(p, pen_color); }
    bool SetPixel(const TPointIG& p, uint16_t color);
    bool SetPixelAlpha(const TPointIG& p, uint16_t color, int alpha);
    bool SetPixelMezcla(const TPointIG& p);
    TColorIG GetPixel(const TPointIG& p) const;
    void CircleSolid(const TPointIG& c, int r);
    void CircleSolidAA(const TPointIG& c, int r);
    void Circle(const TPointIG& c, int r);
    void Elipse(const TPointIG& c, int a, int b, bool relleno);
    void Rectangle_Arrodonit(const TRectIG& r, int d);
    void Rectangle_Arrodonit_Vacio(const TRectIG& r, int d);

    // ---- lines ----
    int Clip_Segmento(TPointIG& p1, TPointIG& p2, int margen, int* v1 = nullptr, int* v2 = nullptr) const;
    void LineFina(TPointIG p1, TPointIG p2, uint16_t color);
    void LineAA(TPointIG p1, TPointIG p2, uint16_t color, int grosor, int direccion, const TPointIG* e1,
                const TPointIG* e2);
    void Line(TPointIG p1, TPointIG p2, bool cap_inicio = false);
    void LineGruesaAA(TPointIG p1, TPointIG p2);
    void LineTrapezoid(TPointIG p1, int w1, TPointIG p2, int w2, int escala_v, bool aa);
    void PolylineTrapz(const TPointIG* pts, const int* anchos, int n, int escala_v, bool aa);
    void PolylineDIR(const TPointIG* pts, int n, bool cerrada, const TColorIG* colores = nullptr);
    void PolylineDIR_AA(const TPointIG* pts, int n, bool cerrada);
    void LineAlpha(const TPointIG& p, int x1, int alpha);
    // Seven points: four corners, the closing point, the two ends pushed outwards.
    bool Puntos_Linea_Gruesa(const TPointIG& p1, const TPointIG& p2, TPointIG out[7]) const;
    void Extension_Perpendicular(int adx, int ady, int& lo, int& hi) const;
    bool Puntos_Trapecio(const TPointIG& p1, int w1, const TPointIG& p2, int w2, int escala_v, TPointIG out[4]) const;

    // ---- polygons ----
    int Polygon(const TPointIG* pts, int n, uint16_t color, bool aa = false, int alpha = 0);
    bool PolygonAA(const TPointIG* pts, int n, uint16_t color);
    bool PolyPolygon(const TPointIG* pts, const int* cuentas, int anillos, uint16_t color, int alpha = 0);
    int Polygon_Columnas(const TPointIG* pts, int n, uint16_t color, bool aa = false, int alpha = 0);

    // ---- blits ----
    bool StretchBlt_Rect(const TRectIG& d, const TRectIG& s, TRasterizerKVX16& src, const uint8_t* plano);
    bool StretchBlt_Matriz(const TRectIG& d, const TRectIG& s, TRasterizerKVX16& src, const TMatriz3& t,
                           const uint8_t* plano, int alpha);
    bool StretchBlt_Transformado(const TRectIG& d, const TRectIG& s, TRasterizerKVX16& src,
                                 const TMatriz3Entera& m, const uint8_t* plano, int alpha);

    int32_t span_inset = 0;
    int32_t span_inset_step = 0;

private:
    void LineH_Gruesa(int x0, int x1, int y);
    void LineV_Gruesa(int x, int y0, int y1);
    void Span_Con_Puntos(FSpanKVX f, bool horizontal, int centro, int lo, int hi, int mayor);
    void Blend_Pixel_AA(int x, int y, uint16_t color, int alpha, int alpha_poligono);
};
