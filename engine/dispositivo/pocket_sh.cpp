#include "engine/dispositivo/pocket_sh.h"

#include <mutex>
#include <vector>

#include "platform/caja_mensaje.h"
#include "platform/energia.h"
#include "platform/files.h"
#include "platform/libreria.h"
#include "platform/tarjetas.h"
#include "platform/window/ventana_ui.h"

namespace {

std::mutex g_m;
TPocketSH g_sh;

template <typename F>
void Liga(void* modulo, F& entrada, const char* nombre) {
    entrada = modulo ? reinterpret_cast<F>(plat::Libreria_Funcion(modulo, nombre)) : nullptr;
}

void Rellena(TEstadoEnergiaSistema& s, const plat::TEstadoEnergia& e) {
    s = TEstadoEnergiaSistema{};
    s.linea_ac = e.linea_externa;
    s.flag_bateria = e.flag_bateria;
    s.porcentaje_bateria = e.porcentaje;
    // No backup battery on this system.
    s.flag_reserva = plat::kSinBateria;
}

// The core library's power and disk functions, in this system's form.
int Estado_Energia_Sistema(TEstadoEnergiaSistema* s, int) {
    plat::TEstadoEnergia e;
    if (!s || !plat::Estado_Energia(e)) return 0;
    Rellena(*s, e);
    return 1;
}

int Estado_Energia_Sistema2(TEstadoEnergiaSistema2* s, uint32_t tamano, int) {
    plat::TEstadoEnergia e;
    if (!s || tamano < sizeof(TEstadoEnergiaSistema2) || !plat::Estado_Energia(e)) return 0;
    *s = TEstadoEnergiaSistema2{};
    Rellena(*s, e);
    if (e.hay_temperatura) s->temperatura_decimas = e.temperatura_decimas;
    return 1;
}

int Espacio_Libre_Disco(const char* carpeta, uint64_t* libre_usuario, uint64_t* total,
                        uint64_t* libre_total) {
    uint64_t u = 0, t = 0, l = 0;
    if (!carpeta || !plat::Espacio_Libre(carpeta, u, t, l)) return 0;
    if (libre_usuario) *libre_usuario = u;
    if (total) *total = t;
    if (libre_total) *libre_total = l;
    return 1;
}

void Liga_Todo(TPocketSH& s) {
    s = TPocketSH{};
    s.ligado = true;
    s.aygshell = plat::Libreria_Carga("aygshell.dll");
    s.note_prj = plat::Libreria_Carga("note_prj.dll");
    Liga(s.aygshell, s.SHDoneButton, "SHDoneButton");
    Liga(s.aygshell, s.SHSipPreference, "SHSipPreference");
    Liga(s.aygshell, s.SHInitDialog, "SHInitDialog");
    Liga(s.aygshell, s.SHFullScreen, "SHFullScreen");
    Liga(s.aygshell, s.SHRecognizeGesture, "SHRecognizeGesture");
    Liga(s.aygshell, s.SHHandleWMSettingChange, "SHHandleWMSettingChange");
    Liga(s.aygshell, s.SHCreateMenuBar, "SHCreateMenuBar");
    Liga(s.aygshell, s.SHSetAppKeyWndAssoc, "SHSetAppKeyWndAssoc");
    Liga(s.note_prj, s.FindFirstFlashCard, "FindFirstFlashCard");
    Liga(s.note_prj, s.FindNextFlashCard, "FindNextFlashCard");
    s.GetSystemPowerStatusEx = &Estado_Energia_Sistema;
    s.GetSystemPowerStatusEx2 = &Estado_Energia_Sistema2;
    s.GetDiskFreeSpaceExW = &Espacio_Libre_Disco;
}

}  // namespace

struct TBusquedaTarjetas {
    std::vector<std::string> tarjetas;
    size_t siguiente = 0;
};

TPocketSH& PocketSH_Init() {
    std::lock_guard<std::mutex> g(g_m);
    if (!g_sh.ligado) Liga_Todo(g_sh);
    return g_sh;
}

void PocketSH_Libera() {
    std::lock_guard<std::mutex> g(g_m);
    plat::Libreria_Libera(g_sh.aygshell);
    plat::Libreria_Libera(g_sh.note_prj);
    g_sh = TPocketSH{};
}

int PocketSH_SipPreference(plat::TVentanaUI* v, TEstadoSIP estado) {
    TPocketSH& s = PocketSH_Init();
    if (s.SHSipPreference && s.SHSipPreference(v, estado)) return 1;
    if (!s.SipShowIM) return 0;
    if (estado == SIP_ARRIBA) return s.SipShowIM(1);
    if (estado == SIP_ABAJO) return s.SipShowIM(0);
    return 0;
}

int PocketSH_InitDialog(TInicioDialogo& d) {
    TPocketSH& s = PocketSH_Init();
    return s.SHInitDialog && s.SHInitDialog(&d) ? 1 : 0;
}

int PocketSH_FullScreen(plat::TVentanaUI* v, uint32_t flags) {
    TPocketSH& s = PocketSH_Init();
    if (s.SHFullScreen) return s.SHFullScreen(v, flags) ? 1 : 0;
    if (v) v->Muestra(plat::VISTA_PANTALLA);
    return 0;
}

int PocketSH_SipGetInfo(TInfoSIP& info) {
    TPocketSH& s = PocketSH_Init();
    return s.SipGetInfo && s.SipGetInfo(&info) ? 1 : 0;
}

int PocketSH_SetAppKeyWndAssoc(uint8_t tecla, plat::TVentanaUI* v) {
    TPocketSH& s = PocketSH_Init();
    return s.SHSetAppKeyWndAssoc ? s.SHSetAppKeyWndAssoc(tecla, v) : 0;
}

TBusquedaTarjetas* PocketSH_FindFirstFlashCard(TTarjetaEncontrada& t) {
    PocketSH_Init();
    auto* b = new TBusquedaTarjetas;
    plat::Lista_Tarjetas(b->tarjetas);
    if (!PocketSH_FindNextFlashCard(b, t)) {
        delete b;
        return nullptr;
    }
    return b;
}

int PocketSH_FindNextFlashCard(TBusquedaTarjetas* b, TTarjetaEncontrada& t) {
    if (!b || b->siguiente >= b->tarjetas.size()) return 0;
    t.nombre = b->tarjetas[b->siguiente++];
    return 1;
}

void PocketSH_FindCloseFlashCard(TBusquedaTarjetas* b) {
    delete b;
}

void PocketSH_FreeAygshell() {
    std::lock_guard<std::mutex> g(g_m);
    if (!g_sh.aygshell) return;
    plat::Libreria_Libera(g_sh.aygshell);
    g_sh.aygshell = nullptr;
    g_sh.SHDoneButton = nullptr;
    g_sh.SHSipPreference = nullptr;
    g_sh.SHInitDialog = nullptr;
    g_sh.SHFullScreen = nullptr;
    g_sh.SHRecognizeGesture = nullptr;
    g_sh.SHHandleWMSettingChange = nullptr;
    g_sh.SHCreateMenuBar = nullptr;
    g_sh.SHSetAppKeyWndAssoc = nullptr;
}

int PocketSH_GetSystemPowerStatusEx(TEstadoEnergiaSistema& e, bool actualiza) {
    TPocketSH& s = PocketSH_Init();
    return s.GetSystemPowerStatusEx && s.GetSystemPowerStatusEx(&e, actualiza) ? 1 : 0;
}

int PocketSH_GetSystemPowerStatusEx2(TEstadoEnergiaSistema2& e, uint32_t tamano, bool actualiza) {
    TPocketSH& s = PocketSH_Init();
    return s.GetSystemPowerStatusEx2 && s.GetSystemPowerStatusEx2(&e, tamano, actualiza) ? 1 : 0;
}

int PocketSH_GetDiskFreeSpaceEx(const char* carpeta, uint64_t* libre_usuario, uint64_t* total,
                                uint64_t* libre_total) {
    TPocketSH& s = PocketSH_Init();
    return s.GetDiskFreeSpaceExW && s.GetDiskFreeSpaceExW(carpeta, libre_usuario, total, libre_total) ? 1 : 0;
}

bool PocketSH_CheckAygshell() {
    if (PocketSH_Init().aygshell) return true;
    const std::string carpeta = plat::Carpeta_Programa();
    const std::string dummy = carpeta + "/aygshell_dummy.so", real = carpeta + "/aygshell.so";
    if (!plat::Existe(dummy.c_str()) || plat::Existe(real.c_str())) return false;
    return plat::Copia(dummy.c_str(), real.c_str(), true);
}

int MessageBox_Char(plat::TVentanaUI*, const char* texto, const char* titulo, int estilo) {
    return plat::Caja_Mensaje_Sistema(texto, titulo, estilo);
}
