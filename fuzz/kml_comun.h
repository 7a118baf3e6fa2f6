// What the KML and KMZ targets share: the exchange object installed once, downloads refused at
// once, and the read, write and read-back of the bytes as a file of the extension.
#pragma once
#include "elements/exchange/intercambio.h"
#include "elements/model/elemento_gps.h"
#include "fuzz/track_comun.h"
#include "platform/http_curl.h"

namespace fuzz {

inline void Lee_Y_Reescribe_KML(const uint8_t* data, size_t size, const char* extension) {
    Inicia_Tracks();
    static bool instalado = false;
    if (!instalado) {
        instalado = true;
        Intercambio_Inicia();
        plat::Http_Fuerza_Error(plat::HTTP_ERROR_NO_CONECTA);
    }
    const std::string f = Escribe(std::string("a.") + extension, data, size);
    {
        TListaElementosIntercambio l;
        DString error;
        if (Lee_KML_Elementos(TStringNomFitx(f.c_str()), l, error, nullptr)) {
            for (int i = 0; i < l.Num(); ++i) {
                if (l.Elem(i)->Tipo_Obj() != TOG_Track) continue;
                TListaElementosIntercambio uno;
                uno.Anyade(l.Elem(i));
                const std::string g = Ruta(std::string("b.") + extension);
                const bool escrito = Guarda_KML_Elementos(uno, TStringNomFitx(g.c_str()), error, nullptr);
                uno.Suelta(0);
                if (!escrito) __builtin_trap();
                TListaElementosIntercambio r;
                if (!Lee_KML_Elementos(TStringNomFitx(g.c_str()), r, error, nullptr) ||
                    r.Cuenta_Tipo(TOG_Track) != 1)
                    __builtin_trap();
                break;
            }
        }
    }
    Vacia();
}

}  // namespace fuzz
