/*
 * Exercises the conversions between code pages, UTF-8 and UTF-16, the string operations built on
 * them, the table registry and its file format, and the UTF-16 string DUString. Conversion runs
 * with an empty registry, so pages other than UTF-8 go to the system converter or are widened byte
 * by byte; Tablas repeats such work with the generated tables. FicherosTabla writes small table
 * files into a temporary folder to see which ones the loader accepts. The registry and the global
 * code page are shared by the whole process, and the fixtures clear the one and restore the other
 * after each test.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/strings/codepages.h"
#include "base/strings/dstring.h"
#include "base/strings/dustring.h"
#include "base/strings/unicode.h"
#include "base/tests/strings_codepages_helpers.h"

namespace {

// Decodes a short text, which must fit in 64 units with its terminator. The result is read up to
// the first zero unit, so texts with a zero inside need the converter called directly.
std::u16string Decodifica(int cp, const std::string& b) {
    char16_t out[64];
    int r = CodePage_a_UTF16(cp, b.data(), static_cast<int>(b.size()), out, 64);
    EXPECT_GT(r, 0);
    return std::u16string(out);
}

// The counterpart of Decodifica, with the same limit of 64, counted in bytes here.
std::string Codifica(int cp, const std::u16string& u) {
    char out[64];
    int r = UTF16_a_CodePage(cp, u.data(), static_cast<int>(u.size()), out, 64);
    EXPECT_GT(r, 0);
    return std::string(out);
}

}  // namespace

using Conversion = SinTablas;

// A broken sequence gives U+FFFD and reading goes on at the first byte that did not belong to it,
// so C3 41 keeps its 'A'. A character above U+FFFF becomes a pair: F0 9F 98 80 is U+1F600, less
// 10000 hex is F600, and its upper and lower ten bits give D83D and DE00.
TEST_F(Conversion, DecodificaUTF8) {
    struct {
        std::string bytes;
        std::u16string unidades;
    } casos[] = {
        {"\xC3\xA9", u"\u00E9"},       {"\xC3\x41", u"\uFFFDA"},
        {"\xE2\x82", u"\uFFFD"},  // cut off: the matched continuation goes with it
        {"\xE2\x82\xACx", u"\u20ACx"}, {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"\x80\xBF", u"\uFFFD\uFFFD"},                                      // stray continuation bytes
        {"\xF8z", u"\uFFFDz"},         {"\xC0\x80", std::u16string(1, 0)},  // overlong forms pass
    };
    for (const auto& c : casos) {
        char16_t out[16] = {};
        int r = UTF8_a_UTF16(c.bytes.data(), static_cast<int>(c.bytes.size()), out, 16);
        // The length is passed explicitly because C0 80 decodes to a zero unit, which would
        // otherwise end the text.
        EXPECT_EQ(std::u16string(out, static_cast<size_t>(r)), c.unidades) << c.bytes;
        // The size asked is never below what the text needs.
        EXPECT_GE(UTF8_a_UTF16(c.bytes.data(), static_cast<int>(c.bytes.size()), nullptr, 0), r + 1);
    }
    // "E2 82" at the end of a text gives U+FFFD twice when the cut happens before the last byte.
    char16_t out[8];
    EXPECT_EQ(UTF8_a_UTF16("\xE2\x82\xE2\x82", 4, out, 8), 2);
    EXPECT_EQ(std::u16string(out), u"\uFFFD\uFFFD");
}

// The strict reader gives back the number of bytes taken and the character through its last
// argument. C0 A7 would decode to 27 hex, the apostrophe, which fits in one byte, so it is
// refused; UTF8_a_UTF16 lets such long forms pass. The refused sequence is taken whole, so its
// tail is not read again as separate characters. C2 80, E0 A0 80 and F0 90 80 80 are the lowest
// values allowed for two, three and four bytes.
TEST_F(Conversion, DecodificaUTF8EstrictoRechazaFormasLargasYSurrogados) {
    struct {
        std::string bytes;
        uint32_t cp;
        int tomados;
    } casos[] = {
        {"\xC0\xA7", 0xFFFD, 2},         {"\xE0\x80\xA7", 0xFFFD, 3},  // the apostrophe, overlong
        {"\xC1\xBF", 0xFFFD, 2},         {"\xF0\x8F\xBF\xBF", 0xFFFD, 4},
        {"\xED\xA0\x80", 0xFFFD, 3},     // an encoded surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 4},  // beyond Unicode
        {"\xC2\x80", 0x80, 2},           {"\xE0\xA0\x80", 0x800, 3},
        {"\xF0\x90\x80\x80", 0x10000, 4}, {"\xEE\x80\x80", 0xE000, 3},
        {"'", '\'', 1},                  {"\xC3", 0xFFFD, 1},
    };
    for (const auto& c : casos) {
        uint32_t cp = 0;
        EXPECT_EQ(UTF8_Lee_Caracter_Estricto(c.bytes.data(), static_cast<int>(c.bytes.size()), cp), c.tomados)
            << c.bytes;
        EXPECT_EQ(cp, c.cp) << c.bytes;
    }
}

TEST_F(Conversion, CodificaUTF8) {
    struct {
        std::u16string unidades;
        std::string bytes;
    } casos[] = {
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {u"\xD83D", "?"},
        {u"\xD83D"
         u"A",
         "?A"},
        {u"\xDC00", "\xED\xB0\x80"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"a\u00E9", "a\xC3\xA9"},
    };
    for (const auto& c : casos) {
        char out[16] = {};
        int r = UTF16_a_UTF8(c.unidades.data(), static_cast<int>(c.unidades.size()), out, 16);
        EXPECT_EQ(std::string(out, static_cast<size_t>(r)), c.bytes);
        // The size asked for with a null output must leave room for the terminator, which r does
        // not count.
        EXPECT_GE(UTF16_a_UTF8(c.unidades.data(), static_cast<int>(c.unidades.size()), nullptr, 0), r + 1);
    }
}

TEST_F(Conversion, LosConversoresNoEscribenFueraDeSuSalida) {
    // The terminator's room is part of the size: a character that does not fit whole is left out.
    char out[8];
    // The filler shows any byte written past the size that was passed.
    std::memset(out, 'Z', sizeof out);
    std::u16string u = u"a\u20AC";
    // The letter takes 1 byte, the euro sign 3 and the terminator 1, which makes 5 against a size
    // of 4, so only the letter is written.
    EXPECT_EQ(UTF16_a_UTF8(u.data(), 2, out, 4), 1);
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(out[4], 'Z');
    char16_t w[4] = {u'Z', u'Z', u'Z', u'Z'};
    EXPECT_EQ(UTF8_a_UTF16("\xF0\x9F\x98\x80", 4, w, 2), 0);  // a pair needs two units and the terminator
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[2], u'Z');
    // The system converter keeps within its output too.
    char b[3];
    std::memset(b, 'Z', sizeof b);
    char16_t latin[] = u"\u00E9\u00E9\u00E9";
    UTF16_a_CodePage(28591, latin, 3, b, 2);
    EXPECT_EQ(b[1], 0);
}

// Decoding UTF-8 also picks the joined shape of each Arabic letter from its neighbours. Lam and
// alef come out as two separate units, not as the single ligature.
TEST_F(Conversion, FormasArabesAlDecodificarUTF8) {
    // lam alef meem: lam initial, alef final (its medial is its final form), meem isolated.
    EXPECT_EQ(Decodifica(65001, "\xD9\x84\xD8\xA7\xD9\x85"), u"\uFEDF\uFE8E\uFEE1");
    // Presentation forms in the input are first taken back to their letters, then shaped again.
    EXPECT_EQ(Decodifica(65001, "\xEF\xBB\x9D\xD8\xA7"), u"\uFEDF\uFE8E");
    // beh between two beh is medial; teh marbuta uses its isolated form as medial.
    EXPECT_EQ(Decodifica(65001, "\xD8\xA8\xD8\xA8\xD8\xA8"), u"\uFE91\uFE92\uFE90");
    // The second argument is the shape wanted, 3 for initial and 4 for medial. Letters that lack a
    // shape fall back on another: hamza gives its isolated FE80 when asked for an initial one.
    EXPECT_EQ(Arabe_Forma(0x0629, 4), 0xFE93);
    EXPECT_EQ(Arabe_Forma(0x0649, 3), 0xFBE8);
    EXPECT_EQ(Arabe_Forma(0x0621, 3), 0xFE80);
}

TEST_F(Conversion, CadenaSinTablaUsaElSistemaYLuegoEnsancha) {
    EXPECT_EQ(Decodifica(28591, "\xE9"), u"\u00E9");
    // Latin-1 has no euro sign, so it becomes a question mark.
    EXPECT_EQ(Codifica(28591, u"\u00E9\u20AC"), "\xE9?");
    // Without tables, 1252 (and the device pages 0 and 1) come from the system converter.
    EXPECT_EQ(Decodifica(1252, "\x80"), u"\u20AC");
    EXPECT_EQ(Decodifica(0, "\x80"), u"\u20AC");
    // A code page that nothing knows is widened byte for byte and narrowed back.
    EXPECT_EQ(Decodifica(12345, "a\xE9"), u"a\u00E9");
    // Units up to FF hex fit in one byte and are kept; U+0100 does not fit.
    EXPECT_EQ(Codifica(12345, u"a\u00E9\u0100"), "a\xE9?");
    // Empty input gives the empty text.
    char16_t out[4] = {u'x'};
    // Even an empty text gives 1, so the check for a result above 0 in Decodifica holds for it
    // too. The array starts with 'x' to prove that the terminator is really written.
    EXPECT_EQ(CodePage_a_UTF16(1252, "", 0, out, 4), 1);
    EXPECT_EQ(out[0], 0);
}

// The system converter is kept between texts: each text starts afresh, whatever the last one of
// that page left pending or whichever page came between.
TEST_F(Conversion, ElConversorDelSistemaEmpiezaCadaTextoDeNuevo) {
    char16_t out[8];
    // If the lead byte stayed pending, the next text would be read as 82 82 A0 and its character
    // would be lost.
    CodePage_a_UTF16(932, "\x82", 1, out, 8);  // a lead byte without its trail
    EXPECT_EQ(Decodifica(932, "\x82\xA0"), u"\u3042");
    EXPECT_EQ(Decodifica(932, "A"), u"A");
    // The same byte is read in two pages in turn, so a converter kept for the wrong page would
    // show up as the wrong letter.
    EXPECT_EQ(Decodifica(28595, "\xE0"), u"\u0440");
    EXPECT_EQ(Decodifica(28591, "\xE0"), u"\u00E0");
    EXPECT_EQ(Decodifica(28595, "\xE0"), u"\u0440");
    EXPECT_EQ(Codifica(28595, u"\u0440"), "\xE0");
    EXPECT_EQ(Codifica(932, u"\u3042"), "\x82\xA0");
}

TEST_F(Conversion, NombresDeCodificacion) {
    EXPECT_EQ(Codepage_Encoding("utf-8"), 65001);
    EXPECT_EQ(Codepage_Encoding("iso-8859-1"), 28591);
    // Only the listed names are known; a common alias such as this one gives -1.
    EXPECT_EQ(Codepage_Encoding("latin1"), -1);
    EXPECT_EQ(Texto(Nombre_Codepage_Encoding(65001)), "UTF-8");
    EXPECT_EQ(Texto(Nombre_Codepage_Encoding(1252)), "");
    EXPECT_TRUE(Es_Codepage_RTL(1255));
    EXPECT_FALSE(Es_Codepage_RTL(1252));
}

// ---- DString operations ------------------------------------------------------------------------

TEST_F(Conversion, ChangeCodepage) {
    // ChangeCodepage rewrites the bytes and the tag together, while SetCodepage with one argument
    // changes only the tag. Here E9 grows to C3 A9 and shrinks back.
    DString s = Bytes("\xE9", 1252);
    s.ChangeCodepage(65001);
    EXPECT_EQ(Texto(s), "\xC3\xA9");
    EXPECT_EQ(s.f_codepageC(), 65001);
    s.ChangeCodepage(1252);
    EXPECT_EQ(Texto(s), "\xE9");
    EXPECT_EQ(s.f_codepageC(), 1252);
    // 2 stands for the global default.
    SetCodepageGlobal(65001);
    s.ChangeCodepage(2);
    EXPECT_EQ(Texto(s), "\xC3\xA9");
    // The two-argument form retags first.
    DString t("\xE9");
    t.SetCodepage(1252, 65001);
    EXPECT_EQ(Texto(t), "\xC3\xA9");
    // The whole-text helpers read the device pages as 1252.
    DString d("\x80");
    Convierte_Codepage(d, 0, 65001);
    EXPECT_EQ(Texto(d), "\xE2\x82\xAC");
    EXPECT_EQ(d.f_codepageC(), 65001);
    DString w;
    // The string ends up tagged 1252, the page really used, and not the device page 1 that was
    // asked for.
    Convierte_UTF16_a_Codepage(u"\u20AC", 1, w);
    EXPECT_EQ(Texto(w), "\x80");
    EXPECT_EQ(w.f_codepageC(), 1252);
}

TEST_F(Conversion, LeeUnicode) {
    DString s;
    s.SetCodepage(1252);
    // A length of -1 reads up to the terminator. The string keeps its own tag, and the text is
    // encoded into that page.
    s.Lee_Unicode(u"\u00E9t\u00E9", -1);
    EXPECT_EQ(Texto(s), "\xE9t\xE9");
    EXPECT_EQ(s.f_codepageC(), 1252);
    s.Lee_Unicode(u"abc", 2);
    EXPECT_EQ(Texto(s), "ab");
    // A null source empties the string, whatever length is given.
    s.Lee_Unicode(nullptr, 3);
    EXPECT_TRUE(s.IsEmpty());
    SetCodepageGlobal(65001);
    // A string built directly from UTF-16 has no earlier tag, so it is encoded in the global
    // default page.
    DString u(u"\u20AC");
    EXPECT_EQ(Texto(u), "\xE2\x82\xAC");
    EXPECT_EQ(u.CompareNoCase(u"\u20AC"), 0);
}

// Plain ASCII gives false, since nothing in it proves UTF-8. The check has a side effect: when it
// succeeds the string is tagged 65001, and otherwise the tag stays as it was.
TEST_F(Conversion, IsUTF8) {
    struct {
        std::string bytes;
        bool utf8;
    } casos[] = {{"abc", false},
                 {"a\xC3\xA9", true},
                 {"a\xC3\x41", false},
                 {"\xE2\x82", false},
                 {"x\xF0\x9F\x98\x80", true}};
    for (const auto& c : casos) {
        DString s = Bytes(c.bytes, 1252);
        EXPECT_EQ(s.IsUTF8(), c.utf8) << c.bytes;
        EXPECT_EQ(s.f_codepageC(), c.utf8 ? 65001 : 1252);
    }
}

TEST_F(Conversion, CaracteresUTF8Enteros) {
    DString s = Bytes(
        "a\xC3\xA9"
        "b",
        65001);
    // The argument is a byte position: the accented letter fills 1 and 2, so "b" is at 3 and 4 is
    // the end.
    EXPECT_EQ(Texto(s.GetNextChar(1)), "\xC3\xA9");
    EXPECT_EQ(Texto(s.GetNextChar(3)), "b");
    EXPECT_TRUE(s.GetNextChar(4).IsEmpty());
    // Only the string's own tag counts: a string tagged by the default reads byte by byte.
    SetCodepageGlobal(65001);
    DString d("\xC3\xA9");
    d.SetCodepage(0);
    EXPECT_EQ(Texto(d.GetNextChar(0)), "\xC3");

    DString e = Bytes("x\xE2\x82\xAC", 65001);
    // Removing the last character steps back over its continuation bytes, so three bytes go here
    // and only one when the same bytes are tagged 1252.
    e.Elimina_Ultimo();
    EXPECT_EQ(Texto(e), "x");
    DString w = Bytes("x\xE2\x82\xAC", 1252);
    w.Elimina_Ultimo();
    EXPECT_EQ(Texto(w), "x\xE2\x82");
    DString sueltos = Bytes("\x82\x82", 65001);
    // There is no lead byte to step back to, so just one stray byte is removed.
    sueltos.Elimina_Ultimo();
    EXPECT_EQ(Texto(sueltos), "\x82");
}

// ---- tables -----------------------------------------------------------------------------------

using Tablas = ConTablas;

TEST_F(Tablas, La1252Generada) {
    const TCodePageQuorv* t = RegistroCodePages().Tabla(1252);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tipo, 1);
    // The array covers only the upper half of the page, so its index is the byte less 80 hex.
    EXPECT_EQ(t->unicode[0x80 - 0x80], 0x20AC);
    EXPECT_EQ(t->unicode[0x81 - 0x80], 0xFFFD);  // undefined in the page
    EXPECT_EQ(t->unicode[0x9F - 0x80], 0x0178);
    EXPECT_EQ(t->unicode[0xE9 - 0x80], 0x00E9);
    // Its byte tables are the built-in Western rules.
    EXPECT_EQ(t->simplifica_laxa[0xD1], 'N');
    EXPECT_EQ(t->simplifica_laxa[static_cast<unsigned char>('-')], ' ');
    EXPECT_EQ(t->simplifica_estricta[0xD7], '-');
    EXPECT_EQ(t->simplifica_laxa[0xD7], 0xD7);
    EXPECT_EQ(t->mayusculas[0xFF], 0x9F);
    EXPECT_EQ(t->minusculas[0xC9], 0xE9);
    // Lookups of the device pages find it.
    EXPECT_EQ(RegistroCodePages().Tabla(0), t);
    EXPECT_EQ(RegistroCodePages().Tabla(1), t);

    EXPECT_EQ(Decodifica(1252, "\x80\xE9\x81"), u"\u20AC\u00E9\uFFFD");
    // U+FFFD marks undefined bytes in the table but must not be encoded back to one of them, so it
    // gives a question mark, like U+0100.
    EXPECT_EQ(Codifica(1252, u"\u20AC\u00E9\uFFFD\u0100"), "\x80\xE9??");
    // Converts a single character and gives '?' when the page lacks it.
    EXPECT_EQ(DString::KeyFromUTFToCodepage(0x20AC, 1252), 0x80);
    EXPECT_EQ(DString::KeyFromUTFToCodepage(0x0100, 1252), '?');
    EXPECT_EQ(DString::KeyFromUTFToCodepage('a', 1252), 'a');
}

TEST_F(Tablas, OtrasPaginas) {
    // 1251 Cyrillic, 1250 Central European, 874 Thai.
    EXPECT_EQ(Decodifica(1251, "\xC0\xFF"), u"\u0410\u044F");
    EXPECT_EQ(Codifica(1251, u"\u0410\u044F"), "\xC0\xFF");
    EXPECT_EQ(Decodifica(1250, "\x8A\xE8"), u"\u0160\u010D");
    EXPECT_EQ(Decodifica(874, "\xA1"), u"\u0E01");
    DString s = Bytes("\xE8", 1250);  // č
    s.ChangeCodepage(65001);
    EXPECT_EQ(Texto(s), "\xC4\x8D");
}

TEST_F(Tablas, Formas1256) {
    const TCodePageQuorv* t = RegistroCodePages().Tabla(1256);
    ASSERT_NE(t, nullptr);
    // Generated 1256 has five blocks of 128 values where 1252 has one, which leaves room for the
    // shaped forms next to the plain letters.
    EXPECT_EQ(t->tipo, 5);
    // lam (E1) alef (C7) meem (E3): initial, final, isolated through the table's blocks.
    EXPECT_EQ(Decodifica(1256, "\xE1\xC7\xE3"), u"\uFEDF\uFE8E\uFEE1");
    // Shaped text goes back to the same bytes.
    EXPECT_EQ(Codifica(1256, u"\uFEDF\uFE8E\uFEE1"), "\xE1\xC7\xE3");
    // UTF-8 Arabic to 1256 and back.
    DString s = Bytes("\xD9\x84\xD8\xA7\xD9\x85", 65001);
    s.ChangeCodepage(1256);
    EXPECT_EQ(Texto(s), "\xE1\xC7\xE3");
}

TEST_F(Tablas, BuscaRecuerdaYOlvida) {
    TRegistroCodePages& r = RegistroCodePages();
    // The index is needed for the removal below, so a failed search has to stop the test here.
    int i = r.Busca(1251);
    ASSERT_GE(i, 0);
    EXPECT_EQ(r.Busca(1251), i);
    r.Elimina(i);
    // A position remembered from the earlier searches must not survive the removal.
    EXPECT_EQ(r.Busca(1251), -1);
    EXPECT_EQ(r.Busca(437), -1);
}

// ---- table files ------------------------------------------------------------------------------

namespace {

// Builds a table file in memory. The defaults describe a valid version 2 file, and each test
// changes one field to spoil it or to pick another page. With the defaults the file has 51 bytes
// of header, 258 of character values and 1024 of byte tables, 1333 in all.
struct TFicheroTabla {
    int version = 2, cp = 1252, rango = 128, por_bloque = 128, tipo = 1;
    std::vector<unsigned char> Bytes() const {
        std::vector<unsigned char> o;
        // Numbers are written low byte first whatever the machine, and P32 relies on this by
        // writing its low half first.
        auto P16 = [&](uint32_t v) {
            o.push_back(static_cast<unsigned char>(v));
            o.push_back(static_cast<unsigned char>(v >> 8));
        };
        auto P32 = [&](uint32_t v) {
            P16(v & 0xFFFF);
            P16(v >> 16);
        };
        // The signature starts with its own length, 28, and is followed by a zero byte that the
        // length does not count.
        P16(28);
        const char* f = "QuorvGPS-codepage table file";
        o.insert(o.end(), f, f + 28);
        o.push_back(0);
        P32(static_cast<uint32_t>(version));
        P32(static_cast<uint32_t>(cp));
        P32(static_cast<uint32_t>(rango));
        P32(static_cast<uint32_t>(por_bloque));
        // Version 1 has no such field, so writing it there would shift everything after it.
        if (version == 2) P32(static_cast<uint32_t>(tipo));
        // There is one value more than the blocks need. The first 128 are 0400 hex plus their
        // index, which makes a loaded table easy to recognise; version 1 stores them in four bytes
        // instead of two.
        for (int j = 0; j < 128 * tipo + 1; ++j) {
            uint32_t v = j < 128 ? 0x0400 + static_cast<uint32_t>(j) : 0;
            if (version == 1)
                P32(v);
            else
                P16(v);
        }
        // Only version 2 carries the four byte tables. The third, for capitals, is filled with
        // 'U', a result the built-in rules would not give, and the others map each byte to itself.
        if (version == 2)
            for (int k = 0; k < 4; ++k)
                for (int b = 0; b < 256; ++b) o.push_back(static_cast<unsigned char>(k == 2 ? 'U' : b));
        return o;
    }
};

// Gives each test a temporary folder of its own and an empty registry.
class FicherosTabla : public SinTablas {
  protected:
    void SetUp() override {
        SinTablas::SetUp();
        // This must be a writable array, because mkdtemp replaces the X characters with the name
        // it chose.
        char plantilla[] = "/tmp/quorv_cp_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        carpeta_ = plantilla;
    }
    void TearDown() override {
        std::filesystem::remove_all(carpeta_);
        SinTablas::TearDown();
    }
    void Escribe(const char* nombre, const std::vector<unsigned char>& d) {
        FILE* f = std::fopen((carpeta_ + "/" + nombre).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(d.data(), 1, d.size(), f);
        std::fclose(f);
    }
    std::string carpeta_;
};

}  // namespace

// Of the nine files only the first two are loaded. The others each break one thing: the version,
// the range, the block size, the type, the page (UTF-8 takes no table), the length, or the file
// name.
TEST_F(FicherosTabla, SoloSeCarganLasValidas) {
    TFicheroTabla buena;
    buena.cp = 1251;
    Escribe("codepage1251.dat", buena.Bytes());
    TFicheroTabla v1;
    v1.version = 1;
    v1.cp = 1255;
    Escribe("CODEPAGE1255.DAT", v1.Bytes());  // names were made for a case-blind file system
    TFicheroTabla v3;
    v3.version = 3;
    Escribe("codepage_v3.dat", v3.Bytes());
    TFicheroTabla r127;
    r127.rango = 127;
    Escribe("codepage_r127.dat", r127.Bytes());
    TFicheroTabla b127;
    b127.por_bloque = 127;
    Escribe("codepage_b127.dat", b127.Bytes());
    TFicheroTabla tipo3;
    tipo3.tipo = 3;
    Escribe("codepage_tipo3.dat", tipo3.Bytes());
    TFicheroTabla utf8;
    utf8.cp = 65001;
    Escribe("codepage65001.dat", utf8.Bytes());
    std::vector<unsigned char> corta = buena.Bytes();
    // Just the last byte is missing, so a loader that checked only the header would accept the
    // file.
    corta.resize(corta.size() - 1);
    Escribe("codepage_corta.dat", corta);
    Escribe("otra1252.dat", buena.Bytes());  // not matched by the pattern

    EXPECT_EQ(RegistroCodePages().Carga_CodePages(carpeta_.c_str()), 2);
    EXPECT_EQ(RegistroCodePages().Numero(), 2);
    const TCodePageQuorv* t = RegistroCodePages().Tabla(1251);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->unicode[5], 0x0405);
    // The 'U' proves that the byte tables came from the file and not from the built-in rules,
    // which would give 'A'.
    EXPECT_EQ(t->mayusculas[static_cast<unsigned char>('a')], 'U');
    // A version 1 file gets the built-in rules of its code page (Hebrew here).
    const TCodePageQuorv* h = RegistroCodePages().Tabla(1255);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->simplifica_laxa[0xEA], ' ');
    EXPECT_EQ(h->simplifica_estricta[0xE0], '-');
}

TEST_F(FicherosTabla, ErroresClaros) {
    TFicheroTabla buena;
    std::vector<unsigned char> d = buena.Bytes();
    TCodePageQuorv e;
    // The cuts fall at the start, inside the leading length, in the signature, among the header
    // numbers and at the last byte, and each has to be reported as a file that ends early.
    for (size_t n : {size_t(0), size_t(1), size_t(20), size_t(40), d.size() - 1}) {
        DString err;
        EXPECT_FALSE(TRegistroCodePages::Lee_Datos_CodePage(e, d.data(), n, &err)) << n;
        EXPECT_NE(err.strstr("ends early"), -1) << err.c_str();
    }
    DString err;
    EXPECT_TRUE(TRegistroCodePages::Lee_Datos_CodePage(e, d.data(), d.size(), &err));
    // Offset 5 lies inside the signature, which fills bytes 2 to 29, so the size is right and only
    // the content is wrong.
    d[5] = 'x';
    EXPECT_FALSE(TRegistroCodePages::Lee_Datos_CodePage(e, d.data(), d.size(), &err));
    EXPECT_NE(err.strstr("not a code-page table"), -1);
    DString err2;
    EXPECT_FALSE(TRegistroCodePages::Lee_Fichero_CodePage(e, (carpeta_ + "/none.dat").c_str(), &err2));
    // The message has to name the file that could not be read.
    EXPECT_NE(err2.strstr("none.dat"), -1);
}

// ---- DUString ---------------------------------------------------------------------------------

TEST_F(Conversion, DUString) {
    DUString u("a\xC3\xA9", -1, 65001);
    EXPECT_EQ(u.strlen(), 2);
    EXPECT_EQ(u.Capacidad(), 23);
    EXPECT_EQ(std::u16string(u.c_str()), u"a\u00E9");
    EXPECT_EQ(u.IndexOf(u'\u00E9', 0), 1);
    EXPECT_EQ(u.IndexOf(u'a', 1), -1);
    EXPECT_EQ(u.IndexOf(u'a', 5), -1);
    // The size given is a fixed capacity that includes the terminator: assigning six letters to a
    // string of 3 keeps two and does not make it grow.
    DUString corta(3);
    SetCodepageGlobal(65001);
    corta = "abcdef";
    EXPECT_EQ(std::u16string(corta.c_str()), u"ab");
    char16_t copia[8];
    // No size is passed, so the caller's buffer must have room for the text and its terminator,
    // three units here.
    u.to_UTF16(copia);
    EXPECT_EQ(std::u16string(copia), u"a\u00E9");
}

// Turns right-to-left text into display order: the whole range is reversed, but runs of Latin
// letters or digits keep their own order. "ab cd" stays readable as one run, blank included. Both
// ends are included, -1 means the last unit, and units outside the range do not move.
TEST_F(Conversion, ReverseFrase) {
    struct {
        std::u16string entrada;
        int primero, ultimo;
        std::u16string salida;
    } casos[] = {
        // The blank between the words stays between them.
        {u"\u05D0\u05D1 12", 0, -1, u"12 \u05D1\u05D0"},
        {u"\u05D0\u05D1 ab cd", 0, -1, u"ab cd \u05D1\u05D0"},
        {u"ab \u05D0\u05D1", 0, -1, u"\u05D1\u05D0 ab"},
        {u"\u05D0"
         u"12",
         0, 2, u"12\u05D0"},
        {u"ab", 0, 0, u"ab"},
        {u"x\u05D0\u05D1y", 1, 2, u"x\u05D1\u05D0y"},
        {u"\u05D0 abc \u05D1", 0, -1, u"\u05D1 abc \u05D0"},
    };
    for (const auto& c : casos) {
        DUString u(1 + static_cast<int>(c.entrada.size()) + 4);
        // The units are written straight into the buffer, so no code-page conversion or Arabic
        // shaping touches the input. The capacity above covers the text and the terminator set on
        // the next line.
        std::copy(c.entrada.begin(), c.entrada.end(), const_cast<char16_t*>(u.c_str()));
        const_cast<char16_t*>(u.c_str())[c.entrada.size()] = 0;
        u.ReverseFrase(c.primero, c.ultimo);
        EXPECT_EQ(std::u16string(u.c_str()), c.salida);
    }
    DUString r(8);
    SetCodepageGlobal(65001);
    r = "abcd";
    r.Reverse(0, -1);
    EXPECT_EQ(std::u16string(r.c_str()), u"dcba");
    // An end before the start leaves the text unchanged.
    r.Reverse(2, 1);
    EXPECT_EQ(std::u16string(r.c_str()), u"dcba");
}
