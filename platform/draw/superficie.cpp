/*
 * Creates, links and destroys contexts and surfaces, and keeps the screen depth, the system
 * colours and the last error. A context names its surface in sel and the surface names its holder
 * in en; selecting and deleting a context keep both sides in step. A surface can be deleted only
 * while en is null, so callers select another one in its place, or delete the context, first.
 * Errors go to a slot of the calling thread, which success does not clear.
 */
#include "platform/draw/superficie.h"

#include "platform/draw/superficie_interna.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace plat {

namespace {

thread_local uint32_t t_error = ERROR_NINGUNO;
std::atomic<int> g_bits_pantalla{16};

// One 1 x 1 monochrome object stands in every new memory context, as on the device.
TSuperficie* Defecto() {
    // Shared by the contexts that have nothing else selected, so its en is never set; the defecto
    // flag tells it apart from real surfaces.
    static TSuperficie s = [] {
        TSuperficie d;
        d.ancho = 1;
        d.alto = 1;
        d.bits = 1;
        d.bytes_fila = 4;
        d.defecto = true;
        return d;
    }();
    return &s;
}

TContexto* Pantalla() {
    // Never freed: contexts of static lifetime may name it at exit.
    static TContexto* const p = [] {
        auto* c = new TContexto;
        c->pantalla = true;
        return c;
    }();
    return p;
}

bool Bits_Validos(int b) { return b == 1 || b == 2 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32; }

// Pixel blocks above this are refused before anything is reserved.
constexpr int64_t kMaxBytesSuperficie = int64_t(1) << 31;

// The height keeps its sign, which records the row order. INT32_MIN is refused because its
// negation does not fit in 32 bits. Pixels start zeroed.
TSuperficie* Nueva(int ancho, int alto, int bits) {
    if (ancho < 1 || alto == 0 || alto == INT32_MIN || !Bits_Validos(bits)) {
        Error_Pon(ERROR_PARAMETRO);
        return nullptr;
    }
    int64_t fila = Bytes_Fila_Dib(ancho, bits);
    int64_t alto_abs = alto < 0 ? -int64_t(alto) : alto;
    if (fila < 0 || fila * alto_abs >= kMaxBytesSuperficie) {
        Error_Pon(ERROR_PARAMETRO);
        return nullptr;
    }
    auto* s = new (std::nothrow) TSuperficie;
    if (!s) {
        Error_Pon(ERROR_SIN_MEMORIA);
        return nullptr;
    }
    s->pixels = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(fila * alto_abs), 1));
    if (!s->pixels) {
        delete s;
        Error_Pon(ERROR_SIN_MEMORIA);
        return nullptr;
    }
    s->ancho = ancho;
    s->alto = alto;
    s->bits = bits;
    s->bytes_fila = static_cast<int32_t>(fila);
    return s;
}

// The classic scheme of the device's shell.
constexpr uint32_t kColoresDefecto[kNumColoresSistema] = {
    0x00C8D0D4, 0x00A56E3A, 0x006A240A, 0x00808080, 0x00C8D0D4, 0x00FFFFFF, 0x00000000, 0x00000000,
    0x00000000, 0x00FFFFFF, 0x00C8D0D4, 0x00C8D0D4, 0x00808080, 0x006A240A, 0x00FFFFFF, 0x00C8D0D4,
    0x00808080, 0x00808080, 0x00000000, 0x00C8D0D4, 0x00FFFFFF, 0x00404040, 0x00C8D0D4, 0x00000000,
    0x00E1FFFF, 0x00000000, 0x00800000, 0x00F0CAA6, 0x00C0C0C0, 0x00C56A31, 0x00C8D0D4};
std::atomic<uint32_t> g_colores[kNumColoresSistema] = {};
std::atomic<bool> g_colores_listos{false};

void Asegura_Colores() {
    if (!g_colores_listos.load()) Colores_Sistema_Defecto();
}

}  // namespace

int64_t Bytes_Fila_Dib(int64_t ancho, int bits) {
    if (ancho < 0 || ancho > INT32_MAX || bits < 1 || bits > 32) return -1;
    // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) >> 5 = 4
    // words, 16 bytes.
    return ((ancho * bits + 31) >> 5) * 4;
}

TContexto* Contexto_Pantalla() {
    TContexto* p = Pantalla();
    // Refreshed at each call, because Pon_Bits_Pantalla changes only the global depth.
    p->bits = g_bits_pantalla.load();
    return p;
}
void Contexto_Suelta(TContexto*) {}
void Pon_Bits_Pantalla(int bits) {
    if (Bits_Validos(bits)) g_bits_pantalla.store(bits);
}

TContexto* Contexto_Crea_Compatible(TContexto* dc) {
    auto* c = new (std::nothrow) TContexto;
    if (!c) {
        Error_Pon(ERROR_SIN_MEMORIA);
        return nullptr;
    }
    if (!dc || dc->pantalla) c->bits = g_bits_pantalla.load();
    else c->bits = dc->bits;
    c->sel = Defecto();
    return c;
}

bool Contexto_Borra(TContexto* dc) {
    if (!dc || dc->pantalla || dc->ventana) {
        Error_Pon(ERROR_PARAMETRO);
        return false;
    }
    // Leaves the surface free for another context or for deletion; it is not deleted with the
    // context.
    if (dc->sel && !dc->sel->defecto) dc->sel->en = nullptr;
    delete dc;
    return true;
}

TSuperficie* Contexto_Selecciona(TContexto* dc, TSuperficie* s) {
    if (!dc || dc->pantalla || !s || (s->en && s->en != dc)) {
        Error_Pon(ERROR_PARAMETRO);
        return nullptr;
    }
    TSuperficie* antes = dc->sel;
    // The old link is cleared before the new one is set, so that reselecting the same surface ends
    // with en = dc; the other order would leave it null.
    if (antes && !antes->defecto) antes->en = nullptr;
    dc->sel = s;
    if (!s->defecto) s->en = dc;
    return antes;
}

TSuperficie* Contexto_Superficie(TContexto* dc) {
    if (!dc || !dc->sel || dc->sel->defecto) return nullptr;
    return dc->sel;
}

int Contexto_Bits(TContexto* dc) {
    if (!dc || dc->pantalla) return g_bits_pantalla.load();
    return dc->bits;
}

TSuperficie* Superficie_Crea_Seccion(TContexto*, const TInfoDib& info, uint32_t uso, void** pixels) {
    // Cleared before the checks, so a failed call leaves the caller no stale pointer.
    if (pixels) *pixels = nullptr;
    const TCabeceraDib& c = info.cab;
    if (uso != 0 || c.tam != 40 || c.planos != 1) {
        Error_Pon(ERROR_PARAMETRO);
        return nullptr;
    }
    if (c.compresion == COMPRESION_BITFIELDS ? (c.bits != 16 && c.bits != 32) : c.compresion != COMPRESION_RGB) {
        Error_Pon(ERROR_PARAMETRO);
        return nullptr;
    }
    TSuperficie* s = Nueva(c.ancho, c.alto, c.bits);
    if (!s) return nullptr;
    s->seccion = true;
    if (c.compresion == COMPRESION_BITFIELDS) {
        s->num_colores = 3;
    } else if (c.bits <= 8) {
        // Zero colours used means the full table for the depth: 16 entries at 4 bits.
        uint32_t n = c.colores_usados ? c.colores_usados : (1u << c.bits);
        s->num_colores = static_cast<int>(n > TInfoDib::kMaxColores ? TInfoDib::kMaxColores : n);
    }
    std::memcpy(s->colores, info.colores, sizeof(uint32_t) * static_cast<size_t>(s->num_colores));
    if (pixels) *pixels = s->pixels;
    return s;
}

TSuperficie* Superficie_Crea_Compatible(TContexto* dc, int ancho, int alto) {
    // A memory context with a bitmap of ours makes bitmaps of that bitmap's depth, as on the device.
    int bits = dc && !dc->pantalla && dc->sel && !dc->sel->defecto ? dc->sel->bits : Contexto_Bits(dc);
    // The negative height makes these surfaces top-down; zero stays zero and Nueva refuses it.
    return Nueva(ancho, alto < 0 ? alto : -alto, bits);
}

bool Superficie_Borra(TSuperficie* s) {
    if (!s || s->defecto || s->en) {
        Error_Pon(ERROR_PARAMETRO);
        return false;
    }
    delete s;
    return true;
}

bool Superficie_Info(const TSuperficie* s, TInfoSuperficie& info) {
    if (!s) return false;
    info.ancho = s->ancho;
    info.alto = s->alto;
    info.bits = s->bits;
    info.bytes_fila = s->bytes_fila;
    // Only a section gives out its pixel address; for a compatible surface the caller gets null.
    info.pixels = s->seccion ? s->pixels : nullptr;
    return true;
}

const uint32_t* Superficie_Colores(const TSuperficie* s, int* num) {
    if (num) *num = (s && s->seccion) ? s->num_colores : 0;
    // For a bit-field section these are the three masks, not a palette. The pointer lies inside
    // the surface and is lost with it.
    return (s && s->seccion) ? s->colores : nullptr;
}

uint32_t Error_Ultimo() { return t_error; }
void Error_Pon(uint32_t codigo) { t_error = codigo; }

uint32_t Color_Sistema(uint32_t indice) {
    Asegura_Colores();
    // The index may come with or without the INDICE_COLOR_SISTEMA bits. One out of range gives 0,
    // the same word as black.
    uint32_t n = indice & ~INDICE_COLOR_SISTEMA;
    return n < kNumColoresSistema ? g_colores[n].load() : 0;
}

bool Pon_Color_Sistema(int indice, uint32_t color) {
    if (indice < 0 || indice >= kNumColoresSistema) return false;
    // The defaults must be loaded first, or the next read would load them over the colour just
    // set.
    Asegura_Colores();
    g_colores[indice].store(color & 0xFFFFFFu);
    return true;
}

void Colores_Sistema_Defecto() {
    for (int i = 0; i < kNumColoresSistema; ++i) g_colores[i].store(kColoresDefecto[i]);
    // Raised after the table is filled, so a thread that sees it set finds the entries loaded.
    g_colores_listos.store(true);
}

}  // namespace plat
