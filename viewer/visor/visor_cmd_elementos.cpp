// The element, list and file commands: the host's lists and pages for the hub's data, the address
// and POI searches, new waypoints and routes, opening, saving and closing files, the map
// catalogue's choices, clearing everything and emptying the web-map disk cache.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <initializer_list>
#include <string>

#include "base/files/fitx_utils.h"
#include "base/monitors/reloj_tierra.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "elements/capas/capa_polilineas.h"
#include "elements/colecciones/colecciones.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/model/flags_elemento.h"
#include "engine/alarmas/alarms_manager.h"
#include "engine/ayuda/ayuda.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/interfaz/engine_interface.h"
#include "engine/movil/movil_moving_map.h"
#include "maps/catalogo/indice_mapas.h"
#include "maps/raster/cache_disco_raster.h"
#include "platform/caja_mensaje.h"
#include "platform/files.h"
#include "settings/config/config.h"
#include "tracks/ruta.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// The list dialog's kinds and flags.
constexpr int kListaEleccion = 131;
constexpr int kListaExplora = 128;
// These flag values reach the host through a cast to EFlagsContextMenuElemGPS, so the compiler
// does not check them against the enum. They are bit values: 34 is 32 + 2, so the map list also
// carries the bit that the layer lists pass alone.
constexpr int kFlagsListaNavega = 8;
constexpr int kFlagsListaMuestra = 16;
constexpr int kFlagsListaCapas = 2;
constexpr int kFlagsListaMapas = 34;
// The host's file dialog that opens a file.
constexpr int kDialogoAbrir = 1;


// An unchecked downcast: the viewer must really be a TVisor_QuorvGPSPocket, otherwise using the
// result is undefined behaviour. The commands that need members of the derived class go through
// here.
TVisor_QuorvGPSPocket& Pocket(TVisor_QuorvGPS_Comun& v) {
    return static_cast<TVisor_QuorvGPSPocket&>(v);
}

// The host's list of an element; the pending code only when the host was asked.
bool Lista(TVisor_QuorvGPS_Comun& v, TElementoGPS* e, int tipo, const TTipoObjetoGPS* tipos, int flags,
           const char* titulo, int codigo) {
    // All the conditions are tested before anything is written, so a refused list leaves DlgStat
    // and DlgElem as they were. A null element counts as a refusal, which lets callers pass the
    // result of a lookup without testing it.
    TCallbacksHost* c = CallbacksEngine();
    if (!c || !c->Hay_Listas() || !e) return false;
    // The pending code and its element are stored before the host is called, so they are already
    // in place if the answer arrives while Listas is still running.
    v.DlgStat = codigo;
    v.DlgElem = e;
    c->Listas(e, tipo, tipos, static_cast<EFlagsContextMenuElemGPS>(flags), titulo);
    return true;
}

DString Nombre_Comanda(TComandasQuorvGPS id) {
    DString t;
    NomComanda(id, t);
    return t;
}

// Null when there is no data; a non-null result therefore also proves that v.Datos is set, which
// Altitudes relies on.
TBalizas* Activo(TVisor_QuorvGPS_Comun& v) {
    return v.Datos ? v.Datos->waypointFiles.GetBalizasActivas() : nullptr;
}

// Whether waypoint files exist and the active one carries the bit.
bool Activo_Con(TVisor_QuorvGPS_Comun& v, uint32_t bit) {
    // No data, no files or no active file all give false. The state rules negate this result, so a
    // command blocked by a bit stays enabled when there is no waypoint file at all.
    if (!v.Datos || v.Datos->waypointFiles.Num_Ficheros() == 0) return false;
    TBalizas* a = Activo(v);
    return a && a->Flag(bit);
}

bool Hay_Balizas(TVisor_QuorvGPS_Comun& v) {
    return v.Datos && v.Datos->waypointFiles.Hay_Balizas();
}

// ---- lists ---------------------------------------------------------------------------------------

int Lista_Coleccion(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    // With nothing to show the command still returns 1, and so does a list the host refuses,
    // because the result of Lista is not looked at.
    if (!v.Datos) return 1;
    TElementoGPS* e = nullptr;
    switch (id) {
        case 177:
            e = &v.Datos->waypointFiles;
            break;
        case 178:
            e = &v.Datos->routes;
            break;
        case 179:
            e = &v.Datos->tracks;
            break;
        // Command 186 is registered for this handler without a case of its own, so it arrives here
        // and shows the fleet's destinations. A null list is turned away by Lista.
        default:
            e = v.Datos->fleet.Get_Lista_Destinos(0);
            break;
    }
    Lista(v, e, kListaEleccion, nullptr, kFlagsListaMuestra, nullptr, 37);
    return 1;
}

int Lista_Navega_Baliza(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    if (!v.Datos) return 1;
    // The type filter is an array closed by -1, which has to stay last. It is static, so the
    // pointer given to the host stays valid after this function returns.
    static const TTipoObjetoGPS tipos[] = {TOG_Baliza, static_cast<TTipoObjetoGPS>(-1)};
    // True for 2469 and false for 227. It is written on each call, because the collection would
    // otherwise keep the setting of the previous command, and before the list is shown.
    v.Datos->waypointFiles.Set_Indice_Lista(id == 2469);
    Lista(v, &v.Datos->waypointFiles, kListaEleccion, tipos, kFlagsListaNavega, nullptr, 1);
    return 1;
}

int Lista_Sigue(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    if (!v.Datos) return 1;
    // Command 228 lists the routes, and 2513, the other one registered here, the tracks. The cast
    // gives both branches of the conditional a common base pointer type; without it the two
    // unrelated pointer types would not compile.
    TElementoGPS* e = id == 228 ? static_cast<TElementoGPS*>(&v.Datos->routes) : &v.Datos->tracks;
    Lista(v, e, kListaEleccion, nullptr, kFlagsListaNavega, nullptr, 5);
    return 1;
}

int Lista_Capas_POI(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    if (!v.Datos) return 1;
    TVecBalizasPOIs& p = v.Datos->poiFiles;
    // 313 takes the personal layers and 350 the speed camera ones. Either pointer may be null,
    // which Lista checks. The title is a temporary string that lives until the call has ended.
    TCapasPolilineasMain* capas = id == 313 ? p.capas_personales : p.capas_radares;
    Lista(v, capas, kListaExplora, nullptr, kFlagsListaCapas, Nombre_Comanda(id).c_str(), 40);
    return 1;
}

// The POI layers of the routing map: only a set with a single layer opens it.
int Capas_Routing(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    if (!v.Datos) return 1;
    // The result is not needed: what counts is whether a layer set is registered afterwards, so
    // the registry is read only after this call.
    v.Abre_Mapa_Routing(false, 0, nullptr, DString());
    VectorP<TCapasPolilineasMain>* registro = Registro_Capas();
    TCapasPolilineas* capas = registro && registro->Num_Elem() > 0 ? registro->Elem(0) : nullptr;
    if (!capas) return 1;
    VectorP<TCapaPolilineas> lista(4, 4, false);
    capas->Obten_Capas_POI(lista, false);
    // No layer, or more than one, ends the command quietly. With exactly one there is nothing to
    // choose, so its contents are listed directly.
    if (lista.Num_Elem() != 1) return 1;
    TCallbacksHost* c = CallbacksEngine();
    if (!c || !c->Hay_Listas()) return 1;
    // Lista cannot be used here, because it would store the element it shows. The list shows the
    // single layer, while the pending element is the whole set that contains it.
    v.DlgStat = 40;
    v.DlgElem = capas;
    c->Listas(lista.Elem(0), kListaExplora, nullptr, static_cast<EFlagsContextMenuElemGPS>(kFlagsListaCapas),
              Nombre_Comanda(id).c_str());
    return 1;
}

int Lista_Mapas(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    if (!v.Datos) return 1;
    TPuntoCoord centro;
    // The view's centre becomes the current position before the map list is built. If the view has
    // no centre, the earlier position stays.
    if (v.Coord_Centro_Vista(centro)) v.Datos->currentPosition = centro;
    TCallbacksHost* c = CallbacksEngine();
    // The host is called directly instead of through Lista, so DlgStat and DlgElem keep their
    // values: this list leaves no pending code.
    if (c && c->Hay_Listas())
        c->Listas(&v.Datos->mapSet, kListaExplora, nullptr,
                  static_cast<EFlagsContextMenuElemGPS>(kFlagsListaMapas), Nombre_Comanda(id).c_str());
    return 1;
}

int Propiedades_Mapas(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (!v.Datos) return 1;
    TCallbacksHost* c = CallbacksEngine();
    if (!c || !c->Hay_Properties()) return 1;
    // The pending code is cleared before the page is announced, so an answer is not taken for that
    // of an earlier dialog.
    v.DlgStat = 0;
    v.Avisa_Properties(&v.Datos->mapSet, 0);
    return 1;
}

// ---- texts and settings pages --------------------------------------------------------------------

int Pide_Nombre(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    int abierto = 0;
    // idioma-lineas: DuvidAZI 256, DuvidAZI 255, DuvidAZI 1
    const DString pregunta = Texto_Idioma(SECCION_DUVIDAZI, id == 803 ? 256 : 255);
    // The code is set only when the call succeeds and abierto comes back non-zero, so a question
    // that never opened leaves no pending step. 803 gives 39 and 413 gives 38, matching the two
    // question texts.
    if (v.Pide_Texto(pregunta.c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), "", abierto, 0) && abierto)
        v.DlgStat = id == 803 ? 39 : 38;
    return 1;
}

int Pagina_Ajustes(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    TCallbacksHost* c = CallbacksEngine();
    if (!c || !c->Hay_Properties()) return 1;
    DString error;
    // The command id itself selects the settings element. A null result ends the command; the
    // error text filled in here is not shown.
    TElementoGPS* e = Pocket(v).GetConfigManager(error, id, nullptr);
    if (!e) return 1;
    v.Avisa_Properties(e, 2);
    // Only 1514 leaves a code, 36, for the answer. For 1503 the value 0 clears whatever an earlier
    // dialog had left pending.
    v.DlgStat = id == 1514 ? 36 : 0;
    return 1;
}

// ---- waypoints and elements ------------------------------------------------------------------------

// A new waypoint of the current file at the position, with its properties page; without the page
// it is not kept.
void Baliza_En(TVisor_QuorvGPS_Comun& v, const TPuntoCoord& p) {
    TCallbacksHost* c = CallbacksEngine();
    TBalizas* fichero = v.Datos ? v.Datos->Get_Balizas_Actual() : nullptr;
    // Everything the command needs is checked before the waypoint is created, so an early return
    // has nothing to delete or to take out of the file. An unfilled position is refused here, and
    // callers rely on that.
    if (!fichero || !p.Rellenado() || !c || !c->Hay_Properties()) return;
    auto* b = new TBaliza(fichero);
    b->coord = p;
    b->SetSubString(TBaliza::TEXTO_SIMBOLO, Config_LeeString("Balizas", "Simbolo", "Waypoint").c_str());
    // The terrain height is written after the whole coordinate has been copied; the other way
    // round, the copy would overwrite it.
    b->coord.altura = v.Datos->Altura_Relieve(p);
    // The waypoint gets its symbol, height, name and flag before it joins the file, so the file
    // never holds it half prepared.
    fichero->Nombre_Automatico(*b, "wpt");
    b->Set_Flag(0x40, true);
    fichero->Anyade_Baliza(b, -1, true);
    // From here the waypoint is in the file and DlgElem only refers to it. Code 4 tells this
    // page's answer from that of Baliza_Posicion, which uses 3.
    v.DlgElem = b;
    v.Avisa_Properties(b, 1);
    v.DlgStat = 4;
}

int Baliza_Movil(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (!v.Datos) return 1;
    TPuntoCoord p;
    // The result is not tested: if no position is filled in, p stays empty and Baliza_En refuses
    // it.
    v.Datos->fleet.Posicion_Pintada(p);
    Baliza_En(v, p);
    return 1;
}

int Baliza_Cursor(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TPuntoCoord p;
    // A cursor position that cannot be turned into a coordinate creates nothing.
    if (v.Pantalla_A_Coord(v.Punto_Cursor, p)) Baliza_En(v, p);
    return 1;
}

void Estado_Baliza_Cursor(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    // Enabled unless the active file carries bit 0x10. With no waypoint file it is enabled too,
    // since Activo_Con is then false.
    e.activa = !Activo_Con(v, 0x10);
}

// ---- files ---------------------------------------------------------------------------------------

// The open dialog of a filter kind, or the named file at once.
void Dialogo_Abrir(TVisor_QuorvGPS_Comun& v, const char* fichero, int tipo, const char* titulo) {
    // A name given with the command skips the dialog, so this path works without a host and leaves
    // DlgStat alone.
    if (fichero && *fichero) {
        v.Abre_Fichero(TStringNomFitx(fichero), 0, "", true, -1);
        return;
    }
    TCallbacksHost* c = CallbacksEngine();
    if (!c || !Hay_Dialogo_Fichero()) return;
    TOpenFileNameQuorv peticion;
    // idioma-lineas: Menu 138
    const DString t = titulo && *titulo ? DString(titulo) : Texto_Idioma("Menu", 138);
    peticion.Prepara(tipo, TStringNomFitx(""), kDialogoAbrir, t.c_str(), nullptr, nullptr);
    peticion.tipo_dialogo = kDialogoAbrir;
    peticion.carpetas_fijas = Config_LeeBool("Directorios", "never_show_other_folders", false);
    c->File_Open(peticion);
    // Code 9 marks the open dialog as pending. It is set only on this path, since a file opened by
    // name has no answer to wait for.
    v.DlgStat = 9;
}

int Abrir(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char* texto, int) {
    struct TAbrir {
        int id, tipo, linea;
    };
    static const TAbrir tabla[] = {{701, 0, 6},   {301, 2, 3},     {801, 5, 18}, {901, 13, 25},
                                   {601, 14, 62}, {2614, 61, 421}, {402, 4, 12}};
    for (const TAbrir& a : tabla)
        if (a.id == id) {
            // idioma-lineas: Menu 6, Menu 3, Menu 18, Menu 25, Menu 62, Menu 421, Menu 12
            Dialogo_Abrir(v, texto, a.tipo, Texto_Idioma("Menu", a.linea).c_str());
            return 1;
        }
    Dialogo_Abrir(v, texto, 43, nullptr);
    return 1;
}

int Abre_Reciente(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    // The file comes from the text sent with the command, not from the id, so an id without text
    // does nothing.
    if (texto && *texto) v.Abre_Fichero(TStringNomFitx(texto), 0, "", true, -1);
    return 1;
}

void Estado_Reciente(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS id, TEstadoComanda& e) {
    TConfig* c = Config();
    // The ten commands 510 to 519 map to items 0 to 9 of the recent list: 513 asks about item 3.
    // Without a configuration the entry is hidden. A change of the id range must be made here too.
    e.visible = c && c->Recent.Recent.ItemVisible(id - 510);
}

int Abre_Web(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    // A null text becomes an empty string, so the viewer's method always receives a valid pointer.
    v.Abre_Fichero_Web(texto ? texto : "");
    return 1;
}

// 403, 406 and 407 without an element: on the active waypoint file, or for 406 on all of them.
int Fichero_Balizas(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    return Comanda_Fichero_Balizas(v, id, nullptr);
}

void Estado_Hay_Balizas(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.activa = Hay_Balizas(v);
}

void Estado_Guarda_Balizas(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    // Needs waypoints and an active file without bit 0x80. Only the active file is looked at, also
    // for 406, which may save several files.
    e.activa = Hay_Balizas(v) && !Activo_Con(v, 0x80);
}

// Several files: the modified ones with a file of their own are saved in place, the others are
// asked for a name one after the other.
void Guarda_Todas_Balizas(TVisor_QuorvGPS_Comun& v) {
    // The caller must have checked v.Datos. With no files at all both loops below do nothing and
    // no step is queued.
    TVecBalizas& w = v.Datos->waypointFiles;
    // A single file is saved whether or not it is modified, and whether or not it has a name.
    if (w.Num_Ficheros() == 1) {
        v.Guarda_Archivo(w.Fichero(0), false);
        return;
    }
    // In place first: each save runs the queued steps, which must wait for these.
    for (int i = 0; i < w.Num_Ficheros(); ++i)
        if (TBalizas* f = w.Fichero(i); f && f->Modificado() && f->Flag(0x2)) v.Guarda_Archivo(f, false);
    bool cola = false;
    for (int i = 0; i < w.Num_Ficheros(); ++i) {
        TBalizas* f = w.Fichero(i);
        // Skips what the first loop dealt with. Take three files: A modified with bit 0x2, B
        // modified without it, C unmodified. A is saved in place by the first loop, B is queued
        // here and C is left alone.
        if (!f || !f->Modificado() || f->Flag(0x2)) continue;
        TVisor_QuorvGPS_Comun::TElemPilaDlgStats* paso = v.PilaDlgStats.Anyade_Nuevo();
        // Code 17 with the file makes one queued step, so each unnamed file gets a name request of
        // its own.
        paso->estado = 17;
        paso->elemento = f;
        cola = true;
    }
    // Started once, after all steps are queued, and only if there are some. Starting inside the
    // loop would run steps while the queue is still being filled.
    if (cola) v.Continua_Pasos();
}

int Cierra_Coleccion(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    if (!v.Datos) return 1;
    // The elements are collected first and closed together in one call, so no collection is walked
    // while its own elements are being removed.
    VectorP<TElementoGPS> lista(8, 8, false);
    switch (id) {
        case 414:
            for (int i = 0; i < v.Datos->waypointFiles.Num_Ficheros(); ++i)
                lista.Inserta(v.Datos->waypointFiles.Fichero(i));
            break;
        case 302: {
            VectorP<TMapa> mapas(8, 8, false);
            // The maps come through a typed list of their own, because the method fills a vector
            // of TMapa; they are then copied to the common element list.
            v.Datos->mapSet.Lista_Mapas_Reales(mapas);
            for (int i = 0; i < mapas.Num_Elem(); ++i) lista.Inserta(mapas.Elem(i));
            break;
        }
        case 806:
            for (int i = 0; i < v.Datos->routes.rutas.Num_Elem(); ++i)
                lista.Inserta(v.Datos->routes.rutas.Elem(i));
            break;
        // The remaining registered command is 709, which closes the tracks.
        default:
            for (int i = 0; i < v.Datos->tracks.Num_Vuelos(); ++i) lista.Inserta(v.Datos->tracks.Vuelo(i));
            break;
    }
    v.Cierra_Elementos(lista);
    return 1;
}

void Estado_Cierra(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TEstadoComanda& e) {
    if (!v.Datos) {
        e.activa = 0;
        return;
    }
    switch (id) {
        case 414: {
            TBalizas* f = v.Datos->waypointFiles.Fichero(0);
            // A file alone is not enough to enable 414: the first file must exist and hold at
            // least one waypoint.
            e.activa = f && f->Num_Balizas() > 0;
            break;
        }
        case 302:
        case 304:
        case 354:
        case 362:
            e.activa = v.Datos->mapSet.Num_Mapas() > 0;
            break;
        case 806:
            e.activa = v.Datos->routes.rutas.Num_Elem() > 0;
            break;
        // The default serves 709, as in Cierra_Coleccion; the two switches have to keep the same
        // pairing of command and collection.
        default:
            e.activa = v.Datos->tracks.Num_Vuelos() > 0;
            break;
    }
}

int Altitudes(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TBalizas* a = Activo(v);
    if (!a) return 1;
    bool alguna = false;
    for (int i = 0; i < a->Num_Balizas(); ++i) {
        TBaliza* b = a->GetBaliza(i);
        const float h = v.Datos->Altura_Relieve(b->coord);
        // A height of -9999 or lower counts as no terrain data and leaves the waypoint's own
        // height untouched. So -9999 is skipped, while a real -12.5 below sea level is written.
        if (h > -9999.0f) {
            b->coord.altura = h;
            alguna = true;
        }
    }
    // The file is marked modified only if at least one height was written, so a run without
    // terrain data does not cause a request to save.
    if (alguna) a->Set_Flag(bModificado, true);
    v.Zoom_Todo(false, nullptr);
    return 1;
}

void Estado_Sin_Bloqueo(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    // The waypoints' heights may be changed only when there are waypoints and the active file does
    // not carry bit 0x10.
    e.activa = Hay_Balizas(v) && !Activo_Con(v, 0x10);
}

int Guarda_Espacio_Como(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TRectCoord r;
    // The rectangle serves only as a test that the view has a visible area; its values are not
    // used afterwards.
    if (!v.Rect_Visible(r, 1.0f)) return 1;
    TStringNomFitx f;
    // idioma-lineas: Menu 26, DuvidAZI 1
    if (!Dialogo_Fichero_Host(13, f, 3, Texto_Idioma("Menu", 26).c_str())) return 1;
    DString error;
    // The message needs a failed save, an error text and the data object that shows it. Leaving
    // the file dialog without a choice returns earlier, with no message.
    if (!v.Guarda_Espacio(f, &error) && !error.IsEmpty() && v.Datos)
        v.Datos->MessageBox(error.c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), plat::kMB_ICONSTOP);
    return 1;
}

int Guarda_Modificados(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.Guarda_Modificados(false);
    return 1;
}

void Estado_Espacio(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    // Saving the modified files and clearing everything make sense only when some data is loaded.
    // The rule is tied to 502 and 503; 2613 runs the same clearing without it.
    e.activa = v.Datos && !v.Datos->Sin_Datos();
}

// Everything cleared as the workspace's clear-all does: nothing stopped, nothing saved.
int Borra_Todo(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    // The data goes first and the viewer's references to it next, with the repaint and the zoom
    // last, so that neither runs with a pending element that no longer exists.
    v.Borra_Todo(false);
    // A pending dialog or a queued step would name an element that is gone.
    v.DlgStat = 0;
    v.DlgElem = nullptr;
    v.PilaDlgStats.Vacia();
    v.Estado = ESTADO_NORMAL;
    v.Solicita_Repintado(nullptr);
    v.Zoom_Todo(true, nullptr);
    return 1;
}

int Restablece(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.Restablece_Configuracion();
    return 1;
}

int Borra_Recientes(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, const char*, int) {
    if (TConfig* c = Config()) {
        // Recent files and recent cities are two separate lists, and the command empties both.
        c->Recent.Recent.Clear();
        c->Recent_Cities.Clear();
    }
    return 1;
}

// A folder as the file system names it, for comparing; empty when it cannot be resolved.
std::string Carpeta_Real(const std::string& c) {
    if (c.empty()) return {};
    std::error_code ec;
    std::filesystem::path p(c);
    // A relative folder is taken from the program folder, not from the process's working
    // directory. With the program in /opt/x, "cache/" becomes /opt/x/cache.
    if (p.is_relative()) p = std::filesystem::path(plat::Carpeta_Programa()) / p;
    // weakly_canonical resolves links and dots in the part that exists and accepts a tail that
    // does not, so a folder not created yet can still be compared. Errors go to ec instead of
    // being thrown.
    p = std::filesystem::weakly_canonical(p, ec);
    if (ec) return {};
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    // Trailing slashes are gone by now, so "/a/b/" and "/a/b" compare equal. The length test in
    // the loop keeps the root as "/" instead of reducing it to an empty string.
    return s;
}

// The web-map cache is emptied only in a folder of its own: never the program folder, a root or
// one of the data folders, whose files are the user's.
bool Carpeta_Cache_Segura(DString& motivo) {
    // Read from the settings with an empty default and trimmed, so a value made only of spaces
    // counts as not set and is refused. The same text, as the user wrote it, goes into the
    // message.
    DString c = Config_LeeString("Directorios", "CacheWebMaps", "");
    c.Trim();
    const std::string pedido = c.c_str();
    const std::string real = Carpeta_Real(pedido);
    // Both the text as written and the resolved path are tested. An empty resolved path means the
    // folder could not be worked out, and that is a refusal as well.
    bool segura = !pedido.empty() && pedido != "." && pedido != "./" && !real.empty() && real != "/" &&
                  real != Carpeta_Real(plat::Carpeta_Programa());
    if (segura)
        if (TConfig* cfg = Config()) {
            std::vector<std::string> datos;
            // The three configured folder lists and the two single folders below are gathered as
            // plain strings, so one loop can compare them all.
            for (TConfigDirectorios* l : {&cfg->Data, &cfg->Maps2, &cfg->Fotos})
                for (int i = 0; i < l->Num_Carpetas(); ++i) datos.push_back(l->Carpeta(i).c_str());
            for (const char* clave : {"POIs", "SpeedCams"})
                datos.push_back(Config_LeeString("Directorios", clave, "").c_str());
            for (const std::string& d : datos)
                if (!d.empty() && Carpeta_Real(d) == real) segura = false;
        }
    // idioma-lineas: Mapas 41
    if (!segura) motivo = Formatea_Texto(Texto_Idioma("Mapas", 41).c_str(), {c});
    return segura;
}

int Borra_Cache_Web(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    DString motivo;
    // The folder is checked on each run, directly before emptying, because the setting may have
    // changed since the last time. The refusal holds even when there is no data object to show the
    // message.
    if (!Carpeta_Cache_Segura(motivo)) {
        if (v.Datos)
            v.Datos->MessageBox(motivo.c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(),
                                plat::kMB_ICONSTOP);
        return 1;
    }
    Borra_Cache_Disco_Raster();
    return 1;
}

int Cierra_Pagina(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.Cierra_Pagina(0);
    return 1;
}

int Descargas(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.Lista_Descargas(0);
    return 1;
}

int Estado_20(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.SetEstado(ESTADO_ELIGE_PUNTO);
    return 1;
}

// ---- maps and the catalogue ----------------------------------------------------------------------

int Reindexa(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    TVisor_QuorvGPSPocket& p = Pocket(v);
    // 364 drops the indexed mark first and passes false as the second argument, while 395 keeps
    // the mark and passes true. Only 364 then announces that the data changed.
    if (id == 364) p.Mapas_Indexados = false;
    p.Indexa_Mapas(nullptr, id != 364, true);
    if (id == 364) v.Avisa_DatosModif(nullptr);
    return 1;
}

int Mejor_Mapa(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    TPuntoCoord c;
    if (!v.Coord_Centro_Vista(c)) return 1;
    // The two commands differ only in the search mode: 330 passes 3 and 331 passes 4. A view
    // without a centre coordinate opens nothing.
    v.Abre_Mejor_Mapa(c, false, nullptr, id == 330 ? 3 : 4, nullptr);
    return 1;
}

// The catalogue's map that covers the whole view, else the best one for its top-left corner.
int Mapa_Vista(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    const TRectIG r = v.Dc->GetClientRect();
    TPuntoCoord a, b;
    // Both corners must convert to coordinates. If one of them falls outside what the view can
    // convert, nothing is opened.
    if (!v.Datos || !v.Pantalla_A_Coord(TPointIG(r.left, r.top), a) ||
        !v.Pantalla_A_Coord(TPointIG(r.right, r.bottom), b))
        return 1;
    TIndiceMapasDispositivo* catalogo = v.Datos->catalogue.get();
    TStringNomFitx fichero;
    // Without a catalogue the index is -1, so the test below stops at i < 0 and never uses the
    // null pointer.
    const int i = catalogo ? catalogo->Mapa_Mas_Detallado(a, b, true) : -1;
    if (i < 0 || !catalogo->Fichero_Entrada(i, 0, fichero)) {
        v.Abre_Mejor_Mapa(a, false, nullptr, 1, nullptr);
        return 1;
    }
    TCjtoCharts& mapas = v.Datos->mapSet;
    // If the active map already comes from the chosen file, it is left as it is instead of being
    // opened again.
    if (mapas.HayMapas())
        if (TMapa* activo = mapas.GetMapaActivo(); activo && activo->nombre.Igual_A(fichero, false)) return 1;
    // Declared just before the opening so that it exists for as long as the file is loading; it
    // ends when the function returns.
    TRelojTierra reloj;
    v.Abre_Fichero(fichero, 0, "", true, -1);
    return 1;
}

// The status report archive for support.
int Informe_Estado(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    Pocket(v).Crea_Informe_Estado();
    return 1;
}

int Mejor_Mapa_Cursor(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TPuntoCoord c;
    if (!v.Pantalla_A_Coord(v.Punto_Cursor, c)) return 1;
    DString elegido;
    // The chosen file is added to the recent ones only if a map was opened and its name came back.
    // The checks are refreshed in either case.
    if (v.Abre_Mejor_Mapa(c, false, &elegido, 1, nullptr) && !elegido.IsEmpty())
        Anyade_Fichero_Reciente(TStringNomFitx(elegido.c_str()));
    v.ActuChecks();
    return 1;
}

int Rota_Mapas(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (!v.Datos) return 1;
    // Rotating needs at least two maps in the order. The zoom that follows runs even when nothing
    // was rotated.
    if (v.Datos->mapSet.Num_Orden() >= 2) v.Datos->mapSet.Rota_Orden();
    v.Zoom_Todo(false, nullptr);
    return 1;
}

void Estado_Orden(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TEstadoComanda& e) {
    if (!v.Datos) {
        e.activa = 0;
        return;
    }
    // Each command needs more than one of what it orders: 355 counts all maps, 356 the vector
    // submaps, and the others, 333, 357 and 358, the maps in the drawing order.
    if (id == 355)
        e.activa = v.Datos->mapSet.Num_Mapas() > 1;
    else if (id == 356)
        e.activa = v.Datos->mapSet.Cuenta_Submapas(kMapaVectorial) > 1;
    else
        e.activa = v.Datos->mapSet.Num_Orden() > 1;
}

void Estado_Con_Mapas(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TEstadoComanda& e) {
    const bool hay = v.Datos && !v.Datos->mapSet.Sin_Mapas();
    // The conditional binds more loosely than && and ||, so this reads as: 307 and 317 need only a
    // map, while 359, 365 and 389 also need e.editable.
    e.activa = id == 307 || id == 317 ? hay : hay && e.editable;
}

int Todos_Mapas(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    const bool antes = Config_LeeBool("Mapa", "Show_All_Maps", false);
    // 343 inverts the stored value, 344 gives true and 345 gives false. Starting from true, 343
    // writes 0, 344 writes 1 and 345 writes 0.
    const bool ahora = id == 343 ? !antes : id == 344;
    Config_EscribeInt("Mapa", "Show_All_Maps", ahora ? 1 : 0);
    if (v.Datos) {
        TPuntoCoord c;
        // Switched off, the view's centre becomes the current position; switched on, or without a
        // centre, the position is emptied. The setting and the position are both in place before
        // the change is announced below.
        if (!ahora && v.Coord_Centro_Vista(c))
            v.Datos->currentPosition = c;
        else
            v.Datos->currentPosition = TPuntoCoord();
    }
    v.Avisa_DatosModif(nullptr);
    return 1;
}

void Estado_Todos_Mapas(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    e.estilo = 1;
    // The mark is read from the configuration each time, so it follows the setting whichever of
    // the three commands changed it.
    e.marcada = Config_LeeBool("Mapa", "Show_All_Maps", false) ? 1 : 0;
}

// ---- searches, alarms and the commands on the selection --------------------------------------------

bool Pide_Lugar(const char* titulo, int tipo, const char* inicial, TVisor_QuorvGPS_Comun& v) {
    TCallbacksHost* c = CallbacksEngine();
    if (!c || !c->Hay_Ask_GeoCode()) return false;
    // Code 14 is set before the host is asked, and only if it can ask; otherwise the function
    // returns false and the pending code stays unchanged. DlgElem is not touched, because a place
    // search has no element yet.
    v.DlgStat = 14;
    c->Ask_GeoCode(titulo, tipo, inicial ? inicial : "");
    return true;
}

// Registered POI layers with a map open: the POI search needs no routing map.
bool Hay_Capas_Con_Mapas(TVisor_QuorvGPS_Comun& v) {
    VectorP<TCapasPolilineasMain>* registro = Registro_Capas();
    return registro && registro->Num_Elem() > 0 && v.Datos && v.Datos->mapSet.Num_Mapas() > 0;
}

int Busca_Direccion(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    // The question is asked only once the routing map is open; if that fails the command ends
    // without a dialog.
    if (v.Abre_Mapa_Routing(true, 3, nullptr, DString())) Pide_Lugar("", 16, "", v);
    return 1;
}

int Busca_POI(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    const DString p = texto ? texto : "";
    // The order of the && matters: with layers and a map already present, the routing map is not
    // opened. Only without them is it tried, and its failure ends the search.
    if (!Hay_Capas_Con_Mapas(v) && !v.Abre_Mapa_Routing(true, 2, nullptr, p)) return 1;
    Pide_Lugar("", 18, p.c_str(), v);
    return 1;
}

int Busca_POI_Nombre(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    const DString p = texto ? texto : "";
    // Unlike Busca_POI, the search by name always needs the routing map, even when layers are
    // registered.
    if (v.Abre_Mapa_Routing(true, 4, nullptr, p)) Pide_Lugar("Select POI", 24, p.c_str(), v);
    return 1;
}

bool Catalogo_Rutable(TVisor_QuorvGPS_Comun& v) {
    return v.Datos && v.Datos->catalogue && v.Datos->catalogue->HayMapasRutables();
}

void Estado_Busca(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TEstadoComanda& e) {
    // Set before the data check, so the search entries stay visible and only become disabled when
    // there is no data.
    e.visible = 1;
    if (!v.Datos) {
        e.activa = 0;
        return;
    }
    TCjtoCharts& m = v.Datos->mapSet;
    switch (id) {
        case 148:
        case 272:
            e.activa = Catalogo_Rutable(v) || m.Hay_Mapa_Vectorial_Con(kVectorialConGeocoder);
            break;
        case 149:
        case 2508:
            // The same alternatives that Busca_POI accepts: a routable catalogue, an open vector
            // map of any kind, or registered layers with a map. The rule and the handler have to
            // change together.
            e.activa = Catalogo_Rutable(v) || m.Hay_Mapa_Vectorial_Con(kVectorialCualquiera) ||
                       Hay_Capas_Con_Mapas(v);
            break;
        // Used by 189, 2463 and 2528, which ask for a vector map that has the geocoder data.
        default:
            e.activa = Catalogo_Rutable(v) || m.Hay_Mapa_Vectorial_Con(kVectorialConGeocoderDatos);
            break;
    }
}

int Propiedades_Alarma(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    TCallbacksHost* c = CallbacksEngine();
    if (!texto || !*texto || !c || !c->Hay_Properties() || !v.Datos) return 1;
    // The data panel offers this for every field with a number: a field without an alarm gets a
    // new one, which the save on the sheet's answer drops again when neither direction is on.
    const int campo = std::atoi(texto);
    // atoi gives 0 for text that does not start with a number, so "abc" and "0" are both refused,
    // as are negative fields.
    if (campo <= 0) return 1;
    TAlarmaCampo* a = v.Datos->fleet.Alarma_Campo(campo);
    TVisor_QuorvGPSPocket& p = Pocket(v);
    // The manager is created on first use and belongs to the viewer. The page receives a bare
    // pointer to it, so it must not be a local object that ends with this function.
    if (!p.Alarmas) p.Alarmas = std::make_unique<TAlarmsManager>();
    p.Alarmas->Set_Alarma(a);
    v.Avisa_Properties(p.Alarmas.get(), 1);
    v.DlgStat = 47;
    return 1;
}

// A new waypoint at the current mobile's last position, with its properties page.
int Baliza_Posicion(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TCallbacksHost* c = CallbacksEngine();
    if (!v.Datos || !v.Datos->fleet.Hay_Movil_Activo()) return 1;
    TDatosMovilMovingMap* m = v.Datos->fleet.Movil_Actual();
    TBalizas* fichero = v.Datos->Get_Balizas_Actual();
    TPuntoCoord p;
    // Without a current mobile p stays unfilled, and the check below refuses it before a waypoint
    // is created.
    if (m) m->Ultimo(p);
    if (!fichero || !p.Rellenado() || !c || !c->Hay_Properties()) return 1;
    // A shorter path than Baliza_En: the waypoint gets no configured symbol, terrain height or
    // automatic name here before its page opens.
    auto* b = new TBaliza(fichero);
    b->coord = p;
    fichero->Anyade_Baliza(b, -1, true);
    v.DlgElem = b;
    v.Avisa_Properties(b, 1);
    v.DlgStat = 3;
    return 1;
}

int Recalcula_Track(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (!v.Datos) return 1;
    // The current element may be something other than a track, in which case there is nothing to
    // recalculate. The viewer returns to its normal state either way.
    if (TVolGPS* t = v.Datos->Busca_Track(v.Datos->currentElement)) t->Recalculate(1, false);
    v.SetEstado(ESTADO_NORMAL);
    v.Solicita_Repintado(nullptr);
    return 1;
}

void Estado_Edita_Puntos(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.visible = v.Editando_Puntos();
}

int Propiedades_Mapa_Activo(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TMapa* m = v.Datos ? v.Datos->mapSet.GetMapaActivo() : nullptr;
    if (!m) return 1;
    // The viewer goes to drag mode and the map becomes the selected element before its page is
    // announced.
    v.Modo_Arrastre();
    Pocket(v).Selecciona_Elemento(m);
    v.Avisa_Properties(m, 1);
    return 1;
}

int Borra_Punto(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.Borra_Punto_Seleccionado();
    return 1;
}

int Ayuda(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, const char*, int) {
    Abre_Ayuda();
    return 1;
}

// A new route at the end of the routes, edited from its last point.
int Nueva_Ruta(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (!v.Datos) return 1;
    auto* r = new TRuta(&v.Datos->routes);
    // The route joins the collection before it is selected, so the selection and the edit state
    // refer to a route that the data already holds.
    v.Datos->routes.Anyade_Ruta(r, -1);
    v.Zoom_Todo(false, nullptr);
    Pocket(v).Selecciona_Elemento(r);
    v.SetEstado(ESTADO_EDITA_PUNTOS);
    // Indices start at 0, so the last point is the count minus one: 1 for a route of two points.
    // It is set after the selection and the state change, so neither can replace it.
    v.Subindice_Seleccionado[0] = r->Num_Vertices() - 1;
    v.Solicita_Repintado(nullptr);
    return 1;
}

// ---- state-only rules ----------------------------------------------------------------------------

void Estado_Vista(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    e.activa = !e.vista_vacia;
}

void Estado_Vista_2D(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    // Also needs the flat view: any 3D mode other than 0 disables the command. The drawing context
    // is not asked when the view is empty.
    e.activa = !e.vista_vacia && v.Dc->Modo_3D() == 0;
}

void Estado_Edicion_Libre(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    // Tests bit 0x10, while Estado_Borrado_Libre tests 0x80: a file may block editing without
    // blocking the other, or the reverse.
    e.activa = !Activo_Con(v, 0x10);
}

void Estado_Borrado_Libre(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.activa = !Activo_Con(v, 0x80);
}

void Estado_Editable(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    e.activa = e.editable;
}

void Estado_Oculto(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS id, TEstadoComanda& e) {
    e.visible = 0;
    // Both commands are hidden, but only 316 is also disabled; for 2459 the enabled state stays as
    // it came.
    if (id == 316) e.activa = 0;
}

// Changes nothing: the command keeps the state that the caller prepared.
void Estado_Plano(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda&) {}

}  // namespace

// The handlers tell their commands apart by id, and several send unknown ids to a default branch.
// Adding an id to a row therefore gives it that default until the handler names it: a new id
// beside 709 would close the tracks.
void Instala_Comandas_Elementos() {
    Registra_Comandas({177, 178, 179, 186}, true, Lista_Coleccion, nullptr);
    Registra_Comandas({227, 2469}, true, Lista_Navega_Baliza, Estado_Plano);
    Registra_Comandas({228}, true, Lista_Sigue, Estado_Plano);
    Registra_Comandas({2513}, true, Lista_Sigue, nullptr);
    Registra_Comandas({313, 350}, true, Lista_Capas_POI, nullptr);
    Registra_Comandas({312}, true, Capas_Routing, nullptr);
    Registra_Comandas({342}, true, Lista_Mapas, nullptr);
    Registra_Comandas({340}, true, Propiedades_Mapas, nullptr);
    Registra_Comandas({803}, true, Pide_Nombre, nullptr);
    Registra_Comandas({413}, false, Pide_Nombre, nullptr);
    Registra_Comandas({1514, 1503}, true, Pagina_Ajustes, nullptr);
    Registra_Comandas({148}, true, Busca_Direccion, Estado_Busca);
    Registra_Comandas({149}, true, Busca_POI, Estado_Busca);
    Registra_Comandas({189}, true, Busca_POI_Nombre, Estado_Busca);
    // A row with a null handler installs only the state rule; here the rule is shared with the
    // searches that this file does handle.
    Registra_Comandas({272, 2508, 2463, 2528}, false, nullptr, Estado_Busca);
    Registra_Comandas({234}, true, Propiedades_Alarma, nullptr);
    Registra_Comandas({229}, true, Baliza_Posicion, Estado_Plano);
    Registra_Comandas({805}, true, Recalcula_Track, Estado_Edita_Puntos);
    Registra_Comandas({304}, false, Propiedades_Mapa_Activo, Estado_Cierra);
    Registra_Comandas({1609}, false, Borra_Punto, nullptr);
    Registra_Comandas({1505}, true, Ayuda, nullptr);
    Registra_Comandas({809}, true, Nueva_Ruta, Estado_Vista);
    Registra_Comandas({207}, true, Baliza_Movil, nullptr);
    Registra_Comandas({450}, true, Baliza_Cursor, Estado_Baliza_Cursor);
    Registra_Comandas({701, 301, 801, 901, 601, 2614}, false, Abrir, nullptr);
    Registra_Comandas({402, 554}, true, Abrir, nullptr);
    Registra_Comandas({510, 511, 512, 513, 514, 515, 516, 517, 518, 519}, false, Abre_Reciente,
                      Estado_Reciente);
    Registra_Comandas({3027}, false, Abre_Web, nullptr);
    Registra_Comandas({403}, false, Fichero_Balizas, Estado_Hay_Balizas);
    Registra_Comandas({407}, false, Fichero_Balizas, Estado_Guarda_Balizas);
    Registra_Comandas({406}, false, Fichero_Balizas, Estado_Guarda_Balizas);
    Registra_Comandas({410}, false, nullptr, Estado_Guarda_Balizas);
    Registra_Comandas({414, 302, 806, 709}, false, Cierra_Coleccion, Estado_Cierra);
    Registra_Comandas({354, 362}, false, nullptr, Estado_Cierra);
    Registra_Comandas({412}, false, Altitudes, Estado_Sin_Bloqueo);
    Registra_Comandas({902}, false, Guarda_Espacio_Como, nullptr);
    Registra_Comandas({502}, false, Guarda_Modificados, Estado_Espacio);
    Registra_Comandas({503}, true, Borra_Todo, Estado_Espacio);
    Registra_Comandas({2613}, true, Borra_Todo, nullptr);
    Registra_Comandas({595}, false, Restablece, nullptr);
    Registra_Comandas({3060}, false, Borra_Recientes, nullptr);
    Registra_Comandas({397}, false, Borra_Cache_Web, nullptr);
    Registra_Comandas({1512}, true, Cierra_Pagina, nullptr);
    Registra_Comandas({338}, false, Descargas, nullptr);
    Registra_Comandas({275}, true, Estado_20, Estado_Plano);
    Registra_Comandas({364, 395}, true, Reindexa, nullptr);
    Registra_Comandas({330, 331}, false, Mejor_Mapa, Estado_Vista);
    Registra_Comandas({351}, true, Mejor_Mapa_Cursor, nullptr);
    Registra_Comandas({323}, false, Mapa_Vista, Estado_Vista);
    Registra_Comandas({681}, false, Informe_Estado, nullptr);
    Registra_Comandas({333}, false, Rota_Mapas, Estado_Orden);
    Registra_Comandas({355, 356, 357, 358}, false, nullptr, Estado_Orden);
    Registra_Comandas({307, 317, 359, 365, 389}, false, nullptr, Estado_Con_Mapas);
    Registra_Comandas({343, 344, 345}, true, Todos_Mapas, nullptr);
    // 343, 344 and 345 are registered together without a rule, and then only the toggle, 343,
    // receives the one that shows the mark.
    Pon_Regla_Estado(343, Estado_Todos_Mapas);
    Registra_Comandas({111, 550, 327}, false, nullptr, Estado_Vista);
    Registra_Comandas({504, 505}, false, nullptr, Estado_Vista_2D);
    Registra_Comandas({366, 369, 404, 603, 605}, false, nullptr, Estado_Hay_Balizas);
    Registra_Comandas({408, 416, 452, 457}, false, nullptr, Estado_Edicion_Libre);
    Registra_Comandas({417}, false, nullptr, Estado_Borrado_Libre);
    Registra_Comandas({658, 659, 661}, false, nullptr, Estado_Editable);
    Registra_Comandas({316, 2459}, false, nullptr, Estado_Oculto);
    Registra_Comandas({2457, 561, 273, 274, 758, 761}, false, nullptr, Estado_Plano);
}

int Comanda_Fichero_Balizas(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TElementoGPS* e) {
    if (!v.Datos) return 1;
    // The element's own file, or the file that holds it (a waypoint).
    TBalizas* f = v.Datos->Busca_Fichero_Balizas(e);
    if (!f && e) f = v.Datos->Busca_Fichero_Balizas(e->GetPadre());
    // Handled before the fallback to the active file. Here "no file found" means saving them all;
    // after the fallback only the active one would be saved.
    if (id == 406) {
        if (f)
            v.Guarda_Archivo(f, false);
        else
            Guarda_Todas_Balizas(v);
        return 1;
    }
    // For closing and for saving under another name, the active file stands in when the element
    // leads to none. Without an active file the command does nothing.
    if (!f) f = Activo(v);
    if (!f) return 1;
    if (id == 403) {
        v.Cierra_Elemento(f);
        return 1;
    }
    // Written in the own text format even under a "WPT" name.
    f->formato_ozi = 0;
    v.Guarda_Archivo_Como(f, false);
    return 1;
}
