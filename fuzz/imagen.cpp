// The picture dispatcher: the first byte chooses the extension (or the "/ftype=" option) and where
// the picture lies (a plain file, a member named inside a zip archive, or a member of the archive
// that stands for a folder); the rest is the file.
#include <string>

#include "base/containers/vector_templates.h"
#include "base/files/zip_kvx.h"
#include "base/files/zip_utils.h"
#include "fuzz/fuzz_comun.h"
#include "fuzz/imagen_comun.h"
#include "graphics/pictures/dib_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::TLectorBytes l(data, size);
    const uint8_t eleccion = l.Byte();
    static const char* const kExtensiones[] = {"bmp", "cbmp", "gif", "dem9", "rmap", "rmapt", "png", "BMP"};
    const std::string ext = kExtensiones[eleccion & 7];
    const int lugar = (eleccion >> 3) & 3;  // 0 and 3 a file, 1 a named member, 2 the folder's archive
    const bool opcion = (eleccion & 0x20) != 0;

    Libera_Cache_Zip();
    Inicia_Cache_Zip();
    const std::string hoja = "p." + (opcion ? std::string("dat") : ext);
    std::string nombre;
    if (lugar == 1 || lugar == 2) {
        const std::string fuente = fuzz::Escribe("fuente.bin", l.Resto(), l.Queda());
        Vector<DString> miembros, fuentes;
        miembros.Anyade(DString(hoja.c_str()));
        fuentes.Anyade(DString(fuente.c_str()));
        const std::string zip = fuzz::Ruta("pack.zip");
        if (!Enzipa_Ficheros(zip.c_str(), miembros, fuentes)) {
            fuzz::Vacia();
            return 0;
        }
        nombre = lugar == 1 ? zip + "!\\" + hoja : fuzz::Ruta("pack/" + hoja);
    } else {
        nombre = fuzz::Escribe(hoja, l.Resto(), l.Queda());
    }
    const std::string opciones = opcion ? "/ftype=" + ext + ((eleccion & 0x40) ? " /OnlyHeader" : "") : "";

    int w = 0, h = 0, bits = 0;
    (void)TDibIGformat::Lee_Cabecera_File(nombre.c_str(), w, h, bits);
    TDibIGformat d;
    DString error;
    if (d.Lee(nombre.c_str(), &error, nullptr, opciones.empty() ? nullptr : opciones.c_str())) {
        (void)d.Width();
        (void)d.Height();
        (void)d.MemoriaUsada();
        if (!d.EsDinamico()) fuzz::Usa_Imagen(d);
        d.Guarda(fuzz::Ruta("salida.bmp").c_str(), &error);
    }
    fuzz::Vacia();
    return 0;
}
