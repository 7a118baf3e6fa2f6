/*
 * Builds the text in one pass over the bytes, and the number overload writes its value in decimal
 * and takes the same path.
 */
#include "app/pages/common/formato_idioma.h"

DString Formatea_Texto_Idioma(const DString& texto, const DString& valor) {
    DString r;
    bool puesto = false;
    const char* t = texto.c_str();
    for (int i = 0; t[i]; ++i) {
        // Tested before the placeholders, so "%%s" comes out as "%s" and takes no value.
        if (t[i] == '%' && t[i + 1] == '%') {
            r += '%';
            ++i;
        } else if (!puesto && t[i] == '%' && (t[i + 1] == 's' || t[i + 1] == 'd')) {
            r += valor;
            puesto = true;
            ++i;
        } else {
            r += t[i];
        }
    }
    if (!puesto) {
        if (!r.IsEmpty() && r.Ultimo_Caracter() != ' ') r += ' ';
        r += valor;
    }
    return r;
}

DString Formatea_Texto_Idioma(const DString& texto, int valor) {
    DString v;
    v << valor;
    return Formatea_Texto_Idioma(texto, v);
}
