// One instance at a time: this process runs the host headless and holds the instance socket; the
// program itself, started again as a second process, hands its command line over and ends.
#include <fcntl.h>
#include <signal.h>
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
#include <iterator>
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
    // The first instance: its program folder set, the socket taken, then the engine started headless.
    void Arranca_Primera() {
        carpeta_ = Copia_Programa_Prueba(
            "instancia_", {"skins", "symbols", "ZelnorData", "Zelnor", "maps", "polars", "quorv",
                           "idioma.fst", "gps.ini", "quorvgps_log.txt", "libQuorvPocketEngine.so"});
        ASSERT_FALSE(carpeta_.empty());
        programa_ = std::make_unique<TCarpetaProgramaPrueba>(carpeta_.string());
        ASSERT_TRUE(Ejecuta_CmdLine(u"", kClaseVentanaPrincipal));
        host_ = std::make_unique<THostEngine>();
        DString error;
        ASSERT_TRUE(host_->Arranca(error)) << error.c_str();
    }
    // The program started again in the first instance's program folder (--root) with the arguments,
    // in the folder cwd; without con_port that folder has no forwarding library. Its exit status.
    int Segunda(const std::vector<std::string>& args, const fs::path& cwd, bool con_port) {
        std::vector<std::string> con_raiz{"--root", carpeta_.string()};
        con_raiz.insert(con_raiz.end(), args.begin(), args.end());
        if (!con_port) fs::remove(carpeta_ / "QuorvPORT.so");
        return Lanza(con_raiz, cwd);
    }
    // The built program with exactly these arguments, in the folder cwd; its exit status. Its
    // standard output goes to the file salida_.
    int Lanza(const std::vector<std::string>& args, const fs::path& cwd) {
        const pid_t pid = Lanza_Hijo(args, cwd);
        int estado = 0;
        waitpid(pid, &estado, 0);
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }
    pid_t Lanza_Hijo(const std::vector<std::string>& args, const fs::path& cwd) {
        if (otra_.empty()) {
            std::string t;
            EXPECT_TRUE(plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, "segunda_", t));
            otra_ = t;
        }
        const std::string exe = QUORV_DIST "/Zelnor";
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        salida_ = otra_ / "salida.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(cwd.c_str()) != 0) _exit(126);
            const int fd = open(salida_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        return pid;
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

    // Sends a raise straight to the first instance: what it received before the raise is what the
    // second start sent.
    void Al_Frente() {
        plat::TTramaInstancia t;
        t.tipo = plat::TRAMA_AL_FRENTE;
        std::string error;
        ASSERT_TRUE(plat::Envia_Tramas_Instancia(Clase_Instancia(kClaseVentanaPrincipal).c_str(), {t}, error))
            << error;
    }
    static std::string Lee(const fs::path& f) {
        std::ifstream i(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(i), std::istreambuf_iterator<char>());
    }

    fs::path xdg_, carpeta_, otra_, salida_;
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
    ASSERT_EQ(lstat((xdg_ / "zelnor" / (Clase_Instancia(kClaseVentanaPrincipal) + ".sock")).c_str(), &sock), 0);
    EXPECT_TRUE(S_ISSOCK(sock.st_mode));
    // Asked again by the instance that holds it (the application's second check).
    EXPECT_TRUE(Ejecuta_CmdLine(u"/reloadmenu", kClaseVentanaPrincipal));
    Instancia_Libera();
    EXPECT_FALSE(fs::exists(xdg_ / "zelnor" / (Clase_Instancia(kClaseVentanaPrincipal) + ".sock")));
}

TEST_F(InstanciaTest, AStaleSocketIsReplacedAndALinkedFolderRefused) {
    fs::create_directories(xdg_ / "zelnor");
    // A socket left by an instance that ended: bound, never listened on, closed.
    const std::string ruta = (xdg_ / "zelnor" / (Clase_Instancia(kClaseVentanaPrincipal) + ".sock")).string();
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", ruta.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    close(s);
    EXPECT_TRUE(Ejecuta_CmdLine(u"", kClaseVentanaPrincipal));
    std::string error;
    EXPECT_TRUE(plat::Envia_Tramas_Instancia(Clase_Instancia(kClaseVentanaPrincipal).c_str(), {}, error)) << error;
    Instancia_Libera();

    // The folder made a link to another: nothing is bound through it.
    fs::remove_all(xdg_ / "zelnor");
    fs::create_directories(xdg_ / "otra");
    fs::create_directory_symlink(xdg_ / "otra", xdg_ / "zelnor");
    TLogPrueba log;
    EXPECT_TRUE(Ejecuta_CmdLine(u"", kClaseVentanaPrincipal));
    EXPECT_FALSE(fs::exists(xdg_ / "otra" / (Clase_Instancia(kClaseVentanaPrincipal) + ".sock")));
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
    plat::Envia_Tramas_Instancia(Clase_Instancia(kClaseVentanaPrincipal).c_str(), {menus}, error);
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
        Clase_Instancia(kClaseVentanaPrincipal).c_str(),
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

TEST_F(InstanciaTest, TheInstanceNameIsTheClassInTheProgramFoldersRealPath) {
    const std::string a = (fs::path(xdg_) / "a").string(), b = (fs::path(xdg_) / "b").string();
    fs::create_directories(a);
    fs::create_directories(b);
    fs::create_directory_symlink(a, xdg_ / "enlace");
    const std::string n = plat::Clase_Carpeta("X", a);
    EXPECT_EQ(n.substr(0, 2), "X.");
    EXPECT_EQ(n.size(), 18u);
    // The same folder by another path is the same instance; another folder is another.
    EXPECT_EQ(plat::Clase_Carpeta("X", a + "/"), n);
    EXPECT_EQ(plat::Clase_Carpeta("X", (xdg_ / "enlace").string()), n);
    EXPECT_EQ(plat::Clase_Carpeta("X", (fs::path(b) / ".." / "a").string()), n);
    EXPECT_NE(plat::Clase_Carpeta("X", b), n);
    EXPECT_NE(plat::Clase_Carpeta("Y", a), n);
}

// Two copies of the program in two folders run side by side, as two installed copies on the device:
// a start in another program folder is an instance of its own, which hands nothing to this one.
TEST_F(InstanciaTest, AStartInAnotherProgramFolderIsAnInstanceOfItsOwn) {
    ASSERT_NO_FATAL_FAILURE(Arranca_Primera());
    const std::string otra = Copia_Programa_Prueba("instancia_otra_", {"gps.ini", "quorvgps_log.txt", "frames"});
    ASSERT_FALSE(otra.empty());
    // Its first frame shows it runs (a start that handed over ends at once, with 0 and no frame);
    // then SIGTERM ends it.
    const pid_t pid = Lanza_Hijo({"--root", otra, "--headless", "--frames", "frames", "--frame-ms", "10"}, otra);
    ASSERT_GT(pid, 0);
    int estado = 0;
    bool acabado = false, arrancada = false;
    while (!(arrancada = fs::exists(fs::path(otra) / "frames" / "frame_0001.png")) &&
           !(acabado = waitpid(pid, &estado, WNOHANG) == pid))
        usleep(20000);
    if (!acabado) {
        kill(pid, SIGTERM);
        waitpid(pid, &estado, 0);
    }
    std::error_code ec;
    fs::remove_all(otra, ec);
    EXPECT_TRUE(arrancada) << "the start in the other folder did not run as an instance of its own";
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    ASSERT_NO_FATAL_FAILURE(Al_Frente());
    const auto r = Recibidos();
    ASSERT_EQ(r.size(), 1u) << "the start in the other folder reached this instance";
    EXPECT_EQ(r[0].mensaje, plat::WM_AL_FRENTE);
}

// --help lists the options and ends, with an instance running: it is never a file handed over.
TEST_F(InstanciaTest, HelpListsTheOptionsAndIsNeverHandedOver) {
    ASSERT_NO_FATAL_FAILURE(Arranca_Primera());
    for (const char* ayuda : {"--help", "-h"}) {
        SCOPED_TRACE(ayuda);
        EXPECT_EQ(Segunda({ayuda}, xdg_, true), 0);
        const std::string texto = Lee(salida_);
        for (const char* opcion : {"--root", "--headless", "--frames", "--gps-replay", "--version", "--help"})
            EXPECT_NE(texto.find(opcion), std::string::npos) << opcion;
        ASSERT_NO_FATAL_FAILURE(Al_Frente());
        const auto r = Recibidos();
        ASSERT_EQ(r.size(), 1u) << "the start handed something over";
        EXPECT_EQ(r[0].mensaje, plat::WM_AL_FRENTE);
        for (const auto& m : r) host_->Ventana()->Dispatch(m);
    }
}

}  // namespace
