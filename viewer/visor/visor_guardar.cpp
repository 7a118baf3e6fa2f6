// Elements back to disk or gone: saving in place and under a new name, the queued saves, deleting
// elements and their files, renaming, the sub-track around the selected point, removing an element
// from the viewer and the hub, and handing files, folders and web addresses to the desktop.
#include <cstring>

#include "base/files/fitx_utils.h"
#include "base/logs/registra.h"
#include "base/monitors/procesos_lentos.h"
#include "base/monitors/reloj_tierra.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/interfaz/callbacks_host.h"
#include "engine/interfaz/engine_interface.h"
#include "maps/mapa/mapa.h"
#include "platform/caja_mensaje.h"
#include "platform/escritorio.h"
#include "platform/files.h"
#include "settings/config/config.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/visor_ficheros.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// Looked for anywhere in the option text, so it can stand among other options.
constexpr const char* kOpcionForzar = "/force=1";
// The element's flags read here.
constexpr uint32_t kFlagNuevo = 0x01;
// Guarda_Modificados passes over an element that carries this flag.
constexpr uint32_t kFlagSinGuardadoPendiente = 0x02;
// Blocks deleting the file and renaming. Borra_Elemento does not test it, since it leaves the file
// on disk alone.
constexpr uint32_t kFlagSoloLectura = 0x10;

// Null options count as not forced, so the delete methods fall back to asking the person.
bool Forzado(const char* opciones) {
    return opciones && std::strstr(opciones, kOpcionForzar) != nullptr;
}

// e is the reference or holds it.
bool Referencia_A(const TElementoGPS* ref, TElementoGPS* e) {
    // A null ref gives false, so callers can test pointers that are already cleared. Identity is
    // tried first, then a search through what e holds.
    return ref && (ref == e || e->Busca_Elemento_GPS(*ref));
}

}  // namespace

// ---- saving -----------------------------------------------------------------------------------

void TVisor_QuorvGPS_Comun::Guarda_Archivo(TElementoGPS* e, bool cerrar) {
    if (!e || e->Es_Vacio()) return;
    Log_Accion("---> Save File : ", e->nombre.nom_total());
    // A new or unnamed element has no file of its own to write over, so the save turns into a save
    // under a new name.
    if (e->Flag(kFlagNuevo) || e->nombre.IsEmpty()) {
        Guarda_Archivo_Como(e, cerrar);
        // Without a dialog to answer, the queued steps go on at once.
        if (!Hay_Dialogo_Fichero()) Continua_Pasos();
        return;
    }
    TFicherosElementos* fe = FicherosElementos();
    const TStringNomFitx fichero = e->nombre;
    // The element is closed only once the write has succeeded. After a failed save it stays open
    // whatever cerrar says, so its changes are not lost.
    if (fe && fe->Guarda_Como(fichero, *e, "")) {
        // Elimina_Objeto frees e when it succeeds, so nothing below this branch may use the
        // pointer.
        if (cerrar)
            Elimina_Objeto(e, 0);
        else
            Zoom_Todo(false, e);
    }
    // Reached after a failed save too, so one element that cannot be written does not hold up the
    // queued ones behind it.
    Continua_Pasos();
}

// Nothing is written here. The method asks the host for a file dialog and leaves the element, the
// filter and a state number in the Dlg members for the step that follows the answer.
void TVisor_QuorvGPS_Comun::Guarda_Archivo_Como(TElementoGPS* e, bool cerrar) {
    TCallbacksHost* c = CallbacksEngine();
    if (!e || !c || !Hay_Dialogo_Fichero()) return;
    Log_Accion("---> Save File As : ", e->nombre.nom_total());
    TOpenFileNameQuorv peticion;
    peticion.Prepara(TFicherosElementos::Tipo_Dialogo(*e), e->Get_Nom_Guardar_Como(), kDialogoGuardarComo,
                     nullptr, nullptr, nullptr);
    peticion.tipo_dialogo = kDialogoGuardarComo;
    TConfig* config = Config();
    peticion.carpetas_fijas = config && config->never_show_other_folders.GetValor();
    c->File_Open(peticion);
    DlgElem = e;
    DlgTexto = peticion.filtro;
    // State 19 carries the wish to close after saving; 17 is the plain save, the same state
    // Guarda_Modificados puts in its queued steps.
    DlgStat = cerrar ? 19 : 17;
}

// True does not mean that the files are written: the saves are queued as steps, and the result is
// also true with no hub or nothing to save.
bool TVisor_QuorvGPS_Comun::Guarda_Modificados(bool) {
    if (!Datos) return true;
    VectorP<TElementoGPS> lista(4, 4, false);
    Datos->GetElemParaGuardar(lista);
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        TElementoGPS* e = lista.Elem(i);
        if (!e || e->Flag(kFlagSinGuardadoPendiente)) continue;
        // One step per element: of three listed elements with one flagged as having no pending
        // save, two steps are queued.
        TElemPilaDlgStats* paso = PilaDlgStats.Anyade_Nuevo();
        paso->estado = 17;
        paso->elemento = e;
    }
    // Called once, after the whole list is queued, and also when the list came out empty.
    Continua_Pasos();
    return true;
}

// ---- deleting and renaming --------------------------------------------------------------------

void TVisor_QuorvGPS_Comun::Borra_Fichero_Disco(TElementoGPS* e, const char* opciones) {
    // These checks come before the forced option is read, so "/force=1" skips the question but
    // never the permission or the read-only flag.
    if (!e || !Datos || !e->PermisoBorrarArchivo() || e->Flag(kFlagSoloLectura)) return;
    // A copy is needed: Elimina_Objeto frees e, and the name is still used afterwards for the
    // deletion and the log.
    const TStringNomFitx fichero = e->nombre;
    if (!Forzado(opciones)) {
        // idioma-lineas: DuvidAZI 104
        const DString pregunta =
            Formatea_Texto(Texto_Idioma(SECCION_DUVIDAZI, 104).c_str(), {fichero.nom_fitx_ext()});
        if (Datos->MessageBox(pregunta.c_str(), Titulo_Aplicacion().c_str(), plat::kMB_YESNO) != plat::kIDYES)
            return;
    }
    Elimina_Objeto(e, 0);
    TFitxUtils::Delete_File(fichero);
    Log_Accion("---> Delete File Disk : ", fichero.nom_total());
    // Done after the deletion, so that lists built again from the disk no longer find the file.
    Datos->Invalida_Listas_Archivos();
    Avisa_DatosModif(nullptr);
}

// Takes the element out of the viewer and the hub only; Borra_Fichero_Disco is the one that also
// deletes the file.
void TVisor_QuorvGPS_Comun::Borra_Elemento(TElementoGPS* e, const char* opciones) {
    if (!e) return;
    if (!Forzado(opciones)) {
        // Without a hub there is no way to ask, so a call that is not forced does nothing.
        if (!Datos) return;
        DString nombre;
        e->Nom__Elemento(nombre);
        const DString pregunta = Formatea_Texto("Do you really want to delete %s?", {nombre.c_str()});
        if (Datos->MessageBox(pregunta.c_str(), Titulo_Aplicacion().c_str(), plat::kMB_YESNO) != plat::kIDYES)
            return;
    }
    Elimina_Objeto(e, 0);
}

void TVisor_QuorvGPS_Comun::Renombra_Elemento(TElementoGPS* e, const char*) {
    if (!e || !e->PermisoBorrarArchivo() || e->Flag(kFlagSoloLectura)) return;
    TCallbacksHost* c = CallbacksEngine();
    // Where the host has no text input the request is only logged and the name stays as it was.
    if (!c || !c->Hay_Input_Text()) {
        Log_Accion("---> Rename Element : ", e->nombre.nom_total());
        return;
    }
    // idioma-lineas: Vuelos 209
    c->Input_Text(Titulo_Aplicacion().c_str(), Texto_Idioma("Vuelos", 209).c_str(),
                  e->nombre.nom_fitx_sinext().c_str(), 0, false);
    // The name does not change here. State 7 and the element are kept for the step that takes the
    // typed text.
    DlgStat = 7;
    DlgElem = e;
}

// ---- removing an element ----------------------------------------------------------------------

bool TVisor_QuorvGPS_Comun::Elimina_Objeto(TElementoGPS* e, int) {
    // True means that e has been freed. On false the element still exists, but the viewer may
    // already have dropped its references to it.
    if (!e) return false;
    // A failure while logging must not stop the removal, so it is swallowed.
    try {
        Log_Accion("---> Elimina Objeto : ", e->nombre.nom_total());
    } catch (...) {
    }
    // Must run while e is whole, because it searches what e holds for the referenced elements.
    Olvida_Elemento(e);
    TElementoGPS* padre = e->GetPadre();
    if (!padre) return false;
    // Read now because the test on the elevation type comes after the delete.
    const int tipo = e->Tipo_Obj();
    TVistaGuardada vista;
    // Only removing a map keeps the view: it is taken before the map goes and put back after
    // Zoom_Todo, which would otherwise have the last word.
    const bool con_vista = tipo == TOG_Mapa && Guarda_Vista(vista);
    // The parent lets go of e before the delete, so it is never left holding a freed child.
    if (!padre->Saca_Hijo(*e)) return false;
    delete e;
    Zoom_Todo(false, padre);
    if (con_vista) Vista_Tras_Mapas(true, vista);
    // 3D mode 2 falls back to mode 1 when the removed elevation model was the last combined one;
    // with another still combined the mode stays.
    if (tipo == TOG_Relieve && Dc->Modo_3D() == 2 && Datos && Datos->elevationModels.Num_Combinados() == 0) {
        Dc->Set_Modo_3D(1);
        Dc->Zoom_Factor(1.0f, nullptr);
    }
    return true;
}

void TVisor_QuorvGPS_Comun::Olvida_Elemento(TElementoGPS* e) {
    if (!e) return;
    // What e holds goes with it, so a reference into it is cleared too.
    if (Referencia_A(Elemento_Resaltado, e)) Elemento_Resaltado = nullptr;
    if (Datos && Referencia_A(Datos->currentElement, e)) Datos->currentElement = nullptr;
    if (Referencia_A(Elemento_Seguido, e)) Elemento_Seguido = nullptr;
    if (Datos) Datos->fleet.Elemento_Borrado(e);
    // The element awaited by a transition is also dropped when the viewer no longer knows it, and
    // the transition stops with it.
    if (Elemento_Tras_Transicion &&
        (Referencia_A(Elemento_Tras_Transicion, e) || !Elemento_Conocido(Elemento_Tras_Transicion, 0))) {
        Elemento_Tras_Transicion = nullptr;
        Transicion.En_Marcha = 0;
    }
}

// ---- the sub-track ------------------------------------------------------------------------------

void TVisor_QuorvGPS_Comun::Guarda_Subtrack(TElementoGPS* e) {
    if (!e || !Datos || e->Tipo_Obj() == TOG_Tipo17) return;
    TVolGPS* t = Datos->Busca_Track(e);
    if (!t) return;
    const int n = t->Puntos.Num_Elem();
    const int seleccionado = Subindice_Seleccionado[0];
    if (seleccionado < 0 || seleccionado >= n) return;
    // The sub-track is the whole stretch around the selected point, so its end is looked up from
    // the stretch's start and not from the point.
    const int inicio = t->Inicio_Tramo(seleccionado);
    int fin = t->Fin_Tramo(inicio);
    if (fin > n - 1) fin = n - 1;
    // At least three points are needed: from 10 to 11 there are two and nothing is saved, from 10
    // to 12 there are three.
    if (inicio < 0 || fin < 0 || fin - inicio + 1 < 3) return;
    TVolGPS nuevo;
    // The stretch is copied into a local track, so the original stays untouched whatever the
    // dialog answers.
    nuevo.Copia_De(*t, inicio, fin);
    nuevo.Recalculate();
    TStringNomFitx fichero;
    DString base = t->nombre.nom_fitx_sinext();
    // A track called "ride" is offered as "ride_subtrack.TRK" in the folder of the original.
    base << "_subtrack.TRK";
    fichero.Set_Path_y_Fitx(t->nombre.npath().c_str(), base.c_str());
    nuevo.nombre = fichero;
    // idioma-lineas: Menu 93
    if (!Dialogo_Fichero_Host(TFicherosElementos::Tipo_Dialogo(nuevo), fichero, kDialogoGuardarComo,
                              Texto_Idioma(SECCION_MENU, 93).c_str()))
        return;
    nuevo.nombre = fichero;
    nuevo.Set_Flag(kFlagNuevo, false);
    if (TFicherosElementos* fe = FicherosElementos()) fe->Guarda_Elemento(nuevo);
}

// ---- the shell ----------------------------------------------------------------------------------

bool TVisor_QuorvGPS_Comun::Abre_Con_Shell(const TStringNomFitx& fichero_, const char*) {
    const char* t = fichero_.nom_total();
    // Web addresses are split off first, ignoring case, so the container and path rules below
    // never see them. 7 and 8 are the lengths of the two prefixes.
    if (Dstrncmpi(t, "http://", 7) == 0 || Dstrncmpi(t, "https://", 8) == 0) return plat::Abre_URL(t);
    TStringNomFitx fichero = fichero_;
    // A member of a container opens as its container.
    if (std::strchr(t, '!') ||
        (!TFitxUtils::Existe_Fichero(fichero) && TFitxUtils::Existe_Contenedor(fichero)))
        fichero.Set_nom_total(fichero_.MainFile());
    // A relative name is taken from the program folder, not from the current directory of the
    // process.
    if (!fichero.IsEmpty() && !fichero.Path_Absoluto()) {
        TStringNomFitx absoluto;
        absoluto.Set_Path_y_Fitx(plat::Carpeta_Programa().c_str(), fichero.nom_total());
        fichero = absoluto;
    }
    // The desktop's handler takes one document or folder: parameters have nowhere to go.
    if (fichero.Verifica_Existencia_Carpeta(false)) return plat::Abre_Carpeta(fichero.Nombre_Sistema());
    // Folders have already been handled, so a name that gets here without being a file gives
    // false.
    if (!TFitxUtils::Existe_Fichero(fichero)) return false;
    return plat::Abre_Documento(fichero.Nombre_Sistema());
}

// Any failure is reported with the same text; on success error is left as the caller passed it.
bool TVisor_QuorvGPSPocket::ShellOpen(const TStringNomFitx& fichero, const char* parametros, DString& error) {
    if (Abre_Con_Shell(fichero, parametros)) return true;
    error = "file not found";
    return false;
}

void TVisor_QuorvGPS_Comun::Show_File_Explorer(const TStringNomFitx& ruta) {
    // Kept for the last line too, where it decides between opening the path itself and opening the
    // folder that holds the file.
    const bool carpeta = ruta.Verifica_Existencia_Carpeta(false);
    if (!carpeta && !TFitxUtils::Existe_Fichero(ruta)) {
        DString texto = "Show_File_Explorer: no folder, no file. ";
        texto << ruta.nom_total();
        Avisa_Error_Global(33001, texto.c_str(), 1);
        return;
    }
    TRelojTierra reloj;
    // Only the folder goes to the shell, never the file itself.
    plat::Abre_Carpeta(carpeta ? ruta.Nombre_Sistema() : TStringNomFitx(ruta.npath()).Nombre_Sistema());
}
