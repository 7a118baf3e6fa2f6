// The protocol base and the text-stream and NMEA protocols, over the byte-buffer port and ptys.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <thread>
#include <vector>

#include "base/services/servicios.h"
#include "comms/gps/protocolo_nmea.h"
#include "comms/gps/tests/pty_prueba.h"

namespace {

// The body goes in without the leading dollar sign, because the checksum is taken over exactly
// this text. The result is six characters longer than the body: the dollar sign, an asterisk with
// two hex digits, and CR LF. The tests below index from the end of this layout.
std::string Con_Checksum_Nmea(const std::string& cuerpo) {
    char b[8];
    std::snprintf(b, sizeof b, "*%02X", TMensajeNMEA::Calcula_Checksum(cuerpo.c_str(), -1));
    return "$" + cuerpo + b + "\r\n";
}

// The four sentences differ in what they can give a fix: GGA has position and altitude but no
// date, RMC adds the date 230394, GLL has position and time, and VTG has course and speed with no
// position. Tests use VTG wherever a well-formed sentence must not yield a fix.
const std::string kGGA = Con_Checksum_Nmea("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
const std::string kRMC =
    Con_Checksum_Nmea("GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
const std::string kGLL = Con_Checksum_Nmea("GPGLL,4916.45,N,12311.12,W,225444,A");
const std::string kVTG = Con_Checksum_Nmea("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");

// GoogleTest builds a new fixture for each test, so port, protocol and fix list start fresh, while
// the configuration and the pause scale are global and have to be set and restored by hand.
class ProtocoloNMEA : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        Set_Escala_Pausas(0.0);
        TErrorPr e;
        ASSERT_TRUE(port.Conecta(4800, kPuertoBuffer, 4800, e, ajustes));
    }
    // The pause scale outlives the fixture, so it goes back to 1.0 here; otherwise later tests in
    // the same program would run with their pauses scaled to zero.
    void TearDown() override {
        Config_Memoria_Vacia();
        Set_Escala_Pausas(1.0);
    }
    // Clears the error before asking, so a text checked afterwards comes from this call and not
    // from an earlier one. The list and the port are kept, so unread bytes and sentence state
    // carry over between calls.
    bool Pregunta() {
        error = TErrorPr();
        return p.Pregunta_Datos_Actual(lista, port, 0, error, ctx);
    }
    TConfigPuerto ajustes{nullptr};
    TPuertoBuffer port;
    TProtocoloNMEA p;
    TListaDatosGPS lista;
    TContextoComm ctx;
    TErrorPr error;
};

TEST_F(ProtocoloNMEA, SentenceReaderKeepsTheBytesAfterTheLine) {
    port.Pon_Datos("\x01\x02" + kGGA + "$GPR");
    std::string s;
    int est = 0;
    TErrorPr e;
    // The return value is the index of the line feed in the received bytes, not the sentence
    // length. Two stray bytes precede the sentence, so the index is 2 + size - 1 = size + 1, while
    // the text handed back starts at the dollar sign.
    const int lf = TProtocoloNMEA::Lee_Sentencia_NMEA(port, s, true, est, e);
    EXPECT_EQ(s, kGGA);
    EXPECT_EQ(lf, static_cast<int>(kGGA.size()) + 1);
    EXPECT_EQ(port.buffer_rx, "$GPR");
    EXPECT_GT(est, 0);
    // Then silence: the retryable "no message" report.
    EXPECT_EQ(TProtocoloNMEA::Lee_Sentencia_NMEA(port, s, true, est, e), -1);
    EXPECT_STREQ(e.Texto.c_str(), kTextoSinMensajeNMEA);
    EXPECT_TRUE(e.Reintentable());
    // More than 100 bytes without a sentence belong to another protocol.
    port.buffer_rx.clear();
    port.Pon_Datos(std::string(150, 'x'));
    EXPECT_EQ(TProtocoloNMEA::Lee_Sentencia_NMEA(port, s, true, est, e), -1);
    EXPECT_STREQ(e.Texto.c_str(), kTextoNoNMEA);
    EXPECT_FALSE(e.Reintentable());
}

TEST_F(ProtocoloNMEA, QuietReadsWithoutWaitingDoNotUseUpTheSilenceReports) {
    // A quiet auxiliary input port is read without waiting on every fix request.
    TPuertoBuffer aux;
    TErrorPr e;
    ASSERT_TRUE(aux.Conecta(4800, kPuertoBuffer, 4800, e, ajustes));
    std::string s;
    int est = 0;
    // The false argument asks for a read without waiting. All 150 calls return -1, and they go to
    // a different port from the one checked next, so a silence count shared between ports would
    // show up there.
    for (int i = 0; i < 150; ++i) ASSERT_EQ(TProtocoloNMEA::Lee_Sentencia_NMEA(aux, s, false, est, e), -1);
    // Silence on the main port is still reported with its text.
    EXPECT_EQ(TProtocoloNMEA::Lee_Sentencia_NMEA(port, s, true, est, e), -1);
    EXPECT_STREQ(e.Texto.c_str(), kTextoSinMensajeNMEA);
}

TEST_F(ProtocoloNMEA, FixesChecksumsAndPreferredSentence) {
    // One call consumes both sentences: VTG gives no position, so reading goes on to GGA, and the
    // fix combines the position of the second with the course of the first.
    port.Pon_Datos(kVTG + kGGA);
    ASSERT_TRUE(Pregunta());
    TDatosGPSActual& f = lista.Actual();
    EXPECT_TRUE(f.valido);
    EXPECT_TRUE(f.nuevo_fijo);
    EXPECT_STREQ(f.codigo_fuente.c_str(), "NMEA");
    // NMEA packs degrees and minutes together: 4807.038 is 48 degrees and 7.038 minutes, and 48 +
    // 7.038 / 60 = 48.1173.
    EXPECT_NEAR(f.punto.Lat_Grados(), 48.1173, 1e-6);
    EXPECT_NEAR(f.rumbo, 54.7 * M_PI / 180, 1e-5);  // from the VTG before it
    EXPECT_STREQ(port.estado_nmea.ultimo_tipo.c_str(), "VTG");

    std::string malo = kGGA;
    // Counting back from the end, LF is at size - 1, CR at size - 2 and the last checksum digit at
    // size - 3. Choosing 2 when the digit is 1, and 1 otherwise, guarantees a digit that differs
    // from the right one.
    malo[malo.size() - 3] = malo[malo.size() - 3] == '1' ? '2' : '1';
    std::string sin = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n";
    for (const std::string& s : {malo, sin}) {
        port.Pon_Datos(s);
        EXPECT_FALSE(Pregunta()) << s;
        // The same sentence is sent twice, so the setting alone decides between refusal and
        // acceptance. It is switched back on at the end of the pass because the next sentence must
        // first be refused.
        Config_EscribeBool("TiempoReal", "Use_Checksum_NMEA", false);
        port.Pon_Datos(s);
        EXPECT_TRUE(Pregunta()) << s;
        Config_EscribeBool("TiempoReal", "Use_Checksum_NMEA", true);
    }

    // With RMC named as the preferred sentence, a good GGA no longer yields a fix, though the same
    // GGA did above. The RMC that follows does, and its two-digit year 94 becomes 1994.
    Config_EscribeString("TiempoReal", "Comanda_NMEA_MovingMap", "RMC");
    lista.Actual().valido = false;
    port.Pon_Datos(kGGA);
    EXPECT_FALSE(Pregunta());
    port.Pon_Datos(kRMC);
    EXPECT_TRUE(Pregunta());
    EXPECT_EQ(lista.Actual().hora.anyo, 1994);
}

TEST_F(ProtocoloNMEA, GllOnlyUntilTheFirstPositionSentence) {
    port.Pon_Datos(kGLL);
    ASSERT_TRUE(Pregunta());
    EXPECT_TRUE(lista.Actual().hora_receptor);
    // The first request stops at GGA and leaves GLL unread on the port. GGA also clears
    // sin_posicion in the port's state, which is why the second request reads that GLL and still
    // ends without a fix.
    port.Pon_Datos(kGGA + kGLL);
    ASSERT_TRUE(Pregunta());
    EXPECT_FALSE(port.estado_nmea.sin_posicion);
    EXPECT_FALSE(Pregunta());  // the GLL that follows gives no fix any more
    EXPECT_STREQ(error.Texto.c_str(), kTextoSinMensajeNMEA);
}

TEST_F(ProtocoloNMEA, DepthReplacesTheAltitude) {
    port.Pon_Datos(Con_Checksum_Nmea("SDDBT,41.0,f,12.5,M,6.8,F") + kGGA);
    ASSERT_TRUE(Pregunta());
    // The feet field is the one used: 41.0 x 0.3048 = 12.4968, not the 12.5 metres given in the
    // same sentence. The GGA altitude of 545.4 is overridden.
    EXPECT_FLOAT_EQ(lista.Actual().punto.altura, 12.4968f);  // 41 ft
    // Here the first value is already marked M, so it is taken as 12.5 without conversion; the
    // unit letter decides, not the field's place.
    port.Pon_Datos(Con_Checksum_Nmea("SDDBT,12.5,M,,,,") + kGGA);
    ASSERT_TRUE(Pregunta());
    EXPECT_FLOAT_EQ(lista.Actual().punto.altura, 12.5f);
    EXPECT_TRUE(lista.Actual().Presente[TDatosGPSActual::kHayProfundidad]);
}

TEST_F(ProtocoloNMEA, SatelliteGroupsAndSentencesWithoutPosition) {
    const std::string g1 =
        Con_Checksum_Nmea("GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00");
    const std::string g2 =
        Con_Checksum_Nmea("GPGSV,3,2,11,14,25,170,00,16,57,208,39,18,67,296,40,19,40,246,00");
    const std::string g3 = Con_Checksum_Nmea("GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,00");
    std::string s = g1 + g2;
    port.Pon_Datos(s);
    EXPECT_FALSE(Pregunta());
    // Two of three parts are in, so nothing is published yet. The parts are held across calls, and
    // the third sentence, sent alone, completes the text.
    EXPECT_TRUE(lista.Actual().texto_satelites.IsEmpty());
    port.Pon_Datos(g3);
    EXPECT_FALSE(Pregunta());
    const DString& t = lista.Actual().texto_satelites;
    // strstr on DString gives a position, with -1 for not found. Zero therefore means the text
    // starts with part one, and the last check means the checksums were cut off when the parts
    // were joined.
    EXPECT_EQ(t.strstr("$GPGSV,3,1,11"), 0);
    EXPECT_GT(t.strstr("$GPGSV,3,3,11"), 0);
    EXPECT_EQ(t.strstr("*"), -1);

    // Eleven counted sentences, then a completed group delivers a fix marked invalid.
    std::string muchos;
    for (int i = 0; i < 11; ++i) muchos += kVTG;
    port.Pon_Datos(muchos + g1 + g2 + g3);
    // Set to true beforehand so that the false checked below must have been written by the call
    // itself.
    lista.Actual().valido = true;
    ASSERT_TRUE(Pregunta());
    EXPECT_FALSE(lista.Actual().valido);
    EXPECT_TRUE(lista.Actual().nuevo_fijo);

    std::string cincuenta;
    for (int i = 0; i < 50; ++i) cincuenta += kVTG;
    // The call gives up after the fifty sentences without a position and before reading GGA.
    // Nothing is thrown away: the next request finds GGA waiting and succeeds.
    port.Pon_Datos(cincuenta + kGGA);
    EXPECT_FALSE(Pregunta());
    EXPECT_STREQ(error.Texto.c_str(), kTextoSinPosicionNMEA);
    EXPECT_FALSE(lista.Actual().nuevo_fijo);
    EXPECT_TRUE(port.estado_nmea.sin_posicion);
    ASSERT_TRUE(Pregunta());  // the GGA is still there
}

TEST_F(ProtocoloNMEA, ConnectWaitsForNmeaBytes) {
    TIdentidadGPS id;
    port.Pon_Datos("junk$GPGGA,1");
    // Connecting drops the bytes before the dollar sign and leaves the rest in the buffer, so the
    // start of the first sentence is still there for the next read.
    ASSERT_TRUE(p.ConectaP(ctx, port, id, 0, false, error));
    EXPECT_EQ(port.buffer_rx, "$GPGGA,1");
    port.Pon_Datos(std::string(150, 'z'));
    EXPECT_FALSE(p.ConectaP(ctx, port, id, 0, true, error));
    EXPECT_STREQ(error.Texto.c_str(), kTextoNoNMEA);
    EXPECT_FALSE(error.Reintentable());
    EXPECT_TRUE(p.ConectaP(ctx, port, id, 3, true, error));  // uploads need no stream

    port.Pon_Datos("x" + kGGA);
    TIdentidadGPS id2;
    ASSERT_TRUE(p.Identifica(ctx, id2, port, false, 0, error));
    EXPECT_STREQ(id2.producto.c_str(), "NMEA");
    std::string cinco;
    for (int i = 0; i < 5; ++i) cinco += kVTG;
    port.Pon_Datos(cinco);
    port.buffer_rx.clear();
    EXPECT_FALSE(p.Identifica(ctx, id2, port, false, 0, error));
    EXPECT_STREQ(error.Texto.c_str(), "Error in NMEA sentence received");
}

// A protocol without identification, and one that counts its tries.
class TProtocoloContado : public TProtocolo {
  public:
    // Passes a null second argument to the base; ConnectLoop expects Codigo to answer XXX for such
    // a protocol.
    TProtocoloContado() : TProtocolo("Prueba", nullptr) {}
    int Baudios_Defecto(TPuertoCom*, int) override { return -1; }
    bool Reservada_D() override { return true; }
    // The call is counted first, then the planned failures come before every other outcome. With
    // fallos = 4, calls 1 to 4 fail and call 5 is the first to succeed. A failure is either thrown
    // or returned through e, so both ways of reporting can be tried.
    bool Identifica(TContextoComm& ctx, TIdentidadGPS& id, TPuertoCom& port, bool f, int op, TErrorPr& e) override {
        ++llamadas;
        if (llamadas <= fallos) {
            if (lanza) throw TErrorPr(reintentable ? 1 : 0, "fallo", "");
            e = TErrorPr(reintentable ? 1 : 0, "fallo", "");
            return false;
        }
        if (base) return TProtocolo::Identifica(ctx, id, port, f, op, e);
        // Success with an empty product until the set call: with vacias = 3, calls 1 and 2 leave
        // it empty and call 3 fills in GPS. The default of 0 identifies at once.
        if (llamadas >= vacias) id.producto = "GPS";
        return true;
    }
    int llamadas = 0, fallos = 0, vacias = 0;
    bool reintentable = true, lanza = false, base = false;
};

TEST(ProtocoloBase, ConnectLoop) {
    TPuertoBuffer port;
    TContextoComm ctx;
    TErrorPr e;
    {
        TProtocoloContado p;
        p.base = true;
        TIdentidadGPS id;
        EXPECT_TRUE(p.ConectaP(ctx, port, id, 0, true, e));
        EXPECT_STREQ(id.producto.c_str(), "!!!!");
        DString c;
        p.Codigo(c);
        EXPECT_STREQ(c.c_str(), "XXX");
    }
    // Each row gives the behaviour of the fake protocol, then the expected result and the exact
    // number of Identifica calls, which shows where the loop stopped as well as how it ended.
    struct Caso {
        int fallos;
        bool reintentable, lanza;
        int vacias;
        bool ok;
        int llamadas;
    } casos[] = {
        {4, true, false, 0, true, 5},   // four failures, then an identity
        {5, true, true, 0, false, 5},   // five in a row end it (thrown ones too)
        {1, false, false, 0, false, 1}, // one that is not retryable
        {0, true, false, 3, true, 3},   // empty identities while waiting
    };
    for (const auto& k : casos) {
        // A new protocol per row, since llamadas must start at zero for the expected counts to
        // hold.
        TProtocoloContado p;
        p.fallos = k.fallos;
        p.reintentable = k.reintentable;
        p.lanza = k.lanza;
        p.vacias = k.vacias;
        TIdentidadGPS id;
        TErrorPr err;
        EXPECT_EQ(p.ConectaP(ctx, port, id, 0, true, err), k.ok);
        EXPECT_EQ(p.llamadas, k.llamadas);
        if (!k.ok) {
            EXPECT_STREQ(err.Texto.c_str(), "fallo");
        }
    }
    TProtocoloContado p;
    // One hundred empty answers would be needed before an identity appears, so success here can
    // only come from accepting an empty one.
    p.vacias = 100;
    TIdentidadGPS id;
    EXPECT_TRUE(p.ConectaP(ctx, port, id, 0, false, e));  // no wait: empty is a success
    // The flag stays set for the rest of the test, so Recibe_Tracks below also runs with a
    // cancelled context. ConectaP reports through its return value and e, whereas Recibe_Tracks
    // throws.
    ctx.Cancela = true;
    TProtocoloContado q;
    EXPECT_FALSE(q.ConectaP(ctx, port, id, 0, true, e));  // cancelled even with an identity
    EXPECT_STREQ(e.Texto.c_str(), Texto_Idioma("Comunicaciones", 8).c_str());
    IListaTracksGPS ninguno;
    EXPECT_THROW(q.Recibe_Tracks(ctx, ninguno, port, false, 0), TErrorPr);
}

// Recording stand-ins of the element model.
class TBalizasPrueba : public IListaBalizasGPS {
  public:
    int Num_Balizas() const override { return 2; }
    bool Baliza(int i, DString& n, TPuntoCoord& p) const override {
        // The first name contains a comma, an asterisk and a dollar sign, which are delimiters in
        // NMEA. The writing test expects them to be dropped, leaving Uno; otherwise they would
        // split the field or end the sentence early.
        n = i == 0 ? "Uno,*$" : "Dos";
        TMensajeNMEA::Lee_Posicion(p, "4807.038", "N", "01131.000", "E", 0);
        return true;
    }
};
class TTracksPrueba : public IListaTracksGPS {
  public:
    int Num_Tracks() const override { return 1; }
    int Num_Puntos(int) const override { return 3; }
    // Every point has the same position and only the time differs, one second per index.
    bool Punto(int, int i, TPuntoCoord& p, double& s) const override {
        TMensajeNMEA::Lee_Posicion(p, "4807.038", "N", "01131.000", "E", 0);
        s = 1577836800.0 + i;
        return true;
    }
};

TEST_F(ProtocoloNMEA, WritingToAListeningDevice) {
    TBalizasPrueba b;
    p.Envia_Balizas(ctx, b, port);
    EXPECT_NE(port.Escrito().find("$GPWPL,4807.038,N,01131.000,E,Uno*"), std::string::npos);
    EXPECT_NE(port.Escrito().find(",Dos*"), std::string::npos);
    TTracksPrueba t;
    port.Pon_Datos("");
    // A second port keeps the track output apart from the waypoints already written to the first,
    // so the count below sees only track sentences.
    TPuertoBuffer otro;
    TErrorPr e;
    ASSERT_TRUE(otro.Conecta(4800, kPuertoBuffer, 4800, e, ajustes));
    p.Envia_Track(ctx, t, otro);
    // Three points, GGA and RMC each, read back alike.
    TPuertoBuffer lee(otro.Escrito());
    ASSERT_TRUE(lee.Conecta(4800, kPuertoBuffer, 4800, e, ajustes));
    int n = 0;
    std::string s;
    int est = 0;
    // Reading without waiting ends the loop as soon as the written bytes run out. Three points
    // with two sentences each must give 3 x 2 = 6, and each must pass the checksum test on the way
    // back in.
    while (TProtocoloNMEA::Lee_Sentencia_NMEA(lee, s, false, est, e) >= 0) {
        TMensajeNMEA m;
        ASSERT_TRUE(m.Lee(s.c_str(), e));
        EXPECT_TRUE(m.checksum_valido);
        ++n;
    }
    EXPECT_EQ(n, 6);
    TDatosGPSActual f;
    f.texto_extra2 = "x";
    TPuertoBuffer punto;
    ASSERT_TRUE(punto.Conecta(4800, kPuertoBuffer, 4800, e, ajustes));
    EXPECT_TRUE(p.Envia_Punto(punto, f));
    // rfind with start position 0 can match only at the very beginning, so this checks the prefix
    // of the output.
    EXPECT_EQ(punto.Escrito().rfind("$GPGGAM,", 0), 0u);
    Vector<int> baudios;
    int def = 0;
    DString nota;
    p.Lista_Baudios(baudios, def, nota);
    EXPECT_EQ(baudios.Num_Elem(), 6);
    EXPECT_EQ(def, 4800);
    // Cancelled last because ctx belongs to the fixture and the earlier sends need it clear.
    // Envia_Balizas reports the cancellation by throwing.
    ctx.Cancela = true;
    EXPECT_THROW(p.Envia_Balizas(ctx, b, port), TErrorPr);
}

// ---- over pseudo-terminals ---------------------------------------------------------------------

TEST(ProtocoloNMEAPty, SilenceAndTwoLinesAtOnce) {
    Config_Memoria_Vacia();
    // Shortens the wait so that the silent request below ends quickly.
    Config_EscribeInt("Com", "Comm_NNEA_Timeout", 300);
    TPtyPrueba a, b;
    Config_EscribeString("LinuxSerial", "COM1", a.ruta.c_str());
    Config_EscribeString("LinuxSerial", "COM2", b.ruta.c_str());
    TConfigPuerto ajustes(nullptr);
    TPuertoCom pa, pb;
    TErrorPr e;
    ASSERT_TRUE(pa.Conecta(4800, 0, 4800, e, ajustes));
    ASSERT_TRUE(pb.Conecta(4800, 1, 4800, e, ajustes));
    TProtocoloNMEA p;  // one protocol object, two connections
    TContextoComm ctx;
    TListaDatosGPS la, lb;
    EXPECT_FALSE(p.Pregunta_Datos_Actual(la, pa, 0, e, ctx));
    EXPECT_STREQ(e.Texto.c_str(), kTextoSinMensajeNMEA);
    EXPECT_TRUE(e.Reintentable());

    // Builds a complete two-part satellite group plus a GGA to end the request. The satellite
    // number marks which line the group came from, so any mixing between the two connections shows
    // in the text.
    auto grupo = [](const char* sat) {
        return Con_Checksum_Nmea(std::string("GPGSV,2,1,05,") + sat + ",40,083,46") +
               Con_Checksum_Nmea(std::string("GPGSV,2,2,05,") + sat + ",17,308,41") + kGGA;
    };
    std::thread ha([&] {
        const std::string s = grupo("01");
        for (char c : s) {  // byte by byte, interleaved with the other line
            a.Escribe(std::string(1, c));
            if (c == '\n') std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::thread hb([&] { b.Escribe(grupo("02")); });
    TErrorPr ea, eb;
    bool ra = false, rb = false;
    // Both requests run at once on the same protocol object but with their own port, list and
    // error. Half-collected groups must therefore be kept per connection, not in the protocol.
    std::thread ta([&] { ra = p.Pregunta_Datos_Actual(la, pa, 0, ea, ctx); });
    std::thread tb([&] { rb = p.Pregunta_Datos_Actual(lb, pb, 0, eb, ctx); });
    // All four threads are joined before any ASSERT, because a failing ASSERT returns from the
    // test and destroying a thread that is still joinable terminates the program. The joins also
    // make ra, rb and the lists ready to read here.
    ha.join();
    hb.join();
    ta.join();
    tb.join();
    ASSERT_TRUE(ra) << ea.Texto.c_str();
    ASSERT_TRUE(rb) << eb.Texto.c_str();
    EXPECT_NE(la.Actual().texto_satelites.strstr("$GPGSV,2,2,05,01"), -1);
    EXPECT_EQ(la.Actual().texto_satelites.strstr(",02,"), -1);
    EXPECT_NE(lb.Actual().texto_satelites.strstr("$GPGSV,2,2,05,02"), -1);
    EXPECT_EQ(lb.Actual().texto_satelites.strstr(",01,"), -1);
    Config_Memoria_Vacia();
}

// A receiver on a pseudo-terminal behind port COM1.
class PuertoPty : public ::testing::Test {
  protected:
    // The path has to be in the configuration before Conecta, which opens COM1 as port index 0.
    void SetUp() override {
        Config_Memoria_Vacia();
        Config_EscribeString("LinuxSerial", "COM1", a.ruta.c_str());
        ASSERT_TRUE(pa.Conecta(4800, 0, 4800, e, ajustes));
    }
    void TearDown() override {
        pa.Cierra();
        Config_Memoria_Vacia();
    }
    // Declared before pa, so it is destroyed after it: the pseudo-terminal outlasts the port that
    // uses it.
    TPtyPrueba a;
    TConfigPuerto ajustes{nullptr};
    TPuertoCom pa;
    TErrorPr e;
};

// A receiver that sends only sentences without a position (here its satellite status) ends the
// call after the configured number of them, however long its stream goes on.
TEST_F(PuertoPty, ASentenceStreamWithoutAFixEndsTheCall) {
    Config_EscribeInt("TiempoReal", "Num_Mensajes_NMEA_Error", 10);
    TProtocoloNMEA p;
    TContextoComm ctx;
    TListaDatosGPS l;
    // Shared between the test and the sending thread, hence atomic. It is set once the request
    // returns, so the sender stops early instead of running through its 600 turns.
    std::atomic<bool> fin{false};
    const std::string gsa = Con_Checksum_Nmea("GPGSA,A,1,,,,,,,,,,,,,99.9,99.9,99.9");
    std::thread emisor([&] {
        // Bounded: about three seconds of sentences at most.
        for (int i = 0; i < 600 && !fin.load(); ++i) {
            a.Escribe(gsa);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const bool r = p.Pregunta_Datos_Actual(l, pa, 0, e, ctx);
    fin.store(true);
    emisor.join();
    EXPECT_FALSE(r);
    EXPECT_STREQ(e.Texto.c_str(), kTextoSinPosicionNMEA);
    EXPECT_GE(l.Actual().estadistica_lectura, 0);
}

// A port whose reads make no read call (the text-fed port) adds no calls to the read statistic.
TEST(ProtocoloNMEAPty, TheReadStatisticIsNeverNegative) {
    Config_Memoria_Vacia();
    TConfigPuerto ajustes(nullptr);
    TPuertoCom texto;
    TErrorPr e;
    ASSERT_TRUE(texto.Conecta(4800, kPuertoTexto, 4800, e, ajustes));
    // The text is handed over through a static call, not through the port object, so it is cleared
    // again at the end of the test.
    TRscombase::Pon_Texto_Virtual(kGGA.c_str());
    std::string s;
    int est = 0;
    EXPECT_GT(TProtocoloNMEA::Lee_Sentencia_NMEA(texto, s, true, est, e), 0);
    EXPECT_GE(est, 0);
    // Starts the counter just below its limit. The read would carry it past INT32_MAX, and it must
    // stop there, since signed overflow is undefined and could turn the statistic negative.
    int casi = INT32_MAX - 5;
    TRscombase::Pon_Texto_Virtual(kGGA.c_str());
    EXPECT_GT(TProtocoloNMEA::Lee_Sentencia_NMEA(texto, s, true, casi, e), 0);
    EXPECT_EQ(casi, INT32_MAX);
    TRscombase::Borra_Texto_Virtual();
    Config_Memoria_Vacia();
}

// Lines already waiting on the port are read without waiting out the line time-out for each.
TEST_F(PuertoPty, WaitingLinesAreReadWithoutTheTimeOut) {
    TProtocoloNMEA p;
    p.timeout_linea = 4000;
    const auto inicio = std::chrono::steady_clock::now();
    std::thread emisor([&] {
        for (int i = 0; i < 3; ++i) {
            a.Escribe("line " + std::to_string(i) + "\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    });
    std::vector<std::string> leidas;
    for (int i = 0; i < 3; ++i) {
        std::string linea;
        // The position starts at zero again for each line, along with an empty string.
        int pos = 0;
        ASSERT_TRUE(p.Lee_Linea(pa, linea, pos, e, true, 2, 1000)) << i;
        leidas.push_back(linea);
    }
    emisor.join();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
    // The line feed ends a line and is removed, while the carriage return stays in the text.
    EXPECT_EQ(leidas, (std::vector<std::string>{"line 0\r", "line 1\r", "line 2\r"}));
    // Each line came well inside one time-out; the old reads waited it out for every line.
    EXPECT_LT(ms, 4000);
}

}  // namespace
