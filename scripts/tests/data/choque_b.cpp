// The other half of the planted clash: the same names with other layouts.
#include "scripts/tests/data/choque_comun.h"

class TChoquePlantado {
  public:
    int Velocidad = 0;
    int Limite = 0;
};

namespace quorv_odr {
struct TExterior {
    struct TAnidado {
        int a = 0;
        int b = 0;
    };
    TAnidado anidado;
};
}  // namespace quorv_odr

namespace {
struct TPrivado {
    char c[3] = {};
};
}  // namespace

int Choque_B() {
    static TChoqueComun c;
    static TChoquePlantado p;
    static quorv_odr::TExterior e;
    static TPrivado q;
    struct TLocal {
        int i;
    } l{1};
    return c.n + p.Velocidad + e.anidado.b + q.c[0] + l.i;
}
