// The host callbacks: the 24 function pointers, each with its context, through which the engine asks
// the main program for dialogs, announces changes and asks for services, and the pending-dialog
// state that the seven answer operations continue. The engine interface embeds one and forwards
// its setters and answers to it. An empty callback does nothing (the message box then is the
// system's). Everything runs on the main window's thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/monitors/procesos_lentos.h"
#include "base/strings/dstring.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/model/elemento_gps.h"
#include "elements/model/tipo_objeto.h"
#include "settings/commands/comandas.h"

namespace plat {
class TVentanaUI;
}
class TGeoCode;

// The answer record of a message box, handed from the requester to the page in the same process
// only. The page writes the button id into `respuesta` and, when `funcion` is set, calls it with the
// record once the user has answered. The requester's three words come back unchanged; the last is
// -1 in a record made for a request that carried none.
// Layout on 64-bit Linux (LP64): respuesta at 0 (4 bytes, then 4 of padding), palabras at 8, 16 and
// 24, funcion at 32; 40 bytes in all.
class TCallbackQuorv {
  public:
    using Funcion = void (*)(TCallbackQuorv* registro);

    int32_t respuesta = 0;
    intptr_t palabras[3] = {0, 0, -1};
    Funcion funcion = nullptr;

    // Writes the answer and calls the function; nothing without one.
    void Notifica(int32_t boton) {
        if (!funcion) return;
        respuesta = boton;
        funcion(this);
    }
};
static_assert(sizeof(void*) != 8 || (sizeof(TCallbackQuorv) == 40 && offsetof(TCallbackQuorv, palabras) == 8 &&
                                     offsetof(TCallbackQuorv, funcion) == 32),
              "the answer record's 64-bit layout");

// The callbacks' signatures after the context (TCallbackMessageBox is the base library's).
using TCallbackProperties = int (*)(void* contexto, TElementoGPS* elemento, int modo);
using TCallbackListas = int (*)(void* contexto, TElementoGPS* elemento, int flags,
                                const TTipoObjetoGPS* tipos, EFlagsContextMenuElemGPS flags_menu,
                                const char* titulo);
// The file-dialog bridge takes a copy of this pair (Set_Dialogo_Fichero).
using TCallbackFileOpen = FuncionDialogoFichero;
using TCallbackInputText = int (*)(void* contexto, const char* titulo, const char* pregunta,
                                   const char* inicial, int opcion, bool opcion2);
using TCallbackAskRadio = int (*)(void* contexto, const char* titulo, const char* pregunta,
                                  Vector<DString>& opciones, int elegida);
using TCallbackAskGeoCode = int (*)(void* contexto, const char* titulo, int tipo, const char* inicial);
using TCallbackSimple = void (*)(void* contexto);
using TCallbackInvalidate = void (*)(void* contexto, bool repinta);
using TCallbackDatosModif = void (*)(void* contexto, TElementoGPS* elemento);
using TCallbackClosePage = void (*)(void* contexto, int resultado);
using TCallbackFotoViews = bool (*)(void* contexto, TStringNomFitx& foto, const char* texto, int flag);
using TCallbackTextViews = bool (*)(void* contexto, const char* texto, const char* titulo, int flag);
using TCallbackMemoriaUI = int (*)(void* contexto);
using TCallbackTemaUI = void (*)(void* contexto, const char* tema);
using TCallbackEjecutaComanda = void (*)(void* contexto, TComandasQuorvGPS comanda, const char* texto);
using TCallbackCPU100 = void (*)(void* contexto, bool activo);
using TCallbackWakeUp = bool (*)(void* contexto);

template <typename F>
struct TParCallback {
    F funcion = nullptr;
    void* contexto = nullptr;
    bool Puesto() const { return funcion != nullptr; }
};

// The window message the check marks' refresh posts.
constexpr uint32_t kMensajeActuChecks = 6102;

// What the engine waits for: 0 = nothing.
struct TDialogoPendiente {
    int codigo = 0;
    void* objeto = nullptr;
    DString texto;
};

// An answer as the page gave it.
enum TTipoRespuesta : int {
    RESPUESTA_MESSAGEBOX,
    RESPUESTA_INPUTTEXT,
    RESPUESTA_ASKRADIO,
    RESPUESTA_ASKGEOCODE,
    RESPUESTA_PROPERTIES,
    RESPUESTA_LISTS,
    RESPUESTA_FILEOPEN,
};
struct TRespuestaDialogo {
    TTipoRespuesta tipo = RESPUESTA_MESSAGEBOX;
    int resultado = 0;  // the button, or 1 = accepted
    int indice = 0;     // the chosen option or file type
    const char* texto = nullptr;
    TGeoCode* geocode = nullptr;
    TElementoGPS* elemento = nullptr;
    TElementoGPS* elegido = nullptr;
};
// The continuation of one pending-dialog code, as the operation that asks registers it.
using FuncionContinuacion = void (*)(void* contexto, const TDialogoPendiente& pendiente,
                                     const TRespuestaDialogo& r);
// Where an answer goes, unchanged, when the engine itself waits for nothing: the map viewer, which
// keeps its own pending dialog.
using FuncionReceptorRespuestas = void (*)(void* contexto, const TRespuestaDialogo& r);

class TCallbacksHost {
  public:
    TCallbacksHost() = default;
    ~TCallbacksHost();
    TCallbacksHost(const TCallbacksHost&) = delete;
    TCallbacksHost& operator=(const TCallbacksHost&) = delete;

    // ---- the setters: a pair replaces the last; a null function disables the callback ----
    // The message box's pair also goes, as a copy, to the element file manager and the element
    // model's message box (which keep their own defaults while it is null).
    void SetCallbackMessageBox(TCallbackMessageBox f, void* contexto);
    void SetCallbackProperties(TCallbackProperties f, void* contexto);
    void SetCallbackListas(TCallbackListas f, void* contexto);
    void SetCallbackFileOpen(TCallbackFileOpen f, void* contexto);
    void SetCallbackInputText(TCallbackInputText f, void* contexto);
    void SetCallbackAskRadio(TCallbackAskRadio f, void* contexto);
    void SetCallbackAskGeoCode(TCallbackAskGeoCode f, void* contexto);
    void SetCallbackActuChecks(TCallbackSimple f, void* contexto);
    void SetCallbackObjetoSelecc(TCallbackSimple f, void* contexto);
    void SetCallbackActuScreen(TCallbackSimple f, void* contexto);
    void SetCallbackInvalidate(TCallbackInvalidate f, void* contexto);
    void SetCallbackDatosModif(TCallbackDatosModif f, void* contexto);
    void SetCallbackQuit(TCallbackSimple f, void* contexto);
    void SetCallbackClosePage(TCallbackClosePage f, void* contexto);
    void SetCallbackFotoViews(TCallbackFotoViews f, void* contexto);
    void SetCallbackTextViews(TCallbackTextViews f, void* contexto);
    void SetCallbackSkinChanged(TCallbackSimple f, void* contexto);
    void SetCallbackLanguageChanged(TCallbackSimple f, void* contexto);
    void SetCallbackGetUIEngineMemoryUsed(TCallbackMemoriaUI f, void* contexto);
    void SetCallBackChangeUITheme(TCallbackTemaUI f, void* contexto);
    void SetCallBackEjecutaComanda(TCallbackEjecutaComanda f, void* contexto);
    void SetCallBackCPU100mode(TCallbackCPU100 f, void* contexto);
    void SetCallBackZoomToItModal(TCallbackSimple f, void* contexto);
    void SetCallBackWakeUp(TCallbackWakeUp f, void* contexto);

    // The file dialog's pair; the file-dialog bridge holds a copy while it is set.
    const TParCallback<TCallbackFileOpen>& Callback_File_Open() const { return file_open_; }

    // ---- the engine's calls: each only when its callback is set ----
    // Every engine message box: "MessageBox " and the text in the engine log, then the host's box
    // with no extra value and no answer object, or the system's when none is set; the button.
    int Caja_Mensaje(const char* texto, const char* titulo, int estilo);
    // The dialogs answer what the host answers, 0 without a callback. The engine passes mode 1.
    int Propiedades(TElementoGPS* e, int modo = 1);
    // tipos ends with -1 (0xFF).
    int Listas(TElementoGPS* e, int flags, const TTipoObjetoGPS* tipos, EFlagsContextMenuElemGPS flags_menu,
               const char* titulo);
    int File_Open(TOpenFileNameQuorv& peticion);
    int Input_Text(const char* titulo, const char* pregunta, const char* inicial, int opcion, bool opcion2);
    bool Hay_Input_Text() const { return input_text_.Puesto(); }
    int Ask_Radio(const char* titulo, const char* pregunta, Vector<DString>& opciones, int elegida);
    // Whether the host offers the choice dialog at all.
    bool Hay_Ask_Radio() const { return ask_radio_.Puesto(); }
    bool Hay_Listas() const { return listas_.Puesto(); }
    // Whether the host offers the address search.
    bool Hay_Ask_GeoCode() const { return ask_geocode_.Puesto(); }
    bool Hay_Properties() const { return properties_.Puesto(); }
    bool Hay_Close_Page() const { return close_page_.Puesto(); }
    int Ask_GeoCode(const char* titulo, int tipo, const char* inicial);
    // Then message 6102 is posted to the viewer's window, callback or not.
    void Actu_Checks();
    void Objeto_Seleccionado();
    void Actu_Screen();
    void Invalidate(bool repinta);
    // A notice raised while one is running (from the callback itself) is dropped.
    void Datos_Modificados(TElementoGPS* e);
    void Quit();
    void Close_Page(int resultado);
    // Only for a file that exists; else the language's text naming the file ("DuvidAZI" 50) and false.
    bool Foto_View(TStringNomFitx& foto, const char* texto, DString& error);
    bool Text_View(const char* texto, const char* titulo);
    // Close the picture and the text views: their callbacks with empty texts and mode 0.
    void Cierra_Foto_View();
    void Cierra_Text_View();
    void Skin_Changed();
    void Language_Changed();
    // Bytes the user interface uses; 0 without a callback.
    int Memoria_UI();
    void Change_UI_Theme(const char* tema);
    void Ejecuta_Comanda(TComandasQuorvGPS comanda, const char* texto);
    void CPU100_Mode(bool activo);
    void Zoom_To_It_Modal();
    // False without a callback.
    bool Wake_Up();

    // The viewer's window, which the check marks' refresh posts to; null: none.
    void Pon_Ventana(plat::TVentanaUI* v) { ventana_ = v; }

    // ---- the pending dialog and its answers ----
    // An operation that needs an answer records what it waits for, then calls its dialog.
    void Espera_Dialogo(int codigo, void* objeto = nullptr, const char* texto = nullptr);
    const TDialogoPendiente& Pendiente() const { return pendiente_; }
    // The continuation of a code (null removes it).
    void Pon_Continuacion(int codigo, FuncionContinuacion f, void* contexto);
    // The receiver of the answers the engine does not wait for (null removes it).
    void Pon_Receptor_Respuestas(FuncionReceptorRespuestas f, void* contexto) {
        receptor_.funcion = f;
        receptor_.contexto = contexto;
    }

    // Each clears the pending code and continues the pending operation with the answer; the choice and
    // the address search continue it only for result 1.
    void EndMessageBox(int boton);
    void EndInputText(int resultado, const char* texto);
    void EndAskRadio(int resultado, int indice);
    void EndAskGeoCode(int resultado, TGeoCode& lugar);
    void EndProperties(TElementoGPS* e, int resultado);
    void EndLists(TElementoGPS* listado, int resultado, TElementoGPS* elegido);
    void EndFileOpen(int resultado, const char* ruta, int tipo);

  private:
    static int Caja_Copia(void* contexto, const char* texto, const char* titulo, int estilo);
    void Responde(const TRespuestaDialogo& r, bool continua);

    TParCallback<TCallbackMessageBox> message_box_;
    TParCallback<TCallbackProperties> properties_;
    TParCallback<TCallbackListas> listas_;
    TParCallback<TCallbackFileOpen> file_open_;
    TParCallback<TCallbackInputText> input_text_;
    TParCallback<TCallbackAskRadio> ask_radio_;
    TParCallback<TCallbackAskGeoCode> ask_geocode_;
    TParCallback<TCallbackSimple> actu_checks_;
    TParCallback<TCallbackSimple> objeto_selecc_;
    TParCallback<TCallbackSimple> actu_screen_;
    TParCallback<TCallbackInvalidate> invalidate_;
    TParCallback<TCallbackDatosModif> datos_modif_;
    TParCallback<TCallbackSimple> quit_;
    TParCallback<TCallbackClosePage> close_page_;
    TParCallback<TCallbackFotoViews> foto_views_;
    TParCallback<TCallbackTextViews> text_views_;
    TParCallback<TCallbackSimple> skin_changed_;
    TParCallback<TCallbackSimple> language_changed_;
    TParCallback<TCallbackMemoriaUI> memoria_ui_;
    TParCallback<TCallbackTemaUI> tema_ui_;
    TParCallback<TCallbackEjecutaComanda> ejecuta_comanda_;
    TParCallback<TCallbackCPU100> cpu100_;
    TParCallback<TCallbackSimple> zoom_modal_;
    TParCallback<TCallbackWakeUp> wake_up_;

    bool copia_instalada_ = false;
    bool en_datos_modif_ = false;
    plat::TVentanaUI* ventana_ = nullptr;
    TDialogoPendiente pendiente_;
    struct TContinuacion {
        int codigo;
        FuncionContinuacion funcion;
        void* contexto;
    };
    std::vector<TContinuacion> continuaciones_;
    TParCallback<FuncionReceptorRespuestas> receptor_;
};
