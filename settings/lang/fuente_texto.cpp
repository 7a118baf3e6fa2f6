#include "settings/lang/fuente_texto.h"

void Anyade_Texto_Fuente(const TFuenteTexto& f, DString& t) {
    if (f.seccion >= 0) {
        // idioma-lineas: tablas
        t += Linea_Idioma(static_cast<char>('A' + f.seccion), f.linea);
        if (f.seccion2 >= 0) {
            t += ": ";
            // idioma-lineas: tablas
            t += Linea_Idioma(static_cast<char>('A' + f.seccion2), f.linea2);
        }
    }
    if (f.fijo) t += f.fijo;
}
