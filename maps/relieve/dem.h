// Tdem: an elevation model as an element of the data tree: its grid (columns, rows, cell size), its
// extent in its own projection and datum, and the two identifiers it shows as fields 839 and 2709.
// This is the base the elevation models extend; here it holds what the map catalogue keeps of a
// model file and its index record. Reading a model file's header is the elevation models' own
// work, reached through the hook below.
#pragma once
#include <cstdint>

#include "base/numeric/vectores.h"
#include "elements/model/elemento_gps.h"
#include "geodesy/proyeccion_handle.h"

class TFicheroKVX;
class TPuntoCoord;

constexpr int kTipoElementoDem = 23;
constexpr int32_t kVersionIndiceDem = 3;

class Tdem : public TElementoGPS {
  public:
    explicit Tdem(TElementoGPS* padre);
    ~Tdem() override;
    Tdem(const Tdem&) = delete;
    Tdem& operator=(const Tdem&) = delete;

    bool IsFile() const override { return true; }

    // The index record (version 3): columns, rows, cell width and height, two corners, projection,
    // datum name, the two identifiers.
    bool Guarda_Indice(TFicheroKVX& f) const;
    // Reads versions 1 to 3; false when the file ran short or held something unusable.
    bool Lee_Indice(TFicheroKVX& f, DString& error);
    // The header of the model file named by the element (through the installed reader).
    bool Lee_Cabecera(const TStringNomFitx& fichero, DString& error);

    // Cell size in the projection's units (the cell width).
    double Tamanyo_Celda() const { return celda_x; }
    // 1 / cell size; 0 when the cell size is not above 0.0001.
    double Resolucion() const;
    int64_t Celdas() const { return int64_t(columnas) * int64_t(filas); }
    // Whether the extent, corners ordered, holds the position (given in the working datum).
    bool Cubre_Punto(const TPuntoCoord& p) const;

    int32_t columnas = 0, filas = 0;
    float celda_x = 0, celda_y = 0;
    vector2D esquina1, esquina2;
    TProyeccion proyeccion;
    int32_t datum = -1;
    int32_t id1 = 0;  // field 839
    int32_t id2 = 0;  // field 2709
};

// Reads the header of an elevation-model file into a model. The elevation models install it; until
// then no model file can be read and none is catalogued.
using FuncionLeeCabeceraDem = bool (*)(Tdem& dem, const TStringNomFitx& fichero, DString& error);
void Set_Lector_Cabecera_Dem(FuncionLeeCabeceraDem f);
