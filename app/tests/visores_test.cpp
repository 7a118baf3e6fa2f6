// The text viewer and the advice page: the engine's text view in both modes, the advice file by the
// language's short name and its fallback, and the tick box that stops the notice.
#include <gtest/gtest.h>

#include <fstream>

#include "app/dialogs/page_viewers.h"
#include "app/tests/dialogos_prueba.h"
#include "ui/elements/checkbox/check_box.h"

namespace {

TEST_F(Dialogos, TheTextViewShowsTheTextAndAnyOtherModeClosesEveryViewer) {
    EXPECT_TRUE(app_->ShowText("Turn left into Mill Lane", "Next turn", 1));
    auto* v = dynamic_cast<TPageTextViewer*>(UI().TopPage());
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v->FindElementByName("lblTitle", false)->label.c_str(), "Next turn");
    EXPECT_STREQ(v->FindElementByName("lblText", false)->label.c_str(), "Turn left into Mill Lane");
    EXPECT_FALSE(v->FindElementByName("usercontrolSignpost", false)->visible);
    EXPECT_TRUE(app_->ShowText("Second", "", 1));
    ASSERT_EQ(UI().NumPages(), 3);
    EXPECT_TRUE(app_->ShowText("", "", 0));
    Avanza(20);
    EXPECT_EQ(UI().TopPage(), base_);
}

TEST_F(Dialogos, TheSignpostFormPutsTheTextInTheSignpostAndCancelCloses) {
    UI().ShowPage(new TPageTextViewer(*app_, DString(), DString("A34 Oxford"), true), nullptr);
    TPDAUIEngineElementPage* v = UI().TopPage();
    EXPECT_FALSE(v->FindElementByName("lblText", false)->visible);
    EXPECT_TRUE(v->FindElementByName("usercontrolSignpost", false)->visible);
    EXPECT_STREQ(v->FindElementByName("usercontrolSignpost", false)->label.c_str(), "A34 Oxford");
    Toca("btnClose");
    EXPECT_EQ(UI().TopPage(), base_);
}

TEST(FicheroAdvice, AShortNameOutsideTheSafeSetReadsTheEnglishFile) {
    struct Caso {
        const char* nombre;
        const char* fichero;
    } casos[] = {{"es", "advice_es.txt"}, {"pt-BR", "advice_pt-BR.txt"}, {"zh_TW", "advice_zh_TW.txt"},
                 {"", "advice_en.txt"},   {"../gps", "advice_en.txt"},   {"a b", "advice_en.txt"},
                 {"e/s", "advice_en.txt"}, {nullptr, "advice_en.txt"}};
    for (const Caso& c : casos) EXPECT_STREQ(Fichero_Advice(c.nombre).c_str(), c.fichero) << (c.nombre ? c.nombre : "null");
}

std::string Primera_Linea(const std::string& fichero) {
    std::ifstream f(fichero);
    std::string l;
    std::getline(f, l);
    return l;
}

TEST_F(Dialogos, TheAdviceFallsBackToEnglishWhenTheLanguageHasNoTextOfItsOwn) {
    const std::string ingles = Primera_Linea(carpeta_ + "/advice_en.txt");
    ASSERT_FALSE(ingles.empty());
    {
        std::ofstream vacio(carpeta_ + "/advice_fr.txt");
    }
    std::ofstream(carpeta_ + "/advice_de.txt") << "Achten Sie auf den Verkehr.\n";
    struct Caso {
        const char* idioma;
        std::string empieza;
    } casos[] = {{"es", ingles}, {"fr", ingles}, {"de", "Achten Sie auf den Verkehr."}, {"../x", ingles}};
    for (const Caso& c : casos) {
        motor_dlg_->idioma = c.idioma;
        auto* a = new TPageAdvice(*app_);
        UI().ShowPage(a, nullptr);
        const std::string t = a->FindElementByName("lblAdvice", false)->label.c_str();
        EXPECT_EQ(t.substr(0, c.empieza.size()), c.empieza) << c.idioma;
        a->Close(0);
        Avanza(20);
    }
}

TEST_F(Dialogos, TheTickedBoxStopsTheNoticeAndCancelLeavesTheSetting) {
    Config_EscribeBool("Windows", "Show_Warning", true);
    auto* a = new TPageAdvice(*app_);
    UI().ShowPage(a, nullptr);
    auto* chk = dynamic_cast<TPDAUIEngineElementCheckBox*>(a->FindElementByName("chkCheckBox", false));
    ASSERT_NE(chk, nullptr);
    EXPECT_FALSE(chk->checked);
    Toca("chkCheckBox");
    EXPECT_TRUE(chk->checked);
    Toca("btnCancel");
    EXPECT_TRUE(Config_LeeBool("Windows", "Show_Warning", false)) << "cancel changes nothing";

    a = new TPageAdvice(*app_);
    a->endCommand.command = "test:aviso";
    UI().ShowPage(a, nullptr);
    Toca("chkCheckBox");
    Toca("btnOk");
    EXPECT_FALSE(Config_LeeBool("Windows", "Show_Warning", true));
    EXPECT_EQ(base_->resultados.back(), "test:aviso 1");

    // Shown again, the box reads the setting.
    a = new TPageAdvice(*app_);
    UI().ShowPage(a, nullptr);
    EXPECT_TRUE(dynamic_cast<TPDAUIEngineElementCheckBox*>(a->FindElementByName("chkCheckBox", false))->checked);
}

}  // namespace
