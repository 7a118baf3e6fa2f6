#include <gtest/gtest.h>

#include "platform/calendario.h"
#include "platform/clock.h"

namespace {

TEST(Calendario, DayCounts) {
    EXPECT_EQ(plat::Dias_Desde_1970(1970, 1, 1), 0);
    EXPECT_EQ(plat::Dias_Desde_1970(2000, 3, 1), 11017);
    EXPECT_EQ(plat::Dias_Desde_1970(1601, 1, 1), -134774);
    // Overflowing fields count on: month 13 is January of the next year, day 32 the next month.
    EXPECT_EQ(plat::Dias_Desde_1970(2009, 13, 1), plat::Dias_Desde_1970(2010, 1, 1));
    EXPECT_EQ(plat::Dias_Desde_1970(2009, 0, 1), plat::Dias_Desde_1970(2008, 12, 1));
    EXPECT_EQ(plat::Dias_Desde_1970(2009, 1, 32), plat::Dias_Desde_1970(2009, 2, 1));
}

TEST(Calendario, FileTimeConversions) {
    plat::THoraCalendario c;
    c.anyo = 2010, c.mes = 6, c.dia = 1, c.hora = 12, c.minuto = 30, c.segundo = 45, c.milisegundos = 250;
    int64_t ft = 0;
    ASSERT_TRUE(plat::Calendario_a_FileTime(c, ft));
    EXPECT_EQ(ft, plat::kFileTime1970 + 12753954452500000LL);
    plat::THoraCalendario v;
    ASSERT_TRUE(plat::FileTime_a_Calendario(ft, v));
    EXPECT_EQ(v.anyo, 2010);
    EXPECT_EQ(v.mes, 6);
    EXPECT_EQ(v.dia, 1);
    EXPECT_EQ(v.dia_semana, 2);  // a Tuesday
    EXPECT_EQ(v.hora, 12);
    EXPECT_EQ(v.minuto, 30);
    EXPECT_EQ(v.segundo, 45);
    EXPECT_EQ(v.milisegundos, 250);

    ASSERT_TRUE(plat::FileTime_a_Calendario(0, v));
    EXPECT_EQ(v.anyo, 1601);
    EXPECT_EQ(v.dia_semana, 1);  // a Monday
    EXPECT_FALSE(plat::FileTime_a_Calendario(-1, v));

    // The calendar rejects what the device rejects; 1900 had no 29 February, 2000 had one.
    struct {
        uint16_t a, m, d, h, mi, s, ms;
        bool ok;
    } casos[] = {
        {1900, 2, 29, 0, 0, 0, 0, false},  {2000, 2, 29, 0, 0, 0, 0, true},
        {1600, 12, 31, 0, 0, 0, 0, false}, {2010, 13, 1, 0, 0, 0, 0, false},
        {2010, 0, 1, 0, 0, 0, 0, false},   {2010, 4, 31, 0, 0, 0, 0, false},
        {2010, 1, 1, 24, 0, 0, 0, false},  {2010, 1, 1, 0, 60, 0, 0, false},
        {2010, 1, 1, 0, 0, 60, 0, false},  {2010, 1, 1, 0, 0, 0, 1000, false},
    };
    for (auto& k : casos) {
        plat::THoraCalendario x;
        x.anyo = k.a, x.mes = k.m, x.dia = k.d, x.hora = k.h, x.minuto = k.mi, x.segundo = k.s,
        x.milisegundos = k.ms;
        EXPECT_EQ(plat::Calendario_a_FileTime(x, ft), k.ok) << k.a << "-" << k.m << "-" << k.d;
    }
}

int64_t Fija() {
    return 1234;
}

TEST(Calendario, InjectedWallClock) {
    int64_t antes = plat::Hora_UTC_Ms();
    EXPECT_GT(antes, 1600000000000LL);  // the host clock, read
    plat::Set_Fuente_Hora_UTC(Fija);
    EXPECT_EQ(plat::Hora_UTC_Ms(), 1234);
    plat::Set_Fuente_Hora_UTC(nullptr);
    EXPECT_GE(plat::Hora_UTC_Ms(), antes);
}

}  // namespace
