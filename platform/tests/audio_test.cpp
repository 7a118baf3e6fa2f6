// Sound output: the null sink's log and waits on an injected sleep, the stop flag, and a real play
// through SDL2's disk driver whose samples come out scaled by the gain.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/files.h"

namespace {

void Escribe_WAV(const std::string& ruta, const std::vector<int16_t>& muestras, int frecuencia) {
    auto le32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto le16 = [](std::string& s, uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    };
    const uint32_t datos = static_cast<uint32_t>(muestras.size() * 2);
    std::string h = "RIFF";
    le32(h, datos + 36);
    h += "WAVEfmt ";
    le32(h, 16);
    le16(h, 1);
    le16(h, 1);
    le32(h, static_cast<uint32_t>(frecuencia));
    le32(h, static_cast<uint32_t>(frecuencia) * 2);
    le16(h, 2);
    le16(h, 16);
    h += "data";
    le32(h, datos);
    for (int16_t m : muestras) le16(h, static_cast<uint16_t>(m));
    std::ofstream(ruta, std::ios::binary) << h;
}

std::string Lee(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::atomic<uint64_t> g_dormido{0};
std::atomic<bool>* g_parar_en = nullptr;
uint64_t g_parar_tras = 0;
void Espera_Falsa(uint32_t ms) {
    g_dormido += ms;
    if (g_parar_en && g_dormido >= g_parar_tras) g_parar_en->store(true);
}

class Audio : public ::testing::Test {
  protected:
    void SetUp() override {
        char plantilla[] = "/tmp/quorv_audio_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir = plantilla;
        programa = plat::Carpeta_Programa();
        plat::Set_Carpeta_Programa(dir.c_str());
        plat::Pon_Salida_Audio(plat::TSalidaAudio::kNula);
        plat::Pon_Espera_Audio(Espera_Falsa);
        plat::Pon_Volumen_Audio(0xFFFFFFFFu);
        g_dormido = 0;
        g_parar_en = nullptr;
    }
    void TearDown() override {
        plat::Pon_Espera_Audio(nullptr);
        plat::Pon_Salida_Audio(plat::TSalidaAudio::kAutomatica);
        plat::Pon_Volumen_Audio(0xFFFFFFFFu);
        plat::Set_Carpeta_Programa(programa.c_str());
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string dir, programa;
};

TEST_F(Audio, TheNullSinkLogsNameGainAndDurationAndWaitsThatLong) {
    Escribe_WAV(dir + "/tono.wav", std::vector<int16_t>(11025, 1000), 22050);  // 500 ms
    const uint32_t v = 52u * 65535u / 100u;
    plat::Pon_Volumen_Audio(v + (v << 16));
    EXPECT_EQ(plat::Duracion_WAV((dir + "/tono.wav").c_str()), 500);
    ASSERT_TRUE(plat::Reproduce_WAV((dir + "/tono.wav").c_str(), nullptr));
    EXPECT_EQ(g_dormido.load(), 500u);
    EXPECT_EQ(Lee(dir + "/audio.log"), "tono.wav 0.520 500\n");
    // A missing file is not heard and not logged.
    EXPECT_FALSE(plat::Reproduce_WAV((dir + "/nada.wav").c_str(), nullptr));
    std::ofstream(dir + "/basura.wav") << "not a wave";
    EXPECT_FALSE(plat::Reproduce_WAV((dir + "/basura.wav").c_str(), nullptr));
    EXPECT_EQ(Lee(dir + "/audio.log"), "tono.wav 0.520 500\n");
}

TEST_F(Audio, TheStopFlagEndsAPlayWithinOnePoll) {
    Escribe_WAV(dir + "/largo.wav", std::vector<int16_t>(22050 * 60, 0), 22050);  // one minute
    std::atomic<bool> parar{false};
    g_parar_en = &parar;
    g_parar_tras = 100;
    ASSERT_TRUE(plat::Reproduce_WAV((dir + "/largo.wav").c_str(), &parar));
    EXPECT_LE(g_dormido.load(), 110u);
}

TEST_F(Audio, TheDiskDriverReceivesTheSamplesScaledByTheGain) {
    const std::string raw = dir + "/sdl.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    plat::Pon_Espera_Audio(nullptr);
    plat::Pon_Salida_Audio(plat::TSalidaAudio::kSDL);
    std::vector<int16_t> m(4410);
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<int16_t>((i % 2 ? -1 : 1) * (8000 + static_cast<int>(i)));
    Escribe_WAV(dir + "/s.wav", m, 44100);
    plat::Pon_Volumen_Audio(32767u + (32767u << 16));  // half
    ASSERT_TRUE(plat::Reproduce_WAV((dir + "/s.wav").c_str(), nullptr));
    const std::string d = Lee(raw);
    auto muestra = [&](size_t i) {
        return static_cast<int16_t>(static_cast<uint8_t>(d[2 * i]) | (static_cast<uint8_t>(d[2 * i + 1]) << 8));
    };
    // SDL writes silence while the device is still paused, as long as the machine takes to queue
    // the sound: the sound starts at the first sample that is not silent.
    size_t inicio = 0;
    while (2 * inicio + 1 < d.size() && muestra(inicio) == 0) ++inicio;
    ASSERT_GE(d.size(), (inicio + m.size()) * 2);
    // The device keeps the file's format; every sample comes out halved, the last one too.
    for (size_t i = 0; i < m.size(); ++i)
        ASSERT_EQ(muestra(inicio + i), static_cast<int16_t>(static_cast<int64_t>(m[i]) * 32767 / 65535)) << i;
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
