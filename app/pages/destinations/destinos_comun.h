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
    // The place chosen: kept for the opener, gone to first with navega; the page closes with 1.
    void Toma_Elegido(const TGeoCode& g, bool navega);
    // The page's element of that name; a missing one is logged, and the page goes on without it.
    TPDAUIEngineElement* Busca(const char* nombre);
    // "lblInfo": "(" + the count format with the number of items + ")".
    void Pon_Cuenta(TPDAUIEngineElement* info, int n);
    TZelnorApp& app_;
};

// A destination page around a list of places, to go to one (mode 0) or hand one back to the page
// that asked (mode 1): its rows, count label and buttons, bound at the load of its layout.
class TPaginaListaDestinos : public TPaginaDestinos {
  public:
    enum : int { kNavega = 0, kElige = 1 };

  protected:
    TPaginaListaDestinos(TZelnorApp& app, const char* disposicion, int modo);
    // The layout named as the page, then the list's elements; false as Carga_Disposicion.
    bool Carga_Lista(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
                     TFicheroKVX* flujo);

    int modo_;
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    TPDAUIEngineElement* lblInfo_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};

// A destination page's load: its own layout of that name, the name set; false when the page is read
// from a skin's node or compiled record instead, which the plain page's load has then done.
bool Carga_Disposicion(TPDAUIEngineElementPage& pagina, TPDAUIEngine* e, TPDAUIEngineElementPage* p,
                       TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo, TFicheroKVX* flujo, const char* nombre);

// The filter as the list compares it: capitals without accents.
DString Filtro_Destinos(const DString& texto);
// An own destination is shown when the folded filter is empty or lies in its name, city or POI name.
bool Pasa_Filtro_Destino(const TGeoCode& g, const DString& filtro);
// Appends the list row of an own destination (title, subtitle and symbol), remembering its position.
void Anyade_Fila_Destino(TPDAUIEngine* e, TPDAUIEngineElementListBox& lista, TGeoCode& g, int posicion);
