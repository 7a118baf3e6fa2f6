// Ogg Vorbis to WAV: the header fields, the samples byte for byte against oggdec, the header as
// soxi reads it, and files that are not Ogg or stop short.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "routing/sound/ogg_wav.h"
#include "routing/tests/sonido_prueba.h"

using namespace prueba_sonido;

namespace {

// Encodes tones, converts them and checks the WAV three ways: header fields at their byte offsets,
// samples against oggdec, and the header as soxi prints it. Ejecuta returns the soxi output as
// text, or an empty string if the pipe cannot be opened, which then fails the comparison. The
// second test looks at what stays on disk after input that cannot be converted whole.
std::string Ejecuta(const std::string& orden) {
    std::string salida;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(orden.c_str(), "r"), pclose);
    if (!p) return salida;
    char b[256];
    while (std::fgets(b, sizeof(b), p.get())) salida += b;
    return salida;
}

class OggWav : public SonidoPrueba {};

TEST_F(OggWav, TheHeaderDescribesTheStreamAndTheDataIsOggdecs) {
    // The sample count is per channel, so 10000 stereo samples make 40000 data bytes.
    struct Caso {
        int canales, frecuencia, muestras;
    } casos[] = {{1, 22050, 22050}, {2, 44100, 10000}, {1, 8000, 300}};
    for (const Caso& c : casos) {
        const std::string ogg = Ruta("t.ogg"), wav = Ruta("t.wav"), ref = Ruta("ref.wav");
        Escribe(ogg, Codifica_Ogg(c.canales, c.frecuencia, c.muestras));
        ASSERT_TRUE(Convierte_OGG_a_WAV(ogg.c_str(), wav.c_str()));
        const std::string w = Lee(wav);
        // The reads at fixed offsets below need a whole header, so a shorter file ends the test
        // here.
        ASSERT_GE(w.size(), 44u);
        EXPECT_EQ(w.substr(0, 4), "RIFF");
        EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Le32(w, 16), 16u);
        EXPECT_EQ(Le16(w, 20), 1u);
        EXPECT_EQ(Le16(w, 22), c.canales);
        EXPECT_EQ(Le32(w, 24), static_cast<uint32_t>(c.frecuencia));
        EXPECT_EQ(Le32(w, 28), static_cast<uint32_t>(c.frecuencia * c.canales * 2));
        EXPECT_EQ(Le16(w, 32), c.canales * 2);
        EXPECT_EQ(Le16(w, 34), 16u);
        EXPECT_EQ(w.substr(36, 4), "data");
        // Both sizes must agree with the file: 22050 mono samples give 44100 at offset 40 and
        // 44136 at offset 4, which leaves out the first eight bytes.
        EXPECT_EQ(Le32(w, 40), w.size() - 44);
        EXPECT_EQ(Le32(w, 4), w.size() - 8);
        EXPECT_EQ(w.size() - 44, static_cast<size_t>(c.muestras) * c.canales * 2);
        // The independent decoder gives the same samples.
        ASSERT_EQ(std::system(("oggdec -Q -o '" + ref + "' '" + ogg + "'").c_str()), 0) << "oggdec is needed";
        const std::string r = Lee(ref);
        ASSERT_GE(r.size(), 44u);
        // Compares from the end of the reference, so the length of the header oggdec writes does
        // not matter.
        EXPECT_TRUE(r.substr(r.size() - (w.size() - 44)) == w.substr(44)) << c.frecuencia;
        // And sox reads our header as the stream's.
        EXPECT_EQ(Ejecuta("soxi -c '" + wav + "'"), std::to_string(c.canales) + "\n") << "soxi is needed";
        EXPECT_EQ(Ejecuta("soxi -r '" + wav + "'"), std::to_string(c.frecuencia) + "\n");
        EXPECT_EQ(Ejecuta("soxi -b '" + wav + "'"), "16\n");
        EXPECT_EQ(Ejecuta("soxi -s '" + wav + "'"), std::to_string(c.muestras) + "\n");
    }
}

TEST_F(OggWav, GarbageLeavesAnEmptyFileAndATruncatedStreamAValidHeader) {
    Escribe(Ruta("g.ogg"), "this is not an ogg stream at all, only words");
    EXPECT_FALSE(Convierte_OGG_a_WAV(Ruta("g.ogg").c_str(), Ruta("g.wav").c_str()));
    // A source that opens but is not Ogg leaves an empty output, while a missing source creates
    // none.
    EXPECT_TRUE(plat::Existe(Ruta("g.wav").c_str()));
    EXPECT_EQ(Lee(Ruta("g.wav")), "");
    EXPECT_FALSE(Convierte_OGG_a_WAV(Ruta("none.ogg").c_str(), Ruta("n.wav").c_str()));
    EXPECT_FALSE(plat::Existe(Ruta("n.wav").c_str()));

    // Cut well past the headers, which take the first few kilobytes.
    const std::string entero = Codifica_Ogg(1, 22050, 22050 * 8);
    Escribe(Ruta("cut.ogg"), entero.substr(0, entero.size() * 3 / 5));
    // The return value is left open here; what counts is that the header sizes match the samples
    // that were written.
    Convierte_OGG_a_WAV(Ruta("cut.ogg").c_str(), Ruta("cut.wav").c_str());
    const std::string w = Lee(Ruta("cut.wav"));
    ASSERT_GE(w.size(), 44u);
    EXPECT_EQ(Le32(w, 40), w.size() - 44);
    EXPECT_EQ(Le32(w, 28), 44100u);
    EXPECT_EQ(Le16(w, 32), 2u);
    EXPECT_GT(w.size(), 44u);
    // The whole eight seconds would be 352800 bytes, so the data has to be shorter than that.
    EXPECT_LT(w.size() - 44, 8u * 44100u);
}

}  // namespace
