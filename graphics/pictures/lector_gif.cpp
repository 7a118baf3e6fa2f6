/*
 * Reads a GIF whole into memory and turns its images into palette bitmaps. Lee_Fichero_GIF walks
 * the blocks with one TLectorGIF, whose position advances with each read, so fields have to be
 * taken in file order. For an image it picks the colour table, joins the sub-blocks and has
 * Decodifica_LZW write the rows through Guarda_Fila. Short or malformed data raise TErrorGIF at
 * whatever depth they are met; Lee_Fichero_GIF catches it and returns false with an error text.
 * Lee_Cabecera_GIF works apart from this and reads just the first 13 bytes.
 */
#include "graphics/pictures/lector_gif.h"

#include <cstring>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "graphics/bitmaps/dib_ig.h"

namespace {

constexpr int kMaxCodigos = 4096;
// A code of at least 3 bits yields at most 4096 pixels: a picture larger than this many pixels per
// byte of remaining data cannot be in the file.
constexpr int64_t kPixelsPorByte = 4096 * 8 / 3 + 1;

// Thrown by the reader for data that ends early or cannot be a GIF image.
struct TErrorGIF {};

// A forward cursor over bytes it does not own: the buffer must outlive the reader and the pointers
// that Bytes returns.
class TLectorGIF {
public:
    TLectorGIF(const uint8_t* datos, size_t n) : d_(datos), n_(n) {}

    uint8_t Byte() {
        if (p_ >= n_) throw TErrorGIF{};
        return d_[p_++];
    }
    uint16_t U16() {
        uint16_t lo = Byte();
        return static_cast<uint16_t>(lo | (Byte() << 8));
    }
    const uint8_t* Bytes(size_t k) {
        // p_ never passes n_, so the subtraction cannot wrap, while p_ + k could for a huge k.
        if (k > n_ - p_) throw TErrorGIF{};
        const uint8_t* r = d_ + p_;
        p_ += k;
        return r;
    }
    bool Fin() const { return p_ >= n_; }
    size_t Restante() const { return n_ - p_; }

    // Skips a chain of sub-blocks up to its terminator.
    void Salta_Subbloques() {
        // Each sub-block starts with its length, 1 to 255; a length of 0 ends the chain and is
        // consumed too.
        for (uint8_t k = Byte(); k != 0; k = Byte()) Bytes(k);
    }
    // The data of a chain of sub-blocks, joined.
    void Junta_Subbloques(std::vector<uint8_t>& v) {
        for (uint8_t k = Byte(); k != 0; k = Byte()) {
            const uint8_t* b = Bytes(k);
            v.insert(v.end(), b, b + k);
        }
    }

private:
    const uint8_t* d_;
    size_t n_;
    size_t p_ = 0;
};

// Stores one row of indices at its picture row, packed to the bitmap's depth.
void Guarda_Fila(TDibIG& dib, int fila, const std::vector<uint8_t>& indices) {
    uint8_t* f = dib.GetBits() + int64_t(fila) * dib.LineSizeBytes();
    int ancho = dib.Width();
    switch (dib.Bits_Per_Pixel()) {
        case 1:
            // Pixels are merged in with OR, so the row has to start as zeros. The leftmost pixel
            // takes the highest bit: x = 10 sets mask 0x20 in byte 1.
            std::memset(f, 0, static_cast<size_t>((ancho + 7) / 8));
            for (int x = 0; x < ancho; ++x)
                if (indices[x] & 1) f[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
            break;
        case 4:
            std::memset(f, 0, static_cast<size_t>((ancho + 1) / 2));
            // Even x goes to the high half of the byte, odd x to the low half.
            for (int x = 0; x < ancho; ++x) f[x >> 1] |= static_cast<uint8_t>((indices[x] & 15) << ((x & 1) ? 0 : 4));
            break;
        default: std::memcpy(f, indices.data(), static_cast<size_t>(ancho)); break;
    }
}

// The row of the picture that the n-th decoded row belongs to.
int Fila_Entrelazada(int n, int alto) {
    static const int inicio[4] = {0, 4, 2, 1};
    static const int paso[4] = {8, 8, 4, 2};
    for (int pasada = 0; pasada < 4; ++pasada) {
        // Rows in this pass, rounded up; a picture too short to reach the pass has none. With alto
        // = 10 the passes hold 2, 1, 2 and 5 rows, so n = 3 skips the first two passes and gives
        // row 2.
        int filas = inicio[pasada] < alto ? (alto - inicio[pasada] + paso[pasada] - 1) / paso[pasada] : 0;
        if (n < filas) return inicio[pasada] + n * paso[pasada];
        n -= filas;
    }
    return -1;
}

// LZW decoding of the image data into the bitmap's rows. The data must yield every pixel.
void Decodifica_LZW(const std::vector<uint8_t>& datos, int tam_inicial, TDibIG& dib, bool entrelazado) {
    if (tam_inicial < 2 || tam_inicial > 9) throw TErrorGIF{};
    int ancho = dib.Width();
    int alto = dib.AHeight();
    // Codes below borra are the colour indices themselves, borra resets the table and fin ends the
    // data, so the first free code is borra + 2. With tam_inicial = 2 these are 4, 5 and 6, read
    // at first as 3-bit codes.
    const int borra = 1 << tam_inicial;
    const int fin = borra + 1;
    std::vector<uint16_t> prefijo(kMaxCodigos);
    std::vector<uint8_t> sufijo(kMaxCodigos);
    std::vector<uint8_t> pila(kMaxCodigos + 1);
    for (int i = 0; i < borra && i < kMaxCodigos; ++i) sufijo[static_cast<size_t>(i)] = static_cast<uint8_t>(i);

    std::vector<uint8_t> fila(static_cast<size_t>(ancho));
    int x = 0, filas = 0;
    auto emite = [&](uint8_t indice) {
        // Pixels beyond the last row are dropped, since the final code's string may run past the
        // end of the picture.
        if (filas >= alto) return;
        fila[static_cast<size_t>(x++)] = indice;
        if (x == ancho) {
            Guarda_Fila(dib, entrelazado ? Fila_Entrelazada(filas, alto) : filas, fila);
            x = 0;
            ++filas;
        }
    };

    int tam = tam_inicial + 1;
    int siguiente = borra + 2;
    int anterior = -1;
    uint8_t primero = 0;
    uint32_t acumulado = 0;
    int bits = 0;
    size_t pos = 0;
    while (filas < alto) {
        while (bits < tam) {
            if (pos >= datos.size()) throw TErrorGIF{};
            // Codes are packed lowest bit first and may straddle bytes. Fewer than 12 bits are
            // waiting when a byte is added, so the 32-bit accumulator cannot overflow.
            acumulado |= uint32_t(datos[pos++]) << bits;
            bits += 8;
        }
        int codigo = static_cast<int>(acumulado & ((1u << tam) - 1));
        acumulado >>= tam;
        bits -= tam;
        if (codigo == borra) {
            tam = tam_inicial + 1;
            siguiente = borra + 2;
            anterior = -1;
            continue;
        }
        if (codigo == fin) break;
        // The first code after a reset has no predecessor: it must be a plain colour and adds no
        // table entry.
        if (anterior < 0) {
            if (codigo >= borra) throw TErrorGIF{};
            primero = static_cast<uint8_t>(codigo);
            emite(primero);
            anterior = codigo;
            continue;
        }
        int actual = codigo;
        int n = 0;
        if (codigo > siguiente || (codigo == siguiente && siguiente >= kMaxCodigos)) throw TErrorGIF{};
        // The code about to be defined may already be used: it means the previous string followed
        // by that string's first pixel. That pixel goes on the stack first because it is emitted
        // last. With tam_inicial = 2, codes 1 and 6 after a reset yield 1, then 1 1.
        if (codigo == siguiente) {
            pila[static_cast<size_t>(n++)] = primero;
            actual = anterior;
        }
        // The prefix chain gives the string from its last pixel to its first, hence the stack. The
        // length test keeps the writes within pila, which has one extra place for the root colour
        // pushed after the loop.
        while (actual >= borra) {
            if (n >= kMaxCodigos) throw TErrorGIF{};
            pila[static_cast<size_t>(n++)] = sufijo[static_cast<size_t>(actual)];
            actual = prefijo[static_cast<size_t>(actual)];
        }
        primero = static_cast<uint8_t>(actual);
        pila[static_cast<size_t>(n++)] = primero;
        while (n > 0) emite(pila[static_cast<size_t>(--n)]);
        // The new entry is the previous string plus the first pixel of this one. Once 4096 codes
        // exist the table stays as it is until a reset code.
        if (siguiente < kMaxCodigos) {
            prefijo[static_cast<size_t>(siguiente)] = static_cast<uint16_t>(anterior);
            sufijo[static_cast<size_t>(siguiente)] = primero;
            ++siguiente;
            // The code width grows as soon as the next free code no longer fits: from 3 to 4 bits
            // when siguiente reaches 8. It stops at 12 bits, enough for code 4095.
            if (siguiente == (1 << tam) && tam < 12) ++tam;
        }
        anterior = codigo;
    }
    if (filas < alto) throw TErrorGIF{};
}

void Pon_Error(DString* error, const char* texto, const char* nombre) {
    if (!error) return;
    *error = texto;
    *error += nombre;
}

}  // namespace

bool Lee_Cabecera_GIF(const char* nombre, int& ancho, int& alto, int& bits) {
    uint8_t c[13];
    TFicheroKVX f;
    if (!f.Abre(nombre, ABRE_LECTURA | ABRE_BINARIO)) return false;
    if (f.FileSize64() < 13 || !f.LeeBytes(c, 13)) return false;
    // The outputs are written only after the signature matches, so a failed call leaves them
    // unchanged. Sizes are stored low byte first.
    if (std::memcmp(c, "GIF87a", 6) != 0 && std::memcmp(c, "GIF89a", 6) != 0) return false;
    ancho = c[6] | (c[7] << 8);
    alto = c[8] | (c[9] << 8);
    bits = (c[10] & 0x80) ? (c[10] & 7) + 1 : 8;
    return true;
}

bool Lee_Fichero_GIF(const char* nombre, TDibIG& dib, DString* error) {
    // Read whole through the typed file, so that archive members are read too.
    std::vector<uint8_t> fichero;
    {
        TFicheroKVX f;
        if (!f.Abre(nombre, ABRE_LECTURA | ABRE_BINARIO)) {
            Pon_Error(error, "Error opening gif:", nombre);
            return false;
        }
        int64_t n = f.FileSize64();
        // The upper limit is there because LeeBytes is given the count as an int; 13 bytes are the
        // signature and the logical screen fields.
        if (n < 13 || n > INT32_MAX) {
            Pon_Error(error, "Error 2 opening gif", nombre);
            return false;
        }
        fichero.resize(static_cast<size_t>(n));
        if (!f.LeeBytes(fichero.data(), static_cast<int>(n))) {
            Pon_Error(error, "Error opening gif:", nombre);
            return false;
        }
    }
    if (std::memcmp(fichero.data(), "GIF8", 4) != 0) {
        Pon_Error(error, "Error 2 opening gif", nombre);
        return false;
    }
    try {
        TLectorGIF r(fichero.data(), fichero.size());
        r.Bytes(10);
        uint8_t empaquetado = r.Byte();
        r.Bytes(2);
        uint32_t tabla_global[256] = {};
        int colores_global = 0;
        auto lee_tabla = [&r](uint32_t* tabla, uint8_t packed) {
            // The low three bits give the table size, from 2 to 256 entries: a value of 1 means 4
            // colours in 12 bytes. The file's red, green, blue triples become 0xRRGGBB values.
            int n = 1 << ((packed & 7) + 1);
            const uint8_t* e = r.Bytes(static_cast<size_t>(n) * 3);
            for (int i = 0; i < n; ++i)
                tabla[i] = uint32_t(e[3 * i + 2]) | (uint32_t(e[3 * i + 1]) << 8) | (uint32_t(e[3 * i]) << 16);
            return n;
        };
        if (empaquetado & 0x80) colores_global = lee_tabla(tabla_global, empaquetado);

        int transparente = -1;
        int imagenes = 0;
        while (!r.Fin()) {
            uint8_t etiqueta = r.Byte();
            if (etiqueta == ';') break;
            if (etiqueta == '!') {
                uint8_t tipo = r.Byte();
                if (tipo == 0xF9) {
                    // Graphic control: flags, delay, transparent index.
                    uint8_t k = r.Byte();
                    const uint8_t* cuerpo = r.Bytes(k);
                    if (k == 4 && (cuerpo[0] & 1)) transparente = cuerpo[3];
                    // A zero length was already the terminator of the chain; skipping sub-blocks
                    // here would swallow the next block.
                    if (k == 0) continue;
                }
                r.Salta_Subbloques();
                continue;
            }
            if (etiqueta != ',') continue;

            // The image's position on the logical screen is passed over: the bitmap takes the
            // image's own size.
            r.Bytes(4);
            int ancho = r.U16();
            int alto = r.U16();
            uint8_t packed = r.Byte();
            uint32_t tabla_local[256] = {};
            const uint32_t* tabla = tabla_global;
            int colores = colores_global;
            if (packed & 0x80) {
                colores = lee_tabla(tabla_local, packed);
                tabla = tabla_local;
            }
            int tam_inicial = r.Byte();
            // Checked before the bitmap is allocated, so a few bytes cannot claim a huge picture:
            // 100 remaining bytes allow at most 1092300 pixels.
            if (ancho < 1 || alto < 1 || int64_t(ancho) * alto > int64_t(r.Restante()) * kPixelsPorByte)
                throw TErrorGIF{};
            int bits = colores <= 2 ? 1 : colores <= 16 ? 4 : 8;
            uint32_t paleta[256];
            int num = colores > 0 ? colores : 2;
            // Entries beyond the table are white. With no table at all, entry 0 becomes black,
            // giving a black and white 1-bit picture.
            for (int i = 0; i < 256; ++i) paleta[i] = i < colores ? tabla[i] : 0xFFFFFF;
            if (colores == 0) paleta[0] = 0;
            if (transparente >= 0) num = 256;

            std::vector<uint8_t> datos;
            r.Junta_Subbloques(datos);
            TDibIG nuevo;
            // The negative height makes the bitmap top-down, so Guarda_Fila can use the picture
            // row directly as the storage row.
            if (!nuevo.Crea(ancho, -alto, bits, num, paleta)) throw TErrorGIF{};
            Decodifica_LZW(datos, tam_inicial, nuevo, (packed & 0x40) != 0);
            // Swapped in only after complete decoding: an image that fails halfway never reaches
            // the caller's bitmap.
            dib.Swap(nuevo);
            ++imagenes;
        }
        if (imagenes == 0) throw TErrorGIF{};
    } catch (const TErrorGIF&) {
        Pon_Error(error, "Error 3 opening gif", nombre);
        return false;
    }
    return true;
}
