/*
 * Keeps a list of the callers' strings, each with the template it comes from, and rewrites them
 * from those templates on request. Translating always starts from the stored template, because the
 * finished text no longer holds the references. One mutex guards the list, and the strings are
 * written while it is held.
 */
#include "settings/lang/textos_traducidos.h"

#include <mutex>
#include <vector>

#include "settings/lang/idioma_gps.h"

namespace {

struct TTextoTraducido {
    DString* texto;
    DString plantilla;
};

std::mutex g_mtx;
std::vector<TTextoTraducido> g_textos;

void Traduce(const TIdiomaDef* d, const DString& plantilla, DString& texto) {
    DString t(plantilla);
    if (d) d->Sustituye_Id_Idioma(t);
    texto = t;
}

}  // namespace

void Registra_Texto_Traducido(DString& texto, const char* plantilla) {
    std::lock_guard<std::mutex> l(g_mtx);
    // The string's address is its identity: registering it again swaps the template and adds no
    // second entry.
    for (TTextoTraducido& t : g_textos) {
        if (t.texto == &texto) {
            t.plantilla = plantilla;
            Traduce(IdiomaGPS(), t.plantilla, texto);
            return;
        }
    }
    g_textos.push_back({&texto, DString(plantilla)});
    Traduce(IdiomaGPS(), g_textos.back().plantilla, texto);
}

void Quita_Texto_Traducido(DString& texto) {
    std::lock_guard<std::mutex> l(g_mtx);
    for (size_t i = 0; i < g_textos.size(); ++i) {
        if (g_textos[i].texto == &texto) {
            g_textos.erase(g_textos.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void Retraduce_Textos() {
    Retraduce_Textos(IdiomaGPS());
}

void Retraduce_Textos(const TIdiomaDef* d) {
    std::lock_guard<std::mutex> l(g_mtx);
    for (TTextoTraducido& t : g_textos) Traduce(d, t.plantilla, *t.texto);
}

int Numero_Textos_Traducidos() {
    std::lock_guard<std::mutex> l(g_mtx);
    return static_cast<int>(g_textos.size());
}
