/*
 * Checks and completes server addresses, and gives the online features their default ways to act
 * on the viewer and its host. A text download passes its body through Ejecuta_Lento to
 * Proceso_Lento, whose runner calls Operacion, and the body's text comes back as the result or the
 * error. The body may outlive the caller's wait, so it must own what it uses.
 */
#include "viewer/online/visor_online.h"

#include <memory>

#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "comms/web/cliente_http.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/interfaz/callbacks_host.h"
#include "platform/escritorio.h"

namespace {

// Always returns false, so a check can set its reason and leave in one statement. A null error
// drops the reason.
bool Falla(DString* error, const char* texto, const DString& host) {
    if (error) {
        *error = texto;
        *error << host;
    }
    return false;
}

// The body travels to the worker with the runner's object, which the runner deletes once the body
// has returned, whoever stopped waiting first.
struct TObjetoCuerpo : TObjetoVirtual {
    explicit TObjetoCuerpo(TCuerpoLento c) : cuerpo(std::move(c)) {}
    TCuerpoLento cuerpo;
};

bool Operacion(void* user, DString& resultado, TMonitorProc* monitor) {
    return static_cast<TObjetoCuerpo*>(user)->cuerpo(resultado, monitor);
}

}  // namespace

bool Base_Servidor(const DString& host, bool con_password, DString& base, DString* error) {
    // The base is emptied first and filled only after the last check, so a refused host leaves it
    // empty.
    base = "";
    DString h(host);
    h.Trim();
    if (h.IsEmpty()) return Falla(error, "Error: no server is set", "");
    const bool http = Dstrncmpi(h.c_str(), "http://", 7) == 0;
    const bool https = Dstrncmpi(h.c_str(), "https://", 8) == 0;
    const char* resto = h.c_str() + (http ? 7 : https ? 8 : 0);
    if (!*resto) return Falla(error, "Error: bad server address ", h);
    for (const char* c = resto; *c; ++c) {
        // Unsigned, so that bytes from 0x80 up do not compare as negative and get refused as
        // control characters.
        const unsigned char u = static_cast<unsigned char>(*c);
        // These characters would change the meaning of what is appended later: after
        // "data.example/?x=1" a request's path would become part of the query.
        if (u <= ' ' || u == 0x7F || *c == '?' || *c == '#' || *c == '@' || *c == '\\')
            return Falla(error, "Error: bad server address ", h);
    }
    if (http && con_password) return Falla(error, "Error: a password is never sent over plain http to ", h);
    if (!http && !https) base = "https://";
    base << h;
    while (base.strlen() > 0 && base.c_str()[base.strlen() - 1] == '/')
        base = base.SubString(0, base.strlen() - 1);
    return true;
}

DString Host_Datos() {
    return Config_LeeString("Internet", "Data_Host", "");
}

DString Id_Dispositivo_Datos() {
    return Config_LeeString("Internet", "Data_Device_Id", "");
}

DString Producto_Datos() {
    return Config_LeeString("Internet", "Data_Product_Id", "net.quorv.zelnor");
}

bool TVisorOnline::Ejecuta_Lento(TCuerpoLento cuerpo, DString& resultado, const char* mensaje,
                                 const char* titulo) {
    // The runner takes ownership through d.objeto; d.user is the same pointer, lent to Operacion.
    // It must not be deleted here.
    auto* objeto = new TObjetoCuerpo(std::move(cuerpo));
    TDatosProcesoLento d;
    d.operacion = &Operacion;
    d.user = objeto;
    d.mensaje = mensaje;
    d.caption = titulo;
    d.en_hilo = true;
    d.errores_visibles = true;
    d.caja_fallo = false;
    d.objeto = objeto;
    const bool r = Proceso_Lento(d);
    // Copied on failure too, since the text then holds the reason.
    resultado = d.resultado;
    return r;
}

void TVisorOnline::Solicita_Repintado() {
    Host.Invalidate(true);
}

void TVisorOnline::Indexa_Mapas() {
    if (Datos && Datos->catalogue) Datos->catalogue->Actualiza_Indice(nullptr, true);
}

void TVisorOnline::Abre_Fichero_Web(const char* url) {
    if (url) plat::Abre_URL(url);
}

bool TVisorOnline::Proceso_Lento(TDatosProcesoLento& datos) {
    return Ejecuta_Proceso_Lento_Ex(datos);
}

void TVisorOnline::Espera_Eleccion(int codigo, const char* texto) {
    Host.Espera_Dialogo(codigo, nullptr, texto);
}

bool TVisorOnline::Avisa_EjecutaComanda(TComandasQuorvGPS id, const char* texto) {
    Host.Ejecuta_Comanda(id, texto);
    return true;
}

bool TVisorOnline::Descarga_URL_Texto(const DString& url, DString& texto, const char* titulo,
                                      DString* error) {
    const DString mensaje = Texto_Idioma(SECCION_DUVIDAZI, 1);
    DString resultado;
    // The address is captured by value because the worker may still use it after this call has
    // returned.
    const bool ok = Ejecuta_Lento(
        [url](DString& r, TMonitorProc* m) {
            TClienteHTTP cliente(nullptr, nullptr, nullptr);
            // Set before the download starts, to cap the answer at 4 * 1024 * 1024 = 4194304
            // bytes.
            cliente.maxBytes = kMaxTextoURL;
            DString respuesta, fallo;
            const bool bien = cliente.Descarga_Texto(url.c_str(), respuesta, &fallo, m);
            // One text carries either the answer or the reason; the returned flag tells which.
            r = bien ? respuesta : fallo;
            return bien;
        },
        resultado, mensaje.c_str(), titulo);
    // On failure the caller's text stays untouched.
    if (ok) {
        texto = resultado;
    } else if (error) {
        *error = resultado;
    } else {
        Mensaje(resultado.c_str());
    }
    return ok;
}

int TVisorOnline::Mensaje(const char* texto, int estilo) {
    const DString titulo = Texto_Idioma(SECCION_DUVIDAZI, 1);
    return Host.Caja_Mensaje(texto, titulo.c_str(), estilo);
}
