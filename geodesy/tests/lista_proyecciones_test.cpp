// The projection list over its built-in entries and a temporary "projections" folder, and the two
// kinds of definition file.
#include "geodesy/lista_proyecciones.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "geodesy/igual_area.h"
#include "geodesy/lambert.h"
#include "geodesy/rejillas.h"
#include "geodesy/tests/prueba_geodesia.h"

namespace {

// Each test gets a temporary folder of its own, while the list behind ListaProyecciones is shared
// by the process. A test writes definition files with Escribe and then calls Carga; entry pointers
// belong to the list and are valid until it is loaded again or released.
class ListaProy : public Geodesia {
  protected:
    void SetUp() override {
        Geodesia::SetUp();
        // mkdtemp replaces the X characters in place, so the name must be a writable array and not
        // a pointer to a literal.
        char plantilla[] = "/tmp/quorv_proyecciones_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
    }
    void TearDown() override {
        // The shared list is emptied first, so the next test does not start with entries from a
        // folder that is gone.
        ListaProyecciones().Libera();
        std::system(("rm -rf '" + dir_ + "'").c_str());
        Geodesia::TearDown();
    }
    void Escribe(const std::string& nombre, const std::string& texto) {
        // Binary mode keeps the CR and LF bytes exactly as the tests spell them. The temporary
        // stream closes at the end of the statement, so the file is complete before a load.
        std::ofstream(dir_ + "/" + nombre, std::ios::binary) << texto;
    }
    void Vacia_Carpeta() { std::system(("rm -f '" + dir_ + "'/*").c_str()); }
    TListaProyecciones& Carga() {
        TListaProyecciones& l = ListaProyecciones();
        // Loading replaces the previous content instead of adding to it; tests that load
        // repeatedly count on 23 built-in entries each time.
        l.Carga_De(dir_.c_str());
        return l;
    }
    std::string dir_;
};

// The eight keys every definition carries, for a transverse Mercator base.
std::string Base_TM(const std::string& nombre = "My TM") {
    // Some cases cut this text by position: the first line is 11 characters with its line end, and
    // the first two are 44. Changing either line means changing those substr offsets as well.
    return "VERSION=1\r\nPROJECTION=Transversal Mercator\r\nNAME=" + nombre +
           "\r\nLON_ORIGIN=-3.5\r\nLAT_ORIGIN=40\r\nSCALE_FACTOR=0.9999\r\nFN=-4000000\r\nFE=600000\r\n";
}

TEST_F(ListaProy, EntradasIncorporadasSinCarpeta) {
    TListaProyecciones& l = ListaProyecciones();
    // A folder that does not exist is no error: the load succeeds with the built-in entries alone.
    ASSERT_TRUE(l.Carga_De((dir_ + "/missing").c_str()));
    // Position and number are different things: number 19 is at position 0, and number 0 is at
    // position 1. Num_Elem, Get_Tipo and Elem work with positions, Busca_Numero with numbers, and
    // Busca_Posicion turns a number into a position or -1.
    const int tipos[] = {19, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 27, 14, 18, 25, 26, 29, 31, 32, 30};
    ASSERT_EQ(l.Num_Elem(), 23);
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(l.Get_Tipo(i), tipos[i]) << i;
        EXPECT_EQ(l.Busca_Posicion(tipos[i]), i);
    }
    EXPECT_EQ(l.Busca_Numero(100), nullptr);
    EXPECT_EQ(l.Busca_Posicion(100), -1);
    // The argument is a position: 4 is the entry with number 3, and 7 the one with number 6.
    EXPECT_TRUE(l.Es_Seleccionable(1));    // UTM
    EXPECT_FALSE(l.Es_Seleccionable(0));   // automatic
    EXPECT_FALSE(l.Es_Seleccionable(4));   // transverse Mercator not from a file
    EXPECT_TRUE(l.Es_Seleccionable(7));    // British grid
    EXPECT_ANY_THROW(l.Get_Tipo(23));

    // The setting stores a projection number and not a position. If the number is not in the list,
    // here 100 with no user files, the answer is null and not some default entry.
    Config_EscribeInt("Coordenadas", "Sistema", 6);
    ASSERT_NE(l.Get_Sistema(), nullptr);
    EXPECT_EQ(l.Get_Sistema()->tipo, 6);
    Config_EscribeInt("Coordenadas", "Sistema", 100);
    EXPECT_EQ(l.Get_Sistema(), nullptr);

    // The number hook of the coordinate texts and the factory answer from the list.
    EXPECT_EQ(Busca_Proyeccion_Lista(32), l.Elem(21));
    // After the release the lookup must answer null and not a pointer to a freed entry.
    l.Libera();
    EXPECT_EQ(l.Num_Elem(), 0);
    EXPECT_EQ(Busca_Proyeccion_Lista(32), nullptr);
}

TEST_F(ListaProy, BusquedaPorNombre) {
    TListaProyecciones& l = Carga();
    // Case is ignored. A part of a name counts for the other names, but "Transverse Mercator"
    // finds nothing although UTM's long name contains it. The spelling that finds number 3 is
    // "Transversal Mercator". An empty text must not match as a part of everything.
    struct Caso {
        const char* nombre;
        int tipo;  // -1: nothing
    } casos[] = {
        {"UTM", 0},
        {"utm", 0},
        {"Automatic", 19},
        {"Lambert Conformal Conic", 4},
        {"transversal mercator", 3},
        {"Transverse Mercator", -1},
        {"albers conical", 25},        // part of the other names
        {"Azimuthual Equal", 26},
        {"", -1},
        {"Nothing of the kind", -1},
    };
    for (const Caso& c : casos) {
        TProyeccionVirtual* p = l.Busca_Nombre(c.nombre);
        if (c.tipo < 0)
            EXPECT_EQ(p, nullptr) << c.nombre;
        else
            EXPECT_TRUE(p && p->tipo == c.tipo) << c.nombre;
    }
    EXPECT_EQ(l.Busca_Nombre(nullptr), nullptr);
}

std::vector<std::string>& Registro() {
    // A static local, because the callback is a plain function with no object to write to. It
    // lives as long as the process, so the test clears it before use.
    static std::vector<std::string> r;
    return r;
}
void Anota(const char* texto, bool) {
    Registro().push_back(texto);
}

TEST_F(ListaProy, NumerosDeUsuarioEnOrdenDeNombre) {
    Registro().clear();
    SetRegistraComun(Anota);
    // The files are written out of order on purpose. The TM files come first, by name: a gets 100
    // and b gets 101. The broken ab between them is reported and uses up no number, and the
    // general definition c follows with 102. other.dat is ignored for its name.
    Escribe("QuorvTMProy_b.dat", "VERSION=1\r\nNAME=Second TM\r\nLON_ORIGIN=9\r\n");
    Escribe("quorvtmproy_ab.dat", "VERSION=2\r\nNAME=Broken\r\n");
    Escribe("QuorvTMProy_a.dat", "VERSION=1\r\nNAME=First TM\r\nOTHER_NAMES=Primero\r\n");
    Escribe("QuorvProy_c.dat", Base_TM("Iberian TM") + "UNIT=feet\r\nPREFERED_DATUM=WGS 84");
    Escribe("other.dat", Base_TM("Not a definition"));
    TListaProyecciones& l = Carga();
    // The callback is removed before the first ASSERT, which could leave the test early and keep
    // it installed for later tests.
    SetRegistraComun(nullptr);
    ASSERT_EQ(Registro().size(), 1u);
    EXPECT_EQ(Registro()[0], "Error reading TM proy:  quorvtmproy_ab.dat");
    ASSERT_EQ(l.Num_Elem(), 26);
    EXPECT_STREQ(l.Elem(23)->Nombre_Corto().c_str(), "First TM");
    EXPECT_STREQ(l.Elem(23)->nombre2.c_str(), "QuorvTMProy_a.dat");
    EXPECT_STREQ(l.Elem(24)->Nombre_Corto().c_str(), "Second TM");
    EXPECT_STREQ(l.Elem(25)->Nombre_Corto().c_str(), "Iberian TM");
    EXPECT_STREQ(l.Elem(25)->nombre2.c_str(), "QuorvProy_c.dat");
    EXPECT_EQ(l.Get_Tipo(23), 100);
    EXPECT_EQ(l.Get_Tipo(24), 101);
    EXPECT_EQ(l.Get_Tipo(25), 102);
    EXPECT_EQ(l.Busca_Nombre("PRIMERO"), l.Elem(23));
    // The factory copies a user projection out of the list.
    std::unique_ptr<TProyeccionVirtual> copia(Crea_Proyeccion(100));
    ASSERT_NE(copia, nullptr);
    EXPECT_NE(copia.get(), l.Elem(23));
    EXPECT_EQ(copia->tipo, 100);
    EXPECT_STREQ(copia->Nombre_Corto().c_str(), "First TM");
    // The last user number is 102, so 103 gives null.
    EXPECT_EQ(Crea_Proyeccion(103), nullptr);
    EXPECT_TRUE(l.Es_Seleccionable(23));
    EXPECT_TRUE(l.Es_Seleccionable(25));

    // The user projection converts as PROJ does, in feet.
    TProyeccionVirtual* p = l.Busca_Numero(102);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->unidades.Unidad, 14);
    EXPECT_TRUE(p->unidades.En_Uso);
    ASSERT_TRUE(Existe_Programa("proj")) << "proj is needed (scripts/install-deps)";
    auto r = Ejecuta("proj -f %.6f +proj=tmerc +lat_0=40 +lon_0=-3.5 +k=0.9999 +x_0=600000 +y_0=-4000000 "
                     "+ellps=WGS84",
                     "-4.25 41.5\n");
    ASSERT_EQ(r.size(), 1u);
    auto esperado = Numeros_Linea(r[0]);
    ASSERT_EQ(esperado.size(), 2u);
    vector3D xy;
    ASSERT_TRUE(p->Grados_a_Proy(TPuntoGrados(-4.25, 41.5), xy, Datum("WGS 84")));
    EXPECT_NEAR(xy.x, esperado[0], 0.001);
    EXPECT_NEAR(xy.y, esperado[1], 0.001);
    vector3D pies = xy;
    // The conversion itself always works in metres; the unit of the file is applied by this
    // separate step, which changes the vector in place. One foot is 0.3048 m, so 600000 m would
    // become about 1968503.94.
    p->unidades.Metros_a_Unidad(pies);
    EXPECT_NEAR(pies.x, esperado[0] / 0.3048, 0.01);
}

// One general definition file per case in an otherwise empty folder.
TEST_F(ListaProy, FicherosGenerales) {
    // The text stops before LAT1 and LAT2, so the cases can add both, or one to show that a single
    // parallel is refused.
    const std::string base_lcc =
        "VERSION=1\nPROJECTION=Lambert 2SP\nNAME=My LCC\nLON_ORIGIN=3\nLAT_ORIGIN=46.5\nSCALE_FACTOR=1\n"
        "FN=6600000\nFE=700000\n";
    // The expected result depends on details of the text. Blanks around the equals sign, an
    // unknown key or a line without a key make the whole file unusable, while line ends may be CR,
    // LF or both. Parallels are refused for a base that has none, and required for one that has
    // two.
    struct Caso {
        const char* titulo;
        std::string texto;
        int tipo_base;  // -1: the file is skipped
    } casos[] = {
        {"eight keys", Base_TM(), 3},
        {"CR line ends, last line without its end", "VERSION=1\rPROJECTION=transversal MERCATOR\rNAME=X\r"
                                                    "LON_ORIGIN=1\rLAT_ORIGIN=0\rSCALE_FACTOR=1\rFN=0\rFE=0",
         3},
        {"VERSION=2", "VERSION=2\n" + Base_TM().substr(11), -1},
        {"blanks around =", Base_TM() + "NAME = X\r\n", -1},
        {"unknown key", Base_TM() + "COMMENT=x\r\n", -1},
        {"line without =", Base_TM() + "NAME\r\n", -1},
        {"= first", Base_TM() + "=x\r\n", -1},
        {"LAT1 refused by TM", Base_TM() + "LAT1=40\r\n", -1},
        {"unknown base", "VERSION=1\nPROJECTION=Transverse Mercator\n" + Base_TM().substr(44), -1},
        {"a key missing", "VERSION=1\nPROJECTION=Transversal Mercator\nNAME=X\n", -1},
        {"verification point ignored", Base_TM() + "VERIF_POINT=1 2 3 4\n", 3},
        {"Lambert 2SP, both parallels", base_lcc + "LAT1=44\nLAT2=49\n", 4},
        {"Lambert 2SP, one parallel", base_lcc + "LAT1=44\n", -1},
        {"French zone", "VERSION=1\nPROJECTION=France Lambert II\nNAME=Z\nLON_ORIGIN=2\nLAT_ORIGIN=46\n"
                        "SCALE_FACTOR=1\nFN=0\nFE=0\nLAT1=45\nLAT2=47\n",
         9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        Vacia_Carpeta();
        // One file in an emptied folder means the projection, if accepted, is always number 100.
        Escribe("QuorvProy_1.dat", c.texto);
        TListaProyecciones& l = Carga();
        if (c.tipo_base < 0) {
            // A rejected file leaves just the built-in entries; the load goes on without it.
            EXPECT_EQ(l.Num_Elem(), 23);
            continue;
        }
        ASSERT_EQ(l.Num_Elem(), 24);
        TProyeccionVirtual* p = l.Busca_Numero(100);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->de_fichero);
        EXPECT_TRUE(p->Es_Sistema_Coordenadas());
        EXPECT_FALSE(p->unidades.En_Uso);
        vector3D xy;
        EXPECT_TRUE(p->Grados_a_Proy(TPuntoGrados(2.5, 45.5), xy, Datum("WGS 84")));
    }
}

TEST_F(ListaProy, ParametrosDeLaDefinicion) {
    // The latitude is written with a decimal comma, 46,8, and must be read as 46.8 and not cut to
    // 46.
    Escribe("QuorvProy_1.dat",
            "VERSION=1\nPROJECTION=Lambert 1SP\nNAME=One parallel\nLON_ORIGIN=2.337229166667\n"
            "LAT_ORIGIN=46,8\nSCALE_FACTOR=0.99987742\nFN=200000\nFE=600000\nPREFERED_DATUM=Ord Srvy Grt Britn\n");
    // The base is the name given in the first file, in another case. This works because files load
    // in name order: QuorvProy_1 is already in the list when QuorvProy_2 looks for it, and
    // renaming the files could break that.
    Escribe("QuorvProy_2.dat", "VERSION=1\nPROJECTION=one PARALLEL\nNAME=Derived\nLON_ORIGIN=3\nLAT_ORIGIN=45\n"
                               "SCALE_FACTOR=1\nFN=0\nFE=0\n");
    Escribe("QuorvProy_3.dat", "VERSION=1\nPROJECTION=Lambert AzimuthalEqualArea\nNAME=Europe LAEA\n"
                               "LON_ORIGIN=10\nLAT_ORIGIN=52\nSCALE_FACTOR=1\nFN=3210000\nFE=4321000\n"
                               "LAT1=0\nLAT2=0\n");
    Escribe("QuorvProy_4.dat", "VERSION=1\nPROJECTION=Oblique Stereographic\nNAME=RD\n"
                               "LON_ORIGIN=5.38763888888889\nLAT_ORIGIN=52.15616055555555\n"
                               "SCALE_FACTOR=0.9999079\nFN=463000\nFE=155000\n");
    TListaProyecciones& l = Carga();
    ASSERT_EQ(l.Num_Elem(), 27);

    auto* l1 = dynamic_cast<TProyeccionLambert_1SP*>(l.Busca_Numero(100));
    ASSERT_NE(l1, nullptr);
    EXPECT_DOUBLE_EQ(l1->lat0, 46.8);
    // The scale factor is the file's, not the class default.
    EXPECT_DOUBLE_EQ(l1->escala, 0.99987742);
    EXPECT_EQ(l1->datum_preferido, Datum("Ord Srvy Grt Britn"));
    // A definition may derive from a user projection loaded before it.
    auto* derivada = dynamic_cast<TProyeccionLambert_1SP*>(l.Busca_Numero(101));
    ASSERT_NE(derivada, nullptr);
    EXPECT_STREQ(derivada->Nombre_Corto().c_str(), "Derived");
    EXPECT_DOUBLE_EQ(derivada->lat0, 45.0);

    auto* laea = dynamic_cast<TProyeccionLambert_AzimuthalEqualArea*>(l.Busca_Numero(102));
    ASSERT_NE(laea, nullptr);
    EXPECT_STREQ(laea->Nombre_Largo().c_str(), "Europe LAEA");
    EXPECT_TRUE(laea->de_fichero);
    // For this class the origin latitude is kept in lat1. It must come from LAT_ORIGIN, 52, and
    // not from the LAT1=0 that the file also has.
    EXPECT_DOUBLE_EQ(laea->lat1, 52.0);
    EXPECT_EQ(l.Busca_Nombre("europe laea"), laea);

    // The user projections agree with PROJ.
    ASSERT_TRUE(Existe_Programa("proj")) << "proj is needed (scripts/install-deps)";
    // User numbers follow the file order, so 100, 102 and 103 are files 1, 3 and 4.
    struct Juez {
        int tipo;
        const char* proj;
    } jueces[] = {
        {100, "+proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=2.337229166667 +k_0=0.99987742 +x_0=600000 "
              "+y_0=200000 +ellps=WGS84"},
        {102, "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=WGS84"},
        {103, "+proj=sterea +lat_0=52.15616055555555 +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000 "
              "+y_0=463000 +ellps=WGS84"},
    };
    for (const Juez& j : jueces) {
        SCOPED_TRACE(j.tipo);
        auto r = Ejecuta(std::string("proj -f %.6f ") + j.proj, "4.5 51.25\n");
        ASSERT_EQ(r.size(), 1u);
        auto e = Numeros_Linea(r[0]);
        ASSERT_EQ(e.size(), 2u);
        vector3D xy;
        ASSERT_TRUE(l.Busca_Numero(j.tipo)->Grados_a_Proy(TPuntoGrados(4.5, 51.25), xy, Datum("WGS 84")));
        EXPECT_NEAR(xy.x, e[0], 0.001);
        EXPECT_NEAR(xy.y, e[1], 0.001);
    }
}

TEST_F(ListaProy, LecturaDeDefiniciones) {
    TDefProy d;
    DString t;
    // Keys are read in either case, a W makes the longitude negative, OTHER_NAMES adds up with a
    // semicolon after each name, and a repeated NAME keeps the last one.
    t = "version=1\nLAT_ORIGIN=41,5\nLON_ORIGIN=3.5W\nOTHER_NAMES=a\nOTHER_NAMES=b\nUNIT=Feet\nNAME=x\nNAME=y";
    ASSERT_TRUE(d.Lee_Texto(t));
    EXPECT_DOUBLE_EQ(d.lat0, 41.5);
    EXPECT_DOUBLE_EQ(d.lon0, -3.5);
    EXPECT_STREQ(d.otros_nombres.c_str(), "a;b;");
    EXPECT_STREQ(d.nombre.c_str(), "y");
    EXPECT_EQ(d.unidad, 14);
    // The mask records which of the main keys were seen, so a missing one can be told from a zero.
    // OTHER_NAMES and UNIT leave no bit in it.
    EXPECT_EQ(d.mascara, DEF_VERSION | DEF_LAT_ORIGIN | DEF_LON_ORIGIN | DEF_NAME);
    EXPECT_FALSE(d.Lee((dir_ + "/missing.dat").c_str()));
    // Blank lines are skipped, and the last line counts without a line end.
    Escribe("QuorvProy_x.dat", "VERSION=1\r\n\r\nFE=1,5");
    TDefProy e;
    ASSERT_TRUE(e.Lee((dir_ + "/QuorvProy_x.dat").c_str()));
    EXPECT_DOUBLE_EQ(e.falso_este, 1.5);
    EXPECT_EQ(e.mascara, DEF_VERSION | DEF_FE);

    // The angle forms of the coordinate texts, and the plain number with either decimal mark.
    struct Angulo {
        // The degree sign is the single byte 0xBA, not UTF-8. The blank after it ends the hex
        // escape. "12 30'S" is -(12 + 30 / 60) = -12.5.
        const char* texto;
        double grados;
    } angulos[] = {{"41.5N", 41.5}, {"41,5", 41.5}, {"41.5", 41.5}, {"3.5W", -3.5},
                   {"41\xBA 30' 0\"N", 41.5}, {"-3.25", -3.25}, {"12 30'S", -12.5}};
    for (const Angulo& a : angulos) {
        TDefProy f;
        t = "LAT1=";
        t << a.texto;
        ASSERT_TRUE(f.Lee_Texto(t)) << a.texto;
        EXPECT_NEAR(f.lat1, a.grados, 1e-12) << a.texto;
    }
}

TEST_F(ListaProy, FicherosTM) {
    struct Caso {
        // This format is looser about missing keys, since one valid line is enough, but stricter
        // about the base: PROJECTION must have one of two exact spellings, and lower case is
        // refused. A text without any key counts as not read.
        const char* texto;
        bool leido;
    } casos[] = {
        {"VERSION=1", true},
        {"VERSION=2", false},
        {"PROJECTION=Transversal Mercator", true},
        {"PROJECTION=Transveral Mercator", true},
        {"PROJECTION=transversal mercator", false},
        {"scale_factor=0,9996\nname=x", true},
        {"VERSION=1\nLAT1=3", false},
        {"VERSION=1\nno equals sign", false},
        {"", false},
        {"\r\n\r\n", false},
    };
    for (const Caso& c : casos) {
        // A new object for each text, so values from one case cannot help the next.
        TProyeccion_TM_File f(100);
        DString t;
        t = c.texto;
        EXPECT_EQ(f.Lee_Texto(t), c.leido) << c.texto;
    }
    // The defaults stay for the keys a file leaves out; the second name is the file's name.
    Escribe("QuorvTMProy_x.dat",
            "VERSION=1\r\nscale_factor=0,9996\r\nNAME=Mine\r\nPREFERED_DATUM=Ireland 1965\r\nOTHER_NAMES=Uno");
    TProyeccion_TM_File f(104);
    ASSERT_TRUE(f.Lee((dir_ + "/QuorvTMProy_x.dat").c_str()));
    EXPECT_STREQ(f.nombre2.c_str(), "QuorvTMProy_x.dat");
    EXPECT_DOUBLE_EQ(f.param.escala, 0.9996);
    // The file names neither the origin nor the false coordinates, so these are the class's own
    // defaults, while the scale 0,9996 comes from the file.
    EXPECT_DOUBLE_EQ(f.param.lon0, 5.38763);
    EXPECT_DOUBLE_EQ(f.param.falso_norte, -5316592.0);
    EXPECT_DOUBLE_EQ(f.param.falso_este, 155000.0);
    EXPECT_EQ(f.datum_preferido, Datum("Ireland 1965"));
    EXPECT_STREQ(f.otros_nombres.c_str(), "Uno;");
    std::unique_ptr<TProyeccionVirtual> c(f.Clona());
    auto* cf = dynamic_cast<TProyeccion_TM_File*>(c.get());
    ASSERT_NE(cf, nullptr);
    EXPECT_EQ(cf->tipo, 104);
    EXPECT_STREQ(cf->Nombre_Corto().c_str(), "Mine");
    EXPECT_STREQ(cf->nombre2.c_str(), "QuorvTMProy_x.dat");
    // The clone keeps the number, the name and the file name, but not the other names, so a copy
    // cannot stand in for the list entry in a search by them.
    EXPECT_TRUE(cf->otros_nombres.IsEmpty());
    EXPECT_FALSE(f.Lee((dir_ + "/missing.dat").c_str()));
}

// The entries are shared: a call with another datum than that of the cached constants computes
// with constants of its own and leaves the entry as it was, so threads may use one entry at once.
TEST_F(ListaProy, OtroDatumNoCambiaLaEntrada) {
    TListaProyecciones& l = Carga();
    const int wgs = Datum("WGS 84"), ed50 = Datum("European 1950");
    const TPuntoGrados g(3.5, 46.25);
    for (int tipo : {4, 27, 25, 26, 31}) {
        SCOPED_TRACE(tipo);
        TProyeccionVirtual* p = l.Busca_Numero(tipo);
        ASSERT_NE(p, nullptr);
        vector3D a, b, a2;
        // The order matters: the first call can leave cached WGS 84 constants, the second uses
        // another datum, and the third must give the first result again, bit for bit, hence
        // EXPECT_EQ on doubles.
        ASSERT_TRUE(p->Grados_a_Proy(g, a, wgs));
        ASSERT_TRUE(p->Grados_a_Proy(g, b, ed50));
        ASSERT_TRUE(p->Grados_a_Proy(g, a2, wgs));
        // The two datums must differ by more than a metre here, otherwise the later checks could
        // not tell which constants were used.
        EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 1.0);
        EXPECT_EQ(a.x, a2.x);
        EXPECT_EQ(a.y, a2.y);
        // A fresh object of the class on the other datum gives the same.
        std::unique_ptr<TProyeccionVirtual> propio(Crea_Proyeccion(tipo));
        vector3D c;
        ASSERT_TRUE(propio->Grados_a_Proy(g, c, ed50));
        EXPECT_NEAR(c.x, b.x, 1e-9);
        EXPECT_NEAR(c.y, b.y, 1e-9);
        TPuntoGrados atras;
        ASSERT_TRUE(p->Proy_a_Grados(b, atras, ed50));
        EXPECT_NEAR(atras.lat, g.lat, 1e-8);

        std::vector<std::thread> hilos;
        // One int per thread: each writes its own element, so no lock is needed, and the gtest
        // checks wait until the threads have joined.
        std::vector<int> fallos(4, 0);
        for (int h = 0; h < 4; ++h)
            hilos.emplace_back([&, h] {
                for (int i = 0; i < 500; ++i) {
                    // The parity of step plus thread number alternates the datum within a thread
                    // and gives neighbouring threads opposite datums at the same step: at i = 0,
                    // threads 0 and 2 use WGS 84, and 1 and 3 European 1950.
                    bool otro = (i + h) % 2 != 0;
                    vector3D r;
                    if (!p->Grados_a_Proy(g, r, otro ? ed50 : wgs)) {
                        ++fallos[h];
                        continue;
                    }
                    const vector3D& e = otro ? b : a;
                    // Exact comparison: a call that picked up constants half changed by another
                    // thread would differ in some digit, even if only slightly.
                    if (r.x != e.x || r.y != e.y) ++fallos[h];
                }
            });
        for (auto& t : hilos) t.join();
        for (int f : fallos) EXPECT_EQ(f, 0);
    }
}

TEST(ListaProyComando, ListaDelProgramaSinFicheros) {
    int estado = -1;
    auto lineas = Ejecuta(Quorv() + " coord list", "", &estado);
    EXPECT_EQ(estado, 0);
    ASSERT_EQ(lineas.size(), 23u);
    EXPECT_EQ(lineas[0], "19|Automatic|Automatic projection");
    EXPECT_EQ(lineas[1], "0|UTM|Universal Transverse Mercator");
    EXPECT_EQ(lineas[21], "32|MGRS|MGRS");
}

}  // namespace
