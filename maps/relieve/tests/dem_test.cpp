// The elevation grid: its header text, its interpolations over a small CDEM written by the CDEM
// writer, its catalogue record, and header-only and full opens.
#include <cmath>

#include "base/files/fichero_kvx_datos.h"
#include "maps/relieve/dem.h"
#include "maps/relieve/tests/prueba_relieve.h"

using namespace prueba_relieve;

namespace {

// A 4 x 3 grid of 100 m cells whose upper-left sample's centre is (400050, 4600050).
constexpr double kX0 = 400050, kY0 = 4600050;

// Writes f(column, row) as a 4 x 3 grid and returns its path. The file name is fixed, so a second
// call with the same directory replaces the first grid.
std::string Dem(const std::string& dir, const std::function<int(int, int)>& f, int nodata = -9999) {
    const std::string fichero = dir + "/g.cdem";
    Escribe_Cdem(fichero, Rejilla(4, 3, 100, kX0, kY0, f, nodata));
    return fichero;
}

// Takes the point in samples, not metres, and subtracts the row because rows run southwards: (0.5,
// 0.5) becomes (400100, 4600000), midway between the first four samples.
float Interpola(Tdem& d, double columna, double fila, int tipo, float defecto = -9999.0f) {
    return d.Altura_Interpolada(vector2D::XY(kX0 + columna * 100, kY0 - fila * 100), tipo, defecto, -1, nullptr);
}

}  // namespace

// The texts are parsed with no file behind them. The accepted ones cover CRLF and LF line ends,
// both letter cases and a closing newline; the one refused as too large would need 100000 x 100000
// x 2 = 20,000,000,000 bytes, more than a 32-bit size can hold.
TEST_F(Relieve, HeaderTextCases) {
    struct Caso {
        const char* que;
        const char* texto;
        const char* error;  // empty: accepted
    } casos[] = {
        {"keyword header", "NCOLS 4\r\nNROWS 3\r\nNBITS 16\r\nBYTEORDER I\r\nULXMAP 10\r\nULYMAP 20\r\nXDIM 2\r\nYDIM 2", ""},
        {"small letters", "ncols 4\nnrows 3\nbyteorder lsbfirst\nulxmap 10\nulymap 20\nxdim 2\nydim 2\n", ""},
        {"no rows", "NCOLS 4\nNROWS 0\nXDIM 1\nYDIM 1", "Wrong HDR format, no NROWS or NCOLS defined."},
        {"unknown byte order", "NCOLS 4\nNROWS 3\nBYTEORDER X", "Error in BYTEORDER DEM HDR"},
        {"one word", "NCOLS\nNROWS 3", "Error 1 in DEM HDR"},
        {"a blank line inside", "NCOLS 4\n\nNROWS 3", "Error 1 in DEM HDR"},
        {"not a number", "NCOLS 4\nNROWS 3,5", "Error 1 in DEM HDR"},
        {"eight bits", "NCOLS 4\nNROWS 3\nNBITS 8", "NBITS 8 is not supported in DEM HDR: only 16-bit samples are read"},
        {"too large", "NCOLS 100000\nNROWS 100000\nNBITS 16", "The DEM HDR gives a grid too large to read: 100000 x 100000"},
        {"zero cell", "NCOLS 4\nNROWS 3\nXDIM 0", "Error in dx or dy value"},
        {"infinite cell", "NCOLS 4\nNROWS 3\nYDIM inf", "Error 1 in DEM HDR"},
    };
    for (const Caso& c : casos) {
        // A new grid and message for each case, so nothing parsed earlier can satisfy or spoil the
        // next.
        Tdem d(nullptr);
        DString error;
        const bool ok = d.Lee_Cabecera_HDR(DString(c.texto), error);
        EXPECT_EQ(ok, *c.error == 0) << c.que << ": " << error.c_str();
        if (*c.error) {
            EXPECT_STREQ(error.c_str(), c.error) << c.que;
        }
    }
    Tdem d(nullptr);
    DString error;
    // YLLCORNER comes before YDIM, so the top can only be worked out once the later keywords are
    // known: 100 + 2 x 10 = 120. With no ULXMAP the left side is 0 and the right one 3 x 10 = 30.
    // NBITS is absent too, and 4 samples of 2 bytes make a row of 8.
    ASSERT_TRUE(d.Lee_Cabecera_HDR(DString("byteorder lsbfirst\nNCOLS 4\nNROWS 3\nYLLCORNER 100\nYDIM 10\nXDIM 10"), error));
    EXPECT_TRUE(d.lsb_primero);
    EXPECT_DOUBLE_EQ(d.y_arriba, 120.0) << "y top from YLLCORNER: y bottom + (NROWS - 1) YDIM";
    EXPECT_DOUBLE_EQ(d.x_derecha, 30.0);
    EXPECT_EQ(d.bytes_fila, 8);
}

TEST_F(Relieve, MetadataNeedsItsSeparatorAndAKeywordProjection) {
    Tdem d(nullptr);
    DString error;
    EXPECT_FALSE(d.Lee_Metadatos(DString("NCOLS 4\nNROWS 3"), error));
    EXPECT_STREQ(error.c_str(), "Error reading metadata of cdem, separator not found");
    // A separator at the very start leaves no header text before it and is refused like a missing
    // one.
    EXPECT_FALSE(d.Lee_Metadatos(DString("|Projection UTM"), error));
    EXPECT_STREQ(error.c_str(), "Error reading metadata of cdem, separator not found");
    // Header and separator are both present here, so the refusal comes from the projection text.
    EXPECT_FALSE(d.Lee_Metadatos(DString("NCOLS 4\nNROWS 3|PROJCS[\"x\"]"), error));
    EXPECT_STREQ(error.c_str(), "The projection of the DEM is not in the keyword form");
}

TEST_F(Relieve, HeaderOnlyAndFullOpens) {
    // Row and column land in different digits, so swapped indices would show: (3, 2) must read
    // 203.
    const std::string f = Dem(Carpeta("abre"), [](int x, int y) { return 100 * y + x; });
    Tdem cabecera(nullptr);
    DString error;
    ASSERT_TRUE(cabecera.Lee_Cabecera(TStringNomFitx(f.c_str()), error)) << error.c_str();
    EXPECT_EQ(cabecera.columnas, 4);
    EXPECT_EQ(cabecera.filas, 3);
    EXPECT_FALSE(cabecera.BitsLoaded());
    EXPECT_EQ(cabecera.Muestra(1, 1, -1, nullptr), -1.0f) << "no reader: -1";
    EXPECT_NEAR(cabecera.celda_metros, 100.0f, 1.0f);
    Tdem d(nullptr);
    ASSERT_TRUE(d.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, false, "/nofilter")) << error.c_str();
    EXPECT_TRUE(d.BitsLoaded());
    EXPECT_EQ(d.Muestra(3, 2, -1, nullptr), 203.0f);
    d.CloseBits();
    EXPECT_FALSE(d.BitsLoaded());
    // OpenBits gets no path: it has to find the samples again from what the object kept after
    // closing them.
    ASSERT_TRUE(d.OpenBits(error, nullptr, "/nofilter"));
    EXPECT_EQ(d.Muestra(2, 1, -1, nullptr), 102.0f);
    Tdem x(nullptr);
    // The test wrote no file of this name. The failed open must name it in the message and leave
    // no samples loaded.
    EXPECT_FALSE(x.LeeEx(TStringNomFitx((std::string(f) + ".txt").c_str()), error, nullptr, false, nullptr));
    EXPECT_NE(std::string(error.c_str()).find("g.cdem.txt"), std::string::npos) << error.c_str();
    EXPECT_FALSE(x.BitsLoaded());
}

TEST_F(Relieve, AGeographicGridsCellSizeComesFromItsExtent) {
    // 3 arc-second cells from 7 E 44 N. A geographic grid's cell in metres is its extent's: the width
    // along the parallel nearer the equator on the datum's semi-major axis, the height the UTM
    // northings' difference of the two corners (each in its own zone, here 32), shared by the columns
    // and rows. PROJ gives the northings.
    constexpr int kCols = 120, kRows = 90;
    // 1/1200 of a degree is 3/3600, that is, 3 arc-seconds.
    constexpr double kPaso = 1.0 / 1200, kLon = 7.0, kLat = 44.0;
    TRejillaBIL r = Rejilla(kCols, kRows, kPaso, kLon, kLat, [](int x, int y) { return 300 + x + y; });
    r.prj = "Projection GEOGRAPHIC\r\nDatum WGS 84\r\nUnits DD";
    const std::string f = Carpeta("geografica") + "/g.cdem";
    Escribe_Cdem(f, r);
    // The corners are sample centres, so 120 columns span 119 steps, 119 / 1200 = 0.09917 degrees,
    // and 90 rows span 89 / 1200 = 0.07417 degrees.
    const double este = kLon + (kCols - 1) * kPaso, sur = kLat - (kRows - 1) * kPaso;
    int estado = 0;
    std::ostringstream esquinas;
    esquinas.precision(17);
    // South-west corner first, then north-east, each with longitude before latitude; 17 digits
    // carry the doubles through text without loss.
    esquinas << kLon << " " << sur << "\n" << este << " " << kLat << "\n";
    const auto utm = Lineas(Ejecuta("cs2cs -f %.4f +proj=longlat +datum=WGS84 +to +proj=utm +zone=32 +datum=WGS84",
                                    estado, esquinas.str()));
    ASSERT_EQ(estado, 0) << "cs2cs (proj-bin) is needed";
    ASSERT_EQ(utm.size(), 2u);
    double x1, y1, x2, y2;
    std::istringstream(utm[0]) >> x1 >> y1;
    std::istringstream(utm[1]) >> x2 >> y2;
    // The southern edge is the one nearer the equator in this hemisphere, hence cos(sur). The
    // width is about 7951 m, and dividing it by the 120 columns, not the 119 steps, gives about
    // 66.3 m a cell, which is then averaged with the cell height.
    const double ancho = std::cos(sur * M_PI / 180) * 6378137.0 * (este - kLon) * M_PI / 180;
    const double esperado = (ancho / kCols + std::fabs(y2 - y1) / kRows) / 2;
    // Both kinds of open must give the same size, since it follows from the header alone.
    for (const bool completo : {false, true}) {
        Tdem d(nullptr);
        DString error;
        ASSERT_TRUE(d.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, !completo, "/nofilter")) << error.c_str();
        EXPECT_NEAR(d.celda_metros, esperado, 0.01) << (completo ? "full" : "header only");
        // The scale is the reciprocal of the cell size; its tolerance is the same 0.01 m carried
        // through 1/x, whose slope is 1/x squared in magnitude.
        EXPECT_NEAR(d.Escala(), 1 / esperado, 0.01 / (esperado * esperado));
        if (completo) {
            EXPECT_EQ(d.Muestra(5, 7, -1, nullptr), 312.0f);
        }
    }
}

TEST_F(Relieve, InterpolationCases) {
    const std::string dir = Carpeta("interpola");
    Tdem d(nullptr);
    DString error;
    // s(c, r) = 10 c + 100 r, a plane: every kind gives the plane inside.
    ASSERT_TRUE(d.LeeEx(TStringNomFitx(Dem(dir, [](int x, int y) { return 10 * x + 100 * y; }).c_str()), error,
                        nullptr, false, "/nofilter"));
    struct Caso {
        double c, r;
        int tipo;
        float esperado;
    } casos[] = {
        {0.5, 0.5, kDemBilineal, 55.0f},  {1.25, 0.75, kDemTriangulo1, 87.5f}, {1.25, 0.75, kDemTriangulo2, 87.5f},
        {1.25, 0.75, kDemMaximoTriangulos, 87.5f}, {3.0, 2.0, kDemBilineal, 230.0f},  // the last column and row
        {0.4, 0.4, kDemCercano, 0.0f},    {0.6, 1.6, kDemCercano, 210.0f},  // the sample whose cell holds the point
        {-2.0, 1.0, kDemBilineal, -9999.0f}, {1.0, 4.5, kDemBilineal, -9999.0f},  // off the grid: the default
    };
    // The plane gives the expected values: (1.25, 0.75) is 12.5 + 75 = 87.5 whichever way the cell
    // is split into triangles. The nearest kind does not blend: (0.6, 1.6) goes to sample (1, 2),
    // 10 + 200 = 210.
    for (const Caso& k : casos) EXPECT_FLOAT_EQ(Interpola(d, k.c, k.r, k.tipo), k.esperado) << k.c << "," << k.r;
}

TEST_F(Relieve, MissingSamplesInTheInterpolation) {
    const std::string dir = Carpeta("faltan");
    Tdem d(nullptr);
    DString error;
    // Row 1 has no data; (3, 0) is -10000, below the no-data value: missing too.
    ASSERT_TRUE(d.LeeEx(TStringNomFitx(Dem(dir, [](int x, int y) {
                                           return y == 1 ? -9999 : (x == 3 && y == 0 ? -10000 : 10 * x + 100 * y);
                                       }).c_str()),
                        error, nullptr, false, "/nofilter"));
    // Row 0 holds 0 and 10 on either side of the point, and halfway between them is 5.
    EXPECT_FLOAT_EQ(Interpola(d, 0.5, 0.5, kDemBilineal), 5.0f) << "the lower edge is missing: the upper one";
    // Sample (2, 0) holds 20 and its neighbour (3, 0) is missing, so 20 is taken whole, not
    // weighted by one half.
    EXPECT_FLOAT_EQ(Interpola(d, 2.5, 0.5, kDemBilineal), 20.0f) << "one sample of the edge: that one";
    // The point lies exactly on the missing row 1, where row 2 would have no weight in a plain
    // blend, yet row 2 answers: 10 x 1 + 100 x 2 = 210.
    EXPECT_FLOAT_EQ(Interpola(d, 1.0, 1.0, kDemBilineal), 210.0f) << "the upper edge is missing: the lower one";
    // With -32767 as the no-data value one missing sample answers -32767 at once.
    Tdem e(nullptr);
    ASSERT_TRUE(e.LeeEx(TStringNomFitx(Dem(dir, [](int x, int y) { return x == 1 && y == 1 ? -32767 : 7; }, -32767)
                                           .c_str()),
                        error, nullptr, false, "/nofilter"));
    // The other three corners hold 7 but do not stand in for the missing one, as they would with
    // -9999.
    EXPECT_FLOAT_EQ(Interpola(e, 0.5, 0.5, kDemBilineal), -32767.0f);
    // This cell, columns 2 to 3 and rows 1 to 2, does not touch sample (1, 1).
    EXPECT_FLOAT_EQ(Interpola(e, 2.5, 1.5, kDemBilineal), 7.0f);
}

TEST_F(Relieve, CoverageAndZoneReads) {
    const std::string dir = Carpeta("cubre");
    Tdem d(nullptr);
    DString error;
    ASSERT_TRUE(d.LeeEx(TStringNomFitx(Dem(dir, [](int x, int y) { return x == 0 && y == 0 ? -9999 : 50; }).c_str()),
                        error, nullptr, false, "/nofilter"));
    EXPECT_TRUE(d.Cubre_Coord(Coord(kX0 + 150, kY0 - 150), false, false));
    // Half a cell west of the first sample's centre is already outside; the same point passes
    // below once the one-cell margin is allowed.
    EXPECT_FALSE(d.Cubre_Coord(Coord(kX0 - 50, kY0), false, false));
    EXPECT_TRUE(d.Cubre_Coord(Coord(kX0 - 50, kY0), true, false)) << "within one cell of the border";
    // A tenth of a cell from the missing sample (0, 0). The point is inside the grid, so it is the
    // demand for data that refuses it.
    EXPECT_FALSE(d.Cubre_Coord(Coord(kX0 + 10, kY0 - 10), false, true)) << "no data there";
    // Counted in cells from the first sample: (1.5, 0.5) among samples with data, (0.1, 0.1)
    // beside the missing one, and 100 columns west of the grid.
    const vector2D p[3] = {vector2D::XY(kX0 + 150, kY0 - 50), vector2D::XY(kX0 + 10, kY0 - 10),
                           vector2D::XY(kX0 - 10000, kY0)};
    int16_t h[3] = {0, 0, 0};
    bool incompleta = false;
    TCacheMuestrasDem cache;
    // A point off the grid does not make the read fail: the call returns true, marks that point as
    // absent and sets incompleta, so callers must look at the flag as well as the result.
    ASSERT_TRUE(d.Lee_Alturas_Zona(p, 3, 0, kDemBilineal, h, incompleta, &cache));
    EXPECT_EQ(h[0], 50);
    EXPECT_EQ(h[2], kMuestraAusente);
    EXPECT_TRUE(incompleta);
}

TEST_F(Relieve, CatalogueRecordRoundTripAndVersions) {
    const std::string f = Dem(Carpeta("indice"), [](int x, int) { return x; });
    Tdem d(nullptr);
    DString error;
    ASSERT_TRUE(d.Lee_Cabecera(TStringNomFitx(f.c_str()), error));
    // Two different numbers, so that mixing up the fields on reading would show.
    d.id1 = 5;
    d.id2 = 9;
    TFicheroKVXdatos w(ABRE_ESCRITURA | ABRE_BINARIO, 100);
    ASSERT_TRUE(d.Gravate_Indice(w));
    int n = 0;
    // The writer hands its buffer over to the caller, so it is copied and then freed here with
    // delete[].
    char* datos = w.Cierra_Retornando_Ptr(n);
    std::vector<char> bytes(datos, datos + n);
    delete[] datos;
    struct Caso {
        int32_t version;
        bool ok;
        int32_t id1, id2;
    } casos[] = {{3, true, 5, 9}, {4, false, 0, 0}, {0, false, 0, 0}};
    for (const Caso& c : casos) {
        std::vector<char> b = bytes;
        // The record starts with its version in four bytes; overwriting them offers the same
        // content as another version. 3 is read, while 4 and 0 are refused.
        std::memcpy(b.data(), &c.version, 4);
        TFicheroKVXdatos r(ABRE_LECTURA | ABRE_BINARIO, b.data(), int(b.size()));
        Tdem e(nullptr);
        EXPECT_EQ(e.Lee_Indice(r, error), c.ok) << c.version;
        if (!c.ok) continue;
        EXPECT_EQ(e.columnas, 4);
        EXPECT_EQ(e.filas, 3);
        EXPECT_EQ(e.id1, c.id1);
        EXPECT_EQ(e.id2, c.id2);
        EXPECT_TRUE(e.proyeccion == d.proyeccion);
        EXPECT_EQ(e.datum, d.datum);
        EXPECT_NEAR(e.celda_metros, d.celda_metros, 0.01);
    }
    // Version 1: no reserved values, the record ends after the datum name.
    std::vector<char> v1(bytes.begin(), bytes.end() - 8);
    // The 8 bytes cut off are the two 32-bit values id1 and id2, so id1 must come back as 0, not
    // as the 5 set above.
    const int32_t uno = 1;
    std::memcpy(v1.data(), &uno, 4);
    TFicheroKVXdatos r(ABRE_LECTURA | ABRE_BINARIO, v1.data(), int(v1.size()));
    Tdem e(nullptr);
    EXPECT_TRUE(e.Lee_Indice(r, error));
    EXPECT_EQ(e.id1, 0);
}
