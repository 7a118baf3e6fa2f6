// The Monaco demo map in one map set: address searches and route searches at once (the index, the
// router and the map file are shared, and each search still answers as it does alone), and the POIs
// around a place in the installed candidate order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "elements/geocode/geocode.h"
#include "geodesy/datums.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/conjunto/rutas_charts.h"
#include "maps/mapa/mapa.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/servicios_vector.h"
#include "geodesy/polyline/polilinea.h"
#include "routing/servicios/servicios_routing.h"
#include "tracks/ruta.h"

namespace concurrencia_direcciones {

TPuntoCoord Lugar(double lon, double lat) {
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(lon, lat));
    return p;
}

// The datums and the vector and routing services, as the program installs them, for each case.
class ConcurrenciaDirecciones : public ::testing::Test {
  protected:
    void SetUp() override {
        DString error;
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        Instala_Servicios_Vector();
        Instala_Servicios_Routing();
    }
    void TearDown() override {
        Retira_Servicios_Routing();
        Retira_Servicios_Vector();
    }
};

TEST_F(ConcurrenciaDirecciones, CitySearchesAndRouteSearchesAtOnceOnOneMapSet) {
    DString error;
    {
        TCjtoCharts set(nullptr);
        auto* mapa = new TMapa(nullptr);
        ASSERT_TRUE(mapa->Lee(TStringNomFitx(QUORV_DIST "/maps/demo/monaco.mpvf"), error, nullptr)) << error.c_str();
        ASSERT_TRUE(set.Anyade_Mapa(mapa, error, nullptr, "/noimage")) << error.c_str();
        set.Refresca_Redes_Routing();
        IMapaVectorial& v = *mapa->vectorial;
        constexpr int kVueltas = 40;
        std::atomic<int> rutas{0}, ciudades{0}, cruces{0}, calles{0};
        std::thread rutero([&] {
            for (int i = 0; i < kVueltas; ++i) {
                TParamsBuscaTramo q;
                q.inicio = Lugar(7.41637, 43.72846);  // Avenue des Castelans
                q.fin = Lugar(7.42757, 43.73958);     // Place du Casino
                if (set.BuscaTramoVectorial(q) && q.ruta && q.ruta->Num_Balizas() > 2) ++rutas;
                delete q.ruta;
            }
        });
        std::thread buscador([&] {
            for (int i = 0; i < kVueltas; ++i) {
                // The city, a street of it with the streets that cross it, and a position's road,
                // the last one releasing the index's loaded data each time.
                TGeoCode c;
                c.pais = "Monaco";
                c.ciudad = "Mona";
                VectorP<TGeoCode> r(10, 10, true);
                TPeticionGeoCode p;
                p.consulta = &c;
                p.resultados = &r;
                if (v.Busca_GeoCode(p, 0) > 0 && r.Num_Elem() > 0 && r[0].ciudad == "Monaco") ++ciudades;
                TGeoCode s;
                s.pais = "Monaco";
                s.ciudad = "Monaco";
                s.calle = "Rue Grimaldi";
                s.calle_cruce = "*";
                VectorP<TGeoCode> x(10, 10, true);
                p.consulta = &s;
                p.resultados = &x;
                if (v.Busca_GeoCode(p, 0) > 0 && x.Num_Elem() > 0) ++cruces;
                TGeoCode g;
                if (v.GeoCode_En_Punto(Lugar(7.4211587, 43.7367444), kBuscaSoloCalles | 0x10, g, 50.0f) &&
                    g.calle == "Rue Grimaldi")
                    ++calles;
                v.Limpia_Cache_Geocode();
            }
        });
        rutero.join();
        buscador.join();
        EXPECT_EQ(rutas, kVueltas);
        EXPECT_EQ(ciudades, kVueltas);
        EXPECT_EQ(cruces, kVueltas);
        EXPECT_EQ(calles, kVueltas);
    }
}

// The road under each new fix is looked up on the receiver's thread while the viewer's thread may be
// replacing the maps (the start-up's catalogue empties the set and opens its maps again): no look-up
// reads a map that is freed under it, and each one that answers names the road.
TEST_F(ConcurrenciaDirecciones, TheRoadUnderAFixIsLookedUpWhileTheMapsAreReplaced) {
    DString error;
    {
        TCjtoCharts set(nullptr);
        const auto Abre = [&] {
            auto* mapa = new TMapa(nullptr);
            DString e;
            if (!mapa->Lee(TStringNomFitx(QUORV_DIST "/maps/demo/monaco.mpvf"), e, nullptr)) {
                delete mapa;
                return false;
            }
            return set.Anyade_Mapa(mapa, e, nullptr, "/noimage");
        };
        ASSERT_TRUE(Abre());
        constexpr int kVueltas = 30;
        std::atomic<bool> fin{false};
        std::atomic<int> halladas{0}, otras{0};
        std::thread receptor([&] {
            while (!fin) {
                TGeoCode g;
                if (!set.GeoCode_En_Punto_Otro_Hilo(Lugar(7.4211587, 43.7367444), kBuscaSoloCalles | 0x10, g,
                                                    50.0f))
                    continue;
                if (g.calle == "Rue Grimaldi")
                    ++halladas;
                else
                    ++otras;
            }
        });
        for (int i = 0; i < kVueltas; ++i) {
            set.Deja_Mapa_Vacio();
            ASSERT_TRUE(Abre()) << i;
            // The receiver's thread finds the road on the maps as they stand now before the next change
            // (bounded, so that a look-up that never answers fails the case instead of hanging it).
            const int antes = halladas;
            const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (halladas == antes && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
            EXPECT_GT(halladas, antes) << i;
        }
        fin = true;
        receptor.join();
        EXPECT_EQ(otras, 0);
    }
}

TEST_F(ConcurrenciaDirecciones, POIsAroundPlaceDuCasinoComeNearestFirstAndAtMostFifty) {
    constexpr int32_t kRestaurantes = 300;  // the tag table's layer of restaurants and cafés
    DString error;
    {
        TMapaVectorialFast v(nullptr);
        TPolilineaCoords borde;
        ASSERT_TRUE(v.Lee_MPVF(TStringNomFitx(QUORV_DIST "/maps/demo/monaco.mpvf"), error, false, borde, nullptr))
            << error.c_str();
        VectorP<TGeoCode> r(10, 10, true);
        const TPuntoCoord casino = Lugar(7.42757, 43.73958);
        v.Busca_POIs(casino, kRestaurantes, r, nullptr, nullptr, 20, true);
        // Monte-Carlo holds more restaurants than the order keeps.
        ASSERT_EQ(r.Num_Elem(), 50);
        for (int i = 0; i < r.Num_Elem(); ++i) {
            EXPECT_NEAR(r[i].distancia, TPuntoCoord::Distancia(casino, r[i].posicion, 0), 1.0) << i;
            if (i > 0) {
                EXPECT_LE(r[i - 1].distancia, r[i].distancia) << i;
            }
        }
    }
}

}  // namespace concurrencia_direcciones
