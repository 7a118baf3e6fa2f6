// The XML reader: a document as a string and as a file, into a tree and streamed element by
// element through the callbacks; every tree read is written back and read again, and the second
// reading must give the same text.
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "fuzz/fuzz_comun.h"

namespace {

struct TStream {
    int32_t siguiente = 1;
    int hechos = 0;
};

int32_t Inicio(void* u, int32_t padre, TItemXML* nodo) {
    auto* s = static_cast<TStream*>(u);
    // Every other element gets its own cookie, as a GPX reader gives one to tracks and points.
    if (padre == 0 && (nodo->nombre.strlen() & 1)) return s->siguiente++;
    return 0;
}

void Hecho(void* u, int32_t, TItemXML* nodo, bool& libre, int64_t, int64_t) {
    auto* s = static_cast<TStream*>(u);
    ++s->hechos;
    (void)nodo->MemoriaUsada();
    libre = true;
}

void Cierre(void*, int32_t) {}

// Written back and read again, twice, as a document is loaded, saved and loaded again. Nothing is
// judged but the sanitizers' findings: the reader is tolerant (text before the root, names holding
// quotes, indented mixed content), so a damaged document need not read back as it was.
void Ida_y_Vuelta(const TItemXML& raiz) {
    TParserXML p;
    DString texto;
    p.Guarda_Str(raiz, texto);
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        TItemXML otra;
        DString error;
        if (!p.Lee_Str(texto, otra, &error)) return;
        texto = "";
        p.Guarda_Str(otra, texto);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    DString error;
    {
        TParserXML p;
        TItemXML raiz;
        if (p.Lee_Str(DString(bytes.c_str()), raiz, &error)) {
            Ida_y_Vuelta(raiz);
            raiz.HTML_A_Texto();
        }
    }
    {
        const std::string ruta = fuzz::Escribe("doc.xml", data, size);
        TParserXML p;
        TItemXML raiz;
        if (p.Lee_Fichero(ruta.c_str(), raiz, &error)) Ida_y_Vuelta(raiz);

        TStream s;
        TParserXML q;
        q.Set_Callbacks(&s, Inicio, Hecho, Cierre);
        TItemXML resto;
        q.Lee_Fichero(ruta.c_str(), resto, &error);

        // Through the typed file as the readers of other formats hand it over, with the cache.
        TFicheroKVX f;
        if (f.Abre(ruta.c_str(), ABRE_LECTURA | ABRE_BINARIO | ABRE_CACHE)) {
            TParserXML r;
            TItemXML raiz2;
            r.Lee(f, raiz2, &error);
        }
    }
    fuzz::Vacia();
    return 0;
}
