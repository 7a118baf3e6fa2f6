#include "settings/lang/anota_texto_idioma.h"

#include <atomic>

namespace {
std::atomic<TFuncAnotaTextoIdioma> g_anota{nullptr};
}

void SetAnotaTextoIdioma(TFuncAnotaTextoIdioma f) {
    g_anota.store(f);
}

void Anota_Texto_Idioma(char letra, int linea) {
    TFuncAnotaTextoIdioma f = g_anota.load(std::memory_order_relaxed);
    if (f) f(letra, linea);
}
