/*
 * Checks a calendar time type through its whole use: building and normalising dates, counting
 * seconds since 1970, arithmetic, writing and reading text, and the clocks behind it. Much of it
 * works by round trip, where one method writes a value and another must read the same value back.
 * The UTC and local variants are linked by a process-wide time offset, and the current time comes
 * from replaceable sources. A test that changes the offset or a source must restore it at its end,
 * since the other tests share them.
 */
#include <gtest/gtest.h>

#include "base/dates/temps.h"
#include "platform/clock.h"

namespace {

// A negative hour, minute or second means "not checked", so a negative field has to be compared
// directly, as ReadHour does.
void ExpectFecha(const TTemps& t, int a, int m, int d, int h = -1, int mi = -1, float s = -1) {
    EXPECT_EQ(t.anyo, a);
    EXPECT_EQ(t.mes, m);
    EXPECT_EQ(t.dia, d);
    if (h >= 0) {
        EXPECT_EQ(t.hora, h);
    }
    if (mi >= 0) {
        EXPECT_EQ(t.minuto, mi);
    }
    if (s >= 0) {
        EXPECT_FLOAT_EQ(t.segundos, s);
    }
}

TEST(Temps, ConstructorTwoDigitYearsAndNullTime) {
    // Year 0 is read as the two-digit year 2000, so zeros in every argument make a real date; only
    // the default constructor gives the null one.
    TTemps cero(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(cero.anyo, 2000);
    EXPECT_FALSE(cero.Es_Nulo());
    EXPECT_EQ(TTemps(99, 1, 1, 0, 0, 0).anyo, 1999);
    EXPECT_EQ(TTemps(49, 1, 1, 0, 0, 0).anyo, 2049);
    EXPECT_EQ(TTemps(2024, 1, 1, 0, 0, 0).anyo, 2024);
    EXPECT_TRUE(TTemps().Es_Nulo());

    TTemps t(2009, 3, 5, 9, 7, 2);
    EXPECT_TRUE(t.Es_Valida());
    // The upper limit is inclusive: exactly 60 passes, anything beyond it does not.
    t.segundos = 60;
    EXPECT_TRUE(t.Es_Valida());
    t.segundos = 60.5f;
    EXPECT_FALSE(t.Es_Valida());
    EXPECT_FALSE(TTemps(1899, 1, 1, 0, 0, 0).Es_Valida());
}

TEST(Temps, DiasMesHasNoCenturyRule) {
    // The Gregorian calendar gives February 1900 only 28 days; here any year divisible by four
    // counts as leap.
    EXPECT_EQ(TTemps::Dias_Mes(2, 1900), 29);
    EXPECT_EQ(TTemps::Dias_Mes(2, 2001), 28);
    EXPECT_EQ(TTemps::Dias_Mes(4, 2001), 30);
    EXPECT_EQ(TTemps::Dias_Mes(12, 2001), 31);
    // A month outside 1 to 12 yields -1, which a caller must not use as a length.
    EXPECT_EQ(TTemps::Dias_Mes(13, 2001), -1);
    EXPECT_EQ(TTemps::Dias_Mes(0, 2001), -1);
}

TEST(Temps, Normaliza) {
    TTemps a(2009, 1, 31, 26, 0, 0);  // 31 January 23:00 plus 3 hours
    a.Normaliza();
    ExpectFecha(a, 2009, 2, 1, 2, 0, 0);

    TTemps b(2009, 12, 32, 0, 0, 0);
    b.Normaliza();
    ExpectFecha(b, 2010, 1, 1, 0, 0, 0);

    // Exactly one day back must end at hour 0 of the 9th, not at hour 24 of the 8th.
    TTemps c(2009, 1, 10, -24, 0, 0);
    c.Normaliza();
    ExpectFecha(c, 2009, 1, 9, 0, 0, 0);

    TTemps d(2009, 1, 1, -1, 0, 0);  // borrowing from the first of January reaches back a year
    d.Normaliza();
    ExpectFecha(d, 2008, 12, 31, 23, 0, 0);

    TTemps e(2009, 3, 1, 23, 59, 0);
    // 125.5 seconds are 2 minutes and 5.5 seconds; 59 + 2 minutes carry into the hour, and hour 24
    // carries into the day.
    e.segundos = 125.5f;
    e.Normaliza();
    ExpectFecha(e, 2009, 3, 2, 0, 1, 5.5f);

    TTemps f(2009, 2, 1, 0, 0, 0);  // a day far beyond folds with the current month's length only
    // 60 - 28 = 32 and 32 - 28 = 4, two months on, hence 4 April. By the calendar the day would be
    // 1 April, so large day counts do not belong in this field.
    f.dia = 60;
    f.Normaliza();
    ExpectFecha(f, 2009, 4, 4);

    TTemps nulo;
    nulo.Normaliza();
    EXPECT_TRUE(nulo.Es_Nulo());
}

TEST(Temps, Segundos1970RoundTrip) {
    TTemps t(1970, 1, 1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(t.Segundos1970(), 0.0);
    TTemps u(2010, 6, 1, 12, 30, 45);
    // 14761 days of 86400 seconds plus 45045 seconds for 12:30:45.
    EXPECT_DOUBLE_EQ(u.Segundos1970(), 1275395445.0);
    // A quarter is exact in binary, so the float field adds no rounding error to the comparison.
    u.segundos = 45.25f;
    EXPECT_DOUBLE_EQ(u.Segundos1970(), 1275395445.25);

    TTemps v;
    v.Set_Segundos1970(1275395445.25);
    ExpectFecha(v, 2010, 6, 1, 12, 30, 45.25f);
    v.Set_Segundos1970(951782400.0);  // 2000 is a leap year for the calendar
    ExpectFecha(v, 2000, 2, 29, 0, 0, 0);
    v.Set_Segundos1970(-1e12);  // before 1601: no calendar date
    EXPECT_TRUE(v.Es_Nulo());
    // Null gives the same number as 1 January 1970, so check Es_Nulo before relying on the result.
    EXPECT_DOUBLE_EQ(TTemps().Segundos1970(), 0.0);

    // Overflowing fields count as the date they normalise to.
    TTemps w(2009, 12, 32, 0, 0, 0);
    EXPECT_DOUBLE_EQ(w.Segundos1970(), TTemps(2010, 1, 1, 0, 0, 0).Segundos1970());
    // A seconds field far beyond any int (a damaged track record) counts as what it says.
    TTemps x(2010, 1, 1, 0, 0, 0);
    x.segundos = 7.5e35f;
    // At this size a double cannot hold the 1262304000 seconds of the date as well, so the
    // difference is the field itself.
    EXPECT_DOUBLE_EQ(x.Segundos1970() - TTemps(2010, 1, 1, 0, 0, 0).Segundos1970(), double(7.5e35f));

    plat::THoraCalendario st;
    u.Get_SYSTEMTIME(st);
    EXPECT_EQ(st.segundo, 45);
    EXPECT_EQ(st.milisegundos, 250);
    // 1 June 2010 was a Tuesday: the weekday is left at 0, not worked out.
    EXPECT_EQ(st.dia_semana, 0);
    int64_t ft;
    ASSERT_TRUE(plat::Calendario_a_FileTime(st, ft));
    st.dia = 31;  // June has 30 days
    EXPECT_FALSE(plat::Calendario_a_FileTime(st, ft));
}

TEST(Temps, DifferencesAndArithmetic) {
    TTemps nulo;
    TTemps real(2009, 3, 5, 9, 7, 2);
    // A null operand gives a fixed difference whose sign places null before the real date. It
    // amounts to about 8.5 years, so a genuine difference can be larger.
    EXPECT_DOUBLE_EQ((nulo - real).segundos, -268435455.0);
    EXPECT_DOUBLE_EQ((real - nulo).segundos, 268435455.0);
    EXPECT_DOUBLE_EQ((nulo - nulo).segundos, 0.0);
    EXPECT_DOUBLE_EQ((TTemps(2009, 3, 6, 9, 7, 2) - real).segundos, 86400.0);

    TTempsUTC u(2009, 12, 31, 23, 0, 0);
    TTempsUTC v = u + TDifTemps(7200);
    ExpectFecha(v, 2010, 1, 1, 1, 0, 0);
    v -= TDifTemps(7200);
    EXPECT_TRUE(v == u);
    // Fractions of a second count in comparisons, while Mismo_Dia looks at the date alone.
    v += TDifTemps(0.5);
    EXPECT_TRUE(v > u);
    EXPECT_TRUE(u <= v);
    EXPECT_FALSE(v < u);
    EXPECT_TRUE(u.Mismo_Dia(v));

    // Local time = UTC - offset: a zone one hour east of UTC has the offset -3600.
    Set_Diferencia_Horaria(-3600);
    // The conversion reads the global offset, so it must be set first: 23:00 - (-3600 s) is
    // midnight of the next day.
    TTempsLocal l(u);
    ExpectFecha(l, 2010, 1, 1, 0, 0, 0);
    TTemps vuelta = Suma_Diferencia(l, Get_Diferencia_Horaria());
    EXPECT_TRUE(vuelta == u);
    TTempsLocal ln(TTempsUTC{});
    EXPECT_TRUE(ln.Es_Nulo());
    // The offset outlives the test; left at -3600 it would shift local times elsewhere.
    Set_Diferencia_Horaria(0);

    TTemps a;
    // A_Local subtracts its offset, 23:00 - 30 min = 22:30, whereas Suma_Local adds what it is
    // given.
    u.A_Local(TDifTemps(1800), a);
    ExpectFecha(a, 2009, 12, 31, 22, 30, 0);
    ExpectFecha(u.Suma_Local(TDifTemps(60)), 2009, 12, 31, 23, 1, 0);

    TTemps64_UTC st = u.A_TTemps64_UTC();
    EXPECT_FALSE(st.Es_Nulo());
    EXPECT_TRUE(TTempsUTC(st) == u);
    // Null covers more than an exact 0: half a second counts as null too.
    EXPECT_TRUE(TTemps64_UTC(0.5).Es_Nulo());
    EXPECT_TRUE(TTempsUTC(TTemps64_UTC()).Es_Nulo());
}

TEST(Temps, WritersFormsAndTruncation) {
    TTemps t(2009, 3, 5, 9, 7, 2);
    // Seconds are cut, not rounded, so 2.9 is written as 02 and 59.9 could never appear as 60.
    t.segundos = 2.9f;
    DString s;
    t.Fecha_Hora_Mes_Str(s);
    EXPECT_STREQ(s, "05-MAR-2009 09:07:02");

    TTemps d(2007, 12, 24, 8, 5, 3);
    d.segundos = 3.25f;
    struct {
        void (TTemps::*f)(DString&) const;
        const char* esperado;
    } casos[] = {
        {&TTemps::Fecha_Str, "24-12-2007"},
        {&TTemps::Fecha_Mes_Str2, "24-DEC-07"},
        {&TTemps::Fecha_Mes_Str, "24-DEC-2007"},
        {&TTemps::Fecha_Hora_Mes_Str, "24-DEC-2007 08:05:03"},
        {&TTemps::Fecha_Hora_Mes_Str2, "24-DEC-07 08:05:03"},
        {&TTemps::Fecha_Hora_Mes_Str2_ms, "24-DEC-07 08:05:03.250"},
        {&TTemps::Fecha_Hora_Str, "24-12-2007   08:05:03"},
        {&TTemps::Fecha_ISO, "2007-12-24"},
        {&TTemps::Fecha_Hora_ISO, "2007-12-24 08:05:03"},
        {&TTemps::Fecha_Compacta, "20071224"},
        {&TTemps::Fecha_Hora_Compacta, "24122007 08:05:03"},
    };
    for (auto& c : casos) {
        // Leftover text shows that each writer replaces the string and does not append to it.
        s = "previous text";
        (d.*c.f)(s);
        EXPECT_STREQ(s, c.esperado);
    }
    d.Fecha_Separador(s, '-');
    EXPECT_STREQ(s, "24-12-07");
    // A separator of 0 means none, rather than a zero byte in the text.
    d.Fecha_Separador(s, 0);
    EXPECT_STREQ(s, "241207");
    Fecha_Hora_XML(d, s);
    EXPECT_STREQ(s, "2007-12-24T08:05:03Z");
    // The flags select hours, minutes, seconds and milliseconds in that order, and a colon appears
    // only between parts that are written.
    d.Hora_Str(s, true, true, true, true);
    EXPECT_STREQ(s, "08:05:03.250");
    d.Hora_Str(s, true, true, false, false);
    EXPECT_STREQ(s, "08:05");
    d.Hora_Str(s, false, true, true, false);
    EXPECT_STREQ(s, "05:03");

    TTemps nulo;
    nulo.Fecha_Mes_Str(s);
    EXPECT_STREQ(s, "00-NUL-0");
    nulo.mes = 40;  // no name: written so that no reader accepts it
    nulo.Fecha_Mes_Str(s);
    EXPECT_STREQ(s, "00-\?\?\?-0");
}

TEST(Temps, ReadMonthNameForms) {
    TTemps t;
    // Two-digit years turn at 50: 50 is 2050, 51 is 1951. Month names are read in either case.
    ASSERT_TRUE(t.Lee_Fecha_Mes("01-JAN-50"));
    EXPECT_EQ(t.anyo, 2050);
    ASSERT_TRUE(t.Lee_Fecha_Mes("01-jan-51"));
    EXPECT_EQ(t.anyo, 1951);
    ASSERT_TRUE(t.Lee_Fecha_Mes("24-DEC-2007"));
    ExpectFecha(t, 2007, 12, 24);
    EXPECT_FALSE(t.Lee_Fecha_Mes("24-XYZ-2007"));
    // A failed read may already have changed the date, so its fields must not be used afterwards.
    EXPECT_EQ(t.mes, 0);
    EXPECT_FALSE(t.Lee_Fecha_Mes("24"));

    // Starts from a real date, so the check proves that reading the null form overwrites it.
    TTemps n(2000, 1, 1, 0, 0, 0);
    ASSERT_TRUE(n.Lee_Fecha_Mes("00-NUL-0"));
    EXPECT_TRUE(n.Es_Nulo());

    TTemps h;
    ASSERT_TRUE(h.Lee_Fecha_Hora_Mes("24-DEC-2007 08:05:03.5"));
    ExpectFecha(h, 2007, 12, 24, 8, 5, 3.5f);
    EXPECT_FALSE(h.Lee_Fecha_Hora_Mes("24-DEC-2007"));

    // The settings form round-trips.
    TTemps d(2024, 2, 29, 23, 59, 58), e;
    DString s;
    d.Fecha_Hora_Mes_Str(s);
    ASSERT_TRUE(e.Lee_Fecha_Hora_Mes(s));
    EXPECT_TRUE(e == d);
}

TEST(Temps, ReadHour) {
    TTemps t(2000, 1, 1, 1, 2, 3);
    EXPECT_FALSE(t.Lee_Hora("12:30"));
    EXPECT_EQ(t.hora, 1);  // untouched
    ASSERT_TRUE(t.Lee_Hora(" \t08:05:03.250"));
    ExpectFecha(t, 2000, 1, 1, 8, 5, 3.25f);
    // Unlike a text with a missing part, an hour out of range is stored before the call returns
    // false. Reading refuses the 60 seconds that Es_Valida accepts.
    EXPECT_FALSE(t.Lee_Hora("23:59:60"));
    EXPECT_FLOAT_EQ(t.segundos, 60);  // set although out of range
    EXPECT_FALSE(t.Lee_Hora("24:00:00"));
    // A minus sign passes, so true does not promise an hour between 0 and 23.
    ASSERT_TRUE(t.Lee_Hora("-5:10:00"));
    EXPECT_EQ(t.hora, -5);
    ASSERT_TRUE(t.Lee_Hora("123:4:5"));  // at most two characters of the hour
    EXPECT_EQ(t.hora, 12);
}

TEST(Temps, ReadNumericDates) {
    struct {
        const char* texto;
        bool ok;
        // Day comes first unless the second number can only be a day: 12/25 is swapped to 25
        // December. In 13/14 neither fits a month, so the order stays and the call still returns
        // true. Repeated separators count as one and a fourth number is ignored.
        int d, m, a;
    } dmy[] = {
        {"12/25/2009", true, 25, 12, 2009},   {"25/12/2009", true, 25, 12, 2009},
        {"13/14/2009", true, 13, 14, 2009},   {"1.2.09", true, 1, 2, 2009},
        {"1-2-75", true, 1, 2, 1975},         {"25/12", false, 0, 0, 0},
        {"0/12/2009", false, 0, 0, 0},        {"25/12/2009/7", true, 25, 12, 2009},
        {"25//12//2009", true, 25, 12, 2009},
    };
    for (auto& c : dmy) {
        TTemps t;
        EXPECT_EQ(t.Lee_Fecha_dmy(c.texto), c.ok) << c.texto;
        if (c.ok) ExpectFecha(t, c.a, c.m, c.d);
    }
    TTemps t;
    ASSERT_TRUE(t.Lee_Fecha_dmy("13/14/2009"));
    // The reader does not check the month's range, so a caller has to ask Es_Valida as well.
    EXPECT_FALSE(t.Es_Valida());

    ASSERT_TRUE(t.Lee_Fecha_ymd("2007-12-24"));
    ExpectFecha(t, 2007, 12, 24);
    ASSERT_TRUE(t.Lee_Fecha_ymd("07/12/24"));
    EXPECT_EQ(t.anyo, 2007);
    // The year-first reader does check ranges itself.
    EXPECT_FALSE(t.Lee_Fecha_ymd("2007-13-24"));
    EXPECT_FALSE(t.Lee_Fecha_ymd("2007-12-32"));

    ASSERT_TRUE(t.Lee_Fecha_Hora_ymd("2007-12-24 08:05:03"));
    ExpectFecha(t, 2007, 12, 24, 8, 5, 3);
    EXPECT_FALSE(t.Lee_Fecha_Hora_ymd("2007-12-24 08:05"));
    ASSERT_TRUE(t.Lee_Fecha_Hora_ymd("2007_12_24_08_05_03", "_"));

    // The log form written and read back.
    TTemps l(2007, 12, 24, 8, 5, 3), r;
    DString s;
    l.Fecha_Hora_ISO(s);
    ASSERT_TRUE(r.Lee_Fecha_Auto(s));
    EXPECT_TRUE(r == l);
    ASSERT_TRUE(r.Lee_Fecha_Auto("2008-01-02"));
    ExpectFecha(r, 2008, 1, 2);
    // Both numbers could be a month here, so the day-first reading wins: 3 April.
    ASSERT_TRUE(r.Lee_Fecha_Auto("3/4/2008"));
    ExpectFecha(r, 2008, 4, 3);
}

TEST(Temps, XmlForm) {
    TTemps a, b;
    ASSERT_TRUE(Lee_Fecha_Hora_XML("2010-06-01T12:30:45Z", a));
    ASSERT_TRUE(Lee_Fecha_Hora_XML("2010-06-01T12:30:45", b));
    EXPECT_TRUE(a == b);
    ExpectFecha(a, 2010, 6, 1, 12, 30, 45);
    DString s;
    Fecha_Hora_XML(a, s);
    EXPECT_STREQ(s, "2010-06-01T12:30:45Z");
    // A zone offset is applied; the fraction is dropped.
    ASSERT_TRUE(Lee_Fecha_Hora_XML("2010-06-01T12:30:45.750+02:00", b));
    ExpectFecha(b, 2010, 6, 1, 10, 30, 45);
    ASSERT_TRUE(Lee_Fecha_Hora_XML("2010-06-01T23:30:45-0130", b));
    ExpectFecha(b, 2010, 6, 2, 1, 0, 45);
    EXPECT_FALSE(Lee_Fecha_Hora_XML("2010-06-01", b));
}

TEST(DifTemps, TextForms) {
    DString s;
    // 93789 = 26 * 3600 + 3 * 60 + 9. Hours run past 24 without turning into days, and the sign is
    // written once in front.
    TDifTemps(-93789).A_String(s, true, true, true, false);
    EXPECT_STREQ(s, "-26:03:09");
    TDifTemps(3723.5).A_String(s, true, true, true, true);
    EXPECT_STREQ(s, "01:02:03.500");
    TDifTemps(59).A_String(s, false, true, true, false);
    EXPECT_STREQ(s, "00:59");

    TDifTemps d(7);
    ASSERT_TRUE(d.Lee_Str("1:30"));
    EXPECT_DOUBLE_EQ(d.segundos, 0);
    ASSERT_TRUE(d.Lee_Str("-1:30:15"));
    // The sign applies to the whole value: -(3600 + 1800 + 15).
    EXPECT_DOUBLE_EQ(d.segundos, -5415);
    EXPECT_FALSE(d.Lee_Str(":30:15"));
    EXPECT_FALSE(d.Lee_Str("130"));
    // Adding to -5415 also shows that the two refused texts left the value alone.
    d += TDifTemps(15);
    EXPECT_DOUBLE_EQ(d.segundos, -5400);
}

// The clock sources are plain functions without arguments, so the time they report has to live in
// a global.
uint64_t g_tick = 0;
uint64_t TickFijo() {
    return g_tick;
}
int64_t g_utc = 0;
int64_t UtcFijo_Temps() {
    return g_utc;
}

TEST(Temps, InjectedClocks) {
    // Must come before the stopwatch is built, because it takes its starting tick then: 3500 -
    // 1000 ms = 2.5 s.
    plat::Set_Fuente_Tick(TickFijo);
    g_tick = 1000;
    TCronometro c;
    g_tick = 3500;
    EXPECT_DOUBLE_EQ(c.Transcurrido().segundos, 2.5);
    EXPECT_FLOAT_EQ(c.Transcurrido_ms(), 2500.0f);
    c.Reinicia();
    EXPECT_DOUBLE_EQ(c.Transcurrido().segundos, 0.0);
    plat::Set_Fuente_Tick(nullptr);

    plat::Set_Fuente_Hora_UTC(UtcFijo_Temps);
    g_utc = 1275395445250;  // 2010-06-01 12:30:45.250 UTC
    TTempsUTC u;
    u.Set_Ahora();
    ExpectFecha(u, 2010, 6, 1, 12, 30, 45.25f);
    EXPECT_DOUBLE_EQ(TTempsUTC::Ahora_Segundos1970(), 1275395445.25);
    Set_Diferencia_Horaria(7200);  // two hours west of UTC
    TTemps l;
    // The plain type takes local time: 12:30 UTC minus 7200 s is 10:30.
    l.Set_Ahora();
    ExpectFecha(l, 2010, 6, 1, 10, 30, 45.25f);
    TTempsUTC* p = new TTempsUTC;
    TTemps* base = p;
    // Hour 12 instead of 10 proves that the UTC override runs through the base pointer.
    base->Set_Ahora();  // the virtual one of UTC
    EXPECT_EQ(p->hora, 12);
    // Deleting through the base pointer requires a virtual destructor in TTemps.
    delete base;
    Set_Diferencia_Horaria(0);
    plat::Set_Fuente_Hora_UTC(nullptr);
}

}  // namespace
