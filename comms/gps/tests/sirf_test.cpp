// The SiRF binary protocol: the recorded SiRFstar V stream decoded by "quorv nmea decode --protocol
// Sirf" against gpsd's reports in the .chk file, against gpsdecode and against CartConvert; the
// packet reader's errors and the message fields on hand-made packets; the week resolver and the
// leap seconds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "base/services/servicios.h"
#include "comms/gps/protocolo_sirf.h"
#include "comms/gps/tiempo_gps.h"
#include "geodesy/datums.h"
#include "platform/clock.h"
#include "base/tests/orden_prueba.h"

namespace {

// Builds SiRF packets by hand, feeds them through a buffer port to the packet reader, and hands
// payloads to the field decoders, whose results land in the current record of a list. Trama frames
// a payload and Mensaje2 fills one; the fixture supplies the port, the datums and a clock that
// stands still, since the week number is resolved against the current time. The capture test at
// the end takes the other road: it runs the command-line decoder on a recorded log, reads the same
// packets itself, and matches the two by position before comparing them with outside programs.
std::string Datos_Sirf(const std::string& n) {
    return std::string(QUORV_TEST_DATA) + "/" + n;
}

// A framed packet around a payload, with the right checksum unless told otherwise.
std::string Trama(const std::string& datos, bool suma_buena = true) {
    // Two start bytes, the length with its high byte first, the payload, a two-byte checksum and
    // two end bytes. A payload of 41 bytes gets the length 00 29.
    std::string t = "\xA0\xA2";
    t += static_cast<char>(datos.size() >> 8);
    t += static_cast<char>(datos.size() & 0xff);
    t += datos;
    uint16_t s = TProtocolo_Sirf::Suma_Control(datos);
    // Flipping bits in the low byte always yields a different sum, whatever the payload.
    if (!suma_buena) s ^= 0x55;
    t += static_cast<char>(s >> 8);
    t += static_cast<char>(s & 0xff);
    t += "\xB0\xB3";
    return t;
}

// Writes the high byte first over four bytes that must already exist in d. The cast to unsigned
// comes before the shift so that negative coordinates keep their bit pattern.
void Pon32(std::string& d, size_t i, int32_t v) {
    for (int k = 0; k < 4; ++k)
        d[i + static_cast<size_t>(k)] = static_cast<char>(static_cast<uint32_t>(v) >> (24 - 8 * k));
}

// A message 2 at the capture's position.
std::string Mensaje2(int semana, int32_t tow, uint8_t modo, uint8_t hdop) {
    // Fields not set stay zero. The three coordinates are whole metres at offsets 1, 5 and 9; the
    // HDOP byte counts fifths, so 10 means 2.0; the time of week at 24 counts hundredths of a
    // second.
    std::string d(41, '\0');
    d[0] = 2;
    Pon32(d, 1, -2386065);
    Pon32(d, 5, -3922207);
    Pon32(d, 9, 4414364);
    d[19] = static_cast<char>(modo);
    d[20] = static_cast<char>(hdop);
    d[22] = static_cast<char>(semana >> 8);
    d[23] = static_cast<char>(semana & 0xff);
    Pon32(d, 24, tow);
    return d;
}

// Milliseconds since 1970 as the replaced clock reports them; a test moves the clock by assigning
// to it.
int64_t g_reloj_ms = 0;
int64_t Reloj() {
    return g_reloj_ms;
}

class Sirf : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        // The datum table is shared by the process, so it is read only by the first test that
        // finds it empty.
        if (!ListaDatums().Existe_Datum(0)) {
            DString e;
            ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DATUMS, e)) << e.c_str();
        }
        TErrorPr e;
        ASSERT_TRUE(port.Conecta(4800, kPuertoBuffer, 4800, e, ajustes));
        plat::Set_Fuente_Hora_UTC(Reloj);
        g_reloj_ms = 1559347200000;  // 2019-06-01
    }
    void TearDown() override {
        // The clock source must go, or later tests in this process would still see the fixed date.
        plat::Set_Fuente_Hora_UTC(nullptr);
        plat::Restablece_Reloj();
    }
    bool Lee(TPaqueteSirf& p) {
        // Each read starts from a fresh error with the retryable code 1. Otherwise the final error
        // of the NMEA case would carry over into the reads after it.
        error = TErrorPr(1, "", "");
        return TProtocolo_Sirf::Lee_Paquete(port, p, error);
    }
    TConfigPuerto ajustes{nullptr};
    TPuertoBuffer port;
    TErrorPr error;
    TListaDatosGPS lista;
};

TEST_F(Sirf, PacketReaderErrors) {
    TPaqueteSirf p;
    // NMEA text never shows the start byte: not SiRF, not worth retrying.
    std::string nmea;
    while (nmea.size() < 600) nmea += "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    // More than 600 bytes without a start byte earn the final verdict. A stream that merely ends
    // early, such as the two bytes in the table below, gives a timeout that can be retried.
    port.Pon_Datos(nmea);
    EXPECT_FALSE(Lee(p));
    EXPECT_STREQ(error.Texto.c_str(), "Error, received data is not SIRF protocol!");
    EXPECT_FALSE(error.Reintentable());

    // A wrong checksum is taken; the bytes after a packet stay for the next one.
    port.Pon_Datos(Trama(Mensaje2(2, 0, 4, 10), false) + Trama(std::string(1, '\x29')));
    // Drops what the previous read left in the receive buffer, so that reading begins at the new
    // bytes.
    port.buffer_rx.clear();
    ASSERT_TRUE(Lee(p));
    EXPECT_EQ(p.Id(), 2);
    EXPECT_EQ(p.longitud, 41);
    ASSERT_TRUE(Lee(p));
    EXPECT_EQ(p.Id(), 0x29);

    // Each row breaks off or goes wrong at a later or earlier stage of the frame. The strings
    // carry explicit lengths because a zero byte would end them. 01 F5 announces 501 bytes, which
    // is over the limit; 00 05 announces five and two arrive; B0 B4 has the wrong second end byte.
    const struct {
        std::string bytes;
        const char* mensaje;
        bool reintentable;
    } casos[] = {
        {std::string("\xA0\xA2\x01\xF5", 4) + std::string(501, 'x'), "Error in packet size.", true},
        {std::string("\xA0\xA2\x00\x05\x02\x01", 6), "Error in lendata.", true},
        {std::string("\xA0\xA2\x00\x01\x02\x00\x02\xB0\xB4", 9), "Error last bytes 2", true},
        {std::string("\xA0\xA2\x00\x01\x02\x00", 6), "Error last bytes 1", true},
        {std::string("\xA0\xA2\x00", 3), "Error tout in 2 len bytes", true},
        {std::string("\x01\x02", 2), "Timeout error in start byte", true},
        {std::string("\x01\xA0", 2), "Timeout error in start byte 2", true},
    };
    for (const auto& c : casos) {
        port.Pon_Datos(c.bytes);
        port.buffer_rx.clear();
        EXPECT_FALSE(Lee(p)) << c.mensaje;
        EXPECT_STREQ(error.Texto.c_str(), c.mensaje);
        EXPECT_EQ(error.Reintentable(), c.reintentable) << c.mensaje;
    }
}

TEST_F(Sirf, NavigationFields) {
    TPaqueteSirf p;
    // The time of week is 267452.00 s. 315964800 + 2050 * 604800 + 267452 - 18 gives the
    // 1556072234 expected below.
    p.datos = Mensaje2(2, 26745200, 4, 10);
    ASSERT_TRUE(TProtocolo_Sirf::Lee_Navegacion(p, lista));
    const TDatosGPSActual& f = lista.Actual();
    EXPECT_TRUE(f.valido);
    EXPECT_FLOAT_EQ(f.hdop, 2.0f);
    EXPECT_NEAR(f.punto.Lat_Grados(), 44.068762281, 2e-7);
    EXPECT_NEAR(f.punto.Lon_Grados(), -121.314137599, 2e-7);
    // Week 2 near 2019 is week 2050; 18 leap seconds.
    EXPECT_DOUBLE_EQ(f.hora.Segundos1970(), 1556072234.0);

    // Mode 4 with bit 0x80 added: the message is still decoded, but the fix is marked as not
    // valid.
    p.datos = Mensaje2(2, 0, 0x84, 0);
    ASSERT_TRUE(TProtocolo_Sirf::Lee_Navegacion(p, lista));
    EXPECT_FALSE(lista.Actual().valido);
    // One byte short of the 41 needed, so the message is refused.
    p.datos.resize(40);
    EXPECT_FALSE(TProtocolo_Sirf::Lee_Navegacion(p, lista));

    // Week 500 with the clock in 2009: 1980-01-06 plus 1524 weeks, less the 15 leap seconds then.
    g_reloj_ms = 1237680000000;
    p.datos = Mensaje2(500, 0, 4, 10);
    ASSERT_TRUE(TProtocolo_Sirf::Lee_Navegacion(p, lista));
    EXPECT_DOUBLE_EQ(lista.Actual().hora.Segundos1970(), 315964800.0 + 1524.0 * 604800 - 15);
}

TEST(TiempoGPS, WeekNearTheClockAndLeapSeconds) {
    // The week number has ten bits and wraps every 1024 weeks; the clock picks the round. 500 +
    // 1024 = 1524, 2 + 2 * 1024 = 2050, 1023 + 1024 = 2047, and in 1989 no round had passed yet.
    const struct {
        int semana10;
        double ahora;
        int completa;
    } casos[] = {
        {500, 1237680000.0, 1524},   // 2009
        {500, 600000000.0, 500},     // 1989
        {2, 1559347200.0, 2050},     // 2019
        {1023, 1559347200.0, 2047},  // just before the 2019 rollover
        {0, 315964800.0, 0},
    };
    for (const auto& c : casos) EXPECT_EQ(Semana_GPS_Completa(c.semana10, c.ahora), c.completa) << c.semana10;
    EXPECT_EQ(Segundos_Intercalares(315964800.0), 0);
    // 2017-01-01 00:00:00 UTC is GPS 1483228818; one second earlier UTC was 23:59:60.
    EXPECT_EQ(Segundos_Intercalares(1483228818.0), 18);
    // 1483228816 - 17 = 1483228799, which is 23:59:59 on the last day of 2016, still under the old
    // count.
    EXPECT_EQ(Segundos_Intercalares(1483228816.0), 17);
    // Times after the last known leap second keep its total.
    EXPECT_EQ(Segundos_Intercalares(1900000000.0), 18);
}

TEST_F(Sirf, TrackerMessageBecomesTheSatelliteText) {
    // The channel blocks are 15 bytes each from offset 8, so the twelfth starts at 173. The
    // message is accepted at 185 bytes and refused at 184, as the last check shows.
    std::string d(185, '\0');
    d[0] = 4;
    d[7] = 9;
    for (int c = 0; c < 12; ++c) {
        const size_t o = 8 + static_cast<size_t>(c) * 15;
        d[o] = static_cast<char>(c + 1);
        d[o + 1] = static_cast<char>(10 * c);  // azimuth / 1.5
        d[o + 2] = static_cast<char>(c);       // elevation / 0.5
        // The first channel differs from the others only by bit 0x80 here, and that alone turns
        // its 0.2 into 0.8 in the text.
        d[o + 4] = c == 0 ? '\xBF' : '\x3F';
    }
    TPaqueteSirf p;
    p.datos = d;
    // A leftover value, to show that the tracker message clears the old GSA text.
    lista.Actual().texto_gsa = "$GPGSA";
    ASSERT_TRUE(TProtocolo_Sirf::Satelites_Texto(p, lista));
    const std::string t = lista.Actual().texto_satelites.c_str();
    // Elevation comes before azimuth in the text. The second channel has raw values 1 and 10, so
    // 0.5 and 15.0; the twelfth has 11 and 110, so 5.5 and 165.0.
    EXPECT_EQ(t.rfind("$KVXSIRFGSV,9,12,1,0.0,0.0,0.8,1,2,0.5,15.0,0.2,1,", 0), 0u) << t;
    EXPECT_NE(t.find(",12,5.5,165.0,0.2,1,"), std::string::npos) << t;
    EXPECT_TRUE(lista.Actual().texto_gsa.IsEmpty());
    p.datos.resize(184);
    EXPECT_FALSE(TProtocolo_Sirf::Satelites_Texto(p, lista));
}

// The fields of a TPV report.
struct TPV {
    std::string hora;
    // A coordinate missing from the report stays NAN, which is how the comparison knows to pass
    // over it.
    double x = NAN, y = NAN, z = NAN;
    int modo = 0;
};
std::vector<TPV> Informes_TPV(const std::string& texto) {
    std::vector<TPV> v;
    std::istringstream s(texto);
    std::string l;
    // One expression per field, so that a report may lack some of them or give them in another
    // order.
    const std::regex rh("\"time\":\"([^\"]+)\""), rx("\"ecefx\":([-0-9.]+)"), ry("\"ecefy\":([-0-9.]+)"),
        rz("\"ecefz\":([-0-9.]+)"), rm("\"mode\":([0-9])");
    while (std::getline(s, l)) {
        if (l.find("\"class\":\"TPV\"") == std::string::npos) continue;
        std::smatch m;
        TPV t;
        if (std::regex_search(l, m, rh)) t.hora = m[1];
        if (std::regex_search(l, m, rx)) t.x = std::stod(m[1]);
        if (std::regex_search(l, m, ry)) t.y = std::stod(m[1]);
        if (std::regex_search(l, m, rz)) t.z = std::stod(m[1]);
        if (std::regex_search(l, m, rm)) t.modo = std::stoi(m[1]);
        v.push_back(t);
    }
    return v;
}

TEST(SirfCaptura, DecodeEqualsGpsdGpsdecodeAndCartConvert) {
    int estado = 0;
    // The date is fixed because the capture holds only the ten-bit week; with today's clock the
    // times could resolve to another round.
    const std::string salida =
        Ejecuta_Orden(std::string(QUORV_HERRAMIENTA) + " nmea decode --protocol Sirf --reloj 2019-06-01 " +
                          Datos_Sirf("sirfstarv.log"),
                      &estado);
    ASSERT_EQ(estado, 0);
    const std::string crudo = Ejecuta_Orden("gpsdecode < " + Datos_Sirf("sirfstarv.log"), &estado);
    ASSERT_EQ(estado, 0) << "gpsdecode is needed";
    ASSERT_FALSE(crudo.empty()) << "gpsdecode is needed";

    // The ECEF of every message 2, straight from the packets.
    TPuertoBuffer port;
    {
        FILE* f = std::fopen(Datos_Sirf("sirfstarv.log").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::string b;
        char k[4096];
        size_t n;
        while ((n = fread(k, 1, sizeof k, f)) > 0) b.append(k, n);
        std::fclose(f);
        // The text header holds no 0xA0.
        port.Pon_Datos(b.substr(b.find('\xA0')));
    }
    TErrorPr e;
    TConfigPuerto ajustes(nullptr);
    ASSERT_TRUE(port.Conecta(4800, kPuertoBuffer, 4800, e, ajustes));
    std::vector<std::array<double, 3>> ecef;
    std::vector<int> modo;
    for (;;) {
        TPaqueteSirf p;
        // The loop ends at the first packet that cannot be read, which includes the end of the
        // data.
        TErrorPr err(1, "", "");
        if (!TProtocolo_Sirf::Lee_Paquete(port, p, err)) break;
        if (p.Id() != 2) continue;
        std::array<double, 3> v{};
        for (int c = 0; c < 3; ++c) {
            // The reverse of Pon32: the bytes are gathered unsigned and the sign appears only in
            // the last cast, so negative coordinates come out right.
            uint32_t w = 0;
            for (int k = 0; k < 4; ++k) w = w << 8 | static_cast<uint8_t>(p.datos[1 + 4 * c + k]);
            v[static_cast<size_t>(c)] = static_cast<int32_t>(w);
        }
        ecef.push_back(v);
        // The low three bits hold the kind of solution; flags such as 0x80 are masked off. Kept in
        // step with ecef, one entry per message 2.
        modo.push_back(static_cast<uint8_t>(p.datos[19]) & 7);
    }

    std::vector<std::vector<std::string>> lineas;
    {
        std::istringstream s(salida);
        std::string l;
        while (std::getline(s, l)) {
            std::istringstream w(l);
            std::vector<std::string> v;
            std::string x;
            while (w >> x) v.push_back(x);
            lineas.push_back(v);
        }
    }
    ASSERT_EQ(lineas.size(), 59u);
    // The decoder must print one line for each message 2, in the same order. Everything below
    // pairs lines, modes and coordinates by index alone.
    ASSERT_EQ(ecef.size(), lineas.size());

    std::string chk;
    {
        FILE* f = std::fopen(Datos_Sirf("sirfstarv.log.chk").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char k[4096];
        size_t n;
        while ((n = fread(k, 1, sizeof k, f)) > 0) chk.append(k, n);
        std::fclose(f);
    }
    // The recorded reports and the fresh gpsdecode output go through the same checks.
    for (const std::string* fuente : std::vector<const std::string*>{&chk, &crudo}) {
        const std::vector<TPV> gpsd = Informes_TPV(*fuente);
        int con_ecef = 0;
        for (size_t i = 0; i < lineas.size(); ++i) {
            const std::string& hora = lineas[i][1];
            // Several reports can share one time, so all of them are looked at and one exact match
            // is enough. The time itself must appear in both sources for every line.
            bool misma_hora = false, con_xyz = false, igual = false;
            for (const TPV& t : gpsd) {
                if (t.hora != hora) continue;
                misma_hora = true;
                // gpsd keeps its last 3D ECEF while its fix is worse.
                if (std::isnan(t.x) || t.modo != 3) continue;
                con_xyz = true;
                // Exact comparison works because the coordinates are whole metres, which a double
                // holds without rounding.
                igual = igual || (t.x == ecef[i][0] && t.y == ecef[i][1] && t.z == ecef[i][2]);
            }
            EXPECT_TRUE(misma_hora) << hora;
            // gpsd takes the ECEF of message 2 only from a solution of 4 or more satellites.
            if (con_xyz && (modo[i] == 4 || modo[i] == 6)) {
                EXPECT_TRUE(igual) << hora;
                ++con_ecef;
            }
        }
        // Guards against a test that passes because hardly any line met the conditions above.
        EXPECT_GE(con_ecef, 45);
    }

    // Every position against CartConvert's inverse.
    std::string entrada;
    for (const auto& v : ecef) {
        char b[96];
        // Every position is written, valid or not, so that line i of the answer belongs to message
        // i.
        std::snprintf(b, sizeof b, "%.0f %.0f %.0f\n", v[0], v[1], v[2]);
        entrada += b;
    }
    // A name of this process's own, removed once CartConvert has read it.
    const std::string tmp = testing::TempDir() + "sirf_ecef_" + std::to_string(getpid()) + ".txt";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(entrada.data(), 1, entrada.size(), f);
    std::fclose(f);
    const std::string cart = Ejecuta_Orden("CartConvert -r -p 9 < " + tmp, &estado);
    std::remove(tmp.c_str());
    ASSERT_EQ(estado, 0) << "CartConvert is needed";
    std::istringstream s(cart);
    for (size_t i = 0; i < lineas.size(); ++i) {
        double lat = 0, lon = 0, h = 0;
        // Read before the check for a valid fix: skipping first would leave these three numbers
        // for the next line and shift all the rest.
        ASSERT_TRUE(s >> lat >> lon >> h) << "CartConvert is needed";
        ASSERT_EQ(lineas[i].size(), 10u);
        // Column 5 tells whether the fix is valid; only lines with 1 are compared.
        if (lineas[i][5] != "1") continue;
        // 2e-7 degrees is about two centimetres on the ground.
        EXPECT_NEAR(std::stod(lineas[i][2]), lat, 2e-7) << i;
        EXPECT_NEAR(std::stod(lineas[i][3]), lon, 2e-7) << i;
        EXPECT_NEAR(std::stod(lineas[i][4]), h, 0.01) << i;
    }
}

}  // namespace
