// The program itself in a copy of the program folder, headless: the demo start-up with the drive
// replayed, the end by SIGTERM, and a second start handing its command line to the first.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "comms/gps/replay_nmea.h"
#include "engine/canal/peticiones_api.h"
#include "platform/instancia.h"
#include "app/tests/lanza_programa.h"
#include "ui/harness/golden_gtest.h"

namespace fs = std::filesystem;

namespace {

std::string Lee(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The environment of a run without a display, with its own instance socket.
std::string Entorno(const std::string& carpeta) {
    std::error_code ec;
    fs::create_directories(fs::path(carpeta) / "run", ec);
    return "cd '" + carpeta + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR='" + carpeta + "/run' ";
}

std::vector<fs::path> Pngs(const fs::path& d) {
    std::vector<fs::path> v;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(d, ec))
        if (e.path().extension() == ".png") v.push_back(e.path());
    std::sort(v.begin(), v.end());
    return v;
}

bool Espera_Fichero(const fs::path& f, int ms) {
    for (int i = 0; i < ms / 20; ++i) {
        if (fs::exists(f)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The demo drive replayed headless in each folder at once, with the options given; false when a
// run does not end with 0, with its output.
bool Replays_Demo(const std::vector<std::string>& carpetas, const std::vector<std::string>& opciones,
                  std::string& salidas, const std::string& drive = "demo_drive") {
    std::string orden;
    for (size_t i = 0; i < carpetas.size(); ++i)
        orden += "(" + Entorno(carpetas[i]) + "./Zelnor --headless --frames frames --frame-ms 1000 " +
                 opciones[i] + " maps/demo/" + drive + ".cjt --gps-replay maps/demo/" + drive +
                 ".nmea > salida.txt 2>&1; echo "
                 "$? > fin.txt) & ";
    orden += "wait";
    std::system(orden.c_str());
    bool ok = true;
    for (const std::string& c : carpetas) {
        salidas += Lee(fs::path(c) / "salida.txt");
        ok = ok && Lee(fs::path(c) / "fin.txt") == "0\n";
    }
    return ok;
}

TEST(Zelnor, TheDemoStartUpWithTheDriveReplayedWritesAFrameAfterEachFixTheSameEveryRun) {
    const std::vector<std::string> carpetas = {Copia_Programa("zelnor_demo_"),
                                               Copia_Programa("zelnor_demo_")};
    const TBorraAlSalir borra(carpetas);
    for (const std::string& c : carpetas) ASSERT_FALSE(c.empty());
    std::string salida;
    ASSERT_TRUE(Replays_Demo(carpetas, {"", ""}, salida)) << salida;
    EXPECT_NE(salida.find("Zelnor: 121 frames of "), std::string::npos) << salida;
    const std::vector<fs::path> pngs = Pngs(fs::path(carpetas[0]) / "frames");
    ASSERT_EQ(pngs.size(), 121u);
    for (size_t i : {size_t{0}, size_t{29}, size_t{120}}) {
        const std::string c = "pngcheck -q '" + pngs[i].string() + "' > /dev/null";
        EXPECT_EQ(std::system(c.c_str()), 0) << c;
    }
    // The map moves with the drive.
    EXPECT_NE(Lee(pngs[0]), Lee(pngs[29]));
    EXPECT_NE(Lee(pngs[29]), Lee(pngs[120]));
    // The second run, alongside, gives the same frames.
    const std::vector<fs::path> otra = Pngs(fs::path(carpetas[1]) / "frames");
    ASSERT_EQ(otra.size(), pngs.size());
    for (size_t i = 0; i < pngs.size(); ++i) EXPECT_EQ(Lee(pngs[i]), Lee(otra[i])) << pngs[i].filename();
    std::error_code ec;
    for (const std::string& c : carpetas) fs::remove_all(c, ec);
}

// The workspace of the command line opens the Monaco map, and the catalogue at the first fixes offers
// the same file under its whole name: it is opened once, not again as a second map. Each open of a
// map is one "[MEM: ...]" line of the engine log.
TEST(Zelnor, TheDemoWorkspacesMapIsOpenedOnceThroughTheFirstFixes) {
    const std::string carpeta = Copia_Programa("zelnor_una_vez_");
    const TBorraAlSalir borra{carpeta};
    ASSERT_FALSE(carpeta.empty());
    std::string salida;
    ASSERT_TRUE(Replays_Demo({carpeta}, {"--quit-after 12"}, salida, "monaco_drive")) << salida;
    ASSERT_EQ(Pngs(fs::path(carpeta) / "frames").size() >= 10, true) << salida;
    const std::string log = Lee(fs::path(carpeta) / "quorvgps_log.txt");
    int aperturas = 0;
    std::istringstream lineas(log);
    for (std::string l; std::getline(lineas, l);)
        if (l.find("---> Abre Archivo : ") != std::string::npos && l.find("monaco.mpvf [MEM: ") != std::string::npos)
            ++aperturas;
    EXPECT_EQ(aperturas, 1) << log;
    // And under the whole name the catalogue gives.
    EXPECT_NE(log.find("Abre Archivo : " + fs::canonical(carpeta).string() + "/maps/demo/monaco.mpvf [MEM: "),
              std::string::npos)
        << log;
}

// The main page after fix 30 of the demo drive: the map gadget over the demo map, portrait and
// landscape, by day and by night.
TEST(Zelnor, TheMainPageAtFixThirtyOfTheDemoDriveEqualsItsGoldens) {
    const struct {
        const char* pantalla;
        int noche;
        const char* golden;
    } casos[] = {{"480x640", 0, "pageMain_480x640_green.png"},
                 {"480x640", 1, "pageMain_480x640_greendark.png"},
                 {"800x480", 0, "pageMain_800x480_green.png"},
                 {"800x480", 1, "pageMain_800x480_greendark.png"}};
    std::vector<std::string> carpetas, opciones;
    TBorraAlSalir borra{};
    for (const auto& c : casos) {
        carpetas.push_back(Copia_Programa("zelnor_fix30_"));
        borra.Anyade(carpetas.back());
        ASSERT_FALSE(carpetas.back().empty());
        // Night vision as asked, not by the light at the drive's time and place.
        std::ofstream ini(fs::path(carpetas.back()) / "gps.ini", std::ios::app);
        ini << "Vision_Nocturna__Auto=0\nVision_Nocturna=" << c.noche << "\n";
        opciones.push_back(std::string("--quit-after 32 --screen ") + c.pantalla);
    }
    std::string salida;
    ASSERT_TRUE(Replays_Demo(carpetas, opciones, salida)) << salida;
    for (size_t i = 0; i < carpetas.size(); ++i) {
        std::vector<uint16_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(Lee_PNG_565((fs::path(carpetas[i]) / "frames" / "frame_0030.png").string(), px, w, h))
            << salida;
        Compara_Con_Golden(px, w, h, casos[i].golden);
    }
    std::error_code ec;
    for (const std::string& c : carpetas) fs::remove_all(c, ec);
}

// The map page over the vector map of Monaco at fix 30 of its drive, portrait and landscape, by day
// and by night.
TEST(Zelnor, TheMapPageOverMonacoAtFixThirtyEqualsItsGoldens) {
    const struct {
        const char* pantalla;
        int noche;
        const char* golden;
    } casos[] = {{"480x640", 0, "pageMap_monaco_480x640_green.png"},
                 {"480x640", 1, "pageMap_monaco_480x640_greendark.png"},
                 {"800x480", 0, "pageMap_monaco_800x480_green.png"},
                 {"800x480", 1, "pageMap_monaco_800x480_greendark.png"}};
    std::vector<std::string> carpetas, opciones;
    TBorraAlSalir borra{};
    for (const auto& c : casos) {
        carpetas.push_back(Copia_Programa("zelnor_monaco_"));
        borra.Anyade(carpetas.back());
        ASSERT_FALSE(carpetas.back().empty());
        std::ofstream ini(fs::path(carpetas.back()) / "gps.ini", std::ios::app);
        ini << "Vision_Nocturna__Auto=0\nVision_Nocturna=" << c.noche << "\n";
        opciones.push_back(std::string("--quit-after 32 --screen ") + c.pantalla);
    }
    std::string salida;
    ASSERT_TRUE(Replays_Demo(carpetas, opciones, salida, "monaco_drive")) << salida;
    for (size_t i = 0; i < carpetas.size(); ++i) {
        std::vector<uint16_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(Lee_PNG_565((fs::path(carpetas[i]) / "frames" / "frame_0030.png").string(), px, w, h))
            << salida;
        Compara_Con_Golden(px, w, h, casos[i].golden);
    }
    std::error_code ec;
    for (const std::string& c : carpetas) fs::remove_all(c, ec);
}

// Guidance over Monaco, headless on the program's own clock: home is the demo drive's end, the start
// asks for "go home" from the drive's first position, and the drive replays along the route. At fix
// 20 the banner shows the roundabout ahead with its distance and the street line its name, the map
// the route with its manoeuvre arrows, the data panel the distance and time left. The README's
// navigation picture is this golden. The drive keeps to the route, so it is never recalculated, and
// the voice says the manoeuvres as they come: the turn and the roundabout of the start first, the
// last manoeuvre on its own, then the destination's warning and the arrival at it. There the
// navigation ends: the banner of the next manoeuvre is gone from the frame of the last fix.
TEST(Zelnor, TheGuidanceHomeAlongTheDemoDriveAtFixTwentyEqualsItsGolden) {
    const std::string carpeta = Copia_Programa("zelnor_guia_");
    const TBorraAlSalir borra{carpeta};
    ASSERT_FALSE(carpeta.empty());
    {
        // Home as the own destinations keep it, at the drive's last fix.
        std::ofstream casa(fs::path(carpeta) / "MyDestinations.gwpt", std::ios::binary);
        casa << "\xEF\xBB\xBF" << "A 43.74480000N 7.43380000E|5|Monaco|Monaco||||||||0|Home||||\r\n";
        std::ofstream ini(fs::path(carpeta) / "gps.ini", std::ios::app);
        ini << "Vision_Nocturna=0\n[General]\nExecCommand_at_Start=271\n[TiempoReal]\n"
               "LastGPSPosition=A,43.72750000N,7.41600000E\n[Rutas]\nShow_Route_Overview=0,0,0,0,0,0,0,0\n";
    }
    std::string salida;
    ASSERT_TRUE(Replays_Demo({carpeta}, {"--screen 480x640"}, salida, "monaco_drive")) << salida;
    std::vector<uint16_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(Lee_PNG_565((fs::path(carpeta) / "frames" / "frame_0020.png").string(), px, w, h)) << salida;
    Compara_Con_Golden(px, w, h, "pageMap_monaco_guidance_480x640_green.png");
    // The banner's colour fills its lower rows at fix 20; after the last fix no banner is drawn.
    const std::vector<fs::path> pngs = Pngs(fs::path(carpeta) / "frames");
    ASSERT_FALSE(pngs.empty());
    std::vector<uint16_t> ultimo;
    int wu = 0, hu = 0;
    ASSERT_TRUE(Lee_PNG_565(pngs.back().string(), ultimo, wu, hu));
    ASSERT_EQ(wu, w);
    auto de_la_banda = [&](const std::vector<uint16_t>& v) {
        return std::count(v.begin() + 75 * w, v.begin() + 76 * w, px[75 * w]);
    };
    ASSERT_EQ(de_la_banda(px), w);
    EXPECT_LT(de_la_banda(ultimo), w / 10) << pngs.back();
    const std::string log = Lee(fs::path(carpeta) / "quorvgps_log.txt");
    EXPECT_EQ(log.find("ThreadRouting Recalc"), std::string::npos) << log;
    // The navigation was reset when the arrival was said, before the replay ended.
    const size_t llegada = log.rfind(">>>>>>> arrive.wav");
    ASSERT_NE(llegada, std::string::npos) << log;
    const size_t fin = log.find("Orden MovingMap thread Parate", llegada);
    const size_t reset = log.find("TDatosMovilMovingMap::Reset_Navegacion", llegada);
    ASSERT_NE(fin, std::string::npos) << log;
    EXPECT_LT(reset, fin) << log.substr(llegada);
    // The words the sound output played, in order, without the receiver's state sounds.
    std::vector<std::string> palabras;
    std::istringstream audio(Lee(fs::path(carpeta) / "audio.log"));
    for (std::string l; std::getline(audio, l);) {
        const std::string w = l.substr(0, l.find(' '));
        if (w.find("gps_") == std::string::npos) palabras.push_back(w);
    }
    auto primera = [&](const std::string& p) {
        return std::find(palabras.begin(), palabras.end(), p) - palabras.begin();
    };
    ASSERT_LT(primera("turnright.wav"), primera("rbexit2.wav")) << Lee(fs::path(carpeta) / "audio.log");
    ASSERT_LT(primera("rbexit2.wav"), static_cast<long>(palabras.size()));
    // At the end the destination's warning and the arrival, each on its own, after the last
    // manoeuvre said on its own: not the arrival chained to it again.
    ASSERT_GE(palabras.size(), 3u);
    EXPECT_EQ(palabras.back(), "arrive.wav") << Lee(fs::path(carpeta) / "audio.log");
    EXPECT_EQ(palabras[palabras.size() - 2], "arrive.wav") << Lee(fs::path(carpeta) / "audio.log");
    EXPECT_NE(palabras[palabras.size() - 3], "arrive.wav") << Lee(fs::path(carpeta) / "audio.log");
    EXPECT_GT(std::count(palabras.begin(), palabras.end(), "meters.wav"), 3);
}

// A navigation link on the command line of a first start, as a desktop's link handler starts the
// program: once the workspace is open it navigates there, over the streets, and the place is the
// latest of the recent destinations under the link's description. The drive replays to it, guided,
// the arrival said.
TEST(Zelnor, ANavigationLinkGivenAtAFirstStartIsNavigatedTo) {
    const std::string carpeta = Copia_Programa("zelnor_enlace_");
    const TBorraAlSalir borra{carpeta};
    ASSERT_FALSE(carpeta.empty());
    {
        std::ofstream ini(fs::path(carpeta) / "gps.ini", std::ios::app);
        ini << "Vision_Nocturna=0\n[Rutas]\nShow_Route_Overview=0,0,0,0,0,0,0,0\n";
    }
    std::string salida;
    ASSERT_TRUE(Replays_Demo({carpeta}, {"--quit-after 400 'zelnor://navigateto/?lat=43.7448&lon=7.4338&description=Larvotto'"},
                             salida, "monaco_drive"))
        << salida;
    const std::string recientes = Lee(fs::path(carpeta) / "historics.gwpt");
    EXPECT_NE(recientes.find("|Larvotto|"), std::string::npos) << recientes;
    const std::string log = Lee(fs::path(carpeta) / "quorvgps_log.txt");
    EXPECT_NE(log.find("Ini_Navegacion (NavigationRoute.rte"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error Routing"), std::string::npos) << log;
    const std::string audio = Lee(fs::path(carpeta) / "audio.log");
    EXPECT_NE(audio.find("rbexit1.wav"), std::string::npos) << audio;
    EXPECT_NE(audio.find("arrive.wav"), std::string::npos) << audio;
}

// A small raster map catalogued beside the demo: a grey 64 x 64 picture over a 300 m square just
// ahead of the drive at fix 30, in the copy's own maps folder.
void Escribe_Mapa_Cercano(const std::string& carpeta) {
    const fs::path d = fs::path(carpeta) / "maps" / "frames";
    fs::create_directories(d);
    std::ofstream b(d / "near.bmp", std::ios::binary);
    const int lado = 64, fila = lado * 3;
    auto u16 = [&](uint32_t v) { b.put(char(v & 0xff)), b.put(char((v >> 8) & 0xff)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
    b.put('B'), b.put('M');
    u32(54 + fila * lado), u32(0), u32(54), u32(40), u32(lado), u32(lado), u16(1), u16(24), u32(0),
        u32(fila * lado), u32(2835), u32(2835), u32(0), u32(0);
    for (int i = 0; i < fila * lado; ++i) b.put(char(0x80));
    // 150 m each way of 41.4160 N 2.1085 E.
    std::ofstream(d / "near.imp", std::ios::binary)
        << "QuorvGPS MAP File\r\n<Header>\r\nProjection=1,Lat/Long,\r\nCoordinates=1\r\nDatum=WGS 84\r\n</Header>\r\n"
           "<Map>\r\nBitmap=near.bmp\r\nBitmapWidth=64\r\nBitmapHeight=64\r\n</Map>\r\n<Calibration>\r\n"
           "P0=0.00000000,0.00000000,A,2.10670359,41.41735135\r\n"
           "P1=64.00000000,64.00000000,A,2.11029641,41.41464865\r\n</Calibration>\r\n";
}

// The main page at fix 30 of the demo drive with a catalogued map beside the road: its frame (the
// frame colour's one-pixel outline) stands along the map's edges, by day and by night, and is all
// that changes when the frames are switched off.
TEST(Zelnor, TheFrameOfACataloguedMapAtFixThirtyEqualsItsGoldens) {
    const struct {
        int noche, marcos;
        const char* golden;  // none: compared with the run that draws the frames
    } casos[] = {{0, 1, "pageMain_frames_480x640_green.png"},
                 {1, 1, "pageMain_frames_480x640_greendark.png"},
                 {0, 0, nullptr},
                 {1, 0, nullptr}};
    std::vector<std::string> carpetas, opciones;
    TBorraAlSalir borra{};
    for (const auto& c : casos) {
        carpetas.push_back(Copia_Programa("zelnor_frames_"));
        borra.Anyade(carpetas.back());
        ASSERT_FALSE(carpetas.back().empty());
        Escribe_Mapa_Cercano(carpetas.back());
        std::ofstream ini(fs::path(carpetas.back()) / "gps.ini", std::ios::app);
        ini << "Vision_Nocturna__Auto=0\nVision_Nocturna=" << c.noche << "\n[Mapa]\nPintar_RecuadrosMapas=" << c.marcos
            << "\n";
        opciones.push_back("--quit-after 32 --screen 480x640");
    }
    std::string salida;
    ASSERT_TRUE(Replays_Demo(carpetas, opciones, salida)) << salida;
    std::vector<std::vector<uint16_t>> frames(carpetas.size());
    for (size_t i = 0; i < carpetas.size(); ++i) {
        int w = 0, h = 0;
        ASSERT_TRUE(Lee_PNG_565((fs::path(carpetas[i]) / "frames" / "frame_0030.png").string(), frames[i], w, h))
            << salida;
        ASSERT_EQ(w, 480);
        if (casos[i].golden) Compara_Con_Golden(frames[i], w, h, casos[i].golden);
    }
    // Day and night: the frames off take away outlines in the frame colour (dark grey, blended into
    // what lies below by the smoothed lines), and nothing else.
    auto claro = [](uint16_t v) { return ((v >> 11) & 31) * 2 + ((v >> 5) & 63) + (v & 31) * 2; };
    const uint16_t marco = Rgb565(0x50, 0x50, 0x50);
    for (size_t i : {size_t{0}, size_t{1}}) {
        int distintos = 0, oscuros = 0;
        for (size_t k = 0; k < frames[i].size(); ++k) {
            // Where the ground is as dark as the frame already (the road's casing), it may lighten.
            if (frames[i][k] == frames[i + 2][k] || claro(frames[i + 2][k]) <= claro(marco)) continue;
            ++distintos;
            oscuros += claro(frames[i][k]) < claro(frames[i + 2][k]);
        }
        // The outline runs round the map, some 50 px a side at the workspace's scale.
        EXPECT_GT(distintos, 150) << casos[i].golden;
        EXPECT_EQ(oscuros, distintos) << casos[i].golden;
    }
    std::error_code ec;
    for (const std::string& c : carpetas) fs::remove_all(c, ec);
}

// A track point as "YYYY-MM-DDTHH:MM:SS" with its position.
struct TPuntoLeido {
    std::string hora;
    double lat = 0, lon = 0;
};

// The output lines of a command.
std::vector<std::string> Lineas_De(const std::string& orden) {
    std::vector<std::string> v;
    FILE* p = popen(orden.c_str(), "r");
    if (!p) return v;
    char b[512];
    while (std::fgets(b, sizeof b, p)) v.push_back(b);
    pclose(p);
    return v;
}

// The points of `quorv track info --points`.
std::vector<TPuntoLeido> Puntos_Track(const std::string& orden) {
    std::vector<TPuntoLeido> v;
    for (const std::string& l : Lineas_De(orden)) {
        TPuntoLeido p;
        char hora[32] = {0};
        if (std::sscanf(l.c_str(), "pt %lf %lf %*s %19s", &p.lat, &p.lon, hora) != 3) continue;
        p.hora = hora;
        v.push_back(p);
    }
    return v;
}

// The points of gpsbabel's unicsv (No,Latitude,Longitude,...,Date,Time), dated the same way.
std::vector<TPuntoLeido> Puntos_Gpsbabel(const std::string& orden) {
    std::vector<TPuntoLeido> v;
    for (const std::string& l : Lineas_De(orden)) {
        TPuntoLeido p;
        int n = 0, a = 0, m = 0, d = 0, h = 0, mi = 0, se = 0;
        const size_t fecha = l.find_last_of('/');
        if (std::sscanf(l.c_str(), "%d,%lf,%lf,", &n, &p.lat, &p.lon) != 3 || fecha == std::string::npos ||
            std::sscanf(l.c_str() + fecha - 7, "%d/%d/%d,%d:%d:%d", &a, &m, &d, &h, &mi, &se) != 6)
            continue;
        char t[32];
        std::snprintf(t, sizeof t, "%04d-%02d-%02dT%02d:%02d:%02d", a, m, d, h, mi, se);
        p.hora = t;
        v.push_back(p);
    }
    return v;
}

// Without frames the replay takes the serial road: a pty pair whose slave the first source opens as
// a COM port, the real-time thread, the intake and the track log. The run ends on the real clock,
// start-up included: 20 s leave a loaded machine's slow start a good part of the drive to log.
TEST(Zelnor, AReplayWithoutFramesReachesTheTrackLogThroughTheSerialPort) {
    ASSERT_EQ(std::system("command -v gpsbabel >/dev/null 2>&1"), 0) << "gpsbabel is missing";
    const std::string carpeta = Copia_Programa("zelnor_pty_");
    const TBorraAlSalir borra{carpeta};
    ASSERT_FALSE(carpeta.empty());
    std::error_code ec;
    const fs::path tracklog = fs::path(carpeta) / "ZelnorData" / "Data" / "Tracklog";
    fs::remove_all(tracklog, ec);
    const std::string orden = Entorno(carpeta) +
                              "./Zelnor --headless maps/demo/monaco_drive.cjt --gps-replay "
                              "maps/demo/monaco_drive.nmea:10 --quit-after 20 > salida.txt 2>&1";
    ASSERT_EQ(std::system(orden.c_str()), 0) << Lee(fs::path(carpeta) / "salida.txt");
    const std::string log = Lee(fs::path(carpeta) / "quorvgps_log.txt");
    EXPECT_NE(log.find("Thread Connected"), std::string::npos) << log;
    EXPECT_EQ(log.find("catch(...)"), std::string::npos) << log;
    std::vector<fs::path> trks;
    for (const auto& e : fs::directory_iterator(tracklog, ec))
        if (e.path().extension() == ".TRK") trks.push_back(e.path());
    ASSERT_EQ(trks.size(), 1u);
    // The track holds the fed fixes as gpsbabel reads them, one a second (the recording interval),
    // from the first to the last it logged. Before the receiver gave a date, the first position was
    // dated by the device's clock: that one point stands apart, at the first fix's place.
    const std::vector<TPuntoLeido> track =
        Puntos_Track("cd '" + carpeta + "' && ./quorv track info --points '" + trks[0].string() + "'");
    const std::vector<TPuntoLeido> babel = Puntos_Gpsbabel("gpsbabel -t -i nmea -f '" + carpeta +
                                                           "/maps/demo/monaco_drive.nmea' -x transform,wpt=trk -o unicsv -F -");
    ASSERT_GE(babel.size(), 60u);
    ASSERT_GE(track.size(), 30u);
    std::vector<TPuntoLeido> fechados, otros;
    for (const TPuntoLeido& p : track) (p.hora.compare(0, 10, babel[0].hora, 0, 10) == 0 ? fechados : otros).push_back(p);
    ASSERT_LE(otros.size(), 1u);
    for (const TPuntoLeido& p : otros) {
        EXPECT_EQ(p.hora.substr(10), babel[0].hora.substr(10));
        EXPECT_NEAR(p.lat, babel[0].lat, 1e-5);
        EXPECT_NEAR(p.lon, babel[0].lon, 1e-5);
    }
    ASSERT_GE(fechados.size(), 30u);
    ASSERT_LE(fechados.size(), babel.size());
    for (size_t i = 0; i < fechados.size(); ++i) {
        SCOPED_TRACE(fechados[i].hora);
        EXPECT_EQ(fechados[i].hora, babel[i].hora);
        EXPECT_NEAR(fechados[i].lat, babel[i].lat, 1e-5);
        EXPECT_NEAR(fechados[i].lon, babel[i].lon, 1e-5);
    }
    fs::remove_all(carpeta, ec);
}

// A request through transport 0, as a requesting program makes it: the request file, the frame on
// the instance socket, the reply file (polled, since the reply event is shared by the user's runs).
std::string Pide(const fs::path& carpeta, const std::string& peticion, int ms = 5000) {
    std::error_code ec;
    fs::remove(carpeta / "PACKETRX.DAT", ec);
    std::ofstream(carpeta / "PACKETTX.DAT", std::ios::binary) << peticion;
    plat::TTramaInstancia t;
    t.tipo = plat::TRAMA_MENSAJE;
    t.mensaje = WM_QUORVGPS_API;
    t.p1 = static_cast<int32_t>(kApiTransporte);
    t.p2 = 0;
    std::string error;
    // The instance of the run's program folder.
    if (!plat::Envia_Tramas_Instancia(plat::Clase_Carpeta(kClaseVentanaApp, carpeta.string()).c_str(), {t}, error))
        return "send: " + error;
    if (!Espera_Fichero(carpeta / "PACKETRX.DAT", ms)) return "no reply";
    return Lee(carpeta / "PACKETRX.DAT");
}

// The position of a fix's GGA sentence in degrees; false without one.
bool Posicion_GGA(const TFixNMEA& fix, double& lat, double& lon) {
    for (const std::string& l : fix.frases) {
        double a = 0, o = 0;
        char ns = 0, ew = 0;
        if (l.find("GGA,") == std::string::npos ||
            std::sscanf(l.c_str() + l.find("GGA,") + 4, "%*[^,],%lf,%c,%lf,%c", &a, &ns, &o, &ew) != 4)
            continue;
        lat = static_cast<int>(a / 100) + std::fmod(a, 100.0) / 60.0;
        lon = static_cast<int>(o / 100) + std::fmod(o, 100.0) / 60.0;
        if (ns == 'S') lat = -lat;
        if (ew == 'W') lon = -lon;
        return true;
    }
    return false;
}

// The speed the map page's data bar shows, as the program's element lines give it: the value label
// of its speed control; empty before the bar is there.
std::string Velocidad_Barra(const fs::path& arbol) {
    std::ifstream in(arbol);
    bool control = false;
    for (std::string l; std::getline(in, l);) {
        if (l.find(" usercontrol/usercontrolVelocity ") != std::string::npos) control = true;
        if (!control || l.find(" lblValue ") == std::string::npos) continue;
        const size_t a = l.find('"'), b = l.rfind('"');
        return a != std::string::npos && b > a ? l.substr(a + 1, b - a - 1) : std::string();
    }
    return "";
}

// The speeds of a log's RMC sentences as the data bar writes them in km/h.
std::set<std::string> Velocidades_Kmh(const std::vector<TFixNMEA>& fixes) {
    std::set<std::string> v;
    for (const TFixNMEA& f : fixes)
        for (const std::string& l : f.frases) {
            double nudos = 0;
            if (l.find("RMC,") != std::string::npos &&
                std::sscanf(l.c_str() + l.find("RMC,") + 4, "%*[^,],%*[^,],%*[^,],%*[^,],%*[^,],%*[^,],%lf",
                            &nudos) == 1)
                v.insert(std::to_string(static_cast<int>(std::lround(nudos * 1.852))));
        }
    return v;
}

// The whole road from outside: COM1 is the slave of a pty this test opens, the program starts its
// moving map on request and reads the drive's fixes from the serial port.
TEST(Zelnor, TheMonacoDriveFedIntoAPtyOnComOneReachesTheMovingMapOnRequest) {
    const std::string carpeta = Copia_Programa("zelnor_e2e_");
    const TBorraAlSalir borra{carpeta};
    ASSERT_FALSE(carpeta.empty());
    TReplayPty pty;
    std::string error;
    ASSERT_TRUE(pty.Abre(error)) << error;
    {
        std::ofstream ini(fs::path(carpeta) / "gps.ini", std::ios::app);
        ini << "[LinuxSerial]\nCOM1=" << pty.Esclavo() << "\n[Com]\ntotal_puertos=1\nconfig0=1,0,0,4800,-2,-2,0,0.0,NMEA,1\n";
    }
    std::vector<TFixNMEA> fixes;
    int64_t dia = 0;
    ASSERT_TRUE(Lee_Log_NMEA(carpeta + "/maps/demo/monaco_drive.nmea", fixes, dia, error)) << error;
    ASSERT_GE(fixes.size(), 60u);
    fixes.resize(60);
    Entorno(carpeta);
    const fs::path arbol = fs::path(carpeta) / "element_tree.txt";
    setenv("ZELNOR_ELEMENT_TREE", arbol.c_str(), 1);
    const pid_t pid = Lanza_Programa(carpeta, {"--headless", "--screen", "480x640", "--frames", "frames", "--frame-ms",
                                               "500", "maps/demo/monaco_drive.cjt"});
    unsetenv("ZELNOR_ELEMENT_TREE");
    ASSERT_GT(pid, 0);
    // A failed assertion leaves no program running behind it.
    struct TFin {
        pid_t pid;
        ~TFin() {
            unsetenv("XDG_RUNTIME_DIR");
            if (pid > 0) Espera_Programa(pid, 0);
        }
    } fin{pid};
    ASSERT_TRUE(Espera_Fichero(fs::path(carpeta) / "frames" / "frame_0002.png", 30000));
    setenv("XDG_RUNTIME_DIR", (carpeta + "/run").c_str(), 1);
    EXPECT_EQ(Pide(carpeta, "I|201"), "A|");
    // Ten fixes a second. While they arrive the data bar's speed is a fed fix's speed, never "--".
    const std::set<std::string> velocidades = Velocidades_Kmh(fixes);
    ASSERT_FALSE(velocidades.empty());
    pty.Inicia(fixes, 100, 1.0);
    std::set<std::string> leidas;
    while (!pty.Terminado()) {
        leidas.insert(Velocidad_Barra(arbol));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    pty.Espera();
    bool vista = false;
    for (const std::string& v : leidas) vista = vista || velocidades.count(v) > 0;
    EXPECT_TRUE(vista) << "the data bar never showed a fed speed";
    // The receiver then falls silent; the real-time thread reports it and retries, and the channel
    // goes on answering.
    const fs::path registro = fs::path(carpeta) / "quorvgps_log.txt";
    auto silencios = [&] {
        const std::string t = Lee(registro);
        size_t n = 0;
        for (size_t i = 0; (i = t.find("Error receiving NMEA", i)) != std::string::npos; ++i) ++n;
        return n;
    };
    const size_t antes = silencios();
    for (int i = 0; i < 1000 && silencios() < antes + 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(silencios(), antes + 3) << "the silent receiver was not reported";
    // A silent receiver gives no speed: the bar does not go on showing the last one.
    std::string callada;
    for (int i = 0; i < 100 && (callada = Velocidad_Barra(arbol)) != "--"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(callada, "--");
    // The own mobile stands at the last fix fed, as far as the intake moves it.
    const std::string f = Pide(carpeta, "F|3,0");
    double lon = 0, lat = 0;
    ASSERT_EQ(std::sscanf(f.c_str(), "G|%lf,%lf,", &lon, &lat), 2) << f;
    double glat = 0, glon = 0;
    ASSERT_TRUE(Posicion_GGA(fixes.back(), glat, glon));
    EXPECT_NEAR(lat, glat, 2e-4) << f;
    EXPECT_NEAR(lon, glon, 2e-4) << f;
    // The screenshot command leaves the first free screenshot in the data folder.
    EXPECT_EQ(Pide(carpeta, "I|550"), "A|");
    const fs::path captura = fs::path(carpeta) / "ZelnorData" / "Data" / "screenshot-1.png";
    // The name is taken first and the picture written after it: read once it is whole.
    std::vector<uint16_t> px;
    int w = 0, h = 0;
    bool leida = false;
    for (int i = 0; i < 250 && !(leida = Lee_PNG_565(captura.string(), px, w, h)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(leida) << captura;
    EXPECT_EQ(std::system(("pngcheck -q '" + captura.string() + "' > /dev/null").c_str()), 0);
    {
        EXPECT_EQ(w, 480);
        EXPECT_EQ(h, 640);
        EXPECT_NE(std::count(px.begin(), px.end(), px[0]), static_cast<std::ptrdiff_t>(px.size()));
        // The vehicle (the red arrow's solid colour) stands at the skin's car position (50;80) in the
        // map page's gadget (0,36-480,512), as the track-up moving map keeps it. A map projected onto
        // the whole screen put it at the screen's middle, 240,320; the gadget's middle is 240,274.
        const uint16_t rojo = static_cast<uint16_t>((220 >> 3) << 11);
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[static_cast<size_t>(y) * w + x] == rojo) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        ASSERT_GE(x1, x0) << "no vehicle in " << captura;
        EXPECT_LT(x1 - x0, 40) << x0 << "," << y0 << "-" << x1 << "," << y1;
        EXPECT_LT(y1 - y0, 40) << x0 << "," << y0 << "-" << x1 << "," << y1;
        EXPECT_NEAR((x0 + x1) / 2, 240, 4) << x0 << "," << y0 << "-" << x1 << "," << y1;
        EXPECT_NEAR((y0 + y1) / 2, 36 + 476 * 80 / 100, 4) << x0 << "," << y0 << "-" << x1 << "," << y1;
    }
    // A request needs a parameter ("R|" alone is malformed and gets no reply).
    EXPECT_EQ(Pide(carpeta, "R|0"), "A|");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(Espera_Programa(pid, 20000), 0);
    fin.pid = 0;
    const std::string log = Lee(fs::path(carpeta) / "quorvgps_log.txt");
    EXPECT_NE(log.find("Thread Connected"), std::string::npos) << log;
    EXPECT_EQ(log.find("catch(...)"), std::string::npos) << log;
    EXPECT_EQ(log.find("_???_"), std::string::npos) << log;
    // The map moved with the fixes.
    const std::vector<fs::path> pngs = Pngs(fs::path(carpeta) / "frames");
    ASSERT_GE(pngs.size(), 3u);
    EXPECT_NE(Lee(pngs[1]), Lee(pngs.back()));
    EXPECT_EQ(std::system(("pngcheck -q '" + pngs.back().string() + "' > /dev/null").c_str()), 0);
}

TEST(Zelnor, SigtermEndsTheRunWithZero) {
    const std::string carpeta = Copia_Programa("zelnor_term_");
    const TBorraAlSalir borra{carpeta};
    ASSERT_FALSE(carpeta.empty());
    Entorno(carpeta);
    const pid_t pid = Lanza_Programa(carpeta, {"--headless", "--frames", "frames", "--frame-ms", "100"});
    ASSERT_GT(pid, 0);
    // The first frame is written once the main page shows.
    const bool arrancado = Espera_Fichero(fs::path(carpeta) / "frames" / "frame_0002.png", 30000);
    kill(pid, SIGTERM);
    EXPECT_TRUE(arrancado);
    EXPECT_EQ(Espera_Fin(pid), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// An end asked before the start-up is over (here --quit-after 0, whose timer falls due at once) is
// an end asked, not a failed start: the run ends with 0, as with SIGTERM later.
TEST(Zelnor, AnEndAskedDuringTheStartUpEndsWithZero) {
    const std::string carpeta = Copia_Programa("zelnor_fin_");
    const TBorraAlSalir borra{carpeta};
    ASSERT_FALSE(carpeta.empty());
    Entorno(carpeta);
    const pid_t pid = Lanza_Programa(carpeta, {"--headless", "--quit-after", "0"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Espera_Fin(pid), 0);
}

TEST(Zelnor, ASecondStartHandsItsCommandLineToTheFirstAndEnds) {
    const std::string carpeta = Copia_Programa("zelnor_dos_");
    const TBorraAlSalir borra{carpeta};
    ASSERT_FALSE(carpeta.empty());
    Entorno(carpeta);
    const pid_t primero = Lanza_Programa(carpeta, {"--headless", "--frames", "frames", "--frame-ms", "100"});
    ASSERT_GT(primero, 0);
    ASSERT_TRUE(Espera_Fichero(fs::path(carpeta) / "frames" / "frame_0002.png", 30000));
    // Asked to run headless into a frames folder of its own, a second start that went on starting
    // would make that folder at once; handing over, it ends before it makes anything. The wait only
    // guards against a hang: how fast the hand-over is belongs to no test.
    const pid_t segundo =
        Lanza_Programa(carpeta, {"--headless", "--frames", "segundo", "--quit-after", "5", "/reloadmenu"});
    EXPECT_EQ(Espera_Programa(segundo, 60000), 0);
    EXPECT_FALSE(fs::exists(fs::path(carpeta) / "segundo")) << "the second start went on starting";
    kill(primero, SIGTERM);
    EXPECT_EQ(Espera_Fin(primero), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// The README's demo as scripts/run runs it once the program folder is built (scripts/demo), with no
// display, on a program folder that nobody has started yet (no gps.ini): nobody can answer the
// start-up notice, so the notice shows in the frames and the drive goes on; the run writes a frame
// per fix of the drive and ends.
TEST(Zelnor, TheDemoWithoutADisplayOnAFreshProgramFolderWritesTheDrivesFramesAndEnds) {
    const std::string carpeta = Copia_Programa("zelnor_fresca_");
    const TBorraAlSalir borra{carpeta};
    ASSERT_FALSE(carpeta.empty());
    std::error_code ec;
    fs::remove(fs::path(carpeta) / "gps.ini", ec);
    std::vector<TFixNMEA> fixes;
    int64_t dia = 0;
    std::string error;
    ASSERT_TRUE(Lee_Log_NMEA(carpeta + "/maps/demo/monaco_drive.nmea", fixes, dia, error)) << error;
    const std::string orden = Entorno(carpeta) + "'" QUORV_SOURCE "/scripts/demo' '" + carpeta + "' > salida.txt 2>&1";
    const int estado = std::system(orden.c_str());
    const std::string salida = Lee(fs::path(carpeta) / "salida.txt");
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << salida;
    EXPECT_NE(salida.find("Zelnor: " + std::to_string(fixes.size()) + " frames of "), std::string::npos) << salida;
    EXPECT_NE(salida.find("the frames of the run are in " + carpeta + "/frames"), std::string::npos) << salida;
    const std::vector<fs::path> pngs = Pngs(fs::path(carpeta) / "frames");
    EXPECT_EQ(pngs.size(), fixes.size());
    fs::remove_all(carpeta, ec);
}

}  // namespace

// A compiled skin whose start page is damaged: the program ends, and standard error says which page
// of which skin failed, as it does for a skin that does not load at all.
TEST(Zelnor, ADamagedPageInACompiledSkinIsNamedOnStandardError) {
    const std::string carpeta = Copia_Programa("zelnor_cskin_");
    ASSERT_FALSE(carpeta.empty());
    struct TBorra {
        std::string c;
        ~TBorra() {
            std::error_code ec;
            fs::remove_all(c, ec);
        }
    } borra{carpeta};
    const std::string skins = carpeta + "/symbols/skins";
    const std::string danyada = carpeta + "/pageSplash.cpage";
    std::ofstream(danyada, std::ios::binary) << "\x01\x02\x03";
    std::string cmd = "cd '" + skins + "/default' && '" QUORV_EMPAQUETADOR "' '" + skins + "/broken.cskin'";
    for (const auto& e : fs::directory_iterator(skins + "/default")) cmd += " '" + e.path().filename().string() + "'";
    cmd += " 'pageSplash.cpage=" + danyada + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ofstream(fs::path(carpeta) / "gps.ini", std::ios::app) << "UISkin_Name=broken.cskin\n";
    // The run ends by itself; the bound only keeps a fault from holding the suite.
    std::system((Entorno(carpeta) + "timeout 300 ./Zelnor --headless --frames frames > salida.txt 2>&1; echo $? > fin.txt")
                    .c_str());
    const std::string salida = Lee(fs::path(carpeta) / "salida.txt");
    EXPECT_EQ(Lee(fs::path(carpeta) / "fin.txt"), "255\n") << salida;
    EXPECT_NE(salida.find("Zelnor: pageSplash of skin broken.cskin: Error opening page, the compiled page is cut.\n"),
              std::string::npos)
        << salida;
}
