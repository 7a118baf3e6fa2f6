// Three small map pages. TPageShowInMap shows one element on a map of its own with zoom buttons and
// the map's context menu, and answers the engine's pending properties request when it closes.
// TPageWhereIAm shows the map at the present position with its address. TPageTrackGraph shows a
// track's profile graph. The two map pages switch the viewer to its page-map state while they show.
#pragma once
#include <memory>

#include "ui/elements/page/page.h"

class TElementoGPS;
class TGadgetVisor2D;
class TGeoCode;
class TPDAUIEngineElementMenu;
class TVectorComandas;
class TTrackRutaBase;
class TZelnorApp;

// The viewer's map window states.
constexpr int kEstadoMapaPrincipal = 0;
constexpr int kEstadoMapaPagina = 21;

class TGadgetVisor2D;
// A map gadget filling the box, raising the command on a press (and the context command on a long
// one when given); null when the element is not a box.
TGadgetVisor2D* Crea_Visor(TZelnorApp& app, TPDAUIEngineElement* caja, const char* comando, const char* contexto);

class TPageShowInMap : public TPDAUIEngineElementPage {
  public:
    // An element the engine does not hold (a page's geocode) is copied, so that its owner may free
    // it while the page shows.
    TPageShowInMap(TZelnorApp& app, TElementoGPS* e);
    ~TPageShowInMap() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
    bool OnMouseWheel(int x, int y, int delta) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    TElementoGPS* Elemento() const { return elemento_; }
    bool Es_Copia() const { return copia_ != nullptr; }

  private:
    bool Cursor();
    void Conmuta_Cursor();
    void Cierra(int resultado, int respuesta);

    TZelnorApp& app_;
    TElementoGPS* elemento_;
    std::unique_ptr<TGeoCode> copia_;
    TPDAUIEngineElement* caja_visor_ = nullptr;
    TGadgetVisor2D* visor_ = nullptr;
    TPDAUIEngineElement* zoom_in_ = nullptr;
    TPDAUIEngineElement* zoom_out_ = nullptr;
    TPDAUIEngineElement* cancelar_ = nullptr;
    TPDAUIEngineElementMenu* menu_ = nullptr;
    std::unique_ptr<TVectorComandas> comandas_;
    uint8_t zoom_pendiente_ = 1;
};

class TPageWhereIAm : public TPDAUIEngineElementPage {
  public:
    explicit TPageWhereIAm(TZelnorApp& app);
    // The viewer's main map comes back however the page goes.
    ~TPageWhereIAm() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

  private:
    TZelnorApp& app_;
    TPDAUIEngineElement* caja_visor_ = nullptr;
    TGadgetVisor2D* visor_ = nullptr;
    TPDAUIEngineElement* direccion_ = nullptr;
    TPDAUIEngineElement* coordenadas_ = nullptr;
    bool estado_puesto_ = false;
};

class TPageTrackGraph : public TPDAUIEngineElementPage {
  public:
    // The profile of a track or a route (commands 755 and 865).
    TPageTrackGraph(TZelnorApp& app, TTrackRutaBase* track);
    TTrackRutaBase* Elemento() const { return track_; }
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

  private:
    TZelnorApp& app_;
    TTrackRutaBase* track_;
    uint8_t mostrar_ = 0;
    TPDAUIEngineElement* titulo_ = nullptr;
    TPDAUIEngineElement* caja_ = nullptr;
};
