// The route element: lengths and areas judged by GeographicLib, the FAI rule and radii, the point
// fields, deleting, reversing and swapping points with their road geometries, automatic names,
// the elevation query with its retry, and the on-road path's records.
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "elements/campos/val_campo.h"
#include "geodesy/polyline/polilinea.h"
#include "platform/clock.h"
#include "settings/config/config.h"
#include "settings/fields/campos.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"
#include "tracks/tests/prueba_tracks.h"
#include "tracks/vol_gps.h"
#include "viewer/view/alt_server.h"

namespace {

struct Grado {
    double lat, lon;
    float alt = 0;
};

TPuntoCoord Coord_Ruta(double lat, double lon, float alt = 0) {
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(lon, lat, alt));
    c.altura = alt;
    return c;
}

class RutaElem : public TracksPrueba {
  protected:
    static void Llena(TRuta& r, const std::vector<Grado>& g) {
        for (size_t i = 0; i < g.size(); ++i) {
            DString n;
            n << "P" << static_cast<int>(i);
            r.Anyade_Punto(Coord_Ruta(g[i].lat, g[i].lon, g[i].alt), n.c_str());
        }
    }
    static TPolilineaCoords* Geometria(TRuta& r, const std::vector<Grado>& g) {
        auto* p = new TPolilineaCoords(&r);
        for (const Grado& x : g) p->Anyade_Punto(Coord_Ruta(x.lat, x.lon, x.alt));
        return p;
    }
};

// The surface length of each leg on the 6,371,000 m sphere, by GeodSolve.
double Longitud_GeodSolve(const std::vector<Grado>& g) {
    std::ostringstream in;
    for (size_t i = 1; i < g.size(); ++i)
        in << g[i - 1].lat << " " << g[i - 1].lon << " " << g[i].lat << " " << g[i].lon << "\n";
    const std::string out = Ejecuta_Orden("printf -- '" + in.str() + "' | GeodSolve -i -e 6371000 0 -p 9");
    std::istringstream s(out);
    double a, b, d, total = 0;
    while (s >> a >> b >> d) total += d;
    return total;
}

// The shoelace of GeoConvert's UTM coordinates in one forced zone.
double Shoelace_GeoConvert(const std::vector<Grado>& g, const char* zona) {
    std::ostringstream in;
    for (const Grado& x : g) in << x.lat << " " << x.lon << "\n";
    const std::string out = Ejecuta_Orden("printf -- '" + in.str() + "' | GeoConvert -u -z " + zona + " -p 3");
    std::istringstream s(out);
    std::vector<std::pair<double, double>> xy;
    std::string z;
    double x, y;
    while (s >> z >> x >> y) xy.push_back({x, y});
    EXPECT_EQ(xy.size(), g.size()) << out;
    double suma = 0;
    const size_t n = xy.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& a = xy[i == 0 ? n - 1 : i - 1];
        const auto& b = xy[i];
        suma += (b.first - a.first) * (b.second + a.second) / 2;
    }
    return suma;
}

double Area_Planimeter(const std::vector<Grado>& g) {
    std::ostringstream in;
    for (const Grado& x : g) in << x.lat << " " << x.lon << "\n";
    const std::string out = Ejecuta_Orden("printf -- '" + in.str() + "' | Planimeter");
    std::istringstream s(out);
    double n, perimetro, area = 0;
    s >> n >> perimetro >> area;
    return std::fabs(area);
}

TEST_F(RutaElem, LengthsMatchGeodSolveOnTheSphere) {
    Exige_Herramienta("GeodSolve");
    const std::vector<Grado> g = {{40.0, 5.5}, {40.1, 6.5}, {39.7, 6.9}, {-33.0, -70.0}, {-33.2, -70.4}};
    TRuta r;
    Llena(r, g);
    const double esperado = Longitud_GeodSolve(g);
    ASSERT_GT(esperado, 1000.0);
    EXPECT_NEAR(r.Distancia_Total(), esperado, esperado * 5e-4);
    TValCampo v;
    TParamsRetValCampo p;
    p.SinConvertir = true;
    ASSERT_TRUE(r.Retorna_Val_Campo_Global2(1202, v, p));
    EXPECT_NEAR(v.valor, esperado, esperado * 5e-4);
    // The leg from point 1 and the distance along to point 2.
    const double leg2 = Longitud_GeodSolve({g[1], g[2]});
    ASSERT_TRUE(r.Retorna_Val_Campo_Punto(1301, 2, v, p));
    EXPECT_NEAR(v.valor, leg2, leg2 * 5e-4);
    ASSERT_TRUE(r.Retorna_Val_Campo_Punto(1302, 2, v, p));
    const double hasta2 = Longitud_GeodSolve({g[0], g[1], g[2]});
    EXPECT_NEAR(v.valor, hasta2, hasta2 * 5e-4);
    // The bearing of a leg, against GeodSolve's azimuth.
    const std::string az = Ejecuta_Orden("echo 40 5.5 40.1 6.5 | GeodSolve -i -e 6371000 0");
    ASSERT_TRUE(r.Retorna_Val_Campo_Punto(1303, 1, v, p));
    EXPECT_NEAR(v.valor * RAD_A_GRADOS, std::stod(az), 0.5);
    // A road geometry longer than the straight leg replaces it.
    const double recto = r.Distancia_Entre_Balizas(0, 1);
    r.Set_Tramo_OnRoad(Geometria(r, {{40.0, 5.5}, {40.3, 5.6}, {40.1, 6.5}}), 0, false);
    const double rodeo = Longitud_GeodSolve({{40.0, 5.5}, {40.3, 5.6}, {40.1, 6.5}});
    EXPECT_GT(r.Distancia_Entre_Balizas(0, 1), recto);
    EXPECT_NEAR(r.Distancia_Entre_Balizas(0, 1), rodeo, rodeo * 5e-4);
}

TEST_F(RutaElem, AreaIsTheShoelaceInTheFirstPointsZone) {
    Exige_Herramienta("GeoConvert");
    Exige_Herramienta("Planimeter");
    struct Caso {
        const char* zona;
        std::vector<Grado> g;
    };
    const Caso casos[] = {
        // Inside zone 31.
        {"31n", {{40.0, 1.0}, {40.0, 1.2}, {40.15, 1.2}, {40.15, 1.0}}},
        // Across the 6°E boundary: every point in the first point's zone.
        {"31n", {{45.0, 5.8}, {45.1, 6.3}, {44.9, 6.4}, {44.8, 5.9}, {44.9, 5.7}}},
        // South and west.
        {"19s", {{-33.0, -70.0}, {-33.1, -70.2}, {-33.25, -69.9}}},
    };
    for (const Caso& c : casos) {
        TRuta r;
        Llena(r, c.g);
        const double shoelace = Shoelace_GeoConvert(c.g, c.zona) * 0.99920016;
        EXPECT_NEAR(r.Area(), shoelace, std::fabs(shoelace) * 1e-6) << c.zona;
        const double geodesica = Area_Planimeter(c.g);
        EXPECT_NEAR(std::fabs(r.Area()), geodesica, geodesica * 3e-3) << c.zona;
        TValCampo v;
        TParamsRetValCampo p;
        p.SinConvertir = true;
        ASSERT_TRUE(r.Retorna_Val_Campo_Global2(1203, v, p));
        EXPECT_NEAR(v.valor, std::fabs(r.Area()), 1e-6);
    }
}

TEST_F(RutaElem, FaiRecordSetsRadiiAndKeepsTheTriangleClosed) {
    TRuta r;
    Llena(r, {{40.0, 1.0}, {40.1, 1.0}, {40.05, 1.1}});
    TValCampo uno(1, "", nullptr);
    DString error;
    ASSERT_TRUE(r.Modifica_Campo_Global2(1207, uno, error));
    EXPECT_FLOAT_EQ(Decimal16_a_Float(r.GetBaliza(0)->radio_proximidad), 2500.0f);
    EXPECT_FLOAT_EQ(Decimal16_a_Float(r.GetBaliza(1)->radio_proximidad), 400.0f);
    EXPECT_FLOAT_EQ(Decimal16_a_Float(r.GetBaliza(2)->radio_proximidad), 2500.0f);
    EXPECT_NEAR(r.Distancia_FAI(), r.Distancia_Total() - 2500 - 800 - 2500, 1.0);
    TValCampo v;
    TParamsRetValCampo p;
    ASSERT_TRUE(r.Retorna_Val_Campo_Global2(1207, v, p));
    EXPECT_STREQ(v.texto.c_str(), "FAI Triangle");
    VectorP<TValCampo> lista(2, 2, true);
    ASSERT_TRUE(r.Get_Lista_Campo(nullptr, 1207, lista));
    ASSERT_EQ(lista.Num_Elem(), 2);
    EXPECT_STREQ(lista[0].texto.c_str(), "No FAI route");

    // A closed 4-point triangle: moving the last point moves the first with it.
    for (int puntos : {4, 5}) {
        TRuta t;
        std::vector<Grado> g = {{40.0, 1.0}, {40.1, 1.0}, {40.05, 1.1}};
        while (static_cast<int>(g.size()) < puntos - 1) g.push_back({40.02, 1.05});
        g.push_back({40.0, 1.0});
        Llena(t, g);
        ASSERT_TRUE(t.Modifica_Campo_Global2(1207, uno, error));
        TPuntoCoord lejos;
        TPuntoCoord::Desplaza_Rumbo_Distancia(t.GetBaliza(puntos - 1)->coord, lejos, 0, 500);
        t.GetBaliza(puntos - 1)->coord = lejos;
        t.TeModifique(nullptr);
        if (puntos == 4) {
            EXPECT_EQ(t.GetBaliza(0)->coord, lejos);
        } else {
            EXPECT_EQ(t.GetBaliza(0)->coord, Coord_Ruta(40.0, 1.0));
        }
    }
}

TEST_F(RutaElem, PointFields) {
    TRuta r;
    // A leg of about 1000 m climbing from 100.9 m to 102.1 m.
    TPuntoCoord a = Coord_Ruta(40.0, 1.0, 100.9f);
    TPuntoCoord b;
    TPuntoCoord::Desplaza_Rumbo_Distancia(a, b, 0, 1000);
    b.altura = 102.1f;
    r.Anyade_Punto(a, "A");
    r.Anyade_Punto(b, "B");
    TPuntoCoord c = Coord_Ruta(40.02, 1.0, -9999.0f);
    r.Anyade_Punto(c, "C");
    TValCampo v;
    TParamsRetValCampo p;
    p.SinConvertir = true;
    const double d = r.Distancia_Entre_Balizas(0, 1);
    ASSERT_TRUE(r.Retorna_Val_Campo_Punto(1307, 1, v, p));
    EXPECT_NEAR(v.valor, d / 2.0, 1e-3);
    EXPECT_NEAR(d, 1000.0, 2.0);
    ASSERT_TRUE(r.Retorna_Val_Campo_Punto(6, 2, v, p));
    EXPECT_EQ(v.valor, 0.0);
    EXPECT_TRUE(v.texto.IsEmpty());
    EXPECT_FALSE(r.Retorna_Val_Campo_Punto(1301, 0, v, p));
    EXPECT_FALSE(r.Retorna_Val_Campo_Punto(1303, 0, v, p));
    EXPECT_FALSE(r.Retorna_Val_Campo_Punto(1304, 1, v, p));
    EXPECT_EQ(v.valor, 2.0);
    EXPECT_STREQ(v.texto.c_str(), "2");
    ASSERT_TRUE(r.Retorna_Val_Campo_Punto(1305, 2, v, p));
    EXPECT_STREQ(v.texto.c_str(), "C");
    // The altitude statistics of the route.
    struct {
        TEnumCampo campo;
        double valor;
    } const tabla[] = {{119, 102.1}, {121, -9999.0}, {122, -9999.0 - 100.9}, {124, 1.2}};
    for (const auto& t : tabla) {
        ASSERT_TRUE(r.Retorna_Val_Campo_Global2(t.campo, v, p)) << t.campo;
        EXPECT_NEAR(v.valor, t.valor, 1e-3) << t.campo;
    }
    double mn, mx;
    ASSERT_TRUE(r.Retorna_Extremos_Campo(6, mn, mx, 0, 0, -1));
    EXPECT_NEAR(mn, 0.0, 1e-6);  // -9999 reads as 0
    EXPECT_NEAR(mx, 102.1, 1e-3);
    EXPECT_FALSE(r.Retorna_Extremos_Campo(7, mn, mx, 0, 0, -1));
    // The property list without and with an on-road path.
    TCampos sin;
    r.Obten_Campos_Props(sin);
    EXPECT_GE(sin.Busca(1222), 0);
    EXPECT_LT(sin.Busca(1208), 0);
    r.Set_Camino(new TCaminoOnRoad());
    TCampos con;
    r.Obten_Campos_Props(con);
    EXPECT_GE(con.Busca(108), 0);
    EXPECT_LT(con.Busca(1222), 0);
}

TEST_F(RutaElem, DeletingAPointJoinsItsLegsAndMergesItsRecords) {
    TRuta r;
    Llena(r, {{40.0, 1.0}, {40.01, 1.0}, {40.02, 1.0}, {40.03, 1.0}});
    r.Set_Tramo_OnRoad(Geometria(r, {{40.0, 1.0}, {40.005, 1.001}, {40.01, 1.0}}), 0, false);
    r.Set_Tramo_OnRoad(Geometria(r, {{40.01, 1.0}, {40.015, 1.001}, {40.02, 1.0}}), 1, false);
    auto* c = new TCaminoOnRoad();
    for (int i = 0; i < 4; ++i) c->Anyade_Punto(i, i, 100.0f * (i + 1), 10.0f, static_cast<int8_t>(i), -1);
    r.Set_Camino(c);
    EXPECT_FALSE(r.Elimina_Punto(0));
    EXPECT_FALSE(r.Elimina_Punto(3));
    ASSERT_EQ(r.Num_Balizas(), 4);
    ASSERT_TRUE(r.Elimina_Punto(1));
    ASSERT_EQ(r.Num_Balizas(), 3);
    EXPECT_STREQ(r.GetBaliza(1)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "P2");
    // Five vertices: the shared one once.
    ASSERT_NE(r.GetBaliza(0)->polilinea, nullptr);
    EXPECT_EQ(r.GetBaliza(0)->polilinea->Num_Puntos(), 5);
    ASSERT_EQ(c->Num(), 3);
    EXPECT_FLOAT_EQ((*c)[0].longitud, 300.0f);
    EXPECT_FLOAT_EQ((*c)[0].tiempo, 30.0f);
    EXPECT_EQ((*c)[0].clase, 1);
}

TEST_F(RutaElem, ReversingAndSwappingMoveTheGeometriesToTheLegsStart) {
    TRuta r;
    Llena(r, {{40.0, 1.0}, {40.01, 1.0}, {40.02, 1.0}});
    r.Set_Tramo_OnRoad(Geometria(r, {{40.0, 1.0}, {40.005, 1.002}, {40.01, 1.0}}), 0, false);
    r.Set_Tramo_OnRoad(Geometria(r, {{40.01, 1.0}, {40.015, 1.003}, {40.02, 1.0}}), 1, false);
    const TPuntoCoord medio0 = Coord_Ruta(40.005, 1.002), medio1 = Coord_Ruta(40.015, 1.003);
    r.Invierte();
    EXPECT_STREQ(r.GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "P2");
    EXPECT_STREQ(r.GetBaliza(2)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "P0");
    ASSERT_NE(r.GetBaliza(0)->polilinea, nullptr);
    ASSERT_NE(r.GetBaliza(1)->polilinea, nullptr);
    EXPECT_EQ(r.GetBaliza(2)->polilinea, nullptr);
    EXPECT_EQ(r.GetBaliza(0)->polilinea->Punto(0), Coord_Ruta(40.02, 1.0));
    EXPECT_EQ(r.GetBaliza(0)->polilinea->Punto(1), medio1);
    EXPECT_EQ(r.GetBaliza(1)->polilinea->Punto(0), Coord_Ruta(40.01, 1.0));
    EXPECT_EQ(r.GetBaliza(1)->polilinea->Punto(1), medio0);
    EXPECT_TRUE(r.Modificado());

    // Neighbours: their common leg goes to the other point, reversed; the outer legs are reset.
    r.Intercambia_Puntos(0, 1);
    EXPECT_STREQ(r.GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "P1");
    EXPECT_STREQ(r.GetBaliza(1)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "P2");
    EXPECT_NE(r.GetBaliza(0)->polilinea, nullptr);
    EXPECT_EQ(r.GetBaliza(0)->polilinea->Punto(0), Coord_Ruta(40.01, 1.0));
    EXPECT_EQ(r.GetBaliza(1)->polilinea, nullptr);
}

// A route calculated on a thread is handed over by swapping its content into the followed route,
// and the calculated one is then deleted: the waypoints it gave belong to the followed route, so
// that what they ask their parent for (their attachments) reaches a live route.
TEST_F(RutaElem, TheWaypointsSwappedInBelongToTheRouteThatHoldsThem) {
    TRuta seguida(nullptr);
    Llena(seguida, {{43.73, 7.42}, {43.74, 7.43}});
    auto calculada = std::make_unique<TRuta>(nullptr);
    Llena(*calculada, {{43.73, 7.42}, {43.735, 7.425}, {43.74, 7.43}});
    seguida.Intercambia_Contenido(*calculada);
    ASSERT_EQ(seguida.Num_Balizas(), 3);
    ASSERT_EQ(calculada->Num_Balizas(), 2);
    for (int i = 0; i < seguida.Num_Balizas(); ++i) EXPECT_EQ(seguida.GetBaliza(i)->GetPadre(), &seguida) << i;
    for (int i = 0; i < calculada->Num_Balizas(); ++i)
        EXPECT_EQ(calculada->GetBaliza(i)->GetPadre(), calculada.get()) << i;
    calculada.reset();
    for (int i = 0; i < seguida.Num_Balizas(); ++i) EXPECT_EQ(seguida.GetBaliza(i)->GetContenedor(0), nullptr) << i;
}

TEST_F(RutaElem, NewRoutesTakeTheFirstFreeNumber) {
    // Without a data folder the names are taken in the working folder.
    char antes[4096];
    ASSERT_NE(getcwd(antes, sizeof antes), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    for (int i : {1, 2}) {
        std::ofstream f("Rutas 17" + std::to_string(i) + ".rte");
        f << "x";
    }
    TRuta r;
    r.Anyade_Punto(Coord_Ruta(40, 1), "A");
    r.TeModifique(nullptr);
    const std::string nombre = r.nombre.nom_fitx_ext();
    ASSERT_EQ(chdir(antes), 0);
    EXPECT_EQ(nombre, "Rutas 173.rte");
}

// An elevation server that knows heights north of 40.005°.
class TServidorPrueba : public TAltServer {
  public:
    bool Imagen_Relieve_Area(TDibIG&, const TMatriz3&, int, int, int, int, int&, uint32_t&) override { return false; }
    bool Hay_Datos_Relieve() override { return true; }
    bool Rejilla_Alturas(int, const uint8_t*, int16_t*, const TMatriz3&, int, const vector2D&, const vector2D&, int,
                         uint32_t&) override {
        return false;
    }
    bool Altura_En(float& a, const TPuntoCoord& c) override {
        ++preguntas;
        if (c.Lat_Grados() < 40.005 && !completo) return false;
        a = 500.0f;
        return true;
    }
    bool Punto3D_Con_Altura(vector3D&, int) override { return false; }
    bool Pantalla_A_Coord(const TPointIG&, TPuntoCoord&) override { return false; }
    int preguntas = 0;
    bool completo = false;
};

// A drive along the route at a time: on the road geometry of the leg whose point times hold it,
// at the distance the leg's pace gives (GeodSolve's point at that distance along the road), with
// the road's heading and the leg's speed; nothing outside the times or on a leg without roads.
TEST_F(RutaElem, ADriveAtATimeIsOnItsLegsRoadAtThatLegsPace) {
    Exige_Herramienta("GeodSolve");
    TRuta r;
    Llena(r, {{40.0, 1.0}, {40.01, 1.0}, {40.01, 1.013}, {40.02, 1.013}});
    // North up the meridian, then east along the parallel; the last leg has no road.
    r.Set_Tramo_OnRoad(Geometria(r, {{40.0, 1.0}, {40.004, 1.0}, {40.01, 1.0}}), 0, false);
    r.Set_Tramo_OnRoad(Geometria(r, {{40.01, 1.0}, {40.01, 1.013}}), 1, false);
    const double norte = Longitud_GeodSolve({{40.0, 1.0}, {40.01, 1.0}});
    auto* c = new TCaminoOnRoad();
    c->Anyade_Punto(0, 0, static_cast<float>(norte), 10.0f, 0, -1);
    c->Anyade_Punto(1, 1, 1100.0f, 20.0f, 0, -1);
    c->Anyade_Punto(2, 2, 1100.0f, 20.0f, 0, -1);
    c->Anyade_Punto(3, 3, 0.0f, 1.0f, 0, -1);
    r.Set_Camino(c);
    const double t0 = 1.7e9;
    r.Asigna_Tiempos_OnRoad(t0);
    const double t1 = r.GetBaliza(1)->tiempo, t2 = r.GetBaliza(2)->tiempo;
    ASSERT_GT(t1 - t0, 100.0);
    ASSERT_GT(t2 - t1, 50.0);
    const double este = Longitud_GeodSolve({{40.01, 1.0}, {40.01, 1.013}});
    struct {
        double t;
        double metros;  // along the leg, from its first point
        bool segundo;   // on the eastward leg
    } casos[] = {{t0, 0, false},
                 {t0 + 0.25 * (t1 - t0), 0.25 * norte, false},
                 {t0 + 0.6 * (t1 - t0), 0.6 * norte, false},
                 {t1 + 0.5 * (t2 - t1), 0.5 * este, true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.t - t0);
        TDatosPorTiempo d;
        ASSERT_TRUE(r.Datos_Por_Tiempo(k.t, d));
        std::ostringstream orden;
        orden << "echo " << (k.segundo ? "40.01 1.0 " : "40.0 1.0 ") << (k.segundo ? 90 : 0) << " " << k.metros
              << " | GeodSolve -e 6371000 0 -p 9";
        std::istringstream s(Ejecuta_Orden(orden.str()));
        double lat = 0, lon = 0;
        ASSERT_TRUE(s >> lat >> lon) << orden.str();
        const TPuntoCoord esperado = Coord_Ruta(lat, lon);
        EXPECT_LT(TPuntoCoord::Distancia(d.posicion, esperado, 1), 1.0)
            << d.posicion.Lat_Grados() << " " << d.posicion.Lon_Grados() << " against " << lat << " " << lon;
        const double v = k.segundo ? este / (t2 - t1) : norte / (t1 - t0);
        EXPECT_NEAR(d.velocidad, v, v * 1e-3);
        // The compass heading of the road, smoothed only near the bend.
        if (k.metros > 0) {
            EXPECT_NEAR(d.rumbo * RAD_A_GRADOS, k.segundo ? 90.0 : 0.0, 1.0);
        }
    }
    TDatosPorTiempo d;
    EXPECT_FALSE(r.Datos_Por_Tiempo(t0 - 1, d));
    EXPECT_FALSE(r.Datos_Por_Tiempo(t2 + 1, d)) << "the last leg has no road";
    EXPECT_FALSE(r.Datos_Por_Tiempo(r.GetBaliza(3)->tiempo + 1, d));
}

uint64_t g_tick = 1000;
uint64_t Tick_Prueba() { return g_tick; }

TEST_F(RutaElem, ElevationsAreAskedAgainOnlyAfterTheRetryTime) {
    plat::Set_Fuente_Tick(Tick_Prueba);
    TRuta r;
    Llena(r, {{40.0, 1.0}, {40.01, 1.0}});
    auto* c = new TCaminoOnRoad();
    c->Anyade_Punto(0, 0, 100, 10, 0, -1);
    (*c)[0].maniobra = Geometria(r, {{40.01, 1.0}, {40.011, 1.0}});
    r.Set_Camino(c);
    TServidorPrueba s;
    r.ApoyaSuelo(s, nullptr);
    EXPECT_EQ(s.preguntas, 4);
    EXPECT_FLOAT_EQ(r.GetBaliza(1)->coord.altura, 500.0f);
    EXPECT_FLOAT_EQ((*c)[0].maniobra->Punto(0).altura, 502.0f);
    // A missing answer: nothing asked before 3000 ms have passed.
    g_tick += 2999;
    r.ApoyaSuelo(s, nullptr);
    EXPECT_EQ(s.preguntas, 4);
    g_tick += 1;
    s.completo = true;
    r.ApoyaSuelo(s, nullptr);
    EXPECT_EQ(s.preguntas, 8);
    EXPECT_FLOAT_EQ(r.GetBaliza(0)->coord.altura, 500.0f);
    // Everything answered: not asked again.
    g_tick += 100000;
    r.ApoyaSuelo(s, nullptr);
    EXPECT_EQ(s.preguntas, 8);
    plat::Set_Fuente_Tick(nullptr);
}

}  // namespace
