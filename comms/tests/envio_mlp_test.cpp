// The live-tracking sender: the text and binary forms of a batch, the login answers, the server
// settings, and the worker against a scripted broadcast login and a TCP peer on loopback, with its
// fatal path and its stop during a stalled connect, send or receive.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/services/servicios.h"
#include "comms/online/envio_mlp.h"
#include "comms/online/id_maquina.h"
#include "comms/online/servidores_online.h"
#include "comms/web/tests/servidor_prueba.h"
#include "platform/clock.h"

namespace {

// Coordinates are in hundred-thousandths of a degree, positive to the north and east: 4150000 is
// 41.5 N and -210000 is 2.1 W.
TPuntoMLP Punto(int32_t t, int32_t lat, int32_t lon, int16_t alt) {
    TPuntoMLP p;
    p.tiempo = t;
    p.latitud = lat;
    p.longitud = lon;
    p.altitud = alt;
    return p;
}

// Two upper-case digits per byte, so a whole frame can be compared with a readable literal.
std::string Hex(const std::vector<uint8_t>& b) {
    std::string s;
    char t[4];
    for (uint8_t v : b) {
        std::snprintf(t, sizeof t, "%02X", v);
        s += t;
    }
    return s;
}

// ---- the forms of a batch ---------------------------------------------------------------------

TEST(TramaMLP, TheTextFormWritesEveryFieldInItsPlaces) {
    struct Caso {
        std::vector<TPuntoMLP> puntos;
        const char* esperado;
    };
    // Each point is the identifier and the time in ten digits each, then N or S with seven digits,
    // E or W with eight, and the altitude. A positive altitude is "+" with four digits, but the
    // minus sign takes one of the four places: 12 is "+0012" and -12 is "-012". One point stands
    // alone; with two, each ends in "|".
    const Caso casos[] = {
        {{Punto(0, 4150000, -210000, 12)}, "dtp=00000001230000000000N4150000W00210000+0012"},
        {{Punto(0, 4150000, -210000, -12)}, "dtp=00000001230000000000N4150000W00210000-012"},
        {{Punto(7, -90000, 18000000, 0), Punto(4294967, 1, -1, 3000)},
         "dtp=00000001230000000007S0090000E18000000+0000|00000001230004294967N0000001W00000001+3000|"},
    };
    for (const Caso& c : casos) {
        DString texto;
        ASSERT_TRUE(Genera_Trama_Texto_MLP(c.puntos.data(), static_cast<int>(c.puntos.size()), 123, texto,
                                           kTipoMLPPosicion));
        EXPECT_STREQ(texto.c_str(), c.esperado);
    }
    DString texto;
    // An empty batch is refused and does not give a bare "dtp=".
    EXPECT_FALSE(Genera_Trama_Texto_MLP(nullptr, 0, 123, texto, kTipoMLPPosicion));
}

TEST(TramaMLP, TheBinaryFrameIsBigEndianWithItsChecksum) {
    // The time and the identifier have four different bytes each, so a wrong byte order would show
    // in the comparison.
    const TPuntoMLP p = Punto(0x01020304, 4150000, -210000, -12);
    std::vector<uint8_t> trama;
    int largo = 0;
    DString error;
    ASSERT_TRUE(Genera_Trama_MLP(&p, 1, 0xA1B2C3D4u, trama, largo, kTipoMLPPosicion, error)) << error.c_str();
    // The frame is the opening byte, two bytes of length, one of type, four of identifier, 14 for
    // the point, the checksum and the closing byte: 24. The length field counts from the type to
    // the last point, 1 + 4 + 14 = 19 = 0x13.
    ASSERT_EQ(largo, 24);
    // 4150000 = 0x003F52F0, -210000 = 0xFFFCCBB0, -12 = 0xFFF4.
    const std::string cuerpo = "001302A1B2C3D401020304003F52F0FFFCCBB0FFF4";
    uint8_t suma = 0;
    // The checksum is the XOR of the bytes from the length field to the end of the points. The
    // opening byte at index 0 stays out of it.
    for (size_t i = 1; i < 22; ++i) suma ^= trama[i];
    char fin[8];
    std::snprintf(fin, sizeof fin, "%02X0F", suma);
    EXPECT_EQ(Hex(trama), "01" + cuerpo + fin);

    // One point more than fits. 72 points give 10 + 14 * 72 = 1018 bytes, with 1013 in the length
    // field.
    std::vector<TPuntoMLP> muchos(73, p);
    ASSERT_TRUE(Genera_Trama_MLP(muchos.data(), 72, 1, trama, largo, kTipoMLPPosicion, error));
    EXPECT_EQ(largo, 1018);
    EXPECT_EQ(trama[1] * 256 + trama[2], 1013);
    EXPECT_FALSE(Genera_Trama_MLP(muchos.data(), 73, 1, trama, largo, kTipoMLPPosicion, error));
    EXPECT_STREQ(error.c_str(), "Maximum paquet size overflow.");
    EXPECT_FALSE(Genera_Trama_MLP(muchos.data(), 0, 1, trama, largo, kTipoMLPPosicion, error));
    EXPECT_STREQ(error.c_str(), "Information without localization data");
    // The number of points is good here, so it is the type 3 that gets refused.
    EXPECT_FALSE(Genera_Trama_MLP(muchos.data(), 1, 1, trama, largo, 3, error));
}

TEST(TramaMLP, DegreesTruncateTowardZero) {
    EXPECT_EQ(Grados_a_MLP(41.5), 4150000);
    // -2.1000001 degrees is -210000.01 units. Truncation gives -210000, where rounding down would
    // give -210001.
    EXPECT_EQ(Grados_a_MLP(-2.1000001), -210000);
    EXPECT_EQ(Grados_a_MLP(0.0000099), 0);
    EXPECT_EQ(Grados_a_MLP(-0.0000099), 0);
    // A value too large for 32 bits is held at the maximum; a plain cast of it would be undefined.
    EXPECT_EQ(Grados_a_MLP(1e300), INT32_MAX);
}

// ---- login answers and server settings --------------------------------------------------------

TEST(LoginMLP, AnswersAreReadKeyByKey) {
    struct Caso {
        const char* respuesta;
        bool ok;
        uint32_t id;
        const char* motivo;
    };
    // "imei" carries the identifier, and an "id" that is present must match the device's. "login"
    // accepts the device even beside an ERROR, and blanks and line ends around keys and values are
    // dropped. 99999999999 does not fit in 32 bits, so the login is accepted with identifier 0.
    const Caso casos[] = {
        {"imei=12345&id=DEV1", true, 12345, ""},
        {" login = ok \r\n imei=7\n", true, 7, ""},
        {"ERROR=Bad user", false, 0, "Bad user"},
        {"ERROR=Bad user&login=1", true, 0, ""},
        {"nothing=here", false, 0, "Error parsing QuorvGPS login."},
        {"", false, 0, "Error parsing QuorvGPS login."},
        {"imei=12345&id=OTHER", false, 0, "id not equal"},
        {"imei=99999999999&id=DEV1", true, 0, ""},
    };
    for (const Caso& c : casos) {
        // Starts at 1 so that an expected 0 proves the function wrote the identifier.
        uint32_t id = 1;
        DString motivo;
        EXPECT_EQ(Lee_Login_Broadcast(c.respuesta, "DEV1", id, motivo), c.ok) << c.respuesta;
        EXPECT_EQ(id, c.id) << c.respuesta;
        EXPECT_STREQ(motivo.c_str(), c.motivo) << c.respuesta;
    }
}

TEST(ServidoresOnline, BaseAddressesAreCheckedAndSplit) {
    TServidorOnline s;
    DString error;
    // The final slash is dropped from the base, since the paths given to URL start with their own.
    ASSERT_TRUE(s.Lee("http://live.example:8080/", &error)) << error.c_str();
    EXPECT_STREQ(s.base.c_str(), "http://live.example:8080");
    EXPECT_STREQ(s.host.c_str(), "live.example");
    EXPECT_EQ(s.puerto, 8080);
    EXPECT_STREQ(s.URL("/loginbroad.php?").c_str(), "http://live.example:8080/loginbroad.php?");
    // The scheme is read without regard to case and stored in lower case. The brackets of an IPv6
    // address stay in the base but not in the host, and https without a port means 443.
    ASSERT_TRUE(s.Lee("HTTPS://[::1]/track", &error));
    EXPECT_STREQ(s.host.c_str(), "::1");
    EXPECT_EQ(s.puerto, 443);
    EXPECT_FALSE(s.Es_Http());
    EXPECT_STREQ(s.base.c_str(), "https://[::1]/track");
    // Refused are a missing or other scheme, a user name, a port that is empty or outside 1 to
    // 65535, a query, a blank, an empty host and an open bracket.
    for (const char* malo : {"", "live.example", "ftp://live.example", "http://user:pw@live.example",
                             "http://live.example:0", "http://live.example:65536", "http://live.example:",
                             "http://live.example/a?b", "http://live example", "http://:80", "http://[::1"}) {
        EXPECT_FALSE(s.Lee(malo, &error)) << malo;
        EXPECT_FALSE(error.IsEmpty()) << malo;
    }
}

// ---- the worker -------------------------------------------------------------------------------

std::mutex g_log_mtx;
// Written by the sender's thread and read by the test, so both sides take g_log_mtx.
std::vector<std::string> g_log;
void Anota(const char* texto, bool) {
    std::lock_guard<std::mutex> l(g_log_mtx);
    // A std::string cannot be built from a null pointer, so a null text is kept as an empty line.
    g_log.push_back(texto ? texto : "");
}

// The test's clock, in milliseconds. It stands still until a test moves it, so waits of 30 seconds
// pass without sleeping. It is atomic because the worker may read it while a test adds to it.
std::atomic<int64_t> g_ahora{1700000000000};
int64_t Ahora() {
    return g_ahora.load();
}

// A listening socket on 127.0.0.1 and a port the system picks.
int Escucha(int cola, int& puerto) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, cola);
    // The address was bound with port 0, so the number the system chose has to be read back. It is
    // handed out in host byte order.
    socklen_t l = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l);
    puerto = ntohs(a.sin_port);
    return fd;
}

// A TCP peer on loopback that keeps every frame it reads whole, then answers and closes; or, when
// told, accepts and never answers.
class TPeerMLP {
  public:
    // The socket listens before the thread starts, so the port is known and a client can already
    // connect when the constructor returns.
    explicit TPeerMLP(bool mudo = false) : mudo_(mudo) {
        fd_ = Escucha(8, puerto_);
        hilo_ = std::thread([this] { Atiende(); });
    }
    // The thread has to end before the socket is closed, since it polls that descriptor until
    // then.
    ~TPeerMLP() {
        parar_.store(true);
        hilo_.join();
        ::close(fd_);
    }
    int Puerto() const { return puerto_; }
    // Returns a copy made under the lock, because the thread may be adding a frame meanwhile.
    std::vector<std::vector<uint8_t>> Tramas() {
        std::lock_guard<std::mutex> l(mtx_);
        return tramas_;
    }

  private:
    void Atiende() {
        while (!parar_.load()) {
            pollfd pf{fd_, POLLIN, 0};
            // The short timeout lets the loop look at the stop flag about every 20 ms, which
            // bounds the wait in the destructor.
            if (::poll(&pf, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::vector<uint8_t> d;
            uint8_t b[2048];
            // The length is known once three bytes are in, and the frame is whole at that length
            // plus 5: the opening byte, the two length bytes, the checksum and the closing byte.
            // For one point that is 19 + 5 = 24.
            while (!parar_.load() &&
                   !(d.size() >= 3 && d.size() >= static_cast<size_t>(d[1] * 256 + d[2] + 5))) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 20) <= 0) continue;
                ssize_t k = ::recv(c, b, sizeof b, 0);
                // When the sender closes early, what has arrived is still kept as a frame, so a
                // cut transmission fails the comparison and is not lost.
                if (k <= 0) break;
                d.insert(d.end(), b, b + k);
            }
            {
                std::lock_guard<std::mutex> l(mtx_);
                tramas_.push_back(d);
            }
            while (mudo_ && !parar_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // MSG_NOSIGNAL makes a write to a sender that has already gone an error and not a
            // signal that ends the process.
            if (!mudo_) ::send(c, "OK", 2, MSG_NOSIGNAL);
            ::close(c);
        }
    }
    bool mudo_;
    int fd_ = -1;
    int puerto_ = 0;
    std::atomic<bool> parar_{false};
    std::thread hilo_;
    std::mutex mtx_;
    std::vector<std::vector<uint8_t>> tramas_;
};

// A listener whose accept queue is full: the next connect to it waits for an answer that never
// comes. Empty when the system does not stall such a connect.
class TEscuchaLlena {
  public:
    // Connects client after client without blocking. One that is accepted into the queue becomes
    // writable at once; the first that is not writable within 300 ms shows that the queue is full
    // and ends the loop. After 16 clients without a stall it gives up and Lleno stays false.
    TEscuchaLlena() {
        fd_ = Escucha(0, puerto_);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(puerto_));
        for (int i = 0; i < 16 && !lleno_; ++i) {
            int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            // The clients stay open until the destructor, because they are what keeps the queue
            // full.
            clientes_.push_back(c);
            ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
            pollfd p{c, POLLOUT, 0};
            lleno_ = ::poll(&p, 1, 300) == 0;
        }
    }
    ~TEscuchaLlena() {
        for (int c : clientes_) ::close(c);
        ::close(fd_);
    }
    bool Lleno() const { return lleno_; }
    int Puerto() const { return puerto_; }

  private:
    int fd_ = -1;
    int puerto_ = 0;
    bool lleno_ = false;
    std::vector<int> clientes_;
};

class EnvioMLP : public ::testing::Test {
  protected:
    // The configuration is emptied first and sending is switched on last. The identifier is
    // requested here so that the line it logs can be cleared before the sender runs.
    void SetUp() override {
        Config_Memoria_Vacia();
        SetRegistraComun(&Anota);
        plat::Set_Fuente_Hora_UTC(&Ahora);
        Libera_Id_Maquina();
        Id_Maquina(id_);
        // From here on only the sender writes (the identifier's own line is written once above).
        std::lock_guard<std::mutex> l(g_log_mtx);
        g_log.clear();
        Config_EscribeBool("GPRS", "GPRS_Sending_Enabled", true);
    }
    void TearDown() override {
        // The sender goes first, while the clock and the log its worker may still call are in
        // place.
        Envio_MLP_Libera();
        Libera_Id_Maquina();
        plat::Set_Fuente_Hora_UTC(nullptr);
        SetRegistraComun(nullptr);
        Config_Memoria_Vacia();
    }
    // A login server that answers every request with the text.
    std::unique_ptr<TServidorPrueba> Login(const std::string& respuesta, int estado = 200) {
        // The text and the status are captured by value, since the server answers after this
        // function has returned. The caller has to keep the returned pointer for as long as logins
        // are expected.
        auto s = std::make_unique<TServidorPrueba>(
            [respuesta, estado](const TPeticionPrueba&, TConexionPrueba& c) {
                c.Envia(Respuesta(estado, respuesta));
            });
        Config_EscribeString("GPRS", "Broadcast_Host", s->Base().c_str());
        return s;
    }
    // 4660 becomes the tracking identifier in the frames, and the matching id makes the login
    // acceptable.
    std::string Acepta() const { return std::string("imei=4660&id=") + id_.c_str(); }
    // Waits until the condition holds, at most five seconds.
    template <typename F>
    static bool Espera(F cond) {
        for (int i = 0; i < 500; ++i) {
            if (cond()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last look after the final pause, so a condition met during it still counts.
        return cond();
    }
    static std::vector<std::string> Log() {
        std::lock_guard<std::mutex> l(g_log_mtx);
        return g_log;
    }
    DString id_;
};

TEST_F(EnvioMLP, TheFramesReachThePeerExactlyAfterOneLogin) {
    auto login = Login(Acepta());
    TPeerMLP peer;
    Config_EscribeInt("GPRS", "Broadcast_MLP_Port", peer.Puerto());
    // Both settings are above their limits; further down they read back as 70 and 1000.
    Config_EscribeInt("GPRS", "GPRS_Sending_PointsPerPacket", 90);
    Config_EscribeInt("GPRS", "GPRS_Kbyte_reconnect", 2000);
    TThreadEnvioPuntosMLP envio;
    EXPECT_STREQ(envio.GetEstado().c_str(), "Off");
    EXPECT_TRUE(envio.Listo_Para_Enviar());
    const TPuntoMLP uno = Punto(1, 4150000, -210000, 12);
    envio.Envia(&uno, 1);
    // The state ends in 0 because the test's clock has not moved since the batch ended.
    ASSERT_TRUE(Espera([&] { return envio.GetEstado() == "Ok 0"; })) << envio.GetEstado().c_str();
    EXPECT_EQ(envio.Id_Seguimiento(), 4660u);
    std::vector<uint8_t> esperada;
    int largo = 0;
    DString error;
    ASSERT_TRUE(Genera_Trama_MLP(&uno, 1, 4660, esperada, largo, kTipoMLPPosicion, error));
    ASSERT_EQ(peer.Tramas().size(), 1u);
    EXPECT_EQ(peer.Tramas()[0], esperada);
    EXPECT_EQ(Config_LeeInt("GPRS", "GPRS_Sending_PointsPerPacket", 0), 70);
    EXPECT_EQ(Config_LeeInt("GPRS", "GPRS_Kbyte_reconnect", 0), 1000);
    ASSERT_EQ(login->Peticiones().size(), 1u);
    EXPECT_EQ(login->Peticiones()[0].destino, std::string("/loginbroad.php?") + id_.c_str());

    // The next batch waits "GPRS_Sending_Timing" seconds from the end of the last.
    EXPECT_FALSE(envio.Listo_Para_Enviar());
    // The refused call above changed the state from "Ok 0" to the 30 seconds of the wait.
    EXPECT_STREQ(envio.GetEstado().c_str(), "Ok 30");
    g_ahora += 31000;
    EXPECT_TRUE(envio.Listo_Para_Enviar());
    // The points differ from one another and the first altitudes are negative, so a lost, repeated
    // or swapped point changes the frame. The batch goes out whole as 72 points although the
    // setting above was held at 70.
    std::vector<TPuntoMLP> lote(72);
    for (int i = 0; i < 72; ++i)
        lote[i] = Punto(100 + i, 4150000 + i, -210000 - i, static_cast<int16_t>(i - 5));
    envio.Envia(lote.data(), 72);
    // Waits for the state as well as the frame: the peer records the frame before it answers, so
    // at that moment the sender has not finished.
    ASSERT_TRUE(Espera([&] { return peer.Tramas().size() == 2 && envio.GetEstado() == "Ok 0"; }));
    EXPECT_EQ(peer.Tramas()[1].size(), 1018u);
    ASSERT_TRUE(Genera_Trama_MLP(lote.data(), 72, 4660, esperada, largo, kTipoMLPPosicion, error));
    EXPECT_EQ(peer.Tramas()[1], esperada);
    EXPECT_EQ(envio.Registros_Pendientes(), 0);
    // The second batch reuses the identifier from the first login and asks for no new one.
    EXPECT_EQ(login->Peticiones().size(), 1u);
    EXPECT_TRUE(Config_LeeBool("GPRS", "GPRS_Sending_Enabled", false));
}

TEST_F(EnvioMLP, AFailedBatchStaysAndGoesLaterInFramesOfAtMost72) {
    auto login = Login(Acepta());
    // Nobody listens on the peer's port yet: the first batches fail.
    int puerto = 0;
    {
        // Opened and closed again just to obtain a port number on which nobody listens.
        TPeerMLP cerrado;
        puerto = cerrado.Puerto();
    }
    Config_EscribeInt("GPRS", "Broadcast_MLP_Port", puerto);
    TThreadEnvioPuntosMLP envio;
    std::vector<TPuntoMLP> lote(50, Punto(5, 1, 2, 3));
    for (int k = 0; k < 2; ++k) {
        // Moves the clock past the 30-second wait, or the sender would refuse the next batch.
        g_ahora += 31000;
        ASSERT_TRUE(Espera([&] { return envio.Listo_Para_Enviar(); }));
        envio.Envia(lote.data(), 50);
        ASSERT_TRUE(Espera([&] { return envio.Fallos() == k + 1 && !envio.Ocupado(); }));
    }
    // Both failed batches of 50 are kept. A failed connection leaves the sender active, unlike a
    // refused login.
    EXPECT_EQ(envio.Registros_Pendientes(), 100);
    EXPECT_FALSE(envio.Desactivado());
    bool linea = false;
    // Compares the start of the line, as the rest may change with the system's error text.
    for (const std::string& l : Log()) linea |= l.rfind("Tcp error: Error connect", 0) == 0;
    EXPECT_TRUE(linea);

    TPeerMLP peer;
    // The sender built earlier finds the new peer, so the port is read again after its
    // construction.
    Config_EscribeInt("GPRS", "Broadcast_MLP_Port", peer.Puerto());
    g_ahora += 31000;
    ASSERT_TRUE(Espera([&] { return envio.Listo_Para_Enviar(); }));
    // One more point makes 101 waiting, sent as a full frame of 72 and one of 29: 1018 and 416
    // bytes. Success also takes the failure count back to 0.
    envio.Envia(lote.data(), 1);
    ASSERT_TRUE(Espera([&] { return envio.Fallos() == 0 && envio.Registros_Pendientes() == 0; }));
    ASSERT_EQ(peer.Tramas().size(), 2u);
    EXPECT_EQ(peer.Tramas()[0].size(), 10u + 14 * 72);
    EXPECT_EQ(peer.Tramas()[1].size(), 10u + 14 * 29);
}

TEST_F(EnvioMLP, ARejectedOrForeignLoginSwitchesLiveTrackingOff) {
    struct Caso {
        std::string respuesta;
        int estado;
        const char* error;
    };
    const Caso casos[] = {
        {"ERROR=Unknown device", 200, "MLP sending err: Unknown device"},
        {"imei=4660&id=NOTTHISONE", 200, "MLP sending err: id not equal"},
        {"hello", 200, "MLP sending err: Error parsing QuorvGPS login."},
        {"imei=4660", 404, "MLP sending err: Error HTTP Head: 404"},
    };
    for (const Caso& c : casos) {
        // Needed on each pass, because the refused login of the case before has switched the
        // setting off.
        Config_EscribeBool("GPRS", "GPRS_Sending_Enabled", true);
        auto login = Login(c.respuesta, c.estado);
        TPeerMLP peer;
        Config_EscribeInt("GPRS", "Broadcast_MLP_Port", peer.Puerto());
        TThreadEnvioPuntosMLP envio;
        const TPuntoMLP uno = Punto(1, 2, 3, 4);
        envio.Envia(&uno, 1);
        ASSERT_TRUE(Espera([&] { return envio.Acabado(); })) << c.respuesta;
        EXPECT_TRUE(envio.Desactivado());
        // A sender that has stopped goes on reporting itself as busy, so this flag alone does not
        // mean that work is under way. Acabado tells the two apart.
        EXPECT_TRUE(envio.Ocupado());
        EXPECT_STREQ(envio.Texto_Pendiente().c_str(), c.error);
        EXPECT_STREQ(envio.GetEstado().c_str(), "Log Err.");
        EXPECT_EQ(envio.Id_Seguimiento(), 0u);
        // The default is true, so a false here proves that the sender wrote the setting.
        EXPECT_FALSE(Config_LeeBool("GPRS", "GPRS_Sending_Enabled", true));
        EXPECT_TRUE(peer.Tramas().empty());
    }
    // The device identifier, which the login's address carries, shows in no log line.
    std::vector<std::string> log = Log();
    // Without this check an empty log would let the search below pass without testing anything.
    EXPECT_FALSE(log.empty());
    for (const std::string& l : log) EXPECT_EQ(l.find(id_.c_str()), std::string::npos) << l;
}

TEST_F(EnvioMLP, WithoutABroadcastServerTheSenderStopsAtOnce) {
    TThreadEnvioPuntosMLP envio;
    // SetUp emptied the configuration and this case sets no login server, so the worker ends with
    // an error that names the missing setting.
    const TPuntoMLP uno = Punto(1, 2, 3, 4);
    envio.Envia(&uno, 1);
    ASSERT_TRUE(Espera([&] { return envio.Acabado(); }));
    EXPECT_STREQ(envio.Texto_Pendiente().c_str(), "MLP sending err: No server set in GPRS/Broadcast_Host");
    EXPECT_FALSE(Config_LeeBool("GPRS", "GPRS_Sending_Enabled", true));
}

TEST_F(EnvioMLP, TheTextFormGoesToTheImportPath) {
    auto login = Login(Acepta());
    TServidorPrueba jhw([](const TPeticionPrueba&, TConexionPrueba& c) { c.Envia(Respuesta(200, "OK")); });
    Config_EscribeString("GPRS", "JHW_Host", jhw.Base().c_str());
    // Selects the text form over HTTP. The login still goes to Broadcast_Host, and the points go
    // to JHW_Host under the identifier that the login gave.
    Config_EscribeInt("GPRS", "GPRS_Envia_por_web", 1);
    TThreadEnvioPuntosMLP envio;
    const TPuntoMLP dos[] = {Punto(0, 4150000, -210000, 12), Punto(1, 1, 1, -12)};
    envio.Envia(dos, 2);
    ASSERT_TRUE(Espera([&] { return envio.GetEstado() == "Ok 0"; })) << envio.GetEstado().c_str();
    ASSERT_EQ(jhw.Peticiones().size(), 1u);
    EXPECT_EQ(jhw.Peticiones()[0].destino,
              "/importtxt.php?dtp=00000046600000000000N4150000W00210000+0012|"
              "00000046600000000001N0000001E00000001-012|");
}

TEST_F(EnvioMLP, DestructionDuringAStalledExchangeReturnsWithinASecond) {
    TEscuchaLlena lleno;
    ASSERT_TRUE(lleno.Lleno()) << "the loopback listener did not stall a connect";
    TPeerMLP mudo(true);
    // The three places where the worker can block: connecting to the peer, waiting for the peer's
    // reply and waiting for the login's answer.
    enum Caso { kConexion, kRespuesta, kLogin };
    for (Caso caso : {kConexion, kRespuesta, kLogin}) {
        std::unique_ptr<TServidorPrueba> login;
        if (caso == kLogin) {
            // Takes the request and holds it for 20 seconds without an answer, far longer than the
            // second allowed below.
            login = std::make_unique<TServidorPrueba>(
                [](const TPeticionPrueba&, TConexionPrueba& c) { c.Espera(20000); });
            Config_EscribeString("GPRS", "Broadcast_Host", login->Base().c_str());
        } else {
            login = Login(Acepta());
        }
        Config_EscribeInt("GPRS", "Broadcast_MLP_Port", caso == kConexion ? lleno.Puerto() : mudo.Puerto());
        auto envio = std::make_unique<TThreadEnvioPuntosMLP>();
        const TPuntoMLP uno = Punto(1, 2, 3, 4);
        envio->Envia(&uno, 1);
        // During the login the sender has not reached "Snd:1", so the request seen by the server
        // shows that it is waiting. In the other two cases the state shows it.
        if (caso == kLogin) {
            ASSERT_TRUE(Espera([&] { return login->Peticiones().size() == 1; }));
        } else {
            ASSERT_TRUE(Espera([&] { return envio->GetEstado() == "Snd:1"; }));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Still blocked in the exchange.
        if (caso != kLogin) {
            EXPECT_STREQ(envio->GetEstado().c_str(), "Snd:1") << caso;
        }
        const auto t0 = std::chrono::steady_clock::now();
        // Runs the destructor, which has to break the blocked call; waiting for the peer or the
        // server would exceed the limit.
        envio.reset();
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
                .count();
        EXPECT_LT(ms, 1000) << caso;
        // A stop is no failure of the service: live tracking stays on.
        EXPECT_TRUE(Config_LeeBool("GPRS", "GPRS_Sending_Enabled", false)) << caso;
    }
}

TEST_F(EnvioMLP, TheEngineMakesTheInstalledSender) {
    // Before Envio_MLP_Inicia there is no factory, so the request gives null. Afterwards the first
    // call makes the sender and later calls return the same one.
    EXPECT_EQ(Envio_Posiciones(), nullptr);
    Envio_MLP_Inicia();
    IEnvioPosiciones* e = Envio_Posiciones();
    ASSERT_NE(dynamic_cast<TThreadEnvioPuntosMLP*>(e), nullptr);
    EXPECT_EQ(Envio_Posiciones(), e);
    EXPECT_FALSE(e->Ocupado());
    EXPECT_TRUE(e->Listo());
    Envio_MLP_Libera();
    // Envio_MLP_Libera removes both the sender and the means to make one, so the request on the
    // next line gives null again.
    EXPECT_EQ(Envio_Posiciones_Existente(), nullptr);
    EXPECT_EQ(Envio_Posiciones(), nullptr);
}

}  // namespace
