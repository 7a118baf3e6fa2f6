// The file-dialog bridge. The engine shows no file dialog of its own: every open or save dialog is
// the host's (the main program's), reached through its file-dialog callback with a request record
// that the file-format registry fills. Element code asks through Dialogo_Fichero_Host and gets the
// answer within the same call; the viewer's asynchronous dialogs send the same request and get
// their answer later through EndFileOpen.
#pragma once
#include <cstdint>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "elements/ficheros/registro_formatos.h"

// Dialog kinds 2, 3 and 4 save a file, every other kind opens one; 3 is the save-as dialog.
constexpr int kDialogoGuardarComo = 3;
inline bool Es_Dialogo_Guardar(int tipo_dialogo) {
    return tipo_dialogo >= 2 && tipo_dialogo <= 4;
}

// Called with the paths a file dialog is about to list (in their order, ".." first when it is
// offered) and the caller's value; it may take paths out, add them or reorder them.
using FuncionListaDialogo = void (*)(void* usuario, std::vector<TStringNomFitx>& rutas);

// One file open or save request, as it travels to the host.
struct TOpenFileNameQuorv {
    TOpenFileNameQuorv() = default;
    TOpenFileNameQuorv(const TOpenFileNameQuorv&) = delete;
    TOpenFileNameQuorv& operator=(const TOpenFileNameQuorv&) = delete;

    // Fills the request for a registry category from the registry; a given folder replaces the
    // registry's and a preferred format code preselects its type. False for a category the
    // registry does not know (the request is still filled as far as it goes).
    bool Prepara(int categoria, const TStringNomFitx& inicial, int tipo, const char* caption,
                 const char* carpeta, const int* codigo_preferido);

    // Set by the bridge: the host shows the dialog and answers before its callback returns.
    bool sincrono = false;
    // Set by the host on a synchronous request when the user chose a file.
    bool aceptado = false;
    int tipo_dialogo = 0;
    // The initial name; on a synchronous answer, the chosen path.
    DString fichero;
    DString titulo;
    DString carpeta_inicial;
    // "description|patterns|description|patterns...", as the registry builds it.
    DString filtro;
    // Each offered type's own folder followed by "|", in registry order.
    DString carpetas_tipos;
    // The offered type preselected, or the one the user chose, counted from 1; 0 for none.
    int tipo_seleccionado = 0;
    // The caller's two values, passed to the host unchanged.
    intptr_t valores[2] = {0, 0};
    // The caller's look at each listing, and its value; none by default.
    FuncionListaDialogo lista = nullptr;
    void* usuario_lista = nullptr;
    // The setting "Directorios"/"never_show_other_folders".
    bool carpetas_fijas = false;
    DString extension_defecto;
    TVecDatosSubtipo tipos;
};

// The host's file dialog; its answer to a synchronous request is in the request's accepted flag.
using FuncionDialogoFichero = int (*)(void* contexto, TOpenFileNameQuorv& peticion);
// The engine-wide copy of the host's callback pair, set with the host's SetCallbackFileOpen. Null:
// no dialog.
void Set_Dialogo_Fichero(FuncionDialogoFichero f, void* contexto);
bool Hay_Dialogo_Fichero();

// The synchronous bridge. True when the user chose a file: the name becomes the chosen path with
// the chosen type's first extension (or the default one) added when it has none, the chosen type's
// format code goes to codigo (-1 when no type was chosen), the folder is remembered for the
// category and the path added to the recent files; for category 43 the chosen type is stored in
// "Windows"/"Last_Open_Format". Without a host callback no dialog shows and the answer is false:
// for a known category the flag is cleared, for an unknown one a message box titled "Unknown
// extension" shows the registry's default-extension text.
bool Dialogo_Fichero_Host(int categoria, TStringNomFitx& fichero, int tipo_dialogo, const char* titulo,
                          const char* carpeta = nullptr, int* codigo = nullptr, intptr_t valor1 = 0,
                          intptr_t valor2 = 0, bool* flag = nullptr);

// Adds a chosen path to the configuration's recent files.
void Anyade_Fichero_Reciente(const TStringNomFitx& fichero);
