// Drawing surfaces of our own in place of the device's bitmaps and device contexts: section bitmaps
// over plain memory (1 to 32 bits), bitmaps compatible with a context, memory contexts with one
// bitmap selected, and the screen context. Pixels of a section are the caller's to read and write.
#pragma once
#include <cstdint>

namespace plat {

// Compression values of a bitmap header.
constexpr uint32_t COMPRESION_RGB = 0;
constexpr uint32_t COMPRESION_BITFIELDS = 3;

// Error codes left by a failed call (read with Error_Ultimo).
constexpr uint32_t ERROR_NINGUNO = 0;
constexpr uint32_t ERROR_SIN_MEMORIA = 8;
constexpr uint32_t ERROR_PARAMETRO = 87;

// The 40-byte header of a device-independent bitmap as the drawing calls take it (a record in
// memory, never written to disk as it is).
struct TCabeceraDib {
    uint32_t tam = 40;
    int32_t ancho = 0;
    int32_t alto = 0;  // positive: bottom-up rows; negative: top-down
    uint16_t planos = 1;
    uint16_t bits = 0;
    uint32_t compresion = COMPRESION_RGB;
    uint32_t tam_imagen = 0;
    int32_t res_x = 0;
    int32_t res_y = 0;
    uint32_t colores_usados = 0;
    uint32_t colores_importantes = 0;
};

// A header with what follows it: the three channel masks of a bit-field bitmap, or the palette
// (entries blue, green, red, 0), at most 256 entries.
struct TInfoDib {
    static constexpr int kMaxColores = 256;
    TCabeceraDib cab;
    uint32_t colores[kMaxColores] = {};
};

// Bytes of a row of whole 32-bit words; -1 when the width or depth is out of range.
int64_t Bytes_Fila_Dib(int64_t ancho, int bits);

class TSuperficie;
class TContexto;

// What a surface describes of itself.
struct TInfoSuperficie {
    int32_t ancho = 0;
    int32_t alto = 0;  // signed as created
    int32_t bits = 0;
    int32_t bytes_fila = 0;
    void* pixels = nullptr;  // null for a context-compatible bitmap
};

// The screen's context: one shared object; Contexto_Suelta gives it back (and does nothing else).
TContexto* Contexto_Pantalla();
void Contexto_Suelta(TContexto* dc);
// Bits per pixel of the screen (16 unless set; tests may change it).
void Pon_Bits_Pantalla(int bits);

// A memory context compatible with the given one (the screen when null); null on failure.
TContexto* Contexto_Crea_Compatible(TContexto* dc);
// Deletes a memory context; the bitmap selected into it is not deleted. False for the screen.
bool Contexto_Borra(TContexto* dc);
// Selects a surface into a memory context and returns the one it replaces (the context's own
// default object the first time). Null when the context or surface cannot take it.
TSuperficie* Contexto_Selecciona(TContexto* dc, TSuperficie* s);
// The surface selected into the context now; null when none of ours.
TSuperficie* Contexto_Superficie(TContexto* dc);
int Contexto_Bits(TContexto* dc);

// A section bitmap: pixels in plain memory (zeroed), rows of whole words, the layout of the header.
// For 16 and 32 bits with bit fields the masks are taken from info.colores[0..2]. The colour-table
// usage must be 0 (RGB table). Null on failure, with the error code set.
TSuperficie* Superficie_Crea_Seccion(TContexto* dc, const TInfoDib& info, uint32_t uso, void** pixels);
// A bitmap compatible with the context: the depth of the bitmap selected into a memory context, else
// the context's; top-down rows, pixels not exposed.
TSuperficie* Superficie_Crea_Compatible(TContexto* dc, int ancho, int alto);
// Deletes a surface; false while it is selected into a context, and for the default object.
bool Superficie_Borra(TSuperficie* s);
bool Superficie_Info(const TSuperficie* s, TInfoSuperficie& info);
// The masks or palette of a section as created; null for other surfaces.
const uint32_t* Superficie_Colores(const TSuperficie* s, int* num);

// Error code of the calling thread's last failed call.
uint32_t Error_Ultimo();
void Error_Pon(uint32_t codigo);

// System colours, as the device's system-colour query answers them: index n, with or without the
// index flag 0x40000000. Unknown indices answer 0.
constexpr uint32_t INDICE_COLOR_SISTEMA = 0x40000000u;
constexpr int kNumColoresSistema = 31;
uint32_t Color_Sistema(uint32_t indice);
// Changes one system colour (a theme; tests). Returns false for an unknown index.
bool Pon_Color_Sistema(int indice, uint32_t color);
// Restores the default scheme.
void Colores_Sistema_Defecto();

}  // namespace plat
