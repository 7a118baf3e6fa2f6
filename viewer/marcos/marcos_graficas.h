// The profile strips below the map: one frame for the track being recorded or shown and one for
// the route being followed. A frame chooses the element to plot, renders its profile into an
// off-screen 16-bit bitmap, copies it onto the screen, marks the current position on it and
// zooms around that position (1, 2, 4, 8 and 16 times).
#pragma once
#include <cstdint>
#include <memory>

#include "base/dates/temps.h"
#include "base/geometry/rect_ig.h"
#include "graphics/colors/color_ig.h"
#include "graphics/dc/imagen_ig.h"
#include "viewer/perfil/grafica_perfil.h"

// The window message that asks the main window to repaint the profile strips.
constexpr uint32_t kMensajeActuGraficas = 6103;

class IDC;
class TDatos_QuorvGPS;
class TDatosMovilMovingMap;
class TTrackRutaBase;
class TVectorComandas;
class TVolGPS;

// The base of the data frames of the map screen.
class TFramePoliv {
  public:
    virtual ~TFramePoliv() = default;
    virtual void Repinta(IDC& dc, const TRectIG& r, bool flag, float factor) = 0;
    virtual void Actualiza() = 0;
    virtual void Init(TDatos_QuorvGPS* datos) = 0;
    virtual int AlturaIdeal() = 0;
    virtual bool ZoomDins() { return false; }
    virtual bool ZoomFora() { return false; }
    virtual bool Activado() { return true; }
    virtual void Retorna_Comandas_Popup(const TPointIG&, TVectorComandas&) {}
    virtual bool Consulta9() { return false; }
};

class TFrameGraficasInferior : public TFramePoliv {
  public:
    TFrameGraficasInferior();
    ~TFrameGraficasInferior() override;
    TFrameGraficasInferior(const TFrameGraficasInferior&) = delete;
    TFrameGraficasInferior& operator=(const TFrameGraficasInferior&) = delete;

    void Repinta(IDC& dc, const TRectIG& r, bool flag, float factor) override;
    void Actualiza() override {}
    void Init(TDatos_QuorvGPS* datos) override { Datos = datos; }
    int AlturaIdeal() override { return 60; }
    bool ZoomDins() override;
    bool ZoomFora() override;
    bool Activado() override;
    // True when the graph must be rendered again.
    virtual bool Recalcula_Ruta_Grafica() = 0;

    bool CanZoomDins() const { return Zoom < 10; }
    bool CanZoomFora() const { return Zoom > 1.3f; }
    bool Has_Current_Position() const { return Posicion_Actual > 0; }
    bool HayRuta();

    TDatos_QuorvGPS* Datos = nullptr;  // not owned
    TColorIG Color_Fondo;
    TColorIG Color_Ejes, Color_Rejilla, Color_Relleno, Color_Texto, Color_Curva;
    float Factor_Letra = 1;
    TRectIG Rect_Pantalla;
    TRectIG Rect_Bitmap;
    TTrackRutaBase* Elemento = nullptr;  // not owned
    int Puntos_Ruta = 0;
    std::unique_ptr<TGraficaPerfil> Grafica;
    TDibIGrasterizable Bitmap;
    double Ventana_X[2] = {0, 0};
    bool En_Tope_Izq = false, En_Tope_Der = false;
    float Longitud_Total = 0;
    float Zoom = 1.0f;
    float Posicion_Actual = 0;
    uint32_t Tick_Pintado = 0;
    int Duracion_Pintado = 0;
    // A change the throttle held back: rendered at a later repaint, though the element has not
    // changed again.
    bool Pendiente = false;

  protected:
    // The hub's current mobile while it has a position (the fleet always keeps its default
    // mobiles, which are nothing to plot or mark until their source delivers); none without a hub.
    TDatosMovilMovingMap* Movil() const;
    // That mobile's distance along its line; -1 without one.
    float Distancia_Movil() const;
    // A new graph for the element (none for none), with its length and the old graph gone.
    void Nueva_Grafica(TTrackRutaBase* e);
    void Calcula_Zooms_Vista();
    void Pinta_Grafica_Bitmap();
    void After_Paint(IDC& dc);
    void Pinta_Movil(IDC& dc, const TRectIG& r, float posicion, TDatosMovilMovingMap* movil);
    bool Verifica_Topes(int x, const TRectIG& r) const;
};

class TFrameGraficasInferior_Track : public TFrameGraficasInferior {
  public:
    bool Recalcula_Ruta_Grafica() override;

    // A track or a route plotted instead of the automatic choice; not owned.
    TTrackRutaBase* Track_Fijo = nullptr;
    // The display flag its hosts hand it (1 from the map's graph controls, 0 from the track-graph
    // page); kept for them, the frame's drawing does not depend on it.
    int Mostrar = 1;
    int Puntos_Track = -1;
    TTempsUTC Hora_Reconstruccion;
};

class TFrameGraficasInferior_Ruta : public TFrameGraficasInferior {
  public:
    void Actualiza() override { Recalcula_Ruta_Grafica(); }
    bool Recalcula_Ruta_Grafica() override;

  private:
    bool Recalcula_Ruta_Prev();
};
