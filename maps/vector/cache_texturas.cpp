/*
 * Stores building textures under a mutex and finds them by id pair and sheet name. Entries are
 * added or refilled in place and not removed, so a slot number and a reference handed out stay
 * valid for the cache's life.
 */
#include "maps/vector/cache_texturas.h"

namespace {

// A missing name on either side matches: asking without a name accepts any sheet, and an entry
// without a name answers for any sheet.
bool Mismo_Nombre(const TEntradaTextura& e, const char* nombre) {
    return !nombre || !*nombre || e.nombre.empty() || e.nombre == nombre;
}

}  // namespace

TEntradaTextura& TCacheTexturas::Anyade(uint16_t id_1, uint16_t id_2, const char* nombre,
                                        const TDibIG& imagen) {
    std::lock_guard<std::mutex> l(cerrojo_);
    const std::string n = nombre ? nombre : "";
    TEntradaTextura* e = nullptr;
    // Names are compared exactly here, unlike in Busca, so a nameless entry and a named one with
    // the same ids occupy separate slots.
    for (auto& p : entradas_)
        if (p->id[0] == id_1 && p->id[1] == id_2 && p->nombre == n) e = p.get();
    if (!e) {
        entradas_.push_back(std::make_unique<TEntradaTextura>());
        e = entradas_.back().get();
        e->id[0] = id_1, e->id[1] = id_2, e->nombre = n;
    }
    e->imagen.Deletea_Textura();  // a replaced picture is uploaded again
    e->cargada = e->imagen.Asigna(imagen) && e->imagen.Es_Ok();
    return *e;
}

TEntradaTextura* TCacheTexturas::Busca(int32_t& id, uint16_t id_1, uint16_t id_2, const char* nombre) {
    std::lock_guard<std::mutex> l(cerrojo_);
    id = -1;
    for (size_t i = 0; i < entradas_.size(); ++i) {
        TEntradaTextura& e = *entradas_[i];
        if (e.id[0] != id_1 || e.id[1] != id_2 || !Mismo_Nombre(e, nombre)) continue;
        if (!e.cargada) return nullptr;
        id = static_cast<int32_t>(i);
        return &e;
    }
    return nullptr;
}

int32_t TCacheTexturas::Cuenta() const {
    std::lock_guard<std::mutex> l(cerrojo_);
    return static_cast<int32_t>(entradas_.size());
}
