/*
 * Walks a ternary search tree straight from the file and decodes what its keys lead to. Busca
 * keeps a stack of pending nodes, decodes them with Lee_Nodo and passes the bytes after a
 * key-ending node to Lee_Hoja, whose values the caller takes as area numbers or as positions for
 * TRegistroPOI::Lee. File reads go through Lee_Zona, so a bad link or length gives false instead
 * of bytes from elsewhere. Results add up in the caller's TstSearch, which Busca does not clear:
 * each search needs a fresh one.
 */
#include "routing/address/arbol_nombres.h"

#include <algorithm>
#include <cstring>

#include "base/bits/lector_bits.h"
#include "base/files/fichero_kvx.h"

namespace {

bool Lee_Zona(const TZonaArbol& z, int64_t pos, void* buf, int64_t n) {
    // Written as n > fin - pos, not pos + n > fin, so that a huge n from damaged data cannot
    // overflow the sum. Zero bytes at fin itself are accepted, without touching the file.
    if (!z.f || n < 0 || pos < z.inicio || pos > z.fin || n > z.fin - pos) return false;
    return n == 0 || z.f->LeeBytesPos(pos, buf, int(n));
}

// Bytes as little-endian words for the bit reader, the last word padded with zeros.
std::vector<uint32_t> Palabras(const uint8_t* b, size_t n) {
    std::vector<uint32_t> w((n + 3) / 4 + 1, 0);
    if (n > 0) std::memcpy(w.data(), b, n);
    return w;
}

struct TNodo {
    int64_t pos = 0;
    int8_t c = 0;
    bool igual = false, bajo = false, alto = false;
    int64_t pos_bajo = 0, pos_alto = 0;
    int cabecera = 2;
};

// A node is 8 bits of character, three flags (equal, low, high) and a 26-bit link for each of low
// and high that is present. That makes 11, 37 or 63 bits, hence a header of 2, 5 or 8 bytes.
bool Lee_Nodo(const TZonaArbol& z, int64_t raiz, int64_t pos, TNodo& n) {
    uint8_t b[8] = {};
    // Fewer than 8 bytes may be left at the zone's end; the rest of b stays zero, and the last
    // check refuses a header longer than what was read.
    const int64_t m = std::min<int64_t>(8, z.fin - pos);
    if (m < 2 || !Lee_Zona(z, pos, b, m)) return false;
    std::vector<uint32_t> w = Palabras(b, 8);
    TLectorBits r(w.data(), int(w.size()));
    n.pos = pos;
    n.c = int8_t(r.Lee(8, false));
    n.igual = r.Lee(1, false) != 0;
    n.bajo = r.Lee(1, false) != 0;
    n.alto = r.Lee(1, false) != 0;
    n.cabecera = 2;
    if (n.bajo) {
        // Links count from the tree's root, not from this node. The equal child has no link: it
        // starts right after the header.
        n.pos_bajo = raiz + r.Lee(26, false);
        n.cabecera += 3;
    }
    if (n.alto) {
        n.pos_alto = raiz + r.Lee(26, false);
        n.cabecera += 3;
    }
    return n.cabecera <= m;
}

}  // namespace

// tamano and cuenta describe the whole stored leaf, while valores stops at kMaxValoresHoja. Old
// leaves are a 16-bit count and 4-byte values. New leaves are the count, a packed flag, then
// either a 15-bit byte size and a coded series or plain fixed-width values.
bool TstTree::Lee_Hoja(const TZonaArbol& z, int64_t pos, bool nuevas, TstItem& item, int64_t& tamano) const {
    item.posicion = pos;
    item.valores.clear();
    if (!nuevas) {
        uint8_t c[2];
        if (!Lee_Zona(z, pos, c, 2)) return false;
        const int32_t n = c[0] | c[1] << 8;
        tamano = 2 + 4 * int64_t(n);
        const int32_t leidos = std::min(n, kMaxValoresHoja);
        std::vector<uint8_t> v(size_t(leidos) * 4);
        if (tamano > z.fin - pos || !Lee_Zona(z, pos + 2, v.data(), int64_t(v.size()))) return false;
        for (int32_t i = 0; i < leidos; ++i) {
            const uint8_t* p = v.data() + 4 * i;
            item.valores.push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                   uint32_t(p[3]) << 24);
        }
        item.cuenta = n;
        return true;
    }
    uint8_t c[4] = {};
    // Four bytes hold the widest header, 16 + 1 + 15 bits for a packed AreaIdx leaf; a short leaf
    // at the zone's end may offer fewer.
    const int64_t m = std::min<int64_t>(4, z.fin - pos);
    if (m < 1 || !Lee_Zona(z, pos, c, m)) return false;
    std::vector<uint32_t> w = Palabras(c, 4);
    TLectorBits r(w.data(), int(w.size()));
    const int bc = clase_.Bits_Cuenta(), bv = clase_.Bits_Valor();
    const int32_t n = r.Lee(bc, false);
    const bool empaquetada = r.Lee(1, false) != 0;
    if (empaquetada) {
        tamano = r.Lee(15, false);
        if ((bc + 16 + 7) / 8 > tamano) return false;
    } else {
        // Two POIIdx values take 2 * 30 + 14 + 1 = 75 bits, so 9 + 1 = 10 bytes. The bit total is
        // odd for both classes, so adding one after the shift is a plain rounding up.
        tamano = ((int64_t(n) * bv + bc + 1) >> 3) + 1;
    }
    if (tamano > z.fin - pos) return false;
    std::vector<uint8_t> b(static_cast<size_t>(tamano));
    if (!Lee_Zona(z, pos, b.data(), tamano)) return false;
    w = Palabras(b.data(), b.size());
    // The reader ends at the leaf's last byte, not at the padding.
    TLectorBits l(w.data(), int(w.size()));
    l.fin = w.data() + (b.size() + 3) / 4;
    l.Lee(bc + 1 + (empaquetada ? 15 : 0), false);
    item.cuenta = n;
    if (empaquetada) {
        if (n < 1) return false;
        // Two bits is the least a series value takes: a count beyond that does not fit the leaf.
        if (int64_t(n) > tamano * 8) return false;
        std::vector<int32_t> v(static_cast<size_t>(n));
        TSerieEnteros s;
        s.valores = v.data();
        s.count = n;
        try {
            l.Lee_Serie(s);
        } catch (...) {
            return false;
        }
        for (int32_t i = 0; i < std::min(n, kMaxValoresHoja); ++i)
            item.valores.push_back(uint32_t(v[size_t(i)]));
    } else {
        for (int32_t i = 0; i < std::min(n, kMaxValoresHoja); ++i)
            item.valores.push_back(uint32_t(l.Lee(bv, false)));
        if (l.fuera) return false;
    }
    return true;
}

void TstTree::Busca(const TZonaArbol& z, int64_t raiz_campo, std::string patron, TstSearch& s,
                    bool nuevas) const {
    // For "ab" the pattern is "ab*" and the depth limit 3. The root has depth 1, so after "ab" the
    // walk stands at depth 3: a key ending there is exact, one ending deeper is a prefix match.
    // The star never advances p, so it covers any tail.
    patron += '*';
    const int limite_profundidad = int(patron.size());
    uint8_t b[4];
    if (!Lee_Zona(z, raiz_campo, b, 4)) return;
    const int32_t raiz =
        int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    if (raiz < 0) return;

    // An explicit stack in the order of the recursive visit: a node's equal child (or its leaf)
    // before its low child, and that before its high child. A sibling entry is skipped once the
    // prefix list is full below the pattern's end.
    struct TVisita {
        int64_t pos;
        int p, profundidad;
        std::string clave;
        bool hermano;
    };
    std::vector<TVisita> pila;
    pila.push_back({raiz, 0, 1, std::string(), false});
    // Every node takes two bytes at least and a tree visits each once: more visits than the zone
    // holds nodes is a damaged tree whose links go round, and the walk ends there.
    const int64_t max_visitas = std::max<int64_t>(z.fin - z.inicio, 0) / 2 + 1;
    int64_t visitas = 0;
    while (!pila.empty()) {
        TVisita v = std::move(pila.back());
        pila.pop_back();
        if (v.hermano && v.profundidad > limite_profundidad && int(s.prefijos.size()) >= s.limite) continue;
        if (++s.nodos > kMaxNodosArbol || ++visitas > max_visitas) return;
        TNodo n;
        if (!Lee_Nodo(z, raiz, v.pos, n)) continue;
        const char pc = v.p < int(patron.size()) ? patron[size_t(v.p)] : 0;
        const bool comodin = pc == '?' || pc == '*';
        // Pushed in reverse: high, low, then the equal child, so the equal child runs first.
        if (n.alto && (comodin || int8_t(pc) > n.c))
            pila.push_back({n.pos_alto, v.p, v.profundidad, v.clave, true});
        if (n.bajo && (comodin || int8_t(pc) < n.c))
            pila.push_back({n.pos_bajo, v.p, v.profundidad, v.clave, true});
        if (n.c == 0) {
            if (pc == 0 || pc == '*') {
                TstItem item;
                int64_t tamano = 0;
                if (!Lee_Hoja(z, n.pos + n.cabecera, nuevas, item, tamano)) continue;
                item.clave = v.clave;
                // Counted before the list limit and the duplicate test, so total includes leaves
                // that prefijos does not keep.
                s.total += item.cuenta;
                if (v.profundidad <= limite_profundidad) {
                    s.exactas.push_back(std::move(item));
                    ++s.exactos;
                } else {
                    const bool repetido =
                        !item.valores.empty() &&
                        std::any_of(s.prefijos.begin(), s.prefijos.end(), [&](const TstItem& o) {
                            return !o.valores.empty() && o.valores[0] == item.valores[0];
                        });
                    if (!repetido && int(s.prefijos.size()) < s.limite) s.prefijos.push_back(std::move(item));
                }
            }
            continue;
        }
        if (!n.igual || pc == 0 || !(comodin || int8_t(pc) == n.c)) continue;
        if (v.profundidad >= kMaxProfundidadArbol) continue;
        std::string clave = v.clave + char(n.c);
        const int64_t hijo = n.pos + n.cabecera;
        if (pc == '*') {
            if (v.profundidad == limite_profundidad) {
                std::string letra(1, char(n.c));
                const uint8_t lead = uint8_t(n.c);
                if (s.utf8 && lead >= 0x80) {
                    // The tree holds one byte a node, so the rest of a UTF-8 character is gathered
                    // down the equal children: lead 0xC3 has 0x20 clear and wants 1 more byte,
                    // 0xE2 wants 2.
                    const int extra = !(lead & 0x20) ? 1 : !(lead & 0x10) ? 2 : 3;
                    int64_t q = hijo;
                    for (int k = 0; k < extra; ++k) {
                        TNodo c;
                        if (!Lee_Nodo(z, raiz, q, c) || (uint8_t(c.c) & 0xC0) != 0x80) break;
                        letra += char(c.c);
                        if (!c.igual) break;
                        q = c.pos + c.cabecera;
                    }
                }
                s.siguientes.insert(letra);
            }
            // A full prefix list ends the descent only. Siblings at the limit depth are still
            // visited, so siguientes goes on collecting, while total misses the leaves below.
            if (int(s.prefijos.size()) < s.limite)
                pila.push_back({hijo, v.p, v.profundidad + 1, std::move(clave), false});
        } else {
            pila.push_back({hijo, v.p + 1, v.profundidad + 1, std::move(clave), false});
        }
    }
}

// The record is a 2-byte name length, the name and one more byte, a 2-byte place count, then
// bits_x + bits_y bits for each place, packed without gaps. A count of 0 succeeds with no point
// added, so callers test puntos.
bool TRegistroPOI::Lee(const TZonaArbol& z, int64_t pos, int bits_x, int bits_y, int desplaza, int32_t base_x,
                       int32_t base_y, bool todos) {
    // After a first read, asking for every place goes back to the same record, whatever pos says.
    if (todos && posicion >= 0) pos = posicion;
    posicion = pos;
    uint8_t l[2];
    if (!Lee_Zona(z, pos, l, 2)) return false;
    const int64_t largo = l[0] | l[1] << 8;
    std::vector<char> t(size_t(largo) + 1);
    uint8_t c[2];
    if (!Lee_Zona(z, pos + 2, t.data(), largo + 1) || !Lee_Zona(z, pos + 3 + largo, c, 2)) return false;
    nombre.assign(t.data(), strnlen(t.data(), size_t(largo)));
    cuenta = c[0] | c[1] << 8;
    if (bits_x < 0 || bits_y < 0 || bits_x > 32 || bits_y > 32) return false;
    const int64_t bytes = (int64_t(cuenta) * (bits_x + bits_y) + 7) / 8;
    std::vector<uint8_t> b(static_cast<size_t>(bytes));
    if (!Lee_Zona(z, pos + 5 + largo, b.data(), bytes)) return false;
    if (cuenta == 0) return true;
    std::vector<uint32_t> w = Palabras(b.data(), b.size());
    TLectorBits r(w.data(), int(w.size()));
    auto punto = [&]() {
        const uint32_t x = uint32_t(r.Lee(bits_x, false)), y = uint32_t(r.Lee(bits_y, false));
        TPuntoCoord p;
        const int64_t dx = desplaza >= 32 ? 0 : int64_t(x) << desplaza,
                      dy = desplaza >= 32 ? 0 : int64_t(y) << desplaza;
        // With x = 5 and desplaza = 4 the longitude is base_x + 80. The sum is unsigned, so it
        // wraps where a signed one would overflow.
        p.Set_LonLat_Internos(int32_t(uint32_t(base_x) + uint32_t(dx)),
                              int32_t(uint32_t(base_y) + uint32_t(dy)));
        return p;
    };
    const TPuntoCoord primero = punto();
    if (puntos.empty()) puntos.push_back(primero);
    if (todos) {
        puntos.assign(1, primero);
        for (int32_t i = 1; i < cuenta; ++i) puntos.push_back(punto());
    }
    return true;
}
