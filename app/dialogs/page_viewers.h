// The application's small viewer pages: TPageTextViewer shows a text the engine or a page wants
// displayed (as a plain label, or in the signpost element), TPageAdvice the start-up safety notice
// with a tick box that stops it from being shown again.
#pragma once
#include "base/strings/dstring.h"
#include "ui/elements/page/page.h"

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
