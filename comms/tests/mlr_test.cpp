// The MLR protocols against a receiver simulator on a pseudo-terminal: "$PMLR" commands answered,
// binary blocks sent only once the line runs at the commanded rate, NMEA-mode sentence streams.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <cmath>
#include <fstream>
#include <mutex>
#include <thread>

#include "base/services/servicios.h"
#include "base/tests/orden_prueba.h"
#include "comms/gps/tests/pty_prueba.h"
#include "comms/mlr/comandos_mlr.h"
#include "comms/mlr/protocolo_mlr.h"
#include "comms/tests/prueba_nmea.h"
#include "comms/tests/listas_prueba.h"
#include "comms/tests/puerto_grabador.h"
#include "comms/tests/simulador_pty.h"
#include "base/services/texto_formato.h"
#include "elements/waypoints/baliza.h"
#include "geodesy/datums.h"
#include "platform/puerto_serie.h"
#include "settings/config/config_puertos.h"
#include "tracks/ruta.h"

namespace {

// Big-endian bytes.
std::string Be(uint32_t v, int n) {
    std::string s;
    // Goes from the highest byte wanted down to the lowest: Be(500, 2) gives 01 F4. With n below 4
    // the upper bits are dropped; n must not exceed 4, as a shift by 32 bits or more is undefined.
    for (int i = n - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
int32_t Semicirculos(double grados) {
    // Half a turn is 2^31 units, so 45 degrees gives 536870912 and -90 gives -1073741824. The
    // range is -180 up to but not including 180, because +180 would be 2^31, one more than int32_t
    // holds.
    return static_cast<int32_t>(std::lround(grados / 180.0 * 2147483648.0));
}

std::string Inicio(char tipo) {
    // The length is given because the literal holds a zero byte that would otherwise end it.
    // "\x01" and "DEBUT" are separate literals since a hex escape takes every hex digit that
    // follows, and D, E and B are such digits.
    return std::string("\x8B\x00", 2) + tipo + "\x01" + "DEBUT" + std::string(4, '\0');
}
std::string Fin(char tipo, int paquete) {
    // "FIN" is kept apart from "\x01" for the same reason, F being a hex digit. This block has no
    // zero bytes at its end, unlike the other two kinds.
    return std::string("\x8B") + static_cast<char>(paquete) + tipo + "\x01" + "FIN";
}
std::string Datos(char tipo, int paquete, const std::vector<std::string>& registros) {
    // After the type come 01, a zero byte and the number of records. The count is a single byte,
    // so a block can describe at most 255 of them.
    std::string s = std::string("\x8B") + static_cast<char>(paquete) + tipo + "\x01" + '\0' +
                    static_cast<char>(registros.size());
    for (const std::string& r : registros) s += r;
    return s + std::string(4, '\0');
}
// A track record: seconds since 1980-01-06, altitude bytes, the segment nibble.
std::string Punto(int numero, uint32_t segundos, double lat, double lon, const std::string& altura,
                  int flag) {
    // The record takes 18 bytes: 2 for the number, 4 for the time, 4 for each coordinate, 3 for
    // the altitude and 1 for the flag. The caller must pass exactly three altitude bytes, or
    // everything after them shifts.
    return Be(static_cast<uint32_t>(numero), 2) + Be(segundos, 4) +
           Be(static_cast<uint32_t>(Semicirculos(lat)), 4) + Be(static_cast<uint32_t>(Semicirculos(lon)), 4) +
           altura + static_cast<char>(flag);
}
std::string Baliza(const std::string& nombre6, double lat, double lon) {
    // The record takes 22 bytes, which holds only if nombre6 is exactly six characters, padding
    // included. The altitude is fixed at 0x64, that is 100 tenths of a metre, read back as 10 m.
    return nombre6 + std::string(4, '\0') + Be(static_cast<uint32_t>(Semicirculos(lat)), 4) +
           Be(static_cast<uint32_t>(Semicirculos(lon)), 4) + std::string("\x00\x00\x64", 3) + '\0';
}

// Answers the commands on its own thread and notes the rate the port had at each one. A
// pseudo-terminal passes bytes whatever the rate, so a wrong rate would go unnoticed unless the
// simulator looked at the terminal's settings itself. The answers are plain members read without a
// lock: set them before Arranca.
class TSimuladorMLR : public TSimuladorPty {
  public:
    explicit TSimuladorMLR(TPtyPrueba& p) : TSimuladorPty(p) {}
    // The thread runs this class's Bucle on this class's members, so it must end before they are
    // destroyed.
    ~TSimuladorMLR() override { Para(); }
    // The line rate at each end-of-transfer command, and at each block command once served.
    std::vector<speed_t> Velocidades() {
        std::lock_guard<std::mutex> l(mtx);
        return velocidades;
    }

    std::string identidad = "PMLR,IDGPS,01,SP24XC 2.70,VL1,12345";
    std::string bloques_track, bloques_balizas;
    std::vector<std::string> flujo;  // sentence bodies sent after the first end-of-transfer command
    bool al_arrancar = false;        // ... or at once, as a receiver listing its routes does

  private:
    // Lines are kept with the line rate once answered.
    void Apunta(const std::string&) override {}
    speed_t Velocidad() const {
        termios t{};
        // The protocol's port is open on the slave side, so the rate it sets can be read from
        // there.
        tcgetattr(pty.esclavo, &t);
        return cfgetospeed(&t);
    }
    void Con_Velocidad(const std::string& l, speed_t v) {
        // Both lists grow under one lock, which keeps entry i of velocidades belonging to entry i
        // of recibidas.
        std::lock_guard<std::mutex> g(mtx);
        recibidas.push_back(l);
        velocidades.push_back(v);
    }
    // The blocks go out once the port has switched to the commanded rate.
    void Bloques(const std::string& l, const std::string& bytes, speed_t v) {
        // Waits for the switch for up to 100 times 20 ms, about two seconds.
        for (int i = 0; i < 100 && Velocidad() != v; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The line is recorded even if the rate never changed, so a test sees the rate that was
        // really in force; in that case no blocks are sent.
        Con_Velocidad(l, Velocidad());
        if (Velocidad() != v) return;
        // The port purges itself once switched.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pty.Escribe(bytes);
    }
    void Bucle() override {
        // True until the first end-of-transfer command. The protocols send that command again when
        // they finish, and the list must not be sent a second time then.
        bool primera_fin = true;
        if (al_arrancar) {
            for (const std::string& s : flujo) pty.Escribe(Con_Checksum(s));
            // The list has already gone out, so the first end-of-transfer command must not repeat
            // it.
            primera_fin = false;
        }
        while (!fin) {
            const std::string l = Linea(100);
            // Nothing arrived within this read; going round again lets the loop notice fin.
            if (l.empty()) continue;
            if (l == "$PMLR,06,00,02A9") {
                Con_Velocidad(l, Velocidad());
                // After the end-of-transfer command and the purge that follows it.
                if (primera_fin && !flujo.empty()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    for (const std::string& s : flujo) pty.Escribe(Con_Checksum(s));
                }
                primera_fin = false;
            } else if (l == "$PMLR,26,01,01,0339") {
                Con_Velocidad(l, Velocidad());
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                pty.Escribe(Con_Checksum(identidad));
            } else if (l == "$PMLR,24,02,0101,0399" || l == "$PMLR,24,02,0100,0398") {
                // Character 15 is the last digit of the third field: "0101" asks for 38400 and
                // "0100" for 19200. The waypoint command below uses the same position.
                Bloques(l, bloques_track, l[15] == '1' ? B38400 : B19200);
            } else if (l == "$PMLR,24,02,0301,039B" || l == "$PMLR,24,02,0300,039A") {
                Bloques(l, bloques_balizas, l[15] == '1' ? B38400 : B19200);
            } else {
                // Commands without an answer are still recorded, so that tests can check that they
                // were sent and at what rate.
                Con_Velocidad(l, Velocidad());
            }
        }
    }
    std::vector<speed_t> velocidades;
};

struct TTracksMlr : IListaTracksGPS, IReceptorTracksGPS {
    struct P {
        TPuntoCoord c;
        double t;
        bool continua;
    };
    std::vector<P> puntos;
    // Handed over by Nombre_Track; the protocol shifts the times of the track with one particular
    // name.
    std::string nombre;
    void Vacia_Track(int) override { puntos.clear(); }
    void Anyade_Punto_Tramo(int, const TPuntoCoord& c, double t, bool continua) override {
        puntos.push_back({c, t, continua});
    }
    DString Nombre_Track(int) const override { return DString(nombre.c_str()); }
};
struct TRutasMlr : IListaRutasGPS, IReceptorRutasGPS {
    std::vector<std::vector<std::string>> rutas;
    void Anyade_Ruta(const TRuta& r) override {
        // The route must exist before Amplia_Ultima_Ruta runs, as that writes to rutas.back().
        rutas.emplace_back();
        Amplia_Ultima_Ruta(r);
    }
    void Amplia_Ultima_Ruta(const TRuta& r) override {
        for (int i = 0; i < r.Num_Balizas(); ++i)
            rutas.back().push_back(r.GetBaliza(i)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str());
    }
};

TPuntoCoord Punto_Grados(double lat, double lon) {
    TPuntoCoord c;
    // The arguments swap places here: this helper takes latitude first, TPuntoGrados longitude
    // first.
    TPuntoGrados g(lon, lat, 0);
    c.Grados_a_Coord(g);
    return c;
}

// Another receiver as COM8, for the cases of a table: set up its simulator, then connect.
struct TOtroReceptor {
    // Must stay ahead of sim, which refers to it from construction to destruction.
    TPtyPrueba pty;
    TSimuladorMLR sim{pty};
    TConfigPuerto ajustes{nullptr};
    TPuertoGrabador port;
    ~TOtroReceptor() {
        sim.Para();
        port.Cierra();
    }
    bool Conecta(int transferencia) {
        // Port index 7 is COM8. Each call points that setting at its own pseudo-terminal, so a
        // second receiver in the same test replaces the first one's entry.
        Config_EscribeString("LinuxSerial", "COM8", pty.ruta.c_str());
        // From here on the thread reads the simulator's answers, so they must be filled in before
        // Conecta is called.
        sim.Arranca();
        TErrorPr e;
        return port.Conecta(4800, 7, transferencia, e, ajustes);
    }
};

// Seconds since 1980-01-06 of 2009-01-05 10:15:00 UTC.
constexpr uint32_t kSegundos = 1231150500u - 315964800u;

class MLR : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        // The receivers' own pauses: a command must leave before the port is purged, also on a
        // loaded machine.
        Set_Escala_Pausas(1.0);
        ASSERT_FALSE(pty.ruta.empty());
        Config_EscribeString("LinuxSerial", "COM7", pty.ruta.c_str());
        TErrorPr e;
        // 57600 is the transfer rate asked for; the binary track test checks that 38400 is what is
        // used.
        ASSERT_TRUE(port.Conecta(4800, 6, 57600, e, ajustes));
    }
    void TearDown() override {
        sim.Para();
        port.Cierra();
        Set_Escala_Pausas(1.0);
        Config_Memoria_Vacia();
    }
    // A template, so the lambdas can capture the test's own lists and ports. Port failures get the
    // prefix "port: ", which keeps them from passing for a protocol error with the same text; an
    // empty result means nothing was thrown.
    template <class F>
    std::string Falla(F f) {
        try {
            f();
        } catch (const TErrorPr& e) {
            return e.Texto.c_str();
        } catch (const TXErrorRScom& e) {
            return std::string("port: ") + e.Mensaje().c_str();
        }
        return "";
    }
    std::vector<speed_t> Velocidades_De(const std::string& linea) {
        std::vector<speed_t> r;
        // The lines are taken before the rates. The simulator may add entries between the two
        // calls, but both lists grow together, so v has at least as many entries as l and v[i]
        // exists.
        const auto l = sim.Recibidas();
        const auto v = sim.Velocidades();
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i] == linea) r.push_back(v[i]);
        return r;
    }
    TPtyPrueba pty;
    TSimuladorMLR sim{pty};
    TConfigPuerto ajustes{nullptr};
    TPuertoGrabador port;
    TProtocoloMLR p;
    TContextoComm ctx;
};

TEST_F(MLR, IdentifiesTheReceiver) {
    // The literal is split after "\xFF" because a, b and c would be read as more hex digits.
    sim.identidad =
        "PMLR,IDGPS,01,SP24XC 2.70,\xFF"
        "abc,12345,VL1,21/01/02";
    sim.Arranca();
    TIdentidadGPS id;
    TErrorPr e;
    ASSERT_TRUE(p.Identifica(ctx, id, port, false, 0, e)) << e.Texto.c_str();
    // The product joins the model, the VL1 field and the date, although the serial number stands
    // before the last two. The field starting with FF is not taken as a user name.
    EXPECT_STREQ(id.producto.c_str(), "SP24XC 2.70 VL1 21/01/02");
    EXPECT_STREQ(id.serie.c_str(), "12345");
    EXPECT_TRUE(id.usuario.IsEmpty());
    EXPECT_NE(std::find(port.lineas.begin(), port.lineas.end(), plat::kPonDTR), port.lineas.end());
    port.identidad = id.producto;
    EXPECT_TRUE(p.Admite_Recibir_Balizas(&port, 0));
    // Reception of waypoints is decided by the product text held in the port, and this one,
    // without the SP24 in front, is refused.
    port.identidad = "XC 2.70";
    EXPECT_FALSE(p.Admite_Recibir_Balizas(&port, 0));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The request for identity is framed by two end-of-transfer commands. The comparison covers
    // the full record, so an extra or reordered command fails too.
    const std::vector<std::string> esperado = {"$PMLR,06,00,02A9", "$PMLR,26,01,01,0339", "$PMLR,06,00,02A9"};
    EXPECT_EQ(sim.Recibidas(), esperado);
}

TEST_F(MLR, IdentificationFailures) {
    struct Caso {
        const char* respuesta;
        const char* error;
    } casos[] = {{"PMLR,IDGPX,01,SP24XC", "Error MLR-16"}, {"PMLR,IDGPS,01", "Error MLR-18 > 3"}};
    for (const Caso& c : casos) {
        // A new receiver for each case, so no bytes or line settings are left over from the
        // previous one.
        TOtroReceptor o;
        o.sim.identidad = c.respuesta;
        ASSERT_TRUE(o.Conecta(4800));
        TIdentidadGPS id;
        TErrorPr e;
        EXPECT_FALSE(p.Identifica(ctx, id, o.port, false, 0, e));
        EXPECT_STREQ(e.Texto.c_str(), c.error);
    }
}

TEST_F(MLR, BinaryTrackAt38400AndBackAt4800) {
    // Two stray bytes before the first header are skipped; the second point starts a segment.
    sim.bloques_track =
        std::string("\x01\x02", 2) + Inicio('T') +
        Datos('T', 1,
              {Punto(0, kSegundos, 48.25, 11.5, std::string("\x00\x01\xF4", 3), 1),
               Punto(1, kSegundos + 10, 48.26, 11.5, std::string("\xFF\xFF\xF6", 3), 0)}) +
        Datos('T', 2, {Punto(2, kSegundos + 20, -33.5, -70.25, std::string("\x00\x00\x00", 3), 1)}) +
        Fin('T', 3);
    sim.Arranca();
    TTracksMlr t;
    // The name must be set before the download, because the time correction checked below depends
    // on it.
    t.nombre = kTrackRetrasadoMLR;
    ASSERT_EQ(Falla([&] { p.Recibe_Tracks(ctx, t, port, false, 2); }), "");
    ASSERT_EQ(t.puntos.size(), 3u);
    EXPECT_NEAR(t.puntos[0].c.Lat_Grados(), 48.25, 1e-6);
    EXPECT_NEAR(t.puntos[2].c.Lon_Grados(), -70.25, 1e-6);
    // Altitudes are signed 24-bit tenths of a metre: 00 01 F4 is 500, so 50 m, and FF FF F6 is
    // -10, so -1 m.
    EXPECT_FLOAT_EQ(t.puntos[0].c.altura, 50.0f);
    EXPECT_FLOAT_EQ(t.puntos[1].c.altura, -1.0f);
    // The record's last byte is 1 for a point that continues the segment and 0 for one that starts
    // a new one.
    EXPECT_TRUE(t.puntos[0].continua);
    EXPECT_FALSE(t.puntos[1].continua);
    // This track name's log runs 13 s late.
    EXPECT_DOUBLE_EQ(t.puntos[0].t, 1231150500.0 - 13);
    EXPECT_EQ(port.baudios, 4800);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // 57600 is taken as 38400; the blocks came at 38400, the end of the transfer at 4800.
    EXPECT_EQ(Velocidades_De("$PMLR,24,02,0101,0399"), std::vector<speed_t>{B38400});
    EXPECT_EQ(Velocidades_De("$PMLR,58,03,2,0311"), std::vector<speed_t>{B4800});
    // One end-of-transfer command opens the exchange and one closes it; the closing one must go
    // out after the return to 4800, or a real receiver could not read it.
    const auto fin = Velocidades_De("$PMLR,06,00,02A9");
    ASSERT_EQ(fin.size(), 2u);
    EXPECT_EQ(fin.back(), B4800);
}

TEST_F(MLR, BlockErrors) {
    // The text expected when the line goes silent, here in the middle of a block that stops after
    // "FX". The table keeps a pointer into this string, so it must outlive the loop.
    const std::string linea1 = Texto_Idioma("Comunicaciones", 1).c_str();
    struct Caso {
        std::string bytes;
        const char* error;
    } casos[] = {
        // Stray bytes before a later header are not skipped.
        {Inicio('T') + "\x01\x02" + Fin('T', 1), "Error MLR-1"},
        {Inicio('T') + std::string("\x8B\x01T\x03\x00\x01", 6), "Error MLR-4"},
        {Inicio('T') + std::string("\x8B\x01T\x01\x05\x01", 6), "Error MLR-5"},
        {Inicio('T') + std::string("\x8B\x01T\x01\x00\x03", 6) + std::string(57, '\0'), "Error MLR-10"},
        {Inicio('T') + Inicio('T'), "Error MLR-12"},
        {Inicio('T') + std::string("\x8B\x01T\x01"
                                   "FX",
                                   6),
         linea1.c_str()},
    };
    // Each case spoils one thing after a valid start block: bytes ahead of the header, the byte
    // after the type (03), the next byte (05), a count of three followed by zeros, a second start
    // block, and a block cut short.
    for (const Caso& c : casos) {
        TOtroReceptor o;
        o.sim.bloques_track = c.bytes;
        ASSERT_TRUE(o.Conecta(38400));
        TTracksMlr t;
        EXPECT_EQ(Falla([&] { p.Recibe_Tracks(ctx, t, o.port, false, 0); }), c.error) << c.error;
        EXPECT_EQ(o.port.baudios, 4800) << c.error;  // the failed transfer still ended
    }
}

TEST_F(MLR, NoTrackStartHeader) {
    // A valid start block, but of type W where a track must begin with T.
    sim.bloques_track = Inicio('W');
    sim.Arranca();
    TTracksMlr t;
    const std::string e = Falla([&] { p.Recibe_Tracks(ctx, t, port, false, 0); });
    // Only the beginning is compared, as more text follows the number. The trailing space keeps a
    // longer number from matching.
    EXPECT_EQ(e.compare(0, 13, "Error MLR-11 "), 0) << e;
}

TEST_F(MLR, BinaryWaypointsAndUploadVerification) {
    sim.bloques_balizas = Inicio('W') +
                          Datos('W', 1, {Baliza("CASA\x19\x19", 48.25, 11.5), Baliza(" TORRE", 48.3, 11.6)}) +
                          Fin('W', 2);
    sim.Arranca();
    TBalizasPrueba b;
    ASSERT_EQ(Falla([&] { p.Recibe_Balizas(ctx, b, port); }), "");
    ASSERT_EQ(b.b.size(), 2u);
    // The two 19 bytes that fill the name up to six characters are removed, and so is the leading
    // space of " TORRE".
    EXPECT_EQ(b.b[0].first, "CASA");
    EXPECT_EQ(b.b[1].first, "TORRE");
    EXPECT_NEAR(b.b[1].second.Lon_Grados(), 11.6, 1e-6);
    EXPECT_FLOAT_EQ(b.b[1].second.altura, 10.0f);

    // An upload is read back: the waypoint within 10 m passes, one 50 m away fails.
    if (!ListaDatums().Existe_Datum(0)) {
        // Checking an upload needs datums, and the table is shared by the process, so it is loaded
        // only if no earlier test has done so.
        DString d;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DATUMS, d)) << d.c_str();
    }
    TBalizasPrueba enviadas;
    // The simulator does not store what is uploaded: every read-back returns the same CASA and
    // TORRE. An offset of 0.00003 degrees of latitude is about 3 m, and 0.0005 degrees about 55 m.
    // TORRE, which was not uploaded, does not make the check fail.
    enviadas.b.emplace_back("Casa", Punto_Grados(48.25003, 11.5));
    EXPECT_EQ(Falla([&] { p.Envia_Balizas(ctx, enviadas, port); }), "");
    enviadas.b[0].second = Punto_Grados(48.2505, 11.5);
    const std::string e = Falla([&] { p.Envia_Balizas(ctx, enviadas, port); });
    EXPECT_NE(e.find("\r\n(CASA:err="), std::string::npos) << e;
    // No waypoint of this name comes back, which gives a different message from a position that is
    // too far off.
    enviadas.b[0].first = "Otra";
    EXPECT_EQ(Falla([&] { p.Envia_Balizas(ctx, enviadas, port); }),
              Formatea_Texto(Texto_Idioma("Comunicaciones", 43).c_str(), {"OTRA"}).c_str());
}

TEST_F(MLR, NmeaModeTrackFromTR0000) {
    // Of the six sentences three are kept: the GPGGA and TR0005 come before TR0000 and are passed
    // over, and the second TR0000 shows that the list has started again and ends the download.
    sim.flujo = {"GPGGA,101500,4815.000,N,01130.000,E,1,08,0.9,545.4,M,46.9,M,,",
                 "GPWPL,4815.000,N,01130.000,E,TR0005 A 000100 101500 050109",
                 "GPWPL,4815.000,N,01130.000,E,TR0000 A 000100 101500 050109",
                 "GPWPL,4815.100,N,01130.000,E,TR0001 V 000110 101510 050109",
                 "GPWPL,4815.200,N,01130.000,E,TR0002 A 000120 101520 050109",
                 "GPWPL,4815.000,N,01130.000,E,TR0000 A 000100 101500 050109"};
    sim.Arranca();
    TProtocolo_MLR_Nmea n;
    TTracksMlr t;
    ASSERT_EQ(Falla([&] { n.Recibe_Tracks(ctx, t, port, false, 0); }), "");
    ASSERT_EQ(t.puntos.size(), 3u);
    // 4815.200 is 48 degrees and 15.2 minutes, and 15.2 / 60 = 0.25333.
    EXPECT_NEAR(t.puntos[2].c.Lat_Grados(), 48.25333, 1e-5);
    EXPECT_FLOAT_EQ(t.puntos[1].c.altura, 110.0f);
    // TR0001 carries V where the others carry A, and that makes it start a segment.
    EXPECT_FALSE(t.puntos[1].continua);
}

TEST_F(MLR, NmeaModeTrackFailures) {
    struct Caso {
        std::vector<std::string> flujo;
        const char* error;
    } casos[] = {
        {std::vector<std::string>(11, "GPWPL,4815.000,N,01130.000,E,CASA  5Door---"),
         "No TR points received."},
        {{"GPWPL,4815.000,N,01130.000,E,TR0000 A 000100 101500 050109",
          "GPWPL,4815.000,N,01130.000,E,TR0002 A 000100 101500 050109"},
         "Error en el número de punto del track"},
    };
    // The first case offers eleven waypoints without a single track point; the second jumps from
    // TR0000 to TR0002, and the gap must stop the download instead of giving a track with a point
    // missing.
    for (const Caso& c : casos) {
        TOtroReceptor o;
        o.sim.flujo = c.flujo;
        ASSERT_TRUE(o.Conecta(4800));
        TProtocolo_MLR_Nmea n;
        TTracksMlr t;
        EXPECT_EQ(Falla([&] { n.Recibe_Tracks(ctx, t, o.port, false, 0); }), c.error);
    }
}

TEST_F(MLR, RoutesAndARouteInTrackMode) {
    // The second A1 tells the protocol that the list has come round and the route is complete. The
    // empty places after A2 in the GPRTE sentence must not become waypoints.
    sim.flujo = {"GPWPL,4815.000,N,01130.000,E,A1    5one---", "GPWPL,4816.000,N,01130.000,E,A2    5two---",
                 "GPRTE,1,1,C,03,A1,A2,,,", "GPWPL,4815.000,N,01130.000,E,A1    5one---"};
    sim.al_arrancar = true;
    sim.Arranca();
    TRutasMlr r;
    ASSERT_EQ(Falla([&] { p.Recibe_Rutas(ctx, r, port); }), "");
    ASSERT_EQ(r.rutas.size(), 1u);
    EXPECT_EQ(r.rutas[0], (std::vector<std::string>{"A1", "A2"}));

    TOtroReceptor o;
    // A TR0000 name means the receiver is listing a track, so the route download stops with advice
    // on the mode to choose.
    o.sim.flujo = {"GPWPL,4815.000,N,01130.000,E,TR0000 A 000100 101500 050109"};
    o.sim.al_arrancar = true;
    ASSERT_TRUE(o.Conecta(4800));
    EXPECT_EQ(Falla([&] { p.Recibe_Rutas(ctx, r, o.port); }),
              "Data not received. Put GPS in mode modo 'WPT+RUTAS'");

    // A receiver that falls silent before its list starts over ends the download with the
    // silence's message, and its waypoints so far make no route.
    TOtroReceptor mudo;
    mudo.sim.flujo = {"GPWPL,4815.000,N,01130.000,E,A1    5one---"};
    mudo.sim.al_arrancar = true;
    ASSERT_TRUE(mudo.Conecta(4800));
    TRutasMlr ninguna;
    EXPECT_EQ(Falla([&] { p.Recibe_Rutas(ctx, ninguna, mudo.port); }), Texto_Idioma("Comunicaciones", 1).c_str());
    EXPECT_TRUE(ninguna.rutas.empty());
}

// The uploaded WPL sentences carry the waypoints' positions as gpsbabel's NMEA reader takes them,
// and a route upload ends in its RTE sentences.
TEST_F(MLR, UploadedSentencesReadByGpsbabel) {
    ASSERT_EQ(system("gpsbabel -V >/dev/null 2>&1"), 0) << "gpsbabel is needed";
    sim.Arranca();
    TBalizasPrueba b;
    b.b.emplace_back("Casa", Punto_Grados(48.125, 11.65));
    b.b.emplace_back("Sur", Punto_Grados(-33.5, -70.25));
    TProtocolo_MLR_Nmea n;
    ASSERT_EQ(Falla([&] { n.Envia_Balizas(ctx, b, port); }), "");
    // Presents the waypoint list as a route. It holds a reference, so b has to outlive it, and
    // later changes to b would show in the route.
    struct TRutaPrueba : IRutaGPS {
        TBalizasPrueba& b;
        explicit TRutaPrueba(TBalizasPrueba& x) : b(x) {}
        int Num_Puntos() const override { return b.Num_Balizas(); }
        bool Punto(int i, DString& nombre, TPuntoCoord& p) const override { return b.Baliza(i, nombre, p); }
    } ruta(b);
    ASSERT_EQ(Falla([&] { n.Envia_Ruta(ctx, ruta, port); }), "");
    // Gives the simulator's thread time to record the last sentences before they are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<std::string> wpl, rte;
    for (const std::string& l : sim.Recibidas()) {
        if (l.compare(0, 6, "$GPWPL") == 0) wpl.push_back(l);
        if (l.compare(0, 6, "$GPRTE") == 0) rte.push_back(l);
    }
    // Two from the waypoint upload and two more from the route upload, which sends its waypoints
    // before the GPRTE sentence.
    ASSERT_EQ(wpl.size(), 4u);
    ASSERT_EQ(rte.size(), 1u);
    EXPECT_EQ(rte[0].substr(0, 22), "$GPRTE,1,1,C,00,CASA,S");
    // A name of this process's own, removed once gpsbabel has read it.
    const std::string fichero = ::testing::TempDir() + "mlr_wpl_" + std::to_string(getpid()) + ".nmea";
    {
        // The inner block closes the stream, so the file is completely written before gpsbabel
        // opens it.
        std::ofstream f(fichero);
        // The recorded lines have lost their CR LF, so it is put back. The first two are those of
        // the waypoint upload.
        f << wpl[0] << "\r\n" << wpl[1] << "\r\n";
    }
    const std::string csv =
        Ejecuta_Orden("gpsbabel -i nmea -f " + fichero + " -o unicsv,fields=lat+lon -F - 2>&1");
    std::remove(fichero.c_str());
    // The positions are whole thousandths of a minute, for example 48.125 as 4807.500, so nothing
    // is lost in the sentence and all six decimals can be compared. The southern and western point
    // checks the signs.
    for (const char* v : {"48.125000", "11.650000", "-33.500000", "-70.250000"})
        EXPECT_NE(csv.find(v), std::string::npos) << v << "\n" << csv;
}

}  // namespace
