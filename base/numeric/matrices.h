// 3x3 matrices for 2D transforms and 4x4 matrices for the 3D view. Row-major, column-vector
// convention: a point p maps to M.p, and in A * B, B acts first.
#pragma once

#include "base/numeric/vectores.h"

struct TRectIG;
struct TPointIG;

struct TMatriz3 {
    double m[3][3];

    TMatriz3() { Identidad(); }

    // Each setter replaces the whole matrix and returns it, so that products read as formulas.
    TMatriz3& Identidad();
    TMatriz3& Traslacion(const vector2D& t);
    TMatriz3& Rotacion(double a);
    TMatriz3& Escala(double s);

    TMatriz3 operator*(const TMatriz3& o) const;
    TMatriz3& operator*=(const TMatriz3& o);
    TMatriz3 operator*(double f) const;
    TMatriz3 operator-(const TMatriz3& o) const;

    void Set_Fila(int fila, const vector3D& v);
    void Set_Fila(int fila, const vector2D& v, double w);

    // The first two rows applied to (x, y, 1); no division by the third.
    vector2D Transforma(const vector2D& p) const;
    vector3D Transforma3D(const vector3D& p) const;
    // False (out untouched) when |det| < 1e-12.
    bool Inversa(TMatriz3& out) const;
    double Determinante() const;
};

// The source rectangle, rotated about its centre, scaled by the width ratio and centred on the
// destination; the identity for a source narrower than one pixel.
struct TMatriz3RodAdv : TMatriz3 {
    TMatriz3RodAdv(const TRectIG& dest, const TRectIG& src, float angulo);
};

// The view of rectangle r rotated and zoomed about the point p; out receives the zoomed rectangle
// centred on p.
struct TMatriz3RodAvd2 : TMatriz3 {
    TMatriz3RodAvd2(const TPointIG& p, const TRectIG& r, float angulo, float zoom, TRectIG& out);
};

struct TMatriz4 {
    double m[4][4];

    TMatriz4() { Identidad(); }

    TMatriz4& Identidad();
    TMatriz4& Traslacion(const vector3D& t);
    TMatriz4& Escala(double s);
    // Axis 0 is x, 1 is y, any other value z.
    TMatriz4& Rotacion(int eje, double a);
    // Counter-clockwise by a about the unit axis u (not normalised here).
    TMatriz4& Rotacion_Eje(const vector3D& u, double a);
    // By a about the axis through p and q; the identity when p and q coincide.
    TMatriz4& Rotacion_Puntos(const vector3D& p, const vector3D& q, double a);

    TMatriz4 operator*(const TMatriz4& o) const;
    TMatriz4& operator*=(const TMatriz4& o);
    TMatriz4 operator*(double f) const;
    void Set_Fila(int fila, double a, double b, double c, double d);

    // The first three rows applied to (x, y, z, 1); no perspective division.
    vector3D Transforma(const vector3D& p) const;
    void Transforma4(const double in[4], double out[4]) const;
    // False (out untouched) when |det| < 1e-11.
    bool Inversa(TMatriz4& out) const;
    // Column after column, as OpenGL loads them.
    void A_Floats_GL(float f[16]) const;
    // The 2D part (rows and columns 0, 1 and 3) and its inverse placement.
    void A_Matriz3(TMatriz3& out) const;
    void Set_Matriz3(const TMatriz3& in);
};
