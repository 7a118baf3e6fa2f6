// APRS monitor lines into fixes, judged by direwolf's decode_aprs; the protocol over a pty feed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "comms/aprs/protocolo_aprs.h"
#include "comms/protocolos/fabrica_protocolos.h"
#include "comms/gps/tests/pty_prueba.h"
#include "comms/tests/puerto_grabador.h"

namespace {

// Both SetUp and TearDown empty the configuration memory, so the "LinuxSerial" mapping that the
// pty case writes does not reach the next case.
class Aprs : public ::testing::Test {
  protected:
    void SetUp() override { Config_Memoria_Vacia(); }
    void TearDown() override { Config_Memoria_Vacia(); }
    // Resets the fix and the error before the parse, so what a test reads afterwards comes from
    // this line. The connection state c is not reset and carries over between the lines of one
    // case.
    bool Lee(const char* linea) {
        f = TDatosGPSActual();
        e = TErrorPr();
        return Lee_Linea_APRS(linea, f, e, c);
    }
    TDatosGPSActual f;
    TErrorPr e;
    TConexionNMEA c;
};

struct Posicion {
    double lat, lon;
};

// decode_aprs echoes each packet and then prints "N 49 03.5000, W 072 01.7500".
std::vector<Posicion> Decode_Aprs(const std::string& fichero, int lineas) {
    std::vector<Posicion> r;
    FILE* p = popen(("decode_aprs " + fichero + " 2>&1").c_str(), "r");
    // An empty result makes the caller's size assertion fail, so a tool that cannot be started
    // shows up as a failed test.
    if (!p) return r;
    std::string salida;
    char b[4096];
    size_t k;
    while ((k = fread(b, 1, sizeof b, p)) > 0) salida.append(b, k);
    pclose(p);
    // Groups 1 to 3 are the latitude's hemisphere, degrees and minutes; groups 4 to 6 are the same
    // for the longitude.
    const std::regex re("([NS]) (\\d+) ([0-9.]+), ([EW]) (\\d+) ([0-9.]+)");
    for (auto it = std::sregex_iterator(salida.begin(), salida.end(), re); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        // Minutes are sixtieths of a degree: "49 03.5000" gives 49 + 3.5 / 60 = 49.058333.
        double lat = std::stod(m[2]) + std::stod(m[3]) / 60.0;
        double lon = std::stod(m[5]) + std::stod(m[6]) / 60.0;
        r.push_back({m[1] == "S" ? -lat : lat, m[4] == "W" ? -lon : lon});
    }
    // The caller pairs positions with lines by index, so one undecoded packet would shift the ones
    // after it. A count that differs therefore drops the whole result.
    if (static_cast<int>(r.size()) != lineas) r.clear();
    return r;
}

}  // namespace

TEST_F(Aprs, AgreesWithDecodeAprs) {
    const std::string fichero = std::string(QUORV_TEST_DATA) + "/aprs_monitor.txt";
    std::ifstream in(fichero);
    std::vector<std::string> lineas;
    for (std::string l; std::getline(in, l);) lineas.push_back(l);
    ASSERT_EQ(lineas.size(), 15u);
    const std::vector<Posicion> esperado = Decode_Aprs(fichero, static_cast<int>(lineas.size()));
    ASSERT_EQ(esperado.size(), lineas.size()) << "decode_aprs (Debian direwolf) is needed";
    for (size_t i = 0; i < lineas.size(); ++i) {
        SCOPED_TRACE(lineas[i]);
        ASSERT_TRUE(Lee(lineas[i].c_str()));
        EXPECT_TRUE(f.valido);
        // The tool prints minutes to four decimals, a rounding of at most 0.00005 / 60, about 8e-7
        // degrees, which is well inside this tolerance.
        EXPECT_NEAR(f.punto.Lat_Grados(), esperado[i].lat, 1e-5);
        EXPECT_NEAR(f.punto.Lon_Grados(), esperado[i].lon, 1e-5);
        EXPECT_STREQ(f.sentencia_posicion.c_str(), lineas[i].c_str());
    }
}

TEST_F(Aprs, ThePacketsFields) {
    // 4903.50N is 49 + 3.5 / 60 and 07201.75W is -(72 + 1.75 / 60). The label is the text before
    // ">", and the extra text keeps the "-" that follows the longitude but not the line end.
    ASSERT_TRUE(Lee("AB1CD>APRS,WIDE1-1:!4903.50N/07201.75W-Test\r\n"));
    EXPECT_NEAR(f.punto.Lat_Grados(), 49.058333, 1e-6);
    EXPECT_NEAR(f.punto.Lon_Grados(), -72.029167, 1e-6);
    EXPECT_STREQ(f.etiqueta.c_str(), "AB1CD");
    EXPECT_STREQ(f.texto_extra1.c_str(), "-Test");
    EXPECT_TRUE(f.valido);
    EXPECT_FALSE(f.hora.Es_Nulo());
    // A lower-case "e" is taken as east, so the same digits now give a positive longitude.
    ASSERT_TRUE(Lee("AB1CD>APRS:!4903.50N/07201.75e-Test"));
    EXPECT_NEAR(f.punto.Lon_Grados(), 72.029167, 1e-6);

    // A position of zero, zero is still read as a position line, but the fix is marked not valid:
    // the return value and f.valido answer different questions.
    ASSERT_TRUE(Lee("AB1CD>APRS:!0000.00N/00000.00E-"));
    EXPECT_FALSE(f.valido);

    // Short, cut, malformed and oversized lines give no position and no error.
    const std::string larga = "AB1CD>APRS:!4903.50N/07201.75W-" + std::string(600, 'x');
    // The last entry starts with a well-formed position and has 631 characters, so its length is
    // what gets it refused.
    for (const char* l :
         {"A>B:!4", "AB1CD APRS:!4903.50N/07201.75W-", "AB1CD>APRS!4903.50N/07201.75W-",
          "AB1CD>APRS:!4903.50N/07201.75X-", "AB1CD>APRS:!49x3.50N/07201.75W-", "AB1CD>APRS:;LEADER   *0923",
          "AB1CD>APRS:@0923", "AB1CD>S3:`(_", "AB1CD>APRS:$GPXXX,1", "AB1CD>APRS:!/5L!", larga.c_str()}) {
        SCOPED_TRACE(l);
        EXPECT_FALSE(Lee(l));
        EXPECT_TRUE(e.Texto.IsEmpty());
    }
}

TEST_F(Aprs, ProtocolReadsTheFeedAndSkipsShortLines) {
    TPtyPrueba pty;
    ASSERT_FALSE(pty.ruta.empty());
    // The port is opened below with index 6, which is COM7 counted from zero, and this entry leads
    // it to the pseudo-terminal.
    Config_EscribeString("LinuxSerial", "COM7", pty.ruta.c_str());
    TPuertoGrabador port;
    TConfigPuerto ajustes(nullptr);
    TErrorPr error;
    ASSERT_TRUE(port.Conecta(4800, 6, 4800, error, ajustes));
    TProtocolo_APRS p;
    TContextoComm ctx;
    TIdentidadGPS id;
    ASSERT_TRUE(p.ConectaP(ctx, port, id, 0, false, error));
    // The recorder keeps the line changes in order: DTR is raised before RTS.
    EXPECT_EQ(port.lineas, (std::vector<int>{plat::kPonDTR, plat::kPonRTS}));
    EXPECT_EQ(port.intervalo_rx, 300);
    // Three lines arrive in one write: one too short, one without a position and one with it. A
    // single request has to pass over the first two to reach the fix.
    ASSERT_TRUE(pty.Escribe("A>B:!4\nAB1CD>APRS:>status text only\nAB1CD>APRS:!4903.50N/07201.75W-Test\r\n"));
    TListaDatosGPS lista;
    ASSERT_TRUE(p.Pregunta_Datos_Actual(lista, port, 0, error, ctx));
    EXPECT_STREQ(lista.Actual().etiqueta.c_str(), "AB1CD");
    EXPECT_NEAR(lista.Actual().punto.Lat_Grados(), 49.058333, 1e-6);
    DString recibido, rechazado;
    p.Texto_Recibido(recibido);
    p.Texto_Rechazado(rechazado);
    // Lines are cut at the line feed, so the carriage return stays in the received text. The
    // rejected text shows the status line and not the short one before it.
    EXPECT_STREQ(recibido.c_str(), "AB1CD>APRS:!4903.50N/07201.75W-Test\r");
    EXPECT_STREQ(rechazado.c_str(), "AB1CD>APRS:>status text only");
    DString nombre;
    p.Nombre(nombre);
    EXPECT_STREQ(nombre.c_str(), "APRS");
    Vector<int> baudios;
    int defecto = 0;
    DString nota;
    p.Lista_Baudios(baudios, defecto, nota);
    EXPECT_EQ(baudios.Num_Elem(), 4);
    EXPECT_EQ(defecto, 4800);
    port.Cierra();
}

TEST(FabricaProtocolos, CataloguePlaces) {
    struct Caso {
        int indice;
        const char* nombre;
    } casos[] = {{2, "MLR"}, {3, "Magellan"}, {6, "APRS"}, {7, "MLR nmea mode"}};
    for (const Caso& c : casos) {
        std::unique_ptr<TProtocolo> p(Nuevo_Protocolo_Por_Indice(c.indice));
        ASSERT_TRUE(p);
        DString n;
        p->Nombre(n);
        EXPECT_STREQ(n.c_str(), c.nombre);
    }
    // These indices give null and not a default protocol, so a caller has to check the result.
    for (int i : {0, 1, 9}) EXPECT_EQ(Nuevo_Protocolo_Por_Indice(i), nullptr);
}
