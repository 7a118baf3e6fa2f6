#include "app/pages/page_main.h"

#include "app/dialogs/page_viewers.h"
#include "app/pages/data/page_arbol_datos.h"
#include "app/pages/page_map.h"
#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "ui/engine/engine/ui_engine.h"

namespace {
// The frames of the layout: boxes whose id names the page they host.
constexpr const char* kFrameMapa = "pageMap";
constexpr const char* kFrameArbol = "pageArbolDeDatos";
// The application's broadcasts that the data tree follows.
constexpr const char* kDatosModificados = "quorvEngine_datosModificados";
constexpr const char* kObjetoSeleccionado = "quorvEngine_cambiadoObjetoSeleccionado";
// The map page's refresh, in ms.
constexpr unsigned kRefresco = 1000;
}  // namespace

TPageMain::TPageMain(TZelnorApp& app) : app_(app) {
    name = "pageMain";
}

void TPageMain::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
                     TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageMain");
    name = "pageMain";
    timerInterval = kRefresco;
    Relayout();
    frames_.Vacia();
    map_ = nullptr;
    arbol_ = nullptr;
    VectorP<TPDAUIEngineElement> todos(5, 5, false);
    CollectElements(todos);
    for (int i = 0; i < todos.Num_Elem(); ++i) {
        TPDAUIEngineElement* f = todos.Elem(i);
        auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(f);
        if (!caja || f == this) continue;
        TPDAUIEngineElementPage* alojada = nullptr;
        if (f->name == kFrameArbol) {
            // The viewer's whole tree, its own element the first row, without the button bar.
            auto* arbol = new TPageArbolDeDatos(app_, app_.Engine().Elemento_Visor(), TPageArbolDeDatos::kExplora,
                                                nullptr, false, DString(), true);
            arbol->buttonBar = false;
            arbol_ = arbol;
            alojada = arbol;
        } else if (f->name == kFrameMapa) {
            map_ = new TPageMap(app_);
            alojada = map_;
        } else {
            continue;
        }
        frames_.Inserta(f);
        if (f->width > f->height) alojada->landscapeOnly = 1;
        else alojada->portraitOnly = 1;
        caja->AddChild(alojada, nullptr, nullptr);
        if (engine) engine->ShowPage(alojada, caja);
    }
}

TPDAUIEngineElementPage* TPageMain::Alojada(TPDAUIEngineElement* frame) {
    if (map_ && map_->parent == frame) return map_;
    if (arbol_ && arbol_->parent == frame) return arbol_;
    return nullptr;
}

void TPageMain::Reload() {
    TPDAUIEngine* e = engine;
    TPDAUIEngineElement* padre = parent;
    Detach();
    Load(e, this, padre, nullptr);
    SetBounds(left, top, width, height);
    Invalidate();
}

bool TPageMain::OnMouseWheel(int x, int y, int delta) {
    if (map_) return map_->OnMouseWheel(x, y, delta);
    return TPDAUIEngineElementBox::OnMouseWheel(x, y, delta);
}

bool TPageMain::OnKeyDown(int, bool&, bool&) {
    // The map page's key-down does nothing: keys never move the focus here.
    return false;
}

bool TPageMain::IsAnimating() {
    return map_ != nullptr;
}

void TPageMain::OnTimer() {
    app_.UpdateAutoNightMode();
    RefreshMapPage();
}

void TPageMain::RefreshMapPage() {
    if (map_) map_->RefreshControls();
    Invalidate();
}

void TPageMain::Envia(const char* comando, TPDAUIEngineElement* emisor) {
    TPDAUIEngineCommand c(emisor, comando);
    OnCommand(c);
}

void TPageMain::Empuja(TPDAUIEngineElementPage* pagina, const char* fin) {
    // No sender: the engine makes the closing page the close command's sender, which is how the
    // step's end tells the page that answered.
    pagina->endCommand = TPDAUIEngineCommand(nullptr, fin);
    if (engine) engine->ShowPage(pagina, nullptr);
}

void TPageMain::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    const bool paso = t == "load" || t == "showPageAdvice" || t == "showPageAdviceEnd" || t == "showPageRadars" ||
                      t == "showPageRadarsEnd" || t == "showPageInitialSteps" || t == "showPageInitialStepsEnd";
    if (paso) {
        pasos.Anyade(t);
        c.handled = true;
    }
    if (t == "load") {
        StartTimer();
        if (map_) map_->RefreshControls();
        Invalidate();
        Envia("showPageAdvice", this);
        app_.Engine().Carga_AutoOpen2();
    } else if (t == "showPageAdvice") {
        TPDAUIEngineElementPage* aviso =
            Config_LeeBool("Windows", "Show_Warning", true) ? app_.Factory().Advice(app_) : nullptr;
        // Without the advice page the start goes on as with the advice switched off.
        if (aviso) Empuja(aviso, "showPageAdviceEnd");
        else Envia("showPageAdviceEnd", nullptr);
    } else if (t == "showPageAdviceEnd") {
        // Declined: the advice page closed with "cancel" as its answer.
        auto* aviso = dynamic_cast<TPageAdvice*>(c.sender);
        if (aviso && aviso->answer == "cancel") {
            if (!app_.Engine().PreparaCierre()) return;
            app_.Engine().Log("----> SHUTDOWN TPageMain::OnCommand showPageAdviceEnd");
            app_.RequestExit();
            Close(1);
            return;
        }
        Envia("showPageRadars", this);
    } else if (t == "showPageRadars") {
        Envia("showPageRadarsEnd", this);
    } else if (t == "showPageRadarsEnd") {
        Envia("showPageInitialSteps", this);
    } else if (t == "showPageInitialSteps") {
        const DString pasos_iniciales =
            Config_LeeString("Windows", "UIPageInitialSteps",
                             "stepShowContinueOrNewNavigation,stepShowPageIdioma:first,stepNavigateTo:previous");
        TPDAUIEngineElementPage* p =
            pasos_iniciales.IsEmpty() ? nullptr : app_.Factory().InitialSteps(app_, pasos_iniciales);
        if (p) Empuja(p, "showPageInitialStepsEnd");
        else Envia("showPageInitialStepsEnd", this);
    } else if (paso) {
        // "showPageInitialStepsEnd": the start-up sequence is over.
    } else if (t == "splitterMoved" || t == "pageSizeChanged") {
        UpdateFrameOrientation();
        c.handled = true;
    } else if (t == "repaint") {
        Invalidate();
        c.handled = true;
    } else if (t == "refresh" && engine && engine->shuttingDown) {
        Close(1);
        c.handled = true;
    } else if (map_ || arbol_) {
        // The application's data broadcasts reach only the stacked pages: the framed tree gets
        // them here, before the map page.
        if (arbol_ && (t == kDatosModificados || t == kObjetoSeleccionado)) {
            TPDAUIEngineCommand copia(c.sender, t.c_str());
            arbol_->OnCommand(copia);
        }
        if (map_) map_->OnCommand(c);
        else c.handled = t == kDatosModificados || t == kObjetoSeleccionado;
    } else {
        // Not taken either: a key's engine command goes on to the command hook.
        c.handled = c.taken = false;
    }
}

void TPageMain::UpdateFrameOrientation() {
    for (int i = 0; i < frames_.Num_Elem(); ++i) {
        TPDAUIEngineElement* f = frames_.Elem(i);
        TPDAUIEngineElementPage* p = f == nullptr ? nullptr : Alojada(f);
        if (!p) continue;
        if (f->width > f->height) {
            if (!p->landscapeOnly && !keepLayoutOnRotation) {
                p->landscapeOnly = 1;
                p->portraitOnly = 0;
                p->Reload();
                p->parent = f;
                return;
            }
        } else if (!p->portraitOnly && !keepLayoutOnRotation) {
            p->portraitOnly = 1;
            p->landscapeOnly = 0;
            p->Reload();
            p->parent = f;
            return;
        }
    }
}
