/*
 * Turns the scene's drawing calls into calls on gl_ and on the GL binding table. Flat primitives
 * are forwarded to gl_, while an ellipsoid is computed as a grid of points, cut into strips by
 * Bandas and sent to GL by Dibuja. Texturing and blending stay enabled after a textured draw, so
 * FinUso has to follow it. The constructor puts the scene light's shading hook into gl_ and the
 * destructor puts the previous one back. Uploaded textures die through a deletion queue, not at
 * once.
 */
#include "graphics/scene3d/driver_3d_opengl.h"

#include <cmath>
#include <vector>

#include "graphics/opengl/funciones_gl.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The table is dereferenced without a test, so it must be loaded before any drawing or matrix
// method runs.
TFuncionesGL& F() {
    return *Funciones_GL();
}

// A model can be destroyed when no GL context is current, and deleting a texture name needs one,
// so the name is only queued here. The record is cleared even when there is no queue, which keeps
// a stale name from being bound again.
void Borra_Textura_Cola(TTexturaGL3D& t) {
    if (TColaBorradoTexturas* c = Cola_Borrado_Texturas()) c->Anyade(static_cast<uint32_t>(t.id));
    t.creada = false;
    t.id = 0;
}

}  // namespace

// Lets textures be released through the queue without a driver object having been built.
void OpenGL_Instala_Texturas3D() {
    SetBorraTexturaGL3D(Borra_Textura_Cola);
}

// luz_ is a reference to the adapter's light, so a change made through Luz() affects the next
// corner shaded.
void TDriver3DOpenGL::TSombreadoLuz::Sombrea(TColorIG& color, const vector3D& normal) const {
    luz_.Sombrea(color, normal, false);
}

// gl_ keeps a pointer to a member of this object. Two adapters on the same gl must therefore be
// destroyed in reverse order of creation, or the hook put back is the wrong one.
TDriver3DOpenGL::TDriver3DOpenGL(IDCOpenGL& gl) : gl_(gl), sombreado_antes_(gl.sombreado) {
    SetBorraTexturaGL3D(Borra_Textura_Cola);
    gl_.sombreado = &sombreado_;
}

TDriver3DOpenGL::~TDriver3DOpenGL() {
    gl_.sombreado = sombreado_antes_;
}

void TDriver3DOpenGL::SetColor(TColorIG color) {
    // The scene's colours are opaque; the driver takes the alpha byte as given.
    color.SetAlpha(255);
    gl_.SetColor(color);
}

// Returns the width previously set through this adapter, so that callers can restore it after
// drawing. Widths below 1 are stored as 1: after SetLineWidth(0) the next call returns 1.
int TDriver3DOpenGL::SetLineWidth(int ancho) {
    const int antes = ancho_linea_;
    ancho_linea_ = ancho < 1 ? 1 : ancho;
    gl_.SetLineWidth(static_cast<float>(ancho_linea_));
    return antes;
}

// A null or not uploaded texture leaves the GL state as it was.
void TDriver3DOpenGL::Usa_Textura(TTexturaGL3D* t) {
    if (!t || !t->creada) return;
    F().glEnable(GL_TEXTURE_2D);
    F().glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(t->id));
    // Modulate multiplies each texel by the vertex colour, which is how the shading shows on a
    // textured surface.
    F().glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    if (t->blend) {
        F().glEnable(GL_BLEND);
        F().glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Without colores the current colour set by SetColor applies to all points. The doubles are
// narrowed to floats because the GL arrays here are declared as GL_FLOAT.
void TDriver3DOpenGL::Dibuja(GLenum primitiva, const vector3D* puntos, int n, const TColorIG* colores,
                             const TPuntoTextura* uv, TTexturaGL3D* textura) {
    if (n <= 0) return;
    TFuncionesGL& f = F();
    std::vector<GLfloat> v(static_cast<size_t>(n) * 3);
    for (int i = 0; i < n; ++i) {
        v[3 * i] = static_cast<GLfloat>(puntos[i].x);
        v[3 * i + 1] = static_cast<GLfloat>(puntos[i].y);
        v[3 * i + 2] = static_cast<GLfloat>(puntos[i].z);
    }
    // These arrays live at function scope because GL stores only the pointers and reads the data
    // in glDrawArrays. Declared inside the blocks below, they would be gone by then.
    std::vector<GLubyte> c;
    std::vector<GLfloat> t;
    f.glEnableClientState(GL_VERTEX_ARRAY);
    f.glVertexPointer(3, GL_FLOAT, 0, v.data());
    if (colores) {
        c.resize(static_cast<size_t>(n) * 4);
        for (int i = 0; i < n; ++i) {
            c[4 * i] = static_cast<GLubyte>(colores[i].Red());
            c[4 * i + 1] = static_cast<GLubyte>(colores[i].Green());
            c[4 * i + 2] = static_cast<GLubyte>(colores[i].Blue());
            c[4 * i + 3] = 255;
        }
        f.glEnableClientState(GL_COLOR_ARRAY);
        f.glColorPointer(4, GL_UNSIGNED_BYTE, 0, c.data());
    }
    // Coordinates without an uploaded texture, or the reverse, give a plain untextured draw.
    const bool con_textura = uv && textura && textura->creada;
    if (con_textura) {
        t.resize(static_cast<size_t>(n) * 2);
        for (int i = 0; i < n; ++i) {
            t[2 * i] = static_cast<GLfloat>(uv[i].u);
            t[2 * i + 1] = static_cast<GLfloat>(uv[i].v);
        }
        Usa_Textura(textura);
        f.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        f.glTexCoordPointer(2, GL_FLOAT, 0, t.data());
    }
    f.glDrawArrays(primitiva, 0, n);
    // An array left enabled would make the next draw read vectors already freed on return.
    if (con_textura) f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (colores) f.glDisableClientState(GL_COLOR_ARRAY);
    f.glDisableClientState(GL_VERTEX_ARRAY);
}

void TDriver3DOpenGL::Line3D(const vector3D& a, const vector3D& b) {
    gl_.Line3D(a, b);
}

void TDriver3DOpenGL::Polyline3D(const vector3D* puntos, int n) {
    gl_.Polyline3D(puntos, n);
}

void TDriver3DOpenGL::Polygon(const vector3D* puntos, int n) {
    gl_.Polygon(puntos, n, nullptr, 2);
}

// The colours are copied because the caller's array is const and their alpha has to be forced to
// opaque. The test on n comes first, as a negative count would give an invalid range.
void TDriver3DOpenGL::Polygon(const vector3D* puntos, const TColorIG* colores, int n, int modo) {
    if (n <= 0) return;
    std::vector<TColorIG> c(colores, colores + n);
    for (TColorIG& x : c) x.SetAlpha(255);
    gl_.Polygon(puntos, n, c.data(), modo);
}

// No colours are passed, so the caller sets the shade with SetColor beforehand and calls FinUso
// afterwards. A fan covers the outline correctly only if it is convex.
void TDriver3DOpenGL::PolygonTexturado(const vector3D* puntos, const TPuntoTextura* uv, int n,
                                       TTexturaGL3D& textura) {
    Dibuja(GL_TRIANGLE_FAN, puntos, n, nullptr, uv, &textura);
}

// Points are stored row by row, filas * columnas of them, and colores and uv, when given, use the
// same index. Fewer than two rows draw nothing.
void TDriver3DOpenGL::Bandas(const std::vector<vector3D>& puntos, const std::vector<TColorIG>* colores,
                             const std::vector<TPuntoTextura>* uv, int filas, int columnas,
                             TTexturaGL3D* textura) {
    std::vector<vector3D> p;
    std::vector<TColorIG> c;
    std::vector<TPuntoTextura> t;
    for (int i = 0; i + 1 < filas; ++i) {
        p.clear();
        c.clear();
        t.clear();
        for (int j = 0; j < columnas; ++j) {
            for (int k = 0; k < 2; ++k) {
                // Alternates between row i and the row after it. With 17 columns the first strip
                // takes points 0, 17, 1, 18 and so on, 34 in all.
                const size_t idx = static_cast<size_t>((i + k) * columnas + j);
                p.push_back(puntos[idx]);
                if (colores) c.push_back((*colores)[idx]);
                if (uv) t.push_back((*uv)[idx]);
            }
        }
        Dibuja(GL_TRIANGLE_STRIP, p.data(), static_cast<int>(p.size()), colores ? c.data() : nullptr,
               uv ? t.data() : nullptr, textura);
    }
}

void TDriver3DOpenGL::Cono(const vector3D& base, const vector3D& cima, double radio_base, double radio_cima,
                           TColorIG color, int modo, TTexturaGL3D* textura) {
    // Without an uploaded texture the cone gets a null record and is drawn in its colour alone.
    if (!textura || !textura->creada) {
        gl_.Cono(base, cima, radio_base, radio_cima, color, modo, nullptr);
        return;
    }
    // The driver's record of the uploaded texture, as far as the cone reads it.
    TTexturaIG t;
    t.tipo = 2;
    t.nombre = static_cast<int32_t>(textura->id);
    t.ancho = textura->ancho;
    t.alto = textura->alto;
    t.tam_textura = textura->lado;
    t.escala = textura->escala;
    gl_.Cono(base, cima, radio_base, radio_cima, color, modo, &t);
}

void TDriver3DOpenGL::Esfera(const vector3D& centro, double radio, TColorIG color, int modo, int divisiones) {
    gl_.Esfera(centro, radio, color, modo, divisiones);
}

// Samples latitude and longitude on a unit sphere, stretches each point along the three axes and
// shades it at the corner. eje1 and eje2 need not be unit length, but must not be parallel, since
// the third axis is their cross product.
void TDriver3DOpenGL::Elipsoide(const vector3D& centro, const double radios[3], const vector3D& eje1,
                                const vector3D& eje2, TColorIG color, TTexturaGL3D* textura, int divisiones) {
    if (divisiones < 2) divisiones = 2;
    vector3D e1 = eje1, e2 = eje2;
    e1.Normaliza();
    e2.Normaliza();
    vector3D e3 = vector3D::Producto_Vectorial(e1, e2);
    e3.Normaliza();
    // The last column repeats the position of the first with u = 1 instead of 0, which closes the
    // seam without running the texture backwards. With 8 divisions there are 9 rows and 17
    // columns, 153 points.
    const int filas = divisiones + 1, columnas = 2 * divisiones + 1;
    std::vector<vector3D> p;
    std::vector<TColorIG> c;
    std::vector<TPuntoTextura> t;
    for (int i = 0; i < filas; ++i) {
        const double lat = -kPi / 2 + i * kPi / divisiones;
        for (int j = 0; j < columnas; ++j) {
            const double lon = j * 2 * kPi / (columnas - 1);
            const double x = std::cos(lat) * std::cos(lon), y = std::cos(lat) * std::sin(lon),
                         z = std::sin(lat);
            p.push_back(centro + e1 * (radios[0] * x) + e2 * (radios[1] * y) + e3 * (radios[2] * z));
            // The normal of the ellipsoid: the unit sphere's scaled by the inverse radii.
            vector3D n = e1 * (radios[0] != 0 ? x / radios[0] : 0) +
                         e2 * (radios[1] != 0 ? y / radios[1] : 0) +
                         e3 * (radios[2] != 0 ? z / radios[2] : 0);
            n.Normaliza();
            TColorIG s = color;
            sombreado_.Sombrea(s, n);
            c.push_back(s);
            t.push_back({static_cast<double>(j) / (columnas - 1), static_cast<double>(i) / divisiones});
        }
    }
    Bandas(p, &c, textura ? &t : nullptr, filas, columnas, textura);
    // Called once, after the last strip, since each strip binds the texture again.
    if (textura) FinUso(*textura);
}

void TDriver3DOpenGL::Ejes3D(const vector3D& punto, double tamano) {
    // The size is in pixels; escala_pixel is the driver's pixels per model unit.
    gl_.Ejes3D(punto, tamano / (gl_.escala_pixel > 0 ? gl_.escala_pixel : 1.0));
}

// On a failed upload textura keeps its former contents, and the driver's error text is not passed
// on.
bool TDriver3DOpenGL::CreaTextura(TDibIG& imagen, TTexturaGL3D& textura) {
    TTexturaIG t;
    DString error;
    if (!gl_.CreaTextura(imagen, nullptr, t, imagen.Bits_Per_Pixel(), &error)) return false;
    textura.ancho = t.ancho;
    textura.alto = t.alto;
    textura.id = t.nombre;
    textura.lado = t.tam_textura;
    textura.escala = t.escala;
    // GL reserves name 0 for the default texture, so only another name counts as created.
    textura.creada = t.nombre != 0;
    return textura.creada;
}

// Undoes Usa_Textura. Blending is switched off only when this texture had switched it on.
void TDriver3DOpenGL::FinUso(TTexturaGL3D& textura) {
    F().glBindTexture(GL_TEXTURE_2D, 0);
    F().glDisable(GL_TEXTURE_2D);
    if (textura.blend) F().glDisable(GL_BLEND);
}

void TDriver3DOpenGL::SetTextureScale(float sx, float sy) {
    gl_.SetTextureScale(sx, sy);
}

vector2D TDriver3DOpenGL::ProyectaPunto(const vector3D&) {
    return vector2D::XY(-1, -1);
}

// The matrix mode is selected before each matrix call here, because GL applies the call to
// whichever stack is current.
void TDriver3DOpenGL::PushMatrix() {
    F().glMatrixMode(GL_MODELVIEW);
    F().glPushMatrix();
}

void TDriver3DOpenGL::PopMatrix() {
    F().glMatrixMode(GL_MODELVIEW);
    F().glPopMatrix();
}

void TDriver3DOpenGL::Traslada(float x, float y, float z) {
    F().glMatrixMode(GL_MODELVIEW);
    F().glTranslatef(x, y, z);
}

void TDriver3DOpenGL::Escala(float x, float y, float z) {
    F().glMatrixMode(GL_MODELVIEW);
    F().glScalef(x, y, z);
}

void TDriver3DOpenGL::Rota(float grados, float x, float y, float z) {
    F().glMatrixMode(GL_MODELVIEW);
    F().glRotatef(grados, x, y, z);
}

// GL reads m column by column, with the translation in m[12] to m[14], and multiplies on the
// right, so the newest transform reaches the vertices first.
void TDriver3DOpenGL::Multiplica(const float m[16]) {
    F().glMatrixMode(GL_MODELVIEW);
    F().glMultMatrixf(m);
}

// With the depth test on, nearer faces hide farther ones whatever order the elements are drawn in.
void TDriver3DOpenGL::Prepara_Solidos() {
    gl_.SetDepthTest(true);
    gl_.SetAlphaBlend(false);
}
