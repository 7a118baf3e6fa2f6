/*
 * Answers device queries and draws lines and block copies straight into the pixels of the
 * contexts' surfaces. Work that needs pixels first obtains the surface and checks that its depth
 * is directly addressable; capability queries fall back to the virtual screen's settings when
 * there is none. Pixels go through Lee and Escribe, which take the depth, so surfaces of different
 * depths can be mixed.
 */
#include "platform/draw/dibujo.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/draw/superficie_interna.h"

namespace plat {

namespace {

std::atomic<int> g_ancho_pantalla{800};
std::atomic<int> g_alto_pantalla{480};
std::atomic<int> g_ppp{96};

}  // namespace

void Pon_Tamano_Pantalla(int ancho, int alto) {
    // The pair is taken only when both are positive; otherwise the former size stays whole.
    if (ancho > 0 && alto > 0) {
        g_ancho_pantalla.store(ancho);
        g_alto_pantalla.store(alto);
    }
}

void Pon_PPP_Pantalla(int ppp) {
    if (ppp > 0) g_ppp.store(ppp);
}

int Contexto_Capacidad(TContexto* dc, int cap) {
    TSuperficie* s = Superficie_De(dc);
    switch (cap) {
        case CAP_TECNOLOGIA:
            return TECNOLOGIA_PANTALLA;
        case CAP_ANCHO:
            return s ? s->ancho : g_ancho_pantalla.load();
        case CAP_ALTO:
            return s ? Alto_Abs(s) : g_alto_pantalla.load();
        case CAP_BITS:
            return s ? s->bits : Contexto_Bits(dc);
        case CAP_PPP_X:
        case CAP_PPP_Y:
            return g_ppp.load();
        default:
            return 0;
    }
}

int Contexto_Pon_ROP2(TContexto* dc, int rop) {
    if (!dc) return 0;
    int antes = dc->rop2;
    dc->rop2 = rop;
    return antes;
}

void Contexto_MoveTo(TContexto* dc, int x, int y) {
    if (!dc) return;
    dc->pos_x = x;
    dc->pos_y = y;
}

bool Contexto_LineTo(TContexto* dc, int x, int y, uint32_t color) {
    TSuperficie* s = Superficie_De(dc);
    if (!s || !Profundidad_Directa(s->bits)) {
        // The current point advances even when nothing can be drawn, so a chain of lines keeps its
        // path.
        Contexto_MoveTo(dc, x, y);
        return false;
    }
    const int bpp = s->bits / 8, h = Alto_Abs(s);
    int x0 = dc->pos_x, y0 = dc->pos_y;
    const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    // Bresenham's line with dy held negative. From (0,0) to (3,1), err starts at 3 - 1 = 2 and the
    // pixels are (0,0), (1,0) and (2,1); the end is left for the next line to draw.
    int err = dx + dy;
    while (x0 != x || y0 != y) {
        // Clipping is per pixel and not by moving the ends, so the visible part has the same steps
        // as the whole line.
        if (x0 >= 0 && x0 < s->ancho && y0 >= 0 && y0 < h) {
            uint8_t* p = Fila(s, y0) + x0 * bpp;
            uint32_t c = color & 0xffffff;
            // Not-XOR pen: the inverse of pen XOR pixel, so that drawing twice restores.
            if (dc->rop2 == ROP2_NOT_XOR_PEN) c = ~(c ^ Lee(p, s->bits)) & 0xffffff;
            Escribe(p, s->bits, c);
        }
        // Taken once for both tests, because the first may change err before the second runs.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    Contexto_MoveTo(dc, x, y);
    return true;
}

bool Contexto_Copia_Bloque(TContexto* destino, int x, int y, int w, int h, TContexto* origen, int sx, int sy) {
    TSuperficie* d = Superficie_De(destino);
    TSuperficie* o = Superficie_De(origen);
    if (!d || !o || w < 0 || h < 0 || !Profundidad_Directa(d->bits) || !Profundidad_Directa(o->bits)) {
        Error_Pon(ERROR_PARAMETRO);
        return false;
    }
    // Cut to both surfaces, moving the two corners together.
    auto corta = [](int& a, int& b, int& n, int lim_a, int lim_b) {
        // Cutting one corner moves the other by the same amount: a = -3, b = 0, n = 10 become 0, 3
        // and 7.
        if (a < 0) {
            n += a;
            b -= a;
            a = 0;
        }
        if (b < 0) {
            n += b;
            a -= b;
            b = 0;
        }
        n = std::min({n, lim_a - a, lim_b - b});
    };
    corta(x, sx, w, d->ancho, o->ancho);
    corta(y, sy, h, Alto_Abs(d), Alto_Abs(o));
    // Nothing left after the cut is a success, not an error.
    if (w <= 0 || h <= 0) return true;
    const int bd = d->bits / 8, bo = o->bits / 8;
    // Within one surface a block moved down is copied from its last row up, so that no row is
    // overwritten before it is read; a sideways move within a row is memmove's.
    const bool desde_abajo = d == o && y > sy;
    for (int k = 0; k < h; ++k) {
        const int f = desde_abajo ? h - 1 - k : k;
        uint8_t* pd = Fila(d, y + f) + x * bd;
        const uint8_t* po = Fila(o, sy + f) + sx * bo;
        // Equal depths allow whole rows to be moved. Different depths imply two surfaces, so the
        // pixel loop has no overlap within one surface to deal with.
        if (d->bits == o->bits) {
            std::memmove(pd, po, static_cast<size_t>(w) * static_cast<size_t>(bd));
        } else {
            for (int i = 0; i < w; ++i) Escribe(pd + i * bd, d->bits, Lee(po + i * bo, o->bits));
        }
    }
    return true;
}

}  // namespace plat
