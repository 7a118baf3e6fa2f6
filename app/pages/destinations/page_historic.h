// TPageMenuHistoric: the recent destinations, to go to one again (mode 0) or hand one back to the
// page that asked (mode 1).
#pragma once
#include "app/pages/destinations/destinos_comun.h"

class TPageMenuHistoric : public TPaginaListaDestinos {
  public:
    TPageMenuHistoric(TZelnorApp& app, int modo);
    ~TPageMenuHistoric() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // A recent entry's row texts; an entry named as the home that is not the home loses its name.
    static void Textos_Reciente(TPDAUIEngine* e, TGeoCode& g, DString& titulo, DString& subtitulo);

  private:
    void Rellena();

    TPDAUIEngineElement* lblTitle_ = nullptr;
};
