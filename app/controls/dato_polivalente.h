// TUserControlPolivalentDataItem: one data field chosen by its id ("campo"), as its value and unit,
// or through a richer child for the fields that have one (the battery-style bar of 98 and 2103,
// the speed-limit sign of 99). The long press raises its context-menu command.
#pragma once
#include "app/controls/control_app.h"

class TPDAUIEngineElementProgressBar;

class TUserControlPolivalentDataItem : public TUserControlApp {
  public:
    explicit TUserControlPolivalentDataItem(TZelnorApp& app);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
    bool OnLongPress(int x, int y, bool& handled) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    int campo = -1;
    // The background as the layout left it.
    int fondo_cargado = 0;
    TColorIG color_cargado;

  private:
    void Crea_Hijo();
    // The fields whose child fills itself.
    bool Hijo_Propio() const;

    TPDAUIEngineElement* etiqueta_ = nullptr;
    TPDAUIEngineElementProgressBar* barra_ = nullptr;
};
