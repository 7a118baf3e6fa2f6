// Reading nodes and arcs out of loaded blocks, the traversal marks and the snap of a position.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/numeric/vectores.h"
#include "geodesy/polyline/polilinea.h"
#include "routing/network/red_mapa.h"
#include "settings/config/config.h"

namespace {

constexpr double kGradosUnidad = 180.0 / 1073741824.0;

float Grados(int32_t c) {
    // Positive coordinates sit one unit up, as the writer rounded them down.
    return float((c > 0 ? double(c) + 1.0 : double(c)) * kGradosUnidad);
}

// A position from a node's units. A damaged block's node may stand at the limit of the units,
// which keeps it.
TPuntoCoord Punto_Unidades(int32_t x, int32_t y) {
    TPuntoCoord p;
    p.lon = x > 0 && x < INT32_MAX ? x + 1 : x;
    p.lat = y > 0 && y < INT32_MAX ? y + 1 : y;
    return p;
}

}  // namespace

// ---- node records ----------------------------------------------------------------------------------

int32_t TNodoRed::Enlace(int32_t carretera) const {
    for (int i = 0; i < num; ++i) {
        const uint8_t* r = Registro(i);
        if (r && Carretera_Registro(r) == carretera) return Destino(i);
    }
    return -1;
}

const char* TNodoRed::Nombre(int i) const {
    return red ? red->Nombre_Arco(id, i) : nullptr;
}

TPuntoCoord TNodoRed::Punto() const {
    return red ? red->PuntoCoord_Nodo(id & kMascaraNodo) : TPuntoCoord();
}

// ---- blocks and headers ----------------------------------------------------------------------------

int32_t TRedMapa::Nodos_Bloque(int32_t b) const {
    if (b < 0 || b >= Num_Bloques()) return 0;
    return bloques_[size_t(b)].ultimo - Primero_Bloque(b) + 1;
}

int32_t TRedMapa::Busca_Bloque(int32_t nodo) {
    nodo &= kMascaraNodo;
    // The last block is a hint only: relaxed, as other threads may move it at any time.
    const int32_t u = ultimo_bloque_.load(std::memory_order_relaxed);
    if (u >= 0 && u < Num_Bloques() && nodo <= bloques_[size_t(u)].ultimo && nodo >= Primero_Bloque(u)) return u;
    int32_t b;
    const size_t k = size_t(nodo >> kPasoIndice);
    if (nodo >= 0 && k < indice_bloques_.size()) {
        // The first block whose last node is not below the node, from its run's first block on.
        b = indice_bloques_[k];
        while (b < Num_Bloques() && bloques_[size_t(b)].ultimo < nodo) ++b;
        if (b == Num_Bloques()) return -1;
    } else {
        auto it = std::lower_bound(bloques_.begin(), bloques_.end(), nodo,
                                   [](const TBloqueRed& q, int32_t n) { return q.ultimo < n; });
        if (it == bloques_.end()) return -1;
        b = int32_t(it - bloques_.begin());
    }
    ultimo_bloque_.store(b, std::memory_order_relaxed);
    return b;
}

const uint8_t* TRedMapa::Cabecera_Nodo(int32_t nodo, std::shared_ptr<TDatosBloqueRed>& datos, int32_t bloque) {
    nodo &= kMascaraNodo;
    const int32_t b = bloque >= 0 && bloque < Num_Bloques() ? bloque : Busca_Bloque(nodo);
    if (b < 0) throw TXErrorRoutingCodigo(1);
    // A record that holds the block's data, stamped last already, has nothing to change: no lock.
    // Otherwise one lock takes the block and stamps its use; a record of the same block keeps its
    // reference, with no count to move.
    if (!datos || datos.get() != vivos_[size_t(b)].load(std::memory_order_acquire) ||
        datos->sello.load(std::memory_order_relaxed) != Cache_Bloques_Red::reloj.load(std::memory_order_relaxed)) {
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        if (datos != bloques_[size_t(b)].datos) datos = bloques_[size_t(b)].datos;
        if (datos && datos->sello != Cache_Bloques_Red::reloj) datos->sello = Cache_Bloques_Red::Sello();
    }
    if (!datos) {
        bool fallo = false;
        datos = Retiene_Bloque(b, fallo);
        if (!datos) throw TXErrorRoutingCodigo(fallo ? 1 : 2);
    }
    if (ultimo_bloque_.load(std::memory_order_relaxed) != b) ultimo_bloque_.store(b, std::memory_order_relaxed);
    const int32_t local = nodo - Primero_Bloque(b);
    if (local < 0 || local >= datos->num_nodos) throw TXErrorRoutingCodigo(2);
    return datos->Cabecera(local);
}

bool TRedMapa::Lee_Nodo(int32_t nodo, TNodoRed& out, int32_t bloque) {
    if (!Hay_Nodo(nodo & kMascaraNodo)) {
        out = TNodoRed();
        return false;
    }
    // The block reference is left for Cabecera_Nodo, which keeps it when the block is the same.
    std::shared_ptr<TDatosBloqueRed> datos = std::move(out.bloque);
    out = TNodoRed();
    out.bloque = std::move(datos);
    out.indice_bloque = bloque >= 0 && bloque < Num_Bloques() ? bloque : Busca_Bloque(nodo);
    out.cabecera = Cabecera_Nodo(nodo, out.bloque, out.indice_bloque);
    out.id = nodo;
    out.red = this;
    out.num = Num_Arcos(out.cabecera);
    out.num_registros = out.bloque->num_arcos;
    out.arcos = out.bloque->offset_arcos >= 0 ? out.bloque->buffer.data() + out.bloque->offset_arcos : nullptr;
    out.cambios = out.bloque->cambios.empty() ? nullptr : out.bloque->cambios.data();
    return true;
}

namespace {

// A node's position from its header in its loaded block.
void Punto_Cabecera(const TDatosBloqueRed& d, const uint8_t* h, int32_t local, int32_t& x, int32_t& y) {
    const uint32_t w = Lee32(h);
    int64_t qx = w & 0x3FFF, qy = w >> 14 & 0x3FFF;
    if (d.bits22) {
        const uint8_t* e = d.buffer.data() + d.offset_extension + 2 * local;
        qx = qx * 256 + e[0];
        qy = qy * 256 + e[1];
    }
    x = d.lx.Aplica(qx);
    y = d.ly.Aplica(qy);
}

}  // namespace

TArcoPlano Arco_Plano(const TNodoRed& n, int i) {
    TArcoPlano a;
    a.destino = n.Destino(i);
    a.giros = Mascara_Giros(n.cabecera, i);
    if (Es_Enlace(n.cabecera, i)) a.bits |= TArcoPlano::kEnlace;
    const bool saliente = Arco_Saliente(n.cabecera, i);
    if (saliente) a.bits |= TArcoPlano::kSaliente;
    if (const uint8_t* r = n.Registro(i)) {
        a.registro = int16_t((r - n.arcos) / 8);
        a.metros = Longitud_Registro(r);
        a.carretera = Carretera_Registro(r);
        a.clase = uint8_t(Clase_Registro(r));
        a.nivel = uint8_t(Nivel_Registro(r));
        if (r[6] & 4) a.bits |= TArcoPlano::kPrincipal;
        if (r[6] & 8) a.bits |= TArcoPlano::kFlagB;
        // Codigo_Velocidad's code but for an override, which the reader applies.
        a.velocidad = saliente ? uint8_t(Velocidad_Registro(r)) : 0;
    }
    return a;
}

void TDatosBloqueRed::Aplana(TRedMapa* red, int32_t primero) {
    nodos_planos.assign(size_t(num_nodos), TNodoPlano());
    arcos_planos.clear();
    arcos_planos.reserve(size_t(num_nodos) * 3);
    TNodoRed n;
    n.red = red;
    n.num_registros = num_arcos;
    n.arcos = offset_arcos >= 0 ? buffer.data() + offset_arcos : nullptr;
    for (int32_t local = 0; local < num_nodos; ++local) {
        TNodoPlano& p = nodos_planos[size_t(local)];
        n.cabecera = Cabecera(local);
        n.id = primero + local;
        n.num = Num_Arcos(n.cabecera);
        Punto_Cabecera(*this, n.cabecera, local, p.x, p.y);
        p.primero = uint32_t(arcos_planos.size());
        p.num = uint8_t(n.num);
        for (int i = 0; i < n.num; ++i) {
            TArcoPlano a = Arco_Plano(n, i);
            if (a.bits & TArcoPlano::kEnlace) p.enlaces = true;
            else if (a.destino > 0) a.bloque = red->Busca_Bloque(a.destino);
            arcos_planos.push_back(a);
        }
    }
}

bool TRedMapa::Punto_Nodo(int32_t nodo, int32_t& x, int32_t& y, int32_t bloque) {
    nodo &= kMascaraNodo;
    if (!Hay_Nodo(nodo)) return false;
    std::shared_ptr<TDatosBloqueRed> d;
    const int32_t b = bloque >= 0 && bloque < Num_Bloques() ? bloque : Busca_Bloque(nodo);
    const uint8_t* h = Cabecera_Nodo(nodo, d, b);
    Punto_Cabecera(*d, h, nodo - Primero_Bloque(b), x, y);
    return true;
}

bool TRedMapa::Punto_Nodo(const TNodoRed& n, int32_t& x, int32_t& y) {
    const int32_t nodo = n.id & kMascaraNodo;
    if (n.red != this || !n.bloque || !n.cabecera || !Hay_Nodo(nodo)) return Punto_Nodo(n.id, x, y);
    const int32_t b = n.indice_bloque >= 0 ? n.indice_bloque : Busca_Bloque(nodo);
    const int32_t local = nodo - Primero_Bloque(b);
    // A record out of a block since replaced reads afresh.
    if (b < 0 || local < 0 || local >= n.bloque->num_nodos || n.bloque->Cabecera(local) != n.cabecera)
        return Punto_Nodo(n.id, x, y);
    Punto_Cabecera(*n.bloque, n.cabecera, local, x, y);
    return true;
}

bool TRedMapa::Coord_Nodo(int32_t nodo, float& x, float& y, int32_t bloque) {
    int32_t ix = 0, iy = 0;
    if (!Punto_Nodo(nodo, ix, iy, bloque)) return false;
    x = Grados(ix);
    y = Grados(iy);
    return true;
}

TPuntoCoord TRedMapa::PuntoCoord_Nodo(int32_t nodo, int32_t bloque) {
    // Straight from the units: a float in degrees keeps only about 40 cm at these latitudes.
    int32_t x = 0, y = 0;
    return Punto_Nodo(nodo, x, y, bloque) ? Punto_Unidades(x, y) : TPuntoCoord();
}

int32_t TRedMapa::Bloque_En_Punto(float x, float y, float margen) {
    const uint16_t x0 = Cuantiza(x - margen, false), x1 = Cuantiza(x + margen, false);
    const uint16_t y0 = Cuantiza(y - margen, true), y1 = Cuantiza(y + margen, true);
    for (int32_t b = 0; b < Num_Bloques(); ++b) {
        const uint16_t* c = bloques_[size_t(b)].caja;
        if (x0 >= c[0] && x1 <= c[1] && y0 >= c[2] && y1 <= c[3]) return b;
    }
    return -1;
}

bool TRedMapa::Bloques_En_Caja(float x, float y, float lado, int32_t out[4]) {
    const uint16_t x0 = Cuantiza(x - lado, false), x1 = Cuantiza(x + lado, false);
    const uint16_t y0 = Cuantiza(y - lado, true), y1 = Cuantiza(y + lado, true);
    int n = 0;
    for (int i = 0; i < 4; ++i) out[i] = -1;
    // Every block the square overlaps: one that lies wholly inside the square holds none of its
    // corners and still holds the nearest node.
    for (int32_t b = 0; b < Num_Bloques() && n < 4; ++b) {
        const uint16_t* c = bloques_[size_t(b)].caja;
        if (x0 <= c[1] && x1 >= c[0] && y0 <= c[3] && y1 >= c[2]) out[n++] = b;
    }
    return n > 0;
}

std::vector<int32_t> TRedMapa::Bloques_En_Caja_Todos(float x, float y, float lado) {
    const uint16_t x0 = Cuantiza(x - lado, false), x1 = Cuantiza(x + lado, false);
    const uint16_t y0 = Cuantiza(y - lado, true), y1 = Cuantiza(y + lado, true);
    std::vector<int32_t> out;
    for (int32_t b = 0; b < Num_Bloques(); ++b) {
        const uint16_t* c = bloques_[size_t(b)].caja;
        if (x0 <= c[1] && x1 >= c[0] && y0 <= c[3] && y1 >= c[2]) out.push_back(b);
    }
    return out;
}

int TRedMapa::Codigo_Velocidad(const TNodoRed& n, int i) const {
    if (!Arco_Saliente(n.cabecera, i)) return 0;
    const int k = Indice_Arco(n.cabecera, i);
    if (k >= n.num_registros) return 0;  // an arc past the records is impassable
    if (n.cambios && n.cambios[k]) return -int(n.cambios[k]);
    return Velocidad_Registro(n.arcos + 8 * k);
}

int TRedMapa::Arcos_Utiles(const TNodoRed& n) const {
    int c = 0;
    for (int i = 0; i < n.num; ++i)
        if (Codigo_Velocidad(n, i) != 0) ++c;
    return c;
}

int TRedMapa::Busca_Arco_Destino(const TNodoRed& n, int32_t destino) {
    for (int i = 0; i < n.num; ++i) {
        const int32_t t = Destino_Arco_Red(n.cabecera, i, n.id);
        if (t == destino || t == (destino & kMascaraNodo)) return i;
    }
    return -1;
}

int TRedMapa::Busca_Arco_Destino_Via(const TNodoRed& n, int32_t destino, int32_t carretera) {
    for (int i = 0; i < n.num; ++i) {
        const int32_t t = Destino_Arco_Red(n.cabecera, i, n.id);
        if (t != destino && t != (destino & kMascaraNodo)) continue;
        const uint8_t* r = n.Registro(i);
        if (carretera <= 0 || (r && Carretera_Registro(r) == carretera)) return i;
    }
    return Busca_Arco_Destino(n, destino);
}

int32_t TRedMapa::Arco_Entre(int32_t a, int32_t b) {
    for (int paso = 0; paso < 2; ++paso) {
        TNodoRed n;
        if (!Lee_Nodo(paso ? b : a, n)) continue;
        const int32_t otro = paso ? a : b;
        int32_t mejor = -1;
        uint32_t corto = 0;
        for (int i = 0; i < n.num; ++i) {
            if (n.Destino(i) != (otro & kMascaraNodo)) continue;
            const uint8_t* r = n.Registro(i);
            if (!r) continue;
            const uint32_t l = Arco_Saliente(n.cabecera, i) ? Longitud_Registro(r) : 0;
            if (mejor < 0 || l < corto) {
                mejor = Carretera_Registro(r);
                corto = l;
            }
        }
        if (mejor >= 0) return mejor;
    }
    return -1;
}

const char* TRedMapa::Nombre_Arco(int32_t nodo, int slot) {
    nodo &= kMascaraNodo;
    if (!Hay_Nodo(nodo)) return nullptr;
    std::shared_ptr<TDatosBloqueRed> d;
    const int32_t b = Busca_Bloque(nodo);
    Cabecera_Nodo(nodo, d, b);
    const uint32_t local = uint32_t(nodo - Primero_Bloque(b));
    if (local > 0xFFFF || slot < 0 || slot > 7) return nullptr;
    const uint64_t clave = uint64_t(TDatosBloqueRed::Clave_Nombre(local, slot)) << 32;
    const auto it = std::lower_bound(d->orden_nombres.begin(), d->orden_nombres.end(), clave);
    if (it == d->orden_nombres.end() || (*it >> 32) != (clave >> 32)) return nullptr;
    const size_t i = size_t(*it & 0xFFFFFFFFu);
    return i < d->nombres.size() ? d->nombres[i].c_str() : nullptr;
}

bool TRedMapa::TMC_En_Punto(const TPuntoCoord& p, int32_t carretera, DString& texto) {
    if (!tmc) return false;
    const int32_t b = Bloque_En_Punto(float(p.Lon_Grados()), float(p.Lat_Grados()), 0.0f);
    if (b < 0) return false;
    bool fallo = false;
    const std::shared_ptr<TDatosBloqueRed> d = Retiene_Bloque(b, fallo);
    if (!d) return false;
    for (int i = 0; i < d->num_arcos; ++i) {
        const uint8_t* r = d->Arco(i);
        if (Carretera_Registro(r) != carretera) continue;
        const int k = r[7];
        // TMC byte k names the block's id k - 1.
        if (k == 0 || k > d->num_tmc || d->offset_tmc < 0) return false;
        const uint32_t id = Lee32(d->buffer.data() + d->offset_tmc + 4 * (k - 1));
        return tmc->Texto(int(id), texto);
    }
    return false;
}

bool TRedMapa::Nivel_En_Punto(int32_t carretera, const TPuntoCoord& p, int& codigo) {
    codigo = -1;
    const int32_t b = Bloque_En_Punto(float(p.Lon_Grados()), float(p.Lat_Grados()), 0.0f);
    if (b < 0) return false;
    bool fallo = false;
    const std::shared_ptr<TDatosBloqueRed> d = Retiene_Bloque(b, fallo);
    if (!d) return false;
    for (int i = 0; i < d->num_arcos; ++i) {
        const uint8_t* r = d->Arco(i);
        if (Carretera_Registro(r) == carretera) codigo = Nivel_Registro(r);
    }
    return codigo >= 0;
}

bool TRedMapa::Busca_Enlace(int32_t nodo, int32_t& red, int32_t& otro) {
    for (const TNodoMapaEx& e : enlaces_)
        if (e.nodo == nodo && e.otro != 0) {
            red = e.red;
            otro = e.otro;
            return true;
        }
    return false;
}

bool TRedMapa::Enlace_Pendiente(int32_t nodo) const {
    for (const TNodoMapaEx& e : enlaces_)
        if (e.nodo == nodo && e.otro == 0) return true;
    return false;
}

void TRedMapa::Fija_Enlace(int32_t nodo, int32_t red, int32_t otro) {
    for (TNodoMapaEx& e : enlaces_)
        if (e.nodo == nodo && e.otro == 0) {
            e.red = red;
            e.otro = otro;
            return;
        }
}

// ---- marks -----------------------------------------------------------------------------------------

bool TRedMapa::Marcado(int32_t destino, int32_t desde, int slot, int32_t bloque_destino, int32_t bloque_desde) {
    if (destino == kNodoInicio) return true;
    if (destino == kNodoFin || destino < 0) return false;
    if (detalle && desde >= 0 && slot >= 0 && slot < 8) {
        desde &= kMascaraNodo;
        const int32_t b = bloque_desde >= 0 ? bloque_desde : Busca_Bloque(desde);
        if (b < 0) return false;
        const TBloqueRed& k = bloques_[size_t(b)];
        const int32_t local = desde - Primero_Bloque(b);
        if (k.marcas_arcos.empty()) return false;
        return (k.marcas_arcos[size_t(local)] >> slot & 1) != 0;
    }
    destino &= kMascaraNodo;
    const int32_t b = bloque_destino >= 0 ? bloque_destino : Busca_Bloque(destino);
    if (b < 0) return false;
    const TBloqueRed& k = bloques_[size_t(b)];
    const int32_t local = destino - Primero_Bloque(b);
    if (k.marcas.empty()) return false;
    return (k.marcas[size_t(local) >> 3] >> (local & 7) & 1) != 0;
}

bool TRedMapa::Marca_Arco(int32_t b, int32_t local, int slot) {
    TBloqueRed& k = bloques_[size_t(b)];
    try {
        if (k.marcas_arcos.empty()) k.marcas_arcos.assign(size_t(Nodos_Bloque(b)), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    k.marcas_arcos[size_t(local)] |= uint8_t(1u << slot);
    Apunta_Marcado(b);
    return true;
}

void TRedMapa::Marca(int32_t nodo, int32_t desde, int slot) {
    if (nodo < 0) return;
    int32_t b = 0, local = 0;
    // Without room for the arc marks the node's bit stands in.
    if (detalle && desde >= 0 && slot >= 0 && slot < 8 && Lugar_Nodo(desde, b, local) &&
        Marca_Arco(b, local, slot))
        return;
    if (!Lugar_Nodo(nodo, b, local)) return;
    TBloqueRed& k = bloques_[size_t(b)];
    try {
        if (k.marcas.empty()) k.marcas.assign(size_t(Nodos_Bloque(b) + 7) / 8, 0);
    } catch (const std::bad_alloc&) {
        throw TXErrorRoutingCodigo(0);
    }
    k.marcas[size_t(local) >> 3] |= uint8_t(1u << (local & 7));
    Apunta_Marcado(b);
}

// Whether a snap with those kSnap bits may take entry k of a node: with the vehicle, an arc the
// search can drive in one sense at least (a speed code and the passable flag of this entry or of
// the target's entry back, or the profile's flag that lets closed arcs pass); for an address's
// street, such an arc that is not a walkers' way.
bool TRedMapa::Entrada_Util(const TNodoRed& nr, int k, int bits, int flags) {
    if (!(bits & (kSnapVehiculo | kSnapCalles))) return true;
    const uint8_t* reg = nr.Registro(k);
    if (!reg) return false;
    if ((bits & kSnapCalles) && Clase_Registro(reg) == 5) return false;
    if ((bits & kSnapVehiculo) && (flags & 32) != 0) return true;
    auto abierta = [](const TNodoRed& n, int i) {
        const uint8_t* r = n.Registro(i);
        return r && Velocidad_Registro(r) > 0 && Arco_Saliente(n.cabecera, i);
    };
    if (abierta(nr, k)) return true;
    const int32_t t = nr.Destino(k);
    TNodoRed otro;
    if (t <= 0 || Es_Enlace(nr.cabecera, k) || !Hay_Nodo(t) || !Lee_Nodo(t, otro)) return false;
    const int vuelta = Busca_Arco_Destino_Via(otro, nr.id & 0x1FFFFFF, Carretera_Registro(reg));
    return vuelta >= 0 && abierta(otro, vuelta);
}

int Flags_Perfil_Actual() {
    TConfig* c = Config();
    if (!c) return 28;
    return c->Params_Shortest_Route.GetValor() | (c->Modo_Emergencia.GetValor() ? 1 : 0);
}

// ---- snapping --------------------------------------------------------------------------------------

bool TRedMapa::Nodo_Cercano(const TPuntoCoord& p, float& dist, int solo_nodo, int32_t& nodo, TPuntoEnRed& r) {
    if (num_nodos <= 1) return false;
    // With the vehicle a node counts only with an arc it may leave by, and only such arcs take
    // the position; the route search then starts on a road it can drive.
    const int flags = (solo_nodo & kSnapVehiculo) ? Flags_Perfil_Actual() : 0;
    auto usable = [&](const TNodoRed& nr) {
        for (int k = 0; k < nr.num; ++k)
            if (Entrada_Util(nr, k, solo_nodo, flags)) return true;
        return false;
    };
    const double x = p.Lon_Grados(), y = p.Lat_Grados();
    double d = dist;
    // Degrees of latitude, longitude scaled to the position's parallel: the metric the arcs'
    // projections measure in, so that a node and an arc compare by their metres.
    const double k = std::cos(y * M_PI / 180.0);
    auto d2 = [&](double nx, double ny) { return (nx - x) * (nx - x) * k * k + (ny - y) * (ny - y); };
    auto grados = [&](int32_t n, double& nx, double& ny, int32_t b) {
        const TPuntoCoord q = PuntoCoord_Nodo(n, b);
        nx = q.Lon_Grados();
        ny = q.Lat_Grados();
        return q;
    };
    // A record's own position, with no second look-up of its header.
    auto grados_registro = [&](const TNodoRed& nr, double& nx, double& ny) {
        int32_t ix = 0, iy = 0;
        const TPuntoCoord q = Punto_Nodo(nr, ix, iy) ? Punto_Unidades(ix, iy) : TPuntoCoord();
        nx = q.Lon_Grados();
        ny = q.Lat_Grados();
    };
    TNodoRed pista;
    if (Hay_Nodo(nodo) && nodo > 0 && Lee_Nodo(nodo, pista) && usable(pista)) {
        double nx = 0, ny = 0;
        grados(nodo, nx, ny, -1);
        if (d2(nx, ny) < d * 0.001) {
            r.indice1 = -1;
            dist = float(d2(nx, ny));
            return true;
        }
    }
    const double lado = std::sqrt(std::max(d, 0.0));
    const std::vector<int32_t> cand = Bloques_En_Caja_Todos(float(x), float(y), float(lado));
    if (cand.empty()) return false;
    nodo = -1;
    double mejor = d;
    // The blocks nearest the position first: once a node is found, a block whose box lies farther
    // than it (by the candidates' own box test, with a margin for the rounding) holds none nearer.
    // Among nodes at one distance the lowest number wins, as in a walk in block order.
    const uint16_t qx = Cuantiza(float(x), false), qy = Cuantiza(float(y), true);
    std::vector<std::pair<int64_t, int32_t>> orden;
    orden.reserve(cand.size());
    for (int32_t b : cand) {
        if (b < 0) continue;
        const uint16_t* c = bloques_[size_t(b)].caja;
        const int64_t dx = qx < c[0] ? c[0] - qx : qx > c[1] ? qx - c[1] : 0;
        const int64_t dy = qy < c[2] ? c[2] - qy : qy > c[3] ? qy - c[3] : 0;
        orden.push_back({dx * dx + dy * dy, b});
    }
    std::sort(orden.begin(), orden.end());
    TNodoRed nr;
    for (const auto& [distancia_caja, b] : orden) {
        if (nodo >= 0) {
            const float l = float(std::sqrt(mejor) * 1.01 + 1e-5);
            const uint16_t x0 = Cuantiza(float(x) - l, false), x1 = Cuantiza(float(x) + l, false);
            const uint16_t y0 = Cuantiza(float(y) - l, true), y1 = Cuantiza(float(y) + l, true);
            const uint16_t* c = bloques_[size_t(b)].caja;
            if (!(x0 <= c[1] && x1 >= c[0] && y0 <= c[3] && y1 >= c[2])) continue;
        }
        const int32_t primero = Primero_Bloque(b), n = Nodos_Bloque(b);
        // One record for the block, so that its reference is kept from node to node; the position
        // is tested before the arcs, whose test may read the other end.
        for (int32_t i = 0; i < n; ++i) {
            if (!Hay_Nodo(primero + i) || !Lee_Nodo(primero + i, nr, b) || nr.num == 0) continue;
            double nx = 0, ny = 0;
            grados_registro(nr, nx, ny);
            if (std::fabs(nx - x) >= lado || std::fabs(ny - y) >= lado) continue;
            const double e = d2(nx, ny);
            if ((e < mejor || (e == mejor && nodo >= 0 && primero + i < nodo)) && usable(nr)) {
                mejor = e;
                nodo = primero + i;
            }
        }
    }
    auto snap_nodo = [&]() {
        TNodoRed nr;
        Lee_Nodo(nodo, nr);
        const uint8_t* reg = nr.num > 0 ? nr.Registro(0) : nullptr;
        r.indice = reg ? Carretera_Registro(reg) : -1;
        r.distancia = 0;
        r.indice1 = -1;
        r.indice2 = nodo;
        r.punto = PuntoCoord_Nodo(nodo);
        dist = float(mejor);
        return true;
    };
    if (nodo >= 0 && (mejor < 1e-10 || (solo_nodo & kSnapSoloNodo))) return snap_nodo();
    double mejor_arco = nodo >= 0 ? mejor : d;
    const bool arco = Proyecta_Arcos(cand, p, mejor_arco, -1, r, solo_nodo, flags);
    if (arco) {
        nodo = -1;
        dist = float(mejor_arco);
        return true;
    }
    if (nodo >= 0) return snap_nodo();
    return false;
}

bool TRedMapa::Proyecta_Arcos(const std::vector<int32_t>& cand, const TPuntoCoord& p, double& mejor,
                              int32_t carretera, TPuntoEnRed& r, int filtro, int flags) {
    const double x = p.Lon_Grados(), y = p.Lat_Grados();
    const double escala = std::cos(y * M_PI / 180.0);
    bool arco = false;
    for (int32_t b : cand) {
        if (b < 0) continue;
        const int32_t primero = Primero_Bloque(b), n = Nodos_Bloque(b);
        TNodoRed nr;
        for (int32_t i = 0; i < n; ++i) {
            if (!Hay_Nodo(primero + i) || !Lee_Nodo(primero + i, nr, b) || nr.num == 0) continue;
            int32_t ix = 0, iy = 0;
            const TPuntoCoord pn = Punto_Nodo(nr, ix, iy) ? Punto_Unidades(ix, iy) : TPuntoCoord();
            const double nx = (pn.Lon_Grados() - x) * escala, ny = pn.Lat_Grados() - y;
            const double e = std::sqrt(nx * nx + ny * ny);
            for (int k = 0; k < nr.num; ++k) {
                const uint8_t* reg = nr.Registro(k);
                if (!reg || Es_Enlace(nr.cabecera, k)) continue;
                if (carretera >= 0 && Carretera_Registro(reg) != carretera) continue;
                // No point of the arc lies nearer than its node less its length: an arc is passed
                // over only when that is farther than the best found (a position off the road may
                // be farther from both ends than the arc is long and still nearest to it).
                const double alcance = double(Longitud_Registro(reg)) * 9e-6;
                const double radio = std::sqrt(std::max(mejor, 0.0));
                if (e - alcance >= radio) continue;
                const int32_t t = nr.Destino(k);
                if (t <= 0) continue;
                // Every point of the arc lies within the ellipse of its two ends whose axis is
                // its length: no point is nearer than half of both ends' distances less the
                // length. The length is taken a little long (its rounding, the metre's degrees),
                // and a bound only just past the best found still projects, so that an arc
                // passed over here would never have been taken.
                const TPuntoCoord pt = PuntoCoord_Nodo(t);
                const double tx = (pt.Lon_Grados() - x) * escala, ty = pt.Lat_Grados() - y;
                const double cota = 0.5 * (e + std::sqrt(tx * tx + ty * ty) - (alcance * 1.01 + 8 * 9e-6));
                if (cota > radio * (1 + 1e-5) + 1e-9) continue;
                // A one-way's road is found through its open sense; tested last, as it may read
                // the other end.
                if (!Entrada_Util(nr, k, filtro, flags)) continue;
                int32_t via = Carretera_Registro(reg);
                float posicion = 0;
                TPuntoCoord punto;
                if (Proyecta_Carretera(via, pn, pt, p, mejor, posicion, punto)) {
                    arco = true;
                    r.indice = via;
                    r.distancia = posicion;
                    r.punto = punto;
                    r.indice1 = primero + i;
                    r.indice2 = t;
                }
            }
        }
    }
    return arco;
}

bool TRedMapa::Punto_En_Carretera(int32_t carretera, const TPuntoCoord& p, float radio, TPuntoEnRed& r) {
    if (num_nodos <= 1 || carretera < 0) return false;
    const double lado = std::sqrt(std::max(double(radio), 0.0));
    const std::vector<int32_t> cand =
        Bloques_En_Caja_Todos(float(p.Lon_Grados()), float(p.Lat_Grados()), float(lado));
    double mejor = radio;
    return !cand.empty() && Proyecta_Arcos(cand, p, mejor, carretera, r);
}

double TRedMapa::Fraccion_En_Puntos(const std::vector<TPuntoCoord>& g, const TPuntoCoord& p, TPuntoCoord* pie,
                                    double* metros) {
    if (g.size() < 2) return 0;
    TPolilineaCoords linea;
    linea.Set_Puntos(g.data(), int(g.size()));
    float d2 = 1e30f, posicion = 0;
    TPuntoCoord q = g.front();
    if (!Proyecta_En_Polilinea(linea, 0, int(g.size()) - 1, p, d2, q, posicion)) posicion = 0;
    if (pie) *pie = q;
    if (metros) *metros = TPuntoCoord::Distancia(p, q, 1);
    double total = 0, hasta = 0;
    for (size_t i = 1; i < g.size(); ++i) {
        const double m = TPuntoCoord::Distancia(g[i - 1], g[i], 1);
        if (double(i) <= posicion)
            hasta += m;
        else if (double(i) - 1 < posicion)
            hasta += m * (double(posicion) - double(i - 1));
        total += m;
    }
    return total > 0 ? hasta / total : 0;
}

double TRedMapa::Fraccion_Arco(const TPuntoEnRed& e) {
    if (e.indice1 < 0) return 0;
    std::vector<TPuntoCoord> g;
    if (!Geometria_Carretera(e.indice, PuntoCoord_Nodo(e.indice1), PuntoCoord_Nodo(e.indice2), g) ||
        g.size() < 2)
        return double(e.distancia);
    return Fraccion_En_Puntos(g, e.punto);
}

// ---- road geometry ---------------------------------------------------------------------------------

namespace {

// A local plane around a position: longitude scaled to its parallel, both in units of 1e-5 degrees
// of latitude (about 1.1 m), in which the segment distance helper's thresholds are negligible.
struct TPlanoLocal {
    double lon0, lat0, escala;
    explicit TPlanoLocal(const TPuntoCoord& p)
        : lon0(p.Lon_Grados()), lat0(p.Lat_Grados()), escala(std::cos(p.Lat_Grados() * GRADOS_A_RAD)) {}
    vector2D A_Plano(const TPuntoCoord& q) const {
        return vector2D::XY((q.Lon_Grados() - lon0) * escala * 1e5, (q.Lat_Grados() - lat0) * 1e5);
    }
    TPuntoCoord A_Coord(const vector2D& v) const {
        TPuntoCoord c;
        Grados_a_Interno(lon0 + v.x / (escala * 1e5), c.lon);
        Grados_a_Interno(lat0 + v.y / 1e5, c.lat);
        return c;
    }
};

}  // namespace

bool TRedMapa::Proyecta_En_Polilinea(const TPolilineaCoords& g, int primero, int ultimo, const TPuntoCoord& p,
                                     float& d2, TPuntoCoord& punto, float& posicion) {
    const int n = g.Num_Puntos();
    primero = std::max(primero, 0);
    ultimo = std::min(ultimo, n - 1);
    if (primero > ultimo) return false;
    const TPlanoLocal plano(p);
    const vector2D o = vector2D::XY(0, 0);
    double mejor = d2 > 0 ? std::sqrt(double(d2)) * 1e5 : 0;
    bool hallado = false;
    for (int i = primero; i <= ultimo; ++i) {
        const double e = plano.A_Plano(g.Punto(i)).Modulo();
        if (e < mejor) {
            mejor = e;
            punto = g.Punto(i);
            posicion = float(i);
            hallado = true;
            if (e < 1e-3) {  // 1e-8 degrees
                d2 = float((e / 1e5) * (e / 1e5));
                return true;
            }
        }
    }
    for (int i = primero + 1; i <= ultimo; ++i) {
        const vector2D a = plano.A_Plano(g.Punto(i - 1)), b = plano.A_Plano(g.Punto(i));
        if (std::min(a.x, b.x) - mejor > 0 || std::max(a.x, b.x) + mejor < 0 ||
            std::min(a.y, b.y) - mejor > 0 || std::max(a.y, b.y) + mejor < 0)
            continue;
        vector2D pie;
        const double e = Distancia_Punto_Segmento(o, a, b, &pie);
        if (e > -0.5 && e < mejor) {
            mejor = e;
            punto = plano.A_Coord(pie);
            const double l = vector2D::Distancia(a, b);
            posicion = float(i - 1 + (l > 0 ? vector2D::Distancia(a, pie) / l : 0));
            hallado = true;
        }
    }
    if (hallado) d2 = float((mejor / 1e5) * (mejor / 1e5));
    return hallado;
}

bool TRedMapa::Tramo_Polilinea(const TPolilineaCoords& g, const TPuntoCoord& p, const TPuntoCoord& q,
                               int& primero, int& ultimo, bool& invertido) const {
    const int n = g.Num_Puntos();
    invertido = false;
    if (n == 0) return false;
    auto cercano = [&](const TPuntoCoord& a) {
        const double x = a.Lon_Grados(), y = a.Lat_Grados();
        double mejor = 2 * tolerancia2;
        int v = -1;
        for (int i = 0; i < n; ++i) {
            const double dx = g.Punto(i).Lon_Grados() - x, dy = g.Punto(i).Lat_Grados() - y;
            if (dx * dx + dy * dy < mejor) {
                mejor = dx * dx + dy * dy;
                v = i;
            }
        }
        return v;
    };
    // The node tolerance is metres wide: a point inside a segment (a snapped end of a route) may
    // lie within it of a vertex it has not reached. Such an end is placed by its foot on the line,
    // so that the piece stops at the point and does not run on to that vertex and back.
    auto dentro_de_segmento = [&](const TPuntoCoord& a, int v) {
        constexpr double kEnVertice = 1.0;  // metres
        if (v < 0 || TPuntoCoord::Distancia(a, g.Punto(v), 1) <= kEnVertice) return false;
        float d2 = 1e30f, posicion = 0;
        TPuntoCoord pie;
        return Proyecta_En_Polilinea(g, 0, n - 1, a, d2, pie, posicion) &&
               TPuntoCoord::Distancia(pie, g.Punto(v), 1) > kEnVertice;
    };
    primero = cercano(p);
    ultimo = cercano(q);
    if (primero < 0 && ultimo < 0) return false;
    if (ultimo >= 0 && dentro_de_segmento(p, primero)) primero = -1;
    else if (primero >= 0 && dentro_de_segmento(q, ultimo)) ultimo = -1;
    // The missing end from the segment its point projects onto, on the far side of the found one.
    auto proyectado = [&](const TPuntoCoord& a, int hallado) {
        float d2 = 1e30f, posicion = 0;
        TPuntoCoord punto;
        if (!Proyecta_En_Polilinea(g, 0, n - 1, a, d2, punto, posicion)) return -1;
        const int s = std::min(int(posicion), n - 1);
        return s < hallado ? std::min(s + 1, n - 1) : s;
    };
    if (primero < 0) primero = proyectado(p, ultimo);
    if (ultimo < 0) ultimo = proyectado(q, primero);
    if (primero < 0 || ultimo < 0) return false;
    if (ultimo < primero) {
        std::swap(primero, ultimo);
        invertido = true;
    }
    return true;
}
