// Name trees and POI records built byte by byte from the format's tables (not by the index writer):
// nodes with each child set, the three leaf forms, the walk's wildcards, limit and next letters, and
// a POI record's packed places.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/files/fichero_kvx_datos.h"
#include "routing/address/arbol_nombres.h"
#include "tools/bitpack/escritor_bits.h"

namespace {

enum class THoja { Antigua, Nueva, Empaquetada };

// A tree of hand-placed nodes: @ (8), AB (5), AC (6, 7), B (9), ÁR (3) whose first byte 0xC3 sorts
// below the letters, each node header packed field by field.
class TArbolBytes {
  public:
    explicit TArbolBytes(THoja h) : h_(h) {
        Pon32(4);  // the root position field: the root node right after it
        const size_t a = Nodo('A', true, true, true);  // low: '@' ... and 0xC3, high: 'B'
        const size_t ab = Nodo('B', true, false, true);
        Fin({5});
        Enlaza(ab, 1, Nodo('C', true, false, false));
        Fin({6, 7});
        const size_t arroba = Nodo('@', true, true, false);
        Enlaza(a, 0, arroba);
        Fin({8});
        Enlaza(arroba, 0, Nodo(char(0xC3), true, false, false));
        Nodo(char(0x81), true, false, false);  // Á in UTF-8
        Nodo('R', true, false, false);
        Fin({3});
        Enlaza(a, 1, Nodo('B', true, false, false));
        Fin({9});
    }
    std::vector<uint8_t> b;

  private:
    struct TPendiente {
        size_t pos;
        bool bajo, alto;
        int64_t rel[2] = {0, 0};
        char c;
        bool igual;
    };
    void Pon32(uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    }
    size_t Nodo(char c, bool igual, bool bajo, bool alto) {
        nodos_.push_back({b.size(), bajo, alto, {0, 0}, c, igual});
        b.resize(b.size() + 2 + 3 * (bajo + alto), 0);
        Escribe(nodos_.size() - 1);
        return nodos_.size() - 1;
    }
    void Fin(const std::vector<uint32_t>& v) {
        Nodo(0, false, false, false);
        TEscritorBits w;
        if (h_ == THoja::Antigua) {
            w.Pon(uint32_t(v.size()), 16);
            for (uint32_t x : v) w.Pon(x, 32);
            const std::vector<uint8_t> y = w.Bytes();
            b.insert(b.end(), y.begin(), y.begin() + long(2 + 4 * v.size()));
            return;
        }
        w.Pon(uint32_t(v.size()), 16);
        if (h_ == THoja::Nueva) {
            w.Pon(0, 1);
            for (uint32_t x : v) w.Pon(x, 20);
            const size_t n = ((v.size() * 20 + 17) >> 3) + 1;
            std::vector<uint8_t> y = w.Bytes();
            y.resize(std::max(y.size(), n), 0);
            b.insert(b.end(), y.begin(), y.begin() + long(n));
            return;
        }
        // Packed: the series' size in bytes is the whole leaf's, count and flags included.
        TEscritorBits s;
        std::vector<int32_t> valores(v.begin(), v.end());
        s.Pon_Serie(valores, false);
        const size_t n = size_t((32 + s.Bits() + 7) / 8);
        w.Pon(1, 1);
        w.Pon(uint32_t(n), 15);
        for (uint8_t x : s.Bytes()) w.Pon(x, 8);
        std::vector<uint8_t> y = w.Bytes();
        b.insert(b.end(), y.begin(), y.begin() + long(n));
    }
    void Enlaza(size_t padre, int cual, size_t hijo) {
        nodos_[padre].rel[cual] = int64_t(nodos_[hijo].pos) - 4;
        Escribe(padre);
    }
    void Escribe(size_t i) {
        const TPendiente& n = nodos_[i];
        TEscritorBits w;
        w.Pon(uint8_t(n.c), 8);
        w.Pon(n.igual, 1);
        w.Pon(n.bajo, 1);
        w.Pon(n.alto, 1);
        if (n.bajo) w.Pon(uint32_t(n.rel[0]), 26);
        if (n.alto) w.Pon(uint32_t(n.rel[1]), 26);
        const std::vector<uint8_t> y = w.Bytes();
        std::copy(y.begin(), y.begin() + long(2 + 3 * (n.bajo + n.alto)), b.begin() + long(n.pos));
    }
    THoja h_;
    std::vector<TPendiente> nodos_;
};

struct TWalk {
    std::vector<std::string> exactas, prefijos, siguientes;
    int64_t total = 0;
    int nodos = 0;
};

TWalk Camina(const std::vector<uint8_t>& b, const std::string& patron, bool nuevas, int limite = 10) {
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, b.data(), int(b.size()));
    TZonaArbol z;
    z.f = &f;
    z.fin = int64_t(b.size());
    AreaIdx clase;
    TstTree t(clase);
    TstSearch s;
    s.limite = limite;
    s.utf8 = true;
    t.Busca(z, 0, patron, s, nuevas);
    TWalk w;
    auto texto = [](const TstItem& i) {
        std::string r = i.clave + ":";
        for (uint32_t v : i.valores) r += std::to_string(v) + ",";
        return r;
    };
    for (const TstItem& i : s.exactas) w.exactas.push_back(texto(i));
    for (const TstItem& i : s.prefijos) w.prefijos.push_back(texto(i));
    for (const std::string& x : s.siguientes) w.siguientes.push_back(x);
    w.total = s.total;
    w.nodos = s.nodos;
    return w;
}

}  // namespace

TEST(ArbolBytes, EveryLeafFormWalksAsTheTablesSay) {
    using V = std::vector<std::string>;
    struct {
        const char* patron;
        int limite;
        V exactas, prefijos, siguientes;
        int64_t total;
    } casos[] = {
        {"A", 10, {}, {"AB:5,", "AC:6,7,"}, {"B", "C"}, 3},
        {"AB", 10, {"AB:5,"}, {}, {}, 1},
        {"?B", 10, {"AB:5,"}, {}, {}, 1},
        // Equal children first, then low, then high.
        {"", 10, {}, {"AB:5,", "AC:6,7,", "@:8,", "\xC3\x81R:3,", "B:9,"}, {"@", "A", "B", "\xC3\x81"}, 6},
        // The limit: below the pattern's end nothing more is walked once the prefix list is full;
        // the letters at the pattern's end are still collected.
        {"", 2, {}, {"AB:5,", "AC:6,7,"}, {"@", "A", "B", "\xC3\x81"}, 3},
        {"\xC3\x81", 10, {}, {"\xC3\x81R:3,"}, {"R"}, 1},
        {"Z", 10, {}, {}, {}, 0},
    };
    for (THoja h : {THoja::Antigua, THoja::Nueva, THoja::Empaquetada}) {
        const TArbolBytes a(h);
        for (auto& c : casos) {
            const TWalk w = Camina(a.b, c.patron, h != THoja::Antigua, c.limite);
            const std::string que = std::string("'") + c.patron + "' leaf form " + std::to_string(int(h));
            EXPECT_EQ(w.exactas, c.exactas) << que;
            EXPECT_EQ(w.prefijos, c.prefijos) << que;
            EXPECT_EQ(w.siguientes, c.siguientes) << que;
            EXPECT_EQ(w.total, c.total) << que;
        }
    }
}

TEST(ArbolBytes, AnEmptyTreeAndNodesOutsideTheSectionFindNothing) {
    std::vector<uint8_t> vacio = {0xFF, 0xFF, 0xFF, 0xFF};
    const TWalk w = Camina(vacio, "A", true);
    EXPECT_TRUE(w.prefijos.empty() && w.exactas.empty() && w.siguientes.empty());
    // A child position beyond the section ends that branch only.
    TArbolBytes a(THoja::Nueva);
    a.b.resize(40);
    const TWalk c = Camina(a.b, "", true);
    EXPECT_EQ(c.prefijos, (std::vector<std::string>{"AB:5,", "AC:6,7,"}));
}

TEST(ArbolBytes, APOIRecordKeepsItsShiftedPlaces) {
    // "Bar", 2 places, 4 + 6 bits: (3, 5) and (1, 60), shift 4.
    TEscritorBits w;
    w.Pon(3, 4), w.Pon(5, 6), w.Pon(1, 4), w.Pon(60, 6);
    std::vector<uint8_t> b = {3, 0, 'B', 'a', 'r', 0, 2, 0};
    const std::vector<uint8_t> y = w.Bytes();
    b.insert(b.end(), y.begin(), y.begin() + 3);  // ceil(2 * 10 / 8)
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, b.data(), int(b.size()));
    TZonaArbol z;
    z.f = &f;
    z.fin = int64_t(b.size());
    TRegistroPOI p;
    ASSERT_TRUE(p.Lee(z, 0, 4, 6, 4, 1000, -2000, false));
    EXPECT_EQ(p.nombre, "Bar");
    EXPECT_EQ(p.cuenta, 2);
    ASSERT_EQ(p.puntos.size(), 1u);
    EXPECT_EQ(p.puntos[0].lon, 1000 + 48);
    EXPECT_EQ(p.puntos[0].lat, -2000 + 80);
    ASSERT_TRUE(p.Lee(z, 0, 4, 6, 4, 1000, -2000, true));
    ASSERT_EQ(p.puntos.size(), 2u);
    EXPECT_EQ(p.puntos[1].lon, 1000 + 16);
    EXPECT_EQ(p.puntos[1].lat, -2000 + 960);
    // Cut before its places: refused.
    TZonaArbol corta = z;
    corta.fin = 9;
    TRegistroPOI q;
    EXPECT_FALSE(q.Lee(corta, 0, 4, 6, 4, 0, 0, false));
}

// A damaged tree whose node is its own low and high child: the walk ends after no more visits than
// the section could hold nodes, not at the million-node bound of a whole country's tree.
TEST(ArbolBytes, ATreeWhoseLinksGoRoundEndsWithinTheSectionsNodes) {
    TEscritorBits w;
    w.Pon(uint8_t('A'), 8), w.Pon(0, 1), w.Pon(1, 1), w.Pon(1, 1), w.Pon(0, 26), w.Pon(0, 26);
    std::vector<uint8_t> b = {4, 0, 0, 0};
    const std::vector<uint8_t> y = w.Bytes();
    b.insert(b.end(), y.begin(), y.begin() + 8);
    b.resize(64, 0);
    const TWalk c = Camina(b, "", true);
    EXPECT_LE(c.nodos, 64 / 2 + 2);
    EXPECT_TRUE(c.exactas.empty() && c.prefijos.empty());
}
