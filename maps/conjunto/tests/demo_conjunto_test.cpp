// The shipped demo maps in a map set: their display order and the colour each gives at positions of
// the demo world away from lines and shores.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <cstdlib>
#include <string>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "graphics/colors/color_ig.h"
#include "graphics/pictures/dib_format.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapa/pintado_mapa.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "platform/files.h"
#include "tools/demo_maps/mundo_demo.h"

namespace {

// A position whose neighbourhood has one colour in the demo world, so that every map shows it there.
int Diferencia(uint32_t a, uint32_t b) {
    int m = 0;
    for (int s : {0, 8, 16}) m = std::max(m, std::abs(static_cast<int>((a >> s) & 0xff) - static_cast<int>((b >> s) & 0xff)));
    return m;
}

bool Uniforme(double lon, double lat) {
    const uint32_t c = Color_Demo(lon, lat);
    for (double d : {-0.002, 0.002})
        if (Diferencia(Color_Demo(lon + d, lat), c) > 4 || Diferencia(Color_Demo(lon, lat + d), c) > 4) return false;
    return true;
}

int Diferencia(uint32_t a, const TColorIG& b) {
    const int r = static_cast<int>((a >> 16) & 0xff), g = static_cast<int>((a >> 8) & 0xff),
              v = static_cast<int>(a & 0xff);
    return std::max({std::abs(r - b.Red()), std::abs(g - b.Green()), std::abs(v - b.Blue())});
}

// The colour once the cell under the position has come in: a cell still loading on the loader
// threads reads black.
TColorIG Color_Cargado(TMapa& m, const TPuntoCoord& p) {
    TColorIG c = Color_En_Punto(m, p, true);
    for (int i = 0; i < 300 && (c.Palabra() & 0xffffff) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        c = Color_En_Punto(m, p, true);
    }
    return c;
}

TEST(DemoConjunto, TheDemoMapsGiveTheDemoWorldsColours) {
    Config_Memoria_Vacia();
    ListaDatums().Vacia();
    DString error;
    ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    Mapas_Inicia();
    // The image plug-in lies in the program folder.
    const std::string anterior = plat::Carpeta_Programa();
    plat::Set_Carpeta_Programa(QUORV_DIST);
    DString errores;
    PlugIns_Inicia(errores);
    ASSERT_TRUE(errores.IsEmpty()) << errores.c_str();
    {
        TCjtoCharts set(nullptr);
        for (const char* fichero : {"demo_detail.rmap", "demo_topo.map", "demo_tiles.imp"}) {
            auto* m = new TMapa(nullptr);
            ASSERT_TRUE(m->Lee(TStringNomFitx((std::string(QUORV_DIST "/maps/demo/") + fichero).c_str()), error,
                               nullptr))
                << fichero << " " << error.c_str();
            ASSERT_TRUE(set.Anyade_Mapa(m, error, nullptr, nullptr)) << fichero << " " << error.c_str();
            ASSERT_TRUE(m->Tiene_Imagen()) << fichero;
        }
        ASSERT_EQ(set.Num_Mapas(), 3);
        // Most detailed first.
        for (int i = 1; i < set.Num_Orden(); ++i)
            EXPECT_GE(set.GetOrden(i - 1)->Escala_En_Punto(nullptr), set.GetOrden(i)->Escala_En_Punto(nullptr));

        int probados = 0;
        for (double lon = 2.03; lon < 2.38; lon += 0.037) {
            for (double lat = 41.33; lat < 41.58; lat += 0.029) {
                if (!Uniforme(lon, lat)) continue;
                ++probados;
                TPuntoCoord p;
                p.Grados_a_Coord(TPuntoGrados(lon, lat));
                const uint32_t esperado = Color_Demo(lon, lat);
                for (int i = 0; i < set.Num_Mapas(); ++i) {
                    TMapa* m = set.GetMapa(i);
                    // One 565 step; the JPEG tiles within their error.
                    const int tol = m->nombre.es_extension("imp") ? 24 : 8;
                    TColorIG got = Color_Cargado(*m, p);
                    // The own raster format's cells are 16-bit, whose pixels come with red and blue
                    // exchanged, as every reader of 16-bit pixels gets them.
                    if (m->nombre.es_extension("rmap")) got.Invierte_Rojo_Azul();
                    EXPECT_LE(Diferencia(esperado, got), tol)
                        << m->nombre.d_str().c_str() << " at " << lon << " " << lat;
                }
            }
        }
        EXPECT_GT(probados, 10);
        // Off every map: white.
        TPuntoCoord fuera;
        fuera.Grados_a_Coord(TPuntoGrados(3.0, 41.45));
        EXPECT_EQ(Color_En_Punto(*set.GetMapa(0), fuera, false).Palabra() & 0xffffff, 0xffffffu);
    }
    PlugIns_Libera();
    plat::Set_Carpeta_Programa(anterior.c_str());
}

}  // namespace
