// The text viewer and the advice page: the engine's text view in both modes, the advice file by the
// language's short name and its fallback, and the tick box that stops the notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/page_viewers.h"
#include "app/pages/page_main.h"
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

// The engine's text view names a file: the viewer shows what the file says, never its path.
TEST_F(Dialogos, TheEnginesTextViewShowsTheTextOfTheFileItNames) {
    const std::string f = carpeta_ + "/harbour notes.txt";
    std::ofstream(f) << "Berth 4 is free after six.";
    EXPECT_TRUE(app_->ShowTextFile(f.c_str(), "harbour notes.txt", 1));
    auto* v = dynamic_cast<TPageTextViewer*>(UI().TopPage());
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v->FindElementByName("lblTitle", false)->label.c_str(), "harbour notes.txt");
    EXPECT_STREQ(v->FindElementByName("lblText", false)->label.c_str(), "Berth 4 is free after six.");
    // A file that is not there shows nothing; any other mode closes the viewer.
    EXPECT_FALSE(app_->ShowTextFile((carpeta_ + "/none.txt").c_str(), "none.txt", 1));
    EXPECT_EQ(UI().TopPage(), v);
    app_->ShowTextFile("", "", 0);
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

// A main page that leaves its start-up steps and its closing behind when the engine deletes it.
class TPageMainAnotada : public TPageMain {
  public:
    struct TRastro {
        std::vector<std::string> pasos;
        bool cerrada = false;
        int resultado = -1;
        bool borrada = false;
    };
    // Shared: the page may outlive the test's body, until the fixture closes what is left.
    TPageMainAnotada(TZelnorApp& app, std::shared_ptr<TRastro> r) : TPageMain(app), r_(std::move(r)) {}
    ~TPageMainAnotada() override {
        for (int i = 0; i < pasos.Num_Elem(); ++i) r_->pasos.push_back(pasos.Elem(i)->c_str());
        r_->cerrada = markedForClosing;
        r_->resultado = result;
        r_->borrada = true;
    }

  private:
    std::shared_ptr<TRastro> r_;
};

// The advice page at the start: OK goes on with the start-up sequence; "Exit" ends the program there,
// with the shut-down line in the engine's log, and nothing of the sequence after the advice runs.
TEST_F(Dialogos, TheAdvicesAnswerGoesOnWithTheStartUpOrEndsTheProgram) {
    // A main page without frames: the sequence is the page's own, no map page behind it.
    std::ofstream(carpeta_ + "/symbols/skins/default/pageMain.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<page id=\"pageMain\" layout=\"Vertical\"/>\n";
    const std::vector<std::string> hasta_aviso{"load", "showPageAdvice", "showPageAdviceEnd"};
    std::vector<std::string> entera = hasta_aviso;
    for (const char* p : {"showPageRadars", "showPageRadarsEnd", "showPageInitialSteps", "showPageInitialStepsEnd"})
        entera.push_back(p);
    const char* const kCierre = "----> SHUTDOWN TPageMain::OnCommand showPageAdviceEnd";
    struct Caso {
        const char* boton;
        bool acaba;
        std::vector<std::string> pasos;
    };
    // "Exit" last: it ends the UI engine.
    for (const Caso& c : {Caso{"btnOk", false, entera}, Caso{"btnCancel", true, hasta_aviso}}) {
        SCOPED_TRACE(c.boton);
        Config_EscribeBool("Windows", "Show_Warning", true);
        Config_EscribeString("Windows", "UIPageInitialSteps", "");
        motor_->llamadas.clear();
        motor_->log.clear();
        auto rastro = std::make_shared<TPageMainAnotada::TRastro>();
        const TPageMainAnotada::TRastro& r = *rastro;
        auto* principal = new TPageMainAnotada(*app_, rastro);
        UI().ShowPage(principal, nullptr);
        Avanza(50);
        ASSERT_NE(dynamic_cast<TPageAdvice*>(UI().TopPage()), nullptr);
        Toca(c.boton);
        EXPECT_EQ(Cuenta("PreparaCierre"), c.acaba ? 1 : 0);
        EXPECT_EQ(std::count(motor_->log.begin(), motor_->log.end(), std::string(kCierre)), c.acaba ? 1 : 0);
        EXPECT_EQ(UI().shuttingDown != 0, c.acaba);
        if (c.acaba) {
            // Closed with 1 and gone with the engine's close of marked pages.
            ASSERT_TRUE(r.borrada);
            EXPECT_TRUE(r.cerrada);
            EXPECT_EQ(r.resultado, 1);
        } else {
            EXPECT_EQ(UI().TopPage(), principal);
            principal->Close(0);
            Avanza(20);
            ASSERT_TRUE(r.borrada);
        }
        EXPECT_EQ(r.pasos, c.pasos);
    }
}

}  // namespace
