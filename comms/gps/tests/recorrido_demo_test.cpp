// The demo drive of the program folder: gpsbabel reads its NMEA log as the track of its GPX file,
// the drive keeps to the road of the demo world, takes two minutes at 50 km/h and stands still
// once. gpsbabel judges: without it the test fails.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/orden_prueba.h"
#include "tools/demo_maps/mundo_demo.h"
#include "tools/demo_maps/recorrido_demo.h"

namespace {

const std::string kCarpeta = QUORV_DIST "/maps/demo/";

struct PuntoBabel {
    double lat, lon;
    std::string hora;
};

// The track points gpsbabel reads from a file, through its GPX writer (nine decimals).
std::vector<PuntoBabel> Lee_Con_Gpsbabel(const std::string& formato, const std::string& fichero) {
    int estado = -1;
    const std::string gpx = Ejecuta_Orden(
        "gpsbabel -t -i " + formato + " -f '" + fichero + "' -x nuketypes,waypoints -o gpx -F -", &estado);
    EXPECT_EQ(estado, 0) << fichero;
    std::vector<PuntoBabel> v;
    static const std::regex kPunto(
        R"re(<trkpt lat="([-0-9.]+)" lon="([-0-9.]+)">[\s\S]*?<time>([^<]+)</time>)re");
    for (auto it = std::sregex_iterator(gpx.begin(), gpx.end(), kPunto); it != std::sregex_iterator(); ++it)
        v.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    return v;
}

TEST(RecorridoDemo, GpsbabelLeeElNMEAComoElTrackDelGPX) {
    int estado = -1;
    Ejecuta_Orden("command -v gpsbabel >/dev/null 2>&1", &estado);
    ASSERT_EQ(estado, 0) << "gpsbabel is missing (scripts/install-deps installs it)";
    const std::vector<PuntoBabel> nmea = Lee_Con_Gpsbabel("nmea", kCarpeta + "demo_drive.nmea");
    const std::vector<PuntoBabel> gpx = Lee_Con_Gpsbabel("gpx", kCarpeta + "demo_drive.gpx");
    ASSERT_EQ(gpx.size(), size_t(kDuracionRecorrido + 1));
    ASSERT_EQ(nmea.size(), gpx.size());
    for (size_t i = 0; i < gpx.size(); ++i) {
        EXPECT_NEAR(nmea[i].lat, gpx[i].lat, 1e-6) << i;
        EXPECT_NEAR(nmea[i].lon, gpx[i].lon, 1e-6) << i;
        // Whole seconds on both sides: the times agree to the second.
        EXPECT_EQ(nmea[i].hora.substr(0, 19), gpx[i].hora.substr(0, 19)) << i;
    }
    EXPECT_EQ(gpx.front().hora, "2024-05-18T10:00:00Z");
    EXPECT_EQ(gpx.back().hora, "2024-05-18T10:02:00Z");

    // Five waypoints in the GPX file.
    std::ifstream f(kCarpeta + "demo_drive.gpx");
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string texto = ss.str();
    int balizas = 0;
    for (size_t p = texto.find("<wpt "); p != std::string::npos; p = texto.find("<wpt ", p + 1)) ++balizas;
    EXPECT_EQ(balizas, 5);
}

TEST(RecorridoDemo, SigueLaCarreteraConUnaParada) {
    const std::vector<TDatosGPSActual> fijos = Fijos_Recorrido_Demo();
    ASSERT_EQ(fijos.size(), size_t(kDuracionRecorrido + 1));
    int parados = 0;
    double mayor = 0;
    for (const TDatosGPSActual& d : fijos) {
        const double lon = d.punto.Lon_Grados(), lat = d.punto.Lat_Grados();
        // The road's colour, and inside the detailed map's area.
        EXPECT_EQ(Color_Demo(lon, lat), 0xE04020u) << lon << " " << lat;
        EXPECT_TRUE(lon > kDemoOeste && lon < kDemoEste && lat > kDemoSur && lat < kDemoNorte);
        if (d.velocidad == 0) ++parados;
        mayor = std::max(mayor, static_cast<double>(d.velocidad));
    }
    EXPECT_EQ(parados, 21);  // 10:01:00 to 10:01:20 stand still
    EXPECT_NEAR(mayor * 3.6, 50.0, 1e-3);
    // Successive fixes one second apart at the speeds they report.
    for (size_t i = 1; i < fijos.size(); ++i) {
        EXPECT_NEAR(fijos[i].hora.Segundos1970() - fijos[i - 1].hora.Segundos1970(), 1.0, 1e-9);
        const double dx = (fijos[i].punto.Lon_Grados() - fijos[i - 1].punto.Lon_Grados()) * 111195.0 *
                          std::cos(fijos[i].punto.Lat_Grados() * M_PI / 180.0);
        const double dy = (fijos[i].punto.Lat_Grados() - fijos[i - 1].punto.Lat_Grados()) * 111195.0;
        const double media = (fijos[i].velocidad + fijos[i - 1].velocidad) / 2.0;
        EXPECT_NEAR(std::hypot(dx, dy), media, 0.05) << i;
    }
    for (const TPuntoDemo& b : Balizas_Recorrido_Demo())
        EXPECT_EQ(Color_Demo(b.lon, b.lat), 0xE04020u)
            << b.nombre;  // beside the road, within its painted width
}

}  // namespace
