// The binary map record of the map catalogue: one record over a memory file, its map layers
// nested inside it; what reads is written again and read back.
#include "base/files/fichero_kvx_datos.h"
#include "fuzz/mapa_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    if (size > 65536) return 0;
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, data, static_cast<int>(size));
    TMapa m(nullptr);
    DString error;
    if (!m.Lee_IMP_Binario(f, error)) return 0;
    fuzz::Consulta_Mapa(m);
    TFicheroKVXdatos w(ABRE_ESCRITURA | ABRE_BINARIO, 1000);
    if (!m.Guarda_Indice(w, 0)) return 0;
    int n = 0;
    char* datos = w.Cierra_Retornando_Ptr(n);
    TFicheroKVXdatos r(ABRE_LECTURA | ABRE_BINARIO, datos, n);
    TMapa otra(nullptr);
    otra.Lee_IMP_Binario(r, error);
    delete[] datos;
    return 0;
}
