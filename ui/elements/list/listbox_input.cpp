// How the list box answers the pointer and the keys, and how it brings an item into view.
#include <algorithm>
#include <cstdlib>

#include "ui/elements/list/listbox.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

// Floor of a quotient for a divisor above 0, also for a negative dividend.
int Suelo(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// The ceiling is taken through the floor, so it also holds for negative dividends: Techo(5, 2) is
// 3 and Techo(-3, 2) is -1. EnsureVisible can pass either sign.
int Techo(int a, int b) { return -Suelo(-a, b); }

// An element without a page counts as having no popups. OnKeyDown asks this before it lets an
// arrow key move the focus out of the list.
bool Sin_Popups(TPDAUIEngineElement* e) {
    TPDAUIEngineElementPage* p = e->GetPage();
    return !p || p->popups.Num_Elem() == 0;
}

}  // namespace

// Takes a point relative to the list and shifts it to the bar's own origin. BarraVisible has to be
// false when there is no bar, because the pointer is followed right after it.
bool TPDAUIEngineElementListBox::EnBarra(int x, int y) const {
    if (!BarraVisible()) return false;
    return scrollBar->HitTestPart(x - scrollBar->left, y - scrollBar->top);
}

int TPDAUIEngineElementListBox::ItemAt(int x, int y) const {
    if (showHorizontal) {
        const int paso = itemWidth + padding.inner;
        if (paso <= 0 || x < 0) return -1;
        // The gap after a cell belongs to that cell: with cells of 80 and a gap of 4, x = 170
        // gives 170 / 84 = 2, the third visible item.
        const int k = x / paso;
        for (int i = 0; i < items.Num_Elem(); ++i)
            if (GetVisiblePosition(i) == k) return i;
        return -1;
    }
    // Walking backwards with k starting at the visible count keeps k equal to the visible position
    // of item i without recounting for each one.
    for (int i = items.Num_Elem() - 1, k = GetVisibleItemCount(); i >= 0; --i) {
        const ListBoxItem* it = items.Elem(i);
        if (!it->visible) continue;
        --k;
        // Tested after k has been lowered, since a disabled item still takes up a place; skipping
        // it earlier would shift the rectangles of the items before it.
        if (!it->enabled) continue;
        const TRectIG r = RectVisible(k);
        // Right and bottom are exclusive, so a point on the edge shared by two touching cells
        // belongs to just one of them.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
    }
    return -1;
}

// Raises the command even if the index was already selected. The command can destroy the list, so
// when Lanza_Comando returns false no member is touched again, and callers must be equally careful
// after this call.
void TPDAUIEngineElementListBox::Selecciona(int indice, bool con_comando) {
    selectedIndex = indice;
    if (con_comando && !onSelectedIndexChangedCommand.IsEmpty() &&
        !Lanza_Comando(onSelectedIndexChangedCommand.c_str(), 0, 0, false))
        return;
    Invalidate();
}

bool TPDAUIEngineElementListBox::OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) {
    if (kind != 0) return false;
    // Place and time of the press are kept so that OnPointerUp can tell a tap from a drag.
    pressY_ = y;
    pressTime_ = engine ? engine->GetElapsedMs() : 0;
    // In kinetic mode with the bar showing, a press anywhere in the list may begin a drag, so it
    // goes to the bar and the selection waits for the release.
    if (EnBarra(x, y) || (BarraVisible() && ModoKinetico())) {
        scrolling = true;
        scrollBar->OnPointerDown(x - scrollBar->left, y - scrollBar->top, 0, e1, e2);
        return true;
    }
    const int i = ItemAt(x, y);
    if (i >= 0) {
        // Set before Selecciona, because the list may no longer exist when that returns.
        pressed = 1;
        Selecciona(i, true);
    }
    return true;
}

bool TPDAUIEngineElementListBox::OnPointerMove(int x, int y, int kind, bool& handled, intptr_t e1, intptr_t e2) {
    if (showHorizontal || !scrollBar) return false;
    // The scrolling flag keeps a drag with the bar after the pointer has slid off it.
    if (EnBarra(x, y) || scrolling || (BarraVisible() && ModoKinetico())) {
        scrollBar->OnPointerMove(x - scrollBar->left, y - scrollBar->top, kind, handled, e1, e2);
        handled = true;
        return true;
    }
    return false;
}

bool TPDAUIEngineElementListBox::OnMouseWheel(int x, int y, int delta) {
    return scrollBar && scrollBar->OnMouseWheel(x, y, delta);
}

bool TPDAUIEngineElementListBox::OnPointerUp(int x, int y, int kind, bool& handled) {
    pressed = 0;
    if (!scrollBar) return false;
    TPDAUIEngineElementVScrollBar& b = *scrollBar;
    const int bx = x - b.left, by = y - b.top;
    const bool kinetico = ModoKinetico();
    // Outside kinetic mode a release on the bar concerns the bar alone and never raises an item
    // command.
    if (EnBarra(x, y) && !kinetico) {
        scrolling = false;
        b.OnPointerUp(bx, by, kind, handled);
        Invalidate();
        return true;
    }
    scrolling = false;
    handled = true;
    bool h = false;
    if (kinetico) {
        const unsigned ahora = engine ? engine->GetElapsedMs() : 0;
        // While the bar shows, a tap must last under 500 ms; without it there is no time limit.
        // The unsigned subtraction stays right if the clock wraps round between press and release.
        const bool toque = !b.IsScrollInProgress() && (!b.visible || ahora - pressTime_ < 500);
        if (toque && std::abs(y - pressY_) < 10) {
            // A press that already selected the item (bar hidden) raised the command once.
            const int i = ItemAt(x, y);
            if (i >= 0 && i != selectedIndex) {
                // This local share of the life flag outlives the list, so it can still be read
                // after the command; b, a reference to the list's own bar, cannot be used once the
                // flag is false.
                const std::shared_ptr<const bool> vivo = Testigo_Vida();
                Selecciona(i, true);
                if (!*vivo) return true;
            }
        }
        if (EnBarra(x, y)) {
            b.OnPointerUp(bx, by, kind, h);
            return true;
        }
    }
    // A release that ends a drag of the content must not also activate the selected item.
    const bool arrastrada = b.visible && kinetico && (b.arrastreIniciado || b.arrastrando);
    const ListBoxItem* it = Item(selectedIndex);
    // The release has to land on the selected item: pressing item 3 and letting go over item 5
    // raises nothing. An item just selected by a tap above passes too, so one tap can raise both
    // the selection and the item command.
    if (!arrastrada && it && it->enabled && ItemAt(x, y) == selectedIndex) {
        const int alineacion = AlineacionEfectiva();
        const int nivel = it->level;
        bool en_tira = false;
        if (TieneCheck(*it)) {
            if (showHorizontal) {
                // In a horizontal list the strip that toggles the check runs along the top of the
                // cell, so y is compared instead of x.
                en_tira = y <= padding.top + paddingItem.top + nivel * indentStep + checkBoxWidth + paddingItem.inner;
            } else if (alineacion == kAlignEnd) {
                en_tira = x >= width - padding.right - paddingItem.right - (nivel + 1) * indentStep - checkBoxWidth -
                                   paddingItem.inner;
            } else {
                // The strip includes the indentation before the box. With paddings of 4 and 2,
                // level 1, an indent step and box of 22 and an inner gap of 3, it reaches x = 4 +
                // 2 + 22 + 22 + 3 = 53.
                en_tira = x <= padding.left + paddingItem.left + nivel * indentStep + checkBoxWidth + paddingItem.inner;
            }
        }
        // The command may delete this list (its page rebuilding its rows): nothing of it is touched
        // after that.
        const std::shared_ptr<const bool> vivo = Testigo_Vida();
        if (en_tira) {
            // With no check command set, a tap on the strip does nothing; it does not fall back to
            // the item command.
            if (!onSelectedCheckedUncheckedCommand.IsEmpty()) {
                if (engine) engine->Repaint(1);
                RaiseCommand(onSelectedCheckedUncheckedCommand.c_str(), 0, 0, false);
            }
        } else if (raiseCommandOnMouseDown) {
            if (engine) engine->Repaint(1);
            // The command receives screen coordinates, so the list's screen origin is added to the
            // relative point.
            const TRectIG r = GetScreenRect();
            RaiseCommand(onCommand.c_str(), r.left + x, r.top + y, true);
        }
        if (!*vivo) return true;
    }
    // The bar always sees the release, so a press it took never stays open.
    if (kinetico) b.OnPointerUp(bx, by, kind, h);
    if (engine) engine->Repaint(0);
    return true;
}

bool TPDAUIEngineElementListBox::OnLongPress(int x, int y, bool& handled) {
    if (EnBarra(x, y)) return scrollBar->OnLongPress(x - scrollBar->left, y - scrollBar->top, handled);
    if (x != 0 && y != 0) {
        const int i = ItemAt(x, y);
        if (i >= 0) {
            // Assigned directly rather than through Selecciona, so a long press moves the
            // selection without raising the selection command.
            selectedIndex = i;
            Invalidate();
        }
    }
    if (scrollBar && ModoKinetico() &&
        (scrollBar->pressed || scrollBar->contenidoPulsado || scrollBar->IsScrollInProgress())) {
        bool h = false;
        // Ends the press the bar may still hold, with a point outside it, before the base class
        // handles the long press.
        scrollBar->OnPointerUp(-1, -1, 0, h);
    }
    const bool r = TPDAUIEngineElement::OnLongPress(x, y, handled);
    if (handled) pressed = 0;
    return r;
}

// Hidden items do not count as steps and disabled ones do: from item 4, a step of 3 over visible
// items reaches 7, and if 7 is disabled the search goes on to 8. The selection stays as it was
// when false is returned. True does not promise that the list still exists, so callers check its
// life flag.
bool TPDAUIEngineElementListBox::Mueve(int paso) {
    const int n = items.Num_Elem();
    const int dir = paso < 0 ? -1 : 1;
    int i = selectedIndex;
    if (i < 0 || i >= n) {
        // Nothing selected: Down starts before the first item.
        if (dir < 0) return false;
        i = -1;
        // With nothing selected, even a whole-row step becomes a single one, so the first usable
        // item is chosen.
        paso = 1;
    }
    for (int pasados = 0; pasados < std::abs(paso);) {
        i += dir;
        if (i < 0 || i >= n) return false;
        if (items.Elem(i)->visible) ++pasados;
    }
    while (i >= 0 && i < n && !(items.Elem(i)->visible && items.Elem(i)->enabled)) i += dir;
    if (i < 0 || i >= n) return false;
    selectedIndex = i;
    // Scrolling comes before the command, after which the list may be gone.
    EnsureVisible(i);
    if (!onSelectedIndexChangedCommand.IsEmpty() &&
        !Lanza_Comando(onSelectedIndexChangedCommand.c_str(), 0, 0, false))
        return true;
    Invalidate();
    return true;
}

bool TPDAUIEngineElementListBox::OnKeyDown(int key, bool& handled, bool& swallow) {
    if (!enabled) return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
    const int n = items.Num_Elem();
    const int por_fila = ItemsPerRow();
    // A page is the rows in view less one, so a row of context remains: 3 per row and 5 rows in
    // view give 15 - 3 = 12 items.
    const int paso_pagina = por_fila * FilasEnVista() - por_fila;
    // Must be the last use of the list in a key branch, since its command may delete it.
    auto anuncia = [this]() {
        EnsureVisible(selectedIndex);
        if (!onSelectedIndexChangedCommand.IsEmpty() &&
            !Lanza_Comando(onSelectedIndexChangedCommand.c_str(), 0, 0, false))
            return;
        Invalidate();
    };
    auto usable = [this](int i) { return items.Elem(i)->visible && items.Elem(i)->enabled; };
    switch (key) {
        case 13:
            handled = true;
            // Enter only shows the pressed look here; OnKeyUp raises the command.
            pressed = 1;
            Invalidate();
            return true;
        case 33: {
            handled = true;
            if (n == 0 || itemHeight <= 0) return true;
            // An index left beyond the end is brought back to the last item before it is used to
            // read the list.
            int i = selectedIndex < 0 ? 0 : std::min(selectedIndex, n - 1);
            int sel = selectedIndex;
            for (int pasos = 0; pasos < paso_pagina && i > 0;) {
                --i;
                if (!items.Elem(i)->visible) continue;
                ++pasos;
                if (items.Elem(i)->enabled) sel = i;
            }
            // From the landing place the search continues in the direction of travel. If it finds
            // nothing usable, sel keeps the last enabled item passed on the way.
            for (int j = i; j >= 1; --j)
                if (usable(j)) {
                    sel = j;
                    break;
                }
            selectedIndex = std::max(sel, 0);
            anuncia();
            return true;
        }
        case 34: {
            handled = true;
            // Paging forward needs a selection to start from, whereas paging back with none
            // selects item 0.
            if (n == 0 || itemHeight <= 0 || selectedIndex < 0) return true;
            int i = std::min(selectedIndex, n - 1);
            int sel = selectedIndex;
            for (int pasos = 0; pasos < paso_pagina && i < n - 1;) {
                ++i;
                if (!items.Elem(i)->visible) continue;
                ++pasos;
                if (items.Elem(i)->enabled) sel = i;
            }
            for (int j = i; j < n; ++j)
                if (usable(j)) {
                    sel = j;
                    break;
                }
            selectedIndex = std::min(sel, n - 1);
            anuncia();
            return true;
        }
        case 37:
        case 39: {
            if (IsPopup()) {
                handled = true;
                return true;
            }
            // With one item per row there is nothing to move to sideways, so the base class
            // decides what the key does.
            if (por_fila == 1) return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
            handled = true;
            const std::shared_ptr<const bool> vivo = Testigo_Vida();
            const bool movida = Mueve(key == 37 ? -1 : 1);
            if (!*vivo) return true;
            // Focus leaves the list only when the move ran off its end and no popup is open on the
            // page. The life check comes first because page is a member.
            if (!movida && Sin_Popups(this) && page) {
                if (key == 37) page->FocusPrevious();
                else page->FocusNext();
            }
            return true;
        }
        case 38:
        case 40: {
            handled = true;
            const std::shared_ptr<const bool> vivo = Testigo_Vida();
            // A whole row is stepped over, which keeps the column in a grid as long as no disabled
            // item is met.
            const bool movida = Mueve(key == 38 ? -por_fila : por_fila);
            if (!*vivo) return true;
            if (!movida && Sin_Popups(this) && page) {
                if (key == 38) page->FocusUp();
                else page->FocusDown();
            }
            Invalidate();
            return true;
        }
        default:
            return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
    }
}

bool TPDAUIEngineElementListBox::OnKeyUp(int key, bool& handled, unsigned ms) {
    const ListBoxItem* it = Item(selectedIndex);
    if (key == 32 && it) {
        handled = true;
        if (TieneCheck(*it) && !onSelectedCheckedUncheckedCommand.IsEmpty() && it->enabled)
            RaiseCommand(onSelectedCheckedUncheckedCommand.c_str(), 0, 0, false);
        else
            RaiseCommand(onCommand.c_str(), 0, 0, true);
        return true;
    }
    if (key == 13 && it) {
        handled = true;
        pressed = 0;
        if (it->enabled) {
            // Enter raises the check command only if the list's flag allows it, while the space
            // key above does so without asking the flag.
            const bool marca = TieneCheck(*it) && !onSelectedCheckedUncheckedCommand.IsEmpty() &&
                               raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey;
            if (!Lanza_Comando(marca ? onSelectedCheckedUncheckedCommand.c_str() : onCommand.c_str(), 0, 0, !marca))
                return true;
        }
        Invalidate();
        return true;
    }
    // Reached when no item is selected: the pressed look set by the key going down still has to be
    // removed.
    if ((key == 13 || key == 32) && pressed) {
        pressed = 0;
        handled = true;
        Invalidate();
        return true;
    }
    return TPDAUIEngineElement::OnKeyUp(key, handled, ms);
}

void TPDAUIEngineElementListBox::EnsureVisible(int indice) {
    if (!scrollBar) return;
    TPDAUIEngineElementVScrollBar& b = *scrollBar;
    const int k = GetVisiblePosition(indice);
    if (showHorizontal || k < 0) {
        b.position = 0;
        return;
    }
    const int por_fila = ItemsPerRow();
    // The distance from one row to the next, gap included; a value of 0 or less would make the row
    // arithmetic below meaningless.
    const int fila = itemHeight + padding.inner;
    if (fila <= 0) return;
    const int bw = borders[kEstadoNormal].width;
    const int r = k / por_fila;
    const int arriba = marginItem.top + r * fila + bw + padding.top;
    const int en_vista = FilasEnVista();
    const int filas = Filas();
    int pos = b.position;
    // The position, in whole rows, that puts the item's row last in view. With 3 per row, 4 rows
    // in view and k = 16, Techo(5, 3) = 2, so rows 2 to 5 show and the item is in row 5. It is
    // negative for items near the start.
    auto abajo = [&]() { return Techo(k - por_fila * en_vista + 1, por_fila) * fila; };
    if (filas <= en_vista) {
        pos = 0;
    } else {
        // Above the view: r * fila leaves out the margin, border and padding that arriba includes,
        // so the row does not stick to the very top edge.
        if (arriba < pos) pos = r * fila;
        // Equivalent to the row's bottom, arriba + itemHeight, lying beyond pos + pageSize.
        if (pos + b.pageSize - itemHeight < arriba) pos = abajo();
        // Catches a position past the end: 10 rows of 26 with 4 in view allow at most 260 - 104 =
        // 156 before blank space shows.
        if (filas >= en_vista && filas * fila < pos + en_vista * fila) pos = abajo();
        int ultimo = -1;
        for (int i = items.Num_Elem() - 1; i >= 0 && ultimo < 0; --i)
            if (items.Elem(i)->visible) ultimo = i;
        // For the last visible item the position is worked out from the bar's maximum instead of
        // whole rows, so the margin and padding below it are counted in.
        if (indice == ultimo) pos = b.maximum + marginItem.bottom + padding.top + padding.bottom - height;
    }
    // Comes after the last-item rule so that a sole item, both first and last, shows from the top.
    if (indice == 0) pos = 0;
    b.position = std::max(0, pos);
}
