// A field-definition file: its tree read into definitions, each definition asked for its fields,
// sub-fields, sort keys, main and icon field; the registry is emptied after each input, as a new run
// would find it.
#include <string>

#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "fuzz/fuzz_comun.h"
#include "settings/fields/campos_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    std::string texto(reinterpret_cast<const char*>(data), size);
    {
        TItemXML raiz;
        TParserXML p;
        DString e;
        if (p.Lee_Str(DString(texto.c_str()), raiz, &e)) {
            TCamposXML d;
            d.Lee_Arbol(raiz);
            for (int tipo = -1; tipo <= 33; ++tipo) {
                for (const char* ext : {static_cast<const char*>(nullptr), "", "ext1"}) {
                    TCampos c;
                    if (!d.Obten_Campos(c, tipo, 0, ext)) continue;
                    for (int i = 0; i < c.Numero(); ++i) {
                        TCampos s;
                        d.Obten_SubCampos(c[i], s, tipo, 0, ext);
                    }
                    TCampos o;
                    d.Obten_Campos_Orden(o, tipo, 0, ext);
                    d.Campo_Principal(tipo, 0, ext);
                    d.Campo_Icono(tipo, 0, ext);
                }
            }
        }
    }
    Libera_Campos_Registrados();
    return 0;
}
