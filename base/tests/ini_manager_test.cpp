#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/ini/ini_manager.h"
#include "base/tests/carpeta_prueba.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

uint64_t g_tick = 0;
uint64_t Tick() {
    return g_tick;
}

class IniManager : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        programa_ = plat::Carpeta_Programa();
        // The defaults file lives in the program folder: the test's folder "prog".
        ASSERT_EQ(mkdir(Ruta("prog").c_str(), 0755), 0);
        TStringNomFitx::Set_this_Path_Exe(Ruta("prog/app").c_str());
        g_tick = 1000000;
        plat::Set_Fuente_Tick(Tick);
        ini_ = Ruta("gps.ini");
    }
    void TearDown() override {
        plat::Set_Fuente_Tick(nullptr);
        TStringNomFitx::Set_this_Path_Exe((programa_ + "/x").c_str());
        CarpetaPrueba::TearDown();
    }
    std::string Lee(TIniManager& m, const char* s, const char* k) {
        DString v;
        return m.Lee_Valor(v, s, k) ? std::string(v.c_str()) : std::string("<none>");
    }
    std::string programa_;
    std::string ini_;
};

TEST_F(IniManager, TheSettingsFileWinsOverItsDefaultsFile) {
    Escribe(ini_, "[Mapa]\r\nZoom=3\r\n");
    Escribe(Ruta("prog/gps.default"), "[Mapa]\r\nZoom=1\r\nSpeed=9\r\n[Otro]\r\nA=b\r\n");
    TIniManager m;
    ASSERT_TRUE(m.Abre(ini_.c_str()));
    EXPECT_TRUE(m.Abierto());
    EXPECT_EQ(Lee(m, "Mapa", "Zoom"), "3");
    EXPECT_EQ(Lee(m, "Mapa", "Speed"), "9");
    EXPECT_EQ(Lee(m, "Otro", "A"), "b");
    EXPECT_EQ(Lee(m, "Mapa", "Nada"), "<none>");
    m.Escribe_Valor("Mapa", "Speed", "5");
    EXPECT_EQ(Lee(m, "Mapa", "Speed"), "5");
    ASSERT_TRUE(m.Flush());
    EXPECT_EQ(Texto(ini_), "[Mapa]\r\nZoom=3\r\nSpeed=5\r\n");
    EXPECT_EQ(Texto(Ruta("prog/gps.default")), "[Mapa]\r\nZoom=1\r\nSpeed=9\r\n[Otro]\r\nA=b\r\n");
    // Saved safely: the old file is kept beside it and no temporary is left.
    EXPECT_EQ(Texto(ini_ + ".BAK"), "[Mapa]\r\nZoom=3\r\n");
    EXPECT_FALSE(plat::Existe((ini_ + ".$$$").c_str()));
}

TEST_F(IniManager, TheSyntaxAsRead) {
    Escribe(ini_,
            "orphan=1\n; comment\n[S]\nSpeed = 1\n;Hidden=2\nTrail=a b  \nnovalue\nSpeedMax=7\n"
            "[ S ]\nX=spaced\n[S]\nLate=1\n");
    TIniManager m;
    m.Abre(ini_.c_str());
    EXPECT_EQ(Lee(m, "S", "Speed"), "1");
    EXPECT_EQ(Lee(m, "S", "speed"), "<none>");  // keys compare case-sensitively
    EXPECT_EQ(Lee(m, "s", "Speed"), "<none>");
    EXPECT_EQ(Lee(m, "S", "SpeedMax"), "7");
    EXPECT_EQ(Lee(m, "S", "Trail"), "a b  ");
    EXPECT_EQ(Lee(m, "S", "Hidden"), "<none>");
    EXPECT_EQ(Lee(m, "S", "novalue"), "<none>");
    EXPECT_EQ(Lee(m, "S", "orphan"), "<none>");
    EXPECT_EQ(Lee(m, " S ", "X"), "spaced");
    EXPECT_EQ(Lee(m, "S", "Late"), "<none>");  // only the first section of a name is searched
    EXPECT_FALSE(m.Modificado());
}

TEST_F(IniManager, RewritingAValueKeepsEveryOtherKeyReadable) {
    const char* valores[] = {"a much longer value than before", "x", "12", "", "  "};
    for (const char* v : valores) {
        SCOPED_TRACE(v);
        Escribe(ini_, "[A]\r\nk1=12\r\nk2 = 34\r\n[B]\r\nk1=56\r\nk3=78\r\n");
        TIniManager m;
        m.Abre(ini_.c_str());
        m.Escribe_Valor("A", "k2", v);
        m.Escribe_Valor("B", "k3", v);
        m.Escribe_Valor("A", "k1", "12");  // the same value changes nothing
        EXPECT_EQ(Lee(m, "A", "k1"), "12");
        EXPECT_EQ(Lee(m, "B", "k1"), "56");
        // Leading blanks of a value are not kept by the syntax.
        std::string leido = std::string(v).find_first_not_of(' ') == std::string::npos ? "" : v;
        EXPECT_EQ(Lee(m, "A", "k2"), leido);
        EXPECT_EQ(Lee(m, "B", "k3"), leido);
        m.Escribe_Valor("B", "k1", "new");
        EXPECT_EQ(Lee(m, "B", "k1"), "new");
        EXPECT_EQ(Lee(m, "B", "k3"), leido);
        ASSERT_TRUE(m.Flush());
        TIniManager otra;
        otra.Abre(ini_.c_str());
        EXPECT_EQ(Lee(otra, "A", "k2"), leido);
        EXPECT_EQ(Lee(otra, "B", "k1"), "new");
        EXPECT_EQ(Lee(otra, "B", "k3"), leido);
    }
}

TEST_F(IniManager, NewKeysAndSectionsGoWhereTheyBelong) {
    Escribe(ini_, "[A]\r\nx=1\r\n[B]\r\ny=2");  // the last line has no line end
    TIniManager m;
    m.Abre(ini_.c_str());
    EXPECT_EQ(Lee(m, "B", "y"), "2");
    m.Escribe_Valor("A", "new", "3");
    m.Escribe_Valor("B", "z", "4");
    m.Escribe_Valor("C", "w", "5");
    m.Escribe_Valor("A", "x", "changed");
    EXPECT_EQ(std::string(m.Texto().c_str()),
              "[A]\r\nx=changed\r\nnew=3\r\n[B]\r\ny=2\r\nz=4\r\n[C]\r\nw=5\r\n");
    EXPECT_EQ(Lee(m, "B", "z"), "4");
    EXPECT_EQ(Lee(m, "C", "w"), "5");
    ASSERT_TRUE(m.Flush());
    EXPECT_EQ(Texto(ini_), "[A]\r\nx=changed\r\nnew=3\r\n[B]\r\ny=2\r\nz=4\r\n[C]\r\nw=5\r\n");
}

TEST_F(IniManager, SavingIsThrottledToOnceEveryTenSeconds) {
    Escribe(ini_, "[S]\r\nk=0\r\n");
    {
        TIniManager m;
        m.Abre(ini_.c_str());
        g_tick += 10001;
        m.Escribe_Valor("S", "k", "1");  // more than ten seconds after the start: saved at once
        EXPECT_EQ(Texto(ini_), "[S]\r\nk=1\r\n");
        EXPECT_FALSE(m.Modificado());
        g_tick += 5000;
        m.Escribe_Valor("S", "k", "2");
        g_tick += 5000;
        m.Escribe_Valor("S", "k", "3");
        EXPECT_EQ(Texto(ini_), "[S]\r\nk=1\r\n");
        EXPECT_TRUE(m.Modificado());
        g_tick += 1;
        m.Escribe_Valor("S", "k", "4");  // now ten seconds have passed
        EXPECT_EQ(Texto(ini_), "[S]\r\nk=4\r\n");
        m.Escribe_Valor("S", "k", "5");
        EXPECT_EQ(Texto(ini_), "[S]\r\nk=4\r\n");
    }
    // The destructor saves what was waiting.
    EXPECT_EQ(Texto(ini_), "[S]\r\nk=5\r\n");
}

TEST_F(IniManager, LongRunsOfLineEndsAreShortened) {
    Escribe(ini_, "[S]\r\n\r\n\r\n\r\nk=1\r\n\r\n\r\n");
    TIniManager m;
    m.Abre(ini_.c_str());
    EXPECT_EQ(Lee(m, "S", "k"), "1");
    EXPECT_TRUE(m.Modificado());  // the trailing run was cut
    ASSERT_TRUE(m.Flush());
    EXPECT_EQ(Texto(ini_), "[S]\r\n\r\nk=1\r\n\r\n");
}

TEST_F(IniManager, AValueWithLineBreaksCannotInjectAKey) {
    Escribe(ini_, "[S]\r\na=1\r\n");
    const std::string hostil = "x\r\n[Evil]\r\nowned=1\nb=2\rc=\\n";
    {
        TIniManager m;
        m.Abre(ini_.c_str());
        m.Escribe_Valor("S", "v", hostil.c_str());
        m.Escribe_Valor("S", "marked", "~esc~plain");  // looks escaped: escaped too
        EXPECT_EQ(Lee(m, "S", "v"), hostil);
        EXPECT_EQ(Lee(m, "S", "b"), "<none>");
        // Names that would break the structure are refused.
        m.Escribe_Valor("S\r\n[T]", "k", "1");
        m.Escribe_Valor("S", "k\r\nz", "1");
        m.Escribe_Valor("S", "k=z", "1");
        m.Escribe_Valor("S", "[T]", "1");
        m.Escribe_Valor("S]x", "k", "1");
    }
    TIniManager m;
    m.Abre(ini_.c_str());
    EXPECT_EQ(Lee(m, "S", "v"), hostil);
    EXPECT_EQ(Lee(m, "S", "marked"), "~esc~plain");
    EXPECT_EQ(Lee(m, "Evil", "owned"), "<none>");
    EXPECT_EQ(Lee(m, "S", "b"), "<none>");
    EXPECT_EQ(Lee(m, "S", "a"), "1");
    std::string t = Texto(ini_);
    EXPECT_EQ(t.find("\n[Evil]"), std::string::npos);
    EXPECT_EQ(t.find("\nowned"), std::string::npos);
    EXPECT_EQ(t.find("[T]"), std::string::npos);
    EXPECT_EQ(t.find("k="), std::string::npos);
}

TEST_F(IniManager, MissingFilesAlternativesAndUnwritablePlaces) {
    // A missing settings file is created; an alternative file is read in its place and saved
    // under the settings name.
    Escribe(Ruta("other.ini"), "[S]\r\nk=alt\r\n");
    {
        TIniManager m;
        m.Abre(ini_.c_str(), Ruta("other.ini").c_str());
        EXPECT_FALSE(m.Abierto());
        EXPECT_TRUE(m.Modificado());
        EXPECT_EQ(Lee(m, "S", "k"), "alt");
    }
    EXPECT_EQ(Texto(ini_), "[S]\r\nk=alt\r\n");
    EXPECT_EQ(Texto(Ruta("other.ini")), "[S]\r\nk=alt\r\n");

    const std::string nuevo = Ruta("new.ini");
    {
        TIniManager m;
        m.Abre(nuevo.c_str());
        EXPECT_TRUE(plat::Existe(nuevo.c_str()));
        EXPECT_EQ(Lee(m, "S", "k"), "<none>");
    }

    // Back to the shipped defaults.
    Escribe(Ruta("prog/gps.default"), "[S]\r\nk=default\r\n");
    {
        TIniManager m;
        m.Borra_y_Abre(ini_.c_str());
        EXPECT_EQ(Lee(m, "S", "k"), "default");
    }
    EXPECT_EQ(Texto(ini_), "");

    // A settings place that cannot be written keeps changes in memory and still gives defaults.
    const std::string imposible = Ruta("missing/gps.ini");
    TIniManager m;
    m.Abre(imposible.c_str());
    EXPECT_EQ(Lee(m, "S", "k"), "default");
    g_tick += 20000;
    m.Escribe_Valor("S", "k", "mine");
    EXPECT_EQ(Lee(m, "S", "k"), "mine");
    EXPECT_FALSE(m.Flush());
    EXPECT_TRUE(m.Modificado());
    ASSERT_EQ(mkdir(Ruta("missing").c_str(), 0755), 0);
    EXPECT_TRUE(m.Flush());
    EXPECT_EQ(Texto(imposible), "[S]\r\nk=mine\r\n");
}

TEST_F(IniManager, ManyThreadsReadAndWrite) {
    TIniManager m;
    m.Abre(ini_.c_str());
    std::vector<std::thread> hilos;
    for (int h = 0; h < 4; ++h)
        hilos.emplace_back([&m, h] {
            std::string s = "S" + std::to_string(h % 2);
            for (int i = 0; i < 200; ++i) {
                std::string k = "k" + std::to_string(h) + "_" + std::to_string(i);
                m.Escribe_Valor(s.c_str(), k.c_str(), std::to_string(i * 3).c_str());
                DString v;
                m.Lee_Valor(v, s.c_str(), k.c_str());
            }
        });
    for (auto& h : hilos) h.join();
    ASSERT_TRUE(m.Flush());
    TIniManager otra;
    otra.Abre(ini_.c_str());
    for (int h = 0; h < 4; ++h)
        for (int i = 0; i < 200; i += 37) {
            std::string s = "S" + std::to_string(h % 2),
                        k = "k" + std::to_string(h) + "_" + std::to_string(i);
            EXPECT_EQ(Lee(otra, s.c_str(), k.c_str()), std::to_string(i * 3));
        }
}

}  // namespace

namespace {

TEST_F(IniManager, SettingsFilesStayTheOwnersAndKeepTheirMark) {
    auto modo = [](const std::string& r) {
        struct stat st;
        return stat(r.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0u;
    };
    {
        TIniManager m;
        m.Abre(ini_.c_str());  // created
        EXPECT_EQ(modo(ini_), 0600u);
    }
    // A file without a byte-order mark is saved without one while it stays plain ASCII: a changed
    // value changes only its line. Older, wider files and backups become the owner's only.
    Escribe(ini_, "[A]\r\nx=1\r\ny=2\r\n");
    Escribe(ini_ + ".BAK", "old");
    ASSERT_EQ(chmod(ini_.c_str(), 0644), 0);
    ASSERT_EQ(chmod((ini_ + ".BAK").c_str(), 0644), 0);
    {
        TIniManager m;
        m.Abre(ini_.c_str());
        m.Escribe_Valor("A", "x", "3");
        ASSERT_TRUE(m.Flush());
    }
    EXPECT_EQ(Contenido(ini_), "[A]\r\nx=3\r\ny=2\r\n");
    EXPECT_EQ(modo(ini_), 0600u);
    EXPECT_EQ(modo(ini_ + ".BAK"), 0600u);
    // With a mark it keeps it.
    Escribe(ini_, "\xEF\xBB\xBF[A]\r\nx=1\r\n");
    {
        TIniManager m;
        m.Abre(ini_.c_str());
        m.Escribe_Valor("A", "x", "\xC3\xA9");
        ASSERT_TRUE(m.Flush());
    }
    EXPECT_EQ(Contenido(ini_), "\xEF\xBB\xBF[A]\r\nx=\xC3\xA9\r\n");
}

}  // namespace

namespace {

// In memory the store reads the file and its defaults and writes nothing, whether the file is there
// or not, through throttled saves, Flush and the end alike; a later Abre writes again.
TEST_F(IniManager, InMemoryTheSettingsFileIsReadAndNeverWritten) {
    Escribe(Ruta("prog/gps.default"), "[S]\r\nd=default\r\n");
    for (const bool existe : {true, false}) {
        SCOPED_TRACE(existe ? "file there" : "no file");
        ::unlink(ini_.c_str());
        if (existe) Escribe(ini_, "[S]\r\nk=file\r\n");
        {
            TIniManager m;
            ASSERT_TRUE(m.Abre_En_Memoria(ini_.c_str()));
            EXPECT_EQ(Lee(m, "S", "k"), existe ? "file" : "<none>");
            EXPECT_EQ(Lee(m, "S", "d"), "default");
            g_tick += 20000;
            m.Escribe_Valor("S", "k", "changed");
            m.Escribe_Valor("T", "n", "1");
            EXPECT_EQ(Lee(m, "S", "k"), "changed");
            EXPECT_EQ(Lee(m, "T", "n"), "1");
            EXPECT_TRUE(m.Flush());
            if (existe) EXPECT_EQ(Texto(ini_), "[S]\r\nk=file\r\n");
            else EXPECT_FALSE(plat::Existe(ini_.c_str()));
            // Opened again the usual way, the manager writes.
            if (!existe) continue;
            ASSERT_TRUE(m.Abre(ini_.c_str()));
            m.Escribe_Valor("S", "k", "saved");
            EXPECT_TRUE(m.Flush());
            EXPECT_EQ(Texto(ini_), "[S]\r\nk=saved\r\n");
            ::unlink(ini_.c_str());
            ASSERT_TRUE(m.Abre_En_Memoria(ini_.c_str()));
            m.Escribe_Valor("S", "k", "again");
        }
        // Neither the end nor anything before it made the file again.
        EXPECT_FALSE(plat::Existe(ini_.c_str()));
    }
}

}  // namespace
