// Sunrise and sunset at a position on a date, and whether the sun is up at a moment (UTC).
#pragma once
#include <cstdint>

#include "base/dates/temps.h"
#include "geodesy/rect_coord.h"

class TSunPosition {
  public:
    enum SunPositionAlgotithm : int32_t { NOAA = 0, NOAA_FULL = 1, SERVIASTRO = 2 };
    // What the last computation found: the sun rises and sets, stays up, or stays down.
    enum Dia : int32_t { NORMAL = 0, DIA_POLAR = 1, NOCHE_POLAR = 2 };

    TSunPosition() = default;
    TSunPosition(const TPuntoCoord& p, const TTempsUTC& t) { calcSun(p, t); }
    TSunPosition(const TPuntoCoord& p, int dia, int mes, int anyo) { calcSun(p, dia, mes, anyo); }

    void SetAlgorithm(SunPositionAlgotithm a) {
        algoritmo_ = a;
        anyo_ += 1;
    }
    void calcSun(const TPuntoCoord& p, const TTempsUTC& t);
    void calcSun(const TPuntoCoord& p, int dia, int mes, int anyo);
    // Undefined (the stored times unchanged in meaning) outside a NORMAL day.
    void getSunRise(TTempsUTC& t) const;
    void getSunSet(TTempsUTC& t) const;
    bool IsSunOn(const TTempsUTC& t);
    Dia Tipo_Dia() const { return tipo_dia_; }

    static float Dia_Juliano(int dia, int mes, int anyo);

  private:
    bool MustRecalculate(const TPuntoCoord& p, bool tiempo_posicion, int dia, int mes, int anyo, int hora,
                         int minuto, int segundo);
    void Calcula();
    void CalSunNOAA();
    void CalSunNOAAFull();
    void CalSunServiastro();
    void Pon_Hora(TTempsUTC& t, double horas, bool con_segundos) const;

    TRectCoord area_;
    int32_t dia_ = 0, mes_ = 0, anyo_ = -100000;
    int32_t hora_ = 0, minuto_ = 0, segundo_ = 0;
    uint8_t tiempo_posicion_ = 0;
    int32_t algoritmo_ = SERVIASTRO;
    TTempsUTC salida_;
    TTempsUTC puesta_;
    float mediodia_ = 0, ecuacion_tiempo_ = 0, declinacion_ = 0;
    float azimut_ = 0, elevacion_ = 0, insolacion_ = 0;
    float lon_ = 0, lat_ = 0;
    Dia tipo_dia_ = NORMAL;
};
