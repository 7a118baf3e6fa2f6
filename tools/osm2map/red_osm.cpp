// The routing networks of a map from its routable ways.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "routing/guidance/senyal_arco.h"
#include "tools/osm2map/osm2map.h"
#include "tools/routing_net/escritor_red.h"

namespace {

// The items of a list value ("Nice;Menton"), trimmed, each with the signpost painter's separators
// and the arc text's own made blanks; empty items are kept where they stand, so that lists that go
// one for one (destinations and their symbols) stay in step.
std::vector<std::string> Lista_Senyal(const std::string& valor) {
    std::vector<std::string> r;
    if (valor.empty()) return r;
    size_t i = 0;
    while (i <= valor.size()) {
        size_t j = valor.find(';', i);
        if (j == std::string::npos) j = valor.size();
        std::string x = valor.substr(i, j - i);
        for (char& c : x)
            if (c == '~' || c == '@' || c == '#' || c == '^' || c == kSeparadorGuia || c == kMarcaSenyalesCarriles ||
                c == kMarcaFerry || c == kSeparadorCarril)
                c = ' ';
        const size_t a = x.find_first_not_of(' '), b = x.find_last_not_of(' ');
        r.push_back(a == std::string::npos ? std::string() : x.substr(a, b - a + 1));
        i = j + 1;
    }
    return r;
}

// The same without the empty items.
std::vector<std::string> Items_Senyal(const std::string& valor) {
    std::vector<std::string> r;
    for (std::string& x : Lista_Senyal(valor))
        if (!x.empty()) r.push_back(std::move(x));
    return r;
}

// The pictogram of a destination:symbol value, among those the program ships; null for the others.
const char* Pictograma_Simbolo(const std::string& simbolo) {
    static const char* const kPictogramas[] = {"airport", "ferry", "fuel", "hospital", "hotel", "parking"};
    for (const char* p : kPictogramas)
        if (simbolo == p) return p;
    return nullptr;
}

// A destination:distance item as a sign shows it: "12 km", "8 mi", "800 m"; a bare number is in
// kilometres. Empty for anything else.
std::string Distancia_Senyal(const std::string& valor) {
    size_t i = 0;
    bool cifras = false, punto = false;
    while (i < valor.size() && ((valor[i] >= '0' && valor[i] <= '9') || (valor[i] == '.' && !punto))) {
        cifras = cifras || valor[i] != '.';
        punto = punto || valor[i] == '.';
        ++i;
    }
    if (!cifras || valor[i - 1] == '.') return std::string();
    const std::string numero = valor.substr(0, i);
    size_t u = valor.find_first_not_of(' ', i);
    const std::string unidad = u == std::string::npos ? std::string("km") : valor.substr(u);
    if (unidad != "km" && unidad != "mi" && unidad != "m") return std::string();
    return numero + " " + unidad;
}

// The picture letter of a turn:lanes turn.
struct TGiroCarril {
    const char* giro;
    char letra;
};
constexpr TGiroCarril kGirosCarril[] = {{"through", 'a'},     {"none", 'a'},           {"", 'a'},
                                        {"right", 'b'},       {"left", 'c'},           {"slight_right", 'd'},
                                        {"slight_left", 'e'}, {"merge_to_right", 'd'}, {"merge_to_left", 'e'},
                                        {"reverse", 'f'},     {"sharp_right", 'g'},    {"sharp_left", 'h'}};

const TGiroCarril* Giro_Carril(const std::string& giro) {
    for (const TGiroCarril& g : kGirosCarril)
        if (giro == g.giro) return &g;
    return nullptr;
}

// The road speed of a tag-table class without maxspeed, km/h.
int Velocidad_Clase(int clase) {
    static const int kKmh[10] = {30, 110, 90, 70, 60, 50, 30, 20, 5, 5};
    return kKmh[std::clamp(clase, 0, 9)];
}

// The network class of a road, as the router's cost model reads it: 2 a motorway (cars only, with
// exits and entries), 0 a trunk road (open to all, walkers and cyclists kept off where they can
// be), 1 the other main roads, 4 streets, service roads and ferries that carry vehicles (every
// profile takes them, and far from both ends of a long search they pass the road-level rules, as
// a ferry must), 3 roundabouts, 7 unpaved roads, 5 walkers' and cyclists' ways that motor
// vehicles may not take (footways, cycleways, pedestrian streets, farm tracks, ferries for foot
// passengers). Class 6, the other motorway class, has no tag of its own.
int Clase_Red(const TViaRutaOsm& v) {
    if (v.acceso == TAccesoOsm::A_Pie) return 5;
    if (v.ferry) return 4;
    if (v.rotonda) return 3;
    if (v.sin_asfaltar) return 7;
    static const int kClase[10] = {4, 2, 0, 1, 1, 1, 4, 4, 4, 4};
    return kClase[std::clamp(v.clase, 0, 9)];
}

// The road level from the hierarchy: 0 motorways to secondary roads, 1 tertiary roads, 2 local
// streets and service roads, 3 walkers' ways. The fastest search's cost of an arc grows with the
// level of the road it arrives by, so a level above 0 keeps through traffic on the main roads.
int Nivel_Red(const TViaRutaOsm& v) {
    if (v.acceso == TAccesoOsm::A_Pie) return 3;
    if (v.ferry) return 1;
    static const int kNivel[10] = {2, 0, 0, 0, 0, 1, 2, 2, 3, 3};
    return kNivel[std::clamp(v.clase, 0, 9)];
}

// Major roads (motorways and trunk roads) carry flag A: far from its ends the corridor of a long
// search keeps to them once it has opened 50 of them. Primary roads are left out: a town has so
// many that the corridor of its few-kilometre routes closed on them and lengthened them.
bool Es_Principal(const TViaRutaOsm& v) {
    return !v.ferry && v.acceso != TAccesoOsm::A_Pie && v.clase >= 1 && v.clase <= 2;
}

// Metres between two positions on the WGS 84 ellipsoid, by the local radii of curvature at the
// mid latitude: the error is far below a centimetre for the lengths of way pieces.
double Metros(std::pair<double, double> a, std::pair<double, double> b) {
    const double aa = 6378137.0, f = 1 / 298.257223563, e2 = f * (2 - f);
    const double phi = (a.second + b.second) * 0.5 * M_PI / 180.0;
    const double s = std::sin(phi), w = std::sqrt(1 - e2 * s * s);
    const double M = aa * (1 - e2) / (w * w * w), N = aa / w;
    const double dy = (b.second - a.second) * M_PI / 180.0 * M;
    const double dx = (b.first - a.first) * M_PI / 180.0 * N * std::cos(phi);
    return std::hypot(dx, dy);
}

// A spatial order: interleaved bits of the quantised position, so that nearby nodes share blocks.
uint64_t Morton(double lon, double lat) {
    const uint32_t x = uint32_t((lon + 180.0) / 360.0 * 4294967295.0);
    const uint32_t y = uint32_t((lat + 90.0) / 180.0 * 4294967295.0);
    uint64_t m = 0;
    for (int i = 0; i < 32; ++i) m |= uint64_t(x >> i & 1) << (2 * i) | uint64_t(y >> i & 1) << (2 * i + 1);
    return m;
}

// Split points: way ends, nodes two ways share or a way passes twice, restriction via nodes,
// barriers; and the middle vertex of a piece that would start and end at one node (a loop hung
// on one junction), or join the same two nodes as another piece (a turning loop, a dual
// carriageway's two halves): the search never takes an arc back to the node it came from, so
// each piece must reach a node of its own.
std::unordered_map<int64_t, int> Usos(const TDatosOsm& d, const std::vector<const TViaRutaOsm*>& vias) {
    std::unordered_map<int64_t, int> usos;
    for (const TViaRutaOsm* v : vias)
        for (size_t i = 0; i < v->nodos.size(); ++i) usos[v->nodos[i]] += (i == 0 || i + 1 == v->nodos.size()) ? 2 : 1;
    for (const TRestriccionOsm& r : d.restricciones)
        if (!r.via_via && usos.count(r.via)) usos[r.via] += 2;
    for (int64_t b : d.barreras)
        if (auto it = usos.find(b); it != usos.end()) it->second += 2;
    // A map of a layer set splits its ways at every vertex outside the extract's bounds and at the
    // last one inside before them: a neighbouring extract cut along the same edge splits the same
    // way at the same two vertices, so that both maps hold a node where the way crosses the seam.
    if (d.conjunto_capas >= 2 && d.con_borde) {
        auto fuera = [&d](const std::pair<double, double>& p) {
            return p.first < d.borde_extracto[0] || p.first > d.borde_extracto[2] ||
                   p.second < d.borde_extracto[1] || p.second > d.borde_extracto[3];
        };
        for (const TViaRutaOsm* v : vias)
            for (size_t i = 0; i < v->nodos.size(); ++i) {
                const bool f = fuera(v->posiciones[i]);
                if (f || (i > 0 && fuera(v->posiciones[i - 1])) ||
                    (i + 1 < v->nodos.size() && fuera(v->posiciones[i + 1])))
                    usos[v->nodos[i]] += 2;
            }
    }
    // A split makes new pieces, which may pair up again: repeat until none does (a closed loop
    // hung on one node splits into two pieces of one pair, and one of them once more).
    bool partida = true;
    for (int vuelta = 0; partida && vuelta < 8; ++vuelta) {
        partida = false;
        auto Parte = [&](int64_t nodo) {
            int& u = usos[nodo];
            if (u < 2) partida = true;
            u += 2;
        };
        // The pieces of every pair of nodes; of two or more, all but one are split, those that
        // have a middle vertex (a straight piece keeps the pair).
        using TTramo = std::pair<const TViaRutaOsm*, std::pair<size_t, size_t>>;
        std::map<std::pair<int64_t, int64_t>, std::vector<TTramo>> pares;
        for (const TViaRutaOsm* v : vias) {
            size_t a = 0;
            for (size_t i = 1; i < v->nodos.size(); ++i) {
                if (usos[v->nodos[i]] < 2) continue;
                if (v->nodos[i] == v->nodos[a]) {
                    if (i - a >= 2) Parte(v->nodos[(a + i) / 2]);
                } else {
                    pares[std::minmax(v->nodos[a], v->nodos[i])].push_back({v, {a, i}});
                }
                a = i;
            }
        }
        for (auto& [par, piezas] : pares) {
            if (piezas.size() < 2) continue;
            // The first straight piece, else the first, keeps the pair.
            size_t queda = 0;
            for (size_t k = 0; k < piezas.size(); ++k)
                if (piezas[k].second.second - piezas[k].second.first < 2) {
                    queda = k;
                    break;
                }
            for (size_t k = 0; k < piezas.size(); ++k) {
                const auto [v, tramo] = piezas[k];
                if (k != queda && tramo.second - tramo.first >= 2) Parte(v->nodos[(tramo.first + tramo.second) / 2]);
            }
        }
    }
    return usos;
}

// The links of each way, in the order of the ways, numbered from 1: a link runs along the way's
// pieces until the next piece would end at a junction the link already holds.
std::vector<std::vector<TEnlaceOsm>> Enlaces_Vias(const std::vector<const TViaRutaOsm*>& vias,
                                                  std::unordered_map<int64_t, int>& usos) {
    std::vector<std::vector<TEnlaceOsm>> r(vias.size());
    uint32_t siguiente = 1;
    for (size_t k = 0; k < vias.size(); ++k) {
        const TViaRutaOsm& v = *vias[k];
        TEnlaceOsm e;
        e.entidad = v.entidad;
        std::vector<int64_t> nodos{v.nodos[0]};
        size_t a = 0;
        for (size_t i = 1; i < v.nodos.size(); ++i) {
            if (usos[v.nodos[i]] < 2) continue;
            if (std::find(nodos.begin(), nodos.end(), v.nodos[i]) != nodos.end() && e.hasta > e.desde) {
                r[k].push_back(e);
                e.desde = int32_t(a);
                nodos.assign(1, v.nodos[a]);
            }
            nodos.push_back(v.nodos[i]);
            e.hasta = int32_t(i);
            a = i;
        }
        if (e.hasta > e.desde) r[k].push_back(e);
        for (TEnlaceOsm& x : r[k]) x.id = std::min<uint32_t>(siguiente++, 0xFFFFFE);
    }
    return r;
}

// The link id of the piece that leaves vertex a of a way.
uint32_t Enlace_En(const std::vector<TEnlaceOsm>& enlaces, size_t a) {
    for (const TEnlaceOsm& e : enlaces)
        if (int32_t(a) >= e.desde && int32_t(a) < e.hasta) return e.id;
    return 0xFFFFFF;
}

// One way piece between two split points, before its ends are placed on graph nodes.
struct TPiezaGrafo {
    int32_t a = 0, b = 0;  // graph nodes of its ends
    TArcoGrafo ida, vuelta;
    int64_t via = 0;       // the OSM way, 0 for the links of a junction or a barrier
    size_t k = 0, desde = 0, hasta = 0;
    // Along it (0) and against it (1): the signpost of the manoeuvre onto it, the lanes of the
    // junction it ends at and the signs over them.
    std::string senyal[2], carriles[2];
    std::vector<std::string> senyales_carriles[2];
};

// The guidance of each piece: the signposts of the manoeuvre onto it, from the signs of its way
// and of the destination_sign relations at its first node, and the lanes of its way's turn:lanes
// on the piece that ends the way.
void Guia_Piezas(const TDatosOsm& d, const std::vector<const TViaRutaOsm*>& vias,
                 const std::unordered_map<int64_t, int32_t>& numero, std::vector<TPiezaGrafo>& todas) {
    for (TPiezaGrafo& p : todas) {
        if (!p.via || vias[p.k]->guia < 0) continue;
        const TViaRutaOsm& v = *vias[p.k];
        const TGuiaViaOsm& g = d.guias[size_t(v.guia)];
        const bool autopista = v.clase >= 1 && v.clase <= 2;
        for (int s = 0; s < 2; ++s)
            p.senyal[s] = Senyal_Osm(g.ref[s], g.destino[s], g.calle[s], autopista, g.simbolo[s], g.distancia[s]);
    }
    std::unordered_map<int64_t, std::vector<size_t>> piezas_via;
    if (!d.senyales.empty())
        for (size_t i = 0; i < todas.size(); ++i)
            if (todas[i].via) piezas_via[todas[i].via].push_back(i);
    for (const TSenyalOsm& x : d.senyales) {
        const auto n = numero.find(x.cruce);
        const auto v = piezas_via.find(x.hasta);
        if (n == numero.end() || v == piezas_via.end()) continue;
        for (size_t i : v->second) {
            TPiezaGrafo& p = todas[i];
            const bool autopista = vias[p.k]->clase >= 1 && vias[p.k]->clase <= 2;
            if (p.a == n->second && p.senyal[0].empty())
                p.senyal[0] = Senyal_Osm(x.ref, x.destino, x.calle, autopista);
            if (p.b == n->second && p.senyal[1].empty())
                p.senyal[1] = Senyal_Osm(x.ref, x.destino, x.calle, autopista);
        }
    }
    // The lanes of a way hold for every junction it is driven into: each piece carries those of
    // each sense for the node it enters by, with the signs over them.
    for (TPiezaGrafo& p : todas) {
        if (!p.via || vias[p.k]->guia < 0) continue;
        const TViaRutaOsm& v = *vias[p.k];
        const TGuiaViaOsm& g = d.guias[size_t(v.guia)];
        const bool autopista = v.clase >= 1 && v.clase <= 2;
        for (int s = 0; s < 2; ++s) {
            p.carriles[s] = Carriles_Osm(g.carriles[s]);
            p.senyales_carriles[s] = Senyales_Carriles_Osm(g.destino_carriles[s], autopista);
        }
    }
}

constexpr int kArcosNodo = 7;  // arc entries a node header can count

// A link of no length between two graph nodes at one place, both ways, on no road of the map.
TPiezaGrafo Enlace_Nodos(int32_t a, int32_t b, int velocidad, int clase, int interno, int nivel, bool principal) {
    TPiezaGrafo p;
    p.a = a;
    p.b = b;
    p.ida.destino = b;
    p.ida.carretera = 0xFFFFFF;
    p.ida.velocidad = velocidad;
    p.ida.clase = clase;
    p.ida.interno = interno;
    p.ida.nivel = nivel;
    p.ida.flag_a = principal;
    p.vuelta = p.ida;
    p.vuelta.destino = a;
    return p;
}

void Construye(const TDatosOsm& d, const std::vector<const TViaRutaOsm*>& vias,
               const std::vector<std::vector<TEnlaceOsm>>& enlaces, TGrafoRed& g, TResumenOsm2map* resumen,
               std::vector<TPiezaRedOsm>* piezas) {
    std::unordered_map<int64_t, int> usos = Usos(d, vias);
    std::unordered_map<int64_t, std::pair<double, double>> posicion;
    for (const TViaRutaOsm* v : vias)
        for (size_t i = 0; i < v->nodos.size(); ++i)
            if (usos[v->nodos[i]] >= 2) posicion[v->nodos[i]] = v->posiciones[i];
    const std::unordered_set<int64_t> barreras(d.barreras.begin(), d.barreras.end());
    // A barrier node is two graph nodes, one for the pieces that arrive at it and one for those
    // that leave, joined by a closed link.
    std::vector<std::tuple<uint64_t, int64_t, bool>> orden;
    orden.reserve(posicion.size());
    for (const auto& [id, p] : posicion) {
        orden.emplace_back(Morton(p.first, p.second), id, false);
        if (barreras.count(id)) orden.emplace_back(Morton(p.first, p.second), id, true);
    }
    std::sort(orden.begin(), orden.end());
    std::unordered_map<int64_t, int32_t> numero, gemelo;
    g.nodos.assign(orden.size() + 1, TNodoGrafo());
    for (size_t i = 0; i < orden.size(); ++i) {
        const auto& [m, id, segundo] = orden[i];
        (segundo ? gemelo : numero)[id] = int32_t(i + 1);
        g.nodos[i + 1].lon = posicion[id].first;
        g.nodos[i + 1].lat = posicion[id].second;
    }
    if (!orden.empty()) {
        g.nodos[0].lon = g.nodos[1].lon;
        g.nodos[0].lat = g.nodos[1].lat;
    }
    auto llega = [&](int64_t id) { return numero[id]; };
    auto sale = [&](int64_t id) {
        auto it = gemelo.find(id);
        return it == gemelo.end() ? numero[id] : it->second;
    };
    std::vector<TPiezaGrafo> todas;
    for (const auto& [id, n] : gemelo) {
        // Closed (speed code 0): a penalty on a link of no length would cost nothing. Profiles
        // that let closed arcs pass take it.
        todas.push_back(Enlace_Nodos(numero[id], n, 0, 5, 0, 3, false));
    }
    // Each way piece between split points, both ways, the forbidden direction impassable.
    for (size_t k = 0; k < vias.size(); ++k) {
        const TViaRutaOsm* v = vias[k];
        size_t a = 0;
        double metros = 0;
        // A ferry with its crossing's duration goes at the speed that takes.
        int kmh_ferry = 0;
        if (v->ferry && v->duracion > 0) {
            double largo = 0;
            for (size_t i = 1; i < v->posiciones.size(); ++i)
                largo += Metros(v->posiciones[i - 1], v->posiciones[i]);
            kmh_ferry = std::max(1, int(std::lround(largo / v->duracion * 3.6)));
        }
        for (size_t i = 1; i < v->nodos.size(); ++i) {
            metros += Metros(v->posiciones[i - 1], v->posiciones[i]);
            if (usos[v->nodos[i]] < 2) continue;
            const int32_t na = sale(v->nodos[a]), nb = llega(v->nodos[i]);
            int kmh = kmh_ferry > 0     ? kmh_ferry
                      : v->kmh > 0      ? v->kmh
                      : v->kmh_tipo > 0 ? v->kmh_tipo
                                        : Velocidad_Clase(v->clase);
            if (v->kmh <= 0 && v->kmh_pais > 0) kmh = std::min(kmh, v->kmh_pais);
            if (na != nb) {
                TPiezaGrafo p;
                p.a = na;
                p.b = nb;
                p.via = v->id;
                p.k = k;
                p.desde = a;
                p.hasta = i;
                TArcoGrafo& x = p.ida;
                x.destino = nb;
                x.carretera = int32_t(Enlace_En(enlaces[k], a));
                x.velocidad = std::clamp((kmh + 2) / 5, 1, 31);
                x.clase = Clase_Red(*v);
                x.metros = metros;
                x.nivel = Nivel_Red(*v);
                x.flag_a = Es_Principal(*v);
                x.flag_b = v->acceso == TAccesoOsm::Destino;
                x.nombre = v->nombre;
                x.ferry = v->ferry;
                TArcoGrafo& y = p.vuelta;
                y = x;
                y.destino = na;
                // A walkers' way (a ferry for foot passengers too) is closed both ways (speed code
                // 0 to the search): the cost model only penalises an avoided class, and near the
                // start a car would take a short footway. Profiles that let closed arcs pass
                // (walkers') take it at its speed, as they take a one-way against its sense.
                const bool abierta = v->acceso != TAccesoOsm::A_Pie;
                x.pasable = abierta && v->sentido >= 0;
                y.pasable = abierta && v->sentido <= 0;
                todas.push_back(std::move(p));
            }
            a = i;
            metros = 0;
        }
    }
    Guia_Piezas(d, vias, numero, todas);
    for (TPiezaGrafo& p : todas) {
        p.ida.senyal = std::move(p.senyal[0]);
        p.ida.carriles = std::move(p.carriles[0]);
        p.vuelta.senyal = std::move(p.senyal[1]);
        p.vuelta.carriles = std::move(p.carriles[1]);
        p.ida.senyales_carriles = std::move(p.senyales_carriles[0]);
        p.vuelta.senyales_carriles = std::move(p.senyales_carriles[1]);
    }
    // A junction of more pieces than a node can hold becomes a chain of nodes at one place, joined
    // by junction-internal links of no length that every profile may take.
    std::vector<int> grado(g.nodos.size(), 0);
    for (const TPiezaGrafo& p : todas) {
        ++grado[size_t(p.a)];
        ++grado[size_t(p.b)];
    }
    std::vector<std::vector<int32_t>> cadena(g.nodos.size());  // the chain's nodes, by original node
    std::vector<int> ocupados;                                 // entries used per graph node
    std::vector<TPiezaGrafo> internas;
    for (size_t n = 1; n < grado.size(); ++n) {
        if (grado[n] <= kArcosNodo) continue;
        bool principal = false;
        int nivel = 3;
        for (const TPiezaGrafo& p : todas)
            if (p.a == int32_t(n) || p.b == int32_t(n)) {
                principal = principal || p.ida.flag_a;
                nivel = std::min(nivel, p.ida.nivel);
            }
        // The first and last node of the chain spend one entry on a link, the others two: m nodes
        // hold 5m + 2 pieces.
        const int nodos = std::max(2, (grado[n] - 2 + (kArcosNodo - 3)) / (kArcosNodo - 2));
        cadena[n].push_back(int32_t(n));
        for (int j = 1; j < nodos; ++j) {
            const int32_t nuevo = int32_t(g.nodos.size());
            TNodoGrafo c;
            c.lon = g.nodos[n].lon;
            c.lat = g.nodos[n].lat;
            g.nodos.push_back(c);
            cadena[n].push_back(nuevo);
            internas.push_back(Enlace_Nodos(cadena[n][size_t(j - 1)], nuevo, 31, 1, 1, nivel, principal));
        }
    }
    cadena.resize(g.nodos.size());
    ocupados.assign(g.nodos.size(), 0);
    for (const TPiezaGrafo& p : internas) {
        ++ocupados[size_t(p.a)];
        ++ocupados[size_t(p.b)];
    }
    // A piece's end at a chained junction goes to the first node of the chain with room.
    auto coloca = [&](int32_t n) {
        if (cadena[size_t(n)].empty()) return n;
        for (int32_t c : cadena[size_t(n)])
            if (ocupados[size_t(c)] < kArcosNodo) return c;
        return cadena[size_t(n)].back();
    };
    for (TPiezaGrafo& p : todas) {
        p.a = coloca(p.a);
        ++ocupados[size_t(p.a)];
        p.b = coloca(p.b);
        ++ocupados[size_t(p.b)];
        p.ida.destino = p.b;
        p.vuelta.destino = p.a;
    }
    todas.insert(todas.end(), internas.begin(), internas.end());
    // (way, node) -> the entries of that node along that way, for the restrictions.
    std::map<std::pair<int64_t, int32_t>, std::vector<int>> entradas;
    for (const TPiezaGrafo& p : todas) {
        TNodoGrafo &na = g.nodos[size_t(p.a)], &nb = g.nodos[size_t(p.b)];
        if (na.arcos.size() >= size_t(kArcosNodo) || nb.arcos.size() >= size_t(kArcosNodo)) continue;
        if (p.via) {
            entradas[{p.via, p.a}].push_back(int(na.arcos.size()));
            entradas[{p.via, p.b}].push_back(int(nb.arcos.size()));
        }
        na.arcos.push_back(p.ida);
        nb.arcos.push_back(p.vuelta);
        if (piezas && p.via) {
            const TViaRutaOsm* v = vias[p.k];
            piezas->push_back({p.a, int32_t(na.arcos.size()) - 1,
                               TAnilloOsm(v->posiciones.begin() + std::ptrdiff_t(p.desde),
                                          v->posiciones.begin() + std::ptrdiff_t(p.hasta) + 1)});
        }
        if (resumen) {
            ++resumen->arcos;
            ++resumen->arcos_clase[p.ida.clase & 7];
        }
    }
    if (!resumen) return;
    for (const TRestriccionOsm& r : d.restricciones) {
        // The via node's graph nodes: its chain, or the node alone. Both ways must meet at one of
        // them, where the turn field can say it.
        auto via = numero.find(r.via);
        const TNodoGrafo* n = nullptr;
        std::vector<int> de, a;
        int32_t donde = -1;
        if (!r.via_via && via != numero.end()) {
            std::vector<int32_t> sitios{via->second};
            if (!cadena[size_t(via->second)].empty()) sitios = cadena[size_t(via->second)];
            for (int32_t s : sitios) {
                auto x = entradas.find({r.desde, s}), y = entradas.find({r.hasta, s});
                if (x != entradas.end() && y != entradas.end()) {
                    de = x->second;
                    a = y->second;
                    donde = s;
                }
            }
        }
        if (donde < 0) {
            ++resumen->restricciones_saltadas;
            continue;
        }
        n = &g.nodos[size_t(donde)];
        TNodoGrafo& m = g.nodos[size_t(donde)];
        // Arriving along the from way means arriving by its entry at the via node.
        for (int k : de)
            for (int j = 0; j < int(n->arcos.size()); ++j) {
                const bool es_destino = std::find(a.begin(), a.end(), j) != a.end();
                if (r.solo ? !es_destino : es_destino) m.arcos[size_t(j)].giros &= uint16_t(~(3u << (2 * k)));
            }
        ++resumen->restricciones;
    }
    if (d.conjunto_capas < 2 || !d.con_borde) return;
    for (size_t n = 1; n < g.nodos.size(); ++n) {
        TNodoGrafo& x = g.nodos[n];
        const bool fuera = x.lon < d.borde_extracto[0] || x.lon > d.borde_extracto[2] ||
                           x.lat < d.borde_extracto[1] || x.lat > d.borde_extracto[3];
        if (!fuera || x.arcos.empty() || x.arcos.size() >= size_t(kArcosNodo)) continue;
        // The search takes a border arc as a main road of no length, whatever its record says.
        TArcoGrafo a;
        a.enlace = true;
        a.destino = 0;
        a.carretera = 0xFFFFFF;
        a.velocidad = 1;
        a.clase = 2;
        a.flag_a = true;
        x.arcos.push_back(a);
        g.enlaces.push_back({int32_t(n), 0, 0});
        ++resumen->enlaces;
    }
}

}  // namespace

std::string Senyal_Osm(const std::string& ref, const std::string& destino, const std::string& calle,
                       bool autopista, const std::string& simbolos, const std::string& distancias) {
    constexpr size_t kMaxItems = 8, kMaxTexto = 200;
    std::string t;
    size_t items = 0;
    auto anyade = [&](char tipo, const std::string& x, bool linea_nueva) {
        if (items >= kMaxItems || t.size() + x.size() + 2 > kMaxTexto) return;
        if (!t.empty()) t += linea_nueva ? '@' : '~';
        t += tipo;
        t += x;
        ++items;
    };
    for (const std::string& r : Items_Senyal(ref)) anyade(autopista ? 'C' : 'B', r, false);
    bool primera = true;
    const std::vector<std::string> destinos = Lista_Senyal(destino), simbolo = Lista_Senyal(simbolos),
                                   distancia = Lista_Senyal(distancias);
    for (size_t i = 0; i < std::max(destinos.size(), simbolo.size()); ++i) {
        const char* pictograma = i < simbolo.size() ? Pictograma_Simbolo(simbolo[i]) : nullptr;
        const std::string d = i < destinos.size() ? destinos[i] : std::string();
        if (d.empty() && !pictograma) continue;
        bool nueva = !primera;
        primera = false;
        if (pictograma) {
            anyade('6', pictograma, nueva);
            nueva = false;
        }
        if (d.empty()) continue;
        anyade('A', d, nueva);
        if (i < distancia.size())
            if (const std::string km = Distancia_Senyal(distancia[i]); !km.empty()) anyade('A', km, false);
    }
    for (const std::string& c : Items_Senyal(calle)) {
        anyade('A', c, !primera);
        primera = false;
    }
    return t;
}

std::vector<std::string> Senyales_Carriles_Osm(const std::string& destination_lanes, bool autopista) {
    constexpr size_t kMaxCarriles = 12;
    std::vector<std::string> r;
    if (destination_lanes.empty()) return r;
    for (size_t i = 0; i <= destination_lanes.size() && r.size() < kMaxCarriles;) {
        size_t j = destination_lanes.find('|', i);
        if (j == std::string::npos) j = destination_lanes.size();
        r.push_back(Senyal_Osm("", destination_lanes.substr(i, j - i), "", autopista));
        i = j + 1;
    }
    return r;
}

std::string Carriles_Osm(const std::string& turn_lanes) {
    constexpr size_t kMaxCarriles = 12;
    std::string t;
    if (turn_lanes.empty()) return t;
    size_t i = 0, n = 0;
    while (i <= turn_lanes.size() && n < kMaxCarriles) {
        size_t j = turn_lanes.find('|', i);
        if (j == std::string::npos) j = turn_lanes.size();
        std::string letras;
        const std::string carril = turn_lanes.substr(i, j - i);
        size_t a = 0;
        while (a <= carril.size()) {
            size_t b = carril.find(';', a);
            if (b == std::string::npos) b = carril.size();
            const TGiroCarril* g = Giro_Carril(carril.substr(a, b - a));
            if (g && letras.find(g->letra) == std::string::npos) letras += g->letra;
            a = b + 1;
        }
        if (n++) t += '1';
        t += letras.empty() ? std::string("a") : letras;
        i = j + 1;
    }
    return t;
}

void Construye_Redes_Osm(const TDatosOsm& d, TGrafoRed& detalle, TGrafoRed& gruesa, TResumenOsm2map& resumen,
                         std::vector<TPiezaRedOsm>* piezas, std::vector<TEnlaceOsm>* enlaces) {
    std::vector<const TViaRutaOsm*> todas, grandes;
    for (const TViaRutaOsm& v : d.vias_ruta)
        if (v.nodos.size() >= 2) todas.push_back(&v);
    // The links follow the detail network's split points; a coarse arc takes the link of the way
    // piece it starts with.
    std::unordered_map<int64_t, int> usos = Usos(d, todas);
    const std::vector<std::vector<TEnlaceOsm>> por_via = Enlaces_Vias(todas, usos);
    std::vector<std::vector<TEnlaceOsm>> por_grande;
    for (size_t k = 0; k < todas.size(); ++k)
        if (todas[k]->clase >= 1 && todas[k]->clase <= 4) {
            grandes.push_back(todas[k]);
            por_grande.push_back(por_via[k]);
        }
    Construye(d, todas, por_via, detalle, &resumen, piezas);
    TResumenOsm2map r2;
    Construye(d, grandes, por_grande, gruesa, &r2, nullptr);
    resumen.arcos += r2.arcos;
    detalle.tolerancia = gruesa.tolerancia = 0.0001;
    if (enlaces)
        for (const auto& v : por_via) enlaces->insert(enlaces->end(), v.begin(), v.end());
}
