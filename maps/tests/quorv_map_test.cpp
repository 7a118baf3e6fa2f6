// The inspection command against the writer of the fixtures, and the writer's levels against GDAL.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "maps/tests/prueba_mapas.h"
#include "platform/files.h"
#include "tools/demo_maps/escritor_rmap.h"
#include "tools/demo_maps/fixtures_demo.h"

namespace {

// The fixtures are written on the first call and the folder is reused by later calls in the same
// process. A failed write is recorded as a non-fatal failure of the test that called first, with
// the writer's own message.
std::string Carpeta_Fixtures() {
    static std::string carpeta;
    if (carpeta.empty()) {
        carpeta = Carpeta_Salida() + "/maps_fixtures";
        plat::Crea_Carpeta(carpeta.c_str());
        std::string error;
        EXPECT_TRUE(Escribe_Fixtures(carpeta, error)) << error;
    }
    return carpeta;
}

// The level image as the 565 bitmap shows it: each colour quantised and widened again.
std::vector<int> Esperado(const TPNM& nivel, int bits) {
    std::vector<int> r;
    for (int i = 0; i < nivel.w * nivel.h; ++i) {
        uint8_t c[3];
        // A one-channel level already holds a packed 565 word in each sample, so it is only
        // unpacked; the result still has three values per pixel, like the zone it is compared
        // with.
        if (nivel.canales == 1) {
            De_565(uint16_t(nivel.v[size_t(i)]), c[0], c[1], c[2]);
        } else if (bits == 8) {
            // Levels of 8-bit fixtures are expected back exactly, with no 565 rounding.
            for (int k = 0; k < 3; ++k) c[k] = uint8_t(nivel.v[size_t(i) * 3 + k]);
        } else {
            // Packing to 5, 6 and 5 bits loses low bits, so the raw samples could not match; the
            // round trip applies the same loss to the expected side.
            De_565(A_565(uint8_t(nivel.v[size_t(i) * 3]), uint8_t(nivel.v[size_t(i) * 3 + 1]),
                         uint8_t(nivel.v[size_t(i) * 3 + 2])),
                   c[0], c[1], c[2]);
        }
        r.insert(r.end(), c, c + 3);
    }
    return r;
}

}  // namespace

TEST(QuorvMap, ZonesEqualTheWritersLevels) {
    std::string dir = Carpeta_Fixtures();
    for (const TFixtureRMAP& fx : Fixtures_RMAP()) {
        std::string base = dir + "/" + fx.fichero.substr(0, fx.fichero.rfind('.'));
        TPNM l0;
        std::string ext = fx.fichero == "fixdem.cdem" ? ".pgm" : ".ppm";
        ASSERT_TRUE(Lee_PNM(base + "_L0" + ext, l0)) << base;
        for (int n = 0; n < fx.niveles; ++n) {
            // An absent level is skipped without renumbering, so n still names the same level in
            // the file names and in the expected output.
            bool ausente = std::find(fx.ausentes.begin(), fx.ausentes.end(), n) != fx.ausentes.end();
            if (ausente) continue;
            TPNM nivel;
            ASSERT_TRUE(Lee_PNM(base + "_L" + std::to_string(n) + ext, nivel));
            std::string out = base + "_zona" + std::to_string(n) + ".ppm";
            std::ostringstream c;
            // The zone is the whole of level 0 and the output has the size of level n, so the
            // command should pick exactly that level. With a level 0 of 1024 x 1024 and a level 2
            // of 256 x 256, the request is 0 0 1024 1024 256 256.
            c << QUORV_DIST "/quorv map zone " << dir << "/" << fx.fichero << " 0 0 " << l0.w << " " << l0.h << " "
              << nivel.w << " " << nivel.h << " " << out;
            int estado;
            std::string salida = Ejecuta(c.str(), estado);
            ASSERT_EQ(estado, 0) << c.str() << "\n" << salida;
            std::ostringstream linea;
            // The comparison covers the entire output, error stream included, so one extra warning
            // fails it. Fixtures other than 8-bit report 16, even those with 24-bit colour.
            linea << "zone " << nivel.w << " " << nivel.h << " bits " << (fx.bits == 8 ? 8 : 16) << " level " << n
                  << " loaded 1.000\n";
            EXPECT_EQ(salida, linea.str()) << fx.fichero;
            TPNM zona;
            ASSERT_TRUE(Lee_PNM(out, zona));
            EXPECT_EQ(zona.v, Esperado(nivel, fx.bits)) << fx.fichero << " level " << n;
        }
    }
}

TEST(QuorvMap, WriterLevelsEqualGdalAverages) {
    std::string dir = Carpeta_Fixtures();
    int estado;
    std::string v = Ejecuta("gdal_translate --version", estado);
    ASSERT_EQ(estado, 0) << "gdal_translate (gdal-bin) is needed to judge the levels: " << v;
    for (const char* f : {"fix24", "fix565"}) {
        // Two steps are judged, 0 to 1 and 1 to 2. Each starts from the writer's own level n, so
        // differences do not build up from step to step.
        for (int n = 0; n + 1 < 3; ++n) {
            std::string a = dir + "/" + f + "_L" + std::to_string(n) + ".ppm";
            std::string b = dir + "/" + f + "_L" + std::to_string(n + 1) + ".ppm";
            std::string g = dir + "/" + f + "_gdal" + std::to_string(n + 1) + ".ppm";
            std::string salida =
                Ejecuta("gdal_translate -q -of PNM -outsize 50% 50% -r average " + a + " " + g, estado);
            ASSERT_EQ(estado, 0) << salida;
            TPNM x, y;
            ASSERT_TRUE(Lee_PNM(b, x));
            ASSERT_TRUE(Lee_PNM(g, y));
            ASSERT_EQ(x.w, y.w);
            ASSERT_EQ(x.h, y.h);
            EXPECT_EQ(x.v, y.v) << f << " level " << n + 1;
        }
    }
}

TEST(QuorvMap, InfoOfTheShippedDemoMap) {
    int estado;
    std::string s = Ejecuta(QUORV_DIST "/quorv map info " QUORV_DIST "/maps/demo/demo_detail.rmap", estado);
    EXPECT_EQ(estado, 0);
    // The raster line first; the map lines of its calibration follow (checked with the map tests).
    EXPECT_EQ(s.rfind("image 4096 4096 bits 16 cell 256 256 levels 6\nmap ", 0), 0u) << s;
    s = Ejecuta(QUORV_DIST "/quorv map info " QUORV_DIST "/maps/demo/demo_topo.png", estado);
    // The PNG must be refused with a failing status and with the message at the very start of the
    // output.
    EXPECT_NE(estado, 0);
    EXPECT_EQ(s.rfind("error: Wrong File Header", 0), 0u) << s;
}
