// Bytes from a Garmin receiver: frames found, unstuffed and checked by the link layer's receive on
// the buffer port, read in small pieces as a serial line delivers them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "comms/garmin/protocolo_garmin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    for (int trozo : {8, 64}) {
        TPuertoBuffer port(std::string(reinterpret_cast<const char*>(data), size), trozo);
        TErrorPr e;
        TConfigPuerto ajustes(nullptr);
        if (!port.Conecta(9600, kPuertoBuffer, 9600, e, ajustes)) return 0;
        for (int i = 0; i < 2000 && !port.Agotado(); ++i) {
            TPaqueteRx p;
            TProtocoloGarmin::Recibe(port, p, e, 1);
        }
    }
    return 0;
}
