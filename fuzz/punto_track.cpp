// The track point's outside bytes: the binary point record of the binary track files (with an
// attachment record behind it), the extension-column declaration of a flight log followed by
// position lines whose columns are read and written back, and attachment lines of points and
// segments. The first byte chooses the form and, for the binary record, the stream version.
#include <string>
#include <vector>

#include "base/files/fichero_kvx_datos.h"
#include "elements/model/fichero_stream_elemento.h"
#include "fuzz/fuzz_comun.h"
#include "tracks/punt_vol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    if (size < 1) return 0;
    const int modo = data[0] & 3;
    const int version = data[0] >> 4;
    const char* resto = reinterpret_cast<const char*>(data + 1);
    const size_t n = size - 1;

    if (modo == 0) {
        TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, resto, static_cast<int>(n));
        TFicheroStreamElementoGPS s(f);
        s.tipo = kStreamBinario;
        s.version = version;
        TPuntVol p;
        while (p.LeeStream(s)) (void)p.MemoriaUsada();
        return 0;
    }
    std::string texto(resto, n);
    std::vector<std::string> lineas;
    for (size_t ini = 0; ini <= texto.size();) {
        size_t fin = texto.find('\n', ini);
        if (fin == std::string::npos) fin = texto.size();
        lineas.push_back(texto.substr(ini, fin - ini));
        ini = fin + 1;
    }
    if (modo == 1) {
        // The first line declares the columns; the others are position lines.
        Vector<TCampoPuntVol> campos;
        Lee_Campos_IGC(campos, lineas[0].c_str());
        for (size_t i = 1; i < lineas.size(); ++i) {
            for (int k = 0; k < campos.Num_Elem(); ++k) {
                const TCampoPuntVol& c = *campos.Elem(k);
                const double v = c.Lee_Valor(lineas[i].c_str());
                DString l(lineas[i].c_str());
                c.Escribe_Valor(v, l);
                // A value written stays inside its columns: the line ends right after the last one.
                if (c.primera >= 1 && c.ultima >= c.primera && c.ultima - c.primera < 60 &&
                    l.strlen() != c.ultima)
                    __builtin_trap();
                DString e;
                c.Escribe(e, "ZZZ");
            }
        }
        return 0;
    }
    TPuntVol p;
    p.CreateTramo();
    for (const std::string& l : lineas) {
        p.Lee_Linea_Adjunto_TRK(l.c_str(), modo == 3 && !l.empty() && l[0] == 'A', nullptr);
        (void)p.Tiene_Nota();
    }
    TPuntVol copia;
    copia = p;
    if ((p.contenedor != nullptr) != (copia.contenedor != nullptr)) __builtin_trap();
    return 0;
}
