// Interoperability with gpsbabel: the IGC and PLT files it makes read here as it reads them, a log
// taken through TRK back to IGC reads the same in gpsbabel, and a log it signed is written back
// unchanged. gpsbabel judges: without it these tests fail.
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/carpeta_prueba.h"
#include "base/tests/orden_prueba.h"
#include "elements/elementos_inicio.h"
#include "geodesy/datums.h"
#include "tracks/tracks_inicio.h"
#include "tracks/vol_gps.h"

namespace {

// Three timed segments on 15 March 2023, one below sea level, one across both hemispheres.
const char* kGPX =
    "<?xml version=\"1.0\"?>\n"
    "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
    "<trk><name>three</name>\n"
    "<trkseg>\n"
    "<trkpt lat=\"41.500000\" lon=\"2.100000\"><ele>1000</ele><time>2023-03-15T10:00:00Z</time></trkpt>\n"
    "<trkpt lat=\"41.512345\" lon=\"2.111111\"><ele>1012.4</ele><time>2023-03-15T10:00:10Z</time></trkpt>\n"
    "<trkpt lat=\"41.523456\" lon=\"2.122222\"><ele>1030</ele><time>2023-03-15T10:00:20Z</time></trkpt>\n"
    "</trkseg><trkseg>\n"
    "<trkpt lat=\"-33.912345\" lon=\"-70.654321\"><ele>-12</ele><time>2023-03-15T12:30:00Z</time></trkpt>\n"
    "<trkpt lat=\"-33.913456\" lon=\"-70.655432\"><ele>-8</ele><time>2023-03-15T12:30:05Z</time></trkpt>\n"
    "</trkseg><trkseg>\n"
    "<trkpt lat=\"0.000500\" lon=\"-0.000500\"><ele>5</ele><time>2023-03-15T23:59:50Z</time></trkpt>\n"
    "<trkpt lat=\"0.001500\" lon=\"0.000500\"><ele>6</ele><time>2023-03-15T23:59:59Z</time></trkpt>\n"
    "</trkseg></trk></gpx>\n";

// A point as either program reports it. When con_alt is false alt stays 0, so two points without
// altitude still agree in Compara.
struct Pt {
    double lat = 0, lon = 0, alt = 0;
    bool con_alt = false;
    std::string utc;  // ISO 8601, or "-"
};

// Each test has gpsbabel or quorv write files, then reduces what both programs read from them to
// vectors of Pt, or compares the files byte for byte.
class Interop : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        int estado = -1;
        Ejecuta_Orden("command -v gpsbabel >/dev/null 2>&1", &estado);
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // without gpsbabel.
        ASSERT_EQ(estado, 0) << "gpsbabel is missing (scripts/install-deps installs it)";
        Escribe(Ruta("t.gpx"), kGPX);
    }
    std::string Sh(const std::string& c, int esperado = 0) {
        // Starts at a value other than 0, so that success is seen only if the command's status is
        // really stored.
        int estado = -1;
        const std::string r = Ejecuta_Orden(c, &estado);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The test goes on after a wrong status, with the command and its output in the message.
        EXPECT_EQ(estado, esperado) << c << "\n" << r;
        return r;
    }
    // The arguments reach the shell as they are, so callers put file names in single quotes.
    // QUORV_DIST has to be a string literal, as it is joined to the next one at compile time.
    std::string Quorv(const std::string& args) { return Sh(std::string(QUORV_DIST "/quorv track ") + args); }
    std::string Babel(const std::string& args) { return Sh("gpsbabel " + args); }

    // The points of "quorv track info --points".
    std::vector<Pt> Nuestros(const std::string& f) {
        std::vector<Pt> v;
        std::istringstream in(Quorv("info --points '" + f + "'"));
        std::string palabra;
        while (in >> palabra) {
            // Only lines starting with "pt" hold points; the rest of any other line is thrown away
            // so that its words are not taken for the start of a line.
            if (palabra != "pt") {
                std::string resto;
                std::getline(in, resto);
                continue;
            }
            Pt p;
            std::string alt;
            // Read only to step over the last field.
            int j;
            in >> p.lat >> p.lon >> alt >> p.utc >> j;
            // The altitude is read as text because "-" stands for none; reading that into a double
            // would put the stream in error and end the loop.
            p.con_alt = alt != "-";
            if (p.con_alt) p.alt = std::atof(alt.c_str());
            v.push_back(p);
        }
        return v;
    }
    // The points as gpsbabel reads them: unicsv in UTC, "No,Latitude,Longitude,Altitude[,Date,Time]".
    std::vector<Pt> Suyos(const std::string& formato, const std::string& f) {
        std::vector<Pt> v;
        std::istringstream in(Babel("-t -i " + formato + " -f '" + f + "' -o unicsv,utc=0 -F -"));
        std::string linea;
        std::getline(in, linea);
        const bool con_fecha = linea.find("Date") != std::string::npos;
        while (std::getline(in, linea)) {
            // Otherwise the carriage return would stay stuck to the last field.
            if (!linea.empty() && linea.back() == '\r') linea.pop_back();
            std::vector<std::string> c;
            std::stringstream ss(linea);
            std::string x;
            while (std::getline(ss, x, ',')) c.push_back(x);
            // Without three fields there is no latitude and longitude at c[1] and c[2].
            if (c.size() < 3) continue;
            Pt p;
            p.lat = std::atof(c[1].c_str());
            p.lon = std::atof(c[2].c_str());
            // The size is checked too, since getline gives no field after a final comma:
            // "1,41.5,2.1," splits into three.
            p.con_alt = c.size() > 3 && !c[3].empty();
            if (p.con_alt) p.alt = std::atof(c[3].c_str());
            p.utc = "-";
            if (con_fecha && c.size() > 5 && !c[4].empty()) {
                // For example 2023/03/15 and 10:00:00 become 2023-03-15T10:00:00Z, the form quorv
                // prints.
                std::string d = c[4];
                for (char& k : d)
                    if (k == '/') k = '-';
                p.utc = d + "T" + c[5] + "Z";
            }
            v.push_back(p);
        }
        return v;
    }
    // A failed ASSERT here leaves only this function, not the test that called it. The equal sizes
    // are what make b[i] valid in the loop.
    void Compara(const std::vector<Pt>& a, const std::vector<Pt>& b, bool tiempos) {
        ASSERT_EQ(a.size(), b.size());
        // Two empty lists would otherwise pass as equal.
        ASSERT_FALSE(a.empty());
        for (size_t i = 0; i < a.size(); ++i) {
            // An IGC file keeps thousandths of a minute, about 1.7e-5 degrees, so a coordinate one
            // step off already fails.
            EXPECT_NEAR(a[i].lat, b[i].lat, 1e-5) << i;
            EXPECT_NEAR(a[i].lon, b[i].lon, 1e-5) << i;
            EXPECT_EQ(a[i].con_alt, b[i].con_alt) << i;
            EXPECT_NEAR(a[i].alt, b[i].alt, 1.0) << i;
            if (tiempos) {
                EXPECT_EQ(a[i].utc, b[i].utc) << i;
            }
        }
    }
};

}  // namespace

TEST_F(Interop, FilesGpsbabelMakesReadAsItReadsThem) {
    const std::string igc = Ruta("t.igc"), plt = Ruta("t.plt");
    Babel("-t -i gpx -f '" + Ruta("t.gpx") + "' -o igc -F '" + igc + "'");
    Babel("-t -i gpx -f '" + Ruta("t.gpx") + "' -o ozi -F '" + plt + "'");
    const std::vector<Pt> nuestros_igc = Nuestros(igc);
    Compara(nuestros_igc, Suyos("igc", igc), true);
    // The three segments give 3 + 2 + 2 points, read as one list.
    EXPECT_EQ(nuestros_igc.size(), 7u);
    EXPECT_EQ(nuestros_igc.back().utc, "2023-03-15T23:59:59Z");
    const std::vector<Pt> nuestros_plt = Nuestros(plt);
    // Times are left out because quorv is expected to give none for this PLT, as the next checks
    // require.
    Compara(nuestros_plt, Suyos("ozi", plt), false);
    for (const Pt& p : nuestros_plt) EXPECT_EQ(p.utc, "-");
    EXPECT_NE(Quorv("info '" + plt + "'").find("time - -"), std::string::npos);
}

TEST_F(Interop, LogThroughTrkReadsTheSameInGpsbabel) {
    const std::string igc = Ruta("t.igc");
    Babel("-t -i gpx -f '" + Ruta("t.gpx") + "' -o igc -F '" + igc + "'");
    Quorv("convert '" + igc + "' '" + Ruta("m.trk") + "'");
    Quorv("convert '" + Ruta("m.trk") + "' '" + Ruta("back.igc") + "'");
    // gpsbabel reads both files, so a mistake shared by quorv's reader and writer would still
    // show.
    Compara(Suyos("igc", Ruta("back.igc")), Suyos("igc", igc), true);
}

TEST_F(Interop, LogGpsbabelSignedIsWrittenBackUnchanged) {
    const std::string igc = Ruta("t.igc");
    Babel("-t -i gpx -f '" + Ruta("t.gpx") + "' -o igc -F '" + igc + "'");
    EXPECT_NE(Quorv("info '" + igc + "'").find("signature other"), std::string::npos);
    Quorv("convert '" + igc + "' '" + Ruta("copy.igc") + "'");
    // cmp ends with a status other than 0 at the first differing byte, which Sh reports.
    Sh("cmp '" + igc + "' '" + Ruta("copy.igc") + "'");
    // Also after its attributes were changed (as in the property pages).
    Elementos_Inicia();
    Tracks_Inicia();
    DString error;
    ListaDatums().Vacia();
    ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    {
        // The inner block destroys v before the libraries it uses are released.
        TVolGPS v;
        ASSERT_TRUE(v.LeeEx(TStringNomFitx(igc.c_str()), error, nullptr, false, nullptr)) << error.c_str();
        // These edits must not reach the file: the cmp at the end expects the bytes gpsbabel
        // signed.
        v.Piloto = "someone else";
        v.Descripcion = "edited";
        ASSERT_TRUE(v.GravateComo(TStringNomFitx(Ruta("edited.igc").c_str()), error, nullptr, nullptr));
    }
    // Released in the reverse order of the start.
    Tracks_Libera();
    Elementos_Libera();
    Sh("cmp '" + igc + "' '" + Ruta("edited.igc") + "'");
}

// The date is day, month, year and then a flight number: 150323,01 is 15 March 2023. The first B
// record reads 10:00:00, 41°30.000' N (41.5), 2°06.000' E (2.1) and altitudes 0 and 1000.
TEST_F(Interop, DateRecordWithFlightNumberDatedLikeGpsbabel) {
    const std::string igc = Ruta("n.igc");
    Escribe(igc,
            "AXXXABC\r\nHFDTEDATE:150323,01\r\nB1000004130000N00206000EA0000001000\r\n"
            "B1000104130600N00206600EA0000001010\r\n");
    const std::vector<Pt> a = Nuestros(igc);
    Compara(a, Suyos("igc", igc), true);
    ASSERT_EQ(a.size(), 2u);
    // Compara would also pass if both programs gave the same wrong date or "-", so the expected
    // one is spelled out.
    EXPECT_EQ(a[0].utc, "2023-03-15T10:00:00Z");
}
