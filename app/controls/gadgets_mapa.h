// The small elements pages and controls build in code to show live navigation data:
// TGadgetArrowGoto points toward the destination, TGadgetNextManuobre shows the next manoeuvre's
// picture (or the destination arrow off-road), TGadgetPolivalentDataItem one data field as its text
// and unit or through a richer child element.
#pragma once
#include "app/controls/control_app.h"
#include "ui/elements/box/box.h"

class TZelnorApp;
class TDibIG;
class TPDAUIEngineElementProgressBar;

class TGadgetArrowGoto : public TPDAUIEngineElement {
  public:
    explicit TGadgetArrowGoto(TZelnorApp& app);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    // Nothing over the background while field 313 reads -360 (no destination).
    void Paint(IDC& dc, int x, int y) override;

    // The target square of the last paint with a picture (empty otherwise).
    TRectIG Destino() const { return destino_; }
    // Whether the last paint drew the arrow (with or without the picture).
    bool Pintada() const { return pintada_; }

  private:
    TZelnorApp* app_;
    TDibIG* flecha_ = nullptr;  // the skin's, not owned
    TRectIG destino_;
    bool pintada_ = false;
};

class TGadgetNextManuobre : public TPDAUIEngineElement {
  public:
    TGadgetNextManuobre(TZelnorApp& app, int campo);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void SetBounds(int left, int top, int width, int height) override;
    void Paint(IDC& dc, int x, int y) override;

    // Where the last paint put the manoeuvre's picture (empty when none); whether it was the small
    // off-road form with the destination arrow.
    TRectIG Imagen() const { return imagen_; }
    bool Pequenya() const { return pequenya_; }

  private:
    TZelnorApp* app_;
    TGadgetArrowGoto flecha_;
    int campo_;
    TRectIG imagen_;
    bool pequenya_ = false;
};

class TGadgetPolivalentDataItem : public TPDAUIEngineElementBox {
  public:
    TGadgetPolivalentDataItem(TZelnorApp& app, int campo, int opcion);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
    bool OnLongPress(int x, int y, bool& handled) override;

    int Campo() const { return campo_; }
    // The background as the load left it.
    int fondo_cargado = 0;
    TColorIG color_cargado;

  private:
    TZelnorApp* app_;
    int campo_;
    int opcion_;
    TPDAUIEngineElement* etiqueta_ = nullptr;
    TPDAUIEngineElementProgressBar* barra_ = nullptr;
};

// The child element that shows a field in a data item, for the fields that have one of their own
// (compass, graphs, arrow, manoeuvre, next info, map scale); null for the others.
TPDAUIEngineElement* Crea_Hijo_Dato(TZelnorApp& app, int campo, const TPDAUIEngineElement& dato);
// Field 19 in the coordinate system 32 grouped as the grid's zone, square and the two numbers;
// a text shorter than 10 characters comes back unchanged.
DString Agrupa_Posicion(const DString& texto);
// The long press of a data item: its context-menu command raised at the point when it has one.
bool Pulsacion_Menu_Contextual(TPDAUIEngineElement& e, int x, int y, bool& handled);
