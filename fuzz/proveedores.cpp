// Provider and result lists of the remote-data downloader: one answer read as both, then turned into
// rows, every result's details and its file's name and address checked as a download would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/containers/vector_templates.h"
#include "comms/online/elemento_lista.h"
#include "comms/online/proveedores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const DString texto(std::string(reinterpret_cast<const char*>(data), size).c_str());
    DownloadRemoteData d;
    d.Lee_Proveedores(texto);
    d.Lee_Resultados(texto);
    VectorP<TElementoGPS> proveedores(10, 10, true), resultados(10, 10, true);
    DString error;
    d.GetDataProviders(proveedores, error);
    d.GetSearchData(resultados, error);
    for (int p = 0; p < proveedores.Num_Elem() && p < 20; ++p) {
        const DString prov = static_cast<TListElement*>(proveedores.Elem(p + proveedores.Base()))->Id();
        if (prov == kProveedorDropbox) continue;
        for (int r = 0; r < resultados.Num_Elem(); ++r) {
            const DString id = static_cast<TListElement*>(resultados.Elem(r + resultados.Base()))->Id();
            DString titulo, detalle, url, fichero;
            d.GetDataDetails(prov.c_str(), id.c_str(), titulo, detalle, error);
            d.Fichero_Resultado(id.c_str(), url, fichero, error);
        }
    }
    return 0;
}
