#include "app/dialogs/page_loading.h"

#include <cmath>

#include "app/shell/zelnor_app.h"
#include "base/monitors/monitor_proc.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"

TPageLoading::TPageLoading(TZelnorApp& app, bool cierra_al_acabar, bool pantalla_completa)
    : closeWhenDone(cierra_al_acabar), fullScreenFlag(pantalla_completa), app_(app) {
    name = "pageLoading";
}

TPageLoading::~TPageLoading() = default;

void TPageLoading::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                        TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageLoading");
    name = "pageLoading";
    lblTitle_ = FindElementByName("lblTitle", true);
    lblMessage_ = FindElementByName("lblMessage", true);
    lblMessageVariable_ = FindElementByName("lblMessageVariable", true);
    pgbProgressBar_ = FindElementByName("pgbProgressBar", true);
    imageAnimatedBox_ = FindElementByName("imageAnimatedBox", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    TranslateLabel();
    Refresca();
    if (fullScreenFlag) {
        const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
        const int m = static_cast<int>(5.0f * s->scale);
        left = top = m;
        width = s->width - 2 * m;
        height = s->height - 2 * m;
        minimumWidth = minimumHeight = 0;
        maximumWidth = maximumHeight = 9999;
        Relayout();
        Invalidate();
    }
    timerInterval = 1000;
    StartTimer();
}

void TPageLoading::Refresca() {
    if (markedForClosing || !lblTitle_) return;
    lblTitle_->label = !title.IsEmpty() ? title : (engine ? engine->skinSettings.applicationName : DString());
    lblMessage_->label = message;
    lblMessage_->visible = !lblMessage_->label.IsEmpty();
    auto* barra = dynamic_cast<TPDAUIEngineElementProgressBar*>(pgbProgressBar_);
    if (monitor) {
        lblMessageVariable_->label = monitor->Texto_Proceso(true);
        const int paso = monitor->n_hecho.load();
        if (paso == -2) {
            // Busy without a measure: the picture, never the bar.
            imageAnimatedBox_->visible = true;
            pgbProgressBar_->visible = false;
        } else if (paso == -1) {
            imageAnimatedBox_->visible = pgbProgressBar_->visible = false;
        } else {
            pgbProgressBar_->visible = true;
            imageAnimatedBox_->visible = false;
            if (barra) {
                const float pc = monitor->Porcentaje();
                int v = std::isfinite(pc) ? static_cast<int>(pc) : 0;
                if (v > barra->maximumValue) v = barra->maximumValue;
                if (v < barra->minimumValue) v = barra->minimumValue;
                barra->value = v;
            }
        }
        // Once cancelled the button stays hidden whatever the operation reports.
        btnCancel_->visible = paso != -1 && !cancelled;
    } else {
        lblMessageVariable_->label = DString();
        imageAnimatedBox_->visible = pgbProgressBar_->visible = btnCancel_->visible = false;
    }
    Relayout();
    Invalidate();
    if (monitor && monitor->acabado.load() && closeWhenDone) Close(1);
}

void TPageLoading::OnTimer() {
    Refresca();
}

void TPageLoading::OnCommand(TPDAUIEngineCommand& c) {
    if (c.command == "cancel") {
        cancelled = true;
        if (monitor) monitor->Cancelar();
        btnCancel_->visible = false;
        btnCancel_->Invalidate();
        c.handled = true;
        return;
    }
    c.handled = c.command == "load";
}
