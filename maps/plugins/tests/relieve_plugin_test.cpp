// Elevation grids of a data plug-in's raster elevation type: the grid opens through the plug-in's
// raster source (its header from the source's metadata text, its samples cell by cell), and a grid
// given no map element makes one of its own to show itself coloured.
#include <fstream>

#include "geodesy/datums.h"
#include "geodesy/rect_coord.h"
#include "graphics/pictures/dib_format.h"
#include "maps/mapa/mapa.h"
#include "maps/plugins/tests/prueba_plugins.h"
#include "maps/relieve/dem.h"

namespace {

class RelievePlugIn : public ProgramaPlugIns {
protected:
    void Arranca_Relieve() {
        Arranca({"QuorvPlugIn_L_Relieve.so"});
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    }
    std::string Rejilla(const char* nombre) {
        const std::string f = carpeta + "/" + nombre;
        std::ofstream(f, std::ios::binary) << "grid";
        return f;
    }
};

TEST_F(RelievePlugIn, AGridOfAPlugInsElevationTypeOpensAndReadsItsSamples) {
    Arranca_Relieve();
    ASSERT_TRUE(errores.IsEmpty()) << errores.c_str();
    Tdem d(nullptr);
    DString error;
    ASSERT_TRUE(d.Lee(TStringNomFitx(Rejilla("grid.fkg").c_str()), error, nullptr)) << error.c_str();
    EXPECT_EQ(d.columnas, 300);
    EXPECT_EQ(d.filas, 200);
    EXPECT_EQ(d.sin_datos, -9999);
    ASSERT_TRUE(d.BitsLoaded());
    // Corners, both sides of the 256-sample cell edge, and a point inside: the plug-in's 10 x + y.
    const struct {
        int x, y;
    } casos[] = {{0, 0}, {299, 199}, {255, 10}, {256, 10}, {17, 150}, {0, 199}};
    for (const auto& c : casos) {
        EXPECT_FLOAT_EQ(d.Muestra(c.x, c.y, -1, nullptr), float(10 * c.x + c.y)) << c.x << "," << c.y;
        // And through a position: the sample's centre answers its own value.
        TPuntoCoord p;
        ASSERT_TRUE(d.Celda_a_Coord(c.x, c.y, p));
        EXPECT_NEAR(d.Altura_Coord(p, kDemCercano, -1.0f, nullptr), float(10 * c.x + c.y), 0.01) << c.x << "," << c.y;
    }
    // Off the grid: no sample.
    EXPECT_FLOAT_EQ(d.Muestra(300, 0, -1, nullptr), float(d.sin_datos));
    // Header only: georeferenced, no samples kept.
    Tdem cabecera(nullptr);
    ASSERT_TRUE(cabecera.Lee_Cabecera(TStringNomFitx(Rejilla("grid2.fkg").c_str()), error)) << error.c_str();
    EXPECT_EQ(cabecera.columnas, 300);
    EXPECT_FALSE(cabecera.BitsLoaded());
}

TEST_F(RelievePlugIn, AGridGivenNoMapElementMakesOneThatShowsItColoured) {
    Arranca_Relieve();
    Tdem d(nullptr);
    DString error;
    ASSERT_EQ(d.Mapa(), nullptr);
    const std::string f = Rejilla("grid.fkg");
    ASSERT_TRUE(d.Lee(TStringNomFitx(f.c_str()), error, nullptr)) << error.c_str();
    TMapa* m = d.Mapa();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetPadre(), &d);
    EXPECT_STREQ(m->nombre.nom_total(), f.c_str());
    ASSERT_NE(m->imagen, nullptr);
    // The map covers the grid's rectangle.
    TRectCoord rd, rm;
    ASSERT_TRUE(d.Incre_Extremos(rd));
    ASSERT_TRUE(m->Incre_Extremos(rm));
    double o1, s1, e1, n1, o2, s2, e2, n2;
    rd.Get_Grados_WGS84(o1, s1, e1, n1);
    rm.Get_Grados_WGS84(o2, s2, e2, n2);
    // The same ground, the map's edges taken at the outer sides of the edge samples: within a few
    // cells (100 m is about 0.0012 degrees of longitude, 0.0009 of latitude) on every side.
    EXPECT_NEAR(o2, o1, 0.005);
    EXPECT_NEAR(s2, s1, 0.005);
    EXPECT_NEAR(e2, e1, 0.005);
    EXPECT_NEAR(n2, n1, 0.005);
    EXPECT_NEAR((e2 - o2) / (e1 - o1), 1.0, 0.05);
    EXPECT_NEAR((n2 - s2) / (n1 - s1), 1.0, 0.05);
    // Its image reads the samples coloured: rising samples give changing colours.
    TDibIG salida;
    TParamsSubTDib p;
    p.dib = &salida;
    p.multithread = 0;
    TRectIG origen(0, 0, 300, 200), destino(0, 0, 150, 100);
    ASSERT_TRUE(m->imagen->Genera_SubTdib2(origen, destino, p)) << p.error.c_str();
    ASSERT_TRUE(salida.Es_Ok(1));
    EXPECT_NE(salida.GetPixel(0, 50).Palabra() & 0xFFFFFFu, salida.GetPixel(149, 50).Palabra() & 0xFFFFFFu);
}

TEST_F(RelievePlugIn, AGridThatServesFewerSamplesThanItsHeaderSaysAndOneWithoutItsPlugInFail) {
    Arranca_Relieve();
    Tdem corta(nullptr);
    DString error;
    EXPECT_FALSE(corta.Lee(TStringNomFitx(Rejilla("short.fkg").c_str()), error, nullptr));
    EXPECT_NE(std::string(error.c_str()).find("do not match its header"), std::string::npos) << error.c_str();
    EXPECT_FALSE(corta.BitsLoaded());
    // A type no loaded plug-in declares stays an unknown file type.
    Tdem otra(nullptr);
    error = "";
    EXPECT_FALSE(otra.Lee(TStringNomFitx(Rejilla("grid.fkq").c_str()), error, nullptr));
    EXPECT_NE(std::string(error.c_str()).find("grid.fkq"), std::string::npos) << error.c_str();
}

}  // namespace
