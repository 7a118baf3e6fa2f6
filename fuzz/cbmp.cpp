// CBMP pictures: the header alone by name, then the picture and its text block through the typed
// file, from a file and from memory.
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "fuzz/fuzz_comun.h"
#include "fuzz/imagen_comun.h"
#include "graphics/bitmaps/dib_ig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    const std::string ruta = fuzz::Escribe("p.cbmp", data, size);
    int w = 0, h = 0, bits = 0;
    (void)TDibIG::Lee_Cabecera_File_CBMP(ruta.c_str(), w, h, bits);
    DString error;
    {
        TFicheroKVX f;
        if (f.Abre(ruta.c_str(), ABRE_LECTURA | ABRE_BINARIO | ABRE_CACHE)) {
            TDibIG d;
            DString texto;
            if (d.Lee_CBMP(f, &error, &texto)) fuzz::Usa_Imagen(d);
        }
    }
    if (size < (1u << 30)) {
        TFicheroKVXdatos m(ABRE_LECTURA | ABRE_BINARIO, data, static_cast<int>(size));
        TDibIG d;
        d.Lee_CBMP(m, &error, nullptr);
    }
    fuzz::Vacia();
    return 0;
}
