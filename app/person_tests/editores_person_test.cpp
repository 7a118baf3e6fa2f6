// The skin chooser and the data panels in a real window, used as a new user uses them: a skin
// picked by a tap, and the live values of a replayed drive on the panel page.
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

// The skin chooser (here on the user's F9) lists the packed default skin beside the folder skin in
// use; a tap on it loads it and stores its name. The map page then looks as it did with the folder
// skin, outside the clocks, and so does it around the map after a restart, which loads the packed
// skin.
TEST(AppPersonEditores, ThePackedDefaultSkinChosenByATapDrawsTheMainPageAsTheFolderSkinDoes) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    Tecla_Usuario(carpeta, 120, 147);
    ASSERT_TRUE(persona.Arranca(carpeta, {}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(persona.Espera_Nombre("lblTime", e, 20000));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::vector<uint16_t> carpeta_skin;
    ASSERT_TRUE(persona.Lee(carpeta_skin));
    const std::vector<TElementoVivo> relojes = Relojes(persona.Elementos());

    ASSERT_TRUE(persona.Pulsa(XK_F9));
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
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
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
        Escribe_PNG_565(std::string(QUORV_TEST_OUT) + "/app_person_skin.expected.png", carpeta_skin, 480, 640);
    }
    EXPECT_TRUE(igual) << Distintos_Fuera(empaquetada, carpeta_skin, 480, relojes)
                       << " pixels differ from the folder skin's frame";
    EXPECT_EQ(persona.Termina(20000), 0);
    EXPECT_EQ(Valor_Ini(carpeta, "Windows", "UISkin_Name"), "default.cskin");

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
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

}  // namespace
