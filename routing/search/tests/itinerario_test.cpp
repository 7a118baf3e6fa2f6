// The detailed itinerary's passes on routes made by hand: roundabout directions and exit counts,
// the points decided by the angle of their legs, announcement distances, manoeuvre arrows and the
// stretches a staircase route is detailed in.
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <memory>
#include <numbers>
#include <regex>
#include <thread>
#include <vector>

#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "elements/contenedor/contenedor.h"
#include "elements/waypoints/baliza.h"
#include "engine/rutas/alternativas_ruta.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "routing/network/tests/red_prueba.h"
#include "routing/router/contexto_routing.h"
#include "routing/router/motor_routing.h"
#include "routing/search/tests/rejilla_prueba.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

using namespace prueba_red;
using namespace prueba_busqueda;

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

class ItinerarioTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        DString error;
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    }
    void SetUp() override {
        std::lock_guard<std::mutex> g(Cache_Bloques_Red::Mutex());
        Cache_Bloques_Red::Reinicia();
    }
    void TearDown() override { ServiciosConfig().Escribe_Valor("TiempoReal", "DrawOnRoadRouteArrows", "true"); }

    // A router with no network: the passes that need none run on it.
    TMotorRouting router{nullptr};
    TContextoRouting ctx{router};
};

TPuntoCoord Origen() {
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(7.42, 43.73));
    return p;
}

TPuntoCoord Desde(const TPuntoCoord& p, double grados, double metros) {
    TPuntoCoord q;
    TPuntoCoord::Desplaza_Rumbo_Distancia(p, q, grados * kRad, metros);
    return q;
}

// A route through the points with those codes, an on-road path of one record per point, and each
// leg's road the straight line to the next point.
std::unique_ptr<TRuta> Ruta(const std::vector<TPuntoCoord>& puntos, const std::vector<int16_t>& codigos) {
    auto r = std::make_unique<TRuta>(nullptr);
    auto* c = new TCaminoOnRoad();
    r->Set_Camino(c);
    for (size_t i = 0; i < puntos.size(); ++i) {
        auto* b = new TBaliza(nullptr);
        b->coord = puntos[i];
        b->num_icono = codigos[i];
        r->Anyade_Baliza(b, -1, false);
        c->Anyade_Punto(int32_t(i), -1, 0, 10, 0, -1);
    }
    for (size_t i = 0; i + 1 < puntos.size(); ++i) {
        auto* g = new TPolilineaCoords(r.get());
        g->Anyade_Punto(puntos[i]);
        g->Anyade_Punto(puntos[i + 1]);
        r->Set_Tramo_OnRoad(g, int(i), false);
    }
    return r;
}

TEST(Maniobras, AnglesAndRoundaboutDirectionsFollowTheTurnSide) {
    const vector2D norte = vector2D::XY(1, 0), este = vector2D::XY(0, 1), oeste = vector2D::XY(0, -1);
    double a = 0;
    ASSERT_TRUE(TContextoRouting::Angulo_Vectores(norte, este, a));
    EXPECT_NEAR(a, 90, 1e-3);
    ASSERT_TRUE(TContextoRouting::Angulo_Vectores(norte, oeste, a));
    EXPECT_NEAR(a, -90, 1e-3);
    ASSERT_TRUE(TContextoRouting::Angulo_Vectores(norte, vector2D::XY(-1, 0), a));
    EXPECT_NEAR(std::fabs(a), 180, 1e-3);
    ASSERT_TRUE(TContextoRouting::Angulo_Vectores(norte, vector2D::XY(0, 0), a));
    EXPECT_EQ(a, 0);

    struct Caso {
        double salida;  // degrees, arriving northwards
        int codigo, direccion;
    } casos[] = {
        {90, 507, 560},  {270, 507, 561}, {20, 507, 559}, {180, 512, 562}, {170, 553, 566},
        {90, 553, 564},  {270, 553, 565}, {20, 553, 563},
        // Turning back needs an exit past the first.
        {170, 505, 560}, {190, 505, 561}, {90, 501, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TContextoRouting::Tipo_Rotonda(0.0f, float(c.salida * kRad), c.codigo), c.direccion)
            << c.codigo << " at " << c.salida;
}

TEST_F(ItinerarioTest, RoundaboutEntriesAreNumberedByTheExitsThatFollow) {
    struct Caso {
        std::vector<int16_t> codigos;
        int16_t entrada;
    } casos[] = {
        {{401, 501, 403, 502, 502, 504, 402}, 507},
        {{401, 550, 403, 502, 502, 504, 402}, 553},
        {{401, 501, 504, 402}, 505},
        {{401, 501, 502, 502, 502, 502, 502, 502, 502, 502, 504, 402}, 501},  // nine exits
        {{401, 501, 302, 402}, 501},
    };
    for (const Caso& c : casos) {
        std::vector<TPuntoCoord> p;
        for (size_t i = 0; i < c.codigos.size(); ++i) p.push_back(Desde(Origen(), 0, 50.0 * double(i)));
        auto r = Ruta(p, c.codigos);
        ctx.Cuenta_Salidas_Rotonda(*r, 0, r->Num_Balizas() - 1);
        EXPECT_EQ(r->GetBaliza(1)->num_icono, c.entrada) << c.codigos.size();
    }
}

TEST_F(ItinerarioTest, APointDecidedByAngleStaysOnlyWhereItsLegsBendFortyDegrees) {
    struct Caso {
        double giro;
        int16_t codigo;  // 0: dropped
    } casos[] = {{30, 0}, {-30, 0}, {60, 201}, {-60, 302}};
    for (const Caso& c : casos) {
        const TPuntoCoord a = Origen(), b = Desde(a, 0, 100), d = Desde(b, c.giro, 100);
        auto r = Ruta({a, b, d}, {401, kCodigoDecideAngulo, 402});
        int ultimo = 2;
        ctx.Simplifica_Maniobras(*r, 0, ultimo);
        if (c.codigo == 0) {
            EXPECT_EQ(r->Num_Balizas(), 2) << c.giro;
            EXPECT_EQ(ultimo, 1);
            // The dropped point's leg joins the one before it.
            ASSERT_NE(r->GetBaliza(0)->polilinea, nullptr);
            EXPECT_EQ(r->GetBaliza(0)->polilinea->Num_Puntos(), 3);
        } else {
            ASSERT_EQ(r->Num_Balizas(), 3) << c.giro;
            EXPECT_EQ(r->GetBaliza(1)->num_icono, c.codigo) << c.giro;
        }
    }
}

TEST_F(ItinerarioTest, AnnouncementsAreLaidOutByTheLegBeforeEachPoint) {
    ServiciosConfig().Escribe_Valor("TiempoReal", "DrawOnRoadRouteArrows", "false");
    struct Caso {
        double metros;
        bool rapido;
        std::vector<std::pair<int, int>> avisos;  // metres, flag
    } casos[] = {
        {650, false, {{600, 0}, {300, 1}, {60, 0}}}, {650, true, {{600, 0}, {300, 1}, {100, 0}}},
        {900, false, {{800, 0}, {300, 1}, {60, 0}}}, {420, false, {{400, 1}, {60, 0}}},
        {250, false, {{60, 1}}},                     {250, true, {{100, 1}}},
        {45.5, false, {{45, 1}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.metros);
        const TPuntoCoord a = Origen(), b = Desde(a, 0, c.metros), d = Desde(b, 90, 200);
        auto r = Ruta({a, b, d}, {401, 302, 402});
        (*r->Get_Camino())[0].rapido = c.rapido;
        int ultimo = 2;
        ctx.Prepara_Avisos(*r, 0, ultimo);
        EXPECT_EQ(r->GetBaliza(0)->contenedor, nullptr);  // the start has no word
        TContenedor* k = r->GetBaliza(1)->contenedor;
        ASSERT_NE(k, nullptr);
        std::vector<std::pair<int, int>> avisos;
        for (int i = 0; i < k->avisos.Num_Elem(); ++i)
            avisos.emplace_back(int(k->avisos[i].distancia), k->avisos[i].codigo);
        EXPECT_EQ(avisos, c.avisos);
        ASSERT_EQ(k->adjuntos.Num_Elem(), 1);
        EXPECT_STREQ(k->adjuntos[0].nombre.nom_fitx_ext(), "turnleft.wav");
        EXPECT_FLOAT_EQ(Decimal16_a_Float(r->GetBaliza(1)->escala_limite), kProximidadRuta);
    }
    // A code without a word gets no plan.
    auto r = Ruta({Origen(), Desde(Origen(), 0, 300), Desde(Origen(), 0, 600)}, {401, 504, 402});
    int ultimo = 2;
    ctx.Prepara_Avisos(*r, 0, ultimo);
    EXPECT_EQ(r->GetBaliza(1)->contenedor, nullptr);
    ASSERT_NE(r->GetBaliza(2)->contenedor, nullptr);
}

TEST_F(ItinerarioTest, ArrowsEndInAHeadAndJoinWhereManoeuvresAreClose) {
    // One turn: 30 m of road before it and 30 m after, then the head.
    {
        const TPuntoCoord a = Origen(), b = Desde(a, 0, 200), d = Desde(b, 90, 200);
        auto r = Ruta({a, b, d}, {401, 201, 402});
        int ultimo = 2;
        ctx.Prepara_Avisos(*r, 0, ultimo);
        const TCaminoOnRoad& c = *r->Get_Camino();
        ASSERT_NE(c[1].maniobra, nullptr);
        EXPECT_EQ(c[1].fin_flecha, 1);
        const TPolilineaCoords& f = *c[1].maniobra;
        ASSERT_GE(f.Num_Puntos(), 7);
        const int n = f.Num_Puntos();
        EXPECT_NEAR(TPuntoCoord::Distancia(f.Punto(0), b, 1), 30, 0.5);
        const TPuntoCoord& fin = f.Punto(n - 6);
        EXPECT_NEAR(TPuntoCoord::Distancia(fin, b, 1), 30, 0.5);
        EXPECT_NEAR(TPuntoCoord::Distancia(fin, f.Punto(n - 4), 1), 8, 0.1);       // the tip
        EXPECT_NEAR(TPuntoCoord::Distancia(fin, f.Punto(n - 5), 1), 14.424, 0.1);  // the wings
        EXPECT_NEAR(TPuntoCoord::Distancia(fin, f.Punto(n - 3), 1), 14.424, 0.1);
        EXPECT_NEAR(TPuntoCoord::Distancia(fin, f.Punto(n - 2), 1), 8, 0.1);       // the notch
        EXPECT_EQ(f.Punto(n - 1), f.Punto(n - 5));
        // The start and the end get none.
        EXPECT_EQ(c[0].maniobra, nullptr);
        EXPECT_EQ(c[2].maniobra, nullptr);
    }
    // Two turns 20 m apart: the first arrow runs on through the second, which is marked joined.
    {
        const TPuntoCoord a = Origen(), b = Desde(a, 0, 200), d = Desde(b, 90, 20), e = Desde(d, 0, 200);
        auto r = Ruta({a, b, d, e}, {401, 201, 302, 402});
        int ultimo = 3;
        ctx.Prepara_Avisos(*r, 0, ultimo);
        const TCaminoOnRoad& c = *r->Get_Camino();
        ASSERT_NE(c[1].maniobra, nullptr);
        EXPECT_EQ(c[2].maniobra, nullptr);
        EXPECT_EQ(c[2].fin_flecha, 'c');
        const TPolilineaCoords& f = *c[1].maniobra;
        EXPECT_NEAR(TPuntoCoord::Distancia(f.Punto(f.Num_Puntos() - 6), d, 1), 30, 0.5);
    }
    // Without arrows drawn, none is made.
    ServiciosConfig().Escribe_Valor("TiempoReal", "DrawOnRoadRouteArrows", "false");
    auto r = Ruta({Origen(), Desde(Origen(), 0, 200), Desde(Desde(Origen(), 0, 200), 90, 200)}, {401, 201, 402});
    int ultimo = 2;
    ctx.Prepara_Avisos(*r, 0, ultimo);
    EXPECT_EQ((*r->Get_Camino())[1].maniobra, nullptr);
}

// A staircase over a road grid: east, north, east, north ... 25 points, a turn at each one between.
struct TEscalera {
    TRejilla rejilla = Rejilla(13, 13, 5);
    std::unique_ptr<TSeccion> seccion;
    std::unique_ptr<TMotorRouting> router;
    std::unique_ptr<TRuta> ruta;
    TEscalera() {
        seccion = std::make_unique<TSeccion>("escalera.net", Seccion({&rejilla.grafo}, TOpcionesRed()));
        router = std::make_unique<TMotorRouting>(nullptr);
        router->Set_Redes(0, &seccion->Red(), &seccion->Red());
        ruta = std::make_unique<TRuta>(nullptr);
        auto* c = new TCaminoOnRoad();
        ruta->Set_Camino(c);
        int32_t previo = -1;
        for (int i = 0; i < 25; ++i) {
            const int32_t nodo = rejilla.Nodo((i + 1) / 2, i / 2);
            auto* b = new TBaliza(nullptr);
            b->coord = router->PuntoCoord_Nodo(nodo);
            b->num_icono = i == 0 ? kCodigoInicio : i == 24 ? kCodigoFin : kCodigoSinClasificar;
            ruta->Anyade_Baliza(b, -1, false);
            c->Anyade_Punto(nodo, -1, 100, 10, 0, -1);
            (*c)[i].arco_entrada = previo;
            previo = nodo;
        }
    }
};

TEST_F(ItinerarioTest, AStaircaseIsDetailedTenPointsAtATimeAndItsLastLegAtOnce) {
    TEscalera e;
    ASSERT_TRUE(e.seccion->ok);
    TRuta& r = *e.ruta;
    TContextoRouting c(*e.router);
    auto con_geometria = [&r](int i) { return r.GetBaliza(i)->polilinea != nullptr; };

    // A stop asked before the first leg details nothing.
    TMonitorProc parado;
    parado.Cancelar();
    int limite = -1;
    ASSERT_TRUE(c.Detalla_Itinerario(r, limite, &parado));
    for (int i = 0; i < 24; ++i) EXPECT_FALSE(con_geometria(i)) << i;

    limite = -1;
    ASSERT_TRUE(c.Detalla_Itinerario(r, limite, nullptr));
    EXPECT_EQ(limite, 10);
    ASSERT_EQ(r.Num_Balizas(), 25);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(con_geometria(i), i <= 9 || i == 23) << i;
    EXPECT_EQ(r.GetBaliza(0)->num_icono, kCodigoInicio);
    // East then north is a left turn, north then east a right one.
    for (int i = 1; i < 24; ++i) {
        const int16_t esperado = i <= 9 || i == 23 ? (i % 2 ? 302 : 201) : kCodigoSinClasificar;
        EXPECT_EQ(r.GetBaliza(i)->num_icono, esperado) << i;
    }
    EXPECT_EQ(r.Get_Camino()->palabra_reserva, 11);

    limite = -1;
    ASSERT_TRUE(c.Detalla_Itinerario(r, limite, nullptr));
    EXPECT_EQ(limite, 21);
    for (int i = 10; i < 23; ++i) EXPECT_EQ(con_geometria(i), i <= 20) << i;
    EXPECT_EQ(r.GetBaliza(15)->num_icono, 302);

    // While a search holds the router, another thread's detail does nothing.
    std::promise<void> tomado, suelta;
    std::thread busqueda([&] {
        std::lock_guard<std::recursive_mutex> g(e.router->Lock());
        tomado.set_value();
        suelta.get_future().wait();
    });
    tomado.get_future().wait();
    limite = -1;
    EXPECT_FALSE(c.Detalla_Itinerario(r, limite, nullptr));
    EXPECT_FALSE(con_geometria(21));
    suelta.set_value();
    busqueda.join();
}

TEST_F(ItinerarioTest, AVirtualRouteFollowsTheRoadAheadAndANodesRoadsAreListed) {
    // The grid's top row is a road named Top; the roads south leave it at a right angle.
    TRejilla g = Rejilla(13, 13, 5);
    for (int x = 0; x < 13; ++x)
        for (TArcoGrafo& a : g.grafo.nodos[size_t(g.Nodo(x, 12))].arcos)
            if (a.destino == g.Nodo(x - 1, 12) || a.destino == g.Nodo(x + 1, 12)) a.nombre = "Top";
    TSeccion seccion("virtual.net", Seccion({&g.grafo}, TOpcionesRed()));
    ASSERT_TRUE(seccion.ok);
    TMotorRouting router(nullptr);
    router.Set_Redes(0, &seccion.Red(), &seccion.Red());
    TRuta r;
    r.es_virtual = 1;
    r.Set_Camino(new TCaminoOnRoad());
    auto* b = new TBaliza(nullptr);
    b->coord = router.PuntoCoord_Nodo(g.Nodo(2, 12));
    b->num_icono = kCodigoInicio;
    r.Anyade_Baliza(b, -1, false);
    r.Get_Camino()->Anyade_Punto(g.Nodo(2, 12), -1, 0, 1, 0, -1);
    // Heading east-north-east: east is the one road ahead; then Top goes on ahead of the road south.
    ASSERT_TRUE(TContextoRouting(router).Sigue_Carretera(r, 4, float(std::numbers::pi / 2 - 0.3), nullptr));
    ASSERT_EQ(r.Num_Balizas(), 2);
    EXPECT_EQ(r.GetBaliza(1)->num_icono, kCodigoFin);
    EXPECT_EQ(r.GetBaliza(1)->coord, router.PuntoCoord_Nodo(g.Nodo(6, 12)));
    ASSERT_NE(r.GetBaliza(0)->polilinea, nullptr);
    EXPECT_EQ(r.GetBaliza(0)->polilinea->Num_Puntos(), 5);
    EXPECT_STREQ(r.GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "Top");
    // The roads at a node of Top: three, each with its index, length, name and speed.
    TAlternativasRuta alt;
    router.Set_Nombres_Redes(true);
    router.Lista_Alternativas(&seccion.Red(), g.Nodo(4, 12), alt, false);
    ASSERT_EQ(alt.alternativas.Num_Elem(), 3);
    EXPECT_EQ(alt.seleccion, 3);
    EXPECT_EQ(alt.indice1, g.Nodo(4, 12));
    int en_top = 0;
    for (int i = 0; i < 3; ++i) {
        const TAlternativaRuta& a = alt.alternativas[i];
        const std::string texto = a.nombre.c_str();
        // Along Top the 81 m roads are below 0.1 km: three decimals; the 111 m road south two.
        EXPECT_TRUE(std::regex_match(texto, std::regex("[0-2]: \\(0\\.0[0-9][0-9] Km\\) Top  \\(50Km/h\\)")) ||
                    std::regex_match(texto, std::regex("[0-2]: \\(0\\.1[0-9] Km\\)   \\(50Km/h\\)")))
            << texto;
        en_top += texto.find("Top") != std::string::npos;
        EXPECT_EQ(a.linea.Punto(0), alt.posicion);
        EXPECT_EQ(a.linea.Punto(a.linea.Num_Puntos() - 1), a.posicion);
    }
    EXPECT_EQ(en_top, 2);
    // A negative node lists nothing and leaves the list as it was.
    router.Lista_Alternativas(&seccion.Red(), -5, alt, false);
    EXPECT_EQ(alt.alternativas.Num_Elem(), 3);
    // Not a virtual route: nothing is done.
    TRuta otra;
    otra.Set_Camino(new TCaminoOnRoad());
    EXPECT_FALSE(TContextoRouting(router).Sigue_Carretera(otra, 4, 0, nullptr));
}

}  // namespace
