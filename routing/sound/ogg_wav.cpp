/*
 * Decodes an Ogg Vorbis file with libvorbisfile and writes the samples straight into a WAV file
 * through a 1024-byte buffer. The header goes out twice: first with zero sizes to hold its 44
 * bytes, then again from the start once the amount of data is known. A write error makes the
 * result false, while a decoding error only ends the data.
 */
#include "routing/sound/ogg_wav.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/files.h"

namespace {

// Low byte first whatever the host's byte order, as RIFF needs: 0x1234 is stored as 34 12.
void Pon16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
void Pon32(unsigned char* p, uint32_t v) {
    Pon16(p, v & 0xFFFF);
    Pon16(p + 2, v >> 16);
}

// The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 more than the data: 1000 bytes
// of samples give 1036. Mono at 22050 Hz gives 44100 bytes a second and 2 bytes a frame.
bool Escribe_Cabecera(FILE* f, int canales, uint32_t frecuencia, uint32_t datos, bool final) {
    unsigned char h[44];
    const uint32_t c = static_cast<uint32_t>(canales);
    std::copy_n("RIFF", 4, h);
    Pon32(h + 4, final ? datos + 36 : 0);
    std::copy_n("WAVEfmt ", 8, h + 8);
    Pon32(h + 16, 16);
    Pon16(h + 20, 1);
    Pon16(h + 22, c);
    Pon32(h + 24, frecuencia);
    Pon32(h + 28, frecuencia * c * 2);
    Pon16(h + 32, c * 2);
    Pon16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    Pon32(h + 40, datos);
    return std::fwrite(h, 1, sizeof(h), f) == sizeof(h);
}

size_t Lee(void* p, size_t t, size_t n, void* f) {
    return std::fread(p, t, n, static_cast<FILE*>(f));
}
int Busca(void* f, ogg_int64_t o, int desde) {
    return fseeko(static_cast<FILE*>(f), static_cast<off_t>(o), desde);
}
long Posicion(void* f) {  // NOLINT: libvorbisfile's callback type
    return static_cast<long>(ftello(static_cast<FILE*>(f)));  // NOLINT
}

}  // namespace

bool Convierte_OGG_a_WAV(const char* fuente, const char* destino) {
    if (!fuente || !destino) return false;
    FILE* in = plat::Abre_Stream(fuente, "rb");
    if (!in) return false;
    FILE* out = plat::Abre_Stream(destino, "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    // The source stays ours to close: the callbacks have no close.
    ov_callbacks cb{Lee, Busca, nullptr, Posicion};
    OggVorbis_File vf;
    // When the open fails there is no decoder state to clear, so only the two streams are closed;
    // every later exit needs ov_clear too.
    if (ov_open_callbacks(in, &vf, nullptr, 0, cb) != 0) {
        std::fclose(out);
        std::fclose(in);
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        ov_clear(&vf);
        std::fclose(out);
        std::fclose(in);
        return false;
    }
    const int canales = info->channels;
    const uint32_t frecuencia = static_cast<uint32_t>(info->rate);
    bool ok = Escribe_Cabecera(out, canales, frecuencia, 0, false);
    uint32_t datos = 0;
    char buf[1024];
    // Leaves room for the 36 header bytes added to the RIFF size, so that sum cannot wrap in 32
    // bits.
    constexpr uint64_t kMaximo = std::numeric_limits<uint32_t>::max() - 36u;
    int seccion = 0;
    while (ok) {
        // Asks for little-endian, 2-byte, signed samples. Zero is the end of the stream and a
        // negative value an error; both leave the loop with ok unchanged.
        const int64_t n = ov_read(&vf, buf, sizeof(buf), 0, 2, 1, &seccion);
        if (n <= 0) break;
        if (static_cast<uint64_t>(datos) + static_cast<uint64_t>(n) > kMaximo) break;
        if (std::fwrite(buf, 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) ok = false;
        datos += static_cast<uint32_t>(n);
    }
    if (std::fseek(out, 0, SEEK_SET) != 0 || !Escribe_Cabecera(out, canales, frecuencia, datos, true)) ok = false;
    // Closing flushes what stdio still holds, so a full disk may show only here.
    if (std::fclose(out) != 0) ok = false;
    ov_clear(&vf);
    std::fclose(in);
    return ok;
}
