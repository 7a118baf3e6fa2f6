// The property sheet as a person meets it in a real window: a field alarm opened over the channel
// and edited on its sheet, and a waypoint file opened in the data tree, renamed and saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <strings.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/person_tests/persona.h"
#include "app/tests/gpsbabel_prueba.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kDemo{"maps/demo/demo_drive.cjt"};

std::string Textos(const TPersona& p) {
    std::string t;
    for (const TElementoVivo& x : p.Elementos())
        if (x.pagina > 0 && x.Tocable(480, 640))
            t += "[" + x.tag + " " + x.id + " " + std::to_string(x.x) + "," + std::to_string(x.y) + " " +
                 x.bitmap + " '" + x.texto + "'] ";
    return t;
}

// The alarm command with a field's number, asked for as another program asks ("I|234,21"), opens
// the sheet of the fleet's alarm on that field (maximum speed, above a limit); the upper limit typed
// on the keyboard page and the alarm below ticked are what the fleet's alarm holds after OK: the
// settings string it writes into gps.ini.
TEST(AppPersonHoja, TheAlarmCommandOpensTheFieldsAlarmAndKeepsWhatWasEdited) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    {
        std::ofstream f(fs::path(carpeta) / "gps.ini", std::ios::app);
        f << "[TiempoReal]\nActivated_Alarms=21,\n[Alarms]\n21=1,1,120,0,0\n";
    }
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_EQ(persona.Pide("I|234,21"), "A|");
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Speed"; }, e, 5000))
        << Textos(persona);
    ASSERT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.texto == "Alarm above the limit:"; }, e, 5000))
        << Textos(persona);
    // The sheet may still be sliding in.
    ASSERT_TRUE(persona.Espera_Quieta());
    TElementoVivo caja;
    ASSERT_TRUE(
        persona.Espera_Elemento([](const TElementoVivo& x) { return x.tag == "textbox"; }, caja, 3000));
    persona.Toca(caja.Centro_X(), caja.Centro_Y());
    ASSERT_TRUE(persona.Espera_Pagina("pageInputBox")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Quieta());
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(persona.Toca_Bitmap("commonBackspace"));
    ASSERT_TRUE(persona.Toca_Texto("9"));
    ASSERT_TRUE(persona.Toca_Texto("5"));
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Quieta());
    TElementoVivo debajo;
    ASSERT_TRUE(Tras_Texto(persona, "Alarm below the limit:", "checkbox", debajo)) << Textos(persona);
    persona.Toca(debajo.Centro_X(), debajo.Centro_Y());
    // Ticked, the sheet offers the lower limit: a second text box.
    auto cajas = [&] {
        int n = 0;
        for (const TElementoVivo& x : persona.Elementos())
            n += x.pagina > 0 && x.tag == "textbox" && x.Tocable(480, 640);
        return n;
    };
    for (int i = 0; i < 100 && cajas() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(cajas(), 2) << Textos(persona);
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMain")) << persona.Pagina_Arriba() << " " << Textos(persona);
    EXPECT_EQ(persona.Termina(20000), 0);
    // Above on at 95 km/h, kept in metres a second; below on; no sound.
    const std::string alarma = Valor_Ini(carpeta, "Alarms", "21");
    ASSERT_EQ(alarma.rfind("1,1,", 0), 0u) << alarma;
    EXPECT_NEAR(std::atof(alarma.c_str() + 4), 95 / 3.6, 1e-6) << alarma;
    EXPECT_EQ(alarma.substr(alarma.find(',', 4)), ",1,0.00000000,0,,0") << alarma;
    EXPECT_EQ(Valor_Ini(carpeta, "TiempoReal", "Activated_Alarms"), "21,");
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// The limit row of the alarm sheet of a field, opened over the channel: the number its text box
// shows and the unit beside it; false when the sheet or the row did not show.
bool Limite_Alarma(TPersona& p, int campo, double& valor, std::string& unidad, std::string& texto) {
    if (p.Pide("I|234," + std::to_string(campo)) != "A|" || !p.Espera_Pagina("pageProperties")) return false;
    TElementoVivo caja, u;
    if (!p.Espera_Elemento([](const TElementoVivo& x) { return x.tag == "textbox" && !x.texto.empty(); },
                           caja, 5000) ||
        !p.Espera_Nombre("lblFieldUnits", u, 2000))
        return false;
    texto = caja.texto;
    valor = std::atof(texto.c_str());
    unidad = u.texto;
    return p.Toca_Nombre("btnCancel") && p.Espera_Pagina("pageMain");
}

// Half a unit of the last decimal a number's text shows.
double Media_Cifra(const std::string& t) {
    const size_t punto = t.find('.');
    const int decimales = punto == std::string::npos ? 0 : static_cast<int>(t.size() - punto - 1);
    double m = 0.5;
    for (int i = 0; i < decimales; ++i) m /= 10;
    return m;
}

// The distance unit changed to miles on the settings pages (the options command, here on the user's F12)
// applies at once: the limit of an alarm on a distance field (the distance to the destination, 12 345 m),
// shown in kilometres before, then reads in miles, the same distance.
TEST(AppPersonHoja, ADistanceReadsInMilesOnceTheUnitIsChanged) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    {
        std::ofstream f(fs::path(carpeta) / "gps.ini", std::ios::app);
        f << "[TiempoReal]\nActivated_Alarms=301,\n[Alarms]\n301=1,1,12345,0,0\n";
    }
    Teclas_Usuario(carpeta, {{123, 501}});
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    double km = 0, mi = 0;
    std::string unidad, texto_km, texto_mi;
    ASSERT_TRUE(Limite_Alarma(persona, 301, km, unidad, texto_km)) << Textos(persona);
    EXPECT_EQ(unidad, "km");
    EXPECT_NEAR(km, 12.345, Media_Cifra(texto_km)) << texto_km;

    ASSERT_TRUE(persona.Pulsa(XK_F12));
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties"));
    ASSERT_TRUE(persona.Toca_Texto("Units"));
    ASSERT_TRUE(
        persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Distance:"; }, e, 5000));
    ASSERT_TRUE(Elige_En_Lista(persona, "Distance:", "Mi")) << Textos(persona);
    // OK on the units page, and on the settings' first page when it comes back.
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    for (int i = 0; i < 200 && persona.Pagina_Arriba() != "pageMain"; ++i) {
        TElementoVivo primera;
        if (persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Units"; }, primera, 50)) {
            ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
            break;
        }
    }
    ASSERT_TRUE(persona.Espera_Pagina("pageMain")) << persona.Pagina_Arriba() << " " << Textos(persona);

    ASSERT_TRUE(Limite_Alarma(persona, 301, mi, unidad, texto_mi)) << Textos(persona);
    EXPECT_EQ(unidad, "Mi");
    EXPECT_NEAR(mi, 12.345 / 1.609344, Media_Cifra(texto_mi)) << texto_mi;
    EXPECT_EQ(persona.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// The program started over a folder holding the demo drive's waypoints alone in a GPX, that GPX
// opened as another program opens a file ("D|"), and the Waypoints tree (405) shown: the folder, the
// GPX and the names gpsbabel reads in it.
void Abre_Balizas_Demo(TPersona& persona, std::string& carpeta, std::string& gpx,
                       std::vector<std::string>& nombres) {
    ASSERT_EQ(std::system("command -v gpsbabel >/dev/null 2>&1"), 0) << "gpsbabel is missing";
    ASSERT_EQ(persona.Falta(), "");
    carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    gpx = Balizas_Demo(carpeta);
    ASSERT_FALSE(gpx.empty());
    nombres = Nombres_Gpsbabel(gpx);
    ASSERT_EQ(nombres.size(), 5u);
    ASSERT_TRUE(persona.Arranca(carpeta, {}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_EQ(persona.Pide("D|" + gpx), "A|");
    ASSERT_EQ(persona.Pide("I|405"), "A|");
    ASSERT_TRUE(persona.Espera_Pagina("pageArbolDeDatos")) << persona.Pagina_Arriba();
}

// The demo drive's waypoints alone in a GPX (gpsbabel drops the track: beside a track they open as
// its notes), opened as another program opens a file ("D|"): under Waypoints (405) the file's row
// opens its waypoints below it, the ones gpsbabel reads, in its order, and a second tap closes them.
TEST(AppPersonHoja, AWaypointFileRowOpensTheWaypointsGpsbabelReads) {
    TPersona persona;
    std::string carpeta, gpx;
    std::vector<std::string> nombres;
    ASSERT_NO_FATAL_FAILURE(Abre_Balizas_Demo(persona, carpeta, gpx, nombres));
    TElementoVivo e;
    auto filas = [&] {
        std::vector<std::string> v;
        for (const TElementoVivo& x : persona.Elementos())
            if (x.pagina > 0 && x.tag == "item" && x.Tocable(480, 640)) v.push_back(x.texto);
        return v;
    };
    auto espera_filas = [&](size_t n) {
        for (int i = 0; i < 100 && filas().size() != n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return filas();
    };
    // The open may end after the page shows; the tree follows the data broadcast.
    ASSERT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.tag == "item" && x.texto == "demo_waypoints.gpx"; }, e, 10000))
        << Textos(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    const std::vector<std::string> cerrado = filas();
    ASSERT_TRUE(persona.Toca(
        [](const TElementoVivo& x) { return x.tag == "item" && x.texto == "demo_waypoints.gpx"; }, 5000));
    std::vector<std::string> abierto = cerrado;
    const auto f = std::find(abierto.begin(), abierto.end(), "demo_waypoints.gpx");
    ASSERT_NE(f, abierto.end());
    abierto.insert(f + 1, nombres.begin(), nombres.end());
    EXPECT_EQ(espera_filas(abierto.size()), abierto) << Textos(persona);
    ASSERT_TRUE(persona.Toca(
        [](const TElementoVivo& x) { return x.tag == "item" && x.texto == "demo_waypoints.gpx"; }, 5000));
    EXPECT_EQ(espera_filas(cerrado.size()), cerrado) << Textos(persona);
    EXPECT_EQ(persona.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// The demo waypoint file's row chosen in the data tree: the tree's buttons offer the file's own
// commands. Its sheet (151) shows its waypoint count, the presentation group of its waypoints and its
// attachments; OK on the group's page comes back to the file's sheet.
TEST(AppPersonHoja, AWaypointFilesCommandsAndItsSheetsCountGroupAndAttachments) {
    TPersona persona;
    std::string carpeta, gpx;
    std::vector<std::string> nombres;
    ASSERT_NO_FATAL_FAILURE(Abre_Balizas_Demo(persona, carpeta, gpx, nombres));
    auto es_fila = [](const TElementoVivo& x) { return x.tag == "item" && x.texto == "demo_waypoints.gpx"; };
    TElementoVivo fila;
    ASSERT_TRUE(persona.Espera_Elemento(es_fila, fila, 10000)) << Textos(persona);
    // A tap chooses the row (and opens it).
    ASSERT_TRUE(persona.Toca(es_fila, 5000));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Elemento([&](const TElementoVivo& x) { return x.tag == "item" && x.texto == nombres[0]; },
                                        e, 5000))
        << Textos(persona);
    // The file's own commands stand as the tree's buttons.
    for (const char* comanda : {"New waypoint file", "Waypoint folder", "Zoom to the whole"})
        EXPECT_TRUE(persona.Espera_Elemento(
            [&](const TElementoVivo& x) { return x.tag == "button" && x.texto == comanda; }, e, 5000))
            << comanda << ": " << Textos(persona);
    // Every button of the bar shows whole inside the window, its name with it.
    ASSERT_TRUE(persona.Espera_Quieta());
    for (const TElementoVivo& x : persona.Elementos())
        if (x.pagina > 0 && x.tag == "button" && x.Tocable(480, 640)) {
            EXPECT_LE(x.x + x.ancho, 480) << x.texto << " runs off the bar: " << Textos(persona);
            EXPECT_LE(x.y + x.alto, 640) << x.texto << " runs off the bar: " << Textos(persona);
        }

    // The file's sheet.
    ASSERT_EQ(persona.Pide("I|151"), "A|");
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties")) << persona.Pagina_Arriba();
    auto cuenta = [&](const TElementoVivo& x) { return x.texto == std::to_string(nombres.size()) && x.Tocable(480, 640); };
    auto titulo = [&](const std::string& t) {
        return persona.Espera_Elemento(
            [&](const TElementoVivo& x) { return x.id == "lblFieldTitle" && x.texto.rfind(t, 0) == 0; }, e, 5000);
    };
    EXPECT_TRUE(titulo("Number")) << Textos(persona);
    EXPECT_TRUE(persona.Espera_Elemento(cuenta, e, 5000)) << Textos(persona);
    // The attachments' row, a button to their manager (the field's name in this language file).
    EXPECT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.tag == "button" && x.texto == "Symbol"; },
                                        e, 5000))
        << Textos(persona);
    ASSERT_TRUE(persona.Toca_Texto("Waypoint data")) << Textos(persona);
    // The group's page: the presentation fields of every waypoint of the file.
    EXPECT_TRUE(titulo("Icon size")) << Textos(persona);
    EXPECT_TRUE(titulo("Text size")) << Textos(persona);
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    EXPECT_TRUE(titulo("Number")) << Textos(persona);
    EXPECT_TRUE(persona.Espera_Elemento(cuenta, e, 5000)) << Textos(persona);
    EXPECT_EQ(persona.Pagina_Arriba(), "pageProperties");
    EXPECT_EQ(persona.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// The demo drive's track chosen under Tracks (702): "Information" among the tree's buttons, the
// track's own commands, opens the track's sheet.
TEST(AppPersonHoja, InformationInATracksCommandsShowsTheTracksSheet) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_EQ(persona.Pide("I|702"), "A|");
    ASSERT_TRUE(persona.Espera_Pagina("pageArbolDeDatos")) << persona.Pagina_Arriba();
    auto es_fila = [](const TElementoVivo& x) { return x.tag == "item" && x.texto.rfind("demo_drive", 0) == 0; };
    ASSERT_TRUE(persona.Espera_Elemento(es_fila, e, 10000)) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca(es_fila, 5000));
    auto info = [](const TElementoVivo& x) { return x.tag == "button" && x.texto == "Information"; };
    ASSERT_TRUE(persona.Espera_Elemento(info, e, 5000)) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca(info, 5000));
    EXPECT_TRUE(persona.Espera_Pagina("pageProperties")) << persona.Pagina_Arriba() << " " << Textos(persona);
    EXPECT_EQ(persona.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// A long press on the waypoint file's row in the data tree opens the file's own menu there, and its
// close item closes the file: the row leaves the tree.
TEST(AppPersonHoja, ALongPressOnAWaypointFilesRowOpensTheFilesMenu) {
    TPersona persona;
    std::string carpeta, gpx;
    std::vector<std::string> nombres;
    ASSERT_NO_FATAL_FAILURE(Abre_Balizas_Demo(persona, carpeta, gpx, nombres));
    auto es_fila = [](const TElementoVivo& x) { return x.tag == "item" && x.texto == "demo_waypoints.gpx"; };
    TElementoVivo fila;
    ASSERT_TRUE(persona.Espera_Elemento(es_fila, fila, 10000)) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Espera_Elemento(es_fila, fila, 1000));
    // The menu's items are read back as shown, where a finger can reach them.
    auto cierra = [](const TElementoVivo& x) {
        return x.tag == "menuitem" && x.texto == "Close the waypoint file" && x.Tocable(480, 640);
    };
    ASSERT_TRUE(persona.Pulsa_Larga(fila.Centro_X(), fila.Centro_Y(), cierra, 5000))
        << "no menu after a long press: " << Textos(persona);
    TElementoVivo e;
    EXPECT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.tag == "menuitem" && x.texto == "Properties"; }, e, 2000))
        << Textos(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca(cierra, 2000)) << Textos(persona);
    bool ida = false;
    for (int i = 0; i < 100 && !ida; ++i) {
        ida = !persona.Espera_Elemento(es_fila, e, 0);
        if (!ida) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(ida) << "the file stayed: " << Textos(persona);
    EXPECT_EQ(persona.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// The demo drive's waypoints alone in a GPX opened as another program opens a file: the third,
// renamed on its sheet reached from the data tree, and the file saved through the save page, reads
// back in gpsbabel under the new name, the others unchanged.
TEST(AppPersonHoja, ADemoWaypointRenamedOnItsSheetAndSavedIsReadBackByGpsbabel) {
    TPersona persona;
    std::string carpeta, gpx;
    std::vector<std::string> antes;
    ASSERT_NO_FATAL_FAILURE(Abre_Balizas_Demo(persona, carpeta, gpx, antes));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.tag == "item" && x.texto == "demo_waypoints.gpx"; }, e, 10000))
        << Textos(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca(
        [](const TElementoVivo& x) { return x.tag == "item" && x.texto == "demo_waypoints.gpx"; }, 5000));
    ASSERT_TRUE(
        persona.Toca([&](const TElementoVivo& x) { return x.tag == "item" && x.texto == antes[2]; }, 5000));
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_EQ(persona.Pide("I|151"), "A|");
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca_Texto("General"));
    TElementoVivo caja;
    ASSERT_TRUE(persona.Espera_Elemento(
        [&](const TElementoVivo& x) { return x.tag == "textbox" && x.texto == antes[2]; }, caja, 5000))
        << Textos(persona);
    // The group's sheet is titled by its waypoint and the group.
    TElementoVivo titulo;
    ASSERT_TRUE(persona.Espera_Nombre("lblTitle", titulo, 5000));
    EXPECT_EQ(titulo.texto, antes[2] + " > General");
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Espera_Elemento(
        [&](const TElementoVivo& x) { return x.tag == "textbox" && x.texto == antes[2]; }, caja, 5000));
    persona.Toca(caja.Centro_X(), caja.Centro_Y());
    ASSERT_TRUE(persona.Espera_Pagina("pageInputBox")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Quieta());
    for (size_t i = 0; i < antes[2].size(); ++i) ASSERT_TRUE(persona.Toca_Bitmap("commonBackspace"));
    for (const char* letra : {"F", "A", "R", "O"}) ASSERT_TRUE(persona.Toca_Texto(letra));
    TElementoVivo valor;
    ASSERT_TRUE(persona.Espera_Nombre("txtValue", valor, 2000));
    const std::string nuevo = valor.texto;
    ASSERT_EQ(nuevo.size(), 4u) << nuevo;
    ASSERT_EQ(strcasecmp(nuevo.c_str(), "faro"), 0) << nuevo;
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Elemento(
        [&](const TElementoVivo& x) { return x.tag == "textbox" && x.texto == nuevo; }, caja, 5000))
        << Textos(persona);
    // OK on the group steps back to the waypoint's groups; OK there accepts the waypoint.
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    TElementoVivo grupo;
    ASSERT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.pagina > 0 && x.texto == "General" && x.Tocable(480, 640); }, grupo,
        5000))
        << Textos(persona);
    EXPECT_EQ(persona.Pagina_Arriba(), "pageProperties");
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(persona.Espera_Pagina("pageArbolDeDatos")) << persona.Pagina_Arriba();
    // The tree's row reads the new name.
    ASSERT_TRUE(persona.Espera_Elemento(
        [&](const TElementoVivo& x) { return x.tag == "item" && x.texto == nuevo; }, e, 5000))
        << Textos(persona);
    // The save page (502) saves the modified file; opened from another program's GPX, it has no file
    // of its own yet, and the save dialog offers the data folder under the file's name.
    ASSERT_EQ(persona.Pide("I|502"), "A|");
    ASSERT_TRUE(persona.Espera_Pagina("pageFileOpen")) << persona.Pagina_Arriba();
    TElementoVivo nombre;
    ASSERT_TRUE(persona.Espera_Nombre("txtFile", nombre, 5000));
    EXPECT_EQ(nombre.texto, "demo_waypoints");
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(persona.Espera_Pagina("pageArbolDeDatos")) << persona.Pagina_Arriba();
    const fs::path guardado = fs::path(carpeta) / "ZelnorData" / "Data" / "demo_waypoints.GPX";
    for (int i = 0; i < 100 && !fs::exists(guardado); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(guardado)) << Textos(persona);
    EXPECT_EQ(persona.Termina(20000), 0);
    std::vector<std::string> esperados = antes;
    esperados[2] = nuevo;
    EXPECT_EQ(Nombres_Gpsbabel(guardado.string()), esperados);
    // The file it was opened from is as it was.
    EXPECT_EQ(Nombres_Gpsbabel(gpx), antes);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// A demo waypoint deleted on its own sheet (reached from the data tree) leaves the tree once the
// question is answered "Yes", and the file saved after reads back in gpsbabel without it.
TEST(AppPersonHoja, AWaypointDeletedOnItsSheetLeavesTheTreeAndTheSavedFile) {
    TPersona persona;
    std::string carpeta, gpx;
    std::vector<std::string> antes;
    ASSERT_NO_FATAL_FAILURE(Abre_Balizas_Demo(persona, carpeta, gpx, antes));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.tag == "item" && x.texto == "demo_waypoints.gpx"; }, e, 10000))
        << Textos(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca(
        [](const TElementoVivo& x) { return x.tag == "item" && x.texto == "demo_waypoints.gpx"; }, 5000));
    ASSERT_TRUE(
        persona.Toca([&](const TElementoVivo& x) { return x.tag == "item" && x.texto == antes[2]; }, 5000));
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_EQ(persona.Pide("I|151"), "A|");
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Toca_Texto("Delete the waypoint")) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageMessageBox")) << persona.Pagina_Arriba() << " " << Textos(persona);
    TElementoVivo pregunta;
    ASSERT_TRUE(persona.Espera_Nombre("lblText", pregunta));
    EXPECT_NE(pregunta.texto.find(antes[2]), std::string::npos) << pregunta.texto;
    ASSERT_TRUE(persona.Toca_Nombre("btnYes"));
    // The sheet goes on to another of the file's waypoints, or closes; OK there goes back to the tree.
    TElementoVivo titulo;
    for (int i = 0; i < 200 && persona.Pagina_Arriba() != "pageArbolDeDatos"; ++i) {
        if (persona.Pagina_Arriba() == "pageProperties" && persona.Espera_Nombre("lblElementTitle", titulo, 0) &&
            titulo.texto.find(antes[2]) == std::string::npos) {
            ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(persona.Espera_Pagina("pageArbolDeDatos")) << persona.Pagina_Arriba() << " " << Textos(persona);
    bool ida = false;
    for (int i = 0; i < 100 && !ida; ++i) {
        ida = persona.Espera_Elemento(
                  [](const TElementoVivo& x) { return x.tag == "item" && x.texto == "demo_waypoints.gpx"; }, e,
                  100) &&
              !persona.Espera_Elemento(
                  [&](const TElementoVivo& x) { return x.tag == "item" && x.texto == antes[2]; }, e, 0);
        if (!ida) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(ida) << Textos(persona);
    ASSERT_EQ(persona.Pide("I|502"), "A|");
    ASSERT_TRUE(persona.Espera_Pagina("pageFileOpen")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    const fs::path guardado = fs::path(carpeta) / "ZelnorData" / "Data" / "demo_waypoints.GPX";
    for (int i = 0; i < 100 && !fs::exists(guardado); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(guardado)) << Textos(persona);
    EXPECT_EQ(persona.Termina(20000), 0);
    std::vector<std::string> esperados = antes;
    esperados.erase(esperados.begin() + 2);
    EXPECT_EQ(Nombres_Gpsbabel(guardado.string()), esperados);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// A GPX of 60 waypoints opened as another program opens a file, its row opened in the Waypoints
// tree (405), and the list flicked up with a finger: once it stops, every row stands where a row
// stood before, on an item boundary, and the list has moved by whole rows.
TEST(AppPersonHoja, AListFlickedInTheDataTreeStopsOnAnItemBoundary) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    const std::string gpx = carpeta + "/many.gpx";
    {
        std::ofstream f(gpx);
        f << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
        for (int i = 0; i < 60; ++i)
            f << "<wpt lat=\"43.7" << 100 + i << "\" lon=\"7.42" << 100 + i << "\"><name>wp" << 10 + i << "</name></wpt>\n";
        f << "</gpx>\n";
    }
    ASSERT_TRUE(persona.Arranca(carpeta, {}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_EQ(persona.Pide("D|" + gpx), "A|");
    ASSERT_EQ(persona.Pide("I|405"), "A|");
    ASSERT_TRUE(persona.Espera_Pagina("pageArbolDeDatos")) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Toca([](const TElementoVivo& x) { return x.tag == "item" && x.texto == "many.gpx"; }, 10000))
        << Textos(persona);
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.tag == "item" && x.texto == "wp15"; }, e,
                                        5000))
        << Textos(persona);
    // The rows' tops by name, once two frames in a row show them alike.
    auto filas = [&] {
        std::map<std::string, int> v;
        for (const TElementoVivo& x : persona.Elementos())
            if (x.pagina > 0 && x.tag == "item" && x.visible) v[x.texto] = x.y;
        return v;
    };
    auto quietas = [&] {
        std::map<std::string, int> antes = filas();
        for (int i = 0; i < 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::map<std::string, int> ahora = filas();
            if (ahora == antes && !ahora.empty()) return ahora;
            antes = ahora;
        }
        return std::map<std::string, int>();
    };
    const std::map<std::string, int> inicio = quietas();
    ASSERT_TRUE(inicio.count("wp12") && inicio.count("wp13")) << Textos(persona);
    // The lowest row shown at the start, which a flick forwards keeps in view.
    std::string ultima;
    for (const auto& [nombre, top] : inicio)
        if (nombre.rfind("wp", 0) == 0 && (ultima.empty() || top > inicio.at(ultima))) ultima = nombre;
    ASSERT_GE(ultima, std::string("wp18")) << Textos(persona);
    const int paso = inicio.at("wp13") - inicio.at("wp12");
    ASSERT_GT(paso, 0);
    const int origen = inicio.at("wp12");
    TElementoVivo lista;
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.tag == "listbox"; }, lista, 5000));
    const int x = lista.x + lista.ancho / 3, y = lista.y + lista.alto * 2 / 3;
    // A flick: the whole gesture well inside the half second a flick may take.
    persona.Arrastra(x, y, x, y - 100, 5, 15);
    const std::map<std::string, int> fin = quietas();
    ASSERT_TRUE(fin.count(ultima)) << ultima << ": " << Textos(persona);
    for (const auto& [nombre, top] : fin) {
        if (nombre.rfind("wp", 0) != 0) continue;
        EXPECT_EQ(((top - origen) % paso + paso) % paso, 0) << nombre << " at " << top << ", rows of " << paso;
    }
    // The list moved forwards by whole rows.
    const int movido = inicio.at(ultima) - fin.at(ultima);
    EXPECT_GT(movido, 0);
    EXPECT_EQ(movido % paso, 0) << movido;
    EXPECT_EQ(persona.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

}  // namespace
