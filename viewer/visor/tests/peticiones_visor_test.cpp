// The external-application requests the viewer executes, over the channel's file transport (the
// program folder's request and reply files) and its message queues.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/canal/canal_api.h"
#include "engine/canal/peticiones_api.h"
#include "engine/interfaz/engine_interface.h"
#include "platform/ipc.h"
#include "settings/config/config.h"
#include "viewer/visor/tests/prueba_visor.h"
#include "viewer/visor/tests/shell_prueba.h"

namespace fs = std::filesystem;

namespace {

struct Caso_Cola {
    const char* peticion;
    const char* respuesta;
};

class PeticionesVisorTest : public VisorTest {
  protected:
    void SetUp() override {
        VisorTest::SetUp();
        // Names of this run only: parallel cases never share an event or a queue.
        plat::Set_Sufijo_IPC(("-v" + std::to_string(getpid())).c_str());
    }
    void TearDown() override {
        CanalAPI().Cierra_Colas();
        plat::Borra_Evento("EventQuorvAPI");
        for (const char* lado : {"_tx", "_rx"})
            plat::TColaMensajes::Borra((std::string("QuorvApiMsgQ1") + lado).c_str());
        plat::Set_Sufijo_IPC("");
        VisorTest::TearDown();
    }
    // The request through file transport 0; the reply, "-" when there is none.
    std::string Pide(const std::string& peticion) {
        const fs::path rx = fs::path(carpeta_) / "PACKETRX.DAT";
        fs::remove(rx);
        std::ofstream(fs::path(carpeta_) / "PACKETTX.DAT", std::ios::binary) << peticion;
        visor_->Ejec_QuorvGPS_API(kApiTransporte, 0);
        if (!fs::exists(rx)) return "-";
        std::ifstream f(rx, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The demo drive's first position sentences.
    std::vector<std::string> Sentencias() const {
        std::vector<std::string> v;
        std::ifstream in(Demo("demo_drive.nmea"));
        for (std::string l; std::getline(in, l) && v.size() < 4;) {
            while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
            if (l.rfind("$GPGGA", 0) == 0 || l.rfind("$GPRMC", 0) == 0) v.push_back(l);
        }
        return v;
    }
};

TEST_F(PeticionesVisorTest, TextRequestsAnswerOneDataReplyAndSilentCommandsNone) {
    struct Caso {
        const char* peticion;
        const char* respuesta;
    };
    for (const Caso& c : {Caso{"F|0", "G|hello world!"}, Caso{"F|1", "G|Comanda NO Implementada!"},
                          Caso{"F|9,abc", "G|Error: command unknown:9,abc"}, Caso{"H|whatever,1,2", "-"},
                          Caso{"X|1", "-"}, Caso{"Y|1", "-"}, Caso{"Q|1", "-"}, Caso{"I|1234", "A|"},
                          Caso{"I|abc,xyz", "A|"}, Caso{"no bar", "-"}}) {
        SCOPED_TRACE(c.peticion);
        EXPECT_EQ(Pide(c.peticion), c.respuesta);
    }
}

// "I|" runs a command: one the viewer knows runs there; any other (a screenshot, a page of the user
// interface) goes on to the host with its text, and only once.
TEST_F(PeticionesVisorTest, ACommandTheViewerDoesNotKnowGoesOnToTheHost) {
    struct THost {
        std::vector<std::pair<int, std::string>> pedidas;
    } host;
    TCallbacksHost& c = EngineInterface()->Callbacks();
    c.SetCallBackEjecutaComanda(
        [](void* u, TComandasQuorvGPS n, const char* t) {
            static_cast<THost*>(u)->pedidas.emplace_back(static_cast<int>(n), t ? t : "");
        },
        &host);
    const struct {
        const char* peticion;
        std::vector<std::pair<int, std::string>> pedidas;
    } casos[] = {
        {"I|550", {{550, ""}}},
        {"I|1234,abc", {{1234, "abc"}}},
        {"I|101", {}},  // zoom in: the viewer's own
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.peticion);
        host.pedidas.clear();
        EXPECT_EQ(Pide(k.peticion), "A|");
        EXPECT_EQ(host.pedidas, k.pedidas);
    }
    c.SetCallBackEjecutaComanda(nullptr, nullptr);
}

TEST_F(PeticionesVisorTest, PositionsAreTakenOnlyWhileAcceptedAndCode2AcceptsThemAgain) {
    const std::vector<std::string> s = Sentencias();
    ASSERT_GE(s.size(), 2u);
    // Preparing to close with an active mobile clears the flag.
    visor_->API_Posiciones = false;
    const DString antes = visor_->Ultima_Sentencia_NMEA;
    EXPECT_EQ(Pide("E|" + s[0]), "B|13");
    EXPECT_EQ(visor_->Ultima_Sentencia_NMEA, antes);
    visor_->Ejec_QuorvGPS_API(kApiPosiciones, 0);
    EXPECT_TRUE(visor_->API_Posiciones);
    EXPECT_EQ(Pide("E|" + s[0]), "A|");
    EXPECT_STREQ(visor_->Ultima_Sentencia_NMEA.c_str(), s[0].c_str());
    // A request made inside the process (code 3) does not look at the flag.
    visor_->API_Posiciones = false;
    visor_->Ejec_QuorvGPS_API(3, reinterpret_cast<intptr_t>(new DString(s[1].c_str())));
    EXPECT_STREQ(visor_->Ultima_Sentencia_NMEA.c_str(), s[1].c_str());
}

TEST_F(PeticionesVisorTest, UnpavedSetsOrClearsOneBitOfTheCurrentProfile) {
    TConfig& c = *Config();
    c.Params_Shortest_Route = 0x1C;
    EXPECT_EQ(Pide("c|TiempoReal,UnpavedQ,0"), "A|");
    EXPECT_EQ(c.Params_Shortest_Route.GetValor(), 0x0C);
    EXPECT_EQ(Pide("c|TiempoReal,UnpavedQ,7"), "A|");
    EXPECT_EQ(c.Params_Shortest_Route.GetValor(), 0x1C);
    // Another section, an unknown key or too few words change nothing.
    for (const char* p : {"c|Rutas,UnpavedQ,0", "c|TiempoReal,Unpaved,0", "c|TiempoReal,UnpavedQ"})
        EXPECT_EQ(Pide(p), "A|") << p;
    EXPECT_EQ(c.Params_Shortest_Route.GetValor(), 0x1C);
    EXPECT_EQ(Pide("c|TiempoReal,Vehicle_TypeQ,1"), "A|");
    EXPECT_EQ(c.Vehicle_Type.GetValor(), 1);
}

TEST_F(PeticionesVisorTest, AFileRequestOpensThroughTheOpenRoadAndStartsNothing) {
    TShellGrabado shell(carpeta_);
    const std::string exe = carpeta_ + "/x.exe";
    std::ofstream(exe) << "#!/bin/sh\ntouch '" << carpeta_ << "/ran'\n";
    ::chmod(exe.c_str(), 0700);
    EXPECT_EQ(Pide("D|" + exe), "A|");
    // Opened as data: the demo drive's GPX becomes a track of the hub.
    const int tracks = hub_->tracks.vuelos.Num_Elem();
    EXPECT_EQ(Pide("D|" + Demo("demo_drive.gpx")), "A|");
    EXPECT_GT(hub_->tracks.vuelos.Num_Elem(), tracks);
    EXPECT_TRUE(shell.Abiertos().empty());
    EXPECT_FALSE(fs::exists(carpeta_ + "/ran"));
}

TEST_F(PeticionesVisorTest, AViewRequestCentresTheViewAsMovedByTheUser) {
    ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_topo.map").c_str()), 0, "", false, -1), nullptr);
    visor_->Dc->Cambios_Vista = 0;
    visor_->Ejec_QuorvGPS_API(14, reinterpret_cast<intptr_t>(new DString("2.1,,41.5,12.5")));
    EXPECT_NE(visor_->Dc->Cambios_Vista & 1, 0);
    TPuntoCoord c;
    float escala = 0;
    ASSERT_TRUE(visor_->Dc->Centro_Vista(c, escala));
    EXPECT_NEAR(c.Lon_Grados(), 2.1, 1e-5);
    EXPECT_NEAR(c.Lat_Grados(), 41.5, 1e-5);
    EXPECT_NEAR(escala, 12.5, 1e-3);
    // Fewer than three values: the view stays.
    visor_->Dc->Cambios_Vista = 0;
    visor_->Ejec_QuorvGPS_API(14, reinterpret_cast<intptr_t>(new DString("5,5")));
    EXPECT_EQ(visor_->Dc->Cambios_Vista, 0);
    // An unknown code and a null text are ignored.
    visor_->Ejec_QuorvGPS_API(999, reinterpret_cast<intptr_t>(new DString("x")));
    visor_->Ejec_QuorvGPS_API(14, 0);
}

TEST_F(PeticionesVisorTest, AQueueRequestIsAnsweredOnItsQueue) {
    if (!plat::Hay_Colas_Mensajes()) GTEST_SKIP() << "the kernel has no POSIX message queues";
    plat::TColaMensajes tx, rx;
    int codigo = 0;
    ASSERT_TRUE(tx.Abre("QuorvApiMsgQ1_tx", true, codigo)) << codigo;
    ASSERT_TRUE(rx.Abre("QuorvApiMsgQ1_rx", false, codigo)) << codigo;
    for (const Caso_Cola& c : {Caso_Cola{"F|0", "G|hello world!"}, Caso_Cola{"a|?", "B|5"}}) {
        ASSERT_TRUE(tx.Escribe(c.peticion, std::strlen(c.peticion), 50, codigo));
        visor_->Ejec_QuorvGPS_API(kApiTransporte, 4);
        std::string r;
        ASSERT_TRUE(rx.Lee(r, 1024, 1000, codigo)) << codigo;
        EXPECT_EQ(r, c.respuesta);
    }
    // Pair 1 is transport 4; "H" has no reply on the queue either.
    ASSERT_TRUE(tx.Escribe("H|1", 3, 50, codigo));
    visor_->Ejec_QuorvGPS_API(kApiTransporte, 4);
    std::string r;
    EXPECT_FALSE(rx.Lee(r, 1024, 100, codigo));
    // A request made inside the process is answered on the pair open now.
    visor_->Ejec_QuorvGPS_API(26, reinterpret_cast<intptr_t>(new DString("TiempoReal,UnpavedQ,1")));
    ASSERT_TRUE(rx.Lee(r, 1024, 1000, codigo)) << codigo;
    EXPECT_EQ(r, "A|");
    EXPECT_NE(Config()->Params_Shortest_Route.GetValor() & 0x10, 0);
}

}  // namespace
