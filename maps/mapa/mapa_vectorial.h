// What a map element asks of its vector part. Vector maps belong to another subsystem; until it
// gives a map one, the map holds none, and every question below answers as a map without a vector
// part would (nothing painted, nothing found, no network, no address search).
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

class IDC_QuorvGPS;
class IDCcoord;
class TElementoGPS;
class TGeoCode;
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

class TMapaVectorialFast {
  public:
    virtual ~TMapaVectorialFast() = default;

    // Paints into the view with the map's forced level; false when nothing was drawn.
    virtual bool Pinta(IDC_QuorvGPS& vista, int modo, int flags, int32_t nivel_forzado) = 0;
    // Its own single-element paint (outline, selection).
    virtual void Pinta_Elemento(IDCcoord&, TParamsSubTDib*, TTElementoGPS_Sels*) {}
    // Its paint object draws with transparency, so that rasters below it stay visible.
    virtual bool Transparente() const { return false; }
    // The nearest object to a position within the radius (metres) and tolerance; the object found
    // is left in the record's Vertice and Segmento, -1 when none.
    virtual bool Busca_Objeto_Cercano(const TPuntoCoord&, TBusquedaPuntoCercano&, float /*radio*/,
                                      float /*tolerancia*/) {
        return false;
    }
    virtual bool Tiene_Red() const { return false; }
    virtual bool Tiene_Geocoder() const { return false; }
    virtual bool Geocoder_Con_Datos() const { return false; }
    // The country names its routing network covers, each in its own code page.
    virtual int Num_Paises() const { return 0; }
    virtual const DString* Pais(int) const { return nullptr; }
    virtual void Limpia_Cache_Geocode() {}
    virtual void Refresca() {}
    // Adds its layers to an element list (opcion: bit 0x10 of the caller's flags).
    virtual void Lista_Capas(VectorP<TElementoGPS>&, bool /*opcion*/) {}
    // Objects of a layer near a position, at most 50, into the list.
    virtual void Busca_Elementos_Capa(const TPuntoCoord&, int /*capa*/, const DString& /*filtro*/,
                                      VectorP<TElementoGPS>&, int /*max*/, int /*flags*/) {}
    virtual bool GeoCode_En_Punto(const TPuntoCoord&, int /*args*/, TGeoCode&, float /*tolerancia*/) {
        return false;
    }
    // Above 0: the number of results found.
    virtual int Busca_GeoCode(TPeticionGeoCode&, int /*args*/) { return 0; }
};
