// TPaginaPOIs: what the POI list pages (nearby and by name) share: the place they hand back, the
// maps' POI category tree, the candidates, and how a chosen POI is taken in each mode.
#pragma once
#include <memory>

#include "app/pages/destinations/geocode_resultado.h"
#include "base/containers/vector_templates.h"
#include "elements/geocode/geocode.h"
#include "ui/elements/page/page.h"

class TElementoGPS;
class TZelnorApp;

class TPaginaPOIs : public TPDAUIEngineElementPage, public TPaginaConGeocode {
  public:
    // 0 go there, 1 answer the engine, 2 hand back, 3 show on the map and stay.
    enum : int { kVeAlli = 0, kContestaEngine = 1, kDevuelve = 2, kMuestraEnMapa = 3 };
    ~TPaginaPOIs() override;

    TGeoCode& Resultado() override { return *resultado_; }
    int Num_Candidatos() const { return candidatos_.Num_Elem(); }

  protected:
    TPaginaPOIs(TZelnorApp& app, const DString& titulo, int modo, const DString& mapa);
    // The root of the maps' POI category tree, the first element the engine's POI query with those
    // flags gives.
    void Lee_Categorias(int flags);
    void Empuja(TPDAUIEngineElementPage* pagina, const char* fin);
    // Closes the page; a page that answers the engine's question answers it first.
    void Termina(int resultado);
    // The POI in the result taken: gone to (ve_alli), shown on the map with the page staying (mode
    // 3), or handed back.
    void Toma_Resultado(bool ve_alli);
    void Cancela();

    TZelnorApp& app_;
    std::unique_ptr<TGeoCode> resultado_;
    DString titulo_;
    int modo_;
    DString mapa_;
    TElementoGPS* raiz_ = nullptr;
    Vector<TGeoCode> candidatos_{10, 10, true};
    VectorP<TElementoGPS> elementos_{10, 10, false};
};
