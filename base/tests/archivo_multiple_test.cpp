/*
 * Packs small containers with the packer tool in a temporary directory and reads their members
 * back through TFicheroKVX, using paths made of the container's path, a slash or backslash and the
 * member's name. The checks run from the exact bytes of the format to member lookup, reads that
 * share a container, a container replaced at its path, and damaged files. Opened containers are
 * remembered between opens in state shared by the tests, so the fixture empties that cache around
 * each one. A test packs first and opens afterwards, and compares what it reads with the strings
 * it packed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/files/archivo_multiple.h"
#include "base/files/fichero_kvx.h"
#include "platform/files.h"

namespace {

// Gives each test its own directory, dir_, and the helpers that write, pack and read inside it.
// Sheet names passed to the helpers are relative to that directory; Ruta makes them full paths.
class Contenedor : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        char plantilla[] = "/tmp/quorv_cont_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
        TArchivoMultipleRead::Vacia_Cache();
    }
    void TearDown() override {
        // The cache is emptied before the directory goes, so that no remembered container outlives
        // its file and the next test starts with none.
        TArchivoMultipleRead::Vacia_Cache();
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string Ruta(const std::string& hoja) const { return dir_ + "/" + hoja; }
    void Escribe(const std::string& hoja, const std::string& datos) const {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before a packer started afterwards reads it. An existing file is truncated.
        std::ofstream(Ruta(hoja), std::ios::binary) << datos;
    }
    static std::string Contenido(const std::string& ruta) {
        std::ifstream f(ruta, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // Packs the members (name, content) with the packer tool.
    void Empaqueta(const std::string& hoja,
                   const std::vector<std::pair<std::string, std::string>>& miembros) {
        // The single quotes keep the shell from touching spaces and backslashes, which lets a
        // member name such as sub\a.txt arrive intact. A name holding a single quote would break
        // the command.
        std::string cmd = std::string("'") + QUORV_EMPAQUETADOR + "' '" + Ruta(hoja) + "'";
        int i = 0;
        for (const auto& [nombre, datos] : miembros) {
            // Contents go through files src0, src1 and so on, since the packer takes name=path
            // pairs. A second call overwrites them, which is harmless because std::system returns
            // after the packer has finished.
            std::string fuente = "src" + std::to_string(i++);
            Escribe(fuente, datos);
            cmd += " '" + nombre + "=" + Ruta(fuente) + "'";
        }
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    // Sizes the string from the member and fills it with one read from the current position, so it
    // needs a file that has just been opened. An empty member skips the read. The check is an
    // EXPECT because the fatal ASSERT forms cannot be used in a function that returns a value.
    static std::string Lee_Todo(TFicheroKVX& f) {
        std::string s(static_cast<size_t>(f.FileSize64()), '\0');
        if (!s.empty()) {
            EXPECT_TRUE(f.LeeBytes(s.data(), static_cast<int>(s.size())));
        }
        return s;
    }
    static TVirtualFatMultipleFiles& Hook() { return *TFicheroKVX::GetContainerHook(); }
    std::string dir_;
};

const std::string kPagina = "<page name=\"main\">content of the page</page>";

// Compares the whole file byte by byte: a 38-byte header (26 of signature, 4 of version, 8 of
// index offset), then the member, then the index.
TEST_F(Contenedor, PackerWritesTheFormatExactly) {
    Empaqueta("p.cskin", {{"ab", "xyz"}});
    // The explicit lengths matter: these literals contain zero bytes, and a plain conversion from
    // a C string would stop at the first one.
    std::string esperado("QuorvGPS File Packet file\0", 26);
    esperado += std::string("\x01\x00\x00\x00", 4);
    esperado += std::string("\x37\x00\x00\x00\x00\x00\x00\x00", 8);  // index at 38 + 12 + 2 + 3
    // Member header: 8 bytes of data size (3) and 4 of name length (2), followed by the name
    // without terminator and the data.
    esperado += std::string("\x03\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00", 12) + "ab" + "xyz";
    // The index opens with a 4-byte marker and a 4-byte count of entries, here 1.
    esperado += std::string("\xBB\xAA\x34\x52\x01\x00\x00\x00", 8);
    // In an index entry the name length takes 2 bytes and the name does carry a terminator, unlike
    // in the member header; the length does not count it.
    esperado += std::string("\x02\x00", 2) + "ab" + std::string(1, '\0');
    // The entry's offset, 0x26 = 38, points to the member's header and not to its data; the size
    // that follows, 3, counts the data alone.
    esperado += std::string("\x26\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00", 16);
    EXPECT_EQ(Contenido(Ruta("p.cskin")), esperado);
}

TEST_F(Contenedor, MembersOpenByNameAndACaseMismatchFailsTheHeaderCheck) {
    Empaqueta("day.cskin",
              {{"page.xml", kPagina}, {"b.txt", "bee"}, {"empty.bin", ""}, {"Mixed.Case", "mc"}});
    const std::string c = Ruta("day.cskin");
    {
        TFicheroKVX f;
        DString e;
        ASSERT_TRUE(f.Abre((c + "\\page.xml").c_str(), ABRE_LECTURA | ABRE_BINARIO, &e)) << e.c_str();
        EXPECT_EQ(f.FileSize64(), static_cast<int64_t>(kPagina.size()));
        EXPECT_EQ(Lee_Todo(f), kPagina);
        EXPECT_TRUE(f.eof());
        TFicheroKVX g;
        // A forward slash separates the member as well as a backslash does.
        ASSERT_TRUE(g.Abre((c + "/Mixed.Case").c_str(), ABRE_LECTURA | ABRE_BINARIO));
        EXPECT_EQ(Lee_Todo(g), "mc");
    }
    // An empty member is empty, not the whole container.
    TFicheroKVX v;
    ASSERT_TRUE(v.Abre((c + "\\empty.bin").c_str(), ABRE_LECTURA | ABRE_BINARIO));
    EXPECT_EQ(v.FileSize64(), 0);
    EXPECT_TRUE(v.eof());
    char b;
    EXPECT_FALSE(v.LeeBytes(&b, 1));
    v.Cierra();

    // page.XML is in the index but not the stored name.
    EXPECT_TRUE(Hook().Verifica_Existencia_Archivo_2((c + "\\page.XML").c_str()));
    EXPECT_FALSE(Hook().Verifica_Existencia_Archivo_2((c + "\\none.xml").c_str()));
    // The two errors tell the stages apart. The index lookup ignores letter case, so page.XML is
    // found and then refused against the name in the member's header, while none.xml never gets
    // past the index.
    struct Caso {
        const char* miembro;
        const char* error;
    } casos[] = {{"page.XML", "File name error in MultipleFile"},
                 {"none.xml", "File Not found in MultipleFile"}};
    for (const Caso& k : casos) {
        TFicheroKVX f;
        DString e;
        EXPECT_FALSE(f.Abre((c + "\\" + k.miembro).c_str(), ABRE_LECTURA | ABRE_BINARIO, &e));
        EXPECT_STREQ(e.c_str(), k.error);
        EXPECT_FALSE(f.Abierto());
    }
    // The text mode reads members too.
    TFicheroKVX t;
    ASSERT_TRUE(t.Abre((c + "\\b.txt").c_str(), ABRE_LECTURA | ABRE_TEXTO));
    DString palabra;
    t >> palabra;
    EXPECT_STREQ(palabra.c_str(), "bee");
}

TEST_F(Contenedor, NestedMembersShareTheHandleAndTheOuterReadsOn) {
    std::string a, b;
    // Upper case against lower case, with periods of 26 and 23, makes a read from the wrong member
    // or the wrong position visible: at offset 100, a holds W and b holds i.
    for (int i = 0; i < 3000; ++i) a += static_cast<char>('A' + i % 26), b += static_cast<char>('a' + i % 23);
    Empaqueta("t.btrk", {{"a.bin", a}, {"b.bin", b}});
    TFicheroKVX outer;
    ASSERT_TRUE(outer.Abre((Ruta("t.btrk") + "\\a.bin").c_str(), ABRE_LECTURA | ABRE_BINARIO));
    char buf[100];
    ASSERT_TRUE(outer.LeeBytes(buf, 100));
    EXPECT_EQ(std::string(buf, 100), a.substr(0, 100));
    {
        TFicheroKVX inner;
        ASSERT_TRUE(inner.Abre((Ruta("t.btrk") + "\\b.bin").c_str(), ABRE_LECTURA | ABRE_BINARIO));
        EXPECT_EQ(Lee_Todo(inner), b);
        // A nested open that fails leaves the shared position and the saved one alone.
        TFicheroKVX mal;
        EXPECT_FALSE(mal.Abre((Ruta("t.btrk") + "\\A.BIN").c_str(), ABRE_LECTURA | ABRE_BINARIO));
    }
    // The inner reader went to the end of b.bin on the same handle, so the outer one has to return
    // to its own position, byte 100 of a.bin, before it reads.
    ASSERT_TRUE(outer.LeeBytes(buf, 100));
    EXPECT_EQ(std::string(buf, 100), a.substr(100, 100));
}

// A container packed again at its path while the program runs (a skin rewritten in place, as
// a packer or a copy does, within the same second and at the same size, or moved over the old one)
// is read anew once no member of it is open; a member still being read keeps the old file.
TEST_F(Contenedor, AContainerRewrittenAtItsPathIsReadAnewOnceNoMemberIsOpen) {
    const std::string m = Ruta("s.cskin") + "\\skin.xml";
    // The file is local to the lambda, so each call opens the member anew and leaves none open
    // behind it.
    auto lee = [&] {
        TFicheroKVX f;
        return f.Abre(m.c_str(), ABRE_LECTURA | ABRE_BINARIO) ? Lee_Todo(f) : std::string("(no member)");
    };
    const struct {
        const char* caso;
        bool mueve;  // written beside and moved over the old file, or truncated and written in place
    } casos[] = {{"in place", false}, {"moved over", true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // Both versions of the text have 13 characters, so the container keeps its size and a
        // change cannot be noticed by size alone.
        Empaqueta("s.cskin", {{"skin.xml", "version=\"440\""}});
        ASSERT_EQ(lee(), "version=\"440\"");
        TFicheroKVX abierto;
        ASSERT_TRUE(abierto.Abre(m.c_str(), ABRE_LECTURA | ABRE_BINARIO));
        if (k.mueve) {
            Empaqueta("n.cskin", {{"skin.xml", "version=\"439\""}});
            ASSERT_EQ(std::rename(Ruta("n.cskin").c_str(), Ruta("s.cskin").c_str()), 0);
        } else {
            Empaqueta("s.cskin", {{"skin.xml", "version=\"439\""}});
        }
        // The reader that has the member open reads on from the container it opened.
        if (k.mueve) {
            // Checked just for the move: a rename leaves the old file alive for whoever has it
            // open, while writing in place changes the very bytes that reader would get.
            EXPECT_EQ(Lee_Todo(abierto), "version=\"440\"");
        }
        abierto.Cierra();
        EXPECT_EQ(lee(), "version=\"439\"");
        // With the file gone the open must fail, and not be answered from the remembered
        // container. It also clears the path for the next case.
        std::remove(Ruta("s.cskin").c_str());
        EXPECT_EQ(lee(), "(no member)");
    }
}

TEST_F(Contenedor, AnotherThreadGetsItsOwnHandle) {
    std::string a(5000, 'a'), b(5000, 'b');
    // A mark at each seventh byte: blocks of 1000 are not a multiple of 7, so consecutive blocks
    // differ and a repeated or skipped one shows.
    for (size_t i = 0; i < a.size(); i += 7) a[i] = 'x', b[i] = 'y';
    Empaqueta("w.bwpt", {{"a.bin", a}, {"b.bin", b}});
    TFicheroKVX outer;
    ASSERT_TRUE(outer.Abre((Ruta("w.bwpt") + "\\a.bin").c_str(), ABRE_LECTURA | ABRE_BINARIO));
    char buf[1000];
    ASSERT_TRUE(outer.LeeBytes(buf, 1000));
    std::string leido_hilo;
    std::thread h([&] {
        for (int k = 0; k < 20; ++k) {
            TFicheroKVX f;
            if (!f.Abre((Ruta("w.bwpt") + "\\b.bin").c_str(), ABRE_LECTURA | ABRE_BINARIO)) return;
            leido_hilo = Lee_Todo(f);
            // A wrong read ends the loop and leaves the bad text in leido_hilo, which the main
            // thread examines after the join, when nobody else writes it.
            if (leido_hilo != b) return;
        }
    });
    std::string resto;
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(outer.LeeBytes(buf, 1000));
        resto.append(buf, 1000);
    }
    h.join();
    EXPECT_EQ(leido_hilo, b);
    // The first 1000 bytes were read before the thread started; these four blocks complete the
    // 5000 while it was opening and reading b.bin.
    EXPECT_EQ(resto, a.substr(1000, 4000));
}

TEST_F(Contenedor, ListsMembersAndReadsHmapPacksThroughTheirOwnHandle) {
    Empaqueta("c.cskin", {{"sub\\a.txt", "aa"}, {"b.txt", "bb"}});
    TFicheroKVX f;
    // ABRE_SISTEMA opens the container as an ordinary file, the form GetFileList receives along
    // with its path.
    ASSERT_TRUE(f.Abre(Ruta("c.cskin").c_str(), ABRE_LECTURA | ABRE_BINARIO | ABRE_SISTEMA));
    Vector<TStringNomFitx> lista;
    ASSERT_TRUE(Hook().GetFileList(&f, Ruta("c.cskin").c_str(), lista));
    ASSERT_EQ(lista.Num_Elem(), 2);
    // Sorted by name: "B.TXT" before "SUB\A.TXT"; only the member's file part is kept.
    EXPECT_STREQ(lista[0].nom_total(), Ruta("c.cskin/b.txt").c_str());
    EXPECT_STREQ(lista[1].nom_total(), Ruta("c.cskin/a.txt").c_str());

    Empaqueta("relief.hmap", {{"tile1", "first tile"}, {"tile2", "second"}});
    // The second pass repeats the open after the first reader has gone, so the pack must be
    // readable again and not just once.
    for (int k = 0; k < 2; ++k) {
        TFicheroKVX h;
        DString e;
        ASSERT_TRUE(h.Abre((Ruta("relief.hmap") + "\\tile2").c_str(), ABRE_LECTURA | ABRE_BINARIO, &e))
            << e.c_str();
        EXPECT_EQ(Lee_Todo(h), "second");
    }
    TFicheroKVX h;
    DString e;
    EXPECT_FALSE(h.Abre((Ruta("relief.hmap") + "\\tile3").c_str(), ABRE_LECTURA | ABRE_BINARIO, &e));
    EXPECT_NE(std::string(e.c_str()).find("File Not found in MultipleFile"), std::string::npos) << e.c_str();

    // A btrk name is a container even when no file exists.
    EXPECT_TRUE(Hook().Smell(Ruta("none.btrk").c_str()));
    EXPECT_FALSE(Hook().Smell(Ruta("none.cskin").c_str()));
    EXPECT_FALSE(Hook().Smell(Ruta("x.zip").c_str()));
    TFicheroKVX n;
    // Since the name alone makes it a container, the failure comes from opening the container and
    // not from looking up the member.
    EXPECT_FALSE(n.Abre((Ruta("none.btrk") + "\\a").c_str(), ABRE_LECTURA | ABRE_BINARIO, &e));
    EXPECT_NE(std::string(e.c_str()).find(" Error adding file to openedMultipleFiles"), std::string::npos);
}

// Patches little-endian bytes into a container.
void Parchea(std::string& s, size_t pos, uint64_t v, int n) {
    // Lowest byte first, whatever the machine's order: 0x5234AABC in 4 bytes is written BC AA 34
    // 52. The string is not extended, so pos + n must lie within it, and n is at most 8.
    for (int i = 0; i < n; ++i) s[pos + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}

TEST_F(Contenedor, BadHeadersAndLyingSizesAreRefused) {
    Empaqueta("good.btrk", {{"m.bin", "0123456789"}, {"n.bin", "abc"}});
    const std::string bueno = Contenido(Ruta("good.btrk"));
    // The index takes 8 bytes of marker and count plus 24 per entry (name length 2, name 5,
    // terminator 1, offset and size 16), 56 in all. The file has 141 bytes, so the index starts at
    // 85 and the first offset field is at 101.
    const size_t indice = bueno.size() - (8 + (2 + 5 + 1 + 16) * 2);
    const size_t primera = indice + 8 + 2 + 5 + 1;  // the first entry's offset field
    // Each row overwrites one field of the good container. Most damage the header or the index and
    // are refused when the container is opened; a member offset of 136, for example, leaves 5
    // bytes, too few for a 12-byte member header. The last two leave the index intact and alter
    // the header of m.bin at 38, whose size 10 becomes 11 or whose name length 5 becomes 4, so
    // they fail later with the member's own errors.
    struct Caso {
        const char* nombre;
        size_t pos;
        uint64_t valor;
        int bytes;
        const char* error;  // of opening m.bin
    } casos[] = {
        {"magic", 3, 'x', 1, " Error adding file"},
        {"version 2", 26, 2, 4, " Error adding file"},
        {"index offset below 10", 30, 9, 8, " Error adding file"},
        {"index offset past the end", 30, bueno.size(), 8, " Error adding file"},
        {"wrong marker", indice, 0x5234AABC, 4, " Error adding file"},
        {"count beyond the file", indice + 4, 0x10000000, 4, " Error adding file"},
        {"count above the entries", indice + 4, 3, 4, " Error adding file"},
        {"member offset past the end", primera, bueno.size() - 5, 8, " Error adding file"},
        {"member size past the end", primera + 8, 0x7FFFFFFFFFFF0000, 8, " Error adding file"},
        {"negative member size", primera + 8, static_cast<uint64_t>(-1), 8, " Error adding file"},
        {"member header size", 38, 11, 8, "File size error 1 in MultipleFile"},
        {"member header name length", 38 + 8, 4, 4, "File size error 2 in MultipleFile"},
    };
    int k = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::string s = bueno;
        Parchea(s, c.pos, c.valor, c.bytes);
        // A new name per row, so that no row can be answered from a container opened for an
        // earlier one.
        std::string hoja = "bad" + std::to_string(k++) + ".btrk";
        Escribe(hoja, s);
        TFicheroKVX f;
        DString e;
        EXPECT_FALSE(f.Abre((Ruta(hoja) + "\\m.bin").c_str(), ABRE_LECTURA | ABRE_BINARIO, &e));
        EXPECT_NE(std::string(e.c_str()).find(c.error), std::string::npos) << e.c_str();
        EXPECT_FALSE(f.Abierto());
        // The same checks guard the container read through its own handle.
        TArchivoMultipleRead r;
        TFicheroKVX g;
        ASSERT_TRUE(g.Abre(Ruta(hoja).c_str(), ABRE_LECTURA | ABRE_BINARIO | ABRE_SISTEMA));
        int64_t off = 0, tam = 0;
        EXPECT_FALSE(r.Lee_Posiciones(&g, Ruta(hoja).c_str(), "m.bin", off, tam, nullptr));
    }
    // After all the refusals, the undamaged container still opens and gives its second member.
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre((Ruta("good.btrk") + "\\n.bin").c_str(), ABRE_LECTURA | ABRE_BINARIO));
    EXPECT_EQ(Lee_Todo(f), "abc");
}

}  // namespace
