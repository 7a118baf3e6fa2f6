// The records of the binary track format: a track record and point records over a memory file,
// the stream version from the first byte; what reads is written again and read back the same.
#include "base/files/fichero_kvx_datos.h"
#include "elements/model/fichero_stream_elemento.h"
#include "fuzz/track_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia_Tracks();
    fuzz::TLectorBytes l(data, size);
    const int version = l.Byte() & 15;
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, l.Resto(), static_cast<int>(l.Queda()));
    TFicheroStreamElementoGPS s(f);
    s.tipo = kStreamBinario;
    s.version = version;
    TVolGPS v;
    if (!v.Lee_Registros_BTRK(s, false)) return 0;
    TFicheroKVXdatos m(ABRE_ESCRITURA | ABRE_BINARIO, 1000);
    TFicheroStreamElementoGPS e(m);
    e.tipo = kStreamBinario;
    e.version = version;
    if (!v.Escribe_Registros_BTRK(e)) __builtin_trap();
    int n = 0;
    char* datos = m.Cierra_Retornando_Ptr(n);
    TFicheroKVXdatos r(ABRE_LECTURA | ABRE_BINARIO, datos, n);
    TFicheroStreamElementoGPS er(r);
    er.tipo = kStreamBinario;
    er.version = version;
    TVolGPS w;
    if (!w.Lee_Registros_BTRK(er, false) || w.Puntos.Num_Elem() != v.Puntos.Num_Elem()) __builtin_trap();
    delete[] datos;
    return 0;
}
