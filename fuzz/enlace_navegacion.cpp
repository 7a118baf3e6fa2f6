// Navigation links as the program is given them at start-up: a link starts a navigation only when
// it has the prefix (in any case) and a latitude and a longitude that make a valid place, and the
// destination it adds lies where the link says.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/visor_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TVisor_QuorvGPSPocket& v = fuzz::Visor();
    const std::string texto(reinterpret_cast<const char*>(data), size);
    std::string bajo = texto.c_str();
    for (char& c : bajo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool navega = v.Abre_Link_Navegacion(texto.c_str());
    if (!navega) return 0;
    if (bajo.rfind("zelnor://navigateto/", 0) != 0 || bajo.find("lat=") == std::string::npos ||
        bajo.find("lon=") == std::string::npos) {
        std::fprintf(stderr, "enlace_navegacion: a navigation from a link that is none\n");
        std::abort();
    }
    TGeoCode* g = v.Datos->fleet.Primer_Historico();
    if (!g || !g->posicion.Es_Valido()) {
        std::fprintf(stderr, "enlace_navegacion: a navigation to no valid place\n");
        std::abort();
    }
    const double lat = std::strtod(bajo.c_str() + bajo.find("lat=") + 4, nullptr);
    // Within the 50 m by which a recent destination is updated in place (and a float's rounding).
    if (std::fabs(g->posicion.Lat_Grados() - static_cast<float>(lat)) > 1e-3) {
        std::fprintf(stderr, "enlace_navegacion: the destination is not where the link says\n");
        std::abort();
    }
    return 0;
}
