#include "ui/harness/pagina_layout.h"

#include <cstdio>

#include "ui/elements/box/box.h"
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

void Linea(std::vector<std::string>& salida, TPDAUIEngineElement* e, int profundidad) {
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
    salida.push_back(l);
}

void Recorre(std::vector<std::string>& salida, TPDAUIEngineElement* e, int profundidad) {
    Linea(salida, e, profundidad);
    auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(e);
    if (!caja) {
        // An element that owns a bar (a list box) shows it as its child.
        if (TPDAUIEngineElement* b = e->GetVScrollBar()) Linea(salida, b, profundidad + 1);
        return;
    }
    if (caja->ScrollBar() && caja->layout == kLayoutVerticalScroll) Linea(salida, caja->ScrollBar(), profundidad + 1);
    for (int i = 0; i < caja->GetNumChildren(); ++i) Recorre(salida, caja->GetChildAt(i), profundidad + 1);
}

}  // namespace

std::vector<std::string> Arbol_Elementos(TPDAUIEngineElementPage& pagina) {
    std::vector<std::string> salida;
    Recorre(salida, &pagina, 0);
    return salida;
}
