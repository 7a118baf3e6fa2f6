// The data server's answers: a list answer turned into the texts of the choice and the key of each
// line, and a pack answer into the files it names. A file must always land inside its folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewer/online/descargas_datos.h"

namespace {

bool Dentro(const std::string& destino, const std::string& carpeta) {
    if (destino.compare(0, carpeta.size() + 1, carpeta + "/") != 0) return false;
    const std::string resto = "/" + destino.substr(carpeta.size() + 1) + "/";
    return resto.find("/../") == std::string::npos && resto.find('\\') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const DString texto(bytes.c_str());
    Vector<DString> registros;
    if (Registros_Datos(texto, registros, 5, 6) == 0) {
        for (int i = 0; i < registros.Num_Elem(); ++i) (void)Texto_Paquete(registros[i]);
        DString clave;
        for (int i = -1; i <= registros.Num_Elem() && i < 16; ++i) (void)Clave_Paquete(texto, i, clave);
    }
    TCarpetasDatos carpetas;
    carpetas.mapas = "/q/maps";
    carpetas.radares = "/q/radars";
    carpetas.datos = "/q/data";
    if (Registros_Datos(texto, registros, 1, 2) == 0) {
        for (int i = 0; i < registros.Num_Elem(); ++i) {
            TFicheroPaquete f;
            DString motivo;
            if (Lee_Fichero_Paquete(registros[i], carpetas, f, motivo) != PAQUETE_OK) continue;
            const std::string d = f.destino.nom_total();
            if (!Dentro(d, "/q/maps") && !Dentro(d, "/q/radars") && !Dentro(d, "/q/data")) std::abort();
        }
    }
    return 0;
}
