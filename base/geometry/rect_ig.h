// Integer screen geometry: points, sizes and rectangles in pixels (y grows downward; left and top
// inside, right and bottom the first column and row outside).
#pragma once
#include <cstdint>

struct TPointIG {
    int32_t x = 0;
    int32_t y = 0;
    TPointIG() = default;
    TPointIG(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    bool operator==(const TPointIG& o) const { return x == o.x && y == o.y; }
    bool operator!=(const TPointIG& o) const { return !(*this == o); }
};

struct TSizeIG {
    int32_t width = 0;
    int32_t height = 0;
};

struct TRectIG {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    TRectIG() = default;  // no initialisation, as the platform's record
    TRectIG(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    bool operator==(const TRectIG& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    void Vacia() { left = top = right = bottom = 0; }
    bool EsVacio() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};
