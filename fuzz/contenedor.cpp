// Multi-file containers: the index listed, every member opened through the typed file in binary
// and as text, and two members open at once on the shared handle, read in turns.
#include <string>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/files/archivo_multiple.h"
#include "base/files/fichero_kvx.h"
#include "fuzz/fuzz_comun.h"

namespace {

constexpr int kMaxMiembros = 8;

void Lee_Todo(TFicheroKVX& f) {
    char b[1024];
    int vueltas = 0;
    while (f.LeeBytes(b, sizeof(b)) && ++vueltas < 1024) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::TLectorBytes l(data, size);
    // The extension chooses nothing in the reader but the hook's recognition; all four are served.
    static const char* const kExtensiones[] = {"cskin", "btrk", "bwpt", "hmap"};
    const std::string hoja = std::string("c.") + kExtensiones[l.Byte() & 3];
    const std::string contenedor = fuzz::Escribe(hoja, l.Resto(), l.Queda());

    Vector<TStringNomFitx> lista;
    TFicheroKVX::GetMultipleFileList(contenedor.c_str(), lista);
    std::vector<std::string> miembros;
    for (int i = 0; i < lista.Num_Elem() && i < kMaxMiembros; ++i)
        miembros.emplace_back(lista[i].nom_total());

    for (const std::string& m : miembros) {
        {
            TFicheroKVX f;
            if (f.Abre(m.c_str(), ABRE_LECTURA | ABRE_BINARIO)) Lee_Todo(f);
        }
        {
            TFicheroKVX t;
            if (t.Abre(m.c_str(), ABRE_LECTURA | ABRE_TEXTO)) {
                DString linea;
                int n = 0;
                while (t.get_linea(linea) >= 0 && ++n < 100000) {
                }
            }
        }
    }
    if (miembros.size() >= 1) {
        // Two at once: the second shares the first's handle, and the first reads on after it.
        TFicheroKVX a;
        if (a.Abre(miembros.front().c_str(), ABRE_LECTURA | ABRE_BINARIO)) {
            char b[64];
            a.LeeBytes(b, sizeof(b));
            {
                TFicheroKVX c;
                if (c.Abre(miembros.back().c_str(), ABRE_LECTURA | ABRE_BINARIO)) {
                    c.LeeBytes(b, sizeof(b));
                    a.LeeBytes(b, sizeof(b));
                    Lee_Todo(c);
                }
            }
            Lee_Todo(a);
        }
    }
    // The container read directly, as the packer's own check does.
    {
        TFicheroKVX f;
        if (f.Abre(contenedor.c_str(), ABRE_LECTURA | ABRE_BINARIO | ABRE_SISTEMA)) {
            TArchivoMultipleRead r;
            DString error;
            if (r.Open(f, &error)) {
                int64_t offset = 0, tamano = 0;
                for (const std::string& m : miembros)
                    r.Calcula_Offsets(&f, TStringNomFitx(m.c_str()).nom_fitx_ext(), offset, tamano, &error);
            }
        }
    }
    TArchivoMultipleRead::Vacia_Cache();
    fuzz::Vacia();
    return 0;
}
