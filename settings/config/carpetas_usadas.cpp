#include "settings/config/carpetas_usadas.h"

#include "settings/config/config.h"

DString Carpetas_Usadas(TConfig& config, TConfigDirectorios& lista) {
    lista.Lee_Lista(false);
    DString r;
    for (int i = 0; i < lista.Num_Carpetas(); ++i) {
        DString c = lista.Carpeta(i);
        if (c.IsEmpty()) continue;
        config.Sustituye_Macros(c);
        if (!r.IsEmpty()) r << ';';
        r << c;
    }
    return r;
}
