// TVisorOnlineApp: what the online pages hand their clients as the viewer. The engine's viewer
// gives the visible map rectangle, and the commands a client asks for (the service's login page)
// go to the application's dispatcher; the Dropbox client is the viewer's, so a login outlives the
// page.
#pragma once
#include "comms/online/visor_online.h"

class TZelnorApp;

class TVisorOnlineApp : public IVisorOnline {
  public:
    explicit TVisorOnlineApp(TZelnorApp& app) : app_(app) {}
    bool Rect_Visible(TRectCoord& r) override;
    void Avisa_EjecutaComanda(int comanda, const char* texto) override;
    TClienteDropbox* Cliente_Dropbox() override;
    void Pon_Cliente_Dropbox(TClienteDropbox* cliente) override;

  private:
    TZelnorApp& app_;
};
