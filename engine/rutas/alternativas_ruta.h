// TAlternativasRuta: the alternative routes offered for a destination, each a TAlternativaRuta with
// its route line. The routing code fills them; the viewer shows them and centres the view on them.
// The router also lists the roads that leave one node in it: then the count of the node's arcs is
// the selection, the node's id the first further index, and each item keeps its road's target node,
// arc and speed code.
#pragma once
#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "elements/model/elemento_gps.h"
#include "geodesy/polyline/polilinea.h"

class TAlternativaRuta {
  public:
    TAlternativaRuta() = default;
    TAlternativaRuta(const TAlternativaRuta&) = delete;
    TAlternativaRuta& operator=(const TAlternativaRuta&) = delete;

    DString nombre;
    TPolilineaCoords linea;
    TPuntoCoord posicion;
    DString marca{"_!!!"};
    bool flag1 = false, flag2 = false;
    DString texto;
    int32_t destino = -1;  // the road's target node
    int32_t arco = -1;     // the road's arc at the listed node
    float velocidad = 0;   // the road's speed code
};

class TAlternativasRuta : public TElementoGPS {
  public:
    TAlternativasRuta();
    ~TAlternativasRuta() override;

    // Deletes the alternatives; the selection back to 0, the two further indices to -1.
    void Vacia() override;
    // With a position and at least one alternative: the view centres on the position (-10.0, true,
    // -1.0 and 2 for the further outputs). Otherwise false.
    bool GetCoordsView(int i, TPuntoCoord& p, float& a, bool& b, float& c, int& d, int e, float& f) override;
    // Grows the rectangle by every alternative's route line, then by the position.
    bool Incre_Extremos(TRectCoord& r) override;

    VectorP<TAlternativaRuta> alternativas{10, 10, true};
    TPuntoCoord posicion;
    int seleccion = 0;
    int indice1 = -1, indice2 = -1;
    int indice3 = -1;  // set once, by the constructor
};
