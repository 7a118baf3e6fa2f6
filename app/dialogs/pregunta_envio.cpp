/*
 * Carries one question across two threads in a single record on the caller's stack. The caller
 * fills in the inputs, Ejecuta_En_Ventana runs the callback on the window thread, and the answer
 * is read back from the same record. The answer starts at 0, so each early return in the callback
 * counts as a refusal.
 */
#include "app/dialogs/pregunta_envio.h"

#include "app/dialogs/page_input_box.h"
#include "app/dialogs/page_message_box.h"
#include "app/shell/zelnor_app.h"
#include "comms/gps/protocolo.h"
#include "tracks/vol_gps.h"
#include "ui/engine/window/ui_engine_wince.h"

namespace {

struct TPregunta {
    TZelnorApp* app = nullptr;
    DString pista;
    int opciones = 0;
    int respuesta = 0;
    DString nombre;
};

// On the window thread: both pages are modal, so the answer is there when this returns.
void Pregunta_En_Ventana(void* d) {
    auto* p = static_cast<TPregunta*>(d);
    TZelnorApp& app = *p->app;
    if (!app.UI()) return;
    DString texto = "{E33}";
    app.Engine().Sustituye_Id_Idioma(texto);
    texto << " " << p->pista;
    if (app.ShowMessageBox(texto.c_str(), "", 4, 0, nullptr, nullptr) != TPageMessageBox::kSi) return;
    TPDAUIEngineElementPage* pagina =
        app.Factory().InputBox(app, DString("{E34}"), DString(), p->pista, nullptr, TPageInputBox::kLetras, true, false);
    auto* entrada = dynamic_cast<TPageInputBox*>(pagina);
    if (!entrada) {
        // The page was not shown, so it is still ours to free; deleting null does nothing.
        delete pagina;
        return;
    }
    // The name answers this question, not a text request of the engine's.
    entrada->answersEngine = false;
    const int r = app.UI()->ShowPageModal(entrada);
    if (r != 0 && !entrada->value.IsEmpty()) {
        p->nombre = entrada->value;
        // With options 3 and the track "Ruta1", keeping "Ruta1" gives 3 and typing "Ruta2" gives
        // 1.
        p->respuesta = (p->opciones == 3 && entrada->value == p->pista) ? 3 : 1;
    }
    delete entrada;
}

}  // namespace

int Pregunta_Envio_Track_App(TContextoComm& ctx, TVolGPS& primero, DString& nombre, int opciones) {
    TPregunta p;
    p.app = App_Actual();
    p.pista = primero.nombre.nom_fitx_sinext();
    p.opciones = opciones;
    if (!p.app || !TProtocolo::Ejecuta_En_Ventana(ctx, Pregunta_En_Ventana, &p)) return 0;
    // On a refusal the caller's nombre stays untouched.
    if (p.respuesta != 0) nombre = p.respuesta == 3 ? p.pista : p.nombre;
    return p.respuesta;
}
