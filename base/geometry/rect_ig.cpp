/*
 * Arithmetic of screen points and rectangles in integers and of map rectangles in doubles, with
 * the passage from one to the other. Two routes lead from doubles to pixels and read y in opposite
 * ways: the TRectIG constructor puts ymin on top, A_TRectIG puts ymax there. Touching and
 * intersection tests compare edges as they stand, so the rectangle they are called on must be
 * ordered, which Normalize ensures. The methods that copy an aspect compare height-to-width ratios
 * and then move two opposite edges by the same amount, so the centre stays put save for
 * truncation.
 */
#include "base/geometry/rect_ig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/numeric/numeros.h"

// ---- TPointIG ---------------------------------------------------------------------------------

TPointIG& TPointIG::operator*=(double f) {
    x = static_cast<int32_t>(static_cast<double>(x) * f);
    y = static_cast<int32_t>(static_cast<double>(y) * f);
    return *this;
}

// Truncates toward zero, so 0.9 and -0.9 both give 0; the values must fit in 32 bits.
void TPointIG::Desde_vector2D(const vector2D& v) {
    x = static_cast<int32_t>(v.x);
    y = static_cast<int32_t>(v.y);
}

// Integer results wrap like the 32-bit arithmetic they stand for, without overflow traps.
namespace {
int32_t Resta32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
}  // namespace

// Unsigned products keep the wrap defined, and a negative difference still squares correctly
// modulo 2^32. Sums past 2147483647 turn negative: points 50000 apart on one axis give
// -1794967296, so distant points need Distancia2_Double.
int TPointIG::Distancia2(const TPointIG& o) const {
    uint32_t dx = static_cast<uint32_t>(Resta32(x, o.x)), dy = static_cast<uint32_t>(Resta32(y, o.y));
    return static_cast<int32_t>(dx * dx + dy * dy);
}

double TPointIG::Distancia2_Double(const TPointIG& o) const {
    double dx = Resta32(x, o.x), dy = Resta32(y, o.y);
    return dx * dx + dy * dy;
}

int TPointIG::Distancia_Manhattan(const TPointIG& o) const {
    // Widened to 64 bits first, because a difference of -2147483648 has no positive 32-bit
    // counterpart.
    int64_t d = std::llabs(Resta32(x, o.x)) + std::llabs(Resta32(y, o.y));
    return static_cast<int32_t>(static_cast<uint32_t>(d));
}

double TPointIG::Modulo() const {
    double dx = x, dy = y;
    return std::sqrt(dx * dx + dy * dy);
}

// ---- TRectIG ----------------------------------------------------------------------------------

TRectIG::TRectIG(const TPointIG& a, const TPointIG& b)
    : left(std::min(a.x, b.x)),
      top(std::min(a.y, b.y)),
      right(std::max(a.x, b.x)),
      bottom(std::max(a.y, b.y)) {}

// Adding 0.5 before truncating rounds 2.5 to 3, but takes -1.2 to 0, as truncation goes toward
// zero.
TRectIG::TRectIG(const TRectIGd& d)
    : left(static_cast<int32_t>(d.xmin + 0.5)),
      top(static_cast<int32_t>(d.ymin + 0.5)),
      right(static_cast<int32_t>(d.xmax + 0.5)),
      bottom(static_cast<int32_t>(d.ymax + 0.5)) {}

void TRectIG::FlipaY(int h) {
    // Held apart because bottom is overwritten before top is set. With h = 100, edges 10 and 30
    // become 70 and 90: the height stays and top remains the smaller.
    int t = h - bottom;
    bottom = h - top;
    top = t;
}

void TRectIG::Normalize() {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
}

bool TRectIG::Contains(const TRectIG& o) const {
    // In doubles, so that far-apart edges cannot overflow.
    return static_cast<double>(o.left) - left >= 0 && static_cast<double>(right) - o.right >= 0 &&
           static_cast<double>(o.top) - top >= 0 && static_cast<double>(bottom) - o.bottom >= 0;
}

// The other rectangle's edges may come in either order, as both are compared on each side; this
// one must be ordered.
bool TRectIG::Touches(const TRectIG& o) const {
    if (o.left < left && o.right < left) return false;
    if (right < o.left && right < o.right) return false;
    return (o.top >= top || o.bottom >= top) && (bottom >= o.top || bottom >= o.bottom);
}

// The segment is tested through its bounding box, so a diagonal that passes beside the rectangle
// can still give true.
bool TRectIG::TouchesPs(const int16_t* s) const {
    TRectIG seg(std::min(s[0], s[2]), std::min(s[1], s[3]), std::max(s[0], s[2]), std::max(s[1], s[3]));
    return Touches(seg);
}

// Each output edge depends on the same edge of the inputs alone, so out may be one of them. When
// the x ranges do not meet, top and bottom of out are left unwritten.
bool TRectIG::Interseccion(const TRectIG& o, TRectIG& out) const {
    out.left = std::max(left, o.left);
    out.right = std::min(right, o.right);
    if (out.right < out.left) return false;
    out.top = std::max(top, o.top);
    out.bottom = std::min(bottom, o.bottom);
    return out.bottom >= out.top;
}

void TRectIG::Crece_Incluyendo(const TPointIG& p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
}

// Two opposite corners suffice, even for an unordered rectangle, since each point is tried against
// all four edges.
void TRectIG::Crece_Incluyendo(const TRectIG& o) {
    Crece_Incluyendo(o.TopLeft());
    Crece_Incluyendo(o.BottomRight());
}

void TRectIG::Resize_Center(int w, int h) {
    if (Width() != w) {
        // Must precede the change of right, which Width reads. An odd difference falls on the
        // right: 10 to 20 resized to 15 gives 8 to 23.
        left = left - (w - Width()) / 2;
        right = left + w;
    }
    if (Height() != h) {
        top = top - (h - Height()) / 2;
        bottom = top + h;
    }
}

void TRectIG::Set_Center(const TPointIG& c) {
    TPointIG m = Centro();
    Desplaza(c.x - m.x, c.y - m.y);
}

// The side is twice a halved integer and so even: a 5 x 9 rectangle at the origin gives (0, 2) to
// (4, 6).
TRectIG TRectIG::RectCuadradoInscrito() const {
    int cx = (left + right) / 2, cy = (top + bottom) / 2;
    int half = std::min(Width(), Height()) / 2;
    return TRectIG(cx - half, cy - half, cx + half, cy + half);
}

double TRectIG::Aspect() const {
    if (Width() == 0) return 10000.0;
    return static_cast<double>(Height()) / Width();
}

// Only adds size: one taller in proportion than the model is widened, a flatter one is heightened.
// A 100 x 100 rectangle with a 200 x 100 model has d = 50 and becomes 200 x 100.
void TRectIG::Crece_Copiando_Aspecto(const TRectIG& modelo) {
    double a = modelo.Aspect(), b = Aspect();
    double w = Width(), h = Height();
    // A flat model (aspect 0) would ask for an infinite width: nothing to copy then.
    if (a < b && h > 0) {
        if (a <= 0) return;
        double d = (h / a - w) * 0.5;
        left = static_cast<int32_t>(left - d);
        right = static_cast<int32_t>(right + d);
    } else if (a > b) {
        double d = (w * a - h) * 0.5;
        top = static_cast<int32_t>(top - d);
        bottom = static_cast<int32_t>(bottom + d);
    }
}

// The counterpart that removes size, so d is negative and the edges move inward. A 100 x 100
// rectangle with a 200 x 100 model has d = -25 and becomes 100 x 50.
void TRectIG::Reduce_Copiando_Aspecto(const TRectIG& modelo) {
    double a = modelo.Aspect(), b = Aspect();
    double w = Width(), h = Height();
    if (a < b && h > 0) {
        double d = (w * a - h) * 0.5;
        top = static_cast<int32_t>(top - d);
        bottom = static_cast<int32_t>(bottom + d);
    } else if (a > b) {
        if (a == 0) return;
        double d = (h / a - w) * 0.5;
        left = static_cast<int32_t>(left - d);
        right = static_cast<int32_t>(right + d);
    }
}

void TRectIG::Reduce_A(int w, int h, bool centro) {
    int W = Width(), H = Height();
    if (W <= w && H <= h) return;
    if (w < 1 || h < 1 || W < 1 || H < 1) return;
    // One side exceeds its limit here and all are positive, so m is at least 1. A 400 x 200
    // rectangle into 100 x 100 gives m = 4 and a result of 100 x 50.
    int m = std::max(W / w, H / h);
    float g = 1.0f / static_cast<float>(m);
    int nw = static_cast<int>(static_cast<float>(W) * g);
    int nh = static_cast<int>(static_cast<float>(H) * g);
    if (centro) {
        Resize_Center(nw, nh);
    } else {
        right = left + nw;
        bottom = top + nh;
    }
}

// ---- TRectIGd ---------------------------------------------------------------------------------

void TRectIGd::Desde_Puntos(const vector2D& a, const vector2D& b) {
    xmin = std::min(a.x, b.x);
    xmax = std::max(a.x, b.x);
    ymin = std::min(a.y, b.y);
    ymax = std::max(a.y, b.y);
}

void TRectIGd::Desde_Punto_Tamano(const vector2D& esquina, const vector2D& tam) {
    xmin = esquina.x;
    ymin = esquina.y;
    xmax = esquina.x + tam.x;
    ymax = esquina.y + tam.y;
}

// Separate tests rather than else-if, so a rectangle started with inverted bounds takes both edges
// from its first point. A default one starts at zero and therefore keeps the origin inside.
void TRectIGd::Incluye(double x, double y) {
    if (xmin > x) xmin = x;
    if (xmax < x) xmax = x;
    if (ymin > y) ymin = y;
    if (ymax < y) ymax = y;
}

// Points with y 2 and 8 leave ymax = 2 and ymin = 8, which A_TRectIG turns into top 2 and bottom
// 8. Normalize in between would exchange them and undo this.
void TRectIGd::Incluye(const vector2D& p) {
    if (xmin > p.x) xmin = p.x;
    if (xmax < p.x) xmax = p.x;
    if (ymax > p.y) ymax = p.y;
    if (ymin < p.y) ymin = p.y;
}

void TRectIGd::Normalize() {
    if (xmin > xmax) std::swap(xmin, xmax);
    if (ymin > ymax) std::swap(ymin, ymax);
}

// Strict on all four sides, unlike Contains: a point on an edge is outside, and a rectangle
// without area holds none.
bool TRectIGd::ContainsInterior(const vector2Df& p) const {
    double x = p.x, y = p.y;
    return xmin < x && x < xmax && ymin < y && y < ymax;
}

bool TRectIGd::Interseccion(const TRectIGd& o, TRectIGd& out) const {
    out.xmin = std::max(xmin, o.xmin);
    out.xmax = std::min(xmax, o.xmax);
    if (out.xmin > out.xmax) return false;
    out.ymin = std::max(ymin, o.ymin);
    out.ymax = std::min(ymax, o.ymax);
    return out.ymin <= out.ymax;
}

TRectIG TRectIGd::A_TRectIG() const {
    return TRectIG(Redondea_Entero(xmin), Redondea_Entero(ymax), Redondea_Entero(xmax),
                   Redondea_Entero(ymin));
}
