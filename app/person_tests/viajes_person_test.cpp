// Journeys a new user makes from the map page through the shipped menus alone, in a real window over
// Monaco's vector demo, tapped as a person taps what the window shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <thread>
#include <set>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

#include "app/person_tests/persona.h"
#include "app/tests/gpsbabel_prueba.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kMonaco{"maps/demo/monaco_drive.cjt"};

std::string Textos(const TPersona& p) {
    std::string t;
    for (const TElementoVivo& x : p.Elementos())
        if (x.pagina > 0 && x.Tocable(480, 640) && !x.texto.empty()) t += "[" + x.tag + " '" + x.texto + "'] ";
    return t;
}

std::string Lee_Registro(const std::string& carpeta) {
    std::ifstream in(fs::path(carpeta) / "quorvgps_log.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The menu button, then the group of that label on the main menu's grid.
::testing::AssertionResult Abre_Grupo(TPersona& p, const std::string& grupo) {
    if (auto r = Abre_Menu(p); !r) return r;
    if (!p.Toca_Texto(grupo)) return ::testing::AssertionFailure() << "no " << grupo << ": " << Textos(p);
    return ::testing::AssertionSuccess();
}

// The window as the golden of that name shows it, read back until it does (a page slides in) within
// ten seconds; with QUORV_GOLDEN_NUEVO the window once it stands still becomes the golden.
::testing::AssertionResult Igual_Golden(TPersona& p, const std::string& nombre) {
    const std::string g = std::string(QUORV_GOLDEN_DIR) + "/" + nombre;
    std::vector<uint16_t> px;
    if (std::getenv("QUORV_GOLDEN_NUEVO")) {
        if (!p.Espera_Vista_Quieta(px, 10000)) return ::testing::AssertionFailure() << "the window never stood still";
        const TResultadoGolden r = Compara_Golden(px, 480, 640, g);
        return r.ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << r.mensaje;
    }
    TResultadoGolden r;
    if (p.Espera_Vista(px, 10000, [&](const std::vector<uint16_t>& v) {
            r = Compara_Golden(v, 480, 640, g);
            return r.ok;
        }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.mensaje;
}

// The units page reached from the menu: the distance combo's text, after its title.
std::string Unidad_Distancia(TPersona& p) {
    TElementoVivo combo;
    if (!Tras_Texto(p, "Distance:", "combobox", combo)) return "";
    return combo.texto;
}

// Journey 6: the distance unit set to miles on the units page that the main menu's settings group
// opens, stored in the program folder's gps.ini; after quitting and starting again the same page
// still reads miles.
TEST(AppPersonViajes, MilesChosenThroughTheMenuStayMilesAfterARestart) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, kMonaco));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(Abre_Grupo(persona, "Settings"));
    EXPECT_TRUE(Igual_Golden(persona, "viaje_ajustes_menu_480x640.png"));
    ASSERT_TRUE(persona.Toca_Texto("Units")) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties")) << persona.Pagina_Arriba();
    ASSERT_TRUE(
        persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Distance:"; }, e, 5000));
    ASSERT_TRUE(Elige_En_Lista(persona, "Distance:", "Mi")) << Textos(persona);
    EXPECT_TRUE(Igual_Golden(persona, "viaje_ajustes_millas_480x640.png"));
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    // The settings group shows again; its map button goes back to the map.
    ASSERT_TRUE(persona.Espera_Pagina("pageMenu")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Toca_Nombre("btnMap"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMain")) << persona.Pagina_Arriba();
    EXPECT_EQ(persona.Termina(20000), 0);
    EXPECT_EQ(Valor_Ini(carpeta, "Units", "Unidad_Distancia"), "2");

    TPersona otra;
    ASSERT_TRUE(otra.Arranca(carpeta, kMonaco));
    ASSERT_TRUE(otra.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(Abre_Grupo(otra, "Settings"));
    ASSERT_TRUE(otra.Toca_Texto("Units")) << Textos(otra);
    ASSERT_TRUE(otra.Espera_Pagina("pageProperties"));
    ASSERT_TRUE(otra.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Distance:"; }, e, 5000));
    EXPECT_EQ(Unidad_Distancia(otra), "Mi") << Textos(otra);
    EXPECT_EQ(otra.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// The visible rows of the top page's lists.
std::vector<std::string> Filas(const TPersona& p) {
    std::vector<std::string> v;
    for (const TElementoVivo& x : p.Elementos())
        if (x.pagina > 0 && x.tag == "item" && x.Tocable(480, 640)) v.push_back(x.texto);
    return v;
}

bool Toca_Fila(TPersona& p, const std::string& texto) {
    return p.Toca([&](const TElementoVivo& x) { return x.tag == "item" && x.texto == texto; }, 5000);
}

// Journey 7: a GPX of waypoints opened through the open dialog of the menu's data group (up from the
// data folder to the program folder, the file, OK); the data group's waypoints tree then lists the
// file, whose row opens the waypoints gpsbabel reads in it.
TEST(AppPersonViajes, AGPXOpenedThroughTheMenusDialogShowsItsWaypointsInTheDataTree) {
    ASSERT_EQ(std::system("command -v gpsbabel >/dev/null 2>&1"), 0) << "gpsbabel is missing";
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    const std::string gpx = Balizas_Demo(carpeta);
    ASSERT_FALSE(gpx.empty());
    const std::vector<std::string> nombres = Nombres_Gpsbabel(gpx);
    ASSERT_EQ(nombres.size(), 5u);
    ASSERT_TRUE(persona.Arranca(carpeta, kMonaco));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(Abre_Grupo(persona, "My data"));
    EXPECT_TRUE(Igual_Golden(persona, "viaje_datos_menu_480x640.png"));
    ASSERT_TRUE(persona.Toca_Texto("Open waypoints")) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageFileOpen")) << persona.Pagina_Arriba();
    auto hay_fila = [&](const std::string& t) {
        return persona.Espera_Elemento([&](const TElementoVivo& x) { return x.tag == "item" && x.texto == t; },
                                       e, 5000);
    };
    ASSERT_TRUE(hay_fila("Tracklog")) << Textos(persona);
    ASSERT_TRUE(persona.Toca_Nombre("btnOpenFolderParent"));
    ASSERT_TRUE(hay_fila("Data"));
    ASSERT_TRUE(persona.Toca_Nombre("btnOpenFolderParent"));
    ASSERT_TRUE(hay_fila("demo_waypoints.gpx")) << Textos(persona);
    ASSERT_TRUE(Toca_Fila(persona, "demo_waypoints.gpx"));
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    // The data group shows again, and its waypoints tree lists the file.
    ASSERT_TRUE(persona.Espera_Pagina("pageMenu")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Toca_Texto("Waypoints")) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageArbolDeDatos")) << persona.Pagina_Arriba();
    ASSERT_TRUE(hay_fila("demo_waypoints.gpx")) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    std::vector<std::string> abierto = Filas(persona);
    ASSERT_TRUE(Toca_Fila(persona, "demo_waypoints.gpx"));
    const auto f = std::find(abierto.begin(), abierto.end(), "demo_waypoints.gpx");
    ASSERT_NE(f, abierto.end());
    abierto.insert(f + 1, nombres.begin(), nombres.end());
    for (int i = 0; i < 100 && Filas(persona) != abierto; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Filas(persona), abierto) << Textos(persona);
    EXPECT_TRUE(Igual_Golden(persona, "viaje_datos_arbol_480x640.png"));
    EXPECT_EQ(persona.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// The settings group's brightness, sound and power items each open their own settings page, with
// the rows of what they name: no message that the section is missing.
TEST(AppPersonViajes, TheBrightnessSoundAndPowerItemsOpenTheirSettingsPages) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, kMonaco));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    const struct {
        const char* item;
        const char* fila;
        const char* golden;
    } casos[] = {{"Brightness", "Screen brightness:", "ajustes_brillo_480x640.png"},
                 {"Sound settings", "Volume of the voices:", "ajustes_sonido_480x640.png"},
                 {"Power", "Screen saver delay:", "ajustes_autonomia_480x640.png"}};
    for (const auto& c : casos) {
        ASSERT_TRUE(Abre_Grupo(persona, "Settings")) << c.item;
        ASSERT_TRUE(persona.Toca_Texto(c.item)) << Textos(persona);
        ASSERT_TRUE(persona.Espera_Pagina("pageProperties")) << c.item << ": " << persona.Pagina_Arriba() << " "
                                                            << Textos(persona);
        EXPECT_TRUE(persona.Espera_Elemento([&](const TElementoVivo& x) { return x.texto == c.fila; }, e, 5000))
            << c.item << ": " << Textos(persona);
        EXPECT_TRUE(Igual_Golden(persona, c.golden)) << c.item;
        ASSERT_TRUE(persona.Toca_Nombre("btnCancel"));
        ASSERT_TRUE(persona.Espera_Pagina("pageMain")) << c.item << ": " << persona.Pagina_Arriba();
    }
    EXPECT_EQ(persona.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// The main menu's two tabs switch the driving mode: after "Off-road" the map page's menu button
// shows the off-road mode, after "On-road" the on-road one, each tab taking the person back to
// the menu of its mode. On the roads needs a position on a road map: the drive gives it.
TEST(AppPersonViajes, TheMenusTabsSwitchBetweenOnRoadAndOffRoad) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco_drive.cjt", "--gps-replay", "maps/demo/monaco_drive.nmea:2"}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    const bool en_carretera = e.bitmap == "pageMainButtonMenuIconOn";
    for (const char* tab : {en_carretera ? "Off-road" : "On-road", en_carretera ? "On-road" : "Off-road"}) {
        const std::string esperado = std::string(tab) == "On-road" ? "pageMainButtonMenuIconOn" : "pageMainButtonMenuIcon";
        ASSERT_TRUE(Abre_Menu(persona)) << tab << ": " << Textos(persona);
        ASSERT_TRUE(persona.Toca_Texto(tab)) << Textos(persona);
        // The menu of the new mode shows, under its header.
        ASSERT_TRUE(persona.Espera_Pagina("pageMenu"));
        ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Map"; }, e, 10000));
        ASSERT_TRUE(persona.Toca_Nombre("btnMap"));
        ASSERT_TRUE(persona.Espera_Pagina("pageMain"));
        bool cambiado = false;
        for (int i = 0; i < 200 && !cambiado; ++i) {
            cambiado = persona.Espera_Nombre("btnNavigationMenu", e, 50) && e.bitmap == esperado;
            if (!cambiado) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(cambiado) << tab << ": the menu button shows " << e.bitmap;
    }
    EXPECT_EQ(persona.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}


// A receiver standing at the casino square of Monte-Carlo: the same fix every second for an hour, so
// that the nearby list and its distances stand still.
std::string Parado_En_El_Casino(const std::string& carpeta) {
    const std::string f = carpeta + "/parado.nmea";
    std::ofstream out(f);
    auto con_suma = [](const std::string& cuerpo) {
        unsigned s = 0;
        for (char c : cuerpo) s ^= static_cast<unsigned char>(c);
        char b[8];
        std::snprintf(b, sizeof b, "*%02X", s);
        return "$" + cuerpo + b;
    };
    for (int i = 0; i < 3600; ++i) {
        char hora[16];
        std::snprintf(hora, sizeof hora, "12%02d%02d.00", i / 60, i % 60);
        out << con_suma(std::string("GPRMC,") + hora + ",A,4344.3683,N,00725.6236,E,0.0,0.0,281226,,,A") << "\r\n"
            << con_suma(std::string("GPGGA,") + hora + ",4344.3683,N,00725.6236,E,1,08,1.0,40.0,M,47.0,M,,") << "\r\n";
    }
    return out ? f : "";
}

// The data group's waypoints tree from the map page, its waypoint file's row opened: the rows of the
// file's waypoints, below the file's. False when the tree or the file did not show.
bool Abre_Fichero_Balizas(TPersona& p, std::vector<std::string>& balizas) {
    if (!Vuelve_Al_Mapa(p, 20000) || !Abre_Grupo(p, "My data") || !p.Toca_Texto("Waypoints") ||
        !p.Espera_Pagina("pageArbolDeDatos"))
        return false;
    auto es_fichero = [](const TElementoVivo& x) {
        return x.tag == "item" && x.texto.size() > 4 && x.texto.substr(x.texto.size() - 4) == ".wpt";
    };
    TElementoVivo fichero;
    if (!p.Espera_Elemento(es_fichero, fichero, 10000) || !p.Espera_Quieta()) return false;
    const size_t cerrado = Filas(p).size();
    if (!p.Toca(es_fichero, 5000)) return false;
    for (int i = 0; i < 100 && Filas(p).size() == cerrado; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!p.Espera_Quieta()) return false;
    const std::vector<std::string> filas = Filas(p);
    const auto f = std::find(filas.begin(), filas.end(), fichero.texto);
    if (f == filas.end()) return false;
    balizas.assign(f + 1, f + 1 + static_cast<std::ptrdiff_t>(filas.size() - cerrado));
    return true;
}

// On the keyboard page: the text taken back (at most n presses), then the letters typed, each key pressed
// again when the text box did not take it (a tap the loaded machine lost), as a person watching
// the box would.
::testing::AssertionResult Teclea(TPersona& p, size_t borra, const std::string& letras) {
    auto largo = [&]() -> int {
        TElementoVivo v;
        return p.Espera_Nombre("txtValue", v, 0) ? static_cast<int>(v.texto.size()) : -1;
    };
    auto espera = [&](int n) {
        for (int i = 0; i < 40; ++i) {
            if (largo() == n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    };
    int n = largo();
    if (n < 0) return ::testing::AssertionFailure() << "no text box";
    // The first press may take the whole text: it stands selected when the page opens.
    for (size_t i = 0; i < borra && n > 0; ++i) {
        const int antes = n;
        for (int vez = 0; vez < 3 && n == antes; ++vez) {
            if (!p.Toca_Bitmap("commonBackspace")) return ::testing::AssertionFailure() << "no backspace key";
            for (int k = 0; k < 40 && (n = largo()) == antes; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (n == antes) return ::testing::AssertionFailure() << "the backspace did not take";
    }
    for (char c : letras) {
        for (int vez = 0; vez < 3; ++vez) {
            if (!p.Toca_Texto(std::string(1, c))) return ::testing::AssertionFailure() << "no key " << c;
            if (espera(n + 1)) break;
        }
        if (largo() != n + 1) return ::testing::AssertionFailure() << "the key " << c << " did not take";
        ++n;
    }
    return ::testing::AssertionSuccess();
}

// The sheet of the tree's chosen row, through the tree's own properties button.
::testing::AssertionResult Hoja_De_Fila(TPersona& p, const std::string& fila) {
    if (!Toca_Fila(p, fila)) return ::testing::AssertionFailure() << "no row " << fila << ": " << Textos(p);
    if (!p.Espera_Quieta() || !p.Toca_Texto("Properties", 5000))
        return ::testing::AssertionFailure() << "no properties button: " << Textos(p);
    if (!p.Espera_Pagina("pageProperties")) return ::testing::AssertionFailure() << "on top: " << p.Pagina_Arriba();
    return ::testing::AssertionSuccess();
}

// Journey 4: a waypoint marked at the position the receiver gives (the map group's "Mark position"),
// renamed on its sheet reached from the data group's waypoints tree, found there under its new
// name, and deleted on its sheet: the tree shows it no more.
TEST(AppPersonViajes, AWaypointMarkedAtThePositionIsRenamedFoundInTheDataTreeAndDeleted) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const TCarpetaPersona copia(persona);
    const std::string& carpeta = copia.ruta;
    ASSERT_FALSE(carpeta.empty());
    ASSERT_FALSE(Parado_En_El_Casino(carpeta).empty());
    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco_drive.cjt", "--gps-replay", "parado.nmea"}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));

    // 1. Marked: the new waypoint is the waypoint file's one row.
    ASSERT_TRUE(Orden_Del_Menu(persona, 3013, "Mark position"));
    std::vector<std::string> balizas;
    ASSERT_TRUE(Abre_Fichero_Balizas(persona, balizas)) << persona.Pagina_Arriba() << "; " << Textos(persona);
    ASSERT_EQ(balizas.size(), 1u) << Textos(persona);

    // 2. Renamed on its sheet's general group, on the keyboard page.
    ASSERT_TRUE(Hoja_De_Fila(persona, balizas[0]));
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca_Texto("General")) << Textos(persona);
    TElementoVivo caja;
    auto con_nombre = [&](const std::string& n) {
        return [n](const TElementoVivo& x) { return x.tag == "textbox" && x.texto == n; };
    };
    ASSERT_TRUE(persona.Espera_Elemento(con_nombre(balizas[0]), caja, 5000)) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Espera_Elemento(con_nombre(balizas[0]), caja, 5000));
    persona.Toca(caja.Centro_X(), caja.Centro_Y());
    ASSERT_TRUE(persona.Espera_Pagina("pageInputBox")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(Teclea(persona, balizas[0].size(), "CASINO"));
    TElementoVivo valor;
    ASSERT_TRUE(persona.Espera_Nombre("txtValue", valor, 2000));
    const std::string nuevo = valor.texto;
    ASSERT_EQ(strcasecmp(nuevo.c_str(), "casino"), 0) << nuevo;
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Elemento(con_nombre(nuevo), caja, 5000)) << Textos(persona);
    // OK on the group steps back to the waypoint's groups; OK there accepts the waypoint.
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    TElementoVivo grupo;
    ASSERT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.pagina > 0 && x.texto == "General" && x.Tocable(480, 640); }, grupo,
        5000))
        << Textos(persona);
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));

    // 3. Found in the tree under the new name.
    ASSERT_TRUE(persona.Espera_Pagina("pageArbolDeDatos")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Elemento([&](const TElementoVivo& x) { return x.tag == "item" && x.texto == nuevo; },
                                        e, 5000))
        << Textos(persona);
    EXPECT_TRUE(Igual_Golden(persona, "viaje_baliza_arbol_480x640.png"));

    // 4. Deleted on its sheet, the question answered "Yes": the row goes.
    ASSERT_TRUE(Hoja_De_Fila(persona, nuevo));
    ASSERT_TRUE(persona.Toca_Texto("Delete the waypoint")) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageMessageBox")) << persona.Pagina_Arriba() << " " << Textos(persona);
    TElementoVivo pregunta;
    ASSERT_TRUE(persona.Espera_Nombre("lblText", pregunta));
    EXPECT_NE(pregunta.texto.find(nuevo), std::string::npos) << pregunta.texto;
    ASSERT_TRUE(persona.Toca_Nombre("btnYes"));
    for (int i = 0; i < 200 && persona.Pagina_Arriba() != "pageArbolDeDatos"; ++i) {
        if (persona.Pagina_Arriba() == "pageProperties") persona.Toca_Nombre("btnOk", 1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(persona.Espera_Pagina("pageArbolDeDatos")) << persona.Pagina_Arriba() << " " << Textos(persona);
    bool ida = false;
    for (int i = 0; i < 100 && !ida; ++i) {
        const std::vector<std::string> filas = Filas(persona);
        ida = std::find(filas.begin(), filas.end(), nuevo) == filas.end();
        if (!ida) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(ida) << Textos(persona);
    EXPECT_EQ(persona.Termina(20000), 0);
}

// The points of the program's own track files under the folder ("T" lines: latitude and longitude
// in degrees with their hemispheres), the newest file's; empty without one.
// The GPX files under the folder.
std::set<fs::path> Ficheros_Gpx(const std::string& carpeta) {
    std::set<fs::path> r;
    std::error_code ec;
    for (const auto& f : fs::recursive_directory_iterator(carpeta, ec)) {
        std::string ext = f.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".gpx") r.insert(f.path());
    }
    return r;
}

// The track points gpsbabel reads in a GPX file (the lines of its universal CSV after the header);
// 0 when it cannot read it.
size_t Puntos_Gpsbabel(const std::string& gpx) {
    const std::string orden = "gpsbabel -t -i gpx -f '" + gpx + "' -x nuketypes,waypoints,routes -o unicsv -F - 2>/dev/null";
    FILE* p = popen(orden.c_str(), "r");
    if (!p) return 0;
    char linea[1024];
    size_t n = 0;
    bool cabecera = true;
    while (std::fgets(linea, sizeof linea, p)) {
        if (cabecera) {
            cabecera = false;
            continue;
        }
        if (linea[0] != '\r' && linea[0] != '\n') ++n;
    }
    return pclose(p) == 0 ? n : 0;
}

std::vector<std::pair<double, double>> Puntos_Track_Log(const std::string& carpeta) {
    std::vector<std::pair<double, double>> puntos;
    fs::path ultimo;
    std::error_code ec;
    for (const auto& f : fs::recursive_directory_iterator(carpeta, ec))
        if (f.path().extension() == ".TRK" && (ultimo.empty() || fs::last_write_time(f.path(), ec) > fs::last_write_time(ultimo, ec)))
            ultimo = f.path();
    if (ultimo.empty()) return puntos;
    std::ifstream in(ultimo);
    std::string l;
    while (std::getline(in, l)) {
        if (l.rfind("T  ", 0) != 0) continue;
        std::istringstream w(l.substr(3));
        std::string tipo, lat, lon;
        w >> tipo >> lat >> lon;
        if (lat.size() < 3 || lon.size() < 3) continue;
        // "43.72750003ºN": the number, the degree sign (two bytes of UTF-8), the hemisphere.
        const double la = std::atof(lat.c_str()) * (lat.back() == 'S' ? -1 : 1);
        const double lo = std::atof(lon.c_str()) * (lon.back() == 'W' ? -1 : 1);
        puntos.emplace_back(la, lo);
    }
    return puntos;
}

// The fixes of an NMEA log's RMC sentences, as degrees.
std::vector<std::pair<double, double>> Fijos_NMEA(const std::string& fichero) {
    std::vector<std::pair<double, double>> v;
    std::ifstream in(fichero);
    std::string l;
    while (std::getline(in, l)) {
        if (l.rfind("$GPRMC,", 0) != 0) continue;
        std::vector<std::string> c;
        std::istringstream w(l);
        for (std::string x; std::getline(w, x, ',');) c.push_back(x);
        if (c.size() < 7 || c[2] != "A") continue;
        auto grados = [](const std::string& t, size_t n) {
            return std::atof(t.substr(0, n).c_str()) + std::atof(t.substr(n).c_str()) / 60.0;
        };
        v.emplace_back(grados(c[3], 2) * (c[4] == "S" ? -1 : 1), grados(c[5], 3) * (c[6] == "W" ? -1 : 1));
    }
    return v;
}

// Journey 5: a track recorded while the demo drive replays (the map group's "Record the track", on,
// and off again once the log holds some points), found in the data group's tracks tree, its
// profile opened from the tree's "Track graph", and saved as GPX from its menu in the tree: the
// track's file holds the points the receiver gave, each one of the drive's fixes, and gpsbabel
// reads as many in the GPX.
TEST(AppPersonViajes, ATrackRecordedDuringTheDriveShowsItsProfileAndKeepsTheDrivesFixes) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const TCarpetaPersona copia(persona);
    const std::string& carpeta = copia.ruta;
    ASSERT_FALSE(carpeta.empty());
    const std::vector<std::pair<double, double>> fijos = Fijos_NMEA(carpeta + "/maps/demo/monaco_drive.nmea");
    ASSERT_GT(fijos.size(), 100u);
    // The person has the recording off until the journey turns it on.
    std::ofstream(fs::path(carpeta) / "gps.ini", std::ios::app) << "[TiempoReal]\nGravarTrack_MovingMap=0\n";
    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco_drive.cjt", "--gps-replay", "maps/demo/monaco_drive.nmea:2"}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));

    // 1. Recording on until the log has reached its file (its first points written); recording off.
    ASSERT_TRUE(Orden_Del_Menu(persona, 3013, "Record the track"));
    ASSERT_TRUE(Vuelve_Al_Mapa(persona, 10000));
    for (int i = 0; i < 600 && Puntos_Track_Log(carpeta).size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_GE(Puntos_Track_Log(carpeta).size(), 2u);
    ASSERT_TRUE(Orden_Del_Menu(persona, 3013, "Record the track"));
    ASSERT_TRUE(Vuelve_Al_Mapa(persona, 10000));

    // 2. In the tracks tree, with its start and end below it.
    ASSERT_TRUE(Abre_Grupo(persona, "My data"));
    ASSERT_TRUE(persona.Toca_Texto("Tracks")) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageArbolDeDatos")) << persona.Pagina_Arriba();
    // The tree is titled by what it shows.
    TElementoVivo titulo;
    ASSERT_TRUE(persona.Espera_Nombre("lblTitle", titulo, 5000));
    EXPECT_EQ(titulo.texto, "Tracks");
    auto es_track = [](const TElementoVivo& x) { return x.tag == "item" && x.texto.find(".TRK") != std::string::npos; };
    ASSERT_TRUE(persona.Espera_Elemento(es_track, e, 10000)) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca(es_track, 5000));
    EXPECT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.tag == "item" && x.texto == "End"; }, e,
                                        5000))
        << Textos(persona);

    // 3. Its profile, from the tree's button.
    ASSERT_TRUE(persona.Toca_Texto("Track graph", 5000)) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageTrackGraph")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Profile"; }, e, 5000))
        << Textos(persona);
    ASSERT_TRUE(persona.Toca_Texto("Close")) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageArbolDeDatos")) << persona.Pagina_Arriba();

    // 4. Saved as GPX from the track's menu, a long press on its row: the save dialog, its GPX
    // type, OK.
    TElementoVivo fila;
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Espera_Elemento(es_track, fila, 5000)) << Textos(persona);
    auto guarda = [](const TElementoVivo& x) { return x.tag == "menuitem" && x.texto == "Save the track as"; };
    ASSERT_TRUE(persona.Pulsa_Larga(fila.Centro_X(), fila.Centro_Y(), guarda, 5000))
        << "no menu after a long press: " << Textos(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca(guarda, 2000)) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageFileOpen")) << persona.Pagina_Arriba();
    const std::string tipo_gpx = "GPX files (*.GPX)";
    TElementoVivo tipo;
    for (int vez = 0; vez < 4 && !(persona.Espera_Nombre("cbbFileType", tipo, 5000) && tipo.texto == tipo_gpx); ++vez) {
        ASSERT_TRUE(persona.Espera_Quieta());
        persona.Toca(tipo.Centro_X(), tipo.Centro_Y());
        TElementoVivo opcion;
        ASSERT_TRUE(persona.Espera_Elemento([&](const TElementoVivo& x) { return x.tag == "item" && x.texto == tipo_gpx; },
                                            opcion, 5000))
            << Textos(persona);
        ASSERT_TRUE(persona.Espera_Quieta());
        persona.Toca([&](const TElementoVivo& x) { return x.tag == "item" && x.texto == tipo_gpx; }, 2000);
        ASSERT_TRUE(persona.Espera_Pagina("pageFileOpen")) << persona.Pagina_Arriba();
    }
    ASSERT_EQ(tipo.texto, tipo_gpx) << Textos(persona);
    const std::set<fs::path> antes_gpx = Ficheros_Gpx(carpeta);
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    fs::path guardado;
    // The saved file is the signal; the bound only keeps a save that never comes from hanging the case.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (guardado.empty() && std::chrono::steady_clock::now() < limite) {
        for (const fs::path& f : Ficheros_Gpx(carpeta))
            if (!antes_gpx.count(f)) guardado = f;
        if (guardado.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(guardado.empty()) << "no GPX saved: " << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageArbolDeDatos")) << persona.Pagina_Arriba();
    // The log stays the track being recorded, under its own name.
    EXPECT_TRUE(persona.Espera_Elemento(es_track, e, 5000)) << Textos(persona);
    ASSERT_TRUE(persona.Toca_Texto("Cancel")) << Textos(persona);
    ASSERT_TRUE(Vuelve_Al_Mapa(persona, 10000));

    // 5. The track's file (the active log, written as it records) holds the recorded points, every
    // one a fix of the drive, once the program has ended; gpsbabel reads as many in the GPX.
    const size_t antes = Puntos_Track_Log(carpeta).size();
    EXPECT_EQ(persona.Termina(20000), 0);
    const std::vector<std::pair<double, double>> puntos = Puntos_Track_Log(carpeta);
    ASSERT_GE(puntos.size(), antes);
    for (const auto& [la, lo] : puntos) {
        bool de_la_ruta = false;
        for (const auto& [fa, fo] : fijos) de_la_ruta = de_la_ruta || (std::fabs(la - fa) < 1e-5 && std::fabs(lo - fo) < 1e-5);
        EXPECT_TRUE(de_la_ruta) << la << " " << lo;
    }
    EXPECT_EQ(Puntos_Gpsbabel(guardado.string()), puntos.size()) << guardado;
}

// On the coordinate input page: the digits typed from the first box on, each key pressed again
// when the boxes did not take it. The page's boxes (degrees, minutes, their decimals) read the
// expected texts once it is done.
::testing::AssertionResult Teclea_Coordenada(TPersona& p, const std::vector<std::string>& cajas) {
    if (!p.Espera_Pagina("pageCoordinatesInputBox") || !p.Espera_Quieta())
        return ::testing::AssertionFailure() << "on top: " << p.Pagina_Arriba();
    auto leidas = [&] {
        std::string t;
        for (size_t i = 0; i < cajas.size(); ++i) {
            TElementoVivo v;
            t += (p.Espera_Nombre("txtValue" + std::to_string(i + 1), v, 0) ? v.texto : "?") + "|";
        }
        return t;
    };
    std::string todo, hecho;
    for (const std::string& c : cajas) todo += c;
    // The boxes are overwritten from their first place: after k digits, the first k places read them.
    auto tiene = [&](size_t k) {
        const std::string t = leidas();
        std::string digitos;
        for (char c : t)
            if (c != '|') digitos += c;
        return digitos.compare(0, k, todo, 0, k) == 0;
    };
    for (size_t k = 0; k < todo.size(); ++k) {
        bool tomada = false;
        for (int vez = 0; vez < 3 && !tomada; ++vez) {
            if (!p.Toca_Texto(std::string(1, todo[k]), 3000)) return ::testing::AssertionFailure() << "no key " << todo[k];
            for (int i = 0; i < 40 && !(tomada = tiene(k + 1)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!tomada) return ::testing::AssertionFailure() << "the key " << todo[k] << " did not take: " << leidas();
    }
    return ::testing::AssertionSuccess();
}

// Coordinates as a destination: the destinations' favourites, "Edit", "Add", the place chooser's
// "Coordinates": the new place's sheet starts at the receiver's position (the casino square); its
// position group takes the latitude and longitude of the Larvotto beach typed on the coordinate
// pages' keyboards, and the place, named on the keyboard page, is listed among the destinations.
TEST(AppPersonViajes, CoordinatesTypedOnTheDestinationsChooserBecomeANamedDestination) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const TCarpetaPersona copia(persona);
    const std::string& carpeta = copia.ruta;
    ASSERT_FALSE(carpeta.empty());
    {
        std::ofstream f(fs::path(carpeta) / "gps.ini", std::ios::app);
        f << "[TiempoReal]\nOffRoadOnRoadMode=1\n[Mapa]\nDefaultCountry=Monaco\n";
    }
    ASSERT_FALSE(Parado_En_El_Casino(carpeta).empty());
    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco_drive.cjt", "--gps-replay", "parado.nmea"}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(Abre_Grupo(persona, "Navigate to"));
    ASSERT_TRUE(persona.Toca_Texto("Favourites")) << Textos(persona);
    ASSERT_TRUE(persona.Toca_Texto("Edit")) << Textos(persona);
    ASSERT_TRUE(persona.Toca_Texto("Add")) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageChooseLocation")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(Toca_Fila(persona, "Coordinates")) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca_Texto("Position")) << Textos(persona);
    const struct {
        const char* campo;
        const char* antes;
        std::vector<std::string> cajas;
        const char* despues;
    } coordenadas[] = {{"LAT:", "43\u00ba44.368'N", {"43", "44", "688"}, "43\u00ba44.688'N"},
                       {"LON:", "007\u00ba25.624'E", {"007", "26", "070"}, "007\u00ba26.070'E"}};
    for (const auto& c : coordenadas) {
        SCOPED_TRACE(c.campo);
        ASSERT_TRUE(persona.Espera_Quieta());
        TElementoVivo campo;
        ASSERT_TRUE(Tras_Texto(persona, c.campo, "combobox", campo)) << Textos(persona);
        EXPECT_EQ(campo.texto, c.antes);
        persona.Toca(campo.x + campo.ancho / 3, campo.Centro_Y());
        ASSERT_TRUE(Teclea_Coordenada(persona, c.cajas));
        ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
        ASSERT_TRUE(persona.Espera_Pagina("pageProperties")) << persona.Pagina_Arriba();
        ASSERT_TRUE(persona.Espera_Elemento([&](const TElementoVivo& x) { return x.texto == c.despues; }, campo, 5000))
            << Textos(persona);
    }
    // OK takes the place: it becomes another destination under its own name.
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMenuMyDestinationsManagerNew")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca_Texto("Another destination, named:")) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca_Nombre("txtName"));
    ASSERT_TRUE(persona.Espera_Pagina("pageInputBox")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(Teclea(persona, 0, "BEACH"));
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMenuMyDestinationsManagerNew")) << persona.Pagina_Arriba();
    // OK comes on once the name is there: a tap before that is tapped again.
    for (int vez = 0; vez < 5 && persona.Pagina_Arriba() == "pageMenuMyDestinationsManagerNew"; ++vez) {
        persona.Espera_Quieta(3000);
        persona.Toca_Nombre("btnOk", 1000);
        persona.Espera_Pagina("pageMenuMyDestinationsManager", 2000);
    }
    // The manager lists it.
    ASSERT_TRUE(persona.Espera_Pagina("pageMenuMyDestinationsManager")) << persona.Pagina_Arriba();
    auto playa = [](const TElementoVivo& x) { return x.tag == "item" && x.texto.find("BEACH") != std::string::npos; };
    ASSERT_TRUE(persona.Espera_Elemento(playa, e, 5000)) << Textos(persona);
    // Go: the car stands at the casino square, over a kilometre from the place typed, and the
    // program guides there along the streets (a destination taken for the present position has
    // no route to draw).
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca(playa, 5000)) << Textos(persona);
    ASSERT_TRUE(persona.Toca_Nombre("btnGo"));
    if (persona.Espera_Pagina("pageShowInMap", 10000)) {
        ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    }
    ASSERT_TRUE(persona.Espera_Pagina("pageMain")) << persona.Pagina_Arriba();
    TElementoVivo titulo;
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "DDst"; }, titulo, 10000))
        << Textos(persona);
    std::vector<uint16_t> px;
    EXPECT_TRUE(persona.Espera_Vista(px, 10000, [](const std::vector<uint16_t>& v) { return Pixeles_Ruta(v) > 300; }))
        << Pixeles_Ruta(px);
    EXPECT_EQ(Lee_Registro(carpeta).find("Error Routing"), std::string::npos);
    EXPECT_EQ(persona.Termina(20000), 0);
}

// Journey 2: the nearby POIs of the menu's destinations, a pharmacy of the list, its detail page,
// back, and OK: the program guides there along the streets, the route drawn in its colour and the
// distance to the destination in the data panel.
TEST(AppPersonViajes, APharmacyFromTheNearbyPOIsShownInDetailIsGoneToAlongTheStreets) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const TCarpetaPersona copia(persona);
    const std::string& carpeta = copia.ruta;
    ASSERT_FALSE(carpeta.empty());
    {
        std::ofstream f(fs::path(carpeta) / "gps.ini", std::ios::app);
        f << "[TiempoReal]\nOffRoadOnRoadMode=1\n[Mapa]\nDefaultCountry=Monaco\n";
    }
    ASSERT_FALSE(Parado_En_El_Casino(carpeta).empty());
    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco_drive.cjt", "--gps-replay", "parado.nmea"}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(Abre_Grupo(persona, "Navigate to"));
    ASSERT_TRUE(persona.Toca_Texto("POIs nearby")) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageMenuPOIS")) << persona.Pagina_Arriba();
    // The pharmacies near the square, nearest first.
    auto farmacia = [](const TElementoVivo& x) { return x.tag == "item" && x.texto.rfind("Pharmacie", 0) == 0; };
    ASSERT_TRUE(persona.Espera_Elemento(farmacia, e, 20000)) << Textos(persona);
    const std::string nombre = e.texto;
    EXPECT_TRUE(Igual_Golden(persona, "viaje_pois_lista_480x640.png"));
    ASSERT_TRUE(Toca_Fila(persona, nombre)) << Textos(persona);
    ASSERT_TRUE(persona.Toca_Nombre("btnDetails"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMenuPOIDetail")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Elemento([&](const TElementoVivo& x) { return x.texto == nombre; }, e, 5000))
        << Textos(persona);
    EXPECT_TRUE(Igual_Golden(persona, "viaje_pois_detalle_480x640.png"));
    ASSERT_TRUE(persona.Toca_Nombre("btnCancel"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMenuPOIS")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    // The route's overview, as "Show_Route_Overview" asks: OK goes on to the guidance.
    if (persona.Espera_Pagina("pageShowInMap", 10000)) {
        ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    }
    ASSERT_TRUE(persona.Espera_Pagina("pageMain")) << persona.Pagina_Arriba();
    TElementoVivo titulo;
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "DDst"; }, titulo, 10000))
        << Textos(persona);
    // The route along the streets, in the routes' colour.
    std::vector<uint16_t> px;
    EXPECT_TRUE(persona.Espera_Vista(px, 10000, [](const std::vector<uint16_t>& v) { return Pixeles_Ruta(v) > 300; }))
        << Pixeles_Ruta(px);
    EXPECT_EQ(Lee_Registro(carpeta).find("Error Routing"), std::string::npos);
    EXPECT_EQ(persona.Termina(20000), 0);
}

// The map's POIs by category: from the destinations, the reference (the present position) and then
// the category in the tree of the map's POI categories, whose root is the map's "POIs" layer; the
// health category lists the pharmacies near the casino square.
TEST(AppPersonViajes, ThePOIsOfTheMapAreChosenByTheirCategoryInTheMapsCategoryTree) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const TCarpetaPersona copia(persona);
    const std::string& carpeta = copia.ruta;
    ASSERT_FALSE(carpeta.empty());
    {
        std::ofstream f(fs::path(carpeta) / "gps.ini", std::ios::app);
        f << "[TiempoReal]\nOffRoadOnRoadMode=1\n[Mapa]\nDefaultCountry=Monaco\n";
    }
    ASSERT_FALSE(Parado_En_El_Casino(carpeta).empty());
    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco_drive.cjt", "--gps-replay", "parado.nmea"}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(Abre_Grupo(persona, "Navigate to"));
    ASSERT_TRUE(persona.Toca_Texto("POIs of the map")) << Textos(persona);
    // First the place to look around.
    ASSERT_TRUE(persona.Espera_Pagina("pageChooseLocation")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(Toca_Fila(persona, "Current position")) << Textos(persona);
    if (persona.Pagina_Arriba() == "pageChooseLocation") persona.Toca_Nombre("btnOk", 2000);
    // Then the category, in the tree of the map's categories.
    ASSERT_TRUE(persona.Espera_Pagina("pageArbolDeDatos")) << persona.Pagina_Arriba();
    auto salud = [](const TElementoVivo& x) { return x.tag == "item" && x.texto == "Health"; };
    ASSERT_TRUE(persona.Espera_Elemento(salud, e, 10000)) << Textos(persona);
    for (const char* otra : {"Food and drink", "Shop", "Transport"})
        EXPECT_TRUE(persona.Espera_Elemento([&](const TElementoVivo& x) { return x.tag == "item" && x.texto == otra; },
                                            e, 1000))
            << otra << ": " << Textos(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca(salud, 5000)) << Textos(persona);
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMenuPOIS")) << persona.Pagina_Arriba();
    auto farmacia = [](const TElementoVivo& x) { return x.tag == "item" && x.texto.rfind("Pharmacie", 0) == 0; };
    EXPECT_TRUE(persona.Espera_Elemento(farmacia, e, 20000)) << Textos(persona);
    EXPECT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Health"; }, e, 5000))
        << Textos(persona);
    EXPECT_EQ(persona.Termina(20000), 0);
}

}  // namespace

// Journey 8: on a fresh program folder the start-up notice comes first; "Exit" there ends the program
// with 0 before its start-up goes on: the notice is not taken as read (it shows at the next start),
// and the log says why the program ended.
TEST(AppPersonViajes, ExitOnTheNoticeOfAFreshProgramFolderEndsTheProgramThere) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Programa("app_person_aviso_");
    ASSERT_FALSE(carpeta.empty());
    // Fresh: no settings file but the day look the window tests keep.
    std::ofstream(fs::path(carpeta) / "gps.ini") << "[Windows]\nVision_Nocturna__Auto=0\nVision_Nocturna=0\n";
    ASSERT_TRUE(persona.Arranca(carpeta, kMonaco));
    ASSERT_TRUE(persona.Espera_Pagina("pageAdvice", 20000)) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca_Texto("Exit")) << Textos(persona);
    EXPECT_EQ(persona.Espera_Fin(20000), 0);
    const std::string log = Lee_Registro(carpeta);
    EXPECT_NE(log.find("SHUTDOWN TPageMain::OnCommand showPageAdviceEnd"), std::string::npos) << log;
    EXPECT_NE(Valor_Ini(carpeta, "Windows", "Show_Warning"), "0");
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

