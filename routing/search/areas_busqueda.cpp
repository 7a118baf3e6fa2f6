/*
 * Holds the working storage of a route search and the corridor that bounds where it looks. A fixed
 * pool of open entries is ordered by a heap of packed 64-bit words, while search nodes live in
 * chunks, linked to their parents and released upwards once a branch is dead. The corridor goes
 * from a line of points to one box per leg in Cajas_Corredor, then to tiles of cells in
 * Pinta_Corredor, and Anillo_Corredor reads the cell under a point. Boxes must therefore exist
 * before painting, and painting must come before any lookup. Both stores are emptied with
 * Reinicia, which keeps their memory for the next search.
 */
#include "routing/search/areas_busqueda.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "graphics/raster/rasterizer_kvx.h"

// ---- the open list -----------------------------------------------------------------------------------

TListaAbierta::TListaAbierta() {
    // The full capacity is taken up front. The pool is not resized afterwards, so references
    // handed out by Inserta stay valid, and since each heap slot holds a pool slot, retired ones
    // included, the heap stays within its reservation.
    try {
        pool_.resize(kPool);
        monton_.reserve(kPool);
        estado_.assign(kPool, kFuera);
        libres_.reserve(kPool);
    } catch (const std::bad_alloc&) {
        throw TXErrorRouting();
    }
}

int TListaAbierta::Reserva() {
    if (!libres_.empty()) {
        const int i = libres_.back();
        libres_.pop_back();
        return i;
    }
    // Running out of slots is a search limit, reported with another exception than running out of
    // memory.
    if (usados_ >= kPool) throw TXErrorLimitesCaminoCorto();
    return usados_++;
}

// Packs key, turn and pool index into one word, so a single integer comparison orders by key and
// then by age: among equal keys the entry inserted first comes out first.
TListaAbierta::THueco TListaAbierta::Hueco(float clave, uint32_t turno, int indice) {
    // Both zeros are one key; a negative key's bits are flipped whole, a positive one's sign bit,
    // so that the words order as the floats do.
    if (clave == 0.0f) clave = 0.0f;
    uint32_t b;
    std::memcpy(&b, &clave, sizeof b);
    // For example 1.0f has bits 3F800000 and becomes BF800000, while -1.0f has BF800000 and
    // becomes 407FFFFF, which sorts below it.
    b = (b & 0x80000000u) ? ~b : (b | 0x80000000u);
    return uint64_t(b) << 32 | uint64_t(turno) << kBitsIndice | uint64_t(indice);
}

void TListaAbierta::Renumera_Turnos() {
    // Numbering the slots by their order keeps every comparison as it was; sorted, the slots are
    // a heap already.
    std::sort(monton_.begin(), monton_.end());
    // Keeps the key in the high half and the pool index in the low bits; just the turn between
    // them changes, to the slot's rank.
    for (size_t k = 0; k < monton_.size(); ++k)
        monton_[k] = monton_[k] >> 32 << 32 | uint64_t(k) << kBitsIndice | uint64_t(Indice_Hueco(monton_[k]));
    siguiente_turno_ = uint32_t(monton_.size());
}

// Parents move down into the hole and the rising slot is written once at the end, instead of
// swapping at each level.
void TListaAbierta::Sube(int pos) {
    const THueco h = monton_[size_t(pos)];
    while (pos > 0) {
        const int arriba = (pos - 1) / kRamas;
        if (h >= monton_[size_t(arriba)]) break;
        Coloca(pos, monton_[size_t(arriba)]);
        pos = arriba;
    }
    Coloca(pos, h);
}

int TListaAbierta::Hijo_Menor(int primero, int n) const {
    const THueco* m = monton_.data();
    if (primero + kRamas <= n) {
        // The usual case, all four children present: two pairs, then their winners.
        const int a = m[primero + 1] < m[primero] ? primero + 1 : primero;
        const int b = m[primero + 3] < m[primero + 2] ? primero + 3 : primero + 2;
        return m[b] < m[a] ? b : a;
    }
    // The last group of children may be incomplete, so it is scanned up to n. The caller
    // guarantees that at least the first child exists.
    int hijo = primero;
    for (int c = primero + 1; c < n; ++c)
        if (m[c] < m[hijo]) hijo = c;
    return hijo;
}

// The heap stores its own copy of the key, so changing clave in the returned entry later does not
// move it in the order.
TEntradaAbierta& TListaAbierta::Inserta(float clave) {
    const int i = Reserva();
    TEntradaAbierta& e = pool_[size_t(i)];
    e = TEntradaAbierta();
    e.clave = clave;
    estado_[size_t(i)] = kDentro;
    ++vivas_;
    // The turn has a limited number of bits; one more would spill into the key's half of the word,
    // so the turns are compacted first.
    if (siguiente_turno_ >= (1u << kBitsTurno)) Renumera_Turnos();
    monton_.push_back(Hueco(clave, siguiente_turno_++, i));
    Sube(int(monton_.size()) - 1);
    return e;
}

// Takes the top slot off and returns its pool index, whether or not the entry has been retired.
// The heap must not be empty.
int TListaAbierta::Saca_Cima() {
    const int i = Indice_Hueco(monton_.front());
    const THueco ultimo = monton_.back();
    monton_.pop_back();
    const int n = int(monton_.size());
    if (n == 0) return i;
    // The hole at the top goes down by the lesser child to a leaf, where the last slot fills it
    // and rises: the last slot nearly always belongs low, so this spares comparing it on the way.
    int pos = 0;
    for (;;) {
        const int primero = kRamas * pos + 1;
        if (primero >= n) break;
        const int hijo = Hijo_Menor(primero, n);
        Coloca(pos, monton_[size_t(hijo)]);
        pos = hijo;
    }
    Coloca(pos, ultimo);
    Sube(pos);
    return i;
}

// Returns the live entry with the least key, or null when none is left. The entry leaves the heap
// but keeps its pool slot, so the caller can read it until it passes it to Libera.
TEntradaAbierta* TListaAbierta::Saca_Minimo() {
    while (!monton_.empty()) {
        const int i = Saca_Cima();
        const bool retirada = estado_[size_t(i)] == kRetirada;
        estado_[size_t(i)] = kFuera;
        if (!retirada) {
            --vivas_;
            return &pool_[size_t(i)];
        }
        // A retired entry was already taken off vivas_ by Libera, so here just its pool slot is
        // returned.
        Libera_Hueco(i);
    }
    return nullptr;
}

void TListaAbierta::Libera_Hueco(int i) {
    // Freeing the highest slot lowers the counter instead of using the stack. Indices on the stack
    // thus stay below usados_, and Reserva cannot hand out the same slot by both ways.
    if (i == usados_ - 1) {
        --usados_;
        return;
    }
    if (int(libres_.size()) >= kPool) throw TXErrorLimitesCaminoCorto();
    libres_.push_back(i);
}

// An entry still in the heap cannot give up its slot at once, because a heap word still carries
// its index and a reused slot would be reached through it.
void TListaAbierta::Libera(TEntradaAbierta& e) {
    const int i = Indice(e);
    if (i < 0 || i >= kPool) return;
    if (estado_[size_t(i)] == kRetirada) return;
    if (estado_[size_t(i)] == kDentro) {
        // Dropped, and its slot freed, when it reaches the top.
        estado_[size_t(i)] = kRetirada;
        --vivas_;
        return;
    }
    Libera_Hueco(i);
}

void TListaAbierta::Reinicia() {
    // Entries already popped are marked kFuera, so resetting the states of those still in the heap
    // is enough. Pool contents can stay, as Inserta overwrites them.
    for (const THueco h : monton_) estado_[size_t(Indice_Hueco(h))] = kFuera;
    monton_.clear();
    vivas_ = 0;
    usados_ = 0;
    siguiente_turno_ = 0;
    libres_.clear();
}

// ---- the node store ----------------------------------------------------------------------------------

TAlmacenNodos::TAlmacenNodos() {
    try {
        trozos_.emplace_back(new TNodoBusqueda[kTrozo]);
        libres_.reserve(kPila);
    } catch (const std::bad_alloc&) {
        throw TXErrorRouting();
    }
}

// Chunks are separate arrays, so adding one does not move existing nodes and the padre pointers
// between them hold.
TNodoBusqueda* TAlmacenNodos::Nodo(int32_t i) {
    return Valido(i) ? &trozos_[size_t(i / kTrozo)][i % kTrozo] : nullptr;
}

// Checks that the index falls in a chunk in use, not that the node is taken; a free node is told
// by its id of -1.
bool TAlmacenNodos::Valido(int32_t i) const {
    return i >= 0 && i / kTrozo < trozos_usados_;
}

int32_t TAlmacenNodos::Indice(const TNodoBusqueda* n) const {
    // The node's own index is believed after checking that it leads back to the same address;
    // otherwise the chunks are searched by address range.
    if (n && Valido(n->indice) && &trozos_[size_t(n->indice / kTrozo)][n->indice % kTrozo] == n) return n->indice;
    for (int32_t t = 0; t < trozos_usados_; ++t) {
        const TNodoBusqueda* base = trozos_[size_t(t)].get();
        if (n >= base && n < base + kTrozo) return int32_t(n - base) + kTrozo * t;
    }
    return -1;
}

TNodoBusqueda& TAlmacenNodos::Reserva() {
    int32_t i;
    if (!libres_.empty()) {
        i = libres_.back();
        libres_.pop_back();
    } else {
        i = siguiente_;
        if (i / kTrozo >= trozos_usados_) {
            if (trozos_usados_ >= kMaxTrozos) throw TXErrorLimitesCaminoCorto();
            try {
                // After a reset, chunks from an earlier search are still allocated. They are
                // cleared here, when first needed again, rather than all at once in Reinicia.
                if (int32_t(trozos_.size()) <= trozos_usados_) trozos_.emplace_back(new TNodoBusqueda[kTrozo]);
                else std::fill_n(trozos_[size_t(trozos_usados_)].get(), kTrozo, TNodoBusqueda());
            } catch (const std::bad_alloc&) {
                throw TXErrorRouting();
            }
            ++trozos_usados_;
        }
        ++siguiente_;
    }
    TNodoBusqueda& n = *Nodo(i);
    n = TNodoBusqueda();
    // Any id other than -1 marks the node as taken, before the caller gives it its real one.
    n.id = 0;
    n.indice = i;
    return n;
}

void TAlmacenNodos::Libera_Uno(TNodoBusqueda& n) {
    if (int32_t(libres_.size()) >= kPila) throw TXErrorLimitesCaminoCorto();
    n.id = -1;
    libres_.push_back(Indice(&n));
}

// Frees the node, then each ancestor left with neither children nor open entries. With parent P of
// one child and grandparent G of two, freeing the child frees P, lowers G to one child and ramas
// by one, and stops at G.
void TAlmacenNodos::Libera(TNodoBusqueda& n) {
    TNodoBusqueda* p = n.padre;
    Libera_Uno(n);
    // Iterative: a long chain of single children would otherwise recurse as deep as the path.
    while (p && p->id != -1) {
        if (p->hijos > 1) --ramas;
        if (p->hijos > 0) --p->hijos;
        if (p->hijos > 0 || p->abiertos > 0) break;
        // The grandparent is read before the parent is released, so the climb does not depend on
        // what a freed node holds.
        TNodoBusqueda* q = p->padre;
        Libera_Uno(*p);
        p = q;
    }
}

void TAlmacenNodos::Libera_Indice(int32_t i) {
    if (TNodoBusqueda* n = Nodo(i)) Libera(*n);
}

// A linear scan over all nodes handed out, so its cost grows with the search. If several nodes
// share an id, the one with the lowest index is returned.
TNodoBusqueda* TAlmacenNodos::Busca(int32_t id) {
    for (int32_t i = 0; i < siguiente_; ++i) {
        TNodoBusqueda* n = Nodo(i);
        if (n->id != -1 && n->id == id) return n;
    }
    return nullptr;
}

void TAlmacenNodos::Reinicia() {
    // Slots past the last one handed out are still as the last reset left them.
    std::fill_n(trozos_[0].get(), std::min(siguiente_, kTrozo), TNodoBusqueda());
    trozos_usados_ = 1;
    siguiente_ = 0;
    libres_.clear();
    ramas = 0;
}

// ---- the corridor ----------------------------------------------------------------------------------

namespace {

// Coordinates have 2^30 units to 180 degrees. The shift of 2^29, or 90 degrees, moves latitudes to
// zero and above; a further shift by 15 bits gives cells of about 0.0055 degrees, and by 22 bits
// tiles of 128 cells, about 0.7 degrees.
constexpr int64_t kDesplaza = int64_t(1) << 29;
constexpr double kUnidades = 1073741824.0 / 180.0;

int64_t Clave(int64_t tx, int64_t ty) {
    // The mask stops a negative ty from spreading its sign bits over the half that holds tx.
    return (tx << 32) ^ (ty & 0xFFFFFFFF);
}

}  // namespace

TLineaCorredor::TLineaCorredor(const std::vector<TPuntoCoord>& p, const std::vector<uint8_t>& n, double factor)
    : puntos(p), niveles(n) {
    if (puntos.size() >= 2) Cajas_Corredor(*this, factor, false, {});
}

// Builds one box per leg between consecutive points, replacing earlier ones. The half-width w is
// in degrees and grows with leg length, detour and changes of level.
void Cajas_Corredor(TLineaCorredor& linea, double factor, bool rehace, const std::vector<float>& legs) {
    linea.cajas.clear();
    const int n = int(linea.puntos.size()) - 1;
    std::vector<uint8_t>& q = linea.niveles;
    const bool con_niveles = q.size() == linea.puntos.size();
    for (int i = 0; i < n; ++i) {
        const TPuntoCoord& a = linea.puntos[size_t(i)];
        const TPuntoCoord& b = linea.puntos[size_t(i + 1)];
        const double ax = a.Lon_Grados(), ay = a.Lat_Grados(), bx = b.Lon_Grados(), by = b.Lat_Grados();
        const double l = std::hypot(bx - ax, by - ay);
        double m = 1.0;
        if (!legs.empty() && l > 1e-4 && size_t(i) < legs.size()) {
            const double t = TPuntoCoord::Distancia(a, b, 1), u = legs[size_t(i)];
            // The detour ratio: a leg of 150 over a straight distance of 100 gives 1.5 and a wider
            // box. It stays 1 for very short legs or when the leg is not longer than the straight
            // line.
            if (u > t && t > 1.0) m = u / t;
        }
        double w;
        // Short legs near either end get the widest boxes, as do all legs on a rebuild. A leg of 2
        // degrees without detour gets 0.1 degrees otherwise, but 1.2 with a ratio of 1.5.
        if (rehace || (l <= 1.0 && (i < 24 || i >= n - 5))) w = m * 0.85 * l;
        else if (l > 1.0) w = m > 1.1 ? m * 0.4 * l : m * 0.05 * l;
        else w = m * 0.4 * l;
        if (con_niveles && i > 0) {
            const int sube = std::min(int(q[size_t(i)]) - int(q[size_t(i - 1)]), 2);
            // Climbing one level adds 0.035 degrees and two or more add 0.05; a drop after the
            // next point counts the same way.
            if (sube > 0) w += sube * 0.015 + 0.02;
            if (i + 2 < int(q.size())) {
                const int baja = std::min(int(q[size_t(i + 1)]) - int(q[size_t(i + 2)]), 2);
                if (baja > 0) w += baja * 0.015 + 0.02;
            }
            // Written into the line's own levels: the next leg compares itself with this 6, and
            // Pinta_Corredor uses it to paint long legs first.
            if (l > 1.0) q[size_t(i)] = 6;
        }
        // A degree of longitude shrinks with latitude, so at 60 degrees the margin in longitude
        // doubles. The floor avoids dividing by zero at the poles.
        const double c = std::max(std::cos((ay + by) * 0.5 * M_PI / 180.0), 1e-6);
        const double gx = w / c + factor, gy = w + factor;
        TRectCaja r;
        // Clamped while still a double, since converting a value outside the int32 range is
        // undefined.
        r.izq = int32_t(std::clamp((std::min(ax, bx) - gx) * kUnidades, -2147483647.0, 2147483647.0));
        r.der = int32_t(std::clamp((std::max(ax, bx) + gx) * kUnidades, -2147483647.0, 2147483647.0));
        r.abajo = int32_t(std::clamp((std::min(ay, by) - gy) * kUnidades, -2147483647.0, 2147483647.0));
        r.arriba = int32_t(std::clamp((std::max(ay, by) + gy) * kUnidades, -2147483647.0, 2147483647.0));
        r.x1 = a.lon, r.y1 = a.lat, r.x2 = b.lon, r.y2 = b.lat;
        r.ancho = int32_t(std::min(2 * w * kUnidades, 2147483647.0));
        r.trazo = 0;
        linea.cajas.push_back(r);
    }
}

TRejillaCorredor::TRejillaCorredor(const TPuntoCoord& inicio, const TPuntoCoord& fin) {
    inicio_cx = (int64_t(inicio.lon) + kDesplaza) >> 15;
    inicio_cy = (int64_t(inicio.lat) + kDesplaza) >> 15;
    fin_cx = (int64_t(fin.lon) + kDesplaza) >> 15;
    fin_cy = (int64_t(fin.lat) + kDesplaza) >> 15;
}

// Finds the tile containing a point given in coordinate units. With crea false a missing tile
// gives null and the grid is left as it was.
TRejillaCorredor::TTesela* TRejillaCorredor::Tesela(int32_t x, int32_t y, bool crea) {
    const int64_t k = Clave((int64_t(x) + kDesplaza) >> 22, (int64_t(y) + kDesplaza) >> 22);
    auto it = teselas_.find(k);
    if (it != teselas_.end()) return it->second.get();
    if (!crea) return nullptr;
    try {
        auto t = std::make_unique<TTesela>();
        TTesela* r = t.get();
        teselas_.emplace(k, std::move(t));
        return r;
    } catch (const std::bad_alloc&) {
        throw TXErrorRouting();
    }
}

namespace {

// A drawn box on one tile: its segment in white with a pen of its width, a square around each end,
// on a cleared 128 x 128 surface of the 16-bit rasteriser; every set pixel raises its cell to at
// least the value.
struct TSuperficieCorredor {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(128 * 128);
    TRasterizerKVX16s r;
    TSuperficieCorredor() { r.Crea(128, 128, 565, pixels.data()); }
};

void Traza_Caja(const TRectCaja& c, uint8_t valor, int64_t tx, int64_t ty, TRejillaCorredor::TTesela& t,
                TSuperficieCorredor& s) {
    auto celda = [&](int32_t v, int64_t tesela) {
        // Cells are relative to the tile's corner: cell 300 on tile 2 becomes 300 - 256 = 44. An
        // end lying on another tile falls outside 0 to 127.
        return int(((int64_t(v) + kDesplaza) >> 15) - (tesela << 7));
    };
    const TPointIG a(celda(c.x1, tx), celda(c.y1, ty)), b(celda(c.x2, tx), celda(c.y2, ty));
    // The surface is shared by all boxes and tiles, so marks from the previous drawing must go
    // first.
    s.r.Clear(0);
    s.r.SetPenColor(TColorIG(255, 255, 255));
    s.r.SetPenWidth(std::max(1, c.ancho >> 15));
    s.r.Line(a, b);
    const int m = c.ancho >> 16;
    for (const TPointIG& p : {a, b})
        s.r.FillRect(TRectIG(p.x - m, p.y - m, p.x + m + 1, p.y + m + 1), 0xFFFF);
    for (int i = 0; i < 128 * 128; ++i)
        if (s.pixels[size_t(i)] && t.celdas[i] < valor) t.celdas[i] = valor;
}

}  // namespace

int64_t Pinta_Corredor(const TLineaCorredor& linea, TRejillaCorredor& rejilla) {
    const int n = int(linea.cajas.size());
    std::unique_ptr<TSuperficieCorredor> superficie;  // made for the first drawn box
    const bool con_niveles = linea.niveles.size() == linea.puntos.size();
    auto nivel = [&](int i) {
        const int c = con_niveles ? linea.niveles[size_t(i)] : 0;
        // The first 15 legs and the last four count as level 4 whatever their own level, except
        // long legs marked 6.
        if (i < 15 || i > n - 5) return c == 6 ? 6 : 4;
        return c;
    };
    // Order matters because a filled box overwrites what lies under it: long legs go first and
    // level 4 last, so level 4 wins where boxes overlap.
    for (int codigo : {6, 0, 1, 2, 3, 4})
        for (int i = 0; i < n; ++i) {
            if (nivel(i) != codigo) continue;
            const TRectCaja& r = linea.cajas[size_t(i)];
            // One is added so that 0 is left to mean a cell outside the corridor.
            const uint8_t valor = uint8_t(codigo + 1);
            // Cell rows and columns of the rectangle, in the grid's shifted units.
            const int64_t cx0 = (int64_t(r.izq) + kDesplaza) >> 15, cx1 = (int64_t(r.der) + kDesplaza) >> 15;
            const int64_t cy0 = (int64_t(r.abajo) + kDesplaza) >> 15, cy1 = (int64_t(r.arriba) + kDesplaza) >> 15;
            for (int64_t ty = cy0 >> 7; ty <= cy1 >> 7; ++ty)
                for (int64_t tx = cx0 >> 7; tx <= cx1 >> 7; ++tx) {
                    // The tile number is turned back into the coordinate of its corner, which
                    // Tesela shifts again to the same tile.
                    TRejillaCorredor::TTesela* t =
                        rejilla.Tesela(int32_t((tx << 22) - kDesplaza), int32_t((ty << 22) - kDesplaza), true);
                    if (r.trazo) {
                        if (!superficie) superficie = std::make_unique<TSuperficieCorredor>();
                        Traza_Caja(r, valor, tx, ty, *t, *superficie);
                    } else {
                        // Clipping to the tile, both ends included, is what lets the masks below
                        // turn grid cells into positions within it.
                        const int64_t x0 = std::max(cx0, tx << 7), x1 = std::min(cx1, (tx << 7) + 127);
                        const int64_t y0 = std::max(cy0, ty << 7), y1 = std::min(cy1, (ty << 7) + 127);
                        for (int64_t y = y0; y <= y1; ++y)
                            for (int64_t x = x0; x <= x1; ++x) t->celdas[(y & 127) * 128 + (x & 127)] = valor;
                    }
                    // The tile remembers the lowest leg index whose rectangle touches it,
                    // regardless of painting order.
                    if (t->caja < 0 || i < t->caja) t->caja = i;
                }
        }
    return rejilla.Memoria();
}

// Returns false outside the corridor, leaving both outputs untouched.
bool Anillo_Corredor(TRejillaCorredor& rejilla, const TPuntoCoord& p, int& anillo, int& distancia) {
    TRejillaCorredor::TTesela* t = rejilla.Tesela(p.lon, p.lat, false);
    if (!t) return false;
    const int64_t cx = (int64_t(p.lon) + kDesplaza) >> 15, cy = (int64_t(p.lat) + kDesplaza) >> 15;
    const uint8_t v = t->celdas[(cy & 127) * 128 + (cx & 127)];
    if (v == 0) return false;
    anillo = v - 1;
    // Steps along both axes, in cells: from start cell (100, 100) to (103, 98) the distance is 5.
    distancia = int(std::llabs(cx - rejilla.inicio_cx) + std::llabs(cy - rejilla.inicio_cy));
    return true;
}
