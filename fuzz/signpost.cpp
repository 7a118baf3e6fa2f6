// Signpost texts from map data: any bytes as the compact text, laid out and painted on a small
// surface, with and without a line limit.
#include <string>

#include "fuzz/fuzz_comun.h"
#include "graphics/dc/idc.h"
#include "graphics/dc/imagen_ig.h"
#include "routing/guidance/signpost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::TLectorBytes l(data, size);
    const int limite = l.Byte() % 4;
    const int separacion = l.Byte() % 8;
    std::string texto(reinterpret_cast<const char*>(l.Resto()), l.Queda());
    texto = texto.c_str();  // the text ends at its first NUL, as a string from a map does
    TDibIGrasterizable dib;
    if (!dib.Crea(160, 64)) return 0;
    IDC dc;
    dc.BeginPaint(dib);
    TSignPostPaint s;
    s.NewSignPost(dc, DString(texto.c_str()), nullptr, 12, 0, TColoresIG::F_White(), limite, separacion);
    s.Pinta(dc, TPointIG(2, 2), true, true, 0, 0, TColoresIG::F_Black(), limite, separacion);
    dc.EndPaint();
    return 0;
}
