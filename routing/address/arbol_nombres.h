// The name trees of an address index: ternary search trees read node by node from the map file as
// a walk goes, with "?" and "*" wildcards, an exact and a prefix list, a limit and the letters that
// may follow the typed text; and the POI records the POI tree points at.
//
// Every read is bounded by the section: a node, leaf or record outside it ends that branch. A walk
// visits at most kMaxNodosArbol nodes and descends at most kMaxProfundidadArbol levels.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "geodesy/punto_coord.h"

class TFicheroKVX;

constexpr int kMaxNodosArbol = 1000000;
constexpr int kMaxProfundidadArbol = 600;
constexpr int kMaxValoresHoja = 100;

// The value class of a tree: bytes of an old-style leaf value, bits of a new-style unpacked value,
// bits of the new-style count.
struct TreeIdx {
    virtual ~TreeIdx() = default;
    virtual int Bytes_Valor() const { return 4; }
    virtual int Bits_Valor() const = 0;
    virtual int Bits_Cuenta() const = 0;
};
struct AreaIdx : TreeIdx {
    int Bits_Valor() const override { return 20; }
    int Bits_Cuenta() const override { return 16; }
};
struct POIIdx : TreeIdx {
    int Bits_Valor() const override { return 30; }
    int Bits_Cuenta() const override { return 14; }
};

// One key a walk found: its text, its first values, the leaf's position and its stored count.
struct TstItem {
    std::string clave;
    std::vector<uint32_t> valores;
    int64_t posicion = -1;
    int32_t cuenta = 0;
};

// What a walk found.
struct TstSearch {
    std::set<std::string> siguientes;  // the letters that may follow, each once, byte order
    int limite = 10;
    int64_t total = 0;  // the sum of the matched leaves' counts
    int exactos = 0;
    bool utf8 = false;
    std::vector<TstItem> prefijos;
    std::vector<TstItem> exactas;
    int nodos = 0;  // visited
};

// The bytes of a section that a walk may read: [inicio, fin) of the file.
struct TZonaArbol {
    TFicheroKVX* f = nullptr;
    int64_t inicio = 0, fin = 0;
};

class TstTree {
  public:
    explicit TstTree(const TreeIdx& clase) : clase_(clase) {}
    // Walks the tree whose root position word lies at raiz_campo with the pattern (a "*" is
    // appended); nuevas: new-style leaves (index version 7 on). The caller holds the file's lock.
    void Busca(const TZonaArbol& z, int64_t raiz_campo, std::string patron, TstSearch& s, bool nuevas) const;
    // One leaf at a position into the item: false when it does not lie within the zone or its
    // count does not fit its size.
    bool Lee_Hoja(const TZonaArbol& z, int64_t pos, bool nuevas, TstItem& item, int64_t& tamano) const;

  private:
    const TreeIdx& clase_;
};

// One POI record: its name, place count, places read (the first or all) and position.
struct TRegistroPOI {
    std::string nombre;
    int32_t cuenta = 0;
    std::vector<TPuntoCoord> puntos;
    int64_t posicion = -1;
    // Reads the record at pos; todos: every place, else the first. False when it does not lie
    // within the zone.
    bool Lee(const TZonaArbol& z, int64_t pos, int bits_x, int bits_y, int desplaza, int32_t base_x,
             int32_t base_y, bool todos);
};
