// The track bar on a headless screen: taps, drags, wandering presses and keys, and where its thumb
// and its percentage stand for a value.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/elements/tests/elementos_prueba.h"
#include "ui/elements/trackbar/trackbar.h"

namespace {

// Both pointers are borrowed from the page that MuestraLayout returns, so no test deletes them.
class UiPista : public UiElementosBase {
  protected:
    void SetUp() override {
        UiElementosBase::SetUp();
        Arranca();
        pagina = h->MuestraLayout("trackbartest");
        pista = dynamic_cast<TPDAUIEngineElementTrackBar*>(pagina->FindElementByName("pista", true));
        ASSERT_NE(pista, nullptr);
        // Whatever was raised while the page came up is dropped, so that a test counts just its
        // own commands.
        pagina->comandos.clear();
    }
    TPaginaLayout* pagina = nullptr;
    TPDAUIEngineElementTrackBar* pista = nullptr;
};

}  // namespace

TEST_F(UiPista, PressesRaiseOnceForATapFollowTheDragAndStopWhenTheyWander) {
    struct Paso {
        int x, y;
    };
    struct Caso {
        const char* nombre;
        std::vector<Paso> camino;  // press, moves, release (screen points)
        int valor;
        int comandos;
    };
    // The track is 200 pixels from x 10: a value of 40 sits at x 90.
    const std::vector<Caso> casos = {
        {"a tap moving 30 px", {{90, 20}, {120, 20}, {120, 20}}, 40, 1},
        {"a drag", {{90, 20}, {125, 20}, {160, 20}, {160, 20}}, 75, 2},
        {"wandering 6 px above before moving", {{90, 20}, {95, 3}, {190, 20}, {190, 20}}, 40, 1},
        {"a drag beyond the end", {{90, 20}, {150, 20}, {400, 60}, {400, 60}}, 100, 2},
    };
    // From the press at x 90, a move of 30 pixels leaves the value alone and one of 35 starts a
    // drag; its release at x 160 gives (160 - 10) / 2 = 75. A tap raises one command and a drag
    // two.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The previous case leaves its own value behind, 75 after the drag, so each one starts
        // again from 40.
        pista->value = 40;
        pagina->comandos.clear();
        h->Press(c.camino.front().x, c.camino.front().y);
        // The last point is left to the release: a path of three points has one move.
        for (size_t i = 1; i + 1 < c.camino.size(); ++i) h->Move(c.camino[i].x, c.camino[i].y);
        h->Release(c.camino.back().x, c.camino.back().y);
        EXPECT_EQ(pista->value, c.valor);
        EXPECT_EQ(static_cast<int>(pagina->comandos.size()), c.comandos);
        EXPECT_EQ(pista->pressed, 0);
    }
    // A bar that does not own the release raises nothing.
    h->Tap(100, 60);
    // The last drag's commands are still in the list, so the name is counted and not the size.
    EXPECT_EQ(std::count(pagina->comandos.begin(), pagina->comandos.end(), "apagada"), 0);
}

TEST_F(UiPista, KeysStepInsideTheRangeAndStillRaise) {
    pagina->SetFocus(pista, 1);
    pista->value = 5;
    // The first press takes 5 to 0; the second can go no lower but still raises, so four keys make
    // four commands.
    h->Key(37);
    EXPECT_EQ(pista->value, 0);
    h->Key(37);
    EXPECT_EQ(pista->value, 0);
    pista->value = 95;
    h->Key(39);
    h->Key(39);
    EXPECT_EQ(pista->value, 100);
    EXPECT_EQ(pagina->comandos.size(), 4u);
}

TEST_F(UiPista, TheThumbAndThePercentageStandForTheValue) {
    struct Caso {
        int minimo, maximo, valor;
        int desplazamiento;
        const char* texto;
    };
    // 15 in 10 .. 20 is half way, so 5 / 10 of 200 pixels is 100. Values outside are held at the
    // ends: 250 counts as 100 and -3 as 0. An empty range (7 .. 7) and a crossed one (9 .. 3)
    // stand at 0.
    const Caso casos[] = {{10, 20, 15, 100, "50 %"}, {0, 100, 250, 200, "100 %"}, {0, 100, -3, 0, "0 %"},
                          {7, 7, 7, 0, "0 %"},       {9, 3, 5, 0, "0 %"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        pista->minimumValue = c.minimo;
        pista->maximumValue = c.maximo;
        pista->value = c.valor;
        // The value is checked after a paint, which must not leave -3 below the minimum.
        E().Repaint(1);
        h->Pump();
        EXPECT_EQ(pista->Desplazamiento(), c.desplazamiento);
        EXPECT_STREQ(pista->TextoPorcentaje().c_str(), c.texto);
        EXPECT_GE(pista->value, std::min(c.minimo, c.maximo));
    }
}
