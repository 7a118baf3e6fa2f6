#include "app/dialogs/page_input_options.h"

#include <cstdlib>

#include "app/pages/common/texto_utf8.h"
#include "app/shell/zelnor_app.h"
#include "elements/model/elemento_gps.h"
#include "ui/elements/box/box.h"
#include "ui/elements/checkbox/check_box.h"
#include "ui/elements/list/combobox.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/widgets/radio_button.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

// A template of the layout cloned into the box, shown, with its label and command.
TPDAUIEngineElement* Clona_En(TPDAUIEngineElement* plantilla, TPDAUIEngineElementBox* caja,
                              const DString& texto, const char* comando) {
    TPDAUIEngineElement* c = plantilla->Clone();
    if (!c) return nullptr;
    c->label = texto;
    c->onCommand = comando;
    c->visible = true;
    caja->AddChild(c, nullptr, nullptr);
    c->ResolveFont();
    return c;
}

}  // namespace

bool Opciones_A_Pantalla_Completa(const DString& mensaje, int opciones) {
    return opciones > kMaxOpcionesCompactas || Puntos_Codigo_UTF8(mensaje) > kMaxCaracteresCompactos;
}

// ---- the radio question --------------------------------------------------------------------------

TPageInputOptionsBox::TPageInputOptionsBox(TZelnorApp& app, const DString& titulo, const DString& mensaje,
                                           const std::vector<DString>& opciones, int inicial,
                                           bool pantalla_completa)
    : title(titulo),
      message(mensaje),
      options(opciones),
      initialIndex(inicial),
      fullScreen(pantalla_completa),
      app_(app) {
    name = "pageInputOptionsBox";
}

TPageInputOptionsBox::~TPageInputOptionsBox() = default;

void TPageInputOptionsBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageInputOptionsBox");
    name = "pageInputOptionsBox";
    FindElementByName("imgIcon", true);
    TPDAUIEngineElement* lblTitle = FindElementByName("lblTitle", true);
    TPDAUIEngineElement* lblMessage = FindElementByName("lblMessage", true);
    boxOptions_ = dynamic_cast<TPDAUIEngineElementBox*>(FindElementByName("boxOptions", true));
    rbtTemplate_ = FindElementByName("rbtTemplate", true);
    btnOk_ = FindElementByName("btnOk", true);
    FindElementByName("btnCancel", true);
    if (!boxOptions_ || !dynamic_cast<TPDAUIEngineElementRadioButton*>(rbtTemplate_)) std::abort();
    TranslateLabel();
    rbtTemplate_->visible = false;
    lblTitle->label = title;
    lblMessage->label = message;
    if (fullScreen) {
        const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
        left = 13;
        top = 10;
        width = s->width - 20;
        height = s->height - 20;
        minimumWidth = minimumHeight = 0;
        maximumWidth = maximumHeight = 9999;
        SetBounds(left, top, width, height);
        Invalidate();
    }
    btnOk_->enabled = false;
    for (size_t i = 0; i < options.size(); ++i) {
        auto* r = dynamic_cast<TPDAUIEngineElementRadioButton*>(
            Clona_En(rbtTemplate_, boxOptions_, options[i], "optionSelected"));
        if (!r) continue;
        if (static_cast<int>(i) == initialIndex) {
            r->checked = true;
            btnOk_->enabled = true;
        }
        if (i == 0 && focusFirstOnShow) SetFocus(r, 1);
    }
}

void TPageInputOptionsBox::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (c.command == "optionSelected") {
        btnOk_->enabled = true;
        Invalidate();
    } else if (c.command == "ok") {
        answer = -1;
        for (int i = 0; i < boxOptions_->GetNumChildren(); ++i) {
            auto* r = dynamic_cast<TPDAUIEngineElementRadioButton*>(boxOptions_->GetChildAt(i));
            if (r && r->checked) answer = i;
        }
        app_.Engine().EndAskRadio(1, answer);
        Close(1);
    } else if (c.command == "cancel") {
        app_.Engine().EndAskRadio(0, 0);
        Close(0);
    } else {
        c.handled = false;
    }
}

// ---- the combo list ------------------------------------------------------------------------------

TPageInputComboBox::TPageInputComboBox(TZelnorApp& app, const DString& titulo,
                                       TPDAUIEngineElementComboBox* combo)
    : title(titulo), app_(app), combo_(combo) {
    name = "pageInputComboBox";
}

TPageInputComboBox::~TPageInputComboBox() = default;

void TPageInputComboBox::Pinta_Item(void* pagina, IDC& dc, int l, int t, int r, int b, int indice,
                                    bool seleccionado, bool con_label) {
    auto* p = static_cast<TPageInputComboBox*>(pagina);
    if (p->combo_) p->combo_->PaintItem(dc, l, t, r, b, indice, seleccionado, con_label);
}

void TPageInputComboBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                              TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageInputComboBox");
    name = "pageInputComboBox";
    TPDAUIEngineElement* lblTitle = FindElementByName("lblTitle", true);
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    btnOk_ = FindElementByName("btnOk", true);
    FindElementByName("btnCancel", true);
    if (!lstItems_) std::abort();
    TranslateLabel();
    if (!title.IsEmpty()) lblTitle->label = title;
    TPDAUIEngineElementListBox* origen = combo_ ? combo_->List() : nullptr;
    if (origen) {
        for (int i = 0; i < origen->NumItems(); ++i) lstItems_->InsertItem(origen->Item(i));
        lstItems_->showImage = origen->showImage;
        lstItems_->showLabel = origen->showLabel;
        lstItems_->minimumItemWidth = origen->minimumItemWidth;
        // An element that paints its own rows paints them here too.
        if (origen->ownerDraw && origen->paintCallback) {
            lstItems_->ownerDraw = true;
            lstItems_->paintCallback = &TPageInputComboBox::Pinta_Item;
            lstItems_->paintCallbackUser = this;
        }
    }
    lstItems_->selectedIndex = combo_ ? combo_->GetSelectedIndex() : -1;
    TPDAUIEngineCommand r(this, "refreshbuttons");
    OnCommand(r);
    Relayout();
    if (lstItems_->selectedIndex >= 0) lstItems_->EnsureVisible(lstItems_->selectedIndex);
}

void TPageInputComboBox::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    c.handled = true;
    if (t == "load" || t == "quorvEngine_datosModificados") {
    } else if (t == "refreshbuttons") {
        btnOk_->enabled = lstItems_->selectedIndex >= 0;
        Invalidate();
    } else if (t == "cancel") {
        Close(0);
    } else if (t == "pageSizeChanged") {
        c.handled = false;
        TPDAUIEngineElementPage::OnCommand(c);
    } else {
        if (combo_) combo_->SetSelectedIndex(lstItems_->selectedIndex);
        Close(1);
    }
}

// ---- the save page -------------------------------------------------------------------------------

TPageInputSaveFiles::TPageInputSaveFiles(TZelnorApp& app, int modo, const DString& titulo,
                                         const DString& mensaje)
    : mode(modo), title(titulo), message(mensaje), app_(app) {
    name = "pageInputSaveFiles";
}

TPageInputSaveFiles::~TPageInputSaveFiles() = default;

void TPageInputSaveFiles::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                               TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageInputSaveFiles");
    name = "pageInputSaveFiles";
    FindElementByName("imgIcon", true);
    TPDAUIEngineElement* lblTitle = FindElementByName("lblTitle", true);
    TPDAUIEngineElement* lblMessage = FindElementByName("lblMessage", true);
    boxOptions_ = dynamic_cast<TPDAUIEngineElementBox*>(FindElementByName("boxOptions", true));
    chkTemplate_ = FindElementByName("chkTemplate", true);
    FindElementByName("btnYes", true);
    FindElementByName("btnNo", true);
    TPDAUIEngineElement* btnCancel = FindElementByName("btnCancel", true);
    if (!boxOptions_ || !dynamic_cast<TPDAUIEngineElementCheckBox*>(chkTemplate_)) std::abort();
    TranslateLabel();
    chkTemplate_->visible = false;
    if (!title.IsEmpty()) lblTitle->label = title;
    if (!message.IsEmpty()) lblMessage->label = message;
    btnCancel->visible = mode == kGuardarYSalir;
}

void TPageInputSaveFiles::Sigue() {
    if (mode == kGuardarYCerrar)
        app_.ExecuteUICommand(kCmdCerrarDatos, nullptr, -1, DString());
    else if (mode == kGuardarYSalir)
        app_.ExecuteUICommand(kCmdSalir, nullptr, -1, DString());
    Close(1);
}

void TPageInputSaveFiles::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    c.handled = true;
    if (t == "load") {
        TAppEngine& motor = app_.Engine();
        motor.Guarda_Elementos_autoguardar();
        elements.Vacia();
        motor.GetElemParaGuardar(elements);
        for (int i = 0; i < elements.Num_Elem(); ++i) {
            DString nombre;
            if (elements.Hay_Elem(i)) elements.Elem(i)->Nom__Elemento(nombre);
            auto* k = dynamic_cast<TPDAUIEngineElementCheckBox*>(
                Clona_En(chkTemplate_, boxOptions_, nombre, "optionChecked"));
            if (!k) continue;
            k->checked = true;
            if (i == 0 && focusFirstOnShow) SetFocus(k, 1);
        }
        Relayout();
        Invalidate();
        if (elements.Num_Elem() == 0) {
            TPDAUIEngineCommand no(this, "no");
            OnCommand(no);
        }
    } else if (t == "optionChecked") {
    } else if (t == "yes") {
        for (int i = boxOptions_->GetNumChildren() - 1; i >= 0; --i) {
            auto* k = dynamic_cast<TPDAUIEngineElementCheckBox*>(boxOptions_->GetChildAt(i));
            if (k && !k->checked && i < elements.Num_Elem()) elements.Elimina(i);
        }
        // A failed save keeps the page: nothing that follows (closing the data, leaving the
        // program) may run over unsaved data. The hub has shown why.
        if (elements.Num_Elem() > 0 && !app_.Engine().Guarda_Elementos(elements, false)) return;
        Sigue();
    } else if (t == "no") {
        Sigue();
    } else if (t == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
