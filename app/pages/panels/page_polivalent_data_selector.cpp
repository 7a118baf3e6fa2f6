/*
 * Edits a copy of the panel list in memory and stores it only on OK. Load splits the stored text
 * into two parallel vectors, headers and field lists, whose index is also the combo box's index,
 * so adding or removing a page must touch all three. Each edit changes the vectors and then calls
 * Lista_Panel, which rebuilds the rows from them. Questions and choosers are opened as further
 * pages, and their answers come back to OnCommand as named commands with the result in handled.
 */
#include "app/pages/panels/page_polivalent_data_selector.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/dialogs/page_input_box.h"
#include "app/pages/elementos_pagina.h"
#include "app/pages/panels/page_selectores_campo.h"
#include "app/shell/listas_campos.h"
#include "app/shell/page_factory.h"
#include "app/shell/zelnor_app.h"
#include "settings/fields/campos.h"
#include "ui/elements/box/box.h"
#include "ui/elements/checkbox/check_box.h"
#include "ui/elements/list/combobox.h"
#include "ui/elements/list/listbox.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

// Fila appends the field id to this prefix to name a row, as in "boxElement47", and Campo_De reads
// the id back from the name. The two must keep the same form.
constexpr const char* kFila = "boxElement";
constexpr int kTeclaIzquierda = 37, kTeclaDerecha = 39;

// The rows a template shows large.
bool Importante(int plantilla, int i) {
    // Rows count from 0: template 2 marks its sixth row, template 3 its third, template 4 its
    // third and fourth, and the other templates none.
    return (plantilla == 2 && i == 5) || (plantilla == 3 && i == 2) || (plantilla == 4 && (i == 2 || i == 3));
}

}  // namespace

// The panel number is only kept here; Load checks it against the list.
TPagePolivalentDataSelector::TPagePolivalentDataSelector(TZelnorApp& app, int panel) : app_(app), inicial_(panel) {
    name = "pagePolivalentDataSelector";
}

// Rows still waiting in retiradas_ are deleted along with the page.
TPagePolivalentDataSelector::~TPagePolivalentDataSelector() = default;

void TPagePolivalentDataSelector::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                       TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pagePolivalentDataSelector");
    name = "pagePolivalentDataSelector";
    paneles_ = dynamic_cast<TPDAUIEngineElementComboBox*>(FindElementByName("cbbPanels", true));
    filas_ = dynamic_cast<TPDAUIEngineElementBox*>(FindElementByName("boxElements", true));
    plantilla_fila_ = FindElementByName("boxElementTemplate", true);
    ok_ = FindElementByName("btnOk", true);
    todos_ = FindElementByName("btnShowHideAll", true);
    anyadir_ = FindElementByName("btnAddPage", true);
    quitar_ = FindElementByName("btnRemovePage", true);
    Pon_Visible(plantilla_fila_, false);
    Pon_Visible(FindElementByName("boxType", true), true);

    // The untouched text is kept because Escribe needs it to carry over what is not edited here.
    original_ = Lee_Lista_Paneles();
    const std::vector<DString> paneles = Parte_Texto(original_.c_str(), ';');
    for (size_t i = 0; i < paneles.size() && i < static_cast<size_t>(kMaxPaneles); ++i) {
        const TPanelDatos d = Lee_Panel(paneles[i].c_str());
        DString titulo = Titulo_Panel(d.cabecera);
        // Only a title that starts with a brace is a text key to translate; other titles are shown
        // as the user wrote them.
        if (engine && titulo.c_str()[0] == '{') engine->TranslateTextInPlace(titulo);
        if (paneles_ && paneles_->List()) {
            TPDAUIEngineElementListBox::ListBoxItem it;
            it.label = titulo;
            DString imagen("pagePolivalentDataTemplate");
            imagen << Plantilla_Panel(d.cabecera, 1);
            it.image = resourceManager.GetBitmap(imagen);
            paneles_->List()->InsertItem(&it);
        }
        // Filled even when there is no combo box, and always in pairs, so that one index fits both
        // vectors.
        cabeceras_.push_back(d.cabecera);
        campos_.push_back(d.campos);
    }
    if (!cabeceras_.empty() && paneles_) {
        const int n = static_cast<int>(cabeceras_.size());
        // A panel number outside the list opens panel 0 instead.
        paneles_->SetSelectedIndex(inicial_ >= 0 && inicial_ < n ? inicial_ : 0);
        Lista_Panel();
    }
}

// Gives -1 without a combo box, which is why the callers check the range before they index the
// vectors.
int TPagePolivalentDataSelector::Seleccionado() const { return paneles_ ? paneles_->GetSelectedIndex() : -1; }

// Climbs from the element through its parents to the first one whose name has the row prefix and
// something after it. A check box or an arrow inside "boxElement47" therefore gives 47.
int TPagePolivalentDataSelector::Campo_De(const TPDAUIEngineElement* e) {
    for (; e; e = e->parent) {
        const char* n = e->name.c_str();
        if (std::strncmp(n, kFila, std::strlen(kFila)) == 0 && n[std::strlen(kFila)] != '\0')
            return Campo_Entrada(n + std::strlen(kFila));
    }
    return 0;
}

// Builds one row for a ticked or an offered field. The position i and the count n only matter for
// ticked rows; offered ones pass 0 for both, since their arrows are hidden.
TPDAUIEngineElement* TPagePolivalentDataSelector::Fila(int campo, bool marcada, int i, int n, int plantilla) {
    auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(plantilla_fila_ ? plantilla_fila_->Clone() : nullptr);
    if (!fila) return nullptr;
    fila->visible = true;
    fila->name = kFila;
    fila->name << campo;
    TPDAUIEngineElement* arriba = fila->FindElementByName("btnMoveUp", false);
    TPDAUIEngineElement* abajo = fila->FindElementByName("btnMoveDown", false);
    TPDAUIEngineElement* importante = fila->FindElementByName("imgImportant", false);
    auto* casilla = dynamic_cast<TPDAUIEngineElementCheckBox*>(fila->FindElementByName("chkElement", false));
    // The arrows stay out of the focus order; with the focus on the check box, OnKeyDown does
    // their work.
    for (TPDAUIEngineElement* b : {arriba, abajo})
        if (b) b->isFocusable = false;
    if (arriba) {
        arriba->visible = marcada;
        arriba->enabled = i > 0;
    }
    if (abajo) {
        abajo->visible = marcada;
        // The last ticked row cannot go down: with four fields that is row 3.
        abajo->enabled = i < n - 1;
    }
    Pon_Visible(importante, marcada && Importante(plantilla, i));
    if (casilla) {
        Nombre_Campo(static_cast<TEnumCampo>(campo), casilla->label);
        casilla->checked = marcada;
        // The command names the change a click makes, so a ticked box raises the unticking one.
        casilla->onCommand = marcada ? "fieldUnchecked" : "fieldChecked";
    }
    return fila;
}

// Rebuilds the rows of the selected panel: ticked fields in their stored order, then the offered
// ones. The focused field is noted and the focus moved out before the rows go, and it is given
// back once the new rows exist.
void TPagePolivalentDataSelector::Lista_Panel() {
    const int t = Seleccionado();
    if (t < 0 || t >= static_cast<int>(campos_.size()) || !filas_) return;
    paneles_->SetSelectedIndex(t);
    const std::vector<DString> lista = campos_[t].IsEmpty() ? std::vector<DString>() : Parte_Texto(campos_[t].c_str(), ',');
    const int plantilla = Plantilla_Panel(cabeceras_[t], 0);
    int recordado = 0;
    // Only an element directly inside a row counts, so a focus elsewhere on the page is not
    // remembered.
    if (focused && focused->parent && focused->parent->parent == filas_) recordado = Campo_De(focused);
    // The rows go out of the page now and are deleted at the next listing.
    if (focused && Campo_De(focused) != 0) SetFocus(paneles_, 1);
    // Has to run before the loop that refills the vector. Cleared after it, the row whose command
    // is still running would be deleted under it.
    retiradas_.clear();
    while (filas_->GetNumChildren() > 0) {
        // Taken out as RemoveChild does, but kept for the next listing.
        TPDAUIEngineElement* f = filas_->GetChildAt(0);
        f->Detach();
        f->parent = nullptr;
        f->page = nullptr;
        f->engine = nullptr;
        filas_->children.Elimina_Pos(0);
        // From here the vector owns the row; the box has already let go of it.
        retiradas_.emplace_back(f);
    }
    std::vector<int> vistos;
    const int n = static_cast<int>(lista.size());
    for (int i = 0; i < n; ++i) {
        const int campo = Campo_Entrada(lista[static_cast<size_t>(i)].c_str());
        vistos.push_back(campo);
        if (TPDAUIEngineElement* f = Fila(campo, true, i, n, plantilla)) filas_->AddChild(f, nullptr, nullptr);
    }
    // Marca compares this count with the template's places, so every change to a list has to end
    // in a new listing.
    num_campos_ = n;
    TCampos ofrecidos;
    ofrecidos.Set_Campos_Disponibles_MovingMap(todos_ && todos_->pressed ? 3 : 1);
    for (int k = 0; k < ofrecidos.Numero(); ++k) {
        const int campo = ofrecidos[k].id;
        // A field that is already ticked is not offered a second time below.
        if (std::find(vistos.begin(), vistos.end(), campo) != vistos.end()) continue;
        if (TPDAUIEngineElement* f = Fila(campo, false, 0, 0, plantilla)) filas_->AddChild(f, nullptr, nullptr);
    }
    Relayout();
    if (filas_->GetNumChildren() > 0) {
        auto* primera = dynamic_cast<TPDAUIEngineElementBox*>(filas_->GetChildAt(0));
        // The first row gets the focus as a fallback. The remembered field takes it back only if
        // it is still ticked, so after unticking a field the focus stays at the top.
        if (primera && primera->GetNumChildren() > 0) SetFocus(primera->GetChildAt(0), 0);
        if (recordado) {
            DString nombre(kFila);
            nombre << recordado;
            auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(filas_->FindElementByName(nombre.c_str(), false));
            auto* c = fila && fila->GetNumChildren() > 0 ? dynamic_cast<TPDAUIEngineElementCheckBox*>(fila->GetChildAt(0))
                                                         : nullptr;
            if (c && c->checked) SetFocus(c, 0);
        }
    }
    if (anyadir_) anyadir_->enabled = static_cast<int>(cabeceras_.size()) < kMaxPaneles;
    // Panels 0 and 1 cannot be removed; Quita_Pagina holds to the same limit.
    if (quitar_) quitar_->enabled = t > 1;
    Invalidate();
}

void TPagePolivalentDataSelector::Marca(int campo) {
    modificado_ = true;
    const int t = Seleccionado();
    if (campo <= 0 || t < 0 || t >= static_cast<int>(campos_.size())) return;
    const int huecos = Huecos_Plantilla(Plantilla_Panel(cabeceras_[t], 0));
    // There is room only while fewer fields are ticked than the template has places. The id goes
    // to the end: ticking 30 in "12,47" gives "12,47,30", and an empty list takes it without a
    // comma.
    if (num_campos_ < huecos) {
        if (!campos_[t].IsEmpty()) campos_[t] << ",";
        campos_[t] << campo;
    } else {
        DString aviso = engine ? engine->TranslateText("{R160}") : DString("{R160}");
        std::string s(aviso.c_str());
        std::replace(s.begin(), s.end(), '3', static_cast<char>('0' + huecos % 10));
        app_.ShowMessageBox(s.c_str(), "", 0x1000, 0, nullptr, nullptr);
    }
    // Runs after a refusal too, so that the box the user has just ticked is shown unticked again.
    Lista_Panel();
}

void TPagePolivalentDataSelector::Desmarca(int campo) {
    modificado_ = true;
    const int t = Seleccionado();
    if (campo <= 0 || t < 0 || t >= static_cast<int>(campos_.size())) return;
    // Every whole entry that reads the id goes, as command 240 removes a field.
    std::vector<DString> entradas = campos_[t].IsEmpty() ? std::vector<DString>() : Parte_Texto(campos_[t].c_str(), ',');
    DString id;
    id << campo;
    // Compares whole entries, not parts of the text: taking 4 out of "4,47,4" leaves "47".
    std::erase_if(entradas, [&](const DString& e) { return e == id; });
    campos_[t] = Une_Textos(entradas, ',');
    Lista_Panel();
}

// Swaps a ticked field with its neighbour. The sender may be an arrow or the check box itself,
// because Campo_De finds the row from either.
void TPagePolivalentDataSelector::Mueve(TPDAUIEngineElement* emisor, bool arriba) {
    modificado_ = true;
    const int campo = Campo_De(emisor);
    const int t = Seleccionado();
    if (campo <= 0 || t < 0 || t >= static_cast<int>(campos_.size()) || !filas_) return;
    DString nombre(kFila);
    nombre << campo;
    auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(filas_->FindElementByName(nombre.c_str(), false));
    auto* c = fila && fila->GetNumChildren() > 0 ? dynamic_cast<TPDAUIEngineElementCheckBox*>(fila->GetChildAt(0))
                                                 : nullptr;
    if (!c) return;
    if (!c->checked) {
        // An offered field has no place to move from: the focus leaves the rows.
        if (TPDAUIEngineElement* f = arriba ? static_cast<TPDAUIEngineElement*>(paneles_) : ok_) SetFocus(f, 0);
        return;
    }
    // The focus goes to the check box first so that Lista_Panel remembers this field, and repeated
    // moves stay with it.
    SetFocus(c, 0);
    std::vector<DString> entradas = Parte_Texto(campos_[t].c_str(), ',');
    DString id;
    id << campo;
    int pos = -1;
    for (int i = 0; i < static_cast<int>(entradas.size()); ++i)
        if (entradas[static_cast<size_t>(i)] == id) pos = i;
    if (pos < 0) return;
    const int otro = arriba ? pos - 1 : pos + 1;
    // At either end of the list there is no neighbour and the order stays. Otherwise, moving 47 up
    // in "12,47,30" gives "47,12,30".
    if (otro < 0 || otro >= static_cast<int>(entradas.size())) return;
    std::swap(entradas[static_cast<size_t>(pos)], entradas[static_cast<size_t>(otro)]);
    campos_[t] = Une_Textos(entradas, ',');
    Lista_Panel();
}

void TPagePolivalentDataSelector::Anyade_Pagina(const DString& titulo, int plantilla) {
    modificado_ = true;
    const DString limpio = Limpia_Titulo(titulo.c_str());
    // A title with nothing left after cleaning adds no page.
    if (limpio.IsEmpty()) return;
    DString cabecera(limpio);
    // The header is the title, an underscore and the template number, so "Viento" with template 2
    // becomes "Viento_2".
    cabecera << "_" << plantilla;
    cabeceras_.push_back(cabecera);
    DString vacio;
    vacio << kCampoVacio;
    campos_.push_back(vacio);
    if (paneles_ && paneles_->List()) {
        TPDAUIEngineElementListBox::ListBoxItem it;
        it.label = limpio;
        DString imagen("pagePolivalentDataTemplate");
        imagen << plantilla;
        it.image = resourceManager.GetBitmap(imagen);
        paneles_->List()->InsertItem(&it);
        // The new page is last in the combo box as in both vectors, which were extended first
        // because the listing reads them at the selected index.
        paneles_->SetSelectedIndex(paneles_->List()->NumItems() - 1);
    }
    Lista_Panel();
}

void TPagePolivalentDataSelector::Quita_Pagina() {
    modificado_ = true;
    const int t = Seleccionado();
    // The map page's bar and the first page stay.
    if (t <= 1 || t >= static_cast<int>(cabeceras_.size()) || !paneles_ || !paneles_->List()) return;
    // The header, the field list and the combo box item of the same index must all go, or later
    // panels would show another panel's fields.
    cabeceras_.erase(cabeceras_.begin() + t);
    campos_.erase(campos_.begin() + t);
    TPDAUIEngineElementListBox* l = paneles_->List();
    std::vector<TPDAUIEngineElementListBox::ListBoxItem> quedan;
    // The remaining items are copied out before the list is cleared, then put back in the same
    // order.
    for (int i = 0; i < l->NumItems(); ++i)
        if (i != t) quedan.push_back(*l->Item(i));
    l->ClearItems();
    for (const auto& it : quedan) l->InsertItem(&it);
    // The page after the removed one moves into its index and is selected. Removing the last of
    // five, index 4, selects index 3.
    paneles_->SetSelectedIndex(std::min(t, l->NumItems() - 1));
    Lista_Panel();
}

// The list is stored before the application is told, so that whoever reads it on that notice finds
// the new panels. The page then closes with 1, where cancel closes with 0.
void TPagePolivalentDataSelector::Escribe() {
    Escribe_Lista_Paneles(Escribe_Paneles_Editados(original_.c_str(), cabeceras_, campos_));
    app_.BroadcastDataModified();
    Close(1);
}

bool TPagePolivalentDataSelector::OnKeyDown(int key, bool& handled, bool& swallow) {
    auto* c = dynamic_cast<TPDAUIEngineElementCheckBox*>(focused);
    // Left moves the field up and right moves it down, through the same commands as the arrows.
    // With the focus on anything but a check box, the keys go to the base class.
    if (c && (key == kTeclaIzquierda || key == kTeclaDerecha)) {
        TPDAUIEngineCommand m(c, key == kTeclaIzquierda ? "moveUp" : "moveDown");
        OnCommand(m);
        handled = true;
        return true;
    }
    return TPDAUIEngineElementPage::OnKeyDown(key, handled, swallow);
}

void TPagePolivalentDataSelector::OnCommand(TPDAUIEngineCommand& c) {
    // Pages opened from here report their result in handled, so it is saved before being
    // overwritten.
    const bool resultado = c.handled;
    c.handled = true;
    const DString& k = c.command;
    if (k == "load") {
    } else if (k == "showHideall" || k == "panelChanged") {
        Lista_Panel();
    } else if (k == "fieldChecked") {
        Marca(Campo_De(c.sender));
    } else if (k == "fieldUnchecked") {
        Desmarca(Campo_De(c.sender));
    } else if (k == "moveUp" || k == "moveDown") {
        Mueve(c.sender, k == "moveUp");
    } else if (k == "addPage") {
        TPDAUIEngineElementPage* p =
            engine ? app_.Factory().InputBox(app_, DString(), DString("{R227}:"), DString(), nullptr, 0, true, false)
                   : nullptr;
        if (auto* caja = dynamic_cast<TPageInputBox*>(p)) caja->answersEngine = false;
        if (p) {
            p->endCommand.command = "addPageEnd";
            engine->ShowPage(p, nullptr);
        }
    } else if (k == "addPageEnd") {
        auto* caja = dynamic_cast<TPageInputBox*>(c.sender);
        if (!resultado || !caja || !engine) return;
        // Adding a page takes two steps, title and then template. The title is kept in a member
        // because the second answer comes from the template chooser, which does not know it.
        titulo_nuevo_ = caja->value;
        auto* elige = new TPagePolivalentDataSelectorTemplate(app_, 0);
        elige->endCommand.command = "addPageSelectTemplateEnd";
        engine->ShowPage(elige, nullptr);
    } else if (k == "addPageSelectTemplateEnd") {
        auto* elige = dynamic_cast<TPagePolivalentDataSelectorTemplate*>(c.sender);
        if (resultado && elige) Anyade_Pagina(titulo_nuevo_, elige->Plantilla());
    } else if (k == "removePage") {
        TPedidoMessageBox pedido;
        pedido.codigo_botones = 3;
        // The question does not wait here; its answer arrives later as removePageEnd.
        pedido.sincrono = false;
        pedido.texto = engine ? engine->TranslateText("{H247}") : DString("{H247}");
        pedido.comando_retorno = "removePageEnd";
        if (TPDAUIEngineElementPage* p = engine ? app_.Factory().MessageBox(app_, pedido) : nullptr)
            engine->ShowPage(p, nullptr);
    } else if (k == "removePageEnd") {
        if (resultado) Quita_Pagina();
    } else if (k == "ok") {
        Escribe();
    } else if (k == "cancel") {
        // The flag records that an edit was tried, not that the lists differ: moving a field down
        // and back up still leads to the question.
        if (!modificado_) Close(0);
        else RaiseCommand("showCancelAdvice", 0, 0, false);
    } else if (k == "showCancelAdvice") {
        const DString texto = engine ? engine->TranslateText("{E318}") : DString("{E318}");
        app_.ShowMessageBox(texto.c_str(), "", 0x1004, 0, nullptr, "showCancelAdviceEnd");
    } else if (k == "showCancelAdviceEnd") {
        // The pushed question answers through its close: its result is set for yes.
        if (resultado) Close(0);
    } else {
        c.handled = false;
    }
}
