// The values of a track at its points.
#include <cmath>
#include <functional>

#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

// Courses are compared in radians, so a quarter turn is expected as kPiValores / 2.
constexpr double kPiValores = 3.14159265358979323846;

// Points at exact position words: a whole number of units east of 0 on one parallel, so that
// projected velocities are exactly equal.
TPuntVol* Punto_Palabras(int32_t lon, int32_t lat, double t) {
    // Raw pointer from new; the test hands it straight to Inserta_Punt and never deletes it.
    auto* p = new TPuntVol();
    p->coord.Set_LonLat_Internos(lon, lat);
    p->coord.altura = 100;
    p->tiempo = t;
    return p;
}

}  // namespace

using ValoresTrack = TracksPrueba;

// Table-driven: each row builds a track, reads one value and compares it within its own tolerance.
// A tolerance of 0 demands the exact number, as in the rows where a value has to be exactly 0.
TEST_F(ValoresTrack, DerivationsAtPoints) {
    struct Caso {
        const char* nombre;
        std::function<void(TVolGPS&)> construye;
        std::function<double(TVolGPS&)> valor;
        double esperado;
        double tolerancia;
    } casos[] = {
        {"100 m in 10 s at the first point",
         [](TVolGPS& v) {
             // Point 0 has no predecessor, so its 100 m / 10 s = 10 can only come from the point
             // after it.
             Llena(v, {Punto_M(0, 0, 0, 1e9), Punto_M(100, 0, 0, 1e9 + 10)});
         },
         [](TVolGPS& v) { return v.Velocidad_Punto(0); }, 10, 0.01},
        {"100 m in 10 s at the second point",
         [](TVolGPS& v) {
             Llena(v, {Punto_M(0, 0, 0, 1e9), Punto_M(100, 0, 0, 1e9 + 10)});
         },
         [](TVolGPS& v) { return v.Velocidad_Punto(1); }, 10, 0.01},
        {"equal times",
         [](TVolGPS& v) {
             // No time passes between the points; the expected result is 0, not the infinity that
             // 100 / 0 would give.
             Llena(v, {Punto_M(0, 0, 0, 1e9), Punto_M(100, 0, 0, 1e9)});
         },
         [](TVolGPS& v) { return v.Velocidad_Punto(1); }, 0, 0},
        {"neighbours 2 km and 1 s apart",
         [](TVolGPS& v) {
             // Taken literally this is 2000 m/s at the middle point. Such a speed is expected to
             // be dropped to 0, not reported or clamped to a limit.
             Llena(v, {Punto_M(0, 0, 0, 1e9), Punto_M(1000, 0, 0, 1e9 + 0.5), Punto_M(2000, 0, 0, 1e9 + 1)});
         },
         [](TVolGPS& v) { return v.Velocidad_Punto(1); }, 0, 0},
        {"vertical speed",
         [](TVolGPS& v) {
             // 100 m of climb in 20 s across both neighbours, or 50 m in 10 s on either side: each
             // way gives 5.
             Llena(v, {Punto_M(0, 0, 100, 1e9), Punto_M(100, 0, 150, 1e9 + 10), Punto_M(200, 0, 200, 1e9 + 20)});
         },
         [](TVolGPS& v) { return v.Velocidad_Vertical_Punto(1); }, 5, 1e-9},
        {"vertical speed at the first point: no point before it",
         [](TVolGPS& v) {
             Llena(v, {Punto_M(0, 0, 100, 1e9), Punto_M(100, 0, 150, 1e9 + 10)});
         },
         [](TVolGPS& v) { return v.Velocidad_Vertical_Punto(0); }, 0, 0},
        {"vertical speed with an altitude of -9999",
         [](TVolGPS& v) {
             // The pair before point 1 would still give 5, yet the expected value is 0: one
             // altitude of -9999 next to the point voids the result.
             Llena(v, {Punto_M(0, 0, 100, 1e9), Punto_M(100, 0, 150, 1e9 + 10), Punto_M(200, 0, -9999, 1e9 + 20)});
         },
         [](TVolGPS& v) { return v.Velocidad_Vertical_Punto(1); }, 0, 0},
        {"a slope of 300 % is 2",
         [](TVolGPS& v) {
             // 300 of climb per 100 of distance is a ratio of 3, which has to come back limited to
             // 2.
             for (int i = 0; i < 3; ++i) {
                 TPuntVol* p = Punto_M(100.0 * i, 0, 300.0f * i, 1e9 + 10 * i);
                 // Slope is climb over distancia, so the case writes the distance itself; it does
                 // not call Recalcula.
                 p->distancia = 100.0f * i;
                 v.Inserta_Punt(p, -1, false);
             }
         },
         [](TVolGPS& v) { return v.Pendiente(1); }, 2, 0},
        {"a slope of 10 %",
         [](TVolGPS& v) {
             for (int i = 0; i < 3; ++i) {
                 TPuntVol* p = Punto_M(100.0 * i, 0, 10.0f * i, 1e9 + 10 * i);
                 p->distancia = 100.0f * i;
                 v.Inserta_Punt(p, -1, false);
             }
         },
         [](TVolGPS& v) { return v.Pendiente(1); }, 0.1, 1e-6},
        {"a course byte of 45",
         [](TVolGPS& v) {
             Llena(v, {Punto_M(0, 0, 0, 1e9), Punto_M(0, 100, 0, 1e9 + 10)});
             // The track runs north, so its geometry alone would give 0. Expecting a quarter turn
             // proves that the stored byte wins over the positions.
             v.Puntos[0].rumbo = 45;
         },
         [](TVolGPS& v) { return v.Rumbo_Punto(0); }, kPiValores / 2, 1e-6},
        {"the course without a byte: northward",
         [](TVolGPS& v) {
             // EXPECT_NEAR does not wrap angles: a course just under a full turn would fail here
             // although it also points north.
             Llena(v, {Punto_M(0, 0, 0, 1e9), Punto_M(0, 100, 0, 1e9 + 10)});
         },
         [](TVolGPS& v) { return v.Rumbo_Punto(1); }, 0, 1e-3},
        {"climbing 3 m, dropping 2 m and climbing 10 m",
         [](TVolGPS& v) {
             // The climbs add up to 13, but 11 is expected: the 2 m dip is too small to split the
             // climb, leaving 11 - 0.
             const float alt[] = {0, 3, 1, 11};
             for (int i = 0; i < 4; ++i)
                 v.Inserta_Punt(Punto_M(10.0 * i, 0, alt[i], 1e9 + 60 * i), -1, false);
             v.Recalcula();
         },
         [](TVolGPS& v) { return v.Desnivel_Acumulado(0, 3, true); }, 11, 1e-4},
        {"a single climb of 4 m",
         [](TVolGPS& v) {
             Llena(v, {Punto_M(0, 0, 0, 1e9), Punto_M(10, 0, 4, 1e9 + 60)});
         },
         [](TVolGPS& v) { return v.Desnivel_Acumulado(0, 1, true); }, 0, 0},
        {"a square of 100 m clockwise",
         [](TVolGPS& v) {
             // Four corners without repeating the first, so Area has to close the outline itself.
             // Clockwise order counts as positive, and the next case walks the same square the
             // other way for the negative sign.
             Llena(v, {Punto_M(0, 0), Punto_M(0, 100), Punto_M(100, 100), Punto_M(100, 0)});
         },
         [](TVolGPS& v) { return v.Area(); }, 10000, 5},
        {"a square of 100 m counter-clockwise",
         [](TVolGPS& v) {
             Llena(v, {Punto_M(0, 0), Punto_M(100, 0), Punto_M(100, 100), Punto_M(0, 100)});
         },
         [](TVolGPS& v) { return v.Area(); }, -10000, 5},
        {"glide ratio while sinking",
         [](TVolGPS& v) {
             // 400 m forward for 20 m of sinking, or 200 for 10 on each side, gives 20.
             Llena(v, {Punto_M(0, 0, 1000, 1e9), Punto_M(200, 0, 990, 1e9 + 10), Punto_M(400, 0, 980, 1e9 + 20)});
         },
         [](TVolGPS& v) { return v.Planeo(1); }, 20, 0.05},
        {"power between two points",
         [](TVolGPS& v) {
             // Only the climb enters the expected power: 80 * 9.81 * 10 m / 10 s = 784.8. The 100
             // m travelled horizontally add nothing.
             Llena(v, {Punto_M(0, 0, 100, 1e9), Punto_M(100, 0, 110, 1e9 + 10)});
             v.Masa = 80;
         },
         [](TVolGPS& v) { return v.Potencia_Entre(0, 1); }, 10 * 80 * 9.81 / 10, 1e-6},
        {"time between distances at constant speed",
         [](TVolGPS& v) {
             // At 10 m/s, 50 m is reached after 5 s and 150 m after 15 s, both between points, so
             // the times have to be interpolated.
             Llena(v, {Punto_M(0, 0, 0, 1e9), Punto_M(100, 0, 0, 1e9 + 10), Punto_M(200, 0, 0, 1e9 + 20)});
         },
         [](TVolGPS& v) { return v.Tiempo_Entre_Distancias(50, 150).segundos; }, 10, 0.01},
        {"time between distances where the speed is 0: uncorrected",
         [](TVolGPS& v) {
             Llena(v, {Punto_M(0, 0, 0, 1e9), Punto_M(100, 0, 0, 1e9), Punto_M(100, 0, 0, 1e9)});
         },
         [](TVolGPS& v) { return v.Tiempo_Entre_Distancias(0, 50).segundos; }, 0, 0},
        {"a straight track at constant speed: turn radius",
         [](TVolGPS& v) {
             for (int i = 0; i < 8; ++i)
                 v.Inserta_Punt(Punto_Palabras(5000 * i, 240000000, 1e9 + 10 * i), -1, false);
             // Run once all points are inserted, since Aceleraciones_Giro is meant to work on the
             // projected velocities.
             v.Calcula_Proyectadas(2);
         },
         [](TVolGPS& v) {
             float r, la, lo;
             v.Aceleraciones_Giro(4, false, r, la, lo);
             // Absolute values keep errors of opposite sign from cancelling, so one expected 0
             // covers all three outputs. A radius of 0 thus stands for no turn.
             return std::fabs(r) + std::fabs(la) + std::fabs(lo);
         },
         0, 1e-4},
    };
    for (const Caso& c : casos) {
        TVolGPS v;
        c.construye(v);
        // EXPECT lets the remaining rows run after a failure, and the name tells which row failed.
        EXPECT_NEAR(c.valor(v), c.esperado, c.tolerancia) << c.nombre;
    }
}

TEST_F(ValoresTrack, FieldsAtAPoint) {
    TVolGPS v;
    Llena(v, {Punto_M(0, 0, 100, 1e9), Punto_M(90, 0, 110, 1e9 + 10), Punto_M(180, 0, 120, 1e9 + 20)});
    // Point 1 gets the attachment and point 0 the leg, while both are asked for at point 2: the
    // fields have to look back along the track.
    v.Puntos[1].CreateContenedor(&v)->Anyade_Fichero("p.jpg", "", 2);
    v.Puntos[0].CreateTramo()->nombre = "first leg";
    v.Recalcula();
    TParamsRetValCampo p;
    p.SinConvertir = true;
    struct Caso {
        TEnumCampo campo;
        int punto;
        double valor;
        const char* texto;
    } casos[] = {
        {15, 7, 2, "2"},             // the index is clamped to the last point
        {15, -3, 0, "0"},
        {343, 1, 33, "33"},
        {6, 1, 110, nullptr},
        {30, 0, 0, nullptr},
        {217, 2, 0, "first leg"},
        {1301, 2, 100.5, nullptr},   // from the last earlier point with attachments
    };
    for (const Caso& c : casos) {
        TValCampo r;
        // ASSERT, because r holds nothing worth comparing when the field is refused.
        ASSERT_TRUE(v.Retorna_Val_Campo_Punto(c.campo, c.punto, r, p)) << c.campo;
        if (c.campo == 1301) {
            EXPECT_NEAR(r.valor, v.Puntos[2].distancia - v.Puntos[1].distancia, 1e-3);
        } else {
            EXPECT_NEAR(r.valor, c.valor, 1e-6) << c.campo;
        }
        if (c.texto) {
            EXPECT_STREQ(r.texto.c_str(), c.texto) << c.campo;
        }
    }
    TValCampo r;
    ASSERT_TRUE(v.Retorna_Val_Campo_Punto(3, 1, r, p));
    // The 10 m climb is part of the path: sqrt(8200) / 10 is about 9.055, and a purely horizontal
    // 9.0 would miss the 0.01 tolerance.
    EXPECT_NEAR(r.valor, std::sqrt(90.0 * 90 + 100) / 10, 0.01);
    ASSERT_TRUE(v.Retorna_Val_Campo_Punto(2, 0, r, p));
    // The value is seconds within the day: 1e9 modulo 86400 is 6400.
    EXPECT_NEAR(r.valor, 1 * 3600 + 46 * 60 + 40, 1e-6);  // 2001-09-09 01:46:40 UTC
    EXPECT_STREQ(r.texto.c_str(), "01:46:40");

    // A track without times shows the language text for a missing date.
    TVolGPS s;
    Llena(s, {Punto_M(0, 0), Punto_M(100, 0), Punto_M(200, 0)});
    ASSERT_TRUE(s.Retorna_Val_Campo_Punto(1, 0, r, p));
    EXPECT_STREQ(r.texto.c_str(), "Vuelos 332");
    EXPECT_EQ(r.valor, 0);
    TVolGPS vacio;
    // With no points there is nothing to clamp the index to, so the call has to return false.
    EXPECT_FALSE(vacio.Retorna_Val_Campo_Punto(3, 0, r, p));
}
