#include "graphics/dc/transformaciones.h"

#include <cmath>
#include <cstdlib>

#include "base/numeric/numeros.h"

namespace {

constexpr double kDos30 = 1073741824.0;

// A point far off the view (a damaged map's coordinate) saturates rather than wrapping.
int Redondea(double v) { return Trunca_Int32(v + 0.5); }

void Proyecta(const TMatriz4& m, double x, double y, double z, double w, double out[4]) {
    const double in[4] = {x, y, z, w};
    m.Transforma4(in, out);
}

// The largest shift from 'desde' down to 'hasta' at which every coefficient and the x and y rows
// over 12-bit coordinates stay within 2^30; -1 when none.
template <int N>
int Busca_Shift(const double (&m)[N][N], int desde, int hasta) {
    for (int s = desde; s >= hasta; --s) {
        const double f = std::ldexp(1.0, s);
        bool ok = true;
        for (int i = 0; i < N && ok; ++i)
            for (int j = 0; j < N && ok; ++j) ok = std::fabs(m[i][j]) * f <= kDos30;
        for (int i = 0; i < 2 && ok; ++i) ok = (std::fabs(m[i][0]) + std::fabs(m[i][1])) * f * 4095 <= kDos30;
        if (ok) return s;
    }
    return -1;
}

}  // namespace

TInterfaceGraficoCVAR::TInterfaceGraficoCVAR() {
    pila_proyeccion.reserve(5);
    pila_modelo.reserve(5);
    pila_plano.reserve(5);
    pila_plano_inv.reserve(5);
    for (int i = 0; i < 9; ++i) plano_f[i] = static_cast<float>(plano.m[i / 3][i % 3]);
}

void TInterfaceGraficoCVAR::Set_Proyeccion(const TMatriz4& m) {
    proyeccion = m;
    Recalcula_Inversa3D();
}

void TInterfaceGraficoCVAR::Set_Plano(const TMatriz3& m) {
    plano = m;
    plano_inv.Identidad();
    plano.Inversa(plano_inv);
}

void TInterfaceGraficoCVAR::Recalcula_Inversa3D() {
    proyeccion_inv.Identidad();
    proyeccion.Inversa(proyeccion_inv);
}

bool TInterfaceGraficoCVAR::Directa(double x, double y, double z, double& X, double& Y, double& Z) const {
    if (Usa3D()) {
        double o[4];
        Proyecta(proyeccion, x, y, z, 1, o);
        if (!(o[3] > 0)) return false;
        X = o[0] / o[3];
        Y = o[1] / o[3];
        Z = o[2] / o[3];
        return true;
    }
    const auto& m = plano.m;
    X = m[0][0] * x + m[0][1] * y + m[0][2];
    Y = m[1][0] * x + m[1][1] * y + m[1][2];
    Z = 1;
    if (modo == 0) return true;
    const double w = m[2][0] * x + m[2][1] * y + m[2][2];
    if (!(w > 0)) return false;
    X /= w;
    Y /= w;
    return true;
}

bool TInterfaceGraficoCVAR::Inversa(double x, double y, double& X, double& Y) const {
    if (Usa3D()) {
        // The screen point unprojected at depths 0 and 1; the line between meets the map plane.
        double a[4], b[4];
        Proyecta(proyeccion_inv, x, y, 0, 1, a);
        Proyecta(proyeccion_inv, x, y, 1, 1, b);
        if (a[3] == 0 || b[3] == 0) return false;
        const vector3D pa(a[0] / a[3], a[1] / a[3], a[2] / a[3]), pb(b[0] / b[3], b[1] / b[3], b[2] / b[3]);
        vector3D r;
        if (!Interseccion_Recta_Plano3D(TRecta3D(vector3D(0, 0, 0), vector3D(0, 0, 1)), pa, pb, r)) return false;
        X = r.x;
        Y = r.y;
        return true;
    }
    const auto& m = plano_inv.m;
    X = m[0][0] * x + m[0][1] * y + m[0][2];
    Y = m[1][0] * x + m[1][1] * y + m[1][2];
    if (modo == 0) return true;
    const double w = m[2][0] * x + m[2][1] * y + m[2][2];
    if (!(w > 0)) return false;
    X /= w;
    Y /= w;
    return true;
}

// ---- world to screen ----------------------------------------------------------------------------

bool TInterfaceGraficoCVAR::cvar(const vector3D& p, vector3D& out) {
    if (Usa3D()) {
        double X, Y, Z;
        if (!Directa(p.x, p.y, p.z, X, Y, Z)) return false;
        out = vector3D(X, Y, Z);
        return true;
    }
    const auto& m = plano.m;
    if (modo == 0) {
        // The third component weighs the point as it is; no divide.
        out = vector3D(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
                       m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z);
        return true;
    }
    double X, Y, Z;
    if (!Directa(p.x, p.y, 0, X, Y, Z)) return false;
    out = vector3D(X, Y, 1);
    return true;
}

bool TInterfaceGraficoCVAR::cvar(const vector3D& p, vector2D& out) {
    double X, Y, Z;
    if (!Directa(p.x, p.y, p.z, X, Y, Z)) return false;
    out = vector2D::XY(X, Y);
    return true;
}

bool TInterfaceGraficoCVAR::cvar(const vector3D& p, TPointIG& out) {
    double X, Y, Z;
    if (!Directa(p.x, p.y, p.z, X, Y, Z)) return false;
    if (Usa3D())
        out = TPointIG(Trunca_Int32(X), Trunca_Int32(Y));
    else
        out = TPointIG(Redondea(X), Redondea(Y));
    return true;
}

bool TInterfaceGraficoCVAR::cvar(const vector2D& p, vector2D& out) {
    double X, Y, Z;
    if (!Directa(p.x, p.y, 0, X, Y, Z)) return false;
    out = vector2D::XY(X, Y);
    return true;
}

bool TInterfaceGraficoCVAR::cvar(const vector2D& p, TPointIG& out) {
    double X, Y, Z;
    if (!Directa(p.x, p.y, 0, X, Y, Z)) return false;
    out = TPointIG(Redondea(X), Redondea(Y));
    return true;
}

bool TInterfaceGraficoCVAR::cvar(const vector2Df& p, vector2D& out) { return cvar(vector2D::XY(p.x, p.y), out); }

bool TInterfaceGraficoCVAR::cvar(const vector2Df& p, TPointIG& out) { return cvar(vector2D::XY(p.x, p.y), out); }

bool TInterfaceGraficoCVAR::cvar(const TPointIG& p, int b, TPointIG& out) {
    const int64_t x = p.x, y = p.y;
    if (modo_rapido == 1 && 3 < p.x && p.x < b && 3 < p.y && p.y < b) {
        const int32_t* f = plano_fijo;
        const int s = shift > 31 ? 31 : shift;
        const int64_t X = f[0] * x + f[1] * y + f[2], Y = f[3] * x + f[4] * y + f[5];
        if (modo == 0) {
            out = TPointIG(static_cast<int>(X >> s), static_cast<int>(Y >> s));
            return true;
        }
        const int64_t W = f[6] * x + f[7] * y + f[8];
        if (W == 0) return false;
        const int64_t k = (int64_t(1) << 30) / W;
        out = TPointIG(static_cast<int>((X * k) >> 30), static_cast<int>((Y * k) >> 30));
        return W >= 1;
    }
    const float fx = static_cast<float>(p.x), fy = static_cast<float>(p.y);
    const float* m = plano_f;
    const float X = m[0] * fx + m[1] * fy + m[2], Y = m[3] * fx + m[4] * fy + m[5];
    if (modo == 0) {
        out = TPointIG(Trunca_Int32(X + 0.5f), Trunca_Int32(Y + 0.5f));
        return true;
    }
    const float w = m[6] * fx + m[7] * fy + m[8];
    const float h = 1.0f / w;
    out = TPointIG(Trunca_Int32(X * h + 0.5f), Trunca_Int32(Y * h + 0.5f));
    return w > 0;
}

// ---- screen to world ----------------------------------------------------------------------------

bool TInterfaceGraficoCVAR::cvar_inv(const vector3D& p, vector3D& out) {
    if (Usa3D()) {
        double o[4];
        Proyecta(proyeccion_inv, p.x, p.y, p.z, 1, o);
        if (!(o[3] > 0)) return false;
        out = vector3D(o[0] / o[3], o[1] / o[3], o[2] / o[3]);
        return true;
    }
    const auto& m = plano_inv.m;
    if (modo == 0) {
        out = vector3D(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
                       m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z);
        return true;
    }
    double X, Y;
    if (!Inversa(p.x, p.y, X, Y)) return false;
    out = vector3D(X, Y, 1);
    return true;
}

bool TInterfaceGraficoCVAR::cvar_inv(const vector2D& p, vector2D& out) {
    double X, Y;
    if (!Inversa(p.x, p.y, X, Y)) return false;
    out = vector2D::XY(X, Y);
    return true;
}

bool TInterfaceGraficoCVAR::cvar_inv(const TPointIG& p, vector3D& out) {
    const auto& m = plano_inv.m;
    const double x = p.x, y = p.y;
    const double X = m[0][0] * x + m[0][1] * y + m[0][2], Y = m[1][0] * x + m[1][1] * y + m[1][2];
    if (modo == 0) {
        out = vector3D(X, Y, 0);
        return true;
    }
    const double w = m[2][0] * x + m[2][1] * y + m[2][2];
    if (w == 0) return false;
    out = vector3D(X / w, Y / w, 1);
    return true;
}

bool TInterfaceGraficoCVAR::cvar_inv(const TPointIG& p, vector2D& out) {
    if (activo_3d && modo == 0) {
        double o[4];
        Proyecta(proyeccion_inv, p.x, p.y, 0, 1, o);
        out = vector2D::XY(o[0], o[1]);
        return true;
    }
    return cvar_inv(vector2D::XY(p.x, p.y), out);
}

// ---- fast paths ---------------------------------------------------------------------------------

bool TInterfaceGraficoCVAR::cvar_3D_rapido(int x, int y, int z, int b, TPointIG& out) {
    if (modo != 2 || z == 0) return cvar(TPointIG(x, y), b, out);
    if (proyeccion_fija_valida && 3 < x && x < b && 3 < y && y < b) {
        const int32_t* f = proyeccion_fija;
        const int64_t X = int64_t(f[0]) * x + int64_t(f[1]) * y + int64_t(f[2]) * z + f[3];
        const int64_t Y = int64_t(f[4]) * x + int64_t(f[5]) * y + int64_t(f[6]) * z + f[7];
        const int64_t W = int64_t(f[12]) * x + int64_t(f[13]) * y + int64_t(f[14]) * z + f[15];
        if (W == 0) return false;
        out = TPointIG(static_cast<int>(X / W), static_cast<int>(Y / W));
        return W > 0;
    }
    double o[4];
    Proyecta(proyeccion, x, y, z, 1, o);
    if (!(o[3] > 0)) return false;
    out = TPointIG(Redondea(o[0] / o[3]), Redondea(o[1] / o[3]));
    return true;
}

bool TInterfaceGraficoCVAR::cvar_4D(double x, double y, double z, double w, vector3D& out) {
    if (modo == 2 && std::fabs(w) >= 1) {
        double o[4];
        Proyecta(proyeccion, x, y, z, w, o);
        out = vector3D(o[0], o[1], o[3]);
        return true;
    }
    const auto& m = plano.m;
    const double X = m[0][0] * x + m[0][1] * y + m[0][2], Y = m[1][0] * x + m[1][1] * y + m[1][2];
    if (modo == 0) {
        out = vector3D(X, Y, 0);
        return true;
    }
    const double W = m[2][0] * x + m[2][1] * y + m[2][2];
    if (!(W > 0)) return false;
    out = vector3D(X / W, Y / W, 1);
    return true;
}

void TInterfaceGraficoCVAR::Prepara_Rapido(bool mas_grueso) {
    for (int i = 0; i < 9; ++i) plano_f[i] = static_cast<float>(plano.m[i / 3][i % 3]);
    const int minimo = (modo == 0 ? 16 : 17) - (mas_grueso ? 1 : 0);
    const int s = Busca_Shift(plano.m, 22, minimo + 1);
    if (s >= 0) {
        shift = s;
        for (int i = 0; i < 9; ++i) plano_fijo[i] = static_cast<int32_t>(std::round(std::ldexp(plano.m[i / 3][i % 3], s)));
        modo_rapido = 1;
    } else {
        modo_rapido = 0;
    }
    if (modo == 2) {
        const int s3 = Busca_Shift(proyeccion.m, 22, 16);
        proyeccion_fija_valida = s3 >= 0;
        if (s3 >= 0) {
            shift3D = s3;
            for (int i = 0; i < 16; ++i)
                proyeccion_fija[i] = static_cast<int32_t>(std::ldexp(proyeccion.m[i / 4][i % 4], s3) + 0.5);
        }
    }
    for (int j = 0; j < 4; ++j) fila_profundidad[j] = static_cast<int32_t>(modelo.m[2][j] * 256);
    rapido_preparado = true;
}

// ---- stacks -------------------------------------------------------------------------------------

void TInterfaceGraficoCVAR::Push_Matriz2D(const TMatriz3& m, bool izquierda, bool componer) {
    pila_plano.push_back(plano);
    pila_plano_inv.push_back(plano_inv);
    Set_Plano(componer ? (izquierda ? m * plano : plano * m) : m);
}

void TInterfaceGraficoCVAR::Pop_Matriz2D() {
    if (pila_plano.empty() || pila_plano_inv.empty()) return;
    plano = pila_plano.back();
    plano_inv = pila_plano_inv.back();
    pila_plano.pop_back();
    pila_plano_inv.pop_back();
}

void TInterfaceGraficoCVAR::Set_Matrices2D(const TMatrices2D& m) {
    plano = m.plano;
    plano_inv = m.inversa;
}

void TInterfaceGraficoCVAR::Get_Matrices2D(TMatrices2D& m) const {
    m.plano = plano;
    m.inversa = plano_inv;
}

void TInterfaceGraficoCVAR::Push_Matriz3D(const TMatriz4& m, bool izquierda, bool componer) {
    pila_proyeccion.push_back(proyeccion);
    pila_modelo.push_back(modelo);
    proyeccion = componer ? (izquierda ? m * proyeccion : proyeccion * m) : m;
    modelo = componer ? (izquierda ? m * modelo : modelo * m) : m;
    Recalcula_Inversa3D();
}

void TInterfaceGraficoCVAR::Pop_Matriz3D() {
    if (pila_proyeccion.empty() || pila_modelo.empty()) return;
    proyeccion = pila_proyeccion.back();
    modelo = pila_modelo.back();
    pila_proyeccion.pop_back();
    pila_modelo.pop_back();
    Recalcula_Inversa3D();
}

// ---- contexts -----------------------------------------------------------------------------------

IDCdir::IDCdir() { SetViewSize(100, 100); }

IDCdir::IDCdir(plat::TContexto* dc) {
    SetViewSize(100, 100);
    Set_hDC(dc);
}

bool IDCdir::cvar(const vector2D& p, TPointIG& out) const {
    out = TPointIG(Trunca_Int32(p.x), Trunca_Int32(view_alto - p.y));
    return true;
}

bool IDCdir::cvar(const vector2D& p, vector2D& out) const {
    out = vector2D::XY(Trunca_Int32(p.x), Trunca_Int32(view_alto - p.y));
    return true;
}

bool IDCdir::cvar_inv(const TPointIG& p, vector2D& out) const {
    out = vector2D::XY(p.x, view_alto - p.y);
    return true;
}

void IDCvector2D::Polyline_V2D(const vector2D* pts, int n, const TColorIG* colores, int ancho) {
    if (n <= 0 || !pts) return;
    std::vector<TPointIG> q(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; ++i) Mundo_a_Pantalla(pts[i], q[static_cast<size_t>(i)]);
    q[static_cast<size_t>(n)] = q[static_cast<size_t>(n) - 1];
    Polyline(q.data(), n, colores, ancho, false);
}

void IDCvector2D::Polygon_V2D(const vector2D* pts, int n) {
    if (n <= 0 || !pts) return;
    std::vector<TPointIG> q(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; ++i) Mundo_a_Pantalla(pts[i], q[static_cast<size_t>(i)]);
    q[static_cast<size_t>(n)] = q[static_cast<size_t>(n) - 1];
    Polygon(q.data(), n, false);
}

void IDCvector2D::MoveTo_V2D(double x, double y) {
    TPointIG q;
    if (Mundo_a_Pantalla(vector2D::XY(x, y), q)) MoveTo(q);
}

void IDCvector2D::LineTo_V2D(double x, double y) {
    TPointIG q;
    if (Mundo_a_Pantalla(vector2D::XY(x, y), q)) LineTo(q);
}
