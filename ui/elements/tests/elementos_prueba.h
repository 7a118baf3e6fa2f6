// What the element tests share: the fixture skin on a harness, a recording abort, and elements of a
// fixed preferred size for the layout tables.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "ui/elements/box/box.h"
#include "ui/elements/registro_elementos.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/window/ui_engine_wince.h"
#include "ui/harness/control_prueba.h"
#include "ui/harness/golden_gtest.h"
#include "ui/harness/ui_harness.h"

inline int& Abortos() {
    static int n = 0;
    return n;
}
inline void Aborta_Prueba(int) { ++Abortos(); }

// The tests' program folder (QUORV_DIST), which the cases that read the program's skin or run its
// tools need: ctest makes it before a run; a test executable run by itself makes it the same way
// when it is not there, as a copy of the build's program folder made aside and then moved into
// place, so that two executables started at once never see half a folder.
inline void Programa_De_Pruebas() {
    namespace fs = std::filesystem;
    const fs::path destino(QUORV_DIST);
    std::error_code e;
    if (fs::exists(destino / "symbols", e)) return;
    const fs::path aparte = destino.string() + ".copia-" + std::to_string(::getpid());
    fs::remove_all(aparte, e);
    fs::copy(QUORV_DIST_DIR, aparte, fs::copy_options::recursive | fs::copy_options::copy_symlinks, e);
    ASSERT_FALSE(e) << "the program folder " << QUORV_DIST_DIR << " could not be copied: " << e.message();
    fs::rename(aparte, destino, e);
    if (e) fs::remove_all(aparte, e);  // another executable made it first
    ASSERT_TRUE(fs::exists(destino / "symbols", e)) << "no program folder at " << destino;
}

// An element that prefers one size whatever it is offered.
class TElementoFijo : public TPDAUIEngineElement {
  public:
    TElementoFijo(int w, int h, int f = 0) : pw(w), ph(h) { flex = f; }
    int GetPreferredWidth(int) override { return pw; }
    int GetPreferredHeight(int) override { return ph; }
    void Paint(IDC& dc, int x, int y) override {
        dc.SetBrush(color);
        dc.SetPen(color, 1, 0);
        dc.Rectangle(TRectIG(x + left, y + top, x + left + width, y + top + height));
    }
    TColorIG color{200, 0, 0};
    int pw, ph;
};

// The fixture skin on a harness of that size; the abort is recorded instead of ending the process.
class UiElementosBase : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPDAUIEngineSkinSettings();
        Abortos() = 0;
        SetFuncionAbortaUI(&Aborta_Prueba);
    }
    void TearDown() override {
        h.reset();
        TPDAUIEngineElement::ClearRegisteredTags();
        RegistraElementosUI();
        SetFuncionAbortaUI(nullptr);
        ResetPDAUIEngineSkinSettings();
    }
    void Arranca(int w = 240, int alto = 320, float escala = 1.0f, bool apaisado = false, bool rtl = false,
                 const std::string& tema = "") {
        h = std::make_unique<UiHarness>(w, alto);
        std::string error;
        ASSERT_TRUE(h->CargaSkin(QUORV_SKINS_PRUEBA, "elemtest", tema, escala, apaisado, rtl, error)) << error;
        // An abort ends the engine's loops; the tests go on with the engine as it is.
        h->Engine().shuttingDown = 0;
        E().callbacks.createUserControl = &Crea_Control_Prueba;
    }
    // The pixel of the frame shown now, RGB565.
    uint16_t Pixel(int x, int y) {
        int w = 0, alto = 0;
        const auto f = h->Frame(&w, &alto);
        return f[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }
    void Pinta() {
        E().Repaint(1);
        h->Pump();
    }
    TPDAUIEngineWinCE& E() { return h->Engine(); }
    std::unique_ptr<UiHarness> h;
};
