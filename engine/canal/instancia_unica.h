// Only one instance of the program runs in a program folder. The main program asks Ejecuta_CmdLine,
// before it makes anything and once the program folder is set, whether an instance of its main
// window's class runs already in that folder: the first start binds the user's instance socket
// (platform/instancia.h) and goes on; a later start hands its command line to
// the running instance through it, brings that instance to the front and ends. Files to open travel
// through the outside forwarding library QuorvPORT ("QuorvGPSPort_Init", "QuorvGPSPort_OpenFile").
//
// The running instance takes from the socket only what a second start or a requesting program may
// ask: messages 6050 and 6051, the raise frame, the open-file frame, and message 17698 with first
// parameter 2, or 15 and a transport of 0 to 1003. Anything else is dropped and logged. An open-file
// frame becomes, inside the process, the viewer's direct request 17698/6 with the path.
#pragma once
#include <cstdint>
#include <string>

#include "base/strings/dstring.h"
#include "platform/instancia.h"

namespace plat {
class TVentanaUI;
}

// The main window's class.
constexpr const char* kClaseVentanaPrincipal = "DOVUVOVUDAVOVURI";
// The messages a second start posts (no parameters).
constexpr uint32_t WM_KVX_RELOADMENU = 6050;
constexpr uint32_t WM_KVX_RELOADKEYS = 6051;

// The instance name of the class in the current program folder (plat::Clase_Carpeta): a second
// start reaches only an instance of its own program folder (--root).
std::string Clase_Instancia(const char* clase);

// True: no instance runs (this one now holds the socket), go on starting. False: the command line
// went to the running instance, end this process.
bool Ejecuta_CmdLine(const char16_t* linea, const char* clase);

// Whether the running instance takes a frame from the socket; false with the reason.
bool Trama_Instancia_Admitida(const plat::TTramaInstancia& t, DString& motivo);

// The main window the frames go to; those that come before it are kept (at most 16) and posted
// when it is set. Null: frames are kept again.
void Instancia_Pon_Ventana(plat::TVentanaUI* v);
// Stops serving the socket and removes it (the engine interface's destruction).
void Instancia_Libera();
