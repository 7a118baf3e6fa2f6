// A SiRF binary stream on the buffer port, in pieces of a size the input chooses: packets taken one
// after the other by the packet reader, each decoded as navigation data and as tracker data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "comms/gps/protocolo_sirf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 17)) return 0;
    const int trozo = 1 + data[0] * 4;
    TPuertoBuffer port(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), trozo);
    TConfigPuerto ajustes(nullptr);
    TErrorPr e;
    if (!port.Conecta(4800, kPuertoBuffer, 4800, e, ajustes)) return 0;
    TListaDatosGPS lista;
    for (int n = 0; n < 10000; ++n) {
        TPaqueteSirf p;
        TErrorPr error(1, "", "");
        if (!TProtocolo_Sirf::Lee_Paquete(port, p, error)) {
            if (port.Agotado() && port.buffer_rx.empty()) break;
            if (!error.Reintentable() || port.Agotado()) break;
            continue;
        }
        TProtocolo_Sirf::Lee_Navegacion(p, lista);
        TProtocolo_Sirf::Satelites_Texto(p, lista);
    }
    return 0;
}
