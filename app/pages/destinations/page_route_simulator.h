// TPageRouteSimulator: the start and the end of a simulated drive, each picked from a list of
// sources (the present position, an address, the map, a POI, a recent destination, the home, a
// favourite, a waypoint); a source either gives its place at once or opens the page that finds it.
// OK hands both places to the engine, which routes between them and drives the route; the engine
// keeps them, and they come back the next time the page opens.
#pragma once
#include "app/pages/destinations/destinos_comun.h"
#include "elements/geocode/geocode.h"

class TPDAUIEngineElementComboBox;

class TPageRouteSimulator : public TPaginaDestinos {
  public:
    // The sources, as the lists' data and as the kinds of the geocodes they give.
    enum : int {
        kPosicionActual = 0,
        kDireccion = 1,
        kMapa = 2,
        kPOI = 3,
        kReciente = 4,
        kCasa = 5,
        kBaliza = 7,
        kFavorito = 8,
        kPOIPorNombre = 9
    };
    explicit TPageRouteSimulator(TZelnorApp& app);
    ~TPageRouteSimulator() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    const TGeoCode& Inicio() const { return inicio_; }
    const TGeoCode& Fin() const { return fin_; }
    // The text a chosen place shows under its list; empty for the present position.
    static DString Texto_Lugar(TPDAUIEngine* e, const TGeoCode& g);

  private:
    void Rellena_Lista(TPDAUIEngineElementComboBox* lista, bool en_carretera);
    // The picker of a source for the start (desde) or the end.
    void Elige(int fuente, bool desde);
    void Refresca();

    TGeoCode inicio_, fin_;
    DString titulo_;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElementComboBox* cbbFrom_ = nullptr;
    TPDAUIEngineElement* lblFrom_ = nullptr;
    TPDAUIEngineElementComboBox* cbbTo_ = nullptr;
    TPDAUIEngineElement* lblTo_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};
