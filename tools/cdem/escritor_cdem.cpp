/*
 * Turns a raw 16-bit elevation grid, given as .hdr, .prj and .bil, into a tiled file that holds
 * the grid at successively halved sizes. Convierte_Fichero_BIL reads the three inputs,
 * Convierte_BIL parses them into one TRejillaBIL and encodes it, and Escribe_Fichero_Atomico puts
 * the bytes on disk. The header must be parsed before the samples, because it gives their count
 * and byte order. Codifica_CDEM writes its offset tables as zeros and patches them as each
 * position becomes known. The output is built whole in memory first, so a bad input leaves the
 * destination untouched.
 */
#include "tools/cdem/salida_bytes.h"
#include "tools/cdem/escritor_cdem.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "base/strings/dstring.h"
#include "geodesy/proyeccion_handle.h"

namespace {

using TSalida = TSalidaBytes;

// Packs bits from the low end of each word. Starting bit at 32 makes the first Pon open a word, so
// an empty stream holds none; a width of 0 writes nothing, which flat rows rely on.
struct TBitsSalida {
    std::vector<uint32_t> w;
    int bit = 32;
    void Pon(uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            if (bit == 32) {
                w.push_back(0);
                bit = 0;
            }
            if ((v >> i) & 1u) w.back() |= 1u << bit;
            ++bit;
        }
    }
};

// Smallest two's complement width that holds v: 0 and -1 take 1 bit, 1 takes 2. The difference of
// two 16-bit samples can take 17.
int Bits_Con_Signo(int v) {
    int n = 1;
    while (v < -(1 << (n - 1)) || v > (1 << (n - 1)) - 1) ++n;
    return n;
}

// Each output sample is the mean of a 2 x 2 block, so an odd last column or row is dropped: a
// width of 5 gives 2. Halves round upward for both signs: a sum of 2 gives 1, -2 gives 0 and -6
// gives -1. Both sides must be at least 2, or the result is empty.
std::vector<int16_t> Reduce_Mitad(const std::vector<int16_t>& a, int w, int h) {
    const int rw = w / 2, rh = h / 2;
    std::vector<int16_t> r(size_t(rw) * size_t(rh));
    for (int y = 0; y < rh; ++y)
        for (int x = 0; x < rw; ++x) {
            const size_t p = size_t(2 * y) * size_t(w) + size_t(2 * x);
            const int s = a[p] + a[p + 1] + a[p + size_t(w)] + a[p + size_t(w) + 1];
            r[size_t(y) * size_t(rw) + size_t(x)] = static_cast<int16_t>(s >= 0 ? (s + 2) / 4 : -((-s + 1) / 4));
        }
    return r;
}

std::string Mayusculas(std::string s) {
    // toupper is undefined for negative values other than EOF, so bytes above 127 go through
    // unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The lines of a text split into their first word and the rest, blanks and tabs trimmed.
struct TLinea {
    std::string clave, valor;
};
// Blank lines are dropped, and a line of a single word is kept with an empty valor. Carriage
// returns count as blanks, so files with either line ending give the same result.
std::vector<TLinea> Lineas(const std::string& t) {
    std::vector<TLinea> out;
    size_t i = 0;
    while (i < t.size()) {
        size_t f = t.find('\n', i);
        if (f == std::string::npos) f = t.size();
        std::string l = t.substr(i, f - i);
        i = f + 1;
        auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        while (!l.empty() && blanco(l.back())) l.pop_back();
        size_t a = 0;
        while (a < l.size() && blanco(l[a])) ++a;
        if (a == l.size()) continue;
        size_t b = a;
        while (b < l.size() && !blanco(l[b])) ++b;
        size_t c = b;
        while (c < l.size() && blanco(l[c])) ++c;
        out.push_back({l.substr(a, b - a), l.substr(c)});
    }
    return out;
}

// The whole text must be a finite number: trailing characters, "inf" and "nan" are refused.
// from_chars ignores the locale, so the decimal sign is always a point, but it does not take a
// leading plus, which is why that is skipped first.
bool Numero(const std::string& s, double& v) {
    const char* a = s.data();
    const char* b = a + s.size();
    if (a < b && *a == '+') ++a;
    auto r = std::from_chars(a, b, v);
    return r.ec == std::errc() && r.ptr == b && std::isfinite(v);
}

// Reading through a double lets "16.0" and "1e3" pass as whole numbers. The 4e18 limit keeps the
// value inside int64_t, since an out-of-range cast would be undefined.
bool Entero(const std::string& s, int64_t& v) {
    double d = 0;
    if (!Numero(s, d) || d != std::floor(d) || std::fabs(d) > 4e18) return false;
    v = static_cast<int64_t>(d);
    return true;
}

// to_chars without a precision gives the shortest text that reads back as the same double, so
// coordinates lose nothing in the metadata.
std::string Texto(double v) {
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

}  // namespace

// Each row stands alone: its first sample is raw, and the rest are differences from the left
// neighbour at one width chosen for the row. The row 100, 101, 99 has differences 1 and -2, so
// both are written in 2 bits. The result is a whole number of 32-bit words, low byte first.
std::vector<uint8_t> Codifica_Dem16(const int16_t* m, int ancho, int alto) {
    TBitsSalida s;
    s.Pon(1, 2);   // rows as they come
    s.Pon(16, 5);  // every row starts with a raw sample
    for (int y = 0; y < alto; ++y) {
        const int16_t* f = m + size_t(y) * ancho;
        s.Pon(0, 3);  // one block
        s.Pon(static_cast<uint16_t>(f[0]), 16);
        int t = 0;
        for (int x = 1; x < ancho; ++x) {
            int r = f[x] - f[x - 1];
            if (r != 0) t = std::max(t, Bits_Con_Signo(r));
        }
        // The 4-bit field holds the width less one, with 0 kept for a flat row. A width of 1 would
        // also give 0, so a row whose only steps are -1 is widened to 2 bits.
        if (t == 1) t = 2;
        // At this width the row holds the samples themselves instead of differences: a step from
        // -32768 to 32767 needs 17 bits, while any sample fits in 16.
        if (t > 15) t = 16;
        s.Pon(0, 3);
        s.Pon(t == 0 ? 0 : t - 1, 4);
        for (int x = 1; x < ancho; ++x) {
            int r = t == 16 ? f[x] : f[x] - f[x - 1];
            s.Pon(static_cast<uint32_t>(r), t);
        }
    }
    std::vector<uint8_t> b;
    for (uint32_t w : s.w)
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return b;
}

// The layout is a header, a table of level offsets, then each level with its own table of tile
// offsets and its tiles, and at the end the optional extra text. Offsets count from the start of
// the buffer. salida and niveles_out are assigned only on success.
bool Codifica_CDEM(const std::vector<int16_t>& muestras, int ancho, int alto, const TOpcionesCDEM& o,
                   std::vector<uint8_t>& salida, std::vector<std::vector<int16_t>>* niveles_out, std::string& error) {
    if (ancho < 1 || alto < 1 || o.celda < 1 || muestras.size() != size_t(ancho) * size_t(alto)) {
        error = "the grid is empty or its size does not match its samples";
        return false;
    }
    std::vector<std::vector<int16_t>> niveles{muestras};
    std::vector<std::pair<int, int>> tam{{ancho, alto}};
    int cuenta = o.niveles;
    // A negative count asks for enough levels to bring the last one within a single tile. With a
    // celda of 256, a 1000 x 600 grid gives 500 x 300 and then 250 x 150, so 3 levels. Halving
    // stops early if a side reaches 1.
    if (cuenta < 0) {
        cuenta = 1;
        int w = ancho, h = alto;
        while ((w > o.celda || h > o.celda) && w > 1 && h > 1) {
            w /= 2;
            h /= 2;
            ++cuenta;
        }
    }
    // A requested count is an upper limit, because a level with a side of 1 cannot be halved. The
    // full-size grid is already in the list, so a count of 0 still writes one level. cuenta is
    // then set to the real number, which sizes the offset table.
    while (static_cast<int>(niveles.size()) < cuenta) {
        auto [w, h] = tam.back();
        if (w < 2 || h < 2) break;
        niveles.push_back(Reduce_Mitad(niveles.back(), w, h));
        tam.push_back({w / 2, h / 2});
    }
    cuenta = static_cast<int>(niveles.size());
    const int signo = o.alto_positivo ? 1 : -1;
    TSalida s;
    const char magia[] = "QuorvGPSRasterImage";
    // The length of 19 leaves out the literal's closing zero.
    s.b.insert(s.b.end(), magia, magia + 19);
    s.I32(o.version);
    if (o.version >= 6) s.I32(0);
    if (o.version >= 7) s.I32(0);
    s.I32(ancho);
    s.I32(signo * alto);
    s.I32(16);
    s.I32(0);
    s.I32(o.celda);
    s.I32(o.celda);
    // This offset stays 0 when no extra text is written.
    const size_t pos_extra = s.b.size();
    s.I64(0);
    s.I32(0);
    s.I32(cuenta);
    const size_t pos_niveles = s.b.size();
    for (int i = 0; i < cuenta; ++i) s.I64(0);
    for (int i = 0; i < cuenta; ++i) {
        const std::vector<int16_t>& n = niveles[size_t(i)];
        const auto [nw, nh] = tam[size_t(i)];
        // Rounded up so that a partial tile covers the remainder: a width of 1000 with tiles of
        // 256 gives 4 columns, the last one 232 samples wide. Edge tiles are stored at their real
        // size, without padding.
        const int cx = (nw + o.celda - 1) / o.celda, cy = (nh + o.celda - 1) / o.celda;
        s.Pon_I64(pos_niveles + size_t(i) * 8, static_cast<int64_t>(s.b.size()));
        s.I32(nw);
        s.I32(signo * nh);
        s.I32(cx);
        s.I32(cy);
        const size_t tabla = s.b.size();
        for (int k = 0; k < cx * cy; ++k) s.I64(0);
        for (int yy = 0; yy < cy; ++yy)
            for (int xx = 0; xx < cx; ++xx) {
                // The offset is taken before the tile's own header is written, so it points at
                // that header and not at the packed samples.
                s.Pon_I64(tabla + size_t(xx + yy * cx) * 8, static_cast<int64_t>(s.b.size()));
                const int x0 = xx * o.celda, y0 = yy * o.celda;
                const int w = std::min(o.celda, nw - x0), h = std::min(o.celda, nh - y0);
                std::vector<int16_t> m(size_t(w) * size_t(h));
                for (int y = 0; y < h; ++y)
                    std::memcpy(&m[size_t(y) * size_t(w)], &n[size_t(y0 + y) * size_t(nw) + size_t(x0)],
                                size_t(w) * sizeof(int16_t));
                const std::vector<uint8_t> c = Codifica_Dem16(m.data(), w, h);
                s.I32(9);
                s.I32(w);
                s.I32(signo * h);
                s.I32(static_cast<int32_t>(c.size()));
                s.b.insert(s.b.end(), c.begin(), c.end());
            }
    }
    if (o.con_extra) {
        s.Pon_I64(pos_extra, static_cast<int64_t>(s.b.size()));
        s.I32(1);
        s.I32(static_cast<int32_t>(o.extra.size()));
        s.b.insert(s.b.end(), o.extra.begin(), o.extra.end());
    }
    salida = std::move(s.b);
    if (niveles_out) *niveles_out = std::move(niveles);
    return true;
}

// The bytes go to a temporary file that is renamed over the destination once complete, so a failed
// write leaves an existing file as it was. The suffix is added to the full destination path, which
// keeps both names in one directory and the rename within one file system.
bool Escribe_Fichero_Atomico(const std::string& fichero, const std::vector<uint8_t>& bytes, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path destino(fichero);
    std::random_device rd;
    char sufijo[32];
    std::snprintf(sufijo, sizeof sufijo, ".%08x.tmp", static_cast<unsigned>(rd()));
    const fs::path temporal = destino.string() + sufijo;
    // The x mode refuses to open a file that already exists, so a clash of random suffixes ends in
    // an error and not in overwriting another file.
    FILE* f = std::fopen(temporal.c_str(), "wbx");
    if (!f) {
        error = "cannot write " + fichero;
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered data may fail to reach the disk only at the flush or the close, so both results
    // count. The call stands before "&& ok" so that the file is closed even after an earlier
    // failure.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::error_code e;
    if (ok) fs::rename(temporal, destino, e);
    if (!ok || e) {
        fs::remove(temporal, e);
        error = "cannot write " + fichero;
        return false;
    }
    return true;
}

// Keys may come in any order and case, and a repeated key keeps its last value; the checks between
// values wait until all lines are read. Unlisted keys are passed over. On failure r may be partly
// filled.
bool Lee_Cabecera_HDR(const std::string& texto, TRejillaBIL& r, std::string& error) {
    int64_t filas = 0, columnas = 0, bits = 16, bandas = 1, saltar = 0;
    bool ulx = false, uly = false, xll = false, yll = false;
    double x = 0, y = 0, xll_v = 0, yll_v = 0, celda = 0;
    r.xdim = r.ydim = 0;
    for (const TLinea& l : Lineas(texto)) {
        const std::string k = Mayusculas(l.clave);
        auto numero = [&](double& v) {
            if (Numero(l.valor, v)) return true;
            error = "the .hdr value of " + k + " is not a number: " + l.valor;
            return false;
        };
        auto entero = [&](int64_t& v) {
            if (Entero(l.valor, v)) return true;
            error = "the .hdr value of " + k + " is not a whole number: " + l.valor;
            return false;
        };
        if (k == "NROWS") {
            if (!entero(filas)) return false;
        } else if (k == "NCOLS") {
            if (!entero(columnas)) return false;
        } else if (k == "NBITS") {
            if (!entero(bits)) return false;
        } else if (k == "NBANDS") {
            if (!entero(bandas)) return false;
        } else if (k == "SKIPBYTES") {
            if (!entero(saltar)) return false;
        } else if (k == "BYTEORDER") {
            const std::string v = Mayusculas(l.valor);
            if (v == "I" || v == "LSBFIRST") r.lsb_primero = true;
            else if (v == "M" || v == "MSBFIRST" || v == "LSBLAST") r.lsb_primero = false;
            else {
                error = "unknown BYTEORDER in the .hdr: " + l.valor;
                return false;
            }
        } else if (k == "LAYOUT") {
            // With one band, the only number accepted below, the three layouts put the samples in
            // the same order, so the value is checked but not kept.
            const std::string v = Mayusculas(l.valor);
            if (v != "BIL" && v != "BSQ" && v != "BIP") {
                error = "unknown LAYOUT in the .hdr: " + l.valor;
                return false;
            }
        } else if (k == "PIXELTYPE") {
            const std::string v = Mayusculas(l.valor);
            if (v != "SIGNEDINT" && v != "INTEGER") {
                error = "PIXELTYPE " + l.valor + " is not supported: only signed 16-bit samples are read";
                return false;
            }
        } else if (k == "ULXMAP") {
            if (!numero(x)) return false;
            ulx = true;
        } else if (k == "ULYMAP") {
            if (!numero(y)) return false;
            uly = true;
        } else if (k == "XLLCORNER" || k == "XLLCENTER") {
            if (!numero(xll_v)) return false;
            xll = true;
        } else if (k == "YLLCORNER" || k == "YLLCENTER") {
            if (!numero(yll_v)) return false;
            yll = true;
        } else if (k == "XDIM") {
            if (!numero(r.xdim)) return false;
        } else if (k == "YDIM") {
            if (!numero(r.ydim)) return false;
        } else if (k == "CELLSIZE") {
            if (!numero(celda)) return false;
        } else if (k == "NODATA" || k == "NODATA_VALUE") {
            double v = 0;
            if (!numero(v)) return false;
            if (v < -32768 || v > 32767) {
                error = "the .hdr NODATA is outside 16 bits: " + l.valor;
                return false;
            }
            r.nodata = static_cast<int32_t>(v);
            r.hay_nodata = true;
        }
    }
    if (bits != 16) {
        error = "NBITS " + std::to_string(bits) + " is not supported: only 16-bit samples are read";
        return false;
    }
    if (bandas != 1) {
        error = "NBANDS " + std::to_string(bandas) + " is not supported: only one band is read";
        return false;
    }
    if (filas <= 0 || columnas <= 0) {
        error = "the .hdr gives no NROWS or NCOLS";
        return false;
    }
    // Each side is limited before the product is formed, so the 64-bit multiplication cannot
    // overflow. The byte limit is halved because a sample takes two bytes.
    if (filas > INT32_MAX || columnas > INT32_MAX || filas * columnas > kMaxBytesRejilla / 2) {
        error = "the grid is too large: " + std::to_string(columnas) + " x " + std::to_string(filas);
        return false;
    }
    if (saltar != 0) {
        error = "SKIPBYTES is not supported";
        return false;
    }
    // CELLSIZE fills in only an axis that has no size of its own. An axis still at 0 then fails
    // the positive test below.
    if (r.xdim == 0 && celda != 0) r.xdim = celda;
    if (r.ydim == 0 && celda != 0) r.ydim = celda;
    if (!(r.xdim > 0) || !(r.ydim > 0)) {
        error = "the .hdr XDIM and YDIM must be positive";
        return false;
    }
    r.columnas = static_cast<int32_t>(columnas);
    r.filas = static_cast<int32_t>(filas);
    // Lower-left corners name the outer edge of the lower-left cell: the header written names
    // sample centres.
    if (ulx) r.x_izquierda = x;
    else if (xll) r.x_izquierda = xll_v + r.xdim / 2;
    else {
        error = "the .hdr gives no ULXMAP or XLLCORNER";
        return false;
    }
    if (uly) r.y_arriba = y;
    else if (yll) r.y_arriba = yll_v + r.ydim / 2 + double(filas - 1) * r.ydim;
    else {
        error = "the .hdr gives no ULYMAP or YLLCORNER";
        return false;
    }
    return true;
}

// Rebuilds the text from the known keys only, in the order of the input but with the spelling of
// kClaves: "UNITS   METERS" becomes "Units METERS". r.prj is set only after the projection reader
// has accepted the result.
bool Lee_PRJ_Claves(const std::string& texto, TRejillaBIL& r, std::string& error) {
    if (texto.find('[') != std::string::npos) {
        error = "the .prj is in WKT form; only the keyword form is read (lines \"Projection UTM\", \"Zone 31\", "
                "\"Datum WGS84\", \"Units METERS\")";
        return false;
    }
    static const char* const kClaves[] = {"Projection", "Datum", "Zone", "Zunits", "Units", "Xshift", "Yshift"};
    std::string prj;
    bool proyeccion = false, datum = false;
    for (const TLinea& l : Lineas(texto)) {
        const std::string k = Mayusculas(l.clave);
        for (const char* c : kClaves) {
            // A key without a value is left out and does not count as present, so a bare "Datum"
            // line leads to the missing-line error below.
            if (k != Mayusculas(c) || l.valor.empty()) continue;
            if (!prj.empty()) prj += "\r\n";
            prj += std::string(c) + " " + l.valor;
            proyeccion |= k == "PROJECTION";
            datum |= k == "DATUM";
        }
    }
    if (!proyeccion || !datum) {
        error = "the .prj needs a Projection and a Datum line (keyword form: \"Projection UTM\", \"Zone 31\", "
                "\"Datum WGS84\", \"Units METERS\")";
        return false;
    }
    // The elevation grid reads the projection so: what it would refuse is not written.
    TProyeccion lector;
    DString e;
    int d = -1;
    if (!lector.Lee_PRJ_Texto(prj.c_str(), e, d)) {
        error = e.c_str();
        return false;
    }
    r.prj = prj;
    return true;
}

// Needs columnas, filas and lsb_primero already set from the header. Bytes beyond the grid's size
// are ignored, while too few are an error.
bool Lee_Muestras_BIL(const uint8_t* datos, size_t n, TRejillaBIL& r, std::string& error) {
    const uint64_t necesarios = uint64_t(r.columnas) * uint64_t(r.filas) * 2u;
    if (r.columnas <= 0 || r.filas <= 0 || necesarios > uint64_t(kMaxBytesRejilla)) {
        error = "the grid has no valid size";
        return false;
    }
    if (n < necesarios) {
        error = "the .bil holds " + std::to_string(n) + " bytes, fewer than the " + std::to_string(necesarios) +
                " its header gives";
        return false;
    }
    r.muestras.resize(size_t(necesarios / 2));
    for (size_t i = 0; i < r.muestras.size(); ++i) {
        // The bytes 01 02 give 513 with the low byte first and 258 with the high byte first. The
        // cast to 16 bits restores the sign, so FF FF is -1 either way.
        const uint8_t a = datos[2 * i], b = datos[2 * i + 1];
        r.muestras[i] = static_cast<int16_t>(r.lsb_primero ? (a | (b << 8)) : (b | (a << 8)));
    }
    return true;
}

std::string Texto_Metadatos(const TRejillaBIL& r) {
    std::string h = "NCOLS " + std::to_string(r.columnas) + "\r\nNROWS " + std::to_string(r.filas) +
                    "\r\nNBITS 16\r\nBYTEORDER I\r\nULXMAP " + Texto(r.x_izquierda) + "\r\nULYMAP " +
                    Texto(r.y_arriba) + "\r\nXDIM " + Texto(r.xdim) + "\r\nYDIM " + Texto(r.ydim);
    if (r.hay_nodata) h += "\r\nNODATA " + std::to_string(r.nodata);
    return h + "|" + r.prj;
}

bool Convierte_BIL(const std::string& hdr, const std::string& prj, const uint8_t* bil, size_t n,
                   std::vector<uint8_t>& salida, TRejillaBIL& r, int& niveles, std::string& error) {
    // Clears what an earlier call left in r, since the parsers set some fields only when their key
    // is present.
    r = TRejillaBIL();
    if (!Lee_Cabecera_HDR(hdr, r, error) || !Lee_PRJ_Claves(prj, r, error) || !Lee_Muestras_BIL(bil, n, r, error))
        return false;
    TOpcionesCDEM o;
    o.extra = Texto_Metadatos(r);
    std::vector<std::vector<int16_t>> lv;
    if (!Codifica_CDEM(r.muestras, r.columnas, r.filas, o, salida, &lv, error)) return false;
    niveles = static_cast<int>(lv.size());
    return true;
}

namespace {

// Binary mode matters for the samples: text mode on Windows would turn a 0D 0A pair into one byte
// and shift everything after it.
bool Lee_Fichero(const std::string& f, std::string& out, std::string& error) {
    std::ifstream in(f, std::ios::binary);
    if (!in) {
        error = "cannot read " + f;
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// The file beside hdr with the other extension, in the case the .hdr has, else the other case.
std::string Companero(const std::string& hdr, const char* ext) {
    namespace fs = std::filesystem;
    fs::path p(hdr);
    const bool mayus = p.extension() == ".HDR";
    p.replace_extension(mayus ? Mayusculas(ext) : std::string(ext));
    if (fs::exists(p)) return p.string();
    fs::path q(hdr);
    q.replace_extension(mayus ? std::string(ext) : Mayusculas(ext));
    // When neither spelling exists, the first one is returned, so the read error names the file
    // that was expected.
    return fs::exists(q) ? q.string() : p.string();
}

}  // namespace

// A missing or unreadable companion file ends the conversion before any output is created. r and
// niveles describe the converted grid even if only the final write fails.
bool Convierte_Fichero_BIL(const std::string& hdr, const std::string& salida, TRejillaBIL& r, int& niveles,
                           std::string& error) {
    std::string t_hdr, t_prj, t_bil;
    if (!Lee_Fichero(hdr, t_hdr, error) || !Lee_Fichero(Companero(hdr, ".prj"), t_prj, error) ||
        !Lee_Fichero(Companero(hdr, ".bil"), t_bil, error))
        return false;
    std::vector<uint8_t> bytes;
    if (!Convierte_BIL(t_hdr, t_prj, reinterpret_cast<const uint8_t*>(t_bil.data()), t_bil.size(), bytes, r, niveles,
                       error))
        return false;
    return Escribe_Fichero_Atomico(salida, bytes, error);
}
