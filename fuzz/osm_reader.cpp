// OpenStreetMap bytes (PBF, or XML when they start with '<') through the map writer's reading,
// mapping, routing-graph and address-index building in memory; nothing is written.
#include "fuzz/fuzz_comun.h"
#include "tools/address_index/escritor_indice.h"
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
    std::vector<TPiezaRedOsm> piezas;
    Construye_Redes_Osm(d, detalle, gruesa, resumen, &piezas);
    // The address index over them: house number texts, interpolations, places and areas' points.
    TIndiceEscritura indice;
    Construye_Indice_Osm(d, detalle, piezas, indice, resumen);
    return 0;
}
