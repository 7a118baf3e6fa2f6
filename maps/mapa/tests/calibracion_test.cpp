// The calibration of a map: the fit and its fall-backs, the valid points, the automatic UTM zone,
// the offset, the blank canvas, the whole world and the ground scale.
#include <cmath>

#include "maps/mapa/tests/prueba_mapa.h"
#include "maps/mapa/mapa_vacio.h"

namespace {

TPuntoUnion Punto(float px, float py, const TPuntoCoordE& c) {
    TPuntoUnion p;
    p.px = px;
    p.py = py;
    p.coord = c;
    return p;
}

vector2D Pixel_De(const TMapa& m, double lon, double lat) {
    TPuntoCoordE c;
    c.Grados_a_CoordE(TPuntoGrados(lon, lat));
    vector2D px = XY(-1e9, -1e9);
    EXPECT_TRUE(m.CoordE_a_Pixel(c, px, 0));
    return px;
}

}  // namespace

class Calibracion : public MapaPrueba {};

// The fits by the points given: each row's map is geographic in WGS 84; the pixel expected for a
// position tells which fit ran.
TEST_F(Calibracion, FitsByThePointsGiven) {
    struct Caso {
        const char* nombre;
        std::vector<TPuntoUnion> puntos;
        double lon, lat;  // a position
        double px, py;    // its pixel under the fit expected
    };
    const std::vector<Caso> casos = {
        // Two diagonal points: independent x and y scales (10 px per degree east, 20 south); the
        // conformal fit would give (150, 50) here.
        {"two points, method 1",
         {Punto(0, 0, Grados(0, 10)), Punto(100, 200, Grados(10, 0))},
         10,
         10,
         100,
         0},
        // Two points on one parallel: the conformal fit (the same scale north and south).
        {"one parallel, conformal", {Punto(0, 0, Grados(0, 0)), Punto(100, 0, Grados(10, 0))}, 5, -5, 50, 50},
        // Three collinear points: the two-point fit of the first two.
        {"collinear, first two",
         {Punto(0, 0, Grados(0, 10)), Punto(100, 200, Grados(10, 0)), Punto(50, 100, Grados(5, 5))},
         2,
         8,
         20,
         40},
        // A point at x -0.6 is left out (so the third one decides); at -0.5 it takes part.
        {"x -0.6 ignored",
         {Punto(-0.6f, 0, Grados(50, 50)), Punto(0, 0, Grados(0, 10)), Punto(100, 200, Grados(10, 0))},
         5,
         5,
         50,
         100},
        // With the point at -0.5 the three points fix an affine map; without it x would be 50.
        {"x -0.5 used",
         {Punto(-0.5f, 0, Grados(-1, 10)), Punto(100, 0, Grados(10, 10)), Punto(0, 200, Grados(0, 0))},
         5,
         0,
         5 * 100.5 / 11,
         200},
    };
    for (const Caso& c : casos) {
        TMapa m(nullptr);
        ASSERT_TRUE(m.proyeccion.Set_Tipo(1));
        m.datum = 0;
        m.puntos = c.puntos;
        DString error;
        ASSERT_TRUE(m.Calcula_Proyecciones(error)) << c.nombre << ": " << error.c_str();
        ASSERT_TRUE(m.Calcula_Matrices()) << c.nombre;
        vector2D px = Pixel_De(m, c.lon, c.lat);
        EXPECT_NEAR(px.x, c.px, 1e-6) << c.nombre;
        EXPECT_NEAR(px.y, c.py, 1e-6) << c.nombre;
        // Back again through the inverse matrix.
        TPuntoCoordE e;
        ASSERT_TRUE(m.Pixel_a_Coord(px, e, 0));
        EXPECT_NEAR(e.x, c.lon, 1e-9) << c.nombre;
        EXPECT_NEAR(e.y, c.lat, 1e-9) << c.nombre;
    }
}

TEST_F(Calibracion, RefusedPointsAndTheirTexts) {
    // Fewer than two slots: false without a text.
    {
        TMapa m(nullptr);
        m.proyeccion.Set_Tipo(1);
        m.puntos.resize(1);
        DString error;
        EXPECT_FALSE(m.Calcula_Proyecciones(error));
        EXPECT_TRUE(error.IsEmpty());
    }
    // One valid point, or points that are not numbers: refused before the fit.
    const float nan = std::nanf("");
    for (float x : {-3.0f, nan}) {
        TMapa m(nullptr);
        m.proyeccion.Set_Tipo(1);
        m.datum = 0;
        m.puntos = {Punto(0, 0, Grados(0, 0)), Punto(x, 10, Grados(1, 1))};
        DString error;
        EXPECT_FALSE(m.Calcula_Proyecciones(error));
        EXPECT_STREQ(error.c_str(), "Map with wrong calibration points");
        EXPECT_FALSE(m.Calcula_Matrices());
    }
}

TEST_F(Calibracion, ZoneOfAZonelessUTMCalibration) {
    // Zone 0 takes the zone of the valid points' mean position (31 at 2.5E); one valid point
    // leaves it unset.
    for (int validos : {2, 1}) {
        TMapa m(nullptr);
        DString error;
        ASSERT_TRUE(m.proyeccion.String_a_Proyeccion("0,UTM,31,N", error));
        char sin_zona[2] = {0, 'N'};
        m.proyeccion.Set_Zona(sin_zona);
        m.datum = 0;
        m.puntos = {Punto(0, 0, Grados(2, 41)), Punto(validos == 2 ? 100.0f : -5.0f, 100, Grados(3, 40))};
        m.Calcula_Proyecciones(error);
        char par[2];
        m.proyeccion.Get_Zona(par);
        EXPECT_EQ(par[0], validos == 2 ? 31 : 0) << validos;
    }
}

TEST_F(Calibracion, AnOffsetShiftsTheImageAgainstTheGround) {
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(m.proyeccion.String_a_Proyeccion("0,UTM,31,N", error));
    m.datum = 0;
    TPuntoUTM a, b;
    a.zona = b.zona = 31;
    a.banda = b.banda = 'T';
    a.x = 430000, a.y = 4600000, b.x = 431000, b.y = 4599000;
    m.puntos.resize(2);
    m.puntos[0].px = m.puntos[0].py = 0;
    m.puntos[1].px = m.puntos[1].py = 100;
    m.puntos[0].coord.UTM_a_CoordE(a);
    m.puntos[1].coord.UTM_a_CoordE(b);
    ASSERT_TRUE(m.Calcula_Proyecciones(error));
    ASSERT_TRUE(m.Calcula_Matrices());
    vector2D sin;
    m.Proy_a_Pixel(XY(430500, 4599500), sin);
    m.offset_x = 100;
    ASSERT_TRUE(m.Calcula_Matrices());
    vector2D con, proy;
    m.Proy_a_Pixel(XY(430500, 4599500), con);
    // The same image feature now answers a point 100 units further east.
    m.Pixel_a_Proy(sin, proy);
    EXPECT_NEAR(proy.x, 430600, 1e-6);
    EXPECT_NEAR(proy.y, 4599500, 1e-6);
    EXPECT_NEAR(con.x, sin.x - 10, 1e-6);
}

TEST_F(Calibracion, BlankMapsOverARectangle) {
    // 10,000 by 5,000 m of UTM 31N with W = H = 1000: squares of 10 m, 1000 x 500 pixels.
    TProyeccion utm;
    DString error;
    ASSERT_TRUE(utm.String_a_Proyeccion("0,UTM,31,N", error));
    TPuntoCoord c1, c2;
    TPuntoUTM u1, u2;
    u1.zona = u2.zona = 31;
    u1.banda = u2.banda = 'T';
    u1.x = 430000, u1.y = 4600000, u2.x = 440000, u2.y = 4605000;
    c1.UTM_a_Coord(u1);
    c2.UTM_a_Coord(u2);
    {
        TMapa m(nullptr);
        ASSERT_TRUE(Calibra_Mapa_Vacio(m, c1, c2, 1000, 1000, &utm));
        EXPECT_EQ(m.ancho, 1000);
        EXPECT_NEAR(m.alto, 500, 1);
        EXPECT_NEAR(m.puntos[0].px, 0, 1e-3);
        EXPECT_NEAR(m.puntos[0].py, 500, 0.1);
        EXPECT_NEAR(m.puntos[1].px, 1000, 1e-3);
        EXPECT_NEAR(m.puntos[1].py, 0, 1e-3);
        EXPECT_TRUE(m.virtual_);
        EXPECT_TRUE(m.Es_Vacio());
        EXPECT_STREQ(m.nombre.nom_total(), Texto_Idioma("Mapas", 143).c_str());
        EXPECT_EQ(m.proyeccion.Get_Tipo(), 0);
    }
    // A map of its own calibrated over the same rectangle keeps its name and its picture.
    {
        TMapa m(nullptr);
        m.nombre = "/maps/own.imp";
        m.fichero_imagen = "/maps/own.png";
        ASSERT_TRUE(m.Calibra_Rectangulo(c1, c2, 1000, 1000, &utm));
        EXPECT_EQ(m.ancho, 1000);
        EXPECT_NEAR(m.alto, 500, 1);
        EXPECT_FALSE(m.virtual_);
        EXPECT_STREQ(m.nombre.nom_total(), "/maps/own.imp");
        EXPECT_STREQ(m.fichero_imagen.nom_total(), "/maps/own.png");
    }
    // Corners beyond 8,000,000 m of northing: geographic even when Mercator is asked for.
    TProyeccion mercator;
    ASSERT_TRUE(mercator.Set_Tipo(2));
    TPuntoCoord n1, n2;
    n1.Grados_a_Coord(TPuntoGrados(10, 70));
    n2.Grados_a_Coord(TPuntoGrados(20, 80));
    TMapa lejos(nullptr);
    ASSERT_TRUE(lejos.Calibra_Rectangulo(n1, n2, 1000, 1000, &mercator));
    EXPECT_EQ(lejos.proyeccion.Get_Tipo(), 1);
    // Nearer the equator the projection asked for is used.
    n1.Grados_a_Coord(TPuntoGrados(10, 40));
    n2.Grados_a_Coord(TPuntoGrados(20, 45));
    TMapa cerca(nullptr);
    ASSERT_TRUE(cerca.Calibra_Rectangulo(n1, n2, 1000, 1000, &mercator));
    EXPECT_EQ(cerca.proyeccion.Get_Tipo(), 2);
}

TEST_F(Calibracion, TheWholeWorldAndItsScaleFromTheEquator) {
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(Lee(m, Carpeta_Fixtures() + "/world.imp", error)) << error.c_str();
    EXPECT_TRUE(m.mundo);
    // 180 pixels between 90W and 90E on the equator, over half its length.
    double a = ListaDatums().Get_Datum(0)->a;
    EXPECT_NEAR(m.Pixels_Por_Metro(0), 180.0 / (M_PI * a), 1e-12);
    // -179 to 179 and -80 to 80 is the whole world too; a continent is not.
    struct Caso {
        double oeste, este, sur, norte;
        bool mundo;
    };
    for (const Caso& c :
         {Caso{-179, 179, -80, 80, true}, Caso{-170, 179, -80, 80, false}, Caso{-179, 179, -60, 80, false}}) {
        TMapa r(nullptr);
        r.proyeccion.Set_Tipo(1);
        r.datum = 0;
        r.ancho = 358, r.alto = 160;
        r.puntos = {Punto(0, 0, Grados(c.oeste, c.norte)), Punto(358, 160, Grados(c.este, c.sur))};
        ASSERT_TRUE(r.Calcula_Proyecciones(error));
        ASSERT_TRUE(r.Calcula_Matrices());
        r.Comprueba_Mundo();
        EXPECT_EQ(r.mundo, c.mundo) << c.oeste << " " << c.sur;
    }
}

TEST_F(Calibracion, GroundScaleCoincidentPixelsAndRecalibration) {
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(m.proyeccion.String_a_Proyeccion("0,UTM,31,N", error));
    m.datum = 0;
    TPuntoUTM a, b;
    a.zona = b.zona = 31;
    a.banda = b.banda = 'T';
    a.x = 500000, a.y = 4600000, b.x = 501000, b.y = 4600000;
    m.puntos.resize(2);
    m.puntos[0].coord.UTM_a_CoordE(a);
    m.puntos[1].coord.UTM_a_CoordE(b);
    // Both points on one pixel: 1.0, and nothing kept.
    m.puntos[0].px = m.puntos[1].px = 10;
    m.puntos[0].py = m.puntos[1].py = 10;
    ASSERT_TRUE(m.Calcula_Proyecciones(error));
    EXPECT_FLOAT_EQ(m.Pixels_Por_Metro(0), 1.0f);
    EXPECT_FLOAT_EQ(m.pixels_por_metro, -1.0f);
    // 1000 px over 1000 m on the central meridian (scale 0.9996): about 1 px per metre.
    m.puntos[1].px = 1010;
    ASSERT_TRUE(m.Calcula_Matrices());
    float antes = m.Pixels_Por_Metro(0);
    EXPECT_NEAR(antes, 1.0, 0.001);
    // Fitted again with half the pixels, the map answers its new scale.
    m.puntos[1].px = 510;
    ASSERT_TRUE(m.Calcula_Matrices());
    EXPECT_NEAR(m.Pixels_Por_Metro(0), antes / 2, 1e-4);
    EXPECT_NEAR(m.Metros_Por_Pixel(), 2.0 / antes, 1e-3);
}
