// One monitor line of a terminal node controller through the APRS position reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "comms/aprs/protocolo_aprs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string s(reinterpret_cast<const char*>(data), size);
    TDatosGPSActual f;
    TErrorPr e;
    TConexionNMEA c;
    Lee_Linea_APRS(s.c_str(), f, e, c);
    return 0;
}
