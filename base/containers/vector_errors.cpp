#include "base/containers/vector_errors.h"

#include <atomic>
#include <cstdio>

#include "base/services/servicios.h"

namespace {

std::atomic<int32_t> g_num_errores{0};

// Reports after this many are still thrown but no longer logged, so a fault in a loop cannot flood
// the log.
constexpr int32_t MAX_ERRORES_REGISTRADOS = 256;

// A handler may itself meet a container error before it is done with the first text, so each thread
// keeps a small ring of texts instead of one buffer.
constexpr int NUM_TEXTOS = 8;
constexpr int LONG_TEXTO = 256;
thread_local char t_textos[NUM_TEXTOS][LONG_TEXTO];
thread_local int t_siguiente = 0;

}  // namespace

void Error_Vectores_DG_x(int codigo, const char* clase, int n, int indice, int capacidad, int incremento) {
    char* texto = t_textos[t_siguiente];
    t_siguiente = (t_siguiente + 1) % NUM_TEXTOS;
    std::snprintf(texto, LONG_TEXTO, "VDGerr:%d-%s-%d,%d,%d,%d", codigo, clase ? clase : "", n, indice,
                  capacidad, incremento);
    // Saturating count: a wrapped counter would start logging again.
    int32_t previo = g_num_errores.load();
    while (previo < INT32_MAX && !g_num_errores.compare_exchange_weak(previo, previo + 1)) {
    }
    if (previo + 1 < MAX_ERRORES_REGISTRADOS) RegistraComun(texto, true);
    throw static_cast<const char*>(texto);
}

int Num_Errores_Vectores() {
    return g_num_errores.load();
}

void Reinicia_Errores_Vectores() {
    g_num_errores.store(0);
}
