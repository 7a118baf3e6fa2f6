// The pages a new user reaches past the map, in a real window, tapped as a person taps them: the
// settings pages, the open dialog, the key assignment, the toolbar editor, the data panels.
#include <gtest/gtest.h>

#include <chrono>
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

// The user's key definitions: the shipped ones and, on function keys, the commands no shipped menu
// offers, as a user who keys them in the key file has them.
void Teclas_Usuario(const std::string& carpeta, const std::vector<std::pair<int, int>>& teclas) {
    std::ifstream in(fs::path(carpeta) / "ZlKeys_D.cxml");
    std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string extra;
    for (const auto& [k, c] : teclas)
        extra +=
            "    <keyDefinition key=\"" + std::to_string(k) +
            "\" key2=\"0\" when=\"unpress\" onlyInPages=\"*\" break=\"false\" command=\"QuorvEngCommand:" +
            std::to_string(c) + "\" comments=\"\" editable=\"true\" title=\"Command " + std::to_string(c) +
            "\" commandAux=\"\"/>\n";
    texto.insert(texto.rfind("</keysDefinitions>"), extra);
    std::ofstream(fs::path(carpeta) / "ZlKeys.cxml") << texto;
}

// The element of the top page that follows the one showing that text (a settings row's box after
// its title).
bool Tras_Texto(const TPersona& p, const std::string& texto, const std::string& tag, TElementoVivo& e) {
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
std::string Valor_Ini(const std::string& carpeta, const std::string& seccion, const std::string& clave) {
    std::ifstream f(fs::path(carpeta) / "gps.ini");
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

// The options command (here on the user's F5) opens the settings pages; the units page's distance
// set to miles is stored in the program folder's gps.ini, and the map's distance boxes then read
// in miles.
TEST(AppPersonPaginas, TheDistanceUnitChosenOnTheSettingsPagesIsStoredAndShown) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    Teclas_Usuario(carpeta, {{116, 501}});
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    const std::vector<TElementoVivo> antes = persona.Elementos();
    ASSERT_TRUE(persona.Pulsa(XK_F5));
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties"));
    ASSERT_TRUE(persona.Toca_Texto("Units"));
    ASSERT_TRUE(
        persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Distance:"; }, e, 5000));
    ASSERT_TRUE(Tras_Texto(persona, "Distance:", "combobox", e));
    persona.Toca(e.Centro_X(), e.Centro_Y());
    ASSERT_TRUE(
        persona.Toca([](const TElementoVivo& x) { return x.tag == "item" && x.texto == "Mi"; }, 5000));
    // OK on the units page, then on the settings' first page.
    for (int i = 0; i < 3 && persona.Pagina_Arriba() != "pageMain"; ++i) {
        ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(persona.Espera_Pagina("pageMain"));
    EXPECT_EQ(persona.Termina(20000), 0);
    // The second distance unit, miles (the list's "Mi"), after kilometres.
    EXPECT_EQ(Valor_Ini(carpeta, "Units", "Unidad_Distancia"), "2");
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

}  // namespace
