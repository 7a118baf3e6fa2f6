// TMapaVectorialFast: what the map element asks of its vector part. The vector maps themselves sit
// above the maps library and install their factory; until then no vector part is ever made, and a
// map with a vector file opens its image alone.
#pragma once
#include <cstdint>

#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "elements/model/elemento_gps.h"

class TMapa;
class TMonitorProc;
class TProyeccion;

class TMapaVectorialFast : public TElementoGPS {
  public:
    TMapaVectorialFast(int tipo, TElementoGPS* padre) : TElementoGPS(tipo, padre) {}

    // Loads a style file (".clay") before the map opens; false, with a text or without, when it fails.
    virtual bool Carga_Estilos(const TStringNomFitx& fichero, DString& error) = 0;
    // A class that loads its styles only after opening says so (MPVF maps never do).
    virtual bool Estilos_Tras_Abrir() const { return false; }
    // Opens the file in the map's calibration projection and datum.
    virtual bool Abre(const TStringNomFitx& fichero, const TProyeccion& proyeccion, int datum, DString& error,
                      TMonitorProc* monitor) = 0;
    // The map may be opened without asking the user anything (MPVF maps always may).
    virtual bool Sin_Preguntas() const { return true; }
    virtual int Num_Niveles() const { return 0; }
    // Its own maximum zoom level, view pixels per metre; -1 for none.
    virtual float Max_Zoom() const { return -1.0f; }
    // A routing network that holds data.
    virtual bool Tiene_Red() const { return false; }

    int32_t tipo_mapa = 0;              // its kind value, which the map takes once it is open
    bool necesita_calibracion = false;  // the file carries no calibration: the map makes one
    TStringNomFitx fichero;             // the file it opened, as the map named it
};

// Makes the vector part of a map (the map is its parent); none while no vector map is installed.
using FuncionCreaVectorial = TMapaVectorialFast* (*)(TMapa& mapa);
void Set_Creador_Vectorial(FuncionCreaVectorial f);
FuncionCreaVectorial Creador_Vectorial();
