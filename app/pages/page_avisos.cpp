/*
 * Builds two pages from named layouts and lets the page timer drive them. Load finds the elements,
 * fills them in and starts the timer. The battery page repeats Update on each tick, and its "load"
 * command sets the flag without which Update never closes it. The lock page does its work in Load,
 * where it changes the engine's lock flags and the display power; its one tick only closes the
 * page.
 */
#include "app/pages/page_avisos.h"

#include <cmath>

#include "app/pages/elementos_pagina.h"
#include "app/shell/zelnor_app.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

// An empty title label takes the program's name.
void Titulo_Por_Defecto(TPDAUIEngine* e, TPDAUIEngineElement* titulo) {
    if (e && titulo && titulo->label.IsEmpty()) titulo->label = e->skinSettings.applicationName;
}

}  // namespace

// ---- battery low ---------------------------------------------------------------------------------------

TPageBatteryLow::TPageBatteryLow(TZelnorApp& app) : app_(app) { name = "pageBatteryLow"; }

TPageBatteryLow::~TPageBatteryLow() = default;

void TPageBatteryLow::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                           TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    // With a node or a stream the base class reads the page from it: the elements are not looked
    // up and no timer starts.
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageBatteryLow");
    name = "pageBatteryLow";
    titulo_ = FindElementByName("lblTitle", true);
    img_baja_ = FindElementByName("imgImageLow", true);
    img_critica_ = FindElementByName("imgImageCritical", true);
    mensaje_ = FindElementByName("lblMessage", true);
    sub_baja_ = FindElementByName("lblSubMessageLow", true);
    sub_critica_ = FindElementByName("lblSubMessageCritical", true);
    ok_ = FindElementByName("btnOk", true);
    Titulo_Por_Defecto(engine, titulo_);
    Update();
    timerInterval = 1000;
    StartTimer();
}

void TPageBatteryLow::Update() {
    double v = -1;
    // A level that can't be read or isn't finite becomes -1. That is neither critical nor above
    // 10, so the low warning stays up.
    if (!app_.Engine().Campo_Global(kCampoBateria, v) || !std::isfinite(v)) v = -1;
    // 5 is still critical and 5.5 is only low. From there up to 10 the page stays open with the
    // low picture, and 10.5 closes it.
    const bool critica = v >= 0 && v <= 5;
    Pon_Visible(img_baja_, !critica);
    Pon_Visible(sub_baja_, !critica);
    Pon_Visible(img_critica_, critica);
    Pon_Visible(sub_critica_, critica);
    // Closed only once it has been shown: a level above 10 at load waits for the first tick.
    if (!critica && v > 10 && mostrada_) Close(1);
    Relayout();
    Invalidate();
}

void TPageBatteryLow::OnTimer() { Update(); }

void TPageBatteryLow::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (c.command == "load") {
        mostrada_ = true;
    } else if (c.command == "ok") {
        Close(1);
    } else if (c.command == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}

// ---- the screen lock ------------------------------------------------------------------------------------

TPageBlocker::TPageBlocker(TZelnorApp& app, int modo, const DString& texto1, const DString& texto2,
                           const DString& texto3, const DString& texto4)
    : app_(app), modo_(modo), textos_{texto1, texto2, texto3, texto4} {
    name = "pageBlocker";
}

TPageBlocker::~TPageBlocker() = default;

void TPageBlocker::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
                        TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageBlocker");
    name = "pageBlocker";
    titulo_ = FindElementByName("lblTitle", true);
    candado_ = FindElementByName("imgLock", true);
    texto_ = FindElementByName("lblText", true);
    subtexto_ = FindElementByName("lblSubtext", true);
    Titulo_Por_Defecto(engine, titulo_);
    // A mode outside the five leaves the lock, the display and the texts as they are.
    if (!engine || modo_ < kBloquea || modo_ > kDespierta) return;
    // The caller's own text wins; an empty one gives the translation of the id.
    auto mensaje = [&](const DString& dado, const char* id) {
        return dado.IsEmpty() ? engine->TranslateText(DString(id)) : dado;
    };
    switch (modo_) {
        case kBloquea:
        case kBloqueaApaga:
            Pon_Texto(texto_, mensaje(textos_[0], "{R205}"));
            Pon_Texto(subtexto_, DString());
            // Closing the page does not undo these flags: the lock lasts until a page in an
            // unlocking mode clears them.
            engine->inputLocked = 1;
            engine->screenOff = modo_ == kBloqueaApaga ? 1 : 0;
            if (modo_ == kBloqueaApaga) app_.Engine().SetVideoPower(false, true);
            break;
        case kRecuerda:
            Pon_Texto(texto_, mensaje(textos_[1], "{R203}"));
            // A reminder of its own replaces the layout's hint; the default one keeps it.
            if (!textos_[1].IsEmpty()) Pon_Texto(subtexto_, DString());
            break;
        case kDesbloquea:
        case kDespierta:
            Pon_Texto(texto_, mensaje(textos_[2], "{R215}"));
            Pon_Texto(subtexto_, DString());
            // The flags are cleared before the display comes on, so the screen is already unlocked
            // when it lights up.
            engine->inputLocked = 0;
            engine->screenOff = 0;
            if (modo_ == kDespierta) {
                // The first frame the display shows is the present one.
                Relayout();
                engine->Repaint(1);
                app_.Engine().SetVideoPower(true, false);
            }
            break;
    }
    timerInterval = kEspera;
    StartTimer();
}

void TPageBlocker::OnTimer() {
    // The timer repeats, so it is stopped first: one tick, one Close.
    StopTimer();
    Close(1);
}

void TPageBlocker::OnCommand(TPDAUIEngineCommand& c) {
    // Only "load" is taken. The page has no command that closes it early.
    c.handled = c.command == "load";
}
