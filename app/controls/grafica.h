// TUserControlGraph: the engine's profile graph of the current track or of the followed route, with
// zoom buttons over it; the automatic kind shows the route's graph while there is a route.
#pragma once
#include "app/controls/control_app.h"
#include "viewer/marcos/marcos_graficas.h"

class TTrackRutaBase;

class TUserControlGraph : public TUserControlApp {
  public:
    enum { kTrack = 0, kRuta = 1, kAutomatico = 2 };

    // A fixed track or route (none: the automatic choice of the kind).
    TUserControlGraph(TZelnorApp& app, int tipo, TTrackRutaBase* track, int mostrar);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
    // With the viewer's context request armed: the tap's point to the viewer and the control's
    // context-menu command raised; otherwise only a repaint.
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
    void OnCommand(TPDAUIEngineCommand& comando) override;
    // Chooses the kind to show; true when its frame has a graph.
    bool IsSelectable() override;

    void ZoomIn(int pasos);
    void ZoomOut(int pasos);
    int Tipo() const { return tipo_; }

  private:
    TFrameGraficasInferior& Marco() { return tipo_ == kRuta ? static_cast<TFrameGraficasInferior&>(ruta_) : track_; }

    TFrameGraficasInferior_Track track_;
    TFrameGraficasInferior_Ruta ruta_;
    TPDAUIEngineElement* zoom_dentro_ = nullptr;
    TPDAUIEngineElement* zoom_fuera_ = nullptr;
    int tipo_configurado_;
    int tipo_;
    TTrackRutaBase* track_fijo_;  // not owned
    int mostrar_;  // the display flag, handed to the track frame at the load
};
