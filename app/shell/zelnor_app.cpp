/*
 * Connects the engine and the UI engine: it creates the window, installs the services and hooks
 * between the two, runs the splash and main pages, and turns numbered commands into pages or
 * engine calls. Start-up is made of Init, InitEngine and Run; the destructor takes it down in a
 * fixed order. Engine callbacks can arrive on other threads, so notices are moved to the window's
 * thread or posted as text commands, which come back through OnUICommandHook into
 * ExecuteUICommand. Dialogs are either pushed, answering later, or modal, returning their result
 * at once.
 */
#include "app/shell/zelnor_app.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/pages/destinations/geocode_resultado.h"
#include "app/pages/destinations/page_choose_with_map.h"
#include "app/pages/ruta_menu.h"
#include "app/dialogs/page_file_open.h"
#include "app/dialogs/page_input_box.h"
#include "app/dialogs/page_input_options.h"
#include "app/dialogs/page_listas.h"
#include "app/dialogs/page_loading.h"
#include "app/dialogs/page_login.h"
#include "app/dialogs/page_message_box.h"
#include "app/dialogs/page_viewers.h"
#include "app/controls/fabrica_controles.h"
#include "app/dialogs/elige_track.h"
#include "app/dialogs/pregunta_envio.h"
#include "app/pages/data/page_arbol_datos.h"
#include "app/pages/data/page_properties.h"
#include "app/pages/page_main.h"
#include "app/pages/page_map.h"
#include "app/pages/page_avisos.h"
#include "app/pages/page_show_in_map.h"
#include "app/pages/page_satellites.h"
#include "app/pages/page_status.h"
#include "app/pages/page_volume.h"
#include "app/pages/page_splash.h"
#include "app/shell/listas_campos.h"
#include "app/pages/panels/page_polivalent_data.h"
#include "app/pages/panels/page_polivalent_data_selector.h"
#include "app/pages/panels/page_selectores_campo.h"
#include "base/files/fichero_kvx.h"
#include "base/monitors/monitor_proc.h"
#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "comms/garmin/protocolo_garmin.h"
#include "comms/gps/error_pr.h"
#include "comms/gps/evento_ventana.h"
#include "comms/gps/protocolo.h"
#include "comms/online/envio_mlp.h"
#include "comms/threads/comunicacion_gps.h"
#include "comms/threads/servicios_comms.h"
#include "comms/threads/thread_tiempo_real.h"
#include "tracks/vol_gps.h"
#include "elements/campos/val_campo.h"
#include "elements/geocode/geocode.h"
#include "engine/canal/instancia_unica.h"
#include "engine/canal/peticiones_api.h"
#include "engine/datos/datos_engine_hub.h"
#include "engine/datos/datos_quorvgps.h"
#include "settings/commands/comandas.h"
#include "engine/dispositivo/pocket_sh.h"
#include "maps/vector/servicios_vector.h"
#include "platform/files.h"
#include "platform/tarjetas.h"
#include "routing/servicios/servicios_routing.h"
#include "routing/sound/servicios_sonido.h"
#include "settings/config/carpetas_usadas.h"
#include "settings/config/config.h"
#include "settings/lang/idioma_def.h"
#include "graphics/pictures/dib_format.h"
#include "ui/elements/menu/menu.h"
#include "ui/elements/registro_elementos.h"
#include "ui/elements/text/textbox.h"
#include "ui/engine/window/ui_engine_wince.h"
#include "viewer/view/idc_quorvgps.h"
#include "viewer/visor/visor_inicio.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// Hooks that get no user pointer, such as Invalida_Ventana and Caja_Idioma, find the application
// here. The constructor sets it and the destructor clears it, so those hooks have to test it for
// null.
TZelnorApp* g_app = nullptr;
// True when Instala_Servicios put in the data factory itself. Retira_Servicios then takes it out
// again; a factory that was there before is left in place.
bool g_hub_propio = false;

TZelnorApp* App(void* u) {
    return static_cast<TZelnorApp*>(u);
}

// The thread's id is turned into a plain number, so that the window's thread can be stored and
// compared with ==.
uint64_t Hilo_Actual() {
    return static_cast<uint64_t>(pthread_self());
}

constexpr const char* kPrefijoComanda = "QuorvEngCommand:";
// The length of kPrefijoComanda without its terminator. The two have to change together, since
// Lee_Comanda_Engine both compares and skips this many characters.
constexpr size_t kLargoPrefijo = 16;
constexpr const char* kDatosModificados = "quorvEngine_datosModificados";
constexpr const char* kObjetoSeleccionado = "quorvEngine_cambiadoObjetoSeleccionado";
constexpr intptr_t kAvisoError = 1;  // message 5202's code for an error record

// Commands the application answers itself.
enum : int {
    kCmdModoVentana = 128,
    kCmdAyudaRoadbook = 198,
    kCmdQuitaCampo = 240,
    kCmdPaneles = 193,
    kCmdEditorPaneles = 230,
    kCmdEligeCampo = 2464,
    kCmdSatelites = 232,
    kCmdEstado = 600,
    kCmdSubeVolumen = 2434,
    kCmdBajaVolumen = 2435,
    kCmdCaptura = 550,
    kCmdLogin = 545,
    kCmdZoomModal = 157,
    kCmdAplicaTema = 169,
    kCmdPreguntaSalir = 506,
    kCmdBloqueo = 548,
    kCmdBateriaBaja = 671,
    kCmdSinCorriente = 672,
    kCmdApagado = 673,
    kCmdApagadoBateria = 674,
    kCmdSalir = 675,
    kCmdIdioma = 199,
    kCmdListaDatos = 247,
    kCmdGuardarFicheros = 502,
    kCmdGuardarYCerrar = 503,
    kCmdDesenchufado = 680,
    kCmdPropiedades = 151,
    // The sheet of the current element too: a map's, a waypoint's, a track's ("Information") and a
    // route's menu entries.
    kCmdCierraMapaPropiedades = 354,
    kCmdPropiedadesBaliza = 451,
    kCmdInformacionTrack = 751,
    kCmdListaRutasPropiedades = 851,
    // The active map's sheet.
    kCmdInformacionMapa = 359,
    kCmdAjustes = 501,
    kCmdArbolVisor = 126,
    kCmdArbolBalizas = 405,
    kCmdArbolTracks = 702,
    kCmdArbolRutas = 802,
    kCmdMenu = 12,
    kCmdMenuRuta = 3001,
    kCmdEstadoUI = 577,
    kCmdAcercaDe = 1504,
    kCmdBloqueoConmuta = 547,
    kCmdBloqueoApaga = 549,
    kCmdBloqueoPropio = 551,
    kCmdVerEnMapa = 123,
    kCmdVerCasa = 185,
    kCmdMisDestinos = 367,
    kCmdFavoritos = 274,
    kCmdRecientes = 273,
    kCmdGestorDestinos = 2519,
    kCmdItinerario = 2465,
    kCmdRumboDistancia = 2470,
    kCmdEligeEnMapa = 275,
    kCmdCasaEnMapa = 279,
    kCmdDondeEstoy = 188,
    kCmdGraficaTrack = 755,
    kCmdGraficaRuta = 865,
    kCmdTeclas = 546,
    kCmdBarraHerramientas = 508,
    kCmdSkins = 147,
    kCmdDescargaDatos = 682,
    kCmdTienda = 196,
    kCmdIrADireccion = 272,
    kCmdCasaPorDireccion = 278,
    kCmdSimulador = 807,
    kCmdPOIsPorCategorias = 2463,
    kCmdPOIsDeMapa = 2508,
    kCmdPOIsPorNombre = 2528,
    kCmdAtras = 11,
    kCmdVistaDatos = 115,
    kCmdPantallaCompletaSuave = 136,
    kCmdCalibra = 183,
    kCmdRota = 184,
    kCmdAjustesBrillo = 187,
    kCmdAjustesSonido = 562,
    kCmdAjustesAutonomia = 596,
    kCmdAjustesUnidades = 561,
    kCmdAjustesGPS = 1013,
    kCmdEscala = 194,
    kCmdTeclado = 197,
    kCmdNuevaBaliza = 205,
    kCmdIrACasa = 271,
    kCmdRejilla = 312,
    kCmdMinimiza = 564,
    kCmdReiniciaMenus = 595,
    kCmdReiniciaMenusSolo = 612,
    kCmdListaElemento = 870,
    kCmdFavoritoCursor = 1101,
    kCmdTarjeta = 2611,
    kCmdPerfil = 129,
    kCmdModoRuta = 276,
};

// The device-removal-complete code of a storage card change.
constexpr int kTarjetaQuitada = 32772;

// The storage cards: the removable media mounted for the user.
void Tarjetas_Montadas(Vector<DString>& tarjetas) {
    std::vector<std::string> t;
    plat::Lista_Tarjetas(t);
    for (const std::string& s : t) tarjetas.Anyade(DString(s.c_str()));
}

// A posted message the window dropped unrun: what its parameters carry is freed.
void Descarta_Mensaje(void*, const plat::TMensaje& m) {
    // Follows the cases of Proc_Previo: a real-time message is taken to own memory when p1 is the
    // error code, and a state message carries its text in p1. A new message that owns memory needs
    // a branch in both places.
    if (m.mensaje == static_cast<uint32_t>(kMsgTiempoReal) && m.p1 == kAvisoError) Libera_Aviso_Error(m.p2);
    else if (m.mensaje == static_cast<uint32_t>(kMsgEstado)) Libera_Texto_Mensaje(reinterpret_cast<char*>(m.p1));
}

// ---- the installs of the UI engine's lower hooks --------------------------------------------------

void Invalida_Ventana(plat::TVentana*, bool actualiza) {
    TZelnorApp* a = g_app;
    // A repaint can be asked for before the UI engine exists or after it has gone.
    if (!a || !a->UI()) return;
    // Off the window's thread only the invalidation is posted: the window paints it on its own
    // thread, and a headless run's clock moves only with the window's own paints.
    a->UI()->Repaint(actualiza && a->En_Hilo_Ventana() ? 1 : 0);
}

void Caja_Idioma(void*, const char* texto, const char* caption) {
    TZelnorApp* a = g_app;
    if (a && a->UI()) a->UI()->ShowErrorMessage(DString(texto ? texto : ""), DString(caption ? caption : ""));
}

void Init_Dialog_Shell(plat::TVentanaUI* v, int flags) {
    TInicioDialogo d;
    d.dialogo = v;
    d.flags = static_cast<uint32_t>(flags);
    PocketSH_InitDialog(d);
}

// Without the device's shell, PocketSH_FullScreen shows the window full screen whatever the flags;
// only flags that hide the task bar (0x2) ask for that, so a windowed mode stays a window.
void Full_Screen_Shell(plat::TVentanaUI* v, int flags) {
    constexpr int kOcultaBarra = 0x2;
    if (PocketSH_Init().SHFullScreen || (flags & kOcultaBarra)) PocketSH_FullScreen(v, static_cast<uint32_t>(flags));
}

// Of static lifetime, because SetShellVentanaUI is given its address; the destructor takes it back
// with null.
const TShellVentanaUI kShellApp{Init_Dialog_Shell, Full_Screen_Shell};

bool Proceso_Lento(void* host, TMonitorProc& monitor, const char* mensaje, const char* caption, bool& abandona,
                   EModoProcesosLentos modo, bool texto_largo) {
    // The hook hands over the message before the title, while OnSlowProcess takes the title first,
    // so the two change places here.
    return App(host)->OnSlowProcess(monitor, caption, mensaje, abandona, static_cast<int>(modo), texto_largo);
}

// Serves as message box both for the slow operations and for the engine interface. No return
// command is passed, so a pushed box answers the engine and not the page beneath it.
int Caja_Engine(void* host, const char* texto, const char* titulo, int estilo, int cuenta, TCallbackQuorv* r) {
    return App(host)->ShowMessageBox(texto, titulo, estilo, cuenta, r, nullptr);
}

// The routing profile's slot of a text setting kept one word per profile, separated by "|".
DString Palabra_Perfil(const DString& texto, int indice) {
    // The terminator is handled like a separator, so the last word is returned as well. For
    // green|gray, slot 1 gives gray and slot 2 an empty text.
    int i = 0;
    DString palabra;
    for (const char* p = texto.c_str();; ++p) {
        if (*p == '|' || *p == '\0') {
            if (i == indice) return palabra;
            ++i;
            palabra = "";
            if (!*p) break;
        } else {
            palabra += *p;
        }
    }
    return DString();
}

DString Tema_Perfil(int modo_ruta) {
    // The configuration object answers when there is one. Without it the stored text is split, and
    // its default has eight words, for the slots 0 to 7.
    if (TConfig* c = Config()) return c->UITheme.GetValor(modo_ruta);
    const DString t = Config_LeeString("Windows", "UITheme", "green|green|green|highcontrast|gray|gray|gray|gray");
    return Palabra_Perfil(t, modo_ruta);
}

int Rotacion_Perfil() {
    if (TConfig* c = Config()) return c->WindowsScreenRotation.GetValor();
    return 0;
}

// A float setting; a damaged value gives its default.
float Ajuste_Float(const char* seccion, const char* clave, float defecto) {
    const DString t = Config_LeeString(seccion, clave, "");
    if (t.IsEmpty()) return defecto;
    char* fin = nullptr;
    const double v = std::strtod(t.c_str(), &fin);
    // The whole text must be a number from -100 to 100: 1.5 passes, while 1.5x, inf and 1e9 give
    // the default. Comparing v with itself finds a not-a-number, which would slip through both
    // range tests.
    if (fin == t.c_str() || *fin != '\0' || !(v == v) || v < -100.0 || v > 100.0) return defecto;
    return static_cast<float>(v);
}

// The program folder's path of a name.
DString En_Programa(const char* nombre) {
    std::string r = plat::Carpeta_Programa();
    r += "/";
    r += nombre;
    return DString(r.c_str());
}

// A relative temporary folder ("." by default) becomes a private one of our own, made once in the
// system's temporary folder ($TMPDIR, else /tmp) and kept in privada.
DString Carpeta_Temporal(std::string& privada) {
    const DString t = Config_LeeString("Directorios", "Temporal", ".");
    // A path from the root is used as it stands; an empty or relative one goes on to the private
    // folder.
    if (!t.IsEmpty() && t.c_str()[0] == '/') return t;
    if (privada.empty()) {
        const char* sistema = std::getenv("TMPDIR");
        std::string plantilla = std::string(sistema && sistema[0] == '/' ? sistema : "/tmp") + "/zelnor-XXXXXX";
        // mkdtemp writes the final name over the X's, so it needs a writable buffer with its own
        // terminator. If it fails, privada stays empty, an empty path is returned and the next
        // call tries again.
        std::vector<char> b(plantilla.begin(), plantilla.end());
        b.push_back('\0');
        if (mkdtemp(b.data())) privada = b.data();
    }
    return DString(privada.c_str());
}

}  // namespace

TZelnorApp* App_Actual() {
    return g_app;
}

// Splits a command text: QuorvEngCommand:675,abc gives the number 675 and the parameter abc.
// es_comanda reports the prefix and the result whether the number was good, so a caller can tell a
// foreign text from a malformed command. numero and parametro are written on success alone.
bool Lee_Comanda_Engine(const char* texto, int32_t& numero, DString& parametro, bool& es_comanda) {
    es_comanda = texto && std::strncmp(texto, kPrefijoComanda, kLargoPrefijo) == 0;
    if (!es_comanda) return false;
    const char* p = texto + kLargoPrefijo;
    const char* coma = std::strchr(p, ',');
    const size_t largo = coma ? static_cast<size_t>(coma - p) : std::strlen(p);
    // Ten digits are enough for INT32_MAX and cannot overflow the 64-bit sum, so the range test
    // after the loop is exact: 2147483647 passes and 2147483648 does not. Signs and spaces fail
    // the digit test.
    if (largo == 0 || largo > 10) return false;
    int64_t n = 0;
    for (size_t i = 0; i < largo; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        n = n * 10 + (p[i] - '0');
    }
    if (n > INT32_MAX) return false;
    numero = static_cast<int32_t>(n);
    parametro = coma ? DString(coma + 1) : DString();
    return true;
}

// ---- services ------------------------------------------------------------------------------------

void TZelnorApp::Instala_Servicios(bool sin_sonido) {
    Set_Fuente_Tarjetas(Tarjetas_Montadas);
    if (!Fabrica_Datos()) {
        Pon_Fabrica_Datos(Crea_Hub_Engine);
        g_hub_propio = true;
    }
    Instala_Servicios_Comms();
    Set_Pregunta_Envio_Track(Pregunta_Envio_Track_App);
    TComunicacionGPS::Pon_Elige_Track(Elige_Track_App);
    Instala_Visor();
    Envio_MLP_Inicia();
    Instala_Servicios_Sonido(sin_sonido);
    Instala_Servicios_Vector();
    // The on-road router and the vector maps' routing sections: without them no route is found.
    Instala_Servicios_Routing();
}

// The exact reverse of Instala_Servicios, so that a service goes before the ones installed ahead
// of it. A service added there needs its counterpart at the mirrored place here.
void TZelnorApp::Retira_Servicios() {
    Retira_Servicios_Routing();
    Retira_Servicios_Vector();
    Retira_Servicios_Sonido();
    Envio_MLP_Libera();
    Retira_Visor();
    TComunicacionGPS::Pon_Elige_Track(nullptr);
    Set_Pregunta_Envio_Track(nullptr);
    Retira_Servicios_Comms();
    if (g_hub_propio) Pon_Fabrica_Datos(nullptr);
    g_hub_propio = false;
    Set_Fuente_Tarjetas(nullptr);
}

// ---- construction and shut-down --------------------------------------------------------------------

TZelnorApp::TZelnorApp(TAppEngine& engine, TAppPageFactory& factory, const TOpcionesApp& opciones)
    : engine_(engine), factory_(factory), opciones_(opciones) {
    DString v(kVersionPrograma);
    v.Sustituye("_Version__", "", false);
    version_ = v;
    if (!opciones_.texto_inicio.empty()) {
        arg_inicio_ = opciones_.texto_inicio.c_str();
        // 65001 is the UTF-8 code page: the bytes of the start text are to be read as UTF-8.
        arg_inicio_.SetCodepage(65001);
    }
    // The thread that constructs the application is taken for the window's thread, so the object
    // has to be made on the thread that will create and serve the window. En_Hilo_UI and
    // En_Hilo_Ventana compare against this value.
    hilo_ui_ = Hilo_Actual();
    g_app = this;
}

TZelnorApp::~TZelnorApp() {
    // The engine's callbacks fall silent before the UI engine goes; then the hooks into us.
    Silencia_Callbacks_Engine();
    engine_.Close();
    SetCallbackProcesosLentos(nullptr, nullptr, nullptr);
    Set_Invalida_Ventana(nullptr);
    TIdiomaDef::Set_Caja_Mensaje(nullptr);
    SetShellVentanaUI(nullptr);
    if (ui_) ui_->SetFontCallbacks(false);
    Pon_Ventana_Dialogos_Engine(nullptr);
    // A second start's frames arriving now wait for no window: the window goes with the UI engine.
    Instancia_Pon_Ventana(nullptr);
    // The pages are destroyed while the UI engine they were shown in still exists; the other way
    // round their destructors would run after it had gone.
    splash_.reset();
    main_.reset();
    SetProcAplicacionUI(nullptr, nullptr);
    // The real-time threads outlive us with the engine: they post to our window no more.
    if (ui_) engine_.Suelta_Ventana_Principal();
    ui_.reset();
    // Nothing in it outlives the UI engine (the fonts it unpacked there went with it).
    if (!temporal_privada_.empty()) {
        // The error code is there to be ignored: a folder that cannot be removed must not stop the
        // shut-down, and the overload without it could throw out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(temporal_privada_, ec);
    }
    // Another application object may have been made in the meantime, and its pointer must stay.
    if (g_app == this) g_app = nullptr;
}

// Creates the window and connects it: the discard function frees what unrun messages carry, and
// Proc_Previo becomes the application's message procedure. The optional callback of the options
// runs last, with both in place. On failure ui_ is set but has no window, so the caller has to
// stop at false.
bool TZelnorApp::Crea_UI(int modo, float escala, int ancho, int alto, const DString& splash) {
    plat::TOpcionesVentanaUI o = opciones_.ventana;
    ui_ = std::make_unique<TPDAUIEngineWinCE>(
        &o, kClaseVentanaApp, "Zelnor", modo, 0, escala, ancho, alto, Config_LeeInt("Windows", "WindowsForcedPosX", -1),
        Config_LeeInt("Windows", "WindowsForcedPosY", -1), Config_LeeInt("Windows", "WindowsForcedVirtualKeyboard", 0),
        Config_LeeString("Windows", "UIWindowBounds", "").c_str(), splash.c_str());
    if (!ui_->Window()) return false;
    ui_->Window()->Pon_Descarte(Descarta_Mensaje);
    SetProcAplicacionUI([](void* d, uint32_t m, intptr_t p1, intptr_t p2) { return App(d)->Proc_Previo(m, p1, p2); },
                        this);
    if (opciones_.ventana_creada) opciones_.ventana_creada(ui_->Window());
    return true;
}

// The steps build on each other: Inicializa0 runs before the settings are read, and the window is
// made before Inicializa2_hWnd, which is given it, and before the base Init, which works on ui_
// throughout.
bool TZelnorAppWinCE::Init() {
    engine_.Inicializa0();
    const int modo = Config_LeeInt("Windows", "WindowsMaximizeMode", 3);
    const std::string& l = opciones_.linea;
    const bool compila = l.find("/compileskins") != std::string::npos;
    const bool incrementa = l.find("/inchversion") != std::string::npos;
    int ancho = Config_LeeInt("Windows", "WindowsForcedWidth", 0), alto = Config_LeeInt("Windows", "WindowsForcedHeight", 0);
    // A size from the options replaces the one from the settings when both numbers are given; a
    // single one is ignored.
    if (opciones_.ancho > 0 && opciones_.alto > 0) {
        ancho = opciones_.ancho;
        alto = opciones_.alto;
    }
    // One bad dimension discards both: a width of 9000 with a height of 600 becomes 0 by 0 and not
    // 0 by 600.
    if (ancho < 0 || ancho > 8192 || alto < 0 || alto > 8192) ancho = alto = 0;
    // Compiling skins runs at scale 1 whatever the setting says, and without a splash picture.
    const float escala = compila ? 1.0f : Ajuste_Float("Windows", "WindowsScale", 0.0f);
    // ui_ is still null while SplashImagePath is evaluated, so at this point it gives the plain
    // picture name, without Square or Landscape.
    if (!Crea_UI(modo, escala, ancho, alto, compila ? DString() : SplashImagePath())) {
        std::fprintf(stderr, "Zelnor: Error: %s\n", plat::Ventana_UI_Error());
        return false;
    }
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", static_cast<double>(ui_->skinSettings.scale));
    // Written to UIWindowsScale, while the wanted scale is read from WindowsScale: the scale in
    // use becomes known without overwriting the setting.
    Config_EscribeString("Windows", "UIWindowsScale", t);
    engine_.Inicializa2_hWnd(ui_->Window());
    ui_->compilingSkins = compila ? 1 : 0;
    ui_->versionStamping = incrementa ? 1 : 0;
    // Named with its class, because a plain Init() would call this very function again.
    return TZelnorApp::Init();
}

// Each lambda captures nothing and gets the application back from the user pointer it is handed,
// so usuario has to be set for any of them to work.
void TZelnorApp::Rellena_Callbacks_UI() {
    TPDAUIEngineCallbacks& c = ui_->callbacks;
    c.usuario = this;
    c.translate = [](void* u, DString& t) { App(u)->Engine().Sustituye_Id_Idioma(t); };
    c.playSound = [](void* u, const DString& f, int flags) { App(u)->Engine().PlaySound(f, flags); };
    c.setVolume = [](void* u, int v) { App(u)->Engine().SetSoundVolume(v); };
    c.getVolume = [](void* u) { return App(u)->Engine().GetSoundVolume(); };
    c.getMute = [](void* u) { return App(u)->Engine().GetSoundMute(); };
    c.setMute = [](void* u, int m) { App(u)->Engine().SetSoundMute(m); };
    c.applyTheme = [](void* u, int, int) { App(u)->ApplySkinTheme(); };
    c.wakeUpClick = [](void* u) { return App(u)->Engine().WakeUpClick(); };
    c.modalExit = [](void* u) { App(u)->OnModalExit(); };
    c.showTextInput = [](void* u, TPDAUIEngineElement* e) { App(u)->ShowInputForElement(e); };
    c.showComboList = [](void* u, TPDAUIEngineElement* e) { App(u)->ShowComboList(e); };
    c.showContextMenu = [](void* u, intptr_t m, int, int) {
        App(u)->ShowContextMenu(reinterpret_cast<TPDAUIEngineElement*>(m));
    };
    c.setBrightness = [](void* u, int n) { App(u)->Engine().SetBrightness(n); };
    c.getBrightness = [](void* u) { return App(u)->Engine().GetBrightness(); };
    c.createUserControl = &Crea_Control_Usuario_App;
    // The way in for text commands: OnUICommandHook decides whether a text is an engine command,
    // runs it and reports through the last argument whether it was handled.
    c.commandHook = [](void* u, const DString& t, DString& s, int v, uint8_t& b) { App(u)->OnUICommandHook(t, s, v, b); };
    // Command 548 puts up the lock reminder, provided that input is locked and no lock page is on
    // top already.
    c.lockedScreenCommand = [](void* u) { App(u)->ExecuteUICommand(kCmdBloqueo, nullptr, -1, DString()); };
    c.saveWindowPlacement = [](void* u, int m, int x, int y, int w, int h) { App(u)->OnSaveWindowPlacement(m, x, y, w, h); };
    c.orientationChanged = [](void* u, int g, int) { App(u)->OnScreenOrientationChanged(g); };
}

// Sets up the UI engine in steps: hooks, paths, keys and skin name, then the element types and the
// skin itself. After the skin comes the main page, and after that the window messages bound to it.
// The result is false when the skin cannot be loaded; otherwise the call returns once the modal
// splash has closed.
bool TZelnorApp::Init() {
    SetCallbackProcesosLentos(Proceso_Lento, Caja_Engine, this);
    Rellena_Callbacks_UI();
    SetShellVentanaUI(&kShellApp);
    Set_Invalida_Ventana(Invalida_Ventana);
    TIdiomaDef::Set_Caja_Mensaje(Caja_Idioma);
    Pon_Ventana_Dialogos_Engine(ui_->Window());
    ui_->doubleBufferValue = Config_LeeInt("General", "idc__driver", 3);
    ui_->soundsEnabled = Config_LeeBool("Windows", "Beep_on_Clicks", true) ? 1 : 0;
    // The paths and the skin's name are set ahead of ApplySkinTheme, which loads the skin by that
    // name.
    ui_->skinsPath = En_Programa("symbols/skins");
    ui_->soundsPath = En_Programa("symbols/sounds");
    ui_->tempPath = Carpeta_Temporal(temporal_privada_);
    // ZlKeys.cxml wins; ZlKeys_D.cxml is read when the first cannot be loaded.
    if (!ui_->keysManager.Load(En_Programa("ZlKeys.cxml").c_str()))
        ui_->keysManager.Load(En_Programa("ZlKeys_D.cxml").c_str());
    DString skin = Config_LeeString("Windows", "UISkin_Name", "sorbanta.cskin");
    // An empty setting is not the same as a missing one: missing gives sorbanta.cskin, empty gives
    // the name default.
    if (skin.IsEmpty()) skin = "default";
    ui_->skinSettings.name = skin;
    RegistraElementosUI();
    if (!ApplySkinTheme()) return false;
    // The skin settings hold a pointer into the configuration, so a change of the option is seen
    // without being passed on, and the configuration has to outlive that use.
    if (TConfig* c = Config()) ui_->skinSettings.openGLSetting = &c->UIPagesOpenGL;
    main_ = std::make_unique<TPageMain>(*this);
    // Window messages that reach the main page as text commands, which is why that page has to
    // exist by now. 16 is WM_CLOSE, so a request to close the window arrives there as a command
    // too.
    static const struct {
        uint32_t mensaje;
        const char* comando;
    } kEnlaces[] = {{5202, "WM_POSTIEMPOREAL"},       {6103, "WM_ACTU_FRAME_GRAFICAS"},
                    {6114, "WM_ACTU_PINTA_POLIVALENTE"}, {6113, "WM_CANCEL_MOVINGMAP_DEMO"},
                    {17698, "WM_QUORVGPS_API"},        {6050, "WM_KVX_RELOADMENU"},
                    {16, "WM_CLOSE"}};
    for (const auto& e : kEnlaces) ui_->RegisterNativeMessageCommand(e.mensaje, DString(e.comando), main_.get());
    OnLanguageChanged();
    ui_->skinSettings.keyboardLayout = Config_LeeInt("Windows", "UIKeyboardlayout", 1);
    ui_->skinSettings.soundExtension = "wav";
    ui_->SetFontCallbacks(true);
    ui_->InstallBusyIndicator();
    splash_ = std::make_unique<TPageSplash>(*this);
    // Modal: Init waits here until the splash closes. The page object stays ours, and Run destroys
    // it.
    ui_->ShowPageModal(splash_.get());
    return true;
}

bool TZelnorApp::CheckEngineCompatibility(TAppEngine& engine, DString& error) {
    // The engine gets the sizes of the shared classes as this program was compiled, so that it can
    // compare them with its own. The order is part of the agreement: a class added here belongs at
    // the same place on the engine's side, and kNumTamanyosEngine has to grow with it.
    const uint32_t t[kNumTamanyosEngine] = {
        static_cast<uint32_t>(sizeof(TDatos_QuorvGPS)), static_cast<uint32_t>(sizeof(TVisor_QuorvGPSPocket)),
        static_cast<uint32_t>(sizeof(TQuorvGPSEngineInterface)), static_cast<uint32_t>(sizeof(TTempsUTC)),
        static_cast<uint32_t>(sizeof(TConfig))};
    return engine.Inicializa_Compatible(t, kMascaraPrograma, kVersionPrograma, error);
}

// The engine's half of start-up, which needs the window so that errors can be shown. The
// compatibility test comes first, then rotation, brightness and volume, then Inicializa2.
// Callbacks are registered after that has succeeded, so a failed start leaves none behind.
// engine_listo_ turns true at the very end.
bool TZelnorApp::InitEngine() {
    ++veces_init_engine_;
    DString error;
    if (!CheckEngineCompatibility(engine_, error)) {
        DString m = "Error: ";
        m << error;
        std::fprintf(stderr, "Zelnor: %s\n", m.c_str());
        ui_->ShowErrorMessage(m, DString("Zelnor"));
        return false;
    }
    int pedido = Rotacion_Perfil(), actual = 0;
    // What SetScreenOrientation reports back is kept for Run, which asks for it after the main
    // page has closed. A refused change leaves the kept value as it was.
    if (ui_->SetScreenOrientation(pedido, actual)) orientacion_previa_ = actual;
    // Night vision sets 25 in place of the stored brightness; the stored value is not changed, so
    // it comes back with the day.
    ui_->SetBrightness(Config_LeeInt("Windows", "Vision_Nocturna", 0) != 0 ? 25 : Config_LeeInt("Vistas", "Brightness", 100));
    ui_->SetSoundVolume(Config_LeeInt("Vistas", "Volumen", 70));
    engine_.EjecutaComanda(167, nullptr, -1);
    engine_.EjecutaComanda(168, nullptr, -1);
    ui_->skinSettings.rtl = engine_.GetIdioma_IsRightToLeft() ? 1 : 0;
    ui_->skinSettings.title = engine_.Texto_GPS(1);
    error = "";
    if (!engine_.Inicializa2(error)) {
        std::fprintf(stderr, "Zelnor: %s\n", error.c_str());
        ui_->ShowErrorMessage(error, DString("Zelnor"));
        return false;
    }
    Registra_Callbacks_Engine();
    engine_.Lee_Menus();
    if (opciones_.lecturas_completas) engine_.Lecturas_Completas(true);
    engine_listo_ = true;
    return true;
}

// There is nothing to launch here: the answer is false each time, so Run goes on to the main page.
// The static flag keeps the log to one line per process, however often this is called.
bool TZelnorApp::LaunchUpdaterIfPresent(TZelnorApp& app, const std::string&) {
    static bool dicho = false;
    if (!dicho) {
        app.Engine().Log("No updater on this platform: the program is updated by its package");
        dicho = true;
    }
    return false;
}

// Runs the main page until it closes, after destroying the splash. If a shut-down was asked for
// during start-up the main page is not shown at all, but the orientation is still asked for again.
// The result is false on either way out.
bool TZelnorApp::Run() {
    splash_.reset();
    if (LaunchUpdaterIfPresent(*this, opciones_.linea)) return false;
    if (!ui_->shuttingDown) ui_->ShowPageModal(main_.get());
    int pedido = orientacion_previa_, actual = 0;
    ui_->SetScreenOrientation(pedido, actual);
    return false;
}

// The name follows the shape of the screen: equal sides give pageSplashNormalSquare.cbmp, a wide
// screen pageSplashNormalLandscape.cbmp, a tall one or no UI engine the plain
// pageSplashNormal.cbmp. An empty result means that the file does not exist.
DString TZelnorApp::SplashImagePath() {
    std::string r = plat::Carpeta_Programa() + "/symbols/internal/pageSplashNormal";
    if (ui_) {
        if (ui_->skinSettings.width == ui_->skinSettings.height) r += "Square";
        else if (ui_->skinSettings.landscape) r += "Landscape";
    }
    r += ".cbmp";
    return plat::Existe(r.c_str()) ? DString(r.c_str()) : DString();
}

void TZelnorApp::Repintado_Continuo(bool on) {
    // A headless run paints its frames when it takes them: painting on between them would move its
    // clock by as many frames as the machine happens to paint.
    if (ui_) ui_->SetContinuousRepaint(on && !Sin_Repintado_Continuo());
}

void TZelnorApp::RequestExit() {
    if (ui_) ui_->ShutDown();
}

// ---- threads ---------------------------------------------------------------------------------------

bool TZelnorApp::En_Hilo_Ventana() const {
    return Hilo_Actual() == hilo_ui_;
}

// Runs f on the window's thread. On that thread, or while there is no window, f is called
// directly; otherwise it is handed over to the window, and Proc_Previo serves it there. Callers
// pass addresses of locals as dato, so f has to be finished when this returns.
void TZelnorApp::En_Hilo_UI(void (*f)(void*), void* dato) {
    if (Hilo_Actual() == hilo_ui_ || !ui_ || !ui_->Window()) {
        f(dato);
        return;
    }
    TEventoGPShWin evento(ui_->Window());
    TInformeComm ctx(&evento, nullptr);
    TProtocolo::Ejecuta_En_Ventana(ctx, f, dato);
}

// Deals with the application's own window messages; true means that the message is finished. Some
// carry pointers that must be used or freed exactly once, so a message taken here must not be
// handled again elsewhere.
bool TZelnorApp::Proc_Previo(uint32_t m, intptr_t p1, intptr_t p2) {
    // The extra procedure of the options comes first and can take a message away from the cases
    // below, together with whatever memory it carries.
    if (opciones_.proc_extra && opciones_.proc_extra(m, p1, p2)) return true;
    if (m == kMsgSenyalApp) {
        // Goes through the dispatcher and not straight to RequestExit, so that PreparaCierre can
        // still hold the exit back.
        ExecuteUICommand(kCmdSalir, nullptr, -1, DString());
        return true;
    }
    if (m == kMsgRepintadoContinuo) {
        // Posted by the engine's CPU callback from threads other than the window's; p1 is the on
        // flag.
        Repintado_Continuo(p1 != 0);
        return true;
    }
    if (m == static_cast<uint32_t>(kMsgEnVentana)) {
        TProtocolo::Atiende_En_Ventana(p1);
        return true;
    }
    if (m == static_cast<uint32_t>(kMsgTiempoReal)) {
        // The record in p2 is a pointer: it cannot travel in a command's 32-bit positions.
        if (engine_.Hay_Visor()) engine_.Mensaje_Tiempo_Real(static_cast<int>(p1), reinterpret_cast<void*>(p2));
        else if (p1 == kAvisoError) Libera_Aviso_Error(p2);
        return true;
    }
    if (m == kMsgPeticionVisor) {
        Atiende_Peticion_Visor(p1);
        return true;
    }
    if (m == WM_QUORVGPS_API) {
        engine_.Ejecuta_API(static_cast<uint32_t>(p1), p2);
        return true;
    }
    if (m == static_cast<uint32_t>(kMsgEstado)) {
        // Nothing here shows the text, but its memory still has to be released.
        Libera_Texto_Mensaje(reinterpret_cast<char*>(p1));
        return true;
    }
    return false;
}

// ---- engine callbacks -----------------------------------------------------------------------------

namespace {

// En_Hilo_UI passes a single pointer, so the two values an invalidation needs travel together in
// this. It lives on the calling thread's stack, which is enough because that call waits for the
// function to finish.
struct TLlamadaInvalida {
    TZelnorApp* app;
    bool inmediato;
};

}  // namespace

// Binds the engine's questions and notices to the application. Notices that touch pages go through
// En_Hilo_UI, since the engine may call from its own threads; data changes, commands and theme
// changes end in a posted command and need no wrapping. Each setter has its null counterpart in
// Silencia_Callbacks_Engine, so a new callback goes into both.
void TZelnorApp::Registra_Callbacks_Engine() {
    TQuorvGPSEngineInterface& e = engine_.Interfaz();
    e.SetCallbackMessageBox(Caja_Engine, this);
    e.SetCallbackProperties([](void* u, TElementoGPS* el, int modo) { return App(u)->ShowProperties(el, modo); }, this);
    e.SetCallbackListas([](void* u, TElementoGPS* el, int flags, const TTipoObjetoGPS* tipos,
                           EFlagsContextMenuElemGPS menu,
                           const char* titulo) { return App(u)->ShowLists(el, flags, titulo, tipos, menu); },
                        this);
    e.SetCallbackFileOpen([](void* u, TOpenFileNameQuorv& r) { return App(u)->ShowFileOpen(r); }, this);
    e.SetCallbackInputText(
        [](void* u, const char* titulo, const char* pregunta, const char* inicial, int modo, bool cierra) {
            return App(u)->ShowInputText(titulo, pregunta, inicial, modo, cierra);
        },
        this);
    e.SetCallbackAskRadio(
        [](void* u, const char* titulo, const char* texto, Vector<DString>& opciones, int inicial) {
            std::vector<DString> o;
            // A hole in the list becomes an empty option, so the positions stay equal to the
            // engine's and inicial still points at the right one.
            for (int i = 0; i < opciones.Num_Elem(); ++i) o.push_back(opciones.Hay_Elem(i) ? opciones[i] : DString());
            return App(u)->AskOptions(titulo, texto, o, inicial);
        },
        this);
    e.SetCallbackAskGeoCode(
        [](void* u, const char* titulo, int flags, const char* mapa) { return App(u)->AskGeocode(titulo, flags, mapa); },
        this);
    e.SetCallbackActuScreen(
        [](void* u) {
            App(u)->En_Hilo_UI([](void* d) { App(d)->RefreshScreen(); }, u);
        },
        this);
    e.SetCallbackInvalidate(
        [](void* u, bool inmediato) {
            TLlamadaInvalida l{App(u), inmediato};
            App(u)->En_Hilo_UI([](void* d) {
                auto* l = static_cast<TLlamadaInvalida*>(d);
                l->app->OnInvalidate(l->inmediato);
            }, &l);
        },
        this);
    e.SetCallbackQuit([](void* u) { App(u)->En_Hilo_UI([](void* d) { App(d)->RequestExit(); }, u); }, this);
    e.SetCallbackDatosModif([](void* u, TElementoGPS*) { App(u)->OnDataModified(); }, this);
    e.SetCallbackClosePage([](void*, int) {}, this);
    e.SetCallbackActuChecks([](void* u) { App(u)->En_Hilo_UI([](void* d) { App(d)->OnRefreshChecks(); }, u); }, this);
    e.SetCallbackObjetoSelecc(
        [](void* u) { App(u)->En_Hilo_UI([](void* d) { App(d)->OnSelectionChanged(); }, u); }, this);
    e.SetCallbackFotoViews(
        [](void* u, TStringNomFitx& f, const char* texto, int modo) { return App(u)->ShowImage(f.d_str().c_str(), texto, modo); },
        this);
    e.SetCallbackTextViews(
        [](void* u, const char* fichero, const char* titulo, int modo) { return App(u)->ShowTextFile(fichero, titulo, modo); },
        this);
    e.SetCallbackSkinChanged([](void* u) { App(u)->En_Hilo_UI([](void* d) { App(d)->ApplySkinTheme(); }, u); }, this);
    e.SetCallbackLanguageChanged(
        [](void* u) { App(u)->En_Hilo_UI([](void* d) { App(d)->OnLanguageChanged(); }, u); }, this);
    e.SetCallbackGetUIEngineMemoryUsed(
        [](void* u) { return App(u)->UI() ? static_cast<int>(App(u)->UI()->GetDebugMemoryUsed()) : 0; }, this);
    e.SetCallBackCPU100mode(
        [](void* u, bool on) {
            // The viewer asks from its threads too; the window's thread sets it, without waiting.
            TPDAUIEngineWinCE* ui = App(u)->UI();
            if (!ui) return;
            if (App(u)->En_Hilo_Ventana())
                App(u)->Repintado_Continuo(on);
            else if (ui->Window())
                ui->Window()->Post(kMsgRepintadoContinuo, on ? 1 : 0, 0);
        },
        this);
    e.SetCallBackZoomToItModal(
        [](void* u) { App(u)->ExecuteUICommand(kCmdZoomModal, nullptr, -1, DString()); }, this);
    e.SetCallBackWakeUp([](void* u) { return App(u)->Engine().WakeUpClick(); }, this);
    e.SetCallBackChangeUITheme([](void* u, const char* tema) { App(u)->ChangeUITheme(tema); }, this);
    e.SetCallBackEjecutaComanda(
        [](void* u, TComandasQuorvGPS c, const char* texto) { App(u)->OnExecuteCommand(static_cast<int>(c), texto); },
        this);
    callbacks_engine_ = true;
}

void TZelnorApp::Silencia_Callbacks_Engine() {
    // The destructor calls this in any case, also when start-up failed before anything was
    // registered.
    if (!callbacks_engine_) return;
    TQuorvGPSEngineInterface& e = engine_.Interfaz();
    e.SetCallbackMessageBox(nullptr, nullptr);
    e.SetCallbackProperties(nullptr, nullptr);
    e.SetCallbackListas(nullptr, nullptr);
    e.SetCallbackFileOpen(nullptr, nullptr);
    e.SetCallbackInputText(nullptr, nullptr);
    e.SetCallbackAskRadio(nullptr, nullptr);
    e.SetCallbackAskGeoCode(nullptr, nullptr);
    e.SetCallbackActuScreen(nullptr, nullptr);
    e.SetCallbackInvalidate(nullptr, nullptr);
    e.SetCallbackQuit(nullptr, nullptr);
    e.SetCallbackDatosModif(nullptr, nullptr);
    e.SetCallbackClosePage(nullptr, nullptr);
    e.SetCallbackActuChecks(nullptr, nullptr);
    e.SetCallbackObjetoSelecc(nullptr, nullptr);
    e.SetCallbackFotoViews(nullptr, nullptr);
    e.SetCallbackTextViews(nullptr, nullptr);
    e.SetCallbackSkinChanged(nullptr, nullptr);
    e.SetCallbackLanguageChanged(nullptr, nullptr);
    e.SetCallbackGetUIEngineMemoryUsed(nullptr, nullptr);
    e.SetCallBackCPU100mode(nullptr, nullptr);
    e.SetCallBackZoomToItModal(nullptr, nullptr);
    e.SetCallBackWakeUp(nullptr, nullptr);
    e.SetCallBackChangeUITheme(nullptr, nullptr);
    e.SetCallBackEjecutaComanda(nullptr, nullptr);
    callbacks_engine_ = false;
}

// ---- dialogs ----------------------------------------------------------------------------------------

int TZelnorApp::ShowMessageBox(const char* texto, const char* titulo, int estilo, int cuenta, TCallbackQuorv* r,
                               const char* comando) {
    // Style bit 0x1000 chooses between two ways. Without it the box is modal and the button's
    // answer is returned. With it the box is pushed, 0 is returned at once and the answer comes
    // later, through comando when one is given.
    TPedidoMessageBox p;
    p.texto = texto ? texto : "";
    p.titulo = titulo ? titulo : "";
    p.codigo_botones = Tipo_Caja_De_Estilo(estilo);
    p.sincrono = (estilo & 0x1000) == 0;
    p.cuenta_atras = cuenta;
    p.respuesta = r;
    if (comando) p.comando_retorno = comando;
    // Pushed boxes are shown even with nobody at the window, because they do not hold up the
    // caller.
    if (p.sincrono && opciones_.sin_persona) {
        // A modal loop would wait for ever: the box's first button, Yes or OK, as the log says.
        const int respuesta = TPageMessageBox::kSi;
        DString l("MessageBox answered with its first button, nobody being at the window: ");
        l << p.texto << "\n";
        RegistraComun(l.c_str(), true);
        return respuesta;
    }
    TPDAUIEngineElementPage* pagina = ui_ ? factory_.MessageBox(*this, p) : nullptr;
    if (!pagina) return 0;
    if (!p.sincrono) {
        ui_->ShowPage(pagina, nullptr);
        return 0;
    }
    // A page shown modally is still the caller's when the loop ends, so it is deleted here, after
    // its answer has been read. The pushed box above is handed to the UI engine and not deleted
    // here.
    const int resultado = ui_->ShowPageModal(pagina);
    // The engine's modal box answers its button (6, 7 or 2), not the page's result byte.
    const TPageMessageBox* caja = dynamic_cast<TPageMessageBox*>(pagina);
    const int respuesta = caja ? caja->answer : resultado;
    delete pagina;
    return respuesta;
}

namespace {
// A pushed dialog page from the factory; 0 either way (the page answers through the End operations).
int Empuja(TZelnorApp& app, const char* clase, const char* titulo) {
    TPDAUIEngineElementPage* p = app.UI() ? app.Factory().Dialogo(app, clase, DString(titulo ? titulo : "")) : nullptr;
    if (p) app.UI()->ShowPage(p, nullptr);
    return 0;
}
}  // namespace

// A null element or a missing page shows nothing. The sheet is pushed, so the 0 that comes back
// says nothing about what is done in it.
int TZelnorApp::ShowProperties(TElementoGPS* e, int modo) {
    TPDAUIEngineElementPage* p = ui_ && e ? factory_.Properties(*this, e, modo) : nullptr;
    if (p) ui_->ShowPage(p, nullptr);
    return 0;
}
int TZelnorApp::ShowLists(TElementoGPS* e, int flags, const char* titulo, const TTipoObjetoGPS* tipos, uint32_t menu) {
    if (!e) return 0;
    // Bit 0x80 asks for the data tree; without it the plain list is shown. In the tree 0x10 takes
    // kEligeCualquiera instead of kEligeCargado, 0x1 asks for the OK button and 0x4 sets the
    // children option, so 0x95 has all of them.
    if (flags & 0x80) {
        TPDAUIEngineElementPage* p =
            ui_ ? factory_.ArbolDeDatos(*this, e, (flags & 0x10) ? TPageArbolDeDatos::kEligeCualquiera
                                                                 : TPageArbolDeDatos::kEligeCargado,
                                        tipos, (flags & 0x1) != 0, DString(titulo ? titulo : ""), false)
                : nullptr;
        if (auto* a = dynamic_cast<TPageArbolDeDatos*>(p)) {
            // Set after construction and before the page is shown. answersEngine marks a tree
            // opened by the engine's question, unlike the trees the dispatcher opens for browsing.
            a->contextMenuFlags = menu | 0x2;
            a->childrenOption = (flags & 0x4) ? 1 : 0;
            a->answersEngine = true;
        }
        if (p) ui_->ShowPage(p, nullptr);
        return 0;
    }
    if (TPDAUIEngineElementPage* p = ui_ ? factory_.Listas(*this, e, TPageListas::kMenuListaEngine, flags) : nullptr)
        ui_->ShowPage(p, nullptr);
    return 0;
}
int TZelnorApp::ShowFileOpen(TOpenFileNameQuorv& r) {
    TPDAUIEngineElementPage* p = ui_ ? factory_.FileOpen(*this, r) : nullptr;
    if (!p) return 0;
    // The fields of r are written back for a modal dialog alone; a pushed one returns before
    // anything has been chosen.
    if (!r.sincrono) {
        ui_->ShowPage(p, nullptr);
        return 0;
    }
    const int resultado = ui_->ShowPageModal(p);
    // Path and type are copied after a cancel too, so aceptado is what tells whether they count.
    // The types are moved by one: the page's type 0 is the request's type 1.
    r.aceptado = resultado == 1;
    if (const auto* f = dynamic_cast<TPageFileOpen*>(p)) {
        r.fichero = f->chosenPath;
        // The request counts its types from 1.
        r.tipo_seleccionado = f->chosenType + 1;
    }
    delete p;
    return resultado;
}
int TZelnorApp::ShowInputText(const char* titulo, const char* mensaje, const char* inicial, int modo, bool cierra_todo) {
    TPDAUIEngineElementPage* p =
        ui_ ? factory_.InputBox(*this, DString(titulo ? titulo : ""), DString(mensaje ? mensaje : ""),
                                DString(inicial ? inicial : ""), nullptr, modo, true, cierra_todo)
            : nullptr;
    if (p) ui_->ShowPage(p, nullptr);
    return 0;
}
// Opens the input page for a text box, with the present text as its start value. The page is given
// the box itself and fills it on OK, so no return command is set. A box that takes just digits
// asks for mode 1. Other elements are ignored.
int TZelnorApp::ShowInputForElement(TPDAUIEngineElement* e) {
    auto* caja = dynamic_cast<TPDAUIEngineElementTextBox*>(e);
    if (!caja || !ui_) return 0;
    TPDAUIEngineElementPage* p = factory_.InputBox(*this, DString(), DString(), caja->text, caja,
                                                   caja->onlyAcceptKeyCharNumbers ? 1 : 0, true, false);
    if (p) ui_->ShowPage(p, nullptr);
    return 0;
}
int TZelnorApp::AskOptions(const char* titulo, const char* texto, const std::vector<DString>& opciones, int inicial) {
    TPDAUIEngineElementPage* p =
        ui_ ? factory_.InputOptions(*this, DString(titulo ? titulo : ""), DString(texto ? texto : ""), opciones, inicial)
            : nullptr;
    if (p) ui_->ShowPage(p, nullptr);
    return 0;
}
int TZelnorApp::ShowComboList(TPDAUIEngineElement* combo) {
    TPDAUIEngineElementPage* p = ui_ && combo ? factory_.InputComboBox(*this, combo) : nullptr;
    if (!p) return 0;
    // The choice reaches the combo box's page as the combo box's own command.
    p->endCommand.command = combo->onCommand;
    p->endCommand.sender = combo;
    ui_->ShowPage(p, nullptr);
    return 0;
}
int TZelnorApp::ShowContextMenu(TPDAUIEngineElement* e) {
    auto* menu = dynamic_cast<TPDAUIEngineElementMenu*>(e);
    TPDAUIEngineElementPage* p = menu && ui_ ? factory_.ContextMenu(*this, menu) : nullptr;
    if (!p) return 0;
    // The menu's popup command reaches its page when the menu page closes.
    p->endCommand.command = menu->onHideCommand;
    p->endCommand.sender = menu;
    ui_->ShowPage(p, nullptr);
    return 0;
}
// Mode 1 shows a picture. Any other mode takes pictures down, both the map page's own photo and
// the open viewers. The result says whether something was shown, so taking down answers false.
bool TZelnorApp::ShowImage(const char* fichero, const char* texto, int modo) {
    if (!ui_) return false;
    if (modo == 1) {
        if (!fichero) return false;
        // A header that cannot be read counts as a picture of 100 by 100: the viewer says what is wrong.
        int w = 100, h = 100, bits = 16;
        if (!TDibIGformat::Lee_Cabecera_File(fichero, w, h, bits)) w = h = 100;
        // Small pictures (an icon's size) are no page of their own: the map page shows them.
        if (w <= 64 && std::abs(h) <= 64) {
            // The test above drops the sign of the height because a DIB stores a negative one for
            // rows that run from the top down. Without a map page the small picture is not shown
            // and the result is false.
            TPageMap* m = main_ ? main_->MapPage() : nullptr;
            return m && m->ShowMainPhoto(fichero, DString(texto ? texto : ""), 1);
        }
        TPDAUIEngineElementPage* p = factory_.ImageViewer(*this, TStringNomFitx(fichero), DString(texto ? texto : ""));
        if (p) ui_->ShowPage(p, nullptr);
        return p != nullptr;
    }
    if (TPageMap* m = main_ ? main_->MapPage() : nullptr) m->ShowMainPhoto(nullptr, DString(), modo);
    // Counting down keeps the remaining indexes good even if a page leaves the stack during the
    // loop.
    for (int i = ui_->NumPages() - 1; i >= 0; --i)
        if (auto* v = dynamic_cast<TPageImageViewer*>(ui_->PageAt(i))) v->Close(0);
    ui_->CloseMarkedPages();
    return false;
}
bool TZelnorApp::ShowText(const char* texto, const char* titulo, int modo) {
    if (!ui_) return false;
    if (modo == 1) {
        TPDAUIEngineElementPage* p = factory_.TextViewer(*this, DString(titulo ? titulo : ""), DString(texto ? texto : ""),
                                                         false);
        if (p) ui_->ShowPage(p, nullptr);
        return p != nullptr;
    }
    // Any other mode takes the open text viewers down.
    for (int i = ui_->NumPages() - 1; i >= 0; --i)
        if (auto* v = dynamic_cast<TPageTextViewer*>(ui_->PageAt(i))) v->Close(0);
    ui_->CloseMarkedPages();
    // Taking viewers down answers true here, unlike in ShowImage.
    return true;
}
bool TZelnorApp::ShowTextFile(const char* fichero, const char* titulo, int modo) {
    // Any mode but 1 means closing, which needs no file, so this comes before the test of the
    // name.
    if (modo != 1) return ShowText("", titulo, modo);
    if (!ui_ || !fichero || !*fichero) return false;
    DString ruta(fichero), error;
    TFicheroKVX f;
    // A file that cannot be opened gives false and no page; otherwise its whole text is read
    // before the viewer is made.
    if (!f.Abre(ruta.c_str(), ABRE_LECTURA | ABRE_TEXTO, &error)) return false;
    DString texto;
    f.Lee_Todo_Str(texto);
    f.Cierra();
    return ShowText(texto.c_str(), titulo, 1);
}
int TZelnorApp::AskGeocode(const char* titulo, int flags, const char* mapa) {
    // The address search answers the question itself (bit 0) or, for 0x10 alone, shows the place.
    if ((flags & 0x01) || (flags & 0x1F) == 0x10) {
        // With bit 0 the address page answers the engine, in mode 2, and 0x10 alone shows the
        // place on the map, in mode 5. Flags of 0x11 therefore give mode 2.
        const int modo = (flags & 0x01) ? 2 : 5;
        if (TPDAUIEngineElementPage* p = ui_ ? factory_.MenuAddress(*this, DString(titulo ? titulo : ""), modo) : nullptr)
            ui_->ShowPage(p, nullptr);
        return 0;
    }
    // The kinds are tried in the order 0x02, 0x04, 0x08, so 0x0A gives the POI page and not the
    // search by name. 0x08 alone searches by name; 0x18 does too, unless the map is
    // kMapaNombresLugares, which gives TPageMenuPOISBdVosk. Flags without a known bit leave the
    // class null and show nothing.
    const char* clase = nullptr;
    if (flags & 0x01) clase = "TPageMenuAddress";
    else if (flags & 0x02) clase = "TPageMenuPOIS";
    else if (flags & 0x04) clase = "TPageChooseLocation";
    else if (!(flags & 0x08)) clase = (flags & 0x10) ? "TPageMenuAddress" : nullptr;
    else if (!(flags & 0x10)) clase = "TPageMenuPOISByName";
    else clase = (mapa && std::strcmp(mapa, kMapaNombresLugares) == 0) ? "TPageMenuPOISBdVosk" : "TPageMenuPOISByName";
    // The chooser and the POI pages answer the engine's question themselves; with 0x10 a POI page
    // shows the chosen POI on the map and stays.
    if (clase && std::strcmp(clase, "TPageMenuAddress") != 0) {
        // 0x02 opens the POI page in mode 1 and 0x12 in mode 3. The location chooser reads its
        // mode as bits, and 1 is the bit for answering the engine.
        const int modo = std::strcmp(clase, "TPageChooseLocation") == 0 ? 1 : (flags & 0x10) ? 3 : 1;
        TPDAUIEngineElementPage* p =
            ui_ ? factory_.Destino(*this, clase, DString(titulo ? titulo : ""), modo, DString(mapa ? mapa : "")) : nullptr;
        if (p) ui_->ShowPage(p, nullptr);
        return 0;
    }
    if (clase) Empuja(*this, clase, titulo);
    return 0;
}

// Shows a long operation in one of four ways: mode 0 waits in a modal page, 1 pushes a page, 2
// ticks the loading page on top and 3 closes it. The modes 1 to 3 are called from inside the
// running operation and return without waiting. True comes from mode 0 alone, when its page closes
// with a nonzero result.
bool TZelnorApp::OnSlowProcess(TMonitorProc& monitor, const char* titulo, const char* mensaje, bool&, int modo,
                               bool pantalla_completa) {
    if (!ui_) return false;
    // While the splash is the only page, progress is written into it and no other page is opened.
    if (ui_->NumPages() == 1 && ui_->PageAt(0) == splash_.get() && splash_) {
        splash_->Estado(DString(titulo ? titulo : ""));
        // Only a worker's operation (mode 0) finishes while we wait; the others run on this thread
        // and call back from inside, so waiting for them would never end.
        while (modo == 0 && !monitor.acabado.load()) {
            // Posted messages are served while the worker runs, so that its window requests are answered.
            plat::TMensaje m;
            // At most 100 messages a round, so that a steady flow cannot hold back the repaint and
            // the test of the monitor. The pause of 100 ms makes it about ten rounds a second.
            for (int i = 0; i < 100 && ui_->Window()->Peek(m, true); ++i) {
                if (m.mensaje == plat::WM_QUIT) break;
                ui_->Window()->Dispatch(m);
            }
            ui_->Repaint(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ui_->Repaint(1);
        return false;
    }
    auto nueva = [&](bool modal) -> TPageLoading* {
        TPDAUIEngineElementPage* p = factory_.Loading(*this, DString(titulo ? titulo : ""), modal);
        auto* l = dynamic_cast<TPageLoading*>(p);
        // The factory can be overridden and may answer another kind of page. That one cannot carry
        // the monitor, so it is deleted and counts as none; deleting null does nothing.
        if (!l) {
            delete p;
            return nullptr;
        }
        l->monitor = &monitor;
        l->message = mensaje ? mensaje : "";
        l->fullScreenFlag = pantalla_completa;
        return l;
    };
    // Looked up before a new page is pushed. The modes 2 and 3 act on a loading page on top and do
    // nothing when another page covers it.
    auto* arriba = dynamic_cast<TPageLoading*>(ui_->TopPage());
    switch (modo) {
        case 0: {
            TPageLoading* p = nueva(true);
            if (!p) return false;
            // The page stays the caller's after a modal show, so its result is taken first and the
            // page deleted after.
            const int r = ui_->ShowPageModal(p);
            delete p;
            return r != 0;
        }
        case 1:
            if (TPageLoading* p = nueva(false)) ui_->ShowPage(p, nullptr);
            break;
        case 2:
            if (arriba) arriba->OnTimer();
            break;
        case 3:
            if (arriba) {
                arriba->Close(1);
                ui_->CloseMarkedPages();
            }
            break;
        default:
            break;
    }
    // Painted at once: in the modes 1 to 3 this thread goes straight back to the operation, and no
    // paint would come in between.
    ui_->Repaint(1);
    return false;
}

bool TZelnorApp::RefreshScreen() {
    if (ui_) ui_->SetWindowMode(Config_LeeInt("Windows", "WindowsMaximizeMode", 3), false);
    return true;
}

void TZelnorApp::OnInvalidate(bool inmediato) {
    if (!ui_ || ui_->NumPages() == 0) return;
    // The pages whose maps or sky follow the position, also under a box, which leaves them in view:
    // a drive goes on behind a routing error.
    TPDAUIEngineElementPage* p = ui_->TopPage();
    // Walks down through the boxes to the first other page: for main, box, box it ends at main. If
    // even page 0 is a box, none of the types below fits and nothing is repainted.
    for (int i = ui_->NumPages() - 2; i >= 0 && dynamic_cast<TPageMessageBox*>(p); --i) p = ui_->PageAt(i);
    if (dynamic_cast<TPageMain*>(p) || dynamic_cast<TPageSatellites*>(p) || dynamic_cast<TPageBlocker*>(p) ||
        dynamic_cast<TPageMenuChooseWithMap*>(p) || dynamic_cast<TPageShowInMap*>(p))
        ui_->Repaint(inmediato ? 1 : 0);
}

void TZelnorApp::OnRefreshChecks() {
    if (!ui_) return;
    for (int i = 0; i < ui_->NumPages(); ++i) {
        if (auto* m = dynamic_cast<TPageMain*>(ui_->PageAt(i))) m->RefreshMapPage();
        // A sheet that is already closing is left alone, as it would be refreshed just to
        // disappear.
        if (auto* h = dynamic_cast<TPageProperties*>(ui_->PageAt(i)); h && !h->markedForClosing) h->Refresh();
    }
}

void TZelnorApp::OnSelectionChanged() {
    A_Todas_Las_Paginas(kObjetoSeleccionado);
}

// Sends one text command to the pages from the bottom up. The number of pages is read again at
// each step, because a page may open or close others in answer. Each page gets a command object of
// its own, so that one page's handling leaves no mark for the next.
void TZelnorApp::A_Todas_Las_Paginas(const char* comando) {
    if (!ui_) return;
    for (int i = 0; i < ui_->NumPages(); ++i) {
        TPDAUIEngineCommand c(nullptr, comando);
        ui_->PageAt(i)->OnCommand(c);
    }
}

void TZelnorApp::OnDataModified() {
    // Posted and not sent, because the engine may report from another thread or in the middle of a
    // change. The text comes back to OnUICommandHook, which then calls BroadcastDataModified.
    if (ui_) ui_->PostCommand(TPDAUIEngineCommand(nullptr, kDatosModificados));
}

void TZelnorApp::OnExecuteCommand(int comanda, const char* texto) {
    // Builds the text that Lee_Comanda_Engine reads: command 12 with abc becomes
    // QuorvEngCommand:12,abc. Without a text the comma is left out too.
    DString t = kPrefijoComanda;
    t << comanda;
    if (texto && *texto) t << "," << texto;
    if (ui_) ui_->PostCommand(TPDAUIEngineCommand(nullptr, t.c_str()));
}

void TZelnorApp::OnLanguageChanged() {
    if (!ui_) return;
    ui_->skinSettings.idLang = Config_LeeInt("General", "num_idioma", -1);
    ui_->skinSettings.rtl = engine_.GetIdioma_IsRightToLeft() ? 1 : 0;
}

void TZelnorApp::OnSaveWindowPlacement(int modo, int x, int y, int w, int h) {
    DString t;
    // Stored as mode, position and size, for instance 1,10,20,800,600. Crea_UI hands the text to
    // the window at the next start.
    t << modo << "," << x << "," << y << "," << w << "," << h;
    Config_EscribeString("Windows", "UIWindowBounds", t.c_str());
}

void TZelnorApp::OnScreenOrientationChanged(int grados) {
    TConfig* c = Config();
    if (!c || !Config_LeeBool("Windows", "AutoRotate_Screen", true)) return;
    // The setting uses 0, 1, 2 and 4 for 0, 90, 180 and 270 degrees, so 270 is 4 and not 3. Any
    // other angle counts as 0.
    c->WindowsScreenRotation = grados == 90 ? 1 : grados == 180 ? 2 : grados == 270 ? 4 : 0;
}

// ---- the command hook and the dispatcher ------------------------------------------------------------

void TZelnorApp::OnUICommandHook(const DString& comando, DString& salida, int valor, uint8_t& atendido) {
    int32_t numero = 0;
    bool es_comanda = false;
    DString parametro;
    const bool valida = Lee_Comanda_Engine(comando.c_str(), numero, parametro, es_comanda);
    if (!es_comanda) {
        if (comando == kDatosModificados) BroadcastDataModified();
        else atendido = 0;
        return;
    }
    // A malformed number runs nothing.
    if (!valida) return;
    // Set before the lock test, so the caller gets the parameter even when the command is held
    // back. It is also the text the command runs with.
    salida = parametro;
    // While input is locked just four numbers pass: the reminder 548, the lock commands 549 and
    // 551, and the status page 577.
    if (ui_ && ui_->inputLocked && numero != 548 && numero != 549 && numero != 551 && numero != 577) return;
    ExecuteUICommand(numero, nullptr, valor, salida);
    atendido = 1;
}

void TZelnorApp::BroadcastDataModified() {
    // The keyboard layouts are fetched first, so pages that react to the notice already find the
    // new ones.
    if (ui_) ui_->keyboardLayouts = engine_.GetCountryKeyboard();
    A_Todas_Las_Paginas(kDatosModificados);
}

// A change of the routing profile or of the driving mode, under a busy box: the screen's rotation and
// the static navigation of the new profile applied after it.
bool TZelnorApp::Cambia_Perfil(int comanda, const DString& texto, int indice) {
    TPDAUIEngineElementPage* caja = nullptr;
    if (ui_) {
        TPedidoMessageBox p;
        p.texto = ui_->TranslateText(DString("{E283}"));
        p.titulo = ui_->TranslateText(DString("{E1}"));
        p.codigo_botones = TPageMessageBox::kInformacionSinBotones;
        // Pushed, so that the engine call below can run while the box is up. The immediate repaint
        // is what brings it to the screen before this thread is busy.
        p.sincrono = false;
        caja = factory_.MessageBox(*this, p);
        if (caja) {
            ui_->ShowPage(caja, nullptr);
            ui_->Repaint(1);
        }
    }
    TConfig* c = Config();
    // Read before the command runs: the engine is told about static navigation only when the new
    // profile differs from the old one in it.
    const int estatica = c ? static_cast<int>(c->UseStaticNavigation_p) : 0;
    // An empty text goes to the engine as null here, unlike in the dispatcher's default case,
    // which passes the empty text itself.
    const bool hecho = engine_.EjecutaComandaActual(comanda, texto.IsEmpty() ? nullptr : texto.c_str(), indice) != 0;
    if (ui_) {
        int pedido = Rotacion_Perfil(), actual = 0;
        ui_->SetScreenOrientation(pedido, actual);
    }
    if (c && static_cast<int>(c->UseStaticNavigation_p) != estatica)
        engine_.SetStaticNavigation(static_cast<int>(c->UseStaticNavigation_p) != 0);
    if (caja) caja->Close(1);
    return hecho;
}

void TZelnorApp::Recarga_Menus() {
    // The lists are read again before the pages hear of it, so a page that reacts to the notice
    // finds the new ones.
    engine_.ReloadMenus();
    Menus_Cambiados();
}

// Kept apart from the reload because the menu reset changes the lists through ResetMenus and needs
// just the notice.
void TZelnorApp::Menus_Cambiados() {
    A_Todas_Las_Paginas(kMenusRecargados);
}

// A screenshot under the first free name, created exclusively so that no file is overwritten.
bool TZelnorApp::Captura_Pantalla() {
    if (!ui_) return false;
    std::string carpeta = plat::Carpeta_Programa() + "/ZelnorData/Data";
    if (TConfig* c = Config()) {
        const std::string d = Carpetas_Usadas(*c, c->Data).c_str();
        // The folders are separated by semicolons and the first one is used: /a;/b gives /a.
        // Without a semicolon the whole text is taken, and an empty first folder keeps the default
        // one.
        const std::string primera = d.substr(0, d.find(';'));
        if (!primera.empty()) carpeta = primera;
    }
    for (int n = 1; n < 10000; ++n) {
        const std::string f = carpeta + "/screenshot-" + std::to_string(n) + ".png";
        // O_EXCL makes testing and creating the name a single step, so two programs cannot take
        // the same one. A name already in use moves on to the next number; any other error, such
        // as a missing folder, ends the attempt, since further numbers would fail as well.
        const int fd = ::open(f.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        ::close(fd);
        // The empty file has done its work by reserving the name; the picture is written over it
        // by path.
        if (!ui_->SaveScreenToFile(f.c_str())) return false;
        // With this setting on, the picture's path also goes to the engine as the text of the
        // new-waypoint command, 205.
        if (Config_LeeBool("Balizas", "Attach_Screenshot_WPT", false)) engine_.EjecutaComandaElemento(205, f.c_str(), -1);
        ShowMessageBox("{R209}", "", 0x1000, 1, nullptr, nullptr);
        return true;
    }
    // Reached when the names from 1 to 9999 are all taken.
    return false;
}

// Runs one numbered command. The cases answer with a page or a small action, and the default case
// passes the rest to the engine. resultado starts true and is copied into registro->handled after
// the switch, which is why the cases leave with break and not with return. Where registro is
// copied into a page's endCommand, the page can answer the caller when it closes. ui_ may be null,
// so cases that need the window test it.
bool TZelnorApp::ExecuteUICommand(int comanda, TPDAUIEngineCommand* registro, int indice, const DString& texto,
                                  const TUIArg& arg, TPDAUIEngineElement*) {
    bool resultado = true;
    switch (comanda) {
        case kCmdAplicaTema:
            ApplySkinTheme();
            break;
        case kCmdPreguntaSalir: {
            // The question is not put over a locked or dark screen; the request is dropped.
            if (ui_ && (ui_->inputLocked || ui_->screenOff)) break;
            // One question at a time.
            if (auto* caja = ui_ ? dynamic_cast<TPageMessageBox*>(ui_->TopPage()) : nullptr; caja && caja->kind == 5)
                break;
            TPedidoMessageBox p;
            p.texto = engine_.Texto_GPS(2);
            // The test above recognises an open question by this kind, so the two numbers have to
            // stay the same.
            p.codigo_botones = 5;
            p.sincrono = false;
            TPDAUIEngineElementPage* caja = ui_ ? factory_.MessageBox(*this, p) : nullptr;
            // Without the question the close goes on as SIGTERM does.
            if (caja) ui_->ShowPage(caja, nullptr);
            else ExecuteUICommand(kCmdSalir, nullptr, -1, DString());
            break;
        }
        case kCmdSalir:
            // PreparaCierre has the last word: if it answers false the program stays open.
            if (engine_.PreparaCierre()) RequestExit();
            break;
        case kCmdBateriaBaja:
            Empuja(*this, "TPageBatteryLow", "");
            break;
        case kCmdSinCorriente:
            // Both conditions have to hold: battery management on and battery type 0. The box
            // returns command 675, the exit, and counts down from 1800, against 10 in the two
            // shut-down warnings below.
            if (Config_LeeBool("Windows", "BatteryManagementON", false) &&
                Config_LeeInt("General", "BatteryType", 0) == 0) {
                Aviso_Sonoro();
                ShowMessageBox(engine_.Texto_GPS(260).c_str(), engine_.Texto_GPS(1).c_str(), 0x1000, 1800, nullptr,
                               "QuorvEngCommand:675");
            }
            break;
        case kCmdApagado:
        case kCmdApagadoBateria:
            // UpdateBatteryState watches type 0 alone as well. With another type the battery
            // shut-down is ignored, while the plain one, 673, goes ahead.
            if (comanda == kCmdApagadoBateria && Config_LeeInt("General", "BatteryType", 0) != 0) break;
            Aviso_Sonoro();
            ShowMessageBox(engine_.Texto_GPS(comanda == kCmdApagado ? 268 : 270).c_str(),
                           engine_.Texto_GPS(1).c_str(), 0x1000, 10, nullptr, "QuorvEngCommand:675");
            break;
        case kCmdDesenchufado:
            Aviso_Sonoro();
            ShowMessageBox(engine_.Texto_Menu(357).c_str(), "AC unplugged", 0x1000, 0, nullptr, nullptr);
            break;
        case kCmdMenu:
        case kCmdMenuRuta:
            if (!ui_) break;
            // With the main page alone the menu opens. Over other pages the same command becomes a
            // long press on the top page, which answers it in its own way.
            if (ui_->NumPages() == 1 && dynamic_cast<TPageMain*>(ui_->TopPage())) {
                if (TPDAUIEngineElementPage* m = factory_.Menu(*this, comanda == kCmdMenu ? -1 : kCmdMenuRuta)) {
                    // The page beneath receives refresh when the menu closes.
                    m->endCommand.command = "refresh";
                    ui_->ShowPage(m, nullptr);
                }
            } else if (ui_->NumPages() > 1) {
                bool h = false;
                ui_->TopPage()->OnLongPress(0, 0, h);
            }
            break;
        case kCmdVerEnMapa:
        case kCmdZoomModal:
            if (TElementoGPS* e = ui_ ? engine_.Elemento_Actual() : nullptr) ui_->ShowPage(new TPageShowInMap(*this, e), nullptr);
            break;
        case kCmdVerCasa: {
            // The page copies the geocode, which is the engine's to keep.
            TGeoCode casa;
            if (!ui_) break;
            if (engine_.Geocode(casa, 5)) {
                ui_->ShowPage(new TPageShowInMap(*this, &casa), nullptr);
                break;
            }
            // No home yet: the question whose yes opens the own destinations to set one.
            TPedidoMessageBox p;
            p.texto = ui_->TranslateText(DString("{R202}"));
            p.codigo_botones = 3;
            p.sincrono = false;
            p.comanda_siguiente = kCmdMisDestinos;
            if (TPDAUIEngineElementPage* caja = factory_.MessageBox(*this, p)) ui_->ShowPage(caja, nullptr);
            break;
        }
        case kCmdIrADireccion:
        case kCmdCasaPorDireccion:
            if (!ui_) break;
            // The address search needs a routing map's address index.
            if (!engine_.Carga_Mapa_Vectorial_Routing(3, nullptr)) {
                ShowMessageBox("{R105}", "", 0x1000, 0, nullptr, nullptr);
                break;
            }
            // Both commands use the same search: mode 0 goes to the address, mode 1 makes it the
            // home.
            if (TPDAUIEngineElementPage* p = factory_.MenuAddress(*this, DString(), comanda == kCmdIrADireccion ? 0 : 1))
                ui_->ShowPage(p, nullptr);
            break;
        case kCmdPOIsPorCategorias:
        case kCmdPOIsDeMapa:
        case kCmdPOIsPorNombre: {
            if (!ui_) break;
            // The command's text is a map name for two of the commands and a list of category
            // numbers for 2463, which is why it ends up in the last argument there.
            const DString& mapa = texto;
            // The map's POIs need its search loaded (kind 2), the name search its names (kind 4).
            if (comanda != kCmdPOIsPorCategorias &&
                !engine_.Carga_Mapa_Vectorial_Routing(comanda == kCmdPOIsDeMapa ? 2 : 4,
                                                      mapa.IsEmpty() ? nullptr : mapa.c_str())) {
                ShowMessageBox("{R105}", "", 0x1000, 0, nullptr, nullptr);
                break;
            }
            auto titulo = [&](const char* tipo) {
                DString t = ui_->TranslateText(DString("{E223}"));
                t << " / " << ui_->TranslateText(DString(tipo));
                return t;
            };
            TPDAUIEngineElementPage* p = nullptr;
            // Mode 4 is the one for a category list. The map name stays empty, and no map was
            // loaded for it above.
            if (comanda == kCmdPOIsPorCategorias) p = factory_.MenuPOIS(*this, DString(), 4, DString(), mapa);
            else if (comanda == kCmdPOIsDeMapa) p = factory_.MenuPOIS(*this, titulo("{Y9}"), 0, mapa, DString());
            else if (mapa == kMapaNombresLugares) p = factory_.Destino(*this, "TPageMenuPOISBdVosk", DString(), 0, mapa);
            else p = factory_.Destino(*this, "TPageMenuPOISByName", titulo("{Y10}"), 0, mapa);
            if (!p) break;
            if (registro) p->endCommand = *registro;
            ui_->ShowPage(p, nullptr);
            break;
        }
        case kCmdEligeEnMapa:
        case kCmdCasaEnMapa:
            if (TPDAUIEngineElementPage* p =
                    ui_ ? factory_.Destino(*this, "TPageMenuChooseWithMap", DString(), comanda == kCmdCasaEnMapa ? 1 : 0, DString()) : nullptr)
                ui_->ShowPage(p, nullptr);
            break;
        case kCmdRumboDistancia:
            if (TPDAUIEngineElementPage* p = ui_ ? factory_.Destino(*this, "TPageMenuGotoByCourseAndDistance", DString(), 0, DString()) : nullptr)
                ui_->ShowPage(p, nullptr);
            break;
        case kCmdFavoritos:
        case kCmdRecientes:
        case kCmdGestorDestinos:
        case kCmdMisDestinos: {
            // 367 and 2519 open the same manager page; they differ in the mode, 1 for 367 and 0
            // for the other commands of this case.
            const char* clase = comanda == kCmdFavoritos    ? "TPageMenuMyDestinations"
                                : comanda == kCmdRecientes ? "TPageMenuHistoric"
                                                           : "TPageMenuMyDestinationsManager";
            TPDAUIEngineElementPage* p = ui_ ? factory_.Destino(*this, clase, DString(), comanda == kCmdMisDestinos ? 1 : 0, DString()) : nullptr;
            if (!p) break;
            if (registro) p->endCommand = *registro;
            ui_->ShowPage(p, nullptr);
            break;
        }
        case kCmdItinerario: {
            if (!ui_) break;
            engine_.PrepareItinerary();
            if (!engine_.Carga_Mapa_Vectorial_Routing(3, nullptr)) {
                TPedidoMessageBox p;
                p.texto = ui_->TranslateText(DString("{R105}"));
                p.sincrono = false;
                if (TPDAUIEngineElementPage* caja = factory_.MessageBox(*this, p)) ui_->ShowPage(caja, nullptr);
                break;
            }
            if (TPDAUIEngineElementPage* p = factory_.Destino(*this, "TPageMenuItinerary", DString(), 0, DString()))
                ui_->ShowPage(p, nullptr);
            break;
        }
        case kCmdSimulador: {
            if (!ui_) break;
            // On the roads the drive needs the first routing map; without it, a box of our own that
            // answers nobody instead of the page.
            if (Config_LeeInt("TiempoReal", "OffRoadOnRoadMode", 0) == 1 && !engine_.Carga_Mapa_Vectorial_Routing(1, nullptr)) {
                TPedidoMessageBox p;
                p.texto = ui_->TranslateText(DString("{R105}"));
                p.codigo_botones = TPageMessageBox::kAviso;
                p.sincrono = false;
                TPDAUIEngineElementPage* caja = factory_.MessageBox(*this, p);
                if (!caja) break;
                // The factory sets this flag on a pushed box without a return command. The engine
                // asked nothing here, so it must not take the closing of the box for an answer.
                if (auto* m = dynamic_cast<TPageMessageBox*>(caja)) m->exportFlag = false;
                ui_->ShowPage(caja, nullptr);
                break;
            }
            TPDAUIEngineElementPage* p = factory_.Destino(*this, "TPageRouteSimulator", DString(), 0, DString());
            if (!p) break;
            if (registro) p->endCommand = *registro;
            ui_->ShowPage(p, nullptr);
            break;
        }
        case kCmdDondeEstoy:
            if (ui_) ui_->ShowPage(new TPageWhereIAm(*this), nullptr);
            break;
        case kCmdGraficaTrack:
        case kCmdGraficaRuta:
            // Tracks and routes share this base class; any other current element gives null and no
            // page.
            if (auto* t = ui_ ? dynamic_cast<TTrackRutaBase*>(engine_.Elemento_Actual()) : nullptr)
                ui_->ShowPage(new TPageTrackGraph(*this, t), nullptr);
            break;
        case kCmdEstadoUI:
            Empuja(*this, "TPageUIEngineStatus", "");
            break;
        case kCmdAcercaDe:
            Empuja(*this, "TPageHelpAbout", "");
            break;
        case kCmdBloqueoConmuta:
            if (!ui_) break;
            // Passes the request on to the command that fits the state: 549 for a dark screen, 551
            // for a locked one that is still lit. With neither nothing happens.
            if (ui_->screenOff) ExecuteUICommand(kCmdBloqueoApaga, nullptr, -1, texto, arg);
            else if (ui_->inputLocked) ExecuteUICommand(kCmdBloqueoPropio, nullptr, -1, texto, arg);
            break;
        case kCmdBloqueo:
            // The reminder, only over a locked screen and never over another lock page.
            if (ui_ && ui_->inputLocked && ui_->NumPages() > 0 && !dynamic_cast<TPageBlocker*>(ui_->TopPage()))
                Empuja_Bloqueo(TPageBlocker::kRecuerda, texto, ui_->lockText, arg);
            break;
        case kCmdBloqueoApaga:
            // Locked with the screen on belongs to 551 and is ignored here. Locked and dark gets
            // the waking page, and an unlocked screen the page that locks it and turns it off.
            if (!ui_ || (ui_->inputLocked && !ui_->screenOff)) break;
            Empuja_Bloqueo(ui_->inputLocked ? TPageBlocker::kDespierta : TPageBlocker::kBloqueaApaga, texto, arg.text,
                           arg);
            break;
        case kCmdBloqueoPropio:
            if (!ui_ || ui_->screenOff) break;
            // The second text is kept in lockText when the lock is set, so that the reminder of
            // 548 can show it again. Unlocking clears it.
            if (ui_->inputLocked) {
                Empuja_Bloqueo(TPageBlocker::kDesbloquea, texto, arg.text, arg);
                ui_->lockText = DString();
            } else {
                Empuja_Bloqueo(TPageBlocker::kBloquea, texto, arg.text, arg);
                ui_->lockText = arg.text;
            }
            break;
        case kCmdLogin:
            if (ui_) ui_->ShowPage(factory_.Login(*this, texto), nullptr);
            break;
        case kCmdSatelites:
            if (ui_) ui_->ShowPage(new TPageSatellites(*this), nullptr);
            break;
        case kCmdEstado:
            if (ui_) ui_->ShowPage(new TPageStatus(*this), nullptr);
            break;
        case kCmdPaneles:
            if (!ui_) break;
            // Asked again, the command changes the view of the panels already on top. A page that
            // is closing does not count, or the change would be lost with it.
            if (auto* arriba = dynamic_cast<TPagePolivalentData*>(ui_->TopPage()); arriba && !arriba->markedForClosing) {
                arriba->ChangeView();
            } else {
                auto* p = new TPagePolivalentData(*this);
                if (registro) p->endCommand = *registro;
                ui_->ShowPage(p, nullptr);
            }
            break;
        // The panel editor at a panel, and the field chooser at a code panel * 256 + position for a
        // field id (without a code, the field's first entry); both answer the caller's return command
        // when they close.
        case kCmdEditorPaneles:
        case kCmdEligeCampo: {
            if (!ui_) break;
            TPDAUIEngineElementPage* p = nullptr;
            // indice is the panel for the editor and the code for the field chooser, where panel
            // 2, position 3 is 2 * 256 + 3 = 515. The missing index -1 becomes 0 for the chooser
            // alone.
            if (comanda == kCmdEditorPaneles) p = new TPagePolivalentDataSelector(*this, indice);
            else p = new TPagePolivalentDataSelectorField(*this, std::max(0, indice), arg.value);
            if (registro) p->endCommand = *registro;
            ui_->ShowPage(p, nullptr);
            break;
        }
        case kCmdSubeVolumen:
        case kCmdBajaVolumen: {
            if (!ui_) break;
            // A key within the overlay's second reuses it; otherwise a new overlay comes up.
            auto* v = dynamic_cast<TPageVolume*>(ui_->TopPage());
            // An overlay that is already closing cannot be used again, so it counts as absent.
            if (v && v->markedForClosing) v = nullptr;
            if (!v) {
                v = new TPageVolume(*this, true);
                ui_->ShowPage(v, nullptr);
            }
            if (comanda == kCmdSubeVolumen) v->VolumeUp();
            else v->VolumeDown();
            break;
        }
        case kCmdModoVentana: {
            // Switches between the modes 3 and 1; any other stored mode goes to 3. The new mode is
            // saved as well, because RefreshScreen sets the window from the setting.
            const int modo = Config_LeeInt("Windows", "WindowsMaximizeMode", 3) == 3 ? 1 : 3;
            Config_EscribeInt("Windows", "WindowsMaximizeMode", modo);
            if (ui_) ui_->SetWindowMode(modo, false);
            break;
        }
        case kCmdQuitaCampo:
            // Nothing is kept in memory here: the list is read, changed and written as text, and
            // the notice that follows tells the open pages.
            Escribe_Lista_Paneles(Quita_Campo_Lista(Lee_Lista_Paneles().c_str(), arg.value));
            BroadcastDataModified();
            break;
        case kCmdAyudaRoadbook: {
            // The short name comes from the language file: only [A-Za-z0-9_-] may name a file.
            const char* corto = engine_.Interfaz().NomCurtIdioma2();
            // A null name and one of more than 16 characters also fall back to en.
            std::string n = corto ? corto : "";
            const bool valido = !n.empty() && n.size() <= 16 &&
                                n.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") ==
                                    std::string::npos;
            if (!valido) n = "en";
            DString error;
            DString nombre(("roadbookAlarm_" + n + ".txt").c_str()), defecto("roadbookAlarm_en.txt");
            DString t = ui_ ? ui_->resourceManager.LoadTextResource(nombre, error) : DString();
            // The English text stands in when the language has no text of its own.
            if (t.IsEmpty() && ui_) t = ui_->resourceManager.LoadTextResource(defecto, error);
            // The help goes on with the alarm's present setting, field 19.
            DString rotulo("{H180}");
            engine_.Sustituye_Id_Idioma(rotulo);
            TValCampo v;
            DString valor;
            // The value's own text is preferred, then its number. A value of another type, or none
            // at all, leaves the line under the label empty.
            if (engine_.Val_Campo(19, v, false, true)) {
                if (!v.texto.IsEmpty())
                    valor = v.texto;
                else if (v.tipo == kValNumero || v.tipo == kValEntero)
                    valor << v.AsDouble();
            }
            t << "\n" << rotulo << ":\n" << valor;
            DString titulo("{E1}");
            engine_.Sustituye_Id_Idioma(titulo);
            ShowMessageBox(t.c_str(), titulo.c_str(), 0x1000, 0, nullptr, nullptr);
            break;
        }
        case kCmdCaptura:
            Captura_Pantalla();
            break;
        case kCmdTeclas:
        case kCmdBarraHerramientas:
        case kCmdSkins: {
            const char* clase = comanda == kCmdTeclas              ? "TPageKeysSelector"
                                : comanda == kCmdBarraHerramientas ? "TPageToolbarButtonsSelector"
                                                                   : "TPageMenuSkinManager";
            TPDAUIEngineElementPage* p = ui_ ? factory_.Dialogo(*this, clase, DString()) : nullptr;
            if (!p) break;
            if (registro) {
                p->endCommand = *registro;
                p->endCommand.item = nullptr;
            }
            ui_->ShowPage(p, nullptr);
            break;
        }
        case kCmdIdioma:
            if (TPDAUIEngineElementPage* p = ui_ ? factory_.ChooseLanguage(*this) : nullptr) ui_->ShowPage(p, nullptr);
            break;
        case kCmdGuardarFicheros:
        case kCmdGuardarYCerrar: {
            // 503 closes the data whatever its text. For 502 the text decides: saveAndQuit leaves
            // the program, saveAndClose closes the data, and anything else just saves.
            int modo = TPageInputSaveFiles::kGuardarYCerrar;
            if (comanda == kCmdGuardarFicheros)
                modo = texto == "saveAndQuit"    ? TPageInputSaveFiles::kGuardarYSalir
                       : texto == "saveAndClose" ? TPageInputSaveFiles::kGuardarYCerrar
                                                 : TPageInputSaveFiles::kGuardar;
            TPDAUIEngineElementPage* p = ui_ ? factory_.InputSaveFiles(*this, modo) : nullptr;
            if (!p) break;
            if (registro) {
                p->endCommand = *registro;
                p->endCommand.item = nullptr;
            }
            ui_->ShowPage(p, nullptr);
            break;
        }
        case kCmdListaDatos: {
            TElementoGPS* flota = engine_.Elemento_Flota();
            TPDAUIEngineElementPage* p =
                ui_ && flota ? factory_.Listas(*this, flota, TPageListas::kMenuListaDatos, TPageListas::kExplora) : nullptr;
            if (!p) break;
            // The page's return command goes back without the command item.
            if (registro) {
                p->endCommand = *registro;
                p->endCommand.item = nullptr;
            }
            ui_->ShowPage(p, nullptr);
            break;
        }
        case kCmdPropiedades:
        case kCmdCierraMapaPropiedades:
        case kCmdPropiedadesBaliza:
        case kCmdInformacionTrack:
        case kCmdListaRutasPropiedades:
            if (TElementoGPS* e = engine_.Elemento_Actual()) ShowProperties(e, 0);
            break;
        case kCmdInformacionMapa: {
            TDatos_QuorvGPS* h = engine_.Datos();
            // The set is asked whether it has maps before the active one is requested, so an empty
            // set or missing data shows no sheet.
            TMapa* mapa = h && !h->mapSet.Sin_Mapas() ? h->mapSet.GetMapaActivo() : nullptr;
            if (mapa) ShowProperties(mapa, 0);
            break;
        }
        case kCmdAjustes:
        case kCmdAjustesUnidades:
        case kCmdAjustesGPS: {
            DString error;
            TElementoGPS* e = engine_.Config_Manager(comanda, texto.c_str(), error);
            // An element wins over an error text; with neither, nothing is shown.
            if (e) ShowProperties(e, 0);
            else if (!error.IsEmpty()) ShowMessageBox(error.c_str(), "", 0x1000, 0, nullptr, nullptr);
            break;
        }
        case kCmdArbolVisor:
        case kCmdArbolBalizas:
        case kCmdArbolTracks:
        case kCmdArbolRutas: {
            TElementoGPS* raiz = nullptr;
            TDatos_QuorvGPS* h = engine_.Datos();
            // The viewer's element comes straight from the engine. The other three roots are parts
            // of the data object, so without it raiz stays null and no page opens. The viewer's
            // tree is also the one that has no title and shows its root as a row.
            if (comanda == kCmdArbolVisor) raiz = engine_.Elemento_Visor();
            else if (h && comanda == kCmdArbolBalizas) raiz = &h->waypointFiles;
            else if (h && comanda == kCmdArbolTracks) raiz = &h->tracks;
            else if (h) raiz = &h->routes;
            DString titulo;
            if (comanda != kCmdArbolVisor) NomComanda(comanda, titulo);
            TPDAUIEngineElementPage* p =
                ui_ && raiz ? factory_.ArbolDeDatos(*this, raiz, TPageArbolDeDatos::kExplora, nullptr, false, titulo,
                                                    comanda == kCmdArbolVisor)
                            : nullptr;
            if (p) ui_->ShowPage(p, nullptr);
            break;
        }
        case kCmdDescargaDatos:
        case kCmdTienda: {
            TPDAUIEngineElementPage* p =
                !ui_ ? nullptr : comanda == kCmdTienda ? factory_.Buy(*this) : factory_.RemoteDataDownloader(*this);
            if (!p) break;
            if (registro) {
                p->endCommand = *registro;
                p->endCommand.item = nullptr;
            }
            ui_->ShowPage(p, nullptr);
            break;
        }
        case kCmdAtras:
            if (ui_ && ui_->NumPages() > 0) {
                // Going back is the top page's own cancel, so that page decides what leaving
                // means.
                TPDAUIEngineCommand c(nullptr, "cancel");
                ui_->TopPage()->OnCommand(c);
            }
            break;
        case kCmdVistaDatos:
            if (TPageMap* m = main_ ? main_->MapPage() : nullptr) {
                // Sent to the map page itself, also when other pages lie over it.
                TPDAUIEngineCommand c(nullptr, "changeView");
                m->OnCommand(c);
            }
            break;
        case kCmdPantallaCompletaSuave:
            // Addressed to page 0 and not to the top one, and dropped when page 0 is not the main
            // page.
            if (ui_ && ui_->NumPages() > 0 && dynamic_cast<TPageMain*>(ui_->PageAt(0))) {
                TPDAUIEngineCommand c(nullptr, "showFullScreenSoft");
                ui_->PageAt(0)->OnCommand(c);
            }
            break;
        case kCmdCalibra:
            if (!ui_) break;
            // Without the text force the command asks first. Yes sends QuorvEngCommand:183 with
            // force as its parameter, which comes back to this case and passes the test.
            if (!(texto == "force")) {
                TPedidoMessageBox p;
                p.texto = ui_->TranslateText(DString("{H296}"));
                p.titulo = engine_.Texto_GPS(1);
                p.codigo_botones = TPageMessageBox::kPreguntaSiNo;
                p.sincrono = false;
                p.textos[0] = kPrefijoComanda;
                p.textos[0] << kCmdCalibra;
                p.textos[1] = "force";
                if (TPDAUIEngineElementPage* caja = factory_.MessageBox(*this, p)) ui_->ShowPage(caja, nullptr);
                break;
            }
            // The screen saver stays off while the person taps the targets.
            if (ui_->CanCalibrateTouchScreen()) {
                // The present value is saved and put back by hand, so a way out added between the
                // two writes would leave the screen saver off for good.
                const int ahorro = Config_LeeInt("Windows", "ScreenSaveBatsTimer", 60);
                Config_EscribeInt("Windows", "ScreenSaveBatsTimer", 0);
                ui_->TouchCalibrate();
                engine_.WakeUpClick();
                Config_EscribeInt("Windows", "ScreenSaveBatsTimer", ahorro);
            }
            // Past the question the command is reported as not handled, whether or not the screen
            // could be calibrated.
            resultado = false;
            break;
        case kCmdRota: {
            if (!ui_) break;
            // -1 is none of the setting's own values 0, 1, 2 and 4. What comes back in actual is
            // stored as the new setting, provided that the change was accepted.
            int pedido = -1, actual = 0;
            if (ui_->SetScreenOrientation(pedido, actual))
                if (TConfig* c = Config()) c->WindowsScreenRotation = actual;
            break;
        }
        case kCmdAjustesBrillo:
        case kCmdAjustesSonido:
        case kCmdAjustesAutonomia: {
            const char* seccion = comanda == kCmdAjustesBrillo  ? "brightness"
                                  : comanda == kCmdAjustesSonido ? "audio"
                                                                 : "autonomy";
            DString error;
            // The same settings manager that serves the full settings is asked for one section,
            // and the sheet opens in mode 2 instead of 0.
            TElementoGPS* e = engine_.Config_Manager(comanda, seccion, error);
            TPDAUIEngineElementPage* p = ui_ && e ? factory_.Properties(*this, e, 2) : nullptr;
            if (p) {
                if (registro) {
                    p->endCommand = *registro;
                    p->endCommand.item = nullptr;
                }
                ui_->ShowPage(p, nullptr);
            } else if (ui_ && !error.IsEmpty()) {
                ui_->ShowErrorMessage(error, ui_->skinSettings.title);
            }
            break;
        }
        case kCmdEscala:
            // Ajuste_Float gives 0 for a missing or damaged setting, the same value the window is
            // created with in that case.
            if (ui_) ui_->SetScaleFactor(Ajuste_Float("Windows", "WindowsScale", 0.0f));
            break;
        case kCmdTeclado:
            if (ui_) ui_->skinSettings.keyboardLayout = Config_LeeInt("Windows", "UIKeyboardlayout", 1);
            break;
        case kCmdNuevaBaliza:
            engine_.EjecutaComandaElemento(kCmdNuevaBaliza, nullptr, -1);
            ShowMessageBox(ui_ ? ui_->TranslateText(DString("{R212}")).c_str() : "", "", 0x1000, 1, nullptr, nullptr);
            break;
        case kCmdIrACasa: {
            TGeoCode casa;
            if (!engine_.Geocode(casa, 5)) {
                // Without a home the command that shows it runs instead, because that one asks
                // whether to set one. The original request is reported as not handled.
                ExecuteUICommand(kCmdVerCasa, nullptr, -1, DString());
                resultado = false;
                break;
            }
            resultado = engine_.EjecutaComandaElemento(comanda, texto.c_str(), indice) != 0;
            break;
        }
        case kCmdRejilla:
            if (!engine_.Carga_Mapa_Vectorial_Routing(0, nullptr)) {
                ShowMessageBox("{R105}", "", 0x1000, 0, nullptr, nullptr);
                resultado = false;
                break;
            }
            resultado = engine_.EjecutaComandaActual(comanda, texto.c_str(), indice) != 0;
            break;
        case kCmdMinimiza:
            if (ui_) ui_->SetWindowMode(4, false);
            break;
        case kCmdReiniciaMenus:
        case kCmdReiniciaMenusSolo: {
            if (!ui_) break;
            // The same two-step question as for the calibration. The yes command carries the
            // number that was asked for, so 595 and 612 each come back as themselves.
            if (!(texto == "force")) {
                TPedidoMessageBox p;
                p.texto = engine_.Texto_GPS(243);
                p.titulo = engine_.Texto_GPS(1);
                p.codigo_botones = TPageMessageBox::kPreguntaSiNo;
                p.sincrono = false;
                p.textos[0] = kPrefijoComanda;
                p.textos[0] << comanda;
                p.textos[1] = "force";
                if (TPDAUIEngineElementPage* caja = factory_.MessageBox(*this, p)) ui_->ShowPage(caja, nullptr);
                break;
            }
            // 595 also runs the engine's command of that number; 612 resets the menus alone.
            if (comanda == kCmdReiniciaMenus) engine_.EjecutaComandaElemento(comanda, nullptr, -1);
            engine_.ResetMenus();
            // Pages above the first are closed before the notice goes out, so menus built before
            // the reset do not stay open and just the first page has to react.
            ui_->CloseAllPagesButFirst();
            Menus_Cambiados();
            if (ui_->NumPages() > 0) {
                TPDAUIEngineCommand c(nullptr, kDatosModificados);
                ui_->PageAt(0)->OnCommand(c);
            }
            ShowMessageBox(engine_.Texto_GPS(317).c_str(), engine_.Texto_GPS(1).c_str(), 0x1000, 0, nullptr, nullptr);
            break;
        }
        case kCmdListaElemento: {
            TElementoGPS* e = engine_.Elemento_Actual();
            TPDAUIEngineElementPage* p =
                ui_ && e ? factory_.Listas(*this, e, TPageListas::kMenuListaElemento, TPageListas::kExplora) : nullptr;
            if (p) ui_->ShowPage(p, nullptr);
            break;
        }
        case kCmdFavoritoCursor: {
            // The place under the map's cursor point, with its address when the maps give one.
            TPuntoCoord c;
            if (!ui_ || !engine_.Pantalla_A_Coord(engine_.Punto_Cursor(), c)) break;
            TGeoCode lugar;
            if (!engine_.Coords_a_Geocode(c, 0.0f, lugar, 16)) lugar.Vacia();
            // The position is set last, with or without an address, because the point under the
            // cursor counts and not the one that came with the address found. Without an address
            // lugar was emptied, so nothing half filled remains.
            lugar.posicion = c;
            TPDAUIEngineElementPage* p = factory_.DestinoNuevo(*this, lugar, 1);
            if (p) ui_->ShowPage(p, nullptr);
            break;
        }
        case kCmdTarjeta:
            // Just the code 32772 is passed on as a removal; the data notice follows for any code.
            engine_.SD_Changed(arg.value == kTarjetaQuitada);
            BroadcastDataModified();
            break;
        case kCmdPerfil:
        case kCmdModoRuta:
            resultado = Cambia_Perfil(comanda, texto, indice);
            break;
        default: {
            // A change of the routing profile may bring another theme, and on the roads goes under the
            // busy box of the driving mode's change.
            const bool perfil = comanda == 2506 || comanda == 2507 || comanda == 2510 || comanda == 2511;
            // Remembered before the engine runs the command, so that the skin is loaded again only
            // if the profile brought another theme. Other commands skip the comparison.
            const DString tema = perfil ? Config_LeeString("Windows", "UITheme", "") : DString();
            // Of the four profile commands 2507 alone may need this step first: with a vehicle
            // type other than 3 and a driving mode other than 0, command 276 runs before the
            // profile changes.
            if (comanda == 2507 && Config_LeeInt("TiempoReal", "Vehicle_Type", 0) != 3 &&
                Config_LeeInt("TiempoReal", "OffRoadOnRoadMode", 0) != 0)
                ExecuteUICommand(kCmdModoRuta, nullptr, -1, DString());
            // Numbers without a case above end here, so it is the engine that accepts or refuses
            // an unknown one.
            resultado = engine_.EjecutaComandaActual(comanda, texto.c_str(), indice) != 0;
            if (perfil && !(Config_LeeString("Windows", "UITheme", "") == tema)) ApplySkinTheme();
            break;
        }
    }
    // The caller reads the outcome from its own record. The calls this method makes to itself pass
    // no record, so they leave it untouched.
    if (registro) registro->handled = resultado;
    return resultado;
}

// A lock page with the command's texts. Its third text (the unlock message) is the command's third
// text, of which the dispatcher has none: the command's number there would be shown as the message.
void TZelnorApp::Empuja_Bloqueo(int modo, const DString& texto, const DString& segundo, const TUIArg&) {
    if (TPDAUIEngineElementPage* p = ui_ ? factory_.Blocker(*this, modo, texto, segundo, DString(), DString()) : nullptr)
        ui_->ShowPage(p, nullptr);
}

// The power warnings wake the device and sound before their box.
void TZelnorApp::Aviso_Sonoro() {
    engine_.WakeUpClick();
    if (ui_) ui_->PlaySound(DString("soundMessageBox.wav"), 0, 1);
}

// ---- themes and the periodic checks -----------------------------------------------------------------

DString TZelnorApp::TemaForzado() {
    // ChangeUITheme can run on an engine thread, so the name is copied under the lock and the copy
    // is returned.
    std::lock_guard<std::mutex> l(mtx_tema_);
    return tema_forzado_;
}

// Chooses two themes and a colour and loads the skin with them. A forced theme fills both places,
// in gray. In mode 1 profile slot 1 leads and slot 0 follows, also in gray; otherwise slot 0
// leads, in green and with the other set of state names. Night adds dark, so green becomes
// greendark. A failure is logged, printed, shown and returned as false, which makes Init give up.
bool TZelnorApp::ApplySkinTheme() {
    if (!ui_) return false;
    const bool noche = Config_LeeInt("Windows", "Vision_Nocturna", 0) != 0;
    noche_ = noche ? 1 : 0;
    DString tema1, tema2, color;
    static const char* const kEstadosOff[] = {"pagemenuheaderoff", "commonoff", "commonoffpressed",
                                              "commonofffocused"};
    static const char* const kEstadosOn[] = {"pagemenuheaderon", "commonon", "commononfocused",
                                             "commononpressed"};
    const char* const* estados = kEstadosOff;
    // Copied once, so that a change from another thread halfway through cannot mix two themes.
    const DString forzado = TemaForzado();
    if (!forzado.IsEmpty()) {
        tema1 = tema2 = forzado;
        color = "gray";
    } else if (Config_LeeInt("TiempoReal", "OffRoadOnRoadMode", 0) == 1) {
        tema1 = Tema_Perfil(1);
        tema2 = Tema_Perfil(0);
        color = "gray";
    } else {
        tema1 = Tema_Perfil(0);
        tema2 = Tema_Perfil(1);
        color = "green";
        estados = kEstadosOn;
    }
    Vector<DString>& nombres = ui_->skinSettings.themeObject.names;
    // Emptied first: this runs again at each theme change, and the four names would pile up.
    nombres.Vacia();
    for (int i = 0; i < 4; ++i) nombres.Anyade(DString(estados[i]));
    if (noche) {
        tema1 += "dark";
        tema2 += "dark";
    }
    DString nombre = ui_->skinSettings.name;
    DString error;
    const bool ok = ui_->LoadSkin(nombre, tema1, tema2, color, error);
    // The page on top was built with the earlier skin, so it is marked to be loaded again.
    if (ui_->NumPages() > 0) ui_->TopPage()->MarkForReload();
    if (!ok) {
        engine_.Log(error.c_str());
        std::fprintf(stderr, "Zelnor: %s\n", error.c_str());
        ui_->ShowErrorMessage(error, DString("Zelnor"));
    }
    return ok;
}

bool TZelnorApp::ChangeUITheme(const char* tema) {
    {
        std::lock_guard<std::mutex> l(mtx_tema_);
        // Null or an empty text lifts the forced theme, and the profile's own themes come back.
        tema_forzado_ = tema ? tema : "";
    }
    DString t = kPrefijoComanda;
    t << kCmdAplicaTema;
    // The skin is loaded later, when the posted command 169 is run. The true below says just that
    // the request was taken, not that the theme could be loaded.
    if (ui_) ui_->PostCommand(TPDAUIEngineCommand(nullptr, t.c_str()));
    return true;
}

// One periodic tick shared by the screen, the night check, the alarms, the battery and the
// engine's own beat. The night and battery checks keep clocks of their own and skip ticks that
// come too soon.
void TZelnorApp::UpdateAutoNightMode() {
    engine_.Actu_Pantalla();
    // With the screen off nobody sees the look, and the check waits until it is on again.
    if (ui_ && !ui_->screenOff && Config_LeeInt("Windows", "Vision_Nocturna__Auto", 3) != 0) {
        const unsigned ahora = ui_->GetElapsedMs();
        // The unsigned subtraction stays right when the millisecond counter wraps. The pause is 2
        // seconds, or half a second after a reading of 3.
        if (ahora - ultima_noche_ > (sondeo_rapido_ ? 500u : 2000u)) {
            ultima_noche_ = ahora;
            double luz = 0;
            // Adding 0.1 before the cut helps a value that is stored a little low: 1.99 gives 2
            // and not 1. A missing value, or 0, changes nothing.
            const int c = engine_.Campo_Global(348, luz) ? static_cast<int>(luz + 0.1) : 0;
            if (c != 0) {
                sondeo_rapido_ = c == 3 ? 1 : 0;
                const bool noche = Config_LeeInt("Windows", "Vision_Nocturna", 0) != 0;
                // 1 stands for day and anything else for night. With night vision off, a 2 or 3
                // switches it on and a 1 leaves things as they are. Without the comparison the
                // skin would be loaded again at each check.
                if ((c != 1) != noche) {
                    DString t;
                    // The command's argument is one lower than the reading: 1 becomes 0, 2 becomes
                    // 1 and 3 becomes 2.
                    t << (c - 1);
                    engine_.EjecutaComanda(129, t.c_str(), -1);
                    ApplySkinTheme();
                }
            }
        }
    }
    // From here on the work is done even with the screen off or automatic night vision disabled.
    engine_.Comprobar_Alarmas();
    UpdateBatteryState();
    engine_.OnTimerBeat();
}

// Reads the battery at most every two seconds and keeps two flags, external power and low battery.
// A negative level means external power, 10 or less is low, and the levels between, 95 and above
// or a missing reading clear both. Warnings come from changes of the flags, so a steady state does
// not repeat them.
void TZelnorApp::UpdateBatteryState() {
    if (!ui_) return;
    const unsigned ahora = ui_->GetElapsedMs();
    // 0 means that no reading was made yet, so the first call goes through whatever the clock
    // says.
    if (ahora - ultima_bateria_ < 2000u && ultima_bateria_ != 0) return;
    // A clock of exactly 0 is stored as 1, or the next call would again be taken for the first.
    ultima_bateria_ = ahora == 0 ? 1 : ahora;
    if (Config_LeeInt("General", "BatteryType", 0) != 0) return;
    // Kept before the branches overwrite the flag, because the test at the end needs the step from
    // external power to battery.
    const bool externa_antes = externa_ != 0;
    double nivel = 100;
    const bool hay = engine_.Campo_Global(98, nivel);
    if (hay && nivel < 0) {
        externa_ = 1;
        bateria_baja_ = 0;
    } else if (!hay || nivel >= 95) {
        externa_ = bateria_baja_ = 0;
    } else if (nivel <= 10) {
        // From 12 to 10 the warning comes; from 10 to 9 it does not, because the flag is already
        // set. A level that swings around 10 sets the flag anew each time, and there the two
        // minutes between warnings hold it back.
        if (!bateria_baja_) {
            bateria_baja_ = 1;
            if (ahora - ultima_alerta_ > 120000u) {
                ultima_alerta_ = ahora;
                ExecuteUICommand(kCmdBateriaBaja, nullptr, -1, DString());
            }
        }
        externa_ = 0;
    } else {
        externa_ = bateria_baja_ = 0;
    }
    // The power-loss command goes out once, at the change itself. The dispatcher tests the same
    // setting again, as the command can also reach it in other ways.
    if (Config_LeeBool("Windows", "BatteryManagementON", false) && externa_antes && !externa_)
        ExecuteUICommand(kCmdSinCorriente, nullptr, -1, DString());
}
