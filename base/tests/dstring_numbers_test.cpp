#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "base/strings/coordenada_texto.h"
#include "base/strings/dstring.h"

namespace {

std::string Anyade(double v, int decimales, bool fijar = true) {
    DString s;
    if (fijar) s.SetPrecision_Floats(decimales);
    s << v;
    return s.c_str();
}

TEST(DStringNumbers, FixedDecimalsTruncateWithoutBinaryError) {
    EXPECT_EQ(Anyade(2.5, 1, false), "2.5");
    EXPECT_EQ(Anyade(2.5, 3), "2.500");
    EXPECT_EQ(Anyade(2.5, 0), "2");
    EXPECT_EQ(Anyade(2.5, -1), "2.5");
    EXPECT_EQ(Anyade(0.3, 1), "0.3");
    EXPECT_EQ(Anyade(2.99, 1), "2.9");
    EXPECT_EQ(Anyade(-0.5, 1), "-0.5");
    EXPECT_EQ(Anyade(-3.75, 1), "-3.7");
    EXPECT_EQ(Anyade(0.1 + 0.2, 2), "0.30");
    EXPECT_EQ(Anyade(1.0 / 3, 4), "0.3333");
    EXPECT_EQ(Anyade(-0.0, 1), "0.0");
    EXPECT_EQ(Anyade(5e9, 0), "5000000000");
    EXPECT_EQ(Anyade(3.0f, 2), "3.00");
}

TEST(DStringNumbers, IntegerAppends) {
    DString s;
    s << 3000000000u;
    EXPECT_EQ(s, "-1294967296");
    s = "";
    s << true << static_cast<short>(-7) << INT_MIN;
    EXPECT_EQ(s, "1-7-2147483648");
    s = "";
    s << static_cast<int64_t>(-12345678901LL);
    EXPECT_EQ(s, "-12345678901");
    s = 42;
    EXPECT_EQ(s, "42");
    s.itoa(-2147483647 - 1);
    EXPECT_EQ(s, "-2147483648");
}

TEST(DStringNumbers, SignificantDigits) {
    DString s;
    s.Print_Float_Cifras(123.456, 10);
    EXPECT_EQ(s, "123.4560000");
    s.Print_Float_NoZeros(123.456);
    EXPECT_EQ(s, "123.456");
    s.Print_Float_NoZeros(5.0);
    EXPECT_EQ(s, "5");
    s.Print_Float_NoZeros(-0.25);
    EXPECT_EQ(s, "-0.25");
    s.Print_Float_Cifras(123456.0, 3);
    EXPECT_EQ(s, "123456");
}

TEST(DStringNumbers, Parsing) {
    EXPECT_EQ(CDString("0x1A").atoi(), 26);
    EXPECT_EQ(CDString("0X1A").atoi(), 0);
    EXPECT_EQ(CDString("  42abc").atoi(), 42);
    EXPECT_EQ(CDString("-17").atoi(), -17);
    EXPECT_EQ(CDString("0xFFFFFFFF").atoi(), -1);
    EXPECT_EQ(CDString().atoi(), 0);
    EXPECT_EQ(CDString("-12345678901").atoi64(), -12345678901LL);
    EXPECT_EQ(CDString("12345678901234567").atoi64(), 12345678901234567LL);
    EXPECT_EQ(CDString("1234").atoi64(), 1234);
    // The lowest value has no positive counterpart to negate (the undefined-behaviour check sees it).
    EXPECT_EQ(CDString("-9223372036854775808").atoi64(), INT64_MIN);
    EXPECT_EQ(CDString("ff").ahextoi(), 255);
    EXPECT_EQ(CDString("0x1f").ahextoi(), 31);
    EXPECT_EQ(CDString("0x").ahextoi(), 33);
    EXPECT_TRUE(CDString("09afAF").ishex());
    EXPECT_FALSE(CDString("0g").ishex());
    EXPECT_TRUE(CDString("").ishex());
    struct Caso {
        const char* t;
        bool coma;
        double v;
    };
    const Caso casos[] = {
        {"  -3.25", false, -3.25}, {"3,25", false, 3.0},   {"3,25", true, 3.25}, {"7", true, 7.0},
        {".5", false, 0.5},        {"1e5", false, 1.0},    {"12 ab.5", false, 12.5},
        {"1,234.5", true, 1.234},  {"41.123456789", false, 41.123456789}, {"", true, 0.0},
        {"-0.001", false, -0.001}, {"12345678901.25", false, 12345678901.25},
    };
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(Datof(c.t, c.coma), c.v) << c.t;
    EXPECT_EQ(Datof("0.1", false), 0.1);  // correctly rounded, as strtod would read it
    EXPECT_EQ(CDString("2,5").atof_formula(), 2.0);
    EXPECT_EQ(CDString().atof(), 0.0);
}

// A number with a hemisphere letter or degree and minute signs reads as the coordinate it writes;
// one that cannot be a coordinate reads 0; plain numbers keep the decimal reader above.
TEST(DStringNumbers, CoordinateTexts) {
    struct Caso {
        const char* t;
        int forma;  // what Lee_Coordenada_Texto answers
        double v;
    };
    const Caso casos[] = {
        {"N12.5", 1, 12.5},
        {"41 30.5N", 1, 41 + 30.5 / 60},
        {"12 30 S", 1, -12.5},
        {" W 3 30 36 ", 1, -(3 + 30 / 60.0 + 36 / 3600.0)},
        {"41\xBA 07' 24.4\"N", 1, 41 + 7 / 60.0 + 24.4 / 3600},
        {"41\xC2\xB0" "30'", 1, 41.5},
        {"3,5E", 1, 3.5},
        {"-3.5\xBA", 1, -3.5},
        {"12 60 N", 0, 0.0},
        {"12.5 30 N", 0, 0.0},
        {"N12.5S", 0, 0.0},
        {"-12 S", 0, 0.0},
        {"N", 0, 0.0},
        {"12.5", -1, 12.5},
        {"12 ab.5", -1, 12.5},
        {"3 Sat", -1, 3.0},
        {"", -1, 0.0},
    };
    for (const Caso& c : casos) {
        double v = 1234;
        EXPECT_EQ(Lee_Coordenada_Texto(c.t, true, v), c.forma) << c.t;
        EXPECT_DOUBLE_EQ(Datof(c.t, true), c.v) << c.t;
        EXPECT_DOUBLE_EQ(CDString(c.t).atof(), c.v) << c.t;
    }
}

TEST(DStringNumbers, WordClasses) {
    EXPECT_TRUE(CDString("a0").is_alphanumeric());
    EXPECT_TRUE(CDString("a1_").is_alphanumeric());
    EXPECT_FALSE(CDString("a-b").is_alphanumeric());
    EXPECT_TRUE(CDString("").is_numeric());
    EXPECT_TRUE(CDString("0123").is_numeric());
    EXPECT_FALSE(CDString("12a").is_numeric());
}

TEST(DStringNumbers, DsnprintfCases) {
    DString s;
    struct Caso {
        std::string esperado;
        std::string obtenido;
    };
    auto F = [&](auto... args) {
        s.Dsnprintf(args...);
        return std::string(s.c_str());
    };
    const Caso casos[] = {
        {"   42|42   |-0042", F("%5d|%-5d|%05d", 42, 42, -42)},
        {"", F("%.0d", 0)},
        {"0xff", F("%#x", 255)},
        {"010", F("%#o", 8)},
        {"+0", F("%+d", 0)},
        {" 5", F("% d", 5)},
        {"+5", F("%+ d", 5)},
        {"BB", F("%a", 27)},
        {"", F("%s", static_cast<const char*>(nullptr))},
        {"ab", F("%.2s", "abc")},
        {"f", F("%f", 1.5)},
        {"00000005", F("%08.3d", 5)},
        {"7   ", F("%*d", -4, 7)},
        {"7", F("%.*d", -1, 7)},
        {"    0", F("%#5x", 0)},
        {"00a     |", F("%-8.3x|", 10)},
        {"    %", F("%5%")},
        {"abc", F("abc%")},
        {"-1", F("%lld", -1)},
        {"x  |", F("%-3c|", 'x')},
        {"4294967295", F("%u", -1)},
        {"FF", F("%X", 255)},
        {"-00042", F("%.5d", -42)},
        {"0X1F", F("%#X", 31)},
        {"12", F("%hd", 12)},
        {"  yes", F("%5s", "yes")},
        {"17", F("%i", 17)},
    };
    for (const Caso& c : casos) EXPECT_EQ(c.obtenido, c.esperado);
    EXPECT_EQ(s.Dsnprintf("%d-%s", 12, "ab"), 5);
    // The arguments may come from the string being written.
    s = "self";
    s.Dsnprintf("[%s]", s.c_str());
    EXPECT_EQ(s, "[self]");
}

TEST(DStringNumbers, DsprintfUsesTheCLibraryWithDeviceSizes) {
    DString s;
    s.SetPrecision_Floats(4);
    s.SetCodepage(1252);
    EXPECT_EQ(s.Dsprintf("%.2f|%e|%I64d|%ld|%lu", 3.14159, 1.0, static_cast<int64_t>(-9000000000LL), -5, 7u), 34);
    EXPECT_EQ(s, "3.14|1.000000e+00|-9000000000|-5|7");
    EXPECT_EQ(s.prec_floatC(), 4);
    EXPECT_EQ(s.f_codepageC(), 1252);
    // Longer than the 1000-byte scratch buffer: sized, never cut.
    std::string largo(5000, 'q');
    EXPECT_EQ(s.Dsprintf("<%s>", largo.c_str()), 5002);
    EXPECT_EQ(s.strlen(), 5002);
    EXPECT_EQ(s[5001], '>');
}

TEST(DStringNumbers, WordsReadFromTheFront) {
    DString s("12 34");
    int v = 0;
    s >> v;
    EXPECT_EQ(v, 12);
    EXPECT_EQ(s, "34");
    s = " 12";
    s >> v;
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(s.IsEmpty());
    s = "2.5 x";
    double d = 0;
    s >> d;
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(s, "x");
    s = "1 rest of it";
    bool b = false;
    s >> b;
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "rest of it");
    char c = 0;
    s >> c;
    EXPECT_EQ(c, 'r');
    EXPECT_TRUE(s.IsEmpty());
    s >> v;
    EXPECT_EQ(v, 0);
}

}  // namespace
