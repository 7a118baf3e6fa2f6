// Bitmap blits of the rasteriser through integer transforms: scaling, mirroring, rotation and a
// per-row perspective, with alpha plane, tint, translucency, multiply and bilinear filtering.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "base/numeric/matrices.h"
#include "base/numeric/numeros.h"
#include "graphics/raster/rasterizer_kvx.h"

// ---- integer matrix ---------------------------------------------------------------------------

void TMatriz3Entera::Identidad() {
    // uno must be set before this call, as it is the 1.0 of the diagonal.
    for (int32_t& v : m) v = 0;
    m[0] = m[4] = m[8] = uno;
}

bool TMatriz3Entera::Desde_TMatriz3(const TMatriz3& t) {
    // Converting a float the integer cannot hold is undefined: such a matrix is refused whole.
    int32_t v[9];
    for (int i = 0; i < 9; ++i) {
        const double x = t.m[i / 3][i % 3] * uno;
        // Written as a negated range test so that NaN, which fails both comparisons, is refused as
        // well. With uno = 65536 a factor of 0.5 becomes 32768.
        if (!(x >= double(INT32_MIN) && x <= double(INT32_MAX))) return false;
        v[i] = static_cast<int32_t>(std::lround(x));
    }
    // The nine values are copied together after the last has passed, so a refused matrix leaves m
    // as it was.
    std::memcpy(m, v, sizeof(m));
    return true;
}

// Uses the two affine rows alone; m[6] to m[8] play no part, so the result holds for matrices
// without perspective. The products are summed in 64 bits and the shift rounds down, also for
// negative coordinates.
TPointIG TMatriz3Entera::Transforma(const TPointIG& p) const {
    const int s = std::min(shift, 31);
    return TPointIG(static_cast<int32_t>((int64_t(p.x) * m[0] + int64_t(p.y) * m[1] + m[2]) >> s),
                    static_cast<int32_t>((int64_t(p.x) * m[3] + int64_t(p.y) * m[4] + m[5]) >> s));
}

// Rotation or mirroring can swap which corner is leftmost or topmost, so the box is taken over the
// four transformed corners and comes out with left <= right and top <= bottom.
TRectIG TMatriz3Entera::Rect_Transformado(const TRectIG& r) const {
    const TPointIG c[4] = {Transforma({r.left, r.top}), Transforma({r.right, r.top}), Transforma({r.right, r.bottom}),
                           Transforma({r.left, r.bottom})};
    TRectIG o(c[0].x, c[0].y, c[0].x, c[0].y);
    for (const TPointIG& p : c) {
        o.left = std::min(o.left, p.x);
        o.top = std::min(o.top, p.y);
        o.right = std::max(o.right, p.x);
        o.bottom = std::max(o.bottom, p.y);
    }
    return o;
}

// ---- blits ------------------------------------------------------------------------------------

namespace {

// Bilinear sample with 8 fractional bits.
inline uint16_t Muestra_Bilineal(const TRasterizerKVX16& src, int32_t u8, int32_t v8) {
    int x = u8 >> 8, y = v8 >> 8;
    uint32_t fx = u8 & 0xff, fy = v8 & 0xff;
    // On the last column there is no right neighbour: x steps back one and the weight 256 gives
    // everything to the right-hand pixel, which is the last column again. In a bitmap one pixel
    // wide both neighbours are column 0.
    if (x + 1 >= src.width) {
        x = std::max(0, x - 1);
        fx = 256;
    }
    const uint16_t* f0 = src.pixels + static_cast<intptr_t>(y) * src.stride;
    const uint16_t* f1 = (y + 1 < src.height) ? f0 + src.stride : f0;
    // On the last row f1 repeats f0 and the lower weight is dropped, so nothing below the bitmap
    // is read.
    if (y + 1 >= src.height) fy = 0;
    const uint32_t a = f0[x], b = f0[x + 1 < src.width ? x + 1 : x], c = f1[x], d = f1[x + 1 < src.width ? x + 1 : x];
    auto canal = [&](uint32_t m) {
        // Channels are weighted where they stand in the 565 word. The weights add up to 256 in x
        // and again in y, so one shift by 16 brings the channel back to its place and the mask
        // removes the fraction.
        uint32_t arriba = fx * (b & m) + (256 - fx) * (a & m);
        uint32_t abajo = fx * (d & m) + (256 - fx) * (c & m);
        return static_cast<uint32_t>((uint64_t(abajo) * fy + uint64_t(arriba) * (256 - fy)) >> 16) & m;
    };
    return static_cast<uint16_t>(canal(kMascaraRojo565) | canal(kMascaraVerde565) | canal(kMascaraAzul565));
}

}  // namespace

// Walks the destination and asks M, which maps destination to source in 16.16 steps, for the
// source position of each pixel. Rows with plain copying take a path that finds the visible
// columns beforehand; the others are tested pixel by pixel. plano must have the layout of the
// source, as both are read with the same offset.
bool TRasterizerKVX16s::StretchBlt_Transformado(const TRectIG& d_, const TRectIG& s_, TRasterizerKVX16& src,
                                                const TMatriz3Entera& M, const uint8_t* plano, int alpha) {
    if (!src.pixels || !pixels) return false;
    TRectIG S(std::max(s_.left, 0), std::max(s_.top, 0), std::min(s_.right, src.width), std::min(s_.bottom, src.height));
    TRectIG D(std::max(d_.left, clip->left), std::max(d_.top, clip->top), std::min(d_.right, clip->right),
              std::min(d_.bottom, clip->bottom));
    if (D.right <= D.left || D.bottom <= D.top) return false;
    // The source window opens by one pixel on the sides that have room, so positions that rounding
    // puts just outside s_ still find a pixel.
    if (S.top > 0) --S.top;
    if (S.bottom < src.height - 1) ++S.bottom;
    if (S.left > 0) --S.left;
    if (S.right < src.width - 1) ++S.right;
    // The right and bottom limits are inclusive in 16.16: with S.right = 64, umax is 4194303,
    // whose whole part is 63, the last valid column.
    const int64_t umin = int64_t(S.left) << 16, umax = (int64_t(S.right) << 16) - 1;
    const int64_t vmin = int64_t(S.top) << 16, vmax = (int64_t(S.bottom) << 16) - 1;
    // The divisor w is worked out once per row, which holds only while m[6] is 0. Any other matrix
    // draws nothing, and the answer is still true.
    if (M.m[6] != 0) return true;
    const int k = Exponente_Potencia2(static_cast<unsigned>(src.stride));
    // Stride 1 has exponent 0, the value taken here as "no power of two", so it is tested by
    // itself.
    const bool potencia2 = k > 0 || src.stride == 1;
    const intptr_t stride_src = src.stride;
    auto fila = [&](int64_t v) -> intptr_t { return potencia2 ? (intptr_t(v >> 16) << k) : intptr_t(v >> 16) * stride_src; };
    const bool mascara = src.tint;
    const auto* bytes_src = reinterpret_cast<const uint8_t*>(src.pixels);
    const int uno = M.uno;
    for (int y = D.top; y < D.bottom; ++y) {
        const int64_t w = int64_t(M.m[8]) + int64_t(M.m[7]) * y;
        // At w <= 0 the row lies on or beyond the horizon and has no source position.
        if (w <= 0) continue;
        int64_t a0 = M.m[0], a1 = M.m[1], a2 = M.m[2], a3 = M.m[3], a4 = M.m[4], a5 = M.m[5];
        // A small push makes up for truncated factors. Going from 10 to 30 columns the step is
        // 21845; destination column 3 gives 65535, still source pixel 0, and with 127 added it
        // reaches pixel 1.
        int64_t sesgo = 127;
        if (w != uno) {
            // The perspective division is folded into the row's coefficients: w = 131072 gives f =
            // 0.5 and halves them, so the pixel loop needs additions alone.
            const float f = float(uno) / float(w);
            a0 = static_cast<int64_t>(float(a0) * f);
            a1 = static_cast<int64_t>(float(a1) * f);
            a2 = static_cast<int64_t>(float(a2) * f);
            a3 = static_cast<int64_t>(float(a3) * f);
            a4 = static_cast<int64_t>(float(a4) * f);
            a5 = static_cast<int64_t>(float(a5) * f);
            sesgo = 0;
        }
        // u and v start one step before the first column, because the loops below add a0 and a3
        // before sampling. Hence the i + 1 in the column formulas.
        int64_t u = a0 * (D.left - 1) + a1 * y + a2 + sesgo;
        int64_t v = a3 * (D.left - 1) + a4 * y + a5 + sesgo;
        uint16_t* dst = Pixel(D.left, y);
        const int n = D.right - D.left;
        // Filtering is for enlargement: steps up to 0xe000 are at most 0.875 source pixels per
        // destination pixel, so a 1:1 copy stays unfiltered. A plane, a mask or a source above 256
        // pixels a side also turns it off.
        const bool bilineal = halftone && potencia2 && !plano && !mascara && std::abs(a0) <= 0xe000 &&
                              std::abs(a3) <= 0xe000 && src.width <= 256 && src.height <= 256;
        // With a3 == 0 the source row is the same along the whole destination row, so v is checked
        // once and the columns are cut by arithmetic.
        if (alpha == 255 && !mascara && !bilineal && a3 == 0) {
            const int64_t vv = v + a3;
            if (vv < vmin || vv > vmax) continue;
            const intptr_t off = fila(vv);
            const uint16_t* s_fila = src.pixels + off;
            // The columns whose u lies in the window, found once: u grows (or falls) steadily.
            int i0 = 0, i1 = n - 1;
            // A zero step repeats one source column, and dividing by it is impossible: the row is
            // drawn whole or skipped.
            if (a0 == 0) {
                if (u < umin || u > umax) continue;
            } else {
                auto primero_desde = [&](int64_t lim, bool arriba) {
                    // smallest i >= 0 with u + (i + 1) a0 >= lim (arriba) or <= lim (!arriba)
                    int64_t num = lim - u;
                    int64_t paso = a0;
                    if (!arriba) {
                        num = -num;
                        paso = -paso;
                    }
                    // With both signs made positive this is a division rounded up. For u =
                    // -100000, lim = 0 and a0 = 32768, k is 4 and the first column is 3, where u
                    // has reached 31072. A result of -1 is raised to 0 by the caller.
                    int64_t k = num <= 0 ? 0 : (num + paso - 1) / paso;
                    return k - 1;
                };
                int64_t lo, hi;
                if (a0 == 65536) {
                    // Unit steps: the same bounds by shifts (floor and ceiling of a division by 2^16).
                    lo = -((u - umin) >> 16) - 1;
                    hi = ((umax - u) >> 16) - 1;
                } else if (a0 > 0) {
                    lo = primero_desde(umin, true);
                    // The last column whose u has not passed umax; -1 says that even the first
                    // step goes beyond, and the row is then skipped.
                    hi = (umax - u) >= a0 ? (umax - u) / a0 - 1 : -1;
                } else {
                    lo = primero_desde(umax, false);
                    hi = (u - umin) >= -a0 ? (u - umin) / -a0 - 1 : -1;
                }
                // From here on, columns i0 to i1 are known to read inside the source window, which
                // is why the copying loops carry no tests.
                i0 = static_cast<int>(std::max<int64_t>(lo, 0));
                i1 = static_cast<int>(std::min<int64_t>(hi, n - 1));
            }
            if (i1 < i0) continue;
            int64_t uu = u + a0 * (i0 + 1);
            if (!plano) {
                // Fila_Copia
                if (a0 == 65536) {
                    // A unit step is a plain run of pixels; memcpy requires that the source and
                    // destination rows do not overlap.
                    std::memcpy(dst + i0, s_fila + (uu >> 16), size_t(i1 - i0 + 1) * 2);
                } else {
                    for (int i = i0; i <= i1; ++i, uu += a0) dst[i] = s_fila[uu >> 16];
                }
            } else {
                // Fila_Copia_Alpha
                const uint8_t* p_fila = plano + off;
                if (a0 == 65536) {
                    const intptr_t x0 = intptr_t(uu >> 16);
                    const uint16_t* sp = s_fila + x0;
                    const uint8_t* tp = p_fila + x0;
                    int i = i0;
                    // Eight at a time where the plane is wholly opaque (0: the source) or wholly
                    // clear (255: the destination stays), as most of a keyed picture is.
                    for (; i + 7 <= i1; i += 8, sp += 8, tp += 8) {
                        uint64_t ocho;
                        std::memcpy(&ocho, tp, 8);
                        if (ocho == 0) {
                            std::memcpy(dst + i, sp, 16);
                        } else if (ocho != ~uint64_t(0)) {
                            for (int j = 0; j < 8; ++j) {
                                const uint32_t t = tp[j];
                                if (t == 0) dst[i + j] = sp[j];
                                else if (t != 255) dst[i + j] = Mezcla565_Suma(dst[i + j], sp[j], t);
                            }
                        }
                    }
                    // The last pixels, fewer than eight, go one at a time by the same rule.
                    for (; i <= i1; ++i, ++sp, ++tp) {
                        const uint32_t t = *tp;
                        if (t == 0) dst[i] = *sp;
                        else if (t != 255) dst[i] = Mezcla565_Suma(dst[i], *sp, t);
                    }
                } else {
                    for (int i = i0; i <= i1; ++i, uu += a0) {
                        const intptr_t x = intptr_t(uu >> 16);
                        const uint32_t t = p_fila[x];
                        if (t == 0) dst[i] = s_fila[x];
                        else if (t != 255) dst[i] = Mezcla565_Suma(dst[i], s_fila[x], t);
                    }
                }
            }
            continue;
        }
        for (int i = 0; i < n; ++i) {
            u += a0;
            v += a3;
            // On a rotated row u and v move together, so the window is tested at each pixel before
            // idx is formed.
            if (u < umin || u > umax || v < vmin || v > vmax) continue;
            const intptr_t idx = fila(v) + intptr_t(u >> 16);
            uint16_t muestra;
            uint32_t t = 0;
            bool con_plano = false;
            if (bilineal) {
                muestra = Muestra_Bilineal(src, static_cast<int32_t>(u >> 8), static_cast<int32_t>(v >> 8));
            } else if (mascara) {
                // For a tinted source, pixels holds one byte per pixel, so idx counts bytes. The
                // tint is first scaled by 255 - t: byte 0 gives it whole, byte 255 contributes
                // nothing and leaves the destination.
                t = bytes_src[idx];
                muestra = Escala565(src.tint_color, 255 - t);
                con_plano = true;
            } else {
                muestra = src.pixels[idx];
            }
            if (plano && !mascara) {
                t = plano[idx];
                con_plano = true;
            }
            if (con_plano) muestra = Mezcla565_Suma(dst[i], muestra, t);
            // The plane or mask has been applied already. An alpha of 257 selects multiply, values
            // below 255 interpolate with the destination (negative ones count as 0), and 255 or
            // 256 write the sample as it is.
            if (alpha == 257) muestra = Multiplica565(muestra, dst[i]);
            else if (alpha < 255) muestra = Interpola565(muestra, dst[i], static_cast<uint32_t>(std::max(alpha, 0)));
            dst[i] = muestra;
        }
    }
    return true;
}

// Builds the destination-to-source matrix from the two rectangles. Widths and heights may be
// negative: the sign goes into the scale and so mirrors the picture. Zero sizes are refused, since
// they are divisors here.
bool TRasterizerKVX16s::StretchBlt_Rect(const TRectIG& d, const TRectIG& s, TRasterizerKVX16& src, const uint8_t* plano) {
    if (!src.pixels || s.Width() == 0 || s.Height() == 0 || d.Width() == 0 || d.Height() == 0) return false;
    TMatriz3Entera m;
    m.shift = 16;
    m.uno = 65536;
    if (s.Width() == d.Width() && s.Height() == d.Height()) {
        m.m[0] = m.m[4] = 65536;
        m.m[2] = (s.left - d.left) * 65536;
        m.m[5] = (s.top - d.top) * 65536;
    } else {
        m.m[0] = static_cast<int32_t>((int64_t(s.Width()) << 16) / d.Width());
        m.m[4] = static_cast<int32_t>((int64_t(s.Height()) << 16) / d.Height());
        // The offset makes d.left fall on s.left. Source 0..50 onto 10..110 gives a step of 32768
        // and an offset of -327680: column 10 reads source 0 and column 109 reads 49.
        m.m[2] = static_cast<int32_t>((int64_t(s.left) << 16) - int64_t(m.m[0]) * d.left);
        m.m[5] = static_cast<int32_t>((int64_t(s.top) << 16) - int64_t(m.m[4]) * d.top);
    }
    m.m[1] = m.m[3] = m.m[6] = m.m[7] = 0;
    m.m[8] = 65536;
    // The destination is put in order for the clipping, which takes right <= left as empty; the
    // mirroring stays in the matrix.
    TRectIG dd = d;
    if (dd.right < dd.left) std::swap(dd.left, dd.right);
    if (dd.bottom < dd.top) std::swap(dd.top, dd.bottom);
    return StretchBlt_Transformado(dd, s, src, m, plano, 255);
}

// t goes from source to destination. The corners are projected with it to find the box to walk,
// and its inverse then serves the walk itself; a matrix without inverse draws nothing.
bool TRasterizerKVX16s::StretchBlt_Matriz(const TRectIG& d, const TRectIG& s, TRasterizerKVX16& src, const TMatriz3& t,
                                          const uint8_t* plano, int alpha) {
    if (!src.pixels) return false;
    TMatriz3 inv;
    if (!t.Inversa(inv)) return false;
    // Starts inside out, so the first projected corner replaces the limits.
    TRectIG b(width + 1, height + 1, -1, -1);
    // The corners are moved out by one source pixel, so the box also covers the border that the
    // widened source window can fill.
    const double esquinas[4][2] = {{double(s.left - 1), double(s.top - 1)},
                                   {double(s.right + 1), double(s.top - 1)},
                                   {double(s.right + 1), double(s.bottom + 1)},
                                   {double(s.left - 1), double(s.bottom + 1)}};
    bool delante = false;
    for (const auto& e : esquinas) {
        const vector3D q = t.Transforma3D(vector3D(e[0], e[1], 1.0));
        if (q.z > 0.000001) {
            const double X = q.x / q.z, Y = q.y / q.z;
            auto trunca = [](double v) {
                // A corner near the horizon projects very far away. Clamping before the conversion
                // keeps it within what an int can hold.
                return static_cast<int>(std::clamp(std::trunc(v), double(INT_MIN / 2), double(INT_MAX / 2)));
            };
            b.left = std::min(b.left, trunca(X));
            b.top = std::min(b.top, trunca(Y));
            b.right = std::max(b.right, trunca(X + 0.5));
            b.bottom = std::max(b.bottom, trunca(Y + 0.5));
            delante = true;
        } else {
            // A corner behind the viewer has no usable projection, so the box opens to the left,
            // right and bottom limits of d; its top comes from the corners in front.
            b.left = std::min(b.left, d.left);
            b.right = std::max(b.right, d.right);
            b.bottom = std::max(b.bottom, d.bottom);
        }
    }
    // With no corner in front there is nothing to see.
    if (!delante) return false;
    // The bounds stay within the destination limits.
    b = TRectIG(std::max(b.left, d.left), std::max(b.top, d.top), std::min(b.right, d.right), std::min(b.bottom, d.bottom));
    TMatriz3Entera m;
    m.shift = 16;
    m.uno = 65536;
    // Inverse factors too large for 16.16 end the call here, before any pixel is touched.
    if (!m.Desde_TMatriz3(inv)) return false;
    return StretchBlt_Transformado(b, s, src, m, plano, alpha);
}
