// Windows of the drawing layer: the two kinds and what each gives of itself. The desktop cases need
// a display; the platform_window test runs them under xvfb-run.
#include "platform/draw/ventana.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A DISPLAY that is set but empty counts as no display.
bool Hay_Display() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

TEST(Ventana, HeadlessWindowHasAContextAndNoNativeWindow) {
    plat::TVentana* v = plat::Ventana_Crea_Headless(30, 20);
    ASSERT_NE(v, nullptr);
    EXPECT_NE(plat::Ventana_Contexto(v), nullptr);
    int ancho = 0, alto = 0;
    ASSERT_TRUE(plat::Ventana_Tamano(v, ancho, alto));
    EXPECT_EQ(ancho, 30);
    EXPECT_EQ(alto, 20);
    plat::TVentanaNativa n;
    // A non-zero start value shows that a refused call still resets the structure, instead of
    // leaving the caller an old window number.
    n.ventana = 99;
    EXPECT_FALSE(plat::Ventana_Nativa(v, n));
    EXPECT_EQ(n.sistema, plat::SISTEMA_VENTANAS_NINGUNO);
    EXPECT_EQ(n.ventana, 0u);
    plat::Ventana_Borra(v);
    EXPECT_FALSE(plat::Ventana_Nativa(nullptr, n));
}

// This test and the next exclude each other: a single run, with or without a display, skips one of
// them.
TEST(Ventana, DesktopWindowWithoutADisplayFailsWithTheReason) {
    if (Hay_Display()) GTEST_SKIP() << "a display is there";
    EXPECT_EQ(plat::Ventana_Crea("t", 40, 30), nullptr);
    // rfind with position 0 tests only the prefix, since the rest of the reason varies with the
    // system.
    EXPECT_EQ(std::string(plat::Ventana_Error()).rfind("no window system: ", 0), 0u) << plat::Ventana_Error();
    EXPECT_EQ(plat::Ventana_Crea("t", 0, 30), nullptr);
    // The size is judged before the window system is tried; otherwise a width of 0 would report
    // the missing display here.
    EXPECT_STREQ(plat::Ventana_Error(), "window size out of range");
}

TEST(Ventana, DesktopWindowGivesItsSizeAndNativeWindow) {
    if (!Hay_Display()) GTEST_SKIP() << "no display (the platform_window test brings one)";
    plat::TVentana* a = plat::Ventana_Crea("a", 120, 90);
    ASSERT_NE(a, nullptr) << plat::Ventana_Error();
    plat::TVentana* b = plat::Ventana_Crea("b", 50, 40);
    ASSERT_NE(b, nullptr) << plat::Ventana_Error();
    // A successful creation leaves no error text.
    EXPECT_STREQ(plat::Ventana_Error(), "");
    int ancho = 0, alto = 0;
    ASSERT_TRUE(plat::Ventana_Tamano(a, ancho, alto));
    EXPECT_EQ(ancho, 120);
    EXPECT_EQ(alto, 90);
    plat::TVentanaNativa na, nb;
    ASSERT_TRUE(plat::Ventana_Nativa(a, na));
    ASSERT_TRUE(plat::Ventana_Nativa(b, nb));
    EXPECT_EQ(na.sistema, plat::SISTEMA_VENTANAS_X11);
    EXPECT_NE(na.ventana, 0u);
    EXPECT_NE(na.ventana, nb.ventana);
    EXPECT_EQ(na.display, nb.display);  // one connection for every window
    // A desktop window offers neither a drawing context nor pixels, unlike a headless one, so
    // callers must be ready for null.
    EXPECT_EQ(plat::Ventana_Contexto(a), nullptr);
    EXPECT_EQ(plat::Ventana_Pixels(a, nullptr), nullptr);

    plat::Ventana_Borra(a);
    // The shared connection can be released only after the last window is deleted: with b alive
    // the call answers false, and after b goes it answers true.
    EXPECT_FALSE(plat::Ventanas_Libera());  // b still lives
    plat::Ventana_Borra(b);
    EXPECT_TRUE(plat::Ventanas_Libera());
    // The connection opens again for the next window.
    plat::TVentana* c = plat::Ventana_Crea("c", 20, 20);
    ASSERT_NE(c, nullptr) << plat::Ventana_Error();
    plat::Ventana_Borra(c);
    EXPECT_TRUE(plat::Ventanas_Libera());
}

}  // namespace
