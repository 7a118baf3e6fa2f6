// The map drawing context's state, its conversions over projected metres, the scale queries and
// the rebuild of the view matrices.
#include "viewer/view/idc_quorvgps.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/numeric/numeros.h"
#include "viewer/view/ajustes_vista.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A ground homography applied to a point; in 2D (mode 0) it is affine, otherwise a point whose
// divisor is not positive lies behind the view.
bool Aplica_Plano(const TMatriz3& plano, int modo, double px, double py, vector2D& out) {
    const auto& m = plano.m;
    const double X = m[0][0] * px + m[0][1] * py + m[0][2], Y = m[1][0] * px + m[1][1] * py + m[1][2];
    if (modo == 0) {
        out = vector2D::XY(X, Y);
        return true;
    }
    const double w = m[2][0] * px + m[2][1] * py + m[2][2];
    if (!(w > 0)) return false;
    out = vector2D::XY(X / w, Y / w);
    return true;
}

bool Divide(const double o[4], vector2D& out) {
    if (!(o[3] > 0)) return false;
    out = vector2D::XY(o[0] / o[3], o[1] / o[3]);
    return true;
}

// The inverse by Gauss-Jordan elimination with partial pivoting. The matrices' own test of a
// singular matrix compares the determinant with a fixed bound, which a view of a whole continent
// (elements of 1e-5 beside translations of 1e5) would fail: here a matrix is singular only when a
// pivot is negligible beside the size of its row.
template <class M, int N>
bool Inversa_Escalada(const M& m, M& out) {
    double a[N][2 * N];
    double norma[N];
    for (int i = 0; i < N; ++i) {
        norma[i] = 0;
        for (int j = 0; j < N; ++j) {
            a[i][j] = m.m[i][j];
            a[i][N + j] = i == j ? 1.0 : 0.0;
            norma[i] = std::max(norma[i], std::fabs(m.m[i][j]));
        }
        if (!(norma[i] > 0) || !std::isfinite(norma[i])) return false;
    }
    for (int c = 0; c < N; ++c) {
        int piv = c;
        for (int i = c + 1; i < N; ++i)
            if (std::fabs(a[i][c]) / norma[i] > std::fabs(a[piv][c]) / norma[piv]) piv = i;
        if (!(std::fabs(a[piv][c]) > 1e-13 * norma[piv])) return false;
        if (piv != c) {
            std::swap(a[piv], a[c]);
            std::swap(norma[piv], norma[c]);
        }
        const double k = 1.0 / a[c][c];
        for (int j = 0; j < 2 * N; ++j) a[c][j] *= k;
        for (int i = 0; i < N; ++i) {
            if (i == c || a[i][c] == 0) continue;
            const double f = a[i][c];
            for (int j = 0; j < 2 * N; ++j) a[i][j] -= f * a[c][j];
        }
    }
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) out.m[i][j] = a[i][N + j];
    return true;
}

// Field of view in degrees as the view uses it.
double Fov_Vista() {
    return ajustes_vista::Fov();
}

}  // namespace

// ---- IDCcoord ------------------------------------------------------------------------------------

IDCcoord::IDCcoord() {
    Caja_Visible = TRectIGd();
    Caja_Ampliada = TRectIGd();
}

IDCcoord::~IDCcoord() = default;

float IDCcoord::Resolucion(const void* elemento, const TPuntoCoord& posicion) {
    (void)elemento;
    (void)posicion;
    return Get_Escala();
}

void IDCcoord::Reinicia_Animacion() {
    Animacion.pasos = 0;
    Animacion.inicio = GetTickCountAdv();
}

void IDCcoord::Cuadrilatero_Rect_Doubles(const vector2D q[4], TRectIGd& out) {
    out.xmin = out.xmax = q[0].x;
    out.ymin = out.ymax = q[0].y;
    for (int i = 1; i < 4; ++i) {
        if (q[i].x < out.xmin) out.xmin = q[i].x;
        if (q[i].x > out.xmax) out.xmax = q[i].x;
        if (q[i].y < out.ymin) out.ymin = q[i].y;
        if (q[i].y > out.ymax) out.ymax = q[i].y;
    }
}

void IDCcoord::Instala_Matrices(const TMatriz4& total, const TMatriz3& suelo) {
    proyeccion = total;
    plano = suelo;
    TMatriz3 inv3;
    const bool ok3 = Inversa_Escalada<TMatriz3, 3>(suelo, inv3);
    if (ok3) plano_inv = inv3;
    inversa_suelo_valida_ = ok3;
    Recalcula_Inversa_Total();
}

bool IDCcoord::Recalcula_Inversa_Total() {
    TMatriz4 inv;
    inversa_total_valida_ = Inversa_Escalada<TMatriz4, 4>(proyeccion, inv);
    if (inversa_total_valida_) proyeccion_inv = inv;
    return inversa_total_valida_;
}

bool IDCcoord::Proy_a_Pantalla(const vector3D& p, vector2D& out) const {
    if ((Transformacion_GL && activo_3d) || modo == 2) {
        const double in[4] = {p.x, p.y, p.z, 1};
        double o[4];
        proyeccion.Transforma4(in, o);
        return Divide(o, out);
    }
    return Aplica_Plano(plano, modo, p.x, p.y, out);
}

bool IDCcoord::Pantalla_a_Proy(const vector2D& p, vector2D& out) const {
    if (Transformacion_GL && activo_3d) {
        if (!inversa_total_valida_) return false;
        // The ray through the screen point, cut with the ground plane.
        const double a_in[4] = {p.x, p.y, 0, 1}, b_in[4] = {p.x, p.y, 1, 1};
        double a[4], b[4];
        proyeccion_inv.Transforma4(a_in, a);
        proyeccion_inv.Transforma4(b_in, b);
        if (a[3] == 0 || b[3] == 0) return false;
        const vector3D pa(a[0] / a[3], a[1] / a[3], a[2] / a[3]), pb(b[0] / b[3], b[1] / b[3], b[2] / b[3]);
        vector3D r;
        if (!Interseccion_Recta_Plano3D(TRecta3D(vector3D(0, 0, 0), vector3D(0, 0, 1)), pa, pb, r))
            return false;
        out = vector2D::XY(r.x, r.y);
        return true;
    }
    if (!inversa_suelo_valida_) return false;
    return Aplica_Plano(plano_inv, modo, p.x, p.y, out);
}

bool IDCcoord::Proy_a_Vector3D(const vector3D& p, vector3D& out) const {
    if (modo == 2 && std::fabs(p.z) >= 1) {
        const double in[4] = {p.x, p.y, p.z, 1};
        double o[4];
        proyeccion.Transforma4(in, o);
        out = vector3D(o[0], o[1], o[3]);
        return true;
    }
    out = plano.Transforma3D(vector3D(p.x, p.y, 1));
    return true;
}

bool IDCcoord::Pixel_a_Suelo(const TPointIG& p, vector2D& out) const {
    return Pantalla_a_Proy(vector2D::XY(p.x, p.y), out);
}

// ---- scale queries -------------------------------------------------------------------------------

float IDCcoord::Escala_Fila(int fila) const {
    if (modo == 0) return Escala_Fila0 > 1e-4f ? Escala_Fila0 : Get_Escala();
    const float e = Escala_Fila0 + static_cast<float>(fila) * Pendiente_Escala_Fila;
    return e < 1e-5f ? 1e-5f : e;
}

int IDCcoord::Escala_Fila_Fija(int fila) const {
    if (modo != 0) {
        const int64_t e = int64_t(Escala_Fila0_Fija) + int64_t(fila) * Pendiente_Escala_Fila_Fija;
        return e > 0 ? static_cast<int>(e) : 1;
    }
    return Escala_Fila0_Fija > 1 ? Escala_Fila0_Fija : static_cast<int>(Get_Escala() * 65536);
}

float IDCcoord::Escala_Punto3D(int x, int y, int z, int fila) const {
    if (modo != 2) return Escala_Fila(fila);
    const auto& r = modelo.m[2];
    const double d = r[0] * x + r[1] * y + r[2] * z + r[3];
    if (std::fabs(d) < 1e-7 || Focal / d < 0) return 1e-6f;
    const double e = Focal / d;
    return e > 3.0 ? 3.0f : static_cast<float>(e);
}

int IDCcoord::Escala_Inversa_Punto3D(int x, int y, int z, int fila, int& bits) const {
    bits = 8;
    if (modo != 2) {
        if (modo != 0) return static_cast<int>(256.0f / Escala_Fila(fila));
        return static_cast<int>(Pixels_Por_Metro() * 256);
    }
    if (rapido_preparado) {
        const int32_t* f = fila_profundidad;
        const int64_t d = int64_t(f[0]) * x + int64_t(f[1]) * y + int64_t(f[2]) * z + f[3];
        if (d == 0) return 0;
        const int64_t r = d * Inv_Focal_Fija;
        return r < 65536 ? 1 : static_cast<int>(r >> 16);
    }
    return static_cast<int>(256.0f / Escala_Punto3D(x, y, z, fila));
}

// ---- IDC_QuorvGPS ---------------------------------------------------------------------------------

IDC_QuorvGPS::IDC_QuorvGPS() {
    Bits_Escala_Fila = 16;
    Set_Modo_3D(0);
}

IDC_QuorvGPS::~IDC_QuorvGPS() {
    if (GL3D_Activo) Fin_3D_GL();
}

TRectIG IDC_QuorvGPS::Rect_Vista() {
    return Usa_Rect_Vista_Fijo ? Rect_Vista_Fijo : GetClientRect();
}

bool IDC_QuorvGPS::Arrastre_En_Curso() const {
    return Arrastrando || modo_activo == 7 || inercia_activa != 0;
}

float IDC_QuorvGPS::Pixels_Por_Metro() const {
    return Escala < 1e-5f ? 0.0f : 1.0f / Escala;
}

void IDC_QuorvGPS::Restaura_Homografia(const TMatrices2D& r) {
    plano = r.plano;
    plano_inv = r.inversa;
}

void IDC_QuorvGPS::Guarda_Homografia(TMatrices2D& r) const {
    r.plano = plano;
    r.inversa = plano_inv;
}

// Device coordinates -1..1 onto the rectangle R: half its size around its centre, so that a view
// rectangle that does not start at the screen's corner (a map gadget below a toolbar) gets the
// same pixels per unit as one that does.
TMatriz4 IDC_QuorvGPS::Matriz_Pantalla(const TRectIG& R, bool voltea_y) {
    const double cx = (R.left + R.right) / 2.0, cy = (R.top + R.bottom) / 2.0;
    const double mx = R.Width() / 2.0, my = R.Height() / 2.0;
    TMatriz4 s;
    s.m[0][0] = mx;
    s.m[0][3] = cx;
    s.m[1][1] = voltea_y ? -my : my;
    s.m[1][3] = cy;
    s.m[2][2] = mx;
    return s;
}

bool IDC_QuorvGPS::Matriz_Perspectiva(const TRectIG& V, double f, double n, double r, TMatriz4& out) {
    if (n < 1e-6) return false;
    // The aspect of the rectangle's size, not of its far corner: the two differ for a view that
    // does not start at the screen's top left, and only the size keeps x and y at one scale.
    const double a = V.Height() >= 2 ? static_cast<double>(V.Width()) / V.Height() : 1.0;
    const double t = n * std::tan(f * kPi / 360.0), b = -t, derecha = t * a, izquierda = -derecha;
    TMatriz4 m;
    for (auto& fila : m.m)
        for (double& v : fila) v = 0;
    m.m[0][0] = 2 * n / (derecha - izquierda);
    m.m[1][1] = 2 * n / (t - b);
    m.m[0][2] = (derecha + izquierda) / (derecha - izquierda);
    m.m[1][2] = (t + b) / (t - b);
    m.m[2][2] = -(n + r) / (r - n);
    m.m[2][3] = -2 * r * n / (r - n);
    m.m[3][2] = -1;
    out = m;
    return true;
}

bool IDC_QuorvGPS::Matriz_Proyeccion_Ancla(const TRectIG& V, double f, double n, double r,
                                           const TPointIG& ancla, TMatriz4& out) {
    TMatriz4 p;
    if (!Matriz_Perspectiva(V, f, n, r, p)) return false;
    const double dx = ancla.x - (V.left + V.right) / 2.0, dy = -(ancla.y - (V.top + V.bottom) / 2.0);
    const double w = V.Width() < 1 ? 1 : V.Width(), h = V.Height() < 1 ? 1 : V.Height();
    TMatriz4 t;
    t.Traslacion(vector3D(2 * dx / w, 2 * dy / h, 0));
    out = t * p;
    return true;
}

bool IDC_QuorvGPS::Recalcula_Matrices() {
    // The fixed-point copies belong to the previous matrices.
    modo_rapido = 0;
    proyeccion_fija_valida = false;
    rapido_preparado = false;
    const TRectIG V = Rect_Vista(), C = GetClientRect();
    if (C.Width() < 1 || C.Height() < 1) return false;
    // A view without scale has no matrices: keep the last ones.
    if (!(Escala > 0) || !std::isfinite(Escala) || !(Distancia > 0)) return false;

    if (modo == 0) Inclinacion = 0;
    if (modo != 2) {
        Alabeo = 0;
        Objetivo.z = 0;
        Altura_Suelo = 0;
    }
    Rumbo_Vista = Rotacion - Offset_Rotacion;

    // The map is drawn in the view rectangle (a page's gadget), which the client rectangle (the
    // whole surface) holds.
    const TMatriz4 S = Matriz_Pantalla(V, true);
    TMatriz4 vista, paso;
    if (std::fabs(Alabeo) > 0.01f) vista *= paso.Rotacion(2, Alabeo);
    vista *= paso.Rotacion(0, -Inclinacion);
    TMatriz3 r2;
    r2.Rotacion(-Rumbo_Vista);
    paso.Identidad();
    paso.Set_Matriz3(r2);
    vista *= paso;
    paso.Identidad();
    paso.m[2][2] = ajustes_vista::Z_Proportion();
    vista *= paso;
    vista *= paso.Traslacion(Ojo.Opuesto());
    Matriz_Vista = vista;
    modelo = vista;

    if (modo != 2) Plano_Cercano = 1.0f;
    TMatriz4 P;
    if (Matriz_Proyeccion_Ancla(V, Fov_Vista(), Plano_Cercano, Plano_Lejano, Pixel_Ancla, P))
        Matriz_Proyeccion = P;

    TMatriz4 total = S * (Matriz_Proyeccion * Matriz_Vista);
    const double obj[4] = {Objetivo.x, Objetivo.y, Objetivo.z, 1};
    double o[4];
    total.Transforma4(obj, o);
    if (o[3] > 1e-8) total = total * (1.0 / o[3]);
    TMatriz3 suelo;
    total.A_Matriz3(suelo);
    if (modo == 0 && suelo.m[2][2] > 1e-8) suelo = suelo * (1.0 / suelo.m[2][2]);
    Instala_Matrices(total, suelo);

    Horizonte(V);
    Calcula_Escalas_Filas(V);
    return true;
}

void IDC_QuorvGPS::Horizonte(const TRectIG& V) {
    if (modo == 0) {
        Fila_Horizonte = Fila_Horizonte_Lejana = 0;
        return;
    }
    const float hv = static_cast<float>(V.Height());
    if (Inclinacion <= 0.1f) {
        Marca_Horizonte = -100;
        Fila_Horizonte = 0;
        Fila_Horizonte_Lejana = 0;
    } else {
        TMatriz3 R;
        R.Rotacion(Rumbo_Vista);
        double d = static_cast<double>(Distancia) * 1000;
        if (d < 10000) d = 10000;
        const auto fila_de = [&](double e, int& fila) {
            const vector2D g = R.Transforma(vector2D::XY(0, e));
            const vector3D h = plano.Transforma3D(vector3D(Objetivo.x + g.x, Objetivo.y + g.y, 1));
            if (!(h.z > 0)) return false;
            fila = static_cast<int>(h.y / h.z);
            return true;
        };
        int fila = 0;
        if (fila_de(d, fila)) {
            Fila_Horizonte = fila + 10;
            Marca_Horizonte = Fila_Horizonte;
        } else {
            Fila_Horizonte = 0;
            Marca_Horizonte = -100;
        }
        const double e = modo == 2 ? static_cast<double>(static_cast<int>(Plano_Lejano))
                                   : static_cast<double>(static_cast<int>(d));
        if (!fila_de(e, Fila_Horizonte_Lejana)) Fila_Horizonte_Lejana = Fila_Horizonte;
    }
    Fila_Cielo1 = static_cast<int>(static_cast<float>(Fila_Horizonte) - hv / 4);
    Fila_Cielo2 = static_cast<int>(static_cast<float>(Fila_Horizonte) - 3 * hv / 4);
    if (Fila_Horizonte < 0) Fila_Horizonte = 0;
}

void IDCcoord::Calcula_Escalas_Filas(const TRectIG& V) {
    const double fov = Fov_Vista();
    if (modo != 0) {
        Focal = static_cast<float>(-(V.Height() / (2 * std::tan(fov * kPi / 180.0 / 2))));
        Inv_Focal = 1.0f / Focal;
        Inv_Focal_Fija = static_cast<int>(Inv_Focal * 65536);
    }
    const int h0 = modo != 0 ? Fila_Horizonte : 0;
    // The bottom row as twice the middle row seen from the view's top, so that a view below the
    // screen's top (a gadget under a toolbar) samples its own bottom, not a row under it.
    const int yb = 2 * ((V.top + V.bottom) / 2) - V.top, x0 = (V.left + V.right) / 2;
    float sb = Get_Escala(), sh = Get_Escala();
    TPuntoCoord c[4];
    const TPointIG q[4] = {TPointIG(x0, yb), TPointIG(x0 + 100, yb), TPointIG(x0, h0),
                           TPointIG(x0 + 100, h0)};
    bool ok = true;
    for (int i = 0; i < 4 && ok; ++i) ok = Pixel_a_Coord(q[i], c[i]);
    if (ok) {
        const double db = TPuntoCoord::Distancia(c[0], c[1], 1), dh = TPuntoCoord::Distancia(c[2], c[3], 1);
        if (db > 1e-6 && dh > 1e-6) {
            sb = static_cast<float>(100 / db);
            sh = static_cast<float>(100 / dh);
        }
    }
    Pendiente_Escala_Fila = V.bottom - h0 > 0 ? (sb - sh) / static_cast<float>(V.bottom - h0) : 0.0f;
    Escala_Fila0 = sh - static_cast<float>(h0) * Pendiente_Escala_Fila;
    Bits_Escala_Fila = Pendiente_Escala_Fila < 0.001f ? 24 : 20;
    const double f = std::ldexp(1.0, Bits_Escala_Fila);
    Escala_Fila0_Fija = static_cast<int>(Escala_Fila0 * f);
    Pendiente_Escala_Fila_Fija = static_cast<int>(Pendiente_Escala_Fila * f);
}

void IDC_QuorvGPS::Actualiza_Matrices() {
    Actualiza_Tamano_Ventana();
    Recalcula_Matrices();
}
