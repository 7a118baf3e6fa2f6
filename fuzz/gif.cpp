// GIF pictures: every image of the file decoded in turn.
#include <string>

#include "fuzz/fuzz_comun.h"
#include "fuzz/imagen_comun.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/pictures/lector_gif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    const std::string ruta = fuzz::Escribe("p.gif", data, size);
    TDibIG d;
    DString error;
    if (Lee_Fichero_GIF(ruta.c_str(), d, &error)) fuzz::Usa_Imagen(d);
    fuzz::Vacia();
    return 0;
}
