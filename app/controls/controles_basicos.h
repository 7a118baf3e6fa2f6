// The small user controls: the battery level, the current speed (normal and big) and the speed
// limit of the road at the current position.
#pragma once
#include "app/controls/control_app.h"

class TPDAUIEngineElementProgressBar;
class TPDAUIEngineElementImageList;

class TUserControlBattery : public TUserControlApp {
  public:
    explicit TUserControlBattery(TZelnorApp& app);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    // Nothing at all when the device has no battery information ("General"/"BatteryType" not 0);
    // otherwise the external-power icon or the level bar.
    void Paint(IDC& dc, int x, int y) override;

    int Relayouts() const { return relayouts_; }

  private:
    TPDAUIEngineElement* icono_ = nullptr;
    TPDAUIEngineElementProgressBar* barra_ = nullptr;
    int relayouts_ = 0;
};

// The receiver's state (field 330) as one picture of the image list "imlSatellite".
class TUserControlSatellites : public TUserControlApp {
  public:
    explicit TUserControlSatellites(TZelnorApp& app);
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;

  private:
    TPDAUIEngineElementImageList* lista_ = nullptr;
};

// The current speed; red and bordered while the speed is highlighted or above the next speed
// camera's limit. The big form differs only by its layout.
class TUserControlVelocityBig : public TUserControlApp {
  public:
    explicit TUserControlVelocityBig(TZelnorApp& app, const char* tipo = "usercontrol/usercontrolVelocityBig");
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;

  private:
    TPDAUIEngineElement* valor_ = nullptr;
};

class TUserControlVelocity : public TUserControlVelocityBig {
  public:
    explicit TUserControlVelocity(TZelnorApp& app) : TUserControlVelocityBig(app, "usercontrol/usercontrolVelocity") {}
};

class TPageSpeedAlert;

// The map gadget's field that stands for the next camera's limit.
constexpr int kCampoLimiteCamara = 352;

// The speed limit at the current position. Alert types ("TiempoReal"/"SpeedAlertType"): 0 never
// shown, 2 and 3 disable the labels while over the limit (the skin's disabled look is the alert),
// 4 pushes the speed-alert page until the speed is back at or below the limit.
class TUserControlMaxVelocity : public TUserControlApp {
  public:
    explicit TUserControlMaxVelocity(TZelnorApp& app);
    ~TUserControlMaxVelocity() override;
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    void Paint(IDC& dc, int x, int y) override;
    TPDAUIEngineElement* HitTest(int x, int y) override;
    void OnTimer() override;

    // Recomputes the flags and the labels' texts from the engine.
    void Update();

    // The limit's field; for the map gadget's child of field 352 the next camera's limit, which
    // the viewer's camera record holds.
    int campo = 99;
    bool Visible() const { return visible_; }
    bool Over() const { return over_; }
    // The alert page while one exists (not yet shown, or shown and not yet closed).
    TPageSpeedAlert* Alerta() const;

  private:
    TPDAUIEngineElement* pequenya_ = nullptr;
    TPDAUIEngineElement* grande_ = nullptr;
    bool visible_ = false;
    bool over_ = false;
    // The alert page: owned until it is shown, then the engine's; the handle forgets it once it
    // closes or leaves the stack.
    struct TAlerta;
    TAlerta* alerta_ = nullptr;
};
