/*
 * Puts a flat set of calls in front of two targets: the interface object interfaz_, and the
 * current viewer, which is looked up again through Visor() when a method needs it. Calls to
 * interfaz_ go straight through, with integers cast to enums and texts turned into DString on the
 * way. Calls to the viewer first test it for null and otherwise give a neutral answer such as
 * zero, false, null or nothing done. Some calls are tied by state kept in the viewer and its data:
 * the cursor point and the current element set by one call are used by later ones.
 */
#include "app/shell/app_engine.h"

#include <string>

#include "base/files/nom_fitx.h"
#include "maps/raster/cache_celdas.h"
#include "base/monitors/procesos_lentos.h"
#include "base/strings/unicode.h"
#include "elements/geocode/geocode.h"
#include "comms/gps/datos_gps.h"
#include "engine/datos/datos_engine_hub.h"
#include "engine/datos/datos_quorvgps.h"
#include "elements/campos/val_campo.h"
#include "engine/datos/datos_quorvgps.h"
#include "graphics/dc/idc.h"
#include "settings/menus/vector_comandas.h"
#include "viewer/visor/visor_inicio.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {
// The interface's UTF-16 texts as the pages' UTF-8; empty for none.
DString UTF16_A_DString(const char16_t* u) {
    DString t;
    if (!u) return t;
    const int n = UTF16_strlen(u);
    // A UTF-16 unit takes at most 3 bytes in UTF-8, and a surrogate pair takes 4 bytes for its 2
    // units, so three per unit always suffices. The extra byte leaves room for a terminator: 2
    // units get a buffer of 7 bytes.
    std::string bytes(static_cast<size_t>(n) * 3 + 1, '\0');
    const int k = UTF16_a_UTF8(u, n, bytes.data(), static_cast<int>(bytes.size()));
    // Cuts the buffer down to the bytes written; a result of zero or below leaves an empty text
    // instead of a run of zero bytes.
    bytes.resize(k > 0 ? static_cast<size_t>(k) : 0);
    t = bytes.c_str();
    return t;
}
}  // namespace

TAppEngine::TAppEngine() = default;
TAppEngine::~TAppEngine() = default;

// May be null, and nothing is cached here, so callers fetch the pointer once per call, test it and
// do not keep it.
TVisor_QuorvGPSPocket* TAppEngine::Visor() {
    return Visor_Actual();
}

void TAppEngine::Inicializa0() {
    interfaz_.Inicializa0();
}
void TAppEngine::Inicializa2_hWnd(plat::TVentanaUI* principal) {
    // The main window goes in twice, as first and third argument, with null between them.
    interfaz_.Inicializa2_hWnd(principal, nullptr, principal);
}
void TAppEngine::Suelta_Ventana_Principal() {
    interfaz_.Suelta_Ventana_Principal();
}
// An array parameter is only a pointer to the compiler, so the bound is not checked: the caller
// has to supply kNumTamanyosEngine entries itself.
bool TAppEngine::Inicializa_Compatible(const uint32_t tamanyos[kNumTamanyosEngine], int mask, const char* version,
                                       DString& error) {
    return interfaz_.Inicializa_Compatible(tamanyos, mask, version, error);
}
bool TAppEngine::Inicializa2(DString& error) {
    return interfaz_.Inicializa2(error);
}
void TAppEngine::Lee_Menus() {
    // A missing list is no failure of the start-up: its text is not looked at.
    DString aviso;
    // The lists are read in the order kOrdenMenusEngine gives, not by rising index, and an index
    // with no list is skipped.
    for (int i : kOrdenMenusEngine)
        if (TVectorComandas* c = interfaz_.Comandas(i)) c->Lee(aviso);
}
void TAppEngine::Close() {
    interfaz_.Close();
}
bool TAppEngine::Hay_Visor() {
    return Visor() != nullptr;
}

void TAppEngine::Log(const char* texto) {
    interfaz_.RegistraGPS2(DString(texto), true);
}
void TAppEngine::Sustituye_Id_Idioma(DString& texto) {
    interfaz_.Sustituye_Id_Idioma(texto);
}
int TAppEngine::GetIdioma_IsRightToLeft() {
    return interfaz_.GetIdioma_IsRightToLeft();
}
DString TAppEngine::Texto_GPS(int linea) {
    // A null text becomes an empty one, so callers never have to test for null.
    const char* t = interfaz_.Get_Idioma_GPS(linea);
    return DString(t ? t : "");
}
DString TAppEngine::Texto_Menu(int linea) {
    const char* t = interfaz_.Get_Idioma_Menu(linea);
    return DString(t ? t : "");
}
void TAppEngine::PlaySound(const DString& fichero, int tipo) {
    // The interface plays a list of files, so the single name is wrapped in a list of one.
    Vector<TStringNomFitx> f(1, 1, true);
    f.Anyade(TStringNomFitx(fichero.c_str()));
    interfaz_.PlaySoundW(f, false, tipo);
}
int TAppEngine::GetSoundVolume() {
    return interfaz_.GetSoundVolume();
}
void TAppEngine::SetSoundVolume(int v) {
    interfaz_.SetSoundVolume(v);
}
int TAppEngine::GetSoundMute() {
    return interfaz_.GetSoundMute() ? 1 : 0;
}
void TAppEngine::SetSoundMute(int m) {
    // Any value but zero mutes, so 1 and -1 do the same, while GetSoundMute answers only 0 or 1.
    interfaz_.SetSoundMute(m != 0);
}
int TAppEngine::GetBrightness() {
    return interfaz_.GetBrightness();
}
void TAppEngine::SetBrightness(int b) {
    interfaz_.SetBrightness(b);
}
bool TAppEngine::WakeUpClick() {
    return interfaz_.WakeUpClick();
}
bool TAppEngine::SetVideoPowerOnIfOff() {
    return interfaz_.SetVideoPowerOnIfOff();
}

// Returns 0 with no viewer, which looks the same as a 0 from the command itself; Hay_Visor tells
// the two apart. The number is cast to the enum without a range check.
int TAppEngine::EjecutaComanda(int comanda, const char* texto, int indice) {
    TVisor_QuorvGPSPocket* v = Visor();
    return v ? v->Ejecuta_Comanda(static_cast<TComandasQuorvGPS>(comanda), 0, texto, indice) : 0;
}
// Runs the command through the viewer's element entry point with a null element.
// EjecutaComandaActual passes the current element there, and EjecutaComanda_En one chosen by the
// caller.
int TAppEngine::EjecutaComandaElemento(int comanda, const char* texto, int indice) {
    TVisor_QuorvGPSPocket* v = Visor();
    return v ? v->Ejecuta_Comanda_Elemento(static_cast<TComandasQuorvGPS>(comanda), nullptr, 0, texto, indice) : 0;
}
int TAppEngine::EjecutaComandaActual(int comanda, const char* texto, int indice) {
    TVisor_QuorvGPSPocket* v = Visor();
    if (!v) return 0;
    // With no data loaded the element is null, and the call then equals EjecutaComandaElemento.
    TElementoGPS* e = v->Datos ? v->Datos->currentElement : nullptr;
    return v->Ejecuta_Comanda_Elemento(static_cast<TComandasQuorvGPS>(comanda), e, 0, texto, indice);
}
bool TAppEngine::EstadoComanda(int comanda) {
    TVisor_QuorvGPSPocket* v = Visor();
    if (!v) return false;
    int estilo = 0, marcada = 0;
    // The viewer receives these by reference. They start at 1 because the call needs them, but
    // only the mark is used for the answer.
    uint8_t visible = 1, activa = 1;
    v->Estado_Comanda(static_cast<TComandasQuorvGPS>(comanda), estilo, marcada, visible, activa, "");
    return marcada != 0;
}
void TAppEngine::Estado_Comanda(int comanda, const char* parametro, int& marcada, bool& visible, bool& activa) {
    TVisor_QuorvGPSPocket* v = Visor();
    // The outputs are set before the viewer test, so a caller without a viewer reads unmarked,
    // hidden and disabled rather than leftovers from an earlier command.
    marcada = 0;
    visible = activa = false;
    if (!v) return;
    int estilo = 0;
    // The viewer takes bytes by reference, which a bool cannot bind to, hence the locals copied
    // back below. Starting at 1 means a command whose state the viewer leaves untouched comes out
    // visible and enabled.
    uint8_t vis = 1, act = 1;
    v->Estado_Comanda(static_cast<TComandasQuorvGPS>(comanda), estilo, marcada, vis, act, parametro ? parametro : "");
    visible = vis != 0;
    activa = act != 0;
}
bool TAppEngine::Comanda_Dos_Estados(int comanda, const char* parametro) {
    TVisor_QuorvGPSPocket* v = Visor();
    if (!v) return false;
    int estilo = 0, marcada = 0;
    uint8_t vis = 1, act = 1;
    v->Estado_Comanda(static_cast<TComandasQuorvGPS>(comanda), estilo, marcada, vis, act, parametro ? parametro : "");
    // The style, not the mark, decides: a two-state command that is currently unmarked still
    // answers true.
    return estilo != 0;
}
int TAppEngine::Get3DMode() {
    return interfaz_.Get3DMode();
}
std::vector<DString> TAppEngine::Ficheros_Recientes() {
    std::vector<DString> r;
    if (TConfig* c = Config()) {
        // The list is read again on every call, before it is counted, so the result reflects the
        // stored recents at that moment. Without a configuration the result is empty.
        c->Recent.Recent.ReadRecents();
        for (int i = 0; i < c->Recent.Recent.Numero(); ++i) r.push_back(c->Recent.Recent[i]);
    }
    return r;
}
bool TAppEngine::PreparaCierre() {
    TVisor_QuorvGPSPocket* v = Visor();
    // With no viewer there is nothing to ask, so the closing may go on; otherwise the viewer can
    // refuse by returning false.
    return !v || v->Prepara_Cierre(true);
}
void TAppEngine::ReloadMenus() {
    interfaz_.ReloadMenus();
}
void TAppEngine::ResetMenus() {
    interfaz_.ResetMenus();
}
void TAppEngine::SD_Changed(bool quitada) {
    interfaz_.SD_Changed(quitada);
}
DString TAppEngine::GetCountryKeyboard() {
    // Needs the conversion because the interface hands out UTF-16; a null keyboard arrives as an
    // empty text.
    return UTF16_A_DString(interfaz_.GetCountryKeyboard());
}
bool TAppEngine::SetStaticNavigation(bool activa) {
    return interfaz_.SetStaticNavigation(activa);
}
bool TAppEngine::Pantalla_A_Coord(const TPointIG& p, TPuntoCoord& c) {
    TVisor_QuorvGPSPocket* v = Visor();
    return v && v->Pantalla_A_Coord(p, c);
}
void TAppEngine::Ejecuta_API(uint32_t codigo, intptr_t palabra) {
    if (TVisor_QuorvGPSPocket* v = Visor()) v->Ejec_QuorvGPS_API(codigo, palabra);
}

void TAppEngine::Actu_Pantalla() {
    interfaz_.Actu_Pantalla();
}
void TAppEngine::Comprobar_Alarmas() {
    interfaz_.Comprobar_Alarmas();
}
void TAppEngine::OnTimerBeat() {
    interfaz_.OnTimerBeat();
}
// Gets a global field as a plain number. On false, valor keeps what the caller had in it, so it
// must not be read as a fresh value.
bool TAppEngine::Campo_Global(int campo, double& valor) {
    TValCampo v;
    // The flags are those Val_Campo names sin_convertir and con_unidad: the value is asked for
    // unconverted and without its unit.
    if (!interfaz_.Retorna_Val_Campo_Global(campo, v, true, false)) return false;
    // Only the two numeric types pass; a field that comes back as any other type counts as having
    // no number.
    if (v.tipo != kValNumero && v.tipo != kValEntero) return false;
    valor = v.AsDouble();
    return true;
}
bool TAppEngine::Val_Campo(int campo, TValCampo& valor, bool sin_convertir, bool con_unidad) {
    return interfaz_.Retorna_Val_Campo_Global(campo, valor, sin_convertir, con_unidad);
}
bool TAppEngine::Sentencias_Satelites(DString& texto, bool& fijo, double& dilucion) {
    // Reaches the data through the interface rather than through Visor(), so the test that matters
    // here is on the hub. When it is null the three outputs stay untouched.
    TDatos_QuorvGPS* h = Hub_Engine(interfaz_.Datos());
    if (!h) return false;
    // Kept in a local so that both texts, the validity and the dilution all come from one reading
    // of the source.
    const TDatosGPSActual f = h->fleet.Fijo_Fuente();
    texto = f.texto_satelites;
    // Appended after the satellite text, giving the caller both in a single string.
    texto << f.texto_gsa;
    fijo = f.valido;
    dilucion = f.hdop;
    return true;
}
TDibIG* TAppEngine::Dib_Carril(char16_t caracter) { return interfaz_.GetDibLaneInfoChar(caracter); }

void TAppEngine::Repinta(IDC& dc, const TRectIG& r, bool rapido) {
    if (TVisor_QuorvGPSPocket* v = Visor()) v->RepintateI(dc, &r, rapido);
}
void TAppEngine::Raton(int tipo, int x, int y, int boton) {
    TVisor_QuorvGPSPocket* v = Visor();
    if (!v) return;
    switch (tipo) {
        case kRatonAbajo:
            v->MouseDown(x, y, boton, 0.0);
            break;
        case kRatonMueve:
            v->MouseMove(x, y, boton, 0.0);
            break;
        case kRatonArriba:
            v->MouseUp(x, y, boton);
            break;
        // Every type other than the three above is taken as a double click, an unknown number
        // included, and the button is not passed on.
        default:
            v->MouseDblClick(x, y);
            break;
    }
}
// Stores the point that Punto_Cursor returns and Menu_Contextual_Mapa works from, so it has to be
// called before asking for that menu.
void TAppEngine::Punto_Actual(int x, int y) {
    if (TVisor_QuorvGPSPocket* v = Visor()) v->Punto_Cursor = TPointIG(x, y);
}
bool TAppEngine::Caduca_Pista(uint32_t ms) {
    TVisor_QuorvGPSPocket* v = Visor();
    return v && v->Caduca_Texto_Pista(ms);
}
bool TAppEngine::Menu_Al_Tocar() {
    TVisor_QuorvGPSPocket* v = Visor();
    // Reading the flag does not clear it; Quita_Menu_Al_Tocar does that, so repeated questions can
    // give the same yes.
    return v && v->Indicador_143 != 0;
}
void TAppEngine::Quita_Menu_Al_Tocar() {
    if (TVisor_QuorvGPSPocket* v = Visor()) v->Indicador_143 = 0;
}
void TAppEngine::ZoomWheel(int pasos, TPointIG p) {
    interfaz_.ZoomWheel(pasos, p);
}
void TAppEngine::Menu_Contextual_Mapa(TVectorComandas& lista) {
    TVisor_QuorvGPSPocket* v = Visor();
    if (!v) return;
    // Runs before currentElement is read below, so the menu is built for whatever element is
    // current once the focus call has finished. Swapping the two would use the element from before
    // it.
    v->SetFocus_Objeto_Coords(v->Punto_Cursor, false);
    interfaz_.GetContextMenuMapa(lista, 1, v->Datos ? v->Datos->currentElement : nullptr);
}
void TAppEngine::PauseMovingMapCentering(bool pausa) {
    interfaz_.PauseMovingMapCentering(pausa);
}
void TAppEngine::SetPixelPosMobile(TPointIG a, TPointIG b) {
    interfaz_.SetPixelPosMobile(a, b);
}
bool TAppEngine::Abre_Archivos(Vector<TStringNomFitx>& ficheros, TPointIG p) {
    // The address is that of this method's own copy of the point, so it is good only until the
    // method returns.
    return interfaz_.Abre_Archivos(ficheros, &p, true);
}
void TAppEngine::Carga_AutoOpen1(const char* fichero, int ancho, int alto, const DString& texto) {
    if (TVisor_QuorvGPSPocket* v = Visor()) v->Carga_AutoOpen1(fichero, ancho, alto, texto);
}
void TAppEngine::Carga_AutoOpen2() {
    if (TVisor_QuorvGPSPocket* v = Visor()) v->Carga_AutoOpen2();
}
// The record travels as an untyped pointer and nothing here checks it against tipo, so the caller
// must pass the kind of record that goes with that number.
int TAppEngine::Mensaje_Tiempo_Real(int tipo, void* registro) {
    TVisor_QuorvGPSPocket* v = Visor();
    return v ? v->Mensaje_Tiempo_Real(tipo, registro) : 0;
}
void TAppEngine::LeeNuevoPunto_NMEA(const char* sentencia) {
    if (TVisor_QuorvGPSPocket* v = Visor()) v->LeeNuevoPunto_NMEA(sentencia);
}
bool TAppEngine::Inicio_Terminado() {
    TVisor_QuorvGPSPocket* v = Visor();
    // No viewer or no start-up thread counts as finished. The thread pointer is tested before its
    // flag is loaded, so polling is possible when there is no thread.
    return !v || !v->Hilo_Inicio || v->Hilo_Inicio->terminado.load();
}
bool TAppEngine::Trabajo_En_Fondo() {
    // A slow operation's body, not its progress page: the page closes on the clock that waits here.
    if (!Inicio_Terminado() || Hay_Hilo_Lento()) return true;
    // The last of three sources of work: start-up, slow operation, then cell loading. With no
    // cache the answer is false, since the first two have already been ruled out.
    TCacheCeldas_GENERAL* c = CacheCeldas();
    return c && c->Carga_En_Curso();
}
uint32_t TAppEngine::Sentencias_GPS_Tratadas() {
    TVisor_QuorvGPSPocket* v = Visor();
    // The condition groups as (v && v->Datos), so a missing viewer or missing data gives 0, the
    // same as a source with no sentences handled yet.
    return v && v->Datos ? v->Datos->fleet.Sentencias_Tratadas(0) : 0;
}
void TAppEngine::Lecturas_Completas(bool si) {
    if (TVisor_QuorvGPSPocket* v = Visor()) v->Dc_Pocket.Lecturas_Completas = si ? 1 : 0;
}

void TAppEngine::EndMessageBox(int boton) {
    // Goes to interfaz_ with no viewer test here, as do the other End methods.
    interfaz_.EndMessageBox(boton);
}
void TAppEngine::EndInputText(int resultado, const char* texto) {
    interfaz_.EndInputText(resultado, texto);
}
void TAppEngine::EndLists(TElementoGPS* listado, int resultado, TElementoGPS* elegido) {
    interfaz_.EndLists(listado, resultado, elegido);
}
void TAppEngine::EndAskRadio(int resultado, int indice) {
    interfaz_.EndAskRadio(resultado, indice);
}
void TAppEngine::EndFileOpen(int resultado, const char* ruta, int tipo) {
    interfaz_.EndFileOpen(resultado, ruta, tipo);
}
bool TAppEngine::Guarda_Elementos_autoguardar() {
    TDatos_QuorvGPS* d = Datos();
    // False covers both no data and a save that did not succeed; callers cannot tell them apart
    // from the result.
    return d && d->Guarda_Elementos_autoguardar();
}
void TAppEngine::GetElemParaGuardar(VectorP<TElementoGPS>& lista) {
    // Without data the list is left as it came, not emptied, so pass one that is already empty if
    // only new elements should be in it.
    if (TDatos_QuorvGPS* d = Datos()) d->GetElemParaGuardar(lista);
}
bool TAppEngine::Guarda_Elementos(VectorP<TElementoGPS>& lista, bool preguntar) {
    TDatos_QuorvGPS* d = Datos();
    return d && d->Guarda_Elementos(lista, preguntar);
}
bool TAppEngine::GetOpenDataCampo(int campo, TOpenFileNameQuorv& peticion) {
    return interfaz_.GetOpenDataCampo(static_cast<TEnumCampo>(campo), peticion);
}
DString TAppEngine::FormateaTiempo(int segundos, bool horas, bool minutos, bool segs) {
    DString t;
    interfaz_.FormateaTiempo(segundos, horas, minutos, segs, t);
    return t;
}
DString TAppEngine::NomCurtIdioma2() {
    const char* n = interfaz_.NomCurtIdioma2();
    return DString(n ? n : "");
}
int TAppEngine::GetIdioma_Count() {
    return interfaz_.GetIdioma_Count();
}
DString TAppEngine::GetIdioma_Name(int idioma) {
    return interfaz_.GetIdioma_Name(idioma);
}
void TAppEngine::CambiaIdioma(int idioma) {
    interfaz_.CambiaIdioma(idioma);
}

void TAppEngine::Menu_Contextual_Lista(int tipo, TElementoGPS* e, TVectorComandas& lista) {
    if (TVisor_QuorvGPSPocket* v = Visor()) v->Get_Context_Menu_List(tipo, e, lista);
}
bool TAppEngine::IsElementKnown(const TElementoGPS* e) {
    TVisor_QuorvGPSPocket* v = Visor();
    // A null element is never known, and with no viewer none is.
    return e && v && v->Elemento_Conocido(e, 0);
}
void TAppEngine::Pon_Elemento_Actual(TElementoGPS* e) {
    TVisor_QuorvGPSPocket* v = Visor();
    // The pointer is stored as given, null included. EjecutaComandaActual and Menu_Contextual_Mapa
    // use it later, so the element must stay alive while it is current.
    if (v && v->Datos) v->Datos->currentElement = e;
}
TElementoGPS* TAppEngine::Elemento_Flota() {
    TVisor_QuorvGPSPocket* v = Visor();
    // Points at a member inside the viewer's data: callers must not delete it, nor use it once
    // that data is gone. Ficheros_Balizas works the same way.
    return v && v->Datos ? &v->Datos->fleet : nullptr;
}

bool TAppEngine::Datos_Escala(TPointIG& p1, TPointIG& p2, DString& texto) {
    // The interface also returns a length, which this call takes and drops; callers get only the
    // two points and the text.
    double longitud = 0;
    return interfaz_.DatosEscala(p1, p2, texto, longitud);
}
bool TAppEngine::Nombre_Fichero_Actual(DString& nombre) {
    return interfaz_.CurrentFileName(nombre);
}
void TAppEngine::Abre_Adjuntos(TElementoGPS* e) {
    // Unlike EjecutaComandaElemento, which sends a null element on purpose, this does nothing
    // unless there is an element.
    if (TVisor_QuorvGPSPocket* v = Visor(); v && e) v->Ejecuta_Comanda_Elemento(static_cast<TComandasQuorvGPS>(150), e, 0, "-2", -1);
}
bool TAppEngine::Barra_Radares_Visible() {
    return interfaz_.SpeedRadarBar_Visible();
}
const TSpeedGadgetKVX* TAppEngine::Gadget_Velocidad() {
    TVisor_QuorvGPSPocket* v = Visor();
    // Points into the viewer itself, so it lives no longer than the viewer does; ask again rather
    // than storing it.
    return v ? &v->Radares.Gadget_Velocidad : nullptr;
}
TDatos_QuorvGPS* TAppEngine::Datos() {
    TVisor_QuorvGPSPocket* v = Visor();
    // Takes the hub from the viewer's Hub(), so the save methods built on this do nothing without
    // a viewer.
    return v ? v->Hub() : nullptr;
}

bool TAppEngine::Navegacion_Activada() {
    return interfaz_.Navegacion_Activada();
}
bool TAppEngine::ControlFlota_EsActivo() {
    return interfaz_.ControlFlota_EsActivo();
}
bool TAppEngine::IsOkToRepaint() {
    return interfaz_.IsOkToRepaint();
}
int TAppEngine::RequieresOpenGL() {
    return interfaz_.RequieresOpenGL();
}
void TAppEngine::CancelPowerOff(int p1, int p2) {
    interfaz_.CancelPowerOff(p1, p2);
}
void TAppEngine::CancelMovingMap() {
    if (TVisor_QuorvGPSPocket* v = Visor()) v->CancelMovingMap();
}
TPointIG TAppEngine::Punto_Cursor() {
    TVisor_QuorvGPSPocket* v = Visor();
    // (0, 0) is also a real point, so use Hay_Visor where the difference matters.
    return v ? v->Punto_Cursor : TPointIG(0, 0);
}
void TAppEngine::Menu_Contextual_Dato(TVectorComandas& lista, int campo) {
    interfaz_.GetContextMenuPolivData(lista, static_cast<TEnumCampo>(campo));
}
TVectorComandas* TAppEngine::Comandas_Menu(int i) {
    // Valid indices are 0 to 6; 7 or -1 gives null without the interface being asked.
    return i >= 0 && i < 7 ? interfaz_.Comandas(i) : nullptr;
}
void TAppEngine::Menu_Contextual_Elemento(uint32_t flags, TElementoGPS* e, TVectorComandas& lista) {
    interfaz_.GetContextMenuMapa(lista, flags, e);
}
TVectorComandas* TAppEngine::Menu_Principal(int modo) {
    // Modes 0 to 2 reach the same lists as those indices in Comandas_Menu; 3 is refused here but
    // accepted there.
    return modo >= 0 && modo < 3 ? interfaz_.Comandas(modo) : nullptr;
}
bool TAppEngine::Hay_Mapas_Rutables_OnRoad() {
    return interfaz_.HayMapasRutablesOnRoad();
}
void TAppEngine::SetVideoPower(bool encendido, bool retener) {
    interfaz_.SetVideoPower(encendido, retener);
}
DString TAppEngine::Version_Extra() {
    DString t;
    interfaz_.GetExtraVersionInfo(t);
    return t;
}
bool TAppEngine::Geocode(TGeoCode& lugar, int tipo) {
    return interfaz_.GetGeocode(lugar, tipo);
}
void TAppEngine::Estado_Visor(int estado) {
    if (TVisor_QuorvGPSPocket* v = Visor()) v->SetEstado(estado);
}
int TAppEngine::EjecutaComanda_En(int comanda, TElementoGPS* e, const char* texto, int indice) {
    TVisor_QuorvGPSPocket* v = Visor();
    return v ? v->Ejecuta_Comanda_Elemento(static_cast<TComandasQuorvGPS>(comanda), e, 0, texto, indice) : 0;
}
TElementoGPS* TAppEngine::Elemento_Actual() {
    TVisor_QuorvGPSPocket* v = Visor();
    return v && v->Datos ? v->Datos->currentElement : nullptr;
}
TElementoGPS* TAppEngine::Elemento_Visor() {
    // The viewer is itself an element, so its pointer converts to the base type, and a null viewer
    // stays null.
    return Visor();
}
bool TAppEngine::Siguientes_Info(TElementoGPS* e, DString& texto, bool& anterior, bool& siguiente) {
    return interfaz_.ElementoGPS_Siguientes_Info(e, texto, anterior, siguiente);
}
TElementoGPS* TAppEngine::Siguiente_Elem(TElementoGPS* e, int direccion) {
    return interfaz_.ElementoGPS_Siguiente_Elem(e, direccion);
}
bool TAppEngine::Modifica_Campo(TElementoGPS* e, int campo, TValCampo& valor, DString& error) {
    return interfaz_.Modifica_Campo_Global3(e, campo, valor, error);
}
void TAppEngine::EndProperties(TElementoGPS* e, int resultado) {
    interfaz_.EndProperties(e, resultado);
}
bool TAppEngine::RefreshMenu() {
    TVisor_QuorvGPSPocket* v = Visor();
    return v && v->RefreshMenu();
}
bool TAppEngine::Accion_Campo(TElementoGPS* e, int campo) {
    TVisor_QuorvGPSPocket* v = Visor();
    return v && e && v->Accion_Elemento(e, campo);
}
TElementoGPS* TAppEngine::Config_Manager(int comanda, const char* seccion, DString& error) {
    TVisor_QuorvGPSPocket* v = Visor();
    if (!v) {
        // Set here so that a null result has a reason even when there is no viewer to write one.
        error = "no viewer";
        return nullptr;
    }
    return v->GetConfigManager(error, comanda, seccion);
}
bool TAppEngine::ShellOpen(const char* fichero) {
    TVisor_QuorvGPSPocket* v = Visor();
    DString error;
    // The name is tested before a file name is built from it, so null gives false. The error text
    // is dropped: the caller learns only whether it opened.
    return v && fichero && v->ShellOpen(TStringNomFitx(fichero), nullptr, error);
}

TClienteDropbox* TAppEngine::Cliente_Dropbox() {
    // The place is chosen anew on each call: the viewer if there is one, otherwise the engine's
    // own pointer. Pon_Cliente_Dropbox chooses by the same test, so setting and getting agree
    // while the viewer's presence does not change.
    TVisor_QuorvGPSPocket* v = Hay_Visor() ? Visor() : nullptr;
    return v ? v->Cliente_Dropbox() : dropbox_sin_visor_.get();
}

// With no viewer the engine's smart pointer takes ownership and lets go of the client it held
// before; null just empties it. The caller must not delete a client after handing it over.
void TAppEngine::Pon_Cliente_Dropbox(TClienteDropbox* cliente) {
    TVisor_QuorvGPSPocket* v = Hay_Visor() ? Visor() : nullptr;
    if (v)
        v->Pon_Cliente_Dropbox(cliente);
    else
        dropbox_sin_visor_.reset(cliente);
}

bool TAppEngine::Rect_Visible(TRectCoord& r) {
    TVisor_QuorvGPSPocket* v = Hay_Visor() ? Visor() : nullptr;
    return v && v->Rect_Visible(r, 1.0f);
}
// ---- the address search, the country chooser and the POI detail ----
int TAppEngine::Geocode_a_Coords(const TGeoCode& lugar, VectorP<TGeoCode>& resultados, int flags, int limite,
                                 DString& siguientes) {
    return interfaz_.Geocode_a_Coords(lugar, resultados, flags, limite, siguientes);
}
bool TAppEngine::Coords_a_Geocode(const TPuntoCoord& p, float radio, TGeoCode& lugar, int tipo, uint16_t a, float b,
                                  float c) {
    return interfaz_.Coords_a_Geocode(p, radio, lugar, tipo, a, b, c);
}
int TAppEngine::GetAdvGeocodingCaps() {
    return interfaz_.GetAdvGeocodingCaps();
}
bool TAppEngine::GetCountryList(Vector<DString>& nombres, int& elegido) {
    return interfaz_.GetCountryList(nombres, elegido);
}
DString TAppEngine::GetCountryMapKeyboard() {
    return UTF16_A_DString(interfaz_.GetCountryMapKeyboard());
}
bool TAppEngine::SetDefaultCountry(const DString& pais) {
    return interfaz_.SetDefaultCountry(pais);
}
bool TAppEngine::ReCalcula_Coord_Geocode(TGeoCode& lugar) {
    return interfaz_.ReCalcula_Coord_Geocode(lugar);
}
TListaGeoCodes* TAppEngine::GetMyDestinations(int tipo) {
    return interfaz_.GetMyDestinations(tipo);
}
bool TAppEngine::SaveMyDestinations(int tipo, DString& error) {
    return interfaz_.SaveMyDestinations(tipo, error);
}
TListaGeoCodes* TAppEngine::GetListaBalizasHistorics() {
    return interfaz_.GetListaBalizasHistorics();
}
void TAppEngine::Moving_Map_Goto_Geocode(const TGeoCode& lugar) {
    interfaz_.Moving_Map_Goto_Geocode(lugar);
}
void TAppEngine::SetHomePosition(const TGeoCode& lugar, bool flag) {
    interfaz_.SetHomePosition(lugar, flag);
}
void TAppEngine::EndAskGeoCode(int resultado, TGeoCode& lugar) {
    interfaz_.EndAskGeoCode(resultado, lugar);
}
void TAppEngine::ClearGeocodeCache() {
    interfaz_.ClearGeocodeCache();
}
bool TAppEngine::Carga_Mapa_Vectorial_Routing(int a, const char* fichero) {
    return interfaz_.Carga_Mapa_Vectorial_Routing(a, fichero);
}
bool TAppEngine::GetProximityPOIS(int flags, TElementoGPS* categoria, int tipo_referencia, const TGeoCode& referencia,
                                  const char* mapa, VectorP<TElementoGPS>& elementos, Vector<TGeoCode>& lugares) {
    return interfaz_.GetProximityPOIS(flags, categoria, tipo_referencia, referencia, mapa, elementos, lugares);
}
bool TAppEngine::GetProximityPOIS_Numero(int flags, int categoria, int tipo_referencia, const TGeoCode& referencia,
                                         const char* mapa, VectorP<TElementoGPS>& elementos,
                                         Vector<TGeoCode>& lugares) {
    // The reference type goes before the category here, the reverse of this method's own
    // parameters. Both are int, so a swap would compile unnoticed: categoria 5 with
    // tipo_referencia 2 must arrive as 2, 5, 0, 0.
    return interfaz_.GetProximityPOIS(flags, tipo_referencia, categoria, 0, 0, referencia, mapa, elementos, lugares);
}
TElementoGPS* TAppEngine::CreaElementoGPS(int tipo, TElementoGPS* padre) {
    // A static call, so elements can be created with no viewer and no data loaded.
    return TDatos_QuorvGPS::CreaElementoGPS(tipo, padre);
}
TElementoGPS* TAppEngine::Ficheros_Balizas() {
    TVisor_QuorvGPSPocket* v = Visor();
    return v && v->Datos ? &v->Datos->waypointFiles : nullptr;
}
void TAppEngine::PrepareItinerary() {
    interfaz_.PrepareItinerary();
}
void TAppEngine::RefreshItinerary(bool cancelar, DString& error) {
    // The interface takes the error text before the cancel flag, the other way round from this
    // method.
    interfaz_.RefreshItinerary(1, error, cancelar);
}
void TAppEngine::Moving_Map_Goto_Itinerary() {
    interfaz_.Moving_Map_Goto_Itinerary();
}
bool TAppEngine::GetSelectedPos(TGeoCode& lugar) {
    TVisor_QuorvGPSPocket* v = Visor();
    return v && v->GetSelectedPos(lugar);
}
bool TAppEngine::Simulate(TGeoCode& inicio, TGeoCode& fin) {
    return interfaz_.Simulate(inicio, fin);
}
bool TAppEngine::GetLastSimulateGeocodes(TGeoCode& inicio, TGeoCode& fin) {
    return interfaz_.GetLastSimulateGeocodes(inicio, fin);
}
