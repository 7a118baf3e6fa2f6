// TPageMenuPOIS: the POIs of one category near a reference point, with their distances, in the
// order the engine's proximity search gives them. The reference comes from the location chooser and
// the category from the data tree on the maps' POI categories; a list of category numbers (mode 4)
// skips both and searches around the present position or destination at once.
#pragma once
#include <memory>

#include "app/pages/destinations/lista_pois.h"

class TPDAUIEngineElementListBox;

class TPageMenuPOIS : public TPaginaPOIs {
  public:
    // The modes of the POI lists, and 4: by category numbers.
    enum : int { kPorNumeros = 4 };
    TPageMenuPOIS(TZelnorApp& app, const DString& titulo, int modo, const DString& mapa, const DString& categorias);
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    const TGeoCode& Referencia() const { return *referencia_; }
    const TGeoCode& Candidato(int i) const { return candidatos_[i]; }

  private:
    void Rellena();
    void Texto_Referencia();

    DString categorias_;
    std::unique_ptr<TGeoCode> referencia_;
    TElementoGPS* categoria_ = nullptr;
    uint8_t primera_vez_ = 0;
    bool cargada_ = false;
    bool mostrada_ = false;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElement* boxBodyHeader_ = nullptr;
    TPDAUIEngineElement* btnReference_ = nullptr;
    TPDAUIEngineElement* btnCategory_ = nullptr;
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    TPDAUIEngineElement* lblFooter_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnDetails_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};
