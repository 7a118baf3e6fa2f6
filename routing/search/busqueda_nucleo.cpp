// The search core: costs, relaxation and expansion.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

#include "routing/router/motor_routing.h"
#include "routing/search/busqueda_ruta.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "settings/config/config.h"

namespace {

// Metres in one coordinate unit along a meridian: 2^30 units span 180 degrees, as kGradoUnidades
// has it, so a degree is about 5.97 million units or 111 km.
constexpr double kMetrosUnidad = 0.0186405;
constexpr double kGradoUnidades = 1073741824.0 / 180.0;

// The network number sits in bits 25 to 30 of a positive id, so (3 << 25) + 7 gives 3. Ids of zero
// or below all give -1 and would compare equal, which is why callers also test the sign.
int Red_De(int32_t id) { return id > 0 ? (id >> 25) & 63 : -1; }

// The open lists and node stores of finished searches, kept for the next ones: a search's pools
// are a few hundred kilobytes, which each search would otherwise allocate and clear again.
struct TAreasLibres {
    // Guards both lists; Toma_Area and Devuelve_Area lock it before they look at either.
    std::mutex mutex;
    std::vector<std::unique_ptr<TListaAbierta>> abiertas;
    std::vector<std::unique_ptr<TAlmacenNodos>> almacenes;
    // Applies to each list separately; an area returned to a full list is destroyed instead of
    // kept.
    static constexpr size_t kMax = 4;
};

TAreasLibres& Areas_Libres() {
    static TAreasLibres a;
    return a;
}

// Takes the area returned last. The lock's scope closes before make_unique, so a search that has
// to allocate doesn't hold up the others.
template <class T>
std::unique_ptr<T> Toma_Area(std::vector<std::unique_ptr<T>>& libres) {
    {
        std::lock_guard<std::mutex> g(Areas_Libres().mutex);
        if (!libres.empty()) {
            std::unique_ptr<T> a = std::move(libres.back());
            libres.pop_back();
            return a;
        }
    }
    return std::make_unique<T>();
}

template <class T>
void Devuelve_Area(std::vector<std::unique_ptr<T>>& libres, std::unique_ptr<T> a) {
    if (!a) return;
    std::lock_guard<std::mutex> g(Areas_Libres().mutex);
    if (libres.size() < TAreasLibres::kMax) libres.push_back(std::move(a));
}

// The entry's border flag, else flag A of its record.
bool Es_Via_Principal(const TArcoPlano& a) { return (a.bits & (TArcoPlano::kEnlace | TArcoPlano::kPrincipal)) != 0; }

}  // namespace

// Approximate metres between two points. East-west units are scaled by 11/16, one fixed factor for
// every latitude. Mode 5 adds the two legs: 1,600,000 units across and 1,000,000 up give 1,100,000
// + 1,000,000 units, about 39,145 m. Other modes take the straight line, but in steps of 65,536
// units (about 1.2 km), so short distances come out as 0. The differences are 64-bit because two
// int32 coordinates can lie more than INT32_MAX apart.
int32_t Distancia_Red(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int modo) {
    const int64_t dy = std::llabs(int64_t(ya) - int64_t(yb));
    const int64_t dx = std::llabs(((int64_t(xa) - int64_t(xb)) >> 4) * 11);
    int64_t u;
    if (modo == 5) {
        u = dx + dy;
    } else {
        const int64_t a = dy >> 16, b = dx >> 16;
        u = int64_t(std::sqrt(double(a * a + b * b))) << 16;
    }
    return int32_t(double(u) * float(kMetrosUnidad));
}

// Without a configuration object the flags, algorithm and vehicle keep the struct's defaults. A
// negative cache size is read as 0.
TAjustesBusqueda TAjustesBusqueda::De_Config() {
    TAjustesBusqueda a;
    if (TConfig* c = Config()) {
        a.flags = Flags_Perfil_Actual();
        a.algoritmo = c->Algorithm_Shortest_Route.GetValor();
        a.vehiculo = c->Vehicle_Type.GetValor();
    }
    a.megas_cache = std::max(0, Config_LeeInt("Rutas", "Routing_Block_Cache", 0));
    return a;
}

// Borrows both work areas from the shared lists. almacen_ is a reference into the area
// almacen_ptr_ owns, so it is usable only while that pointer holds it. A speed cap below 1 is
// raised to 1, since Evalua clamps speeds to it.
TContextoBusqueda::TContextoBusqueda(TMotorRouting& router, int tope_velocidad, const TAjustesBusqueda& ajustes)
    : router_(router),
      abierta_(Toma_Area(Areas_Libres().abiertas)),
      almacen_ptr_(Toma_Area(Areas_Libres().almacenes)),
      almacen_(*almacen_ptr_),
      ajustes_(ajustes),
      tope_velocidad_(tope_velocidad < 1 ? 1 : tope_velocidad),
      capacidad_inicio_(router.Red_Inicio() && router.Red_Inicio()->capacidad) {}

TContextoBusqueda::~TContextoBusqueda() {
    // Emptied first, so that a kept area holds no pointer into this search.
    abierta_->Reinicia();
    almacen_.Reinicia();
    // From here another search may take these areas, so nothing may touch abierta_ or almacen_
    // after the moves.
    Devuelve_Area(Areas_Libres().abiertas, std::move(abierta_));
    Devuelve_Area(Areas_Libres().almacenes, std::move(almacen_ptr_));
}

// Each box is stored as least x, least y, greatest x, greatest y, edges included. Boxes 0 and 1
// surround the start and the end; 2 and 3 are their outer versions. They are filled only when the
// search has a line.
bool TContextoBusqueda::En_Caja(int c, int32_t x, int32_t y) const {
    const int32_t* k = cajas_[c];
    return x >= k[0] && x <= k[2] && y >= k[1] && y <= k[3];
}

// Prepares a search from node a to node b and opens the start's arcs, after which Expande_Nodo can
// be called repeatedly. The end points, limits and boxes must be set before the first relaxation
// because Relaja_Arcos reads them.
void TContextoBusqueda::Inicia_Busqueda(int32_t a, int32_t b, float rumbo, const TLineaCorredor* linea,
                                        TRejillaCorredor* rejilla, double factor, int16_t e) {
    Punto(a, ax_, ay_);
    Punto(b, bx_, by_);
    inicio_ = a;
    fin_ = b;
    d_ = Distancia_Red(ax_, ay_, bx_, by_, 5);
    // Limit, in metres, on the sum of a target's distances to both ends. With d_ = 200,000 and a
    // factor of 1.5 it is 310,000. Relaja_Arcos applies it only when largo_ is set.
    elipse_ = double(d_) * factor + 10000.0;
    largo_ = d_ > 110000;
    estrecho_ = factor < 1.9;
    // A loose first bound of twice the distance; Expande_Nodo replaces it as soon as a node gets
    // nearer to the end than the start was.
    cota_movil_ = 2 * int64_t(d_);
    mejor_restante_ = d_;
    // A line of fewer than two points counts as none, and the grid is then ignored with it.
    linea_ = linea && linea->puntos.size() >= 2 ? linea : nullptr;
    rejilla_ = linea_ ? rejilla : nullptr;
    corredor_inicio_ = e;
    mayores_fuera_ = 0;
    if (linea_) {
        double margen_a = estrecho_ ? 2000 : 4000, margen_b = margen_a;
        TPuntoCoord pa, pb;
        pa.lon = ax_, pa.lat = ay_, pb.lon = bx_, pb.lat = by_;
        const auto& p = linea_->puntos;
        if (p.size() > 3) {
            // e serves as an index into the line's points; a negative or too large one falls back
            // to the first point. The boxes grow by twice the gap between each end and its point
            // of the line, to cover an end that lies away from it.
            const size_t k = size_t(std::max<int16_t>(e, 0)) < p.size() ? size_t(std::max<int16_t>(e, 0)) : 0;
            margen_a += 2 * TPuntoCoord::Distancia(pa, p[k], 2);
            margen_b += 2 * TPuntoCoord::Distancia(pb, p.back(), 2);
        }
        // Metres to degrees, at about 111 km a degree.
        const double ia = margen_a * 8.993215e-6, ib = margen_b * 8.993215e-6;
        // In a wide search the outer box is twice the inner half-width plus 10 km: 4,000 m gives
        // 18,000 m. In a narrow search both are the same size.
        const double oa = estrecho_ ? ia : ia * 2 + 0.0899321586, ob = estrecho_ ? ib : ib * 2 + 0.0899321586;
        // The half-width is capped at 1e9 units and the edges are computed in 64 bits, then
        // clamped, so a box near the limits of the coordinates is cut off there rather than
        // wrapping round.
        auto caja = [&](int c, int32_t x, int32_t y, double medio) {
            const int32_t m = int32_t(std::min(medio * kGradoUnidades, 1.0e9));
            cajas_[c][0] = int32_t(std::max<int64_t>(int64_t(x) - m, INT32_MIN));
            cajas_[c][1] = int32_t(std::max<int64_t>(int64_t(y) - m, INT32_MIN));
            cajas_[c][2] = int32_t(std::min<int64_t>(int64_t(x) + m, INT32_MAX));
            cajas_[c][3] = int32_t(std::min<int64_t>(int64_t(y) + m, INT32_MAX));
        };
        caja(0, ax_, ay_, ia);
        caja(1, bx_, by_, ib);
        caja(2, ax_, ay_, oa);
        caja(3, bx_, by_, ob);
    }
    // Both areas must be emptied together: entries point at nodes and nodes count their entries.
    abierta_->Reinicia();
    almacen_.Reinicia();
    ultimo_ = nullptr;
    TNodoBusqueda& n = almacen_.Reserva();
    n.id = a;
    n.coste = 0;
    n.distancia_corredor = e;
    // If the heading refuses every arc out of the start, the arcs are tried again without it, so a
    // wrong heading can't end the search at once.
    if (Relaja_Arcos(n, rumbo, almacen_.Vivos()) == 0 && rumbo > -0.1f) Relaja_Arcos(n, -1.0f, almacen_.Vivos());
    almacen_.ramas = 1;
}

// Judges an arc: 0 refuses it, a negative type selects a penalty or special rate in Coste, and a
// positive one is an ordinary road. k is rewritten to the speed that Coste should use. The tests
// run in order, and the first that applies decides.
inline int TContextoBusqueda::Evalua(int& k, int clase, int nivel, bool flag_b) const {
    if (k < 0) {
        // Negative k is a change code from the network's table. -7 closes the arc; the others
        // become types, so -1 gives -4 and -6 gives -9, and skip the restriction tests below.
        if (k == -7) {
            k = 0;
            return 0;
        }
        const int tipo = k - 3;
        k = 1;
        return tipo;
    }
    if (k > tope_velocidad_) k = tope_velocidad_;
    // A road without speed is closed unless flag 32 is set; then it counts as speed 1.
    if (k < 1) {
        if ((ajustes_.flags & 32) == 0) return 0;
        k = 1;
    }
    // A relaxed search skips the capacity, class and vehicle tests, but closed arcs have already
    // been refused above.
    if (relajado) return 4 - nivel;
    if (capacidad_inicio_ && flag_b && (ajustes_.flags & 1) == 0) return -2;
    if (!Clase_Permitida(clase, ajustes_.flags)) return -3;
    if (ajustes_.vehiculo <= 1 && (clase == 0 || clase == 2 || clase == 6)) return -1;
    if (ajustes_.vehiculo == 0) return 1;
    return 4 - nivel;
}

// Turns an arc's length into cost. Any algorithm but 1 costs plain metres, multiplied for types -1
// to -3; algorithm 1 divides by a speed figure, so faster roads cost less.
inline int32_t TContextoBusqueda::Coste(uint32_t metros, int k, int tipo, bool cerca_fin) const {
    const int64_t l = metros;
    int64_t c;
    if (ajustes_.algoritmo != 1) {
        c = tipo == -3 ? l * 32 : tipo == -2 ? l * 8 : tipo == -1 ? l * 2 : l;
        return int32_t(std::min<int64_t>(c, INT32_MAX));
    }
    switch (tipo) {
        case -9: c = l * 10; break;
        case -8: c = l * 2; break;
        case -7: c = l; break;
        case -6: c = int64_t(float(l) * (2.0f / 3.0f)); break;
        case -5: c = int64_t(float(l) * 0.5f); break;
        case -4: c = int64_t(float(l) * 0.4f); break;
        case -3: c = l * 4; break;
        case -2: c = l >> 1; break;
        case -1: c = l * 2; break;
        default: {
            static constexpr int kCerca[4] = {1, 6, 8, 10}, kLejos[4] = {-1, 8, 10, 18};
            const int t = tipo < 1 ? 0 : tipo > 4 ? 3 : tipo - 1;
            // For 1,200 m at k = 6 and type 4, the divisor is 24 far from the end (cost 50) and 16
            // near it (cost 75), so speed counts for less there. Type 1 far from the end with k =
            // 1 gives divisor 0, and the length is then used undivided.
            const int divisor = k + (cerca_fin ? kCerca[t] : kLejos[t]);
            c = divisor > 0 ? l / divisor : l;
        }
    }
    // Integer division can bring a short arc to 0; this keeps each arc's cost above zero under
    // algorithm 1.
    if (c == 0) c = 2;
    return int32_t(std::min<int64_t>(c, INT32_MAX));
}

int TContextoBusqueda::Evalua_Arco(int& k, int clase, int nivel, bool flag_b) const {
    return Evalua(k, clase, nivel, flag_b);
}

int32_t TContextoBusqueda::Coste_Arco(uint32_t metros, int k, int tipo, bool cerca_fin) const {
    return Coste(metros, k, tipo, cerca_fin);
}

// Opens the arcs of n and returns its number of open entries. With a heading, or when no flat
// record exists, the router's record is used; if that can't be read either, the count comes back
// unchanged.
int TContextoBusqueda::Relaja_Arcos(TNodoBusqueda& n, float rumbo, int vivos) {
    // Without a heading no road geometry is needed: the flat record does.
    if (rumbo <= -0.1f) {
        TArcosNodo plano;
        int32_t destinos[8];
        int32_t x = 0, y = 0;
        if (Lee_Plano(n.id, plano, destinos, x, y)) return Relaja_Arcos(n, plano, rumbo, vivos);
    }
    TNodoRed r;
    if (!router_.Lee_Nodo(n.id, r)) return n.abiertos;
    // Held as the search's own, as every block it reads.
    if (r.bloque && r.red && r.indice_bloque >= 0) Bloque_Retenido(r.red, r.indice_bloque);
    return Relaja_Arcos(n, r, rumbo, vivos);
}

int TContextoBusqueda::Relaja_Arcos(TNodoBusqueda& n, const TNodoRed& r, float rumbo, int vivos) {
    // A record the router made or read: its entries decoded here, targets through the router.
    TArcoPlano locales[16];
    int32_t destinos_locales[16];
    std::vector<TArcoPlano> mas;
    std::vector<int32_t> mas_destinos;
    TArcosNodo a;
    a.num = std::max(r.num, 0);
    TArcoPlano* arcos = locales;
    int32_t* destinos = destinos_locales;
    // Up to 16 arcs stay on the stack; larger nodes, such as joined ones, use the vectors. Both
    // must outlive the call below, because a only points at them.
    if (a.num > 16) {
        mas.resize(size_t(a.num));
        mas_destinos.resize(size_t(a.num));
        arcos = mas.data();
        destinos = mas_destinos.data();
    }
    for (int i = 0; i < a.num; ++i) {
        arcos[i] = Arco_Plano(r, i);
        destinos[i] = router_.Destino_Arco(r, i);
    }
    a.arcos = arcos;
    a.destinos = destinos;
    a.cambios = r.red ? r.cambios : nullptr;
    a.registro = &r;
    // A detail node's arc marks are in its own block: found once here, not once per arc.
    if (r.red && r.red->detalle && r.bloque && r.indice_bloque >= 0 && n.id > 0) {
        const int32_t local = (n.id & kMascaraNodo) - r.red->Primero_Bloque(r.indice_bloque);
        if (local >= 0 && local < r.red->Nodos_Bloque(r.indice_bloque)) {
            a.red = r.red;
            a.bloque = r.indice_bloque;
            a.local = local;
        }
    }
    return Relaja_Arcos(n, a, rumbo, vivos);
}

// Returns a block and keeps a shared pointer to it in the context, so raw pointers into its flat
// records stay valid even if a cache drops the block. Each network gets a table with one empty
// place per block on first use. A block number out of range gives null.
const TDatosBloqueRed* TContextoBusqueda::Bloque_Retenido(TRedMapa* red, int32_t b) {
    TBloquesRed* t = nullptr;
    for (TBloquesRed& q : retenidos_)
        if (q.red == red) {
            t = &q;
            break;
        }
    if (!t) {
        retenidos_.push_back(TBloquesRed{red, {}});
        t = &retenidos_.back();
        t->bloques.resize(size_t(red->Num_Bloques()));
    }
    if (b < 0 || size_t(b) >= t->bloques.size()) return nullptr;
    std::shared_ptr<TDatosBloqueRed>& d = t->bloques[size_t(b)];
    // Loaded (or taken from the cache) and stamped once; a load that fails throws as a read would.
    if (!d) red->Cabecera_Nodo(red->Primero_Bloque(b), d, b);
    return d.get();
}

bool TContextoBusqueda::Lugar_Plano(int32_t id, TLugarPlano& l) {
    if (id <= 0 || router_.Es_Copia(id)) return false;
    int32_t nodo = id;
    TRedMapa* red = router_.Red_Nodo(nodo);
    if (!red) return false;
    // Successive lookups often fall in one block, so the last block's node range is remembered and
    // the block search is skipped while the network and range still match.
    if (red != ultimo_lugar_.red || nodo < ultimo_primero_ || nodo > ultimo_fin_) {
        if (nodo >= red->num_nodos) return false;
        const int32_t b = red->Busca_Bloque(nodo);
        if (b < 0) return false;
        const TDatosBloqueRed* d = Bloque_Retenido(red, b);
        if (!d || d->nodos_planos.empty()) return false;
        // The remembered place describes the block, not a node: local stays -1 here and is filled
        // in the caller's copy. The range must be set along with it, since the test above relies
        // on both.
        ultimo_lugar_ = {red, b, -1, d};
        ultimo_primero_ = red->Primero_Bloque(b);
        ultimo_fin_ = ultimo_primero_ + int32_t(d->nodos_planos.size()) - 1;
        if (nodo < ultimo_primero_ || nodo > ultimo_fin_) return false;
    }
    l = ultimo_lugar_;
    l.local = nodo - ultimo_primero_;
    return true;
}

// For a target whose block is already known from a flat arc, so no block search is needed. On
// false, l may be partly filled and must not be used.
bool TContextoBusqueda::Lugar_Plano(int32_t id, TRedMapa* red, int32_t b, TLugarPlano& l) {
    if (id <= 0 || router_.Es_Copia(id)) return false;
    const TDatosBloqueRed* d = Bloque_Retenido(red, b);
    if (!d) return false;
    l.red = red;
    l.bloque = b;
    l.datos = d;
    l.local = (id & kMascaraNodo) - red->Primero_Bloque(b);
    return l.local >= 0 && l.local < int32_t(d->nodos_planos.size());
}

bool TContextoBusqueda::Lee_Plano(int32_t id, TArcosNodo& a, int32_t destinos[8], int32_t& x, int32_t& y) {
    TLugarPlano l;
    return Lugar_Plano(id, l) && Lee_Plano(l, a, destinos, x, y);
}

// Needs a place that Lugar_Plano accepted, as local is not tested again. Nodes with links are
// refused, and the caller then goes to the router for them.
bool TContextoBusqueda::Lee_Plano(const TLugarPlano& l, TArcosNodo& a, int32_t destinos[8], int32_t& x, int32_t& y) {
    const TNodoPlano& p = l.datos->nodos_planos[size_t(l.local)];
    if (p.enlaces) return false;
    x = p.x;
    y = p.y;
    a.arcos = l.datos->arcos_planos.data() + p.primero;
    a.num = p.num;
    // Flat targets carry no network number, so it is added here. The caller's array has eight
    // places, which a flat node's arc count must not exceed.
    for (int i = 0; i < a.num; ++i) destinos[i] = router_.Con_Indice(a.arcos[i].destino, l.red);
    a.destinos = destinos;
    a.cambios = l.datos->cambios.empty() ? nullptr : l.datos->cambios.data();
    a.registro = nullptr;
    a.red_plano = l.red;
    // Only detail networks keep arc marks in their blocks; for the others a.red stays null and
    // marks go through the router.
    if (l.red->detalle) {
        a.red = l.red;
        a.bloque = l.bloque;
        a.local = l.local;
    }
    return true;
}

// Tries the held block first and falls back to the router, whose answer is then returned.
bool TContextoBusqueda::Punto(int32_t id, int32_t& x, int32_t& y) {
    TLugarPlano l;
    if (!Lugar_Plano(id, l)) return router_.Punto_Nodo(id, x, y);
    x = l.datos->nodos_planos[size_t(l.local)].x;
    y = l.datos->nodos_planos[size_t(l.local)].y;
    return true;
}

// The relaxation proper: each arc of n passes the tests in turn, and those left go into the open
// list with n as parent. Some refusals also mark the arc, which bars it for the rest of the
// search; a plain continue drops it only for this visit.
int TContextoBusqueda::Relaja_Arcos(TNodoBusqueda& n, const TArcosNodo& a, float rumbo, int vivos) {
    // INT32_MIN stands for no parent, so the comparison with a target can't match by accident.
    const int32_t padre = n.padre ? n.padre->id : INT32_MIN;
    int llegada = -2;  // the entry back to the parent, looked up once
    n.bloque = -1;
    if (a.red) {
        n.red = a.red;
        n.bloque = a.bloque;
        n.local = a.local;
    }
    // One byte with a bit per arc, read once for the node. It covers only the first eight arcs,
    // hence the i < 8 test below; later arcs ask the router.
    const uint8_t marcas = n.bloque >= 0 ? n.red->Marcas_Arcos(n.bloque, n.local) : 0;
    const int red_n = Red_De(n.id);
    for (int i = 0; i < a.num; ++i) {
        const int32_t t = a.destinos[i];
        if (t == 0 || t == padre) continue;
        const int red_t = Red_De(t);
        const bool propio = n.bloque >= 0 && i < 8 && t > 0 && red_t == red_n;
        if (propio ? (marcas >> i & 1) != 0 : router_.Marcado(t, n.id, i)) continue;
        const TArcoPlano& arco = a.arcos[i];
        if (arco.registro < 0) continue;
        // A step into another network is treated as level 0, class 2 and speed 1, whatever its
        // record says.
        const bool cruce = t > 0 && n.id > 0 && red_t != red_n;
        const int nivel = cruce ? 0 : arco.nivel;
        const int clase = cruce ? 2 : arco.clase;
        const bool via_principal = Es_Via_Principal(arco);
        bool cerca_fin = false, principal = false, en_interior = false;
        int16_t corredor = int16_t(corredor_inicio_ - 1);
        bool punto = false;
        int32_t tx = 0, ty = 0;
        // Coordinates are looked up at most once per arc when found, and only if a test needs
        // them.
        auto Punto_Destino = [&]() {
            if (!punto) punto = Punto(t, tx, ty);
            return punto;
        };
        if (linea_ && Punto_Destino()) {
            const bool ini = En_Caja(0, tx, ty), fin = En_Caja(1, tx, ty);
            en_interior = ini || fin;
            if (fin) cerca_fin = true;
            if (!en_interior) {
                principal = via_principal;
                const bool exterior = !estrecho_ && principal && (En_Caja(2, tx, ty) || En_Caja(3, tx, ty));
                // The corridor isn't enforced from the start: 100 nodes must have been handed out
                // and 50 major arcs opened outside the inner boxes. After that, minor arcs outside
                // the boxes are dropped, and major ones need a painted cell unless an outer box
                // covers them.
                if (!exterior && almacen_.Usados() >= 100 && mayores_fuera_ >= 50) {
                    if (!principal) continue;
                    int anillo = 8, distancia = 0;
                    TPuntoCoord p;
                    p.lon = tx, p.lat = ty;
                    if (!rejilla_ || !Anillo_Corredor(*rejilla_, p, anillo, distancia)) {
                        // While fewer than 100 nodes are live, an arc off the corridor is still
                        // let through, with distance 0.
                        if (vivos >= 100) {
                            router_.Marca(t, n.id, i);
                            continue;
                        }
                        corredor = 0;
                    } else {
                        corredor = int16_t(std::min(distancia, 32767));
                        if (reglas_nivel && estrecho_) {
                            // Narrow searches demand better roads further in: on ring 1 a level 2
                            // arc is dropped and a level 1 arc stays. Class 4 is exempt here.
                            if (anillo < nivel && clase != 4) continue;
                            if (anillo == 6 && !(nivel == 3 && clase == 4)) continue;
                        }
                    }
                }
            }
        } else if (largo_ && Punto_Destino()) {
            const int64_t g = Distancia_Red(ax_, ay_, tx, ty, 5), e = Distancia_Red(bx_, by_, tx, ty, 5);
            cerca_fin = e < 4000;
            // Marked as well as skipped, because the position of the target alone decides it. The
            // moving bound counts only when acotado is set.
            if (double(g + e) > elipse_ || (acotado && e > cota_movil_)) {
                router_.Marca(t, n.id, i);
                continue;
            }
            // More than 50 km from both ends, minor roads are cut. With L = 2, a level 3 arc is
            // kept if the parent's own arrival level is 2 or lower, but a level 4 arc is dropped.
            if (estrecho_ && reglas_nivel && g > 50000 && e > 50000 && clase != 4) {
                const int L = (ajustes_.flags & 3) == 3 ? 1 : 2;
                const int nivel_padre = n.padre ? n.padre->nivel : n.nivel;
                if (L < nivel && (L < nivel_padre || L < nivel - 1)) continue;
            }
        }
        int k = 1;
        if (!cruce) {
            // The change table applies only to arcs with the outgoing bit. A code is negated so
            // that Evalua can tell it from a speed.
            const uint8_t cambio = a.cambios && (arco.bits & TArcoPlano::kSaliente) ? a.cambios[arco.registro] : 0;
            k = cambio ? -int(cambio) : arco.velocidad;
        }
        // Kept because Evalua overwrites k, while the entry's speed figure needs the value from
        // before the cap.
        const int k0 = k;
        int tipo = Evalua(k, clase, n.nivel, (arco.bits & TArcoPlano::kFlagB) != 0 && !cruce);
        if (tipo == 0) continue;
        // Favours major roads near both ends by one type; Coste treats types above 4 as 4.
        if (en_interior && tipo > 0 && via_principal) ++tipo;
        // giros holds two bits for each arrival entry, and 00 forbids the turn. Arriving by entry
        // 2, bits 4 and 5 are read. The entry back to the parent on the arrival road is preferred,
        // then any entry back to it; if none is found the turn is allowed. Eight arcs is the most
        // that 16 bits describe.
        if (n.padre && arco.giros != 0 && a.num <= 8) {
            if (llegada == -2) {
                llegada = -1;
                for (int j = 0; j < a.num && llegada < 0; ++j)
                    if (a.destinos[j] == padre && a.arcos[j].registro >= 0 && a.arcos[j].carretera == n.carretera)
                        llegada = j;
                for (int j = 0; j < a.num && llegada < 0; ++j)
                    if (a.destinos[j] == padre) llegada = j;
            }
            if (llegada >= 0 && llegada < 8 && (arco.giros >> (2 * llegada) & 3) == 0) continue;
        }
        // Once the search has branched widely, arcs of refused classes are no longer worth
        // following, except near the end.
        if (tipo == -3 && !cerca_fin && almacen_.ramas >= 51) continue;
        // Refuses arcs that leave more than 90 degrees off the heading. An arc whose geometry
        // can't be read is kept.
        if (rumbo > -0.1f && a.registro) {
            float b = 0;
            std::string nombre;
            int categoria = 0;
            if (router_.Geometria_Arco(*a.registro, i, b, nombre, categoria) &&
                // Folded into [-pi, pi], so that roads near north are not refused.
                std::fabs(Diferencia_Angulos_D(b, rumbo)) > std::numbers::pi / 2)
                continue;
        }
        const uint32_t metros = arco.metros;
        // The key is the accumulated cost alone, with no estimate of what remains, so entries
        // leave in order of cost from the start.
        TEntradaAbierta& e = abierta_->Inserta(n.coste + float(Coste(metros, k, tipo, cerca_fin)));
        e.padre = &n;
        e.destino = t;
        e.slot = uint8_t(i);
        e.distancia_corredor = corredor;
        e.carretera = arco.carretera;
        e.metros = float(metros);
        e.nivel = uint8_t(nivel);
        e.velocidad = uint8_t(k0 < 0 ? 1 : std::min(5 * k0, 255));
        // Records a penalised arc near the end as type - 1, so -1 becomes -2 and -3 becomes -4;
        // everything else gets 0.
        e.zona = int8_t(cerca_fin && tipo >= -3 && tipo <= 0 ? tipo - 1 : 0);
        if (a.red_plano && !cruce && arco.bloque >= 0) {
            e.red = a.red_plano;
            e.bloque = arco.bloque;
        }
        // Feeds the count of 50 that switches the corridor on.
        if (principal && !en_interior) ++mayores_fuera_;
        ++n.abiertos;
    }
    return n.abiertos;
}

// Takes the cheapest open arc that isn't marked, makes its target a node, relaxes that node and
// returns its id, or -1 when the list is empty. The id may belong to a dead end that has already
// been freed.
int32_t TContextoBusqueda::Expande_Nodo() {
    for (;;) {
        TEntradaAbierta* e = abierta_->Saca_Minimo();
        if (!e) return -1;
        TNodoBusqueda* padre = e->padre;
        const bool propio = padre && padre->bloque >= 0 && e->slot < 8 && e->destino > 0 &&
                            Red_De(e->destino) == Red_De(padre->id);
        // Another entry may have marked the arc after this one was inserted, so marks are tested
        // again on leaving the list.
        if (propio ? (padre->red->Marcas_Arcos(padre->bloque, padre->local) >> e->slot & 1) != 0
                   : router_.Marcado(e->destino, padre ? padre->id : -1, e->slot)) {
            abierta_->Libera(*e);
            if (padre) {
                if (padre->abiertos > 0) --padre->abiertos;
                // Dropping its last entry can leave a parent with nothing below it; freeing it
                // then makes room in the limited store.
                if (padre->hijos == 0 && padre->abiertos == 0) almacen_.Libera(*padre);
            }
            continue;
        }
        TNodoBusqueda& n = almacen_.Reserva();
        n.padre = padre;
        n.id = e->destino;
        n.coste = e->clave;
        n.carretera = e->carretera;
        n.metros = e->metros;
        n.distancia_corredor = e->distancia_corredor;
        n.slot = e->slot;
        n.nivel = e->nivel;
        n.velocidad = e->velocidad;
        n.zona = e->zona;
        // A network node is read from its held block's flat record; what only the router holds
        // (virtual nodes, copies, links) through a record read once into the context's own.
        TArcosNodo plano;
        int32_t destinos[8];
        int32_t x = 0, y = 0;
        TLugarPlano lugar;
        const bool rapido = e->red ? Lugar_Plano(n.id, e->red, e->bloque, lugar) && Lee_Plano(lugar, plano, destinos, x, y)
                                   : Lee_Plano(n.id, plano, destinos, x, y);
        TNodoRed& r = registro_;
        bool leido = rapido, punto = rapido;
        if (!rapido) {
            leido = router_.Lee_Nodo(n.id, r);
            // A record out of a block is no virtual node nor a copy, so its network answers at once.
            if (leido && r.bloque && r.red && r.id >= 0) punto = r.red->Punto_Nodo(r, x, y);
            else punto = leido ? router_.Punto_Nodo(r, x, y) : router_.Punto_Nodo(n.id, x, y);
        }
        if (punto) {
            const int32_t d = Distancia_Red(x, y, bx_, by_, 5);
            if (d < mejor_restante_) {
                mejor_restante_ = d;
                // The bound follows the best approach so far with 200 km to spare: a nearest
                // distance of 300,000 m allows targets up to 500,000 m from the end.
                cota_movil_ = int64_t(d) + 200000;
            }
        }
        // Copied because n may be freed before the return.
        const int32_t id = n.id;
        const int abiertos = rapido  ? Relaja_Arcos(n, plano, -1.0f, almacen_.Vivos())
                             : leido ? Relaja_Arcos(n, r, -1.0f, almacen_.Vivos())
                                     : n.abiertos;
        // The used arc is marked so that it isn't expanded twice. If the block doesn't take the
        // mark, the router records it.
        if (!propio || !padre->red->Marca_Arco(padre->bloque, padre->local, n.slot))
            router_.Marca(n.id, padre ? padre->id : -1, n.slot);
        // Released only now, since the entry's fields were still needed for the node and the
        // relaxation.
        abierta_->Libera(*e);
        if (padre && padre->abiertos > 0) --padre->abiertos;
        ultimo_ = &n;
        if (abiertos > 0 || n.id == fin_) {
            // Only a parent's second and later children count as branches, which matches how the
            // store lowers the count when it frees nodes. The end node is kept even with no open
            // arcs.
            if (padre && ++padre->hijos > 1) ++almacen_.ramas;
        } else if (libera_muertos) {
            // A dead end goes at once; it was never counted as its parent's child.
            n.padre = nullptr;
            almacen_.Libera(n);
            ultimo_ = nullptr;
            if (padre && padre->hijos == 0 && padre->abiertos == 0) almacen_.Libera(*padre);
        }
        return id;
    }
}
