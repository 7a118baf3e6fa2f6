// The working datum of the coordinate targets: WGS 84, written as a one-datum file in the
// process's folder and read through the datum list, once per process.
#pragma once
#include <cstdint>
#include <string>

#include "base/files/fichero_kvx.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/datums.h"

namespace fuzz {

inline void Datum_De_Trabajo() {
    if (ListaDatums().Num_Datums() > 0) return;
    const std::string f = Ruta("datum_wgs84.dat");
    TFicheroKVX s;
    if (!s.Abre(f.c_str(), ABRE_ESCRITURA | ABRE_BINARIO)) return;
    s << int32_t{3} << int32_t{1} << "WGS 84" << uint32_t{0} << 298.257223563 << 6378137.0 << 0.0 << 0.0
      << 0.0 << ""
      << "";
    s.Cierra();
    DString error;
    ListaDatums().Lee_Fichero(f.c_str(), error);
}

}  // namespace fuzz
