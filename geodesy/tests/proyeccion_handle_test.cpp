/*
 * Exercises the projection handle TProyeccion: how it takes a projection by number, by name or by
 * text, writes it back, converts positions with it and copies it. The first tests work on handles
 * inside the process and compare them with fixed numbers or with a second handle. HandleLista
 * repeats the choice of projections with the shared projection list loaded, which makes further
 * numbers and names known. The HandleJuez tests run the built program through the shell and hold
 * its output against the proj program. Many tests reuse one handle from step to step, so a check
 * can depend on what the step before left in it.
 */
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/services/servicios.h"
#include "geodesy/igual_area.h"
#include "geodesy/lambert.h"
#include "geodesy/lista_proyecciones.h"
#include "geodesy/mgrs.h"
#include "geodesy/proyeccion_handle.h"
#include "geodesy/proyecciones.h"
#include "geodesy/punto_coord_e.h"
#include "geodesy/rect_coord.h"
#include "geodesy/tests/prueba_geodesia.h"

namespace {

using Handle = Geodesia;

// Longitude comes first, then latitude, both in degrees: Pos(3, 45) is 3 east, 45 north. The
// result is a fixed-point position, so tests that go through it compare with a tolerance.
TPuntoCoord Pos(double lon, double lat, float alt = 0) {
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(lon, lat, alt));
    return c;
}

// Get_Zona fills two characters: the zone as a plain number, not as digits, and the band letter,
// as in {33, 'T'}. An empty handle fills zeros, so the answer here is then 0.
int Zona_UTM(const TProyeccion& p) {
    char par[2];
    p.Get_Zona(par);
    return par[0];
}

// False means a southern zone, but also a handle that is empty or holds something other than UTM.
// Callers check the type first when the difference matters.
bool Norte_UTM(const TProyeccion& p) {
    auto* u = dynamic_cast<TProyeccionUTM*>(p.Get_Proyeccion());
    return u && u->norte;
}

// One handle goes through the whole sequence, so the order of the steps counts: each call starts
// from the projection the last one left.
TEST_F(Handle, SetTipo) {
    // Written before Set_Tipo(0), because a new UTM projection takes its zone from this setting.
    Config_EscribeInt("Coordenadas", "Default_UTM_Zone", 31);
    TProyeccion p;
    EXPECT_TRUE(p.Es_Vacia());
    EXPECT_EQ(p.Get_Tipo(), -1);
    ASSERT_TRUE(p.Set_Tipo(0));
    EXPECT_EQ(p.Get_Tipo(), 0);
    EXPECT_EQ(Zona_UTM(p), 31);
    EXPECT_TRUE(Norte_UTM(p));

    // The type already held keeps its object and its parameters.
    const char z33[2] = {33, 'T'};
    p.Set_Zona(z33);
    TProyeccionVirtual* antes = p.Get_Proyeccion();
    EXPECT_TRUE(p.Set_Tipo(0));
    EXPECT_EQ(p.Get_Proyeccion(), antes);
    // 33 and not 31: had the object been built again, it would have taken the default zone.
    EXPECT_EQ(Zona_UTM(p), 33);

    // 17 is accepted but held as type 1, the latitude/longitude projection. That one counts as not
    // metric until its mode is set to 1.
    ASSERT_TRUE(p.Set_Tipo(17));
    EXPECT_EQ(p.Get_Tipo(), 1);
    EXPECT_FALSE(p.Es_Metrica());
    p.Set_Modo_LatLon(1);
    EXPECT_TRUE(p.Es_Metrica());

    // Numbers that no class answers. A refusal does not keep the earlier projection: at 13 the
    // handle still holds type 1 and has to end up empty, and the later numbers start from an empty
    // handle.
    for (int sin_clase : {13, 15, 16, 20, 21, 22, 28, 33, 99, 100, 250, -4}) {
        EXPECT_FALSE(p.Set_Tipo(sin_clase)) << sin_clase;
        EXPECT_TRUE(p.Es_Vacia()) << sin_clase;
    }
    ASSERT_TRUE(p.Set_Tipo(25));
    EXPECT_NE(dynamic_cast<TProyeccionAlbers*>(p.Get_Proyeccion()), nullptr);
    // Neighbours in this list differ, so Set_Tipo has to replace the object at each step. Types 6,
    // 7, 19 and 32 are tried in HandleLista, where the list is loaded.
    for (int tipo : {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 14, 18, 23, 24, 26, 27, 29, 30, 31}) {
        EXPECT_TRUE(p.Set_Tipo(tipo)) << tipo;
        EXPECT_EQ(p.Get_Tipo(), tipo) << tipo;
    }

    // The handle holds type 31 here, so setting the meridian has to switch it to type 3 by itself.
    // The ASSERT on the type also guards the static_cast that follows.
    p.Set_TM_Meridiano(-9);
    ASSERT_EQ(p.Get_Tipo(), 3);
    EXPECT_DOUBLE_EQ(static_cast<TProyeccionTransversalMercator*>(p.Get_Proyeccion())->param.lon0, -9);

    // A zone setting no UTM zone has falls back to the default.
    Config_EscribeInt("Coordenadas", "Default_UTM_Zone", 200);
    ASSERT_TRUE(p.Set_Tipo(0));
    // The handle held type 3, so Set_Tipo(0) builds a new UTM projection and reads the setting
    // again. UTM zones run from 1 to 60, so 200 is not taken and zone 30 results.
    EXPECT_EQ(Zona_UTM(p), 30);
}

// Questions to a handle without a projection. The outputs start with values the answers must
// overwrite: the zone characters go from 5 to 0, the scales from 0 to 1.
TEST_F(Handle, EmptyHandleAnswers) {
    TProyeccion p;
    char par[2] = {5, 5};
    p.Get_Zona(par);
    EXPECT_EQ(par[0], 0);
    EXPECT_EQ(par[1], 0);
    EXPECT_TRUE(p.Get_Nombre().IsEmpty());
    EXPECT_TRUE(p.Es_Metrica());
    double ex = 0, ey = 0;
    // The call reports failure and still sets both scales to 1, so the outputs hold a neutral
    // factor.
    EXPECT_FALSE(p.Escalas(Pos(3, 40), ex, ey));
    EXPECT_EQ(ex, 1.0);
    EXPECT_EQ(ey, 1.0);
    EXPECT_EQ(p.Get_Id(), 0);
    vector3D v;
    TPuntoCoord c;
    EXPECT_FALSE(p.Coord_a_Proy3D(Pos(3, 40), v));
    EXPECT_FALSE(p.Proy_a_Coord(1, 2, c));
    DString s;
    p.Proyeccion_a_String(s);
    EXPECT_TRUE(s.IsEmpty());
    // Two empty handles are equal. An empty one and a filled one differ whichever side the empty
    // one stands on, so the comparison has to handle a missing projection on the left and on the
    // right.
    TProyeccion q;
    EXPECT_TRUE(p == q);
    q.Set_Tipo(2);
    EXPECT_FALSE(p == q);
    EXPECT_FALSE(q == p);
}

// One name and what it must give. The fields zona and norte are compared for type 0 only, and a
// zona of 0 stands for a name from which no zone is taken.
struct Nombre {
    const char* nombre;
    int tipo;  // -1: not recognised
    int zona;
    bool norte;
};

// A code in brackets at the start decides alone, whatever follows: "(SUI) anything" is type 14,
// and "(UTM) zone 31 of some map" gets no zone from its words. NUTM means north, SUTM and MGA
// south, and digits are read up to the first other character, so "SUTM19x" is zone 19. Zones above
// 60, and digit runs too long for an int, refuse the name. A leading blank refuses it too.
TEST_F(Handle, ReconoceProyeccion) {
    const Nombre tabla[] = {
        {"(UTM) Universal Transverse Mercator", 0, 0, true},
        {"Universal Transverse Mercator", 0, 0, true},
        {"UTM", 0, 0, true},
        {"(UTM) zone 31 of some map", 0, 0, true},
        {"NUTM32", 0, 32, true},
        {"NUTM", 0, 0, true},
        {"MGA55", 0, 55, false},
        {"SUTM", 0, 0, false},
        {"SUTM19x", 0, 19, false},
        {"NUTM61", -1, 0, false},
        {"NUTM99999999999", -1, 0, false},
        {"Latitude/Longitude", 1, 0, false},
        {"geographic", 1, 0, false},
        {"GEODETIC", 1, 0, false},
        {"Mercator", 2, 0, false},
        {"MERCATOR", 2, 0, false},
        {"Transverse Mercator", 3, 0, false},
        {"TRANSVERSE MERCATOR", 3, 0, false},
        {"Lambert Conformal Conic", 4, 0, false},
        {"(SUI) Swiss Grid", 14, 0, false},
        {"(SUI) anything", 14, 0, false},
        {"Swiss Grid", 14, 0, false},
        {"Polyconic (American)", 18, 0, false},
        {"Polyconic", 18, 0, false},
        {"(I) Lambert Nord", 8, 0, false},
        {"(II) any words at all", 9, 0, false},
        {"LM2FRANC", 9, 0, false},
        {"LM1FRA2D", 9, 0, false},
        {"(III)", 10, 0, false},
        {"(IV) Corse", 11, 0, false},
        {"(UTM", -1, 0, false},
        {"Swiss grid", -1, 0, false},
        {"Foo", -1, 0, false},
        {"", -1, 0, false},
        {" UTM", -1, 0, false},
    };
    for (const Nombre& n : tabla) {
        TProyeccion p;
        // Starting from a filled handle shows that a refused name empties it and does not leave
        // type 2 behind.
        p.Set_Tipo(2);
        bool ok = p.Reconoce_Proyeccion(n.nombre);
        EXPECT_EQ(ok, n.tipo >= 0) << n.nombre;
        if (!ok) {
            EXPECT_TRUE(p.Es_Vacia()) << n.nombre;
            continue;
        }
        EXPECT_EQ(p.Get_Tipo(), n.tipo) << n.nombre;
        if (n.tipo == 0) {
            EXPECT_EQ(Zona_UTM(p), n.zona) << n.nombre;
            EXPECT_EQ(Norte_UTM(p), n.norte) << n.nombre;
        }
        if (n.tipo == 1) {
            EXPECT_FALSE(p.Es_Metrica()) << n.nombre;
        }
    }
}

// One definition text with the type it must give, or the exact message of its refusal. The message
// is null in the accepted rows, where it is not looked at.
struct TextoHandle {
    const char* texto;
    int tipo;             // -1: refused
    const char* error;    // the message of a refusal
};

// A definition is a type number, a name and parameters between commas, with an optional units
// block after "|". A number alone is enough, as in "3". A name that is present but unknown is
// refused even with a number before it, as in "150,Foo,1,2", and the message quotes the name. With
// no number, the first word is taken as the name, which is why "|0" appears in one message.
TEST_F(Handle, DefinitionTexts) {
    const TextoHandle tabla[] = {
        {"0,UTM,30,N,", 0, nullptr},
        {"3", 3, nullptr},
        {"3|ft,ft,1,500,500", 3, nullptr},
        {"14", 14, nullptr},
        {"27,Lambert 93,", 27, nullptr},
        // A name nothing answers: the class of the type number; with no name the number heads it.
        {"25,29.5,45.5,23,-96,0,0", 25, nullptr},
        {"12,Lambert II \xc3\xa9tendu,", 12, nullptr},
        {"", -1, "Projection not found"},
        {"|0,UTM,30,N,", -1, "Error reading IMP file, projection not accepted: |0"},
        {"Foo,1,2", -1, "Error reading IMP file, projection not accepted: Foo"},
        {"150,Foo,1,2", -1, "Error reading IMP file, projection not accepted: Foo"},
        {"0,UTM", -1, "Error reading IMP file: UTM"},
        {"0,UTM,75,N", -1, "Error reading IMP file: UTM"},
        // Parameters that give no usable projection: a 1SP at latitude 0, a cone on the equator.
        {"5,Lambert 1SP,46.5,3,700000,6600000,0.9996,", 5, nullptr},
        {"5,Lambert 1SP,0,3,700000,6600000,1,", -1, "Error reading IMP file: Lambert 1SP"},
        {"4,Lambert 2SP,0,0,0,3,700000,6600000,", -1, "Error reading IMP file: Lambert 2SP"},
        {"13", -1, "Projection not found"},
        {",,,", -1, "Projection not found"},
    };
    for (const TextoHandle& t : tabla) {
        TProyeccion p;
        DString error;
        // Filled beforehand to show that an accepted text leaves the caller's message alone.
        error = "before";
        bool ok = p.String_a_Proyeccion(t.texto, error);
        EXPECT_EQ(ok, t.tipo >= 0) << t.texto;
        if (ok) {
            EXPECT_EQ(p.Get_Tipo(), t.tipo) << t.texto;
            EXPECT_STREQ(error.c_str(), "before") << t.texto;
            // This covers "3|ft,ft,1,500,500" as well: the text is accepted but its units block is
            // not put to use. After the full definition in DefinitionTextRoundTrip the block does
            // count.
            EXPECT_FALSE(p.Get_Proyeccion()->unidades.En_Uso) << t.texto;
        } else {
            EXPECT_STREQ(error.c_str(), t.error) << t.texto;
        }
    }
    TProyeccion albers;
    DString e;
    ASSERT_TRUE(albers.String_a_Proyeccion("25,29.5,45.5,23,-96,0,0", e));
    // 29.5 stands where a name would be. Had it been consumed as one, the parameters would have
    // moved up a place and lat1 would not be 29.5.
    EXPECT_DOUBLE_EQ(static_cast<TProyeccionAlbers*>(albers.Get_Proyeccion())->lat1, 29.5);
}

// Reads a text, writes it and reads the result again, comparing the projections and not only the
// strings, since the written form may differ from the text first read.
TEST_F(Handle, DefinitionTextRoundTrip) {
    TProyeccion p;
    DString e;
    ASSERT_TRUE(p.String_a_Proyeccion("0,UTM,30,N,", e));
    EXPECT_EQ(Zona_UTM(p), 30);
    EXPECT_TRUE(Norte_UTM(p));
    DString s;
    p.Proyeccion_a_String(s);
    EXPECT_STREQ(s.c_str(), "0,UTM,30,N,");
    TProyeccion q;
    ASSERT_TRUE(q.String_a_Proyeccion(s.c_str(), e));
    EXPECT_TRUE(p == q);

    // Only the shifts of the units block are read back.
    TProyeccion u;
    ASSERT_TRUE(u.String_a_Proyeccion("0,UTM,30,N,|ft,ft,1,500000,0", e));
    // Refers into the object that u owns, so it holds only as long as u keeps this projection.
    const TUnidadesProy& b = u.Get_Proyeccion()->unidades;
    // The text said ft, but the unit stays 10, which is written as m in the text below.
    EXPECT_EQ(b.Unidad, 10);
    EXPECT_DOUBLE_EQ(b.Desplazamiento.x, 500000);
    EXPECT_DOUBLE_EQ(b.Desplazamiento.y, 0);
    EXPECT_TRUE(b.En_Uso);
    DString su;
    u.Proyeccion_a_String(su);
    EXPECT_STREQ(su.c_str(), "0,UTM,30,N,|m,m,1.00000000,500000.00000000,0.00000000");
    TProyeccion u2;
    ASSERT_TRUE(u2.String_a_Proyeccion(su.c_str(), e));
    EXPECT_TRUE(u == u2);
    // u and p are the same UTM zone and differ in the units block alone, so the comparison has to
    // include that block.
    EXPECT_FALSE(u == p);

    // Every class writes a text that reads back as an equal projection.
    const char* textos[] = {"3,Transversal Mercator,-3.5,40,10,500000,0.9996,",
                            "4,Lambert 2SP,44,49,46.5,3,700000,6600000,",
                            "5,Lambert 1SP,46.8,2.337229167,600000,2200000,0.99987742,",
                            "25,Albers,29.5,45.5,23,-96,0,0,",
                            "26,Lambert AzimuthalEqualArea,52,10,4321000,3210000,",
                            "31,Oblique Stereographic,52.156160556,5.387638889,155000,463000,0.9999079,",
                            "18,Polyconic,-96,",
                            "14",
                            "9",
                            "12",
                            "27",
                            "1",
                            "2",
                            "29",
                            "30",
                            "23",
                            "24"};
    for (const char* t : textos) {
        // a comes from the text t and c from what a writes, so a difference between them is due to
        // the writing and reading back.
        TProyeccion a, c;
        ASSERT_TRUE(a.String_a_Proyeccion(t, e)) << t << " " << e.c_str();
        DString escrito;
        a.Proyeccion_a_String(escrito);
        ASSERT_TRUE(c.String_a_Proyeccion(escrito.c_str(), e)) << escrito.c_str() << " " << e.c_str();
        EXPECT_EQ(c.Get_Tipo(), a.Get_Tipo()) << escrito.c_str();
        EXPECT_TRUE(a == c) << escrito.c_str();
        // Positions convert alike through both.
        vector3D va, vc;
        // Equality alone could miss a parameter it does not compare, so a position is also sent
        // through both projections.
        ASSERT_TRUE(a.Coord_a_Proy3D(Pos(4.5, 47.25), va)) << t;
        ASSERT_TRUE(c.Coord_a_Proy3D(Pos(4.5, 47.25), vc)) << t;
        // Eight decimals of a degree are a millimetre on the ground.
        EXPECT_NEAR(va.x, vc.x, 2e-3) << escrito.c_str();
        EXPECT_NEAR(va.y, vc.y, 2e-3) << escrito.c_str();
    }
}

// Two projections with the same meridian, one plain (m) and one with a units block (f). The plain
// one supplies a position whose metres are known, which makes the effect of the block computable
// by hand.
TEST_F(Handle, UnitsBlock) {
    TProyeccion m, f;
    m.Set_TM_Meridiano(0);
    f.Set_TM_Meridiano(0);
    TPuntoCoord c;
    ASSERT_TRUE(m.Proy_a_Coord(304.8, 4000000, c));
    TUnidadesProy& u = f.Get_Proyeccion()->unidades;
    u.Unidad = 14;
    u.Desplazamiento.x = 1000;
    u.Factor = 2.0f;
    // En_Uso is a stored flag worked out from the other fields, so it is computed after they are
    // all set.
    u.En_Uso = u.Calcula_En_Uso();
    // Set only now because Proy_a_Coord above was given no height. The height takes the factor
    // alone, not the unit: 100 times 2 is the 200 expected in z.
    c.altura = 100;
    vector3D p;
    ASSERT_TRUE(f.Coord_a_Proy3D(c, p));
    // 304.8 m is 1000 ft, less the shift of 1000; the words of a position hold about a centimetre.
    EXPECT_NEAR(p.x, 0, 0.05);
    // The y shift is left as it was, so this is the plain change of unit: 4000000 / 0.3048 is
    // about 13123359.58 ft.
    EXPECT_NEAR(p.y, 4000000 / 0.3048, 0.05);
    EXPECT_NEAR(p.z, 200, 1e-6);
    TPuntoCoord back;
    // The way back undoes the steps: (0 + 1000) ft times 0.3048 is 304.8 m, and the height 200 / 2
    // is 100.
    ASSERT_TRUE(f.Proy3D_a_Coord(p, back));
    EXPECT_LE(TPuntoCoord::Proximidad(back, c), 1);
    EXPECT_NEAR(back.altura, 100, 1e-4);
    TPuntoCoordE e;
    ASSERT_TRUE(f.Proy3D_a_CoordE(p, e));
    EXPECT_NEAR(e.altura, 100, 1e-4);
    vector3D pe;
    ASSERT_TRUE(f.CoordE_a_Proy3D(TPuntoCoordE(c), pe));
    // Much tighter than the 0.05 above, because both results start from the same c and so carry
    // the same rounding.
    EXPECT_NEAR(pe.x, p.x, 1e-6);
    EXPECT_NEAR(pe.z, 200, 1e-6);

    // A position with no coordinates does not convert.
    TPuntoCoord vacia;
    EXPECT_FALSE(f.Coord_a_Proy3D(vacia, p));
    // A value no conversion is expected to give: a refused call has to leave x as it was.
    double x = 7, y = 7;
    EXPECT_FALSE(f.Coord_a_Proy(vacia, x, y));
    EXPECT_EQ(x, 7);
}

// Inverse conversions of values that are no place on the map have to return false, not a wrapped
// or meaningless position. The NaN case matters because every ordering comparison with NaN is
// false, so a check of the form "x above the limit" lets it through. The last call shows that a
// handle still converts after refusing.
TEST_F(Handle, InverseOutsideTheDomain) {
    TProyeccion ll, merc, lambert;
    ll.Set_Tipo(1);
    merc.Set_Tipo(2);
    lambert.Set_Tipo(27);
    TPuntoCoord c;
    EXPECT_FALSE(ll.Proy_a_Coord(500, 10, c));
    EXPECT_FALSE(ll.Proy_a_Coord(10, 400, c));
    EXPECT_FALSE(merc.Proy_a_Coord(0, 1e300, c));
    EXPECT_FALSE(lambert.Proy_a_Coord(NAN, 6600000, c));
    EXPECT_TRUE(ll.Proy_a_Coord(10, 45, c));
    EXPECT_NEAR(c.Lat_Grados(), 45, 1e-6);
}

TEST_F(Handle, GridForm) {
    TProyeccion p;
    DString e;
    ASSERT_TRUE(p.String_a_Proyeccion("0,UTM,31,N,", e));
    TPuntoProyZona z;
    ASSERT_TRUE(p.Coord_a_Rejilla(Pos(3, 45), z));
    // Longitude 3 is the central meridian of zone 31, so x is the false easting of 500000. Band T
    // runs from 40 to 48 degrees north.
    EXPECT_STREQ(z.zona.c_str(), "31T");
    EXPECT_NEAR(z.x, 500000, 0.02);
    TPuntoCoord c;
    ASSERT_TRUE(p.Rejilla_a_Coord(z, c));
    EXPECT_NEAR(c.Lon_Grados(), 3, 1e-6);
    EXPECT_NEAR(c.Lat_Grados(), 45, 1e-6);
    // The zone follows the position and replaces the 31 set before: (-3.7 + 180) / 6 is 29.4, so
    // the point lies in zone 30.
    p.Set_Zona_Punto(Pos(-3.7, 40.4));
    EXPECT_EQ(Zona_UTM(p), 30);
    DString t;
    // UTM gives no text form of a grid point and says so by returning false. The MGRS projection,
    // tried in AutomaticAndNamedTexts, does write one.
    EXPECT_FALSE(p.Proy_a_Texto(z, t));
}

TEST_F(Handle, Rectangles) {
    TProyeccion p;
    DString e;
    ASSERT_TRUE(p.String_a_Proyeccion("27", e));
    TRectCoord r;
    r.Set_Esquinas(Pos(2, 45), Pos(4, 48));
    TRectIGd b;
    // Parallels are arcs in a conic projection, so two opposite corners do not bound the area. The
    // loop below checks all four corners against the box.
    ASSERT_TRUE(p.RectCoord_a_Proy(r, b));
    TPuntoCoord esquinas[4];
    r.Esquinas(esquinas);
    for (const TPuntoCoord& c : esquinas) {
        vector2D v;
        ASSERT_TRUE(p.Coord_a_Proy(c, v));
        EXPECT_GE(v.x, b.xmin - 1e-6);
        EXPECT_LE(v.x, b.xmax + 1e-6);
        EXPECT_GE(v.y, b.ymin - 1e-6);
        EXPECT_LE(v.y, b.ymax + 1e-6);
    }
    // Back to positions: the edges' mid-points bulge beyond the corners of a conic.
    TRectCoord g;
    ASSERT_TRUE(p.Proy_a_RectCoord(b, g));
    double o, s, es, n;
    // The outputs come as west, south, east, north. The box may have grown on the way, so the
    // result has to contain the first rectangle, 2 to 4 east and 45 to 48 north, and need not
    // equal it.
    g.Get_Grados_WGS84(o, s, es, n);
    EXPECT_LE(o, 2 + 1e-6);
    EXPECT_GE(es, 4 - 1e-6);
    EXPECT_LE(s, 45 + 1e-6);
    EXPECT_GE(n, 48 - 1e-6);
    TProyeccion vacia;
    EXPECT_FALSE(vacia.RectCoord_a_Proy(r, b));
}

// Transformacion_Afin yields a matrix that takes map coordinates of one projection to those of
// another over a given rectangle. The expected values come from the exact route, the inverse of a
// followed by b.
TEST_F(Handle, AffineTransform) {
    TProyeccion a, copia, b;
    DString e;
    ASSERT_TRUE(a.String_a_Proyeccion("0,UTM,30,N,", e));
    copia.Copia(&a);
    ASSERT_TRUE(b.String_a_Proyeccion("0,UTM,31,N,", e));
    TRectIGd r;
    r.xmin = 700000;
    r.xmax = 710000;
    r.ymin = 4500000;
    r.ymax = 4510000;
    TMatriz3 m;
    // A start that is not the identity, so the result has to be written. Between equal projections
    // it must be exactly the identity, hence the comparison without a tolerance.
    m.Escala(3);
    ASSERT_TRUE(TProyeccion::Transformacion_Afin(r, a, 0, copia, 0, m));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(m.m[i][j], i == j ? 1.0 : 0.0);

    ASSERT_TRUE(TProyeccion::Transformacion_Afin(r, a, 0, b, 0, m));
    // The middle of the square lands within a few centimetres of its true place in zone 31.
    TPuntoCoord c;
    ASSERT_TRUE(a.Proy_a_Coord(705000, 4505000, c, 0));
    vector2D verdad;
    ASSERT_TRUE(b.Coord_a_Proy(c, verdad, 0));
    vector2D t = m.Transforma(vector2D::XY(705000, 4505000));
    EXPECT_NEAR(t.x, verdad.x, 0.5);
    EXPECT_NEAR(t.y, verdad.y, 0.5);

    TProyeccion vacia;
    EXPECT_FALSE(TProyeccion::Transformacion_Afin(r, vacia, 0, b, 0, m));

    // A small map whose corners lie 10^6 m from the origin: the fit keeps its digits there, to the
    // centimetre the fixed-point positions between the two projections hold.
    const struct {
        // Lower left corner, side of the square and permitted error, in metres.
        double x0, y0, lado, tolerancia;
    } casos[] = {{700000, 4500000, 10000, 0.5}, {1000000, 1000000, 10, 0.02}, {1000000, 1000000, 1, 0.02}};
    for (const auto& k : casos) {
        TRectIGd lejos;
        lejos.xmin = k.x0;
        lejos.xmax = k.x0 + k.lado;
        lejos.ymin = k.y0;
        lejos.ymax = k.y0 + k.lado;
        // Far from the origin a tiny error in a coefficient counts: 1e-8 times a coordinate of
        // 1000000 is already a centimetre, half of what the small squares allow.
        ASSERT_TRUE(TProyeccion::Transformacion_Afin(lejos, a, 0, b, 0, m));
        const double cx = k.x0 + k.lado / 2, cy = k.y0 + k.lado / 2;
        ASSERT_TRUE(a.Proy_a_Coord(cx, cy, c, 0));
        ASSERT_TRUE(b.Coord_a_Proy(c, verdad, 0));
        t = m.Transforma(vector2D::XY(cx, cy));
        EXPECT_NEAR(t.x, verdad.x, k.tolerancia) << k.x0 << " " << k.lado;
        EXPECT_NEAR(t.y, verdad.y, k.tolerancia) << k.x0 << " " << k.lado;
    }
}

TEST_F(Handle, CopiesIdsAndStock) {
    TProyeccion a, b;
    DString e;
    ASSERT_TRUE(a.String_a_Proyeccion("0,UTM,29,S,", e));
    b.Copia(&a);
    // Copia makes an object of its own: the pointers differ while the projections compare equal.
    EXPECT_NE(a.Get_Proyeccion(), b.Get_Proyeccion());
    EXPECT_TRUE(a == b);
    uint16_t id = a.Get_Id();
    // 0 is the answer of an empty handle, and 1 and 2 are the ids that types 1 and 2 give below,
    // so this projection has to get a higher one.
    EXPECT_GT(id, 2);
    // Counted after a has its id. b is an equal projection in another object, so it has to find
    // the same entry and the stock must not grow.
    int n = ProyeccionesStock().Num_Elem();
    EXPECT_EQ(b.Get_Id(), id);
    EXPECT_EQ(ProyeccionesStock().Num_Elem(), n);
    b.Copia(nullptr);
    EXPECT_TRUE(b.Es_Vacia());
    EXPECT_EQ(b.Get_Id(), 0);
    TProyeccion ll;
    ll.Set_Tipo(1);
    EXPECT_EQ(ll.Get_Id(), 1);
    // Installing another projection forgets the id of the one before.
    ll.Set_Tipo(2);
    EXPECT_EQ(ll.Get_Id(), 2);

    {
        // A handle made from an id points at the stock's own entry, whereas Copia from such a
        // handle makes a separate object. The block ends both handles before the entry is looked
        // at again.
        TProyeccionStock s(id);
        ASSERT_FALSE(s.Es_Vacia());
        EXPECT_EQ(s.Get_Proyeccion(), ProyeccionesStock().Elem(id));
        EXPECT_EQ(s.Get_Id(), id);
        EXPECT_TRUE(s == a);
        TProyeccion c;
        c.Copia(&s);
        EXPECT_NE(c.Get_Proyeccion(), s.Get_Proyeccion());
        // A stock handle given a new projection owns that one.
        s.Set_Tipo(2);
        EXPECT_NE(s.Get_Proyeccion(), ProyeccionesStock().Elem(id));
    }
    // The shared entry outlives its handles.
    EXPECT_EQ(ProyeccionesStock().Elem(id)->tipo, 0);
    // An id with no entry in the stock gives an empty handle.
    TProyeccionStock fuera(60000);
    EXPECT_TRUE(fuera.Es_Vacia());
}

// ---- with the projection list ---------------------------------------------------------------------

class HandleLista : public Geodesia {
  protected:
    // The base fixture is set up first and the list loaded on top of it; TearDown goes the other
    // way. The list is shared by the whole process, so it has to be released or the plain Handle
    // tests would run with it loaded.
    void SetUp() override {
        Geodesia::SetUp();
        ListaProyecciones().Carga_De(nullptr);
    }
    void TearDown() override {
        ListaProyecciones().Libera();
        Geodesia::TearDown();
    }
};

TEST_F(HandleLista, NumbersAndNamesOfTheList) {
    TProyeccion p;
    ASSERT_TRUE(p.Set_Tipo(25));
    // The handle gets a copy of the list's entry: equal, but another object, so changing the
    // handle's parameters leaves the list as it is.
    EXPECT_NE(p.Get_Proyeccion(), ListaProyecciones().Busca_Numero(25));
    EXPECT_TRUE(Proyecciones_Iguales(p.Get_Proyeccion(), ListaProyecciones().Busca_Numero(25)));
    for (int tipo : {6, 7, 19, 32}) {
        EXPECT_TRUE(p.Set_Tipo(tipo)) << tipo;
        EXPECT_EQ(p.Get_Tipo(), tipo) << tipo;
    }
    // User projections are numbered from 100, as UserProjectionsOfTheProgramFolder shows, and none
    // is loaded here. 13 stays unknown with the list too.
    EXPECT_FALSE(p.Set_Tipo(100));
    EXPECT_FALSE(p.Set_Tipo(13));

    // With the list loaded its own names are found as well, "utm" even in small letters. Bracketed
    // codes still decide alone, as in "(IG) anything".
    const Nombre tabla[] = {
        {"utm", 0, 0, true},
        {"Automatic", 19, 0, false},
        {"MGRS", 32, 0, false},
        {"Lambert 2SP", 4, 0, false},
        {"Albers Conical Equal Area", 25, 0, false},
        {"Elliptical Mercator", 30, 0, false},
        {"(IG) Irish Grid", 7, 0, false},
        {"(IG) anything", 7, 0, false},
        {"Irish Grid", 7, 0, false},
        {"(BNG) British National Grid", 6, 0, false},
        {"BGN (British National Grid)", 6, 0, false},
        {"(BNG)", 6, 0, false},
        {"TMOSGB", 6, 0, false},
        {"MGA50", 0, 50, false},
        {"", -1, 0, false},
        {"Foo", -1, 0, false},
    };
    for (const Nombre& n : tabla) {
        TProyeccion q;
        bool ok = q.Reconoce_Proyeccion(n.nombre);
        EXPECT_EQ(ok, n.tipo >= 0) << n.nombre;
        if (!ok) continue;
        EXPECT_EQ(q.Get_Tipo(), n.tipo) << n.nombre;
        if (n.tipo == 0) {
            EXPECT_EQ(Zona_UTM(q), n.zona) << n.nombre;
            EXPECT_EQ(Norte_UTM(q), n.norte) << n.nombre;
        }
    }
}

TEST_F(HandleLista, AutomaticAndNamedTexts) {
    TProyeccion p;
    DString e;
    ASSERT_TRUE(p.String_a_Proyeccion("19,Automatic,0", e)) << e.c_str();
    EXPECT_EQ(p.Get_Tipo(), 19);
    DString s;
    p.Proyeccion_a_String(s);
    // The text read had no hemisphere; north is filled in when it is written. The zone stays 0
    // until a position sets it.
    EXPECT_STREQ(s.c_str(), "19,Automatic,0,N,");
    TProyeccion q;
    ASSERT_TRUE(q.String_a_Proyeccion(s.c_str(), e));
    EXPECT_TRUE(p == q);
    // The automatic projection takes the zone of the position it is given.
    q.Set_Zona_Punto(Pos(2.2, 41.4));
    EXPECT_EQ(Zona_UTM(q), 31);

    // No number here: the name finds the projection, and the parameters start right after it.
    ASSERT_TRUE(p.String_a_Proyeccion("Albers,29.5,45.5,23,-96,0,0", e));
    EXPECT_EQ(p.Get_Tipo(), 25);
    EXPECT_DOUBLE_EQ(static_cast<TProyeccionAlbers*>(p.Get_Proyeccion())->lat1, 29.5);
    ASSERT_TRUE(p.String_a_Proyeccion("32,MGRS,31,N,", e));
    TPuntoProyZona z;
    ASSERT_TRUE(p.Coord_a_Rejilla(Pos(2.2, 41.4), z));
    DString texto;
    ASSERT_TRUE(p.Proy_a_Texto(z, texto));
    TPuntoProyZona z2;
    ASSERT_TRUE(p.Texto_a_Proy(texto, z2));
    // The text form of an MGRS reference goes down to whole metres at the finest, so up to one
    // metre is lost on the way through it.
    EXPECT_NEAR(z2.x, z.x, 1.0);
    EXPECT_NEAR(z2.y, z.y, 1.0);

    DString nombre, error;
    nombre = "MERCATOR";
    // The name is both input and output. With the list, "MERCATOR" becomes type 30 and the
    // variable gets the list's name for it; NamesOfImageAndElevationHeaders shows that without the
    // list "Mercator" is type 2.
    ASSERT_TRUE(p.Lee_Proyeccion_ECW(nombre, error));
    EXPECT_EQ(p.Get_Tipo(), 30);
    EXPECT_STREQ(nombre.c_str(), "Elliptical Mercator");
}

// ---- foreign headers ------------------------------------------------------------------------------

std::string Fixture(const char* hoja) {
    return std::string(QUORV_TEST_DATA) + "/" + hoja;
}

// The two projection lines of an OziExplorer map fixture.
void Lineas_Map(const char* hoja, std::string& proyeccion, std::string& parametros) {
    // The fixture has to hold both lines: a string whose line is not found keeps the value it had
    // before the call.
    std::ifstream f(Fixture(hoja));
    std::string l;
    while (std::getline(f, l)) {
        // getline takes off the line feed only. In a file with CR LF ends the carriage return
        // would otherwise stay in the last field.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.rfind("Map Projection,", 0) == 0) proyeccion = l;
        if (l.rfind("Projection Setup,", 0) == 0) parametros = l;
    }
}

// Both readers look the name up alike but word their refusal for the kind of header. An unknown
// name also empties the handle.
TEST_F(Handle, NamesOfImageAndElevationHeaders) {
    TProyeccion p;
    DString nombre, error;
    nombre = "Mercator";
    EXPECT_TRUE(p.Lee_Proyeccion_ECW(nombre, error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(p.Get_Tipo(), 2);
    nombre = "TRANSVERSE MERCATOR";
    EXPECT_TRUE(p.Lee_Proyeccion_ECW(nombre, error));
    EXPECT_STREQ(nombre.c_str(), "TRANSVERSE MERCATOR");
    EXPECT_EQ(p.Get_Tipo(), 3);
    nombre = "Gnomonic";
    EXPECT_FALSE(p.Lee_Proyeccion_ECW(nombre, error));
    EXPECT_STREQ(error.c_str(), "Error reading ECW, projection not accepted: Gnomonic");
    EXPECT_TRUE(p.Es_Vacia());

    // Filled beforehand: an accepted name does not touch the message, and a refusal replaces it.
    error = "kept";
    EXPECT_TRUE(p.Lee_Proyeccion_DEM("UTM", error));
    EXPECT_STREQ(error.c_str(), "kept");
    EXPECT_FALSE(p.Lee_Proyeccion_DEM("Gnomonic", error));
    EXPECT_STREQ(error.c_str(), "Error reading DEM, projection not accepted: Gnomonic");
}

TEST_F(Handle, MapFileLines) {
    TProyeccion p;
    DString error;
    // No projection name at all gives the general message, while an unknown name is quoted in its
    // own message.
    EXPECT_FALSE(p.Lee_Proyeccion_MAP("Map Projection,", "Projection Setup,", error));
    EXPECT_STREQ(error.c_str(), "Error reading MAP file.");
    EXPECT_FALSE(p.Lee_Proyeccion_MAP("Map Projection,Gnomonic,PolyCal,No", "Projection Setup,", error));
    EXPECT_STREQ(error.c_str(), "Error reading MAP file: projection not compatible with Quorv-GPS: Gnomonic");

    std::string lp, ls;
    Lineas_Map("lambert.map", lp, ls);
    ASSERT_TRUE(p.Lee_Proyeccion_MAP(lp.c_str(), ls.c_str(), error)) << error.c_str();
    auto* l = dynamic_cast<TProyeccionLambert_2SP*>(p.Get_Proyeccion());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(p.Get_Tipo(), 4);
    EXPECT_DOUBLE_EQ(l->lat1, 44);
    EXPECT_DOUBLE_EQ(l->lat2, 49);
    // The origin latitude of a map header is the middle of the two parallels.
    EXPECT_DOUBLE_EQ(l->lat0, 46.5);
    EXPECT_FALSE(p.Get_Proyeccion()->unidades.En_Uso);
    vector3D v;
    // The point is the origin of the projection, so the result is just the false easting and
    // northing of the header.
    ASSERT_TRUE(p.Coord_a_Proy3D(Pos(3, 46.5), v, Datum("WGS 84")));
    EXPECT_NEAR(v.x, 700000, 0.02);
    EXPECT_NEAR(v.y, 6600000, 0.02);

    Lineas_Map("tm.map", lp, ls);
    // The same handle still holds the Lambert projection, so reading this header has to replace it
    // with another class.
    ASSERT_TRUE(p.Lee_Proyeccion_MAP(lp.c_str(), ls.c_str(), error)) << error.c_str();
    auto* tm = dynamic_cast<TProyeccionTransversalMercator*>(p.Get_Proyeccion());
    ASSERT_NE(tm, nullptr);
    EXPECT_DOUBLE_EQ(tm->param.lon0, -3);
    EXPECT_DOUBLE_EQ(tm->param.escala, 0.9996);
    EXPECT_DOUBLE_EQ(tm->param.falso_este, 500000);

    // Blank parallels: the header is refused at once and leaves the handle empty.
    Lineas_Map("lambert_sin_paralelos.map", lp, ls);
    // Started before the first refusal, so the one-second limit at the end covers the header and
    // the conversions of q. A calculation that loops without converging on these parameters would
    // exceed it.
    auto inicio = std::chrono::steady_clock::now();
    EXPECT_FALSE(p.Lee_Proyeccion_MAP(lp.c_str(), ls.c_str(), error));
    EXPECT_STREQ(error.c_str(), "Error reading MAP file.");
    EXPECT_TRUE(p.Es_Vacia());
    // A projection given the same parallels directly refuses every point, also at once.
    TProyeccion q;
    ASSERT_TRUE(q.Set_Tipo(4));
    DString sin_paralelos("Projection Setup,,,,,,,,,,");
    TPalabrasStr w(sin_paralelos, ",", -1, true);
    // The reader reports the blank values, but q still holds its type 4 object. Both directions of
    // conversion therefore have to refuse by themselves.
    EXPECT_FALSE(q.Get_Proyeccion()->String_a_Parametros_Alt(w));
    TPuntoCoord c;
    EXPECT_FALSE(q.Coord_a_Proy3D(Pos(3, 46.5), v));
    EXPECT_FALSE(q.Proy_a_Coord(700000, 6600000, c));
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(1));
}

// One file and its expected outcome. A zona of 0 leaves the zone unchecked.
struct Prj {
    const char* hoja;
    bool ok;
    const char* error;  // on a refusal; null: no message
    int tipo;
    int zona;
};

TEST_F(Handle, ProjectionFiles) {
    const int wgs84 = Datum("WGS 84");
    const Prj tabla[] = {
        {"utm_zona31.prj", true, nullptr, 0, 31},
        // Datum before Projection, blanks between key and value, no line end after the last line.
        {"datum_primero.prj", true, nullptr, 0, 32},
        {"texto_definicion.prj", true, nullptr, 0, 30},
        {"desplazamiento.prj", true, nullptr, 0, 0},
        {"sin_datum.prj", false, "Data not found in PRJ file.", -1, 0},
        {"claves_minusculas.prj", false, "Data not found in PRJ file.", -1, 0},
        {"nombre_desconocido.prj", false, "Error reading DEM, projection not accepted: Foo", -1, 0},
        {"datum_desconocido.prj", false, "@ No such datum", -1, 0},
        {"desplazamiento_malo.prj", false, "Data not found in PRJ file.", -1, 0},
        {"entre_corchetes.prj", false, "", -1, 0},
        {"no_such_file.prj", false, nullptr, -1, 0},
    };
    for (const Prj& t : tabla) {
        TProyeccion p;
        DString error;
        // A value no datum is expected to have, so an accepted file has to write the number
        // itself.
        int datum = -7;
        bool ok = p.Lee_PRJ(Fixture(t.hoja).c_str(), error, datum);
        EXPECT_EQ(ok, t.ok) << t.hoja << " " << error.c_str();
        if (!ok) {
            // The "@" is cut off and the language text put in its place, so "@ No such datum"
            // becomes that text followed by " No such datum".
            std::string esperado = t.error ? t.error : "";
            // "@": the language file's text for an unknown datum.
            if (!esperado.empty() && esperado[0] == '@')
                esperado = std::string(Texto_Idioma(SECCION_DUVIDAZI, 56).c_str()) + esperado.substr(1);
            // A null in the table asks for some message, whatever its words, as for the file that
            // does not exist. An empty string asks for exactly none, as for the bracketed file.
            if (t.error)
                EXPECT_EQ(error.c_str(), esperado) << t.hoja;
            else
                EXPECT_FALSE(error.IsEmpty()) << t.hoja;
            continue;
        }
        EXPECT_EQ(datum, wgs84) << t.hoja;
        EXPECT_EQ(p.Get_Tipo(), t.tipo) << t.hoja;
        if (t.zona) {
            EXPECT_EQ(Zona_UTM(p), t.zona) << t.hoja;
        }
    }

    // The loop checks no shifts, so two files are read again for them. Both go into the same
    // handle, and the y shift has to change from 10 to 2000.
    TProyeccion d;
    DString error;
    int datum;
    ASSERT_TRUE(d.Lee_PRJ(Fixture("desplazamiento.prj").c_str(), error, datum));
    EXPECT_DOUBLE_EQ(d.Get_Proyeccion()->unidades.Desplazamiento.x, 500000);
    EXPECT_DOUBLE_EQ(d.Get_Proyeccion()->unidades.Desplazamiento.y, 10);
    EXPECT_TRUE(d.Get_Proyeccion()->unidades.En_Uso);
    ASSERT_TRUE(d.Lee_PRJ(Fixture("texto_definicion.prj").c_str(), error, datum));
    EXPECT_DOUBLE_EQ(d.Get_Proyeccion()->unidades.Desplazamiento.y, 2000);

    // A bracketed text leaves the file where it was.
    TFicheroKVX f;
    // This overload reads from a file already open, so the position it leaves behind can be
    // checked.
    ASSERT_TRUE(f.Abre(Fixture("entre_corchetes.prj").c_str(), ABRE_LECTURA | ABRE_TEXTO));
    error = "";
    EXPECT_FALSE(d.Lee_PRJ(f, error, datum));
    EXPECT_TRUE(error.IsEmpty());
    DString linea;
    ASSERT_TRUE(f.get_linea_CR(linea));
    // The next line read is still the one that begins with the bracketed text, so another reader
    // can start from the same place.
    EXPECT_EQ(linea.strstr("PROJCS["), 0);
}

}  // namespace

// ---- the inspection command beside PROJ --------------------------------------------------------

namespace {

// Definition texts as the handle writes them (type, short name, parameters), and with a units block.
TEST(HandleJuez, DefinitionTextsLikeProj) {
    const std::string ntf = " +a=6378249.2 +rf=293.4660212936269";
    const std::string paris = " +lon_0=2.337229166666667";
    // Three comparisons share this grid: longitudes in the first list, latitudes in the second.
    const std::string francia = Rejilla({-1.5, 0.5, 2.3, 4.5, 7.0}, {42.5, 44.1, 46.8, 48.6, 50.5});
    // The inner single quotes are for the shell: without them the blank would split the argument,
    // and the "|" and brackets of later texts would be taken as shell syntax.
    Compara_Con_Proj("'27,Lambert 93,'",
                     "+proj=lcc +lat_1=44 +lat_2=49 +lat_0=46.5 +lon_0=3 +x_0=700000 +y_0=6600000 +ellps=WGS84",
                     francia);
    Compara_Con_Proj("'9,Lambert II,' -d NTF",
                     "+proj=lcc +lat_1=45.898918888888886 +lat_2=47.696014444444444 +lat_0=46.8" + paris +
                         " +x_0=600000 +y_0=2200000" + ntf,
                     francia);
    Compara_Con_Proj("'4,Lambert 2SP,35,65,52,10,4000000,2800000,'",
                     "+proj=lcc +lat_1=35 +lat_2=65 +lat_0=52 +lon_0=10 +x_0=4000000 +y_0=2800000 +ellps=WGS84",
                     Rejilla({-10, 0, 10, 25}, {36, 45, 52, 64}));
    Compara_Con_Proj("'5,Lambert 1SP,46.8,2.337229166666667,600000,2200000,0.99987742,'",
                     "+proj=lcc +lat_1=46.8 +lat_0=46.8" + paris +
                         " +k_0=0.99987742 +x_0=600000 +y_0=2200000 +ellps=WGS84",
                     francia);
    Compara_Con_Proj("'25,Albers,29.5,45.5,23,-96,0,0,'",
                     "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 +ellps=WGS84",
                     Rejilla({-124, -96, -67}, {20, 40, 60}));
    // Centred on the pole here and on the equator next; the general formulas of this projection
    // take special forms in both places.
    Compara_Con_Proj("'26,Lambert AzimuthalEqualArea,90,0,0,0,'", "+proj=laea +lat_0=90 +lon_0=0 +ellps=WGS84",
                     Rejilla({-170, 0, 135}, {10, 70, 89.5}));
    Compara_Con_Proj("'26,Lambert AzimuthalEqualArea,0,0,0,0,'", "+proj=laea +lat_0=0 +lon_0=0 +ellps=WGS84",
                     Rejilla({-60, 0, 95}, {-30, 0, 45}));
    Compara_Con_Proj("'31,Oblique Stereographic,52.15616055555555,5.38763888888889,155000,463000,0.9999079,' "
                     "-d Potsdam",
                     "+proj=sterea +lat_0=52.15616055555555 +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000 "
                     "+y_0=463000 +ellps=bessel",
                     Rejilla({3.2, 5.4, 7.2}, {50.7, 52.2, 53.6}));
    char poly[128];
    // The expected projection is on a sphere, with its northings raised by pi times the radius,
    // 20037508.34 m, so proj gets that as y_0.
    std::snprintf(poly, sizeof poly, "+proj=poly +R=6378137 +lon_0=-96 +y_0=%.10f", M_PI * 6378137.0);
    Compara_Con_Proj("'Polyconic,-96'", poly, Rejilla({-125, -96, -67}, {-30, 25, 65}));
    Compara_Con_Proj("'(SUI) Swiss Grid'",
                     "+proj=somerc +lat_0=46.95240555555556 +lon_0=7.439583333333333 +k_0=1 +x_0=600000 "
                     "+y_0=200000 +ellps=bessel",
                     Rejilla({6.0, 7.44, 10.4}, {45.9, 46.95, 47.8}));
    // The shifts of a units block move the false origin: x less -500000, y less 100.
    Compara_Con_Proj("'0,UTM,30,N,|m,m,1,-500000,100'",
                     "+proj=tmerc +lon_0=-3 +k=0.9996 +x_0=1000000 +y_0=-100 +ellps=WGS84",
                     Rejilla({-6, -3, 0}, {36, 40, 44}));
    // A zone word of 0 keeps the zone of the name.
    Compara_Con_Proj("NUTM31,0", "+proj=utm +zone=31 +ellps=WGS84", Rejilla({0, 3, 6}, {0.5, 40, 60}));
    // MGA zones lie in the south, so proj needs +south, which brings the false northing of
    // 10000000.
    Compara_Con_Proj("MGA55,0", "+proj=utm +zone=55 +south +ellps=WGS84", Rejilla({144, 147, 150}, {-10, -30, -43}));
}

// The grid form: the zone text, then x and y inside the zone; -i reads it back.
TEST(HandleJuez, GridForm) {
    ASSERT_TRUE(Existe_Programa("proj")) << "proj is needed (scripts/install-deps)";
    // Input lines hold longitude, then latitude. Both programs get the same points, so their
    // outputs pair up line by line.
    auto q = Ejecuta(Quorv() + " coord proj 0,UTM,30,N, -g", "-3.5 40.25\n-4 41\n");
    auto p = Ejecuta("proj -f %.3f +proj=utm +zone=30 +ellps=WGS84", "-3.5 40.25\n-4 41\n");
    ASSERT_EQ(q.size(), 2u);
    ASSERT_EQ(p.size(), 2u);
    std::string entrada;
    for (size_t i = 0; i < q.size(); ++i) {
        // Both points lie in zone 30 and between 40 and 48 north, so the prefix is the same and
        // the numbers start after its four characters.
        ASSERT_EQ(q[i].substr(0, 4), "30T ") << q[i];
        auto a = Numeros_Linea(q[i].substr(4));
        auto b = Numeros_Linea(p[i]);
        ASSERT_EQ(a.size(), 2u);
        ASSERT_EQ(b.size(), 2u);
        // Both sides are rounded to millimetres.
        EXPECT_NEAR(a[0], b[0], 0.0015);
        EXPECT_NEAR(a[1], b[1], 0.0015);
        // Whole lines are kept, zone included, because the way back needs the zone to place x and
        // y.
        entrada += q[i] + "\n";
    }
    auto r = Ejecuta(Quorv() + " coord proj 0,UTM,30,N, -g -i", entrada);
    ASSERT_EQ(r.size(), 2u);
    auto g = Numeros_Linea(r[1]);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_NEAR(g[0], -4, 1e-7);
    EXPECT_NEAR(g[1], 41, 1e-7);
    // A projection without zones prints its x and y alone.
    auto m = Ejecuta(Quorv() + " coord proj 27 -g", "3 46.5\n");
    ASSERT_EQ(m.size(), 1u);
    // 3 east, 46.5 north is the origin of this projection, so its false easting and northing are
    // printed.
    EXPECT_EQ(m[0], "700000.000 6600000.000");
    int estado = 0;
    // Joins the error stream to the output so the message arrives as a line. A refused definition
    // ends the program with status 2.
    auto e = Ejecuta(Quorv() + " coord proj Foo,1,2 2>&1", "", &estado);
    EXPECT_EQ(estado, 2);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0], "error: Error reading IMP file, projection not accepted: Foo");
}

// A program folder of its own with two user projections in "projections": they take 100 and 101
// in name order and convert as PROJ does, by number, by name and through their written text.
TEST(HandleJuez, UserProjectionsOfTheProgramFolder) {
    // The process number keeps runs that share the output folder apart.
    const std::string carpeta = std::string(QUORV_TEST_OUT) + "/handle_programa_" + std::to_string(::getpid());
    // The program is copied next to the datum file and the projections folder, so that this folder
    // becomes its program folder. Anything left from before is removed first, since another file
    // in there could shift the numbers.
    ASSERT_EQ(std::system(("rm -rf '" + carpeta + "' && mkdir -p '" + carpeta + "/projections' && cp '" + Quorv() +
                           "' '" + QUORV_DIST + "/datumsb.dat' '" + carpeta + "/'")
                              .c_str()),
              0);
    // Opened as binary so that the CR LF ends reach the file exactly as written in the texts.
    auto escribe = [&](const char* hoja, const std::string& texto) {
        std::ofstream f(carpeta + "/projections/" + hoja, std::ios::binary);
        f << texto;
    };
    // Written first but named b, so it must still become 101: the order of the names counts, not
    // that of creation. The last line has no line end, and it has to be read all the same.
    escribe("QuorvProy_b.dat",
            "VERSION=1\r\nPROJECTION=Lambert 2SP\r\nNAME=My LCC\r\nLON_ORIGIN=10\r\nLAT_ORIGIN=52\r\n"
            "SCALE_FACTOR=1\r\nFN=2800000\r\nFE=4000000\r\nLAT1=35\r\nLAT2=65\r\nUNIT=feet");
    // The longitude carries a letter, 10.5E, and has to be read as 10.5, the lon_0 given to proj
    // below.
    escribe("QuorvProy_a.dat",
            "VERSION=1\r\nPROJECTION=Transversal Mercator\r\nNAME=Test TM\r\nLON_ORIGIN=10.5E\r\n"
            "LAT_ORIGIN=0\r\nSCALE_FACTOR=0.9999\r\nFN=0\r\nFE=750000\r\n");
    // The copy is run and not the built program, because only the copy has the user projections
    // beside it.
    const std::string quorv = carpeta + "/quorv";
    const std::string tm = "+proj=tmerc +lon_0=10.5 +k=0.9999 +x_0=750000 +ellps=WGS84";
    const std::string lcc =
        "+proj=lcc +lat_1=35 +lat_2=65 +lat_0=52 +lon_0=10 +x_0=4000000 +y_0=2800000 +ellps=WGS84 +units=ft";
    const std::string puntos = Rejilla({7.5, 10.5, 13.5}, {40, 47, 55});
    Compara_Con_Proj("100", tm, puntos, quorv);
    Compara_Con_Proj("'100,Test TM,10.5,0,0,750000,0.9999,'", tm, puntos, quorv);
    // The Lambert zone in feet: its units block applies, the false origin stays in metres.
    Compara_Con_Proj("101", lcc, puntos, quorv);
    // A copy of a user Lambert zone is a two-parallel Lambert projection with the zone's values, and
    // writes them; its name then finds the user projection, whose units block the copy keeps.
    Compara_Con_Proj("'4,My LCC,35,65,52,10,4000000,2800000,|ft,m,1,0,0'", lcc, puntos, quorv);
    auto lista = Ejecuta(quorv + " coord list", "");
    ASSERT_GE(lista.size(), 2u);
    // User projections come at the end of the list in number order, whatever number of others
    // precedes them.
    EXPECT_EQ(lista[lista.size() - 2], "100|Test TM|Test TM");
    EXPECT_EQ(lista.back(), "101|My LCC|My LCC");
    std::system(("rm -rf '" + carpeta + "'").c_str());
}

}  // namespace
