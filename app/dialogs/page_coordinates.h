// TPageCoordinatesInputBox: one latitude or longitude edited as fixed-width digit boxes with unit
// marks, a hemisphere choice and the number keyboard. It opens in the form of the text it is given
// (one box for a text it does not recognise), checks the ranges as the user types and gives back
// the text in the same form; OK stays off while the entry fails its checks.
#pragma once
#include "app/dialogs/coordenada_texto.h"
#include "base/strings/dstring.h"
#include "ui/elements/page/page.h"

class TZelnorApp;
class TPDAUIEngineElementTextBox;
class TPDAUIEngineElementKeyboardBox;
class TPDAUIEngineElementComboBox;

class TPageCoordinatesInputBox : public TPDAUIEngineElementPage {
  public:
    TPageCoordinatesInputBox(TZelnorApp& app, const DString& titulo, const DString& valor);
    ~TPageCoordinatesInputBox() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    DString title, value;
    DString result;  // the composed text, read by the opener after OK
    DString error;   // empty while the entry passes its checks
    int Forma() const { return entrada_.forma; }
    TPDAUIEngineElementTextBox* Caja(int i) { return cajas_[i]; }

  private:
    // The focused digit box, else the one that had the focus last; -1 for none.
    int Enfocada();
    bool Visible(int i);
    void Enfoca(int i, int cursor);
    void Refresca();

    TZelnorApp& app_;
    TEntradaCoordenada entrada_;
    DString grado_;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElementTextBox* cajas_[4] = {};
    TPDAUIEngineElement* unidades_[4] = {};
    TPDAUIEngineElementComboBox* cbbDirection_ = nullptr;
    TPDAUIEngineElementKeyboardBox* teclado_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
    int ultima_enfocada_ = -1;
};
