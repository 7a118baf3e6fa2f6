// Receiver satellite sentences (GSV, GSA, the SiRF protocol's KVXSIRFGSV) into the satellite view.
#include <cstddef>
#include <cstdint>
#include <string>

#include "comms/satelites/mapa_satelites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    const std::string s(reinterpret_cast<const char*>(data), size);
    TMapaSatelites m;
    m.Lee_Satelites(s.c_str(), true, true, 1.5);
    return 0;
}
