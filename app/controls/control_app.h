// What the application's user controls share: the application they read the engine through, the
// field query, the lookup of the label that shows their value's unit and the visibility change
// that asks for a relayout only when a flag really changed.
#pragma once
#include "base/geometry/rect_ig.h"
#include "elements/campos/val_campo.h"
#include "ui/elements/usercontrol/user_control.h"

class IDC;
class TDibIG;
class TZelnorApp;

class TUserControlApp : public TPDAUIEngineElementUserControl {
  public:
    TUserControlApp(TZelnorApp& app, const char* tipo);

    TZelnorApp& App() { return *app_; }

  protected:
    // The global field in the user's units without the unit name; an empty value (text "--")
    // when the engine has none.
    TValCampo Campo(int campo);
    // The next speed camera as the viewer's camera record holds it (fields 351 and 352 are the
    // next manoeuvre's): its limit in the user's speed unit, 0 when none; its distance in metres
    // with the text in the user's unit, -1 and an empty text when none lies ahead.
    int Limite_Camara();
    TValCampo Distancia_Camara();
    // A child named so, reporting and aborting the load when it is missing.
    TPDAUIEngineElement* Hijo(const char* nombre);
    // The label that shows the value's unit: "lblPolivalentDataItemUnits" or "lblUnits" in the
    // parent, else "lblUnits" in the parent's parent; null when none. donde is the box it was in.
    TPDAUIEngineElement* Etiqueta_Unidades(TPDAUIEngineElement** donde = nullptr);
  public:
    // Sets the visible and enabled flags; true when either changed.
    static bool Muestra(TPDAUIEngineElement* e, bool visible);

  protected:
    // A skin bitmap of the page's resource cache (the engine's without a page); null when missing.
    TDibIG* Bitmap_Skin(const char* nombre);
    // The element's rectangle moved by the paint offset, less the border and the paddings.
    TRectIG Contenido(int x, int y) const;

  private:
    TZelnorApp* app_;  // not owned
};

// The picture drawn rotated by the angle (radians) about the destination's centre, scaled from its
// whole source rectangle, opaque; with convierte a picture not yet of 16 bits is first made 16 bits
// with an alpha plane.
void Pinta_Girado(IDC& dc, TDibIG& dib, const TRectIG& destino, float angulo, bool convierte);

// An element's content rectangle at (x, y): its bounds less its normal border and its paddings.
TRectIG Contenido_Elemento(const TPDAUIEngineElement& e, int x, int y);

// A skin picture by name from the element's page, else from its engine; null when none.
TDibIG* Bitmap_Pagina(TPDAUIEngineElement& e, const char* nombre);

// The label that shows an element's value unit: "lblPolivalentDataItemUnits" or "lblUnits" in its
// parent, else "lblUnits" in the parent's parent; null when none. donde is the box it was in.
TPDAUIEngineElement* Etiqueta_Unidades(TPDAUIEngineElement& e, TPDAUIEngineElement** donde = nullptr);

// The short name of a unit in the user's language; empty for none.
DString Nombre_Unidad_Corto(int unidad);
