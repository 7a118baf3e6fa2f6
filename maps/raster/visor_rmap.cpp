#include "maps/raster/visor_rmap.h"

#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "base/services/servicios.h"
#include "graphics/pictures/dib_format.h"
#include "graphics/pictures/servicios_imagen.h"
#include "maps/dem/dem_tile.h"
#include "maps/raster/entorno_raster.h"

namespace {
constexpr char kMagia[] = "QuorvGPSRasterImage";
int g_errores_bmp = 0;  // "ErrorCreandoBMP en RMAP" lines written in this run

bool Falla(DString* error, const char* texto) {
    if (error) *error = texto;
    return false;
}
}  // namespace

TVisorQuorvGPSFormat::TVisorQuorvGPSFormat() {
    celda_ancho = celda_alto = 256;
    Calcula_Pasos();
}

TVisorQuorvGPSFormat::~TVisorQuorvGPSFormat() { Cierra(); }

void TVisorQuorvGPSFormat::Cierra() {
    for (TCapaRaster* c : capas) delete c;
    capas.clear();
    if (fichero.Abierto()) fichero.Cierra();
    delete[] paleta;
    paleta = nullptr;
    num_paleta = 0;
    codigo_formato = 0;
    entradas_nivel = 0;
    filtro = nullptr;
    orden_filas = 0;
}

bool TVisorQuorvGPSFormat::Lee_I32(int32_t& v) {
    uint8_t b[4];
    if (!fichero.LeeBytes(b, 4)) return false;
    v = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool TVisorQuorvGPSFormat::Lee_I64(int64_t& v) {
    uint8_t b[8];
    if (!fichero.LeeBytes(b, 8)) return false;
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | b[i];
    v = static_cast<int64_t>(u);
    return true;
}

bool TVisorQuorvGPSFormat::Abre(const char* n, DString* error, int modo, const char*) {
    if (fichero.Abierto()) return Falla(error, "File already opened!");
    nombre.Set_nom_total(n ? n : "");
    bool ok = false;
    if (modo != 0) ok = fichero.Abre(n, 0x491);
    if (!ok && !fichero.Abre(n, 0x411, error)) return false;
    modo_abierto = ok ? 1 : 2;
    tamano_ = fichero.FileSize64();
    TCriticalSectionKVXEntra cs(cerrojo_lectura);
    char magia[20] = {};
    if (!fichero.LeeBytes(magia, 19) || std::memcmp(magia, kMagia, 19) != 0) {
        if (error) {
            *error = "Wrong File Header, the file is corrupted. ";
            for (int i = 0; i < 19 && magia[i]; ++i) *error += (magia[i] >= 32 && magia[i] < 127) ? magia[i] : '?';
        }
        Cierra();
        return false;
    }
    auto corrupto = [&]() {
        Cierra();
        return Falla(error, "The raster image is truncated or its header is corrupted");
    };
    if (!Lee_I32(version)) return corrupto();
    codepage = version < 10 ? 1 : 65001;
    if (version < 4 || version > 10) {
        if (error) {
            if (version < 4) *error = Texto_Idioma(SECCION_DUVIDAZI, 253) << version;
            else *error = Texto_Idioma(SECCION_DUVIDAZI, 49);
        }
        Cierra();
        return false;
    }
    if (version >= 6 && !Lee_I32(palabra_extra)) return corrupto();
    if (version >= 7) {
        int32_t reservada;
        if (!Lee_I32(reservada)) return corrupto();
        // Further header fields (and from version 9 an enciphered block) follow such a word.
        if (reservada > 0) {
            Cierra();
            return Falla(error, "This raster image has header fields that this reader does not know");
        }
    }
    int32_t ignorado, cw, ch;
    if (!Lee_I32(ancho) || !Lee_I32(alto)) return corrupto();
    elevacion = nombre.es_extension("cdem") ? 1 : 0;
    if (elevacion && alto > 0 && version == 4) {
        alto = -alto;
        orden_filas = 1;
    }
    if (!Lee_I32(bits) || !Lee_I32(ignorado) || !Lee_I32(cw) || !Lee_I32(ch)) return corrupto();
    if (ancho < 1 || alto == 0 || alto == INT32_MIN || cw < 1 || ch < 1 ||
        !(bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        Cierra();
        return Falla(error, "The raster image's size, depth or cell size is not valid");
    }
    celda_ancho = cw;
    celda_alto = ch;
    Calcula_Pasos();
    int32_t npal;
    if (!Lee_I64(offset_extra) || !Lee_I32(npal)) return corrupto();
    if (npal < 0 || npal > 256 || int64_t(npal) * 4 > tamano_) return corrupto();
    if (npal >= 1) {
        delete[] paleta;
        paleta = new uint32_t[static_cast<size_t>(npal)];
        for (int i = 0; i < npal; ++i) {
            int32_t c;
            if (!Lee_I32(c)) return corrupto();
            paleta[i] = static_cast<uint32_t>(c);
        }
        num_paleta = npal;
        codigo_formato = npal;
    }
    int32_t nniv;
    if (!Lee_I32(nniv) || nniv < 0 || int64_t(nniv) * 8 > tamano_) return corrupto();
    for (TCapaRaster* c : capas) delete c;
    capas.clear();
    entradas_nivel = nniv;
    for (int i = 0; i < nniv; ++i) {
        int64_t off;
        if (!Lee_I64(off)) return corrupto();
        if (off <= 0) continue;
        if (off >= tamano_ || i > 30) return corrupto();
        auto* c = new TCapaRaster();
        c->fuente = this;
        c->offset = off;
        c->numero = float(i);
        c->factor = float(1 << i);
        c->nivel = c->numero;
        c->escala = c->factor;
        capas.push_back(c);
    }
    return true;
}

bool TVisorQuorvGPSFormat::Lee_Calibracion(DString& texto, DString* error) {
    if (offset_extra <= 0) return Falla(error, "This image has no exta data section");
    TCriticalSectionKVXEntra cs(cerrojo_lectura);
    int32_t tipo, n;
    if (!fichero.Posicionate64(offset_extra) || !Lee_I32(tipo) || tipo != 1 || !Lee_I32(n) || n < 0 ||
        int64_t(n) > tamano_ - offset_extra - 8)
        return Falla(error, "Error in the extra data section");
    std::string t(static_cast<size_t>(n), '\0');
    if (n > 0 && !fichero.LeeBytes(t.data(), n)) return Falla(error, "Error in the extra data section");
    texto = t.c_str();
    return true;
}

bool TVisorQuorvGPSFormat::Lee_Cabecera_Nivel(TCapaRaster& c, DString* error) {
    if (c.tabla) return true;
    TCriticalSectionKVXEntra cs(cerrojo_lectura);
    if (!fichero.Posicionate64(c.offset) || !Lee_I32(c.ancho_nivel) || !Lee_I32(c.alto_nivel) || !Lee_I32(c.celdas_x) ||
        !Lee_I32(c.celdas_y))
        return Falla(error, "Error reading a level header of the raster image");
    // The cell table must fit in the file; the product alone fits in 64 bits, its bytes may not.
    if (c.celdas_x < 1 || c.celdas_y < 1 || int64_t(c.celdas_x) * c.celdas_y > (tamano_ - c.offset - 16) / 8)
        return Falla(error, "Error reading a level header of the raster image");
    if (alto < 0 && orden_filas) c.alto_nivel = -std::abs(c.alto_nivel);
    c.ancho = c.ancho_nivel;
    c.alto = c.alto_nivel;
    c.columnas = c.celdas_x;
    c.filas = c.celdas_y;
    c.tabla = c.offset + 16;
    return true;
}

bool TVisorQuorvGPSFormat::Lee_Celda(TCapaRaster& c, int col, int fil, TDibIG& dib, DString* error) {
    if (col < 0 || fil < 0 || col >= c.celdas_x || fil >= c.celdas_y) return false;
    TCriticalSectionKVXEntra cs(cerrojo_lectura);
    int64_t pos;
    if (!fichero.Posicionate64(c.tabla + (int64_t(col) + int64_t(fil) * c.celdas_x) * 8) || !Lee_I64(pos) || pos <= 0 ||
        pos >= tamano_ || !fichero.Posicionate64(pos))
        return Falla(error, "Error reading a cell of the raster image");
    int32_t tipo;
    if (!Lee_I32(tipo)) return Falla(error, "Error reading a cell of the raster image");
    int64_t resta = tamano_ - pos - 4;
    if (tipo == 8) return false;
    if (tipo == 4) return Falla(error, "Scrambled raster cells (kind 4) are not supported");
    if (tipo == 7) {
        int32_t n;
        if (!Lee_I32(n) || n < 1 || n > resta - 4) return Falla(error, "Error reading a cell of the raster image");
        std::unique_ptr<uint8_t[]> buf(new (std::nothrow) uint8_t[static_cast<size_t>(n) + 4100]());
        if (!buf || !fichero.LeeBytes(buf.get(), n)) return Falla(error, "Error reading a cell of the raster image");
        DString memoria = TRegistroMemoriaImagen::Registra(buf.get(), n, "jpg");
        TDibIGformat jpg;
        bool ok = jpg.Lee(memoria.c_str(), error) && jpg.Es_Ok(1);
        TRegistroMemoriaImagen::Quita(memoria);
        if (!ok) return false;
        if (jpg.Width() > celda_ancho || jpg.AHeight() > celda_alto)
            return Falla(error, "A cell of the raster image is larger than its cell size");
        dib.Swap(jpg);
        return true;
    }
    if (tipo != 2 && tipo != 9) return Falla(error, "Unknown cell kind in the raster image");
    int32_t w, h, n;
    if (!Lee_I32(w) || !Lee_I32(h) || !Lee_I32(n)) return Falla(error, "Error reading a cell of the raster image");
    int64_t ah = std::abs(int64_t(h));
    // In floating point: the sizes are not yet checked and their product can pass 64 bits.
    if (double(ah) * w * 300 < n && (tipo == 9 || n > 100)) return Falla(error, "Error reading a cell of the raster image");
    if (n < 0 || n > resta - 12) return Falla(error, "Error reading a cell of the raster image");
    if (w < 1 || w > celda_ancho || ah < 1 || ah > celda_alto)
        return Falla(error, "A cell of the raster image is larger than its cell size");
    int b = tipo == 9 ? 16 : bits;
    // Deflate packs at most 1,032 bytes into one: a cell claiming more pixels than its bytes could
    // unpack into is damaged, and its bitmap (hundreds of megabytes from a few bytes) is not made.
    if (tipo == 2 && (int64_t(w) * b + 31) / 32 * 4 * ah > int64_t(n) * 1032 + 1024)
        return Falla(error, "Error reading a cell of the raster image");
    std::unique_ptr<uint8_t[]> buf(new (std::nothrow) uint8_t[static_cast<size_t>(n) + 4]());
    if (!buf || (n > 0 && !fichero.LeeBytes(buf.get(), n))) return Falla(error, "Error reading a cell of the raster image");
    if (alto < 0 && orden_filas) h = -static_cast<int32_t>(ah);
    if (!dib.Crea(w, h, b, b <= 8 ? num_paleta : (b == 16 && tipo == 2 ? 565 : 0), b <= 8 ? paleta : nullptr)) {
        if (g_errores_bmp < 10) {
            ++g_errores_bmp;
            RegistraComun("ErrorCreandoBMP en RMAP", true);
        }
        return Falla(error, "ErrorCreandoBMP en RMAP");
    }
    if (tipo == 9) {
        if (Descomprime_Dib_Dem(buf.get(), n, dib) != 1) return Falla(error, "Error decoding an elevation cell");
        return true;
    }
    uLongf esperado = static_cast<uLongf>(ah * dib.LineSizeBytes());
    uLongf hecho = esperado;
    if (uncompress(dib.GetBits(), &hecho, buf.get(), static_cast<uLong>(n)) != Z_OK)
        return Falla(error, "Error decompressing a cell of the raster image");
    return true;
}

bool TVisorQuorvGPSFormat::Lee_Zona_Ex(const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params) {
    if (destino.Width() < 1) return false;
    int ultima = zona.right == ancho ? ancho - 1 : zona.right;
    float ratio = float(ultima - zona.left + 1) / float(destino.Width());
    float l2 = std::log2(ratio);
    float z = l2 - 0.75f;
    int pos = static_cast<int>(z - 0.01f + 1.0f);
    if (pos < 0) pos = 0;
    if (capas.empty()) return false;
    // By level number, not by list position: after an absent level the two differ, and a cell of
    // another level would be answered for the one asked. An absent level reads as false.
    if (pos > static_cast<int>(capas.back()->numero)) pos = static_cast<int>(capas.back()->numero);
    TCapaRaster* elegida = nullptr;
    for (TCapaRaster* x : capas)
        if (static_cast<int>(x->numero) == pos) elegida = x;
    if (!elegida) return false;
    TCapaRaster& c = *elegida;
    if (!Lee_Cabecera_Nivel(c, &params.error)) return false;
    if (!params.dib) return false;
    double f = 1.0 / double(1 << pos);
    int col = static_cast<int>(zona.left * f / celda_ancho), fil = static_cast<int>(zona.top * f / celda_alto);
    if (col < 0 || fil < 0 || col >= c.celdas_x || fil >= c.celdas_y) return false;
    TDibIGformat celda;
    if (!Lee_Celda(c, col, fil, celda, &params.error)) return false;
    params.dib->Swap(celda);
    params.painted = 1;
    return true;
}
