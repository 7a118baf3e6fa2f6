/*
 * Finds the receiver's protocol by trying candidates in turn, then hands the other operations to
 * the one found. ConectaP fills the port's candidate list and moves a position through it until a
 * candidate yields a product name. Detectado turns that position back into a protocol object, and
 * most forwarding methods go through it, so they need an earlier ConectaP on the same port. The
 * detection state lives in the port; what the object itself shares between connections is the last
 * protocol found and its code, both guarded by mtx_.
 */
#include "comms/protocols/protocolo_global.h"

#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "comms/gps/protocolo_nmea.h"
#include "comms/gps/protocolo_sirf.h"
#include "comms/protocols/catalogo_protocolos.h"

namespace {
// These values are indexes into candidatos_, so their order must match the order of insertion in
// the constructor.
enum { kNMEA, kSirf, kGarmin, kMLR, kMagellan };
}

TProtocoloGlobal::TProtocoloGlobal()
    : TProtocolo("Auto-Detect", "Auto"), candidatos_(10, 10, true), codigo_propio_("Auto") {
    candidatos_.Inserta(new TProtocoloNMEA());
    candidatos_.Inserta(new TProtocolo_Sirf());
    candidatos_.Inserta(Crea_Protocolo(kClaseGarmin, "Garmin", "GAR"));
    candidatos_.Inserta(Crea_Protocolo(kClaseMLR, "MLR", "MLR"));
    candidatos_.Inserta(Crea_Protocolo(kClaseMagellan, "Magellan", "MAG"));
}

std::vector<int> TProtocoloGlobal::Candidatos(int operacion, int puerto) {
    if (operacion == 14)
        return puerto == 0 ? std::vector<int>{kNMEA, kSirf, kGarmin} : std::vector<int>{kNMEA, kSirf};
    return {kGarmin, kMLR, kMagellan};
}

// Resolves two indexes: the port holds a position in its own list, and the list holds an index
// into candidatos_. With the list {kGarmin, kMLR, kMagellan}, position 1 gives index 3, MLR. A
// null port, an empty list or a position out of range gives null.
TProtocolo* TProtocoloGlobal::Detectado(TPuertoCom* port) const {
    if (!port) return nullptr;
    const std::vector<int>& c = port->candidatos_detectados;
    if (port->protocolo_detectado < 0 || port->protocolo_detectado >= static_cast<int>(c.size()))
        return nullptr;
    return Candidato(c[static_cast<size_t>(port->protocolo_detectado)]);
}

// For operations that make no sense without a detected protocol: they end in the "NOP" error
// instead of dereferencing null.
TProtocolo& TProtocoloGlobal::Detectado_O_Falla(TPuertoCom& port) const {
    TProtocolo* p = Detectado(&port);
    if (!p) throw TErrorPr(0, "NOP", "");
    return *p;
}

bool TProtocoloGlobal::ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int operacion,
                                bool espera, TErrorPr& error) {
    // The stored number is a position in the operation's list, not a protocol: 1 means SiRF for
    // code 14 and MLR for other codes.
    port.protocolo_detectado = Config_LeeInt("Com", "Last_Autodetect_Protocol", 0);
    port.candidatos_detectados = Candidatos(operacion, port.indice);
    const int n = static_cast<int>(port.candidatos_detectados.size());
    // Lists have two or three entries, so a stored 2 does not fit the two-entry list and falls
    // back to 0.
    if (port.protocolo_detectado < 0 || port.protocolo_detectado >= n) port.protocolo_detectado = 0;
    int fallos = 0;
    const int limite = 3 * n;
    bool primero = true, sigue = true;
    for (;;) {
        TProtocolo& c = *Detectado(&port);
        bool r = false;
        try {
            int baudios = c.Baudios_Defecto(&port, operacion);
            // A candidate that answers -1 names no rate of its own and is tried at 4800, the
            // customary NMEA rate.
            if (baudios == -1) baudios = 4800;
            if (port.baudios != baudios) port.Reabre_Baudios(baudios, true);
            DString nombre;
            c.Nombre(nombre);
            DString arg;
            // The port index counts from zero, so index 0 is shown as "COM1". The port is named
            // only when not waiting.
            if (!espera) arg << "COM" << (port.indice + 1) << ' ';
            arg << nombre;
            const DString t = Formatea_Texto(Texto_Idioma(SECCION_COMUNICACIONES, 12).c_str(), {arg});
            Pon_Texto_Estado_Comm(t.c_str());
            ctx.Mensaje_Estado(t.c_str());
            r = c.ConectaP(ctx, port, id, operacion, espera, error);
            // Asked only if connecting left the product name empty; its answer then replaces the
            // one from ConectaP.
            if (id.producto.IsEmpty()) r = c.Identifica(ctx, id, port, false, operacion, error);
            if (!r) {
                if (++fallos > limite) return false;
            } else {
                fallos = 0;
            }
        } catch (const TXErrorRScom& e) {
            // An exception counts as a failed attempt, so one candidate's port error does not stop
            // the others from being tried.
            if (++fallos > limite) {
                error = TErrorPr(0, e.Mensaje().c_str(), "");
                return false;
            }
        } catch (const TErrorPr& e) {
            if (++fallos > limite) {
                error = e;
                return false;
            }
        }
        // The product name, not r, decides whether the search moves on. The first pass leaves the
        // position alone, so the remembered candidate gets a second try: starting at 1 of 3, the
        // order is 1, 1, 2, then back to 0.
        if (id.producto.IsEmpty()) {
            if (!primero) ++port.protocolo_detectado;
            if (port.protocolo_detectado >= n) {
                port.protocolo_detectado = 0;
                fallos = 0;
                sigue = espera;
                if (port.contador_sin_datos) {
                    *port.contador_sin_datos = 0;
                    // At once: the map must learn that no data arrives.
                    if (ctx.Evento) ctx.Evento->Envia(kMsgTiempoReal, 4, 0);
                }
            }
        }
        primero = false;
        if (!id.producto.IsEmpty() || ctx.Cancelado() || !sigue) break;
    }
    // Cancelling wins even over a product just found, and leaves the stored position and the last
    // protocol unchanged.
    if (ctx.Cancelado()) {
        error = TErrorPr(0, Texto_Idioma(SECCION_COMUNICACIONES, 8).c_str(), "");
        return false;
    }
    TProtocolo* d = Detectado(&port);
    d->Codigo(port.codigo_detectado);
    {
        // Connections on other ports may be storing or reading these two, so they change together
        // under the lock.
        std::lock_guard<std::mutex> l(mtx_);
        codigo_propio_ = port.codigo_detectado;
        ultimo_ = d;
    }
    Config_EscribeInt("Com", "Last_Autodetect_Protocol", port.protocolo_detectado);
    return true;
}

bool TProtocoloGlobal::Identifica(TContextoComm& ctx, TIdentidadGPS& id, TPuertoCom& port, bool flag,
                                  int operacion, TErrorPr& error) {
    return Detectado_O_Falla(port).Identifica(ctx, id, port, flag, operacion, error);
}
void TProtocoloGlobal::Recibe_Tracks(TContextoComm& c, IListaTracksGPS& t, TPuertoCom& p, bool f, int i) {
    Detectado_O_Falla(p).Recibe_Tracks(c, t, p, f, i);
}
void TProtocoloGlobal::Envia_Balizas(TContextoComm& c, IListaBalizasGPS& b, TPuertoCom& p) {
    Detectado_O_Falla(p).Envia_Balizas(c, b, p);
}
void TProtocoloGlobal::Envia_Track(TContextoComm& c, IListaTracksGPS& t, TPuertoCom& p) {
    Detectado_O_Falla(p).Envia_Track(c, t, p);
}
void TProtocoloGlobal::Recibe_Balizas(TContextoComm& c, IListaBalizasGPS& b, TPuertoCom& p) {
    Detectado_O_Falla(p).Recibe_Balizas(c, b, p);
}
void TProtocoloGlobal::Envia_Ruta(TContextoComm& c, IRutaGPS& r, TPuertoCom& p) {
    Detectado_O_Falla(p).Envia_Ruta(c, r, p);
}
void TProtocoloGlobal::Recibe_Rutas(TContextoComm& c, IListaRutasGPS& r, TPuertoCom& p) {
    Detectado_O_Falla(p).Recibe_Rutas(c, r, p);
}
bool TProtocoloGlobal::Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int x, TErrorPr& error,
                                             TContextoComm& ctx) {
    return Detectado_O_Falla(port).Pregunta_Datos_Actual(l, port, x, error, ctx);
}
void TProtocoloGlobal::Apaga_GPS(TPuertoCom& p) {
    Detectado_O_Falla(p).Apaga_GPS(p);
}
void TProtocoloGlobal::Borra_Tracks(TPuertoCom& p) {
    Detectado_O_Falla(p).Borra_Tracks(p);
}
void TProtocoloGlobal::Envia_Baliza(TPuertoCom& p, const DString& n, const TPuntoCoord& c) {
    Detectado_O_Falla(p).Envia_Baliza(p, n, c);
}
bool TProtocoloGlobal::Envia_Punto(TPuertoCom& port, const TDatosGPSActual& fijo) {
    // Positions go out as NMEA sentences whatever was detected.
    TProtocoloNMEA nmea;
    // A local object needs no detection, so this works on a port that never went through ConectaP.
    return nmea.Envia_Punto(port, fijo);
}
// Before a detection the answer is -1, which ConectaP reads as no rate of its own.
int TProtocoloGlobal::Baudios_Defecto(TPuertoCom* port, int operacion) {
    TProtocolo* d = Detectado(port);
    return d ? d->Baudios_Defecto(port, operacion) : -1;
}
// Until something is detected the operation counts as supported; afterwards the candidate decides.
bool TProtocoloGlobal::Admite_Recibir_Balizas(TPuertoCom* port, int operacion) {
    TProtocolo* d = Detectado(port);
    return d ? d->Admite_Recibir_Balizas(port, operacion) : true;
}
bool TProtocoloGlobal::Admite_Apagar_GPS(TPuertoCom* port, int operacion) {
    TProtocolo* d = Detectado(port);
    return d ? d->Admite_Apagar_GPS(port, operacion) : true;
}
// The list is left as it came, because the rate follows from the candidate being tried; only the
// note explains this.
void TProtocoloGlobal::Lista_Baudios(Vector<int>&, int& defecto, DString& nota) {
    defecto = 0;
    nota = Texto_Idioma(SECCION_COMUNICACIONES, 13);
}
bool TProtocoloGlobal::Texto_Tipo_Datos(TPuertoCom* port, int operacion, DString& t) {
    TProtocolo* d = Detectado(port);
    return d ? d->Texto_Tipo_Datos(port, operacion, t) : false;
}
// Gives the last protocol detected on any port, not on a given one. The lock is held during the
// inner call, so a candidate's Nombre must not call back into this object: the mutex is not
// recursive.
void TProtocoloGlobal::Nombre(DString& s) {
    std::lock_guard<std::mutex> l(mtx_);
    if (ultimo_)
        ultimo_->Nombre(s);
    else
        s = nombre_;
}
void TProtocoloGlobal::Codigo(DString& s) {
    std::lock_guard<std::mutex> l(mtx_);
    if (ultimo_)
        ultimo_->Codigo(s);
    else
        s = codigo_;
}
void TProtocoloGlobal::Codigo_Protocolo(DString& s) {
    std::lock_guard<std::mutex> l(mtx_);
    s = codigo_propio_;
}
