// Token answers of the web-map token service as they arrive.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_comun.h"
#include "plugins/WMS/wms_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    std::string token, error;
    wms::Lee_Respuesta_Token(std::string(reinterpret_cast<const char*>(data), size), token, error);
    return 0;
}
