// The skin chooser and the data panels in a real window, used as a new user uses them: a skin
// picked by a tap, and the live values of a replayed drive on the panel page.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "app/person_tests/persona.h"

namespace fs = std::filesystem;

namespace {

// The user's key file: the shipped definitions and a function key for a command no shipped menu
// offers.
void Tecla_Usuario(const std::string& carpeta, int tecla, int comando) {
    std::ifstream in(fs::path(carpeta) / "ZlKeys_D.cxml");
    std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string extra = "    <keyDefinition key=\"" + std::to_string(tecla) +
                              "\" key2=\"0\" when=\"unpress\" onlyInPages=\"*\" break=\"false\" "
                              "command=\"QuorvEngCommand:" +
                              std::to_string(comando) +
                              "\" comments=\"\" editable=\"true\" title=\"Command\" commandAux=\"\"/>\n";
    texto.insert(texto.rfind("</keysDefinitions>"), extra);
    std::ofstream(fs::path(carpeta) / "ZlKeys.cxml") << texto;
}

std::string Valor_Ini(const std::string& carpeta, const std::string& seccion, const std::string& clave) {
    std::ifstream f(fs::path(carpeta) / "gps.ini");
    std::string l, actual, valor;
    while (std::getline(f, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty() && l.front() == '[')
            actual = l.substr(1, l.find(']') - 1);
        else if (actual == seccion && l.rfind(clave + "=", 0) == 0)
            valor = l.substr(clave.size() + 1);
    }
    return valor;
}

std::string Volcado(const TPersona& p) {
    std::string t;
    for (const TElementoVivo& x : p.Elementos())
        if (x.pagina > 0 && x.visible && !x.texto.empty())
            t += "[" + x.tag + " " + x.id + " " + std::to_string(x.x) + "," + std::to_string(x.y) + " " +
                 x.texto + "] ";
    return t;
}

// The skin chooser (here on the user's F12) lists the packed default skin beside the folder skin in
// use; a tap on it loads it and stores its name. The map page then looks as it did with the folder
// skin, outside the clocks, and so does it around the map after a restart with the folder skin
// gone.
TEST(AppPersonEditores, ThePackedDefaultSkinChosenByATapDrawsTheMainPageAsTheFolderSkinDoes) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    Tecla_Usuario(carpeta, 123, 147);
    ASSERT_TRUE(persona.Arranca(carpeta, {}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(persona.Espera_Nombre("lblTime", e, 20000));
    std::vector<uint16_t> carpeta_skin;
    ASSERT_TRUE(persona.Espera_Vista_Quieta(carpeta_skin, 20000));
    const std::vector<TElementoVivo> relojes = Relojes(persona.Elementos());

    ASSERT_TRUE(persona.Pulsa(XK_F12));
    ASSERT_TRUE(persona.Espera_Pagina("pageMenuSkinManager"));
    TElementoVivo fila;
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.tag == "item"; }, fila, 5000))
        << Volcado(persona);
    std::vector<std::string> filas;
    for (const TElementoVivo& x : persona.Elementos())
        if (x.tag == "item" && x.visible) filas.push_back(x.texto);
    // The folder skin is no compiled skin: only the packed one is offered.
    ASSERT_EQ(filas, std::vector<std::string>{"Default"}) << Volcado(persona);
    // The page slides in: the person waits for it to stand still before tapping.
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca([](const TElementoVivo& x) { return x.tag == "item" && x.texto == "Default"; }));
    for (int i = 0; i < 100 && Valor_Ini(carpeta, "Windows", "UISkin_Name") != "default.cskin"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(persona.Toca_Nombre("btnCancel"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMain")) << Volcado(persona);
    ASSERT_TRUE(persona.Espera_Nombre("lblTime", e, 10000));

    std::vector<uint16_t> empaquetada;
    const bool igual = persona.Espera_Vista(empaquetada, 10000, [&](const std::vector<uint16_t>& p) {
        return Distintos_Fuera(p, carpeta_skin, 480, relojes) == 0;
    });
    if (!igual) {
        Escribe_PNG_565(std::string(QUORV_TEST_OUT) + "/app_person_skin.fail.png", empaquetada, 480, 640);
        Escribe_PNG_565(std::string(QUORV_TEST_OUT) + "/app_person_skin.expected.png", carpeta_skin, 480,
                        640);
    }
    EXPECT_TRUE(igual) << Distintos_Fuera(empaquetada, carpeta_skin, 480, relojes)
                       << " pixels differ from the folder skin's frame";
    EXPECT_EQ(persona.Termina(20000), 0);
    EXPECT_EQ(Valor_Ini(carpeta, "Windows", "UISkin_Name"), "default.cskin");

    // Without the folder skin, the restart can draw only from the packed one.
    std::error_code ec;
    fs::remove_all(fs::path(carpeta) / "symbols" / "skins" / "default", ec);
    ASSERT_FALSE(fs::exists(fs::path(carpeta) / "symbols" / "skins" / "default"));
    TPersona otra;
    ASSERT_TRUE(otra.Arranca(carpeta, {}));
    ASSERT_TRUE(otra.Espera_Nombre("lblTime", e, 20000));
    // The first run's end stored the map's view, so the restart's map may lie elsewhere: the skin's
    // parts are compared around it.
    ASSERT_TRUE(otra.Espera_Nombre("boxGadgetVisor2D", e, 10000));
    std::vector<TElementoVivo> fuera = relojes;
    fuera.push_back(e);
    std::vector<uint16_t> tras_reinicio;
    const bool igual_reinicio = otra.Espera_Vista(tras_reinicio, 10000, [&](const std::vector<uint16_t>& p) {
        return Distintos_Fuera(p, carpeta_skin, 480, fuera) == 0;
    });
    if (!igual_reinicio)
        Escribe_PNG_565(std::string(QUORV_TEST_OUT) + "/app_person_skin_restart.fail.png", tras_reinicio, 480,
                        640);
    EXPECT_TRUE(igual_reinicio) << Distintos_Fuera(tras_reinicio, carpeta_skin, 480, fuera)
                                << " pixels differ after the restart";
    EXPECT_EQ(otra.Termina(20000), 0);
    fs::remove_all(carpeta, ec);
}

// The speeds of a log's fixes in m/s as quorv's decoder gives them (the ninth column).
std::set<double> Velocidades_Quorv(const std::string& carpeta, const std::string& log, std::string& error) {
    std::set<double> v;
    const std::string orden = "'" + carpeta + "/quorv' nmea decode '" + carpeta + "/" + log + "'";
    FILE* f = popen(orden.c_str(), "r");
    if (!f) {
        error = "cannot run " + orden;
        return v;
    }
    char b[512];
    while (std::fgets(b, sizeof b, f)) {
        std::istringstream s(b);
        std::string c[9];
        for (std::string& x : c) s >> x;
        if (!c[8].empty() && c[8] != "-") v.insert(std::atof(c[8].c_str()));
    }
    if (pclose(f) != 0) error = orden + " failed";
    return v;
}

// The factor from m/s to a speed unit as the data boxes name it; 0 for a name not known here.
double Factor_Unidad(const std::string& u) {
    if (u == "km/h") return 3.6;
    if (u == "mph") return 3600.0 / 1609.344;
    if (u == "kn" || u == "kt") return 3600.0 / 1852.0;
    if (u == "m/s") return 1.0;
    return 0;
}

// The title, value and unit of the first data box of the top page: the box's "lblTitle", the value
// label inside its gadget and its "lblUnits". False when the page shows no data box.
bool Primera_Caja(const std::vector<TElementoVivo>& v, std::string& titulo, std::string& valor,
                  std::string& unidad) {
    const int arriba = v.empty() ? -1 : v.back().pagina;
    for (size_t i = 0; i < v.size(); ++i) {
        const TElementoVivo& t = v[i];
        if (t.pagina != arriba || !t.visible || t.id != "lblTitle") continue;
        titulo = t.texto;
        valor.clear();
        unidad.clear();
        bool gadget = false;
        for (size_t j = i + 1; j < v.size() && v[j].profundidad >= t.profundidad; ++j) {
            const bool hermano = v[j].profundidad == t.profundidad;
            if (hermano && v[j].tag == "gadgetPolivalentDataItem")
                gadget = true;
            else if (hermano && v[j].id == "lblUnits")
                unidad = v[j].texto;
            else if (hermano && v[j].id == "lblTitle")
                break;
            else if (gadget && !hermano && valor.empty() && !v[j].texto.empty())
                valor = v[j].texto;
        }
        if (gadget) return true;
    }
    return false;
}

// A user's own panel list, as the panel editor stores it for each of the eight routing profiles:
// the data bar, then one page whose first box is the speed (field 21). During the drive's replay
// the data panel page (here on the user's F12) shows in that box, in the unit shown beside it, the
// speed of a replayed fix as quorv's decoder reads it from the log, to the digits shown; the drive
// runs at 50 km/h for most of its length, so a moving speed shows.
TEST(AppPersonEditores, ThePanelPagesSpeedDuringTheReplayIsTheReplayedFixsSpeedInTheUnitShown) {
    const std::string log = "maps/demo/demo_drive.nmea";
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    std::string error;
    const std::set<double> velocidades = Velocidades_Quorv(carpeta, log, error);
    ASSERT_EQ(error, "");
    ASSERT_GT(velocidades.size(), 2u);
    Tecla_Usuario(carpeta, 123, 193);
    {
        std::string lista;
        for (int i = 0; i < 8; ++i) lista += "{R137}_0:41,301,21,86;Drive_4:21,301,41,86|";
        std::ofstream f(fs::path(carpeta) / "gps.ini", std::ios::app);
        f << "[TiempoReal]\nCampos_Status_MovingMap_OnOffRoad7=" << lista << "\n";
        ASSERT_TRUE(f.good());
    }
    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/demo_drive.cjt", "--gps-replay", log}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(persona.Pulsa(XK_F12));
    ASSERT_TRUE(persona.Espera_Pagina("pagePolivalentData"));
    ASSERT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.id == "lblTitle" && x.texto == "Drive 1/1"; }, e, 5000))
        << Volcado(persona);
    int vistas = 0, en_marcha = 0;
    std::string ultima;
    for (int i = 0; i < 40 && (vistas < 8 || en_marcha < 3); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        std::string titulo, valor, unidad;
        // A frame with another page on top (a message) shows no box: the person looks again.
        if (!Primera_Caja(persona.Elementos(), titulo, valor, unidad)) continue;
        // The box is titled by what it shows: the speed, not the maximum speed.
        EXPECT_EQ(titulo, "Speed");
        if (valor.empty() || valor == "--") continue;
        const double factor = Factor_Unidad(unidad);
        ASSERT_GT(factor, 0) << titulo << ": unit \"" << unidad << "\" " << Volcado(persona);
        // The digits shown: a value is right within half of its last digit.
        const size_t punto = valor.find_first_of(".,");
        const double medio =
            0.5 * std::pow(10.0, punto == std::string::npos ? 0.0 : -double(valor.size() - punto - 1));
        std::string numero = valor;
        if (punto != std::string::npos) numero[punto] = '.';
        const double mostrada = std::atof(numero.c_str());
        bool de_un_fijo = false;
        for (double ms : velocidades)
            de_un_fijo = de_un_fijo || std::fabs(ms * factor - mostrada) <= medio + 1e-9;
        EXPECT_TRUE(de_un_fijo) << "\"" << valor << "\" " << unidad << " is no replayed fix's speed";
        ++vistas;
        en_marcha += mostrada > 0;
        ultima += titulo + ": " + valor + " " + unidad + "; ";
    }
    EXPECT_GE(vistas, 8) << Volcado(persona);
    EXPECT_GE(en_marcha, 3) << ultima << Volcado(persona);
    EXPECT_EQ(persona.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

}  // namespace
