// The POI name search pages. TPageMenuPOISByName finds a POI by typing its name within a chosen
// category and country, its keyboard offering only the characters that continue a known name;
// TPageMenuPOISBdVosk is the same search without category and country, for the place-name map.
// TPageMenuPOISByNameDetails lists the places one entry stands for (its POI count above 1) with
// their cities, so that the user picks one.
#pragma once
#include <memory>

#include "app/pages/destinations/geocode_resultado.h"
#include "app/pages/destinations/lista_pois.h"
#include "base/containers/vector_templates.h"
#include "elements/geocode/geocode.h"
#include "ui/elements/page/page.h"

class TPDAUIEngineElementKeyboardBox;
class TPDAUIEngineElementListBox;
class TPDAUIEngineElementTextBox;
class TZelnorApp;

class TPageMenuPOISByName : public TPaginaPOIs {
  public:
    TPageMenuPOISByName(TZelnorApp& app, const DString& titulo, int modo, const DString& mapa);
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;
    bool OnChar(int caracter, bool& handled, bool& swallow, int extra) override;

  protected:
    // The place-name form: no category, no country.
    TPageMenuPOISByName(TZelnorApp& app, const DString& titulo, int modo, const DString& mapa, bool lugares);

  private:
    void Rellena();
    void Tecla(int vk);

    const bool lugares_;
    TElementoGPS* categoria_ = nullptr;
    uint8_t categoria_pedida_ = 0;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElement* btnCountry_ = nullptr;
    TPDAUIEngineElement* boxCountry_ = nullptr;
    TPDAUIEngineElement* btnCategory_ = nullptr;
    TPDAUIEngineElementTextBox* txtName_ = nullptr;
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    TPDAUIEngineElement* lblFooter_ = nullptr;
    TPDAUIEngineElementKeyboardBox* teclado_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnDetails_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};

class TPageMenuPOISBdVosk : public TPageMenuPOISByName {
  public:
    TPageMenuPOISBdVosk(TZelnorApp& app, const DString& titulo, int modo, const DString& mapa)
        : TPageMenuPOISByName(app, titulo, modo, mapa, true) {}
};

class TPageMenuPOISByNameDetails : public TPDAUIEngineElementPage, public TPaginaConGeocode {
  public:
    TPageMenuPOISByNameDetails(TZelnorApp& app, TGeoCode entrada);
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // The place picked; the entry itself until one is.
    TGeoCode& Resultado() override { return elegido_; }
    int Num_Candidatos() const { return candidatos_.Num_Elem(); }

  private:
    void Rellena();

    TZelnorApp& app_;
    TGeoCode entrada_;
    TGeoCode elegido_;
    Vector<TGeoCode> candidatos_{10, 10, true};
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElement* lblFooter_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnDetails_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};
