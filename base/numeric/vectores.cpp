/*
 * Vector lengths, normalisation and polar forms, with the distance and intersection tests built on
 * them. Lengths are checked against small fixed tolerances before a division by them. The
 * point-to-segment distance finds the foot of the perpendicular and then classifies it along the
 * segment, while the 3D point-to-line distance is reduced to a line and plane intersection, solved
 * as a 3x3 system.
 */
#include "base/numeric/vectores.h"

#include <cmath>

#include "base/numeric/matrices.h"

vector2D::vector2D(const vector2Df& f) : x(f.x), y(f.y) {}

double vector2D::Modulo() const {
    return std::sqrt(x * x + y * y);
}

bool vector2D::Normaliza() {
    double m = Modulo();
    if (m < 1e-9) return false;
    x /= m;
    y /= m;
    return true;
}

double vector2D::Angulo() const {
    return std::atan2(y, x);
}

void vector2D::Set_Polar(double r, double a) {
    x = r * std::cos(a);
    y = r * std::sin(a);
}

void vector2D::A_Polar(double& longitud, double& angulo) const {
    longitud = Modulo();
    // Each axis is tested on its own, so (0.000009, 0.000009) gives 0 although its length is about
    // 0.0000127.
    if (std::fabs(y) < 1e-5 && std::fabs(x) < 1e-5) {
        longitud = 0;
        angulo = 0;
        return;
    }
    angulo = std::atan2(y, x);
}

float vector2Df::Modulo() const {
    return std::sqrt(x * x + y * y);
}

float vector2Df::Distancia(const vector2Df& a, const vector2Df& b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

float vector2Df::Distancia2(const vector2Df& a, const vector2Df& b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

double vector3D::Modulo() const {
    return std::sqrt(x * x + y * y + z * z);
}

double vector3D::Distancia_XY(const vector3D& a, const vector3D& b) {
    double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool vector3D::Normaliza() {
    double m = Modulo();
    if (m < 1e-9) return false;
    x /= m;
    y /= m;
    z /= m;
    return true;
}

vector3D vector3D::Perpendicular() const {
    // (y, -x, 0) has scalar product 0 with the vector but vanishes for one along z, where (z, 0,
    // -x) serves: (0, 0, 5) gives (5, 0, 0). The result is not of unit length.
    if (std::fabs(x) > 1e-6 || std::fabs(y) > 1e-5) return vector3D(y, -x, 0);
    if (std::fabs(z) > 1e-5) return vector3D(z, 0, -x);
    return vector3D(0, 0, 0);
}

namespace {
enum class Posicion { Dentro, Extremo, Fuera };

// Where q, a point of the line through a and b, lies along the segment.
Posicion Posicion_En_Segmento(const vector2D& q, const vector2D& a, const vector2D& b) {
    double e1 = 1e-5, e2 = 1e-10;
    // Short segments in degree-sized coordinates need finer tolerances.
    if (vector2D::Distancia2(a, b) < 1 && std::fabs(a.y) < 100) {
        e1 = 1e-12;
        e2 = 1e-18;
    }
    if (std::fabs(q.x - a.x) + std::fabs(q.y - a.y) < e2) return Posicion::Extremo;
    if (std::fabs(q.x - b.x) + std::fabs(q.y - b.y) < e2) return Posicion::Extremo;
    // From a point between the ends the vectors to them point opposite ways: for a = (0, 0) and b
    // = (10, 0), q = (4, 0) gives -24, inside, and q = (12, 0) gives 24, outside.
    double g = vector2D::Producto_Escalar(a - q, b - q);
    if (g < -e1) return Posicion::Dentro;
    if (g < e1) return Posicion::Extremo;
    return Posicion::Fuera;
}
}  // namespace

double Distancia_Punto_Segmento(const vector2D& p, const vector2D& a, const vector2D& b, vector2D* nearest) {
    double lab = vector2D::Distancia(a, b);
    double lbp = vector2D::Distancia(b, p);
    if (lab < 1e-5) {
        if (nearest) *nearest = a;
        return lbp;
    }
    if (lbp < 1e-5) {
        if (nearest) *nearest = b;
        return 0;
    }
    vector2D u = (b - p) / lbp;
    vector2D e = (b - a) / lab;
    double s = std::fabs(u.x * e.y - u.y * e.x);  // sine of the angle at b
    if (s < 1e-6) {
        if (Posicion_En_Segmento(p, a, b) != Posicion::Dentro) return -1;
        if (nearest) *nearest = p;
        return 0;
    }
    double h = s * lbp;
    double t = lbp * lbp - h * h;
    // Rounding can leave a tiny negative value, whose root would be NaN.
    if (t < 0) t = 0;
    double k = std::sqrt(t);
    // The foot lies k from b, on one side or the other, and the candidate nearer p is the right
    // one. For a = (0, 0), b = (10, 0), p = (4, 3): h = 3, k = 6, the candidates are (16, 0) and
    // (4, 0), and the result is 3.
    vector2D c1 = b + e * k, c2 = b - e * k;
    vector2D pie = (vector2D::Distancia2(c1, p) < vector2D::Distancia2(c2, p)) ? c1 : c2;
    if (nearest) *nearest = pie;
    return Posicion_En_Segmento(pie, a, b) == Posicion::Dentro ? h : -1;
}

bool TSegmento2D::A_La_Izquierda(const vector2D& p) const {
    vector2D w = origen - p;
    // w runs from p to the origin, hence the negative sign for the left side; points on the line
    // itself give false.
    return direccion.x * w.y - direccion.y * w.x < -1e-9;
}

bool Interseccion_Recta_Plano3D(const TRecta3D& plano, const vector3D& a, const vector3D& b, vector3D& out) {
    vector3D m = plano.direccion;
    if (!m.Normaliza()) return false;
    double d1 = -vector3D::Producto_Escalar(plano.origen, m);
    vector3D D = b - a;
    // The line is written as two planes that contain it, with normals u and v perpendicular to D,
    // so the meeting point solves three plane equations at once. When the line is parallel to the
    // plane, the three normals lie in one plane and the matrix has no inverse.
    vector3D u = D.Perpendicular();
    vector3D v = vector3D::Producto_Vectorial(u, D);
    if (!u.Normaliza() || !v.Normaliza()) return false;
    double d2 = -vector3D::Producto_Escalar(a, u);
    double d3 = -vector3D::Producto_Escalar(a, v);
    TMatriz3 M;
    M.Set_Fila(0, m);
    M.Set_Fila(1, u);
    M.Set_Fila(2, v);
    TMatriz3 inv;
    if (!M.Inversa(inv)) return false;
    out = inv.Transforma3D(vector3D(-d1, -d2, -d3));
    return true;
}

double Distancia_Punto_Recta3D(const vector3D& p, const TRecta3D& recta) {
    // The plane through p with the line's direction as normal cuts the line at the foot of the
    // perpendicular from p.
    TRecta3D plano(p, recta.direccion);
    vector3D pie;
    if (!Interseccion_Recta_Plano3D(plano, recta.origen, recta.origen + recta.direccion, pie))
        return vector3D::Distancia(p, recta.origen);
    return vector3D::Distancia(pie, p);
}
