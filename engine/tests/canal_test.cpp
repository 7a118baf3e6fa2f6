// The external-application channel: requests and replies through the program folder's files with
// the named event, and through the message queues; a second process drives it end to end through
// the instance socket as canal_cliente.md tells a requesting program to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/canal/canal_api.h"
#include "engine/canal/instancia_unica.h"
#include "engine/canal/peticiones_api.h"
#include "engine/hooks/visor_engine.h"
#include "engine/host/host_engine.h"
#include "engine/tests/prueba_engine.h"
#include "platform/instancia.h"
#include "platform/ipc.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kEvento = "EventQuorvAPI";

uid_t g_dueno = 0;
int Fstat_Ajeno(int fd, struct stat* st) {
    const int r = fstat(fd, st);
    st->st_uid = g_dueno;
    return r;
}

class CanalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string t;
        fs::create_directories(QUORV_TEST_OUT);
        ASSERT_TRUE(plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, "canal_", t));
        carpeta_ = t;
        programa_ = std::make_unique<TCarpetaProgramaPrueba>(carpeta_.string());
        // Names of this run only: parallel cases never share an event or a queue.
        plat::Set_Sufijo_IPC(("-t" + std::to_string(getpid())).c_str());
    }
    void TearDown() override {
        CanalAPI().Cierra_Colas();
        plat::Set_Fstat_Colas(nullptr);
        plat::Borra_Evento(kEvento);
        for (int n = 0; n < 3; ++n)
            for (const char* lado : {"_tx", "_rx"})
                plat::TColaMensajes::Borra(("QuorvApiMsgQ" + std::to_string(n) + lado).c_str());
        plat::Set_Sufijo_IPC("");
        programa_.reset();
        std::error_code ec;
        fs::permissions(carpeta_, fs::perms::owner_all, ec);
        fs::remove_all(carpeta_, ec);
    }
    void Peticion(const std::string& bytes) {
        std::ofstream(carpeta_ / "PACKETTX.DAT", std::ios::binary) << bytes;
    }
    std::string Respuesta() const {
        std::ifstream f(carpeta_ / "PACKETRX.DAT", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    bool Hay_Respuesta() const { return fs::exists(carpeta_ / "PACKETRX.DAT"); }
    // The queues are the kernel's; without them those cases cannot run here.
    static bool Sin_Colas() { return !plat::Hay_Colas_Mensajes(); }

    fs::path carpeta_;
    std::unique_ptr<TCarpetaProgramaPrueba> programa_;
    TVisorRaiz visor_;
};

#define SIN_COLAS_SALTA() \
    if (Sin_Colas()) GTEST_SKIP() << "the kernel has no POSIX message queues (mq_open answers ENOSYS)"

TEST_F(CanalTest, AFileRequestIsAnsweredInTheReplyFileAndTheEventIsSet) {
    Peticion("F|0");
    visor_.Ejec_QuorvGPS_API(kApiTransporte, 0);
    EXPECT_EQ(Respuesta(), "G|hello world!");
    struct stat st {};
    ASSERT_EQ(stat((carpeta_ / "PACKETRX.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Set once however often: an auto-reset event.
    Peticion("F|9,abc");
    visor_.Ejec_QuorvGPS_API(kApiTransporte, 1);
    EXPECT_EQ(Respuesta(), "G|Error: command unknown:9,abc");
    EXPECT_TRUE(plat::Espera_Evento(kEvento, 0));
    EXPECT_FALSE(plat::Espera_Evento(kEvento, 0));
    // No temporary file is left beside the reply.
    int ficheros = 0;
    for (const auto& e : fs::directory_iterator(carpeta_)) ficheros += e.is_regular_file();
    EXPECT_EQ(ficheros, 2);
}

TEST_F(CanalTest, TheRequestIsSplitAtTheFirstBarAndCut) {
    struct TCaso {
        std::string bytes;
        bool ok;
        const char* comando;
        std::string parametros;
    };
    const std::string largo = "F|" + std::string(248, 'a');
    for (const TCaso& c :
         {TCaso{"F|4\nmore|bytes", true, "F", "4"}, TCaso{"M|a|b|c", true, "M", "a|b|c"},
          TCaso{"F||", true, "F", "|"}, TCaso{largo, true, "F", std::string(198, 'a')},
          TCaso{"R|", false, "", ""}, TCaso{"no bar at all", false, "", ""}, TCaso{"\nF|0", false, "", ""}}) {
        SCOPED_TRACE(c.bytes.substr(0, 20));
        Peticion(c.bytes);
        DString comando, parametros, error;
        EXPECT_EQ(CanalAPI().Lee_Peticion(0, comando, parametros, error), c.ok);
        EXPECT_STREQ(error.c_str(), c.ok ? "" : "Error in TX format");
        EXPECT_STREQ(comando.c_str(), c.comando);
        EXPECT_EQ(std::string(parametros.c_str()), c.parametros);
        // A malformed request gets no reply.
        fs::remove(carpeta_ / "PACKETRX.DAT");
        visor_.Ejec_QuorvGPS_API(kApiTransporte, 2);
        EXPECT_EQ(Hay_Respuesta(), c.ok);
    }
}

TEST_F(CanalTest, FileTransportsNeedAPrivateFolderAndARegularRequest) {
    DString comando, parametros, error;
    // No request: false with no text.
    EXPECT_FALSE(CanalAPI().Lee_Peticion(0, comando, parametros, error));
    EXPECT_STREQ(error.c_str(), "");
    // A link planted in the request's place is not followed.
    std::ofstream(carpeta_ / "otro.txt") << "F|0";
    fs::create_symlink(carpeta_ / "otro.txt", carpeta_ / "PACKETTX.DAT");
    EXPECT_FALSE(CanalAPI().Lee_Peticion(0, comando, parametros, error));
    fs::remove(carpeta_ / "PACKETTX.DAT");
    // A folder others may write to carries no file transport, either way.
    Peticion("F|0");
    fs::permissions(carpeta_, fs::perms::owner_all | fs::perms::group_all);
    TLogPrueba log;
    EXPECT_FALSE(CanalAPI().Lee_Peticion(0, comando, parametros, error));
    EXPECT_FALSE(CanalAPI().Responde_OK(0));
    EXPECT_FALSE(Hay_Respuesta());
    ASSERT_EQ(TLogPrueba::Lineas().size(), 2u);
    EXPECT_NE(TLogPrueba::Lineas()[0].find("file transports refused"), std::string::npos);
}

TEST_F(CanalTest, AQueueRequestIsAnsweredOnTheQueuePairOfItsTransport) {
    SIN_COLAS_SALTA();
    // The requesting side: it writes "_tx" and reads "_rx" of pair 1, which transport 4 names.
    plat::TColaMensajes tx, rx;
    int codigo = 0;
    ASSERT_TRUE(tx.Abre("QuorvApiMsgQ1_tx", true, codigo)) << codigo;
    ASSERT_TRUE(rx.Abre("QuorvApiMsgQ1_rx", false, codigo)) << codigo;
    const std::string peticion = "M|Home,,2.17,41.38,12";
    ASSERT_TRUE(tx.Escribe(peticion.data(), peticion.size(), 50, codigo));
    visor_.Ejec_QuorvGPS_API(kApiTransporte, 4);
    std::string r;
    ASSERT_TRUE(rx.Lee(r, 1024, 1000, codigo)) << codigo;
    EXPECT_EQ(r.size(), 2u);
    EXPECT_EQ(r, "A|");
    // Transport 3 answers on the pair open now; a reply past the queue's message size is lost.
    EXPECT_TRUE(CanalAPI().Responde_Datos("4", 3));
    ASSERT_TRUE(rx.Lee(r, 1024, 1000, codigo));
    EXPECT_EQ(r, "G|4");
    EXPECT_FALSE(CanalAPI().Responde_Datos(DString(std::string(1023, 'x').c_str()), 3));
}

TEST_F(CanalTest, AnEmptyQueueGivesUpAfter50ms) {
    SIN_COLAS_SALTA();
    DString comando, parametros, error;
    TLogPrueba log;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(CanalAPI().Lee_Peticion(5, comando, parametros, error));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(ms, 45);
    EXPECT_LT(ms, 1000);
    EXPECT_EQ(std::string(error.c_str()), "Err ReadMsgQueue " + std::to_string(ETIMEDOUT));
    EXPECT_TRUE(log.Contiene(error.c_str()));
    // Transport 3 before any pair was opened: the closed handle's code.
    CanalAPI().Cierra_Colas();
    EXPECT_FALSE(CanalAPI().Lee_Peticion(3, comando, parametros, error));
    EXPECT_STREQ(error.c_str(), "Err ReadMsgQueue 6");
}

TEST_F(CanalTest, AQueueOfAnotherOwnerIsRefused) {
    SIN_COLAS_SALTA();
    g_dueno = geteuid() + 1;
    plat::Set_Fstat_Colas(&Fstat_Ajeno);
    DString comando, parametros, error;
    EXPECT_FALSE(CanalAPI().Lee_Peticion(4, comando, parametros, error));
    EXPECT_EQ(std::string(error.c_str()), "Error CreateMsgQueue " + std::to_string(plat::kErrorColaAjena));
    plat::Set_Fstat_Colas(nullptr);
    EXPECT_TRUE(CanalAPI().Abre_Colas(1, error));
}

// The whole road: the engine runs headless in this process and holds the instance socket; a child
// process is the requesting program.
class CanalDosProcesosTest : public CanalTest {
  protected:
    void SetUp() override {
        CanalTest::SetUp();
        xdg_ = carpeta_ / "xdg";
        fs::create_directories(xdg_);
        setenv("XDG_RUNTIME_DIR", xdg_.c_str(), 1);
        ASSERT_TRUE(Ejecuta_CmdLine(u"", kClaseVentanaPrincipal));
        // The instance of the program folder the socket was taken in.
        clase_ = Clase_Instancia(kClaseVentanaPrincipal);
        const std::string prog = Copia_Programa_Prueba(
            "canal_prog_", {"skins", "symbols", "ZelnorData", "Zelnor", "maps", "polars", "quorv",
                            "idioma.fst", "gps.ini", "quorvgps_log.txt", "libQuorvPocketEngine.so"});
        ASSERT_FALSE(prog.empty());
        prog_ = prog;
        programa_.reset();
        programa_ = std::make_unique<TCarpetaProgramaPrueba>(prog);
        host_ = std::make_unique<THostEngine>();
        DString error;
        ASSERT_TRUE(host_->Arranca(error)) << error.c_str();
    }
    void TearDown() override {
        if (host_) host_->Cierra();
        host_.reset();
        Instancia_Libera();
        unsetenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        fs::remove_all(prog_, ec);
        CanalTest::TearDown();
    }
    // Runs the requesting side in a child while this process serves the main window; what the
    // child wrote on its pipe.
    template <class F>
    std::string Cliente(F&& cuerpo) {
        int p[2];
        if (pipe(p) != 0) return "";
        const pid_t pid = fork();
        if (pid == 0) {
            close(p[0]);
            const std::string r = cuerpo();
            (void)!write(p[1], r.data(), r.size());
            _exit(0);
        }
        close(p[1]);
        plat::TVentanaUI* v = host_->Ventana();
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int estado = 0;
        while (waitpid(pid, &estado, WNOHANG) == 0 && std::chrono::steady_clock::now() < fin) {
            plat::TMensaje m;
            if (v->Get_Con_Limite(m, 10)) v->Dispatch(m);
        }
        std::string r;
        char buf[512];
        ssize_t n;
        while ((n = read(p[0], buf, sizeof buf)) > 0) r.append(buf, static_cast<size_t>(n));
        close(p[0]);
        return r;
    }
    static plat::TTramaInstancia Aviso(int transporte) {
        plat::TTramaInstancia t;
        t.tipo = plat::TRAMA_MENSAJE;
        t.mensaje = WM_QUORVGPS_API;
        t.p1 = static_cast<int32_t>(kApiTransporte);
        t.p2 = transporte;
        return t;
    }

    fs::path xdg_, prog_;
    std::unique_ptr<THostEngine> host_;
    std::string clase_;
};

TEST_F(CanalDosProcesosTest, ARequestingProgramGetsItsRepliesByFileAndByQueue) {
    const fs::path carpeta = prog_;
    const std::string r = Cliente([&] {
        std::ofstream(carpeta / "PACKETTX.DAT", std::ios::binary) << "F|0";
        std::string error;
        if (!plat::Envia_Tramas_Instancia(clase_.c_str(), {Aviso(0)}, error)) return "send: " + error;
        if (!plat::Espera_Evento(kEvento, 3000)) return std::string("no event");
        std::ifstream f(carpeta / "PACKETRX.DAT", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    });
    EXPECT_EQ(r, "G|hello world!");

    SIN_COLAS_SALTA();
    const std::string q = Cliente([&] {
        plat::TColaMensajes tx, rx;
        int codigo = 0;
        if (!tx.Abre("QuorvApiMsgQ2_tx", true, codigo) || !rx.Abre("QuorvApiMsgQ2_rx", false, codigo))
            return "open: " + std::to_string(codigo);
        const std::string peticion = "F|1";
        tx.Escribe(peticion.data(), peticion.size(), 50, codigo);
        std::string error;
        if (!plat::Envia_Tramas_Instancia(clase_.c_str(), {Aviso(5)}, error)) return "send: " + error;
        std::string m;
        if (!rx.Lee(m, 1024, 3000, codigo)) return "read: " + std::to_string(codigo);
        return m;
    });
    EXPECT_EQ(q, "G|Comanda NO Implementada!");
}

}  // namespace
