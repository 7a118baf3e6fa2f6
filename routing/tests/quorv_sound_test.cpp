// The inspection command's sound family against the independent tools (soxi, pngcheck), the voice
// pack's installation as a fresh program folder sees it, and the voice pack writer's reproducibility.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "routing/tests/sonido_prueba.h"

using namespace prueba_sonido;

namespace {

struct TSalida {
    int estado;
    std::string texto;
};

// The order goes through the shell with standard error folded into standard output, so results and
// error messages share one string. The status is -1 when the pipe can't be opened or when a signal
// ended the process, which no expected exit code matches.
TSalida Ejecuta(const std::string& orden) {
    std::string salida;
    FILE* p = popen((orden + " 2>&1").c_str(), "r");
    if (!p) return {-1, ""};
    char b[512];
    while (std::fgets(b, sizeof(b), p)) salida += b;
    // Reading to end of file comes first: the process can't block on a full pipe while pclose
    // waits for it.
    const int e = pclose(p);
    return {WIFEXITED(e) ? WEXITSTATUS(e) : -1, salida};
}

const std::string kQuorv = QUORV_HERRAMIENTA;

class QuorvSound : public SonidoPrueba {};

TEST_F(QuorvSound, Ogg2WavPrintsTheHeaderSoxiReads) {
    Escribe(Ruta("v.ogg"), Codifica_Ogg(1, 22050, 11025));
    const TSalida s = Ejecuta(kQuorv + " sound ogg2wav '" + Ruta("v.ogg") + "' '" + Ruta("v.wav") + "'");
    ASSERT_EQ(s.estado, 0) << s.texto;
    // With 16-bit mono samples of 2 bytes, 22050 a second make 44100 bytes a second, and the 11025
    // samples make the final 22050 data bytes.
    EXPECT_EQ(s.texto, "wav 1 22050 44100 2 16 22050\n");
    EXPECT_EQ(Ejecuta("soxi -t '" + Ruta("v.wav") + "'").texto, "wav\n") << "soxi is needed";
    EXPECT_EQ(Ejecuta("soxi -s '" + Ruta("v.wav") + "'").texto, "11025\n");
    Escribe(Ruta("g.ogg"), "garbage");
    const TSalida g = Ejecuta(kQuorv + " sound ogg2wav '" + Ruta("g.ogg") + "' '" + Ruta("g.wav") + "'");
    EXPECT_EQ(g.estado, 1);
    EXPECT_NE(g.texto.find("error: "), std::string::npos);
}

TEST_F(QuorvSound, InstallFillsAFreshFolderOnceAndThenReportsTheCurrentPack) {
    for (const char* c : {"symbols", "symbols/sounds", "symbols/sounds/store"})
        ASSERT_TRUE(plat::Crea_Carpeta(Ruta(c).c_str()));
    ASSERT_EQ(std::system(("cp '" + std::string(QUORV_DIST) + "/symbols/sounds/store/en1.tar' '" +
                           Ruta("symbols/sounds/store/") + "'")
                              .c_str()),
              0);
    const TSalida a = Ejecuta(kQuorv + " sound install '" + Ruta("") + "'");
    ASSERT_EQ(a.estado, 0) << a.texto;
    // Only the archive was copied in, so the current folder and its current.ini have to come from
    // this run. The second run finds them and reports instead of installing again.
    EXPECT_EQ(a.texto, "installed en\\1 en1.tar 42\n");
    EXPECT_EQ(Lee(Ruta("symbols/sounds/current/current.ini")), "en\\1");
    EXPECT_EQ(Ejecuta(kQuorv + " sound install '" + Ruta("") + "'").texto, "current en\\1\n");
    const TSalida n = Ejecuta(kQuorv + " sound install '" + Ruta("none") + "'");
    EXPECT_EQ(n.estado, 1);
}

TEST_F(QuorvSound, SignpostDrawsAPngThatPngcheckAccepts) {
    const TSalida s = Ejecuta(kQuorv + " sound signpost '4A1~Bxyz@Csecond line' '" + Ruta("s.png") + "'");
    ASSERT_EQ(s.estado, 0) << s.texto;
    int w = 0, h = 0, items = 0, lineas = 0;
    // The answer's line, wherever a sanitizer's report on standard error puts it.
    auto linea = [](const std::string& t) { return t.substr(std::min(t.find("signpost "), t.size())); };
    // When "signpost " is absent, find gives npos, min turns it into the text's length and substr
    // gives an empty string. sscanf then fails the assertion instead of substr throwing.
    ASSERT_EQ(std::sscanf(linea(s.texto).c_str(), "signpost %d %d %d %d", &w, &h, &items, &lineas), 4) << s.texto;
    EXPECT_GT(w, 20);
    EXPECT_EQ(items, 3);
    EXPECT_EQ(lineas, 2);
    const TSalida c = Ejecuta("pngcheck '" + Ruta("s.png") + "'");
    EXPECT_EQ(c.estado, 0) << c.texto << " (pngcheck is needed)";
    EXPECT_NE(c.texto.find(std::to_string(w) + "x" + std::to_string(h)), std::string::npos) << c.texto;
    // Twice the scale: the text doubles, the pictograms and gaps stay.
    const TSalida d = Ejecuta(kQuorv + " sound signpost '4A1~Bxyz@Csecond line' '" + Ruta("d.png") + "' --scale 2");
    int w2 = 0, h2 = 0;
    ASSERT_EQ(std::sscanf(linea(d.texto).c_str(), "signpost %d %d", &w2, &h2), 2) << d.texto;
    EXPECT_GT(w2, w);
    // The gap of 2 between the two lines doesn't scale: if the text takes 28, h is 30 and h2 is 56
    // + 2 = 58, which is 2 * 30 - 2.
    EXPECT_EQ(h2, 2 * h - 2);
}

TEST_F(QuorvSound, TheVoicePackIsTheSameOnEveryBuild) {
    const std::string pack = Ruta("en1.tar");
    const TSalida s = Ejecuta(std::string(QUORV_VOICE_PACK) + " pack en '" + QUORV_VOZ_EN + "' '" + pack + "'");
    ASSERT_EQ(s.estado, 0) << s.texto;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary archives.
    EXPECT_TRUE(Lee(pack) == Lee(std::string(QUORV_DIST) + "/symbols/sounds/store/en1.tar"));
}

}  // namespace
