// Military Grid Reference System texts over UTM, and the automatic projection: a UTM projection
// whose zone its callers choose from a position.
#pragma once
#include <cstdint>

#include "geodesy/proyecciones.h"

// The nearest integer, halves away from zero.
double Redondea(double x);
// A value in metres split into its 100 km index and the metres inside the square.
void MGRS_Divide(int64_t v, int& indice, int& metros);
// The column and row letters of a 100 km square of a zone.
void MGRS_Letras(int zona, int columna, int fila, char& letra_columna, char& letra_fila);
// The centre latitude of a latitude band; -2000 for a letter that is no band.
int MGRS_Banda_Centro(char banda);
// The latitude band of a latitude ('C' below -80, 'X' above 84).
char MGRS_Banda_de_Latitud(double lat);

class TProyeccionMGRS : public TProyeccionUTM {
  public:
    DString letras{"ABCDEFGHJKLMNPQRSTUVWXYZ"};
    DString bandas{"CDEFGHJKLMNPQRSTUVWXX"};

    TProyeccionMGRS();
    DString Nombre_Corto() override { return "MGRS"; }
    DString Nombre_Largo() override { return "MGRS"; }
    DString& Nombre_Descriptivo(DString& s) override {
        s = Nombre_Largo();
        return s;
    }
    bool Usa_Referencia_Texto() override { return true; }
    bool Es_Sistema_Coordenadas() override { return true; }
    // "31UDQ4825111932": zone, the band of the point's latitude, the square letters and five digits
    // each of easting and northing.
    bool Proy_a_MGRS(const TPuntoProyZona& p, DString& texto) override;
    // One or two zone digits, band, two square letters and ten digits; false for anything else.
    bool MGRS_a_Proy(const char* texto, TPuntoProyZona& p) override;
    TProyeccionVirtual* Clona() override { return new TProyeccionMGRS(); }
};

class TProyeccionDefault : public TProyeccionUTM {
  public:
    TProyeccionDefault();
    DString Nombre_Corto() override { return "Automatic"; }
    DString Nombre_Largo() override;
    DString& Nombre_Descriptivo(DString& s) override {
        s = Nombre_Largo();
        return s;
    }
    void Lista_Parametros(VectorP<TParamProy>& v, bool solo_editables) override;
    bool Consulta_Flag(bool flag) override { return !flag; }
    bool Es_Sistema_Coordenadas() override { return false; }
    TProyeccionVirtual* Clona() override;
};
