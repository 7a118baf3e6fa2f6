// The inspection command beside the independent tools on the same inputs, line by line.
#include <cmath>
#include <map>

#include "geodesy/tests/prueba_geodesia.h"

namespace {

// Shared helpers for the comparisons. Salida turns each output line into one row of numbers and
// keeps the order, so a row index means the same point in the input, in the command's answer and
// in the judge's answer.
struct Juez : ::testing::Test {
    static void Necesita(const char* programa) {
        ASSERT_TRUE(Existe_Programa(programa)) << programa << " is needed (scripts/install-deps)";
    }
    static std::vector<std::vector<double>> Salida(const std::string& cmd, const std::string& in) {
        std::vector<std::vector<double>> r;
        for (auto& l : Ejecuta(cmd, in)) r.push_back(Numeros_Linea(l));
        return r;
    }
};

// Latitudes 0 to 80 in both hemispheres, across a zone.
std::vector<std::pair<double, double>> Puntos_UTM() {
    std::vector<std::pair<double, double>> v;
    // Eleven latitudes by six longitudes by two signs give 132 points. At latitude 0 the southern
    // sample moves to -0.3, since -1 * 0 would only repeat the equator; at 8 it is plainly -8.
    for (double lat = 0; lat <= 80; lat += 8)
        for (double lon : {0.2, 2.5, 3.0, 5.9, -71.3, 139.7})
            for (double s : {1.0, -1.0}) v.push_back({lon, s * lat + (lat == 0 && s < 0 ? -0.3 : 0)});
    return v;
}

TEST_F(Juez, UTMComoCs2cs) {
    Necesita("cs2cs");
    std::string in;
    for (auto [lon, lat] : Puntos_UTM()) in += std::to_string(lon) + " " + std::to_string(lat) + "\n";
    auto q = Ejecuta(Quorv() + " coord utm", in);
    // Running the input through cat parses it back with the same reader as the answers, so g holds
    // the coordinates as they were printed, rounded to six decimals, and not the doubles they came
    // from.
    auto g = Salida("cat", in);
    ASSERT_EQ(q.size(), g.size());
    // One judge run per zone and hemisphere.
    std::map<std::string, std::vector<size_t>> por_zona;
    for (size_t i = 0; i < q.size(); ++i) {
        // atoi stops at the band letter, so "31T ..." gives 31.
        int zona = std::atoi(q[i].c_str());
        // The first character that is not a digit is the latitude band. Letters up to M lie south
        // of the equator and N onwards north, so 31M is southern and 31T northern.
        bool sur = q[i][q[i].find_first_not_of("0123456789")] <= 'M';
        // The judge's whole projection definition is the key, and the value lists the rows that
        // belong to it. This needs one process per zone and hemisphere instead of one per point,
        // and the saved indices lead back to the original rows.
        por_zona["+proj=utm +zone=" + std::to_string(zona) + (sur ? " +south" : "") + " +datum=WGS84"]
            .push_back(i);
    }
    for (auto& [utm, idx] : por_zona) {
        std::string grados, grid, grid_q;
        for (size_t i : idx) {
            grados += std::to_string(g[i][0]) + " " + std::to_string(g[i][1]) + "\n";
            // cs2cs takes bare easting and northing, so the zone token before the first blank is
            // cut off. The command's own inverse needs that token and gets the full line below.
            grid += q[i].substr(q[i].find(' ') + 1) + "\n";
            grid_q += q[i] + "\n";
        }
        auto p = Salida("cs2cs -f %.6f +proj=longlat +datum=WGS84 +to " + utm, grados);
        // The judge inverts the coordinates that the command printed, so both inverses start from
        // the same rounded text and their difference is not the forward rounding.
        auto pb = Salida("cs2cs -f %.10f " + utm + " +to +proj=longlat +datum=WGS84", grid);
        auto b = Salida(Quorv() + " coord utm -i", grid_q);
        ASSERT_EQ(p.size(), idx.size());
        ASSERT_EQ(b.size(), idx.size());
        for (size_t k = 0; k < idx.size(); ++k) {
            // Reading starts at the first blank, otherwise the zone number would count as a third
            // value.
            auto v = Numeros_Linea(q[idx[k]].substr(q[idx[k]].find(' ')));
            ASSERT_EQ(v.size(), 2u);
            // The printed millimetre rounds by up to half of one.
            EXPECT_NEAR(v[0], p[k][0], 0.0015) << q[idx[k]];
            EXPECT_NEAR(v[1], p[k][1], 0.0015) << q[idx[k]];
            ASSERT_EQ(b[k].size(), 2u) << q[idx[k]];
            EXPECT_NEAR(b[k][0], pb[k][0], 1e-8) << q[idx[k]];
            EXPECT_NEAR(b[k][1], pb[k][1], 1e-8) << q[idx[k]];
        }
    }
}

// Southern Norway and Svalbard stay in the zone of their longitude: no special zones.
TEST_F(Juez, UTMSinZonasEspecialesComoGeoConvert) {
    Necesita("GeoConvert");
    // At 5, 56.5 the standard grid has a widened zone 32, but the longitude alone gives floor(5 /
    // 6) + 31 = 31. At 21.2, 79.5 the standard gives 35 and the longitude 34. The southern and
    // equatorial points are ordinary cases.
    struct {
        double lon, lat;
    } casos[] = {{5, 56.5}, {7.9, 60}, {15, 78}, {21.2, 79.5}, {-70, -33}, {3, 0.5}};
    std::string in;
    for (auto& c : casos) in += std::to_string(c.lon) + " " + std::to_string(c.lat) + "\n";
    auto q = Ejecuta(Quorv() + " coord utm", in);
    ASSERT_EQ(q.size(), std::size(casos));
    for (size_t i = 0; i < q.size(); ++i) {
        int zona = std::atoi(q[i].c_str());
        // floor matters for western longitudes: -70 / 6 is -11.67, which floors to -12 and gives
        // zone 19, while truncation would give 20.
        EXPECT_EQ(zona, static_cast<int>(std::floor(casos[i].lon / 6)) + 31) << q[i];
        char cmd[96];
        // GeoConvert is told the zone, because left alone it would apply the special zones of
        // Norway and Svalbard and answer on another grid.
        std::snprintf(cmd, sizeof cmd, "GeoConvert -u -z %d -p 4", zona);
        // GeoConvert reads latitude first, the command longitude first.
        auto g = Ejecuta(cmd, std::to_string(casos[i].lat) + " " + std::to_string(casos[i].lon) + "\n");
        ASSERT_EQ(g.size(), 1u);
        auto vg = Numeros_Linea(g[0].substr(g[0].find(' ')));
        auto vq = Numeros_Linea(q[i].substr(q[i].find(' ')));
        ASSERT_EQ(vg.size(), 2u);
        ASSERT_EQ(vq.size(), 2u);
        EXPECT_NEAR(vq[0], vg[0], 0.0015) << q[i];
        EXPECT_NEAR(vq[1], vg[1], 0.0015) << q[i];
    }
}

TEST_F(Juez, UTMCasosFijos) {
    int estado = -1;
    auto q = Ejecuta(Quorv() + " coord utm", "2 41\n3 0\n", &estado);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].substr(0, 4), "31T ");
    // A point exactly on the equator is written in band M with the southern false northing of
    // 10000000, not as 31N with 0.
    EXPECT_EQ(q[1], "31M 500000.000 10000000.000");
    EXPECT_EQ(estado, 0);
    // A bad line still yields one output line, so answers stay aligned with the input, and the
    // exit status turns to 1. The northing limit depends on the band: 10000000 is accepted with M,
    // while 9990000 with T is over the limit named in the message.
    auto b =
        Ejecuta(Quorv() + " coord utm -i", "31M 500000.000 10000000.000\n31T 500000 9990000\nxx\n", &estado);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0], "3.000000000 0.000000000");
    EXPECT_EQ(b[1], "error: utm.y superior a 9886785");
    EXPECT_EQ(b[2].rfind("error: ", 0), 0u);
    EXPECT_EQ(estado, 1);
}

TEST_F(Juez, DatumComoCct) {
    Necesita("cct");
    // European 1950 (International 1924) to WGS 84.
    const double f1 = 1 / 297.0, f2 = 1 / 298.257223563;
    char op[256];
    // The differences are target minus source: da is 6378137 - 6378388 = -251 m and df is f2 - f1.
    // With %.17g the flattening difference reaches cct without losing digits; it is far too small
    // for a fixed number of decimals.
    std::snprintf(op, sizeof op,
                  "cct -d 10 +proj=molodensky +a=6378388 +rf=297 +da=%.3f +df=%.17g +dx=-87 +dy=-98 +dz=-121",
                  6378137.0 - 6378388.0, f2 - f1);
    std::string in, in4;
    for (double lat : {-60.0, -33.5, 0.0, 28.0, 41.0, 52.5, 70.0})
        for (double lon : {-9.0, 2.0, 23.5, 150.0}) {
            in += std::to_string(lon) + " " + std::to_string(lat) + "\n";
            // cct reads four coordinates per line, so height and time follow as zeros.
            in4 += std::to_string(lon) + " " + std::to_string(lat) + " 0 0\n";
        }
    auto q = Salida(Quorv() + " coord datum \"European 1950\" \"WGS 84\"", in);
    auto p = Salida(op, in4);
    ASSERT_EQ(q.size(), p.size());
    for (size_t i = 0; i < q.size(); ++i) {
        ASSERT_EQ(q[i].size(), 2u);
        EXPECT_NEAR(q[i][0], p[i][0], 1e-9) << i;
        EXPECT_NEAR(q[i][1], p[i][1], 1e-9) << i;
    }
}

TEST_F(Juez, ProyeccionesComoProj) {
    Necesita("proj");
    Necesita("invproj");
    // The literal is a float widened to double, which keeps the single-precision value in the
    // judge's parameters. It comes to about 46.5 degrees.
    const double lat_ts = static_cast<double>(0.8115781247615814f) * 180 / M_PI;
    // The radius follows from half the circumference in metres and comes out near 6378137.18,
    // slightly larger than the WGS 84 semi-axis.
    const double R_eqc = 20037508.90038371 / M_PI;
    char eqc[128];
    std::snprintf(eqc, sizeof eqc, "+proj=eqc +lat_ts=%.17g +R=%.17g", lat_ts, R_eqc);
    struct {
        const char* def;
        const char* opciones;
        std::string proj;
    } casos[] = {{"1", " -m", "+proj=eqc +a=6378137 +b=6378137"},
                 {"Mercator", "", "+proj=merc +a=6378137 +b=6378137"},
                 {"30", "", "+proj=merc +ellps=WGS84"},
                 {"29", "", eqc}};
    std::string in;
    for (double lat : {-75.0, -41.2, 0.0, 12.5, 48.8, 80.0})
        for (double lon : {-170.0, -3.7, 0.0, 2.35, 151.2})
            in += std::to_string(lon) + " " + std::to_string(lat) + "\n";
    for (auto& c : casos) {
        auto q = Salida(Quorv() + " coord proj " + c.def + c.opciones, in);
        auto p = Salida("proj -f %.6f " + c.proj, in);
        ASSERT_EQ(q.size(), p.size()) << c.def;
        std::string xy;
        for (size_t i = 0; i < q.size(); ++i) {
            ASSERT_EQ(q[i].size(), 2u);
            EXPECT_NEAR(q[i][0], p[i][0], 0.001) << c.def << " " << i;
            EXPECT_NEAR(q[i][1], p[i][1], 0.001) << c.def << " " << i;
            char l[96];
            // The inverse input is made from the judge's results, so an error in the command's
            // forward direction cannot cancel against one in its inverse.
            std::snprintf(l, sizeof l, "%.4f %.4f\n", p[i][0], p[i][1]);
            xy += l;
        }
        auto qi = Salida(Quorv() + " coord proj " + c.def + c.opciones + " -i", xy);
        auto pi = Salida("invproj -f %.10f " + c.proj, xy);
        ASSERT_EQ(qi.size(), pi.size());
        for (size_t i = 0; i < qi.size(); ++i) {
            EXPECT_NEAR(qi[i][0], pi[i][0], 1e-8) << c.def << " " << i;
            EXPECT_NEAR(qi[i][1], pi[i][1], 1e-8) << c.def << " " << i;
        }
    }
}

TEST_F(Juez, ECEFComoCartConvert) {
    Necesita("CartConvert");
    // The same points are written twice because the tools disagree on order: the command takes
    // longitude first and CartConvert latitude first.
    std::string in, in_cc;
    for (double lat : {-89.0, -33.9, 0.0, 41.4, 78.2})
        for (double lon : {-120.0, 0.0, 2.17, 179.0})
            for (double h : {0.0, 1234.5}) {
                in += std::to_string(lon) + " " + std::to_string(lat) + " " + std::to_string(h) + "\n";
                in_cc += std::to_string(lat) + " " + std::to_string(lon) + " " + std::to_string(h) + "\n";
            }
    auto q = Salida(Quorv() + " coord proj 23", in);
    auto p = Salida("CartConvert -p 6", in_cc);
    ASSERT_EQ(q.size(), p.size());
    std::string xyz;
    for (size_t i = 0; i < q.size(); ++i) {
        ASSERT_EQ(q[i].size(), 3u);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[i][k], p[i][k], 0.001) << i;
        char l[128];
        std::snprintf(l, sizeof l, "%.4f %.4f %.4f\n", p[i][0], p[i][1], p[i][2]);
        xyz += l;
    }
    auto qi = Salida(Quorv() + " coord proj 23 -i", xyz);
    auto pi = Salida("CartConvert -r -p 9", xyz);
    for (size_t i = 0; i < qi.size(); ++i) {
        // The reversed columns undo the difference in order: CartConvert returns latitude,
        // longitude, height, so its column 1 is compared with the command's column 0.
        EXPECT_NEAR(qi[i][0], pi[i][1], 1e-8) << i;
        EXPECT_NEAR(qi[i][1], pi[i][0], 1e-8) << i;
        EXPECT_NEAR(qi[i][2], pi[i][2], 0.01) << i;  // the altitude is a float
    }
}

TEST_F(Juez, DistanciasComoGeodSolve) {
    Necesita("GeodSolve");
    std::string in, in_g;
    struct {
        // Short lines, the longest around 100 km, going in several directions, across both
        // hemispheres and with one heading south-west for the azimuth wrap below.
        double lon1, lat1, lon2, lat2;
    } lineas[] = {{2, 41, 2.1, 41.1},       {2, 41, 3, 41.5},     {-3.7, 40.4, -3.6, 40.45}, {0, 0, 0.3, 0.2},
                  {150, -33, 150.2, -33.1}, {10, 60, 10.5, 60.2}, {-70, -20, -70.1, -20.3}};
    for (auto& l : lineas) {
        char a[128], b[128];
        std::snprintf(a, sizeof a, "%.6f %.6f %.6f %.6f\n", l.lon1, l.lat1, l.lon2, l.lat2);
        std::snprintf(b, sizeof b, "%.6f %.6f %.6f %.6f\n", l.lat1, l.lon1, l.lat2, l.lon2);
        in += a;
        in_g += b;
    }
    auto m2 = Salida(Quorv() + " coord dist -m 2", in);
    // The ellipsoid is replaced by a sphere of radius 6371000 with flattening 0, the judge for
    // method 2. The plain call further down stays on WGS 84 and judges method 3.
    auto esf = Salida("GeodSolve -i -e 6371000 0 -p 9", in_g);
    auto m3 = Salida(Quorv() + " coord dist -m 3", in);
    auto elip = Salida("GeodSolve -i -p 9", in_g);
    ASSERT_EQ(m2.size(), esf.size());
    for (size_t i = 0; i < m2.size(); ++i) {
        ASSERT_EQ(m2[i].size(), 3u);
        // GeodSolve prints the two azimuths and then the distance, hence column 2. Testing the
        // ratio makes the tolerance relative: 1e-6 allows 1 cm in 10 km, and 1e-4 allows 1 m.
        EXPECT_NEAR(m2[i][0] / esf[i][2], 1.0, 1e-6) << i;
        EXPECT_NEAR(m3[i][0] / elip[i][2], 1.0, 1e-4) << i;
        // GeodSolve gives azimuths from -180 to 180 and the command from 0 to 360, so -162 becomes
        // 198 before the comparison.
        double azi = elip[i][0] < 0 ? elip[i][0] + 360 : elip[i][0];
        EXPECT_NEAR(m3[i][1], azi, 0.01) << i;
    }
    // One degree of the equator on the 6371000 m sphere is 6371000 * pi / 180 = 111194.926645 m.
    // Two equal points have no direction, so the word none stands where the azimuth would be.
    auto f = Ejecuta(Quorv() + " coord dist -m 4", "0 0 1 0\n1 1 1 1\n");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].substr(0, f[0].find(' ')), "111194.926645");
    EXPECT_EQ(f[1], "0.000000 0.000000 none");
    auto g = Ejecuta(Quorv() + " coord dist -m 5", "0 0 1 0\n");
    EXPECT_EQ(g[0].substr(0, g[0].find(' ')), "77836.453125");
}

TEST_F(Juez, SolComoEphem) {
    ASSERT_TRUE(Existe_Programa("/usr/bin/python3")) << "python3 is needed";
    int estado = -1;
    // The interpreter can be there without the module, so a bare import is run first and its exit
    // status decides.
    Ejecuta("/usr/bin/python3 -c 'import ephem'", "", &estado);
    ASSERT_EQ(estado, 0) << "python3-ephem is needed (scripts/install-deps)";
    struct {
        double lon, lat;
        const char* fecha;
        double minutos;  // the orbital algorithm's own departure from the full ephemeris
    } casos[] = {{2.1734, 41.3851, "2009-06-21", 2},
                 {0, 0, "2009-03-21", 3.5},
                 {-3.7, 40.4, "2024-12-21", 3},
                 {151.2, -33.9, "2023-01-15", 2},
                 {10.7, 59.9, "2022-09-10", 2}};
    std::string in;
    for (auto& c : casos) in += std::to_string(c.lon) + " " + std::to_string(c.lat) + " " + c.fecha + "\n";
    auto q = Ejecuta(Quorv() + " coord sun", in);
    ASSERT_EQ(q.size(), std::size(casos));
    // ephem's own refraction is switched off by pressure 0 and replaced by a fixed horizon 50 arc
    // minutes down. The setting is searched from the rising just found, so the pair belongs to one
    // day of light even where it crosses midnight UTC, as at longitude 151.2.
    const char* guion =
        "import ephem,sys\n"
        "for l in sys.stdin:\n"
        "  lon,lat,f=l.split()\n"
        "  o=ephem.Observer(); o.lat=lat; o.lon=lon; o.pressure=0; o.horizon='-0:50'\n"
        "  o.date=f.replace('-','/')+' 00:00'\n"
        "  s=ephem.Sun(); r=o.next_rising(s); o.date=r; p=o.next_setting(s)\n"
        "  print('%.6f %.6f' % (float(r), float(p)))\n";
    std::string fichero = std::string(QUORV_TEST_OUT) + "/sol_ephem.py";
    {
        // The inner block closes the stream, so the script is completely written before python3
        // opens it.
        std::ofstream f(fichero);
        f << guion;
    }
    auto e = Salida("/usr/bin/python3 " + fichero, in);
    ASSERT_EQ(e.size(), q.size());
    auto dublin = [](const std::string& t) {  // yyyy-mm-ddThh:mm -> ephem's Dublin Julian days
        int y, m, d, h, mi;
        std::sscanf(t.c_str(), "%d-%d-%dT%d:%d", &y, &m, &d, &h, &mi);
        // timegm counts from UTC fields, with years from 1900 and months from 0, and does not
        // depend on the machine's time zone as mktime would.
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = m - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        // Unix seconds become days, then Julian days, then days since the epoch ephem counts from.
        // 1970-01-01T00:00 gives 0 + 2440587.5 - 2415020 = 25567.5.
        return static_cast<double>(timegm(&tm)) / 86400.0 + 2440587.5 - 2415020.0;
    };
    for (size_t i = 0; i < q.size(); ++i) {
        auto sp = q[i].find(' ');
        ASSERT_NE(sp, std::string::npos) << q[i];
        // Both times are in days, so the tolerance in minutes is divided by 1440: 2 minutes are
        // about 0.0014 days.
        EXPECT_NEAR(dublin(q[i].substr(0, sp)), e[i][0], casos[i].minutos / 1440) << q[i];
        EXPECT_NEAR(dublin(q[i].substr(sp + 1)), e[i][1], casos[i].minutos / 1440) << q[i];
    }
    std::remove(fichero.c_str());
    // At 78 degrees north the sun neither rises nor sets on the solstices, and a single word
    // replaces the two times.
    auto polar = Ejecuta(Quorv() + " coord sun", "15 78 2009-06-21\n15 78 2009-12-21\n");
    EXPECT_EQ(polar, (std::vector<std::string>{"polar-day", "polar-night"}));
}

}  // namespace
