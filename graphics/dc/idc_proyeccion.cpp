// Screen points of a perspective map view: homogeneous points projected by their w, and polylines
// whose points lie behind the viewer clipped onto a screen row.
#include <cmath>
#include <vector>

#include "graphics/dc/idc.h"
#include "graphics/dc/transformaciones.h"

namespace {

int Entero(double v) {
    if (!(v == v)) return 0;
    if (v > 2147483647.0) return INT32_MAX;
    if (v < -2147483648.0) return INT32_MIN;
    return static_cast<int>(v);
}

TPointIG A_Punto(const vector2D& v) {
    return TPointIG(Entero(v.x), Entero(v.y));
}

vector2D A_Vector(const TPointIG& p) {
    return vector2D::XY(p.x, p.y);
}

}  // namespace

// Slides p along the line through p and q until it sits on row limite; q stays fixed. With p = (0,
// 0), q = (10, 20) and limite 5, the slope is 0.5 and x = 10 + 0.5 * (5 - 20) = 2.5, truncated to
// 2.
void Corta_Horizontal(vector2D& p, const vector2D& q, double limite) {
    if (p.x == q.x) {
        p.y = limite;
        return;
    }
    // A horizontal line has no single crossing with the row and would divide by zero below, so p
    // stays as it was.
    if (p.y == q.y) return;
    const float pendiente = static_cast<float>(p.x - q.x) / static_cast<float>(p.y - q.y);
    p.x = std::trunc(static_cast<float>(q.x) + pendiente * static_cast<float>(limite - q.y));
    p.y = limite;
}

// The z of a and b serves as w. On false, pa and pb are left unwritten.
bool IDC::Proyecta_Segmento_W(const vector3D& a, const vector3D& b, TPointIG& pa, TPointIG& pb) {
    if (!Vista_Perspectiva()) {
        pa = TPointIG(Entero(a.x), Entero(a.y));
        pb = TPointIG(Entero(b.x), Entero(b.y));
        return true;
    }
    if (a.z < 0 && b.z < 0) return false;
    // Past this test at least one end has w > 0, which the rest of the function relies on.
    if (!(a.z > 0) && !(b.z > 0)) return false;
    // An end at w = 0 lies at infinity along (x, y): any point far along that direction from the
    // other end gives the same line.
    auto proyecta = [](const vector3D& p, const vector2D& otro) {
        if (p.z != 0) return vector2D::XY(p.x / p.z, p.y / p.z);
        return vector2D::XY(otro.x + p.x * 1e6, otro.y + p.y * 1e6);
    };
    // The (0, 0) placeholder is never used as the other end: proyecta runs only for an end not in
    // front, and then its partner is.
    const vector2D va0 = a.z > 0 ? vector2D::XY(a.x / a.z, a.y / a.z) : vector2D::XY(0, 0);
    const vector2D vb0 = b.z > 0 ? vector2D::XY(b.x / b.z, b.y / b.z) : vector2D::XY(0, 0);
    vector2D va = a.z > 0 ? va0 : proyecta(a, vb0);
    vector2D vb = b.z > 0 ? vb0 : proyecta(b, va0);
    // The end behind the viewer comes forward to the bottom of the view.
    const double fondo = GetClientRect().bottom;
    // At most one of these cuts runs, so the fixed end is a true projection. A negative w mirrors
    // the point but keeps it on the same line: (100, 200, -1) gives (-100, -200), and with the
    // other end at (50, 100) and fondo 400 it moves to (200, 400).
    if (!(a.z > 0)) Corta_Horizontal(va, vb, fondo);
    if (!(b.z > 0)) Corta_Horizontal(vb, va, fondo);
    pa = A_Punto(va);
    pb = A_Punto(vb);
    return true;
}

// A nonzero mark keeps a point unchanged; a zero mark moves it to row limite. With inserta and
// cerrado set, n can grow by one, so both arrays then need room for n + 1 entries.
void Recorta_Puntos_W(int& n, int limite, bool cerrado, TPointIG* puntos, uint8_t* marcas, bool inserta) {
    if (!puntos || !marcas || n < 1) return;
    if (!cerrado)
        for (int i = 0; i < n; ++i)
            if (puntos[i].y > limite) marcas[i] = 0;
    // Crossings are taken from the points as they came in.
    const std::vector<TPointIG> origen(puntos, puntos + n);
    // Copied after the row test above, so in an open polyline points past limite count as unmarked
    // for their neighbours too.
    const std::vector<uint8_t> marcado(marcas, marcas + n);
    std::vector<TPointIG> salida;
    std::vector<uint8_t> salida_marcas;
    salida.reserve(static_cast<size_t>(n) + 1);
    salida_marcas.reserve(static_cast<size_t>(n) + 1);
    auto cruce = [&](int i, int vecino) {
        vector2D p = A_Vector(origen[i]);
        Corta_Horizontal(p, A_Vector(origen[vecino]), limite);
        return A_Punto(p);
    };
    for (int i = 0; i < n; ++i) {
        if (marcado[i]) {
            salida.push_back(origen[i]);
            salida_marcas.push_back(marcado[i]);
            continue;
        }
        int ant = i > 0 ? i - 1 : cerrado ? n - 1 : -1;
        int sig = i + 1 < n ? i + 1 : cerrado ? 0 : -1;
        // A closed polyline of one point would otherwise be its own neighbour.
        if (ant == i) ant = -1;
        if (sig == i) sig = -1;
        const bool con_ant = ant >= 0 && marcado[ant], con_sig = sig >= 0 && marcado[sig];
        if (con_ant && con_sig) {
            TPointIG a = cruce(i, ant), b = cruce(i, sig);
            // One point between two kept neighbours has two crossings. Clearing inserta limits the
            // split to the first such point; later ones collapse to the midpoint of their
            // crossings.
            if (inserta && cerrado) {
                salida.push_back(a);
                salida.push_back(b);
                salida_marcas.push_back(0);
                salida_marcas.push_back(0);
                inserta = false;
            } else {
                // The sum is taken in 64 bits because two saturated coordinates would overflow an
                // int.
                salida.push_back(TPointIG(static_cast<int>((int64_t(a.x) + b.x) / 2), limite));
                salida_marcas.push_back(0);
            }
        } else if (con_ant || con_sig) {
            salida.push_back(cruce(i, con_ant ? ant : sig));
            salida_marcas.push_back(0);
        } else {
            // With no kept neighbour there is no crossing to compute, so the point keeps its x and
            // only changes row.
            salida.push_back(TPointIG(origen[i].x, limite));
            salida_marcas.push_back(0);
        }
    }
    n = static_cast<int>(salida.size());
    for (int i = 0; i < n; ++i) {
        puntos[i] = salida[i];
        marcas[i] = salida_marcas[i];
    }
}

void IDC::Polyline_W(int& n, int limite, bool cerrado) {
    if (!puntos_ || !aux_ || n < 1 || n > cap_puntos_ || n > cap_aux_) return;
    // Without a spare slot in both buffers the split is turned off and n stays the same.
    const bool hueco = n + 1 <= cap_puntos_ && n + 1 <= cap_aux_;
    Recorta_Puntos_W(n, limite, cerrado, puntos_, aux_, cerrado && hueco);
}

void IDC::PolylineTrapz_Perspectiva(const TPointIG* pts, int n, double factor, int minimo) {
    if (!pts || n < 2) return;
    TInterfaceGraficoCVAR* t = dynamic_cast<TInterfaceGraficoCVAR*>(this);
    std::vector<int> anchos(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Width follows the map scale at each point when this object is a TInterfaceGraficoCVAR;
        // otherwise factor alone sets it. A factor of 2.5 at scale 1 gives 2, which a minimo of 3
        // raises to 3.
        int w = Entero(factor * (t ? t->Escala_Mapa(pts[i]) : 1.0));
        anchos[i] = w < minimo ? minimo : w;
    }
    PolylineTrapz(pts, anchos.data(), n, false, 0);
}
