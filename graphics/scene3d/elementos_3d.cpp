// Light, textures, the helpers of the element readers and the simple elements.
#include <cmath>

#include "graphics/bitmaps/dib_ig.h"
#include "graphics/scene3d/objeto_3d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Stands in until a reader is set: it fails with a message, so Anyade can call the reader without
// testing for null.
TDibIG* Lector_Sin_Imagenes(const TStringNomFitx& fichero, DString& error) {
    error = "No picture reader for ";
    error << fichero.nom_total();
    return nullptr;
}

TLectorImagen3D g_lector_imagen = Lector_Sin_Imagenes;
// Null until a back-end installs its function; the texture destructor tests for that.
TBorraTexturaGL3D g_borra_textura = nullptr;

// Accepts powers of two from 32 to 1024, so 16 and 2048 are refused. Width and height are tested
// separately and may differ.
bool Lado_Textura_Valido(int n) {
    return n == 32 || n == 64 || n == 128 || n == 256 || n == 512 || n == 1024;
}

// The points (0,0,0), (1,0,0), (1,1,0) give (0,0,1): counter-clockwise corners turn the normal
// towards the viewer. Points on one line have no such direction.
vector3D Normal_Cara(const vector3D& p0, const vector3D& p1, const vector3D& p2) {
    vector3D n = vector3D::Producto_Vectorial(p1 - p0, p2 - p1);
    n.Normaliza();
    return n;
}

// Shades a copy with the fixed light of LuzObjeto3D, not with the driver's Luz(), so flat faces do
// not follow changes made to the latter.
TColorIG Sombreado(TColorIG color, const vector3D& normal, bool doble_cara) {
    LuzObjeto3D().Sombrea(color, normal, doble_cara);
    return color;
}

}  // namespace

// ---- light --------------------------------------------------------------------------------------

TLuz3D::TLuz3D() {
    Set_Direccion(-kPi / 2, kPi / 4);
}

// Angles are in radians, with elevation measured from the xy plane. The constructor's values give
// about (0, -0.71, 0.71).
void TLuz3D::Set_Direccion(double azimut, double elevacion) {
    direccion = vector3D(std::cos(elevacion) * std::cos(azimut), std::cos(elevacion) * std::sin(azimut),
                         std::sin(elevacion));
    direccion.Normaliza();
}

// Scales the colour by ambiente plus the remaining share times the diffuse term. Both vectors must
// be unit length for the product to be a cosine. With ambiente and difusa at 0.7, a face turned to
// the light gets 0.7 + 0.3 * 0.7 = 0.91 and one edge-on gets 0.7.
void TLuz3D::Sombrea(TColorIG& color, const vector3D& normal, bool doble_cara) const {
    double k = difusa * vector3D::Producto_Escalar(normal, direccion);
    // With two-sided shading a face turned away is lit like its front, so corner order does not
    // matter. One-sided, the same face falls below the ambient level: 0.7 - 0.21 = 0.49.
    if (k < 0 && doble_cara) k = -k;
    double t = ambiente + (1 - ambiente) * k;
    // A low ambient can take the factor below zero: 0.1 with k = -0.7 gives -0.53, which becomes
    // black.
    if (t < 0) t = 0;
    color.MultiplicaPor(static_cast<float>(t));
}

// Built on the first call and constant from then on, so all elements share the same light.
const TLuz3D& LuzObjeto3D() {
    static const TLuz3D luz = [] {
        TLuz3D l;
        l.ambiente = 0.7;
        l.difusa = 0.7;
        l.Set_Direccion(0.3, 0.2);
        return l;
    }();
    return luz;
}

// ---- textures -----------------------------------------------------------------------------------

void SetLectorImagen3D(TLectorImagen3D lector) {
    // A null reader restores the default, which keeps g_lector_imagen callable.
    g_lector_imagen = lector ? lector : Lector_Sin_Imagenes;
}

void SetBorraTexturaGL3D(TBorraTexturaGL3D f) { g_borra_textura = f; }

// The image exists only before upload and the GL name only after it, so each is released on its
// own condition.
TTextura3Di::~TTextura3Di() {
    delete imagen;
    if (gl.creada && g_borra_textura) g_borra_textura(gl);
}

// The size comes from the image until Sube frees it, and from the uploaded record afterwards, so
// callers may ask at either time.
int TTextura3Di::Ancho() const {
    return imagen ? imagen->Width() : gl.ancho;
}
int TTextura3Di::Alto() const {
    return imagen ? imagen->AHeight() : gl.alto;
}

// Uploads on first use, when a context is available. The image is freed after that single attempt,
// so later calls return at once.
void TTextura3Di::Sube(TDriver3D& driver) {
    if (!imagen) return;
    // Images of 8 bits or fewer are expanded to 24 before they are uploaded.
    if (imagen->Bits_Per_Pixel() <= 8) imagen->ConvertDIB_Bits(24);
    driver.CreaTextura(*imagen, gl);
    delete imagen;
    imagen = nullptr;
    gl.uso = uso != 0;
}

// Selects the texture with this file name, loading it if it is new. A name already in the list
// returns at once, so its first transparency, clave and uso stay in force and the arguments of
// later calls are ignored.
bool TTexturas3Di::Anyade(const char* fichero, const TStringNomFitx& fichero_modelo, bool transparente,
                          int clave, int uso, DString& error, bool carga) {
    TStringNomFitx nombre(fichero);
    // The texture is looked up relative to the model file, and the resulting full name is the one
    // compared.
    nombre.Set_Path_del_Fitx(fichero_modelo);
    for (int i = 0; i < texturas.Num_Elem(); ++i) {
        if (texturas.Hay_Elem(i) && texturas[i].nombre == nombre) {
            actual = i;
            return true;
        }
    }
    // Cleared before loading, so that a failure does not leave the previous texture selected.
    actual = -1;
    // The unique_ptr frees the entry and its image on the failing returns below; release hands it
    // over only once it is complete.
    auto t = std::make_unique<TTextura3Di>();
    t->nombre = nombre;
    if (carga) {
        t->imagen = g_lector_imagen(nombre, error);
        if (!t->imagen) return false;
        if (!Lado_Textura_Valido(t->imagen->Width()) || !Lado_Textura_Valido(t->imagen->AHeight())) {
            error = "Texture images must measure 2^n x 2^m:  example 128x128, 256x1024, etc..";
            return false;
        }
    }
    t->clave = clave;
    t->uso = uso;
    t->gl.blend = transparente;
    // Blending works on alpha, which a 24-bit image has no room for.
    if (transparente && t->imagen && t->imagen->Bits_Per_Pixel() == 24) t->imagen->ConvertDIB_Bits(32);
    actual = texturas.Inserta(t.release());
    return true;
}

TTextura3Di* TTexturas3Di::Actual() {
    return texturas.Hay_Elem(actual) ? &texturas[actual] : nullptr;
}

// ---- reading helpers ----------------------------------------------------------------------------

namespace modelo3d {

// Exactly three numbers are required; two or four throw. Each is read with atof_formula, unlike
// radii and sides, which use atof.
vector3D Lee_Coordenada(const DString& texto) {
    DString t(texto);
    Vector<DString> n(4, 4);
    if (!t.Saca_Corchetes()) throw TXErrorObjeto3D("Error reading coord");
    t.Separa_En_Palabras(",", n, -1, true);
    if (n.Num_Elem() != 3) throw TXErrorObjeto3D("Error reading coord");
    return vector3D(n[0].atof_formula(), n[1].atof_formula(), n[2].atof_formula());
}

// Packs red in the low byte, then green, then blue: 255, 128, 0 becomes 0x0080FF. Components are
// masked to 8 bits, not clamped, so 256 turns into 0.
TColorIG Lee_Color(const DString& texto) {
    DString t(texto);
    Vector<DString> n(4, 4);
    if (!t.Saca_Parententesis()) throw TXErrorObjeto3D("Error reading color");
    t.Separa_En_Palabras(",", n, -1, true);
    if (n.Num_Elem() != 3) throw TXErrorObjeto3D("Error reading color");
    return TColorIG(static_cast<uint32_t>((n[0].atoi() & 0xFF) | ((n[1].atoi() & 0xFF) << 8) |
                                          ((n[2].atoi() & 0xFF) << 16)));
}

// Throws the caller's message when there are fewer than minimo fields, which is why the readers
// index campos without further tests.
void Separa_Campos(const DString& texto, char separador, int maximo, int minimo, Vector<DString>& campos,
                   const char* mensaje) {
    char seps[2] = {separador, 0};
    texto.Separa_En_Palabras(seps, campos, maximo, true);
    if (campos.Num_Elem() < minimo) throw TXErrorObjeto3D(mensaje);
}

}  // namespace modelo3d

using modelo3d::Lee_Coordenada;
using modelo3d::Separa_Campos;

// ---- base -----------------------------------------------------------------------------------

bool TElementoObj3D::Busca_Vertice(TDriver3D& driver, const vector2D& punto, int& indice) {
    const int n = Vertices_Buscables();
    for (int i = 0; i < n && i < Num_Vertices(); ++i) {
        vector2D s = driver.ProyectaPunto(vertices_[static_cast<size_t>(i)]);
        // The distance is the sum of both offsets: 3 and 4 make 7 and match, 4 and 4 make 8 and do
        // not.
        if (std::fabs(s.x - punto.x) + std::fabs(s.y - punto.y) < 8) {
            indice = i;
            return true;
        }
    }
    return false;
}

// True means that a texture is assigned, not that its upload succeeded. Callers follow a textured
// draw with FinUso.
bool TElementoObj3D::Prepara_Textura(TDriver3D& driver) {
    if (!textura) return false;
    textura->Sube(driver);
    return true;
}

// Changes the current colour and line width without restoring them, so the elements call it last.
void TElementoObj3D::Marca_Vertice(TDriver3D& driver, const vector3D& p) {
    driver.SetColor(TColoresIG::F_Black());
    driver.SetLineWidth(1);
    driver.Ejes3D(p, 30);
}

// ---- triangle and quad ------------------------------------------------------------------------

void TElementoTriang3D::Lee(const DString& parametros, DString&) {
    Vector<DString> c(4, 4);
    Separa_Campos(parametros, ':', 3, 3, c, "More parameter needed in Triangle");
    for (int i = 0; i < 3; ++i) vertices_[static_cast<size_t>(i)] = Lee_Coordenada(c[i]);
    // The repeated first corner lets Polyline3D close the outline with four points, while the
    // filled face uses just three.
    vertices_[3] = vertices_[0];
    normal = Normal_Cara(vertices_[0], vertices_[1], vertices_[2]);
}

// The highlight replaces the face with a thick black outline, and marks one corner when vertice
// names it.
void TElementoTriang3D::Pinta(TDriver3D& driver, bool resaltado, int vertice) {
    if (resaltado) {
        driver.SetColor(TColoresIG::F_Black());
        int antes = driver.SetLineWidth(ancho_linea + 3);
        driver.Polyline3D(vertices_.data(), 4);
        driver.SetLineWidth(antes);
        if (vertice >= 0 && vertice < 3) Marca_Vertice(driver, vertices_[static_cast<size_t>(vertice)]);
        return;
    }
    driver.SetColor(Sombreado(color, normal, true));
    driver.Polygon(vertices_.data(), 3);
}

void TElementoQuad3D::Lee(const DString& parametros, DString&) {
    Vector<DString> c(5, 4);
    Separa_Campos(parametros, ':', 4, 4, c, "Error reading Quad");
    for (int i = 0; i < 4; ++i) vertices_[static_cast<size_t>(i)] = Lee_Coordenada(c[i]);
    vertices_[4] = vertices_[0];
    // The first three corners decide the normal, so the fourth should lie in their plane.
    normal = Normal_Cara(vertices_[0], vertices_[1], vertices_[2]);
}

void TElementoQuad3D::Pinta(TDriver3D& driver, bool resaltado, int vertice) {
    if (resaltado) {
        driver.SetColor(TColoresIG::F_Black());
        int antes = driver.SetLineWidth(ancho_linea + 3);
        driver.Polyline3D(vertices_.data(), 5);
        driver.SetLineWidth(antes);
        if (vertice >= 0 && vertice < 4) Marca_Vertice(driver, vertices_[static_cast<size_t>(vertice)]);
        return;
    }
    if (!Prepara_Textura(driver)) {
        driver.SetColor(Sombreado(color, normal, true));
        driver.Polygon(vertices_.data(), 4);
        return;
    }
    // The texture repeats every width texels along both sides.
    const double w = textura->Ancho();
    const double h = textura->Alto() > 0 ? textura->Alto() : 1;
    const double u = w > 0 ? 1.0 : 0.0;
    // A 128 x 64 texture gives v = 2, so it appears twice along that side, while 128 x 256 gives
    // 0.5 and shows half of it.
    const double v = w / h;
    TPuntoTextura uv[4] = {{0, 0}, {u, 0}, {u, v}, {0, v}};
    // White keeps the texels' own colours when they are multiplied by the shade. It replaces the
    // element's colour for good.
    color = TColoresIG::F_White();
    driver.SetColor(Sombreado(color, normal, true));
    driver.PolygonTexturado(vertices_.data(), uv, 4, textura->gl);
    driver.FinUso(textura->gl);
}

// ---- VRML polygon -----------------------------------------------------------------------------

void TElementoPolygon3D::Pinta(TDriver3D& driver, bool, int) {
    if (vertices_.empty()) return;
    const int n = Num_Vertices();
    // With fewer coordinates than vertices the polygon is drawn flat, as the draw would otherwise
    // read past the end of coord_textura.
    if (Prepara_Textura(driver) && static_cast<int>(coord_textura.size()) >= n) {
        driver.SetColor(Sombreado(TColoresIG::F_White(), normal, true));
        driver.PolygonTexturado(vertices_.data(), coord_textura.data(), n, textura->gl);
        driver.FinUso(textura->gl);
        return;
    }
    driver.SetColor(Sombreado(color, normal, true));
    driver.Polygon(vertices_.data(), n);
}

// ---- cone and cylinder ------------------------------------------------------------------------

void TElementoCono3D::Lee(const DString& parametros, DString&) {
    Vector<DString> c(5, 4);
    Separa_Campos(parametros, ':', 4, 4, c, "Error reading Cone");
    vertices_[0] = Lee_Coordenada(c[0]);
    vertices_[1] = Lee_Coordenada(c[1]);
    radio_base = c[2].atof();
    radio_cima = c[3].atof();
}

void TElementoCylinder3D::Lee(const DString& parametros, DString&) {
    Vector<DString> c(4, 4);
    Separa_Campos(parametros, ':', 3, 3, c, "Error reading Cylinder");
    vertices_[0] = Lee_Coordenada(c[0]);
    vertices_[1] = Lee_Coordenada(c[1]);
    radio_base = radio_cima = c[2].atof();
}

// Draws the solid when the model renders, and a second cone in mode 3 when it does not or when
// highlighted. An element without a model counts as rendering.
void TElementoCono3D::Pinta(TDriver3D& driver, bool resaltado, int vertice) {
    const bool render = !modelo || modelo->render;
    driver.SetColor(color);
    TTexturaGL3D* gl = Prepara_Textura(driver) ? &textura->gl : nullptr;
    if (render) driver.Cono(vertices_[0], vertices_[1], radio_base, radio_cima, color, 2, gl);
    if (!render || resaltado) {
        int antes = driver.SetLineWidth(resaltado ? ancho_linea + 3 : ancho_linea);
        // Radii 5% larger, 10.5 for 10, keep the second cone from coinciding with the solid
        // surface.
        driver.Cono(vertices_[0], vertices_[1], radio_base * 1.05, radio_cima * 1.05,
                    resaltado ? TColoresIG::F_Black() : color, 3, nullptr);
        driver.SetLineWidth(antes);
    }
    if (gl) driver.FinUso(*gl);
    if (resaltado && vertice >= 0 && vertice < 2)
        Marca_Vertice(driver, vertices_[static_cast<size_t>(vertice)]);
}

// ---- ellipsoid and sphere ---------------------------------------------------------------------

void TElementoElipsoide3D::Lee(const DString& parametros, DString&) {
    Vector<DString> c(7, 4);
    Separa_Campos(parametros, ':', 6, 6, c, "Error reading Elipsoid");
    vertices_[0] = Lee_Coordenada(c[0]);
    eje1 = Lee_Coordenada(c[1]);
    eje2 = Lee_Coordenada(c[2]);
    for (int i = 0; i < 3; ++i) radios[i] = c[3 + i].atof();
}

void TElementoEsfera3D::Lee(const DString& parametros, DString&) {
    Vector<DString> c(3, 4);
    Separa_Campos(parametros, ':', 2, 2, c, "Error reading Sphere");
    vertices_[0] = Lee_Coordenada(c[0]);
    radios[0] = radios[1] = radios[2] = c[1].atof();
    // With x and y as axes, the cross product in the driver gives z as the third one.
    eje1 = vector3D(1, 0, 0);
    eje2 = vector3D(0, 1, 0);
}

void TElementoElipsoide3D::Pinta(TDriver3D& driver, bool resaltado, int) {
    driver.SetColor(color);
    TTexturaGL3D* gl = Prepara_Textura(driver) ? &textura->gl : nullptr;
    driver.Elipsoide(vertices_[0], radios, eje1, eje2, color, gl, 8);
    if (gl) driver.FinUso(*gl);
    if (resaltado) driver.Esfera(vertices_[0], radios[0] * 1.05, TColoresIG::F_Black(), 3, 8);
}

// ---- prism and cube ---------------------------------------------------------------------------

namespace {
// Corner indices follow kSignos below, and face i takes normal i of the next table, so the three
// must be changed together. The faces do not all wind the same way: face 0 turns around +z but its
// outward normal is -z. Normals are therefore listed, not derived from the corners.
constexpr int kCaras[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                              {1, 2, 6, 5}, {2, 3, 7, 6}, {0, 3, 7, 4}};
const vector3D kNormalesCaras[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
}  // namespace

// Corners are the centre plus or minus half of each side. Sides 2, 4, 6 around the origin put
// corner 0 at (-1,-2,-3) and corner 6 at (1,2,3). The edges stay parallel to the axes; turning the
// prism takes a transform element.
void TElementoPrisma3D::Construye(const vector3D& c, const vector3D& lados) {
    const vector3D h = lados * 0.5;
    static constexpr int kSignos[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                          {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int i = 0; i < 8; ++i)
        vertices_[static_cast<size_t>(i)] =
            c + vector3D(kSignos[i][0] * h.x, kSignos[i][1] * h.y, kSignos[i][2] * h.z);
    for (int i = 0; i < 6; ++i) normales[i] = kNormalesCaras[i];
}

void TElementoPrisma3D::Lee(const DString& parametros, DString&) {
    Vector<DString> c(4, 4);
    Separa_Campos(parametros, ':', 3, 3, c, "Error reading Prism");
    vector3D centro = Lee_Coordenada(c[0]);
    Construye(centro, Lee_Coordenada(c[1]));
}

void TElementoCubo3D::Lee(const DString& parametros, DString&) {
    Vector<DString> c(4, 4);
    Separa_Campos(parametros, ':', 3, 3, c, "Error reading CUBE");
    vector3D centro = Lee_Coordenada(c[0]);
    double lado = c[1].atof();
    Construye(centro, vector3D(lado, lado, lado));
}

void TElementoPrisma3D::Pinta(TDriver3D& driver, bool, int) {
    for (int f = 0; f < 6; ++f) {
        vector3D cara[4];
        for (int k = 0; k < 4; ++k) cara[k] = vertices_[static_cast<size_t>(kCaras[f][k])];
        driver.SetColor(Sombreado(color, normales[f], true));
        driver.Polygon(cara, 4);
    }
}

// ---- line -------------------------------------------------------------------------------------

void TElementoLinea::Lee(const DString& parametros, DString&) {
    Vector<DString> c(3, 4);
    Separa_Campos(parametros, ':', 2, 2, c, "Error reading LINE");
    vertices_[0] = Lee_Coordenada(c[0]);
    vertices_[1] = Lee_Coordenada(c[1]);
}

void TElementoLinea::Pinta(TDriver3D& driver, bool resaltado, int vertice) {
    driver.SetColor(color);
    int antes = driver.SetLineWidth(ancho_linea + (resaltado ? 3 : 0));
    driver.Line3D(vertices_[0], vertices_[1]);
    driver.SetLineWidth(antes);
    if (resaltado && vertice >= 0 && vertice < 2)
        Marca_Vertice(driver, vertices_[static_cast<size_t>(vertice)]);
}

// ---- circle and disk --------------------------------------------------------------------------

void TElementoCircle::Lee(const DString& parametros, DString&) {
    Vector<DString> c(4, 4);
    Separa_Campos(parametros, ':', 3, 3, c, "Error reading CIRCLE");
    centro = Lee_Coordenada(c[0]);
    normal = Lee_Coordenada(c[1]);
    radio = c[2].atof();
    // The rotation below needs a unit axis.
    normal.Normaliza();
    vector3D u = normal.Perpendicular();
    u.Normaliza();
    u = u * radio;
    // Half the width serves as both centre and radius in texels. For 128 texels m is 64, so the
    // first point gets (128, 64) and a quarter turn gives (64, 128). Without a texture all
    // coordinates are 0.
    const int m = textura ? textura->Ancho() / 2 : 0;
    for (int j = 0; j < kSegmentos; ++j) {
        const double a = j * 2 * kPi / kSegmentos;
        TMatriz4 r;
        r.Rotacion_Eje(normal, a);
        vertices_[static_cast<size_t>(j)] = centro + r.Transforma(u);
        coord_textura[static_cast<size_t>(j)] = {m + m * std::cos(a), m + m * std::sin(a)};
    }
    vertices_[kSegmentos] = vertices_[0];
    coord_textura[kSegmentos] = coord_textura[0];
}

// An unfilled circle is just its outline. A filled one becomes outline plus spokes when
// highlighted, and otherwise a shaded face, lit from one side, so the direction of the normal
// matters.
void TElementoCircle::Pinta(TDriver3D& driver, bool resaltado, int) {
    if (!relleno) {
        driver.SetColor(color);
        int antes = driver.SetLineWidth(ancho_linea + (resaltado ? 3 : 0));
        driver.Polyline3D(vertices_.data(), kSegmentos + 1);
        driver.SetLineWidth(antes);
        return;
    }
    if (resaltado) {
        driver.SetColor(color);
        int antes = driver.SetLineWidth(ancho_linea + 3);
        driver.Polyline3D(vertices_.data(), kSegmentos + 1);
        for (int j = 0; j < kSegmentos; ++j) driver.Line3D(centro, vertices_[static_cast<size_t>(j)]);
        driver.SetLineWidth(antes);
        return;
    }
    if (Prepara_Textura(driver)) {
        // The rim coordinates are in texels; the back-end takes fractions.
        const double w = textura->Ancho() > 0 ? textura->Ancho() : 1;
        const double h = textura->Alto() > 0 ? textura->Alto() : 1;
        TPuntoTextura uv[kSegmentos + 1];
        for (int j = 0; j <= kSegmentos; ++j)
            uv[j] = {coord_textura[static_cast<size_t>(j)].u / w,
                     coord_textura[static_cast<size_t>(j)].v / h};
        color = TColoresIG::F_White();
        driver.SetColor(Sombreado(color, normal, false));
        driver.PolygonTexturado(vertices_.data(), uv, kSegmentos + 1, textura->gl);
        driver.FinUso(textura->gl);
        return;
    }
    driver.SetColor(Sombreado(color, normal, false));
    driver.Polygon(vertices_.data(), kSegmentos + 1);
}

// ---- transform elements -----------------------------------------------------------------------

void TElementoPush::Cuenta_Push() {
    if (modelo) ++modelo->profundidad_push;
}

// The matrix is saved before multiplying, so the matching POP brings back the state from before
// this element. The counter rises here as well, for TElementoPop::Pinta to test.
void TElementoPush::Pinta(TDriver3D& driver, bool, int) {
    driver.PushMatrix();
    if (modelo) ++modelo->profundidad_push;
    driver.Multiplica(matriz);
}

void TElementoPushScale::Lee(const DString& parametros, DString&) {
    double s = parametros.atof();
    // Zero, negative and tiny factors fall back to 1, so -2 also leaves the size unchanged. A zero
    // scale would flatten everything up to the matching POP.
    if (s < 0.00001) s = 1;
    TMatriz4 m;
    Pon_Matriz(m.Escala(s));
    Cuenta_Push();
}

void TElementoPushTrans::Lee(const DString& parametros, DString&) {
    TMatriz4 m;
    // A bad coordinate throws here, before the push is counted.
    Pon_Matriz(m.Traslacion(Lee_Coordenada(parametros)));
    Cuenta_Push();
}

// The axis passes through the origin, and degrees become radians, 90 being about 1.571. To turn
// around another point, combine it with translations.
void TElementoPushTurn::Construye(const vector3D& eje, double grados) {
    TMatriz4 m;
    m.Rotacion_Puntos(vector3D(0, 0, 0), eje, grados * kPi / 180);
    Pon_Matriz(m);
}

void TElementoPushTurn::Lee(const DString& parametros, DString&) {
    Vector<DString> c(3, 4);
    Separa_Campos(parametros, '|', 2, 2, c, "Error PUSHTURN command");
    Construye(Lee_Coordenada(c[0]), c[1].atof());
    Cuenta_Push();
}

// Refuses a POP with no open push at reading time, also when the element has no model.
void TElementoPop::Lee(const DString&, DString&) {
    if (!modelo || modelo->profundidad_push <= 0) throw TXErrorObjeto3D("Error invalid POP command");
    --modelo->profundidad_push;
}

void TElementoPop::Pinta(TDriver3D& driver, bool, int) {
    // The test keeps the GL matrix stack from being popped below the level at which the model's
    // own pushes began.
    if (!modelo || modelo->profundidad_push < 1) return;
    driver.PopMatrix();
    --modelo->profundidad_push;
}
