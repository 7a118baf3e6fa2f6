// The shipped voice and guidance data of the program folder: every word and tone the program plays
// from "symbols/sounds/current" is in the English pack (decoded by oggdec) and installed there, the
// tones outside it are shipped, and the icon archives hold every member of the guidance table.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "base/files/zip_utils.h"
#include "routing/guidance/iconos_guia.h"
#include "routing/tests/ogg_prueba.h"

namespace {

// Builds the set of required words by running the guidance functions over ranges of codes and
// distances, so the set follows their tables instead of a list kept by hand. One test unpacks the
// pack into a scratch folder, decodes each word and looks for the same word among the installed
// files. Another compares the icon members with the listing of each archive. The last runs the
// command line tool and looks up the files it prints.
const std::string kDist = QUORV_DIST;

std::string Ejecuta(const std::string& orden) {
    std::string salida;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(orden.c_str(), "r"), pclose);
    if (!p) return salida;
    char b[512];
    while (std::fgets(b, sizeof(b), p.get())) salida += b;
    return salida;
}

// Every word file the guidance can ask for, and the tones the program plays from the same folder.
std::set<std::string> Palabras() {
    std::set<std::string> p;
    auto mete = [&](const Vector<TStringNomFitx>& l) {
        // The stem alone is kept, so one entry serves both for the .ogg in the pack and for the
        // installed .wav.
        for (int i = 0; i < l.Num_Elem(); ++i) p.insert(l[i].nom_fitx_sinext().c_str());
    };
    // The second code changes the words: 505 with 562 gives rbcross, takethe, rbexit1. A code
    // without words, such as 504, leaves its list empty and adds nothing.
    for (int codigo = 0; codigo <= 2100; ++codigo)
        for (int segundo : {0, 559, 560, 561, 562}) {
            Vector<TStringNomFitx> l;
            Palabras_Maniobra(codigo, l, segundo);
            mete(l);
        }
    for (int d = 0; d <= 3000; d += 5) {
        Vector<TStringNomFitx> l;
        Palabras_Distancia(d, l);
        mete(l);
    }
    for (const char* t : {"splimit", "Alarm1", "ruc", "gpsdsc", "300"}) p.insert(t);
    return p;
}

TEST(DatosVoz, ThePackHoldsEveryWordAndOggdecDecodesIt) {
    const std::string pack = kDist + "/symbols/sounds/store/en1.tar";
    const std::string tmp = std::string(QUORV_TEST_OUT) + "/datos_voz";
    std::system(("rm -rf '" + tmp + "' && mkdir -p '" + tmp + "'").c_str());
    ASSERT_EQ(std::system(("tar -xf '" + pack + "' -C '" + tmp + "'").c_str()), 0) << pack;
    for (const std::string& w : Palabras()) {
        const std::string ogg = tmp + "/" + w + ".ogg";
        // Each word overwrites the same x.wav, so a failed decode must end the test here;
        // otherwise the size check would measure the previous word.
        ASSERT_EQ(std::system(("oggdec -Q -o '" + tmp + "/x.wav' '" + ogg + "'").c_str()), 0) << w << " (needs oggdec)";
        EXPECT_GT(prueba_sonido::Lee(tmp + "/x.wav").size(), 1000u) << w;
        // Installed, decoded, in the program folder.
        EXPECT_GT(prueba_sonido::Lee(kDist + "/symbols/sounds/current/" + w + ".wav").size(), 44u) << w;
    }
    EXPECT_EQ(prueba_sonido::Lee(kDist + "/symbols/sounds/current/current.ini"), "en\\1");
    for (const char* f : {"blip1.wav", "symbols/sounds/current/gpsdsc.wav", "symbols/sounds/soundClick.wav",
                          "symbols/sounds/posokgps_en.wav", "symbols/sounds/errorgps_es.wav"})
        EXPECT_GT(prueba_sonido::Lee(kDist + "/" + f).size(), 44u) << f;
    std::system(("rm -rf '" + tmp + "'").c_str());
}

TEST(DatosVoz, BothIconArchivesHoldEveryMemberOfTheTable) {
    for (const char* a : {"navigation.zip", "navigation_night.zip"}) {
        Vector<DString> nombres;
        ASSERT_TRUE(Lista_Zip((kDist + "/symbols/" + a).c_str(), nombres)) << a;
        std::set<std::string> hay;
        for (int i = 0; i < nombres.Num_Elem(); ++i) hay.insert(nombres[i].c_str());
        // Codes without an icon give null and are skipped. The member name does not depend on the
        // theme, so both archives need the same names.
        for (int codigo = 0; codigo <= 2100; ++codigo)
            if (const char* m = Miembro_Icono_Maniobra(codigo)) {
                EXPECT_TRUE(hay.count(m)) << a << " " << m;
            }
    }
}

TEST(DatosVoz, EveryWordTheCommandNamesIsInstalled) {
    const std::string quorv = QUORV_HERRAMIENTA;
    for (const char* caso : {"349 553 561", "70 507", "1200 302", "2000 700", "50 402", "800 1700", "150 504"}) {
        const std::string s = Ejecuta(quorv + " sound words " + caso);
        ASSERT_NE(s.find("icon "), std::string::npos) << caso;
        size_t p = 0;
        int palabras = 0;
        // Takes the text between "word " and the line end: "word after.wav" gives after.wav. The
        // search then resumes past the prefix.
        for (size_t q; (q = s.find("word ", p)) != std::string::npos; p = q + 5) {
            const std::string w = s.substr(q + 5, s.find('\n', q) - q - 5);
            EXPECT_GT(prueba_sonido::Lee(kDist + "/symbols/sounds/current/" + w).size(), 44u) << caso << " " << w;
            ++palabras;
        }
        EXPECT_GT(palabras, 0) << caso;
    }
    // 504 has neither words nor icon, so the distance is not spoken either.
    EXPECT_EQ(Ejecuta(quorv + " sound words 50 504"), "icon -\n");
    EXPECT_EQ(Ejecuta(quorv + " sound words 349 553 561"),
              "word after.wav\nword 300.wav\nword meters.wav\nword rbcross.wav\nword turnleft.wav\nword "
              "rbexit3.wav\nicon navigation.zip/Roundpoint_3 navigation_night.zip/Roundpoint_3\n");
}

}  // namespace
