/*
 * Walks the bytes with the decoder, stepping at least one byte each time so that malformed text
 * still ends the loop.
 */
#include "app/pages/common/texto_utf8.h"

#include <cstdint>
#include <cstring>

#include "base/strings/unicode.h"

int Puntos_Codigo_UTF8(const DString& texto) {
    const char* s = texto.c_str();
    const int n = static_cast<int>(std::strlen(s));
    int cuenta = 0;
    for (int i = 0; i < n; ++cuenta) {
        uint32_t cp = 0;
        const int k = UTF8_Lee_Caracter(s + i, n - i, cp);
        i += k > 0 ? k : 1;
    }
    return cuenta;
}
