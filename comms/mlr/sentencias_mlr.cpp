/*
 * Converts between MLR sentence words or raw binary values and the program's waypoints, track
 * points and routes, and readies the port for a transfer. The readers check the word count first,
 * then fill the caller's object from fixed word and character positions; a bad sentence ends in a
 * thrown TErrorPr, by which time the object may be partly filled. The writers append words to a
 * message the caller has begun and send nothing themselves. No state is kept between calls, so a
 * route split over several sentences is tracked by the caller.
 */
#include "comms/mlr/sentencias_mlr.h"

#include <cstdio>
#include <cstring>

#include "base/dates/temps.h"
#include "comms/gps/puerto_com.h"
#include "comms/magellan/sentencias_magellan.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/iconos_garmin.h"
#include "geodesy/datums.h"
#include "platform/clock.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"

namespace {

[[noreturn]] void Falla(const TMensajeNMEA& m, const char* texto, int codigo = 1) {
    throw TErrorPr(codigo, texto, m.texto.c_str());
}

void Lee_Posicion_Sin_Datum(const TMensajeNMEA& m, TPuntoCoord& p, const char* error) {
    if (!TMensajeNMEA::Lee_Posicion(p, m.Palabra(1).c_str(), m.Palabra(2).c_str(), m.Palabra(3).c_str(),
                                    m.Palabra(4).c_str(), -1))
        Falla(m, error);
}

// The words must be created in this order, since the readers take the position from words 1 to 4.
void Escribe_Posicion_Sin_Datum(TMensajeNMEA& m, const TPuntoCoord& p) {
    DString& la = m.Nueva_Palabra();
    DString& ns = m.Nueva_Palabra();
    DString& lo = m.Nueva_Palabra();
    DString& ew = m.Nueva_Palabra();
    TMensajeNMEA::Escribe_Posicion(p, la, ns, lo, ew, -1, 3);
}

}  // namespace

void Lee_WPL_MLR(const TMensajeNMEA& m, TBaliza& b) {
    if (m.Num_Palabras() < 6) Falla(m, "NMEA-MLR: Error en el mensaje WPL");
    Lee_Posicion_Sin_Datum(m, b.coord, "NMEA-MLR: Position syntax Error");
    const char* w = m.Palabra(5).c_str();
    const int l = static_cast<int>(std::strlen(w));
    // Six name characters, one symbol and at least three more are required, so the fixed offsets
    // below stay inside the word.
    if (l <= 9) Falla(m, "NMEA-MLR: Error en el mensaje WPL: ultima palabra corta");
    DString nombre;
    nombre.strncpy(w, 6);
    nombre.Trim();
    b.SetSubString(TBaliza::TEXTO_NOMBRE, nombre.c_str());
    // The cast keeps symbol codes above 127 positive.
    const int simbolo = static_cast<unsigned char>(w[6]);
    b.num_icono = static_cast<int16_t>(simbolo);
    DString icono = Nombre_Icono_MLR(simbolo);
    // A code without a known icon name keeps its raw character as the symbol text.
    if (icono.IsEmpty()) {
        const char c[2] = {w[6], 0};
        icono = c;
    }
    b.SetSubString(TBaliza::TEXTO_SIMBOLO, icono.c_str());
    // Trailing dashes are padding: "ABCDEFxLAKE---" has length 14, fin drops to 11 and "LAKE" is
    // copied. The limit of 7 makes an all-dash comment empty.
    int fin = l;
    while (fin > 7 && w[fin - 1] == '-') --fin;
    DString comentario;
    comentario.strncpy(w + 7, fin - 7);
    b.SetSubString(TBaliza::TEXTO_DESCRIPCION, comentario.c_str());
}

void Lee_Punto_MLR(const TMensajeNMEA& m, TPuntVol& p, int& numero) {
    if (m.Num_Palabras() < 6) Falla(m, "NMEA-MLR: Error en el mensaje NMEA WPWPL");
    Lee_Posicion_Sin_Datum(m, p.coord, "NMEA-MLR:Position syntax Error");
    const char* w = m.Palabra(5).c_str();
    if (std::strlen(w) <= 9) Falla(m, "NMEA-MLR:Error en el mensaje WPL: ultima palabra corta");
    numero = Entero_Trozo_GPS(w, 2, 4);
    p.Set_Continua(w[7] == 'A');
    p.coord.altura = static_cast<float>(Entero_Trozo_GPS(w, 9, 6));
    // The two-digit year counts from 2000, so "02" gives 2002.
    const TTemps t(2000 + Entero_Trozo_GPS(w, 27, 2), Entero_Trozo_GPS(w, 25, 2), Entero_Trozo_GPS(w, 23, 2),
                   Entero_Trozo_GPS(w, 16, 2), Entero_Trozo_GPS(w, 18, 2), Entero_Trozo_GPS(w, 20, 2));
    p.tiempo = t.Segundos1970();
}

// Adds up to five waypoints, looked up by name in lista, so the waypoints must be loaded
// beforehand. The sentence count and number go out to let the caller see when the route is
// complete.
void Lee_RTE_MLR(const TMensajeNMEA& m, TRuta& ruta, const TBalizasBase& lista, int& num_sentencias,
                 int& num_sentencia) {
    if (m.Num_Palabras() < 9) Falla(m, "NMEA-MLR: Error en el mensaje GPRTE");
    num_sentencias = m.Ent(1);
    num_sentencia = m.Ent(2);
    ruta.valor_extra = m.Ent(4);
    DString nombre("RTE");
    nombre << ruta.valor_extra;
    ruta.nombre = nombre;
    for (int i = 5; i <= 9 && i < m.Num_Palabras(); ++i)
        Anyade_Baliza_Ruta_GPS(ruta, lista, m.Palabra(i).c_str(), "NMEA-MLR: Baliza de ruta no encontrada",
                               m);
}

// Word 5 holds just the short name, without the symbol and description that Escribe_Baliza_MLR
// packs into it.
void Escribe_WPL_MLR(TMensajeNMEA& m, const TBaliza& b) {
    Escribe_Posicion_Sin_Datum(m, b.coord);
    m.Anyade_Palabra(Nombre_Corto_GPS(b).c_str());
}

void Escribe_Baliza_MLR(TMensajeNMEA& m, const TBaliza& b) {
    Escribe_Posicion_Sin_Datum(m, b.coord);
    DString relleno = Nombre_Corto_GPS(b);
    // Padding before the cut keeps the name field at six characters, so "LAKE" gets two spaces and
    // the symbol lands at offset 6, where Lee_WPL_MLR expects it.
    relleno += "        ";
    DString w;
    w.strncpy(relleno.c_str(), 6);
    const char simbolo[2] = {
        static_cast<char>(Codigo_MLR_Icono(b.GetSubString(TBaliza::TEXTO_SIMBOLO).c_str())), 0};
    w += simbolo;
    w += b.GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str();
    m.Anyade_Palabra(w.c_str());
}

// indice counts from 0 but is sent from 1. With 12 waypoints, indices 0, 1 and 2 carry waypoints
// 0-4, 5-9 and 10-11.
void Escribe_RTE_MLR(TMensajeNMEA& m, const TRuta& ruta, int num_sentencias, int indice) {
    char b[16];
    std::snprintf(b, sizeof b, "%d", num_sentencias);
    m.Anyade_Palabra(b);
    std::snprintf(b, sizeof b, "%d", indice + 1);
    m.Anyade_Palabra(b);
    m.Anyade_Palabra("C");
    std::snprintf(b, sizeof b, "%02d", ruta.valor_extra < 0 ? 0 : ruta.valor_extra);
    m.Anyade_Palabra(b);
    for (int i = 5 * indice; i < 5 * indice + 5 && i < ruta.Num_Balizas(); ++i)
        m.Anyade_Palabra(Nombre_Corto_GPS(*ruta.GetBaliza(i)).c_str());
}

void Lee_Posicion_MLR(TPuntoCoord& p, int32_t lon, int32_t lat, const uint8_t altura[3]) {
    // A full signed 32-bit range spans 360 degrees: 1073741824 becomes 90.
    constexpr double kEscala = 180.0 / 2147483648.0;
    TPuntoGrados g(lon * kEscala, lat * kEscala);
    p.Grados_a_Coord(g);
    TPuntoCoord::Cambia_Datum(p, 0, -1);
    uint32_t v =
        (static_cast<uint32_t>(altura[0]) << 16) | (static_cast<uint32_t>(altura[1]) << 8) | altura[2];
    // The receivers mark negative altitudes with bit 3 of the first byte, not bit 7.
    if (altura[0] & 0x08) v |= 0xFF000000u;
    // Altitude comes in tenths: bytes 00 27 10 are 10000, giving 1000.0, and FF FF 9C extend to
    // -100, giving -10.0.
    p.altura = static_cast<float>(static_cast<int32_t>(v) * 0.1);
}

void Prepara_Puerto_MLR(TPuertoCom& puerto, int baudios, uint32_t& milisegundos) {
    const uint32_t inicio = plat::Tick_Ms();
    if (baudios != 4800) {
        puerto.Reabre_Baudios(baudios, true);
        puerto.Funcion_Linea(5);
    }
    // Emptied after any speed change, so that leftover bytes are not taken for the start of the
    // answer.
    puerto.Purga(false);
    puerto.buffer_rx.clear();
    milisegundos = plat::Tick_Ms() - inicio;
}
