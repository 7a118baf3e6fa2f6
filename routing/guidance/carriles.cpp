/*
 * Builds the archive path of a lane character's picture and asks the shared icon cache for it. The
 * first failure sets a process-wide atomic flag, and later requests then return null without
 * touching the cache. Reinicia_Carriles clears the flag, so it has to be called before lookups are
 * tried again.
 */
#include "routing/guidance/carriles.h"

#include <atomic>

#include "base/services/servicios.h"
#include "graphics/icons/dib_cache.h"
#include "platform/files.h"

namespace {
std::atomic<bool> g_faltan{false};
}

std::string Miembro_Carril(char16_t c) {
    std::string m = "li-";
    if (c >= u'A' && c <= u'Z') {
        m += static_cast<char>(c - u'A' + 'a');
        m += 'S';
    } else if (c < 0x80) {
        m += static_cast<char>(c);
    } else {
        // Lane codes are ASCII; anything else is kept as its UTF-8 bytes.
        if (c < 0x800) {
            // U+00F1 takes this two-byte branch and gives C3 B1.
            m += static_cast<char>(0xC0 | (c >> 6));
        } else {
            m += static_cast<char>(0xE0 | (c >> 12));
            m += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        m += static_cast<char>(0x80 | (c & 0x3F));
    }
    return m + ".bmp";
}

TDibIGyMask* GetDibLaneInfoChar(char16_t c) {
    if (g_faltan.load()) return nullptr;
    const std::string miembro = Miembro_Carril(c);
    std::string ruta = plat::Carpeta_Programa();
    if (!ruta.empty() && ruta.back() != '/') ruta += '/';
    ruta += "symbols/icons_lanes.zip/" + miembro;
    TDibCache* cache = DibCache();
    TDibIGyMask* icono = cache ? cache->Busca_o_Carga(ruta.c_str()) : nullptr;
    // A null cache ends up here as well and sets the flag just as a missing member does.
    if (!icono) {
        // Not retried: without the lane pack every junction would search the disk again.
        g_faltan.store(true);
        DString l("Icon not found: ");
        l << miembro.c_str() << "\n";
        RegistraComun(l.c_str(), true);
    }
    return icono;
}

void Reinicia_Carriles() {
    g_faltan.store(false);
}
