/*
 * Checks sunrise and sunset times in UTC, the test for whether the sun is up at a given moment,
 * and the rules for when a new calculation is made. One object keeps the last computed pair of
 * rise and set; IsSunOn may move that pair by whole days, and calcSun may keep it or replace it.
 * The results of later calls therefore depend on earlier ones, and the order of the steps matters.
 */
#include "geodesy/sun_position.h"
#include "geodesy/tests/prueba_geodesia.h"

namespace {

using Sol = Geodesia;

TPuntoCoord P_Sol(double lon, double lat) {
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(lon, lat));
    return p;
}

void Espera(const TTempsUTC& t, int dia, int hora, int minuto) {
    EXPECT_EQ(t.dia, dia);
    EXPECT_EQ(t.hora, hora);
    EXPECT_EQ(t.minuto, minuto);
}

TEST_F(Sol, HorasDeLaTabla) {
    // A Julian day begins at noon, so midnight ends in .5. A float still holds this value exactly.
    EXPECT_EQ(TSunPosition::Dia_Juliano(21, 6, 2009), 2455003.5f);
    // The last six columns are day, hour and minute of sunrise, then of sunset. Each pair belongs
    // to one stretch of daylight, so far from Greenwich the sunset can fall on the next UTC day,
    // as at longitude 139.69.
    struct {
        double lon, lat;
        int mes, dia;
        int ds, hs, ms, dp, hp, mp;
    } casos[] = {{2.1734, 41.3851, 6, 21, 21, 4, 18, 21, 19, 28},
                 {0, 0, 3, 21, 21, 6, 5, 21, 18, 11},
                 {139.69, 35.68, 6, 21, 21, 19, 25, 22, 10, 0},
                 {-118.25, 34.05, 6, 21, 21, 12, 42, 22, 3, 7}};
    for (auto& c : casos) {
        // Day, month, year here, while TTempsUTC takes the year first.
        TSunPosition s(P_Sol(c.lon, c.lat), c.dia, c.mes, 2009);
        TTempsUTC a, b;
        s.getSunRise(a);
        s.getSunSet(b);
        Espera(a, c.ds, c.hs, c.ms);
        Espera(b, c.dp, c.hp, c.mp);
    }
}

TEST_F(Sol, NOAA) {
    TSunPosition s;
    s.SetAlgorithm(TSunPosition::NOAA);
    s.calcSun(P_Sol(2.1734, 41.3851), 21, 6, 2009);
    TTempsUTC a, b;
    s.getSunRise(a);
    s.getSunSet(b);
    EXPECT_EQ(a.hora, 4);
    // Compared in seconds, 4:17:57 give or take three; the table above has 4:18 for the same
    // place.
    EXPECT_NEAR(a.minuto * 60 + a.segundos, 17 * 60 + 57, 3);
    EXPECT_EQ(b.hora, 19);
    EXPECT_NEAR(b.minuto * 60 + b.segundos, 28 * 60 + 17, 3);
}

TEST_F(Sol, IsSunOnDesplazaElPar) {
    TSunPosition s(P_Sol(2.1734, 41.3851), 21, 6, 2009);
    EXPECT_TRUE(s.IsSunOn(TTempsUTC(2009, 6, 21, 13, 0, 0)));
    EXPECT_FALSE(s.IsSunOn(TTempsUTC(2009, 6, 21, 22, 0, 0)));
    TTempsUTC a;
    s.getSunRise(a);
    EXPECT_EQ(a.dia, 21);
    // The stored pair moves two days to contain this moment; the hour of sunrise stays 4:18.
    EXPECT_TRUE(s.IsSunOn(TTempsUTC(2009, 6, 23, 12, 0, 0)));
    s.getSunRise(a);
    Espera(a, 23, 4, 18);
    // Three o'clock is before that day's sunrise, so the pair goes back to the 22nd.
    EXPECT_FALSE(s.IsSunOn(TTempsUTC(2009, 6, 23, 3, 0, 0)));
    s.getSunRise(a);
    EXPECT_EQ(a.dia, 22);
}

TEST_F(Sol, DiaYNochePolares) {
    TSunPosition verano(P_Sol(15, 78), 21, 6, 2009);
    EXPECT_EQ(verano.Tipo_Dia(), TSunPosition::DIA_POLAR);
    EXPECT_TRUE(verano.IsSunOn(TTempsUTC(2009, 6, 21, 0, 0, 0)));
    // Polar day is answered without looking for a pair, even for a moment decades away.
    EXPECT_TRUE(verano.IsSunOn(TTempsUTC(2030, 6, 21, 12, 0, 0)));
    TSunPosition invierno(P_Sol(15, 78), 21, 12, 2009);
    EXPECT_EQ(invierno.Tipo_Dia(), TSunPosition::NOCHE_POLAR);
    EXPECT_FALSE(invierno.IsSunOn(TTempsUTC(2009, 12, 21, 12, 0, 0)));
    // A moment far from the computed date ends in bounded time.
    TSunPosition lejos(P_Sol(2, 41), 21, 6, 2009);
    (void)lejos.IsSunOn(TTempsUTC(2100, 1, 1, 12, 0, 0));
    SUCCEED();
}

// The shift IsSunOn leaves in the stored pair shows whether a call recomputed.
TEST_F(Sol, CuandoRecalcula) {
    TSunPosition s;
    TTempsUTC a;
    // Leaves a mark: the pair moves to the 23rd. If a later calcSun recomputes, sunrise returns to
    // the date asked for; if it keeps the result, the 23rd remains.
    auto desplaza = [&] {
        s.IsSunOn(TTempsUTC(2009, 6, 23, 12, 0, 0));
        s.getSunRise(a);
        EXPECT_EQ(a.dia, 23);
    };
    s.calcSun(P_Sol(2, 41), TTempsUTC(2009, 6, 21, 12, 0, 0));
    desplaza();
    // One minute and 0.001 degree away are both too little to recompute.
    s.calcSun(P_Sol(2.001, 41), TTempsUTC(2009, 6, 21, 12, 1, 0));
    s.getSunRise(a);
    EXPECT_EQ(a.dia, 23);  // kept
    s.calcSun(P_Sol(2, 41), TTempsUTC(2009, 6, 21, 11, 0, 0));
    s.getSunRise(a);
    EXPECT_EQ(a.dia, 23);  // an earlier time does not count
    s.calcSun(P_Sol(2, 41), TTempsUTC(2009, 6, 21, 12, 3, 0));
    s.getSunRise(a);
    EXPECT_EQ(a.dia, 21);  // three minutes later
    desplaza();
    // One minute after the last calculation at 12:03, so the position alone must cause the new
    // one.
    s.calcSun(P_Sol(2.2, 41), TTempsUTC(2009, 6, 21, 12, 4, 0));
    s.getSunRise(a);
    EXPECT_EQ(a.dia, 21);  // 0.2 degree away
    // The recalculation wiped the mark, so it is set again before the next case.
    desplaza();
    s.calcSun(P_Sol(50, 41), 21, 6, 2009);
    s.getSunRise(a);
    EXPECT_EQ(a.dia, 23);  // a date alone ignores time and position
    s.calcSun(P_Sol(2, 41), TTempsUTC(2009, 6, 22, 0, 1, 0));
    s.getSunRise(a);
    EXPECT_EQ(a.dia, 22);  // the next day after midnight
}

}  // namespace
