/*
 * Checks TFitxUtils and TIteradorFitx against real files below the folder that CarpetaPrueba
 * supplies, reading the results back from disk. Archives and container files are faked:
 * ListadorPrueba answers for zip members and HookFitx for members of *.cskin files, so the
 * fixtures on disk need just a few bytes. Both fakes are reached through process-wide pointers,
 * which a test sets part-way through its body to compare behaviour before and after. The FitxUtils
 * fixture saves those pointers and puts them back, and clears the in-memory configuration that
 * some tests write.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/files/iterador_fitx.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "platform/files.h"

namespace {

using NombreFitx = TStringNomFitx;

// An archive listing over fixed entries, standing in for the zip reader.
class ListadorPrueba : public TListadorArchivos {
  public:
    // Name and is-folder flag. The archive tests depend on these exact entries: a full listing
    // counts three, and "sub" is the one folder.
    std::vector<std::pair<std::string, bool>> entradas{{"x.png", false}, {"sub/y.png", false}, {"sub", true}};
    // Entries are stored with forward slashes while tests name members with backslashes, so
    // "sub\y.png" is turned into "sub/y.png" before comparing. The folder flag is not looked at,
    // so "sub" would be found too.
    bool Existe_En_Zip(const TStringNomFitx& n) override {
        std::string m = n.SubFile();
        std::replace(m.begin(), m.end(), '\\', '/');
        for (auto& e : entradas)
            if (e.first == m) return true;
        return false;
    }
    bool Lista_Zip(const TStringNomFitx&, Vector<DString>& lista) override {
        for (auto& e : entradas) lista.Anyade(DString(e.first.c_str()));
        return true;
    }
    // One pass over the entries. It holds a reference to the lister, not a copy, so it must not
    // outlive it.
    class Listado : public TListadoArchivo {
      public:
        explicit Listado(const ListadorPrueba& l) : l_(l) {}
        bool Siguiente(DString& entrada, bool& carpeta) override {
            if (i_ >= l_.entradas.size()) return false;
            entrada = l_.entradas[i_].first.c_str();
            // The index advances here, after the name was read on the line before; swapping the
            // two lines would pair a name with the next entry's flag.
            carpeta = l_.entradas[i_++].second;
            return true;
        }
        const ListadorPrueba& l_;
        size_t i_ = 0;
    };
    // Each call gives a new object with its own position. No pointer to it is kept here, so
    // deleting it falls to the caller.
    TListadoArchivo* Abre_Listado(const TStringNomFitx&) override { return new Listado(*this); }
};

// A container hook over files named *.cskin: member "a.wav" is bytes 4-8, "b.txt" bytes 10-13.
class HookFitx : public TVirtualFatMultipleFiles {
  public:
    // Matches anywhere in the path, so "voice.cskin/a.wav" is recognised as well as "voice.cskin"
    // itself.
    bool Smell(const char* n) override { return std::strstr(n, ".cskin") != nullptr; }
    // The positions are fixed and the file is never read, so a fixture must have at least 14
    // bytes. In "HDR:hello:TAIL", offset 4 with size 5 is "hello" and offset 10 with size 4 is
    // "TAIL". For an unknown member off and tam are left untouched.
    bool Lee_Posiciones(TFicheroKVX*, const char*, const char* miembro, int64_t& off, int64_t& tam,
                        DString*) override {
        if (std::strcmp(miembro, "a.wav") == 0) {
            off = 4;
            tam = 5;
        } else if (std::strcmp(miembro, "b.txt") == 0) {
            off = 10;
            tam = 4;
        } else {
            return false;
        }
        return true;
    }
    // Gives full names, container path plus member, and not bare member names: "snd/voice.cskin"
    // yields "snd/voice.cskin/a.wav" and "snd/voice.cskin/b.txt".
    bool GetFileList(TFicheroKVX* f, const char* contenedor, Vector<TStringNomFitx>& lista) override {
        if (!f->Abierto()) return false;
        for (const char* m : {"/a.wav", "/b.txt"})
            lista.Anyade(TStringNomFitx((std::string(contenedor) + m).c_str()));
        return true;
    }
    bool OpenCachedFile(const char*, const char*, TFicheroKVX*, bool& fatal, DString*) override {
        fatal = false;
        return false;
    }
    void CloseDuplicate(const char*) override {}
    // Looks just at what follows the last slash. The container itself is not checked, so
    // "none.cskin/a.wav" passes here, and a name with no slash fails.
    bool Verifica_Existencia_Archivo_2(const char* n) override {
        const char* hoja = std::strrchr(n, '/');
        return hoja && (std::strcmp(hoja + 1, "a.wav") == 0 || std::strcmp(hoja + 1, "b.txt") == 0);
    }
};

// Fixture for the tests below. Its helpers turn names relative to the test folder into the types
// under test.
class FitxUtils : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        listador_previo_ = TFitxUtils::GetListadorArchivos();
        hook_previo_ = TFicheroKVX::GetContainerHook();
        // Starts with no archive reader, so a test can first show what happens without one and
        // then install its own.
        TFitxUtils::SetListadorArchivos(nullptr);
    }
    // The fakes are locals of the test bodies and are already destroyed when this runs, so the
    // global pointers must be restored before anything else uses them. It also runs after a failed
    // ASSERT has ended a test early.
    void TearDown() override {
        TFitxUtils::SetListadorArchivos(listador_previo_);
        TFicheroKVX::SetContainerHook(hook_previo_);
        Config_Memoria_Vacia();
        TStringNomFitx::Set_this_Path_de_AppData("");
        CarpetaPrueba::TearDown();
    }
    NombreFitx N(const std::string& rel) const { return NombreFitx(Ruta(rel).c_str()); }
    TListadorArchivos* listador_previo_ = nullptr;
    TVirtualFatMultipleFiles* hook_previo_ = nullptr;
    // Collects what a wildcard yields, marking folders with a trailing "/". Sorting is needed
    // because directories are read in no fixed order; it goes by byte value, so ".hidden.gpx"
    // comes before "B.GPX" and that before "a.gpx".
    std::vector<std::string> Itera(const std::string& patron, bool ocultos = false) {
        std::vector<std::string> r;
        TIteradorFitx it(NombreFitx(patron.c_str()));
        it.Con_Ocultos = ocultos;
        while (it.Siguiente())
            r.push_back(std::string(it.Fitx_Actual.nom_total()) + (it.Es_Carpeta ? "/" : ""));
        std::sort(r.begin(), r.end());
        return r;
    }
};

TEST_F(FitxUtils, ExistenceSeesFilesArchiveMembersAndContainerMembers) {
    Escribe(Ruta("f.txt"), "x");
    ASSERT_EQ(mkdir(Ruta("d").c_str(), 0755), 0);
    Escribe(Ruta("p.zip"), "PK");
    Escribe(Ruta("voice.cskin"), "HDR:hello:TAIL");
    EXPECT_TRUE(TFitxUtils::Verifica_Existencia_Archivo(N("f.txt")));
    EXPECT_FALSE(TFitxUtils::Verifica_Existencia_Archivo(N("d")));
    EXPECT_FALSE(TFitxUtils::Verifica_Existencia_Archivo(N("missing")));
    // True with no reader installed and a p.zip of two bytes that is no real archive, so this does
    // not depend on the member being found.
    EXPECT_TRUE(TFitxUtils::Es_Miembro_Zip(NombreFitx((Ruta("p.zip") + "!\\x.png").c_str())));
    // Without an archive reader members are not seen.
    EXPECT_FALSE(TFitxUtils::Verifica_Existencia_Archivo(NombreFitx((Ruta("p.zip") + "!\\x.png").c_str())));
    ListadorPrueba listador;
    TFitxUtils::SetListadorArchivos(&listador);
    EXPECT_TRUE(TFitxUtils::Verifica_Existencia_Archivo(NombreFitx((Ruta("p.zip") + "!\\x.png").c_str())));
    EXPECT_TRUE(
        TFitxUtils::Verifica_Existencia_Archivo(NombreFitx((Ruta("p.zip") + "!\\sub\\y.png").c_str())));
    EXPECT_FALSE(TFitxUtils::Verifica_Existencia_Archivo(NombreFitx((Ruta("p.zip") + "!\\z.png").c_str())));

    EXPECT_FALSE(TFitxUtils::Verifica_Existencia_Archivo(N("voice.cskin/a.wav")));
    HookFitx hook;
    TFicheroKVX::SetContainerHook(&hook);
    EXPECT_TRUE(TFitxUtils::Existe_Contenedor(N("voice.cskin/a.wav")));
    EXPECT_TRUE(TFitxUtils::Verifica_Existencia_Archivo(N("voice.cskin/a.wav")));
    // The container exists and is recognised, but it has a.wav and b.txt, not b.wav: the member is
    // checked too.
    EXPECT_FALSE(TFitxUtils::Verifica_Existencia_Archivo(N("voice.cskin/b.wav")));
    EXPECT_FALSE(TFitxUtils::Existe_Contenedor(N("none.cskin/a.wav")));
}

TEST_F(FitxUtils, FoldersAreCreatedWithTheirParentsButNeverAtTheTop) {
    // With true the last part is taken as a file name, so b and b/c are made but f.txt is not.
    // With false, as below, the whole name is a folder.
    EXPECT_TRUE(TFitxUtils::Crea_Directorio(N("b/c/f.txt"), true));
    EXPECT_TRUE(plat::Es_Carpeta(Ruta("b/c").c_str()));
    EXPECT_FALSE(plat::Existe(Ruta("b/c/f.txt").c_str()));
    // Device-style names too.
    std::string dev = Ruta("x") + "\\y\\z\\";
    EXPECT_TRUE(TFitxUtils::Crea_Directorio(NombreFitx(dev.c_str()), false));
    EXPECT_TRUE(plat::Es_Carpeta(Ruta("x/y/z").c_str()));
    EXPECT_TRUE(TFitxUtils::Crea_Directorio(N("x/y"), false));  // exists already
    // A missing folder directly under the root is refused, and so is a relative name with no
    // parent, which would otherwise land in the working directory.
    EXPECT_FALSE(TFitxUtils::Crea_Directorio(NombreFitx("/quorv_no_top_folder_here/b/"), false));
    EXPECT_FALSE(plat::Existe("/quorv_no_top_folder_here"));
    EXPECT_FALSE(TFitxUtils::Crea_Directorio(NombreFitx("quorv_relative_top"), false));
    EXPECT_FALSE(plat::Existe("quorv_relative_top"));

    // Only empty folders are removed, so z has to go before y could.
    EXPECT_FALSE(TFitxUtils::Borra_Carpeta(N("x/y")));  // not empty
    EXPECT_TRUE(TFitxUtils::Borra_Carpeta(N("x/y/z")));
}

TEST_F(FitxUtils, MovingDeletingAndAttributes) {
    Escribe(Ruta("a"), "A");
    Escribe(Ruta("b"), "B");
    EXPECT_FALSE(TFitxUtils::Move_File(N("a"), N("b")));  // never over an existing file
    EXPECT_EQ(Contenido(Ruta("b")), "B");
    EXPECT_TRUE(TFitxUtils::Rename_File(N("a"), N("c")));
    EXPECT_FALSE(plat::Existe(Ruta("a").c_str()));
    EXPECT_EQ(Contenido(Ruta("c")), "A");
    EXPECT_EQ(TFitxUtils::Tamanyo_Archivo(N("c")), 1u);
    // A missing file gives the same 0 as an empty one, so the size cannot be used to test
    // existence.
    EXPECT_EQ(TFitxUtils::Tamanyo_Archivo(N("missing")), 0u);
    EXPECT_FALSE(TFitxUtils::Es_Solo_Lectura(N("c")));
    ASSERT_EQ(chmod(Ruta("c").c_str(), 0444), 0);
    EXPECT_TRUE(TFitxUtils::Es_Solo_Lectura(N("c")));
    // The file is still mode 0444 here: being read-only does not prevent deletion.
    EXPECT_TRUE(TFitxUtils::Delete_File(N("c")));
    EXPECT_FALSE(TFitxUtils::Delete_File(N("c")));
    // The final true means fail if the target exists, hence the same call succeeding once and then
    // failing.
    EXPECT_TRUE(TFitxUtils::Copia_File(N("b"), N("d"), true));
    EXPECT_FALSE(TFitxUtils::Copia_File(N("b"), N("d"), true));
    EXPECT_EQ(Contenido(Ruta("d")), "B");

    uint64_t kb = 0;
    // None of these folders exist, so the answer has to come from the file system of an ancestor
    // that does.
    EXPECT_TRUE(TFitxUtils::Espacio_Libre_KB(N("not/yet/made.txt"), kb));
    EXPECT_GT(kb, 0u);
    EXPECT_TRUE(TFitxUtils::Hay_Espacio_KB(N("b"), 0));
    // UINT64_MAX / 2048 is 2^53 - 1 KB. Times 1024 that is just under 2^63 bytes, so the request
    // is beyond real disks yet does not overflow when turned into bytes.
    EXPECT_FALSE(TFitxUtils::Hay_Espacio_KB(N("b"), UINT64_MAX / 2048));
}

// A monitor that notes the progress it is told.
class MonitorNota : public TMonitorProc {
  public:
    // Called by the copying code as it advances. Cancelling from inside the call makes the stop
    // happen at a known amount of progress instead of depending on timing.
    void ActualizaBarras() override {
        hechos.push_back(n_hecho.load());
        if (cancela_en >= 0 && n_hecho.load() >= cancela_en) Cancelar();
    }
    std::vector<int> hechos;
    // Negative means never cancel.
    int cancela_en = -1;
};

TEST_F(FitxUtils, CopyingWithProgress) {
    std::string datos(1500000, '\0');
    // The bytes run through all 256 values, zero included, and repeat after 256, so text handling
    // or a block shifted by some other distance would show up in the comparison.
    for (size_t i = 0; i < datos.size(); ++i) datos[i] = static_cast<char>(i * 7);
    Escribe(Ruta("big.bin"), datos);
    MonitorNota m;
    DString e;
    ASSERT_TRUE(TFitxUtils::Copy_File(N("big.bin"), N("copy.bin"), &e, true, &m)) << e.c_str();
    // Compared inside EXPECT_TRUE so that a failure does not print 1.5 MB of binary data.
    EXPECT_TRUE(Contenido(Ruta("copy.bin")) == datos);
    // More than ten reports for 1,500,000 bytes means steps of roughly 150,000 bytes or less.
    ASSERT_GT(m.hechos.size(), 10u);
    EXPECT_TRUE(std::is_sorted(m.hechos.begin(), m.hechos.end()));
    EXPECT_EQ(m.hechos.back(), 1500000);
    EXPECT_STREQ(m.GetTexto().c_str(), "");

    // An existing target without overwrite is left alone.
    Escribe(Ruta("old.bin"), "old");
    // Leaving the target alone counts as success, so true does not mean that data was copied.
    EXPECT_TRUE(TFitxUtils::Copy_File(N("big.bin"), N("old.bin"), &e, false));
    EXPECT_EQ(Contenido(Ruta("old.bin")), "old");

    // A copy cancelled half-way leaves the old target as it was and no temporary.
    MonitorNota cancelado;
    // The first report at or above 700,000 of the 1,500,000 bytes cancels, when part of the data
    // has already been written.
    cancelado.cancela_en = 700000;
    EXPECT_FALSE(TFitxUtils::Copy_File(N("big.bin"), N("old.bin"), &e, true, &cancelado));
    EXPECT_EQ(Contenido(Ruta("old.bin")), "old");
    EXPECT_FALSE(plat::Existe(Ruta("old.bin.$$$").c_str()));

    struct Caso {
        const char* de;
        const char* a;
        const char* error;
    } casos[] = {{"missing.bin", "t.bin", "File not found "},
                 {"big.bin", "no/folder/t.bin", "Can't open file to write "}};
    for (const Caso& c : casos) {
        DString err;
        EXPECT_FALSE(TFitxUtils::Copy_File(N(c.de), N(c.a), &err, true));
        // rfind with position 0 is a starts-with test; whatever follows the fixed text is not
        // compared. The second case also shows that Copy_File does not create missing folders.
        EXPECT_EQ(std::string(err.c_str()).rfind(c.error, 0), 0u) << err.c_str();
    }

    // The files are equal here, and the result is true whether or not a copy was needed.
    EXPECT_TRUE(TFitxUtils::Copia_Si_Distinto(N("big.bin"), N("copy.bin")));
    Escribe(Ruta("copy.bin"), "short");
    EXPECT_TRUE(TFitxUtils::Copia_Si_Distinto(N("big.bin"), N("copy.bin")));
    EXPECT_TRUE(Contenido(Ruta("copy.bin")) == datos);
}

TEST_F(FitxUtils, FolderIterationByWildcard) {
    Escribe(Ruta("a.gpx"), "12345");
    Escribe(Ruta("B.GPX"), "1");
    Escribe(Ruta(".hidden.gpx"), "1");
    Escribe(Ruta("c.txt"), "1");
    Escribe(Ruta("noext"), "1");
    Escribe(Ruta("_splitold"), "1");
    ASSERT_EQ(mkdir(Ruta("d.gpx").c_str(), 0755), 0);
    // Case is ignored, folders match like files, and dot files are left out unless Con_Ocultos is
    // set.
    EXPECT_EQ(Itera(Ruta("*.gpx")),
              (std::vector<std::string>{Ruta("B.GPX"), Ruta("a.gpx"), Ruta("d.gpx") + "/"}));
    EXPECT_EQ(Itera(Ruta("*.gpx"), true), (std::vector<std::string>{Ruta(".hidden.gpx"), Ruta("B.GPX"),
                                                                    Ruta("a.gpx"), Ruta("d.gpx") + "/"}));
    // Device-style names, '?' and "*.*".
    std::string dev = dir_ + "\\?.txt";
    // The result keeps the separator used in the pattern, so the name comes back with a backslash.
    EXPECT_EQ(Itera(dev), std::vector<std::string>{dir_ + "\\c.txt"});
    // "*.*" does not require a dot: noext and _splitold count, along with a.gpx, B.GPX, c.txt and
    // the folder d.gpx. The hidden file does not.
    EXPECT_EQ(Itera(Ruta("*.*")).size(), 6u);
    EXPECT_EQ(Itera(Ruta("_split*")), std::vector<std::string>{Ruta("_splitold")});
    EXPECT_TRUE(Itera(Ruta("*.none")).empty());
    EXPECT_TRUE(Itera(Ruta("nowhere/*.*")).empty());

    utimbuf tiempos{1198483503, 1198483503};  // 2007-12-24 08:05:03 UTC
    ASSERT_EQ(utime(Ruta("a.gpx").c_str(), &tiempos), 0);
    TIteradorFitx it(N("a.*"));
    it.Con_Fecha = true;
    ASSERT_TRUE(it.Siguiente());
    EXPECT_EQ(it.Tamanyo, 5u);
    EXPECT_FALSE(it.Es_Carpeta);
    DString f;
    it.Fecha.Fecha_Hora_ISO(f);
    EXPECT_STREQ(f.c_str(), "2007-12-24 08:05:03");
    // Asked twice because an iterator that has ended must stay ended.
    EXPECT_FALSE(it.Siguiente());
    EXPECT_FALSE(it.Siguiente());

    Vector<DString> lista;
    EXPECT_TRUE(TFitxUtils::Lista_Archivos_Carpeta(NombreFitx(dir_.c_str()), lista));
    EXPECT_EQ(lista.Num_Elem(), 6);
}

TEST_F(FitxUtils, ArchiveIterationThroughTheListing) {
    Escribe(Ruta("p.zip"), "PK");
    std::string zip = Ruta("p.zip");
    EXPECT_TRUE(Itera(zip + "!\\*.png").empty());  // no archive reader
    ListadorPrueba listador;
    TFitxUtils::SetListadorArchivos(&listador);
    EXPECT_EQ(Itera(zip + "!\\*.png"), (std::vector<std::string>{zip + "!\\sub\\y.png", zip + "!\\x.png"}));
    // Either separator after "!" works, and results come back with backslashes.
    EXPECT_EQ(Itera(zip + "!/*.png"), (std::vector<std::string>{zip + "!\\sub\\y.png", zip + "!\\x.png"}));
    // The pattern is matched against the last part of the entry, not its whole path: "sub\y.png"
    // is found by "*.png" above but not by "s*.png", as its name is "y.png". "s*" then finds just
    // the folder.
    EXPECT_TRUE(Itera(zip + "!\\s*.png").empty());
    EXPECT_EQ(Itera(zip + "!\\s*"), std::vector<std::string>{zip + "!\\sub/"});
    Vector<DString> lista;
    EXPECT_TRUE(TFitxUtils::Lista_Archivos_Carpeta(NombreFitx(zip.c_str()), lista));
    EXPECT_EQ(lista.Num_Elem(), 3);
}

TEST_F(FitxUtils, ContainerMembersBecomePlainFilesAndTheirFoldersGo) {
    ASSERT_EQ(mkdir(Ruta("snd").c_str(), 0755), 0);
    Escribe(Ruta("snd/voice.cskin"), "HDR:hello:TAIL");
    HookFitx hook;
    TFicheroKVX::SetContainerHook(&hook);

    NombreFitx n = N("snd/voice.cskin/a.wav");
    // The name is passed by reference and rewritten to the extracted file. With no folder given,
    // that file lands beside the container.
    ASSERT_TRUE(TFitxUtils::Extrae_Miembro(n));
    EXPECT_STREQ(n.nom_total(), Ruta("snd/a.wav").c_str());
    EXPECT_EQ(Contenido(Ruta("snd/a.wav")), "hello");

    NombreFitx m = N("snd/voice.cskin/a.wav");
    // With a folder given, the file goes into a subfolder named "_split" plus the container's
    // name, and missing folders are created. That prefix is what Borra_Carpetas_Split looks for
    // below.
    ASSERT_TRUE(TFitxUtils::Extrae_Miembro(m, Ruta("out").c_str()));
    EXPECT_STREQ(m.nom_total(), Ruta("out/_splitvoice.cskin/a.wav").c_str());
    EXPECT_EQ(Contenido(Ruta("out/_splitvoice.cskin/a.wav")), "hello");

    // Names that are no members stay as they are.
    NombreFitx otro = N("snd/voice.cskin/b.wav");
    EXPECT_TRUE(TFitxUtils::Extrae_Miembro(otro));
    EXPECT_STREQ(otro.nom_total(), Ruta("snd/voice.cskin/b.wav").c_str());

    // The whole container.
    MonitorNota mon;
    DString e;
    ASSERT_TRUE(TFitxUtils::SplitFile(N("snd/voice.cskin"), N("all/"), false, &e, &mon)) << e.c_str();
    EXPECT_EQ(Contenido(Ruta("all/a.wav")), "hello");
    EXPECT_EQ(Contenido(Ruta("all/b.txt")), "TAIL");
    // Progress here counts members, two of them, whereas Copy_File counts bytes.
    EXPECT_EQ(mon.n_hecho.load(), 2);
    Escribe(Ruta("all/b.txt"), "mine");
    // With false an existing file is kept and the call still succeeds.
    EXPECT_TRUE(TFitxUtils::SplitFile(N("snd/voice.cskin"), N("all/"), false, &e));
    EXPECT_EQ(Contenido(Ruta("all/b.txt")), "mine");
    Escribe(Ruta("plain.txt"), "x");
    EXPECT_FALSE(TFitxUtils::SplitFile(N("plain.txt"), N("all/"), true, &e));
    EXPECT_NE(std::string(e.c_str()).find("Source file must be multiple file "), std::string::npos);

    Escribe(Ruta("out/_splitloose"), "x");
    Escribe(Ruta("out/keep.txt"), "x");
    // Goes by the prefix alone, so the plain file _splitloose is removed as well as the folder and
    // its contents.
    EXPECT_TRUE(TFitxUtils::Borra_Carpetas_Split(N("out")));
    EXPECT_FALSE(plat::Existe(Ruta("out/_splitvoice.cskin").c_str()));
    EXPECT_FALSE(plat::Existe(Ruta("out/_splitloose").c_str()));
    EXPECT_TRUE(plat::Existe(Ruta("out/keep.txt").c_str()));
}

TEST_F(FitxUtils, TemporaryFilesAreUnpredictableExclusiveAndRecorded) {
    Config_EscribeString("Directorios", "Temporal", Ruta("tmp").c_str());
    Config_EscribeInt("Directorios", "num_temp", 7);
    // The counter is read again on first use after the globals restart.
    TFitxUtils::Libera_Globales();
    TFitxUtils::Inicia_Globales();
    std::set<std::string> nombres;
    {
        TRegistroTemporales r;
        // The counter starts at the configured 7 and is written back after use, so three names
        // take 7 to 9 and the setting then reads 10.
        for (int i = 7; i <= 9; ++i) {
            NombreFitx n;
            ASSERT_TRUE(TFitxUtils::Crea_Nombre_Temporal(r, n, "bmp"));
            std::string s = n.nom_total();
            EXPECT_TRUE(std::regex_match(
                s, std::regex(Ruta("tmp/TEMP") + std::to_string(i) + "_[A-Za-z0-9]{6}\\.bmp")))
                << s;
            struct stat st;
            ASSERT_EQ(stat(s.c_str(), &st), 0);
            // The file already exists, empty and open to its owner alone, when the name is
            // returned, so the name is taken from the start.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            EXPECT_EQ(st.st_size, 0);
            nombres.insert(s);
        }
        EXPECT_EQ(Config_LeeInt("Directorios", "num_temp", 0), 10);
        // An extension from outside cannot move the file elsewhere.
        NombreFitx fuera;
        ASSERT_TRUE(TFitxUtils::Crea_Nombre_Temporal(r, fuera, "/../../x"));
        EXPECT_STREQ(fuera.npath().c_str(), Ruta("tmp").c_str());

        // A registered name keeps its file name, in a folder of its own.
        NombreFitx reg;
        // Only "photo.jpg" survives from the given path. The previous name used number 10, so this
        // folder gets 11.
        TFitxUtils::Registra_Temporal(r, reg, NombreFitx("http/../../photo.jpg"));
        EXPECT_STREQ(reg.nom_fitx_ext(), "photo.jpg");
        EXPECT_TRUE(plat::Existe(reg.nom_total()));
        EXPECT_TRUE(std::regex_match(std::string(reg.npath().c_str()),
                                     std::regex(Ruta("tmp/TEMP11_[A-Za-z0-9]{6}"))));
        // Three bmp files, fuera and reg. The folder made for reg is not counted as an entry of
        // its own.
        EXPECT_EQ(r.Num_Elem(), 5);

        NombreFitx nuevo(Ruta("tmp/renamed.jpg").c_str());
        EXPECT_TRUE(TFitxUtils::Renombra_Temporal(r, reg, nuevo));
        EXPECT_FALSE(plat::Existe(reg.npath().c_str()));  // its folder went with it
        EXPECT_TRUE(r.Contiene(nuevo));
        // The first rename moved both the file and its record to nuevo, so the old name can no
        // longer be renamed.
        EXPECT_FALSE(TFitxUtils::Renombra_Temporal(r, reg, nuevo));

        TFitxUtils::Borra_Temporal(r, nuevo);
        EXPECT_FALSE(plat::Existe(nuevo.nom_total()));
        EXPECT_EQ(r.Num_Elem(), 4);
    }
    // The register's end deletes what it recorded.
    for (const std::string& s : nombres) EXPECT_FALSE(plat::Existe(s.c_str())) << s;
    // Also covers fuera, which is not in nombres.
    EXPECT_EQ(Itera(Ruta("tmp/*.*")).size(), 0u);

    // Without the setting, the temp folder of the application data serves.
    Config_Memoria_Vacia();
    TStringNomFitx::Set_this_Path_de_AppData(Ruta("data").c_str());
    ASSERT_EQ(mkdir(Ruta("data").c_str(), 0755), 0);
    TRegistroTemporales r;
    NombreFitx n;
    ASSERT_TRUE(TFitxUtils::Crea_Nombre_Temporal(r, n, ".txt"));
    // Only "data" was created above; its temp subfolder is made on demand.
    EXPECT_STREQ(n.npath().c_str(), Ruta("data/temp").c_str());
    TFitxUtils::Borra_Temporales(r);
    EXPECT_FALSE(plat::Existe(n.nom_total()));
    EXPECT_EQ(r.Num_Elem(), 0);
}

// Stands in for a count of memory already in use. contexto must point to a live int64_t; the
// second argument is ignored.
int64_t Extra(void* contexto, int64_t) {
    return *static_cast<int64_t*>(contexto);
}

TEST_F(FitxUtils, MemoryLimitsForMaps) {
    TLimiteMemoria l;
    // A default record sets no limit, so even the largest size fits.
    EXPECT_TRUE(TFitxUtils::Cabe_Mapa_En_Memoria(l, INT64_MAX));
    l.limite = 1000;
    EXPECT_TRUE(TFitxUtils::Cabe_Mapa_En_Memoria(l, 999));
    EXPECT_FALSE(TFitxUtils::Cabe_Mapa_En_Memoria(l, 1000));
    int64_t en_uso = 500;
    l.extra = Extra;
    l.contexto = &en_uso;
    // The amount from Extra is added and the total must stay below the limit: 500 + 499 = 999 fits
    // in 1000, 500 + 500 does not.
    EXPECT_TRUE(TFitxUtils::Cabe_En_Memoria(l, 499));
    EXPECT_FALSE(TFitxUtils::Cabe_En_Memoria(l, 500));
    // The setting replaces the record's limit.
    Config_EscribeInt("Mapa", "Maximum_MegaRAM_for_Maps", 10);
    // 10 MB is 10 * 1048576 = 10485760, and reaching the limit already fails. One byte less fits
    // although Extra still reports 500, so Cabe_Mapa_En_Memoria does not add that amount.
    EXPECT_FALSE(TFitxUtils::Cabe_Mapa_En_Memoria(l, 10485760));
    EXPECT_TRUE(TFitxUtils::Cabe_Mapa_En_Memoria(l, 10485759));
    EXPECT_GT(TFitxUtils::Memoria_Virtual_Libre(), 0u);
}

}  // namespace
