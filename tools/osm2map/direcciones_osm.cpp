// The address index of an OpenStreetMap map: areas from the administrative boundaries (level 2 the
// country, 3 to 7 regions, 8 cities, 9 and 10 districts) and from place nodes no boundary names,
// postcodes, the named roads of each city with their house numbers placed on the network's arcs,
// and the named points as POIs of their layer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "geodesy/punto_coord.h"
#include "settings/lang/idioma_def.h"
#include "tools/address_index/escritor_indice.h"
#include "tools/osm2map/osm2map.h"
#include "tools/routing_net/escritor_red.h"

namespace {

using P2 = std::pair<double, double>;

struct TAreaOsm {
    TAreaIndice a;
    std::vector<TAnilloOsm> anillos;  // empty: the box is the area
    P2 punto{0, 0};                   // a point inside it
};

bool Dentro_Anillo(const TAnilloOsm& r, double x, double y) {
    bool d = false;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
        const P2 &a = r[i], &b = r[j];
        if ((a.second > y) != (b.second > y) &&
            x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
            d = !d;
    }
    return d;
}

bool Contiene(const TAreaOsm& a, double x, double y) {
    if (x < a.a.caja[0] || x > a.a.caja[2] || y < a.a.caja[1] || y > a.a.caja[3]) return false;
    if (a.anillos.empty()) return true;
    for (const TAnilloOsm& r : a.anillos)
        if (r.size() > 2 && Dentro_Anillo(r, x, y)) return true;
    return false;
}

int Tipo_Nivel(int nivel) {
    return nivel == 2 ? 0 : nivel < 8 ? nivel - 2 : nivel;
}

// Metres east and north of an origin, on the sphere's local plane.
P2 Local(const P2& o, const P2& p) {
    const double k = M_PI / 180.0 * 6371000.0;
    return {(p.first - o.first) * k * std::cos(o.second * M_PI / 180.0), (p.second - o.second) * k};
}

struct TProyeccionArco {
    double distancia = 1e300, fraccion = 0;
    int lado = 1;  // 1 right of the arc's direction, 2 left
};

TProyeccionArco Proyecta(const TAnilloOsm& l, const P2& p) {
    TProyeccionArco r;
    double total = 0, hasta = 0;
    std::vector<double> tramos;
    for (size_t i = 1; i < l.size(); ++i) {
        const P2 a = Local(p, l[i - 1]), b = Local(p, l[i]);
        tramos.push_back(std::hypot(b.first - a.first, b.second - a.second));
        total += tramos.back();
    }
    for (size_t i = 1; i < l.size(); ++i) {
        const P2 a = Local(p, l[i - 1]), b = Local(p, l[i]);
        const double dx = b.first - a.first, dy = b.second - a.second, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp((-a.first * dx - a.second * dy) / l2, 0.0, 1.0) : 0.0;
        const double fx = a.first + t * dx, fy = a.second + t * dy, d = std::hypot(fx, fy);
        if (d < r.distancia) {
            r.distancia = d;
            r.fraccion = total > 0 ? (hasta + t * tramos[i - 1]) / total : 0;
            // The point (the origin) to the right of a to b: the cross product is negative.
            r.lado = (dx * (0 - a.second) - dy * (0 - a.first)) < 0 ? 1 : 2;
        }
        hasta += tramos[i - 1];
    }
    return r;
}

// The leading integer of a house number ("12", "12bis", "12-14"); 0 for none.
int Numero(const std::string& t) {
    const int n = std::atoi(t.c_str());
    return n > 0 && n < 32000 ? n : 0;
}

std::string Mayusculas(const std::string& s) {
    return Clave_Indice(s, 65001);
}

// The first arc from a node along a road: the node the reader reaches along it.
int32_t Primer_Destino(const TGrafoRed& g, int32_t nodo, int32_t carretera) {
    for (const TArcoGrafo& a : g.nodos[size_t(nodo)].arcos)
        if (a.carretera == carretera) return a.destino;
    return -1;
}

struct TNumeroCalle {
    int n = 0;
    bool simple = true;            // the text is the number alone ("4", not "4bis")
    int32_t desde = 0, hacia = 0;  // the arc's nodes
    int32_t carretera = 0;
    double fraccion = 0;
    int lado = 1;
    double longitud = 0;  // the arc's length in metres
};

// Where one number's segment may start: an end from which the reader finds the arc, the number's
// fraction from there and its side.
struct TOpcionNumero {
    int32_t nodo;
    double f;
    int lado;
};

std::vector<TOpcionNumero> Opciones_Numero(const TNumeroCalle& x, const TGrafoRed& g) {
    std::vector<TOpcionNumero> o;
    if (Primer_Destino(g, x.desde, x.carretera) == x.hacia) o.push_back({x.desde, x.fraccion, x.lado});
    if (Primer_Destino(g, x.hacia, x.carretera) == x.desde)
        o.push_back({x.hacia, 1 - x.fraccion, 3 - x.lado});
    if (o.empty()) o.push_back({x.desde, x.fraccion, x.lado});
    return o;
}

// The numbered segments of one street, in an order the reader can follow. The reader takes the
// first segment whose range holds the number asked for, so each number is placed by the first range
// that holds it, whichever number that range was made for. The list is built from the front: each
// step adds the range, through some unplaced number's place, whose worst miss over the unplaced
// numbers it holds is the fewest metres (more numbers held, then a narrower range, on ties); a
// range holding an unplaced number of another arc is never taken. A range's worst miss only shrinks
// as numbers are placed, so no order over these ranges keeps the worst miss smaller.
std::vector<TSegmentoIndice> Segmentos_Numeros(const std::vector<TNumeroCalle>& lista, const TGrafoRed& g) {
    constexpr int kPasos = 40;  // range ends tried each way from a number, in steps of 2
    std::vector<TSegmentoIndice> salida;
    for (int paridad = 0; paridad < 2; ++paridad) {
        std::vector<const TNumeroCalle*> grupo;
        std::map<int, size_t> libres;  // the numbers no range places yet, to their index in grupo
        for (const TNumeroCalle& v : lista)
            if ((v.n & 1) == paridad && libres.emplace(v.n, grupo.size()).second) grupo.push_back(&v);
        std::vector<std::vector<TOpcionNumero>> opciones;
        for (const TNumeroCalle* v : grupo) opciones.push_back(Opciones_Numero(*v, g));
        while (!libres.empty()) {
            double mejor_error = 1e300;
            int mejor_cuenta = 0, mejor_ancho = 0;
            TSegmentoIndice mejor;
            for (const auto& [n, i] : libres) {
                const TNumeroCalle& x = *grupo[i];
                for (const TOpcionNumero& o : opciones[i]) {
                    auto prueba = [&](int F, int L) {
                        if (F < 1 || F > 32767 || L < -32768 || L > 32767 || F == L) return;
                        const int lo = std::min(F, L), hi = std::max(F, L);
                        double peor = 0;
                        int cuenta = 0;
                        for (auto it = libres.lower_bound(lo); it != libres.end() && it->first <= hi; ++it) {
                            const TNumeroCalle& y = *grupo[it->second];
                            if (y.carretera != x.carretera || y.desde != x.desde || y.hacia != x.hacia)
                                return;
                            const double fy = o.nodo == y.desde ? y.fraccion : 1 - y.fraccion;
                            const double f = double(y.n - F) / double(L - F);
                            peor = std::max(peor, std::fabs(f - fy) * y.longitud);
                            if (peor > mejor_error + 1e-9) return;
                            ++cuenta;
                        }
                        if (peor > mejor_error - 1e-9 &&
                            (cuenta < mejor_cuenta || (cuenta == mejor_cuenta && hi - lo >= mejor_ancho)))
                            return;
                        mejor_error = peor;
                        mejor_cuenta = cuenta;
                        mejor_ancho = hi - lo;
                        mejor = TSegmentoIndice();
                        mejor.arco = uint32_t(x.carretera) & 0xFFFFFF;
                        mejor.nodo = uint32_t(o.nodo);
                        const int k = o.lado == 1 ? 0 : 2;
                        mejor.numeros[k] = int16_t(F);
                        mejor.numeros[k + 1] = int16_t(L);
                    };
                    // At the node: a range holding the number alone.
                    prueba(n, n + 1);
                    // From F, 2m below or above the number, through it at its fraction.
                    for (int m = 1; m <= kPasos && o.f > 1e-3; ++m)
                        for (const int F : {n - 2 * m, n + 2 * m}) {
                            const double L = F + double(n - F) / o.f;
                            if (std::fabs(L) > 40000) continue;
                            prueba(F, int(std::floor(L)));
                            prueba(F, int(std::ceil(L)));
                        }
                }
            }
            const int k = mejor.numeros[0] >= 1 ? 0 : 2;
            const int lo = std::min(mejor.numeros[k], mejor.numeros[k + 1]);
            const int hi = std::max(mejor.numeros[k], mejor.numeros[k + 1]);
            libres.erase(libres.lower_bound(lo), libres.upper_bound(hi));
            salida.push_back(mejor);
        }
    }
    return salida;
}

}  // namespace

void Construye_Indice_Osm(const TDatosOsm& d, const TGrafoRed& g, const std::vector<TPiezaRedOsm>& piezas,
                          TIndiceEscritura& indice, TResumenOsm2map& resumen) {
    std::vector<TAreaOsm> areas;
    for (const TLimiteOsm& l : d.limites) {
        if (l.anillos.empty()) continue;
        TAreaOsm a;
        a.a.nombre = l.nombre;
        a.a.tipo = Tipo_Nivel(l.nivel_admin);
        a.anillos = l.anillos;
        a.a.caja[0] = a.a.caja[1] = 1e300, a.a.caja[2] = a.a.caja[3] = -1e300;
        for (const TAnilloOsm& r : l.anillos)
            for (auto [x, y] : r) {
                a.a.caja[0] = std::min(a.a.caja[0], x), a.a.caja[2] = std::max(a.a.caja[2], x);
                a.a.caja[1] = std::min(a.a.caja[1], y), a.a.caja[3] = std::max(a.a.caja[3], y);
            }
        // A point inside: the first ring's centroid when it lies within, else a vertex nudged in.
        a.punto = l.anillos[0][0];
        double sx = 0, sy = 0, sa = 0;
        const TAnilloOsm& r0 = l.anillos[0];
        for (size_t i = 0; i + 1 < r0.size(); ++i) {
            const double c = r0[i].first * r0[i + 1].second - r0[i + 1].first * r0[i].second;
            sa += c, sx += (r0[i].first + r0[i + 1].first) * c, sy += (r0[i].second + r0[i + 1].second) * c;
        }
        if (std::fabs(sa) > 0 && Dentro_Anillo(r0, sx / (3 * sa), sy / (3 * sa)))
            a.punto = {sx / (3 * sa), sy / (3 * sa)};
        if (!l.postal.empty()) a.a.postales.push_back(l.postal);
        areas.push_back(std::move(a));
    }
    for (const TLugarOsm& p : d.lugares) {
        const int tipo = p.tipo == "suburb" ? 9 : 8;
        const bool nombrada = std::any_of(areas.begin(), areas.end(), [&](const TAreaOsm& a) {
            return a.a.nombre == p.nombre && (a.a.tipo >= 8) == (tipo >= 8);
        });
        if (nombrada) continue;
        const double r = p.tipo == "city"      ? 0.02
                         : p.tipo == "town"    ? 0.01
                         : p.tipo == "village" ? 0.005
                                               : 0.003;
        const double rx = r / std::max(0.1, std::cos(p.lat * M_PI / 180.0));
        TAreaOsm a;
        a.a.nombre = p.nombre;
        a.a.tipo = tipo;
        a.a.caja[0] = p.lon - rx, a.a.caja[1] = p.lat - r, a.a.caja[2] = p.lon + rx, a.a.caja[3] = p.lat + r;
        a.punto = {p.lon, p.lat};
        areas.push_back(std::move(a));
    }
    // Countries first: a city never gets index 0, which streets read as no area.
    std::stable_sort(areas.begin(), areas.end(),
                     [](const TAreaOsm& a, const TAreaOsm& b) { return a.a.tipo < b.a.tipo; });
    if (areas.empty() || areas[0].a.tipo >= 8) {
        TAreaOsm pais;
        pais.a.tipo = 0;
        for (int k = 0; k < 4; ++k) pais.a.caja[k] = d.caja[k];
        areas.insert(areas.begin(), std::move(pais));
    }
    // Parents: the nearest enclosing area of a lower kind, the smaller on ties.
    auto pon_padre = [&](size_t i) {
        double mejor_tipo = -1, mejor_caja = 1e300;
        for (size_t j = 0; j < areas.size(); ++j) {
            if (areas[j].a.tipo >= areas[i].a.tipo ||
                !Contiene(areas[j], areas[i].punto.first, areas[i].punto.second))
                continue;
            const double c =
                (areas[j].a.caja[2] - areas[j].a.caja[0]) * (areas[j].a.caja[3] - areas[j].a.caja[1]);
            if (areas[j].a.tipo > mejor_tipo || (areas[j].a.tipo == mejor_tipo && c < mejor_caja)) {
                mejor_tipo = areas[j].a.tipo;
                mejor_caja = c;
                areas[i].a.padre = int32_t(j);
            }
        }
    };
    for (size_t i = 0; i < areas.size(); ++i) pon_padre(i);
    // A country the extract leaves open (no ring assembled) holds the city its relation names as
    // centre, over that city's box, where no assembled country holds that city already; the city's
    // districts climb to it through the city.
    for (const TCentroPaisOsm& c : d.centros_pais) {
        const bool cerrado = std::any_of(areas.begin(), areas.end(), [&](const TAreaOsm& a) {
            return a.a.tipo == 0 && a.a.nombre == c.nombre;
        });
        auto lugar = std::find_if(d.lugares.begin(), d.lugares.end(),
                                  [&](const TLugarOsm& l) { return l.id == c.centro; });
        if (cerrado || lugar == d.lugares.end()) continue;
        int32_t ciudad = -1;
        double menor = 1e300;
        for (size_t i = 0; i < areas.size(); ++i) {
            const double* b = areas[i].a.caja;
            const double t = (b[2] - b[0]) * (b[3] - b[1]);
            if (areas[i].a.tipo == 8 && Contiene(areas[i], lugar->lon, lugar->lat) && t < menor) {
                ciudad = int32_t(i);
                menor = t;
            }
        }
        if (ciudad < 0) continue;
        int32_t k = areas[size_t(ciudad)].a.padre;
        for (size_t n = 0; k >= 0 && n < areas.size() && areas[size_t(k)].a.tipo != 0; ++n)
            k = areas[size_t(k)].a.padre;
        if (k >= 0 && !areas[size_t(k)].a.nombre.empty()) continue;
        TAreaOsm pais;
        pais.a.nombre = c.nombre;
        pais.a.tipo = 0;
        std::copy(std::begin(areas[size_t(ciudad)].a.caja), std::end(areas[size_t(ciudad)].a.caja),
                  pais.a.caja);
        pais.punto = {lugar->lon, lugar->lat};
        areas[size_t(ciudad)].a.padre = int32_t(areas.size());
        areas.push_back(std::move(pais));
    }
    auto ciudad_en = [&](double x, double y) {
        int32_t r = -1;
        for (size_t i = 0; i < areas.size(); ++i)
            if (areas[i].a.tipo == 8 && Contiene(areas[i], x, y)) return int32_t(i);
        return r;
    };
    auto ciudad_nombre = [&](const std::string& n) {
        if (n.empty()) return int32_t(-1);
        const std::string k = Mayusculas(n);
        for (size_t i = 0; i < areas.size(); ++i)
            if (areas[i].a.tipo == 8 && Mayusculas(areas[i].a.nombre) == k) return int32_t(i);
        return int32_t(-1);
    };

    // Streets: every named arc in every city it crosses, a segment without numbers each.
    std::map<std::pair<int32_t, std::string>, TCalleIndice> calles;
    std::map<std::string, std::vector<size_t>> piezas_calle;
    for (size_t k = 0; k < piezas.size(); ++k) {
        const TPiezaRedOsm& p = piezas[k];
        const TArcoGrafo& a = g.nodos[size_t(p.nodo)].arcos[size_t(p.entrada)];
        if (a.nombre.empty()) continue;
        piezas_calle[a.nombre].push_back(k);
        std::vector<int32_t> vistas;
        for (auto [x, y] : p.posiciones) {
            const int32_t c = ciudad_en(x, y);
            if (c < 0 || c > 0xFFFF || std::find(vistas.begin(), vistas.end(), c) != vistas.end()) continue;
            vistas.push_back(c);
            TCalleIndice& s = calles[{c, a.nombre}];
            s.area = c;
            s.nombre = a.nombre;
            TSegmentoIndice seg;
            seg.arco = uint32_t(a.carretera) & 0xFFFFFF;
            seg.nodo = uint32_t(
                Primer_Destino(g, p.nodo, a.carretera) == a.destino || a.destino <= 0 ? p.nodo : a.destino);
            s.segmentos.push_back(seg);
        }
    }

    // House numbers on the nearest arc of their street within 100 m.
    std::map<std::pair<int32_t, std::string>, std::vector<TNumeroCalle>> numeros;
    std::vector<std::pair<int32_t, size_t>> arcos_ciudad;  // (city, piece) of each number
    for (const TDireccionOsm& x : d.direcciones) {
        const int n = Numero(x.numero);
        auto it = piezas_calle.find(x.calle);
        TProyeccionArco mejor;
        size_t pieza = 0;
        if (n > 0 && it != piezas_calle.end())
            for (size_t k : it->second) {
                const TProyeccionArco pr = Proyecta(piezas[k].posiciones, {x.lon, x.lat});
                if (pr.distancia < mejor.distancia) mejor = pr, pieza = k;
            }
        if (n <= 0 || mejor.distancia > 100) {
            ++resumen.direcciones_sin_calle;
            continue;
        }
        int32_t c = ciudad_nombre(x.ciudad);
        if (c < 0) c = ciudad_en(x.lon, x.lat);
        // A point outside every city's outline takes the city its street's arc lies in.
        for (size_t k = 0; c < 0 && k < piezas[pieza].posiciones.size(); ++k)
            c = ciudad_en(piezas[pieza].posiciones[k].first, piezas[pieza].posiciones[k].second);
        // A city addr:city names that no area of the extract gives (its outline cut off, no
        // place node) is a city of its own, over its numbers and their arcs, under the areas that
        // hold its first number.
        if (c < 0 && !x.ciudad.empty()) {
            TAreaOsm a;
            a.a.nombre = x.ciudad;
            a.a.tipo = 8;
            a.a.caja[0] = a.a.caja[2] = x.lon, a.a.caja[1] = a.a.caja[3] = x.lat;
            a.punto = {x.lon, x.lat};
            areas.push_back(std::move(a));
            pon_padre(areas.size() - 1);
            c = int32_t(areas.size() - 1);
        }
        if (c < 0 || c > 0xFFFF) {
            ++resumen.direcciones_sin_calle;
            continue;
        }
        if (!x.postal.empty()) {
            std::vector<std::string>& pc = areas[size_t(c)].a.postales;
            if (std::find(pc.begin(), pc.end(), x.postal) == pc.end()) pc.push_back(x.postal);
        }
        const TPiezaRedOsm& p = piezas[pieza];
        const TArcoGrafo& a = g.nodos[size_t(p.nodo)].arcos[size_t(p.entrada)];
        TNumeroCalle v;
        v.n = n;
        v.simple = x.numero.find_first_not_of("0123456789") == std::string::npos;
        v.desde = p.nodo;
        v.hacia = a.destino;
        v.carretera = a.carretera;
        // The arc's road is the way piece from its node to its destination, and the map's network
        // places and reads positions by metres along that geometry: the fraction is the point's
        // foot on the piece.
        v.fraccion = mejor.fraccion;
        v.lado = mejor.lado;
        for (size_t k = 1; k < p.posiciones.size(); ++k) {
            const P2 d = Local(p.posiciones[k - 1], p.posiciones[k]);
            v.longitud += std::hypot(d.first, d.second);
        }
        numeros[{c, x.calle}].push_back(v);
        arcos_ciudad.emplace_back(c, pieza);
    }
    // Reverse geocoding looks for a position's numbers in the cities whose box holds it: a city's
    // box covers the arcs its numbers lie on, also where addr:city named a city the arc is outside.
    for (auto [c, k] : arcos_ciudad)
        for (auto [x, y] : piezas[k].posiciones) {
            double* caja = areas[size_t(c)].a.caja;
            caja[0] = std::min(caja[0], x), caja[2] = std::max(caja[2], x);
            caja[1] = std::min(caja[1], y), caja[3] = std::max(caja[3], y);
        }
    for (auto& [clave, lista] : numeros) {
        // Where "4" and "4bis" share the number, the plain one's place is kept.
        std::stable_partition(lista.begin(), lista.end(), [](const TNumeroCalle& v) { return v.simple; });
        TCalleIndice& s = calles[clave];
        s.area = clave.first;
        s.nombre = clave.second;
        const std::vector<TSegmentoIndice> segs = Segmentos_Numeros(lista, g);
        std::vector<int> escritos;
        for (const TNumeroCalle& v : lista) escritos.push_back(v.n);
        std::sort(escritos.begin(), escritos.end());
        resumen.direcciones += int(std::unique(escritos.begin(), escritos.end()) - escritos.begin());
        // Numbered segments first: a number finds its own range before the plain arcs.
        s.segmentos.insert(s.segmentos.begin(), segs.begin(), segs.end());
    }
    for (auto& a : areas) {
        indice.areas.push_back(std::move(a.a));
    }
    for (auto& [k, s] : calles) indice.calles.push_back(std::move(s));

    // POIs: named points by name and layer, each place of that name one position.
    std::map<std::pair<std::string, int32_t>, size_t> pois;
    for (const TEntidadOsm& e : d.entidades) {
        if (e.tipo != 1 || e.nombre.empty() || e.anillos.empty() || e.anillos[0].empty()) continue;
        auto [it, nuevo] = pois.try_emplace({e.nombre, e.capa}, indice.pois.size());
        if (nuevo) {
            TPOIIndice p;
            p.nombre = e.nombre;
            p.categoria = e.capa;
            indice.pois.push_back(std::move(p));
        }
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(e.anillos[0][0].first, e.anillos[0][0].second));
        indice.pois[it->second].lugares.emplace_back(c.lon, c.lat);
    }
    // The map's own keyboard: the default one with a key for each letter its places and streets use.
    std::vector<std::string> nombres;
    for (const TAreaIndice& a : indice.areas) nombres.push_back(a.nombre);
    for (const TCalleIndice& s : indice.calles) nombres.push_back(s.nombre);
    indice.teclado = Teclado_Nombres(TIdiomaDef::GetStaticCountryKeyboard(), nombres);
    indice.version = 8;
    indice.codepage = 65001;
    indice.con_pois = true;
}
