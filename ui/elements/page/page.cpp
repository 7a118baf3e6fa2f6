#include "ui/elements/page/page.h"

#include "graphics/bitmaps/dib_ig.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"

TPDAUIEngineElementPage::TPDAUIEngineElementPage() { tag = "page"; }

TPDAUIEngineElementPage::~TPDAUIEngineElementPage() {
    // The timer list goes with the page; the base must not look for it afterwards.
    timerRegistered = false;
    resourceManager.Clear();
}

void TPDAUIEngineElementPage::Load(TPDAUIEngine* e, TPDAUIEngineElementPage*, TPDAUIEngineElement* padre,
                                   TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, this, padre, nodo, flujo);
    resourceManager.SetEngine(e);
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    skinCargado_ = s->name;
    temaCargado_ = s->theme;
    landscapeCargado_ = s->landscape;
    escalaCargada_ = s->scale;
}

void TPDAUIEngineElementPage::Paint(IDC& dc) {
    const int estado = GetEstado();
    TRectIG r(left, top, left + width, top + height);
    TRectIG dentro = r;
    borders[estado].DeflateRect(dentro);
    backgrounds[estado].Paint(dc, dentro);
    borders[estado].Paint(dc, r);
}

void TPDAUIEngineElementPage::Detach() {
    focused = nullptr;
    pointerTarget = nullptr;
    for (auto*& t : tracking) t = nullptr;
    keyDownTarget = nullptr;
    popups.Vacia(false);
    timers.Vacia();
    timerRegistered = false;
    page = nullptr;
    engine = nullptr;
}

void TPDAUIEngineElementPage::Close(int resultado) {
    markedForClosing = 1;
    result = static_cast<uint8_t>(resultado);
    Invalidate();
}

TPDAUIEngineElementPage* TPDAUIEngineElementPage::Raiz() {
    TPDAUIEngineElementPage* p = this;
    while (p->parent && p->parent->page && p->parent->page != p) p = p->parent->page;
    return p;
}

void TPDAUIEngineElementPage::SetFocus(TPDAUIEngineElement* e, int forzar) {
    if (parent && parent->page && parent->page != this) {
        parent->page->SetFocus(e, forzar);
        return;
    }
    if (markedForClosing) return;
    if (!forzar && avoidChangeFocus) return;
    if (e == focused) return;
    TPDAUIEngineElement* antes = focused;
    focused = e;
    if (antes) antes->Invalidate();
    if (e) {
        e->Invalidate();
        e->ScrollIntoView();
    }
}

bool TPDAUIEngineElementPage::Califica(TPDAUIEngineElement* e) {
    return e && e != this && e->isFocusable && e->IsShownInParent();
}

void TPDAUIEngineElementPage::FocusNext() {
    if (parent && parent->page && parent->page != this) {
        parent->page->FocusNext();
        return;
    }
    VectorP<TPDAUIEngineElement> lista(10, 10, false);
    CollectElements(lista);
    const int n = lista.Num_Elem();
    if (!focused) {
        for (int i = 0; i < n; ++i)
            if (Califica(lista.Elem(i))) {
                SetFocus(lista.Elem(i), 0);
                return;
            }
        return;
    }
    const int p = lista.Indice(focused);
    if (p < 0 || p == n - 1) {
        for (int i = 0; i < n; ++i)
            if (Califica(lista.Elem(i))) {
                SetFocus(lista.Elem(i), 0);
                return;
            }
        return;
    }
    for (int k = 1; k < n; ++k) {
        TPDAUIEngineElement* e = lista.Elem((p + k) % n);
        if (Califica(e)) {
            SetFocus(e, 0);
            return;
        }
    }
}

void TPDAUIEngineElementPage::FocusPrevious() {
    if (parent && parent->page && parent->page != this) {
        parent->page->FocusPrevious();
        return;
    }
    VectorP<TPDAUIEngineElement> lista(10, 10, false);
    CollectElements(lista);
    const int n = lista.Num_Elem();
    if (!focused) {
        for (int i = n - 1; i >= 0; --i)
            if (Califica(lista.Elem(i))) {
                SetFocus(lista.Elem(i), 0);
                return;
            }
        return;
    }
    const int p = lista.Indice(focused);
    if (p <= 0) {
        for (int i = n - 1; i >= 0; --i)
            if (Califica(lista.Elem(i))) {
                SetFocus(lista.Elem(i), 0);
                return;
            }
        return;
    }
    for (int k = 1; k < n; ++k) {
        TPDAUIEngineElement* e = lista.Elem((p - k + n) % n);
        if (Califica(e)) {
            SetFocus(e, 0);
            return;
        }
    }
}

// Outside a table box the Up and Down keys move as Left and Right do.
void TPDAUIEngineElementPage::FocusUp() { FocusPrevious(); }

void TPDAUIEngineElementPage::FocusDown() { FocusNext(); }

void TPDAUIEngineElementPage::AddPopup(TPDAUIEngineElement* e) {
    TPDAUIEngineElementPage* raiz = Raiz();
    raiz->popups.Inserta(e);  // a null element is a container error
    e->focusToRestore = raiz->focused ? raiz->focused->id : 0;
    if (e->isFocusable) {
        raiz->SetFocus(e, 0);
        return;
    }
    VectorP<TPDAUIEngineElement> lista(10, 10, false);
    e->CollectElements(lista);
    for (int i = 0; i < lista.Num_Elem(); ++i)
        if (lista.Elem(i)->isFocusable) {
            raiz->SetFocus(lista.Elem(i), 0);
            return;
        }
}

void TPDAUIEngineElementPage::ClosePopup(TPDAUIEngineElement* e) {
    TPDAUIEngineElementPage* raiz = Raiz();
    if (!raiz->popups.Elimina_Ptr(e)) return;
    if (e->focusToRestore) {
        TPDAUIEngineElement* antes = raiz->FindById(e->focusToRestore);
        if (!antes) {
            VectorP<TPDAUIEngineElement> lista(10, 10, false);
            raiz->CollectElements(lista);
            for (int i = 0; i < lista.Num_Elem() && !antes; ++i) antes = lista.Elem(i)->FindById(e->focusToRestore);
        }
        if (antes) raiz->SetFocus(antes, 0);
    }
    raiz->Invalidate();
}

void TPDAUIEngineElementPage::CloseAllPopups() {
    TPDAUIEngineElementPage* raiz = Raiz();
    while (raiz->popups.Num_Elem() > 0) raiz->ClosePopup(raiz->popups.Elem(raiz->popups.Num_Elem() - 1));
}

bool TPDAUIEngineElementPage::MustReload() {
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    return s->name != skinCargado_ || s->theme != temaCargado_ || s->landscape != landscapeCargado_ ||
           s->scale != escalaCargada_;
}

void TPDAUIEngineElementPage::Reload() {
    TPDAUIEngine* e = engine;
    TPDAUIEngineElement* padre = parent;
    Detach();
    Load(e, this, padre, nullptr);
    TranslateLabel();
    TPDAUIEngineCommand load(nullptr, "load");
    OnCommand(load);
    Relayout();
    reloadPending = 0;
}
