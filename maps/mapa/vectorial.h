// TMapaVectorialFast: what the map element asks of its vector part. The vector maps themselves sit
// above the maps library and install their factory; until then no vector part is ever made, and a
// map with a vector file opens its image alone.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "elements/model/elemento_gps.h"

class IDC_QuorvGPS;
class IDCcoord;
class TGeoCode;
class TMapa;
class TMonitorProc;
class TProyeccion;
class TPuntoCoord;
class TTElementoGPS_Sels;
struct TBusquedaPuntoCercano;
struct TParamsSubTDib;

// An address search by text: the country (empty: the default one) and the name of the map to ask
// first (empty: none).
struct TPeticionGeoCode {
    DString pais;
    DString mapa;
    DString texto;
};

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

    // Paints into the view with the map's forced level; false when nothing was drawn.
    virtual bool Pinta(IDC_QuorvGPS& /*vista*/, int /*modo*/, int /*flags*/, int32_t /*nivel_forzado*/) {
        return false;
    }
    // Its paint object draws with transparency, so that rasters below it stay visible.
    virtual bool Transparente() const { return false; }
    // The nearest object to a position within the radius (metres) and tolerance; the object found
    // is left in the record's Vertice and Segmento, -1 when none.
    virtual bool Busca_Objeto_Cercano(const TPuntoCoord&, TBusquedaPuntoCercano&, float /*radio*/,
                                      float /*tolerancia*/) {
        return false;
    }
    virtual bool Tiene_Geocoder() const { return false; }
    virtual bool Geocoder_Con_Datos() const { return false; }
    // The country names its routing network covers, each in its own code page.
    virtual int Num_Paises() const { return 0; }
    virtual const DString* Pais(int) const { return nullptr; }
    virtual void Limpia_Cache_Geocode() {}
    virtual void Refresca() {}
    // Adds its layers to an element list (opcion: bit 0x10 of the caller's flags).
    virtual void Lista_Capas(VectorP<TElementoGPS>&, bool /*opcion*/) {}
    // Objects of a layer near a position, at most max, into the list.
    virtual void Busca_Elementos_Capa(const TPuntoCoord&, int /*capa*/, const DString& /*filtro*/,
                                      VectorP<TElementoGPS>&, int /*max*/, int /*flags*/) {}
    virtual bool GeoCode_En_Punto(const TPuntoCoord&, int /*args*/, TGeoCode&, float /*tolerancia*/) {
        return false;
    }
    // Above 0: the number of results found.
    virtual int Busca_GeoCode(TPeticionGeoCode&, int /*args*/) { return 0; }

    int32_t tipo_mapa = 0;              // its kind value, which the map takes once it is open
    bool necesita_calibracion = false;  // the file carries no calibration: the map makes one
    TStringNomFitx fichero;             // the file it opened, as the map named it
};

// Makes the vector part of a map (the map is its parent); none while no vector map is installed.
using FuncionCreaVectorial = TMapaVectorialFast* (*)(TMapa& mapa);
void Set_Creador_Vectorial(FuncionCreaVectorial f);
FuncionCreaVectorial Creador_Vectorial();
