// The routing networks of a map from its routable ways.
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "tools/osm2map/osm2map.h"
#include "tools/routing_net/escritor_red.h"

namespace {

// The road speed of a class without maxspeed, km/h.
int Velocidad_Clase(int clase) {
    static const int kKmh[8] = {30, 110, 90, 70, 60, 50, 30, 20};
    return kKmh[std::clamp(clase, 0, 7)];
}

// The network class of a road, as the router reads it: 2 a motorway (cars only, with exits and
// entries), 0 a trunk road (open to all, walkers and cyclists kept off where they can be), 1 the
// other main roads, 4 streets and service roads (every profile takes them), 3 roundabouts and 7
// unpaved roads. Class 5 (walkers' ways) and 6 (the other motorway class) have no tag of their own
// in the tag table.
int Clase_Red(const TViaRutaOsm& v) {
    if (v.rotonda) return 3;
    if (v.sin_asfaltar) return 7;
    static const int kClase[8] = {4, 2, 0, 1, 1, 1, 4, 4};
    return kClase[std::clamp(v.clase, 0, 7)];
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

// Split points: way ends, nodes two ways share or a way passes twice, restriction via nodes.
std::unordered_map<int64_t, int> Usos(const TDatosOsm& d, const std::vector<const TViaRutaOsm*>& vias) {
    std::unordered_map<int64_t, int> usos;
    for (const TViaRutaOsm* v : vias)
        for (size_t i = 0; i < v->nodos.size(); ++i) usos[v->nodos[i]] += (i == 0 || i + 1 == v->nodos.size()) ? 2 : 1;
    for (const TRestriccionOsm& r : d.restricciones)
        if (!r.via_via && usos.count(r.via)) usos[r.via] += 2;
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

void Construye(const TDatosOsm& d, const std::vector<const TViaRutaOsm*>& vias,
               const std::vector<std::vector<TEnlaceOsm>>& enlaces, TGrafoRed& g, TResumenOsm2map* resumen,
               std::vector<TPiezaRedOsm>* piezas) {
    std::unordered_map<int64_t, int> usos = Usos(d, vias);
    std::unordered_map<int64_t, std::pair<double, double>> posicion;
    for (const TViaRutaOsm* v : vias)
        for (size_t i = 0; i < v->nodos.size(); ++i)
            if (usos[v->nodos[i]] >= 2) posicion[v->nodos[i]] = v->posiciones[i];
    std::vector<std::pair<uint64_t, int64_t>> orden;
    orden.reserve(posicion.size());
    for (const auto& [id, p] : posicion) orden.emplace_back(Morton(p.first, p.second), id);
    std::sort(orden.begin(), orden.end());
    std::unordered_map<int64_t, int32_t> numero;
    g.nodos.assign(orden.size() + 1, TNodoGrafo());
    for (size_t i = 0; i < orden.size(); ++i) {
        numero[orden[i].second] = int32_t(i + 1);
        g.nodos[i + 1].lon = posicion[orden[i].second].first;
        g.nodos[i + 1].lat = posicion[orden[i].second].second;
    }
    if (!orden.empty()) {
        g.nodos[0].lon = g.nodos[1].lon;
        g.nodos[0].lat = g.nodos[1].lat;
    }
    // Arcs: each way piece between split points, both ways, the forbidden direction impassable.
    // (way, node) -> the entry of that node along that way, for the restrictions.
    std::map<std::pair<int64_t, int32_t>, std::vector<int>> entradas;
    for (size_t k = 0; k < vias.size(); ++k) {
        const TViaRutaOsm* v = vias[k];
        size_t a = 0;
        double metros = 0;
        for (size_t i = 1; i < v->nodos.size(); ++i) {
            metros += Metros(v->posiciones[i - 1], v->posiciones[i]);
            if (usos[v->nodos[i]] < 2) continue;
            const int32_t na = numero[v->nodos[a]], nb = numero[v->nodos[i]];
            const int kmh = v->kmh > 0 ? v->kmh : Velocidad_Clase(v->clase);
            if (na != nb && g.nodos[size_t(na)].arcos.size() < 7 && g.nodos[size_t(nb)].arcos.size() < 7) {
                TArcoGrafo x;
                x.destino = nb;
                x.carretera = int32_t(Enlace_En(enlaces[k], a));
                x.velocidad = std::clamp((kmh + 2) / 5, 1, 31);
                x.clase = Clase_Red(*v);
                x.metros = metros;
                x.nivel = v->nivel;
                x.nombre = v->nombre;
                TArcoGrafo y = x;
                y.destino = na;
                x.pasable = v->sentido >= 0;
                y.pasable = v->sentido <= 0;
                entradas[{v->id, na}].push_back(int(g.nodos[size_t(na)].arcos.size()));
                entradas[{v->id, nb}].push_back(int(g.nodos[size_t(nb)].arcos.size()));
                g.nodos[size_t(na)].arcos.push_back(x);
                g.nodos[size_t(nb)].arcos.push_back(y);
                if (piezas)
                    piezas->push_back({na, int32_t(g.nodos[size_t(na)].arcos.size()) - 1,
                                       TAnilloOsm(v->posiciones.begin() + std::ptrdiff_t(a),
                                                  v->posiciones.begin() + std::ptrdiff_t(i) + 1)});
                if (resumen) ++resumen->arcos;
            }
            a = i;
            metros = 0;
        }
    }
    if (!resumen) return;
    for (const TRestriccionOsm& r : d.restricciones) {
        auto via = numero.find(r.via);
        auto de = entradas.find({r.desde, via == numero.end() ? -1 : via->second});
        auto a = entradas.find({r.hasta, via == numero.end() ? -1 : via->second});
        if (r.via_via || via == numero.end() || de == entradas.end() || a == entradas.end()) {
            ++resumen->restricciones_saltadas;
            continue;
        }
        TNodoGrafo& n = g.nodos[size_t(via->second)];
        // Arriving along the from way means arriving by its entry at the via node.
        for (int k : de->second)
            for (int j = 0; j < int(n.arcos.size()); ++j) {
                const bool es_destino = std::find(a->second.begin(), a->second.end(), j) != a->second.end();
                if (r.solo ? !es_destino : es_destino) n.arcos[size_t(j)].giros &= uint16_t(~(3u << (2 * k)));
            }
        ++resumen->restricciones;
    }
}

}  // namespace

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
