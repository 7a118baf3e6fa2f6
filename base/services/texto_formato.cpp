/*
 * Fills the conversions of a format text from a typed list, taking the type from the value and not
 * from the conversion letter.
 */
#include "base/services/texto_formato.h"

#include <cstring>

void TArgFormato::Escribe(DString& s) const {
    if (es_texto_)
        s << texto_;
    else
        s << entero_;
}

DString Formatea_Texto(const char* formato, std::initializer_list<TArgFormato> valores) {
    DString s;
    const char* p = formato ? formato : "";
    auto it = valores.begin();
    while (*p) {
        if (*p != '%') {
            s << *p++;
            continue;
        }
        if (p[1] == '%') {
            s << '%';
            p += 2;
            continue;
        }
        // With the values 3 and 7, "%5d of %d %s" gives "3 of 7 %s": the width is skipped, and the
        // last '%' is copied alone before the scan goes on.
        const char* q = p + 1;
        while (*q && std::strchr("-+ #0123456789.", *q)) ++q;
        while (*q == 'l' || *q == 'h') ++q;
        if (*q && std::strchr("sSdiuxXc", *q) && it != valores.end()) {
            (it++)->Escribe(s);
            p = q + 1;
        } else {
            s << *p++;
        }
    }
    return s;
}
