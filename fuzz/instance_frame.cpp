// Frames a peer sends over the instance socket: read one after the other as the running instance
// reads them, each one re-encoded to the same bytes, and the admission of each checked against the
// list the instance takes (no pointer request, no transport past 1003, only absolute paths).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/canal/instancia_unica.h"
#include "engine/canal/peticiones_api.h"
#include "fuzz/fuzz_comun.h"
#include "platform/instancia.h"

namespace {

[[noreturn]] void Falla(const char* que) {
    std::fprintf(stderr, "instance frame: %s\n", que);
    std::abort();
}

bool Debe_Admitirse(const plat::TTramaInstancia& t) {
    switch (t.tipo) {
        case plat::TRAMA_MENSAJE:
            return t.mensaje == WM_KVX_RELOADMENU || t.mensaje == WM_KVX_RELOADKEYS ||
                   (t.mensaje == WM_QUORVGPS_API &&
                    (t.p1 == kApiPosiciones || (t.p1 == kApiTransporte && t.p2 >= 0 && t.p2 <= 1003)));
        case plat::TRAMA_AL_FRENTE:
            return true;
        case plat::TRAMA_ABRE_FICHERO:
            return !t.datos.empty() && t.datos[0] == '/' &&
                   std::memchr(t.datos.data(), 0, t.datos.size()) == nullptr;
        default:
            return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    size_t p = 0;
    for (int tramas = 0; tramas < 64; ++tramas) {
        plat::TTramaInstancia t;
        size_t usados = 0;
        const int r = plat::Decodifica_Trama(data + p, size - p, t, usados);
        if (r <= 0) {
            if (usados != 0) Falla("bytes taken without a frame");
            break;
        }
        if (usados != plat::kCabeceraTrama + t.datos.size() || usados > size - p) Falla("wrong length taken");
        std::string otra;
        if (!plat::Codifica_Trama(t, otra) || otra.size() != usados ||
            std::memcmp(otra.data(), data + p, usados) != 0)
            Falla("a frame does not encode back to its bytes");
        DString motivo;
        const bool admitida = Trama_Instancia_Admitida(t, motivo);
        if (admitida != Debe_Admitirse(t)) Falla("admission differs from the list");
        if (!admitida && motivo.IsEmpty()) Falla("a refusal without its reason");
        p += usados;
    }
    return 0;
}
