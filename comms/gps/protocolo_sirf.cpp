/*
 * Lee_Paquete cuts SiRF frames out of the port's byte stream, and the other methods build on it.
 * It reads through a TLectorBytes that lives for one call and leaves unread bytes in the port's
 * buffer_rx, so one call continues where the last one stopped. ConectaP and Identifica take a
 * well-framed packet of whatever id as proof of the protocol. Pregunta_Datos_Actual looks at the
 * id: message 4 fills the satellites of the list's current fix, message 2 fills position and time
 * and ends the call.
 */
#include "comms/gps/protocolo_sirf.h"

#include "base/services/servicios.h"
#include "comms/gps/protocolo_nmea.h"
#include "comms/gps/sonidos_gps.h"
#include "comms/gps/tiempo_gps.h"
#include "geodesy/datums.h"
#include "geodesy/proyecciones.h"

namespace {

// Milliseconds allowed for one refill of the buffer, not for a whole packet: a frame that arrives
// in pieces can take longer.
constexpr int kEsperaByte = 2000;
// Serves two limits: the largest payload length accepted, and how many foreign bytes are skipped
// while looking for a start byte.
constexpr int kMaxLongitud = 500;

// Bytes of a port, taken from its receive buffer first; what is left over goes back there.
class TLectorBytes {
  public:
    explicit TLectorBytes(TRscombase& port) : port_(port) {}
    // Runs on failed returns too, so the bytes of a refused frame are gone and the next call
    // starts after them.
    ~TLectorBytes() { port_.buffer_rx.erase(0, pos_); }

    // False when nothing came within the time limit; port errors throw.
    bool Byte(uint8_t& b) {
        if (pos_ >= port_.buffer_rx.size() && !Llena()) return false;
        b = static_cast<uint8_t>(port_.buffer_rx[pos_++]);
        return true;
    }
    // Up to n bytes appended to out; the number taken.
    size_t Bytes(std::string& out, size_t n) {
        size_t tomados = 0;
        while (tomados < n) {
            if (pos_ >= port_.buffer_rx.size() && !Llena()) break;
            // Takes what is buffered or what is still wanted, whichever is less: with 10 wanted
            // and 4 buffered it takes 4, then refills for the other 6.
            const size_t k = std::min(n - tomados, port_.buffer_rx.size() - pos_);
            out.append(port_.buffer_rx, pos_, k);
            pos_ += k;
            tomados += k;
        }
        return tomados;
    }

  private:
    // Called once the buffered bytes are all used, so the erase empties the buffer. The position
    // goes back to 0 before new bytes are appended; otherwise it would skip some of them.
    bool Llena() {
        port_.buffer_rx.erase(0, pos_);
        pos_ = 0;
        std::string bytes;
        if (port_.Lee(kEsperaByte, bytes, 1000, true) <= 0) return false;
        port_.Anyade_Rx(bytes.data(), bytes.size());
        return !port_.buffer_rx.empty();
    }

    TRscombase& port_;
    size_t pos_ = 0;
};

// Big-endian and signed: FF FF FF FE gives -2. The shifts are done unsigned so that a high first
// byte does not shift into a sign bit. The caller must have checked that i + 3 lies inside d.
int32_t Lee32(const std::string& d, size_t i) {
    const auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<uint8_t>(d[i + k])); };
    return static_cast<int32_t>(b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3));
}
int16_t Lee16(const std::string& d, size_t i) {
    return static_cast<int16_t>(
        static_cast<uint16_t>(static_cast<uint8_t>(d[i]) << 8 | static_cast<uint8_t>(d[i + 1])));
}

}  // namespace

uint16_t TProtocolo_Sirf::Suma_Control(const std::string& datos) {
    uint32_t s = 0;
    for (char c : datos) s += static_cast<uint8_t>(c);
    // Keeps 15 bits: 200 bytes of FF add up to 51000, which becomes 18232.
    return static_cast<uint16_t>(s & 0x7fff);
}

bool TProtocolo_Sirf::Lee_Paquete(TRscombase& port, TPaqueteSirf& paquete, TErrorPr& error) {
    TLectorBytes lector(port);
    // Counts across false starts and is not reset by them, so a stream of other data ends the
    // search even when 0xA0 turns up in it now and then.
    int otros = 0;
    uint8_t b = 0;
    for (;;) {
        // Step 1: the first start byte, giving up on a stream of something else.
        for (;;) {
            if (!lector.Byte(b)) {
                error.Codigo = 1;
                error.Texto = "Timeout error in start byte";
                return false;
            }
            if (b == 0xA0) break;
            if (++otros >= kMaxLongitud) {
                error.Codigo = 0;
                error.Texto = "Error, received data is not SIRF protocol!";
                return false;
            }
        }
        if (!lector.Byte(b)) {
            error.Texto = "Timeout error in start byte 2";
            return false;
        }
        if (b == 0xA2 || otros >= 50) break;
        ++otros;
    }
    std::string dos;
    if (lector.Bytes(dos, 2) < 2) {
        error.Texto = "Error tout in 2 len bytes";
        return false;
    }
    // The length comes high byte first: 00 29 means 41 bytes of payload.
    const int longitud = static_cast<uint8_t>(dos[0]) << 8 | static_cast<uint8_t>(dos[1]);
    // Checked before the payload is read, so that a false length cannot make the reader wait for
    // up to 65535 bytes.
    if (longitud > kMaxLongitud) {
        error.Texto = "Error in packet size.";
        return false;
    }
    paquete.longitud = static_cast<uint16_t>(longitud);
    paquete.datos.clear();
    // A short read is tried once more.
    if (lector.Bytes(paquete.datos, static_cast<size_t>(longitud)) < static_cast<size_t>(longitud))
        lector.Bytes(paquete.datos, static_cast<size_t>(longitud) - paquete.datos.size());
    if (paquete.datos.size() < static_cast<size_t>(longitud)) {
        error.Texto = "Error in lendata.";
        return false;
    }
    std::string cola;
    // Two checksum bytes, then the end bytes B0 B3. Wrong end bytes mean the frame limits were
    // misjudged, so that packet is refused.
    if (lector.Bytes(cola, 4) < 4) {
        error.Texto = "Error last bytes 1";
        return false;
    }
    if (static_cast<uint8_t>(cola[2]) != 0xB0 || static_cast<uint8_t>(cola[3]) != 0xB3) {
        error.Texto = "Error last bytes 2";
        return false;
    }
    // The receiver's checksum is not required to match: a wrong one is only logged.
    const uint16_t suma =
        static_cast<uint16_t>(static_cast<uint8_t>(cola[0]) << 8 | static_cast<uint8_t>(cola[1]));
    if (suma != Suma_Control(paquete.datos)) {
        DString t("Sirf: wrong checksum in message ");
        t << paquete.Id();
        RegistraComun(t.c_str());
    }
    return true;
}

// Returns true once the payload is long enough, even without a usable fix; whether the position
// counts is told by f.valido. The size check covers the fixed offsets read below, the last being
// bytes 24 to 27.
bool TProtocolo_Sirf::Lee_Navegacion(const TPaqueteSirf& paquete, TListaDatosGPS& l) {
    const std::string& d = paquete.datos;
    if (d.size() < 41) return false;
    TDatosGPSActual& f = l.Actual();
    const vector3D ecef(Lee32(d, 1), Lee32(d, 5), Lee32(d, 9));
    TProyeccionECEF proy;
    TPuntoGrados g;
    // Without the datum list (datum 0 is WGS 84) there is no conversion.
    const bool ok = ListaDatums().Existe_Datum(0) && proy.Proy_a_Grados(ecef, g, 0);
    if (ok) f.punto.Grados_a_Coord(g);
    f.valido = ok && static_cast<int8_t>(d[19]) > 0;
    // The byte holds fifths: 12 gives 2.4.
    f.hdop = static_cast<float>(static_cast<uint8_t>(d[20])) / 5.0f;
    const int semana = Semana_GPS_Completa(Lee16(d, 22));
    // The time of week comes in hundredths of a second: 12345678 is 123456.78 s. The time is set
    // even when the position is not valid.
    f.hora.Set_Segundos1970(GPS_a_UTC1970(semana, Lee32(d, 24) * 0.01));
    return true;
}

bool TProtocolo_Sirf::Satelites_Texto(const TPaqueteSirf& paquete, TListaDatosGPS& l) {
    const std::string& d = paquete.datos;
    // The last byte read below is 8 + 11 * 15 + 4 = 177, well inside this size.
    if (d.size() < 185) return false;
    TDatosGPSActual& f = l.Actual();
    f.Inicia_Satelites_SIRF();
    f.texto_satelites = "$KVXSIRFGSV,";
    f.texto_satelites << static_cast<int>(static_cast<uint8_t>(d[7])) << ",12,";
    for (int c = 0; c < 12; ++c) {
        // Channel records are 15 bytes long and start at byte 8, so the second channel is at 23.
        const size_t o = 8 + static_cast<size_t>(c) * 15;
        const int id = static_cast<uint8_t>(d[o]);
        // Azimuth comes in steps of 1.5 degrees so that a full circle fits one byte (240 is 360),
        // elevation in half degrees (180 is 90).
        const double azimut = static_cast<uint8_t>(d[o + 1]) * 1.5;
        const double elevacion = static_cast<uint8_t>(d[o + 2]) * 0.5;
        const uint16_t estado = static_cast<uint16_t>(Lee16(d, o + 3));
        f.Anyade_Satelite_SIRF(id, elevacion, azimut, estado == 0x00BF ? 0.8 : 0.2, true);
    }
    return true;
}

// Repeats until a packet arrives, the user cancels or an error is not retryable; without espera a
// single attempt decides.
bool TProtocolo_Sirf::ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int, bool espera,
                               TErrorPr& error) {
    bool ok = false;
    for (;;) {
        TPaqueteSirf p;
        ok = Lee_Paquete(port, p, error);
        if (!ok) {
            if (!error.Reintentable()) return false;
            if (port.contador_sin_datos) {
                *port.contador_sin_datos = 0;
                if (ctx.Evento) ctx.Evento->Envia(kMsgTiempoReal, 4, 0);
            }
        }
        if (ok || ctx.Cancelado() || !espera) break;
    }
    // A cancel replaces the last read error, so the caller sees the cancel text and not a timeout.
    if (!ok && ctx.Cancelado()) {
        error = TErrorPr(0, Texto_Idioma(SECCION_COMUNICACIONES, 8).c_str(), "");
        return false;
    }
    if (!ok) return false;
    id.producto = "Sirf";
    return true;
}

// With saltar the port is not touched and the protocol is taken as given. Otherwise four attempts
// are made, and the error of the last one stays in place.
bool TProtocolo_Sirf::Identifica(TContextoComm&, TIdentidadGPS& id, TPuertoCom& port, bool saltar, int,
                                 TErrorPr& error) {
    if (saltar) {
        id.producto = "Sirf";
        return true;
    }
    for (int i = 0; i < 4; ++i) {
        TPaqueteSirf p;
        if (Lee_Paquete(port, p, error)) {
            id.producto = "Sirf";
            return true;
        }
    }
    Sonido_GPS(kSonidoPitido);
    return false;
}

bool TProtocolo_Sirf::Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int, TErrorPr& error,
                                            TContextoComm& ctx) {
    for (int n = 0; n < 50; ++n) {
        TPaqueteSirf p;
        bool ok = false;
        // A stop request is seen between reads, so that a silent receiver cannot hold the caller.
        for (int intento = 0; intento < 3 && !ok && !ctx.Cancelado(); ++intento) ok = Lee_Paquete(port, p, error);
        // Reached after three failed reads in a row or a cancel; a good packet gives the next one
        // three fresh attempts.
        if (!ok) return false;
        if (p.Id() == 2) {
            Lee_Navegacion(p, l);
            return true;
        }
        if (p.Id() == 4) Satelites_Texto(p, l);
    }
    // Here 50 packets were read well but none was message 2, so the line works and the receiver is
    // not sending positions.
    error.Texto = "Sirf error: No position messages received!";
    return false;
}

void TProtocolo_Sirf::Lista_Baudios(Vector<int>& lista, int& defecto, DString& nota) {
    Lista_Baudios_Serie(lista, defecto, nota);
}
