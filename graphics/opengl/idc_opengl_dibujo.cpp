// Drawing operations of the OpenGL driver: client-array draws, points, lines (thin, dashed, thick
// strips, alpha profile), polygons (fans and ear clipping) and bitmaps as textured quads. Screen
// geometry goes to GL as 16-bit integers; every call goes through the binding table.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/numeric/numeros.h"
#include "graphics/opengl/idc_opengl.h"

static_assert(sizeof(TColorIG) == 4, "colour arrays hand TColorIG words to GL as 4 bytes");

namespace {

// 16-bit masks of the pen styles; bit i = texel i drawn.
constexpr uint16_t kMascarasTrazo[7] = {0xffff, 0x00ff, 0x0f0f, 0x18ff, 0x44ff, 0x0700, 0xffff};

constexpr int kEstiloPerfil = 1240, kEstiloPerfilSuave = 1241;

bool Estilo_Perfil(int estilo) {
    return estilo == kEstiloPerfil || estilo == kEstiloPerfilSuave;
}

// The pen's opacity: its alpha byte, 0 meaning opaque.
int Alpha_Pluma(TColorIG c) {
    return c.Alpha() == 0 ? 255 : c.Alpha();
}

TColorIG Opaco(TColorIG c) {
    c.SetAlpha(255);
    return c;
}

// Cheap, and zero for equal points alone. From (0, 0) to (3, 4) it gives 7 where the true length
// is 5; point thinning and the dash phase are measured with it.
int Manhattan(const TPointIG& a, const TPointIG& b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// Clamps instead of wrapping: 40000 becomes 32767, while a bare cast would give -25536 and throw
// the point to the opposite side.
GLshort Corto(int v) {
    return static_cast<GLshort>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// Cross product of the turn a -> b -> c.
int64_t Giro(const GLshort* p, int a, int b, int c) {
    // Points are packed as three shorts and z is ignored. Differences reach 65535, so their
    // products need 64 bits. For (0, 0), (4, 0), (4, 3) the result is 4 * 3 - 0 * 0 = 12.
    int64_t x1 = p[3 * b] - p[3 * a], y1 = p[3 * b + 1] - p[3 * a + 1];
    int64_t x2 = p[3 * c] - p[3 * b], y2 = p[3 * c + 1] - p[3 * b + 1];
    return x1 * y2 - y1 * x2;
}

// Sign of the outline's winding (twice its signed area); 1 for a degenerate outline.
int Sentido(const GLshort* p, int n) {
    // The rectangle (0, 0), (4, 0), (4, 3), (0, 3) sums to 24 and gives 1; listed backwards it
    // sums to -24 and gives -1.
    int64_t area = 0;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        area += int64_t(p[3 * i]) * p[3 * j + 1] - int64_t(p[3 * j]) * p[3 * i + 1];
    }
    return area < 0 ? -1 : 1;
}

// A turn against the outline's winding.
bool Reflejo(const GLshort* p, int a, int b, int c, int sentido) {
    // Multiplying by the winding makes the test the same for outlines given either way round.
    // Three points in line give 0, which is not reflex, so a flat corner can be cut off as an ear.
    return Giro(p, a, b, c) * sentido < 0;
}

// q inside the triangle a, b, c of that winding: on no edge's reflex side and not a corner.
bool Punto_En_Triangulo(const GLshort* p, int q, int a, int b, int c, int sentido) {
    // Corners are compared by position and not by index, so an outline that passes twice through
    // the same point does not block the ear there. A point on an edge gives 0 and counts as
    // inside.
    auto igual = [&](int i) { return p[3 * q] == p[3 * i] && p[3 * q + 1] == p[3 * i + 1]; };
    if (igual(a) || igual(b) || igual(c)) return false;
    return !Reflejo(p, a, b, q, sentido) && !Reflejo(p, b, c, q, sentido) && !Reflejo(p, c, a, q, sentido);
}

}  // namespace

// ---- array operations ------------------------------------------------------------------------------

namespace {

// The texture-coordinate and colour arrays switched on for a draw that has them, off otherwise.
void Arrays_Opcionales(TFuncionesGL& f, const void* coords, GLenum tipo_coords, const void* colores) {
    // Both states are set on every call: an array left on by an earlier draw would make GL read
    // through an old pointer.
    if (coords) {
        f.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        f.glTexCoordPointer(2, tipo_coords, 0, coords);
    } else {
        f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (colores) {
        f.glEnableClientState(GL_COLOR_ARRAY);
        f.glColorPointer(4, GL_UNSIGNED_BYTE, 0, colores);
    } else {
        f.glDisableClientState(GL_COLOR_ARRAY);
    }
}

}  // namespace

void IDCOpenGL::DrawArrays16(const GLshort* vertices, int n, GLenum modo_gl, int componentes) {
    TFuncionesGL& f = F();
    f.glEnableClientState(GL_VERTEX_ARRAY);
    f.glDisableClientState(GL_COLOR_ARRAY);
    f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    f.glVertexPointer(componentes, GL_SHORT, 0, vertices);
    f.glDrawArrays(modo_gl, 0, n);
}

void IDCOpenGL::DrawQuad16(const GLshort* vertices) {
    // Splits the quad along its 0-2 diagonal, so the four corners have to come in order around the
    // outline.
    static const GLubyte indices[6] = {0, 1, 2, 0, 2, 3};
    TFuncionesGL& f = F();
    f.glEnableClientState(GL_VERTEX_ARRAY);
    f.glDisableClientState(GL_COLOR_ARRAY);
    f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    f.glVertexPointer(3, GL_SHORT, 0, vertices);
    f.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, indices);
}

void IDCOpenGL::DrawArrays3f(const GLfloat* vertices, int n, GLenum modo_gl) {
    TFuncionesGL& f = F();
    f.glEnableClientState(GL_VERTEX_ARRAY);
    f.glDisableClientState(GL_COLOR_ARRAY);
    f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    f.glVertexPointer(3, GL_FLOAT, 0, vertices);
    f.glDrawArrays(modo_gl, 0, n);
}

void IDCOpenGL::DrawArraysColor(const void* vertices, GLenum tipo, const TColorIG* colores, int n,
                                GLenum modo_gl) {
    TFuncionesGL& f = F();
    f.glEnableClientState(GL_VERTEX_ARRAY);
    f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    f.glVertexPointer(3, tipo, 0, vertices);
    if (colores) {
        f.glEnableClientState(GL_COLOR_ARRAY);
        f.glColorPointer(4, GL_UNSIGNED_BYTE, 0, colores);
    } else {
        f.glDisableClientState(GL_COLOR_ARRAY);
    }
    f.glDrawArrays(modo_gl, 0, n);
    if (colores) {
        f.glDisableClientState(GL_COLOR_ARRAY);
        // GL leaves the current colour undefined after a colour array: put the driver's back.
        f.glColor4f(color_[0], color_[1], color_[2], color_[3]);
    }
}

// Prepares a draw without issuing it. GL keeps the addresses and reads them at the draw call, so
// the buffers must stay alive until then. The caller switches off the optional arrays afterwards
// and, if it passed colours, puts the current colour back.
void IDCOpenGL::SetArrays(const void* vertices, GLenum tipo, const void* coords, GLenum tipo_coords,
                          const TColorIG* colores) {
    TFuncionesGL& f = F();
    f.glEnableClientState(GL_VERTEX_ARRAY);
    f.glVertexPointer(3, tipo, 0, vertices);
    Arrays_Opcionales(f, coords, tipo_coords, colores);
}

void IDCOpenGL::DrawArraysTex(const void* vertices, GLenum tipo, const void* coords, GLenum tipo_coords,
                              int n, GLenum modo_gl) {
    SetArrays(vertices, tipo, coords, tipo_coords, nullptr);
    F().glDrawArrays(modo_gl, 0, n);
    F().glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void IDCOpenGL::DrawArrays(int n, GLenum modo_gl) {
    F().glDrawArrays(modo_gl, 0, n);
}

// ---- points and lines --------------------------------------------------------------------------------

void IDCOpenGL::SetPixel(int x, int y, TColorIG c) {
    const GLshort v[3] = {Corto(x), Corto(y), 0};
    DrawArraysColor(v, GL_SHORT, &c, 1, GL_POINTS);
}

void IDCOpenGL::SetPixelAlpha(int x, int y, TColorIG c, int alpha) {
    // An opaque colour has alpha byte 0: the OR gives the point its alpha.
    c = TColorIG(c.Palabra() | (static_cast<uint32_t>(alpha & 0xFF) << 24));
    TFuncionesGL& f = F();
    f.glEnable(GL_BLEND);
    f.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SetPixel(x, y, c);
    // Blending is switched off directly in GL, so the driver's own flag is brought into line with
    // it.
    f.glDisable(GL_BLEND);
    blend_on_ = false;
}

void IDCOpenGL::Line3D(const vector3D& a, const vector3D& b) {
    const GLfloat v[6] = {static_cast<GLfloat>(a.x), static_cast<GLfloat>(a.y), static_cast<GLfloat>(a.z),
                          static_cast<GLfloat>(b.x), static_cast<GLfloat>(b.y), static_cast<GLfloat>(b.z)};
    DrawArrays3f(v, 2, GL_LINES);
}

void IDCOpenGL::Polyline3D(const vector3D* puntos, int n) {
    if (!puntos || n < 2) return;
    std::vector<GLfloat> v(static_cast<size_t>(n) * 3);
    for (int i = 0; i < n; ++i) {
        v[3 * i] = static_cast<GLfloat>(puntos[i].x);
        v[3 * i + 1] = static_cast<GLfloat>(puntos[i].y);
        v[3 * i + 2] = static_cast<GLfloat>(puntos[i].z);
    }
    DrawArrays3f(v.data(), n, GL_LINE_STRIP);
}

// The texture is built the first time a style is used and stays in the driver; null bits mark it
// as not built yet. Null comes back for styles outside 1 to 5 or when the bitmap can't be created,
// and PolylineDIR then draws the line solid.
TDibIG* IDCOpenGL::Textura_Trazo(int estilo) {
    if (estilo < 1 || estilo > 5) return nullptr;
    TDibIG& d = texturas_trazo[estilo];
    if (!d.GetBits()) {
        if (!d.Crea(16, 1, 8)) return nullptr;
        d.pide_textura_alpha = true;
        // For style 1 the mask 0x00ff leaves texels 0 to 7 at 0, drawn, and 8 to 15 at 255, clear.
        uint8_t* t = d.GetBits();
        // Texels are transparencies: 0 where the pattern draws.
        for (int i = 0; i < 16; ++i) t[i] = (kMascarasTrazo[estilo] >> i) & 1 ? 0 : 255;
        d.Modificado();
    }
    return &d;
}

TDibIG* IDCOpenGL::Textura_Perfil() {
    TDibIG& d = textura_perfil;
    if (!d.GetBits()) {
        if (!d.Crea(32, 1, 8)) return nullptr;
        d.pide_textura_alpha = true;
        uint8_t* t = d.GetBits();
        // Fades from both ends to the middle: e = 0 writes 255, clear, at texels 0 and 31, and e =
        // 15 writes 15, nearly solid, at 15 and 16.
        for (int e = 0; e < 16; ++e) t[e] = t[31 - e] = static_cast<uint8_t>(255 - 16 * e);
        d.Modificado();
    }
    return &d;
}

// Turns a polyline into one triangle strip of width w that starts and ends in a single vertex.
// tira gets x, y pairs in vertices and, for each vertex, one entry in lados (-1 right, 0 centre, 1
// left) and one in colores when colours are given. With fewer than two points kept it is left
// empty and the result is false.
bool Tira_Polilinea(const TPointIG* pts, int n, int w, const TColorIG* colores, int alpha,
                    TTiraPolilinea& tira) {
    tira.vertices.clear();
    tira.colores.clear();
    tira.lados.clear();
    if (!pts || n < 2) return false;
    // Points closer than a quarter of the width to the last kept one add nothing but noise.
    const int d = w < 4 ? 0 : w / 4;
    std::vector<int> k;
    k.reserve(static_cast<size_t>(n));
    k.push_back(0);
    for (int i = 1; i < n; ++i) {
        // The distance is taken from the last kept point, so a run of small steps is still picked
        // up once it adds up. With w = 20, d is 5: a point 5 away is dropped, one 6 away kept.
        // Dropping repeated points also keeps L above zero for the divisions below.
        int m = Manhattan(pts[i], pts[k.back()]);
        if (m == 0 || m <= d) continue;
        k.push_back(i);
    }
    const int m = static_cast<int>(k.size());
    if (m < 2) return false;
    // A joint adds at most six vertices, in the bevel case, and the two ends add one each.
    const size_t maximo = 6 * static_cast<size_t>(m) + 2;
    tira.vertices.reserve(2 * maximo);
    if (colores) tira.colores.reserve(maximo);
    tira.lados.reserve(maximo);
    const double media = w / 2.0;
    auto emite = [&](double x, double y, int punto, int lado) {
        tira.vertices.push_back(static_cast<GLfloat>(x));
        tira.vertices.push_back(static_cast<GLfloat>(y));
        tira.lados.push_back(static_cast<int8_t>(lado));
        if (colores) {
            // punto indexes the caller's array, so colours stay with their points when others were
            // dropped. The line's alpha replaces the colour's own.
            TColorIG c = colores[punto];
            c.SetAlpha(alpha);
            tira.colores.push_back(c);
        }
    };
    for (int j = 0; j < m; ++j) {
        const TPointIG& p = pts[k[j]];
        // Incoming from the previous point (the first one mirrors the next), outgoing to the next
        // (the last one continues straight).
        TPointIG entra = j > 0 ? TPointIG(p.x - pts[k[j - 1]].x, p.y - pts[k[j - 1]].y)
                               : TPointIG(pts[k[1]].x - p.x, pts[k[1]].y - p.y);
        TPointIG sale = j + 1 < m ? TPointIG(pts[k[j + 1]].x - p.x, pts[k[j + 1]].y - p.y) : entra;
        int64_t cuadrado = int64_t(entra.x) * entra.x + int64_t(entra.y) * entra.y;
        // The integer root takes an int, so a longer segment uses the Manhattan length, at most
        // about 1.41 times the true one. (40000, 30000) squares to 2500000000, over INT32_MAX, and
        // gives 70000 where the true length is 50000.
        int L = cuadrado <= INT32_MAX ? RaizCuadrada_Entera(static_cast<int>(cuadrado)) : -1;
        if (L <= 0) L = std::abs(entra.x) + std::abs(entra.y);
        // Half a width along the segment: for (30, 40) and w = 10, L is 50 and the result is (3,
        // 4), of length 5. It carries the strip that far past the first and last points, to a
        // vertex on the centre line.
        const double ox = Redondea_Entero(double(entra.x) * w / L) / 2.0;
        const double oy = Redondea_Entero(double(entra.y) * w / L) / 2.0;
        if (j == 0) emite(p.x - ox, p.y - oy, k[j], 0);

        vector2D u = vector2D::XY(-entra.x, -entra.y), v = vector2D::XY(sale.x, sale.y);
        u.Normaliza();
        v.Normaliza();
        // Left normals of the two segments.
        const vector2D n_in = vector2D::XY(u.y, -u.x), n_out = vector2D::XY(-v.y, v.x);
        vector2D b = u + v;
        // On a straight run u and v cancel out and leave no bisector, so the normal of the
        // incoming segment serves. The first and last points come here too, as their sale equals
        // entra.
        if (!b.Normaliza()) b = n_in;
        // The inside of the turn is the side the bisector points to.
        const int interior = vector2D::Producto_Escalar(b, n_in) < 0 ? -1 : 1;
        if (interior < 0) b = b * -1.0;  // the bisector always on the left: the strip never twists
        // s is the sine of half the angle between the segments, and media / s the distance from
        // the joint to the mitred corner. For w = 10, going east and then north in y-up axes, s is
        // 0.707 and b becomes (-5, 5), with the corners at p plus and minus b. Cutting b to L
        // keeps the corner from reaching out further than the incoming segment is long.
        const double s = std::fabs(vector2D::Producto_Vectorial(u, b));
        if (s > 0.0001) {
            b = b * (media / s);
            double largo = b.Modulo();
            if (largo > L) b = b * (L / largo);
        }
        // From 0.65 up, an angle of about 81 degrees or wider, the mitre reaches at most 1.54 half
        // widths out. Sharper turns would grow a long spike and are bevelled instead.
        if (s >= 0.65) {
            emite(p.x - b.x, p.y - b.y, k[j], -1);
            emite(p.x + b.x, p.y + b.y, k[j], 1);
        } else {
            // Bevel: close the incoming segment square, fill the outer wedge about the point, start
            // the outgoing segment square.
            const vector2D a = n_in * media, c = n_out * media;
            emite(p.x - a.x, p.y - a.y, k[j], -1);
            emite(p.x + a.x, p.y + a.y, k[j], 1);
            if (interior > 0) {  // outer side on the right
                // The right corner is repeated to step over to the outer side: it adds an empty
                // triangle, and then right corner, point and new right corner cover the wedge.
                // Both branches and the mitre finish on a left vertex, so the next joint carries
                // on in the same order.
                emite(p.x - a.x, p.y - a.y, k[j], -1);
                emite(p.x, p.y, k[j], 0);
            } else {
                emite(p.x, p.y, k[j], 0);
                emite(p.x + c.x, p.y + c.y, k[j], 1);
            }
            emite(p.x - c.x, p.y - c.y, k[j], -1);
            emite(p.x + c.x, p.y + c.y, k[j], 1);
        }
        if (j == m - 1) emite(p.x + ox, p.y + oy, k[j], 0);
    }
    return true;
}

// Pens wider than 6 and the profile styles become a filled triangle strip; the rest are GL lines,
// including the dash patterns of styles 1 to 5, so a wider pen draws those styles solid. SetColor
// changes color_ on the way, which is why it is saved first and sent to GL again at the end.
void IDCOpenGL::PolylineDIR(const TPointIG* pts, int n, const TColorIG* colores) {
    if (!pts || n < 2) return;
    TFuncionesGL& f = F();
    const GLfloat color_antes[4] = {color_[0], color_[1], color_[2], color_[3]};
    int alpha = Alpha_Pluma(color_pluma);
    const bool perfil = Estilo_Perfil(estilo_pluma);
    int ancho = ancho_linea;
    if (ancho > 6 || perfil) {
        bool textura = false;
        if (perfil) {
            ancho = static_cast<int>(1.3 * ancho);
            alpha = 255;
            TDibIG* t = Textura_Perfil();
            textura = t && BindTextura(*t, false, true);
            f.glEnable(GL_BLEND);
            if (textura) {
                f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                // The coordinates run from 0 to 2 and the texture matrix divides them by 2, so the
                // centre line falls at 0.5, between the two most solid texels.
                SetTextureScale(2, 1);
            }
            SetColor(Opaco(color_pluma));
        } else if (alpha < 255) {
            f.glEnable(GL_BLEND);
            f.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            TColorIG c = color_pluma;
            c.SetAlpha(alpha);
            SetColor(c);
        }
        TTiraPolilinea tira;
        if (Tira_Polilinea(pts, n, ancho, colores, alpha, tira)) {
            const int cuenta = tira.Cuenta();
            std::vector<GLfloat> coords;
            if (textura) {
                // Across the line: 0 on the right edge, 2 on the left, 1 on the centre line.
                coords.resize(static_cast<size_t>(cuenta) * 2, 0.0f);
                for (int i = 0; i < cuenta; ++i) coords[2 * i] = static_cast<GLfloat>(tira.lados[i] + 1);
            }
            f.glEnableClientState(GL_VERTEX_ARRAY);
            f.glVertexPointer(2, GL_FLOAT, 0, tira.vertices.data());
            Arrays_Opcionales(f, textura ? coords.data() : nullptr, GL_FLOAT,
                              colores ? tira.colores.data() : nullptr);
            f.glDrawArrays(GL_TRIANGLE_STRIP, 0, cuenta);
            if (colores) f.glDisableClientState(GL_COLOR_ARRAY);
            if (textura) f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        f.glDisable(GL_BLEND);
        blend_on_ = false;
        if (textura) {
            ResetTexturaBlend();
            SetTextureScale(1, 1);  // the next texture user finds no stretch of ours
        }
    } else {
        TDibIG* t = estilo_pluma >= 1 && estilo_pluma <= 5 ? Textura_Trazo(estilo_pluma) : nullptr;
        // If the pattern can't be built or bound, the line is drawn solid with the pen's own
        // alpha.
        const bool trazo = t && BindTextura(*t, false, true);
        std::vector<GLfloat> v(static_cast<size_t>(n) * 3), coords;
        for (int i = 0; i < n; ++i) {
            v[3 * i] = static_cast<GLfloat>(pts[i].x);
            v[3 * i + 1] = static_cast<GLfloat>(pts[i].y);
            v[3 * i + 2] = 0;
        }
        if (trazo) {
            // Repeating lets the coordinates run past the end of the pattern, and nearest
            // filtering keeps the dash ends sharp.
            f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            SetTextureScale(16, 1);
            SetColor(Opaco(color_pluma));
            // The pattern follows the Manhattan length: one period every 32 pixels of it.
            coords.resize(static_cast<size_t>(n) * 2, 0.0f);
            // largo keeps adding along the whole polyline, so the pattern runs on around corners.
            // For (0, 0), (20, 0), (20, 12) it goes 0, 20, 32 and the coordinates 0, 10, 16: one
            // full period of 16 texels, 2 pixels each.
            int64_t largo = 0;
            for (int i = 1; i < n; ++i) {
                largo += Manhattan(pts[i], pts[i - 1]);
                coords[2 * i] = static_cast<GLfloat>(largo) / 2.0f;
            }
        } else if (alpha < 255) {
            f.glEnable(GL_BLEND);
            f.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            TColorIG c = color_pluma;
            c.SetAlpha(alpha);
            SetColor(c);
        }
        std::vector<TColorIG> cs;
        if (colores) {
            cs.assign(colores, colores + n);
            // With a pattern the gaps come from the texture, so the vertex colours are made
            // opaque.
            for (TColorIG& c : cs) c.SetAlpha(trazo ? 255 : alpha);
        }
        f.glEnableClientState(GL_VERTEX_ARRAY);
        f.glVertexPointer(3, GL_FLOAT, 0, v.data());
        Arrays_Opcionales(f, trazo ? coords.data() : nullptr, GL_FLOAT, colores ? cs.data() : nullptr);
        f.glDrawArrays(GL_LINE_STRIP, 0, n);
        if (colores) f.glDisableClientState(GL_COLOR_ARRAY);
        if (trazo) {
            f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            ResetTexturaBlend();
            SetTextureScale(1, 1);
        } else if (alpha < 255) {
            f.glDisable(GL_BLEND);
            blend_on_ = false;
        }
    }
    // The caller's colour stays in force for its next draw.
    for (int i = 0; i < 4; ++i) color_[i] = color_antes[i];
    f.glColor4f(color_[0], color_[1], color_[2], color_[3]);
}

// ---- polygons --------------------------------------------------------------------------------------

void IDCOpenGL::Polygon(const vector3D* puntos, int n, const TColorIG* colores, int modo_poligono) {
    if (!puntos || n < 1) return;
    std::vector<GLfloat> v(static_cast<size_t>(n) * 3);
    for (int i = 0; i < n; ++i) {
        v[3 * i] = static_cast<GLfloat>(puntos[i].x);
        v[3 * i + 1] = static_cast<GLfloat>(puntos[i].y);
        v[3 * i + 2] = static_cast<GLfloat>(puntos[i].z);
    }
    DrawArraysColor(v.data(), GL_FLOAT, colores, n, modo_poligono == 3 ? GL_LINE_LOOP : GL_TRIANGLE_FAN);
}

void IDCOpenGL::Dibuja_Triangulos(const GLshort* puntos, const void* coords, GLenum tipo_coords,
                                  const std::vector<int>& indices) {
    if (indices.empty()) return;
    const size_t n = indices.size();
    // Indices count points, three shorts each in puntos and two values each in coords. The corners
    // are copied out one by one into vectors that live until glDrawArrays has read them.
    std::vector<GLshort> v(n * 3);
    std::vector<GLshort> t16;
    std::vector<GLfloat> tf;
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) v[3 * i + c] = puntos[3 * indices[i] + c];
    const void* t = nullptr;
    if (coords && tipo_coords == GL_FLOAT) {
        const GLfloat* s = static_cast<const GLfloat*>(coords);
        tf.resize(n * 2);
        for (size_t i = 0; i < n; ++i) {
            tf[2 * i] = s[2 * indices[i]];
            tf[2 * i + 1] = s[2 * indices[i] + 1];
        }
        t = tf.data();
    } else if (coords) {
        const GLshort* s = static_cast<const GLshort*>(coords);
        t16.resize(n * 2);
        for (size_t i = 0; i < n; ++i) {
            t16[2 * i] = s[2 * indices[i]];
            t16[2 * i + 1] = s[2 * indices[i] + 1];
        }
        t = t16.data();
    }
    SetArrays(v.data(), GL_SHORT, t, tipo_coords == GL_FLOAT ? GL_FLOAT : GL_SHORT, nullptr);
    F().glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(n));
    if (t) F().glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Returns whether the outline was found concave, where Poligono_Teselado returns whether it could
// be cut completely; both draw it through Tesela_Poligono.
bool IDCOpenGL::PolygonTex(const GLshort* p, int n, const void* coords, GLenum tipo_coords) {
    bool concavo = false;
    Tesela_Poligono(p, n, coords, tipo_coords, concavo);
    return concavo;
}

bool IDCOpenGL::Poligono_Teselado(const GLshort* p, int n, const void* coords, GLenum tipo_coords) {
    bool concavo = false;
    return Tesela_Poligono(p, n, coords, tipo_coords, concavo);
}

// Up to three points and convex quads go out as a fan, concave quads as two triangles, and larger
// outlines through ear clipping, convex or not. False means there was nothing to draw, or an
// outline that ear clipping could not finish, which is still drawn. concavo reports separately
// whether a reflex corner was met.
bool IDCOpenGL::Tesela_Poligono(const GLshort* p, int n, const void* coords, GLenum tipo_coords,
                                bool& concavo) {
    concavo = false;
    if (!p || n < 1) return false;
    const GLenum tipo = tipo_coords == GL_FLOAT ? GL_FLOAT : GL_SHORT;
    if (n <= 3) {
        DrawArraysTex(p, GL_SHORT, coords, tipo, n, GL_TRIANGLE_FAN);
        return true;
    }
    // Reflex means against the outline's own winding, whichever way it was given.
    const int sentido = Sentido(p, n);
    std::vector<int> tri;
    if (n == 4) {
        // The cut has to start at the reflex corner: along 1-3 when it is 1 or 3, along 0-2 when
        // it is 0 or 2. In (0, 0), (4, 0), (1, 1), (0, 4) the turn at corner 2 is -8 against a
        // winding of 1, so the triangles are 0, 2, 3 and 0, 1, 2.
        if (Reflejo(p, 0, 1, 2, sentido) || Reflejo(p, 2, 3, 0, sentido)) {
            tri = {0, 1, 3, 1, 2, 3};
        } else if (Reflejo(p, 1, 2, 3, sentido) || Reflejo(p, 3, 0, 1, sentido)) {
            tri = {0, 2, 3, 0, 1, 2};
        } else {
            DrawArraysTex(p, GL_SHORT, coords, tipo, 4, GL_TRIANGLE_FAN);
            return true;
        }
        Dibuja_Triangulos(p, coords, tipo, tri);
        concavo = true;
        return true;
    }
    // Ear clipping over a ring of the uncut vertices.
    std::vector<int> ant(static_cast<size_t>(n)), sig(static_cast<size_t>(n));
    // ant and sig link a vertex to its neighbours, so cutting one off takes two writes and the
    // indices into p stay valid.
    for (int i = 0; i < n; ++i) {
        ant[i] = (i + n - 1) % n;
        sig[i] = (i + 1) % n;
    }
    int quedan = n, d = 0;
    tri.reserve(static_cast<size_t>(n - 2) * 3);
    // A turn either cuts an ear or moves on one vertex. The limit of 8 * n turns, 48 for 6 points,
    // ends the loop on outlines that cross themselves and may have no ear left.
    for (int intentos = 8 * n; quedan > 3 && intentos > 0; --intentos) {
        int e = sig[d], g = sig[e];
        bool oreja = !Reflejo(p, d, e, g, sentido);
        if (!oreja) concavo = true;
        // Only a reflex corner can lie inside an ear.
        for (int q = sig[g]; oreja && q != d; q = sig[q])
            if (Reflejo(p, ant[q], q, sig[q], sentido) && Punto_En_Triangulo(p, q, d, e, g, sentido))
                oreja = false;
        if (oreja) {
            tri.insert(tri.end(), {d, e, g});
            sig[d] = g;
            ant[g] = d;
            --quedan;
        } else {
            d = e;
        }
    }
    // The last three, or (for an outline no ear can be cut from) a fan of what is left.
    const bool completo = quedan <= 3;
    // With three left this adds d, b, c once, as the next c is d itself; with k left it adds k - 2
    // triangles.
    for (int b = sig[d], c = sig[b]; c != d; b = c, c = sig[c]) tri.insert(tri.end(), {d, b, c});
    Dibuja_Triangulos(p, coords, tipo, tri);
    return completo;
}

// The byte in cache belongs to the outline: 1 means found not concave, and the next draw goes
// straight to a fan; other values, 2 included, have it cut again. A caller that changes the points
// has to reset it, or a concave shape still marked 1 would be filled as a fan.
void IDCOpenGL::AlphaBlend_Polygon(const TPointIG* pts, int n, const void* coords, GLenum tipo_coords,
                                   uint8_t* cache) {
    if (!pts || n < 1) return;
    std::vector<GLshort> v;
    v.reserve(static_cast<size_t>(n) * 3);
    std::vector<GLshort> t16;
    std::vector<GLfloat> tf;
    for (int i = 0; i < n; ++i) {
        // Repeated neighbours are dropped together with their coordinates, so both arrays stay in
        // step. Their zero-length edges would give turns of 0 in the ear test.
        if (i > 0 && pts[i] == pts[i - 1]) continue;
        v.insert(v.end(), {Corto(pts[i].x), Corto(pts[i].y), 0});
        if (coords && tipo_coords == GL_FLOAT) {
            const GLfloat* s = static_cast<const GLfloat*>(coords) + 2 * i;
            tf.insert(tf.end(), {s[0], s[1]});
        } else if (coords) {
            const GLshort* s = static_cast<const GLshort*>(coords) + 2 * i;
            t16.insert(t16.end(), {s[0], s[1]});
        }
    }
    const int m = static_cast<int>(v.size() / 3);
    const void* t = !coords                   ? nullptr
                    : tipo_coords == GL_FLOAT ? static_cast<const void*>(tf.data())
                                              : t16.data();
    const GLenum tipo = tipo_coords == GL_FLOAT ? GL_FLOAT : GL_SHORT;
    if (cache && *cache == 1) {
        DrawArraysTex(v.data(), GL_SHORT, t, tipo, m, GL_TRIANGLE_FAN);
        return;
    }
    bool concavo = PolygonTex(v.data(), m, t, tipo);
    if (cache) *cache = concavo ? 2 : 1;
}

// ---- bitmaps ---------------------------------------------------------------------------------------

namespace {

// A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64.
bool Potencia_2_Valida(int v, int limite) {
    return v >= 2 && v <= limite && (v & (v - 1)) == 0;
}

// 100 gives 128, 128 stays and 1 gives 2. The loop stops at 2^30, as one more doubling would
// overflow an int.
int Siguiente_Potencia(int v) {
    int p = 2;
    while (p < v && p < (1 << 30)) p *= 2;
    return p;
}

// The size the texture matrix divides by: the bitmap's, or the padded one when the GL takes only
// powers of two (the upload pads to the next ones).
void Escala_Textura(const TDibIG& b, double& ancho, double& alto) {
    int w = b.Width(), h = b.AHeight();
    if (b.textura_ancho > 0 && !b.GetBits()) {
        w = b.textura_ancho;
        h = b.textura_alto;
    }
    ancho = w;
    alto = h;
    if (Estado_Texturas_GL().forzar_potencias_2) {
        // The limit is twice the longer side, so the power-of-two test is what decides. One side
        // that fails has both rounded up: 100 by 64 becomes 128 by 64.
        int limite = 2 * (w > h ? w : h);
        if (!Potencia_2_Valida(w, limite) || !Potencia_2_Valida(h, limite)) {
            ancho = Siguiente_Potencia(w);
            alto = Siguiente_Potencia(h);
        }
    }
}

// Chooses the height as Escala_Textura does. The two have to agree, or rows counted from the
// bottom would be scaled against another height.
int Alto_Dib(const TDibIG& b) {
    return b.textura_ancho > 0 && !b.GetBits() ? b.textura_alto : b.AHeight();
}

}  // namespace

bool IDCOpenGL::StretchDIBits(const TRectIG& D, const TRectIG& S, TDibIG& b, const TColorIG* tinte) {
    if (b.Width() <= 0 || b.AHeight() <= 0) return false;
    if (!BindTextura(b, false, true)) return false;
    TFuncionesGL& f = F();
    SetColor(tinte ? Opaco(*tinte) : TColorIG(255, 255, 255, 255));
    // Textures hold the bottom row first: t counts rows from the bottom.
    const int h = Alto_Dib(b);
    // Right bottom, right top, left bottom, left top is the zigzag a triangle strip needs, and t
    // follows the same order. For h = 100 and S rows 10 to 30 the bottom corners get t = 70 and
    // the top ones 90.
    const GLshort v[12] = {Corto(D.right), Corto(D.bottom), 0, Corto(D.right), Corto(D.top), 0,
                           Corto(D.left),  Corto(D.bottom), 0, Corto(D.left),  Corto(D.top), 0};
    const GLshort t[8] = {Corto(S.right), Corto(h - S.bottom), Corto(S.right), Corto(h - S.top),
                          Corto(S.left),  Corto(h - S.bottom), Corto(S.left),  Corto(h - S.top)};
    double ancho, alto;
    Escala_Textura(b, ancho, alto);
    // The coordinates are in pixels, and the texture matrix brings them to the 0 to 1 range.
    SetTextureScale(ancho, alto);
    SetArrays(v, GL_SHORT, t, GL_SHORT, nullptr);
    static const GLushort indices[4] = {0, 1, 2, 3};
    f.glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, indices);
    f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    f.glDisable(GL_TEXTURE_2D);
    ResetTexturaBlend();
    return true;
}

// The corners of S are themselves the points to draw, placed by matriz or, failing that, by
// matriz_entera; with neither they stay at their bitmap coordinates. The destination rectangle
// plays no part.
bool IDCOpenGL::StretchDIBits_Adv(const TRectIG&, const TRectIG& S, TDibIG& b, const TOpcionesStretchGL& o) {
    if (b.Width() < 2) return false;
    if (!BindTextura(b, false, true)) return false;
    TFuncionesGL& f = F();
    const int w = b.Width(), h = Alto_Dib(b);
    // One pixel more on every side the bitmap has one: neighbouring tiles meet without seams. The
    // texture coordinates move with the corners, so the picture keeps its scale.
    const int l = S.left > 0 ? S.left - 1 : S.left, r = S.right < w ? S.right + 1 : S.right;
    const int tp = S.top > 0 ? S.top - 1 : S.top, bt = S.bottom < h ? S.bottom + 1 : S.bottom;
    const TPointIG esquinas[4] = {TPointIG(l, tp), TPointIG(l, bt), TPointIG(r, bt), TPointIG(r, tp)};
    GLfloat v[12];
    GLshort t[8];
    for (int i = 0; i < 4; ++i) {
        double x = esquinas[i].x, y = esquinas[i].y;
        if (o.matriz) {
            vector2D q = o.matriz->Transforma(vector2D::XY(x, y));
            x = q.x;
            y = q.y;
        } else if (o.matriz_entera) {
            TPointIG q = o.matriz_entera->Transforma(esquinas[i]);
            x = q.x;
            y = q.y;
        }
        v[3 * i] = static_cast<GLfloat>(x);
        v[3 * i + 1] = static_cast<GLfloat>(y);
        v[3 * i + 2] = 0;
        t[2 * i] = Corto(esquinas[i].x);
        t[2 * i + 1] = Corto(h - esquinas[i].y);
    }
    double ancho, alto;
    Escala_Textura(b, ancho, alto);
    SetTextureScale(ancho, alto);
    TColorIG blanco(255, 255, 255, 255);
    if (o.flags & TOpcionesStretchGL::ALPHA) {
        f.glEnable(GL_BLEND);
        if (o.alpha == ALPHA_MULTIPLICA) {
            // Destination times the bitmap's colours.
            f.glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_COLOR);
        } else {
            // A bitmap with its own alpha texture keeps the blend function already in force.
            // o.alpha goes in through the drawing colour, held to 255.
            if (!b.textura_alpha) f.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            blanco.SetAlpha(static_cast<int>(o.alpha > 255 ? 255 : o.alpha));
        }
    }
    SetColor(blanco);
    SetArrays(v, GL_FLOAT, t, GL_SHORT, nullptr);
    static const GLubyte indices[6] = {0, 1, 2, 0, 2, 3};
    f.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, indices);
    f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    ResetTexturaBlend();
    return true;
}
