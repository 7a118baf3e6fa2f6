// The picture viewer (which pictures get a page, its zoom commands and label, a picture that does
// not decode) and the language chooser (hidden gaps, the language in use, OK and its refusal).
#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>

#include "app/dialogs/page_viewers.h"
#include "app/tests/listas_prueba.h"
#include "graphics/pictures/dib_format.h"
#include "ui/elements/image/image_box.h"

namespace {

class Visores : public Listas {
  protected:
    // A BMP picture of that size in the program folder.
    std::string Imagen(int w, int h) {
        const std::string f = carpeta_ + "/foto_" + std::to_string(w) + "x" + std::to_string(h) + ".bmp";
        TDibIGformat b;
        EXPECT_TRUE(b.Crea(w, -h, 16, 565, nullptr, true));
        EXPECT_TRUE(b.Guarda(f.c_str(), nullptr));
        return f;
    }
    void Orden(const char* comando) {
        TPDAUIEngineCommand c(nullptr, comando);
        UI().TopPage()->OnCommand(c);
    }
    std::string Zoom() { return UI().TopPage()->FindElementByName("lblZoom", true)->label.c_str(); }
};

TEST(TextoZoom, TheZoomLabelRounds) {
    const struct {
        double zoom;
        const char* texto;
    } casos[] = {{0.85, "85 %"}, {1.15, "115 %"}, {1.0, "100 %"}, {0.1, "10 %"}, {2.996, "300 %"}};
    for (const auto& c : casos) EXPECT_STREQ(Texto_Zoom(c.zoom).c_str(), c.texto) << c.zoom;
}

TEST_F(Visores, OnlyAPictureLargerThanAnIconGetsTheViewer) {
    const struct {
        int w, h;
        bool pagina;
    } casos[] = {{64, 64, false}, {65, 10, true}, {10, 65, true}, {1, 1, false}};
    for (const auto& c : casos) {
        const std::string f = Imagen(c.w, c.h);
        EXPECT_EQ(app_->ShowImage(f.c_str(), "", 1), c.pagina) << c.w << "x" << c.h;
        Avanza(20);
        EXPECT_EQ(dynamic_cast<TPageImageViewer*>(UI().TopPage()) != nullptr, c.pagina) << c.w << "x" << c.h;
        // Any other mode takes the viewers down.
        app_->ShowImage(f.c_str(), "", 0);
        Avanza(20);
        EXPECT_EQ(UI().TopPage(), base_);
    }
    // A picture whose header cannot be read (none there, or not a picture) counts as a large one:
    // the viewer opens and says what is wrong, rather than nothing showing at all.
    std::ofstream(carpeta_ + "/broken.bmp") << "not a picture";
    for (const char* f : {"/none.bmp", "/broken.bmp"}) {
        app_->ShowImage((carpeta_ + f).c_str(), "", 1);
        Avanza(20);
        EXPECT_NE(dynamic_cast<TPageImageViewer*>(UI().TopPage()), nullptr) << f;
        app_->ShowImage((carpeta_ + f).c_str(), "", 0);
        Avanza(20);
        EXPECT_EQ(UI().TopPage(), base_) << f;
    }
}

TEST_F(Visores, TheZoomCommandsMoveByFivePerCentFromTheNaturalSize) {
    const std::string f = Imagen(200, 100);
    ASSERT_TRUE(app_->ShowImage(f.c_str(), "", 1));
    Avanza(50);
    // Without a title the file's name is the title; the picture is fitted at first.
    EXPECT_STREQ(UI().TopPage()->FindElementByName("lblTitle", true)->label.c_str(), "foto_200x100.bmp");
    auto* img = dynamic_cast<TPDAUIEngineElementImageZoomeableBox*>(
        UI().TopPage()->FindElementByName("imgImage", true));
    ASSERT_NE(img, nullptr);
    ASSERT_NE(img->imageBitmap, nullptr);
    EXPECT_GT(img->zoom, 1.5);
    EXPECT_EQ(Zoom(), Texto_Zoom(img->zoom).c_str());
    Orden("viewOriginal");
    EXPECT_EQ(Zoom(), "100 %");
    for (int i = 0; i < 3; ++i) Orden("zoomIn");
    EXPECT_EQ(Zoom(), "115 %");
    Orden("viewOriginal");
    for (int i = 0; i < 3; ++i) Orden("zoomOut");
    EXPECT_EQ(Zoom(), "85 %");
    Toca("btnClose");
    EXPECT_EQ(UI().TopPage(), base_);
}

TEST_F(Visores, APictureThatDoesNotDecodeShowsTheReadersErrorAndStillCloses) {
    // A file whose header says 300 by 200 but whose pixels are cut off.
    const std::string f = Imagen(300, 200);
    std::filesystem::resize_file(f, 100);
    UI().ShowPage(new TPageImageViewer(*app_, TStringNomFitx(f.c_str()), DString("Broken")), nullptr);
    Avanza(50);
    auto* img = dynamic_cast<TPDAUIEngineElementImageZoomeableBox*>(
        UI().TopPage()->FindElementByName("imgImage", true));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->imageBitmap, nullptr);
    EXPECT_FALSE(Zoom().empty());
    EXPECT_EQ(Zoom().find('%'), std::string::npos) << Zoom();
    Tecla(27);
    Avanza(50);
    EXPECT_EQ(UI().TopPage(), base_);
}

TEST_F(Visores, WithoutANoticeToReadTheAdvicePageSaysWhyAndStillCloses) {
    std::filesystem::remove(std::filesystem::path(carpeta_) / "advice_en.txt");
    UI().ShowPage(new TPageAdvice(*app_), nullptr);
    Avanza(50);
    const std::string texto = UI().TopPage()->FindElementByName("lblAdvice", true)->label.c_str();
    EXPECT_NE(texto.find("advice_en.txt"), std::string::npos) << texto;
    Toca("btnOk");
    EXPECT_EQ(UI().TopPage(), base_);
}

TEST_F(Visores, TheLanguageChooserTicksTheLanguageInUseAndChangesOnOk) {
    motor_listas_->idiomas = {"English", "", "Deutsch"};
    Config_EscribeInt("General", "num_idioma", 2);
    UI().ShowPage(new TPageChooseLanguage(*app_), nullptr);
    Avanza(50);
    auto* p = dynamic_cast<TPageChooseLanguage*>(UI().TopPage());
    ASSERT_NE(p, nullptr);
    // A language without a name is listed but hidden.
    EXPECT_EQ(Filas(), (std::vector<std::string>{"English", "Deutsch"}));
    ASSERT_EQ(Lista()->NumItems(), 3);
    EXPECT_EQ(p->initialIndex, 2);
    EXPECT_EQ(Lista()->selectedIndex, 2);
    EXPECT_TRUE(Lista()->Item(2)->checked);
    EXPECT_NE(Lista()->Item(0)->image, nullptr) << "the flag strip's English cell";
    Toca_Fila(0);
    EXPECT_TRUE(Lista()->Item(0)->checked);
    EXPECT_FALSE(Lista()->Item(2)->checked);
    Toca("btnOk");
    EXPECT_EQ(Cuenta("CambiaIdioma 0"), 1);
    EXPECT_EQ(UI().TopPage(), base_);

    // No language in use: OK is off and does nothing.
    Config_EscribeInt("General", "num_idioma", -1);
    UI().ShowPage(new TPageChooseLanguage(*app_), nullptr);
    Avanza(50);
    EXPECT_FALSE(UI().TopPage()->FindElementByName("btnOk", true)->enabled);
    Orden("ok");
    Avanza(20);
    EXPECT_NE(dynamic_cast<TPageChooseLanguage*>(UI().TopPage()), nullptr);
    EXPECT_EQ(Cuenta("CambiaIdioma 0") + Cuenta("CambiaIdioma -1"), 1);
}

TEST_F(Visores, CommandOneNinetyNineOpensTheLanguageChooser) {
    motor_listas_->idiomas = {"English"};
    app_->ExecuteUICommand(199, nullptr, -1, DString());
    Avanza(20);
    EXPECT_NE(dynamic_cast<TPageChooseLanguage*>(UI().TopPage()), nullptr);
}

}  // namespace
