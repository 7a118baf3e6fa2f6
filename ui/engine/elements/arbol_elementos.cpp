#include "ui/engine/elements/arbol_elementos.h"

#include <cstdio>

#include "ui/elements/box/box.h"
#include "ui/elements/page/page.h"
#include "ui/elements/scroll/vscrollbar.h"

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
void Detalle(std::string& l, TPDAUIEngineElement* e) {
    DString bitmap;
    if (e->imageBitmap)
        if (TPDAUIEngineElementPage* p = e->GetPage()) bitmap = p->resourceManager.Nombre_De(e->imageBitmap);
    l += ' ';
    l += bitmap.IsEmpty() ? "-" : bitmap.c_str();
    if (e->label.IsEmpty()) return;
    std::string t = e->label.c_str();
    for (char& c : t)
        if (c == '\n' || c == '\r' || c == '"') c = ' ';
    l += " \"" + t + "\"";
}

void Linea(std::vector<std::string>& salida, TPDAUIEngineElement* e, int profundidad, bool detalle) {
    const TRectIG r = e->GetScreenRect();
    char buf[256];
    std::snprintf(buf, sizeof(buf), "%d %s %s %d %d %d %d %d", profundidad, e->tag.c_str(),
                  Sin_Id(e) ? "-" : e->name.c_str(), static_cast<int>(r.left), static_cast<int>(r.top),
                  e->width, e->height, e->visible ? 1 : 0);
    std::string l = buf;
    if (auto* b = dynamic_cast<TPDAUIEngineElementVScrollBar*>(e)) {
        std::snprintf(buf, sizeof(buf), " %d %d %d", b->position, b->maximum, b->pageSize);
        l += buf;
    }
    if (detalle) Detalle(l, e);
    salida.push_back(l);
}

void Recorre(std::vector<std::string>& salida, TPDAUIEngineElement* e, int profundidad, bool detalle) {
    Linea(salida, e, profundidad, detalle);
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
    return salida;
}
