// The text box on a headless screen: UTF-8 typing and editing, taps between characters, the
// overwrite mask, the numeric filter and step keys, the clipboard keys and the command on leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/strings/unicode.h"
#include "ui/elements/text/textbox.h"
#include "ui/elements/tests/elementos_prueba.h"

namespace {

bool Utf8_Valido(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = 0;
        const int k = UTF8_Lee_Caracter(s.data() + i, static_cast<int>(s.size() - i), cp);
        if (k <= 0 || cp == 0xFFFD) return false;
        i += size_t(k);
    }
    return true;
}

class UiTexto : public UiElementosBase {
  protected:
    void SetUp() override {
        UiElementosBase::SetUp();
        Arranca();
        pagina = h->MuestraLayout("texttest");
        caja = dynamic_cast<TPDAUIEngineElementTextBox*>(pagina->FindElementByName("caja", true));
        ASSERT_NE(caja, nullptr);
        pagina->SetFocus(caja, 1);
        pagina->comandos.clear();
    }
    std::string Texto() { return caja->text.c_str(); }
    void Pon(const char* t, int cursor) {
        caja->text = t;
        caja->cursor = cursor;
        caja->anchor = -1;
        caja->scroll = 0;
    }
    void Control(int vk) {
        h->Window().Entrada_Tecla(17, true);
        h->Key(vk);
        h->Window().Entrada_Tecla(17, false);
        h->Pump();
    }
    int Cuenta(const char* c) { return static_cast<int>(std::count(pagina->comandos.begin(), pagina->comandos.end(), c)); }
    TPaginaLayout* pagina = nullptr;
    TPDAUIEngineElementTextBox* caja = nullptr;
};

}  // namespace

TEST_F(UiTexto, TypingAndEditingStepOverWholeUtf8Characters) {
    h->Char("a");
    h->Char("ñ");
    h->Char("b");
    EXPECT_EQ(Texto(), "a\xC3\xB1" "b");
    EXPECT_EQ(caja->cursor, 4);
    EXPECT_EQ(Cuenta("valor"), 3);
    h->Key(8);
    EXPECT_EQ(Texto(), "a\xC3\xB1");
    EXPECT_EQ(caja->cursor, 3);
    h->Key(37);
    EXPECT_EQ(caja->cursor, 1);
    h->Key(46);
    EXPECT_EQ(Texto(), "a");
    EXPECT_EQ(caja->cursor, 1);

    // A tap anywhere over "ñ" puts the cursor before it, never between its bytes.
    Pon("a\xC3\xB1" "b", 4);
    const TRectIG r = caja->GetScreenRect();
    const int bw = caja->borders[kEstadoNormal].width + caja->padding.left;
    const int wa = E().MeasureText(DString("a"), caja->font, 10000, 0).width;
    const int wan = E().MeasureText(DString("a\xC3\xB1"), caja->font, 10000, 0).width;
    for (int x = wa + 1; x < wan; ++x) {
        SCOPED_TRACE(x);
        h->Tap(r.left + bw + x, r.top + caja->height / 2);
        EXPECT_EQ(caja->cursor, 1);
    }
}

TEST_F(UiTexto, OverwriteAndMaximumLengthKeepTheMask) {
    struct Caso {
        bool sobrescribe;
        int maximo;
        const char* texto;
        int cursor;
        const char* tecleado;
        const char* resultado;
    };
    const Caso casos[] = {
        {true, 3, "12", 1, "x", "1x "},    // padded to the mask, the byte replaced
        {true, 0, "12", 1, "x", "1x"},     // no mask: no padding
        {true, 3, "12", 1, "\xC3\xB1", "12"},  // a mask holds one byte per place
        {false, 3, "", 0, "abcd", "abc"},
        {false, 3, "", 0, "\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1", "\xC3\xB1\xC3\xB1\xC3\xB1"},  // characters, not bytes
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resultado);
        caja->overwrite = c.sobrescribe;
        caja->maxLength = c.maximo;
        Pon(c.texto, c.cursor);
        for (const char* p = c.tecleado; *p;) {
            const int k = (static_cast<unsigned char>(*p) & 0x80) ? 2 : 1;
            h->Char(std::string(p, size_t(k)).c_str());
            p += k;
        }
        EXPECT_EQ(Texto(), c.resultado);
    }
    // The cursor of a full mask stops on its last place.
    caja->overwrite = true;
    caja->maxLength = 3;
    Pon("abc", 0);
    h->Key(35);
    EXPECT_EQ(caja->cursor, 2);
    caja->maxLength = 0;
    h->Key(35);
    EXPECT_EQ(caja->cursor, 3);
}

TEST_F(UiTexto, TheNumericFilterAndTheStepKeys) {
    caja->onlyAcceptKeyCharNumbers = true;
    for (const char* c : {"-", "1", ".", "5", ".", ",", "a", "-"}) h->Char(c);
    EXPECT_EQ(Texto(), "-1.5");
    Pon("12", 1);
    h->Char("-");
    EXPECT_EQ(Texto(), "12");

    caja->useUpDownKeysToUpdateNumericValue = true;
    struct Caso {
        bool sobrescribe;
        int maximo;
        const char* texto;
        int tecla;
        const char* resultado;
    };
    const Caso casos[] = {{true, 3, "09", 38, "010"},
                          {false, 0, "7 km", 40, "6"},
                          {false, 0, "", 38, "1"},
                          {false, 0, "2147483647", 38, "2147483647"},
                          {false, 0, "-2147483648", 40, "-2147483648"},
                          {false, 0, "99999999999999999999", 38, "2147483647"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        caja->overwrite = c.sobrescribe;
        caja->maxLength = c.maximo;
        Pon(c.texto, 0);
        h->Key(c.tecla);
        EXPECT_EQ(Texto(), c.resultado);
    }
}

TEST_F(UiTexto, ClipboardKeysCutCopyAndPasteButNeverCopyAPassword) {
    E().SetClipboardText(DString("before"));
    Pon("hello world", 0);
    caja->SelectAll();
    Control(67);
    EXPECT_STREQ(E().GetClipboardText().c_str(), "hello world");
    // Cut removes the selection and leaves the clipboard as it was.
    E().SetClipboardText(DString("before"));
    caja->anchor = 0;
    caja->cursor = 6;
    Control(88);
    EXPECT_EQ(Texto(), "world");
    EXPECT_STREQ(E().GetClipboardText().c_str(), "before");
    // Paste replaces a selection and ignores the maximum length.
    caja->maxLength = 3;
    caja->anchor = 0;
    caja->cursor = 5;
    Control(86);
    EXPECT_EQ(Texto(), "before");
    caja->maxLength = 0;

    caja->showAsteriscs = true;
    Pon("secret", 0);
    caja->SelectAll();
    Control(67);
    EXPECT_STREQ(E().GetClipboardText().c_str(), "before");

    // A huge paste keeps 4,096 bytes, cut before a character that would not fit.
    caja->showAsteriscs = false;
    std::string grande = "a";
    while (grande.size() < 1024 * 1024) grande += "\xC3\xB1";
    E().SetClipboardText(DString(grande.c_str()));
    Pon("", 0);
    Control(86);
    EXPECT_EQ(Texto().size(), 4095u);
    EXPECT_TRUE(Utf8_Valido(Texto()));
    EXPECT_EQ(caja->cursor, 4095);
}

TEST_F(UiTexto, LeavingAModifiedBoxRaisesItsCommandOnce) {
    TPDAUIEngineElement* otro = pagina->FindElementByName("otro", true);
    h->Char("a");
    pagina->SetFocus(otro, 1);
    EXPECT_EQ(Cuenta("fin"), 1);
    pagina->SetFocus(caja, 1);
    pagina->SetFocus(otro, 1);
    EXPECT_EQ(Cuenta("fin"), 1);
    // The password shows its last character until the caret blinks off.
    pagina->SetFocus(caja, 1);
    caja->showAsteriscs = true;
    h->Char("x");
    EXPECT_EQ(caja->clearCharacter, 1);
    h->Advance(800);
    EXPECT_EQ(caja->clearCharacter, -1);
}
