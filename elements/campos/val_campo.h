// The value of one field as the field queries carry it, the parameters of those queries, and the
// operations on the values of many elements: agreement across a selection, sorting by a field and
// the map-scale list.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "settings/fields/campos.h"

class IDCcoord;
class TDibIGyMask;
class TElementoGPS;
class TPuntoCoord;

// Kinds of value.
constexpr int kValNumero = 1;
constexpr int kValTexto = 2;
constexpr int kValIcono = 4;
constexpr int kValEntero = 16;

class TValCampo {
  public:
    TValCampo() = default;
    TValCampo(double v, const char* t, TDibIGyMask* i) : icono(i), valor(v), texto(t) {}
    TValCampo(const TValCampo& o) = default;
    TValCampo& operator=(const TValCampo& o) = default;

    void SetDouble(double v) {
        tipo = kValNumero;
        valor = v;
    }
    void SetInteger(int v) {
        tipo = kValEntero;
        valor = v;
    }
    void SetString(const char* t) {
        tipo = kValTexto;
        texto = t;
    }
    double AsDouble() const { return valor; }
    int AsInteger() const { return static_cast<int>(valor); }

    // Sorts by text, ascending, by selection: equal texts keep their order.
    static void OrdenaValCampo(VectorP<TValCampo>& lista);

    TDibIGyMask* icono = nullptr;  // not owned
    void* dato = nullptr;          // not owned
    int32_t tipo = 0;
    double valor = 0;
    DString texto;
    int32_t unidad = 0;  // 0 or -1: the default unit of the field's magnitude
    bool alarma = false;
    bool uniforme = true;
};

struct TParamsRetValCampo {
    bool SinConvertir = false;  // the value stays metric; no unit conversion and no adjustments
    bool ConUnidad = false;     // the unit name is appended
};

struct TElementoGPSyVal {
    TElementoGPS* elemento = nullptr;
    TValCampo valor;
};

// Field ids the element base answers or treats specially.
constexpr TEnumCampo kCampoNombre = 2701;
constexpr TEnumCampo kCampoDescripcionAdjunto = 2702;
constexpr TEnumCampo kCampoNombreFichero = 2707;
constexpr TEnumCampo kCampoHermano = 2711;
constexpr TEnumCampo kCampoColorFondo = 709;
constexpr TEnumCampo kCampoDistanciaPosicion = 713;

// Agreement of the values of a selection: the accumulated value stays uniform while the next
// values agree with it; the answer is its uniform flag.
bool Acumula_ValCampo(TValCampo& acumulado, const TValCampo& siguiente);

// Sorts the elements by a field (direction +1 ascending, -1 descending); field 713 with a position
// sorts by the distance from it. The list must not own its elements.
void Ordena_Por_Campo(VectorP<TElementoGPS>& lista, TEnumCampo campo, int direccion, TPuntoCoord* posicion);
int Compara_ElementoGPSyVal(TElementoGPSyVal* a, TElementoGPSyVal* b, void* param);

// The map-scale choices for the current value (metres per pixel) and the map shown in the drawing
// context, if any.
void Lista_Escalas_Mapa(IDCcoord* dc, double actual, VectorP<TValCampo>& lista);
// The text of one step (metres per pixel times 10000); r is the map's own resolution (-1: none).
void Texto_Escala_Mapa(DString& texto, int paso, double r, bool propia);

// The current map density of a map drawing context (the viewer installs it); until then no context
// has one.
using FuncionDensidadMapa = float (*)(IDCcoord& dc);
void Set_Densidad_Mapa(FuncionDensidadMapa f);
