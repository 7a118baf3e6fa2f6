// "quorv view" beside PROJ's cs2cs: a 2D view is UTM plus the view's own scale and rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs a shell command with entrada on its standard input and returns one row of numbers per
// output line. The exit status is dropped and a failed popen gives no rows, so callers must check
// the row count before they index.
std::vector<std::vector<double>> Ejecuta(const std::string& comando, const std::string& entrada) {
    static int n = 0;
    // The process id and the counter keep names apart between test processes and between calls.
    const std::string fichero = std::string(QUORV_TEST_OUT) + "/vista_entrada_" + std::to_string(::getpid()) +
                                "_" + std::to_string(n++);
    std::system((std::string("mkdir -p ") + QUORV_TEST_OUT).c_str());
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell reads it.
    std::ofstream(fichero) << entrada;
    std::vector<std::vector<double>> r;
    FILE* p = ::popen((comando + " < " + fichero).c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) {
        std::istringstream s(buf);
        std::vector<double> v;
        // strtod would turn "none" into 0, which looks like a real coordinate, so it becomes NAN.
        std::string w;
        while (s >> w) v.push_back(w == "none" ? NAN : std::strtod(w.c_str(), nullptr));
        r.push_back(v);
    }
    ::pclose(p);
    std::remove(fichero.c_str());
    return r;
}

bool Existe(const char* programa) {
    return std::system((std::string("command -v ") + programa + " > /dev/null 2>&1").c_str()) == 0;
}

TEST(HerramientaVista, TwoDViewAgreesWithCs2csToUtmPlusScaleAndRotation) {
    ASSERT_TRUE(Existe("cs2cs")) << "PROJ's cs2cs is needed (scripts/install-deps installs proj-bin)";
    const double lon0 = 3.1, lat0 = 45.2, escala = 0.01, rot = 30;
    const int W = 640, H = 480;
    // The view's centre goes first, so row 0 of the cs2cs output is the origin that the offsets
    // are measured from.
    std::string entrada = "3.1 45.2\n";
    // 9 longitudes by 7 latitudes plus the centre make 64 rows.
    for (int i = -4; i <= 4; ++i)
        for (int j = -3; j <= 3; ++j) {
            char l[64];
            std::snprintf(l, sizeof l, "%.6f %.6f\n", lon0 + i * 0.07, lat0 + j * 0.05);
            entrada += l;
        }
    const std::string quorv = std::string(QUORV_DIST) +
                              "/quorv view ll2px --proj 0,UTM,31,N, --center 3.1,45.2 "
                              "--scale 0.01 --rot 30 --size 640x480";
    const auto q = Ejecuta(quorv, entrada);
    const auto u =
        Ejecuta("cs2cs -f %.6f +proj=longlat +datum=WGS84 +to +proj=utm +zone=31 +datum=WGS84", entrada);
    ASSERT_EQ(q.size(), u.size());
    ASSERT_GE(q.size(), 60u);
    const double r = rot * M_PI / 180, e0 = u[0][0], n0 = u[0][1];
    for (size_t k = 0; k < q.size(); ++k) {
        ASSERT_EQ(q[k].size(), 2u) << k;
        const double dx = u[k][0] - e0, dy = u[k][1] - n0;
        // Screen y grows downward, hence the minus in y. A point 1000 m east of the centre turns
        // by 30 degrees to (866, -500) m, which at 0.01 px/m is pixel (328.66, 245).
        const double x = W / 2 + escala * (std::cos(r) * dx + std::sin(r) * dy);
        const double y = H / 2 - escala * (-std::sin(r) * dx + std::cos(r) * dy);
        EXPECT_NEAR(q[k][0], x, 1e-3) << k;
        EXPECT_NEAR(q[k][1], y, 1e-3) << k;
    }
    // And back: the pixels give the positions again.
    std::string pixeles;
    // Three decimals round by at most 0.0005 px, or 5 cm on the ground, which the 2e-6 degree
    // tolerance below absorbs.
    for (const auto& v : q) {
        char l[64];
        std::snprintf(l, sizeof l, "%.3f %.3f\n", v[0], v[1]);
        pixeles += l;
    }
    const auto g = Ejecuta(std::string(QUORV_DIST) +
                               "/quorv view px2ll --proj 0,UTM,31,N, --center 3.1,45.2 "
                               "--scale 0.01 --rot 30 --size 640x480",
                           pixeles);
    // cat passes the input through the same parser, giving the expected degrees row by row.
    const auto e = Ejecuta("cat", entrada);
    ASSERT_EQ(g.size(), e.size());
    for (size_t k = 0; k < g.size(); ++k) {
        // 1e-3 px at 100 m per pixel is 10 cm.
        EXPECT_NEAR(g[k][0], e[k][0], 2e-6) << k;
        EXPECT_NEAR(g[k][1], e[k][1], 2e-6) << k;
    }
}

TEST(HerramientaVista, PointsOffTheViewAndBadLines) {
    const auto q = Ejecuta(std::string(QUORV_DIST) +
                               "/quorv view ll2px --proj 0,UTM,31,N, --center 3,45 --scale 1 "
                               "--tilt 1.3 --mode 1 --size 200x100",
                           "3 44\n3 45.001\n");
    // A point that cannot be shown still yields a line, so output rows stay paired with input
    // rows.
    ASSERT_EQ(q.size(), 2u);
    EXPECT_TRUE(std::isnan(q[0][0]));  // behind the camera: "none"
    EXPECT_FALSE(std::isnan(q[1][0]));
    // With no --proj the command must exit with an error, even on empty input.
    EXPECT_NE(std::system((std::string(QUORV_DIST) + "/quorv view ll2px --center 3,45 --scale 1 < /dev/null "
                                                     "> /dev/null 2>&1")
                              .c_str()),
              0);
}

}  // namespace
