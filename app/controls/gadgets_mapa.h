// The small elements pages and controls build in code to show live navigation data:
// TGadgetArrowGoto points toward the destination, TGadgetNextManuobre shows the next manoeuvre's
// picture (or the destination arrow off-road), TGadgetPolivalentDataItem one data field as its text
// and unit or through a richer child element.
#pragma once
#include "app/controls/control_app.h"
#include "base/containers/vector_templates.h"
#include "elements/campos/val_campo.h"
#include "ui/elements/box/box.h"
#include "ui/elements/list/combobox.h"

class TZelnorApp;
class TDibIG;
class TElementoGPS;
class TPDAUIEngineElementProgressBar;
class TUserControlMapInfoNext;
class TPDAUIEngineElementAutoFitLabel;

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
    TRectIG destino_{0, 0, 0, 0};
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
    TRectIG imagen_{0, 0, 0, 0};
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

// A combo box whose value and drop-down items a GPS element paints with its own property painter;
// the creating page fills the value list, one value per item.
class TGadgetElementoGPSAutoPintable : public TPDAUIEngineElementComboBox {
  public:
    TGadgetElementoGPSAutoPintable(TZelnorApp& app, TElementoGPS* elemento, int campo);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
    // An index outside the value list paints nothing.
    void PaintItem(IDC& dc, int l, int t, int r, int b, int indice, bool seleccionado, bool con_label) override;

    VectorP<TValCampo> valores{10, 10, true};

  private:
    TZelnorApp* app_;
    TElementoGPS* elemento_;  // not owned
    int campo_;
};

// The child element that shows a field in a data item, for the fields that have one of their own
// (compass, graphs, arrow, manoeuvre, next info, map scale); null for the others.
TPDAUIEngineElement* Crea_Hijo_Dato(TZelnorApp& app, int campo, const TPDAUIEngineElement& dato);
// An auto-fit label in the item's font and colours, filling it.
TPDAUIEngineElementAutoFitLabel* Etiqueta_Ajustable(const TPDAUIEngineElement& dato, int minimo);
// The next info a data item of field 318 holds: every line shown, no taps, bold 16.
TUserControlMapInfoNext* Crea_Info_Fija(TZelnorApp& app, const TPDAUIEngineElement& dato);
// The value's label and, below it, the level bar of the battery-style fields; the item becomes a
// table of one column and two rows. Answers the bar.
TPDAUIEngineElementProgressBar* Pon_Etiqueta_Y_Barra(TPDAUIEngineElementBox& dato, TPDAUIEngineElement* etiqueta);
// Field 19 in the coordinate system 32 grouped as the grid's zone, square and the two numbers;
// a text shorter than 10 characters comes back unchanged.
DString Agrupa_Posicion(const DString& texto);
// The long press of a data item: its context-menu command raised at the point when it has one.
bool Pulsacion_Menu_Contextual(TPDAUIEngineElement& e, int x, int y, bool& handled);
