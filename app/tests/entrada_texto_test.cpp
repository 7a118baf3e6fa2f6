// The text input page: the keys a decimal number offers next, typing through the keyboard's
// commands, the engine's answer, the text box it edits for another page, and the question before
// an edited text is thrown away.
#include <gtest/gtest.h>

#include "app/dialogs/page_input_box.h"
#include "app/dialogs/page_message_box.h"
#include "app/tests/dialogos_prueba.h"
#include "ui/elements/keyboard/keyboardbox.h"
#include "ui/elements/label/label.h"
#include "ui/elements/text/textbox.h"

namespace {

TEST(PermitidosDecimal, TheNextCharactersOfADecimalNumber) {
    struct Caso {
        const char* texto;
        int cursor;
        const char* permitidos;
    } casos[] = {{"", 0, "1234567890-"},     {"1", 1, "1234567890.,"}, {"1.", 2, "1234567890"},
                 {"-", 1, "1234567890.,"},   {"12,5", 4, "1234567890"}, {"-3", 0, "1234567890"},
                 {"35", 0, "1234567890-"}};
    for (const Caso& c : casos)
        EXPECT_STREQ(Permitidos_Decimal(DString(c.texto), c.cursor).c_str(), c.permitidos) << c.texto << " " << c.cursor;
}

class Entrada : public Dialogos {
  protected:
    TPageInputBox* Pagina() { return dynamic_cast<TPageInputBox*>(UI().TopPage()); }
    TPDAUIEngineElementTextBox* Valor() {
        return dynamic_cast<TPDAUIEngineElementTextBox*>(UI().TopPage()->FindElementByName("txtValue", false));
    }
    TPDAUIEngineElementKeyboardBox* Teclado() {
        return dynamic_cast<TPDAUIEngineElementKeyboardBox*>(UI().TopPage()->FindElementByName("kbbKeyboardBox", false));
    }
    void Orden(const char* c) {
        TPDAUIEngineCommand o(nullptr, c);
        UI().TopPage()->OnCommand(o);
        Avanza(20);
    }
};

TEST_F(Entrada, ADecimalNumberOffersOnlyTheKeysThatMayComeNext) {
    app_->ShowInputText("Altitude", "Height above sea level", "", TPageInputBox::kDecimal, false);
    ASSERT_NE(Pagina(), nullptr);
    EXPECT_STREQ(Teclado()->allowedChars.c_str(), "1234567890-");
    Orden("key55");
    EXPECT_STREQ(Teclado()->allowedChars.c_str(), "1234567890.,");
    Orden("key46");
    Orden("key53");
    EXPECT_STREQ(Teclado()->allowedChars.c_str(), "1234567890");
    Orden("back");
    Orden("back");
    EXPECT_STREQ(Valor()->text.c_str(), "7");
    EXPECT_STREQ(Teclado()->allowedChars.c_str(), "1234567890.,");
    Orden("ok");
    EXPECT_EQ(Cuenta("EndInputText 1 7"), 1);
    EXPECT_EQ(UI().TopPage(), base_);
}

TEST_F(Entrada, CancelBeforeAnEditClosesAtOnceAndAfterOneAsksFirst) {
    app_->ShowInputText("Name", "", "Camp", TPageInputBox::kLetras, false);
    Orden("cancel");
    EXPECT_EQ(UI().TopPage(), base_);
    EXPECT_EQ(Cuenta("EndInputText 0 Camp"), 1);

    app_->ShowInputText("Name", "", "Camp", TPageInputBox::kLetras, false);
    TPageInputBox* p = Pagina();
    Orden("right");
    Orden("key50");
    EXPECT_STREQ(Valor()->text.c_str(), "Camp2");
    Orden("cancel");
    auto* caja = dynamic_cast<TPageMessageBox*>(UI().TopPage());
    ASSERT_NE(caja, nullptr);
    EXPECT_STREQ(caja->FindElementByName("lblText", false)->label.c_str(), "Discard the text you have typed?");
    Toca("btnNo");
    EXPECT_EQ(UI().TopPage(), p) << "no keeps the page";
    EXPECT_EQ(Cuenta("EndInputText 0 Camp2"), 0);
    // The application's question never answers the engine's pending dialog.
    for (const std::string& l : motor_->llamadas) EXPECT_EQ(l.rfind("EndMessageBox", 0), std::string::npos) << l;

    Orden("cancel");
    Toca("btnYes");
    EXPECT_EQ(UI().TopPage(), base_);
    EXPECT_EQ(Cuenta("EndInputText 0 Camp2"), 1);
}

TEST_F(Entrada, OkOnAPageForATextBoxFillsTheBoxAndRaisesItsCommands) {
    auto* caja = new TPDAUIEngineElementTextBox();
    caja->name = "txtCity";
    caja->text = "Ox";
    caja->onCommand = "test:ciudad";
    caja->onCommandValueChanged = "test:cambiada";
    auto* etiqueta = new TPDAUIEngineElementLabel();
    etiqueta->label = "City:";
    etiqueta->forId = "txtCity";
    auto* marco = dynamic_cast<TPDAUIEngineElementBox*>(base_->FindElementByName("pageMap", false));
    ASSERT_NE(marco, nullptr);
    marco->AddChild(etiqueta, nullptr, nullptr);
    marco->AddChild(caja, nullptr, nullptr);
    app_->ShowInputForElement(caja);
    ASSERT_NE(Pagina(), nullptr);
    EXPECT_STREQ(UI().TopPage()->FindElementByName("lblTitle", false)->label.c_str(), "City ");
    Orden("right");
    Orden("key102");
    Orden("ok");
    EXPECT_STREQ(caja->text.c_str(), "Oxf");
    EXPECT_EQ(Cuenta("EndInputText 1 Oxf"), 1);
    EXPECT_EQ(std::count(base_->comandos.begin(), base_->comandos.end(), "test:ciudad"), 1);
    // The box's page learns that its text changed, as when it is typed into the box itself.
    EXPECT_EQ(std::count(base_->comandos.begin(), base_->comandos.end(), "test:cambiada"), 1);
}

// A page that builds its rows again when it hears of the new text (as the property sheet does) frees
// the box the input was for: the box's own command then comes from the box that stands in its place,
// and nothing reads the freed one (the sanitizers' build sees any such read).
TEST_F(Entrada, OkForABoxThatItsPageBuildsAgainOnTheChangeRaisesTheCommandFromTheNewBox) {
    auto* marco = dynamic_cast<TPDAUIEngineElementBox*>(base_->FindElementByName("pageMap", false));
    ASSERT_NE(marco, nullptr);
    auto nueva_caja = [&] {
        auto* caja = new TPDAUIEngineElementTextBox();
        caja->name = "txtName";
        caja->text = "Ox";
        caja->onCommand = "test:nombre";
        caja->onCommandValueChanged = "test:cambiado";
        marco->AddChild(caja, nullptr, nullptr);
        return caja;
    };
    TPDAUIEngineElementTextBox* caja = nueva_caja();
    TPDAUIEngineElementTextBox* otra = nullptr;
    base_->al_recibir = [&](const std::string& orden) {
        if (orden != "test:cambiado" || otra) return;
        marco->RemoveChild(caja);
        otra = nueva_caja();
    };
    app_->ShowInputForElement(caja);
    ASSERT_NE(Pagina(), nullptr);
    Orden("right");
    Orden("key102");
    Orden("ok");
    base_->al_recibir = nullptr;
    ASSERT_NE(otra, nullptr) << "the page never heard of the change";
    const auto it = std::find(base_->comandos.begin(), base_->comandos.end(), "test:nombre");
    ASSERT_NE(it, base_->comandos.end());
    EXPECT_EQ(base_->remitentes[static_cast<size_t>(it - base_->comandos.begin())], otra);
    EXPECT_EQ(std::count(base_->comandos.begin(), base_->comandos.end(), "test:nombre"), 1);
}

}  // namespace
