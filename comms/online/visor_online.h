// What the remote-data providers and the store need of the viewer: the visible map rectangle, the
// Dropbox client it keeps across pages, and handing a command to the user interface. The viewer
// implements it; the defaults give no rectangle, keep a client of their own and hand nothing on,
// so that both clients work (without a map area and without the service's login page) until then.
#pragma once
#include <memory>

#include "base/strings/dstring.h"
#include "comms/web/dropbox.h"
#include "geodesy/rect_coord.h"

class IVisorOnline {
  public:
    virtual ~IVisorOnline() = default;
    // The geographic rectangle of the visible map at factor 1.0; false when the view has none.
    virtual bool Rect_Visible(TRectCoord&) { return false; }
    // The Dropbox client (null: none yet); the viewer owns the one it is given.
    virtual TClienteDropbox* Cliente_Dropbox() { return dropbox_.get(); }
    virtual void Pon_Cliente_Dropbox(TClienteDropbox* cliente) { dropbox_.reset(cliente); }
    // Queues a command for the user interface (its number and text).
    virtual void Avisa_EjecutaComanda(int, const char*) {}

  private:
    std::unique_ptr<TClienteDropbox> dropbox_;
};

// "&lat1=", "&lon1=", "&lat2=", "&lon2=" of the visible rectangle's two corners in degrees with six
// decimals; empty without a viewer or a rectangle.
DString Parametros_Rect_Visible(IVisorOnline* visor);
