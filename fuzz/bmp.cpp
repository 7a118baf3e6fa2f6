// BMP pictures: a file read by name and its header alone, and the same bytes from memory at the
// information header, as resources and clipboard data arrive.
#include <string>

#include "base/files/fichero_kvx_datos.h"
#include "fuzz/fuzz_comun.h"
#include "fuzz/imagen_comun.h"
#include "graphics/bitmaps/dib_ig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    const std::string ruta = fuzz::Escribe("p.bmp", data, size);
    DString error;
    int w = 0, h = 0, bits = 0;
    (void)TDibIG::Lee_Cabecera_File_BMP(ruta.c_str(), w, h, bits);
    {
        TDibIG d;
        if (d.ReadFile_BMP(ruta.c_str(), &error, nullptr)) fuzz::Usa_Imagen(d);
    }
    if (size > 14 && size < (1u << 30)) {
        TFicheroKVXdatos m(ABRE_LECTURA | ABRE_BINARIO, data + 14, static_cast<int>(size - 14));
        TDibIG d;
        if (d.Read_BMP_FicheroKVX(m, false, &error, nullptr)) fuzz::Usa_Imagen(d);
    }
    fuzz::Vacia();
    return 0;
}
