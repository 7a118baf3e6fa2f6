// TPageLoading: the progress of a slow operation, read from its monitor once a second: the title,
// the message, the monitor's text, a bar (or a busy picture when the operation has no measure) and
// a cancel button that asks the monitor to stop.
#pragma once
#include "base/strings/dstring.h"
#include "ui/elements/page/page.h"

class TZelnorApp;
class TMonitorProc;

class TPageLoading : public TPDAUIEngineElementPage {
  public:
    TPageLoading(TZelnorApp& app, bool cierra_al_acabar, bool pantalla_completa);
    ~TPageLoading() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnTimer() override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    TMonitorProc* monitor = nullptr;  // not owned
    DString message;
    DString title;  // empty: the application's title
    bool cancelled = false;
    bool closeWhenDone = false;
    bool fullScreenFlag = false;

  private:
    void Refresca();

    TZelnorApp& app_;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElement* lblMessage_ = nullptr;
    TPDAUIEngineElement* lblMessageVariable_ = nullptr;
    TPDAUIEngineElement* pgbProgressBar_ = nullptr;
    TPDAUIEngineElement* imageAnimatedBox_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};
