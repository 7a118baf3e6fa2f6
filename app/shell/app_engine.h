// TAppEngine: the application's one seam to the engine library. It embeds the engine interface by
// value (so the main program's own size of it enters the build check) and forwards, by default, to
// the interface, the map viewer and the data hub. Pages, controls and the application call only
// this; tests derive a fake that records and answers without an engine.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"
#include "engine/interfaz/engine_interface.h"

class IDC;
class TDibIG;
class TValCampo;
class TStringNomFitx;
class TVectorComandas;
class TVisor_QuorvGPSPocket;
class TClienteDropbox;
class TSpeedGadgetKVX;
class TDatos_QuorvGPS;
class TElementoGPS;
class TGeoCode;
class TRectCoord;
class TPuntoCoord;
class TListaGeoCodes;

// Pointer events handed to the viewer.
enum : int { kRatonAbajo = 0, kRatonMueve = 1, kRatonArriba = 2, kRatonDoble = 3 };

class TAppEngine {
  public:
    TAppEngine();
    virtual ~TAppEngine();
    TAppEngine(const TAppEngine&) = delete;
    TAppEngine& operator=(const TAppEngine&) = delete;

    TQuorvGPSEngineInterface& Interfaz() { return interfaz_; }

    // ---- start-up and close ----
    virtual void Inicializa0();
    virtual void Inicializa2_hWnd(plat::TVentanaUI* principal);
    // The main window is going: the engine's threads post to it no more.
    virtual void Suelta_Ventana_Principal();
    // The build check against this program's sizes, mask and version, then Inicializa1.
    virtual bool Inicializa_Compatible(const uint32_t tamanyos[kNumTamanyosEngine], int mask, const char* version,
                                       DString& error);
    virtual bool Inicializa2(DString& error);
    virtual void Lee_Menus();
    virtual void Close();
    // Whether the viewer exists (the engine made it in Inicializa1).
    virtual bool Hay_Visor();

    // ---- log, languages, sound, brightness ----
    // One line to the engine log, flushed.
    virtual void Log(const char* texto);
    virtual void Sustituye_Id_Idioma(DString& texto);
    virtual int GetIdioma_IsRightToLeft();
    virtual DString Texto_GPS(int linea);
    virtual DString Texto_Menu(int linea);
    virtual void PlaySound(const DString& fichero, int tipo);
    virtual int GetSoundVolume();
    virtual void SetSoundVolume(int v);
    virtual int GetSoundMute();
    virtual void SetSoundMute(int m);
    virtual int GetBrightness();
    virtual void SetBrightness(int b);
    virtual bool WakeUpClick();
    virtual bool SetVideoPowerOnIfOff();
    virtual size_t Memoria_UI_Libre() { return 0; }

    // ---- commands ----
    virtual int EjecutaComanda(int comanda, const char* texto, int indice);
    // With no element: the command's plain form.
    virtual int EjecutaComandaElemento(int comanda, const char* texto, int indice);
    // On the data hub's current element, as a sheet's or a list's command acts on the element shown.
    virtual int EjecutaComandaActual(int comanda, const char* texto, int indice);
    // The command's ticked state.
    virtual bool EstadoComanda(int comanda);
    // The command's ticked, shown and enabled states for a parameter text (all off without a viewer).
    virtual void Estado_Comanda(int comanda, const char* parametro, int& marcada, bool& visible, bool& activa);
    // Whether the command has an on/off state (its menu row shows a check box).
    virtual bool Comanda_Dos_Estados(int comanda, const char* parametro);
    virtual int Get3DMode();
    // The recent files of the "Files" section, newest first.
    virtual std::vector<DString> Ficheros_Recientes();
    virtual bool PreparaCierre();
    virtual void ReloadMenus();
    // The seven menu lists back to their shipped defaults, the user's copies set aside.
    virtual void ResetMenus();
    // A storage card came or went (quitada: it was removed).
    virtual void SD_Changed(bool quitada);
    // The keyboard layouts of the address maps' country, as UTF-8.
    virtual DString GetCountryKeyboard();
    virtual bool SetStaticNavigation(bool activa);
    // A point of the map view to its position; false without a view or off the map.
    virtual bool Pantalla_A_Coord(const TPointIG& p, TPuntoCoord& c);
    virtual void Ejecuta_API(uint32_t codigo, intptr_t palabra);

    // ---- the periodic work ----
    virtual void Actu_Pantalla();
    virtual void Comprobar_Alarmas();
    virtual void OnTimerBeat();
    // A global data field as a number; false when it has none.
    virtual bool Campo_Global(int campo, double& valor);
    // A global data field's whole value: in the user's units unless sin_convertir, with the unit's
    // name appended when con_unidad; false when the engine has none.
    virtual bool Val_Campo(int campo, TValCampo& valor, bool sin_convertir, bool con_unidad);
    // The receiver's last satellite sentences (its GSV group and its GSA, joined), whether it has a
    // fix and its horizontal dilution; false when there is no source record.
    virtual bool Sentencias_Satelites(DString& texto, bool& fijo, double& dilucion);
    // The guidance's lane picture of one lane character; null when it has none.
    virtual TDibIG* Dib_Carril(char16_t caracter);

    // ---- the map view ----
    virtual void Repinta(IDC& dc, const TRectIG& r, bool rapido);
    virtual void Raton(int tipo, int x, int y, int boton);
    virtual void Punto_Actual(int x, int y);
    // The viewer's tap hint goes once it has shown ms; true when it went.
    virtual bool Caduca_Pista(uint32_t ms);
    virtual bool Menu_Al_Tocar();
    virtual void Quita_Menu_Al_Tocar();
    virtual void ZoomWheel(int pasos, TPointIG p);
    // The map's context menu: the object at the view's current point selected, then the commands
    // for it.
    virtual void Menu_Contextual_Mapa(TVectorComandas& lista);
    virtual void PauseMovingMapCentering(bool pausa);
    virtual void SetPixelPosMobile(TPointIG a, TPointIG b);
    virtual bool Abre_Archivos(Vector<TStringNomFitx>& ficheros, TPointIG p);
    virtual void Carga_AutoOpen1(const char* fichero, int ancho, int alto, const DString& texto);
    virtual void Carga_AutoOpen2();
    virtual int Mensaje_Tiempo_Real(int tipo, void* registro);
    virtual void LeeNuevoPunto_NMEA(const char* sentencia);
    // The viewer's start-up thread (the second stage's map openings) has ended, or never ran.
    virtual bool Inicio_Terminado();
    // Whether work a paint's picture depends on runs in the background: the start-up thread, a slow
    // operation on the worker, map cells being read.
    virtual bool Trabajo_En_Fondo();
    // The NMEA sentences the first source's real-time thread has read and handled to the end.
    virtual uint32_t Sentencias_GPS_Tratadas();
    // Every paint reads the map zones it shows completely, with no loading in the background.
    virtual void Lecturas_Completas(bool si);

    // ---- the dialog pages' answers ----
    virtual void EndMessageBox(int boton);
    virtual void EndInputText(int resultado, const char* texto);
    virtual void EndLists(TElementoGPS* listado, int resultado, TElementoGPS* elegido);
    // Seconds as "ss" or "mm:ss" (hours, minutes and seconds each on or off).
    virtual DString FormateaTiempo(int segundos, bool horas, bool minutos, bool segs);
    // The current language's short name ("en", ...).
    virtual DString NomCurtIdioma2();
    // The user-interface languages: their count, the name of one (empty for a gap) and the change.
    virtual int GetIdioma_Count();
    virtual DString GetIdioma_Name(int idioma);
    virtual void CambiaIdioma(int idioma);

    // ---- the option, save and file pages ----
    virtual void EndAskRadio(int resultado, int indice);
    virtual void EndFileOpen(int resultado, const char* ruta, int tipo);
    // The data hub's saving: the elements saved automatically, the modified ones still to save,
    // and those of the list (false when one could not be written; the hub has said why).
    virtual bool Guarda_Elementos_autoguardar();
    virtual void GetElemParaGuardar(VectorP<TElementoGPS>& lista);
    virtual bool Guarda_Elementos(VectorP<TElementoGPS>& lista, bool preguntar);
    // The file request of a data field whose value is a file, from the file-format registry.
    virtual bool GetOpenDataCampo(int campo, TOpenFileNameQuorv& peticion);

    // ---- the list pages ----
    // The context-menu commands of a list page for its menu kind (0 engine lists, 4 the viewer's
    // data list) and element.
    virtual void Menu_Contextual_Lista(int tipo, TElementoGPS* e, TVectorComandas& lista);
    // Whether the engine still holds the element (a list's pick may outlive it).
    virtual bool IsElementKnown(const TElementoGPS* e);
    // The data hub's current element, which the element commands act on.
    virtual void Pon_Elemento_Actual(TElementoGPS* e);
    // The fleet object the viewer's data list shows (command 247); null without a hub.
    virtual TElementoGPS* Elemento_Flota();

    // ---- the user controls' engine data ----
    // A scale bar from p1 towards p2: the points moved to the bar's ends and its distance text;
    // false without a map view to measure.
    virtual bool Datos_Escala(TPointIG& p1, TPointIG& p2, DString& texto);
    // The name of the route or track the current mobile follows; false when none.
    virtual bool Nombre_Fichero_Actual(DString& nombre);
    // The element's attachments shown (engine command 150 on it).
    virtual void Abre_Adjuntos(TElementoGPS* e);
    // Whether the speed-camera bar is to be shown, and the viewer's record it paints from (null
    // without a viewer).
    virtual bool Barra_Radares_Visible();
    virtual const TSpeedGadgetKVX* Gadget_Velocidad();
    // The data hub the profile frames plot from; null without one.
    virtual TDatos_QuorvGPS* Datos();

    // ---- the map page ----
    virtual bool Navegacion_Activada();
    virtual bool ControlFlota_EsActivo();
    virtual bool IsOkToRepaint();
    virtual int RequieresOpenGL();
    virtual void CancelPowerOff(int p1, int p2);
    virtual void CancelMovingMap();
    // The view's current point (where the last press was), in the view's own coordinates.
    virtual TPointIG Punto_Cursor();
    // A data field's context menu.
    virtual void Menu_Contextual_Dato(TVectorComandas& lista, int campo);
    // One of the engine's command lists, in the order of the menu files (3 to 5 the toolbars of the
    // on-road, off-road and sea modes); null when not read.
    virtual TVectorComandas* Comandas_Menu(int i);
    // ---- the data tree and the property sheet ----
    // An element's context-menu commands for the menu flags (the pages' button bars).
    virtual void Menu_Contextual_Elemento(uint32_t flags, TElementoGPS* e, TVectorComandas& lista);
    // The data hub's current element; null without one.
    virtual TElementoGPS* Elemento_Actual();
    // The viewer's own element, the root of the whole data tree; null without a viewer.
    virtual TElementoGPS* Elemento_Visor();
    // The sheet's head: the element's information text and whether it has a previous and a next
    // sibling to step to; false when it has no siblings.
    virtual bool Siguientes_Info(TElementoGPS* e, DString& texto, bool& anterior, bool& siguiente);
    virtual TElementoGPS* Siguiente_Elem(TElementoGPS* e, int direccion);
    // A field written through the engine (with its name checks); false with the reason.
    virtual bool Modifica_Campo(TElementoGPS* e, int campo, TValCampo& valor, DString& error);
    virtual void EndProperties(TElementoGPS* e, int resultado);
    // Reads and clears the viewer's menu-refresh flag.
    virtual bool RefreshMenu();
    // The viewer's action of an element's field; true when it changed something.
    virtual bool Accion_Campo(TElementoGPS* e, int campo);
    // The settings element of an options-file section (empty: the whole file); null with the reason.
    virtual TElementoGPS* Config_Manager(int comanda, const char* seccion, DString& error);
    // ---- the menus and the application pages ----
    // The engine's main-menu list of a mode (0 on-road, 1 off-road, 2 sea); null when it has none.
    virtual TVectorComandas* Menu_Principal(int modo);
    // Whether a loaded map routes on roads.
    virtual bool Hay_Mapas_Rutables_OnRoad();
    // The display on or off through the hardware library; retener keeps it off against wake-ups.
    virtual void SetVideoPower(bool encendido, bool retener);
    // The operating system's version text from the hardware library; empty when none.
    virtual DString Version_Extra();
    // The geocode of a kind (0 the current position); false when there is none.
    virtual bool Geocode(TGeoCode& lugar, int tipo);
    // The viewer's map window state (0 the main map, 21 a page's own map).
    virtual void Estado_Visor(int estado);
    // A command run on an element through the viewer.
    virtual int EjecutaComanda_En(int comanda, TElementoGPS* e, const char* texto, int indice);
    // A document (a video) handed to the desktop's handler through the viewer; false when not.
    virtual bool ShellOpen(const char* fichero);
    // The geographic rectangle of the visible map at factor 1.0; false without a viewer or a view.
    virtual bool Rect_Visible(TRectCoord& r);
    // The Dropbox connection kept by the viewer across pages (without a viewer, by this object);
    // null until a login. Setting one hands it over.
    TClienteDropbox* Cliente_Dropbox();
    void Pon_Cliente_Dropbox(TClienteDropbox* cliente);

    // ---- the address search, the country chooser and the POI detail ----
    // Address to candidates (owned by the caller) with their total and the characters that may
    // follow the typed text; position to address (the trailing arguments passed on unread).
    virtual int Geocode_a_Coords(const TGeoCode& lugar, VectorP<TGeoCode>& resultados, int flags, int limite,
                                 DString& siguientes);
    virtual bool Coords_a_Geocode(const TPuntoCoord& p, float radio, TGeoCode& lugar, int tipo, uint16_t a = 0,
                                  float b = 0, float c = -1);
    virtual int GetAdvGeocodingCaps();
    virtual bool GetCountryList(Vector<DString>& nombres, int& elegido);
    // The address map's keyboard layouts for its country, as UTF-8.
    virtual DString GetCountryMapKeyboard();
    virtual bool SetDefaultCountry(const DString& pais);
    virtual bool ReCalcula_Coord_Geocode(TGeoCode& lugar);
    virtual void Moving_Map_Goto_Geocode(const TGeoCode& lugar);
    virtual void SetHomePosition(const TGeoCode& lugar, bool flag);
    virtual void EndAskGeoCode(int resultado, TGeoCode& lugar);
    virtual void ClearGeocodeCache();
    virtual bool Carga_Mapa_Vectorial_Routing(int a, const char* fichero);
    // The POIs near a place, of a category element or of a category number; the elements the
    // engine fills are not owned.
    virtual bool GetProximityPOIS(int flags, TElementoGPS* categoria, int tipo_referencia, const TGeoCode& referencia,
                                  const char* mapa, VectorP<TElementoGPS>& elementos, Vector<TGeoCode>& lugares);
    virtual bool GetProximityPOIS_Numero(int flags, int categoria, int tipo_referencia, const TGeoCode& referencia,
                                         const char* mapa, VectorP<TElementoGPS>& elementos, Vector<TGeoCode>& lugares);
    // A new element of the data hub's factory (2 a waypoint), owned by the caller.
    virtual TElementoGPS* CreaElementoGPS(int tipo, TElementoGPS* padre);
    // The data hub's collection of open waypoint files; null without a hub.
    virtual TElementoGPS* Ficheros_Balizas();

    // ---- the destination pages ----
    // The own destinations (kind 0, with the home) or the itinerary (kind 1); null without a hub.
    virtual TListaGeoCodes* GetMyDestinations(int tipo);
    // Saves the own destinations; false with the reason.
    virtual bool SaveMyDestinations(int tipo, DString& error);
    // The recent destinations, newest first; null without a hub.
    virtual TListaGeoCodes* GetListaBalizasHistorics();
    // The itinerary: its first stop taken from the current destination when empty; the background
    // timing of its stops restarted (cancelar false; an error text when it cannot) or cancelled;
    // the navigation along it (the routing map is made ready by Carga_Mapa_Vectorial_Routing, kind 3).
    virtual void PrepareItinerary();
    virtual void RefreshItinerary(bool cancelar, DString& error);
    virtual void Moving_Map_Goto_Itinerary();
    // The map pick: the geocode of the viewer's selected position, with its address (false when
    // none is selected).
    virtual bool GetSelectedPos(TGeoCode& lugar);
    // The route simulator: a drive routed between two places, which the engine keeps (false when no
    // route was found), and the two places of the last one (false when it holds none).
    virtual bool Simulate(TGeoCode& inicio, TGeoCode& fin);
    virtual bool GetLastSimulateGeocodes(TGeoCode& inicio, TGeoCode& fin);

  protected:
    TVisor_QuorvGPSPocket* Visor();

  private:
    TQuorvGPSEngineInterface interfaz_;
    std::unique_ptr<TClienteDropbox> dropbox_sin_visor_;
};
