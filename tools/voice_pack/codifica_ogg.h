// Ogg Vorbis encoding with libvorbisenc, shared by the voice-pack writer and the sound tests'
// fixtures. The program itself only decodes.
#pragma once
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <string>

namespace quorv_ogg {

// `muestras` frames of `canales` channels at `frecuencia` Hz as one complete Ogg Vorbis stream of
// the given VBR quality and stream serial; `muestra(canal, indice)` gives each sample in [-1, 1].
// The same input gives the same bytes.
template <class FMuestra>
std::string Codifica_Vorbis(int canales, int frecuencia, float calidad, int serie, int muestras,
                            FMuestra muestra) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, canales, frecuencia, calidad);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serie);
    std::string out;
    auto vuelca = [&](bool todo) {
        ogg_page og;
        while (todo ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.append(reinterpret_cast<const char*>(og.header), static_cast<size_t>(og.header_len));
            out.append(reinterpret_cast<const char*>(og.body), static_cast<size_t>(og.body_len));
        }
    };
    ogg_packet h, hc, hcode;
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    vuelca(true);
    for (int hecho = 0;;) {
        const int n = std::min(1024, muestras - hecho);
        if (n <= 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < canales; ++c) buf[c][i] = static_cast<float>(muestra(c, hecho + i));
            vorbis_analysis_wrote(&vd, n);
            hecho += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                vuelca(false);
            }
        }
        if (n <= 0) break;
    }
    vuelca(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace quorv_ogg
