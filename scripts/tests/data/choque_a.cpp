// One half of a planted one-definition clash, with the types that must not be reported.
#include "scripts/tests/data/choque_comun.h"

struct TChoquePlantado {
    bool visible = false;
    float velocidad = -1.0f;
    std::string texto;
};

namespace quorv_odr {
struct TExterior {
    struct TAnidado {
        int a = 0;
    };
    TAnidado anidado;
};
}  // namespace quorv_odr

namespace {
// Private to this unit: the same name in the other unit is another type.
struct TPrivado {
    double d = 0;
};
}  // namespace

int Choque_A() {
    static TChoqueComun c;
    static TChoquePlantado p;
    static quorv_odr::TExterior e;
    static TPrivado q;
    // A type inside a function body is private to it as well.
    struct TLocal {
        char c;
    } l{'a'};
    return c.n + static_cast<int>(p.texto.size()) + e.anidado.a + static_cast<int>(q.d) + l.c;
}
