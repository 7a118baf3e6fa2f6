// BMP and CBMP files of TDibIG. Both are read through the typed file, so they come from plain
// files, archive members and memory alike. Every field is little-endian and is taken apart byte by
// byte; sizes from the file are checked against what the file still holds before anything is
// reserved.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "base/files/fichero_kvx.h"
#include "base/files/zip_utils.h"
#include "graphics/bitmaps/dib_ig.h"

namespace {

constexpr uint16_t kTipoBMP = 19778;  // "BM"
constexpr const char kMagiaCBMP[] = "QuorvGPS Bitmap file";
// The terminating zero of the text is not counted: it is neither written nor compared.
constexpr int kLonMagiaCBMP = 20;
constexpr int kPasoProgreso = 10000;
// zlib never expands data by more than this factor; a stated size above it cannot be true.
constexpr int64_t kRazonMaxZlib = 1032;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    // Each byte is widened to unsigned before its shift, so a high byte of 128 or more does not
    // run into the sign bit of an int.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// The same 32 bits are taken as signed, which lets a negative height through and makes absurd
// sizes show up as negative, where the checks catch them.
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

void Pon16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Pon32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool Lee16(TFicheroKVX& f, uint16_t& v) {
    uint8_t b[2];
    // A short read returns before v is assigned, so the caller's value stays as it was.
    if (!f.LeeBytes(b, 2)) return false;
    v = U16(b);
    return true;
}
bool Lee32(TFicheroKVX& f, int32_t& v) {
    uint8_t b[4];
    if (!f.LeeBytes(b, 4)) return false;
    v = I32(b);
    return true;
}
bool Guarda16(TFicheroKVX& f, uint32_t v) {
    uint8_t b[2];
    Pon16(b, v);
    return f.GuardaBytes(b, 2);
}
bool Guarda32(TFicheroKVX& f, uint32_t v) {
    uint8_t b[4];
    Pon32(b, v);
    return f.GuardaBytes(b, 4);
}

// Bytes between the position and the end of the file.
int64_t Restante(TFicheroKVX& f) {
    // A position past the end counts as nothing left, so comparing a size with the result refuses
    // it.
    int64_t r = f.FileSize64() - f.PosActual64();
    return r < 0 ? 0 : r;
}

bool Error_BMP(DString* error, const char* detalle) {
    if (error) {
        *error = "Error reading the BMP file.";
        *error += detalle;
    }
    // The result is false in each case, which lets callers report and leave in one statement; a
    // null error is accepted.
    return false;
}

// Inflates a zlib block into exactly capacidad bytes; a stream that gives more or less is refused.
bool Infla_Exacto(const uint8_t* origen, int n, uint8_t* destino, int capacidad) {
    // lon goes in as the room available and is compared with it after the call, so a short stream
    // fails even if the inflater itself reports success.
    int32_t lon = capacidad;
    return Desenzipa_MEM_MEM(origen, n, destino, lon) && lon == capacidad;
}

// Reads the two sizes of a compressed block and the block itself, checked against the file; then
// inflates it into the destination, whose size is capacidad.
bool Lee_Bloque_Comprimido(TFicheroKVX& f, uint8_t* destino, int capacidad, int extra) {
    int32_t tam = 0, comprimido = 0;
    if (!Lee32(f, tam) || !Lee32(f, comprimido)) return false;
    // The stated size must match the destination exactly. The compressed size is used for an
    // allocation next, so it must be positive and no larger than the rest of the file; a negative
    // one would turn into a huge unsigned count.
    if (tam != capacidad || comprimido <= 0 || comprimido > Restante(f)) return false;
    // The extra bytes are spare room behind the compressed data. They are not filled, and the
    // inflater is told the length without them.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[static_cast<size_t>(comprimido) + extra]);
    if (!buffer || !f.LeeBytes(buffer.get(), comprimido)) return false;
    return Infla_Exacto(buffer.get(), comprimido, destino, capacidad);
}

bool Guarda_Bloque_Comprimido(TFicheroKVX& f, const uint8_t* datos, int n) {
    int32_t lon = 0;
    // The compressed buffer belongs to this function from here on and is released on every return.
    // The order written below, full size, compressed size and then the data, is the one
    // Lee_Bloque_Comprimido expects.
    std::unique_ptr<char[]> buffer(Enzipa_MEM_MEM(datos, n, lon));
    if (!buffer) return false;
    return Guarda32(f, static_cast<uint32_t>(n)) && Guarda32(f, static_cast<uint32_t>(lon)) &&
           f.GuardaBytes(buffer.get(), lon);
}

// The values are as stated in the file and have not been checked against each other. A non-zero
// plano announces a second compressed block with the transparency plane, and alto keeps its sign.
struct TCabeceraCBMP {
    uint16_t version = 0;
    int32_t ancho = 0, alto = 0, bits = 0, plano = 0;
    uint16_t constante = 0, compresion = 0;
};

// Magic, version and the fields every version has; false on a mismatch or a version above 3.
bool Lee_Cabecera_CBMP(TFicheroKVX& f, TCabeceraCBMP& c) {
    char magia[kLonMagiaCBMP];
    if (!f.LeeBytes(magia, kLonMagiaCBMP) || std::memcmp(magia, kMagiaCBMP, kLonMagiaCBMP) != 0) return false;
    // Versions 0 to 3 pass. The caller needs the number afterwards, as the fields that follow this
    // common part depend on it.
    if (!Lee16(f, c.version) || c.version > 3) return false;
    // The calls run left to right and stop at the first failure, so their order is the file layout
    // and must match what Guarda_CBMP writes.
    return Lee32(f, c.ancho) && Lee32(f, c.alto) && Lee32(f, c.bits) && Lee32(f, c.plano) && Lee16(f, c.constante) &&
           Lee16(f, c.compresion);
}

}  // namespace

// ---- BMP ----------------------------------------------------------------------------------------

bool TDibIG::Read_BMP_FicheroKVX(TFicheroKVX& f, bool con_cabecera, DString* error, TMonitorProc* monitor) {
    int64_t offset_pixels = 0;
    if (con_cabecera) {
        uint8_t cab[14];
        if (!f.LeeBytes(cab, 14) || U16(cab) != kTipoBMP) return Error_BMP(error, " 1");
        uint32_t offset = U32(cab + 10);
        // The file counts the offset from its start; the 14 bytes already read are taken off. An
        // offset of 0 means that none is stated, and the pixels are then expected right after the
        // colour table.
        offset_pixels = offset ? int64_t(offset) - 14 : 0;
    }
    int32_t tam_cabecera = 0;
    if (!Lee32(f, tam_cabecera)) return Error_BMP(error, " 2");
    // The size tells the two accepted headers apart: 12 bytes for the old core header, 40 for the
    // usual one. It also bounds the next read, since 40 - 4 just fills the 36 bytes of resto.
    if (tam_cabecera != 12 && tam_cabecera != 40) return Error_BMP(error, " 3");
    uint8_t resto[36];
    if (!f.LeeBytes(resto, tam_cabecera - 4)) return Error_BMP(error, " Invalid PM 1.x DIB Header");

    int32_t ancho, alto;
    uint16_t planos, bits;
    uint32_t compresion = 0, colores = 0;
    if (tam_cabecera == 12) {
        // The short header has unsigned 16-bit sizes and no compression or colour count, so those
        // two keep their zero.
        ancho = U16(resto);
        alto = U16(resto + 2);
        planos = U16(resto + 4);
        bits = U16(resto + 6);
    } else {
        // Positions here are 4 less than in the header, because its size field has been read
        // already: the depth at byte 14 is found at 10.
        ancho = I32(resto);
        alto = I32(resto + 4);
        planos = U16(resto + 8);
        bits = U16(resto + 10);
        compresion = U32(resto + 12);
        colores = U32(resto + 28);
    }
    if (planos != 1) return Error_BMP(error, "Invalid number of planes in DIB");
    // Run-length pictures state a pixel size of their own that no bitmap of ours is made for.
    if (compresion != plat::COMPRESION_RGB && compresion != plat::COMPRESION_BITFIELDS)
        return Error_BMP(error, " Unsupported BMP compression");
    // A count of 0 stands for the full table of the depth. For 16 bits and more it stays 0 and no
    // table is read.
    if (colores == 0) colores = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    // The height is widened before its sign is changed, since the smallest 32-bit value has no
    // positive counterpart in 32 bits.
    int64_t tam_imagen = int64_t(ScanBytes(ancho, bits)) * (alto < 0 ? -int64_t(alto) : alto);

    // The colour table and the pixels must be in the file before the bitmap is made.
    int bytes_color = tam_cabecera == 12 ? 3 : 4;
    // The first test keeps the table within the fixed arrays below, and the second makes sure that
    // the file really holds it.
    if (colores > uint32_t(plat::TInfoDib::kMaxColores) || int64_t(colores) * bytes_color > Restante(f))
        return Error_BMP(error, "Could not read DIB color table");
    uint32_t paleta[plat::TInfoDib::kMaxColores] = {};
    uint8_t tabla[plat::TInfoDib::kMaxColores * 4];
    int bytes_tabla = static_cast<int>(colores) * bytes_color;
    if (bytes_tabla > 0 && !f.LeeBytes(tabla, bytes_tabla)) return Error_BMP(error, "Could not read DIB color table");
    for (uint32_t i = 0; i < colores; ++i) {
        const uint8_t* e = tabla + i * bytes_color;
        // Entries are stored blue, green, red; the fourth byte of the long form is dropped and the
        // top byte stays 0.
        paleta[i] = uint32_t(e[0]) | (uint32_t(e[1]) << 8) | (uint32_t(e[2]) << 16);
    }

    int64_t hueco = 0;
    if (offset_pixels > 0) {
        // These are the bytes between the table and the pixels. A 16-bit picture with three masks
        // states offset 66, so 52 - 0 - 40 = 12 bytes are skipped. An offset that points into the
        // header or table counts as no gap.
        hueco = offset_pixels - bytes_tabla - tam_cabecera;
        if (hueco < 0) hueco = 0;
    }
    if (ancho < 1 || alto == 0 || tam_imagen <= 0 || hueco + tam_imagen > Restante(f))
        return Error_BMP(error, "Could not read DIB bits");
    // Refusals up to this point leave the present picture alone; after it the old picture is gone,
    // even if the read fails.
    Deletea();
    premultiplicado = false;
    if (!Crea(ancho, alto, bits, bits <= 8 ? static_cast<int>(colores) : 0, bits <= 8 ? paleta : nullptr, true))
        return Error_BMP(error, "  Error alocating memory for the bitmap.");
    if (hueco > 0) f.Skip(hueco);
    if (!f.LeeBytes(GetBits(), static_cast<int>(tam_imagen), monitor, kPasoProgreso))
        return Error_BMP(error, "Could not read DIB bits");
    SetYDirection(false, alto);
    return true;
}

bool TDibIG::ReadFile_BMP(const char* nombre, DString* error, TMonitorProc* monitor) {
    TFicheroKVX f;
    if (!f.Abre(nombre, ABRE_LECTURA | ABRE_BINARIO)) {
        if (error) {
            *error = "Error: File not found: ";
            *error += nombre;
        }
        return false;
    }
    return Read_BMP_FicheroKVX(f, true, error, monitor);
}

// A look at the sizes without loading pixels. The three outputs are set only on success, and alto
// may be negative in the long header. Planes and compression are not examined, so
// Read_BMP_FicheroKVX may still refuse a file accepted here.
bool TDibIG::Lee_Cabecera_File_BMP(const char* nombre, int& ancho, int& alto, int& bits) {
    TFicheroKVX f;
    if (!f.Abre(nombre, ABRE_LECTURA | ABRE_BINARIO)) return false;
    uint8_t cab[14];
    int32_t tam = 0;
    if (!f.LeeBytes(cab, 14) || U16(cab) != kTipoBMP || !Lee32(f, tam)) return false;
    uint8_t resto[36];
    if (tam == 12) {
        if (!f.LeeBytes(resto, 8)) return false;
        ancho = U16(resto);
        alto = U16(resto + 2);
        bits = U16(resto + 6);
        return true;
    }
    if (tam == 40) {
        if (!f.LeeBytes(resto, 36)) return false;
        ancho = I32(resto);
        alto = I32(resto + 4);
        bits = U16(resto + 10);
        return true;
    }
    return false;
}

bool TDibIG::Save_BMP_FicheroKVX(TFicheroKVX& f, bool con_cabecera, TMonitorProc* monitor) {
    if (!GetBits()) return false;
    if (!hbitmap_) {
        // Files take what a section bitmap holds: its header, masks and colour table.
        if (Bits_Per_Pixel() == 16) ConvertDIB_16_24(565);
        // The copy must come out with hbitmap_ set, which is tested, so the nested call passes
        // this branch and the recursion goes one level deep.
        TDibIG copia;
        if (!copia.Asigna(*this, true) || !copia.hbitmap_) return false;
        return copia.Save_BMP_FicheroKVX(f, con_cabecera, monitor);
    }
    const plat::TCabeceraDib& c = *cabecera_;
    bool mascaras = c.compresion == plat::COMPRESION_BITFIELDS;
    int colores = static_cast<int>(c.colores_usados);
    if (colores > plat::TInfoDib::kMaxColores) colores = plat::TInfoDib::kMaxColores;
    uint32_t tam_imagen = static_cast<uint32_t>(BitsSize());
    // Bytes from the info header to the pixels. With 256 colours and no masks this is 40 + 1024 =
    // 1064, so the pixel offset written below is 1078.
    uint32_t h = 40 + (mascaras ? 12 : 0) + 4 * static_cast<uint32_t>(colores);
    if (con_cabecera) {
        uint8_t cab[14] = {};
        Pon16(cab, kTipoBMP);
        Pon32(cab + 2, tam_imagen + h + 14);
        Pon32(cab + 10, 14 + h);
        if (!f.GuardaBytes(cab, 14)) return false;
    }
    uint8_t info[40];
    Pon32(info, 40);
    Pon32(info + 4, static_cast<uint32_t>(c.ancho));
    Pon32(info + 8, static_cast<uint32_t>(c.alto));
    Pon16(info + 12, 1);
    Pon16(info + 14, c.bits);
    Pon32(info + 16, c.compresion);
    Pon32(info + 20, tam_imagen);
    Pon32(info + 24, static_cast<uint32_t>(c.res_x));
    Pon32(info + 28, static_cast<uint32_t>(c.res_y));
    Pon32(info + 32, c.colores_usados);
    Pon32(info + 36, c.colores_importantes);
    if (!f.GuardaBytes(info, 40)) return false;
    const uint32_t* tabla = cabecera_copia_->colores;
    // The masks, if any, come first in the same table as the colours, so one loop writes both. The
    // number of entries must agree with h, or the stated pixel offset would be wrong.
    int entradas = (mascaras ? 3 : 0) + colores;
    for (int i = 0; i < entradas; ++i)
        if (!Guarda32(f, tabla[i])) return false;
    return f.GuardaBytes(GetBits(), static_cast<int>(tam_imagen), monitor, kPasoProgreso);
}

bool TDibIG::SaveFile_BMP(const char* nombre, TMonitorProc* monitor) {
    TFicheroKVX f;
    if (!f.Abre(nombre, ABRE_ESCRITURA | ABRE_BINARIO)) return false;
    bool ok = Save_BMP_FicheroKVX(f, true, monitor);
    // The close comes first so that it also runs after a failed save; with the operands exchanged,
    // a false ok would skip it. A failing close makes the save fail too.
    return f.CierraEx(ok) && ok;
}

// ---- CBMP ---------------------------------------------------------------------------------------

bool TDibIG::Lee_CBMP(TFicheroKVX& f, DString*, DString* texto) {
    TCabeceraCBMP c;
    if (!Lee_Cabecera_CBMP(f, c)) return false;
    int32_t lon_texto = 0;
    // Versions below 3 carry no flag and count as multiplied, hence the default of 1.
    uint8_t pre = 1;
    if (c.version >= 2 && !Lee32(f, lon_texto)) return false;
    if (c.version == 3 && !f.LeeBytes(&pre, 1)) return false;
    if (lon_texto < 0 || lon_texto > Restante(f)) return false;

    // The stated pixel size must be the bitmap's, and zlib must be able to make it from the
    // compressed bytes the file holds, before anything is reserved.
    int64_t pos = f.PosActual64();
    int32_t tam = 0, comprimido = 0;
    // The sizes are only looked at, and the position goes back to them because
    // Lee_Bloque_Comprimido reads them again itself.
    if (!Lee32(f, tam) || !Lee32(f, comprimido) || !f.Posicionate64(pos)) return false;
    // Row size times height overflows 64 bits for the largest 32-bit sizes: checked product.
    int64_t fila = plat::Bytes_Fila_Dib(c.ancho, c.bits);
    int64_t alto = c.alto < 0 ? -int64_t(c.alto) : c.alto;
    int64_t bytes = 0;
    if (fila <= 0 || c.alto == 0 || __builtin_mul_overflow(fila, alto, &bytes) || bytes != tam ||
        comprimido <= 0 || comprimido > Restante(f) ||
        int64_t(tam) > int64_t(comprimido) * kRazonMaxZlib + 64)
        return false;

    static const uint32_t mascaras[3] = {0xF800, 0x07E0, 0x001F};
    Deletea();
    if (c.bits <= 8) {
        // The file holds no palette: indexed pictures get a grey scale of their depth.
        uint32_t grises[256];
        int n = 1 << c.bits;
        // The greys are spread evenly from 0 to 255: with 4 bits, index 8 gives 8 * 255 / 15 =
        // 136, or 0x888888. The factor repeats the value in all three channels.
        for (int i = 0; i < n; ++i) grises[i] = uint32_t(i * 255 / (n - 1)) * 0x010101u;
        if (!Crea(c.ancho, c.alto, c.bits, n, grises)) return false;
    } else if (!Crea(c.ancho, c.alto, c.bits, c.bits == 16 ? 565 : 0, c.bits == 16 ? mascaras : nullptr)) {
        return false;
    }
    premultiplicado = pre != 0;
    if (!Lee_Bloque_Comprimido(f, GetBits(), BitsSize(), 0)) return false;
    if (c.plano != 0) {
        CreaAlphaBuffer();
        // The plane has one byte for the two of a 16-bit pixel, so it takes half the size of the
        // pixels: 2000 bytes of pixels go with 1000 of plane.
        if (!alphas || !Lee_Bloque_Comprimido(f, alphas, BitsSize() / 2, 8)) return false;
        int n = BitsSize() / 2;
        int i = 0;
        while (i < n && alphas[i] == 0) ++i;
        // A plane of zeros means that each pixel is opaque, which a null pointer expresses as
        // well. Dropping it spares later passes the per-pixel work, and the pointer must be
        // cleared because other methods test it.
        if (i == n) {
            std::free(alphas);
            alphas = nullptr;
        }
    }
    if (lon_texto > 0 && texto) {
        // The extra byte holds a terminator of our own, as the stored text need not end in zero.
        // The text is the last item, so it can be left unread when the caller does not want it.
        std::unique_ptr<char[]> bytes(new (std::nothrow) char[static_cast<size_t>(lon_texto) + 1]);
        if (!bytes || !f.LeeBytes(bytes.get(), lon_texto)) return false;
        bytes[lon_texto] = 0;
        *texto = bytes.get();
    }
    return true;
}

// Reads the common header and no further, so the values are those the file states, untested;
// Lee_CBMP applies the size checks. The outputs are set only on success.
bool TDibIG::Lee_Cabecera_File_CBMP(const char* nombre, int& ancho, int& alto, int& bits) {
    TFicheroKVX f;
    if (!f.Abre(nombre, ABRE_LECTURA | ABRE_BINARIO)) return false;
    TCabeceraCBMP c;
    if (!Lee_Cabecera_CBMP(f, c)) return false;
    ancho = c.ancho;
    alto = c.alto;
    bits = c.bits;
    return true;
}

bool TDibIG::Guarda_CBMP(TFicheroKVX& f, DString* error, const DString* texto) {
    if (!GetBits()) {
        if (error) *error = "Error saving the CBMP file: empty bitmap";
        return false;
    }
    // The length includes the terminating zero, which is written too; 0 means there is no text.
    int lon_texto = texto && !texto->IsEmpty() ? texto->strlen() + 1 : 0;
    // Versions 1 and 2 are read as pre-multiplied: any other picture keeps its flag in version 3.
    uint16_t version = (Bits_Per_Pixel() != 16 || !premultiplicado) ? 3 : lon_texto > 0 ? 2 : 1;
    // Writing stops at the first failure. The field after the depth is what tells Lee_CBMP whether
    // a plane block follows the pixels.
    bool ok = f.GuardaBytes(kMagiaCBMP, kLonMagiaCBMP) && Guarda16(f, version) &&
              Guarda32(f, static_cast<uint32_t>(Width())) && Guarda32(f, static_cast<uint32_t>(Height())) &&
              Guarda32(f, static_cast<uint32_t>(Bits_Per_Pixel())) && Guarda32(f, alphas ? 8 : 0) &&
              Guarda16(f, 656) && Guarda16(f, 1);
    // Version 3 stores the length even when it is 0, because the reader expects the field from
    // version 2 on.
    if (ok && version >= 2) ok = Guarda32(f, static_cast<uint32_t>(lon_texto));
    if (ok && version == 3) {
        uint8_t pre = premultiplicado ? 1 : 0;
        ok = f.GuardaBytes(&pre, 1);
    }
    // The pixels, the plane and the text must follow in this order, as the reader finds each one
    // only by having read the one before.
    ok = ok && Guarda_Bloque_Comprimido(f, GetBits(), BitsSize());
    if (ok && alphas) ok = Guarda_Bloque_Comprimido(f, alphas, BitsSize() / 2);
    if (ok && lon_texto > 0) ok = f.GuardaBytes(texto->c_str(), lon_texto);
    if (!ok && error) *error = "Error saving the CBMP file";
    return ok;
}
