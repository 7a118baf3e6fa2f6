/*
 * Builds a raster file completely in memory and writes it to disk in one go, so a failure while
 * encoding leaves an existing file alone. Escribe_RMAP makes the pyramid by repeated halving and
 * passes it to Escribe_RMAP_Niveles, which cuts the levels into cells, compresses them with zlib
 * and appends them to one byte buffer. File positions aren't known in advance, so offset fields
 * are first written as zeros and patched when the data they point to is about to be appended. An
 * offset left at zero marks something absent.
 */
#include "tools/cdem/salida_bytes.h"
#include "tools/demo_maps/escritor_rmap.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

// Only the vector that matches the depth gets elements, all zero; the other two are emptied. The
// palette is left alone, so whoever creates an 8-bit image must fill it.
void TImagenDemo::Crea(int w, int h, int b) {
    ancho = w;
    alto = h;
    bits = b;
    size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    rgb.assign(b == 24 ? n * 3 : 0, 0);
    indices.assign(b == 8 ? n : 0, 0);
    muestras.assign(b == 16 ? n : 0, 0);
}

// An odd last column or row is dropped: a width of 5 gives 2, and the pixels read are 0 to 3. That
// keeps 2x + 1 and 2y + 1 inside the source. A side of 1 gives 0.
TImagenDemo Reduce_Mitad(const TImagenDemo& a) {
    TImagenDemo r;
    r.Crea(a.ancho / 2, a.alto / 2, a.bits);
    r.paleta = a.paleta;
    for (int y = 0; y < r.alto; ++y)
        for (int x = 0; x < r.ancho; ++x) {
            size_t p[4] = {size_t(2 * y) * a.ancho + 2 * x, size_t(2 * y) * a.ancho + 2 * x + 1,
                           size_t(2 * y + 1) * a.ancho + 2 * x, size_t(2 * y + 1) * a.ancho + 2 * x + 1};
            size_t q = size_t(y) * r.ancho + x;
            if (a.bits == 24) {
                for (int k = 0; k < 3; ++k) {
                    int s = 0;
                    for (size_t i : p) s += a.rgb[i * 3 + k];
                    r.rgb[q * 3 + k] = static_cast<uint8_t>((s + 2) / 4);
                }
            } else if (a.bits == 8) {
                // Indices can't be averaged: the mean of entries 2 and 10 would be entry 6, whose
                // colour may have nothing to do with either.
                r.indices[q] = a.indices[p[0]];
            } else {
                int s = 0;
                for (size_t i : p) s += a.muestras[i];
                // Integer division truncates towards zero, so negative sums need their own form to
                // round halves up as well: a sum of 6 (1.5) gives 8 / 4 = 2, and -6 (-1.5) gives
                // -(7 / 4) = -1.
                r.muestras[q] = static_cast<int16_t>(s >= 0 ? (s + 2) / 4 : -((-s + 1) / 4));
            }
        }
    return r;
}

// The low bits are cut, not rounded: (255, 128, 0) becomes 31, 32, 0, which is 0xFC00.
uint16_t A_565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Repeating the top bits in the freed low ones keeps both ends of the range: 31 widens to 248 + 7
// = 255 and 0 stays 0, where a plain shift would stop at 248.
void De_565(uint16_t v, uint8_t& r, uint8_t& g, uint8_t& b) {
    int r5 = (v >> 11) & 31, g6 = (v >> 5) & 63, b5 = v & 31;
    r = static_cast<uint8_t>((r5 << 3) | (r5 >> 2));
    g = static_cast<uint8_t>((g6 << 2) | (g6 >> 4));
    b = static_cast<uint8_t>((b5 << 3) | (b5 >> 2));
}

namespace {

using TSalida = TSalidaBytes;

// The cell's rows in the file's depth, each padded to whole 32-bit words.
std::vector<uint8_t> Filas_Celda(const TImagenDemo& n, int x0, int y0, int w, int h, int bits) {
    // Five pixels of 24 bits are 120 bits, which makes 4 words or 16 bytes: 15 of pixels and one
    // of padding, left at zero. The depth must suit the image: 8 reads its indices and 24 its rgb.
    int fila = ((w * bits + 31) / 32) * 4;
    std::vector<uint8_t> d(static_cast<size_t>(fila) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t s = size_t(y0 + y) * n.ancho + (x0 + x);
            uint8_t* p = d.data() + size_t(y) * fila;
            if (bits == 8) {
                p[x] = n.indices[s];
            } else if (bits == 24) {
                // The file holds blue first, the reverse of the order in memory.
                p[x * 3] = n.rgb[s * 3 + 2];
                p[x * 3 + 1] = n.rgb[s * 3 + 1];
                p[x * 3 + 2] = n.rgb[s * 3];
            } else {
                // A 16-bit image passes its samples through with their sign bits, while an RGB
                // image is packed to 565. Both go out low byte first.
                uint16_t v = n.bits == 16 ? static_cast<uint16_t>(n.muestras[s])
                                          : A_565(n.rgb[s * 3], n.rgb[s * 3 + 1], n.rgb[s * 3 + 2]);
                p[x * 2] = static_cast<uint8_t>(v);
                p[x * 2 + 1] = static_cast<uint8_t>(v >> 8);
            }
        }
    return d;
}

}  // namespace

bool Escribe_RMAP(const char* fichero, const TImagenDemo& imagen, const TOpcionesRMAP& o,
                  std::vector<TImagenDemo>* niveles_out, std::string& error) {
    std::vector<TImagenDemo> niveles;
    niveles.push_back(imagen);
    int cuenta = o.niveles;
    if (cuenta < 0) {
        // This halves as Reduce_Mitad does, so the count agrees with the levels made below. For
        // 1000 x 600 and cells of 256 the sizes run 1000 x 600, 500 x 300, 250 x 150: three
        // levels.
        cuenta = 1;
        int w = imagen.ancho, h = imagen.alto;
        while (w > o.celda || h > o.celda) {
            w /= 2;
            h /= 2;
            ++cuenta;
        }
    }
    while (static_cast<int>(niveles.size()) < cuenta) niveles.push_back(Reduce_Mitad(niveles.back()));
    const bool ok = Escribe_RMAP_Niveles(fichero, niveles, o, error);
    // The levels are moved out after the write, which still reads them, and the caller gets them
    // even when the write failed.
    if (niveles_out) *niveles_out = std::move(niveles);
    return ok;
}

bool Escribe_RMAP_Niveles(const char* fichero, const std::vector<TImagenDemo>& niveles,
                          const TOpcionesRMAP& o, std::string& error) {
    if (niveles.empty()) {
        error = "no level to write";
        return false;
    }
    const TImagenDemo& imagen = niveles[0];
    const int cuenta = static_cast<int>(niveles.size());
    int signo = o.alto_positivo ? 1 : -1;
    TSalida s;
    const char magia[] = "QuorvGPSRasterImage";
    // The 19 letters go in without the terminating zero.
    s.b.insert(s.b.end(), magia, magia + 19);
    s.I32(o.version);
    // The header grows with the version: one more word from 6 on and a second from 7 on, which
    // shifts all that follows.
    if (o.version >= 6) s.I32(0);
    if (o.version >= 7) s.I32(0);
    s.I32(imagen.ancho);
    s.I32(signo * imagen.alto);
    s.I32(o.bits);
    s.I32(0);
    s.I32(o.celda);
    s.I32(o.celda);
    size_t pos_extra = s.b.size();
    s.I64(0);
    // The palette count is present at every depth, as 0 above 8 bits; the colours follow only up
    // to 8 bits.
    s.I32(o.bits <= 8 ? static_cast<int32_t>(imagen.paleta.size()) : 0);
    if (o.bits <= 8)
        for (uint32_t c : imagen.paleta) s.I32(static_cast<int32_t>(c));
    s.I32(cuenta);
    size_t pos_niveles = s.b.size();
    for (int i = 0; i < cuenta; ++i) s.I64(0);
    for (int i = 0; i < cuenta; ++i) {
        // An absent level still counts in the header and keeps its table entry, but the entry
        // stays 0 and no data is written for it.
        if (std::find(o.ausentes.begin(), o.ausentes.end(), i) != o.ausentes.end()) continue;
        const TImagenDemo& n = niveles[static_cast<size_t>(i)];
        // Rounded up so that a partial cell counts: a width of 520 with cells of 128 gives 647 /
        // 128 = 5.
        int cx = (n.ancho + o.celda - 1) / o.celda, cy = (n.alto + o.celda - 1) / o.celda;
        s.Pon_I64(pos_niveles + size_t(i) * 8, static_cast<int64_t>(s.b.size()));
        s.I32(n.ancho);
        s.I32(signo * n.alto);
        s.I32(cx);
        s.I32(cy);
        size_t tabla = s.b.size();
        for (int k = 0; k < cx * cy; ++k) s.I64(0);
        for (int yy = 0; yy < cy; ++yy)
            for (int xx = 0; xx < cx; ++xx) {
                s.Pon_I64(tabla + size_t(xx + yy * cx) * 8, static_cast<int64_t>(s.b.size()));
                int x0 = xx * o.celda, y0 = yy * o.celda;
                // Cells at the right and bottom edges are stored at their real size, not padded:
                // the fifth cell of a 520-wide level is 520 - 512 = 8 pixels wide.
                int w = std::min(o.celda, n.ancho - x0), h = std::min(o.celda, n.alto - y0);
                std::vector<uint8_t> filas = Filas_Celda(n, x0, y0, w, h, o.bits);
                // zlib needs room for the worst case. compress2 then lowers largo to the bytes
                // really used, and just those are appended.
                uLongf largo = compressBound(static_cast<uLong>(filas.size()));
                std::vector<uint8_t> z(largo);
                if (compress2(z.data(), &largo, filas.data(), static_cast<uLong>(filas.size()), 6) != Z_OK) {
                    error = "compression failed";
                    return false;
                }
                s.I32(2);
                s.I32(w);
                s.I32(signo * h);
                s.I32(static_cast<int32_t>(largo));
                s.b.insert(s.b.end(), z.begin(), z.begin() + static_cast<std::ptrdiff_t>(largo));
            }
    }
    if (o.con_extra) {
        s.Pon_I64(pos_extra, static_cast<int64_t>(s.b.size()));
        s.I32(1);
        s.I32(static_cast<int32_t>(o.extra.size()));
        s.b.insert(s.b.end(), o.extra.begin(), o.extra.end());
    }
    FILE* f = std::fopen(fichero, "wb");
    if (!f) {
        error = std::string("cannot write ") + fichero;
        return false;
    }
    bool ok = std::fwrite(s.b.data(), 1, s.b.size(), f) == s.b.size();
    // fclose stands first so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = std::string("cannot write ") + fichero;
    return ok;
}
