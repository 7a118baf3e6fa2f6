// Identification of a Garmin receiver: product data, extended texts, the protocol capability
// array and the unit id; the protocol object itself.
#include <cstdio>

#include "base/logs/registra.h"
#include "base/services/servicios.h"
#include "comms/garmin/protocolo_garmin.h"

namespace {
constexpr int kPidPeticionProducto = 254;
constexpr int kPidProducto = 255;
constexpr int kPidProductoExtendido = 248;
constexpr int kPidProtocolos = 253;
constexpr int kPidPeticionUnidad = 28;
constexpr int kPidUnidad = 38;
// These two are command numbers wrapped by TPaqueteTx::Orden, unlike the packet ids above.
constexpr int kOrdenAborta = 0;
constexpr int kOrdenUnidad = 14;

void Anyade_Linea(DString& s, const DString& linea) {
    s << linea << "\r\n";
}
}  // namespace

void Registra_Garmin(const char* texto) {
    // Without a common log the text is silently dropped.
    if (TRegistra* r = TRegistra::Comun()) r->Escribe_Linea(texto, false);
}

TProtocoloGarmin::TProtocoloGarmin() : TProtocolo("Garmin", "GAR") {}

TProtocolo* Nuevo_Protocolo_Garmin() {
    return new TProtocoloGarmin();
}

// The state lives in the port, not in the protocol object. The cast gives null both when the port
// has no state and when it holds another protocol's, and reset then releases the old one. The
// reference lasts until the port's state is replaced.
TEstadoGarmin& TProtocoloGarmin::Estado(TPuertoCom& port) {
    auto* e = dynamic_cast<TEstadoGarmin*>(port.estado_protocolo.get());
    if (!e) {
        e = new TEstadoGarmin();
        port.estado_protocolo.reset(e);
    }
    return *e;
}

void TProtocoloGarmin::Lista_Baudios(Vector<int>& lista, int& elegido, DString&) {
    lista.Anyade(9600);
    elegido = 9600;
}

// Files one entry of the capability array under the field its letter and number range select: A100
// sets prot_balizas and D108 sets tipo_baliza. Unknown letters and ranges are ignored, and within
// most groups a later entry replaces an earlier one.
void TProtocoloGarmin::Anyade_Protocolo(TProtCaps& c, char etiqueta, int numero) {
    if (etiqueta == 'L') {
        c.enlace = numero;
    } else if (etiqueta == 'A') {
        switch (numero / 100) {
            case 0:
                c.prot_comandos = numero;
                break;
            case 1:
                c.prot_balizas = numero;
                break;
            case 2:
                c.prot_rutas = numero;
                break;
            case 3:
                c.prot_tracks = numero;
                break;
            case 5:
                c.prot_almanaque = numero;
                break;
            case 6:
                c.prot_fecha = numero;
                break;
            case 7:
                c.prot_posicion = numero;
                break;
            case 8:
                c.prot_pvt = numero;
                break;
            case 9:
                c.prot_vueltas = numero;
                break;
            default:
                break;
        }
        // Tested outside the switch because 906 also sets prot_vueltas, while 1006 / 100 is 10 and
        // matches no case.
        if (numero == 906) c.vueltas = 1;
        if (numero == 1006) c.cursos = 1;
    } else if (etiqueta == 'D') {
        switch (numero / 10) {
            case 20:
                c.tipo_cabecera_ruta = numero;
                break;
            case 21:
                c.tipo_enlace_ruta = numero;
                break;
            case 30:
                c.tipo_punto_track = numero;
                break;
            case 31:
                c.tipo_cabecera_track = numero;
                break;
            case 50:
                c.tipo_almanaque = numero;
                break;
            case 60:
                c.tipo_fecha = numero;
                break;
            case 70:
                c.tipo_posicion = numero;
                break;
            default:
                // Only the first type of the 800 group is kept, with -1 meaning none so far. Types
                // from 100 to 199 span several tens, so they are recognised by the hundred
                // instead.
                if (numero / 10 == 80 && c.tipo_pvt == -1)
                    c.tipo_pvt = numero;
                else if (numero / 100 == 1)
                    c.tipo_baliza = numero;
                break;
        }
    }
}

void TProtocoloGarmin::Lee_Protocolos(const TPaqueteRx& p, TProtCaps& caps, TIdentidadGPS& id) {
    if (p.id != kPidProtocolos)
        throw TErrorPr(1, Texto_Idioma(SECCION_COMUNICACIONES, 1).c_str(), "Error en el Pid_Product_Array",
                       p.Descripcion().c_str());
    // Starts from a blank set, so nothing from a previously connected receiver survives.
    caps = TProtCaps();
    DString texto;
    // Each entry is a letter and a number, low byte first: 'D', 54, 1 is 54 + 256 = 310, listed as
    // "D310". One or two bytes left over at the end are ignored.
    for (size_t i = 0; i + 3 <= p.datos.size(); i += 3) {
        const char etiqueta = p.datos[i];
        const int numero = static_cast<uint8_t>(p.datos[i + 1]) | (static_cast<uint8_t>(p.datos[i + 2]) << 8);
        Anyade_Protocolo(caps, etiqueta, numero);
        char b[16];
        std::snprintf(b, sizeof b, "%c%03d ", etiqueta, numero);
        texto << b;
    }
    if (!id.informacion.IsEmpty()) id.informacion << "\r\n";
    id.informacion << texto;
}

void TProtocoloGarmin::Lee_Producto(const TPaqueteRx& p, TIdentidadGPS& id) {
    const std::string& d = p.datos;
    if (d.size() >= 2)
        id.numero = static_cast<int16_t>(static_cast<uint8_t>(d[0]) | (static_cast<uint8_t>(d[1]) << 8));
    // The product number fills bytes 0 and 1, bytes 2 and 3 are passed over, and the
    // zero-terminated texts start at 4.
    size_t pos = 4;
    bool primero = true;
    while (pos < d.size()) {
        const size_t fin = d.find('\0', pos);
        if (fin == std::string::npos) break;  // a text must end inside the packet
        const std::string t = d.substr(pos, fin - pos);
        if (primero) {
            // Appended, not assigned, which is why Identifica empties producto beforehand.
            id.producto << t.c_str();
            primero = false;
        } else {
            // An empty text ends the list, but only after the first one, which is the product name
            // and may be empty.
            if (t.empty()) break;
            Anyade_Linea(id.informacion, DString(t.c_str()));
        }
        pos = fin + 1;
    }
}

// Does not throw: any failure becomes "NA", a value that Identifica later tests for.
void TProtocoloGarmin::Lee_Numero_Serie(TPuertoCom& port, DString& serie) {
    try {
        Envia_Orden(port, TPaqueteTx(kPidPeticionUnidad, 2, 0, 0), false, 1);
        Envia_Orden(port, TPaqueteTx::Orden(kOrdenUnidad), false, 1);
        TPaqueteRx r;
        Recibe_Paquete(port, r, Timeout_Setting());
        if (r.id != kPidUnidad || r.datos.size() < 4)
            throw TErrorPr(1, Texto_Idioma(SECCION_COMUNICACIONES, 1).c_str(),
                           "Error en la recepción del número de serie", r.Descripcion().c_str());
        // Low byte first, so 1, 2, 0, 0 is 513. Each byte goes through uint8_t to avoid sign
        // extension, and through uint32_t so that the shift by 24 does not overflow an int.
        const uint32_t n = static_cast<uint32_t>(static_cast<uint8_t>(r.datos[0])) |
                           (static_cast<uint32_t>(static_cast<uint8_t>(r.datos[1])) << 8) |
                           (static_cast<uint32_t>(static_cast<uint8_t>(r.datos[2])) << 16) |
                           (static_cast<uint32_t>(static_cast<uint8_t>(r.datos[3])) << 24);
        char b[16];
        std::snprintf(b, sizeof b, "%u", n);
        serie = b;
        Envia_Paquete(port, TPaqueteTx::Ack(kPidUnidad), true);
    } catch (...) {
        Pausa_Comm(100);
        serie = "NA";
    }
}

// Works in three stages: repeat the product request until it is acknowledged, collect the packets
// the receiver then sends, and ask for the serial number. With espera it keeps trying until the
// receiver answers or the user cancels; without it the first communication error ends the attempt.
bool TProtocoloGarmin::Identifica(TContextoComm& ctx, TIdentidadGPS& id, TPuertoCom& port, bool espera, int,
                                  TErrorPr& error) {
    TEstadoGarmin& est = Estado(port);
    est.pvt_arrancado = 0;
    id.producto = "";
    const TPaqueteTx peticion(kPidPeticionProducto, 0);
    TPaqueteRx eco;
    eco.id = kPidPeticionProducto;
    int fallos = 0;
    for (;;) {
        if (fallos > 3) ctx.Texto_Estado(Texto_Idioma(SECCION_COMUNICACIONES, 20).c_str());
        try {
            TPaqueteRx r;
            Envia_Y_Recibe(port, peticion, r);
            // Receiving the request itself means that the line returns what is sent, so trying
            // again would not help, even with espera.
            if (r == eco) {
                error =
                    TErrorPr(1, Texto_Idioma(SECCION_COMUNICACIONES, 19).c_str(), r.Descripcion().c_str());
                return false;
            }
            if (r.id == kPidAck && r.datos.size() == 2 &&
                static_cast<uint8_t>(r.datos[0]) == kPidPeticionProducto && r.datos[1] == 0)
                break;
        } catch (TErrorPr& e) {
            // Code 0 ends the wait even with espera.
            if (!espera || e.Codigo == 0) {
                error = e;
                return false;
            }
            // Silence just means that nothing is answering yet, so it resets the count; only wrong
            // or damaged replies lead to the status text.
            if (e.No_Responde)
                fallos = 0;
            else
                ++fallos;
        }
        if (ctx.Cancelado()) break;
    }
    if (ctx.Cancelado()) {
        error = TErrorPr(0, Texto_Idioma(SECCION_COMUNICACIONES, 8).c_str());
        return false;
    }

    bool array_leido = false;
    DString ids;
    DString serie;
    try {
        Pausa_Comm(200);
        TPaqueteRx p;
        TErrorPr e;
        bool ok = Recibe(port, p, e, Timeout_Setting());
        bool abortado = false;
        // Ends on the protocol array, on a failed receive or after 100 packets, so a receiver that
        // keeps sending cannot hold it here.
        for (int n = 0; ok && !array_leido && n < 100; ++n) {
            ids << p.id << ',';
            bool contesta = true;
            if (p.id == kPidProductoExtendido) {
                const size_t fin = p.datos.find('\0');
                // Without a terminator fin is npos and substr takes the whole data.
                Anyade_Linea(id.informacion, DString(p.datos.substr(0, fin).c_str()));
            } else if (p.id == kPidProtocolos) {
                Lee_Protocolos(p, est.caps, id);
                array_leido = true;
            } else if (p.id == kPidProducto) {
                Lee_Producto(p, id);
                est.producto = id.numero;
                est.caps = TProtCaps();
                est.caps.producto = id.numero;
            } else if (!abortado) {
                // The first packet of another kind suggests a transfer still in progress: it is
                // aborted and the product data requested again, without acknowledging that packet.
                // Later ones are only acknowledged, so this happens once.
                abortado = true;
                contesta = false;
                Envia_Orden(port, TPaqueteTx::Orden(kOrdenAborta), true, 3);
                TPaqueteRx r;
                Envia_Y_Recibe(port, peticion, r);
                Pausa_Comm(300);
            }
            if (contesta) {
                Envia_Paquete(port, TPaqueteTx::Ack(p.id), true);
                Pausa_Comm(200);
            }
            if (array_leido) break;
            // A failed receive is not an error here; e is ignored and the loop simply ends,
            // leaving array_leido to decide.
            ok = Recibe(port, p, e, 500);
        }
        // Product 96 is not asked for its number and gets the same "NA" as a failed query.
        if (est.producto == 96)
            serie = "NA";
        else
            Lee_Numero_Serie(port, serie);
    } catch (TErrorPr&) {
    }
    id.serie = serie;
    if (!array_leido) {
        DString m("No caps found for Garmin ");
        m << ids;
        Registra_Garmin(m.c_str());
        // Without the array, a serial of "NA" still counts as identified. Any other value,
        // including the empty one left by an error caught above, clears the product and fails with
        // code 0.
        if (serie != "NA") {
            id.producto = "";
            error = TErrorPr(0, m.c_str(), "");
            return false;
        }
    }
    return true;
}
