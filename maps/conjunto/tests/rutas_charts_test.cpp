// The map set's routing: snapping onto the networks of the loaded maps and of the catalogue, one leg
// search with a router stand-in (its lock held throughout, the snap radius, the 1000 m threshold of
// the coarse pass, the statistics order, the failure lines) and an itinerary measured leg by leg.
// The vector maps are stand-ins reached through the map's vector-map hook.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "maps/conjunto/cjto_charts.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

namespace {

class RedFalsa : public IRedMapa {
  public:
    // A network along the meridian at centro: its distance from a position is the longitude gap
    // plus a fixed part.
    RedFalsa(int numero_, int grupo_, float distancia_, double centro_ = 2.0)
        : numero(numero_), grupo(grupo_), distancia(distancia_), centro(centro_) {}
    bool HayRed() const override { return hay; }
    int Datum() const override { return datum; }
    int Numero() const override { return numero; }
    int32_t Grupo() const override { return grupo; }
    IRedMapa* Red_Gruesa() override { return gruesa; }
    bool Nodo_Cercano(const TPuntoCoord& q, float& radio, int, int32_t& segmento, TPuntoEnRed& p) override {
        if (lanza) throw TXErrorRouting();
        const float d = distancia + static_cast<float>(std::fabs(q.Lon_Grados() - centro));
        if (d > radio) return false;
        radio = d;
        segmento = numero * 10;
        p.indice = numero;
        return true;
    }
    void Libera_Bloques() override { ++liberadas; }
    void Carga_Bloques() override {}
    void Recarga_Bloques() override {}
    int numero, grupo;
    int liberadas = 0;
    float distancia;  // degrees
    double centro;
    int datum = 0;
    bool hay = true;
    bool lanza = false;
    IRedMapa* gruesa = nullptr;
};

class VectorialFalsoRutas : public TVectorialRed {
  public:
    IRedMapa* Red_En_Punto(const TPuntoCoord&, float& radio) override {
        radios.push_back(radio);
        return red;
    }
    bool Datos_Producto(int32_t&, DString&, DString&) override { return false; }
    TCapasPolilineas* Capas() override { return nullptr; }
    IRedMapa* red = nullptr;
    std::vector<float> radios;
};

std::map<TMapa*, VectorialFalsoRutas*> g_vectoriales;
TVectorialRed* Vectorial_De(TMapa& m) {
    auto i = g_vectoriales.find(&m);
    return i == g_vectoriales.end() ? nullptr : i->second;
}

class MapaRuta : public TMapa {
  public:
    explicit MapaRuta(const char* n, int32_t kind = kMapaRutable | kMapaVectorial | kMapaCalculado)
        : TMapa(nullptr) {
        nombre = TStringNomFitx(n);
        tipo_mapa = kind;
        Set_Flag(bVisible, true);
    }
    bool Lee_Contenido(DString&, TMonitorProc*, const char*, int) override { return true; }
    bool Contiene_Punto(const TPuntoCoord&, float) override { return true; }
};

// What the router was asked, in order.
struct Registro {
    std::vector<std::string> pasos;
    std::vector<float> tolerancias;
    std::vector<bool> guiadas;
    bool cerrojo_libre_en_busqueda = false;
    int32_t estadisticas[10] = {1000, 2, 3000, 4000, 5000, 6000, 7000, 8, 9, 10};
    int puntos_ruta_gruesa = 3;
    bool falla_busqueda = false;
    bool falla_gruesa_001 = false;
};
Registro g_reg;

class MotorFalso;
MotorFalso* g_motor = nullptr;

class BuscaFalsa : public IBuscaRuta {
  public:
    explicit BuscaFalsa(std::recursive_mutex& m) : m_(m) {}
    bool Busca(TParamsBuscaTramo& q, float tolerancia, TRuta* guia, int f1, int, bool gruesa);
    bool Busca(TParamsBuscaTramo& q, float tolerancia, TRuta* guia, int f1, int f2) override {
        return Busca(q, tolerancia, guia, f1, f2, f1 == 2);
    }

  private:
    std::recursive_mutex& m_;
};

class MotorFalso : public IMotorRouting {
  public:
    int64_t Memoria_Usada() override { return 0; }
    void Set_Redes(int modo, IRedMapa*, IRedMapa*) override {
        g_reg.pasos.push_back("prepara" + std::to_string(modo));
    }
    void Recoge_Redes() override { g_reg.pasos.push_back("recoge"); }
    void Libera_Cache_Redes() override { g_reg.pasos.push_back("libera"); }
    void Inicia_Cronometros() override {}
    uint32_t Ms_Cronometros() override { return 2500; }
    IBuscaRuta* Crea_Busqueda() override { return new BuscaFalsa(Lock()); }
    IContextoRouting* Crea_Contexto() override { return nullptr; }
    bool Es_Ruta_Virtual(const TRuta&) override { return false; }
};

bool BuscaFalsa::Busca(TParamsBuscaTramo& q, float tolerancia, TRuta* guia, int, int, bool gruesa) {
    // Another thread cannot take the router's lock while a search runs.
    std::thread t([this] {
        if (m_.try_lock()) {
            g_reg.cerrojo_libre_en_busqueda = true;
            m_.unlock();
        }
    });
    t.join();
    g_reg.pasos.push_back(gruesa ? "gruesa" : "busca");
    g_reg.tolerancias.push_back(tolerancia);
    g_reg.guiadas.push_back(guia != nullptr);
    if (gruesa) {
        if (g_reg.falla_gruesa_001 && tolerancia < 0.05f) return false;
        for (int i = 0; i < g_reg.puntos_ruta_gruesa; ++i) q.ruta->Anyade_Punto(q.inicio, "");
        return true;
    }
    if (g_reg.falla_busqueda) {
        q.error = "router failed";
        return false;
    }
    for (int i = 0; i < 10; ++i) q.estadisticas[i] = g_reg.estadisticas[i];
    if (!q.ruta->Get_Camino()) q.ruta->Set_Camino(new TCaminoOnRoad());
    q.ruta->Get_Camino()->Anyade_Punto(1, 2, 500.0f, 10.0f, 0, -1);
    q.ruta->Get_Camino()->Anyade_Punto(3, -1, 0.0f, 10.0f, 0, -1);
    return true;
}

IMotorRouting* Crea_Motor(TCjtoCharts&) {
    return g_motor = new MotorFalso();
}

TPuntoCoord Punto(double lon, double lat) {
    TPuntoGrados g;
    g.lon = lon;
    g.lat = lat;
    TPuntoCoord p;
    p.Grados_a_Coord(g);
    return p;
}

// Language lines read as their section and number.
class IdiomaLineas : public IServiciosIdioma {
  public:
    DString Texto(const char* seccion, int linea) override {
        return DString((std::string(seccion) + ":" + std::to_string(linea)).c_str());
    }
};
IdiomaLineas g_idioma;

class Rutas : public ::testing::Test {
  protected:
    void SetUp() override {
        SetServiciosIdioma(&g_idioma);
        Config_Memoria_Vacia();
        g_reg = Registro();
        g_vectoriales.clear();
        Set_Vectorial_Red(Vectorial_De);
        Set_Creador_Router(Crea_Motor);
        set = std::make_unique<TCjtoCharts>(nullptr);
    }
    void TearDown() override {
        set.reset();
        Set_Creador_Router(nullptr);
        Set_Vectorial_Red(nullptr);
        g_vectoriales.clear();
        SetServiciosIdioma(nullptr);
    }
    MapaRuta* Anyade(const char* n, IRedMapa* red) {
        auto* m = new MapaRuta(n);
        DString error;
        EXPECT_TRUE(set->Anyade_Mapa(m, error, nullptr, nullptr));
        vectoriales.push_back(std::make_unique<VectorialFalsoRutas>());
        vectoriales.back()->red = red;
        g_vectoriales[m] = vectoriales.back().get();
        return m;
    }
    // Map a's network at the start (longitude 2), b's at the end; both with coarse networks.
    void Dos_Mapas_Con_Redes_Gruesas(double fin) {
        redes.clear();
        RedFalsa& ga = redes.emplace_back(30, 0, 0);
        RedFalsa& gb = redes.emplace_back(40, 0, 0, fin);
        RedFalsa& a = redes.emplace_back(3, 0, 0);
        RedFalsa& b = redes.emplace_back(4, 0, 0, fin);
        a.gruesa = &ga;
        b.gruesa = &gb;
        Anyade("a.mpvf", &a);
        Anyade("b.mpvf", &b);
    }
    static TParamsBuscaTramo Tramo(double fin) {
        TParamsBuscaTramo q;
        q.inicio = Punto(2.0, 41);
        q.fin = Punto(fin, 41);
        return q;
    }
    std::deque<RedFalsa> redes;
    std::vector<std::unique_ptr<VectorialFalsoRutas>> vectoriales;
    std::unique_ptr<TCjtoCharts> set;
};

TEST_F(Rutas, SnapPrefersANearerLaterMap) {
    struct Caso {
        float primera, segunda;
        int gana;  // network number of the winner
    };
    // The second map in display order wins only within 0.9 times what the first one left.
    for (const Caso& k : {Caso{0.0005f, 0.00044f, 2}, Caso{0.0005f, 0.00046f, 1}, Caso{0.002f, 0.0003f, 2}}) {
        SetUp();
        RedFalsa a(1, 0, k.primera), b(2, 0, k.segunda);
        Anyade("a.mpvf", &a);
        Anyade("b.mpvf", &b);
        TPuntoRed p;
        ASSERT_TRUE(set->Busca_Punto_Red(Punto(2, 41), kRadioSnapRed, 0, p));
        EXPECT_EQ(p.red->Numero(), k.gana);
        EXPECT_EQ(p.segmento, k.gana * 10);
        EXPECT_EQ(p.mismo_datum, 1);
        TearDown();
    }
}

TEST_F(Rutas, SnapSkipsMapsWithoutNetworksAndStopsAtRoutingErrors) {
    RedFalsa a(1, 0, 0.0001f);
    MapaRuta* m = Anyade("a.mpvf", &a);
    m->tipo_mapa = kMapaVectorial | kMapaCalculado;  // neither routable nor with a network
    TPuntoRed p;
    EXPECT_FALSE(set->Busca_Punto_Red(Punto(2, 41), kRadioSnapRed, 0, p));
    m->tipo_mapa = kMapaRedNoUsada;
    EXPECT_TRUE(set->Busca_Punto_Red(Punto(2, 41), kRadioSnapRed, 0, p));
    a.lanza = true;
    EXPECT_FALSE(set->Busca_Punto_Red(Punto(2, 41), kRadioSnapRed, 0, p));
}

// The catalogue's routable entries at the position are opened and snapped when no loaded map snaps.
class CatalogoRutas : public TIndiceMapas {
  public:
    bool Fichero_Entrada(int, int, TStringNomFitx&) override { return false; }
    int Num_Entradas() override { return 0; }
    bool Fichero(int, TStringNomFitx&) override { return false; }
    void Entradas_En_Punto(const TPuntoCoord&, TCjtoCharts&, VectorP<TElementoGPS>&) override {}
    void Mapas_En_Punto(const TPuntoCoord&, bool remotos, int32_t mascara,
                        Vector<TStringNomFitx>& f) override {
        EXPECT_FALSE(remotos);
        EXPECT_EQ(mascara, 0x201);
        for (const char* n : {"cat1.mpvf", "cat2.mpvf"}) f.Anyade(TStringNomFitx(n));
    }
};

struct ContextoApertura {
    TCjtoCharts* set;
    RedFalsa* red;
    std::vector<std::unique_ptr<VectorialFalsoRutas>>* vectoriales;
    std::vector<std::string> abiertos;
};

TMapa* Abre_Catalogo(void* c, const TStringNomFitx& f) {
    auto* k = static_cast<ContextoApertura*>(c);
    k->abiertos.push_back(f.nom_total());
    auto* m = new MapaRuta(f.nom_total());
    DString error;
    if (!k->set->Anyade_Mapa(m, error, nullptr, nullptr)) return nullptr;
    k->vectoriales->push_back(std::make_unique<VectorialFalsoRutas>());
    k->vectoriales->back()->red = std::string(f.nom_total()) == "cat2.mpvf" ? k->red : nullptr;
    g_vectoriales[m] = k->vectoriales->back().get();
    return m;
}

TEST_F(Rutas, SnapOpensCatalogueMaps) {
    RedFalsa lejos(1, 0, 0.01f), cerca(2, 0, 0.0001f);
    Anyade("a.mpvf", &lejos);
    CatalogoRutas cat;
    ContextoApertura ctx{set.get(), &cerca, &vectoriales, {}};
    set->Set_Catalogo(&cat);
    set->Set_Abridor(Abre_Catalogo, &ctx);
    TPuntoRed p;
    ASSERT_TRUE(set->Busca_Punto_Red(Punto(2, 41), kRadioSnapRed, 0, p));
    EXPECT_EQ(p.red, &cerca);
    EXPECT_EQ(ctx.abiertos, (std::vector<std::string>{"cat1.mpvf", "cat2.mpvf"}));
}

// Start and end 800 m apart along the parallel 41 (0.0095 degrees); each end on its own network.
constexpr double kLonFin = 2.0095;

TEST_F(Rutas, LegFailuresLeaveTheirLines) {
    struct Caso {
        double centro_a, centro_b;
        int num_a, num_b, grupo_b;
        int linea;  // 0: the leg is found
    };
    // The start beyond the snap radius fails with 170 even when the end snaps, the end with 169;
    // networks 1 and 4 do not join, 3 and 4 of one group do, 3 and 4 of two groups do not.
    const Caso casos[] = {{2.002, kLonFin, 3, 4, 0, 170},
                          {2.0, 2.02, 3, 4, 0, 169},
                          {2.0, kLonFin, 1, 4, 0, 196},
                          {2.0, kLonFin, 3, 4, 5, 196},
                          {2.0, kLonFin, 3, 4, 0, 0}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.linea);
        SetUp();
        RedFalsa a(k.num_a, 0, 0, k.centro_a), b(k.num_b, k.grupo_b, 0, k.centro_b);
        Anyade("a.mpvf", &a);
        Anyade("b.mpvf", &b);
        TParamsBuscaTramo q;
        q.inicio = Punto(2.0, 41);
        q.fin = Punto(kLonFin, 41);
        const bool ok = set->BuscaTramoVectorial(q);
        EXPECT_EQ(ok, k.linea == 0);
        EXPECT_EQ(std::string(q.error.c_str()), k.linea ? "MovingMap:" + std::to_string(k.linea) : "");
        if (ok) {
            ASSERT_NE(q.ruta,
                      nullptr);  // a new route without coarse networks: the main pass fills a fresh one
            EXPECT_NE(q.ruta->Get_Camino(), nullptr);
            EXPECT_EQ(q.punto_inicio.red, &a);
            EXPECT_EQ(q.punto_fin.red, &b);
            delete q.ruta;
        }
        // Every snap starts at the leg radius with the first map in display order.
        VectorialFalsoRutas* primero = g_vectoriales[set->GetOrden(0)];
        ASSERT_FALSE(primero->radios.empty());
        for (float r : primero->radios) EXPECT_FLOAT_EQ(r, kRadioSnapRed);
        TearDown();
    }
}

TEST_F(Rutas, WithoutARouterTheStartIsOffTheRoads) {
    Set_Creador_Router(nullptr);
    set = std::make_unique<TCjtoCharts>(nullptr);
    RedFalsa a(3, 0, 0);
    Anyade("a.mpvf", &a);
    TParamsBuscaTramo q;
    q.inicio = Punto(2.0, 41);
    q.fin = Punto(2.0, 41);
    EXPECT_FALSE(set->BuscaTramoVectorial(q));
    EXPECT_STREQ(q.error.c_str(), "MovingMap:170");
    EXPECT_EQ(q.ruta, nullptr);
}

// A recalculation (the request holds a route) over 800 m runs the main pass alone, unguided; over
// 1200 m the coarse route guides it. The router's lock is held throughout, and the path's statistics
// come in their order, times in seconds.
TEST_F(Rutas, CoarsePassThresholdLockAndStatistics) {
    for (double fin : {kLonFin, 2.0143}) {
        SCOPED_TRACE(fin);
        SetUp();
        Dos_Mapas_Con_Redes_Gruesas(fin);
        TRuta ruta;
        TParamsBuscaTramo q = Tramo(fin);
        q.ruta = &ruta;
        ASSERT_TRUE(set->BuscaTramoVectorial(q));
        EXPECT_FALSE(g_reg.cerrojo_libre_en_busqueda);
        const bool largo = fin > 2.01;
        const std::vector<std::string> esperado =
            largo ? std::vector<std::string>{"prepara1", "gruesa", "libera", "prepara0", "busca", "libera"}
                  : std::vector<std::string>{"prepara0", "busca", "libera"};
        EXPECT_EQ(g_reg.pasos, esperado);
        EXPECT_EQ(g_reg.guiadas.back(), largo);
        EXPECT_FLOAT_EQ(g_reg.tolerancias.back(), kRadioSnapRed);
        ASSERT_EQ(q.ruta, &ruta);
        TCaminoOnRoad& c = *ruta.Get_Camino();
        EXPECT_FLOAT_EQ(c.tiempo_red1, 2.5f);
        EXPECT_FLOAT_EQ(c.tiempo_red0, largo ? 2.5f : 0.0f);
        EXPECT_GE(c.tiempo_total, 0.0f);
        EXPECT_EQ(c.reintentos_total, 1000);
        EXPECT_EQ(c.reintentos_parcial, 2);
        EXPECT_FLOAT_EQ(c.tiempo_red0_busqueda, 3.0f);
        EXPECT_FLOAT_EQ(c.tiempo_red0_intersecciones, 4.0f);
        EXPECT_FLOAT_EQ(c.tiempo_red0_atras, 7.0f);
        EXPECT_FLOAT_EQ(c.tiempo_red0_balizas, 5.0f);
        EXPECT_FLOAT_EQ(c.tiempo_red0_poligonos, 6.0f);
        EXPECT_FLOAT_EQ(c.recargas, 8.0f);
        EXPECT_EQ(c.max_ramas, 9);
        EXPECT_EQ(c.nodos_visitados, 10);
        TearDown();
    }
}

// A new-route request takes the coarse route and the main pass does not run; a coarse route of one
// point leaves the request without a route, and the answer is true. A coarse search that fails at
// tolerance 0.01 runs again at 0.1.
TEST_F(Rutas, NewRouteTakesTheCoarseRoute) {
    struct Caso {
        int puntos;
        bool reintento;
    };
    for (const Caso& k : {Caso{3, false}, Caso{1, false}, Caso{3, true}}) {
        SetUp();
        g_reg.puntos_ruta_gruesa = k.puntos;
        g_reg.falla_gruesa_001 = k.reintento;
        Dos_Mapas_Con_Redes_Gruesas(kLonFin);
        TMonitorProc monitor;
        TParamsBuscaTramo q = Tramo(kLonFin);
        q.monitor = &monitor;
        ASSERT_TRUE(set->BuscaTramoVectorial(q));
        EXPECT_EQ(q.monitor, &monitor);
        EXPECT_EQ(q.punto_inicio.red, nullptr);  // reset for the coarse pass
        if (k.puntos == 1) {
            EXPECT_EQ(q.ruta, nullptr);
        } else {
            ASSERT_NE(q.ruta, nullptr);
            EXPECT_EQ(q.ruta->Num_Balizas(), 3);
        }
        delete q.ruta;
        const std::vector<std::string> esperado =
            k.reintento ? std::vector<std::string>{"prepara1", "gruesa", "libera", "gruesa", "libera"}
                        : std::vector<std::string>{"prepara1", "gruesa", "libera"};
        EXPECT_EQ(g_reg.pasos, esperado);
        if (k.reintento) {
            EXPECT_EQ(g_reg.tolerancias, (std::vector<float>{0.01f, 0.1f}));
        }
        TearDown();
    }
}

TEST_F(Rutas, ItineraryLegByLeg) {
    RedFalsa a(3, 0, 0, 2.0), b(4, 0, 0, kLonFin);
    Anyade("a.mpvf", &a);
    Anyade("b.mpvf", &b);
    TCaminoOnRoad uno;
    uno.Anyade_Punto(1, 2, 500.0f, 10.0f, 0, -1);
    uno.Anyade_Punto(3, -1, 0.0f, 10.0f, 0, -1);
    std::vector<TParadaRuta> paradas(2);
    paradas[0].posicion = Punto(kLonFin, 41);
    paradas[1].posicion = Punto(2.0, 41);
    ASSERT_TRUE(set->Busca_Ruta_Tramos(paradas, Punto(2.0, 41), -1.0f, nullptr));
    EXPECT_DOUBLE_EQ(paradas[0].distancia, uno.Longitud());
    EXPECT_DOUBLE_EQ(paradas[1].distancia, 2 * uno.Longitud());
    EXPECT_EQ(paradas[1].tiempo, 2 * static_cast<int32_t>(uno.Tiempo()));

    // A leg that fails marks its stop -2 and ends the itinerary.
    paradas.push_back(TParadaRuta());
    paradas[2].posicion = Punto(3.0, 41);
    EXPECT_FALSE(set->Busca_Ruta_Tramos(paradas, Punto(2.0, 41), -1.0f, nullptr));
    EXPECT_EQ(paradas[2].tiempo, -2);
    std::vector<TParadaRuta> ninguna;
    EXPECT_TRUE(set->Busca_Ruta_Tramos(ninguna, Punto(2.0, 41), -1.0f, nullptr));
}

TEST_F(Rutas, NetworksAreRecollectedUnderTheLock) {
    set->Refresca_Redes_Routing();
    EXPECT_EQ(g_reg.pasos, (std::vector<std::string>{"recoge", "libera"}));
}

}  // namespace
