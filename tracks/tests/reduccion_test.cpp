// Point reduction: near-duplicates, impossible targets, the quarter per pass, neighbours never
// both removed in a pass, protected points, and the conversion of a track into a route.
#include <cmath>
#include <algorithm>
#include <set>
#include <vector>

#include "elements/contenedor/contenedor.h"
#include "geodesy/polyline/polilinea.h"
#include "platform/clock.h"
#include "tracks/reduccion.h"
#include "tracks/ruta.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

class Reduccion : public TracksPrueba {
  protected:
    // A point every 10 m east, time = index + 1000 (its identity after the reduction); a
    // zig-zag of the given amplitude makes every inner point bend.
    static void Linea(TVolGPS& v, int n, double zigzag = 0, bool tiempos = true) {
        for (int i = 0; i < n; ++i)
            v.Inserta_Punt(Punto_M(10.0 * i, (i % 2) * zigzag, 100, tiempos ? 1000.0 + i : 0), -1, false);
        v.Recalcula();
    }
    static std::vector<int> Indices(TVolGPS& v) {
        std::vector<int> r;
        for (int i = 0; i < v.Puntos.Num_Elem(); ++i) r.push_back(static_cast<int>(v.Puntos[i].tiempo - 1000.0 + 0.5));
        return r;
    }
    static bool Reduce(TVolGPS& v, int objetivo) {
        TLineaReducible l(&v);
        TPuntosTrackRuta r(l);
        return r.Reduce_Puntos(objetivo);
    }
};

TEST_F(Reduccion, NearDuplicatesGoFirstAndImpossibleTargetsStopThere) {
    struct {
        int puntos, objetivo;
        bool protege;
    } const casos[] = {{10, 2, false}, {2, 5, false}, {10, 20, false}, {10, 2, true}};
    for (const auto& c : casos) {
        TVolGPS v;
        Linea(v, c.puntos);
        // A second point 0.1 m after point 1.
        v.Inserta_Punt(Punto_M(10.1, 0, 100, 1001.5), 2, false);
        if (c.protege) v.Puntos[2].Set_Nota("note.txt", "Keep me");
        const int antes = v.Puntos.Num_Elem();
        EXPECT_FALSE(Reduce(v, c.objetivo));
        EXPECT_EQ(v.Puntos.Num_Elem(), c.protege ? antes : antes - 1);
        EXPECT_EQ(v.Puntos[0].tiempo, 1000.0);
    }
}

TEST_F(Reduccion, AQuarterAtMostAndNeverTwoNeighboursInAPass) {
    // 100 points to 90: the angle pass takes min(25, 10).
    TVolGPS v;
    Linea(v, 100, 3.0);
    EXPECT_TRUE(Reduce(v, 90));
    EXPECT_EQ(v.Puntos.Num_Elem(), 90);

    // A straight line of 12 points to 9: three points in one pass, no two of them neighbours.
    TVolGPS l;
    Linea(l, 12);
    EXPECT_TRUE(Reduce(l, 9));
    const std::vector<int> quedan = Indices(l);
    ASSERT_EQ(quedan.size(), 9u);
    EXPECT_EQ(quedan.front(), 0);
    EXPECT_EQ(quedan.back(), 11);
    for (size_t i = 1; i < quedan.size(); ++i) EXPECT_LE(quedan[i] - quedan[i - 1], 2) << i;
    EXPECT_TRUE(l.Modificado());
}

TEST_F(Reduccion, TheCornerSurvives) {
    // Two straight lines meeting at a corner: reduced hard, the corner stays.
    TVolGPS v;
    for (int i = 0; i < 40; ++i) {
        double e = i <= 20 ? 10.0 * i : 200.0, n = i <= 20 ? 0.0 : 10.0 * (i - 20);
        v.Inserta_Punt(Punto_M(e, n, 100, 1000.0 + i), -1, false);
    }
    v.Recalcula();
    EXPECT_TRUE(Reduce(v, 3));
    const std::vector<int> quedan = Indices(v);
    EXPECT_LE(quedan.size(), 4u) << ::testing::PrintToString(quedan);
    // The corner, or its neighbour: the leg pass does not look at angles.
    bool esquina = false;
    for (int i : quedan) esquina = esquina || std::abs(i - 20) <= 1;
    EXPECT_TRUE(esquina) << ::testing::PrintToString(quedan);
}

TEST_F(Reduccion, NotesSurviveUnlessTheTargetIsBelowTheirCount) {
    for (int objetivo : {5, 3}) {
        TVolGPS v;
        Linea(v, 40, 2.0);
        for (int i : {7, 13, 21, 30}) v.Puntos[i].Set_Nota("n.txt", "note");
        EXPECT_TRUE(Reduce(v, objetivo));
        const std::vector<int> quedan = Indices(v);
        int notas = 0;
        for (int i : {7, 13, 21, 30})
            if (std::find(quedan.begin(), quedan.end(), i) != quedan.end()) ++notas;
        if (objetivo == 5)
            EXPECT_EQ(notas, 4);
        else
            EXPECT_LT(notas, 4);
    }
}

TEST_F(Reduccion, ATrackBecomesARoute) {
    struct {
        bool tiempos;
        int objetivo;
        int modo;
    } const casos[] = {{true, 20, 0}, {false, 20, 5}, {true, 0, 0}};
    for (const auto& c : casos) {
        TVolGPS v;
        Linea(v, 200, 3.0, c.tiempos);
        v.Puntos[50].Set_Nota("bridge.txt", "Bridge");
        TRuta r;
        Convierte_Track_En_Ruta(v, r, c.modo, c.objetivo);
        const int n = r.Num_Balizas();
        ASSERT_GE(n, 3);
        EXPECT_STREQ(r.GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "Start");
        EXPECT_STREQ(r.GetBaliza(n - 1)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "End");
        // The kept points in order, numbered by their place among the kept ones (a kept point
        // whose name comes from its note uses up its number).
        int numeros = 0, nota = -1, ultimo = 0;
        for (int i = 1; i < n - 1; ++i) {
            const std::string s = r.GetBaliza(i)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str();
            if (s == "Bridge") {
                nota = i;
                continue;
            }
            ++numeros;
            const int k = std::stoi(s);
            EXPECT_GT(k, ultimo) << i;
            EXPECT_LE(k, ultimo + 2) << i;
            ultimo = k;
        }
        ASSERT_GE(nota, 1);
        EXPECT_STREQ(r.GetBaliza(nota)->GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), "bridge.txt");
        if (c.objetivo == 0) {
            EXPECT_EQ(n, 3);
        } else {
            EXPECT_GE(numeros, c.objetivo - 4);
            EXPECT_LE(numeros, c.objetivo);
        }
        // The legs follow the track unless mode 5 straightens them; the length is kept.
        for (int i = 0; i + 1 < n; ++i) EXPECT_EQ(r.GetBaliza(i)->polilinea != nullptr, c.modo != 5) << i;
        if (c.modo != 5) {
            EXPECT_NEAR(r.Distancia_Total(), v.Distancia_Total(), v.Distancia_Total() * 1e-3);
        }
        // The track itself is left as it was.
        EXPECT_EQ(v.Puntos.Num_Elem(), 200);
    }
}

}  // namespace
