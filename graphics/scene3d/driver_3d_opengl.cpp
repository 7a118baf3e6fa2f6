#include "graphics/scene3d/driver_3d_opengl.h"

#include <cmath>
#include <vector>

#include "graphics/opengl/funciones_gl.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kLados = 16;  // sides of cones and cylinders

TFuncionesGL& F() {
    return *Funciones_GL();
}

// The scene's own colours go to floats by 1/255, always opaque.
void Color_GL(TColorIG c) {
    F().glColor4f(c.Red() / 255.0f, c.Green() / 255.0f, c.Blue() / 255.0f, 1.0f);
}

// Two unit vectors perpendicular to the axis and to each other.
void Base_Perpendicular(const vector3D& eje, vector3D& u, vector3D& v) {
    u = eje.Perpendicular();
    u.Normaliza();
    v = vector3D::Producto_Vectorial(eje, u);
    v.Normaliza();
}

void Borra_Textura_Cola(TTexturaGL3D& t) {
    if (TColaBorradoTexturas* c = Cola_Borrado_Texturas()) c->Anyade(static_cast<uint32_t>(t.id));
    t.creada = false;
    t.id = 0;
}

}  // namespace

void OpenGL_Instala_Texturas3D() {
    SetBorraTexturaGL3D(Borra_Textura_Cola);
}

TDriver3DOpenGL::TDriver3DOpenGL(IDCOpenGL& gl) : gl_(gl) {
    SetBorraTexturaGL3D(Borra_Textura_Cola);
}

void TDriver3DOpenGL::SetColor(TColorIG color) {
    Color_GL(color);
}

int TDriver3DOpenGL::SetLineWidth(int ancho) {
    const int antes = ancho_linea_;
    ancho_linea_ = ancho < 1 ? 1 : ancho;
    gl_.SetLineWidth(static_cast<float>(ancho_linea_));
    return antes;
}

void TDriver3DOpenGL::Usa_Textura(TTexturaGL3D* t) {
    if (!t || !t->creada) return;
    F().glEnable(GL_TEXTURE_2D);
    F().glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(t->id));
    F().glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    if (t->blend) {
        F().glEnable(GL_BLEND);
        F().glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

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
    if (con_textura) f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (colores) f.glDisableClientState(GL_COLOR_ARRAY);
    f.glDisableClientState(GL_VERTEX_ARRAY);
}

void TDriver3DOpenGL::Line3D(const vector3D& a, const vector3D& b) {
    const vector3D p[2] = {a, b};
    Dibuja(GL_LINES, p, 2);
}

void TDriver3DOpenGL::Polyline3D(const vector3D* puntos, int n) {
    Dibuja(GL_LINE_STRIP, puntos, n);
}

void TDriver3DOpenGL::Polygon(const vector3D* puntos, int n) {
    Dibuja(GL_TRIANGLE_FAN, puntos, n);
}

void TDriver3DOpenGL::Polygon(const vector3D* puntos, const TColorIG* colores, int n, int modo) {
    if (modo != 3) {
        Dibuja(GL_TRIANGLE_FAN, puntos, n, colores);
        return;
    }
    // The outline, closed.
    std::vector<vector3D> p(puntos, puntos + n);
    std::vector<TColorIG> c(colores, colores + n);
    if (n > 0) {
        p.push_back(puntos[0]);
        c.push_back(colores[0]);
    }
    Dibuja(GL_LINE_STRIP, p.data(), static_cast<int>(p.size()), c.data());
}

void TDriver3DOpenGL::PolygonTexturado(const vector3D* puntos, const TPuntoTextura* uv, int n,
                                       TTexturaGL3D& textura) {
    Dibuja(GL_TRIANGLE_FAN, puntos, n, nullptr, uv, &textura);
}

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
    vector3D u, v;
    Base_Perpendicular(cima - base, u, v);
    std::vector<vector3D> p;
    std::vector<TPuntoTextura> t;
    for (int fila = 0; fila < 2; ++fila) {
        const vector3D& c = fila ? cima : base;
        const double r = fila ? radio_cima : radio_base;
        for (int j = 0; j <= kLados; ++j) {
            const double a = j * 2 * kPi / kLados;
            p.push_back(c + u * (r * std::cos(a)) + v * (r * std::sin(a)));
            t.push_back({static_cast<double>(j) / kLados, static_cast<double>(fila)});
        }
    }
    Color_GL(color);
    if (modo == 3) {
        Dibuja(GL_LINE_STRIP, p.data(), kLados + 1);
        Dibuja(GL_LINE_STRIP, p.data() + kLados + 1, kLados + 1);
        for (int j = 0; j < kLados; ++j)
            Line3D(p[static_cast<size_t>(j)], p[static_cast<size_t>(j + kLados + 1)]);
        return;
    }
    Bandas(p, nullptr, textura ? &t : nullptr, 2, kLados + 1, textura);
    // The caps, where they have a radius.
    if (radio_base > 0) Dibuja(GL_TRIANGLE_FAN, p.data(), kLados + 1);
    if (radio_cima > 0) Dibuja(GL_TRIANGLE_FAN, p.data() + kLados + 1, kLados + 1);
}

void TDriver3DOpenGL::Esfera(const vector3D& centro, double radio, TColorIG color, int modo, int divisiones) {
    const double r[3] = {radio, radio, radio};
    if (modo != 3) {
        Elipsoide(centro, r, vector3D(1, 0, 0), vector3D(0, 1, 0), color, nullptr, divisiones);
        return;
    }
    // Wire frame: parallels and meridians.
    if (divisiones < 2) divisiones = 2;
    Color_GL(color);
    const int meridianos = 2 * divisiones;
    std::vector<vector3D> linea;
    for (int i = 1; i < divisiones; ++i) {
        const double lat = -kPi / 2 + i * kPi / divisiones;
        linea.clear();
        for (int j = 0; j <= meridianos; ++j) {
            const double lon = j * 2 * kPi / meridianos;
            linea.push_back(centro + vector3D(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon),
                                              std::sin(lat)) *
                                         radio);
        }
        Dibuja(GL_LINE_STRIP, linea.data(), static_cast<int>(linea.size()));
    }
    for (int j = 0; j < meridianos; ++j) {
        const double lon = j * 2 * kPi / meridianos;
        linea.clear();
        for (int i = 0; i <= divisiones; ++i) {
            const double lat = -kPi / 2 + i * kPi / divisiones;
            linea.push_back(centro + vector3D(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon),
                                              std::sin(lat)) *
                                         radio);
        }
        Dibuja(GL_LINE_STRIP, linea.data(), static_cast<int>(linea.size()));
    }
}

void TDriver3DOpenGL::Elipsoide(const vector3D& centro, const double radios[3], const vector3D& eje1,
                                const vector3D& eje2, TColorIG color, TTexturaGL3D* textura, int divisiones) {
    if (divisiones < 2) divisiones = 2;
    vector3D e1 = eje1, e2 = eje2;
    e1.Normaliza();
    e2.Normaliza();
    vector3D e3 = vector3D::Producto_Vectorial(e1, e2);
    e3.Normaliza();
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
            luz_.Sombrea(s, n, false);
            c.push_back(s);
            t.push_back({static_cast<double>(j) / (columnas - 1), static_cast<double>(i) / divisiones});
        }
    }
    Bandas(p, &c, textura ? &t : nullptr, filas, columnas, textura);
    if (textura) FinUso(*textura);
}

void TDriver3DOpenGL::Ejes3D(const vector3D& punto, double tamano) {
    // The size is in pixels; escala_pixel is the driver's pixels per model unit.
    const double l = tamano / (gl_.escala_pixel > 0 ? gl_.escala_pixel : 1.0);
    Line3D(punto - vector3D(l, 0, 0), punto + vector3D(l, 0, 0));
    Line3D(punto - vector3D(0, l, 0), punto + vector3D(0, l, 0));
    Line3D(punto - vector3D(0, 0, l), punto + vector3D(0, 0, l));
}

bool TDriver3DOpenGL::CreaTextura(TDibIG& imagen, TTexturaGL3D& textura) {
    TTexturaIG t;
    DString error;
    if (!gl_.CreaTextura(imagen, nullptr, t, imagen.Bits_Per_Pixel(), &error)) return false;
    textura.ancho = t.ancho;
    textura.alto = t.alto;
    textura.id = t.nombre;
    textura.creada = t.nombre != 0;
    return textura.creada;
}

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

void TDriver3DOpenGL::Multiplica(const float m[16]) {
    F().glMatrixMode(GL_MODELVIEW);
    F().glMultMatrixf(m);
}

void TDriver3DOpenGL::Prepara_Solidos() {
    gl_.SetDepthTest(true);
    gl_.SetAlphaBlend(false);
}
