// TPageMenuChooseWithMap: a live map on which the user taps, or moves the key cursor to, a
// position; the page shows its street and goes there (mode 0), makes it the home (1), hands it
// back (2), or, in bearing mode (3), hands back the bearing the map shows.
#pragma once
#include "app/pages/destinations/destinos_comun.h"

class TGadgetVisor2D;

class TPageMenuChooseWithMap : public TPaginaDestinos {
  public:
    enum : int { kNavega = 0, kCasa = 1, kElige = 2, kRumbo = 3 };
    // The viewer's states while the page is open.
    static constexpr int kEstadoElige = 20, kEstadoRumbo = 25;
    static constexpr int kCampoRumbo = 47;
    TPageMenuChooseWithMap(TZelnorApp& app, const DString& titulo, int modo);
    // The viewer goes back to its main map however the page goes.
    ~TPageMenuChooseWithMap() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    bool OnMouseWheel(int x, int y, int delta) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

  private:
    bool Cursor();
    void Conmuta_Cursor();
    void Cierra(int resultado);

    DString titulo_;
    int modo_;
    bool estado_puesto_ = false;
    TPDAUIEngineElement* boxGadgetVisor2D_ = nullptr;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElement* lblPosition_ = nullptr;
    TPDAUIEngineElement* btnZoomIn_ = nullptr;
    TPDAUIEngineElement* btnZoomOut_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
    TGadgetVisor2D* visor_ = nullptr;
};
