// The map screen's user controls on the fake seam, painted through the headless harness: the compass
// in its three styles and its timer, the scale bar, the status line with the scale-or-status slider
// and the receiver-state icon.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/controls/brujula.h"
#include "app/controls/controles_basicos.h"
#include "app/controls/escala_mapa.h"
#include "app/tests/motor_campos.h"
#include "ui/harness/golden_gtest.h"
#include "ui/elements/image/image_box.h"
#include "ui/elements/slider/slider_box.h"
#include "ui/elements/widgets/progress_bar.h"

namespace {

class ControlesMapa : public PruebaControles {
  protected:
    void Muestra_Mapa(int w = 480, int alto = 640, const char* tema = "green") {
        Muestra(w, alto, tema, "controles_mapa");
    }
    // Coordinates are those of the whole surface, stored row by row, and must lie inside it. The
    // result is an RGB565 value, to be compared with Rgb565 of a colour. A frame is fetched at
    // each call, so a change shows only after it has been painted.
    uint16_t Pixel(int x, int y) {
        int w = 0, alto = 0;
        const auto f = h_->Frame(&w, &alto);
        return f[static_cast<size_t>(y) * w + x];
    }
};

TEST_F(ControlesMapa, TheCompassStyleFollowsItsSize) {
    motor_.Pon(47, 0, "0");
    Muestra_Mapa();
    // The three controls of the page differ in size and get the same heading, so the size alone
    // leads each to its style.
    const struct {
        const char* id;
        TUserControlCompass::TEstilo estilo;
    } casos[] = {{"rosa", TUserControlCompass::kRosa},
                 {"esfera", TUserControlCompass::kEsfera},
                 {"cinta", TUserControlCompass::kCinta}};
    for (const auto& c : casos) {
        auto* b = Busca<TUserControlCompass>(c.id);
        ASSERT_NE(b, nullptr) << c.id;
        EXPECT_EQ(b->Estilo(), c.estilo) << c.id;
    }
}

TEST_F(ControlesMapa, WithOnlyTheTapeInTheSkinEverySizePaintsTheTape) {
    // The pictures of the other two styles are deleted from the test's own folder before the page
    // is shown, so every control, whatever its size, has only the tape left to draw with.
    for (const char* b : {"commonCompas", "commonCompas3Background", "commonCompas3Foreground"})
        std::filesystem::remove(std::filesystem::path(carpeta_) / "symbols" / "skins" / "default" / (std::string(b) + ".png"));
    motor_.Pon(47, 0, "0");
    Muestra_Mapa();
    for (const char* id : {"rosa", "esfera", "cinta"}) {
        auto* b = Busca<TUserControlCompass>(id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(b->Estilo(), TUserControlCompass::kCinta) << id;
    }
}

TEST_F(ControlesMapa, TheRoseTurnsItsLettersWithTheHeading) {
    // Screen y grows downwards, so -1 in a y column means above the centre. At heading 90 the
    // north letter (0) has moved to the left and the east letter (1) to the top: the letters turn
    // against the heading.
    const struct {
        double rumbo;
        int n_dx, n_dy, e_dx, e_dy;  // signs of each letter's offset from the rose's centre
    } casos[] = {{0, 0, -1, 1, 0}, {90, -1, 0, 0, -1}, {180, 0, 1, -1, 0}};
    for (const auto& c : casos) {
        motor_.Pon(47, c.rumbo, "");
        Muestra_Mapa();
        auto* b = Busca<TUserControlCompass>("rosa");
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->Estilo(), TUserControlCompass::kRosa);
        const TRectIG r = b->GetScreenRect();
        const TPointIG centro(r.left + r.Width() / 2, r.top + r.Height() / 2 + 1);
        // Offsets of up to two pixels count as zero, so the rounding of a letter's position on an
        // axis does not turn into a direction.
        auto signo = [](int v) { return v > 2 ? 1 : v < -2 ? -1 : 0; };
        EXPECT_EQ(signo(b->Letra(0).x - centro.x), c.n_dx) << c.rumbo;
        EXPECT_EQ(signo(b->Letra(0).y - centro.y), c.n_dy) << c.rumbo;
        EXPECT_EQ(signo(b->Letra(1).x - centro.x), c.e_dx) << c.rumbo;
        EXPECT_EQ(signo(b->Letra(1).y - centro.y), c.e_dy) << c.rumbo;
        // The rose of 96 pixels in a 100-pixel control: radius 48 - 9, letters at full size.
        EXPECT_EQ(b->Tam_Letras(), 18);
        // "N" is red wherever it stands.
        int rojos = 0;
        // The square of 17 by 17 pixels round the letter's position is searched for the exact red.
        // Softened edge pixels do not match, which is why a small minimum is enough.
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx) rojos += Pixel(b->Letra(0).x + dx, b->Letra(0).y + dy) == Rgb565(0xFF0000);
        EXPECT_GT(rojos, 5) << c.rumbo;
    }
}

TEST_F(ControlesMapa, TheTapeMovesOnePixelPerDegreeAndWrapsRound) {
    motor_.Pon(47, 0, "");
    Muestra_Mapa();
    auto* b = Busca<TUserControlCompass>("cinta");
    ASSERT_NE(b, nullptr);
    // The tape's left edge at heading 0 is the reference for the two later checks, so the test
    // does not depend on where the layout puts the control.
    const int norte = b->Cinta_Izquierda();
    const TRectIG r = b->GetScreenRect();
    // North, red on the tape, in the middle of the control.
    const int medio = r.left + r.Width() / 2;
    int rojos_medio = 0;
    // Columns within 8 pixels of the middle are enough to hold the north letter, and its red is
    // not the marks' green that is counted further down.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = medio - 8; x <= medio + 8; ++x) rojos_medio += Pixel(x, y) == Rgb565(0xC62828);
    EXPECT_GT(rojos_medio, 10);
    motor_.Pon(47, 90, "");
    // Only the field changes and the same page is painted again, so the pointer to the control
    // stays good for the whole test.
    Repinta();
    EXPECT_EQ(b->Cinta_Izquierda(), norte - 90);
    // At 179 degrees the tape's end is left of the middle; its start, drawn again, fills the right.
    motor_.Pon(47, 179, "");
    Repinta();
    EXPECT_EQ(b->Cinta_Izquierda(), norte - 179);
    int marcas = 0;
    // Looks at 150 columns to the right of the middle, where the tape's first drawing has run out
    // at this heading. Without the second drawing there would be no green marks there.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = medio + 20; x < medio + 170; ++x) marcas += Pixel(x, y) == Rgb565(0x1B5E20);
    EXPECT_GT(marcas, 20);
}

TEST_F(ControlesMapa, TheCompassTimerRepaintsAStillHeadingEvery16TicksAndATurnAtOnce) {
    motor_.Pon(47, 0, "");
    Muestra_Mapa();
    auto* b = Busca<TUserControlCompass>("esfera");
    ASSERT_NE(b, nullptr);
    // A change of 3 degrees counts as still and waits for the sixteenth tick, while the later
    // change from 3 to 9 is a turn and is painted on the next tick.
    motor_.Pon(47, 3, "");
    for (int i = 0; i < 15; ++i) b->OnTimer();
    // Lets a requested paint happen before the check; without it the old heading would prove
    // nothing about the fifteen ticks.
    h_->Pump();
    EXPECT_EQ(b->Rumbo_Pintado(), 0);
    b->OnTimer();
    h_->Pump();
    EXPECT_EQ(b->Rumbo_Pintado(), 3);
    motor_.Pon(47, 9, "");
    b->OnTimer();
    h_->Pump();
    EXPECT_EQ(b->Rumbo_Pintado(), 9);
}

TEST_F(ControlesMapa, TheScaleBarIsCutInFourCellsInTwoChequeredRows) {
    // Every entry is set alike, so the result does not depend on which profile is in use.
    Config_EscribeString("Vistas", "Map_Scale_Roler", "1,1,1,1,1,1,1,1");
    motor_.escala = 203;
    motor_.escala_texto = "500 m";
    Muestra_Mapa();
    auto* e = Busca<TUserControlMapScale>("escala");
    ASSERT_NE(e, nullptr);
    const TRectIG b = e->Barra();
    // A quarter of 203 is 50 in whole pixels, which leaves 3 over. The last case of the table
    // reads pixel 200 and expects the colours of pixel 152, so the leftover pixels belong to the
    // fourth cell and do not start a fifth.
    ASSERT_EQ(b.Width(), 203);
    EXPECT_EQ(b.right, e->GetScreenRect().right - e->padding.right);
    const uint16_t gris = Rgb565(0x282828), verde = Rgb565(0x1B5E20);
    // Two pixels in from the top and the bottom, so that each reading falls in a different one of
    // the two rows.
    const int y1 = b.top + 2, y2 = b.bottom - 2;
    const struct {
        int x;
        uint16_t arriba, abajo;
    } casos[] = {{b.left + 2, gris, verde}, {b.left + 52, verde, gris}, {b.left + 102, gris, verde},
                 {b.left + 152, verde, gris}, {b.left + 200, verde, gris}};
    for (const auto& c : casos) {
        EXPECT_EQ(Pixel(c.x, y1), c.arriba) << c.x - b.left;
        EXPECT_EQ(Pixel(c.x, y2), c.abajo) << c.x - b.left;
    }
    // No scale role for the profile: not even the background.
    Config_EscribeString("Vistas", "Map_Scale_Roler", "0,0,0,0,0,0,0,0");
    Repinta();
    EXPECT_EQ(Pixeles(e, 0x1B5E20), 0);
    // The stored bar is emptied too, so a caller does not go on reading the width of the last bar
    // drawn.
    EXPECT_EQ(e->Barra().Width(), 0);
}

TEST_F(ControlesMapa, TheStatusShowsBusyTextStatusOrTaskProgress) {
    // The rows follow the order of choice. States 23 and 279 win with the busy text and a bar of
    // 25, even with a task at 100. Next comes the status text, with its own value or 25 when that
    // is 0, so "Loading" gives 40 and "Ready" gives 25. The task's progress is last, and with
    // nothing to tell Update returns false.
    const struct {
        int estado;
        const char* texto_estado;
        double valor_estado;
        double tarea;
        const char* esperado;
        int progreso;
    } casos[] = {{23, "", 0, 0, "{J27}", 25},         {279, "", 0, 100, "{J27}", 25},
                 {0, "Loading", 40, 0, "Loading", 40}, {0, "Ready", 0, 0, "Ready", 25},
                 {0, "", 0, 60, "60 %", 60},          {0, "", 0, 0, "", 0}};
    Muestra_Mapa();
    auto* s = Busca<TUserControlMapStatus>("situacion");
    ASSERT_NE(s, nullptr);
    auto* etiqueta = s->FindElementByName("lblValue", false);
    auto* barra = dynamic_cast<TPDAUIEngineElementProgressBar*>(s->FindElementByName("pgbProgressBar", false));
    ASSERT_TRUE(etiqueta && barra);
    for (const auto& c : casos) {
        motor_.Pon(2205, c.estado, "");
        motor_.Pon(2206, c.valor_estado, c.texto_estado);
        // The text stays "60 %" even where the task is 0, so the last row shows that it is the
        // zero value, not an empty text, that silences the task. All three fields are written each
        // time because the page is reused.
        motor_.Pon(2103, c.tarea, "60 %");
        EXPECT_EQ(s->Update(), *c.esperado != 0) << c.estado;
        EXPECT_STREQ(etiqueta->label.c_str(), h_->Engine().TranslateText(DString(c.esperado)).c_str()) << c.estado;
        EXPECT_EQ(barra->value, c.progreso) << c.estado;
    }
}

TEST_F(ControlesMapa, TheScaleCornerSlidesToTheStatusWhileItHasATextAndBack) {
    motor_.escala = 100;
    Muestra_Mapa();
    auto* c = Busca<TUserControlMapScaleOrStatus>("escalaOEstado");
    ASSERT_NE(c, nullptr);
    auto* s = dynamic_cast<TPDAUIEngineElementSliderBox*>(c->FindElementByName("boxSliderBox", false));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->CurrentIndex(), 0);
    motor_.Pon(2206, 0, "Indexing");
    // Repeated paints with the text still there must leave the slider on the status, neither going
    // back nor moving on. Each 600 ms gives the slide time to end before the index is read.
    for (int i = 0; i < 3; ++i) {
        Repinta();
        h_->Advance(600);
        EXPECT_EQ(s->CurrentIndex(), 1) << i;
    }
    motor_.Pon(2206, 0, "");
    Repinta();
    h_->Advance(600);
    EXPECT_EQ(s->CurrentIndex(), 0);
}

TEST_F(ControlesMapa, TheStateIconShowsThePictureOfTheReceiversState) {
    // The state is cut to a whole number, not rounded, so 5.7 shows picture 5, and a negative
    // state shows picture 0.
    const struct {
        double estado;
        int imagen;
    } casos[] = {{-3, 0}, {0, 0}, {5.7, 5}, {6, 6}};
    for (const auto& c : casos) {
        motor_.Pon(330, c.estado, "");
        Muestra_Mapa();
        auto* e = Busca<TUserControlSatellites>("estado");
        ASSERT_NE(e, nullptr);
        auto* l = dynamic_cast<TPDAUIEngineElementImageList*>(e->FindElementByName("imlSatellite", false));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->selectedIndex, c.imagen) << c.estado;
    }
}

}  // namespace

namespace {

// The map controls' look in the default skin, both ways, by day and by night.
TEST_F(ControlesMapa, TheMapControlsEqualTheirGoldensBothWaysDayAndNight) {
    const struct {
        int w, h;
        const char* tema;
        const char* golden;
    } casos[] = {{480, 640, "green", "controles_mapa_480x640_green.png"},
                 {480, 640, "greendark", "controles_mapa_480x640_greendark.png"},
                 {800, 480, "green", "controles_mapa_800x480_green.png"},
                 {800, 480, "greendark", "controles_mapa_800x480_greendark.png"}};
    motor_.Pon(47, 30, "30");
    motor_.Pon(313, 60, "60");
    motor_.Pon(330, 5, "5");
    motor_.escala = 150;
    motor_.escala_texto = "200 m";
    // A task under way gives the status a text, so the scale corner slides over to it; the long
    // wait in the loop lets that slide finish, or the picture would depend on the moment it was
    // taken.
    motor_.Pon(2103, 40, "Indexing 40 %");
    for (const auto& c : casos) {
        Muestra_Mapa(c.w, c.h, c.tema);
        // The scale corner's slide to the status, over.
        h_->Advance(2000);
        int w = 0, alto = 0;
        const auto f = h_->Frame(&w, &alto);
        ASSERT_EQ(w, c.w);
        Compara_Con_Golden(f, w, alto, c.golden);
    }
}

}  // namespace
