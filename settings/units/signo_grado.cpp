#include "settings/units/signo_grado.h"

#include "settings/config/config.h"

namespace {

bool Textos_UTF8() {
    TConfig* c = Config();
    return (c ? c->Default_Codepage : 65001) == 65001;
}

}  // namespace

const char* Signo_Grado() {
    // A function-local static: the first caller decides, concurrent first callers wait for it.
    static const char* const signo = Textos_UTF8() ? "\xC2\xBA" : "\xBA";
    return signo;
}

const char* Signo_Grado_Temperatura() {
    static const char* const signo = Textos_UTF8() ? "\xC2\xB0" : "\xB0";
    return signo;
}
