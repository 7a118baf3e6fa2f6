// TVisorOnlineApp: what the online pages hand their clients as the viewer. The engine's viewer
// gives the visible map rectangle, and the commands a client asks for (the service's login page)
// go to the application's dispatcher; the Dropbox client lives as long as the page.
#pragma once
#include "comms/online/visor_online.h"

class TZelnorApp;

class TVisorOnlineApp : public IVisorOnline {
  public:
    explicit TVisorOnlineApp(TZelnorApp& app) : app_(app) {}
    bool Rect_Visible(TRectCoord& r) override;
    void Avisa_EjecutaComanda(int comanda, const char* texto) override;

  private:
    TZelnorApp& app_;
};
