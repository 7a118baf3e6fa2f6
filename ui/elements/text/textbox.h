// TPDAUIEngineElementTextBox: the single-line editable text field. It edits its UTF-8 text in place
// with a cursor, a selection, horizontal scrolling and a blinking caret; it has an overwrite mode for
// fixed-length masks, a numeric filter, a password look of one asterisk per character, the clipboard
// keys, and asks the application for its text input (the virtual keyboard) where the device has no
// keyboard. Positions are byte offsets that always lie on character boundaries.
#pragma once
#include <cstdint>
#include <string>

#include "ui/engine/elements/element.h"

// A paste longer than this is cut, on a character boundary.
constexpr int kMaxPegadoTexto = 4096;

class TPDAUIEngineElementTextBox : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementTextBox();
    ~TPDAUIEngineElementTextBox() override = default;

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    int GetPreferredHeight(int ancho) override;
    int GetPreferredWidth(int alto) override;
    void Paint(IDC& dc, int x, int y) override;
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
    bool OnPointerMove(int x, int y, int kind, bool& handled, intptr_t e1, intptr_t e2) override;
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    bool OnChar(int caracter, bool& handled, bool& swallow, int extra) override;
    bool OnKeyUp(int key, bool& handled, unsigned ms) override;
    void OnFocusIn() override;
    void OnFocusOut(TPDAUIEngineElement* nuevo) override;
    void OnTimer() override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;

    void SelectAll();
    DString GetSelectedText() const;
    // Inserts at the cursor (over a selection; at the end with onlyAllowAppend); invalid UTF-8
    // becomes U+FFFD.
    void InsertText(const DString& t);
    // The cursor position a tap at x (relative to the text area) means, on a character boundary.
    int CharIndexAtX(int x);
    void EnsureCursorVisible();
    // Asks for the repaint of only the part of the box from the first character the text changed
    // on, when nothing but the text and the cursor after it changed since the last paint; the
    // whole box otherwise.
    void InvalidateChangedText();

    DString text;
    uint8_t caretVisible = 0;
    int32_t cursor = 0;
    int32_t anchor = -1;
    int32_t scroll = 0;
    int32_t maxLength = 0;  // 0: no limit
    uint8_t modified = 0;
    bool onlyAllowAppend = false;
    bool onlyAcceptKeyCharNumbers = false;
    bool overwrite = false;
    bool overwriteSimple = false;
    DString onCommandValueChanged;
    DString onCommandCursorChanged;
    bool useUpDownKeysToUpdateNumericValue = false;
    bool showVirtualKeyboard = true;
    bool showVirtualKeyboardOnlyOnClick = true;
    bool alwaysShowCursor = false;
    bool showAsteriscs = false;
    int32_t clearCharacter = -1;  // byte offset of the one character a password shows in clear

  private:
    // What a paint draws: the text from the scroll on, the cursor's place in it, the selection's
    // ends in it (equal when none), the look and whether the cursor shows.
    struct TVistaTexto {
        std::string texto;
        int cursor = 0, sel_a = 0, sel_b = 0;
        int estado = 0;
        bool con_cursor = false;
    };
    TVistaTexto Vista();
    TVistaTexto mostrada_;
    bool mostradaValida_ = false;
    TRectIG mostradaCaja_;
    int mostradaModo_ = 0;
    // The text as bytes, with the positions brought onto valid boundaries.
    std::string Bytes() const { return std::string(text.c_str()); }
    void Pon(const std::string& s) { text = DString(s.c_str()); }
    void Normaliza();
    int Ancho(const std::string& s);
    // The last widths measured: a key's change asks for the text a paint two keys before measured.
    struct TMedidaTexto {
        std::string texto;
        int ancho = 0;
        DString cara;
        int32_t tam = 0;
        uint32_t estilo = 0;
        const void* fuente = nullptr;
        const void* motor = nullptr;
    };
    TMedidaTexto medidas_[4];
    int proximaMedida_ = 0;
    bool Seleccion(int& a, int& b) const;
    void BorraSeleccion(std::string& s);
    void Mueve(int nueva, bool shift);
    void Lanza(const DString& c, bool sonido);
    int Disponible() const;
    bool Teclado();  // whether the device has a hardware keyboard
};
