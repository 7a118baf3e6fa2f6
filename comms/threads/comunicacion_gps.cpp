/*
 * Turns an operation number, an untyped data pointer and a connection slot into a slow process.
 * Ejecuta_Operacion packs the three, Proceso_Comm unpacks them, builds the report and runs the
 * operation, and the report's text travels back as the error. The track chooser and the window
 * poster are shared by all instances, while the failure text belongs to one instance.
 */
#include "comms/threads/comunicacion_gps.h"

#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "comms/gps/evento_ventana.h"

namespace {

std::atomic<TComunicacionGPS::TEligeTrack> g_elige_track{nullptr};
// Aimed at the main window the facade learnt: the questions a protocol asks the person during an
// operation (message 5702), its status texts and steps reach the window through it.
TEventoGPShWin g_poster(nullptr);

struct TPeticionComm {
    int operacion;
    void* datos;
    int slot;
};

// Success is judged only by an empty report text, as nothing is read back from Run. An operation
// that fails must therefore leave a text in the report.
bool Proceso_Comm(void* user, DString& resultado, TMonitorProc* monitor) {
    auto* p = static_cast<TPeticionComm*>(user);
    if (monitor) monitor->SetTexto(Texto_Idioma(SECCION_COMUNICACIONES, 0).c_str());
    TInformeComm informe(g_poster.Ventana() ? &g_poster : nullptr, monitor);
    if (const TComunicacionGPS::TEligeTrack f = g_elige_track.load()) informe.Elige_Track = f;
    TThreadComm t(&informe, p->operacion, p->datos, p->slot);
    t.Run();
    if (informe.Resultado.IsEmpty()) return true;
    resultado = informe.Resultado;
    return false;
}

}  // namespace

void TComunicacionGPS::Pon_Elige_Track(TEligeTrack f) {
    g_elige_track.store(f);
}

TComunicacionGPS::TEligeTrack TComunicacionGPS::Elige_Track() {
    return g_elige_track.load();
}

void TComunicacionGPS::Pon_Ventana(plat::TVentanaUI* ventana) {
    g_poster.Pon_Ventana(ventana);
}

plat::TVentanaUI* TComunicacionGPS::Ventana() {
    return g_poster.Ventana();
}

bool TComunicacionGPS::Ejecuta_Operacion(int operacion, void* datos, int slot) {
    DString titulo = Texto_Idioma("Menu", 39);
    titulo.Elimina_Umpersand();
    DString conexion, nombre;
    if (TListaProtocolos* l = Protocolos()) Texto_Conexion(*l, slot, conexion);
    Titulo_Operacion_GPS(operacion, datos, nombre);
    DString mensaje(nombre);
    mensaje << "\r\n" << conexion;
    // The request, the message and the caption are locals handed over by pointer, so the slow
    // process must be finished with them before this function returns.
    TPeticionComm peticion{operacion, datos, slot};
    TDatosProcesoLento d;
    d.operacion = Proceso_Comm;
    d.user = &peticion;
    d.mensaje = mensaje.c_str();
    d.caption = titulo.c_str();
    d.en_hilo = true;
    d.caja_fallo = true;
    const bool ok = Ejecuta_Proceso_Lento_Ex(d);
    // Emptied on success, so the text of an earlier failure does not linger.
    ultimo_error = ok ? DString() : d.resultado;
    return ok;
}

bool TComunicacionGPS::Recibe_Tracks(IListaTracksGPS& tracks, uint8_t flag, int32_t& indice) {
    TDatosDescargaTracks d;
    d.tracks = &tracks;
    d.flag = flag;
    d.indice = indice;
    const bool ok = Ejecuta_Operacion(2, &d, 0);
    // The index goes in and comes back through the request, and is copied back even when the
    // download fails.
    indice = d.indice;
    return ok;
}

bool TComunicacionGPS::Comprueba_GPS(int slot) {
    TListaProtocolos* l = Protocolos();
    TProtocolo* p = l ? GetProtocoloGPS(*l) : nullptr;
    // Having no catalogue or no main protocol also counts as passed, and no operation is run.
    if (!p || !p->Requiere_Comprobacion()) return true;
    return Ejecuta_Operacion(14, nullptr, slot);
}

void TComunicacionGPS::Texto_Recibido(DString& texto) {
    TListaProtocolos* l = Protocolos();
    TProtocolo* p = l ? GetProtocoloGPS(*l) : nullptr;
    texto = "";
    if (p) p->Texto_Recibido(texto);
}

void TComunicacionGPS::Texto_Rechazado(DString& texto) {
    TListaProtocolos* l = Protocolos();
    TProtocolo* p = l ? GetProtocoloGPS(*l) : nullptr;
    texto = "";
    if (p) p->Texto_Rechazado(texto);
}

bool TComunicacionGPS::Identifica_GPS(int32_t& puerto, DString& protocolo, int32_t& baudios, DString& texto) {
    TResultadoAutoDetect r;
    Ejecuta_Operacion(25, &r, 0);
    texto = r.error;
    // What was found decides here, not the operation's own result. On failure the port, protocol
    // and baud rate keep the caller's values, and only the text changes.
    if (!r.encontrado) return false;
    puerto = r.puerto;
    protocolo = r.protocolo;
    baudios = r.baudios;
    return true;
}

bool TComunicacionGPS::Nombre_Conexion(int slot, DString& texto) {
    int32_t puerto = 0, baudios = 0;
    DString protocolo;
    if (!Identifica_GPS(puerto, protocolo, baudios, texto)) return false;
    texto = Texto_Idioma(SECCION_COMUNICACIONES, 61);
    // Ports count from zero but are shown from one, so port 3 reads as 4. The USB value is tested
    // first because it is shown without a number.
    if (puerto == kPuertoUSB)
        texto << " USB";
    else
        texto << (puerto + 1);
    // A slot without settings still returns true with its text; nothing is stored then.
    if (TConfigPuerto* e = Ajustes_Conexion(slot)) {
        e->baudios = baudios;
        e->puerto = puerto;
        e->nombre_protocolo = protocolo;
        Guarda_Ajustes_Puertos();
    }
    return true;
}
