// Address index sections: four bytes of the POI section's position, then the section as a vector
// map hands it over. The index is read, then every kind of search runs over it, with reverse
// geocoding and a release between two runs; nothing may read outside the section or its buffers.
#include <cstring>
#include <vector>

#include "base/files/fichero_kvx_datos.h"
#include "elements/geocode/geocode.h"
#include "fuzz/fuzz_comun.h"
#include "routing/address/indice_geocodes.h"

namespace {

void Busca(TIndiceGeoCodesMPVF& x, const char* pais, const char* ciudad, const char* calle, const char* poi,
           int categoria, int cuenta, int flags, int32_t area = -1, const char* cruce = "") {
    TGeoCode q;
    q.calle_cruce = cruce;
    q.pais = pais;
    q.ciudad = ciudad;
    q.calle = calle;
    q.nombre_poi = poi;
    q.categoria_poi = categoria;
    q.cuenta_poi = cuenta;
    q.numero = 12;
    q.texto_numero = "12b";
    q.id_area = area;
    VectorP<TGeoCode> r(10, 10, true);
    DString siguientes;
    TPuntoCoord ref;
    ref.Grados_a_Coord(TPuntoGrados(0.01, 40.0));
    x.Busca(q, r, flags, 10, siguientes, ref);
}

void Todo(TIndiceGeoCodesMPVF& x) {
    Busca(x, "ESPANA", "SANT", "", "", -1, -1, 0);
    Busca(x, "ESPANA", "", "", "", -1, -1, 0);
    Busca(x, "", "M?L*", "", "", -1, -1, 2);
    Busca(x, "ESPANA", "MALAGA", "ROSA", "", -1, -1, 1);
    Busca(x, "ESPANA", "MALAGA", "A", "", -1, -1, 0, 3);
    // Typed on: each key looks among the names the key before it matched.
    Busca(x, "ESPANA", "MALAGA", "AL", "", -1, -1, 0, 3);
    Busca(x, "ESPANA", "MALAGA", "ALA", "", -1, -1, 0, 3);
    // The crossings of a whole street: none without a map set, the scan still chooses it.
    Busca(x, "ESPANA", "MALAGA", "ROSA", "", -1, -1, 0, -1, "*");
    Busca(x, "ESPANA", "MALAGA", "ROSA", "", -1, -1, 0, -1, "AV");
    Busca(x, "", "", "", "GASOLINERA", 0x1205, -1, 0);
    Busca(x, "", "", "", "GASOLINERA", -1, 120, 0);
    Busca(x, "", "", "", "", 0x1200, 1, 0);
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(0.005, 40.0));
    TGeoCode g;
    x.Calle_En_Posicion(p, 100, 0.5f, g);
    x.Calle_En_Arco(p, 100, 1, 2, 0.3f, g);
    x.Ciudad_En_Posicion(p, g);
    VectorP<TGeoCode> c(10, 10, true);
    x.Lista_Ciudades(c);
    (void)x.Teclado();
    (void)x.Memoria_Usada();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    if (size < 4) return 0;
    int32_t pois = 0;
    std::memcpy(&pois, data, 4);
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, data + 4, int(size - 4));
    TCriticalSectionKVX cerrojo;
    for (int cp : {65001, 1252}) {
        TIndiceGeoCodesMPVF x(nullptr, cp, "fuzz.mpvf", nullptr);
        DString error;
        if (!f.Posicionate64(0) || !x.Lee(f, &cerrojo, int64_t(size - 4), error)) return 0;
        x.Set_Posicion_POIs(pois);
        try {
            Todo(x);
            x.Libera_Memoria();
            Todo(x);
        } catch (const DString&) {
            // "Sin memoria disponible" from a tree walk is the one text a search may throw.
        }
    }
    return 0;
}
