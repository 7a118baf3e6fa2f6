// Drawing contexts in world units: the transform interface that converts points between world and
// screen through a 3x3 plane matrix (affine or projective) or a 4x4 projection (3D view), with
// matrix stacks for nested drawing and single-precision and fixed-point copies for the fast integer
// conversions of the vector map; the screen context IDCdir; IDCvar, IDCvector2D and IDCgraficas.
#pragma once
#include <cstdint>
#include <vector>

#include "base/geometry/rect_ig.h"
#include "base/numeric/matrices.h"
#include "graphics/dc/idc.h"

// The plane matrix and its inverse, one after the other.
struct TMatrices2D {
    TMatriz3 plano;
    TMatriz3 inversa;
};

class TInterfaceGraficoCVAR {
public:
    TInterfaceGraficoCVAR();
    virtual ~TInterfaceGraficoCVAR() = default;

    // World to screen; false for a point behind the viewer or without a result.
    virtual bool cvar(const vector3D& p, vector3D& out);
    virtual bool cvar(const vector3D& p, vector2D& out);
    virtual bool cvar(const vector3D& p, TPointIG& out);
    virtual bool cvar(const vector2D& p, vector2D& out);
    virtual bool cvar(const vector2D& p, TPointIG& out);
    virtual bool cvar(const vector2Df& p, vector2D& out);
    virtual bool cvar(const vector2Df& p, TPointIG& out);
    // The fast integer path for points within (3, limite) on both axes.
    virtual bool cvar(const TPointIG& p, int limite, TPointIG& out);
    // Screen to world.
    virtual bool cvar_inv(const vector3D& p, vector3D& out);
    virtual bool cvar_inv(const vector2D& p, vector2D& out);
    virtual bool cvar_inv(const TPointIG& p, vector3D& out);
    virtual bool cvar_inv(const TPointIG& p, vector2D& out);
    virtual void Vacia13() {}
    // World scale at a screen point: the map contexts answer it.
    virtual double Escala_Punto(const TPointIG& p) = 0;
    // Map hooks; the map contexts refine them.
    virtual double Escala_Mapa(const TPointIG& p) { return Escala_Punto(p); }
    virtual int Escala_Fija(const TPointIG& p) { return static_cast<int>(Escala_Punto(p) * 65536); }
    virtual int Escala_Fija2(const TPointIG& p) { return static_cast<int>(Escala_Punto(p) * 65536); }
    virtual int Consulta_Mapa() { return 0; }
    virtual double Escala_Mapa2(const TPointIG& p) { return Escala_Punto(p); }
    virtual double Escala_Inversa(const TPointIG& p) { return 1.0 / Escala_Punto(p); }
    virtual void Vacia21() {}
    // With 'componer' the new matrix is m x current (izquierda) or current x m; else m.
    virtual void Push_Matriz2D(const TMatriz3& m, bool izquierda, bool componer);
    virtual void Pop_Matriz2D();
    virtual void Set_Matrices2D(const TMatrices2D& m);
    virtual void Get_Matrices2D(TMatrices2D& m) const;
    virtual bool Consulta26() { return false; }
    virtual bool Consulta27() { return false; }
    virtual void Push_Matriz3D(const TMatriz4& m, bool izquierda, bool componer);
    virtual void Pop_Matriz3D();

    bool cvar_3D_rapido(int x, int y, int z, int limite, TPointIG& out);
    bool cvar_4D(double x, double y, double z, double w, vector3D& out);
    void Prepara_Rapido(bool mas_grueso);

    // Sets the projection and recomputes its inverse.
    void Set_Proyeccion(const TMatriz4& m);
    // Sets the plane matrix and recomputes its inverse.
    void Set_Plano(const TMatriz3& m);

    int modo = 0;  // 0 affine, 1 projective, 2 3D perspective
    TMatriz4 proyeccion;
    TMatriz4 proyeccion_inv;
    TMatriz4 extra4[2];
    TMatriz4 modelo;
    TMatriz4 extra4b;
    bool activo_3d = false;
    std::vector<TMatriz4> pila_proyeccion, pila_modelo;
    int enteros[2] = {0, 0};
    TMatriz3 extra3;
    TMatriz3 plano;
    TMatriz3 plano_inv;
    float plano_f[9];
    int32_t plano_fijo[9] = {};
    int32_t proyeccion_fija[16] = {};
    int shift = 0, shift3D = 0;
    bool proyeccion_fija_valida = false;
    int modo_rapido = 0;  // 1: the fixed plane matrix serves the fast path
    bool d2_por_3d = false;
    int32_t fila_profundidad[4] = {};
    bool rapido_preparado = false;
    int reservados[4] = {0, 1, -1, -1};
    std::vector<TMatriz3> pila_plano, pila_plano_inv;
    int reservado = 0;

protected:
    bool Usa3D() const { return modo == 2 || (activo_3d && d2_por_3d); }
    // Plane or projection conversion of a 2D world point (z = 0 in 3D).
    bool Directa(double x, double y, double z, double& X, double& Y, double& Z) const;
    bool Inversa(double x, double y, double& X, double& Y) const;
    void Recalcula_Inversa3D();
};

// The screen as a world with y upward and no scaling.
class IDCdir : public IDC {
public:
    IDCdir();
    explicit IDCdir(plat::TContexto* dc);
    ~IDCdir() override = default;
    TRectIG GetClientRectV() override { return GetClientRect(); }
    bool IsOpenGLRequired() override { return false; }

    bool cvar(const vector2D& p, TPointIG& out) const;
    bool cvar(const vector2D& p, vector2D& out) const;
    bool cvar_inv(const TPointIG& p, vector2D& out) const;
    double Escala() const { return 1.0; }
};

class IDCvar : public IDC, public TInterfaceGraficoCVAR {
public:
    IDCvar() = default;
    ~IDCvar() override = default;
    virtual bool Consulta_Var() { return false; }
    virtual void Operacion_Var1() {}
    virtual void Operacion_Var2() {}
};

// A context whose world is vector2D doubles.
class IDCvector2D : public IDCvar {
public:
    virtual bool Mundo_a_V2D(const vector2D& p, vector2D& out) { return cvar(p, out); }
    virtual bool Mundo_a_Pantalla(const vector2D& p, TPointIG& out) { return cvar(p, out); }
    virtual bool Pantalla_a_Mundo(const TPointIG& p, vector2D& out) { return cvar_inv(p, out); }

    void Polyline_V2D(const vector2D* pts, int n, const TColorIG* colores, int ancho);
    void Polygon_V2D(const vector2D* pts, int n);
    // A world point through the context's conversion, then the plain MoveTo / LineTo; a point
    // without a screen position (behind the viewer) moves and draws nothing.
    void MoveTo_V2D(double x, double y);
    void LineTo_V2D(double x, double y);
};

// The profile-graph context: world x and y scaled, y shifted; world y grows downwards like rows.
class IDCgraficas : public IDCvector2D {
public:
    bool Mundo_a_Pantalla(const vector2D& p, TPointIG& out) override {
        out = Mundo_a_Pixel_Graf(p);
        return true;
    }
    double Escala_Punto(const TPointIG&) override { return Escala_X; }

    virtual vector2D Mundo_a_Pantalla_Graf(const vector2D& p) const {
        return vector2D::XY(p.x * Escala_X, p.y * Escala_Y + Offset_Y);
    }
    virtual TPointIG Mundo_a_Pixel_Graf(const vector2D& p) const {
        const vector2D q = Mundo_a_Pantalla_Graf(p);
        return TPointIG(static_cast<int>(q.x), static_cast<int>(q.y));
    }
    // Pixel sizes to world sizes; no offset.
    virtual vector2D Tamano_Pixel_a_Mundo(const vector2D& pixels) const {
        return vector2D::XY(pixels.x / Escala_X, pixels.y / Escala_Y);
    }

    int Ancho = 0, Alto = 0;  // the drawing surface, set before each drawing
    float Escala_Y = 1.0f, Escala_X = 1.0f;  // pixels per world unit
    float Offset_Y = 0;                      // the row of world y = 0
    int Alto_Texto = 0;                     // height of "W" in the current font
};
