/*
 * Turns a record of the zone table into the system-wide offset between UTC and local time.
 * Actualiza_Diferencia_Horaria is the centre: it reads the chosen record, checks its biases, lets
 * Calcula_Horario_Verano decide the season, then publishes the offset and stores the minutes.
 * Choosing a zone, switching summer time, start-up and setting the clock all lead to that call.
 * The table is opened again for each read.
 */
#include "base/dates/zona_horaria.h"

#include <cstdio>

#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

constexpr const char* kErrorAbrir = "ERROR: Problemas al abrir el archivo timezones.dat";
// Biases beyond a day are not a zone: such a record is refused rather than overflowing the offset.
constexpr int32_t kMaxBiasMinutos = 24 * 60;

uint16_t Lee_U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The bytes are joined as unsigned so that a high top byte does not shift into the sign; the final
// cast brings negative biases back, as C4 FF FF FF gives -60.
int32_t Lee_I32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

plat::THoraCalendario Lee_Fecha(const uint8_t* p) {
    plat::THoraCalendario c;
    c.anyo = Lee_U16(p);
    c.mes = Lee_U16(p + 2);
    c.dia_semana = Lee_U16(p + 4);
    c.dia = Lee_U16(p + 6);
    c.hora = Lee_U16(p + 8);
    c.minuto = Lee_U16(p + 10);
    c.segundo = Lee_U16(p + 12);
    c.milisegundos = Lee_U16(p + 14);
    return c;
}

// A yearly rule needs a month and a time of day; an exact date must be a calendar date.
bool Fecha_Valida(const plat::THoraCalendario& f) {
    if (f.anyo != 0) {
        int64_t ft = 0;
        plat::THoraCalendario c = f;
        c.dia_semana = 0;
        return plat::Calendario_a_FileTime(c, ft);
    }
    // Month 0 fails here, which is how a zone without summer time ends up on standard time. Week
    // and day of week are not tested, because Dia_Semana_Mes replaces values out of range.
    return f.mes >= 1 && f.mes <= 12 && f.hora <= 23 && f.minuto <= 59 && f.segundo <= 59 &&
           f.milisegundos <= 999;
}

void Registra(const char* texto) {
    RegistraComun(texto, true);
}

TStringNomFitx Nombre_Fichero_Zonas() {
    TStringNomFitx n(NOMBRE_FICHERO_ZONAS);
    n.Set_Path_Exe();
    return n;
}

bool Abre_Zonas(TFicheroKVX& f) {
    if (f.Abre(Nombre_Fichero_Zonas().nom_total(), ABRE_LECTURA | ABRE_BINARIO)) return true;
    Registra(kErrorAbrir);
    return false;
}

}  // namespace

DString TTimeZonesKVX::Nombre() const {
    constexpr int kMax = 256;
    char16_t u[kMax + 1];
    // The field is 256 units, 512 bytes, so the loop stops at the bias even when no zero is found,
    // and u has one more place for the terminator.
    int n = 0;
    for (; n < kMax; ++n) {
        u[n] = static_cast<char16_t>(Lee_U16(registro + kZonaOffNombre + 2 * n));
        if (!u[n]) break;
    }
    u[n] = 0;
    return DString(u);
}

int32_t TTimeZonesKVX::Bias() const {
    return Lee_I32(registro + kZonaOffBias);
}
int32_t TTimeZonesKVX::Bias_Verano() const {
    return Lee_I32(registro + kZonaOffBiasVerano);
}
plat::THoraCalendario TTimeZonesKVX::Fecha_Estandar() const {
    return Lee_Fecha(registro + kZonaOffFechaEstandar);
}
plat::THoraCalendario TTimeZonesKVX::Fecha_Verano() const {
    return Lee_Fecha(registro + kZonaOffFechaVerano);
}

bool Lee_Zona_Actual(uint8_t registro[kTamRegistroZona]) {
    TFicheroKVX f;
    if (!Abre_Zonas(f)) return false;
    int id = Config_LeeInt(SECCION_TIEMPO_REAL, CLAVE_ZONA_ID, kZonaDefecto);
    // Computed in 64 bits so that a large stored id cannot overflow before the size test. Zone 39
    // starts at 39 * 1580 = 61620 and needs a file of at least 63200 bytes.
    int64_t pos = static_cast<int64_t>(id) * kTamRegistroZona;
    if (id < 0 || pos + kTamRegistroZona > f.FileSize64() || !f.Posicionate64(pos) ||
        !f.LeeBytes(registro, kTamRegistroZona)) {
        char texto[96];
        std::snprintf(texto, sizeof texto, "ERROR: timezones.dat has no zone %d", id);
        Registra(texto);
        return false;
    }
    return true;
}

bool Lee_Lista_Zonas(Vector<TTimeZonesKVX>& lista) {
    lista.Vacia();
    TFicheroKVX f;
    if (!Abre_Zonas(f)) return false;
    int64_t tam = f.FileSize64();
    int64_t n = tam / kTamRegistroZona;
    if (n > INT32_MAX) n = INT32_MAX;
    TTimeZonesKVX z;
    for (int32_t i = 0; i < n; ++i) {
        if (!f.LeeBytes(z.registro, kTamRegistroZona)) {
            Registra("ERROR: timezones.dat could not be read to its end");
            return false;
        }
        z.numero = i;
        *lista.Anyade_Nuevo() = z;
    }
    if (tam % kTamRegistroZona)
        Registra("ERROR: timezones.dat ends in part of a record; the part is left out");
    return true;
}

void Ultimo_Domingo_Mes(TTemps& t) {
    Dia_Semana_Mes(t, 5, 0);
}

void Dia_Semana_Mes(TTemps& t, int semana, int dia_semana) {
    int64_t primero = plat::Dias_Desde_1970(t.anyo, t.mes, 1);
    int64_t dias_mes = plat::Dias_Desde_1970(t.anyo, t.mes + 1, 1) - primero;
    int dow_primero = static_cast<int>((primero % 7 + 7 + 4) % 7);  // 1970-01-01 was a Thursday
    if (dia_semana < 0 || dia_semana > 6) dia_semana = 0;
    if (semana < 1 || semana > 5) semana = 5;
    // For the last Sunday of March 2024, whose 1st is a Friday (5): 1 + (0 - 5 + 7) % 7 + 28 = 31.
    // February 2024 starts on a Thursday, so the same sum gives 32 and the loop takes it back to
    // 25.
    int64_t dia = 1 + (dia_semana - dow_primero + 7) % 7 + 7 * (semana - 1);
    while (dia > dias_mes) dia -= 7;
    t.dia = static_cast<int>(dia);
}

TTemps Fecha_Transicion(const plat::THoraCalendario& fecha, int anyo) {
    TTemps t;
    if (fecha.anyo != 0) {
        t.Set_SYSTEMTIME(fecha);
        return t;
    }
    t.anyo = anyo;
    t.mes = fecha.mes;
    t.dia = 1;
    t.hora = fecha.hora;
    t.minuto = fecha.minuto;
    t.segundos = static_cast<float>(fecha.segundo) + static_cast<float>(fecha.milisegundos) * 0.001f;
    // In a yearly rule the day field holds the week number. Year and month must be set before this
    // call, which works out the day from them.
    Dia_Semana_Mes(t, fecha.dia, fecha.dia_semana);
    return t;
}

void Calcula_Horario_Verano(int& respuesta, const plat::TInfoZonaHoraria& info, int32_t bias_verano_zona) {
    if (info.bias_verano == 0) return;
    if (!Fecha_Valida(info.fecha_verano) || !Fecha_Valida(info.fecha_estandar)) {
        respuesta = plat::ZONA_HORARIA_ESTANDAR;
        return;
    }
    // Everything in the zone's standard time: "now" from the device's UTC clock and the zone's own
    // bias (not the offset in effect, which may belong to another zone or season), the start as given,
    // the end taken back from summer time.
    double ahora = TTempsUTC::Ahora_Segundos1970() - info.bias * 60.0;
    TTemps hoy;
    hoy.Set_Segundos1970(ahora);
    double inicio = Fecha_Transicion(info.fecha_verano, hoy.anyo).Segundos1970();
    // An end at 03:00 summer time with a bias of -60 becomes 02:00 standard time.
    double fin = Fecha_Transicion(info.fecha_estandar, hoy.anyo).Segundos1970() + bias_verano_zona * 60.0;
    // When the start falls later in the year than the end, as in the southern hemisphere, summer
    // runs over New Year and is what lies outside the span from end to start.
    bool verano = inicio < fin ? (inicio < ahora && ahora < fin) : (ahora >= inicio || ahora <= fin);
    respuesta = verano ? plat::ZONA_HORARIA_VERANO : plat::ZONA_HORARIA_ESTANDAR;
}

bool Actualiza_Diferencia_Horaria() {
    TTimeZonesKVX zona;
    if (!Lee_Zona_Actual(zona.registro)) return false;
    int32_t bias = zona.Bias();
    int32_t bias_verano = zona.Bias_Verano();
    if (bias < -kMaxBiasMinutos || bias > kMaxBiasMinutos || bias_verano < -kMaxBiasMinutos ||
        bias_verano > kMaxBiasMinutos) {
        Registra("ERROR: timezones.dat holds a zone with a bias beyond a day");
        return false;
    }
    plat::TInfoZonaHoraria info;
    // The device supplies the first answer and, in bias_verano, its correction switch. Bias and
    // dates are then replaced by those of the zone, but bias_verano must stay the device's.
    int respuesta = plat::Lee_Zona_Horaria(info);
    info.bias = bias;
    info.fecha_estandar = zona.Fecha_Estandar();
    info.fecha_verano = zona.Fecha_Verano();
    Calcula_Horario_Verano(respuesta, info, bias_verano);
    int32_t minutos = bias;
    if (Config_LeeBool(SECCION_TIEMPO_REAL, CLAVE_ZONA_AUTO_VERANO, true) &&
        respuesta == plat::ZONA_HORARIA_VERANO)
        minutos += bias_verano;
    // A zone with bias -60 and summer bias -60 gives -120 minutes in summer, so -7200 seconds, and
    // local time is two hours ahead of UTC.
    Set_Diferencia_Horaria(minutos * 60);
    Config_EscribeInt(SECCION_TIEMPO_REAL, CLAVE_ZONA_MINUTOS, minutos);
    return true;
}

void Set_Zona_Horaria(int numero) {
    // Stored before the recomputation because Lee_Zona_Actual takes the id from the settings; it
    // stays stored when the record cannot be read.
    Config_EscribeInt(SECCION_TIEMPO_REAL, CLAVE_ZONA_ID, numero);
    Actualiza_Diferencia_Horaria();
}

void Aplica_Horario_Verano() {
    plat::TInfoZonaHoraria info;
    plat::Lee_Zona_Horaria(info);
    bool automatico = Config_LeeBool(SECCION_TIEMPO_REAL, CLAVE_ZONA_AUTO_VERANO, true);
    if ((info.bias_verano != 0) == automatico) return;
    // Our device clock is kept in UTC, so changing the zone information leaves it as it was.
    info.bias_verano = automatico ? -60 : 0;
    // Written first, because the recomputation reads the device's information again.
    plat::Escribe_Zona_Horaria(info);
    Actualiza_Diferencia_Horaria();
}

bool Inicia_Zona_Horaria(DString* error) {
    if (!plat::Existe(Nombre_Fichero_Zonas().Nombre_Sistema().c_str())) {
        if (error) *error = "timezones.dat not found";
        return false;
    }
    // True means that the table exists; a stored zone that cannot be read is logged and leaves the
    // offset as it was.
    Set_Zona_Horaria(Config_LeeInt(SECCION_TIEMPO_REAL, CLAVE_ZONA_ID, kZonaDefecto));
    return true;
}

bool TTempsUTC::Set_Hora_PC() const {
    plat::THoraCalendario st;
    Get_SYSTEMTIME(st);
    if (!plat::Pon_Hora_UTC(st)) return false;
    // The new time may lie in the other season, so the offset is worked out again after the clock
    // has changed.
    Actualiza_Diferencia_Horaria();
    return true;
}
