// OziExplorer map files: the fixtures, point lines, the scale factor, corners and outline, the
// image name of another system, the fall-back to UTM and the reader's texts.
#include <cmath>

#include "base/files/fitx_utils.h"
#include "maps/mapa/tests/prueba_mapa.h"

namespace {

// The four %s take, in this order, the image name, the datum, the scale factor line and the
// projection. Ozi must pass its arguments in the same order.
const char kCabecera[] =
    "OziExplorer Map Data File Version 2.2\r\nprueba\r\n%s\r\n1 ,Map Code,\r\n%s,WGS 84,   0.0000,   "
    "0.0000,WGS 84\r\n"
    "%s\r\nReserved 2\r\nMagnetic Variation,,,E\r\nMap "
    "Projection,%s,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\r\n";

// Takes longitude first but writes latitude first, as the line format has it. The sign becomes a
// hemisphere letter and the fraction decimal minutes: 41.6 gives 41, 36.000000, N and -3.25 gives
// 3, 15.000000, W. The grid fields stay blank, so the point counts by its degrees.
std::string Punto_Grados(int n, int px, int py, double lon, double lat) {
    char t[256];
    // Truncates the absolute value, so the minutes come out positive for south and west too.
    int la = static_cast<int>(std::fabs(lat)), lo = static_cast<int>(std::fabs(lon));
    std::snprintf(
        t, sizeof t,
        "Point%02d,xy,%5d,%5d,in, deg,%4d,%10.6f,%c,%4d,%10.6f,%c, grid,   ,           ,           ,N\r\n", n,
        px, py, la, (std::fabs(lat) - la) * 60, lat < 0 ? 'S' : 'N', lo, (std::fabs(lon) - lo) * 60,
        lon < 0 ? 'W' : 'E');
    return t;
}

std::string Ozi(const char* imagen, const std::string& cuerpo, const char* msf = "Reserved 1",
                const char* datum = "WGS 84", const char* proyeccion = "Latitude/Longitude") {
    // Only the header has to fit in this buffer; snprintf would cut a longer one. The body is
    // appended afterwards as a string and may have any length.
    char t[1024];
    std::snprintf(t, sizeof t, kCabecera, imagen, datum, msf, proyeccion);
    return t + cuerpo;
}

// Corners clockwise from the top left: 200 x 150 pixels over 0.4 by 0.3 degrees, or 0.002 degrees
// per pixel on both axes, which a linear calibration fits. Another oeste_ll shifts the lower left
// corner alone and spoils that fit.
std::string Cuatro_Puntos(double oeste_ll = 2.0) {
    return Punto_Grados(1, 0, 0, 2.0, 41.6) + Punto_Grados(2, 200, 0, 2.4, 41.6) +
           Punto_Grados(3, 200, 150, 2.4, 41.3) + Punto_Grados(4, 0, 150, oeste_ll, 41.3);
}

}  // namespace

class OziExplorer : public MapaPrueba {};

TEST_F(OziExplorer, TheFixturesRead) {
    for (const TFixtureOzi& f : Fixtures_Ozi()) {
        TMapa m(nullptr);
        DString error;
        ASSERT_TRUE(Lee(m, Carpeta_Fixtures() + "/" + f.base + ".map", error))
            << f.base << ": " << error.c_str();
        EXPECT_EQ(m.ancho, f.ancho) << f.base;
        EXPECT_EQ(m.alto, f.alto) << f.base;
        EXPECT_EQ(m.proyeccion.Get_Tipo(), f.geografica ? 1 : 0) << f.base;
        EXPECT_EQ(m.metodo, f.geografica ? 1 : 0) << f.base;
        EXPECT_STREQ(m.fichero_imagen.nom_total(), (Carpeta_Fixtures() + "/" + f.base + ".png").c_str());
        EXPECT_EQ(m.datum, ListaDatums().Busca_Datum("WGS 84"));
        // Checked from both sides: a fixture not marked exact must show a real residual, so an
        // error wrongly left at zero fails too.
        if (f.exacta)
            EXPECT_LT(m.error_calibracion, 1e-6) << f.base;
        else
            EXPECT_GT(m.error_calibracion, 1e-6) << f.base;
    }
}

TEST_F(OziExplorer, PointLines) {
    TProyeccion geo;
    ASSERT_TRUE(geo.Set_Tipo(1));
    struct Caso {
        std::string linea;
        bool ok;
        double px, py, x, y;
    };
    // The last argument of the reader, 2.0, divides the pixels: 10, 20 becomes 5, 10. Degrees and
    // minutes join with the hemisphere's sign, so 45 30.0 S is y = -45.5 and 3 15.0 W is x =
    // -3.25. A blank pixel field or a line cut off after "grid" is refused.
    const Caso casos[] = {
        {"Point01,xy,  10,  20,in, deg,  45, 30.0,S,   3, 15.0,W, grid,   ,     ,     ,N", true, 5, 10, -3.25,
         -45.5},
        {"Point02,xy,  10,  20,in, deg,  45, 30.0,N,   3, 15.0,E, grid,   ,     ,     ,N", true, 5, 10, 3.25,
         45.5},
        {"Point03,xy,    ,  20,in, deg,  45, 30.0,N,   3, 15.0,E, grid,   ,     ,     ,N", false, 0, 0, 0, 0},
        {"Point04,xy,  10,  20,in, deg,  45, 30.0,N,   3, 15.0,E, grid", false, 0, 0, 0, 0},
        // A grid point in UTM: zone 31, northern.
        {"Point05,xy,  10,  20,in, deg,    ,     ,N,    ,     ,E, grid,  31,431000,4600000,N", true, 5, 10,
         431000, 4600000},
        // No zone, or an easting of 0: not usable.
        {"Point06,xy,  10,  20,in, deg,    ,     ,N,    ,     ,E, grid,    ,431000,4600000,N", false, 0, 0, 0,
         0},
        {"Point07,xy,  10,  20,in, deg,    ,     ,N,    ,     ,E, grid,  31,0,4600000,N", false, 0, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        TPuntoUnion p;
        EXPECT_EQ(p.Lee_Linea_OziExplorer(DString(c.linea.c_str()), geo, 0, 2.0), c.ok) << c.linea;
        // For a refused line only the result counts; nothing is asked of the point's fields.
        if (!c.ok) continue;
        EXPECT_FLOAT_EQ(p.px, c.px);
        EXPECT_FLOAT_EQ(p.py, c.py);
        EXPECT_NEAR(p.coord.x, c.x, 1e-9) << c.linea;
        EXPECT_NEAR(p.coord.y, c.y, 1e-9) << c.linea;
    }
}

TEST_F(OziExplorer, ScaleFactorCornersAndOutline) {
    // These corners reach 400 x 300, beyond the 200 x 150 of the calibration points, so the size
    // expected below shows which of the two it was taken from.
    const std::string mmpxy = "MMPXY,1,0,0\r\nMMPXY,2,400,0\r\nMMPXY,3,400,300\r\nMMPXY,4,0,300\r\n";
    const std::string mmpll3 = "MMPLL,1,2.0,41.6\r\nMMPLL,2,2.4,41.6\r\nMMPLL,3,2.4,41.3\r\n";
    struct Caso {
        const char* nombre;
        const char* msf;
        std::string extra;
        int ancho, alto, poligono;
    };
    // A factor of 2 turns 2000 x 1000 into 1000 x 500. Dividing by 0.001 would give 2000000 x
    // 1000000, but that factor leaves the size as it is. The outline needs all four MMPLL corners:
    // with three it has no points, though the MMPXY lines still give the size.
    const Caso casos[] = {
        {"MSF 2 halves the pixels", "MSF,2", "IWH,Map Image Width/Height,2000,1000\r\n", 1000, 500, 0},
        {"MSF 0.001 counts as 1", "MSF,0.001", "IWH,Map Image Width/Height,2000,1000\r\n", 2000, 1000, 0},
        {"three MMPLL set no outline", "Reserved 1", mmpxy + mmpll3, 400, 300, 0},
        {"four set it", "Reserved 1", mmpxy + mmpll3 + "MMPLL,4,2.0,41.3\r\n", 400, 300, 4},
        {"no size: the points' largest pixel", "Reserved 1", "", 200, 150, 0},
    };
    for (const Caso& c : casos) {
        std::string f = Escribe_Texto("escala.map", Ozi("ll4.png", Cuatro_Puntos() + c.extra, c.msf));
        TMapa m(nullptr);
        DString error;
        ASSERT_TRUE(m.Lee_OziExplorer(TStringNomFitx(f.c_str()), error)) << c.nombre << ": " << error.c_str();
        EXPECT_EQ(m.ancho, c.ancho) << c.nombre;
        EXPECT_EQ(m.alto, c.alto) << c.nombre;
        EXPECT_EQ(m.poligono.Num_Puntos(), c.poligono) << c.nombre;
        EXPECT_FALSE(m.poligono_propio) << c.nombre;
    }
}

TEST_F(OziExplorer, AnImageNamedOnAnotherSystemIsFoundBesideTheMap) {
    std::string carpeta = Carpeta_Mapa() + "/otra";
    std::filesystem::create_directories(carpeta);
    std::ofstream(carpeta + "/topo.png") << "x";
    std::string f = carpeta + "/topo.map";
    // The temporary stream closes at the end of the statement, so the text is on disk before Lee
    // opens it. The name differs from topo.png in its folder and in its case; the checks below ask
    // for the map's folder and a file that exists.
    std::ofstream(f, std::ios::binary) << Ozi("C:\\Maps\\TOPO.PNG", Cuatro_Puntos());
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(Lee(m, f, error)) << error.c_str();
    EXPECT_EQ(std::string(m.fichero_imagen.npath().c_str()), carpeta);
    EXPECT_TRUE(TFitxUtils::Verifica_Existencia_Archivo(m.fichero_imagen)) << m.fichero_imagen.nom_total();
    // Without a file beside it the name stays as written.
    std::ofstream(f, std::ios::binary) << Ozi("C:\\Maps\\OTHER.PNG", Cuatro_Puntos());
    TMapa n(nullptr);
    ASSERT_TRUE(Lee(n, f, error)) << error.c_str();
    EXPECT_STREQ(n.fichero_imagen.nom_total(), "C:\\Maps\\OTHER.PNG");
}

TEST_F(OziExplorer, ALargeGeographicErrorIsReadAgainInUTM) {
    // Moves the lower left corner from 2.0 to 2.3 degrees, 150 pixels at 0.002 degrees each. Three
    // points already fix a linear calibration, so the fourth cannot agree with it and the error
    // grows large.
    std::string f = Escribe_Texto("torcido.map", Ozi("ll4.png", Cuatro_Puntos(2.3)));
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(Lee(m, f, error)) << error.c_str();
    EXPECT_EQ(m.proyeccion.Get_Tipo(), 0);
    char zona[2];
    m.proyeccion.Get_Zona(zona);
    // The zone is a number held in a char, not text: 31 itself, not the digit '3'. Longitudes 2.0
    // to 2.4 lie in zone 31, which runs from 0 to 6 degrees east.
    EXPECT_EQ(zona[0], 31);
}

TEST_F(OziExplorer, TheReadersTexts) {
    struct Caso {
        const char* nombre;
        std::string texto;
        std::string error;
    };
    // Each text has one thing wrong and the rest valid, so the message can only come from that
    // check. The datum and projection messages end with the name as the file wrote it.
    const Caso casos[] = {
        {"not OziExplorer", "Some Other Map File\r\n", "This .MAP seems not to be an OziExplorer map file"},
        {"one usable point", Ozi("ll4.png", Punto_Grados(1, 0, 0, 2, 41)),
         "Error: Could not read 2 calibration points."},
        {"unknown datum", Ozi("ll4.png", Cuatro_Puntos(), "Reserved 1", "Nowhere 1900"),
         std::string(Texto_Idioma("DuvidAZI", 56).c_str()) + "Nowhere 1900"},
        {"unknown projection", Ozi("ll4.png", Cuatro_Puntos(), "Reserved 1", "WGS 84", "Nowhere Conic"),
         "Error reading MAP file: projection not compatible with Quorv-GPS: Nowhere Conic"},
    };
    for (const Caso& c : casos) {
        TMapa m(nullptr);
        DString error;
        EXPECT_FALSE(Lee(m, Escribe_Texto("texto.map", c.texto), error)) << c.nombre;
        EXPECT_STREQ(error.c_str(), c.error.c_str()) << c.nombre;
    }
    // A missing file has its own text, distinct from that of a file which opens but is not
    // OziExplorer's.
    TMapa m(nullptr);
    DString error;
    EXPECT_FALSE(Lee(m, Carpeta_Mapa() + "/none.map", error));
    EXPECT_STREQ(error.c_str(), "Map file not found.");
}

TEST_F(OziExplorer, TheImageLineIsReadInWindows1252UnlessAMarkSaysOtherwise) {
    struct Caso {
        std::string bom, linea, nombre;
    };
    // The same name in two encodings: é is the single byte E9 in Windows-1252 and C3 A9 in UTF-8.
    // Both must come out as UTF-8.
    for (const Caso& c : {Caso{"", "caf\xe9.png", "caf\xc3\xa9.png"},
                          Caso{"\xEF\xBB\xBF", "caf\xc3\xa9.png", "caf\xc3\xa9.png"}}) {
        // The mark goes before the whole header, so this also checks that the first line is still
        // recognised with three bytes in front of it.
        std::string f = Escribe_Texto("cp.map", c.bom + Ozi(c.linea.c_str(), Cuatro_Puntos()));
        TMapa m(nullptr);
        DString error;
        ASSERT_TRUE(Lee(m, f, error)) << error.c_str();
        EXPECT_STREQ(m.fichero_imagen.nom_fitx_ext(), c.nombre.c_str());
    }
}
