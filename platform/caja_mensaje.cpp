/*
 * Answers message boxes from a script or through SDL, depending on a process-wide mode.
 * Caja_Mensaje_Sistema first records the text and reads the mode, then tries Caja_SDL on a
 * desktop, and otherwise takes the next scripted answer or the default button. One mutex covers
 * the mode, the script and the record, and is not held while a desktop box waits for the user. The
 * script lasts across calls, so answers left over serve later boxes.
 */
#include "platform/caja_mensaje.h"

#include <SDL.h>
#include "platform/carga_tardia.h"

#include <deque>
#include <mutex>

namespace plat {

namespace {

std::mutex g_m;
bool g_escritorio = false;
std::deque<int> g_guion;
std::vector<std::string> g_mostradas;

const char* Texto_Boton(int id) {
    switch (id) {
        case kIDOK:
            return "OK";
        case kIDCANCEL:
            return "Cancel";
        case kIDABORT:
            return "Abort";
        case kIDRETRY:
            return "Retry";
        case kIDIGNORE:
            return "Ignore";
        case kIDYES:
            return "Yes";
        case kIDNO:
            return "No";
    }
    return "";
}

// -1 when SDL cannot show it.
int Caja_SDL(const char* texto, const char* titulo, int estilo) {
    const std::vector<int> botones = Botones_Caja(estilo);
    const int defecto = Boton_Defecto_Caja(estilo);
    bool con_cancelar = false;
    for (int id : botones) con_cancelar |= id == kIDCANCEL;
    // Without Cancel the last button stands for escape: No in a yes/no box, Ignore in
    // abort/retry/ignore, OK when it is alone.
    const int escape = con_cancelar ? kIDCANCEL : botones.back();
    std::vector<SDL_MessageBoxButtonData> datos;
    for (int id : botones) {
        SDL_MessageBoxButtonData b{};
        b.buttonid = id;
        b.text = Texto_Boton(id);
        if (id == defecto) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (id == escape) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        datos.push_back(b);
    }
    const int icono = estilo & 0xF0;
    SDL_MessageBoxData caja{};
    // The icon codes are compared whole, since 0x30 contains the bits of 0x10 and 0x20; a question
    // icon ends up as information.
    caja.flags = icono == kMB_ICONSTOP          ? SDL_MESSAGEBOX_ERROR
                 : icono == kMB_ICONEXCLAMATION ? SDL_MESSAGEBOX_WARNING
                                                : SDL_MESSAGEBOX_INFORMATION;
    caja.title = titulo;
    caja.message = texto;
    caja.numbuttons = static_cast<int>(datos.size());
    // Taken once the vector is full, because a push_back could move its storage.
    caja.buttons = datos.data();
    int elegido = -1;
    if (plat::Sdl().SDL_ShowMessageBox(&caja, &elegido) != 0) return -1;
    // Closed without a button: as the escape key.
    return elegido < 0 ? escape : elegido;
}

}  // namespace

std::vector<int> Botones_Caja(int estilo) {
    switch (estilo & 0xF) {
        case kMB_OKCANCEL:
            return {kIDOK, kIDCANCEL};
        case kMB_ABORTRETRYIGNORE:
            return {kIDABORT, kIDRETRY, kIDIGNORE};
        case kMB_YESNOCANCEL:
            return {kIDYES, kIDNO, kIDCANCEL};
        case kMB_YESNO:
            return {kIDYES, kIDNO};
        case kMB_RETRYCANCEL:
            return {kIDRETRY, kIDCANCEL};
    }
    return {kIDOK};
}

int Boton_Defecto_Caja(int estilo) {
    const std::vector<int> b = Botones_Caja(estilo);
    // A default beyond the set falls back to the first button: 0x101 (OK and Cancel, second
    // button) gives Cancel, 0x204 (yes/no, third button) gives Yes.
    const size_t i = (estilo & kMB_DEFBUTTON3) ? 2 : (estilo & kMB_DEFBUTTON2) ? 1 : 0;
    return i < b.size() ? b[i] : b[0];
}

int Caja_Mensaje_Sistema(const char* texto, const char* titulo, int estilo) {
    const char* t = texto ? texto : "";
    const char* c = titulo ? titulo : "";
    bool escritorio;
    {
        std::lock_guard<std::mutex> g(g_m);
        g_mostradas.push_back(std::string(c) + ": " + t);
        escritorio = g_escritorio;
    }
    if (escritorio) {
        const int r = Caja_SDL(t, c, estilo);
        if (r >= 0) return r;
    }
    std::lock_guard<std::mutex> g(g_m);
    if (g_guion.empty()) return Boton_Defecto_Caja(estilo);
    // The scripted value is returned as it stands, whatever buttons the style has.
    const int r = g_guion.front();
    g_guion.pop_front();
    return r;
}

void Pon_Cajas_Sistema_Escritorio(bool escritorio) {
    std::lock_guard<std::mutex> g(g_m);
    g_escritorio = escritorio;
}

void Pon_Guion_Cajas_Sistema(const std::vector<int>& respuestas) {
    std::lock_guard<std::mutex> g(g_m);
    g_guion.assign(respuestas.begin(), respuestas.end());
}

std::vector<std::string> Cajas_Sistema_Mostradas() {
    std::lock_guard<std::mutex> g(g_m);
    return g_mostradas;
}

void Vacia_Cajas_Sistema() {
    std::lock_guard<std::mutex> g(g_m);
    // The desktop mode stays as it was set.
    g_mostradas.clear();
    g_guion.clear();
}

}  // namespace plat
