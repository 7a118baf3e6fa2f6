// TQuorvGPSEngineInterface: the engine's front door. The main program embeds one and drives the
// engine through it: construct, Inicializa0, Inicializa2_hWnd, Inicializa (the compatibility
// handshake, which runs Inicializa1), Inicializa2, the host callbacks and the command vectors,
// OnTimerBeat for as long as the program runs, Close, destroy. The engine-wide globals are made by
// the constructor (the library's load) and released by the destructor, so a second interface starts
// the engine again. Everything runs on the main window's thread.
#pragma once
#include <cstdint>

#include "base/dates/temps.h"
#include "base/strings/dstring.h"
#include "engine/engine_library.h"
#include "engine/hooks/datos_engine.h"
#include "engine/hooks/visor_engine.h"
#include "engine/interfaz/callbacks_host.h"
#include "settings/config/config.h"

class TRegistraGPS;
class TVectorComandas;
class TUnidades;

// The build-option mask both sides must agree on.
constexpr int kMaskDefineEngine = 282;

// The order the command vectors are read in: the single-layout menus, then the others, then the keys.
constexpr int kOrdenMenusEngine[7] = {3, 4, 5, 0, 1, 2, 6};

// The five structure sizes of the handshake, in its order.
enum : int { TAM_DATOS, TAM_VISOR, TAM_ENGINEINTERFACE, TAM_TEMPS_UTC, TAM_CONFIG, kNumTamanyosEngine };

class TQuorvGPSEngineInterface {
  public:
    TQuorvGPSEngineInterface();
    ~TQuorvGPSEngineInterface();
    TQuorvGPSEngineInterface(const TQuorvGPSEngineInterface&) = delete;
    TQuorvGPSEngineInterface& operator=(const TQuorvGPSEngineInterface&) = delete;

    // Before any window: code page, log, settings, folders, automatic night mode.
    void Inicializa0();
    // The main window (also the dialog owner), the module instance and the viewer's window.
    void Inicializa2_hWnd(plat::TVentanaUI* principal, void* instancia, plat::TVentanaUI* ventana_visor);
    // Compiled on the caller's side: its own sizes, mask and version against the engine's.
    bool Inicializa(DString& error) {
        const uint32_t t[kNumTamanyosEngine] = {
            static_cast<uint32_t>(sizeof(IDatosEngine)), static_cast<uint32_t>(sizeof(IVisorEngine)),
            static_cast<uint32_t>(sizeof(TQuorvGPSEngineInterface)), static_cast<uint32_t>(sizeof(TTempsUTC)),
            static_cast<uint32_t>(sizeof(TConfig))};
        return Inicializa_Compatible(t, kMaskDefineEngine, QUORV_ENGINE_VERSION, error);
    }
    // The handshake's comparison against what the caller was built with, then Inicializa1.
    bool Inicializa_Compatible(const uint32_t tamanyos[kNumTamanyosEngine], int mask, const char* version,
                               DString& error);
    // Code pages, downloads, hardware library, language, datums, projections, colours, time zone,
    // viewer and hub, resources library.
    bool Inicializa1(DString& error);
    // Plug-ins, protocols, the PNG plug-in's presence and the raster cache's size.
    bool Inicializa2(DString& error);
    void InitPlugIns();
    void OnTimerBeat();
    // Releases the device resources; the flag has no effect.
    void Close(bool forzado = false);

    // The seven command vectors read again, in the main program's order.
    void ReloadMenus();

    void RegistraGPS2(DString texto, bool hora);
    void Log(const char* texto, bool hora);

    IVisorEngine* Visor() const { return visor_; }
    IDatosEngine* Datos() const { return datos_; }
    uint32_t Tamanyo_Registrado(int i) const { return tamanyos_[i]; }
    TVectorComandas* Comandas(int i) const { return comandas_[i]; }
    TCallbacksHost& Callbacks() { return callbacks_; }

    // ---- the host callbacks and the dialog answers ----
    // Also the data hub's, through which the viewer's messages go.
    void SetCallbackMessageBox(TCallbackMessageBox f, void* c) {
        callbacks_.SetCallbackMessageBox(f, c);
        if (datos_) datos_->Pon_Caja_Mensaje(f, c);
    }
    void SetCallbackProperties(TCallbackProperties f, void* c) { callbacks_.SetCallbackProperties(f, c); }
    void SetCallbackListas(TCallbackListas f, void* c) { callbacks_.SetCallbackListas(f, c); }
    void SetCallbackFileOpen(TCallbackFileOpen f, void* c) { callbacks_.SetCallbackFileOpen(f, c); }
    void SetCallbackInputText(TCallbackInputText f, void* c) { callbacks_.SetCallbackInputText(f, c); }
    void SetCallbackAskRadio(TCallbackAskRadio f, void* c) { callbacks_.SetCallbackAskRadio(f, c); }
    void SetCallbackAskGeoCode(TCallbackAskGeoCode f, void* c) { callbacks_.SetCallbackAskGeoCode(f, c); }
    void SetCallbackActuChecks(TCallbackSimple f, void* c) { callbacks_.SetCallbackActuChecks(f, c); }
    void SetCallbackObjetoSelecc(TCallbackSimple f, void* c) { callbacks_.SetCallbackObjetoSelecc(f, c); }
    void SetCallbackActuScreen(TCallbackSimple f, void* c) { callbacks_.SetCallbackActuScreen(f, c); }
    void SetCallbackInvalidate(TCallbackInvalidate f, void* c) { callbacks_.SetCallbackInvalidate(f, c); }
    void SetCallbackDatosModif(TCallbackDatosModif f, void* c) { callbacks_.SetCallbackDatosModif(f, c); }
    void SetCallbackQuit(TCallbackSimple f, void* c) { callbacks_.SetCallbackQuit(f, c); }
    void SetCallbackClosePage(TCallbackClosePage f, void* c) { callbacks_.SetCallbackClosePage(f, c); }
    void SetCallbackFotoViews(TCallbackFotoViews f, void* c) { callbacks_.SetCallbackFotoViews(f, c); }
    void SetCallbackTextViews(TCallbackTextViews f, void* c) { callbacks_.SetCallbackTextViews(f, c); }
    void SetCallbackSkinChanged(TCallbackSimple f, void* c) { callbacks_.SetCallbackSkinChanged(f, c); }
    void SetCallbackLanguageChanged(TCallbackSimple f, void* c) {
        callbacks_.SetCallbackLanguageChanged(f, c);
    }
    void SetCallbackGetUIEngineMemoryUsed(TCallbackMemoriaUI f, void* c) {
        callbacks_.SetCallbackGetUIEngineMemoryUsed(f, c);
    }
    void SetCallBackChangeUITheme(TCallbackTemaUI f, void* c) { callbacks_.SetCallBackChangeUITheme(f, c); }
    void SetCallBackEjecutaComanda(TCallbackEjecutaComanda f, void* c) {
        callbacks_.SetCallBackEjecutaComanda(f, c);
    }
    void SetCallBackCPU100mode(TCallbackCPU100 f, void* c) { callbacks_.SetCallBackCPU100mode(f, c); }
    void SetCallBackZoomToItModal(TCallbackSimple f, void* c) { callbacks_.SetCallBackZoomToItModal(f, c); }
    void SetCallBackWakeUp(TCallbackWakeUp f, void* c) { callbacks_.SetCallBackWakeUp(f, c); }
    void EndMessageBox(int boton) { callbacks_.EndMessageBox(boton); }
    void EndInputText(int resultado, const char* texto) { callbacks_.EndInputText(resultado, texto); }
    void EndAskRadio(int resultado, int indice) { callbacks_.EndAskRadio(resultado, indice); }
    void EndAskGeoCode(int resultado, TGeoCode& lugar) { callbacks_.EndAskGeoCode(resultado, lugar); }
    void EndProperties(TElementoGPS* e, int resultado) { callbacks_.EndProperties(e, resultado); }
    void EndLists(TElementoGPS* l, int resultado, TElementoGPS* elegido) {
        callbacks_.EndLists(l, resultado, elegido);
    }
    void EndFileOpen(int resultado, const char* ruta, int tipo) {
        callbacks_.EndFileOpen(resultado, ruta, tipo);
    }

  private:
    static int CalcMaskDefineC() { return kMaskDefineEngine; }
    static const char* GetVersionAppDll() { return QUORV_ENGINE_VERSION; }
    void Vision_Nocturna_Automatica();

    IVisorEngine* visor_ = nullptr;
    IDatosEngine* datos_ = nullptr;
    TConfig* config_ = nullptr;
    TRegistraGPS* log_ = nullptr;
    TVectorComandas* comandas_[7] = {};
    TUnidades* unidades_ = nullptr;
    uint32_t tamanyos_[kNumTamanyosEngine] = {};
    bool video_power_hold_ = false;
    plat::TVentanaUI* ventana_visor_ = nullptr;
    TCallbacksHost callbacks_;
    // How far the start has gone, for what the destructor undoes: 1 the subsystems above the
    // settings started (Inicializa0), 2 code pages and downloads (Inicializa1).
    int etapa_ = 0;
};

// The interface while one exists (engine code without one at hand reaches the viewer and hub by it).
TQuorvGPSEngineInterface* EngineInterface();
// The main window, the module instance and the dialog-owner window (Inicializa2_hWnd); null before.
plat::TVentanaUI* Ventana_Principal_Engine();
void* Instancia_Engine();
plat::TVentanaUI* Ventana_Dialogos_Engine();
void Pon_Ventana_Dialogos_Engine(plat::TVentanaUI* v);
// The resources library's handle; null when not loaded.
void* Libreria_Recursos_Engine();
