// Integer screen geometry (points, sizes, rectangles with y downward, right and bottom outside)
// and the rectangle of doubles used for map coordinates before they are rounded to pixels.
#pragma once
#include <cstdint>

#include "base/numeric/vectores.h"

struct TPointIG {
    int32_t x = 0, y = 0;

    TPointIG() = default;
    TPointIG(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    TPointIG& operator+=(const TPointIG& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    TPointIG& operator-=(const TPointIG& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    TPointIG operator+(const TPointIG& o) const { return TPointIG(x + o.x, y + o.y); }
    TPointIG operator-(const TPointIG& o) const { return TPointIG(x - o.x, y - o.y); }
    bool operator==(const TPointIG& o) const { return x == o.x && y == o.y; }
    bool operator!=(const TPointIG& o) const { return !(*this == o); }
    // Each coordinate scaled in double and truncated toward zero.
    TPointIG& operator*=(double f);
    TPointIG operator*(double f) const {
        TPointIG r = *this;
        return r *= f;
    }
    void Desde_vector2D(const vector2D& v);

    int Distancia2(const TPointIG& o) const;
    double Distancia2_Double(const TPointIG& o) const;
    int Distancia_Manhattan(const TPointIG& o) const;
    double Modulo() const;
};

struct TSizeIG {
    int32_t width = 0, height = 0;

    TSizeIG() = default;
    TSizeIG(int32_t w, int32_t h) : width(w), height(h) {}
};

struct TRectIGd;

struct TRectIG {
    int32_t left, top, right, bottom;

    // Left uninitialised on purpose, like the platform's rectangle record.
    TRectIG() {}
    TRectIG(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    TRectIG(const TPointIG& a, const TPointIG& b);
    TRectIG(const TPointIG& esquina, const TSizeIG& tam)
        : left(esquina.x), top(esquina.y), right(esquina.x + tam.width), bottom(esquina.y + tam.height) {}
    // y minimum to top, y maximum to bottom, each coordinate + 0.5 truncated toward zero.
    explicit TRectIG(const TRectIGd& d);

    bool operator==(const TRectIG& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const TRectIG& o) const { return !(*this == o); }

    void Vacia() { left = top = right = bottom = 0; }
    bool EsVacio() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }

    TPointIG TopLeft() const { return TPointIG(left, top); }
    TPointIG TopRight() const { return TPointIG(right, top); }
    TPointIG BottomRight() const { return TPointIG(right, bottom); }
    TPointIG BottomLeft() const { return TPointIG(left, bottom); }
    TPointIG CenterLeft() const { return TPointIG(left, (top + bottom) / 2); }
    TPointIG CenterRight() const { return TPointIG(right, (top + bottom) / 2); }
    TPointIG CenterTop() const { return TPointIG((left + right) / 2, top); }
    TPointIG CenterBottom() const { return TPointIG((left + right) / 2, bottom); }
    TPointIG Centro() const { return TPointIG((left + right) / 2, (top + bottom) / 2); }

    void Inflate(int dx, int dy) {
        left -= dx;
        top -= dy;
        right += dx;
        bottom += dy;
    }
    void Offset(int dx, int dy) { Desplaza(dx, dy); }
    void Desplaza(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void Desplaza(const TPointIG& p) { Desplaza(p.x, p.y); }
    TRectIG& operator+=(const TSizeIG& s) {
        Desplaza(s.width, s.height);
        return *this;
    }
    // Mirrors vertically inside a height h.
    void FlipaY(int h);
    void Normalize();

    bool Contains(const TPointIG& p) const {
        return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
    }
    // Equal edges count as contained.
    bool Contains(const TRectIG& o) const;
    // Edges inclusive: rectangles that share only a corner touch.
    bool Touches(const TRectIG& o) const;
    // The same test against the segment (s[0], s[1]) - (s[2], s[3]).
    bool TouchesPs(const int16_t* s) const;
    // False when the rectangles do not meet; a shared edge gives true with an empty result.
    bool Interseccion(const TRectIG& o, TRectIG& out) const;

    // The point becomes an edge value, not a pixel inside.
    void Crece_Incluyendo(const TPointIG& p);
    void Crece_Incluyendo(const TRectIG& o);
    void Resize_Center(int w, int h);
    void Set_Center(const TPointIG& c);
    TRectIG RectCuadradoInscrito() const;
    // height / width; 10000.0 when the width is 0.
    double Aspect() const;
    void Crece_Copiando_Aspecto(const TRectIG& modelo);
    void Reduce_Copiando_Aspecto(const TRectIG& modelo);
    // Shrinks by the whole factor that brings the larger side within w x h.
    void Reduce_A(int w, int h, bool centro);
};

// Map-coordinate rectangle: y grows upward, so the y pair is stored larger first.
struct TRectIGd {
    double xmin = 0, xmax = 0, ymax = 0, ymin = 0;

    TRectIGd() = default;

    void Desde_Puntos(const vector2D& a, const vector2D& b);
    void Desde_Punto_Tamano(const vector2D& esquina, const vector2D& tam);
    void Inflate(double dx, double dy) {
        xmin -= dx;
        xmax += dx;
        ymin -= dy;
        ymax += dy;
    }
    void Incluye(double x, double y);
    // Screen-like data: the two y fields exchange roles (ymax holds the smallest y). Used together
    // with A_TRectIG, which reads them the same way.
    void Incluye(const vector2D& p);
    void Normalize();
    bool Contains(const vector2D& p) const {
        return xmin <= p.x && p.x <= xmax && ymin <= p.y && p.y <= ymax;
    }
    bool ContainsInterior(const vector2Df& p) const;
    // Touching rectangles intersect.
    bool Interseccion(const TRectIGd& o, TRectIGd& out) const;
    // top from ymax and bottom from ymin, each rounded with Redondea_Entero.
    TRectIG A_TRectIG() const;

    // Corners; y_abajo is set when the y axis points downward (screen-like data).
    vector2D Esquina_SupIzq(bool y_abajo) const { return vector2D::XY(xmin, y_abajo ? ymin : ymax); }
    vector2D Esquina_SupDer(bool y_abajo) const { return vector2D::XY(xmax, y_abajo ? ymin : ymax); }
    vector2D Esquina_InfDer(bool y_abajo) const { return vector2D::XY(xmax, y_abajo ? ymax : ymin); }
};
