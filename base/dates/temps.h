// Calendar time values: the broken-down TTemps with its UTC and local forms, time differences, the
// compact UTC stamp, the stopwatch, and every text form in which the system writes and reads dates.
#pragma once
#include <atomic>
#include <cstdint>

#include "base/strings/dstring.h"
#include "platform/calendario.h"

// A signed time difference in seconds.
class TDifTemps {
  public:
    TDifTemps() = default;
    TDifTemps(double s) : segundos(s) {}

    TDifTemps& operator+=(TDifTemps d) {
        segundos += d.segundos;
        return *this;
    }
    TDifTemps& operator-=(TDifTemps d) {
        segundos -= d.segundos;
        return *this;
    }
    TDifTemps operator-() const { return TDifTemps(-segundos); }
    bool operator>(const TDifTemps& o) const { return segundos > o.segundos; }

    // "-hh:mi:ss.mmm" with the selected parts; hours are not limited to 24.
    void A_String(DString& s, bool horas = true, bool minutos = true, bool segs = true,
                  bool ms = false) const;
    // "[-]h:m:s" of integers; a text with one ':' gives 0 and true.
    bool Lee_Str(const char* texto);

    double segundos = 0;
};

// The system-wide zone offset: UTC minus local time, in seconds (local = UTC - offset). Written by
// the time-zone set-up on the main thread, read by any thread.
extern std::atomic<int32_t> Diferencia_Horaria;
void Set_Diferencia_Horaria(int32_t segundos);
inline TDifTemps Get_Diferencia_Horaria() {
    return TDifTemps(Diferencia_Horaria.load(std::memory_order_relaxed));
}

// A UTC instant: seconds since 1970-01-01 00:00 UTC, milliseconds in the fraction; below 1 means none.
class TTemps64_UTC {
  public:
    TTemps64_UTC() = default;
    explicit TTemps64_UTC(double s) : segundos(s) {}
    bool Es_Nulo() const { return segundos < 1.0; }
    double segundos = 0;
};

// The month names, indexed by the month number (0 and 13-14 included so that the null date round-trips).
extern const char* const Nombres_Mes[15];

// A broken-down date and time. The fields are public and not kept valid: Es_Valida tests them and
// Normaliza carries overflows. The null time (no time) has every integer field 0 and no seconds.
class TTemps {
  public:
    TTemps() = default;
    // A year of 50-99 becomes 1950-1999, one below 50 becomes 2000-2049.
    TTemps(int anyo, int mes, int dia, int hora, int minuto, int segundo);
    virtual ~TTemps() = default;
    TTemps(const TTemps&) = default;
    TTemps& operator=(const TTemps&) = default;

    // The device's local time: the UTC clock minus the zone offset.
    virtual void Set_Ahora();

    bool Es_Nulo() const;
    void Set_Nulo();
    bool Es_Valida() const;
    bool Mismo_Dia(const TTemps& o) const;
    // Month length; February has 29 days in every fourth year; -1 outside 1-12.
    static int Dias_Mes(int mes, int anyo);

    void Get_SYSTEMTIME(plat::THoraCalendario& st) const;
    void Set_SYSTEMTIME(const plat::THoraCalendario& st);
    // Seconds since 1970 of the fields taken as UTC (0 for the null time).
    double Segundos1970() const;
    // The reverse; a value outside the calendar's range gives the null time.
    void Set_Segundos1970(double s);
    static TTemps Desde_UTC_Menos(const TTemps& utc, TDifTemps dif);
    void Normaliza();

    // Both null: 0; only this null: -268435455; only the other null: +268435455.
    TDifTemps operator-(const TTemps& o) const;
    bool operator<(const TTemps& o) const { return Compara(o) < 0; }
    bool operator<=(const TTemps& o) const { return Compara(o) <= 0; }
    bool operator==(const TTemps& o) const { return Compara(o) == 0; }
    bool operator>(const TTemps& o) const { return Compara(o) > 0; }
    bool operator>=(const TTemps& o) const { return Compara(o) >= 0; }

    // Writers; each empties its output first. Seconds are truncated.
    void Hora_Str(DString& s, bool horas = true, bool minutos = true, bool segs = true,
                  bool ms = false) const;
    void Fecha_Separador(DString& s, char separador) const;  // 24-12-07
    void Fecha_Str(DString& s) const;                        // 24-12-2007
    void Fecha_Mes_Str2(DString& s) const;                   // 24-DEC-07
    void Fecha_Mes_Str(DString& s) const;                    // 24-DEC-2007
    void Fecha_Hora_Mes_Str(DString& s) const;               // 24-DEC-2007 08:05:03
    void Fecha_Hora_Mes_Str2(DString& s) const;              // 24-DEC-07 08:05:03
    void Fecha_Hora_Mes_Str2_ms(DString& s) const;           // 24-DEC-07 08:05:03.250
    void Fecha_Hora_Str(DString& s) const;                   // 24-12-2007   08:05:03
    void Fecha_ISO(DString& s) const;                        // 2007-12-24
    void Fecha_Hora_ISO(DString& s) const;                   // 2007-12-24 08:05:03
    void Fecha_Compacta(DString& s) const;                   // 20071224
    void Fecha_Hora_Compacta(DString& s) const;              // 24122007 08:05:03

    // Readers; true on success. The fields parsed are written, also on some failures.
    bool Lee_Hora(const char* texto);
    bool Lee_Fecha_Mes(const char* texto);
    bool Lee_Fecha_Hora_Mes(const char* texto);
    bool Lee_Fecha_dmy(const char* texto);
    bool Lee_Fecha_ymd(const char* texto);
    bool Lee_Fecha_Hora_ymd(const char* texto, const char* separadores = nullptr);
    bool Lee_Fecha_Auto(const char* texto);

    int dia = 0;
    int mes = 0;
    int anyo = 0;
    int hora = 0;
    int minuto = 0;
    float segundos = 0;

    // Adds the difference through seconds since 1970 and normalises.
    void Suma(TDifTemps d);

  protected:
    int Compara(const TTemps& o) const;
};

class TTempsUTC;

// Local time.
class TTempsLocal : public TTemps {
  public:
    TTempsLocal() = default;
    explicit TTempsLocal(const TTemps& t) : TTemps(t) {}
    // UTC - Diferencia_Horaria; a null UTC time gives the null time.
    explicit TTempsLocal(const TTempsUTC& utc);
    // UTC - offset, normalised; a null UTC time gives the null time.
    void Desde_UTC(const TTempsUTC& utc, TDifTemps offset);
};

// UTC time.
class TTempsUTC : public TTemps {
  public:
    TTempsUTC() = default;
    TTempsUTC(int anyo, int mes, int dia, int hora, int minuto, int segundo)
        : TTemps(anyo, mes, dia, hora, minuto, segundo) {}
    TTempsUTC(const TTempsUTC&) = default;
    TTempsUTC& operator=(const TTempsUTC&) = default;
    explicit TTempsUTC(const TTemps& t) : TTemps(t) {}
    // A null stamp gives the null time.
    explicit TTempsUTC(TTemps64_UTC t);

    void Set_Ahora() override;
    // Sets the device's UTC clock to this time (milliseconds from the fraction of the seconds), then
    // recomputes the zone offset. False, with the clock unchanged, for a time out of the calendar.
    bool Set_Hora_PC() const;
    static double Ahora_Segundos1970();
    TTemps64_UTC A_TTemps64_UTC() const;

    TTempsUTC operator+(TDifTemps d) const;
    TTempsUTC& operator+=(TDifTemps d);
    TTempsUTC& operator-=(TDifTemps d);
    TTempsLocal Suma_Local(TDifTemps d) const;
    void A_Local(TDifTemps offset, TTemps& local) const;
};

// A time plus a difference (with Diferencia_Horaria, local time to UTC).
TTemps Suma_Diferencia(const TTemps& t, TDifTemps d);

// The XML form: yyyy-mm-ddThh:mi:ssZ.
void Fecha_Hora_XML(const TTemps& t, DString& s);
// yyyy-mm-ddThh:mi:ss with or without "Z"; a fraction of the seconds and a zone offset are not taken.
bool Lee_Fecha_Hora_XML(const char* texto, TTemps& t);

// A stopwatch on the millisecond tick counter.
class TCronometro {
  public:
    TCronometro() { Reinicia(); }
    void Reinicia();
    TDifTemps Transcurrido() const;
    float Transcurrido_ms() const { return static_cast<float>(Transcurrido().segundos * 1000); }

  private:
    double inicio_ = 0;
};
