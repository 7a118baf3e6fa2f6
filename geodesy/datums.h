// Geodetic datums: the list read from "datumsb.dat" and "datumsbp.dat", look-up by name, the
// three-parameter shift between datums and the coarse geoid table.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "geodesy/punto_coord.h"

class TFicheroKVX;

// A list of choices (value and text) that a selector shows; the element library implements it.
class IListaValores {
  public:
    virtual ~IListaValores() = default;
    virtual void Anyade_Valor(double valor, const char* texto) = 0;
};

class TDatum {
  public:
    DString nombre;
    DString nombres_alt;
    Vector<DString> lista_alt{2, 2, true};
    uint32_t codigo = 0xFFFFFFFFu;
    DString nombre_extra;
    double inv_f = 0;
    double a = 0;
    double dx = 0, dy = 0, dz = 0;
    double b = 0;
    double ep2 = 0;  // second eccentricity squared
    double e = 0;
    double e1 = 0;  // third flattening
    double e2 = 0;  // first eccentricity squared
    double c = 0;   // polar radius of curvature

    TDatum() = default;
    bool Lee(TFicheroKVX& f, int version);
    bool Calcula_Constantes();
};

class TListaDatums {
  public:
    static constexpr int VERSION_MAXIMA = 3;
    static constexpr int MAX_DATUMS = 1000;

    TListaDatums();

    // Built-in file from the program folder, then the user's file; false when the first fails.
    bool Carga(DString& error);
    bool Lee_Fichero(const char* nombre, DString& error);
    // Empties the list (start-up and tests).
    void Vacia();

    TDatum* Get_Datum(int numero);
    TDatum* Get_Datum_Actual() { return Get_Datum(-1); }
    void Get_Nombre(DString& out, int numero);
    DString Nombre_Datum_Actual();
    DString Nombre_Datum_Display();
    bool Existe_Datum(int numero) const;
    int Busca_Datum(const char* nombre);
    void Rellena_Lista(IListaValores& lista);
    bool Escribe_Linea_G(TFicheroKVX& f);

    int Num_Datums() const { return datums_.Num_Elem(); }
    int Num_Datums_Sistema() const { return n_sistema_; }

    TStringNomFitx fichero_sistema;
    TStringNomFitx fichero_usuario;

  private:
    VectorP<TDatum> datums_{120, 100, true};
    int n_sistema_ = 0;
};

TListaDatums& ListaDatums();

// Shifts degrees in place between two datums (-1: the configured one). False, degrees unchanged,
// with a message when the shift cannot be computed.
bool Transforma_Grados_Datum(TPuntoGrados& g, int de, int a, DString* error);
double Altura_Geoide(const TPuntoCoord& p);
