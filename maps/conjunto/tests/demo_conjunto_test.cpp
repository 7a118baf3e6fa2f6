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
#include "maps/conjunto/tests/prueba_conjunto.h"
#include "tools/demo_maps/mundo_demo.h"

namespace {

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
    Datums_Prueba();
    DString error;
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
            ASSERT_TRUE(m->Lee(TStringNomFitx((std::string(QUORV_DIST "/maps/demo/") + fichero).c_str()),
                               error, nullptr))
                << fichero << " " << error.c_str();
            ASSERT_TRUE(set.Anyade_Mapa(m, error, nullptr, nullptr)) << fichero << " " << error.c_str();
            ASSERT_TRUE(m->Tiene_Imagen()) << fichero;
        }
        ASSERT_EQ(set.Num_Mapas(), 3);
        // Most detailed first.
        for (int i = 1; i < set.Num_Orden(); ++i)
            EXPECT_GE(set.GetOrden(i - 1)->Escala_En_Punto(nullptr),
                      set.GetOrden(i)->Escala_En_Punto(nullptr));

        int probados = 0;
        for (double lon = 2.03; lon < 2.38; lon += 0.037) {
            for (double lat = 41.33; lat < 41.58; lat += 0.029) {
                if (!Uniforme_Demo(lon, lat)) continue;
                ++probados;
                TPuntoCoord p;
                p.Grados_a_Coord(TPuntoGrados(lon, lat));
                const uint32_t esperado = Color_Demo(lon, lat);
                uint32_t leido[3];
                for (int i = 0; i < set.Num_Mapas(); ++i) {
                    TMapa* m = set.GetMapa(i);
                    // One 565 step; the JPEG tiles within their error.
                    const int tol = m->nombre.es_extension("imp") ? 24 : 8;
                    TColorIG got = Color_Cargado(*m, p);
                    EXPECT_LE(Diferencia(esperado, got), tol)
                        << m->nombre.d_str().c_str() << " at " << lon << " " << lat;
                    leido[i] = (uint32_t(got.Red()) << 16) | (uint32_t(got.Green()) << 8) | got.Blue();
                }
                // The maps agree with each other where they overlap: the two exact ones within a
                // 565 step, the JPEG tiles within their error.
                for (int i = 0; i < 3; ++i)
                    for (int j = i + 1; j < 3; ++j) {
                        const bool jpeg = set.GetMapa(i)->nombre.es_extension("imp") ||
                                          set.GetMapa(j)->nombre.es_extension("imp");
                        EXPECT_LE(Diferencia_Color(leido[i], leido[j]), jpeg ? 24 : 8)
                            << set.GetMapa(i)->nombre.d_str().c_str() << " and "
                            << set.GetMapa(j)->nombre.d_str().c_str() << " at " << lon << " " << lat;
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
