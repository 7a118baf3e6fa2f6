// Aberrant points: the recent-speed memory's filling, its three rejections and its clean-up, two
// threads validating one track, and the selection of suspicious points.
#include <array>
#include <thread>
#include <vector>

#include "tracks/tests/prueba_tracks.h"

namespace {

constexpr double kT0 = 1678874400;

class Aberracion : public TracksPrueba {
  protected:
    // A live log: points 10 m and 1 s apart, each validated as it comes; the answers in order.
    static std::vector<float> Registra(TVolGPS& v, int n) {
        std::vector<float> r;
        for (int i = 0; i < n; ++i) {
            const int k = v.Puntos.Num_Elem();
            v.Inserta_Punt(Punto_M(k * 10.0, 0, 100, kT0 + k), -1, false);
            if (k == 0) continue;
            float s = 10;
            int motivo = -5;
            v.Cache_Aberracion_Calcula_Velocidad(s, k, motivo, 0);
            r.push_back(s);
        }
        return r;
    }
};

}  // namespace

TEST_F(Aberracion, MemoryFillsThenRejects) {
    TVolGPS v;
    v.Borra_Ultimos_Puntos();
    const std::vector<float> r = Registra(v, 11);
    const std::vector<float> esperado = {0, 0, 0, 0, 0, 0, 0, 0, 0, 10};
    EXPECT_EQ(r, esperado);
    ASSERT_EQ(v.Ultimos_Puntos.lleno, 1);
    v.Ultimos_Puntos.velocidad_sustituta = 7;

    struct {
        double este;  // metres east of the previous point, 1 s later
        int modo;
        int motivo;
        float velocidad;  // the speed handed in
    } casos[] = {
        {150000, 3, 1, 10},  // a jump counts even in mode 3
        {600, 0, 2, 600},    // too fast
        {40, 0, 3, 40},      // 30 m/s more in one second
        {10, 0, 0, 10},      // plausible
    };
    for (const auto& c : casos) {
        const int k = v.Puntos.Num_Elem();
        const double x = v.Puntos[k - 1].coord.Lon_Grados();
        TPuntVol* p = Punto(40.0, x + c.este / (METROS_GRADO_ESFERA * 0.766044443118978), 100, kT0 + k);
        v.Inserta_Punt(p, -1, false);
        const int ultimo = v.Ultimos_Puntos.ultimo;
        float s = c.velocidad;
        int motivo = -5;
        v.Cache_Aberracion_Calcula_Velocidad(s, k, motivo, c.modo);
        EXPECT_EQ(motivo, c.motivo) << c.este;
        if (c.motivo != 0) {
            EXPECT_EQ(s, 7.0f) << c.este;
            EXPECT_EQ(v.Ultimos_Puntos.ultimo, ultimo) << "nothing stored";
            v.Puntos.Elimina_Pos(k, true);  // the aberrant fix goes, as the live log drops it
        } else {
            EXPECT_EQ(s, 10.0f);
            EXPECT_EQ(v.Ultimos_Puntos.ultimo, (ultimo + 1) % 10);
        }
    }
}

TEST_F(Aberracion, CleanUpRemovesHardChanges) {
    TVolGPS v;
    Registra(v, 9);  // eight samples
    TUltimosPuntos& u = v.Ultimos_Puntos;
    ASSERT_EQ(u.ultimo, 7);
    u.cambios[3] = -11.2f;  // beyond -11.11: removed
    u.cambios[5] = 11.1f;   // within +11.14125: kept
    Registra(v, 2);         // the ninth and tenth samples
    EXPECT_EQ(u.lleno, 0);
    EXPECT_EQ(u.ultimo, 8);
    EXPECT_FLOAT_EQ(u.cambios[4], 11.1f);
}

TEST_F(Aberracion, TwoThreadsValidateOneTrack) {
    TVolGPS v;
    Registra(v, 200);
    auto valida = [&v] {
        for (int i = 0; i < 2000; ++i) {
            float s = 10;
            int motivo = 0;
            v.Cache_Aberracion_Calcula_Velocidad(s, 1 + i % 199, motivo, 0);
        }
    };
    std::thread a(valida), b(valida);
    a.join();
    b.join();
    const TUltimosPuntos& u = v.Ultimos_Puntos;
    EXPECT_EQ(u.lleno, 1);
    EXPECT_GE(u.ultimo, 0);
    EXPECT_LT(u.ultimo, 10);
    EXPECT_FLOAT_EQ(u.velocidad_max, 10.0f);
}

TEST_F(Aberracion, SuspiciousPoints) {
    struct {
        std::vector<std::array<double, 3>> puntos;  // east m, north m, time
        std::vector<int> sospechosos;
    } casos[] = {
        // Ten years: the points before 1985 go.
        {{{0, 0, 1e8}, {10, 0, 1e8 + 10}, {20, 0, kT0}, {30, 0, kT0 + 10}}, {0, 1}},
        // One year: none for their time.
        {{{0, 0, kT0 - 3e7}, {10, 0, kT0 - 3e7 + 10}, {20, 0, kT0}, {30, 0, kT0 + 10}}, {}},
        // A spike 600 km away from both neighbours; the start of a jump is not one.
        {{{0, 0, kT0}, {10, 0, kT0 + 10}, {600000, 0, kT0 + 20}, {20, 0, kT0 + 30}, {30, 0, kT0 + 40}}, {2}},
        {{{0, 0, kT0}, {10, 0, kT0 + 10}, {20, 0, kT0 + 20}, {600000, 0, kT0 + 30}, {600010, 0, kT0 + 40}},
         {}},
    };
    for (const auto& c : casos) {
        TVolGPS v;
        for (const auto& p : c.puntos) v.Inserta_Punt(Punto_M(p[0], p[1], 0, p[2]), -1, false);
        v.Recalcula();
        VectorO<int> lista(8, 8, true);
        v.Puntos_Sospechosos(lista);
        std::vector<int> r;
        for (int i = 0; i < lista.Num_Elem(); ++i) r.push_back(*lista.Elem(i));
        EXPECT_EQ(r, c.sospechosos) << c.puntos.size();
    }
}
