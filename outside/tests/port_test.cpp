// QuorvPORT as a second start calls it: the file it is handed reaches the instance socket as one
// open-file frame with an absolute UTF-8 path, and an empty text sends nothing.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/instancia.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_m;
std::vector<plat::TTramaInstancia> g_tramas;

void Recibe(void*, const plat::TTramaInstancia& t) {
    std::lock_guard<std::mutex> l(g_m);
    g_tramas.push_back(t);
}

class Port : public ::testing::Test {
  protected:
    // Each test gets its own runtime folder, set in the environment before the server reserves and
    // before the library is loaded, so that both sides see the same value. A failed ASSERT here
    // returns from SetUp and the test body is not run.
    void SetUp() override {
        std::string t;
        fs::create_directories(QUORV_TEST_OUT);
        ASSERT_TRUE(plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, "port_", t));
        carpeta_ = t;
        setenv("XDG_RUNTIME_DIR", t.c_str(), 1);
        std::string error;
        // The instance of the program folder the library is loaded from.
        ASSERT_EQ(servidor_.Reserva(plat::Clase_Carpeta("DOVUVOVUDAVOVURI", QUORV_DIST).c_str(), &Recibe, nullptr,
                                    nullptr, error),
                  plat::TServidorInstancia::RESERVA_PRIMERA)
            << error;
        lib_ = dlopen((std::string(QUORV_DIST) + "/QuorvPORT.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib_, nullptr) << dlerror();
        init_ = reinterpret_cast<int (*)()>(dlsym(lib_, "QuorvGPSPort_Init"));
        abre_ = reinterpret_cast<int (*)(const char*)>(dlsym(lib_, "QuorvGPSPort_OpenFile"));
        ASSERT_TRUE(init_ && abre_);
        g_tramas.clear();
        anterior_ = fs::current_path();
        // Relative names in the tests resolve against this folder, so the expected paths can be
        // built from carpeta_.
        fs::current_path(carpeta_);
    }
    // The working folder is restored before the temporary one is deleted, and the server is
    // released before the library is unloaded.
    void TearDown() override {
        fs::current_path(anterior_);
        servidor_.Libera();
        if (lib_) dlclose(lib_);
        unsetenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }
    // The frames the socket's thread has taken, once n of them came (or a second passed).
    std::vector<plat::TTramaInstancia> Tramas(size_t n) {
        // Polls up to 100 times at 10 ms. The lock is dropped before each sleep, or Recibe could
        // not append; on a timeout the caller gets fewer than n frames, so it has to check the
        // size.
        for (int i = 0; i < 100; ++i) {
            {
                std::lock_guard<std::mutex> l(g_m);
                if (g_tramas.size() >= n) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard<std::mutex> l(g_m);
        return g_tramas;
    }

    fs::path carpeta_, anterior_;
    plat::TServidorInstancia servidor_;
    void* lib_ = nullptr;
    int (*init_)() = nullptr;
    int (*abre_)(const char*) = nullptr;
};

TEST_F(Port, EachFileBecomesOneFrameWithItsAbsoluteUtf8Path) {
    EXPECT_EQ(init_(), 1);
    const std::string aqui = carpeta_.string();
    struct TCaso {
        const char* linea;
        std::string ruta;
    };
    // Quotes and outer blanks are dropped and a relative name is joined to the working folder. A
    // lone byte E9 is not valid UTF-8, so it is taken as a single-byte accented letter and sent as
    // C3 A9, while a name that already is UTF-8 keeps its bytes.
    const std::vector<TCaso> casos = {{"\"my track.gpx\"", aqui + "/my track.gpx"},
                                      {"/data/a.gpx", "/data/a.gpx"},
                                      {"  sub/b.kml ", aqui + "/sub/b.kml"},
                                      {"caf\xE9.gpx", aqui + "/caf\xC3\xA9.gpx"},
                                      {"\xC3\xA9t\xC3\xA9.gpx", aqui + "/\xC3\xA9t\xC3\xA9.gpx"}};
    for (const TCaso& c : casos) EXPECT_EQ(abre_(c.linea), 1) << c.linea;
    const auto t = Tramas(casos.size());
    // Stops the test on a mismatch, because the loop indexes casos by the size of t.
    ASSERT_EQ(t.size(), casos.size());
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].tipo, plat::TRAMA_ABRE_FICHERO);
        EXPECT_EQ(t[i].datos, casos[i].ruta);
    }
}

TEST_F(Port, AnEmptyTextOrAPathPastTheLimitSendsNothing) {
    EXPECT_EQ(abre_(""), 0);
    EXPECT_EQ(abre_("\"\""), 0);
    EXPECT_EQ(abre_(nullptr), 0);
    // The slash plus PATH_MAX letters makes a path one byte longer than PATH_MAX.
    EXPECT_EQ(abre_(("/" + std::string(PATH_MAX, 'a')).c_str()), 0);
    // A last frame shows that the socket had the time to take the others.
    EXPECT_EQ(abre_("/x"), 1);
    const auto t = Tramas(1);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].datos, "/x");
    // No instance: nothing to send to.
    servidor_.Libera();
    EXPECT_EQ(abre_("/x"), 0);
}

// The runtime folder is set up as in the other tests; only the folder passed to Clase_Carpeta
// differs from SetUp, and that alone has to make the call answer 0.
TEST_F(Port, AnInstanceOfAnotherProgramFolderIsNotReached) {
    servidor_.Libera();
    std::string error;
    ASSERT_EQ(servidor_.Reserva(plat::Clase_Carpeta("DOVUVOVUDAVOVURI", carpeta_.string()).c_str(), &Recibe, nullptr,
                                nullptr, error),
              plat::TServidorInstancia::RESERVA_PRIMERA)
        << error;
    EXPECT_EQ(abre_("/x"), 0);
}

}  // namespace
