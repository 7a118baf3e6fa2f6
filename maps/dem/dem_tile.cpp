/*
 * Unpacks a bit-coded elevation tile into 16-bit rows, predicting samples from ones already
 * decoded and adding stored residuals. The bitmap entry point passes its pixel memory to the raw
 * one, which checks the sizes, presents the bytes as 32-bit words and runs the decoder. Decoding
 * order matters because predictions read the finished output. A failure part way leaves the
 * samples already written in the caller's buffer.
 */
#include "maps/dem/dem_tile.h"

#include <cstring>
#include <vector>

#include "base/bits/lector_bits.h"
#include "graphics/bitmaps/dib_ig.h"

namespace {

int Decodifica(TLectorBits& lb, int ancho, int alto, int stride, int16_t* m) {
    int modo = lb.Lee(2, false);
    if (lb.fuera) return 0;
    if (modo == 0) {
        std::memset(m, 0, sizeof(int16_t) * static_cast<size_t>(alto) * static_cast<size_t>(stride));
        return 1;
    }
    // The closing transposition swaps in place with ancho as the row step, so it needs a square
    // tile without padding.
    if (modo == 2 && (ancho != alto || stride != ancho)) return 0;
    int w0 = lb.Lee(5, false);
    int ancho_inicio = 16;
    for (int y = 0; y < alto; ++y) {
        int16_t* fila = m + static_cast<int64_t>(y) * stride;
        const int16_t* arriba = y > 0 ? fila - stride : nullptr;
        int codigo = lb.Lee(3, false);
        if (lb.fuera || codigo > 3) return 0;
        int bloques = 1 << codigo;
        // Row 0 starts with a 16-bit value. Later rows read w0 bits, a difference from the sample
        // above when w0 is under 16: above 500, a read of -3 gives 497.
        int primero = lb.Lee(ancho_inicio, true);
        if (y > 0 && ancho_inicio < 16) primero += arriba[0];
        fila[0] = static_cast<int16_t>(primero);
        ancho_inicio = w0;
        int largo = ancho / bloques;
        for (int k = 0; k < bloques; ++k) {
            int pred = lb.Lee(3, false);
            int c = lb.Lee(4, false);
            if (lb.fuera || pred > 3 || (pred >= 2 && !arriba)) return 0;
            // c = 3 gives 4-bit residuals; c = 15 gives 16 bits, which hold the sample itself,
            // without prediction.
            int t = c > 0 ? c + 1 : 0;
            int desde = k * largo, hasta = (k + 1) * largo;
            if (desde == 0) desde = 1;
            for (int x = desde; x < hasta; ++x) {
                int r = lb.Lee(t, true);
                if (lb.fuera) return 0;
                int v;
                if (t == 16) {
                    v = r;
                } else {
                    int L = fila[x - 1];
                    switch (pred) {
                        case 0: v = L + r; break;
                        // Continues the last step: 10 then 13 predicts 16. At x = 1 there is no
                        // earlier step, so L alone is used.
                        case 1: v = L + (x >= 2 ? L - fila[x - 2] : 0) + r; break;
                        case 2: v = ((L + arriba[x]) >> 1) + r; break;
                        default: v = arriba[x] + r; break;
                    }
                }
                fila[x] = static_cast<int16_t>(v);
            }
        }
    }
    if (modo == 2)
        for (int y = 0; y < ancho; ++y)
            for (int x = y + 1; x < ancho; ++x) std::swap(m[y * ancho + x], m[x * ancho + y]);
    return 1;
}

}  // namespace

int Descomprime_Dem16(const uint8_t* datos, int longitud, int ancho, int alto, int stride, int16_t* muestras) {
    if (!datos || longitud < 1 || ancho < 1 || alto < 1 || stride < ancho || !muestras) return 0;
    // Words of the data: straight from the bytes when they are aligned whole words, else a copy.
    std::vector<uint32_t> copia;
    const uint32_t* palabras;
    int n = longitud / 4;
    if (reinterpret_cast<uintptr_t>(datos) % alignof(uint32_t) == 0 && longitud % 4 == 0) {
        palabras = reinterpret_cast<const uint32_t*>(datos);
    } else {
        n = (longitud + 3) / 4;
        copia.assign(static_cast<size_t>(n), 0);
        // Bytes 1, 2, 3, 4, 5 become 0x04030201 and 0x00000005, with zeros filling the last word.
        for (int i = 0; i < longitud; ++i) copia[static_cast<size_t>(i / 4)] |= uint32_t(datos[i]) << (8 * (i % 4));
        palabras = copia.data();
    }
    TLectorBits lb(palabras, n);
    try {
        return Decodifica(lb, ancho, alto, stride, muestras);
    } catch (const char*) {
        return 0;
    }
}

int Descomprime_Dib_Dem(const uint8_t* datos, int longitud, TDibIG& dib) {
    if (dib.Bits_Per_Pixel() != 16 || !dib.GetBits()) return 0;
    return Descomprime_Dem16(datos, longitud, dib.Width(), dib.AHeight(), dib.LineSizeBytes() / 2,
                             reinterpret_cast<int16_t*>(dib.GetBits()));
}
