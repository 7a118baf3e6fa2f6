// A person at the program's window: the program runs from a copy of the program folder in a real
// window on the X server the test runs under (xvfb-run), writes the element lines of its pages after
// every frame it presents (ZELNOR_ELEMENT_TREE), and the test taps the elements it finds there by
// name, picture or text, presses keys and reads the window back, through the X server's test
// extension as a mouse and a keyboard would give them.
#pragma once

#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "engine/canal/peticiones_api.h"
#include "platform/instancia.h"
#include "app/tests/lanza_programa.h"
#include "ui/harness/golden.h"

// Last: Xlib's macros (None, True, ...) would clash with the headers above.
#include <X11/keysym.h>

#include "app/window_tests/ventana_x11.h"
#include "app/window_tests/elementos_vivos.h"

// A private copy of the program folder for a person's run: the start-up notice accepted and the day
// look kept, since the automatic night look follows the sun at the map's place and the hour.
inline std::string Copia_Persona() {
    const std::string t = Copia_Programa("app_person_");
    if (t.empty()) return t;
    std::ofstream f(std::filesystem::path(t) / "gps.ini", std::ios::app);
    f << "Vision_Nocturna__Auto=0\nVision_Nocturna=0\n";
    return f ? t : "";
}

// Whether the child is still running (it has not ended, nor been reaped).
inline bool Espera_Programa_Viva(pid_t pid) {
    int estado = 0;
    return pid > 0 && waitpid(pid, &estado, WNOHANG) == 0;
}

class TPersona {
  public:
    using Criterio = std::function<bool(const TElementoVivo&)>;

    TPersona() {
        XSetErrorHandler(Ignora_Error);
        d_ = XOpenDisplay(nullptr);
    }
    ~TPersona() {
        Termina(10000);
        // The display first: closing it calls back into the extension's library.
        if (d_) XCloseDisplay(d_);
        if (lib_) dlclose(lib_);
    }
    TPersona(const TPersona&) = delete;
    TPersona& operator=(const TPersona&) = delete;

    // What the person needs: the display and the test extension; the error text otherwise.
    std::string Falta() const {
        if (!d_) return "no X display: this test runs under xvfb-run";
        if (!mueve_ || !boton_ || !tecla_) return "the X server's test extension (libXtst.so.6) is missing";
        return "";
    }
    Display* Pantalla() const { return d_; }

    // The program started in the folder with those arguments, its window mapped at its size.
    bool Arranca(const std::string& carpeta, const std::vector<std::string>& args, int ancho = 480,
                 int alto = 640) {
        carpeta_ = carpeta;
        ancho_ = ancho;
        alto_ = alto;
        arbol_ = carpeta + "/element_tree.txt";
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(carpeta) / "run", ec);
        std::filesystem::remove(arbol_, ec);
        // The pointer starts away from where the window comes, as on a fresh server: a pointer left
        // over the window by an earlier run is inside it from the start, and the lists then take no tap.
        if (d_ && mueve_) {
            mueve_(d_, -1, DisplayWidth(d_, DefaultScreen(d_)) - 1, DisplayHeight(d_, DefaultScreen(d_)) - 1,
                   0);
            XFlush(d_);
        }
        setenv("ZELNOR_ELEMENT_TREE", arbol_.c_str(), 1);
        pid_ = Lanza_Programa(carpeta, args, true);
        unsetenv("ZELNOR_ELEMENT_TREE");
        return pid_ > 0 && Ventana(20000) != 0;
    }

    // Waits at most ms for the end of the program; its exit code, -1 when it was killed.
    int Termina(int ms) {
        if (pid_ <= 0) return -1;
        kill(pid_, SIGTERM);
        return Espera_Fin(ms);
    }
    int Espera_Fin(int ms) {
        if (pid_ <= 0) return -1;
        const int r = Espera_Programa(pid_, ms);
        pid_ = -1;
        return r;
    }

    // The program's window once it is mapped at its size, found again each time (SDL may map it anew
    // while it sets its mode); 0 when none came within ms.
    Window Ventana(int ms) {
        for (int i = 0; i <= ms / 50; ++i) {
            XSync(d_, False);
            if (Window w = Busca(d_, DefaultRootWindow(d_), "Zelnor")) {
                XWindowAttributes a;
                if (XGetWindowAttributes(d_, w, &a) && a.map_state == IsViewable && a.width == ancho_ &&
                    a.height == alto_)
                    return w;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    // The program's window mapped at any size, and that size; 0 when none came within ms.
    Window Ventana_Cualquiera(int ms, int& ancho, int& alto) {
        for (int i = 0; i <= ms / 50; ++i) {
            XSync(d_, False);
            if (Window w = Busca(d_, DefaultRootWindow(d_), "Zelnor")) {
                XWindowAttributes a;
                if (XGetWindowAttributes(d_, w, &a) && a.map_state == IsViewable) {
                    ancho = a.width;
                    alto = a.height;
                    return w;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    // The window read back as RGB565.
    bool Lee(std::vector<uint16_t>& px) {
        int w = 0, h = 0;
        const Window v = Ventana(2000);
        return v && Lee_Ventana(d_, v, px, w, h) && w == ancho_ && h == alto_;
    }
    // Reads the window back until the condition holds, at most ms; the last read-back stays in px.
    bool Espera_Vista(std::vector<uint16_t>& px, int ms,
                      const std::function<bool(const std::vector<uint16_t>&)>& listo) {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            if (Lee(px) && listo(px)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < fin);
        return false;
    }

    // A tap on the named element of the top page, and again (at most `veces` taps in all) while
    // the window does not come to meet the condition within ms of a tap: on a loaded machine a tap
    // can land as the page lays itself out and be lost, and a person taps again. For a toggle the
    // wait must outlast the slowest answer, or a late answer and the next tap undo each other.
    bool Toca_Hasta_Vista(const std::string& id, std::vector<uint16_t>& px, int ms,
                          const std::function<bool(const std::vector<uint16_t>&)>& listo, int veces = 3) {
        for (int vez = 0; vez < veces; ++vez) {
            Espera_Quieta(2000);
            if (!Toca_Nombre(id)) return false;
            if (Espera_Vista(px, ms, listo)) return true;
        }
        return false;
    }

    // Reads the window back until two read-backs in a row are alike (the picture has stopped
    // changing: cells drawn, a step of the view ended), at most ms; the last read-back stays in px.
    bool Espera_Vista_Quieta(std::vector<uint16_t>& px, int ms) {
        std::vector<uint16_t> antes;
        return Espera_Vista(px, ms, [&](const std::vector<uint16_t>& p) {
            const bool igual = p == antes;
            antes = p;
            return igual;
        });
    }

    // The element lines of the last frame the program presented.
    std::vector<TElementoVivo> Elementos() const { return Lee_Elementos(arbol_); }
    // The number of the last frame the program presented; -1 before the first.
    int Frame() const {
        int frame = -1;
        bool quieta = false;
        return Lee_Cabecera_Arbol(arbol_, frame, quieta) ? frame : -1;
    }
    // Waits at most ms for a frame after the one numbered, with the interface standing still.
    bool Espera_Frame_Tras(int frame, int ms = 10000) const {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            if (Frame() > frame && Espera_Quieta(ms)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < fin);
        return false;
    }
    // The first visible element of the top page that meets the criterion, waiting at most ms.
    bool Espera_Elemento(const Criterio& c, TElementoVivo& e, int ms) const {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            const std::vector<TElementoVivo> v = Elementos();
            const int arriba = v.empty() ? -1 : v.back().pagina;
            for (const TElementoVivo& x : v)
                if (x.pagina == arriba && x.Tocable(ancho_, alto_) && c(x)) {
                    e = x;
                    return true;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < fin);
        return false;
    }
    // Waits at most ms for the interface to stand still: a frame written with nothing moving, and the
    // element lines the same in the next read, so that what a tap aims at stays where it is.
    bool Espera_Quieta(int ms = 10000) const {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::vector<std::string> antes;
        do {
            int frame = 0;
            bool quieta = false;
            std::vector<std::string> ahora;
            if (Lee_Cabecera_Arbol(arbol_, frame, quieta) && quieta) {
                for (const TElementoVivo& x : Elementos())
                    ahora.push_back(std::to_string(x.pagina) + " " + x.id + " " + std::to_string(x.x) + " " +
                                    std::to_string(x.y) + " " + std::to_string(x.ancho) + " " +
                                    std::to_string(x.alto) + " " + (x.visible ? "1" : "0"));
                if (!ahora.empty() && ahora == antes) return true;
            }
            antes = std::move(ahora);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < fin);
        return false;
    }
    bool Espera_Nombre(const std::string& id, TElementoVivo& e, int ms = 10000) const {
        return Espera_Elemento([&](const TElementoVivo& x) { return x.id == id; }, e, ms);
    }
    // The name of the top page ("pageMain" under the main page's frames), empty when none.
    std::string Pagina_Arriba() const {
        const std::vector<TElementoVivo> v = Elementos();
        for (size_t i = v.size(); i-- > 0;)
            if (v[i].profundidad == 0) return v[i].id;
        return "";
    }
    bool Espera_Pagina(const std::string& id, int ms = 10000) const {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            if (Pagina_Arriba() == id) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < fin);
        return false;
    }

    // A tap at (x, y) of the window: the pointer moves there, the button goes down and up.
    void Toca(int x, int y) {
        Pulsa(x, y, [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return true;
        });
    }
    // A tap in the middle of the element of the top page that meets the criterion; false when none
    // showed within ms.
    bool Toca(const Criterio& c, int ms = 10000) {
        TElementoVivo e;
        if (!Espera_Elemento(c, e, ms)) return false;
        Toca(e.Centro_X(), e.Centro_Y());
        return true;
    }
    bool Toca_Nombre(const std::string& id, int ms = 10000) {
        return Toca([&](const TElementoVivo& x) { return x.id == id; }, ms);
    }
    bool Toca_Texto(const std::string& texto, int ms = 10000) {
        return Toca([&](const TElementoVivo& x) { return x.texto == texto; }, ms);
    }
    bool Toca_Bitmap(const std::string& bitmap, int ms = 10000) {
        return Toca([&](const TElementoVivo& x) { return x.bitmap == bitmap; }, ms);
    }

    // A long press at (x, y) of the window: the button held down until the top page shows an
    // element that meets the criterion (as a person holds until the menu comes), then let go; false
    // when none showed within ms.
    bool Pulsa_Larga(int x, int y, const Criterio& c, int ms = 10000) {
        TElementoVivo e;
        return Pulsa(x, y, [&] { return Espera_Elemento(c, e, ms); });
    }
    // The pointer moved to (x, y) of the window and the button held down until `suelta` answers;
    // its answer is returned.
    template <typename F>
    bool Pulsa(int x, int y, F suelta) {
        const Window w = Ventana(2000);
        int sx = 0, sy = 0;
        Window hijo = 0;
        XTranslateCoordinates(d_, w, DefaultRootWindow(d_), x, y, &sx, &sy, &hijo);
        mueve_(d_, -1, sx, sy, 0);
        XFlush(d_);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        boton_(d_, 1, True, 0);
        XFlush(d_);
        const bool r = suelta();
        boton_(d_, 1, False, 0);
        XFlush(d_);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return r;
    }

    // A drag from (x0, y0) to (x1, y1) of the window, in steps, as a finger moves the map; a flick
    // takes fewer and quicker steps.
    void Arrastra(int x0, int y0, int x1, int y1, int pasos = 10, int ms_paso = 30) {
        const Window w = Ventana(2000);
        auto mueve = [&](int x, int y) {
            int sx = 0, sy = 0;
            Window hijo = 0;
            XTranslateCoordinates(d_, w, DefaultRootWindow(d_), x, y, &sx, &sy, &hijo);
            mueve_(d_, -1, sx, sy, 0);
            XFlush(d_);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms_paso));
        };
        mueve(x0, y0);
        boton_(d_, 1, True, 0);
        XFlush(d_);
        for (int i = 1; i <= pasos; ++i) mueve(x0 + (x1 - x0) * i / pasos, y0 + (y1 - y0) * i / pasos);
        boton_(d_, 1, False, 0);
        XFlush(d_);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // Notches of the mouse wheel at (x, y) of the window: up (X button 4) or down (button 5).
    void Rueda(int x, int y, bool arriba, int muescas = 1) {
        const Window w = Ventana(2000);
        int sx = 0, sy = 0;
        Window hijo = 0;
        XTranslateCoordinates(d_, w, DefaultRootWindow(d_), x, y, &sx, &sy, &hijo);
        mueve_(d_, -1, sx, sy, 0);
        XFlush(d_);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (int i = 0; i < muescas; ++i) {
            boton_(d_, arriba ? 4 : 5, True, 0);
            boton_(d_, arriba ? 4 : 5, False, 0);
            XFlush(d_);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // A key pressed and let go with the pointer over the window, which has the keyboard then.
    // A window at another size (full screen) takes the key as well.
    bool Pulsa(KeySym k) {
        const KeyCode c = XKeysymToKeycode(d_, k);
        int ancho = ancho_, alto = alto_;
        Window w = Ventana(2000);
        if (!w) w = Ventana_Cualquiera(2000, ancho, alto);
        if (!c || !w) return false;
        int sx = 0, sy = 0;
        Window hijo = 0;
        XTranslateCoordinates(d_, w, DefaultRootWindow(d_), ancho / 2, alto / 2, &sx, &sy, &hijo);
        mueve_(d_, -1, sx, sy, 0);
        // SDL takes a window's keyboard focus a while after the server gives it (it waits out
        // focus changes that undo themselves); a key before that has no window and is dropped.
        XSetInputFocus(d_, w, RevertToParent, CurrentTime);
        XFlush(d_);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        tecla_(d_, c, True, 0);
        XFlush(d_);
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        tecla_(d_, c, False, 0);
        XFlush(d_);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return true;
    }

    pid_t Pid() const { return pid_; }

    // A request through transport 0, as another program makes it (the request file, the frame on
    // the instance socket, the reply file, polled); the reply, or why there is none. What no shipped
    // menu offers (the settings pages, the open dialog) a person's desktop starts so.
    std::string Pide(const std::string& peticion, int ms = 10000) const {
        namespace fs = std::filesystem;
        const fs::path c(carpeta_);
        std::error_code ec;
        fs::remove(c / "PACKETRX.DAT", ec);
        std::ofstream(c / "PACKETTX.DAT", std::ios::binary) << peticion;
        plat::TTramaInstancia t;
        t.tipo = plat::TRAMA_MENSAJE;
        t.mensaje = WM_QUORVGPS_API;
        t.p1 = static_cast<int32_t>(kApiTransporte);
        t.p2 = 0;
        std::string error;
        setenv("XDG_RUNTIME_DIR", (carpeta_ + "/run").c_str(), 1);
        const bool enviado = plat::Envia_Tramas_Instancia(plat::Clase_Carpeta(kClaseVentanaApp, carpeta_).c_str(), {t}, error);
        unsetenv("XDG_RUNTIME_DIR");
        if (!enviado) return "send: " + error;
        for (int i = 0; i < ms / 20; ++i) {
            if (fs::exists(c / "PACKETRX.DAT")) {
                std::ifstream in(c / "PACKETRX.DAT", std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "no reply";
    }

  private:
    using Mueve = int (*)(Display*, int, int, int, unsigned long);
    using Boton = int (*)(Display*, unsigned int, int, unsigned long);
    void* lib_ = dlopen("libXtst.so.6", RTLD_NOW);
    Mueve mueve_ = lib_ ? reinterpret_cast<Mueve>(dlsym(lib_, "XTestFakeMotionEvent")) : nullptr;
    Boton boton_ = lib_ ? reinterpret_cast<Boton>(dlsym(lib_, "XTestFakeButtonEvent")) : nullptr;
    Boton tecla_ = lib_ ? reinterpret_cast<Boton>(dlsym(lib_, "XTestFakeKeyEvent")) : nullptr;
    Display* d_ = nullptr;
    pid_t pid_ = -1;
    std::string carpeta_, arbol_;
    int ancho_ = 480, alto_ = 640;
};

// What the window shows a person: the tag and text of each element that can be tapped on the
// pages above the first, for a test's message.
// The pixels of the window in the routes' colour ("Color_Routing_tn": 0xff00cc, blue ff, red cc).
inline size_t Pixeles_Ruta(const std::vector<uint16_t>& px) {
    size_t n = 0;
    for (uint16_t p : px) {
        const int r = (p >> 11) & 0x1f, g = (p >> 5) & 0x3f, b = p & 0x1f;
        n += r >= 20 && g <= 16 && b >= 26;
    }
    return n;
}

inline std::string Textos_Vistos(const TPersona& p) {
    std::string t;
    for (const TElementoVivo& x : p.Elementos())
        if (x.pagina > 0 && x.Tocable(480, 640) && !x.texto.empty()) t += "[" + x.tag + " '" + x.texto + "'] ";
    return t;
}

// The pixels that differ between two frames of one size outside some rectangles.
inline size_t Distintos_Fuera(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int ancho,
                              const std::vector<TElementoVivo>& fuera) {
    if (a.size() != b.size() || ancho <= 0) return a.size() + b.size();
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int x = static_cast<int>(i % ancho), y = static_cast<int>(i / ancho);
        bool dentro = false;
        for (const TElementoVivo& r : fuera)
            dentro = dentro || (x >= r.x && x < r.x + r.ancho && y >= r.y && y < r.y + r.alto);
        n += !dentro && a[i] != b[i];
    }
    return n;
}

// The elements of the top page that show the time of day ("lblTime", a data box's "17:05"): what two
// runs a minute apart show differently.
inline std::vector<TElementoVivo> Relojes(const std::vector<TElementoVivo>& v) {
    std::vector<TElementoVivo> r;
    for (const TElementoVivo& e : v) {
        const std::string& t = e.texto;
        const bool hora = (t.size() == 5 || t.size() == 8) &&
                          std::isdigit(static_cast<unsigned char>(t[0])) &&
                          std::isdigit(static_cast<unsigned char>(t[1])) && t[2] == ':';
        if (e.visible && (e.id == "lblTime" || hora)) r.push_back(e);
    }
    return r;
}

// The pixels that differ inside a rectangle.
inline size_t Distintos_Dentro(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int ancho,
                               const TElementoVivo& r) {
    if (a.size() != b.size() || ancho <= 0) return a.size() + b.size();
    size_t n = 0;
    for (int y = r.y; y < r.y + r.alto; ++y)
        for (int x = r.x; x < r.x + r.ancho; ++x) {
            const size_t i = static_cast<size_t>(y) * ancho + x;
            if (i < a.size()) n += a[i] != b[i];
        }
    return n;
}

// The element of the top page that follows the one showing that text (a settings row's box after
// its title).
inline bool Tras_Texto(const TPersona& p, const std::string& texto, const std::string& tag,
                       TElementoVivo& e) {
    const std::vector<TElementoVivo> v = p.Elementos();
    const int arriba = v.empty() ? -1 : v.back().pagina;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].pagina != arriba || v[i].texto != texto) continue;
        for (size_t j = i + 1; j < v.size(); ++j)
            if (v[j].tag == tag && v[j].Tocable(480, 640)) {
                e = v[j];
                return true;
            }
    }
    return false;
}

// A setting of the folder's gps.ini by section and key; empty when it is not there.
inline std::string Valor_Ini(const std::string& carpeta, const std::string& seccion,
                             const std::string& clave) {
    std::ifstream f(std::filesystem::path(carpeta) / "gps.ini");
    std::string l, actual;
    while (std::getline(f, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty() && l.front() == '[')
            actual = l.substr(1, l.find(']') - 1);
        else if (actual == seccion && l.rfind(clave + "=", 0) == 0)
            return l.substr(clave.size() + 1);
    }
    return "";
}

// The list of the combo box after that title opened by a tap, and its row chosen by a tap. The page
// that holds the combo box may still be sliding in, and the list opens with an animation: the person
// waits for each to stand still before tapping. False when the combo box or the row did not show.
inline bool Elige_En_Lista(TPersona& p, const std::string& titulo, const std::string& texto) {
    if (!p.Espera_Quieta()) return false;
    TElementoVivo combo, fila;
    if (!Tras_Texto(p, titulo, "combobox", combo)) return false;
    p.Toca(combo.Centro_X(), combo.Centro_Y());
    auto es_fila = [&](const TElementoVivo& x) { return x.tag == "item" && x.texto == texto; };
    if (!p.Espera_Elemento(es_fila, fila, 5000)) return false;
    // A tap the list does not take (its press and release more than 500 ms apart on a loaded
    // machine's UI clock) leaves it open: the person taps again.
    auto abierta = [&] {
        for (const TElementoVivo& x : p.Elementos())
            if (x.tag == "item") return true;
        return false;
    };
    for (int intento = 0; intento < 4 && abierta(); ++intento) {
        if (!p.Espera_Quieta()) return false;
        if (!p.Toca(es_fila, 2000)) return false;
        for (int i = 0; i < 60 && abierta(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return !abierta();
}

// The demo drive's waypoints alone, written by gpsbabel into the folder: beside the track they
// would open as its notes. The file's path; empty when gpsbabel failed.
inline std::string Balizas_Demo(const std::string& carpeta) {
    const std::string gpx = carpeta + "/demo_waypoints.gpx";
    const std::string orden = "gpsbabel -i gpx -f '" + carpeta +
                              "/maps/demo/demo_drive.gpx' -x nuketypes,tracks,routes -o gpx -F '" + gpx + "'";
    return std::system(orden.c_str()) == 0 ? gpx : "";
}

// The user's key definitions: the shipped ones and, on function keys, the commands no shipped menu
// offers, as a user who keys them in the key file has them.
inline void Teclas_Usuario(const std::string& carpeta, const std::vector<std::pair<int, int>>& teclas) {
    std::ifstream in(std::filesystem::path(carpeta) / "ZlKeys_D.cxml");
    std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string extra;
    for (const auto& [k, c] : teclas)
        extra +=
            "    <keyDefinition key=\"" + std::to_string(k) +
            "\" key2=\"0\" when=\"unpress\" onlyInPages=\"*\" break=\"false\" command=\"QuorvEngCommand:" +
            std::to_string(c) + "\" comments=\"\" editable=\"true\" title=\"Command " + std::to_string(c) +
            "\" commandAux=\"\"/>\n";
    texto.insert(texto.rfind("</keysDefinitions>"), extra);
    std::ofstream(std::filesystem::path(carpeta) / "ZlKeys.cxml") << texto;
}

// The program folder of one person's run (Copia_Persona), removed when the test ends, whether it
// passed or not, once the person's program has ended.
struct TCarpetaPersona {
    explicit TCarpetaPersona(TPersona& p) : persona(p), ruta(Copia_Persona()) {}
    ~TCarpetaPersona() {
        persona.Termina(10000);
        std::error_code ec;
        std::filesystem::remove_all(ruta, ec);
    }
    TCarpetaPersona(const TCarpetaPersona&) = delete;
    TCarpetaPersona& operator=(const TCarpetaPersona&) = delete;
    TPersona& persona;
    const std::string ruta;
};

// The main menu opened by the map page's menu button. A tap the loaded machine lost leaves the map
// page: the person taps the button again.
inline ::testing::AssertionResult Abre_Menu(TPersona& p) {
    for (int vez = 0; vez < 3 && p.Pagina_Arriba() != "pageMenu"; ++vez) {
        // Under a moving map the page never stands still: the wait is bounded and only helps.
        p.Espera_Quieta(2000);
        if (!p.Toca_Nombre("btnNavigationMenu")) return ::testing::AssertionFailure() << "no menu button";
        p.Espera_Pagina("pageMenu", 5000);
    }
    if (!p.Espera_Pagina("pageMenu", 1000)) return ::testing::AssertionFailure() << "on top: " << p.Pagina_Arriba();
    return ::testing::AssertionSuccess();
}

// The main menu from the map page (a menu left open goes back by the escape key first), the group
// of its grid shown by that command's tile, and the group's item of that text, paging on with
// "&Next" where the group runs over more than one page.
inline ::testing::AssertionResult Orden_Del_Menu(TPersona& p, int grupo, const std::string& item) {
    for (int i = 0; i < 3 && !p.Espera_Pagina("pageMain", 2000); ++i) p.Pulsa(XK_Escape);
    if (!p.Espera_Pagina("pageMain", 20000)) return ::testing::AssertionFailure() << "on top: " << p.Pagina_Arriba();
    if (auto r = Abre_Menu(p); !r) return r;
    if (!p.Toca_Bitmap("pageMenuIcon" + std::to_string(grupo)))
        return ::testing::AssertionFailure() << "no group " << grupo;
    for (int pagina = 0; pagina < 4; ++pagina) {
        if (p.Toca_Texto(item, 3000)) return ::testing::AssertionSuccess();
        if (!p.Toca_Texto("&Next")) break;
    }
    std::string t;
    for (const TElementoVivo& x : p.Elementos())
        if (x.pagina > 0 && x.Tocable(480, 640) && !x.texto.empty()) t += "'" + x.texto + "' ";
    return ::testing::AssertionFailure() << "no " << item << ": " << t;
}

// Back on the map page within ms, every notice shown on the way answered by its one button, and a
// menu left open (its item keeps it open) closed by its map button.
inline ::testing::AssertionResult Vuelve_Al_Mapa(TPersona& p, int ms) {
    for (int i = 0; i < ms / 100 && p.Pagina_Arriba() != "pageMain"; ++i) {
        if (p.Pagina_Arriba() == "pageMessageBox") p.Toca_Nombre("btnYes", 1000);
        if (p.Pagina_Arriba() == "pageMenu") p.Toca_Nombre("btnMap", 1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (p.Espera_Pagina("pageMain", 1000)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "on top: " << p.Pagina_Arriba();
}
