// The layout check: every page and user-control layout of a skin loads through LoadPage at the
// skin's two design sizes with no message, no abort and no node left unmade, and its page class
// binds its names; user controls are made through their classes and their layouts expanded. The
// default skin holds no page yet, so the check runs over the fixture skin; the page classes, as they
// come, register themselves in Paginas() with a golden per page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>

#include "ui/elements/tests/elementos_prueba.h"

namespace fs = std::filesystem;

namespace {

// The names each page's class binds, by layout.
const std::map<std::string, std::vector<std::string>>& Paginas() {
    static const std::map<std::string, std::vector<std::string>> p = {
        {"elemtest", {"titulo", "lista", "tabla", "btnOk", "btnCancel", "btnRepite", "btnOff", "lienzo", "aviso"}},
        {"menus", {"barra", "t1", "t5", "uc", "ucValor", "menu", "abrir", "mas", "sub", "hondo"}},
    };
    return p;
}

// What is wrong with the layouts of the skin, one line each; empty when all is well.
std::vector<std::string> Comprueba(const std::string& carpeta, const std::string& skin) {
    std::vector<std::string> problemas;
    std::vector<std::string> layouts;
    for (const auto& e : fs::directory_iterator(fs::path(carpeta) / skin)) {
        const std::string n = e.path().filename().string();
        if (e.path().extension() == ".xml" && n != "skin.xml") layouts.push_back(e.path().stem().string());
    }
    std::sort(layouts.begin(), layouts.end());
    for (auto [w, alto] : {std::pair{480, 640}, {800, 480}}) {
        for (const std::string& l : layouts) {
            const std::string donde = l + " at " + std::to_string(w) + "x" + std::to_string(alto);
            Abortos() = 0;
            Vector<TNodoOmitido> omitidos(10, 10, true);
            PDAUIEngineRegistraOmitidos(&omitidos);
            UiHarness h(w, alto);
            std::string error;
            if (!h.CargaSkin(carpeta, skin, "", 1.0f, w > alto, false, error)) {
                problemas.push_back(donde + ": " + error);
                continue;
            }
            // User controls are made by their classes, as the application's factory would.
            h.Engine().callbacks.createUserControl = &Crea_Control_Prueba;
            TPaginaLayout* p = h.MuestraLayout(l);
            auto i = Paginas().find(l);
            if (i != Paginas().end())
                for (const std::string& n : i->second) p->FindElementByName(n.c_str(), true);
            for (const std::string& m : h.Mensajes()) problemas.push_back(donde + ": " + m);
            if (Abortos()) problemas.push_back(donde + ": abort");
            for (int k = 0; k < omitidos.Num_Elem(); ++k)
                problemas.push_back(donde + ": skipped " + omitidos.Elem(k)->tag.c_str() + " in " +
                                    omitidos.Elem(k)->padre.c_str());
            PDAUIEngineRegistraOmitidos(nullptr);
        }
    }
    return problemas;
}

class UiComprobacion : public UiElementosBase {};

}  // namespace

TEST_F(UiComprobacion, EveryLayoutOfTheSkinLoadsAndBindsItsNames) {
    const auto problemas = Comprueba(QUORV_SKINS_PRUEBA, "elemtest");
    EXPECT_TRUE(problemas.empty()) << problemas[0];
}

TEST_F(UiComprobacion, ACheckedLayoutWithoutOkOrWithAnUnknownTagFails) {
    const fs::path raiz = fs::temp_directory_path() / ("quorv_check_" + std::to_string(::getpid()));
    fs::remove_all(raiz);
    fs::create_directories(raiz);
    fs::copy(fs::path(QUORV_SKINS_PRUEBA) / "elemtest", raiz / "elemtest", fs::copy_options::recursive);
    const fs::path xml = raiz / "elemtest" / "elemtest.xml";
    std::string texto;
    {
        std::ifstream f(xml);
        texto.assign(std::istreambuf_iterator<char>(f), {});
    }
    const std::string sin_ok = std::regex_replace(texto, std::regex("id=\"btnOk\""), "id=\"btnYes\"");
    std::ofstream(xml) << sin_ok;
    auto problemas = Comprueba(raiz.string(), "elemtest");
    ASSERT_EQ(problemas.size(), 4u);  // message and abort, at both sizes
    EXPECT_EQ(problemas[0], "elemtest at 480x640: : Element 'btnOk' not found in xml.");
    EXPECT_EQ(problemas[1], "elemtest at 480x640: abort");
    std::ofstream(xml) << std::regex_replace(texto, std::regex("<canvas "), "<kanvas ");
    problemas = Comprueba(raiz.string(), "elemtest");
    EXPECT_NE(std::find(problemas.begin(), problemas.end(), "elemtest at 800x480: skipped kanvas in elemtest"),
              problemas.end());
    fs::remove_all(raiz);
}
