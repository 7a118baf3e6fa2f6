/*
 * Checks TFicheroKVX, its in-memory relative TFicheroKVXdatos and the hooks around them against
 * real files in a temporary directory. Many tests repeat one scenario over four ways of reading (C
 * streams, system calls, read cache and memory) and expect the same values, positions and error
 * flags from each. Values are written with << and read back with >> in the same order, as text
 * tokens or binary records according to the open flags. Later tests cover saving through a
 * temporary file, backups, members inside containers, monitors and zip names. The container hook,
 * the zip creator and the error formats are shared by the whole process, so the tests that set
 * them restore them at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/dates/temps.h"
#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_base.h"
#include "base/files/fichero_kvx_datos.h"
#include "base/files/zip_kvx.h"
#include "base/monitors/monitor_proc.h"
#include "platform/files.h"

namespace {

// Gives each test a directory of its own, made before it and deleted after it, so tests can reuse
// short file names without seeing each other's files.
class FicheroKVX : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char plantilla[] = "/tmp/quorv_fkvx_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string Ruta(const char* hoja) const { return dir_ + "/" + hoja; }
    void Escribe(const std::string& ruta, const std::string& datos) const {
        // The temporary stream is destroyed at the end of the statement, so the bytes are flushed
        // and the file is closed before the caller opens it.
        std::ofstream(ruta, std::ios::binary) << datos;
    }
    // A file that cannot be opened gives an empty string, the same as an empty file. Tests that
    // care about the difference ask plat::Existe.
    std::string Contenido(const std::string& ruta) const {
        std::ifstream f(ruta, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    std::string dir_;
};

// The ways a file can be read: the three plain-file routes and memory.
enum class Via { Stdio, Sistema, Cache, Memoria };
const Via kVias[] = {Via::Stdio, Via::Sistema, Via::Cache, Via::Memoria};
const char* Nombre(Via v) {
    switch (v) {
        case Via::Stdio:
            return "stdio";
        case Via::Sistema:
            return "system";
        case Via::Cache:
            return "cache";
        default:
            return "memory";
    }
}
// Only the system-call and cache ways need a flag. Stdio is what Abre uses without one, and memory
// does not go through Abre.
int Extra(Via v) {
    return v == Via::Sistema ? ABRE_SISTEMA : v == Via::Cache ? ABRE_CACHE : 0;
}

// Opens the content for reading through the given way (memory over a copy kept alive by holder).
std::unique_ptr<TFicheroKVX> Para_Leer(Via v, const std::string& ruta, const std::string& datos, int flags,
                                       std::string& holder) {
    if (v == Via::Memoria) {
        // The memory file reads straight from holder's bytes, so the caller must keep holder alive
        // and unchanged as long as the returned object is in use.
        holder = datos;
        auto m = std::make_unique<TFicheroKVXdatos>(ABRE_LECTURA | flags, holder.data(),
                                                    static_cast<int>(holder.size()));
        // Abre looks for a byte order mark when it opens a text file, but this object was built
        // without Abre. The same step is done here, with code page 1 when there is no mark, so all
        // four ways start alike.
        if (flags & ABRE_TEXTO)
            if (!m->Lee_BOM()) m->Codepage_Fitx = 1;
        return m;
    }
    // The plain-file ways write the content again on each call, even if the test already created
    // the file. The memory way leaves the disk alone.
    std::ofstream(ruta, std::ios::binary) << datos;
    auto f = std::make_unique<TFicheroKVX>();
    DString e;
    // EXPECT is used because ASSERT returns without a value, which does not compile in a function
    // that returns a pointer.
    EXPECT_TRUE(f->Abre(ruta.c_str(), ABRE_LECTURA | flags | Extra(v), &e)) << e.c_str();
    return f;
}

// ---- back-ends ---------------------------------------------------------------------------------

TEST_F(FicheroKVX, MissingFileAndBadFlagsPerBackend) {
    std::string falta = Ruta("missing.txt");
    for (int extra : {0, ABRE_SISTEMA}) {
        TFicheroKVX f;
        DString e;
        EXPECT_FALSE(f.Abre(falta.c_str(), ABRE_LECTURA | extra, &e));
        EXPECT_EQ(std::string(e.c_str()), "Error: " + falta + " File not found");
        EXPECT_FALSE(f.Abierto());
    }
    Escribe(Ruta("a.txt"), "x");
    TFicheroKVX w;
    DString e;
    // Reading and writing together is refused in two ways: through system calls Abre returns false
    // and leaves the message empty, while the C stream route below throws.
    EXPECT_FALSE(w.Abre(Ruta("a.txt").c_str(), ABRE_LECTURA | ABRE_ESCRITURA | ABRE_SISTEMA, &e));
    EXPECT_TRUE(e.IsEmpty());
    TFicheroKVX s;
    EXPECT_ANY_THROW(s.Abre(Ruta("a.txt").c_str(), ABRE_LECTURA | ABRE_ESCRITURA, &e));
    // A failed open leaves the object ready for another.
    EXPECT_TRUE(s.Abre(Ruta("a.txt").c_str(), ABRE_LECTURA, &e));
}

TEST_F(FicheroKVX, EndOfFileOnceThePositionReachesTheSize) {
    Escribe(Ruta("a.bin"), "xyz");
    for (Via v : kVias) {
        std::string h;
        auto f = Para_Leer(v, Ruta("a.bin"), "xyz", 0, h);
        char b[3];
        ASSERT_TRUE(f->LeeBytes(b, 2)) << Nombre(v);
        EXPECT_FALSE(f->eof()) << Nombre(v);
        EXPECT_EQ(f->fgetc_dir(), 'z') << Nombre(v);
        // The end is reported as soon as the third byte of three has been read. C's feof would
        // still say no here, since it waits for a read that fails.
        EXPECT_TRUE(f->eof()) << Nombre(v);
        // Reading at the end gives 0 and does not move. A stored zero byte gives 0 too, so only
        // eof() tells the two apart.
        EXPECT_EQ(f->fgetc_dir(), 0) << Nombre(v);
        EXPECT_EQ(f->PosActual64(), 3) << Nombre(v);
        // A pushed-back character is still to be read.
        f->Unget('q');
        EXPECT_FALSE(f->eof()) << Nombre(v);
        // One pushed-back character counts against the position, 3 - 1 = 2, although 'q' is not in
        // the file.
        EXPECT_EQ(f->PosActual64(), 2) << Nombre(v);
    }
}

TEST_F(FicheroKVX, SetEndOfFileTruncatesOnlyThroughSystemCalls) {
    for (int extra : {0, ABRE_SISTEMA}) {
        Escribe(Ruta("t.bin"), "0123456789");
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(Ruta("t.bin").c_str(), ABRE_LECTURA | ABRE_ACTUALIZA | extra));
        // The cut falls at the current position, so the seek to 4 decides the new size. Through
        // system calls 4 of the 10 bytes remain; through C streams the call leaves all 10.
        f.Posicionate64(4);
        f.SetEndOfFile();
        f.Cierra();
        EXPECT_EQ(Contenido(Ruta("t.bin")).size(), extra ? 4u : 10u);
    }
}

// The read-ahead of C streams never shows stale bytes nor moves a write: reads, writes and seeks
// interleaved on an update stream land where the position says.
TEST_F(FicheroKVX, ReadAheadKeepsReadsAndWritesInPlace) {
    std::string datos(100000, 'a');
    // The letter at each offset follows from the offset alone, so a read from the wrong place
    // shows up as a wrong letter.
    for (size_t i = 0; i < datos.size(); ++i) datos[i] = static_cast<char>('a' + i % 26);
    Escribe(Ruta("u.bin"), datos);
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre(Ruta("u.bin").c_str(), ABRE_LECTURA | ABRE_ACTUALIZA | ABRE_BINARIO));
    char b[4] = {};
    ASSERT_TRUE(f.LeeBytes(b, 3));
    EXPECT_EQ(std::string(b, 3), "abc");
    ASSERT_TRUE(f.GuardaBytes("XY", 2));  // at 3, with the read-ahead holding what follows
    // The write covered offsets 3 and 4, so reading goes on at 5 with 'f' and 'g', and the
    // position becomes 3 + 2 + 2 = 7.
    ASSERT_TRUE(f.LeeBytes(b, 2));
    EXPECT_EQ(std::string(b, 2), "fg");
    EXPECT_EQ(f.PosActual64(), 7);
    ASSERT_TRUE(f.Posicionate64(2));  // back inside the read-ahead
    ASSERT_TRUE(f.LeeBytes(b, 4));
    EXPECT_EQ(std::string(b, 4), "cXYf");
    ASSERT_TRUE(f.Posicionate64(70000));  // beyond it
    ASSERT_TRUE(f.LeeBytes(b, 1));
    EXPECT_EQ(b[0], datos[70000]);
    // The one-byte read at 70000 moved the position on, so this byte lands at 70001, as the
    // expected text below has it.
    ASSERT_TRUE(f.GuardaBytes("Z", 1));
    // The file has to be closed before its content is compared, because until then written bytes
    // may still sit in the stream's buffer.
    f.Cierra();
    datos[3] = 'X', datos[4] = 'Y', datos[70001] = 'Z';
    EXPECT_EQ(Contenido(Ruta("u.bin")), datos);
}

// ---- typed values ------------------------------------------------------------------------------

TEST_F(FicheroKVX, TextTokensWithAndWithoutByteOrderMark) {
    struct Caso {
        int flags;
        const char* cabecera;
    } casos[] = {{0, "\xEF\xBB\xBF"}, {ABRE_SIN_BOM, ""}};
    for (const Caso& c : casos) {
        std::string r = Ruta("t.txt");
        TFicheroKVX w;
        ASSERT_TRUE(w.Abre(r.c_str(), ABRE_ESCRITURA | ABRE_TEXTO | c.flags));
        w << 5 << true << "ab";
        ASSERT_TRUE(w.Cierra());
        // Every text value is followed by one blank, including the last, and true is written as 1.
        EXPECT_EQ(Contenido(r), std::string(c.cabecera) + "5 1 ab ");
        for (Via v : kVias) {
            std::string h;
            auto f = Para_Leer(v, r, Contenido(r), ABRE_TEXTO, h);
            int i = 0;
            bool b = false;
            DString s;
            *f >> i >> b >> s;
            EXPECT_EQ(i, 5) << Nombre(v);
            EXPECT_TRUE(b) << Nombre(v);
            EXPECT_STREQ(s.c_str(), "ab") << Nombre(v);
            // A UTF-8 mark sets 65001 and its absence sets 1. An empty header starts with its
            // terminator, which is why testing its first character is enough.
            EXPECT_EQ(f->Codepage_Fitx, *c.cabecera ? 65001 : 1) << Nombre(v);
            // Taking the last token is not an error. The flag is raised only by the next read,
            // which finds nothing and leaves i at 5.
            EXPECT_FALSE(f->Error_Lectura());
            *f >> i;  // no token left: the value stays
            EXPECT_EQ(i, 5);
            EXPECT_TRUE(f->Error_Lectura());
        }
    }
}

TEST_F(FicheroKVX, ByteOrderMarks) {
    // Each row gives the bytes, whether a mark is found, the code page afterwards and the
    // position. A complete mark is consumed, 3 bytes for UTF-8 and 2 for the UTF-16 forms. A
    // broken one, EF BB followed by a letter, sends the position back to 0 but leaves code page 0,
    // while a first byte that begins no mark leaves -1. The literal with the letter A is split
    // because A is a hex digit and would otherwise join the escape.
    struct Caso {
        const char* datos;
        bool marca;
        int cp_tras_lee_bom;
        int64_t pos;
    } casos[] = {
        {"\xEF\xBB\xBFx", true, 65001, 3},
        {"\xFF\xFEx", true, 0, 2},
        {"\xFE\xFFx", true, 0, 2},
        {"\xEF\xBB"
         "A",
         false, 0, 0},
        {"abc", false, -1, 0},
        {"", false, -1, 0},
    };
    for (const Caso& c : casos) {
        for (Via v : kVias) {
            std::string h;
            // No text flag is passed, so nothing looks for a mark beforehand and the Lee_BOM call
            // below sees the file from its first byte.
            auto f = Para_Leer(v, Ruta("b.txt"), c.datos, 0, h);
            EXPECT_EQ(f->Lee_BOM(), c.marca) << c.datos << " " << Nombre(v);
            EXPECT_EQ(f->Codepage_Fitx, c.cp_tras_lee_bom) << c.datos << " " << Nombre(v);
            EXPECT_EQ(f->PosActual64(), c.pos) << c.datos << " " << Nombre(v);
        }
    }
    // A text file opened for reading without a mark is taken as code page 1.
    Escribe(Ruta("n.txt"),
            "\xEF\xBB"
            "A");
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre(Ruta("n.txt").c_str(), ABRE_LECTURA | ABRE_TEXTO));
    EXPECT_EQ(f.Codepage_Fitx, 1);
    EXPECT_EQ(f.PosActual64(), 0);
}

// Writes one value of each supported type and reads them back in the same order, in text and in
// binary. The casts matter: they choose the overload, and with it the width stored in a binary
// file. Several values lie at the edge of their type, such as 65000, which does not fit a signed
// 16-bit integer, and 4000000000, which does not fit a signed 32-bit one.
TEST_F(FicheroKVX, EveryTypedValueRoundTripsInBothEncodings) {
    for (int modo : {ABRE_TEXTO, ABRE_BINARIO}) {
        std::string r = Ruta("v.dat");
        {
            TFicheroKVX w;
            ASSERT_TRUE(w.Abre(r.c_str(), ABRE_ESCRITURA | modo));
            w << 'c' << static_cast<unsigned char>(0xE9) << static_cast<int16_t>(-1234)
              << static_cast<uint16_t>(65000) << static_cast<int32_t>(-2000000000)
              << static_cast<uint32_t>(4000000000u) << static_cast<int64_t>(-9000000000123LL)
              << 3.141592653589793 << -1.0e-7 << 1.0e20 << 0.1f << false << true << ""
              << "word" << DString("x");
            ASSERT_TRUE(w.Cierra());
        }
        for (Via v : kVias) {
            std::string h;
            auto f = Para_Leer(v, r, Contenido(r), modo, h);
            char c = 0;
            unsigned char uc = 0;
            int16_t s16 = 0;
            uint16_t u16 = 0;
            int32_t s32 = 0;
            uint32_t u32 = 0;
            int64_t s64 = 0;
            double d1 = 0, d2 = 0, d3 = 0;
            float fl = 0;
            // The starting values are the opposite of what is expected, so a read that does
            // nothing cannot pass.
            bool b1 = true, b2 = false;
            DString vacio("keep"), palabra, x;
            *f >> c >> uc >> s16 >> u16 >> s32 >> u32 >> s64 >> d1 >> d2 >> d3 >> fl >> b1 >> b2;
            // In binary the empty string has a record of its own and must replace "keep". In text
            // it left just a blank, which the reader skips, so reading a token for it would take
            // "word" and shift everything after it.
            if (modo == ABRE_BINARIO)
                *f >> vacio;
            else
                vacio = "";  // an empty text token is only its separator
            *f >> palabra >> x;
            SCOPED_TRACE(std::string(modo == ABRE_TEXTO ? "text " : "binary ") + Nombre(v));
            EXPECT_EQ(c, 'c');
            EXPECT_EQ(uc, 0xE9);
            EXPECT_EQ(s16, -1234);
            EXPECT_EQ(u16, 65000);
            EXPECT_EQ(s32, -2000000000);
            EXPECT_EQ(u32, 4000000000u);
            EXPECT_EQ(s64, -9000000000123LL);
            // Exact equality is intended: the text form has to carry enough digits to give back
            // the same double.
            EXPECT_EQ(d1, 3.141592653589793);
            EXPECT_EQ(d2, -1.0e-7);
            EXPECT_EQ(d3, 1.0e20);
            EXPECT_EQ(fl, 0.1f);
            EXPECT_FALSE(b1);
            EXPECT_TRUE(b2);
            EXPECT_TRUE(vacio.IsEmpty());
            EXPECT_STREQ(palabra.c_str(), "word");
            EXPECT_STREQ(x.c_str(), "x");
            EXPECT_FALSE(f->Error_Lectura());
        }
    }
}

TEST_F(FicheroKVX, BinaryStringLayoutAndBadRecords) {
    // A binary string is a 2-byte length with the low byte first, the text and a terminator. "ab"
    // takes 2 + 2 + 1 = 5 bytes and "" takes 2 + 0 + 1 = 3, which makes 8.
    TFicheroKVXdatos m(ABRE_ESCRITURA | ABRE_BINARIO, 0);
    m << "ab"
      << "";
    int n = 0;
    // These bytes are used while m is alive and are not deleted here. The pointer from
    // Cierra_Retornando_Ptr, in a later test, is deleted by the caller.
    char* p = m.Vacia_Retornando_Ptr(n);
    EXPECT_EQ(std::string(p, static_cast<size_t>(n)), std::string("\x02\x00"
                                                                  "ab\x00\x00\x00\x00",
                                                                  8));

    // A length beyond the data, a record cut short: nothing is read past the end.
    struct Caso {
        // The rows are a length of 16 with three bytes behind it, a length of 3 whose terminator
        // is absent, and a prefix cut to one byte. In each the target keeps "old" and the read
        // error is set.
        std::string datos;
    } casos[] = {{std::string("\x10\x00"
                              "abc",
                              5)},
                 {std::string("\x03\x00"
                              "abc",
                              5)},
                 {std::string("\x03", 1)}};
    for (const Caso& c : casos) {
        TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, c.datos.data(), static_cast<int>(c.datos.size()));
        DString s("old");
        f >> s;
        EXPECT_STREQ(s.c_str(), "old");
        EXPECT_TRUE(f.Error_Lectura());
    }
    // A text longer than the 16-bit prefix is refused, and the write counts as failed.
    TFicheroKVXdatos w(ABRE_ESCRITURA | ABRE_BINARIO, 0);
    // 70000 exceeds 65535, the largest length the prefix can hold. The whole record is refused,
    // prefix included, so the file stays empty.
    std::string largo(70000, 'a');
    w << largo.c_str();
    EXPECT_EQ(w.Len(), 0);
    EXPECT_TRUE(w.Error_Escritura());
}

TEST_F(FicheroKVX, ShortBlockReadZeroFillsAndStays) {
    std::string datos = "abc";
    for (Via v : kVias) {
        std::string h;
        auto f = Para_Leer(v, Ruta("s.bin"), datos, 0, h);
        // From offset 1 two of the three bytes are left. Asking for four fails, clears the whole
        // buffer and does not move, so the request for two that follows still succeeds.
        ASSERT_TRUE(f->Posicionate64(1));
        char b[4] = {'x', 'x', 'x', 'x'};
        EXPECT_FALSE(f->LeeBytes(b, 4)) << Nombre(v);
        EXPECT_EQ(std::string(b, 4), std::string(4, '\0')) << Nombre(v);
        EXPECT_EQ(f->PosActual64(), 1) << Nombre(v);
        EXPECT_TRUE(f->LeeBytes(b, 2)) << Nombre(v);
        EXPECT_EQ(std::string(b, 2), "bc");
    }
}

TEST_F(FicheroKVX, VersionNumber) {
    for (int modo : {ABRE_TEXTO, ABRE_BINARIO}) {
        std::string r = Ruta("ver.dat");
        TFicheroKVX w;
        ASSERT_TRUE(w.Abre(r.c_str(), ABRE_ESCRITURA | modo));
        // The version is set before the first value is written. A reader opened with ABRE_VERSION
        // takes it out of the stream by itself, so the first value it hands over is 42 and not 7.
        w.SetVersion(7);
        w << 42;
        ASSERT_TRUE(w.Cierra());
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(r.c_str(), ABRE_LECTURA | modo | ABRE_VERSION));
        int v = 0;
        f >> v;
        EXPECT_EQ(f.Version, 7u);
        EXPECT_EQ(v, 42);
    }
}

TEST_F(FicheroKVX, StringSerializeFollowsTheFileDirection) {
    std::string r = Ruta("s.dat");
    TFicheroKVX w;
    ASSERT_TRUE(w.Abre(r.c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
    DString a("alpha"), b("beta");
    EXPECT_EQ(a.Serialize(w), 0);
    // Serialize returns the offset at which the record starts. "alpha" takes 2 + 5 + 1 = 8 bytes,
    // so the second record begins at 8, both when writing and when reading.
    EXPECT_EQ(b.Serialize(w), 8);
    w.Cierra();
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre(r.c_str(), ABRE_LECTURA | ABRE_BINARIO));
    DString x("old"), y;
    EXPECT_EQ(x.Serialize(f), 0);
    EXPECT_EQ(y.Read(f), 8);
    EXPECT_STREQ(x.c_str(), "alpha");
    EXPECT_STREQ(y.c_str(), "beta");
}

TEST_F(FicheroKVX, TokenReadFromAFileNotOpenForTextReadingThrows) {
    // The file is open for writing, so there is no text to read. The reader reports this misuse by
    // throwing a C string instead of raising the read error flag.
    TFicheroKVXdatos m(ABRE_ESCRITURA | ABRE_TEXTO, 0);
    int v = 0;
    try {
        m >> v;
        FAIL();
    } catch (const char* t) {
        EXPECT_STREQ(t, "Error en get_dato_texto");
    }
}

// ---- tokens and lines --------------------------------------------------------------------------

// Lines and tokens scanned in place in the buffered bytes (memory, read-ahead, cache) read exactly
// as the character-by-character reading of the system-call back-end: comments, blanks, line ends of
// every kind, zero and 0xFF bytes, VOID, UTF-8 and the limit, across every buffer boundary.
TEST_F(FicheroKVX, LinesAndTokensReadAlikeWhateverTheBuffering) {
    std::string texto;
    // A fixed seed and a simple generator give the same sequence of numbers on each run, so a
    // failure can be repeated.
    unsigned x = 99;
    auto azar = [&x](unsigned n) {
        // The lowest bits of such a generator repeat after very few steps, so they are shifted out
        // before the remainder is taken.
        x = x * 1103515245u + 12345u;
        return (x >> 8) % n;
    };
    // Entry 7 is only a placeholder: a zero byte cannot be taken from a C string, so the loop
    // builds it separately.
    const char* piezas[] = {"word", " ",    "\t",   ";",           "\r",   "\n", "\r\n",
                            "",     "\xFF", "VOID", "caf\xC3\xA9", "12.5", "  ", "x"};
    while (texto.size() < 150000) {
        // Of 40 draws, 14 pick a piece from the table, 2 add a run of up to 119 equal letters and
        // the other 24 add one capital letter. Separators thus turn up often and at irregular
        // distances, which puts some of them next to buffer boundaries.
        unsigned k = azar(40);
        if (k < 14) {
            texto += k == 7 ? std::string(1, '\0') : std::string(piezas[k]);  // 7: a zero byte
        } else if (k < 16) {
            texto += std::string(azar(120), static_cast<char>('a' + azar(26)));
        } else {
            texto += static_cast<char>('A' + azar(26));
        }
    }
    struct Lectura {
        std::vector<std::string> r;
        bool operator==(const Lectura&) const = default;
    };
    // Each line is recorded with its returned length, text, physical line number, running count
    // and code page, so a difference in the bookkeeping fails as clearly as one in the text.
    auto lineas = [](TFicheroKVX& f, int maximo) {
        Lectura l;
        // The starting text makes the final "end" entry meaningful: it records what the last,
        // failing call leaves in the string.
        DString s("previous");
        for (int n; (n = f.get_linea(s, maximo)) >= 0;)
            l.r.push_back(std::to_string(n) + "|" + s.c_str() + "|" + std::to_string(f.Linea_Leida()) + "|" +
                          std::to_string(f.NumLinea) + "|" + std::to_string(s.GetCodepage()));
        l.r.push_back(std::string("end|") + s.c_str() + "|" + std::to_string(f.NumLinea));
        return l;
    };
    auto tokens = [](TFicheroKVX& f, int) {
        Lectura l;
        for (;;) {
            // The string must be new on each pass. A read that finds no token leaves its target as
            // it was, so a reused string would keep the last token and the loop would not stop.
            DString t;
            f >> t;
            if (t.IsEmpty()) break;
            l.r.push_back(t.c_str());
        }
        return l;
    };
    struct Caso {
        const char* nombre;
        // The lambdas capture nothing, so they convert to plain function pointers and can stand in
        // a table.
        Lectura (*lee)(TFicheroKVX&, int);
        int maximo;
    } casos[] = {{"lines", lineas, 0}, {"short lines", lineas, 30}, {"tokens", tokens, 0}};
    for (const Caso& c : casos) {
        for (bool empuje : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (empuje ? " after a pushed-back text" : ""));
            std::string h;
            // The system-call way serves as the reference because it reads character by character,
            // with no buffer to scan. It does not use h, so the memory way below is free to fill
            // it.
            auto ref = Para_Leer(Via::Sistema, Ruta("ref.txt"), texto, ABRE_TEXTO, h);
            // The pushed-back text contains a comment and a line end of its own, so reading has to
            // pass from it into the file's bytes without losing its place.
            if (empuje) ref->Unget("pushed back;\n");
            const Lectura esperada = c.lee(*ref, c.maximo);
            // Guards against a hollow pass: two readers that both stopped at once would also agree
            // with each other.
            ASSERT_GT(esperada.r.size(), 1000u);
            for (Via v : {Via::Stdio, Via::Cache, Via::Memoria}) {
                auto f = Para_Leer(v, Ruta("via.txt"), texto, ABRE_TEXTO, h);
                if (empuje) f->Unget("pushed back;\n");
                Lectura l = c.lee(*f, c.maximo);
                // The sizes must match first, since the loop below indexes both lists with the
                // same counter.
                ASSERT_EQ(l.r.size(), esperada.r.size()) << Nombre(v);
                for (size_t i = 0; i < l.r.size(); ++i)
                    ASSERT_EQ(l.r[i], esperada.r[i]) << Nombre(v) << " " << i;
            }
        }
    }
}

TEST_F(FicheroKVX, LastCharacterOfTheFileIsKept) {
    for (Via v : kVias) {
        {
            std::string h;
            // No separator follows the 5, so the end of the file has to finish the number without
            // dropping its last digit.
            auto f = Para_Leer(v, Ruta("k.txt"), "12 345", ABRE_TEXTO, h);
            int a = 0, b = 0;
            *f >> a >> b;
            EXPECT_EQ(a, 12) << Nombre(v);
            EXPECT_EQ(b, 345) << Nombre(v);
        }
        {
            std::string h;
            auto f = Para_Leer(v, Ruta("k.txt"), "ab", ABRE_TEXTO, h);
            DString s;
            EXPECT_EQ(f->get_linea(s), 2) << Nombre(v);
            EXPECT_STREQ(s.c_str(), "ab") << Nombre(v);
            EXPECT_EQ(f->get_linea(s), -1) << Nombre(v);
        }
        {
            std::string h;
            auto f = Para_Leer(v, Ruta("k.txt"), "x\nyz", ABRE_TEXTO, h);
            DString s;
            EXPECT_TRUE(f->get_linea_CR(s));
            EXPECT_TRUE(f->get_linea_CR(s));
            EXPECT_STREQ(s.c_str(), "yz") << Nombre(v);
            EXPECT_FALSE(f->get_linea_CR(s));
            DString t;
            std::string h2;
            auto g = Para_Leer(v, Ruta("k.txt"), "a;b", ABRE_TEXTO, h2);
            // The character sought is not there, so the answer is false, yet the text read up to
            // the end is still handed over.
            EXPECT_FALSE(g->Lee_Str_Hasta(t, '!'));
            EXPECT_STREQ(t.c_str(), "a;b") << Nombre(v);
        }
    }
}

TEST_F(FicheroKVX, LinesWithCommentsVoidAndLimit) {
    std::string texto =
        "  ; comment\r\n"
        "\r\n"
        "VOID\r\n"
        "x y \t\r\n"
        "abcdefghij;tail\n"
        "last";
    for (Via v : kVias) {
        SCOPED_TRACE(Nombre(v));
        std::string h;
        auto pf = Para_Leer(v, Ruta("lines.txt"), texto, ABRE_TEXTO, h);
        TFicheroKVX& f = *pf;
        DString s;
        EXPECT_EQ(f.get_linea(s), 0);
        EXPECT_TRUE(s.IsEmpty());
        EXPECT_EQ(f.Linea_Leida(), 2);
        EXPECT_EQ(f.get_linea(s), 3);
        EXPECT_STREQ(s.c_str(), "x y");
        EXPECT_EQ(f.Linea_Leida(), 3);
        // The limit counts the terminator, so 5 leaves room for four characters. The rest of that
        // line is discarded, and the next call starts at "last".
        EXPECT_EQ(f.get_linea(s, 5), 4);
        EXPECT_STREQ(s.c_str(), "abcd");
        EXPECT_EQ(f.Linea_Leida(), 4);
        EXPECT_EQ(f.get_linea(s), 4);
        EXPECT_STREQ(s.c_str(), "last");
        EXPECT_EQ(f.Linea_Leida(), 5);
        EXPECT_EQ(f.NumLinea, 5);
        EXPECT_EQ(f.get_linea(s), -1);
    }
}

TEST_F(FicheroKVX, PhysicalLinesKeepEmptyLines) {
    std::string texto = " a \r\n\r\nb\n\nc\rd";
    for (Via v : kVias) {
        SCOPED_TRACE(Nombre(v));
        std::string h;
        auto f = Para_Leer(v, Ruta("phys.txt"), texto, ABRE_TEXTO, h);
        // A CR LF pair ends one line, not two, and a lone CR or LF ends one as well. Blanks around
        // the text are removed, but empty lines are returned, unlike with get_linea.
        const char* esperado[] = {"a", "", "b", "", "c", "d"};
        DString s;
        for (const char* e : esperado) {
            ASSERT_TRUE(f->get_linea_CR(s));
            EXPECT_STREQ(s.c_str(), e);
        }
        EXPECT_FALSE(f->get_linea_CR(s));
    }
}

TEST_F(FicheroKVX, PushBackSkipAndReadUntil) {
    std::string texto = "   key=value,rest";
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_TEXTO, texto.data(), static_cast<int>(texto.size()));
    f.Skip(" ");
    DString k;
    EXPECT_TRUE(f.Lee_Str_Hasta(k, '='));
    EXPECT_STREQ(k.c_str(), "key");
    DString v;
    char hallado = 0;
    // Reading stops at whichever listed character comes first, and hallado tells which one it was.
    // That character is consumed, so after the two pushed-back letters the file goes on with 'r'.
    EXPECT_TRUE(f.Lee_Str_Hasta_alguno(v, ",;", hallado));
    EXPECT_EQ(hallado, ',');
    EXPECT_STREQ(v.c_str(), "value");
    f.Unget("ab");
    // A pushed-back text comes out in its written order, 'a' before 'b', and ahead of the file's
    // own bytes.
    EXPECT_EQ(f.fgetc(), 'a');
    EXPECT_EQ(f.fgetc(), 'b');
    EXPECT_EQ(f.fgetc(), 'r');
    // A seek drops what was pushed back: it belongs to the old position.
    f.Unget('z');
    f.Posicionate64(0);
    EXPECT_EQ(f.fgetc(), ' ');
}

TEST_F(FicheroKVX, CodePageOfTextWithoutMark) {
    // A file without a mark is read as the old Western code page and handed out in UTF-8.
    std::string texto = "caf\xE9";
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_TEXTO, texto.data(), static_cast<int>(texto.size()));
    // The code page is set by hand because this object was built straight over the bytes, without
    // the check that Abre makes for text files.
    f.Codepage_Fitx = 1;
    DString s;
    f.get_linea(s);
    EXPECT_STREQ(s.c_str(), "caf\xC3\xA9");
    EXPECT_EQ(s.GetCodepage(), 65001);
}

TEST_F(FicheroKVX, FprintfAndReadAll) {
    TFicheroKVXdatos m(ABRE_ESCRITURA | ABRE_TEXTO, 0);
    // Without a separator no blank is added to the formatted text. The count is 3 + 3000 + 1 =
    // 3004 characters, long enough to catch a formatting buffer of modest fixed size.
    m.Separador = 0;
    std::string largo(3000, 'q');
    EXPECT_EQ(m.fprintf("%d-%s|", 12, largo.c_str()), 3004);
    int n = 0;
    char* p = m.Vacia_Retornando_Ptr(n);
    EXPECT_EQ(std::string(p, static_cast<size_t>(n)), "12-" + largo + "|");

    std::string r = Ruta("all.txt");
    Escribe(r, "\xEF\xBB\xBFhead rest of it");
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre(r.c_str(), ABRE_LECTURA | ABRE_TEXTO));
    DString w, todo;
    f >> w;
    // Reading "head" also took the blank after it. Pushing it back shows that Lee_Todo_Str starts
    // with the pushed-back characters and then goes on with the file.
    f.Unget(' ');
    f.Lee_Todo_Str(todo);
    EXPECT_STREQ(todo.c_str(), " rest of it");
}

// ---- read cache --------------------------------------------------------------------------------

TEST_F(FicheroKVX, ReadCacheAtTheEndOfTheFile) {
    std::string datos;
    for (int i = 0; i < 200000; ++i) datos.push_back(static_cast<char>('a' + (i * 7) % 26));
    std::string r = Ruta("big.bin");
    Escribe(r, datos);
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre(r.c_str(), ABRE_LECTURA | ABRE_BINARIO | ABRE_CACHE));
    ASSERT_TRUE(f.Cache_Activa());
    EXPECT_EQ(f.FileSize64(), 200000);

    // Byte by byte across refills.
    bool igual = true;
    // The results are folded into one flag, which gives a single expectation for 140000 bytes.
    // After a first mismatch the && stops reading as well.
    for (int i = 0; i < 140000; ++i) igual = igual && f.fgetc_dir() == datos[static_cast<size_t>(i)];
    EXPECT_TRUE(igual);

    // The last bytes of the file; then a block that would pass the end fails without moving.
    char b[16];
    ASSERT_TRUE(f.LeeBytesPos(199990, b, 10));
    EXPECT_EQ(std::string(b, 10), datos.substr(199990));
    EXPECT_TRUE(f.eof());
    ASSERT_TRUE(f.Posicionate64(199995));
    // 199995 + 10 passes the size of 200000, so nothing is delivered and the position stays. The
    // five bytes that do exist can be read straight afterwards.
    EXPECT_FALSE(f.LeeBytes(b, 10));
    EXPECT_EQ(f.PosActual64(), 199995);
    EXPECT_TRUE(f.LeeBytes(b, 5));
    EXPECT_EQ(std::string(b, 5), datos.substr(199995));

    // A block larger than the cache goes around it.
    std::string grande(100000, '\0');
    ASSERT_TRUE(f.LeeBytesPos(50000, grande.data(), 100000));
    EXPECT_EQ(grande, datos.substr(50000, 100000));
    EXPECT_EQ(f.PosActual64(), 150000);
    // After a block that went around the cache, the next single byte must come from 50000 + 100000
    // = 150000 and not from whatever the cache held before.
    EXPECT_EQ(f.fgetc_dir(), datos[150000]);

    // Switching the cache off keeps the position.
    f.SetCache(false);
    EXPECT_EQ(f.PosActual64(), 150001);
    EXPECT_EQ(f.fgetc_dir(), datos[150001]);
}

TEST_F(FicheroKVX, ReadCacheOnAnEmptyFile) {
    Escribe(Ruta("e.txt"), "");
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre(Ruta("e.txt").c_str(), ABRE_LECTURA | ABRE_TEXTO | ABRE_CACHE));
    EXPECT_TRUE(f.eof());
    DString s;
    EXPECT_EQ(f.get_linea(s), -1);
}

// ---- member window -----------------------------------------------------------------------------

TEST_F(FicheroKVX, MemberWindowLooksLikeAWholeFile) {
    Escribe(Ruta("pack.bin"), "HEADER12 345TRAILER");
    for (int extra : {0, ABRE_SISTEMA, ABRE_CACHE}) {
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(Ruta("pack.bin").c_str(), ABRE_LECTURA | ABRE_TEXTO | ABRE_SIN_BOM | extra));
        // The window is set with the cache off, and the seek to 0 then goes to its first byte,
        // offset 6 in the file. For the cache case the cache comes back only after that.
        f.SetCache(false);
        f.SetOffsets(6, 6);
        f.Posicionate64(0);
        if (extra == ABRE_CACHE) f.SetCache(true);
        EXPECT_EQ(f.FileSize64(), 6);
        int a = 0, b = 0;
        f >> a >> b;
        EXPECT_EQ(a, 12);
        // The number ends exactly at the window's edge. A reader that looked beyond it would take
        // "345TRAILER" as the token.
        EXPECT_EQ(b, 345);
        EXPECT_TRUE(f.eof());
        char c[4];
        // Offset 4 plus four bytes is 8, beyond the member's 6, although the file itself has bytes
        // there.
        EXPECT_FALSE(f.LeeBytesPos(4, c, 4));  // never into the bytes behind the member
    }
}

// ---- safe saving and backups -------------------------------------------------------------------

TEST_F(FicheroKVX, SafeSaveOfANewFile) {
    std::string r = Ruta("new.txt");
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre(r.c_str(), ABRE_ESCRITURA | ABRE_TEXTO | ABRE_SEGURO));
    f << "hello";
    // The text goes to a neighbour named with .$$$ added, and the real name appears only when
    // Cierra succeeds. Until then other readers see no half-written file.
    EXPECT_FALSE(plat::Existe(r.c_str()));
    EXPECT_TRUE(plat::Existe((r + ".$$$").c_str()));
    ASSERT_TRUE(f.Cierra());
    EXPECT_EQ(Contenido(r), "\xEF\xBB\xBFhello ");
    EXPECT_FALSE(plat::Existe((r + ".$$$").c_str()));
    // There was no earlier file to keep, so no backup is made.
    EXPECT_FALSE(plat::Existe((r + ".BAK").c_str()));
}

TEST_F(FicheroKVX, SafeSaveOverAnExistingFileKeepsABackup) {
    std::string r = Ruta("old.txt");
    Escribe(r, "old content");
    // A backup from an earlier save is already there, so the commit has to replace it. Afterwards
    // .BAK holds the content from just before this save.
    Escribe(r + ".BAK", "older backup");
    {
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(r.c_str(), ABRE_ESCRITURA | ABRE_TEXTO | ABRE_SEGURO | ABRE_SIN_BOM));
        f << "new";
        EXPECT_EQ(Contenido(r), "old content");  // untouched until the commit
    }                                            // the destructor commits
    EXPECT_EQ(Contenido(r), "new ");
    EXPECT_EQ(Contenido(r + ".BAK"), "old content");
    EXPECT_FALSE(plat::Existe((r + ".$$$").c_str()));
}

TEST_F(FicheroKVX, AbandonedAndFailedSafeSavesKeepTheOldFile) {
    std::string r = Ruta("keep.txt");
    Escribe(r, "precious");
    {
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(r.c_str(), ABRE_ESCRITURA | ABRE_TEXTO | ABRE_SEGURO));
        f << "junk";
        // Passing false gives the save up: the temporary file goes, the old file stays and no
        // backup appears. The call returns true because giving up on purpose is not a failure.
        EXPECT_TRUE(f.CierraEx(false));
    }
    EXPECT_EQ(Contenido(r), "precious");
    EXPECT_FALSE(plat::Existe((r + ".$$$").c_str()));
    EXPECT_FALSE(plat::Existe((r + ".BAK").c_str()));
    {
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(r.c_str(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO));
        std::string largo(70000, 'a');
        // "start" can be stored, but 70000 characters do not fit the 16-bit length of a binary
        // string. One refused write is enough to spoil the save, so the commit below fails and the
        // incomplete file does not replace the old one.
        f << "start" << largo.c_str();  // this write cannot be stored
        DString e;
        EXPECT_FALSE(f.CierraEx(true, &e));
        EXPECT_NE(std::string(e.c_str()).find("close 3"), std::string::npos) << e.c_str();
    }
    EXPECT_EQ(Contenido(r), "precious");
    EXPECT_FALSE(plat::Existe((r + ".$$$").c_str()));
}

TEST_F(FicheroKVX, ReadOnlyTargetIsRefused) {
    std::string r = Ruta("ro.txt");
    Escribe(r, "fixed");
    ASSERT_TRUE(plat::Set_Solo_Lectura(r.c_str(), true));
    // All four writing modes must refuse before they touch the disk: the content stays, and the
    // safe mode leaves no temporary file. Reading the same file is still allowed.
    for (int flags :
         {ABRE_ESCRITURA, ABRE_ESCRITURA | ABRE_SEGURO, ABRE_ANYADIR, ABRE_ESCRITURA | ABRE_SISTEMA}) {
        TFicheroKVX f;
        DString e;
        EXPECT_FALSE(f.Abre(r.c_str(), flags | ABRE_TEXTO, &e));
        EXPECT_EQ(std::string(e.c_str()), "Error writing " + r + " file. Error, file is ReadOnly.");
        EXPECT_FALSE(f.Abierto());
    }
    EXPECT_EQ(Contenido(r), "fixed");
    EXPECT_FALSE(plat::Existe((r + ".$$$").c_str()));
    TFicheroKVX f;
    EXPECT_TRUE(f.Abre(r.c_str(), ABRE_LECTURA | ABRE_TEXTO));
    plat::Set_Solo_Lectura(r.c_str(), false);
}

TEST_F(FicheroKVX, BackupsBeforeWriting) {
    std::string r = Ruta("data.txt");
    Escribe(r, "v1");
    {
        TFicheroKVX f;
        // The two flags name the backup differently: ABRE_BAK_EXT replaces the extension, data.txt
        // to data.BAK, while ABRE_BAK_ANYADE adds to the full name, data.txt.BAK. Either way the
        // backup holds what the file contained before this opening, so the second one is "x".
        ASSERT_TRUE(f.Abre(r.c_str(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_BAK_EXT));
        f << 'x';
    }
    EXPECT_EQ(Contenido(Ruta("data.BAK")), "v1");
    {
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(r.c_str(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_BAK_ANYADE));
        f << 'y';
    }
    EXPECT_EQ(Contenido(r + ".BAK"), "x");
    EXPECT_EQ(Contenido(r), "y");
    // No source, no backup.
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre(Ruta("fresh.txt").c_str(), ABRE_ESCRITURA | ABRE_BAK_ANYADE));
    EXPECT_FALSE(plat::Existe(Ruta("fresh.txt.BAK").c_str()));
}

TEST_F(FicheroKVX, OpeningAnOpenFileFails) {
    Escribe(Ruta("a.txt"), "a");
    Escribe(Ruta("b.txt"), "b");
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre(Ruta("a.txt").c_str(), ABRE_LECTURA));
    DString e;
    // The refused call must not disturb the file already open: its name stays, and its first byte
    // can still be read below.
    EXPECT_FALSE(f.Abre(Ruta("b.txt").c_str(), ABRE_LECTURA, &e));
    EXPECT_STREQ(e.c_str(), " file already oppened.");
    EXPECT_TRUE(f.Abierto());
    EXPECT_STREQ(f.NomOriginal().nom_total(), Ruta("a.txt").c_str());
    EXPECT_EQ(f.fgetc_dir(), 'a');
    // A closed object opens again.
    f.Cierra();
    EXPECT_TRUE(f.Abre(Ruta("b.txt").c_str(), ABRE_LECTURA));
    EXPECT_EQ(f.fgetc_dir(), 'b');
    // A constructor has no result to return, so here a failed open is reported by throwing.
    EXPECT_ANY_THROW(TFicheroKVX(Ruta("none").c_str(), ABRE_LECTURA));
}

TEST_F(FicheroKVX, MemberOfADamagedArchiveIsNotFound) {
    // Two bytes are enough to look like the start of an archive but hold no directory of members.
    // In the name used below, "!\" separates the archive from the member inside it.
    Escribe(Ruta("pack.zip"), "PK");
    TFicheroKVX f;
    DString e;
    std::string n = Ruta("pack.zip") + "!\\a.txt";
    EXPECT_FALSE(f.Abre(n.c_str(), ABRE_LECTURA, &e));
    EXPECT_NE(std::string(e.c_str()).find("pack.zip File not found"), std::string::npos) << e.c_str();
    EXPECT_FALSE(f.Abierto());
}

// ---- containers --------------------------------------------------------------------------------

// A container hook over files whose members are fixed windows: "m1" is bytes 4-8.
class HookPrueba : public TVirtualFatMultipleFiles {
  public:
    // Decides from the name alone whether the hook is responsible. Any other name, such as a.txt
    // in the test below, is not treated as a container.
    bool Smell(const char* n) override { return std::strstr(n, ".cont") != nullptr; }
    bool Lee_Posiciones(TFicheroKVX*, const char*, const char* miembro, int64_t& off, int64_t& tam,
                        DString* error) override {
        if (std::strcmp(miembro, "m1") != 0) {
            if (error) *error << " no member";
            return false;
        }
        // In "HDR:hello:TAIL" the member starts after the four bytes "HDR:" and is five long. The
        // outputs are set only for the known member.
        off = 4;
        tam = 5;
        return true;
    }
    bool OpenCachedFile(const char*, const char*, TFicheroKVX*, bool& fatal, DString*) override {
        // Returning false without the fatal mark means there is no cached copy, and the open goes
        // on to ask for the member's position.
        fatal = false;
        return false;
    }
    void CloseDuplicate(const char*) override {}
    bool Verifica_Existencia_Archivo_2(const char*) override { return true; }
    bool GetFileList(TFicheroKVX* f, const char* contenedor, Vector<TStringNomFitx>& lista) override {
        if (!f->Abierto()) return false;
        lista.Anyade(TStringNomFitx((std::string(contenedor) + "/m1").c_str()));
        return true;
    }
};

TEST_F(FicheroKVX, ContainerMembersOpenThroughTheHook) {
    Escribe(Ruta("x.cont"), "HDR:hello:TAIL");
    HookPrueba hook;
    // The hook is a local object, so the earlier pointer has to be put back before the test
    // returns. Otherwise later opens would call into a destroyed object.
    TVirtualFatMultipleFiles* previo = TFicheroKVX::GetContainerHook();
    TFicheroKVX::SetContainerHook(&hook);
    {
        TFicheroKVX f;
        std::string n = Ruta("x.cont") + "\\m1";
        ASSERT_TRUE(f.Abre(n.c_str(), ABRE_LECTURA | ABRE_BINARIO));
        // Once open, the file reports the container as its name, but size, reads and end of file
        // all follow the five-byte member.
        EXPECT_STREQ(f.NomOriginal().nom_total(), Ruta("x.cont").c_str());
        EXPECT_EQ(f.FileSize64(), 5);
        char b[6] = {};
        EXPECT_TRUE(f.LeeBytes(b, 5));
        EXPECT_STREQ(b, "hello");
        EXPECT_TRUE(f.eof());

        TFicheroKVX g;
        TStringNomFitx nombre(n.c_str());
        int64_t tam = 0;
        // Returns the member's offset, puts its size in tam and shortens nombre to the container's
        // path.
        EXPECT_EQ(g.GetMultipleFilePos(nombre, tam), 4);
        EXPECT_EQ(tam, 5);
        EXPECT_STREQ(nombre.nom_total(), Ruta("x.cont").c_str());

        Vector<TStringNomFitx> lista;
        EXPECT_TRUE(TFicheroKVX::GetMultipleFileList(Ruta("x.cont").c_str(), lista));
        ASSERT_EQ(lista.Num_Elem(), 1);
        EXPECT_EQ(std::string(lista[0].nom_total()), Ruta("x.cont") + "/m1");
        EXPECT_FALSE(TFicheroKVX::GetMultipleFileList(Ruta("a.txt").c_str(), lista));

        TFicheroKVX h;
        DString e;
        EXPECT_FALSE(h.Abre((Ruta("x.cont") + "\\m2").c_str(), ABRE_LECTURA, &e));
        EXPECT_FALSE(h.Abierto());
    }
    TFicheroKVX::SetContainerHook(previo);
}

TEST_F(FicheroKVX, DuplicateWithDataReadsTheBlock) {
    Escribe(Ruta("c.bin"), "container bytes");
    TFicheroKVX base;
    ASSERT_TRUE(base.Abre(Ruta("c.bin").c_str(), ABRE_LECTURA | ABRE_BINARIO | ABRE_SISTEMA));
    TFicheroKVX d;
    // The block comes from new[] and is handed over with the call; the test does not delete it.
    // Reads on d then come from these four bytes and not from the container.
    char* bloque = new char[4]{'d', 'a', 't', 'a'};
    ASSERT_TRUE(d.CreateDuplicateWithData(base, "c.bin", bloque, 4));
    EXPECT_EQ(d.FileSize64(), 4);
    char b[5] = {};
    EXPECT_TRUE(d.LeeBytes(b, 4));
    EXPECT_STREQ(b, "data");
    EXPECT_TRUE(d.eof());
    EXPECT_FALSE(d.LeeBytes(b, 1));
    EXPECT_TRUE(d.Cierra());
    // The shared back-end stays open for its owner.
    EXPECT_TRUE(base.Abierto());
    EXPECT_EQ(base.fgetc_dir(), 'c');
}

// ---- block moves and copies --------------------------------------------------------------------

TEST_F(FicheroKVX, MoveBytesAndCopyData) {
    // In the first row the bytes 2 to 7, "234567", move three places on, which lengthens the file
    // to 11. In the second, -1 means up to the end: "56789" moves back to offset 2, the size stays
    // 10 and the three bytes left over become zeros. Source and target overlap in both, so bytes
    // must not be overwritten before they have been read.
    struct Caso {
        int64_t desde, distancia, fin;
        std::string esperado;
    } casos[] = {{2, 3, 8, "01234234567"}, {5, -3, -1, std::string("0156789\0\0\0", 10)}};
    for (const Caso& c : casos) {
        std::string r = Ruta("m.bin");
        Escribe(r, "0123456789");
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(r.c_str(), ABRE_LECTURA | ABRE_ACTUALIZA | ABRE_BINARIO | ABRE_SISTEMA));
        EXPECT_TRUE(f.MoveBytesEnd(c.desde, c.distancia, 2, c.fin));
        f.Cierra();
        EXPECT_EQ(Contenido(r), c.esperado);
    }
    TFicheroKVXdatos origen(ABRE_LECTURA | ABRE_BINARIO, "abcdefgh", 8);
    std::string d = Ruta("copy.bin");
    TFicheroKVX destino;
    ASSERT_TRUE(destino.Abre(d.c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
    // A length of 0 copies nothing, as the final content shows: it begins with "cdefg", from the
    // copy made at offset 2.
    EXPECT_TRUE(origen.CopyFileData(destino, 0));
    origen.Posicionate64(2);
    EXPECT_TRUE(origen.CopyFileData(destino, 5));
    EXPECT_FALSE(origen.CopyFileData(destino, 5));  // only one byte left
    destino.Cierra();
    // Only the first five bytes are compared, which leaves open what the failed copy may have
    // added after them.
    EXPECT_EQ(Contenido(d).substr(0, 5), "cdefg");
}

// ---- memory file -------------------------------------------------------------------------------

TEST_F(FicheroKVX, MemoryFileGrowth) {
    struct Caso {
        int incremento, capacidad;
    } casos[] = {{0, 2000}, {10, 2008}};
    std::string bloque(1001, 'z');
    for (const Caso& c : casos) {
        TFicheroKVXdatos m(ABRE_ESCRITURA | ABRE_BINARIO, c.incremento);
        m.PonTokenBin(bloque.data(), 1001);
        EXPECT_EQ(m.Len(), 1001);
        // The growth leaves exactly the capacity: more bytes up to it do not move the buffer.
        char* antes = m.cPtr() - 1001;
        std::string resto(static_cast<size_t>(c.capacidad - 1001), 'y');
        m.PonTokenBin(resto.data(), static_cast<int>(resto.size()));
        EXPECT_EQ(m.cPtr() - m.Len(), antes);
        // The buffer is now exactly full, so a single byte more has to move it to a larger block.
        // Pointers taken earlier into the buffer are invalid after that.
        m.PonTokenBin("!", 1);
        EXPECT_NE(m.cPtr() - m.Len(), antes);
    }
}

TEST_F(FicheroKVX, MemoryFilePositionsAndEnd) {
    TFicheroKVXdatos m(ABRE_ESCRITURA | ABRE_BINARIO, 0);
    m << static_cast<int32_t>(0) << 'a' << 'b';
    // Patch a count written earlier.
    m.Posicionate(0);
    // Overwrites the four bytes at the front without shortening the file, so the length stays 4 +
    // 2 = 6. The position must then go back to the end before anything is appended.
    m << static_cast<int32_t>(2);
    m.Posicionate(m.Len());
    EXPECT_EQ(m.Len(), 6);
    // A position outside the data is not an error: the call returns true and the position is 6,
    // the end, for both 7 and -1.
    EXPECT_TRUE(m.Posicionate(7));
    EXPECT_EQ(m.PosActual(), 6);
    EXPECT_TRUE(m.Posicionate(-1));
    EXPECT_EQ(m.PosActual(), 6);
    m.Rebobina();
    EXPECT_EQ(m.LenQueda(), 6);
    int n = 0;
    // The buffer passes to the caller, who has to free it with delete[], and the object is left
    // with length 0.
    char* p = m.Cierra_Retornando_Ptr(n);
    ASSERT_EQ(n, 6);
    EXPECT_EQ(std::string(p, 6), std::string("\x02\0\0\0ab", 6));
    delete[] p;
    EXPECT_EQ(m.Len(), 0);
}

TEST_F(FicheroKVX, MemoryFileOverACallersBlock) {
    char bloque[10] = {'a', 'b', 'c'};
    TFicheroKVXdatos r(ABRE_LECTURA | ABRE_BINARIO, bloque, 3);
    char b[4] = {'x', 'x', 'x', 'x'};
    // Only three bytes exist, so the read of four fails, clears the target and stays at 0, the
    // same rule as for files on disk.
    EXPECT_FALSE(r.LeeTokenBin(b, 4));
    EXPECT_EQ(std::string(b, 4), std::string(4, '\0'));
    EXPECT_EQ(r.PosActual(), 0);
    EXPECT_EQ(r.fgetc_dir(), 'a');

    TFicheroKVXdatos w(ABRE_ESCRITURA | ABRE_BINARIO, bloque, 10);
    w.Posicionate(8);
    try {
        // 8 + 4 = 12 passes the ten bytes of the block. Memory that belongs to the caller cannot
        // be enlarged, so the write throws where a file with its own buffer would grow.
        w.PonTokenBin("1234", 4);
        FAIL();
    } catch (const char* t) {
        EXPECT_STREQ(t, "Error, en TFicheroKVXdatos::ActuLenMax");
    }
}

}  // namespace

namespace {

TEST_F(FicheroKVX, DatesAndTimeDifferencesInBothEncodings) {
    TTemps t(2007, 12, 24, 8, 5, 3);
    t.segundos = 3.25f;
    TDifTemps d(-93789.5);
    for (int modo : {ABRE_TEXTO, ABRE_BINARIO}) {
        TFicheroKVXdatos w(ABRE_ESCRITURA | modo, 0);
        w << t << d;
        int n = 0;
        char* p = w.Vacia_Retornando_Ptr(n);
        std::string datos(p, static_cast<size_t>(n));
        if (modo == ABRE_TEXTO)
            EXPECT_EQ(datos, "24-DEC-2007 08:05:03 -93789.5 ");
        else
            EXPECT_EQ(datos.size(), 36u);
        TFicheroKVXdatos f(ABRE_LECTURA | modo, datos.data(), static_cast<int>(datos.size()));
        TTemps r;
        TDifTemps e;
        f >> r >> e;
        EXPECT_EQ(r.dia, 24);
        EXPECT_EQ(r.mes, 12);
        EXPECT_EQ(r.anyo, 2007);
        EXPECT_EQ(r.hora, 8);
        EXPECT_EQ(r.minuto, 5);
        EXPECT_EQ(r.segundos, modo == ABRE_TEXTO ? 3.0f : 3.25f);  // the text form has whole seconds
        EXPECT_EQ(e.segundos, -93789.5);
    }
    // A text that is no date leaves the value as it was.
    std::string malo = "hello world";
    // The reader expects a date here and finds words. It raises the error flag and leaves all
    // fields of r untouched, so a caller can keep a default value.
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_TEXTO, malo.data(), static_cast<int>(malo.size()));
    TTemps r(2001, 2, 3, 4, 5, 6);
    f >> r;
    EXPECT_EQ(r.anyo, 2001);
    EXPECT_EQ(r.dia, 3);
    EXPECT_TRUE(f.Error_Lectura());
}

// A device error on a plain file (the process's own memory file answers EIO at offset 0) ends the
// readers as the end does and is reported, through C streams and through system calls alike.
TEST_F(FicheroKVX, DeviceErrorsOfPlainFilesEndTheReadersAndAreReported) {
    for (int flags : {0, ABRE_SISTEMA}) {
        SCOPED_TRACE(flags ? "system calls" : "stdio");
        TFicheroKVX f;
        // Opening succeeds and only the first read fails, so the error has to be noticed by the
        // readers and not by Abre.
        ASSERT_TRUE(f.Abre("/proc/self/mem", ABRE_LECTURA | ABRE_TEXTO | flags));
        DString s;
        EXPECT_EQ(f.get_linea(s), -1);
        EXPECT_FALSE(f.Lee_Str_Hasta(s, '\n'));
        EXPECT_TRUE(f.eof());
        EXPECT_TRUE(f.Error_Datos());
        EXPECT_TRUE(f.Error_Lectura());
        std::string t = f.Texto_Error_Datos().c_str();
        // rfind with position 0 tests whether the text starts this way. What follows is the
        // system's own reason, which the test does not fix.
        EXPECT_EQ(t.rfind("Error reading /proc/self/mem: ", 0), 0u) << t;
        char b[8];
        EXPECT_FALSE(f.LeeBytes(b, 8));
    }
    // A sound file reports nothing, and its last line without a line end is kept.
    std::string ruta = dir_ + "/sound.txt";
    std::ofstream(ruta, std::ios::binary) << "a\nb";
    TFicheroKVX g;
    ASSERT_TRUE(g.Abre(ruta.c_str(), ABRE_LECTURA | ABRE_TEXTO));
    DString s;
    EXPECT_EQ(g.get_linea(s), 1);
    EXPECT_EQ(g.get_linea(s), 1);
    EXPECT_STREQ(s.c_str(), "b");
    EXPECT_EQ(g.get_linea(s), -1);
    EXPECT_FALSE(g.Error_Datos());
    // Arriving at the end of the file is not counted as a read error, so both flags stay clear
    // after the -1.
    EXPECT_FALSE(g.Error_Lectura());
}

// A stored date with fields no calendar date has (NaN or huge seconds, an hour of 99, a negative
// day) reads as the null date and shows without converting anything out of range.
TEST_F(FicheroKVX, DamagedBinaryDatesReadAsNull) {
    // Builds the 28 bytes of a stored date: four bytes left at zero, then five 32-bit fields from
    // offset 4 to 23 and the seconds as a float at 24.
    auto bloque = [](int32_t dia, int32_t mes, int32_t anyo, int32_t hora, int32_t minuto, float seg) {
        std::string b(28, '\0');
        int32_t campos[5] = {dia, mes, anyo, hora, minuto};
        std::memcpy(&b[4], campos, sizeof campos);
        std::memcpy(&b[24], &seg, 4);
        return b;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Caso {
        std::string datos;
        bool valida;
    } casos[] = {
        {bloque(24, 12, 2007, 8, 5, 3.5f), true},   {bloque(0, 0, 0, 0, 0, 0), true},
        {bloque(24, 12, 2007, 8, 5, 60.5f), true},  {bloque(24, 12, 2007, 8, 5, nan), false},
        {bloque(24, 12, 2007, 8, 5, inf), false},   {bloque(24, 12, 2007, 8, 5, 3.0e38f), false},
        {bloque(24, 12, 2007, 8, 5, -1.0f), false}, {bloque(24, 12, 2007, 99, 5, 1), false},
        {bloque(-3, 12, 2007, 8, 5, 1), false},     {bloque(24, 40, 2007, 8, 5, 1), false},
    };
    for (const Caso& c : casos) {
        TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, c.datos.data(), static_cast<int>(c.datos.size()));
        TTemps t;
        f >> t;
        // The flag must be set for exactly the rows marked as not valid. The row with all fields
        // zero is a proper null date, and 60.5 seconds is still accepted.
        EXPECT_EQ(f.Error_Lectura(), !c.valida);
        DString s;
        t.Fecha_Hora_Mes_Str2_ms(s);  // shows without converting an out-of-range float
        if (!c.valida) {
            EXPECT_TRUE(t.Es_Nulo());
            EXPECT_STREQ(s.c_str(), "00-NUL-00 00:00:00.000");
        } else if (!t.Es_Nulo()) {
            // Sixteen characters cover the date, the hour and the minute. The seconds differ
            // between the valid rows, so they are left out of the comparison.
            EXPECT_EQ(s.strncmp("24-DEC-07 08:05:", 16), 0) << s.c_str();
        }
    }
    // The text form takes no seconds beyond a minute either: the value stays as it was.
    std::string texto = "24-DEC-2007 08:05:-99999999999";
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_TEXTO, texto.data(), static_cast<int>(texto.size()));
    TTemps r(2001, 2, 3, 4, 5, 6);
    f >> r;
    EXPECT_TRUE(f.Error_Lectura());
    EXPECT_EQ(r.anyo, 2001);
    // Fields set directly still show safely.
    TTemps x;
    // Writing the field directly skips the check made on reading, so the formatting itself must
    // cope with NaN, and below with 1.0e300 seconds. Both are shown as zeros.
    x.segundos = nan;
    DString s;
    x.Hora_Str(s, true, true, true, true);
    EXPECT_STREQ(s.c_str(), "00:00:00.000");
    TDifTemps d(1.0e300);
    d.A_String(s);
    EXPECT_STREQ(s.c_str(), "00:00:00");
}

// Cancels once the count reaches a threshold.
class MonitorCancela : public TMonitorProc {
  public:
    explicit MonitorCancela(int umbral) : umbral_(umbral) {}
    void SetNpasos(int n) override {
        // The count is stored before the cancel, so n_hecho still shows how far the work had come.
        TMonitorProc::SetNpasos(n);
        if (n >= umbral_) Cancelar();
    }

  private:
    int umbral_;
};

TEST_F(FicheroKVX, BlocksInChunksWithAMonitor) {
    std::string r = Ruta("mon.bin");
    std::string datos(100000, '\0');
    for (size_t i = 0; i < datos.size(); ++i) datos[i] = static_cast<char>(i * 13);
    {
        TFicheroKVX w;
        ASSERT_TRUE(w.Abre(r.c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
        TMonitorProc m;
        // The block is written in steps of 30000, the last one shorter: 30000, 60000, 90000,
        // 100000. The monitor must finish on the full total and not on the last whole step.
        EXPECT_TRUE(w.GuardaBytes(datos.data(), 100000, &m, 30000));
        EXPECT_EQ(m.n_total.load(), 100000);
        EXPECT_EQ(m.n_hecho.load(), 100000);
    }
    EXPECT_EQ(Contenido(r), datos);
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre(r.c_str(), ABRE_LECTURA | ABRE_BINARIO));
    std::string b(100000, 'x');
    MonitorCancela c(40000);
    // Steps of 20000 reach the threshold of 40000 after the second one. The cancel stops the read
    // there, and the call returns false.
    EXPECT_FALSE(f.LeeBytes(b.data(), 100000, &c, 20000));
    EXPECT_EQ(c.n_hecho.load(), 40000);
    // Too long a block: the whole buffer is zeroed and the position stays.
    TMonitorProc m;
    // From here 50000 bytes are left, fewer than the 60000 asked for below, so the call has to
    // refuse the block as a whole.
    f.Posicionate64(50000);
    EXPECT_FALSE(f.LeeBytes(b.data(), 60000, &m, 0));
    EXPECT_EQ(b.substr(0, 60000), std::string(60000, '\0'));
    EXPECT_EQ(f.PosActual64(), 50000);
}

TEST_F(FicheroKVX, CopyWithProgressText) {
    std::string datos(5000, 'k');
    TFicheroKVXdatos origen(ABRE_LECTURA | ABRE_BINARIO, datos.data(), 5000);
    TFicheroKVXdatos destino(ABRE_ESCRITURA | ABRE_BINARIO, 0);
    TMonitorProc m;
    EXPECT_TRUE(origen.CopyFileData(destino, 5000, &m));
    EXPECT_EQ(destino.Len(), 5000);
    EXPECT_EQ(m.n_hecho.load(), 5000);
    // 5000 bytes are 4.88 Kb, shown as 4 because the fraction is dropped.
    EXPECT_STREQ(m.GetTexto().c_str(), "4 Kb / 4 Kb ");
    TMonitorProc z;
    // Copying nothing succeeds, and its text shows a single figure without a total.
    EXPECT_TRUE(origen.CopyFileData(destino, 0, &z));
    EXPECT_EQ(z.n_hecho.load(), 0);
    EXPECT_STREQ(z.GetTexto().c_str(), "0 Kb ");
}

}  // namespace

namespace {

// A zip back-end stand-in: every member reads "zipped", forward only.
class BackendZipPrueba : public TFicheroKVX_Base {
  public:
    // The creator and release functions handed to SetCreadorZip capture nothing, so statics are
    // how the test learns that they ran.
    static inline int creados = 0;
    static inline bool liberado = false;
    bool Abre(const DString& n, const int*, DString*) override {
        // Accepts only names that contain the "!" between archive and member, so a plain archive
        // name would be refused here.
        abierto_ = std::strstr(n.c_str(), "!") != nullptr;
        return abierto_;
    }
    bool Cierra(DString*) override {
        abierto_ = false;
        return true;
    }
    bool Abierto() const override { return abierto_; }
    bool Lee(void* b, int64_t n) override {
        // A request that passes the end of the six bytes is refused whole and does not move the
        // position, as with the other ways of reading.
        if (pos_ + n > 6) return false;
        std::memcpy(b, &"zipped"[pos_], static_cast<size_t>(n));
        pos_ += n;
        return true;
    }
    bool Escribe(const void*, int64_t) override { return false; }
    bool Posiciona(int64_t p) override {
        if (p < 0 || p > 6) return false;
        pos_ = p;
        return true;
    }
    bool Fin() const override { return pos_ >= 6; }
    int64_t Posicion() const override { return pos_; }
    int64_t Tamano() const override { return 6; }
    // Tells the caller that it cannot jump about freely in this member.
    bool AceptasRandomPos() const override { return false; }

  private:
    bool abierto_ = false;
    int64_t pos_ = 0;
};

TEST_F(FicheroKVX, ZipNamesGoToTheInstalledBackend) {
    // The counts start afresh: the case may run more than once in one process.
    BackendZipPrueba::creados = 0;
    BackendZipPrueba::liberado = false;
    TFicheroKVX::SetCreadorZip(
        []() -> TFicheroKVX_Base* {
            ++BackendZipPrueba::creados;
            return new BackendZipPrueba;
        },
        []() { BackendZipPrueba::liberado = true; });
    Escribe(Ruta("pack.zip"), "PK");
    {
        TFicheroKVX f;
        std::string n = Ruta("pack.zip") + "!\\dir\\a.txt";
        ASSERT_TRUE(f.Abre(n.c_str(), ABRE_LECTURA | ABRE_TEXTO | ABRE_CACHE));
        // Opening the member created one back-end object. The plain open of the archive below must
        // not raise the count, since its name has no member part.
        EXPECT_EQ(BackendZipPrueba::creados, 1);
        DString s;
        EXPECT_EQ(f.get_linea(s), 6);
        EXPECT_STREQ(s.c_str(), "zipped");
        // The archive itself opens as a plain file.
        TFicheroKVX w;
        EXPECT_TRUE(w.Abre(Ruta("pack.zip").c_str(), ABRE_LECTURA));
        EXPECT_EQ(BackendZipPrueba::creados, 1);
    }
    // The files of the block above are closed by now, so the back-end is released only when
    // nothing uses it any more. Release runs the second function given to SetCreadorZip.
    TFicheroKVX::DeleteGlobals();
    EXPECT_TRUE(BackendZipPrueba::liberado);
    // The library's own back-end serves the other tests.
    Instala_Backend_Zip();
}

}  // namespace

namespace {

TEST_F(FicheroKVX, TranslatedErrorFormatsAreNotPrintfFormats) {
    // Only the %s is replaced by the file name. The rest is copied as it stands, because a
    // translated text passed to printf could read arguments that are not there, or write to memory
    // through %n.
    TFicheroKVX::SetErrMsgs("No existe %s (%d%n)", "Error al escribir %s");
    DString e;
    TFicheroKVX::ComposeStringError(&e, false, "a.txt", nullptr);
    EXPECT_STREQ(e.c_str(), "No existe a.txt (%d%n)");
    // The second argument chooses the format, true for writing, and a detail text is added after a
    // blank.
    TFicheroKVX::ComposeStringError(&e, true, "b.txt", "detail");
    EXPECT_STREQ(e.c_str(), "Error al escribir b.txt detail");
    // Null pointers bring back the built-in texts. The formats are shared by the whole process, so
    // other tests that compare messages depend on this.
    TFicheroKVX::SetErrMsgs(nullptr, nullptr);
    TFicheroKVX::ComposeStringError(&e, false, "a.txt", nullptr);
    EXPECT_STREQ(e.c_str(), "Error: a.txt File not found");
}

// A language file sets the formats while a loader thread composes its errors: each error is one
// whole format or the other, never a torn one (and the thread sanitizer sees no race).
TEST_F(FicheroKVX, ErrorFormatsChangeSafelyWhileAnotherThreadComposes) {
    std::thread t([&] {
        for (int i = 0; i < 500; ++i)
            TFicheroKVX::SetErrMsgs(i % 2 ? "No existe %s" : nullptr, i % 2 ? "No se escribe %s" : nullptr);
    });
    for (int i = 0; i < 500; ++i) {
        DString e;
        TFicheroKVX::ComposeStringError(&e, false, "a.txt", nullptr);
        // The text is copied once, so both comparisons look at the same message.
        const std::string s = e.c_str();
        EXPECT_TRUE(s == "No existe a.txt" || s == "Error: a.txt File not found") << s;
    }
    t.join();
    // The thread's last round, 499, is odd and leaves the translated formats set, so they are
    // reset once it has ended.
    TFicheroKVX::SetErrMsgs(nullptr, nullptr);
}

}  // namespace

namespace {

TEST_F(FicheroKVX, LinesAndTokensAcrossCacheRefills) {
    std::string texto, todo_lineas;
    std::vector<std::string> lineas, tokens;
    // The seed is fixed, so the same text is built on each run. Each word repeats one letter,
    // which keeps comment marks and VOID out, and the lines must come back exactly as they were
    // written.
    unsigned x = 7;
    for (int i = 0; i < 4000; ++i) {
        x = x * 1103515245u + 12345u;
        std::string l;
        // A line has 1 to 9 words of 1 to 40 letters, so lines and words meet the cache boundaries
        // at many different offsets.
        int palabras = 1 + static_cast<int>(x % 9);
        for (int w = 0; w < palabras; ++w) {
            x = x * 1103515245u + 12345u;
            std::string p(1 + x % 40, static_cast<char>('a' + x % 26));
            if (w) l += ' ';
            l += p;
            tokens.push_back(p);
        }
        if (i == 2000) {  // one line longer than the cache
            std::string p(70000, 'L');
            l += ' ' + p;
            tokens.push_back(p);
        }
        lineas.push_back(l);
        // Even lines end in LF and odd ones in CR LF, so some of the pairs can fall across a
        // refill of the cache.
        texto += l + (i % 2 ? "\r\n" : "\n");
    }
    for (Via v : kVias) {
        SCOPED_TRACE(Nombre(v));
        std::string h;
        auto f = Para_Leer(v, Ruta("big.txt"), texto, ABRE_TEXTO, h);
        DString s;
        size_t i = 0;
        // The limit has to exceed the line with the 70000-letter word; a smaller one would cut
        // that line and the comparison would fail.
        while (f->get_linea(s, 100000) >= 0) {
            ASSERT_LT(i, lineas.size());
            ASSERT_EQ(std::string(s.c_str()), lineas[i]) << i;
            ++i;
        }
        // The loop alone would accept a reader that stops early, so the number of lines is checked
        // as well.
        EXPECT_EQ(i, lineas.size());
        std::string h2;
        auto g = Para_Leer(v, Ruta("big.txt"), texto, ABRE_TEXTO, h2);
        size_t k = 0;
        for (;; ++k) {
            DString t;
            *g >> t;
            // t is new on each pass and stays empty when no token is left, which is what ends this
            // loop.
            if (t.IsEmpty()) break;
            ASSERT_LT(k, tokens.size());
            ASSERT_EQ(std::string(t.c_str()), tokens[k]) << k;
        }
        EXPECT_EQ(k, tokens.size());
    }
}

}  // namespace
