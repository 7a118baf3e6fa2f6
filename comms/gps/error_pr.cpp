/*
 * Carries the errors, progress and status texts of a receiver operation to the log, the monitor
 * and the main window. An error logs itself when it is built from a code and texts, while the
 * report passes steps and texts to a poster and a monitor, either of which may be null. The latest
 * status text also stays in one shared buffer under a mutex.
 */
#include "comms/gps/error_pr.h"

#include <cstring>
#include <mutex>

#include "base/logs/registra.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"

namespace {
std::mutex g_mtx_estado;
char g_texto_estado[102] = {};
}  // namespace

char* Copia_Texto_Mensaje(const char* texto) {
    // Null gives an empty string that is still allocated, so the receiver can free every copy the
    // same way.
    const size_t n = texto ? std::strlen(texto) : 0;
    char* c = new char[n + 1];
    if (n) std::memcpy(c, texto, n);
    c[n] = 0;
    return c;
}

void Libera_Texto_Mensaje(char* texto) {
    delete[] texto;
}

void Pon_Texto_Estado_Comm(const char* texto) {
    std::lock_guard<std::mutex> l(g_mtx_estado);
    // The last byte is kept for the zero: a 150-byte text is cut to 101. Null clears the status.
    const size_t n = texto ? std::min(std::strlen(texto), sizeof(g_texto_estado) - 1) : 0;
    if (n) std::memcpy(g_texto_estado, texto, n);
    g_texto_estado[n] = 0;
}

DString Texto_Estado_Comm() {
    std::lock_guard<std::mutex> l(g_mtx_estado);
    // The copy is made while the lock is held, so a writer cannot change the text halfway.
    return DString(g_texto_estado);
}

// ---- TErrorPr ----------------------------------------------------------------------------------

TErrorPr::TErrorPr(int codigo, const char* mensaje, const char* detalle, const char* extra)
    : Texto(mensaje ? mensaje : ""), Detalle(detalle ? detalle : ""), Codigo(static_cast<uint8_t>(codigo)) {
    if (extra && *extra && !Detalle.IsEmpty()) Detalle << ' ' << extra;
    // A failure while logging must not leave the constructor, or it would replace the error being
    // reported; the text is marked instead.
    try {
        DString linea(Texto);
        linea << ' ' << Detalle;
        if (TRegistraGPS* r = RegistroGPS()) r->Registra_Error_Comm("COMM", linea.c_str());
    } catch (...) {
        Texto << "(...)";
    }
}

TErrorPr TErrorPr::No_Responde_Error(const char* detalle) {
    DString m = Texto_Idioma("Comunicaciones", 1);
    TErrorPr e(1, m.c_str(), detalle && *detalle ? detalle : "No contesta - TErrorPrNoResponde");
    e.No_Responde = 1;
    return e;
}

// ---- TInformeComm ------------------------------------------------------------------------------

bool TInformeComm::Cancelado() const {
    return Cancela || (Monitor && Monitor->HayStop());
}

void TInformeComm::Estado(const char* texto) {
    if (Monitor) Monitor->SetTexto(texto ? texto : "");
}

void TInformeComm::Fin(bool, const char* texto) {
    Resultado = texto ? texto : "";
}

void TInformeComm::Inicia_Pasos(int n) {
    if (Monitor) Monitor->Start(n);
}

void TInformeComm::Pon_Total(int n) {
    if (Evento) Evento->Envia(kMsgTotalPasos, n, 0);
    Inicia_Pasos(n);
}

DString TInformeComm::Texto_Progreso(int paso, int total) {
    // Without a known total only the step number can be shown.
    if (total < 1) {
        DString s("Paquete ");
        s << paso << ' ';
        return s;
    }
    return Formatea_Texto(Texto_Idioma("Comunicaciones", 6).c_str(), {paso, total});
}

void TInformeComm::Paso(int posicion) {
    if (!Monitor) return;
    // Position 0 is a real position and sets the counter; only negative values advance it by one.
    if (posicion >= 0)
        Monitor->n_hecho.store(posicion);
    else
        Monitor->Incre(1);
    Monitor->SetTexto(Texto_Progreso(Monitor->n_hecho.load(), Monitor->n_total.load()).c_str());
}

void TInformeComm::Progreso(int tipo, int paso) {
    if (Evento) Evento->Envia(kMsgProgreso, tipo, paso);
    Paso(paso);
}

void TInformeComm::Mensaje_Estado(const char* texto) {
    Pon_Texto_Estado_Comm(texto);
    if (Evento) {
        char* copia = Copia_Texto_Mensaje(texto);
        // A successful post passes the copy to the window, and it must not be touched afterwards.
        // A failed one leaves it here to be freed.
        if (!Evento->Envia(kMsgEstado, reinterpret_cast<intptr_t>(copia), 0)) Libera_Texto_Mensaje(copia);
    }
    if (Monitor) Monitor->SetTexto(texto ? texto : "");
}
