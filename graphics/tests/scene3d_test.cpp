// The 3D scene: light, elements, meshes, the model language and VRML, and drawing through a
// recording back-end.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <unistd.h>
#include <cstdlib>

#include "graphics/scene3d/objeto_3d.h"
#include "graphics/tests/driver_3d_prueba.h"

namespace {

// QUORV_TEST_DATA has to be a macro that expands to a string literal. Wrapping it in std::string
// makes + join text instead of working on raw pointers.
std::string Datos(const char* nombre) {
    return std::string(QUORV_TEST_DATA) + "/modelos/" + nombre;
}

// Stands in for the picture dispatcher: the file holds "width height bits".
TDibIG* Lector_Prueba(const TStringNomFitx& fichero, DString& error) {
    // A file that cannot be opened and one with fewer than three numbers end in the same branch,
    // because extraction from a failed stream also fails. The caller then gets null, with the
    // reason in error.
    std::ifstream f(fichero.Nombre_Sistema());
    int w = 0, h = 0, bits = 0;
    if (!(f >> w >> h >> bits)) {
        error = "cannot read ";
        error << fichero.nom_total();
        return nullptr;
    }
    // The picture leaves as a raw pointer and nothing here keeps hold of it, so releasing it is up
    // to whoever asked for it.
    auto* d = new TDibIG;
    d->Crea(w, h, bits);
    // Pictures of 8 bits or fewer hold palette indices, so they need a palette before their pixels
    // stand for colours. The texture test relies on this when an 8-bit picture is uploaded as 24
    // bits.
    if (bits <= 8) d->Crea_Paleta_Grises();
    return d;
}

// Fixture that holds one model and the error text of its last reading. GoogleTest builds a new
// fixture object for each test, so neither carries over, but the picture reader is global state
// and has to be installed and removed around the test.
class Escena3D : public ::testing::Test {
  protected:
    void SetUp() override { SetLectorImagen3D(Lector_Prueba); }
    void TearDown() override { SetLectorImagen3D(nullptr); }

    // The string returned by Datos is a temporary that lives until the whole expression ends, so
    // its c_str() pointer stays valid while the file is read.
    bool Lee(const char* nombre) { return modelo.Lee(TStringNomFitx(Datos(nombre).c_str()), error); }
    template <class T>
    T* Elem(int i) {
        // The cast gives null when element i is of an unrelated class, which is how the tests
        // check element types. A class derived from T is accepted too.
        return dynamic_cast<T*>(&modelo[i]);
    }

    TObjeto3D modelo;
    DString error;
};

// Joins n copies of s with sep between them and none at the ends: Repite("ab", 3, ":") gives
// "ab:ab:ab". With n = 0 the result is empty.
std::string Repite(const std::string& s, int n, const char* sep) {
    std::string r;
    for (int i = 0; i < n; ++i) r += (i ? sep : "") + s;
    return r;
}

// Writes a text to a file in a fresh directory of its own and deletes both when it goes out of
// scope. The object must therefore outlive the reading of the file.
class Temporal {
  public:
    explicit Temporal(const std::string& contenido, const char* ext) {
        // mkdtemp overwrites the six X characters in place, so the template must be a writable
        // array and not a pointer to a literal.
        char plantilla[] = "/tmp/escena3dXXXXXX";
        carpeta_ = mkdtemp(plantilla);
        ruta_ = carpeta_ + "/m." + ext;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before anyone can ask for its path. Binary mode keeps line ends exactly as
        // given.
        std::ofstream(ruta_, std::ios::binary) << contenido;
    }
    ~Temporal() {
        // The file goes first because rmdir removes only empty directories.
        std::remove(ruta_.c_str());
        rmdir(carpeta_.c_str());
    }
    const char* Ruta() const { return ruta_.c_str(); }

  private:
    std::string carpeta_, ruta_;
};

// Compares axis by axis, so tol bounds each coordinate and not the distance between the points. A
// tolerance of 0 demands equal coordinates.
void Cerca(const vector3D& a, const vector3D& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// One step of slack per channel absorbs the difference between the truncated values that callers
// pass and the rounding inside the shading. For example, 50 * 0.49 = 24.5 is passed as 24.
void Canales(TColorIG c, int r, int g, int b) {
    EXPECT_NEAR(c.Red(), r, 1);
    EXPECT_NEAR(c.Green(), g, 1);
    EXPECT_NEAR(c.Blue(), b, 1);
}

}  // namespace

// ---- light ------------------------------------------------------------------------------------------

TEST(Luz3D, DefaultAndModelLight) {
    TLuz3D l;
    EXPECT_DOUBLE_EQ(l.ambiente, 0.2);
    EXPECT_DOUBLE_EQ(l.difusa, 1.2);
    Cerca(l.direccion, vector3D(0, -std::sqrt(0.5), std::sqrt(0.5)), 1e-12);
    const TLuz3D& m = LuzObjeto3D();
    EXPECT_DOUBLE_EQ(m.ambiente, 0.7);
    EXPECT_DOUBLE_EQ(m.difusa, 0.7);
    // A unit vector at 0.3 radians of azimuth and 0.2 of elevation. Its z component, sin 0.2, is
    // the cosine that an upward-facing surface gets.
    Cerca(m.direccion, vector3D(std::cos(0.2) * std::cos(0.3), std::cos(0.2) * std::sin(0.3), std::sin(0.2)),
          1e-12);
}

TEST(Luz3D, ShadingRule) {
    const TLuz3D& l = LuzObjeto3D();
    const vector3D hacia = l.direccion, contra = l.direccion.Opuesto();
    // The cross product is perpendicular to the light, so its cosine is 0 and the factor falls
    // back to the ambient part, 0.7.
    const vector3D lado = vector3D::Producto_Vectorial(l.direccion, vector3D(0, 0, 1));
    struct Caso {
        vector3D normal;
        bool doble;
        double factor;
    } casos[] = {
        {contra, false, 0.49}, {hacia, false, 0.91}, {contra, true, 0.91},
        {hacia, true, 0.91},   {lado, true, 0.7},
    };
    // The factors follow ambient + (1 - ambient) * diffuse * cosine. With 0.7 and 0.7 the second
    // term reaches 0.3 * 0.7 = 0.21, which gives 0.91 towards the light and 0.49 away from it.
    // Two-sided shading takes the cosine without its sign, so facing away also gives 0.91.
    for (const auto& c : casos) {
        TColorIG col(200, 100, 50);
        l.Sombrea(col, c.normal, c.doble);
        Canales(col, static_cast<int>(200 * c.factor), static_cast<int>(100 * c.factor),
                static_cast<int>(50 * c.factor));
    }
    // A strong diffuse light facing away drives the factor below zero: black, never negative.
    TLuz3D fuerte;
    // The factor here is 0.1 + 0.9 * 5 * (-1) = -4.4, which has to be cut to 0 before it becomes a
    // channel value.
    fuerte.ambiente = 0.1;
    fuerte.difusa = 5;
    TColorIG col(200, 100, 50);
    fuerte.Sombrea(col, fuerte.direccion.Opuesto(), false);
    Canales(col, 0, 0, 0);
}

// ---- the model language -----------------------------------------------------------------------------

TEST_F(Escena3D, EveryKeyword) {
    ASSERT_TRUE(Lee("elementos.3di")) << error.c_str();
    EXPECT_TRUE(error.IsEmpty());
    ASSERT_EQ(modelo.Num_Elem(), 19);
    Cerca(modelo.centro, vector3D(1, 2, 3));
    EXPECT_DOUBLE_EQ(modelo.escala, 2.5);
    EXPECT_TRUE(modelo.orientacion_x);
    EXPECT_FALSE(modelo.orientacion_z);
    EXPECT_FALSE(modelo.render);
    // The three pushes at 11 to 13 are matched by the three pops at 14 to 16, so the depth counter
    // is back at zero after reading.
    EXPECT_EQ(modelo.profundidad_push, 0);

    auto* t = Elem<TElementoTriang3D>(0);
    ASSERT_TRUE(t);
    // Palabra packs red into the lowest byte, then green, then blue, so 0x0000FF is pure red.
    EXPECT_EQ(t->color.Palabra(), 0x0000FFu);
    EXPECT_EQ(t->ancho_linea, 3);
    EXPECT_EQ(t->linea_fuente, 9);
    Cerca(t->normal, vector3D(0, 0, 1));
    // Triangles and quads store their first corner again at the end, so a closed outline can be
    // drawn straight from the vertex list.
    Cerca(t->Vertice(3), t->Vertice(0));
    auto* q = Elem<TElementoQuad3D>(1);
    ASSERT_TRUE(q);
    Cerca(q->Vertice(4), q->Vertice(0));

    auto* co = Elem<TElementoCono3D>(2);
    ASSERT_TRUE(co);
    EXPECT_EQ(co->color.Palabra(), 0x00FF00u);
    EXPECT_EQ(co->ancho_linea, 1);
    EXPECT_DOUBLE_EQ(co->radio_base, 1);
    EXPECT_DOUBLE_EQ(co->radio_cima, 0.5);
    auto* ci = Elem<TElementoCylinder3D>(3);
    ASSERT_TRUE(ci);
    // A cylinder is held as a cone whose two radii are equal.
    EXPECT_DOUBLE_EQ(ci->radio_base, 0.75);
    EXPECT_DOUBLE_EQ(ci->radio_cima, 0.75);

    auto* es = Elem<TElementoEsfera3D>(4);
    ASSERT_TRUE(es);
    Cerca(es->Vertice(0), vector3D(1, 2, 3));
    EXPECT_DOUBLE_EQ(es->radios[2], 4);
    auto* el = Elem<TElementoElipsoide3D>(5);
    ASSERT_TRUE(el);
    EXPECT_DOUBLE_EQ(el->radios[1], 2);
    Cerca(el->eje2, vector3D(0, 0, 1));

    auto* pr = Elem<TElementoPrisma3D>(6);
    ASSERT_TRUE(pr);
    // A box of 1 x 2 x 3 about the origin. Corner 0 has the three lowest coordinates, corner 6
    // lies diagonally opposite, and corner 3 differs from corner 0 in y alone.
    Cerca(pr->Vertice(0), vector3D(-0.5, -1, -1.5));
    Cerca(pr->Vertice(6), vector3D(0.5, 1, 1.5));
    Cerca(pr->Vertice(3), vector3D(-0.5, 1, -1.5));
    Cerca(pr->normales[3], vector3D(1, 0, 0));
    auto* cu = Elem<TElementoCubo3D>(7);
    ASSERT_TRUE(cu);
    Cerca(cu->Vertice(0), vector3D(0, 0, 0));
    Cerca(cu->Vertice(6), vector3D(2, 2, 2));

    // The second end point is cut at its first "]": the third point is ignored.
    auto* li = Elem<TElementoLinea>(8);
    ASSERT_TRUE(li);
    Cerca(li->Vertice(1), vector3D(1, 1, 1));

    auto* cr = Elem<TElementoCircle>(9);
    ASSERT_TRUE(cr);
    EXPECT_FALSE(cr->relleno);
    // Sixteen sides plus the first point again. The zero tolerance below requires the closing
    // point to equal the first exactly, not a value worked out again at a full turn, where
    // rounding could leave a gap.
    ASSERT_EQ(cr->Num_Vertices(), 17);
    Cerca(cr->Vertice(16), cr->Vertice(0), 0);
    for (int j = 0; j < 16; ++j) {
        EXPECT_NEAR(vector3D::Distancia(cr->Vertice(j), vector3D(0, 0, 1)), 2, 1e-12);
        EXPECT_NEAR(cr->Vertice(j).z, 1, 1e-12);
        // The chord of one side is 2 * r * sin(pi / 16), about 0.78 for radius 2. This proves that
        // the points are evenly spaced as well as on the circle.
        EXPECT_NEAR(vector3D::Distancia(cr->Vertice(j), cr->Vertice(j + 1)), 2 * 2 * std::sin(M_PI / 16),
                    1e-12);
    }
    auto* di = Elem<TElementoDisco>(10);
    ASSERT_TRUE(di);
    EXPECT_TRUE(di->relleno);
    Cerca(di->normal, vector3D(0, 0, -1));

    EXPECT_TRUE(Elem<TElementoPushScale>(11));
    EXPECT_TRUE(Elem<TElementoPushTrans>(12));
    auto* giro = Elem<TElementoPushTurn>(13);
    ASSERT_TRUE(giro);
    // 90 degrees about z, column after column: x goes to y.
    EXPECT_NEAR(giro->matriz[1], 1, 1e-6);
    EXPECT_NEAR(giro->matriz[4], -1, 1e-6);
    for (int i = 14; i < 17; ++i) EXPECT_TRUE(Elem<TElementoPop>(i));

    auto* x = Elem<TElementoXtrusion>(17);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->Num_Vertices(), 6);
    EXPECT_EQ(x->quads.size(), 2u);
    auto* r = Elem<TElementoRevolution>(18);
    ASSERT_TRUE(r);
    // The mesh is a grid: 17 rows, the first repeated at the end of the turn, by 3 profile points.
    // Its cells number 16 * 2.
    EXPECT_EQ(r->Num_Vertices(), 17 * 3);
    EXPECT_EQ(r->quads.size(), 16u * 2);
}

TEST_F(Escena3D, Macros) {
    ASSERT_TRUE(Lee("macros.3di")) << error.c_str();
    ASSERT_EQ(modelo.Num_Elem(), 3);
    // The first definition of R wins; "S " (with the blank) never matches "S"; RR was expanded
    // when it was defined.
    auto* a = Elem<TElementoEsfera3D>(0);
    Cerca(a->Vertice(0), vector3D(1, 2, 3));
    EXPECT_DOUBLE_EQ(a->radios[0], 2);
    EXPECT_DOUBLE_EQ(Elem<TElementoEsfera3D>(1)->radios[0], 0);
    EXPECT_DOUBLE_EQ(Elem<TElementoEsfera3D>(2)->radios[0], 2);
    EXPECT_EQ(modelo.macros.Num_Elem(), 5);
}

TEST(Lectura3D, ColourAndNumberFields) {
    // A channel above 255 turns the whole colour into 0 without failing the reading, hexadecimal
    // is accepted, and text after a second "=" is ignored. (0x10,1,2) becomes 0x020110 because red
    // is the lowest byte.
    struct Caso {
        const char* texto;
        uint32_t color;
    } casos[] = {{"COLOR=(255,0,0)", 0x0000FF},
                 {"COLOR=(256,0,0)", 0},
                 {"COLOR=(0x10,1,2)", 0x020110},
                 {"COLOR=(1,2,3)=(4,5,6)", 0x030201}};
    for (const auto& c : casos) {
        // A colour becomes visible only on an element that takes it, so a LINE follows each one.
        // It also tests fractions, negative numbers and two-digit numbers.
        Temporal f(std::string(c.texto) + "\nLINE=[0,0,0]:[1.5,-2,10]\n", "3di");
        TObjeto3D m;
        DString e;
        ASSERT_TRUE(m.Lee(TStringNomFitx(f.Ruta()), e)) << c.texto << e.c_str();
        ASSERT_EQ(m.Num_Elem(), 1);
        EXPECT_EQ(m[0].color.Palabra(), c.color) << c.texto;
        Cerca(m[0].Vertice(1), vector3D(1.5, -2, 10));
    }
}

TEST_F(Escena3D, VoidEndsTheModel) {
    ASSERT_TRUE(Lee("void.3di"));
    ASSERT_EQ(modelo.Num_Elem(), 1);
    EXPECT_DOUBLE_EQ(Elem<TElementoEsfera3D>(0)->radios[0], 1);
}

TEST_F(Escena3D, ErrorTexts) {
    struct Caso {
        const char* fichero;
        const char* texto;
        // The result and the error text are independent: a dropped surface leaves a text in the
        // error while Lee still returns true. Checking one of them does not replace checking the
        // other.
        bool resultado;
        // Elements left in the model afterwards. A failed reading keeps what it had already added,
        // as err_igual.3di shows with 2.
        int elementos;
    } casos[] = {
        {"err_igual.3di", "1: '=' needed in line SPHERE [0,0,0]:1\r\n", false, 2},
        {"err_comando.3di", "1: Undefined command:BALL\r\n", false, 2},
        {"err_coord.3di", "1: Error reading coord\r\n", false, 1},
        {"err_color.3di", "0: Error reading color\r\n", false, 0},
        {"err_triangle.3di", "0: More parameter needed in Triangle\r\n", false, 0},
        {"err_quad.3di", "0: Error reading Quad\r\n", false, 0},
        {"err_cone.3di", "0: Error reading Cone\r\n", false, 0},
        {"err_cylinder.3di", "0: Error reading Cylinder\r\n", false, 0},
        {"err_sphere.3di", "0: Error reading Sphere\r\n", false, 0},
        {"err_elipsoid.3di", "0: Error reading Elipsoid\r\n", false, 0},
        {"err_prism.3di", "0: Error reading Prism\r\n", false, 0},
        {"err_cube.3di", "0: Error reading CUBE\r\n", false, 0},
        {"err_line.3di", "0: Error reading LINE\r\n", false, 0},
        // A width beyond every integer ends the reading instead of being converted.
        {"err_linewidth.3di", "1: Error reading LINEWIDTH\r\n", false, 1},
        {"err_disk.3di", "0: Error reading CIRCLE\r\n", false, 0},
        {"err_pushturn.3di", "0: Error PUSHTURN command\r\n", false, 0},
        {"err_pop.3di", "2: Error invalid POP command\r\n", false, 2},
        {"err_pops.3di", "POPs needed!", false, 2},
        // A surface that cannot be built is dropped and the reading goes on.
        {"err_xtrusion.3di", "XTRUSION: Needs three fields separated by | \r\n", true, 1},
        {"err_ruta.3di", "Error reading POLYLINE Number \r\n", true, 1},
        {"err_perfil.3di", "Error reading POLYLINE \r\n", true, 0},
        {"err_revolution.3di", "REVOLUTION: Needs three fields separated by | \r\n", true, 1},
        {"err_textura.3di", "Texture images must measure 2^n x 2^m:  example 128x128, 256x1024, etc..\r\n",
         false, 0},
        {"err_macro.3di", "3: macro expansion longer than 65536 bytes\r\n", false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        // A new model and error for each file keep elements and texts of one case out of the next.
        TObjeto3D m;
        DString e;
        EXPECT_EQ(m.Lee(TStringNomFitx(Datos(c.fichero).c_str()), e), c.resultado);
        EXPECT_STREQ(e.c_str(), c.texto);
        EXPECT_EQ(m.Num_Elem(), c.elementos);
    }
}

TEST_F(Escena3D, FileKinds) {
    // A .kml file is accepted but adds no elements, while an unknown extension is refused with the
    // full path in the message.
    EXPECT_TRUE(Lee("modelo.kml")) << error.c_str();
    EXPECT_EQ(modelo.Num_Elem(), 0);
    const std::string obj = Datos("modelo.obj");
    EXPECT_FALSE(Lee("modelo.obj"));
    EXPECT_EQ(std::string(error.c_str()), "Format unknown: " + obj);
    EXPECT_FALSE(Lee("missing.3di"));
    EXPECT_FALSE(error.IsEmpty());
}

// ---- textures -----------------------------------------------------------------------------------

TEST_F(Escena3D, TexturesLoadedOnceAndUploadedAtFirstDrawing) {
    ASSERT_TRUE(Lee("texturas.3di")) << error.c_str();
    // One entry serves the four textured elements: they share a pointer to the same texture, as
    // the comparison of disk and quad shows.
    EXPECT_EQ(modelo.texturas.texturas.Num_Elem(), 1);
    EXPECT_TRUE(modelo.texturas_transparentes);
    ASSERT_EQ(modelo.Num_Elem(), 4);
    auto* d = Elem<TElementoDisco>(0);
    ASSERT_TRUE(d->textura);
    EXPECT_EQ(d->textura, Elem<TElementoQuad3D>(1)->textura);
    // Disk coordinates are in texels, on a circle of radius 64 about (64, 64). Point 0 lies at
    // (128, 64), and point 4, a quarter turn on, at (64, 128). Mesh coordinates instead end at 1.
    EXPECT_DOUBLE_EQ(d->coord_textura[0].u, 128);
    EXPECT_DOUBLE_EQ(d->coord_textura[0].v, 64);
    EXPECT_DOUBLE_EQ(d->coord_textura[4].u, 64);
    EXPECT_DOUBLE_EQ(d->coord_textura[4].v, 128);

    // Scales 1 and 0.1 insert 4 route points; 1 and 0.65 one.
    auto* x1 = Elem<TElementoXtrusion>(2);
    EXPECT_EQ(x1->ruta.Num_Puntos(), 6);
    EXPECT_EQ(x1->Num_Vertices(), 12);
    EXPECT_EQ(x1->quads.size(), 5u);
    // Five equal steps lead from 1 down to 0.1, so the first inserted scale is 1 - 0.9 / 5 = 0.82.
    EXPECT_NEAR(x1->escalas[1], 0.82, 1e-12);
    EXPECT_DOUBLE_EQ(x1->coord_textura.back().u, 1);
    EXPECT_DOUBLE_EQ(x1->coord_textura.back().v, 1);
    auto* x2 = Elem<TElementoXtrusion>(3);
    EXPECT_EQ(x2->ruta.Num_Puntos(), 3);
    EXPECT_EQ(x2->Num_Vertices(), 6);

    TDriver3DGrabador g;
    modelo.Pinta_Elementos(g);
    // The second pass must find the texture already uploaded, which is why the upload counts below
    // stay at 1 while the drawing counts double.
    modelo.Pinta_Elementos(g);
    // The 8-bit image went up as 24 bits, once; the model keeps only the GL texture.
    EXPECT_EQ(g.Cuenta("CreaTextura 24"), 1);
    // The shorter text also counts calls with other arguments, so this rules out a further upload
    // at a different depth.
    EXPECT_EQ(g.Cuenta("CreaTextura"), 1);
    TTextura3Di* t = d->textura;
    EXPECT_EQ(t->imagen, nullptr);
    EXPECT_TRUE(t->gl.uso);
    EXPECT_EQ(t->Ancho(), 128);
    EXPECT_EQ(g.Cuenta("PolygonTexturado 17"), 2);
    // Per pass, the quad draws one face, the first extrusion 5 and the second 2, which makes 8, or
    // 16 over both passes.
    EXPECT_EQ(g.Cuenta("PolygonTexturado 4"), 2 * (1 + 5 + 2));
    // One end of use per textured element drawn.
    EXPECT_EQ(g.Cuenta("FinUso"), 2 * 4);

    // The uploaded texture is released with its model.
    static int borradas;
    borradas = 0;
    SetBorraTexturaGL3D([](TTexturaGL3D& t) { borradas += t.id == 1; });
    // Elements hold plain pointers to textures owned by the model's texture set, so they are
    // emptied first and none is left pointing at a released texture. From here on d and t must not
    // be used.
    modelo.Vacia();
    modelo.texturas.Vacia();
    SetBorraTexturaGL3D(nullptr);
    EXPECT_EQ(borradas, 1);
}

TEST_F(Escena3D, TextureSizes) {
    EXPECT_TRUE(Lee("textura_alta.3di")) << error.c_str();
    ASSERT_TRUE(modelo.texturas.Actual());
    EXPECT_EQ(modelo.texturas.Actual()->Alto(), 1024);
    // A failed texture leaves none current.
    TTexturas3Di set;
    DString e;
    // The picture is located through the model path passed beside its name. A width of 100 is
    // refused because it is not a power of two.
    EXPECT_FALSE(set.Anyade("tex100x128.txt", TStringNomFitx(Datos("x.3di").c_str()), false, -1, 1, e, true));
    EXPECT_EQ(set.Actual(), nullptr);
    EXPECT_TRUE(set.Anyade("tex128.txt", TStringNomFitx(Datos("x.3di").c_str()), false, -1, 1, e, true));
    // This failure follows a success on purpose: the texture added just before must not stay
    // current, or later elements would be drawn with the wrong picture.
    EXPECT_FALSE(set.Anyade("none.txt", TStringNomFitx(Datos("x.3di").c_str()), false, -1, 1, e, true));
    EXPECT_EQ(set.Actual(), nullptr);
    // Without loading only the name is kept.
    EXPECT_TRUE(set.Anyade("none.txt", TStringNomFitx(Datos("x.3di").c_str()), false, -1, 1, e, false));
    ASSERT_TRUE(set.Actual());
    EXPECT_EQ(set.Actual()->imagen, nullptr);
}

// ---- VRML -----------------------------------------------------------------------------------------

TEST_F(Escena3D, Vrml) {
    ASSERT_TRUE(Lee("modelo.wrl")) << error.c_str();
    EXPECT_DOUBLE_EQ(modelo.entrada_lat, 41.5);
    EXPECT_DOUBLE_EQ(modelo.entrada_lon, 2.25);
    ASSERT_EQ(modelo.Num_Elem(), 4);
    auto* giro = Elem<TElementoPushTurn>(0);
    ASSERT_TRUE(giro);
    // y goes to z.
    EXPECT_NEAR(giro->matriz[6], 1, 1e-6);
    auto* a = Elem<TElementoPolygon3D>(1);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->Num_Puntos(), 4);
    Cerca(a->Vertice(0), vector3D(10, 20, 30));
    Cerca(a->Vertice(2), vector3D(11, 21, 30));
    Cerca(a->normal, vector3D(0, 0, 1));
    ASSERT_EQ(a->coord_textura.size(), 4u);
    EXPECT_DOUBLE_EQ(a->coord_textura[2].u, 1);
    EXPECT_DOUBLE_EQ(a->coord_textura[2].v, 1);
    EXPECT_TRUE(a->textura);
    EXPECT_EQ(a->color.Palabra(), TColoresIG::F_LtGray().Palabra());
    // The translation stays in force after its Transform.
    auto* b = Elem<TElementoPolygon3D>(2);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->Num_Puntos(), 3);
    Cerca(b->Vertice(2), vector3D(17, 27, 37));
    EXPECT_TRUE(Elem<TElementoPop>(3));

    TObjeto3D def;
    EXPECT_TRUE(def.Lee(TStringNomFitx(Datos("def.wrl").c_str()), error));
    EXPECT_EQ(def.Num_Elem(), 2);
}

TEST_F(Escena3D, VrmlErrorTexts) {
    struct Caso {
        const char* fichero;
        const char* texto;
    } casos[] = {
        {"err_coord10.wrl", "Error 2 in Point [...] \r\n"},
        {"err_point1.wrl", "Error 1 in Point [...]\r\n"},
        {"err_data1.wrl", "syntax error 1 in data [\r\n"},
        {"err_data2.wrl", "syntax error 2 in data [\r\n"},
        {"err_syntax5.wrl", "Syntax error VRML 5\r\n"},
        {"err_syntax4.wrl", "Syntax error VRML 4\r\n"},
        {"err_syntax3.wrl", "Syntax error VRML 3\r\n"},
        {"err_shape.wrl", "unknown shape colour\r\n"},
        {"err_geometry.wrl", "unknown geometry solid\r\n"},
        {"err_appearance.wrl", "unknown appearance textureTransform\r\n"},
        {"err_url.wrl", "Texture string not found\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        TObjeto3D m;
        DString e;
        // Unlike a bad surface in the model language, a syntax error here fails the whole reading.
        EXPECT_FALSE(m.Lee(TStringNomFitx(Datos(c.fichero).c_str()), e));
        EXPECT_STREQ(e.c_str(), c.texto);
    }
}

// ---- meshes -------------------------------------------------------------------------------------

TEST(Mallas3D, ExtrusionNormalsFollowTheOrientationField) {
    // Only the sign of the field counts: positive keeps the normals, while zero and negative
    // values flip them.
    for (const char* orientacion : {"1", "0", "-2"}) {
        SCOPED_TRACE(orientacion);
        TElementoXtrusion x;
        DString e;
        x.Lee(DString("[0,0,0]|[0,0,0]:[1,0,0]:[1,1,0]|[0,0,0]:1:[0,0,1]:1|") + orientacion, e);
        ASSERT_TRUE(e.IsEmpty()) << e.c_str();
        ASSERT_EQ(x.Num_Vertices(), 6);
        ASSERT_EQ(x.quads.size(), 2u);
        // Vertices are numbered row after row, one row per route point and here 3 per row. Cell 0
        // thus joins 0 and 1 of the first row to 4 and 3 of the second, in that order round the
        // face.
        EXPECT_EQ(x.quads[0], (std::array<int32_t, 4>{0, 1, 4, 3}));
        EXPECT_EQ(x.quads[1], (std::array<int32_t, 4>{1, 2, 5, 4}));
        const double s = DString(orientacion).atoi() > 0 ? 1 : -1;
        // The normal is profile direction times route direction: x times z gives (0, -1, 0) for
        // the first face and y times z gives (1, 0, 0) for the second. The vertex they share gets
        // the unit average, (0.707, -0.707, 0).
        Cerca(x.normales[0], vector3D(0, -s, 0));
        Cerca(x.normales[1], vector3D(s * std::sqrt(0.5), -s * std::sqrt(0.5), 0), 1e-12);
        Cerca(x.normales[2], vector3D(s, 0, 0));
        Cerca(x.Vertice(5), vector3D(1, 1, 1));
    }
}

TEST(Mallas3D, ExtrusionRowsScaleAndMoveTheProfile) {
    TElementoXtrusion x;
    DString e;
    // Without the fourth field: the profile turns counter-clockwise about z and the route goes
    // up, so the normals keep their direction.
    x.Lee("[1,0,0]|[0,0,0]:[1,0,0]:[1,1,0]|[0,0,0]:1:[0,0,2]:2", e);
    ASSERT_TRUE(e.IsEmpty());
    EXPECT_FALSE(x.normales_invertidas);
    // Row 1 has scale 2 and route point (0, 0, 2). Profile point (1, 0, 0) becomes (2, 0, 0), then
    // the route and the unscaled first field (1, 0, 0) are added, giving (3, 0, 2).
    Cerca(x.Vertice(4), vector3D(1 + 2, 0, 2));
    Cerca(x.Vertice(5), vector3D(1 + 2, 2, 2));
    TElementoXtrusion y;
    // The same profile with the route running downwards, so the computed normals would point
    // inwards and the flag is set.
    y.Lee("[1,0,0]|[0,0,0]:[1,0,0]:[1,1,0]|[0,0,2]:1:[0,0,0]:2", e);
    EXPECT_TRUE(y.normales_invertidas);
}

TEST(Mallas3D, Revolution) {
    TElementoRevolution r;
    DString e;
    r.Lee("[0,0,0]|[0,0,1]|[1,0,0]:[2,0,1]", e);
    ASSERT_TRUE(e.IsEmpty());
    ASSERT_EQ(r.Num_Vertices(), 34);
    ASSERT_EQ(r.quads.size(), 16u);
    // The row after a full turn repeats the first one in place but has its own vertices, 32 and
    // 33.
    for (int j = 0; j < 2; ++j) Cerca(r.Vertice(16 * 2 + j), r.Vertice(j), 1e-12);
    // Row 4 is the profile a quarter turn on.
    Cerca(r.Vertice(8), vector3D(0, 1, 0), 1e-12);
    Cerca(r.Vertice(9), vector3D(0, 2, 1), 1e-12);
    // A cone opening upwards: the smooth normals point out and down.
    const vector3D n = r.normales[1];
    EXPECT_NEAR(n.Modulo(), 1, 1e-12);
    // The facets of 16 sides tilt a little less than the profile.
    EXPECT_NEAR(std::fabs(n.x), std::sqrt(0.5), 0.01);
    EXPECT_NEAR(std::fabs(n.z), std::sqrt(0.5), 0.01);
    // The profile rises by 1 while it moves out by 1, so x and z of the normal must have opposite
    // signs and nearly equal size.
    EXPECT_LT(n.z * n.x, 0);
}

TEST(Mallas3D, TinyFacesAddTheirNormalUnscaled) {
    // Reading is left empty because the grid is passed straight to Construye_Malla. This allows
    // faces far smaller than a text model would usually have.
    struct Malla : TElementoQuads {
        void Lee(const DString&, DString&) override {}
    } malla;
    TElementoPolilinea perfil, ruta;
    malla.Construye_Malla({{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 0.0005, 0}, {1, 0.0005, 0}, {2, 0, 1}}},
                          perfil, ruta);
    ASSERT_EQ(malla.quads.size(), 2u);
    // Face 0 has the normal (0, 0, 0.0005), face 1 (0, -1, 0).
    EXPECT_NEAR(malla.normales[1].y, -1, 1e-6);
    EXPECT_NEAR(malla.normales[1].z, 0.0005, 1e-6);
    // Vertex 0 belongs to the tiny face alone, and its final normal still has length 1.
    Cerca(malla.normales[0], vector3D(0, 0, 1), 1e-12);
}

TEST(Mallas3D, Refinement) {
    struct Caso {
        double a, b;
        int puntos;
    } casos[] = {{1, 0.1, 6}, {0.1, 1, 6}, {1, 0.65, 3}, {1, 0.5, 4}, {1, 0.7, 2}, {0.0005, 0, 2}};
    for (const auto& c : casos) {
        TElementoPolilinea p;
        p.Pon_Puntos({{0, 0, 0}, {0, 0, 1}});
        std::vector<double> v = {c.a, c.b};
        // Refina changes the points and the values together, so v must still have one value per
        // point afterwards. For 1 to 0.5 the four values are 1, 0.833, 0.667 and 0.5.
        p.Refina(v);
        // A fatal check, because the loop below indexes both lists up to this count.
        ASSERT_EQ(p.Num_Puntos(), c.puntos) << c.a << " " << c.b;
        ASSERT_EQ(v.size(), static_cast<size_t>(c.puntos));
        for (int k = 0; k < c.puntos; ++k) {
            const double f = static_cast<double>(k) / (c.puntos - 1);
            EXPECT_NEAR(p.Puntos()[static_cast<size_t>(k)].z, f, 1e-12);
            EXPECT_NEAR(v[static_cast<size_t>(k)], c.a + (c.b - c.a) * f, 1e-12);
        }
    }
    // The limit of the segment length: a short segment among long ones gets no extra point.
    TElementoPolilinea p;
    p.Pon_Puntos({{0, 0, 0}, {0, 0, 0.1}, {0, 0, 10}});
    // The drop from 1 to 0.1 inserted 4 points in the case above, so here it is the segment length
    // alone that prevents them.
    std::vector<double> v = {1, 0.1, 0.1};
    p.Refina(v);
    EXPECT_EQ(p.Num_Puntos(), 3);
}

// ---- drawing --------------------------------------------------------------------------------------

TEST(Dibujo3D, EmptyModelPushesAndPopsOnce) {
    TObjeto3D m;
    TDriver3DGrabador g;
    // A value that neither the default light (0.2) nor the model light (0.7) has, so finding it
    // again after Pinta shows that the driver's light was put back.
    g.luz.ambiente = 0.3;
    m.Pinta(vector3D(1, 2, 3), g, 0, 1, 0, 1, 0);
    EXPECT_EQ(g.Cuenta("Push"), 1);
    EXPECT_EQ(g.Cuenta("Pop"), 1);
    EXPECT_EQ(g.pila, 0);
    EXPECT_DOUBLE_EQ(g.luz.ambiente, 0.3);
    EXPECT_EQ(g.llamadas.front(), "Push");
    EXPECT_EQ(g.llamadas[1], "Traslada 1 2 3");
}

TEST(Dibujo3D, PlacementSteps) {
    // 1.2 radians is about 68.75 degrees. Both signs must give the same calls, with the tilt about
    // x held at 60 degrees.
    for (float inclinacion : {1.2f, -1.2f}) {
        TObjeto3D m;
        m.escala = 2;
        m.rotacion = M_PI;
        m.centro = vector3D(1, 0, 0);
        TDriver3DGrabador g;
        // The scale is 2 * 3 = 6, and the factor 0.5 acts on z alone, giving 6 6 3. As matrix
        // calls act on points in reverse order, the centre is moved to the origin first, before
        // turning, scaling and placing.
        m.Pinta(vector3D(0, 0, 0), g, static_cast<float>(M_PI / 2), 3, inclinacion, 0.5f,
                static_cast<float>(M_PI));
        const std::vector<std::string> esperadas = {"Push",
                                                    "Traslada 0 0 0",
                                                    "Escala 6 6 3",
                                                    "Rota 90 0 0 1",
                                                    "Rota -90 0 1 0",
                                                    "Rota 60 1 0 0",
                                                    "Rota 180 0 0 1",
                                                    "Traslada -1 -0 -0",
                                                    "Prepara_Solidos",
                                                    "SetTextureScale",
                                                    "Pop"};
        EXPECT_EQ(g.llamadas, esperadas);
    }
}

TEST(Dibujo3D, OpenPushesArePoppedAfterTheLastElement) {
    TObjeto3D m;
    auto* p = new TElementoPushTrans;
    // These elements are built by hand, so the link to the model is set by hand too. The depth of
    // open pushes lives in the model, where a pop has to look it up.
    p->modelo = &m;
    DString e;
    p->Lee("[1,2,3]", e);
    m.Inserta(p);
    auto* pop = new TElementoPop;
    pop->modelo = &m;
    m.Inserta(pop);
    auto* p2 = new TElementoPushScale;
    p2->modelo = &m;
    p2->Lee("0", e);  // counts as 1
    m.Inserta(p2);
    EXPECT_FLOAT_EQ(p2->matriz[0], 1);
    TDriver3DGrabador g;
    m.Pinta_Elementos(g);
    // The second push has no pop element of its own, so the second Pop must come from the end of
    // Pinta_Elementos.
    EXPECT_EQ(g.Cuenta("Push"), 2);
    EXPECT_EQ(g.Cuenta("Pop"), 2);
    EXPECT_EQ(g.pila, 0);
    EXPECT_EQ(m.profundidad_push, 0);
    // A POP with nothing open draws nothing.
    TObjeto3D solo;
    auto* pop2 = new TElementoPop;
    pop2->modelo = &solo;
    solo.Inserta(pop2);
    TDriver3DGrabador g2;
    solo.Pinta_Elementos(g2);
    EXPECT_EQ(g2.Cuenta("Pop"), 0);
}

TEST_F(Escena3D, LitCube) {
    TDriver3DGrabador g;
    TObjeto3D cubo;
    Temporal texto("COLOR=(200,100,50)\nCUBE=[0,0,0]:2:0\n", "3di");
    ASSERT_TRUE(cubo.Lee(TStringNomFitx(texto.Ruta()), error)) << error.c_str();
    cubo.Pinta(vector3D(0, 0, 0), g, 0, 1, 0, 1, 0);
    ASSERT_EQ(g.poligonos.size(), 6u);
    // Faces in the order of the prism's normals: bottom, top, then -y, +x, +y and -x.
    const vector3D normales[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    const vector3D d = LuzObjeto3D().direccion;
    for (int f = 0; f < 6; ++f) {
        // Cubes are shaded on both sides, hence the absolute value. For the +x face the cosine is
        // cos 0.2 * cos 0.3 = 0.936, so the factor is 0.897 and red becomes 179.
        const double t = 0.7 + 0.3 * 0.7 * std::fabs(vector3D::Producto_Escalar(normales[f], d));
        Canales(g.poligonos[static_cast<size_t>(f)].colores[0], static_cast<int>(200 * t),
                static_cast<int>(100 * t), static_cast<int>(50 * t));
        EXPECT_EQ(g.poligonos[static_cast<size_t>(f)].puntos.size(), 4u);
    }
    // The top face: 0.7 + 0.3 * 0.7 * sin 0.2.
    Canales(g.poligonos[1].colores[0], 148, 74, 37);
    Cerca(g.poligonos[1].puntos[2], vector3D(1, 1, 1));
}

TEST_F(Escena3D, HighlightedLine) {
    ASSERT_TRUE(Lee("elementos.3di"));
    TDriver3DGrabador normal, ninguna, resaltada;
    modelo.Pinta_Elementos(normal);
    modelo.linea_resaltada = 500;
    modelo.Pinta_Elementos(ninguna);
    EXPECT_EQ(normal.llamadas, ninguna.llamadas);
    modelo.linea_resaltada = 9;  // the triangle
    modelo.vertice_resaltado = 1;
    modelo.Pinta_Elementos(resaltada);
    // The highlighted triangle is drawn as its closed outline of 4 points instead of a filled
    // face, with axes marking the chosen vertex.
    EXPECT_EQ(resaltada.Cuenta("Polyline3D 4"), 1);
    EXPECT_EQ(resaltada.Cuenta("Ejes3D 30"), 1);
    EXPECT_EQ(resaltada.Cuenta("Polygon 3"), 0);
}

TEST_F(Escena3D, ElementDrawing) {
    ASSERT_TRUE(Lee("elementos.3di"));
    TDriver3DGrabador g;
    modelo.Pinta_Elementos(g);
    // Render off: cones and cylinders as wire frames only.
    EXPECT_EQ(g.Cuenta("Cono 1.05 0.525 3 -"), 1);
    EXPECT_EQ(g.Cuenta("Cono"), 2);
    EXPECT_EQ(g.Cuenta("Elipsoide 4 4 4 8 -"), 1);
    EXPECT_EQ(g.Cuenta("Elipsoide 1 2 3 8 -"), 1);
    EXPECT_EQ(g.Cuenta("Polyline3D 17"), 1);
    EXPECT_EQ(g.Cuenta("Polygon 17"), 1);
    EXPECT_EQ(g.Cuenta("Line3D"), 1);
    // Meshes: one shaded quad per cell, smooth vertex colours.
    EXPECT_EQ(g.Cuenta("PolygonColores 4 2"), 2 + 32);
    // The two meshes are the last elements, and they draw 2 + 32 = 34 quads, so this is the first
    // quad of the extrusion.
    const auto& q = g.poligonos[g.poligonos.size() - 34];
    ASSERT_EQ(q.colores.size(), 4u);
    auto* x = Elem<TElementoXtrusion>(17);
    TColorIG c = x->color;
    // Corner 1 of that quad is vertex 1 of the mesh. Meshes are shaded on one side only, so the
    // last argument is false.
    LuzObjeto3D().Sombrea(c, x->normales[1], false);
    EXPECT_EQ(q.colores[1].Palabra(), c.Palabra());
}

TEST_F(Escena3D, VertexSearch) {
    ASSERT_TRUE(Lee("elementos.3di"));
    TDriver3DGrabador g;
    int i = -1;
    // The recorder places one model unit at 100 pixels, as the sphere centred at (1, 2, 3) and
    // found at (100, 200) shows. A click may miss the vertex by a few pixels: (103, 4) still hits,
    // (105, 4) does not.
    EXPECT_TRUE(modelo[0].Busca_Vertice(g, vector2D::XY(103, 4), i));
    EXPECT_EQ(i, 1);
    EXPECT_FALSE(modelo[0].Busca_Vertice(g, vector2D::XY(105, 4), i));
    EXPECT_FALSE(modelo[6].Busca_Vertice(g, vector2D::XY(-50, -100), i));  // prisms are not searched
    EXPECT_TRUE(modelo[4].Busca_Vertice(g, vector2D::XY(100, 200), i));
    EXPECT_EQ(i, 0);
}

// ---- hostile files ----------------------------------------------------------------------------------

TEST(Hostil3D, MeshSizeIsCheckedBeforeTheMeshIsBuilt) {
    // Macros make a profile of 4,000 points and a route of 1,600: 6.4 million vertices.
    std::string t = "#define A=" + Repite("[0,0,0]", 1000, ":") + "\n#define B=A:A:A:A\n";
    // The expanded line holds about 48,000 bytes, below the macro limit of 65,536, so it is the
    // mesh size check that has to stop it. The SPHERE after it shows that reading goes on.
    t += "#define R=" + Repite("[0,0,0]:1", 800, ":") +
         "\n#define S=R:R\nXTRUSION=[0,0,0]|B|S\nSPHERE=[0,0,0]:1\n";
    Temporal f(t, "3di");
    TObjeto3D m;
    DString e;
    EXPECT_TRUE(m.Lee(TStringNomFitx(f.Ruta()), e));
    EXPECT_STREQ(e.c_str(), "XTRUSION: mesh too large\r\n");
    EXPECT_EQ(m.Num_Elem(), 1);
}

TEST(Hostil3D, VrmlBodyIsBounded) {
    std::string t = "#VRML V2.0 utf8\nShape {\n";
    const std::string linea(1000, 'x');
    // 10,100 lines of 1,001 bytes make 10,110,100 bytes, so the limit of 9,999,900 is passed
    // before the closing brace is reached.
    for (int i = 0; i < 10100; ++i) t += linea + "\n";
    t += "}\n";
    Temporal f(t, "wrl");
    TObjeto3D m;
    DString e;
    EXPECT_FALSE(m.Lee(TStringNomFitx(f.Ruta()), e));
    EXPECT_STREQ(e.c_str(), "VRML statement body longer than 9999900 bytes\r\n");
}
