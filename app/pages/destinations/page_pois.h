// TPageMenuPOIS: the POIs of one category near a reference point, with their distances, in the
// order the engine's proximity search gives them. The reference comes from the location chooser and
// the category from the data tree on the maps' POI categories; a list of category numbers (mode 4)
// skips both and searches around the present position or destination at once.
#pragma once
#include <memory>

#include "app/pages/destinations/geocode_resultado.h"
#include "base/containers/vector_templates.h"
#include "elements/geocode/geocode.h"
#include "ui/elements/page/page.h"

class TElementoGPS;
class TGeoCode;
class TPDAUIEngineElementListBox;
class TZelnorApp;

class TPageMenuPOIS : public TPDAUIEngineElementPage, public TPaginaConGeocode {
  public:
    // 0 go there, 1 answer the engine, 2 hand back, 3 show on the map and stay, 4 by category numbers.
    enum : int { kVeAlli = 0, kContestaEngine = 1, kDevuelve = 2, kMuestraEnMapa = 3, kPorNumeros = 4 };
    TPageMenuPOIS(TZelnorApp& app, const DString& titulo, int modo, const DString& mapa, const DString& categorias);
    ~TPageMenuPOIS() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    TGeoCode& Resultado() override { return *resultado_; }
    const TGeoCode& Referencia() const { return *referencia_; }
    int Num_Candidatos() const { return candidatos_.Num_Elem(); }
    const TGeoCode& Candidato(int i) const { return candidatos_[i]; }

  private:
    void Rellena();
    void Texto_Referencia();
    void Empuja(TPDAUIEngineElementPage* pagina, const char* fin);
    void Termina(int resultado);

    TZelnorApp& app_;
    std::unique_ptr<TGeoCode> resultado_;
    DString titulo_;
    int modo_;
    DString categorias_;
    DString mapa_;
    TElementoGPS* raiz_ = nullptr;
    Vector<TGeoCode> candidatos_{10, 10, true};
    VectorP<TElementoGPS> elementos_{10, 10, false};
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
