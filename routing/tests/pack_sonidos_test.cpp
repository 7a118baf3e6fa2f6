// Voice packs: the choice of pack, the current folder emptied and filled, the marker, and packs that
// are missing, damaged or hostile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "routing/sound/pack_sonidos.h"
#include "routing/tests/sonido_prueba.h"

using namespace prueba_sonido;

namespace {

// Builds small tar packs under a scratch program folder, installs them with Instala_Pack_En and
// inspects what the current folder then holds. SetUp makes the folders and encodes one tone, which
// Pack reuses for its members; Actual lists the result. The marker current.ini ties the tests
// together: installing writes it and Pack_Sonidos_Instalado compares it with the wanted identity.
class PackSonidos : public SonidoPrueba {
  protected:
    void SetUp() override {
        SonidoPrueba::SetUp();
        for (const char* c : {"symbols", "symbols/sounds", "symbols/sounds/store", "symbols/sounds/current"})
            ASSERT_TRUE(plat::Crea_Carpeta(Ruta(c).c_str()));
        ogg_ = Codifica_Ogg(1, 22050, 2205);
    }
    // A pack of the named words, each a short tone, and any extra members given.
    void Pack(const char* nombre, std::vector<std::string> palabras) {
        std::string tar;
        // The members sit in a folder inside the tar, and installing drops it: voice/after.ogg
        // becomes after.wav.
        for (const std::string& p : palabras) Anyade_Tar(tar, "voice/" + p + ".ogg", ogg_);
        // Two zero blocks of 512 bytes mark the end of a tar.
        tar.append(1024, '\0');
        Escribe(Ruta(std::string("symbols/sounds/store/") + nombre), tar);
    }
    std::vector<std::string> Actual() const {
        std::vector<plat::TEntradaCarpeta> e;
        plat::Lista_Carpeta(Ruta("symbols/sounds/current").c_str(), e);
        std::vector<std::string> n;
        for (const plat::TEntradaCarpeta& x : e) n.push_back(x.nombre);
        // The order of a folder listing is not fixed, so the names are sorted before they are
        // compared.
        std::sort(n.begin(), n.end());
        return n;
    }
    std::string ogg_;
};

TEST_F(PackSonidos, ThePackIsUnpackedDecodedAndMarked) {
    Pack("en1.tar", {"after", "turnleft"});
    // A leftover file has to go before the new words come in, while the subfolder made next has to
    // stay.
    Escribe(Ruta("symbols/sounds/current/old.wav"), "old");
    ASSERT_TRUE(plat::Crea_Carpeta(Ruta("symbols/sounds/current/keep").c_str()));
    DString error;
    TResultadoPack r;
    ASSERT_TRUE(Instala_Pack_En(Ruta("").c_str(), DString("en\\1"), error, nullptr, &r)) << error.c_str();
    EXPECT_EQ(Actual(), (std::vector<std::string>{"after.wav", "current.ini", "keep", "turnleft.wav"}));
    EXPECT_EQ(Lee(Ruta("symbols/sounds/current/current.ini")), "en\\1");
    // Counts the decoded members only; the marker is not included.
    EXPECT_EQ(r.ficheros, 2);
    // The tone has 2205 mono samples of two bytes each, hence 4410 data bytes.
    EXPECT_EQ(Le32(Lee(Ruta("symbols/sounds/current/after.wav")), 40), 4410u);
    EXPECT_TRUE(Pack_Sonidos_Instalado(Ruta("").c_str(), DString("en\\1")));
    // The marker is compared exactly.
    EXPECT_FALSE(Pack_Sonidos_Instalado(Ruta("").c_str(), DString("EN\\1")));
    const std::vector<std::string> log = Registro();
    EXPECT_NE(std::find(log.begin(), log.end(), "init_Process_Current_Sound"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "fin_Process_Current_Sound"), log.end());
}

TEST_F(PackSonidos, TheOtherVoiceThenEnglishStandInAndTheMarkerKeepsTheRequest) {
    // An identity is the language, a backslash and the voice, so de\0 asks for de0.tar. Without it
    // the same language in another voice is taken, here de1.tar, and en1.tar only when the
    // language has no pack. An exact match such as fr2.tar wins over fr0.tar.
    struct Caso {
        const char* identidad;
        std::vector<std::string> packs;
        const char* elegido;
    } casos[] = {{"de\\0", {"de1.tar", "en1.tar"}, "de1.tar"},
                 {"de\\1", {"de0.tar", "en1.tar"}, "de0.tar"},
                 {"fr\\1", {"de1.tar", "en1.tar"}, "en1.tar"},
                 {"fr\\2", {"fr2.tar", "fr0.tar"}, "fr2.tar"}};
    for (const Caso& c : casos) {
        // Empties the store between cases, or a pack of the previous case could be chosen. The
        // asterisk stays outside the quotes so that the shell expands it.
        std::system(("rm -f '" + Ruta("symbols/sounds/store") + "'/*").c_str());
        for (const std::string& p : c.packs) Pack(p.c_str(), {p.substr(0, 3)});
        DString error;
        TResultadoPack r;
        ASSERT_TRUE(Instala_Pack_En(Ruta("").c_str(), DString(c.identidad), error, nullptr, &r)) << c.identidad;
        EXPECT_EQ(TStringNomFitx(r.pack).nom_fitx_ext(), std::string(c.elegido));
        // The marker holds the identity asked for and not the pack used, so the next check finds
        // it installed and does not repeat the substitution.
        EXPECT_EQ(Lee(Ruta("symbols/sounds/current/current.ini")), c.identidad);
        EXPECT_TRUE(Pack_Sonidos_Instalado(Ruta("").c_str(), DString(c.identidad)));
    }
}

TEST_F(PackSonidos, WithoutAPackTheWordsStay) {
    Escribe(Ruta("symbols/sounds/current/after.wav"), "word");
    Escribe(Ruta("symbols/sounds/current/current.ini"), "es\\1");
    Escribe(Ruta("symbols/sounds/current/blankfile"), "");
    // The check also has a side effect: it removes blankfile even when the answer is false.
    EXPECT_FALSE(Pack_Sonidos_Instalado(Ruta("").c_str(), DString("en\\1")));
    EXPECT_FALSE(plat::Existe(Ruta("symbols/sounds/current/blankfile").c_str()));
    DString error;
    EXPECT_FALSE(Instala_Pack_En(Ruta("").c_str(), DString("en\\1"), error, nullptr));
    EXPECT_STREQ(error.c_str(), "No sounds files");
    // The old words survive only if the pack is looked for before the current folder is emptied.
    EXPECT_EQ(Lee(Ruta("symbols/sounds/current/after.wav")), "word");
    EXPECT_EQ(Lee(Ruta("symbols/sounds/current/current.ini")), "es\\1");
}

TEST_F(PackSonidos, AHostileOrDamagedPackWritesNothingOutsideTheCurrentFolder) {
    // A step up to the parent, an absolute path and a bare parent name; each one makes the whole
    // pack fail, even though a good member comes before it.
    const std::vector<std::string> malos[] = {{"../escape.ogg"}, {"/tmp/abs.ogg"}, {".."}};
    for (const std::vector<std::string>& nombres : malos) {
        std::string tar;
        Anyade_Tar(tar, "good.ogg", ogg_);
        for (const std::string& n : nombres) Anyade_Tar(tar, n, "x");
        tar.append(1024, '\0');
        Escribe(Ruta("symbols/sounds/store/en1.tar"), tar);
        DString error;
        EXPECT_FALSE(Instala_Pack_En(Ruta("").c_str(), DString("en\\1"), error, nullptr)) << nombres[0];
        EXPECT_STREQ(error.c_str(), "No tar sounds files");
        EXPECT_FALSE(plat::Existe(Ruta("symbols/sounds/escape.ogg").c_str()));
        EXPECT_FALSE(plat::Existe("/tmp/abs.ogg"));
        std::vector<plat::TEntradaCarpeta> e;
        plat::Lista_Carpeta(Ruta("symbols/sounds").c_str(), e);
        EXPECT_EQ(e.size(), 2u);  // store and current
        // Without a marker, a refused pack cannot pass for an installed one later.
        EXPECT_FALSE(plat::Existe(Ruta("symbols/sounds/current/current.ini").c_str()));
    }
    // A member that is not Ogg gives an empty WAV and the others still go in.
    std::string tar;
    Anyade_Tar(tar, "bad.ogg", "garbage");
    Anyade_Tar(tar, "good.ogg", ogg_);
    tar.append(1024, '\0');
    Escribe(Ruta("symbols/sounds/store/en1.tar"), tar);
    DString error;
    // A member that fails to decode does not fail the installation.
    EXPECT_TRUE(Instala_Pack_En(Ruta("").c_str(), DString("en\\1"), error, nullptr));
    EXPECT_EQ(Lee(Ruta("symbols/sounds/current/bad.wav")), "");
    EXPECT_GT(Lee(Ruta("symbols/sounds/current/good.wav")).size(), 44u);
}

TEST_F(PackSonidos, TheIdentityFollowsTheLanguageAndTheVoiceSetting) {
    // Language 4 gives de and 30 gives en; the voice number follows the backslash.
    Config()->num_idioma = 4;
    Config()->voice = 0;
    EXPECT_STREQ(Identidad_Pack_Sonidos().c_str(), "de\\0");
    Config()->num_idioma = 30;
    Config()->voice = 1;
    EXPECT_STREQ(Identidad_Pack_Sonidos().c_str(), "en\\1");
}

}  // namespace
