// The flight-log line that declares a registered extension field, as a flight log brings it: read
// (registering the field), written again for that field and read back.
#include <string>

#include "fuzz/fuzz_comun.h"
#include "settings/fields/campos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    std::string linea(reinterpret_cast<const char*>(data), size);
    TEnumCampo id = Lee_Linea_IGC_Campo(linea.c_str());
    if (id >= 0) {
        DString t;
        Linea_IGC_Campo(id, t);
        Lee_Linea_IGC_Campo(t.c_str());
        Codigo_IGC_De_Campo(id, t);
    }
    if (size >= 3) Campo_De_Codigo_IGC(linea.substr(0, 3).c_str());
    Libera_Campos_Registrados();
    return 0;
}
