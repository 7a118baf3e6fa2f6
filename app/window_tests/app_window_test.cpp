// The program in a real window on the X server the test runs under (xvfb-run): the window found by
// its title and read back from the server with XGetImage, as RGB565. Without the replay it shows
// what the headless run of the same start-up writes; with the drive replayed the map moves inside
// the map gadget only; SIGTERM ends it with 0.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/app_prueba.h"
#include "app/tests/lanza_programa.h"
#include "ui/harness/golden.h"

// Last: its macros would clash with the headers above.
#include "app/window_tests/ventana_x11.h"

namespace fs = std::filesystem;

namespace {

class AppWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        XSetErrorHandler(Ignora_Error);
        d_ = XOpenDisplay(nullptr);
        ASSERT_NE(d_, nullptr) << "no X display: this test runs under xvfb-run";
        carpeta_ = Copia_Programa("app_window_");
        ASSERT_FALSE(carpeta_.empty());
        std::error_code ec;
        fs::create_directories(fs::path(carpeta_) / "run", ec);
    }
    void TearDown() override {
        if (d_) XCloseDisplay(d_);
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }
    // The program's window once it is mapped at its size; 0 when none came.
    Window Espera_Ventana(int ms) {
        for (int i = 0; i < ms / 50; ++i) {
            XSync(d_, False);
            if (Window w = Busca(d_, DefaultRootWindow(d_), "Zelnor")) {
                XWindowAttributes a;
                if (XGetWindowAttributes(d_, w, &a) && a.map_state == IsViewable && a.width == 480 && a.height == 640)
                    return w;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }
    // A read-back of the program's window, found again at each try: SDL may map it anew while the
    // start-up sets its mode. Waits for the condition on the pixels, at most ms.
    bool Captura(std::vector<uint16_t>& px, int ms, const std::function<bool(const std::vector<uint16_t>&)>& listo) {
        for (int i = 0; i < ms / 100; ++i) {
            int ancho = 0, alto = 0;
            if (Window w = Espera_Ventana(100))
                if (Lee_Ventana(d_, w, px, ancho, alto) && ancho == 480 && alto == 640 && listo(px)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    static bool No_Uniforme(const std::vector<uint16_t>& px) {
        for (uint16_t p : px)
            if (p != px[0]) return true;
        return false;
    }
    Display* d_ = nullptr;
    std::string carpeta_;
};

TEST_F(AppWindow, TheWindowShowsWhatTheHeadlessRunWritesAndSigtermEndsIt) {
    const std::vector<std::string> demo{"maps/demo/demo_drive.cjt"};
    // The headless golden of the same start-up: its frame once the maps are up, from a folder of its
    // own (a run's shut-down saves its settings and workspace state, which the next start would take
    // up).
    std::vector<std::string> sin = demo;
    for (const char* a : {"--frame-ms", "2500"}) sin.push_back(a);
    auto Golden = [&](const std::string& carpeta, std::vector<uint16_t>& golden) {
        int gw = 0, gh = 0;
        return Frames_Hasta(carpeta, sin, "golden", 1, 60000) == 0 &&
               Lee_PNG_565((fs::path(carpeta) / "golden" / "frame_0001.png").string(), golden, gw, gh) &&
               gw == 480 && gh == 640;
    };
    std::vector<uint16_t> golden;
    ASSERT_TRUE(Golden(carpeta_, golden));
    const std::string otra = Copia_Programa("app_window_");
    ASSERT_FALSE(otra.empty());
    std::error_code ec;
    fs::create_directories(fs::path(otra) / "run", ec);
    const pid_t pid = Lanza_Programa(otra, demo, true);
    ASSERT_NE(Espera_Ventana(20000), 0u);
    // The window shows the golden once its maps are drawn, pixel for pixel. Both show the wall
    // clock's minute: when the minute turned between the two starts, a second headless start
    // gives the golden of the minute the window shows.
    std::vector<uint16_t> px;
    bool igual = Captura(px, 60000, [&](const std::vector<uint16_t>& p) { return p == golden; });
    if (!igual) {
        const std::string tercera = Copia_Programa("app_window_");
        ASSERT_FALSE(tercera.empty());
        ASSERT_TRUE(Golden(tercera, golden));
        igual = Captura(px, 10000, [&](const std::vector<uint16_t>& p) { return p == golden; });
        fs::remove_all(tercera, ec);
    }
    size_t distintos = 0;
    for (size_t i = 0; i < std::min(px.size(), golden.size()); ++i) distintos += px[i] != golden[i];
    if (!igual && px.size() == golden.size()) {
        // Both pictures stay beside the test's output to be looked at.
        Escribe_PNG_565(std::string(QUORV_TEST_OUT) + "/app_window.fail.png", px, 480, 640);
        Escribe_PNG_565(std::string(QUORV_TEST_OUT) + "/app_window.golden.png", golden, 480, 640);
    }
    EXPECT_TRUE(igual) << distintos << " pixels differ; see app_window.fail.png and app_window.golden.png in "
                       << QUORV_TEST_OUT;
    kill(pid, SIGTERM);
    EXPECT_EQ(Espera_Programa(pid, 10000), 0);
    fs::remove_all(otra, ec);
}

TEST_F(AppWindow, WithTheDriveReplayedTheMapMovesAndNothingElse) {
    const pid_t pid = Lanza_Programa(carpeta_, {"maps/demo/demo_drive.cjt", "--gps-replay", "maps/demo/demo_drive.nmea:4"}, true);
    ASSERT_NE(Espera_Ventana(20000), 0u);
    std::vector<uint16_t> a, b;
    // The map is drawn: the gadget is not uniform.
    EXPECT_TRUE(Captura(a, 15000, No_Uniforme));
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    // The gadget fills the "pageMap" frame, which fills the main page: the drive moves it.
    EXPECT_TRUE(Captura(b, 5000, [&](const std::vector<uint16_t>& p) { return p != a; }));
    kill(pid, SIGTERM);
    EXPECT_EQ(Espera_Programa(pid, 10000), 0);
}

}  // namespace
