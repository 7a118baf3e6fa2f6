// A receiver's byte stream on the buffer port: sentences taken one after the other by the NMEA
// sentence reader, in pieces of a size the input chooses, until the stream is exhausted.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/services/servicios.h"
#include "comms/gps/protocolo_nmea.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 17)) return 0;
    static bool preparado = false;
    if (!preparado) {
        Set_Escala_Pausas(0);
        Config_EscribeInt("Com", "Comm_NNEA_Timeout", 200);
        preparado = true;
    }
    const int trozo = 1 + data[0] * 4;
    TPuertoBuffer port(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), trozo);
    TConfigPuerto ajustes(nullptr);
    TErrorPr e;
    if (!port.Conecta(4800, kPuertoBuffer, 4800, e, ajustes)) return 0;
    TEstadoLecturaNMEA estado;
    TDatosGPSActual f;
    TConexionNMEA c;
    c.ajustes.usa_checksum = false;
    std::string s;
    int est = 0, sin = 0;
    DString tipo;
    for (int n = 0; n < 10000; ++n) {
        const bool espera = (n & 1) != 0;
        if (TProtocoloNMEA::Lee_Sentencia_NMEA(port, s, espera, est, e) < 0) {
            if (port.Agotado()) break;
            continue;
        }
        TProtocoloNMEA::Interpreta_Sentencia(estado, s, f, sin, tipo, c, e);
    }
    return 0;
}
