// Two short-lived pages. TPageBatteryLow warns of a low or critical battery, reads the level once a
// second and closes itself once it has risen above 10 %. TPageBlocker changes the screen lock (input
// locked, display off) in one of five modes, says what happened and closes itself after a second.
#pragma once
#include "base/strings/dstring.h"
#include "ui/elements/page/page.h"

class TZelnorApp;

class TPageBatteryLow : public TPDAUIEngineElementPage {
  public:
    static constexpr int kCampoBateria = 98;

    explicit TPageBatteryLow(TZelnorApp& app);
    ~TPageBatteryLow() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnTimer() override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    void Update();

  private:
    TZelnorApp& app_;
    bool mostrada_ = false;
    TPDAUIEngineElement* titulo_ = nullptr;
    TPDAUIEngineElement* img_baja_ = nullptr;
    TPDAUIEngineElement* img_critica_ = nullptr;
    TPDAUIEngineElement* mensaje_ = nullptr;
    TPDAUIEngineElement* sub_baja_ = nullptr;
    TPDAUIEngineElement* sub_critica_ = nullptr;
    TPDAUIEngineElement* ok_ = nullptr;
};

class TPageBlocker : public TPDAUIEngineElementPage {
  public:
    // Lock; lock with the display off; the reminder that the screen is locked; unlock; wake and unlock.
    enum : int { kBloquea = 0, kBloqueaApaga = 1, kRecuerda = 2, kDesbloquea = 3, kDespierta = 4 };
    static constexpr unsigned kEspera = 1000;

    TPageBlocker(TZelnorApp& app, int modo, const DString& texto1, const DString& texto2, const DString& texto3,
                 const DString& texto4);
    ~TPageBlocker() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnTimer() override;
    void OnCommand(TPDAUIEngineCommand& c) override;
    bool IsAnimating() override { return true; }

    int Modo() const { return modo_; }

  private:
    TZelnorApp& app_;
    int modo_;
    DString textos_[4];
    TPDAUIEngineElement* titulo_ = nullptr;
    TPDAUIEngineElement* candado_ = nullptr;
    TPDAUIEngineElement* texto_ = nullptr;
    TPDAUIEngineElement* subtexto_ = nullptr;
};
