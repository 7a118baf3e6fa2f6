// The Magellan protocol against a receiver simulator on a pseudo-terminal, written from the public
// PMGN protocol: listings end with PMGNCMD,END, acknowledged sentences wait for PMGNCSM.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/services/servicios.h"
#include "comms/gps/tests/pty_prueba.h"
#include "comms/magellan/protocolo_magellan.h"
#include "comms/tests/prueba_nmea.h"
#include "comms/tests/listas_prueba.h"
#include "comms/tests/puerto_grabador.h"
#include "comms/tests/simulador_pty.h"
#include "platform/puerto_serie.h"
#include "settings/config/config_puertos.h"

namespace {

// Plays the receiver's side on its own thread: Bucle reads one command at a time, answers from
// listados or version, and Envia holds back the next sentence until an acknowledgement comes where
// one is due. A test fills listados and version before Arranca, since these are read without a
// lock; Pon_Antes_Version is the way to change answers while the thread runs.
class TSimuladorMagellan : public TSimuladorPty {
  public:
    explicit TSimuladorMagellan(TPtyPrueba& p) : TSimuladorPty(p) {}
    // Bucle reads members of this class, and they are already destroyed when the base destructor
    // runs, so the thread has to be stopped here.
    ~TSimuladorMagellan() override { Para(); }

    // What each command answers: sentence bodies; "WAYPOINT" and "ROUTE" wait for acknowledgements.
    std::map<std::string, std::vector<std::string>> listados;
    // An empty string leaves the VERSION command without its answer.
    std::string version = "PMGNVER,1,MAP410,4.03";
    // The sentences sent before the version's answer; the test changes them while the thread runs.
    void Pon_Antes_Version(std::vector<std::string> v) {
        std::lock_guard<std::mutex> g(mtx);
        antes_version = std::move(v);
    }

  private:
    std::vector<std::string> antes_version;
    std::vector<std::string> Antes_Version() {
        // Returns a copy, so the lock is not held while the sentences are being written to the
        // terminal.
        std::lock_guard<std::mutex> g(mtx);
        return antes_version;
    }
    void Envia(const std::string& cuerpo, bool acuse) {
        pty.Escribe(Con_Checksum(cuerpo));
        if (!acuse) return;
        // Up to five lines are read while waiting, and those that are not a PMGNCSM are dropped.
        // After the fifth the simulator carries on, so a missing acknowledgement delays the
        // listing but does not hang the thread.
        for (int i = 0; i < 5; ++i)
            if (Linea(1000).compare(0, 8, "$PMGNCSM") == 0) return;
    }
    void Bucle() override {
        while (!fin) {
            const std::string l = Linea(100);
            if (l.compare(0, 9, "$PMGNCMD,") != 0) continue;
            // The command name ends at the next comma or at the checksum's asterisk:
            // "$PMGNCMD,TRACK,2*" gives "TRACK", and "$PMGNCMD,VERSION*" gives "VERSION".
            const std::string orden = l.substr(9, l.find_first_of(",*", 9) - 9);
            if (orden == "VERSION") {
                for (const std::string& s : Antes_Version()) Envia(s, false);
                if (!version.empty()) Envia(version, true);
            } else if (listados.count(orden)) {
                // Track sentences go out without waiting; in the other listings the wait applies
                // to PMGNWPL and PMGNRTE sentences, so anything else mixed in is sent straight
                // through.
                const bool acuse = orden != "TRACK";
                for (const std::string& s : listados[orden])
                    Envia(s, acuse && (s.compare(0, 7, "PMGNWPL") == 0 || s.compare(0, 7, "PMGNRTE") == 0));
                if (orden != "UNABLE") Envia("PMGNCMD,END", orden == "WAYPOINT");
            }
        }
    }
};

// A sentence as the simulator records it: with its checksum, without CR LF.
std::string Linea(const std::string& cuerpo) {
    const std::string s = Con_Checksum(cuerpo);
    // Con_Checksum ends the sentence with CR LF, and those two characters are cut off.
    return s.substr(0, s.size() - 2);
}

// Lists the element model would implement: what the protocol handed over.
struct TTracksPrueba : IListaTracksGPS, IReceptorTracksGPS {
    struct P {
        TPuntoCoord c;
        double t;
        bool continua;
    };
    std::vector<P> puntos;
    int Num_Tracks() const override { return 1; }
    int Num_Puntos(int) const override { return static_cast<int>(puntos.size()); }
    bool Punto(int, int i, TPuntoCoord& c, double& t) const override {
        c = puntos[static_cast<size_t>(i)].c;
        t = puntos[static_cast<size_t>(i)].t;
        return true;
    }
    // Downloads puts a point in beforehand and expects it gone, so this has to empty the list for
    // real.
    void Vacia_Track(int) override { puntos.clear(); }
    void Anyade_Punto_Tramo(int, const TPuntoCoord& c, double t, bool continua) override {
        puntos.push_back({c, t, continua});
    }
};
struct TRutasPrueba : IListaRutasGPS, IReceptorRutasGPS {
    std::vector<std::vector<std::string>> rutas;
    int Num_Rutas() const override { return static_cast<int>(rutas.size()); }
    void Anyade_Ruta(const TRuta& r) override {
        // The new route starts empty and takes its names through the same path as a continuation.
        // Amplia_Ultima_Ruta uses back(), so a route must have been added before it is called.
        rutas.emplace_back();
        Amplia_Ultima_Ruta(r);
    }
    // The body comes after the includes of baliza.h and ruta.h further down, because it uses the
    // members of TRuta and TBaliza.
    void Amplia_Ultima_Ruta(const TRuta& r) override;
};

class Magellan : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        // The scale is global to the process: zero removes the protocol's pauses here, and
        // TearDown puts 1.0 back for the tests that follow.
        Set_Escala_Pausas(0.0);
        ASSERT_FALSE(pty.ruta.empty());
        // Port index 6 is COM7, counting from zero. The setting must be written before Conecta,
        // which finds the pseudo-terminal through it.
        Config_EscribeString("LinuxSerial", "COM7", pty.ruta.c_str());
        TErrorPr e;
        ASSERT_TRUE(port.Conecta(4800, 6, 4800, e, ajustes));
    }
    void TearDown() override {
        sim.Para();
        port.Cierra();
        Set_Escala_Pausas(1.0);
        Config_Memoria_Vacia();
    }
    // The sentences of the simulator's record that start with the text.
    std::vector<std::string> Con(const char* inicio) {
        std::vector<std::string> r;
        for (const std::string& s : sim.Recibidas())
            if (s.compare(0, std::strlen(inicio), inicio) == 0) r.push_back(s);
        return r;
    }
    // Takes a plain function pointer, so the lambdas passed in cannot capture; they get the
    // protocol, context and port as arguments. An empty result means nothing was thrown, and
    // exceptions other than TErrorPr pass through and fail the test.
    std::string Falla(void (*f)(TProtocoloMagellan&, TContextoComm&, TPuertoCom&)) {
        try {
            f(p, ctx, port);
        } catch (const TErrorPr& e) {
            return e.Texto.c_str();
        }
        return "";
    }
    // Declared before sim, which keeps a reference to it: members are built in this order and
    // destroyed in reverse.
    TPtyPrueba pty;
    TSimuladorMagellan sim{pty};
    TConfigPuerto ajustes{nullptr};
    TPuertoGrabador port;
    TProtocoloMagellan p;
    TContextoComm ctx;
};

}  // namespace

#include "elements/waypoints/baliza.h"
#include "tracks/ruta.h"

void TRutasPrueba::Amplia_Ultima_Ruta(const TRuta& r) {
    for (int i = 0; i < r.Num_Balizas(); ++i)
        rutas.back().push_back(r.GetBaliza(i)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str());
}

TEST_F(Magellan, ConnectsAndIdentifies) {
    sim.Arranca();
    TIdentidadGPS id;
    TErrorPr e;
    ASSERT_TRUE(p.ConectaP(ctx, port, id, 0, false, e)) << e.Texto.c_str();
    EXPECT_STREQ(id.producto.c_str(), "MAP410 4.03");
    EXPECT_EQ(port.lineas.back(), plat::kPonDTR);
    const std::string ver = Con_Checksum(sim.version);
    // The acknowledgement must carry the checksum of the sentence it answers, the two hex digits
    // after the asterisk.
    const std::string suma = ver.substr(ver.find('*') + 1, 2);
    // The acknowledgement is recorded by the simulator's thread, possibly after ConectaP has
    // returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Con("$PMGNCSM"), std::vector<std::string>{Linea("PMGNCSM," + suma)});
    EXPECT_EQ(Con("$PMGNCMD").size(), 3u);  // STOP, HANDON, VERSION

    TPuertoGrabador usb;
    usb.indice_pedido = kPuertoUSB;
    EXPECT_FALSE(p.ConectaP(ctx, usb, id, 0, false, e));
}

TEST_F(Magellan, IdentificationWithoutAnAnswer) {
    sim.version.clear();
    // Eight sentences that are not a version still prove that a receiver is there: identification
    // succeeds with an empty product. Once they are removed, the same call fails.
    sim.Pon_Antes_Version(std::vector<std::string>(8, "GPGGA,1"));
    sim.Arranca();
    TIdentidadGPS id;
    TErrorPr e;
    EXPECT_TRUE(p.Identifica(ctx, id, port, false, 0, e));
    EXPECT_TRUE(id.producto.IsEmpty());
    sim.Pon_Antes_Version({});
    EXPECT_FALSE(p.Identifica(ctx, id, port, false, 0, e));  // silent for two reads
}

TEST_F(Magellan, Downloads) {
    sim.listados["WAYPOINT"] = {"PMGNWPL,4807.038,N,01131.000,E,100,M,WPT1,first,a",
                                "PMGNWPL,4808.000,N,01132.000,E,200,F,WPT2,second,a",
                                "PMGNWPL,4809.000,N,01133.000,E,0,M,WPT3,,a"};
    // Two sentences of the same route, the second continuing the first, must end up as one route
    // of three names.
    sim.listados["ROUTE"] = {"PMGNRTE,2,1,c,1,WPT1,a,WPT2,a", "PMGNRTE,2,2,c,1,WPT3,a"};
    // The first two points are 60 s apart and stay in one segment; the third comes 601 s after the
    // second and opens another.
    sim.listados["TRACK"] = {"PMGNTRK,4807.038,N,01131.000,E,100,M,101500.00,A,,050109",
                             "PMGNTRK,4807.040,N,01131.000,E,101,M,101600.00,A,,050109",
                             "PMGNTRK,4807.050,N,01131.000,E,102,M,102601.00,A,,050109"};
    sim.Arranca();
    TBalizasPrueba b;
    p.Recibe_Balizas(ctx, b, port);
    ASSERT_EQ(b.b.size(), 3u);
    EXPECT_EQ(b.b[1].first, "WPT2");
    // 4807.038 is 48 degrees and 7.038 minutes, and 7.038 / 60 = 0.1173.
    EXPECT_NEAR(b.b[0].second.Lat_Grados(), 48.1173, 1e-6);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Con("$PMGNCSM").size(), 4u);  // each waypoint and the END

    TRutasPrueba r;
    p.Recibe_Rutas(ctx, r, port);
    ASSERT_EQ(r.rutas.size(), 1u);
    EXPECT_EQ(r.rutas[0], (std::vector<std::string>{"WPT1", "WPT2", "WPT3"}));

    TTracksPrueba t;
    t.puntos.push_back({});
    p.Recibe_Tracks(ctx, t, port, false, 0);
    ASSERT_EQ(t.puntos.size(), 3u);
    EXPECT_TRUE(t.puntos[1].continua);
    EXPECT_FALSE(t.puntos[2].continua);  // 601 s after the previous point
    EXPECT_EQ(Con("$PMGNCMD,TRACK,2*").size(), 1u);
}

TEST_F(Magellan, UploadsAndDeletes) {
    sim.Arranca();
    TBalizasPrueba b;
    TPuntoCoord c;
    // Longitude comes first in this constructor: the sentences below show 48.25 as 4815.000,N and
    // 11.5 as 01130.000,E.
    TPuntoGrados g(11.5, 48.25, 0);
    c.Grados_a_Coord(g);
    c.altura = 10;
    b.b.emplace_back("Casa", c);
    p.Envia_Balizas(ctx, b, port);
    TTracksPrueba t;
    // 1231150502 is 2009-01-05 10:15:02 UTC, which the sentence carries as 101502.00 and 050109.
    t.puntos.push_back({c, 1231150502.0, true});
    p.Envia_Track(ctx, t, port);
    p.Borra_Balizas(port);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The name goes out in capitals, "Casa" as CASA.
    EXPECT_EQ(Con("$PMGNWPL"),
              std::vector<std::string>{Linea("PMGNWPL,4815.000,N,01130.000,E,10,M,CASA,,ai")});
    EXPECT_EQ(Con("$PMGNTRK"), std::vector<std::string>{Linea("PMGNTRK,4815.000,N,01130.000,E,10,M,101502.00,"
                                                              "A,,050109")});
    // The whole list is compared, so this also checks that the two uploads send no PMGNCMD of
    // their own.
    EXPECT_EQ(Con("$PMGNCMD"), std::vector<std::string>{Linea("PMGNCMD,DELETE,WAYPOINT")});
}

TEST_F(Magellan, Failures) {
    // Nineteen valid sentences of another type: the download has to give up with an error, not
    // return an empty list, and keep an unexpected line for diagnosis.
    sim.listados["WAYPOINT"].assign(19, "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    sim.Arranca();
    EXPECT_EQ(Falla([](TProtocoloMagellan& p, TContextoComm& c, TPuertoCom& port) {
                  TBalizasPrueba b;
                  p.Recibe_Balizas(c, b, port);
              }),
              "Error reading waypoints, there are no messages of type PMGNWPL");
    EXPECT_FALSE(Ultima_Linea_Inesperada().IsEmpty());
}

TEST_F(Magellan, Unable) {
    // A refusal in place of the listing must surface as an error whose text is the refusal itself.
    sim.listados["WAYPOINT"] = {"PMGNCMD,UNABLE"};
    sim.Arranca();
    EXPECT_EQ(Falla([](TProtocoloMagellan& p, TContextoComm& c, TPuertoCom& port) {
                  TBalizasPrueba b;
                  p.Recibe_Balizas(c, b, port);
              }),
              "PMGNCMD,UNABLE");
}
