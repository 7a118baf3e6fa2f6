// The application's small viewer pages: TPageTextViewer shows a text the engine or a page wants
// displayed (as a plain label, or in the signpost element), TPageAdvice the start-up safety notice
// with a tick box that stops it from being shown again, TPageImageViewer a picture to pan and zoom,
// TPageChooseLanguage the user-interface languages with their flags.
#pragma once
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "ui/elements/page/page.h"

class TPDAUIEngineElementImageZoomeableBox;
class TPDAUIEngineElementListBox;
class TZelnorApp;

class TPageTextViewer : public TPDAUIEngineElementPage {
  public:
    TPageTextViewer(TZelnorApp& app, const DString& titulo, const DString& texto, bool signpost);
    ~TPageTextViewer() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    bool OnMouseWheel(int x, int y, int delta) override;
    // "cancel" closes; "load" needs nothing. Other simple pages of the application share it.
    void OnCommand(TPDAUIEngineCommand& c) override;

    DString title;
    DString text;
    bool signpost = false;

  protected:
    TZelnorApp& app_;

  private:
    TPDAUIEngineElement* boxContainer_ = nullptr;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElement* lblText_ = nullptr;
    TPDAUIEngineElement* signpost_ = nullptr;
};

class TPageAdvice : public TPDAUIEngineElementPage {
  public:
    explicit TPageAdvice(TZelnorApp& app);
    ~TPageAdvice() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // "ok" or "cancel" once answered.
    DString answer;

  private:
    TZelnorApp& app_;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElement* lblAdvice_ = nullptr;
    TPDAUIEngineElement* chkCheckBox_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};

// The advice file's name for a language short name: "advice_NAME.txt", or "advice_en.txt" for a name
// that is empty or holds anything outside [A-Za-z0-9_-] (it becomes part of a path).
DString Fichero_Advice(const char* nombre_corto);

class TPageImageViewer : public TPDAUIEngineElementPage {
  public:
    TPageImageViewer(TZelnorApp& app, const TStringNomFitx& fichero, const DString& titulo);
    ~TPageImageViewer() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    bool OnMouseWheel(int x, int y, int delta) override;
    // A double tap is a wheel turn of the picture whose amount is the time between the two presses
    // (the engine's interval, in milliseconds).
    bool OnDoubleClick(int x, int y, int intervalo) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    DString title;
    TStringNomFitx file;

  private:
    TZelnorApp& app_;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElementImageZoomeableBox* imgImage_ = nullptr;
    TPDAUIEngineElement* lblZoom_ = nullptr;
};

class TPageChooseLanguage : public TPDAUIEngineElementPage {
  public:
    explicit TPageChooseLanguage(TZelnorApp& app);
    ~TPageChooseLanguage() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // The row of the language in use when the page opened, -1 for none.
    int initialIndex = -1;

  private:
    TZelnorApp& app_;
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};

// The zoom label's text: the zoom in percent, rounded, and " %" ("85 %").
DString Texto_Zoom(double zoom);
