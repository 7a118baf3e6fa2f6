// The records behind the drawing layer's opaque handles, and the pixel helpers shared by its
// source files only.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/draw/superficie.h"

namespace plat {

class TVentana;
class TObjetoDibujo;

class TSuperficie {
public:
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t bits = 0;
    int32_t bytes_fila = 0;
    uint8_t* pixels = nullptr;
    bool seccion = false;
    bool defecto = false;  // the contexts' own object, never deleted
    TContexto* en = nullptr;
    int num_colores = 0;
    uint32_t colores[TInfoDib::kMaxColores] = {};
    ~TSuperficie() { std::free(pixels); }
};

// Every context registers itself while it lives; a dying one gives back the pens, brushes and
// fonts it holds selected.
void Registra_Contexto(TContexto* dc, bool vivo);
void Suelta_Objetos_Contexto(TContexto* dc);

class TContexto {
public:
    TContexto() { Registra_Contexto(this, true); }
    ~TContexto() {
        Suelta_Objetos_Contexto(this);
        Registra_Contexto(this, false);
    }
    TContexto(const TContexto&) = delete;
    TContexto& operator=(const TContexto&) = delete;
    bool pantalla = false;
    int bits = 16;
    TSuperficie* sel = nullptr;
    // Raster operation of the pen (copy pen unless changed) and the current point.
    int rop2 = 13;
    int32_t pos_x = 0, pos_y = 0;
    TVentana* ventana = nullptr;  // the window whose context this is, if any
    // Selected pen, brush and font; null stands for the context's defaults (black pen of width 1,
    // white brush, the default font).
    TObjetoDibujo* objetos[3] = {nullptr, nullptr, nullptr};
    uint32_t color_texto = 0;
    uint32_t color_fondo = 0xffffff;
    int modo_fondo = 2;  // opaque
    int alineacion = 0;
};

// The surface a context draws on, when it is one of ours with pixels.
inline TSuperficie* Superficie_De(TContexto* dc) {
    if (!dc || dc->pantalla || !dc->sel || dc->sel->defecto || !dc->sel->pixels) return nullptr;
    return dc->sel;
}

inline int Alto_Abs(const TSuperficie* s) { return s->alto < 0 ? -s->alto : s->alto; }

inline bool Profundidad_Directa(int bits) { return bits == 16 || bits == 24 || bits == 32; }

// Start of row y counted from the top, whatever the stored order.
inline uint8_t* Fila(TSuperficie* s, int y) {
    int fila = s->alto < 0 ? y : s->alto - 1 - y;
    return s->pixels + static_cast<int64_t>(fila) * s->bytes_fila;
}

// A pixel as a colour word with red in the low byte.
inline uint32_t Lee(const uint8_t* p, int bits) {
    if (bits == 16) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return ((v >> 11) << 3) | ((((v >> 5) & 63) << 2) << 8) | (((v & 31) << 3) << 16);
    }
    return uint32_t(p[2]) | (uint32_t(p[1]) << 8) | (uint32_t(p[0]) << 16);
}

inline void Escribe(uint8_t* p, int bits, uint32_t c) {
    const uint32_t r = c & 0xff, g = (c >> 8) & 0xff, b = (c >> 16) & 0xff;
    if (bits == 16) {
        uint16_t v = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        std::memcpy(p, &v, 2);
        return;
    }
    p[0] = static_cast<uint8_t>(b);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(r);
    if (bits == 32) p[3] = 0;
}

}  // namespace plat
