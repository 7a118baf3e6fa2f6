#include "app/dialogs/page_input_box.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/dialogs/page_message_box.h"
#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "base/strings/unicode.h"
#include "ui/elements/keyboard/keyboardbox.h"
#include "ui/elements/label/label.h"
#include "ui/elements/text/textbox.h"
#include "ui/engine/engine/ui_engine.h"

DString Permitidos_Decimal(const DString& texto, int cursor) {
    DString p = "1234567890";
    const char* t = texto.c_str();
    if (cursor > 0 && !std::strchr(t, '.') && !std::strchr(t, ',')) p << ".,";
    if (cursor == 0 && !std::strchr(t, '-')) p << "-";
    return p;
}

bool Teclea_Comando(TPDAUIEngineElementTextBox* caja, const DString& comando) {
    const char* t = comando.c_str();
    if (std::strncmp(t, "key", 3) != 0 || t[3] < '0' || t[3] > '9') return false;
    const long codigo = std::strtol(t + 3, nullptr, 10);
    char u[8] = {};
    if (caja && codigo > 0 && codigo <= 0x10FFFF) {
        const int n = UTF8_Escribe_Caracter(static_cast<uint32_t>(codigo), u);
        u[n > 0 && n < 8 ? n : 0] = 0;
        caja->InsertText(DString(u));
    }
    return true;
}

TPageInputBox::TPageInputBox(TZelnorApp& app, const DString& titulo, const DString& mensaje, const DString& inicial_,
                             TPDAUIEngineElementTextBox* origen, int modo, bool selecciona_todo, bool cierra_todo)
    : title(titulo), message(mensaje), initial(inicial_), mode(modo), selectAll(selecciona_todo),
      closeAll(cierra_todo), app_(app), origen_(origen) {
    name = "pageInputBox";
}

TPageInputBox::~TPageInputBox() = default;

void TPageInputBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                         TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageInputBox");
    name = "pageInputBox";
    imgIcon_ = FindElementByName("imgIcon", true);
    lblTitle_ = FindElementByName("lblTitle", true);
    lblMessage_ = FindElementByName("lblMessage", true);
    teclado_ = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(FindElementByName("kbbKeyboardBox", true));
    txtValue_ = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementByName("txtValue", true));
    btnOk_ = FindElementByName("btnOk", true);
    btnCopy_ = FindElementByName("btnCopy", true);
    btnPaste_ = FindElementByName("btnPaste", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    if (!teclado_ || !txtValue_) std::abort();  // the skin's layout names the wrong kinds

    DString titulo = title.IsEmpty() ? DString("{E1}") : title;
    txtValue_->text = initial;
    txtValue_->cursor = static_cast<int32_t>(std::strlen(initial.c_str()));
    txtValue_->showVirtualKeyboardOnlyOnClick = false;
    // The page is the keyboard: its own box must not ask for another input page.
    txtValue_->showVirtualKeyboard = false;
    if (origen_) {
        txtValue_->onlyAllowAppend = origen_->onlyAllowAppend;
        txtValue_->onlyAcceptKeyCharNumbers = origen_->onlyAcceptKeyCharNumbers;
        // A label of the source's page that names the source gives the title.
        if (origen_->parent) {
            VectorP<TPDAUIEngineElement> lista(20, 10, false);
            origen_->parent->CollectElements(lista);
            for (int i = 0; i < lista.Num_Elem(); ++i) {
                auto* l = dynamic_cast<TPDAUIEngineElementLabel*>(lista.Elem(i));
                if (!l || l->forId != origen_->name || l->label.IsEmpty()) continue;
                std::string t = l->label.c_str();
                for (char& ch : t)
                    if (ch == ':') ch = ' ';
                titulo = t.c_str();
            }
        }
    }
    lblTitle_->label = titulo;
    lblMessage_->label = message;
    const bool copia = Config_LeeBool("Windows", "UIKeyboardCopyPasteButtons", false);
    btnCopy_->visible = btnPaste_->visible = copia;
    imgIcon_->visible = lblMessage_->visible = !message.IsEmpty();
    if (mode == kDecimal) teclado_->ShowSymbolsView();
    else if (mode == kNumeros) teclado_->ShowNumbersView();
    else teclado_->ShowLettersView();
    // A compact screen has no room for the keyboard: the device's keys type.
    teclado_->visible = !(e && e->IsCompactScreen());
    if (selectAll) {
        txtValue_->anchor = 0;
        txtValue_->cursor = static_cast<int32_t>(std::strlen(txtValue_->text.c_str()));
    }
    TranslateLabel();
}

void TPageInputBox::Refresca_Teclas() {
    const int L = static_cast<int>(std::strlen(txtValue_->text.c_str()));
    const int C = txtValue_->cursor;
    if (teclado_->keyBack) teclado_->keyBack->enabled = C > 0;
    if (teclado_->keyLeft) teclado_->keyLeft->enabled = C > 0;
    if (teclado_->keyRight) teclado_->keyRight->enabled = C < L;
    btnCopy_->enabled = !txtValue_->GetSelectedText().IsEmpty();
    btnPaste_->enabled = true;
    if (mode == kDecimal) teclado_->SetAllowedChars(Permitidos_Decimal(txtValue_->text, C));
    Invalidate();
}

void TPageInputBox::Tecla(int vk) {
    bool handled = false, swallow = false;
    txtValue_->OnKeyDown(vk, handled, swallow);
    txtValue_->OnKeyUp(vk, handled, 0);
}

void TPageInputBox::Ok() {
    value = txtValue_->text;
    if (answersEngine) app_.Engine().EndInputText(1, value.c_str());
    if (origen_) {
        const bool cambia = std::strcmp(origen_->text.c_str(), value.c_str()) != 0;
        origen_->text = value;
        origen_->cursor = static_cast<int32_t>(std::strlen(value.c_str()));
        origen_->anchor = -1;
        origen_->Invalidate();
        // The box's page hears of the new text as when it is typed into the box (a page that
        // enables its OK on a name needs it). Hearing of it, the page may build its rows again and
        // free the box: the box's own command then goes from the box of that name the page holds.
        const DString cambio = origen_->onCommandValueChanged, orden = origen_->onCommand, nombre = origen_->name;
        TPDAUIEngineElementPage* pagina = origen_->page;
        TPDAUIEngineElement* caja = origen_;
        origen_ = nullptr;
        if (cambia && !cambio.IsEmpty()) {
            caja->RaiseCommand(cambio.c_str(), 0, 0, false);
            caja = pagina ? pagina->FindElementByName(nombre.c_str(), true) : nullptr;
        }
        if (caja && !orden.IsEmpty()) caja->RaiseCommand(orden.c_str(), 0, 0, false);
    }
    if (closeAll && engine) engine->CloseAllPagesButFirst();
    else Close(1);
}

void TPageInputBox::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    c.handled = true;
    if (t == "load") {
        SetFocus(txtValue_, 1);
        Refresca_Teclas();
    } else if (t == "btnBackPressed") {
        TPDAUIEngineCommand b(c.sender, "back");
        teclado_->OnCommand(b);
        modified = true;
    } else if (t == "btnBackUnpressed") {
        TPDAUIEngineCommand u(c.sender, "unkey");
        teclado_->OnCommand(u);
    } else if (t == "space") {
        txtValue_->InsertText(DString(" "));
        modified = true;
        Refresca_Teclas();
    } else if (t == "back") {
        Tecla(8);
        modified = true;
        Refresca_Teclas();
    } else if (t == "left" || t == "right") {
        Tecla(t == "left" ? 37 : 39);
        Refresca_Teclas();
    } else if (Teclea_Comando(txtValue_, t)) {
        modified = true;
        Refresca_Teclas();
    } else if (t == "copy") {
        if (engine) engine->SetClipboardText(txtValue_->GetSelectedText());
    } else if (t == "paste") {
        if (engine) txtValue_->InsertText(engine->GetClipboardText());
        modified = true;
        Refresca_Teclas();
    } else if (t == "refreshkeys") {
        Refresca_Teclas();
    } else if (t == "quorvEngine_datosModificados") {
        teclado_->RefreshView();
    } else if (t == "ok") {
        Ok();
    } else if (t == "cancel") {
        if ((modified || txtValue_->modified) && !txtValue_->text.IsEmpty()) {
            TPDAUIEngineCommand a(this, "showCancelAdvice");
            OnCommand(a);
        } else {
            if (answersEngine) app_.Engine().EndInputText(0, txtValue_->text.c_str());
            Close(0);
        }
    } else if (t == "showCancelAdvice") {
        const DString pregunta = engine ? engine->TranslateText(DString("{E318}")) : DString("{E318}");
        app_.ShowMessageBox(pregunta.c_str(), "", 0x1004, 0, nullptr, "showCancelAdviceEnd");
    } else if (t == "showCancelAdviceEnd") {
        const auto* caja = dynamic_cast<const TPageMessageBox*>(c.sender);
        if (caja && caja->answer == TPageMessageBox::kSi) {
            if (answersEngine) app_.Engine().EndInputText(0, txtValue_->text.c_str());
            Close(0);
        }
    } else {
        c.handled = false;
    }
}
