// The default skin's pages of the application through the screenshot harness: the splash page
// against its goldens at 480 x 640 and 800 x 480, in a day theme and a night theme, and the main
// page's "pageMap" frame filling the page both ways.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/tests/carpeta_paginas.h"
#include "graphics/bitmaps/dib_ig.h"
#include "settings/commands/comandas.h"

#include "ui/harness/golden_gtest.h"
#include "ui/harness/ui_harness.h"

namespace {

struct Caso {
    int w, h;
    bool apaisado;
    const char* tema;
    const char* golden;
};

TEST(AppCapturas, TheSplashPageEqualsItsGoldensBothWaysDayAndNight) {
    const Caso casos[] = {{480, 640, false, "green", "pageSplash_480x640_green.png"},
                          {480, 640, false, "greendark", "pageSplash_480x640_greendark.png"},
                          {800, 480, true, "green", "pageSplash_800x480_green.png"},
                          {800, 480, true, "greendark", "pageSplash_800x480_greendark.png"}};
    for (const Caso& c : casos) {
        UiHarness h(c.w, c.h);
        std::string error;
        ASSERT_TRUE(h.CargaSkin(QUORV_DIST "/symbols/skins", "default", c.tema, 1.0f, c.apaisado, false, error)) << error;
        h.Engine().shuttingDown = 0;
        TPaginaLayout* p = h.MuestraLayout("pageSplash");
        ASSERT_NE(p, nullptr);
        for (const char* id : {"boxImage", "lblVersion", "lblStatus"}) EXPECT_NE(p->FindElementByName(id, false), nullptr) << id;
        int w = 0, alto = 0;
        const auto f = h.Frame(&w, &alto);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(alto, c.h);
        Compara_Con_Golden(f, w, alto, c.golden);
    }
}

TEST(AppCapturas, TheMainPagesMapFrameFillsThePageBothWays) {
    for (const Caso& c : {Caso{480, 640, false, "green", ""}, Caso{800, 480, true, "greendark", ""}}) {
        UiHarness h(c.w, c.h);
        std::string error;
        ASSERT_TRUE(h.CargaSkin(QUORV_DIST "/symbols/skins", "default", c.tema, 1.0f, c.apaisado, false, error)) << error;
        h.Engine().shuttingDown = 0;
        TPaginaLayout* p = h.MuestraLayout("pageMain");
        ASSERT_NE(p, nullptr);
        TPDAUIEngineElement* marco = p->FindElementByName("pageMap", false);
        ASSERT_NE(marco, nullptr);
        const TRectIG r = marco->GetScreenRect();
        EXPECT_EQ(r, TRectIG(0, 0, c.w, c.h));
    }
}

// Every command the shipped menus hold has its icon in three forms and its cell in the toolbar strip.
TEST(AppCapturas, EveryCommandOfTheShippedMenusHasItsIconsAndItsToolbarCell) {
    std::set<int> comandas;
    for (const auto& e : std::filesystem::directory_iterator(QUORV_DIST)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("ZlMenu", 0) != 0 || e.path().extension() != ".cxml") continue;
        std::ifstream f(e.path());
        std::stringstream t;
        t << f.rdbuf();
        const std::string texto = t.str();
        const std::regex item("command=\"([0-9]+)\"");
        for (auto i = std::sregex_iterator(texto.begin(), texto.end(), item); i != std::sregex_iterator();
             ++i)
            comandas.insert(std::stoi((*i)[1]));
    }
    comandas.erase(10);  // the separator
    ASSERT_GE(comandas.size(), 20u);
    // The pictures are read through the picture plug-in of a program folder.
    std::string carpeta, anterior;
    ASSERT_TRUE(Prepara_Carpeta_Paginas("iconos_", carpeta, anterior));
    UiHarness h(480, 640);
    std::string error;
    ASSERT_TRUE(h.CargaSkin(carpeta + "/symbols/skins", "default", "green", 1.0f, false, false, error))
        << error;
    TPDAUIEngineResourceManager& rm = h.Engine().resourceManager;
    for (int c : comandas) {
        for (const char* forma : {"", "Pressed", "Disabled"}) {
            const std::string n = "commonCommand" + std::to_string(c) + forma;
            TDibIG* b = rm.GetBitmap(DString(n.c_str()));
            ASSERT_NE(b, nullptr) << n;
            EXPECT_EQ(b->Width(), 32) << n;
            EXPECT_EQ(b->AHeight(), 32) << n;
        }
        const int celda = IDiconComanda(c);
        ASSERT_GE(celda, 0) << c;
        EXPECT_NE(rm.GetBitmapCell("toolbar_quorv_zl", celda, 16, 16, false), nullptr) << c;
    }
    EXPECT_NE(rm.GetBitmap(DString("commonCheckBoxSmall")), nullptr);
    // The map page's menu button in its two modes.
    for (const char* n : {"pageMainButtonMenuIcon", "pageMainButtonMenuIconOn"}) EXPECT_NE(rm.GetBitmap(DString(n)), nullptr) << n;
    Libera_Carpeta_Paginas(carpeta, anterior);
}

// The README's pictures are goldens of the map page over Monaco, so that they show what the program
// shows: the demo drive at fix 30, and the guidance home along it.
TEST(AppCapturas, TheReadmePicturesAreTheMapPagesGoldensOverMonaco) {
    auto lee = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream t;
        t << in.rdbuf();
        return t.str();
    };
    const struct {
        const char* golden;
        const char* docs;
    } casos[] = {{"pageMap_monaco_480x640_green.png", "screenshot.png"},
                 {"pageMap_monaco_guidance_480x640_green.png", "navigation.png"}};
    for (const auto& c : casos) {
        const std::string golden = lee(std::filesystem::path(QUORV_TEST_DATA) / "golden" / c.golden);
        ASSERT_GT(golden.size(), 1000u) << c.golden;
        EXPECT_TRUE(golden == lee(std::filesystem::path(QUORV_TEST_DATA) / ".." / ".." / ".." / "docs" / c.docs))
            << "docs/" << c.docs << " is not app/tests/data/golden/" << c.golden;
    }
}

}  // namespace
