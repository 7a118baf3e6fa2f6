// TCaminoOnRoad: the on-road path of a route calculated on roads. One record per route point
// describes the road leg that leaves it (network node and edges, length, speed, time, road class)
// and may carry a manoeuvre geometry drawn at the point. The route search fills it from its end,
// reverses it, and leaves its own statistics in it; the route reads leg lengths and times.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"

class DString;
class TPolilineaCoords;
class TValCampo;

struct TPuntRutaOnRoad {
    int32_t nodo = 0;
    int32_t arco_entrada = -1;
    int32_t arco_salida = -1;
    float longitud = 0;
    float velocidad = 1.0f;
    float tiempo = 0;
    int8_t clase = 0;
    int32_t reserva = -1;
    uint8_t rapido = 0;
    TPolilineaCoords* maniobra = nullptr;  // owned
    uint8_t fin_flecha = 1;

    TPuntRutaOnRoad() = default;
    ~TPuntRutaOnRoad();
    // A copy takes a copy of the manoeuvre geometry; a move hands it over.
    TPuntRutaOnRoad(const TPuntRutaOnRoad& o);
    TPuntRutaOnRoad(TPuntRutaOnRoad&& o) noexcept;
    TPuntRutaOnRoad& operator=(TPuntRutaOnRoad o) noexcept;
    friend void swap(TPuntRutaOnRoad& a, TPuntRutaOnRoad& b) noexcept;
    void Datos_Tramo_De(const TPuntRutaOnRoad& o);
};

class TCaminoOnRoad {
  public:
    TCaminoOnRoad();
    ~TCaminoOnRoad();
    TCaminoOnRoad(const TCaminoOnRoad&) = delete;
    TCaminoOnRoad& operator=(const TCaminoOnRoad&) = delete;

    int Num() const { return puntos.Num_Elem(); }
    bool Existe(int i) const { return puntos.Existe(i); }
    TPuntRutaOnRoad& operator[](int i) { return puntos[i]; }
    const TPuntRutaOnRoad& operator[](int i) const { return puntos[i]; }

    void Anyade_Punto(int32_t nodo, int32_t arco_salida, float longitud, float velocidad, int8_t clase,
                      int32_t reserva);
    void Invierte();
    void Une_Tramos(int a, int b);
    // With shift the later records move down; without it the slot is emptied and trailing empty
    // slots are dropped. The geometry is deleted when asked (else handed to nobody: it is released).
    void Elimina_Punto(int i, bool desplaza, bool borra);
    void Intercambia(int i, int j);
    void Invierte_Orden();
    void Compacta(bool a_bloque);
    void Compacta_Bloque() { Compacta(true); }
    void Vacia();
    double Longitud();
    double Tiempo() const;
    bool Retorna_Val_Campo(int campo, TValCampo& valor) const;
    unsigned int MemoriaUsada() const;

    VectorQ<TPuntRutaOnRoad> puntos{true, true};
    int32_t palabra_reserva = 0;
    int32_t indice_reserva = -1;
    double longitud_total = -1.0;
    float tiempo_red1 = 0;
    float tiempo_red0 = 0;
    float tiempo_total = 0;
    int32_t reintentos_total = 0;
    int32_t reintentos_parcial = 0;
    float tiempo_red0_busqueda = 0;
    float tiempo_red0_intersecciones = 0;
    float tiempo_red0_atras = 0;
    float tiempo_red0_balizas = 0;
    float tiempo_red0_poligonos = 0;
    float recargas = 0;
    int32_t max_ramas = 0;
    int32_t nodos_visitados = 0;
};
