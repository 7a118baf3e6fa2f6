// TPageInputBox: text input with the skin's on-screen keyboard, for the engine's text requests, for
// a text box of another page and for pages that want a text for a command record. Mode 0 types
// letters, 1 a decimal number (the keyboard offers only what may come next), 2 numbers.
#pragma once
#include "base/strings/dstring.h"
#include "ui/elements/page/page.h"

class TZelnorApp;
class TPDAUIEngineElementTextBox;
class TPDAUIEngineElementKeyboardBox;

class TPageInputBox : public TPDAUIEngineElementPage {
  public:
    enum : int { kLetras = 0, kDecimal = 1, kNumeros = 2 };

    TPageInputBox(TZelnorApp& app, const DString& titulo, const DString& mensaje, const DString& inicial,
                  TPDAUIEngineElementTextBox* origen, int modo, bool selecciona_todo, bool cierra_todo);
    ~TPageInputBox() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    DString title, message, initial;
    int mode = kLetras;
    bool selectAll = true;
    bool modified = false;
    bool closeAll = false;
    DString value;  // set on OK
    // Clear for a page that answers the application (its creator reads value), not the engine.
    bool answersEngine = true;

  private:
    void Refresca_Teclas();
    void Tecla(int vk);
    void Ok();
    void Cancela();

    TZelnorApp& app_;
    TPDAUIEngineElementTextBox* origen_ = nullptr;
    TPDAUIEngineElement* imgIcon_ = nullptr;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElement* lblMessage_ = nullptr;
    TPDAUIEngineElementKeyboardBox* teclado_ = nullptr;
    TPDAUIEngineElementTextBox* txtValue_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnCopy_ = nullptr;
    TPDAUIEngineElement* btnPaste_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};

// A keyboard key's command "keyN" (N the character's code point, decimal) types the character into
// the box; false for any other command. A code outside Unicode types nothing but is a key command.
bool Teclea_Comando(TPDAUIEngineElementTextBox* caja, const DString& comando);

// The characters a decimal number accepts next: digits; "." and "," after the first character until
// the text holds one; "-" at the start while the text holds none.
DString Permitidos_Decimal(const DString& texto, int cursor);
