// The four entry points of "setup.so", which the installer (here setup_run) calls by name. Our
// signatures: the installer's window as intptr_t, flags as int32_t, the installation folder in UTF-8,
// the failure counts as uint32_t. Nothing is thrown out of them.
#include <cstdint>

#include "setup/setup_hooks.h"

#define SETUP_EXPORTA extern "C" __attribute__((visibility("default")))

SETUP_EXPORTA int32_t Install_Init(intptr_t ventana, int32_t primera_llamada, int32_t ya_instalado,
                                   const char* carpeta) noexcept {
    (void)ventana, (void)primera_llamada, (void)ya_instalado;
    try {
        return setup::Desactiva_Today(carpeta);
    } catch (...) {
        return 0;
    }
}

SETUP_EXPORTA int32_t Install_Exit(intptr_t ventana, const char* carpeta, uint32_t carpetas_falladas,
                                   uint32_t ficheros_fallados, uint32_t claves_falladas, uint32_t valores_fallados,
                                   uint32_t accesos_fallados) noexcept {
    (void)carpeta, (void)carpetas_falladas, (void)ficheros_fallados, (void)claves_falladas, (void)valores_fallados,
        (void)accesos_fallados;
    try {
        return setup::Termina_Instalacion(ventana);
    } catch (...) {
        return 0;
    }
}

SETUP_EXPORTA int32_t Uninstall_Init(intptr_t ventana, const char* carpeta) noexcept {
    (void)ventana;
    try {
        return setup::Desactiva_Today(carpeta);
    } catch (...) {
        return 0;
    }
}

SETUP_EXPORTA int32_t Uninstall_Exit(intptr_t ventana) noexcept {
    (void)ventana;
    return 0;
}
