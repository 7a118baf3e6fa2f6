// "quorv ui": its tree of a compiled page equals the layout's, and its shot is the harness's frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "ui/elements/tests/elementos_prueba.h"

namespace fs = std::filesystem;

namespace {

// Standard output of the command, and its exit status.
std::string Ejecuta(const std::string& cmd, int& estado) {
    // Only standard output is captured; a caller that wants error text adds "2>&1" to the command,
    // as the shell runs it.
    std::string salida;
    FILE* f = ::popen(cmd.c_str(), "r");
    if (!f) {
        // A pipe that cannot be opened gives -1 and empty text, so a check for status 0 fails as
        // it does for a failing command.
        estado = -1;
        return salida;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) salida.append(buf, n);
    // pclose returns the wait status, not the plain exit code: a command ending with exit code 1
    // typically gives 256 here. Compare it only with 0.
    estado = ::pclose(f);
    return salida;
}

// Each test gets its own folder holding a copy of the elemtest skin, so the tool can write its
// compiled page and its shot there and leave the source skin as it was.
class UiHerramienta : public UiElementosBase {
  protected:
    void SetUp() override {
        UiElementosBase::SetUp();
        Programa_De_Pruebas();
        // A fatal assertion inside Programa_De_Pruebas returns only from that function, so SetUp
        // must stop by itself.
        if (HasFatalFailure()) return;
        // The process id keeps test processes running at once apart; remove_all clears what an
        // earlier process with the same id may have left.
        raiz = fs::temp_directory_path() / ("quorv_uitool_" + std::to_string(::getpid()));
        fs::remove_all(raiz);
        fs::create_directories(raiz);
        fs::copy(fs::path(QUORV_SKINS_PRUEBA) / "elemtest", raiz / "elemtest");
    }
    void TearDown() override {
        UiElementosBase::TearDown();
        fs::remove_all(raiz);
    }
    std::string Ui(const std::string& resto, int& estado) {
        return Ejecuta(std::string(QUORV_QUORV) + " ui " + resto, estado);
    }
    fs::path raiz;
};

}  // namespace

TEST_F(UiHerramienta, TheTreeOfTheCompiledPageEqualsTheLayoutsAtBothScales) {
    // fijo names the source skin and copia the copy. The compiled page is written into the copy,
    // so the two tree runs below read different folders.
    const std::string fijo = std::string(" --skin ") + QUORV_SKINS_PRUEBA + "/elemtest --screen 240x320 ";
    const std::string copia = " --skin " + (raiz / "elemtest").string() + " --screen 240x320 ";
    const std::string cpage = (raiz / "elemtest" / "elemtest.cpage").string();
    int estado = 0;
    const std::string compilado = Ui("compile" + fijo + "elemtest " + cpage, estado);
    ASSERT_EQ(estado, 0);
    // rfind from position 0 tests a prefix. The size expected in the message is read from the file
    // just written.
    EXPECT_EQ(compilado.rfind("compiled " + cpage + " " + std::to_string(fs::file_size(cpage)) + "\n", 0), 0u)
        << compilado;
    for (const char* escala : {"1.0", "2.0"}) {
        const std::string xml = Ui(std::string("tree") + fijo + "--scale " + escala + " elemtest", estado);
        ASSERT_EQ(estado, 0);
        const std::string leido = Ui(std::string("tree") + copia + "--scale " + escala + " elemtest", estado);
        ASSERT_EQ(estado, 0);
        EXPECT_EQ(leido, xml) << escala;
        // Two equal but empty trees would satisfy the comparison above; this button line rules
        // that out.
        EXPECT_NE(xml.find("2 button btnOk "), std::string::npos);
    }
    // A page's message is the tool's error.
    const std::string mal = Ui("tree" + fijo + "nope 2>&1", estado);
    EXPECT_NE(estado, 0);
    EXPECT_EQ(mal.rfind("error: Error loading nope.xml: ", 0), 0u) << mal;
}

TEST_F(UiHerramienta, TheShotIsTheHarnessFrameAndPassesPngcheck) {
    int estado = 0;
    Ejecuta("command -v pngcheck", estado);
    // Checked first, so that a missing program is not taken for a bad picture.
    ASSERT_EQ(estado, 0) << "pngcheck is needed (package pngcheck)";
    const std::string png = (raiz / "shot.png").string();
    const std::string salida =
        Ui(std::string("shot --skin ") + QUORV_SKINS_PRUEBA + "/elemtest --screen 240x320 elemtest " + png, estado);
    ASSERT_EQ(estado, 0);
    EXPECT_EQ(salida, "shot " + png + " 240 320\n");
    Ejecuta("pngcheck -q '" + png + "'", estado);
    EXPECT_EQ(estado, 0);
    Arranca();
    h->MuestraLayout("elemtest");
    int w = 0, alto = 0;
    const auto f = h->Frame(&w, &alto);
    // The picture the tool wrote takes the golden's place, and the frame painted in this process
    // is compared with it.
    const TResultadoGolden r = Compara_Golden(f, w, alto, png);
    EXPECT_TRUE(r.ok) << r.mensaje;
}

TEST_F(UiHerramienta, TheTreeShowsTheMoreButtonWithTheMovedItemsAndUserControlsExpanded) {
    int estado = 0;
    const std::string arbol =
        Ui(std::string("tree --skin ") + QUORV_SKINS_PRUEBA + "/elemtest --screen 120x320 menus", estado);
    ASSERT_EQ(estado, 0) << arbol;
    const std::vector<std::string> esperadas = {
        "1 toolbar barra 0 0 120 ",  "2 menuitem - 0 0 40 38 1", "3 menu - ", "4 menuitem t3 ", "4 menuitem t2 ",
        "4 menuitem t1 ",           "2 menuitem t4 40 0 40 38 1", "1 usercontrol/usercontrolTest uc ",
        "2 label ucValor ",         "2 label ucUnidad ",
    };
    size_t desde = 0;
    for (const std::string& l : esperadas) {
        // The newline ties each text to the start of a line. Searching on from the last match also
        // demands this order, though other lines may stand between.
        const size_t i = arbol.find("\n" + l, desde);
        ASSERT_NE(i, std::string::npos) << l << "\n" << arbol;
        // One past the newline is enough: the newline that ends the matched line is still ahead,
        // so the very next line can match.
        desde = i + 1;
    }
}
