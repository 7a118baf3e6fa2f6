// What the map families start before their work: datums, projections and language texts, the zip
// reader of icon packs, the icon cache and the vector and routing services.
#include <cstdio>

#include "base/files/zip_kvx.h"
#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"
#include "graphics/icons/dib_cache.h"
#include "maps/vector/servicios_vector.h"
#include "routing/servicios/servicios_routing.h"
#include "settings/lang/idioma_gps.h"
#include "tools/quorv/quorv.h"

bool Inicia_Mapa() {
    static bool hecho = false;
    if (hecho) return true;
    DString error;
    if (!ListaDatums().Carga(error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return false;
    }
    DString e;
    Inicia_Idioma_GPS(e);
    ListaProyecciones().Carga(e);
    // The icons of vector map layers (members of their zip packs) and the tunnel mouths come from
    // the icon cache.
    Instala_Backend_Zip();
    Crea_DibCache();
    Instala_Servicios_Vector();
    Instala_Servicios_Routing();
    hecho = true;
    return true;
}

