// The trip counters of a mobile: odometers, climb and descent, the average-speed distance and the
// CO2 emitted. Each counter keeps its value in a "TiempoReal" setting so that it survives a
// restart; the trip kinds start again with each new track log, the totals never.
#pragma once
#include <cstdint>

#include "base/dates/temps.h"

// Counter kinds, the index of a counter in the mobile's array.
enum : int32_t {
    kContadorParcial = 0,
    kContadorTotal = 1,
    kContadorTotalB = 2,
    kContadorAscenso = 3,
    kContadorDescenso = 4,
    kContadorReservado = 5,
    kContadorVelocidadMedia = 6,
    kContadorCO2Total = 7,
    kContadorCO2Parcial = 8,
    kNumContadores = 9
};

class TContadorMovil {
  public:
    // Sets the kind and clears the rest; with keep the value comes from the counter's setting,
    // without it the trip kinds' settings are cleared (totals always load their value).
    void Carga_Contador(int tipo, bool mantiene);
    // Writes the counter to its setting; reset also clears an average-speed measurement.
    void Guarda_Contador(bool reset);
    void Reset_Contador();
    // One step of the mobile: distance (m), climb (m) and speed (m/s).
    void Suma_Paso(float distancia, float subida, float velocidad);
    // The value to show: kinds 3 and 4 include the pending climb.
    float Valor() const;
    // The rate of total since start, less a pause in seconds; 0 before a measurement exists.
    double Media(double pausa) const;

    int32_t tipo = 0;
    float valor = 0;
    float valor_guardado = 0;
    float total = 0;
    uint8_t cuenta_atras = 0;
    TTempsUTC inicio;
    float subida_pendiente = 0;
    float bajada_pendiente = 0;
};

// The nine counters of a mobile, by kind.
struct TContadoresViaje {
    void Carga_Contadores(bool mantiene);
    void Guarda_Contadores();
    void Suma_Paso(float distancia, float subida, float velocidad);
    // Every counter back to an empty record (nothing written).
    void Vacia();
    TContadorMovil& operator[](int tipo) { return c[tipo]; }
    const TContadorMovil& operator[](int tipo) const { return c[tipo]; }

    TContadorMovil c[kNumContadores];
};
