// A number typed with its unit, as the option pages and editors read it, for every kind of
// magnitude; the value then goes to the base unit and back, and distances to their display text.
#include <string>

#include "fuzz/fuzz_comun.h"
#include "settings/units/unidades.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    std::string texto(reinterpret_cast<const char*>(data), size);
    TUnidades u;
    for (int m = 0; m <= 46; ++m) {
        double v = u.Lee_String_Unit(m, texto.c_str());
        double base = u.Convierte_a_Metrico(v, m);
        u.Convierte_a_Usuario(base, m);
        if (m == kMagDistancia) {
            DString t;
            TEnumUnidades unidad = 0;
            double d = base;
            u.Convierte_a_Longitud_Oportuna(d, unidad, t, true, 1, true);
        }
    }
    u.Busca_Unidad(texto.c_str());
    return 0;
}
