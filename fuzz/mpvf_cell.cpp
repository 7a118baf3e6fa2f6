// One stored vector map cell: the first byte gives the cell version (9 to 15) and the storage kind
// (0 to 2), the second the level's grid parameter; the rest is the block. A decoded cell is then
// queried.
#include "base/files/fichero_kvx_datos.h"
#include "fuzz/fuzz_comun.h"
#include "maps/vector/dib_vect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int version = 9 + (data[0] & 0x0F) % 7, kind = (data[0] >> 4) % 3;
    static const int rejillas[] = {12, 10, 11, -12, 8, 1};
    const int rejilla = rejillas[data[1] % 6];
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, data + 2, static_cast<int>(size - 2));
    TDibVect d;
    bool ok = false;
    try {
        ok = d.Lee_Celda(f, kind, nullptr, version, rejilla);
    } catch (const char*) {
        ok = false;
    }
    if (ok && d.num_registros > 0) {
        int i;
        float pos;
        d.Busca_Elemento(d.esquinas[0], d.esquinas[1], i, pos, 10, 1.0f, false, 1.0f, nullptr, true);
        for (int r = 0; r < d.num_registros; ++r) {
            d.Texto_4(r);
            int a, b;
            d.Rango_Grupo(r, a, b);
        }
        d.Memoria();
    }
    return 0;
}
