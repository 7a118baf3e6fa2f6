// A "Recent_Cities" setting as the settings file holds it: its entries are read the way the
// settings read the list, each entry is decoded into a geocode and encoded again, and a second
// round trip must change nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/pages/destinations/texto_direccion.h"
#include "elements/geocode/geocode.h"
#include "settings/store/config_recent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string texto(reinterpret_cast<const char*>(data), size);
    DString entradas[TConfigRecent::kEntradas];
    TVecConfig<DString>::Lee_Texto_Lista(texto.c_str(), entradas, TConfigRecent::kEntradas);
    DString codificadas[TConfigRecent::kEntradas];
    for (int i = 0; i < TConfigRecent::kEntradas; ++i) {
        TGeoCode a;
        Lee_Ciudad_Reciente(entradas[i].c_str(), a);
        codificadas[i] = Entrada_Ciudad_Reciente(a);
        TGeoCode b;
        Lee_Ciudad_Reciente(codificadas[i].c_str(), b);
        if (!(Entrada_Ciudad_Reciente(b) == codificadas[i])) std::abort();
        if (!(b.pais == a.pais) || !(b.ciudad == a.ciudad) || b.id_area != a.id_area) std::abort();
    }
    // The encoded entries stored and read back are the same entries.
    const DString guardado = TVecConfig<DString>::Texto_Lista(codificadas, TConfigRecent::kEntradas);
    DString leidas[TConfigRecent::kEntradas];
    TVecConfig<DString>::Lee_Texto_Lista(guardado.c_str(), leidas, TConfigRecent::kEntradas);
    for (int i = 0; i < TConfigRecent::kEntradas; ++i)
        if (!(leidas[i] == codificadas[i])) std::abort();
    return 0;
}
