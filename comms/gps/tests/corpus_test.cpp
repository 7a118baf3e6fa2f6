// The recorded receiver streams through "quorv nmea decode", held sentence by sentence against the
// reports that gpsd's decoder wrote into the .chk files and against gpsdecode itself; the position
// sentences we write, read by gpsbabel, and gpsbabel's sentences read back; the replay of a log on a
// pseudo-terminal through the NMEA protocol.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "comms/gps/protocolo_nmea.h"

namespace {

// Each name stands for a pair of files, name.log and name.log.chk, and becomes one run of every
// Corpus test.
const char* kLogs[] = {"bu353s4", "eXplorist210", "garmin48", "magellan315", "nmea-fuzzy-cases"};

std::string Datos(const std::string& n) {
    return std::string(QUORV_TEST_DATA) + "/" + n;
}

// Standard output of a command; the exit status in estado.
std::string Ejecuta(const std::string& orden, int& estado) {
    std::string r;
    FILE* p = popen(orden.c_str(), "r");
    if (!p) {
        estado = -1;
        return r;
    }
    char b[4096];
    size_t k;
    while ((k = fread(b, 1, sizeof b, p)) > 0) r.append(b, k);
    // pclose gives the wait status, which is 0 only when the command exited normally with 0; the
    // loop above has read to the end of the output by then.
    estado = pclose(p);
    return r;
}

std::vector<std::string> Lineas(const std::string& t) {
    std::vector<std::string> v;
    std::istringstream s(t);
    std::string l;
    while (std::getline(s, l)) v.push_back(l);
    return v;
}

std::vector<std::string> Palabras(const std::string& l) {
    std::vector<std::string> v;
    std::istringstream s(l);
    std::string w;
    while (s >> w) v.push_back(w);
    return v;
}

// A number of a JSON report; NAN when absent.
double Json(const std::string& j, const char* clave) {
    // The quotes and the colon are part of the search, so "alt" does not match "altMSL". The first
    // match counts, and strtod stops at the comma or brace after the number.
    std::string k = std::string("\"") + clave + "\":";
    size_t p = j.find(k);
    if (p == std::string::npos) return NAN;
    return std::strtod(j.c_str() + p + k.size(), nullptr);
}
std::string Json_Texto(const std::string& j, const char* clave) {
    std::string k = std::string("\"") + clave + "\":\"";
    size_t p = j.find(k);
    if (p == std::string::npos) return "";
    size_t f = j.find('"', p + k.size());
    return j.substr(p + k.size(), f - p - k.size());
}

// One line of the tool's output. NAN, and -1 for the satellites, mean that the tool wrote "-" for
// the value.
struct Fijo {
    std::string tipo, hora, sentencia;
    double lat = NAN, lon = NAN, alt = NAN, vel = NAN, rumbo = NAN, hdop = NAN;
    int valido = 0, sats = -1;
};
double Num(const std::string& w) {
    return w == "-" ? NAN : std::strtod(w.c_str(), nullptr);
}
Fijo Lee_Fijo(const std::string& l) {
    auto w = Palabras(l);
    Fijo f;
    // A line without exactly ten words gives a blank fix instead of being left out, so the
    // positions in the list still match the output lines.
    if (w.size() != 10) return f;
    f.tipo = w[0];
    f.hora = w[1];
    f.lat = Num(w[2]);
    f.lon = Num(w[3]);
    f.alt = Num(w[4]);
    f.valido = std::atoi(w[5].c_str());
    f.sats = w[6] == "-" ? -1 : std::atoi(w[6].c_str());
    f.hdop = Num(w[7]);
    f.vel = Num(w[8]);
    f.rumbo = Num(w[9]);
    return f;
}

// Runs the tool on a log and returns one entry for each line it prints. The exit status is checked
// with EXPECT, so a failing run is reported and the caller still gets whatever was printed.
std::vector<Fijo> Decodifica(const std::string& fichero, int geoide) {
    int st = 0;
    std::string out = Ejecuta(std::string(QUORV_HERRAMIENTA) + " nmea decode --geoide " + std::to_string(geoide) +
                                  " " + fichero,
                              st);
    EXPECT_EQ(st, 0);
    std::vector<Fijo> v;
    for (const auto& l : Lineas(out)) v.push_back(Lee_Fijo(l));
    return v;
}

// Word i of a sentence.
std::string Palabra(const std::string& s, int i) {
    // The checksum is cut off first. Word 0 is the address with its "$", and empty words keep
    // their place: in "$GPGGA,,4807.038*00" word 1 is empty and word 2 is "4807.038". An index
    // past the end gives an empty string.
    std::string c = s.substr(0, s.find('*'));
    std::vector<std::string> w;
    size_t a = 0;
    for (;;) {
        size_t b = c.find(',', a);
        w.push_back(c.substr(a, b == std::string::npos ? std::string::npos : b - a));
        if (b == std::string::npos) break;
        a = b + 1;
    }
    return i < static_cast<int>(w.size()) ? w[static_cast<size_t>(i)] : "";
}

class Corpus : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { Config_Memoria_Vacia(); }
};

// Walks the .chk file sentence by sentence and runs the interpreter in step with the tool's
// output: k moves on with every sentence the interpreter accepts, and line k of the tool has to
// belong to that sentence.
TEST_P(Corpus, DecodeAgreesWithTheReports) {
    const std::string log = Datos(std::string(GetParam()) + ".log");
    // The same log decoded twice, with the geoid option at 0 and at 1; index 0 is held against
    // nearly everything, index 1 against the altitudes.
    std::vector<Fijo> fijos[2] = {Decodifica(log, 0), Decodifica(log, 1)};
    std::ifstream chk(log + ".chk");
    ASSERT_TRUE(chk);
    // The sentences and the reports after each.
    std::vector<std::pair<std::string, std::vector<std::string>>> bloques;
    std::string l;
    while (std::getline(chk, l)) {
        if (l.empty()) continue;
        // A "$" line opens a block and the "{" lines after it are its reports. Reports ahead of
        // the first sentence belong to none and are dropped.
        if (l[0] == '$')
            bloques.push_back({l, {}});
        else if (!bloques.empty() && l[0] == '{')
            bloques.back().second.push_back(l);
    }
    ASSERT_FALSE(bloques.empty());
    // Which sentences give a fix: one connection's interpreter, as the command runs it.
    TEstadoLecturaNMEA estado;
    // estado, f and c live outside the loop because the sentences are read as one connection,
    // where later ones build on what came before.
    TDatosGPSActual f;
    TConexionNMEA c;
    int sin = 0, k = 0, comparados = 0, alturas = 0;
    DString tipo;
    bool con_fecha = false;
    for (const auto& [s, informes] : bloques) {
        TErrorPr e;
        if (!TProtocoloNMEA::Interpreta_Sentencia(estado, s + "\n", f, sin, tipo, c, e)) continue;
        sin = 0;
        // Stops before the index runs past the tool's lines, and names the sentence at which the
        // two parted.
        ASSERT_LT(k, static_cast<int>(fijos[0].size())) << s;
        const Fijo& a = fijos[0][static_cast<size_t>(k)];
        const Fijo& b = fijos[1][static_cast<size_t>(k)];
        ++k;
        // A GGA carries a time of day but no date, so dates are not compared until an RMC has
        // brought one.
        if (a.tipo == "RMC") con_fecha = true;
        std::string tpv, sky;
        for (const auto& j : informes) {
            // When a sentence has several reports of a class, the last one counts.
            if (j.find("\"TPV\"") != std::string::npos) tpv = j;
            if (j.find("\"SKY\"") != std::string::npos) sky = j;
        }
        SCOPED_TRACE(s);
        if (!tpv.empty()) {
            const double modo = Json(tpv, "mode");
            // Mode 2 is gpsd's two-dimensional fix and the lowest that has a position. A missing
            // mode is NAN, which fails the comparison too.
            if (a.valido && modo >= 2) {
                // 2e-7 degrees is about two centimetres on the ground.
                EXPECT_NEAR(a.lat, Json(tpv, "lat"), 2e-7);
                EXPECT_NEAR(a.lon, Json(tpv, "lon"), 2e-7);
                ++comparados;
            }
            if (a.tipo == "GGA" && !std::isnan(a.alt) && !std::isnan(Json(tpv, "altMSL"))) {
                // Metres are written with two decimals.
                EXPECT_NEAR(a.alt, Json(tpv, "altMSL"), 5e-3 + 1e-6);
                // Word 11 of a GGA is the geoid separation. With the option at 1 an absent or zero
                // separation makes the reader use its own geoid model, whose altitude would not
                // match the report, so the second run is compared only where the sentence brings a
                // separation of its own.
                const std::string sep = Palabra(s, 11);
                if (!sep.empty() && std::fabs(std::atof(sep.c_str())) >= 0.001) {
                    EXPECT_NEAR(b.alt, Json(tpv, "altMSL"), 5e-3 + 1e-6);
                }
                ++alturas;
            }
            if (a.tipo == "RMC" && a.valido) {
                if (!std::isnan(Json(tpv, "speed"))) {
                    EXPECT_NEAR(a.vel, Json(tpv, "speed"), 1e-3 + 1e-6);
                }
                // The course is written with two decimals.
                if (!std::isnan(Json(tpv, "track"))) {
                    EXPECT_NEAR(a.rumbo, Json(tpv, "track"), 5e-3 + 1e-4);
                }
            }
            const std::string hora = Json_Texto(tpv, "time");
            // Times look like 2021-07-15T10:20:00.000Z: the date takes characters 0 to 9 and the
            // time of day starts at 11. Strings of different lengths, for instance with another
            // number of decimals, are not compared.
            if (!hora.empty() && a.hora.size() == hora.size()) {
                EXPECT_EQ(a.hora.substr(11), hora.substr(11));  // the time of day, exactly
                if (con_fecha) {
                    EXPECT_EQ(a.hora.substr(0, 10), hora.substr(0, 10));
                }
            }
        }
        if (!sky.empty() && a.tipo == "GGA") {
            if (!std::isnan(Json(sky, "uSat"))) {
                // The used satellites and the dilution come from the SKY report, while a GGA
                // brings them in the same sentence as the position.
                EXPECT_EQ(a.sats, static_cast<int>(Json(sky, "uSat")));
            }
            if (!std::isnan(Json(sky, "hdop")) && !std::isnan(a.hdop)) {
                EXPECT_NEAR(a.hdop, Json(sky, "hdop"), 5e-3);
            }
        }
    }
    // Also catches lines the tool printed beyond the last sentence accepted here.
    EXPECT_EQ(k, static_cast<int>(fijos[0].size()));
    // Without this, a log in which no report matched any condition above would pass with nothing
    // compared.
    EXPECT_GT(comparados + alturas, 0);
}

TEST_P(Corpus, DecodeAgreesWithGpsdecode) {
    const std::string log = Datos(std::string(GetParam()) + ".log");
    int st = 0;
    const std::string out = Ejecuta("gpsdecode < " + log + " 2>/dev/null", st);
    // The program comes from a system package; a missing one stops the test here, not in the
    // comparisons.
    ASSERT_EQ(st, 0) << "gpsdecode (package gpsd-clients) is needed";
    const std::vector<Fijo> fijos = Decodifica(log, 0);
    // Our fixes by time of day (gpsdecode's dates depend on its week roll-over guess).
    std::map<std::string, const Fijo*> rmc, gga;
    // The maps point into fijos, which must stay unchanged while they are used. Of two fixes with
    // the same time of day the later one stays, and every type other than RMC lands in gga.
    for (const auto& f : fijos) {
        if (f.hora.size() < 12) continue;
        (f.tipo == "RMC" ? rmc : gga)[f.hora.substr(11)] = &f;
    }
    int comparados = 0;
    for (const auto& j : Lineas(out)) {
        if (j.find("\"TPV\"") == std::string::npos) continue;
        const std::string hora = Json_Texto(j, "time");
        // A shorter time has nothing from character 11 on to look up, and below mode 2 there is no
        // position to compare.
        if (hora.size() < 12 || Json(j, "mode") < 2) continue;
        const std::string h = hora.substr(11);
        SCOPED_TRACE(j);
        // One report may be compared with both an RMC and a GGA of the same time, and then counts
        // twice in comparados.
        if (auto it = rmc.find(h); it != rmc.end() && it->second->valido) {
            EXPECT_NEAR(it->second->lat, Json(j, "lat"), 2e-7);
            EXPECT_NEAR(it->second->lon, Json(j, "lon"), 2e-7);
            if (!std::isnan(Json(j, "speed"))) {
                EXPECT_NEAR(it->second->vel, Json(j, "speed"), 1e-3 + 1e-6);
            }
            if (!std::isnan(Json(j, "track"))) {
                EXPECT_NEAR(it->second->rumbo, Json(j, "track"), 5e-3 + 1e-4);
            }
            ++comparados;
        }
        if (auto it = gga.find(h); it != gga.end() && !std::isnan(it->second->alt) && !std::isnan(Json(j, "altMSL"))) {
            EXPECT_NEAR(it->second->alt, Json(j, "altMSL"), 5e-3 + 1e-6);
            ++comparados;
        }
    }
    // For this one capture the test accepts that no report finds a partner; the others must have
    // at least one.
    if (std::string(GetParam()) != "eXplorist210") {
        EXPECT_GT(comparados, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Capturas, Corpus, ::testing::ValuesIn(kLogs));

// ---- gpsbabel -----------------------------------------------------------------------------------

TEST(Gpsbabel, ReadsOurSentencesAndWritesOnesWeRead) {
    // Goes round in both directions: 50 fixes are written as GGA and RMC and turned into CSV by
    // gpsbabel, whose columns are compared; then the CSV is turned back into sentences, which our
    // interpreter reads.
    Config_Memoria_Vacia();
    std::filesystem::create_directories(QUORV_TEST_OUT);
    const std::string nmea = std::string(QUORV_TEST_OUT) + "/gps_fijos.nmea";
    const std::string csv = std::string(QUORV_TEST_OUT) + "/gps_fijos.csv";
    const std::string vuelta = std::string(QUORV_TEST_OUT) + "/gps_vuelta.nmea";
    struct Esperado {
        double lat, lon, vel, rumbo, s1970;
    };
    std::vector<Esperado> esperados;
    {
        std::ofstream o(nmea, std::ios::binary);
        // One fix a second from 10:20:00. The index doubles as the seconds, here and in the
        // expected "10:20:%02d", so more than 60 fixes would give invalid times.
        for (int i = 0; i < 50; ++i) {
            TDatosGPSActual f;
            TPuntoGrados g(-3.7 + i * 0.001234, 40.4 - i * 0.000987, 650 + i);
            f.punto.Grados_a_Coord(g);
            f.hora = TTempsUTC(2021, 7, 15, 10, 20, 0);
            f.hora.segundos = static_cast<float>(i);
            f.velocidad = static_cast<float>(i * 0.5);
            f.rumbo = static_cast<float>((i * 7 % 360) * M_PI / 180);
            f.satelites = 9;
            f.valido = true;
            // Both sentences carry the same time, and the pair has to come back as a single CSV
            // row: the count at the end expects 50 rows, not 100.
            for (const char* t : {"GGA", "RMC"}) {
                TMensajeNMEA m;
                // Six decimals of a minute are under 2e-8 degrees, far below the tolerance used
                // for the CSV.
                m.Genera_Posicion(t, f, 6);
                DString s;
                m.Genera(s);
                o << s.c_str();
            }
            TPuntoGrados h;
            // The expected degrees are taken back out of the point instead of from g, so any
            // rounding in that conversion is not blamed on the sentences.
            f.punto.Coord_a_Grados(h);
            esperados.push_back({h.lat, h.lon, f.velocidad, i * 7 % 360 * 1.0, f.hora.Segundos1970()});
        }
    }
    int st = 0;
    Ejecuta("gpsbabel -t -i nmea -f " + nmea + " -o unicsv,utc=0 -F " + csv + " 2>&1", st);
    ASSERT_EQ(st, 0) << "gpsbabel is needed";
    std::ifstream in(csv);
    ASSERT_TRUE(in);
    std::string cabecera;
    std::getline(in, cabecera);
    if (!cabecera.empty() && cabecera.back() == '\r') cabecera.pop_back();
    std::vector<std::string> col;
    {
        std::stringstream s(cabecera);
        std::string c;
        while (std::getline(s, c, ',')) col.push_back(c);
    }
    // Columns are found by their header names, which leaves their order free; -1 for a missing one
    // is caught by the asserts below.
    auto indice = [&](const char* n) {
        for (size_t i = 0; i < col.size(); ++i)
            if (col[i] == n) return static_cast<int>(i);
        return -1;
    };
    const int ilat = indice("Latitude"), ilon = indice("Longitude"), ivel = indice("Speed"), irum = indice("Course"),
              ihora = indice("Time"), ifecha = indice("Date");
    ASSERT_GE(ilat, 0);
    ASSERT_GE(ilon, 0);
    ASSERT_GE(ivel, 0) << cabecera;
    ASSERT_GE(irum, 0) << cabecera;
    ASSERT_GE(ihora, 0);
    ASSERT_GE(ifecha, 0);
    std::string l;
    size_t n = 0;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        std::vector<std::string> w;
        std::stringstream s(l);
        std::string c;
        while (std::getline(s, c, ',')) w.push_back(c);
        ASSERT_LT(n, esperados.size());
        const auto& e = esperados[n];
        EXPECT_NEAR(std::atof(w[static_cast<size_t>(ilat)].c_str()), e.lat, 1e-6);
        EXPECT_NEAR(std::atof(w[static_cast<size_t>(ilon)].c_str()), e.lon, 1e-6);
        // Knots with one decimal, then m/s with two.
        EXPECT_NEAR(std::atof(w[static_cast<size_t>(ivel)].c_str()), e.vel, 0.05 * 1852 / 3600 + 0.005 + 1e-3);
        EXPECT_NEAR(std::atof(w[static_cast<size_t>(irum)].c_str()), e.rumbo, 0.05 + 1e-3);
        char hora[16];
        std::snprintf(hora, sizeof hora, "10:20:%02d", static_cast<int>(n));
        // The first eight characters are compared, which leaves out any fraction of a second.
        EXPECT_EQ(w[static_cast<size_t>(ihora)].substr(0, 8), hora);
        EXPECT_EQ(w[static_cast<size_t>(ifecha)], "2021/07/15");
        ++n;
    }
    EXPECT_EQ(n, esperados.size());

    // gpsbabel's own sentences, read back through one connection.
    Ejecuta("gpsbabel -t -i unicsv,utc=0 -f " + csv + " -o nmea -F " + vuelta + " 2>&1", st);
    ASSERT_EQ(st, 0);
    std::ifstream v(vuelta);
    TEstadoLecturaNMEA estado;
    TDatosGPSActual f;
    TConexionNMEA c;
    int sin = 0;
    DString tipo;
    size_t rmcs = 0;
    while (std::getline(v, l)) {
        TErrorPr e;
        if (!TProtocoloNMEA::Interpreta_Sentencia(estado, l + "\n", f, sin, tipo, c, e)) continue;
        // Points are counted by their RMC, as it carries date, speed and course; other sentences
        // still go through the interpreter and update its state.
        if (l.find("RMC") == std::string::npos) continue;
        ASSERT_LT(rmcs, esperados.size());
        const auto& x = esperados[rmcs++];
        // gpsbabel writes thousandths of a minute.
        EXPECT_NEAR(f.punto.Lat_Grados(), x.lat, 0.0005 / 60 + 1e-7);
        EXPECT_NEAR(f.punto.Lon_Grados(), x.lon, 0.0005 / 60 + 1e-7);
        // Compares date and time together, as seconds since 1970.
        EXPECT_NEAR(f.hora.Segundos1970(), x.s1970, 1e-3);
        EXPECT_NEAR(f.velocidad, x.vel, 0.05 * 1852 / 3600 + 0.01);
    }
    EXPECT_EQ(rmcs, esperados.size());
}

// ---- replay on a pty ----------------------------------------------------------------------------

TEST(Reproduccion, ReplayOnCom1GivesDecodesFixes) {
    Config_Memoria_Vacia();
    const std::string log = Datos("bu353s4.log");
    const std::vector<Fijo> esperado = Decodifica(log, 1);
    // The loops below index the first 30 fixes without another check.
    ASSERT_GE(esperado.size(), 30u);
    // The tool runs on beside the test, writing a step every 20 ms, and is closed with pclose
    // after the fixes are read.
    FILE* r = popen((std::string(QUORV_HERRAMIENTA) + " nmea replay " + log + " --ms 20").c_str(), "r");
    ASSERT_NE(r, nullptr);
    char linea[512] = {};
    // Waiting for this first line makes sure that the pseudo-terminal exists before the port tries
    // to open it.
    ASSERT_NE(fgets(linea, sizeof linea, r), nullptr);
    std::string ruta = linea;
    ASSERT_EQ(ruta.rfind("pty ", 0), 0u);
    ruta = ruta.substr(4);
    while (!ruta.empty() && (ruta.back() == '\n' || ruta.back() == '\r')) ruta.pop_back();
    // The path has to be in the configuration before Conecta opens port 0 below.
    Config_EscribeString("LinuxSerial", "COM1", ruta.c_str());

    TConfigPuerto ajustes(nullptr);
    TPuertoCom port;
    TErrorPr e;
    ASSERT_TRUE(port.Conecta(4800, 0, 4800, e, ajustes));
    TProtocoloNMEA p;
    TContextoComm ctx;
    TIdentidadGPS id;
    ASSERT_TRUE(p.ConectaP(ctx, port, id, 0, true, e)) << e.Texto.c_str();
    TListaDatosGPS lista;
    for (int i = 0; i < 30; ++i) {
        // Each call must deliver the next fix of the log, so a lost or repeated one shows up as a
        // mismatch at index i.
        ASSERT_TRUE(p.Pregunta_Datos_Actual(lista, port, 0, e, ctx)) << i << " " << e.Texto.c_str();
        const TDatosGPSActual& f = lista.Actual();
        const Fijo& x = esperado[static_cast<size_t>(i)];
        EXPECT_NEAR(f.punto.Lat_Grados(), x.lat, 1e-8) << i;
        EXPECT_NEAR(f.punto.Lon_Grados(), x.lon, 1e-8) << i;
        char hora[32];
        // "%06.3f" pads the seconds to two digits and three decimals, 7.5 to "07.500", which makes
        // the twelve characters compared below.
        std::snprintf(hora, sizeof hora, "%02d:%02d:%06.3f", f.hora.hora, f.hora.minuto, f.hora.segundos);
        EXPECT_EQ(x.hora.substr(11, 12), hora) << i;
    }
    pclose(r);

    // The text-fed port gives the same fixes.
    std::ifstream in(log, std::ios::binary);
    std::string todo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TPuertoCom texto;
    ASSERT_TRUE(texto.Conecta(4800, kPuertoTexto, 4800, e, ajustes));
    TRscombase::Pon_Texto_Virtual(todo.c_str());
    TListaDatosGPS l2;
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(p.Pregunta_Datos_Actual(l2, texto, 0, e, ctx)) << i;
        EXPECT_NEAR(l2.Actual().punto.Lat_Grados(), esperado[static_cast<size_t>(i)].lat, 1e-8) << i;
    }
    // The text is set through a static call, not on the port, so it is taken away at the end lest
    // a later test read it.
    TRscombase::Borra_Texto_Virtual();
}

}  // namespace
