/*
 * Tests the reading, listing, extracting and making of zip and tar archives, mostly by building
 * one in a temporary directory and comparing what comes out with what went in. Many archives are
 * made with minizip or with tar headers put together by hand, so the reading code meets entries
 * that it did not write itself; for archives it does write, outside tools confirm dates and sizes.
 * A member is addressed by the archive's path, a separator and its name inside. The fixture clears
 * a global log and installs a capturing callback, which lets tests count refused names. Other
 * tests alter bytes of a finished archive and expect the readers to stop with an error.
 */
#include <gtest/gtest.h>
#include <unzip.h>
#include <zip.h>
#include <utime.h>
#include <zlib.h>

#include <ctime>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/files/iterador_fitx.h"
#include "base/files/listador_zip.h"
#include "base/files/zip_kvx.h"
#include "base/files/zip_utils.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "platform/files.h"

namespace {

// A name ending in a slash with no data makes a folder entry.
struct TEntradaPrueba {
    std::string nombre;
    std::string datos;
    int metodo = Z_DEFLATED;  // 0 stored
    // Sets flag 0x800 in the entry, the zip format's mark for a name in UTF-8.
    bool utf8 = false;
};

// Archives are made with minizip itself, so that every entry is exactly as the test wants it.
void Crea_Zip(const std::string& ruta, const std::vector<TEntradaPrueba>& entradas) {
    zipFile z = zipOpen64(ruta.c_str(), APPEND_STATUS_CREATE);
    // A failed ASSERT leaves just this function, not the test that called it, and it needs a
    // function that returns void. The caller then goes on with whatever archive there is.
    ASSERT_NE(z, nullptr);
    for (const TEntradaPrueba& e : entradas) {
        zip_fileinfo zi{};
        // Negative window bits make raw deflate data without a zlib header, as zip members hold
        // it.
        ASSERT_EQ(zipOpenNewFileInZip4_64(z, e.nombre.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, e.metodo,
                                          e.metodo ? Z_DEFAULT_COMPRESSION : 0, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                          Z_DEFAULT_STRATEGY, nullptr, 0, 0, e.utf8 ? 0x800 : 0, 0),
                  ZIP_OK);
        // An entry without data is opened and closed with no write, which leaves a member of size
        // 0.
        if (!e.datos.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(z, e.datos.data(), static_cast<unsigned>(e.datos.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
    }
    ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
}

// The same n and semilla give the same letters, so a test can build the expected text again
// instead of keeping it. With semilla 1 the text starts "bip": 1, 8 and 15 counted from 'a'. The
// term i / 13 shifts the pattern after every 13 letters.
std::string Texto_Largo(int n, int semilla) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('a' + (i * 7 + semilla + i / 13) % 26);
    return s;
}

// The log callback gets no context pointer, so its lines go to a global; the mutex covers calls
// from several threads.
std::vector<std::string> g_log;
std::mutex g_log_mutex;
void Captura_Log(const char* t, bool) {
    std::lock_guard<std::mutex> l(g_log_mutex);
    g_log.emplace_back(t);
}

class Zip : public ::testing::Test {
  protected:
    void SetUp() override {
        char plantilla[] = "/tmp/quorv_zip_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
        // Emptied before the callback is installed, so the size of g_log in a test counts the
        // lines of that test.
        g_log.clear();
        SetRegistraComun(Captura_Log);
    }
    void TearDown() override {
        // The callback is taken out first, so nothing logged after the test reaches g_log.
        SetRegistraComun(nullptr);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string Ruta(const std::string& hoja) const { return dir_ + "/" + hoja; }
    // A file that cannot be opened gives an empty string, just as an empty file does. Where the
    // two must be told apart, a test has to ask for the file's existence or attributes.
    static std::string Contenido(const std::string& ruta) {
        std::ifstream f(ruta, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // Reads the full size in one call from the current position, so it expects a file that has
    // just been opened.
    static std::string Lee_Todo(TFicheroKVX& f) {
        std::string s(static_cast<size_t>(f.FileSize64()), '\0');
        if (!s.empty()) {
            EXPECT_TRUE(f.LeeBytes(s.data(), static_cast<int>(s.size())));
        }
        return s;
    }
    std::string dir_;
};

// ---- members read as files --------------------------------------------------------------------------

TEST_F(Zip, MembersOpenByNameWithoutRegardToCaseOrSeparator) {
    const std::string png = Texto_Largo(70000, 1), txt = "stored text";
    Crea_Zip(Ruta("pack.zip"), {{"sub/", "", 0},
                                {"sub/a.png", png},
                                {"Stored.txt", txt, 0},
                                {"caf\xc3\xa9.txt", "utf8", Z_DEFLATED, true}});
    // The same members are reached with "!\", "!/" or a bare backslash behind the archive, and in
    // other letter case. PACK.ZIP must lead to pack.zip even where the file system tells case
    // apart. datos points to the two texts above, which outlive the loop.
    struct Caso {
        std::string nombre;
        const std::string* datos;
    } casos[] = {
        {Ruta("pack.zip") + "!\\Sub\\A.PNG", &png},
        {Ruta("pack.zip") + "!/sub/a.png", &png},
        {Ruta("PACK.ZIP") + "!\\sub/a.png", &png},
        {Ruta("pack.zip") + "\\STORED.txt", &txt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TFicheroKVX f;
        DString e;
        ASSERT_TRUE(f.Abre(c.nombre.c_str(), ABRE_LECTURA | ABRE_BINARIO, &e)) << e.c_str();
        EXPECT_EQ(f.FileSize64(), static_cast<int64_t>(c.datos->size()));
        EXPECT_EQ(Lee_Todo(f), *c.datos);
        EXPECT_TRUE(f.eof());
    }
    // A name marked UTF-8 in the archive is read as UTF-8.
    TFicheroKVX u;
    ASSERT_TRUE(u.Abre((Ruta("pack.zip") + "!\\caf\xc3\xa9.txt").c_str(), ABRE_LECTURA | ABRE_BINARIO));
    EXPECT_EQ(Lee_Todo(u), "utf8");
    Vector<DString> nombres;
    ASSERT_TRUE(Lista_Zip(Ruta("pack.zip").c_str(), nombres));
    // The folder entry counts too and the order is that of the archive, so the UTF-8 name is at
    // index 3.
    ASSERT_EQ(nombres.Num_Elem(), 4);
    EXPECT_STREQ(nombres[3].c_str(), "caf\xc3\xa9.txt");

    // The whole name is in the message of a missing member; the archive's name for a missing archive.
    TFicheroKVX f;
    DString e;
    std::string falta = Ruta("pack.zip") + "!\\sub\\b.png";
    EXPECT_FALSE(f.Abre(falta.c_str(), ABRE_LECTURA, &e));
    EXPECT_NE(std::string(e.c_str()).find(falta), std::string::npos) << e.c_str();
    EXPECT_FALSE(f.Abre((Ruta("none.zip") + "!\\a").c_str(), ABRE_LECTURA, &e));
    EXPECT_NE(std::string(e.c_str()).find(Ruta("none.zip") + " File not found"), std::string::npos)
        << e.c_str();
    // A folder entry is no member; writing to a member fails at open.
    EXPECT_FALSE(f.Abre((Ruta("pack.zip") + "!\\sub").c_str(), ABRE_LECTURA));
    EXPECT_FALSE(f.Abre((Ruta("pack.zip") + "!\\Stored.txt").c_str(), ABRE_ESCRITURA));
    EXPECT_FALSE(f.Abre((Ruta("pack.zip") + "!\\Stored.txt").c_str(), ABRE_LECTURA | ABRE_ACTUALIZA));

    EXPECT_TRUE(Existe_En_Zip((Ruta("pack.zip") + "!\\SUB\\a.png").c_str()));
    EXPECT_TRUE(Existe_En_Zip((Ruta("pack.zip") + "\\stored.TXT").c_str()));
    EXPECT_FALSE(Existe_En_Zip((Ruta("pack.zip") + "!\\sub").c_str()));
    EXPECT_FALSE(Existe_En_Zip((Ruta("pack.zip") + "!\\nothing").c_str()));
    EXPECT_FALSE(Existe_En_Zip((Ruta("pack.rar") + "!\\a.png").c_str()));

    // Listing: the files in sorted order, then the folders that hold files.
    std::vector<std::pair<std::string, bool>> lista;
    // The call moves i on by itself, which is why the loop has no step; the listing starts at 0
    // and ends with false.
    int i = 0;
    DString n;
    bool carpeta = false;
    while (Lista_Entrada_Zip(Ruta("pack.zip").c_str(), i, n, carpeta)) lista.emplace_back(n.c_str(), carpeta);
    std::vector<std::pair<std::string, bool>> esperada = {
        {"caf\xc3\xa9.txt", false}, {"Stored.txt", false}, {"sub/a.png", false}, {"sub", true}};
    // The order disregards case: in plain byte order 'S' sorts before 'c' and Stored.txt would
    // come first. The folder sub comes last although its file is already listed.
    EXPECT_EQ(lista, esperada);
}

TEST_F(Zip, StoredMembersSeekFreelyDeflatedOnlyToStartOrInPlace) {
    const std::string datos = Texto_Largo(200000, 3);
    // first.bin puts the data of the others away from the start of the archive, so a seek that
    // left out the member's own offset would read wrong bytes.
    Crea_Zip(Ruta("s.zip"),
             {{"first.bin", "padding before", 0}, {"stored.bin", datos, 0}, {"deflated.bin", datos}});
    for (bool guardado : {true, false}) {
        SCOPED_TRACE(guardado ? "stored" : "deflated");
        TFicheroKVX f;
        std::string nombre = Ruta("s.zip") + (guardado ? "!\\stored.bin" : "!\\deflated.bin");
        ASSERT_TRUE(f.Abre(nombre.c_str(), ABRE_LECTURA | ABRE_BINARIO));
        char b[16];
        ASSERT_TRUE(f.LeeBytes(b, 10));
        // Ten bytes have been read, so this asks for the current position. Besides a return to 0
        // it is the one kind of seek that deflated data allows here, since inflating runs forward
        // from the beginning.
        EXPECT_TRUE(f.Posicionate64(10));  // in place
        EXPECT_EQ(f.PosActual64(), 10);
        EXPECT_TRUE(f.Posicionate64(0));  // back to the start
        ASSERT_TRUE(f.LeeBytes(b, 4));
        EXPECT_EQ(std::string(b, 4), datos.substr(0, 4));
        // The expected result is the flag itself: a jump to 150000 works in the stored member and
        // fails in the deflated one.
        EXPECT_EQ(f.Posicionate64(150000), guardado);
        if (!guardado) continue;
        ASSERT_TRUE(f.LeeBytes(b, 16));
        EXPECT_EQ(std::string(b, 16), datos.substr(150000, 16));
        EXPECT_EQ(f.PosActual64(), 150016);
        EXPECT_TRUE(f.Posicionate64(5));
        ASSERT_TRUE(f.LeeBytes(b, 3));
        EXPECT_EQ(std::string(b, 3), datos.substr(5, 3));
        // Never past the member into the archive's next bytes.
        EXPECT_TRUE(f.Posicionate64(static_cast<int64_t>(datos.size()) - 2));
        // Two bytes are left. Asking for four fails without using them up, so the next read still
        // gets both and reaches the end.
        EXPECT_FALSE(f.LeeBytes(b, 4));
        ASSERT_TRUE(f.LeeBytes(b, 2));
        EXPECT_TRUE(f.eof());
    }
    // With the read cache a compressed member is read whole and then seeks anywhere.
    TFicheroKVX c;
    ASSERT_TRUE(
        c.Abre((Ruta("s.zip") + "!\\deflated.bin").c_str(), ABRE_LECTURA | ABRE_BINARIO | ABRE_CACHE));
    char b[8];
    EXPECT_TRUE(c.Posicionate64(123456));
    ASSERT_TRUE(c.LeeBytes(b, 8));
    EXPECT_EQ(std::string(b, 8), datos.substr(123456, 8));
}

TEST_F(Zip, FourthArchiveEvictsTheFirstAndAChangedArchiveIsReadAgain) {
    // The member holds the name of its own archive, so its content tells which archive was really
    // read.
    for (const char* a : {"a.zip", "b.zip", "c.zip", "d.zip"}) Crea_Zip(Ruta(a), {{"m.txt", a}});
    // The file closes when the lambda returns. What Zip_En_Cache reports afterwards is therefore
    // held by the cache, not by an open file.
    auto abre = [&](const char* a) {
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre((Ruta(a) + "!\\m.txt").c_str(), ABRE_LECTURA | ABRE_BINARIO));
        EXPECT_EQ(Lee_Todo(f), a);
    };
    abre("a.zip");
    abre("b.zip");
    abre("c.zip");
    EXPECT_TRUE(Zip_En_Cache(Ruta("a.zip").c_str()));
    abre("d.zip");
    // Three archives fit. With a, b and c held, opening d drops a, the first one opened.
    EXPECT_FALSE(Zip_En_Cache(Ruta("a.zip").c_str()));
    for (const char* a : {"b.zip", "c.zip", "d.zip"}) EXPECT_TRUE(Zip_En_Cache(Ruta(a).c_str())) << a;

    // An archive rewritten on disk is not read through its old directory.
    Crea_Zip(Ruta("d.zip"), {{"other.txt", "x"}, {"new.txt", "the new content"}});
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre((Ruta("d.zip") + "!\\new.txt").c_str(), ABRE_LECTURA | ABRE_BINARIO));
    EXPECT_EQ(Lee_Todo(f), "the new content");
    // The old member must be gone as well: a remembered directory would still list m.txt.
    EXPECT_FALSE(Existe_En_Zip((Ruta("d.zip") + "!\\m.txt").c_str()));
}

TEST_F(Zip, MembersAreReadFromManyThreadsAtOnce) {
    // Five archives compete for a cache that holds three, so the threads push out archives while
    // others are reading from them.
    const int kArchivos = 5;
    for (int a = 0; a < kArchivos; ++a) {
        std::vector<TEntradaPrueba> e;
        for (int m = 0; m < 20; ++m)
            e.push_back({"dir/m" + std::to_string(m) + ".txt", Texto_Largo(500 + m, a * 100 + m)});
        Crea_Zip(Ruta("t" + std::to_string(a) + ".zip"), e);
    }
    std::vector<std::thread> hilos;
    // One counter per thread. A thread writes to its own element alone and the test reads them
    // after the joins, so no lock is needed.
    std::vector<int> fallos(4, 0);
    for (int t = 0; t < 4; ++t)
        hilos.emplace_back([&, t] {
            for (int k = 0; k < 100; ++k) {
                // Threads start on different archives and members and then move at different
                // strides. For t = 2 and k = 4 this gives archive 6 % 5 = 1 and member 14 % 20 =
                // 14. The name is asked for in capitals, so the lookup that ignores case runs in
                // parallel too.
                int a = (k + t) % kArchivos, m = (k * 3 + t) % 20;
                TFicheroKVX f;
                std::string n =
                    Ruta("t" + std::to_string(a) + ".zip") + "!\\DIR\\M" + std::to_string(m) + ".TXT";
                if (!f.Abre(n.c_str(), ABRE_LECTURA | ABRE_BINARIO)) {
                    ++fallos[t];
                    continue;
                }
                std::string s(static_cast<size_t>(f.FileSize64()), '\0');
                if (!f.LeeBytes(s.data(), static_cast<int>(s.size())) ||
                    s != Texto_Largo(500 + m, a * 100 + m))
                    ++fallos[t];
            }
        });
    for (std::thread& h : hilos) h.join();
    EXPECT_EQ(fallos, std::vector<int>(4, 0));
}

TEST_F(Zip, ArchiveThatLiesAboutSizesIsRefused) {
    const std::string datos = Texto_Largo(1000, 5);
    Crea_Zip(Ruta("lie.zip"), {{"big.bin", datos, 0}, {"ok.bin", "fine", 0}});
    // The central directory claims a huge uncompressed size for the first member.
    std::string z = Contenido(Ruta("lie.zip"));
    // This signature starts an entry of the central directory, and the first one found belongs to
    // big.bin. The stored data consists of letters and cannot contain it.
    size_t cd = z.find("PK\x01\x02");
    ASSERT_NE(cd, std::string::npos);
    const char grande[4] = {'\xF0', '\xFF', '\xFF', '\x7F'};
    // The uncompressed size is the four-byte little-endian field at offset 24 of the entry. These
    // bytes read as 0x7FFFFFF0, 2147483632, while the member really has 1000.
    z.replace(cd + 24, 4, grande, 4);
    // The temporary stream is closed at the end of this statement, so the altered archive is
    // complete on disk before it is opened.
    std::ofstream(Ruta("lie.zip"), std::ios::binary) << z;

    TFicheroKVX f;
    EXPECT_FALSE(f.Abre((Ruta("lie.zip") + "!\\big.bin").c_str(), ABRE_LECTURA | ABRE_BINARIO | ABRE_CACHE));
    // Extraction to a file must refuse the same member, not just the cached open.
    EXPECT_FALSE(Desenzipa_Fichero(Ruta("lie.zip").c_str(), "big.bin", Ruta("out.bin").c_str(), false));
    // The refusal concerns one member: its neighbour in the same archive still opens, with the
    // same file object that has just failed.
    ASSERT_TRUE(f.Abre((Ruta("lie.zip") + "!\\ok.bin").c_str(), ABRE_LECTURA | ABRE_BINARIO));
    EXPECT_EQ(Lee_Todo(f), "fine");
}

// ---- blocks in memory -------------------------------------------------------------------------------

// ---- damaged members -------------------------------------------------------------------------------

// Text lines with comments, varied enough that deflate codes them with its own tables.
std::string Texto_Lineas(int n) {
    std::string s;
    // A fixed seed and unsigned arithmetic, which wraps by definition, make the text repeatable. A
    // shorter text is the beginning of a longer one, and the damage test uses this to know the
    // first line.
    unsigned x = 7;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s += "line " + std::to_string(i) + " value " + std::to_string(x % 99991) + " ; note " +
             std::to_string(x % 313) + "\r\n";
    }
    return s;
}

// Whether minizip itself fails to inflate the member.
bool Inflado_Falla(const std::string& zip, const char* miembro) {
    unzFile z = unzOpen64(zip.c_str());
    if (!z) return false;
    bool falla = false;
    if (unzLocateFile(z, miembro, 0) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
        char b[4096];
        int r;
        // Positive results are byte counts, zero is the end and a negative value is an error, so
        // the sign of the last result gives the answer. The bytes themselves are dropped. An
        // archive or member that cannot be opened gives false, and so does a wrong checksum, which
        // minizip reports on closing.
        while ((r = unzReadCurrentFile(z, b, sizeof b)) > 0) {
        }
        falla = r < 0;
        unzCloseCurrentFile(z);
    }
    unzClose(z);
    return falla;
}

// A zip whose deflated member "model.txt" holds damaged compressed bytes past its first half: made
// with minizip, then the rest of the deflate stream overwritten with ones until inflating it fails.
void Crea_Zip_Danyado(const std::string& ruta) {
    Crea_Zip(ruta, {{"model.txt", Texto_Lineas(3000)}});
    unzFile z = unzOpen64(ruta.c_str());
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(unzLocateFile(z, "model.txt", 0), UNZ_OK);
    unz_file_info64 fi;
    ASSERT_EQ(unzGetCurrentFileInfo64(z, &fi, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
    ASSERT_EQ(unzOpenCurrentFile(z), UNZ_OK);
    // Where the compressed bytes begin in the archive file, behind the local header. minizip can
    // tell this just while the member is open.
    const size_t inicio = static_cast<size_t>(unzGetCurrentFileZStreamPos64(z));
    unzCloseCurrentFile(z);
    unzClose(z);
    std::ifstream entrada(ruta, std::ios::binary);
    // An untouched copy in memory; the attempts below start from it, so their damage does not add
    // up.
    const std::string sano((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    entrada.close();
    ASSERT_GT(fi.compressed_size, 2000u);
    // The first attempt spoils the second half of the compressed bytes and later ones start 37
    // bytes further on, with more than 64 bytes still to spoil. Ones may happen to decode without
    // an error, so the result is tried out each time. The first half and the archive's directory
    // stay as they were.
    for (size_t desde = fi.compressed_size / 2; desde + 64 < fi.compressed_size; desde += 37) {
        std::string d = sano;
        for (size_t i = desde; i < fi.compressed_size; ++i) d[inicio + i] = static_cast<char>(0xFF);
        std::ofstream(ruta, std::ios::binary | std::ios::trunc) << d;
        if (Inflado_Falla(ruta, "model.txt")) return;
    }
    FAIL() << "no damage made inflating fail";
}

// Every reader loop over a member whose compressed bytes are damaged ends at the damage, as at the
// end of the file, and the file reports the failure; with and without the read cache.
TEST_F(Zip, DamagedDeflatedMemberEndsEveryReaderWithItsError) {
    Crea_Zip_Danyado(Ruta("damaged.kmz"));
    const std::string nombre = Ruta("damaged.kmz") + "!\\model.txt";
    constexpr int kTope = 1000000;         // far more calls than the member has bytes
    using Lector = int (*)(TFicheroKVX&);  // one call of a reader: false when it reports the end
    struct Caso {
        const char* nombre;
        // Lambdas without captures convert to this plain function pointer, so the table needs no
        // other wrapper.
        Lector lee;
    } casos[] = {
        {"get_linea",
         [](TFicheroKVX& f) {
             DString s;
             // The line's length, or -1 at the end. A blank line has length 0 and must not stop
             // the loop.
             return int(f.get_linea(s) >= 0);
         }},
        {"get_linea_CR",
         [](TFicheroKVX& f) {
             DString s;
             return int(f.get_linea_CR(s));
         }},
        {"token",
         [](TFicheroKVX& f) {
             DString s;
             f >> s;
             return int(!s.IsEmpty());
         }},
        {"int32",
         [](TFicheroKVX& f) {
             int32_t v = 0;
             f >> v;
             // The stream operator has no return value for the end, so the file's error flag has
             // to stop this loop.
             return int(!f.Error_Lectura());
         }},
        {"Lee_Str_Hasta",
         [](TFicheroKVX& f) {
             DString s;
             return int(f.Lee_Str_Hasta(s, '\n'));
         }},
        {"Lee_Str_Hasta_alguno",
         [](TFicheroKVX& f) {
             DString s;
             char c = 0;
             return int(f.Lee_Str_Hasta_alguno(s, "\r\n", c));
         }},
        {"fgetc",
         [](TFicheroKVX& f) {
             f.fgetc();
             return int(!f.eof());
         }},
    };
    for (int flags : {0, ABRE_CACHE}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (flags ? " cached" : ""));
            // A new file per reader, since one that has met the damage stays at its end, as the
            // last two checks in the loop show.
            TFicheroKVX f;
            DString e;
            ASSERT_TRUE(f.Abre(nombre.c_str(), ABRE_LECTURA | ABRE_TEXTO | flags, &e)) << e.c_str();
            // The cap turns a reader that would loop for good into a failed check.
            int llamadas = 0;
            while (llamadas < kTope && c.lee(f)) ++llamadas;
            EXPECT_LT(llamadas, kTope);
            EXPECT_TRUE(f.eof());
            EXPECT_TRUE(f.Error_Datos());
            EXPECT_TRUE(f.Error_Lectura());
            std::string t = f.Texto_Error_Datos().c_str();
            EXPECT_NE(t.find("Error reading"), std::string::npos) << t;
            EXPECT_NE(t.find("damaged.kmz"), std::string::npos) << t;
            EXPECT_NE(t.find("damaged"), std::string::npos) << t;
            // Reading on after the failure still ends at once.
            DString s;
            EXPECT_EQ(f.get_linea(s), -1);
            EXPECT_FALSE(f.Lee_Str_Hasta(s, '\n'));
        }
    }
    // The lines before the damage are read as they are.
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre(nombre.c_str(), ABRE_LECTURA | ABRE_TEXTO));
    DString s;
    const std::string primera = Texto_Lineas(1);
    const std::string esperada = primera.substr(0, primera.find(" ;"));
    ASSERT_EQ(f.get_linea(s), static_cast<int>(esperada.size()));
    EXPECT_EQ(s.c_str(), esperada);
    // A sound member of a sound archive reports nothing.
    Crea_Zip(Ruta("sound.zip"), {{"model.txt", Texto_Lineas(300)}});
    TFicheroKVX g;
    ASSERT_TRUE(g.Abre((Ruta("sound.zip") + "!\\model.txt").c_str(), ABRE_LECTURA | ABRE_TEXTO));
    int n = 0;
    while (g.get_linea(s) >= 0) ++n;
    EXPECT_EQ(n, 300);
    EXPECT_FALSE(g.Error_Datos());
    EXPECT_TRUE(g.Texto_Error_Datos().IsEmpty());
}

TEST(ZipMemoria, DeflateAndInflateBlocks) {
    for (const std::string& bloque :
         {std::string(), std::string("x"), Texto_Largo(100000, 9), std::string(5000, '\0')}) {
        // Starting at -1 shows that the call really sets the length. Even the empty block gives
        // some compressed bytes.
        int32_t lc = -1;
        // The caller owns the returned array, which unique_ptr frees with delete[].
        std::unique_ptr<char[]> c(
            Enzipa_MEM_MEM_Tipo(1, bloque.data(), static_cast<int32_t>(bloque.size()), lc));
        ASSERT_NE(c, nullptr);
        ASSERT_GT(lc, 0);
        std::string vuelta(bloque.size() + 1, '#');
        // Goes in as the room available and comes back as the number of bytes inflated.
        int32_t ld = static_cast<int32_t>(bloque.size());
        ASSERT_TRUE(Desenzipa_MEM_MEM(c.get(), lc, vuelta.data(), ld));
        EXPECT_EQ(ld, static_cast<int32_t>(bloque.size()));
        EXPECT_EQ(vuelta.substr(0, bloque.size()), bloque);
        // One byte less than these blocks need would be a room of 0 or -1, so the shorter blocks
        // skip what follows.
        if (bloque.size() < 2) continue;
        // Too little room: failure, and the length stays as given.
        int32_t poco = static_cast<int32_t>(bloque.size()) - 1;
        EXPECT_FALSE(Desenzipa_MEM_MEM_Tipo(3, c.get(), lc, vuelta.data(), poco));
        EXPECT_EQ(poco, static_cast<int32_t>(bloque.size()) - 1);
        // A damaged block fails.
        std::string roto(c.get(), static_cast<size_t>(lc));
        // XOR with a nonzero value is sure to change a byte. The middle and the third byte are
        // different ones at these sizes; if they were the same, the second XOR would undo the
        // first.
        roto[roto.size() / 2] ^= 0x55;
        roto[2] ^= 0x55;
        int32_t l2 = static_cast<int32_t>(bloque.size());
        EXPECT_FALSE(Desenzipa_MEM_MEM(roto.data(), lc, vuelta.data(), l2));
    }
    int32_t l = 10;
    char d[10];
    EXPECT_FALSE(Desenzipa_MEM_MEM("not zlib", 8, d, l));
    // Failing on input that is no compressed block also leaves the length untouched.
    EXPECT_EQ(l, 10);
}

// ---- archive operations -----------------------------------------------------------------------------

class Progreso : public TMonitorProc {};
void Cancel_Prueba(void* ctx) {
    // Counts its calls in the int behind ctx. The test compares the function's address and the
    // pointer to see that the monitor got its own callback back.
    ++*static_cast<int*>(ctx);
}

TEST_F(Zip, WholeArchiveExtractionWithProgress) {
    const std::string grande = Texto_Largo(600000, 2);
    Crea_Zip(Ruta("all.zip"), {{"docs/", ""},
                               {"docs/deep/b.txt", "bee"},
                               {"README", "top file without extension"},
                               {"empty.txt", ""},
                               {"big.bin", grande},
                               {"pics/x.png", "png", 0}});
    Progreso m;
    int cancelado = 0;
    m.SetFuncCancel(Cancel_Prueba, &cancelado);
    DString error;
    const std::string destino = Ruta("out");
    ASSERT_TRUE(Desenzipa_Todo(Ruta("all.zip").c_str(), destino.c_str(), &error, &m)) << error.c_str();
    EXPECT_EQ(Contenido(destino + "/docs/deep/b.txt"), "bee");
    EXPECT_EQ(Contenido(destino + "/README"), "top file without extension");
    EXPECT_EQ(Contenido(destino + "/big.bin"), grande);
    EXPECT_EQ(Contenido(destino + "/pics/x.png"), "png");
    plat::TAtributos at;
    // Contenido would give an empty string for a missing file too, so the attributes are asked
    // for.
    ASSERT_TRUE(plat::Atributos((destino + "/empty.txt").c_str(), at));
    EXPECT_FALSE(at.carpeta);
    EXPECT_EQ(at.tamano, 0u);
    // Progress counts uncompressed bytes: 3 + 26 + 600000 + 3 = 600032. The folder entry and the
    // empty file add nothing.
    const int32_t total = static_cast<int32_t>(3 + 26 + grande.size() + 3);
    EXPECT_EQ(m.n_total.load(), total);
    EXPECT_EQ(m.n_hecho.load(), total);
    EXPECT_FLOAT_EQ(m.Porcentaje(), 100.0f);
    // docs/ is a folder and is not counted among the five.
    EXPECT_NE(std::string(m.GetTexto().c_str()).find("5 files"), std::string::npos) << m.GetTexto().c_str();
    // The cancel callback was set aside and is back.
    TFuncCancelMonitor f = nullptr;
    void* ctx = nullptr;
    m.GetFuncCancel(f, ctx);
    EXPECT_EQ(f, &Cancel_Prueba);
    EXPECT_EQ(ctx, &cancelado);

    // A monitor asking to stop ends the extraction.
    Progreso parar;
    // The request stands before the extraction starts, so the monitor's state is looked at and not
    // just a change during the work.
    parar.Cancelar();
    DString e2;
    EXPECT_FALSE(Desenzipa_Todo(Ruta("all.zip").c_str(), Ruta("out2").c_str(), &e2, &parar));
    EXPECT_STREQ(e2.c_str(), "Operation canceled");
}

TEST_F(Zip, HostileMemberNamesAreRefused) {
    Crea_Zip(Ruta("evil.zip"), {{"../evil1.txt", "x"},
                                {"/tmp/evil2.txt", "x"},
                                {"C:/evil3.txt", "x"},
                                {"ok/../../evil4.txt", "x"},
                                {"..\\evil5.txt", "x"},
                                {"good/fine.txt", "fine"}});
    // Two levels below the test's directory, so that names that climb would land inside it, where
    // they can be looked for: ok/../../evil4.txt would end up in box.
    const std::string destino = Ruta("box/inner");
    DString error;
    // A refused name makes the whole result false, yet the other members are still extracted, as
    // good/fine.txt shows.
    EXPECT_FALSE(Desenzipa_Todo(Ruta("evil.zip").c_str(), destino.c_str(), &error, nullptr));
    EXPECT_EQ(Contenido(destino + "/good/fine.txt"), "fine");
    for (const char* n : {"box/evil1.txt", "evil1.txt", "box/evil4.txt", "evil4.txt", "box/evil5.txt"})
        EXPECT_FALSE(plat::Existe(Ruta(n).c_str())) << n;
    EXPECT_FALSE(plat::Existe("/tmp/evil2.txt"));
    // One log line per refused member, and nothing else logged.
    EXPECT_EQ(g_log.size(), 5u);
    for (const std::string& l : g_log) EXPECT_NE(l.find("Refused archive member"), std::string::npos) << l;
    EXPECT_NE(std::string(error.c_str()).find("../evil1.txt"), std::string::npos) << error.c_str();

    struct Caso {
        const char* nombre;
        bool seguro;
    } casos[] = {{"a/b.txt", true}, {"a/./b", true}, {"..", false},    {"a/..", false},  {"/a", false},
                 {"\\a", false},    {"c:x", false},  {"Z:\\x", false}, {"a..b/c", true}, {"", false}};
    // A name fails when it is empty, starts with a separator, has a drive letter or contains ".."
    // as a whole component. Dots inside a longer component, as in a..b, and a single dot between
    // separators pass.
    for (const Caso& c : casos) EXPECT_EQ(Nombre_Miembro_Seguro(c.nombre), c.seguro) << c.nombre;
}

// A tar stream made by hand: a header block per entry, data padded to 512 bytes, two zero blocks.
void Anyade_Tar(std::string& tar, const std::string& nombre, char tipo, const std::string& datos) {
    std::string h(512, '\0');
    // Replaces as many bytes as it inserts, so the header keeps its 512 bytes and the offsets
    // below hold.
    h.replace(0, std::min<size_t>(nombre.size(), 100), nombre.substr(0, 100));
    char tam[13];
    // The size field is octal text of eleven digits: 1300 becomes 00000002424. Checksum, mode and
    // date stay zero, and the extractor accepts such headers.
    std::snprintf(tam, sizeof(tam), "%011o", static_cast<unsigned>(datos.size()));
    h.replace(124, 11, tam, 11);
    h[156] = tipo;
    tar += h;
    tar += datos;
    // Fills up the last block: 1300 bytes leave 276 over, so 236 zeros follow. The outer modulo
    // gives 0 instead of 512 when the data already ends on a block.
    tar.append((512 - datos.size() % 512) % 512, '\0');
}
void Escribe_Gz(const std::string& ruta, const std::string& datos) {
    gzFile g = gzopen(ruta.c_str(), "wb");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(gzwrite(g, datos.data(), static_cast<unsigned>(datos.size())), static_cast<int>(datos.size()));
    gzclose(g);
}

TEST_F(Zip, TarGzFilesLandInOneFolderAndHostileNamesAreRefused) {
    std::string tar;
    const std::string largo = Texto_Largo(1300, 4);
    Anyade_Tar(tar, "pack/", '5', "");
    Anyade_Tar(tar, "pack/x", 'x', "30 path=pack/ignored/name.txt\n");  // an extended header with data
    Anyade_Tar(tar, "pack/sub/one.txt", '0', largo);
    // A zero byte as type is the older mark of an ordinary file, equal to '0'.
    Anyade_Tar(tar, "pack/two.txt", '\0', "two");
    tar.append(1024, '\0');
    Escribe_Gz(Ruta("p.tar.gz"), tar);
    ASSERT_TRUE(plat::Crea_Carpeta(Ruta("t").c_str()));
    ASSERT_TRUE(Desenzipa_TarGz(Ruta("p.tar.gz").c_str(), Ruta("t").c_str()));
    EXPECT_EQ(Contenido(Ruta("t/one.txt")), largo);
    EXPECT_EQ(Contenido(Ruta("t/two.txt")), "two");
    std::vector<plat::TEntradaCarpeta> hay;
    ASSERT_TRUE(plat::Lista_Carpeta(Ruta("t").c_str(), hay));
    // Just the two files: the folder entry and the extended header create nothing, and the folders
    // in the names are dropped.
    EXPECT_EQ(hay.size(), 2u);

    std::string malo;
    Anyade_Tar(malo, "../escape.txt", '0', "x");
    Anyade_Tar(malo, "/abs/escape2.txt", '0', "y");
    Anyade_Tar(malo, "fine.txt", '0', "fine");
    malo.append(1024, '\0');
    Escribe_Gz(Ruta("bad.tgz"), malo);
    ASSERT_TRUE(plat::Crea_Carpeta(Ruta("u").c_str()));
    EXPECT_FALSE(Desenzipa_TarGz(Ruta("bad.tgz").c_str(), Ruta("u").c_str()));
    EXPECT_EQ(Contenido(Ruta("u/fine.txt")), "fine");
    EXPECT_FALSE(plat::Existe(Ruta("u/escape.txt").c_str()));
    EXPECT_FALSE(plat::Existe(Ruta("u/escape2.txt").c_str()));
    // The first archive logged nothing, so both lines come from the two refused names.
    EXPECT_EQ(g_log.size(), 2u);

    // A stream cut inside a block fails.
    Escribe_Gz(Ruta("cut.tgz"), tar.substr(0, 700));
    EXPECT_FALSE(Desenzipa_TarGz(Ruta("cut.tgz").c_str(), Ruta("u").c_str()));
}

TEST_F(Zip, PlainTarRefusesHiddenNamesAndSizesBeyondTheArchive) {
    ASSERT_TRUE(plat::Crea_Carpeta(Ruta("v").c_str()));
    struct Caso {
        // A std::string, because one name goes on behind a NUL and needs its length given: 6
        // characters, the NUL, 7 more and the closing NUL make 15.
        std::string nombre;
        const char* descripcion;
    } casos[] = {{std::string(), "empty"},
                 {".", "dot"},
                 {"..", "dot dot"},
                 {"dir/.", "a folder's dot"},
                 {std::string("ok.ogg\0../../x", 15), "a NUL hiding a second name"}};
    for (const Caso& c : casos) {
        std::string tar;
        Anyade_Tar(tar, c.nombre, '0', "bad");
        Anyade_Tar(tar, "fine.ogg", '0', "fine");
        tar.append(1024, '\0');
        const std::string ruta = Ruta("h.tar");
        // Written without gzip; the same function has to read a plain tar.
        std::ofstream(ruta, std::ios::binary) << tar;
        EXPECT_FALSE(Desenzipa_TarGz(ruta.c_str(), Ruta("v").c_str())) << c.descripcion;
        EXPECT_EQ(Contenido(Ruta("v/fine.ogg")), "fine") << c.descripcion;
        std::vector<plat::TEntradaCarpeta> hay;
        ASSERT_TRUE(plat::Lista_Carpeta(Ruta("v").c_str(), hay));
        // Each round writes fine.ogg again into the same folder, so one entry means that the odd
        // name made no file in this round or an earlier one.
        EXPECT_EQ(hay.size(), 1u) << c.descripcion;
    }
    // A header claiming more bytes than the archive holds stops before any member is made.
    std::string tar;
    Anyade_Tar(tar, "huge.ogg", '0', "x");
    // Eleven octal sevens claim 8589934591 bytes, while the archive has 2048 in total.
    tar.replace(124, 11, "77777777777");
    tar.append(1024, '\0');
    std::ofstream(Ruta("huge.tar"), std::ios::binary) << tar;
    EXPECT_FALSE(Desenzipa_TarGz(Ruta("huge.tar").c_str(), Ruta("v").c_str()));
    EXPECT_FALSE(plat::Existe(Ruta("v/huge.ogg").c_str()));
}

TEST_F(Zip, CreateExtractAndSearchArchives) {
    std::ofstream(Ruta("one.txt")) << "first file with a needle inside";
    std::ofstream(Ruta("two.xml")) << "<a>needle</a>";
    std::ofstream(Ruta("empty.xml")) << "";
    Vector<DString> miembros, fuentes;
    for (const char* m : {"docs\\one.txt", "two.xml", "empty.xml"}) miembros.Anyade(DString(m));
    for (const char* f : {"one.txt", "two.xml", "empty.xml"}) fuentes.Anyade(DString(Ruta(f).c_str()));
    // Names and sources are paired by position: member i is filled from file i. Backslashes in a
    // name are stored as slashes, which the listing below confirms.
    ASSERT_TRUE(Enzipa_Ficheros(Ruta("made.zip").c_str(), miembros, fuentes));

    Vector<DString> nombres;
    ASSERT_TRUE(Lista_Zip(Ruta("made.zip").c_str(), nombres));
    ASSERT_EQ(nombres.Num_Elem(), 3);
    EXPECT_STREQ(nombres[0].c_str(), "docs/one.txt");
    EXPECT_FALSE(Lista_Zip(Ruta("none.zip").c_str(), nombres));

    EXPECT_TRUE(Desenzipa_Fichero(Ruta("made.zip").c_str(), "DOCS\\ONE.TXT", Ruta("x.txt").c_str(), false));
    EXPECT_EQ(Contenido(Ruta("x.txt")), "first file with a needle inside");
    EXPECT_FALSE(Desenzipa_Fichero(Ruta("made.zip").c_str(), "missing", Ruta("y.txt").c_str(), false));
    // With the last argument true a name that is not found still succeeds, and the output is the
    // content of docs/one.txt, the first member; with false the same name fails.
    EXPECT_TRUE(Desenzipa_Fichero(Ruta("made.zip").c_str(), "missing", Ruta("y.txt").c_str(), true));
    EXPECT_EQ(Contenido(Ruta("y.txt")), "first file with a needle inside");

    EXPECT_TRUE(Busca_Texto_En_Zip(Ruta("made.zip").c_str(), "xml", "needle"));
    // "first" occurs in the text file alone, so the search must keep to the extension given. The
    // next line shows that letter case counts in the text.
    EXPECT_FALSE(Busca_Texto_En_Zip(Ruta("made.zip").c_str(), "xml", "first"));
    EXPECT_FALSE(Busca_Texto_En_Zip(Ruta("made.zip").c_str(), "txt", "NEEDLE"));

    struct Visto {
        std::vector<std::string> nombres;
        std::string datos;
    } visto;
    // The callback is a lambda without captures, so its results travel through the context
    // pointer. The data is taken by its length t, not up to a NUL.
    int n = Recorre_Zip_Memoria(Ruta("made.zip").c_str(), &visto,
                                [](void* c, const char*, const char* m, int32_t t, const char* d) {
                                    auto* v = static_cast<Visto*>(c);
                                    v->nombres.emplace_back(m);
                                    v->datos += std::string(d, static_cast<size_t>(t));
                                });
    EXPECT_EQ(n, 2);  // the empty member is left out
    EXPECT_EQ(visto.nombres, (std::vector<std::string>{"docs/one.txt", "two.xml"}));
    EXPECT_EQ(visto.datos, "first file with a needle inside<a>needle</a>");

    Vector<DString> uno;
    uno.Anyade(DString("a"));
    // One name for three sources: lists of different length are rejected.
    EXPECT_FALSE(Enzipa_Ficheros(Ruta("bad.zip").c_str(), uno, fuentes));
}

// The members carry their files' modification times, in local time as zip dates are; two readers
// that are not ours read them back.
TEST_F(Zip, MembersCarryTheirFilesModificationTime) {
    std::ofstream(Ruta("a.txt")) << "a";
    struct tm l {};
    ASSERT_NE(strptime("2021-06-15 13:45:30", "%Y-%m-%d %H:%M:%S", &l), nullptr);
    // Lets mktime find out whether summer time applies. The zero from the initialiser would claim
    // standard time and move a June date by an hour in many zones.
    l.tm_isdst = -1;
    const time_t t = mktime(&l);
    struct utimbuf u {t, t};
    // The file gets the time before it is packed, since the archive takes it from the file. Its 30
    // seconds are even because zip dates count in steps of two.
    ASSERT_EQ(utime(Ruta("a.txt").c_str(), &u), 0);
    Vector<DString> miembros, fuentes;
    miembros.Anyade(DString("a.txt"));
    fuentes.Anyade(DString(Ruta("a.txt").c_str()));
    ASSERT_TRUE(Enzipa_Ficheros(Ruta("dated.zip").c_str(), miembros, fuentes));

    // Returns what the command prints. The callers add 2>&1, so a tool that fails or is missing
    // shows its message in the failed check.
    auto salida = [](const std::string& cmd) {
        std::string r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        char b[256];
        while (std::fgets(b, sizeof b, p)) r += b;
        pclose(p);
        return r;
    };
    const std::string zipinfo = salida("zipinfo -T '" + Ruta("dated.zip") + "' a.txt 2>&1");
    EXPECT_NE(zipinfo.find("20210615.134530"), std::string::npos) << zipinfo;
    const std::string python = salida("python3 -c \"import zipfile,sys; print(zipfile.ZipFile(sys.argv[1]).getinfo('a.txt').date_time)\" '" + Ruta("dated.zip") + "' 2>&1");
    EXPECT_EQ(python, "(2021, 6, 15, 13, 45, 30)\n");
}

// Blocks of memory as members, all of one date: the same blocks give the same archive, which an
// independent reader reads back.
TEST_F(Zip, MembersFromMemoryMakeTheSameArchiveTwice) {
    // The explicit length keeps the NUL inside the first member: 4 + 300 gives the 304 bytes
    // expected from the reader below.
    const std::vector<std::pair<std::string, std::string>> miembros = {
        {"icons/a.bmp", std::string("BM\0\x01", 4) + std::string(300, 'a')}, {"empty.txt", ""}, {"b.txt", "bee"}};
    struct tm l {};
    ASSERT_NE(strptime("2022-03-04 05:06:08", "%Y-%m-%d %H:%M:%S", &l), nullptr);
    l.tm_isdst = -1;
    const time_t t = mktime(&l);
    ASSERT_TRUE(Enzipa_Memoria(Ruta("m1.zip").c_str(), miembros, t));
    ASSERT_TRUE(Enzipa_Memoria(Ruta("m2.zip").c_str(), miembros, t));
    // Byte for byte equal, so nothing but the members and t may enter the archive, the current
    // time for instance.
    EXPECT_EQ(Contenido(Ruta("m1.zip")), Contenido(Ruta("m2.zip")));
    const std::string cmd = "python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                            "[print(i.filename, i.date_time, len(z.read(i))) for i in z.infolist()]\" '" +
                            Ruta("m1.zip") + "' 2>&1";
    std::string r;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char b[256];
        while (std::fgets(b, sizeof b, p)) r += b;
        pclose(p);
    }
    EXPECT_EQ(r,
              "icons/a.bmp (2022, 3, 4, 5, 6, 8) 304\n"
              "empty.txt (2022, 3, 4, 5, 6, 8) 0\n"
              "b.txt (2022, 3, 4, 5, 6, 8) 3\n");
    EXPECT_FALSE(Enzipa_Memoria(Ruta("no/such/folder/m.zip").c_str(), miembros, t));
}

TEST_F(Zip, TemporaryExtractionOfAnImageInAPack) {
    ASSERT_TRUE(plat::Crea_Carpeta(Ruta("icons").c_str()));
    Crea_Zip(Ruta("icons/pack.zip"), {{"x.bmp", "BMdata"}, {"dir/y.gif", "GIF89a"}});
    std::string extraido;
    {
        // The path treats pack as a folder although just pack.zip exists. The second argument
        // allows this step; the last case of the test passes false for the same path and finds
        // nothing.
        TDesenzipaTemporal t((Ruta("icons") + "\\pack\\x.bmp").c_str(), true, false, Ruta("").c_str());
        ASSERT_TRUE(t.hecho);
        extraido = t.temporal.nom_total();
        EXPECT_NE(extraido.find("temp.bmp"), std::string::npos) << extraido;
        EXPECT_EQ(Contenido(extraido), "BMdata");
        EXPECT_STREQ(t.archivo_nombre.c_str(), "pack.zip");
        // The resolved path names the archive where the request named a folder.
        EXPECT_STREQ(t.resultado.nom_total(), (Ruta("icons") + "\\pack.zip\\x.bmp").c_str());
    }
    // The destructor removes the extracted file. The name was copied to extraido beforehand
    // because t is gone here.
    EXPECT_FALSE(plat::Existe(extraido.c_str()));
    {
        TDesenzipaTemporal t((Ruta("icons/pack.zip") + "!\\DIR\\y.gif").c_str(), false, true,
                             Ruta("").c_str());
        ASSERT_TRUE(t.hecho);
        EXPECT_EQ(Contenido(t.temporal.nom_total()), "GIF89a");
        // With the third argument true the file keeps the member's name; in the case above it was
        // called temp.bmp.
        EXPECT_EQ(std::string(t.temporal.nom_fitx_ext()), "y.gif");
        // Keeps the file when t is destroyed; the fixture removes it with the directory.
        t.borrar = false;
        extraido = t.temporal.nom_total();
    }
    EXPECT_TRUE(plat::Existe(extraido.c_str()));
    TDesenzipaTemporal sin_zip((Ruta("icons") + "\\pack\\x.bmp").c_str(), false, false, Ruta("").c_str());
    EXPECT_FALSE(sin_zip.hecho);
}

}  // namespace

// ---- archives through the file utilities ----------------------------------------------------------

namespace {

// Adds nothing to the fixture; the tests just run under a suite name of their own.
class ZipUtilidades : public Zip {};

std::vector<std::string> Itera(const std::string& patron) {
    std::vector<std::string> r;
    TIteradorFitx it(TStringNomFitx(patron.c_str()));
    while (it.Siguiente()) r.push_back(std::string(it.Fitx_Actual.nom_total()) + (it.Es_Carpeta ? "/" : ""));
    // Sorted so that the checks do not depend on the order in which the iterator delivers. The
    // slash added above tells folders from files.
    std::sort(r.begin(), r.end());
    return r;
}

TEST_F(ZipUtilidades, MembersAreSeenListedAndIteratedByWildcard) {
    // The engine's start-up installs the zip reader for the file utilities.
    ASSERT_EQ(TFitxUtils::GetListadorArchivos(), Listador_Zip());
    const std::string zip = Ruta("icons.zip");
    Crea_Zip(zip, {{"x.png", "png"}, {"sub/y.png", "png2"}, {"sub/z.txt", "t"}, {"readme", "r"}});
    EXPECT_TRUE(TFitxUtils::Verifica_Existencia_Archivo(TStringNomFitx((zip + "!\\x.png").c_str())));
    EXPECT_TRUE(TFitxUtils::Verifica_Existencia_Archivo(TStringNomFitx((zip + "!/SUB/Y.PNG").c_str())));
    EXPECT_FALSE(TFitxUtils::Verifica_Existencia_Archivo(TStringNomFitx((zip + "!\\none.png").c_str())));
    // The pattern also reaches files in inner folders, and the result carries their path inside
    // the archive.
    EXPECT_EQ(Itera(zip + "!\\*.png"), (std::vector<std::string>{zip + "!\\sub\\y.png", zip + "!\\x.png"}));
    // The pattern is held against the last part of the name: y.png does not start with s, even
    // though its folder does. The next line shows that the folder itself matches "s*", while its
    // files do not.
    EXPECT_TRUE(Itera(zip + "!\\s*.png").empty());
    EXPECT_EQ(Itera(zip + "!\\s*"), std::vector<std::string>{zip + "!\\sub/"});
    Vector<DString> lista;
    ASSERT_TRUE(TFitxUtils::Lista_Archivos_Carpeta(TStringNomFitx(zip.c_str()), lista));
    // A minimum, since the list may hold the folder sub besides the four files.
    EXPECT_GE(lista.Num_Elem(), 4);
    // Something that is not an archive gives no listing.
    std::ofstream(Ruta("bad.zip")) << "not a zip";
    EXPECT_TRUE(Itera(Ruta("bad.zip") + "!\\*").empty());
}

}  // namespace
