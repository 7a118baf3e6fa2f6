/*
 * Checks the point stored as two 32-bit angle words: how degrees become words and back, when a
 * point counts as filled or valid, and how points pass through UTM, binary files and datum
 * changes. Many tests fill a point with good values first and then apply a refused input, so that
 * an emptied point shows the call cleared it and did not merely leave it unset. Conversions to
 * words lose the fraction, so comparisons after a round trip allow a small tolerance.
 */
#include <cmath>
#include <limits>

#include "base/files/fichero_kvx.h"
#include "geodesy/punto_coord.h"
#include "geodesy/tests/prueba_geodesia.h"

namespace {

using Punto = Geodesia;

// A positive word w reads as (w + 1) * 360 / 2^31 and a zero or negative one as w * 360 / 2^31. So
// 1 gives two units, -1 gives one, and 0x7fffffff comes out as -360 because the added one wraps.
TEST_F(Punto, PalabrasYGrados) {
    struct {
        int32_t palabra;
        double grados;
    } casos[] = {{1, 3.3527612686157227e-07},   {0, 0.0},
                 {-1, -1.6763806343078613e-07}, {0x7fffffff, -360.0},
                 {5965232, 1.0000001080334187}, {-5965232, -0.9999999403953552}};
    for (auto& c : casos) EXPECT_DOUBLE_EQ(Interno_a_Grados(c.palabra), c.grados) << c.palabra;
    int32_t w = 0;
    // Degrees are truncated to a word: 1.0 is 5965232.36 units and 359.9 is 2146887124.76, and
    // both lose their fraction.
    ASSERT_TRUE(Grados_a_Interno(1.0, w));
    EXPECT_EQ(w, 5965232);
    ASSERT_TRUE(Grados_a_Interno(359.9, w));
    EXPECT_EQ(w, 2146887124);
}

TEST_F(Punto, RellenadoYVacio) {
    TPuntoCoord p;
    EXPECT_FALSE(p.Rellenado());
    // A latitude word counts as filled while its magnitude stays below 2^30, which is 180 degrees.
    // The smallest int32_t is tried below because its absolute value does not fit in 32 bits.
    for (int32_t lat : {0x3fffffff, -0x3fffffff}) {
        p.lat = lat;
        EXPECT_TRUE(p.Rellenado()) << lat;
    }
    for (int32_t lat : {0x40000000, -0x40000000, std::numeric_limits<int32_t>::min()}) {
        p.lat = lat;
        EXPECT_FALSE(p.Rellenado()) << lat;
    }
}

// Every way into the words refuses what is no angle: 360 or more, and not-a-number.
TEST_F(Punto, FueraDeRangoDaPuntoVacio) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct {
        double lon, lat;
    } malos[] = {{360.0, 0}, {0, -360.0}, {nan, 10}, {10, nan}, {1e300, 1}};
    for (auto& c : malos) {
        TPuntoCoord p;
        // Filled first, so the refusal that follows has something to clear. The height of the
        // refused point is still taken over.
        p.Grados_a_Coord(TPuntoGrados(1, 1));
        p.Grados_a_Coord(TPuntoGrados(c.lon, c.lat, 55.0f));
        EXPECT_FALSE(p.Rellenado()) << c.lon << " " << c.lat;
        EXPECT_EQ(p.lon, 0);
        EXPECT_FLOAT_EQ(p.altura, 55.0f);
        TPuntoCoord q;
        q.Grados_a_Coord(TPuntoGrados(1, 1));
        q.Vector2D_a_Coord(vector2D::XY(c.lon, c.lat));
        EXPECT_FALSE(q.Rellenado());
    }
    TPuntoCoord vacio, otra;
    TPuntoGrados g;
    // An empty point turned into degrees must yield something that converts back to empty, not to
    // the origin.
    vacio.Coord_a_Grados(g);
    otra.Grados_a_Coord(g);
    EXPECT_FALSE(otra.Rellenado());
}

TEST_F(Punto, Validez) {
    EXPECT_FALSE(TPuntoGrados(0, 0).Es_Valido());
    EXPECT_FALSE(TPuntoGrados(0.0000005, -0.0000005).Es_Valido());
    EXPECT_TRUE(TPuntoGrados(0.000001, 0).Es_Valido());
    EXPECT_TRUE(TPuntoGrados(200, 10).Es_Valido());
    EXPECT_FALSE(TPuntoGrados(200.000001, 10).Es_Valido());
    TPuntoCoord p;
    // 200 degrees is 1193046471.11 units; the truncated word reads back as its upper end, just
    // past the limit of 200, so the stored point is not valid although the degrees were.
    p.Grados_a_Coord(TPuntoGrados(200, 10));
    EXPECT_NEAR(p.Lon_Grados(), 200.000000149, 1e-9);
    EXPECT_FALSE(p.Es_Valido());
}

TEST_F(Punto, Proximidad) {
    TPuntoCoord a, b;
    a.Set_LonLat_Internos(0, 0);
    // 1 << 24 is 2.8125 degrees, the largest latitude difference that still gets a distance; one
    // unit more returns -1.
    b.Set_LonLat_Internos(0, 1 << 24);
    EXPECT_EQ(TPuntoCoord::Proximidad(a, b), 312576);
    b.lat += 1;
    EXPECT_EQ(TPuntoCoord::Proximidad(a, b), -1);
    EXPECT_EQ(TPuntoCoord::Proximidad(a, a), 0);
    // No overflow at the ends of the range.
    a.Set_LonLat_Internos(0x7fffffff, 0);
    // The difference of these longitudes, 4294967294, does not fit in a signed 32-bit word.
    b.Set_LonLat_Internos(-0x7fffffff, 0);
    EXPECT_EQ(TPuntoCoord::Proximidad(a, b), -1);
}

TEST_F(Punto, ZonasYBandas) {
    TPuntoUTM u;
    // One character is too short for a zone and gives 0. Two digits without a letter leave band T,
    // and a lower-case letter is stored in upper case.
    u.String_a_Zona("3");
    EXPECT_EQ(u.zona, 0);
    u.String_a_Zona("05");
    EXPECT_EQ(u.zona, 5);
    EXPECT_EQ(u.banda, 'T');
    u.String_a_Zona("31t");
    EXPECT_EQ(u.zona, 31);
    EXPECT_EQ(u.banda, 'T');
    u.String_a_Zona("33s");
    EXPECT_EQ(u.banda, 'S');
    struct {
        double lat;
        char banda;
    } bandas[] = {{84.0, 'X'}, {84.0001, 'Z'}, {0.0, 'M'}, {-80.0001, 'A'}, {41, 'T'}, {-33, 'H'}};
    for (auto& b : bandas) {
        u.Set_Banda_Latitud(b.lat);
        EXPECT_EQ(u.banda, b.banda) << b.lat;
    }
    // A band that -80 cannot give, so the C below must come from the call. Both -80 and 84 still
    // belong to the lettered bands.
    u.banda = 'Q';
    u.Set_Banda_Latitud(-80.0);
    EXPECT_EQ(u.banda, 'C');
    TPuntoUTM v;
    EXPECT_STREQ(v.Zona_a_String().c_str(), "");
    v.zona = 5;
    v.banda = 'U';
    EXPECT_STREQ(v.Zona_a_String().c_str(), "05U");
}

TEST_F(Punto, UTMQueNoVuelveDejaElPuntoVacio) {
    TPuntoUTM u;
    u.zona = 31;
    u.banda = 'T';
    u.x = 500000;
    u.y = 9990000;  // beyond 89 degrees
    TPuntoCoord p;
    // The point starts filled, so the failed conversion has to empty it.
    p.Grados_a_Coord(TPuntoGrados(2, 41));
    p.UTM_a_Coord(u);
    EXPECT_FALSE(p.Rellenado());
    u.y = 4539238.589;
    u.x = 415897.866;
    p.UTM_a_Coord(u);
    ASSERT_TRUE(p.Rellenado());
    EXPECT_NEAR(p.Lon_Grados(), 2, 1e-6);
    EXPECT_NEAR(p.Lat_Grados(), 41, 1e-6);
}

TEST_F(Punto, FormasBinarias) {
    std::string nombre = std::string(QUORV_TEST_OUT) + "/punto_binario.bin";
    std::system((std::string("mkdir -p ") + QUORV_TEST_OUT).c_str());
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(-3.7, 40.4, 650.5f));
    {
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(nombre.c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
        TPuntoCoord::Guarda_Binario(p, f, true);
        TPuntoCoord::Guarda_Binario(p, f, false);
        f.Cierra();
    }
    {
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(nombre.c_str(), ABRE_LECTURA | ABRE_BINARIO));
        // The two forms differ in length and lie one after the other, so they must be read in the
        // order and with the flags used to write them.
        EXPECT_EQ(f.FileSize(), 24u + 22u);
        TPuntoCoord a, b;
        TPuntoCoord::Lee_Binario(a, f, true);
        TPuntoCoord::Lee_Binario(b, f, false);
        // Words read as the upper end of their cell, so a positive word may come back one higher.
        EXPECT_LE(std::abs(a.lon - p.lon), 1);
        EXPECT_LE(std::abs(a.lat - p.lat), 1);
        EXPECT_FLOAT_EQ(a.altura, 650.5f);
        EXPECT_LE(std::abs(b.lon - p.lon), 2);
        EXPECT_LE(std::abs(b.lat - p.lat), 2);
        EXPECT_FLOAT_EQ(b.altura, 650.5f);
    }
    std::remove(nombre.c_str());
}

TEST_F(Punto, CambiaDatumEnSitio) {
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(2, 41));
    TPuntoCoord q = p;
    TPuntoCoord::Cambia_Datum(q, 0, 0);
    EXPECT_EQ(q, p);
    TPuntoCoord::Cambia_Datum(q, Datum("European 1950"), 0);
    EXPECT_NEAR(q.Lon_Grados(), 1.998872057, 1e-6);
    EXPECT_NEAR(q.Lat_Grados(), 40.998897203, 1e-6);
    // This close to the pole the datum change leaves the point exactly as it was.
    TPuntoCoord polo;
    polo.Grados_a_Coord(TPuntoGrados(2, 89.95));
    TPuntoCoord r = polo;
    TPuntoCoord::Cambia_Datum(r, Datum("European 1950"), 0);
    EXPECT_EQ(r, polo);
}

}  // namespace
