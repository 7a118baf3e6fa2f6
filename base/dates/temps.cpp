/*
 * Converts dates and times between separate fields, seconds since 1970 and several text forms, in
 * UTC or local time. Shifting a time goes through seconds: the fields become a count, the count is
 * moved, and Set_Segundos1970 and Normaliza rebuild the fields. A time whose fields are all zero
 * means no date, and subtraction, Normaliza and the change to local time treat it apart. The
 * readers fill the fields as they parse, so a failed read can leave some of them changed.
 */
#include "base/dates/temps.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring_palabras.h"
#include "platform/clock.h"

std::atomic<int32_t> Diferencia_Horaria{0};

void Set_Diferencia_Horaria(int32_t segundos) {
    // Relaxed order keeps the value whole between threads but orders no other data around it.
    Diferencia_Horaria.store(segundos, std::memory_order_relaxed);
}

// Indexed by month number. Lee_Fecha_Mes searches entries 0 to 12, so it reads "NUL" back as month
// 0 but not the last two names.
const char* const Nombres_Mes[15] = {"NUL", "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL",
                                     "AUG", "SEP", "OCT", "NOV", "DEC", "XX1", "XX2"};

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr double kSegundos1601 = 11644473600.0;
// The difference reported against a null time.
constexpr double kDifNulo = 268435455.0;

// A month outside the table writes as a name no reader accepts, never as a read past the table.
const char* NombreMes(int mes) {
    return mes >= 0 && mes <= 14 ? Nombres_Mes[mes] : "???";
}

int DosDigitos(int anyo) {
    // The remainder takes the sign of the year, so -5 gives -5 and is turned into 5; 2007 gives 7,
    // which the writers print as 07.
    int a = anyo % 100;
    return a < 0 ? -a : a;
}

// The readers' two-digit rule (pivot 51), applied only once day and month parsed as positive.
void SiglaAnyo(TTemps& t) {
    // 50 becomes 2050 and 51 becomes 1951; years from 100 on stay as written.
    if (t.dia > 0 && t.mes > 0 && t.anyo >= 0 && t.anyo < 100) t.anyo += t.anyo < 51 ? 2000 : 1900;
}

// The words of a text split at any of the separators, empty ones skipped; with a maximum, the last
// word keeps the rest of the text.
int Palabras(const char* texto, const char* seps, Vector<DString>& w, int maximo) {
    CDString(texto).Separa_En_Palabras(seps, w, maximo, false, 0);
    return w.Num_Elem();
}

bool Blanco(char c) {
    return c == ' ' || c == '\t';
}

// hh:mi:ss.mmm with the selected parts; the hour may have more than two digits.
void EscribeHora(DString& s, int h, int mi, float seg, bool horas, bool minutos, bool segs, bool ms) {
    s = "";
    DString p;
    if (horas) {
        p.Dsprintf("%02d", h);
        s << p;
        // The colon depends on any later part being present, so hours and seconds without minutes
        // still come out separated, as "05:07".
        if (minutos || segs) s << ':';
    }
    if (minutos) {
        p.Dsprintf("%02d", mi);
        s << p;
        if (segs) s << ':';
    }
    if (segs) {
        // The fields are public: seconds no int can hold are shown as 0, never converted.
        if (!(seg > -2.0e9f && seg < 2.0e9f)) seg = 0;
        // Cut, not rounded, so 59.9996 shows as 59.999 and never as 60.
        int entero = static_cast<int>(seg);
        p.Dsprintf("%02d", entero);
        s << p;
        if (ms) {
            p.Dsprintf(".%03d", static_cast<int>((seg - static_cast<float>(entero)) * 1000.0f));
            s << p;
        }
    }
}

}  // namespace

// ---- TDifTemps ------------------------------------------------------------------------------------

void TDifTemps::A_String(DString& s, bool horas, bool minutos, bool segs, bool ms) const {
    // The parts are taken from the absolute value and the sign is put in front afterwards, so -1.5
    // shows as "-00:00:01.500" with all parts selected.
    double a = std::fabs(segundos);
    if (!(a < 9.0e18)) a = 0;  // no 64-bit count of seconds: shown as 0, never converted
    double enteros = std::floor(a);
    int64_t total = static_cast<int64_t>(enteros);
    // Hours do not wrap at a day: 90061 seconds give 25:01:01.
    int h = static_cast<int>(total / 3600);
    int mi = static_cast<int>(total / 60 % 60);
    float seg = static_cast<float>(total % 60) + static_cast<float>(a - enteros);
    EscribeHora(s, h, mi, seg, horas, minutos, segs, ms);
    if (segundos < 0) {
        DString t("-");
        t << s;
        s = t;
    }
}

bool TDifTemps::Lee_Str(const char* texto) {
    const char* p = texto ? texto : "";
    double signo = 1;
    if (*p == '-') {
        signo = -1;
        ++p;
    }
    const char* c1 = std::strchr(p, ':');
    if (!c1 || c1 == p) return false;
    const char* c2 = std::strchr(c1 + 1, ':');
    if (!c2) {
        segundos = 0;
        return true;
    }
    DString h, m;
    h.strncpy(p, static_cast<int>(c1 - p));
    m.strncpy(c1 + 1, static_cast<int>(c2 - c1 - 1));
    // "-01:30:15" gives -(15 + 1800 + 3600) = -5415 seconds.
    segundos = (CDString(c2 + 1).atoi() + m.atoi() * 60.0 + h.atoi() * 3600.0) * signo;
    return true;
}

// ---- TTemps -----------------------------------------------------------------------------------------

TTemps::TTemps(int a, int m, int d, int h, int mi, int s)
    : dia(d), mes(m), anyo(a), hora(h), minuto(mi), segundos(static_cast<float>(s)) {
    // The pivot here is 50, not the 51 of the readers: 50 becomes 1950 through this constructor
    // but 2050 when read from a text.
    if (anyo >= 50 && anyo <= 99)
        anyo += 1900;
    else if (anyo >= 0 && anyo < 50)
        anyo += 2000;
}

void TTemps::Set_Ahora() {
    TTempsUTC utc;
    utc.Set_Ahora();
    *this = Desde_UTC_Menos(utc, Get_Diferencia_Horaria());
}

// Seconds below a thousandth count as zero, so a tiny rounding remainder does not turn an empty
// time into a date.
bool TTemps::Es_Nulo() const {
    return dia == 0 && mes == 0 && anyo == 0 && hora == 0 && minuto == 0 && segundos < 0.001f;
}

void TTemps::Set_Nulo() {
    dia = mes = anyo = hora = minuto = 0;
    segundos = 0;
}

bool TTemps::Es_Valida() const {
    // Each field is checked by itself, and 60 is accepted for the seconds.
    return hora >= 0 && hora <= 23 && minuto >= 0 && minuto <= 59 && segundos >= 0 && segundos <= 60 &&
           dia >= 1 && dia <= 31 && mes >= 1 && mes <= 12 && anyo > 1899;
}

bool TTemps::Mismo_Dia(const TTemps& o) const {
    return dia == o.dia && mes == o.mes && anyo == o.anyo;
}

int TTemps::Dias_Mes(int m, int a) {
    switch (m) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return a % 4 == 0 ? 29 : 28;
        default:
            // The -1 marks a month outside 1 to 12; Normaliza brings the month into range before
            // it divides by this length.
            return m >= 1 && m <= 12 ? 31 : -1;
    }
}

// The fields are narrowed to 16 bits without a check, so they should be normalised first.
// Milliseconds are cut, and the weekday is left at 0 rather than worked out.
void TTemps::Get_SYSTEMTIME(plat::THoraCalendario& st) const {
    st.anyo = static_cast<uint16_t>(anyo);
    st.mes = static_cast<uint16_t>(mes);
    st.dia = static_cast<uint16_t>(dia);
    st.hora = static_cast<uint16_t>(hora);
    st.minuto = static_cast<uint16_t>(minuto);
    int entero = static_cast<int>(segundos);
    st.segundo = static_cast<uint16_t>(entero);
    st.milisegundos = static_cast<uint16_t>((segundos - static_cast<float>(entero)) * 1000.0f);
    st.dia_semana = 0;
}

void TTemps::Set_SYSTEMTIME(const plat::THoraCalendario& st) {
    anyo = st.anyo;
    mes = st.mes;
    dia = st.dia;
    hora = st.hora;
    minuto = st.minuto;
    segundos = static_cast<float>(st.segundo + st.milisegundos * 0.001);
}

double TTemps::Segundos1970() const {
    // No date gives the same 0 as the first instant of 1970. Converting that 0 back yields a 1970
    // date, so callers that must keep an empty time test for it beforehand.
    if (Es_Nulo()) return 0;
    // Counted on the fields themselves: the same as through the file time for every date the calendar
    // accepts, and for overflowing fields the instant they normalise to.
    double dias = static_cast<double>(plat::Dias_Desde_1970(anyo, mes, dia));
    // Whole seconds in a double: a field far beyond a minute (a damaged record) is no int.
    const double entero = std::trunc(static_cast<double>(segundos));
    double fraccion = static_cast<double>(segundos - static_cast<float>(entero));
    // 1970-01-02 01:00:00 gives 1 * 86400 + 3600 = 90000.
    return dias * 86400.0 + hora * 3600.0 + minuto * 60.0 + entero + fraccion * 1000 * 0.001;
}

void TTemps::Set_Segundos1970(double s) {
    // Rounded to the file time's unit, so that exact milliseconds do not lose one to the binary fraction.
    double ft = std::round((s + kSegundos1601) * 1e7);
    plat::THoraCalendario st;
    // Written as a negated range so that a NaN also fails. The upper bound keeps the conversion to
    // a 64-bit integer defined, and whatever falls outside becomes the null time.
    if (!(ft >= 0 && ft < 9.2e18) || !plat::FileTime_a_Calendario(static_cast<int64_t>(ft), st) ||
        st.anyo > 30827) {
        Set_Nulo();
        return;
    }
    Set_SYSTEMTIME(st);
}

TTemps TTemps::Desde_UTC_Menos(const TTemps& utc, TDifTemps dif) {
    TTemps t;
    // The difference is subtracted: with 3600, 12:00 UTC becomes 11:00. A zone ahead of UTC
    // therefore needs a negative difference.
    t.Set_Segundos1970(utc.Segundos1970() - dif.segundos);
    t.Normaliza();
    return t;
}

void TTemps::Suma(TDifTemps d) {
    // A null time counts as second 0 here, so adding 60 to it gives 1970-01-01 00:01:00, not
    // another null time.
    Set_Segundos1970(Segundos1970() + d.segundos);
    Normaliza();
}

void TTemps::Normaliza() {
    // Without this exit the zero month of an empty time would become December of the year before.
    if (Es_Nulo()) return;
    // The month lengths below need a month within 1-12.
    if (mes < 1 || mes > 12) {
        int m0 = mes - 1;
        // Division rounded down, also below zero. Month 0 gives m0 = -1 and q = -1, hence month 12
        // of the previous year; month 14 gives q = 1, hence month 2 of the next.
        int q = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
        anyo += q;
        mes = m0 - q * 12 + 1;
    }
    // Carries run from the small fields to the large ones, each step using what the previous one
    // added. 125 seconds give 2 minutes and leave 5 seconds.
    if (segundos >= 60) {
        int min = static_cast<int>(static_cast<float>(static_cast<int>(segundos)) * (1.0f / 60.0f));
        minuto += min;
        segundos -= 60.0f * static_cast<float>(min);
    }
    if (minuto > 59) {
        hora += minuto / 60;
        minuto %= 60;
    }
    if (hora > 23) {
        dia += hora / 24;
        hora %= 24;
    }
    if (hora < 0) {
        // Days to borrow, rounded up: -5 hours give 28 / 24 = 1, so the hour becomes 19 on the day
        // before, while -24 borrows one day and gives 0.
        int dias = (-hora + 23) / 24;
        hora += dias * 24;
        dia -= dias;
    }
    int largo = Dias_Mes(mes, anyo);
    if (dia > largo) {
        // January 32 gives q = 1 and day 31 % 31 + 1 = 1, that is, 1 February. Working from dia -
        // 1 keeps the last day of a month from turning into 0.
        int q = (dia - 1) / largo;
        dia = (dia - 1) % largo + 1;
        mes += q;
    }
    // The borrow uses the length of the month stepped back to: day 0 of March becomes the last day
    // of February.
    if (dia < 1) {
        if (--mes < 1) {
            mes = 12;
            --anyo;
        }
        dia += Dias_Mes(mes, anyo);
    }
    // The carry from the days can push the month past December again, so this has to come after
    // it: 13 becomes month 1 of the next year.
    if (mes > 12) {
        anyo += (mes - 1) / 12;
        mes = (mes - 1) % 12 + 1;
    }
}

TDifTemps TTemps::operator-(const TTemps& o) const {
    bool n1 = Es_Nulo(), n2 = o.Es_Nulo();
    // Two empty times are equal; against a real one the result is a fixed large difference,
    // negative when the empty time is on the left, so empty sorts as earlier.
    if (n1 && n2) return TDifTemps(0);
    if (n1) return TDifTemps(-kDifNulo);
    if (n2) return TDifTemps(kDifNulo);
    return TDifTemps(Segundos1970() - o.Segundos1970());
}

int TTemps::Compara(const TTemps& o) const {
    // Compares field by field from the year down, without converting to an instant. Two times that
    // mean the same moment but are not normalised, such as 10:60 and 11:00, therefore differ.
    const int a[5] = {anyo, mes, dia, hora, minuto};
    const int b[5] = {o.anyo, o.mes, o.dia, o.hora, o.minuto};
    for (int i = 0; i < 5; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (segundos != o.segundos) return segundos < o.segundos ? -1 : 1;
    return 0;
}

// ---- writers ----------------------------------------------------------------------------------------

void TTemps::Hora_Str(DString& s, bool horas, bool minutos, bool segs, bool ms) const {
    EscribeHora(s, hora, minuto, segundos, horas, minutos, segs, ms);
}

void TTemps::Fecha_Separador(DString& s, char sep) const {
    // A zero separator drops it: 7 March 2005 is "07-03-05" with a dash and "070305" without.
    if (sep)
        s.Dsprintf("%02d%c%02d%c%02d", dia, sep, mes, sep, DosDigitos(anyo));
    else
        s.Dsprintf("%02d%02d%02d", dia, mes, DosDigitos(anyo));
}

void TTemps::Fecha_Str(DString& s) const {
    s.Dsprintf("%02d-%02d-%d", dia, mes, anyo);
}

void TTemps::Fecha_Mes_Str2(DString& s) const {
    s.Dsprintf("%02d-%s-%02d", dia, NombreMes(mes), DosDigitos(anyo));
}

void TTemps::Fecha_Mes_Str(DString& s) const {
    s.Dsprintf("%02d-%s-%d", dia, NombreMes(mes), anyo);
}

void TTemps::Fecha_Hora_Mes_Str(DString& s) const {
    DString h;
    Fecha_Mes_Str(s);
    Hora_Str(h);
    s << ' ' << h;
}

void TTemps::Fecha_Hora_Mes_Str2(DString& s) const {
    DString h;
    Fecha_Mes_Str2(s);
    Hora_Str(h);
    s << ' ' << h;
}

void TTemps::Fecha_Hora_Mes_Str2_ms(DString& s) const {
    DString h;
    Fecha_Mes_Str2(s);
    // All four parts are requested, giving a text such as "07-MAR-05 14:03:09.250".
    Hora_Str(h, true, true, true, true);
    s << ' ' << h;
}

void TTemps::Fecha_Hora_Str(DString& s) const {
    DString h;
    Fecha_Str(s);
    Hora_Str(h);
    s << "   " << h;
}

void TTemps::Fecha_ISO(DString& s) const {
    s.Dsprintf("%d-%02d-%02d", anyo, mes, dia);
}

void TTemps::Fecha_Hora_ISO(DString& s) const {
    DString h;
    Fecha_ISO(s);
    Hora_Str(h);
    s << ' ' << h;
}

void TTemps::Fecha_Compacta(DString& s) const {
    s.Dsprintf("%4d%02d%02d", anyo, mes, dia);
}

void TTemps::Fecha_Hora_Compacta(DString& s) const {
    DString h;
    // Day first here, "07032005", while Fecha_Compacta puts the year first, "20050307"; the two
    // forms are not interchangeable.
    s.Dsprintf("%02d%02d%04d", dia, mes, anyo);
    Hora_Str(h);
    s << ' ' << h;
}

void Fecha_Hora_XML(const TTemps& t, DString& s) {
    DString h;
    // The closing Z declares UTC, but the fields are written as they stand, so the caller must
    // pass a UTC time.
    s.Dsprintf("%d-%02d-%02dT", t.anyo, t.mes, t.dia);
    t.Hora_Str(h);
    s << h << 'Z';
}

// ---- readers ----------------------------------------------------------------------------------------

bool TTemps::Lee_Hora(const char* texto) {
    const char* p = texto ? texto : "";
    while (Blanco(*p)) ++p;
    bool negativa = false;
    if (*p == '-') {
        negativa = true;
        ++p;
    }
    while (Blanco(*p)) ++p;
    // Both colons are required, so a text with just hours and minutes is refused before a field is
    // touched.
    const char* c1 = std::strchr(p, ':');
    if (!c1) return false;
    const char* c2 = std::strchr(c1 + 1, ':');
    if (!c2) return false;
    DString h, m, s;
    int nh = static_cast<int>(c1 - p), nm = static_cast<int>(c2 - c1 - 1);
    h.strncpy(p, nh < 2 ? nh : 2);
    m.strncpy(c1 + 1, nm < 2 ? nm : 2);
    int ns = static_cast<int>(std::strlen(c2 + 1));
    s.strncpy(c2 + 1, ns < 15 ? ns : 15);
    hora = h.atoi();
    if (negativa) hora = -hora;
    minuto = m.atoi();
    segundos = static_cast<float>(s.atof(false));
    // The fields are already stored at this point, so a false result still leaves the new values
    // in the object.
    return hora < 24 && minuto < 60 && segundos < 60;
}

bool TTemps::Lee_Fecha_Mes(const char* texto) {
    CDString t(texto);
    DString d, nombre;
    // The text is read by fixed columns: day at 0, month name at 3, year from 7 on. "27-MAR-62"
    // gives day 27, month 3 and year 1962.
    d.strncpy(t.c_str(), t.strlen() < 2 ? t.strlen() : 2);
    dia = d.atoi();
    for (int i = 3; i < 6 && t[i]; ++i) nombre << t[i];
    mes = 0;
    bool conocido = false;
    for (int i = 0; i <= 12; ++i)
        if (nombre.Strcmpi(Nombres_Mes[i]) == 0) {
            mes = i;
            conocido = true;
            break;
        }
    if (!conocido) return false;
    anyo = t.strlen() > 7 ? CDString(t.c_str() + 7).atoi() : 0;
    SiglaAnyo(*this);
    return true;
}

bool TTemps::Lee_Fecha_Hora_Mes(const char* texto) {
    if (!Lee_Fecha_Mes(texto)) return false;
    // The time starts after the first blank. Without one the result is false, although the date
    // fields have been set.
    const char* blanco = std::strchr(texto, ' ');
    if (!blanco) return false;
    return Lee_Hora(blanco + 1);
}

bool TTemps::Lee_Fecha_dmy(const char* texto) {
    Vector<DString> w;
    // With at most three words, whatever follows the year stays attached to the third one instead
    // of making a fourth.
    if (Palabras(texto, "-/.", w, 3) < 3) return false;
    int a = w[0].atoi(), b = w[1].atoi();
    if (a < 1 || b < 1) return false;
    // Day first is assumed unless the second number cannot be a month: "03/25/05" is swapped to 25
    // March 2005, while "03/04/05" stays 3 April.
    if (b > 12 && a <= 12) {
        int t = a;
        a = b;
        b = t;
    }
    dia = a;
    mes = b;
    anyo = w[2].atoi();
    SiglaAnyo(*this);
    return true;
}

bool TTemps::Lee_Fecha_ymd(const char* texto) {
    Vector<DString> w;
    if (Palabras(texto, "-/.:", w, -1) < 3) return false;
    anyo = w[0].atoi();
    mes = w[1].atoi();
    dia = w[2].atoi();
    if (dia < 1 || dia > 31 || mes < 1 || mes > 12) return false;
    SiglaAnyo(*this);
    return true;
}

bool TTemps::Lee_Fecha_Hora_ymd(const char* texto, const char* separadores) {
    Vector<DString> w;
    // Six words are needed, so a date without a full time fails here before a field is changed.
    if (Palabras(texto, separadores ? separadores : "-/.: ", w, -1) < 6) return false;
    anyo = w[0].atoi();
    mes = w[1].atoi();
    dia = w[2].atoi();
    if (dia < 1 || dia > 31 || mes < 1 || mes > 12) return false;
    hora = w[3].atoi();
    minuto = w[4].atoi();
    segundos = static_cast<float>(w[5].atoi());
    SiglaAnyo(*this);
    return true;
}

bool TTemps::Lee_Fecha_Auto(const char* texto) {
    // The order decides ambiguous texts. "07-03-2005" fails as year first because 2005 is no day,
    // and is then read day first, but "07-03-05" is accepted as 5 March 2007. The time fields
    // change just when the first reader succeeds.
    return Lee_Fecha_Hora_ymd(texto) || Lee_Fecha_ymd(texto) || Lee_Fecha_dmy(texto);
}

bool Lee_Fecha_Hora_XML(const char* texto, TTemps& t) {
    if (!t.Lee_Fecha_Hora_ymd(texto, "TZ:-")) return false;
    // A zone offset after the time ("+02:00", "-0530") turns the local time into UTC; fractions
    // of a second are dropped.
    const char* h = strchr(texto, 'T');
    if (!h) return true;
    const char* z = nullptr;
    // The search starts after the T because the hyphens of the date would otherwise pass for an
    // offset sign.
    for (const char* p = h + 1; *p; ++p)
        if (*p == '+' || *p == '-') {
            z = p;
            break;
        }
    if (!z || !isdigit(static_cast<unsigned char>(z[1])) || !isdigit(static_cast<unsigned char>(z[2])))
        return true;
    int horas = (z[1] - '0') * 10 + (z[2] - '0');
    int minutos = 0;
    const char* m = z + 3;
    if (*m == ':') ++m;
    if (isdigit(static_cast<unsigned char>(m[0])) && isdigit(static_cast<unsigned char>(m[1])))
        minutos = (m[0] - '0') * 10 + (m[1] - '0');
    // An offset outside these limits is ignored and the time stays as read; the result is still
    // true.
    if (horas > 18 || minutos > 59) return true;
    // Ahead of UTC counts as positive and is subtracted: 14:03:09+02:00 gives 7200 seconds and
    // ends as 12:03:09.
    const double desfase = (horas * 3600.0 + minutos * 60.0) * (*z == '+' ? 1 : -1);
    t.Set_Segundos1970(t.Segundos1970() - desfase);
    return true;
}

// ---- TTempsLocal and TTempsUTC --------------------------------------------------------------------

TTempsLocal::TTempsLocal(const TTempsUTC& utc) {
    Desde_UTC(utc, Get_Diferencia_Horaria());
}

void TTempsLocal::Desde_UTC(const TTempsUTC& utc, TDifTemps offset) {
    // An empty time has to stay empty; through the seconds it would come out as a date around
    // 1970.
    if (utc.Es_Nulo()) {
        Set_Nulo();
        return;
    }
    TTemps::operator=(Desde_UTC_Menos(utc, offset));
}

TTempsUTC::TTempsUTC(TTemps64_UTC t) {
    if (t.Es_Nulo()) return;
    Set_Segundos1970(t.segundos);
    Normaliza();
}

void TTempsUTC::Set_Ahora() {
    Set_Segundos1970(Ahora_Segundos1970());
    Normaliza();
}

double TTempsUTC::Ahora_Segundos1970() {
    return static_cast<double>(plat::Hora_UTC_Ms()) * 0.001;
}

TTemps64_UTC TTempsUTC::A_TTemps64_UTC() const {
    return TTemps64_UTC(Segundos1970());
}

TTempsUTC TTempsUTC::operator+(TDifTemps d) const {
    TTempsUTC r(*this);
    r.Suma(d);
    return r;
}

TTempsUTC& TTempsUTC::operator+=(TDifTemps d) {
    Suma(d);
    return *this;
}

TTempsUTC& TTempsUTC::operator-=(TDifTemps d) {
    Suma(-d);
    return *this;
}

TTempsLocal TTempsUTC::Suma_Local(TDifTemps d) const {
    // The cast picks the constructor that takes a plain TTemps; the one for TTempsUTC would also
    // subtract the global time difference.
    TTempsLocal r(static_cast<const TTemps&>(*this));
    r.Suma(d);
    return r;
}

void TTempsUTC::A_Local(TDifTemps offset, TTemps& local) const {
    TTempsLocal l;
    // Here the offset is subtracted, whereas Suma_Local adds its argument, so the same shift needs
    // opposite signs in the two methods.
    l.Desde_UTC(*this, offset);
    local = l;
}

TTemps Suma_Diferencia(const TTemps& t, TDifTemps d) {
    TTemps r(t);
    r.Suma(d);
    return r;
}

// ---- TCronometro --------------------------------------------------------------------------------------

void TCronometro::Reinicia() {
    inicio_ = static_cast<double>(plat::Tick_Ms64());
}

TDifTemps TCronometro::Transcurrido() const {
    // The ticks are milliseconds: a difference of 1500 gives 1.5 seconds. Reading does not restart
    // the count.
    return TDifTemps((static_cast<double>(plat::Tick_Ms64()) - inicio_) * 0.001);
}
