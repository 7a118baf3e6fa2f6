/*
 * These tests check how TColorVariableParams spreads its colour stops over a range, looks colours
 * up between them and stores them in a file. Define_Rango places the stops, after which
 * Color_Valor answers for doubles directly. The integer path needs Prepara_Tablas first, and the
 * tests hold the object's lock from there through the look-ups. Expected mixes are computed here
 * by Mezcla, independently of the class. The file tests pass a gradient through several objects
 * and compare bytes, or damage a good file and check that loading it changes nothing.
 */
#include "graphics/colors/color_variable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

using namespace colores_gradiente;

namespace {

// (C x q + (256 - C) x p) >> 8 per channel, as the double path mixes two stops.
TColorIG Mezcla(int32_t p, int32_t q, int c) {
    // A weight of 0 gives p and 256 would give q exactly; 128 is the midpoint, where channels 0
    // and 255 mix to 128 * 255 >> 8 = 127.
    auto canal = [&](int s) { return (c * ((q >> s) & 0xFF) + (256 - c) * ((p >> s) & 0xFF)) >> 8; };
    return TColorIG(canal(0), canal(8), canal(16));
}

TColorIG C(int32_t c) {
    // The cast keeps the constant's bits and passes them as a packed word.
    return TColorIG(static_cast<uint32_t>(c));
}

// Values come out in stored order with duplicates kept, so callers can check both the sorting and
// the double stop at 0.
std::vector<double> Valores(const TColorVariableParams& g) {
    std::vector<double> v;
    for (const TColorDeg& d : g.Paradas()) v.push_back(d.Valor());
    return v;
}

}  // namespace

TEST(ColorVariable, RainbowSpreadsOverTheRangeInEitherOrder) {
    // Six stops make five equal steps of 2. The swapped pair must give the same ascending stops,
    // not a mirrored gradient.
    for (auto [a, b] : {std::pair{0.0, 10.0}, std::pair{10.0, 0.0}}) {
        TColorVariableParams g;
        g.Define_Rango(a, b);
        EXPECT_EQ(Valores(g), (std::vector<double>{0, 2, 4, 6, 8, 10}));
        EXPECT_EQ(g.Minimo(), 0.0);
        EXPECT_EQ(g.Maximo(), 10.0);
    }
}

TEST(ColorVariable, DoubleLookUpAtStopsBetweenThemAndOutside) {
    TColorVariableParams g;
    g.Define_Rango(0, 10);
    // Values outside the range take the colour of the nearest end. 1.0 lies halfway between the
    // stops at 0 and 2, and 9.0 halfway between 8 and 10, hence the weight of 128.
    struct Caso {
        double v;
        TColorIG esperado;
    } casos[] = {
        {0.0, C(kAzulClaro)},      {2.0, C(kCianClaro)},    {10.0, C(kRojoClaro)},
        {1.0, Mezcla(kAzulClaro, kCianClaro, 128)},           {-5.0, C(kAzulClaro)},
        {99.0, C(kRojoClaro)},     {9.0, Mezcla(kNaranja, kRojoClaro, 128)},
    };
    for (const Caso& c : casos) EXPECT_EQ(g.Color_Valor(c.v).Palabra(), c.esperado.Palabra()) << c.v;
}

TEST(ColorVariable, BlueRedKeepsItsFixedPairAtZero) {
    TColorVariableParams g;
    g.Pon_Azul_Rojo();
    g.Define_Rango(-3, 9);
    const std::vector<TColorDeg> p = g.Paradas();
    ASSERT_EQ(p.size(), 4u);
    // Only the end stops follow the range; the inner two stay at 0 and form a hard edge. Their
    // order matters: cyan is the right end of the lower blend and yellow the left end of the upper
    // one, and at exactly 0 the later stop, yellow, wins.
    EXPECT_EQ(Valores(g), (std::vector<double>{-3, 0, 0, 9}));
    EXPECT_EQ(p[1].color, kCianClaro) << "the quicksort leaves cyan first";
    EXPECT_EQ(p[2].color, kAmarillo);
    EXPECT_EQ(g.Color_Valor(-1.5).Palabra(), Mezcla(kAzulClaro, kCianClaro, 128).Palabra());
    EXPECT_EQ(g.Color_Valor(0).Palabra(), C(kAmarillo).Palabra());
    EXPECT_EQ(g.Color_Valor(4.5).Palabra(), Mezcla(kAmarillo, kRojoClaro, 128).Palabra());
}

TEST(ColorVariable, RedGreenSpreadsItsEnds) {
    TColorVariableParams g;
    g.Pon_Rojo_Verde();
    g.Define_Rango(-4, 8);
    EXPECT_EQ(Valores(g), (std::vector<double>{-4, 0, 0, 8}));
    EXPECT_EQ(g.Color_Valor(-4).Palabra(), C(kRojoClaro).Palabra());
    EXPECT_EQ(g.Color_Valor(8).Palabra(), C(kVerdeClaro).Palabra());
}

TEST(ColorVariable, IntegerPathMatchesTheDoublePathOnWideIntervals) {
    TColorVariableParams g;
    g.Define_Rango(0, 1000);
    // The guard lives to the end of the test, so the tables are built and read under one hold of
    // the lock.
    TCriticalSectionKVXEntra e(g.Lock());
    g.Prepara_Tablas();
    // The stops are 200 apart, so 199 and 200 test both sides of a boundary. The two paths round
    // differently, which is why a channel may be off by 1.
    for (int v : {0, 100, 199, 200, 555, 999}) {
        const TColorIG a = g.Color_Valor_Entero(v), b = g.Color_Valor(v);
        EXPECT_NEAR(a.Red(), b.Red(), 1) << v;
        EXPECT_NEAR(a.Green(), b.Green(), 1) << v;
        EXPECT_NEAR(a.Blue(), b.Blue(), 1) << v;
    }
    EXPECT_EQ(g.Color_Valor_Entero(-1).Palabra(), C(kAzulClaro).Palabra());
    EXPECT_EQ(g.Color_Valor_Entero(1000).Palabra(), C(kRojoClaro).Palabra());
}

TEST(ColorVariable, NarrowIntervalsStayWithinTheChannels) {
    // Stops 0.02 apart that truncate to 0 and 1: the interval's scale weighs 50 times 2^24, which
    // wraps 32-bit sums; the channels saturate instead.
    TColorVariableParams g;
    g.Define_Rango(0.98, 1.08);
    TCriticalSectionKVXEntra e(g.Lock());
    g.Prepara_Tablas();
    // 0 is below the first stop, 0.98, but it is also what that stop truncates to, so the look-up
    // lands at the very start of the narrow interval and must still give pure blue.
    EXPECT_EQ(g.Color_Valor_Entero(0).Palabra(), C(kAzulClaro).Palabra());
}

TEST(ColorVariable, OneStopOrNoneIsBlack) {
    // Deriving lets the test install a single stop directly, under the lock. The stop is white so
    // that a black answer cannot have come from it: one stop makes no interval to look up.
    class Una : public TColorVariableParams {
      public:
        Una() {
            TColorDeg d;
            d.color = kBlanco;
            d.fijo = 1;
            TCriticalSectionKVXEntra e(lock_);
            Pon_Paradas({d});
        }
    } g;
    EXPECT_EQ(g.Color_Valor(0).Palabra(), 0u);
    EXPECT_EQ(g.Color_Valor(100).Palabra(), 0u);
    TCriticalSectionKVXEntra e(g.Lock());
    g.Prepara_Tablas();
    EXPECT_EQ(g.Color_Valor_Entero(5).Palabra(), 0u);
}

// A stop that is no number (a "nan" range read from a file) gives the integer path no interval of
// its own: the look-ups below and above the range still answer the end stops' colours.
TEST(ColorVariable, AStopThatIsNoNumberLeavesTheIntegerPathDefined) {
    TColorVariableParams g;
    g.Define_Rango(0, 1000);
    // Comparisons with a NaN are false, so sorting and searching cannot place this stop
    // predictably. The checks below therefore accept the colour of whichever stop is found, or
    // black, rather than one fixed answer.
    g.Define_Rango(0, std::numeric_limits<double>::quiet_NaN());
    const std::vector<TColorDeg> p = g.Paradas();
    TCriticalSectionKVXEntra e(g.Lock());
    g.Prepara_Tablas();
    ASSERT_GT(p.size(), 1u);
    // The double path too, with an endless stop below the range.
    TColorVariableParams h;
    // No finite value is a measurable fraction of the way from minus infinity, so the answer must
    // be the pure colour of a stop and not a mix.
    h.Define_Rango(-std::numeric_limits<double>::infinity(), 10);
    for (double v : {-1e300, -1.0, 5.0}) {
        const uint32_t c = h.Color_Valor(v).Palabra();
        bool de_parada = false;
        for (const TColorDeg& d : h.Paradas()) de_parada |= c == C(d.color).Palabra();
        EXPECT_TRUE(de_parada) << v;
    }
    for (int v : {-1000000, -1, 0, 1, 500, 1000000}) {
        const uint32_t c = g.Color_Valor_Entero(v).Palabra();
        bool de_parada = false;
        for (const TColorDeg& d : p) de_parada |= c == C(d.color).Palabra();
        EXPECT_TRUE(de_parada || c == 0u) << v;
    }
}

class FicheroHipcolrs : public ::testing::Test {
  protected:
    std::filesystem::path dir = std::filesystem::path(QUORV_TEST_OUT) / "color_variable";
    // An existing directory is no error here, so repeated runs reuse it and overwrite its files.
    void SetUp() override { std::filesystem::create_directories(dir); }
    std::string Ruta(const char* n) { return (dir / n).string(); }
    static std::vector<char> Bytes(const std::string& f) {
        // Binary mode keeps line-end translation from altering the bytes. A file that cannot be
        // opened gives an empty vector.
        std::ifstream in(f, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(FicheroHipcolrs, WriteReadWriteIsByteForByte) {
    TColorVariableParams g;
    g.Pon_Azul_Rojo();
    g.Define_Rango(-3, 9);
    const std::string a = Ruta("a.hipcolrs"), b = Ruta("b.hipcolrs");
    ASSERT_TRUE(g.Gravate(TStringNomFitx(a.c_str())));
    const std::vector<char> bytes = Bytes(a);
    // The file is a header followed by one record for each of the four stops, and its first byte
    // holds the version, 1.
    ASSERT_EQ(bytes.size(), size_t(kCabeceraHipcolrs + 4 * kRegistroHipcolrs));
    EXPECT_EQ(bytes[0], 1);
    TColorVariableParams h;
    DString m;
    ASSERT_TRUE(h.Lee(TStringNomFitx(a.c_str()), m)) << m.c_str();
    EXPECT_EQ(Valores(h), Valores(g));
    EXPECT_EQ(h.Minimo(), -3.0);
    // Equal stops come back in the reverse of their file order; a second load reverses them again.
    EXPECT_EQ(h.Paradas()[1].color, kAmarillo);
    // This second file has the two stops at 0 swapped relative to the first, so only the third,
    // written after another load, can match the first byte for byte.
    ASSERT_TRUE(h.Gravate(TStringNomFitx(b.c_str())));
    TColorVariableParams k;
    ASSERT_TRUE(k.Lee(TStringNomFitx(b.c_str()), m));
    const std::string c = Ruta("c.hipcolrs");
    ASSERT_TRUE(k.Gravate(TStringNomFitx(c.c_str())));
    EXPECT_EQ(Bytes(c), bytes);
}

TEST_F(FicheroHipcolrs, BadFilesKeepTheLiveGradient) {
    TColorVariableParams g;
    g.Define_Rango(0, 10);
    const std::string f = Ruta("g.hipcolrs");
    ASSERT_TRUE(g.Gravate(TStringNomFitx(f.c_str())));
    std::vector<char> bytes = Bytes(f);
    struct Caso {
        const char* que;
        std::vector<char> contenido;
        const char* mensaje;
    };
    std::vector<char> v2 = bytes;
    v2[0] = 2;
    // Losing the last five bytes leaves less data than the stop count in the header calls for.
    std::vector<char> corto(bytes.begin(), bytes.end() - 5);
    std::vector<char> enorme = bytes;
    enorme[20] = 0x7F;  // the count's low byte: far more stops than bytes
    enorme[23] = 0x7F;
    const Caso casos[] = {
        {"version 2", v2, "Version error in "},
        {"truncated", corto, "Error reading "},
        {"count beyond the bytes", enorme, "Error reading "},
    };
    for (const Caso& c : casos) {
        const std::string r = Ruta("malo.hipcolrs");
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before Lee opens it.
        std::ofstream(r, std::ios::binary).write(c.contenido.data(), std::streamsize(c.contenido.size()));
        TColorVariableParams h;
        // A gradient unlike the one in the file makes a partial load visible: after the failure
        // the stops must still be those of -1 to 1.
        h.Pon_Azul_Rojo();
        h.Define_Rango(-1, 1);
        const std::vector<double> antes = Valores(h);
        DString m;
        EXPECT_FALSE(h.Lee(TStringNomFitx(r.c_str()), m)) << c.que;
        EXPECT_NE(std::string(m.c_str()).find(c.mensaje), std::string::npos) << c.que << ": " << m.c_str();
        EXPECT_NE(std::string(m.c_str()).find(r), std::string::npos) << c.que;
        EXPECT_EQ(Valores(h), antes) << c.que;
    }
    TColorVariableParams h;
    DString m;
    EXPECT_FALSE(h.Lee(TStringNomFitx(Ruta("missing.hipcolrs").c_str()), m));
    // For a file that cannot be opened the message carries just the file name, whereas the read
    // errors above contain the full path.
    EXPECT_STREQ(m.c_str(), "Error opening missing.hipcolrs");
}
