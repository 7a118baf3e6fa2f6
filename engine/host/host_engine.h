// THostEngine: the engine's caller until the application shell exists. It runs the start-up in the
// order the engine requires (construct, Inicializa0, main window, Inicializa2_hWnd, Inicializa,
// Inicializa2, the 24 host callbacks, the seven command vectors), beats on demand and closes
// (Close, then destruction). Its main window is headless unless asked otherwise; the dialogs it is
// asked for are logged and answered as cancelled, message boxes go to the system's box.
#pragma once
#include <memory>

#include "base/strings/dstring.h"
#include "engine/interfaz/engine_interface.h"
#include "platform/window/ventana_ui.h"

class THostEngine {
  public:
    explicit THostEngine(int backend = plat::VENTANA_HEADLESS);
    ~THostEngine();
    THostEngine(const THostEngine&) = delete;
    THostEngine& operator=(const THostEngine&) = delete;

    // The whole start-up; false with the message the caller shows. The engine stays constructed
    // either way until Cierra.
    bool Arranca(DString& error);
    // One periodic refresh.
    void Latido() {
        if (engine_) engine_->OnTimerBeat();
    }
    // Close, destruction and the window; nothing when not started.
    void Cierra();

    TQuorvGPSEngineInterface* Engine() const { return engine_.get(); }
    plat::TVentanaUI* Ventana() const { return ventana_; }
    // What the command vectors' reading said (a missing list is not an error of the start-up).
    const DString& Aviso_Menus() const { return aviso_menus_; }
    // A procedure that sees the main window's messages first (the map page of a host above the
    // engine); true when it handled the message.
    using ProcPrevio = bool (*)(void* dato, uint32_t mensaje, intptr_t p1, intptr_t p2);
    // The size of the viewer class the caller installed, for the engine's compatibility check
    // (by default the bare root viewer's).
    void Pon_Tamanyo_Visor(uint32_t t) { tamanyo_visor_ = t; }
    void Pon_Proc_Previo(ProcPrevio f, void* dato) {
        proc_previo_ = f;
        dato_previo_ = dato;
    }
    bool Proc_Previo(uint32_t mensaje, intptr_t p1, intptr_t p2) {
        return proc_previo_ && proc_previo_(dato_previo_, mensaje, p1, p2);
    }

  private:
    void Registra_Callbacks();

    int backend_;
    bool hub_propio_ = false;  // the hub factory was installed here
    std::unique_ptr<TQuorvGPSEngineInterface> engine_;
    plat::TVentanaUI* ventana_ = nullptr;
    DString aviso_menus_;
    uint32_t tamanyo_visor_ = static_cast<uint32_t>(sizeof(TVisorRaiz));
    ProcPrevio proc_previo_ = nullptr;
    void* dato_previo_ = nullptr;
};
