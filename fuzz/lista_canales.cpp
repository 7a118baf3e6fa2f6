// The broadcast server's channel lists, read against a device clock that the first eight bytes
// give, and the pending record of the choice built from them and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "viewer/online/canales_broadcast.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8 || size > (1u << 16)) return 0;
    int64_t reloj = 0;
    std::memcpy(&reloj, data, 8);
    const std::string bytes(reinterpret_cast<const char*>(data + 8), size - 8);
    Vector<DString> nombres, ids;
    DString error;
    if (!Lee_Lista_Canales(DString(bytes.c_str()), static_cast<double>(reloj % 4000000000LL), nombres, ids,
                           error))
        return 0;
    if (nombres.Num_Elem() != ids.Num_Elem()) std::abort();
    const DString registro = Registro_Canales(ids);
    for (int i = 0; i < ids.Num_Elem(); ++i) {
        DString id;
        // The record must give back the very identifier of each choice.
        if (!Canal_Elegido(registro, i, id) || id != ids[i]) std::abort();
    }
    DString id;
    if (Canal_Elegido(registro, ids.Num_Elem(), id)) std::abort();
    return 0;
}
