// Live data: the PVT stream of the recorded 18x against gpsd's decoding (the .chk and gpsdecode),
// the polled position and time, and silent receivers.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "comms/garmin/tests/prueba_garmin.h"

namespace {

// The frames of a recorded stream, read with the protocol's own receive.
std::vector<TTramaSim> Tramas(const std::string& bytes) {
    // The loop ends at the first receive that fails. The packets become simulator frames, so the
    // simulator stuffs and checksums them again when it streams them.
    TPuertoBuffer b(bytes, 64);
    TErrorPr e;
    TConfigPuerto ajustes(nullptr);
    b.Conecta(9600, kPuertoBuffer, 9600, e, ajustes);
    std::vector<TTramaSim> r;
    TPaqueteRx p;
    while (TProtocoloGarmin::Recibe(b, p, e, 1)) r.push_back({p.id, p.datos});
    return r;
}

// Takes the first match in the line; strtod stops by itself at the comma or brace after the
// number. A missing key gives NAN, which fails every EXPECT_NEAR, so an absent field cannot pass
// unnoticed.
double Numero(const std::string& linea, const char* clave) {
    const std::string k = std::string("\"") + clave + "\":";
    const size_t i = linea.find(k);
    if (i == std::string::npos) return NAN;
    return std::strtod(linea.c_str() + i + k.size(), nullptr);
}
// Returns what lies between the quotes, without handling escapes. A missing key gives an empty
// string, which Hora_ISO turns into NAN.
std::string Texto(const std::string& linea, const char* clave) {
    const std::string k = std::string("\"") + clave + "\":\"";
    const size_t i = linea.find(k);
    if (i == std::string::npos) return "";
    return linea.substr(i + k.size(), linea.find('"', i + k.size()) - i - k.size());
}
double Hora_ISO(const std::string& t) {
    TTempsUTC h;
    int a, m, d, hh, mi;
    double s;
    if (std::sscanf(t.c_str(), "%d-%d-%dT%d:%d:%lfZ", &a, &m, &d, &hh, &mi, &s) != 6) return NAN;
    // The date is converted at the whole minute and the seconds are added afterwards as a double,
    // so their fraction is kept as it was read.
    TTempsUTC x(a, m, d, hh, mi, 0);
    return x.Segundos1970() + s;
}
std::vector<std::string> Lineas(const std::string& texto, const char* clase) {
    std::vector<std::string> r;
    size_t pos = 0;
    while (pos < texto.size()) {
        size_t fin = texto.find('\n', pos);
        // A last line without a newline still counts.
        if (fin == std::string::npos) fin = texto.size();
        const std::string l = texto.substr(pos, fin - pos);
        if (l.find(std::string("\"class\":\"") + clase + "\"") != std::string::npos) r.push_back(l);
        pos = fin + 1;
    }
    return r;
}
// Standard error is discarded and a failed run yields empty or partial text; the caller notices
// because it asserts the number of TPV lines.
std::string Gpsdecode() {
    const std::string f = std::string(QUORV_DATOS_GARMIN) + "/garmin18x-bin.log";
    FILE* p = popen(("gpsdecode < '" + f + "' 2>/dev/null").c_str(), "r");
    std::string r;
    if (!p) return r;
    char b[4096];
    size_t n;
    while ((n = fread(b, 1, sizeof b, p)) > 0) r.append(b, n);
    pclose(p);
    return r;
}
// PRN, elevation, azimuth and use of the satellites in our satellite text.
std::set<std::string> Satelites_Texto(const char* texto) {
    std::set<std::string> r;
    const char* p = std::strstr(texto, "$KVXSIRFGSV,0,12,");
    if (!p) return r;
    p += std::strlen("$KVXSIRFGSV,0,12,");
    int id, uso;
    double el, az, s;
    int n = 0;
    // Each satellite is five comma-separated values. %n stores how many characters were used, to
    // move on to the next group, and is not counted in the result, hence 5.
    while (std::sscanf(p, "%d,%lf,%lf,%lf,%d,%n", &id, &el, &az, &s, &uso, &n) == 5) {
        char b[64];
        // Empty slots have id 0 and are left out. The signal value is read but not compared.
        if (id > 0) {
            std::snprintf(b, sizeof b, "%d/%.0f/%.0f/%d", id, el, az, uso);
            r.insert(b);
        }
        p += n;
    }
    return r;
}
// Builds the same text as Satelites_Texto, so the two sets can be compared directly: PRN 7 at
// elevation 45 and azimuth 120, in use, is "7/45/120/1" in both. Being sets, they ignore the order
// of the satellites.
std::set<std::string> Satelites_SKY(const std::string& l) {
    std::set<std::string> r;
    size_t pos = 0;
    while ((pos = l.find("{\"PRN\":", pos)) != std::string::npos) {
        const size_t fin = l.find('}', pos);
        const std::string s = l.substr(pos, fin - pos + 1);
        char b[64];
        std::snprintf(b, sizeof b, "%d/%.0f/%.0f/%d", static_cast<int>(Numero(s, "PRN")), Numero(s, "el"),
                      Numero(s, "az"), s.find("\"used\":true") != std::string::npos ? 1 : 0);
        r.insert(b);
        pos = fin;
    }
    return r;
}

class TiempoReal : public PruebaGarmin {
  protected:
    // Sets the port's capabilities by hand, which puts live reads on the command 49 stream. The
    // Sondeo tests leave this out and so take the polled path.
    void Caps_PVT() {
        TProtCaps& c = TProtocoloGarmin::Caps(port);
        c.prot_pvt = 800;
        c.tipo_pvt = 800;
    }
};

TEST_F(TiempoReal, PVTIgualQueGpsd) {
    sim.pvt = Tramas(Captura_18x());
    ASSERT_EQ(sim.pvt.size(), 58u);
    Arranca();
    Caps_PVT();
    std::vector<TDatosGPSActual> fijos;
    std::vector<std::set<std::string>> satelites;
    // One call yields one packet, either a satellite view or a fix, so there are as many calls as
    // frames. The list is new each time, so no satellite text can be left over from the call
    // before.
    for (size_t i = 0; i < sim.pvt.size(); ++i) {
        TListaDatosGPS l;
        TErrorPr e;
        ASSERT_TRUE(gar.Pregunta_Datos_Actual(l, port, 0, e, ctx));
        const TDatosGPSActual& f = l.Actual();
        EXPECT_STREQ(f.codigo_fuente.c_str(), "PVT");
        if (!f.texto_satelites.IsEmpty())
            satelites.push_back(Satelites_Texto(f.texto_satelites.c_str()));
        else
            fijos.push_back(f);
    }
    int ordenes49 = 0;
    // 0x31 is 49, low byte first. The stream must be started once for all 58 reads, not once per
    // read.
    for (const TTramaSim& t : sim.Recibidos())
        if (t.id == 10 && t.datos == std::string("\x31\x00", 2)) ++ordenes49;
    EXPECT_EQ(ordenes49, 1);
    // The other 29 of the 58 packets are satellite views.
    ASSERT_EQ(fijos.size(), 29u);
    const std::string chk = Lee_Fichero_Prueba("garmin18x-bin.log.chk");
    const std::string gpsdecode = Gpsdecode();
    // The same checks run against the stored reference and against what the installed gpsdecode
    // prints now.
    for (const std::string* fuente : {&chk, &gpsdecode}) {
        const std::vector<std::string> tpv = Lineas(*fuente, "TPV");
        ASSERT_EQ(tpv.size(), 29u) << (fuente == &chk ? "chk" : "gpsdecode");
        for (size_t i = 0; i < tpv.size(); ++i) {
            SCOPED_TRACE(tpv[i]);
            // Fixes and TPV lines are paired by position, which the equal counts asserted above
            // make possible.
            const TDatosGPSActual& f = fijos[i];
            EXPECT_NEAR(f.punto.Lat_Grados(), Numero(tpv[i], "lat"), 2e-7);
            EXPECT_NEAR(f.punto.Lon_Grados(), Numero(tpv[i], "lon"), 2e-7);
            EXPECT_NEAR(f.punto.altura, Numero(tpv[i], "altMSL"), 1e-3);
            EXPECT_NEAR(f.velocidad, Numero(tpv[i], "speed"), 1e-3);
            EXPECT_NEAR(f.rumbo * 180.0 / M_PI, Numero(tpv[i], "track"), 1e-3);
            EXPECT_DOUBLE_EQ(TTempsUTC(f.hora).Segundos1970(), Hora_ISO(Texto(tpv[i], "time")));
            EXPECT_TRUE(f.valido);
        }
        // Every satellite view gpsd reports is one of ours.
        const std::vector<std::string> sky = Lineas(*fuente, "SKY");
        ASSERT_FALSE(sky.empty());
        for (const std::string& l : sky) {
            // SKY lines without a satellite list have nothing to compare.
            if (l.find("\"satellites\"") == std::string::npos) continue;
            const std::set<std::string> s = Satelites_SKY(l);
            bool hallado = false;
            // Views are searched rather than paired by index, so it is enough that one of ours
            // matches exactly.
            for (const auto& nuestro : satelites) hallado = hallado || nuestro == s;
            EXPECT_TRUE(hallado) << l;
        }
    }
}

TEST_F(TiempoReal, CincoLecturasMudas) {
    Arranca();  // acknowledges command 49 but streams nothing
    Caps_PVT();
    // A short timeout, so that the silent reads end quickly.
    Config_EscribeInt("Com", "Comm_Timeout_Garmin", 20);
    TListaDatosGPS l;
    // Set beforehand so that the false expected below must come from the call. The call itself
    // still returns true: silence is reported through the fix, not as a failure.
    l.Actual().valido = true;
    TErrorPr e;
    ASSERT_TRUE(gar.Pregunta_Datos_Actual(l, port, 0, e, ctx));
    EXPECT_FALSE(l.Actual().valido);
    int ordenes49 = 0;
    for (const TTramaSim& t : sim.Recibidos())
        if (t.id == 10) ++ordenes49;
    EXPECT_EQ(ordenes49, 2);  // the start, and one restart after the first silent read
}

TEST_F(TiempoReal, Sondeo) {
    // Two doubles in radians, latitude first.
    std::string pos(16, '\0');
    const double lat = 41.5 * M_PI / 180.0, lon = 2.25 * M_PI / 180.0;
    std::memcpy(&pos[0], &lat, 8);
    std::memcpy(&pos[8], &lon, 8);
    sim.posicion = pos;
    // Month 12, day 15, year 0x07E3 = 2019 with the low byte first, hour 20 in two bytes, then
    // minute 46 and second 57.
    sim.fecha = std::string("\x0c\x0f\xe3\x07\x14\x00\x2e\x39", 8);  // 2019-12-15 20:46:57
    Arranca();
    TListaDatosGPS l;
    TErrorPr e;
    ASSERT_TRUE(gar.Pregunta_Datos_Actual(l, port, 0, e, ctx));
    const TDatosGPSActual& f = l.Actual();
    EXPECT_TRUE(f.valido);
    EXPECT_NEAR(f.punto.Lat_Grados(), 41.5, 1e-6);
    EXPECT_EQ(f.hora.anyo, 2019);
    EXPECT_EQ(f.hora.hora, 20);
    EXPECT_FLOAT_EQ(f.hora.segundos, 57.0f);
    // The polled answers carry no satellite count, and -1 says so.
    EXPECT_EQ(f.satelites, -1);
    // Without the date and time transfer the polled path fails.
    sim.id_fecha = 99;
    try {
        // Command 5 is now answered with packet 99, and the refusal comes as an exception, not as
        // a false result.
        gar.Pregunta_Datos_Actual(l, port, 0, e, ctx);
        ADD_FAILURE();
    } catch (TErrorPr& x) {
        EXPECT_STREQ(x.Texto.c_str(), "Error en el Pid, != Pid_Date_Time_Data");
    }
}

TEST_F(TiempoReal, SondeoLatitudCero) {
    // Sixteen zeros are latitude and longitude 0, and as the string is not empty the simulator
    // does answer. No date is scripted, so the position alone has to bring the error.
    sim.posicion = std::string(16, '\0');
    Arranca();
    TListaDatosGPS l;
    TErrorPr e;
    try {
        gar.Pregunta_Datos_Actual(l, port, 0, e, ctx);
        ADD_FAILURE();
    } catch (TErrorPr& x) {
        // rfind from position 0 tests only the beginning, so the rest of the detail may vary.
        EXPECT_EQ(std::string(x.Detalle.c_str()).rfind("Latitud 0!", 0), 0u);
    }
}

TEST_F(TiempoReal, PonHoraReceptorYEnviaBaliza) {
    Arranca();
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(2.0, 41.0));
    static_cast<TProtocolo&>(gar).Envia_Baliza(port, DString("Cim.1"), c);
    // The simulator stores a frame before acknowledging it, so once the sender has its
    // acknowledgement the waypoint is already in this list.
    const std::vector<TTramaSim> antes = sim.Recibidos();
    ASSERT_FALSE(antes.empty());
    EXPECT_EQ(antes.back().id, 35);
    EXPECT_EQ(antes.back().datos.substr(0, 6), "CIM   ");  // D100, the default type
    gar.Pon_Hora_Receptor(port, TTemps(2019, 12, 15, 20, 46, 57));
    bool visto = false;
    for (const TTramaSim& t : sim.Recibidos())
        if (t.id == 14) visto = t.datos == std::string("\x0c\x0f\xe3\x07\x14\x00\x2e\x39", 8);
    EXPECT_TRUE(visto);
}

}  // namespace

namespace {

TEST(HerramientaGarmin, DecodificaLaCaptura) {
    // Runs the built tool as a separate process, which covers its command line as well as the
    // decoding.
    const std::string orden = std::string(QUORV_HERRAMIENTA) + " nmea decode --protocol Garmin '" +
                              QUORV_DATOS_GARMIN + "/garmin18x-bin.log'";
    FILE* p = popen(orden.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char b[4096];
    size_t n;
    while ((n = fread(b, 1, sizeof b, p)) > 0) out.append(b, n);
    // The output is read to its end before closing; the zero also requires the tool to exit
    // without an error.
    ASSERT_EQ(pclose(p), 0);
    int pvt = 0;
    for (size_t i = 0; i < out.size(); i = out.find('\n', i) + 1) pvt += out.compare(i, 4, "PVT ") == 0;
    // The same number of fixes that PVTIgualQueGpsd finds in this capture.
    EXPECT_EQ(pvt, 29);
    // Position 0 pins this to the very first line, so nothing may be printed before the first fix.
    EXPECT_EQ(out.rfind("PVT 2019-12-15T20:46:57.000Z 29.445570", 0), 0u) << out.substr(0, 200);
}

}  // namespace
