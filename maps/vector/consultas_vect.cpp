// Queries on one decoded cell: the feature at or nearest to a position (taps, matching a heading
// to a road, the link under a position), the next point of interest near a position, by layer and
// name. Distances are in grid units of the cell.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/numeric/numeros.h"
#include "base/numeric/vectores.h"
#include "elements/capas/capa_polilineas.h"
#include "maps/vector/dib_vect.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Gives names a common form for comparison, without case or accents; null becomes the empty
// string. The second upper-casing makes the result upper case whatever the accent step writes.
DString Normaliza(const char* t) {
    DString s(t ? t : "");
    s.A_Mayusculas();
    s.SimplificaAcentosEnyesEtc();
    s.A_Mayusculas();
    return s;
}

}  // namespace

void TDibVect::Calcula_Direcciones() {
    // Computed once, on first need, by whichever thread comes first. The acquire here pairs with
    // the release store at the end, so a thread that sees the flag also sees the finished table;
    // the second test under the lock stops a repeat.
    if (direcciones_hechas_.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> l(direcciones_cerrojo_);
    if (direcciones_hechas_.load(std::memory_order_relaxed)) return;
    std::vector<uint8_t> d(size_t(num_puntos), 0);
    for (const TRegistroVect& r : registros) {
        // A record whose points do not fit the cell is skipped, which keeps the writes to d in
        // range.
        if (r.primer_punto < 0 || r.primer_punto + r.n_puntos > num_puntos) continue;
        for (int k = 0; k + 1 < r.n_puntos; ++k) {
            double x0, y0, x1, y1;
            Punto_Mapa(r.primer_punto + k, x0, y0);
            Punto_Mapa(r.primer_punto + k + 1, x1, y1);
            const double dx = x1 - x0, dy = y1 - y0;
            // Turns the angle into a bearing that starts at +y and grows towards +x, in steps of
            // two degrees to fit a byte. A segment along +x has angle 0, bearing 90 and is stored
            // as 45. Segments with almost no length are treated as pointing along +x. The last
            // point of a record starts no segment and keeps 0.
            const double a = dx * dx + dy * dy > 1e-6 ? std::atan2(dy, dx) : 0.0;
            double b = kPi / 2 - a;
            while (b < 0) b += 2 * kPi;
            while (b >= 2 * kPi) b -= 2 * kPi;
            int grados = Trunca_Int32(b * 180.0 / kPi);
            if (r.sentido_inverso) {
                grados += 180;
                if (grados > 360) grados -= 360;
            }
            // The modulo handles a full turn: bearing 180 reversed gives 360, which the test above
            // lets through, and 360 / 2 = 180 becomes 0.
            d[size_t(r.primer_punto + k)] = static_cast<uint8_t>((grados / 2) % 180);
        }
    }
    direcciones_ = std::move(d);
    direcciones_hechas_.store(true, std::memory_order_release);
}

// Degrees between a heading and a segment's bearing, 0 to 180. Heading 350 against 10 gives 340,
// wrapped to -20, so 20. A record without a one-way flag may be travelled both ways, so the
// opposite bearing counts too: 190 against 10 gives 0. Calcula_Direcciones must have run, as the
// table is indexed unchecked.
int TDibVect::Diferencia_Rumbo(int rumbo, int registro, int punto) const {
    const TRegistroVect& r = registros[size_t(registro)];
    const int b = direcciones_[size_t(r.primer_punto + punto)] * 2;
    auto envuelve = [](int d) {
        while (d > 180) d -= 360;
        while (d < -180) d += 360;
        return std::abs(d);
    };
    const int d = envuelve(rumbo - b);
    if (r.sentido_directo || r.sentido_inverso) return d;
    return std::min(d, envuelve(rumbo - (b + 180)));
}

// The fraction of posicion is dropped, giving the bearing of the segment that starts at that
// point; -1 means no table or a point outside the cell.
float TDibVect::Angulo_Punto(int registro, float posicion) const {
    if (!Tiene_Direcciones()) return -1.0f;
    const TRegistroVect& r = registros[size_t(registro)];
    const int i = r.primer_punto + static_cast<int>(posicion);
    if (i < 0 || i >= num_puntos) return -1.0f;
    return direcciones_[size_t(i)] * 2.0f;
}

// mejor goes in as the squared distance to beat and comes out lowered on a hit, so a caller can
// pass it from record to record. Bit 1 of pruebas tests the vertices, bit 2 the segments; posicion
// is the vertex, or the segment's first point.
bool TDibVect::Distancia_Registro(int registro, double px, double py, float& posicion, float& mejor, int pruebas,
                                  int rumbo, double* cercano) const {
    const TRegistroVect& r = registros[size_t(registro)];
    posicion = -1.0f;
    if (r.n_puntos == 0 || r.primer_punto < 0 || r.primer_punto + r.n_puntos > num_puntos) return false;
    const bool con_rumbo = rumbo > 0 && Tiene_Direcciones() && r.n_puntos >= 2;
    bool hallado = false;
    double nx = 0, ny = 0;
    bool con_cercano = false;
    if (pruebas & 1) {
        for (int j = 0; j < r.n_puntos; ++j) {
            int32_t x, y;
            Punto_Rejilla(r.primer_punto + j, x, y);
            float d2 = float(x - px) * float(x - px) + float(y - py) * float(y - py);
            if (con_rumbo) {
                // With a heading, degrees off course are added to the distance: 20 degrees off at
                // distance 5 scores 25, kept as 625. The index stops at the last segment because
                // the final point has no bearing of its own.
                const float h = float(Diferencia_Rumbo(rumbo, registro, std::min(j, r.n_puntos - 2)));
                const float s = h + std::round(std::sqrt(d2));
                d2 = s * s;
            }
            if (d2 < mejor) {
                hallado = true;
                posicion = float(j);
                mejor = d2;
                nx = x, ny = y;
                con_cercano = true;
            }
        }
    }
    if (mejor < 0) mejor = 0;
    if (pruebas & 2) {
        float L = std::sqrt(mejor);
        for (int j = 0; j + 1 < r.n_puntos; ++j) {
            int32_t ax, ay, bx, by;
            Punto_Rejilla(r.primer_punto + j, ax, ay);
            Punto_Rejilla(r.primer_punto + j + 1, bx, by);
            // Cheap rejection by the segment's box widened by the best score. The heading only
            // adds to the distance, so a segment farther away than L cannot win.
            if (px < std::min(ax, bx) - L || px > std::max(ax, bx) + L || py < std::min(ay, by) - L ||
                py > std::max(ay, by) + L)
                continue;
            vector2D pie;
            const float d = static_cast<float>(Distancia_Punto_Segmento(vector2D::XY(px, py), vector2D::XY(ax, ay), vector2D::XY(bx, by), &pie));
            // Written as a negation so that NaN is rejected along with negative distances.
            if (!(d > -0.0001f)) continue;
            const float dd = con_rumbo ? float(Diferencia_Rumbo(rumbo, registro, j)) + d : d;
            if (dd < L) {
                hallado = true;
                posicion = float(j);
                L = dd;
                mejor = dd * dd;
                nx = pie.x, ny = pie.y;
                con_cercano = true;
            } else if (d < L) {
                nx = pie.x, ny = pie.y;
                con_cercano = true;
            }
        }
    }
    if (hallado && cercano && con_cercano) {
        const vector2D m = rejilla_a_mapa.Transforma(vector2D::XY(nx, ny));
        cercano[0] = m.x;
        cercano[1] = m.y;
    }
    return hallado;
}

void TDibVect::Busca_Elemento(double x, double y, int& indice, float& posicion, float tolerancia, float escala,
                              bool solo_enlaces, float rumbo_rad, double* cercano, bool con_puntos) {
    indice = -1;
    posicion = 0;
    int rumbo = -1;
    if (rumbo_rad > 0.001f) {
        Calcula_Direcciones();
        rumbo = Trunca_Int32(rumbo_rad * 180.0 / kPi);
    }
    // A damaged cell's corners and a caller's tolerance may be anything, NaN included.
    const int alto = std::max(1, Trunca_Int32(std::fabs(esquinas[3] - esquinas[1])));
    // Converts the tolerance, at least 2 map units, to grid units: 10 units in a cell 1000 high
    // with maximo 4093 gives 40. Points get four times the squared limit, so twice the reach.
    const int t = Trunca_Int32(double(std::max(2, Trunca_Int32(tolerancia))) * maximo / alto);
    float cota_lineas = float(t) * float(t), cota_areas = cota_lineas, cota_puntos = 4.0f * cota_lineas;
    int margen = t;
    const vector2D g = mapa_a_rejilla.Transforma(vector2D::XY(x, y));
    int area = -1, punto = -1;
    double c_area[2] = {0, 0}, c_punto[2] = {0, 0}, c_linea[2] = {0, 0};
    // Goes from the last record to the first, and a hit must be strictly closer, so of two equally
    // near records of a kind the later one wins.
    for (int i = num_registros - 1; i >= 0; --i) {
        const TRegistroVect& r = registros[size_t(i)];
        if (!solo_enlaces && r.capa && !r.capa->Visible_Escala(escala, 0)) continue;
        const int m = (r.Es_Punto() && con_puntos) ? 10 * margen : margen;
        if (g.x < r.caja[0] - m || g.x > r.caja[2] + m || g.y < r.caja[1] - m || g.y > r.caja[3] + m) continue;
        float pos = 0;
        if (r.Es_Punto()) {
            if (!con_puntos) continue;
            if (Distancia_Registro(i, g.x, g.y, pos, cota_puntos, 3, -1, c_punto)) punto = i;
        } else if (r.Es_Poligono()) {
            if (solo_enlaces) continue;
            if (Distancia_Registro(i, g.x, g.y, pos, cota_areas, 3, rumbo, c_area)) {
                area = i;
                margen = Trunca_Int32(std::round(std::sqrt(cota_areas)));
            }
        } else {
            if (solo_enlaces && r.id_enlace == kSinEnlace) continue;
            if (Distancia_Registro(i, g.x, g.y, pos, cota_lineas, 3, rumbo, c_linea)) {
                indice = i;
                posicion = pos;
                margen = Trunca_Int32(std::round(std::sqrt(cota_lineas)));
            }
        }
    }
    const double* c = indice >= 0 ? c_linea : nullptr;
    // Lines come before areas, and a point beats both unless only links are wanted, whatever their
    // distances.
    if (indice < 0 && area >= 0) {
        indice = area;
        posicion = 0;
        c = c_area;
    }
    if (!solo_enlaces && punto >= 0) {
        indice = punto;
        posicion = 0;
        c = c_punto;
    }
    if (c && cercano) {
        cercano[0] = c[0];
        cercano[1] = c[1];
    }
}

void TDibVect::Busca_Siguiente_Punto(double x, double y, int& indice, float& posicion) const {
    const vector2D g = mapa_a_rejilla.Transforma(vector2D::XY(x, y));
    // Resumes after indice, so repeated calls step through the points near a position; start with
    // -1. An unchanged indice means there are no more. The limit of 33 is a squared distance,
    // about 5.7 grid units.
    for (int i = std::max(indice + 1, 0); i < num_registros; ++i) {
        const TRegistroVect& r = registros[size_t(i)];
        if (!r.Es_Punto() || !r.capa) continue;
        int32_t px, py;
        Punto_Rejilla(r.primer_punto, px, py);
        const double d2 = (px - g.x) * (px - g.x) + (py - g.y) * (py - g.y);
        if (d2 < 33) {
            indice = i;
            posicion = 0;
            return;
        }
    }
}

void TDibVect::Busca_Siguiente_Punto_Nombre(double x, double y, int& indice, float& posicion, float radio,
                                            const DString& nombre, int capa, double* cercano) const {
    const vector2D g = mapa_a_rejilla.Transforma(vector2D::XY(x, y));
    const DString buscado = nombre.IsEmpty() ? DString() : Normaliza(nombre.c_str());
    for (int i = std::max(indice + 1, 0); i < num_registros; ++i) {
        const TRegistroVect& r = registros[size_t(i)];
        if (!r.Es_Punto() || !r.capa) continue;
        if (capa != -1 && r.capa->id != capa) continue;
        float mejor = radio * radio, pos = 0;
        // Distance is tested before the name, since normalizing a text costs more. The match must
        // be the whole name, and cercano describes the result only when indice has changed.
        if (!Distancia_Registro(i, g.x, g.y, pos, mejor, 3, -1, cercano)) continue;
        if (!nombre.IsEmpty() && !(Normaliza(Texto(i)) == buscado)) continue;
        indice = i;
        posicion = 0;
        return;
    }
}
