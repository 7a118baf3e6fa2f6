// OpenStreetMap bytes (PBF, or XML when they start with '<') through the map writer's reading and
// mapping into memory; nothing is written.
#include "fuzz/fuzz_comun.h"
#include "tools/osm2map/osm2map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    TDatosOsm d;
    std::string error;
    Lee_Osm_Memoria(reinterpret_cast<const char*>(data), size, TTablaEtiquetas::Defecto(), d, error);
    return 0;
}
