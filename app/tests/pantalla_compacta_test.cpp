// The keyboard's key commands, as both typing pages read them, and the compact screen, where the
// input and login pages leave out their on-screen keyboards and the device's keys type.
#include <gtest/gtest.h>

#include "app/dialogs/page_input_box.h"
#include "app/dialogs/page_login.h"
#include "app/tests/dialogos_prueba.h"
#include "ui/elements/text/textbox.h"

namespace {

TEST(TecleaComando, AKeyCommandTypesItsCharacterAndOthersAreNoKeys) {
    // The number after "key" is a decimal Unicode code point, typed as UTF-8: 233 is U+00E9, bytes
    // C3 A9. The result tells only whether the command has that form, so 0 and 1114112 (0x110000,
    // one past the last code point) still count as keys but type nothing.
    const struct {
        const char* comando;
        bool tecla;
        const char* texto;
    } casos[] = {{"key65", true, "A"}, {"key233", true, "\xC3\xA9"}, {"key8364", true, "\xE2\x82\xAC"},
                 {"key0", true, ""},   {"key1114112", true, ""},     {"key", false, ""},
                 {"keyX", false, ""},  {"space", false, ""},         {"monkey65", false, ""}};
    for (const auto& c : casos) {
        // A new box for each case, so the text compared is what this command alone typed.
        TPDAUIEngineElementTextBox caja;
        EXPECT_EQ(Teclea_Comando(&caja, DString(c.comando)), c.tecla) << c.comando;
        EXPECT_STREQ(caja.text.c_str(), c.texto) << c.comando;
    }
    // With no text box to type into, a key command is still recognised as one.
    EXPECT_TRUE(Teclea_Comando(nullptr, DString("key65")));
}

TEST_F(Dialogos, OnACompactScreenTheTypingPagesHideTheirKeyboards) {
    // Of the two modes tried, only 2 makes the screen compact; 0 is the contrast that keeps the
    // keyboard visible.
    for (int modo : {0, 2}) {
        UI().keyboardMode = modo;
        const bool compacta = modo == 2;
        EXPECT_EQ(UI().IsCompactScreen(), compacta);
        app_->ShowInputText("Name", "", "", 0, false);
        Avanza(50);
        ASSERT_NE(dynamic_cast<TPageInputBox*>(UI().TopPage()), nullptr);
        EXPECT_EQ(UI().TopPage()->FindElementByName("kbbKeyboardBox", true)->visible, !compacta) << modo;
        UI().TopPage()->Close(0);
        Avanza(50);

        UI().ShowPage(
            new TPageLoginPasswordInputBox(*app_, DString("/service=Dropbox /command=2619 /fitx=a!@")),
            nullptr);
        Avanza(50);
        ASSERT_NE(dynamic_cast<TPageLoginPasswordInputBox*>(UI().TopPage()), nullptr);
        EXPECT_EQ(UI().TopPage()->FindElementByName("kbbKeyboardBox", true)->visible, !compacta) << modo;
        UI().TopPage()->Close(0);
        Avanza(50);
    }
    // The loop leaves the mode at 2, so the compact screen is switched off again here.
    UI().keyboardMode = 0;
}

}  // namespace
