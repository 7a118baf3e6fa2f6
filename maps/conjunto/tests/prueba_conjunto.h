// Shared pieces of the map-set tests: empty settings with the built datum file, and the demo
// world's colours compared at positions away from its lines and shores.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "tools/demo_maps/mundo_demo.h"

inline void Datums_Prueba() {
    Config_Memoria_Vacia();
    ListaDatums().Vacia();
    DString error;
    ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
}

// The largest channel difference of two 0x00RRGGBB colours.
inline int Diferencia_Color(uint32_t a, uint32_t b) {
    int m = 0;
    for (int s : {0, 8, 16}) m = std::max(m, std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)));
    return m;
}

// A position whose neighbourhood, 0.002 degrees either way, has one colour in the demo world: the
// thin lines are found by steps finer than their width, and a coarser level blurs them over a
// whole pixel.
inline bool Uniforme_Demo(double lon, double lat) {
    const uint32_t c = Color_Demo(lon, lat);
    for (double d = -0.002; d <= 0.002; d += 0.0001)
        if (Diferencia_Color(Color_Demo(lon + d, lat), c) > 4 ||
            Diferencia_Color(Color_Demo(lon, lat + d), c) > 4)
            return false;
    return true;
}
