// The start-up notice as a new user meets it: a headless start with "Show_Warning" on shows the
// advice page (the page's golden, with the notice's text); in the real window on the X server the
// test runs under, a tap on the tick box and one on OK, made by the server's test extension, leave
// "Show_Warning" off in the program folder's gps.ini, and the next start shows the main page.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/app_prueba.h"
#include "app/tests/lanza_programa.h"
#include "ui/harness/golden.h"
#include "ui/harness/pagina_layout.h"
#include "ui/harness/ui_harness.h"

// Last: its macros (None, True, ...) would clash with the headers above.
#include "app/window_tests/ventana_x11.h"

namespace fs = std::filesystem;

namespace {

// The test extension's two calls, from the system's libXtst at run time.
struct TXTest {
    using Mueve = int (*)(Display*, int, int, int, unsigned long);
    using Boton = int (*)(Display*, unsigned int, int, unsigned long);
    void* lib = dlopen("libXtst.so.6", RTLD_NOW);
    Mueve mueve = lib ? reinterpret_cast<Mueve>(dlsym(lib, "XTestFakeMotionEvent")) : nullptr;
    Boton boton = lib ? reinterpret_cast<Boton>(dlsym(lib, "XTestFakeButtonEvent")) : nullptr;
    ~TXTest() {
        if (lib) dlclose(lib);
    }
    // A tap at (x, y) of the window.
    void Toca(Display* d, Window w, int x, int y) const {
        int sx = 0, sy = 0;
        Window hijo = 0;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &sx, &sy, &hijo);
        mueve(d, -1, sx, sy, 0);
        XFlush(d);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        boton(d, 1, True, 0);
        XFlush(d);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        boton(d, 1, False, 0);
        XFlush(d);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
};

// The middle of a visible element of the advice page's layout at 480 by 640, from its element lines.
bool Centro(const std::string& id, int& x, int& y) {
    UiHarness h(480, 640);
    std::string error;
    if (!h.CargaSkin(QUORV_DIST "/symbols/skins", "default", "green", 1.0f, false, false, error))
        return false;
    h.Engine().shuttingDown = 0;
    TPaginaLayout* p = h.MuestraLayout("pageAdvice");
    if (!p) return false;
    for (const std::string& l : Arbol_Elementos(*p)) {
        std::istringstream s(l);
        int prof = 0, ex = 0, ey = 0, ew = 0, eh = 0;
        std::string tag, nombre;
        s >> prof >> tag >> nombre >> ex >> ey >> ew >> eh;
        if (nombre != id) continue;
        x = ex + ew / 2;
        y = ey + eh / 2;
        return true;
    }
    return false;
}

// The notice on, and the automatic night view off: the golden is the day theme at any hour.
void Pon_Aviso(const std::string& carpeta) {
    std::ofstream f(fs::path(carpeta) / "gps.ini", std::ios::trunc);
    f << "[Windows]\nShow_Warning=1\nVision_Nocturna__Auto=0\nVision_Nocturna=0\n";
}

// The value of the setting in the folder's gps.ini, empty when it is not there.
std::string Valor_Ini(const std::string& carpeta, const std::string& clave) {
    std::ifstream f(fs::path(carpeta) / "gps.ini");
    std::string l;
    while (std::getline(f, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.rfind(clave + "=", 0) == 0) return l.substr(clave.size() + 1);
    }
    return "";
}

// The last frame a headless start writes in its first seconds.
bool Ultimo_Frame(const std::string& carpeta, std::vector<uint16_t>& px) {
    std::error_code ec;
    fs::remove_all(fs::path(carpeta) / "frames", ec);
    if (Frames_Hasta(carpeta, {"--root", carpeta, "--frame-ms", "1000"}, "frames", 5) != 0) return false;
    fs::path ultimo;
    for (const auto& e : fs::directory_iterator(fs::path(carpeta) / "frames", ec))
        if (e.path().extension() == ".png" && e.path().filename() > ultimo.filename()) ultimo = e.path();
    int w = 0, h = 0;
    return !ultimo.empty() && Lee_PNG_565(ultimo.string(), px, w, h) && w == 480 && h == 640;
}

TEST(AppAdvice, TheNoticeShowsAtFirstAndATickedOkKeepsItAway) {
    XSetErrorHandler(Ignora_Error);
    // The test extension's library stays loaded until the display is closed: closing it runs the
    // extension's own hook.
    const TXTest xtest;
    // Closed on every way out, an assertion's early return too.
    const std::unique_ptr<Display, int (*)(Display*)> pantalla(XOpenDisplay(nullptr), XCloseDisplay);
    Display* d = pantalla.get();
    ASSERT_NE(d, nullptr) << "no X display: this test runs under xvfb-run";
    ASSERT_TRUE(xtest.mueve && xtest.boton) << "the X server's test extension (libXtst.so.6) is missing";
    int xc = 0, yc = 0, xo = 0, yo = 0;
    ASSERT_TRUE(Centro("chkCheckBox", xc, yc));
    ASSERT_TRUE(Centro("btnOk", xo, yo));
    std::vector<uint16_t> aviso;
    int gw = 0, gh = 0;
    ASSERT_TRUE(Lee_PNG_565(QUORV_GOLDEN_DIR "/pageAdvice_480x640.png", aviso, gw, gh));

    // Headless: the advice page, as its golden shows it.
    const std::string sin = Copia_Programa("app_advice_");
    const TBorraAlSalir borra_sin{sin};
    ASSERT_FALSE(sin.empty());
    Pon_Aviso(sin);
    std::vector<uint16_t> px;
    ASSERT_TRUE(Ultimo_Frame(sin, px));
    EXPECT_TRUE(px == aviso) << "the headless start does not show the advice page";

    // The window: tick, OK, and the setting is off once the program has ended.
    const std::string carpeta = Copia_Programa("app_advice_");
    const TBorraAlSalir borra{carpeta};
    ASSERT_FALSE(carpeta.empty());
    Pon_Aviso(carpeta);
    std::error_code ec;
    fs::create_directories(fs::path(carpeta) / "run", ec);
    pid_t pid = Lanza_Programa(carpeta, {"--root", carpeta}, true);
    // A program an assertion leaves running is ended with the test.
    const std::unique_ptr<pid_t, void (*)(pid_t*)> fin(&pid, [](pid_t* p) {
        if (*p > 0) Espera_Programa(*p, 0);
    });
    // Each wait is for what the program shows, or for its end: however loaded the machine, never a
    // span of the wall clock. A program that ended is not waited for again.
    auto Espera = [&](auto&& cond) {
        if (Mientras_Vive(pid, cond)) return true;
        pid = 0;
        return false;
    };
    // The window found again at each look: SDL may map it anew while the start-up sets its mode.
    Window w = 0;
    auto Busca_Ventana = [&] {
        XSync(d, False);
        w = Busca(d, DefaultRootWindow(d), "Zelnor");
        XWindowAttributes a;
        if (w && !(XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && a.width == 480)) w = 0;
        return w != 0;
    };
    std::vector<uint16_t> vista;
    auto Muestra = [&](bool aviso_arriba) {
        int va = 0, vh = 0;
        return Busca_Ventana() && Lee_Ventana(d, w, vista, va, vh) && (vista == aviso) == aviso_arriba;
    };
    // The page is up once the start-up is done: the window shows what the headless start wrote.
    ASSERT_TRUE(Espera([&] { return Muestra(true); })) << "the window does not show the advice page";
    xtest.Toca(d, w, xc, yc);
    xtest.Toca(d, w, xo, yo);
    // OK closes the page: the end is asked only once the window has left it.
    ASSERT_TRUE(Espera([&] { return Muestra(false); })) << "OK does not close the advice page";
    kill(pid, SIGTERM);
    EXPECT_EQ(Espera_Fin(pid), 0);
    pid = 0;
    EXPECT_EQ(Valor_Ini(carpeta, "Show_Warning"), "0");

    // The next start shows the main page.
    ASSERT_TRUE(Ultimo_Frame(carpeta, px));
    EXPECT_FALSE(px == aviso);
}

}  // namespace
