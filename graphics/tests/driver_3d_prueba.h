// A drawing back-end that records the calls of the 3D scene.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/bitmaps/dib_ig.h"
#include "graphics/scene3d/objeto_3d.h"

// Calls noted through Anota land in llamadas in the order they arrive, so a test can compare
// sequences as text. Luz, SetColor, SetLineWidth and ProyectaPunto leave no entry there; their
// effect is read from the public fields or the returned value.
class TDriver3DGrabador : public TDriver3D {
  public:
    struct Poligono {
        std::vector<vector3D> puntos;
        std::vector<TColorIG> colores;  // per corner, or the current colour alone
        std::vector<TPuntoTextura> uv;
        // Stays 2 for the polygons whose call carries no mode; just the overload with a colour per
        // corner passes its own.
        int modo = 2;
    };

    TLuz3D& Luz() override { return luz; }
    void SetColor(TColorIG c) override { color = c; }
    // Hands back the width in force before the call, so a caller can restore it after drawing.
    int SetLineWidth(int a) override {
        int antes = ancho;
        ancho = a;
        return antes;
    }
    void Line3D(const vector3D&, const vector3D&) override { Anota("Line3D"); }
    void Polyline3D(const vector3D*, int n) override { Anota("Polyline3D " + std::to_string(n)); }
    // The corners are copied, so the caller's array may go once the call returns. The single
    // colour is the one set by the last SetColor.
    void Polygon(const vector3D* p, int n) override {
        Anota("Polygon " + std::to_string(n));
        poligonos.push_back({std::vector<vector3D>(p, p + n), {color}, {}, 2});
    }
    void Polygon(const vector3D* p, const TColorIG* c, int n, int modo) override {
        Anota("PolygonColores " + std::to_string(n) + " " + std::to_string(modo));
        poligonos.push_back({std::vector<vector3D>(p, p + n), std::vector<TColorIG>(c, c + n), {}, modo});
    }
    void PolygonTexturado(const vector3D* p, const TPuntoTextura* uv, int n, TTexturaGL3D&) override {
        Anota("PolygonTexturado " + std::to_string(n));
        poligonos.push_back(
            {std::vector<vector3D>(p, p + n), {color}, std::vector<TPuntoTextura>(uv, uv + n), 2});
    }
    // Centres and colour are left out of the entry. Radii 1 and 0.5 with modo 2 and no texture
    // give "Cono 1 0.5 2 -".
    void Cono(const vector3D&, const vector3D&, double rb, double rc, TColorIG, int modo,
              TTexturaGL3D* t) override {
        char b[96];
        std::snprintf(b, sizeof b, "Cono %g %g %d %s", rb, rc, modo, t ? "tex" : "-");
        Anota(b);
    }
    void Esfera(const vector3D&, double r, TColorIG, int modo, int div) override {
        char b[64];
        std::snprintf(b, sizeof b, "Esfera %g %d %d", r, modo, div);
        Anota(b);
    }
    void Elipsoide(const vector3D&, const double r[3], const vector3D&, const vector3D&, TColorIG,
                   TTexturaGL3D* t, int div) override {
        char b[96];
        std::snprintf(b, sizeof b, "Elipsoide %g %g %g %d %s", r[0], r[1], r[2], div, t ? "tex" : "-");
        Anota(b);
    }
    // The length is cut to a whole number: 2.7 is noted as "Ejes3D 2".
    void Ejes3D(const vector3D&, double t) override {
        Anota("Ejes3D " + std::to_string(static_cast<int>(t)));
    }
    // Notes the depth of the image and keeps none of its pixels. Identifiers count up from 1, so 0
    // is not given to a created texture.
    bool CreaTextura(TDibIG& imagen, TTexturaGL3D& t) override {
        Anota("CreaTextura " + std::to_string(imagen.Bits_Per_Pixel()));
        t.ancho = imagen.Width();
        t.alto = imagen.AHeight();
        t.creada = true;
        t.id = ++texturas;
        return true;
    }
    void FinUso(TTexturaGL3D&) override { Anota("FinUso"); }
    void SetTextureScale(float, float) override { Anota("SetTextureScale"); }
    // A fixed projection that ignores z and the matrix calls: (0.5, 0.25, z) gives (50, 25) for
    // whatever z.
    vector2D ProyectaPunto(const vector3D& p) override { return vector2D::XY(p.x * 100, p.y * 100); }
    // pila follows the nesting depth; it is back at 0 when pushes and pops balance.
    void PushMatrix() override {
        ++pila;
        Anota("Push");
    }
    void PopMatrix() override {
        --pila;
        Anota("Pop");
    }
    void Traslada(float x, float y, float z) override { Anota(Tres("Traslada", x, y, z)); }
    void Escala(float x, float y, float z) override { Anota(Tres("Escala", x, y, z)); }
    // Four significant digits for the angle keep float noise out of the text: 33.33333 is noted as
    // 33.33.
    void Rota(float g, float x, float y, float z) override {
        char b[96];
        std::snprintf(b, sizeof b, "Rota %.4g %g %g %g", g, x, y, z);
        Anota(b);
    }
    void Multiplica(const float*) override { Anota("Multiplica"); }
    void Prepara_Solidos() override { Anota("Prepara_Solidos"); }

    // rfind from position 0 matches at the start of an entry alone. Cuenta("Polygon") therefore
    // also counts PolygonColores and PolygonTexturado, while "Polygon " with its space counts the
    // plain ones.
    int Cuenta(const std::string& prefijo) const {
        int n = 0;
        for (const auto& s : llamadas)
            if (s.rfind(prefijo, 0) == 0) ++n;
        return n;
    }

    TLuz3D luz;
    TColorIG color;
    int ancho = 1;
    int pila = 0;
    intptr_t texturas = 0;
    std::vector<std::string> llamadas;
    std::vector<Poligono> poligonos;

  private:
    void Anota(const std::string& s) { llamadas.push_back(s); }
    static std::string Tres(const char* n, float x, float y, float z) {
        char b[96];
        std::snprintf(b, sizeof b, "%s %g %g %g", n, x, y, z);
        return b;
    }
};
