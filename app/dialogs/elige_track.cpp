/*
 * Asks the user which track to transfer and hands the answer back through a shared atomic number:
 * the track's index, -1 for all of them, or -2 for none. Elige_Track_App copies the names and has
 * the window thread show the page; the row chosen there, a cancel or the page's destruction then
 * writes the answer. The atomic is held by shared pointer, so it outlives whichever side finishes
 * first.
 */
#include "app/dialogs/elige_track.h"

#include <utility>

#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "comms/gps/error_pr.h"
#include "comms/gps/protocolo.h"
#include "ui/elements/list/listbox.h"
#include "ui/engine/window/ui_engine_wince.h"

TPageEligeTrack::TPageEligeTrack(TZelnorApp& app, std::vector<DString> nombres,
                                 std::shared_ptr<std::atomic<int32_t>> respuesta)
    : app_(app), nombres_(std::move(nombres)), respuesta_(std::move(respuesta)) {
    name = "pageListas";
}

TPageEligeTrack::~TPageEligeTrack() {
    // A page that goes away unanswered still writes -2, so that whoever waits on the number gets
    // an answer.
    if (!respondida_ && respuesta_) respuesta_->store(-2);
}

void TPageEligeTrack::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                           TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    // With a node or a stream only the base class loads; the title and the rows are filled in by
    // the call that has neither.
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageListas");
    name = "pageListas";
    TPDAUIEngineElement* titulo = FindElementByName("lblTitle", true);
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    TPDAUIEngineElement* menu = FindElementByName("ctmContextMenu", true);
    if (!titulo || !lstItems_) std::abort();  // the skin's layout is wrong
    if (menu) menu->visible = false;
    titulo->label = Texto_Idioma(SECCION_COMUNICACIONES, 70);  // the page's title
    TPDAUIEngineElementListBox::ListBoxItem todos;
    todos.label = Texto_Idioma(SECCION_COMUNICACIONES, 71);  // "all the tracks"
    // This row goes in first, which shifts each track one row down from its index.
    lstItems_->InsertItem(&todos);
    for (const DString& n : nombres_) {
        TPDAUIEngineElementListBox::ListBoxItem item;
        item.label = n;
        lstItems_->InsertItem(&item);
    }
    lstItems_->selectedIndex = 0;
    SetFocus(lstItems_, 1);
    TranslateLabel();
}

void TPageEligeTrack::Responde(int32_t valor, int cierre) {
    if (!respondida_ && respuesta_) respuesta_->store(valor);
    // Set before Close, so that the destructor does not overwrite the answer with -2. Only the
    // first answer is stored.
    respondida_ = true;
    Close(cierre);
}

void TPageEligeTrack::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (c.command == "load") {
    } else if (c.command == "listBoxElementSelected") {
        const int fila = lstItems_ ? lstItems_->selectedIndex : -1;
        // Row 0 answers -1, all the tracks, and row 3 answers track 2.
        if (fila >= 0 && fila < lstItems_->NumItems()) Responde(fila - 1, 1);
    } else if (c.command == "cancel") {
        Responde(-2, 0);
    } else {
        c.handled = false;
    }
}

namespace {
struct TPeticionTrack {
    TZelnorApp* app;
    std::vector<DString> nombres;
    std::shared_ptr<std::atomic<int32_t>> respuesta;
};
}  // namespace

void Elige_Track_App(const TVectorTracksDisp& lista, std::shared_ptr<std::atomic<int32_t>> respuesta) {
    TPeticionTrack p{App_Actual(), {}, std::move(respuesta)};
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        const TTracksDisp* t = lista.Elem(i);
        // A null entry still adds an empty name, or the later rows would no longer match their
        // track indices.
        p.nombres.push_back(t ? t->nombre : DString());
    }
    if (!p.app || !p.app->UI()) {
        if (p.respuesta) p.respuesta->store(-2);
        return;
    }
    // The page is pushed, not modal: the window thread goes on while the transfer waits.
    p.app->En_Hilo_UI(
        [](void* d) {
            auto* q = static_cast<TPeticionTrack*>(d);
            // Tested again on the window thread, as the interface may have gone since the first
            // test.
            if (!q->app->UI()) {
                q->respuesta->store(-2);
                return;
            }
            q->app->UI()->ShowPage(new TPageEligeTrack(*q->app, std::move(q->nombres), q->respuesta),
                                   nullptr);
        },
        &p);
}
