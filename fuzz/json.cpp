// JSON answers of web services, read into the value tree and walked with the getters.
#include <cstddef>
#include <cstdint>

#include "comms/web/json.h"

namespace {
void Recorre(const CJSON& n, int nivel) {
    if (nivel > 300) return;
    (void)n.Texto_Miembro("error");
    (void)n.Entero64_Miembro("bytes");
    (void)n.Es_Verdadero("is_dir");
    int k = n.Num_Elementos();
    if (k > 0) (void)n.Elemento(k - 1);
    for (CJSON* c = n.child; c; c = c->next) Recorre(*c, nivel + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    CJSON raiz;
    raiz.Parse(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Recorre(raiz, 0);
    raiz.Libera();
    return 0;
}
