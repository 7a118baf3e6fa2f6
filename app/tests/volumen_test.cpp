// The volume page on the headless harness: steps of five kept within 0 and 100, one click per
// step, the muted look, and the overlay that closes one second after its last key.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/page_volume.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "app/tests/carpeta_paginas.h"
#include "base/services/servicios.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "ui/elements/button/button.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/harness/golden_gtest.h"
#include "ui/harness/ui_harness.h"

namespace fs = std::filesystem;

namespace {

// The harness engine's sound: the volume, the mute and the sounds played.
int g_volumen = 50, g_silencio = 0;
// These are globals because the engine's callbacks are set as lambdas that capture nothing. They
// outlive each harness, so a level set before Muestra is the one the new page starts from; only
// SetUp puts them back to 50, unmuted and silent.
std::vector<std::string> g_sonidos;

class Volumen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Prepara_Carpeta_Paginas("volumen_", carpeta_, anterior_));
        g_volumen = 50, g_silencio = 0;
        g_sonidos.clear();
        TOpcionesApp o;
        app_ = std::make_unique<TZelnorAppWinCE>(motor_, fabrica_, o);
    }
    // The order matters: the page was built with a reference to the application, so it goes first,
    // then the application, and the folder they work in last.
    void TearDown() override {
        Cierra();
        app_.reset();
        Libera_Carpeta_Paginas(carpeta_, anterior_);
    }
    // The pages shown on the harness go as at the shut-down, before the harness.
    void Cierra() {
        // Does nothing when no harness is up, so it may be called twice in a row. It leaves
        // pagina_ as it was, so E and Barra are for use only after the next Muestra.
        if (h_) Cierra_Paginas(h_->Engine());
        h_.reset();
    }
    // Replaces whatever was shown with a fresh harness and page, so one test can call it several
    // times. The orientation follows from the size: 800 x 480 passes true for w > alto, 480 x 640
    // passes false.
    void Muestra(bool auto_cierre, int w = 480, int alto = 640, const char* tema = "green") {
        Cierra();
        h_ = std::make_unique<UiHarness>(w, alto);
        std::string error;
        ASSERT_TRUE(h_->CargaSkin(carpeta_ + "/symbols/skins", "default", tema, 1.0f, w > alto, false, error)) << error;
        TPDAUIEngine& e = h_->Engine();
        e.shuttingDown = 0;
        // The callbacks are in place before the page is built and shown, so its first look already
        // comes from g_volumen and g_silencio.
        e.callbacks.usuario = app_.get();
        e.callbacks.getVolume = [](void*) { return g_volumen; };
        e.callbacks.setVolume = [](void*, int v) { g_volumen = v; };
        e.callbacks.getMute = [](void*) { return g_silencio; };
        e.callbacks.setMute = [](void*, int m) { g_silencio = m; };
        e.callbacks.playSound = [](void*, const DString& f, int) { g_sonidos.push_back(f.c_str()); };
        e.skinSettings.soundClick = "soundClick";
        e.soundsEnabled = 1;
        pagina_ = new TPageVolume(*app_, auto_cierre);
        e.ShowPage(pagina_, nullptr);
        h_->Pump();
        EXPECT_TRUE(h_->Mensajes().empty()) << (h_->Mensajes().empty() ? "" : h_->Mensajes()[0]);
    }
    TPDAUIEngineElement* E(const char* n) { return pagina_->FindElementByName(n, false); }
    int Barra() {
        // With no bar of that name and type, -999 lies outside 0 to 100, so the comparison fails
        // instead of a null pointer being read.
        auto* b = dynamic_cast<TPDAUIEngineElementProgressBar*>(E("pgbVolumne"));
        return b ? b->value : -999;
    }

    TMotorFalso motor_;
    TFabricaGrabadora fabrica_;
    std::unique_ptr<TZelnorAppWinCE> app_;
    std::unique_ptr<UiHarness> h_;
    TPageVolume* pagina_ = nullptr;
    std::string carpeta_, anterior_;
};

TEST_F(Volumen, StepsOfFiveStayWithinTheRangeWithOneClickEach) {
    // The first two cases run into the limits: 98 + 5 = 103 is held at 100 and turns the up button
    // off, 3 - 5 = -2 is held at 0 and turns the down button off. The other two move a full step
    // with both buttons on.
    const struct {
        int antes;
        bool sube;
        int despues;
        bool subir_activo, bajar_activo;
        const char* texto;
    } casos[] = {{98, true, 100, false, true, "100 %"}, {3, false, 0, true, false, "0 %"},
                 {50, true, 55, true, true, "55 %"},   {50, false, 45, true, true, "45 %"}};
    for (const auto& c : casos) {
        g_volumen = c.antes;
        g_sonidos.clear();
        Muestra(false);
        if (c.sube) pagina_->VolumeUp();
        else pagina_->VolumeDown();
        EXPECT_EQ(g_volumen, c.despues) << c.antes;
        EXPECT_EQ(Barra(), c.despues) << c.antes;
        EXPECT_EQ(E("btnVolumeUp")->enabled, c.subir_activo) << c.antes;
        EXPECT_EQ(E("btnVolumeDown")->enabled, c.bajar_activo) << c.antes;
        EXPECT_STREQ(E("btnVolumeIcon")->label.c_str(), c.texto);
        // A step cut short by a limit still clicks once. The assertion also guards the read of the
        // first element below.
        ASSERT_EQ(g_sonidos.size(), 1u) << c.antes;
        EXPECT_NE(g_sonidos[0].find("soundClick"), std::string::npos) << g_sonidos[0];
        Cierra();
    }
}

TEST_F(Volumen, MutedTheKeysChangeNothingAndMuteAgainRestoresTheLevel) {
    g_volumen = 40;
    Muestra(false);
    TPDAUIEngineCommand mute(nullptr, "mute");
    pagina_->OnCommand(mute);
    EXPECT_EQ(g_silencio, 1);
    EXPECT_FALSE(E("btnVolumeUp")->enabled);
    EXPECT_FALSE(E("btnVolumeDown")->enabled);
    EXPECT_EQ(dynamic_cast<TPDAUIEngineElementButton*>(E("btnVolumeIcon"))->pressedLook, 1);
    EXPECT_STRNE(E("btnVolumeIcon")->label.c_str(), "40 %");
    // The direct call goes past the disabled button, so the page itself has to refuse the step,
    // and without a click.
    pagina_->VolumeUp();
    EXPECT_EQ(g_volumen, 40);
    EXPECT_TRUE(g_sonidos.empty());
    pagina_->OnCommand(mute);
    EXPECT_EQ(g_silencio, 0);
    EXPECT_STREQ(E("btnVolumeIcon")->label.c_str(), "40 %");
    EXPECT_TRUE(E("btnVolumeUp")->enabled);
}

TEST_F(Volumen, TheOverlayClosesOneSecondAfterTheLastKeyAndThePageNever) {
    Muestra(true);
    EXPECT_FALSE(E("btnCancel")->visible);
    pagina_->VolumeUp();
    h_->Advance(800);
    EXPECT_EQ(h_->Engine().TopPage(), pagina_);
    // This key comes 800 ms after the first and starts the second afresh. At 1600 ms in all the
    // overlay is still up, 800 ms after its last key; the 400 ms more make 1200 and it closes. The
    // two keys took the level from 50 to 60.
    pagina_->VolumeUp();
    h_->Advance(800);
    EXPECT_EQ(h_->Engine().TopPage(), pagina_);
    EXPECT_EQ(g_volumen, 60);
    h_->Advance(400);
    EXPECT_NE(h_->Engine().TopPage(), pagina_);

    Muestra(false);
    EXPECT_TRUE(E("btnCancel")->visible);
    h_->Advance(3000);
    EXPECT_EQ(h_->Engine().TopPage(), pagina_);
    TPDAUIEngineCommand cancel(nullptr, "cancel");
    pagina_->OnCommand(cancel);
    EXPECT_TRUE(cancel.handled);
    // The page is taken away as the engine runs on, not within the command, so some time passes
    // before the check.
    h_->Advance(100);
    EXPECT_NE(h_->Engine().TopPage(), pagina_);
}

TEST_F(Volumen, ThePageEqualsItsGoldensBothWaysDayAndNight) {
    const struct {
        int w, h;
        const char* tema;
        const char* golden;
    } casos[] = {{480, 640, "green", "pageVolume_480x640_green.png"},
                 {480, 640, "greendark", "pageVolume_480x640_greendark.png"},
                 {800, 480, "green", "pageVolume_800x480_green.png"},
                 {800, 480, "greendark", "pageVolume_800x480_greendark.png"}};
    // Set once for the four pictures, since Muestra does not touch the level.
    g_volumen = 65;
    for (const auto& c : casos) {
        Muestra(false, c.w, c.h, c.tema);
        int w = 0, alto = 0;
        const auto f = h_->Frame(&w, &alto);
        ASSERT_EQ(w, c.w);
        Compara_Con_Golden(f, w, alto, c.golden);
    }
}

}  // namespace
