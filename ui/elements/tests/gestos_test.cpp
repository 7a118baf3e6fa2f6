// The fixture page on a headless 240 x 320 screen, driven as a user would: taps and keys on the
// buttons, drags and flicks over the scroll box of thirty labels.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/elements/box/autohide_box.h"
#include "ui/elements/button/button.h"
#include "ui/elements/scroll/vscrollbar.h"
#include "ui/elements/tests/elementos_prueba.h"

namespace {

class UiGestos : public UiElementosBase {
  protected:
    void SetUp() override {
        UiElementosBase::SetUp();
        Arranca();
        pagina = h->MuestraLayout("elemtest");
        lista = dynamic_cast<TPDAUIEngineElementBox*>(pagina->FindElementByName("lista", true));
        ASSERT_NE(lista, nullptr);
        barra = lista->ScrollBar();
        ASSERT_NE(barra, nullptr);
        ASSERT_TRUE(barra->visible);
        ASSERT_EQ(barra->modo, kScrollIScroll);
        ASSERT_EQ(barra->pageSize, 211);
        ASSERT_EQ(barra->maximum, 391);
        pagina->comandos.clear();
    }
    int Cuenta(const char* c) { return static_cast<int>(std::count(pagina->comandos.begin(), pagina->comandos.end(), c)); }
    // Lets an animation of the bar run to its end, painting as the window would.
    void Anima() {
        for (int i = 0; i < 200 && barra->animacion != kAnimNinguna; ++i) {
            h->Advance(10);
            E().Repaint(1);
            h->Pump();
        }
    }
    TPaginaLayout* pagina = nullptr;
    TPDAUIEngineElementBox* lista = nullptr;
    TPDAUIEngineElementVScrollBar* barra = nullptr;
};

}  // namespace

TEST_F(UiGestos, ATapOnOkReachesTheCommandsAndEnterRaisesOnKeyUp) {
    h->Tap(60, 252);
    EXPECT_EQ(pagina->comandos, std::vector<std::string>{"ok"});
    // Released outside: no command.
    h->Press(60, 252);
    h->Release(200, 20);
    EXPECT_EQ(Cuenta("ok"), 1);
    auto* ok = pagina->FindElementByName("btnOk", true);
    pagina->SetFocus(ok, 1);
    h->Window().Entrada_Tecla(13, true);
    h->Pump();
    EXPECT_EQ(Cuenta("ok"), 1);
    EXPECT_EQ(ok->pressed, 1);
    h->Window().Entrada_Tecla(13, false);
    h->Pump();
    EXPECT_EQ(Cuenta("ok"), 2);
    EXPECT_EQ(ok->pressed, 0);
    // A disabled button raises nothing.
    h->Tap(180, 282);
    EXPECT_EQ(Cuenta("off"), 0);
}

TEST_F(UiGestos, ARepeatingButtonRaisesOnEveryIntervalThenTheEndCommand) {
    h->Press(60, 282);
    for (int i = 0; i < 100 && Cuenta("more") < 3; ++i) h->Advance(10);
    EXPECT_EQ(Cuenta("more"), 3);
    h->Release(60, 282);
    EXPECT_EQ(pagina->comandos, (std::vector<std::string>{"more", "more", "more", "moreEnd"}));
    // Shorter than one interval: one command on release, then the end.
    pagina->comandos.clear();
    h->Tap(60, 282);
    EXPECT_EQ(pagina->comandos, (std::vector<std::string>{"more", "moreEnd"}));
}

TEST_F(UiGestos, DragsOfFifteenPixelsDoNotScrollAndTheSixteenthStarts) {
    h->Press(100, 150);
    h->Move(100, 135);
    EXPECT_EQ(barra->position, 0);
    h->Release(100, 135);
    EXPECT_EQ(barra->position, 0);
    EXPECT_EQ(barra->animacion, kAnimNinguna);
    h->Press(100, 150);
    h->Move(100, 134);
    EXPECT_EQ(barra->position, 16);
    EXPECT_TRUE(barra->IsScrollInProgress());
}

TEST_F(UiGestos, FlicksMoveByAPageOrToTheEndAndASlowGestureStopsWhereItWasLeft) {
    struct {
        const char* caso;
        int desde, hasta;
        unsigned espera;  // ms between the press and the move, and again before the release
        int final;
    } casos[] = {
        // 100 px fast: a page flick to the start plus the page less 60 (211 - 60).
        {"flick 100", 200, 100, 0, 151},
        // 150 px and more, fast: to the end (391 - 211).
        {"flick 150", 200, 50, 0, 180},
        // Longer than 500 ms: it stays where the finger left it.
        {"600 ms", 200, 150, 300, 50},
    };
    for (const auto& c : casos) {
        lista->SetVScrollPosition(0);
        h->Press(100, c.desde);
        if (c.espera) h->Advance(c.espera);
        h->Move(100, c.hasta);
        if (c.espera) h->Advance(c.espera);
        EXPECT_EQ(barra->position, c.desde - c.hasta) << c.caso;
        // The headless window paints the animation's frames as they are asked for.
        h->Release(100, c.hasta);
        Anima();
        EXPECT_EQ(barra->position, c.final) << c.caso;
        EXPECT_FALSE(pagina->IsAnimating()) << c.caso;
        // A drag raises no click on the label it started on.
        EXPECT_TRUE(pagina->comandos.empty()) << c.caso;
    }
}

TEST_F(UiGestos, TheAutoHideBoxHidesWhenItsTimerFires) {
    auto* aviso = dynamic_cast<TPDAUIEngineElementAutoHideBox*>(pagina->FindElementByName("aviso", true));
    ASSERT_NE(aviso, nullptr);
    EXPECT_FALSE(aviso->visible);
    EXPECT_EQ(aviso->timerInterval, 500u);
    aviso->visible = true;
    aviso->StartTimer();
    h->Advance(300);
    EXPECT_TRUE(aviso->visible);
    h->Advance(400);
    EXPECT_FALSE(aviso->visible);
    EXPECT_FALSE(aviso->timerRegistered);
}
