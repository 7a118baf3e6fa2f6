// The address index of an OpenStreetMap map: areas from the administrative boundaries (level 2 the
// country, 3 to 7 regions, 8 cities, 9 and 10 districts) and from place nodes no boundary names,
// postcodes, the named roads of each city with their house numbers placed on the network's arcs,
// and the named points as POIs of their layer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "base/strings/abreviaturas.h"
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
    bool limite = false;              // an administrative boundary, not a place node's box
};

bool Contiene(const TAreaOsm& a, double x, double y) {
    if (x < a.a.caja[0] || x > a.a.caja[2] || y < a.a.caja[1] || y > a.a.caja[3]) return false;
    if (a.anillos.empty()) return true;
    for (const TAnilloOsm& r : a.anillos)
        if (Dentro_Anillo_Osm(r, x, y)) return true;
    return false;
}

double Superficie(const TAreaOsm& a) {
    return (a.a.caja[2] - a.a.caja[0]) * (a.a.caja[3] - a.a.caja[1]);
}

// Buckets of a box in degrees: what lies in each cell of a grid over it, so that a point looks only
// at what lies about it. Cells of at least celda degrees, at most kLado a side.
class TRejilla {
  public:
    static constexpr int kLado = 512;
    TRejilla(const double caja[4], double celda)
        : x0_(caja[0]), y0_(caja[1]),
          celda_(std::max({celda, (caja[2] - caja[0]) / kLado, (caja[3] - caja[1]) / kLado})) {
        nx_ = std::clamp(int(std::ceil((caja[2] - caja[0]) / celda_)), 1, kLado);
        ny_ = std::clamp(int(std::ceil((caja[3] - caja[1]) / celda_)), 1, kLado);
        celdas_.resize(size_t(nx_) * size_t(ny_));
    }
    int X(double x) const { return std::clamp(int(std::floor((x - x0_) / celda_)), 0, nx_ - 1); }
    int Y(double y) const { return std::clamp(int(std::floor((y - y0_) / celda_)), 0, ny_ - 1); }
    // v in every cell of the box w, s, e, n.
    void Anyade(double w, double s, double e, double n, uint32_t v) {
        for (int j = Y(s); j <= Y(n); ++j)
            for (int i = X(w); i <= X(e); ++i) {
                std::vector<uint32_t>& c = celdas_[size_t(j) * size_t(nx_) + size_t(i)];
                if (c.empty() || c.back() != v) c.push_back(v);
            }
    }
    const std::vector<uint32_t>& Celda(int i, int j) const { return celdas_[size_t(j) * size_t(nx_) + size_t(i)]; }
    int nx_ = 1, ny_ = 1;

  private:
    double x0_, y0_, celda_;
    std::vector<std::vector<uint32_t>> celdas_;
};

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

// The numeric part of a house number ("12", "12bis", "12-14", "3/1"), which orders and ranges it;
// 0 for none or one beyond the format's 16 bits.
int Numero(const std::string& t) {
    const int n = std::atoi(t.c_str());
    return n > 0 && n < 32000 ? n : 0;
}

std::string Mayusculas(const std::string& s) {
    return Clave_Indice(s, 65001);
}

// A street name as the search compares it: capitals, accents simplified, blanks single.
std::string Clave_Calle(const std::string& s) {
    std::string r;
    for (char c : Mayusculas(s))
        if (c != ' ' || (!r.empty() && r.back() != ' ')) r += c;
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

// The point at a fraction of a line's length.
P2 Punto_En(const TAnilloOsm& l, double f) {
    std::vector<double> tramos;
    double total = 0;
    for (size_t i = 1; i < l.size(); ++i) {
        const P2 d = Local(l[i - 1], l[i]);
        tramos.push_back(std::hypot(d.first, d.second));
        total += tramos.back();
    }
    double resto = std::clamp(f, 0.0, 1.0) * total;
    for (size_t i = 0; i < tramos.size(); ++i) {
        if (resto <= tramos[i] || i + 1 == tramos.size()) {
            const double t = tramos[i] > 0 ? std::min(1.0, resto / tramos[i]) : 0;
            return {l[i].first + t * (l[i + 1].first - l[i].first), l[i].second + t * (l[i + 1].second - l[i].second)};
        }
        resto -= tramos[i];
    }
    return l.empty() ? P2{0, 0} : l[0];
}

// One stretch of an addr:interpolation way: its two numbered nodes' addresses, the step and the
// numbers between them.
struct TTramoInterpolado {
    const TDireccionOsm *a = nullptr, *b = nullptr;
    int paso = 2;
    std::vector<TDireccionOsm> numeros;
};

// The numbers an addr:interpolation way stands for, between each two of its nodes that carry a
// number, at their share of the way between them: odd and even step by 2, all by 1, a number by
// itself. The end nodes' numbers are the extract's own; one without a street takes the way's: it
// is copied into rellenas with it, and marked in reemplazadas to be placed as the copy.
std::vector<TTramoInterpolado> Interpola(const TDatosOsm& d, std::deque<TDireccionOsm>& rellenas,
                                         std::vector<bool>& reemplazadas, TResumenOsm2map& resumen) {
    constexpr int kMaxNumeros = 1000;  // between two nodes; more is a tagging mistake
    std::vector<TTramoInterpolado> r;
    if (d.interpolaciones.empty()) return r;
    std::set<int64_t> usados;
    for (const TInterpolacionOsm& v : d.interpolaciones) usados.insert(v.nodos.begin(), v.nodos.end());
    std::map<int64_t, size_t> por_nodo;
    for (size_t i = 0; i < d.direcciones.size(); ++i) {
        const TDireccionOsm& x = d.direcciones[i];
        if (x.nodo != 0 && usados.count(x.nodo) && Numero(x.numero) > 0) por_nodo.emplace(x.nodo, i);
    }
    std::map<size_t, const TDireccionOsm*> copias;
    for (const TInterpolacionOsm& v : d.interpolaciones) {
        int paso = v.tipo == "odd" || v.tipo == "even" ? 2 : v.tipo == "all" ? 1 : std::atoi(v.tipo.c_str());
        if (paso <= 0) continue;
        size_t previo = 0;
        const TDireccionOsm* a = nullptr;
        for (size_t k = 0; k < v.nodos.size(); ++k) {
            auto it = por_nodo.find(v.nodos[k]);
            if (it == por_nodo.end()) continue;
            const TDireccionOsm* pb = &d.direcciones[it->second];
            if (pb->calle.empty() && pb->lugar.empty() && !v.calle.empty()) {
                if (!reemplazadas[it->second]) {
                    reemplazadas[it->second] = true;
                    rellenas.push_back(*pb);
                    rellenas.back().calle = v.calle;
                    copias[it->second] = &rellenas.back();
                }
                pb = copias[it->second];
            }
            const TDireccionOsm& b = *pb;
            if (a) {
                const int na = Numero(a->numero), nb = Numero(b.numero);
                const int s = nb > na ? paso : -paso;
                if (na != nb && std::abs(nb - na) / paso <= kMaxNumeros) {
                    r.emplace_back();
                    r.back().a = a, r.back().b = &b, r.back().paso = paso;
                    const TAnilloOsm tramo(v.posiciones.begin() + long(previo), v.posiciones.begin() + long(k) + 1);
                    for (int n = na + s; s > 0 ? n < nb : n > nb; n += s) {
                        TDireccionOsm x;
                        std::tie(x.lon, x.lat) = Punto_En(tramo, double(n - na) / double(nb - na));
                        x.numero = std::to_string(n);
                        x.calle = !v.calle.empty() ? v.calle : !a->calle.empty() ? a->calle : b.calle;
                        x.lugar = a->lugar;
                        x.ciudad = !v.ciudad.empty() ? v.ciudad : a->ciudad;
                        x.postal = !v.postal.empty() ? v.postal : a->postal;
                        r.back().numeros.push_back(std::move(x));
                        ++resumen.direcciones_interpoladas;
                    }
                }
            }
            a = &b;
            previo = k;
        }
    }
    return r;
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
    std::string texto;             // the text when it is not the number alone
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
// numbers it holds is the fewest metres, within kEmpate (more numbers held, then a narrower range,
// on ties); a range holding an unplaced number of another arc is never taken. A range's worst miss
// only shrinks as numbers are placed, so no order over these ranges keeps the worst miss smaller by
// more than kEmpate. The margin keeps numbers evenly spaced along an arc (an interpolation's) in
// one range, not one range each, which would cost a step per number.
std::vector<TSegmentoIndice> Segmentos_Numeros(const std::vector<TNumeroCalle>& lista, const TGrafoRed& g) {
    constexpr int kPasos = 40;       // range ends tried each way from a number, in steps of 2
    constexpr double kEmpate = 1.0;  // metres of worst miss that count as the same
    std::vector<TSegmentoIndice> salida;
    for (int paridad = 0; paridad < 2; ++paridad) {
        std::vector<const TNumeroCalle*> grupo;
        std::map<int, size_t> libres;  // the numbers no range places yet, to their index in grupo
        for (const TNumeroCalle& v : lista)
            if ((v.n & 1) == paridad && libres.emplace(v.n, grupo.size()).second) grupo.push_back(&v);
        std::vector<std::vector<TOpcionNumero>> opciones;
        for (const TNumeroCalle* v : grupo) opciones.push_back(Opciones_Numero(*v, g));
        while (!libres.empty()) {
            double mejor_error = 1e300, minimo = 1e300;  // the chosen range's miss; the fewest seen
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
                            if (peor > minimo + kEmpate) return;
                            ++cuenta;
                        }
                        minimo = std::min(minimo, peor);
                        // The chosen range stays unless this one misses clearly less, or the chosen
                        // one is no longer within the margin of the fewest, or on a tie this one
                        // holds more numbers, or as many in a narrower range.
                        if (peor >= mejor_error - kEmpate && mejor_error <= minimo + kEmpate &&
                            (cuenta < mejor_cuenta ||
                             (cuenta == mejor_cuenta && (hi - lo > mejor_ancho || (hi - lo == mejor_ancho && peor >= mejor_error)))))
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
        a.punto = Punto_Interior({l.anillos[0]});
        a.limite = true;
        a.a.idiomas = l.idiomas;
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
                         : p.tipo == "hamlet"  ? 0.002
                                               : 0.003;
        const double rx = r / std::max(0.1, std::cos(p.lat * M_PI / 180.0));
        TAreaOsm a;
        a.a.nombre = p.nombre;
        a.a.idiomas = p.idiomas;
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
    // The city of a point: the smallest city boundary that holds it, else the smallest place
    // node's area that does; with none, the city whose box lies nearest (cercana).
    const size_t fijas = areas.size();
    TRejilla rejilla(d.caja, 0.01);
    for (size_t i = 0; i < fijas; ++i)
        if (areas[i].a.tipo == 8) {
            const double* b = areas[i].a.caja;
            rejilla.Anyade(b[0], b[1], b[2], b[3], uint32_t(i));
        }
    auto ciudad_en = [&](double x, double y) {
        int32_t mejor = -1;
        auto prueba = [&](size_t i) {
            const TAreaOsm& a = areas[i];
            if (a.a.tipo != 8 || !Contiene(a, x, y)) return;
            if (mejor < 0) {
                mejor = int32_t(i);
                return;
            }
            const TAreaOsm& m = areas[size_t(mejor)];
            if ((a.limite && !m.limite) || (a.limite == m.limite && Superficie(a) < Superficie(m))) mejor = int32_t(i);
        };
        for (uint32_t i : rejilla.Celda(rejilla.X(x), rejilla.Y(y))) prueba(i);
        for (size_t i = fijas; i < areas.size(); ++i) prueba(i);
        return mejor;
    };
    auto cercana = [&](double x, double y) {
        int32_t mejor = -1;
        double menor = 1e300;
        for (size_t i = 0; i < areas.size(); ++i) {
            if (areas[i].a.tipo != 8) continue;
            const double* b = areas[i].a.caja;
            const double dx = std::max({b[0] - x, 0.0, x - b[2]}) * std::cos(y * M_PI / 180.0);
            const double dy = std::max({b[1] - y, 0.0, y - b[3]});
            if (dx * dx + dy * dy < menor) menor = dx * dx + dy * dy, mejor = int32_t(i);
        }
        return mejor;
    };
    auto ciudad_nombre = [&](const std::string& n) {
        if (n.empty()) return int32_t(-1);
        const std::string k = Mayusculas(n);
        for (size_t i = 0; i < areas.size(); ++i)
            if (areas[i].a.tipo == 8 && Mayusculas(areas[i].a.nombre) == k) return int32_t(i);
        return int32_t(-1);
    };

    // Streets: every named arc in every city it crosses, a segment without numbers each. An arc
    // outside every city (sueltas) joins its street's numbers, once they are placed, or else the
    // nearest city.
    std::map<std::pair<int32_t, std::string>, TCalleIndice> calles;
    std::map<std::string, std::vector<size_t>> piezas_calle;  // by Clave_Calle
    TAbreviaturas abreviaturas;
    abreviaturas.Lee(d.abreviaturas, Clave_Calle);
    std::vector<size_t> sueltas;
    auto anyade_segmento = [&](int32_t c, const TPiezaRedOsm& p) {
        const TArcoGrafo& a = g.nodos[size_t(p.nodo)].arcos[size_t(p.entrada)];
        TCalleIndice& s = calles[{c, a.nombre}];
        s.area = c;
        s.nombre = a.nombre;
        TSegmentoIndice seg;
        seg.arco = uint32_t(a.carretera) & 0xFFFFFF;
        seg.nodo = uint32_t(
            Primer_Destino(g, p.nodo, a.carretera) == a.destino || a.destino <= 0 ? p.nodo : a.destino);
        s.segmentos.push_back(seg);
    };
    for (size_t k = 0; k < piezas.size(); ++k) {
        const TPiezaRedOsm& p = piezas[k];
        const TArcoGrafo& a = g.nodos[size_t(p.nodo)].arcos[size_t(p.entrada)];
        if (a.nombre.empty()) continue;
        piezas_calle[Clave_Calle(a.nombre)].push_back(k);
        std::vector<int32_t> vistas;
        for (auto [x, y] : p.posiciones) {
            const int32_t c = ciudad_en(x, y);
            if (c < 0 || c > 0xFFFF || std::find(vistas.begin(), vistas.end(), c) != vistas.end()) continue;
            vistas.push_back(c);
            anyade_segmento(c, p);
        }
        if (vistas.empty() && !p.posiciones.empty()) sueltas.push_back(k);
    }
    // Every piece of the network by where it runs, for numbers placed on a place and not a street.
    std::unique_ptr<TRejilla> rejilla_piezas;
    auto pieza_cercana = [&](double x, double y, TProyeccionArco& mejor) {
        constexpr double kCelda = 0.002;
        if (piezas.empty()) return int32_t(-1);
        if (!rejilla_piezas) {
            rejilla_piezas = std::make_unique<TRejilla>(d.caja, kCelda);
            for (size_t k = 0; k < piezas.size(); ++k)
                for (size_t i = 1; i < piezas[k].posiciones.size(); ++i) {
                    const P2 &a = piezas[k].posiciones[i - 1], &b = piezas[k].posiciones[i];
                    rejilla_piezas->Anyade(std::min(a.first, b.first), std::min(a.second, b.second),
                                           std::max(a.first, b.first), std::max(a.second, b.second), uint32_t(k));
                }
        }
        int32_t pieza = -1;
        const int cx = rejilla_piezas->X(x), cy = rejilla_piezas->Y(y);
        // Rings of cells about the point until one holds a piece, and one ring more: a piece in
        // the next ring may lie nearer than one in a corner of this one.
        auto visita = [&](int i, int j) {
            if (i < 0 || j < 0 || i >= rejilla_piezas->nx_ || j >= rejilla_piezas->ny_) return;
            for (uint32_t k : rejilla_piezas->Celda(i, j)) {
                const TProyeccionArco pr = Proyecta(piezas[k].posiciones, {x, y});
                if (pr.distancia < mejor.distancia) mejor = pr, pieza = int32_t(k);
            }
        };
        for (int r = 0, hasta = std::max(rejilla_piezas->nx_, rejilla_piezas->ny_); r <= hasta; ++r) {
            for (int i = cx - r; i <= cx + r; ++i) visita(i, cy - r), r > 0 ? visita(i, cy + r) : void();
            for (int j = cy - r + 1; j <= cy + r - 1; ++j) visita(cx - r, j), visita(cx + r, j);
            if (pieza >= 0 && hasta > r + 1) hasta = r + 1;
        }
        return pieza;
    };

    // House numbers on the nearest arc of their street (matched as the search matches names), or,
    // for a number of a place, on the nearest arc of any road, under the place's name.
    resumen.direcciones_leidas += int(d.direcciones.size());
    std::deque<TDireccionOsm> rellenas;
    std::vector<bool> reemplazadas(d.direcciones.size());
    const std::vector<TTramoInterpolado> tramos = Interpola(d, rellenas, reemplazadas, resumen);
    std::map<std::pair<int32_t, std::string>, std::vector<TNumeroCalle>> numeros;
    std::vector<std::pair<int32_t, size_t>> arcos_ciudad;  // (city, piece) of each number
    struct TUbicacion {
        int32_t ciudad = -1, pieza = -1;
        TProyeccionArco p;
        std::string nombre;  // of the street record
    };
    enum class TUbica { Bien, Sin_Numero, Sin_Calle, Sin_Ciudad, Espera };
    // Where a number goes: its street's nearest piece and its city. Without ultima, a number no
    // city holds or names waits for every city that addr:city makes, then takes the nearest.
    auto ubica = [&](const TDireccionOsm& x, bool ultima, TUbicacion& u) {
        if (Numero(x.numero) <= 0) return TUbica::Sin_Numero;
        auto it = x.calle.empty() ? piezas_calle.end() : piezas_calle.find(Clave_Calle(x.calle));
        // "Bd des Moulins" names the Boulevard des Moulins.
        if (it == piezas_calle.end() && !x.calle.empty())
            for (const std::string& v : abreviaturas.Variantes(Clave_Calle(x.calle), true))
                if ((it = piezas_calle.find(v)) != piezas_calle.end()) break;
        if (it != piezas_calle.end()) {
            for (size_t k : it->second) {
                const TProyeccionArco pr = Proyecta(piezas[k].posiciones, {x.lon, x.lat});
                if (pr.distancia < u.p.distancia) u.p = pr, u.pieza = int32_t(k);
            }
            const TPiezaRedOsm& p = piezas[size_t(u.pieza)];
            u.nombre = g.nodos[size_t(p.nodo)].arcos[size_t(p.entrada)].nombre;
        } else if (!x.lugar.empty()) {
            u.pieza = pieza_cercana(x.lon, x.lat, u.p);
            u.nombre = x.lugar;
        }
        if (u.pieza < 0) return TUbica::Sin_Calle;
        int32_t c = ciudad_nombre(x.ciudad);
        if (c < 0) c = ciudad_en(x.lon, x.lat);
        // A point outside every city's outline takes the city its street's arc lies in.
        const TAnilloOsm& l = piezas[size_t(u.pieza)].posiciones;
        for (size_t k = 0; c < 0 && k < l.size(); ++k) c = ciudad_en(l[k].first, l[k].second);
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
        if (c < 0 && !ultima) return TUbica::Espera;
        if (c < 0) c = cercana(x.lon, x.lat);
        if (c < 0 || c > 0xFFFF) return TUbica::Sin_Ciudad;
        u.ciudad = c;
        if (!x.postal.empty()) {
            std::vector<std::string>& pc = areas[size_t(c)].a.postales;
            if (std::find(pc.begin(), pc.end(), x.postal) == pc.end()) pc.push_back(x.postal);
        }
        return TUbica::Bien;
    };
    std::vector<const TDireccionOsm*> sin_ciudad;
    auto coloca = [&](const TDireccionOsm& x, bool ultima) {
        TUbicacion u;
        switch (ubica(x, ultima, u)) {
            case TUbica::Sin_Numero: ++resumen.direcciones_sin_numero; return;
            case TUbica::Sin_Calle: ++resumen.direcciones_sin_calle; return;
            case TUbica::Sin_Ciudad: ++resumen.direcciones_sin_ciudad; return;
            case TUbica::Espera: sin_ciudad.push_back(&x); return;
            case TUbica::Bien: break;
        }
        const TPiezaRedOsm& p = piezas[size_t(u.pieza)];
        const TArcoGrafo& a = g.nodos[size_t(p.nodo)].arcos[size_t(p.entrada)];
        TNumeroCalle v;
        v.n = Numero(x.numero);
        v.simple = x.numero.find_first_not_of("0123456789") == std::string::npos;
        if (!v.simple) v.texto = x.numero;
        v.desde = p.nodo;
        v.hacia = a.destino;
        v.carretera = a.carretera;
        // The arc's road is the way piece from its node to its destination, and the map's network
        // places and reads positions by metres along that geometry: the fraction is the point's
        // foot on the piece.
        v.fraccion = u.p.fraccion;
        v.lado = u.p.lado;
        for (size_t k = 1; k < p.posiciones.size(); ++k) {
            const P2 e = Local(p.posiciones[k - 1], p.posiciones[k]);
            v.longitud += std::hypot(e.first, e.second);
        }
        numeros[{u.ciudad, u.nombre}].push_back(v);
        arcos_ciudad.emplace_back(u.ciudad, size_t(u.pieza));
    };
    for (size_t i = 0; i < d.direcciones.size(); ++i)
        if (!reemplazadas[i]) coloca(d.direcciones[i], false);
    for (const TDireccionOsm& x : rellenas) coloca(x, false);
    for (size_t i = 0; i < sin_ciudad.size(); ++i) coloca(*sin_ciudad[i], true);
    // An interpolation whose two ends lie along one arc of their street is that arc's range (one
    // for each parity of an odd step), ahead of the street's other ranges: its numbers lie evenly
    // along it, which one range holds exactly. The range runs the whole arc, so it is kept only
    // while it holds no number of the street but its own. Other stretches place their numbers one
    // by one.
    struct TDirecto {
        std::pair<int32_t, std::string> clave;
        std::vector<TSegmentoIndice> segs;
        const TTramoInterpolado* t;
        size_t pieza;
        bool vale = true;
        bool Tiene(int n) const {
            for (const TSegmentoIndice& x : segs)
                for (int k = 0; k < 4; k += 2)
                    if (x.numeros[k] >= 1 && (x.numeros[k] & 1) == (n & 1) &&
                        n >= std::min(x.numeros[k], x.numeros[k + 1]) && n <= std::max(x.numeros[k], x.numeros[k + 1]))
                        return true;
            return false;
        }
    };
    std::vector<TDirecto> directos;
    for (const TTramoInterpolado& t : tramos) {
        TUbicacion ua, ub;
        bool directo = ubica(*t.a, true, ua) == TUbica::Bien && ubica(*t.b, true, ub) == TUbica::Bien &&
                       ua.ciudad == ub.ciudad && ua.pieza == ub.pieza && ua.nombre == ub.nombre &&
                       std::fabs(ua.p.fraccion - ub.p.fraccion) > 1e-6;
        std::vector<TSegmentoIndice> segs;
        if (directo) {
            const TPiezaRedOsm& p = piezas[size_t(ua.pieza)];
            const TArcoGrafo& a = g.nodos[size_t(p.nodo)].arcos[size_t(p.entrada)];
            const double na = Numero(t.a->numero), nb = Numero(t.b->numero);
            // The number at a fraction from the piece's node.
            auto en = [&](double f) { return na + (f - ua.p.fraccion) * (nb - na) / (ub.p.fraccion - ua.p.fraccion); };
            // From the node the reader finds the arc from, the first number there at or past 1.
            int32_t nodo = p.nodo;
            double inicio = en(0), fin = en(1);
            int lado = ua.p.lado;
            const bool desde_nodo = Primer_Destino(g, p.nodo, a.carretera) == a.destino;
            const bool desde_destino = Primer_Destino(g, a.destino, a.carretera) == p.nodo;
            if ((!desde_nodo || inicio < 1) && desde_destino && fin >= 1) {
                nodo = a.destino;
                std::swap(inicio, fin);
                lado = 3 - lado;
            }
            // A range's first number has its parity, up to one number off the line at the node: the
            // numbers must lie close enough for that to stay within a few metres.
            double largo = 0;
            for (size_t k = 1; k < p.posiciones.size(); ++k) {
                const P2 e = Local(p.posiciones[k - 1], p.posiciones[k]);
                largo += std::hypot(e.first, e.second);
            }
            constexpr double kMetrosNumero = 5;
            if (std::fabs(fin - inicio) < 1 || largo / std::fabs(fin - inicio) > kMetrosNumero) directo = false;
            for (int paridad = 0; paridad < (t.paso % 2 ? 2 : 1) && directo; ++paridad) {
                const int base = int(na) + paridad;  // a number of this range's parity
                // The first number: the nearest of that parity to where the line meets the node.
                int F = int(std::lround(inicio));
                if ((F & 1) != (base & 1)) F += (inicio > F ? 1 : -1);
                if (F < 1) F += 2;
                const int L = int(std::lround(F + (fin - inicio)));
                if (F > 32767 || L < -32768 || L > 32767 || F == L || std::fabs(inicio) > 32767) {
                    directo = false;
                    break;
                }
                TSegmentoIndice seg;
                seg.arco = uint32_t(a.carretera) & 0xFFFFFF;
                seg.nodo = uint32_t(nodo);
                const int k = lado == 1 ? 0 : 2;
                seg.numeros[k] = int16_t(F);
                seg.numeros[k + 1] = int16_t(L);
                segs.push_back(seg);
            }
        }
        if (!directo) {
            for (const TDireccionOsm& x : t.numeros) coloca(x, true);
            continue;
        }
        directos.push_back({{ua.ciudad, ua.nombre}, segs, &t, size_t(ua.pieza)});
    }
    for (bool cambio = true; cambio;) {
        cambio = false;
        for (TDirecto& x : directos) {
            if (!x.vale) continue;
            const int na = Numero(x.t->a->numero), nb = Numero(x.t->b->numero);
            bool ajeno = false;
            for (const TNumeroCalle& v : numeros[x.clave]) ajeno = ajeno || (v.n != na && v.n != nb && x.Tiene(v.n));
            for (const TDirecto& y : directos)
                if (&y != &x && y.vale && y.clave == x.clave)
                    for (const TDireccionOsm& z : y.t->numeros) ajeno = ajeno || x.Tiene(Numero(z.numero));
            if (!ajeno) continue;
            x.vale = false;
            cambio = true;
            for (const TDireccionOsm& z : x.t->numeros) coloca(z, true);
        }
    }
    std::map<std::pair<int32_t, std::string>, std::vector<TSegmentoIndice>> rangos;
    std::map<std::pair<int32_t, std::string>, std::vector<int>> en_rangos;
    for (const TDirecto& x : directos) {
        if (!x.vale) continue;
        rangos[x.clave].insert(rangos[x.clave].end(), x.segs.begin(), x.segs.end());
        for (const TDireccionOsm& z : x.t->numeros) en_rangos[x.clave].push_back(Numero(z.numero));
        arcos_ciudad.emplace_back(x.clave.first, x.pieza);
    }
    // Reverse geocoding looks for a position's numbers in the cities whose box holds it: a city's
    // box covers the arcs its numbers lie on, also where addr:city named a city the arc is outside.
    for (auto [c, k] : arcos_ciudad)
        for (auto [x, y] : piezas[k].posiciones) {
            double* caja = areas[size_t(c)].a.caja;
            caja[0] = std::min(caja[0], x), caja[2] = std::max(caja[2], x);
            caja[1] = std::min(caja[1], y), caja[3] = std::max(caja[3], y);
        }
    // The box of a city does not grow over the arcs that join it so: reverse geocoding names the
    // city of a point by the boxes that hold it.
    for (size_t k : sueltas) {
        const TPiezaRedOsm& p = piezas[k];
        const std::string& nombre = g.nodos[size_t(p.nodo)].arcos[size_t(p.entrada)].nombre;
        int32_t c = -1;
        for (auto it = numeros.begin(); it != numeros.end() && c < 0; ++it)
            if (it->first.second == nombre) c = it->first.first;
        if (c < 0) c = cercana(p.posiciones[0].first, p.posiciones[0].second);
        if (c >= 0 && c <= 0xFFFF) anyade_segmento(c, p);
    }
    for (const auto& [clave, r] : rangos) numeros[clave];
    for (auto& [clave, lista] : numeros) {
        if (lista.empty() && rangos[clave].empty()) continue;
        // Where "4" and "4bis" share the number, the plain one's place is kept.
        std::stable_partition(lista.begin(), lista.end(), [](const TNumeroCalle& v) { return v.simple; });
        TCalleIndice& s = calles[clave];
        s.area = clave.first;
        s.nombre = clave.second;
        std::vector<TSegmentoIndice> segs = rangos[clave];
        const std::vector<TSegmentoIndice> sueltos = Segmentos_Numeros(lista, g);
        segs.insert(segs.end(), sueltos.begin(), sueltos.end());
        std::vector<std::string> escritos;
        for (int n : en_rangos[clave]) escritos.push_back(std::to_string(n));
        for (const TNumeroCalle& v : lista) escritos.push_back(v.simple ? std::to_string(v.n) : v.texto);
        std::sort(escritos.begin(), escritos.end());
        const int unicos = int(std::unique(escritos.begin(), escritos.end()) - escritos.begin());
        resumen.direcciones += unicos;
        resumen.direcciones_repetidas += int(escritos.size()) - unicos;
        // Numbered segments first: a number finds its own range before the plain arcs.
        s.segmentos.insert(s.segmentos.begin(), segs.begin(), segs.end());
        // A number that is more than a number ("12b") keeps its text at its own place, on a
        // segment of its arc from a node the reader finds the arc from; the ranges above still
        // place its numeric part where no plain number of that value is.
        for (const TNumeroCalle& v : lista) {
            if (v.simple || std::any_of(s.textos.begin(), s.textos.end(),
                                        [&](const TNumeroTextoIndice& t) { return t.texto == v.texto; }))
                continue;
            const TOpcionNumero o = Opciones_Numero(v, g)[0];
            const uint32_t arco = uint32_t(v.carretera) & 0xFFFFFF;
            size_t k = 0;
            while (k < s.segmentos.size() && (s.segmentos[k].arco != arco || s.segmentos[k].nodo != uint32_t(o.nodo)))
                ++k;
            if (k == s.segmentos.size()) {
                TSegmentoIndice seg;
                seg.arco = arco;
                seg.nodo = uint32_t(o.nodo);
                s.segmentos.push_back(seg);
            }
            if (k > 0xFFFF) continue;
            TNumeroTextoIndice t;
            t.segmento = uint16_t(k);
            t.fraccion = float(o.f);
            t.lado = uint8_t(o.lado);
            t.texto = v.texto;
            s.textos.push_back(std::move(t));
        }
    }
    for (auto& a : areas) {
        indice.areas.push_back(std::move(a.a));
    }
    // A street's names in other languages are streets of their own in its city, over the same
    // segments and numbers, so that a search in any of them finds it; a name that is already a
    // street of that city keeps its own.
    std::vector<TCalleIndice> otras;
    for (const auto& [k, s] : calles) {
        auto it = d.idiomas_calles.find(k.second);
        if (it == d.idiomas_calles.end()) continue;
        for (const std::string& n : it->second) {
            if (calles.count({k.first, n})) continue;
            otras.push_back(s);
            otras.back().nombre = n;
            otras.back().otro_nombre = true;
        }
    }
    for (TCalleIndice& s : otras) {
        const std::pair<int32_t, std::string> k{s.area, s.nombre};
        calles.emplace(k, std::move(s));
    }
    for (auto& [k, s] : calles) indice.calles.push_back(std::move(s));

    // POIs: named points by name and layer, each place of that name one position.
    // Their names in other languages follow, as records of their own, after every point's own name.
    std::map<std::pair<std::string, int32_t>, size_t> pois;
    auto anyade_poi = [&](const std::string& nombre, const TEntidadOsm& e) {
        if (e.tipo != 1 || nombre.empty() || e.anillos.empty() || e.anillos[0].empty()) return;
        auto [it, nuevo] = pois.try_emplace({nombre, e.capa}, indice.pois.size());
        if (nuevo) {
            TPOIIndice p;
            p.nombre = nombre;
            p.categoria = e.capa;
            indice.pois.push_back(std::move(p));
        }
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(e.anillos[0][0].first, e.anillos[0][0].second));
        indice.pois[it->second].lugares.emplace_back(c.lon, c.lat);
    };
    for (const TEntidadOsm& e : d.entidades) anyade_poi(e.nombre, e);
    for (const TNombreIdiomaOsm& n : d.nombres_idiomas)
        if (n.entidad < d.entidades.size()) anyade_poi(n.nombre, d.entidades[n.entidad]);
    // The map's own keyboard: the default one with a key for each letter its places and streets use.
    std::vector<std::string> nombres;
    for (const TAreaIndice& a : indice.areas) nombres.push_back(a.nombre);
    for (const TCalleIndice& s : indice.calles) nombres.push_back(s.nombre);
    indice.teclado = Teclado_Nombres(TIdiomaDef::GetStaticCountryKeyboard(), nombres);
    indice.version = 8;
    indice.codepage = 65001;
    indice.con_pois = true;
}
