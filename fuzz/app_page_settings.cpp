// The map page's settings as "gps.ini" may hold them: the first line is "UIPageMapView" (the two
// card indexes), the rest a data-strip field set. Neither may read past its text, and what they
// answer stays in range: card indexes of -1 (left) or more, field ids of 0 or more.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/pages/page_map.h"
#include "app/shell/listas_campos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string entrada(reinterpret_cast<const char*>(data), size);
    const size_t fin = entrada.find('\n');
    const std::string vista = entrada.substr(0, fin);
    const std::string campos = fin == std::string::npos ? std::string() : entrada.substr(fin + 1);
    int a = 0, b = 0;
    Lee_Vista_Mapa(vista.c_str(), a, b);
    if (a < -1 || b < -1) std::abort();
    std::vector<int> ids;
    Campos_Primer_Grupo(campos.c_str(), ids);
    for (int id : ids)
        if (id < 0) std::abort();
    // The other readers of the same setting.
    (void)Lee_Lista_Campos(campos.c_str());
    return 0;
}
