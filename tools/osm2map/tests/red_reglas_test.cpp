// The road network as a car may drive it, rule by rule: each case a small OpenStreetMap file made
// into a map by "quorv osm2map" and routed by "quorv route" as a user asks for it, with Routino's
// motorcar router on the same file as the independent judge of what the tags allow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "routing/tests/fixtures/ejecuta.h"
#include "tools/osm2map/osm2map.h"
#include "tools/routing_net/escritor_red.h"

// Named: the tests of this folder are built as one unit.
namespace red_reglas {

const std::string kQuorv = QUORV_DIST "/quorv";
const std::string kDatos = QUORV_TEST_DATA "/rutas";

// A folder of the test's own, removed however the test ends.
struct TCarpeta {
    std::string ruta;
    TCarpeta() {
        std::string p = std::filesystem::temp_directory_path() / "quorv_reglas_XXXXXX";
        if (mkdtemp(p.data())) ruta = p;
    }
    ~TCarpeta() {
        if (!ruta.empty()) std::filesystem::remove_all(ruta);
    }
};

std::string Ejecuta(const std::string& cmd, int& estado) { return prueba_comando::Ejecuta(cmd, estado, true); }

// What a route between two positions came to: none, or its length in metres.
struct TRuta {
    bool hay = false;
    double metros = 0;
};

TRuta Ruta_Quorv(const std::string& mapa, double lat1, double lon1, double lat2, double lon2,
                 const char* perfil = "--shortest") {
    char cmd[1024];
    std::snprintf(cmd, sizeof cmd, "%s route %s %.6f %.6f %.6f %.6f %s --vehicle 6", kQuorv.c_str(), mapa.c_str(),
                  lat1, lon1, lat2, lon2, perfil);
    int estado = 0;
    const std::string out = Ejecuta(cmd, estado);
    TRuta r;
    double s = 0;
    int n = 0;
    r.hay = estado == 0 && std::sscanf(out.c_str(), "route %lf %lf %d", &r.metros, &s, &n) == 3;
    return r;
}

// Routino's motorcar route on planetsplitter's database of the same file.
TRuta Ruta_Routino(const std::string& dir, double lat1, double lon1, double lat2, double lon2) {
    char cmd[1024];
    std::snprintf(cmd, sizeof cmd,
                  "cd %s && rm -f shortest-all.txt && routino-router --dir=%s --profiles=/usr/share/routino/profiles.xml "
                  "--translations=/usr/share/routino/translations.xml --profile=motorcar --shortest "
                  "--output-text-all --quiet --lat1=%.6f --lon1=%.6f --lat2=%.6f --lon2=%.6f",
                  dir.c_str(), dir.c_str(), lat1, lon1, lat2, lon2);
    int estado = 0;
    Ejecuta(cmd, estado);
    TRuta r;
    FILE* f = std::fopen((dir + "/shortest-all.txt").c_str(), "r");
    if (estado != 0 || !f) {
        if (f) std::fclose(f);
        return r;
    }
    char linea[1024];
    while (std::fgets(linea, sizeof linea, f)) {
        if (linea[0] == '#') continue;
        double lat = 0, lon = 0, seg = 0;
        char nodo[32], tipo[32];
        if (std::sscanf(linea, "%lf %lf %31s %31s %lf", &lat, &lon, nodo, tipo, &seg) == 5) r.metros += seg * 1000;
    }
    std::fclose(f);
    r.hay = true;
    return r;
}

// The map of an OpenStreetMap text and Routino's database of it, in the folder; the writer's
// printed summary comes back.
bool Prepara(const TCarpeta& c, const std::string& osm, std::string& resumen) {
    {
        std::ofstream f(c.ruta + "/caso.osm");
        f << osm;
    }
    int estado = 0;
    resumen = Ejecuta(kQuorv + " osm2map " + c.ruta + "/caso.osm " + c.ruta + "/caso.mpvf --name Caso", estado);
    if (estado != 0) return false;
    Ejecuta("planetsplitter --dir=" + c.ruta + " --tagging=/usr/share/routino/tagging.xml " + c.ruta + "/caso.osm",
            estado);
    EXPECT_EQ(estado, 0) << "planetsplitter (package routino) must run";
    return estado == 0;
}

std::string Lee_Fichero(const std::string& f) {
    std::ifstream in(f);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The square of detour.osm: A (south-west) to B (south-east) along the way under test, A-M-B,
// or round by C and D along residential streets.
constexpr double kLatA = 43.750, kLonA = 7.400, kLatB = 43.750, kLonB = 7.402;
constexpr double kDirecto = 160.9, kRodeo = 605.7;

enum class TCamino { Directo, Rodeo, Ninguno };

TCamino Clase(const TRuta& r) {
    if (!r.hay) return TCamino::Ninguno;
    if (std::fabs(r.metros - kDirecto) < 0.05 * kDirecto) return TCamino::Directo;
    if (std::fabs(r.metros - kRodeo) < 0.05 * kRodeo) return TCamino::Rodeo;
    return TCamino::Ninguno;
}
std::string Nombre(TCamino c) { return c == TCamino::Directo ? "direct" : c == TCamino::Rodeo ? "detour" : "none"; }

TEST(RedReglas, ACarTakesTheWayUnderTestOnlyWhereItsTagsLetIt) {
    struct Caso {
        const char* etiquetas;  // of the way A-M-B
        const char* nodo_m;     // tags of the node M halfway
        TCamino ida, vuelta;    // A to B, B to A
        bool como_routino;      // Routino's motorcar profile agrees
    } casos[] = {
        {"<tag k='highway' v='residential'/>", "", TCamino::Directo, TCamino::Directo, true},
        {"<tag k='highway' v='service'/>", "", TCamino::Directo, TCamino::Directo, true},
        {"<tag k='highway' v='service'/><tag k='service' v='parking_aisle'/>", "", TCamino::Directo,
         TCamino::Directo, true},
        {"<tag k='highway' v='living_street'/>", "", TCamino::Directo, TCamino::Directo, true},
        {"<tag k='highway' v='pedestrian'/>", "", TCamino::Rodeo, TCamino::Rodeo, true},
        {"<tag k='highway' v='footway'/>", "", TCamino::Rodeo, TCamino::Rodeo, true},
        {"<tag k='highway' v='cycleway'/>", "", TCamino::Rodeo, TCamino::Rodeo, true},
        {"<tag k='highway' v='path'/>", "", TCamino::Rodeo, TCamino::Rodeo, true},
        {"<tag k='highway' v='steps'/>", "", TCamino::Rodeo, TCamino::Rodeo, true},
        {"<tag k='highway' v='bridleway'/>", "", TCamino::Rodeo, TCamino::Rodeo, true},
        {"<tag k='highway' v='track'/>", "", TCamino::Rodeo, TCamino::Rodeo, true},
        {"<tag k='highway' v='track'/><tag k='tracktype' v='grade3'/><tag k='surface' v='gravel'/>", "",
         TCamino::Rodeo, TCamino::Rodeo, true},
        // A paved track is a road (Routino leaves every track out); one open to cars by its tags
        // is an unpaved road, which the default car profile avoids.
        {"<tag k='highway' v='track'/><tag k='tracktype' v='grade1'/>", "", TCamino::Directo, TCamino::Directo,
         false},
        {"<tag k='highway' v='track'/><tag k='motor_vehicle' v='yes'/>", "", TCamino::Rodeo, TCamino::Rodeo, true},
        {"<tag k='highway' v='construction'/><tag k='construction' v='residential'/>", "", TCamino::Rodeo,
         TCamino::Rodeo, true},
        {"<tag k='highway' v='proposed'/>", "", TCamino::Rodeo, TCamino::Rodeo, true},
        {"<tag k='highway' v='platform'/>", "", TCamino::Rodeo, TCamino::Rodeo, true},
        {"<tag k='highway' v='residential'/><tag k='access' v='private'/>", "", TCamino::Rodeo, TCamino::Rodeo,
         true},
        {"<tag k='highway' v='residential'/><tag k='access' v='no'/>", "", TCamino::Rodeo, TCamino::Rodeo, true},
        {"<tag k='highway' v='residential'/><tag k='motor_vehicle' v='no'/>", "", TCamino::Rodeo, TCamino::Rodeo,
         true},
        {"<tag k='highway' v='residential'/><tag k='motorcar' v='agricultural'/>", "", TCamino::Rodeo,
         TCamino::Rodeo, true},
        {"<tag k='highway' v='residential'/><tag k='vehicle' v='forestry'/>", "", TCamino::Rodeo, TCamino::Rodeo,
         true},
        // A way for those going there carries flag B, at its own cost in the default car profile,
        // which lets emergency vehicles and deliveries through (Routino's motorcar leaves it out).
        {"<tag k='highway' v='residential'/><tag k='motor_vehicle' v='destination'/>", "", TCamino::Directo,
         TCamino::Directo, false},
        {"<tag k='highway' v='residential'/><tag k='access' v='delivery'/>", "", TCamino::Directo,
         TCamino::Directo, false},
        // The particular key wins over the general one (Routino's tagging reads motorcar, not
        // motor_vehicle, after access).
        {"<tag k='highway' v='residential'/><tag k='access' v='no'/><tag k='motor_vehicle' v='yes'/>", "",
         TCamino::Directo, TCamino::Directo, false},
        {"<tag k='highway' v='footway'/><tag k='motorcar' v='permissive'/>", "", TCamino::Directo,
         TCamino::Directo, false},
        {"<tag k='highway' v='residential'/><tag k='motor_vehicle' v='no'/><tag k='motorcar' v='designated'/>", "",
         TCamino::Directo, TCamino::Directo, true},
        // Conditional restrictions are ignored.
        {"<tag k='highway' v='residential'/><tag k='motor_vehicle:conditional' v='no @ (Mo-Fr 07:00-09:00)'/>", "",
         TCamino::Directo, TCamino::Directo, true},
        {"<tag k='highway' v='residential'/><tag k='oneway' v='yes'/>", "", TCamino::Directo, TCamino::Rodeo, true},
        {"<tag k='highway' v='residential'/><tag k='oneway' v='-1'/>", "", TCamino::Rodeo, TCamino::Directo, true},
        // A sense that changes by the hour is one a car cannot count on (Routino drives it both ways).
        {"<tag k='highway' v='residential'/><tag k='oneway' v='reversible'/>", "", TCamino::Rodeo, TCamino::Rodeo,
         false},
        {"<tag k='highway' v='residential'/><tag k='oneway' v='yes'/><tag k='oneway:bicycle' v='no'/>", "",
         TCamino::Directo, TCamino::Rodeo, true},
        {"<tag k='highway' v='residential'/><tag k='junction' v='roundabout'/>", "", TCamino::Directo,
         TCamino::Rodeo, true},
        // A circular junction is one-way as a roundabout is, unless its oneway tag says otherwise
        // (Routino implies neither).
        {"<tag k='highway' v='residential'/><tag k='junction' v='circular'/>", "", TCamino::Directo,
         TCamino::Rodeo, false},
        {"<tag k='highway' v='residential'/><tag k='oneway' v='no'/><tag k='junction' v='roundabout'/>", "",
         TCamino::Directo, TCamino::Directo, false},
        // A ferry takes cars only when its tags say so (the port's foot ferry of Monaco).
        {"<tag k='route' v='ferry'/>", "", TCamino::Rodeo, TCamino::Rodeo, true},
        {"<tag k='route' v='ferry'/><tag k='foot' v='yes'/>", "", TCamino::Rodeo, TCamino::Rodeo, true},
        // One that takes cars is driven at its length by the shortest route (Routino's motorcar
        // weighs a ferry at 20 %, a street at 50 %, and goes round even on its shortest route).
        {"<tag k='route' v='ferry'/><tag k='motorcar' v='yes'/>", "", TCamino::Directo, TCamino::Directo, false},
        // Barriers on the way close it to cars, unless they let cars through.
        {"<tag k='highway' v='residential'/>", "<tag k='barrier' v='bollard'/>", TCamino::Rodeo, TCamino::Rodeo,
         true},
        {"<tag k='highway' v='residential'/>", "<tag k='barrier' v='gate'/>", TCamino::Directo, TCamino::Directo,
         true},
        {"<tag k='highway' v='residential'/>", "<tag k='barrier' v='gate'/><tag k='access' v='private'/>",
         TCamino::Rodeo, TCamino::Rodeo, true},
        // A retractable bollard that says cars may pass (Routino closes every bollard).
        {"<tag k='highway' v='residential'/>", "<tag k='barrier' v='bollard'/><tag k='motor_vehicle' v='yes'/>",
         TCamino::Directo, TCamino::Directo, false},
    };
    const std::string plantilla = Lee_Fichero(kDatos + "/detour.osm");
    ASSERT_FALSE(plantilla.empty());
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.etiquetas) + " " + c.nodo_m);
        std::string osm = plantilla;
        osm.replace(osm.find("<!--WAY-->"), 10, c.etiquetas);
        osm.replace(osm.find("<!--NODE-->"), 11, c.nodo_m);
        TCarpeta dir;
        ASSERT_FALSE(dir.ruta.empty());
        std::string resumen;
        ASSERT_TRUE(Prepara(dir, osm, resumen)) << resumen;
        const std::string mapa = dir.ruta + "/caso.mpvf";
        const TCamino ida = Clase(Ruta_Quorv(mapa, kLatA, kLonA, kLatB, kLonB));
        const TCamino vuelta = Clase(Ruta_Quorv(mapa, kLatB, kLonB, kLatA, kLonA));
        EXPECT_EQ(Nombre(ida), Nombre(c.ida));
        EXPECT_EQ(Nombre(vuelta), Nombre(c.vuelta));
        if (c.como_routino) {
            EXPECT_EQ(Nombre(Clase(Ruta_Routino(dir.ruta, kLatA, kLonA, kLatB, kLonB))), Nombre(c.ida)) << "Routino";
            EXPECT_EQ(Nombre(Clase(Ruta_Routino(dir.ruta, kLatB, kLonB, kLatA, kLonA))), Nombre(c.vuelta)) << "Routino";
        }
    }
}

// Ways that a node count of seven per junction, or a way that comes back to itself, would cut off:
// every piece stays reachable, and the route's length is the roads' own, as Routino measures it
// (over a few hundred metres, well within its few per cent short of the geodesic).
TEST(RedReglas, LoopsSelfCrossingWaysAndLargeJunctionsKeepEveryPieceReachable) {
    struct Caso {
        const char* fichero;
        double lat1, lon1, lat2, lon2;
    } casos[] = {
        // A loop street hung on one node of its access road: to the far side of the loop.
        {"loop.osm", 43.7500, 7.4000, 43.7520, 7.4030},
        // A way shaped like a figure eight, crossing itself: from one lobe's far end to the other's.
        {"eight.osm", 43.7500, 7.4000, 43.7500, 7.4060},
        // A star of ten streets at one node: from spoke 1's end to each other spoke's end.
        {"star.osm", 43.7520, 7.4000, 43.7500, 7.4020},
        {"star.osm", 43.7520, 7.4000, 43.7486, 7.4020},
        {"star.osm", 43.7520, 7.4000, 43.7480, 7.4000},
        {"star.osm", 43.7520, 7.4000, 43.7486, 7.3980},
        {"star.osm", 43.7520, 7.4000, 43.7500, 7.3980},
        {"star.osm", 43.7520, 7.4000, 43.7514, 7.3980},
        {"star.osm", 43.7520, 7.4000, 43.7514, 7.4020},
        {"star.osm", 43.7520, 7.4000, 43.7510, 7.3975},
        {"star.osm", 43.7520, 7.4000, 43.7490, 7.4025},
        // Two main roads joined by a street alone, 2.8 km end to end: the coarse network of main
        // roads cannot join the ends, and the route is searched without it.
        {"coarse.osm", 43.7500, 7.3920, 43.7510, 7.4230},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fichero) + " to " + std::to_string(c.lat2) + " " + std::to_string(c.lon2));
        TCarpeta dir;
        ASSERT_FALSE(dir.ruta.empty());
        std::string resumen;
        ASSERT_TRUE(Prepara(dir, Lee_Fichero(kDatos + "/" + c.fichero), resumen)) << resumen;
        const TRuta q = Ruta_Quorv(dir.ruta + "/caso.mpvf", c.lat1, c.lon1, c.lat2, c.lon2);
        const TRuta r = Ruta_Routino(dir.ruta, c.lat1, c.lon1, c.lat2, c.lon2);
        ASSERT_TRUE(r.hay) << "Routino";
        ASSERT_TRUE(q.hay);
        EXPECT_NEAR(q.metros, r.metros, 0.02 * r.metros);
    }
}

// A route that ends or starts inside a segment of a road, a few metres short of a bend of its
// shape (closer than the network's node tolerance): it stops at the point, as Routino's does,
// rather than running on to the bend and back.
TEST(RedReglas, ARouteEndingInsideARoadsSegmentStopsAtItsPoint) {
    TCarpeta dir;
    ASSERT_FALSE(dir.ruta.empty());
    std::string resumen;
    ASSERT_TRUE(Prepara(dir, Lee_Fichero(kDatos + "/bend.osm"), resumen)) << resumen;
    struct Caso {
        double lat1, lon1, lat2, lon2;
    } const casos[] = {
        {43.7500, 7.4000, 43.7509, 7.4000},  // from A to the point, the bend beyond it
        {43.7509, 7.4000, 43.7500, 7.4000},  // from the point back to A
        {43.7520, 7.4040, 43.7509, 7.4000},  // from the cross street, over the bend
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.lat1) + " " + std::to_string(c.lon1) + " to " + std::to_string(c.lat2) + " " +
                     std::to_string(c.lon2));
        const TRuta q = Ruta_Quorv(dir.ruta + "/caso.mpvf", c.lat1, c.lon1, c.lat2, c.lon2);
        const TRuta r = Ruta_Routino(dir.ruta, c.lat1, c.lon1, c.lat2, c.lon2);
        ASSERT_TRUE(r.hay) << "Routino";
        ASSERT_TRUE(q.hay);
        EXPECT_NEAR(q.metros, r.metros, 0.02 * r.metros);
    }
}

// A place off the roads is reached from the road nearest to it in metres, as Routino reaches it:
// one whose ends both lie farther from the place than the road is long, against a dead end whose
// last node is a few metres farther (and nearer in degrees not scaled to the parallel).
TEST(RedReglas, APlaceOffTheRoadsIsReachedFromTheRoadNearestToItInMetres) {
    TCarpeta dir;
    ASSERT_FALSE(dir.ruta.empty());
    std::string resumen;
    ASSERT_TRUE(Prepara(dir, Lee_Fichero(kDatos + "/snap.osm"), resumen)) << resumen;
    const TRuta q = Ruta_Quorv(dir.ruta + "/caso.mpvf", 43.7500, 7.3980, 43.7503, 7.4011);
    const TRuta r = Ruta_Routino(dir.ruta, 43.7500, 7.3980, 43.7503, 7.4011);
    ASSERT_TRUE(r.hay) << "Routino";
    ASSERT_TRUE(q.hay);
    EXPECT_NEAR(q.metros, r.metros, 0.02 * r.metros);
}

// A position beside a footway starts a car's route on the nearest road a car may use, as
// Routino's motorcar profile starts it; with nothing a car may use within reach it says so.
TEST(RedReglas, ACarsRouteStartsOnTheNearestRoadItMayUse) {
    std::string osm = Lee_Fichero(kDatos + "/detour.osm");
    ASSERT_FALSE(osm.empty());
    osm.replace(osm.find("<!--WAY-->"), 10, "<tag k='highway' v='footway'/>");
    osm.replace(osm.find("<!--NODE-->"), 11, "");
    TCarpeta dir;
    ASSERT_FALSE(dir.ruta.empty());
    std::string resumen;
    ASSERT_TRUE(Prepara(dir, osm, resumen)) << resumen;
    // 2 m off the footway, 63 m west of the street D-B: up that street to D.
    const TRuta q = Ruta_Quorv(dir.ruta + "/caso.mpvf", 43.75002, 7.40120, 43.752, 7.402);
    const TRuta r = Ruta_Routino(dir.ruta, 43.75002, 7.40120, 43.752, 7.402);
    ASSERT_TRUE(q.hay);
    ASSERT_TRUE(r.hay) << "Routino";
    EXPECT_NEAR(q.metros, 222.4, 5.0);
    EXPECT_NEAR(q.metros, r.metros, 0.02 * r.metros);

    // A map of footways alone: no road a car may use near the start.
    std::string solo = Lee_Fichero(kDatos + "/detour.osm");
    solo.replace(solo.find("<!--WAY-->"), 10, "<tag k='highway' v='footway'/>");
    solo.replace(solo.find("<!--NODE-->"), 11, "");
    for (size_t p = solo.find("v='residential'"); p != std::string::npos; p = solo.find("v='residential'"))
        solo.replace(p, 15, "v='footway'");
    TCarpeta otro;
    ASSERT_TRUE(Prepara(otro, solo, resumen)) << resumen;
    char cmd[1024];
    std::snprintf(cmd, sizeof cmd, "%s route %s/caso.mpvf 43.75002 7.40120 43.752 7.402 --shortest --vehicle 6",
                  kQuorv.c_str(), otro.ruta.c_str());
    int estado = 0;
    const std::string out = Ejecuta(cmd, estado);
    EXPECT_NE(estado, 0) << out;
    EXPECT_EQ(out.find("route "), std::string::npos) << out;
    EXPECT_FALSE(out.empty());
}

// Turn restrictions: a ban at a via node makes the car go round; an only_ turn bans every other
// one; a ban through a via way cannot be said at one node, so it is counted in the summary as
// skipped.
TEST(RedReglas, TurnRestrictionsAreObeyedOrCountedAsSkipped) {
    struct Caso {
        const char* restriccion;  // the relation's members and tags
        TCamino giro;             // from the west arm A into the north arm N at X
        int escritas, saltadas;
    } casos[] = {
        {"", TCamino::Directo, 0, 0},
        {"<member type='way' ref='101' role='from'/><member type='node' ref='5' role='via'/>"
         "<member type='way' ref='103' role='to'/><tag k='type' v='restriction'/>"
         "<tag k='restriction' v='no_left_turn'/>",
         TCamino::Rodeo, 1, 0},
        {"<member type='way' ref='101' role='from'/><member type='node' ref='5' role='via'/>"
         "<member type='way' ref='102' role='to'/><tag k='type' v='restriction'/>"
         "<tag k='restriction' v='only_straight_on'/>",
         TCamino::Rodeo, 1, 0},
        {"<member type='way' ref='101' role='from'/><member type='node' ref='5' role='via'/>"
         "<member type='way' ref='102' role='to'/><tag k='type' v='restriction'/>"
         "<tag k='restriction' v='no_straight_on'/>",
         TCamino::Directo, 1, 0},
        {"<member type='way' ref='101' role='from'/><member type='way' ref='102' role='via'/>"
         "<member type='way' ref='103' role='to'/><tag k='type' v='restriction'/>"
         "<tag k='restriction' v='no_left_turn'/>",
         TCamino::Directo, 0, 1},
    };
    const std::string plantilla = Lee_Fichero(kDatos + "/turn.osm");
    ASSERT_FALSE(plantilla.empty());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.restriccion);
        std::string osm = plantilla;
        osm.replace(osm.find("<!--RELATION-->"), 15, c.restriccion);
        TCarpeta dir;
        ASSERT_FALSE(dir.ruta.empty());
        std::string resumen;
        ASSERT_TRUE(Prepara(dir, osm, resumen)) << resumen;
        // A (west) at 7.398, X at 7.400, N (north) at 43.752; the way round leaves by the east
        // arm and comes back by the north-east street.
        const TRuta q = Ruta_Quorv(dir.ruta + "/caso.mpvf", 43.750, 7.398, 43.752, 7.400);
        const TRuta r = Ruta_Routino(dir.ruta, 43.750, 7.398, 43.752, 7.400);
        ASSERT_TRUE(q.hay);
        ASSERT_TRUE(r.hay);
        EXPECT_EQ(c.giro == TCamino::Directo, q.metros < 400) << q.metros;
        EXPECT_NEAR(q.metros, r.metros, 0.02 * r.metros) << "Routino";
        int escritas = 0, saltadas = 0;
        const size_t p = resumen.find("restrictions ");
        if (p != std::string::npos) std::sscanf(resumen.c_str() + p, "restrictions %d skipped %d", &escritas, &saltadas);
        EXPECT_EQ(escritas, c.escritas) << resumen;
        EXPECT_EQ(saltadas, c.saltadas) << resumen;
    }
}

// maxspeed values as OpenStreetMap writes them: units, country zones, words; what cannot be read
// leaves the road type's speed (0).
TEST(RedReglas, MaxspeedValuesReadWithTheirUnitsAndZones) {
    struct Caso {
        const char* texto;
        int kmh;
    } casos[] = {
        {"50", 50},         {"50 km/h", 50},  {"30 mph", 48},    {"20 knots", 37},  {"12.5", 12},
        {"walk", 5},        {"none", 130},    {"DE:urban", 50},  {"DE:rural", 100}, {"FR:rural", 80},
        {"GB:nsl_dual", 112}, {"DE:zone:30", 30}, {"DE:zone30", 30}, {"IT:motorway", 130},
        {"FR:living_street", 20}, {"signals", 0}, {"50;30", 0},  {"", 0},           {"-5", 0},
        {"999", 0},         {"XX:nowhere", 0}, {"30 furlongs", 0},
    };
    for (const Caso& c : casos) EXPECT_EQ(Lee_Velocidad_Osm(c.texto), c.kmh) << c.texto;
    EXPECT_EQ(Lee_Velocidad_Osm(nullptr), 0);
}

// A road's speed, as its arcs carry it (5 km/h codes): its maxspeed as written; without one, its
// type's, capped by the limit the law of the country whose boundary holds it sets for that type.
TEST(RedReglas, ARoadsSpeedIsItsMaxspeedElseItsTypesWithinItsCountrysLimit) {
    struct Caso {
        const char* etiquetas;  // the road's
        const char* pais;       // the boundary's ISO 3166-1 code, "" for none
        int kmh;
    } casos[] = {
        {"<tag k='highway' v='motorway'/>", "", 110},
        // The Netherlands' motorway limit lies below the type's speed; a maxspeed stands above it.
        {"<tag k='highway' v='motorway'/>", "NL", 100},
        {"<tag k='highway' v='motorway'/><tag k='maxspeed' v='120'/>", "NL", 120},
        // Germany's motorway limit and France's on rural roads lie above the types' speeds.
        {"<tag k='highway' v='motorway'/>", "DE", 110},
        {"<tag k='highway' v='primary'/>", "FR", 70},
        // No limit of the country's for the type: the type's speed.
        {"<tag k='highway' v='trunk'/>", "NL", 90},
        {"<tag k='highway' v='residential'/>", "NL", 30},
        {"<tag k='highway' v='primary'/><tag k='maxspeed' v='DE:urban'/>", "", 50},
        {"<tag k='highway' v='primary'/><tag k='maxspeed' v='50 mph'/>", "", 80},
        {"<tag k='highway' v='living_street'/>", "", 10},
        {"<tag k='highway' v='residential'/><tag k='maxspeed' v='walk'/>", "FR", 5},
    };
    const std::string plantilla = Lee_Fichero(kDatos + "/speed.osm");
    ASSERT_FALSE(plantilla.empty());
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.etiquetas) + " " + c.pais);
        std::string osm = plantilla;
        osm.replace(osm.find("<!--WAY-->"), 10, c.etiquetas);
        osm.replace(osm.find("<!--COUNTRY-->"), 14,
                    *c.pais ? std::string("<tag k='ISO3166-1' v='") + c.pais + "'/>" : std::string());
        TDatosOsm d;
        std::string error;
        ASSERT_TRUE(Lee_Osm_Memoria(osm.data(), osm.size(), TTablaEtiquetas::Defecto(), d, error)) << error;
        TGrafoRed detalle, gruesa;
        TResumenOsm2map resumen;
        Construye_Redes_Osm(d, detalle, gruesa, resumen);
        int arcos = 0;
        for (const TNodoGrafo& n : detalle.nodos)
            for (const TArcoGrafo& a : n.arcos) {
                ++arcos;
                EXPECT_EQ(a.velocidad * 5, c.kmh);
            }
        EXPECT_EQ(arcos, 2);
    }
}

// The writer's summary: arcs by class and the ways left out by reason.
TEST(RedReglas, TheSummaryCountsArcsByClassAndWaysLeftOut) {
    TCarpeta dir;
    ASSERT_FALSE(dir.ruta.empty());
    std::string resumen;
    ASSERT_TRUE(Prepara(dir, Lee_Fichero(kDatos + "/summary.osm"), resumen)) << resumen;
    // A residential street (class 4), a footway (5), a track (5), a primary road (1); a private
    // road and a closed one, a proposed one and a platform left out.
    EXPECT_NE(resumen.find("arcs by class 0 1 0 0 1 2 0 0\n"), std::string::npos) << resumen;
    EXPECT_NE(resumen.find("roads left out: no access 2, under construction 1, not roads 1\n"), std::string::npos)
        << resumen;
}

}  // namespace red_reglas
