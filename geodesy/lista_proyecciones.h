// The projection list: one object of every built-in projection class and the user projections of
// the definition files in the program folder's "projections", looked up by type number or by name;
// and the general definition file a user projection is made from.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "geodesy/proyeccion.h"
#include "settings/units/unidades.h"

// The keys a definition carries, one bit each.
enum : int32_t {
    DEF_VERSION = 1,
    DEF_PROJECTION = 2,
    DEF_NAME = 4,
    DEF_LON_ORIGIN = 8,
    DEF_LAT_ORIGIN = 16,
    DEF_SCALE_FACTOR = 32,
    DEF_FN = 64,
    DEF_FE = 128,
    DEF_LAT1 = 256,
    DEF_LAT2 = 512,
};
// The eight keys up to FE, without standard parallels; and all ten.
constexpr int32_t DEF_MASCARA_BASE = 255;
constexpr int32_t DEF_MASCARA_PARALELOS = 1023;

// The content of one general definition file "QuorvProy_*.dat".
struct TDefProy {
    DString nombre;
    DString proyeccion;  // the name of the base projection
    double lon0 = 0;
    double lat0 = 0;
    double falso_norte = 0;
    double falso_este = 0;
    double escala = 1.0;
    double lat1 = 0;
    double lat2 = 0;
    int32_t mascara = 0;
    DString otros_nombres;
    int32_t datum_preferido = -1;
    TEnumUnidades unidad = kUnidadMetro;

    // True when the whole file was read; the record keeps what was read either way.
    bool Lee(const char* fichero);
    // The same over a text already in memory.
    bool Lee_Texto(const DString& texto);
};

// The lines of a definition text: split at CR, LF or both, empty lines dropped; a last line
// without its end is a line too.
void Lineas_Definicion(const DString& texto, Vector<DString>& lineas);
// A line KEY=value split at its first "=": the key in capitals, the value as written. False for a
// line without "=" or with "=" first.
bool Clave_Valor_Definicion(const DString& linea, DString& clave, DString& valor);
// A plain decimal number with '.' or ',' as the decimal mark; false for anything else.
bool Numero_Definicion(const DString& valor, double& v);

class TListaProyecciones {
  public:
    TListaProyecciones() = default;
    TListaProyecciones(const TListaProyecciones&) = delete;
    TListaProyecciones& operator=(const TListaProyecciones&) = delete;
    virtual ~TListaProyecciones();

    // Fills the list: the built-in classes, then the definition files of "projections" in the
    // program folder. The error text is not written; always true.
    bool Carga(DString& error);
    // The same with the definition files of another folder (tests, tools).
    bool Carga_De(const char* carpeta);

    TProyeccionVirtual* Busca_Numero(int tipo);
    int Busca_Posicion(int tipo);
    // Short or long name without regard to case, or a part of the other names without regard to
    // case and accents; an empty name matches nothing.
    TProyeccionVirtual* Busca_Nombre(const char* nombre);

    // Position accessors: a container error for a position outside the list.
    DString Get_Nombre(int pos);
    int Get_Tipo(int pos);
    bool Es_Seleccionable(int pos);
    // The entry of the configured display system (Coordenadas/Sistema), or null.
    TProyeccionVirtual* Get_Sistema();
    int Num_Elem() { return lista_.Num_Elem(); }
    TProyeccionVirtual* Elem(int pos) { return lista_.Elem(pos); }

    // Empties the list, deleting every projection in it.
    void Libera();

  private:
    void Anyade(TProyeccionVirtual* p);
    VectorP<TProyeccionVirtual> lista_{20, 20, true};
};

TListaProyecciones& ListaProyecciones();
