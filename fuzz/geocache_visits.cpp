// The geocache field notes file: the bytes become "geocache_visits.txt" of the data folder; the
// notes of a few caches are read, one is changed (rewriting the file) and read back.
#include <string>

#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/ficheros/visitas_geocache.h"
#include "fuzz/fuzz_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    Config_EscribeString("Directorios", "Data", fuzz::Carpeta().c_str());
    fuzz::Escribe("geocache_visits.txt", data, size);
    TVisitasGeocache notas;
    TValCampo v;
    for (const char* codigo : {"GC1234", "GC12345", "GCA", ""}) {
        for (TEnumCampo c : {kCampoEstadoVisita, kCampoTiempoVisita, kCampoComentarioVisita})
            notas.Get_Campo(codigo, c, v);
    }
    TValCampo comentario;
    comentario.SetString("a, \"b\"\r\nc");
    notas.Set_Campo("GC1234", kCampoComentarioVisita, comentario);
    notas.Set_Campo("GC1234", kCampoEstadoVisita, comentario);
    TVisitasGeocache otra;
    otra.Get_Campo("GC1234", kCampoComentarioVisita, v);
    fuzz::Vacia();
    return 0;
}
