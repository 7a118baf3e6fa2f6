// IIndiceGeoCodes: what a vector map asks of its address and POI index. The routing library reads
// the index and installs its reader; until then, and for a map without an index section, the map
// has no geocoder.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

class TFicheroThreaded;
class TGeoCode;
class TMapaVectorialFast;
class TPuntoCoord;

class IIndiceGeoCodes {
  public:
    virtual ~IIndiceGeoCodes() = default;
    // The address and POI search: the total of matches, 0 for none, -1 when the street's city is
    // unknown or the map has no POIs. Results are appended (the caller owns them).
    virtual int Busca(TGeoCode& consulta, VectorP<TGeoCode>& resultados, int flags, int limite,
                      DString& siguientes, const TPuntoCoord& referencia) = 0;
    // The address of a position on a road (its arc id and the fraction of the arc's length); true
    // when the street's segment was found, the city filled either way when one holds the point.
    virtual bool Calle_En_Posicion(const TPuntoCoord& p, int32_t arco, float fraccion, TGeoCode& g) = 0;
    // The same from the network's arc between two nodes and the fraction along it from the first:
    // the segment of that arc from either end, its street's name and the number at that point.
    virtual bool Calle_En_Arco(const TPuntoCoord& p, int32_t arco, int32_t nodo, int32_t otro, float fraccion,
                               TGeoCode& g) = 0;
    // The address of a position off the roads: its city or region.
    virtual bool Ciudad_En_Posicion(const TPuntoCoord& p, TGeoCode& g) = 0;
    // Every city of the index in table order, each a geocode with its country, name and area id;
    // the count.
    virtual int Lista_Ciudades(VectorP<TGeoCode>& r) = 0;
    virtual void Libera_Memoria() = 0;
    virtual int64_t Memoria_Usada() = 0;
    // The keyboard layout to offer for this map.
    virtual const char16_t* Teclado() = 0;
    virtual bool Hay_POIs() const = 0;
    virtual int32_t Num_Codigos_Postales() const = 0;
};

// Reads the index section at the file's position (just after its length and POI position word);
// fin is the section's end, pos_pois the POI section's position (-1 for none). Null with a short
// text for a section it refuses.
using FuncionLeeIndice = IIndiceGeoCodes* (*)(TMapaVectorialFast& mapa, TFicheroThreaded& f, int64_t fin,
                                              int32_t pos_pois, DString& error);
void Set_Lector_Indice(FuncionLeeIndice f);
FuncionLeeIndice Lector_Indice();
