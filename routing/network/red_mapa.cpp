// Reading the routing section, the networks and their blocks, and the block cache.
#include "routing/network/red_mapa.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>

#include "base/bits/lector_bits.h"
#include "base/files/fichero_kvx.h"
#include "base/files/zip_utils.h"
#include "base/services/servicios.h"
#include "base/numeric/numeros.h"

namespace {

// The position and size are both 64-bit, so the difference holds for files over 2 GiB. Readers
// here compare their counts with it before they allocate, which keeps a corrupt count from asking
// for memory the file could not fill.
int64_t Queda(TFicheroKVX& f) {
    return f.FileSize64() - f.PosActual64();
}

// Reads one fixed-size value. On a short or failed read v keeps what it had, so callers must test
// the result; when too few bytes remain, nothing is consumed either. Inside the classes below it
// is called as ::Lee, because their own Lee members would hide it.
template <class T>
bool Lee(TFicheroKVX& f, T& v) {
    uint8_t b[sizeof(T)];
    if (Queda(f) < int64_t(sizeof(T)) || !f.LeeBytes(b, int(sizeof(T)))) return false;
    std::memcpy(&v, b, sizeof(T));  // the file is little-endian, like this machine
    return true;
}

bool Falla(DString& error, const char* texto) {
    error = texto;
    return false;
}

float Float_LE(const uint8_t* p) {
    const uint32_t u = Lee32(p);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// The box is stored as x min, y min, x max, y max. Bytes 0 to 51 exist in every accepted version;
// bytes 52 to 65 are read when desde9 is set, otherwise those fields keep the values the struct
// starts with. p must therefore point at a full descriptor of the matching length.
TDescriptorBloque Parse_Descriptor(const uint8_t* p, bool desde9) {
    TDescriptorBloque d;
    for (int i = 0; i < 4; ++i) d.caja[i] = Float_LE(p + 4 * i);
    d.primero = int32_t(Lee32(p + 16));
    d.ultimo = int32_t(Lee32(p + 20));
    d.tamano = int32_t(Lee32(p + 24));
    d.comprimido = int32_t(Lee32(p + 28));
    d.offset = int64_t(uint64_t(Lee32(p + 32)) | uint64_t(Lee32(p + 36)) << 32);
    d.arcos = int32_t(Lee32(p + 40));
    d.offset_arcos = int32_t(Lee32(p + 44));
    d.offset_extension = int32_t(Lee32(p + 48));
    if (desde9) {
        d.offset_tmc = int32_t(Lee32(p + 52));
        d.reservado = int32_t(Lee32(p + 56));
        d.num_tmc = int16_t(Lee16(p + 60));
        d.num_nombres = int16_t(Lee16(p + 62));
        d.tamano_nombres = int16_t(Lee16(p + 64));
    }
    return d;
}

// The fixed-point map of one axis through (1, min) and (steps, max), in coordinate units.
TLineaFija Prepara_Linea(float minimo, float maximo, bool bits22) {
    // This scale turns 180 degrees into 2^30 units, so a full turn either way still fits a signed
    // 32-bit integer.
    const double escala = 1073741824.0 / 180.0;
    // The finer grid has 256 times the steps of the 14-bit one (16382 * 256 = 4193792), which
    // matches the one extra byte per axis held in the extension area.
    const double pasos = bits22 ? 4193792.0 : 16382.0;
    const double a = double(minimo) * escala, b = double(maximo) * escala;
    TLineaFija l;
    // The minimum sits at step 1 and the maximum at the last step, so the span covers steps - 1
    // intervals. An axis from 0 to 180 at 14 bits gives 1073741824 / 16381, about 65548 units per
    // step, and the origin is one such step below the minimum.
    l.pendiente = (b - a) / (pasos - 1.0);
    l.origen = a - l.pendiente;
    // A block whose nodes share one coordinate keeps that coordinate (a zero slope), never 0.
    l.pendiente_fija = (b - a) < 1e-5 ? 0 : int64_t(std::llround(l.pendiente * 1048576.0));
    // The fixed slope carries 20 fractional bits, and the shift keeps its whole part: a slope of
    // 2.5 is stored as 2621440 and takes 2 from the rounded minimum. With a zero slope the origin
    // is the minimum itself.
    l.origen_fijo = int32_t(int64_t(int32_t(std::llround(a))) - int64_t(int32_t((l.pendiente_fija) >> 20)));
    return l;
}

// Checks the node records of the node area from the buffer's start and indexes them; the end of
// the area on success.
bool Indexa_Nodos(TDatosBloqueRed& d, int32_t& fin) {
    const int32_t U = int32_t(d.buffer.size());
    d.nodos.resize(size_t(d.num_nodos));
    int32_t p = 0;
    for (int32_t i = 0; i < d.num_nodos; ++i) {
        // The four header bytes must be inside the buffer before Num_Arcos reads them. Comparing
        // with U - 4 also rejects buffers shorter than a header, since p is then greater than a
        // negative number.
        if (p > U - 4) return false;
        const uint8_t* h = d.buffer.data() + p;
        const int A = Num_Arcos(h);
        // A compact record is a 4-byte header and one 4-byte word per arc; a full one has 8 bytes
        // per arc. Three arcs take 16 bytes compact and 28 full. Records have no padding, so one
        // wrong length would misplace every record after it.
        const int32_t t = Es_Compacto(h) ? (A + 1) * 4 : A * 8 + 4;
        if (t > U - p) return false;
        d.nodos[size_t(i)] = uint32_t(p);
        p += t;
    }
    fin = p;
    return true;
}

// Rewrites the 16-byte full entries of the older zlib blocks to the 8-byte form, moving what
// follows the node area down and the offsets with it.
bool Convierte_Bloque_Antiguo(TDatosBloqueRed& d) {
    // The converted nodes are built in a second vector and swapped in at the end. Each old record
    // is bounds-checked with its old length, while the new one is never longer, so reserving the
    // old size is enough.
    std::vector<uint8_t>& b = d.buffer;
    const int32_t U = int32_t(b.size());
    std::vector<uint8_t> nuevo;
    nuevo.reserve(b.size());
    int32_t p = 0;
    for (int32_t i = 0; i < d.num_nodos; ++i) {
        if (p > U - 4) return false;
        const uint32_t h = Lee32(b.data() + p);
        const int A = int(h >> 28 & 7);
        const bool compacto = (h >> 31) != 0;
        const int32_t t = compacto ? (A + 1) * 4 : A * 16 + 4;
        if (t > U - p) return false;
        if (compacto) {
            nuevo.insert(nuevo.end(), b.begin() + p, b.begin() + p + t);
        } else {
            nuevo.insert(nuevo.end(), b.begin() + p, b.begin() + p + 4);
            for (int k = 0; k < A; ++k) {
                const uint8_t* e = b.data() + p + 4 + 16 * k;
                uint8_t w[8];
                // The first four bytes of an entry pass unchanged. The second word packs the
                // 12-bit index, bit 12 from the low five bits of byte 12, bit 13 from the low four
                // bits of byte 15, and the turn mask from bytes 13 and 14 in the top half.
                // Decodifica_Bloque writes this same word, so later code sees one layout.
                std::memcpy(w, e, 4);
                uint32_t v = Lee16(e + 4) & 0xFFF;
                if (e[12] & 0x1F) v |= 1u << 12;
                if (e[15] & 0x0F) v |= 1u << 13;
                v |= uint32_t(Lee16(e + 13)) << 16;
                Pon32(w + 4, v);
                nuevo.insert(nuevo.end(), w, w + 8);
            }
        }
        p += t;
    }
    // Each full arc entry saves 8 bytes, so ten of them move the rest of the block down by 80.
    const int32_t ahorro = p - int32_t(nuevo.size());
    // Zero or a negative offset means the area is absent and is left as it is. An offset equal to
    // p is valid, being the first byte after the nodes. With 80 bytes saved, an area at 500 is
    // then found at 420.
    auto baja = [&](int32_t& off) {
        if (off <= 0) return true;
        if (off < p) return false;  // an offset inside the node area
        off -= ahorro;
        return true;
    };
    if (!baja(d.d.offset_arcos) || !baja(d.d.offset_extension) || !baja(d.d.offset_tmc) || !baja(d.d.reservado))
        return false;
    nuevo.insert(nuevo.end(), b.begin() + p, b.end());
    b.swap(nuevo);
    return true;
}

// Places the arc records, extension bytes and TMC ids of a zlib block, each inside the block.
bool Prepara_Bloque(TDatosBloqueRed& d, char version) {
    // Conversion has to come before indexing: Indexa_Nodos expects 8-byte full entries and records
    // positions in the final buffer.
    if (version <= '9' && !Convierte_Bloque_Antiguo(d)) return false;
    int32_t fin = 0;
    if (!Indexa_Nodos(d, fin)) return false;
    // The size is taken after the conversion, which may have shortened the buffer; the bounds
    // below must hold for the new bytes.
    const int64_t U = int64_t(d.buffer.size());
    d.num_arcos = 0;
    d.offset_arcos = -1;
    if (d.d.offset_arcos != 0 && d.d.arcos > 0) {
        // The area must start at or after the end of the nodes and finish inside the buffer. The
        // product is widened to 64 bits, so a huge stored count fails the test instead of wrapping
        // round. A negative offset fails the first half. The extension and TMC areas below follow
        // the same rule.
        if (d.d.offset_arcos < fin || d.d.offset_arcos + int64_t(d.d.arcos) * 8 > U) return false;
        d.offset_arcos = d.d.offset_arcos;
        d.num_arcos = d.d.arcos;
    }
    d.offset_extension = -1;
    if (d.d.offset_extension > 0) {
        if (d.d.offset_extension < fin || d.d.offset_extension + int64_t(d.num_nodos) * 2 > U) return false;
        d.offset_extension = d.d.offset_extension;
    }
    d.offset_tmc = -1;
    d.num_tmc = 0;
    if (version >= '9' && d.d.num_tmc > 0) {
        if (d.d.offset_tmc < fin || d.d.offset_tmc + int64_t(d.d.num_tmc) * 4 > U) return false;
        d.offset_tmc = d.d.offset_tmc;
        d.num_tmc = d.d.num_tmc;
    }
    // Zlib records carry speed in bits 0-3, class in 4-6 and flag A in 7.
    for (int i = 0; i < d.num_arcos; ++i) {
        uint8_t* r = d.buffer.data() + d.offset_arcos + 8 * i;
        // Byte 0 is copied first because it feeds both new bytes. Its top bit becomes bit 2 of
        // byte 6, the speed is doubled to the 5-bit scale, and the class moves to bits 5-7. For
        // 0xB5, speed 5, class 3 and the flag set, byte 0 becomes 0x6A (10 with class 3) and byte
        // 6 gains bit 2.
        const uint8_t b0 = r[0];
        r[6] = uint8_t((r[6] & ~4) | ((b0 >> 7) << 2));
        r[0] = uint8_t((((b0 & 0x0F) * 2) & 0x1F) | ((b0 >> 4 & 7) << 5));
    }
    return true;
}

// One series of n values into v.
void Serie(TLectorBits& l, std::vector<int32_t>& v, int32_t n, bool con_signo) {
    // The vector gets its final size before its address goes to the reader. With n zero or
    // negative nothing is read from the stream, so an empty series takes no bits. The stream has
    // no markers that this code looks for, so calls must follow the stored order exactly.
    v.assign(size_t(std::max(n, 0)), 0);
    if (n <= 0) return;
    TSerieEnteros s;
    s.valores = v.data();
    s.count = n;
    s.con_signo = con_signo ? 1 : 0;
    l.Lee_Serie(s);
}

// The bit-packed block: writes the in-memory layout into U bytes.
bool Decodifica_Bloque(TDatosBloqueRed& d, const std::vector<uint8_t>& z, char version) {
    // The bytes are copied into whole 32-bit words, with the last word padded with zeros: 10 bytes
    // give 3 words.
    std::vector<uint32_t> palabras((z.size() + 3) / 4, 0);
    if (!z.empty()) std::memcpy(palabras.data(), z.data(), z.size());
    TLectorBits l(palabras.data(), int(palabras.size()));
    // The block repeats its own node count, and it must agree with the one derived from the block
    // table, since every series below is sized from it.
    const int32_t n = l.Lee(14, false);
    if (l.fuera || n != d.num_nodos) return false;
    std::vector<int32_t> num, compacto, hx, hy, lx, ly;
    Serie(l, num, n, false);
    Serie(l, compacto, n, false);
    // These totals size the later series: Cc counts the arcs of compact nodes, Cf those of full
    // nodes, P the ordered pairs of different arcs in full nodes, and area the bytes of the node
    // records. A full node with 3 arcs adds 3 to Cf, 6 to P and 28 to area.
    int64_t Cc = 0, Cf = 0, P = 0, area = 0;
    for (int32_t i = 0; i < n; ++i) {
        // The arc count has three bits in the node header, and the turn masks below use an array
        // of seven, so anything outside 0 to 7 must stop here.
        if (num[size_t(i)] < 0 || num[size_t(i)] > 7) return false;
        const int A = num[size_t(i)];
        if (compacto[size_t(i)]) {
            Cc += A;
            area += (A + 1) * 4;
        } else {
            Cf += A;
            area += A * 8 + 4;
            if (A > 1) P += A * (A - 1);
        }
    }
    Serie(l, hx, n, false);
    Serie(l, hy, n, false);
    const int extension = l.Lee(1, false);
    if (extension) {
        Serie(l, lx, n, true);
        Serie(l, ly, n, true);
    }
    std::vector<int32_t> offsets, indices, pasables, destinos, enlaces, giros;
    // Compact nodes store a signed offset per arc where full nodes store a destination and a link
    // flag. Index and passable series cover both kinds, in node order, which is why their length
    // is Cc + Cf.
    Serie(l, offsets, int32_t(Cc), true);
    Serie(l, indices, int32_t(Cc + Cf), false);
    Serie(l, pasables, int32_t(Cc + Cf), false);
    Serie(l, destinos, int32_t(Cf), false);
    Serie(l, enlaces, int32_t(Cf), false);
    Serie(l, giros, int32_t(P), false);
    const int32_t M = l.Lee(14, false);
    if (l.fuera) return false;
    const int64_t fin_ext = area + (extension ? 2 * int64_t(n) : 0);
    std::vector<int32_t> campos[12];
    // Before version ';' an arc record has an eleventh column, which must still be read to keep
    // the stream in step, and is then skipped when the records are written.
    const bool antigua = version < ';';
    const int num_campos = antigua ? 11 : 10;
    for (int c = 0; c < num_campos; ++c) Serie(l, campos[c], M, false);
    const int32_t T = l.Lee(8, false);
    std::vector<int32_t> tmc;
    if (T > 0) Serie(l, tmc, T, false);
    if (l.fuera) return false;
    // This one test covers every write below: nodes, extension bytes, 8 bytes per arc record and 4
    // per TMC code must fit the buffer that was sized from the descriptor. The writing loops do no
    // checks of their own.
    if (fin_ext + int64_t(M) * 8 + int64_t(T) * 4 > int64_t(d.buffer.size())) return false;

    uint8_t* b = d.buffer.data();
    std::fill(d.buffer.begin(), d.buffer.end(), 0);
    int32_t p = 0;
    // Four cursors walk the series side by side: ic over compact arcs, ifl over full arcs, ia over
    // both, and ig over turn pairs. Each must move exactly once per value used, or the rest of the
    // block takes values that belong to other arcs.
    size_t ic = 0, ia = 0, ifl = 0, ig = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int A = num[size_t(i)];
        const bool cmp = compacto[size_t(i)] != 0;
        // Header layout: x in bits 0-13, y in bits 14-27, the arc count in 28-30 and the compact
        // mark in bit 31.
        const uint32_t h = uint32_t(hx[size_t(i)] & 0x3FFF) | uint32_t(hy[size_t(i)] & 0x3FFF) << 14 |
                           uint32_t(A) << 28 | (cmp ? 1u << 31 : 0u);
        Pon32(b + p, h);
        if (cmp) {
            for (int k = 0; k < A; ++k, ++ic, ++ia) {
                // A compact arc is one word: 18 bits of signed offset in two's complement, 12 bits
                // of index, and the passable flag in bit 30.
                const uint32_t e = uint32_t(offsets[ic] & 0x3FFFF) | uint32_t(indices[ia] & 0xFFF) << 18 |
                                   (pasables[ia] ? 1u << 30 : 0u);
                Pon32(b + p + 4 + 4 * k, e);
            }
            p += (A + 1) * 4;
        } else {
            uint32_t g[7];
            // Masks start with every turn allowed, two bits per arrival arc. The pair of an arc
            // with itself is not in the series, so its bits stay set, and a node with a single arc
            // reads no pairs.
            for (int k = 0; k < A; ++k) g[k] = 0xFFFF;
            if (A > 1) {
                for (int j = 0; j < A; ++j)
                    for (int k = 0; k < A; ++k) {
                        if (k == j) continue;
                        // A zero closes the turn from arc k into arc j by clearing k's two bits in
                        // j's mask. With j = 0 and k = 1 the mask goes from 0xFFFF to 0xFFF3,
                        // which Giro_Permitido reads back as 0 for arrival 1. The cursor moves for
                        // every pair, closed or open.
                        if (giros[ig++] == 0) g[j] &= ~(3u << (2 * k));
                    }
            }
            for (int k = 0; k < A; ++k, ++ifl, ++ia) {
                Pon32(b + p + 4 + 8 * k, uint32_t(destinos[ifl]));
                const uint32_t w = uint32_t(indices[ia] & 0xFFF) | (pasables[ia] ? 1u << 12 : 0u) |
                                   (enlaces[ifl] ? 1u << 13 : 0u) | g[k] << 16;
                Pon32(b + p + 8 + 8 * k, w);
            }
            p += A * 8 + 4;
        }
    }
    if (extension) {
        for (int32_t i = 0; i < n; ++i) {
            // The extension interleaves one x byte and one y byte per node, right after the node
            // area, so the bytes of node i are at offset_extension + 2 * i.
            b[p + 2 * i] = uint8_t(lx[size_t(i)]);
            b[p + 2 * i + 1] = uint8_t(ly[size_t(i)]);
        }
        d.offset_extension = p;
        p += 2 * n;
    } else {
        d.offset_extension = -1;
    }
    d.offset_arcos = M > 0 ? p : -1;
    d.num_arcos = M;
    for (int32_t i = 0; i < M; ++i) {
        uint8_t* r = b + p + 8 * i;
        int c = 0;
        const int32_t v = campos[c++][size_t(i)];
        // Older versions store speed at half the scale, so it is doubled here, as Prepara_Bloque
        // does for zlib blocks; both kinds then hold the same units.
        const int vel = antigua ? v * 2 : v;
        const int clase = campos[c++][size_t(i)];
        const int a = campos[c++][size_t(i)];
        const int32_t carretera = campos[c++][size_t(i)];
        const int32_t mantisa = campos[c++][size_t(i)];
        const int e = campos[c++][size_t(i)];
        // Steps over the extra column of the older versions, so that the remaining reads line up
        // with those of version ';'.
        if (antigua) ++c;
        const int fb = campos[c++][size_t(i)];
        const int interno = campos[c++][size_t(i)];
        const int nivel = campos[c++][size_t(i)];
        const int tmcb = campos[c++][size_t(i)];
        r[0] = uint8_t((vel & 0x1F) | (clase & 7) << 5);
        r[1] = uint8_t(carretera);
        r[2] = uint8_t(carretera >> 8);
        r[3] = uint8_t(carretera >> 16);
        r[4] = uint8_t(mantisa);
        r[5] = uint8_t(mantisa >> 8);
        // Byte 6 packs the length exponent in bits 0-1, flag a in bit 2, flag fb in bit 3, interno
        // in bits 4-5 and nivel in bits 6-7. Bytes 4 and 5 are the length mantissa that the
        // exponent shifts, the same form Set_Longitud_Arco writes.
        r[6] = uint8_t((e & 3) | (a ? 4 : 0) | (fb ? 8 : 0) | (interno & 3) << 4 | (nivel & 3) << 6);
        r[7] = uint8_t(tmcb);
    }
    p += 8 * M;
    d.offset_tmc = T > 0 ? p : -1;
    d.num_tmc = T;
    for (int32_t i = 0; i < T; ++i) Pon32(b + p + 4 * i, uint32_t(tmc[size_t(i)]));
    int32_t fin = 0;
    // Walking the records just written fills the node positions by the same code the zlib blocks
    // use; the end it returns is not needed here.
    return Indexa_Nodos(d, fin);
}

// The road names after a block's stored bytes. False for names that do not end inside their table.
bool Lee_Nombres_Bloque(TFicheroKVX& f, TDatosBloqueRed& d, char version, int codepage) {
    const int K = d.d.num_nombres, Y = d.d.tamano_nombres;
    // A block without names is valid, so it succeeds and leaves the name tables empty.
    if (K <= 0) return true;
    // The file must be positioned at the index table, which holds 4 bytes per name and is followed
    // directly by Y bytes of text. The sum is checked before the two buffers are allocated.
    if (Y < 0 || int64_t(K) * 4 + Y > Queda(f)) return false;
    std::vector<uint8_t> idx(static_cast<size_t>(K) * 4), texto(static_cast<size_t>(Y));
    if (!f.LeeBytes(idx.data(), K * 4) || (Y > 0 && !f.LeeBytes(texto.data(), Y))) return false;
    d.indices_nombres.resize(size_t(K));
    for (int i = 0; i < K; ++i) d.indices_nombres[size_t(i)] = Lee32(idx.data() + 4 * i);
    d.orden_nombres.resize(size_t(K));
    for (int i = 0; i < K; ++i) {
        const uint32_t w = d.indices_nombres[size_t(i)];
        // The key goes in the high half and the position in the low half, so a plain integer sort
        // orders by key and, for equal keys, by position. The low 32 bits of an entry lead back to
        // its place in indices_nombres.
        d.orden_nombres[size_t(i)] = uint64_t(TDatosBloqueRed::Clave_Nombre(w & 0xFFFF, int(w >> 19 & 7))) << 32 | uint32_t(i);
    }
    std::sort(d.orden_nombres.begin(), d.orden_nombres.end());
    std::vector<uint8_t> plano;
    // Three text forms are handled: before version ':' the bytes are the text itself; later a
    // leading 0 marks plain text, and a leading 1 is followed by a 2-byte unpacked length and the
    // packed bytes.
    if (version < ':') {
        plano = texto;
    } else if (Y >= 1 && texto[0] == 0) {
        plano.assign(texto.begin() + 1, texto.end());
    } else if (Y >= 3 && texto[0] == 1) {
        int32_t lon = Lee16(texto.data() + 1);
        plano.resize(size_t(lon));
        int32_t hecho = lon;
        // A failed or short unpacking leaves by a thrown text, which both callers catch and turn
        // into a failed load.
        if (lon > 0 && (!Desenzipa_MEM_MEM(texto.data() + 3, Y - 3, plano.data(), hecho) || hecho != lon))
            throw "Error";
    } else {
        return true;  // another kind: names left unread
    }
    // In UTF-8 the byte 0xAC can be part of a longer character, as in the euro sign E2 82 AC, so
    // the replacement must not touch such text. It runs before the conversion, while the bytes are
    // still in the file's own page.
    if (codepage != 65001)
        for (uint8_t& c : plano)
            if (c == 0xAC) c = 0x40;
    // Names are zero-terminated and taken in order. Text that runs out early is accepted, so there
    // may be fewer names than indices and a position must be checked against nombres before use. A
    // last name without its zero fails.
    size_t p = 0;
    for (int i = 0; i < K && p < plano.size(); ++i) {
        const auto z = std::find(plano.begin() + std::ptrdiff_t(p), plano.end(), uint8_t(0));
        if (z == plano.end()) return false;
        d.nombres.emplace_back(reinterpret_cast<const char*>(plano.data() + p), size_t(z - plano.begin()) - p);
        p = size_t(z - plano.begin()) + 1;
    }
    // The names in the program's code page, as every text the router hands on.
    const int destino = DString().GetCodepage();
    const int origen = Resuelve_Codepage(codepage);
    // Both pages keep ASCII where it is (UTF-8, the Windows and ISO pages, the East-Asian double-
    // byte pages): a name of ASCII bytes only reads the same in both, and most names are such.
    auto ascii = [](int cp) {
        return cp == 65001 || cp == 20127 || cp == 874 || cp == 932 || cp == 936 || cp == 949 || cp == 950 ||
               (cp >= 1250 && cp <= 1258) || (cp >= 28591 && cp <= 28605);
    };
    const bool ascii_igual = ascii(origen) && ascii(destino);
    if (origen != destino)
        for (std::string& n : d.nombres) {
            if (ascii_igual && std::all_of(n.begin(), n.end(), [](char c) { return uint8_t(c) < 0x80; })) continue;
            DString t(n.c_str());
            t.SetCodepage(codepage);
            t.ChangeCodepage(destino);
            n = t.c_str();
        }
    return true;
}

}  // namespace

// ---- arc records and entries ----------------------------------------------------------------------

void Set_Longitud_Arco(uint8_t* r, double metros) {
    // The length is cut to whole metres and limited to 524280, which is 65535 * 8, the largest
    // value a 16-bit mantissa and an exponent of 3 can hold. Zero and negative lengths become 0.
    uint32_t m = metros <= 0 ? 0u : metros >= 524280.0 ? 524280u : uint32_t(metros);
    int e = 0;
    while (e < 3 && (m >> e) > 0xFFFF) ++e;
    // The smallest exponent that fits is used, so short arcs stay exact to the metre. 100000
    // becomes 50000 with exponent 1; 200001 becomes 50000 with exponent 2 and reads back as
    // 200000. Only the low two bits of byte 6 change.
    uint32_t mant = std::min<uint32_t>(m >> e, 0xFFFF);
    r[4] = uint8_t(mant);
    r[5] = uint8_t(mant >> 8);
    r[6] = uint8_t((r[6] & ~3) | e);
}

// The mask belongs to the exit arc and is shifted by twice the arrival arc. A negative arc stands
// for no arc on that side, as at the ends of a route, where no turn restricts, so the answer is 3,
// both bits set.
int Giro_Permitido(const uint8_t* h, int llegada, int salida) {
    if (llegada < 0 || salida < 0) return 3;
    return (Mascara_Giros(h, salida) >> (2 * llegada)) & 3;
}

// ---- TMC ------------------------------------------------------------------------------------------

bool Codifica_TMC(const char* t, int n, uint32_t& codigo) {
    // The text may fill its field without a zero, so its length is found within n. Six characters
    // is the shortest form: sign, hexadecimal digit, two decimal digits, direction and at least
    // one digit of number.
    int lon = 0;
    while (lon < n && t[lon]) ++lon;
    if (lon < 6) return false;
    const char s = t[0];
    if (s != '+' && s != '-') return false;
    int d;
    if (t[1] >= '0' && t[1] <= '9') d = t[1] - '0';
    else if (t[1] >= 'A' && t[1] <= 'F') d = t[1] - 'A' + 10;
    else if (t[1] >= 'a' && t[1] <= 'f') d = t[1] - 'a' + 10;
    else return false;
    if (t[2] < '0' || t[2] > '9' || t[3] < '0' || t[3] > '9') return false;
    const int nn = (t[2] - '0') * 10 + (t[3] - '0');
    static const char kC[] = "-N+P";
    const char* c = std::strchr(kC, t[4]);
    // strchr also matches the terminating zero of its table, so a zero character has to be ruled
    // out separately.
    if (!c || !t[4]) return false;
    uint32_t num = 0;
    for (int i = 5; i < lon; ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        num = num * 10 + uint32_t(t[i] - '0');
        // Testing after each digit keeps the number within 16 bits and also keeps the
        // multiplication from overflowing on a long run of digits.
        if (num > 0xFFFF) return false;
    }
    // Bit 0 is the sign, bits 1-2 the direction's place in the table, bits 3-14 the digit and
    // two-figure number, bits 15-30 the location, and bit 31 marks texts under 11 characters.
    // "+C58P04911" gives 1, 3 << 1, 3130 << 3, 4911 << 15 and the mark, or 0x8997E1D7.
    codigo = (s == '+' ? 1u : 0u) | uint32_t(c - kC) << 1 | uint32_t(d * 256 + nn) << 3 | num << 15 |
             (lon < 11 ? 1u << 31 : 0u);
    return true;
}

// The reverse of Codifica_TMC, except that bit 31 is ignored and the location is written with at
// least five digits, so "+C58P4911" comes back as "+C58P04911". The remainder by 100 keeps the
// middle number to two digits whatever the code holds.
void Decodifica_TMC(uint32_t codigo, DString& texto) {
    static const char kC[] = "-N+P";
    const uint32_t v = codigo >> 3 & 0xFFF;
    char nn[8], num[8];
    std::snprintf(nn, sizeof nn, "%02d", int(v & 0xFF) % 100);
    std::snprintf(num, sizeof num, "%05d", int(codigo >> 15 & 0xFFFF));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%c%s%c%s", (codigo & 1) ? '+' : '-', "0123456789ABCDEF"[(v >> 8) & 15], nn,
                  kC[codigo >> 1 & 3], num);
    texto = buf;
}

// Notes where the table lies and skips it; Carga reads it on first use. The file and its lock are
// kept as plain pointers and must stay valid until then. The minimum record of 6 bytes is the
// shortest text Codifica_TMC accepts.
bool TTablaTMC::Lee(TFicheroKVX& f, const TCriticalSectionKVX* cerrojo) {
    std::lock_guard<std::mutex> g(mutex_);
    int32_t c = 0, r = 0;
    if (!::Lee(f, c) || !::Lee(f, r) || c < 0) return false;
    if (c > 0 && (r < 6 || r > 64 || int64_t(c) * r > Queda(f))) return false;
    count_ = c;
    tamano_ = r;
    cargada_ = false;
    codigos_.clear();
    if (c > 0) {
        fichero_ = &f;
        cerrojo_ = cerrojo;
        posicion_ = f.PosActual64();
        f.Skip(int64_t(c) * r);
    }
    return true;
}

bool TTablaTMC::Carga() {
    std::lock_guard<std::mutex> g(mutex_);
    if (cargada_) return !codigos_.empty() || count_ == 0;
    // Marked before the read, so a failed read is not tried again: later calls find no codes and
    // return false. Lee and Vacia clear the mark.
    cargada_ = true;
    if (!fichero_ || count_ <= 0) return false;
    std::vector<uint8_t> datos(size_t(count_) * size_t(tamano_));
    {
        TCriticalSectionKVXEntra lock(cerrojo_);
        if (!fichero_->LeeBytesPos(posicion_, datos.data(), int(datos.size()))) return false;
    }
    codigos_.assign(size_t(count_), 0);
    validos_.assign(size_t(count_), 0);
    // A text that does not parse keeps its place with validos_ at 0, so the indices stored
    // elsewhere still point at the right entry.
    for (int32_t i = 0; i < count_; ++i) {
        uint32_t c = 0;
        if (Codifica_TMC(reinterpret_cast<const char*>(datos.data()) + size_t(i) * size_t(tamano_), tamano_, c)) {
            codigos_[size_t(i)] = c;
            validos_[size_t(i)] = 1;
        }
    }
    return true;
}

bool TTablaTMC::Texto(int indice, DString& texto) {
    if (indice < 0 || indice >= count_) return false;
    // Carga takes the same non-recursive mutex, so it must finish before the lock below. Because
    // the table may be emptied between the two, the index is checked again against codigos_ under
    // the lock.
    if (!Carga()) return false;
    std::lock_guard<std::mutex> g(mutex_);
    if (size_t(indice) >= codigos_.size() || !validos_[size_t(indice)]) return false;
    Decodifica_TMC(codigos_[size_t(indice)], texto);
    return true;
}

void TTablaTMC::Vacia() {
    std::lock_guard<std::mutex> g(mutex_);
    fichero_ = nullptr;
    count_ = tamano_ = 0;
    cargada_ = false;
    codigos_.clear();
    validos_.clear();
}

// ---- the cache ------------------------------------------------------------------------------------

int32_t Cache_Bloques_Red::cargados = 0;
std::atomic<int32_t> Cache_Bloques_Red::reloj{1};
std::vector<Cache_Bloques_Red::Slot> Cache_Bloques_Red::slots(kSlotsCacheRed);
// One past the last slot in use. Slots below it can be empty after an eviction, and
// Registra_Bloque_Cache fills those holes first.
int32_t Cache_Bloques_Red::usados = 0;
int32_t Cache_Bloques_Red::limite = kMaxCargadosRed;
// Bytes of the blocks registered in slots. Blocks loaded without a slot are not in this sum, and
// kept blocks are counted apart in memoria_guardada.
int64_t Cache_Bloques_Red::memoria = 0;
int64_t Cache_Bloques_Red::memoria_maxima = kMaxMemoriaCacheRed;
int64_t Cache_Bloques_Red::decodificados = 0;
// Released blocks in order of keeping, the oldest in front. The map beside it holds list
// iterators, which stay valid while other elements are removed; each removal must update the list,
// the map and the byte sum together.
std::list<Cache_Bloques_Red::Guardado> Cache_Bloques_Red::guardados;
std::map<std::pair<const TRedMapa*, int32_t>, std::list<Cache_Bloques_Red::Guardado>::iterator>
    Cache_Bloques_Red::guardados_en;
int64_t Cache_Bloques_Red::memoria_guardada = 0;

std::mutex& Cache_Bloques_Red::Mutex() {
    static std::mutex m;
    return m;
}

// A higher stamp means a later use, which is how Libera_Bloques_Viejos finds the oldest block.
// Carga_Bloque skips the call when a block already has the newest stamp, so repeated hits on one
// block do not advance the clock.
int32_t Cache_Bloques_Red::Sello() {
    return ++reloj;
}

void Cache_Bloques_Red::Reinicia() {
    cargados = 0;
    reloj = 1;
    usados = 0;
    memoria = 0;
    decodificados = 0;
    limite = kMaxCargadosRed;
    memoria_maxima = kMaxMemoriaCacheRed;
    slots.assign(kSlotsCacheRed, Slot());
    Olvida_Guardados(nullptr);
}

// Takes no lock itself: the caller holds Mutex(). If the loaded blocks alone leave no room for
// this one, it is simply let go. Otherwise the oldest kept blocks make way until both the count
// and the byte budget admit it.
void Cache_Bloques_Red::Guarda(TRedMapa* red, int32_t bloque, std::shared_ptr<TDatosBloqueRed> datos) {
    const int32_t m = datos->Memoria();
    if (memoria + m > memoria_maxima) return;
    while (!guardados.empty() &&
           (int64_t(guardados.size()) >= limite || memoria + memoria_guardada + m > memoria_maxima)) {
        memoria_guardada -= guardados.front().memoria;
        guardados_en.erase({guardados.front().red, guardados.front().bloque});
        guardados.pop_front();
    }
    // A block kept twice keeps its newest bytes.
    if (auto v = guardados_en.find({red, bloque}); v != guardados_en.end()) {
        // The sum and the list element are reached through the map entry, so that entry has to be
        // erased last.
        memoria_guardada -= v->second->memoria;
        guardados.erase(v->second);
        guardados_en.erase(v);
    }
    guardados.push_back({red, bloque, m, std::move(datos)});
    guardados_en[{red, bloque}] = std::prev(guardados.end());
    memoria_guardada += m;
}

// Hands the kept block over and removes its entry, so a block is never both kept and given out
// from here. The caller holds Mutex() and must store the result, or the decoding is lost.
std::shared_ptr<TDatosBloqueRed> Cache_Bloques_Red::Recupera(TRedMapa* red, int32_t bloque) {
    const auto v = guardados_en.find({red, bloque});
    if (v == guardados_en.end()) return nullptr;
    std::shared_ptr<TDatosBloqueRed> d = std::move(v->second->datos);
    memoria_guardada -= v->second->memoria;
    guardados.erase(v->second);
    guardados_en.erase(v);
    return d;
}

void Cache_Bloques_Red::Olvida_Guardados(TRedMapa* red) {
    if (!red) {
        guardados.clear();
        guardados_en.clear();
        memoria_guardada = 0;
        return;
    }
    for (auto i = guardados.begin(); i != guardados.end();)
        if (i->red == red) {
            memoria_guardada -= i->memoria;
            guardados_en.erase({i->red, i->bloque});
            i = guardados.erase(i);
        } else {
            ++i;
        }
    if (guardados.empty()) memoria_guardada = 0;
}

// The slot table keeps a fixed margin over the limit and is never shrunk, since slots beyond the
// new size could still be in use. Setting a count also puts the byte budget back to its default.
void Cache_Bloques_Red::Pon_Limite(int bloques) {
    limite = std::clamp(bloques, kMaxCargadosRed, kMaxLimiteCacheRed);
    memoria_maxima = kMaxMemoriaCacheRed;
    const size_t n = size_t(limite + kSlotsCacheRed - kMaxCargadosRed);
    if (slots.size() < n) slots.resize(n);
}

// With the count limit out of reach, bytes alone decide. Registra_Bloque_Cache recognises this
// mode by the size of limite and lets the slot table grow. A negative budget counts as 0.
void Cache_Bloques_Red::Pon_Memoria(int64_t bytes) {
    limite = std::numeric_limits<int32_t>::max();
    memoria_maxima = std::max<int64_t>(bytes, 0);
}

// A quarter of physical memory, but never below the fixed default: 16 GiB gives 4 GiB when the
// default is smaller. If sysconf cannot answer, the fixed default is used.
int64_t Cache_Bloques_Red::Memoria_Defecto() {
    const auto paginas = sysconf(_SC_PHYS_PAGES), pagina = sysconf(_SC_PAGESIZE);
    const int64_t fisica = paginas > 0 && pagina > 0 ? int64_t(paginas) * int64_t(pagina) : 0;
    return std::max<int64_t>(fisica / 4, kMaxMemoriaCacheRed);
}

// Removes the network's registrations, not its blocks, which the caller releases. Trailing empty
// slots are trimmed so that scans stay short; holes in the middle remain. The caller holds
// Mutex().
void Cache_Bloques_Red::Olvida_Red(TRedMapa* red) {
    for (int i = 0; i < usados; ++i)
        if (slots[size_t(i)].red == red) {
            memoria -= slots[size_t(i)].memoria;
            slots[size_t(i)] = Slot();
            --cargados;
        }
    while (usados > 0 && !slots[size_t(usados - 1)].red) --usados;
    if (cargados < 0) cargados = 0;
    if (memoria < 0 || usados == 0) memoria = 0;
    if (usados == 0) reloj = 1;
}

// An estimate that grows when names are added later. The cache therefore stores the figure taken
// at registration and subtracts that same figure, never a fresh one, so its sums stay balanced.
int32_t TDatosBloqueRed::Memoria() const {
    int32_t m = (num_nodos + 42) * 4 + int32_t(buffer.size());
    m += 8 * num_arcos + (offset_extension >= 0 ? 2 * num_nodos : 0) + 4 * num_tmc;
    m += 12 * int32_t(indices_nombres.size());
    for (const auto& s : nombres) m += int32_t(s.size()) + 1;
    m += int32_t(cambios.size());
    m += int32_t(nodos_planos.size() * sizeof(TNodoPlano) + arcos_planos.size() * sizeof(TArcoPlano));
    return m;
}

// ---- networks -------------------------------------------------------------------------------------

TRedMapa::TRedMapa(bool detalle_) : TElementoGPS(kTipoElementoRed, nullptr), detalle(detalle_) {}

// The slots and the kept list hold plain pointers to the network. They must be cleared before its
// members go, or the next eviction would follow a pointer to a destroyed object.
TRedMapa::~TRedMapa() {
    std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
    Cache_Bloques_Red::Olvida_Red(this);
    Cache_Bloques_Red::Olvida_Guardados(this);
}

// Builds a table with the first block that can hold each group of 2^kPasoIndice nodes. If the step
// were 16 and the blocks ended at nodes 9, 40 and 70, the entries would be 0, 1, 1, 2, 2.
// Unordered blocks or lack of memory leave the table empty.
void TRedMapa::Indexa_Bloques() {
    indice_bloques_.clear();
    if (bloques_.empty()) return;
    for (size_t b = 1; b < bloques_.size(); ++b)
        if (bloques_[b].ultimo < bloques_[b - 1].ultimo) return;
    const int32_t ultimo = bloques_.back().ultimo;
    if (ultimo < 0) return;
    try {
        indice_bloques_.resize(size_t(ultimo >> kPasoIndice) + 1);
    } catch (const std::bad_alloc&) {
        return;
    }
    int32_t b = 0;
    // b only moves forward, so the whole table takes one pass over the blocks. The inner loop
    // always stops, because the last entry starts at or before the last block's final node.
    for (size_t k = 0; k < indice_bloques_.size(); ++k) {
        const int32_t primero = int32_t(k) << kPasoIndice;
        while (bloques_[size_t(b)].ultimo < primero) ++b;
        indice_bloques_[k] = b;
    }
}

// The registrations go before the blocks and under the same lock, so that no other network's
// eviction meets a slot whose block vector is already empty. The datum, the TMC table and the
// network's number are not touched.
void TRedMapa::Vacia() {
    {
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        Cache_Bloques_Red::Olvida_Red(this);
        Cache_Bloques_Red::Olvida_Guardados(this);
        bloques_.clear();
        vivos_.reset();
    }
    indice_bloques_.clear();
    bloques_marcados_.clear();
    descriptores_.clear();
    enlaces_.clear();
    num_nodos = 0;
    tamano_datos = 0;
    fichero_ = nullptr;
    cerrojo_ = nullptr;
    version = '9';
    capacidad = 1;
    ultimo_bloque_ = -1;
}

uint16_t TRedMapa::Cuantiza(float v, bool eje_y) const {
    const double* q = eje_y ? qy_ : qx_;
    const double r = (double(v) - q[0]) / q[1];
    // Written as a negation so that NaN also gives 0. Values past either end are clamped rather
    // than wrapped.
    if (!(r > 0)) return 0;
    if (r >= 65535.0) return 65535;
    return uint16_t(r);
}

bool TRedMapa::Lee_Red(TFicheroKVX& f, const TCriticalSectionKVX* cerrojo, bool bajo_demanda, int datum,
                       int32_t* info, DString& error) {
    datum_leido = datum_actual = datum;
    Vacia();
    char v = 0;
    if (!::Lee(f, v)) return Falla(error, kErrorRouting);
    if (v < '7') {
        error = Texto_Idioma("Mapas", 230);
        if (error.IsEmpty()) error = kErrorRouting;
        return false;
    }
    // The version is a character, and the accepted range is '7' to ';', where ':' and ';' follow
    // '9' in ASCII. Comparisons such as version >= '9' rely on that order.
    if (v > ';') return Falla(error, kErrorRouting);
    version = v;
    int32_t bloques = 0, spare = 0;
    char spare_c = 0;
    double tol = 0;
    if (!::Lee(f, num_nodos) || !::Lee(f, tamano_datos) || !::Lee(f, bloques) || !::Lee(f, spare_c) ||
        !::Lee(f, tol) || !::Lee(f, spare) || !::Lee(f, almacen))
        return Falla(error, kErrorRouting);
    if (num_nodos < 0 || num_nodos > kMascaraNodo + 1 || !std::isfinite(tol)) return Falla(error, kErrorRouting);
    tolerancia = tol;
    // The floor keeps the squared tolerance above zero even when the file gives a tolerance of 0.
    tolerancia2 = std::max(tol * tol, 9e-11);
    if (version >= '8') {
        int32_t L = 0, S = 0;
        if (!::Lee(f, L) || !::Lee(f, S) || S != 12 || L < 0 || int64_t(L) * 12 > Queda(f))
            return Falla(error, kErrorRouting);
        enlaces_.resize(size_t(L));
        for (auto& e : enlaces_)
            if (!::Lee(f, e.nodo) || !::Lee(f, e.red) || !::Lee(f, e.otro))
                return Falla(error, kErrorRouting);
    }
    // The TMC table is present in the stream for the detailed network from version '9'. Reading it
    // under any other condition would shift everything that follows.
    if (version >= '9' && detalle) {
        if (!tmc) tmc = std::make_shared<TTablaTMC>();
        if (!tmc->Lee(f, cerrojo)) return Falla(error, kErrorRouting);
    }
    if (info) *info = bloques;
    const int D = Longitud_Descriptor();
    if (bloques < 1 || bloques > kMaxBloquesRed || int64_t(bloques) * D > Queda(f)) return Falla(error, kErrorRouting);
    // Remembered because Carga_Bloque_Bloqueado reads a block's descriptor again from the file at
    // load time.
    pos_descriptores_ = f.PosActual64();
    std::vector<uint8_t> tabla(size_t(bloques) * size_t(D));
    if (!f.LeeBytes(tabla.data(), int(tabla.size()))) return Falla(error, kErrorRouting);
    descriptores_.resize(size_t(bloques));
    float caja[4] = {1e30f, 1e30f, -1e30f, -1e30f};
    int64_t suma = 0;
    int32_t anterior = -1;
    for (int32_t b = 0; b < bloques; ++b) {
        TDescriptorBloque& d = descriptores_[size_t(b)];
        d = Parse_Descriptor(tabla.data() + size_t(b) * size_t(D), version >= '9');
        for (float c : d.caja)
            if (!std::isfinite(c)) return Falla(error, kErrorRouting);
        // Last nodes may repeat but not go back; the search for a node's block depends on that
        // order. Starting from -1 lets the first block be empty.
        if (d.ultimo < anterior || d.ultimo > kMascaraNodo || d.comprimido < 0 || d.tamano < 0)
            return Falla(error, kErrorRouting);
        anterior = d.ultimo;
        caja[0] = std::min(caja[0], d.caja[0]);
        caja[1] = std::min(caja[1], d.caja[1]);
        caja[2] = std::max(caja[2], d.caja[2]);
        caja[3] = std::max(caja[3], d.caja[3]);
        suma += d.comprimido;
        // From version '9' each block is followed by its names, 4 bytes of index per name and the
        // text, so they count towards the data to skip. Negative sizes add nothing.
        if (version >= '9') suma += std::max<int32_t>(d.tamano_nombres, 0) + 4 * std::max<int32_t>(d.num_nombres, 0);
    }
    auto linea = [](double* q, float a, float b) {
        // The box spans 65530 steps and the origin lies two steps below its minimum, so the
        // minimum lands near 2 and the maximum near 65532, leaving room for rounding. A box
        // without width gets a tiny step, which avoids a division by zero.
        q[1] = (double(b) - double(a)) / 65530.0;
        if (!(q[1] > 0)) q[1] = 1e-9;
        q[0] = double(a) - 2.0 * q[1];
    };
    linea(qx_, caja[0], caja[2]);
    linea(qy_, caja[1], caja[3]);
    bloques_.resize(size_t(bloques));
    {
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        vivos_ = std::make_unique<std::atomic<const TDatosBloqueRed*>[]>(size_t(bloques));
        for (int32_t b = 0; b < bloques; ++b) vivos_[size_t(b)].store(bloques_[size_t(b)].datos.get());
    }
    for (int32_t b = 0; b < bloques; ++b) {
        const TDescriptorBloque& d = descriptores_[size_t(b)];
        TBloqueRed& k = bloques_[size_t(b)];
        // The order changes here: the quantized box is x min, x max, y min, y max, while the
        // descriptor has both minima first.
        k.caja[0] = Cuantiza(d.caja[0], false);
        k.caja[1] = Cuantiza(d.caja[2], false);
        k.caja[2] = Cuantiza(d.caja[1], true);
        k.caja[3] = Cuantiza(d.caja[3], true);
        k.ultimo = d.ultimo;
    }
    Indexa_Bloques();
    if (suma > Queda(f)) return Falla(error, kErrorRouting);
    fichero_ = &f;
    cerrojo_ = cerrojo;
    fin_fichero_ = f.FileSize64();
    // Leaves the file after this network's data, where Lee_Seccion_Routing expects the next
    // network to begin.
    f.Skip(suma);
    ultimo_bloque_ = -1;
    if (!bajo_demanda) {
        Carga_Bloques();
        // With everything read up front the file is let go. A null fichero_ also tells
        // Libera_Bloques to release nothing, since a block could not be loaded again.
        fichero_ = nullptr;
    }
    return true;
}

// A loaded block is found under the cache mutex alone. Otherwise the mutex is released before the
// file lock is taken, and the load takes it again inside: the order is file lock first, cache
// mutex second. Reversing it anywhere could deadlock two readers. fallo_descriptor tells a bad
// index or unreadable descriptor from a bad block.
bool TRedMapa::Carga_Bloque(int32_t b, bool fijar, bool& fallo_descriptor) {
    fallo_descriptor = false;
    if (b < 0 || b >= Num_Bloques()) {
        fallo_descriptor = true;
        return false;
    }
    {
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        TDatosBloqueRed* d = bloques_[size_t(b)].datos.get();
        if (d) {
            if (d->sello != Cache_Bloques_Red::reloj) d->sello = Cache_Bloques_Red::Sello();
            return true;
        }
    }
    if (!fichero_) return false;
    TCriticalSectionKVXEntra lock(cerrojo_);
    return Carga_Bloque_Bloqueado(b, fijar, fallo_descriptor);
}

bool TRedMapa::Carga_Bloque_Bloqueado(int32_t b, bool fijar, bool& fallo_descriptor) {
    {
        // A block kept from an earlier search needs neither the file nor decoding.
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        std::shared_ptr<TDatosBloqueRed> guardado = Cache_Bloques_Red::Recupera(this, b);
        // One kept without the names now asked for is decoded again with them.
        if (guardado && version >= '9' && nombres && !guardado->con_nombres) guardado.reset();
        if (guardado) {
            // If the block is already loaded, the copy just taken from the kept list is dropped
            // and the loaded one stays.
            if (!bloques_[size_t(b)].datos) {
                guardado->fijado = fijar;
                guardado->sello = Cache_Bloques_Red::Sello();
                Pon_Datos(b, std::move(guardado));
                if (fijar) Registra_Bloque_Cache(b);
            }
            return true;
        }
    }
    const int D = Longitud_Descriptor();
    std::vector<uint8_t> desc(static_cast<size_t>(D));
    if (!fichero_->LeeBytesPos(pos_descriptores_ + int64_t(D) * b, desc.data(), D)) {
        fallo_descriptor = true;
        return false;
    }
    auto datos = std::make_shared<TDatosBloqueRed>();
    TDatosBloqueRed& d = *datos;
    d.d = Parse_Descriptor(desc.data(), version >= '9');
    d.num_nodos = Nodos_Bloque(b);
    const int64_t U = d.d.tamano, Z = d.d.comprimido;
    // The descriptor read now must agree with the one read at opening. Each node needs at least
    // its 4-byte header, which bounds the node count by the unpacked size, and the end of the data
    // is tested by subtraction so that a huge offset cannot overflow.
    if (d.num_nodos < 0 || d.d.ultimo != bloques_[size_t(b)].ultimo || U < 0 || U > kMaxBloqueRed || Z < 0 ||
        Z > kMaxBloqueRed || d.d.offset < 0 || d.d.offset > fin_fichero_ - Z || int64_t(d.num_nodos) * 4 > U)
        return false;
    std::vector<uint8_t> z(static_cast<size_t>(Z));
    if (Z > 0 && !fichero_->LeeBytesPos(d.d.offset, z.data(), int(Z))) return false;
    d.buffer.assign(size_t(U), 0);
    try {
        if (almacen == 8) {
            if (!Decodifica_Bloque(d, z, version)) return false;
            // The presence of the extension bytes decides the finer grid. It has to be known
            // before Prepara_Linea, which chooses its number of steps from it.
            d.bits22 = d.offset_extension >= 0;
        } else {
            int32_t lon = int32_t(U);
            if (U > 0 && (!Desenzipa_MEM_MEM(z.data(), int32_t(Z), d.buffer.data(), lon) || lon != U)) return false;
            if (!Prepara_Bloque(d, version)) return false;
            d.bits22 = d.offset_extension >= 0;
        }
        d.lx = Prepara_Linea(d.d.caja[0], d.d.caja[2], d.bits22);
        d.ly = Prepara_Linea(d.d.caja[1], d.d.caja[3], d.bits22);
        d.Aplana(this, Primero_Bloque(b));
        if (version >= '9' && nombres) {
            // The names start where the stored bytes end. If they cannot be read the whole block
            // fails, so a block marked con_nombres has been through a successful read.
            if (!fichero_->Posicionate64(d.d.offset + Z) || !Lee_Nombres_Bloque(*fichero_, d, version, codepage))
                return false;
            d.con_nombres = true;
        }
    } catch (const char*) {
        return false;  // a malformed series: the block never counts as loaded
    }
    // Reading and decoding ran without the cache mutex, so other networks could go on using the
    // cache. Everything from here to the end changes shared state and needs it.
    std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
    ++Cache_Bloques_Red::decodificados;
    if (bloques_[size_t(b)].datos) return true;  // another reader loaded it while this one waited
    d.fijado = fijar;
    d.sello = Cache_Bloques_Red::Sello();
    Pon_Datos(b, std::move(datos));
    // Blocks loaded with fijar take a slot and can be evicted; the rest, as from Carga_Bloques,
    // stay until they are released explicitly.
    if (fijar) Registra_Bloque_Cache(b);
    return true;
}

void TRedMapa::Registra_Bloque_Cache(int32_t b) {
    using C = Cache_Bloques_Red;
    // Takes the first empty slot below usados, or else the next new one. The caller holds Mutex()
    // and has already stored the block, whose size is taken here.
    int i = 0;
    while (i < C::usados && C::slots[size_t(i)].red) ++i;
    if (i == C::usados) {
        // A table sized in blocks that is full: the block stays loaded, unregistered. A byte
        // budget has no count: its table grows.
        if (C::usados >= int32_t(C::slots.size())) {
            if (C::limite < kMaxCargadosRed + int32_t(C::slots.size())) return;
            C::slots.emplace_back();
        }
        ++C::usados;
    }
    const int32_t m = bloques_[size_t(b)].datos ? bloques_[size_t(b)].datos->Memoria() : 0;
    C::slots[size_t(i)] = {this, b, m};
    C::memoria += m;
    ++C::cargados;
}

void TRedMapa::Libera_Bloques_Viejos() {
    using C = Cache_Bloques_Red;
    std::lock_guard<std::mutex> g(C::Mutex());
    if (C::cargados > C::usados) C::cargados = C::usados;
    // Kept blocks count against the same bytes, and go first, oldest first: no search holds them.
    while (!C::guardados.empty() && C::memoria + C::memoria_guardada > C::memoria_maxima) {
        C::memoria_guardada -= C::guardados.front().memoria;
        C::guardados_en.erase({C::guardados.front().red, C::guardados.front().bloque});
        C::guardados.pop_front();
    }
    // The count test uses >= so that one more block fits afterwards: Retiene_Bloque calls this
    // just before loading. The byte budget evicts only while at least kMaxCargadosRed blocks are
    // loaded, so a small budget still leaves a working set.
    while (C::cargados >= C::limite || (C::cargados >= kMaxCargadosRed && C::memoria > C::memoria_maxima)) {
        int mejor = -1;
        int32_t sello = 0;
        for (int i = 0; i < C::usados; ++i) {
            TRedMapa* r = C::slots[size_t(i)].red;
            if (!r) continue;
            const auto& d = r->bloques_[size_t(C::slots[size_t(i)].bloque)].datos;
            if (!d) continue;
            // The lowest stamp wins, across the blocks of all networks, as the slots are shared.
            // Slots whose block is no longer loaded are passed over.
            if (mejor < 0 || d->sello < sello) {
                mejor = i;
                sello = d->sello;
            }
        }
        // Nothing left that can be evicted; without this exit the loop would never end.
        if (mejor < 0) break;
        // The marks stay: a search that evicts a block must still see what it closed there.
        C::Slot& s = C::slots[size_t(mejor)];
        // This drops the cache's reference. A caller that still holds the shared pointer from
        // Retiene_Bloque keeps its data until it lets go.
        s.red->Pon_Datos(s.bloque, nullptr);
        C::memoria -= s.memoria;
        s = C::Slot();
        --C::cargados;
    }
}

void TRedMapa::Libera_Bloque_Cache(int32_t b) {
    using C = Cache_Bloques_Red;
    std::lock_guard<std::mutex> g(C::Mutex());
    for (int i = 0; i < C::usados; ++i)
        if (C::slots[size_t(i)].red == this && C::slots[size_t(i)].bloque == b) {
            Pon_Datos(b, nullptr);
            C::memoria -= C::slots[size_t(i)].memoria;
            C::slots[size_t(i)] = C::Slot();
            --C::cargados;
            break;
        }
}

void TRedMapa::Libera_Bloques() {
    if (!fichero_) return;
    std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
    // The decoded bytes outlive the release, oldest use first, so that the next search that needs
    // a block finds it without decoding it again.
    std::vector<int32_t> orden;
    for (int32_t b = 0; b < Num_Bloques(); ++b)
        if (bloques_[size_t(b)].datos) orden.push_back(b);
    // The sort reads the stamps through datos, so it must come before the pointers are moved out.
    // Guarda then receives the oldest first, which puts it at the front of the list, the end that
    // is discarded first.
    std::sort(orden.begin(), orden.end(),
              [this](int32_t a, int32_t b) { return bloques_[size_t(a)].datos->sello < bloques_[size_t(b)].datos->sello; });
    // Out of the slots first, so that the kept bytes and the loaded ones of other networks share
    // the one budget.
    std::vector<std::shared_ptr<TDatosBloqueRed>> datos;
    for (int32_t b : orden) datos.push_back(std::move(bloques_[size_t(b)].datos));
    // The pointers were moved out directly, so each block still goes through Pon_Datos, the one
    // way the other methods clear a block.
    for (int32_t b = 0; b < Num_Bloques(); ++b) Pon_Datos(b, nullptr);
    Cache_Bloques_Red::Olvida_Red(this);
    for (size_t i = 0; i < orden.size(); ++i) Cache_Bloques_Red::Guarda(this, orden[i], std::move(datos[i]));
    ultimo_bloque_ = -1;
}

void TRedMapa::Carga_Bloques() {
    bool fallo = false;
    for (int32_t b = 0; b < Num_Bloques(); ++b) Carga_Bloque(b, false, fallo);
}

void TRedMapa::Recarga_Bloques() {
    // The loading-time test times reading and decoding: what an earlier search kept goes first.
    {
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        Cache_Bloques_Red::Olvida_Guardados(this);
    }
    bool fallo = false;
    for (int32_t b = 0; b < std::min<int32_t>(Num_Bloques(), 256); ++b) {
        Carga_Bloque(b, false, fallo);
        Libera_Bloque_Cache(b);
    }
}

// Visits just the blocks listed as marked, so the cost follows the size of the search and not that
// of the network. The marks are zeroed in place and keep their memory for the next search.
void TRedMapa::Libera_Marcas() {
    for (const int32_t i : bloques_marcados_) {
        if (i < 0 || i >= Num_Bloques()) continue;
        TBloqueRed& b = bloques_[size_t(i)];
        std::fill(b.marcas.begin(), b.marcas.end(), uint8_t(0));
        std::fill(b.marcas_arcos.begin(), b.marcas_arcos.end(), uint8_t(0));
        b.marcado = false;
    }
    bloques_marcados_.clear();
}

bool TRedMapa::Completa_Nombres() {
    if (!fichero_) return false;
    TCriticalSectionKVXEntra lock(cerrojo_);
    // The blocks are gathered as shared pointers under the cache mutex and read after it is
    // released. The pointers keep them alive if they are evicted meanwhile, and the file lock held
    // throughout keeps the seek and the read together.
    std::vector<std::shared_ptr<TDatosBloqueRed>> sin;
    {
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        for (const TBloqueRed& b : bloques_)
            if (b.datos && !b.datos->con_nombres) sin.push_back(b.datos);
        for (const Cache_Bloques_Red::Guardado& k : Cache_Bloques_Red::guardados)
            if (k.red == this && k.datos && !k.datos->con_nombres) sin.push_back(k.datos);
    }
    for (const std::shared_ptr<TDatosBloqueRed>& d : sin) {
        try {
            if (!fichero_->Posicionate64(d->d.offset + d->d.comprimido) ||
                !Lee_Nombres_Bloque(*fichero_, *d, version, codepage))
                return false;
        } catch (const char*) {
            return false;
        }
        d->con_nombres = true;
    }
    return true;
}

bool TRedMapa::Set_Nombres(bool on) {
    if (version < '9') return false;
    if (on && !nombres && !Completa_Nombres()) {
        // Blocks decoded without their names that cannot get them now load again with them.
        nombres = true;
        // Releasing moves the loaded blocks to the kept list, so that list has to be emptied
        // afterwards; in the other order the nameless copies would survive.
        Libera_Bloques();
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        Cache_Bloques_Red::Olvida_Guardados(this);
    }
    nombres = on;
    return true;
}

int64_t TRedMapa::Memoria_Usada() {
    std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
    int64_t m = 20 * int64_t(bloques_.size());
    for (const TBloqueRed& b : bloques_)
        if (b.datos) m += b.datos->Memoria();
    return m;
}

// Returns a shared pointer, so the data outlives an eviction for as long as the caller holds it.
// Null means a bad index or a block that is not loaded.
std::shared_ptr<TDatosBloqueRed> TRedMapa::Datos_Bloque(int32_t b) {
    if (b < 0 || b >= Num_Bloques()) return nullptr;
    std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
    return bloques_[size_t(b)].datos;
}

std::shared_ptr<TDatosBloqueRed> TRedMapa::Retiene_Bloque(int32_t b, bool& fallo) {
    fallo = false;
    std::shared_ptr<TDatosBloqueRed> d = Datos_Bloque(b);
    // Another thread may evict the block between loading it and taking the pointer, so the load is
    // tried up to four times. The result can still be null, and callers must check it.
    for (int intento = 0; !d && intento < 4; ++intento) {
        if (fichero_) Libera_Bloques_Viejos();
        if (!Carga_Bloque(b, true, fallo)) return nullptr;
        d = Datos_Bloque(b);
    }
    return d;
}

bool TRedMapa::Bloque_Cargado(int32_t b) {
    return Datos_Bloque(b) != nullptr;
}

void TRedMapa::Inicia_Cronometro() {
    inicio_crono_ = GetTickCountAdv();
}

uint32_t TRedMapa::Ms_Cronometro() const {
    return GetTickCountAdv() - inicio_crono_;
}

// ---- the network set ------------------------------------------------------------------------------

TRedesMapa::TRedesMapa() : TElementoGPS(kTipoElementoRed, nullptr) {}
TRedesMapa::~TRedesMapa() = default;

void TRedesMapa::Vacia() {
    if (red1_) red1_->Vacia();
    if (red2_) red2_->Vacia();
}

void TRedesMapa::Cambia_Datums_Todo(int de, int a) {
    if (red1_) red1_->Cambia_Datums_Todo(de, a);
    if (red2_) red2_->Cambia_Datums_Todo(de, a);
}

void TRedesMapa::Set_Numero(int numero, int32_t grupo) {
    for (TRedMapa* r : {red1_.get(), red2_.get()})
        if (r) {
            r->numero = numero;
            r->grupo = grupo;
        }
}

int64_t TRedesMapa::Memoria_Usada() {
    int64_t m = 0;
    if (red1_) m += red1_->Memoria_Usada();
    if (red2_) m += red2_->Memoria_Usada();
    if (tmc_) m += 4 * int64_t(tmc_->Num());
    return m;
}

bool TRedesMapa::Lee_Seccion_Routing(TFicheroKVX& f, const TCriticalSectionKVX* cerrojo, bool bajo_demanda, int datum,
                                     int32_t* info, DString& error) {
    Vacia();
    // A section may now hold a single network, so the second one from an earlier read must not
    // remain.
    red2_.reset();
    if (!tmc_) tmc_ = std::make_shared<TTablaTMC>();
    tmc_->Vacia();
    if (!red1_) red1_ = Crea_Red(true);
    red1_->tmc = tmc_;
    uint32_t magia = 0;
    if (!::Lee(f, magia) || !::Lee(f, version) || !::Lee(f, num_redes) || magia != kMagicRouting ||
        version < 0 || version > 1 || num_redes < 1)
        return Falla(error, kErrorRouting);
    if (!red1_->Lee_Red(f, cerrojo, bajo_demanda, datum, info, error)) return false;
    if (num_redes >= 2) {
        red2_ = Crea_Red(false);
        red2_->tmc = tmc_;
        if (!red2_->Lee_Red(f, cerrojo, bajo_demanda, datum, info, error)) {
            red2_.reset();
            return false;
        }
        // Set after Lee_Red, which derives its own value from the file and would overwrite this
        // one.
        red2_->tolerancia2 = 1e-05;
        // A plain pointer without ownership: red2_ keeps the coarse network alive.
        red1_->gruesa = red2_.get();
    }
    // Further networks are parsed into a temporary just to move the file past them. Passing true
    // for bajo_demanda keeps their blocks from being decoded. Each network overwrites info, so it
    // ends with the block count of the last one read.
    for (int32_t i = 2; i < num_redes; ++i) {
        TRedMapa resto(false);
        if (!resto.Lee_Red(f, cerrojo, true, datum, info, error)) return false;
    }
    return true;
}
