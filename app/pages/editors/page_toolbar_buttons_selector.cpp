/*
 * Edits a copy of the toolbar's command ids and turns it into rows of check boxes and move
 * buttons. Load fills the copy from the present mode's list. Ticks, unticks and moves change only
 * that copy, after which FillList builds all the rows again from it. The map from row elements to
 * command ids is refilled with the rows and tells OnCommand which command a sender stands for. The
 * mode's own list and its file stay as they were until OK calls Guarda.
 */
#include "app/pages/editors/page_toolbar_buttons_selector.h"

#include <algorithm>
#include <cstdlib>

#include "app/pages/editors/cancela_editor.h"
#include "app/pages/page_map.h"
#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "settings/commands/comandas.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/box/box.h"
#include "ui/elements/checkbox/check_box.h"
#include "ui/engine/engine/ui_engine.h"

namespace {
constexpr int kCmdRestauraMenus = 612;

// The first element of the subtree with the name.
TPDAUIEngineElement* Busca(TPDAUIEngineElement* e, const char* nombre) {
    // A null element or one that is no box gives null, so callers may pass on whatever they hold
    // and test the result.
    auto* b = dynamic_cast<TPDAUIEngineElementBox*>(e);
    return b ? b->FindElementByName(nombre, false) : nullptr;
}
}  // namespace

TPageToolbarButtonsSelector::TPageToolbarButtonsSelector(TZelnorApp& app) : app_(app) {
    name = "pageToolbarButtonsSelector";
}

TPageToolbarButtonsSelector::~TPageToolbarButtonsSelector() = default;

// The vector is built once and lives to the end of the program, so the reference stays valid.
// FillList works on its own copy, because it strikes out the commands already on the toolbar.
const std::vector<int>& TPageToolbarButtonsSelector::Ofrecidas() {
    static const std::vector<int> v{193, 269, 221,  192, 554, 141, 201, 205, 207, 408,
                                    104, 136, 2420, 224, 225, 120, 550, 330, 331, 289};
    return v;
}

// Looks up with find, so asking about an unknown element adds no entry. The 0 it then gives makes
// OnCommand drop the command.
int TPageToolbarButtonsSelector::Comanda_De(const TPDAUIEngineElement* e) const {
    const auto i = comandas_.find(e);
    return i == comandas_.end() ? 0 : i->second;
}

void TPageToolbarButtonsSelector::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p,
                                       TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
                                       TFicheroKVX* flujo) {
    TPartesEditor partes;
    // The rows need the container and the template row that this call finds, so nothing is filled
    // when it fails.
    if (!Carga_Editor(*this, e, p, padre, nodo, flujo, "pageToolbarButtonsSelector", "boxElements",
                      "boxElementTemplate", partes))
        return;
    filas_ = partes.filas;
    plantilla_ = partes.plantilla;
    ok_ = partes.ok;
    // With no list for the mode the copy stays empty, and all the offered commands are shown
    // unticked.
    toolbar.clear();
    if (TVectorComandas* l = TPageMap::Lista_Modo(app_))
        for (int i = 0; i < l->Numero(); ++i) toolbar.push_back((*l)[i]->comanda);
    FillList(0);
}

// Clones the template, sets the parts the skin has and enters each of them in the map. A failed
// clone gives null and adds no row, which FillList allows for.
TPDAUIEngineElement* TPageToolbarButtonsSelector::MakeRow(int comanda, bool marcada, bool arriba,
                                                          bool abajo) {
    TPDAUIEngineElement* fila = plantilla_->Clone();
    if (!fila) return nullptr;
    fila->visible = true;
    auto* chk = dynamic_cast<TPDAUIEngineElementCheckBox*>(Busca(fila, "chkElement"));
    TPDAUIEngineElement* sube = Busca(fila, "btnMoveUp");
    TPDAUIEngineElement* baja = Busca(fila, "btnMoveDown");
    if (chk) {
        DString n;
        NomComanda(comanda, n);
        chk->label = n;
        chk->checked = marcada;
        // The box is given the command for its next change: a ticked one reports an untick, an
        // unticked one a tick.
        chk->onCommand = marcada ? "fieldUnchecked" : "fieldChecked";
    }
    if (sube) sube->visible = arriba;
    if (baja) baja->visible = abajo;
    // The cast gives the braced list a single element type, without which the loop would not
    // compile. Parts the skin leaves out are null and skipped.
    for (TPDAUIEngineElement* x : {fila, static_cast<TPDAUIEngineElement*>(chk), sube, baja})
        if (x) comandas_[x] = comanda;
    filas_->AddChild(fila, nullptr, nullptr);
    fila->ResolveFont();
    return fila;
}

// The focus argument is a command id, not a row index, because the command's row may have moved in
// the rebuild; 0 sets no focus.
void TPageToolbarButtonsSelector::FillList(int foco) {
    // Goes backwards because each removal shifts the later children down. The template stays, as
    // MakeRow clones it.
    for (int i = filas_->GetNumChildren() - 1; i >= 0; --i)
        if (filas_->GetChildAt(i) != plantilla_) filas_->RemoveChild(filas_->GetChildAt(i));
    // The keys are elements of the rows just removed, so they must go before MakeRow enters the
    // new ones.
    comandas_.clear();
    std::vector<int> resto = Ofrecidas();
    const size_t n = toolbar.size();
    // With a toolbar of 269 and 120, the row of 269 gets only the down button and that of 120 only
    // the up button; the other 18 offered commands follow unticked. A command listed twice finds
    // nothing left to strike out the second time, so its second row is hidden.
    for (size_t e = 0; e < n; ++e) {
        const int c = toolbar[e];
        TPDAUIEngineElement* fila = MakeRow(c, true, e > 0, e + 1 < n);
        const auto fin = std::remove(resto.begin(), resto.end(), c);
        const bool ofrecida = fin != resto.end();
        resto.erase(fin, resto.end());
        // A command that may not be chosen here keeps its place on the toolbar, unseen.
        if (fila && !ofrecida) fila->visible = false;
    }
    for (int c : resto) MakeRow(c, false, false, false);
    Relayout();
    if (foco != 0)
        for (int i = 0; i < filas_->GetNumChildren(); ++i) {
            TPDAUIEngineElement* fila = filas_->GetChildAt(i);
            if (fila == plantilla_ || Comanda_De(fila) != foco) continue;
            if (TPDAUIEngineElement* chk = Busca(fila, "chkElement")) {
                SetFocus(chk, 1);
                chk->ScrollIntoView();
            }
        }
    Invalidate();
}

void TPageToolbarButtonsSelector::Guarda() {
    TVectorComandas* l = TPageMap::Lista_Modo(app_);
    if (!l) return;
    // The list is emptied and refilled in place, so the new order is in use even when writing the
    // file fails; that failure is only logged.
    l->Vacia();
    for (int c : toolbar) l->Anyade_Comanda(c, false, nullptr, nullptr, nullptr, -1, false);
    // The list's old items are gone: the pages that show them build theirs again.
    app_.Menus_Cambiados();
    if (!l->GuardaXML()) {
        DString linea = "pageToolbarButtonsSelector: could not write ";
        linea << l->Nombre_Fichero().d_str();
        RegistraComun(linea.c_str());
    }
}

bool TPageToolbarButtonsSelector::OnKeyDown(int key, bool& handled, bool& swallow) {
    // Keys 37 and 39 are left and right. They raise the same commands as the move buttons, so
    // OnCommand needs no case for keys.
    if ((key == 37 || key == 39) && dynamic_cast<TPDAUIEngineElementCheckBox*>(focused)) {
        focused->RaiseCommand(key == 37 ? "moveUp" : "moveDown", 0, 0, false);
        handled = true;
        return true;
    }
    return TPDAUIEngineElementPage::OnKeyDown(key, handled, swallow);
}

void TPageToolbarButtonsSelector::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    const DString& t = c.command;
    const int id = Comanda_De(c.sender);
    // Load has already filled the rows; the branch only keeps the command from being reported as
    // unhandled.
    if (t == "load") {
    } else if (t == "fieldChecked" || t == "fieldUnchecked" || t == "moveUp" || t == "moveDown") {
        if (id == 0) return;
        // Used only by the move branches, since adding or erasing may invalidate it. Moving 269 up
        // in 193, 269, 221 gives 269, 193, 221; the first command cannot go up nor the last one
        // down.
        const auto p = std::find(toolbar.begin(), toolbar.end(), id);
        if (t == "fieldChecked") {
            toolbar.push_back(id);
        } else if (t == "fieldUnchecked") {
            toolbar.erase(std::remove(toolbar.begin(), toolbar.end(), id), toolbar.end());
        } else if (t == "moveUp") {
            if (p != toolbar.end() && p != toolbar.begin()) std::iter_swap(p, p - 1);
        } else if (p != toolbar.end() && p + 1 != toolbar.end()) {
            std::iter_swap(p, p + 1);
        }
        modified = true;
        // Takes the sender's own row out of the list, which is why the id was read from the sender
        // beforehand.
        FillList(id);
    } else if (t == "reset") {
        app_.ExecuteUICommand(kCmdRestauraMenus, nullptr, -1, DString());
    } else if (t == "ok") {
        Guarda();
        app_.BroadcastDataModified();
        Close(1);
    } else if (Cancela_Editor(*this, app_, c, modified)) {
    } else {
        c.handled = false;
    }
}
