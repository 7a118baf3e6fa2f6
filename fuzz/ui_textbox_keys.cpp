// Bytes as a user's hands on a UTF-8 text box: keys (with Shift and Control), characters as UTF-16
// codes, pastes of raw bytes and taps, over its overwrite, numeric, append and password modes. After
// every step the text must stay valid UTF-8 and the cursor, the anchor and the scroll offset lie on
// character boundaries inside it.
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/strings/unicode.h"
#include "fuzz/fuzz_comun.h"
#include "ui/elements/text/textbox.h"
#include "ui/engine/window/ui_engine_wince.h"
#include "ui/harness/ui_harness.h"

namespace {

// Stands in as the UI's abort function during a run: it returns, so control goes back to the
// caller.
void Sin_Salir(int) {}

// The end of the text counts as a boundary and is tested before s[p] is read. In "a\xC3\xB1 b" (5
// bytes) offsets 0, 1, 3, 4 and 5 pass, while 2 fails because it lands on the continuation byte
// 0xB1.
bool Limite(const std::string& s, int p) {
    if (p < 0 || p > static_cast<int>(s.size())) return false;
    return p == static_cast<int>(s.size()) || !UTF8_Es_Continuacion(static_cast<unsigned char>(s[size_t(p)]));
}

[[noreturn]] void Falla(const char* que, const std::string& s, const TPDAUIEngineElementTextBox& t) {
    std::fprintf(stderr, "%s: %zu bytes, cursor %d, anchor %d, scroll %d\n", que, s.size(), t.cursor, t.anchor,
                 t.scroll);
    std::abort();
}

void Comprueba(const TPDAUIEngineElementTextBox& t) {
    const std::string s = t.text.c_str();
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = 0;
        const int k = UTF8_Lee_Caracter(s.data() + i, static_cast<int>(s.size() - i), cp);
        // k is checked before it is added to i: zero would loop forever and a negative value would
        // wrap as size_t.
        if (k <= 0 || cp == 0) Falla("bad UTF-8", s, t);
        i += size_t(k);
    }
    if (!Limite(s, t.cursor) || !Limite(s, t.scroll)) Falla("cursor or scroll off a boundary", s, t);
    // Only the anchor may be -1, which skips its check; the cursor and the scroll offset must
    // always be real positions.
    if (t.anchor != -1 && !Limite(s, t.anchor)) Falla("anchor off a boundary", s, t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    SetFuncionAbortaUI(&Sin_Salir);
    const std::string skins = fuzz::Ruta("skins");
    std::filesystem::create_directories(skins + "/t");
    std::ofstream(skins + "/t/skin.xml") << "<skin version=\"440\"><defaultSkinName value=\"t\"/></skin>";
    // The space after \xB1 also ends the hex escape, which would otherwise swallow the "b". Each
    // temporary stream closes at its semicolon, so both files are complete before the skin loads.
    std::ofstream(skins + "/t/texto.xml") << "<page id=\"texto\"><textbox id=\"t\" value=\"a\xC3\xB1 b\"/></page>";
    {
        UiHarness h(240, 320);
        std::string error;
        if (!h.CargaSkin(skins, "t", "", 1.0f, false, false, error)) return 0;
        h.Engine().shuttingDown = 0;
        TPaginaLayout* p = h.MuestraLayout("texto");
        auto* t = dynamic_cast<TPDAUIEngineElementTextBox*>(p->FindElementByName("t", false));
        if (!t) std::abort();
        p->SetFocus(t, 1);
        static const int kTeclas[] = {8, 13, 35, 36, 37, 38, 39, 40, 46, 67, 86, 88, 99, 118, 120, 27, 9};
        TPDAUIEngineKeysManager& km = h.Engine().keysManager;
        size_t i = 0;
        // Past the end it gives 0, so a step cut short still runs; each step takes at least its op
        // byte, so the loop ends.
        auto byte = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
        while (i < size) {
            const uint8_t op = byte();
            bool handled = false, swallow = false;
            // The low three bits choose the step, leaving 0x10 and 0x20 free as switches: 0x30 is
            // a key with both Shift and Control, 0x34 sets overwrite and numeric together.
            switch (op % 8) {
                case 0:
                    km.shiftDown = op & 0x10;
                    km.controlDown = op & 0x20;
                    t->OnKeyDown(kTeclas[byte() % (sizeof(kTeclas) / sizeof(kTeclas[0]))], handled, swallow);
                    break;
                case 1: {
                    // Any 16-bit unit can come up, so a surrogate half may arrive without its
                    // partner.
                    const int c = byte() | (byte() << 8);
                    t->OnChar(c, handled, swallow, 0);
                    break;
                }
                case 2: {
                    // Read on its own line because byte() moves i, which the next line uses. With
                    // size 10 and i at 7, a length byte of 200 leaves i at 8 and n at 2.
                    const size_t pedido = byte();
                    const size_t n = std::min<size_t>(size - i, pedido);
                    h.Engine().SetClipboardText(DString(std::string(reinterpret_cast<const char*>(data + i), n).c_str()));
                    i += n;
                    // Control stays down for later steps until a key step sets it again.
                    km.controlDown = true;
                    t->OnKeyDown(86, handled, swallow);
                    break;
                }
                case 3: {
                    // x runs from -16 to 239 and the move shifts it by -32 to 31, so drags go both
                    // ways and can start left of zero.
                    const int x = byte() - 16;
                    t->OnPointerDown(x, 5, 0, 0, 0);
                    t->OnPointerMove(x + (byte() % 64) - 32, 5, 0, handled, 0, 0);
                    t->OnPointerUp(x, 5, 0, handled);
                    break;
                }
                case 4:
                    t->overwrite = op & 0x10;
                    // The limit, 0 to 11, can fall below the length of text already in the box.
                    t->maxLength = byte() % 12;
                    t->onlyAcceptKeyCharNumbers = op & 0x20;
                    t->useUpDownKeysToUpdateNumericValue = true;
                    break;
                case 5:
                    t->onlyAllowAppend = op & 0x10;
                    t->showAsteriscs = op & 0x20;
                    break;
                case 6: {
                    // At most 15 bytes, inserted without a key or the clipboard; the cut can split
                    // a multibyte character.
                    const size_t pedido = byte() % 16;
                    const size_t n = std::min<size_t>(size - i, pedido);
                    t->InsertText(DString(std::string(reinterpret_cast<const char*>(data + i), n).c_str()));
                    i += n;
                    break;
                }
                default:
                    t->width = 20 + byte();
                    h.Engine().Repaint(1);
                    h.Pump();
                    break;
            }
            Comprueba(*t);
        }
        // km refers into the harness's engine, so this must come before the block closes.
        km.shiftDown = km.controlDown = false;
    }
    // Taken out only after the harness is destroyed, so its teardown still runs with Sin_Salir.
    SetFuncionAbortaUI(nullptr);
    return 0;
}
