/*
 * Stands between the engine and its host: it stores the host's functions with their contexts and
 * calls them when the engine asks, with a neutral answer or a fallback when one is not set.
 * Dialogs may also be answered later: Espera_Dialogo records the question, Pon_Continuacion says
 * what runs for its code, and the End methods pack the answer for Responde, which joins the two.
 * The message box and file dialog setters also install hooks outside this object, which the
 * destructor takes back.
 */
#include "engine/interfaz/callbacks_host.h"

#include <utility>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/model/servicios_elementos.h"
#include "engine/dispositivo/pocket_sh.h"
#include "platform/window/ventana_ui.h"

namespace {

template <typename F>
void Pon(TParCallback<F>& par, F f, void* contexto) {
    // A null function also drops its context, so no pointer to a departed host stays behind.
    par.funcion = f;
    par.contexto = f ? contexto : nullptr;
}

template <typename F>
void Llama(const TParCallback<F>& par) {
    if (par.funcion) par.funcion(par.contexto);
}

}  // namespace

TCallbacksHost::~TCallbacksHost() {
    // The installed hook holds this object's address and would be called on a destroyed object if
    // it stayed. An object that never installed one leaves the hook alone.
    if (copia_instalada_) SetCallbackMessageBox(nullptr, nullptr);
    if (file_open_.Puesto()) SetCallbackFileOpen(nullptr, nullptr);
}

// ---- setters ------------------------------------------------------------------------------------

int TCallbacksHost::Caja_Copia(void* contexto, const char* texto, const char* titulo, int estilo) {
    // Adapts the four-argument hook to the host's longer signature, filling the two extra
    // arguments with 0 and null. The host function is read at each call, so replacing it needs no
    // change to the hook's target. Without a function the answer is kIDNo.
    auto* h = static_cast<TCallbacksHost*>(contexto);
    const auto& p = h->message_box_;
    return p.funcion ? p.funcion(p.contexto, texto, titulo, estilo, 0, nullptr) : kIDNo;
}

void TCallbacksHost::SetCallbackMessageBox(TCallbackMessageBox f, void* contexto) {
    Pon(message_box_, f, contexto);
    const bool copia = f != nullptr;
    // Clearing reaches the shared hooks only if this object had set them. Set then clear installs
    // and removes; clear on a fresh object does nothing, so it cannot remove a hook that belongs
    // to another.
    if (copia || copia_instalada_) {
        Set_MessageBox_Engine(copia ? &Caja_Copia : nullptr, copia ? this : nullptr);
        // The element files object may not exist yet, in which case only the engine's hook is
        // changed.
        if (TFicherosElementos* fe = FicherosElementos())
            fe->Set_Callback(copia ? &Caja_Copia : nullptr, copia ? this : nullptr);
    }
    copia_instalada_ = copia;
}

void TCallbacksHost::SetCallbackProperties(TCallbackProperties f, void* c) {
    Pon(properties_, f, c);
}
void TCallbacksHost::SetCallbackListas(TCallbackListas f, void* c) {
    Pon(listas_, f, c);
}
void TCallbacksHost::SetCallbackFileOpen(TCallbackFileOpen f, void* c) {
    // Must be read before Pon overwrites the pair; afterwards a clear could not tell whether there
    // had been a dialog to withdraw.
    const bool habia = file_open_.Puesto();
    Pon(file_open_, f, c);
    // Here the host's own function and context are installed directly, without an adapter such as
    // Caja_Copia.
    if (f || habia) Set_Dialogo_Fichero(f, c);
}
void TCallbacksHost::SetCallbackInputText(TCallbackInputText f, void* c) {
    Pon(input_text_, f, c);
}
void TCallbacksHost::SetCallbackAskRadio(TCallbackAskRadio f, void* c) {
    Pon(ask_radio_, f, c);
}
void TCallbacksHost::SetCallbackAskGeoCode(TCallbackAskGeoCode f, void* c) {
    Pon(ask_geocode_, f, c);
}
void TCallbacksHost::SetCallbackActuChecks(TCallbackSimple f, void* c) {
    Pon(actu_checks_, f, c);
}
void TCallbacksHost::SetCallbackObjetoSelecc(TCallbackSimple f, void* c) {
    Pon(objeto_selecc_, f, c);
}
void TCallbacksHost::SetCallbackActuScreen(TCallbackSimple f, void* c) {
    Pon(actu_screen_, f, c);
}
void TCallbacksHost::SetCallbackInvalidate(TCallbackInvalidate f, void* c) {
    Pon(invalidate_, f, c);
}
void TCallbacksHost::SetCallbackDatosModif(TCallbackDatosModif f, void* c) {
    Pon(datos_modif_, f, c);
}
void TCallbacksHost::SetCallbackQuit(TCallbackSimple f, void* c) {
    Pon(quit_, f, c);
}
void TCallbacksHost::SetCallbackClosePage(TCallbackClosePage f, void* c) {
    Pon(close_page_, f, c);
}
void TCallbacksHost::SetCallbackFotoViews(TCallbackFotoViews f, void* c) {
    Pon(foto_views_, f, c);
}
void TCallbacksHost::SetCallbackTextViews(TCallbackTextViews f, void* c) {
    Pon(text_views_, f, c);
}
void TCallbacksHost::SetCallbackSkinChanged(TCallbackSimple f, void* c) {
    Pon(skin_changed_, f, c);
}
void TCallbacksHost::SetCallbackLanguageChanged(TCallbackSimple f, void* c) {
    Pon(language_changed_, f, c);
}
void TCallbacksHost::SetCallbackGetUIEngineMemoryUsed(TCallbackMemoriaUI f, void* c) {
    Pon(memoria_ui_, f, c);
}
void TCallbacksHost::SetCallBackChangeUITheme(TCallbackTemaUI f, void* c) {
    Pon(tema_ui_, f, c);
}
void TCallbacksHost::SetCallBackEjecutaComanda(TCallbackEjecutaComanda f, void* c) {
    Pon(ejecuta_comanda_, f, c);
}
void TCallbacksHost::SetCallBackCPU100mode(TCallbackCPU100 f, void* c) {
    Pon(cpu100_, f, c);
}
void TCallbacksHost::SetCallBackZoomToItModal(TCallbackSimple f, void* c) {
    Pon(zoom_modal_, f, c);
}
void TCallbacksHost::SetCallBackWakeUp(TCallbackWakeUp f, void* c) {
    Pon(wake_up_, f, c);
}

// ---- the engine's calls -------------------------------------------------------------------------

int TCallbacksHost::Caja_Mensaje(const char* texto, const char* titulo, int estilo) {
    DString linea("MessageBox ");
    linea << (texto ? texto : "");
    // Logged before the box opens, so the text is recorded even if the box is never answered.
    RegistraComun(linea.c_str(), true);
    if (message_box_.funcion)
        return message_box_.funcion(message_box_.contexto, texto, titulo, estilo, 0, nullptr);
    // Unlike the other dialogs, a message box without a host function is still shown, through the
    // general service.
    return MessageBox_Char(nullptr, texto, titulo, estilo);
}

int TCallbacksHost::Propiedades(TElementoGPS* e, int modo) {
    // An unset function gives 0, the same value a host returns for a cancelled dialog; the dialog
    // calls below follow this rule.
    return properties_.funcion ? properties_.funcion(properties_.contexto, e, modo) : 0;
}

int TCallbacksHost::Listas(TElementoGPS* e, int flags, const TTipoObjetoGPS* tipos,
                           EFlagsContextMenuElemGPS flags_menu, const char* titulo) {
    return listas_.funcion ? listas_.funcion(listas_.contexto, e, flags, tipos, flags_menu, titulo) : 0;
}

int TCallbacksHost::File_Open(TOpenFileNameQuorv& peticion) {
    return file_open_.funcion ? file_open_.funcion(file_open_.contexto, peticion) : 0;
}

int TCallbacksHost::Input_Text(const char* titulo, const char* pregunta, const char* inicial, int opcion,
                               bool opcion2) {
    return input_text_.funcion
               ? input_text_.funcion(input_text_.contexto, titulo, pregunta, inicial, opcion, opcion2)
               : 0;
}

int TCallbacksHost::Ask_Radio(const char* titulo, const char* pregunta, Vector<DString>& opciones,
                              int elegida) {
    return ask_radio_.funcion ? ask_radio_.funcion(ask_radio_.contexto, titulo, pregunta, opciones, elegida)
                              : 0;
}

int TCallbacksHost::Ask_GeoCode(const char* titulo, int tipo, const char* inicial) {
    return ask_geocode_.funcion ? ask_geocode_.funcion(ask_geocode_.contexto, titulo, tipo, inicial) : 0;
}

void TCallbacksHost::Actu_Checks() {
    Llama(actu_checks_);
    // Posted as well as called: the window gets the message through its queue even when the host
    // has set no function for it.
    if (ventana_) ventana_->Post(kMensajeActuChecks, 0, 0);
}

void TCallbacksHost::Objeto_Seleccionado() {
    Llama(objeto_selecc_);
}
void TCallbacksHost::Actu_Screen() {
    Llama(actu_screen_);
}

void TCallbacksHost::Invalidate(bool repinta) {
    if (invalidate_.funcion) invalidate_.funcion(invalidate_.contexto, repinta);
}

void TCallbacksHost::Datos_Modificados(TElementoGPS* e) {
    // Guards against recursion: if the host's function changes data and that leads back here, the
    // inner notice is dropped, not queued. The flag is a plain bool, so it covers nested calls and
    // not calls from several threads.
    if (!datos_modif_.funcion || en_datos_modif_) return;
    en_datos_modif_ = true;
    datos_modif_.funcion(datos_modif_.contexto, e);
    en_datos_modif_ = false;
}

void TCallbacksHost::Quit() {
    Llama(quit_);
}

void TCallbacksHost::Close_Page(int resultado) {
    if (close_page_.funcion) close_page_.funcion(close_page_.contexto, resultado);
}

bool TCallbacksHost::Foto_View(TStringNomFitx& foto, const char* texto, DString& error) {
    if (!TFitxUtils::Verifica_Existencia_Archivo(foto)) {
        // The error text is written only for a missing file. A false answer from the return below
        // leaves it untouched, so callers cannot rely on it in that case.
        error = Formatea_Texto(Texto_Idioma(SECCION_DUVIDAZI, 50).c_str(), {foto.nom_total()});
        return false;
    }
    // The last argument is 1 to show; Cierra_Foto_View calls the same function with 0 to close.
    // The text viewer works the same way.
    return foto_views_.funcion && foto_views_.funcion(foto_views_.contexto, foto, texto, 1);
}

bool TCallbacksHost::Text_View(const char* texto, const char* titulo) {
    return text_views_.funcion && text_views_.funcion(text_views_.contexto, texto, titulo, 1);
}

void TCallbacksHost::Cierra_Foto_View() {
    // The callback takes the name by non-const reference, so closing needs a real object to pass,
    // even with nothing in it.
    TStringNomFitx nada("");
    if (foto_views_.funcion) foto_views_.funcion(foto_views_.contexto, nada, "", 0);
}

void TCallbacksHost::Cierra_Text_View() {
    if (text_views_.funcion) text_views_.funcion(text_views_.contexto, "", "", 0);
}

void TCallbacksHost::Skin_Changed() {
    Llama(skin_changed_);
}
void TCallbacksHost::Language_Changed() {
    Llama(language_changed_);
}
int TCallbacksHost::Memoria_UI() {
    return memoria_ui_.funcion ? memoria_ui_.funcion(memoria_ui_.contexto) : 0;
}

void TCallbacksHost::Change_UI_Theme(const char* tema) {
    if (tema_ui_.funcion) tema_ui_.funcion(tema_ui_.contexto, tema);
}

void TCallbacksHost::Ejecuta_Comanda(TComandasQuorvGPS comanda, const char* texto) {
    if (ejecuta_comanda_.funcion) ejecuta_comanda_.funcion(ejecuta_comanda_.contexto, comanda, texto);
}

void TCallbacksHost::CPU100_Mode(bool activo) {
    if (cpu100_.funcion) cpu100_.funcion(cpu100_.contexto, activo);
}

void TCallbacksHost::Zoom_To_It_Modal() {
    Llama(zoom_modal_);
}
bool TCallbacksHost::Wake_Up() {
    return wake_up_.funcion && wake_up_.funcion(wake_up_.contexto);
}

// ---- the pending dialog -------------------------------------------------------------------------

void TCallbacksHost::Espera_Dialogo(int codigo, void* objeto, const char* texto) {
    // There is one slot, so a second question asked before the first is answered replaces it. The
    // code must not be 0, because Responde reads 0 as no question pending.
    pendiente_.codigo = codigo;
    pendiente_.objeto = objeto;
    pendiente_.texto = texto ? texto : "";
}

void TCallbacksHost::Pon_Continuacion(int codigo, FuncionContinuacion f, void* contexto) {
    // Removes the previous entry for the code, which keeps at most one per code. The loop must
    // stop after the erase, since that invalidates the iterator. A null function therefore only
    // unregisters.
    for (auto i = continuaciones_.begin(); i != continuaciones_.end(); ++i)
        if (i->codigo == codigo) {
            continuaciones_.erase(i);
            break;
        }
    if (f) continuaciones_.push_back(TContinuacion{codigo, f, contexto});
}

void TCallbacksHost::Responde(const TRespuestaDialogo& r, bool continua) {
    // With no question pending the answer goes to the general receiver, and continua is not looked
    // at: a cancelled EndAskRadio still reaches it.
    if (pendiente_.codigo == 0 && receptor_.Puesto()) {
        // Called through a copy, so that the receiver may replace or remove itself while it runs.
        const TParCallback<FuncionReceptorRespuestas> llamada = receptor_;
        llamada.funcion(llamada.contexto, r);
        return;
    }
    // The state is cleared before the continuation runs, so that it may ask the next question.
    TDialogoPendiente p;
    // The swap takes the question out and leaves the values of a fresh TDialogoPendiente in its
    // place.
    std::swap(p.codigo, pendiente_.codigo);
    std::swap(p.objeto, pendiente_.objeto);
    p.texto = pendiente_.texto;
    pendiente_.texto = "";
    // The question has been cleared by now, so a refused answer uses it up without running
    // anything. For example, with code 7 pending, EndAskRadio(0, 2) forgets the question, while
    // EndAskRadio(1, 2) goes on to the continuation for 7 with indice 2.
    if (!continua || p.codigo == 0) return;
    for (const TContinuacion& c : continuaciones_)
        if (c.codigo == p.codigo) {
            // The continuation may call Pon_Continuacion, which can erase or move the vector's
            // entries and leave c dangling. The copy survives that, and the return keeps the loop
            // from touching the vector again.
            const TContinuacion llamada = c;
            llamada.funcion(llamada.contexto, p, r);
            return;
        }
}

void TCallbacksHost::EndMessageBox(int boton) {
    TRespuestaDialogo r;
    r.tipo = RESPUESTA_MESSAGEBOX;
    r.resultado = boton;
    // Passed on whatever the button was, since a No is an answer too; the continuation has to look
    // at resultado.
    Responde(r, true);
}

void TCallbacksHost::EndInputText(int resultado, const char* texto) {
    TRespuestaDialogo r;
    r.tipo = RESPUESTA_INPUTTEXT;
    r.resultado = resultado;
    r.texto = texto;
    Responde(r, true);
}

void TCallbacksHost::EndAskRadio(int resultado, int indice) {
    TRespuestaDialogo r;
    r.tipo = RESPUESTA_ASKRADIO;
    r.resultado = resultado;
    r.indice = indice;
    // Only a result of 1 runs the continuation, so it can take indice as a confirmed choice. A
    // general receiver gets no such filter and must check resultado itself.
    Responde(r, resultado == 1);
}

void TCallbacksHost::EndAskGeoCode(int resultado, TGeoCode& lugar) {
    TRespuestaDialogo r;
    r.tipo = RESPUESTA_ASKGEOCODE;
    r.resultado = resultado;
    // Points at the caller's object, so the continuation must use or copy the place before it
    // returns.
    r.geocode = &lugar;
    Responde(r, resultado == 1);
}

void TCallbacksHost::EndProperties(TElementoGPS* e, int resultado) {
    TRespuestaDialogo r;
    r.tipo = RESPUESTA_PROPERTIES;
    r.resultado = resultado;
    r.elemento = e;
    Responde(r, true);
}

void TCallbacksHost::EndLists(TElementoGPS* listado, int resultado, TElementoGPS* elegido) {
    TRespuestaDialogo r;
    r.tipo = RESPUESTA_LISTS;
    r.resultado = resultado;
    // The two elements have different roles: elemento is the one the list was opened for, elegido
    // the one picked from it.
    r.elemento = listado;
    r.elegido = elegido;
    Responde(r, true);
}

void TCallbacksHost::EndFileOpen(int resultado, const char* ruta, int tipo) {
    TRespuestaDialogo r;
    r.tipo = RESPUESTA_FILEOPEN;
    r.resultado = resultado;
    r.texto = ruta;
    // The file type travels in indice, because tipo already says which kind of dialog is
    // answering.
    r.indice = tipo;
    // A cancelled file dialog also reaches the continuation, unlike the radio and address ones, so
    // resultado must be checked before the path is used.
    Responde(r, true);
}
