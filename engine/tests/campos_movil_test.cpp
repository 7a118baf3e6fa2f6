// The data-field values of a mobile in a fixed state: a followed route, a fix, the trip counters,
// the vehicle texts, the hardware library's entries and an injected clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/campos/val_campo.h"
#include "elements/elementos_inicio.h"
#include "elements/geocode/geocode.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/dispositivo/hal.h"
#include "engine/hooks/maniobras_ruta.h"
#include "engine/movil/movil_moving_map.h"
#include "engine/tests/prueba_engine.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "platform/clock.h"
#include "settings/config/config.h"
#include "engine/rutas/thread_routing.h"
#include "maps/conjunto/rutas_charts.h"
#include "maps/mapa/mapa.h"
#include "maps/vector/servicios_vector.h"
#include "routing/servicios/servicios_routing.h"
#include "routing/tests/fixtures/ejecuta.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetrosGrado = 111194.9;
// The element base's formatting nudges a number shown without decimals by 0.1 before it truncates.
constexpr double kTolerancia = 0.11;
// Now: 2026-06-01 12:00:00 UTC.
constexpr int64_t kAhoraMs = 1780315200000LL;

int64_t Hora() {
    return kAhoraMs;
}
uint64_t tick_campos = 500000;
uint64_t Tick_Campos() {
    return tick_campos;
}

// Metres north and east of (40 N, 1 E).
TPuntoCoord En(double norte, double este) {
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(1.0 + este / (kMetrosGrado * std::cos(40.0 * kPi / 180.0)),
                                  40.0 + norte / kMetrosGrado, 0));
    return c;
}

float brujula = 0;
int Brujula_Falla(float*) {
    return 0;
}
int Brujula(float* v) {
    *v = brujula;
    return 1;
}
int Temperatura(float* v) {
    *v = 21.5f;
    return 1;
}

bool Dos_Maniobras(TDatosMovilMovingMap&, int n, TManiobraRuta& m) {
    if (n > 1) return false;
    m.distancia = n == 0 ? 900.0f : 1500.0f;
    m.codigo = 0x29;  // low four bits 9: 90 degrees
    return true;
}

// An extra element whose field query fails.
class TElementoQueFalla : public TElementoGPS {
  public:
    TElementoQueFalla() : TElementoGPS(-1, nullptr) {}
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& v, TParamsRetValCampo&) override {
        if (campo == 5555) throw std::runtime_error("field");
        v.SetString("extra");
        return campo == 5556;
    }
};

class CamposMovil : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        plat::Set_Fuente_Hora_UTC(&Hora);
        plat::Set_Fuente_Tick(&Tick_Campos);
        Crea_Config();
        Carga_Datums_Prueba();
        Elementos_Inicia();
        raiz = std::make_unique<TElementoGPS>(TOG_Visor, nullptr);
        hub = std::make_unique<TDatos_QuorvGPS_Pocket>(raiz.get());
        m = hub->fleet.Movil_Actual();
        ASSERT_NE(m, nullptr);
        Estado_Fijo();
    }
    void TearDown() override {
        FuncionesHAL() = TFuncionesHAL();
        Set_Maniobra_Ruta(nullptr);
        m = nullptr;
        hub.reset();
        ruta.reset();
        raiz.reset();
        Elementos_Libera();
        Libera_Config();
        plat::Set_Fuente_Tick(nullptr);
        plat::Set_Fuente_Hora_UTC(nullptr);
        CarpetaPrueba::TearDown();
    }
    // Northward at 10 m/s at 100 m, 700 m along a route of three waypoints 1000 m apart whose
    // altitudes are 100.5, 150 and 40 m; a valid, differential fix of an hour ago.
    void Estado_Fijo() {
        ruta = std::make_unique<TRuta>(nullptr);
        const float alturas[3] = {100.5f, 150.0f, 40.0f};
        for (int i = 0; i < 3; ++i) {
            const std::string n = "W" + std::to_string(i);
            TPuntoCoord c = En(1000.0 * i, 0);
            c.altura = alturas[i];
            ruta->Anyade_Punto(c, n.c_str());
        }
        m->Ini_Navegacion(ruta.get(), 0);
        VectorQ<TPuntVol>& p = m->recentFixes.Puntos;
        for (int i = 0; i < p.Num_Elem(); ++i) {
            p[i].coord = En(700.0 - 10.0 * (p.Num_Elem() - 1 - i), 0);
            p[i].coord.altura = 100.0f;
            p[i].tiempo = kAhoraMs / 1000.0 - 3600 - (p.Num_Elem() - 1 - i);
            p[i].satelites = 7;
        }
        m->hasPosition = m->hasData = 1;
        m->speed = 10;
        m->bearing = 0.5f;
        m->maxAltitude = 150;
        m->maxSpeed = 12;
        m->routeIndex = 0.7f;
        m->routeDistance = 700;
        m->distToNext = 300;
        m->distToEnd = 1300;
        m->distToRoute = 4;
        m->timeToNext = 30;
        m->timeToEnd = 130;
        m->cruiseTimeToNext = -1;
        m->bearingToNext = static_cast<float>(95 * kPi / 180);
        m->routeClimb[0] = 50;
        ruta->GetBaliza(1)->SetSubString(TBaliza::TEXTO_DESCRIPCION, "Turn left#at the bridge");
        m->target = ruta->GetBaliza(1);
        m->tripCounters[kContadorParcial].value = 1234;
        m->tripCounters[kContadorTotal].value = 98765;
        m->fleetId = "";
        m->label = "Van";
        TDatosGPSActual& f = m->lastFix;
        f.estado_datos = 1;
        f.valido = true;
        f.diferencial = true;
        f.hdop = 1.5f;
        f.satelites = 3;
        f.sentencia_posicion = "$GPGGA,1";
        f.texto_extra2 = "+2";
        f.hora.Set_Segundos1970(kAhoraMs / 1000.0 - 3600);
        m->geocode->velocidad_maxima = 25;
        m->geocode->cuenta_poi = -1;
    }
    // The value in base units; answered false when the mobile does not answer.
    bool Valor(int campo, TValCampo& v) {
        v = TValCampo();
        TParamsRetValCampo p;
        p.SinConvertir = true;
        return m->Retorna_Val_Campo_Global2(campo, v, p);
    }
    std::string Texto(int campo) {
        TValCampo v;
        EXPECT_TRUE(Valor(campo, v)) << campo;
        return v.texto.c_str();
    }
    double Numero(int campo) {
        TValCampo v;
        EXPECT_TRUE(Valor(campo, v)) << campo;
        return v.valor;
    }
    std::unique_ptr<TElementoGPS> raiz;
    std::unique_ptr<TDatos_QuorvGPS_Pocket> hub;
    std::unique_ptr<TRuta> ruta;
    TDatosMovilMovingMap* m = nullptr;
};

TEST_F(CamposMovil, ValuesAndTextsOfAFollowedRoute) {
    Set_Maniobra_Ruta(&Dos_Maniobras);
    struct Caso {
        int campo;
        double valor;       // NAN: not compared
        const char* texto;  // null: not compared
    };
    const double deg = kPi / 180;
    const Caso casos[] = {
        {21, 10, nullptr},
        {22, 0.5, nullptr},
        {41, 100, nullptr},
        {49, NAN, "$GPGGA,1+2"},
        {64, 98765, nullptr},
        {65, 1234, nullptr},
        {71, 150, nullptr},
        {72, 12, nullptr},
        {73, 0, "0"},
        {77, NAN, "3.2v"},
        {89, NAN, "YES"},
        {90, 7, "7"},
        {152, 4.5, nullptr},
        {300, 300, nullptr},
        {301, 1300, nullptr},
        {302, 30, "00:00:30"},
        {303, 130, "00:02:10"},
        // Now is 12:00 UTC; in local time the arrival is 30 s on.
        {304, kAhoraMs / 1000.0 + 30 - Get_Diferencia_Horaria().segundos, nullptr},
        {307, 95 * deg, nullptr},
        {308, NAN, "W1"},
        {309, 700, nullptr},
        {310, 0.7, nullptr},
        {311, 35, "35%"},
        {312, -50, nullptr},
        {313, 95 * deg - 0.5, nullptr},
        // The last fix is 0.5 m below the route's first waypoint... 315 goes to the target at 150 m.
        {315, 300.0 / -50.0, nullptr},
        // ...316 to the last waypoint, 60 m below.
        {316, 1300.0 / 60.0, nullptr},
        {317, 4, nullptr},
        // Off an on-road route: the target's name and comment.
        {318, NAN, ":W1:   Turn left#at the bridge"},
        {364, NAN, "#at the bridge"},
        {330, 5, "5"},
        {337, 50, nullptr},
        {338, -60, nullptr},
        {350, 1.5, nullptr},
        {351, 200, nullptr},
        {352, 90 * deg, nullptr},
        {367, 800, nullptr},
        {368, NAN, "--"},
        {353, NAN, "--"},
        {363, 50, nullptr},
        {382, 50, nullptr},
        {383, NAN, "--"},
        {606, NAN, "Van"},
        {607, 3600, "01:00:00"},
        {2607, 3333, "_!!!!"},
        {218, NAN, "--"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        TValCampo v;
        ASSERT_TRUE(Valor(c.campo, v));
        if (!std::isnan(c.valor)) {
            EXPECT_NEAR(v.valor, c.valor, kTolerancia + 1e-3 * std::fabs(c.valor));
        }
        if (c.texto) {
            EXPECT_STREQ(v.texto.c_str(), c.texto);
        }
    }
    // The bearing to steer as three digits and the degree word.
    EXPECT_EQ(Texto(307), "095" + std::string(Texto_Idioma(SECCION_DUVIDAZI, 97).c_str()));
    {
        // On an on-road route a point where the map gives no signpost carries the road to turn into
        // as its name and its description (before the lanes after its '#'): plain text, whole.
        auto* g = new TPolilineaCoords(ruta.get());
        g->Anyade_Punto(ruta->GetBaliza(0)->coord);
        g->Anyade_Punto(ruta->GetBaliza(1)->coord);
        ruta->Set_Tramo_OnRoad(g, 0, false);
        const DString nombre(ruta->GetBaliza(1)->GetSubString(TBaliza::TEXTO_NOMBRE));
        ruta->GetBaliza(1)->SetSubString(TBaliza::TEXTO_NOMBRE, "Boulevard Albert 1er");
        ruta->GetBaliza(1)->SetSubString(TBaliza::TEXTO_DESCRIPCION, "Boulevard Albert 1er#>>|");
        EXPECT_EQ(Texto(318), ":Boulevard Albert 1er");
        ruta->GetBaliza(1)->SetSubString(TBaliza::TEXTO_NOMBRE, nombre.c_str());
        ruta->GetBaliza(1)->SetSubString(TBaliza::TEXTO_DESCRIPCION, "Turn left#at the bridge");
        ruta->Set_Tramo_OnRoad(nullptr, 0, false);
    }
    // The route's next waypoint answers 380 on a route without road legs.
    TValCampo e;
    ASSERT_TRUE(Valor(380, e));
    EXPECT_EQ(e.dato, ruta->GetBaliza(1));
    // Fields outside the table go to the track log: none here.
    EXPECT_FALSE(Valor(113, e));
    // Asking for an acceleration turns its computation on.
    EXPECT_FALSE(m->accelWanted);
    Numero(25);
    EXPECT_TRUE(m->accelWanted);
}

// A route across Monaco found by the installed on-road router: the mobile's next manoeuvres are
// the steps "quorv route" prints for the same request, from their distance along the route.
TEST_F(CamposMovil, ARoutedMonacoRouteAnswersTheNextManoeuvresOfItsItinerary) {
    const std::string monaco = QUORV_DIST "/maps/demo/monaco.mpvf";
    int estado = 0;
    const std::string salida = prueba_comando::Ejecuta(
        QUORV_DIST "/quorv route " + monaco + " 43.72846 7.41637 43.73958 7.42757 --shortest --vehicle 2", estado);
    ASSERT_EQ(estado, 0) << salida;
    double longitud = 0;
    std::vector<std::pair<double, int>> pasos;  // distance along the route, code
    std::istringstream in(salida);
    for (std::string linea; std::getline(in, linea);) {
        double d = 0;
        int codigo = 0;
        if (std::sscanf(linea.c_str(), "route %lf", &d) == 1) longitud = d;
        // The start is no manoeuvre, nor is leaving a roundabout (its entry says the exit).
        if (std::sscanf(linea.c_str(), "step %lf %d", &d, &codigo) == 2 && codigo != 401 && codigo != 504)
            pasos.emplace_back(d, codigo);
    }
    ASSERT_GE(pasos.size(), 3u);

    // A map set made once the routing services are in: it gets its router.
    Instala_Servicios_Vector();
    Instala_Servicios_Routing();
    // Profile 2 (a car on the roads), shortest, as asked of quorv route.
    Config()->OffRoadOnRoadMode = 0;
    Config()->Vehicle_Type = 2;
    Config()->Algorithm_Shortest_Route = 2;
    TCjtoCharts mapas(nullptr);
    auto* mapa = new TMapa(nullptr);
    DString error;
    ASSERT_TRUE(mapa->Lee(TStringNomFitx(monaco.c_str()), error, nullptr)) << error.c_str();
    ASSERT_TRUE(mapas.Anyade_Mapa(mapa, error, nullptr, "/noimage")) << error.c_str();
    mapas.Refresca_Redes_Routing();
    TParamsBuscaTramo q;
    q.inicio.Grados_a_Coord(TPuntoGrados(7.41637, 43.72846));
    q.fin.Grados_a_Coord(TPuntoGrados(7.42757, 43.73958));
    auto seguida = std::make_unique<TRuta>(nullptr);
    q.ruta = seguida.get();
    ASSERT_TRUE(Busca_Tramo_OnRoad(mapas, q)) << q.error.c_str();
    ASSERT_NE(seguida->Get_Camino(), nullptr);
    EXPECT_NEAR(seguida->Get_Camino()->Longitud(), longitud, 0.1);

    m->Ini_Navegacion(seguida.get(), 0);
    m->routeIndex = 0;
    m->routeDistance = 0;
    const double deg = kPi / 180;
    EXPECT_NEAR(Numero(351), pasos[0].first, 0.2);
    EXPECT_NEAR(Numero(352), (pasos[0].second & 0xF) * 10 * deg, 1e-4);
    EXPECT_NEAR(Numero(367), pasos[1].first, 0.2);
    // Past the first manoeuvre the next one is the second.
    int k = 1;
    while (seguida->GetBaliza(k)->num_icono != pasos[0].second) ++k;
    m->routeIndex = float(k) + 0.5f;
    m->routeDistance = float(pasos[0].first) + 10;
    EXPECT_NEAR(Numero(351), pasos[1].first - pasos[0].first - 10, 0.2);
    EXPECT_NEAR(Numero(352), (pasos[1].second & 0xF) * 10 * deg, 1e-4);
    // A manoeuvre onto a road the map signs no further: its name as plain text, not a signpost
    // whose first letter would be taken for an item's type ("oulevard Albert 1er" on green).
    TBaliza* giro = nullptr;
    for (int i = 1; i + 1 < seguida->Num_Balizas() && !giro; ++i)
        if (seguida->GetBaliza(i)->GetSubString(TBaliza::TEXTO_DESCRIPCION) == "Boulevard Albert 1er")
            giro = seguida->GetBaliza(i);
    ASSERT_NE(giro, nullptr);
    TBaliza* antes = m->target;
    m->target = giro;
    EXPECT_EQ(Texto(318), ":" + std::string(giro->GetSubString(TBaliza::TEXTO_NOMBRE).c_str()));
    EXPECT_EQ(Texto(364), "");
    m->target = antes;

    m->Reset_Navegacion();
    Retira_Servicios_Routing();
    Retira_Servicios_Vector();
}

TEST_F(CamposMovil, NotAvailableFormsAndLimits) {
    // Without a fix: the speed, courses, vertical speed and variation are "--".
    m->lastFix.valido = false;
    for (int campo : {21, 22, 47, 62, 334, 19, 198, 199}) {
        EXPECT_EQ(Texto(campo), "--") << campo;
    }
    m->lastFix.valido = true;
    // The altitude below -200 m (41) and below -300 m (91).
    m->recentFixes.Puntos[m->recentFixes.Puntos.Num_Elem() - 1].coord.altura = -250;
    EXPECT_EQ(Texto(41), "--");
    EXPECT_NEAR(Numero(91), -250, 1e-3);
    m->recentFixes.Puntos[m->recentFixes.Puntos.Num_Elem() - 1].coord.altura = -301;
    EXPECT_EQ(Texto(91), "--");
    // No ground altitude without elevation models.
    EXPECT_EQ(Texto(37), "--");
    EXPECT_EQ(Texto(57), "--");
    // Glide ratio to the target within 1 m of its altitude.
    m->recentFixes.Puntos[m->recentFixes.Puntos.Num_Elem() - 1].coord.altura = 149.5f;
    EXPECT_EQ(Numero(315), 100);
    // Without a target: 312 and 315 "--", 313 0.
    m->target = nullptr;
    EXPECT_EQ(Texto(312), "--");
    EXPECT_EQ(Texto(315), "--");
    EXPECT_EQ(Numero(313), 0);
    // Times that are not above 0 and negative distances.
    m->timeToNext = 0;
    m->distToEnd = -1;
    m->routeDistance = -1;
    m->bearingToNext = -1;
    for (int campo : {302, 304, 301, 309, 307}) {
        EXPECT_EQ(Texto(campo), "--") << campo;
    }
    // The fix status number.
    struct {
        int estado;
        bool valido;
        int esperado;
    } estados[] = {{0, true, 3}, {2, true, 2}, {1, true, 5}, {1, false, 4}};
    for (auto& e : estados) {
        m->lastFix.estado_datos = e.estado;
        m->lastFix.valido = e.valido;
        EXPECT_EQ(Numero(330), e.esperado) << e.estado;
    }
    // The age of the fix: two days and more as days, no time as dashes.
    m->lastFix.hora.Set_Segundos1970(kAhoraMs / 1000.0 - 2 * 86400);
    EXPECT_EQ(Texto(607), "2 " + std::string(Texto_Idioma("MovingMap", 138).c_str()));
    m->lastFix.hora.Set_Segundos1970(kAhoraMs / 1000.0 - 2 * 86400 + 1);
    EXPECT_EQ(Texto(607), "47:59:59");
    m->lastFix.hora.Set_Nulo();
    EXPECT_EQ(Texto(607), "--:--:--");
    // Without a position only the early fields answer.
    m->hasPosition = 0;
    TValCampo v;
    EXPECT_FALSE(Valor(21, v));
    EXPECT_TRUE(Valor(65, v));
    EXPECT_EQ(Texto(74), "--");
}

TEST_F(CamposMovil, SpeedLimitTakesTheUsersMaximumWhenLowerOrTheRoadHasNone) {
    TConfig& c = *Config();
    struct Caso {
        double via, usuario, esperado;  // m/s, km/h, m/s (negative: "--")
    } casos[] = {
        {25, 0, 25}, {25, 50, 50 * 0.2777778}, {25, 180, 25}, {-1, 100, 100 * 0.2777778}, {-1, 0, -1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.usuario);
        m->geocode->velocidad_maxima = k.via;
        c.UserMaxSpeed = static_cast<float>(k.usuario);
        if (k.esperado < 0) {
            EXPECT_EQ(Texto(99), "--");
            EXPECT_EQ(Texto(347), "--");
        } else {
            EXPECT_NEAR(Numero(99), k.esperado, kTolerancia);
            EXPECT_NEAR(Numero(347), 10 - k.esperado, kTolerancia);
        }
    }
}

TEST_F(CamposMovil, CourseTakesTheCompassOnlyWhenItAnswers) {
    TConfig& c = *Config();
    // The course held, the compass at 1 rad and the screen turned once.
    m->bearingLocked = 1;
    c.WindowsScreenRotation = 1;
    brujula = 1.0f;
    EXPECT_NEAR(Numero(47), 0.5, 1e-6);  // no compass entry
    FuncionesHAL().HAL_GetCompass = &Brujula_Falla;
    EXPECT_NEAR(Numero(47), 0.5, 1e-6);
    FuncionesHAL().HAL_GetCompass = &Brujula;
    EXPECT_NEAR(Numero(47), 1.0 - kPi / 2 + 2 * kPi, 1e-5);
    // Rotation 4 counts as 3.
    c.WindowsScreenRotation = 4;
    brujula = 5.0f;
    EXPECT_NEAR(Numero(47), 5.0 - 3 * kPi / 2, 1e-5);
    // Not while the course is computed, nor for a replay.
    m->bearingLocked = 0;
    EXPECT_NEAR(Numero(47), 0.5, 1e-6);
    m->bearingLocked = 1;
    m->sourceKind = 3;
    EXPECT_NEAR(Numero(47), 0.5, 1e-6);
    // The compass answers also without a fix and without a position.
    m->sourceKind = 0;
    m->hasPosition = 0;
    m->lastFix.valido = false;
    EXPECT_NEAR(Numero(47), 5.0 - 3 * kPi / 2, 1e-5);
    // The temperatures come from their entries.
    FuncionesHAL().HAL_GetInternalTemperature = &Temperatura;
    EXPECT_NEAR(Numero(360), 21.5, 1e-6);
    EXPECT_EQ(Texto(361), "--");
}

}  // namespace

TEST_F(CamposMovil, TrackLogTimesVehicleTextsAndPointTimes) {
    TVolGPS log(nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* q = new TPuntVol();
        q->coord = En(100.0 * i, 0);
        q->tiempo = kAhoraMs / 1000.0 - 1000 + 100 * i;
        log.Anyade_Punt(q);
    }
    log.Tiempo_Parado = TDifTemps(50);
    log.Marca_Duracion = TDifTemps(30);
    m->trackLog = &log;
    EXPECT_EQ(Texto(83), "00:00:50");
    EXPECT_EQ(Texto(84), "00:03:20");
    // Moving time: the duration less the stopped time and the time excluded at the last reset.
    EXPECT_EQ(Texto(85), "00:02:00");
    EXPECT_EQ(Texto(79), "3");
    m->trackLog = nullptr;
    EXPECT_EQ(Texto(83), "");
    EXPECT_EQ(Texto(79), "0");
    TValCampo v;
    EXPECT_FALSE(Valor(906, v));

    // The position with its last tab as a line break; the coordinates apart.
    const std::string pos = Texto(19);
    EXPECT_EQ(pos.find('\t'), std::string::npos);
    EXPECT_NE(pos.find('\n'), std::string::npos);
    const std::string x = Texto(198), y = Texto(199);
    EXPECT_FALSE(x.empty());
    EXPECT_FALSE(y.empty());
    EXPECT_EQ(pos, x + "\n" + y);
    // No reference point: 0 empty, 18 and 20 not answered.
    EXPECT_EQ(Texto(0), "");
    EXPECT_FALSE(Valor(18, v));
    m->referencePoint = En(0, 0);
    EXPECT_NEAR(Numero(18), 700, 1);
    EXPECT_NEAR(Numero(20), kPi, 1e-3);

    // The own mobile's names come from the settings once the fleet has others.
    TConfig& c = *Config();
    c.GPRS_User_Name = DString("fleet-user");
    c.GPRS_Sending_Nick = DString("Ana");
    EXPECT_EQ(Texto(605), "");
    EXPECT_EQ(Texto(904), "Ana");
    hub->fleet.Anyade_Movil_Remoto(1, DString("R1"));
    EXPECT_EQ(Texto(605), "fleet-user");
    // No live-tracking sender.
    EXPECT_EQ(Texto(81), "Off");

    // The time of the last recent point; a day old it carries the date.
    TPuntVol& ultimo = m->recentFixes.Puntos[m->recentFixes.Puntos.Num_Elem() - 1];
    EXPECT_EQ(Texto(608), "11:00:00");
    ultimo.tiempo = kAhoraMs / 1000.0 - 86400;
    EXPECT_EQ(Texto(608), "31-05-2026 12:00:00");
    ultimo.tiempo = 0;
    EXPECT_EQ(Texto(609), "--:--:--");

    // Midday at 40 N: the sun is up; it rose before now and sets after, in local time.
    EXPECT_EQ(Numero(348), 1);
    const double ahora_local = kAhoraMs / 1000.0 - Get_Diferencia_Horaria().segundos;
    EXPECT_LT(Numero(340), ahora_local - 3 * 3600);
    EXPECT_GT(Numero(341), ahora_local + 3 * 3600);
    m->sourceKind = 3;
    EXPECT_FALSE(Valor(348, v));
}

TEST_F(CamposMovil, OtherFieldsGoToTheExtraElementAndAFailureIsReported) {
    m->extraElement = new TElementoQueFalla();
    TValCampo v;
    ASSERT_TRUE(Valor(5556, v));
    EXPECT_STREQ(v.texto.c_str(), "extra");
    EXPECT_FALSE(Valor(5555, v));
    EXPECT_STREQ(v.texto.c_str(), "Undef Error in TDatosMovilMovingMap::Retorna_Val_Campo_Global2");
    // Not for boats: no depth look-up, the depths stay as a navigation reset left them.
    EXPECT_EQ(Texto(385), "--");
    Config()->Vehicle_Type.SetValorStr("3,3,3,3,3,3,3,3", true);
    EXPECT_EQ(Texto(387), "--");  // no marine chart is loaded
}
