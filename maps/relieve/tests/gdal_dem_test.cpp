// The elevation grids judged by GDAL: grids the test writes as ASCII grids, turned into ESRI grids by
// gdal_translate and converted by "quorv dem convert", then sampled by "quorv dem alt" and shaded by
// "quorv dem shade" beside gdallocationinfo, gdalwarp and gdaldem on the same samples, at points
// whose degrees PROJ's cs2cs gives.
#include <cmath>
#include <cstdlib>
#include <map>

#include "maps/relieve/tests/prueba_relieve.h"

using namespace prueba_relieve;

namespace {

// The test grid: 40 x 30 samples of 30 m in UTM 31N, a no-data block of 4 x 4.
constexpr int kColumnas = 40, kFilas = 30;
constexpr double kCelda = 30, kBordeX = 430000, kBordeY = 4590000;  // upper-left outer corner
int Muestra(int x, int y) {
    if (x >= 30 && x < 34 && y >= 20 && y < 24) return -9999;
    return 200 + 7 * x + 5 * y + (x * y) % 13;
}

std::string Texto_ASC(const std::function<int(int, int)>& f, int w, int h, double xll, double yll, double celda) {
    std::ostringstream o;
    o << "ncols " << w << "\nnrows " << h << "\nxllcorner " << xll << "\nyllcorner " << yll << "\ncellsize " << celda
      << "\nNODATA_value -9999\n";
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) o << f(x, y) << (x + 1 < w ? " " : "\n");
    }
    return o.str();
}

// A P6 picture: width, height and RGB bytes.
struct TPPM {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};
TPPM Lee_PPM(const std::string& f) {
    TPPM p;
    std::ifstream in(f, std::ios::binary);
    std::string magia;
    int max = 0;
    in >> magia >> p.w >> p.h >> max;
    in.get();
    p.px.resize(size_t(p.w) * size_t(p.h) * 3);
    in.read(reinterpret_cast<char*>(p.px.data()), std::streamsize(p.px.size()));
    if (magia != "P6" || !in) p.w = p.h = 0;
    return p;
}

// Grey levels of a one-band picture through gdal_translate to PGM.
std::vector<int> Grises(const std::string& imagen, const std::string& pgm, int& w, int& h) {
    int estado = 0;
    Ejecuta("gdal_translate -q -of PNM '" + imagen + "' '" + pgm + "'", estado);
    std::vector<int> v;
    if (estado != 0) return v;
    std::ifstream in(pgm, std::ios::binary);
    std::string magia;
    int max = 0;
    in >> magia >> w >> h >> max;
    in.get();
    std::vector<uint8_t> b(size_t(w) * size_t(h));
    in.read(reinterpret_cast<char*>(b.data()), std::streamsize(b.size()));
    for (uint8_t c : b) v.push_back(c);
    return v;
}

// UTM 31N metres as WGS 84 "LON LAT" lines by PROJ's cs2cs, so that the points the tools are given
// are PROJ's and not the system's own degrees; empty when cs2cs fails.
std::string Lineas_Grados(const std::vector<std::pair<double, double>>& xy) {
    std::ostringstream in;
    in.precision(17);
    for (const auto& [x, y] : xy) in << x << " " << y << "\n";
    int estado = 0;
    const std::string s = Ejecuta("cs2cs -f %.10f +proj=utm +zone=31 +datum=WGS84 +to +proj=longlat +datum=WGS84",
                                  estado, in.str());
    if (estado != 0) return "";
    std::ostringstream out;
    for (const std::string& l : Lineas(s)) {
        std::istringstream c(l);
        std::string lon, lat;
        c >> lon >> lat;
        out << lon << " " << lat << "\n";
    }
    return out.str();
}

// The datums loaded as for every relief test: the points' degrees need them even when run alone.
class GdalDem : public Relieve {
  protected:
    void SetUp() override {
        Relieve::SetUp();
        dir = Carpeta("gdal");
        int estado = 0;
        Escribe_Texto(dir + "/g.asc", Texto_ASC(Muestra, kColumnas, kFilas, kBordeX, kBordeY - kFilas * kCelda, kCelda));
        const std::string s = Ejecuta("gdal_translate -q -of EHdr -ot Int16 -a_srs EPSG:32631 '" + dir + "/g.asc' '" +
                                          dir + "/g.bil'",
                                      estado);
        ASSERT_EQ(estado, 0) << "gdal_translate (gdal-bin) is needed: " << s;
    }
    // The ".prj" GDAL wrote (WKT) rewritten in the keyword form, and the grid converted.
    void Convierte() {
        Escribe_Texto(dir + "/g.prj", "Projection    UTM\nZone          31\nDatum         WGS84\nUnits         METERS\n");
        int estado = 0;
        const std::string s = Ejecuta(Quorv() + " dem convert '" + dir + "/g.hdr' '" + dir + "/g.cdem'", estado);
        ASSERT_EQ(estado, 0) << s;
        ASSERT_EQ(s, "cdem 40 30 1\n");
    }
    std::string dir;
};

}  // namespace

TEST_F(GdalDem, AWktPrjIsRefusedWithTheKeywordFormNamedAndNothingWritten) {
    int estado = 0;
    const std::string s = Ejecuta(Quorv() + " dem convert '" + dir + "/g.hdr' '" + dir + "/g.cdem'", estado);
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(Lineas(s).size(), 1u) << s;
    EXPECT_NE(s.find("keyword form"), std::string::npos) << s;
    EXPECT_NE(s.find("Projection UTM"), std::string::npos) << s;
    EXPECT_FALSE(std::filesystem::exists(dir + "/g.cdem"));
}

TEST_F(GdalDem, ABilShorterThanItsHeaderWritesNothing) {
    Escribe_Texto(dir + "/g.prj", "Projection UTM\nZone 31\nDatum WGS84\nUnits METERS\n");
    std::filesystem::resize_file(dir + "/g.bil", 100);
    int estado = 0;
    const std::string s = Ejecuta(Quorv() + " dem convert '" + dir + "/g.hdr' '" + dir + "/g.cdem'", estado);
    EXPECT_EQ(estado, 1) << s;
    EXPECT_NE(s.find("fewer than"), std::string::npos) << s;
    EXPECT_FALSE(std::filesystem::exists(dir + "/g.cdem"));
}

TEST_F(GdalDem, NearestSamplesAtRandomPointsEqualGdallocationinfo) {
    Convierte();
    std::mt19937 rng(69);
    std::uniform_real_distribution<double> fr(0.05, 0.45);
    std::uniform_int_distribution<int> col(0, kColumnas - 1), fil(0, kFilas - 1), lado(0, 1);
    std::vector<std::pair<double, double>> xy;
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        // Away from the cells' edges by more than the two projections' disagreement.
        const double fx = lado(rng) ? fr(rng) : 1 - fr(rng), fy = lado(rng) ? fr(rng) : 1 - fr(rng);
        xy.push_back({kBordeX + (col(rng) + fx) * kCelda, kBordeY - (fil(rng) + fy) * kCelda});
    }
    const std::string puntos = Lineas_Grados(xy);
    ASSERT_EQ(Lineas(puntos).size(), size_t(n)) << "cs2cs (proj-bin) is needed";
    int e1 = 0, e2 = 0;
    const auto gdal = Lineas(Ejecuta("gdallocationinfo -valonly -wgs84 '" + dir + "/g.bil'", e1, puntos));
    const auto nuestro = Lineas(Ejecuta(Quorv() + " dem alt '" + dir + "/g.cdem' --kind 4", e2, puntos));
    ASSERT_EQ(e1, 0) << "gdallocationinfo (gdal-bin) is needed";
    ASSERT_EQ(e2, 0);
    ASSERT_EQ(gdal.size(), size_t(n));
    ASSERT_EQ(nuestro.size(), size_t(n));
    int sin_datos = 0;
    for (int i = 0; i < n; ++i) {
        if (gdal[size_t(i)] == "-9999") {
            EXPECT_EQ(nuestro[size_t(i)], "nodata") << i;
            ++sin_datos;
            continue;
        }
        EXPECT_EQ(std::atof(nuestro[size_t(i)].c_str()), std::atof(gdal[size_t(i)].c_str())) << i;
    }
    EXPECT_LT(sin_datos, n / 4);
}

// The system holds a position in 32-bit words of 180 / 2^30 degrees, truncated: a point may move by
// that much (1.9 cm north-south here) before it is looked up, and its altitude by the slope times it.
// Beyond that the two bilinear values agree within a centimetre.
TEST_F(GdalDem, BilinearAtQuarterCellPointsEqualsGdalwarpWithinOneCentimetre) {
    Convierte();
    int estado = 0;
    const std::string w = Ejecuta("gdalwarp -q -overwrite -r bilinear -ot Float32 -tr 15 15 '" + dir + "/g.bil' '" +
                                      dir + "/w.tif'",
                                  estado);
    ASSERT_EQ(estado, 0) << "gdalwarp (gdal-bin) is needed: " << w;
    std::ostringstream pixeles;
    std::vector<std::pair<int, int>> usados;
    std::vector<std::pair<double, double>> xy;
    std::vector<double> tolerancias;
    const double paso_palabra = 180.0 / (1 << 30) * M_PI / 180 * 6378137.0;  // metres of latitude
    const double paso_lon = paso_palabra * std::cos(41.4 * M_PI / 180);
    for (int j = 1; j < 2 * kFilas - 1; ++j)
        for (int i = 1; i < 2 * kColumnas - 1; ++i) {
            // The four samples around the point, all with data.
            const int c0 = (i - 1) / 2, r0 = (j - 1) / 2;
            bool datos = true;
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b) datos = datos && Muestra(c0 + a, r0 + b) != -9999;
            if (!datos || (i * 7 + j * 3) % 5 != 0) continue;
            pixeles << i << " " << j << "\n";
            xy.push_back({kBordeX + 7.5 + 15 * i, kBordeY - 7.5 - 15 * j});
            usados.push_back({i, j});
            // The slope at the point, from its four samples.
            const double fx = (i % 2) ? 0.25 : 0.75, fy = (j % 2) ? 0.25 : 0.75;
            const double s00 = Muestra(c0, r0), s10 = Muestra(c0 + 1, r0), s01 = Muestra(c0, r0 + 1),
                         s11 = Muestra(c0 + 1, r0 + 1);
            const double dx = ((s10 - s00) * (1 - fy) + (s11 - s01) * fy) / kCelda;
            const double dy = ((s01 - s00) * (1 - fx) + (s11 - s10) * fx) / kCelda;
            tolerancias.push_back(0.01 + std::fabs(dx) * paso_lon + std::fabs(dy) * paso_palabra);
        }
    const std::string puntos = Lineas_Grados(xy);
    ASSERT_EQ(Lineas(puntos).size(), xy.size()) << "cs2cs (proj-bin) is needed";
    int e1 = 0, e2 = 0;
    const auto gdal = Lineas(Ejecuta("gdallocationinfo -valonly '" + dir + "/w.tif'", e1, pixeles.str()));
    const auto nuestro = Lineas(Ejecuta(Quorv() + " dem alt '" + dir + "/g.cdem'", e2, puntos));
    ASSERT_EQ(e1, 0);
    ASSERT_EQ(e2, 0);
    ASSERT_EQ(gdal.size(), usados.size());
    ASSERT_EQ(nuestro.size(), usados.size());
    ASSERT_GT(usados.size(), 200u);
    for (size_t k = 0; k < usados.size(); ++k)
        EXPECT_NEAR(std::atof(nuestro[k].c_str()), std::atof(gdal[k].c_str()), tolerancias[k])
            << "pixel " << usados[k].first << "," << usados[k].second;
}

TEST_F(GdalDem, NoDataSamplesAndPointsOutsideAnswerNodata) {
    Convierte();
    // The middle of the no-data block, with both kinds; then points beyond the grid.
    const std::string puntos =
        Lineas_Grados({{kBordeX + 31.5 * kCelda, kBordeY - 21.5 * kCelda}, {kBordeX - 100 * kCelda, kBordeY}}) +
        "120.0 -30.0\n";
    ASSERT_EQ(Lineas(puntos).size(), 3u) << "cs2cs (proj-bin) is needed";
    for (const char* tipo : {"0", "4"}) {
        int estado = 0;
        const auto s = Lineas(Ejecuta(Quorv() + " dem alt '" + dir + "/g.cdem' --kind " + tipo, estado, puntos));
        ASSERT_EQ(estado, 0);
        EXPECT_EQ(s, (std::vector<std::string>{"nodata", "nodata", "nodata"})) << "kind " << tipo;
    }
}

TEST_F(GdalDem, UnshadedColoursAgreeWithGdaldemColorRelief) {
    Convierte();
    int estado = 0;
    // The built-in gradient's stops as gdaldem's colour table.
    std::ostringstream tabla;
    for (const std::string& l : Lineas(Ejecuta(Quorv() + " dem gradient --default", estado))) {
        std::istringstream w(l);
        std::string palabra, rgb;
        int fijo = 0;
        double dado = 0, actual = 0;
        if (!(w >> palabra >> rgb >> fijo >> dado >> actual) || palabra != "stop") continue;
        const unsigned c = static_cast<unsigned>(std::stoul(rgb, nullptr, 16));
        tabla << (fijo ? dado : actual) << " " << (c >> 16) << " " << ((c >> 8) & 0xFF) << " " << (c & 0xFF) << "\n";
    }
    ASSERT_EQ(estado, 0);
    Escribe_Texto(dir + "/colores.txt", tabla.str());
    const std::string g = Ejecuta("gdaldem color-relief -q '" + dir + "/g.bil' '" + dir + "/colores.txt' '" + dir +
                                      "/c.tif' && gdal_translate -q -of PNM '" + dir + "/c.tif' '" + dir + "/c.ppm'",
                                  estado);
    ASSERT_EQ(estado, 0) << "gdaldem (gdal-bin) is needed: " << g;
    const std::string q = Ejecuta(Quorv() + " dem shade '" + dir + "/g.cdem' '" + dir + "/s.png' --direction 0 && " +
                                      "gdal_translate -q -of PNM '" + dir + "/s.png' '" + dir + "/s.ppm'",
                                  estado);
    ASSERT_EQ(estado, 0) << q;
    ASSERT_FALSE(Lineas(q).empty());
    EXPECT_EQ(Lineas(q)[0], "shade 40 30");
    const TPPM a = Lee_PPM(dir + "/c.ppm"), b = Lee_PPM(dir + "/s.ppm");
    ASSERT_EQ(a.w, kColumnas);
    ASSERT_EQ(b.w, kColumnas);
    ASSERT_EQ(b.h, kFilas);
    for (int y = 0; y < kFilas; ++y)
        for (int x = 0; x < kColumnas; ++x) {
            if (Muestra(x, y) == -9999) continue;
            for (int k = 0; k < 3; ++k) {
                const size_t i = (size_t(y) * kColumnas + size_t(x)) * 3 + size_t(k);
                // One RGB565 step: 8 levels of red and blue, 4 of green, and a level of rounding.
                const int esperado = a.px[i] * 230 / 256, paso = k == 1 ? 4 : 8;
                ASSERT_LE(std::abs(int(b.px[i]) - esperado), paso + 1) << "pixel " << x << "," << y << " channel " << k;
            }
        }
}

TEST_F(GdalDem, GreyShadingOrdersTiltedPlanesAsGdaldemHillshade) {
    // Four planes of 10 m a cell, each facing one way.
    const std::map<std::string, std::function<int(int, int)>> planos = {
        {"north", [](int, int y) { return 500 + 10 * y; }},
        {"south", [](int, int y) { return 500 + 10 * (19 - y); }},
        {"east", [](int x, int) { return 500 + 10 * (19 - x); }},
        {"west", [](int x, int) { return 500 + 10 * x; }},
    };
    const char* const azimut[5] = {nullptr, "0", "180", "270", "90"};
    for (int s = 1; s <= 4; ++s) {
        std::string mejor_nuestro, mejor_gdal;
        double luz_nuestra = -1, luz_gdal = -1;
        for (const auto& [nombre, f] : planos) {
            const std::string base = dir + "/" + nombre;
            Escribe_Cdem(base + ".cdem", Rejilla(20, 20, 30, 430015, 4589985, f));
            Escribe_Texto(base + ".asc", Texto_ASC(f, 20, 20, 430000, 4589400, 30));
            int estado = 0;
            const std::string q = Ejecuta(Quorv() + " dem shade '" + base + ".cdem' '" + base + "_q.png' --grey --direction " +
                                              std::to_string(s),
                                          estado);
            ASSERT_EQ(estado, 0) << q;
            const std::string g = Ejecuta("gdaldem hillshade -q -az " + std::string(azimut[s]) + " '" + base + ".asc' '" +
                                              base + "_g.tif'",
                                          estado);
            ASSERT_EQ(estado, 0) << "gdaldem (gdal-bin) is needed: " << g;
            int w = 0, h = 0, w2 = 0, h2 = 0;
            const std::vector<int> a = Grises(base + "_q.png", base + "_q.pgm", w, h);
            const std::vector<int> b = Grises(base + "_g.tif", base + "_g.pgm", w2, h2);
            ASSERT_EQ(a.size(), 400u);
            ASSERT_EQ(b.size(), 400u);
            // The inner samples: gdaldem leaves the border without a value.
            double sa = 0, sb = 0;
            for (int y = 1; y < 19; ++y)
                for (int x = 1; x < 19; ++x) {
                    sa += a[size_t(y) * 20 + size_t(x)];
                    sb += b[size_t(y) * 20 + size_t(x)];
                }
            if (sa > luz_nuestra) luz_nuestra = sa, mejor_nuestro = nombre;
            if (sb > luz_gdal) luz_gdal = sb, mejor_gdal = nombre;
        }
        EXPECT_EQ(mejor_nuestro, mejor_gdal) << "direction " << s;
    }
}

// A projection the elevation grid's reader refuses is refused by the converter with the reader's
// message, and nothing is written.
TEST_F(GdalDem, AProjectionTheReaderRefusesIsNotConverted) {
    struct Caso {
        const char* prj;
        const char* error;
    } casos[] = {
        {"Projection UTM\nZone 31\nDatum FOO\nUnits METERS\n", "error: Unknown datum: FOO\n"},
        {"Projection UTM\nZone 99\nDatum WGS84\nUnits METERS\n", "error: Data not found in PRJ file.\n"},
        {"Projection FOO\nDatum WGS84\nUnits METERS\n", "error: Error reading DEM, projection not accepted: FOO\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.prj);
        Escribe_Texto(dir + "/g.prj", c.prj);
        int estado = 0;
        const std::string s = Ejecuta(Quorv() + " dem convert '" + dir + "/g.hdr' '" + dir + "/g.cdem'", estado);
        EXPECT_EQ(estado, 1) << s;
        EXPECT_EQ(s, c.error);
        EXPECT_FALSE(std::filesystem::exists(dir + "/g.cdem"));
    }
}
