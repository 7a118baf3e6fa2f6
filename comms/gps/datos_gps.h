// The current GPS fix: the one record in which every position source hands over what it knows at
// one moment. A value a source does not supply keeps its preset, which marks it as not available.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/dates/temps.h"
#include "base/strings/dstring.h"
#include "geodesy/punto_coord.h"

// The fields of a track point that a fix fills (the track point itself belongs to the tracks).
struct TCamposPuntVol {
    TPuntoCoord punto;
    double segundos1970 = 0;
    uint8_t satelites = 0;
    uint8_t rumbo = 0;  // whole units of 2 degrees
};

class TDatosGPSActual {
  public:
    static constexpr int kNumInstrumentos = 14;
    // Instrument values (index into Instrumentos) and presence flags (index into Presente).
    enum { kValVertical = 0, kValAltPresion = 2, kValInstr4 = 3, kValInstr5 = 4, kValTempAire = 5,
           kValInstr7 = 6, kValInstr8 = 7, kValInstr9 = 8, kValVientoRealVel = 9, kValVientoRealAng = 10,
           kValInstr12 = 11, kValInstr13 = 12, kValPlayback = 13 };
    enum { kHayVertical = 0, kHayAltPresion = 2, kHayInstr5 = 3, kHayTempAire = 4, kHayVientoReal = 6,
           kHayInstr12 = 7, kHayInstr13 = 8, kHayVelAgua = 9, kHayTempAgua = 10, kHayProfundidad = 11,
           kHayVientoRelativo = 12, kHayRumboProa = 13 };

    TDatosGPSActual();
    TDatosGPSActual(const TDatosGPSActual& o) = default;
    TDatosGPSActual& operator=(const TDatosGPSActual& o) = default;
    ~TDatosGPSActual() = default;

    // A new record with the presets; the caller owns it.
    static TDatosGPSActual* GetDatosGPSActual();

    void Copia_a_PuntVol(TCamposPuntVol& p) const;

    // The system's own satellite sentence "$KVXSIRFGSV,0,12," and one satellite appended to it.
    void Inicia_Satelites_SIRF();
    void Anyade_Satelite_SIRF(int id, double elevacion, double azimut, double senyal, bool en_uso);

    TPuntoCoord punto;                 // altitude -9999 when not available
    TTempsUTC hora;
    bool hora_receptor = true;
    bool simulado = false;
    bool valido = false;
    int32_t satelites = -1;
    bool diferencial = false;
    float velocidad = -1.0f;           // m/s
    float valor_a = 0.0f;
    float rumbo = -1.0f;               // radians
    float rumbo_variacion = -1.0f;     // radians
    DString etiqueta;
    float hdop = 0.0f;
    float vdop = 0.0f;
    int32_t entero_reserva = -1;
    DString sentencia_posicion;
    DString texto_extra1;
    DString texto_extra2;
    DString texto_satelites;
    DString texto_gsa;
    DString codigo_fuente;
    DString registro_seguimiento;
    DString texto_extra3;
    int32_t estado_datos = 2;          // 2 no data yet, 1 the last request gave data, 0 it failed
    int32_t entero_reserva_b = 0;
    float Instrumentos[kNumInstrumentos] = {};
    float rumbo_proa = -1.0f;          // radians (HDT)
    float velocidad_agua = 0.0f;       // m/s
    float temperatura_agua = 0.0f;     // kelvin
    float profundidad = 0.0f;          // metres
    float viento_rel_velocidad = 0.0f; // m/s
    float viento_rel_angulo = 0.0f;    // radians
    bool registro_posicion = true;
    bool Presente[kNumInstrumentos] = {};
    // Set by the NMEA protocol when a sentence gave a new fix; the time a request's reads took
    // (plus 10000 for each extra read call).
    bool nuevo_fijo = false;
    int32_t estadistica_lectura = 0;
};

// A fix list: always holds at least one record (made by the constructor).
class TListaDatosGPS : public VectorP<TDatosGPSActual> {
  public:
    TListaDatosGPS();
    TDatosGPSActual& Actual() { return *Ultimo(); }
    // Deletes the records from the last down to the second.
    void Deja_Primero();
};
inline TDatosGPSActual& Dato_GPS_Actual(TListaDatosGPS& l) {
    return l.Actual();
}
