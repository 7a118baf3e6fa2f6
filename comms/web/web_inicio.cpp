/*
 * Lets the picture reader download over HTTP through a registered function that makes a new client
 * for each call; release unregisters it, then frees the mail binding.
 */
#include "comms/web/web_inicio.h"

#include "comms/web/cliente_http.h"
#include "comms/web/correo_mapi.h"
#include "graphics/pictures/servicios_imagen.h"

namespace {
bool Descarga_Imagen(const char* direccion, const char* fichero, DString* error, TMonitorProc* monitor) {
    TClienteHTTP cliente("", "", nullptr);
    return cliente.Descarga_Fichero(direccion, fichero, error, monitor);
}
}  // namespace

void Web_Inicia() {
    SetDescargaFichero(&Descarga_Imagen);
}

void Web_Libera() {
    SetDescargaFichero(nullptr);
    Libera_MAPI();
}
