/*
 * Talks to MLR receivers in two ways. The sentence mode listens at 4800 baud to WPL and RTE
 * sentences, which the receiver repeats, so a download ends when the list starts over. The binary
 * mode sends a command, switches the port to a faster rate and reads blocks: a start header, data
 * blocks of fixed-size records, an end header. Termina brings the port back to 4800 and stops the
 * receiver, so it stands before and after transfers, also failed ones. Binary waypoint uploads go
 * out as sentences and are then read back in blocks and compared.
 */
#include "comms/mlr/protocolo_mlr.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "comms/magellan/sentencias_magellan.h"
#include "comms/mlr/comandos_mlr.h"
#include "comms/mlr/sentencias_mlr.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "platform/clock.h"
#include "platform/puerto_serie.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"

namespace {

// Limit for one whole Lee_Bytes_MLR call, however many pieces the bytes arrive in.
constexpr int kLimiteBloqueMs = 3000;
constexpr uint8_t kInicioCabecera = 0x8B;
// Seconds from 1970-01-01 to the receivers' epoch, 1980-01-06.
constexpr double kEpocaMLR = 315964800.0;
constexpr int kMensajeRutas = 5700;

// The sentence-mode track download cancels with code 1, the other transfers with code 0.
[[noreturn]] void Cancelado(int codigo) {
    throw TErrorPr(codigo, Texto_Idioma("Comunicaciones", 8).c_str(), "");
}

// The cast through uint8_t matters where char is signed: 0x8B would otherwise widen to FFFFFF8B.
// The bytes 8B 01 give "8B 01", the last blank trimmed.
DString Hex(const std::string& bytes) {
    DString s;
    char b[4];
    for (char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", static_cast<unsigned>(static_cast<uint8_t>(c)));
        s += b;
    }
    s.Trim();
    return s;
}

[[noreturn]] void Error_Marca(const char* codigo, const std::string& bytes) {
    DString detalle(codigo);
    detalle << " " << bytes.c_str();
    throw TErrorPr(1, Texto_Idioma("Comunicaciones", 1).c_str(), detalle.c_str());
}

// Reads four bytes, highest first: 00 00 01 02 is 258. The caller must make sure that i + 4 does
// not pass the end of r.
uint32_t U32(const std::string& r, size_t i) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(r[i])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(r[i + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(r[i + 2])) << 8) | static_cast<uint8_t>(r[i + 3]);
}

// The three offsets are given as latitude, longitude, altitude, but Lee_Posicion_MLR takes the
// longitude first.
void Lee_Posicion(const std::string& r, size_t lat, size_t lon, size_t alt, TPuntoCoord& p) {
    const uint8_t altura[3] = {static_cast<uint8_t>(r[alt]), static_cast<uint8_t>(r[alt + 1]),
                               static_cast<uint8_t>(r[alt + 2])};
    Lee_Posicion_MLR(p, static_cast<int32_t>(U32(r, lon)), static_cast<int32_t>(U32(r, lat)), altura);
}

// The type of a sentence: its address word without the talker.
bool Es_Tipo(const TMensajeNMEA& m, const char* tipo) {
    // The address must be longer than the type: GPWPL matches WPL from its third character, while
    // a bare WPL does not match.
    const char* d = m.Palabra(0).c_str();
    const size_t l = std::strlen(d), t = std::strlen(tipo);
    return l > t && std::strcmp(d + l - t, tipo) == 0;
}

// A sentence of a download: one that does not split is skipped (false); a WPL or RTE sentence
// without its checksum or with a wrong one ends the transfer, for its words may hold anything.
bool Lee_Sentencia_Datos(const std::string& linea, TMensajeNMEA& m) {
    TErrorPr e;
    if (!m.Lee(linea.c_str(), static_cast<int>(linea.size()), e)) return false;
    if ((Es_Tipo(m, "WPL") || Es_Tipo(m, "RTE")) && !m.checksum_valido)
        throw TErrorPr(1, kTextoChecksumNMEA, linea.c_str());
    return true;
}

// The name word of an MLR WPL sentence: its first six characters.
std::string Nombre_WPL(const TMensajeNMEA& m) {
    return std::string(m.Palabra(5).c_str()).substr(0, 6);
}

void Escribe(TPuertoCom& port, const std::string& s) {
    port.Escribe(s.data(), static_cast<int>(s.size()), true);
}

DString Con_Ms(const char* texto, uint32_t ms) {
    DString s(texto);
    s << static_cast<int>(ms);
    return s;
}

// A block transfer's failure still ends the transfer.
void Termina_Sin_Fallar(TPuertoCom& port) {
    // Runs inside a catch block whose exception is about to be rethrown. An exception escaping
    // from here would replace that first error, so it is only logged.
    try {
        TProtocolo_MLR_Nmea::Termina(port);
    } catch (...) {
        RegistraComun("MLR: the end of a failed transfer failed too");
    }
}

// Whether the list takes whole waypoints is decided by its type alone, so both download modes can
// share this.
void Entrega_Baliza(IListaBalizasGPS& lista, const TBaliza& b) {
    if (auto* completas = dynamic_cast<IReceptorBalizasGPS*>(&lista))
        completas->Anyade_Baliza_Completa(b);
    else
        lista.Anyade_Baliza(b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), b.coord);
}

void Entrega_Punto(IListaTracksGPS& tracks, const TPuntVol& p) {
    if (auto* tramos = dynamic_cast<IReceptorTracksGPS*>(&tracks))
        tramos->Anyade_Punto_Tramo(0, p.coord, p.tiempo, p.Continua());
    else
        tracks.Anyade_Punto(0, p.coord, p.tiempo);
}

void Vacia_Primer_Track(IListaTracksGPS& tracks) {
    if (auto* tramos = dynamic_cast<IReceptorTracksGPS*>(&tracks)) tramos->Vacia_Track(0);
}

// False means the list could not give item i; callers skip it and go on.
bool Baliza_De(const IListaBalizasGPS& lista, int i, TBaliza& b) {
    // The whole waypoint where the list has it: its symbol and comment go up too.
    if (const TBaliza* completa = lista.Baliza_Completa(i)) {
        b.Copia(*completa);
        return true;
    }
    DString nombre;
    if (!lista.Baliza(i, nombre, b.coord)) return false;
    b.SetSubString(TBaliza::TEXTO_NOMBRE, nombre.c_str());
    return true;
}

// The receiver's waypoints of a verification, by name.
struct TBalizasVerificacion : IListaBalizasGPS {
    // Without IReceptorBalizasGPS this type makes Entrega_Baliza use the plain call, and name and
    // position are all the comparison needs.
    std::vector<std::pair<DString, TPuntoCoord>> balizas;
    void Anyade_Baliza(const char* nombre, const TPuntoCoord& p) override { balizas.emplace_back(nombre, p); }
};

}  // namespace

// ---- blocks ---------------------------------------------------------------------------------------

std::string Lee_Bytes_MLR(TRscombase& port, size_t n) {
    // Bytes already waiting in buffer_rx come first, then the port is read until n bytes are there
    // or the time is up. A short result is the only sign of a timeout, so callers compare the
    // size.
    std::string r;
    const size_t previo = std::min(n, port.buffer_rx.size());
    r.assign(port.buffer_rx, 0, previo);
    port.buffer_rx.erase(0, previo);
    const uint32_t inicio = plat::Tick_Ms();
    while (r.size() < n) {
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to
        // 0x00000010 is 32 ms.
        const uint32_t pasado = plat::Tick_Ms() - inicio;
        if (pasado >= static_cast<uint32_t>(kLimiteBloqueMs)) break;
        std::string trozo;
        // A read waits for its first byte: nothing means the time is up.
        if (port.Lee(kLimiteBloqueMs - static_cast<int>(pasado), trozo, static_cast<int>(n - r.size()),
                     false) <= 0)
            break;
        r += trozo;
    }
    return r;
}

DString TBloqueMLR::Describe_Cabecera() const {
    DString s("npaq=");
    const char t[2] = {tipo, 0};
    s << paquete << " TX=" << t << " tipoMsg=" << estado
      << " numdatos=" << static_cast<int>(registros.size());
    return s;
}

namespace {

// The marker of a start or end header and the rest of its word ("BUT" or "N").
void Verifica_Marca(TRscombase& port, const uint8_t marca[2], const char* palabra) {
    // A zero byte ends the marker, so a header cut there reports MLR-6. The caller has already
    // tested the first letter; the second is tested here, and the rest of the word lies beyond the
    // six header bytes and is read now.
    const std::string m(reinterpret_cast<const char*>(marca), marca[1] ? 2 : (marca[0] ? 1 : 0));
    if (m.size() != 2) Error_Marca("error MLR-6", m);
    if (m[1] != palabra[1]) Error_Marca("error MLR-7", m);
    const std::string resto(palabra + 2);
    const std::string leido = Lee_Bytes_MLR(port, resto.size());
    if (leido.size() < resto.size()) Error_Marca("error MLR-8", Hex(leido).c_str());
    if (leido != resto) Error_Marca("error MLR-9", Hex(leido).c_str());
}

}  // namespace

// Reads six bytes: start byte, packet number, type, subtype, then either two letters of a marker
// or a zero and the record count. It returns false only when fewer than six bytes arrive in time;
// malformed headers throw. Headers of a type other than T, W or R are passed over and the next six
// bytes are tried.
bool TBloqueMLR::Lee_Cabecera(TRscombase& port, TContextoComm& ctx, bool resincroniza) {
    std::string h;
    for (;;) {
        if (ctx.Cancelado()) Cancelado(0);
        h = Lee_Bytes_MLR(port, 6);
        if (h.size() < 6) return false;
        if (static_cast<uint8_t>(h[0]) != kInicioCabecera) {
            if (!resincroniza) throw TErrorPr(1, "Error MLR-1", Hex(h).c_str());
            // Looks for a start byte further on, giving up at a zero. Found at k = 2, the first
            // two bytes are dropped and two more are read, which makes six again; not found, all
            // six are dropped.
            size_t k = 1;
            while (k < 6 && h[k] != 0 && static_cast<uint8_t>(h[k]) != kInicioCabecera) ++k;
            if (k >= 6 || static_cast<uint8_t>(h[k]) != kInicioCabecera) continue;
            const std::string mas = Lee_Bytes_MLR(port, k);
            if (mas.size() < k) throw TErrorPr(1, "Error MLR-2", Hex(h + mas).c_str());
            h = h.substr(k) + mas;
        }
        if (h[2] == 'T' || h[2] == 'W' || h[2] == 'R') break;
    }
    const uint8_t* c = reinterpret_cast<const uint8_t*>(h.data());
    paquete = c[1];
    // Set before the data is read, because Lee_Datos picks the record size by it.
    tipo = h[2];
    subtipo = c[3];
    if (subtipo != 1 && subtipo != 2) throw TErrorPr(1, "Error MLR-4", Hex(h).c_str());
    if (h[4] == 'D' && h[5] == 'E') {
        Verifica_Marca(port, c + 4, "DEBUT");
        estado = kInicio;
    } else if (h[4] == 'F') {
        Verifica_Marca(port, c + 4, "FIN");
        estado = kFin;
    } else {
        // For tracks and waypoints byte 4 must be 0; the record count comes from byte 5 alone.
        if ((tipo == 'T' || tipo == 'W') && c[4] != 0) throw TErrorPr(1, "Error MLR-5", Hex(h).c_str());
        Lee_Datos(port, c);
        estado = kDatos;
    }
    return true;
}

// Reads the records and the four bytes after them in one go, so that the next read begins at the
// next header.
void TBloqueMLR::Lee_Datos(TRscombase& port, const uint8_t cabecera[6]) {
    const size_t tam = tipo == 'T' ? kTamTrack : kTamBaliza;
    const size_t n = cabecera[5];  // at most 255 records
    const std::string datos = Lee_Bytes_MLR(port, n * tam + 4);
    if (datos.size() < n * tam + 4) throw TErrorPr(1, "Error MLR-10", Hex(datos).c_str());
    // The same block object serves a whole download; without clearing, records of the previous
    // block would be delivered again.
    registros.clear();
    for (size_t i = 0; i < n; ++i) registros.push_back(datos.substr(i * tam, tam));
}

// Only the first header may be searched for among stray bytes; from then on a header out of place
// throws. Blocks before the wanted start are skipped. The four bytes after the start marker are
// consumed so that the first data header lines up.
bool TBloqueMLR::Espera_Inicio(TRscombase& port, char t, TContextoComm& ctx) {
    bool primero = true;
    while (!ctx.Cancelado()) {
        if (!Lee_Cabecera(port, ctx, primero)) return false;
        primero = false;
        if (estado == kInicio && tipo == t) {
            Lee_Bytes_MLR(port, 4);
            return true;
        }
    }
    Cancelado(0);
}

// ---- the NMEA mode ----------------------------------------------------------------------------------

TProtocolo_MLR_Nmea::TProtocolo_MLR_Nmea() {
    nombre_ = "MLR nmea mode";
    codigo_ = "MLR";
}

// The rate is restored before the command is written, since that is the rate the command goes out
// at. The input is emptied last, including buffer_rx, because Lee_Bytes_MLR would otherwise take
// leftovers as the start of the next answer.
void TProtocolo_MLR_Nmea::Termina(TPuertoCom& port) {
    if (port.baudios != 4800) {
        port.Reabre_Baudios(4800, true);
        port.Funcion_Linea(plat::kPonDTR);
        Pausa_Comm(100);
    }
    Escribe(port, Comando_Termina_MLR());
    Pausa_Comm(150);
    port.Purga(true);
    port.buffer_rx.clear();
}

void TProtocolo_MLR_Nmea::Envia_WPL(TPuertoCom& port, const TBaliza& b) {
    TMensajeNMEA m("WPL");
    Escribe_Baliza_MLR(m, b);
    DString s;
    m.Genera(s);
    port.Escribe(s.c_str(), s.strlen(), true);
    Pausa_Comm(500);
}

void TProtocolo_MLR_Nmea::Lista_Baudios(Vector<int>& lista, int& defecto, DString&) {
    int b = 4800;
    lista.Anyade(&b);
    defecto = 4800;
}

bool TProtocolo_MLR_Nmea::Texto_Tipo_Datos(TPuertoCom*, int operacion, DString& texto) {
    const int linea = operacion == 3 || operacion == 16 ? 44 : operacion == 7 ? 36 : 47;
    // idioma-lineas: Comunicaciones 36, Comunicaciones 44, Comunicaciones 47
    texto = Texto_Idioma("Comunicaciones", linea);
    return true;
}

bool TProtocolo_MLR_Nmea::Texto_Tipo_Datos2(TPuertoCom*, int operacion, DString& texto) {
    if (operacion != 3 && operacion != 16) return false;
    texto = Texto_Idioma("Comunicaciones", 44);
    return true;
}

// Stops any running transfer, asks for the identity and reads until a PMLR sentence comes. Other
// sentences are skipped and shown as status, with a different text after the 20th. A PMLR sentence
// that is not IDGPS, or has fewer than four words, is an error.
bool TProtocolo_MLR_Nmea::Identifica(TContextoComm& ctx, TIdentidadGPS& id, TPuertoCom& port, bool espera,
                                     int, TErrorPr& error) {
    port.Funcion_Linea(plat::kPonDTR);
    Termina(port);
    Escribe(port, Comando_Identidad_MLR());
    int otras = 0;
    bool hecho = false;
    for (bool primera = true; !hecho && !ctx.Cancelado(); primera = false) {
        std::string linea;
        if (!Lee_Sentencia(port, linea, error, primera, true, espera ? 8 : 1)) return false;
        TMensajeNMEA m;
        if (!m.Lee(linea.c_str(), static_cast<int>(linea.size()), error)) return false;
        if (m.Palabra(0) != "PMLR") {
            // idioma-lineas: Comunicaciones 4, Comunicaciones 17
            ctx.Mensaje_Estado(Texto_Idioma("Comunicaciones", ++otras <= 20 ? 4 : 17).c_str());
            continue;
        }
        if (m.Palabra(1) != "IDGPS") {
            error = TErrorPr(1, "Error MLR-16", linea.c_str());
            return false;
        }
        if (m.Num_Palabras() < 4) {
            DString t("Error MLR-18 > ");
            t << m.Num_Palabras();
            error = TErrorPr(1, t.c_str(), linea.c_str());
            return false;
        }
        DString producto(m.Palabra(3).c_str());
        // Words 6 and 7 are optional: with seven words only word 6 is added.
        for (int i : {6, 7})
            if (i < m.Num_Palabras()) producto << " " << m.Palabra(i).c_str();
        id.producto = producto;
        id.serie = m.Palabra(5).c_str();
        // A first byte of 255 marks an empty user name. Where char is signed that byte reads as
        // -1, so the comparison needs the cast.
        id.usuario = static_cast<uint8_t>(m.Palabra(4).c_str()[0]) == 255 ? "" : m.Palabra(4).c_str();
        hecho = true;
    }
    Termina(port);
    return true;
}

// Waits for the point named TR0000, because listening may begin in the middle of the list, then
// takes points in strict order until number 0 returns. The numbers 0, 1, 2, 0 give three points.
void TProtocolo_MLR_Nmea::Recibe_Tracks_Nmea(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port) {
    Termina(port);
    Vacia_Primer_Track(tracks);
    ctx.Inicia_Pasos(1000);
    ctx.Mensaje_Estado("Waiting for paquete TR0000");
    std::string linea;
    int pos = 0, otras = 0;
    TMensajeNMEA m;
    // Reads one line into linea and m, which the loops below then use, and tells whether it is a
    // waypoint sentence. Silence throws, so neither loop can wait for ever.
    const auto siguiente = [&] {
        TErrorPr e;
        if (!Lee_Linea(port, linea, pos, e, true, 8, 0)) throw e;
        return Lee_Sentencia_Datos(linea, m) && Es_Tipo(m, "WPL");
    };
    for (;;) {
        if (ctx.Cancelado()) Cancelado(1);
        if (!siguiente()) continue;
        const std::string nombre = Nombre_WPL(m);
        if (nombre == "TR0000") break;
        // Track points before TR0000 are passed over freely; the eleventh waypoint with another
        // kind of name means no track is being sent.
        if (nombre.compare(0, 2, "TR") != 0 && ++otras > 10)
            throw TErrorPr(1, "No TR points received.", linea.c_str());
    }
    int puntos = 0;
    for (;;) {
        TPuntVol p;
        int numero = 0;
        Lee_Punto_MLR(m, p, numero);
        // Tested before the order check, which would otherwise reject the returning 0 as a wrong
        // number.
        if (numero == 0 && puntos > 0) return;
        if (numero != puntos) throw TErrorPr(1, "Error en el número de punto del track", linea.c_str());
        Entrega_Punto(tracks, p);
        ctx.Paso(++puntos);
        do {
            if (ctx.Cancelado()) Cancelado(1);
        } while (!siguiente());
    }
}

void TProtocolo_MLR_Nmea::Recibe_Balizas_Nmea(IListaBalizasGPS& balizas, TContextoComm& ctx,
                                              TPuertoCom& port) {
    ctx.Inicia_Pasos(1000);
    // Holds the names delivered so far; its size also serves as the progress count.
    std::set<std::string> nombres;
    while (!ctx.Cancelado()) {
        std::string linea;
        int pos = 0;
        TErrorPr e;
        if (!Lee_Linea(port, linea, pos, e, true, 8, 0)) throw e;
        TMensajeNMEA m;
        if (!Lee_Sentencia_Datos(linea, m) || !Es_Tipo(m, "WPL")) continue;
        TBaliza b;
        Lee_WPL_MLR(m, b);
        // The receiver repeats its list: a known name closes it.
        if (!nombres.insert(b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str()).second) return;
        Entrega_Baliza(balizas, b);
        ctx.Paso(static_cast<int>(nombres.size()));
    }
    Cancelado(0);
}

void TProtocolo_MLR_Nmea::Envia_Balizas_Nmea(TContextoComm& ctx, IListaBalizasGPS& balizas,
                                             TPuertoCom& port) {
    const int n = balizas.Num_Balizas();
    ctx.Inicia_Pasos(n);
    for (int i = 0; i < n; ++i) {
        if (ctx.Cancelado()) Cancelado(0);
        TBaliza b;
        if (Baliza_De(balizas, i, b)) Envia_WPL(port, b);
        ctx.Paso(i + 1);
    }
    // Catches a cancellation made during the pause after the last waypoint, which would otherwise
    // pass for a complete upload.
    if (ctx.Cancelado()) Cancelado(0);
}

void TProtocolo_MLR_Nmea::Envia_Ruta(TContextoComm& ctx, IRutaGPS& ruta, TPuertoCom& port) {
    const int n = ruta.Num_Puntos();
    // Five waypoints go in a sentence: 5 points need 1, 6 need 2. With no points, -1 / 5 is 0 in
    // C++, so one sentence is still sent.
    const int sentencias = (n - 1) / 5 + 1;
    ctx.Inicia_Pasos(n + sentencias);
    TRuta r;
    int paso = 0;
    for (int i = 0; i < n; ++i) {
        TBaliza b;
        DString nombre;
        if (!ruta.Punto(i, nombre, b.coord)) continue;
        b.SetSubString(TBaliza::TEXTO_NOMBRE, nombre.c_str());
        Envia_WPL(port, b);
        r.Anyade_Punto(b.coord, nombre.c_str());
        ctx.Paso(++paso);
    }
    // The waypoints have gone out before this, so the names in the route sentences are already
    // known. The index handed to Escribe_RTE_MLR starts at 0.
    for (int j = 0; j < sentencias; ++j) {
        TMensajeNMEA m("RTE");
        Escribe_RTE_MLR(m, r, sentencias, j);
        DString s;
        m.Genera(s);
        port.Escribe(s.c_str(), s.strlen(), true);
        ctx.Paso(++paso);
        Pausa_Comm(500);
    }
}

// ---- the binary mode --------------------------------------------------------------------------------

TProtocoloMLR::TProtocoloMLR() {
    nombre_ = "MLR";
    codigo_ = "MLR";
}

void TProtocoloMLR::Ajusta_Baudios(int& baudios) {
    Ajusta_Baudios_MLR(baudios);
}

void TProtocoloMLR::Lista_Baudios(Vector<int>& lista, int& defecto, DString&) {
    for (int b : {19200, 38400}) lista.Anyade(&b);
    defecto = 38400;
}

bool TProtocoloMLR::Admite_Recibir_Balizas(TPuertoCom* port, int) {
    // Without a port the answer is yes; with one, its identity text must contain SP24XC. The
    // search gives a position, so 0 is a match.
    return !port || port->identidad.strstr("SP24XC") >= 0;
}

// Bytes 0-1 are the point number, 2-5 the seconds since the receiver's epoch, 6-9 latitude, 10-13
// longitude, 14-16 altitude. A raw time of 86400 becomes 316051200, which is 1980-01-07.
void TProtocoloMLR::Lee_Punto_Track(const std::string& r, TPuntVol& p, int& numero) {
    numero = (static_cast<uint8_t>(r[0]) << 8) | static_cast<uint8_t>(r[1]);
    p.tiempo = kEpocaMLR + U32(r, 2);
    Lee_Posicion(r, 6, 10, 14, p.coord);
    // The low four bits of byte 17 decide: 0x30 starts a new segment, 0x31 continues the current
    // one.
    p.Set_Continua((static_cast<uint8_t>(r[17]) & 0x0F) != 0);
}

// The name fills bytes 0-5 and the position starts at byte 10. Bytes of 0x19 stand for blanks and
// are replaced before the trim, so that padding made of them goes too.
void TProtocoloMLR::Lee_Baliza(const std::string& r, TBaliza& b) {
    std::string nombre = r.substr(0, 6);
    for (char& c : nombre)
        if (c == 0x19) c = ' ';
    DString n(nombre.c_str());
    n.Trim();
    b.SetSubString(TBaliza::TEXTO_NOMBRE, n.c_str());
    Lee_Posicion(r, 10, 14, 18, b.coord);
}

namespace {

// The part of a block download that tracks and waypoints share: the command at the transfer rate,
// the port switched to it, the start header awaited, each record of the data blocks handed on.
struct TDescargaBloques {
    std::string (*comando)(int baudios);
    char tipo;
    const char* etiqueta;        // of the status text
    const char* error_inicio;    // no start header
    const char* error_cabecera;  // neither data nor end
};

template <class F>
void Descarga_Bloques(TContextoComm& ctx, TPuertoCom& port, const TDescargaBloques& d, F registro) {
    // A local copy is adjusted, so the port's own setting stays. Command and port must use this
    // same value, or the blocks arrive at a rate the port is not reading.
    int baudios = port.baudios_transferencia;
    TProtocoloMLR::Ajusta_Baudios(baudios);
    Escribe(port, d.comando(baudios));
    // The command leaves at the old rate; the pause gives it time to go out before the port is
    // switched.
    Pausa_Comm(100);
    port.buffer_rx.clear();
    uint32_t ms = 0;
    Prepara_Puerto_MLR(port, baudios, ms);
    const uint32_t inicio = plat::Tick_Ms();
    DString estado(Texto_Idioma("Comunicaciones", 41).c_str());
    estado << d.etiqueta << static_cast<int>(ms);
    ctx.Mensaje_Estado(estado.c_str());
    TBloqueMLR bloque;
    if (!bloque.Espera_Inicio(port, d.tipo, ctx))
        throw TErrorPr(1, Con_Ms(d.error_inicio, plat::Tick_Ms() - inicio).c_str(),
                       bloque.Describe_Cabecera().c_str());
    if (d.tipo == 'W') ctx.Mensaje_Estado(Con_Ms("Init ok...", plat::Tick_Ms() - inicio).c_str());
    for (;;) {
        // Silence, a second start header or data of another type ends the download with an error.
        // An end header is accepted whatever its type.
        if (!bloque.Lee_Cabecera(port, ctx, false) ||
            (bloque.estado != TBloqueMLR::kFin &&
             (bloque.estado != TBloqueMLR::kDatos || bloque.tipo != d.tipo)))
            throw TErrorPr(1, d.error_cabecera, bloque.Describe_Cabecera().c_str());
        if (bloque.estado == TBloqueMLR::kFin) return;
        for (const std::string& r : bloque.registros) registro(r);
    }
}

}  // namespace

// Returns the port to 4800, selects the track when indice is above 0, then downloads blocks into
// track 0. After a failure the receiver is stopped and the first error goes on to the caller;
// points already delivered stay in the list.
void TProtocoloMLR::Recibe_Tracks(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port, bool,
                                  int indice) {
    auto* tramos = dynamic_cast<IReceptorTracksGPS*>(&tracks);
    try {
        Termina(port);
        Pausa_Comm(200);
        ctx.Inicia_Pasos(Num_Puntos_Track(&port, indice));
        if (indice > 0) {
            Escribe(port, Comando_Selecciona_Track_MLR(indice));
            Pausa_Comm(200);
        }
        Vacia_Primer_Track(tracks);
        // This receiver's log runs 13 s late.
        const double ajuste = tramos && tramos->Nombre_Track(0) == kTrackRetrasadoMLR ? -13.0 : 0.0;
        int puntos = 0;
        Descarga_Bloques(ctx, port,
                         {Comando_Envia_Track_MLR, 'T', " (trk) ", "Error MLR-11 ", "Error MLR-12"},
                         [&](const std::string& r) {
                             TPuntVol p;
                             int numero = 0;
                             Lee_Punto_Track(r, p, numero);
                             p.tiempo += ajuste;
                             Entrega_Punto(tracks, p);
                             // Progress is reported at 20, 40, 60 points and so on.
                             if (++puntos % 20 == 0) ctx.Progreso(3, puntos);
                         });
        if (puntos == 0) RegistraComun("Reading Track from MLR with 0 points");
        Termina(port);
    } catch (...) {  // port failures as well as protocol errors
        Termina_Sin_Fallar(port);
        throw;
    }
}

// Also used by Verifica_Balizas, with its own list as the target. Waypoints delivered before a
// failure stay in that list.
void TProtocoloMLR::Recibe_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) {
    try {
        Termina(port);
        ctx.Inicia_Pasos(10);
        int n = 0;
        Descarga_Bloques(ctx, port,
                         {Comando_Envia_Balizas_MLR, 'W', " (wpt) ", "Error MLR-14 ", "Error MLR-15"},
                         [&](const std::string& r) {
                             TBaliza b;
                             Lee_Baliza(r, b);
                             Entrega_Baliza(balizas, b);
                             ctx.Paso(++n);
                         });
        Termina(port);
    } catch (...) {
        Termina_Sin_Fallar(port);
        throw;
    }
}

// WPL sentences get no answer that is read here, so reading the waypoints back is what shows
// whether they were stored.
void TProtocoloMLR::Envia_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) {
    Envia_Balizas_Nmea(ctx, balizas, port);
    Verifica_Balizas(ctx, balizas, port);
}

// Compares by short name and position and throws at the first waypoint that is missing or more
// than 10 m away. Exactly 10 m passes; 10.4 m is reported as err=10.4m. If the receiver holds a
// name twice, the last one counts.
void TProtocoloMLR::Verifica_Balizas(TContextoComm& ctx, IListaBalizasGPS& enviadas, TPuertoCom& port) {
    TBalizasVerificacion receptor;
    Recibe_Balizas(ctx, receptor, port);
    for (int i = 0; i < enviadas.Num_Balizas(); ++i) {
        TBaliza b;
        if (!Baliza_De(enviadas, i, b)) continue;
        // The receiver keeps the short name the WPL sentence carried.
        DString nombre = Nombre_Corto_GPS(b);
        // Names from Lee_Baliza come trimmed, so a short name cut just after a blank would not
        // match without this.
        nombre.Trim();
        const TPuntoCoord* hallada = nullptr;
        for (const auto& r : receptor.balizas)
            if (r.first == nombre.c_str()) hallada = &r.second;
        if (!hallada)
            throw TErrorPr(0, Formatea_Texto(Texto_Idioma("Comunicaciones", 43).c_str(), {nombre}).c_str(),
                           "");
        const double d = TPuntoCoord::Distancia(b.coord, *hallada, 0);
        if (d > 10.0) {
            DString t(Texto_Idioma("Comunicaciones", 33).c_str());
            char m[32];
            std::snprintf(m, sizeof m, "%.1f", d);
            t << "\r\n(" << nombre << ":err=" << m << "m)";
            throw TErrorPr(0, t.c_str(), "");
        }
    }
}

// Collects waypoints in a temporary list and resolves each route sentence against it, so a
// waypoint must arrive before the route that names it. A repeated waypoint name closes the
// download.
void TProtocoloMLR::Recibe_Rutas(TContextoComm& ctx, IListaRutasGPS& rutas, TPuertoCom& port) {
    auto* receptor = dynamic_cast<IReceptorRutasGPS*>(&rutas);
    TBalizasBase temporal(0, nullptr);
    ctx.Inicia_Pasos(1000);
    if (ctx.Evento) ctx.Evento->Envia(kMensajeRutas, 0, 0);
    try {
        bool primera = true, fin = false, hay_ruta = false;
        int n = 0;
        while (!fin && !ctx.Cancelado()) {
            std::string linea;
            TErrorPr e;
            // A receiver that stops sending ends the download with the silence's message: without
            // it a silent line would be read for ever.
            if (!Lee_Sentencia(port, linea, e, primera, true, 8)) throw e;
            primera = false;
            TMensajeNMEA m;
            if (!Lee_Sentencia_Datos(linea, m)) continue;
            if (Es_Tipo(m, "WPL")) {
                TBaliza b;
                Lee_WPL_MLR(m, b);
                const DString nombre(b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str());
                // Names starting with TR are track points: the receiver is sending its track, not
                // waypoints and routes.
                if (std::strncmp(nombre.c_str(), "TR", 2) == 0)
                    throw TErrorPr(1, "Data not received. Put GPS in mode modo 'WPT+RUTAS'", linea.c_str());
                // The receiver has started its list over.
                if (temporal.Busca_Baliza_Nombre(nombre.c_str()) >= 0) {
                    fin = true;
                    continue;
                }
                auto* nueva = new TBaliza();
                nueva->Copia(b);
                temporal.Anyade_Baliza(nueva, -1, false);
                ctx.Paso(++n);
            } else if (Es_Tipo(m, "RTE")) {
                TRuta r;
                int total = 0, numero = 0;
                Lee_RTE_MLR(m, r, temporal, total, numero);
                // A sentence that yields no waypoints is ignored and does not count as the start
                // of a route.
                if (r.Num_Balizas() > 0 && receptor) {
                    if (numero == 1 || !hay_ruta)
                        receptor->Anyade_Ruta(r);
                    else
                        receptor->Amplia_Ultima_Ruta(r);
                    hay_ruta = true;
                }
            }
        }
    } catch (...) {
        Termina_Sin_Fallar(port);
        throw;
    }
    // The receiver is stopped before a cancellation is thrown. The throw stands outside the try
    // block, so the stop is not sent a second time.
    Termina(port);
    if (ctx.Cancelado()) Cancelado(0);
}

TProtocolo* Nuevo_Protocolo_MLR() {
    return new TProtocoloMLR();
}

TProtocolo* Nuevo_Protocolo_MLR_Nmea() {
    return new TProtocolo_MLR_Nmea();
}
