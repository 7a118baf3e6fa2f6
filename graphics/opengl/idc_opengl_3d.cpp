// The 3D primitives of the OpenGL driver the 3D scene draws with: sphere, cone, labelled axes and
// signs standing at 3D points.
#include <cmath>

#include "graphics/opengl/idc_opengl.h"

namespace {

constexpr double kGrados = 57.29577951308232;

TColorIG Sombreado(const ISombreadoGL* s, TColorIG c, const vector3D& normal) {
    if (s) s->Sombrea(c, normal);
    return c;
}

}  // namespace

// e is the elevation above the x-y plane and a the turn around z from the x axis, both in radians.
// With r = 2, e = 0 and a = pi/2 give (0, 2, 0), while e = pi/2 gives (0, 0, 2) whatever a is.
vector3D Esfericas_a_Cartesianas(double e, double a, double r) {
    return vector3D(r * std::cos(e) * std::cos(a), r * std::cos(e) * std::sin(a), r * std::sin(e));
}

void Color_a_Floats(TColorIG c, GLfloat rgb[3]) {
    rgb[0] = static_cast<GLfloat>(c.Red() / 255.0);
    rgb[1] = static_cast<GLfloat>(c.Green() / 255.0);
    rgb[2] = static_cast<GLfloat>(c.Blue() / 255.0);
}

vector2D IDCOpenGL::ProyectaPunto(const vector3D&) {
    return vector2D::XY(-1, -1);
}

void IDCOpenGL::Esfera(const vector3D& c, double r, TColorIG color, int modo_dibujo, int k) {
    // Zero would divide by zero in paso. k = 1 gives 2 bands of 4 cells; k = 2 gives steps of 45
    // degrees and 4 bands of 8 cells.
    if (k < 1) k = 1;
    TFuncionesGL& f = F();
    PushModelView();
    f.glTranslatef(static_cast<GLfloat>(c.x), static_cast<GLfloat>(c.y), static_cast<GLfloat>(c.z));
    // 2k bands of 4k cells, counted rather than stepped so that rounding adds no sliver.
    const double paso = (M_PI / 2) / k;
    for (int i = 0; i < 2 * k; ++i) {
        const double e = -M_PI / 2 + i * paso;
        for (int j = 0; j < 4 * k; ++j) {
            const double a = -M_PI + j * paso;
            // The corners go round the cell in outline order, as Polygon expects. In the bands
            // that touch a pole two of them fall together and the cell becomes a triangle.
            const double es[4] = {e, e, e + paso, e + paso}, as[4] = {a, a + paso, a + paso, a};
            vector3D p[4];
            TColorIG cs[4];
            for (int q = 0; q < 4; ++q) {
                p[q] = Esfericas_a_Cartesianas(es[q], as[q], r);
                // On a sphere the normal is the direction from the centre, so the same angles with
                // radius 1 give it at unit length. Shading by corner lets neighbouring cells agree
                // along their common edge.
                cs[q] = Sombreado(sombreado, color, Esfericas_a_Cartesianas(es[q], as[q], 1.0));
            }
            Polygon(p, 4, cs, modo_dibujo);
        }
    }
    PopModelView();
}

void IDCOpenGL::Cono(const vector3D& a, const vector3D& b, double r1, double r2, TColorIG color,
                     int modo_dibujo, TTexturaIG* textura) {
    TFuncionesGL& f = F();
    PushModelView();
    f.glTranslatef(static_cast<GLfloat>(a.x), static_cast<GLfloat>(a.y), static_cast<GLfloat>(a.z));
    vector3D d = b - a;
    // The length has to be read before Normaliza turns d into a unit vector.
    const double altura = d.Modulo();
    d.Normaliza();
    const vector3D z(0, 0, 1);
    vector3D eje = vector3D::Producto_Vectorial(z, d);
    // Both vectors have unit length, so the cross product's length is the sine of the angle
    // between them. asin covers 0 to 90 degrees; a negative dot product means the other half. For
    // d = (0, 0.6, -0.8) the sine is 0.6, and theta starts at 36.9 degrees and becomes 143.1.
    // Rounding can push the sine past 1, where asin has no result.
    const double seno = eje.Modulo();
    double theta = seno >= 1 ? M_PI / 2 : std::asin(seno);
    if (vector3D::Producto_Escalar(z, d) < 0) theta = M_PI - theta;
    // Along z already (or straight against it): any axis across z turns it.
    if (seno < 1e-12) eje = vector3D(1, 0, 0);
    eje.Normaliza();
    f.glRotatef(static_cast<GLfloat>(theta * kGrados), static_cast<GLfloat>(eje.x),
                static_cast<GLfloat>(eje.y), static_cast<GLfloat>(eje.z));
    // Normals go back to the caller's frame (Rodrigues' rotation), where the light is given.
    const double ct = std::cos(theta), st = std::sin(theta);
    auto gira = [&](const vector3D& v) {
        vector3D kxv = vector3D::Producto_Vectorial(eje, v);
        double kv = vector3D::Producto_Escalar(eje, v);
        return v * ct + kxv * st + eje * (kv * (1 - ct));
    };
    // A texture wraps once around the sides, its bottom row on the base circle; a picture drawn
    // into a larger power-of-two canvas covers only its part of the texture.
    const bool con_textura = textura && textura->nombre != 0 && textura->tam_textura > 0;
    double u_max = 1, v_max = 1;
    if (con_textura) {
        // A picture of 100 by 60 on a side of 128 gives u_max = 0.78 and v_max = 0.47.
        const double lado = textura->escala * textura->tam_textura;
        if (lado > 0) {
            u_max = textura->ancho / lado;
            v_max = textura->alto / lado;
        }
        f.glEnable(GL_TEXTURE_2D);
        f.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textura->nombre));
        // The bind goes straight to GL here, so the driver's record of the bound texture is set by
        // hand.
        textura_bound = textura->nombre;
        SetTextureScale(1, 1);
    }
    // The side's slope tilts its normals along z by the radius difference.
    const double inclinacion = altura > 0 ? (r1 - r2) / altura : 0;
    // Sixteen flat sides of 22.5 degrees; the end circles get no cap. With r2 = 0 the top corners
    // meet and the sides become triangles.
    for (int i = 0; i < 16; ++i) {
        const double a0 = i * M_PI / 8, a1 = (i + 1) * M_PI / 8;
        const vector3D p[4] = {vector3D(r1 * std::cos(a0), r1 * std::sin(a0), 0),
                               vector3D(r1 * std::cos(a1), r1 * std::sin(a1), 0),
                               vector3D(r2 * std::cos(a1), r2 * std::sin(a1), altura),
                               vector3D(r2 * std::cos(a0), r2 * std::sin(a0), altura)};
        const double an[4] = {a0, a1, a1, a0};
        TColorIG cs[4];
        for (int q = 0; q < 4; ++q) {
            vector3D n(std::cos(an[q]), std::sin(an[q]), inclinacion);
            n.Normaliza();
            cs[q] = Sombreado(sombreado, color, gira(n));
        }
        if (!con_textura) {
            Polygon(p, 4, cs, modo_dibujo);
            continue;
        }
        const GLfloat u0 = static_cast<GLfloat>(u_max * i / 16),
                      u1 = static_cast<GLfloat>(u_max * (i + 1) / 16);
        const GLfloat vt = static_cast<GLfloat>(v_max);
        const GLfloat uv[8] = {u0, 0, u1, 0, u1, vt, u0, vt};
        GLfloat v[12];
        for (int q = 0; q < 4; ++q) {
            v[3 * q] = static_cast<GLfloat>(p[q].x);
            v[3 * q + 1] = static_cast<GLfloat>(p[q].y);
            v[3 * q + 2] = static_cast<GLfloat>(p[q].z);
        }
        SetArrays(v, GL_FLOAT, uv, GL_FLOAT, cs);
        f.glDrawArrays(modo_dibujo == 3 ? GL_LINE_LOOP : GL_TRIANGLE_FAN, 0, 4);
        f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        f.glDisableClientState(GL_COLOR_ARRAY);
        // Polygon puts the colour back through DrawArraysColor; this path draws directly and has
        // to do it after its own colour array.
        f.glColor4f(color_[0], color_[1], color_[2], color_[3]);
    }
    if (textura) {
        textura->FinUso();
        textura_bound = -1;
    }
    PopModelView();
}

void IDCOpenGL::Ejes3D(const vector3D& o, double l) {
    const vector3D ejes[3] = {vector3D(l, 0, 0), vector3D(0, l, 0), vector3D(0, 0, l)};
    const TColorIG colores[3] = {TColoresIG::F_LtRed(), TColoresIG::F_LtGreen(), TColoresIG::F_LtBlue()};
    const char* nombres[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        SetColor(colores[i]);
        Line3D(o, o + ejes[i]);
        // The arrowhead takes the last fifth of the axis: with l = 10 its base has radius 1 at 8
        // and its tip sits at 10.
        Cono(o + ejes[i] * 0.8, o + ejes[i], 0.1 * l, 0, colores[i], 2, nullptr);
    }
    if (IFuenteGL* fuente = Fuente()) {
        TFuncionesGL& f = F();
        for (int i = 0; i < 3; ++i) {
            const vector3D p = o + ejes[i];
            PushModelView();
            f.glTranslatef(static_cast<GLfloat>(p.x), static_cast<GLfloat>(p.y), static_cast<GLfloat>(p.z));
            fuente->TextOut(0, 0, nombres[i], TColoresIG::F_Black());
            PopModelView();
        }
    }
}

void IDCOpenGL::Icono3D(const vector3D& p, double escala, double angulo, double inclinacion, double altura,
                        TDibIG& b, int flags) {
    // escala is a divisor below, so zero, tiny and negative values draw nothing.
    if (escala < 0.00001) return;
    TFuncionesGL& f = F();
    PushModelView();
    f.glTranslatef(static_cast<GLfloat>(p.x), static_cast<GLfloat>(p.y), static_cast<GLfloat>(p.z));
    // GL applies the last transform to the vertices first: the bitmap is tilted, turned by angulo,
    // then scaled and moved to p. An escala of 2 halves the icon, and altura stretches z alone.
    f.glScalef(static_cast<GLfloat>(1 / escala), static_cast<GLfloat>(1 / escala),
               static_cast<GLfloat>(altura / escala));
    f.glRotatef(static_cast<GLfloat>(angulo * kGrados), 0, 0, 1);
    SetTextureScale(1, 1);
    const bool tumbado = inclinacion < 0.7 || (flags & 1);
    // The vertices are laid out upright. An inclinacion of 0 turns them by -90 degrees about x, so
    // the bitmap lies flat with its top towards +y before angulo is applied.
    if (tumbado) f.glRotatef(static_cast<GLfloat>(inclinacion * 57.29578 - 90), 1, 0, 0);
    double elevacion = 0;
    if (!tumbado) {
        if (!(flags & 2)) {
            const float antes = static_cast<float>(ancho_linea);
            SetLineWidth(2);
            Line3D(vector3D(0, 0, 0), vector3D(0, 0, 10));
            SetLineWidth(antes);
        }
        // The default half size of 6 puts the bitmap from z = 10 to 22, right on top of the
        // 10-unit post. With flag 4 and a bitmap 32 high it spans 0 to 32.
        elevacion = 16;
    }
    if (BindTextura(b, false, (flags & 2) != 0)) {
        SetColor(TColorIG(255, 255, 255, 255));
        const double mx = (flags & 4) ? b.Width() / 2.0 : 6, my = (flags & 4) ? b.AHeight() / 2.0 : 6;
        // Upright in the x-z plane, the bitmap's bottom row at the bottom.
        const GLfloat v[12] = {static_cast<GLfloat>(-mx), 0, static_cast<GLfloat>(elevacion - my),
                               static_cast<GLfloat>(mx),  0, static_cast<GLfloat>(elevacion - my),
                               static_cast<GLfloat>(mx),  0, static_cast<GLfloat>(elevacion + my),
                               static_cast<GLfloat>(-mx), 0, static_cast<GLfloat>(elevacion + my)};
        const GLfloat t[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        SetArrays(v, GL_FLOAT, t, GL_FLOAT, nullptr);
        static const GLubyte indices[6] = {0, 1, 2, 0, 2, 3};
        f.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, indices);
        f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    ResetTexturaBlend();
    PopModelView();
}
