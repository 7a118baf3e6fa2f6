// TPageMenuPOIDetail: everything known about one point of interest as rows of a title and a value
// (its type, name, the address of its position, its extra text and its distance) with its symbol.
// It only shows; it returns nothing.
#pragma once
#include "base/strings/dstring.h"
#include "elements/geocode/geocode.h"
#include "ui/elements/page/page.h"

class TZelnorApp;
class TPDAUIEngineElementBox;

class TPageMenuPOIDetail : public TPDAUIEngineElementPage {
  public:
    // A value longer than this many characters takes two lines.
    static constexpr int kCaracteresLinea = 25;

    TPageMenuPOIDetail(TZelnorApp& app, const TGeoCode& poi, const TGeoCode& referencia, bool desde_cercanos);
    ~TPageMenuPOIDetail() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    TGeoCode poi;
    TGeoCode reference;
    bool fromNearby;

  private:
    void Completa_Poi();
    void Anyade_Fila(const char* titulo, const DString& valor);

    TZelnorApp& app_;
    TPDAUIEngineElement* imgDetail_ = nullptr;
    TPDAUIEngineElementBox* boxResult_ = nullptr;
    TPDAUIEngineElement* boxResultTemplate_ = nullptr;
};

// The street row of an address: number, blank, street in a French map (its file name says so in
// any letter case), else street, blank, number; a negative number is left out.
DString Calle_Con_Numero(const TGeoCode& direccion);
