/*
 * Finds the network behind a node id and serves nodes, arcs, positions and names to the search and
 * the manoeuvre code. An id carries a network number above the local node number, and Red_Nodo
 * splits the two through a table that Recoge_Redes or Set_Redes fills. For a route that begins or
 * ends partway along an arc, real nodes are copied and their arcs redirected to a virtual node,
 * and Lee_Nodo answers with the copies before asking the network. The start is built before the
 * end, which may share its copies. Crea_Nodo_Union merges a junction's internal nodes into one.
 */
#include "routing/router/motor_routing.h"
#include "routing/guidance/senyal_arco.h"

#include "routing/router/contexto_routing.h"
#include "routing/search/busqueda_ruta.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/rutas/alternativas_ruta.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapa/mapa.h"
#include "tracks/ruta.h"

namespace {

// A node record is a 4-byte header followed by 8-byte entries, so entry 1 takes bytes 12 to 19. An
// entry holds the destination, then a word with the arc record's index in bits 0 to 11, the
// passable flag in bit 12 and the turn mask in the top 16.
void Pon_Entrada(uint8_t* registro, int i, int32_t destino, int indice, bool pasable, uint16_t giros) {
    Pon32(registro + 4 + 8 * i, uint32_t(destino));
    Pon32(registro + 8 + 8 * i, uint32_t(indice & 0xFFF) | (pasable ? 1u << 12 : 0u) | uint32_t(giros) << 16);
}

// The header's count stops at 7, so readers of nodes with more arcs depend on the separate num
// that Lee_Nodo hands out.
void Pon_Cabecera(uint8_t* registro, int num) {
    Pon32(registro, uint32_t(std::min(num, 7)) << 28);
}

double Largo(const std::vector<TPuntoCoord>& p) {
    double l = 0;
    for (size_t i = 1; i < p.size(); ++i) l += TPuntoCoord::Distancia(p[i - 1], p[i], 1);
    return l;
}

}  // namespace

int TFuenteRedesCharts::Num_Mapas() {
    return set_.Num_Mapas();
}

TRedesMapa* TFuenteRedesCharts::Redes(int i) {
    TMapa* m = set_.GetMapa(i);
    TVectorialRed* v = m ? Vectorial_Red(*m) : nullptr;
    return v ? dynamic_cast<TRedesMapa*>(v->Redes()) : nullptr;
}

// The router is told that it owns the source, so its destructor deletes it.
IMotorRouting* Crea_Motor_Routing(TCjtoCharts& set) {
    return new TMotorRouting(new TFuenteRedesCharts(set), true);
}

namespace {

// The routers alive, newest last, and the one that searched last.
struct TRegistroRouters {
    std::mutex mutex;
    std::vector<TMotorRouting*> vivos;
    TMotorRouting* reciente = nullptr;
};

TRegistroRouters& Registro() {
    // Built on first use, which C++ guards across threads, so a router made during static
    // initialisation finds it ready.
    static TRegistroRouters r;
    return r;
}

}  // namespace

TMotorRouting::TMotorRouting(IFuenteRedes* fuente, bool propia) : fuente_(fuente), propia_(propia) {
    union_.visitados.reserve(10);
    Reset_Nodos_Virtuales();
    TRegistroRouters& r = Registro();
    std::lock_guard<std::mutex> g(r.mutex);
    // Registered as the last step, once the virtual nodes are reset, because other threads can
    // reach the router from here on.
    r.vivos.push_back(this);
}

TMotorRouting::~TMotorRouting() {
    {
        // Waits for a detail that holds this router through Reciente.
        TRegistroRouters& r = Registro();
        std::lock_guard<std::mutex> g(r.mutex);
        r.vivos.erase(std::remove(r.vivos.begin(), r.vivos.end(), this), r.vivos.end());
        if (r.reciente == this) r.reciente = nullptr;
    }
    if (propia_) delete fuente_;
}

// Hands back the lock still held: while the caller keeps it, the destructor waits and the router
// stays alive. The mutex is not recursive, so that thread must not create, destroy or mark a
// router meanwhile. If no router is marked as recent the newest is given, or null when none is
// alive.
std::unique_lock<std::mutex> TMotorRouting::Reciente(TMotorRouting*& router) {
    TRegistroRouters& r = Registro();
    std::unique_lock<std::mutex> l(r.mutex);
    router = r.reciente ? r.reciente : r.vivos.empty() ? nullptr : r.vivos.back();
    return l;
}

void TMotorRouting::Marca_Reciente() {
    TRegistroRouters& r = Registro();
    std::lock_guard<std::mutex> g(r.mutex);
    r.reciente = this;
}

IBuscaRuta* TMotorRouting::Crea_Busqueda() {
    return new TBusquedaRuta(*this);
}

IContextoRouting* TMotorRouting::Crea_Contexto() {
    return new TContextoRouting(*this);
}

bool TMotorRouting::Es_Ruta_Virtual(const TRuta& ruta) {
    return ruta.es_virtual != 0;
}

// ---- networks -------------------------------------------------------------------------------------

TRedMapa* TMotorRouting::Red_Perfil(TRedesMapa* r) const {
    return r ? r->Red_Perfil(perfil_ == 1) : nullptr;
}

// Forgets the networks and also the numbers noted as absent, so that a map loaded since can be
// found. The 64 slots cover the six bits that an id gives to the network number.
void TMotorRouting::Limpia_Tabla() {
    tabla_.assign(64, nullptr);
    ausente_.assign(64, 0);
}

void TMotorRouting::Guarda_En_Tabla(TRedMapa* r) {
    // Numbers 0 and 1 are left out because Red_Nodo reads them as the default network.
    if (r && r->numero >= 2 && r->numero <= 63) tabla_[size_t(r->numero)] = r;
}

// The last map that holds a network gives the default one and the group. The profile is reset
// first because Red_Perfil chooses by it.
void TMotorRouting::Recoge_Redes() {
    red_inicio_ = red_fin_ = nullptr;
    perfil_ = 0;
    grupo_ = 0;
    const int n = fuente_ ? fuente_->Num_Mapas() : 0;
    for (int i = 0; i < n; ++i) {
        TRedMapa* r = Red_Perfil(fuente_->Redes(i));
        if (r && r->HayRed()) {
            red_inicio_ = r;
            grupo_ = r->grupo;
        }
    }
    multi_ = true;
    Limpia_Tabla();
    for (int i = 0; i < n; ++i) Guarda_En_Tabla(Red_Perfil(fuente_->Redes(i)));
    Revisa_Redes_Cargadas();
}

// Compares the loaded networks of both profiles with those seen last, by address, number, group
// and node count. Any difference drops the memory of links that led nowhere, since a newly loaded
// map may hold their other side.
void TMotorRouting::Revisa_Redes_Cargadas() {
    std::vector<TRedCargada> ahora;
    const int n = fuente_ ? fuente_->Num_Mapas() : 0;
    for (int i = 0; i < n; ++i)
        if (TRedesMapa* rs = fuente_->Redes(i))
            for (const TRedMapa* r : {rs->Red_Perfil(false), rs->Red_Perfil(true)})
                if (r) ahora.push_back({r, r->numero, r->grupo, r->num_nodos});
    if (ahora == redes_cargadas_) return;
    redes_cargadas_ = std::move(ahora);
    sin_enlace_.clear();
}

void TMotorRouting::Set_Redes(int perfil, IRedMapa* inicio, IRedMapa* fin) {
    perfil_ = perfil;
    red_inicio_ = dynamic_cast<TRedMapa*>(inicio);
    red_fin_ = dynamic_cast<TRedMapa*>(fin);
    multi_ = true;
    grupo_ = red_inicio_ ? red_inicio_->grupo : 0;
    Limpia_Tabla();
    Guarda_En_Tabla(red_inicio_);
    Guarda_En_Tabla(red_fin_);
    // The flag is 1 when the route begins and ends in the same network, and the other networks of
    // the profile receive the same value.
    const uint8_t una = red_inicio_ == red_fin_ ? 1 : 0;
    const int n = fuente_ ? fuente_->Num_Mapas() : 0;
    for (int i = 0; i < n; ++i) {
        TRedMapa* r = Red_Perfil(fuente_->Redes(i));
        if (!r || r == red_inicio_ || r == red_fin_) continue;
        Guarda_En_Tabla(r);
        r->en_una_red = una;
    }
    if (red_inicio_) red_inicio_->en_una_red = una;
    if (red_fin_) red_fin_->en_una_red = una;
    Revisa_Redes_Cargadas();
}

TRedMapa* TMotorRouting::Busca_Red_Indice(int indice) {
    if (indice < 2 || indice > 63) return nullptr;
    if (tabla_.empty()) Limpia_Tabla();
    const int n = fuente_ ? fuente_->Num_Mapas() : 0;
    for (int i = 0; i < n; ++i) {
        TRedMapa* r = Red_Perfil(fuente_->Redes(i));
        if (r && r->numero == indice && r->grupo == grupo_) {
            tabla_[size_t(indice)] = r;
            r->en_una_red = 0;
            return r;
        }
    }
    // The miss is remembered, so further nodes of that network fail at once in Red_Nodo instead of
    // scanning the maps again, until Limpia_Tabla runs.
    ausente_[size_t(indice)] = 1;
    return nullptr;
}

// Splits a global id: returns its network and leaves the local number in id, which is why callers
// that still need the global id pass a copy. Id 100663303 is 3 * 33554432 + 7, so it is node 7 of
// network 3. Numbers 0 and 1 fall to the default network. Negative ids are virtual and get null
// while multi_ is on.
TRedMapa* TMotorRouting::Red_Nodo(int32_t& id) {
    if (!multi_) {
        if (id > 0) id &= kMascaraNodo;
        return red_inicio_;
    }
    if (id < 0) return nullptr;
    const int indice = id >> 25 & 63;
    id &= kMascaraNodo;
    if (indice <= 1) return red_inicio_;
    if (tabla_.empty()) Limpia_Tabla();
    if (tabla_[size_t(indice)]) return tabla_[size_t(indice)];
    if (ausente_[size_t(indice)]) return nullptr;
    return Busca_Red_Indice(indice);
}

void TMotorRouting::Codifica_Nodos(int32_t& id1, int32_t& id2) {
    id1 = Con_Indice(id1, red_inicio_);
    id2 = Con_Indice(id2, red_fin_);
}

template <class F>
void TMotorRouting::Cada_Red(F f) {
    // The table holds networks numbered 2 to 63 only: the default and end networks are visited
    // besides it, each once.
    for (TRedMapa* r : tabla_)
        if (r) f(*r);
    auto fuera = [this](TRedMapa* r) { return r && std::find(tabla_.begin(), tabla_.end(), r) == tabla_.end(); };
    if (fuera(red_inicio_)) f(*red_inicio_);
    if (red_fin_ != red_inicio_ && fuera(red_fin_)) f(*red_fin_);
}

void TMotorRouting::Libera_Cache_Redes() {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Cada_Red([](TRedMapa& r) { r.Libera_Bloques(); });
    if (red_inicio_) red_inicio_->Libera_Bloques();
    if (red_fin_) red_fin_->Libera_Bloques();
}

void TMotorRouting::Set_Nombres_Redes(bool on) {
    Cada_Red([on](TRedMapa& r) { r.Set_Nombres(on); });
}

void TMotorRouting::Libera_Marcas_Redes() {
    if (red_inicio_) red_inicio_->Libera_Marcas();
    if (red_fin_ && red_fin_ != red_inicio_) red_fin_->Libera_Marcas();
    for (TRedMapa* r : tabla_)
        if (r) r->Libera_Marcas();
}

void TMotorRouting::Inicia_Cronometros() {
    Cada_Red([](TRedMapa& r) { r.Inicia_Cronometro(); });
}

uint32_t TMotorRouting::Ms_Cronometros() {
    uint32_t ms = 0;
    Cada_Red([&ms](TRedMapa& r) { ms = r.Ms_Cronometro(); });
    return ms;
}

// ---- node services ----------------------------------------------------------------------------------

TMotorRouting::TNodoCopia* TMotorRouting::Copia_De(int32_t id) {
    // Unused copies have a negative id. The pointer goes into the router's own array, so it stays
    // good until that slot is rewritten.
    for (TNodoCopia& c : copias_)
        if (c.id >= 0 && c.id == id) return &c;
    return nullptr;
}

// Copies come before the network; otherwise the search would read a real node beside a virtual end
// with its arcs still passing that end by. Records served from here carry no block, which is how
// Destino_Arco_Otro and Nombre_Arco tell them apart.
bool TMotorRouting::Lee_Nodo(int32_t id, TNodoRed& out) {
    const TNodoCopia* c = nullptr;
    if (id == kNodoVirtualInicio && extremo_[0].id == id) c = &extremo_[0];
    else if (id == kNodoVirtualFin && extremo_[1].id == id) c = &extremo_[1];
    else if (id >= 0) c = Copia_De(id);
    if (c) {
        out = TNodoRed();
        out.cabecera = c->registro;
        out.id = id;
        out.arcos = registros_;
        out.num_registros = num_registros_;
        out.red = c->red;
        out.num = c->num;
        return true;
    }
    if (id == kNodoVirtualUnion) {
        out = TNodoRed();
        out.cabecera = union_.registro;
        out.id = id;
        out.arcos = union_.arcos;
        out.num_registros = union_.num;
        out.red = union_.red;
        out.num = union_.num;
        return true;
    }
    int32_t n = id;
    TRedMapa* r = Red_Nodo(n);
    if (!r) {
        out = TNodoRed();
        return false;
    }
    if (!r->Lee_Nodo(n, out)) return false;
    // The network was asked with the local number; the global id goes back in so that later calls
    // on this record find the same network.
    out.id = id;
    return true;
}

bool TMotorRouting::Coord_Nodo(int32_t id, float& lon, float& lat) {
    const TNodoCopia* c = nullptr;
    if (id == kNodoVirtualInicio) c = &extremo_[0];
    else if (id == kNodoVirtualFin) c = &extremo_[1];
    else if (id == kNodoVirtualUnion) {
        lon = union_.x;
        lat = union_.y;
        return union_.x != -1.0f;
    } else if (id >= 0) {
        c = Copia_De(id);
    }
    if (c) {
        lon = c->x;
        lat = c->y;
        return c->id != -1;
    }
    int32_t n = id;
    TRedMapa* r = Red_Nodo(n);
    return r && r->Coord_Nodo(n, lon, lat);
}

bool TMotorRouting::Punto_Nodo(int32_t id, int32_t& x, int32_t& y) {
    // Virtual nodes and copies hold their position in float degrees and are converted, while other
    // nodes are read from the network in internal units.
    if (id < 0 || Copia_De(id)) {
        float lon = 0, lat = 0;
        if (!Coord_Nodo(id, lon, lat)) return false;
        return Grados_a_Interno(lon, x) && Grados_a_Interno(lat, y);
    }
    int32_t n = id;
    TRedMapa* r = Red_Nodo(n);
    return r && r->Punto_Nodo(n, x, y);
}

bool TMotorRouting::Punto_Nodo(const TNodoRed& n, int32_t& x, int32_t& y) {
    if (n.id < 0 || !n.bloque || !n.red || Copia_De(n.id)) return Punto_Nodo(n.id, x, y);
    return n.red->Punto_Nodo(n, x, y);
}

TPuntoCoord TMotorRouting::PuntoCoord_Nodo(int32_t id) {
    TPuntoCoord p;
    if (id >= 0 && !Copia_De(id)) {
        int32_t n = id;
        if (TRedMapa* r = Red_Nodo(n)) return r->PuntoCoord_Nodo(n);
        return p;
    }
    float lon = 0, lat = 0;
    if (Coord_Nodo(id, lon, lat)) {
        Grados_a_Interno(double(lon), p.lon);
        Grados_a_Interno(double(lat), p.lat);
    }
    return p;
}

int32_t TMotorRouting::Destino_Arco_Otro(const TNodoRed& n, int i) {
    if (!n.cabecera || i < 0 || i >= n.num) return 0;
    // Virtual records hold global or virtual ids already, in full entries past the header's count.
    if (!n.bloque) return int32_t(Lee32(n.cabecera + 4 + 8 * i));
    if (Es_Enlace(n.cabecera, i)) {
        int32_t red = 0, otro = 0;
        if (!n.red) return 0;
        if (!n.red->Busca_Enlace(n.id & kMascaraNodo, red, otro) && !Resuelve_Enlace(n, red, otro)) return 0;
        if (red < 2 || red > 63) return 0;
        // The global id is tried on a throwaway copy because Red_Nodo strips the number from it.
        // If that network is not loaded the arc reads as 0, which Analiza_Cruce and
        // Crea_Nodo_Union skip.
        const int32_t id = (otro & kMascaraNodo) | (red << 25);
        int32_t prueba = id;
        return Red_Nodo(prueba) ? id : 0;
    }
    return Con_Indice(n.Destino(i), n.red);
}

bool TMotorRouting::Resuelve_Enlace(const TNodoRed& n, int32_t& red, int32_t& otro) {
    const int32_t local = n.id & kMascaraNodo;
    if (!n.red || !n.red->Enlace_Pendiente(local) || !fuente_) return false;
    // A node that found no partner is not searched for again until the loaded networks change, as
    // a search may go through every map.
    if (sin_enlace_.count({n.red, local})) return false;
    ++busquedas_enlace_;
    // The node at the same place, within a third of a metre, in another loaded map's network of
    // this one's layer set revision: the same OpenStreetMap node that both extracts hold.
    const TPuntoCoord p = n.red->PuntoCoord_Nodo(local);
    for (int i = 0; i < fuente_->Num_Mapas(); ++i) {
        TRedMapa* r = Red_Perfil(fuente_->Redes(i));
        if (!r || r == n.red || r->numero < 2 || r->numero > 63 || r->numero == n.red->numero ||
            r->grupo != n.red->grupo || !r->HayRed())
            continue;
        // The limit fits squared degrees: the root of 1e-11 is about 3.2e-6 degrees, or 0.35 m on
        // the ground.
        float d = 1e-11f;
        int32_t k = -1;
        TPuntoEnRed e;
        // Node 0 is refused because a destination of 0 stands for no arc.
        if (r->Nodo_Cercano(p, d, 1, k, e) && k > 0) {
            n.red->Fija_Enlace(local, r->numero, k);
            red = r->numero;
            otro = k;
            return true;
        }
    }
    sin_enlace_.insert({n.red, local});
    return false;
}

int32_t TMotorRouting::Busca_Bloque(int32_t id) {
    if (id < 0) return -1;
    TRedMapa* r = Red_Nodo(id);
    return r ? r->Busca_Bloque(id) : -1;
}

int32_t TMotorRouting::Arco_Entre(int32_t a, int32_t b) {
    if (a < 0 || b < 0) return -1;
    int32_t na = a, nb = b;
    TRedMapa* ra = Red_Nodo(na);
    TRedMapa* rb = Red_Nodo(nb);
    // Local numbers of two networks cannot be compared, so a pair of nodes across a border gives
    // -1.
    if (!ra || ra != rb) return -1;
    return ra->Arco_Entre(na, nb);
}

bool TMotorRouting::Marcado(int32_t nodo, int32_t desde, int slot) {
    if (nodo < 0) return false;
    int32_t n = nodo, d = desde;
    TRedMapa* r = Red_Nodo(n);
    if (!r) return false;
    // Marks belong to one network, so an origin in another is reduced to -1, here and in Marca
    // alike. Otherwise its local number would be taken for a node of this network.
    if (d >= 0 && Red_Nodo(d) != r) d = -1;
    return r->Marcado(n, d, slot);
}

void TMotorRouting::Marca(int32_t nodo, int32_t desde, int slot) {
    if (nodo < 0 || desde == kNodoVirtualInicio) return;
    int32_t n = nodo, d = desde;
    TRedMapa* r = Red_Nodo(n);
    if (!r) return;
    if (d >= 0 && Red_Nodo(d) != r) d = -1;
    r->Marca(n, d < 0 ? -1 : d, slot);
}

bool TMotorRouting::Geometria_Arco(const TNodoRed& n, int i, float& rumbo, std::string& nombre, int& categoria) {
    if (i < 0 || i >= n.num) return false;
    const int32_t t = Destino_Arco(n, i);
    const TPuntoCoord a = PuntoCoord_Nodo(n.id), b = PuntoCoord_Nodo(t);
    const uint8_t* reg = n.Registro(i);
    std::vector<TPuntoCoord> puntos;
    if (!n.red || !reg || !n.red->Geometria_Carretera(Carretera_Registro(reg), a, b, puntos) || puntos.size() < 2)
        puntos = {a, b};
    // The bearing where the road leaves the node, over at least 5 m.
    size_t k = 1;
    while (k + 1 < puntos.size() && TPuntoCoord::Distancia(puntos[0], puntos[k], 1) < 5.0) ++k;
    // With points at 2, 4 and 9 m from the node the loop stops at the third, so a tiny first
    // segment does not skew the bearing. A road that stays within 5 m uses its last point.
    rumbo = TPuntoCoord::Rumbo_a(puntos[0], puntos[k], false);
    nombre = Nombre_Arco(n, i);
    categoria = reg ? Clase_Registro(reg) : 0;
    return true;
}

void TMotorRouting::Lista_Alternativas(TRedMapa* red, int32_t id, TAlternativasRuta& alt, bool todas) {
    if (!red || id < 0 || (id & kMascaraNodo) >= red->num_nodos) return;
    if (id > 0) id = Con_Indice(id & kMascaraNodo, red);
    alt.Vacia();
    TNodoRed n;
    if (!Lee_Nodo(id, n)) return;
    alt.indice1 = id;
    alt.posicion = PuntoCoord_Nodo(id);
    // The arc that leads nowhere carries the lane turns; networks hold none, so no lane is flagged.
    int g = -1;
    for (int i = 0; i < n.num; ++i)
        if (Destino_Arco(n, i) == -1) g = i;
    // Ends as the number of arcs that are not links to other networks, including those left out of
    // the list below.
    alt.seleccion = n.num;
    for (int i = 0; i < n.num; ++i) {
        const uint8_t* reg = n.Registro(i);
        const float v = float(red->Codigo_Velocidad(n, i));
        bool transitable = v > 0.5f || v < -0.5f;
        bool carril_a = false, carril_b = false;
        if (transitable && Mascara_Giros(n.cabecera, i) != 0 && g >= 0 && g <= 7 && n.num <= 8) {
            const int t = Mascara_Giros(n.cabecera, i) >> (2 * g) & 3;
            carril_a = t == 1;
            carril_b = t == 2;
            transitable = t != 0;
        }
        if (Es_Enlace(n.cabecera, i)) {
            --alt.seleccion;
            continue;
        }
        if (!reg || (!transitable && !todas)) continue;
        const int32_t destino = Destino_Arco(n, i);
        const TPuntoCoord fin = PuntoCoord_Nodo(destino);
        std::vector<TPuntoCoord> puntos;
        // A network whose roads run straight gives no geometry: the road is the line to the target.
        if (!red->Geometria_Carretera(Carretera_Registro(reg), alt.posicion, fin, puntos) || puntos.size() < 2)
            puntos = {alt.posicion, fin};
        auto* a = new TAlternativaRuta();
        a->linea.Set_Puntos(puntos.data(), int(puntos.size()));
        // Pins both ends of the line to the two nodes, whatever the road's geometry gave. The
        // extremes and the length are computed afterwards because they depend on these points.
        a->linea.Punto(0) = alt.posicion;
        a->linea.Punto(a->linea.Num_Puntos() - 1) = fin;
        a->linea.Recalcula_Extremos();
        a->linea.Calcula_Longitud();
        const std::string via = Nombre_Arco(n, i);
        a->linea.nombre = via.c_str();
        const double km = a->linea.Longitud() * 0.001;
        char texto[64];
        // Decimals shrink as the length grows: 0.05 km prints as 0.050, 0.45 as 0.45 and 12.34 as
        // 12.3.
        std::snprintf(texto, sizeof texto, "%d: (%.*f Km) ", i, km < 0.1 ? 3 : km < 1.0 ? 2 : 1, km);
        a->nombre = texto;
        a->nombre << via.c_str();
        // The two factors make 5 km/h per step of the speed code, so code 10 prints as 50Km/h.
        std::snprintf(texto, sizeof texto, "  (%.0fKm/h)", v * 1.3888889 * 3.6);
        a->nombre << texto;
        a->posicion = fin;
        a->destino = destino;
        a->arco = i;
        a->flag1 = carril_a;
        a->flag2 = carril_b;
        a->velocidad = v;
        alt.alternativas.Inserta(a);
    }
}

std::string TMotorRouting::Nombre_Arco(const TNodoRed& n, int i) {
    // Names are read through the node's block, so virtual nodes and copies, which have none, give
    // an empty text.
    const char* nm = n.bloque && n.red && n.id >= 0 ? n.red->Nombre_Arco(n.id & kMascaraNodo, i) : nullptr;
    return nm ? Nombre_Texto_Arco(nm) : "";
}

std::string TMotorRouting::Texto_Arco_Red(const TNodoRed& n, int i) {
    const char* nm = n.bloque && n.red && n.id >= 0 ? n.red->Nombre_Arco(n.id & kMascaraNodo, i) : nullptr;
    return nm ? nm : "";
}

// ---- virtual nodes ----------------------------------------------------------------------------------

void TMotorRouting::Reset_Nodos_Virtuales() {
    for (TNodoCopia& c : extremo_) c = TNodoCopia();
    for (TNodoCopia& c : copias_) c = TNodoCopia();
    carretera_[0] = carretera_[1] = -1;
    std::fill(std::begin(registros_), std::end(registros_), uint8_t(0));
    union_.num = 0;
    std::fill(std::begin(union_.registro), std::end(union_.registro), uint8_t(0));
    std::fill(std::begin(union_.arcos), std::end(union_.arcos), uint8_t(0));
    union_.visitados.clear();
    union_.x = union_.y = -1.0f;
    union_.red = nullptr;
    union_.excluido = -1;
}

// Appends an 8-byte arc record and returns its index for an entry's 12-bit field. The speed code
// takes the low five bits of byte 0 and the road number bytes 1 to 3, low byte first: road
// 0x012345 is stored as 45 23 01.
int TMotorRouting::Nuevo_Registro(const uint8_t* copia, int velocidad, double metros, int32_t carretera) {
    if (num_registros_ >= kRegistrosVirtuales) return 0xFFF;  // past the table: reads as an impassable arc
    uint8_t* r = registros_ + 8 * num_registros_;
    std::fill(r, r + 8, uint8_t(0));
    (void)copia;
    r[0] = uint8_t((velocidad & 0x1F) | 1 << 5);
    r[1] = uint8_t(carretera);
    r[2] = uint8_t(carretera >> 8);
    r[3] = uint8_t(carretera >> 16);
    Set_Longitud_Arco(r, metros);
    r[6] |= 4;
    return num_registros_++;
}

// Copies a real node so that its arcs can be changed without touching the network. registro gets
// the global destinations that the search follows, originales the local ones that Redirige
// compares. If the node cannot be read the copy stays empty, and Redirige ignores it.
void TMotorRouting::Copia_Nodo(TNodoCopia& c, int32_t local, TRedMapa* red) {
    TNodoRed n;
    c = TNodoCopia();
    if (!red->Lee_Nodo(local, n)) return;
    c.id = Con_Indice(local, red);
    red->Coord_Nodo(local, c.x, c.y);
    c.red = red;
    c.num = n.num;
    Pon_Cabecera(c.registro, c.num);
    for (int k = 0; k < n.num; ++k) {
        int v = red->Codigo_Velocidad(n, k);
        // A negative code is stored as 1: the record's speed field has five bits and no sign, and
        // 0 would close the arc.
        if (v < 0) v = 1;
        const uint8_t* reg = n.Registro(k);
        const int idx = Nuevo_Registro(reg, v, reg ? Longitud_Registro(reg) : 0, reg ? Carretera_Registro(reg) : 0);
        c.originales[k] = n.Destino(k);
        Pon_Entrada(c.registro, k, Destino_Arco(n, k), idx, v != 0, Mascara_Giros(n.cabecera, k));
    }
}

// Makes the entry that led to original lead to the virtual node instead, with the length cut to
// metros. Where several arcs go to the same node, one on the same road is preferred. A negative
// destination shows that an entry has been redirected already.
void TMotorRouting::Redirige(TNodoCopia& c, int32_t original, int32_t virtual_id, double metros, int32_t carretera) {
    if (c.id < 0) return;
    int libre = -1, redirigida = -1;
    for (int k = 0; k < c.num; ++k) {
        if (c.originales[k] != original) continue;
        const int32_t t = int32_t(Lee32(c.registro + 4 + 8 * k));
        const int idx = int(Lee32(c.registro + 8 + 8 * k) & 0xFFF);
        const bool misma = idx < num_registros_ && Carretera_Registro(registros_ + 8 * idx) == carretera;
        if (t >= 0 && (libre < 0 || misma)) libre = k;
        if (t < 0) redirigida = k;
    }
    if (libre >= 0) {
        Pon32(c.registro + 4 + 8 * libre, uint32_t(virtual_id));
        const int idx = int(Lee32(c.registro + 8 + 8 * libre) & 0xFFF);
        if (idx < num_registros_) Set_Longitud_Arco(registros_ + 8 * idx, metros);
        return;
    }
    // Both ends on the arcs of this node's one entry: the node gets a second entry to the new end.
    if (redirigida >= 0 && c.num < 7) {
        // With start and end both on arc A-B, A's entry to B already leads to the start. The end
        // gets an entry of its own with the old one's speed and passable flag and no turn
        // restricted. The limit of 7 keeps the count within the header.
        const uint32_t w = Lee32(c.registro + 8 + 8 * redirigida);
        const int viejo = int(w & 0xFFF);
        const int v = viejo < num_registros_ ? Velocidad_Registro(registros_ + 8 * viejo) : 0;
        const int idx = Nuevo_Registro(nullptr, v, metros, carretera);
        c.originales[c.num] = original;
        Pon_Entrada(c.registro, c.num, virtual_id, idx, (w >> 12 & 1) != 0, 0xFFFF);
        ++c.num;
        Pon_Cabecera(c.registro, c.num);
    }
}

void TMotorRouting::Crea_Extremo(bool fin, int32_t& id, const TPuntoEnRed& s) {
    TRedMapa* red = fin ? red_fin_ : red_inicio_;
    if (!red || s.indice1 < 0 || s.indice2 < 0) return;
    const int32_t virtual_id = fin ? kNodoVirtualFin : kNodoVirtualInicio;
    const int32_t A = s.indice1 & kMascaraNodo, B = s.indice2 & kMascaraNodo;
    const TPuntoCoord pa = red->PuntoCoord_Nodo(A), pb = red->PuntoCoord_Nodo(B);
    double la, lb;
    std::vector<TPuntoCoord> g;
    // Lengths run along the road from the snapped point to each end node, or straight when the
    // road gives no geometry.
    la = red->Geometria_Carretera(s.indice, s.punto, pa, g) && g.size() > 1 ? Largo(g) : TPuntoCoord::Distancia(s.punto, pa, 1);
    g.clear();
    lb = red->Geometria_Carretera(s.indice, s.punto, pb, g) && g.size() > 1 ? Largo(g) : TPuntoCoord::Distancia(s.punto, pb, 1);
    carretera_[fin ? 1 : 0] = s.indice;
    TNodoRed na, nb;
    int vab = 0, vba = 0;
    if (red->Lee_Nodo(A, na)) {
        const int i = TRedMapa::Busca_Arco_Destino_Via(na, B, s.indice);
        // A direction without an arc keeps code 0 and its half is written as impassable, so a
        // one-way street stays one-way from the virtual node.
        vab = i >= 0 ? red->Codigo_Velocidad(na, i) : 0;
    }
    if (red->Lee_Nodo(B, nb)) {
        const int i = TRedMapa::Busca_Arco_Destino_Via(nb, A, s.indice);
        vba = i >= 0 ? red->Codigo_Velocidad(nb, i) : 0;
    }
    if (vab < 0) vab = 1;
    if (vba < 0) vba = 1;
    // The two halves of the arc: towards A along B -> A, towards B along A -> B.
    const int r0 = Nuevo_Registro(nullptr, vba, la, s.indice);
    const int r1 = Nuevo_Registro(nullptr, vab, lb, s.indice);
    TNodoCopia& e = extremo_[fin ? 1 : 0];
    e = TNodoCopia();
    e.id = virtual_id;
    e.x = float(s.punto.Lon_Grados());
    e.y = float(s.punto.Lat_Grados());
    e.red = red;
    e.num = 2;
    Pon_Cabecera(e.registro, 2);
    Pon_Entrada(e.registro, 0, Con_Indice(A, red), r0, vba >= 1, 0xFFFF);
    Pon_Entrada(e.registro, 1, Con_Indice(B, red), r1, vab >= 1, 0xFFFF);
    // A node the start's arc shares keeps one copy with both redirections.
    TNodoCopia* ca = fin ? Copia_De(Con_Indice(A, red)) : nullptr;
    TNodoCopia* cb = fin ? Copia_De(Con_Indice(B, red)) : nullptr;
    if (!ca) {
        // The start uses copies 0 and 1, the end 2 and 3, and each further network a pair from 4
        // on. A node that is already copied keeps its first slot.
        ca = &copias_[fin ? 2 : 0];
        Copia_Nodo(*ca, A, red);
    }
    if (!cb) {
        cb = &copias_[fin ? 3 : 1];
        Copia_Nodo(*cb, B, red);
    }
    // A and B now lead to the virtual node as it leads to them, each half with its own length: a
    // point 30 m from A on a straight 100 m arc gives 30 and 70.
    Redirige(*ca, B, virtual_id, la, s.indice);
    Redirige(*cb, A, virtual_id, lb, s.indice);
    id = virtual_id;
    if (fin) Fin_En_Otras_Redes(s);
}

template <class F>
void TMotorRouting::Cada_Red_Del_Fin(F f) {
    const TRedMapa* e = red_fin_;
    // The end's network needs a number from 2 to 63, since arcs that reach it from another network
    // must carry that number in the id.
    if (!fuente_ || !e || e->numero < 2 || e->numero > 63) return;
    int otras = 0;
    for (int i = 0; i < fuente_->Num_Mapas() && otras < kRedesFinOtras; ++i) {
        TRedMapa* x = Red_Perfil(fuente_->Redes(i));
        if (!x || x == e || x->numero < 2 || x->numero > 63 || x->numero == e->numero || x->grupo != e->grupo ||
            !x->HayRed())
            continue;
        // otras rises only when f accepts, so the copy slots of a refused network go to the next
        // one and the index stays below kRedesFinOtras.
        if (f(*x, otras)) ++otras;
    }
}

void TMotorRouting::Fin_En_Otras_Redes(int32_t fin) {
    // The end at a node: the node at its place in another network gets an arc of no length to it.
    const int32_t local = fin & kMascaraNodo;
    const TPuntoCoord p = red_fin_ ? red_fin_->PuntoCoord_Nodo(local) : TPuntoCoord();
    Cada_Red_Del_Fin([&](TRedMapa& x, int otras) {
        float d = 1e-11f;
        int32_t k = -1;
        TPuntoEnRed sx;
        if (!x.Nodo_Cercano(p, d, kSnapSoloNodo, k, sx) || k <= 0) return false;
        TNodoCopia* c = Copia_De(Con_Indice(k, &x));
        if (!c) {
            c = &copias_[4 + 2 * otras];
            Copia_Nodo(*c, k, &x);
        }
        // Copies may grow to 15 entries here, past the 7 that the header can state; readers go by
        // num.
        if (c->id < 0 || c->num >= 15) return false;
        const int idx = Nuevo_Registro(nullptr, 31, 0, 0xFFFFFF);
        // Redirige looks for local numbers, which are not negative, so it cannot take this added
        // entry for an arc of the road.
        c->originales[c->num] = -1;
        Pon_Entrada(c->registro, c->num, Con_Indice(local, red_fin_), idx, true, 0xFFFF);
        ++c->num;
        Pon_Cabecera(c->registro, c->num);
        return true;
    });
}

void TMotorRouting::Fin_En_Otras_Redes(const TPuntoEnRed& s) {
    // Two maps of extracts that overlap both hold the roads of the overlap, and a search that comes
    // into it through one map never crosses into the other inside it: the border arcs lie outside
    // each extract. So the end, snapped in one of them, is also the end of the same road's arc at
    // the same point in the others.
    Cada_Red_Del_Fin([&](TRedMapa& xr, int otras) {
        TRedMapa* x = &xr;
        // Within about a metre of the end's point: the same road, not a neighbouring one.
        float d = 1e-10f;
        int32_t k = -1;
        TPuntoEnRed sx;
        if (!x->Nodo_Cercano(s.punto, d, kSnapVehiculo, k, sx) || sx.indice1 < 0 || sx.indice2 < 0) return false;
        const int32_t A = sx.indice1 & kMascaraNodo, B = sx.indice2 & kMascaraNodo;
        const TPuntoCoord pa = x->PuntoCoord_Nodo(A), pb = x->PuntoCoord_Nodo(B);
        std::vector<TPuntoCoord> g;
        const double la = x->Geometria_Carretera(sx.indice, sx.punto, pa, g) && g.size() > 1
                              ? Largo(g)
                              : TPuntoCoord::Distancia(sx.punto, pa, 1);
        g.clear();
        const double lb = x->Geometria_Carretera(sx.indice, sx.punto, pb, g) && g.size() > 1
                              ? Largo(g)
                              : TPuntoCoord::Distancia(sx.punto, pb, 1);
        // The start may have copied these nodes already. Using the same copy keeps its arc to the
        // start beside the new one to the end; a second copy would be hidden behind the first in
        // Copia_De.
        TNodoCopia* ca = Copia_De(Con_Indice(A, x));
        TNodoCopia* cb = Copia_De(Con_Indice(B, x));
        if (!ca) {
            ca = &copias_[4 + 2 * otras];
            Copia_Nodo(*ca, A, x);
        }
        if (!cb) {
            cb = &copias_[5 + 2 * otras];
            Copia_Nodo(*cb, B, x);
        }
        Redirige(*ca, B, kNodoVirtualFin, la, sx.indice);
        Redirige(*cb, A, kNodoVirtualFin, lb, sx.indice);
        return true;
    });
}

void TMotorRouting::Crea_Nodos_Extremos(int32_t& inicio, const TPuntoEnRed& si, int32_t& fin, const TPuntoEnRed& sf) {
    // Entries refer to arc records by index, so the numbering restarts before either end is built.
    // A negative id asks for a virtual node, while an end at a real node needs only arcs from the
    // nodes at its place in other networks.
    num_registros_ = 0;
    if (inicio < 0) Crea_Extremo(false, inicio, si);
    if (fin < 0) Crea_Extremo(true, fin, sf);
    else Fin_En_Otras_Redes(fin);
}

void TMotorRouting::Anyade_Union(int32_t destino, const uint8_t* registro, bool pasable) {
    for (int k = 0; k < union_.num; ++k)
        if (int32_t(Lee32(union_.registro + 4 + 8 * k)) == destino) {
            // Two inner nodes can lead to the same outside node. It stays one arm of the junction,
            // passable if either of them can be left towards it.
            if (pasable) Pon32(union_.registro + 8 + 8 * k, Lee32(union_.registro + 8 + 8 * k) | 1u << 12);
            return;
        }
    if (std::find(union_.visitados.begin(), union_.visitados.end(), destino) != union_.visitados.end()) return;
    if (union_.num >= 16) return;  // more outside arcs are dropped
    const int k = union_.num++;
    // Entry k uses arc record k, a pairing that visita restores whenever it removes an entry.
    Pon_Entrada(union_.registro, k, destino, k, pasable, 0xFFFF);
    if (registro) std::memcpy(union_.arcos + 8 * k, registro, 8);
    if (union_.num < 8) Pon_Cabecera(union_.registro, union_.num);
}

// Merges the nodes joined by internal arcs, starting from primero, into one virtual node whose
// arcs are those that leave the group. excluido is not entered, and segundo serves for the
// position, midway between the two. If primero cannot be read the result has no arcs.
int32_t TMotorRouting::Crea_Nodo_Union(int32_t primero, int32_t excluido, int32_t segundo) {
    union_.num = 0;
    union_.visitados.clear();
    union_.excluido = excluido;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Coord_Nodo(primero, x1, y1);
    Coord_Nodo(segundo, x2, y2);
    union_.x = (x1 + x2) * 0.5f;
    union_.y = (y1 + y2) * 0.5f;
    struct Marco {
        TNodoRed n;
        int k = 0;
    };
    std::vector<Marco> pila;
    auto visita = [&](int32_t id) {
        if (id == excluido || std::find(union_.visitados.begin(), union_.visitados.end(), id) != union_.visitados.end())
            return;
        Marco m;
        if (!Lee_Nodo(id, m.n)) return;
        // Leaving the junction's arc list: the entries behind move up with their records.
        for (int k = 0; k < union_.num; ++k)
            if (int32_t(Lee32(union_.registro + 4 + 8 * k)) == id) {
                for (int j = k; j + 1 < union_.num; ++j) {
                    const uint32_t w = Lee32(union_.registro + 8 + 8 * (j + 1));
                    Pon32(union_.registro + 4 + 8 * j, Lee32(union_.registro + 4 + 8 * (j + 1)));
                    // The passable flag and the turn mask move unchanged, while the index becomes
                    // the new place because the arc record moves too. Removing entry 1 of 0 to 3
                    // turns entries 2 and 3 into 1 and 2.
                    Pon32(union_.registro + 8 + 8 * j, (w & ~0xFFFu) | uint32_t(j));
                    std::memcpy(union_.arcos + 8 * j, union_.arcos + 8 * (j + 1), 8);
                }
                --union_.num;
                break;
            }
        union_.visitados.push_back(id);
        union_.red = m.n.red;
        pila.push_back(std::move(m));
    };
    visita(primero);
    // Depth first without recursion: a long chain of junction-internal arcs cannot overflow the stack.
    while (!pila.empty()) {
        Marco& m = pila.back();
        if (m.k >= m.n.num) {
            pila.pop_back();
            continue;
        }
        // Advanced before visita, so that when this node is back on top of the stack it goes on
        // with its next arc instead of repeating this one.
        const int k = m.k++;
        const uint8_t* reg = m.n.Registro(k);
        const int32_t t = Destino_Arco(m.n, k);
        if (t == 0) continue;
        const bool pasable = Arco_Saliente(m.n.cabecera, k);
        if (reg && Interno_Registro(reg) != 0) {
            visita(t);  // may grow the stack: m is not used after it
        } else {
            Anyade_Union(t, reg, pasable);
        }
    }
    return kNodoVirtualUnion;
}
