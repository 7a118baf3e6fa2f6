/*
 * Finds the 2D affine transform that carries reference points onto their counterparts, on top of
 * small heap-backed vector and matrix types. The entry function picks a solver by the number of
 * pairs: two give a 4x4 system, three a 3x3 one, and more go through the normal equations. The
 * solvers end alike, writing six coefficients over an identity matrix, and fail when their system
 * cannot be inverted.
 */
#include "base/numeric/calibracion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---- vectorN ----------------------------------------------------------------------------------

vectorN::vectorN(int n) : n_(n > 0 ? n : 0), v_(n_ ? new double[n_] : nullptr) {}

// An empty source leaves v_ null, so the copy is skipped rather than run on null pointers.
vectorN::vectorN(const vectorN& o) : n_(o.n_), v_(o.n_ ? new double[o.n_] : nullptr) {
    if (n_) std::memcpy(v_, o.v_, sizeof(double) * n_);
}

vectorN& vectorN::operator=(const vectorN& o) {
    if (this == &o) return *this;
    // The new array is allocated and filled before the old one is freed, so a failed allocation
    // leaves this vector as it was.
    double* nuevo = o.n_ ? new double[o.n_] : nullptr;
    if (o.n_) std::memcpy(nuevo, o.v_, sizeof(double) * o.n_);
    delete[] v_;
    v_ = nuevo;
    n_ = o.n_;
    return *this;
}

double vectorN::Producto_Escalar(const vectorN& a, const vectorN& b) {
    // The thrown value is a string literal, so a handler must catch const char*.
    if (a.n_ != b.n_) throw "Error en prod. escalar";
    double s = 0;
    for (int i = 0; i < a.n_; ++i) s += a.v_[i] * b.v_[i];
    return s;
}

// Elements past the third are ignored.
void vectorN::Asigna_A(vector3D& out) const {
    if (n_ < 3) throw "Error en vectorN::Asigna_A (vector3D)";
    out.x = v_[0];
    out.y = v_[1];
    out.z = v_[2];
}

// ---- TMatrizNM --------------------------------------------------------------------------------

TMatrizNM::TMatrizNM(int filas, int columnas)
    : filas_(filas > 0 ? filas : 0), columnas_(columnas > 0 ? columnas : 0), e_(nullptr) {
    // Widening to size_t before multiplying keeps a large row and column product from overflowing
    // int. With either dimension zero e_ stays null, though the other dimension is still recorded.
    if (filas_ && columnas_) e_ = new double[static_cast<size_t>(filas_) * columnas_];
}

TMatrizNM::TMatrizNM(const TMatrizNM& o) : filas_(o.filas_), columnas_(o.columnas_), e_(nullptr) {
    size_t n = static_cast<size_t>(filas_) * columnas_;
    if (n) {
        e_ = new double[n];
        std::memcpy(e_, o.e_, sizeof(double) * n);
    }
}

TMatrizNM& TMatrizNM::operator=(const TMatrizNM& o) {
    if (this == &o) return *this;
    size_t n = static_cast<size_t>(o.filas_) * o.columnas_;
    double* nuevo = n ? new double[n] : nullptr;
    if (n) std::memcpy(nuevo, o.e_, sizeof(double) * n);
    delete[] e_;
    e_ = nuevo;
    filas_ = o.filas_;
    columnas_ = o.columnas_;
    return *this;
}

double& TMatrizNM::Elem(int fila, int columna) {
    if (fila < 0 || fila >= filas_ || columna < 0 || columna >= columnas_) throw "Error en TMatrizNM::Elem";
    // Row-major position: in a 4x3 matrix, element (2, 1) is at 2 * 3 + 1 = 7.
    return e_[static_cast<size_t>(fila) * columnas_ + columna];
}

double TMatrizNM::Elem(int fila, int columna) const {
    // Reuses the range check of the non-const version; the element is only read and returned by
    // value.
    return const_cast<TMatrizNM*>(this)->Elem(fila, columna);
}

// v must already have one element per column, since it is not resized here.
void TMatrizNM::GetFila(int fila, vectorN& v) const {
    if (v.Tamano() != columnas_) throw "Error en TMatrizNM::GetFila";
    for (int j = 0; j < columnas_; ++j) v[j] = Elem(fila, j);
}

void TMatrizNM::GetColm(int columna, vectorN& v) const {
    if (v.Tamano() != filas_) throw "Error en TMatrizNM::GetColm";
    for (int i = 0; i < filas_; ++i) v[i] = Elem(i, columna);
}

void TMatrizNM::Set_Fila_Punto(int fila, const vector2D& p, double w) {
    if (fila < 0 || fila >= filas_ || columnas_ < 2) return;
    double* f = e_ + static_cast<size_t>(fila) * columnas_;
    f[0] = p.x;
    f[1] = p.y;
    for (int j = 2; j < columnas_; ++j) f[j] = w;
}

// out must be a separate matrix: a square one transposed into itself would read elements already
// overwritten.
bool TMatrizNM::Transpuesta(TMatrizNM& out) const {
    if (out.filas_ != columnas_ || out.columnas_ != filas_) return false;
    for (int i = 0; i < filas_; ++i)
        for (int j = 0; j < columnas_; ++j)
            out.e_[static_cast<size_t>(j) * filas_ + i] = e_[static_cast<size_t>(i) * columnas_ + j];
    return true;
}

TMatrizNM TMatrizNM::operator*(const TMatrizNM& b) const {
    if (columnas_ != b.filas_) throw "Error en TMatrizNM::operator * (const TMatrizNM &";
    // The product is built in its own matrix, so both operands may be the same object.
    TMatrizNM r(filas_, b.columnas_);
    for (int i = 0; i < filas_; ++i)
        for (int j = 0; j < b.columnas_; ++j) {
            double s = 0;
            for (int k = 0; k < columnas_; ++k)
                s += e_[static_cast<size_t>(i) * columnas_ + k] *
                     b.e_[static_cast<size_t>(k) * b.columnas_ + j];
            r.e_[static_cast<size_t>(i) * b.columnas_ + j] = s;
        }
    return r;
}

vectorN TMatrizNM::operator*(const vectorN& v) const {
    if (columnas_ != v.Tamano()) throw "Error en TMatrizNM::operator * (const vectorN&";
    vectorN r(filas_);
    for (int i = 0; i < filas_; ++i) {
        double s = 0;
        for (int k = 0; k < columnas_; ++k) s += e_[static_cast<size_t>(i) * columnas_ + k] * v[k];
        r[i] = s;
    }
    return r;
}

bool TMatrizNM::A_Matriz3(TMatriz3& out) const {
    if (filas_ != 3 || columnas_ != 3) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = e_[i * 3 + j];
    return true;
}

// ---- calibration ------------------------------------------------------------------------------

namespace {

// Solves the 4x4 system M.s = rhs by inverting M.
bool Resuelve4(const TMatriz4& M, const double rhs[4], double s[4]) {
    TMatriz4 inv;
    // A refused inverse leaves s unwritten, so callers must test the result before using it.
    if (!M.Inversa(inv)) return false;
    inv.Transforma4(rhs, s);
    return true;
}

void Pon_Filas(TMatriz3& out, double a, double b, double c, double d, double e, double f) {
    // The identity supplies the bottom row 0, 0, 1, which keeps the map affine.
    out.Identidad();
    out.m[0][0] = a;
    out.m[0][1] = b;
    out.m[0][2] = c;
    out.m[1][0] = d;
    out.m[1][1] = e;
    out.m[1][2] = f;
}

// Rotation, uniform scale and shift through two pairs.
bool Similitud(const vector2D* s, const vector2D* d, TMatriz3& out) {
    // The unknowns are a, b, tx, ty in x' = a*x - b*y + tx and y' = b*x + a*y + ty. Sending (0,0)
    // to (5,5) and (1,0) to (5,7) gives a = 0, b = 2, tx = ty = 5: a quarter turn at double size.
    // The determinant is, up to sign, the squared distance between the source points, so
    // coincident ones fail.
    TMatriz4 M;
    M.Set_Fila(0, s[0].x, -s[0].y, 1, 0);
    M.Set_Fila(1, s[1].x, -s[1].y, 1, 0);
    M.Set_Fila(2, s[0].y, s[0].x, 0, 1);
    M.Set_Fila(3, s[1].y, s[1].x, 0, 1);
    double rhs[4] = {d[0].x, d[1].x, d[0].y, d[1].y}, r[4];
    if (!Resuelve4(M, rhs, r)) return false;
    Pon_Filas(out, r[0], -r[1], r[2], r[1], r[0], r[3]);
    return true;
}

// A pair lying nearly along an axis cannot fix an independent scale for each axis.
bool Par_Degenerado(const vector2D& a, const vector2D& b) {
    vector2D u = b - a;
    if (!u.Normaliza()) return true;
    // For a unit direction the product is near zero close to either axis. A direction of (100, 1)
    // gives about 0.009999 and is degenerate; (50, 1) gives about 0.02 and passes.
    return std::fabs(u.x * u.y) < 0.01;
}

bool Dos_Ejes(const vector2D* s, const vector2D* d, TMatriz3& out) {
    // The target pair is tested too, because a nearly axis-aligned target would flatten one axis
    // to almost no scale.
    if (Par_Degenerado(s[0], s[1]) || Par_Degenerado(d[0], d[1])) return Similitud(s, d, out);
    TMatriz4 M;
    M.Set_Fila(0, s[0].x, 0, 1, 0);
    M.Set_Fila(1, s[1].x, 0, 1, 0);
    M.Set_Fila(2, 0, s[0].y, 0, 1);
    M.Set_Fila(3, 0, s[1].y, 0, 1);
    // The solution order is x scale, y scale, x shift, y shift. Sending (0,0) to (5,5) and (10,10)
    // to (25,35) gives 2, 3, 5, 5.
    double rhs[4] = {d[0].x, d[1].x, d[0].y, d[1].y}, r[4];
    if (!Resuelve4(M, rhs, r)) return false;
    Pon_Filas(out, r[0], 0, r[2], 0, r[1], r[3]);
    return true;
}

bool Dos_Puntos(const vector2D* s, const vector2D* d, int independientes, TMatriz3& out) {
    return independientes ? Dos_Ejes(s, d, out) : Similitud(s, d, out);
}

// A triangle with a vanishing side or angle does not fix an affine map.
bool Triangulo_Valido(const vector2D* p) {
    double a = vector2D::Distancia(p[0], p[1]);
    double b = vector2D::Distancia(p[1], p[2]);
    double c = vector2D::Distancia(p[0], p[2]);
    double w = std::max(a, std::max(b, c));
    // Written as a negated comparison so that a NaN length is rejected as well. The third side
    // needs no ratio test: when it is tiny the other two are almost parallel, and the sine test
    // below catches that.
    if (!(w >= 1e-9) || a / w < 0.001 || b / w < 0.001) return false;
    vector2D u = p[0] - p[1], v = p[1] - p[2];
    if (!u.Normaliza() || !v.Normaliza()) return false;
    // The cross product of two unit vectors is the sine of the angle between them; 0.001 is about
    // 0.06 degrees.
    return std::fabs(vector2D::Producto_Vectorial(u, v)) >= 0.001;
}

bool Tres_Puntos(const vector2D* s, const vector2D* d, TMatriz3& out) {
    if (!Triangulo_Valido(s) || !Triangulo_Valido(d)) return false;
    TMatriz3 M, inv;
    // Each row is (x, y, 1), so one inverse solves both the x' coefficients and the y'
    // coefficients.
    for (int i = 0; i < 3; ++i) M.Set_Fila(i, s[i], 1.0);
    if (!M.Inversa(inv)) return false;
    vector3D fx = inv.Transforma3D(vector3D(d[0].x, d[1].x, d[2].x));
    vector3D fy = inv.Transforma3D(vector3D(d[0].y, d[1].y, d[2].y));
    Pon_Filas(out, fx.x, fx.y, fx.z, fy.x, fy.y, fy.z);
    return true;
}

// Solves (At * A) * f = At * X for the x' row and the same with Y for the y' row, which minimises
// the sum of squared errors. Whatever n is, the matrix to invert is 3x3.
bool Minimos_Cuadrados(int n, const vector2D* s, const vector2D* d, TMatriz3& out) {
    TMatrizNM A(n, 3), At(3, n);
    for (int i = 0; i < n; ++i) A.Set_Fila_Punto(i, s[i], 1.0);
    // At was created as 3 x n and N comes out 3x3, so the shape checks in Transpuesta and
    // A_Matriz3 cannot fail here.
    A.Transpuesta(At);
    TMatrizNM N = At * A;
    TMatriz3 N3, inv;
    N.A_Matriz3(N3);
    if (!N3.Inversa(inv)) return false;
    vectorN X(n), Y(n);
    for (int i = 0; i < n; ++i) {
        X[i] = d[i].x;
        Y[i] = d[i].y;
    }
    vector3D ax, ay;
    (At * X).Asigna_A(ax);
    (At * Y).Asigna_A(ay);
    vector3D fx = inv.Transforma3D(ax), fy = inv.Transforma3D(ay);
    Pon_Filas(out, fx.x, fx.y, fx.z, fy.x, fy.y, fy.z);
    return true;
}

}  // namespace

bool Calcula_Matriz_Calibracion(int metodo, const vector2D* src, const vector2D* dst, int independent_scales,
                                TMatriz3& out) {
    // metodo is also the number of pairs read from 4 upward, so src and dst must each hold at
    // least that many points.
    if (metodo < 2 || !src || !dst) return false;
    TMatriz3 r;
    bool ok;
    // When three pairs fail the triangle test, the fallback uses the first two and ignores the
    // third.
    if (metodo == 2)
        ok = Dos_Puntos(src, dst, independent_scales, r);
    else if (metodo == 3)
        ok = Tres_Puntos(src, dst, r) || Dos_Puntos(src, dst, independent_scales, r);
    else
        ok = Minimos_Cuadrados(metodo, src, dst, r);
    // The solvers work on the local r, so a failure never reaches the caller's matrix.
    if (ok) out = r;
    return ok;
}
