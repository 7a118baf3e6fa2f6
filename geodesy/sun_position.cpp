/*
 * Computes sunrise and sunset in UTC by one of three algorithms and tells whether the sun is up at
 * a moment. calcSun stores the request and runs the selected algorithm when the cached result no
 * longer serves; the getters and IsSunOn read the stored pair, so calcSun must come first. A day
 * without rise or set is flagged as polar day or polar night and stored as the span from 0h to the
 * next 0h. IsSunOn may move the stored pair by whole days, and it stays moved.
 */
#include "geodesy/sun_position.h"

#include <cmath>

namespace {
// The constants down to INV_360 serve CalSunServiastro, whose steps F() rounds to float. Doubles
// here would change the last digits and could tip a rounded minute.
constexpr float K = 0.01745329424738884f;   // pi / 180
constexpr float R2D_F = 57.2957763671875f;  // 180 / pi
constexpr float DOS_PI = 6.2831854820251465f;
constexpr float INV_DOS_PI = 0.15915493667125702f;
constexpr float INV_15 = 0.06666667014360428f;
constexpr float INV_360 = 0.0027777778450399637f;
constexpr float DECIMA = 0.1f;
// The furthest a stored pair is moved day by day before IsSunOn gives up.
constexpr int MAX_DIAS_DESPLAZA = 400;

float F(double v) {
    return static_cast<float>(v);
}

double Rad(double g) {
    return g * 0.017453292519943295;
}
double Grad(double r) {
    return r * RAD_A_GRADOS;
}
}  // namespace

// Julian day at 0h of a Gregorian date, hence the ending in .5. January and February count as
// months 13 and 14 of the year before. For 1 January 2000: year 1999, month 13, A = 19, B = -13,
// and 2452653 + 428 + 1 - 13 - 1524.5 = 2451544.5. At this size a float has steps of 0.25, enough
// for the half day but not for a time of day.
float TSunPosition::Dia_Juliano(int dia, int mes, int anyo) {
    if (mes < 3) {
        anyo -= 1;
        mes += 12;
    }
    float A = F(std::floor(F(anyo * 0.01f)));
    float B = F(2 - A + std::floor(F(A * 0.25f)));
    return F(std::floor(365.25 * (anyo + 4716)) + std::floor(30.6001 * (mes + 1)) + dia + B - 1524.5);
}

// On true it has also stored the new request and box, so the caller must compute right away. The
// initial year of -100000 makes the first call compute, and SetAlgorithm alters the stored year so
// that a repeated date does too.
bool TSunPosition::MustRecalculate(const TPuntoCoord& p, bool tp, int dia, int mes, int anyo, int hora,
                                   int minuto, int segundo) {
    bool recalcula = dia != dia_ || mes != mes_ || anyo != anyo_;
    if (!recalcula && tp) {
        // On the same date, a timed request recomputes from three minutes after the stored one or
        // outside the box. With 10:00 stored, 10:02 keeps the result and 10:03 recomputes.
        recalcula = hora * 60 + minuto >= hora_ * 60 + minuto_ + 3 || !area_.Contains(p);
    }
    if (!recalcula) return false;
    TPuntoCoord a, b;
    double lon = p.Lon_Grados(), lat = p.Lat_Grados();
    double d = static_cast<double>(DECIMA);
    // The box reaches 0.1 degrees either way from the point computed for. Requests that reuse the
    // result do not move it, so many small steps cannot drift far from that point.
    a.Vector2D_a_Coord(vector2D::XY(lon - d, lat - d));
    b.Vector2D_a_Coord(vector2D::XY(lon + d, lat + d));
    area_.Set_Esquinas(a, b);
    dia_ = dia;
    mes_ = mes;
    anyo_ = anyo;
    hora_ = hora;
    minuto_ = minuto;
    segundo_ = segundo;
    tiempo_posicion_ = tp ? 1 : 0;
    return true;
}

void TSunPosition::calcSun(const TPuntoCoord& p, const TTempsUTC& t) {
    if (MustRecalculate(p, true, t.dia, t.mes, t.anyo, t.hora, t.minuto, static_cast<int>(t.segundos))) {
        lat_ = F(p.Lat_Grados());
        lon_ = F(p.Lon_Grados());
        Calcula();
    }
}

void TSunPosition::calcSun(const TPuntoCoord& p, int dia, int mes, int anyo) {
    if (MustRecalculate(p, false, dia, mes, anyo, 0, 0, 0)) {
        lat_ = F(p.Lat_Grados());
        lon_ = F(p.Lon_Grados());
        Calcula();
    }
}

void TSunPosition::Calcula() {
    // The algorithms write this field for polar days alone; without the reset an earlier polar
    // result would remain.
    tipo_dia_ = NORMAL;
    switch (algoritmo_) {
        case NOAA:
            CalSunNOAA();
            break;
        case NOAA_FULL:
            CalSunNOAAFull();
            break;
        default:
            CalSunServiastro();
            break;
    }
}

void TSunPosition::Pon_Hora(TTempsUTC& t, double horas, bool con_segundos) const {
    t = TTempsUTC(anyo_, mes_, dia_, 0, 0, 0);
    t.anyo = anyo_;
    int h = static_cast<int>(std::floor(horas));
    t.hora = h;
    if (con_segundos) {
        double m = (horas - h) * 60;
        t.minuto = static_cast<int>(std::floor(m));
        t.segundos = static_cast<float>(std::floor((m - t.minuto) * 60 + 0.5));
    } else {
        t.minuto = static_cast<int>(std::floor(F((horas - h) * 60 + 0.5)));
        t.segundos = 0;
    }
}

void TSunPosition::CalSunServiastro() {
    float jd = Dia_Juliano(dia_, mes_, anyo_);
    int N = static_cast<int>(jd);
    float D = F(N - 2444000.5);
    float w = F(4.932040214538574 + 8.220000040637387e-07 * D);
    float M0 = F(2.1234400272369385 + 0.017201900482177734 * D);
    float M = F(M0 - DOS_PI * std::floor(F(M0 * INV_DOS_PI)));
    float nu = F(M + 0.03343600034713745 * std::sin(M) + 0.0003493644122543049 * std::sin(F(2 * M)));
    if (nu < 0) nu = F(nu + DOS_PI);
    float lam = F(nu + w);
    lam = F(lam - DOS_PI * std::floor(F(lam * INV_DOS_PI)));
    // T counts years of 365.25 days, so 0.46845 is in arc-seconds a year, and the division by 3600
    // gives degrees.
    float T = F((N - 2415020.5) * 0.002737909255830788);
    float eps = F(23.452294 - (0.46845 + 5.9e-07 * T) * T / 3600);
    float se = F(std::sin(F(eps * K)));
    float dec = F(std::asin(F(se * std::sin(lam))));
    float dec_g = F(dec * R2D_F);
    float Mw = F(M + w);
    float E = F(459.77801629301393 * std::sin(M) + 4.804105597618557 * std::sin(F(2 * M)) -
                591.4299658925265 * std::sin(F(2 * Mw)) + 12.718701457763592 * std::sin(F(4 * Mw)));
    float Eh = F(E / 3600.0);
    // Degrees by which the declination changes in a day; 0.9856 is the sun's mean daily motion in
    // degrees.
    float r = F(std::cos(F(F(lam * R2D_F) * K)) / std::cos(F(dec_g * K)) * se * 0.9856);
    float tf = F(std::tan(F(lat_ * K)));
    float cf = F(std::cos(F(lat_ * K)));

    double arg0 = -tf * std::tan(F(dec_g * K));
    // Negated so that NaN also ends here. Latitude 70 and declination 23 give -1.17, a polar day;
    // declination -23 gives 1.17, a polar night.
    if (!(std::fabs(arg0) <= 1.0)) {
        // No solution of the half-day arc: the sun stays up (same sign of latitude and declination)
        // or stays down the whole day.
        tipo_dia_ = arg0 < -1.0 ? DIA_POLAR : NOCHE_POLAR;
        Pon_Hora(salida_, 0, false);
        Pon_Hora(puesta_, 0, false);
        puesta_.dia += 1;
        puesta_.Normaliza();
        return;
    }
    float H0 = F(std::acos(arg0));
    float H0g = F(H0 * R2D_F);

    auto hora_evento = [&](float decl, float signo, double& horas) -> bool {
        double arg = -tf * std::tan(F(decl * K));
        if (!(std::fabs(arg) <= 1.0)) return false;
        float H = F(signo * std::acos(arg));
        // Widens the arc to the moment when the sun's centre is 5/6 of a degree below the horizon.
        // sin(H) carries the sign, so sunrise moves earlier and sunset later.
        float dH = F(5.0 / (6.0 * std::sin(H) * std::cos(F(decl * K)) * cf));
        float ang = F(H * R2D_F + dH);
        double t = F(ang * INV_15 + Eh - lon_ * INV_15 + 12);
        for (int i = 0; i < 8 && t < 0; ++i) t += 24;
        for (int i = 0; i < 8 && t > 24; ++i) t -= 24;
        horas = t;
        return true;
    };
    // Moves the declination to the event's own share of the day: with H0g = 90, sunrise adds a
    // quarter of r and sunset three quarters.
    float decl_s = F(dec_g + (180 - H0g) * r * INV_360);
    float decl_p = F(dec_g + (H0g + 180) * r * INV_360);
    double hs = 0, hp = 0;
    // The shifted declination can lose the arc that the first one still had, so the polar case has
    // to be handled here again.
    if (!hora_evento(decl_s, -1, hs) || !hora_evento(decl_p, 1, hp)) {
        tipo_dia_ = arg0 < 0 ? DIA_POLAR : NOCHE_POLAR;
        Pon_Hora(salida_, 0, false);
        Pon_Hora(puesta_, 0, false);
        puesta_.dia += 1;
        puesta_.Normaliza();
        return;
    }
    Pon_Hora(salida_, hs, false);
    Pon_Hora(puesta_, hp, false);
    salida_.Normaliza();
    puesta_.Normaliza();
    // The two hours were brought into 0 to 24 separately. At longitude -120 with events at 6 and
    // 18 local time, sunrise is 14h UTC and sunset 2h, so sunset belongs to the next day.
    if (puesta_ < salida_) {
        puesta_ += TDifTemps(86400.0);
    }
}

// ---- NOAA solar calculator ----------------------------------------------------------------------

namespace {
double calcTimeJulianCent(double jd) {
    return (jd - 2451545.0) / 36525.0;
}
double calcJDFromJulianCent(double t) {
    return t * 36525.0 + 2451545.0;
}
double calcGeomMeanLongSun(double t) {
    double l0 = 280.46646 + t * (36000.76983 + 0.0003032 * t);
    while (l0 > 360.0) l0 -= 360.0;
    while (l0 < 0.0) l0 += 360.0;
    return l0;
}
double calcGeomMeanAnomalySun(double t) {
    return 357.52911 + t * (35999.05029 - 0.0001537 * t);
}
double calcEccentricityEarthOrbit(double t) {
    return 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
}
double calcSunEqOfCenter(double t) {
    double m = Rad(calcGeomMeanAnomalySun(t));
    return std::sin(m) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
           std::sin(2 * m) * (0.019993 - 0.000101 * t) + std::sin(3 * m) * 0.000289;
}
double calcSunTrueLong(double t) {
    return calcGeomMeanLongSun(t) + calcSunEqOfCenter(t);
}
double calcSunApparentLong(double t) {
    double omega = 125.04 - 1934.136 * t;
    return calcSunTrueLong(t) - 0.00569 - 0.00478 * std::sin(Rad(omega));
}
double calcMeanObliquityOfEcliptic(double t) {
    double seconds = 21.448 - t * (46.8150 + t * (0.00059 - t * 0.001813));
    return 23.0 + (26.0 + seconds / 60.0) / 60.0;
}
double calcObliquityCorrection(double t) {
    double omega = 125.04 - 1934.136 * t;
    return calcMeanObliquityOfEcliptic(t) + 0.00256 * std::cos(Rad(omega));
}
double calcSunDeclination(double t) {
    double e = Rad(calcObliquityCorrection(t));
    double l = Rad(calcSunApparentLong(t));
    return Grad(std::asin(std::sin(e) * std::sin(l)));
}
double calcEquationOfTime(double t) {
    double eps = Rad(calcObliquityCorrection(t));
    double l0 = Rad(calcGeomMeanLongSun(t));
    double e = calcEccentricityEarthOrbit(t);
    double m = Rad(calcGeomMeanAnomalySun(t));
    double y = std::tan(eps / 2);
    y *= y;
    double et = y * std::sin(2 * l0) - 2 * e * std::sin(m) + 4 * e * y * std::sin(m) * std::cos(2 * l0) -
                0.5 * y * y * std::sin(4 * l0) - 1.25 * e * e * std::sin(2 * m);
    // Radians to degrees, then four minutes of time for each degree.
    return Grad(et) * 4.0;
}
// NaN where the sun does not reach the zenith angle.
double calcHourAngleSunrise(double lat, double decl) {
    double l = Rad(lat), d = Rad(decl);
    // The zenith angle of 90.833 allows for refraction and the sun's radius. At the equator with
    // declination 0 the result is 90.833 degrees, not 90.
    double c = std::cos(Rad(90.833)) / (std::cos(l) * std::cos(d)) - std::tan(l) * std::tan(d);
    if (std::fabs(c) > 1) return NAN;
    return std::acos(c);
}
double calcHourAngleSunset(double lat, double decl) {
    return -calcHourAngleSunrise(lat, decl);
}
// Here and in calcSunriseSunsetUTC longitude is positive to the west, which is why CalSunNOAA
// negates lon_. The result is in minutes after 0h UTC: 15 degrees west with an equation of time of
// 0 gives 720 + 60 = 780, 13:00.
double calcSolNoonUTC(double t, double longitud) {
    double tnoon = calcTimeJulianCent(calcJDFromJulianCent(t) + longitud / 360.0);
    double eq = calcEquationOfTime(tnoon);
    double sol = 720 + longitud * 4 - eq;
    double newt = calcTimeJulianCent(calcJDFromJulianCent(t) - 0.5 + sol / 1440.0);
    eq = calcEquationOfTime(newt);
    return 720 + longitud * 4 - eq;
}
// Minutes after 0h UTC of sunrise (salida) or sunset; NaN when there is none.
double calcSunriseSunsetUTC(bool salida, double jd, double lat, double longitud) {
    double t = calcTimeJulianCent(jd);
    double noon = calcSolNoonUTC(t, longitud);
    double tnoon = calcTimeJulianCent(jd + noon / 1440.0);
    // The first pass takes the sun near noon, the second at the time the first one found. With
    // longitude 0, eq = 0 and an angle of 90.833, sunrise is 720 - 363.3 = 356.7 minutes, about
    // 5:57.
    for (int pasada = 0; pasada < 2; ++pasada) {
        double eq = calcEquationOfTime(tnoon);
        double decl = calcSunDeclination(tnoon);
        double ha = salida ? calcHourAngleSunrise(lat, decl) : calcHourAngleSunset(lat, decl);
        if (std::isnan(ha)) return NAN;
        double delta = longitud - Grad(ha);
        double tiempo = 720 + 4 * delta - eq;
        if (pasada == 1) return tiempo;
        tnoon = calcTimeJulianCent(calcJDFromJulianCent(t) + tiempo / 1440.0);
    }
    return NAN;
}
}  // namespace

void TSunPosition::CalSunNOAA() {
    double jd = Dia_Juliano(dia_, mes_, anyo_);
    double lon_oeste = -static_cast<double>(lon_);
    double t = calcTimeJulianCent(jd);
    double noon = calcSolNoonUTC(t, lon_oeste);
    double tnoon = calcTimeJulianCent(jd + noon / 1440.0);
    mediodia_ = F(noon);
    ecuacion_tiempo_ = F(calcEquationOfTime(tnoon));
    declinacion_ = F(calcSunDeclination(tnoon));
    double sr = calcSunriseSunsetUTC(true, jd, lat_, lon_oeste);
    double ss = calcSunriseSunsetUTC(false, jd, lat_, lon_oeste);
    if (std::isnan(sr) || std::isnan(ss)) {
        // Up all day when the noon sun is above the horizon.
        double alt_mediodia = 90.0 - std::fabs(static_cast<double>(lat_) - declinacion_);
        // Latitude 80 with declination 23 has the noon sun at 33 degrees, a polar day; with
        // declination -23 it is at -13, a polar night.
        tipo_dia_ = alt_mediodia > -0.833 ? DIA_POLAR : NOCHE_POLAR;
        Pon_Hora(salida_, 0, false);
        Pon_Hora(puesta_, 0, false);
        puesta_.dia += 1;
        puesta_.Normaliza();
        return;
    }
    Pon_Hora(salida_, sr / 60.0, true);
    Pon_Hora(puesta_, ss / 60.0, true);
    salida_.Normaliza();
    puesta_.Normaliza();
}

void TSunPosition::CalSunNOAAFull() {
    // The time of day is added in double; the float day number alone could hold no more than
    // quarter days.
    double jd = Dia_Juliano(dia_, mes_, anyo_) + (hora_ * 60.0 + minuto_ + segundo_ / 60.0) / 1440.0;
    double t = calcTimeJulianCent(jd);
    double eq = calcEquationOfTime(t);
    double decl = calcSunDeclination(t);
    double offset = eq + 4.0 * lon_;  // east-positive longitude
    // True solar time in minutes. 12:00 UTC at longitude -3.5 with eq = 0 gives 706 and ha = -3.5,
    // shortly before local noon.
    double tst = hora_ * 60.0 + minuto_ + segundo_ / 60.0 + offset;
    while (tst > 1440) tst -= 1440;
    double ha = tst / 4.0 - 180.0;
    if (ha < -180) ha += 360.0;
    double l = Rad(lat_), d = Rad(decl);
    double cz = std::sin(l) * std::sin(d) + std::cos(l) * std::cos(d) * std::cos(Rad(ha));
    cz = std::fmax(-1.0, std::fmin(1.0, cz));
    double zen = Grad(std::acos(cz));
    double sz = std::sin(Rad(zen));
    double az = 0;
    // At the poles or with the sun overhead the divisor nears 0, so a fixed direction replaces the
    // quotient.
    if (std::fabs(std::cos(l) * sz) > 0.001) {
        double ca = ((std::sin(l) * cz) - std::sin(d)) / (std::cos(l) * sz);
        ca = std::fmax(-1.0, std::fmin(1.0, ca));
        // Morning is east and afternoon west: with ca = 0, ha = -90 gives 90, while ha = 90 gives
        // -90 and, after the wrap, 270.
        az = 180.0 - Grad(std::acos(ca));
        if (ha > 0) az = -az;
    } else {
        az = lat_ > 0 ? 180.0 : 0.0;
    }
    if (az < 0) az += 360.0;
    double elev = 90.0 - zen;
    double refr = 0;
    // Refraction is worked out in arc-seconds, by a different formula for each band of elevation,
    // and left at 0 above 85 degrees. At elevation 0 it is 1735, or 0.48 degrees.
    if (elev <= 85.0) {
        double te = std::tan(Rad(elev));
        if (elev > 5.0)
            refr = 58.1 / te - 0.07 / (te * te * te) + 0.000086 / (te * te * te * te * te);
        else if (elev > -0.575)
            refr = 1735.0 + elev * (-518.2 + elev * (103.4 + elev * (-12.79 + elev * 0.711)));
        else
            refr = -20.774 / te;
        refr /= 3600.0;
    }
    azimut_ = F(az);
    elevacion_ = F(elev + refr);
    insolacion_ = elevacion_ > 0 ? F(std::cos(Rad(90.0 - elevacion_))) : 0.0f;
    CalSunNOAA();
}

// ---- results ------------------------------------------------------------------------------------

void TSunPosition::getSunRise(TTempsUTC& t) const {
    t = salida_;
    t.Normaliza();
}

void TSunPosition::getSunSet(TTempsUTC& t) const {
    t = puesta_;
    t.Normaliza();
}

// Moves the pair forward until sunset is not before t, then back until sunrise is not after it.
// With 6h to 18h stored and t at 20h it goes one day on, comes back, and answers false. The exact
// moments of sunrise and sunset also give false. Other days are judged by the stored day's clock
// times.
bool TSunPosition::IsSunOn(const TTempsUTC& t) {
    if (tipo_dia_ == DIA_POLAR) return true;
    if (tipo_dia_ == NOCHE_POLAR) return false;
    const TDifTemps dia(86400.0);
    for (int i = 0; i < MAX_DIAS_DESPLAZA && puesta_ < t; ++i) {
        salida_ += dia;
        puesta_ += dia;
    }
    for (int i = 0; i < MAX_DIAS_DESPLAZA && t < salida_; ++i) {
        salida_ -= dia;
        puesta_ -= dia;
    }
    return salida_ < t && t < puesta_;
}
