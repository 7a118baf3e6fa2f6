// The projection interface every map projection answers, the parameter records editors and
// comparisons use, the projected-units block, and the shared stock of projections with 16-bit ids.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/numeric/vectores.h"
#include "base/strings/dstring.h"
#include "base/strings/palabras.h"
#include "geodesy/punto_coord.h"

class TPuntoCoordE;
class TRectCoord;
struct TDefProy;

struct TPuntoProyZona : vector3D {
    DString zona;
    uint8_t norte = 1;
    TPuntoProyZona() = default;
    TPuntoProyZona(double x_, double y_, double z_) : vector3D(x_, y_, z_) {}

    // Planar bearing in radians clockwise from north; 0 for points closer than 0.1 unit.
    static float Rumbo_a(const TPuntoProyZona& a, const TPuntoProyZona& b);
    static void Desplaza_Rumbo_Distancia(const TPuntoProyZona& inicio, TPuntoProyZona& out, double rumbo,
                                         double distancia);
};

// One parameter of a projection; refers to the member of the projection that listed it.
struct TParamProy {
    enum Tipo : int32_t { NINGUNO = 0, ANGULO = 1, REAL = 2, ENTERO = 3, BOOLEANO = 4, BYTE = 5 };
    int32_t tipo = NINGUNO;
    double* real = nullptr;
    int32_t* entero = nullptr;
    int32_t minimo = -9999;
    int32_t maximo = -9999;
    bool latitud = false;
    DString nombre;
    uint8_t* booleano = nullptr;
    int8_t* byte = nullptr;

    bool operator==(const TParamProy& o) const;
};

void Anyade_ParamProy_Angulo(VectorP<TParamProy>& v, double* valor, const char* nombre, bool latitud);
void Anyade_ParamProy_Real(VectorP<TParamProy>& v, double* valor, const char* nombre);
void Anyade_ParamProy_Byte(VectorP<TParamProy>& v, int8_t* valor, const char* nombre, int minimo, int maximo);
void Anyade_ParamProy_Bool(VectorP<TParamProy>& v, uint8_t* valor, const char* nombre);

// Unit, false-origin shift and height factor around a projection's metric output.
struct TUnidadesProy {
    static constexpr int UNIDAD_METRO = 10;
    int32_t Unidad = UNIDAD_METRO;
    int32_t Unidad2 = UNIDAD_METRO;
    vector3D Desplazamiento{0, 0, 0};
    float Factor = 1.0f;
    bool En_Uso = false;

    bool Calcula_En_Uso() const;
    bool operator==(const TUnidadesProy& o) const;

    // Metric projected x, y and height to the block's unit, shift and factor, and back; nothing
    // while the block is not in use.
    void Metros_a_Unidad(vector3D& p) const;
    void Unidad_a_Metros(vector3D& p) const;
    // The name of the unit of x and y.
    DString Nombre_Unidad() const;
};

class TProyeccionVirtual {
  public:
    int32_t tipo = 0;
    bool metrico = true;
    DString otros_nombres;
    DString nombre2;
    TUnidadesProy unidades;
    bool de_fichero = false;
    int32_t datum_preferido = -1;

    TProyeccionVirtual() = default;
    TProyeccionVirtual(const TProyeccionVirtual&) = delete;
    TProyeccionVirtual& operator=(const TProyeccionVirtual&) = delete;
    virtual ~TProyeccionVirtual() = default;

    virtual DString& Parametros_a_String(DString& s) { return s; }
    virtual bool String_a_Parametros(const TPalabrasStr&) { return true; }
    virtual bool String_a_Parametros_Alt(const TPalabrasStr&) { return true; }
    virtual bool Consulta_Reservada() { return false; }
    virtual bool Grados_a_Proy(const TPuntoGrados& g, vector3D& p, int datum) = 0;
    virtual bool Proy_a_Grados(const vector3D& p, TPuntoGrados& g, int datum) = 0;
    virtual DString Nombre_Corto() = 0;
    virtual DString Nombre_Largo() = 0;
    virtual DString& Nombre_Descriptivo(DString& s) {
        s = Nombre_Largo();
        return s;
    }
    virtual void Lista_Parametros(VectorP<TParamProy>&, bool) {}
    virtual bool CoordE_a_Proy(const TPuntoCoordE& c, vector3D& p, int datum);
    virtual bool Proy_a_CoordE(const vector3D& p, TPuntoCoordE& c, int datum);
    virtual bool Calcula_Constantes() { return true; }
    virtual void Set_Zona(const char*) {}
    virtual void Get_Zona(char* par) {
        if (par) par[0] = 0;
    }
    virtual void Set_Modo_LatLon(bool) {}
    virtual bool Set_DefProy(const TDefProy&, int) { return false; }
    virtual bool Es_Sistema_Coordenadas() { return false; }
    virtual bool Consulta_Flag(bool) { return false; }
    virtual bool Proy_a_ProyZona(const vector3D& p, TPuntoProyZona& z);
    virtual bool ProyZona_a_Proy(const TPuntoProyZona& z, vector3D& p);
    virtual bool Tiene_Zona() { return false; }
    virtual bool Usa_Referencia_Texto() { return false; }
    virtual bool Tiene_Hemisferio() { return false; }
    virtual int Escalas(const TPuntoCoord&, double& ex, double& ey) {
        ex = 1.0;
        ey = 1.0;
        return 0;
    }
    virtual void Recorta_Rect(TRectCoord&) {}
    virtual void Zona_de_Punto(const TPuntoCoord&) {}
    virtual bool Proy_a_MGRS(const TPuntoProyZona&, DString&) { return false; }
    virtual bool MGRS_a_Proy(const char*, TPuntoProyZona&) { return false; }
    virtual TProyeccionVirtual* Clona() = 0;
};

TProyeccionVirtual* Clona_Proyeccion(TProyeccionVirtual* p);

class TDatum;
// The datum a projection computes on (negative: the configured one); null when the list has no such
// datum, so that a projection answers false instead of raising a container error.
const TDatum* Datum_Proyeccion(int numero);
bool Proyecciones_Iguales(TProyeccionVirtual* a, TProyeccionVirtual* b);

// Word i of a definition text as a number, read with '.' as the decimal separator.
inline double Lee_Real_Parametro(const TPalabrasStr& w, int i) {
    return w[i].atof(false);
}

// A new projection of a built-in type number, else a copy of the projection list's entry of that
// number (null when neither has it).
TProyeccionVirtual* Crea_Proyeccion(int tipo);

// The projection of a type number from the projection list; null until a list is installed.
using FuncionBuscaProyeccion = TProyeccionVirtual* (*)(int tipo);
void Set_Busca_Proyeccion_Lista(FuncionBuscaProyeccion f);
TProyeccionVirtual* Busca_Proyeccion_Lista(int tipo);

// The shared stock of distinct projections; entries are never moved or removed.
class TListaProyeccionesStock {
  public:
    TListaProyeccionesStock();
    ~TListaProyeccionesStock();
    uint16_t Busca_o_Anyade(TProyeccionVirtual* p);
    // The entry of an id; a container error for an id outside the list.
    TProyeccionVirtual* Elem(uint16_t id);
    int Num_Elem();

  private:
    struct Impl;
    Impl* impl_;
};
TListaProyeccionesStock& ProyeccionesStock();
