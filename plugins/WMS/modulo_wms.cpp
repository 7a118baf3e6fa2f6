// The entry points of "QuorvPlugIn_WMS_CE.so": the plug-in contract over the core. No exception
// leaves an entry: it is reported through the message callback, when there is one, and answers 0.
#include <cstdint>
#include <exception>

#include "plugins/WMS/wms_core.h"

// Forwards a C interface to the object that wms::PlugIn() gives, wrapping each forwarded call in a
// lambda that Protegida runs. Entries that answer a constant skip the wrapper, as nothing in them
// can throw. Where an entry has no message parameter it passes null, so a failure there shows only
// as the answer 0, or not at all in the void entries. The macro gives C linkage and default
// visibility, so a host finds the plain names with dlsym.
#define QUORV_EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

// The entries hand out pointers to these static arrays: they hold while the module is loaded, and
// the caller must not free them.
const char kTipos[] = "1|WMS Remote maps|cwms|2|WMS Remote maps|cwms|";
const char kVersion[] = "QuorvGPS Varnel Web Maps plug-in, version 1.00";

// Building the text can throw, and so can the host's callback. Both happen inside the try, because
// an exception leaving a noexcept function ends the process.
void Avisa_Excepcion(TCallbackTexto* mensaje, const char* entrada) noexcept {
    if (!mensaje || !mensaje->funcion) return;
    try {
        // The text dies when this call returns, so a callback that wants it later must copy it.
        std::string t = std::string("Exception in ") + entrada;
        mensaje->funcion(mensaje, t.c_str());
    } catch (...) {
    }
}

template <typename F>
int32_t Protegida(TCallbackTexto* mensaje, const char* entrada, F f) noexcept {
    try {
        return f();
    } catch (...) {
        Avisa_Excepcion(mensaje, entrada);
        return 0;
    }
}

}  // namespace

QUORV_EXPORTA int32_t QuorvPlugIn_Version(void) { return QUORV_PLUGIN_VERSION; }
QUORV_EXPORTA int32_t QuorvPlugIn_VersionPriv(void) { return 5; }
QUORV_EXPORTA const char* QuorvPlugIn_VersionStr(void) { return kVersion; }
QUORV_EXPORTA int32_t QuorvPlugIn_GetCodepage(void) { return 65001; }
QUORV_EXPORTA int32_t QuorvPlugIn_Init(int32_t) { return 1; }
QUORV_EXPORTA void QuorvPlugIn_Close(void) {
    // The lambda returns 1 just to give Protegida a value; this entry has no answer to pass on.
    Protegida(nullptr, "QuorvPlugIn_Close", [] {
        wms::PlugIn().Reinicia();
        return 1;
    });
}
QUORV_EXPORTA const char* QuorvPlugIn_GetTipoArchivos(void) { return kTipos; }

QUORV_EXPORTA void QuorvPlugIn_SetTempFolder(const char* carpeta) {
    Protegida(nullptr, "QuorvPlugIn_SetTempFolder", [carpeta] {
        wms::PlugIn().Pon_Carpeta_Temporal(carpeta);
        return 1;
    });
}

QUORV_EXPORTA int32_t QuorvPlugIn_SetConfig(const char* clave, const char* valor) {
    return Protegida(nullptr, "QuorvPlugIn_SetConfig",
                     [clave, valor] { return wms::PlugIn().Pon_Config(clave, valor) ? 1 : 0; });
}

QUORV_EXPORTA int32_t ZirorOrudUz_IdudAduro(const char* a, const char* b) {
    return Protegida(nullptr, "ZirorOrudUz_IdudAduro", [a, b] {
        wms::PlugIn().Pon_Textos(a, b);
        return 1;
    });
}

QUORV_EXPORTA int32_t QuorvPlugIn_Abre_Raster(const char* nombre, TInfoRasterPlugIn* raster, TCallbackTexto* mensaje) {
    return Protegida(mensaje, "QuorvPlugIn_Abre_Raster",
                     [=] { return wms::PlugIn().Abre_Raster(nombre, raster, mensaje); });
}

QUORV_EXPORTA int32_t QuorvPlugIn_Lee_Calibracion(const char* nombre, TCallbackTexto* respuesta,
                                                   TCallbackTexto* mensaje) {
    return Protegida(mensaje, "QuorvPlugIn_Lee_Calibracion",
                     [=] { return wms::PlugIn().Lee_Calibracion(nombre, respuesta, mensaje); });
}

QUORV_EXPORTA int32_t QuorvPlugIn_Cierra_Raster(TInfoRasterPlugIn* raster) {
    return Protegida(nullptr, "QuorvPlugIn_Cierra_Raster", [=] { return wms::PlugIn().Cierra_Raster(raster); });
}

QUORV_EXPORTA int32_t QuorvPlugIn_Abre_Zona(TInfoRasterPlugIn* raster, int32_t izq, int32_t der, int32_t arriba,
                                             int32_t abajo, int32_t* ancho, int32_t* alto, TZonaPlugIn* zona,
                                             TCallbackTexto* mensaje, TMonitorProcessPlugInPriv* monitor) {
    // The capture copies the pointers, so the core writes ancho, alto and zona straight into the
    // caller's variables.
    return Protegida(mensaje, "QuorvPlugIn_Abre_Zona", [=] {
        return wms::PlugIn().Abre_Zona(raster, izq, der, arriba, abajo, ancho, alto, zona, mensaje, monitor);
    });
}
