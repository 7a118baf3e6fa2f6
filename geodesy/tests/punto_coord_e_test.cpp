/*
 * Checks the point that holds either degrees or UTM coordinates with zone and band: when it counts
 * as filled, how it changes system and datum, and how two points are ordered even when their
 * systems differ. A last test writes the datum line to a file and compares its exact bytes.
 */
#include <cmath>

#include "base/files/fichero_kvx.h"
#include "geodesy/punto_coord_e.h"
#include "geodesy/tests/prueba_geodesia.h"
#include "geodesy/tm_utm.h"

namespace {

using PuntoE = Geodesia;

// Nothing is range-checked here, which lets the tests build zones such as -3 and 61.
TPuntoCoordE UTM_E(int zona, char banda, double x, double y) {
    TPuntoCoordE p;
    p.sistema = TPuntoCoordE::SISTEMA_UTM;
    p.zona = static_cast<int8_t>(zona);
    p.banda = banda;
    p.x = x;
    p.y = y;
    return p;
}

TEST_F(PuntoE, Rellenado) {
    TPuntoCoordE p;
    EXPECT_FALSE(p.Rellenado());
    p.x = 189.9;
    p.y = 99.9;
    EXPECT_TRUE(p.Rellenado());
    p.x = 190;
    EXPECT_FALSE(p.Rellenado());
    // In UTM an x of half a millimetre still counts as empty.
    EXPECT_FALSE(UTM_E(31, 'T', 0.0005, 0).Rellenado());
    EXPECT_TRUE(UTM_E(31, 'T', 0.002, 0).Rellenado());
}

TEST_F(PuntoE, CambiaSistemaIdaYVuelta) {
    TPuntoCoordE p;
    p.Grados_a_CoordE(TPuntoGrados(2.3, 41.4, 120));
    TPuntoCoordE q = p;
    EXPECT_TRUE(TPuntoCoordE::Cambia_Sistema(q, 1, true, -1));
    // The point was already in degrees, so x must come back exactly, not merely close.
    EXPECT_EQ(q.x, p.x);
    ASSERT_TRUE(TPuntoCoordE::Cambia_Sistema(q, 0, true, -1));
    // Longitude 2.3 lies in zone 31 (0 to 6 east) and latitude 41.4 in band T (40 to 48 north).
    EXPECT_EQ(q.zona, 31);
    EXPECT_EQ(q.banda, 'T');
    ASSERT_TRUE(TPuntoCoordE::Cambia_Sistema(q, 1, true, -1));
    EXPECT_NEAR(q.x, 2.3, 1e-8);
    EXPECT_NEAR(q.y, 41.4, 1e-8);
    EXPECT_FLOAT_EQ(q.altura, 120);
    // A projection the list does not hold cannot take the point.
    TPuntoCoordE r = p;
    // The result is true even so; what shows the failure is the zeroed x and the refused
    // conversion to degrees below.
    EXPECT_TRUE(TPuntoCoordE::Cambia_Sistema(r, 4, true, -1));
    EXPECT_EQ(r.x, 0);
    TPuntoGrados g;
    EXPECT_FALSE(TPuntoCoordE::CoordE_a_Grados(r, g, -1));
}

TEST_F(PuntoE, LimitesYComparaciones) {
    TPuntoCoordE a = UTM_E(-3, 'T', 1, 1), b = UTM_E(61, 'T', 1, 1), c = UTM_E(0, 'T', 123, 1);
    a.Limita_X();
    b.Limita_X();
    c.Limita_X();
    EXPECT_EQ(a.zona, 1);
    // A zone outside 1 to 60 is moved to the nearest end and x is replaced too, by 250000 at the
    // low end and 750000 at the high end. Zone 0 is left alone.
    EXPECT_EQ(a.x, 250000);
    EXPECT_EQ(b.zona, 60);
    EXPECT_EQ(b.x, 750000);
    EXPECT_EQ(c.zona, 0);
    EXPECT_EQ(c.x, 123);
    TPuntoCoordE z30 = UTM_E(30, 'T', 700000, 4500000), z31 = UTM_E(31, 'T', 300000, 4600000), out;
    TPuntoCoordE::Max_X(out, z30, z31);
    // The zone decides before x: 300000 in zone 31 is further east than 700000 in zone 30.
    EXPECT_EQ(out.zona, 31);
    EXPECT_EQ(out.x, 300000);
    EXPECT_EQ(out.y, 4500000);  // a's northing
    TPuntoCoordE::Max_X(out, z31, z30);
    EXPECT_EQ(out.zona, 31);
    TPuntoCoordE geo;
    geo.Grados_a_CoordE(TPuntoGrados(3, 40));
    // The UTM point converted to degrees: about 40.6 degrees north.
    EXPECT_NEAR(TPuntoCoordE::Min_Y(geo, z31), 40, 1e-12);
    // Mixed systems are compared in degrees; a northing of 4600000 m is near latitude 41.5, above
    // the 40 of geo.
    EXPECT_NEAR(TPuntoCoordE::Max_Y(geo, z31), 41.5, 0.2);
    EXPECT_EQ(TPuntoCoordE::Compara_X(z30, z31), -1);
    EXPECT_EQ(TPuntoCoordE::Compara_Y(z30, z31), -1);
}

TEST_F(PuntoE, CambiaDatumConservaElSistema) {
    TPuntoCoordE p;
    p.Grados_a_CoordE(TPuntoGrados(2, 41));
    const int ed50 = ListaDatums().Busca_Datum("European 1950");
    // The point becomes UTM on the old datum first, so the datum change has to work on UTM
    // coordinates and give them back as UTM.
    ASSERT_TRUE(TPuntoCoordE::Cambia_Sistema(p, 0, true, ed50));
    TPuntoCoordE::Cambia_Datum(p, ed50, 0);
    EXPECT_EQ(p.sistema, TPuntoCoordE::SISTEMA_UTM);
    TPuntoGrados g;
    ASSERT_TRUE(TPuntoCoordE::CoordE_a_Grados(p, g, 0));
    EXPECT_NEAR(g.lon, 1.998872057, 1e-7);
    EXPECT_NEAR(g.lat, 40.998897203, 1e-7);
}

TEST_F(PuntoE, LineaDeDatum) {
    std::string ruta = std::string(QUORV_TEST_OUT) + "/linea_g.txt";
    std::system((std::string("mkdir -p ") + QUORV_TEST_OUT).c_str());
    {
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(ruta.c_str(), ABRE_ESCRITURA | ABRE_TEXTO | ABRE_SIN_BOM));
        ASSERT_TRUE(ListaDatums().Escribe_Linea_G(f));
        // Closed before reading, so that the whole line is in the file.
        f.Cierra();
    }
    // Binary mode keeps the carriage return that the comparison expects.
    std::ifstream in(ruta, std::ios::binary);
    std::string todo((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(todo, "G  WGS 84\r\n");
    std::remove(ruta.c_str());
}

}  // namespace
