// The ".hipcolrs" gradient file: a count of stops then each stop's colour and height. A file that
// was accepted colours every height, and the integer tables built from it stay in range.
#include <string>

#include "fuzz/fuzz_comun.h"
#include "graphics/colors/color_variable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    if (size > 65536) return 0;
    fuzz::Vacia();
    const std::string f = fuzz::Escribe("gradiente.hipcolrs", data, size);
    TColorVariableParams g;
    DString mensaje;
    if (!g.Lee(TStringNomFitx(f.c_str()), mensaje)) return 0;
    for (double a : {-1e9, -12000.0, 0.0, 812.5, 9000.0, 1e9}) (void)g.Color_Valor(a);
    TCriticalSectionKVXEntra e(g.Lock());
    g.Prepara_Tablas();
    for (int32_t a : {INT32_MIN, -32768, 0, 1500, 32767, INT32_MAX}) (void)g.Color_Valor_Entero(a);
    return 0;
}
