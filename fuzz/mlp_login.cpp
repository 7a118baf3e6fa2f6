// The broadcast server's login answers to the live-tracking sender, read against a fixed device
// identifier; an accepted answer's tracking id then goes into both forms of a batch.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "comms/online/envio_mlp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(kMaxRespuestaMLP)) return 0;
    const std::string s(reinterpret_cast<const char*>(data), size);
    uint32_t id = 0;
    DString motivo;
    if (!Lee_Login_Broadcast(s.c_str(), "A1B2C3D4E5F", id, motivo)) return 0;
    TPuntoMLP p;
    p.tiempo = static_cast<int32_t>(size);
    p.latitud = -static_cast<int32_t>(id);
    p.longitud = static_cast<int32_t>(id);
    p.altitud = static_cast<int16_t>(id);
    std::vector<uint8_t> trama;
    int largo = 0;
    Genera_Trama_MLP(&p, 1, id, trama, largo, kTipoMLPPosicion, motivo);
    DString texto;
    Genera_Trama_Texto_MLP(&p, 1, id, texto, kTipoMLPPosicion);
    return 0;
}
