// The time and input side of the engine: the tick with the element timers, the long press and the
// command queue, and the routing of pointer and wheel events to the pages.
#include <vector>

#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

constexpr int kLongPress = 600;
constexpr int kFeedback = 250;
constexpr int kDobleClick = 250;
constexpr int kMovimiento = 15;

TPointIG Relativo(TPDAUIEngineElement* e, int x, int y) {
    const TRectIG r = e->GetScreenRect();
    return TPointIG(x - r.left, y - r.top);
}

// The page marks that keep a page from closing while an event is delivered to it; the mark it had
// before comes back, so that a tick run from inside another event's handler keeps that one's.
class TRechazaCierre {
  public:
    explicit TRechazaCierre(TPDAUIEngineElementPage* p) : p_(p) {
        if (!p_) return;
        antes_ = p_->closeRefused;
        p_->closeRefused = 1;
    }
    ~TRechazaCierre() {
        if (p_) p_->closeRefused = antes_;
    }

  private:
    TPDAUIEngineElementPage* p_;
    decltype(TPDAUIEngineElementPage::closeRefused) antes_ = 0;
};

// Hands a double click or a wheel turn to the top page's last popup (which takes the capture) with
// the absolute point, else to its focused element with the point relative to it, else to the page
// with the absolute point; the page may not close meanwhile.
template <class F>
void A_Popup_Foco_O_Pagina(TPDAUIEngineElementPage* top, int x, int y, F entrega) {
    TRechazaCierre rc(top);
    if (top->popups.Num_Elem() > 0) {
        TPDAUIEngineElement* p = top->popups.Elem(top->popups.Num_Elem() - 1);
        top->pointerTarget = p;
        entrega(p, x, y);
    } else if (top->focused) {
        const TPointIG r = Relativo(top->focused, x, y);
        entrega(top->focused, r.x, r.y);
    } else {
        entrega(top, x, y);
    }
}

}  // namespace

// ---- element timers ------------------------------------------------------------------------------

// An element's timer lives in its root page's list: the tick walks the pages of the stack, so the
// timers of a page hosted in a frame (the map page in the main page) would never run from its own.
void TPDAUIEngine::RegisterElementTimer(TPDAUIEngineElement* e) {
    if (!e) return;
    TPDAUIEngineElementPage* p = e->GetPage();
    if (!p) return;
    for (int i = 0; i < p->timers.Num_Elem(); ++i)
        if (p->timers.Hay_Elem(i) && *p->timers.Elem(i) == e->id) return;
    e->timerRegistered = true;
    e->timerStart = e->timerLast = GetElapsedMs();
    p->timers.Anyade(e->id);
}

void TPDAUIEngine::UnregisterElementTimer(TPDAUIEngineElement* e) {
    TPDAUIEngineElementPage* p = e ? e->GetPage() : nullptr;
    if (!p) return;
    Vector<int>& t = p->timers;
    for (int i = 0; i < t.Num_Elem(); ++i)
        if (t.Hay_Elem(i) && *t.Elem(i) == e->id) {
            t.Elimina(i);
            e->timerRegistered = false;
            e->timerStart = e->timerLast = 0;
            return;
        }
}

// ---- the tick ------------------------------------------------------------------------------------

void TPDAUIEngine::Tick() {
    const int ahora = static_cast<int>(GetElapsedMs());
    if (ahora < lastTickStart + 10) return;
    lastTickStart = ahora;
    CloseMarkedPages();
    lastTickTime = static_cast<int>(GetElapsedMs());

    // Element timers, top page first; a page marked for closing meanwhile is left at once.
    for (int k = pages.Num_Elem() - 1; k >= 0; --k) {
        if (k >= pages.Num_Elem()) continue;
        TPDAUIEngineElementPage* p = pages.Elem(k);
        for (int i = 0; i < p->timers.Num_Elem() && !p->markedForClosing; ++i) {
            if (!p->timers.Hay_Elem(i)) continue;
            TPDAUIEngineElement* e = p->FindById(*p->timers.Elem(i));
            if (!e) {
                VectorP<TPDAUIEngineElement> todos(10, 10, false);
                p->CollectElements(todos);
                for (int j = 0; j < todos.Num_Elem() && !e; ++j) e = todos.Elem(j)->FindById(*p->timers.Elem(i));
            }
            if (e && e->timerInterval != 0 && static_cast<int>(e->timerLast + e->timerInterval) < lastTickTime) {
                // The page may not go (and take the element with it) while the element's handler runs.
                TRechazaCierre rc(p);
                e->OnTimer();
                e->timerLast = static_cast<unsigned>(lastTickTime);
            }
        }
    }

    // The long press, once per press, and its feedback.
    TPDAUIEngineElementPage* top = PointerPage();
    if (pointerDown && !pointerMoved && pressKind == 0 && top) {
        const int t = static_cast<int>(GetElapsedMs());
        if (t - pressTime > kLongPress) {
            if (feedbackShown) {
                feedbackShown = 0;
                Repaint(0);
            }
            if (!longPressDone && top->pointerTarget) {
                longPressDone = 1;
                TPDAUIEngineElement* c = top->pointerTarget;
                const TPointIG r = Relativo(c, pressX, pressY);
                bool handled = false;
                TRechazaCierre rc(top);
                c->OnLongPress(r.x, r.y, handled);
                Repaint(0);
            }
        } else if (t - pressTime > kFeedback) {
            if (!feedbackShown) feedbackStart = t;
            if (!feedbackShown && top->pointerTarget) {
                VectorP<TPDAUIEngineElement> ancestros(10, 10, false);
                top->pointerTarget->CollectAncestors(ancestros);
                for (int i = 0; i < ancestros.Num_Elem(); ++i) {
                    TPDAUIEngineElement* a = ancestros.Elem(i);
                    if (a->GetLayoutKind() != kNoEsBox) {
                        TPDAUIEngineElement* barra = a->GetVScrollBar();
                        if (barra && barra->visible && barra->IsScrollInProgress()) continue;
                    }
                    if (!a->onContextMenuCommand.IsEmpty() && a->onContextMenuCommand != "empty") {
                        feedbackShown = 1;
                        Repaint(0);
                        break;
                    }
                }
            }
        } else if (feedbackShown) {
            feedbackShown = 0;
            Repaint(0);
        }
    }

    keysManager.CheckLongPress();

    // The command queue: the oldest command is taken under the lock and run without it, so that
    // commands posted meanwhile by this thread are served in the same tick and a command that
    // opens a modal page keeps no other thread waiting.
    for (;;) {
        TPDAUIEngineCommand c;
        {
            TCriticalSectionKVXEntra l(queueLock);
            if (commandQueue.Num_Elem() == 0) break;
            c = *commandQueue.Elem(0);
            commandQueue.Elimina(0);
        }
        EjecutaComando(c);
    }
}

void TPDAUIEngine::EjecutaComando(TPDAUIEngineCommand& c) {
    const int largo_fin = static_cast<int>(std::char_traits<char>::length(kComandoFinDescarga));
    if (c.command.strncmp(kComandoFinDescarga, largo_fin) == 0) {
        const int abre = c.command.strchr(0, '(');
        const int cierra = abre < 0 ? -1 : c.command.strchr(abre, ')');
        if (abre < 0 || cierra < 0) return;
        DString dentro = c.command.SubString(abre + 1, cierra);
        Vector<DString> partes(10, 10, true);
        dentro.Separa_En_Palabras(",", partes, -1, true);
        if (partes.Num_Elem() <= 3) return;
        downloadManager->GetBitmapAsyncEndInUIThread(partes.Elem(0)->atoi(), *partes.Elem(1) == "1", *partes.Elem(2),
                                                     *partes.Elem(3));
        return;
    }
    if (!callbacks.commandHook) return;
    DString salida;
    uint8_t b = 0;
    callbacks.commandHook(callbacks.usuario, c.command, salida, c.elapsed, b);
}

int TPDAUIEngine::PostCommand(const TPDAUIEngineCommand& comando) {
    TCriticalSectionKVXEntra l(queueLock);
    commandQueue.Anyade(comando);
    return 1;
}

// ---- pointer input -------------------------------------------------------------------------------

void TPDAUIEngine::Traza(int x, int y) {
    if (!touchTrace) return;
    while (touchPoints.Num_Elem() > 10) touchPoints.Elimina(0);
    touchPoints.Anyade(TPointIG(x, y));
    Repaint(0);
}

TPDAUIEngineElement* TPDAUIEngine::CajaScroll(TPDAUIEngineElement* desde, bool modo_kinetico) {
    for (TPDAUIEngineElement* a = desde; a; a = a->parent) {
        if (a->GetLayoutKind() != kLayoutVerticalScroll) continue;
        TPDAUIEngineElement* barra = a->GetVScrollBar();
        if (!barra || !barra->visible) continue;
        if (modo_kinetico && barra->GetScrollMode() != 4) continue;
        return a;
    }
    return nullptr;
}

// A page that is not visible (one that only runs a sequence of other pages, say) shows nothing to
// tap: the pointer reaches the topmost page the person sees, and the page itself when all are hidden.
TPDAUIEngineElementPage* TPDAUIEngine::PointerPage() {
    for (int i = pages.Num_Elem() - 1; i >= 0; --i)
        if (TPDAUIEngineElementPage* p = pages.Elem(i); p && p->visible) return p;
    return TopPage();
}

bool TPDAUIEngine::EnPaginaSuperior(TPDAUIEngineElement* e) {
    TPDAUIEngineElementPage* top = PointerPage();
    if (!e || !top || e->engine != this) return false;
    if (e->page == top) return true;
    return e->page && e->page->parent && e->page->parent->page == top;
}

void TPDAUIEngine::OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) {
    if (inputLocked) return;
    Traza(x, y);
    const int ahora = static_cast<int>(GetElapsedMs());
    const int intervalo = ahora - pressTime;
    pressX = x;
    pressY = y;
    pressKind = kind;
    pressTime = ahora;
    pointerMoved = 0;
    longPressDone = 0;
    if (kind == 0) {
        pointerDown = 1;
        TPDAUIEngineElementPage* top = PointerPage();
        if (!top) return;
        top->closeRefused = 1;
        popupsJustClosed = 0;
        if (top->popups.Num_Elem() > 0) {
            for (int i = top->popups.Num_Elem() - 1; i >= 0; --i) {
                TPDAUIEngineElement* popup = top->popups.Elem(i);
                // A popup's rectangle is a screen rectangle.
                TPDAUIEngineElement* hit = popup->HitTest(x, y);
                if (!hit) continue;
                top->pointerTarget = hit;
                const TPointIG r = Relativo(hit, x, y);
                hit->OnPointerDown(r.x, r.y, 0, e1, e2);
                if (hit->pressed || !hit->enabled) {
                    if (TPDAUIEngineElement* caja = CajaScroll(hit, true)) {
                        TPDAUIEngineElement* barra = caja->GetVScrollBar();
                        if (!barra->pressed) {
                            scrollOrigin = caja->GetScreenRect().top;
                            barra->OnPointerDown(x - barra->GetScreenRect().left, y - scrollOrigin, 0, e1, e2);
                        }
                    }
                }
                top->closeRefused = 0;
                return;
            }
            top->CloseAllPopups();
            top->pointerTarget = nullptr;
            Repaint(0);
            popupsJustClosed = 1;
        }
        TPDAUIEngineElement* hit = top->HitTest(x, y);
        TPDAUIEngineElement* captura = top;
        if (hit && !(popupsJustClosed && !hit->allowMouseDownAfterPopupClose)) {
            if (hit->isFocusable && !hit->HasFocus()) {
                top->SetFocus(hit, 0);
                if (top->focused != hit) {
                    TPDAUIEngineElement* otro = top->HitTest(x, y);
                    top->focused = nullptr;
                    top->SetFocus(otro, 0);
                    if (otro) hit = otro;
                }
            }
            captura = hit;
        } else if (hit) {
            captura = nullptr;
        }
        top->pointerTarget = captura;
        if (captura) {
            const TPointIG r = Relativo(captura, x, y);
            captura->OnPointerDown(r.x, r.y, 0, e1, e2);
            if (captura->pressed) {
                if (TPDAUIEngineElement* caja = CajaScroll(captura->parent, true)) {
                    TPDAUIEngineElement* barra = caja->GetVScrollBar();
                    if (!barra->pressed) {
                        scrollOrigin = caja->GetScreenRect().top;
                        barra->OnPointerDown(x - barra->GetScreenRect().left, y - scrollOrigin, 0, e1, e2);
                    }
                }
            }
        }
        top->closeRefused = 0;
        if (intervalo < kDobleClick) OnPointerDoubleClick(x, y, static_cast<double>(intervalo));
        return;
    }
    if (kind == 1 || kind == 15) {
        pointerDown = 1;
        TPDAUIEngineElementPage* top = PointerPage();
        if (!top) return;
        TRechazaCierre rc(top);
        TPDAUIEngineElement* hit = top->HitTest(x, y);
        if (hit && kind == 1 && hit->isFocusable && !hit->HasFocus()) top->SetFocus(hit, 0);
        TPDAUIEngineElement* captura = hit ? hit : top;
        top->pointerTarget = captura;
        const TPointIG r = Relativo(captura, x, y);
        captura->OnPointerDown(r.x, r.y, kind, e1, e2);
    }
}

void TPDAUIEngine::OnPointerMove(int x, int y, int kind, intptr_t e1, intptr_t e2) {
    if (inputLocked) return;
    if (pointerDown) {
        if (x < pressX - kMovimiento || x > pressX + kMovimiento || y < pressY - kMovimiento ||
            y > pressY + kMovimiento)
            pointerMoved = 1;
        Traza(x, y);
    }
    TPDAUIEngineElementPage* top = PointerPage();
    if (!top) return;
    TRechazaCierre rc(top);
    TPDAUIEngineElement* c = top->pointerTarget;
    if (!c || !EnPaginaSuperior(c)) return;
    const TPointIG r = Relativo(c, x, y);
    bool handled = false;
    c->OnPointerMove(r.x, r.y, kind, handled, e1, e2);
    if (!handled && (c->pressed || !c->enabled)) {
        if (TPDAUIEngineElement* caja = CajaScroll(c->parent, false)) {
            TPDAUIEngineElement* barra = caja->GetVScrollBar();
            bool h = false;
            barra->OnPointerMove(x - barra->GetScreenRect().left, y - scrollOrigin, 0, h, e1, e2);
        }
    }
}

void TPDAUIEngine::OnPointerUp(int x, int y, int kind) {
    if (inputLocked) {
        if (callbacks.lockedScreenCommand) callbacks.lockedScreenCommand(callbacks.usuario);
        return;
    }
    Traza(x, y);
    if (feedbackShown) {
        feedbackShown = 0;
        Repaint(0);
    }
    pointerDown = 0;
    TPDAUIEngineElementPage* top = PointerPage();
    if (!top) return;
    if (kind == 0) {
        TPDAUIEngineElement* c = top->pointerTarget;
        top->pointerTarget = nullptr;
        top->closeRefused = 1;
        int yc = y;
        if (c && c->pressed) {
            if (TPDAUIEngineElement* caja = CajaScroll(c->parent, false)) {
                TPDAUIEngineElement* barra = caja->GetVScrollBar();
                // A release that ends a drag or a fling of the bar raises no click.
                const bool desplazada = barra->IsScrollInProgress();
                bool h = false;
                barra->OnPointerUp(x - barra->GetScreenRect().left, y - scrollOrigin, 0, h);
                if (desplazada) yc = -99999;
            }
        }
        if (c && c->engine == this) {
            const TPointIG r = Relativo(c, x, yc);
            bool handled = false;
            c->OnPointerUp(r.x, yc == -99999 ? -99999 : r.y, 0, handled);
        }
        top->pointerTarget = nullptr;
        top->closeRefused = 0;
        return;
    }
    if (kind == 1) {
        if (!secondaryButtonEnabled) return;
        TRechazaCierre rc(top);
        TPDAUIEngineElement* c = top->pointerTarget;
        if (c && c->engine == this) {
            const TPointIG r = Relativo(c, x, y);
            bool handled = false;
            c->OnPointerUp(r.x, r.y, 1, handled);
            if (!handled && !pointerMoved && top->pointerTarget == c) {
                bool h = false;
                c->OnLongPress(r.x, r.y, h);
            }
        } else if (!c) {
            bool handled = false;
            top->OnPointerUp(x, y, 1, handled);
        }
        return;
    }
    if (kind == 15) {
        TRechazaCierre rc(top);
        TPDAUIEngineElement* c = top->pointerTarget ? top->pointerTarget : top;
        const TPointIG r = Relativo(c, x, y);
        bool handled = false;
        c->OnPointerUp(r.x, r.y, 15, handled);
    }
}

void TPDAUIEngine::OnPointerDoubleClick(int x, int y, double intervalo) {
    TPDAUIEngineElementPage* top = PointerPage();
    if (inputLocked || !top) return;
    A_Popup_Foco_O_Pagina(top, x, y, [&](TPDAUIEngineElement* e, int ex, int ey) {
        e->OnDoubleClick(ex, ey, static_cast<int>(intervalo));
    });
}

void TPDAUIEngine::OnMouseWheel(int x, int y, int delta) {
    TPDAUIEngineElementPage* top = PointerPage();
    if (inputLocked || !top) return;
    A_Popup_Foco_O_Pagina(top, x, y, [&](TPDAUIEngineElement* e, int ex, int ey) { e->OnMouseWheel(ex, ey, -delta); });
}
