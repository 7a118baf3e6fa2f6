// The default voice data, made at build time from text tables (one line each: file name, a tab, what
// is said; "@tone HZ MS" is a plain tone instead of speech):
//
//   voice_pack pack VOICE TABLE OUT.tar    the voice pack: every entry spoken by espeak-ng, made mono
//                                          22,050 Hz 16-bit by sox, encoded as Ogg Vorbis and tarred
//                                          in name order with fixed times, so the pack is reproducible
//   voice_pack wavs VOICE TABLE OUTDIR     every entry as NAME.wav in the folder
//
// The texts are handed to espeak-ng as an argument, never through a shell.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/voice_pack/codifica_ogg.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kFrecuencia = 22050;
constexpr uint32_t kHoraFija = 1577836800u;  // 2020-01-01 00:00:00 UTC

struct TEntrada {
    std::string nombre, texto;
};

bool Lee_Tabla(const char* fichero, std::vector<TEntrada>& e) {
    std::ifstream f(fichero);
    if (!f) return false;
    std::string l;
    while (std::getline(f, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty() || l[0] == '#') continue;
        const size_t t = l.find('\t');
        if (t == std::string::npos || t == 0) {
            std::fprintf(stderr, "voice_pack: bad line in %s: %s\n", fichero, l.c_str());
            return false;
        }
        const std::string nombre = l.substr(0, t);
        // The names become file names: no folders, nothing hidden.
        if (nombre.find('/') != std::string::npos || nombre[0] == '.') return false;
        e.push_back({nombre, l.substr(t + 1)});
    }
    std::sort(e.begin(), e.end(), [](const TEntrada& a, const TEntrada& b) { return a.nombre < b.nombre; });
    return true;
}

bool Ejecuta(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "voice_pack: cannot run %s\n", argv[0]);
        return false;
    }
    int estado = 0;
    if (waitpid(pid, &estado, 0) != pid) return false;
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

std::string Lee(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

uint32_t Le32(const std::string& s, size_t p) {
    return static_cast<uint8_t>(s[p]) | (static_cast<uint8_t>(s[p + 1]) << 8) |
           (static_cast<uint8_t>(s[p + 2]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(s[p + 3])) << 24);
}

// The 16-bit mono samples of a WAV that sox wrote.
bool Muestras_WAV(const std::string& w, std::vector<int16_t>& m) {
    if (w.size() < 12 || w.compare(0, 4, "RIFF") || w.compare(8, 4, "WAVE")) return false;
    for (size_t p = 12; p + 8 <= w.size();) {
        const uint32_t tam = Le32(w, p + 4);
        if (!w.compare(p, 4, "data")) {
            const size_t n = std::min<size_t>(tam, w.size() - p - 8) / 2;
            m.resize(n);
            for (size_t i = 0; i < n; ++i)
                m[i] = static_cast<int16_t>(static_cast<uint8_t>(w[p + 8 + 2 * i]) |
                                            (static_cast<uint8_t>(w[p + 9 + 2 * i]) << 8));
            return true;
        }
        p += 8 + tam + (tam & 1);
    }
    return false;
}

std::vector<int16_t> Tono(int hz, int ms) {
    std::vector<int16_t> m(static_cast<size_t>(kFrecuencia) * ms / 1000);
    const size_t rampa = std::min<size_t>(m.size() / 4, 220);  // 10 ms in and out: no clicks
    for (size_t i = 0; i < m.size(); ++i) {
        double a = 0.5;
        if (i < rampa) a *= static_cast<double>(i) / rampa;
        if (m.size() - i < rampa) a *= static_cast<double>(m.size() - i) / rampa;
        m[i] = static_cast<int16_t>(std::lround(32767.0 * a * std::sin(2 * M_PI * hz * i / kFrecuencia)));
    }
    return m;
}

bool Muestras(const TEntrada& e, const char* voz, const fs::path& trabajo, std::vector<int16_t>& m) {
    int hz = 0, ms = 0;
    if (std::sscanf(e.texto.c_str(), "@tone %d %d", &hz, &ms) == 2) {
        if (hz < 1 || ms < 1 || ms > 60000) return false;
        m = Tono(hz, ms);
        return true;
    }
    const fs::path voz_wav = trabajo / (e.nombre + ".espeak.wav");
    const fs::path sox_wav = trabajo / (e.nombre + ".sox.wav");
    if (!Ejecuta({"espeak-ng", "-v", voz, "-w", voz_wav.string(), "--", e.texto})) return false;
    // No dither, so that the same text always gives the same samples.
    if (!Ejecuta({"sox", "-R", "-D", voz_wav.string(), "-r", std::to_string(kFrecuencia), "-c", "1", "-b", "16",
                  "-e", "signed-integer", sox_wav.string()}))
        return false;
    const bool ok = Muestras_WAV(Lee(sox_wav), m);
    fs::remove(voz_wav);
    fs::remove(sox_wav);
    return ok && !m.empty();
}

std::string WAV(const std::vector<int16_t>& m) {
    std::string h = "RIFF";
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) h += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto le16 = [&](uint16_t v) {
        h += static_cast<char>(v & 0xFF);
        h += static_cast<char>(v >> 8);
    };
    const uint32_t datos = static_cast<uint32_t>(m.size() * 2);
    le32(datos + 36);
    h += "WAVEfmt ";
    le32(16);
    le16(1);
    le16(1);
    le32(kFrecuencia);
    le32(kFrecuencia * 2);
    le16(2);
    le16(16);
    h += "data";
    le32(datos);
    for (int16_t s : m) le16(static_cast<uint16_t>(s));
    return h;
}

// Ogg Vorbis of the samples; the stream serial comes from the name, so the bytes are the same on
// every build.
std::string Ogg(const std::vector<int16_t>& m, const std::string& nombre) {
    uint32_t serie = 2166136261u;
    for (unsigned char c : nombre) serie = (serie ^ c) * 16777619u;
    return quorv_ogg::Codifica_Vorbis(1, kFrecuencia, 0.3f, static_cast<int>(serie & 0x7FFFFFFF),
                                      static_cast<int>(m.size()),
                                      [&](int, int i) { return m[static_cast<size_t>(i)] / 32768.0f; });
}

void Octal(char* campo, size_t ancho, uint64_t v) {
    std::snprintf(campo, ancho, "%0*" PRIo64, static_cast<int>(ancho - 1), v);
}

// A ustar member, owner root, mode 0644, the fixed time.
void Anyade_Tar(std::string& tar, const std::string& nombre, const std::string& datos) {
    char h[512] = {};
    std::memcpy(h, nombre.c_str(), std::min<size_t>(nombre.size(), 99));
    Octal(h + 100, 8, 0644);
    Octal(h + 108, 8, 0);
    Octal(h + 116, 8, 0);
    Octal(h + 124, 12, datos.size());
    Octal(h + 136, 12, kHoraFija);
    std::memset(h + 148, ' ', 8);
    h[156] = '0';
    std::memcpy(h + 257, "ustar", 6);
    std::memcpy(h + 263, "00", 2);
    unsigned suma = 0;
    for (unsigned char c : h) suma += c;
    std::snprintf(h + 148, 8, "%06o", suma);
    h[155] = ' ';
    tar.append(h, 512);
    tar += datos;
    tar.append((512 - datos.size() % 512) % 512, '\0');
}

int Uso() {
    std::fprintf(stderr, "usage: voice_pack pack VOICE TABLE OUT.tar | wavs VOICE TABLE OUTDIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return Uso();
    const std::string modo = argv[1];
    const char* voz = argv[2];
    std::vector<TEntrada> tabla;
    if (!Lee_Tabla(argv[3], tabla) || tabla.empty()) {
        std::fprintf(stderr, "voice_pack: cannot read %s\n", argv[3]);
        return 1;
    }
    const fs::path salida = argv[4];
    std::error_code ec;
    const fs::path trabajo = (modo == "pack" ? salida.parent_path() : salida) / ("_voice_pack_" + salida.filename().string());
    fs::create_directories(trabajo, ec);
    if (modo == "wavs") fs::create_directories(salida, ec);
    std::string tar;
    for (const TEntrada& e : tabla) {
        std::vector<int16_t> m;
        if (!Muestras(e, voz, trabajo, m)) {
            std::fprintf(stderr, "voice_pack: cannot make %s\n", e.nombre.c_str());
            fs::remove_all(trabajo, ec);
            return 1;
        }
        if (modo == "pack") {
            Anyade_Tar(tar, e.nombre + ".ogg", Ogg(m, e.nombre));
        } else if (modo == "wavs") {
            std::ofstream(salida / (e.nombre + ".wav"), std::ios::binary) << WAV(m);
        } else {
            fs::remove_all(trabajo, ec);
            return Uso();
        }
    }
    fs::remove_all(trabajo, ec);
    if (modo == "pack") {
        tar.append(1024, '\0');
        const fs::path temporal = salida.string() + ".tmp";
        std::ofstream(temporal, std::ios::binary) << tar;
        fs::rename(temporal, salida, ec);
        if (ec) return 1;
    }
    return 0;
}
