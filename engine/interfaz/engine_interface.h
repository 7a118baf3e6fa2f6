// TQuorvGPSEngineInterface: the engine's front door. The main program embeds one and drives the
// engine through it: construct, Inicializa0, Inicializa2_hWnd, Inicializa (the compatibility
// handshake, which runs Inicializa1), Inicializa2, the host callbacks and the command vectors,
// OnTimerBeat for as long as the program runs, Close, destroy. The engine-wide globals are made by
// the constructor (the library's load) and released by the destructor, so a second interface starts
// the engine again. Everything runs on the main window's thread.
#pragma once
#include <cstdint>

#include "base/dates/temps.h"
#include "base/strings/dstring.h"
#include "engine/engine_library.h"
#include "engine/hooks/datos_engine.h"
#include "engine/hooks/visor_engine.h"
#include "engine/interfaz/callbacks_host.h"
#include "settings/config/config.h"

class TRegistraGPS;
class TVectorComandas;
class TUnidades;
class TBaliza;
class TDatos_QuorvGPS;
class TDibIG;
class TGeoCode;
class TListaGeoCodes;
struct TValCampo;

// The build-option mask both sides must agree on.
constexpr int kMaskDefineEngine = 282;

// The order the command vectors are read in: the single-layout menus, then the others, then the keys.
constexpr int kOrdenMenusEngine[7] = {3, 4, 5, 0, 1, 2, 6};

// The five structure sizes of the handshake, in its order.
enum : int { TAM_DATOS, TAM_VISOR, TAM_ENGINEINTERFACE, TAM_TEMPS_UTC, TAM_CONFIG, kNumTamanyosEngine };

class TQuorvGPSEngineInterface {
  public:
    TQuorvGPSEngineInterface();
    ~TQuorvGPSEngineInterface();
    TQuorvGPSEngineInterface(const TQuorvGPSEngineInterface&) = delete;
    TQuorvGPSEngineInterface& operator=(const TQuorvGPSEngineInterface&) = delete;

    // Before any window: code page, log, settings, folders, automatic night mode.
    void Inicializa0();
    // The main window (also the dialog owner), the module instance and the viewer's window.
    void Inicializa2_hWnd(plat::TVentanaUI* principal, void* instancia, plat::TVentanaUI* ventana_visor);
    // Before the main window goes: nothing of the engine posts to it after this returns.
    void Suelta_Ventana_Principal();
    // Compiled on the caller's side: its own sizes, mask and version against the engine's. The sizes
    // are those of the hub class and of the viewer class the caller runs (the bare root viewer
    // unless it installs another), which must be complete where this is called.
    template <class Datos = TDatos_QuorvGPS>
    bool Inicializa(DString& error, uint32_t tamanyo_visor = static_cast<uint32_t>(sizeof(TVisorRaiz))) {
        const uint32_t t[kNumTamanyosEngine] = {
            static_cast<uint32_t>(sizeof(Datos)), tamanyo_visor,
            static_cast<uint32_t>(sizeof(TQuorvGPSEngineInterface)), static_cast<uint32_t>(sizeof(TTempsUTC)),
            static_cast<uint32_t>(sizeof(TConfig))};
        return Inicializa_Compatible(t, kMaskDefineEngine, QUORV_ENGINE_VERSION, error);
    }
    // The handshake's comparison against what the caller was built with, then Inicializa1.
    bool Inicializa_Compatible(const uint32_t tamanyos[kNumTamanyosEngine], int mask, const char* version,
                               DString& error);
    // Code pages, downloads, hardware library, language, datums, projections, colours, time zone,
    // viewer and hub, resources library.
    bool Inicializa1(DString& error);
    // Plug-ins, protocols, the PNG plug-in's presence and the raster cache's size.
    bool Inicializa2(DString& error);
    void InitPlugIns();
    void OnTimerBeat();
    // Releases the device resources; the flag has no effect.
    void Close(bool forzado = false);

    // The seven command vectors read again, in the main program's order.
    void ReloadMenus();

    void RegistraGPS2(DString texto, bool hora);
    void Log(const char* texto, bool hora);

    IVisorEngine* Visor() const { return visor_; }
    IDatosEngine* Datos() const { return datos_; }
    uint32_t Tamanyo_Registrado(int i) const { return tamanyos_[i]; }
    TVectorComandas* Comandas(int i) const { return comandas_[i]; }
    TCallbacksHost& Callbacks() { return callbacks_; }

    // ---- the host callbacks and the dialog answers ----
    // The pair also goes to the data hub, whose message boxes and the element code's questions it
    // then shows (engine_operaciones.cpp).
    void SetCallbackMessageBox(TCallbackMessageBox f, void* c);
    void SetCallbackProperties(TCallbackProperties f, void* c) { callbacks_.SetCallbackProperties(f, c); }
    void SetCallbackListas(TCallbackListas f, void* c) { callbacks_.SetCallbackListas(f, c); }
    void SetCallbackFileOpen(TCallbackFileOpen f, void* c) { callbacks_.SetCallbackFileOpen(f, c); }
    void SetCallbackInputText(TCallbackInputText f, void* c) { callbacks_.SetCallbackInputText(f, c); }
    void SetCallbackAskRadio(TCallbackAskRadio f, void* c) { callbacks_.SetCallbackAskRadio(f, c); }
    void SetCallbackAskGeoCode(TCallbackAskGeoCode f, void* c) { callbacks_.SetCallbackAskGeoCode(f, c); }
    void SetCallbackActuChecks(TCallbackSimple f, void* c) { callbacks_.SetCallbackActuChecks(f, c); }
    void SetCallbackObjetoSelecc(TCallbackSimple f, void* c) { callbacks_.SetCallbackObjetoSelecc(f, c); }
    void SetCallbackActuScreen(TCallbackSimple f, void* c) { callbacks_.SetCallbackActuScreen(f, c); }
    void SetCallbackInvalidate(TCallbackInvalidate f, void* c) { callbacks_.SetCallbackInvalidate(f, c); }
    void SetCallbackDatosModif(TCallbackDatosModif f, void* c) { callbacks_.SetCallbackDatosModif(f, c); }
    void SetCallbackQuit(TCallbackSimple f, void* c) { callbacks_.SetCallbackQuit(f, c); }
    void SetCallbackClosePage(TCallbackClosePage f, void* c) { callbacks_.SetCallbackClosePage(f, c); }
    void SetCallbackFotoViews(TCallbackFotoViews f, void* c) { callbacks_.SetCallbackFotoViews(f, c); }
    void SetCallbackTextViews(TCallbackTextViews f, void* c) { callbacks_.SetCallbackTextViews(f, c); }
    void SetCallbackSkinChanged(TCallbackSimple f, void* c) { callbacks_.SetCallbackSkinChanged(f, c); }
    void SetCallbackLanguageChanged(TCallbackSimple f, void* c) {
        callbacks_.SetCallbackLanguageChanged(f, c);
    }
    void SetCallbackGetUIEngineMemoryUsed(TCallbackMemoriaUI f, void* c) {
        callbacks_.SetCallbackGetUIEngineMemoryUsed(f, c);
    }
    void SetCallBackChangeUITheme(TCallbackTemaUI f, void* c) { callbacks_.SetCallBackChangeUITheme(f, c); }
    void SetCallBackEjecutaComanda(TCallbackEjecutaComanda f, void* c) {
        callbacks_.SetCallBackEjecutaComanda(f, c);
    }
    void SetCallBackCPU100mode(TCallbackCPU100 f, void* c) { callbacks_.SetCallBackCPU100mode(f, c); }
    void SetCallBackZoomToItModal(TCallbackSimple f, void* c) { callbacks_.SetCallBackZoomToItModal(f, c); }
    void SetCallBackWakeUp(TCallbackWakeUp f, void* c) { callbacks_.SetCallBackWakeUp(f, c); }
    void EndMessageBox(int boton) { callbacks_.EndMessageBox(boton); }
    void EndInputText(int resultado, const char* texto) { callbacks_.EndInputText(resultado, texto); }
    void EndAskRadio(int resultado, int indice) { callbacks_.EndAskRadio(resultado, indice); }
    void EndAskGeoCode(int resultado, TGeoCode& lugar) { callbacks_.EndAskGeoCode(resultado, lugar); }
    void EndProperties(TElementoGPS* e, int resultado) { callbacks_.EndProperties(e, resultado); }
    void EndLists(TElementoGPS* l, int resultado, TElementoGPS* elegido) {
        callbacks_.EndLists(l, resultado, elegido);
    }
    void EndFileOpen(int resultado, const char* ruta, int tipo) {
        callbacks_.EndFileOpen(resultado, ruta, tipo);
    }

    // ==== the operations of the main program's pages (engine_operaciones.cpp) ======================
    // They forward to the viewer, the data hub and its fleet, the sound thread, the language
    // definition and the hardware library; each does nothing (or answers none) where its target is
    // missing. The current mobile is the fleet's current one, else its own. List kinds: 1 the
    // itinerary, any other the own destinations.

    // ---- positions, geocodes and destinations ----
    float GetDemoraCoords(const TPuntoCoord& a, const TPuntoCoord& b);
    void GetPointByCourseAndDistance(const TPuntoCoord& inicio, TPuntoCoord& out, double rumbo,
                                     double distancia);
    void GetStringCoords(DString& formato, DString& etiqueta_x, DString& etiqueta_y, DString& x, DString& y);
    void GetCoords(float& longitud, float& latitud);
    // Kinds 0 the current position, 4 the newest past destination, 5 home, 6 the current destination.
    bool GetGeocode(TGeoCode& lugar, int32_t tipo);
    TGeoCode* GetHomeGeocode();
    void SetHomePosition(const TGeoCode& lugar, bool flag);
    bool ReCalcula_Coord_Geocode(TGeoCode& lugar);
    TListaGeoCodes* GetListaBalizasHistorics();
    TListaGeoCodes* GetMyDestinations(int tipo);
    // Saves the own destinations whatever the kind; false when they were never loaded.
    bool SaveMyDestinations(int tipo, DString& error);
    void Moving_Map_Goto_Geocode(const TGeoCode& lugar);
    void Moving_Map_Goto_Waypoint(TBaliza& baliza);
    bool GetProximityPOIS(int tipo, TElementoGPS* elemento, int a, const TGeoCode& lugar, const char* texto,
                          VectorP<TElementoGPS>& elementos, Vector<TGeoCode>& lugares);
    bool GetProximityPOIS(int tipo, int a, int capa, int b, int c, const TGeoCode& lugar, const char* texto,
                          VectorP<TElementoGPS>& elementos, Vector<TGeoCode>& lugares);
    void ClearGeocodeCache();
    bool HayMapasGeocodes();
    bool HayMapasRutablesOnRoad();
    int GetAdvGeocodingCaps();
    // Address to positions (the candidates and the letters that may follow) and position to
    // address, through the hub; 0 or false without one. The last three arguments of the reverse
    // search are passed on unread.
    int Geocode_a_Coords(const TGeoCode& lugar, VectorP<TGeoCode>& resultados, int flags, int limite,
                         DString& siguientes);
    bool Coords_a_Geocode(const TPuntoCoord& p, float radio, TGeoCode& lugar, int tipo, uint16_t, float, float);

    // ---- itinerary, navigation and simulation ----
    void PrepareItinerary();
    void Moving_Map_Goto_Itinerary();
    // Refreshes the itinerary list and starts timing its stops on the hub's itinerary thread, or
    // only cancels a running calculation.
    void RefreshItinerary(int tipo, DString& error, bool solo_cancelar);
    void RecalculaRutaRouting();
    bool Simulate(TGeoCode& inicio, TGeoCode& destino);
    bool GetLastSimulateGeocodes(TGeoCode& inicio, TGeoCode& destino);
    bool Navegacion_Activada();
    bool CurrentFileName(DString& nombre);
    bool ControlFlota_EsActivo();
    bool GetStaticNavigation();
    bool SetStaticNavigation(bool activa);
    bool ReconnectGPS();
    bool Carga_Mapa_Vectorial_Routing(int a, const char* fichero);
    bool SpeedRadarBar_Visible();

    // ---- elements and fields ----
    bool Retorna_Val_Campo_Global(TEnumCampo campo, TValCampo& valor, bool sin_convertir, bool con_unidad);
    bool Modifica_Campo_Global3(TElementoGPS* e, TEnumCampo campo, TValCampo& valor, DString& error);
    TElementoGPS* ElementoGPS_Siguiente_Elem(TElementoGPS* e, int direccion);
    bool ElementoGPS_Siguientes_Info(TElementoGPS* e, DString& texto, bool& anterior, bool& siguiente);
    void GetContextMenuMapa(TVectorComandas& comandas, EFlagsContextMenuElemGPS flags, TElementoGPS* e);
    void GetContextMenuPolivData(TVectorComandas& comandas, TEnumCampo campo);
    bool Abre_Archivos(Vector<TStringNomFitx>& ficheros, TPointIG* punto, bool flag);
    // The file request of a field whose value is a file: the initial folder, the filter and the
    // preselected type of the field's registry category, with no per-type folders. False, the
    // request untouched, for a category the registry does not know.
    bool GetOpenDataCampo(TEnumCampo campo, TOpenFileNameQuorv& peticion);

    // ---- sound ----
    bool GetSoundMute();
    void SetSoundMute(bool mudo);
    int GetSoundVolume();
    void SetSoundVolume(int volumen);
    void PlaySoundW(const Vector<TStringNomFitx>& ficheros, bool flag, int tipo);

    // ---- screen, brightness and device ----
    int GetBrightness();
    void SetBrightness(int brillo);
    void SetVideoPower(bool encendido, bool retener);
    // True while the video power is held; else the hardware's answer, and true without the entry:
    // the display is on here, and closing the window quits only on true.
    bool SetVideoPowerOnIfOff();
    bool WakeUpClick();
    void GoToSleep();
    void GetExtraVersionInfo(DString& texto);
    void Actu_Pantalla();
    void SD_Changed(bool quitada);
    // Nothing to cancel: no power-off is scheduled on this system.
    void CancelPowerOff(int, int) {}

    // ---- languages, countries and keyboards ----
    int GetIdioma_Count();
    DString GetIdioma_Name(int idioma);
    void CambiaIdioma(int idioma);
    int GetIdioma_IsRightToLeft();
    const char* Get_Idioma_GPS(int linea);
    const char* Get_Idioma_Menu(int linea);
    const char* Get_Idioma_Movingmap(int linea);
    void Sustituye_Id_Idioma(DString& texto);
    const char* NomCurtIdioma2();
    int GetIdioma_Codepage();
    int IsCodePage_RigtToLeft(int codepage);
    const char16_t* GetCountryKeyboard();
    const char16_t* GetCountryMapKeyboard();
    bool GetCountryList(Vector<DString>& nombres, int& elegido);
    bool SetDefaultCountry(const DString& pais);

    // ---- map view, scale and 3D ----
    void ZoomWheel(int pasos, TPointIG punto);
    // A scale bar from p1 towards p2: the end point moved so that the bar is a round length.
    bool DatosEscala(TPointIG& p1, TPointIG& p2, DString& unidad, double& longitud);
    double GetEscalaMPix();
    void SetPixelPosMobile(TPointIG a, TPointIG b);
    bool IsOkToRepaint();
    void PauseMovingMapCentering(bool pausa);
    bool GetLastCoordClick(TPuntoCoord& p);
    void CursorFlechas_KeyUp(int tecla);
    void CursorFlechas_Click();
    int Get3DMode();
    bool IsReal3DPosible();
    void Set3DMode(int modo);
    int RequieresOpenGL();
    // The lane picture of a guidance character; null when none.
    TDibIG* GetDibLaneInfoChar(char16_t caracter);
    TDibIG* CacheBMP_Carga_DIB_nomfitx(const char* fichero);
    void FormateaTiempo(int segundos, bool horas, bool minutos, bool segs, DString& texto);
    // The seven command vectors back to their built-in defaults, in the reading order.
    void ResetMenus();
    // Checks the field alarms against the current mobile, sounding those that hold.
    void Comprobar_Alarmas();

  private:
    static int CalcMaskDefineC() { return kMaskDefineEngine; }
    static const char* GetVersionAppDll() { return QUORV_ENGINE_VERSION; }
    void Vision_Nocturna_Automatica();

    IVisorEngine* visor_ = nullptr;
    IDatosEngine* datos_ = nullptr;
    TConfig* config_ = nullptr;
    TRegistraGPS* log_ = nullptr;
    TVectorComandas* comandas_[7] = {};
    TUnidades* unidades_ = nullptr;
    uint32_t tamanyos_[kNumTamanyosEngine] = {};
    bool video_power_hold_ = false;
    plat::TVentanaUI* ventana_visor_ = nullptr;
    TCallbacksHost callbacks_;
    // How far the start has gone, for what the destructor undoes: 1 the subsystems above the
    // settings started (Inicializa0), 2 code pages and downloads (Inicializa1).
    int etapa_ = 0;
};

// The interface while one exists (engine code without one at hand reaches the viewer and hub by it).
TQuorvGPSEngineInterface* EngineInterface();
// The host's callbacks of that interface; null without one.
TCallbacksHost* CallbacksEngine();
// The main window, the module instance and the dialog-owner window (Inicializa2_hWnd); null before.
plat::TVentanaUI* Ventana_Principal_Engine();
void* Instancia_Engine();
plat::TVentanaUI* Ventana_Dialogos_Engine();
void Pon_Ventana_Dialogos_Engine(plat::TVentanaUI* v);
// The resources library's handle; null when not loaded.
void* Libreria_Recursos_Engine();
