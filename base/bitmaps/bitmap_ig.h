// A bitmap of the platform's drawing layer owned together with a memory context that has it
// selected, and, for a device-independent section, the pointer to its pixels.
#pragma once
#include <cstdint>

#include "platform/draw/superficie.h"

// Channel masks of 16-bit (RGB 565) and 32-bit sections; false for other depths.
bool Mascaras_RGB(uint32_t mascaras[3], int bits);
// For 16 and 32 bits: the masks go right after the header and the compression becomes bit fields.
void Pon_Mascaras_Cabecera(plat::TInfoDib& info);

class TBitmapIG {
public:
    TBitmapIG() = default;
    ~TBitmapIG() { Libera(); }
    TBitmapIG(const TBitmapIG&) = delete;
    TBitmapIG& operator=(const TBitmapIG&) = delete;

    // Deletes the context and the bitmap; width, height and depth stay.
    void Libera();
    // A bitmap and a memory context compatible with the given context.
    bool Crea_Compatible(plat::TContexto* dc, int ancho, int alto);
    // A section on the screen's context; a depth below 1 takes the screen's.
    bool Crea_DIB(int ancho, int alto, int bits);
    // True at once when the same section exists; otherwise made anew.
    bool Asegura(int ancho, int alto, int bits);

    // Bytes of the section's pixels (rows of whole words); 0 without pixels.
    int BitsSize() const;
    uint32_t error = 0;  // system error code of the last failure

    plat::TContexto* hdc = nullptr;
    plat::TSuperficie* hbitmap = nullptr;
    void* pixels = nullptr;
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t bits = 0;

private:
    plat::TSuperficie* anterior_ = nullptr;  // the object the bitmap replaced in the context
};
