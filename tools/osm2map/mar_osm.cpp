// The sea of an extract, closed from its coastline ways within the extract's box.
#include <algorithm>
#include <cmath>
#include <map>

#include "tools/osm2map/osm2map.h"

namespace {

using P2 = std::pair<double, double>;

// Where a point of the border lies along it, clockwise from the north-west corner (x east, y north).
class TBorde {
  public:
    // Needs c[2] > c[0] and c[3] > c[1], which Mar_Osm checks before it builds one.
    explicit TBorde(const double c[4]) : c_{c[0], c[1], c[2], c[3]}, w_(c[2] - c[0]), h_(c[3] - c[1]) {}
    double Perimetro() const { return 2 * (w_ + h_); }
    // Picks the nearest side, then measures along it, clamped so that rounding cannot run past a
    // corner. In a box 0, 0, 4, 2 the point (4, 1) lies on the east side at 4 + 1 = 5. On a tie
    // the earlier side wins, so the north-west corner is 0 and not the perimeter.
    double Posicion(const P2& p) const {
        const double d[4] = {std::fabs(p.second - c_[3]), std::fabs(p.first - c_[2]),
                             std::fabs(p.second - c_[1]), std::fabs(p.first - c_[0])};
        const int lado = int(std::min_element(d, d + 4) - d);
        switch (lado) {
            case 0:
                return std::clamp(p.first - c_[0], 0.0, w_);
            case 1:
                return w_ + std::clamp(c_[3] - p.second, 0.0, h_);
            case 2:
                return w_ + h_ + std::clamp(c_[2] - p.first, 0.0, w_);
            default:
                return 2 * w_ + h_ + std::clamp(p.second - c_[1], 0.0, h_);
        }
    }
    // The corners strictly after a and up to b going clockwise (b may be a full turn on).
    void Esquinas(double a, double b, TAnilloOsm& out) const {
        // The north-west corner stands at the end of the turn here, so that a stretch running past
        // it meets it in order.
        const double e[4] = {w_, w_ + h_, 2 * w_ + h_, Perimetro()};
        const P2 p[4] = {{c_[2], c_[3]}, {c_[2], c_[1]}, {c_[0], c_[1]}, {c_[0], c_[3]}};
        // The second turn serves stretches that cross the north-west corner. With a box 4 by 2,
        // going from 11 to 17 gives the corners at 12 and 16, north-west and then north-east.
        for (int vuelta = 0; vuelta < 2; ++vuelta)
            for (int i = 0; i < 4; ++i) {
                const double t = e[i] + vuelta * Perimetro();
                if (t > a && t < b) out.push_back(p[i]);
            }
    }
    bool En_Borde(const P2& p) const {
        const double tol = 1e-9 * std::max(1.0, std::max(w_, h_));
        return std::fabs(p.first - c_[0]) < tol || std::fabs(p.first - c_[2]) < tol ||
               std::fabs(p.second - c_[1]) < tol || std::fabs(p.second - c_[3]) < tol;
    }
    // The nearest point of the border, straight out from p.
    P2 Proyecta(const P2& p) const {
        // Signed distances, meant for a point inside the box, where all four are positive and the
        // smallest names the nearest side.
        const double d[4] = {p.first - c_[0], c_[2] - p.first, p.second - c_[1], c_[3] - p.second};
        const int lado = int(std::min_element(d, d + 4) - d);
        switch (lado) {
            case 0:
                return {c_[0], p.second};
            case 1:
                return {c_[2], p.second};
            case 2:
                return {p.first, c_[1]};
            default:
                return {p.first, c_[3]};
        }
    }
    // Strict on all sides: a point on the border is not inside, so callers that accept it also ask
    // En_Borde.
    bool Dentro(const P2& p) const {
        return p.first > c_[0] && p.first < c_[2] && p.second > c_[1] && p.second < c_[3];
    }

  private:
    // West, south, east, north.
    double c_[4];
    double w_, h_;
};

// The coastline ways joined end to start through their shared nodes.
std::vector<TCostaOsm> Une(const std::vector<TCostaOsm>& costas) {
    std::vector<TCostaOsm> r;
    // Way indices by first node; a multimap, since several ways may start at the same node.
    std::multimap<int64_t, size_t> por_inicio;
    for (size_t i = 0; i < costas.size(); ++i)
        if (costas[i].nodos.size() >= 2 && costas[i].nodos.size() == costas[i].posiciones.size())
            por_inicio.emplace(costas[i].nodos.front(), i);
    std::vector<bool> usada(costas.size(), false);
    for (size_t i = 0; i < costas.size(); ++i) {
        if (usada[i] || costas[i].nodos.size() < 2 || costas[i].nodos.size() != costas[i].posiciones.size())
            continue;
        usada[i] = true;
        TCostaOsm l = costas[i];
        // Grows the chain at its end until it closes into a ring or no unused way starts at its
        // last node.
        for (bool sigue = true; sigue && l.nodos.front() != l.nodos.back();) {
            sigue = false;
            auto [a, b] = por_inicio.equal_range(l.nodos.back());
            for (auto k = a; k != b; ++k)
                if (!usada[k->second]) {
                    const TCostaOsm& s = costas[k->second];
                    usada[k->second] = true;
                    // The first node of s is already the last of l, so it is skipped; nodes and
                    // positions must stay the same length.
                    l.nodos.insert(l.nodos.end(), s.nodos.begin() + 1, s.nodos.end());
                    l.posiciones.insert(l.posiciones.end(), s.posiciones.begin() + 1, s.posiciones.end());
                    sigue = true;
                    break;
                }
        }
        r.push_back(std::move(l));
    }
    // Chains taken from the middle: one whose end is another's start joins it.
    for (bool cambio = true; cambio;) {
        // Needed when a later way precedes an earlier chain: with 2-3 listed before 1-2, the first
        // pass leaves both apart and this one joins them into 1-2-3. Each join removes one chain,
        // so the loop ends.
        cambio = false;
        for (size_t i = 0; i < r.size() && !cambio; ++i) {
            if (r[i].nodos.front() == r[i].nodos.back()) continue;
            for (size_t j = 0; j < r.size() && !cambio; ++j)
                if (j != i && r[j].nodos.front() != r[j].nodos.back() &&
                    r[i].nodos.back() == r[j].nodos.front()) {
                    r[i].nodos.insert(r[i].nodos.end(), r[j].nodos.begin() + 1, r[j].nodos.end());
                    r[i].posiciones.insert(r[i].posiciones.end(), r[j].posiciones.begin() + 1,
                                           r[j].posiciones.end());
                    // Erasing shifts the indices, so both scans stop and start afresh.
                    r.erase(r.begin() + long(j));
                    cambio = true;
                }
        }
    }
    return r;
}

}  // namespace

// Shoelace sum, positive for a counterclockwise ring and negative for a clockwise one. The last
// point is linked to the first, so a repeated closing point adds nothing. (0,0), (2,0), (2,1),
// (0,1) sums to 4 and gives 2.
double Area_Anillo_Osm(const TAnilloOsm& a) {
    double s = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto& p = a[i];
        const auto& q = a[(i + 1) % a.size()];
        s += p.first * q.second - q.first * p.second;
    }
    return s / 2;
}

std::vector<TEntidadOsm> Mar_Osm(const std::vector<TCostaOsm>& costas, const double caja[4]) {
    std::vector<TEntidadOsm> mar;
    // Written as a negation so that NaN bounds are turned away along with empty boxes.
    if (!(caja[2] > caja[0] && caja[3] > caja[1])) return mar;
    const TBorde borde(caja);
    std::vector<TAnilloOsm> islas, aguas, trozos;
    for (const TCostaOsm& l : Une(costas)) {
        TAnilloOsm p = l.posiciones;
        // Four points are the least for a closed ring: three corners and the first one again.
        const bool cerrada = l.nodos.front() == l.nodos.back() && p.size() >= 4;
        const bool dentro = std::none_of(p.begin(), p.end(),
                                         [&](const P2& q) { return !borde.Dentro(q) && !borde.En_Borde(q); });
        // Coastlines keep land on their left, so a counterclockwise ring is an island and a
        // clockwise one encloses water.
        if (cerrada && dentro) {
            (Area_Anillo_Osm(p) > 0 ? islas : aguas).push_back(std::move(p));
            continue;
        }
        if (cerrada) {
            // A ring the border cuts: from a point outside, so that its pieces come out whole.
            p.pop_back();
            // The repeated closing point is dropped before turning the ring, or it would end up
            // doubled in the middle; the new first point is repeated afterwards to close it again.
            const auto fuera =
                std::find_if(p.begin(), p.end(), [&](const P2& q) { return !borde.Dentro(q); });
            if (fuera != p.end()) std::rotate(p.begin(), fuera, p.end());
            p.push_back(p.front());
        }
        for (TAnilloOsm& t : Recorta_Linea_Osm(p, caja)) {
            // An end inside the box: carried straight on to the nearest side.
            if (!borde.En_Borde(t.front())) t.insert(t.begin(), borde.Proyecta(t.front()));
            if (!borde.En_Borde(t.back())) t.push_back(borde.Proyecta(t.back()));
            trozos.push_back(std::move(t));
        }
    }
    std::vector<TAnilloOsm> exteriores;
    if (!trozos.empty()) {
        // Each piece leaves the box with water on its right: the sea follows the border clockwise
        // from there to the next piece that enters.
        const double P = borde.Perimetro();
        // Border positions where each piece starts and ends, indexed like trozos.
        std::vector<double> entrada(trozos.size()), salida(trozos.size());
        for (size_t i = 0; i < trozos.size(); ++i)
            entrada[i] = borde.Posicion(trozos[i].front()), salida[i] = borde.Posicion(trozos[i].back());
        std::vector<bool> hecho(trozos.size(), false);
        for (size_t i = 0; i < trozos.size(); ++i) {
            if (hecho[i]) continue;
            TAnilloOsm anillo;
            size_t k = i;
            // Follows piece after piece until it comes back to one already used.
            for (size_t pasos = 0; pasos <= trozos.size() && !hecho[k]; ++pasos) {
                hecho[k] = true;
                anillo.insert(anillo.end(), trozos[k].begin(), trozos[k].end());
                size_t siguiente = k;
                double mejor = 1e300;
                for (size_t j = 0; j < trozos.size(); ++j) {
                    double d = entrada[j] - salida[k];
                    if (d < 0) d += P;
                    // The starting piece stays a candidate although used, since reaching it closes
                    // the ring; so there is always a next piece. In a box 0, 0, 4, 2 a lone piece
                    // from (0, 1) to (4, 1) leaves at 5 and enters at 11: d is 6, and the two
                    // southern corners close the sea below it.
                    if (d < mejor && (!hecho[j] || j == i)) mejor = d, siguiente = j;
                }
                borde.Esquinas(salida[k], salida[k] + mejor, anillo);
                k = siguiente;
            }
            if (anillo.size() >= 3) exteriores.push_back(std::move(anillo));
        }
    } else if (!islas.empty()) {
        // With islands and no piece at the border, the whole box is sea around them. With no
        // islands either, nothing shows that the box is sea, so no outer ring is made.
        exteriores.push_back(
            {{caja[0], caja[3]}, {caja[2], caja[3]}, {caja[2], caja[1]}, {caja[0], caja[1]}});
    }
    // In each area the first ring is the outer one and the rest are its holes.
    std::vector<std::vector<TAnilloOsm>> areas;
    for (TAnilloOsm& e : exteriores) areas.push_back({std::move(e)});
    for (TAnilloOsm& isla : islas)
        for (auto& a : areas)
            if (Dentro_Anillo_Osm(a[0], isla[0].first, isla[0].second)) {
                // An island goes to the first area that holds its first point; one that falls in
                // no area is dropped.
                a.push_back(std::move(isla));
                break;
            }
    for (TAnilloOsm& agua : aguas) areas.push_back({std::move(agua)});
    const double area_caja = (caja[2] - caja[0]) * (caja[3] - caja[1]);
    for (auto& a : areas) {
        // An island that fills the box leaves no sea.
        double area = std::fabs(Area_Anillo_Osm(a[0]));
        for (size_t h = 1; h < a.size(); ++h) area -= std::fabs(Area_Anillo_Osm(a[h]));
        if (area <= 1e-9 * area_caja) continue;
        TEntidadOsm e;
        e.capa = kCapaMarOsm;
        e.tipo = 3;
        e.nivel = 2;
        // Moved only now, since the area above is measured on these rings.
        e.anillos = std::move(a);
        mar.push_back(std::move(e));
    }
    return mar;
}
