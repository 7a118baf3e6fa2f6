/*
 * Shows one GPS element as a sheet of rows, one per field, and writes edits straight back to it.
 * RebuildFields reads the element's fields and Fila gives each row an editor cloned or built for
 * the field's kind, noting the pair in two maps. When an editor raises a command, OnCommand finds
 * the field through its sender, writes the value and usually rebuilds the rows, so editors do not
 * outlive a rebuild. The current element moves as the user steps or opens sub-elements, while the
 * requested one stays fixed and decides what OK does. The element may be deleted while the sheet
 * is open, so Elemento_Perdido is asked before a rebuild or a normal close.
 */
#include "app/pages/data/page_properties.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/gadgets_mapa.h"
#include "app/dialogs/page_coordinates.h"
#include "app/dialogs/page_file_open.h"
#include "app/pages/data/botones_comandas.h"
#include "app/shell/zelnor_app.h"
#include "base/monitors/reloj_tierra.h"
#include "elements/campos/val_campo.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/model/elemento_gps.h"
#include "graphics/icons/dib_ig_mask.h"
#include "settings/pages/config_manager.h"
#include "settings/units/unidades.h"
#include "ui/elements/button/button.h"
#include "ui/elements/checkbox/check_box.h"
#include "ui/elements/label/label.h"
#include "ui/elements/list/combobox.h"
#include "ui/elements/text/textbox.h"
#include "ui/elements/trackbar/trackbar.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

// Magnitude kinds that choose an editor.
enum : int {
    kEdTexto = 0,
    kEdDialogo = 18,
    kEdIconos = 19,
    kEdBooleano = 22,
    kEdDialogo2 = 25,
    kEdAccion = 26,
    kEdSubElemento = 27,
    kEdCarpeta = 28,
    kEdFichero = 29,
    kEdSubElemento2 = 30,
    kEdTexto2 = 32,
    kEdLatitud = 33,
    kEdLongitud = 34,
    kEdDeslizador = 36,
    kEdDeslizador255 = 40,
    kEdImagen = 42,
    kEdCifrado = 100,
    kEdTema = 101,
    kEdCabecera = 104,
    // A note that follows a header is shown inside the header's row. One without a header before
    // it goes on to the general editors in Fila.
    kEdNota = 105,
    kEdOculto = 106,
};
// The options of this field get a flag picture, chosen by each option's number from the
// "languageFlags" bitmap.
constexpr int kCampoIdioma = 10021;
constexpr int kComandaVerEnMapa = 157;
constexpr uint32_t kMenuHoja = 128;

DString Recortado(const DString& t) {
    DString r = t;
    r.Trim();
    return r;
}

// A text cut before its first "|" (a language line's long form; a title's own part).
DString Antes_De_Barra(const DString& t) {
    // Without a bar the text comes back whole; with one, "Name|Long name" gives "Name" and "|x"
    // gives an empty text.
    const char* barra = std::strchr(t.c_str(), '|');
    return barra ? DString(std::string(t.c_str(), barra).c_str()) : t;
}

// The part of a text after its last backslash or slash.
DString Tras_Ultima_Barra(const DString& t) {
    const char* s = t.c_str();
    const char* u = s;
    // The start moves past each separator of either kind, so "maps\north/a.map" gives "a.map". A
    // text without separators comes back whole and one that ends in a separator gives an empty
    // text.
    for (const char* q = s; *q; ++q)
        if (*q == '\\' || *q == '/') u = q + 1;
    return DString(u);
}

// The skin's theme list split into its entries ("name=display").
std::vector<std::pair<DString, DString>> Temas(const DString& lista) {
    // Empty entries are dropped and an entry without "=" gets an empty display name: "a=Day;;b"
    // gives (a, Day) and (b, empty). Fila and Cambia_Tema both index this result, so its order and
    // its skipping rule must stay the same for both.
    std::vector<std::pair<DString, DString>> r;
    std::string s = lista.c_str();
    size_t i = 0;
    while (i <= s.size()) {
        size_t j = s.find(';', i);
        if (j == std::string::npos) j = s.size();
        const std::string e = s.substr(i, j - i);
        const size_t igual = e.find('=');
        if (igual != std::string::npos)
            r.emplace_back(DString(e.substr(0, igual).c_str()), DString(e.substr(igual + 1).c_str()));
        else if (!e.empty())
            r.emplace_back(DString(e.c_str()), DString());
        // After the last entry j equals the size, so i becomes size + 1 and the loop ends. A
        // trailing ";" costs one more turn with an empty entry, which adds nothing.
        i = j + 1;
    }
    return r;
}

}  // namespace

// Both pointers start on the same element. Navigation changes current, while requested keeps the
// element the sheet was opened for.
TPageProperties::TPageProperties(TZelnorApp& app, TElementoGPS* elemento, int modo)
    : current(elemento), requested(elemento), mode(modo), app_(app) {
    name = "pageProperties";
}

TPageProperties::~TPageProperties() {
    comandas_.Vacia();
    campos_.Vacia();
}

void TPageProperties::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                           TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    // With a node or a stream the base class does the whole load. The part names are bound further
    // down, on the call that has neither and takes the page from the skin by name.
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageProperties");
    name = "pageProperties";
    auto B = [this](const char* n) { return FindElementByName(n, true); };
    lblTitle_ = B("lblTitle");
    boxHead_ = B("boxHead");
    btnElementPrevious_ = B("btnElementPrevious");
    lblElementTitle_ = B("lblElementTitle");
    btnElementNext_ = B("btnElementNext");
    boxFields_ = dynamic_cast<TPDAUIEngineElementBox*>(B("boxFields"));
    boxFieldTemplate_ = B("boxFieldTemplate");
    btnZoomTo_ = B("btnZoomTo");
    btnCancel_ = B("btnCancel");
    btnOk_ = B("btnOk");
    boxButtons_ = dynamic_cast<TPDAUIEngineElementBox*>(B("boxButtons"));
    btnItemButtonTemplate_ = B("btnItemButtonTemplate");
    btnTemplate_ = B("btnTemplate");
    cbbTemplate_ = B("cbbTemplate");
    cbbTemplateAutoPintable_ = B("cbbTemplateAutoPintable");
    cbbTemplateIconized_ = B("cbbTemplateIconized");
    lblTemplate_ = B("lblTemplate");
    txtTemplate_ = B("txtTemplate");
    imgTemplate_ = B("imgTemplate");
    chkTemplate_ = B("chkTemplate");
    tkbTrackBar_ = B("tkbTrackBar");
    tkbTrackBarVolume_ = B("tkbTrackBarVolume");
    btnStringEncryptTemplate_ = B("btnStringEncryptTemplate");
    // The casts give null both for a missing name and for an element that is not a box. The rest
    // of the class uses these two without checking them.
    if (!boxFields_ || !boxButtons_) std::abort();  // the skin's layout is wrong
    TranslateLabel();
    btnItemButtonTemplate_->visible = false;
    // The element's commands ask the hub's current element: the sheet's is current from the start.
    app_.Engine().Pon_Elemento_Actual(current);
    RebuildFields(-1);
    // This comes after RebuildFields, which sets a focus of its own and decides through
    // Botones_Modo which of the two buttons is visible.
    if (focusFirstOnShow) {
        if (btnOk_->visible)
            SetFocus(btnOk_, 1);
        else if (btnCancel_->visible)
            SetFocus(btnCancel_, 1);
    }
}

bool TPageProperties::OnKeyDown(int key, bool& handled, bool& swallow) {
    constexpr int kIzquierda = 37, kArriba = 38, kDerecha = 39, kAbajo = 40, kTab = 9;
    switch (key) {
        case kArriba:
            FocusUp();
            break;
        case kAbajo:
            FocusDown();
            break;
        case kTab:
            // Without an engine the shift state is unknown, and Tab moves forward.
            if (engine && engine->IsShiftDown())
                FocusPrevious();
            else
                FocusNext();
            break;
        case kIzquierda:
            if (!btnElementPrevious_ || !btnElementPrevious_->visible)
                return TPDAUIEngineElementPage::OnKeyDown(key, handled, swallow);
            break;
        case kDerecha:
            if (!btnElementNext_ || !btnElementNext_->visible)
                return TPDAUIEngineElementPage::OnKeyDown(key, handled, swallow);
            break;
        default:
            return TPDAUIEngineElementPage::OnKeyDown(key, handled, swallow);
    }
    // Keys that get here are consumed by the sheet. The others have already returned with the base
    // class's answer.
    handled = true;
    swallow = true;
    return true;
}

// ---- rows ---------------------------------------------------------------------------------------

TPDAUIEngineElement* TPageProperties::Clona(TPDAUIEngineElement* plantilla) {
    // A missing template gives null, which Fila takes as a row without an editor. The flags are
    // set here because the clone must show and respond whatever state its template is in.
    TPDAUIEngineElement* e = plantilla ? plantilla->Clone() : nullptr;
    if (e) {
        e->visible = true;
        e->enabled = true;
    }
    return e;
}

TPDAUIEngineElement* TPageProperties::Editor(int campo) const {
    auto i = editor_campo_.find(campo);
    return i == editor_campo_.end() ? nullptr : i->second;
}

// The answer is -1 for an element that edits no field, such as a dialog page or a navigation
// button. Commands from a dialog therefore rely on campo_dialogo_ instead.
int TPageProperties::Campo_De(const TPDAUIEngineElement* e) const {
    auto i = campo_editor_.find(e);
    return i == campo_editor_.end() ? -1 : i->second;
}

// Besides answering, this closes the sheet when the element is gone, so a caller that gets true
// must return without touching current. An element the engine does not know is still accepted
// while origen_, the known element it was reached from, exists. For example, a sub-element opened
// from a known track stays valid until the track is deleted.
bool TPageProperties::Elemento_Perdido() {
    // In mode 5 the element is the opener's own (a chooser's temporary waypoint), never the engine's.
    if (current && (mode == 5 || app_.Engine().IsElementKnown(current))) return false;
    // Only its address is asked after: a deleted origin must not be read.
    if (current && origen_ && current != origen_ && app_.Engine().IsElementKnown(origen_)) return false;
    // The element went (deleted under the sheet): nothing of it may be read, and nobody waits.
    cerrada_ = true;
    // With both maps empty no late command can be matched to a field. The closed flag is already
    // set, so OnCommand also drops whatever arrives while the page closes.
    campo_editor_.clear();
    editor_campo_.clear();
    Close(0);
    return true;
}

// Throws the rows away and builds them again from the element, so a caller must take what it needs
// from an editor before calling. The argument is the field whose row gets the focus back, or -1
// for none. It may close the sheet, and code that goes on afterwards checks cerrada_ first.
void TPageProperties::RebuildFields(int campo_foco) {
    if (cerrada_ || Elemento_Perdido()) return;
    int scroll = 0, extension = 0;
    bool con_barra = false;
    // The scroll position has to be read while the old rows are still there; it is put back at the
    // end if the focused field still has a row.
    boxFields_->GetVScroll(scroll, extension, con_barra);
    boxFields_->RemoveAllChildren();
    campo_editor_.clear();
    editor_campo_.clear();

    DString info;
    bool anterior = false, siguiente = false;
    // The return value says whether stepping applies here and decides if the two buttons show. The
    // two flags only enable them, so at the end of a list the button stays in view but disabled.
    const bool pasos = app_.Engine().Siguientes_Info(current, info, anterior, siguiente);
    btnElementPrevious_->enabled = anterior;
    btnElementNext_->enabled = siguiente;
    btnElementPrevious_->visible = btnElementNext_->visible = pasos;

    DString titulo;
    // The parent's name goes in front: parent "Trip", element "Camp" and info "2/5" make "Trip >
    // Camp 2/5". An element without a name adds neither its name nor the info.
    if (TElementoGPS* padre = current->GetPadre()) {
        DString n;
        padre->Nom__Elemento(n);
        if (!n.IsEmpty()) titulo << n << " > ";
    }
    DString propio;
    current->Nom__Elemento(propio);
    if (!propio.IsEmpty()) {
        titulo << propio;
        if (!info.IsEmpty()) titulo << " " << info;
    }
    lblTitle_->label = Antes_De_Barra(titulo);
    lblElementTitle_->label = DString();

    campos_.Vacia();
    current->Obten_Campos_Props(campos_);
    campos_.Cancela_Forma_Arbol();

    TPDAUIEngineElement* foco_defecto = nullptr;
    TPDAUIEngineElement* foco = nullptr;
    // A header row also shows the note after it and reports that in salta. With a header at 4 and
    // its note at 5, salta is 1, i becomes 5 and the loop goes on at 6.
    for (int i = 0; i < campos_.Numero(); ++i) {
        int salta = 0;
        Fila(i, salta, foco_defecto, foco, campo_foco);
        i += salta;
    }

    // The mode's buttons are settled first, because the visibility of the button box below depends
    // on them.
    Botones_Modo();
    boxHead_->visible = btnElementPrevious_->visible || btnElementNext_->visible;
    // With the step buttons in view the title is split at its last ">": "Trip > Camp 2/5" leaves
    // "Trip" in the page title and puts "Camp 2/5" between the buttons. Without a ">" the whole
    // title moves there and the page title is left empty.
    if (boxHead_->visible && lblTitle_->label.c_str()[0] != '>') {
        const std::string t = lblTitle_->label.c_str();
        const size_t u = t.rfind('>');
        if (u == std::string::npos) {
            lblElementTitle_->label = lblTitle_->label;
            lblTitle_->label = DString();
        } else {
            DString despues(t.substr(u + 1).c_str()), antes(t.substr(0, u).c_str());
            despues.Trim();
            antes.Trim();
            lblElementTitle_->label = despues;
            lblTitle_->label = antes;
        }
    }
    boxButtons_->visible = btnOk_->visible || btnCancel_->visible;
    RaiseCommand("showContextMenuAsButtons", 0, 0, false);
    Relayout();
    Relayout();
    // The focus goes to the field asked for, else to the next button, else to the first row, else
    // to the box itself. A field that has lost its row, for instance after its removal, falls
    // through to the later choices.
    if (foco) {
        SetFocus(foco, 1);
        // Set after the focus, so that the position from before the rebuild is the one that stays.
        boxFields_->SetVScrollPosition(scroll);
    } else if (btnElementNext_->visible) {
        SetFocus(btnElementNext_, 1);
    } else if (foco_defecto) {
        SetFocus(foco_defecto, 1);
    } else {
        SetFocus(boxFields_, 1);
        boxFields_->SetVScrollPosition(0);
    }
    Invalidate();
}

// Builds the row of the i-th field and answers false when it could not be completed or the field
// is not shown. The order of the tests below matters: the first kinds win outright, then fields
// that paint themselves, then fields with a list, then the remaining special kinds. What is left
// becomes a text box if editable and a label if not.
bool TPageProperties::Fila(int i, int& salta, TPDAUIEngineElement*& foco_defecto, TPDAUIEngineElement*& foco,
                           int campo_foco) {
    const int campo = campos_[i].id;
    const int k = current->Magnitud_Campo(campo);
    DString nombre;
    Nombre_Campo(campo, nombre, 0);
    TValCampo v;
    const bool hay = current->Retorna_Val_Campo_Global1(campo, v, false, false);
    // Hidden fields get no row, nor do headers and notes without a value. Other kinds keep their
    // row even when the element holds nothing for them.
    if (k == kEdOculto || ((k == kEdCabecera || k == kEdNota) && !hay)) return false;
    const bool editable = current->Campo_Global_Editable(campo);
    DString texto = Recortado(v.texto);
    // The row shows just the file's name. Abre_Fichero reads the full path from the element again,
    // so the shortened text is not used as a path.
    if (k == kEdFichero) texto = Tras_Ultima_Barra(texto);
    const bool borrable = current->PropiedadDeleteable(campo);

    TPDAUIEngineElement* fila = Clona(boxFieldTemplate_);
    if (!fila) return false;
    boxFields_->AddChild(fila, nullptr, nullptr);
    auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(fila);
    if (!caja) return false;
    TPDAUIEngineElement* valor = caja->FindElementByName("boxFieldValue", false);
    TPDAUIEngineElement* titulo = caja->FindElementByName("lblFieldTitle", false);
    TPDAUIEngineElement* unidades = caja->FindElementByName("lblFieldUnits", false);
    TPDAUIEngineElement* quita = caja->FindElementByName("btnFieldRemove", false);
    auto* caja_valor = dynamic_cast<TPDAUIEngineElementBox*>(valor);
    if (!caja_valor || !titulo || !unidades || !quita) return false;
    unidades->visible = false;
    DString rotulo = Recortado(nombre);
    // The test for an empty text comes first because the last character is read at length - 1.
    // "Name" becomes "Name:" and "Name:" stays as it is.
    if (!rotulo.IsEmpty() && rotulo.c_str()[std::strlen(rotulo.c_str()) - 1] != ':') rotulo << ":";
    titulo->label = rotulo;

    TPDAUIEngineElement* ed = nullptr;
    // Editors whose row takes the focus through its value box while the field is read-only.
    bool foco_por_caja = true;
    // Says whether the title label is tied to the editor through forId, which makes sense just for
    // rows whose editor can be operated from its title.
    bool enlaza_titulo = true;
    // Set for editors whose enabled state does not follow whether the field is editable.
    bool habilitado_fijo = false;
    // For fields edited in a dialog. The combo raises the command before showing its list;
    // OnCommand opens the dialog and sets handled to false, the same answer a self-painted combo
    // gives when it has nothing to list.
    auto Combo_Dialogo = [&](const char* comando) {
        ed = Clona(cbbTemplate_);
        if (auto* c = dynamic_cast<TPDAUIEngineElementComboBox*>(ed)) {
            c->value = texto;
            c->beforeShowListCommand = comando;
        }
    };
    if (k == kEdFichero) {
        Combo_Dialogo("showFileOpen");
    } else if (k == kEdCarpeta) {
        Combo_Dialogo("showFolderOpen");
    } else if (k == kEdLatitud || k == kEdLongitud) {
        Combo_Dialogo("showCoordinatesInputBox");
    } else if (k == kEdDialogo || k == kEdDialogo2) {
        Combo_Dialogo("showEjecutaDialogPropiedad");
    } else if (k == kEdIconos) {
        ed = Clona(cbbTemplateIconized_);
        if (auto* c = dynamic_cast<TPDAUIEngineElementComboBox*>(ed)) {
            // The leading blank is part of the value: Rellena_Lista builds " " plus the file name
            // for each option and compares it with this text to find the current one. Both places
            // must keep the same form.
            c->value = " ";
            c->value << Tras_Ultima_Barra(texto);
            c->imageBitmap = resourceManager.GetBitmap(texto);
            c->hideImageInSelectedItem = false;
            c->beforeShowListCommand = "fillElementFieldOptionsCombo";
            c->onCommand = "comboBoxValueChanged";
            if (c->List()) {
                c->List()->showImage = true;
                // The width follows the skin's scale and the fraction is cut off: at a scale of
                // 1.5 it is 60.
                c->List()->minimumItemWidth = static_cast<int>(40 * GetPDAUIEngineSkinSettings()->scale);
                c->List()->paddingItem.inner = 5;
                c->List()->marginItem.inner = 5;
            }
        }
    } else if (k == kEdBooleano) {
        ed = Clona(chkTemplate_);
        // Any number other than zero counts as ticked, while a change writes back exactly 1 or 0.
        if (auto* c = dynamic_cast<TPDAUIEngineElementCheckBox*>(ed)) c->checked = v.AsDouble() != 0;
        if (ed) ed->onCommand = "checkBoxValueChanged";
    } else if (k == kEdAccion || k == kEdSubElemento || k == kEdSubElemento2) {
        ed = Clona(btnTemplate_);
        if (ed) {
            // The button carries the field's name itself, without the colon, so the row's title is
            // emptied and hidden.
            ed->label = Recortado(nombre);
            ed->onCommand = k == kEdAccion ? "ejecutaAccion" : "showElement";
        }
        titulo->label = DString();
        titulo->visible = false;
    } else if (k == kEdDeslizador || k == kEdDeslizador255) {
        auto* seccion = dynamic_cast<TConfigManager*>(current);
        // The volume slider is used just when the current element is the settings section with the
        // id "audio". For any other element the cast or the comparison fails and the plain slider
        // is taken.
        ed = Clona(seccion && seccion->Id() == "audio" ? tkbTrackBarVolume_ : tkbTrackBar_);
        if (auto* t = dynamic_cast<TPDAUIEngineElementTrackBar*>(ed)) {
            if (k == kEdDeslizador255) t->maximumValue = 255;
            t->value = v.AsInteger();
        }
        if (ed) ed->onCommand = "trackBarValueChanged";
    } else if (current->HayPintaPropiedad(campo)) {
        auto* c = new TGadgetElementoGPSAutoPintable(app_, current, campo);
        // This editor is built with the element and field it paints instead of being cloned.
        // CopyFrom then brings the template's look, so the flags, value and commands must be set
        // after it.
        c->CopyFrom(*cbbTemplateAutoPintable_);
        c->visible = c->enabled = true;
        c->value = texto;
        c->beforeShowListCommand = "fillElementFieldOptionsComboAutoPintable";
        c->onCommand = "comboBoxValueChanged";
        ed = c;
    } else if (current->Hay_Lista_Campo(campo)) {
        ed = Clona(cbbTemplate_);
        // The shown text comes from a second read with the last flag set. Rellena_Lista looks for
        // this same text among the options to mark the selected one.
        TValCampo v2;
        current->Retorna_Val_Campo_Global1(campo, v2, false, true);
        if (auto* c = dynamic_cast<TPDAUIEngineElementComboBox*>(ed)) {
            c->value = Recortado(v2.texto);
            c->beforeShowListCommand = "fillElementFieldOptionsCombo";
            c->onCommand = "comboBoxValueChanged";
        }
    } else if (k == kEdImagen) {
        ed = Clona(imgTemplate_);
        if (ed && v.icono && v.icono->Width() > 0) ed->imageBitmap = &v.icono->Dib();
        habilitado_fijo = true;
        foco_por_caja = false;
        enlaza_titulo = false;
    } else if (k == kEdTema) {
        ed = Clona(cbbTemplate_);
        if (auto* c = dynamic_cast<TPDAUIEngineElementComboBox*>(ed)) {
            c->onCommand = "comboBoxValueUIThemeChanged";
            // This list is filled while the row is built, so the combo needs no command before it
            // is shown.
            c->List()->ClearItems();
            const auto temas = Temas(GetPDAUIEngineSkinSettings()->themeList);
            for (size_t t = 0; t < temas.size(); ++t) {
                TPDAUIEngineElementListBox::ListBoxItem it;
                it.label = temas[t].second.IsEmpty() ? temas[t].first : temas[t].second;
                // Night themes keep their place but are not offered.
                it.visible = std::strstr(temas[t].first.c_str(), "dark") == nullptr;
                // Every theme is inserted, hidden ones too, because Cambia_Tema uses the selected
                // index directly on the list from Temas. With "day=Day;dark=Night;sun=Sun", Sun
                // must stay at index 2 although Night is not visible.
                c->List()->InsertItem(&it);
                if (temas[t].first == texto) {
                    c->List()->selectedIndex = static_cast<int>(t);
                    c->value = it.label;
                }
            }
        }
    } else if (k == kEdCifrado) {
        ed = Clona(btnStringEncryptTemplate_);
        // The stored text itself never shows in the row.
        if (ed) {
            ed->label = Antes_De_Barra(engine ? engine->TranslateText(DString("{R239}")) : DString("{R239}"));
            ed->onCommand = "showStringEncriptValue";
            // Clona has just enabled the button, so the template's own state is restored here. The
            // exception for this kind further down keeps it from being enabled again.
            ed->enabled = btnStringEncryptTemplate_->enabled;
        }
        enlaza_titulo = false;
        habilitado_fijo = true;
    } else if (k == kEdCabecera) {
        ed = Clona(lblTemplate_);
        titulo->label = Recortado(v.texto);
        titulo->visible = true;
        if (ed) ed->visible = false;
        // Looks one field ahead for a note with a value. If there is one, its text fills the label
        // of this row and the caller is told to skip it; otherwise the label stays hidden.
        if (i + 1 < campos_.Numero()) {
            const int siguiente = campos_[i + 1].id;
            TValCampo nota;
            if (current->Magnitud_Campo(siguiente) == kEdNota &&
                current->Retorna_Val_Campo_Global1(siguiente, nota, false, false)) {
                if (ed) {
                    ed->label = Recortado(nota.texto);
                    ed->visible = true;
                    // The label shows the note, so it is matched to the note's field and not to
                    // the header's.
                    campo_editor_[ed] = siguiente;
                }
                salta = 1;
            }
        }
        habilitado_fijo = true;
        foco_por_caja = false;
        enlaza_titulo = false;
    } else if (editable) {
        ed = Clona(txtTemplate_);
        if (auto* t = dynamic_cast<TPDAUIEngineElementTextBox*>(ed)) {
            t->text = texto;
            t->onCommandValueChanged = "textBoxValueChanged";
            // The keyboard page hands its text back through the box's own command.
            t->onCommand = "textBoxValueChanged";
            // Every kind other than the two text ones is edited as a number here: the keys are
            // restricted and the unit is shown when the value has one. OnCommand turns the typed
            // text into a number on the way back.
            if (k != kEdTexto && k != kEdTexto2) {
                t->onlyAcceptKeyCharNumbers = true;
                if (TUnidades* u = Unidades(); u && v.unidad > 0) {
                    unidades->label = u->Nombre_Unidad(v.unidad);
                    unidades->visible = !unidades->label.IsEmpty();
                }
            }
        }
        foco_por_caja = false;
    } else {
        ed = Clona(lblTemplate_);
        if (ed) ed->label = texto;
        if (k != kEdTexto)
            if (TUnidades* u = Unidades(); u && v.unidad > 0) {
                unidades->label = u->Nombre_Unidad(v.unidad);
                unidades->visible = !unidades->label.IsEmpty();
            }
        if (nombre == "DeviceID")
            if (caja->layout == kLayoutHorizontal) caja->layout = kLayoutVertical;
        habilitado_fijo = true;
        foco_por_caja = false;
        enlaza_titulo = false;
    }
    if (!ed) return false;
    // A header's label may already stand for its note, and that entry must not be overwritten. The
    // map in the other direction still leads from the header's field to the label.
    if (campo_editor_.find(ed) == campo_editor_.end()) campo_editor_[ed] = campo;
    editor_campo_[campo] = ed;
    caja_valor->AddChild(ed, nullptr, nullptr);
    if (!habilitado_fijo) ed->enabled = editable;
    if (habilitado_fijo && k != kEdCifrado) ed->enabled = true;
    // A read-only field has a disabled editor, so the box around it takes the focus instead and
    // the row can still be reached with the keyboard.
    if (foco_por_caja && !editable) valor->isFocusable = true;
    TPDAUIEngineElement* destino = foco_por_caja ? (editable ? ed : valor) : ed;
    if (!foco_defecto) foco_defecto = destino;
    if (campo == campo_foco) foco = destino;
    // The title refers to its editor by name, so the editor must have one before forId is set.
    ed->EnsureName();
    if (enlaza_titulo)
        if (auto* l = dynamic_cast<TPDAUIEngineElementLabel*>(titulo)) l->forId = ed->name;
    if (titulo->label.IsEmpty()) titulo->visible = false;
    // The remove button appears when the field may be both deleted and edited. It is matched to
    // the field like an editor, which is how "eliminaPropiedad" learns what to remove.
    if (borrable && editable) {
        quita->visible = true;
        quita->onCommand = "eliminaPropiedad";
        campo_editor_[quita] = campo;
    } else {
        quita->visible = false;
    }
    return true;
}

// Mode 0 offers OK, mode 1 offers Cancel and, on the requested element, OK; mode 2 offers just
// Cancel, mode 4 Cancel and the zoom button, mode 5 both OK and Cancel. Any other mode leaves OK
// and Cancel as they were.
void TPageProperties::Botones_Modo() {
    btnZoomTo_->visible = false;
    // The partner skin keeps its button bar whole: buttons that do not apply show disabled.
    const bool socio = engine && engine->skinSettings.name.strstr("dorvex") >= 0;
    switch (mode) {
        case 0:
            btnOk_->visible = true;
            btnCancel_->visible = socio;
            btnCancel_->enabled = false;
            break;
        case 1:
            // After moving to another element OK goes away, or on the partner skin stays in view
            // but disabled, until the sheet is back on the requested one.
            btnOk_->visible = socio || current == requested;
            btnOk_->enabled = current == requested;
            btnCancel_->visible = true;
            break;
        case 2:
            btnOk_->visible = false;
            btnCancel_->visible = true;
            // Dismissing is the only way out: it looks like the OK button.
            btnCancel_->image = btnOk_->image;
            for (int s = 0; s < kNumEstados; ++s) {
                btnCancel_->foregrounds[s] = btnOk_->foregrounds[s];
                btnCancel_->backgrounds[s] = btnOk_->backgrounds[s];
            }
            btnCancel_->font = btnOk_->font;
            break;
        case 4:
            btnOk_->visible = false;
            btnCancel_->visible = true;
            btnZoomTo_->visible = true;
            break;
        case 5:
            btnOk_->visible = true;
            btnCancel_->visible = true;
            btnCancel_->enabled = true;
            break;
        default:
            break;
    }
}

void TPageProperties::Botones_Comandas() {
    // The buttons and their entries in items_ go before the command list is emptied, since each
    // button stands for an item of that list. If the element is lost, the bar is left without
    // command buttons.
    Quita_Botones_Comandas(*boxButtons_, 4, items_);
    comandas_.Vacia();
    // A command of the sheet may have deleted its element (the waypoint's delete).
    if (!current || cerrada_ || Elemento_Perdido()) return;
    app_.Engine().Pon_Elemento_Actual(current);
    app_.Engine().Menu_Contextual_Elemento(kMenuHoja, current, comandas_);
    Pon_Botones_Comandas(app_, *boxButtons_, *btnItemButtonTemplate_, comandas_, items_);
}

// ---- write-back ---------------------------------------------------------------------------------

void TPageProperties::Informa(const DString& error) {
    // Shows the error without waiting for the user: the call returns at once, and OnCommand
    // accepts the box's closing command and does nothing with it.
    TPedidoMessageBox p;
    p.texto = error;
    p.sincrono = false;
    // A local message: it answers no engine dialog.
    p.comando_retorno = "propertiesErrorEnd";
    if (TPDAUIEngineElementPage* caja = app_.Factory().MessageBox(app_, p); caja && engine)
        engine->ShowPage(caja, nullptr);
}

// Sends number and text together in one value, through the engine or directly to the element. A
// failure with an error text is shown here; one without a text is known just from the answer.
bool TPageProperties::Escribe(int campo, double numero, const DString& texto, bool por_engine) {
    TValCampo v(numero, texto.c_str(), nullptr);
    DString error;
    const bool ok = por_engine ? app_.Engine().Modifica_Campo(current, campo, v, error)
                               : current->Modifica_Campo_Global2(campo, v, error);
    if (!ok && !error.IsEmpty()) Informa(error);
    return ok;
}

// Runs the command tied to the field, if it has one (-1 means none). Callers write the new value
// first, so the command finds it in the element.
void TPageProperties::Comanda_Campo(int campo) {
    DString parametro;
    const int c = current->GetComandaCampo(campo, parametro);
    if (c != -1) app_.ExecuteUICommand(c, nullptr, -1, parametro);
}

// The dialog is opened without waiting, and its answer arrives later as "showFileOpenEnd" with the
// dialog as sender. That sender has no field in the maps, so campo_dialogo_ keeps it, and the end
// command is set before the page is shown.
void TPageProperties::Abre_Fichero(int campo) {
    TOpenFileNameQuorv pedido;
    pedido.sincrono = false;
    pedido.tipo_dialogo = 0;
    pedido.filtro = "*.*|*.*";
    pedido.carpetas_fijas = true;
    app_.Engine().GetOpenDataCampo(campo, pedido);
    Nombre_Campo(campo, pedido.titulo, 0);
    TValCampo v;
    // With no stored path the dialog keeps its default folder. Otherwise it opens with the file
    // and, if the path has one, its folder.
    if (current->Retorna_Val_Campo_Global1(campo, v, true, true) && !v.texto.IsEmpty()) {
        pedido.fichero = v.texto;
        TStringNomFitx f(v.texto.c_str());
        DString carpeta = f.npath();
        if (!carpeta.IsEmpty()) pedido.carpeta_inicial = carpeta;
    }
    TPDAUIEngineElementPage* p = app_.Factory().FileOpen(app_, pedido);
    if (!p || !engine) return;
    p->endCommand.command = "showFileOpenEnd";
    campo_dialogo_ = campo;
    engine->ShowPage(p, nullptr);
}

void TPageProperties::Abre_Coordenadas(int campo, TPDAUIEngineElement* editor) {
    DString titulo;
    Nombre_Campo(campo, titulo, 0);
    auto* c = dynamic_cast<TPDAUIEngineElementComboBox*>(editor);
    // The dialog starts from the text in the row, or from an empty text if the editor is not a
    // combo.
    TPDAUIEngineElementPage* p = app_.Factory().CoordinatesInput(app_, titulo, c ? c->value : DString());
    if (!p || !engine) return;
    p->endCommand.command = "showCoordinatesInputBoxEnd";
    campo_dialogo_ = campo;
    engine->ShowPage(p, nullptr);
}

void TPageProperties::Rellena_Lista(int campo, TPDAUIEngineElementComboBox& combo) {
    const int k = current->Magnitud_Campo(campo);
    std::unique_ptr<TRelojTierra> reloj;
    if (k == kEdIconos) reloj = std::make_unique<TRelojTierra>(true);
    TPDAUIEngineElementListBox* l = combo.List();
    if (!l) return;
    l->ClearItems();
    VectorP<TValCampo> opciones(10, 10, true);
    current->Get_Lista_Campo(nullptr, campo, opciones);
    // Icon names are compared in lower case on both sides, so a difference in case alone does not
    // lose the selection. Other kinds are compared exactly.
    DString actual = combo.value;
    actual.A_Minusculas();
    bool elegida = false;
    for (int i = 0; i < opciones.Num_Elem(); ++i) {
        const TValCampo* o = opciones.Elem(i);
        TPDAUIEngineElementListBox::ListBoxItem it;
        it.label = o->texto;
        bool es = false;
        if (k == kEdIconos) {
            if (o->icono && o->icono->Width() > 0) it.image = &o->icono->Dib();
            DString n = " ";
            n << Tras_Ultima_Barra(Recortado(o->texto));
            n.A_Minusculas();
            es = n == actual;
        } else {
            if (campo == kCampoIdioma) {
                it.image =
                    resourceManager.GetBitmapCell(DString("languageFlags"), o->AsInteger(), 32, 32, false);
                l->showImage = true;
                l->minimumItemWidth = 140;
            }
            es = o->texto == combo.value;
        }
        // Options go in one by one and in order, because Cambia_Combo uses the selected row as an
        // index into a fresh copy of the same list.
        l->InsertItem(&it);
        // If several options match, the first one stays selected.
        if (es && !elegida) {
            l->selectedIndex = i;
            elegida = true;
        }
    }
}

bool TPageProperties::Rellena_Pintado(int campo, TPDAUIEngineElementComboBox& combo) {
    auto* g = dynamic_cast<TGadgetElementoGPSAutoPintable*>(&combo);
    if (!g || !combo.List()) return false;
    // The options are kept in the gadget and fetched just while it has none. A rebuild makes a new
    // gadget, so the next opening reads them afresh.
    if (g->valores.Num_Elem() == 0) {
        current->Get_Lista_Campo(nullptr, campo, g->valores);
        combo.List()->ClearItems();
        for (int i = 0; i < g->valores.Num_Elem(); ++i) {
            const TValCampo* o = g->valores.Elem(i);
            TPDAUIEngineElementListBox::ListBoxItem it;
            it.label = o->texto;
            if (campo == kCampoIdioma)
                it.image =
                    resourceManager.GetBitmapCell(DString("languageFlags"), o->AsInteger(), 32, 32, false);
            combo.List()->InsertItem(&it);
            if (o->texto == combo.value) combo.List()->selectedIndex = i;
        }
    }
    // False tells the combo's command that there is nothing to list.
    return g->valores.Num_Elem() > 0;
}

void TPageProperties::Cambia_Combo(int campo, TPDAUIEngineElementComboBox& combo) {
    VectorP<TValCampo> opciones(10, 10, true);
    current->Get_Lista_Campo(nullptr, campo, opciones);
    const int i = combo.GetSelectedIndex();
    const TValCampo* o = opciones.Elem(i);
    const TPDAUIEngineElementListBox::ListBoxItem* it = combo.List() ? combo.List()->Item(i) : nullptr;
    if (i < 0 || i >= opciones.Num_Elem() || !o || !it) return;
    // The value pairs the option's number with the label the user saw in the list.
    TValCampo v(o->valor, it->label.c_str(), nullptr);
    DString error;
    if (current->Modifica_Campo_Global2(campo, v, error)) {
        // The field's command may close the sheet or delete the element. RebuildFields checks for
        // both before it reads anything.
        Comanda_Campo(campo);
        RebuildFields(campo);
        return;
    }
    // A failed change never leaves a blank box: the rows show again what the element holds.
    if (error.IsEmpty()) error = "The value could not be changed.";
    Informa(error);
    RebuildFields(campo);
}

void TPageProperties::Cambia_Tema(int campo, TPDAUIEngineElementComboBox& combo) {
    const auto temas = Temas(GetPDAUIEngineSkinSettings()->themeList);
    const int i = combo.GetSelectedIndex();
    // No selection, an index past the list or an entry without a display name leaves the theme as
    // it is.
    if (i < 0 || i >= static_cast<int>(temas.size()) || temas[static_cast<size_t>(i)].second.IsEmpty())
        return;
    TValCampo actual;
    current->Retorna_Val_Campo_Global1(campo, actual, false, false);
    // Choosing the theme already in use stops here, so the skin is not applied again for nothing.
    if (Recortado(actual.texto) == temas[static_cast<size_t>(i)].first) return;
    // The internal name is what gets stored, not the display name: for "sun=Sun" the text is "sun"
    // and the number its position in the list.
    TValCampo v(i, temas[static_cast<size_t>(i)].first.c_str(), nullptr);
    DString error;
    if (!current->Modifica_Campo_Global2(campo, v, error)) {
        if (error.IsEmpty()) error = "The theme could not be changed.";
        Informa(error);
        return;
    }
    RebuildFields(campo);
    app_.ApplySkinTheme();
}

// The page's type tells which result to take. Any other page gives false and leaves the text
// untouched.
bool TPageProperties::Resultado_Dialogo(TPDAUIEngineElement* pagina, DString& texto) {
    if (auto* f = dynamic_cast<TPageFileOpen*>(pagina))
        texto = f->chosenPath;
    else if (auto* d = dynamic_cast<TPageFolderOpen*>(pagina))
        texto = d->currentFolder;
    else if (auto* k = dynamic_cast<TPageCoordinatesInputBox*>(pagina))
        texto = k->result;
    else
        return false;
    return true;
}

// ---- navigation, OK and cancel ----------------------------------------------------------------

bool TPageProperties::Vuelve_Al_Padre() {
    // Goes up one level when the element allows it and has a parent. True means that the sheet
    // stays open on the parent, so the caller must not close it.
    TElementoGPS* padre = current->GetPadre();
    if (!current->PropsGotoParentOk() || !padre) return false;
    current = padre;
    RebuildFields(-1);
    return true;
}

// OK on a sub-element first tries to go back up. If a track was requested and one of its points is
// showing, the first OK returns to the track, provided the point allows it, and the second one
// ends the track's edit with 1 and closes.
void TPageProperties::Ok() {
    if (mode == 5) {
        Close(1);
        return;
    }
    if (Elemento_Perdido()) return;
    if (current != requested) {
        if (Vuelve_Al_Padre()) return;
        app_.Engine().EndProperties(current, 0);
        Close(0);
        return;
    }
    app_.Engine().EndProperties(requested, 1);
    // If no menu refresh is needed the sheet just closes. Otherwise the pages above the first are
    // closed as well, at once when the level is below 1 and after a message at the default level
    // of 1.
    if (!app_.Engine().RefreshMenu()) {
        Close(1);
        return;
    }
    if (Config_LeeInt("Windows", "Advanced_Level", 1) < 1) {
        RaiseCommand("okEndAndClosePageUntilFirst", 0, 0, false);
        return;
    }
    TPedidoMessageBox p;
    p.texto = engine ? engine->TranslateText(DString("{E319}")) : DString("{E319}");
    p.sincrono = false;
    p.comando_retorno = "okEndAndClosePageUntilFirst";
    if (TPDAUIEngineElementPage* caja = app_.Factory().MessageBox(app_, p); caja && engine)
        engine->ShowPage(caja, nullptr);
}

void TPageProperties::Cancela() {
    if (mode == 5) {
        Close(0);
        return;
    }
    // Checked before going up, because Vuelve_Al_Padre reads the parent from the element.
    if (Elemento_Perdido()) return;
    if (Vuelve_Al_Padre()) return;
    app_.Engine().EndProperties(current, 0);
    Close(0);
}

void TPageProperties::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    // The incoming flag is saved before it is overwritten: for the commands that end a dialog or a
    // menu item it says whether there is a result to use.
    const bool resultado = c.handled;
    // Commands count as handled unless a branch says otherwise. On a closed sheet this also
    // swallows whatever still arrives.
    c.handled = true;
    if (cerrada_) return;
    const int campo = c.sender ? Campo_De(c.sender) : -1;
    if (t == "load" || t == "pageSizeChanged" || t == "propertiesErrorEnd") {
    } else if (t == "showElementPrevious" || t == "showElementNext") {
        const bool sig = t == "showElementNext";
        if (TElementoGPS* e = app_.Engine().Siguiente_Elem(current, sig ? 1 : -1)) {
            current = e;
            RebuildFields(-1);
            TPDAUIEngineElement* b = sig ? btnElementNext_ : btnElementPrevious_;
            if (!cerrada_ && b->visible) SetFocus(b, 1);
        }
    } else if (t == "showElementParent") {
        Vuelve_Al_Padre();
    } else if (t == "showElement") {
        if (TElementoGPS* e = current->Retorna_Val_Campo_Elemento(campo)) {
            // Remembers the last element the engine knows. Going from a known element to an
            // unknown one and then to another unknown one keeps the first as the origin, and
            // Elemento_Perdido relies on it.
            if (app_.Engine().IsElementKnown(current)) origen_ = current;
            current = e;
            RebuildFields(-1);
        }
    } else if (t == "eliminaPropiedad") {
        // Removing a property is done by writing zero and an empty text to it.
        Escribe(campo, 0, DString());
        RebuildFields(campo);
    } else if (t == "ejecutaAccion" || t == "showEjecutaDialogPropiedad") {
        DString parametro;
        const int comanda = current->GetComandaCampo(campo, parametro);
        if (comanda == -1) {
            // Without a command of its own the field's action is left to the engine, and the rows
            // are rebuilt if the engine reports true.
            if (app_.Engine().Accion_Campo(current, campo)) RebuildFields(campo);
        } else {
            app_.ExecuteUICommand(comanda, nullptr, -1, parametro);
            if (t == "ejecutaAccion") RebuildFields(campo);
        }
        if (t == "showEjecutaDialogPropiedad") c.handled = false;
    } else if (t == "showFileOpen") {
        Abre_Fichero(campo);
        c.handled = false;
    } else if (t == "showFolderOpen") {
        auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(c.sender);
        TPDAUIEngineElementPage* p = app_.Factory().FolderOpen(app_, combo ? combo->value : DString());
        if (p && engine) {
            p->endCommand.command = "showFolderOpenEnd";
            campo_dialogo_ = campo;
            engine->ShowPage(p, nullptr);
        }
        c.handled = false;
    } else if (t == "showCoordinatesInputBox") {
        Abre_Coordenadas(campo, c.sender);
        c.handled = false;
    } else if (t == "showFileOpenEnd" || t == "showFolderOpenEnd" || t == "showCoordinatesInputBoxEnd") {
        const int f = campo_dialogo_;
        DString r;
        // A cancelled dialog or an unexpected page leaves the field as it was.
        if (!resultado || !Resultado_Dialogo(c.sender, r)) return;
        if (t == "showCoordinatesInputBoxEnd") {
            if (r.IsEmpty()) return;
            // The coordinate is written both as number and as text. The number is what atof reads
            // from the start of the text, so "41.5" gives 41.5.
            Escribe(f, std::atof(r.c_str()), r);
        } else {
            Escribe(f, 0, r);
        }
        RebuildFields(f);
    } else if (t == "fillElementFieldOptionsCombo") {
        if (auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(c.sender)) Rellena_Lista(campo, *combo);
    } else if (t == "fillElementFieldOptionsComboAutoPintable") {
        auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(c.sender);
        c.handled = combo && Rellena_Pintado(campo, *combo);
    } else if (t == "comboBoxValueChanged") {
        if (auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(c.sender)) Cambia_Combo(campo, *combo);
    } else if (t == "comboBoxValueUIThemeChanged") {
        if (auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(c.sender)) Cambia_Tema(campo, *combo);
    } else if (t == "checkBoxValueChanged") {
        auto* chk = dynamic_cast<TPDAUIEngineElementCheckBox*>(c.sender);
        Escribe(campo, chk && chk->checked ? 1 : 0, DString());
        Comanda_Campo(campo);
        RebuildFields(campo);
        // The rebuild may have closed the sheet, so that is checked before asking for a reload.
        if (!cerrada_ && MustReload()) MarkForReload();
    } else if (t == "trackBarValueChanged") {
        auto* tb = dynamic_cast<TPDAUIEngineElementTrackBar*>(c.sender);
        Escribe(campo, tb ? tb->value : 0, DString());
        // The rows are not rebuilt here, since that would replace the slider while it is being
        // moved.
        Comanda_Campo(campo);
    } else if (t == "textBoxValueChanged") {
        auto* tx = dynamic_cast<TPDAUIEngineElementTextBox*>(c.sender);
        if (!tx) return;
        const int k = current->Magnitud_Campo(campo);
        // Text kinds send the typed text with the number 0, the others a number with an empty
        // text: "12.5" in a numeric field becomes 12.5, and text that does not start with a number
        // becomes 0.
        const bool es_texto =
            k == kEdTexto || k == kEdDialogo2 || k == kEdCarpeta || k == kEdFichero || k == kEdTexto2;
        TValCampo v(es_texto ? 0 : std::atof(tx->text.c_str()), es_texto ? tx->text.c_str() : "", nullptr);
        DString error;
        if (!app_.Engine().Modifica_Campo(current, campo, v, error) && !error.IsEmpty()) Informa(error);
        // Done after a failure too, so that the box goes back to what the element holds.
        RebuildFields(campo);
    } else if (t == "showStringEncriptValue") {
        TValCampo v;
        current->Retorna_Val_Campo_Global1(campo, v, false, false);
        DString titulo;
        Nombre_Campo(campo, titulo, 0);
        if (TPDAUIEngineElementPage* p = app_.Factory().TextViewer(app_, titulo, v.texto, false); p && engine)
            engine->ShowPage(p, nullptr);
    } else if (t == "showContextMenuAsButtons") {
        Botones_Comandas();
        Relayout();
        Invalidate();
    } else if (t == "menuItemClicked") {
        auto i = items_.find(c.sender);
        if (i == items_.end() || !i->second) return;
        // This command travels with the execution, and its handled flag as it stands afterwards
        // decides whether the "menuItemClickedEnd" branch does anything.
        TPDAUIEngineCommand fin(c.sender, "menuItemClickedEnd", i->second);
        app_.ExecuteUICommand(i->second->comanda, &fin, -1, i->second->parametro);
        OnCommand(fin);
    } else if (t == "menuItemClickedEnd") {
        if (!resultado || !c.item) return;
        // A command that closes pages takes the sheet with it. After any other one the buttons are
        // rebuilt, which also notices if the command deleted the element.
        if (Comanda_Cierra_Paginas(c.item->comanda)) {
            if (engine) engine->CloseAllPagesButFirst();
        } else {
            RaiseCommand("showContextMenuAsButtons", 0, 0, false);
        }
    } else if (t == "zoomto") {
        app_.Engine().EndProperties(current, 1);
        // The map command is run without naming an element, so the current one has to be set
        // before it.
        app_.Engine().Pon_Elemento_Actual(current);
        app_.ExecuteUICommand(kComandaVerEnMapa, nullptr, -1, DString());
    } else if (t == "ok") {
        Ok();
    } else if (t == "okEndAndClosePageUntilFirst") {
        // The data change is announced while the pages are still open; the menus are reloaded once
        // they are closed.
        app_.BroadcastDataModified();
        if (engine) engine->CloseAllPagesButFirst();
        app_.Recarga_Menus();
    } else if (t == "cancel") {
        Cancela();
    } else {
        c.handled = false;
    }
}
