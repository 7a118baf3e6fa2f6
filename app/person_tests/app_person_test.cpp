// The program as a new user meets it over the raster demo, in a real window: the map page as the
// headless run shows it, the main menu opened from its button, a menu command run by its icon, a
// key of the keypad and the quit question answered, every input given through the X server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/person_tests/persona.h"

namespace fs = std::filesystem;

namespace {

// The raster demo's workspace: its start shows the map with no fix (the Monaco workspace's view
// waits for the first fix to be placed on its map).
const std::vector<std::string> kDemo{"maps/demo/demo_drive.cjt"};

// The frame a headless start of the workspace writes once its maps are up, from its own copy of
// the program folder (its shut-down saves the view, which the window's start would take up).
bool Frame_Headless(const std::vector<std::string>& args, std::vector<uint16_t>& px) {
    const std::string carpeta = Copia_Persona();
    if (carpeta.empty()) return false;
    std::vector<std::string> a = args;
    for (const char* s : {"--frame-ms", "2500"}) a.push_back(s);
    int w = 0, h = 0;
    const bool bien = Frames_Hasta(carpeta, a, "golden", 1) == 0 &&
                      Lee_PNG_565((fs::path(carpeta) / "golden" / "frame_0001.png").string(), px, w, h) &&
                      w == 480 && h == 640;
    std::error_code ec;
    fs::remove_all(carpeta, ec);
    return bien;
}

// Both pictures beside the test's output, to be looked at when a comparison fails.
void Guarda_Pareja(const std::string& nombre, const std::vector<uint16_t>& visto,
                   const std::vector<uint16_t>& esperado) {
    Escribe_PNG_565(std::string(QUORV_TEST_OUT) + "/" + nombre + ".fail.png", visto, 480, 640);
    Escribe_PNG_565(std::string(QUORV_TEST_OUT) + "/" + nombre + ".expected.png", esperado, 480, 640);
}

// The menu tiles whose look the engine's state decides: the header's mode switch and every icon
// shown ticked (the golden's fake engine ticks the pan tool, 105, as a fresh start has it).
std::vector<TElementoVivo> Estados_Menu(const std::vector<TElementoVivo>& v) {
    std::vector<TElementoVivo> r;
    for (const TElementoVivo& e : v) {
        const bool marcado = e.bitmap.size() > 7 && e.bitmap.compare(e.bitmap.size() - 7, 7, "Checked") == 0;
        if (e.pagina > 0 && (e.id == "boxHeader" || marcado))
            r.push_back(e);
    }
    return r;
}

TEST(AppPerson, TheMapTheMenuAZoomByItsIconAndTheKeypadsMinusAsAPersonUsesThem) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    std::vector<uint16_t> golden;
    ASSERT_TRUE(Frame_Headless(kDemo, golden));
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));

    // 1. The map page as the headless start shows it, outside the clocks.
    TElementoVivo gadget;
    ASSERT_TRUE(persona.Espera_Nombre("lblTime", gadget, 20000));
    ASSERT_TRUE(persona.Espera_Nombre("boxGadgetVisor2D", gadget));
    const std::vector<TElementoVivo> relojes = Relojes(persona.Elementos());
    std::vector<uint16_t> mapa;
    const bool igual = persona.Espera_Vista(mapa, 20000, [&](const std::vector<uint16_t>& p) {
        return Distintos_Fuera(p, golden, 480, relojes) == 0;
    });
    if (!igual) Guarda_Pareja("app_person_map", mapa, golden);
    ASSERT_TRUE(igual) << Distintos_Fuera(mapa, golden, 480, relojes)
                       << " pixels differ from the headless frame";

    // 2. The menu button opens the main menu, as its golden shows it outside the engine's states.
    ASSERT_TRUE(persona.Toca_Nombre("btnNavigationMenu"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMenu"));
    TElementoVivo icono;
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& e) { return e.bitmap == "pageMenuIcon3013"; },
                                        icono, 5000));
    const std::vector<TElementoVivo> estados = Estados_Menu(persona.Elementos());
    std::vector<uint16_t> menu, golden_menu;
    int gw = 0, gh = 0;
    ASSERT_TRUE(Lee_PNG_565(QUORV_GOLDEN_DIR "/pageMenu_480x640_green.png", golden_menu, gw, gh));
    const bool menu_igual = persona.Espera_Vista(menu, 10000, [&](const std::vector<uint16_t>& p) {
        return Distintos_Fuera(p, golden_menu, 480, estados) == 0;
    });
    if (!menu_igual) Guarda_Pareja("app_person_menu", menu, golden_menu);
    EXPECT_TRUE(menu_igual) << Distintos_Fuera(menu, golden_menu, 480, estados)
                            << " pixels differ from pageMenu";

    // 3. Zoom in by its icon in the map's group: the menu closes and the map inside the gadget changes.
    ASSERT_TRUE(persona.Toca_Bitmap("pageMenuIcon3013"));
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& e) { return e.bitmap == "pageMenuIcon101"; },
                                        icono, 5000));
    ASSERT_TRUE(persona.Toca_Bitmap("pageMenuIcon101"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMain"));
    std::vector<uint16_t> cerca;
    EXPECT_TRUE(persona.Espera_Vista(cerca, 10000, [&](const std::vector<uint16_t>& p) {
        return Distintos_Dentro(p, mapa, 480, gadget) > 1000;
    }));

    // 4. The keypad's minus (zoom out, 102 in the shipped key definitions) takes the map back out.
    // Its definition repeats ("pressed"): a full step at the key down and, at the key up, a step
    // as long as the key was held, so the view comes near the first one, not onto it.
    ASSERT_TRUE(persona.Pulsa(XK_KP_Subtract));
    std::vector<uint16_t> lejos;
    EXPECT_TRUE(persona.Espera_Vista(lejos, 10000, [&](const std::vector<uint16_t>& p) {
        return Distintos_Dentro(p, cerca, 480, gadget) > 1000;
    }));
    ASSERT_TRUE(persona.Espera_Vista_Quieta(lejos, 10000));
    const size_t a_primera = Distintos_Dentro(lejos, mapa, 480, gadget);
    const size_t a_cerca = Distintos_Dentro(lejos, cerca, 480, gadget);
    EXPECT_LT(a_primera, a_cerca) << "the key did not take the map out towards the first view";
    EXPECT_EQ(persona.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// F10 asks before quitting: "No" keeps the program; "Yes" goes to the save-files page, which with
// nothing changed goes straight on to the end, and the program ends with 0 having written its
// settings.
TEST(AppPerson, FTenAsksBeforeQuittingNoStaysAndYesEndsTheProgram) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    ASSERT_TRUE(persona.Arranca(carpeta, kDemo));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(persona.Pulsa(XK_F10));
    ASSERT_TRUE(persona.Espera_Pagina("pageMessageBox"));
    // The question asks something: it is none of its own answers.
    TElementoVivo pregunta, si;
    ASSERT_TRUE(persona.Espera_Nombre("lblText", pregunta));
    ASSERT_TRUE(persona.Espera_Nombre("btnYes", si));
    EXPECT_NE(pregunta.texto, si.texto);
    EXPECT_EQ(pregunta.texto.back(), '?') << pregunta.texto;
    ASSERT_TRUE(persona.Toca_Nombre("btnNo"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMain"));
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_EQ(Espera_Programa_Viva(persona.Pid()), true);
    ASSERT_TRUE(persona.Pulsa(XK_F10));
    ASSERT_TRUE(persona.Espera_Pagina("pageMessageBox"));
    ASSERT_TRUE(persona.Toca_Nombre("btnYes"));
    EXPECT_EQ(persona.Espera_Fin(20000), 0);
    // The end saved the settings: the folder's gps.ini now holds the data folders the run set.
    std::ifstream ini(fs::path(carpeta) / "gps.ini");
    const std::string texto((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    EXPECT_NE(texto.find("[Directorios]"), std::string::npos);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

}  // namespace
