// TUnidades: the engine's units service. Values travel in a metric base unit (metres, m/s, kelvin,
// radians, seconds, m², joules, pascals); the service knows the unit the user chose for each kind
// of magnitude (settings of section "Units"), converts between units, names them, reads a number
// typed with its unit and fills the unit lists of the settings pages. The units and magnitude
// kinds are the tables units/*.tab.
#pragma once
#include <atomic>
#include <mutex>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

using TEnumTipoMagnitudes = int;
using TEnumUnidades = int;

// Magnitude kinds the engine's code names.
constexpr TEnumTipoMagnitudes kMagTexto = 0;
constexpr TEnumTipoMagnitudes kMagDistancia = 1;
constexpr TEnumTipoMagnitudes kMagAltura = 2;
constexpr TEnumTipoMagnitudes kMagVelocidad = 3;
constexpr TEnumTipoMagnitudes kMagVario = 4;
constexpr TEnumTipoMagnitudes kMagTemperatura = 5;
constexpr TEnumTipoMagnitudes kMagAngulo = 6;
constexpr TEnumTipoMagnitudes kMagAceleracion = 7;
constexpr TEnumTipoMagnitudes kMagDistanciaCorta = 8;
constexpr TEnumTipoMagnitudes kMagEscalaMapa = 13;
constexpr TEnumTipoMagnitudes kMagArea = 17;
constexpr TEnumTipoMagnitudes kMagEnergia = 23;
constexpr TEnumTipoMagnitudes kMagPresion = 35;
constexpr TEnumTipoMagnitudes kMagProfundidad = 46;

// Units the engine's code names.
constexpr TEnumUnidades kUnidadNinguna = 0;
constexpr TEnumUnidades kUnidadMetro = 10;
constexpr TEnumUnidades kUnidadKm = 11;
constexpr TEnumUnidades kUnidadMilla = 12;
constexpr TEnumUnidades kUnidadMillaNautica = 13;
constexpr TEnumUnidades kUnidadPie = 14;
constexpr TEnumUnidades kUnidadMs = 20;
constexpr TEnumUnidades kUnidadKmh = 21;
constexpr TEnumUnidades kUnidadNudo = 23;
constexpr TEnumUnidades kUnidadMinKm = 27;
constexpr TEnumUnidades kUnidadCelsius = 30;
constexpr TEnumUnidades kUnidadFahrenheit = 31;
constexpr TEnumUnidades kUnidadKelvin = 32;
constexpr TEnumUnidades kUnidadGrado = 40;
constexpr TEnumUnidades kUnidadRadian = 41;
constexpr TEnumUnidades kUnidadEscala = 81;
constexpr TEnumUnidades kUnidadPixelMetro = 82;

class TUnidades {
  public:
    TUnidades() = default;
    TUnidades(const TUnidades& o);
    TUnidades& operator=(const TUnidades& o);
    ~TUnidades() = default;

    // The user's unit of the kind: marine mode first (nm for distances, kt for speeds), then the
    // stored choice, then the built-in default.
    TEnumUnidades Unidad_Por_Defecto(TEnumTipoMagnitudes m) const;
    TEnumUnidades Unidad_Internacional(TEnumTipoMagnitudes m) const;
    TEnumUnidades Unidad_Standard_IGC(TEnumTipoMagnitudes m) const;
    // True for the kinds whose values are texts.
    bool IsMagnitudeString(TEnumTipoMagnitudes m) const;
    // Stores the choice (write-through); kinds without a setting are left alone.
    void Cambia_Default_Unit(TEnumTipoMagnitudes m, TEnumUnidades u);

    double Convierte(double v, TEnumTipoMagnitudes m, TEnumUnidades de, TEnumUnidades a) const;
    // Into the base unit; -1 stands for the user's unit.
    double Convierte_a_Metrico(double v, TEnumTipoMagnitudes m, TEnumUnidades u = -1) const;
    // A base-unit value in the user's unit; angles are first brought into 0 to 2π.
    double Convierte_a_Usuario(double v, TEnumTipoMagnitudes m) const;
    // A distance in metres in the user's long unit, or in the short one up to 2.1 of the long unit
    // when allowed; v becomes the value shown, u its unit, texto its text (four significant
    // digits; rounding mode 1 to the series 1, 1.5, 2, 3, 5, 7.5, 10 of the decade).
    void Convierte_a_Longitud_Oportuna(double& v, TEnumUnidades& u, DString& texto, bool corta = true,
                                       int redondeo = 0, bool nombre = true) const;

    // The unit's name; the list form only changes unit 81. Valid while this object and the language
    // definition live.
    const char* Nombre_Unidad(TEnumUnidades u, bool lista = false) const;
    const char* Nombre_Unidad_Mag(TEnumTipoMagnitudes m) const;
    // The unit whose name is the text (case counts), 0 when none.
    TEnumUnidades Busca_Unidad(const char* texto) const;
    // A number followed by a unit name, in the user's unit of the kind.
    double Lee_String_Unit(TEnumTipoMagnitudes m, const char* texto) const;
    int Decimales_Display(TEnumTipoMagnitudes m) const;
    int Cifras_Display(TEnumTipoMagnitudes m) const;
    // Appends the units offered for the kind, or their list names, in the table's order.
    void Rellena_Lista_Combo(Vector<TEnumUnidades>& lista, TEnumTipoMagnitudes m) const;
    void Rellena_Lista_Combo(Vector<DString>& lista, TEnumTipoMagnitudes m) const;
    double KmH_a_ms(double kmh) const { return Convierte(kmh, kMagVelocidad, kUnidadKmh, kUnidadMs); }

  private:
    double Factor_Conversion_Unidad(TEnumUnidades u) const;
    bool Conversion_Unidad_Inversa(TEnumUnidades u) const;
    double Invierte_Valor(double v, TEnumUnidades u) const;
    double Convierte_a_K_Temp(double v, TEnumUnidades u) const;
    double Convierte_a_Usuario_Temp(double v) const;
    int Decimales_Display(TEnumUnidades u, TEnumTipoMagnitudes m) const;
    // Fills the two temperature names once; several threads ask for them.
    void InitGrads() const;

    mutable DString grados_c_;
    mutable DString grados_f_;
    mutable std::mutex mtx_grados_;
    mutable std::atomic<bool> grados_listos_{false};
};

// The process's units service: made at the engine's start, released at its end; null outside.
TUnidades* Unidades();
TUnidades* Crea_Unidades();
void Libera_Unidades();
