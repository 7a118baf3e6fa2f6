// TPageLoginPasswordInputBox: a login and a password for an online service, handed to an engine
// command (or to the pages' own command) with the password percent-encoded in "/pwd=".
#pragma once
#include "base/strings/dstring.h"
#include "ui/elements/page/page.h"

class TZelnorApp;
class TPDAUIEngineElementTextBox;
class TPDAUIEngineElementKeyboardBox;

// The fields of a login page's parameter text: "/service=NAME /command=N /fitx=FILE!@ /msg=TEXT!@
// /UICommand=TEXT#@#". A field whose marker is there but whose end is not, or a command number that
// is not a decimal int, makes the text unusable.
struct TParametrosLogin {
    DString servicio, fichero, mensaje, comando_ui;
    int32_t comanda = 0;
    bool valido = false;
};
TParametrosLogin Lee_Parametros_Login(const DString& texto);

class TPageLoginPasswordInputBox : public TPDAUIEngineElementPage {
  public:
    TPageLoginPasswordInputBox(TZelnorApp& app, const DString& parametros);
    ~TPageLoginPasswordInputBox() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    TParametrosLogin params;
    DString login, password;  // set on OK

  private:
    TPDAUIEngineElementTextBox* Enfocado();
    void Refresca();
    void Ok();

    TZelnorApp& app_;
    TPDAUIEngineElement* lblService_ = nullptr;
    TPDAUIEngineElement* lblMessage_ = nullptr;
    TPDAUIEngineElementTextBox* txtLogin_ = nullptr;
    TPDAUIEngineElementTextBox* txtPassword_ = nullptr;
    TPDAUIEngineElement* chkRemember_ = nullptr;
    TPDAUIEngineElementKeyboardBox* teclado_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};
