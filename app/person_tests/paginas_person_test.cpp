// The pages a new user reaches past the map, in a real window, tapped as a person taps them: the
// settings pages, the open dialog, the key assignment page and the toolbar editor.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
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

std::string Lee_Texto(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The options command (here on the user's F12) opens the settings pages; the units page's distance
// set to miles is stored in the program folder's gps.ini, and the map's distance boxes then read
// in miles.
TEST(AppPersonPaginas, TheDistanceUnitChosenOnTheSettingsPagesIsStoredAndShown) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    Teclas_Usuario(carpeta, {{123, 501}});
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(persona.Pulsa(XK_F12));
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties"));
    ASSERT_TRUE(persona.Toca_Texto("Units"));
    ASSERT_TRUE(
        persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Distance:"; }, e, 5000));
    if (!Elige_En_Lista(persona, "Distance:", "Mi")) {
        std::vector<uint16_t> px;
        persona.Lee(px);
        Escribe_PNG_565(carpeta + ".fail.png", px, 480, 640);
        std::string t;
        for (const TElementoVivo& x : persona.Elementos())
            if (x.pagina > 0 && (x.tag == "item" || x.tag == "combobox" || x.texto == "Distance:"))
                t += x.tag + " " + std::to_string(x.x) + "," + std::to_string(x.y) + " " + x.texto + "; ";
        FAIL() << t;
    }
    // OK on the units page, and on the settings' first page when it comes back.
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    for (int i = 0; i < 200 && persona.Pagina_Arriba() != "pageMain"; ++i) {
        TElementoVivo primera;
        if (persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Units"; }, primera, 50)) {
            ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
            break;
        }
    }
    if (!persona.Espera_Pagina("pageMain")) {
        std::string textos;
        for (const TElementoVivo& x : persona.Elementos())
            if (x.pagina > 0 && x.Tocable(480, 640) && !x.texto.empty())
                textos += "[" + x.tag + " " + x.texto + "] ";
        FAIL() << "on top: " << persona.Pagina_Arriba() << " " << textos;
    }
    EXPECT_EQ(persona.Termina(20000), 0);
    // The second distance unit, miles (the list's "Mi"), after kilometres.
    EXPECT_EQ(Valor_Ini(carpeta, "Units", "Unidad_Distancia"), "2");
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// The distance combo of the units page opened with a tap: its list's rows are as tall as the combo
// box itself (within its inner margins), so that a finger picks one.
TEST(AppPersonPaginas, AnOpenedComboListsRowsAreTallEnoughToTap) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    Teclas_Usuario(carpeta, {{123, 501}});
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo e, combo, fila;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(persona.Pulsa(XK_F12));
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties"));
    ASSERT_TRUE(persona.Toca_Texto("Units"));
    ASSERT_TRUE(
        persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Distance:"; }, e, 5000));
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(Tras_Texto(persona, "Distance:", "combobox", combo));
    persona.Toca(combo.Centro_X(), combo.Centro_Y());
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.tag == "item"; }, fila, 5000));
    ASSERT_TRUE(persona.Espera_Quieta());
    int filas = 0;
    for (const TElementoVivo& x : persona.Elementos())
        if (x.pagina > 0 && x.tag == "item" && x.Tocable(480, 640)) {
            ++filas;
            EXPECT_GE(x.alto + 4, combo.alto) << x.texto;
            EXPECT_GE(x.y, combo.y + combo.alto) << x.texto;
        }
    EXPECT_GE(filas, 4);
    EXPECT_EQ(persona.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// The units page in landscape scrolls: the down arrow of its scroll bar stands in a column of its
// own, so every combo wholly shown keeps its own arrow button as the others show it.
TEST(AppPersonPaginas, TheScrollArrowLeavesTheCombosArrowsUncovered) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    Teclas_Usuario(carpeta, {{123, 501}});
    std::vector<std::string> args{"--screen", "800x480"};
    args.insert(args.end(), kDemo.begin(), kDemo.end());
    ASSERT_TRUE(persona.Arranca(carpeta, args, 800, 480));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(persona.Pulsa(XK_F12));
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties"));
    ASSERT_TRUE(persona.Toca_Texto("Units"));
    ASSERT_TRUE(
        persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Distance:"; }, e, 5000));
    std::vector<uint16_t> px;
    ASSERT_TRUE(persona.Espera_Vista_Quieta(px, 10000));
    std::vector<TElementoVivo> combos;
    for (const TElementoVivo& x : persona.Elementos())
        if (x.pagina > 0 && x.tag == "combobox" && x.y >= 0 && x.y + x.alto <= 480 - 56) combos.push_back(x);
    // The page does scroll: its last combo lies below the window's fold.
    ASSERT_GE(combos.size(), 6u);
    // The arrow button: the combo's right square with its border. The first combo has the focus,
    // so the second is the pattern.
    auto cuadro = [&](const TElementoVivo& c) {
        std::vector<uint16_t> v;
        for (int y = c.y; y < c.y + c.alto; ++y)
            for (int x = c.x + c.ancho - c.alto; x < c.x + c.ancho; ++x) v.push_back(px[size_t(y) * 800 + x]);
        return v;
    };
    const std::vector<uint16_t> patron = cuadro(combos[1]);
    for (size_t i = 2; i < combos.size(); ++i) {
        const std::vector<uint16_t> v = cuadro(combos[i]);
        size_t distintos = 0;
        for (size_t k = 0; k < v.size() && k < patron.size(); ++k) distintos += v[k] != patron[k];
        EXPECT_EQ(distintos, 0u) << "combo " << i << " at y " << combos[i].y << " has its arrow covered";
    }
    EXPECT_EQ(persona.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

bool Toca_Fila(TPersona& p, const std::string& texto) {
    return p.Toca([&](const TElementoVivo& x) { return x.tag == "item" && x.texto == texto; }, 5000);
}

// The viewer's open command (701, a track), asked for as another program asks (transport 0): the
// open dialog starts in the data folder; up twice is the program folder, and maps/demo/ lists the
// demo; choosing demo_drive.gpx loads it, which the recent files then hold.
TEST(AppPersonPaginas, TheOpenDialogWalksToTheDemoFolderAndLoadsTheChosenTrack) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, {}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_EQ(persona.Pide("I|701"), "A|");
    ASSERT_TRUE(persona.Espera_Pagina("pageFileOpen"));
    TElementoVivo fila;
    auto hay_fila = [&](const std::string& t) {
        return persona.Espera_Elemento(
            [&](const TElementoVivo& x) { return x.tag == "item" && x.texto == t; }, fila, 5000);
    };
    ASSERT_TRUE(hay_fila("Tracklog"));  // the data folder's own
    ASSERT_TRUE(persona.Toca_Nombre("btnOpenFolderParent"));
    ASSERT_TRUE(hay_fila("Data"));
    ASSERT_TRUE(persona.Toca_Nombre("btnOpenFolderParent"));
    // A tap chooses a row; OK opens a chosen folder, or takes a chosen file.
    ASSERT_TRUE(Toca_Fila(persona, "maps"));
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(Toca_Fila(persona, "demo"));
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(hay_fila("demo_drive.gpx"));
    std::vector<std::string> filas;
    for (const TElementoVivo& x : persona.Elementos())
        if (x.tag == "item" && x.visible) filas.push_back(x.texto);
    EXPECT_EQ(filas, (std::vector<std::string>{"..", "demo_drive.gpx", "demo_drive.nmea", "demo_tiles",
                                               "monaco_drive.nmea"}));
    ASSERT_TRUE(Toca_Fila(persona, "demo_drive.gpx"));
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMain"));
    EXPECT_EQ(persona.Termina(20000), 0);
    const std::string recientes = Valor_Ini(carpeta, "Files", "Recent");
    EXPECT_NE(recientes.find(carpeta + "/maps/demo/demo_drive.gpx"), std::string::npos) << recientes;
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// The viewer's open-anything command (554, the main menu's "Open file"): its dialog starts in the
// maps folder (a folder the settings name through a macro) and offers texts and pictures among
// every supported file; a text chosen there shows in the text
// viewer and a picture in the picture viewer.
TEST(AppPersonPaginas, ATextAndAPictureChosenInTheOpenDialogShowInTheirViewers) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const TCarpetaPersona copia(persona);
    const std::string& carpeta = copia.ruta;
    ASSERT_FALSE(carpeta.empty());
    const fs::path demo = fs::path(carpeta) / "maps" / "demo";
    {
        std::ofstream f(demo / "aviso.txt", std::ios::binary);
        f << "Fuel at the harbour\n";
    }
    std::error_code ec;
    // A picture larger than an icon, which the map page would show in its own box.
    fs::copy_file(fs::path(carpeta) / "symbols" / "internal" / "pageSpeedAlertImage.png", demo / "foto.png", ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_TRUE(persona.Arranca(carpeta, {}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    // The dialog opens on the type last chosen (the maps at first): the person picks every supported
    // type in the type list, then walks to the file.
    // The first time from the data group of the main menu, where the dialog's title says what it
    // opens; then through the command.
    bool por_menu = true;
    auto abre = [&](const std::string& fichero, const std::string& tipo) {
        if (por_menu) {
            ASSERT_TRUE(Orden_Del_Menu(persona, 3009, "Open a file")) << Textos_Vistos(persona);
            ASSERT_TRUE(persona.Espera_Pagina("pageFileOpen")) << persona.Pagina_Arriba();
            TElementoVivo titulo;
            ASSERT_TRUE(persona.Espera_Nombre("lblTitle", titulo, 5000));
            EXPECT_EQ(titulo.texto, "Open a file");
            por_menu = false;
        } else {
            ASSERT_EQ(persona.Pide("I|554"), "A|");
            ASSERT_TRUE(persona.Espera_Pagina("pageFileOpen"));
        }
        ASSERT_TRUE(persona.Espera_Quieta());
        ASSERT_TRUE(persona.Toca([](const TElementoVivo& x) { return x.tag == "combobox"; }, 5000));
        ASSERT_TRUE(persona.Toca(
            [&](const TElementoVivo& x) { return x.tag == "item" && x.texto.find(tipo) != std::string::npos; }, 5000))
            << Textos_Vistos(persona);
        ASSERT_TRUE(persona.Espera_Quieta());
        // That type's own folders come first: the data folder, two up from the program folder.
        if (!Toca_Fila(persona, "demo")) {
            ASSERT_TRUE(Toca_Fila(persona, "Tracklog")) << Textos_Vistos(persona);
            ASSERT_TRUE(persona.Toca_Nombre("btnOpenFolderParent"));
            ASSERT_TRUE(persona.Toca_Nombre("btnOpenFolderParent"));
            ASSERT_TRUE(Toca_Fila(persona, "maps")) << Textos_Vistos(persona);
            ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
            ASSERT_TRUE(Toca_Fila(persona, "demo")) << Textos_Vistos(persona);
        }
        ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
        ASSERT_TRUE(persona.Espera_Elemento(
            [&](const TElementoVivo& x) { return x.tag == "item" && x.texto == fichero; }, e, 5000))
            << Textos_Vistos(persona);
        ASSERT_TRUE(Toca_Fila(persona, fichero));
        ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    };
    abre("aviso.txt", "All supported files");
    ASSERT_TRUE(persona.Espera_Pagina("pageTextViewer")) << persona.Pagina_Arriba();
    EXPECT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.texto.find("Fuel at the harbour") != std::string::npos; }, e, 5000))
        << Textos_Vistos(persona);
    ASSERT_TRUE(persona.Pulsa(XK_Escape));
    ASSERT_TRUE(persona.Espera_Pagina("pageMain")) << persona.Pagina_Arriba();
    abre("foto.png", "All supported files");
    ASSERT_TRUE(persona.Espera_Pagina("pageImageViewer")) << persona.Pagina_Arriba();
    EXPECT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.id == "imgImage" && x.visible; }, e,
                                        5000))
        << Textos_Vistos(persona);
}

// The toolbar editor (here on the user's F12): "Screen off" ticked and kept with OK is appended to
// the mode's toolbar list in the program folder, which xmllint accepts; after a restart the map
// page's toolbar holds it.
TEST(AppPersonPaginas, ACommandTickedInTheToolbarEditorIsOnTheToolbarAfterARestart) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    Teclas_Usuario(carpeta, {{123, 508}});
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    auto en_barra = [](const TPersona& p) {
        for (const TElementoVivo& x : p.Elementos())
            if (x.pagina == 0 && x.tag == "menuitem" && x.texto == "Screen off") return true;
        return false;
    };
    ASSERT_FALSE(en_barra(persona));
    ASSERT_TRUE(persona.Pulsa(XK_F12));
    ASSERT_TRUE(persona.Espera_Pagina("pageToolbarButtonsSelector"));
    ASSERT_TRUE(
        persona.Toca([](const TElementoVivo& x) { return x.tag == "checkbox" && x.texto == "Screen off"; }));
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMain"));
    EXPECT_EQ(persona.Termina(20000), 0);

    // The list written is the user's copy of a mode's toolbar: the shipped items in their order and
    // one more at the end, well formed.
    std::string escrito;
    for (const auto& f : fs::directory_iterator(carpeta)) {
        const std::string n = f.path().filename().string();
        if (n.rfind("ZlMenu_", 0) == 0 && n.find("_D.") == std::string::npos &&
            f.path().extension() == ".cxml")
            escrito = f.path().string();
    }
    ASSERT_FALSE(escrito.empty()) << "no toolbar list was written";
    auto items = [](const std::string& t) {
        std::vector<std::string> v;
        for (size_t i = t.find("<Item "); i != std::string::npos; i = t.find("<Item ", i + 1))
            v.push_back(t.substr(i, t.find("/>", i) - i));
        return v;
    };
    const std::string d = escrito.substr(0, escrito.size() - 5) + "_D.cxml";
    std::vector<std::string> nuevos = items(Lee_Texto(escrito));
    const std::vector<std::string> enviados = items(Lee_Texto(d));
    ASSERT_EQ(nuevos.size(), enviados.size() + 1) << Lee_Texto(escrito);
    nuevos.pop_back();
    EXPECT_EQ(nuevos, enviados);
    EXPECT_EQ(std::system(("xmllint --noout '" + escrito + "'").c_str()), 0)
        << "xmllint (libxml2-utils) refuses " << escrito;

    TPersona otra;
    ASSERT_TRUE(otra.Arranca(carpeta, kDemo));
    ASSERT_TRUE(otra.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(otra.Espera_Quieta());
    EXPECT_TRUE(en_barra(otra));
    EXPECT_EQ(otra.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// The key page (here on the user's F12): the F7 row ("Volume down") given the data panels' command
// (193, "Page") and kept with OK is saved into ZlKeys.cxml, which xmllint accepts; after a restart
// F7 opens the data panel page. The rows' titles show their language texts.
TEST(AppPersonPaginas, AKeyAssignedOnTheKeyPageRunsItsCommandAfterARestart) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    Teclas_Usuario(carpeta, {{123, 546}});
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(persona.Pulsa(XK_F12));
    ASSERT_TRUE(persona.Espera_Pagina("pageKeysSelector"));
    ASSERT_TRUE(
        persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Volume down:"; }, e, 5000));
    // The shipped keypad rows are titled "{H28}" and "{H29}": they read "Zoom in" and "Zoom out".
    std::vector<std::string> titulos;
    for (const TElementoVivo& x : persona.Elementos())
        if (x.id == "lblElementTitle" && x.Tocable(480, 640)) titulos.push_back(x.texto);
    ASSERT_GE(titulos.size(), 2u);
    EXPECT_EQ(titulos[0], "Zoom in:");
    ASSERT_TRUE(Elige_En_Lista(persona, "Volume down:", "Page"));
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMain"));
    EXPECT_EQ(persona.Termina(20000), 0);
    const std::string teclas = Lee_Texto(fs::path(carpeta) / "ZlKeys.cxml");
    const size_t f7 = teclas.find("key=\"118\"");
    ASSERT_NE(f7, std::string::npos) << teclas;
    EXPECT_NE(teclas.substr(f7, teclas.find('>', f7) - f7).find("command=\"QuorvEngCommand:193\""),
              std::string::npos)
        << teclas;
    EXPECT_EQ(std::system(("xmllint --noout '" + carpeta + "/ZlKeys.cxml'").c_str()), 0)
        << "xmllint (libxml2-utils) refuses the saved key file";

    TPersona otra;
    ASSERT_TRUE(otra.Arranca(carpeta, kDemo));
    ASSERT_TRUE(otra.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(otra.Pulsa(XK_F7));
    EXPECT_TRUE(otra.Espera_Pagina("pagePolivalentData"));
    EXPECT_EQ(otra.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

}  // namespace

