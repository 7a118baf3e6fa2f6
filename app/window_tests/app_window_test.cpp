// The program in a real window on the X server the test runs under (xvfb-run): the window found by
// its title and read back from the server with XGetImage, as RGB565. Without the replay it shows
// what the headless run of the same start-up writes; with the drive replayed the map moves inside
// the map gadget only; SIGTERM ends it with 0. At the last fix of a replayed drive it shows the
// frame the headless run writes for that fix, but for the clock.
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/app_prueba.h"
#include "app/tests/lanza_programa.h"
#include "app/window_tests/elementos_vivos.h"
#include "ui/harness/golden.h"

// Last: its macros would clash with the headers above.
#include "app/window_tests/ventana_x11.h"

namespace fs = std::filesystem;

namespace {

// The time word of an NMEA sentence ("hhmmss" and its fraction) moved on by s seconds, within the
// day, with its checksum made again; the sentence as it stands when it has no time word.
std::string Hora_Mas(const std::string& frase, int s) {
    const size_t a = frase.find(',');
    const size_t estrella = frase.rfind('*');
    if (a == std::string::npos || estrella == std::string::npos || frase.size() < a + 7) return frase;
    const int hh = std::stoi(frase.substr(a + 1, 2)), mm = std::stoi(frase.substr(a + 3, 2)),
              ss = std::stoi(frase.substr(a + 5, 2));
    const int t = (hh * 3600 + mm * 60 + ss + s) % 86400;
    char hora[16];
    std::snprintf(hora, sizeof hora, "%02d%02d%02d", t / 3600, t / 60 % 60, t % 60);
    std::string r = frase.substr(0, a + 1) + hora + frase.substr(a + 7, estrella - a - 7);
    unsigned suma = 0;
    for (size_t i = 1; i < r.size(); ++i) suma ^= static_cast<unsigned char>(r[i]);
    char cola[4];
    std::snprintf(cola, sizeof cola, "*%02X", suma);
    return r + cola;
}

// An RMC sentence with its speed word at 0, checksum made again: a receiver standing still. Other
// sentences as they stand.
std::string Parado(const std::string& frase) {
    const size_t estrella = frase.rfind('*');
    if (frase.compare(3, 3, "RMC") != 0 || estrella == std::string::npos) return frase;
    size_t a = 0;
    for (int i = 0; i < 7 && a != std::string::npos; ++i) a = frase.find(',', a + 1);
    const size_t b = a == std::string::npos ? a : frase.find(',', a + 1);
    if (b == std::string::npos || b > estrella) return frase;
    std::string r = frase.substr(0, a + 1) + "0.0" + frase.substr(b, estrella - b);
    unsigned suma = 0;
    for (size_t i = 1; i < r.size(); ++i) suma ^= static_cast<unsigned char>(r[i]);
    char cola[4];
    std::snprintf(cola, sizeof cola, "*%02X", suma);
    return r + cola;
}

// The first n fixes of a log, the last of them then sent again each second for retenidos more
// seconds, at speed 0: a receiver standing at that fix, so that no position is carried on between
// its sentences. The log holds one GGA and one RMC per second.
bool Escribe_Fix_Retenido(const std::string& origen, const std::string& destino, size_t n, int retenidos) {
    std::ifstream f(origen);
    std::vector<std::string> lineas;
    std::string l;
    while (std::getline(f, l) && lineas.size() < 2 * n) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty() && l[0] == '$') lineas.push_back(l);
    }
    if (lineas.size() < 2 * n) return false;
    std::ofstream o(destino);
    for (const std::string& x : lineas) o << x << "\r\n";
    for (int s = 1; s <= retenidos; ++s)
        for (size_t i = lineas.size() - 2; i < lineas.size(); ++i) o << Parado(Hora_Mas(lineas[i], s)) << "\r\n";
    return static_cast<bool>(o.flush());
}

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
        return Frames_Hasta(carpeta, sin, "golden", 1) == 0 &&
               Lee_PNG_565((fs::path(carpeta) / "golden" / "frame_0001.png").string(), golden, gw, gh) &&
               gw == 480 && gh == 640;
    };
    std::vector<uint16_t> golden;
    ASSERT_TRUE(Golden(carpeta_, golden));
    const std::string otra = Copia_Programa("app_window_");
    const TBorraAlSalir borra{otra};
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
        const TBorraAlSalir borra_tercera{tercera};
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
    EXPECT_EQ(Espera_Fin(pid), 0);
    fs::remove_all(otra, ec);
}

TEST_F(AppWindow, WithTheDriveReplayedTheMapMovesAndNothingElse) {
    const pid_t pid = Lanza_Programa(carpeta_, {"maps/demo/demo_drive.cjt", "--gps-replay", "maps/demo/demo_drive.nmea:4"}, true);
    ASSERT_NE(Espera_Ventana(20000), 0u);
    std::vector<uint16_t> a, b;
    // Each look is one read-back; the looks go on while the program runs, however loaded the machine.
    // The map is drawn: the gadget is not uniform.
    EXPECT_TRUE(Mientras_Vive(pid, [&] { return Captura(a, 100, No_Uniforme); }));
    // The gadget fills the "pageMap" frame, which fills the main page: the drive moves it.
    const auto movido = [&](const std::vector<uint16_t>& p) { return p != a; };
    EXPECT_TRUE(Mientras_Vive(pid, [&] { return Captura(b, 100, movido); }));
    kill(pid, SIGTERM);
    EXPECT_EQ(Espera_Fin(pid), 0);
}

// The Monaco drive replayed in the window through the pty and headless frame by frame: once the
// window shows the drive's last fix, it is the headless frame of that fix but for the clock label,
// which the window takes from the wall clock and the headless run from the fixes. The last fix is
// held for a while (sent again each second, standing still), so that "the last fix" is a moment the
// window can be read at, before the receiver falls silent and the speed and the fix mark say so; the
// map, the vehicle, the trail, the compass and the data bar must all match.
TEST_F(AppWindow, AtTheDrivesLastFixTheWindowShowsTheHeadlessFrameButForTheClock) {
    constexpr size_t kFixes = 15;
    constexpr int kRetenidos = 25;
    const std::string otra = Copia_Programa("app_window_");
    const TBorraAlSalir borra{otra};
    ASSERT_FALSE(otra.empty());
    std::error_code ec;
    fs::create_directories(fs::path(otra) / "run", ec);
    for (const std::string& c : {carpeta_, otra}) {
        ASSERT_TRUE(Escribe_Fix_Retenido(c + "/maps/demo/monaco_drive.nmea", c + "/retenido.nmea", kFixes, kRetenidos));
        // North up: a track-up map stops turning to the course within its dead band (0.02 rad) of
        // it, at a point that depends on when the paints come, which the wall clock decides.
        std::ofstream ini(fs::path(c) / "gps.ini", std::ios::app);
        ini << "[TiempoReal]\nTrackUp_MovingMap=0,0,0,0,0,0,0,0\n";
    }
    const std::vector<std::string> args{"maps/demo/monaco_drive.cjt", "--gps-replay", "retenido.nmea"};
    // The headless frame of the held fix's last sending: the same fix as the first, with the
    // animations that follow it settled on the program's clock.
    const int ultimo = static_cast<int>(kFixes) + kRetenidos;
    ASSERT_EQ(Frames_Hasta(otra, args, "frames", ultimo), 0);
    std::vector<uint16_t> golden;
    char nombre[32];
    std::snprintf(nombre, sizeof nombre, "frame_%04d.png", ultimo);
    int gw = 0, gh = 0;
    ASSERT_TRUE(Lee_PNG_565((fs::path(otra) / "frames" / nombre).string(), golden, gw, gh));
    ASSERT_EQ(gw * gh, 480 * 640);

    const std::string arbol = carpeta_ + "/element_tree.txt";
    setenv("ZELNOR_ELEMENT_TREE", arbol.c_str(), 1);
    const pid_t pid = Lanza_Programa(carpeta_, args, true);
    unsetenv("ZELNOR_ELEMENT_TREE");
    ASSERT_NE(Espera_Ventana(20000), 0u);
    // The clock's rectangles, as the window's element lines place them: "lblTime", and any element
    // showing the same text, the data field of the clock.
    auto Fuera_Del_Reloj = [&](std::vector<uint16_t> p, std::vector<uint16_t> g) {
        const std::vector<TElementoVivo> elementos = Lee_Elementos(arbol);
        std::string reloj;
        for (const TElementoVivo& e : elementos)
            if (e.id == "lblTime" && e.visible) reloj = e.texto;
        if (reloj.empty()) return size_t{480 * 640};
        for (const TElementoVivo& e : elementos) {
            if (!e.visible || e.texto != reloj) continue;
            for (int y = std::max(0, e.y); y < std::min(640, e.y + e.alto); ++y)
                for (int x = std::max(0, e.x); x < std::min(480, e.x + e.ancho); ++x) p[y * 480 + x] = g[y * 480 + x] = 0;
        }
        size_t n = 0;
        for (size_t i = 0; i < p.size(); ++i) n += p[i] != g[i];
        return n;
    };
    // The closest read-back is kept to be looked at when none matches.
    std::vector<uint16_t> px, cerca;
    size_t distintos = 480 * 640;
    const bool igual = Captura(px, (static_cast<int>(kFixes) + kRetenidos) * 1000 + 20000,
                               [&](const std::vector<uint16_t>& p) {
                                   const size_t n = Fuera_Del_Reloj(p, golden);
                                   if (n < distintos) {
                                       distintos = n;
                                       cerca = p;
                                   }
                                   return n == 0;
                               });
    if (!igual && cerca.size() == golden.size()) {
        Escribe_PNG_565(std::string(QUORV_TEST_OUT) + "/app_window_drive.fail.png", cerca, 480, 640);
        Escribe_PNG_565(std::string(QUORV_TEST_OUT) + "/app_window_drive.golden.png", golden, 480, 640);
        fs::copy_file(arbol, std::string(QUORV_TEST_OUT) + "/app_window_drive.tree.txt",
                      fs::copy_options::overwrite_existing, ec);
    }
    EXPECT_TRUE(igual) << distintos << " pixels differ; see app_window_drive.fail.png and app_window_drive.golden.png in "
                       << QUORV_TEST_OUT;
    kill(pid, SIGTERM);
    EXPECT_EQ(Espera_Fin(pid), 0);
    fs::remove_all(otra, ec);
}

}  // namespace
