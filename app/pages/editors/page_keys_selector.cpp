#include "app/pages/editors/page_keys_selector.h"

#include <cstdlib>
#include <cstring>

#include "app/pages/editors/cancela_editor.h"
#include "app/shell/zelnor_app.h"
#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "settings/commands/comandas.h"
#include "ui/elements/box/box.h"
#include "ui/elements/label/label.h"
#include "ui/elements/list/combobox.h"
#include "ui/elements/list/listbox.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/keys/keys_manager.h"

namespace {

// What NomComanda gives a command that has no name.
const char kSinNombre[] = "_!!!!";

const int kOfrecidas[] = {-1,   193, 269, 221, 192, 554, 141, 503,  201,  205, 207, 408,  104, 136,
                          2420, 224, 225, 120, 550, 330, 331, 1301, 1302, 551, 549, 2512, 506, 12};

void Busca_Combos(TPDAUIEngineElement* e, std::vector<TPDAUIEngineElementComboBox*>& r) {
    if (!e) return;
    for (int i = 0; i < e->GetNumChildren(); ++i) {
        TPDAUIEngineElement* h = e->GetChildAt(i);
        if (auto* c = dynamic_cast<TPDAUIEngineElementComboBox*>(h))
            r.push_back(c);
        else
            Busca_Combos(h, r);
    }
}

}  // namespace

TPageKeysSelector::TPageKeysSelector(TZelnorApp& app) : app_(app) {
    name = "pageKeysSelector";
}

TPageKeysSelector::~TPageKeysSelector() = default;

TPDAUIEngineKeysManager* TPageKeysSelector::Teclas() {
    return engine ? &engine->keysManager : nullptr;
}

DString TPageKeysSelector::Nombre(int comanda) {
    if (comanda == -1) return engine ? engine->TranslateText(DString("{H367}")) : DString("{H367}");
    DString t;
    NomComanda(comanda, t);
    return t;
}

void TPageKeysSelector::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                             TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPartesEditor partes;
    if (!Carga_Editor(*this, e, p, padre, nodo, flujo, "pageKeysSelector", "rptRepeater", "rpiRepeaterItem",
                      partes))
        return;
    repetidor_ = partes.filas;
    plantilla_ = partes.plantilla;
    ok_ = partes.ok;
    availableCommands.assign(std::begin(kOfrecidas), std::end(kOfrecidas));
    FillList();
    ok_->enabled = false;
}

void TPageKeysSelector::FillList() {
    // The hidden row template stays; every row built from it goes.
    for (int i = repetidor_->GetNumChildren() - 1; i >= 0; --i)
        if (repetidor_->GetChildAt(i) != plantilla_) repetidor_->RemoveChild(repetidor_->GetChildAt(i));
    TPDAUIEngineKeysManager* k = Teclas();
    const DString corto = engine->TranslateText(DString("{H443}"));
    const DString largo = engine->TranslateText(DString("{H444}"));
    for (int i = 0; k && i < k->definitions.Num_Elem(); ++i) {
        const TKeyDefinition& d = *k->definitions.Elem(i);
        if (!d.editable) continue;
        TPDAUIEngineElement* fila = plantilla_->Clone();
        if (!fila) continue;
        auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(fila);
        auto* titulo = dynamic_cast<TPDAUIEngineElementLabel*>(
            caja ? caja->FindElementByName("lblElementTitle", false) : nullptr);
        auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(
            caja ? caja->FindElementByName("cbbElementCommand", false) : nullptr);
        if (!titulo || !combo) {
            delete fila;
            continue;
        }
        DString t = d.title;
        if (std::strstr(t.c_str(), "short"))
            t.Sustituye("short", corto.c_str(), false);
        else if (std::strstr(t.c_str(), "long"))
            t.Sustituye("long", largo.c_str(), false);
        // A title may be a language reference ("{H28}"), as the shipped definitions' are.
        if (engine) t = engine->TranslateText(t);
        const DString accion = t;
        t << ":";
        titulo->label = t;
        const char* c = d.command.c_str();
        const size_t n = std::strlen(kPrefijoComanda);
        if (d.command.IsEmpty()) {
            combo->value = Nombre(-1);
        } else if (std::strncmp(c, kPrefijoComanda, n) == 0) {
            // The id is the up to four characters after the prefix.
            char id[5] = {};
            std::strncpy(id, c + n, 4);
            combo->value = Nombre(std::atoi(id));
            // A command the name table leaves unnamed (the volume keys') reads as the key's own title.
            if (combo->value == kSinNombre) combo->value = accion;
        } else {
            combo->value = d.command;
        }
        combo->beforeShowListCommand = "fillAvailableCommands";
        combo->onCommand = "comboBoxValueChanged";
        // The clone carries the template's name: each row's label needs its own combo's.
        combo->name = DString();
        combo->EnsureName();
        titulo->forId = combo->name;
        fila->visible = true;
        repetidor_->AddChild(fila, nullptr, nullptr);
        fila->ResolveFont();
    }
    Relayout();
    Invalidate();
}

void TPageKeysSelector::Rellena_Combo(TPDAUIEngineElement* e) {
    auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(e);
    TPDAUIEngineElementListBox* l = combo ? combo->List() : nullptr;
    if (!l) return;
    l->items.Vacia();
    int elegido = -1;
    for (size_t i = 0; i < availableCommands.size(); ++i) {
        TPDAUIEngineElementListBox::ListBoxItem it;
        it.label = Nombre(availableCommands[i]);
        it.data = reinterpret_cast<void*>(static_cast<intptr_t>(i));
        if (elegido < 0 && it.label == combo->value) elegido = static_cast<int>(i);
        l->InsertItem(&it);
    }
    l->selectedIndex = elegido;
}

void TPageKeysSelector::Guarda() {
    TPDAUIEngineKeysManager* k = Teclas();
    if (!k) return;
    std::vector<TPDAUIEngineElementComboBox*> combos;
    for (int i = 0; i < repetidor_->GetNumChildren(); ++i)
        if (repetidor_->GetChildAt(i) != plantilla_) Busca_Combos(repetidor_->GetChildAt(i), combos);
    std::vector<TKeyDefinition*> defs;
    for (int i = 0; i < k->definitions.Num_Elem(); ++i)
        if (k->definitions.Elem(i)->editable) defs.push_back(k->definitions.Elem(i));
    if (combos.size() != defs.size() || defs.empty()) {
        DString linea = "pageKeysSelector: ";
        linea << static_cast<int>(combos.size()) << " combo boxes for " << static_cast<int>(defs.size())
              << " editable key definitions, none changed";
        RegistraComun(linea.c_str());
    } else {
        for (size_t i = 0; i < defs.size(); ++i) {
            const int s = combos[i]->GetSelectedIndex();
            if (s < 0 || s >= static_cast<int>(availableCommands.size())) continue;
            const int id = availableCommands[static_cast<size_t>(s)];
            DString c;
            if (id != -1) c << kPrefijoComanda << id;
            defs[i]->command = c;
        }
    }
    TStringNomFitx f;
    f.Set_Path_Exe();
    f.Set_nom_fitx_ext("ZlKeys.cxml");
    if (!k->Save(f.nom_total())) {
        DString linea = "pageKeysSelector: could not save ";
        linea << f.d_str();
        RegistraComun(linea.c_str());
    }
}

void TPageKeysSelector::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    const DString& t = c.command;
    if (t == "load") {
    } else if (t == "fillAvailableCommands") {
        Rellena_Combo(c.sender);
    } else if (t == "comboBoxValueChanged") {
        auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(c.sender);
        if (combo && combo->GetSelectedIndex() != -1) {
            ok_->enabled = true;
            modified = true;
            Invalidate();
        }
    } else if (t == "ok") {
        Guarda();
        app_.BroadcastDataModified();
        Close(1);
    } else if (Cancela_Editor(*this, app_, c, modified)) {
    } else {
        c.handled = false;
    }
}
