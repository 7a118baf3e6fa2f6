#include <cmath>

#include "geodesy/coord_texto.h"
#include "geodesy/tests/prueba_geodesia.h"

namespace {

using Texto = Geodesia;

// Degree texts as users type them and as the degree modes write them, in either form of the sign.
TEST_F(Texto, LeeGradosTexto) {
    struct {
        const char* texto;
        bool bien;
        bool latitud;
        double angulo;
    } casos[] = {
        {"41\xBA 07' 24.4\"N", true, true, 41 + 7 / 60.0 + 24.4 / 3600},
        {"41\xC2\xBA 07' 24.4\"N", true, true, 41 + 7 / 60.0 + 24.4 / 3600},
        {"41\xC2\xB0" "07'24.4\"n", true, true, 41 + 7 / 60.0 + 24.4 / 3600},
        {"  3.5W  ", true, false, -3.5},
        {"3.500000\xBAW", true, false, -3.5},
        {"3.500000\xC2\xBAW", true, false, -3.5},
        {"003\xBA" "30.000'W", true, false, -3.5},
        {"s 12\xBA" "59'57.3\"", true, true, -(12 + 59 / 60.0 + 57.3 / 3600)},
        {"41'", false, false, 0},
        {"12.25e", true, false, 12.25},
        {"89'N", true, true, 89},
        {"41.5", false, false, 0},
        {"", false, false, 0},
        {"41\xBA 30'", false, false, 0},
    };
    for (auto& c : casos) {
        bool lat = !c.latitud;
        double a = 12345;
        DString error;
        bool r = Lee_Grados_Texto(c.texto, lat, a, error);
        ASSERT_EQ(r, c.bien) << c.texto;
        if (!r) {
            EXPECT_STREQ(error.c_str(), "NO quadrant leter found: (N,S,E,W)") << c.texto;
            continue;
        }
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_EQ(lat, c.latitud) << c.texto;
        EXPECT_NEAR(a, c.angulo, 1e-12) << c.texto;
    }
    bool lat = false;
    double a = 0;
    DString error;
    EXPECT_FALSE(Lee_Grados_Texto(nullptr, lat, a, error));
}

}  // namespace
