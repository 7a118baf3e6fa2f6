// A drawing back-end for the model targets: it reads every vertex, colour and texture coordinate a
// model hands over (so the sanitizers see each array in full) and draws nothing.
#pragma once
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/scene3d/objeto_3d.h"

namespace fuzz {

// Each drawing call folds its arguments into one running sum, with points going through Toca, so a
// pointer and count that disagree show up as a bad read here. Matrix calls also only add to the
// sum or move a counter, so they never change the points that later calls receive.
class TDriver3DFuzz : public TDriver3D {
  public:
    TLuz3D& Luz() override { return luz_; }
    void SetColor(TColorIG c) override { suma_ += c.Red(); }
    // Hands back the width it replaces, so a caller can restore it afterwards; the first call
    // returns 1.
    int SetLineWidth(int a) override {
        const int antes = ancho_;
        ancho_ = a;
        return antes;
    }
    void Line3D(const vector3D& a, const vector3D& b) override { Toca(&a, 1), Toca(&b, 1); }
    void Polyline3D(const vector3D* p, int n) override { Toca(p, n); }
    void Polygon(const vector3D* p, int n) override { Toca(p, n); }
    // The same n bounds both arrays, so c must hold a colour for each point.
    void Polygon(const vector3D* p, const TColorIG* c, int n, int) override {
        Toca(p, n);
        for (int i = 0; i < n; ++i) suma_ += c[i].Red();
    }
    void PolygonTexturado(const vector3D* p, const TPuntoTextura* uv, int n, TTexturaGL3D&) override {
        Toca(p, n);
        for (int i = 0; i < n; ++i) suma_ += uv[i].u + uv[i].v;
    }
    void Cono(const vector3D& b, const vector3D& c, double rb, double rc, TColorIG, int,
              TTexturaGL3D*) override {
        Toca(&b, 1), Toca(&c, 1);
        suma_ += rb + rc;
    }
    void Esfera(const vector3D& c, double r, TColorIG, int, int) override {
        Toca(&c, 1);
        suma_ += r;
    }
    void Elipsoide(const vector3D& c, const double r[3], const vector3D& e1, const vector3D& e2, TColorIG,
                   TTexturaGL3D*, int) override {
        Toca(&c, 1), Toca(&e1, 1), Toca(&e2, 1);
        suma_ += r[0] + r[1] + r[2];
    }
    void Ejes3D(const vector3D& p, double t) override {
        Toca(&p, 1);
        suma_ += t;
    }
    // Takes only the size from the image, not its pixels. The counter is raised before use, so the
    // first id is 1 and 0 is never given out; FinUso leaves the counter alone, so ids are not
    // reused.
    bool CreaTextura(TDibIG& imagen, TTexturaGL3D& t) override {
        t.ancho = imagen.Width();
        t.alto = imagen.AHeight();
        t.creada = true;
        t.id = ++texturas_;
        return true;
    }
    void FinUso(TTexturaGL3D&) override {}
    void SetTextureScale(float sx, float sy) override { suma_ += sx + sy; }
    // Drops z without applying any matrix: (3, 4, 9) gives (3, 4).
    vector2D ProyectaPunto(const vector3D& p) override { return vector2D::XY(p.x, p.y); }
    void PushMatrix() override { ++pila_; }
    void PopMatrix() override { --pila_; }
    void Traslada(float x, float y, float z) override { suma_ += x + y + z; }
    void Escala(float x, float y, float z) override { suma_ += x + y + z; }
    void Rota(float g, float x, float y, float z) override { suma_ += g + x + y + z; }
    // m must point to 16 floats, since no count is passed.
    void Multiplica(const float* m) override {
        for (int i = 0; i < 16; ++i) suma_ += m[i];
    }
    void Prepara_Solidos() override {}

    double Suma() const { return suma_; }

  private:
    // Reads all three coordinates of n consecutive points; with n zero or negative, p is not
    // dereferenced. Callers holding a single point pass its address and 1.
    void Toca(const vector3D* p, int n) {
        for (int i = 0; i < n; ++i) suma_ += p[i].x + p[i].y + p[i].z;
    }
    TLuz3D luz_;
    int ancho_ = 1;
    int pila_ = 0;
    intptr_t texturas_ = 0;
    double suma_ = 0;  // floating sums of hostile values may be anything; only touched, never judged
};

}  // namespace fuzz
