// The broadcast channels against a loopback broadcast server: the list read against the device
// clock, the choice that configures port entry 2 and starts source 2 through the fleet's source
// factory (a fake here), and the toggle that stops it without a download.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "comms/protocols/catalogo_protocolos.h"
#include "elements/elementos_inicio.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "geodesy/datums.h"
#include "settings/config/config.h"
#include "settings/config/config_puertos.h"
#include "viewer/online/canales_broadcast.h"
#include "viewer/online/tests/prueba_online.h"

namespace {

constexpr double kHoraServidor = 1767225600.0;  // 2026-01-01 00:00:00 UTC

// The sources the fleet asked for, and whether each is running.
struct TFuenteFalsa : IFuenteTiempoReal {
    explicit TFuenteFalsa(int t) : tipo(t) {}
    void Inicia(TEventoGPS*) override { Registro().push_back("start " + std::to_string(tipo)); }
    void Para(int) override { Registro().push_back("stop " + std::to_string(tipo)); }
    TDatosGPSActual Fijo_Actual() override { return TDatosGPSActual(); }
    // Shared by every fake source and kept for the life of the process, so SetUp has to clear it
    // or a test would see the starts of the one before.
    static std::vector<std::string>& Registro() {
        static std::vector<std::string> r;
        return r;
    }
    int tipo;
};

// A valid answer carries the version line, then the server's time in whole seconds, then the
// channels; the error cases break one of the first two lines.
std::string Lista(double hora, const std::string& canales) {
    return "channel_list_version=2\r\nfecha=" + std::to_string(static_cast<int64_t>(hora)) + "\r\n" + canales;
}

class Canales : public PruebaOnline {
  protected:
    // The order matters: the configuration exists before the settings written below, and the
    // element tree before the hub that is built on it.
    void SetUp() override {
        PruebaOnline::SetUp();
        SetServiciosIdioma(&idioma);
        Crea_Config();
        DString error;
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        Elementos_Inicia();
        // The chosen channel goes to the catalogue's broadcast protocol (no plug-in protocols).
        Set_Descriptores_GPS([](std::vector<DString>&) {});
        Inicia_Protocolos();
        raiz = std::make_unique<TElementoGPS>(TOG_Visor, nullptr);
        hub = std::make_unique<TDatos_QuorvGPS_Pocket>(raiz.get());
        TFuenteFalsa::Registro().clear();
        // Installed before any command runs, so starting a source records a line and opens no real
        // connection.
        Pon_Fabrica_Fuente_Tiempo_Real(
            [](int tipo, TControlFlota&) -> IFuenteTiempoReal* { return new TFuenteFalsa(tipo); });
        // Language 2 is what the tests later see as "lang=2" in the request and as the Spanish
        // question.
        Config_EscribeInt("General", "num_idioma", 2);
        // The handler reads the member when a request arrives, so it serves whatever the text is
        // at that moment.
        Arranca([this](const TPeticionPrueba&) { return Respuesta(200, respuesta); });
        Config()->Broadcast_Host = srv->Base().c_str();
    }
    void TearDown() override {
        // The hub was given a bare pointer to the root element, so it is released first.
        hub.reset();
        raiz.reset();
        Pon_Fabrica_Fuente_Tiempo_Real(nullptr);
        Elementos_Libera();
        Libera_Config();
        Libera_Protocolos();
        Set_Descriptores_GPS(nullptr);
        PruebaOnline::TearDown();
    }
    std::unique_ptr<TElementoGPS> raiz;
    std::unique_ptr<TDatos_QuorvGPS_Pocket> hub;
    // Two usable channels among lines that must be dropped: one without a separator and a blank
    // one. The extra field after "Alpha" must not disturb its name.
    std::string respuesta = Lista(kHoraServidor, "ch1|Alpha|extra\r\nbogus\r\n\r\nch3|Gamma\r\n");
};

TEST_F(Canales, TheListIsReadAgainstTheServerTime) {
    struct Caso {
        std::string respuesta;
        double desfase;
        const char* error;  // null: accepted
    };
    // Offsets are in seconds: 540 is nine minutes and accepted, 660 is eleven and refused, in both
    // directions. The cases put the limit between the two without fixing where. The rest cover an
    // old version, an empty answer, no date line and a date line with another name.
    const Caso casos[] = {
        {Lista(kHoraServidor, "a|A\r\n"), 540, nullptr},
        {Lista(kHoraServidor, "a|A\r\n"), -540, nullptr},
        {Lista(kHoraServidor, "a|A\r\n"), 660,
         "This PDA seems to have an incorrect time/date. The server time is this: 01-JAN-2026 00:00:00"},
        {Lista(kHoraServidor, "a|A\r\n"), -660,
         "This PDA seems to have an incorrect time/date. The server time is this: 01-JAN-2026 00:00:00"},
        {"channel_list_version=1\r\nfecha=1\r\n", 0,
         "Error downloading index chanels from Internet. wrong version"},
        {"", 0, "Error downloading index chanels from Internet. wrong version"},
        {"channel_list_version=2\r\n", 0, "Error downloading index chanels from Internet."},
        {"channel_list_version=2\r\ndate=1\r\n", 0,
         "Error downloading index chanels from Internet. wrong date"},
    };
    for (const Caso& c : casos) {
        Vector<DString> nombres, ids;
        DString error;
        // The second argument plays the device clock, which is the server's time moved by the
        // offset.
        const bool ok =
            Lee_Lista_Canales(c.respuesta.c_str(), kHoraServidor + c.desfase, nombres, ids, error);
        EXPECT_EQ(ok, c.error == nullptr) << c.respuesta << " " << c.desfase;
        if (c.error) {
            EXPECT_STREQ(error.c_str(), c.error);
        }
    }
}

TEST_F(Canales, TheChoiceStartsTheBroadcastOnPortEntryTwo) {
    TVisorPrueba visor(host, hub.get());
    TCanalesBroadcast b(visor);
    b.Reloj = [] { return kHoraServidor + 60; };
    b.Comanda_Broadcast();
    // The line without "|" is left out of both lists, so the choices keep their identifiers.
    EXPECT_EQ(opciones, (std::vector<std::string>{"Alpha", "Gamma"}));
    EXPECT_EQ(pregunta, "QuorvGPS Zelnor|Seleccione Canal:|-1");
    EXPECT_EQ(host.Pendiente().codigo, kDialogoCanales);
    // The identifiers wait in the pending text in the order of the options shown, behind two
    // leading numbers, so the answer can be resolved without another download.
    EXPECT_STREQ(host.Pendiente().texto.c_str(), "2,-1,ch1,ch3,");
    ASSERT_EQ(srv->Peticiones().size(), 1u);
    EXPECT_EQ(srv->Peticiones()[0].destino, "/broadcast/channel_embedded.php?ver=2&lang=2&pw=");
    EXPECT_TRUE(TFuenteFalsa::Registro().empty());

    // Picks the option at index 1, "Gamma", which must resolve to the identifier ch3.
    host.EndAskRadio(1, 1);
    EXPECT_STREQ(Parametro_Canal_Broadcast().c_str(), "X611=ch3");
    TConfigPuerto& p = Config()->Puertos.Puerto(2);
    EXPECT_STREQ(p.nombre_protocolo.c_str(), "Quorv-Broadcast");
    EXPECT_EQ(p.puerto, -103);
    EXPECT_EQ(TFuenteFalsa::Registro(), (std::vector<std::string>{"start 2"}));
    EXPECT_TRUE(hub->fleet.Fuente_Activa(2));
    EXPECT_EQ(Config()->CambioMapa_MovingMap.GetValor(), 0);
    EXPECT_EQ(Config()->Usar_Linea_Proa2.GetValor(), 0);
    EXPECT_GE(checks, 1);
    EXPECT_GE(visor.repintados, 1);

    // Used again while it runs: stopped, nothing downloaded.
    Config_EscribeBool("GPRS", "GPRS_Sending_Enabled", true);
    b.Comanda_Broadcast();
    EXPECT_FALSE(hub->fleet.Fuente_Activa(2));
    EXPECT_EQ(TFuenteFalsa::Registro(), (std::vector<std::string>{"start 2", "stop 2"}));
    EXPECT_EQ(srv->Peticiones().size(), 1u);
    EXPECT_FALSE(Config_LeeBool("GPRS", "GPRS_Sending_Enabled", true));
}

// Two channels allow indexes 0 and 1, so 2 and -1 lie just outside on either side. The direct
// calls are followed by the same check through the real dialog path.
TEST_F(Canales, AChoiceOutsideTheChannelsOrACancelStartsNothing) {
    TVisorPrueba visor(host, hub.get());
    TCanalesBroadcast b(visor);
    b.Reloj = [] { return kHoraServidor; };
    b.Elige_Canal_Broadcast(2, "2,-1,ch1,ch3,");
    b.Elige_Canal_Broadcast(-1, "2,-1,ch1,ch3,");
    b.Comanda_Broadcast();
    host.EndAskRadio(2, 0);
    EXPECT_TRUE(TFuenteFalsa::Registro().empty());
    EXPECT_STREQ(Parametro_Canal_Broadcast().c_str(), "");
}

// A loopback port that nobody listens on: bound to find a free one, then closed.
int Puerto_Sin_Servidor() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system to choose a free one, and getsockname then tells which. As
    // listen is not called, a connection to it is refused.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int puerto = 0;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        puerto = ntohs(a.sin_port);
    if (s >= 0) ::close(s);
    EXPECT_NE(puerto, 0);
    return puerto;
}

TEST_F(Canales, FailuresEndInOneMessageBoxAndAPasswordNeverGoesOverPlainHttp) {
    TVisorPrueba visor(host, hub.get());
    TCanalesBroadcast b(visor);
    // Eleven minutes ahead, beyond the accepted difference, so the list is downloaded and then
    // refused.
    b.Reloj = [] { return kHoraServidor + 11 * 60; };
    b.Comanda_Broadcast();
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].texto,
              "This PDA seems to have an incorrect time/date. The server time is this: 01-JAN-2026 00:00:00");
    EXPECT_EQ(cajas[0].estilo, 16);
    // A refused list leaves no choice pending that a later answer could pick up.
    EXPECT_EQ(host.Pendiente().codigo, 0);

    Config_EscribeString("GPRS", "Password_Private_Channel", "s3cret pw");
    b.Comanda_Broadcast();
    ASSERT_EQ(cajas.size(), 2u);
    EXPECT_NE(cajas[1].texto.find("never sent over plain http"), std::string::npos) << cajas[1].texto;
    // Still the one request of the first command: the password was held back before anything was
    // sent.
    EXPECT_EQ(srv->Peticiones().size(), 1u);
    // Over https it goes, and a failure logs the address without its query. The port has nobody
    // listening, so the failure comes at once (a plain server would hold the handshake until the
    // client's time-out).
    Config()->Broadcast_Host = ("https://127.0.0.1:" + std::to_string(Puerto_Sin_Servidor())).c_str();
    b.Comanda_Broadcast();
    ASSERT_EQ(cajas.size(), 3u);
    // Both the value and the parameter name are searched for, so an encoded or shortened password
    // would be noticed too.
    EXPECT_EQ(Registro().find("s3cret"), std::string::npos) << Registro();
    EXPECT_EQ(Registro().find("pw="), std::string::npos) << Registro();
    EXPECT_TRUE(TFuenteFalsa::Registro().empty());

    // Without the choice dialog the command does nothing at all.
    TCallbacksHost solo;
    TVisorPrueba otro(solo, hub.get());
    TCanalesBroadcast c(otro);
    c.Comanda_Broadcast();
    EXPECT_EQ(srv->Peticiones().size(), 1u);
}

}  // namespace
