// The system message box, for messages that have no window of the user interface to go through
// (start-up failures, the engine's boxes before or outside the main window). Two forms: a desktop
// box through SDL, and headless (the default), which never blocks: it records "title: text" and
// answers from a script, else with the style's default button. A desktop box that SDL cannot show
// is answered the headless way.
#pragma once
#include <string>
#include <vector>

namespace plat {

// Button sets (the low four bits of the style), icons and default buttons, as the device numbers them.
constexpr int kMB_OK = 0x0;
constexpr int kMB_OKCANCEL = 0x1;
constexpr int kMB_ABORTRETRYIGNORE = 0x2;
constexpr int kMB_YESNOCANCEL = 0x3;
constexpr int kMB_YESNO = 0x4;
constexpr int kMB_RETRYCANCEL = 0x5;
constexpr int kMB_ICONSTOP = 0x10;
constexpr int kMB_ICONQUESTION = 0x20;
constexpr int kMB_ICONEXCLAMATION = 0x30;
constexpr int kMB_ICONINFORMATION = 0x40;
constexpr int kMB_DEFBUTTON2 = 0x100;
constexpr int kMB_DEFBUTTON3 = 0x200;
// Answers.
constexpr int kIDOK = 1;
constexpr int kIDCANCEL = 2;
constexpr int kIDABORT = 3;
constexpr int kIDRETRY = 4;
constexpr int kIDIGNORE = 5;
constexpr int kIDYES = 6;
constexpr int kIDNO = 7;

// Shows the box and answers the button chosen.
int Caja_Mensaje_Sistema(const char* texto, const char* titulo, int estilo);
// Desktop boxes (true) or headless ones (false, the default).
void Pon_Cajas_Sistema_Escritorio(bool escritorio);
// The headless answers, used in order; when they run out the style's default button answers.
void Pon_Guion_Cajas_Sistema(const std::vector<int>& respuestas);
// Every box shown so far, "title: text" each, and forgetting them with the script.
std::vector<std::string> Cajas_Sistema_Mostradas();
void Vacia_Cajas_Sistema();
// The buttons of a style, in order; the answer of the default one.
std::vector<int> Botones_Caja(int estilo);
int Boton_Defecto_Caja(int estilo);

}  // namespace plat
