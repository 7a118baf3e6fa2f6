// The dialog pages of the default skin against their goldens at 480 x 640 and 800 x 480, shown by
// the application over a page beneath: a question box and a countdown box, the loading page at
// 40 %, the text viewer and the advice page.
#include <gtest/gtest.h>

#include "app/dialogs/page_loading.h"
#include "app/dialogs/page_message_box.h"
#include "app/dialogs/page_viewers.h"
#include "app/tests/dialogos_prueba.h"
#include "base/monitors/monitor_proc.h"
#include "ui/harness/golden_gtest.h"

namespace {

// Draws the application's dialog pages at two screen sizes and compares each frame with a stored
// picture. The size and the file suffix of a case travel together in one parameter: the fixture
// hands the size to its base through Tamanyo, and the tests end the picture's name with the
// suffix. Where a test shows two pages, it closes the first and lets time pass before it opens the
// second, so that each frame shows one dialog.
struct Pantalla_ {
    int w, h;
    const char* sufijo;
};

class DialogosPantalla : public Dialogos, public ::testing::WithParamInterface<Pantalla_> {
  protected:
    void Tamanyo(int& w, int& h) override {
        w = GetParam().w;
        h = GetParam().h;
    }
};

INSTANTIATE_TEST_SUITE_P(Ambas, DialogosPantalla,
                         ::testing::Values(Pantalla_{480, 640, "480x640"}, Pantalla_{800, 480, "800x480"}),
                         [](const auto& i) { return std::string(i.param.sufijo); });

TEST_P(DialogosPantalla, TheQuestionAndCountdownBoxesEqualTheirGoldens) {
    {
        const Pantalla_& p = GetParam();
        // The call returns 0 with the box still open, so the frame can be taken afterwards and the
        // page closed by hand.
        EXPECT_EQ(app_->ShowMessageBox("Delete the track \"Morning ride\" and its 1,204 points?", "Delete track",
                                       0x1003, 0, nullptr, nullptr),
                  0);
        int w = 0, h = 0;
        auto f = Pantalla(w, h);
        // Stops here if the fixture did not take the case's size, before a frame of another width
        // meets the golden.
        ASSERT_EQ(w, p.w);
        Compara_Con_Golden(f, w, h, std::string("pageMessageBox_question_") + p.sufijo + ".png");
        UI().TopPage()->Close(0);
        Avanza(50);

        app_->ShowMessageBox("The battery is empty. The device turns off when the countdown ends.", "Battery",
                             0x1000, 90, nullptr, nullptr);
        f = Pantalla(w, h);
        Compara_Con_Golden(f, w, h, std::string("pageMessageBox_countdown_") + p.sufijo + ".png");
    }
}

TEST_P(DialogosPantalla, TheTextViewerAndTheAdvicePageEqualTheirGoldens) {
    const Pantalla_& p = GetParam();
    app_->ShowText("Leave the roundabout at the third exit onto the A40 towards Cheltenham. Keep to the left-hand "
                   "lane for the next 2 miles; the right-hand lane closes at the junction with the B4070.",
                   "Next manoeuvre", 1);
    int w = 0, h = 0;
    auto f = Pantalla(w, h);
    Compara_Con_Golden(f, w, h, std::string("pageTextViewer_") + p.sufijo + ".png");
    UI().TopPage()->Close(0);
    Avanza(50);

    UI().ShowPage(new TPageAdvice(*app_), nullptr);
    f = Pantalla(w, h);
    Compara_Con_Golden(f, w, h, std::string("pageAdvice_") + p.sufijo + ".png");
}

TEST_P(DialogosPantalla, TheLoadingPageAtFortyPerCentEqualsItsGolden) {
    TMonitorProc m;
    // 4 of 10 steps make the 40 % in the golden's name. The counts and the text are set before
    // OnSlowProcess, since the frame is taken right after that one call.
    m.n_total.store(10);
    m.n_hecho.store(4);
    m.SetTexto("Track 4 of 10");
    bool abandona = false;
    app_->OnSlowProcess(m, "Importing tracks", "Reading the receiver's track log", abandona, 1, false);
    int w = 0, h = 0;
    auto f = Pantalla(w, h);
    Compara_Con_Golden(f, w, h, std::string("pageLoading_40_") + GetParam().sufijo + ".png");
}

}  // namespace
