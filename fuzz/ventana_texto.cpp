// Text typed on the desktop (UTF-8 from the window system) turned into the window's WM_CHAR messages:
// every message must be one UTF-16 unit, and a supplementary character a surrogate pair.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/window/ventana_ui.h"

namespace {
intptr_t Proc(void*, plat::TVentanaUI* v, uint32_t m, intptr_t p1, intptr_t p2) { return v->Proc_Defecto(m, p1, p2); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    static std::unique_ptr<plat::TVentanaUI> v(plat::TVentanaUI::Crea(plat::TOpcionesVentanaUI(), "", &Proc, nullptr));
    if (!v) std::abort();
    const std::string texto(reinterpret_cast<const char*>(data), size);
    v->Entrada_Texto(texto.c_str());
    plat::TMensaje m;
    bool alta = false;
    while (v->Peek(m, true)) {
        if (m.mensaje != plat::WM_CHAR) continue;
        if (m.p1 <= 0 || m.p1 > 0xFFFF) std::abort();
        const bool es_alta = m.p1 >= 0xD800 && m.p1 < 0xDC00;
        const bool es_baja = m.p1 >= 0xDC00 && m.p1 < 0xE000;
        if (es_baja != alta) std::abort();
        alta = es_alta;
    }
    if (alta) std::abort();
    return 0;
}
