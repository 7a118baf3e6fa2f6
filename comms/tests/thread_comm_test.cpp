// The operation runner over pseudo-terminals mapped by ZELNOR_COM<n>: the search for an unknown
// receiver's port, rate and protocol, the clock from the receiver and the codes without work.
#include <gtest/gtest.h>

#include <termios.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/services/servicios.h"
#include "comms/gps/mensaje_nmea.h"
#include "comms/gps/tests/pty_prueba.h"
#include "comms/threads/comunicacion_gps.h"
#include "engine/dispositivo/energia_pantalla.h"
#include "platform/clock.h"
#include "platform/threads.h"
#include "tracks/vol_gps.h"

namespace {

// Runs the operation thread in the calling thread against simulated receivers and checks the
// report, the settings entry, the clock and the port it leaves behind. A receiver writes to the
// master of a pseudo-terminal, whose slave path is put in ZELNOR_COM<n>; the code under test opens
// that path as a serial port and sets its rate. The fixture supplies an in-memory configuration,
// shortened pauses and one settings entry, reached through a global pointer. The mapping must be
// in the environment before Run or the facade is called, and the receiver must outlive that call.
// Ports count from 0 while the variables count from 1, so ZELNOR_COM4 is port 3.
std::string Lee_Fichero_Comm(const std::string& n) {
    std::ifstream f(std::string(QUORV_TEST_DATA) + "/" + n, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

// The body comes without "$" and "*", because the checksum is taken over exactly this text and the
// frame is added afterwards. The suffix takes four bytes of the buffer: the asterisk, two hex
// digits and the final zero.
std::string Sentencia(const std::string& cuerpo) {
    char b[8];
    std::snprintf(b, sizeof b, "*%02X", TMensajeNMEA::Calcula_Checksum(cuerpo.c_str(), -1));
    return "$" + cuerpo + b + "\r\n";
}

// A receiver on a pty that speaks (a stream, over and over, or a number of its bytes once) only
// while the line is set to its rate.
class Receptor {
  public:
    // With una_vez other than 0 the thread writes that many bytes once, at the first moment the
    // rate matches, and ends. With 0 it loops over flujo, which must then not be empty because pos
    // is taken modulo its size. The thread starts in the constructor's body, when all the members
    // it uses already exist.
    Receptor(std::string flujo, speed_t velocidad, size_t una_vez = 0) : flujo_(std::move(flujo)) {
        hilo_ = std::thread([this, velocidad, una_vez] {
            size_t pos = 0;
            while (!fin_) {
                // The line settings belong to the terminal, not to a descriptor, so a rate set by
                // whoever opened the path is visible through this slave descriptor. It is read
                // again on each turn because a search changes it while the thread runs.
                termios t{};
                tcgetattr(pty.esclavo, &t);
                if (cfgetospeed(&t) == velocidad) {
                    if (una_vez) {
                        pty.Escribe(flujo_.substr(0, una_vez));
                        return;
                    }
                    // The last piece of a turn is shorter and then pos returns to the start: a
                    // stream of 300 bytes goes out as 128, 128 and 44.
                    const size_t k = std::min<size_t>(128, flujo_.size() - pos);
                    pty.Escribe(flujo_.substr(pos, k));
                    pos = (pos + k) % flujo_.size();
                }
                plat::Duerme(5);
            }
        });
    }
    // The join comes before the members are destroyed, since the thread uses pty and flujo_ until
    // it ends. It also holds for a thread that has already returned after its single write.
    ~Receptor() {
        fin_ = true;
        hilo_.join();
    }
    TPtyPrueba pty;

  private:
    std::string flujo_;
    std::atomic<bool> fin_{false};
    std::thread hilo_;
};

// The settings hook reads this pointer at the moment of each call, so SetUp aims it at the
// fixture's entry before installing the hook.
TConfigPuerto* g_entrada_comm = nullptr;

struct TVectorTracks : IListaTracksGPS {
    VectorP<TVolGPS> v;
    VectorP<TVolGPS>* Vector_Tracks() override { return &v; }
};

class Runner : public ::testing::Test {
  protected:
    // The variables are cleared first so that a mapping from the shell or from an earlier test
    // cannot offer a port that this test did not set up. The hook knows slot 0 and gives null for
    // other slots.
    void SetUp() override {
        Config_Memoria_Vacia();
        Config_EscribeInt("Com", "Comm_NNEA_Timeout", 300);
        Set_Escala_Pausas(0.1);
        for (int i = 0; i < 12; ++i) unsetenv(("ZELNOR_COM" + std::to_string(i)).c_str());
        entrada.puerto = 0;
        entrada.nombre_protocolo = "NMEA";
        g_entrada_comm = &entrada;
        Set_Acceso_Ajustes_Puertos({[](int s) { return s == 0 ? g_entrada_comm : nullptr; }, [] {}});
        Set_Descriptores_GPS([](std::vector<DString>&) {});
        Inicia_Protocolos();
    }
    // These settings are global to the process and would reach the next test; the clock is
    // restored because an operation may have moved it.
    void TearDown() override {
        Libera_Protocolos();
        Set_Acceso_Ajustes_Puertos({});
        Set_Descriptores_GPS(nullptr);
        Set_Escala_Pausas(1.0);
        plat::Restablece_Reloj();
        for (int i = 0; i < 12; ++i) unsetenv(("ZELNOR_COM" + std::to_string(i)).c_str());
        Config_Memoria_Vacia();
    }
    // Run is called directly, without a second thread, so r is complete when it returns. The
    // result travels as the operation's data pointer.
    TResultadoAutoDetect Detecta() {
        TResultadoAutoDetect r;
        TInformeComm informe;
        TThreadComm t(&informe, 25, &r, 0);
        t.Run();
        return r;
    }
    TConfigPuerto entrada{nullptr};
};

// Each receiver lives in its own block: the first is joined and its terminal closed before the
// second takes over the same variable.
TEST_F(Runner, AutoDetectionFindsPortRateAndProtocol) {
    {
        Receptor nmea(Lee_Fichero_Comm("bu353s4.log"), B4800);
        setenv("ZELNOR_COM4", nmea.pty.ruta.c_str(), 1);
        const TResultadoAutoDetect r = Detecta();
        ASSERT_TRUE(r.encontrado) << r.error.c_str();
        EXPECT_EQ(r.puerto, 3);
        EXPECT_EQ(r.baudios, 4800);
        EXPECT_STREQ(r.protocolo.c_str(), "NMEA");
    }
    {
        const std::string sirf = Lee_Fichero_Comm("sirfstarv.log");
        // Bytes before the first A0, with which a SiRF frame starts (A0 A2), are dropped so that
        // the stream opens in binary. If the capture had no such byte, substr would throw
        // out_of_range and the test would fail.
        Receptor binario(sirf.substr(sirf.find('\xA0')), B9600);
        setenv("ZELNOR_COM4", binario.pty.ruta.c_str(), 1);
        const TResultadoAutoDetect r = Detecta();
        ASSERT_TRUE(r.encontrado) << r.error.c_str();
        EXPECT_EQ(r.puerto, 3);
        EXPECT_EQ(r.baudios, 9600);
        EXPECT_STREQ(r.protocolo.c_str(), "Sirf");
    }
}

// The 39 bytes are the "$" and 38 characters of the body, so the text stops after the fix quality,
// "1,", with no checksum or line end. The second search has no mapped port at all and must end
// with the same message.
TEST_F(Runner, AutoDetectionNeedsFortyBytesAndGivesUpWithLine62) {
    {
        // 39 bytes of NMEA text, once: not enough, and no SiRF bytes either.
        Receptor corto(Sentencia("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), B4800, 39);
        setenv("ZELNOR_COM4", corto.pty.ruta.c_str(), 1);
        const TResultadoAutoDetect r = Detecta();
        EXPECT_FALSE(r.encontrado);
        EXPECT_STREQ(r.error.c_str(), Texto_Idioma(SECCION_COMUNICACIONES, 62).c_str());
    }
    unsetenv("ZELNOR_COM4");
    const TResultadoAutoDetect r = Detecta();
    EXPECT_FALSE(r.encontrado);
    EXPECT_STREQ(r.error.c_str(), Texto_Idioma(SECCION_COMUNICACIONES, 62).c_str());
}

// The valid stream carries a date, 230319, in its RMC sentence; the other is a GGA of quality 0,
// with a time but neither date nor position.
TEST_F(Runner, ClockFromTheReceiver) {
    const std::string valido = Sentencia("GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230319,003.1,W") +
                               Sentencia("GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    const std::string invalido = Sentencia("GPGGA,123520,,,,,0,00,99.9,,,,,,");
    for (const std::string* flujo : {&valido, &invalido}) {
        // Each round starts from an unmoved clock; otherwise the shift made by the valid stream
        // would still be there when the invalid one is expected to leave 0.
        plat::Restablece_Reloj();
        Receptor r(*flujo, B4800);
        setenv("ZELNOR_COM1", r.pty.ruta.c_str(), 1);
        TInformeComm informe;
        TThreadComm t(&informe, 9, nullptr, 0);
        t.Run();
        if (flujo == &valido) {
            EXPECT_STREQ(informe.Resultado.c_str(), Texto_Idioma(SECCION_COMUNICACIONES, 48).c_str());
            TTempsUTC ahora;
            ahora.Set_Ahora();
            EXPECT_EQ(ahora.anyo, 2019);
            EXPECT_NE(plat::Desfase_Reloj_Ms(), 0);
        } else {
            EXPECT_STREQ(informe.Resultado.c_str(), Texto_Idioma(SECCION_COMUNICACIONES, 49).c_str());
            EXPECT_EQ(plat::Desfase_Reloj_Ms(), 0);
        }
    }
}

// The blocks after the first share one receiver on COM1, so each must leave the port closed for
// the next.
TEST_F(Runner, ConnectFailureLinkCheckAndOpenLink) {
    // Nothing mapped: the connection's error, no final report.
    {
        TInformeComm informe;
        TThreadComm t(&informe, 14, nullptr, 0);
        t.Run();
        EXPECT_FALSE(informe.Resultado.IsEmpty());
        EXPECT_FALSE(t.port.Abierto());
    }
    Receptor r(Sentencia("GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), B4800);
    setenv("ZELNOR_COM1", r.pty.ruta.c_str(), 1);
    {
        TInformeComm informe;
        TThreadComm t(&informe, 14, nullptr, 0);
        t.Run();
        EXPECT_TRUE(informe.Resultado.IsEmpty()) << informe.Resultado.c_str();
        EXPECT_FALSE(t.port.Abierto());
        // The answering receiver counts as activity.
        EXPECT_NE(EnergiaPantalla().Ultima_Actividad(), UINT32_MAX);
    }
    // A track download from a protocol that lists no tracks takes them all, the first track
    // carrying the receiver's identification.
    {
        TVectorTracks tracks;
        TDatosDescargaTracks d;
        d.tracks = &tracks;
        d.indice = -2;
        TInformeComm informe;
        TThreadComm t(&informe, 2, &d, 0);
        t.Run();
        EXPECT_EQ(d.indice, -1);
        EXPECT_FALSE(informe.Resultado.IsEmpty());  // NMEA downloads no tracks
        ASSERT_EQ(tracks.v.Num_Elem(), 1);
        // rfind with position 0 can match at the very start alone, so this is a prefix test.
        EXPECT_EQ(std::string(tracks.v.Elem(0)->Registrador_Id.c_str()).rfind("NMEA  ", 0), 0u);
    }
    {
        TInformeComm informe;
        TThreadComm t(&informe, 26, nullptr, 0);
        t.Run();
        EXPECT_TRUE(informe.Resultado.IsEmpty());
        EXPECT_TRUE(t.port.Abierto());
        // Operation 26 leaves the port open on purpose of its caller, who has to close it before
        // the port is used again.
        t.port.Cierra();
    }
    for (int codigo : {0, 8, 27}) {
        TInformeComm informe;
        TThreadComm t(&informe, codigo, nullptr, 0);
        t.Run();
        EXPECT_TRUE(informe.Resultado.IsEmpty()) << codigo;
    }
}

// A protocol whose receiver lists two stored tracks.
class TProtocoloListaTracks : public TProtocolo {
  public:
    TProtocoloListaTracks() : TProtocolo("Lista", "LST") {}
    void Lista_Tracks(TPuertoCom&, TVectorTracksDisp& l) override {
        for (const char* n : {"ACTIVE LOG", "Paseo"}) {
            auto* t = new TTracksDisp;
            t->nombre = n;
            l.Inserta(t);
        }
    }
    int Baudios_Defecto(TPuertoCom*, int) override { return 4800; }
    bool Reservada_D() override { return false; }
};

// Elige_Track is called without Run, so no port is opened; the list comes from the protocol above.
TEST_F(Runner, TrackChoiceListsWaitsForTheHostAndGivesUp) {
    TProtocoloListaTracks p;
    TVectorTracks tracks;
    tracks.v.Inserta(new TVolGPS());
    TDatosDescargaTracks d;
    TInformeComm informe;
    TThreadComm t(&informe, 2, &d, 0);
    EXPECT_EQ(t.Elige_Track(p, 1, tracks), 1);
    // -2: named empty tracks numbered by their place in the receiver.
    EXPECT_EQ(t.Elige_Track(p, -2, tracks), -2);
    // The track inserted beforehand is gone: one old and two listed would make three.
    ASSERT_EQ(tracks.v.Num_Elem(), 2);
    EXPECT_STREQ(tracks.v.Elem(1)->nombre.nom_total(), "Paseo");
    EXPECT_EQ(tracks.v.Elem(1)->Entero_V_A, 1);
    EXPECT_EQ(tracks.v.Elem(0)->Puntos.Num_Elem(), 0);
    // -1 without a host: every track, no wait.
    EXPECT_EQ(t.Elige_Track(p, -1, tracks), -1);
    // A host that answers later.
    std::thread host;
    informe.Elige_Track = [&](const TVectorTracksDisp& l, std::shared_ptr<std::atomic<int32_t>> r) {
        EXPECT_EQ(l.Num_Elem(), 2);
        // The host's thread holds its own copy of the shared pointer, so the answer's storage
        // lives until the store even if the waiting side has finished.
        host = std::thread([r] {
            plat::Duerme(150);
            r->store(1);
        });
    };
    EXPECT_EQ(t.Elige_Track(p, -1, tracks), 1);
    // A thread still joinable when its object is destroyed would end the program.
    host.join();
    // A host that gives up, and a cancel while waiting: line 8.
    const DString linea8 = Texto_Idioma(SECCION_COMUNICACIONES, 8);
    informe.Elige_Track = [](const TVectorTracksDisp&, std::shared_ptr<std::atomic<int32_t>> r) {
        r->store(-2);
    };
    // The cancelled round goes last because Cancela stays set in informe. Its hook stores no
    // answer, so the flag is what ends the wait.
    for (bool cancela : {false, true}) {
        if (cancela)
            informe.Elige_Track = [&](const TVectorTracksDisp&, std::shared_ptr<std::atomic<int32_t>>) {
                informe.Cancela = true;
            };
        try {
            t.Elige_Track(p, -1, tracks);
            ADD_FAILURE() << cancela;
        } catch (const TErrorPr& e) {
            EXPECT_STREQ(e.Texto.c_str(), linea8.c_str());
        }
    }
}

// The name shows the port counted from 1, "4", while the entry receives 3. The later check
// succeeds with the variable removed, which it could not do if it had to open the port.
TEST_F(Runner, FacadeNamesTheDetectedConnectionAndSkipsNeedlessChecks) {
    Receptor nmea(Lee_Fichero_Comm("bu353s4.log"), B4800);
    setenv("ZELNOR_COM4", nmea.pty.ruta.c_str(), 1);
    TComunicacionGPS comm;
    DString texto;
    ASSERT_TRUE(comm.Nombre_Conexion(0, texto)) << texto.c_str();
    EXPECT_STREQ(texto.c_str(),
                 (std::string(Texto_Idioma(SECCION_COMUNICACIONES, 61).c_str()) + "4").c_str());
    EXPECT_EQ(entrada.puerto, 3);
    EXPECT_EQ(entrada.baudios, 4800);
    EXPECT_STREQ(entrada.nombre_protocolo.c_str(), "NMEA");

    // The live-tracking protocol needs no check: no communication at all.
    unsetenv("ZELNOR_COM4");
    entrada.nombre_protocolo = "Quorv-Friends";
    EXPECT_TRUE(comm.Comprueba_GPS(0));
    entrada.nombre_protocolo = "NMEA";
    entrada.puerto = 0;
    EXPECT_FALSE(comm.Comprueba_GPS(0));
    EXPECT_FALSE(comm.ultimo_error.IsEmpty());
}

// The same string is used twice, so code 25 has to leave it empty whatever code 9 wrote there.
TEST(TituloOperacion, TitlesAndCodesWithout) {
    DString t;
    EXPECT_TRUE(Titulo_Operacion_GPS(9, nullptr, t));
    EXPECT_FALSE(Titulo_Operacion_GPS(25, nullptr, t));
    EXPECT_TRUE(t.IsEmpty());
}

}  // namespace
