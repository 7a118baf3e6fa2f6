/*
 * Turns PMGN sentences into waypoints, track points and routes, and back. Readers check the number
 * of words first, then take fields by fixed position, where word 0 is the sentence name. Writers
 * append words in that same order, so a word added or dropped shifts every field after it for the
 * reader. Altitudes are kept in metres, with feet converted on reading. Route reading depends on a
 * list of waypoints filled beforehand.
 */
#include "comms/magellan/sentencias_magellan.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "base/dates/temps.h"
#include "base/numeric/numeros.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "elements/waypoints/iconos_garmin.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"

namespace {

constexpr double kPie = 0.3048;

[[noreturn]] void Falla(const TMensajeNMEA& m, const char* texto, int codigo = 1) {
    throw TErrorPr(codigo, texto, m.texto.c_str());
}

bool Pies(const TMensajeNMEA& m, int i) {
    const char c = m.Palabra(i).c_str()[0];
    return c == 'F' || c == 'f';
}

void Lee_Posicion_WGS84(const TMensajeNMEA& m, TPuntoCoord& p) {
    if (!TMensajeNMEA::Lee_Posicion(p, m.Palabra(1).c_str(), m.Palabra(2).c_str(), m.Palabra(3).c_str(),
                                    m.Palabra(4).c_str(), 0))
        Falla(m, "NMEA-Mag: Position syntax Error");
}

// The four references are held together and filled at the end, so adding a word must not move the
// earlier ones. The order is latitude, N/S, longitude, E/W.
void Escribe_Posicion_WGS84(TMensajeNMEA& m, const TPuntoCoord& p) {
    DString& la = m.Nueva_Palabra();
    DString& ns = m.Nueva_Palabra();
    DString& lo = m.Nueva_Palabra();
    DString& ew = m.Nueva_Palabra();
    TMensajeNMEA::Escribe_Posicion(p, la, ns, lo, ew, 0, 3);
}

void Anyade_Entero(TMensajeNMEA& m, int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%d", v);
    m.Anyade_Palabra(b);
}

// Table entries may have no Magellan code, hence the null test. The comparison is exact, including
// case.
bool Es_Codigo_Magellan(const char* codigo) {
    for (int i = 0; i < Num_Iconos_Garmin(); ++i) {
        const char* c = Icono_Garmin(i).magellan;
        if (c && std::strcmp(c, codigo) == 0) return true;
    }
    return false;
}

}  // namespace

// Lee_PMGNTRK starts from the same date written out again; change both together, or an untimed
// point will no longer equal this value.
double Tiempo_Sin_Hora_Magellan() {
    return TTemps(1962, 3, 23, 23, 11, 23).Segundos1970();
}

DString Nombre_Corto_GPS(const TBaliza& b) {
    const DString n = b.GetNombreMayus();
    DString corto;
    corto.strncpy(n.c_str(), 6);
    return corto;
}

// Copies at most 15 characters into a zeroed buffer of 16, so the text always ends before the
// conversion. From "123519.00", a = 2 and n = 2 give "35" and so 35.
int Entero_Trozo_GPS(const char* s, int a, int n) {
    const int l = static_cast<int>(std::strlen(s));
    if (a < 0 || a >= l || n <= 0) return 0;
    char b[16] = {};
    std::memcpy(b, s + a, static_cast<size_t>(std::min({n, l - a, 15})));
    return CDString(b).atoi();
}

// Blank names are passed over without error. The route gets its own copy, so the receiver's list
// can go away afterwards.
void Anyade_Baliza_Ruta_GPS(TRuta& ruta, const TBalizasBase& lista, const char* nombre, const char* error,
                            const TMensajeNMEA& m) {
    DString n(nombre);
    n.Trim();
    if (n.IsEmpty()) return;
    const int i = lista.Busca_Baliza_Nombre(n.c_str());
    if (i < 0) Falla(m, error, 0);
    auto* copia = new TBaliza(&ruta);
    copia->Copia(*lista.GetBaliza(i));
    ruta.Anyade_Baliza(copia, -1, false);
}

// Words 1 to 4 are the position, 5 and 6 the altitude and its unit, 7 the name, 8 the description
// and 9 the icon. An altitude of 1000 with unit F becomes 304.8 m.
void Lee_PMGNWPL(const TMensajeNMEA& m, TBaliza& b) {
    if (m.Num_Palabras() < 8) Falla(m, "NMEA-Mag: Error en el mensaje WPL");
    Lee_Posicion_WGS84(m, b.coord);
    double a = m.Num(5);
    if (Pies(m, 6)) a *= kPie;
    b.coord.altura = static_cast<float>(a);
    b.SetSubString(TBaliza::TEXTO_NOMBRE, m.Palabra(7).c_str());
    b.SetSubString(TBaliza::TEXTO_DESCRIPCION, m.Palabra(8).c_str());
    // The icon is word 9, so ten words are needed; shorter sentences leave the symbol as it was.
    if (m.Num_Palabras() >= 10)
        b.SetSubString(TBaliza::TEXTO_SIMBOLO, Nombre_Icono_Magellan(m.Palabra(9).c_str()).c_str());
}

double Lee_PMGNTRK(const TMensajeNMEA& m, TPuntVol& p) {
    if (m.Num_Palabras() < 7) Falla(m, "NMEA-Mag: Error en el mensaje NMEA PMGNTRK");
    Lee_Posicion_WGS84(m, p.coord);
    p.coord.altura = -9999.0f;
    if (m.Num_Palabras() > 6) {
        double a = m.Num(5);
        if (Pies(m, 6)) a *= kPie;
        // An altitude that truncates to 0 m counts as missing and leaves -9999: 2 F is 0.61 m and
        // is dropped, 4 F is 1.22 m and is kept.
        if (std::trunc(a) != 0.0) p.coord.altura = static_cast<float>(a);
    }
    TTemps t(1962, 3, 23, 23, 11, 23);
    const char* hora = m.Palabra(7).c_str();
    // The time is used only with nine characters or more, as in "101530.00": 10 h, 15 min, 30.00
    // s. Otherwise the fixed time of day stays.
    if (m.Num_Palabras() > 7 && std::strlen(hora) > 8) {
        t.hora = Entero_Trozo_GPS(hora, 0, 2);
        t.minuto = Entero_Trozo_GPS(hora, 2, 2);
        t.segundos = static_cast<float>(Datof(hora + 4, false));
    }
    const char* fecha = m.Palabra(10).c_str();
    if (m.Num_Palabras() > 10 && std::strlen(fecha) > 5) {
        t.dia = Entero_Trozo_GPS(fecha, 0, 2);
        t.mes = Entero_Trozo_GPS(fecha, 2, 2);
        // Years are taken as 20yy: "150724" is 15 July 2024. Without a date the day stays 23 March
        // 1962, even when the time was read.
        t.anyo = 2000 + Entero_Trozo_GPS(fecha, 4, 2);
    }
    p.tiempo = t.Segundos1970();
    return p.tiempo;
}

// The sentence counts are set before the type check, so they are valid even when the route stays
// empty. A nonzero palabra_nombre means word 5 is the route's name and waypoints start at word 6;
// otherwise word 4 is both number and name and they start at 5.
void Lee_PMGNRTE(const TMensajeNMEA& m, TRuta& ruta, const TBalizasBase& lista, int& num_sentencias,
                 int& num_sentencia, int palabra_nombre) {
    if (m.Num_Palabras() < 6) Falla(m, "NMEA-Mag: Error en el mensaje NMEA GGA");
    num_sentencias = m.Ent(1);
    num_sentencia = m.Ent(2);
    if (std::strcmp(m.Palabra(3).c_str(), "c") != 0) return;
    ruta.valor_extra = m.Ent(4);
    ruta.nombre = m.Palabra(palabra_nombre ? 5 : 4).c_str();
    bool tras_nombre = false;
    for (int i = 5 + (palabra_nombre ? 1 : 0); i < m.Num_Palabras(); ++i) {
        DString n(m.Palabra(i).c_str());
        n.Trim();
        if (n.IsEmpty() || n == "a") continue;
        // The icon word after a name: receivers send their own icon codes there.
        if (tras_nombre && lista.Busca_Baliza_Nombre(n.c_str()) < 0 && Es_Codigo_Magellan(n.c_str())) {
            tras_nombre = false;
            continue;
        }
        tras_nombre = true;
        Anyade_Baliza_Ruta_GPS(ruta, lista, n.c_str(), "NMEA-Mag: Baliza de ruta no encontrada", m);
    }
}

void Escribe_PMGNWPL(TMensajeNMEA& m, const TBaliza& b) {
    Escribe_Posicion_WGS84(m, b.coord);
    // Altitudes under -200 m, among them the -9999 of a missing one, go out as 0.
    Anyade_Entero(m, b.coord.altura < -200.0f ? 0 : Trunca_Int32(b.coord.altura));
    m.Anyade_Palabra("M");
    m.Anyade_Palabra(Nombre_Corto_GPS(b).c_str());
    m.Anyade_Palabra(b.GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str());
    m.Anyade_Palabra(Codigo_Magellan_Icono(b.GetSubString(TBaliza::TEXTO_SIMBOLO).c_str()).c_str());
}

void Escribe_PMGNTRK(TMensajeNMEA& m, const TPuntVol& p) {
    Escribe_Posicion_WGS84(m, p.coord);
    Anyade_Entero(m, Trunca_Int32(p.coord.altura));
    m.Anyade_Palabra("M");
    TTemps t;
    t.Set_Segundos1970(p.tiempo);
    char b[32];
    // The fixed ".00" brings the text to nine characters, the least Lee_PMGNTRK accepts as a time.
    // Fractions of a second are dropped.
    std::snprintf(b, sizeof b, "%02d%02d%02d.00", t.hora, t.minuto, static_cast<int>(t.segundos));
    m.Anyade_Palabra(b);
    m.Anyade_Palabra("A");
    // The date goes to word 10, where receivers and the reader take it; word 9 stays empty.
    m.Anyade_Palabra("");
    // Adding 100 before the second remainder keeps the result between 0 and 99 even for a negative
    // year; 2024 gives 24.
    std::snprintf(b, sizeof b, "%02d%02d%02d", t.dia, t.mes, ((t.anyo % 100) + 100) % 100);
    m.Anyade_Palabra(b);
}

void Escribe_PMGNRTE(TMensajeNMEA& m, const TRuta& ruta, int num_sentencias, int num_sentencia) {
    Anyade_Entero(m, num_sentencias);
    Anyade_Entero(m, num_sentencia);
    m.Anyade_Palabra("c");
    // Route numbers start at 1, so a route without one is sent as 1.
    Anyade_Entero(m, ruta.valor_extra < 1 ? 1 : ruta.valor_extra);
    // Receivers and the reader take name and icon pairs after the route number: a route name word
    // there would be read as a waypoint and shift every icon onto a name.
    for (int i = 0; i < ruta.Num_Balizas(); ++i) {
        m.Anyade_Palabra(ruta.GetBaliza(i)->GetNombreMayus().c_str());
        m.Anyade_Palabra("a");
    }
}
