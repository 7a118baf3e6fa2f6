// One instance at a time: this process runs the host headless and holds the instance socket; the
// program itself, started again as a second process, hands its command line over and ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/canal/instancia_unica.h"
#include "engine/canal/peticiones_api.h"
#include "engine/host/host_engine.h"
#include "engine/tests/prueba_engine.h"
#include "platform/instancia.h"
#include "platform/window/ventana_ui.h"

namespace fs = std::filesystem;

namespace {

uint32_t g_uid_falso = 0;
std::atomic<int> g_consultas{0};
bool Credenciales_Ajenas(int, uint32_t& uid) {
    uid = g_uid_falso;
    ++g_consultas;
    return true;
}

class InstanciaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string t;
        fs::create_directories(QUORV_TEST_OUT);
        ASSERT_TRUE(plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, "xdg_", t));
        xdg_ = t;
        setenv("XDG_RUNTIME_DIR", xdg_.c_str(), 1);
    }
    void TearDown() override {
        if (host_) host_->Cierra();
        host_.reset();
        Instancia_Libera();
        plat::Set_Credenciales_Instancia(nullptr);
        programa_.reset();
        unsetenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        for (const fs::path& p : {xdg_, carpeta_, otra_}) fs::remove_all(p, ec);
    }
    // The first instance: the socket taken, then the engine started headless.
    void Arranca_Primera() {
        ASSERT_TRUE(Ejecuta_CmdLine(u"", kClaseVentanaPrincipal));
        carpeta_ = Copia_Programa_Prueba(
            "instancia_", {"skins", "symbols", "ZelnorData", "Zelnor", "maps", "polars", "quorv",
                           "idioma.fst", "gps.ini", "quorvgps_log.txt", "libQuorvPocketEngine.so"});
        ASSERT_FALSE(carpeta_.empty());
        programa_ = std::make_unique<TCarpetaProgramaPrueba>(carpeta_.string());
        host_ = std::make_unique<THostEngine>();
        DString error;
        ASSERT_TRUE(host_->Arranca(error)) << error.c_str();
    }
    // The program started again with the arguments in the folder, from a program folder that holds
    // the program (a link to the built one) and, when asked, the forwarding library; its exit status.
    int Segunda(const std::vector<std::string>& args, const fs::path& cwd, bool con_port) {
        if (otra_.empty()) {
            std::string t;
            EXPECT_TRUE(plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, "segunda_", t));
            otra_ = t;
        }
        const fs::path prog = otra_ / (con_port ? "con" : "sin");
        std::error_code ec;
        fs::create_directories(prog, ec);
        if (!fs::exists(prog / "Zelnor")) {
            fs::create_hard_link(fs::path(QUORV_DIST) / "Zelnor", prog / "Zelnor", ec);
            if (ec) fs::copy_file(fs::path(QUORV_DIST) / "Zelnor", prog / "Zelnor", ec);
            if (con_port) fs::copy_file(fs::path(QUORV_DIST) / "QuorvPORT.so", prog / "QuorvPORT.so", ec);
        }
        const std::string exe = (prog / "Zelnor").string();
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(cwd.c_str()) != 0) _exit(126);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        int estado = 0;
        waitpid(pid, &estado, 0);
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }
    // What the main window received, up to the raise that ends every second start and a little after.
    std::vector<plat::TMensaje> Recibidos() {
        std::vector<plat::TMensaje> r;
        plat::TVentanaUI* v = host_->Ventana();
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        auto tras_frente = fin;
        plat::TMensaje m;
        while (std::chrono::steady_clock::now() < std::min(fin, tras_frente)) {
            if (!v->Get_Con_Limite(m, 20)) continue;
            if (m.mensaje == plat::WM_PAINT || m.mensaje == plat::WM_TIMER) continue;
            r.push_back(m);
            if (m.mensaje == plat::WM_AL_FRENTE)
                tras_frente = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        }
        return r;
    }
    static int Cuenta(const std::vector<plat::TMensaje>& l, uint32_t mensaje) {
        int n = 0;
        for (const auto& m : l) n += m.mensaje == mensaje;
        return n;
    }

    fs::path xdg_, carpeta_, otra_;
    std::unique_ptr<TCarpetaProgramaPrueba> programa_;
    std::unique_ptr<THostEngine> host_;
};

TEST_F(InstanciaTest, AFirstStartAnswersTrueAndHoldsAPrivateSocket) {
    ASSERT_TRUE(Ejecuta_CmdLine(u"/reloadmenu", kClaseVentanaPrincipal));
    struct stat carpeta {
    }, sock{};
    ASSERT_EQ(lstat((xdg_ / "zelnor").c_str(), &carpeta), 0);
    EXPECT_TRUE(S_ISDIR(carpeta.st_mode));
    EXPECT_EQ(carpeta.st_mode & 0777, 0700u);
    ASSERT_EQ(lstat((xdg_ / "zelnor" / "DOVUVOVUDAVOVURI.sock").c_str(), &sock), 0);
    EXPECT_TRUE(S_ISSOCK(sock.st_mode));
    // Asked again by the instance that holds it (the application's second check).
    EXPECT_TRUE(Ejecuta_CmdLine(u"/reloadmenu", kClaseVentanaPrincipal));
    Instancia_Libera();
    EXPECT_FALSE(fs::exists(xdg_ / "zelnor" / "DOVUVOVUDAVOVURI.sock"));
}

TEST_F(InstanciaTest, AStaleSocketIsReplacedAndALinkedFolderRefused) {
    fs::create_directories(xdg_ / "zelnor");
    // A socket left by an instance that ended: bound, never listened on, closed.
    const std::string ruta = (xdg_ / "zelnor" / "DOVUVOVUDAVOVURI.sock").string();
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", ruta.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    close(s);
    EXPECT_TRUE(Ejecuta_CmdLine(u"", kClaseVentanaPrincipal));
    std::string error;
    EXPECT_TRUE(plat::Envia_Tramas_Instancia(kClaseVentanaPrincipal, {}, error)) << error;
    Instancia_Libera();

    // The folder made a link to another: nothing is bound through it.
    fs::remove_all(xdg_ / "zelnor");
    fs::create_directories(xdg_ / "otra");
    fs::create_directory_symlink(xdg_ / "otra", xdg_ / "zelnor");
    TLogPrueba log;
    EXPECT_TRUE(Ejecuta_CmdLine(u"", kClaseVentanaPrincipal));
    EXPECT_FALSE(fs::exists(xdg_ / "otra" / "DOVUVOVUDAVOVURI.sock"));
    bool dicho = false;
    for (const auto& l : TLogPrueba::Lineas())
        dicho |= l.find("is not a folder of its own") != std::string::npos;
    EXPECT_TRUE(dicho);
}

TEST_F(InstanciaTest, ASecondStartHandsItsCommandOverAndEnds) {
    ASSERT_NO_FATAL_FAILURE(Arranca_Primera());
    struct TCaso {
        const char* orden;
        uint32_t mensaje;  // 0: none, only the raise
    };
    for (const TCaso& c : {TCaso{"/reloadmenu", WM_KVX_RELOADMENU}, TCaso{"/reloadkey", WM_KVX_RELOADKEYS},
                           TCaso{"/compileskins", 0}, TCaso{"/compileSplashes", 0}}) {
        SCOPED_TRACE(c.orden);
        EXPECT_EQ(Segunda({c.orden}, xdg_, true), 0);
        const auto r = Recibidos();
        ASSERT_EQ(r.size(), c.mensaje ? 2u : 1u);
        if (c.mensaje) {
            EXPECT_EQ(r[0].mensaje, c.mensaje);
        }
        EXPECT_EQ(r.back().mensaje, plat::WM_AL_FRENTE);
        EXPECT_EQ(Cuenta(r, WM_QUORVGPS_API), 0);
        for (const auto& m : r) host_->Ventana()->Dispatch(m);
    }
    EXPECT_EQ(host_->Ventana()->Veces_Al_Frente(), 4);
    // The host binds 6050 to the engine's menu reading, which notes itself in the engine log once.
    std::ifstream log(carpeta_ / "quorvgps_log.txt", std::ios::binary);
    std::string linea;
    int lecturas = 0;
    while (std::getline(log, linea))
        lecturas += linea.find("TQuorvGPSEngineInterface::ReloadMenus") != std::string::npos;
    EXPECT_EQ(lecturas, 1);
}

TEST_F(InstanciaTest, AFileFromAnotherFolderReachesTheViewerAsItsAbsolutePath) {
    ASSERT_NO_FATAL_FAILURE(Arranca_Primera());
    const fs::path datos = carpeta_ / "otra carpeta";
    fs::create_directories(datos);
    std::ofstream(datos / "track.gpx") << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\">"
                                          "<wpt lat=\"41.5\" lon=\"2.25\"><name>A</name></wpt></gpx>\n";
    EXPECT_EQ(Segunda({"track.gpx"}, datos, true), 0);
    const auto r = Recibidos();
    ASSERT_EQ(r.size(), 2u);
    ASSERT_EQ(r[0].mensaje, WM_QUORVGPS_API);
    EXPECT_EQ(r[0].p1, kApiAbreFichero);
    ASSERT_NE(r[0].p2, 0);
    EXPECT_STREQ(reinterpret_cast<DString*>(r[0].p2)->c_str(), (datos / "track.gpx").c_str());
    EXPECT_EQ(r[1].mensaje, plat::WM_AL_FRENTE);
    // The viewer's stand-in opens it through the hub (and frees the text).
    TLogPrueba log;
    host_->Ventana()->Dispatch(r[0]);
    for (const auto& l : TLogPrueba::Lineas()) EXPECT_EQ(l.find("API: "), std::string::npos) << l;
    EXPECT_TRUE(log.Contiene("TVisor_QuorvGPSPocket::Ejec_QuorvGPS_API 6"));
}

TEST_F(InstanciaTest, WithoutTheForwardingLibraryTheInstanceIsStillRaised) {
    ASSERT_NO_FATAL_FAILURE(Arranca_Primera());
    EXPECT_EQ(Segunda({"track.gpx"}, xdg_, false), 0);
    const auto r = Recibidos();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].mensaje, plat::WM_AL_FRENTE);
}

TEST_F(InstanciaTest, PeersOfAnotherUserAndFramesOutsideTheListAreRefused) {
    ASSERT_NO_FATAL_FAILURE(Arranca_Primera());
    TLogPrueba log;
    std::string error;
    plat::TTramaInstancia menus;
    menus.tipo = plat::TRAMA_MENSAJE;
    menus.mensaje = WM_KVX_RELOADMENU;
    g_uid_falso = geteuid() + 1;
    // Counted afresh: the case may run again in one process.
    g_consultas = 0;
    plat::Set_Credenciales_Instancia(&Credenciales_Ajenas);
    // The refused peer's connection is closed at once: its send may fail.
    plat::Envia_Tramas_Instancia(kClaseVentanaPrincipal, {menus}, error);
    // The socket's thread asks for the peer's credentials when it takes the connection.
    for (int i = 0; i < 200 && g_consultas.load() == 0; ++i) usleep(10000);
    plat::Set_Credenciales_Instancia(nullptr);

    // A pointer request, a transport past the last, a frame kind nobody knows, a relative path; then
    // the one frame admitted, with a raise, so that the wait knows when to stop.
    auto api = [](int32_t w, int32_t l) {
        plat::TTramaInstancia t;
        t.tipo = plat::TRAMA_MENSAJE;
        t.mensaje = WM_QUORVGPS_API;
        t.p1 = w;
        t.p2 = l;
        return t;
    };
    plat::TTramaInstancia rara, relativa, frente;
    rara.tipo = 9;
    relativa.tipo = plat::TRAMA_ABRE_FICHERO;
    relativa.datos = "track.gpx";
    frente.tipo = plat::TRAMA_AL_FRENTE;
    ASSERT_TRUE(plat::Envia_Tramas_Instancia(
        kClaseVentanaPrincipal,
        {api(6, 0x1234), api(15, 1004), api(15, -1), rara, relativa, api(15, 1003), frente}, error))
        << error;
    const auto r = Recibidos();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].mensaje, WM_QUORVGPS_API);
    EXPECT_EQ(r[0].p1, kApiTransporte);
    EXPECT_EQ(r[0].p2, 1003);
    EXPECT_EQ(r[1].mensaje, plat::WM_AL_FRENTE);
    EXPECT_TRUE(log.Contiene("Instance: peer of uid " + std::to_string(g_uid_falso) + " refused"));
    EXPECT_TRUE(log.Contiene("Instance: frame dropped: message 17698 with parameters 6, 4660"));
    EXPECT_TRUE(log.Contiene("Instance: frame dropped: message 17698 with parameters 15, 1004"));
    EXPECT_TRUE(log.Contiene("Instance: frame dropped: unknown frame kind 9"));
    EXPECT_TRUE(log.Contiene("Instance: frame dropped: open-file frame without an absolute path"));
}

}  // namespace
