// TPagePolivalentData: the full-screen pages of live data values. Each page of the panel list (panel
// 1 on) is a clone of one of the layout's five template boxes, its "fieldContainer" places filled
// with field boxes in order; the slider shows one page at a time and the values repaint every 200 ms.
// A long press on a value opens its context menu, whose commands go to the dispatcher.
#pragma once
#include <memory>

#include "ui/elements/page/page.h"

class TZelnorApp;
class TVectorComandas;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementMenu;
class TPDAUIEngineElementSliderBox;

class TPagePolivalentData : public TPDAUIEngineElementPage {
  public:
    static constexpr unsigned kRefresco = 200;

    explicit TPagePolivalentData(TZelnorApp& app);
    ~TPagePolivalentData() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    bool OnLongPress(int x, int y, bool& handled) override;
    void OnTimer() override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // The dispatcher's command 193 with the page on top: the next page, closing at the wrap.
    void ChangeView();
    void BuildPages();
    int ShownIndex() const;
    // The field id an element stands for: its own value element's or the one inside it; 0 for none.
    static int Campo_De(TPDAUIEngineElement* e);

  private:
    void Mueve(bool siguiente);
    void Refresca_Botones();
    void Menu_Contextual(TPDAUIEngineCommand& c);
    void Elegido(TPDAUIEngineCommand& c);
    TPDAUIEngineElement* Caja_Campo(int campo);

    TZelnorApp& app_;
    std::unique_ptr<TVectorComandas> comandas_;
    TPDAUIEngineElement* titulo_ = nullptr;
    TPDAUIEngineElementSliderBox* slider_ = nullptr;
    TPDAUIEngineElement* plantillas_[5] = {};
    TPDAUIEngineElement* plantilla_campo_ = nullptr;
    TPDAUIEngineElement* anterior_ = nullptr;
    TPDAUIEngineElement* siguiente_ = nullptr;
    TPDAUIEngineElement* cancelar_ = nullptr;
    TPDAUIEngineElement* mapa_ = nullptr;
    TPDAUIEngineElementMenu* menu_ = nullptr;
};
