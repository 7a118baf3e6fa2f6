/*
 * Builds, combines, applies and inverts the 3x3 and 4x4 transforms, and composes the 3x3 matrices
 * that place a rotated, scaled rectangle on a destination. Products and inverses are computed in
 * local storage before being stored, so a matrix can be its own operand or receive its own
 * inverse. Shifts sit in the last column, and point transforms leave the bottom row out, so they
 * suit affine matrices. Inversion reports a near-zero determinant through its return value, which
 * callers must check.
 */
#include "base/numeric/matrices.h"

#include <cmath>
#include <cstring>

#include "base/geometry/rect_ig.h"

// ---- TMatriz3 ---------------------------------------------------------------------------------

TMatriz3& TMatriz3::Identidad() {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = (i == j) ? 1.0 : 0.0;
    return *this;
}

TMatriz3& TMatriz3::Traslacion(const vector2D& t) {
    Identidad();
    // The last column is what Transforma adds after the linear part, so (3, 4) moves (1, 1) to (4,
    // 5).
    m[0][2] = t.x;
    m[1][2] = t.y;
    return *this;
}

// The angle is in radians and turns +x towards +y: a quarter turn sends (1, 0) to (0, 1).
TMatriz3& TMatriz3::Rotacion(double a) {
    Identidad();
    double c = std::cos(a), s = std::sin(a);
    m[0][0] = c;
    m[0][1] = -s;
    m[1][0] = s;
    m[1][1] = c;
    return *this;
}

TMatriz3& TMatriz3::Escala(double s) {
    // m[2][2] stays 1, so in a product the scale does not alter the homogeneous coordinate.
    Identidad();
    m[0][0] = s;
    m[1][1] = s;
    return *this;
}

TMatriz3 TMatriz3::operator*(const TMatriz3& o) const {
    // Accumulating in r keeps both operands intact while they are read, which operator*= relies on
    // when it assigns back to itself.
    TMatriz3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k) s += m[i][k] * o.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

TMatriz3& TMatriz3::operator*=(const TMatriz3& o) {
    *this = *this * o;
    return *this;
}

// Every element is multiplied, the bottom row included, so an affine matrix gets f in m[2][2].
// This differs from composing with Escala, which leaves the bottom row at 0, 0, 1.
TMatriz3 TMatriz3::operator*(double f) const {
    TMatriz3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] * f;
    return r;
}

// For two affine matrices the bottom row cancels to zero, so the result is a difference and not a
// usable transform.
TMatriz3 TMatriz3::operator-(const TMatriz3& o) const {
    TMatriz3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] - o.m[i][j];
    return r;
}

void TMatriz3::Set_Fila(int fila, const vector3D& v) {
    // A row outside 0 to 2 is ignored without any signal to the caller.
    if (fila < 0 || fila > 2) return;
    m[fila][0] = v.x;
    m[fila][1] = v.y;
    m[fila][2] = v.z;
}

// With w = 1 the row is a point in homogeneous form, the layout the three-point calibration
// inverts.
void TMatriz3::Set_Fila(int fila, const vector2D& v, double w) {
    if (fila < 0 || fila > 2) return;
    m[fila][0] = v.x;
    m[fila][1] = v.y;
    m[fila][2] = w;
}

vector2D TMatriz3::Transforma(const vector2D& p) const {
    return vector2D::XY(m[0][0] * p.x + m[0][1] * p.y + m[0][2], m[1][0] * p.x + m[1][1] * p.y + m[1][2]);
}

// The full product, bottom row included. The last column is weighted by p.z, so it acts as a shift
// only when p.z is 1.
vector3D TMatriz3::Transforma3D(const vector3D& p) const {
    return vector3D(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z,
                    m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
                    m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z);
}

double TMatriz3::Determinante() const {
    // Expansion along the first row; with a bottom row of 0, 0, 1 it reduces to m[0][0] * m[1][1]
    // - m[0][1] * m[1][0].
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

bool TMatriz3::Inversa(TMatriz3& out) const {
    double det = Determinante();
    // The negated test also refuses a NaN determinant. The limit is absolute, so small scales are
    // refused too: Escala(1e-7) has a determinant of 1e-14.
    if (!(std::fabs(det) >= 1e-12)) return false;
    double r = 1.0 / det;
    TMatriz3 a;
    // Each entry is the cofactor of the transposed position divided by the determinant. The
    // results gather in a because out may be this same matrix.
    a.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * r;
    a.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * r;
    a.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * r;
    a.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * r;
    a.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * r;
    a.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * r;
    a.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * r;
    a.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * r;
    a.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * r;
    out = a;
    return true;
}

// ---- view matrices ----------------------------------------------------------------------------

namespace {
vector2D Centro_D(const TRectIG& r) {
    TPointIG c = r.Centro();
    return vector2D::XY(c.x, c.y);
}
}  // namespace

TMatriz3RodAdv::TMatriz3RodAdv(const TRectIG& dest, const TRectIG& src, float angulo) {
    if (src.Width() < 1) return;  // identity from the base constructor
    // Only the widths set the scale, and the heights play no part: a 200-wide source on a 100-wide
    // destination gives 0.5.
    float escala = static_cast<float>(dest.Width()) / static_cast<float>(src.Width());
    TMatriz3 t1, e, r, t2;
    t1.Traslacion(Centro_D(dest));
    e.Escala(escala);
    r.Rotacion(angulo);
    t2.Traslacion(Centro_D(src) * -1.0);
    // Read from right to left: the source centre goes to the origin, then come rotation, scale and
    // the move to the destination centre. The source centre therefore lands on the destination
    // centre at any angle. The cast assigns the base part, since the product is a plain TMatriz3.
    static_cast<TMatriz3&>(*this) = t1 * e * r * t2;
}

TMatriz3RodAvd2::TMatriz3RodAvd2(const TPointIG& p, const TRectIG& r, float angulo, float zoom,
                                 TRectIG& out) {
    // Half sizes are truncated to whole units both before and after the zoom. A width of 101 at
    // zoom 1 gives hw = 50, so out runs from p.x - 50 to p.x + 50.
    int hw = static_cast<int>(static_cast<float>((r.right - r.left) >> 1) * zoom);
    int hh = static_cast<int>(static_cast<float>((r.bottom - r.top) >> 1) * zoom);
    out = TRectIG(p.x - hw, p.y - hh, p.x + hw, p.y + hh);
    // out is already filled at this point, while the matrix stays the identity.
    if (r.Width() < 1) return;
    TMatriz3 t1, e, rot, t2;
    t1.Traslacion(Centro_D(out));
    // The scale comes from the truncated rectangle and not from zoom itself, so the matrix agrees
    // with the out handed to the caller.
    e.Escala(static_cast<double>(out.Width()) / r.Width());
    rot.Rotacion(angulo);
    t2.Traslacion(Centro_D(r) * -1.0);
    static_cast<TMatriz3&>(*this) = t1 * e * rot * t2;
}

// ---- TMatriz4 ---------------------------------------------------------------------------------

TMatriz4& TMatriz4::Identidad() {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = (i == j) ? 1.0 : 0.0;
    return *this;
}

TMatriz4& TMatriz4::Traslacion(const vector3D& t) {
    Identidad();
    m[0][3] = t.x;
    m[1][3] = t.y;
    m[2][3] = t.z;
    return *this;
}

TMatriz4& TMatriz4::Escala(double s) {
    Identidad();
    m[0][0] = m[1][1] = m[2][2] = s;
    return *this;
}

// Each branch overwrites the four entries of the plane being turned; the chosen axis keeps its
// identity row and column.
TMatriz4& TMatriz4::Rotacion(int eje, double a) {
    Identidad();
    double c = std::cos(a), s = std::sin(a);
    if (eje == 0) {
        m[1][1] = c;
        m[1][2] = -s;
        m[2][1] = s;
        m[2][2] = c;
    } else if (eje == 1) {
        // This sign arrangement is the one the 3D view was built on.
        m[0][0] = c;
        // Turns the opposite way to Rotacion_Eje: Rotacion(1, a) equals Rotacion_Eje about (0, 1,
        // 0) by -a. The x and z branches agree with it.
        m[0][2] = -s;
        m[2][0] = s;
        m[2][2] = c;
    } else {
        m[0][0] = c;
        m[0][1] = -s;
        m[1][0] = s;
        m[1][1] = c;
    }
    return *this;
}

// Rodrigues' formula: cos a times the identity, plus sin a times the cross-product matrix of u,
// plus (1 - cos a) times u by u. For u = (0, 0, 1) it gives the z branch of Rotacion. A u that is
// not of unit length also distorts sizes.
TMatriz4& TMatriz4::Rotacion_Eje(const vector3D& u, double a) {
    Identidad();
    double c = std::cos(a), s = std::sin(a), t = 1 - c;
    m[0][0] = u.x * u.x * t + c;
    m[0][1] = u.x * u.y * t - u.z * s;
    m[0][2] = u.x * u.z * t + u.y * s;
    m[1][0] = u.y * u.x * t + u.z * s;
    m[1][1] = u.y * u.y * t + c;
    m[1][2] = u.y * u.z * t - u.x * s;
    m[2][0] = u.z * u.x * t - u.y * s;
    m[2][1] = u.z * u.y * t + u.x * s;
    m[2][2] = u.z * u.z * t + c;
    return *this;
}

TMatriz4& TMatriz4::Rotacion_Puntos(const vector3D& p, const vector3D& q, double a) {
    vector3D u = q - p;
    // Two coincident points give no axis: a zero axis would scale by cos a instead of rotating.
    if (!u.Normaliza()) return Identidad();
    // p moves to the origin, the turn is made there, and p moves back, so points on the axis stay
    // fixed. Swapping p and q reverses the turn.
    TMatriz4 t1, r, t2;
    t1.Traslacion(p);
    r.Rotacion_Eje(u, a);
    t2.Traslacion(p.Opuesto());
    *this = t1 * r * t2;
    return *this;
}

TMatriz4 TMatriz4::operator*(const TMatriz4& o) const {
    TMatriz4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

TMatriz4& TMatriz4::operator*=(const TMatriz4& o) {
    *this = *this * o;
    return *this;
}

// All sixteen elements are multiplied, m[3][3] too; use Escala for a scale that is to be composed
// with other transforms.
TMatriz4 TMatriz4::operator*(double f) const {
    TMatriz4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[i][j] * f;
    return r;
}

void TMatriz4::Set_Fila(int fila, double a, double b, double c, double d) {
    if (fila < 0 || fila > 3) return;
    m[fila][0] = a;
    m[fila][1] = b;
    m[fila][2] = c;
    m[fila][3] = d;
}

vector3D TMatriz4::Transforma(const vector3D& p) const {
    return vector3D(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                    m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                    m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]);
}

void TMatriz4::Transforma4(const double in[4], double out[4]) const {
    // The local array lets in and out be the same. Unlike Transforma, all four components count,
    // as the 4x4 calibration solve needs.
    double r[4];
    for (int i = 0; i < 4; ++i) r[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2] + m[i][3] * in[3];
    std::memcpy(out, r, sizeof r);
}

bool TMatriz4::Inversa(TMatriz4& out) const {
    // Flat view of the matrix: a[4 * row + column], so a[7] is m[1][3].
    const double* a = &m[0][0];
    double inv[16];
    // The sixteen lines fill the adjugate in the same flat layout. It is already transposed:
    // inv[4] holds the cofactor of a[1].
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expansion along the first row, reusing the four cofactors in the first column of inv.
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A NaN determinant is refused as well. The limit is absolute: Escala(1e-4) has a determinant
    // of 1e-12 and is not inverted.
    if (!(std::fabs(det) >= 1e-11)) return false;
    double r = 1.0 / det;
    // out is written only after every read of a, so a matrix may be inverted into itself.
    for (int i = 0; i < 16; ++i) out.m[i / 4][i % 4] = inv[i] * r;
    return true;
}

void TMatriz4::A_Floats_GL(float f[16]) const {
    // The x shift m[0][3] lands in f[12], the start of the fourth column.
    for (int col = 0; col < 4; ++col)
        for (int fila = 0; fila < 4; ++fila) f[col * 4 + fila] = static_cast<float>(m[fila][col]);
}

void TMatriz4::A_Matriz3(TMatriz3& out) const {
    // Index 2, the z axis, is skipped, so the 4x4 shift column 3 becomes the 3x3 shift column 2.
    static const int k[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = m[k[i]][k[j]];
}

// Only nine elements are written. Row and column 2 keep their earlier values, so starting from the
// identity leaves z unchanged.
void TMatriz4::Set_Matriz3(const TMatriz3& in) {
    static const int k[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[k[i]][k[j]] = in.m[i][j];
}
