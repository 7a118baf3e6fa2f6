// The property sheet as a person meets it in a real window: a field alarm opened over the channel
// and edited on its sheet.
#include <gtest/gtest.h>

#include <chrono>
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

std::string Textos(const TPersona& p) {
    std::string t;
    for (const TElementoVivo& x : p.Elementos())
        if (x.pagina > 0 && x.Tocable(480, 640))
            t += "[" + x.tag + " " + x.id + " " + std::to_string(x.x) + "," + std::to_string(x.y) + " " +
                 x.bitmap + " '" + x.texto + "'] ";
    return t;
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

// The element of the top page that follows the one showing that text (a sheet row's box after its
// title).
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
    ASSERT_TRUE(
        persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Maximum speed"; }, e, 5000))
        << Textos(persona);
    ASSERT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.texto == "Alarm above the limit:"; }, e, 5000))
        << Textos(persona);
    // The sheet may still be sliding in.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    TElementoVivo caja;
    ASSERT_TRUE(
        persona.Espera_Elemento([](const TElementoVivo& x) { return x.tag == "textbox"; }, caja, 3000));
    persona.Toca(caja.Centro_X(), caja.Centro_Y());
    ASSERT_TRUE(persona.Espera_Pagina("pageInputBox")) << persona.Pagina_Arriba();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(persona.Toca_Bitmap("commonBackspace"));
    ASSERT_TRUE(persona.Toca_Texto("9"));
    ASSERT_TRUE(persona.Toca_Texto("5"));
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties")) << persona.Pagina_Arriba();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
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

}  // namespace
