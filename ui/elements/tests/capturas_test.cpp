// The fixture page against its goldens, and the harness's comparison itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ui/elements/tests/elementos_prueba.h"

namespace fs = std::filesystem;

// Compares the fixture page with its stored pictures, then tests Compara_Golden itself on a golden
// made in a temporary folder. That second test is one chain: golden missing, made on request,
// equal, one pixel changed, changed pixel excluded; each step relies on the files left by the one
// before. The variable that allows goldens to be made belongs to the whole process, so its
// presence is noted first and restored at the end.
class UiCapturas : public UiElementosBase {};

TEST_F(UiCapturas, TheFixturePageAndItsScrolledBoxEqualTheirGoldens) {
    Arranca();
    TPaginaLayout* p = h->MuestraLayout("elemtest");
    int w = 0, alto = 0;
    auto f = h->Frame(&w, &alto);
    Compara_Con_Golden(f, w, alto, "elemtest.png");
    p->FindElementByName("lista", true)->SetVScrollPosition(100);
    // The new position reaches the frame only once the page is repainted and the harness pumped.
    E().Repaint(1);
    h->Pump();
    f = h->Frame(&w, &alto);
    Compara_Con_Golden(f, w, alto, "elemtest_scrolled.png");
}

TEST_F(UiCapturas, TheComparisonNamesBothFilesTheCountAndTheBoxAndMakesGoldensOnlyOnPurpose) {
    Arranca();
    h->MuestraLayout("elemtest");
    int w = 0, alto = 0;
    auto f = h->Frame(&w, &alto);
    const fs::path dir = fs::temp_directory_path() / ("quorv_golden_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string golden = (dir / "pagina.png").string();
    const bool nuevo = std::getenv("QUORV_GOLDEN_NUEVO") != nullptr;
    ::unsetenv("QUORV_GOLDEN_NUEVO");

    TResultadoGolden r = Compara_Golden(f, w, alto, golden);
    EXPECT_FALSE(r.ok);  // a missing golden fails; none is made silently
    EXPECT_FALSE(fs::exists(golden));
    ::setenv("QUORV_GOLDEN_NUEVO", "1", 1);
    r = Compara_Golden(f, w, alto, golden);
    EXPECT_TRUE(r.ok && r.escrito);
    ::unsetenv("QUORV_GOLDEN_NUEVO");
    EXPECT_TRUE(Compara_Golden(f, w, alto, golden).ok);

    // Flipping all 16 bits makes the pixel at x 11, y 7 differ whatever its colour was.
    f[size_t(7) * w + 11] ^= 0xFFFF;
    r = Compara_Golden(f, w, alto, golden);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.diferentes, 1);
    // Right and bottom are exclusive, so one pixel gives a box from (11, 7) to (12, 8).
    EXPECT_EQ(r.caja, TRectIG(11, 7, 12, 8));
    const std::string fallo = (dir / "pagina.fail.png").string();
    EXPECT_TRUE(fs::exists(fallo));
    EXPECT_NE(r.mensaje.find(golden), std::string::npos) << r.mensaje;
    EXPECT_NE(r.mensaje.find(fallo), std::string::npos) << r.mensaje;
    EXPECT_NE(r.mensaje.find("1 pixels differ in (11, 7)-(12, 8)"), std::string::npos) << r.mensaje;
    // Only a named rectangle may be left out.
    EXPECT_TRUE(Compara_Golden(f, w, alto, golden, {TRectIG(10, 5, 20, 10)}).ok);
    // The excluded rectangle covers the one changed pixel, so the comparison passes and also
    // removes the failure picture of the step before.
    EXPECT_FALSE(fs::exists(fallo));
    if (nuevo) ::setenv("QUORV_GOLDEN_NUEVO", "1", 1);
    fs::remove_all(dir);
}
