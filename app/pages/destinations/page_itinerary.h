// TPageMenuItinerary: the ordered stops of the itinerary, added through the location chooser,
// removed, moved, zoomed to and navigated along; while it is open the engine times the stops in the
// background and the page shows each one's cumulative distance and time.
#pragma once
#include <memory>

#include "app/pages/destinations/destinos_comun.h"

class TPDAUIEngineElementRepeater;
class TListaGeoCodes;

class TPageMenuItinerary : public TPaginaDestinos {
  public:
    static constexpr unsigned kRefresco = 2000;
    explicit TPageMenuItinerary(TZelnorApp& app);
    ~TPageMenuItinerary() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnTimer() override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // A stop's three row texts: title, description and the distance line.
    static void Textos_Parada(TPDAUIEngine* e, TListaGeoCodes& l, int i, DString& titulo, DString& descripcion,
                              DString& distancia);

  private:
    void Rellena(int seleccion);
    int Seleccion() const;
    // Saves the stops and restarts their timing; false after showing the error.
    bool Guarda_Y_Recalcula();
    void Informa(const DString& error);
    TListaGeoCodes* Lista();

    int tipo_lista_ = 1;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElement* btnAdd_ = nullptr;
    TPDAUIEngineElement* btnGo_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
    TPDAUIEngineElement* btnZoom_ = nullptr;
    TPDAUIEngineElement* btnRemove_ = nullptr;
    TPDAUIEngineElementRepeater* rptRepeater_ = nullptr;
    // The item template, taken out of the repeater at load.
    std::unique_ptr<TPDAUIEngineElement> plantilla_;
};
