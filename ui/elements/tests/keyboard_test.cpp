// The on-screen keyboard on a headless screen: which views a layouts text gives, what each key sends
// in small and capital letters, which keys a page allows, how held keys repeat, and that every key of
// a long view stays inside its grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/elements/keyboard/keyboardbox.h"
#include "ui/elements/tests/elementos_prueba.h"

namespace {

// The fixture shows the page "teclado" with a chosen layouts text and letter preference. Keys are
// looked up by the label they show now, and what they send is read from the page's recorded
// commands.
class UiTeclado : public UiElementosBase {
  protected:
    void Muestra(const char* disposiciones, int preferencia = 1) {
        Arranca();
        // Both settings are made after the engine starts and before the layout is shown, because
        // showing it creates the keyboard that depends on them.
        E().keyboardLayouts = disposiciones;
        GetPDAUIEngineSkinSettings()->keyboardLayout = preferencia;
        pagina = h->MuestraLayout("teclado");
        teclado = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(pagina->FindElementByName("teclas", true));
        ASSERT_NE(teclado, nullptr);
        pagina->comandos.clear();
    }
    std::vector<std::string> Etiquetas() {
        std::vector<std::string> r;
        for (auto* t : teclado->Teclas()) r.push_back(t->label.c_str());
        return r;
    }
    // Null when no key shows that label. Labels follow the capitals key, so "A" is found only in
    // capitals and "a" only in small letters.
    TPDAUIEngineElementButton* Tecla(const char* etiqueta) {
        for (auto* t : teclado->Teclas())
            if (t->label == etiqueta) return t;
        return nullptr;
    }
    void Toca(TPDAUIEngineElement* e) {
        const TRectIG r = e->GetScreenRect();
        h->Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    TPaginaLayout* pagina = nullptr;
    TPDAUIEngineElementKeyboardBox* teclado = nullptr;
};

// Views are separated by "|". The first character gives the kind, "@" for letters and "#" for
// digits ("!" marks symbols in other tests), and spaces split a letter view into rows.
const char kTres[] = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ|@QWERTYUIOP ASDFGHJKL ZXCVBNM|@AZERTYUIOP QSDFGHJKLM WXCVBN|#0123456789";

}  // namespace

TEST_F(UiTeclado, ThePreferenceKeepsOneLetterViewAndDigitsBecomeAKeypad) {
    struct Caso {
        int preferencia;
        const char* contiene;
        int filas;  // row boxes of a typewriter view, 0 for a grid
    };
    for (const Caso& c : {Caso{0, "ABCDEF", 0}, Caso{1, "QWERTY", 3}, Caso{2, "AZERTY", 3}}) {
        SCOPED_TRACE(c.preferencia);
        Muestra(kTres, c.preferencia);
        // Of the three letter views only the preferred one stays; with the digits that makes two.
        ASSERT_EQ(teclado->views.size(), 2u);
        std::u32string buscado;
        for (const char* p = c.contiene; *p; ++p) buscado.push_back(static_cast<unsigned char>(*p));
        EXPECT_NE(teclado->views[0].find(buscado), std::u32string::npos);
        // Three rows in a single column are the row boxes of a typewriter view; any other shape
        // counts as 0, the grid.
        EXPECT_EQ(teclado->keysBox->layoutRows == 3 && teclado->keysBox->layoutColumns == 1 ? 3 : 0, c.filas);
        EXPECT_TRUE(teclado->keyChangeView->visible);
        EXPECT_STREQ(teclado->keyChangeView->label.c_str(), "123 ");
        teclado->ShowNumbersView();
        // The digits are rearranged as a keypad, with 7 8 9 on top, and "-" and "+" are added:
        // twelve keys for 3 columns by 4 rows.
        EXPECT_EQ(Etiquetas(), (std::vector<std::string>{"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "-", "+"}));
        EXPECT_EQ(teclado->keysBox->layoutColumns, 3);
        EXPECT_EQ(teclado->keysBox->layoutRows, 4);
        EXPECT_FALSE(teclado->keyCapital->visible);
        // The harness is dropped before the next round starts another.
        h.reset();
    }
}

TEST_F(UiTeclado, KeysSendTheCodeOfTheCharacterTheyShow) {
    // The literal is split after \x91 because a hex escape would otherwise take the letters A, B
    // and C as more digits.
    Muestra("@\xC3\x91" "ABC|!\xC2\xBF?");
    // Capitals are on by default.
    ASSERT_NE(Tecla("A"), nullptr);
    EXPECT_STREQ(Tecla("A")->onCommand.c_str(), "key65");
    // The code is the character's Unicode number, not its UTF-8 bytes: C3 91 is U+00D1, which is
    // 209.
    EXPECT_STREQ(Tecla("\xC3\x91")->onCommand.c_str(), "key209");
    Toca(teclado->keyCapital);
    EXPECT_EQ(pagina->comandos, std::vector<std::string>{});  // the keyboard's own
    ASSERT_NE(Tecla("a"), nullptr);
    EXPECT_STREQ(Tecla("a")->onCommand.c_str(), "key97");
    Toca(Tecla("\xC3\xB1"));
    Toca(Tecla("a"));
    teclado->ShowSymbolsView();
    Toca(Tecla("\xC2\xBF"));
    // In order: U+00F1 is 241, "a" is 97 and U+00BF is 191.
    EXPECT_EQ(pagina->comandos, (std::vector<std::string>{"key241", "key97", "key191"}));
    // With one view the change-view key goes.
    h.reset();
    Muestra("@ABC");
    EXPECT_FALSE(teclado->keyChangeView->visible);
    teclado->ShowNumbersView();
    // With nothing to change to, asking for the numbers leaves the only view in place.
    EXPECT_EQ(teclado->currentView, 0);
}

TEST_F(UiTeclado, OnlyTheAllowedKeysAreEnabled) {
    Muestra(kTres);
    teclado->SetAllowedChars(DString("0123456789"));
    for (auto* t : teclado->Teclas()) EXPECT_FALSE(t->enabled) << t->label.c_str();
    EXPECT_FALSE(teclado->keySpace->enabled);
    teclado->ShowNumbersView();
    teclado->SetAllowedChars(DString("0123456789"));
    // Ten digits are enabled, while the added "-" and "+" are not in the allowed text.
    for (auto* t : teclado->Teclas()) EXPECT_EQ(t->enabled, t->label != "-" && t->label != "+") << t->label.c_str();
    teclado->ShowLettersView();
    // Compared by character: a capital allows its small letter's key too.
    teclado->SetAllowedChars(DString("Q\xC3\x91 "));
    // The QWERTY view has no key for the second allowed letter, so "Q" is the only letter enabled.
    for (auto* t : teclado->Teclas()) EXPECT_EQ(t->enabled, t->label == "Q") << t->label.c_str();
    EXPECT_TRUE(teclado->keySpace->enabled);
    Toca(teclado->keyCapital);
    // The allowed text is not set again: it outlives the change to small letters, where "Q" now
    // allows "q".
    for (auto* t : teclado->Teclas()) EXPECT_EQ(t->enabled, t->label == "q") << t->label.c_str();
    teclado->SetAllowedChars(DString("*"));
    // A lone "*" lifts the restriction instead of allowing just that character.
    for (auto* t : teclado->Teclas()) EXPECT_TRUE(t->enabled);
}

TEST_F(UiTeclado, AHeldKeyRepeatsAfterHalfASecondThenFast) {
    Muestra(kTres);
    TPDAUIEngineElementButton* q = Tecla("Q");
    ASSERT_NE(q, nullptr);
    const TRectIG r = q->GetScreenRect();
    h->Press((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    h->Advance(60);
    // The press has already sent one command, and the timer now holds the long wait before the
    // first repeat.
    EXPECT_EQ(pagina->comandos.size(), 1u);
    EXPECT_EQ(q->timerInterval, 500u);
    h->Advance(400);
    EXPECT_EQ(pagina->comandos.size(), 1u);  // the first repeat waits
    h->Advance(150);
    // About 610 ms after the press the 500 ms wait is over: one repeat has come and the interval
    // drops to 50 ms.
    EXPECT_EQ(pagina->comandos.size(), 2u);
    EXPECT_EQ(q->timerInterval, 50u);
    h->Advance(1000);
    // A second at 50 ms leaves room for about twenty repeats; ten is a loose lower limit.
    EXPECT_GE(pagina->comandos.size(), 10u);
    h->Release((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // Release puts back the short interval, so the next press again sends its first command
    // quickly.
    EXPECT_EQ(q->timerInterval, 10u);
    const size_t n = pagina->comandos.size();
    EXPECT_TRUE(std::all_of(pagina->comandos.begin(), pagina->comandos.end(), [](const std::string& c) { return c == "key81"; }));
    h->Advance(500);
    // No repeat may come once the key is let go.
    EXPECT_EQ(pagina->comandos.size(), n);
}

TEST_F(UiTeclado, EveryKeyOfAViewLongerThanItsGridStaysInside) {
    // Thirteen keys for the keypad's twelve cells; and a long symbols view.
    for (const char* disposicion : {"#7894561230-+*", "!0123456789-.,;=?\xC2\xBF!\"()\\/%$#@_+&<>[]{}~"}) {
        SCOPED_TRACE(disposicion);
        Muestra(disposicion);
        const TRectIG caja = teclado->keysBox->GetScreenRect();
        const auto teclas = teclado->Teclas();
        // The grid has to grow with its keys: thirteen do not fit in 3 by 4, so a column or a row
        // must be added.
        EXPECT_GE(teclado->keysBox->layoutColumns * teclado->keysBox->layoutRows, static_cast<int>(teclas.size()));
        for (auto* t : teclas) {
            const TRectIG k = t->GetScreenRect();
            EXPECT_GE(k.left, caja.left);
            EXPECT_LE(k.right, caja.right);
            EXPECT_GE(k.top, caja.top);
            EXPECT_LE(k.bottom, caja.bottom);
        }
        h.reset();
    }
}

// Keys copy the faces they painted before: every change of what a face follows (its state, its
// label, the focus, a press, the pixels under it) paints what a key keeping no faces paints.
TEST_F(UiTeclado, AKeyThatKeepsItsFacesPaintsWhatAKeyPaintingAnewPaints) {
    Muestra(kTres);
    // Paints the present state with no key keeping faces and returns that frame, then turns
    // keeping on again so the next case can reuse faces.
    auto sin_caras = [&] {
        for (auto* t : teclado->Teclas()) t->keepFaces = false;
        Pinta();
        const std::vector<uint16_t> f = h->Frame();
        for (auto* t : teclado->Teclas()) t->keepFaces = true;
        return f;
    };
    for (auto* t : teclado->Teclas()) ASSERT_TRUE(t->keepFaces) << t->label.c_str();
    const struct {
        const char* nombre;
        std::function<void()> cambio;
    } casos[] = {
        {"first paint", [] {}},
        {"a few keys allowed", [&] { teclado->SetAllowedChars(DString("ABC")); }},
        {"every key again", [&] { teclado->SetAllowedChars(DString("*")); }},
        {"the same again", [] {}},
        {"small letters", [&] { Toca(teclado->keyCapital); }},
        {"capitals again", [&] { Toca(teclado->keyCapital); }},
        {"a key focused", [&] { pagina->SetFocus(Tecla("Q"), 0); }},
        {"a key pressed", [&] { Tecla("W")->pressed = 1; }},
        {"let go", [&] { Tecla("W")->pressed = 0; }},
        {"another ground under the keys",
         [&] {
             // Every ancestor gets the new colour too, so the pixels under the keys change
             // whichever of them paints there.
             for (TPDAUIEngineElement* e = teclado; e; e = e->parent) {
                 e->backgrounds[kEstadoNormal].kind = kFondoColor;
                 e->backgrounds[kEstadoNormal].colour = TColorIG(0x204060);
             }
         }},
        {"a key disabled over it", [&] { teclado->SetAllowedChars(DString("AB")); }},
    };
    // The cases build on each other and their order matters: "the same again" repaints an
    // unchanged state, and "let go" undoes the press before it.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.cambio();
        Pinta();
        // This frame is taken before sin_caras paints over it.
        const std::vector<uint16_t> con = h->Frame();
        // A plain truth check keeps a failure from printing the pixels of both frames.
        EXPECT_TRUE(con == sin_caras());
    }
}
