#include "settings/units/signo_grado.h"

#include "settings/config/config.h"

const char* Signo_Grado() {
    // A function-local static: the first caller decides, concurrent first callers wait for it.
    static const char* const signo = [] {
        TConfig* c = Config();
        int cp = c ? c->Default_Codepage : 65001;
        return cp == 65001 ? "\xC2\xBA" : "\xBA";
    }();
    return signo;
}
