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
#include <vector>

#include "routing/tests/fixtures/ejecuta.h"
#include "routing/tests/fixtures/routino.h"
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
    double metros = 0, segundos = 0;
};

TRuta Ruta_Quorv(const std::string& mapa, double lat1, double lon1, double lat2, double lon2,
                 const char* perfil = "--shortest") {
    char cmd[1024];
    std::snprintf(cmd, sizeof cmd, "%s route %s %.6f %.6f %.6f %.6f %s --vehicle 6", kQuorv.c_str(), mapa.c_str(),
                  lat1, lon1, lat2, lon2, perfil);
    int estado = 0;
    const std::string out = Ejecuta(cmd, estado);
    TRuta r;
    int n = 0;
    r.hay = estado == 0 && std::sscanf(out.c_str(), "route %lf %lf %d", &r.metros, &r.segundos, &n) == 3;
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

// The descriptions "quorv route" gives the steps of a route: the step's code and description.
std::vector<std::pair<int, std::string>> Pasos_Quorv(const std::string& mapa, double lat1, double lon1,
                                                     double lat2, double lon2) {
    char cmd[1024];
    std::snprintf(cmd, sizeof cmd, "%s route %s %.6f %.6f %.6f %.6f --shortest --vehicle 6", kQuorv.c_str(),
                  mapa.c_str(), lat1, lon1, lat2, lon2);
    int estado = 0;
    std::istringstream in(Ejecuta(cmd, estado));
    std::vector<std::pair<int, std::string>> r;
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string paso, descripcion;
        double metros = 0;
        int codigo = 0;
        if (w >> paso >> metros >> codigo && paso == "step" && std::getline(w >> std::ws, descripcion))
            r.emplace_back(codigo, descripcion);
    }
    return r;
}

// Signs and lane markings as mappers tag them become the signpost and lanes of the manoeuvre, as
// the route's steps describe it: destination, destination:ref and destination:street of the way
// taken (or of a destination_sign relation at the junction), the turn:lanes of the way arrived by
// with the lanes of the turn in capitals. A way arrived by without lane markings gives none.
TEST(RedReglas, SignsAndLaneMarkingsBecomeTheManoeuvresSignpostAndLanes) {
    TCarpeta dir;
    ASSERT_FALSE(dir.ruta.empty());
    std::string resumen;
    ASSERT_TRUE(Prepara(dir, Lee_Fichero(kDatos + "/junction.osm"), resumen)) << resumen;
    const struct {
        const char* nombre;
        double lat1, lon1, lat2, lon2;
        int codigo;
        const char* descripcion;
    } casos[] = {
        {"left onto the road signed to the A8", 43.750, 7.396, 43.754, 7.400, 302,
         "BA8~ANice@AMenton#C1a1ab"},
        {"right to the port", 43.750, 7.396, 43.746, 7.400, 201, "APort Hercule#c1a1AB"},
        {"from the east, without lanes", 43.750, 7.404, 43.754, 7.400, 201, "BA8~ANice@AMenton"},
        // The relation signs the street from the avenue, the street itself nothing.
        {"the street from the north", 43.754, 7.400, 43.746, 7.400, 0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto pasos = Pasos_Quorv(dir.ruta + "/caso.mpvf", c.lat1, c.lon1, c.lat2, c.lon2);
        ASSERT_GE(pasos.size(), 2u);
        if (!c.codigo) {
            for (const auto& [codigo, descripcion] : pasos)
                EXPECT_EQ(descripcion.find('~'), std::string::npos) << descripcion;
            continue;
        }
        ASSERT_EQ(pasos.size(), 3u);
        EXPECT_EQ(pasos[1].first, c.codigo);
        EXPECT_EQ(pasos[1].second, c.descripcion);
    }
}

// Lane markings hold for each junction a way is driven into, in the sense they are tagged for, and
// not only at the way's end: an avenue mapped as one way through the junction gives the eastbound
// lanes to a car arriving from the west and the westbound ones to a car arriving from the east.
// A sign over each lane (destination:lanes) is the signpost of a turn onto a road that has none of
// its own; a road's symbols and distances stand beside its destinations.
TEST(RedReglas, LaneMarkingsAndTheirSignsHoldWhereverTheWayIsDrivenIntoTheJunction) {
    TCarpeta dir;
    ASSERT_FALSE(dir.ruta.empty());
    std::string resumen;
    ASSERT_TRUE(Prepara(dir, Lee_Fichero(kDatos + "/lanes.osm"), resumen)) << resumen;
    const struct {
        const char* nombre;
        double lat1, lon1, lat2, lon2;
        int codigo;
        const char* descripcion;
    } casos[] = {
        {"eastbound, left onto the signed road", 43.750, 7.396, 43.754, 7.400, 302,
         "ANice~A12 km@6airport~AAéroport~A25 km#C1a1ab"},
        {"eastbound, right onto the street: the sign over its lane", 43.750, 7.396, 43.746, 7.400, 201,
         "AMenton#c1a1AB"},
        {"westbound, left onto the street", 43.750, 7.404, 43.746, 7.400, 302, "#C1ab"},
        {"westbound, right onto the signed road", 43.750, 7.404, 43.754, 7.400, 201,
         "ANice~A12 km@6airport~AAéroport~A25 km#c1AB"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto pasos = Pasos_Quorv(dir.ruta + "/caso.mpvf", c.lat1, c.lon1, c.lat2, c.lon2);
        ASSERT_EQ(pasos.size(), 3u);
        EXPECT_EQ(pasos[1].first, c.codigo);
        EXPECT_EQ(pasos[1].second, c.descripcion);
    }
}

// The writer's lane strings and signposts from tag values as mappers write them.
TEST(RedReglas, LaneAndSignpostTextsFromTagValues) {
    const struct {
        const char* turn_lanes;
        const char* carriles;
    } carriles[] = {{"left|through|through;right", "c1a1ab"},
                    {"", ""},
                    {"|", "a1a"},
                    {"none|merge_to_left", "a1e"},
                    {"reverse;left|sharp_right", "fc1g"},
                    {"slight_left|bogus|slight_right", "e1a1d"},
                    {"right;right", "b"}};
    for (const auto& c : carriles) EXPECT_EQ(Carriles_Osm(c.turn_lanes), c.carriles) << c.turn_lanes;
    EXPECT_EQ(Senyal_Osm("A8;E80", "Nice", "", true), "CA8~CE80~ANice");
    EXPECT_EQ(Senyal_Osm("", "Nice; Menton", "Rue Grimaldi", false), "ANice@AMenton@ARue Grimaldi");
    // The painter's separators in a value do not start items of their own.
    EXPECT_EQ(Senyal_Osm("D6007", "Port~Hercule@#1", "", false), "BD6007~APort Hercule  1");
    EXPECT_EQ(Senyal_Osm("", ";;", "", false), "");
    // Symbols and distances go with the destinations one for one; a symbol without a pictogram,
    // "none", or a distance that is no number gives nothing.
    const struct {
        const char *destino, *simbolos, *distancias, *senyal;
    } destinos[] = {
        {"Nice;Aéroport", "none;airport", "12;25 km", "ANice~A12 km@6airport~AAéroport~A25 km"},
        {"Nice;Gênes", "", "8.5 mi;far", "ANice~A8.5 mi@AGênes"},
        {"Nice", "stadium", "12 furlongs", "ANice"},
        {"", "hospital;parking", "", "6hospital@6parking"},
        {"Nice;;Menton", ";ferry;fuel", ";;3", "ANice@6ferry@6fuel~AMenton~A3 km"},
        {"Nice", "", ".", "ANice"},
    };
    for (const auto& d : destinos)
        EXPECT_EQ(Senyal_Osm("", d.destino, "", false, d.simbolos, d.distancias), d.senyal) << d.destino;
    // The signs over the lanes: one a lane, empty ones kept in their place.
    EXPECT_EQ(Senyales_Carriles_Osm("Nice;Menton||Gênes", true),
              (std::vector<std::string>{"ANice@AMenton", "", "AGênes"}));
    EXPECT_TRUE(Senyales_Carriles_Osm("", false).empty());
}

// Boarding a ferry is the ferry manoeuvre (1500) at the pier, both ways across, whatever turn the
// junction there would be; a route that passes the pier on the island is no ferry.
TEST(RedReglas, TakingAFerryIsTheFerryManoeuvreAtThePier) {
    std::string osm = Lee_Fichero(kDatos + "/islands.osm");
    ASSERT_FALSE(osm.empty());
    osm.replace(osm.find("<!--FERRY-->"), 12, "<tag k='motor_vehicle' v='yes'/>");
    TCarpeta dir;
    ASSERT_FALSE(dir.ruta.empty());
    std::string resumen;
    ASSERT_TRUE(Prepara(dir, osm, resumen)) << resumen;
    const struct {
        const char* nombre;
        double lat1, lon1, lat2, lon2;
        int ferries;
    } casos[] = {
        {"west to east", 43.7500, 7.3900, 43.7500, 7.4360, 1},
        {"east to west", 43.7500, 7.4360, 43.7500, 7.3900, 1},
        {"past the pier", 43.7480, 7.3930, 43.7520, 7.3960, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto pasos = Pasos_Quorv(dir.ruta + "/caso.mpvf", c.lat1, c.lon1, c.lat2, c.lon2);
        ASSERT_GE(pasos.size(), 3u);
        int ferries = 0;
        for (const auto& [codigo, descripcion] : pasos) ferries += codigo == 1500 ? 1 : 0;
        EXPECT_EQ(ferries, c.ferries);
        // The step at the pier (the second) boards it.
        if (c.ferries) EXPECT_EQ(pasos[1].first, 1500);
    }
}

// Ferries: a route=ferry way is a network arc that a car takes where the ferry says it carries
// cars (motorcar, motor_vehicle, vehicle or access, or lorries, goods vans or buses, as Routino
// reads it), and none that does not (one for foot passengers alone was open to cars); Routino's
// motorcar routes each case the same and the lengths agree. A ferry's duration sets its speed: a
// crossing of half an hour is about 24 minutes longer on the fastest route than one of six.
TEST(RedReglas, AFerryJoinsTwoIslandsForACarWhereItCarriesCars) {
    constexpr double kLat1 = 43.7500, kLon1 = 7.3900, kLat2 = 43.7500, kLon2 = 7.4360;
    const struct {
        const char* etiquetas;
        bool hay;
    } casos[] = {
        {"<tag k='motor_vehicle' v='yes'/>", true},
        {"<tag k='motorcar' v='yes'/><tag k='duration' v='00:30'/>", true},
        {"<tag k='hgv' v='yes'/>", true},
        {"", false},
        {"<tag k='foot' v='yes'/><tag k='bicycle' v='yes'/>", false},
        {"<tag k='motor_vehicle' v='no'/><tag k='hgv' v='yes'/>", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.etiquetas);
        std::string osm = Lee_Fichero(kDatos + "/islands.osm");
        ASSERT_FALSE(osm.empty());
        osm.replace(osm.find("<!--FERRY-->"), 12, c.etiquetas);
        TCarpeta dir;
        ASSERT_FALSE(dir.ruta.empty());
        std::string resumen;
        ASSERT_TRUE(Prepara(dir, osm, resumen)) << resumen;
        const TRuta q = Ruta_Quorv(dir.ruta + "/caso.mpvf", kLat1, kLon1, kLat2, kLon2);
        const TRuta r = Ruta_Routino(dir.ruta, kLat1, kLon1, kLat2, kLon2);
        EXPECT_EQ(r.hay, c.hay) << "Routino";
        ASSERT_EQ(q.hay, c.hay);
        if (!c.hay) continue;
        EXPECT_NEAR(q.metros, r.metros, 0.02 * r.metros);
        EXPECT_GT(q.metros, 2400.0);
    }
    // The same crossing at two durations, on the fastest route.
    double segundos[2] = {0, 0};
    const char* duraciones[2] = {"00:06", "PT30M"};
    for (int k = 0; k < 2; ++k) {
        std::string osm = Lee_Fichero(kDatos + "/islands.osm");
        osm.replace(
            osm.find("<!--FERRY-->"), 12,
            std::string("<tag k='motor_vehicle' v='yes'/><tag k='duration' v='") + duraciones[k] + "'/>");
        TCarpeta dir;
        ASSERT_FALSE(dir.ruta.empty());
        std::string resumen;
        ASSERT_TRUE(Prepara(dir, osm, resumen)) << resumen;
        char cmd[1024];
        std::snprintf(cmd, sizeof cmd, "%s route %s/caso.mpvf %.6f %.6f %.6f %.6f --fastest --vehicle 6",
                      kQuorv.c_str(), dir.ruta.c_str(), kLat1, kLon1, kLat2, kLon2);
        int estado = 0;
        const std::string out = Ejecuta(cmd, estado);
        double metros = 0;
        int n = 0;
        ASSERT_EQ(std::sscanf(out.c_str(), "route %lf %lf %d", &metros, &segundos[k], &n), 3) << out;
    }
    // Speeds are kept in steps of 5 km/h (24.1 km/h is 25, 4.8 is 5) and the route's time weighs
    // them by the road's kind: about 24 minutes, never less than 21.6.
    EXPECT_GT(segundos[1] - segundos[0], 0.9 * 24 * 60) << segundos[0] << " " << segundos[1];
    EXPECT_LT(segundos[1] - segundos[0], 1.25 * 24 * 60) << segundos[0] << " " << segundos[1];
}

// Ferry durations as mappers write them.
TEST(RedReglas, FerryDurationsReadInTheirForms) {
    const struct {
        const char* texto;
        double segundos;
    } casos[] = {{"00:30", 1800}, {"1:05", 3900}, {"45", 2700}, {"01:00:30", 3630}, {"PT1H30M", 5400},
                 {"PT45S", 45},   {"", 0},        {"1h", 0},    {"1:2:3:4", 0},     {"PT", 0},
                 {"PTXM", 0},     {":30", 0},     {"-5", 0}};
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(Lee_Duracion_Osm(c.texto), c.segundos) << c.texto;
    EXPECT_DOUBLE_EQ(Lee_Duracion_Osm(nullptr), 0);
}

// Two neighbouring extracts cut from the Monaco extract at 7.42 E by osmium (whole ways, the
// bounds in their headers), each made a map of one layer set revision with its own number: routes
// from one into the other, both ways, run through the seam as on the map of the whole extract (the
// shortest at its length, the fastest in about its time), and Routino's motorcar confirms the
// shortest lengths. The same two maps written
// without a layer set do not route into each other.
TEST(RedReglas, NeighbouringMapsOfOneLayerSetRouteAcrossTheirSeam) {
    TCarpeta dir;
    ASSERT_FALSE(dir.ruta.empty());
    const std::string pbf = std::string(QUORV_SOURCE) + "/data/osm/monaco.osm.pbf";
    int estado = 0;
    for (const auto& [caja, nombre] : {std::pair<const char*, const char*>{"7.30,43.60,7.42,43.80", "oeste"},
                                       {"7.42,43.60,7.55,43.80", "este"}}) {
        const std::string out = Ejecuta("osmium extract --set-bounds -b " + std::string(caja) + " " + pbf +
                                            " -o " + dir.ruta + "/" + nombre + ".osm.pbf",
                                        estado);
        ASSERT_EQ(estado, 0) << "osmium (package osmium-tool) must run: " << out;
    }
    auto escribe = [&](const std::string& in, const std::string& out, const std::string& opciones) {
        const std::string r =
            Ejecuta(kQuorv + " osm2map " + in + " " + dir.ruta + "/" + out + " " + opciones, estado);
        EXPECT_EQ(estado, 0) << r;
        return r;
    };
    const std::string resumen =
        escribe(dir.ruta + "/oeste.osm.pbf", "oeste.mpvf", "--layer-set 2 --layer-set-revision 7");
    EXPECT_NE(resumen.find("border nodes "), std::string::npos) << resumen;
    escribe(dir.ruta + "/este.osm.pbf", "este.mpvf", "--layer-set 3 --layer-set-revision 7");
    escribe(pbf, "entero.mpvf", "");
    escribe(dir.ruta + "/oeste.osm.pbf", "oeste0.mpvf", "");
    escribe(dir.ruta + "/este.osm.pbf", "este0.mpvf", "");
    const std::string preparada = prueba_routino::Prepara(dir.ruta, pbf);
    ASSERT_EQ(preparada, "");
    const std::string juntos = dir.ruta + "/oeste.mpvf," + dir.ruta + "/este.mpvf";
    const std::string entero = dir.ruta + "/entero.mpvf";
    // Points on roads west of the seam (Fontvieille, the Rock, La Condamine) and east of it
    // (Monte-Carlo, Larvotto).
    const struct {
        double lat1, lon1, lat2, lon2;
    } pares[] = {{43.7309076, 7.4134646, 43.7439881, 7.4280602},
                 {43.7350007, 7.4195123, 43.7472681, 7.4332444},
                 {43.7330247, 7.4183006, 43.7499505, 7.4370805},
                 {43.7364693, 7.4159041, 43.7455598, 7.4254923}};
    std::vector<std::vector<prueba_routino::TPuntoRoutino>> caminos;
    std::vector<double> nuestros;
    for (const auto& p : pares) {
        for (int sentido = 0; sentido < 2; ++sentido) {
            const double a = sentido ? p.lat2 : p.lat1, b = sentido ? p.lon2 : p.lon1;
            const double c = sentido ? p.lat1 : p.lat2, d = sentido ? p.lon1 : p.lon2;
            SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b) + " to " + std::to_string(c) + " " +
                         std::to_string(d));
            // The shortest route is the same; the fastest, which the search finds within its
            // corridor, takes about the same time.
            const TRuta costura = Ruta_Quorv(juntos, a, b, c, d), todo = Ruta_Quorv(entero, a, b, c, d);
            ASSERT_TRUE(todo.hay);
            ASSERT_TRUE(costura.hay);
            EXPECT_NEAR(costura.metros, todo.metros, 0.01 * todo.metros);
            const TRuta rapida = Ruta_Quorv(juntos, a, b, c, d, "--fastest");
            const TRuta rapida_todo = Ruta_Quorv(entero, a, b, c, d, "--fastest");
            ASSERT_TRUE(rapida_todo.hay);
            ASSERT_TRUE(rapida.hay);
            EXPECT_NEAR(rapida.segundos, rapida_todo.segundos, 0.05 * rapida_todo.segundos);
            std::vector<prueba_routino::TPuntoRoutino> camino;
            ASSERT_TRUE(prueba_routino::Ruta(dir.ruta, "shortest", {a, b}, {c, d}, camino)) << "Routino";
            caminos.push_back(camino);
            nuestros.push_back(Ruta_Quorv(juntos, a, b, c, d).metros);
            EXPECT_FALSE(Ruta_Quorv(dir.ruta + "/oeste0.mpvf," + dir.ruta + "/este0.mpvf", a, b, c, d).hay);
        }
    }
    std::string error;
    const std::vector<double> largos = prueba_routino::Largos(dir.ruta, caminos, error);
    ASSERT_EQ(largos.size(), nuestros.size()) << error;
    for (size_t k = 0; k < largos.size(); ++k) EXPECT_NEAR(nuestros[k], largos[k], 0.03 * largos[k]) << k;
}

// The same rule on a street cut into two extracts that overlap between 7.395 and 7.405 E (maps of
// one layer set revision): a route from the west's side street to the spur in the overlap, to a
// point of it or to its end node, is as long as on the map of the whole street, whichever of the
// two maps is given first, and as Routino's; so are the routes from the east and back. (Ending in
// the east map, the first went round by its border node at 7.410 E: 3040 m instead of 1430.)
TEST(RedReglas, AnEndInTheOverlapOfTwoExtractsIsReachedThroughEitherMap) {
    TCarpeta dir;
    ASSERT_FALSE(dir.ruta.empty());
    std::string resumen;
    ASSERT_TRUE(Prepara(dir, Lee_Fichero(kDatos + "/overlap.osm"), resumen)) << resumen;
    int estado = 0;
    for (const auto& [caja, nombre] : {std::pair<const char*, const char*>{"7.370,43.740,7.405,43.760", "oeste"},
                                       {"7.395,43.740,7.430,43.760", "este"}}) {
        const std::string out = Ejecuta("osmium extract --set-bounds -b " + std::string(caja) + " " + dir.ruta +
                                            "/caso.osm -o " + dir.ruta + "/" + nombre + ".osm",
                                        estado);
        ASSERT_EQ(estado, 0) << "osmium (package osmium-tool) must run: " << out;
    }
    for (const auto& [nombre, numero] : {std::pair<const char*, const char*>{"oeste", "2"}, {"este", "3"}}) {
        const std::string out = Ejecuta(kQuorv + " osm2map " + dir.ruta + "/" + nombre + ".osm " + dir.ruta + "/" +
                                            nombre + ".mpvf --layer-set " + numero + " --layer-set-revision 4",
                                        estado);
        ASSERT_EQ(estado, 0) << out;
    }
    const struct {
        const char* que;
        double lat1, lon1, lat2, lon2;
    } casos[] = {
        {"west street to the spur", 43.749, 7.385, 43.751, 7.400},
        {"west street to the spur's end", 43.749, 7.385, 43.752, 7.400},
        {"east street to the spur", 43.751, 7.410, 43.751, 7.400},
        {"east street to the spur's end", 43.751, 7.410, 43.752, 7.400},
        {"spur to the west street", 43.751, 7.400, 43.749, 7.385},
        {"spur to the east street", 43.751, 7.400, 43.751, 7.410},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const TRuta todo = Ruta_Quorv(dir.ruta + "/caso.mpvf", c.lat1, c.lon1, c.lat2, c.lon2);
        const TRuta r = Ruta_Routino(dir.ruta, c.lat1, c.lon1, c.lat2, c.lon2);
        ASSERT_TRUE(todo.hay);
        ASSERT_TRUE(r.hay) << "Routino";
        EXPECT_NEAR(todo.metros, r.metros, 0.02 * r.metros);
        for (const char* orden : {"oeste,este", "este,oeste"}) {
            SCOPED_TRACE(orden);
            const std::string o(orden);
            const std::string mapas = dir.ruta + "/" + o.substr(0, o.find(',')) + ".mpvf," + dir.ruta + "/" +
                                      o.substr(o.find(',') + 1) + ".mpvf";
            const TRuta juntas = Ruta_Quorv(mapas, c.lat1, c.lon1, c.lat2, c.lon2);
            ASSERT_TRUE(juntas.hay);
            EXPECT_NEAR(juntas.metros, todo.metros, 2.0);
        }
    }
}

// Two extracts of the Monaco extract that overlap between 7.415 and 7.425 E, each a map of one
// layer set revision with its own number. Each holds the roads of the overlap, and its border arcs
// lie beyond its own edge: a route that comes into the overlap through one map must still end on
// the other's road there, at a node or between two. Every route runs as on the map of the whole
// extract, and Routino's motorcar confirms the lengths. (Ending in the other map, these went round
// by the far edge of the overlap: 12 to 130 % longer.)
TEST(RedReglas, OverlappingExtractsOfOneLayerSetRouteAsTheWholeExtract) {
    TCarpeta dir;
    ASSERT_FALSE(dir.ruta.empty());
    const std::string pbf = std::string(QUORV_SOURCE) + "/data/osm/monaco.osm.pbf";
    int estado = 0;
    for (const auto& [caja, nombre] : {std::pair<const char*, const char*>{"7.30,43.60,7.425,43.80", "oeste"},
                                       {"7.415,43.60,7.55,43.80", "este"}}) {
        const std::string out = Ejecuta("osmium extract --set-bounds -b " + std::string(caja) + " " + pbf +
                                            " -o " + dir.ruta + "/" + nombre + ".osm.pbf",
                                        estado);
        ASSERT_EQ(estado, 0) << "osmium (package osmium-tool) must run: " << out;
    }
    auto escribe = [&](const std::string& in, const std::string& out, const std::string& opciones) {
        const std::string r =
            Ejecuta(kQuorv + " osm2map " + in + " " + dir.ruta + "/" + out + " " + opciones, estado);
        EXPECT_EQ(estado, 0) << r;
    };
    escribe(dir.ruta + "/oeste.osm.pbf", "oeste.mpvf", "--layer-set 2 --layer-set-revision 7");
    escribe(dir.ruta + "/este.osm.pbf", "este.mpvf", "--layer-set 3 --layer-set-revision 7");
    escribe(pbf, "entero.mpvf", "");
    ASSERT_EQ(prueba_routino::Prepara(dir.ruta, pbf), "");
    const std::string juntos = dir.ruta + "/oeste.mpvf," + dir.ruta + "/este.mpvf";
    const std::string entero = dir.ruta + "/entero.mpvf";
    const struct {
        const char* que;
        double lat1, lon1, lat2, lon2;
    } pares[] = {
        {"from Monte-Carlo round by the west to a road of the overlap", 43.7455598, 7.4254923, 43.7364693,
         7.4159041},
        {"from Fontvieille to a road of the overlap", 43.7309076, 7.4134646, 43.7330247, 7.4183006},
        {"from the west to a junction of the overlap", 43.727730, 7.405020, 43.735438, 7.421221},
        {"from Fontvieille to a junction of the overlap", 43.7309076, 7.4134646, 43.731946, 7.416769},
        {"across the overlap", 43.7309076, 7.4134646, 43.7439881, 7.4280602},
    };
    std::vector<std::vector<prueba_routino::TPuntoRoutino>> caminos;
    std::vector<double> nuestros;
    for (const auto& p : pares) {
        for (int sentido = 0; sentido < 2; ++sentido) {
            const double a = sentido ? p.lat2 : p.lat1, b = sentido ? p.lon2 : p.lon1;
            const double c = sentido ? p.lat1 : p.lat2, d = sentido ? p.lon1 : p.lon2;
            SCOPED_TRACE(std::string(p.que) + (sentido ? ", back" : ""));
            const TRuta juntas = Ruta_Quorv(juntos, a, b, c, d), todo = Ruta_Quorv(entero, a, b, c, d);
            ASSERT_TRUE(todo.hay);
            ASSERT_TRUE(juntas.hay);
            EXPECT_NEAR(juntas.metros, todo.metros, 0.01 * todo.metros);
            std::vector<prueba_routino::TPuntoRoutino> camino;
            ASSERT_TRUE(prueba_routino::Ruta(dir.ruta, "shortest", {a, b}, {c, d}, camino)) << "Routino";
            caminos.push_back(camino);
            nuestros.push_back(juntas.metros);
        }
    }
    std::string error;
    const std::vector<double> largos = prueba_routino::Largos(dir.ruta, caminos, error);
    ASSERT_EQ(largos.size(), nuestros.size()) << error;
    for (size_t k = 0; k < largos.size(); ++k) EXPECT_NEAR(nuestros[k], largos[k], 0.03 * largos[k]) << k;
}

}  // namespace red_reglas
