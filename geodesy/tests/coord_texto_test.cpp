#include <cmath>
#include <functional>
#include <string>

#include "base/containers/vector_templates.h"
#include "base/strings/palabras.h"
#include "geodesy/coord_texto.h"
#include "geodesy/mgrs.h"
#include "geodesy/proyeccion.h"
#include "geodesy/tests/prueba_geodesia.h"
#include "geodesy/tm_utm.h"

namespace {

using Texto = Geodesia;

// The expected strings are built with the program's own degree sign, so they do not depend on how
// it is encoded.
const std::string G = Signo_Grado();

std::string Str(const DString& s) {
    return s.c_str();
}

// Takes longitude first, while the texts show latitude first.
TPuntoCoord Punto_Texto(double lon, double lat) {
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(lon, lat));
    return p;
}

// Mode 3 expects grads of 0.9 degrees, with longitudes counted from Paris, 2.337229 degrees east
// of Greenwich. 12.337229 E is 10 degrees from Paris, 11.1111111gr E; 3.5 W is 5.837229 degrees
// from it, 6.4858102gr W.
std::string Modo(bool latitud, double angulo, char letra, int modo) {
    DString s;
    Grados_a_String_Modo(latitud, s, angulo, letra, modo);
    return Str(s);
}

// The text and the carry after it.
std::string GMS(double v, int w) {
    DString s;
    // Starts at a value that is no carry, so a call that leaves it unset shows up as -1. The rows
    // expect 59.9996 with three decimals to give "00.000 1", the full minute handed on, and 12.96
    // with one decimal to give "13.0 0".
    int acarreo = -1;
    Grados_a_String_GMS(s, v, w, 60, acarreo);
    return Str(s) + " " + std::to_string(acarreo);
}

std::string Pantalla(const TPuntoCoord& p, int sistema, bool tabs = false) {
    // Old content that must vanish: the display call replaces the text, even when an empty point
    // has nothing to show.
    DString s = "stale";
    p.Coord_a_String_Sistema(sistema, s, tabs, -1);
    return Str(s);
}

// The rows pin the rounding as well: at whole metres the tie 430123.5 goes down to 430123, not to
// the even 430124.
std::string Metros(double v, bool y) {
    TPuntoUTM u;
    (y ? u.y : u.x) = v;
    DString s;
    if (y)
        TPuntoUTM::Y_a_String(u, s);
    else
        TPuntoUTM::X_a_String(u, s);
    return Str(s);
}

// The text holds degrees, minutes and thousandths of a minute, latitude first. Longitude 3.1234 is
// 3 degrees 7.404 minutes, so it ends in 00307404E.
std::string IGC(double lon, double lat) {
    DString s;
    Grados_a_IGC(TPuntoGrados(lon, lat), s);
    return Str(s);
}

// Gives "ok" or the reader's message, so that accepted and refused input fit the same table. The
// rows accept eastings from 50000 to 950000, a wider range than the one the message names.
std::string LeeUTM(const char* x, const char* y, const char* zona) {
    TPuntoUTM u;
    DString error;
    if (TPuntoUTM::Lee_Texto(u, x, y, zona, error)) return "ok";
    return Str(error);
}

std::string Fitx(const TPuntoCoord& p, int tipo) {
    // The marker shows that the file words are appended to the text and do not replace it.
    DString s = ">";
    if (!TPuntoCoord::Coord_a_String_Fitx(p, s, " ", tipo)) return "false";
    return Str(s);
}

// The formats as one table: each row a text the system writes or a reader's verdict, and what it
// must be.
TEST_F(Texto, Formatos) {
    const TPuntoCoord vacio;
    // -45 and -22.5 degrees exactly in the fixed-point words.
    TPuntoCoord exacto;
    // A word counts 180 / 2^30 degrees. -134217728 is -2^27, an eighth of 180, so longitude -22.5;
    // -268435456 is -2^28, latitude -45. Both are exact, so the eight decimals expected below
    // involve no rounding.
    exacto.Set_LonLat_Internos(-134217728, -268435456);
    // The lambdas run in the loop at the end, in row order, and settings written by one row hold
    // for the rows after it. Moving or removing a row that calls Config_EscribeInt can therefore
    // change the result of later ones.
    struct Fila {
        const char* que;
        std::function<std::string()> texto;
        std::string esperado;
    } filas[] = {
        // Degree modes, with the roundings carried upward.
        {"mode 0", [] { return Modo(true, 41.123457, 'N', 0); }, "41.123457" + G + "N"},
        {"mode 0 W", [] { return Modo(false, 3.5, 'W', 0); }, "3.500000" + G + "W"},
        {"mode 1", [] { return Modo(true, 41.123457, 'N', 1); }, "41" + G + "07.407'N"},
        {"mode 1 W", [] { return Modo(false, 3.5, 'W', 1); }, "003" + G + "30.000'W"},
        {"mode 1 carry", [] { return Modo(true, 41.9999999, 'N', 1); }, "42" + G + "00.000'N"},
        {"mode 2", [] { return Modo(true, 41.123457, 'N', 2); }, "41" + G + "07'24.4\"N"},
        {"mode 2 seconds", [] { return Modo(true, 12.99925, 'N', 2); }, "12" + G + "59'57.3\"N"},
        {"mode 2 carry", [] { return Modo(true, 41.99999, 'S', 2); }, "42" + G + "00'00.0\"S"},
        {"mode 2 minute carry", [] { return Modo(false, 7.26666, 'E', 2); }, "007" + G + "16'00.0\"E"},
        {"mode 3", [] { return Modo(true, 41.123457, 'N', 3); }, "45.6927300gr N"},
        {"mode 3 east of Paris", [] { return Modo(false, 12.337229166666667, 'E', 3); }, "11.1111111gr E"},
        {"mode 3 west of Paris", [] { return Modo(false, 3.5, 'W', 3); }, "6.4858102gr W"},
        {"mode 4", [] { return Modo(false, 3.5, 'W', 4); }, "-3.5000000"},
        {"mode 4 N", [] { return Modo(true, 41.123457, 'N', 4); }, "41.1234570"},
        {"mode 7", [] { return Modo(true, 41.5, 'N', 7); }, ""},
        // Any number a degree text can hold, as the reader hands it on.
        {"mode 2 huge", [] { return Modo(true, 3e12, 'N', 2); }, "3000000000000" + G + "00'00.0\"N"},
        {"mode 1 huge", [] { return Modo(false, 1e300, 'E', 1).substr(0, 3); }, "100"},
        {"minutes carry", [] { return GMS(59.9996, 3); }, "00.000 1"},
        {"minutes", [] { return GMS(7.4074, 3); }, "07.407 0"},
        {"seconds lift", [] { return GMS(12.96, 1); }, "13.0 0"},
        // UTM easting and northing texts.
        {"easting", [] { return Metros(430123.456, false); }, "430123"},
        {"tie goes down", [] { return Metros(430123.5, false); }, "430123"},
        {"easting 2",
         [] {
             // Stays in force for the next row, "northing 2", which sets nothing itself.
             Config_EscribeInt("Coordenadas", "Precision_Display", 2);
             return Metros(430123.456, false);
         },
         "430123.46"},
        {"northing 2", [] { return Metros(4556789.004, true); }, "4556789.00"},
        {"precision 1 is whole",
         [] {
             // Precision 1 gives no decimal: 4556789.7 is expected as 4556790.
             Config_EscribeInt("Coordenadas", "Precision_Display", 1);
             return Metros(4556789.7, true);
         },
         "4556790"},
        {"display UTM", [] { return Pantalla(Punto_Texto(3, 0), 0).substr(0, 10); }, "31M  x=500"},
        {"display UTM tabs", [] { return Pantalla(Punto_Texto(3, 0), 0, true).substr(0, 5); }, "31M\t5"},
        {"display degrees",
         [] {
             // The row with tabs after this one relies on the same mode.
             Config_EscribeInt("Coordenadas", "Modo_Grados_Min_Seg", 1);
             return Pantalla(Punto_Texto(-3.5, 41.5), 1);
         },
         "41" + G + "30.000'N 003" + G + "30.000'W"},
        {"display degrees tabs", [] { return Pantalla(Punto_Texto(-3.5, 41.5), 1, true); },
         "41" + G + "30.000'N\t003" + G + "30.000'W"},
        {"display from setting",
         [] {
             // This call is given no system, so the setting must choose degrees, and mode 4 then
             // gives signed decimals without letters.
             Config_EscribeInt("Coordenadas", "Sistema", 1);
             Config_EscribeInt("Coordenadas", "Modo_Grados_Min_Seg", 4);
             DString s;
             Punto_Texto(-3.5, 41.5).Coord_a_String(s, false, -1);
             return Str(s);
         },
         "41.5000000 -3.5000000"},
        // IGC both ways.
        {"IGC", [] { return IGC(-70.25, -33.5); }, "3330000S07015000W"},
        {"IGC rounds and carries", [] { return IGC(2.99999999, 45.99999999); }, "4600000N00300000E"},
        {"IGC thousandths", [] { return IGC(3.1234, 41.0001); }, "4100006N00307404E"},
        {"IGC back",
         [] {
             TPuntoGrados g;
             if (!IGC_a_Grados(g, "3330000S07015000W")) return std::string("false");
             return std::to_string(g.lat) + " " + std::to_string(g.lon);
         },
         "-33.500000 -70.250000"},
        {"IGC too short",
         [] {
             // The text is one character short. Besides the 0 for false, the row expects latitude
             // 2 to survive, so a refused text must not touch the point.
             TPuntoGrados g(1, 2);
             return std::to_string(IGC_a_Grados(g, "3330000S07015000")) + std::to_string(g.lat);
         },
         "02.000000"},
        // Parser messages.
        {"degree text without letter",
         [] {
             bool lat;
             double a;
             DString e;
             Lee_Grados_Texto("41.5", lat, a, e);
             return Str(e);
         },
         "NO quadrant leter found: (N,S,E,W)"},
        {"UTM easting below the message's figure", [] { return LeeUTM("60000", "4500000", "31T"); }, "ok"},
        {"UTM easting limits", [] { return LeeUTM("50000", "4500000", "31T") + LeeUTM("950000", "0", "31"); },
         "okok"},
        {"UTM easting", [] { return LeeUTM("49999", "4500000", "31T"); },
         "Error in the X Coordinate: In UTM, the x value must be between 100 000 and 900 000"},
        {"UTM one-character zone", [] { return LeeUTM("500000", "4500000", "5"); },
         "Error in the UTM zome. It must be a value between 1 and 60"},
        {"UTM zone out of range", [] { return LeeUTM("500000", "4500000", "75T"); },
         "Error in the UTM zome. It must be a value between 1 and 60"},
        {"UTM band not a letter", [] { return LeeUTM("500000", "4500000", "31?"); },
         "Error in the UTM zome. It must be a value between 1 and 60"},
        {"UTM northing", [] { return LeeUTM("500000", "9900000", "31T"); },
         "Error in the Y Coordinate(9900000.0)"},
        // Southern northings: measured from the false northing, and the file's extra 10,000,000.
        {"UTM southern near equator", [] { return LeeUTM("500000", "9990000", "31M"); }, "ok"},
        {"UTM southern near pole", [] { return LeeUTM("500000", "100000", "23K"); },
         "Error in the Y Coordinate(100000.0)"},
        {"file words UTM south", [] { return Fitx(Punto_Texto(-45, -23), 0).substr(0, 13); },
         ">23K 500000.0"},
        {"file words UTM north", [] { return Fitx(Punto_Texto(3, 0.5), 0).substr(0, 13); }, ">31N 500000.0"},
        {"file words degrees", [&] { return Fitx(exacto, 1); },
         ">A 45.00000000" + G + "S 22.50000000" + G + "W"},
        {"file words other type", [&] { return Fitx(exacto, 2); }, "false"},
        {"file line back",
         [] {
             TPuntoCoord p;
             // Southern northings carry an extra 10000000 in files: 17000000 must come back as
             // 7000000.
             if (!TPuntoCoord::String_a_Coord(p, "23K 500000.0 17000000.0", " ", 0))
                 return std::string("false");
             TPuntoUTM u;
             TPuntoCoord::Coord_a_UTM(p, u, -1);
             char b[64];
             // The last figure pins the altitude left by a UTM line, -10000; degree words leave 0,
             // as PalabrasDeFichero checks.
             std::snprintf(b, sizeof b, "%02d%c %.0f %.0f %.0f", u.zona, u.banda, u.x, u.y, p.altura);
             return std::string(b);
         },
         // The band of the point read back is that of its latitude.
         "23J 500000 7000000 -10000"},
        // An empty point shows nothing in any system.
        {"empty UTM", [&] { return Pantalla(vacio, 0); }, ""},
        {"empty degrees", [&] { return Pantalla(vacio, 1); }, ""},
        {"empty grid reference", [&] { return Pantalla(vacio, 32); }, ""},
        {"empty projection", [&] { return Pantalla(vacio, 7); }, ""},
        {"empty setting",
         [&] {
             DString s = "stale";
             vacio.Coord_a_String(s, true, -1);
             return Str(s);
         },
         ""},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the row's label tells which one
    // failed.
    for (auto& f : filas) EXPECT_EQ(f.texto(), f.esperado) << f.que;
}

TEST_F(Texto, LeeGradosTexto) {
    // The degree mark is accepted as the single byte BA and as the pairs C2 BA and C2 B0. Some
    // literals are split after the mark because a hex escape takes in every hex digit that
    // follows: without the split, the 0 of "07" would join it. The quadrant letter may come first
    // or last and in either case, and a text without one is refused.
    struct {
        const char* texto;
        bool bien;
        bool latitud;
        double angulo;
    } casos[] = {
        {"41\xBA 07' 24.4\"N", true, true, 41 + 7 / 60.0 + 24.4 / 3600},
        {"41\xC2\xBA 07' 24.4\"N", true, true, 41 + 7 / 60.0 + 24.4 / 3600},
        {"41\xC2\xB0" "07'24.4\"n", true, true, 41 + 7 / 60.0 + 24.4 / 3600},
        {"  3.5W  ", true, false, -3.5},
        {"3.500000\xBAW", true, false, -3.5},
        {"3.500000\xC2\xBAW", true, false, -3.5},
        {"003\xBA" "30.000'W", true, false, -3.5},
        {"s 12\xBA" "59'57.3\"", true, true, -(12 + 59 / 60.0 + 57.3 / 3600)},
        {"12.25e", true, false, 12.25},
        {"89'N", true, true, 89},
        {"41 30.5N", true, true, 41 + 30.5 / 60},
        {"12 30 S", true, true, -12.5},
        {"N12.5", true, true, 12.5},
        {"41'", false, false, 0},
        {"41.5", false, false, 0},
        {"", false, false, 0},
        {"41\xBA 30'", false, false, 0},
    };
    for (auto& c : casos) {
        // Starts opposite to the expected answer, so a reader that leaves it unset is caught;
        // 12345 does the same for the angle.
        bool lat = !c.latitud;
        double a = 12345;
        DString error;
        bool r = Lee_Grados_Texto(c.texto, lat, a, error);
        ASSERT_EQ(r, c.bien) << c.texto;
        if (!r) {
            // Refusals share one message, even for an empty text.
            EXPECT_STREQ(error.c_str(), "NO quadrant leter found: (N,S,E,W)") << c.texto;
            continue;
        }
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_EQ(lat, c.latitud) << c.texto;
        EXPECT_NEAR(a, c.angulo, 1e-12) << c.texto;
    }
    bool lat = false;
    double a = 0;
    DString error;
    // A null text must be refused, not read.
    EXPECT_FALSE(Lee_Grados_Texto(nullptr, lat, a, error));
}

// What the degree modes write, the parser reads back.
TEST_F(Texto, ModosVuelvenPorElLector) {
    // Half a unit of the last digit written: 5e-7 degrees for six decimals, 0.0005 minutes for
    // mode 1 and 0.05 seconds for mode 2. The 1e-12 leaves room for floating-point noise.
    const double tolerancia[] = {5e-7, 0.0005 / 60 + 1e-12, 0.05 / 3600 + 1e-12};
    for (int modo : {0, 1, 2})
        for (double lat : {41.123457, -0.5, -89.99})
            for (double lon : {-3.5, 179.25, 0.75}) {
                // Latitude -0.5 has 0 whole degrees, so its sign can only travel in the letter S.
                TPuntoGrados g(lon, lat);
                DString s;
                TPuntoGrados::Lat_a_String(g, s, modo);
                // The flag is not reset between the two reads: it must turn true for the latitude
                // and back to false for the longitude.
                bool es_lat = false;
                double a = 0;
                DString e;
                ASSERT_TRUE(Lee_Grados_Texto(s.c_str(), es_lat, a, e)) << s.c_str();
                EXPECT_TRUE(es_lat);
                EXPECT_NEAR(a, lat, tolerancia[modo]) << s.c_str();
                TPuntoGrados::Lon_a_String(g, s, modo);
                ASSERT_TRUE(Lee_Grados_Texto(s.c_str(), es_lat, a, e)) << s.c_str();
                EXPECT_FALSE(es_lat);
                EXPECT_NEAR(a, lon, tolerancia[modo]) << s.c_str();
            }
}

TEST_F(Texto, PalabrasDeFichero) {
    // A quadrant letter may stand on either side, S and W negate, a comma works as the decimal
    // point, and an empty word counts as 0.
    struct {
        const char* palabra;
        double numero;
    } numeros[] = {{"12.5S", -12.5}, {"12.5W", -12.5}, {"12.5N", 12.5}, {"12.5E", 12.5},
                   {"N12", 12},      {"S12", -12},     {"-7", -7},      {"", 0},        {"3,25", 3.25}};
    for (auto& n : numeros) EXPECT_DOUBLE_EQ(Lee_Numero_Cuadrante(n.palabra), n.numero) << n.palabra;

    // Latitude first when its word carries the letter; longitude first otherwise.
    struct {
        // desde is the index of the word before the two coordinates: in "W1 x A 33.5S 70.25W" it
        // is 2, the A. Starting "W1 A 2.5 41.5" at 2 leaves one word after the start, so it must
        // fail.
        const char* linea;
        int desde;
        bool bien;
        double lon, lat;
    } lineas[] = {{"A 41.12345678\xC2\xBAN 2.12345678\xC2\xBA" "E", 0, true, 2.12345678, 41.12345678},
                  {"W1 x A 33.5S 70.25W", 2, true, -70.25, -33.5},
                  {"A 2.5 41.5", 0, true, 2.5, 41.5},
                  {"A 2.5", 0, false, 0, 0},
                  {"W1 A 2.5 41.5", 2, false, 0, 0}};
    for (auto& l : lineas) {
        DString t(l.linea);
        TPalabrasStr w(t, " ");
        TPuntoCoord p;
        ASSERT_EQ(TPuntoCoord::Palabras_a_Coord(p, w, l.desde, 1), l.bien) << l.linea;
        // A refused line has no position to compare.
        if (!l.bien) continue;
        EXPECT_NEAR(p.Lon_Grados(), l.lon, 1e-6) << l.linea;
        EXPECT_NEAR(p.Lat_Grados(), l.lat, 1e-6) << l.linea;
        EXPECT_EQ(p.altura, 0);
    }
    DString t("A 2.5 41.5");
    TPalabrasStr w(t, " ");
    TPuntoCoord p;
    // Type 2 is unknown and must fail although the words are good; a negative start must fail as
    // well.
    EXPECT_FALSE(TPuntoCoord::Palabras_a_Coord(p, w, 0, 2));
    EXPECT_FALSE(TPuntoCoord::Palabras_a_Coord(p, w, -1, 1));
    Vector<DString> v;
    DString("A;2.5;41.5").Separa_En_Palabras(";", v);
    ASSERT_TRUE(TPuntoCoord::Vector_a_Coord(p, v, 0, 1));
    EXPECT_NEAR(p.Lat_Grados(), 41.5, 1e-6);
    // From index 1 just one word follows the start, one too few for a position.
    EXPECT_FALSE(TPuntoCoord::Vector_a_Coord(p, v, 1, 1));
}

// Every point written as file words reads back within the words' precision, in both types and in
// both hemispheres.
TEST_F(Texto, PalabrasDeFicheroIdaYVuelta) {
    for (int tipo : {0, 1})
        for (double lat : {41.3, 0.2, -0.2, -23.5, -71.0})
            for (double lon : {-70.25, 2.9, 151.2}) {
                TPuntoCoord p = Punto_Texto(lon, lat), q;
                DString s;
                ASSERT_TRUE(TPuntoCoord::Coord_a_String_Fitx(p, s, ",", tipo));
                ASSERT_TRUE(TPuntoCoord::String_a_Coord(q, s.c_str(), ",", tipo)) << s.c_str();
                // The UTM words hold tenths, hence the wider limit; degree words have eight
                // decimals.
                double d = TPuntoCoord::Distancia(p, q, 1);
                EXPECT_LT(d, tipo == 0 ? 0.1 : 0.01) << s.c_str();
                // Degrees come back to the very same words, however often a file is saved.
                if (tipo == 1) {
                    // Equality can be asked because the words are finer than the storage: eight
                    // decimals round by at most 5e-9 degrees, far below half a fixed-point step,
                    // about 8.4e-8.
                    EXPECT_EQ(p, q) << s.c_str();
                }
            }
    TPuntoCoord p;
    // Small numbers around 0 check single steps, where one unit is about 0.00000017 degrees, and
    // the opposite signs cover both letters of each axis. The last value makes a latitude word of
    // some 165.6 degrees, so the round trip holds for the raw number and not just for places on
    // Earth.
    for (int32_t w : {-5, -1, 0, 1, 2, 123456789, -987654321}) {
        p.Set_LonLat_Internos(w, -w);
        DString s;
        TPuntoCoord q;
        ASSERT_TRUE(TPuntoCoord::Coord_a_String_Fitx(p, s, " ", 1));
        ASSERT_TRUE(TPuntoCoord::String_a_Coord(q, s.c_str(), " ", 1));
        EXPECT_EQ(q.lon, w) << s.c_str();
        EXPECT_EQ(q.lat, -w) << s.c_str();
    }
}

TEST_F(Texto, UTMTextosYCampos) {
    TPuntoUTM u;
    // A lower-case hemisphere letter is accepted, and the band is worked out by the call, since it
    // is not among the arguments.
    ASSERT_TRUE(TPuntoUTM::Set_Textos(u, "430123.5", "4556789", 31, 'n'));
    EXPECT_EQ(u.zona, 31);
    EXPECT_EQ(u.banda, 'T');
    EXPECT_DOUBLE_EQ(u.x, 430123.5);
    // The empty easting must become 0 and not keep the 430123.5 of the call before.
    ASSERT_TRUE(TPuntoUTM::Set_Textos(u, "", "7000000", 23, 'S'));
    EXPECT_EQ(u.banda, 'G');
    EXPECT_DOUBLE_EQ(u.x, 0);

    // A reader given a one-character zone keeps the zone it had.
    DString error;
    // Set anew because the call above left zone 23. Formatos expects the same zone text "5" to be
    // refused for a new point, which has no usable zone to keep.
    u.zona = 30;
    u.banda = 'T';
    ASSERT_TRUE(TPuntoUTM::Lee_Texto(u, "430000", "4500000", "5", error)) << error.c_str();
    EXPECT_EQ(u.zona, 30);
    // Messages are appended to what the caller's text holds.
    error = "line 3: ";
    EXPECT_FALSE(TPuntoUTM::Lee_Texto(u, "40000", "4500000", "31T", error));
    // rfind from position 0 returns 0 only when the text begins with the pattern, so this checks
    // the kept prefix and the start of the message after it.
    EXPECT_EQ(Str(error).rfind("line 3: Error in the X Coordinate", 0), 0u);

    // Waypoint fields: the zone number without its band and the truncated metres, padded.
    TPuntoCoord p = Punto_Texto(2.5, 0.5);
    TPuntoUTM v;
    TPuntoCoord::Coord_a_UTM(p, v, -1);
    DString x, y;
    Config_EscribeInt("Coordenadas", "Sistema", 0);
    TPuntoCoord::X_a_String_Campo(p, x);
    TPuntoCoord::Y_a_String_Campo(p, y);
    char ex[32], ey[32];
    // The casts cut the decimals, as the fields are expected to do, where the display text rounds.
    // Half a degree north is some 55 km, so the northing has five digits and the two zeros fill it
    // up to seven.
    std::snprintf(ex, sizeof ex, "31  %06d", static_cast<int>(v.x));
    std::snprintf(ey, sizeof ey, "00%05d", static_cast<int>(v.y));
    EXPECT_EQ(Str(x), ex);
    EXPECT_EQ(Str(y), ey);
    // With the system set to 7 the fields are expected in degrees, in the mode of the next
    // setting.
    Config_EscribeInt("Coordenadas", "Sistema", 7);
    Config_EscribeInt("Coordenadas", "Modo_Grados_Min_Seg", 0);
    TPuntoCoord::X_a_String_Campo(p, x);
    TPuntoCoord::Y_a_String_Campo(p, y);
    EXPECT_EQ(Str(x), "2.500000" + G + "E");
    EXPECT_EQ(Str(y), "0.500000" + G + "N");

    DString xy = "P1";
    // The precision belongs to the receiving string: the same "P1" text both keeps its content and
    // decides on the three decimals.
    xy.SetPrecision_Floats(3);
    TPuntoCoord exacto;  // -22.5 and -45 degrees exactly in the fixed-point words
    exacto.Set_LonLat_Internos(-134217728, -268435456);
    TPuntoCoord::Str_XY(exacto, xy);
    EXPECT_EQ(Str(xy), "P1 x=-22.500 y=-45.000");
}

// A projection of the list, answering as a test needs: x and y in thousandths of a degree, an
// optional grid zone, an optional grid reference text, and failures on request.
class ProyPrueba : public TProyeccionVirtual {
  public:
    const char* zona = "";
    bool mgrs = false;
    bool falla_grados = false;
    bool falla_rejilla = false;
    // The zone last handed to Proy_a_MGRS. It is recorded before the mgrs switch is looked at, so
    // a test can read it even when no reference is given.
    DString recibida;

    bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int) override {
        if (falla_grados) return false;
        // 2.0004 degrees becomes 2000.4, which makes the expected display figures easy to check by
        // eye.
        p = vector3D(g.lon * 1000.0, g.lat * 1000.0, 0);
        return true;
    }
    bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int) override {
        g = TPuntoGrados(p.x / 1000.0, p.y / 1000.0);
        return true;
    }
    bool Proy_a_ProyZona(const vector3D& p, TPuntoProyZona& z) override {
        // Fails before z is written. On success z.z is left alone, so the -1 that the tests expect
        // in a reference is what the caller had there.
        if (falla_rejilla) return false;
        z.x = p.x;
        z.y = p.y;
        z.zona = zona;
        return true;
    }
    bool Proy_a_MGRS(const TPuntoProyZona& z, DString& s) override {
        recibida = z.zona;
        if (!mgrs) return false;
        s = "";
        // The casts cut decimals, unlike the display: 41000.6 appears as 41000 here and as 41001
        // in the x and y text.
        s << "G" << z.zona << " " << static_cast<int>(z.x) << " " << static_cast<int>(z.y) << " "
          << static_cast<int>(z.z);
        return true;
    }
    DString Nombre_Corto() override { return "PRUEBA"; }
    DString Nombre_Largo() override { return "Test projection"; }
    TProyeccionVirtual* Clona() override { return new ProyPrueba; }
};

// The lookup lambda below captures nothing, so it reaches the fixture's projection through this
// pointer.
ProyPrueba* g_prueba = nullptr;

// Installs the lookup for types 7 and 32 and answers null for other types. TearDown removes it
// before the fixture is destroyed, or the list would keep handing out a dead projection to later
// tests.
struct TextoLista : Geodesia {
    ProyPrueba proy;
    void SetUp() override {
        Geodesia::SetUp();
        g_prueba = &proy;
        Set_Busca_Proyeccion_Lista([](int tipo) -> TProyeccionVirtual* {
            return tipo == 7 || tipo == 32 ? g_prueba : nullptr;
        });
    }
    void TearDown() override {
        Set_Busca_Proyeccion_Lista(nullptr);
        g_prueba = nullptr;
        Geodesia::TearDown();
    }
};

TEST_F(TextoLista, OtrosSistemas) {
    const TPuntoCoord p = Punto_Texto(2.0004, 41.0006), n = Punto_Texto(-2.0006, -41.0004);
    EXPECT_EQ(Pantalla(p, 7), "x=2000  y=41001");
    // Rounding adds 0.5 and cuts toward zero: -2000.6 gives -2000.1 and then -2000, and -41000.4
    // gives -40999.9 and then -40999.
    EXPECT_EQ(Pantalla(n, 7), "x=-2000  y=-40999");
    EXPECT_EQ(Pantalla(p, 7, true), "2000\t41001");
    // The projection gave no zone of its own, yet the grid reference was asked for with the UTM
    // zone of the point.
    EXPECT_EQ(proy.recibida, "31T");
    proy.zona = "TG";
    EXPECT_EQ(Pantalla(p, 7), "TG  x=2000  y=41001");
    EXPECT_EQ(Pantalla(p, 7, true), "TG\t2000\t41001");
    // A system the list does not hold shows zeros.
    EXPECT_EQ(Pantalla(p, 9), "x=0  y=0");
    proy.falla_rejilla = true;
    // A failed grid step shows the same dashes as a failed projection, tested next; neither shows
    // zeros, which stand for an unlisted system.
    EXPECT_EQ(Pantalla(p, 7), "---");
    proy.falla_rejilla = false;
    proy.falla_grados = true;
    EXPECT_EQ(Pantalla(p, 7), "---");
    proy.falla_grados = false;
    proy.mgrs = true;
    // proy.zona is still "TG" here, but the reference must get the UTM zone 31T. Once a reference
    // is available it replaces the x and y text.
    EXPECT_EQ(Pantalla(p, 7), "G31T 2000 41000 -1");

    // The grid reference receives the UTM position and its zone.
    TPuntoUTM u;
    TPuntoCoord::Coord_a_UTM(p, u, -1);
    char e[64];
    // System 32 hands over UTM metres and not the thousandths of a degree that Grados_a_Proy would
    // give.
    std::snprintf(e, sizeof e, "G31T %d %d -1", static_cast<int>(u.x), static_cast<int>(u.y));
    EXPECT_EQ(Pantalla(p, 32), e);
    proy.mgrs = false;
    // Without a reference, system 32 shows nothing, while system 7 falls back to x and y.
    EXPECT_EQ(Pantalla(p, 32), "");
    Set_Busca_Proyeccion_Lista(nullptr);
    EXPECT_EQ(Pantalla(p, 32), "");
}

// The grid reference of the display, north and south of the equator, as GeoConvert writes it.
TEST_F(Texto, ReferenciaMGRSComoGeoConvert) {
    ASSERT_TRUE(Existe_Programa("GeoConvert")) << "GeoConvert is needed (scripts/install-deps)";
    // Static, so that the lambda can use it without a capture.
    static TProyeccionMGRS mgrs;
    Set_Busca_Proyeccion_Lista([](int tipo) -> TProyeccionVirtual* { return tipo == 32 ? &mgrs : nullptr; });
    struct {
        double lon, lat;
    } casos[] = {{2.3522, 48.8566}, {151.20931, -33.86785}, {-70.663, -33.4489}, {18.4241, -33.9249},
                 {-58.3816, -34.6037}, {5.1214, -0.0123}};
    std::string in;
    for (auto& c : casos) {
        TPuntoCoord p = Punto_Texto(c.lon, c.lat);
        char b[80];
        // Feeds GeoConvert the angles of the stored point and not the table's, as the fixed-point
        // rounding could otherwise move a position across a metre boundary.
        std::snprintf(b, sizeof b, "%.12f %.12f\n", p.Lat_Grados(), p.Lon_Grados());
        in += b;
    }
    auto g = Ejecuta("GeoConvert -m -p 0", in);
    ASSERT_EQ(g.size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        // GeoConvert pads the zone to two digits.
        std::string nuestro = Pantalla(Punto_Texto(casos[i].lon, casos[i].lat), 32);
        // A full reference has 15 characters: two zone digits, the band, two square letters and
        // ten digits. 14 means a zone of one digit.
        if (nuestro.size() == 14) nuestro = "0" + nuestro;
        EXPECT_EQ(nuestro, g[i]) << casos[i].lon << " " << casos[i].lat;
    }
    // Removes the lookup so that later tests do not find this projection.
    Set_Busca_Proyeccion_Lista(nullptr);
}

// The independent judge: seconds and UTM texts as GeographicLib's GeoConvert writes them.
TEST_F(Texto, ComoGeoConvert) {
    ASSERT_TRUE(Existe_Programa("GeoConvert")) << "GeoConvert is needed (scripts/install-deps)";
    struct {
        double lon, lat;
    } casos[] = {{-3.5, 41.123457}, {151.20931, -33.86785}, {-70.663, -33.4489}, {2.3522, 48.8566},
                 {-0.12574, 51.50853}, {139.6917, 35.6895}, {-122.4194, 37.7749}, {18.4241, -33.9249},
                 {5.1214, 0.0123}, {-58.3816, -34.6037}, {10.7522, 59.9139}};
    // The degree texts from the given angles; the UTM texts from the stored points' own angles.
    std::string in, in_puntos;
    for (auto& c : casos) {
        char b[80];
        // The degree comparison uses the table's angles directly, since LatLon_a_String below also
        // works on them without passing through a stored point.
        std::snprintf(b, sizeof b, "%.10f %.10f\n", c.lat, c.lon);
        in += b;
        TPuntoCoord p = Punto_Texto(c.lon, c.lat);
        std::snprintf(b, sizeof b, "%.12f %.12f\n", p.Lat_Grados(), p.Lon_Grados());
        in_puntos += b;
    }
    auto dms = Ejecuta("GeoConvert -d -p 0", in);
    auto utm0 = Ejecuta("GeoConvert -u -s -p 0", in_puntos);
    auto utm2 = Ejecuta("GeoConvert -u -s -p 2", in_puntos);
    ASSERT_EQ(dms.size(), std::size(casos));
    ASSERT_EQ(utm0.size(), std::size(casos));
    ASSERT_EQ(utm2.size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        DString s;
        // Mode 2, with tenths of a second, is the form compared with the -d output.
        TPuntoGrados::LatLon_a_String(TPuntoGrados(casos[i].lon, casos[i].lat), s, false, 2);
        std::string nuestro = Str(s);
        // GeoConvert writes d for the degree sign. The loop ends because the replacement does not
        // contain the sign.
        for (size_t k; (k = nuestro.find(G)) != std::string::npos;) nuestro.replace(k, G.size(), "d");
        EXPECT_EQ(nuestro, dms[i]);

        TPuntoCoord p = Punto_Texto(casos[i].lon, casos[i].lat);
        for (int precision : {0, 2}) {
            // Sets how many decimals Pantalla writes; the matching GeoConvert output is picked
            // below.
            Config_EscribeInt("Coordenadas", "Precision_Display", precision);
            std::string t = Pantalla(p, 0);
            auto g = Numeros_Linea((precision ? utm2 : utm0)[i]);
            // The zone word must not count as a number, which leaves easting and northing.
            ASSERT_EQ(g.size(), 2u) << utm0[i];
            // atoi stops at the band letter, so "30T  x=..." gives 30.
            int zona = std::atoi(t.c_str());
            EXPECT_EQ(zona, std::atoi(utm0[i].c_str())) << t;
            size_t px = t.find("  x="), py = t.find("  y=");
            ASSERT_NE(px, std::string::npos);
            ASSERT_NE(py, std::string::npos);
            // The markers are four characters long, so px + 4 is the first digit and the easting
            // ends where the northing's marker begins.
            std::string xs = t.substr(px + 4, py - px - 4), ys = t.substr(py + 4);
            EXPECT_EQ(xs.find('.') == std::string::npos, precision == 0) << t;
            if (precision == 2) {
                // The point and two decimals make three characters.
                EXPECT_EQ(xs.size() - xs.find('.'), 3u) << t;
            }
            // The two series agree within a millimetre; a rounding may fall either side of it.
            const double paso = precision ? 0.0101 : 1.0;
            EXPECT_NEAR(std::atof(xs.c_str()), g[0], paso) << t << " | " << utm2[i];
            EXPECT_NEAR(std::atof(ys.c_str()), g[1], paso) << t << " | " << utm2[i];
            if (precision == 0) {
                // Whole-metre eastings must match exactly; the northing is held to the one-metre
                // step alone.
                EXPECT_EQ(xs, std::to_string(static_cast<long>(g[0]))) << t << " | " << utm0[i];
            }
        }
    }
}

}  // namespace
