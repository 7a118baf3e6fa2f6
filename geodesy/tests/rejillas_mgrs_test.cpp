// The British and Irish grids with their letters, MGRS texts and the automatic projection, beside
// PROJ and GeographicLib's GeoConvert.
#include <cmath>
#include <memory>
#include <string>

#include "geodesy/mgrs.h"
#include "geodesy/rejillas.h"
#include "geodesy/tests/prueba_geodesia.h"

namespace {

using Rejillas = Geodesia;

// A square is 100 km wide: 651409 is column 6 with 51409 left over, and 313177 is row 3 with
// 13177. Points off the lettered area get "--" and keep their full coordinates.
TEST_F(Rejillas, LetrasBritanicas) {
    TProyeccion_TM_BNG b;
    struct Caso {
        double x, y;
        const char* zona;
        double xz, yz;
    } casos[] = {
        {651409, 313177, "TG", 51409, 13177},
        {-1, 5, "--", -1, 5},
        {1600000, 5, "--", 1600000, 5},
        {0, 0, "SV", 0, 0},
        {399999.5, 1299999.5, "HO", 99999.5, 99999.5},
    };
    for (const Caso& c : casos) {
        TPuntoProyZona z;
        ASSERT_TRUE(b.Proy_a_ProyZona(vector3D(c.x, c.y, 0), z));
        EXPECT_STREQ(z.zona.c_str(), c.zona) << c.x;
        EXPECT_DOUBLE_EQ(z.x, c.xz);
        EXPECT_DOUBLE_EQ(z.y, c.yz);
        EXPECT_EQ(z.norte, 1);
        // "--" names no square whose origin could be added back.
        if (c.zona[0] == '-') continue;
        vector3D p;
        ASSERT_TRUE(b.ProyZona_a_Proy(z, p));
        EXPECT_DOUBLE_EQ(p.x, c.x);
        EXPECT_DOUBLE_EQ(p.y, c.y);
    }
    TProyeccion_TM_Irish ir;
    TPuntoProyZona z;
    // Column 3, row 2 of the Irish squares is O, so 315904 and 234671 leave 15904 and 34671.
    ASSERT_TRUE(ir.Proy_a_ProyZona(vector3D(315904, 234671, 0), z));
    EXPECT_STREQ(z.zona.c_str(), "O");
    EXPECT_DOUBLE_EQ(z.x, 15904);
    EXPECT_DOUBLE_EQ(z.y, 34671);
    vector3D p;
    ASSERT_TRUE(ir.ProyZona_a_Proy(z, p));
    EXPECT_DOUBLE_EQ(p.x, 315904);
    EXPECT_DOUBLE_EQ(p.y, 234671);
    // Column 4 lies past the four Irish columns, so z keeps x = 415904 for the next check.
    ASSERT_TRUE(ir.Proy_a_ProyZona(vector3D(415904, 34671, 0), z));
    EXPECT_STREQ(z.zona.c_str(), "--");
    // A letter of the fifth column is not Irish.
    z.zona = "E";
    ASSERT_TRUE(ir.ProyZona_a_Proy(z, p));
    // Had E been taken as a column, its 400 km would have been added and x would be 815904. The
    // call still succeeds.
    EXPECT_DOUBLE_EQ(p.x, 415904);

    EXPECT_TRUE(b.Tiene_Zona());
    EXPECT_TRUE(b.Es_Sistema_Coordenadas());
    DString s;
    // The letters and the grid constants are fixed, so there are no parameters to write out.
    EXPECT_TRUE(b.Parametros_a_String(s).IsEmpty());
    EXPECT_EQ(b.datum_preferido, Datum("Ord Srvy Grt Britn"));
    EXPECT_EQ(ir.datum_preferido, Datum("Ireland 1965"));
}

// The Ordnance Survey's worked example on OSGB36: 52 39 27.2531 N, 1 43 4.5177 E.
TEST_F(Rejillas, EjemploOrdnanceSurvey) {
    TProyeccion_TM_BNG b;
    // Longitude goes first, with minutes and seconds turned into fractions of a degree.
    TPuntoGrados g(1 + 43 / 60.0 + 4.5177 / 3600, 52 + 39 / 60.0 + 27.2531 / 3600);
    vector3D p;
    // The datum passed is the grid's own, so no datum shift enters the comparison.
    ASSERT_TRUE(b.Grados_a_Proy(g, p, Datum("Ord Srvy Grt Britn")));
    EXPECT_NEAR(p.x, 651409.903, 0.02);
    EXPECT_NEAR(p.y, 313177.270, 0.02);
    TPuntoProyZona z;
    ASSERT_TRUE(b.Proy_a_ProyZona(p, z));
    char texto[64];
    // Truncated before printing because %.0f rounds: 51409.903 would come out as 51410.
    std::snprintf(texto, sizeof texto, "%s %.0f %.0f", z.zona.c_str(), std::trunc(z.x), std::trunc(z.y));
    EXPECT_STREQ(texto, "TG 51409 13177");
}

TEST_F(Rejillas, RejillasComoProj) {
    // Both sides work on the Airy ellipsoid with no datum shift, so a difference points to the
    // projection itself.
    Compara_Con_Proj("6 -d 'Ord Srvy Grt Britn'",
                     "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996013 +x_0=400000 +y_0=-100000 +ellps=airy",
                     Rejilla({-5.2, -4, -2, 0.5, 1.7}, {50.1, 52.6, 55.9, 58.5}));
    Compara_Con_Proj("7 -d 'Ireland 1965'",
                     "+proj=tmerc +lat_0=53.5 +lon_0=-8 +k=1.000035 +x_0=200000 +y_0=250000 +ellps=mod_airy",
                     Rejilla({-10.2, -8, -6.1}, {51.6, 53.5, 55.2}));
}

TEST_F(Rejillas, PiezasMGRS) {
    // Halves round away from zero, on the negative side too.
    EXPECT_EQ(Redondea(2.5), 3);
    EXPECT_EQ(Redondea(-2.5), -3);
    EXPECT_EQ(Redondea(-2.4), -2);
    EXPECT_EQ(Redondea(0), 0);
    int i, m;
    // Above 2^24 metres a single-precision split would round to even metres.
    MGRS_Divide(6777217, i, m);
    EXPECT_EQ(i, 67);
    EXPECT_EQ(m, 77217);
    MGRS_Divide(9999999, i, m);
    EXPECT_EQ(i, 99);
    EXPECT_EQ(m, 99999);
    char c, f;
    // The column letters repeat every three zones; zone 33 starts at S, so its fifth column is W.
    // Row letters start at A in odd zones and at F in even ones.
    MGRS_Letras(33, 5, 0, c, f);
    EXPECT_EQ(c, 'W');
    EXPECT_EQ(f, 'A');
    MGRS_Letras(32, 5, 0, c, f);
    EXPECT_EQ(f, 'F');
    EXPECT_EQ(MGRS_Banda_Centro('C'), -76);
    EXPECT_EQ(MGRS_Banda_Centro('W'), 68);
    EXPECT_EQ(MGRS_Banda_Centro('X'), 78);
    EXPECT_EQ(MGRS_Banda_Centro('I'), -2000);
    EXPECT_EQ(MGRS_Banda_de_Latitud(48.5), 'U');
    EXPECT_EQ(MGRS_Banda_de_Latitud(-44), 'G');
    EXPECT_EQ(MGRS_Banda_de_Latitud(83), 'X');
}

TEST_F(Rejillas, TextosMGRS) {
    TProyeccionMGRS m;
    EXPECT_EQ(m.tipo, 32);
    EXPECT_TRUE(m.Usa_Referencia_Texto());
    TPuntoProyZona z;
    z.zona = "31";
    z.x = 448251.7;
    z.y = 5411932.2;
    DString t;
    // The metres are cut, not rounded: 448251.7 becomes 48251 after column D, and 5411932.2
    // becomes 11932 after row Q.
    ASSERT_TRUE(m.Proy_a_MGRS(z, t));
    // The band is the point's (U), not the projection's stored 'T'.
    EXPECT_STREQ(t.c_str(), "31UDQ4825111932");

    // Reading has to recover what the text drops. Row letters repeat every 2000 km, so Q alone
    // could mean 1400, 3400 or 5400 km; band U settles it on 5400. The zone comes back as written,
    // "5" or "05". The refused texts cover zones outside 1 to 60, the letter I, a row past V, nine
    // or eleven digits, a letter among the digits, and texts cut short.
    struct Caso {
        const char* texto;
        bool leido;
        const char* zona;
        double x, y;
    } casos[] = {
        {"31UDQ4825111932", true, "31", 448251, 5411932},
        {"5VNK1234567890", true, "5", 512345, 6967890},
        {"05VNK1234567890", true, "05", 512345, 6967890},
        {"33GYK0000000000", true, "33", 700000, 4900000},  // southern: 10 000 000 added
        {"61UDQ4825111932", false, "", 0, 0},
        {"00UDQ4825111932", false, "", 0, 0},
        {"31IDQ4825111932", false, "", 0, 0},
        {"31UIQ4825111932", false, "", 0, 0},
        {"31UDW4825111932", false, "", 0, 0},  // rows end at V
        {"31UDQ482511193", false, "", 0, 0},
        {"31UDQ48251119320", false, "", 0, 0},
        {"31UDQ4825x11932", false, "", 0, 0},
        {"31U", false, "", 0, 0},
        {"", false, "", 0, 0},
        {"123UDQ4825111932", false, "", 0, 0},
    };
    for (const Caso& c : casos) {
        TPuntoProyZona r;
        ASSERT_EQ(m.MGRS_a_Proy(c.texto, r), c.leido) << c.texto;
        // A refused text has no expected coordinates, so r is not examined.
        if (!c.leido) continue;
        EXPECT_STREQ(r.zona.c_str(), c.zona) << c.texto;
        EXPECT_DOUBLE_EQ(r.x, c.x) << c.texto;
        EXPECT_DOUBLE_EQ(r.y, c.y) << c.texto;
    }
    // A null text is refused like a malformed one.
    EXPECT_FALSE(m.MGRS_a_Proy(nullptr, z));
    // The caller owns the clone; the smart pointer deletes it.
    std::unique_ptr<TProyeccionVirtual> copia(m.Clona());
    EXPECT_EQ(copia->tipo, 32);
}

TEST_F(Rejillas, ProyeccionAutomatica) {
    TProyeccionDefault a;
    EXPECT_EQ(a.tipo, 19);
    EXPECT_STREQ(a.Nombre_Corto().c_str(), "Automatic");
    EXPECT_FALSE(a.Es_Sistema_Coordenadas());
    EXPECT_TRUE(a.Consulta_Flag(false));
    EXPECT_FALSE(a.Consulta_Flag(true));
    VectorP<TParamProy> todos(5, 5, true), editables(5, 5, true);
    // The flag asks for editable parameters: the zone's values are listed, but none can be edited.
    a.Lista_Parametros(todos, false);
    a.Lista_Parametros(editables, true);
    EXPECT_EQ(todos.Num_Elem(), 2);
    EXPECT_EQ(editables.Num_Elem(), 0);
    // Without a zone the central meridian is -183.
    vector3D p;
    // The central meridian is 6 * zone - 183, so zone 0 gives -183 and a point on it gets the
    // false easting, 500000.
    ASSERT_TRUE(a.Grados_a_Proy(TPuntoGrados(-183, 0), p, Datum("WGS 84")));
    EXPECT_NEAR(p.x, 500000, 1e-6);
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(-3.7, 40.4));
    // -3.7 lies between -6 and 0, which is zone 30.
    a.Zona_de_Punto(c);
    EXPECT_EQ(a.zona, 30);
    std::unique_ptr<TProyeccionVirtual> copia(a.Clona());
    // The cast proves that the copy keeps its derived type, and the checks below that it carries
    // the zone and band along.
    auto* ca = dynamic_cast<TProyeccionDefault*>(copia.get());
    ASSERT_NE(ca, nullptr);
    EXPECT_EQ(ca->zona, 30);
    EXPECT_EQ(ca->banda, a.banda);
}

// The inspection command beside GeoConvert: the same texts away from the poles and the Norwegian
// zones, and its texts read back to the south-west corner of their metre square.
TEST(MGRSComando, ComoGeoConvert) {
    ASSERT_TRUE(Existe_Programa("GeoConvert")) << "GeoConvert is needed (scripts/install-deps)";
    // Longitude first, with points in both hemispheres and on both sides of the 180 meridian.
    const double puntos[][2] = {{2.294489, 48.858194}, {-3.7038, 40.4168}, {151.2093, -33.8688},
                                {-70.6693, -33.4489},  {139.6917, 35.6895}, {-122.4194, 37.7749},
                                {18.4241, -33.9249},   {-0.1278, 51.5074},  {-175.2, -21.13},
                                {100.5, 13.75},        {-58.38, -34.6},     {37.62, 55.75},
                                {-45.25, 1.5},         {12.5, -0.3},        {-96.8, 32.78},
                                {-180, 10},            {180, -10}};
    std::string lonlat, latlon;
    // Our command reads longitude first and GeoConvert latitude first. Both strings use the same
    // six decimals, so both programs get the same points.
    for (auto& p : puntos) {
        lonlat += std::to_string(p[0]) + " " + std::to_string(p[1]) + "\n";
        latlon += std::to_string(p[1]) + " " + std::to_string(p[0]) + "\n";
    }
    auto nuestro = Ejecuta(Quorv() + " coord mgrs -d 'WGS 84'", lonlat);
    auto suyo = Ejecuta("GeoConvert -m -p 0", latlon);
    // The loop below indexes both results by position, so a lost line must stop the test here.
    ASSERT_EQ(nuestro.size(), std::size(puntos));
    ASSERT_EQ(suyo.size(), std::size(puntos));
    std::string textos;
    for (size_t i = 0; i < nuestro.size(); ++i) {
        // GeoConvert pads zones 1 to 9 with a zero; the system writes them as one digit.
        std::string s = suyo[i].size() > 1 && suyo[i][0] == '0' ? suyo[i].substr(1) : suyo[i];
        EXPECT_EQ(nuestro[i], s) << i;
        textos += nuestro[i] + "\n";
    }
    auto atras = Ejecuta(Quorv() + " coord mgrs -i -d 'WGS 84'", textos);
    // The -w option makes GeoConvert print longitude first, to match our output.
    auto esquinas = Ejecuta("GeoConvert -g -p 4 -w", textos);
    ASSERT_EQ(atras.size(), nuestro.size());
    ASSERT_EQ(esquinas.size(), nuestro.size());
    for (size_t i = 0; i < atras.size(); ++i) {
        auto a = Numeros_Linea(atras[i]);
        auto b = Numeros_Linea(esquinas[i]);
        ASSERT_EQ(a.size(), 2u) << atras[i];
        ASSERT_EQ(b.size(), 2u) << esquinas[i];
        // GeoConvert reads a text to the centre of its square: half a metre each way.
        double dn = (a[1] - b[1]) * 111320.0, de = (a[0] - b[0]) * 111320.0 * std::cos(b[1] * M_PI / 180);
        // From corner to centre is hypot(0.5, 0.5), about 0.71 m, so 1 m leaves room for rounding
        // but not for a neighbouring square's corner.
        EXPECT_LT(std::hypot(dn, de), 1.0) << textos;
    }
    int estado = 0;
    // Five digits cannot be split into an easting and a northing: one error line and exit status 1
    // are expected.
    auto malo = Ejecuta(Quorv() + " coord mgrs -i", "31UDQ48251\n", &estado);
    EXPECT_EQ(estado, 1);
    ASSERT_EQ(malo.size(), 1u);
    EXPECT_EQ(malo[0].rfind("error: ", 0), 0u);
}

}  // namespace
