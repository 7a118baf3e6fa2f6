/*
 * Edits a single line of UTF-8 text: it turns presses, keys and characters into a new text,
 * cursor, anchor and scroll, and paints the result with its caret, selection and, for passwords,
 * asterisks. The positions are byte offsets, so Normaliza brings them onto character boundaries
 * before a press, a key or a paint uses them. Editing works on a copy of the text, which has to be
 * stored with Pon before EnsureCursorVisible reads it again to settle the scroll. Paint keeps the
 * view it has shown, and InvalidateChangedText compares a new one with it to repaint just the end
 * that changed.
 */
#include "ui/elements/text/textbox.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "base/files/fichero_kvx.h"
#include "base/strings/unicode.h"
#include "graphics/dc/clip_scope.h"
#include "graphics/dc/idc.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// True in the middle of a character. Position 0 and the end of the text count as boundaries, which
// is what stops the loops below. The cast matters because a plain char may be negative for bytes
// above 0x7F.
bool Continua(const std::string& s, int i) {
    return i > 0 && i < static_cast<int>(s.size()) && UTF8_Es_Continuacion(static_cast<unsigned char>(s[size_t(i)]));
}

// The boundary at or before i, within 0 .. size.
int Ajusta(const std::string& s, int i) {
    // The range comes first, so that the walk back starts inside the text. In "a\xC3\xB1" + "b",
    // position 2 is inside the second letter and becomes 1.
    i = std::max(0, std::min(i, static_cast<int>(s.size())));
    while (Continua(s, i)) --i;
    return i;
}

// One byte back and then on to the start of that character, so a step never stops inside a letter;
// at 0 it stays there.
int Anterior(const std::string& s, int i) { return i <= 0 ? 0 : Ajusta(s, i - 1); }

// The mirror of Anterior: steps over one character with all its continuation bytes, and stays at
// the size once there.
int Siguiente(const std::string& s, int i) {
    const int n = static_cast<int>(s.size());
    if (i >= n) return n;
    ++i;
    while (i < n && Continua(s, i)) ++i;
    return i;
}

// Valid UTF-8 of the bytes, without the zero bytes, at most limite bytes cut on a boundary.
std::string Limpia(const char* p, size_t n, size_t limite) {
    std::string r;
    size_t i = 0;
    while (i < n) {
        uint32_t cp = 0;
        const int k = UTF8_Lee_Caracter(p + i, static_cast<int>(std::min<size_t>(n - i, 8)), cp);
        // A result of zero or less would leave i where it is and the loop without end, so the copy
        // stops there and keeps what it has.
        if (k <= 0) break;
        i += static_cast<size_t>(k);
        // The text is handed on as a C string in many places, where a zero byte would cut it
        // short.
        if (cp == 0) continue;
        char b[4];
        const int m = UTF8_Escribe_Caracter(cp, b);
        // Tested before adding, so the cut falls between characters: with a limit of 4, one letter
        // of one byte and two of two bytes come out as the first two, 3 bytes.
        if (r.size() + static_cast<size_t>(m) > limite) break;
        r.append(b, static_cast<size_t>(m));
    }
    return r;
}

// Counts the bytes that begin a character; maxLength is a limit in characters, while size() gives
// bytes.
size_t Utf8Caracteres(const std::string& s) {
    size_t n = 0;
    for (unsigned char b : s)
        if (!UTF8_Es_Continuacion(b)) ++n;
    return n;
}

// False outside the text, so callers may ask about the position before the first or after the last
// character.
bool Es_Espacio(const std::string& s, int i) { return i >= 0 && i < static_cast<int>(s.size()) && s[size_t(i)] == ' '; }

}  // namespace

TPDAUIEngineElementTextBox::TPDAUIEngineElementTextBox() {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    // Border and padding are whole pixels: a scale of 1.5 gives 1.
    const int entero = static_cast<int>(s);
    tag = "textbox";
    pack = kAlignCenter;
    align = kAlignStart;
    isFocusable = true;
    backgrounds[kEstadoNormal].kind = kFondoColor;
    backgrounds[kEstadoNormal].colour = TColoresIG::F_White();
    borders[kEstadoNormal].style = kBordeRound;
    borders[kEstadoNormal].width = entero;
    borders[kEstadoNormal].colour = TColorIG(0x64, 0x64, 0x64);
    padding.left = padding.top = padding.right = padding.bottom = entero;
    // Holds for a box made by code; Load sets a longer interval.
    timerInterval = 500;
}

void TPDAUIEngineElementTextBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                      TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        // The stream has no names, so the fields are read in exactly the order in which
        // WriteCompiled writes them; a new field goes into both at the same place.
        int32_t maximo = 0;
        *flujo >> text >> onCommandValueChanged >> showVirtualKeyboard >> showVirtualKeyboardOnlyOnClick >>
            onlyAllowAppend >> onlyAcceptKeyCharNumbers >> maximo >> overwrite >> overwriteSimple >>
            onCommandCursorChanged >> alwaysShowCursor >> useUpDownKeysToUpdateNumericValue >> showAsteriscs;
        // Taken over just when the whole block was read without error. Zero means no limit, and a
        // negative length counts as that.
        if (!flujo->Error_Lectura()) maxLength = std::max(0, maximo);
    } else if (nodo) {
        // Every attribute is given the present value as its default, so one that is absent from
        // the page leaves the setting alone.
        text = nodo->GetAttribute("value", text.c_str());
        showVirtualKeyboard = nodo->GetAttributeBool("showVirtualKeyboard", showVirtualKeyboard);
        showVirtualKeyboardOnlyOnClick = nodo->GetAttributeBool("showVirtualKeyboardOnlyOnClick", showVirtualKeyboardOnlyOnClick);
        onlyAllowAppend = nodo->GetAttributeBool("onlyAllowAppend", onlyAllowAppend);
        onlyAcceptKeyCharNumbers = nodo->GetAttributeBool("onlyAcceptKeyCharNumbers", onlyAcceptKeyCharNumbers);
        overwrite = nodo->GetAttributeBool("overwrite", overwrite);
        overwriteSimple = nodo->GetAttributeBool("overwriteSimple", overwriteSimple);
        onCommandValueChanged = nodo->GetAttribute("onCommandValueChanged", onCommandValueChanged.c_str());
        maxLength = std::max(0, nodo->GetAttributeInt("maxLength", maxLength, 1.0f));
        onCommandCursorChanged = nodo->GetAttribute("onCommandCursorChanged", onCommandCursorChanged.c_str());
        alwaysShowCursor = nodo->GetAttributeBool("alwaysShowCursor", alwaysShowCursor);
        useUpDownKeysToUpdateNumericValue =
            nodo->GetAttributeBool("useUpDownKeysToUpdateNumericValue", useUpDownKeysToUpdateNumericValue);
        showAsteriscs = nodo->GetAttributeBool("showAsteriscs", showAsteriscs);
    }
    // The text has come from outside and may be anything, so it is put in order before the cursor
    // is used.
    Normaliza();
    timerInterval = 750;
    // An overwrite box is filled in from its first position.
    if (overwrite) cursor = 0;
    else if (onlyAllowAppend) anchor = -1;
    // With a permanent caret the timer runs from loading on; OnFocusIn and OnFocusOut then leave
    // it alone.
    if (alwaysShowCursor) StartTimer();
}

void TPDAUIEngineElementTextBox::WriteCompiled(TFicheroKVX& f) {
    // The base part comes first, as Load reads it first.
    TPDAUIEngineElement::WriteCompiled(f);
    f << text << onCommandValueChanged << showVirtualKeyboard << showVirtualKeyboardOnlyOnClick << onlyAllowAppend
      << onlyAcceptKeyCharNumbers << static_cast<int32_t>(maxLength) << overwrite << overwriteSimple
      << onCommandCursorChanged << alwaysShowCursor << useUpDownKeysToUpdateNumericValue << showAsteriscs;
}

void TPDAUIEngineElementTextBox::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElement::CopyFrom(origen);
    // From an element of another class just the common part is copied.
    const auto* o = dynamic_cast<const TPDAUIEngineElementTextBox*>(&origen);
    if (!o) return;
    onCommandValueChanged = o->onCommandValueChanged;
    showVirtualKeyboard = o->showVirtualKeyboard;
    showVirtualKeyboardOnlyOnClick = o->showVirtualKeyboardOnlyOnClick;
    onlyAllowAppend = o->onlyAllowAppend;
    onlyAcceptKeyCharNumbers = o->onlyAcceptKeyCharNumbers;
    maxLength = o->maxLength;
    overwrite = o->overwrite;
    overwriteSimple = o->overwriteSimple;
    showAsteriscs = o->showAsteriscs;
}

// ---- helpers -------------------------------------------------------------------------------------

void TPDAUIEngineElementTextBox::Normaliza() {
    // Pages may set the text directly: it is made valid and the positions brought onto it.
    const std::string b = Bytes();
    const std::string l = Limpia(b.data(), b.size(), SIZE_MAX);
    // Stored just when cleaning changed something, so a valid text is not written again at each
    // call.
    if (l != b) Pon(l);
    cursor = Ajusta(l, cursor);
    // A negative anchor means no selection and has to stay negative: Ajusta would make it 0 and so
    // select from the start of the text.
    if (anchor >= 0) anchor = Ajusta(l, anchor);
    scroll = Ajusta(l, scroll);
    // -1 means that no character of a password is shown in clear.
    if (clearCharacter >= static_cast<int>(l.size())) clearCharacter = -1;
}

// Measuring is done over and over with the same few strings while scrolling and painting, so the
// last four results are kept. The whole key has to match, engine and font included; a font setting
// that changes the width but is not in the key would bring back an old width.
int TPDAUIEngineElementTextBox::Ancho(const std::string& s) {
    if (s.empty() || !engine) return 0;
    // Packs the font's switches into one number, a bit each, with the orientation in the upper
    // half, so that a single comparison covers them.
    const uint32_t estilo = uint32_t(font.bold) | uint32_t(font.italic) << 1 | uint32_t(font.underline) << 2 |
                            uint32_t(font.upperCase) << 3 | uint32_t(font.lowerCase) << 4 |
                            uint32_t(font.simplify) << 5 | uint32_t(font.bordered) << 6 |
                            uint32_t(font.shadowed) << 7 | uint32_t(font.richText) << 8 |
                            uint32_t(uint16_t(font.orientation)) << 16;
    for (const TMedidaTexto& m : medidas_)
        if (m.motor == engine && m.fuente == font.stockFont && m.tam == font.size && m.estilo == estilo &&
            m.texto == s && m.cara == font.faceName)
            return m.ancho;
    // The places are taken in turn, 0, 1, 2, 3 and 0 again, so the oldest measurement is the one
    // replaced.
    TMedidaTexto& m = medidas_[proximaMedida_];
    proximaMedida_ = (proximaMedida_ + 1) % 4;
    m.ancho = engine->MeasureText(DString(s.c_str()), font, 10000, 0).width;
    m.texto = s;
    m.cara = font.faceName;
    m.tam = font.size;
    m.estilo = estilo;
    m.fuente = font.stockFont;
    m.motor = engine;
    return m.ancho;
}

bool TPDAUIEngineElementTextBox::Seleccion(int& a, int& b) const {
    // The selection runs from the anchor to the cursor in either direction: anchor 7 and cursor 3
    // give 3 and 7. Equal positions count as no selection. The ends are not held against the size
    // of the text, so callers that cut with them do that.
    if (anchor < 0) return false;
    a = std::max(0, std::min(anchor, cursor));
    b = std::max(0, std::max(anchor, cursor));
    return a != b;
}

// Works on the caller's copy of the text, which still has to be stored with Pon. The cursor ends
// where the selection began, and the anchor is dropped even when nothing was selected.
void TPDAUIEngineElementTextBox::BorraSeleccion(std::string& s) {
    int a = 0, b = 0;
    if (Seleccion(a, b)) {
        b = std::min(b, static_cast<int>(s.size()));
        a = std::min(a, b);
        s.erase(size_t(a), size_t(b - a));
        cursor = a;
    }
    anchor = -1;
}

// A command without a name is not raised, so pages pay nothing for the events they do not name.
void TPDAUIEngineElementTextBox::Lanza(const DString& c, bool sonido) {
    if (!c.IsEmpty()) RaiseCommand(c.c_str(), 0, 0, sonido);
}

bool TPDAUIEngineElementTextBox::Teclado() { return engine && engine->HasHardwareKeyboard(); }

int TPDAUIEngineElementTextBox::Disponible() const {
    // The normal border is used in every state, so the text does not scroll when focus or hover
    // changes the frame. With a width of 100 and border and padding of 1, 94 pixels remain; a box
    // narrower than its frame gives 0.
    return std::max(0, width - 2 * borders[kEstadoNormal].width - padding.left - padding.right - 2);
}

// Sets the two ends and nothing else: no command is raised and no repaint is asked for here.
void TPDAUIEngineElementTextBox::SelectAll() {
    anchor = 0;
    cursor = static_cast<int32_t>(Bytes().size());
}

DString TPDAUIEngineElementTextBox::GetSelectedText() const {
    int a = 0, b = 0;
    if (!Seleccion(a, b)) return DString();
    const std::string s = Bytes();
    // This method is const and cannot bring the positions onto the text, so it holds the end
    // inside the size before cutting.
    b = std::min(b, static_cast<int>(s.size()));
    if (a >= b) return DString();
    return DString(s.substr(size_t(a), size_t(b - a)).c_str());
}

// x counts from the left of the visible text, so the width of the part scrolled away is added to
// compare with widths measured from the start. With characters of 10 pixels, an x of 25 is past
// the ends at 10 and 20 and inside the third, so the cursor goes before that one, at 2. A point
// beyond the text gives its end.
int TPDAUIEngineElementTextBox::CharIndexAtX(int x) {
    const std::string s = Bytes();
    const int n = static_cast<int>(s.size());
    const int desde = Ajusta(s, scroll);
    const int a = x + Ancho(s.substr(0, size_t(desde)));
    if (a < 0) return 0;
    // The first character whose end reaches the point: the cursor goes before it.
    for (int i = 0; i < n;) {
        const int j = Siguiente(s, i);
        // Each step measures the whole beginning of the text instead of adding single widths,
        // which agrees with how Paint places the cursor.
        if (Ancho(s.substr(0, size_t(j))) >= a) return i;
        i = j;
    }
    return a < Ancho(s) ? Anterior(s, n) : n;
}

void TPDAUIEngineElementTextBox::EnsureCursorVisible() {
    // The values on entry, to tell at the end whether this call itself had to correct something.
    const int c0 = cursor, a0 = anchor, s0 = scroll;
    std::string s = Bytes();
    const int n = static_cast<int>(s.size());
    const int w = Disponible();
    cursor = Ajusta(s, cursor);
    scroll = Ajusta(s, scroll);
    if (overwrite) {
        // An overwrite box has no selection, and its cursor stands on a character and not behind
        // the last: with a maxLength of 4 it goes no further than 3.
        anchor = -1;
        if (maxLength > 0) cursor = std::min(cursor, Ajusta(s, maxLength - 1));
    }
    if (cursor < scroll) {
        // The cursor is to the left of what is shown: the text now begins with it.
        scroll = cursor;
    } else if (cursor > n) {
        cursor = scroll = 0;
    } else if (cursor > scroll) {
        // Drops characters at the left until the part up to the cursor fits. With characters of 10
        // pixels, 94 of room and the cursor at 12, the scroll goes from 0 to 3, where 90 pixels
        // remain.
        while (scroll < cursor && Ancho(s.substr(size_t(scroll), size_t(cursor - scroll))) > w)
            scroll = Siguiente(s, scroll);
        // With the cursor at the end, as after deleting, characters come back in from the left
        // while there is room; the last step may be one too many and is then taken back.
        if (scroll > 0 && cursor == n) {
            while (scroll > 0 && Ancho(s.substr(size_t(scroll), size_t(cursor - scroll))) < w) scroll = Anterior(s, scroll);
            if (Ancho(s.substr(size_t(scroll), size_t(cursor - scroll))) > w) scroll = Siguiente(s, scroll);
        }
    }
    // Tells of a correction made here; the callers raise the command for their own move.
    if (cursor != c0 || anchor != a0 || scroll != s0) Lanza(onCommandCursorChanged, true);
}

// ---- pointer -------------------------------------------------------------------------------------

bool TPDAUIEngineElementTextBox::OnPointerDown(int x, int, int kind, intptr_t, intptr_t) {
    // Other kinds of press and a disabled box are left to whoever else wants them.
    if (kind != 0 || !enabled) return false;
    // The page may have changed the text since the last event, and the positions must fit it
    // before they are used.
    Normaliza();
    pressed = 1;
    const std::string s = Bytes();
    const int bw = borders[kEstadoNormal].width;
    // Append-only puts the cursor at the end wherever the press falls. With an overwrite mask it
    // stays within the last position. Otherwise the frame is taken off x, the same border and
    // padding that Paint adds.
    if (onlyAllowAppend) cursor = static_cast<int32_t>(s.size());
    else if (overwrite && maxLength > 0) cursor = std::min(CharIndexAtX(x - bw - padding.left), Ajusta(s, maxLength - 1));
    else cursor = CharIndexAtX(x - bw - padding.left);
    // A press alone selects nothing; the first move sets the anchor.
    anchor = -1;
    caretVisible = 1;
    EnsureCursorVisible();
    Lanza(onCommandCursorChanged, true);
    Invalidate();
    return true;
}

bool TPDAUIEngineElementTextBox::OnPointerMove(int x, int, int kind, bool& handled, intptr_t, intptr_t) {
    // Without a press in this box a passing pointer must not select.
    if (!pressed || kind != 0 || !enabled) return false;
    if (onlyAllowAppend) {
        anchor = -1;
        cursor = static_cast<int32_t>(Bytes().size());
    } else if (!overwrite) {
        // The first move fixes the anchor where the press put the cursor; later ones move just the
        // cursor. A press at 2 dragged to 5 selects 2 to 5. An overwrite box takes the move too
        // but leaves its cursor alone.
        if (anchor < 0) anchor = cursor;
        cursor = CharIndexAtX(x - borders[kEstadoNormal].width - padding.left);
    }
    handled = true;
    EnsureCursorVisible();
    Lanza(onCommandCursorChanged, true);
    Invalidate();
    return true;
}

bool TPDAUIEngineElementTextBox::OnPointerUp(int x, int y, int kind, bool& handled) {
    if (kind != 0 || !enabled) return false;
    // Cleared wherever the release falls, or the box would go on following the pointer and its
    // caret would not blink.
    pressed = 0;
    caretVisible = 1;
    // Just a release inside the box counts as a click and may bring up the on-screen input.
    if (x >= 0 && x <= width && y >= 0 && y <= height) {
        handled = true;
        Invalidate();
        // With a hardware keyboard present the on-screen one is not asked for.
        if (showVirtualKeyboard && !Teclado() && engine) engine->ShowTextInput(this);
    }
    return true;
}

// ---- focus and caret -----------------------------------------------------------------------------

void TPDAUIEngineElementTextBox::OnFocusIn() {
    if (enabled) {
        // Focus may arrive by key, with no press before it to put the positions in order.
        Normaliza();
        if (onlyAllowAppend) {
            anchor = -1;
            cursor = static_cast<int32_t>(Bytes().size());
            Lanza(onCommandCursorChanged, true);
        } else if (!overwrite) {
            // The cursor goes behind the text, ready to type on; an overwrite box keeps the
            // position it had.
            cursor = static_cast<int32_t>(Bytes().size());
        }
        // When the keyboard is wanted on a click alone, this is left to OnPointerUp.
        if (showVirtualKeyboard && !showVirtualKeyboardOnlyOnClick && !Teclado() && engine) engine->ShowTextInput(this);
        caretVisible = 1;
        if (!alwaysShowCursor) StartTimer();
    }
    Invalidate();
}

void TPDAUIEngineElementTextBox::OnFocusOut(TPDAUIEngineElement*) {
    // A disabled box commits nothing here; OnTimer ends its own timer once it sees the box
    // disabled.
    if (!enabled) {
        Invalidate();
        return;
    }
    if (!alwaysShowCursor) StopTimer();
    // The character still in clear is covered when the focus leaves, without waiting for the timer
    // that was just stopped.
    if (showAsteriscs) clearCharacter = -1;
    Invalidate();
    // An edit is committed once, on leaving. The flag is cleared before the command is raised, so
    // a handler that moves the focus again finds nothing left to commit.
    if (modified) {
        modified = 0;
        Lanza(onCommand, false);
    }
}

void TPDAUIEngineElementTextBox::OnTimer() {
    if (!enabled) {
        StopTimer();
        return;
    }
    // The caret stays on while the pointer is down, so that it can be followed during a drag.
    if (pressed) caretVisible = 1;
    else caretVisible = caretVisible ? 0 : 1;
    // The typed character of a password is covered when the caret first goes off, about one
    // interval after the key.
    if (!caretVisible) clearCharacter = -1;
    Invalidate();
}

// ---- keys ----------------------------------------------------------------------------------------

void TPDAUIEngineElementTextBox::Mueve(int nueva, bool shift) {
    // With shift the anchor is fixed at the old cursor, so this has to come before the cursor
    // moves, and further steps keep it. Without shift the selection is dropped.
    if (shift) {
        if (anchor < 0) anchor = cursor;
    } else {
        anchor = -1;
    }
    cursor = nueva;
}

bool TPDAUIEngineElementTextBox::OnKeyDown(int key, bool& handled, bool& swallow) {
    if (!enabled) return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
    // Offsets are used below to cut and erase, so they are brought onto the present text first.
    Normaliza();
    if (onlyAllowAppend) anchor = -1;
    const bool shift = engine && engine->keysManager.shiftDown;
    const bool control = engine && engine->keysManager.controlDown;
    // A copy: the cases below change it and editado stores it; a case that returns through movido
    // leaves the text as it was.
    std::string s = Bytes();
    const int n = static_cast<int>(s.size());
    // The common end of a key that moves the cursor. In an append-only box it sends the cursor
    // back to the end, so these keys have no lasting effect there.
    auto movido = [&]() {
        caretVisible = 1;
        if (onlyAllowAppend) {
            anchor = -1;
            cursor = static_cast<int32_t>(Bytes().size());
        }
        EnsureCursorVisible();
        Lanza(onCommandCursorChanged, true);
        Invalidate();
        handled = true;
        return true;
    };
    // The common end of a key that edits. The copy is stored first, since EnsureCursorVisible
    // reads the text from the element. The argument decides just whether leaving the box will
    // commit; the commands are raised in both cases.
    auto editado = [&](bool modifica) {
        Pon(s);
        if (modifica) modified = 1;
        caretVisible = 1;
        EnsureCursorVisible();
        Lanza(onCommandValueChanged, false);
        Lanza(onCommandCursorChanged, true);
        Invalidate();
        handled = true;
        return true;
    };
    switch (key) {
        case 8: {
            int a = 0, b = 0;
            if (Seleccion(a, b)) BorraSeleccion(s);
            else if (cursor > 0) {
                // Erases one whole character: behind "a\xC3\xB1" the cursor goes from 3 to 1 and
                // two bytes are removed.
                const int p = Anterior(s, cursor);
                s.erase(size_t(p), size_t(cursor - p));
                cursor = p;
            }
            anchor = -1;
            return editado(true);
        }
        case 35:
            Mueve(n, shift);
            return movido();
        case 36:
            Mueve(0, shift);
            return movido();
        case 37: {
            if (control) {
                int c = cursor;
                if (Es_Espacio(s, c - 1)) c = Anterior(s, c);
                while (c > 0 && !Es_Espacio(s, c)) c = Anterior(s, c);
                if (Es_Espacio(s, c) && c > 0) c = Siguiente(s, c);
                else if (c == 0 && Es_Espacio(s, 0)) c = Siguiente(s, 0);
                Mueve(c, shift);
                return movido();
            }
            if (shift) {
                Mueve(Anterior(s, cursor), true);
                return movido();
            }
            // At the first position of an overwrite box the key is not used here: the cursor
            // command is raised and the base class gets the key.
            if (overwrite && anchor < 0 && cursor == 0) {
                Lanza(onCommandCursorChanged, true);
                return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
            }
            Mueve(Anterior(s, cursor), false);
            return movido();
        }
        case 39: {
            if (control) {
                // Goes to the start of the next word. In "ab cd ef" from 0 the loop stops at the
                // space, 2, and the last step gives 3. A space under the cursor is passed first,
                // so that the search does not end where it began.
                int c = cursor;
                if (Es_Espacio(s, c)) c = Siguiente(s, c);
                while (c < n && !Es_Espacio(s, c)) c = Siguiente(s, c);
                if (Es_Espacio(s, c)) c = Siguiente(s, c);
                Mueve(c, shift);
                return movido();
            }
            if (shift) {
                Mueve(Siguiente(s, cursor), true);
                return movido();
            }
            // The counterpart at the other end: the mask is full and the cursor is on its last
            // character, as with "1234", a maxLength of 4 and the cursor at 3. The key then goes
            // to the base class.
            if (overwrite && n == Siguiente(s, cursor) && cursor < n && maxLength == Siguiente(s, cursor)) {
                Lanza(onCommandCursorChanged, true);
                return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
            }
            Mueve(Siguiente(s, cursor), false);
            return movido();
        }
        case 46: {
            bool cambio = false;
            // Nothing can be removed in an append-only box; the cursor just goes to the end.
            if (onlyAllowAppend) {
                cursor = n;
            } else {
                int a = 0, b = 0;
                if (Seleccion(a, b)) {
                    BorraSeleccion(s);
                    cambio = true;
                } else if (cursor < n) {
                    const int p = Siguiente(s, cursor);
                    s.erase(size_t(cursor), size_t(p - cursor));
                    cambio = true;
                }
            }
            // With the cursor behind the last character nothing was erased, and modified is not
            // set.
            return editado(cambio);
        }
        case 88:
        case 120:
            if (!control) break;
            {
                int a = 0, b = 0;
                const bool hay = !onlyAllowAppend && Seleccion(a, b);
                if (hay) BorraSeleccion(s);
                return editado(hay);
            }
        case 13:
            // The key is taken without effect; the command for Enter is raised when the character
            // 13 reaches OnChar.
            handled = true;
            return true;
        case 38:
        case 40: {
            // Without the setting the up and down keys go to the base class.
            if (!useUpDownKeysToUpdateNumericValue) break;
            // The sign and leading digits; the value saturates at the 32-bit range.
            int64_t v = 0;
            size_t i = 0;
            bool negativo = false;
            // A sign counts only as the first character; a plus is read and not written back. A
            // text that starts with no digit counts as 0.
            if (i < s.size() && (s[i] == '-' || s[i] == '+')) negativo = s[i++] == '-';
            // Held at 2 to the 40th, far above the 32-bit range, so that the next multiplication
            // by ten cannot overflow however long the text is.
            for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min<int64_t>(v * 10 + (s[i] - '0'), INT64_C(1) << 40);
            if (negativo) v = -v;
            v += key == 38 ? 1 : -1;
            // At the largest 32-bit value another step up changes nothing.
            v = std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, v));
            s = std::to_string(v);
            // An overwrite box keeps its full length: with a maxLength of 4, "0009" goes up to 10
            // and is written as "0010".
            if (overwrite)
                while (maxLength > 0 && static_cast<int>(s.size()) < maxLength) s.insert(s.begin(), '0');
            Pon(s);
            // The new text can be shorter: from "100" to "99" a cursor at 3 comes to 2.
            cursor = Ajusta(s, cursor);
            if (anchor >= 0) anchor = Ajusta(s, anchor);
            scroll = Ajusta(s, scroll);
            Lanza(onCommandValueChanged, false);
            Lanza(onCommandCursorChanged, true);
            Invalidate();
            handled = true;
            return true;
        }
        case 67:
        case 99:
            if (!control) break;
            if (onlyAllowAppend) {
                anchor = -1;
                cursor = n;
            } else if (!showAsteriscs && engine) {
                // A password never leaves the box.
                const DString sel = GetSelectedText();
                // With nothing selected the clipboard keeps what it had.
                if (!sel.IsEmpty()) engine->SetClipboardText(sel);
            }
            handled = true;
            swallow = true;
            return true;
        case 86:
        case 118: {
            if (!control) break;
            if (onlyAllowAppend) {
                anchor = -1;
                // A paste into an append-only box goes to the end, whatever the cursor was.
                cursor = n;
            }
            const DString pegado = engine ? engine->GetClipboardText() : DString();
            // The clipboard can hold anything, so zero bytes are left out and the length is
            // limited, with the cut between two characters.
            const std::string t = Limpia(pegado.c_str(), std::string(pegado.c_str()).size(), kMaxPegadoTexto);
            // The pasted text takes the place of the selection.
            BorraSeleccion(s);
            // std::string::insert throws for a position behind the end.
            cursor = std::min(cursor, static_cast<int32_t>(s.size()));
            s.insert(size_t(cursor), t);
            // The cursor advances by bytes, not characters, and ends behind what was pasted.
            cursor += static_cast<int32_t>(t.size());
            swallow = true;
            return editado(true);
        }
        default:
            break;
    }
    return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
}

bool TPDAUIEngineElementTextBox::OnChar(int c, bool& handled, bool& swallow, int extra) {
    if (!enabled) return TPDAUIEngineElement::OnChar(c, handled, swallow, extra);
    if (c == 13) {
        // Cleared because Enter counts as the commit; leaving the box afterwards does not raise
        // the command a second time.
        modified = 0;
        // The command is raised when typing comes from a real keyboard or no on-screen one is
        // used. Otherwise Enter can bring up the text input instead.
        if (Teclado() || !showVirtualKeyboard) Lanza(onCommand, false);
        else if (showVirtualKeyboardOnlyOnClick && engine) engine->ShowTextInput(this);
        handled = true;
        return true;
    }
    if (c == 27) {
        handled = true;
        return true;
    }
    Normaliza();
    // Stopped here and started again at the end, so that the caret stays on for a full interval
    // after each character.
    StopTimer();
    std::string s = Bytes();
    const int n = static_cast<int>(s.size());
    // The code of one UTF-16 unit; a lone surrogate is no character.
    const bool valido = c > 0 && c <= 0xFFFF && !(c >= 0xD800 && c <= 0xDFFF);
    bool acepta = false;
    if (valido) {
        if (onlyAcceptKeyCharNumbers) {
            // One decimal sign in all, of either kind: once the text is "3.5" a comma is refused
            // too. A minus is taken just at the very start.
            const bool tiene_decimal = s.find_first_of(",.") != std::string::npos;
            acepta = (c >= '0' && c <= '9') || ((c == ',' || c == '.') && !tiene_decimal) || (c == '-' && cursor == 0);
        } else {
            acepta = c >= 30;
        }
        // The limit counts characters, so three letters of two bytes each use up 3 and not 6. An
        // overwrite box has no need of it, as its characters replace others.
        if (!overwrite && maxLength > 0 && static_cast<int>(Utf8Caracteres(s)) >= maxLength) acepta = false;
        // An overwrite mask holds one byte per position.
        if (overwrite && c > 0x7F) acepta = false;
    }
    if (acepta) {
        char b[4];
        // A code up to 0xFFFF takes at most three bytes, so the buffer is large enough.
        const int m = UTF8_Escribe_Caracter(static_cast<uint32_t>(c), b);
        const std::string ch(b, size_t(m));
        int a = 0, z = 0;
        if (Seleccion(a, z)) {
            BorraSeleccion(s);
            s.insert(size_t(cursor), ch);
            cursor += m;
        } else if (cursor >= n) {
            // Reached by an overwrite box as well, while its text is still shorter than the mask.
            s += ch;
            cursor = static_cast<int32_t>(s.size());
        } else if (overwrite) {
            // The mask is first filled up with spaces: "12" with a maxLength of 4 becomes "12" and
            // two spaces, and then the position under the cursor is replaced.
            if (maxLength > 0 && static_cast<int>(s.size()) < maxLength) s.append(size_t(maxLength) - s.size(), ' ');
            // One byte for one byte, which is why codes above 0x7F were refused for this mode.
            s[size_t(cursor)] = static_cast<char>(c);
            cursor += 1;
        } else {
            s.insert(size_t(cursor), ch);
            cursor += m;
        }
        anchor = -1;
        Pon(s);
        // The character just typed is the one a password shows in clear. It is found from the
        // cursor, so this comes before EnsureCursorVisible, which can pull the cursor back at the
        // end of a mask.
        clearCharacter = Anterior(s, cursor);
        modified = 1;
        Lanza(onCommandValueChanged, false);
        EnsureCursorVisible();
    }
    // A refused character is taken as well, so it does not reach another element.
    handled = true;
    if (onlyAllowAppend) {
        anchor = -1;
        cursor = static_cast<int32_t>(Bytes().size());
    }
    Lanza(onCommandCursorChanged, true);
    StartTimer();
    caretVisible = 1;
    Invalidate();
    return true;
}

bool TPDAUIEngineElementTextBox::OnKeyUp(int key, bool& handled, unsigned ms) {
    if (key == 13 && enabled && !Teclado() && showVirtualKeyboard) {
        // With the on-screen keyboard the release of Enter also counts as a commit, so leaving the
        // box raises nothing for it.
        modified = 0;
        if (showVirtualKeyboardOnlyOnClick && engine) engine->ShowTextInput(this);
        handled = true;
        return true;
    }
    return TPDAUIEngineElement::OnKeyUp(key, handled, ms);
}

void TPDAUIEngineElementTextBox::InsertText(const DString& t) {
    Normaliza();
    std::string s = Bytes();
    // Text put in by the program follows the box's own rule: at the end when append-only,
    // otherwise in place of the selection or at the cursor.
    if (onlyAllowAppend) {
        anchor = -1;
        cursor = static_cast<int32_t>(s.size());
    } else {
        BorraSeleccion(s);
    }
    const std::string nuevo = Limpia(t.c_str(), std::string(t.c_str()).size(), SIZE_MAX);
    // Normaliza and BorraSeleccion have left the cursor within the text, as insert requires.
    s.insert(size_t(cursor), nuevo);
    cursor += static_cast<int32_t>(nuevo.size());
    Pon(s);
    EnsureCursorVisible();
    Lanza(onCommandValueChanged, false);
    Lanza(onCommandCursorChanged, true);
    modified = 1;
    Invalidate();
}

// ---- measuring and painting ----------------------------------------------------------------------

int TPDAUIEngineElementTextBox::GetPreferredHeight(int) {
    // The height is that of a letter, not of the text, so an empty box is as tall as a filled one.
    const int t = engine ? engine->MeasureText(DString("A"), font, 1024, 0).height : 0;
    int h = t + padding.top + padding.bottom + 2 * borders[kEstadoNormal].width;
    // The minimum is applied before the maximum, so the maximum wins when the two are crossed.
    if (h < minimumHeight) h = minimumHeight;
    return h > maximumHeight ? maximumHeight : h;
}

int TPDAUIEngineElementTextBox::GetPreferredWidth(int) {
    // The wish follows the text and so changes with each edit, within the minimum and maximum
    // width.
    int w = Ancho(Bytes()) + padding.left + padding.right + 2 * borders[kEstadoNormal].width;
    if (w < minimumWidth) w = minimumWidth;
    return w > maximumWidth ? maximumWidth : w;
}

// Works out what a paint would show now, without drawing it. Paint and InvalidateChangedText both
// use it, so the comparison between old and new rests on the same rules as the drawing.
TPDAUIEngineElementTextBox::TVistaTexto TPDAUIEngineElementTextBox::Vista() {
    Normaliza();
    const std::string real = Bytes();
    if (onlyAllowAppend) cursor = static_cast<int32_t>(real.size());
    if (scroll < 0) scroll = 0;
    // The drawing text: a password shows one asterisk per character but the one in clear. Positions
    // are mapped from the real text onto it.
    std::string vista;
    // Turns an offset in the real text into one in the drawn text. Hidden characters count one
    // byte each and the one in clear its own length: behind "a\xC3\xB1", offset 3 becomes 2 when
    // both are hidden and stays 3 when the second is in clear.
    auto mapa = [&](int p) {
        if (!showAsteriscs) return p;
        int k = 0;
        for (int i = 0; i < p && i < static_cast<int>(real.size()); i = Siguiente(real, i)) {
            if (i == clearCharacter) k += Siguiente(real, i) - i;
            else ++k;
        }
        return k;
    };
    if (showAsteriscs) {
        for (int i = 0; i < static_cast<int>(real.size());) {
            const int j = Siguiente(real, i);
            if (i == clearCharacter) vista.append(real, size_t(i), size_t(j - i));
            else vista += '*';
            i = j;
        }
    } else {
        vista = real;
    }
    const int n = static_cast<int>(vista.size());
    // From here on the positions count from the first visible character, not from the start of the
    // text.
    const int vs = std::min(mapa(scroll), n);
    TVistaTexto v;
    v.texto = vista.substr(size_t(vs));
    v.cursor = std::min(mapa(cursor), n) - vs;
    int a = 0, b = 0;
    if (enabled && Seleccion(a, b)) {
        // The selection is cut to what is visible: 2 to 8 with a scroll of 5 gives 0 to 3. One
        // that lies wholly to the left gives 0 and 0, which Paint treats as none.
        v.sel_a = std::max(vs, std::min(mapa(a), n)) - vs;
        v.sel_b = std::max(vs, std::min(mapa(b), n)) - vs;
    }
    // The first that applies wins: disabled before focus, focus before hover.
    v.estado = !enabled ? kEstadoDisabled : (HasFocus() ? kEstadoFocus : (hover ? kEstadoHover : kEstadoNormal));
    v.con_cursor = enabled && (HasFocus() || alwaysShowCursor);
    return v;
}

void TPDAUIEngineElementTextBox::Paint(IDC& dc, int x, int y) {
    const TRectIG R(x + left, y + top, x + left + width, y + top + height);
    const int bw = borders[kEstadoNormal].width;
    TRectIG tr(R.left + bw + padding.left, R.top + bw + padding.top, R.right - bw - padding.right,
               R.bottom - bw - padding.bottom);
    // Taken before anything is drawn, because Vista may still correct the text and the positions.
    const TVistaTexto v = Vista();
    const int estado = v.estado;
    TRectIG dentro = R;
    // The background stays inside the border, which is then drawn on the full rectangle.
    borders[estado].DeflateRect(dentro);
    backgrounds[estado].Paint(dc, dentro);
    borders[estado].Paint(dc, R);
    // What this paint shows, for the next change of the text to compare with.
    mostrada_ = v;
    mostradaValida_ = true;
    // In the parent's coordinates, so that moving the box is noticed as well as resizing it.
    mostradaCaja_ = TRectIG(left, top, left + width, top + height);
    // One bit for each setting that changes how the cursor looks. InvalidateChangedText packs them
    // the same way, and the two must agree.
    mostradaModo_ = (overwrite ? 1 : 0) | (overwriteSimple ? 2 : 0) | (caretVisible ? 4 : 0);

    const std::string& vista = v.texto;
    // Pixels from the left of the text area to an offset. An offset before the visible part counts
    // as 0.
    auto ancho_hasta = [&](int p) { return Ancho(vista.substr(0, size_t(std::max(0, p)))); };
    if (!engine) return;
    {
        // Long text and the cursor are kept within the frame until the end of this block.
        TAmbitoClipIG clip(dc, tr);
        TRectIG r = tr;
        engine->DrawText(dc, DString(vista.c_str()), r, font, 4, -1, foregrounds[estado]);
        // The selected part is drawn a second time over the text: a filled bar in the normal text
        // colour, then the same characters in the background colour.
        if (v.sel_a != v.sel_b) {
            const int l = tr.left + ancho_hasta(v.sel_a);
            // The bar ends at the text area even when the selection goes on beyond it.
            const int rr = std::min(tr.right, tr.left + ancho_hasta(v.sel_b));
            const TRectIG hl(l, tr.top, rr, tr.bottom);
            dc.SetBrush(foregrounds[kEstadoNormal]);
            dc.SetPen(foregrounds[kEstadoNormal], 1, 0);
            dc.Rectangle(hl);
            TRectIG t2 = hl;
            engine->DrawText(dc, DString(vista.substr(size_t(v.sel_a), size_t(v.sel_b - v.sel_a)).c_str()), t2, font, 4,
                             -1, backgrounds[kEstadoNormal].colour);
        }
        if (v.con_cursor) {
            const int vc = v.cursor;
            const int cx = tr.left + ancho_hasta(vc);
            // An overwrite cursor covers a whole character and does not blink: caretVisible is not
            // asked here.
            if (overwrite) {
                const int fin = vc < static_cast<int>(vista.size()) ? Siguiente(vista, vc) : vc;
                // Behind the last character there is nothing to cover, so a space gives the cursor
                // its width.
                const std::string ch = vc < static_cast<int>(vista.size()) ? vista.substr(size_t(vc), size_t(fin - vc)) : " ";
                const int cw = std::max(1, Ancho(ch));
                if (overwriteSimple) {
                    dc.SetBrush(foregrounds[estado]);
                    dc.SetPen(foregrounds[estado], 1, 0);
                    // The simple form is a line of two pixels under the character, which stays
                    // readable without being drawn again.
                    dc.Rectangle(TRectIG(cx + 1, tr.bottom - 5, cx + cw, tr.bottom - 3));
                } else {
                    TRectIG cr(cx, tr.top - 1, cx + cw, tr.bottom - 1);
                    dc.SetBrush(foregrounds[kEstadoNormal]);
                    dc.SetPen(foregrounds[kEstadoNormal], 1, 0);
                    dc.Rectangle(cr);
                    // The block has covered the character, so it is drawn again in the background
                    // colour.
                    engine->DrawText(dc, DString(ch.c_str()), cr, font, 4, -1, backgrounds[kEstadoNormal].colour);
                }
            } else if (caretVisible) {
                dc.SetBrush(foregrounds[kEstadoNormal]);
                dc.SetPen(foregrounds[kEstadoNormal], 1, 0);
                // A bar two pixels wide, one pixel to the right of the character's edge.
                dc.Rectangle(TRectIG(cx + 1, tr.top, cx + 3, tr.bottom - 1));
            }
        }
    }
}

void TPDAUIEngineElementTextBox::InvalidateChangedText() {
    const TVistaTexto v = Vista();
    const int modo = (overwrite ? 1 : 0) | (overwriteSimple ? 2 : 0) | (caretVisible ? 4 : 0);
    const TVistaTexto& m = mostrada_;
    // The partial repaint below knows just about text and cursor. Anything else that differs from
    // the last paint, or a selection then or now, means the whole box; so does a box that has not
    // been painted yet.
    if (!mostradaValida_ || !visible || !(mostradaCaja_ == TRectIG(left, top, left + width, top + height)) ||
        mostradaModo_ != modo || m.estado != v.estado || m.con_cursor != v.con_cursor || m.sel_a != m.sel_b ||
        v.sel_a != v.sel_b) {
        Invalidate();
        return;
    }
    // What is on the screen is still right, so no repaint is asked for.
    if (m.texto == v.texto && m.cursor == v.cursor) return;
    // The characters both texts begin with stay where they are; the last of them is painted again
    // with what follows, for the new character's reach to the left.
    size_t comun = 0;
    while (comun < m.texto.size() && comun < v.texto.size() && m.texto[comun] == v.texto[comun]) ++comun;
    while (comun > 0 && Continua(v.texto, static_cast<int>(comun))) --comun;
    // The start of the last character both texts share. From "abc" to "abcd" three bytes are
    // common and this becomes 2, so the c is painted again along with the d.
    size_t desde = 0;
    for (size_t i = 0; i < comun; i = static_cast<size_t>(Siguiente(v.texto, static_cast<int>(i))))
        if (static_cast<size_t>(Siguiente(v.texto, static_cast<int>(i))) >= comun) desde = i;
    // A cursor before the change that moved is not in the part painted again.
    const int corte = static_cast<int>(desde);
    // The old caret has to be wiped and the new one drawn; if either is to the left of the cut,
    // the partial area would miss it.
    if (m.con_cursor && m.cursor != v.cursor && (m.cursor < corte || v.cursor < corte)) {
        Invalidate();
        return;
    }
    const int bw = borders[kEstadoNormal].width;
    // Two pixels further left than the character begins. With border and padding of 1 and
    // characters of 10 pixels, a start at 2 gives 1 + 1 + 20 - 2 = 20.
    const int x0 = std::max(0, bw + padding.left + Ancho(v.texto.substr(0, desde)) - 2);
    // Reaches to the right edge, so that what is left of a longer old text is wiped too.
    InvalidateRect(TRectIG(x0, 0, width, height));
}
