/*
 * Writes a binary index of areas, streets and POIs in versions 3 to 8, and reads a text gazetteer
 * that can supply its data. Lee_Gazetteer fills a TIndiceEscritura; Escribe_Indice checks it,
 * compresses the street blocks first, because header and block table need their sizes, then builds
 * the index in one TBytes and appends it to the output. TEscritorArbol writes the name trees of
 * areas and POIs. Tree roots, POI records and section ends are stored as absolute positions, so
 * base has to be where the first appended byte will lie.
 */
#include "tools/address_index/escritor_indice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "base/files/zip_utils.h"
#include "base/strings/dstring.h"
#include "base/strings/letras.h"
#include "base/strings/unicode.h"
#include "tools/bitpack/escritor_bits.h"

namespace {

// Growing little-endian byte buffer. The integer writers keep only the low bits, so signed and
// unsigned values share them: I16(-1) and I16(65535) both give FF FF. Range checks are left to the
// callers.
struct TBytes {
    std::vector<uint8_t> b;
    void U8(uint32_t v) { b.push_back(uint8_t(v)); }
    void I16(int32_t v) {
        U8(uint32_t(v) & 0xFF);
        U8(uint32_t(v) >> 8 & 0xFF);
    }
    // The 64-bit parameter takes negative numbers and uint32_t values above INT32_MAX alike,
    // without changing their low 32 bits.
    void I32(int64_t v) {
        for (int i = 0; i < 4; ++i) U8(uint32_t(uint64_t(v) >> (8 * i)) & 0xFF);
    }
    void F32(double v) {
        const float f = float(v);
        uint32_t u;
        // Takes the float's bit pattern; a cast would convert the value, and 1.0 would be written
        // as 1 instead of 3F800000.
        std::memcpy(&u, &f, 4);
        I32(u);
    }
    void Add(const std::vector<uint8_t>& o) { b.insert(b.end(), o.begin(), o.end()); }
    void Add(const void* p, size_t n) {
        b.insert(b.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    }
    void Texto(const std::string& s) {  // 16-bit length, bytes, zero
        I16(int32_t(s.size()));
        Add(s.data(), s.size());
        U8(0);
    }
    // Overwrites four bytes that must already exist. It serves words whose value is known only
    // once what follows them has been written.
    void Set_I32(size_t p, int64_t v) {
        for (int i = 0; i < 4; ++i) b[p + size_t(i)] = uint8_t(uint64_t(v) >> (8 * i));
    }
};

// Replaces out with the compressed block. data() of an empty vector may be null, so empty input is
// passed as an empty string. Returns false, with error set, when no buffer comes back.
bool Zlib(const std::vector<uint8_t>& datos, std::vector<uint8_t>& out, std::string& error) {
    int32_t n = 0;
    std::unique_ptr<char[]> z(Enzipa_MEM_MEM(datos.empty() ? "" : reinterpret_cast<const char*>(datos.data()),
                                             int32_t(datos.size()), n));
    if (!z) {
        error = "a block cannot be compressed";
        return false;
    }
    out.assign(z.get(), z.get() + n);
    return true;
}

// A text list: from version 6 a zlib block of texts back to back, before it the typed file's texts.
bool Lista(TBytes& f, const std::vector<std::string>& l, int version, std::string& error) {
    if (version < 6) {
        for (const std::string& s : l) f.Texto(s);
        return true;
    }
    // Each text keeps its closing zero, which is all that separates it from the next: "A" and "BC"
    // give 41 00 42 43 00, a plain size of 5.
    std::vector<uint8_t> plano, z;
    for (const std::string& s : l) {
        plano.insert(plano.end(), s.begin(), s.end());
        plano.push_back(0);
    }
    if (!Zlib(plano, z, error)) return false;
    f.I32(int64_t(plano.size()));
    f.I32(int64_t(z.size()));
    f.Add(z);
    return true;
}

// ---- name trees --------------------------------------------------------------------------------

struct TNodoArbol {
    // Signed, so bytes from 0x80 up sort below ASCII and below the end mark 0: 0xC9 counts as -55.
    int8_t c = 0;
    std::unique_ptr<TNodoArbol> bajo, igual, alto;
    const std::vector<uint32_t>* valores = nullptr;  // split 0 only
};

// Adds the key from byte i on: bajo and alto hold other bytes for the same place, igual leads to
// the next place. The end of a key is a node of its own with byte 0, so one key can be the prefix
// of another. A repeated key takes the new list. Only the pointer to the list is kept, so the list
// must outlive the tree.
void Inserta(std::unique_ptr<TNodoArbol>& n, const std::string& k, size_t i, const std::vector<uint32_t>* v) {
    const int8_t c = i < k.size() ? int8_t(k[i]) : 0;
    if (!n) {
        n = std::make_unique<TNodoArbol>();
        n->c = c;
    }
    if (c < n->c) return Inserta(n->bajo, k, i, v);
    if (c > n->c) return Inserta(n->alto, k, i, v);
    if (c == 0) {
        n->valores = v;
        return;
    }
    Inserta(n->igual, k, i + 1, v);
}

// Keys in the tree's signed byte order.
bool Menor_Clave(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return int8_t(a[i]) < int8_t(b[i]);
    return a.size() < b.size();
}

// Inserts the middle key of [a, b) first and then each half, which keeps the tree shallow; plain
// sorted insertion would make long chains of alto. Seven keys go in as 3, 1, 0, 2, 5, 4, 6.
void Mediana(std::unique_ptr<TNodoArbol>& raiz,
             const std::vector<std::pair<std::string, std::vector<uint32_t>>>& c, size_t a, size_t b) {
    if (a >= b) return;
    const size_t m = a + (b - a) / 2;
    Inserta(raiz, c[m].first, 0, &c[m].second);
    Mediana(raiz, c, a, m);
    Mediana(raiz, c, m + 1, b);
}

// Turns a map of keys into the stored ternary tree. From version 7 the leaves are bit fields,
// bits_cuenta wide for the count and bits_valor for a single value; before it they are a 16-bit
// count and 32-bit values.
class TEscritorArbol {
  public:
    TEscritorArbol(int version, int bits_cuenta, int bits_valor)
        : nuevo_(version >= 7), bc_(bits_cuenta), bv_(bits_valor) {}

    // Appends the tree (its root position word first) to f, whose byte 0 lies at base.
    bool Escribe(TBytes& f, int64_t base, const std::map<std::string, std::vector<uint32_t>>& claves,
                 std::string& error) {
        std::vector<std::pair<std::string, std::vector<uint32_t>>> c(claves.begin(), claves.end());
        std::sort(c.begin(), c.end(),
                  [](const auto& x, const auto& y) { return Menor_Clave(x.first, y.first); });
        std::unique_ptr<TNodoArbol> raiz;
        Mediana(raiz, c, 0, c.size());
        const size_t pos_raiz = f.b.size();
        // Stays -1 when there are no keys; otherwise it becomes the absolute position of the root
        // node, which starts right after this word.
        f.I32(-1);
        if (!raiz) return true;
        raiz_ = base + int64_t(f.b.size());
        f.Set_I32(pos_raiz, raiz_);
        base_ = base;
        return Nodo(f, *raiz, error);
    }

  private:
    // Writes a node in this order: header, leaf or igual subtree, bajo subtree, alto subtree. The
    // igual child needs no position because it follows the header directly. The header is filled
    // in last, when the places of bajo and alto are known.
    bool Nodo(TBytes& f, const TNodoArbol& n, std::string& error) {
        const size_t inicio = f.b.size();
        const int hijos = (n.bajo ? 1 : 0) + (n.alto ? 1 : 0);
        // The header has 11 bits plus 26 for each of bajo and alto: 11, 37 or 63 bits, which take
        // 2, 5 or 8 bytes.
        const size_t cabecera = 2 + 3 * size_t(hijos);
        f.b.resize(inicio + cabecera, 0);
        if (n.c == 0) {
            if (!Hoja(f, n.valores ? *n.valores : std::vector<uint32_t>(), error)) return false;
        } else if (n.igual && !Nodo(f, *n.igual, error)) {
            return false;
        }
        // Child positions count from the root node, not from the file's start, and must fit 26
        // bits.
        int64_t rel[2] = {0, 0};
        if (n.bajo) {
            rel[0] = base_ + int64_t(f.b.size()) - raiz_;
            if (!Nodo(f, *n.bajo, error)) return false;
        }
        if (n.alto) {
            rel[1] = base_ + int64_t(f.b.size()) - raiz_;
            if (!Nodo(f, *n.alto, error)) return false;
        }
        if (rel[0] >= (1 << 26) || rel[1] >= (1 << 26)) {
            error = "a name tree is larger than 64 MiB";
            return false;
        }
        TEscritorBits w;
        w.Pon(uint32_t(uint8_t(n.c)), 8);
        w.Pon(n.c != 0 && n.igual ? 1 : 0, 1);
        w.Pon(n.bajo ? 1 : 0, 1);
        w.Pon(n.alto ? 1 : 0, 1);
        if (n.bajo) w.Pon(uint32_t(rel[0]), 26);
        if (n.alto) w.Pon(uint32_t(rel[1]), 26);
        const std::vector<uint8_t> h = w.Bytes();
        std::copy(h.begin(), h.begin() + long(cabecera), f.b.begin() + long(inicio));
        return true;
    }

    // Writes the value list at a key's end. The newer form has a count, then a flag: 1 for a
    // packed series with its size, 0 for at most one plain value.
    bool Hoja(TBytes& f, const std::vector<uint32_t>& v, std::string& error) {
        if (!nuevo_) {
            if (v.size() > 0xFFFF) return Falla(error);
            f.I16(int32_t(v.size()));
            for (uint32_t x : v) f.I32(x);
            return true;
        }
        // The count must fit its field: up to 65,535 values with 16 bits, up to 16,383 with 14.
        if (v.size() >= (size_t(1) << bc_)) return Falla(error);
        TEscritorBits w;
        w.Pon(uint32_t(v.size()), bc_);
        if (v.size() > 1) {
            // Packed: the size field is patched once the series is written.
            w.Pon(1, 1);
            w.Pon(0, 15);
            std::vector<int32_t> s(v.begin(), v.end());
            w.Pon_Serie(s, false);
            // The size covers the whole leaf, count and flag included, and has to stay below
            // 32,768 for its 15 bits.
            const size_t bytes = size_t((w.Bits() + 7) / 8);
            if (bytes >= (1 << 15)) return Falla(error);
            TEscritorBits t;
            t.Pon(uint32_t(v.size()), bc_);
            t.Pon(1, 1);
            t.Pon(uint32_t(bytes), 15);
            std::vector<uint8_t> b = w.Bytes(), c = t.Bytes();
            // The first 32 bits (count, flag, size) are the patched ones; the series follows.
            const int bits_cabecera = bc_ + 16;
            // The header's length follows bc_: 32 bits with a 16-bit count, but 30 with a 14-bit
            // one. Its last byte then also holds the first two bits of the series, hence the copy
            // bit by bit.
            for (int i = 0; i < bits_cabecera; ++i) {
                const bool bit = (c[size_t(i / 8)] >> (i % 8)) & 1;
                b[size_t(i / 8)] = uint8_t((b[size_t(i / 8)] & ~(1 << (i % 8))) | (bit << (i % 8)));
            }
            f.Add(b.data(), bytes);
            return true;
        }
        w.Pon(0, 1);
        for (uint32_t x : v) {
            // The width is tested first because shifting a 32-bit one by 32 is undefined.
            if (bv_ < 32 && x >= (uint32_t(1) << bv_)) return Falla(error);
            w.Pon(x, bv_);
        }
        // A 16-bit count, the flag and a 20-bit value make 37 bits, so 5 bytes are written; the
        // resize covers a writer that returned fewer.
        const size_t bytes = size_t(((int64_t(v.size()) * bv_ + bc_ + 1) >> 3) + 1);
        std::vector<uint8_t> b = w.Bytes();
        b.resize(std::max(b.size(), bytes), 0);
        f.Add(b.data(), bytes);
        return true;
    }

    static bool Falla(std::string& error) {
        error = "a name tree leaf holds more values than its fields";
        return false;
    }

    bool nuevo_;
    int bc_, bv_;
    int64_t raiz_ = 0, base_ = 0;
};

// Keys of an area: COUNTRY#NAME, and COUNTRY#WORD for each later word of the name.
std::vector<std::string> Claves_Area(const std::string& pais, const std::string& nombre) {
    // Each later key is the rest of the name from that word on, not the word alone: "PALMA DE
    // MALLORCA" also gives "DE MALLORCA" and "MALLORCA". In a run of spaces only the last one
    // starts a key.
    std::vector<std::string> r{pais + "#" + nombre};
    for (size_t i = nombre.find(' '); i != std::string::npos; i = nombre.find(' ', i + 1))
        if (i + 1 < nombre.size() && nombre[i + 1] != ' ') r.push_back(pais + "#" + nombre.substr(i + 1));
    return r;
}

// Climbs the parents to the first area of type 0 and returns its name, or an empty text when there
// is none. The step counter ends the climb when the parents form a ring.
std::string Pais_De(const TIndiceEscritura& d, int32_t a) {
    for (int guarda = 0; a >= 0 && a < int32_t(d.areas.size()) && guarda <= int32_t(d.areas.size());
         ++guarda) {
        if (d.areas[size_t(a)].tipo == 0) return d.areas[size_t(a)].nombre;
        a = d.areas[size_t(a)].padre;
    }
    return std::string();
}

// Appends the POI section: a header with the box's origin and bit widths, the POI records, then
// the name tree whose values are the records' absolute positions. Fails when a POI has too many
// places for its 16-bit count or the tree cannot be written.
bool Seccion_POIs(const TIndiceEscritura& d, int64_t base, TBytes& f, std::string& error) {
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (const TPOIIndice& p : d.pois)
        for (auto [x, y] : p.lugares) {
            x0 = std::min<int64_t>(x0, x), x1 = std::max<int64_t>(x1, x);
            y0 = std::min<int64_t>(y0, y), y1 = std::max<int64_t>(y1, y);
        }
    // Without a single place the limits are still crossed, and their difference would be
    // meaningless; a box of zeros is used.
    if (x0 > x1) x0 = x1 = y0 = y1 = 0;
    const int bx = TEscritorBits::Ancho(uint32_t(x1 - x0)), by = TEscritorBits::Ancho(uint32_t(y1 - y0));
    const size_t cabeza = f.b.size();
    f.I32(0);
    f.U8(d.categorias ? 1 : 0);
    f.U8(uint32_t(bx));
    f.U8(uint32_t(by));
    f.U8(0);
    f.I32(x0);
    f.I32(y0);
    std::map<std::string, std::vector<uint32_t>> claves;
    for (const TPOIIndice& p : d.pois) {
        if (p.lugares.size() > 0xFFFF) {
            error = "a POI has more than 65,535 places";
            return false;
        }
        const int64_t pos = base + int64_t(f.b.size());
        f.Texto(p.nombre);
        f.I16(int32_t(p.lugares.size()));
        TEscritorBits w;
        for (auto [x, y] : p.lugares) {
            // Places are stored as offsets from the box's corner: with x0 = 100, an x of 130 is
            // written as 30. The subtraction is done in 64 bits, so no pair of int32_t values
            // overflows it.
            w.Pon(uint32_t(x - x0), bx);
            w.Pon(uint32_t(y - y0), by);
        }
        const std::vector<uint8_t> b = w.Bytes();
        f.Add(b.data(), size_t((w.Bits() + 7) / 8));
        char cat[8] = "";
        // With categories on, four hexadecimal digits lead the key, so 0x1A gives "001A" and the
        // POIs of one category lie together in the tree.
        if (d.categorias) std::snprintf(cat, sizeof cat, "%04X", unsigned(p.categoria & 0xFFFF));
        claves[cat + Clave_Indice(p.nombre, d.codepage)].push_back(uint32_t(pos));
    }
    // Points just past the records, where the tree's root word goes. With no POIs no tree follows
    // and this is the section's end.
    f.Set_I32(cabeza, base + int64_t(f.b.size()));
    if (d.pois.empty()) return true;
    TEscritorArbol arbol(d.version, 14, 30);
    return arbol.Escribe(f, base, claves, error);
}

}  // namespace

// Adds the non-ASCII letters found in the names, in upper case, to the keyboard views that start
// with "@"; other views pass unchanged. From base "@QWE AS|123" and the name "Ñu" comes "@QWE
// ASÑ|123".
std::u16string Teclado_Nombres(const std::u16string& base, const std::vector<std::string>& nombres) {
    std::set<char16_t> letras;
    for (const std::string& n : nombres)
        for (size_t i = 0; i < n.size();) {
            uint32_t c = 0;
            i += size_t(UTF8_Lee_Caracter(n.data() + i, int(n.size() - i), c));
            // Only letters, which have a case; a key sends one UTF-16 unit.
            const uint32_t m = Unicode_Mayuscula(c);
            if (c < 0x80 || m > 0xFFFF || (m == c && Unicode_Minuscula(c) == c)) continue;
            letras.insert(char16_t(m));
        }
    std::u16string r;
    size_t inicio = 0;
    // The test includes base.size() so that an empty view after a final "|" is kept.
    while (inicio <= base.size()) {
        size_t fin = base.find(u'|', inicio);
        if (fin == std::u16string::npos) fin = base.size();
        std::u16string vista = base.substr(inicio, fin - inicio);
        if (!vista.empty() && vista[0] == u'@') {
            // A typewriter view's rows are split by spaces: each letter goes to the shortest row.
            std::vector<std::u16string> filas(1);
            for (size_t i = 1; i < vista.size(); ++i)
                if (vista[i] == u' ') filas.emplace_back();
                else filas.back() += vista[i];
            // The set gives the letters once each and in code order, so the result does not depend
            // on the order of the names. Between rows of equal length the first one gets the
            // letter.
            for (char16_t c : letras) {
                if (vista.find(c) != std::u16string::npos) continue;
                auto corta = filas.begin();
                for (auto f = filas.begin(); f != filas.end(); ++f)
                    if (f->size() < corta->size()) corta = f;
                *corta += c;
            }
            vista.resize(1);
            for (size_t k = 0; k < filas.size(); ++k) {
                if (k) vista.push_back(u' ');
                vista.append(filas[k]);
            }
        }
        if (!r.empty() || inicio > 0) r += u'|';
        r += vista;
        inicio = fin + 1;
    }
    return r;
}

// The folding behind all keys of both trees. Country and area names go through it separately
// before being joined with "#", so both halves are folded alike. The text has to be in the given
// codepage already.
std::string Clave_Indice(const std::string& texto, int32_t codepage) {
    DString s(texto.c_str());
    s.SetCodepage(codepage);
    s.A_Mayusculas();
    s.SimplificaAcentosEnyesEtc();
    s.A_Mayusculas();
    return s.c_str();
}

// Out is touched only at the very end, so a failed call leaves it as it was; pos_pois may have
// been set by then.
bool Escribe_Indice(const TIndiceEscritura& d, int64_t base, std::vector<uint8_t>& out, int32_t& pos_pois,
                    std::string& error) {
    const int v = d.version;
    if (v < 3 || v > 8) {
        error = "index versions 3 to 8 are written";
        return false;
    }
    const int32_t n_areas = int32_t(d.areas.size());
    // The 16-bit parent field uses 0xFFFF for "no parent". From 65,535 areas on, parents take 19
    // bits and the mark becomes 0x7FFFF.
    const bool grande = n_areas >= 65535;
    if (v < 4 && grande) {
        error = "an index before version 4 holds fewer than 65,535 areas";
        return false;
    }
    if (n_areas > 0x7FFFE) {
        error = "too many areas";
        return false;
    }
    for (int32_t i = 0; i < n_areas; ++i) {
        const TAreaIndice& a = d.areas[size_t(i)];
        // Before version 4 the name sits in an 80-byte field that needs room for its closing zero,
        // hence the limit of 79.
        if (a.padre >= n_areas || a.padre == i || (v < 4 && a.nombre.size() > 79)) {
            error = "area " + std::to_string(i) + " cannot be written";
            return false;
        }
    }
    // Streets by area then name, in blocks of one area.
    std::vector<const TCalleIndice*> calles;
    for (const TCalleIndice& c : d.calles) {
        // Street records and block keys hold the area in 16 bits, so streets can only belong to
        // areas up to 65535, even in an index with more areas.
        if (c.area < 0 || c.area >= n_areas || c.area > 0xFFFF) {
            error = "street " + c.nombre + " names no area of the 16-bit street keys";
            return false;
        }
        calles.push_back(&c);
    }
    // Within an area the streets with otro_nombre unset come first, and each of the two groups is
    // in name order; equal entries keep the order they were given in.
    std::stable_sort(calles.begin(), calles.end(), [](const TCalleIndice* a, const TCalleIndice* b) {
        if (a->area != b->area) return a->area < b->area;
        if (a->otro_nombre != b->otro_nombre) return b->otro_nombre;
        return a->nombre < b->nombre;
    });
    const size_t tam_seg = v >= 4 ? 16 : 12;
    struct TBloque {
        uint16_t area = 0;
        std::vector<uint8_t> plano, z;
        uint32_t registros = 0, decodificado = 0;
    };
    std::vector<TBloque> bloques;
    for (const TCalleIndice* c : calles) {
        // A block never mixes areas, since its table entry carries just one. With calles_bloque at
        // 2, five streets of one area make blocks of 2, 2 and 1; values below 1 count as 1.
        if (bloques.empty() || bloques.back().area != c->area ||
            bloques.back().registros >= uint32_t(std::max(1, d.calles_bloque))) {
            bloques.emplace_back();
            bloques.back().area = uint16_t(c->area);
        }
        TBytes r;
        // The length leads the record, so it is computed beforehand and must match what is written
        // below. In version 4 a street "Main" with two segments and no texts takes 16 + 32 + 5 =
        // 53 bytes.
        size_t largo = 16 + c->segmentos.size() * tam_seg + c->nombre.size() + 1;
        if (v >= 4)
            for (const TNumeroTextoIndice& t : c->textos) largo += 5 + t.texto.size() + 1;
        if (largo > 0xFFFF || c->segmentos.size() > 0xFFFF) {
            error = "street " + c->nombre + " is too long for its record";
            return false;
        }
        r.I16(int32_t(largo));
        r.I16(int32_t(c->segmentos.size()));
        r.I16(c->area);
        r.I16(0), r.I16(0), r.I16(0);
        r.I16(c->prefijo);
        r.I16(c->sufijo);
        for (const TSegmentoIndice& s : c->segmentos) {
            r.I32(s.arco);
            r.I32(s.nodo);
            for (size_t k = 0; k < (v >= 4 ? 4u : 2u); ++k) r.I16(s.numeros[k]);
        }
        r.Add(c->nombre.data(), c->nombre.size());
        r.U8(0);
        for (size_t k = 0; v >= 4 && k < c->textos.size(); ++k) {
            const TNumeroTextoIndice& t = c->textos[k];
            r.I16(t.segmento);
            // The fraction 0 to 1 becomes 0 to 65535, read as unsigned: 0.5 gives 32768. Values
            // outside the range are clamped first.
            r.I16(int32_t(std::lround(std::clamp(t.fraccion, 0.0f, 1.0f) * 65535.0f)));
            r.U8(t.lado);
            r.Add(t.texto.data(), t.texto.size());
            r.U8(0);
        }
        TBloque& b = bloques.back();
        b.plano.insert(b.plano.end(), r.b.begin(), r.b.end());
        ++b.registros;
    }
    int64_t datos_calles = 0;
    // Compression runs before the header is written because the header holds the total plain size.
    for (TBloque& b : bloques) {
        if (!Zlib(b.plano, b.z, error)) return false;
        b.decodificado = uint32_t(b.plano.size());
        datos_calles += int64_t(b.plano.size());
    }

    TBytes f;
    f.I32(v);
    if (v >= 2) f.I32(1);
    f.I32(16);
    // The size of a block table entry as written below: 8 + 8 + 20 bytes. The next word is
    // likewise the size of an area record, 100 bytes before version 4 and 16 from it on.
    f.I32(36);
    f.I32(v < 4 ? 100 : 16);
    f.U8(4);
    f.I32(0);
    f.I32(int64_t(d.prefijos.size()));
    if (v >= 3) f.I32(int64_t(d.sufijos.size()));
    f.I32(n_areas);
    f.I32(0);
    f.I32(int64_t(bloques.size()));
    f.I32(datos_calles);
    if (!Lista(f, d.prefijos, v, error)) return false;
    if (v >= 3 && !Lista(f, d.sufijos, v, error)) return false;

    // The map box frames the quantised area boxes.
    double caja[4] = {0, 0, 1, 1};
    if (n_areas > 0) {
        // Starts inside out, so the first area's box replaces all four limits.
        caja[0] = caja[1] = 1e300, caja[2] = caja[3] = -1e300;
        for (const TAreaIndice& a : d.areas) {
            caja[0] = std::min(caja[0], a.caja[0]), caja[1] = std::min(caja[1], a.caja[1]);
            caja[2] = std::max(caja[2], a.caja[2]), caja[3] = std::max(caja[3], a.caja[3]);
        }
        // Float corners that still hold every box.
        caja[0] = std::nextafter(float(caja[0]), -1e30f), caja[1] = std::nextafter(float(caja[1]), -1e30f);
        // Conversion to float may round inwards, so each side moves one step outwards. The box
        // therefore has a width above zero even around a single point, which the division in
        // cuantiza needs.
        caja[2] = std::nextafter(float(caja[2]), 1e30f), caja[3] = std::nextafter(float(caja[3]), 1e30f);
    }
    std::vector<uint8_t> nombres;
    std::vector<uint32_t> offsets;
    for (const TAreaIndice& a : d.areas) {
        // Offsets count in the plain name block, also when the block is stored compressed.
        offsets.push_back(uint32_t(nombres.size()));
        nombres.insert(nombres.end(), a.nombre.begin(), a.nombre.end());
        nombres.push_back(0);
    }
    std::vector<uint8_t> nombres_z;
    if (v >= 4) {
        f.I32(int64_t(nombres.size()));
        for (double c : caja) f.F32(c);
    }
    if (v >= 6) {
        if (!Zlib(nombres, nombres_z, error)) return false;
        f.I32(int64_t(nombres_z.size()));
    }
    // Places a coordinate in 65,536ths of the map box, rounded down. In a box from 0 to 1, 0.25
    // gives 16384.
    auto cuantiza = [&](double g, double a, double b) {
        const double q = std::floor((g - a) / (b - a) * 65536.0);
        return int32_t(std::clamp(q, 0.0, 65535.0));
    };
    for (int32_t i = 0; i < n_areas; ++i) {
        const TAreaIndice& a = d.areas[size_t(i)];
        const uint32_t padre = a.padre < 0 ? (grande ? 0x7FFFFu : 0xFFFFu) : uint32_t(a.padre);
        if (v >= 4) {
            f.I32(offsets[size_t(i)]);
            f.U8(uint32_t(a.tipo) & 0xFF);
            // The top three bits hold bits 16 to 18 of the parent: parent 70000 (0x11170) gives
            // 0x20 here and 0x1170 in the next field.
            f.U8(grande ? ((padre >> 16) & 7) << 5 : 0);
            f.I16(int32_t(padre & 0xFFFF));
            f.I16(cuantiza(a.caja[0], caja[0], caja[2]));
            f.I16(cuantiza(a.caja[1], caja[1], caja[3]));
            // East and north round up so that the box still holds its area.
            f.I16(std::min(65535, cuantiza(a.caja[2], caja[0], caja[2]) + 1));
            f.I16(std::min(65535, cuantiza(a.caja[3], caja[1], caja[3]) + 1));
        } else {
            char nombre[80] = {};
            // The check at the top limits the name to 79 bytes, so the zeroed array always keeps a
            // closing zero.
            std::memcpy(nombre, a.nombre.data(), a.nombre.size());
            f.Add(nombre, 80);
            f.I16(a.tipo);
            f.I16(int32_t(padre & 0xFFFF));
            for (double c : a.caja) f.F32(c);
        }
    }
    if (v >= 6)
        f.Add(nombres_z);
    else if (v >= 4)
        f.Add(nombres);
    if (v >= 5) {
        std::map<std::string, std::vector<uint32_t>> claves;
        for (int32_t i = 0; i < n_areas; ++i) {
            const TAreaIndice& a = d.areas[size_t(i)];
            const std::string pais = Clave_Indice(Pais_De(d, i), d.codepage);
            std::vector<std::string> nombres{a.nombre};
            nombres.insert(nombres.end(), a.idiomas.begin(), a.idiomas.end());
            for (const std::string& n : nombres)
                for (const std::string& k : Claves_Area(pais, Clave_Indice(n, d.codepage))) {
                    std::vector<uint32_t>& l = claves[k];
                    // A name that is the same in several languages yields the same key again; the
                    // search keeps the area from being listed twice under it.
                    if (std::find(l.begin(), l.end(), uint32_t(i)) == l.end()) l.push_back(uint32_t(i));
                }
        }
        // This word receives the position just after the tree, which lets a reader skip the tree.
        const size_t fin = f.b.size();
        f.I32(0);
        // Area numbers go up to 0x7FFFD here, which fits the 20 bits given to a value.
        TEscritorArbol arbol(v, 16, 20);
        if (!arbol.Escribe(f, base, claves, error)) return false;
        f.Set_I32(fin, base + int64_t(f.b.size()));
    }
    if (v >= 4) {
        std::vector<std::pair<std::string, int32_t>> postales;
        size_t ancho = 1;
        for (int32_t i = 0; i < n_areas; ++i)
            for (const std::string& p : d.areas[size_t(i)].postales) {
                postales.emplace_back(p, i);
                ancho = std::max(ancho, p.size() + 1);
            }
        f.I32(int64_t(postales.size()));
        f.I32(int64_t(ancho));
        // Postal codes lie in zero-filled slots as wide as the longest code plus its zero: "28001"
        // and "801" take 6 bytes each. The area numbers follow in the same order, and the index
        // alone pairs them.
        std::vector<uint8_t> ranuras(postales.size() * ancho, 0);
        for (size_t i = 0; i < postales.size(); ++i)
            std::memcpy(ranuras.data() + i * ancho, postales[i].first.data(), postales[i].first.size());
        if (v < 6) {
            f.Add(ranuras);
            for (const auto& p : postales) f.I16(p.second);
        } else {
            std::vector<uint8_t> z;
            if (!Zlib(ranuras, z, error)) return false;
            f.I32(int64_t(z.size()));
            f.Add(z);
            TEscritorBits w;
            std::vector<int32_t> s;
            for (const auto& p : postales) s.push_back(p.second);
            w.Pon_Serie(s, false);
            const std::vector<uint8_t> b = postales.empty() ? std::vector<uint8_t>() : w.Bytes();
            f.I32(int64_t(b.size()));
            f.Add(b);
        }
        // The length, in UTF-16 units, goes into a 16-bit field in front of the text.
        if (d.teclado.size() > 0x7FFF) {
            error = "the keyboard text is too long";
            return false;
        }
        f.I16(int32_t(d.teclado.size()));
        for (char16_t c : d.teclado) f.I16(c);
    }
    uint32_t comprimido = 0, decodificado = 0;
    for (const TBloque& b : bloques) {
        for (int k = 0; k < 4; ++k) f.I16(k == 0 ? b.area : 0);
        for (int k = 0; k < 8; ++k) f.U8(1);
        // Both starts count from the first block: if that one holds 300 bytes packed into 120, the
        // second entry starts at 300 and 120. The blocks must therefore be appended in the table's
        // order.
        f.I32(decodificado);
        f.I32(comprimido);
        f.I32(b.decodificado);
        f.I32(int64_t(b.z.size()));
        f.I32(b.registros);
        comprimido += uint32_t(b.z.size());
        decodificado += b.decodificado;
    }
    for (const TBloque& b : bloques) f.Add(b.z);

    // Stays -1 when there is no POI section; con_pois asks for one even without POIs.
    pos_pois = -1;
    if (!d.pois.empty() || d.con_pois) {
        const int64_t p = base + int64_t(f.b.size());
        if (p > INT32_MAX) {
            error = "the POI section lies beyond 2 GiB";
            return false;
        }
        pos_pois = int32_t(p);
        if (!Seccion_POIs(d, base, f, error)) return false;
    }
    if (base + int64_t(f.b.size()) > INT32_MAX) {
        error = "the index lies beyond 2 GiB";
        return false;
    }
    out.insert(out.end(), f.b.begin(), f.b.end());
    return true;
}

namespace {

// Splits at each separator and keeps empty fields: "a||b" gives "a", "" and "b". At least one
// field comes back, so f[0] can be read without a test.
std::vector<std::string> Campos(const std::string& s, char sep) {
    std::vector<std::string> r;
    size_t i = 0;
    for (;;) {
        const size_t j = s.find(sep, i);
        r.push_back(s.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) return r;
        i = j + 1;
    }
}

// 65001 is UTF-8, the gazetteer's own encoding, and needs no conversion.
std::string En_Codepage(const std::string& t, int32_t cp) {
    if (cp == 65001) return t;
    DString s(t.c_str());
    s.SetCodepage(65001);
    s.ChangeCodepage(cp);
    return s.c_str();
}

}  // namespace

// Reads one record per line, with fields split by "|", and adds to what d already holds. Stops at
// the first line it cannot accept, naming it in error; the records read before it stay in d.
bool Lee_Gazetteer(const std::string& texto, int32_t cp, TIndiceEscritura& d, std::string& error) {
    d.codepage = cp;
    int n = 0;
    for (const std::string& linea0 : Campos(texto, '\n')) {
        ++n;
        std::string linea = linea0;
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.empty() || linea[0] == '#') continue;
        const std::vector<std::string> f = Campos(linea, '|');
        auto falla = [&]() {
            error = "gazetteer line " + std::to_string(n) + ": " + linea;
            return false;
        };
        // Gives the first area of that name, or -1. Only areas already read are found, so a parent
        // must come before its children and an area before its streets.
        auto area = [&](const std::string& nombre) {
            const std::string k = En_Codepage(nombre, cp);
            for (size_t i = 0; i < d.areas.size(); ++i)
                if (d.areas[i].nombre == k) return int32_t(i);
            return int32_t(-1);
        };
        if (f[0] == "prefix" && f.size() == 2) {
            d.prefijos.push_back(En_Codepage(f[1], cp));
        } else if (f[0] == "suffix" && f.size() == 2) {
            d.sufijos.push_back(En_Codepage(f[1], cp));
        } else if (f[0] == "area" && (f.size() == 5 || f.size() == 6)) {
            TAreaIndice a;
            a.tipo = std::atoi(f[1].c_str());
            a.padre = f[2] == "-" ? -1 : area(f[2]);
            a.nombre = En_Codepage(f[3], cp);
            const std::vector<std::string> c = Campos(f[4], ',');
            // "-" means no parent; a parent that is named but not found is an error, and so is a
            // box without four numbers.
            if (c.size() != 4 || (f[2] != "-" && a.padre < 0)) return falla();
            for (int k = 0; k < 4; ++k) a.caja[k] = std::atof(c[size_t(k)].c_str());
            if (f.size() == 6)
                for (const std::string& p : Campos(f[5], ',')) a.postales.push_back(p);
            d.areas.push_back(std::move(a));
        } else if (f[0] == "street" && (f.size() == 4 || f.size() == 5)) {
            TCalleIndice c;
            c.area = area(f[1]);
            c.prefijo = int16_t(f[2] == "-" ? -1 : std::atoi(f[2].c_str()));
            c.nombre = En_Codepage(f[3], cp);
            if (c.area < 0) return falla();
            if (f.size() == 5)
                for (const std::string& s : Campos(f[4], ';')) {
                    const std::vector<std::string> v = Campos(s, ',');
                    if (v.size() != 6) return falla();
                    TSegmentoIndice g;
                    // Base 0 accepts hexadecimal with 0x, and also reads a leading 0 as octal:
                    // "010" is 8.
                    g.arco = uint32_t(std::strtoul(v[0].c_str(), nullptr, 0));
                    g.nodo = uint32_t(std::strtoul(v[1].c_str(), nullptr, 0));
                    for (int k = 0; k < 4; ++k) g.numeros[k] = int16_t(std::atoi(v[size_t(k) + 2].c_str()));
                    c.segmentos.push_back(g);
                }
            d.calles.push_back(std::move(c));
        } else if (f[0] == "poi" && (f.size() == 4 || f.size() == 6)) {
            TPOIIndice p;
            p.categoria = int32_t(std::strtol(f[1].c_str(), nullptr, 16));
            p.nombre = En_Codepage(f[2], cp);
            for (const std::string& s : Campos(f[3], ';')) {
                const std::vector<std::string> v = Campos(s, ',');
                if (v.size() != 2) return falla();
                const double lon = std::atof(v[0].c_str()), lat = std::atof(v[1].c_str());
                // The two optional fields repeat each place eastwards: "2,41" with 3 and 0.5 gives
                // longitudes 2, 2.5 and 3 at latitude 41.
                const int veces = f.size() == 6 ? std::atoi(f[4].c_str()) : 1;
                const double paso = f.size() == 6 ? std::atof(f[5].c_str()) : 0;
                for (int k = 0; k < veces; ++k) {
                    // Internal units: 2^30 per 180 degrees, truncated as the program's positions are.
                    const double k30 = 1073741824.0 / 180.0;
                    p.lugares.emplace_back(int32_t((lon + k * paso) * k30), int32_t(lat * k30));
                }
            }
            d.pois.push_back(std::move(p));
        } else {
            return falla();
        }
    }
    return true;
}
