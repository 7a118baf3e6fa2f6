// The map viewer as the fuzz targets of its requests run it: the settings loaded once in the fuzz
// folder, the program's datums, and one viewer with its data hub for the life of the process.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "engine/datos/datos_quorvgps.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/datums.h"
#include "platform/files.h"
#include "settings/config/config.h"
#include "viewer/visor/visor_quorvgps.h"

namespace fuzz {

inline TVisor_QuorvGPSPocket& Visor() {
    static TVisor_QuorvGPSPocket* v = [] {
        Inicia();
        plat::Set_Carpeta_Programa(Carpeta().c_str());
        Crea_Config()->Inicializa();
        DString error;
        if (!ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) {
            std::fprintf(stderr, "viewer: %s\n", error.c_str());
            std::abort();
        }
        auto* visor = new TVisor_QuorvGPSPocket();
        visor->Set_Datos(new TDatos_QuorvGPS_Pocket(visor));
        return visor;
    }();
    return *v;
}

}  // namespace fuzz
