// OpenStreetMap bytes (PBF, or XML when they start with '<') through the map writer's reading,
// mapping and routing-graph building in memory; nothing is written.
#include "fuzz/fuzz_comun.h"
#include "tools/osm2map/osm2map.h"
#include "tools/routing_net/escritor_red.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    TDatosOsm d;
    std::string error;
    if (!Lee_Osm_Memoria(reinterpret_cast<const char*>(data), size, TTablaEtiquetas::Defecto(), d, error)) return 0;
    // The routing graphs built from what was read: ways, node references and turn restrictions that
    // may name missing ways or nodes.
    TGrafoRed detalle, gruesa;
    TResumenOsm2map resumen;
    Construye_Redes_Osm(d, detalle, gruesa, resumen);
    return 0;
}
