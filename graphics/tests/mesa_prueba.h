// Mesa's software renderer, headless, for the tests that draw through the OpenGL table.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/opengl/textura_ig.h"

// Software rendering on EGL's surfaceless display; a setting made outside the test wins.
inline void Usa_Mesa_Sin_Pantalla() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("EGL_PLATFORM", "surfaceless", 0);
}

// Each test starts with fresh texture state and the deletion queue, and releases the queue after.
class TPruebaMesa : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { Usa_Mesa_Sin_Pantalla(); }
    void SetUp() override {
        Reinicia_Estado_Texturas_GL();
        OpenGL_Inicia();
    }
    void TearDown() override { OpenGL_Libera(); }
};
