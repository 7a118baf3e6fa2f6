// A route between two maps' networks joined at a border node: the search crosses through the link
// tables in both directions, and stops at the border when the other map is not loaded.
#include <gtest/gtest.h>

#include "routing/network/tests/red_prueba.h"
#include "routing/router/motor_routing.h"
#include "routing/search/busqueda_ruta.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

using namespace prueba_red;

namespace {

// The maps of a set, as the router walks them.
class TFuenteEnlazadas : public IFuenteRedes {
  public:
    int Num_Mapas() override { return int(redes.size()); }
    TRedesMapa* Redes(int i) override { return redes[size_t(i)]; }
    std::vector<TRedesMapa*> redes;
};

constexpr int kRedOeste = 2, kRedEste = 3, kGrupo = 41;

// Three nodes along a parallel from lon0, 0.001 degrees apart, joined both ways by two roads; the
// border node (first or last) leaves by a border arc into node `otro` of network `red`.
TGrafoRed Tramo_Frontera(double lon0, int32_t carretera, bool frontera_al_final, int32_t red, int32_t otro,
                         const std::vector<double>& metros) {
    TGrafoRed g;
    g.nodos.resize(4);
    for (int i = 0; i < 4; ++i) {
        g.nodos[size_t(i)].lon = lon0 + 0.001 * (i ? i - 1 : 0);
        g.nodos[size_t(i)].lat = 43.73;
    }
    auto arco = [&](int32_t destino, int32_t via, double m) {
        TArcoGrafo a = Arco(destino, via, 10, m);
        a.clase = 1;
        return a;
    };
    for (int i = 1; i <= 2; ++i) {
        g.nodos[size_t(i)].arcos.push_back(arco(i + 1, carretera + i, metros[size_t(i - 1)]));
        g.nodos[size_t(i + 1)].arcos.push_back(arco(i, carretera + i, metros[size_t(i - 1)]));
    }
    const int32_t borde = frontera_al_final ? 3 : 1;
    TArcoGrafo enlace = arco(0, carretera + 9, metros[2]);
    enlace.enlace = true;
    g.nodos[size_t(borde)].arcos.push_back(enlace);
    g.enlaces.push_back({borde, red, otro});
    return g;
}

class RedesEnlazadasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        Cache_Bloques_Red::Reinicia();
    }
};

TEST_F(RedesEnlazadasTest, ARouteCrossesIntoTheLinkedNetworkOnceEachWay) {
    // West: 1 - 2 - 3, its node 3 linked to the east's node 1 (the same place), and back.
    const std::vector<double> oeste_m{81, 83, 2}, este_m{87, 89, 2};
    TGrafoRed oeste = Tramo_Frontera(7.400, 200, true, kRedEste, 1, oeste_m);
    TGrafoRed este = Tramo_Frontera(7.402, 300, false, kRedOeste, 3, este_m);
    TSeccion so("enlace_oeste.net", Seccion({&oeste}, TOpcionesRed())),
        se("enlace_este.net", Seccion({&este}, TOpcionesRed()));
    ASSERT_TRUE(so.ok && se.ok) << so.error.c_str() << se.error.c_str();
    so.redes.Set_Numero(kRedOeste, kGrupo);
    se.redes.Set_Numero(kRedEste, kGrupo);
    TFuenteEnlazadas f;
    f.redes = {&so.redes, &se.redes};
    TMotorRouting router(&f);
    auto id = [](int32_t nodo, int red) { return nodo | red << 25; };

    struct Caso {
        const char* que;
        TRedMapa* inicio;
        TRedMapa* fin;
        int32_t a, b;
        std::vector<int32_t> camino;
        double metros;
    };
    const std::vector<Caso> casos = {
        {"west to east",
         &so.Red(),
         &se.Red(),
         id(1, kRedOeste),
         id(3, kRedEste),
         {id(1, kRedOeste), id(2, kRedOeste), id(3, kRedOeste), id(1, kRedEste), id(2, kRedEste),
          id(3, kRedEste)},
         81 + 83 + 2 + 87 + 89},
        {"east to west",
         &se.Red(),
         &so.Red(),
         id(2, kRedEste),
         id(1, kRedOeste),
         {id(2, kRedEste), id(1, kRedEste), id(3, kRedOeste), id(2, kRedOeste), id(1, kRedOeste)},
         87 + 2 + 83 + 81},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        router.Set_Redes(0, c.inicio, c.fin);
        TBusquedaRuta busca(router);
        busca.ajustes.algoritmo = 2;
        busca.ajustes.flags = 28;
        TRuta ruta;
        float coste = 0;
        DString error;
        ASSERT_TRUE(busca.Busca_Camino(c.a, c.b, -1.0f, ruta, coste, nullptr, error, 1.39, 0, 1))
            << error.c_str();
        const TCaminoOnRoad& camino = *ruta.Get_Camino();
        std::vector<int32_t> nodos;
        double suma = 0;
        int cruces = 0;
        for (int i = 0; i < camino.Num(); ++i) {
            nodos.push_back(camino[i].nodo);
            suma += camino[i].longitud;
            if (i > 0 && (camino[i].nodo >> 25) != (camino[i - 1].nodo >> 25)) ++cruces;
        }
        EXPECT_EQ(nodos, c.camino);
        EXPECT_EQ(cruces, 1);
        EXPECT_EQ(suma, c.metros);
        // The crossing counts as a class 2 road, avoided by these flags: its 2 m cost 32 times.
        EXPECT_EQ(double(coste), c.metros - 2 + 2 * 32);
        // Every step but the crossing is an arc of one network between the two nodes.
        for (int i = 0; i + 1 < camino.Num(); ++i) {
            if ((nodos[size_t(i)] >> 25) != (nodos[size_t(i + 1)] >> 25)) continue;
            EXPECT_GE(router.Arco_Entre(nodos[size_t(i)], nodos[size_t(i + 1)]), 201) << i;
        }
    }
}

TEST_F(RedesEnlazadasTest, WithTheOtherMapNotLoadedTheBorderIsADeadEnd) {
    const std::vector<double> oeste_m{81, 83, 2};
    TGrafoRed oeste = Tramo_Frontera(7.400, 200, true, kRedEste, 1, oeste_m);
    TSeccion so("enlace_solo.net", Seccion({&oeste}, TOpcionesRed()));
    ASSERT_TRUE(so.ok) << so.error.c_str();
    so.redes.Set_Numero(kRedOeste, kGrupo);
    TFuenteEnlazadas f;
    f.redes = {&so.redes};
    TMotorRouting router(&f);
    router.Set_Redes(0, &so.Red(), &so.Red());
    TNodoRed borde;
    ASSERT_TRUE(router.Lee_Nodo(3 | kRedOeste << 25, borde));
    int enlaces = 0;
    for (int i = 0; i < borde.num; ++i)
        if (router.Destino_Arco(borde, i) == 0) ++enlaces;
    EXPECT_EQ(enlaces, 1);
    TBusquedaRuta busca(router);
    // A node of the missing network: no path, and the search does not fail otherwise.
    busca.ajustes.algoritmo = 2;
    busca.ajustes.flags = 28;
    TRuta ruta;
    float coste = 0;
    DString error;
    EXPECT_FALSE(busca.Busca_Camino(1 | kRedOeste << 25, 2 | kRedEste << 25, -1.0f, ruta, coste, nullptr,
                                    error, 1.39, 0, 1));
    // The west network alone still routes.
    EXPECT_TRUE(busca.Busca_Camino(1 | kRedOeste << 25, 3 | kRedOeste << 25, -1.0f, ruta, coste, nullptr,
                                   error, 1.39, 0, 1))
        << error.c_str();
    EXPECT_EQ(coste, 81.0f + 83.0f);
}

}  // namespace
