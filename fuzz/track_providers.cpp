// The track providers' list as the menu builder reads it: any text gives either the plain send
// command or the provider list, and every listed parameter holds only plain names.
#include <cstring>

#include "fuzz/fuzz_comun.h"
#include "settings/menus/vector_comandas.h"
#include "tracks/proveedores_track.h"

namespace {

bool Simple(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

// "/provider=" id " /formats=" (format "|")*
bool Parametro_Valido(const char* p) {
    if (std::strncmp(p, "/provider=", 10) != 0) return false;
    p += 10;
    const char* id = p;
    while (Simple(*p)) ++p;
    if (p == id || std::strncmp(p, " /formats=", 10) != 0) return false;
    p += 10;
    while (*p) {
        const char* f = p;
        while (Simple(*p)) ++p;
        if (p == f || *p != '|') return false;
        ++p;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    DString texto;
    texto.strncpy(reinterpret_cast<const char*>(data), static_cast<int>(size));
    TVectorComandas menu;
    const bool listado = TProveedoresTrack::Anyade_Menu_Proveedores_Texto(texto, menu, (size & 1) != 0);
    if (!listado) {
        if (menu.Numero() != 1 || menu[0]->comanda != 780) __builtin_trap();
        return 0;
    }
    const TVectorComandas* lista = menu.Numero() == 1 && menu[0]->sub ? menu[0]->sub : &menu;
    if (lista->Numero() < 1 || (*lista)[0]->comanda != 2619) __builtin_trap();
    for (int i = 1; i < lista->Numero(); ++i) {
        const TItemComanda* it = (*lista)[i];
        if (it->comanda != 780 || it->nombre.IsEmpty() || !Parametro_Valido(it->parametro.c_str())) __builtin_trap();
        for (int k = 0; k < it->nombre.strlen(); ++k)
            if (static_cast<unsigned char>(it->nombre[k]) < 32) __builtin_trap();
    }
    return 0;
}
