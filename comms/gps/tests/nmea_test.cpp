// The sentence codec and the sentence readers.
#include <gtest/gtest.h>

#include <cmath>

#include "base/services/servicios.h"
#include "comms/gps/mensaje_nmea.h"
#include "geodesy/datums.h"
#include "platform/clock.h"

namespace {

// Metres per second in one knot, about 0.5144.
constexpr double kNudo = 1852.0 / 3600.0;

// Makes a full line out of a body without "$" and "*". The -1 takes the whole string as the
// length, and "%02X" writes both digits even when the first is zero.
std::string Con_Checksum(const std::string& cuerpo) {
    char b[8];
    std::snprintf(b, sizeof b, "*%02X", TMensajeNMEA::Calcula_Checksum(cuerpo.c_str(), -1));
    return "$" + cuerpo + b + "\r\n";
}

// Reads one sentence and keeps message, error and result together, so a test can look at all three
// whether or not the reading worked.
struct Leido {
    TMensajeNMEA m;
    TErrorPr e;
    bool ok;
    explicit Leido(const std::string& s) { ok = m.Lee(s.c_str(), e); }
};

TEST(CodecNMEA, ChecksumsOfTheGllSentence) {
    // ok tells whether the sentence can be read at all, valido whether its checksum matches. A
    // wrong or absent checksum still reads, while a checksum of one digit or a line without "$"
    // does not. Characters ahead of the "$" are skipped.
    struct Caso {
        const char* texto;
        bool ok;
        bool valido;
        const char* error;
    } casos[] = {
        {"$GPGLL,4916.45,N,12311.12,W,225444,A*31", true, true, ""},
        {"$GPGLL,4916.45,N,12311.12,W,225444,A,*1D", true, true, ""},
        {"$GPGLL,4916.45,N,12311.12,W,225444,A*32", true, false, ""},
        {"$GPGLL,4916.45,N,12311.12,W,225444,A*3", false, false, "Error in NMEA message in checksum section"},
        {"$GPGLL,4916.45,N,12311.12,W,225444,A", true, false, ""},
        {"xx\x01$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n", true, true, ""},
        {"GPGLL,4916.45,N", false, false, "Wrong NMEA message. ($ symbol not found)"},
        {"$*12", false, false, "Error in NMEA message in checksum section"},
    };
    for (const auto& c : casos) {
        Leido l(c.texto);
        EXPECT_EQ(l.ok, c.ok) << c.texto;
        EXPECT_EQ(l.m.checksum_valido, c.valido) << c.texto;
        EXPECT_STREQ(l.e.Texto.c_str(), c.error) << c.texto;
        if (!c.ok) {
            EXPECT_EQ(l.e.Codigo, 1);
            // A failed reading hands back the whole text it was given as the detail.
            EXPECT_STREQ(l.e.Detalle.c_str(), c.texto);
        }
        if (c.ok) {
            EXPECT_STREQ(l.m.tipo.c_str(), "GLL");
            EXPECT_STREQ(l.m.Palabra(1).c_str(), "4916.45");
        }
    }
    Leido siete("$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n");
    // The address counts as word 0, so six fields make seven words.
    EXPECT_EQ(siete.m.Num_Palabras(), 7);
    EXPECT_STREQ(siete.m.Palabra(6).c_str(), "A");
    EXPECT_STREQ(siete.m.cuerpo.c_str(), "GPGLL,4916.45,N,12311.12,W,225444,A");
    // The comma before the "*" is part of the sum: 31 XOR 2C, the code of the comma, is 1D. It
    // also opens an empty eighth word.
    Leido ocho("$GPGLL,4916.45,N,12311.12,W,225444,A,*1D");
    EXPECT_EQ(ocho.m.Num_Palabras(), 8);
}

TEST(CodecNMEA, TypesAndHighBytes) {
    // The type is the address without its two-letter talker, so GPGGA gives GGA. A proprietary
    // address loses just its P, and addresses as short as "D" or "XX" stay whole.
    const char* casos[][2] = {{"$GPGGA,1", "GGA"}, {"$PMGNWPL,1", "MGNWPL"}, {"$PGRME,1", "GRME"}, {"$GPGGAM,1", "GGAM"}, {"$D,1", "D"},
                              {"$IIVABD,1", "VABD"}, {"$XX,1", "XX"}};
    for (auto& c : casos) {
        Leido l(c[0]);
        EXPECT_STREQ(l.m.tipo.c_str(), c[1]);
    }
    const char alto[] = "\xff\x80\x7f";
    // 80 XOR 7F is FF, and FF with itself gives 0.
    EXPECT_EQ(TMensajeNMEA::Calcula_Checksum(alto, 3), 0xff ^ 0x80 ^ 0x7f);
    std::string s = "$GPTXT,\xe9\xe8*00";
    Leido l(s);
    EXPECT_GE(l.m.checksum_calculado, 0);
    EXPECT_LE(l.m.checksum_calculado, 255);
}

TEST(CodecNMEA, CoordinateWords) {
    double g = 0;
    // The last two digits before the point are minutes: 49 + 16.45 / 60 = 49.27417.
    ASSERT_TRUE(TMensajeNMEA::Lee_Coordenada("4916.45", "N", g));
    EXPECT_NEAR(g, 49.2741666, 1e-7);
    // A lower-case letter does not count as west, so the sign stays positive.
    ASSERT_TRUE(TMensajeNMEA::Lee_Coordenada("12311.12", "w", g));
    EXPECT_GT(g, 0);
    ASSERT_TRUE(TMensajeNMEA::Lee_Coordenada("12311.12", "W", g));
    EXPECT_LT(g, 0);
    // A word without a decimal point is refused.
    EXPECT_FALSE(TMensajeNMEA::Lee_Coordenada("4916", "N", g));
    // A fraction of more than ten digits is a decimal, not an overflowing integer.
    ASSERT_TRUE(TMensajeNMEA::Lee_Coordenada("4134.49821229123456", "N", g));
    EXPECT_NEAR(g, 41 + 34.49821229123456 / 60, 1e-12);
    TPuntoCoord p;
    // 91 degrees 30 minutes of latitude and 181 degrees of longitude are out of range, and a
    // refused position leaves the point unfilled. The limits themselves, 90 and 180, are accepted
    // below.
    EXPECT_FALSE(TMensajeNMEA::Lee_Posicion(p, "9130.0", "N", "00100.0", "E", 0));
    EXPECT_FALSE(TMensajeNMEA::Lee_Posicion(p, "4500.0", "N", "18100.0", "E", 0));
    EXPECT_FALSE(p.Rellenado());
    ASSERT_TRUE(TMensajeNMEA::Lee_Posicion(p, "9000.0", "S", "18000.0", "W", 0));
    EXPECT_NEAR(p.Lat_Grados(), -90, 1e-6);
}

TEST(CodecNMEA, WritingDegreesAndTimes) {
    DString n, h;
    // Half a degree south becomes 30 minutes and the letter S, since the number carries no sign.
    // The flag chooses latitude, with two digits for the degrees; without it there are three.
    TMensajeNMEA::Escribe_Grados(-0.5, n, h, true, 3);
    EXPECT_STREQ(n.c_str(), "0030.000");
    EXPECT_STREQ(h.c_str(), "S");
    // 59.99999 minutes round to 60.000 at three decimals. The writer has to carry that into the
    // degrees, giving 01300.000 and not 01260.000.
    TMensajeNMEA::Escribe_Grados(12 + 59.99999 / 60, n, h, false, 3);
    EXPECT_STREQ(n.c_str(), "01300.000");
    EXPECT_STREQ(h.c_str(), "E");
    TTempsUTC t;
    t.hora = 8;
    t.minuto = 5;
    t.segundos = 7.5f;
    TMensajeNMEA::Escribe_Hora(t, n);
    EXPECT_STREQ(n.c_str(), "080507.500");
    t.minuto = 30;
    t.segundos = 5.25f;
    TMensajeNMEA::Escribe_Hora(t, n);
    EXPECT_STREQ(n.c_str(), "083005.250");

    TTempsUTC r;
    TMensajeNMEA::Lee_Hora(r, "123519", "230394");
    EXPECT_EQ(r.hora, 12);
    EXPECT_EQ(r.minuto, 35);
    EXPECT_FLOAT_EQ(r.segundos, 19);
    EXPECT_EQ(r.dia, 23);
    EXPECT_EQ(r.mes, 3);
    EXPECT_EQ(r.anyo, 1994);
    TTempsUTC ahora;
    // With neither time nor date the reader falls back on the clock, so the check on the year
    // needs a machine whose date is set.
    TMensajeNMEA::Lee_Hora(ahora, "", nullptr);
    EXPECT_FALSE(ahora.Es_Nulo());
    EXPECT_GE(ahora.anyo, 2024);
}

// Two-digit years go to the century that puts them within 80 years before and 20 after the device
// clock's year.
TEST(CodecNMEA, TwoDigitYearsPivotOnTheDeviceClock) {
    struct Caso {
        int64_t reloj_ms;  // the device clock
        const char* fecha;
        int anyo;
    };
    constexpr int64_t k2026 = 1780000000000;  // 2026-05-28
    constexpr int64_t k1999 = 930000000000;   // 1999-06-21
    // With the clock in 2026 the years run from 1946 to 2045. 46 lies 20 years ahead or 80 back
    // and goes back; in 1999 the year 20 would be 21 ahead, so it becomes 1920.
    const Caso casos[] = {
        {k2026, "230394", 1994}, {k2026, "010109", 2009}, {k2026, "150630", 2030},
        {k2026, "010145", 2045}, {k2026, "010146", 1946}, {k1999, "010109", 2009},
        {k1999, "230394", 1994}, {k1999, "010120", 1920},
    };
    for (const Caso& c : casos) {
        // A lambda without captures can still reach a static local. Its initializer would run once
        // only, so the value is assigned separately on each pass.
        static int64_t reloj;
        reloj = c.reloj_ms;
        plat::Set_Fuente_Hora_UTC([] { return reloj; });
        TTempsUTC t;
        TMensajeNMEA::Lee_Hora(t, "120000", c.fecha);
        EXPECT_EQ(t.anyo, c.anyo) << c.fecha << " at " << c.reloj_ms;
    }
    // The source is global and would otherwise leave the following tests with a clock in 1999.
    plat::Set_Fuente_Hora_UTC(nullptr);
}

TEST(CodecNMEA, PositionSentencesAndSatellites) {
    TDatosGPSActual f;
    TPuntoCoord p;
    // Sentences are checked by writing them from a fix and reading the text back, so the writer
    // and the reader have to agree on every word looked at.
    ASSERT_TRUE(TMensajeNMEA::Lee_Posicion(p, "4916.4500", "N", "12311.1200", "W", 0));
    f.punto = p;
    f.punto.altura = 120.25f;
    f.hora = TTempsUTC(2020, 3, 18, 13, 28, 20);
    TMensajeNMEA gga;
    gga.Genera_Posicion("GGA", f, 4);
    DString s;
    gga.Genera(s);
    Leido l(s.c_str());
    ASSERT_TRUE(l.ok);
    EXPECT_TRUE(l.m.checksum_valido);
    EXPECT_STREQ(l.m.direccion.c_str(), "GPGGA");
    EXPECT_STREQ(l.m.Palabra(1).c_str(), "132820.000");
    EXPECT_STREQ(l.m.Palabra(2).c_str(), "4916.4500");
    EXPECT_STREQ(l.m.Palabra(5).c_str(), "W");
    EXPECT_STREQ(l.m.Palabra(7).c_str(), "5");  // satellites -1
    // 120.25 lies exactly between two tenths and is written as the even one, 120.2.
    EXPECT_STREQ(l.m.Palabra(9).c_str(), "120.2");
    EXPECT_EQ(l.m.Num_Palabras(), 15);
    EXPECT_EQ(s.c_str()[s.strlen() - 1], '\n');

    TMensajeNMEA ggam;
    f.etiqueta = "Casa";
    ggam.Genera_Posicion("GGAM", f, 3);
    ggam.Genera(s);
    Leido g(s.c_str());
    // Speed and course have not been set on this fix; both are written as -1, ahead of the label
    // in word 17.
    EXPECT_STREQ(g.m.Palabra(15).c_str(), "-1");
    EXPECT_STREQ(g.m.Palabra(16).c_str(), "-1");
    EXPECT_STREQ(g.m.Palabra(17).c_str(), "Casa");

    TMensajeNMEA rmc;
    // The fix holds metres per second and radians; the sentence has to carry knots and degrees,
    // 10.0 and 90.0.
    f.velocidad = static_cast<float>(10 * kNudo);
    f.rumbo = static_cast<float>(M_PI / 2);
    rmc.Genera_Posicion("RMC", f, 3);
    rmc.Genera(s);
    Leido r(s.c_str());
    EXPECT_STREQ(r.m.Palabra(2).c_str(), "A");
    EXPECT_STREQ(r.m.Palabra(7).c_str(), "10.0");
    EXPECT_STREQ(r.m.Palabra(8).c_str(), "90.0");
    EXPECT_STREQ(r.m.Palabra(9).c_str(), "180320");

    TMensajeNMEA w("WPL");
    w.Anyade_Palabra("1");
    w.Genera(s);
    // Genera adds the "$", the GP talker, the checksum and the CR LF around the type and the words
    // given.
    EXPECT_STREQ(s.c_str(), "$GPWPL,1*41\r\n");

    f.texto_gsa = "$GPGSA,x";
    // Starting a new satellite list must also drop the GSA text set just before, as the last check
    // shows.
    f.Inicia_Satelites_SIRF();
    f.Anyade_Satelite_SIRF(17, 72, 207, 32, true);
    EXPECT_STREQ(f.texto_satelites.c_str(), "$KVXSIRFGSV,0,12,17,72.0,207.0,32.0,1,");
    EXPECT_TRUE(f.texto_gsa.IsEmpty());
}

// ---- readers ------------------------------------------------------------------------------------

class LectoresNMEA : public ::testing::Test {
  protected:
    // The configuration is emptied on both sides of a test, so no setting gets in from an earlier
    // one or out to the next.
    void SetUp() override { Config_Memoria_Vacia(); }
    void TearDown() override { Config_Memoria_Vacia(); }
    // Takes the body alone and adds a correct checksum. m, f and c are members, so within a test
    // every sentence is read on top of what the earlier ones left.
    bool Lee(const std::string& cuerpo) {
        TErrorPr e;
        return m.Lee(Con_Checksum(cuerpo).c_str(), e);
    }
    TMensajeNMEA m;
    TDatosGPSActual f;
    TConexionNMEA c;
};

TEST_F(LectoresNMEA, GgaValidityAndSatellites) {
    ASSERT_TRUE(Lee("GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,"));
    // Quality 0 is a sentence read properly, hence true, but without a fix: the time is taken and
    // the point stays unfilled.
    EXPECT_TRUE(m.Lee_GGA(f, c));
    EXPECT_FALSE(f.valido);
    EXPECT_FALSE(f.punto.Rellenado());
    EXPECT_FALSE(f.hora.Es_Nulo());  // today's date, the time of the sentence
    EXPECT_EQ(f.hora.hora, 12);

    // Quality 1 with four satellites falls short of the minimum, five reach it. Quality 2 also
    // marks the fix as differential.
    c.ajustes.min_satelites = 5;
    ASSERT_TRUE(Lee("GPGGA,123519,4807.038,N,01131.000,E,1,04,0.9,545.4,M,46.9,M,,"));
    EXPECT_TRUE(m.Lee_GGA(f, c));
    EXPECT_FALSE(f.valido);
    ASSERT_TRUE(Lee("GPGGA,123519,4807.038,N,01131.000,E,2,05,0.9,545.4,M,46.9,M,,"));
    EXPECT_TRUE(m.Lee_GGA(f, c));
    EXPECT_TRUE(f.valido);
    EXPECT_TRUE(f.diferencial);
    EXPECT_NEAR(f.punto.Lat_Grados(), 48.1173, 1e-6);
    EXPECT_FLOAT_EQ(f.hdop, 0.9f);

    ASSERT_TRUE(Lee("GPGGA,123519,4807.038"));
    TDatosGPSActual antes = f;
    // A sentence cut short returns false and must leave the position of the earlier fix as it was.
    EXPECT_FALSE(m.Lee_GGA(f, c));
    EXPECT_EQ(f.punto, antes.punto);
    ASSERT_TRUE(Lee("GPGGA,123519,48x07,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_FALSE(m.Lee_GGA(f, c));
}

TEST_F(LectoresNMEA, GgaAltitudes) {
    // geoide is the separation written in the sentence, corrige lets the reader use the model when
    // that separation is zero or empty, and offset is added at the end. An altitude of 0 counts as
    // unknown and gives -9999. The last row is in feet: 328 * 0.3048 + 2.5 = 102.47 m.
    struct Caso {
        const char* alt;
        const char* unidad;
        const char* geoide;
        bool corrige;
        double offset;
        double esperado;  // NAN: the model's separation taken off 100
    } casos[] = {
        {"0", "M", "47.3", true, 0, -9999},
        {"100", "M", "0", true, 0, NAN},
        {"100", "M", "", true, 0, NAN},
        {"100", "M", "47.3", true, 0, 100},   // word 9 is above the geoid already
        {"100", "M", "47.3", false, 0, 100},
        {"328", "F", "0", false, 2.5, 328 * 0.3048 + 2.5},
    };
    for (const auto& k : casos) {
        std::string s = std::string("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,") + k.alt + "," + k.unidad + "," +
                        k.geoide + ",M,,";
        ASSERT_TRUE(Lee(s));
        c.corrige_geoide = k.corrige;
        c.offset_altura = k.offset;
        ASSERT_TRUE(m.Lee_GGA(f, c));
        double esperado = std::isnan(k.esperado) ? 100 - Altura_Geoide(f.punto) : k.esperado;
        EXPECT_NEAR(f.punto.altura, esperado, 1e-3) << s;
    }
    // If the model gave 0 at this place, the rows that expect its correction would pass without
    // any correction being made.
    EXPECT_NE(Altura_Geoide(f.punto), 0.0);
}

TEST_F(LectoresNMEA, RmcCourseSpeedAndVariation) {
    ASSERT_TRUE(Lee("GPRMC,225446,A,4916.45,N,12311.12,W,000.5,090.0,191194,003.0,W"));
    ASSERT_TRUE(m.Lee_RMC(f, c));
    EXPECT_TRUE(f.valido);
    EXPECT_NEAR(f.rumbo, M_PI / 2, 1e-6);
    // A variation of 3 degrees west is taken off the course: 90 - 3 = 87.
    EXPECT_NEAR(f.rumbo_variacion, (90 - 3) * M_PI / 180, 1e-6);
    EXPECT_NEAR(f.velocidad, 0.5 * kNudo, 1e-6);
    EXPECT_EQ(f.hora.anyo, 1994);
    EXPECT_EQ(f.hora.dia, 19);
    // An RMC has no altitude, so the point carries the -9999 that stands for unknown.
    EXPECT_FLOAT_EQ(f.punto.altura, -9999);
    ASSERT_TRUE(Lee("GPRMC,225446,A,4916.45,N,12311.12,W,000.5,090.0,191194,003.0"));
    ASSERT_TRUE(m.Lee_RMC(f, c));
    // Without the E or W word the variation has no sign, and the corrected course is given as -1.
    EXPECT_FLOAT_EQ(f.rumbo_variacion, -1.0f);
    ASSERT_TRUE(Lee("GPRMC,225446,V,4916.45,N,12311.12,W,012.0,045.0,191194,,"));
    // Status V makes the fix invalid, yet the sentence is read and its speed and course are still
    // taken.
    ASSERT_TRUE(m.Lee_RMC(f, c));
    EXPECT_FALSE(f.valido);
    EXPECT_NEAR(f.velocidad, 12 * kNudo, 1e-5);
    EXPECT_NEAR(f.rumbo, M_PI / 4, 1e-6);
}

TEST_F(LectoresNMEA, GllKeepsValidityWithSixWords) {
    // Set beforehand because a GLL of six words has no status: the reader has to leave the flag as
    // it finds it. The second sentence has a V, which clears it, and an empty time, which clears
    // hora_receptor.
    f.valido = true;
    ASSERT_TRUE(Lee("GPGLL,4916.45,N,12311.12,W,225444"));
    ASSERT_TRUE(m.Lee_GLL(f, c));
    EXPECT_TRUE(f.valido);
    EXPECT_TRUE(f.hora_receptor);
    EXPECT_EQ(f.hora.minuto, 54);
    ASSERT_TRUE(Lee("GPGLL,4916.45,N,12311.12,W,,V"));
    ASSERT_TRUE(m.Lee_GLL(f, c));
    EXPECT_FALSE(f.valido);
    EXPECT_FALSE(f.hora_receptor);
}

TEST_F(LectoresNMEA, GgamChecksumAndWords) {
    const std::string cuerpo = "GPGGAM,101010.000,4807.038,N,01131.000,E,1,07,1.2,1000,F,10,M,0,0,20.0,180.0,Juan,msg";
    std::string s = Con_Checksum(cuerpo);
    // Replaces the last checksum digit, which stands just before the CR LF, by one that is sure to
    // differ.
    s[s.size() - 3] = s[s.size() - 3] == '0' ? '1' : '0';
    TErrorPr e;
    ASSERT_TRUE(m.Lee(s.c_str(), e));
    // The codec accepts a wrong checksum and merely notes it; this reader refuses the sentence
    // until the setting is switched off.
    EXPECT_FALSE(m.Lee_GGAM(f, c));
    c.ajustes.usa_checksum = false;
    ASSERT_TRUE(m.Lee_GGAM(f, c));
    EXPECT_TRUE(f.valido);
    EXPECT_EQ(f.satelites, 7);
    EXPECT_EQ(f.estado_datos, 1);
    // 1000 feet are 304.8 m, and the separation of 10 m is added to them, giving 314.8.
    EXPECT_NEAR(f.punto.altura, 1000 * 0.3048 + 10, 1e-3);
    EXPECT_NEAR(f.velocidad, 20 * kNudo, 1e-5);
    EXPECT_NEAR(f.rumbo, M_PI, 1e-6);
    EXPECT_STREQ(f.etiqueta.c_str(), "Juan");
    EXPECT_STREQ(f.texto_extra1.c_str(), "msg");
    EXPECT_EQ(f.hora.hora, 10);
    // Word 9 never gives a date.
    ASSERT_TRUE(Lee("GPGGAM,101010.000,4807.038,N,01131.000,E,1,07,1.2,-9999,M,0,M,0,0,-1,-1"));
    TDatosGPSActual g;
    ASSERT_TRUE(m.Lee_GGAM(g, c));
    EXPECT_GE(g.hora.anyo, 2024);
    // -1 means unknown and must come through as it is, not converted from knots or degrees.
    EXPECT_FLOAT_EQ(g.velocidad, -1.0f);
    EXPECT_FLOAT_EQ(g.rumbo, -1.0f);
}

TEST_F(LectoresNMEA, MarineReaders) {
    float v = 0, a = 0;
    ASSERT_TRUE(Lee("IIVWR,30,L,10.0,N,5.1,M,18.5,K"));
    ASSERT_TRUE(m.Lee_Viento(v, a));
    // 30 degrees to the left of the bow is 330 measured clockwise, in radians.
    EXPECT_NEAR(a, 2 * M_PI - 30 * M_PI / 180, 1e-5);
    EXPECT_NEAR(v, 10 * kNudo, 1e-5);
    double d = 0;
    ASSERT_TRUE(Lee("SDDBT,41.0,f,12.5,M,6.8,F"));
    ASSERT_TRUE(m.Lee_DBT(d));
    // The feet in the first pair are used, giving 12.4968 m, and not the 12.5 m further on. The
    // next sentence has a single pair, whose unit letter says metres.
    EXPECT_NEAR(d, 41.0 * 0.3048, 1e-9);
    ASSERT_TRUE(Lee("SDDBT,12.5,M,,,,"));
    ASSERT_TRUE(m.Lee_DBT(d));
    EXPECT_DOUBLE_EQ(d, 12.5);
    ASSERT_TRUE(Lee("IIMTW,18.5,C"));
    ASSERT_TRUE(m.Lee_MTW(v));
    // Temperatures are kept in kelvin: 18.5 + 273.15.
    EXPECT_NEAR(v, 291.65, 1e-3);
    ASSERT_TRUE(Lee("IIVTG,054.7,T,034.4,M,005.5,N,010.2,K"));
    ASSERT_TRUE(m.Lee_VTG(v, a));
    // The true course and the speed in knots are taken, not the magnetic course or the kilometres
    // per hour.
    EXPECT_NEAR(a, 54.7 * M_PI / 180, 1e-6);
    EXPECT_NEAR(v, 5.5 * kNudo, 1e-5);
    ASSERT_TRUE(Lee("HEHDT,274.07,T"));
    ASSERT_TRUE(m.Lee_HDT(v));
    EXPECT_NEAR(v, 274.07 * M_PI / 180, 1e-5);
    ASSERT_TRUE(Lee("HEHDT"));
    EXPECT_FALSE(m.Lee_HDT(v));
}

TEST_F(LectoresNMEA, InstrumentSentencesAndPressureAltitude) {
    EXPECT_NEAR(Altitud_Presion(1013.25), -1.04, 0.01);
    EXPECT_NEAR(Altitud_Presion(900.0), 988.26, 0.01);
    // At a pressure this low the function returns the fixed value 9999 instead of a computed
    // altitude.
    EXPECT_DOUBLE_EQ(Altitud_Presion(100.0), 9999);
    ASSERT_TRUE(Lee("D,15,90000,3,4,20,6,36,8,18,45,,72"));
    ASSERT_TRUE(m.Lee_D(f));
    // Raw words become SI values: 15 tenths are 1.5, 90000 is 900 hPa and so 988.26 m, 20 degrees
    // Celsius are 293.15 K, and 36, 18 and 72 km/h are 10, 5 and 20 m/s.
    EXPECT_NEAR(f.Instrumentos[0], 1.5, 1e-6);
    EXPECT_NEAR(f.Instrumentos[2], 988.26, 0.01);
    EXPECT_NEAR(f.Instrumentos[5], 293.15, 1e-3);
    EXPECT_NEAR(f.Instrumentos[7], 10, 1e-5);
    EXPECT_NEAR(f.Instrumentos[9], 5, 1e-5);
    EXPECT_NEAR(f.Instrumentos[12], 20, 1e-5);
    EXPECT_TRUE(f.Presente[0] && f.Presente[2] && f.Presente[3] && f.Presente[4] && f.Presente[6] && f.Presente[8]);
    ASSERT_TRUE(Lee("d,,"));
    EXPECT_FALSE(m.Lee_d(f));
    // The D sentence above had set this flag, so the empty words must clear it and not just leave
    // it alone.
    EXPECT_FALSE(f.Presente[0]);
    ASSERT_TRUE(Lee("VABD,512,1,2,3,4,5,6,7,8,9,10,11,12,13"));
    ASSERT_TRUE(m.Lee_VABD(f));
    EXPECT_FLOAT_EQ(f.punto.altura, 512);
    EXPECT_FLOAT_EQ(f.Instrumentos[11], 12);
    // The 10 further along the sentence is a temperature in Celsius, kept as 283.15 K.
    EXPECT_NEAR(f.Instrumentos[5], 283.15, 1e-3);
    EXPECT_FALSE(f.Presente[7]);
}

TEST_F(LectoresNMEA, DispatcherPreferenceAndSatelliteTexts) {
    // With a preferred type set, a GGA is not used for the position even though it is valid; the
    // RMC after it is.
    c.ajustes.comanda = "RMC";
    ASSERT_TRUE(Lee("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_FALSE(m.Lee_Datos_Posicion(f, c, ""));
    EXPECT_FALSE(f.valido);
    ASSERT_TRUE(Lee("GPRMC,225446,A,4916.45,N,12311.12,W,000.5,090.0,191194,003.0,W"));
    EXPECT_TRUE(m.Lee_Datos_Posicion(f, c, ""));
    ASSERT_TRUE(Lee("GPGSV,2,1,08,01,40,083,46"));
    // Satellite sentences return false, as they bring no position, but their text is collected in
    // the fix all the same.
    EXPECT_FALSE(m.Lee_Datos_Posicion(f, c, "GGA"));
    const DString primero = f.texto_satelites;
    EXPECT_EQ(primero.strstr("$GPGSV,2,1"), 0);
    ASSERT_TRUE(Lee("GPGSV,2,2,08,02,17,308,41"));
    m.Lee_Datos_Posicion(f, c, "GSV");
    // strstr gives an index here: above 0 means that the second part was appended behind the
    // first.
    EXPECT_GT(f.texto_satelites.strstr("$GPGSV,2,2"), 0);
    ASSERT_TRUE(Lee("GPGSV,2,1,08,01,40,083,46"));
    m.Lee_Datos_Posicion(f, c, "RMC");
    // A new part 1 starts the text afresh, so the part 2 of the previous round is gone and strstr
    // gives -1.
    EXPECT_EQ(f.texto_satelites.strstr("$GPGSV,2,2"), -1);
}

}  // namespace
