// Deciphered store catalogues: installed as the engine's catalogue, then every category listed and
// every product's texts asked for, as the store page does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/containers/vector_templates.h"
#include "comms/online/elemento_lista.h"
#include "comms/online/tienda.h"
#include "comms/web/json.h"

// Installs the input as the catalogue through a static call, then walks it from category "0" with
// an InAppStore instance. Afterwards the same text is parsed as plain JSON and handed to the
// static GetProductList, before DeleteGlobals ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string texto(reinterpret_cast<const char*>(data), size);
    DString error;
    if (!InAppStore::DownloadProductListDataReceived(true, DString(texto.c_str()), error)) return 0;
    InAppStore tienda(nullptr);
    VectorP<TElementoGPS> lista(10, 10, true);
    // Work list that grows while it is walked, hence the index instead of iterators. Ids are not
    // checked for duplicates, so a category listing itself is queued again; the cap of 200 ends
    // such a cycle.
    std::vector<DString> pendientes{DString("0")};
    for (size_t i = 0; i < pendientes.size() && i < 200; ++i) {
        if (!tienda.GetProductList(pendientes[i].c_str(), lista, error)) continue;
        for (int k = 0; k < lista.Num_Elem(); ++k) {
            auto* e = static_cast<TListElement*>(lista.Elem(k + lista.Base()));
            if (e->kind == TListElement::kCarpeta && pendientes.size() < 200) pendientes.push_back(e->Id());
            DString t, n, a, b, d, im;
            if (e->kind == TListElement::kResultado)
                tienda.GetProductInfo(e->Id().c_str(), t, n, a, b, d, im, error);
        }
    }
    CJSON arbol;
    std::vector<DString> ids;
    if (arbol.Parse(DString(texto.c_str()))) InAppStore::GetProductList(ids, &arbol);
    InAppStore::DeleteGlobals();
    return 0;
}
