// What the destination pages share: the base that holds the place a page chose (read by its creator
// after it closed with 1), the favourites' filter and item texts, and the count label.
#pragma once
#include "base/strings/dstring.h"
#include "elements/geocode/geocode.h"
#include "ui/elements/page/page.h"

class TPDAUIEngine;
class TPDAUIEngineElementListBox;
class TZelnorApp;

class TPaginaDestinos : public TPDAUIEngineElementPage {
  public:
    explicit TPaginaDestinos(TZelnorApp& app) : app_(app) {}
    TGeoCode elegido;
    bool hay_elegido = false;
    int rumbo = 0;  // the bearing a map page in bearing mode hands back, in degrees

  protected:
    // The page's element of that name; a missing one is logged, and the page goes on without it.
    TPDAUIEngineElement* Busca(const char* nombre);
    // "lblInfo": "(" + the count format with the number of items + ")".
    void Pon_Cuenta(TPDAUIEngineElement* info, int n);
    TZelnorApp& app_;
};

// The filter as the list compares it: capitals without accents.
DString Filtro_Destinos(const DString& texto);
// An own destination is shown when the folded filter is empty or lies in its name, city or POI name.
bool Pasa_Filtro_Destino(const TGeoCode& g, const DString& filtro);
// Appends the list row of an own destination (title, subtitle and symbol), remembering its position.
void Anyade_Fila_Destino(TPDAUIEngine* e, TPDAUIEngineElementListBox& lista, TGeoCode& g, int posicion);
