// TZelnorApp: the application object. It owns the UI engine and the first two pages, carries the
// whole start-up (the UI engine and its window, every callback between the engine library, the UI
// engine and the application, the splash page whose timer drives the engine's later steps, the
// main page whose modal loop is the program's main loop) and the shut-down. Its virtual operations
// answer the engine's dialog callbacks, the UI command dispatcher and the theme operations.
// TZelnorAppWinCE is the windowed form the entry function creates.
//
// The engine is reached only through TAppEngine, the pages only through TAppPageFactory.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/shell/app_engine.h"
#include "app/shell/page_factory.h"
#include "base/strings/dstring.h"
#include "platform/window/ventana_ui.h"

class TPDAUIEngineWinCE;
class TPDAUIEngineElement;
class TPDAUIEngineElementPage;
class TPDAUIEngineCommand;
class TPDAUIEngineElementMenu;
class TVectorComandas;
class TPageMain;
class TPageSplash;
class TMonitorProc;
class TElementoGPS;
class TCallbackQuorv;
struct TOpenFileNameQuorv;

// The dispatcher's second parameter: a text for some commands, a number for others.
struct TUIArg {
    DString text;
    int32_t value = 0;
};

// Build identity the main program compares with the engine library's.
constexpr const char* kVersionPrograma = "_Version__2.3.8.g";
constexpr int kMascaraPrograma = 282;
constexpr const char* kClaseVentanaApp = "DOVUVOVUDAVOVURI";

// SIGINT or SIGTERM reached the window: the close runs (command 675) whatever the input lock.
constexpr uint32_t kMsgSenyalApp = plat::WM_APP + 20;
// The engine's continuous-painting mode (on when p1 is not 0), asked from any thread and set on the
// window's.
constexpr uint32_t kMsgRepintadoContinuo = plat::WM_APP + 21;

// What the entry function hands the application: the window back-end and its clock, the command
// line (UTF-8), the forced screen size of "--screen", and its own hooks into the main window (made,
// and a procedure that sees the window's messages before the application).
struct TOpcionesApp {
    plat::TOpcionesVentanaUI ventana;
    std::string linea;
    // The start-up text (a navigation link), UTF-8; the splash page hands it to the viewer.
    std::string texto_inicio;
    int ancho = 0;
    int alto = 0;
    // Paints read their maps completely, never in the background, and the view never paints on
    // continuously: a headless run's frames then show every map cell they cover, the same in
    // every run.
    bool lecturas_completas = false;
    // Nobody sits at the window (a headless replay): a box that would wait for its answer takes
    // the answer of a person who reads it and goes on.
    bool sin_persona = false;
    std::function<void(plat::TVentanaUI*)> ventana_creada;
    std::function<bool(uint32_t, intptr_t, intptr_t)> proc_extra;
};

class TZelnorApp {
  public:
    TZelnorApp(TAppEngine& engine, TAppPageFactory& factory, const TOpcionesApp& opciones);
    virtual ~TZelnorApp();
    TZelnorApp(const TZelnorApp&) = delete;
    TZelnorApp& operator=(const TZelnorApp&) = delete;

    // The services of the subsystems above the engine, installed before the engine starts and
    // removed after it is gone, in one order.
    static void Instala_Servicios(bool sin_sonido);
    static void Retira_Servicios();

    virtual bool Init();
    virtual bool InitEngine();
    virtual bool Run();
    virtual bool OnSlowProcess(TMonitorProc& monitor, const char* titulo, const char* texto, bool& cancela,
                               int modo, bool flag);
    virtual int ShowMessageBox(const char* texto, const char* titulo, int estilo, int cuenta, TCallbackQuorv* respuesta,
                               const char* comando);
    virtual int ShowProperties(TElementoGPS* e, int modo);
    // The engine's lists dialog: with flag 0x80 the data tree (0x10 any element, 0x1 OK shown, 0x4
    // the children option), else the list page.
    virtual int ShowLists(TElementoGPS* e, int flags, const char* titulo, const TTipoObjetoGPS* tipos = nullptr,
                          uint32_t menu = 0);
    // The engine's file request: shown modally with the request's wait flag (the answer goes into
    // the request), else pushed, answering through EndFileOpen.
    virtual int ShowFileOpen(TOpenFileNameQuorv& peticion);
    // The engine's text request: pushes the input page, which answers through EndInputText.
    virtual int ShowInputText(const char* titulo, const char* mensaje, const char* inicial, int modo, bool cierra_todo);
    virtual int ShowInputForElement(TPDAUIEngineElement* e);
    virtual int AskOptions(const char* titulo, const char* texto, const std::vector<DString>& opciones, int inicial);
    virtual int ShowComboList(TPDAUIEngineElement* combo);
    virtual int ShowContextMenu(TPDAUIEngineElement* menu);
    virtual bool ShowImage(const char* fichero, const char* texto, int modo);
    virtual bool ShowText(const char* texto, const char* titulo, int modo);
    // The engine's text view names a file: mode 1 shows the file's text (a file that cannot be read
    // shows nothing and answers false); any other mode closes the text viewers.
    bool ShowTextFile(const char* fichero, const char* titulo, int modo);
    virtual int AskGeocode(const char* titulo, int flags, const char* mapa);
    virtual bool ExecuteUICommand(int comanda, TPDAUIEngineCommand* registro, int indice, const DString& texto,
                                  const TUIArg& arg = TUIArg(), TPDAUIEngineElement* marco = nullptr);
    // Fills a menu or toolbar with one element per command of the list (a separator for 10), each
    // taking the container's look, its picture from the skin and its states from the viewer;
    // sub-lists become hidden sub-menus. With inserta the elements go in front. A separator right
    // after another or ending the list is hidden.
    virtual void BuildCommandItems(TPDAUIEngineElementMenu* contenedor, const TVectorComandas& lista, int profundidad,
                                   const char* comando, int valor, int valor2, const DString& texto3, bool inserta);
    // Asks the viewer again for the states of the container's command items (cambiado is set when
    // one's visibility changed), rebuilds the recent-files sub-menu and the 3D view's picture.
    virtual void BuildRecentFilesMenu(TPDAUIEngineElementMenu* contenedor, bool& cambiado);
    virtual bool ApplySkinTheme();
    virtual bool ChangeUITheme(const char* tema);
    virtual bool RefreshScreen();
    virtual void OnModalExit() = 0;
    virtual DString SplashImagePath();

    // ---- callbacks of the engine and of the UI engine ----
    void OnUICommandHook(const DString& comando, DString& salida, int valor, uint8_t& atendido);
    void BroadcastDataModified();
    // Commands 129 and 276: the profile or the driving mode changed under a busy box; the viewer's result.
    bool Cambia_Perfil(int comanda, const DString& texto, int indice);
    // The engine reads its menu lists again, which frees every item and sub-list they held; the open
    // pages then build what they show from the new ones (Menus_Cambiados).
    void Recarga_Menus();
    // After the engine's menu lists changed in place: every open page hears "menusReloaded".
    void Menus_Cambiados();
    void OnInvalidate(bool inmediato);
    void OnRefreshChecks();
    void OnSelectionChanged();
    void OnDataModified();
    void OnExecuteCommand(int comanda, const char* texto);
    void OnLanguageChanged();
    void OnSaveWindowPlacement(int modo, int x, int y, int w, int h);
    void OnScreenOrientationChanged(int grados);
    // Command 550: the screen saved as the first free "screenshot-N.png" of the data folder.
    bool Captura_Pantalla();
    // Before a power warning's box: the device woken and the skin's "soundMessageBox.wav".
    void Aviso_Sonoro();
    // Pushes the lock page in a mode with the lock command's texts.
    void Empuja_Bloqueo(int modo, const DString& texto, const DString& segundo, const TUIArg& arg);
    // The exit request: fonts released once, every modal loop ends.
    void RequestExit();
    // The engine's continuous painting on or off (never in a headless run); window thread only.
    void Repintado_Continuo(bool on);

    // ---- the periodic checks ----
    void UpdateAutoNightMode();
    void UpdateBatteryState();

    // The 24 engine callbacks, registered; silenced again before the UI engine goes.
    void Registra_Callbacks_Engine();
    void Silencia_Callbacks_Engine();
    // The build check, which runs Inicializa1 when the builds agree.
    static bool CheckEngineCompatibility(TAppEngine& engine, DString& error);
    // No updater exists on this platform: false, logged once.
    static bool LaunchUpdaterIfPresent(TZelnorApp& app, const std::string& linea);

    // Runs the function on the UI thread and waits (at once when already on it).
    void En_Hilo_UI(void (*f)(void*), void* dato);
    // The window's messages the application serves before the UI engine: 5702, the real-time and
    // viewer messages (whose parameters carry pointers), the external channel's requests, SIGINT and
    // SIGTERM, and the close button.
    bool Proc_Previo(uint32_t mensaje, intptr_t p1, intptr_t p2);

    TAppEngine& Engine() { return engine_; }
    TAppPageFactory& Factory() { return factory_; }
    TPDAUIEngineWinCE* UI() { return ui_.get(); }
    TPageMain* MainPage() { return main_.get(); }
    TPageSplash* Splash() { return splash_.get(); }
    const DString& Version() const { return version_; }
    const std::string& Linea() const { return opciones_.linea; }
    const DString& ArgInicio() const { return arg_inicio_; }
    DString TemaForzado();
    bool Noche() const { return noche_ != 0; }
    bool Sin_Repintado_Continuo() const { return opciones_.lecturas_completas; }
    void Pon_Sin_Persona(bool sin) { opciones_.sin_persona = sin; }
    bool En_Hilo_Ventana() const;
    int Veces_InitEngine() const { return veces_init_engine_; }
    // The engine's start-up went through (InitEngine answered true).
    bool Engine_Listo() const { return engine_listo_; }

  protected:
    // Gives the command to every open page, bottom first.
    void A_Todas_Las_Paginas(const char* comando);
    // The UI engine and its window; false when the window cannot be made.
    bool Crea_UI(int modo, float escala, int ancho, int alto, const DString& splash);
    void Rellena_Callbacks_UI();

    TAppEngine& engine_;
    TAppPageFactory& factory_;
    TOpcionesApp opciones_;
    std::unique_ptr<TPDAUIEngineWinCE> ui_;
    std::unique_ptr<TPageMain> main_;
    std::unique_ptr<TPageSplash> splash_;
    // The private temporary folder this application made (a relative "Temporal" setting), removed
    // with it; empty when none was made.
    std::string temporal_privada_;
    DString version_;
    std::mutex mtx_tema_;
    DString tema_forzado_;
    DString arg_inicio_;
    uint8_t noche_ = 0;
    uint8_t sondeo_rapido_ = 0;
    uint8_t externa_ = 0;
    uint8_t bateria_baja_ = 0;
    unsigned ultima_alerta_ = 0;
    unsigned ultima_noche_ = 0;
    unsigned ultima_bateria_ = 0;
    int orientacion_previa_ = 0;
    int veces_init_engine_ = 0;
    bool callbacks_engine_ = false;
    bool engine_listo_ = false;
    uint64_t hilo_ui_ = 0;
};

class TZelnorAppWinCE : public TZelnorApp {
  public:
    using TZelnorApp::TZelnorApp;
    bool Init() override;
    void OnModalExit() override {}
};

// The application while one exists (signal handlers and the engine's window hooks reach it).
TZelnorApp* App_Actual();

// A hook's or dispatcher's command text "QuorvEngCommand:N[,text]": the number (decimal digits
// within int32) and the text; false when the text is not such a command or its number is bad.
bool Lee_Comanda_Engine(const char* texto, int32_t& numero, DString& parametro, bool& es_comanda);
