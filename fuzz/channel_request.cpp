// Requests of the external-application channel as another program leaves them in "PACKETTX.DAT":
// the split at the first "|" (the text ends at its first line feed and after 200 bytes), then a
// text command ("F") run by the viewer's executor through the data hub, which must answer exactly
// one "G|" reply.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/canal/canal_api.h"
#include "engine/canal/peticiones_api.h"
#include "engine/datos/datos_engine_hub.h"
#include "elements/model/elemento_gps.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/datums.h"
#include "platform/files.h"

namespace {

[[noreturn]] void Falla(const char* que) {
    std::fprintf(stderr, "channel request: %s\n", que);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    static bool hecho = false;
    static TElementoGPS raiz(TOG_Visor, nullptr);
    static IDatosEngine* hub = nullptr;
    if (!hecho) {
        hecho = true;
        plat::Set_Carpeta_Programa(fuzz::Carpeta().c_str());
        // Commands that place elements work in the datums the program starts with.
        DString error;
        if (!ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) Falla(error.c_str());
        hub = Crea_Hub_Engine(&raiz);
    }
    const char* texto = reinterpret_cast<const char*>(data);
    DString comando, parametros, error;
    const size_t n = size < kMaxPeticionCanal ? size : kMaxPeticionCanal;
    const bool ok = TCanalAPI::Separa_Peticion(texto, n, comando, parametros, error);
    if (ok) {
        if (std::strchr(comando.c_str(), '|') || std::strchr(comando.c_str(), '\n') ||
            std::strchr(parametros.c_str(), '\n') || parametros.IsEmpty())
            Falla("a split keeps a bar in the command, a line feed or no parameters");
        if (static_cast<size_t>(comando.strlen() + 1 + parametros.strlen()) > n)
            Falla("a split longer than its text");
    } else if (std::strcmp(error.c_str(), "Error in TX format") != 0) {
        Falla("a malformed request without its message");
    }
    // Only the text commands are run: the others open files, close the program or wait for the viewer.
    if (!ok || comando != "F") return 0;
    const std::string tx = fuzz::Carpeta() + "/PACKETTX.DAT", rx = fuzz::Carpeta() + "/PACKETRX.DAT";
    std::ofstream(tx, std::ios::binary).write(texto, static_cast<std::streamsize>(size));
    std::remove(rx.c_str());
    TEstadoAPI estado;
    Ejecuta_Mensaje_API(hub, estado, kApiTransporte, 0);
    std::ifstream f(rx, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    if (s.str().rfind("G|", 0) != 0) Falla("a text command without its data reply");
    return 0;
}
