// The viewer's online features over the headless map page and a loopback server: the data download
// list and its pack, the broadcast toggle, the sharing and the Dropbox transfer of an element or of
// a named file, and the choices answered only by their own dialog.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/dates/temps.h"
#include "comms/web/tests/servidor_prueba.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/interfaz/engine_interface.h"
#include "maps/catalogo/indice_mapas.h"
#include "settings/config/config.h"
#include "tracks/vol_gps.h"
#include "viewer/online/canales_broadcast.h"
#include "viewer/online/descargas_datos.h"
#include "viewer/visor/tests/prueba_visor.h"
#include "viewer/visor/tests/shell_prueba.h"

namespace fs = std::filesystem;

namespace {

// The sources the fleet was asked to start and stop.
struct TFuenteAnotada : IFuenteTiempoReal {
    explicit TFuenteAnotada(int t) : tipo(t) {}
    void Inicia(TEventoGPS*) override { Anotadas().push_back("start " + std::to_string(tipo)); }
    void Para(int) override { Anotadas().push_back("stop " + std::to_string(tipo)); }
    TDatosGPSActual Fijo_Actual() override { return TDatosGPSActual(); }
    static std::vector<std::string>& Anotadas() {
        static std::vector<std::string> a;
        return a;
    }
    int tipo;
};

std::string Lee(const std::string& f) {
    std::ifstream s(f, std::ios::binary);
    std::stringstream b;
    b << s.rdbuf();
    return b.str();
}

class OnlineTest : public VisorTest {
  protected:
    void SetUp() override {
        VisorTest::SetUp();
        TFuenteAnotada::Anotadas().clear();
        Pon_Fabrica_Fuente_Tiempo_Real(
            [](int tipo, TControlFlota&) -> IFuenteTiempoReal* { return new TFuenteAnotada(tipo); });
        TCallbacksHost& c = EngineInterface()->Callbacks();
        c.SetCallbackAskRadio(
            [](void* t, const char*, const char*, Vector<DString>& opciones, int) {
                auto* p = static_cast<OnlineTest*>(t);
                p->opciones_.clear();
                for (int i = 0; i < opciones.Num_Elem(); ++i) p->opciones_.emplace_back(opciones[i].c_str());
                ++p->elecciones_;
                return 1;
            },
            this);
        c.SetCallbackMessageBox(
            [](void* t, const char* texto, const char*, int, int, TCallbackQuorv*) {
                static_cast<OnlineTest*>(t)->cajas_.emplace_back(texto ? texto : "");
                return 1;
            },
            this);
        c.SetCallBackEjecutaComanda(
            [](void* t, TComandasQuorvGPS n, const char* texto) {
                static_cast<OnlineTest*>(t)->comandas_.push_back(std::to_string(n) + " " + texto);
            },
            this);
        srv_ = std::make_unique<TServidorPrueba>(
            [this](const TPeticionPrueba& p, TConexionPrueba& k) { k.Envia(Responde(p)); });
        Config_EscribeString("Internet", "Data_Host", srv_->Base().c_str());
        Config()->Broadcast_Host = srv_->Base().c_str();
        bajadas_ = carpeta_ + "/bajadas";
        fs::create_directories(bajadas_);
        Config_EscribeString("Directorios", "Maps2", bajadas_.c_str());
        Config()->Maps2.Lee_Lista(true);
    }
    void TearDown() override {
        srv_.reset();
        Pon_Fabrica_Fuente_Tiempo_Real(nullptr);
        Set_Canal_Broadcast("");
        VisorTest::TearDown();
    }
    // The data server's list and its one pack (the demo detail map), the broadcast server's
    // channels at the device's time, and the sharing service.
    std::string Responde(const TPeticionPrueba& p) {
        const std::string ruta = p.destino.substr(0, p.destino.find('?'));
        if (ruta == "/zelnordata/") {
            if (p.destino.find("tipo=LISTA") != std::string::npos) return Respuesta(200, kLista);
            return Respuesta(200, "START=QuorvGPS ZelnorData\n1=/documents/Maps/|" + srv_->Base() +
                                      "/f/mapa|nuevo.rmap\nEND=QuorvGPS ZelnorData\n");
        }
        if (ruta == "/f/mapa") return Respuesta(200, Lee(Demo("demo_detail.rmap")));
        if (ruta == "/broadcast/channel_embedded.php") {
            TTempsUTC t;
            t.Set_Ahora();
            return Respuesta(200, "channel_list_version=2\r\nfecha=" +
                                      std::to_string(static_cast<int64_t>(t.Segundos1970())) +
                                      "\r\nch1|Alpha\r\nch3|Gamma\r\n");
        }
        if (ruta == "/sharetrack/track_uploader.php") return Respuesta(200, "OK");
        return Respuesta(404, "");
    }
    size_t Pedidas(const std::string& prefijo) {
        size_t n = 0;
        for (const TPeticionPrueba& p : srv_->Peticiones()) n += p.destino.rfind(prefijo, 0) == 0 ? 1 : 0;
        return n;
    }
    int Ejecuta(int id, const char* texto = "") { return visor_->Ejecuta_Comanda(id, 0, texto, -1); }
    int Marcada(int id) {
        int estilo = -1, marcada = -1;
        uint8_t visible = 0, activa = 0;
        visor_->Estado_Comanda(id, estilo, marcada, visible, activa, "");
        EXPECT_EQ(estilo, 1);
        return marcada;
    }

    static constexpr const char* kLista =
        "START=QuorvGPS ZelnorData\n1=DEMO|Demo maps|20000000\n2=SM|Small\nEND=QuorvGPS ZelnorData\n";
    std::unique_ptr<TServidorPrueba> srv_;
    std::string bajadas_;
    std::vector<std::string> opciones_, cajas_, comandas_;
    int elecciones_ = 0;
};

TEST_F(OnlineTest, TheDataListIsOfferedAndTheChosenPackLandsInTheMapFolderAndIsCatalogued) {
    EXPECT_EQ(Ejecuta(338), 1);
    EXPECT_EQ(opciones_, (std::vector<std::string>{"Demo maps (19 Mb)", "Small"}));
    EXPECT_EQ(visor_->DlgStat, kDialogoListaDatos);
    EXPECT_STREQ(visor_->DlgTexto.c_str(), kLista);
    EXPECT_EQ(Pedidas("/zelnordata/"), 1u);

    EngineInterface()->EndAskRadio(1, 0);
    EXPECT_EQ(visor_->DlgStat, 0);
    EXPECT_TRUE(cajas_.empty()) << cajas_[0];
    EXPECT_EQ(Pedidas("/f/mapa"), 1u);
    const TStringNomFitx nuevo((bajadas_ + "/nuevo.rmap").c_str());
    EXPECT_EQ(Lee(nuevo.nom_total()), Lee(Demo("demo_detail.rmap")));
    // The catalogue was scanned again and knows the new map.
    ASSERT_NE(hub_->catalogue, nullptr);
    bool catalogado = false;
    for (int i = 0; i < hub_->catalogue->Num_Mapas(); ++i) {
        TStringNomFitx f;
        if (hub_->catalogue->Fichero(i, f) && std::string(f.nom_total()) == nuevo.nom_total())
            catalogado = true;
    }
    EXPECT_TRUE(catalogado);
    EXPECT_TRUE(visor_->Mapas_Indexados);

    // The start-up's offer of the demo data runs the same list, and is not made again once shown.
    Config_EscribeInt("General", "ExecCommand_at_Start", 2425);
    Config_EscribeBool("Directorios", "HasToDownloadDemoData", true);
    hub_->SetCallbackMessageBox([](void*, const char*, const char*, int, int, TCallbackQuorv*) { return 6; },
                                nullptr);
    visor_->Carga_AutoOpen2();
    EXPECT_EQ(elecciones_, 2);
    EXPECT_EQ(visor_->DlgStat, kDialogoListaDatos);
    EXPECT_FALSE(Config_LeeBool("Directorios", "HasToDownloadDemoData", true));
    Config_EscribeInt("General", "ExecCommand_at_Start", 0);
}

TEST_F(OnlineTest, TheBroadcastCommandStartsTheChosenChannelAndStopsItTheNextTime) {
    EXPECT_EQ(Marcada(258), 0);
    EXPECT_EQ(Ejecuta(258), 1);
    EXPECT_EQ(opciones_, (std::vector<std::string>{"Alpha", "Gamma"}));
    EXPECT_EQ(visor_->DlgStat, kDialogoCanales);
    EXPECT_STREQ(visor_->DlgTexto.c_str(), "2,-1,ch1,ch3,");
    EXPECT_TRUE(TFuenteAnotada::Anotadas().empty());

    EngineInterface()->EndAskRadio(1, 1);
    EXPECT_STREQ(Parametro_Canal_Broadcast().c_str(), "X611=ch3");
    EXPECT_EQ(TFuenteAnotada::Anotadas(), (std::vector<std::string>{"start 2"}));
    EXPECT_EQ(Marcada(258), 1);

    // Used again while it runs: stopped without a download.
    EXPECT_EQ(Ejecuta(258), 1);
    EXPECT_EQ(TFuenteAnotada::Anotadas(), (std::vector<std::string>{"start 2", "stop 2"}));
    EXPECT_EQ(Marcada(258), 0);
    EXPECT_EQ(Pedidas("/broadcast/"), 1u);
    EXPECT_EQ(elecciones_, 1);
    EXPECT_TRUE(cajas_.empty()) << cajas_[0];
}

TEST_F(OnlineTest, AnElementIsSharedOrSentAndAFailedLoginHandsTheLoginPageNoPassword) {
    TShellGrabado shell(carpeta_);
    TElementoGPS* e = visor_->Abre_Fichero(TStringNomFitx(Demo("demo_drive.gpx").c_str()), 0, "", false, -1);
    auto* track = dynamic_cast<TVolGPS*>(e);
    ASSERT_NE(track, nullptr);

    EXPECT_EQ(visor_->Ejecuta_Comanda_Elemento(780, track, -1, "", 0), 1);
    ASSERT_EQ(Pedidas("/sharetrack/track_uploader.php"), 1u);
    const std::vector<std::string> abiertos = shell.Abiertos(1);
    ASSERT_EQ(abiertos.size(), 1u);
    EXPECT_EQ(abiertos[0].rfind(srv_->Base() + "/sharetrack/publishtrack.php?fname=demo_drive.gpx&", 0), 0u)
        << abiertos[0];

    // No Dropbox service is reachable: the login fails and the login page takes over.
    TLogPrueba log;
    const std::string fichero = track->nombre.nom_total();
    EXPECT_EQ(visor_->Ejecuta_Comanda_Elemento(2619, track, -1, "", 0), 1);
    EXPECT_EQ(Ejecuta(2619, ("/fitx=" + fichero + "!@ /pwd=s3cr3t").c_str()), 1);
    EXPECT_EQ(visor_->Ejecuta_Comanda_Elemento(2619, nullptr, -1, "/pwd=s3cr3t", 0), 1);
    EXPECT_EQ(comandas_, (std::vector<std::string>{
                             "545 /service=Dropbox /command=2619 /fitx=" + fichero + "!@",
                             "545 /service=Dropbox /command=2619 /fitx=" + fichero + "!@ /msg={H548}!@",
                         }));
    EXPECT_FALSE(TLogPrueba::Lineas().empty());
    for (const std::string& l : TLogPrueba::Lineas()) EXPECT_EQ(l.find("s3cr3t"), std::string::npos) << l;
    EXPECT_TRUE(cajas_.empty()) << cajas_[0];
}

TEST_F(OnlineTest, TheChoicesActOnlyOnTheirOwnAnswer) {
    TQuorvGPSEngineInterface& e = *EngineInterface();
    struct Caso {
        const char* nombre;
        int codigo;
        std::function<void()> respuesta;
        int queda;
    };
    const Caso casos[] = {
        {"list kept by a properties page", kDialogoListaDatos, [&] { e.EndProperties(nullptr, 1); },
         kDialogoListaDatos},
        {"list and a text", kDialogoListaDatos, [&] { e.EndInputText(1, "0"); }, 0},
        {"list and a box", kDialogoListaDatos, [&] { e.EndMessageBox(6); }, 0},
        {"list cancelled", kDialogoListaDatos, [&] { e.EndAskRadio(0, 0); }, 0},
        {"channels and a text", kDialogoCanales, [&] { e.EndInputText(1, "0"); }, 0},
        {"channels cancelled", kDialogoCanales, [&] { e.EndAskRadio(2, 0); }, 0},
        {"another code's choice", 40, [&] { e.EndAskRadio(1, 0); }, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        visor_->DlgStat = c.codigo;
        visor_->DlgTexto = c.codigo == kDialogoCanales ? "2,-1,ch1,ch3," : kLista;
        c.respuesta();
        EXPECT_EQ(visor_->DlgStat, c.queda);
    }
    EXPECT_TRUE(srv_->Peticiones().empty());
    EXPECT_TRUE(TFuenteAnotada::Anotadas().empty());
    EXPECT_EQ(hub_->fleet.Fuente_Activa(kFuenteBroadcast), false);
}

}  // namespace
