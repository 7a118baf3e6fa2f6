// The Garmin live position (PVT stream or polled position and time), the receiver clock and the
// power-off command.
#include "base/services/servicios.h"
#include "comms/garmin/protocolo_garmin.h"
#include "elements/waypoints/baliza.h"

namespace {
constexpr int kPidFecha = 14;
constexpr int kPidPosicion = 17;
constexpr int kPidPVT = 51;
constexpr int kPidSatelites = 114;
constexpr int kOrdenPosicion = 2;
constexpr int kOrdenFecha = 5;
constexpr int kOrdenApaga = 8;
constexpr int kOrdenPVT = 49;
constexpr int kEsperaPVT = 1500;
}  // namespace

void TProtocoloGarmin::Apaga_GPS(TPuertoCom& port) {
    Envia_Paquete(port, TPaqueteTx::Orden(kOrdenApaga), true);
}

void TProtocoloGarmin::Arranca_PVT(TPuertoCom& port) {
    Envia_Orden(port, TPaqueteTx::Orden(kOrdenPVT), false, 1);
    // Set only after the order has gone through. If sending throws, the flag keeps its value and a
    // later Lee_PVT_Fix can try again.
    Estado(port).pvt_arrancado = 1;
}

void TProtocoloGarmin::Lee_PVT_Fix(TContextoComm& ctx, TPuertoCom& port, TDatosGPSActual& d) {
    d.codigo_fuente = "PVT";
    // This first start is outside the try, so its failure reaches the caller at once, unlike the
    // restart after a failed receive.
    if (!Estado(port).pvt_arrancado) Arranca_PVT(port);
    // Counts failed receives, records that don't decode and unrelated packets together. The first
    // of them restarts the stream, and the fifth ends the call.
    int fallos = 0;
    for (;;) {
        TPaqueteRx p;
        try {
            Recibe_Paquete(port, p, kEsperaPVT);
            // One packet ends the call: it brings either satellites or a position, never both, so
            // callers need repeated calls to refresh all of d.
            if (p.id == kPidSatelites) {
                Lee_PVT(TRegistroGarmin(kTipoSatelites, p.datos), d);
                return;
            }
            if (p.id == kPidPVT) {
                Lee_PVT(TRegistroGarmin(Caps(port).tipo_pvt, p.datos), d);
                return;
            }
        } catch (TErrorPr&) {
            if (fallos == 0) {
                try {
                    // A failure here is swallowed because the loop still has attempts left and
                    // counts this round anyway.
                    Arranca_PVT(port);
                } catch (TErrorPr&) {
                }
            }
            if (++fallos > 4) {
                // Silence is reported as an invalid position, without an exception. When the fifth
                // failure is an unrelated packet, the code below throws instead.
                d.valido = false;
                return;
            }
            if (ctx.Cancelado()) throw TErrorPr(0, Texto_Idioma(SECCION_COMUNICACIONES, 8).c_str());
            continue;
        }
        if (fallos == 0) Arranca_PVT(port);
        if (++fallos > 4)
            throw TErrorPr(1, Texto_Idioma(SECCION_COMUNICACIONES, 1).c_str(),
                           "Error, no se recibe paquete PVT (1)", p.Descripcion().c_str());
        if (ctx.Cancelado()) throw TErrorPr(0, Texto_Idioma(SECCION_COMUNICACIONES, 8).c_str());
    }
}

void TProtocoloGarmin::Lee_Posicion_Fix(TPuertoCom& port, TDatosGPSActual& d) {
    Envia_Orden(port, TPaqueteTx::Orden(kOrdenPosicion), false, 1);
    TPaqueteRx p;
    Recibe_Paquete(port, p, Timeout_Setting());
    if (p.id != kPidPosicion)
        throw TErrorPr(1, Texto_Idioma(SECCION_COMUNICACIONES, 1).c_str(),
                       "Error en el Pid, != L001::Pid_Position_Data", p.Descripcion().c_str());
    // The packet goes along only to describe itself in the error for a zero latitude.
    Lee_Posicion(TRegistroGarmin(700, p.datos), d, &p);
}

void TProtocoloGarmin::Lee_Fecha_Hora_Fix(TPuertoCom& port, TDatosGPSActual& d) {
    Envia_Orden(port, TPaqueteTx::Orden(kOrdenFecha), false, 1);
    TPaqueteRx p;
    Recibe_Paquete(port, p, Timeout_Setting());
    if (p.id != kPidFecha)
        throw TErrorPr(1, "Error en el Pid, != Pid_Date_Time_Data", p.Descripcion().c_str());
    TTemps t;
    Lee_Fecha_Hora(TRegistroGarmin(Caps(port).tipo_fecha, p.datos), t);
    // The time is decoded into a local first, so a bad record leaves d.hora as it was.
    d.hora.anyo = t.anyo;
    d.hora.mes = t.mes;
    d.hora.dia = t.dia;
    d.hora.hora = t.hora;
    d.hora.minuto = t.minuto;
    d.hora.segundos = t.segundos;
}

bool TProtocoloGarmin::Pregunta_Datos_Actual(TListaDatosGPS& lista, TPuertoCom& port, int, TErrorPr&,
                                             TContextoComm& ctx) {
    TDatosGPSActual& d = lista.Actual();
    // A receiver with the PVT protocol answers from its stream; the others are polled for position
    // and time in two exchanges.
    if (Caps(port).prot_pvt >= 800) {
        Lee_PVT_Fix(ctx, port, d);
        return true;
    }
    // Polling brings none of these values, so they are marked unknown with -1 to keep an earlier
    // reading from passing as current.
    d.satelites = -1;
    d.velocidad = -1.0f;
    d.rumbo = -1.0f;
    d.rumbo_proa = -1.0f;
    Lee_Posicion_Fix(port, d);
    Lee_Fecha_Hora_Fix(port, d);
    // Reached only when both exchanges succeed, as either one throws on failure.
    d.valido = true;
    return true;
}

// Makes up to five attempts and throws the error of the last one. An answer counts only if it
// acknowledges packet 14: two bytes, 14 and 0. Building the record is inside the attempt too, so a
// date type that can't be written also goes round five times before it is thrown.
void TProtocoloGarmin::Pon_Hora_Receptor(TPuertoCom& port, const TTemps& t) {
    TErrorPr ultimo;
    for (int i = 0; i < 5; ++i) {
        try {
            TRegistroGarmin r = Nuevo_Registro(Caps(port).tipo_fecha);
            Escribe_Fecha_Hora(r, t);
            TPaqueteRx a;
            Envia_Y_Recibe(port, TPaqueteTx(kPidFecha, r.bytes), a);
            if (!(a.id == kPidAck && a.datos.size() == 2 && static_cast<uint8_t>(a.datos[0]) == kPidFecha &&
                  a.datos[1] == 0))
                throw TErrorPr(1, Texto_Idioma(SECCION_COMUNICACIONES, 1).c_str(),
                               "No hay respuesta al enviar baliza", a.Descripcion().c_str());
            return;
        } catch (TErrorPr& e) {
            // Copied because e ends with the handler, while the error is needed after the loop.
            ultimo = e;
        }
    }
    throw ultimo;
}

// Only name and position are filled in; the description and symbol stay as a new TBaliza has them.
void TProtocoloGarmin::Envia_Baliza(TPuertoCom& port, const DString& nombre, const TPuntoCoord& p) {
    TBaliza b;
    b.SetSubString(0, nombre.c_str());
    b.coord = p;
    Envia_Baliza_Garmin(port, b, false);
}
