// The shell binding of the engine: the shell library ("aygshell.dll"), "note_prj.dll" and the core
// library's optional functions, bound on first use so that the engine and the main program start
// whatever the system offers. Each wrapper calls the bound function when present and otherwise falls
// back or answers failure. The core library's entries are this system's own platform code: the power
// status from the kernel's power-supply class and the free space of a file system; the input panel
// has no form here, so its entries stay empty. The storage cards are the user's mounted media.
#pragma once
#include <cstdint>
#include <string>

namespace plat {
class TVentanaUI;
}

// Input-panel states.
enum TEstadoSIP : int { SIP_ARRIBA = 0, SIP_ABAJO = 1, SIP_FORZAR_ARRIBA = 2, SIP_SIN_CAMBIO = 3 };

// A dialog's set-up as the shell's SHInitDialog takes it.
struct TInicioDialogo {
    uint32_t mascara = 0;
    plat::TVentanaUI* dialogo = nullptr;
    uint32_t flags = 0;
};

// The input panel's place and state as SipGetInfo fills it.
struct TInfoSIP {
    uint32_t flags = 0;
    int x = 0, y = 0, ancho = 0, alto = 0;                          // the panel
    int x_libre = 0, y_libre = 0, ancho_libre = 0, alto_libre = 0;  // the screen it leaves free
};

// The system's power status. Unknown values are 255 (bytes) and all bits set (durations).
struct TEstadoEnergiaSistema {
    uint8_t linea_ac = 255;  // 0 off, 1 on
    uint8_t flag_bateria = 255;
    uint8_t porcentaje_bateria = 255;
    uint32_t vida_bateria = UINT32_MAX;
    uint32_t vida_total_bateria = UINT32_MAX;
    uint8_t flag_reserva = 255;
    uint8_t porcentaje_reserva = 255;
    uint32_t vida_reserva = UINT32_MAX;
    uint32_t vida_total_reserva = UINT32_MAX;
};
// The extended status adds the battery's measurements.
struct TEstadoEnergiaSistema2 : TEstadoEnergiaSistema {
    int32_t temperatura_decimas = 0;  // tenths of a degree Celsius; 0 when unknown
};

// A storage card found: its folder.
struct TTarjetaEncontrada {
    std::string nombre;
};
struct TBusquedaTarjetas;

// The binding record: filled on the first call of any wrapper.
struct TPocketSH {
    bool ligado = false;
    void* aygshell = nullptr;
    void* note_prj = nullptr;
    void* coredll = nullptr;  // the core library is the platform itself: never a module
    // The shell library's entries as a library of this system exports them.
    int (*SHDoneButton)(plat::TVentanaUI* v, uint32_t estado) = nullptr;
    int (*SHSipPreference)(plat::TVentanaUI* v, int estado) = nullptr;
    int (*SHInitDialog)(TInicioDialogo* d) = nullptr;
    int (*SHFullScreen)(plat::TVentanaUI* v, uint32_t flags) = nullptr;
    uint32_t (*SHRecognizeGesture)(void* info) = nullptr;
    int (*SHHandleWMSettingChange)(plat::TVentanaUI* v, intptr_t p1, intptr_t p2, void* info) = nullptr;
    int (*SHCreateMenuBar)(void* info) = nullptr;
    int (*SHSetAppKeyWndAssoc)(uint8_t tecla, plat::TVentanaUI* v) = nullptr;
    void* (*FindFirstFlashCard)(void* busqueda) = nullptr;
    int (*FindNextFlashCard)(void* handle, void* busqueda) = nullptr;
    int (*SipGetInfo)(TInfoSIP* info) = nullptr;
    int (*SipShowIM)(uint32_t flags) = nullptr;
    int (*GetSystemPowerStatusEx)(TEstadoEnergiaSistema* e, int actualiza) = nullptr;
    int (*GetSystemPowerStatusEx2)(TEstadoEnergiaSistema2* e, uint32_t tamano, int actualiza) = nullptr;
    int (*GetDiskFreeSpaceExW)(const char* carpeta, uint64_t* libre_usuario, uint64_t* total,
                               uint64_t* libre_total) = nullptr;
};

// The record, bound when it was not yet.
TPocketSH& PocketSH_Init();
// Frees the three libraries and forgets the binding, so that the next call binds again (shut-down, tests).
void PocketSH_Libera();

int PocketSH_SipPreference(plat::TVentanaUI* v, TEstadoSIP estado);
int PocketSH_InitDialog(TInicioDialogo& d);
// Without the shell's call the window is shown as the device's visible pop-up window, full screen,
// and 0 answers.
int PocketSH_FullScreen(plat::TVentanaUI* v, uint32_t flags);
int PocketSH_SipGetInfo(TInfoSIP& info);
int PocketSH_SetAppKeyWndAssoc(uint8_t tecla, plat::TVentanaUI* v);
// The storage cards one by one: the first (null when there is none), then the next ones (0 at the
// end). The caller closes the search.
TBusquedaTarjetas* PocketSH_FindFirstFlashCard(TTarjetaEncontrada& t);
int PocketSH_FindNextFlashCard(TBusquedaTarjetas* b, TTarjetaEncontrada& t);
void PocketSH_FindCloseFlashCard(TBusquedaTarjetas* b);
void PocketSH_FreeAygshell();

// 1 only when the entry is present and succeeds.
int PocketSH_GetSystemPowerStatusEx(TEstadoEnergiaSistema& e, bool actualiza);
int PocketSH_GetSystemPowerStatusEx2(TEstadoEnergiaSistema2& e, uint32_t tamano, bool actualiza);
int PocketSH_GetDiskFreeSpaceEx(const char* carpeta, uint64_t* libre_usuario, uint64_t* total,
                                uint64_t* libre_total);

// Whether the shell library is there; when it is not but "aygshell_dummy.dll" is in the program folder
// (and "aygshell.dll" is not), the dummy is copied under the library's name and true answers.
bool PocketSH_CheckAygshell();

// The system message box for 8-bit texts; the owner window is not used (boxes are modal to the program).
int MessageBox_Char(plat::TVentanaUI* propietaria, const char* texto, const char* titulo, int estilo);
