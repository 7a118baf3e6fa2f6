#include "app/dialogs/page_login.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/dialogs/page_input_box.h"
#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "comms/online/proveedores.h"
#include "ui/elements/checkbox/check_box.h"
#include "ui/elements/keyboard/keyboardbox.h"
#include "ui/elements/text/textbox.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

// The text between the marker and the end; false when the marker is there and the end is not.
bool Campo(const std::string& t, const char* marca, const char* fin, std::string& valor, bool& presente) {
    valor.clear();
    const size_t a = t.find(marca);
    presente = a != std::string::npos;
    if (!presente) return true;
    const size_t desde = a + std::strlen(marca);
    const size_t b = t.find(fin, desde);
    if (b == std::string::npos) {
        // A blank ends the last field of the text as well as the end of the text does.
        if (std::strcmp(fin, " ") != 0) return false;
        valor = t.substr(desde);
        return true;
    }
    valor = t.substr(desde, b - desde);
    return true;
}

}  // namespace

TParametrosLogin Lee_Parametros_Login(const DString& texto) {
    TParametrosLogin p;
    const std::string t = texto.c_str();
    std::string servicio, fichero, mensaje, ui, numero;
    bool con_servicio = false, con_fichero = false, con_mensaje = false, con_ui = false, con_numero = false;
    bool ok = Campo(t, "/service=", " ", servicio, con_servicio);
    ok = Campo(t, "/fitx=", "!@", fichero, con_fichero) && ok;
    ok = Campo(t, "/msg=", "!@", mensaje, con_mensaje) && ok;
    ok = Campo(t, "/UICommand=", "#@#", ui, con_ui) && ok;
    bool numero_ok = Campo(t, "/command=", " ", numero, con_numero);
    if (con_numero) {
        numero_ok = !numero.empty() && numero.size() <= 9 && numero.find_first_not_of("0123456789") == std::string::npos;
        if (numero_ok) p.comanda = static_cast<int32_t>(std::strtol(numero.c_str(), nullptr, 10));
        ok = ok && numero_ok;
    }
    p.servicio = servicio.c_str();
    p.fichero = fichero.c_str();
    p.mensaje = mensaje.c_str();
    p.comando_ui = ui.c_str();
    // A page's own command needs no file: the data provider's login asks for its page's command alone.
    p.valido = ok && con_servicio && !servicio.empty() && (con_fichero || (con_ui && !ui.empty()));
    return p;
}

TPageLoginPasswordInputBox::TPageLoginPasswordInputBox(TZelnorApp& app, const DString& parametros) : app_(app) {
    name = "pageLoginPasswordInputBox";
    params = Lee_Parametros_Login(parametros);
    app_.Engine().Sustituye_Id_Idioma(params.mensaje);
}

TPageLoginPasswordInputBox::~TPageLoginPasswordInputBox() = default;

void TPageLoginPasswordInputBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                      TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    // Closing any other way than OK runs no command of the creator's.
    endCommand.command = DString();
    LoadPage(e, this, padre, "pageLoginPasswordInputBox");
    name = "pageLoginPasswordInputBox";
    lblService_ = FindElementByName("lblService", true);
    lblMessage_ = FindElementByName("lblMessage", true);
    txtLogin_ = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementByName("txtLogin", true));
    txtPassword_ = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementByName("txtPassword", true));
    chkRemember_ = FindElementByName("chkRemember", true);
    teclado_ = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(FindElementByName("kbbKeyboardBox", true));
    btnOk_ = FindElementByName("btnOk", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    if (!txtLogin_ || !txtPassword_ || !teclado_) std::abort();  // the skin's layout names the wrong kinds
    txtLogin_->showVirtualKeyboard = txtPassword_->showVirtualKeyboard = false;
    txtPassword_->showAsteriscs = true;
    if (params.servicio == "Dropbox") {
        txtLogin_->text = Config_LeeString("General", "DropBoxUser", "");
        const bool recuerda = Config_LeeBool("General", "DropBoxRemember", false);
        if (auto* chk = dynamic_cast<TPDAUIEngineElementCheckBox*>(chkRemember_)) chk->checked = recuerda;
        if (recuerda) txtPassword_->text = Config_LeeString("General", "DropBoxPass", "");
        txtLogin_->cursor = static_cast<int32_t>(std::strlen(txtLogin_->text.c_str()));
        txtPassword_->cursor = static_cast<int32_t>(std::strlen(txtPassword_->text.c_str()));
    }
    lblService_->label = params.servicio;
    lblMessage_->label = params.mensaje;
    lblMessage_->visible = !params.mensaje.IsEmpty();
    teclado_->ShowLettersView();
    // A compact screen has no room for the keyboard: the device's keys type.
    teclado_->visible = !(e && e->IsCompactScreen());
    SetFocus(txtLogin_, 1);
    TranslateLabel();
    Refresca();
}

TPDAUIEngineElementTextBox* TPageLoginPasswordInputBox::Enfocado() {
    if (focused == txtLogin_) return txtLogin_;
    if (focused == txtPassword_) return txtPassword_;
    return nullptr;
}

void TPageLoginPasswordInputBox::Refresca() {
    if (TPDAUIEngineElementTextBox* t = Enfocado()) {
        const int L = static_cast<int>(std::strlen(t->text.c_str()));
        if (teclado_->keyBack) teclado_->keyBack->enabled = t->cursor > 0;
        if (teclado_->keyLeft) teclado_->keyLeft->enabled = t->cursor > 0;
        if (teclado_->keyRight) teclado_->keyRight->enabled = t->cursor < L;
    }
    btnOk_->enabled = !txtLogin_->text.IsEmpty() && !txtPassword_->text.IsEmpty();
    Invalidate();
}

void TPageLoginPasswordInputBox::Ok() {
    login = txtLogin_->text;
    password = txtPassword_->text;
    endCommand.command = DString();
    if (params.servicio == "Dropbox") {
        const auto* chk = dynamic_cast<TPDAUIEngineElementCheckBox*>(chkRemember_);
        const bool recuerda = chk && chk->checked;
        Config_EscribeString("General", "DropBoxUser", login.c_str());
        Config_EscribeBool("General", "DropBoxRemember", recuerda);
        Config_EscribeString("General", "DropBoxPass", recuerda ? password.c_str() : "");
    }
    if (params.valido && engine) {
        DString p = "/pwd=";
        p << Codifica_Pwd(password) << " /fitx=" << params.fichero << "!@";
        if (params.comanda > 0) {
            DString orden = "QuorvEngCommand:";
            orden << params.comanda << "," << p;
            engine->PostCommand(TPDAUIEngineCommand(nullptr, orden.c_str()));
        } else if (!params.comando_ui.IsEmpty()) {
            DString orden = params.comando_ui;
            orden << p;
            for (int i = 0; i < engine->NumPages(); ++i) {
                TPDAUIEngineCommand c(nullptr, orden.c_str());
                engine->PageAt(i)->OnCommand(c);
            }
        }
    }
    Close(1);
}

void TPageLoginPasswordInputBox::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    c.handled = true;
    TPDAUIEngineElementTextBox* f = Enfocado();
    if (t == "load") {
    } else if (t == "back") {
        if (f) {
            bool h = false, s = false;
            f->OnKeyDown(8, h, s);
            f->OnKeyUp(8, h, 0);
        }
        Refresca();
    } else if (t == "left") {
        if (f && f->cursor > 0) {
            bool h = false, s = false;
            f->OnKeyDown(37, h, s);
            f->OnKeyUp(37, h, 0);
        }
        Refresca();
    } else if (t == "right") {
        if (f && f->cursor < static_cast<int32_t>(std::strlen(f->text.c_str()))) {
            bool h = false, s = false;
            f->OnKeyDown(39, h, s);
            f->OnKeyUp(39, h, 0);
        }
        Refresca();
    } else if (Teclea_Comando(f, t)) {
        Refresca();
    } else if (t == "space") {
        if (f) f->InsertText(DString(" "));
        Refresca();
    } else if (t == "refreshButtons") {
        Refresca();
    } else if (t == "ok") {
        Ok();
    } else if (t == "cancel") {
        endCommand.command = DString();
        Close(1);
    } else {
        c.handled = false;
    }
}
