// TGadgetMapaSatelites: the sky plot of the satellites page. It draws the satellite view's
// satellites by azimuth and elevation over the element's background picture, each as its number
// on the skin's satellite picture, filled when the satellite takes part in the fix.
#pragma once
#include "base/geometry/rect_ig.h"
#include "ui/elements/canvas/canvas.h"

class TZelnorApp;
class TMapaSatelites;
class TDibIG;

class TGadgetMapaSatelites : public TPDAUIEngineElementCanvas {
  public:
    explicit TGadgetMapaSatelites(TZelnorApp& app);
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;

    void Pon_Mapa(const TMapaSatelites* m) { mapa_ = m; }
    TDibIG* Imagen_Satelite() { return satelite_; }

    // Where a satellite stands on a plot of centre (cx, cy) and radius r: the zenith in the centre,
    // the horizon 7 pixels inside the edge, north up and east right.
    static TPointIG Punto(int cx, int cy, int r, double elevacion, double azimut);

  private:
    TZelnorApp& app_;
    const TMapaSatelites* mapa_ = nullptr;  // the page's
    TDibIG* satelite_ = nullptr;            // the page's resource cache's
};
