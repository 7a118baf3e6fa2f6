/*
 * Shows the sound volume, lets the user raise, lower or mute it, and can close itself after a
 * quiet time. Button commands and the public up and down methods share one path through OnCommand
 * to Paso, which sets the UI engine's volume and then refreshes the page from it. Load and Paso
 * note the time in ultima_, and the timer measures the quiet time from there.
 */
#include "app/pages/page_volume.h"

#include <algorithm>
#include <cstdio>

#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "ui/elements/button/button.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/engine/engine/ui_engine.h"

TPageVolume::TPageVolume(TZelnorApp& app, bool auto_cierre) : app_(app), auto_cierre_(auto_cierre) {
    name = "pageVolume";
}

TPageVolume::~TPageVolume() = default;

void TPageVolume::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
                       TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    (void)app_;
    LoadPage(e, this, padre, "pageVolume");
    name = "pageVolume";
    auto busca = [&](const char* n) {
        TPDAUIEngineElement* x = FindElementByName(n, true);
        if (!x) {
            DString linea = "pageVolume: no element ";
            linea << n;
            RegistraComun(linea.c_str());
        }
        return x;
    };
    titulo_ = busca("lblTitle");
    subir_ = busca("btnVolumeUp");
    bajar_ = busca("btnVolumeDown");
    icono_ = busca("btnVolumeIcon");
    barra_ = busca("pgbVolumne");
    cancelar_ = busca("btnCancel");
    cargada_ = true;
    Update();
    // The bar carries the step size and Paso reads it back from there; kPaso serves directly when
    // the bar is missing or of another kind.
    if (auto* b = dynamic_cast<TPDAUIEngineElementProgressBar*>(barra_)) b->increment = kPaso;
    timerInterval = 25;
    // A page that closes itself hides its cancel button and runs the timer; any other page shows
    // the button and leaves the timer stopped.
    if (cancelar_) cancelar_->visible = !auto_cierre_;
    if (auto_cierre_) StartTimer();
    ultima_ = engine ? engine->GetElapsedMs() : 0;
}

void TPageVolume::Update() {
    if (!cargada_ || !engine) return;
    const int v = std::clamp(engine->GetSoundVolume(), 0, 100);
    const bool mudo = engine->GetSoundMute() != 0;
    if (auto* b = dynamic_cast<TPDAUIEngineElementProgressBar*>(barra_)) b->value = v;
    if (auto* b = dynamic_cast<TPDAUIEngineElementButton*>(icono_)) b->pressedLook = mudo ? 1 : 0;
    if (icono_) {
        char t[16];
        std::snprintf(t, sizeof t, "%d %%", v);
        icono_->label = mudo ? engine->TranslateText(DString("{G156}")) : DString(t);
    }
    // Muting disables both buttons. Otherwise each stops at its own end: at 100 only lowering is
    // possible, at 0 only raising.
    if (subir_) subir_->enabled = !mudo && v <= 99;
    if (bajar_) bajar_->enabled = !mudo && v > 0;
    Invalidate();
}

void TPageVolume::Paso(int signo) {
    if (!engine) return;
    // Noted before the mute test, so a step asked for while muted changes no volume but still
    // postpones the automatic close.
    ultima_ = engine->GetElapsedMs();
    if (engine->GetSoundMute()) return;
    const auto* b = dynamic_cast<TPDAUIEngineElementProgressBar*>(barra_);
    const int paso = b ? b->increment : kPaso;
    // The sum is clamped, so with a step of 10 a volume of 95 goes up to 100 and one of 5 goes
    // down to 0.
    engine->SetSoundVolume(std::clamp(engine->GetSoundVolume() + signo * paso, 0, 100));
    Update();
    engine->PlaySound(engine->skinSettings.soundClick, 0, 0);
}

void TPageVolume::VolumeUp() {
    TPDAUIEngineCommand c(nullptr, "volumeUp");
    OnCommand(c);
}
void TPageVolume::VolumeDown() {
    TPDAUIEngineCommand c(nullptr, "volumeDown");
    OnCommand(c);
}

void TPageVolume::OnTimer() {
    if (engine && engine->GetElapsedMs() - ultima_ > kEsperaCierre) {
        StopTimer();
        Close(1);
    }
}

void TPageVolume::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (c.command == "load") return;
    if (c.command == "mute") {
        if (engine) engine->SetSoundMute(engine->GetSoundMute() ? 0 : 1);
        Update();
    } else if (c.command == "volumeUp") {
        Paso(1);
    } else if (c.command == "volumeDown") {
        Paso(-1);
    } else if (c.command == "cancel") {
        Close(1);
    } else {
        c.handled = false;
    }
}
