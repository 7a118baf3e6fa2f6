/*
 * Keeps the status page's bars, labels and buttons in line with the device. Load finds the
 * elements by name, settles the focus and the ways back, then makes a first update and starts the
 * timer that repeats it. Update reads each value afresh, so a command handler only acts and then
 * calls it to show the result. Two engines are involved: the application's gives the field values
 * and the recording state, the inherited UI engine gives sound, brightness and the page stack.
 */
#include "app/pages/page_status.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/pages/elementos_pagina.h"
#include "app/pages/page_main.h"
#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

// The same command number is queried for the recording state and executed with "1" or "0" to
// change it, so both uses must stay together.
constexpr int kCmdTraza = 202;

DString Porcentaje(int n) {
    char b[24];
    std::snprintf(b, sizeof b, "%d %%", n);
    return DString(b);
}

}  // namespace

TPageStatus::TPageStatus(TZelnorApp& app) : app_(app) { name = "pageStatus"; }

TPageStatus::~TPageStatus() = default;

// A missing element is logged by name and returned as null, so the code here tests an element
// before it dereferences it.
TPDAUIEngineElement* TPageStatus::Busca(const char* nombre) {
    TPDAUIEngineElement* e = FindElementByName(nombre, true);
    if (!e) {
        DString linea = "pageStatus: no element ";
        linea << nombre;
        RegistraComun(linea.c_str());
    }
    return e;
}

void TPageStatus::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
                       TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageStatus");
    name = "pageStatus";
    caja_bateria_ = Busca("boxBattery");
    barra_bateria_ = Busca("pgbBattery");
    barra_volumen_ = Busca("pgbVolume");
    barra_brillo_ = Busca("pgbBrightness");
    grabar_ = Busca("btnTrackRecord");
    pausa_ = Busca("btnTrackPause");
    barra_satelites_ = Busca("pgbSatellite");
    satelites_ = Busca("btnSatellite");
    etiqueta_bateria_ = Busca("lblBattery");
    etiqueta_volumen_ = Busca("lblVolume");
    etiqueta_brillo_ = Busca("lblBrightness");
    etiqueta_satelites_ = Busca("lblSatellite");
    silencio_ = Busca("imgVolumeMuted");
    cancelar_ = Busca("btnCancel");
    mapa_ = Busca("btnMap");
    caja_traza_ = Busca("boxTrack");
    caja_brillo_ = Busca("boxBrightness");
    if (focusFirstOnShow && engine) {
        // Either kind of mouse puts the first focus on the cancel button; without one it goes to
        // the satellite button.
        TPDAUIEngineElement* foco =
            engine->HasHardwareMouse() || engine->HasHardwareMouseTouchScreen() ? cancelar_ : satelites_;
        if (foco) SetFocus(foco, 0);
    }
    // Over the map page the way back is the map; over any other page both ways are offered.
    if (engine && engine->NumPages() > 1) {
        // This index is the page below when this page is on top. With the stack main, status,
        // other, it is 1 and holds this page itself, so the next line goes down to index 0.
        TPDAUIEngineElementPage* debajo = engine->PageAt(engine->NumPages() - 2);
        if (debajo == this && engine->NumPages() > 2) debajo = engine->PageAt(engine->NumPages() - 3);
        const bool sobre_mapa = dynamic_cast<TPageMain*>(debajo) != nullptr;
        Pon_Visible(mapa_, true);
        Pon_Visible(cancelar_, !sobre_mapa);
    }
    // Update returns at once while this is false, so it must be set before the first call.
    cargada_ = true;
    Update();
    timerInterval = 1000;
    StartTimer();
}

bool TPageStatus::Grabando() { return app_.Engine().EstadoComanda(kCmdTraza); }

void TPageStatus::Update() {
    if (!cargada_) return;
    TAppEngine& motor = app_.Engine();
    if (Config_LeeInt("General", "BatteryType", 0) != 0) {
        Pon_Visible(caja_bateria_, false);
    } else {
        Pon_Visible(caja_bateria_, true);
        TValCampo v;
        // A field without a value, or with one that is not finite, ends as level 255, for which
        // the label stays empty. Otherwise the sign only selects the charging animation and the
        // size is the percentage: -80 starts the animation and shows "80 %". The limit of 1e6
        // keeps the conversion to int in range.
        const double valor = motor.Val_Campo(98, v, false, false) ? v.AsDouble() : 255;
        const int nivel = std::isfinite(valor) ? static_cast<int>(std::min(1e6, std::fabs(valor))) : 255;
        if (barra_bateria_) {
            // On external power the bar runs its charging animation.
            if (valor <= 0) barra_bateria_->StartTimer();
            else {
                barra_bateria_->StopTimer();
                Pon_Barra(barra_bateria_, nivel);
            }
        }
        Pon_Texto(etiqueta_bateria_, nivel == 255 ? DString() : Porcentaje(nivel));
    }
    const int volumen = engine ? engine->GetSoundVolume() : 0;
    Pon_Barra(barra_volumen_, volumen);
    Pon_Texto(etiqueta_volumen_, Porcentaje(volumen));
    Pon_Visible(silencio_, engine && engine->GetSoundMute() != 0);

    // The default of 1 hides the brightness box, so it appears only when the setting is 0.
    if (Config_LeeInt("Windows", "UIBrightness", 1) != 0) {
        Pon_Visible(caja_brillo_, false);
    } else {
        // A negative brightness means there is no reading: the bar goes to 0 and the label is
        // emptied instead of showing a false percentage.
        const int brillo = engine ? engine->GetBrightness() : -1;
        Pon_Barra(barra_brillo_, brillo < 0 ? 0 : brillo);
        Pon_Texto(etiqueta_brillo_, brillo < 0 ? DString() : Porcentaje(brillo));
        Pon_Visible(caja_brillo_, true);
    }

    TValCampo recepcion;
    double r = motor.Val_Campo(363, recepcion, false, false) ? recepcion.AsDouble() : 0;
    // This has to come before the clamp, which would let a NaN through to the conversion to int,
    // where the result is undefined.
    if (!std::isfinite(r)) r = 0;
    const int pct = static_cast<int>(std::clamp(r, 0.0, 100.0));
    Pon_Barra(barra_satelites_, pct);
    Pon_Texto(etiqueta_satelites_, Porcentaje(pct));

    if (Config_LeeBool("Windows", "UIPageStatusHideTrackLogButtons", false)) {
        Pon_Visible(caja_traza_, false);
    } else {
        Pon_Visible(caja_traza_, true);
        const bool grabando = Grabando();
        // Interval mode 3 disables both buttons, yet their pressed looks still follow the
        // recording state.
        const bool activos = Config_LeeInt("TiempoReal", "Modo_Intervalo_Grabacion", 0) != 3;
        if (grabar_) {
            grabar_->pressed = grabando ? 1 : 0;
            grabar_->enabled = activos;
        }
        if (pausa_) {
            pausa_->pressed = grabando ? 0 : 1;
            pausa_->enabled = activos;
        }
    }
    // The boxes may have been shown or hidden above, so the layout is redone before the repaint.
    Relayout();
    Invalidate();
}

void TPageStatus::OnTimer() { Update(); }

void TPageStatus::OnCommand(TPDAUIEngineCommand& c) {
    // Taken as handled from the start; only the last branch, for an unknown command, takes it
    // back.
    c.handled = true;
    const struct {
        const char* nombre;
        int comanda;
    } kPaginas[] = {{"showPageBattery", 596}, {"showPageVolume", 562}, {"showPageBrightness", 187},
                    {"showPageSatellites", 232}};
    for (const auto& p : kPaginas)
        if (c.command == p.nombre) {
            app_.ExecuteUICommand(p.comanda, nullptr, -1, DString());
            return;
        }
    if (c.command == "load") return;
    if (c.command == "refresh") {
        Update();
    } else if (c.command == "trackRecord") {
        // The command runs only when it would change the state. Update follows in either case, so
        // exactly one of the two buttons ends up pressed, matching the real state.
        if (!Grabando()) app_.ExecuteUICommand(kCmdTraza, nullptr, -1, DString("1"));
        Update();
    } else if (c.command == "trackPause") {
        if (Grabando()) app_.ExecuteUICommand(kCmdTraza, nullptr, -1, DString("0"));
        Update();
    } else if (c.command == "gotoMap") {
        Close(1);
    } else if (c.command == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
