// The status page on the fake engine seam through the headless harness: the battery, volume,
// brightness and reception bars with their texts, and the track log's buttons by command 202.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/pages/page_main.h"
#include "app/pages/page_satellites.h"
#include "app/pages/page_status.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "app/tests/carpeta_paginas.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "settings/units/unidades.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/harness/golden_gtest.h"
#include "ui/harness/ui_harness.h"

namespace fs = std::filesystem;

namespace {

// Engine double whose field readings come from a map the test fills. A test sets a reading with
// Pon before it opens the page, and can change it between two openings.
class TMotorEstado : public TMotorFalso {
  public:
    // A field that nobody set answers false and leaves v as it was, so the page meets a missing
    // reading and not a zero. The two flags make no difference here.
    bool Val_Campo(int campo, TValCampo& v, bool, bool) override {
        const auto i = campos.find(campo);
        if (i == campos.end()) return false;
        v = i->second;
        return true;
    }
    // The value is kept as a double whatever the field is, and a second Pon for the same field
    // replaces the first, which lets the case loops reuse field 98 or 363.
    void Pon(int campo, double valor) {
        TValCampo v;
        v.SetDouble(valor);
        campos[campo] = v;
    }
    // Commands other than 202 read as off, whatever grabando says.
    bool EstadoComanda(int c) override { return c == 202 && grabando; }
    std::map<int, TValCampo> campos;
    bool grabando = false;
};

// What the harness's engine reports of the sound and the screen.
int g_volumen = 40, g_silencio = 0, g_brillo = -1;

// The fixture builds the application once per test, but a new harness and a new status page at
// each Muestra. The page reads settings and readings while it opens, so a test writes them first
// and calls Muestra afterwards.
class Estado : public ::testing::Test {
  protected:
    // The settings and the three globals outlive a test, so each one that a test here alters is
    // written again before the application is built.
    void SetUp() override {
        ASSERT_TRUE(Prepara_Carpeta_Paginas("estado_", carpeta_, anterior_));
        Config_EscribeInt("General", "BatteryType", 0);
        Config_EscribeInt("Windows", "UIBrightness", 0);
        Config_EscribeBool("Windows", "UIPageStatusHideTrackLogButtons", false);
        Config_EscribeInt("TiempoReal", "Modo_Intervalo_Grabacion", 0);
        // The units are global too: the first test that needs them creates them and the later ones
        // find them there.
        if (!Unidades()) Crea_Unidades();
        g_volumen = 40, g_silencio = 0, g_brillo = -1;
        motor_.Pon(98, 80);
        motor_.Pon(363, 67);
        TOpcionesApp o;
        app_ = std::make_unique<TZelnorAppWinCE>(motor_, fabrica_, o);
    }
    // The order matters: the harness holds app_.get() in its callbacks and the page holds a
    // reference to the application, so both go before app_, and the folder is given back last.
    void TearDown() override {
        Cierra();
        app_.reset();
        Config_EscribeInt("Windows", "UIBrightness", 1);
        Libera_Carpeta_Paginas(carpeta_, anterior_);
    }
    // The pages shown on the harness go as at the shut-down, before the harness.
    void Cierra() {
        // A test may have closed the harness itself, as the case loops do, so a second call finds
        // h_ null and does nothing.
        if (h_) Cierra_Paginas(h_->Engine());
        h_.reset();
    }
    // Opens the page on a fresh harness of the given size and theme. It closes the former harness
    // first, so it can be called again within a test; the skin is asked for in landscape when the
    // width exceeds the height, as in 800x480.
    void Muestra(int w = 480, int alto = 640, const char* tema = "green") {
        Cierra();
        h_ = std::make_unique<UiHarness>(w, alto);
        std::string error;
        ASSERT_TRUE(h_->CargaSkin(carpeta_ + "/symbols/skins", "default", tema, 1.0f, w > alto, false, error)) << error;
        TPDAUIEngine& e = h_->Engine();
        e.shuttingDown = 0;
        e.callbacks.usuario = app_.get();
        // These callbacks ignore their pointer and read the globals at each call, so a test can
        // change the volume while the page is open and see whether the page asks again.
        e.callbacks.getVolume = [](void*) { return g_volumen; };
        e.callbacks.getMute = [](void*) { return g_silencio; };
        e.callbacks.getBrightness = [](void*) { return g_brillo; };
        // The page beneath has to be shown first, so that the status page ends on top of it.
        if (debajo_) h_->Engine().ShowPage(debajo_, nullptr);
        pagina_ = new TPageStatus(*app_);
        h_->Engine().ShowPage(pagina_, nullptr);
        h_->Pump();
        EXPECT_TRUE(h_->Mensajes().empty()) << (h_->Mensajes().empty() ? "" : h_->Mensajes()[0]);
    }
    TPDAUIEngineElement* E(const char* n) { return pagina_->FindElementByName(n, false); }
    // The -999 stands for a missing bar or an element of another type; no case expects it, so a
    // wrong name can't pass as an empty bar.
    int Valor(const char* n) {
        auto* b = dynamic_cast<TPDAUIEngineElementProgressBar*>(E(n));
        return b ? b->value : -999;
    }
    // The "?" keeps a missing label apart from a label that is there with an empty text, which
    // several cases expect.
    std::string Texto(const char* n) { return E(n) ? E(n)->label.c_str() : "?"; }

    TMotorEstado motor_;
    TFabricaGrabadora fabrica_;
    std::unique_ptr<TZelnorAppWinCE> app_;
    std::unique_ptr<UiHarness> h_;
    // Good only from a Muestra to the next Cierra; each Muestra makes another page.
    TPageStatus* pagina_ = nullptr;
    TPDAUIEngineElementPage* debajo_ = nullptr;
    std::string carpeta_, anterior_;
};

TEST_F(Estado, TheBatteryBarAndTextFollowFieldNinetyEight) {
    // An unknown level (255) fills the bar, which keeps to its maximum, and shows no text.
    const struct {
        double campo;
        int barra;
        const char* texto;
        // The bar and the text part ways at the ends: 255 gives a full bar with no text, and -1
        // gives an empty bar with "1 %", the sign dropped. Of these four levels only -1 and 0
        // animate the bar.
        bool animada;
    } casos[] = {{80, 80, "80 %", false}, {255, 100, "", false}, {-1, 0, "1 %", true}, {0, 0, "0 %", true}};
    for (const auto& c : casos) {
        motor_.Pon(98, c.campo);
        Muestra();
        EXPECT_EQ(Valor("pgbBattery"), c.barra) << c.campo;
        EXPECT_EQ(Texto("lblBattery"), c.texto) << c.campo;
        EXPECT_EQ(E("pgbBattery")->timerRegistered, c.animada) << c.campo;
        Cierra();
    }
    // Written before Muestra, since the page that opens next is the one that has to hide its
    // battery box.
    Config_EscribeInt("General", "BatteryType", 1);
    Muestra();
    EXPECT_FALSE(E("boxBattery")->visible);
}

TEST_F(Estado, ReceptionIsClampedAndVolumeBrightnessAndMuteShow) {
    const struct {
        double recepcion;
        int volumen, silencio, brillo;
        int barra_r;
        const char *texto_r, *texto_v, *texto_b;
        // Reception is held to 0..100 and cut, not rounded: 130 gives 100, -5 gives 0 and 67.9
        // gives 67. A brightness of -1 and one of 0 both leave the bar at 0; only the text tells
        // them apart, empty against "0 %".
        int barra_b;
    } casos[] = {{130, 40, 0, -1, 100, "100 %", "40 %", "", 0},
                 {-5, 0, 1, 70, 0, "0 %", "0 %", "70 %", 70},
                 {67.9, 100, 0, 0, 67, "67 %", "100 %", "0 %", 0}};
    for (const auto& c : casos) {
        motor_.Pon(363, c.recepcion);
        g_volumen = c.volumen, g_silencio = c.silencio, g_brillo = c.brillo;
        Muestra();
        EXPECT_EQ(Valor("pgbSatellite"), c.barra_r) << c.recepcion;
        EXPECT_EQ(Texto("lblSatellite"), c.texto_r) << c.recepcion;
        EXPECT_EQ(Valor("pgbVolume"), c.volumen);
        EXPECT_EQ(Texto("lblVolume"), c.texto_v);
        EXPECT_EQ(E("imgVolumeMuted")->visible, c.silencio != 0);
        EXPECT_TRUE(E("boxBrightness")->visible);
        EXPECT_EQ(Valor("pgbBrightness"), c.barra_b);
        EXPECT_EQ(Texto("lblBrightness"), c.texto_b);
        Cierra();
    }
    // The default brightness setting leaves the brightness to the system.
    Config_EscribeInt("Windows", "UIBrightness", 1);
    Muestra();
    EXPECT_FALSE(E("boxBrightness")->visible);
}

TEST_F(Estado, TheTrackButtonsFollowCommandTwoHundredTwoAndSendItOnlyToChangeIt) {
    const struct {
        bool grabando;
        const char* comando;
        const char* enviado;  // null: nothing sent
    } casos[] = {{false, "trackRecord", "elem 202 1 -1"}, {true, "trackRecord", nullptr},
                 {true, "trackPause", "elem 202 0 -1"}, {false, "trackPause", nullptr}};
    for (const auto& c : casos) {
        motor_.grabando = c.grabando;
        // Cleared before the page opens, so a command sent merely by opening it would also be
        // counted against the case.
        motor_.llamadas.clear();
        Muestra();
        EXPECT_EQ(E("btnTrackRecord")->pressed, c.grabando ? 1 : 0);
        EXPECT_EQ(E("btnTrackPause")->pressed, c.grabando ? 0 : 1);
        TPDAUIEngineCommand cmd(nullptr, c.comando);
        pagina_->OnCommand(cmd);
        EXPECT_TRUE(cmd.handled);
        if (c.enviado) {
            // The size is asserted first because the next line reads element 0.
            ASSERT_EQ(motor_.llamadas.size(), 1u) << c.comando;
            EXPECT_EQ(motor_.llamadas[0], c.enviado);
        } else {
            // The message is built only when the check fails, that is when the list has an element
            // 0 to print.
            EXPECT_TRUE(motor_.llamadas.empty()) << c.comando << " " << motor_.llamadas[0];
        }
        Cierra();
    }
    // With this mode at 3 both buttons are still there but disabled; the other setting, further
    // down, hides their whole box.
    Config_EscribeInt("TiempoReal", "Modo_Intervalo_Grabacion", 3);
    Muestra();
    EXPECT_FALSE(E("btnTrackRecord")->enabled);
    EXPECT_FALSE(E("btnTrackPause")->enabled);
    Config_EscribeBool("Windows", "UIPageStatusHideTrackLogButtons", true);
    Muestra();
    EXPECT_FALSE(E("boxTrack")->visible);
    Config_EscribeBool("Windows", "UIPageStatusHideTrackLogButtons", false);
}

TEST_F(Estado, OverAnotherPageBothWaysBackAreOfferedAndTheTimerRefreshes) {
    debajo_ = new TPageSatellites(*app_);
    Muestra();
    // Forgotten once shown, so that another Muestra in this test would not show the same page
    // object again.
    debajo_ = nullptr;
    EXPECT_TRUE(E("btnMap")->visible);
    EXPECT_TRUE(E("btnCancel")->visible);
    g_volumen = 75;
    // No command is sent between the change of volume and the check, so only the page's own timer
    // can bring the 75 into the label.
    h_->Advance(1100);
    EXPECT_EQ(Texto("lblVolume"), "75 %");
    TPDAUIEngineCommand sat(nullptr, "showPageSatellites");
    pagina_->OnCommand(sat);
    EXPECT_TRUE(sat.handled);
    TPDAUIEngineCommand otra(nullptr, "nothing");
    pagina_->OnCommand(otra);
    EXPECT_FALSE(otra.handled);
}

TEST_F(Estado, ThePageEqualsItsGoldensBothWaysDayAndNight) {
    const struct {
        int w, h;
        const char* tema;
        const char* golden;
    } casos[] = {{480, 640, "green", "pageStatus_480x640_green.png"},
                 {480, 640, "greendark", "pageStatus_480x640_greendark.png"},
                 {800, 480, "green", "pageStatus_800x480_green.png"},
                 {800, 480, "greendark", "pageStatus_800x480_greendark.png"}};
    // Set before the loop because the four images share them: brightness at 60 and the sound
    // muted. The other readings are those of SetUp.
    g_brillo = 60;
    g_silencio = 1;
    for (const auto& c : casos) {
        Muestra(c.w, c.h, c.tema);
        int w = 0, alto = 0;
        const auto f = h_->Frame(&w, &alto);
        // The frame's size is checked before the comparison, so a harness of the wrong size is
        // reported as such and not as a difference of pixels.
        ASSERT_EQ(w, c.w);
        Compara_Con_Golden(f, w, alto, c.golden);
    }
}

}  // namespace
