// The default skin's pages of the application through the screenshot harness: the splash page
// against its goldens at 480 x 640 and 800 x 480, in a day theme and a night theme, and the main
// page's "pageMap" frame filling the page both ways.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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

}  // namespace
