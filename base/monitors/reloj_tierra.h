// The busy indicator around short waits on the user-interface thread: the main program's own
// indicator when it registered one, else the system's wait cursor.
#pragma once
#include "platform/cursor.h"

// The main program's indicator: called on the user-interface thread, on = shown.
using TCallbackRelojTierra = void (*)(void* host, bool on);

class TRelojTierra {
public:
    explicit TRelojTierra(bool mostrar = true);
    ~TRelojTierra();
    TRelojTierra(const TRelojTierra&) = delete;
    TRelojTierra& operator=(const TRelojTierra&) = delete;

    // Shows the indicator unless it is shown already; alternate selects the application-starting
    // cursor when the system cursor is used. Does nothing off the user-interface thread.
    void Activa(bool alternativo = false);
    // Hides it: the first indicator to hide wins, nested ones find it hidden.
    void Desactiva();

    // Registered when the main window exists, removed with (null, null) when it is destroyed.
    static void SetCallbackRelojTierra(TCallbackRelojTierra cb, void* host);
    // Forgets the shown state and the time of the last hide (engine restart, tests).
    static void Reinicia_Estado();

private:
    plat::TCursor cursor_previo = plat::TCursor::Ninguno;
};
