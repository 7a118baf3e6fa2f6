// What the data hub needs of the map viewer: its data-modified handling, its repaint request and
// the view's scale. Until the viewer exists the hub holds none, and forwards nothing.
#pragma once

class TElementoGPS;

class IVisorDatos {
  public:
    virtual ~IVisorDatos() = default;
    // Refreshes the view and the open pages after an element changed.
    virtual void Avisa_Datos_Modificados(TElementoGPS* elemento, int flag) = 0;
    virtual void Repinta(int modo) = 0;
    // False while the view has no projection, or no mobile is active and no map is loaded.
    virtual bool Vista_Lista() = 0;
    virtual double Metros_Pixel() = 0;
    // The display scale factor of the view.
    virtual double Factor_Escala() = 0;
    // Screen pixels per pixel of the active map; 0 without a view.
    virtual double Zoom_Relativo() { return 0; }
};
