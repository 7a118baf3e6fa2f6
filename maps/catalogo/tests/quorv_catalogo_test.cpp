// quorv map catalogue over the shipped demo maps: the four maps in catalogue order, each with the
// extent of the corners "quorv map info" gives.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "maps/catalogo/tests/prueba_catalogo.h"

using namespace prueba_catalogo;

namespace {

std::string Ejecuta(const std::string& comando, int& estado) {
    TArbol t;
    const std::string salida = t / "salida.txt";
    const int r = std::system((comando + " > '" + salida + "' 2>&1").c_str());
    estado = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    return Lee_Texto(salida);
}

std::vector<std::string> Lineas(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

TEST(QuorvCatalogo, TheDemoMapsComeInOrderWithTheExtentsOfTheirCorners) {
    TArbol t;
    const std::string quorv = QUORV_DIST "/quorv";
    int estado = 0;
    const auto lineas = Lineas(Ejecuta(
        quorv + " map catalogue --maps " QUORV_DIST "/maps --index '" + (t / "indexmap.dat") + "'", estado));
    ASSERT_EQ(estado, 0);
    ASSERT_EQ(lineas.size(), 6u);
    EXPECT_EQ(lineas[0], "scanned 5");
    // The demo elevation model comes after the maps, as an elevation-grid entry over the demo area.
    {
        std::istringstream w(lineas[5]);
        std::string tipo, kind, ruta;
        int columnas = 0, filas = 0;
        double e[4];
        w >> tipo >> kind >> columnas >> filas >> e[0] >> e[1] >> e[2] >> e[3] >> ruta;
        ASSERT_FALSE(w.fail()) << lineas[5];
        EXPECT_EQ(tipo, "dem");
        EXPECT_EQ(kind, "17");
        EXPECT_EQ(std::filesystem::path(ruta).filename().string(), "demo_dem.cdem");
        EXPECT_GT(columnas, 1000);
        EXPECT_NEAR(e[0], 2.0, 0.01);
        EXPECT_NEAR(e[3], 41.6, 0.01);
    }
    const char* const nombres[] = {"demo_detail.rmap", "demo_tiles.imp", "demo_topo.map", "monaco.mpvf"};
    for (int i = 0; i < 4; ++i) {
        std::istringstream w(lineas[static_cast<size_t>(i) + 1]);
        std::string tipo, kind, ruta;
        int ancho = 0, alto = 0;
        double e[4];
        w >> tipo >> kind >> ancho >> alto >> e[0] >> e[1] >> e[2] >> e[3] >> ruta;
        ASSERT_FALSE(w.fail()) << lineas[static_cast<size_t>(i) + 1];
        EXPECT_EQ(tipo, "map");
        EXPECT_EQ(std::filesystem::path(ruta).filename().string(), nombres[i]);
        // The corners of the map as "quorv map info" converts them.
        const auto info = Lineas(Ejecuta(quorv + " map info '" + ruta + "'", estado));
        ASSERT_EQ(estado, 0);
        std::vector<double> lon, lat;
        for (const std::string& l : info) {
            if (l.rfind("corner ", 0) != 0) continue;
            std::istringstream c(l);
            std::string palabra, nombre;
            double x, y, g1, g2;
            c >> palabra >> nombre >> x >> y >> g1 >> g2;
            lon.push_back(g1);
            lat.push_back(g2);
        }
        ASSERT_EQ(lon.size(), 4u);
        EXPECT_NEAR(e[0], *std::min_element(lon.begin(), lon.end()), 1e-9) << nombres[i];
        EXPECT_NEAR(e[1], *std::min_element(lat.begin(), lat.end()), 1e-9) << nombres[i];
        EXPECT_NEAR(e[2], *std::max_element(lon.begin(), lon.end()), 1e-9) << nombres[i];
        EXPECT_NEAR(e[3], *std::max_element(lat.begin(), lat.end()), 1e-9) << nombres[i];
        // The size is on one of its lines (a vector map's first line is its file header).
        const std::string tamano = " " + std::to_string(ancho) + " " + std::to_string(alto);
        EXPECT_TRUE(std::any_of(info.begin(), info.end(), [&](const std::string& l) {
            return (l + " ").find(tamano + " ") != std::string::npos;
        })) << nombres[i];
    }
}

}  // namespace
