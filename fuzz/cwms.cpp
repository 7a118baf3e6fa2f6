// Web-map descriptions as they arrive: the bytes become a ".cwms" file that the web-map plug-in
// opens as a raster (its options text and size) and reads as a calibration, as the host asks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_comun.h"
#include "plugins/WMS/wms_core.h"

namespace {
void Texto(TCallbackTexto* r, const char* t) {
    if (r && r->destino && t) *static_cast<std::string*>(r->destino) = t;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    const std::string f = fuzz::Escribe("w.cwms", data, size);
    wms::TPlugInWMS p;
    p.Pon_Carpeta_Temporal(fuzz::Carpeta().c_str());
    p.Pon_Config("WMSC_Address", "https://wms.example.invalid/geoportail/wmsc");
    p.Pon_Config("Default_Key", "1234");
    std::string opciones, mensaje, calibracion;
    TCallbackTexto o{Texto, &opciones, nullptr}, m{Texto, &mensaje, nullptr}, c{Texto, &calibracion, nullptr};
    TInfoRasterPlugIn r;
    std::memset(&r, 0, sizeof r);
    r.tam = sizeof r;
    r.opciones = &o;
    if (p.Abre_Raster(f.c_str(), &r, &m)) {
        // Without a download service the zone fails before any request: the address is still built.
        TZonaPlugIn z;
        std::memset(&z, 0, sizeof z);
        z.tam = sizeof z;
        int32_t w = 256, h = 256;
        p.Abre_Zona(&r, 0, r.ancho, 0, -r.alto, &w, &h, &z, &m, nullptr);
        auto* d = static_cast<wms::TDescripcionWMS*>(r.handle);
        p.Direccion_Zona(*d, 0, r.ancho, 0, -r.alto, w, h);
        p.Cierra_Raster(&r);
    }
    p.Lee_Calibracion(f.c_str(), &c, &m);
    return 0;
}
