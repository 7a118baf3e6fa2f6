/*
 * Reads and writes single pixels of a selected surface as colours, and copies clipped blocks
 * between contexts. A call first takes the surface from its context, then builds a TFormato that
 * settles how the bits map to colours, and only then touches memory through Lee and Escribe, which
 * handle raw pixel values and do no bounds check. A block copy moves whole rows when both layouts
 * match; otherwise each pixel goes from raw value to colour to raw value.
 */
#include "platform/draw/pixels_contexto.h"

#include <cstring>
#include <vector>

#include "platform/draw/superficie_interna.h"

namespace plat {

namespace {

struct TCanal {
    uint32_t mascara = 0;
    int desplaza = 0;
    int ancho = 0;
};

// Counts the zeros below the mask, then the run of ones: 0x07E0 gives shift 5 and width 6. A zero
// mask must leave early, since the first loop would never meet a set bit; its width of 0 marks the
// channel as absent.
TCanal Canal(uint32_t m) {
    TCanal c;
    c.mascara = m;
    if (!m) return c;
    while (!(m & 1u)) {
        m >>= 1;
        ++c.desplaza;
    }
    while (m & 1u) {
        m >>= 1;
        ++c.ancho;
    }
    return c;
}

// An 8-bit channel into its field.
uint32_t A_Campo(uint32_t v, const TCanal& c) {
    if (!c.ancho) return 0;
    uint32_t f = c.ancho >= 8 ? v << (c.ancho - 8) : v >> (8 - c.ancho);
    return (f << c.desplaza) & c.mascara;
}

// A field back to 8 bits, its bits repeated to fill the low ones.
uint32_t De_Campo(uint32_t p, const TCanal& c) {
    if (!c.ancho) return 0;
    uint32_t f = (p & c.mascara) >> c.desplaza;
    if (c.ancho >= 8) return (f >> (c.ancho - 8)) & 0xFF;
    uint32_t r = 0;
    int quedan = 8;
    while (quedan > 0) {
        // With 5 bits, 25 gives 25 << 3 = 200, then 25 >> 2 = 6 fills the last three bits, so the
        // result is 206; 31 gives 248 | 7 = 255.
        r |= quedan >= c.ancho ? f << (quedan - c.ancho) : f >> (c.ancho - quedan);
        quedan -= c.ancho;
    }
    return r & 0xFF;
}

constexpr uint32_t kMono[2] = {0x000000, 0xFFFFFF};

// How the pixels of a surface hold colours.
struct TFormato {
    int bits = 0;
    TCanal r, g, b;                    // 16 and 32 bits
    // Points into the surface's own table or at kMono, so a TFormato must not outlive its surface.
    const uint32_t* paleta = nullptr;  // 1 to 8 bits: entries 0x00RRGGBB
    int num_paleta = 0;

    explicit TFormato(const TSuperficie& s) : bits(s.bits) {
        if (bits == 16 || bits == 32) {
            uint32_t m[3];
            if (s.seccion && s.num_colores == 3) {
                std::memcpy(m, s.colores, sizeof m);
            } else if (bits == 16 && s.seccion) {
                m[0] = 0x7C00, m[1] = 0x03E0, m[2] = 0x001F;
            } else if (bits == 16) {
                m[0] = 0xF800, m[1] = 0x07E0, m[2] = 0x001F;
            } else {
                m[0] = 0xFF0000, m[1] = 0x00FF00, m[2] = 0x0000FF;
            }
            r = Canal(m[0]);
            g = Canal(m[1]);
            b = Canal(m[2]);
        } else if (bits <= 8) {
            // A compatible surface of 2, 4 or 8 bits gets no palette here, so Valido turns it down
            // and the public calls fail on it.
            if (s.seccion) {
                paleta = s.colores;
                num_paleta = s.num_colores;
            } else if (bits == 1) {
                paleta = kMono;
                num_paleta = 2;
            }
        }
    }
    bool Valido() const { return bits == 16 || bits == 24 || bits == 32 || num_paleta > 0; }
    bool Igual(const TFormato& o) const {
        return bits == o.bits && r.mascara == o.r.mascara && g.mascara == o.g.mascara &&
               b.mascara == o.b.mascara && paleta == o.paleta;
    }

    uint32_t Color_De(uint32_t p) const {
        if (bits == 24) return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
        if (bits == 16 || bits == 32) return De_Campo(p, r) | (De_Campo(p, g) << 8) | (De_Campo(p, b) << 16);
        if (static_cast<int>(p) >= num_paleta) return 0;
        uint32_t e = paleta[p];
        return ((e >> 16) & 0xFF) | (e & 0xFF00) | ((e & 0xFF) << 16);
    }
    uint32_t Pixel_De(uint32_t c) const {
        uint32_t rr = c & 0xFF, gg = (c >> 8) & 0xFF, bb = (c >> 16) & 0xFF;
        if (bits == 24) return bb | (gg << 8) | (rr << 16);
        if (bits == 16 || bits == 32) return A_Campo(rr, r) | A_Campo(gg, g) | A_Campo(bb, b);
        uint32_t mejor = 0;
        int64_t dist_mejor = INT64_MAX;
        for (int i = 0; i < num_paleta; ++i) {
            int64_t dr = static_cast<int64_t>((paleta[i] >> 16) & 0xFF) - rr;
            int64_t dg = static_cast<int64_t>((paleta[i] >> 8) & 0xFF) - gg;
            int64_t db = static_cast<int64_t>(paleta[i] & 0xFF) - bb;
            int64_t d = dr * dr + dg * dg + db * db;
            // The strict comparison gives ties to the lowest index. On kMono, grey 128 is 3 * 128
            // * 128 from black and 3 * 127 * 127 from white, so it becomes white; grey 127 becomes
            // black.
            if (d < dist_mejor) {
                dist_mejor = d;
                mejor = static_cast<uint32_t>(i);
            }
        }
        return mejor;
    }
};

TSuperficie* Superficie_De(TContexto* dc) {
    if (!dc || !dc->sel || dc->sel->defecto || !dc->sel->pixels) return nullptr;
    return dc->sel;
}

uint8_t* Fila(const TSuperficie& s, int y) {
    int alto = s.alto < 0 ? -s.alto : s.alto;
    // A negative height means the top row comes first in memory. A positive one means the bottom
    // row does, so with height 10, y = 0 is stored row 9.
    int fila = s.alto < 0 ? y : alto - 1 - y;
    return s.pixels + static_cast<int64_t>(fila) * s.bytes_fila;
}

int Alto(const TSuperficie& s) {
    return s.alto < 0 ? -s.alto : s.alto;
}

uint32_t Lee(const TSuperficie& s, int x, int y) {
    const uint8_t* f = Fila(s, y);
    switch (s.bits) {
        case 32: {
            const uint8_t* p = f + 4 * x;
            return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        }
        case 24: {
            const uint8_t* p = f + 3 * x;
            return p[0] | (p[1] << 8) | (p[2] << 16);
        }
        case 16: {
            const uint8_t* p = f + 2 * x;
            return p[0] | (p[1] << 8);
        }
        default: {
            // The leftmost pixel of a byte in its high bits.
            int64_t bit = static_cast<int64_t>(x) * s.bits;
            // With 4 bits, x = 0 gives sh 4, the high half of the byte, and x = 1 gives sh 0, the
            // low half.
            int sh = 8 - s.bits - static_cast<int>(bit % 8);
            return (f[bit / 8] >> sh) & ((1u << s.bits) - 1);
        }
    }
}

void Escribe(TSuperficie& s, int x, int y, uint32_t v) {
    uint8_t* f = Fila(s, y);
    switch (s.bits) {
        case 32:
            for (int i = 0; i < 4; ++i) f[4 * x + i] = static_cast<uint8_t>(v >> (8 * i));
            break;
        case 24:
            for (int i = 0; i < 3; ++i) f[3 * x + i] = static_cast<uint8_t>(v >> (8 * i));
            break;
        case 16:
            f[2 * x] = static_cast<uint8_t>(v);
            f[2 * x + 1] = static_cast<uint8_t>(v >> 8);
            break;
        default: {
            int64_t bit = static_cast<int64_t>(x) * s.bits;
            int sh = 8 - s.bits - static_cast<int>(bit % 8);
            uint8_t m = static_cast<uint8_t>(((1u << s.bits) - 1) << sh);
            uint8_t& b = f[bit / 8];
            // Neighbouring pixels share this byte, so only the bits under m may change.
            b = static_cast<uint8_t>((b & ~m) | ((v << sh) & m));
        }
    }
}

bool Dentro(const TSuperficie& s, int x, int y) {
    return x >= 0 && y >= 0 && x < s.ancho && y < Alto(s);
}

}  // namespace

uint32_t Contexto_Lee_Pixel(TContexto* dc, int x, int y) {
    TSuperficie* s = Superficie_De(dc);
    if (!s || !Dentro(*s, x, y)) return COLOR_INVALIDO;
    TFormato f(*s);
    return f.Valido() ? f.Color_De(Lee(*s, x, y)) : COLOR_INVALIDO;
}

uint32_t Contexto_Pon_Pixel(TContexto* dc, int x, int y, uint32_t color) {
    TSuperficie* s = Superficie_De(dc);
    if (!s || !Dentro(*s, x, y)) return COLOR_INVALIDO;
    TFormato f(*s);
    if (!f.Valido()) return COLOR_INVALIDO;
    uint32_t p = f.Pixel_De(color & 0xFFFFFF);
    Escribe(*s, x, y, p);
    // Decodes what was stored instead of echoing the request: red 200 on a 5-6-5 surface comes
    // back as 206. Unlike the block copy, a failure here sets no error code.
    return f.Color_De(p);
}

bool Contexto_Copia_Bloque(TContexto* destino, int x, int y, int ancho, int alto, TContexto* origen, int xo,
                           int yo) {
    TSuperficie* d = Superficie_De(destino);
    TSuperficie* o = Superficie_De(origen);
    if (!d || !o) {
        Error_Pon(ERROR_PARAMETRO);
        return false;
    }
    TFormato fd(*d), fo(*o);
    if (!fd.Valido() || !fo.Valido()) {
        Error_Pon(ERROR_PARAMETRO);
        return false;
    }
    // Clip to the source, then to the destination, in 64 bits so that no sum overflows.
    int64_t x0 = x, y0 = y, xs = xo, ys = yo, w = ancho, h = alto;
    // Cuts one axis: a negative start a moves to 0, the other surface's start b advances by the
    // same amount and the length n shrinks. With a = -3, b = 10, n = 8 the result is 0, 13 and 5.
    auto Recorta = [&](int64_t& a, int64_t& b, int64_t& n, int64_t limite) {
        if (a < 0) {
            n += a;
            b -= a;
            a = 0;
        }
        if (a + n > limite) n = limite - a;
    };
    Recorta(xs, x0, w, o->ancho);
    Recorta(ys, y0, h, Alto(*o));
    // Cutting to the destination moves the source start forward and shortens the length by the
    // same amount, so the source range settled above still holds.
    Recorta(x0, xs, w, d->ancho);
    Recorta(y0, ys, h, Alto(*d));
    if (w <= 0 || h <= 0) return true;

    const int cx = static_cast<int>(x0), cy = static_cast<int>(y0), sx = static_cast<int>(xs),
              sy = static_cast<int>(ys);
    const int cw = static_cast<int>(w), ch = static_cast<int>(h);
    // Below 8 bits a block may start inside a byte, so those depths go through colours. Igual
    // compares palette addresses, so two 8-bit sections are converted even when their tables hold
    // the same entries.
    if (fd.Igual(fo) && d->bits >= 8) {
        // Same layout: whole rows of bytes; within one surface, rows in the order that does not
        // overwrite what is still to be copied.
        const size_t bytes = static_cast<size_t>(cw) * (d->bits / 8);
        // Moving rows 0 to 4 down by 2 must write row 6 first; from the top, row 2 would be
        // overwritten before being read. Sideways overlap within a row is left to memmove.
        bool abajo_arriba = d == o && cy > sy;
        for (int i = 0; i < ch; ++i) {
            int k = abajo_arriba ? ch - 1 - i : i;
            std::memmove(Fila(*d, cy + k) + static_cast<size_t>(cx) * (d->bits / 8),
                         Fila(*o, sy + k) + static_cast<size_t>(sx) * (o->bits / 8), bytes);
        }
        return true;
    }
    // Through colours, the whole block read first so that an overlap within one surface is safe.
    std::vector<uint32_t> colores(static_cast<size_t>(cw) * ch);
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i)
            colores[static_cast<size_t>(j) * cw + i] = fo.Color_De(Lee(*o, sx + i, sy + j));
    // Bits outside the channel masks are written as 0 here, while the row copy above carries them
    // over unchanged.
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i)
            Escribe(*d, cx + i, cy + j, fd.Pixel_De(colores[static_cast<size_t>(j) * cw + i]));
    return true;
}

}  // namespace plat
