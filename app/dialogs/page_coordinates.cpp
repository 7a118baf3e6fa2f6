#include "app/dialogs/page_coordinates.h"

#include <cstdlib>
#include <cstring>

#include "app/shell/zelnor_app.h"
#include "ui/elements/keyboard/keyboardbox.h"
#include "ui/elements/list/combobox.h"
#include "ui/elements/text/textbox.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

int Largo(const TPDAUIEngineElementTextBox* c) {
    return static_cast<int>(std::strlen(c->text.c_str()));
}
// The last place a cursor takes in a full box.
int Ultima(const TPDAUIEngineElementTextBox* c) {
    const int n = c->maxLength > 0 ? c->maxLength : Largo(c);
    return n > 0 ? n - 1 : 0;
}

}  // namespace

TPageCoordinatesInputBox::TPageCoordinatesInputBox(TZelnorApp& app, const DString& titulo,
                                                   const DString& valor)
    : title(titulo), value(valor), app_(app) {
    name = "pageCoordinatesInputBox";
}

TPageCoordinatesInputBox::~TPageCoordinatesInputBox() = default;

void TPageCoordinatesInputBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                    TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageCoordinatesInputBox");
    name = "pageCoordinatesInputBox";
    lblTitle_ = FindElementByName("lblTitle", true);
    for (int i = 0; i < 4; ++i) {
        DString caja = "txtValue", unidad = "lblUnit";
        caja << (i + 1);
        unidad << (i + 1);
        cajas_[i] = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementByName(caja.c_str(), true));
        unidades_[i] = FindElementByName(unidad.c_str(), true);
        if (!cajas_[i]) std::abort();  // the skin's layout names the wrong kind
    }
    cbbDirection_ = dynamic_cast<TPDAUIEngineElementComboBox*>(FindElementByName("cbbDirection", true));
    teclado_ = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(FindElementByName("kbbKeyboardBox", true));
    btnOk_ = FindElementByName("btnOk", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    if (!cbbDirection_ || !teclado_) std::abort();

    grado_ = e ? e->TranslateText(DString("{E97}")) : DString("{E97}");
    Reconoce_Coordenada(value, grado_, entrada_);
    lblTitle_->label = title;
    for (int i = 0; i < 4; ++i) {
        TPDAUIEngineElementTextBox* c = cajas_[i];
        const bool ve = entrada_.largo[i] > 0;
        c->visible = ve;
        c->overwrite = true;
        c->showVirtualKeyboard = false;
        c->maxLength = entrada_.largo[i];
        if (entrada_.ancho_minimo[i] > 0) c->minimumWidth = entrada_.ancho_minimo[i];
        c->text = entrada_.valores[i];
        c->cursor = 0;
        unidades_[i]->label = entrada_.unidades[i];
        unidades_[i]->visible = ve && !entrada_.unidades[i].IsEmpty();
    }
    TPDAUIEngineElementListBox* lista = cbbDirection_->List();
    if (lista) {
        lista->ClearItems();
        TPDAUIEngineElementListBox::ListBoxItem it;
        it.label = entrada_.latitud ? "N" : "E";
        lista->InsertItem(&it);
        it.label = entrada_.latitud ? "S" : "W";
        lista->InsertItem(&it);
    }
    cbbDirection_->SetSelectedIndex(entrada_.hemisferio);
    cbbDirection_->visible = entrada_.forma != kFormaValor;
    teclado_->ShowNumbersView();
    teclado_->SetAllowedChars(DString("1234567890-+"));
    teclado_->visible = !(e && e->IsCompactScreen());
    TranslateLabel();
    lblTitle_->label = title;
}

int TPageCoordinatesInputBox::Enfocada() {
    for (int i = 0; i < 4; ++i)
        if (cajas_[i] && focused == cajas_[i]) return ultima_enfocada_ = i;
    // A tapped key of the keyboard takes the focus itself: the box that had it goes on taking the
    // keys.
    return ultima_enfocada_ >= 0 && Visible(ultima_enfocada_) ? ultima_enfocada_ : -1;
}

bool TPageCoordinatesInputBox::Visible(int i) {
    return i >= 0 && i < 4 && cajas_[i]->visible;
}

void TPageCoordinatesInputBox::Enfoca(int i, int cursor) {
    ultima_enfocada_ = i;
    SetFocus(cajas_[i], 1);
    cajas_[i]->cursor = cursor;
    cajas_[i]->anchor = -1;
    cajas_[i]->Invalidate();
}

bool TPageCoordinatesInputBox::OnKeyDown(int key, bool& handled, bool& swallow) {
    if (key == 37) {
        const int i = Enfocada();
        if (i >= 1) {
            Enfoca(i - 1, Ultima(cajas_[i - 1]));
            handled = true;
            Refresca();
            return true;
        }
        if (i < 0) return false;
    }
    return TPDAUIEngineElementPage::OnKeyDown(key, handled, swallow);
}

void TPageCoordinatesInputBox::Refresca() {
    for (int i = 0; i < 4; ++i) entrada_.valores[i] = cajas_[i]->text;
    entrada_.hemisferio = cbbDirection_->GetSelectedIndex() == 1 ? 1 : 0;
    Compone_Coordenada(entrada_, grado_, result, error);
    DString t = title;
    if (!error.IsEmpty()) t << "(" << error << ")";
    lblTitle_->label = t;
    btnOk_->enabled = error.IsEmpty();
    if (teclado_->keyLeft) teclado_->keyLeft->enabled = true;
    if (teclado_->keyRight) teclado_->keyRight->enabled = true;
    const int f = Enfocada();
    if (teclado_->keyLeft && f == 0 && cajas_[0]->cursor <= 0) teclado_->keyLeft->enabled = false;
    int ultima = 0;
    for (int i = 3; i >= 0; --i)
        if (Visible(i)) {
            ultima = i;
            break;
        }
    if (teclado_->keyRight && f == ultima && cajas_[f]->cursor >= Ultima(cajas_[f]))
        teclado_->keyRight->enabled = false;
    Invalidate();
}

void TPageCoordinatesInputBox::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    const char* s = t.c_str();
    c.handled = true;
    if (t == "load") {
        if (teclado_->keyBack) teclado_->keyBack->enabled = false;
        Enfoca(0, 0);
        TPDAUIEngineCommand r(this, "refreshButtons");
        OnCommand(r);
    } else if (std::strncmp(s, "key", 3) == 0 && s[3] >= '0' && s[3] <= '9') {
        const int i = Enfocada();
        const int codigo = std::atoi(s + 3);
        if (i >= 0 && codigo > 0 && codigo < 0x80) {
            TPDAUIEngineElementTextBox* caja = cajas_[i];
            const bool al_final = caja->cursor >= Ultima(caja);
            bool h = false, sw = false;
            caja->OnChar(codigo, h, sw, 0);
            if (al_final && i < 3 && Visible(i + 1)) Enfoca(i + 1, 0);
        }
        Refresca();
    } else if (t == "back") {
        const int i = Enfocada();
        if (i > 0 && Largo(cajas_[i]) == 0 && Visible(i - 1)) {
            Enfoca(i - 1, Ultima(cajas_[i - 1]));
            return;
        }
        if (i >= 0) {
            bool h = false, sw = false;
            cajas_[i]->OnKeyDown(8, h, sw);
            cajas_[i]->OnKeyUp(8, h, 0);
        }
        Refresca();
    } else if (t == "left") {
        const int i = Enfocada();
        if (i >= 0) {
            if (cajas_[i]->cursor > 0) {
                cajas_[i]->cursor -= 1;
                cajas_[i]->Invalidate();
            } else if (i > 0 && Visible(i - 1)) {
                Enfoca(i - 1, Ultima(cajas_[i - 1]));
            }
        }
        Refresca();
    } else if (t == "right") {
        const int i = Enfocada();
        if (i >= 0) {
            if (cajas_[i]->cursor < Ultima(cajas_[i])) {
                cajas_[i]->cursor += 1;
                cajas_[i]->Invalidate();
            } else if (i < 3 && Visible(i + 1)) {
                Enfoca(i + 1, 0);
            }
        }
        Refresca();
    } else if (t == "directionChanged") {
        cbbDirection_->SetSelectedIndex(cbbDirection_->GetSelectedIndex());
        Refresca();
    } else if (t == "refreshButtons") {
        Refresca();
    } else if (t == "quorvEngine_datosModificados") {
        teclado_->RefreshView();
    } else if (t == "ok") {
        Refresca();
        if (!error.IsEmpty()) {
            app_.ShowMessageBox(error.c_str(), title.c_str(), 0x1000, 0, nullptr, nullptr);
            return;
        }
        Close(1);
    } else if (t == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
