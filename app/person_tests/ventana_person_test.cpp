// What a person meets in the window itself: the end of a replayed drive, the mouse wheel over the
// map and the full-screen key.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/person_tests/persona.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kDemo{"maps/demo/demo_drive.cjt"};

// A test's own copy of the program folder, removed however the test ends.
struct TCarpetaPropia {
    std::string ruta = Copia_Persona();
    ~TCarpetaPropia() {
        std::error_code ec;
        if (!ruta.empty()) fs::remove_all(ruta, ec);
    }
};

// The first fixes of the raster demo's drive, as a replay of their own in the folder.
bool Drive_Corto(const std::string& carpeta, int fijos) {
    std::ifstream in(fs::path(carpeta) / "maps/demo/demo_drive.nmea");
    std::ofstream out(fs::path(carpeta) / "corto.nmea");
    std::string l;
    int rmc = 0;
    while (rmc < fijos && std::getline(in, l)) {
        out << l << "\n";
        rmc += l.rfind("$GPRMC", 0) == 0;
    }
    return rmc == fijos && out.good();
}

// Whether the engine's log of the folder holds the line.
bool En_Log(const std::string& carpeta, const std::string& linea) {
    std::ifstream f(fs::path(carpeta) / "quorvgps_log.txt");
    const std::string t((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return t.find(linea) != std::string::npos;
}

// How many pixels of the read-back are not the first one's colour.
size_t No_Fondo(const std::vector<uint16_t>& p) {
    size_t n = 0;
    for (uint16_t c : p) n += !p.empty() && c != p[0];
    return n;
}

// In a window the replay's end ends the replay, not the program: the person is still at the map
// and the quit question, answered "No", leaves the program running.
TEST(WindowPerson, TheEndOfAReplayedDriveLeavesTheWindowWithThePerson) {
    // The folder outlives the program that runs in it.
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(Drive_Corto(carpeta, 4));
    std::vector<std::string> args = kDemo;
    for (const char* s : {"--gps-replay", "corto.nmea:4"}) args.push_back(s);
    ASSERT_TRUE(persona.Arranca(carpeta, args));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    bool fin = false;
    for (int i = 0; i < 600 && !fin; ++i) {
        fin = En_Log(carpeta, "The NMEA replay has ended");
        if (!fin) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(fin) << "the replay did not end";
    // The person carries on: the quit question comes, "No" keeps the program at its map.
    ASSERT_TRUE(persona.Pulsa(XK_F10));
    ASSERT_TRUE(persona.Espera_Pagina("pageMessageBox"));
    ASSERT_TRUE(persona.Toca_Nombre("btnNo"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMain"));
    ASSERT_TRUE(persona.Toca_Nombre("btnNavigationMenu"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMenu"));
    EXPECT_TRUE(Espera_Programa_Viva(persona.Pid()));
    EXPECT_EQ(persona.Termina(20000), 0);
}

// The wheel zooms the map about the pointer: a notch up near a corner of the map changes the map,
// the point under the pointer stays where it was, and a notch down takes the view back out.
TEST(WindowPerson, TheWheelZoomsTheMapAboutThePointer) {
    // The folder outlives the program that runs in it.
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo gadget, e;
    ASSERT_TRUE(persona.Espera_Nombre("lblTime", e, 20000));
    ASSERT_TRUE(persona.Espera_Nombre("boxGadgetVisor2D", gadget));
    std::vector<uint16_t> antes, despues;
    // The map as it stands once drawn: two read-backs alike inside the gadget.
    ASSERT_TRUE(persona.Espera_Vista(antes, 20000, [&](const std::vector<uint16_t>& p) {
        std::vector<uint16_t> otra;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return No_Fondo(p) > 0 && persona.Lee(otra) && Distintos_Dentro(p, otra, 480, gadget) == 0;
    }));
    const int x = gadget.x + gadget.ancho / 4, y = gadget.y + gadget.alto / 3;
    persona.Rueda(x, y, true);
    EXPECT_TRUE(persona.Espera_Vista(despues, 10000, [&](const std::vector<uint16_t>& p) {
        return Distintos_Dentro(p, antes, 480, gadget) > 1000;
    })) << "the wheel did not zoom the map";
    // About the pointer: the small square under it shows what it showed, twice as large, so its
    // middle pixel is the one it was.
    EXPECT_EQ(despues[static_cast<size_t>(y) * 480 + x], antes[static_cast<size_t>(y) * 480 + x]);
    persona.Rueda(x, y, false);
    std::vector<uint16_t> fuera;
    EXPECT_TRUE(persona.Espera_Vista(fuera, 10000, [&](const std::vector<uint16_t>& p) {
        return Distintos_Dentro(p, despues, 480, gadget) > 1000;
    })) << "the wheel did not take the map back out";
    EXPECT_LT(Distintos_Dentro(fuera, antes, 480, gadget), Distintos_Dentro(fuera, despues, 480, gadget));
    EXPECT_EQ(persona.Termina(20000), 0);
}

// The red cross of the muted loudspeaker, as RGB565.
constexpr uint16_t kRojoMudo = ((198 >> 3) << 11) | ((40 >> 2) << 5) | (40 >> 3);

size_t Rojos_Dentro(const std::vector<uint16_t>& p, const TElementoVivo& r) {
    size_t n = 0;
    for (int y = std::max(0, r.y); y < std::min(640, r.y + r.alto); ++y)
        for (int x = std::max(0, r.x); x < std::min(480, r.x + r.ancho); ++x)
            n += p[static_cast<size_t>(y) * 480 + x] == kRojoMudo;
    return n;
}

// The map's sound button shows the state of the sound: a sounding loudspeaker until it is tapped,
// the muted one after, and the sounding one again after a second tap.
TEST(WindowPerson, TheSoundButtonShowsWhetherTheSoundIsMuted) {
    // The folder outlives the program that runs in it.
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo boton;
    ASSERT_TRUE(persona.Espera_Nombre("btnMute", boton, 20000));
    std::vector<uint16_t> px;
    for (bool mudo : {false, true, false}) {
        const auto muestra = [&](const std::vector<uint16_t>& p) { return (Rojos_Dentro(p, boton) > 4) == mudo; };
        // Before the first tap the button shows the sound as it starts; each tap after turns it.
        const bool visto = mudo || px.size() ? persona.Toca_Hasta_Vista("btnMute", px, 30000, muestra)
                                             : persona.Espera_Vista(px, 30000, muestra);
        ASSERT_TRUE(visto) << (mudo ? "muted, the button shows no muted loudspeaker"
                                    : "sounding, the button shows it muted");
    }
    EXPECT_EQ(persona.Termina(20000), 0);
}

// The centre-on-position button says what it did, and the message goes away by itself.
TEST(WindowPerson, TheCentreButtonsMessageSaysBackToThePositionAndGoesAway) {
    // The folder outlives the program that runs in it.
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    ASSERT_FALSE(carpeta.empty());
    std::vector<std::string> args = kDemo;
    for (const char* s : {"--gps-replay", "maps/demo/demo_drive.nmea"}) args.push_back(s);
    ASSERT_TRUE(persona.Arranca(carpeta, args));
    // The button shows once the person has moved the map away from the position.
    TElementoVivo e, gadget;
    ASSERT_TRUE(persona.Espera_Nombre("lblTime", e, 20000));
    ASSERT_TRUE(persona.Espera_Nombre("boxGadgetVisor2D", gadget));
    // A drag that the interface of a loaded machine did not take as a pan (a context menu may have
    // opened instead, which Escape closes) moved nothing: the person drags again.
    bool movido = false;
    for (int intento = 0; intento < 3 && !movido; ++intento) {
        persona.Arrastra(gadget.Centro_X(), gadget.Centro_Y(), gadget.Centro_X() + 120, gadget.Centro_Y() + 80);
        movido = persona.Espera_Nombre("btnAutoCenter", e, 10000);
        if (!movido) persona.Pulsa(XK_Escape);
    }
    ASSERT_TRUE(movido);
    ASSERT_TRUE(persona.Toca_Nombre("btnAutoCenter"));
    auto mensaje = [&](TElementoVivo& m) {
        for (const TElementoVivo& x : persona.Elementos())
            if (x.id == "lblAutoHideMessage") {
                m = x;
                return x.visible;
            }
        return false;
    };
    TElementoVivo m;
    bool visto = false;
    for (int i = 0; i < 100 && !visto; ++i) {
        visto = mensaje(m);
        if (!visto) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(visto) << "no message after the tap";
    EXPECT_EQ(m.texto, "Back to the position");
    bool ido = false;
    for (int i = 0; i < 200 && !ido; ++i) {
        ido = !mensaje(m);
        if (!ido) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(ido) << "the message \"" << m.texto << "\" stayed";
    EXPECT_EQ(persona.Termina(20000), 0);
}

// F11 takes the window to full screen and back: the picture fills the screen, then the window again,
// never a black window.
TEST(WindowPerson, FElevenGoesFullScreenAndBackWithThePictureShown) {
    // The folder outlives the program that runs in it.
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("lblTime", e, 20000));
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e));
    Display* d = persona.Pantalla();
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    ASSERT_GT(sw * sh, 480 * 640);
    // The screen as the person sees it: the part of it right of and below where the window stood
    // holds a picture (more than one colour) only while the program shows full screen.
    auto fuera_de_la_ventana = [&]() {
        std::vector<uint16_t> px;
        int w = 0, h = 0;
        if (!Lee_Ventana(d, DefaultRootWindow(d), px, w, h) || w != sw || h != sh) return size_t{0};
        std::vector<uint16_t> resto;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x >= 480 || y >= 640) resto.push_back(px[static_cast<size_t>(y) * w + x]);
        return No_Fondo(resto);
    };
    auto espera = [&](const std::function<bool()>& listo) {
        for (int i = 0; i < 100; ++i) {
            if (listo()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    ASSERT_EQ(fuera_de_la_ventana(), 0u);
    ASSERT_TRUE(persona.Pulsa(XK_F11));
    EXPECT_TRUE(espera([&] { return fuera_de_la_ventana() > 10000; })) << "the picture does not fill the screen";
    ASSERT_TRUE(persona.Pulsa(XK_F11));
    // Back in its window, at its size, with the map page's picture in it.
    std::vector<uint16_t> px;
    EXPECT_TRUE(persona.Espera_Vista(px, 10000, [](const std::vector<uint16_t>& p) { return No_Fondo(p) > 10000; }))
        << "no picture back in the window";
    EXPECT_TRUE(espera([&] { return fuera_de_la_ventana() == 0; }));
    ASSERT_TRUE(persona.Toca_Nombre("btnNavigationMenu"));
    EXPECT_TRUE(persona.Espera_Pagina("pageMenu"));
    EXPECT_EQ(persona.Termina(20000), 0);
}

// The map's record button stops the track log and stays, to start it again: its look changes with
// each tap.
TEST(WindowPerson, TheRecordButtonStopsTheLogAndStaysToStartItAgain) {
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    std::vector<std::string> args = kDemo;
    for (const char* s : {"--gps-replay", "maps/demo/demo_drive.nmea"}) args.push_back(s);
    ASSERT_TRUE(persona.Arranca(carpeta, args));
    TElementoVivo boton;
    ASSERT_TRUE(persona.Espera_Nombre("btnTrackActivate", boton, 20000));
    // The map page standing still, so that the tap reaches the button where it stays.
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Espera_Nombre("btnTrackActivate", boton, 5000));
    std::vector<uint16_t> grabando, parado;
    ASSERT_TRUE(persona.Lee(grabando));
    ASSERT_TRUE(persona.Toca_Nombre("btnTrackActivate"));
    // Stopped, it is still there to tap, and looks otherwise.
    ASSERT_TRUE(persona.Espera_Vista(parado, 10000, [&](const std::vector<uint16_t>& p) {
        return Distintos_Dentro(p, grabando, 480, boton) > 50;
    }));
    ASSERT_TRUE(persona.Espera_Nombre("btnTrackActivate", boton, 5000)) << "the record button went away";
    ASSERT_TRUE(persona.Toca_Nombre("btnTrackActivate"));
    std::vector<uint16_t> otra_vez;
    // The pointer stays over the button after both taps: only the pressed look tells them apart.
    EXPECT_TRUE(persona.Espera_Vista(otra_vez, 10000, [&](const std::vector<uint16_t>& p) {
        return Distintos_Dentro(p, parado, 480, boton) > 50;
    })) << "the second tap did not start the log again";
    EXPECT_EQ(persona.Termina(20000), 0);
}

// The main menu's "Mark and name" makes a waypoint at the position and opens its sheet, where the
// person names it.
TEST(WindowPerson, MarkAndNameInTheMainMenuOpensTheNewWaypointsSheet) {
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    std::vector<std::string> args = kDemo;
    for (const char* s : {"--gps-replay", "maps/demo/demo_drive.nmea"}) args.push_back(s);
    ASSERT_TRUE(persona.Arranca(carpeta, args));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(persona.Toca_Nombre("btnNavigationMenu"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMenu"));
    ASSERT_TRUE(persona.Espera_Quieta());
    // The marking commands are in the main menu's map group.
    ASSERT_TRUE(persona.Toca_Texto("Map"));
    ASSERT_TRUE(persona.Toca_Texto("Mark and name"));
    EXPECT_TRUE(persona.Espera_Pagina("pageProperties")) << persona.Pagina_Arriba();
    EXPECT_EQ(persona.Termina(20000), 0);
}

// The mean brightness of a read-back, 0 to 255.
double Luz(const std::vector<uint16_t>& p) {
    double t = 0;
    for (uint16_t c : p) t += ((c >> 11) << 3) + (((c >> 5) & 63) << 2) + ((c & 31) << 3);
    return p.empty() ? 0 : t / (3.0 * p.size());
}

// The look a person picks on the map (night or day, against the one the sun gave) is what the next
// start shows, with the automatic night look of a fresh folder in force.
TEST(WindowPerson, TheNightLookChosenOnTheMapStaysAfterARestart) {
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    ASSERT_FALSE(carpeta.empty());
    // The automatic night look as a fresh folder has it: the sun at the last position decides.
    std::ofstream(fs::path(carpeta) / "gps.ini") << "[Windows]\nShow_Warning=0\n";
    ASSERT_TRUE(Drive_Corto(carpeta, 4));
    std::vector<std::string> args = kDemo;
    for (const char* s : {"--gps-replay", "corto.nmea:4"}) args.push_back(s);
    double antes = 0, elegida = 0;
    {
        TPersona persona;
        ASSERT_EQ(persona.Falta(), "");
        ASSERT_TRUE(persona.Arranca(carpeta, args));
        TElementoVivo e;
        ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
        for (int i = 0; i < 600 && !En_Log(carpeta, "The NMEA replay has ended"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(En_Log(carpeta, "The NMEA replay has ended"));
        std::vector<uint16_t> px;
        ASSERT_TRUE(persona.Lee(px));
        antes = Luz(px);
        ASSERT_TRUE(persona.Toca_Nombre("btnChangeViewButtons"));
        ASSERT_TRUE(persona.Toca_Texto("Night"));
        ASSERT_TRUE(persona.Espera_Vista(px, 10000, [&](const std::vector<uint16_t>& p) {
            return std::abs(Luz(p) - antes) > 30;
        })) << "the look did not change: " << antes << " " << Luz(px);
        elegida = Luz(px);
        ASSERT_TRUE(persona.Pulsa(XK_F10));
        ASSERT_TRUE(persona.Espera_Pagina("pageMessageBox"));
        ASSERT_TRUE(persona.Toca_Nombre("btnYes"));
        ASSERT_EQ(persona.Espera_Fin(20000), 0);
    }
    TPersona otra;
    ASSERT_TRUE(otra.Arranca(carpeta, kDemo));
    TElementoVivo e;
    ASSERT_TRUE(otra.Espera_Nombre("btnNavigationMenu", e, 20000));
    std::vector<uint16_t> px;
    EXPECT_TRUE(otra.Espera_Vista(px, 10000, [&](const std::vector<uint16_t>& p) {
        return std::abs(Luz(p) - elegida) < std::abs(Luz(p) - antes);
    })) << "the chosen look was not kept: before " << antes << ", chosen " << elegida << ", now " << Luz(px);
    EXPECT_EQ(otra.Termina(20000), 0);
}

// The 3D view a person turns on is what the next start shows, though that start opens the demo's
// workspace again.
TEST(WindowPerson, TheThreeDViewChosenOnTheMapStaysAfterARestart) {
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    ASSERT_FALSE(carpeta.empty());
    {
        TPersona persona;
        ASSERT_EQ(persona.Falta(), "");
        ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
        TElementoVivo e;
        ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
        ASSERT_TRUE(persona.Espera_Quieta());
        ASSERT_TRUE(persona.Toca_Nombre("btn2D"));
        ASSERT_TRUE(persona.Espera_Nombre("btn3D", e)) << "the tap did not turn the 3D view on";
        ASSERT_TRUE(persona.Espera_Quieta());
        ASSERT_TRUE(persona.Pulsa(XK_F10));
        ASSERT_TRUE(persona.Espera_Pagina("pageMessageBox"));
        ASSERT_TRUE(persona.Toca_Nombre("btnYes"));
        ASSERT_EQ(persona.Espera_Fin(20000), 0);
    }
    TPersona otra;
    ASSERT_TRUE(otra.Arranca(carpeta, kDemo));
    TElementoVivo e;
    ASSERT_TRUE(otra.Espera_Nombre("btnNavigationMenu", e, 20000));
    EXPECT_TRUE(otra.Espera_Nombre("btn3D", e)) << "the restart came back in 2D";
    ASSERT_TRUE(otra.Espera_Quieta());
    EXPECT_FALSE(otra.Espera_Nombre("btn2D", e, 0));
    EXPECT_EQ(otra.Termina(20000), 0);
}

// F1 hands the program folder's help page to the desktop's viewer: an xdg-open of the test's own,
// first on the path, records what it was given.
TEST(WindowPerson, FOneHandsTheHelpPageToTheDesktopsViewer) {
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    ASSERT_FALSE(carpeta.empty());
    const fs::path bin = fs::path(carpeta) / "bin", pedido = fs::path(carpeta) / "xdg_pedido.txt";
    fs::create_directories(bin);
    {
        std::ofstream f(bin / "xdg-open");
        f << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << pedido.string() << ".tmp' && mv '" << pedido.string()
          << ".tmp' '" << pedido.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* antes = std::getenv("PATH");
    const std::string camino = antes ? std::string(antes) : std::string();
    setenv("PATH", (bin.string() + ":" + camino).c_str(), 1);
    TPersona persona;
    const bool arrancado = persona.Falta().empty() && persona.Arranca(carpeta, kDemo);
    setenv("PATH", camino.c_str(), 1);
    ASSERT_TRUE(arrancado) << persona.Falta();
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Pulsa(XK_F1));
    std::string dado;
    for (int i = 0; i < 200 && dado.empty(); ++i) {
        std::ifstream f(pedido);
        std::getline(f, dado);
        if (dado.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(fs::weakly_canonical(dado), fs::weakly_canonical(fs::path(carpeta) / "help/zelnorhelp_en.htm"))
        << "xdg-open was given '" << dado << "'";
    EXPECT_EQ(persona.Pagina_Arriba(), "pageMain");
    EXPECT_EQ(persona.Termina(20000), 0);
}

// A long press on the map opens its menu, whose map item says that it closes the map under the
// press, and does: a second long press there no longer offers that map.
TEST(WindowPerson, TheMapMenusCloseItemClosesTheMapItNames) {
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo gadget, e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(persona.Espera_Nombre("boxGadgetVisor2D", gadget));
    ASSERT_TRUE(persona.Espera_Quieta());
    const std::string item = "Close the map  (demo_detail)";
    auto cierra = [&](const TElementoVivo& x) { return x.tag == "menuitem" && x.texto == item; };
    // The map's menu, not the toolbar's items: one that names the map.
    auto del_mapa = [](const TElementoVivo& x) { return x.tag == "menuitem" && x.texto == "Map properties"; };
    const int x = gadget.Centro_X(), y = gadget.Centro_Y();
    ASSERT_TRUE(persona.Pulsa_Larga(x, y, del_mapa, 5000)) << "no menu after a long press on the map";
    ASSERT_TRUE(persona.Espera_Elemento(cierra, e, 2000)) << "the map's item is not named as closing it";
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca(cierra, 2000));
    ASSERT_TRUE(persona.Espera_Quieta());
    // The workspace's only map is gone: the second press's menu is that of the place, without it.
    auto un_menu = [](const TElementoVivo& x) { return x.tag == "menuitem"; };
    ASSERT_TRUE(persona.Pulsa_Larga(x, y, un_menu, 5000)) << "no menu after the second long press";
    EXPECT_FALSE(persona.Espera_Elemento(cierra, e, 500)) << "the map is still open";
    EXPECT_EQ(persona.Termina(20000), 0);
}

// F2 locks the screen, and the map shows the padlock while it stays locked.
TEST(WindowPerson, FTwoLocksTheScreenAndTheMapShowsThePadlock) {
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_FALSE(persona.Espera_Nombre("btnScreenLocked", e, 0)) << "a padlock before the lock";
    ASSERT_TRUE(persona.Pulsa(XK_F2));
    for (int i = 0; i < 200 && persona.Pagina_Arriba() != "pageMain"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(persona.Espera_Nombre("btnScreenLocked", e, 10000)) << persona.Pagina_Arriba();
    EXPECT_EQ(persona.Termina(20000), 0);
}

// A tap on the map shows the distance from the position to the point, and the label goes away by
// itself as the map's messages do.
TEST(WindowPerson, TheDistanceLabelOfATapOnTheMapGoesAway) {
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(Drive_Corto(carpeta, 4));
    std::vector<std::string> args = kDemo;
    for (const char* s : {"--gps-replay", "corto.nmea:4"}) args.push_back(s);
    ASSERT_TRUE(persona.Arranca(carpeta, args));
    TElementoVivo gadget, e;
    ASSERT_TRUE(persona.Espera_Nombre("lblTime", e, 20000));
    ASSERT_TRUE(persona.Espera_Nombre("boxGadgetVisor2D", gadget));
    for (int i = 0; i < 600 && !En_Log(carpeta, "The NMEA replay has ended"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(En_Log(carpeta, "The NMEA replay has ended"));
    // The map standing still: two read-backs alike inside the gadget.
    std::vector<uint16_t> antes, con, sin;
    ASSERT_TRUE(persona.Espera_Vista(antes, 20000, [&](const std::vector<uint16_t>& p) {
        std::vector<uint16_t> otra;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return persona.Lee(otra) && Distintos_Dentro(p, otra, 480, gadget) == 0;
    }));
    const int x = gadget.x + gadget.ancho / 3, y = gadget.y + gadget.alto / 3;
    TElementoVivo alrededor = gadget;
    alrededor.x = x - 100, alrededor.y = y - 60, alrededor.ancho = 200, alrededor.alto = 120;
    persona.Toca(x, y);
    ASSERT_TRUE(persona.Espera_Vista(con, 5000, [&](const std::vector<uint16_t>& p) {
        return Distintos_Dentro(p, antes, 480, alrededor) > 100;
    })) << "no label at the tap";
    EXPECT_TRUE(persona.Espera_Vista(sin, 15000, [&](const std::vector<uint16_t>& p) {
        return Distintos_Dentro(p, antes, 480, alrededor) == 0;
    })) << "the label stayed: " << Distintos_Dentro(sin, antes, 480, alrededor) << " pixels";
    EXPECT_EQ(persona.Termina(20000), 0);
}

// A tap on the item of the map page's toolbar that shows the name.
// Where the bar is too narrow for the item, it is behind the bar's more button: the person opens
// its list and taps it there.
bool Toca_Barra(TPersona& p, const std::string& texto, int ancho = 480, int alto = 640) {
    for (int vez = 0; vez < 4; ++vez) {
        if (!p.Espera_Quieta()) return false;
        const std::vector<TElementoVivo> v = p.Elementos();
        const int arriba = v.empty() ? -1 : v.back().pagina;
        for (const TElementoVivo& x : v)
            if (x.pagina == arriba && x.tag == "menuitem" && x.texto == texto && x.Tocable(ancho, alto)) {
                // Wholly in the window, as a finger would aim at it.
                if (x.x >= 0 && x.x + x.ancho <= ancho) {
                    p.Toca(x.Centro_X(), x.Centro_Y());
                    return true;
                }
            }
        p.Toca_Bitmap("commonToolBarButtonMore", 2000);
    }
    return false;
}

// "Map tips" on the toolbar: a tap on the map shows its hint while the tips are on; once the
// toolbar's button has switched them off a tap shows none, and switched on again the hint is back.
// In landscape, where the bar shows the item.
TEST(WindowPerson, MapTipsOnTheToolbarSwitchTheTapHintOffAndOn) {
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(Drive_Corto(carpeta, 4));
    std::vector<std::string> args{"--screen", "800x480"};
    args.insert(args.end(), kDemo.begin(), kDemo.end());
    for (const char* s : {"--gps-replay", "corto.nmea:4"}) args.push_back(s);
    ASSERT_TRUE(persona.Arranca(carpeta, args, 800, 480));
    TElementoVivo gadget, e;
    ASSERT_TRUE(persona.Espera_Nombre("lblTime", e, 20000));
    ASSERT_TRUE(persona.Espera_Nombre("boxGadgetVisor2D", gadget));
    for (int i = 0; i < 600 && !En_Log(carpeta, "The NMEA replay has ended"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(En_Log(carpeta, "The NMEA replay has ended"));
    const int x = gadget.x + gadget.ancho / 3, y = gadget.y + gadget.alto / 3;
    TElementoVivo alrededor = gadget;
    alrededor.x = x - 100, alrededor.y = y - 60, alrededor.ancho = 200, alrededor.alto = 120;
    // The map standing still: two read-backs alike inside the gadget.
    auto quieta = [&](std::vector<uint16_t>& v) {
        return persona.Espera_Vista(v, 20000, [&](const std::vector<uint16_t>& p) {
            std::vector<uint16_t> otra;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return persona.Lee(otra) && Distintos_Dentro(p, otra, 800, gadget) == 0;
        });
    };
    // A tap at the point; whether its hint showed there (and, before a next tap, that it went).
    auto pista = [&](bool esperada, bool otra_despues) {
        std::vector<uint16_t> antes, con;
        if (!quieta(antes)) return !esperada;
        const int frame = persona.Frame();
        persona.Toca(x, y);
        if (!esperada) {
            EXPECT_TRUE(persona.Espera_Frame_Tras(frame)) << "no frame after the tap";
            EXPECT_TRUE(quieta(con));
            return Distintos_Dentro(con, antes, 800, alrededor) > 100;
        }
        const bool vista = persona.Espera_Vista(con, 5000, [&](const std::vector<uint16_t>& p) {
            return Distintos_Dentro(p, antes, 800, alrededor) > 100;
        });
        if (!otra_despues) return vista;
        // The hint goes as it came, before the next tap.
        std::vector<uint16_t> sin;
        EXPECT_TRUE(persona.Espera_Vista(sin, 15000, [&](const std::vector<uint16_t>& p) {
            return Distintos_Dentro(p, antes, 800, alrededor) == 0;
        })) << "the hint stayed: " << Distintos_Dentro(sin, antes, 800, alrededor) << " pixels, hint "
            << (vista ? "seen" : "not seen");
        return vista;
    };
    EXPECT_TRUE(pista(true, true)) << "no hint at the tap with the tips on";
    ASSERT_TRUE(Toca_Barra(persona, "Map tips", 800, 480));
    ASSERT_TRUE(persona.Espera_Quieta());
    EXPECT_FALSE(pista(false, true)) << "a hint at the tap with the tips off";
    ASSERT_TRUE(Toca_Barra(persona, "Map tips", 800, 480));
    ASSERT_TRUE(persona.Espera_Quieta());
    EXPECT_TRUE(pista(true, false)) << "no hint at the tap with the tips on again";
    EXPECT_EQ(persona.Termina(20000), 0);
}

// "Zoom to a box" on the toolbar, then a window dragged over the map: the map zooms to the window,
// whose middle comes to the middle of the map, four times as large as the window is a quarter of
// the map each way.
TEST(WindowPerson, AWindowDraggedWithTheZoomBoxToolIsWhatTheMapThenShows) {
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo gadget, e;
    ASSERT_TRUE(persona.Espera_Nombre("lblTime", e, 20000));
    ASSERT_TRUE(persona.Espera_Nombre("boxGadgetVisor2D", gadget));
    ASSERT_TRUE(Toca_Barra(persona, "Zoom to a box"));
    ASSERT_TRUE(persona.Espera_Quieta());
    std::vector<uint16_t> antes, despues;
    ASSERT_TRUE(persona.Espera_Vista(antes, 20000, [&](const std::vector<uint16_t>& p) {
        std::vector<uint16_t> otra;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return No_Fondo(p) > 0 && persona.Lee(otra) && Distintos_Dentro(p, otra, 480, gadget) == 0;
    }));
    const int w = gadget.ancho / 4, h = gadget.alto / 4;
    const int x0 = gadget.x + gadget.ancho / 8, y0 = gadget.y + gadget.alto / 8;
    persona.Arrastra(x0, y0, x0 + w, y0 + h, 12, 40);
    ASSERT_TRUE(persona.Espera_Vista(despues, 10000, [&](const std::vector<uint16_t>& p) {
        return Distintos_Dentro(p, antes, 480, gadget) > 1000;
    })) << "the dragged window did not zoom the map";
    ASSERT_TRUE(persona.Espera_Vista_Quieta(despues, 10000));
    // The window's middle is the map's middle now: the colour there is one the window's middle had.
    const int cx = x0 + w / 2, cy = y0 + h / 2;
    const int mx = gadget.x + gadget.ancho / 2, my = gadget.y + gadget.alto / 2;
    bool igual = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            igual = igual || antes[static_cast<size_t>(cy + dy) * 480 + cx + dx] ==
                                     despues[static_cast<size_t>(my) * 480 + mx];
    EXPECT_TRUE(igual) << "the middle of the map is not what the window's middle showed";
    EXPECT_EQ(persona.Termina(20000), 0);
}

}  // namespace

namespace {

// The items of the map page's toolbar as the element lines list them: those of its row and those
// behind its more button, in the lines' order; the more button itself in `mas`.
std::vector<TElementoVivo> Items_Barra(const std::vector<TElementoVivo>& v, TElementoVivo& mas) {
    std::vector<TElementoVivo> items;
    int profundidad = -1;
    for (const TElementoVivo& x : v) {
        if (x.id == "tlbMainToolBar") {
            profundidad = x.profundidad;
            continue;
        }
        if (profundidad < 0) continue;
        if (x.profundidad <= profundidad) break;
        if (x.tag != "menuitem") continue;
        if (x.bitmap == "commonToolBarButtonMore")
            mas = x;
        else
            items.push_back(x);
    }
    return items;
}

bool Entera(const TElementoVivo& x, int ancho, int alto) {
    return x.Tocable(ancho, alto) && x.x >= 0 && x.x + x.ancho <= ancho && x.y >= 0 && x.y + x.alto <= alto;
}

// In portrait the toolbar is narrower than its items: the ones that do not fit go behind its more
// button, so that a person reaches each of them by a tap: the last wholly on the row, the first in
// the more button's list, where a tap runs it ("Go to" opens the address page over the Monaco map).
TEST(WindowPerson, EveryToolbarItemIsReachedByATapInPortrait) {
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco_drive.cjt"}));
    TElementoVivo e, mas;
    ASSERT_TRUE(persona.Espera_Nombre("lblTime", e, 20000));
    ASSERT_TRUE(persona.Espera_Nombre("tlbMainToolBar", e));
    ASSERT_TRUE(persona.Espera_Quieta());
    const std::vector<TElementoVivo> items = Items_Barra(persona.Elementos(), mas);
    ASSERT_GE(items.size(), 10u);
    std::vector<std::string> en_fila, detras;
    for (const TElementoVivo& x : items) (x.visible ? en_fila : detras).push_back(x.texto);
    ASSERT_FALSE(detras.empty()) << "every item fits on the row";
    // The row holds what the window shows, and the last item ends it.
    for (const TElementoVivo& x : items)
        if (x.visible) EXPECT_TRUE(Entera(x, 480, 640)) << "'" << x.texto << "' runs out of the window at x " << x.x;
    EXPECT_TRUE(items.back().visible && Entera(items.back(), 480, 640)) << "the last item is not on the row";
    ASSERT_TRUE(Entera(mas, 480, 640)) << "no more button shown";
    // The more button lists the others, each wholly in the window.
    ASSERT_TRUE(persona.Toca_Bitmap("commonToolBarButtonMore"));
    ASSERT_TRUE(persona.Espera_Quieta());
    for (const std::string& t : detras) {
        TElementoVivo fila;
        EXPECT_TRUE(persona.Espera_Elemento(
            [&](const TElementoVivo& x) { return x.tag == "menuitem" && x.texto == t && Entera(x, 480, 640); }, fila,
            3000))
            << "'" << t << "' is not in the more button's list";
    }
    ASSERT_TRUE(persona.Toca_Texto("Go to"));
    EXPECT_TRUE(persona.Espera_Pagina("pageMenuAddress", 10000))
        << "'Go to' behind the more button opened " << persona.Pagina_Arriba();
    EXPECT_EQ(persona.Termina(20000), 0);
}

}  // namespace

namespace {

// The largest share of the map's pixels that a sideways shift of one picture brings onto the other
// (1 when one is the other panned sideways), over the rows of the rectangle.
double Mejor_Desplazamiento(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int ancho,
                            const TElementoVivo& r) {
    double mejor = 0;
    for (int s = -r.ancho + 40; s <= r.ancho - 40; ++s) {
        size_t iguales = 0, total = 0;
        for (int y = r.y; y < r.y + r.alto; ++y)
            for (int x = std::max(r.x, r.x + s); x < std::min(r.x + r.ancho, r.x + r.ancho + s); ++x) {
                const uint16_t pa = a[static_cast<size_t>(y) * ancho + x - s], pb = b[static_cast<size_t>(y) * ancho + x];
                if (pa == a[0] && pb == b[0]) continue;
                ++total;
                iguales += pa == pb;
            }
        if (total > 1000) mejor = std::max(mejor, static_cast<double>(iguales) / total);
    }
    return mejor;
}

// "Rotate map" in the main menu, then a drag across the map: the map turns, and a second drag
// turns it again; a pan would have moved it sideways, each row still holding what it held.
TEST(WindowPerson, RotateMapInTheMainMenuTurnsTheMapByADrag) {
    const TCarpetaPropia propia;
    const std::string& carpeta = propia.ruta;
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo gadget, e;
    ASSERT_TRUE(persona.Espera_Nombre("lblTime", e, 20000));
    ASSERT_TRUE(persona.Espera_Nombre("boxGadgetVisor2D", gadget));
    ASSERT_TRUE(Orden_Del_Menu(persona, 3013, "Rotate map"));
    ASSERT_TRUE(Vuelve_Al_Mapa(persona, 10000));
    // The map without the buttons over its sides.
    TElementoVivo mapa = gadget;
    mapa.x += 64, mapa.ancho -= 128;
    auto quieta = [&](std::vector<uint16_t>& v) {
        return persona.Espera_Vista(v, 20000, [&](const std::vector<uint16_t>& p) {
            std::vector<uint16_t> otra;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return No_Fondo(p) > 0 && persona.Lee(otra) && Distintos_Dentro(p, otra, 480, gadget) == 0;
        });
    };
    const int y = gadget.y + gadget.alto / 4;
    for (int vez = 0; vez < 2; ++vez) {
        std::vector<uint16_t> antes, despues;
        ASSERT_TRUE(quieta(antes));
        persona.Arrastra(gadget.x + gadget.ancho / 8, y, gadget.x + gadget.ancho * 5 / 8, y, 12, 40);
        ASSERT_TRUE(persona.Espera_Vista(despues, 10000, [&](const std::vector<uint16_t>& p) {
            return Distintos_Dentro(p, antes, 480, mapa) > 1000;
        })) << "drag " << vez + 1 << " left the map as it was";
        ASSERT_TRUE(quieta(despues));
        EXPECT_LT(Mejor_Desplazamiento(antes, despues, 480, mapa), 0.6)
            << "drag " << vez + 1 << " panned the map instead of turning it";
    }
    EXPECT_EQ(persona.Termina(20000), 0);
}

}  // namespace
