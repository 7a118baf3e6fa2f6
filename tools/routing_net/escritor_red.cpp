/*
 * Turns road graphs into the bytes of a routing section. Each network is checked and cut into
 * blocks of consecutive nodes, and every block is encoded in memory before the network's first
 * byte is appended. A block body is either a set of bit-packed series or a deflated image of fixed
 * records, and both describe the same unpacked layout through their sizes and offsets. The network
 * header, its tables and a block directory come first, then the bodies with their road names.
 * Directory entries hold absolute positions, so the caller's base must be where the first byte of
 * the output buffer will end up.
 */
#include "tools/routing_net/escritor_red.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "base/files/zip_utils.h"
#include "routing/guidance/senyal_arco.h"
#include "tools/bitpack/escritor_bits.h"

// Used both to measure names when blocks are cut and to write them, so the two must go on sharing
// it.
std::string TArcoGrafo::Texto() const {
    return Texto_Arco(nombre, senyal, carriles, senyales_carriles, ferry);
}

namespace {

// Units per degree: 2^30 units span 180 degrees, so one degree is about 5965232.36 units.
constexpr double kUnidades = 1073741824.0 / 180.0;
// Keeps a block's arc index within the 12 bits that the fixed records give it (at most 4095).
constexpr int kMaxArcosBloque = 4000;
constexpr size_t kMaxNombresBloque = 30000;

// Appends the value's bytes as they lie in memory, so the argument's type decides the width
// written. That is why constants are cast at the calls: dropping or changing a cast alters the
// format.
template <class T>
void Pon(std::vector<uint8_t>& o, T v) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    o.insert(o.end(), b, b + sizeof(T));
}

// The reader's fixed-point line of one axis; q of a coordinate in units.
struct TLinea {
    // Units per step, with 20 fractional bits. Zero marks an axis without extent.
    int64_t pendiente = 0;
    int32_t origen = 0;
    int64_t pasos = 0;
    TLinea(float minimo, float maximo, bool bits22) {
        // With the extension q reaches at most 4193793, whose upper 14 bits are 16382; without it
        // the top is 16383. Either way the part kept in the node word fits 14 bits.
        pasos = bits22 ? 4193792 : 16382;
        const double a = double(minimo) * kUnidades, b = double(maximo) * kUnidades;
        // Position 1 stands for the minimum and position pasos for the maximum, hence the minus
        // one. For an axis of 0 to 1 degree with 16382 steps, a step is about 364.16 units.
        const double p = (b - a) / double(pasos - 1);
        pendiente = (b - a) < 1e-5 ? 0 : int64_t(std::llround(p * 1048576.0));
        // Set one step below the minimum, so that q = 1 maps back onto it.
        origen = int32_t(std::llround(a)) - int32_t(pendiente >> 20);
    }
    int64_t Q(double grados) const {
        // All the points share one coordinate here, and the division below would be by zero.
        if (pendiente == 0) return 1;
        const double c = grados * kUnidades;
        // Pick q so that the reader's truncating map lands nearest to c.
        int64_t q = int64_t(std::floor((c - origen) * 1048576.0 / double(pendiente)));
        int64_t mejor = q;
        double err = 1e30;
        // The estimate may be a step off after the shift truncates, so its neighbours are tried
        // too. A positive result is compared as one unit higher. If every candidate is out of
        // range, the estimate survives and the final clamp brings it to the nearest end.
        for (int64_t k = q - 1; k <= q + 2; ++k) {
            if (k < 0 || k > pasos + 1) continue;
            const double v = double(((k * pendiente) >> 20) + origen);
            const double e = std::fabs(v + (v > 0 ? 1 : 0) - c);
            if (e < err) {
                err = e;
                mejor = k;
            }
        }
        return std::clamp<int64_t>(mejor, 0, pasos + 1);
    }
};

// Largest float not above v. Conversion rounds to nearest and may land higher, in which case one
// step down corrects it. Arriba mirrors this, so a box made from the two contains all its nodes.
float Abajo(double v) {
    float f = float(v);
    if (double(f) > v) f = std::nextafter(f, -1e30f);
    return f;
}
float Arriba(double v) {
    float f = float(v);
    if (double(f) < v) f = std::nextafter(f, 1e30f);
    return f;
}

// The caller sets primero and ultimo, both inclusive; Escribe_Bloque fills the rest. U and the
// offsets refer to the unpacked body, while almacenado holds the bytes as stored. T, K and Y count
// TMC entries, named arcs and bytes of name text.
struct TBloqueEscrito {
    int32_t primero = 0, ultimo = 0;
    float caja[4] = {0, 0, 0, 0};
    std::vector<uint8_t> almacenado, nombres;
    int32_t U = 0, M = 0, off_arcos = 0, off_ext = 0, off_tmc = 0;
    int16_t T = 0, K = 0, Y = 0;
};

// True when the node can use the short arc form: no links, all turn bits set and each destination
// within a signed 18-bit offset of the node. One arc that breaks this puts the whole node in the
// long form. A node without arcs counts as compact.
bool Compacto(const TGrafoRed& g, int32_t i) {
    for (const TArcoGrafo& a : g.nodos[size_t(i)].arcos) {
        const int32_t off = a.destino - i;
        if (a.enlace || a.giros != 0xFFFF || off < -131072 || off > 131071) return false;
    }
    return true;
}

// Bits 0-1 hold the length exponent, 2 flag_a, 3 flag_b, 4-5 interno and 6-7 nivel. With e = 1,
// flag_b set and nivel 2, and the rest zero, the byte is 1 + 8 + 128 = 137.
uint8_t Byte6(const TArcoGrafo& a, int e) {
    return uint8_t((e & 3) | (a.flag_a ? 4 : 0) | (a.flag_b ? 8 : 0) | (a.interno & 3) << 4 | (a.nivel & 3) << 6);
}

// Splits a length into a 16-bit mantissa and a shift of 0 to 3, losing the low bits. 100000 m
// becomes 50000 with e = 1, and 70001 m becomes 35000 with e = 1, which reads back as 70000. The
// ceiling, 524280, is 65535 * 8, the largest value that fits.
void Longitud(double metros, int& mantisa, int& e) {
    uint32_t m = metros <= 0 ? 0u : metros >= 524280.0 ? 524280u : uint32_t(std::lround(metros));
    e = 0;
    while (e < 3 && (m >> e) > 0xFFFF) ++e;
    mantisa = int(std::min<uint32_t>(m >> e, 0xFFFF));
}

// Returns false with error set when the block exceeds a limit or cannot be compressed; b is then
// incomplete.
bool Escribe_Bloque(const TGrafoRed& g, TBloqueEscrito& b, const TOpcionesRed& o, std::string& error) {
    const bool bits22 = o.extension;
    double mn[2] = {1e30, 1e30}, mx[2] = {-1e30, -1e30};
    for (int32_t i = b.primero; i <= b.ultimo; ++i) {
        const TNodoGrafo& n = g.nodos[size_t(i)];
        mn[0] = std::min(mn[0], n.lon);
        mn[1] = std::min(mn[1], n.lat);
        mx[0] = std::max(mx[0], n.lon);
        mx[1] = std::max(mx[1], n.lat);
    }
    b.caja[0] = Abajo(mn[0]);
    b.caja[1] = Abajo(mn[1]);
    b.caja[2] = Arriba(mx[0]);
    b.caja[3] = Arriba(mx[1]);
    // Built from the rounded float box and not from the exact extremes, because the box is what
    // the directory stores and the scale has to follow from it.
    const TLinea lx(b.caja[0], b.caja[2], bits22), ly(b.caja[1], b.caja[3], bits22);
    const int32_t n = b.ultimo - b.primero + 1;
    // The block's TMC ids: one per distinct table entry its arcs name.
    std::map<int, int> tmc_id;
    std::vector<uint32_t> tmc_lista;
    // Node order, then arc order within the node. The running index k in both encodings counts the
    // same way, so index k refers to the k-th arc record.
    std::vector<const TArcoGrafo*> arcos;
    std::vector<int32_t> qx(static_cast<size_t>(n)), qy(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const TNodoGrafo& nd = g.nodos[size_t(b.primero + i)];
        qx[size_t(i)] = int32_t(lx.Q(nd.lon));
        qy[size_t(i)] = int32_t(ly.Q(nd.lat));
        if (!bits22) {
            qx[size_t(i)] = std::clamp(qx[size_t(i)], 0, 16383);
            qy[size_t(i)] = std::clamp(qy[size_t(i)], 0, 16383);
        }
        for (const TArcoGrafo& a : nd.arcos) {
            arcos.push_back(&a);
            if (a.tmc >= 0 && !tmc_id.count(a.tmc)) {
                // The id has to fit one byte and 0 means no location, which leaves 1 to 255.
                if (tmc_lista.size() >= 255) {
                    error = "too many TMC locations in one block";
                    return false;
                }
                // The id is the place in tmc_lista plus one: the third distinct location gets 3.
                tmc_id[a.tmc] = int(tmc_lista.size()) + 1;
                tmc_lista.push_back(uint32_t(a.tmc));
            }
        }
    }
    b.M = int32_t(arcos.size());
    b.T = int16_t(tmc_lista.size());
    auto tmc_byte = [&](const TArcoGrafo& a) { return a.tmc >= 0 ? tmc_id[a.tmc] : 0; };
    // With the extension the node keeps the upper 14 of 22 bits and the low byte travels
    // separately: 1000000 splits into 3906 and 64.
    auto hx = [&](int32_t i) { return bits22 ? qx[size_t(i)] >> 8 : qx[size_t(i)]; };
    auto hy = [&](int32_t i) { return bits22 ? qy[size_t(i)] >> 8 : qy[size_t(i)]; };
    // Versions are characters compared by code, where ':' and ';' come right after '9'.
    const bool antigua = o.version <= '9';

    if (o.bits) {
        TEscritorBits w;
        // The 14-bit count is why bit-packed blocks are limited to 16383 nodes.
        w.Pon(uint32_t(n), 14);
        std::vector<int32_t> num, cmp, vx, vy, ex, ey, offs, idx, pas, dest, enl, giros;
        int32_t k = 0;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t id = b.primero + i;
            const TNodoGrafo& nd = g.nodos[size_t(id)];
            const bool c = Compacto(g, id);
            num.push_back(int32_t(nd.arcos.size()));
            cmp.push_back(c ? 1 : 0);
            vx.push_back(hx(i));
            vy.push_back(hy(i));
            // The low byte goes into a signed series, so 200 is written as -56, which is the same
            // eight bits.
            ex.push_back(int8_t(qx[size_t(i)] & 0xFF));
            ey.push_back(int8_t(qy[size_t(i)] & 0xFF));
            for (const TArcoGrafo& a : nd.arcos) {
                // Compact nodes add offsets here; the others add absolute destinations, link marks
                // and turns below. The index and pasable series cover the arcs of both kinds.
                if (c) offs.push_back(a.destino - id);
                idx.push_back(k++);
                pas.push_back(a.pasable ? 1 : 0);
            }
            if (!c) {
                for (const TArcoGrafo& a : nd.arcos) {
                    dest.push_back(a.enlace ? 0 : a.destino);
                    enl.push_back(a.enlace ? 1 : 0);
                }
                const int A = int(nd.arcos.size());
                if (A > 1)
                    for (int j = 0; j < A; ++j)
                        for (int q = 0; q < A; ++q)
                            if (q != j) giros.push_back((nd.arcos[size_t(j)].giros >> (2 * q) & 3) ? 1 : 0);
            }
        }
        w.Pon_Serie(num, false);
        w.Pon_Serie(cmp, false);
        w.Pon_Serie(vx, false);
        w.Pon_Serie(vy, false);
        w.Pon(bits22 ? 1 : 0, 1);
        if (bits22) {
            w.Pon_Serie(ex, true);
            w.Pon_Serie(ey, true);
        }
        w.Pon_Serie(offs, true);
        w.Pon_Serie(idx, false);
        w.Pon_Serie(pas, false);
        w.Pon_Serie(dest, false);
        w.Pon_Serie(enl, false);
        w.Pon_Serie(giros, false);
        w.Pon(uint32_t(b.M), 14);
        std::vector<int32_t> campos[12];
        for (const TArcoGrafo* a : arcos) {
            int mant = 0, e = 0;
            Longitud(a->metros, mant, e);
            // The column counter lets versions before ';' insert an extra zero column without
            // renumbering the rest. Those versions also store half the speed code.
            int c = 0;
            campos[c++].push_back(o.version < ';' ? a->velocidad / 2 : a->velocidad);
            campos[c++].push_back(a->clase);
            campos[c++].push_back(a->flag_a);
            campos[c++].push_back(a->carretera);
            campos[c++].push_back(mant);
            campos[c++].push_back(e);
            if (o.version < ';') campos[c++].push_back(0);
            campos[c++].push_back(a->flag_b);
            campos[c++].push_back(a->interno);
            campos[c++].push_back(a->nivel);
            campos[c++].push_back(tmc_byte(*a));
        }
        for (auto& c : campos) w.Pon_Serie(c, false);
        w.Pon(uint32_t(b.T), 8);
        if (b.T > 0) {
            std::vector<int32_t> t(tmc_lista.begin(), tmc_lista.end());
            w.Pon_Serie(t, false);
        }
        b.almacenado = w.Bytes();
        int32_t area = 0;
        // Sizes of the unpacked form, not of the packed bits: 4 bytes per node plus 4 per compact
        // arc or 8 per long one. A compact node with 3 arcs and a long one with 2 take 16 + 20 =
        // 36 bytes.
        for (int32_t i = 0; i < n; ++i) area += num[size_t(i)] * (cmp[size_t(i)] ? 4 : 8) + 4;
        b.off_ext = bits22 ? area : 0;
        b.off_arcos = area + (bits22 ? 2 * n : 0);
        b.off_tmc = b.off_arcos + 8 * b.M;
        b.U = b.off_tmc + 4 * b.T;
    } else {
        std::vector<uint8_t> m;
        int32_t k = 0;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t id = b.primero + i;
            const TNodoGrafo& nd = g.nodos[size_t(id)];
            const bool c = Compacto(g, id);
            const uint32_t A = uint32_t(nd.arcos.size());
            // Fourteen bits each for x and y, three for the arc count and the top bit for the
            // compact form. A count above 7 would spill into that top bit, so Escribe_Red refuses
            // such nodes beforehand. Compact with 3 arcs gives 0xB in the top four bits.
            Pon(m, uint32_t(hx(i) & 0x3FFF) | uint32_t(hy(i) & 0x3FFF) << 14 | A << 28 | (c ? 1u << 31 : 0u));
            for (const TArcoGrafo& a : nd.arcos) {
                if (c) {
                    // The mask keeps the low 18 bits of a negative offset in two's complement: -1
                    // becomes 0x3FFFF. Compacto has already made sure that nothing is lost.
                    Pon(m, uint32_t((a.destino - id) & 0x3FFFF) | uint32_t(k & 0xFFF) << 18 | (a.pasable ? 1u << 30 : 0u));
                } else if (antigua) {
                    // Versions up to '9' use a 16-byte record for the long form; bytes not set
                    // below stay zero.
                    uint8_t e[16] = {};
                    const uint32_t t = a.enlace ? 0u : uint32_t(a.destino);
                    std::memcpy(e, &t, 4);
                    e[4] = uint8_t(k);
                    e[5] = uint8_t((k >> 8) & 0x0F);
                    e[12] = a.pasable ? 0x1F : 0;
                    e[13] = uint8_t(a.giros);
                    e[14] = uint8_t(a.giros >> 8);
                    e[15] = a.enlace ? 0x0F : 0;
                    m.insert(m.end(), e, e + 16);
                } else {
                    // A link writes destination 0, which no ordinary arc can have, and is marked
                    // by its own bit as well.
                    Pon(m, a.enlace ? 0u : uint32_t(a.destino));
                    Pon(m, uint32_t(k & 0xFFF) | (a.pasable ? 1u << 12 : 0u) | (a.enlace ? 1u << 13 : 0u) |
                               uint32_t(a.giros) << 16);
                }
                ++k;
            }
        }
        b.off_ext = 0;
        if (bits22) {
            b.off_ext = int32_t(m.size());
            for (int32_t i = 0; i < n; ++i) {
                // The cast keeps the low 8 bits; the upper 14 are already in the node word.
                m.push_back(uint8_t(qx[size_t(i)]));
                m.push_back(uint8_t(qy[size_t(i)]));
            }
        }
        b.off_arcos = int32_t(m.size());
        for (const TArcoGrafo* a : arcos) {
            int mant = 0, e = 0;
            Longitud(a->metros, mant, e);
            // Zlib records keep half the speed code in four bits.
            m.push_back(uint8_t(((a->velocidad / 2) & 0x0F) | (a->clase & 7) << 4 | (a->flag_a ? 0x80 : 0)));
            m.push_back(uint8_t(a->carretera));
            m.push_back(uint8_t(a->carretera >> 8));
            m.push_back(uint8_t(a->carretera >> 16));
            m.push_back(uint8_t(mant));
            m.push_back(uint8_t(mant >> 8));
            // Bit 2 is cleared because flag_a already travels in the top bit of the record's first
            // byte.
            m.push_back(uint8_t(Byte6(*a, e) & ~4));
            m.push_back(uint8_t(tmc_byte(*a)));
        }
        b.off_tmc = int32_t(m.size());
        for (uint32_t t : tmc_lista) Pon(m, t);
        // The size before compression; the stored size is taken later from almacenado.
        b.U = int32_t(m.size());
        int32_t z = 0;
        // z receives the compressed length and the returned buffer must be freed here. Null is
        // treated as failure.
        char* c = Enzipa_MEM_MEM(m.data(), int32_t(m.size()), z);
        if (!c) {
            error = "deflate failed";
            return false;
        }
        b.almacenado.assign(c, c + z);
        delete[] c;
    }
    // Road names: index words then the texts.
    if (o.version >= '9') {
        std::vector<uint8_t> idx;
        std::string textos;
        int K = 0;
        for (int32_t i = 0; i < n; ++i) {
            const TNodoGrafo& nd = g.nodos[size_t(b.primero + i)];
            for (size_t s = 0; s < nd.arcos.size(); ++s) {
                const std::string t = nd.arcos[s].Texto();
                if (t.empty()) continue;
                // The node's position within the block sits in the low 16 bits and the arc's slot
                // starts at bit 19: node 5, arc 2 gives 1048581. Arcs without text get no word, so
                // words and texts match by order.
                Pon(idx, uint32_t(i & 0xFFFF) | uint32_t(s) << 19);
                textos += t;
                textos.push_back('\0');
                ++K;
            }
        }
        std::vector<uint8_t> y;
        if (K > 0) {
            // Version '9' stores the texts bare. Later ones put a byte first: 0 for plain text, 1
            // for deflated text, which also carries its original size in 16 bits.
            if (o.version < ':') {
                y.assign(textos.begin(), textos.end());
            } else if (textos.size() < 30000) {
                y.push_back(0);
                y.insert(y.end(), textos.begin(), textos.end());
            } else {
                int32_t z = 0;
                char* c = Enzipa_MEM_MEM(textos.data(), int32_t(textos.size()), z);
                // The original size must fit those 16 bits. delete[] accepts null, so this one
                // path serves both failures.
                if (!c || textos.size() > 0xFFFF) {
                    delete[] c;
                    error = "road names of one block too long";
                    return false;
                }
                y.push_back(1);
                y.push_back(uint8_t(textos.size()));
                y.push_back(uint8_t(textos.size() >> 8));
                y.insert(y.end(), c, c + z);
                delete[] c;
            }
        }
        // Both values are stored as signed 16-bit numbers.
        if (y.size() > 32767 || K > 32767) {
            error = "road names of one block too long";
            return false;
        }
        b.K = int16_t(K);
        b.Y = int16_t(y.size());
        b.nombres = idx;
        b.nombres.insert(b.nombres.end(), y.begin(), y.end());
    }
    return true;
}

}  // namespace

// Appends one network to out. All checks and block encoding come before the first byte is written,
// so on false this call has added nothing. primera marks the network that carries the TMC table.
bool Escribe_Red(const TGrafoRed& g, bool primera, const TOpcionesRed& o, int64_t base, std::vector<uint8_t>& out,
                 std::string& error) {
    if (o.version < '7' || o.version > ';') {
        error = "format version out of range";
        return false;
    }
    // Index 0 serves as the destination written for links, so it must not be a real junction.
    if (g.nodos.empty() || !g.nodos[0].arcos.empty()) {
        error = "node 0 is reserved and carries no arcs";
        return false;
    }
    const int32_t N = int32_t(g.nodos.size());
    for (int32_t i = 0; i < N; ++i) {
        if (g.nodos[size_t(i)].arcos.size() > 7) {
            error = "a node with more than 7 arcs";
            return false;
        }
        for (const TArcoGrafo& a : g.nodos[size_t(i)].arcos)
            if (!a.enlace && (a.destino <= 0 || a.destino >= N)) {
                error = "an arc to a node outside the network";
                return false;
            }
    }
    // Blocks: consecutive nodes, cut by the node limit and before too many arcs.
    std::vector<TBloqueEscrito> bloques;
    // There is no increment here: the inner loop advances i by at least one node each time,
    // because a block's first node passes all its limits.
    for (int32_t i = 0; i < N;) {
        TBloqueEscrito b;
        b.primero = i;
        int arcos = 0;
        size_t nombres = 0;
        const int lim = std::clamp(o.nodos_bloque, 1, o.bits ? 16383 : 65535);
        // The names of a block's arcs, signposts included, must fit its 16-bit name sizes.
        auto nombres_nodo = [&](int32_t k) {
            size_t t = 0;
            for (const TArcoGrafo& a : g.nodos[size_t(k)].arcos) {
                const size_t n = a.Texto().size();
                // The extra byte is the terminating zero written after each text; an empty text
                // costs nothing.
                t += n ? n + 1 : 0;
            }
            return t;
        };
        // The name limit is waived for the first node of a block. A node whose names alone exceed
        // it gets a block to itself, and Escribe_Bloque then decides whether they can be stored.
        while (i < N && i - b.primero < lim &&
               arcos + int(g.nodos[size_t(i)].arcos.size()) <= kMaxArcosBloque &&
               (i == b.primero || nombres + nombres_nodo(i) <= kMaxNombresBloque)) {
            arcos += int(g.nodos[size_t(i)].arcos.size());
            nombres += nombres_nodo(i);
            ++i;
        }
        b.ultimo = i - 1;
        if (!Escribe_Bloque(g, b, o, error)) return false;
        bloques.push_back(std::move(b));
    }
    out.push_back(uint8_t(o.version));
    Pon(out, int32_t(N));
    int32_t datos = 0;
    // The header carries the sum of the unpacked sizes, not of the stored ones.
    for (const auto& b : bloques) datos += b.U;
    Pon(out, datos);
    Pon(out, int32_t(bloques.size()));
    out.push_back(0);
    Pon(out, g.tolerancia);
    Pon(out, int32_t(0));
    Pon(out, int32_t(o.bits ? 8 : 0));
    if (o.version >= '8') {
        Pon(out, int32_t(g.enlaces.size()));
        Pon(out, int32_t(12));
        for (const auto& e : g.enlaces) {
            Pon(out, e.nodo);
            Pon(out, e.red);
            Pon(out, e.otro);
        }
    }
    if (o.version >= '9' && primera) {
        constexpr int32_t R = 16;
        Pon(out, int32_t(g.tmc.size()));
        Pon(out, R);
        for (const std::string& t : g.tmc) {
            uint8_t r[R] = {};
            // At most 15 characters are copied, so the 16-byte record keeps a closing zero; longer
            // texts are cut.
            std::memcpy(r, t.data(), std::min<size_t>(t.size(), R - 1));
            out.insert(out.end(), r, r + R);
        }
    }
    // The size of a directory entry: 52 bytes up to block offsets, and 14 more for the TMC and
    // name fields. It must match what is appended to d below.
    const int D = o.version >= '9' ? 66 : 52;
    const size_t tabla = out.size();
    // The directory is reserved first and filled in afterwards, because each entry needs the
    // position its block lands on.
    out.resize(tabla + bloques.size() * size_t(D), 0);
    for (size_t k = 0; k < bloques.size(); ++k) {
        TBloqueEscrito& b = bloques[k];
        // Absolute position: with base 1000 and 200 bytes already in out, the block starts at
        // 1200.
        const int64_t offset = base + int64_t(out.size());
        out.insert(out.end(), b.almacenado.begin(), b.almacenado.end());
        // The names have no offset of their own; they begin right after the stored body, whose
        // size is in the entry.
        out.insert(out.end(), b.nombres.begin(), b.nombres.end());
        std::vector<uint8_t> d;
        for (float c : b.caja) Pon(d, c);
        Pon(d, b.primero);
        Pon(d, b.ultimo);
        Pon(d, b.U);
        Pon(d, int32_t(b.almacenado.size()));
        Pon(d, offset);
        Pon(d, b.M);
        Pon(d, b.off_arcos);
        Pon(d, b.off_ext);
        if (D == 66) {
            Pon(d, b.off_tmc);
            Pon(d, int32_t(0));
            Pon(d, b.T);
            Pon(d, b.K);
            Pon(d, b.Y);
        }
        // The address is taken afresh for each block, since the insertions above may have moved
        // the buffer.
        std::memcpy(out.data() + tabla + k * size_t(D), d.data(), size_t(D));
    }
    return true;
}

// Writes the section header and then the networks in the order given. The pointers must not be
// null. On false, out still holds the header and any networks already written, so the caller
// should discard it.
bool Escribe_Seccion_Routing(const std::vector<const TGrafoRed*>& redes, const TOpcionesRed& o, int64_t base,
                             std::vector<uint8_t>& out, std::string& error) {
    Pon(out, uint32_t(0xFF894512u));
    Pon(out, int32_t(1));
    Pon(out, int32_t(redes.size()));
    for (size_t i = 0; i < redes.size(); ++i)
        if (!Escribe_Red(*redes[i], i == 0, o, base, out, error)) return false;
    return true;
}
