// A flight log's task and a track made a route, through the inspection command and judged by
// gpsbabel: the task gpsbabel writes from a GPX route reads with its points, the task we write back
// reads in gpsbabel with our positions and names, and a flight converted into a route keeps its
// ends. Without gpsbabel these tests fail.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/carpeta_prueba.h"
#include "base/tests/orden_prueba.h"

namespace {

// The four route points cover both signs of latitude and longitude, so a lost hemisphere shows up
// as a wrong sign. The two-point track gives the -t option of the conversion a flight to write
// beside the task.
const char* kRuta =
    "<?xml version=\"1.0\"?>\n"
    "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
    "<rte><name>task</name>\n"
    "<rtept lat=\"41.500000\" lon=\"2.100000\"><name>TAKEOFF</name></rtept>\n"
    "<rtept lat=\"41.612345\" lon=\"2.300000\"><name>TP1</name></rtept>\n"
    "<rtept lat=\"-33.500000\" lon=\"-70.512345\"><name>TP2</name></rtept>\n"
    "<rtept lat=\"41.550000\" lon=\"2.150000\"><name>GOAL</name></rtept>\n"
    "</rte>\n"
    "<trk><name>f</name><trkseg>\n"
    "<trkpt lat=\"41.500000\" lon=\"2.100000\"><ele>1000</ele><time>2023-03-15T10:00:00Z</time></trkpt>\n"
    "<trkpt lat=\"41.510000\" lon=\"2.110000\"><ele>1010</ele><time>2023-03-15T10:00:10Z</time></trkpt>\n"
    "</trkseg></trk></gpx>\n";

// One "task" line of the inspection command, split by Tarea.
struct PuntoTarea {
    double lat, lon;
    std::string nombre;
};

class TareasInterop : public CarpetaPrueba {
  protected:
    // An ASSERT that fails in SetUp keeps the test body from running, so a machine without the
    // tool gives this one message and not a row of odd failures. The status starts at -1, so it
    // counts as a failure unless the call sets it to 0.
    void SetUp() override {
        CarpetaPrueba::SetUp();
        int estado = -1;
        Ejecuta_Orden("command -v gpsbabel >/dev/null 2>&1", &estado);
        ASSERT_EQ(estado, 0) << "gpsbabel is missing (scripts/install-deps installs it)";
    }
    // The check is an EXPECT because an ASSERT needs a function that returns void. The test goes
    // on after a failed command, with its text and output in the message.
    std::string Sh(const std::string& c) {
        int estado = -1;
        const std::string r = Ejecuta_Orden(c, &estado);
        EXPECT_EQ(estado, 0) << c << "\n" << r;
        return r;
    }
    // The arguments go through a shell, so callers put their paths in single quotes.
    std::string Quorv(const std::string& args) { return Sh(std::string(QUORV_DIST "/quorv track ") + args); }
    // The lines of the inspection command that start with the word.
    static std::vector<std::string> Lineas(const std::string& texto, const std::string& palabra) {
        // The blank behind the word is part of the match: "points 5" is found for "points" and not
        // for "point". What is kept starts after that blank.
        std::vector<std::string> v;
        std::istringstream in(texto);
        for (std::string l; std::getline(in, l);)
            if (l.rfind(palabra + " ", 0) == 0) v.push_back(l.substr(palabra.size() + 1));
        return v;
    }
    // The name is read up to the next blank, so it works for names of one word, such as the four
    // in kRuta.
    static PuntoTarea Tarea(const std::string& linea) {
        PuntoTarea p{};
        std::istringstream in(linea);
        in >> p.lat >> p.lon >> p.nombre;
        return p;
    }
};

TEST_F(TareasInterop, TaskReadFromGpsbabelAndWrittenBackForIt) {
    Escribe(Ruta("r.gpx"), kRuta);
    const std::string igc = Ruta("r.igc"), copia = Ruta("copy.igc");
    Sh("gpsbabel -r -t -i gpx -f '" + Ruta("r.gpx") + "' -o igc -F '" + igc + "'");
    // gpsbabel's task: the route's points, its last one repeated as the landing.
    const auto tarea = Lineas(Quorv("info --points '" + igc + "'"), "task");
    const PuntoTarea esperados[] = {{41.5, 2.1, "TAKEOFF"},     {41.612345, 2.3, "TP1"}, {-33.5, -70.512345, "TP2"},
                                    {41.55, 2.15, "GOAL"}, {41.55, 2.15, "GOAL"}};
    // It must be an ASSERT: the loop below indexes esperados by the number of lines read, and a
    // sixth line would run past its end.
    ASSERT_EQ(tarea.size(), 5u);
    for (size_t i = 0; i < tarea.size(); ++i) {
        const PuntoTarea p = Tarea(tarea[i]);
        // IGC positions hold thousandths of a minute. 41.612345 is 36.7407 minutes, rounded to
        // 36.741, which reads back as 41.612350: 0.000005 off and inside the tolerance. Cutting to
        // 36.740 would be about 0.000012 off and fail.
        EXPECT_NEAR(p.lat, esperados[i].lat, 1e-5) << i;
        EXPECT_NEAR(p.lon, esperados[i].lon, 1e-5) << i;
        EXPECT_EQ(p.nombre, esperados[i].nombre) << i;
    }
    // Our log's task reads in gpsbabel with our positions, our names as its descriptions.
    Quorv("convert '" + igc + "' '" + copia + "'");
    std::istringstream in(Sh("gpsbabel -r -i igc -f '" + copia + "' -o unicsv -F -"));
    std::string l;
    std::getline(in, l);
    // The sscanf below goes by position, so the column order is pinned here first.
    ASSERT_EQ(l.rfind("No,Latitude,Longitude,Name,Description", 0), 0u) << l;
    size_t i = 0;
    // The bound of 5 keeps i inside esperados; fewer rows leave i short and fail the check after
    // the loop.
    for (; std::getline(in, l) && i < 5; ++i) {
        double lat = 0, lon = 0;
        int n = 0;
        char descripcion[64] = "";
        // The quoted name is skipped with %*, which does not count as a conversion, hence 4. The
        // limit of 63 leaves room for the closing zero in the buffer of 64.
        ASSERT_EQ(std::sscanf(l.c_str(), "%d,%lf,%lf,\"%*[^\"]\",\"%63[^\"]\"", &n, &lat, &lon, descripcion), 4) << l;
        EXPECT_NEAR(lat, esperados[i].lat, 1e-5) << l;
        EXPECT_NEAR(lon, esperados[i].lon, 1e-5) << l;
        EXPECT_EQ(std::string(descripcion), esperados[i].nombre) << l;
    }
    EXPECT_EQ(i, 5u);
}

TEST_F(TareasInterop, FlightMadeARouteAndReduced) {
    // 300 timed points northwards, weaving east and west.
    std::string gpx =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><name>f</name><trkseg>\n";
    // The points are two seconds apart, so the last, i = 299, falls at 10:09:58 on latitude
    // 41.6495. The sine turns the longitude about three times, which gives the reduction bends to
    // keep.
    for (int i = 0; i < 300; ++i) {
        char b[200];
        std::snprintf(b, sizeof b,
                      "<trkpt lat=\"%.6f\" lon=\"%.6f\"><ele>%d</ele><time>2023-03-15T10:%02d:%02dZ</time></trkpt>\n",
                      41.5 + 0.0005 * i, 2.1 + 0.002 * std::sin(i / 15.0), 1000 + i, (i * 2) / 60, (i * 2) % 60);
        gpx += b;
    }
    gpx += "</trkseg></trk></gpx>\n";
    Escribe(Ruta("f.gpx"), gpx);
    const std::string igc = Ruta("f.igc"), rte = Ruta("f.rte"), trk = Ruta("f.trk");
    Sh("gpsbabel -t -i gpx -f '" + Ruta("f.gpx") + "' -o igc -F '" + igc + "'");

    Quorv("convert --route 20 '" + igc + "' '" + rte + "'");
    const std::string info = Quorv("info --points '" + rte + "'");
    const auto puntos = Lineas(info, "rpt");
    ASSERT_EQ(Lineas(info, "points"), std::vector<std::string>{std::to_string(puntos.size())});
    // The 20 asked for is an aim and not an exact count, so a range is accepted.
    ASSERT_GE(puntos.size(), 10u);
    ASSERT_LE(puntos.size(), 22u);
    // The name is the last word of the line; without a blank, rfind gives npos, and npos + 1 is 0,
    // which returns the whole line.
    auto nombre = [](const std::string& l) { return l.substr(l.rfind(' ') + 1); };
    EXPECT_EQ(nombre(puntos.front()), "Start");
    EXPECT_EQ(nombre(puntos.back()), "End");
    for (size_t i = 1; i + 1 < puntos.size(); ++i) EXPECT_EQ(nombre(puntos[i]), std::to_string(i)) << puntos[i];
    double lat = 0, lon = 0;
    std::istringstream(puntos.back()) >> lat >> lon;
    EXPECT_NEAR(lat, 41.5 + 0.0005 * 299, 1e-5);

    Quorv("convert --reduce 50 '" + igc + "' '" + trk + "'");
    const auto cuenta = Lineas(Quorv("info '" + trk + "'"), "points");
    ASSERT_EQ(cuenta.size(), 1u);
    const int n = std::atoi(cuenta[0].c_str());
    // Here the number is a ceiling: 50 may be reached but not passed.
    EXPECT_GE(n, 40);
    EXPECT_LE(n, 50);

    // A target that is not a number is refused.
    int estado = -1;
    // Ejecuta_Orden is called directly because Sh would report the status that is wanted here as a
    // failure.
    Ejecuta_Orden(std::string(QUORV_DIST "/quorv track convert --route x '") + igc + "' '" + rte + "' 2>&1", &estado);
    EXPECT_EQ(estado, 2);
}

}  // namespace
