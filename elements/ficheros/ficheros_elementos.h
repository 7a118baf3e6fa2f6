// TFicherosElementos: the one opener and saver of element files. Reading and writing can take long,
// so they run as slow operations with a progress display (base's runner), report their outcome in
// one message, and a plain save of an element without a file of its own format goes through the
// save-as dialog. It calls only the element's own file operations, the engine's file dialog and the
// runner; saving as asks through the file-dialog bridge (dialogo_fichero.h).
#pragma once
#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/model/servicios_elementos.h"

class TElementoGPS;
class TMonitorProc;

// Message-box styles of the outcome reports.
constexpr int kMB_Error = 16;
constexpr int kMB_Informacion = 64;
constexpr int kIDOk = 1;

// ---- the element a file is opened into -----------------------------------------------------------
// Makes a new, parentless element for a detected file type (a TTipoObjetoGPS value); null when no
// element of that type can be made. The data hub installs its element factory; until then only
// waypoint files (type 3) are made. Null restores that.
using FuncionCreaElementoFichero = TElementoGPS* (*)(int tipo);
void Set_Crea_Elemento_Fichero(FuncionCreaElementoFichero f);
TElementoGPS* Crea_Elemento_Fichero(int tipo);

// ---- the opener and saver -------------------------------------------------------------------------
class TFicherosElementos {
  public:
    TFicherosElementos() = default;
    TFicherosElementos(const TFicherosElementos&) = delete;
    TFicherosElementos& operator=(const TFicherosElementos&) = delete;

    // The engine's message box, as the main program installs it; null: none.
    void Set_Callback(FuncionMessageBoxEngine f, void* contexto);

    // The file-dialog kind of an element (-1 when none) and its default dialog title.
    static int Tipo_Dialogo(const TElementoGPS& e);
    static void Titulo_Dialogo(const TElementoGPS& e, DString& titulo);

    // The element's reader without progress display.
    bool LeeEx_Directo(TElementoGPS& e, const TStringNomFitx& fichero, const char* opciones, DString& error,
                       TMonitorProc* monitor);
    // Opens with progress: with a monitor at once, else through the slow-operation runner. The
    // caller reports the error text.
    bool Abre_Con_Progreso(TElementoGPS& e, const TStringNomFitx& fichero, DString& error, bool progreso,
                           const char* opciones, TMonitorProc* monitor);
    // Writes the element to the file with progress and reports the outcome.
    bool Guarda_Como(const TStringNomFitx& fichero, TElementoGPS& e, const char* opciones);
    // Asks for a name and a format (kind -1: the element's own), then Guarda_Como.
    bool Guarda_Como_Dialogo(TElementoGPS& e, int tipo);
    // In place, or through the dialog for a new or unnamed element; an empty one is not written.
    bool Guarda_Elemento(TElementoGPS& e);
    // One by one, stopping at the first failure; or all of them in one slow operation.
    bool Guarda_Elementos(VectorP<TElementoGPS>& lista, bool uno_a_uno);
    // Every element under its own name in one slow operation; goes on after a failure.
    bool Guarda_Lista(VectorP<TElementoGPS>& lista, const char* opciones);

    // Through the installed message box; without one, a line in the engine log answered OK.
    int Mensaje(const char* texto, const char* titulo, int estilo);
    // Nothing for an empty text; after a success only a notice ("@...") is shown, without its mark;
    // after a failure the text is shown as an error.
    void Informa(bool ok, const DString& texto);
    // The text without its first character, as information.
    void Informa_Aviso(const char* texto, const char* titulo);
    static const char* Nom_Fitx_Ext(const TStringNomFitx& f) { return f.nom_fitx_ext(); }

  private:
    FuncionMessageBoxEngine mensaje_ = nullptr;
    void* contexto_ = nullptr;
};

// The engine-wide opener, from the subsystem's start to its release; null outside.
TFicherosElementos* FicherosElementos();
void Crea_Ficheros_Elementos();
void Libera_Ficheros_Elementos();
