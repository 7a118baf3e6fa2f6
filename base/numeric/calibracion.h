// The calibration solver of map images: the 2D transform that maps reference points onto their
// counterparts, with the small dense vector and matrix types of its least-squares step.
#pragma once

#include "base/numeric/matrices.h"

// Dense vector of doubles, uninitialised at construction. Misuse throws a plain text.
class vectorN {
  public:
    explicit vectorN(int n = 0);
    vectorN(const vectorN& o);
    vectorN& operator=(const vectorN& o);
    ~vectorN() { delete[] v_; }

    int Tamano() const { return n_; }
    double& operator[](int i) { return v_[i]; }
    double operator[](int i) const { return v_[i]; }

    static double Producto_Escalar(const vectorN& a, const vectorN& b);
    // The first three elements as x, y, z.
    void Asigna_A(vector3D& out) const;

  private:
    int n_ = 0;
    double* v_ = nullptr;
};

// Dense row-major matrix of doubles, uninitialised at construction. Misuse throws a plain text.
class TMatrizNM {
  public:
    TMatrizNM(int filas, int columnas);
    TMatrizNM(const TMatrizNM& o);
    TMatrizNM& operator=(const TMatrizNM& o);
    ~TMatrizNM() { delete[] e_; }

    int Filas() const { return filas_; }
    int Columnas() const { return columnas_; }
    double& Elem(int fila, int columna);
    double Elem(int fila, int columna) const;
    void GetFila(int fila, vectorN& v) const;
    void GetColm(int columna, vectorN& v) const;
    // The row becomes (p.x, p.y, w, w, ...); nothing for a row outside or fewer than 2 columns.
    void Set_Fila_Punto(int fila, const vector2D& p, double w);
    // False (out untouched) unless out has the transposed shape.
    bool Transpuesta(TMatrizNM& out) const;
    TMatrizNM operator*(const TMatrizNM& b) const;
    vectorN operator*(const vectorN& v) const;
    // False unless the matrix is 3x3.
    bool A_Matriz3(TMatriz3& out) const;

  private:
    int filas_, columnas_;
    double* e_;
};

// The transform mapping src[i] onto dst[i]. metodo 2: similarity, or independent x and y scales
// when independent_scales is set; 3: the exact affine map through three pairs, falling back to
// the two-point choice; n > 3: least squares over n pairs. On success out is the identity with
// its first two rows replaced; on failure (and for metodo < 2) it is untouched and false returned.
bool Calcula_Matriz_Calibracion(int metodo, const vector2D* src, const vector2D* dst, int independent_scales,
                                TMatriz3& out);
