#include "ui/engine/elements/arbol_elementos.h"

#include <cstdio>

#include "ui/elements/box/box.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/page/page.h"
#include "ui/elements/scroll/vscrollbar.h"
#include "ui/elements/list/combobox.h"
#include "ui/elements/text/textbox.h"

namespace {

// The factory names an element without "id" after its tag and a counter.
bool Sin_Id(const TPDAUIEngineElement* e) {
    const char* n = e->name.c_str();
    const char* t = e->tag.c_str();
    if (!*n) return true;
    while (*t && *n == *t) ++n, ++t;
    if (*t || !*n) return false;
    for (; *n; ++n)
        if (*n < '0' || *n > '9') return false;
    return true;
}

// The bitmap's name and the text; a line break or a double quote of the text becomes a blank, so
// that the line stays one line and the text one field.
void Detalle(std::string& l, TPDAUIEngineElement* e, TDibIG* imagen, const DString& texto) {
    DString bitmap;
    if (imagen)
        if (TPDAUIEngineElementPage* p = e->GetPage()) bitmap = p->resourceManager.Nombre_De(imagen);
    l += ' ';
    l += bitmap.IsEmpty() ? "-" : bitmap.c_str();
    if (texto.IsEmpty()) return;
    std::string t = texto.c_str();
    for (char& c : t)
        if (c == '\n' || c == '\r' || c == '"') c = ' ';
    l += " \"" + t + "\"";
}

// The rows of a list box whose middle lies in its bounds, as children "item": the rows are drawn, not
// elements, and a person taps them.
void Filas(std::vector<std::string>& salida, TPDAUIEngineElementListBox* lista, int profundidad) {
    const TRectIG caja = lista->GetScreenRect();
    for (int i = 0; i < lista->NumItems(); ++i) {
        const TPDAUIEngineElementListBox::ListBoxItem* it = lista->Item(i);
        const TRectIG r = lista->ItemRect(i);
        const int medio = (r.top + r.bottom) / 2;
        if (!it || !it->visible || r.Width() <= 0 || medio < 0 || medio >= lista->height) continue;
        char buf[128];
        std::snprintf(buf, sizeof(buf), "%d item - %d %d %d %d 1", profundidad,
                      static_cast<int>(caja.left + r.left), static_cast<int>(caja.top + r.top),
                      static_cast<int>(r.Width()), static_cast<int>(r.Height()));
        std::string l = buf;
        Detalle(l, lista, it->image, it->label);
        salida.push_back(l);
    }
}

void Linea(std::vector<std::string>& salida, TPDAUIEngineElement* e, int profundidad, bool detalle,
           bool abierta = false) {
    const TRectIG r = e->GetScreenRect();
    char buf[256];
    std::snprintf(buf, sizeof(buf), "%d %s %s %d %d %d %d %d", profundidad, e->tag.c_str(),
                  Sin_Id(e) ? "-" : e->name.c_str(), static_cast<int>(r.left), static_cast<int>(r.top),
                  e->width, e->height, e->visible || abierta ? 1 : 0);
    std::string l = buf;
    if (auto* b = dynamic_cast<TPDAUIEngineElementVScrollBar*>(e)) {
        std::snprintf(buf, sizeof(buf), " %d %d %d", b->position, b->maximum, b->pageSize);
        l += buf;
    }
    // A text box shows its value, unless it hides it behind asterisks; a combo box its value.
    auto* caja_texto = dynamic_cast<TPDAUIEngineElementTextBox*>(e);
    auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(e);
    const DString& texto = caja_texto && e->label.IsEmpty()
                               ? (caja_texto->showAsteriscs ? e->label : caja_texto->text)
                           : combo && e->label.IsEmpty() ? combo->value
                                                         : e->label;
    if (detalle) Detalle(l, e, e->imageBitmap, texto);
    salida.push_back(l);
    if (auto* lista = dynamic_cast<TPDAUIEngineElementListBox*>(e); lista && detalle)
        Filas(salida, lista, profundidad + 1);
}

void Recorre(std::vector<std::string>& salida, TPDAUIEngineElement* e, int profundidad, bool detalle,
             bool abierta = false) {
    Linea(salida, e, profundidad, detalle, abierta);
    auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(e);
    if (!caja) {
        // An element that owns a bar (a list box) shows it as its child.
        if (TPDAUIEngineElement* b = e->GetVScrollBar()) Linea(salida, b, profundidad + 1, detalle);
        return;
    }
    if (caja->ScrollBar() && caja->layout == kLayoutVerticalScroll)
        Linea(salida, caja->ScrollBar(), profundidad + 1, detalle);
    for (int i = 0; i < caja->GetNumChildren(); ++i)
        Recorre(salida, caja->GetChildAt(i), profundidad + 1, detalle);
}

}  // namespace

std::vector<std::string> Lineas_Elementos(TPDAUIEngineElementPage& pagina, bool detalle) {
    std::vector<std::string> salida;
    Recorre(salida, &pagina, 0, detalle);
    // The open popups (a combo box's list, a menu) lie over the page: last, as drawn. An open popup
    // shows whatever its own flag says: a page's context menu stays hidden in the page's layout.
    for (int i = 0; detalle && i < pagina.popups.Num_Elem(); ++i)
        if (TPDAUIEngineElement* p = pagina.popups.Elem(i)) Recorre(salida, p, 1, detalle, true);
    return salida;
}
