// The calibration against GDAL: pixels through the inspection command and through gdaltransform,
// the corners of "quorv map info" and of gdalinfo, and the calibration-text twins against a fit
// that GDAL makes from the same tie points. GDAL missing fails these tests.
#include <cctype>
#include <cmath>

#include "maps/mapa/tests/prueba_mapa.h"
#include "tools/demo_maps/mundo_demo.h"

namespace {

const std::string kQuorv = QUORV_DIST "/quorv";

// A 5 x 5 grid over the image, edges included.
std::string Rejilla(int w, int h) {
    std::string s;
    for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 4; ++i)
            s += std::to_string(w * i / 4.0) + " " + std::to_string(h * j / 4.0) + "\n";
    return s;
}

void Compara(const std::string& nuestro, const std::string& gdal, double tol, const std::string& que) {
    auto a = Numeros(nuestro), b = Numeros(gdal);
    ASSERT_EQ(a.size(), 25u) << que << "\n" << nuestro;
    ASSERT_EQ(b.size(), 25u) << que << "\n" << gdal;
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_GE(a[i].size(), 2u) << que;
        ASSERT_GE(b[i].size(), 2u) << que << ": " << gdal;
        EXPECT_NEAR(a[i][0], b[i][0], tol) << que << " point " << i;
        EXPECT_NEAR(a[i][1], b[i][1], tol) << que << " point " << i;
    }
}

// The four corners of gdalinfo -json, in the order ul, ur, lr, ll.
std::vector<std::vector<double>> Esquinas_GDAL(const std::string& fichero) {
    std::string py =
        "python3 -c \"import json,sys; c=json.load(sys.stdin)['cornerCoordinates']; "
        "[print(*c[k]) for k in ('upperLeft','upperRight','lowerRight','lowerLeft')]\"";
    int estado = -1;
    std::string s = Ejecuta("gdalinfo -json '" + fichero + "' | " + py, "", &estado);
    EXPECT_EQ(estado, 0) << s;
    return Numeros(s);
}

// The corner lines of quorv map info: projected x, y, then longitude and latitude.
std::vector<std::vector<double>> Esquinas_Quorv(const std::string& fichero) {
    int estado = -1;
    std::string s =
        Ejecuta(kQuorv + " map info '" + fichero + "' | grep '^corner' | cut -d' ' -f3-", "", &estado);
    EXPECT_EQ(estado, 0) << s;
    return Numeros(s);
}

}  // namespace

class Gdal : public MapaPrueba {};

TEST_F(Gdal, PixelsOfTheOziExplorerFixtures) {
    for (const TFixtureOzi& f : Fixtures_Ozi()) {
        std::string mapa = Carpeta_Fixtures() + "/" + f.base + ".map";
        std::string px = Rejilla(f.ancho, f.alto);
        int estado = -1;
        std::string q = Ejecuta(kQuorv + " map px2proj '" + mapa + "'", px, &estado);
        ASSERT_EQ(estado, 0) << q;
        std::string g = Ejecuta("gdaltransform '" + mapa + "'", px, &estado);
        ASSERT_EQ(estado, 0) << g;
        // utm4n's points do not fit one transform: both fits stay within its residual.
        double tol_proy = f.exacta ? (f.geografica ? 1e-9 : 1e-6) : 0.01;
        Compara(q, g, tol_proy, f.base + " px2proj");
        q = Ejecuta(kQuorv + " map px2ll '" + mapa + "'", px, &estado);
        ASSERT_EQ(estado, 0) << q;
        g = Ejecuta("gdaltransform -t_srs '+proj=longlat +datum=WGS84' -output_xy '" + mapa + "'", px,
                    &estado);
        ASSERT_EQ(estado, 0) << g;
        // Through UTM the inverse series of the coordinate subsystem agrees with PROJ to about
        // 1e-9 degrees (0.1 mm) on its own.
        double tol_ll = f.exacta ? (f.geografica ? 1e-9 : 2e-9) : 1e-6;
        Compara(q, g, tol_ll, f.base + " px2ll");
    }
}

TEST_F(Gdal, CornersOfInfo) {
    std::vector<std::pair<std::string, bool>> ficheros;  // the map, and whether its points fit exactly
    for (const TFixtureOzi& f : Fixtures_Ozi())
        ficheros.push_back({Carpeta_Fixtures() + "/" + f.base + ".map", f.exacta});
    ficheros.push_back({QUORV_DIST "/maps/demo/demo_topo.map", true});
    for (const auto& [f, exacta] : ficheros) {
        auto q = Esquinas_Quorv(f);
        auto g = Esquinas_GDAL(f);
        ASSERT_EQ(q.size(), 4u) << f;
        ASSERT_EQ(g.size(), 4u) << f;
        // gdalinfo writes projected corners with 3 decimals; utm4n's two fits differ within its
        // residual.
        bool grados = std::fabs(g[0][0]) <= 180;
        double tol = !exacta ? 0.01 : (grados ? 1e-9 : 6e-4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(q[i][0], g[i][0], tol) << f << " corner " << i;
            EXPECT_NEAR(q[i][1], g[i][1], tol) << f << " corner " << i;
        }
    }
    // The shipped topographic map spans the demo world's constants.
    auto q = Esquinas_Quorv(QUORV_DIST "/maps/demo/demo_topo.map");
    ASSERT_EQ(q.size(), 4u);
    const double esperado[4][2] = {
        {kDemoOeste, kDemoNorte}, {kDemoEste, kDemoNorte}, {kDemoEste, kDemoSur}, {kDemoOeste, kDemoSur}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q[i][2], esperado[i][0], 1e-9);
        EXPECT_NEAR(q[i][3], esperado[i][1], 1e-9);
    }
    int estado = -1;
    std::string s =
        Ejecuta(kQuorv + " map info " QUORV_DIST "/maps/demo/demo_topo.map | head -3", "", &estado);
    EXPECT_EQ(s, "map a 1024 768\ndatum WGS 84\nprojection 1,Lat/Long,\n");
}

TEST_F(Gdal, TheDetailedDemoMapsCornersAreItsUTMFrame) {
    int estado = -1;
    std::string s = Ejecuta(kQuorv + " map info " QUORV_DIST "/maps/demo/demo_detail.rmap", "", &estado);
    ASSERT_EQ(estado, 0) << s;
    auto q = Esquinas_Quorv(QUORV_DIST "/maps/demo/demo_detail.rmap");
    ASSERT_EQ(q.size(), 4u) << s;
    TMarcoUTM m = Marco_Detalle(4096);
    const double esperado[4][2] = {{m.x0, m.y0},
                                   {m.x0 + 4096 * m.paso, m.y0},
                                   {m.x0 + 4096 * m.paso, m.y0 - 4096 * m.paso},
                                   {m.x0, m.y0 - 4096 * m.paso}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q[i][0], esperado[i][0], 1e-6) << i;
        EXPECT_NEAR(q[i][1], esperado[i][1], 1e-6) << i;
    }
    // The degrees against PROJ.
    std::string entrada;
    for (int i = 0; i < 4; ++i)
        entrada += std::to_string(esperado[i][0]) + " " + std::to_string(esperado[i][1]) + "\n";
    std::string g = Ejecuta("cs2cs -f %.10f +proj=utm +zone=31 +datum=WGS84 +to +proj=longlat +datum=WGS84",
                            entrada, &estado);
    ASSERT_EQ(estado, 0) << g;
    auto p = Numeros(g);
    ASSERT_EQ(p.size(), 4u) << g;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q[i][2], p[i][0], 2e-9) << i;
        EXPECT_NEAR(q[i][3], p[i][1], 2e-9) << i;
    }
}

// The twins in the calibration text, and copies of them with three points, against the order-1
// fit that GDAL makes from a VRT with the same tie points.
TEST_F(Gdal, TheCalibrationTextTwinsAgainstAGCPFit) {
    struct Caso {
        const char* base;
        const char* srs;
        int puntos;
        double tol;
    };
    for (const Caso& c : {Caso{"utm4", "EPSG:32631", 4, 1e-6}, Caso{"utm4", "EPSG:32631", 3, 1e-6},
                          Caso{"ll4", "EPSG:4326", 4, 1e-9}, Caso{"ll4", "EPSG:4326", 3, 1e-9}}) {
        std::string imp = Carpeta_Fixtures() + "/" + c.base + ".imp";
        std::string texto = Lee_Texto(imp);
        // The tie points of the text give the GCPs.
        std::string gcps, copia;
        std::istringstream in(texto);
        std::string l;
        int n = 0;
        while (std::getline(in, l)) {
            if (l.size() > 1 && l[0] == 'P' && std::isdigit(static_cast<unsigned char>(l[1]))) {
                if (n++ >= c.puntos) continue;
                std::vector<std::string> f;
                std::string v = l.substr(l.find('=') + 1);
                size_t a = 0, b;
                while ((b = v.find(',', a)) != std::string::npos) {
                    f.push_back(v.substr(a, b - a));
                    a = b + 1;
                }
                f.push_back(v.substr(a));
                if (!f.back().empty() && f.back().back() == '\r') f.back().pop_back();
                gcps += " -gcp " + f[0] + " " + f[1] + " " + f[3] + " " + f[4];
            }
            copia += l + "\n";
        }
        std::string mapa = imp;
        if (c.puntos == 3) {
            // The copy without its fourth point, beside the image.
            mapa = Carpeta_Fixtures() + "/" + c.base + "_3.imp";
            std::string t = texto;
            size_t k = t.find("P3=");
            ASSERT_NE(k, std::string::npos);
            t.erase(k, t.find('\n', k) + 1 - k);
            std::ofstream(mapa, std::ios::binary) << t;
        }
        std::string vrt = Carpeta_Fixtures() + "/" + c.base + "_" + std::to_string(c.puntos) + ".vrt";
        int estado = -1;
        std::string s = Ejecuta("gdal_translate -q -of VRT -a_srs " + std::string(c.srs) + gcps + " '" +
                                    Carpeta_Fixtures() + "/" + c.base + ".png' '" + vrt + "'",
                                "", &estado);
        ASSERT_EQ(estado, 0) << s;
        std::string px = Rejilla(200, 150);
        std::string q = Ejecuta(kQuorv + " map px2proj '" + mapa + "'", px, &estado);
        ASSERT_EQ(estado, 0) << q;
        std::string g = Ejecuta("gdaltransform -order 1 '" + vrt + "'", px, &estado);
        ASSERT_EQ(estado, 0) << g;
        Compara(q, g, c.tol, std::string(c.base) + " with " + std::to_string(c.puntos) + " points");
    }
}
