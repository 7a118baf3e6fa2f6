// The Lambert conformal conic classes: their own edge cases, and the inspection command beside PROJ.
#include "geodesy/lambert.h"

#include <cmath>
#include <limits>

#include "geodesy/rect_coord.h"
#include "geodesy/tests/prueba_geodesia.h"

namespace {

using Lambert = Geodesia;

// The latitude and longitude of origin must map to the false coordinates, here with the parameters
// the classes carry when built, without any text read. The inverse is held to 2e-8 degrees, about
// 2 mm on the ground.
TEST_F(Lambert, OrigenesDeLosTextosYZonas) {
    TProyeccionLambert_93 l93;
    vector3D p;
    ASSERT_TRUE(l93.Grados_a_Proy(TPuntoGrados(3.0, 46.5), p, Datum("WGS 84")));
    EXPECT_NEAR(p.x, 700000.0, 1e-4);
    EXPECT_NEAR(p.y, 6600000.0, 1e-4);
    TPuntoGrados g;
    ASSERT_TRUE(l93.Proy_a_Grados(p, g, Datum("WGS 84")));
    EXPECT_NEAR(g.lat, 46.5, 2e-8);
    EXPECT_NEAR(g.lon, 3.0, 2e-8);

    TProyeccionLambert_1SP l1;
    // A default object already has usable parameters: origin 18 north, 77 west, and false
    // coordinates 250000 and 150000.
    ASSERT_TRUE(l1.Calcula_Constantes());
    ASSERT_TRUE(l1.Grados_a_Proy(TPuntoGrados(-77.0, 18.0), p, -1));
    EXPECT_NEAR(p.x, 250000.0, 1e-6);
    EXPECT_NEAR(p.y, 150000.0, 1e-6);

    // The south pole has no isometric latitude.
    EXPECT_FALSE(l93.Grados_a_Proy(TPuntoGrados(3.0, -90.0), p, -1));
    EXPECT_FALSE(l1.Grados_a_Proy(TPuntoGrados(3.0, -90.0), p, -1));
}

TEST_F(Lambert, TextosDeParametros) {
    TProyeccionLambert_2SP l;
    DString t6;
    // Number 4 needs six parameters after it; here the false northing is missing.
    t6 = "4,44,49,46.5,3,700000";
    EXPECT_FALSE(l.String_a_Parametros(TPalabrasStr(t6, ",")));
    DString t7;
    t7 = "4,44,49,46.5,3,700000,6600000";
    ASSERT_TRUE(l.String_a_Parametros(TPalabrasStr(t7, ",")));
    DString s;
    l.Parametros_a_String(s);
    // The projection number is not part of the written text. Each value has eight decimals and is
    // followed by a comma, the last one too.
    EXPECT_STREQ(s.c_str(),
                 "44.00000000,49.00000000,46.50000000,3.00000000,700000.00000000,6600000.00000000,");
    EXPECT_STREQ(l.Nombre_Largo().c_str(), "Lambert Conformal Conic");

    DString alt;
    // This text has no 46.5 in it. The expected origin latitude equals the mean of the parallels,
    // (44 + 49) / 2 = 46.5, and also the value that the text before had left in the object.
    alt = "x,123,3,0,700000,6600000,44,49";
    ASSERT_TRUE(l.String_a_Parametros_Alt(TPalabrasStr(alt, ",")));
    EXPECT_DOUBLE_EQ(l.lat0, 46.5);
    EXPECT_DOUBLE_EQ(l.lon0, 3.0);

    // The fixed zones neither write nor read parameters.
    TProyeccionLambert_II z2;
    DString v;
    EXPECT_TRUE(z2.Parametros_a_String(v).IsEmpty());
    // The same short text that the general class refused is accepted here and changes nothing: the
    // false northing is still the zone's own 2200000.
    EXPECT_TRUE(z2.String_a_Parametros(TPalabrasStr(t6, ",")));
    EXPECT_DOUBLE_EQ(z2.falso_norte, 2200000.0);

    TProyeccionLambert_1SP l1;
    DString u;
    // With one parallel the scale comes last and is required; the text without it is refused
    // below.
    u = "5,46.8,2.3,600000,2200000,0.99987742";
    ASSERT_TRUE(l1.String_a_Parametros(TPalabrasStr(u, ",")));
    EXPECT_DOUBLE_EQ(l1.escala, 0.99987742);
    DString u5;
    u5 = "5,46.8,2.3,600000,2200000";
    EXPECT_FALSE(l1.String_a_Parametros(TPalabrasStr(u5, ",")));
}

// Outside parameters give an answer at once, never a hang.
TEST_F(Lambert, ParametrosDegenerados) {
    // Comparisons with NaN are false, so a loop that ends when a difference becomes small would
    // not end on it. The constants must fail, and both conversions must then return false as well.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TProyeccionLambert_2SP l;
    l.lat1 = l.lat2 = nan;
    EXPECT_FALSE(l.Calcula_Constantes());
    vector3D p;
    EXPECT_FALSE(l.Grados_a_Proy(TPuntoGrados(3, 46), p, Datum("WGS 84")));
    TPuntoGrados g;
    EXPECT_FALSE(l.Proy_a_Grados(vector3D(1e6, 1e6, 0), g, Datum("WGS 84")));

    // Equal parallels: the tangent cone.
    l.lat1 = l.lat2 = 46.0;
    l.lat0 = 46.0;
    ASSERT_TRUE(l.Calcula_Constantes());
    EXPECT_NEAR(l.n, std::sin(46.0 * M_PI / 180), 1e-15);

    TProyeccionLambert_93 l93;
    TProyeccionLambert_1SP l1;
    // On the equator the cone constant sin(lat0) is 0 and the cone opens into a cylinder, for
    // which these formulas have no radius.
    l1.lat0 = 0;
    EXPECT_FALSE(l1.Calcula_Constantes());
    l1.lat0 = nan;
    EXPECT_FALSE(l1.Calcula_Constantes());

    // A datum the list does not hold is a false answer, not a container error.
    vector3D q;
    EXPECT_FALSE(l93.Grados_a_Proy(TPuntoGrados(3, 46), q, 9999));
    EXPECT_FALSE(l93.Proy_a_Grados(vector3D(7e5, 6.6e6, 0), g, 9999));
    // Unlike 9999, the datum -1 is accepted, and the origin's northing is the same as with the
    // named WGS 84.
    ASSERT_TRUE(l93.Grados_a_Proy(TPuntoGrados(3, 46.5), q, -1));
    EXPECT_NEAR(q.y, 6600000.0, 1e-4);

    // Far outside the cone the inverse ends, true or false, with finite values when true.
    for (double v : {1e30, -1e30, 0.0, 1e-300}) {
        if (l93.Proy_a_Grados(vector3D(v, v, 0), g, -1)) {
            EXPECT_TRUE(std::isfinite(g.lat) && std::isfinite(g.lon)) << v;
        }
    }
}

TEST_F(Lambert, RectanguloYCopias) {
    TProyeccionLambert_2SP l;
    l.lat1 = -60;
    l.lat2 = -50;
    ASSERT_TRUE(l.Calcula_Constantes());
    TRectCoord r;
    // The corners go west, south, east, north. For a southern cone the northern edge is cut from
    // 80 to -10, while the southern edge at -89 stays.
    r.Set_Grados_WGS84(-10, -89, 10, 80);
    l.Recorta_Rect(r);
    double o, s, e, n;
    r.Get_Grados_WGS84(o, s, e, n);
    EXPECT_NEAR(n, -10.0, 1e-6);
    EXPECT_NEAR(s, -89.0, 1e-6);

    TProyeccionLambert_1SP l1;
    DString u;
    u = "5,46.8,2.3,600000,2200000,0.99987742";
    ASSERT_TRUE(l1.String_a_Parametros(TPalabrasStr(u, ",")));
    // Clona returns a new object that the caller deletes. Exact agreement shows that the
    // parameters read from the text came along and not the defaults.
    TProyeccionVirtual* c = l1.Clona();
    vector3D a, b;
    ASSERT_TRUE(l1.Grados_a_Proy(TPuntoGrados(4.1, 44.2), a, -1));
    ASSERT_TRUE(c->Grados_a_Proy(TPuntoGrados(4.1, 44.2), b, -1));
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_DOUBLE_EQ(a.y, b.y);
    delete c;

    // A cloned fixed zone stays that zone.
    TProyeccionLambert_IV z4;
    // The call goes through the base class, so a missing override would show as another number or
    // as other coordinates.
    TProyeccionVirtual* c4 = z4.Clona();
    EXPECT_EQ(c4->tipo, 11);
    ASSERT_TRUE(z4.Grados_a_Proy(TPuntoGrados(9.0, 42.0), a, Datum("NTF")));
    ASSERT_TRUE(c4->Grados_a_Proy(TPuntoGrados(9.0, 42.0), b, Datum("NTF")));
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_DOUBLE_EQ(a.y, b.y);
    delete c4;
}

TEST(LambertJuez, ComoProj) {
    ASSERT_TRUE(Existe_Programa("proj")) << "proj is needed (scripts/install-deps)";
    ASSERT_TRUE(Existe_Programa("invproj")) << "invproj is needed (scripts/install-deps)";
    // The judge gets the ellipsoid of the French datum by semi-axis and inverse flattening, and
    // the Paris meridian in degrees from Greenwich: 2 degrees 20' 14.025" is 2.337229166666667.
    const std::string ntf = " +a=6378249.2 +rf=293.4660212936269";
    const std::string paris = " +lon_0=2.337229166666667";
    // def is what follows the command, with an optional datum, and proj is the same system for the
    // judge. Numbers 9 and 12 share one definition, so both must give the same grid. Equal
    // parallels and the scaled single parallel cover the tangent cone.
    struct {
        std::string def, proj;
    } casos[] = {
        {"27", "+proj=lcc +lat_1=44 +lat_2=49 +lat_0=46.5 +lon_0=3 +x_0=700000 +y_0=6600000 +ellps=WGS84"},
        {"8 -d NTF", "+proj=lcc +lat_1=48.59852277777778 +lat_2=50.39591166666666 +lat_0=49.5" + paris +
                         " +x_0=600000 +y_0=1200000" + ntf},
        {"9 -d NTF", "+proj=lcc +lat_1=45.898918888888886 +lat_2=47.696014444444444 +lat_0=46.8" + paris +
                         " +x_0=600000 +y_0=2200000" + ntf},
        {"10 -d NTF", "+proj=lcc +lat_1=43.19929138888889 +lat_2=44.99609388888889 +lat_0=44.1" + paris +
                          " +x_0=600000 +y_0=3200000" + ntf},
        {"11 -d NTF", "+proj=lcc +lat_1=41.56038777777778 +lat_2=42.76766333333333 +lat_0=42.165" + paris +
                          " +x_0=234.358 +y_0=4185861.369" + ntf},
        {"12 -d NTF", "+proj=lcc +lat_1=45.898918888888886 +lat_2=47.696014444444444 +lat_0=46.8" + paris +
                          " +x_0=600000 +y_0=2200000" + ntf},
        {"4,35,65,52,10,4000000,2800000",
         "+proj=lcc +lat_1=35 +lat_2=65 +lat_0=52 +lon_0=10 +x_0=4000000 +y_0=2800000 +ellps=WGS84"},
        {"4,46,46,46,3,0,0", "+proj=lcc +lat_1=46 +lat_2=46 +lat_0=46 +lon_0=3 +ellps=WGS84"},
        {"5,46.8,2.337229166666667,600000,2200000,0.99987742",
         "+proj=lcc +lat_1=46.8 +lat_0=46.8" + paris +
             " +k_0=0.99987742 +x_0=600000 +y_0=2200000 +ellps=WGS84"},
    };
    std::string in;
    // Thirty points over France and its surroundings, on both sides of Greenwich and of each
    // central meridian.
    for (double lat : {41.3, 43.0, 45.5, 47.2, 49.9, 51.0})
        for (double lon : {-5.1, 0.0, 2.35, 4.8, 9.5})
            in += std::to_string(lon) + " " + std::to_string(lat) + "\n";
    auto salida = [](const std::string& cmd, const std::string& e) {
        std::vector<std::vector<double>> r;
        for (auto& l : Ejecuta(cmd, e)) r.push_back(Numeros_Linea(l));
        return r;
    };
    for (auto& c : casos) {
        auto q = salida(Quorv() + " coord proj " + c.def, in);
        auto p = salida("proj -f %.6f " + c.proj, in);
        ASSERT_EQ(q.size(), p.size()) << c.def;
        // Two empty answers would have equal sizes and skip the loops below, so at least one row
        // is required.
        ASSERT_FALSE(q.empty());
        std::string xy;
        for (size_t i = 0; i < q.size(); ++i) {
            ASSERT_EQ(q[i].size(), 2u) << c.def << " " << i;
            EXPECT_NEAR(q[i][0], p[i][0], 0.001) << c.def << " " << i;
            EXPECT_NEAR(q[i][1], p[i][1], 0.001) << c.def << " " << i;
            char l[96];
            // Four decimals place the inverse input within 0.05 mm. Both inverses read this same
            // text, so the rounding does not enter the comparison.
            std::snprintf(l, sizeof l, "%.4f %.4f\n", p[i][0], p[i][1]);
            xy += l;
        }
        auto qi = salida(Quorv() + " coord proj " + c.def + " -i", xy);
        auto pi = salida("invproj -f %.10f " + c.proj, xy);
        ASSERT_EQ(qi.size(), pi.size()) << c.def;
        // 2 mm on the ground is about 2e-8 degrees.
        for (size_t i = 0; i < qi.size(); ++i) {
            ASSERT_EQ(qi[i].size(), 2u) << c.def << " " << i;
            EXPECT_NEAR(qi[i][0], pi[i][0], 2e-8) << c.def << " " << i;
            EXPECT_NEAR(qi[i][1], pi[i][1], 2e-8) << c.def << " " << i;
        }
    }
}

}  // namespace
