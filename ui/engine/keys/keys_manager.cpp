/*
 * Turns key events into commands or into events for the elements of the top page, by key
 * definitions kept in an XML file. A key down is translated, recorded with its time and checked
 * against the definitions; it goes on to an element only when none fired. A key up marks the
 * record as released, checks the definitions again, then takes the record out and delivers it. The
 * swallowed flag of a record ties these steps together: once a command or an element sets it, the
 * release of that press, and a character with the same code, are kept from the elements.
 */
#include "ui/engine/keys/keys_manager.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// The position of a word is the value stored in when, so the order must match the kKey constants
// that CheckLongPress switches on.
const char* const kWhen[] = {"press", "pressed", "shortpressed", "longpressed", "unpress", "twokeyspress"};

// Engine commands that still run while the screen lock is on.
bool Pasa_Bloqueo(const DString& c) {
    static const char* const kLibres[] = {"QuorvEngCommand:551", "QuorvEngCommand:549", "QuorvEngCommand:577",
                                          "QuorvEngCommand:548"};
    for (const char* l : kLibres)
        if (c == l) return true;
    return false;
}

// The element a key event of the page goes to: the key-down target, else the focused element, else
// the page itself.
TPDAUIEngineElement* Destino(TPDAUIEngineElementPage* p, bool con_objetivo) {
    // Key downs pass false and follow the focus; characters and releases pass true, so they reach
    // the element that took the key down even if the focus has moved since.
    if (con_objetivo && p->keyDownTarget) return p->keyDownTarget;
    if (p->focused) return p->focused;
    return p;
}

}  // namespace

// Null for a value out of range: Save then leaves the attribute out, and Load reads the missing
// attribute as unpress.
const char* TPDAUIEngineKeysManager::WhenText(int when) {
    return when >= 0 && when < 6 ? kWhen[when] : nullptr;
}

TPDAUIEngineElementPage* TPDAUIEngineKeysManager::Pagina() {
    return engine_ ? engine_->TopPage() : nullptr;
}

bool TPDAUIEngineKeysManager::Bloqueado() const {
    return engine_ && engine_->inputLocked;
}

// ---- the key-definition file ---------------------------------------------------------------------

bool TPDAUIEngineKeysManager::Load(const char* fichero) {
    // A file that does not open leaves both lists as they were; they are emptied only after the
    // text has been read and parsed.
    TFicheroKVX f;
    if (!fichero || !f.Abre(fichero, ABRE_LECTURA | ABRE_TEXTO)) return false;
    DString texto;
    f.Lee_Todo_Str(texto);
    f.Cierra();
    // The copied range has no terminator, so a zero is added; an empty file gives a buffer with
    // just that zero.
    std::vector<char> b(texto.c_str(), texto.c_str() + texto.strlen());
    b.push_back(0);
    TPDAUIEngineXml raiz;
    raiz.Parse(b.data());

    VectorP<TPDAUIEngineXml> hijos{10, 10, false};
    raiz.GetChildren("keyReplace", hijos);
    replaces.Vacia(true);
    for (int i = 0; i < hijos.Num_Elem(); ++i) {
        const TPDAUIEngineXml& n = *hijos.Elem(i);
        auto* r = new TKeyReplace;
        r->from = n.GetAttributeInt("from", 0, 1.0f);
        r->to = n.GetAttributeInt("to", 0, 1.0f);
        r->comments = n.GetAttribute("comments", "");
        replaces.Inserta(r);
    }

    // These nodes belong to the tree in raiz, unlike the records made here with new, hence false
    // here and true for replaces and definitions. Emptying the list keeps keyReplace nodes from
    // being read as definitions.
    hijos.Vacia(false);
    raiz.GetChildren("keyDefinition", hijos);
    definitions.Vacia(true);
    for (int i = 0; i < hijos.Num_Elem(); ++i) {
        const TPDAUIEngineXml& n = *hijos.Elem(i);
        auto* d = new TKeyDefinition;
        d->key = n.GetAttributeInt("key", 0, 1.0f);
        d->key2 = n.GetAttributeInt("key2", 0, 1.0f);
        const DString cuando = n.GetAttribute("when", "unpress");
        // Stays in force when the word matches none of the six, so an unknown word acts as unpress
        // and is saved as such.
        d->when = kKeyUnpress;
        for (int w = 0; w < 6; ++w)
            if (cuando == kWhen[w]) d->when = w;
        d->onlyInPages = n.GetAttribute("onlyInPages", "");
        // CheckLongPress searches this list for the page name plus a comma. "main,menu" becomes
        // "main,menu,", so that "menu," is found too; without the last comma the final page would
        // never match.
        if (d->onlyInPages.IsEmpty()) d->onlyInPages = "*";
        // A list read back from a saved file already ends with its comma: it gets no second one.
        if (!(d->onlyInPages == "*") && d->onlyInPages.Ultimo_Caracter() != ',') d->onlyInPages << ",";
        d->command = n.GetAttribute("command", "");
        d->commandAux = n.GetAttribute("commandAux", "");
        d->comments = n.GetAttribute("comments", "");
        d->title = n.GetAttribute("title", "");
        d->break_ = n.GetAttributeBool("break", false);
        d->editable = n.GetAttributeBool("editable", false);
        definitions.Inserta(d);
    }
    return true;
}

bool TPDAUIEngineKeysManager::Save(const char* fichero) {
    TPDAUIEngineXml raiz;
    raiz.name = "keysDefinitions";
    for (int i = 0; i < replaces.Num_Elem(); ++i) {
        const TKeyReplace& r = *replaces.Elem(i);
        auto* n = new TPDAUIEngineXml;
        n->name = "keyReplace";
        n->SetAttribute("from", std::to_string(r.from).c_str());
        n->SetAttribute("to", std::to_string(r.to).c_str());
        n->SetAttribute("comments", r.comments.c_str());
        n->parent = &raiz;
        raiz.children.Inserta(n);
    }
    for (int i = 0; i < definitions.Num_Elem(); ++i) {
        const TKeyDefinition& d = *definitions.Elem(i);
        auto* n = new TPDAUIEngineXml;
        n->name = "keyDefinition";
        n->SetAttribute("key", std::to_string(d.key).c_str());
        n->SetAttribute("key2", std::to_string(d.key2).c_str());
        if (const char* w = WhenText(d.when)) n->SetAttribute("when", w);
        n->SetAttribute("onlyInPages", d.onlyInPages.c_str());
        n->SetAttribute("break", d.break_ ? "true" : "false");
        n->SetAttribute("command", d.command.c_str());
        n->SetAttribute("comments", d.comments.c_str());
        n->SetAttribute("editable", d.editable ? "true" : "false");
        n->SetAttribute("title", d.title.c_str());
        n->SetAttribute("commandAux", d.commandAux.c_str());
        n->parent = &raiz;
        raiz.children.Inserta(n);
    }
    const DString texto = raiz.Write(0);
    TFicheroKVX f;
    // Written beside the file and swapped in on close: a failed save keeps the old assignments.
    if (!fichero || !f.Abre(fichero, ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO)) return false;
    f.PonTokenBin(texto.c_str(), texto.strlen());
    // Read before closing, because the result tells CierraEx whether the new file may replace the
    // old one.
    const bool escrito = !f.Error_Escritura();
    return f.CierraEx(escrito, nullptr) && escrito;
}

// ---- translation and look-up ---------------------------------------------------------------------

void TPDAUIEngineKeysManager::TranslateKey(int* key) {
    if (!key) return;
    // The first match wins and the result is not looked up again: with 65 to 66 and 66 to 67 in
    // the list, key 65 becomes 66.
    for (int i = 0; i < replaces.Num_Elem(); ++i)
        if (replaces.Elem(i)->from == *key) {
            *key = replaces.Elem(i)->to;
            break;
        }
    // Codes 37 to 40 are left, up, right and down, in clockwise order, so each quarter turn of the
    // screen adds one, modulo four. At 90 degrees, down (40) gives 37 + (3 + 1) % 4 = 37, left.
    // This follows the replacements, so a key replaced by an arrow is turned as well.
    if (*key < 37 || *key > 40 || !engine_) return;
    int giro = 0;
    switch (engine_->skinSettings.rotation) {
        case 90:
            giro = 1;
            break;
        case 180:
            giro = 2;
            break;
        case 270:
            giro = 3;
            break;
        default:
            return;
    }
    *key = 37 + (*key - 37 + giro) % 4;
}

// Null when the key is not held. OnKeyUp frees the record, so OnKeyDown and CheckLongPress call
// this again after running a handler or a command instead of keeping the pointer.
TKeyPressed* TPDAUIEngineKeysManager::FindPressed(int key) {
    for (int i = 0; i < pressed.Num_Elem(); ++i)
        if (pressed.Elem(i)->key == key) return pressed.Elem(i);
    return nullptr;
}

// ---- events --------------------------------------------------------------------------------------

bool TPDAUIEngineKeysManager::OnKeyDown(int* key) {
    if (!key) return false;
    TranslateKey(key);
    const int k = *key;
    // An assignment: it sets the flag and answers true. Shift, Ctrl and Alt (16, 17, 18) return
    // before a record is made, so they cannot be the main key of a definition.
    if (k == 16) return shiftDown = true;
    if (k == 17) return controlDown = true;
    if (k == 18) return true;
    const TPDAUIEngineCallbacks* cb = engine_ ? &engine_->callbacks : nullptr;
    // A key used up here gets no record, so its release finds nothing to deliver to an element.
    if (cb && cb->wakeUpClick && cb->wakeUpClick(cb->usuario)) return true;

    TPDAUIEngineElementPage* p = Pagina();
    if (FindPressed(k)) {
        // An auto-repeat of a held key: to the elements only, never to the definitions.
        if (Bloqueado() || !p) return false;
        p->closeRefused = 1;
        bool manejado = false, tragado = false;
        Destino(p, false)->OnKeyDown(k, manejado, tragado);
        p->closeRefused = 0;
        return false;
    }
    auto* r = new TKeyPressed;
    r->key = k;
    r->downTime = engine_ ? engine_->GetElapsedMs() : 0;
    pressed.Inserta(r);

    // The new record must be in the list before this check, and the phases move to 1 only after
    // it: a press definition asks for phase 0 and so gets its chance now, not at later checks.
    const bool disparo = CheckLongPress();
    for (int i = 0; i < pressed.Num_Elem(); ++i) pressed.Elem(i)->phase = 1;
    if (disparo) return true;

    // Asked for again because the check can run a callback that changes the top page.
    p = Pagina();
    if (!Bloqueado() && p) {
        p->closeRefused = 1;
        bool manejado = false, tragado = false;
        Destino(p, false)->OnKeyDown(k, manejado, tragado);
        p->closeRefused = 0;
        // The focus is read after the handler, so the target is whatever element holds it by then.
        // It stays until a release is delivered.
        if (manejado) p->keyDownTarget = p->focused;
        // The element may have run a modal page whose loop saw the key go up: look it up again.
        if (TKeyPressed* q = FindPressed(k)) q->swallowed = tragado;
        return manejado;
    }
    return false;
}

bool TPDAUIEngineKeysManager::OnChar(int* caracter) {
    if (!caracter) return false;
    TranslateKey(caracter);
    const int c = *caracter;
    const TPDAUIEngineCallbacks* cb = engine_ ? &engine_->callbacks : nullptr;
    if (cb && cb->wakeUpClick && cb->wakeUpClick(cb->usuario)) return true;
    if (Bloqueado()) return true;

    bool encontrado = false;
    // A record matches only if the character equals the key code: Enter is 13 in both, but a small
    // "a" is 97 against key 65 and takes the path after the loop.
    for (int i = pressed.Num_Elem() - 1; i >= 0; --i) {
        TKeyPressed* r = pressed.Elem(i);
        if (r->key != c) continue;
        encontrado = true;
        TPDAUIEngineElementPage* p = Pagina();
        if (r->swallowed || !p) continue;
        p->closeRefused = 1;
        bool manejado = false, tragado = false;
        Destino(p, true)->OnChar(c, manejado, tragado, 0);
        if (tragado) r->swallowed = true;
        p->closeRefused = 0;
        if (manejado) return true;
    }
    // The character was already offered or was swallowed; going on would deliver it a second time
    // or undo the swallowing.
    if (encontrado) return false;
    if (TPDAUIEngineElementPage* p = Pagina()) {
        p->closeRefused = 1;
        bool manejado = false, tragado = false;
        Destino(p, true)->OnChar(c, manejado, tragado, 0);
        p->closeRefused = 0;
    }
    return false;
}

bool TPDAUIEngineKeysManager::OnKeyUp(int* key) {
    if (!key) return false;
    TranslateKey(key);
    const int k = *key;
    if (k == 16) {
        shiftDown = false;
        return true;
    }
    if (k == 17) {
        controlDown = false;
        return true;
    }
    if (k == 18) return true;

    // Phase 4 lets the short-press and unpress definitions match in the check below, which must
    // come before the record is removed.
    for (int i = 0; i < pressed.Num_Elem(); ++i)
        if (pressed.Elem(i)->key == k) pressed.Elem(i)->phase = 4;
    // The answer is not needed: a definition that fires sets swallowed, and that stops the
    // delivery below.
    CheckLongPress();

    for (int i = pressed.Num_Elem() - 1; i >= 0; --i) {
        // The handler of an earlier turn may have shortened the list: with three records and i at
        // 2, a list emptied meanwhile makes i = 1 invalid.
        if (i >= pressed.Num_Elem()) continue;
        if (pressed.Elem(i)->key != k) continue;
        // The record leaves the list before the element sees the release: the element may run a
        // modal loop that takes and frees key records, so nothing may point into the list across it.
        std::unique_ptr<TKeyPressed> r(pressed.Elem(i));
        pressed.Elimina_Pos(i);
        bool manejado = false;
        TPDAUIEngineElementPage* p = Pagina();
        if (!r->swallowed && p && !Bloqueado()) {
            // A page exists only with an engine, so engine_ is not null here.
            const unsigned ms = engine_->GetElapsedMs() - r->downTime;
            p->closeRefused = 1;
            Destino(p, true)->OnKeyUp(k, manejado, ms);
            p->closeRefused = 0;
            p->keyDownTarget = nullptr;
        }
        if (manejado) return true;
    }
    // Reached only when no element handled the release, so an element can keep the key for itself.
    if (!Bloqueado() && k == 122 && engine_) {
        // F11 toggles full screen.
        if (engine_->windowMode == 2 || engine_->windowMode == 3)
            engine_->SetWindowMode(1, false);
        else
            engine_->SetWindowMode(3, false);
        return true;
    }
    return false;
}

// Tries the definitions in list order against the held keys and answers whether one fired. A
// lastCommandTime of 0 means that no command has run for that press yet.
bool TPDAUIEngineKeysManager::CheckLongPress() {
    if (definitions.Num_Elem() == 0) return false;
    const unsigned ahora = engine_ ? engine_->GetElapsedMs() : 0;
    bool disparo = false;
    for (int i = 0; i < definitions.Num_Elem(); ++i) {
        const TKeyDefinition& d = *definitions.Elem(i);
        TKeyPressed* r = FindPressed(d.key);
        if (!r) continue;
        bool casa = false;
        switch (d.when) {
            case kKeyPress:
                casa = r->phase == 0;
                break;
            case kKeyPressed:
                // Matches at every check while the record exists, so the command repeats; it
                // receives the time since its key last fired, 0 the first time.
                casa = true;
                break;
            case kKeyShortPressed:
                // A press of exactly kLongPressMs is still short; the long case starts one
                // millisecond later, so the two never overlap.
                casa = r->phase == 4 && ahora - r->downTime <= kLongPressMs && r->lastCommandTime == 0;
                break;
            case kKeyLongPressed:
                casa = ahora - r->downTime > kLongPressMs && r->lastCommandTime == 0;
                break;
            case kKeyUnpress:
                // Without a test of lastCommandTime, this also runs on the release of a key whose
                // long press has already fired.
                casa = r->phase == 4;
                break;
            case kKeyTwoKeysPress: {
                // Shift and Ctrl are held as flags, never as pressed keys: a definition pairs them
                // with a key as a desktop's shortcut.
                if (d.key2 == 16 || d.key2 == 17) {
                    casa = (d.key2 == 16 ? shiftDown : controlDown) && r->lastCommandTime == 0;
                    break;
                }
                const TKeyPressed* r2 = FindPressed(d.key2);
                // The keys may go down in either order. Firing stamps only the record of d.key,
                // which is enough to stop a repeat, and also a second definition with the two keys
                // exchanged.
                casa = r2 && r->lastCommandTime == 0 && r2->lastCommandTime == 0;
                break;
            }
            default:
                break;
        }
        if (!casa) continue;
        TPDAUIEngineElementPage* p = Pagina();
        if (!(d.onlyInPages == "*")) {
            // A definition limited to certain pages cannot fire without a page, while "*" can.
            if (!p) continue;
            DString buscado(p->name);
            buscado << ",";
            if (d.onlyInPages.strstr(buscado.c_str()) < 0) continue;
        }
        // Leaves before the press is stamped or swallowed, so the key still reaches the elements.
        if (d.command.IsEmpty()) continue;

        const unsigned transcurrido = r->lastCommandTime != 0 ? ahora - r->lastCommandTime : 0;
        // Stamped before the command runs: if that opens a modal loop which checks the keys again,
        // a long press is already seen as fired.
        r->lastCommandTime = ahora;
        // The page or the hook may load the definitions again (or change the keys that are down):
        // what this firing needs is taken now, and the press is looked up again afterwards.
        const DString comando(d.command);
        const DString comando_aux(d.commandAux);
        const bool corta = d.break_;
        const int tecla = d.key;
        // One refused command ends the whole pass, later definitions included. Being locked
        // implies an engine, so engine_ is not null.
        if (Bloqueado() && !Pasa_Bloqueo(comando)) {
            const TPDAUIEngineCallbacks& cb = engine_->callbacks;
            if (cb.lockedScreenCommand) cb.lockedScreenCommand(cb.usuario);
            return false;
        }
        bool manejado = false;
        if (p) {
            TPDAUIEngineCommand c(nullptr, comando.c_str());
            c.elapsed = static_cast<int>(transcurrido);
            p->OnCommand(c);
            manejado = c.taken;
        }
        // The hook is the second choice, for commands the page did not take or when there is no
        // page. Its answer in h is not read.
        if (!manejado && engine_ && engine_->callbacks.commandHook) {
            const TPDAUIEngineCallbacks& cb = engine_->callbacks;
            DString aux(comando_aux);
            uint8_t h = 0;
            cb.commandHook(cb.usuario, comando, aux, static_cast<int>(transcurrido), h);
        }
        // Done whether or not anyone took the command: having fired is enough to keep the release
        // from the elements.
        if (TKeyPressed* q = FindPressed(tecla)) q->swallowed = true;
        disparo = true;
        // Without break, later definitions for the same key can fire in this same pass.
        if (corta) return true;
    }
    return disparo;
}
