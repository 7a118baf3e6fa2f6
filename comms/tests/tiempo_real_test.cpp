// The real-time thread over a pseudo-terminal mapped as COM1: the fixes it hands to a recording
// fleet against "quorv nmea decode", its notices through a recording poster, its sounds through a
// recording sink, silence, a failed connection and the two ways of stopping.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "base/services/servicios.h"
#include "comms/gps/mensaje_nmea.h"
#include "comms/gps/sonidos_gps.h"
#include "comms/gps/tests/pty_prueba.h"
#include "comms/protocols/catalogo_protocolos.h"
#include "comms/threads/servicios_comms.h"
#include "comms/threads/thread_tiempo_real.h"
#include "elements/elementos_inicio.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/movil/reloj_gps.h"
#include "platform/files.h"
#include "settings/config/config.h"
#include "tracks/tracks_inicio.h"
#include "geodesy/datums.h"
#include "platform/clock.h"
#include "platform/threads.h"
#include "tracks/punt_vol.h"
#include "base/tests/orden_prueba.h"

namespace {

// Feeds captures through a pseudo-terminal to the real-time thread and compares what comes out
// with the text of the inspection command. An emitter thread writes to the master, the thread
// under test reads the port mapped as COM1, and its results land in three recorders: the fleet,
// the poster and the sound sink. The recorders are filled from the reception thread while the
// test's thread reads them, so each has a mutex, and tests read them without it once the thread is
// stopped. The expected text is obtained first, then the port is mapped, the emitter created and
// the reception started, and the checks follow the stop.
std::string Datos(const char* n) {
    return std::string(QUORV_TEST_DATA) + "/" + n;
}

// actual keeps just the latest state, which also changes when data stop, while fijos grows with
// each fix in order of arrival. The source number is ignored, as these tests use source 0.
class Flota : public IFlotaGPS {
  public:
    void Set_DatosGPSActual(int, const TDatosGPSActual& f) override {
        std::lock_guard<std::mutex> l(mtx);
        actual = f;
    }
    bool Anyade_DatosGPS(int, const TDatosGPSActual& f) override {
        std::lock_guard<std::mutex> l(mtx);
        fijos.push_back(f);
        return true;
    }
    std::mutex mtx;
    TDatosGPSActual actual;
    std::vector<TDatosGPSActual> fijos;
};

// Stands where the window's message queue would be and takes over its duty of releasing what the
// messages carry.
class Poster : public TEventoGPS {
  public:
    bool Envia(int m, intptr_t p1, intptr_t p2) override {
        std::lock_guard<std::mutex> l(mtx);
        if (m == kMsgTiempoReal && p1 == 1) {
            // The text is copied before the notice is released, because p2 points into memory that
            // is no longer valid afterwards.
            errores.push_back(reinterpret_cast<TAvisoErrorGPS*>(p2)->texto.c_str());
            Libera_Aviso_Error(p2);
        } else if (m == kMsgTiempoReal) {
            // Counts real-time messages other than errors that come by the plain way; the data
            // notice is expected through Envia_Unico, so this should stay at 0.
            ++datos_directos;
        } else if (m == kMsgEstado) {
            // In a state message p1 is a text that belongs to the receiver of the message, so it
            // is released although the tests do not look at it.
            Libera_Texto_Mensaje(reinterpret_cast<char*>(p1));
        }
        return true;
    }
    bool Envia_Unico(int m, intptr_t p1, intptr_t) override {
        std::lock_guard<std::mutex> l(mtx);
        if (m == kMsgTiempoReal && p1 == 4) ++datos;
        return true;
    }
    std::mutex mtx;
    int datos = 0, datos_directos = 0;
    std::vector<std::string> errores;
};

// The sink is a plain function with no object behind it, so its record has to be global; SetUp
// empties it for each test.
std::mutex g_mtx_sonidos;
std::vector<std::string> g_sonidos;
void Sumidero(int s) {
    std::lock_guard<std::mutex> l(g_mtx_sonidos);
    g_sonidos.push_back(s == kSonidoPitido ? "beep" : Nombre_Sonido_GPS(s));
}

TConfigPuerto* g_entrada_tiempo = nullptr;

// Writes lines to a pty's master from a thread of its own, once or over and over, a few ms apart.
class EmisorTiempoReal {
  public:
    // The lines are copied into the thread but pty is held by reference and must outlive this
    // object. The 200 ms pause lets the test call Inicia, which comes after this constructor,
    // before the first line goes out.
    EmisorTiempoReal(TPtyPrueba& pty, std::vector<std::string> lineas, bool repite) {
        hilo_ = std::thread([this, &pty, lineas, repite] {
            plat::Duerme(200);
            do {
                for (const auto& l : lineas) {
                    // Checked before each line and not just once per turn, so that the destructor
                    // does not wait for a whole capture to be written.
                    if (fin_) return;
                    pty.Escribe(l);
                    plat::Duerme(3);
                }
            } while (repite && !fin_);
        });
    }
    ~EmisorTiempoReal() {
        fin_ = true;
        hilo_.join();
    }

  private:
    std::atomic<bool> fin_{false};
    std::thread hilo_;
};

std::string Linea(const TDatosGPSActual& f) {
    const TTemps& t = f.hora;
    const int ms = static_cast<int>(std::lround(t.segundos * 1000.0));
    char b[160];
    std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ %.8f %.8f", t.anyo, t.mes, t.dia, t.hora,
                  t.minuto, ms / 1000, ms % 1000, f.punto.Lat_Grados(), f.punto.Lon_Grados());
    return b;
}

// Waits for cond in steps of 20 ms; ms counts the sleeps and not the time spent in cond. The
// condition takes whatever lock it needs, and no lock is held while sleeping, so the reception
// thread can go on writing.
template <class F>
bool Espera(F cond, int ms) {
    for (int t = 0; t < ms; t += 20) {
        if (cond()) return true;
        plat::Duerme(20);
    }
    // One more look after the last sleep, for a condition that came true during it.
    return cond();
}

class TiempoReal : public ::testing::Test {
  protected:
    // The sink is installed before any reception starts. The sounds are cleared under their lock,
    // as they are global and may hold those of the previous test.
    void SetUp() override {
        Config_Memoria_Vacia();
        Config_EscribeInt("Com", "Comm_NNEA_Timeout", 300);
        for (int i = 0; i < 12; ++i) unsetenv(("ZELNOR_COM" + std::to_string(i)).c_str());
        entrada.puerto = 0;
        entrada.nombre_protocolo = "NMEA";
        g_entrada_tiempo = &entrada;
        Set_Acceso_Ajustes_Puertos({[](int s) { return s == 0 ? g_entrada_tiempo : nullptr; }, [] {}});
        Set_Descriptores_GPS([](std::vector<DString>&) {});
        Inicia_Protocolos();
        Set_Sonido_GPS(Sumidero);
        std::lock_guard<std::mutex> l(g_mtx_sonidos);
        g_sonidos.clear();
    }
    // Tests have stopped their reception by now, since the thread objects are local to them; the
    // protocols they use can therefore be released.
    void TearDown() override {
        Set_Sonido_GPS(nullptr);
        Libera_Protocolos();
        Set_Acceso_Ajustes_Puertos({});
        Set_Descriptores_GPS(nullptr);
        for (int i = 0; i < 12; ++i) unsetenv(("ZELNOR_COM" + std::to_string(i)).c_str());
        Config_Memoria_Vacia();
    }
    // Returns a copy, so the caller can search it while the sink goes on adding.
    std::vector<std::string> Sonidos() {
        std::lock_guard<std::mutex> l(g_mtx_sonidos);
        return g_sonidos;
    }
    TConfigPuerto entrada{nullptr};
    Flota flota;
    Poster poster;
};

// The valid fixes ("time lat lon") that the inspection command decodes from a capture.
std::vector<std::string> Fijos_Decodificados(const std::string& argumentos, int& estado) {
    std::vector<std::string> r;
    std::istringstream l(
        Ejecuta_Orden(std::string(QUORV_HERRAMIENTA) + " nmea decode " + argumentos, &estado));
    std::string linea;
    while (std::getline(l, linea)) {
        std::istringstream s(linea);
        std::string tipo, hora, lat, lon, alt, valido;
        // A line with fewer than six words leaves valido empty and is passed over, like one marked
        // as not valid. The coordinates stay as text, with the decoder's own digits.
        s >> tipo >> hora >> lat >> lon >> alt >> valido;
        if (valido == "1") r.push_back(hora + " " + lat + " " + lon);
    }
    return r;
}

// The sentences of a capture, each ended by CR LF, without its comment lines.
std::vector<std::string> Lineas_Captura(const char* nombre) {
    std::vector<std::string> lineas;
    std::ifstream f(Datos(nombre));
    std::string l;
    while (std::getline(f, l)) {
        // The test for an empty line also protects the accesses to the first and last characters.
        if (l.empty() || l[0] == '#') continue;
        // getline removes the LF but leaves the CR of a capture with CR LF ends; without this the
        // line would go out with two.
        if (l.back() == '\r') l.pop_back();
        lineas.push_back(l + "\r\n");
    }
    return lineas;
}

TEST_F(TiempoReal, NmeaFixesInOrderThenSilence) {
    // The valid fixes that the sentence interpreter gives for the log.
    int estado = -1;
    const std::vector<std::string> esperado = Fijos_Decodificados(Datos("bu353s4.log"), estado);
    ASSERT_EQ(estado, 0);
    // Without this, a decoder that printed nothing would equal a thread that received nothing and
    // the test would pass.
    ASSERT_FALSE(esperado.empty());

    TPtyPrueba pty;
    setenv("ZELNOR_COM1", pty.ruta.c_str(), 1);
    // A first fix without position, so that the sounds go connected, then position.
    const std::string sin_fijo = "GPGGA,030718.00,,,,,0,00,99.99,,,,,,";
    char suma[8];
    std::snprintf(suma, sizeof suma, "*%02X", TMensajeNMEA::Calcula_Checksum(sin_fijo.c_str(), -1));
    std::vector<std::string> lineas{"$" + sin_fijo + suma + "\r\n"};
    for (const std::string& l : Lineas_Captura("bu353s4.log")) lineas.push_back(l);
    TThreadTiempoReal hilo(0, &flota);
    // Sent once, not repeated, so that the silence awaited further down does arrive after the last
    // line.
    EmisorTiempoReal emisor(pty, lineas, false);
    hilo.Inicia(&poster);
    ASSERT_TRUE(Espera(
        [&] {
            std::lock_guard<std::mutex> g(flota.mtx);
            return flota.fijos.size() >= esperado.size();
        },
        10000));
    // Silence: the data state drops to 0.
    ASSERT_TRUE(Espera(
        [&] {
            std::lock_guard<std::mutex> g(flota.mtx);
            return flota.actual.estado_datos == 0;
        },
        10000));
    EXPECT_TRUE(Espera(
        [&] {
            const auto s = Sonidos();
            return std::count(s.begin(), s.end(), "discgps") > 0;
        },
        2000));
    const auto t0 = std::chrono::steady_clock::now();
    // Stopping must not wait for a long read to run out, hence the limit of one second.
    hilo.Para(false);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    EXPECT_TRUE(hilo.Terminado());

    std::vector<std::string> recibido;
    // Read without the lock because Para has ended the thread that writes here.
    for (const auto& x : flota.fijos) recibido.push_back(Linea(x));
    // Comparing whole vectors also catches a fix lost, repeated or out of order.
    EXPECT_EQ(recibido, esperado);
    EXPECT_STREQ(flota.fijos.front().codigo_fuente.c_str(), "NMEA");
    const auto s = Sonidos();
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s[0], "conngps");
    EXPECT_EQ(s[1], "posokgps");
    // The silence goes on until the stop, yet it has to sound once and not at each timeout.
    EXPECT_EQ(std::count(s.begin(), s.end(), "discgps"), 1);
    EXPECT_GT(poster.datos, 0);
    EXPECT_EQ(poster.datos_directos, 0);
    EXPECT_TRUE(poster.errores.empty());
}

// The engine's fleet starts its source 0 through the hook the communications install: the fixes of
// the receiver on COM1 reach the fleet's own mobile.
TEST_F(TiempoReal, EngineSourceZeroReachesTheFleet) {
    int estado = -1;
    const std::vector<std::string> esperado = Fijos_Decodificados(Datos("bu353s4.log"), estado);
    ASSERT_EQ(estado, 0);
    ASSERT_FALSE(esperado.empty());
    // The positions are kept as numbers, because this test compares the fleet's own coordinates
    // and not a formatted line.
    std::vector<std::pair<double, double>> posiciones;
    for (const std::string& e : esperado) {
        std::istringstream s(e);
        std::string hora;
        double lat = 0, lon = 0;
        s >> hora >> lat >> lon;
        posiciones.emplace_back(lat, lon);
    }
    TPtyPrueba pty;
    setenv("ZELNOR_COM1", pty.ruta.c_str(), 1);
    const std::vector<std::string> lineas = Lineas_Captura("bu353s4.log");
    // The engine's hub with its configuration, its logs in a folder of the test's own.
    std::string carpeta;
    std::filesystem::create_directories(QUORV_TEST_OUT);
    ASSERT_TRUE(plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, "fuente_", carpeta));
    // The order matters: elements, tracks, configuration and then the communications' hook, all in
    // place before the hub is built. They are undone in the reverse order once the hub is gone.
    Elementos_Inicia();
    Tracks_Inicia();
    TConfig* c = Crea_Config();
    c->Data.texto = carpeta.c_str();
    c->Data.Lee_Lista(true);
    c->Recorded_Tracks3 = "logs";
    Instala_Servicios_Comms();
    {
        TDatos_QuorvGPS_Pocket hub;
        // This local name hides the fixture's recording fleet; here the engine's real one receives
        // the fixes.
        TControlFlota& flota = hub.fleet;
        // Repeats the capture so that there are still lines to read however long the source takes
        // to start.
        EmisorTiempoReal emisor(pty, lineas, true);
        flota.Inicia_Fuente(0, &poster);
        EXPECT_TRUE(flota.Fuente_Activa(0));
        TPuntVol p;
        ASSERT_TRUE(Espera(
            [&] {
                flota.Ultima_Posicion_Recibida(p);
                return p.coord.Rellenado();
            },
            10000));
        // Which fix is the latest at the moment of looking depends on timing, so matching any
        // decoded one is enough. The margin of 2e-7 degrees, some 2 cm of latitude, absorbs the
        // rounding of the printed decimals.
        const bool decodificada = std::any_of(posiciones.begin(), posiciones.end(), [&](const auto& d) {
            return std::fabs(d.first - p.coord.Lat_Grados()) < 2e-7 &&
                   std::fabs(d.second - p.coord.Lon_Grados()) < 2e-7;
        });
        EXPECT_TRUE(decodificada) << p.coord.Lat_Grados() << " " << p.coord.Lon_Grados();
        const auto t0 = std::chrono::steady_clock::now();
        flota.Para_Threads_TiempoReal(0);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
        EXPECT_FALSE(flota.Fuente_Activa(0));
        // Cuts the log's pointer back to its mobile before the hub is destroyed at the end of this
        // block.
        if (TDatosMovilMovingMap* m = flota.Movil(0))
            if (m->trackLog) m->trackLog->Movil = nullptr;
    }
    Retira_Servicios_Comms();
    Libera_Config();
    Tracks_Libera();
    Elementos_Libera();
    // The own receiver's fixes moved the engine's clock to the capture's time.
    plat::Restablece_Reloj();
    Reinicia_Reloj_GPS();
    std::error_code ec;
    // The form with an error code does not throw, so a folder that cannot be removed does not fail
    // the test.
    std::filesystem::remove_all(carpeta, ec);
    EXPECT_GT(poster.datos, 0);
    EXPECT_TRUE(poster.errores.empty());
}

// Milliseconds since 1970: 18048 days of 86400000 ms give midnight UTC of that day, the same date
// passed to the decoder with --reloj.
int64_t Reloj_2019() {
    return 1559347200000;  // 2019-06-01, the capture's year
}

TEST_F(TiempoReal, SirfFixesEqualTheDecoder) {
    int estado = -1;
    const std::vector<std::string> esperado =
        Fijos_Decodificados("--protocol Sirf --reloj 2019-06-01 " + Datos("sirfstarv.log"), estado);
    ASSERT_EQ(estado, 0);
    ASSERT_FALSE(esperado.empty());
    // The datum list is global, so another test may have loaded it already; the file is read just
    // when datum 0 is absent.
    if (!ListaDatums().Existe_Datum(0)) {
        DString e;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DATUMS, e)) << e.c_str();
    }
    // Both sides must share the reference date, or a date worked out from the clock could differ.
    // TearDown does not remove this source, so no assertion that leaves the test may stand between
    // here and its reset.
    plat::Set_Fuente_Hora_UTC(Reloj_2019);
    entrada.nombre_protocolo = "Sirf";
    TPtyPrueba pty;
    setenv("ZELNOR_COM1", pty.ruta.c_str(), 1);
    const std::string sirf = [] {
        std::ifstream f(Datos("sirfstarv.log"), std::ios::binary);
        std::ostringstream o;
        o << f.rdbuf();
        return o.str();
    }();
    std::vector<std::string> trozos;
    const std::string binario = sirf.substr(sirf.find('\xA0'));
    // The cuts ignore message limits, so a message may arrive in two reads and has to be put
    // together again: 150 bytes would go as 64, 64 and 22.
    for (size_t i = 0; i < binario.size(); i += 64) trozos.push_back(binario.substr(i, 64));
    {
        TThreadTiempoReal hilo(0, &flota);
        EmisorTiempoReal emisor(pty, trozos, false);
        hilo.Inicia(&poster);
        // The result is not checked here: after a timeout the comparison below shows which fixes
        // are missing, and the clock source still gets reset.
        Espera(
            [&] {
                std::lock_guard<std::mutex> g(flota.mtx);
                return flota.fijos.size() >= esperado.size();
            },
            10000);
        hilo.Para(false);
    }
    plat::Set_Fuente_Hora_UTC(nullptr);
    std::vector<std::string> recibido;
    for (const auto& x : flota.fijos) recibido.push_back(Linea(x));
    EXPECT_EQ(recibido, esperado);
    ASSERT_FALSE(flota.fijos.empty());
    EXPECT_STREQ(flota.fijos.front().codigo_fuente.c_str(), "Sirf");
    EXPECT_TRUE(poster.errores.empty());
}

// The thread ends by itself after the failure, and calling Para on it afterwards must still work
// and return at once.
TEST_F(TiempoReal, FailedConnectionGivesOneNoticeOfEach) {
    // COM1 maps to nothing: the port does not open.
    TThreadTiempoReal hilo(0, &flota);
    hilo.Inicia(&poster);
    ASSERT_TRUE(Espera([&] { return hilo.Terminado(); }, 5000));
    const auto t0 = std::chrono::steady_clock::now();
    hilo.Para(false);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
    EXPECT_EQ(poster.datos, 1);
    ASSERT_EQ(poster.errores.size(), 1u);
    EXPECT_FALSE(poster.errores[0].empty());
    std::lock_guard<std::mutex> g(flota.mtx);
    EXPECT_TRUE(flota.fijos.empty());
}

// A protocol that counts its disconnections.
class Contado : public TProtocoloNMEA {
  public:
    void Desconecta() override { ++desconexiones; }
    std::atomic<int> desconexiones{0};
};

TEST_F(TiempoReal, StopKeepingTheConnection) {
    TPtyPrueba pty;
    setenv("ZELNOR_COM1", pty.ruta.c_str(), 1);
    auto* contado = new Contado();
    TListaProtocolos* l = Protocolos();
    // Takes out the protocol at place 4 and puts the counting one in the same place, before any
    // reception thread exists that could be using the list.
    l->Elimina(4);
    l->Inserta(contado, 4);
    for (bool mantiene : {true, false}) {
        // Both rounds share the one protocol object, so the count starts again for each.
        contado->desconexiones = 0;
        TThreadTiempoReal hilo(0, &flota);
        EmisorTiempoReal emisor(
            pty, {"$GPGGA,021714.00,4404.1257368,N,12118.8482559,W,1,00,1.95,1142.96,M,-22.155,M,,*6B\r\n"},
            true);
        hilo.Inicia(&poster);
        ASSERT_TRUE(Espera(
            [&] {
                std::lock_guard<std::mutex> g(flota.mtx);
                return flota.actual.estado_datos == 1;
            },
            5000));
        // With true the link is left for a later operation and Desconecta must not be called; with
        // false it must be called exactly once.
        hilo.Para(mantiene);
        EXPECT_TRUE(hilo.Terminado());
        EXPECT_EQ(contado->desconexiones.load(), mantiene ? 0 : 1) << mantiene;
    }
}

}  // namespace
