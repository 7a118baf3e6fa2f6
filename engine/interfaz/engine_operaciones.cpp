// The operations through which the main program's pages query and steer the engine: most forward
// to the viewer, the data hub and its fleet, the sound thread, the language definition or the
// hardware library; the scale bar, the geocodes by kind, the itinerary refresh, the renaming fields
// and the brightness carry their own steps.
#include "base/dates/temps.h"
#include "base/logs/registra.h"
#include "base/strings/unicode.h"
#include "elements/campos/val_campo.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/geocode/lista_geocodes.h"
#include "elements/model/servicios_elementos.h"
#include "engine/datos/datos_engine_hub.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/dispositivo/energia_pantalla.h"
#include "engine/dispositivo/hal.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/rutas/thread_routing.h"
#include "engine/interfaz/engine_interface.h"
#include "graphics/icons/dib_cache.h"
#include "platform/threads.h"
#include "settings/fields/campos.h"
#include "settings/lang/idioma_gps.h"
#include "settings/menus/vector_comandas.h"
#include "settings/units/unidades.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

// The list kind of the itinerary.
constexpr int kListaItinerario = 1;
// The fields whose new value is the element's new name (its file is renamed too).
constexpr TEnumCampo kCamposNombre[] = {133, 1222, 1802, kCampoNombreFichero};
// The viewer's command that sets the 3D mode.
constexpr int kComandaModo3D = 269;
// The POI query of a marine-chart waypoint.
constexpr int kConsultaPOI = 2;
// Scale bars shorter than this (metres) have no length to show.
constexpr double kLongitudMinimaEscala = 0.0001;
// Handed to the sound queue with each PlaySoundW request, so the pages choose only the files and
// the type, not how a request ranks against other sounds.
constexpr int kPrioridadSonidos = 3;
// Counts the closing zero: GetExtraVersionInfo keeps the last byte for it, so at most 31
// characters of the version can be shown.
constexpr int kBufferVersionOS = 32;

// Turns the hook interface into the concrete hub the operations need. A null pointer passes
// through as null, so a caller makes one test on the result instead of two.
TDatos_QuorvGPS* Hub(IDatosEngine* datos) {
    return datos ? Hub_Engine(datos) : nullptr;
}

// The result can still be null when the fleet has neither mobile, and the callers test for that
// before using it.
TDatosMovilMovingMap* Movil_Actual_o_Propio(TControlFlota& flota) {
    TDatosMovilMovingMap* m = flota.Movil_Actual();
    return m ? m : flota.Movil_Propio();
}

// Does nothing while no log exists, so callers need not check for one.
void Anota(const char* texto) {
    if (TRegistraGPS* r = RegistroGPS()) r->Escribe_Linea(texto, false);
}

// A line of a language section; "" where the definition or the line is missing.
const char* Linea_Seccion(const TIdiomaSeccion* s, int linea) {
    // The existence test must come before the indexing below. Together with the empty literal it
    // means the callers get a string to read whatever line number a page asks for.
    if (!s || !s->Existe(linea)) return "";
    return (*s)[linea].c_str();
}

// The element code's questions: through the data hub, which logs them and shows them by the host's
// callback (by the system's box while another window owns the dialogs); without a hub, as the
// callbacks show their own.
int Caja_Engine(void* contexto, const char* texto, const char* titulo, int estilo) {
    // The cast relies on SetCallbackMessageBox registering the interface itself as the context;
    // any other pointer registered with this function would be misread here.
    auto* e = static_cast<TQuorvGPSEngineInterface*>(contexto);
    // The hub is looked up at each question rather than remembered, so the route follows whatever
    // hub the interface has at that moment.
    if (TDatos_QuorvGPS* h = Hub(e->Datos())) return h->MessageBox(texto, titulo, estilo, 0, nullptr);
    return e->Callbacks().Caja_Mensaje(texto, titulo, estilo);
}

}  // namespace

void TQuorvGPSEngineInterface::SetCallbackMessageBox(TCallbackMessageBox f, void* c) {
    if (TDatos_QuorvGPS* h = Hub(datos_)) h->SetCallbackMessageBox(f, c);
    // The callbacks keep the pair and hand the element file manager its copy; unset, they also
    // take back the element code's hook.
    callbacks_.SetCallbackMessageBox(f, c);
    // Installed only for a real callback, and after the callbacks have taken the pair. The hook
    // holds a bare pointer to this interface, so it must be taken back before the interface goes.
    if (f) Set_MessageBox_Engine(&Caja_Engine, this);
}

// ---- positions, geocodes and destinations --------------------------------------------------------

float TQuorvGPSEngineInterface::GetDemoraCoords(const TPuntoCoord& a, const TPuntoCoord& b) {
    return TPuntoCoord::Rumbo_a(a, b, true);
}

void TQuorvGPSEngineInterface::GetPointByCourseAndDistance(const TPuntoCoord& inicio, TPuntoCoord& out,
                                                           double rumbo, double distancia) {
    TPuntoCoord::Desplaza_Rumbo_Distancia(inicio, out, rumbo, distancia);
}

void TQuorvGPSEngineInterface::GetStringCoords(DString& formato, DString& etiqueta_x, DString& etiqueta_y,
                                               DString& x, DString& y) {
    // Without a hub the five strings keep whatever the caller put in them.
    if (TDatos_QuorvGPS* h = Hub(datos_)) h->fleet.Textos_Posicion(formato, etiqueta_x, etiqueta_y, x, y);
}

// Has no result to test: without a hub both outputs stay as they were, so the caller should give
// them a value first. Whether the position is valid is told by GetGeocode with kind 0, not here.
void TQuorvGPSEngineInterface::GetCoords(float& longitud, float& latitud) {
    TDatos_QuorvGPS* h = Hub(datos_);
    if (!h) return;
    TPuntoCoord p;
    h->fleet.Posicion_Actual(p);
    // Narrowing to float costs precision: beyond 128 degrees neighbouring floats are about
    // 0.000015 degrees apart, some 1.7 metres at the equator. Good for display, coarse for
    // calculations.
    longitud = static_cast<float>(p.Lon_Grados());
    latitud = static_cast<float>(p.Lat_Grados());
}

bool TQuorvGPSEngineInterface::GetGeocode(TGeoCode& lugar, int32_t tipo) {
    // Written before any test, so the kind changes in the caller's geocode even when the answer is
    // false.
    lugar.tipo_geocode = tipo;
    TDatos_QuorvGPS* h = Hub(datos_);
    if (!h) return false;
    TControlFlota& flota = h->fleet;
    switch (tipo) {
        case 0:
            // Only the position is filled in here; the other fields of the geocode, such as any
            // address text, stay as the caller passed them.
            flota.Posicion_Actual(lugar.posicion);
            return lugar.posicion.Es_Valido();
        case kGeoCodeReciente: {
            TGeoCode* g = flota.Primer_Historico();
            if (!g) return false;
            // The stored entry is assigned over the caller's geocode, so the caller works on its
            // own object and not on the entry in the history.
            lugar = *g;
            return true;
        }
        case kGeoCodeCasa: {
            TGeoCode* g = flota.Get_Home();
            if (!g) return false;
            lugar = *g;
            return true;
        }
        case 6:
            return flota.Destino_Actual(lugar);
        default:
            return false;
    }
}

TGeoCode* TQuorvGPSEngineInterface::GetHomeGeocode() {
    TDatos_QuorvGPS* h = Hub(datos_);
    // Hands out the fleet's own object, not one made for the caller, so it must not be deleted.
    // Null means no hub or no home set.
    return h ? h->fleet.Get_Home() : nullptr;
}

void TQuorvGPSEngineInterface::SetHomePosition(const TGeoCode& lugar, bool flag) {
    // The change goes through the viewer although GetHomeGeocode reads from the fleet; with a hub
    // but no viewer the home stays as it was.
    if (visor_) visor_->SetHomePosition(lugar, flag);
}

bool TQuorvGPSEngineInterface::ReCalcula_Coord_Geocode(TGeoCode& lugar) {
    return visor_ && visor_->ReCalcula_Coord_Geocode(lugar);
}

TListaGeoCodes* TQuorvGPSEngineInterface::GetListaBalizasHistorics() {
    TDatos_QuorvGPS* h = Hub(datos_);
    return h ? h->fleet.Get_Historicos() : nullptr;
}

TListaGeoCodes* TQuorvGPSEngineInterface::GetMyDestinations(int tipo) {
    TDatos_QuorvGPS* h = Hub(datos_);
    return h ? h->fleet.Get_Lista_Destinos(tipo) : nullptr;
}

bool TQuorvGPSEngineInterface::SaveMyDestinations(int tipo, DString& error) {
    // The own destinations or the itinerary, whose stops the itinerary page reorders; the history
    // saves itself.
    TDatos_QuorvGPS* h = Hub(datos_);
    // A missing hub, like a missing itinerary list below, gives false with the error text
    // untouched, so a caller cannot count on a message after each failure.
    if (!h) return false;
    // The kind does matter here: 1 saves the itinerary list itself, while any other number saves
    // the own destinations.
    if (tipo == kListaItinerario) {
        TListaGeoCodes* l = h->fleet.Get_Lista_Destinos(tipo);
        return l && l->Guarda_Conservando(error);
    }
    return h->fleet.Guarda_Mis_Destinos(error);
}

void TQuorvGPSEngineInterface::Moving_Map_Goto_Geocode(const TGeoCode& lugar) {
    if (visor_) visor_->Moving_Map_Goto_Geocode(lugar);
}

void TQuorvGPSEngineInterface::Moving_Map_Goto_Waypoint(TBaliza& baliza) {
    if (visor_) visor_->Moving_Map_Goto_Waypoint(baliza);
}

bool TQuorvGPSEngineInterface::GetProximityPOIS(int tipo, TElementoGPS* elemento, int a,
                                                const TGeoCode& lugar, const char* texto,
                                                VectorP<TElementoGPS>& elementos, Vector<TGeoCode>& lugares) {
    return visor_ && visor_->GetProximityPOIS(tipo, elemento, a, lugar, texto, elementos, lugares);
}

bool TQuorvGPSEngineInterface::GetProximityPOIS(int tipo, int a, int capa, int b, int c,
                                                const TGeoCode& lugar, const char* texto,
                                                VectorP<TElementoGPS>& elementos, Vector<TGeoCode>& lugares) {
    return visor_ && visor_->GetProximityPOIS(tipo, a, capa, b, c, lugar, texto, elementos, lugares);
}

void TQuorvGPSEngineInterface::ClearGeocodeCache() {
    if (TDatos_QuorvGPS* h = Hub(datos_)) h->mapSet.ClearGeocodeCache();
}

bool TQuorvGPSEngineInterface::HayMapasGeocodes() {
    TDatos_QuorvGPS* h = Hub(datos_);
    return h && h->mapSet.HayMapasGeocodes();
}

int TQuorvGPSEngineInterface::GetAdvGeocodingCaps() {
    TDatos_QuorvGPS* h = Hub(datos_);
    return h ? h->Capacidades_Geocodificacion() : 0;
}

int TQuorvGPSEngineInterface::Geocode_a_Coords(const TGeoCode& lugar, VectorP<TGeoCode>& resultados, int flags,
                                               int limite, DString& siguientes) {
    TDatos_QuorvGPS* h = Hub(datos_);
    return h ? h->Geocode_a_Coords(lugar, resultados, flags, limite, siguientes) : 0;
}

bool TQuorvGPSEngineInterface::Coords_a_Geocode(const TPuntoCoord& p, float radio, TGeoCode& lugar, int tipo, uint16_t,
                                                float, float) {
    TDatos_QuorvGPS* h = Hub(datos_);
    return h && h->Coords_a_Geocode(p, radio, lugar, tipo);
}

bool TQuorvGPSEngineInterface::HayMapasRutablesOnRoad() {
    TDatos_QuorvGPS* h = Hub(datos_);
    if (!h || !h->catalogue) return false;
    // The lock is held until the function returns, so the query on the next line runs wholly under
    // it. The catalogue pointer is tested before the lock is taken.
    TBloqueoCatalogo bloqueo;
    return h->catalogue->HayMapasRutables();
}

// ---- itinerary, navigation and simulation ---------------------------------------------------------

void TQuorvGPSEngineInterface::PrepareItinerary() {
    if (TDatos_QuorvGPS* h = Hub(datos_)) h->fleet.Prepara_Itinerario();
}

void TQuorvGPSEngineInterface::Moving_Map_Goto_Itinerary() {
    if (visor_) visor_->Moving_Map_Goto_Itinerary();
}

// Works in stages: refresh the list, stop the running calculation, find a start point, then start
// the timing. An early return leaves the earlier stages done, so a call can end with the old
// calculation cancelled and no new one begun.
void TQuorvGPSEngineInterface::RefreshItinerary(int tipo, DString& error, bool solo_cancelar) {
    TDatos_QuorvGPS* h = Hub(datos_);
    if (!h) return;
    // Cancelling alone does not create the thread: if none was made yet, there is nothing to stop.
    if (solo_cancelar) {
        if (h->routingThread) h->routingThread->Cancel();
        return;
    }
    TControlFlota& flota = h->fleet;
    // Only the itinerary is rebuilt; for another kind the list is timed as it stands.
    if (tipo == kListaItinerario) flota.Refresca_Itinerario(tipo, error);
    // The test reads the caller's string, not a result of the refresh. Text left in it from an
    // earlier call would end the function here for any kind, so it must come in empty.
    if (!error.IsEmpty()) return;
    // May be null. That is tested only at the end, after the thread has been made or its job
    // cancelled.
    TListaGeoCodes* lista = flota.Get_Lista_Destinos(tipo);
    // The one routing thread of the hub times the stops; a running job is cancelled first.
    if (!h->routingThread)
        h->routingThread = std::make_unique<TThreadRouting>(*h);
    else
        h->routingThread->Cancel();
    TDatosMovilMovingMap* m = Movil_Actual_o_Propio(flota);
    if (!m) return;
    TPuntoCoord inicio;
    // The mobile's last position is the preferred start. It may be invalid, for instance before
    // there has been a fix, which is why the newest past destination stands in for it below.
    m->Ultimo(inicio);
    if (!inicio.Es_Valido()) {
        TGeoCode* g = flota.Primer_Historico();
        // With neither a valid position nor a history there is no place to measure from, so no
        // calculation starts.
        if (!g) return;
        inicio = g->posicion;
    }
    // The bearing comes from the mobile even when the start point was taken from the history.
    if (lista) h->routingThread->Calcula_Itinerario(*lista, inicio, m->bearing);
}

void TQuorvGPSEngineInterface::RecalculaRutaRouting() {
    if (visor_) visor_->RecalculaRutaRouting();
}

bool TQuorvGPSEngineInterface::Simulate(TGeoCode& inicio, TGeoCode& destino) {
    return visor_ && visor_->Simulate(inicio, destino, true, true, true);
}

bool TQuorvGPSEngineInterface::GetLastSimulateGeocodes(TGeoCode& inicio, TGeoCode& destino) {
    return visor_ && visor_->GetLastSimulateGeocodes(inicio, destino);
}

bool TQuorvGPSEngineInterface::Navegacion_Activada() {
    TDatos_QuorvGPS* h = Hub(datos_);
    if (!h) return false;
    TDatosMovilMovingMap* m = Movil_Actual_o_Propio(h->fleet);
    return m && m->Hay_Navegacion();
}

bool TQuorvGPSEngineInterface::CurrentFileName(DString& nombre) {
    TDatos_QuorvGPS* h = Hub(datos_);
    if (!h) return false;
    TDatosMovilMovingMap* m = Movil_Actual_o_Propio(h->fleet);
    // Navigation alone is not enough: a route object must exist to give the name. On false the
    // caller's string is untouched.
    if (!m || !m->Hay_Navegacion() || !m->route) return false;
    m->route->Nom__Elemento(nombre);
    return true;
}

bool TQuorvGPSEngineInterface::ControlFlota_EsActivo() {
    TDatos_QuorvGPS* h = Hub(datos_);
    return h && h->fleet.Hay_Movil_Activo();
}

bool TQuorvGPSEngineInterface::GetStaticNavigation() {
    TDatos_QuorvGPS* h = Hub(datos_);
    return h && h->fleet.GetStaticNavigation();
}

bool TQuorvGPSEngineInterface::SetStaticNavigation(bool activa) {
    TDatos_QuorvGPS* h = Hub(datos_);
    // The setting can be changed only while source 0 is active; otherwise false comes back and the
    // stored value stays. The settings object is used without a test, so it must already be
    // loaded.
    if (!h || !h->fleet.Fuente_Activa(0)) return false;
    config_->UseStaticNavigation_p = activa ? 1 : 0;
    return true;
}

bool TQuorvGPSEngineInterface::ReconnectGPS() {
    TDatos_QuorvGPS* h = Hub(datos_);
    if (!h) return false;
    bool hay = false;
    // Stops at the first active source, since one is enough to justify reconnecting.
    for (int k = 0; k < TControlFlota::kNumFuentes && !hay; ++k) hay = h->fleet.Fuente_Activa(k);
    if (hay && visor_) visor_->ReconnectGPS();
    // Tells whether a source was active, not whether the reconnection succeeded.
    return hay;
}

bool TQuorvGPSEngineInterface::Carga_Mapa_Vectorial_Routing(int a, const char* fichero) {
    return visor_ && visor_->Carga_Mapa_Vectorial_Routing(a, fichero);
}

bool TQuorvGPSEngineInterface::SpeedRadarBar_Visible() {
    return visor_ && visor_->SpeedRadarBar_Visible();
}

// ---- elements and fields --------------------------------------------------------------------------

bool TQuorvGPSEngineInterface::Retorna_Val_Campo_Global(TEnumCampo campo, TValCampo& valor,
                                                        bool sin_convertir, bool con_unidad) {
    // The global fields are read through the viewer's root element, so without a viewer or an
    // element the value is left unfilled.
    if (!visor_ || !visor_->Elemento()) return false;
    TParamsRetValCampo p;
    p.SinConvertir = sin_convertir;
    p.ConUnidad = con_unidad;
    return visor_->Elemento()->Retorna_Val_Campo_Global2(campo, valor, p);
}

bool TQuorvGPSEngineInterface::GetOpenDataCampo(TEnumCampo campo, TOpenFileNameQuorv& peticion) {
    // The work is done on a local request, so that a failed preparation returns with the caller's
    // request exactly as it was.
    TOpenFileNameQuorv r;
    const TStringNomFitx inicial(peticion.fichero);
    if (!r.Prepara(Tipo_Fichero_Campo(campo), inicial, peticion.tipo_dialogo, peticion.titulo.c_str(), nullptr,
                   nullptr))
        return false;
    // Only the members derived from the field's category are copied back. The caller's own file,
    // dialog type and title stay in place.
    peticion.carpeta_inicial = r.carpeta_inicial;
    peticion.filtro = r.filtro;
    peticion.carpetas_tipos = "";
    peticion.tipo_seleccionado = r.tipo_seleccionado;
    peticion.extension_defecto = r.extension_defecto;
    return true;
}

bool TQuorvGPSEngineInterface::Modifica_Campo_Global3(TElementoGPS* e, TEnumCampo campo, TValCampo& valor,
                                                      DString& error) {
    if (!e) return false;
    // Compares the field with the naming fields one by one. For 1222 the first pass (133) is
    // skipped and the second enters the body, where each path returns; a field outside the table
    // falls through to the plain change below.
    for (TEnumCampo c : kCamposNombre) {
        if (c != campo) continue;
        // A sub-field element names its parent.
        TElementoGPS* destino = e->Tipo_Obj() == TOG_SubCampos ? e->GetPadre() : e;
        TDatos_QuorvGPS* h = Hub(datos_);
        // Without a hub the element's own checks rename it.
        if (!h || !destino) return e->Modifica_Campo_Global2(campo, valor, error);
        // The hub does the renaming so that the file is renamed along with the element. If it
        // refuses, the field is not changed by another route; the error replaces any earlier text
        // and quotes the rejected name.
        if (h->Renombra_Fichero(destino, valor.texto.c_str())) return true;
        error = "The name is not valid or another file has it: ";
        error << valor.texto;
        return false;
    }
    return e->Modifica_Campo_Global2(campo, valor, error);
}

TElementoGPS* TQuorvGPSEngineInterface::ElementoGPS_Siguiente_Elem(TElementoGPS* e, int direccion) {
    return e ? e->Siguiente_Elem(direccion) : nullptr;
}

bool TQuorvGPSEngineInterface::ElementoGPS_Siguientes_Info(TElementoGPS* e, DString& texto, bool& anterior,
                                                           bool& siguiente) {
    if (!e) return false;
    if (e->Tipo_Obj() == TOG_Baliza) {
        // The cast is unchecked and is valid only because the type test above has passed.
        auto* b = static_cast<TBaliza*>(e);
        // For a marine-chart symbol the chart is queried first, so that the hub's marine
        // information belongs to this waypoint by the time the element builds its text. The query
        // must stay ahead of the final call.
        if (TDatos_QuorvGPS* h = Hub(datos_); h && b->EsSimboloNavionics(false))
            h->mapSet.Consulta_POI_Mapas(b->coord, h->marinePoiInfo, kConsultaPOI);
    }
    return e->Siguientes_Info(texto, anterior, siguiente);
}

void TQuorvGPSEngineInterface::GetContextMenuMapa(TVectorComandas& comandas, EFlagsContextMenuElemGPS flags,
                                                  TElementoGPS* e) {
    if (visor_) visor_->GetContextMenuMapa(comandas, flags, e);
}

void TQuorvGPSEngineInterface::GetContextMenuPolivData(TVectorComandas& comandas, TEnumCampo campo) {
    if (visor_) visor_->GetContextMenuPolivData(comandas, campo);
}

bool TQuorvGPSEngineInterface::Abre_Archivos(Vector<TStringNomFitx>& ficheros, TPointIG* punto, bool flag) {
    return visor_ && visor_->Abre_Archivos(ficheros, punto, flag);
}

// ---- sound ----------------------------------------------------------------------------------------

bool TQuorvGPSEngineInterface::GetSoundMute() {
    // The sound operations use neither the viewer nor the hub, so they need no test for either.
    return Sonidos_Movil().GetSoundMute();
}

void TQuorvGPSEngineInterface::SetSoundMute(bool mudo) {
    Sonidos_Movil().SetSoundMute(mudo);
}

int TQuorvGPSEngineInterface::GetSoundVolume() {
    return Sonidos_Movil().GetSoundVolume();
}

void TQuorvGPSEngineInterface::SetSoundVolume(int volumen) {
    Sonidos_Movil().SetSoundVolume(volumen);
}

void TQuorvGPSEngineInterface::PlaySoundW(const Vector<TStringNomFitx>& ficheros, bool, int tipo) {
    Sonidos_Movil().Encola_WAVs(ficheros, tipo, kPrioridadSonidos);
}

// ---- screen, brightness and device ----------------------------------------------------------------

int TQuorvGPSEngineInterface::GetBrightness() {
    TFuncionesHAL& hal = FuncionesHAL();
    // The entries of the hardware library are function pointers that may be null, so each is
    // tested before its call here and in the functions below.
    if (hal.HAL_GetBrightness) {
        const int b = hal.HAL_GetBrightness();
        // -1 is the library's way of saying it has no value; the saved setting answers instead, as
        // it does when the entry is missing.
        if (b != -1) return b;
    }
    return config_->Brightness;
}

void TQuorvGPSEngineInterface::SetBrightness(int brillo) {
    // Values are clamped to 0..100 rather than refused: -5 becomes 0 and 130 becomes 100. Both the
    // hardware and the setting get the clamped value.
    if (brillo < 0) brillo = 0;
    if (brillo > 100) brillo = 100;
    TFuncionesHAL& hal = FuncionesHAL();
    if (hal.HAL_SetBrightness) hal.HAL_SetBrightness(brillo);
    // Saved even when the hardware has no such entry, so that GetBrightness then returns what was
    // last asked for.
    config_->Brightness = brillo;
}

void TQuorvGPSEngineInterface::SetVideoPower(bool encendido, bool retener) {
    // Each call sets the hold anew, whether the power goes on or off. Passing false is what
    // releases an earlier hold, after which SetVideoPowerOnIfOff and WakeUpClick act again.
    video_power_hold_ = retener;
    TFuncionesHAL& hal = FuncionesHAL();
    if (encendido) {
        if (hal.HAL_Video_PowerOn) hal.HAL_Video_PowerOn();
    } else if (hal.HAL_Video_PowerOff) {
        hal.HAL_Video_PowerOff();
    }
}

bool TQuorvGPSEngineInterface::SetVideoPowerOnIfOff() {
    if (video_power_hold_) return true;
    TFuncionesHAL& hal = FuncionesHAL();
    return hal.HAL_Video_PowerOnIfOff ? hal.HAL_Video_PowerOnIfOff() != 0 : true;
}

bool TQuorvGPSEngineInterface::WakeUpClick() {
    // During a hold the click is not reported as activity to the screen's power control either, so
    // it cannot undo the state that was asked for.
    if (video_power_hold_) return false;
    return EnergiaPantalla().Actividad();
}

void TQuorvGPSEngineInterface::GoToSleep() {
    TFuncionesHAL& hal = FuncionesHAL();
    // The call is made only if the entry exists, so the log line for failure also covers a device
    // without one.
    const bool ok = hal.HAL_SetSysSleep && hal.HAL_SetSysSleep() != 0;
    Anota(ok ? "SetSysSleep ok" : "SetSysSleep false");
}

void TQuorvGPSEngineInterface::GetExtraVersionInfo(DString& texto) {
    TFuncionesHAL& hal = FuncionesHAL();
    if (!hal.HAL_GetOSVersion) return;
    char version[kBufferVersionOS] = {};
    if (hal.HAL_GetOSVersion(version, kBufferVersionOS) == 0) return;
    // Guards against a library that fills all 32 bytes without a closing zero; the append below
    // would otherwise read past the buffer.
    version[kBufferVersionOS - 1] = 0;
    // Appends, so text the caller already had stays in front.
    texto << "OS " << version;
}

void TQuorvGPSEngineInterface::Actu_Pantalla() {
    if (visor_) visor_->Actu_Pantalla();
}

void TQuorvGPSEngineInterface::SD_Changed(bool quitada) {
    TDatos_QuorvGPS* h = Hub(datos_);
    if (h) {
        // The four file managers forget their card state for a removal and an insertion alike,
        // before anything below looks at the files again.
        h->tracks.manager.Reinicia_Tarjetas();
        h->waypointFiles.manager.Reinicia_Tarjetas();
        h->poiFiles.manager.Reinicia_Tarjetas();
        h->routes.manager.Reinicia_Tarjetas();
    }
    if (quitada) {
        if (h) {
            if (h->catalogue) {
                // The inner braces end the lock as soon as the catalogue is empty, so the removal
                // of vanished files below runs without holding it.
                TBloqueoCatalogo bloqueo;
                h->catalogue->Vacia();
            }
            h->Elimina_Ficheros_Desaparecidos();
        }
        // The viewer checks its cards last, once the hub has dropped its maps and the files that
        // are gone.
        if (visor_) visor_->Comprueba_Tarjetas();
        return;
    }
    // A card just inserted is not readable at once.
    plat::Duerme(1000);
    // Reached only after the pause, during which the calling thread is blocked; the main window
    // does not respond meanwhile if the call comes from its thread.
    if (visor_) visor_->Recarga_Tarjetas();
}

// ---- languages, countries and keyboards -----------------------------------------------------------

int TQuorvGPSEngineInterface::GetIdioma_Count() {
    TIdiomaDefGPS* d = IdiomaGPS();
    return d ? d->Numero_Idiomas() : 0;
}

DString TQuorvGPSEngineInterface::GetIdioma_Name(int idioma) {
    TIdiomaDefGPS* d = IdiomaGPS();
    // Section A holds the language names, with the language number as line number. A number it
    // lacks gives an empty name.
    return DString(d ? Linea_Seccion(&d->seccion_A, idioma) : "");
}

void TQuorvGPSEngineInterface::CambiaIdioma(int idioma) {
    // Stored before the viewer is told, so the setting already holds the new language while the
    // viewer changes over. Without a viewer only the setting changes. The number is not checked
    // here.
    config_->num_idioma = idioma;
    if (visor_) visor_->CambiaIdioma(idioma);
}

int TQuorvGPSEngineInterface::GetIdioma_IsRightToLeft() {
    TIdiomaDefGPS* d = IdiomaGPS();
    return d && d->IsRightToLeft() ? 1 : 0;
}

const char* TQuorvGPSEngineInterface::Get_Idioma_GPS(int linea) {
    TIdiomaDefGPS* d = IdiomaGPS();
    // A missing definition is passed on as a null section, which the helper turns into an empty
    // string; the two functions below do the same with their own sections.
    return Linea_Seccion(d ? &d->seccion_E : nullptr, linea);
}

const char* TQuorvGPSEngineInterface::Get_Idioma_Menu(int linea) {
    TIdiomaDefGPS* d = IdiomaGPS();
    return Linea_Seccion(d ? &d->seccion_H : nullptr, linea);
}

const char* TQuorvGPSEngineInterface::Get_Idioma_Movingmap(int linea) {
    TIdiomaDefGPS* d = IdiomaGPS();
    return Linea_Seccion(d ? &d->seccion_R : nullptr, linea);
}

void TQuorvGPSEngineInterface::Sustituye_Id_Idioma(DString& texto) {
    if (TIdiomaDefGPS* d = IdiomaGPS()) d->Sustituye_Id_Idioma(texto);
}

const char* TQuorvGPSEngineInterface::NomCurtIdioma2() {
    return Nom_Curt_Idioma_Actual();
}

int TQuorvGPSEngineInterface::GetIdioma_Codepage() {
    return GetCodepageGlobal();
}

int TQuorvGPSEngineInterface::IsCodePage_RigtToLeft(int codepage) {
    return Es_Codepage_RTL(codepage) ? 1 : 0;
}

const char16_t* TQuorvGPSEngineInterface::GetCountryKeyboard() {
    TIdiomaDefGPS* d = IdiomaGPS();
    return d ? d->GetKeyboard() : u"";
}

const char16_t* TQuorvGPSEngineInterface::GetCountryMapKeyboard() {
    TDatos_QuorvGPS* h = Hub(datos_);
    // Without a hub there is no map country to ask about, so the static keyboard of the language
    // definition is used.
    return h ? h->Teclado_Pais() : TIdiomaDef::GetStaticCountryKeyboard();
}

bool TQuorvGPSEngineInterface::GetCountryList(Vector<DString>& nombres, int& elegido) {
    TDatos_QuorvGPS* h = Hub(datos_);
    return h && h->Lista_Paises(nombres, elegido);
}

bool TQuorvGPSEngineInterface::SetDefaultCountry(const DString& pais) {
    return visor_ && visor_->SetDefaultCountry(pais);
}

// ---- map view, scale and 3D -----------------------------------------------------------------------

void TQuorvGPSEngineInterface::ZoomWheel(int pasos, TPointIG punto) {
    // -1: the viewer's own zoom factor.
    if (visor_) visor_->ZoomWheel(pasos, punto, -1.0);
}

// Measures the ground distance between the two pixels, lets the units choose a round length near
// it, and shortens or stretches the bar in proportion. The end point moves only on success.
bool TQuorvGPSEngineInterface::DatosEscala(TPointIG& p1, TPointIG& p2, DString& unidad, double& longitud) {
    IDC_QuorvGPS* dc = visor_ ? visor_->Contexto_Mapa() : nullptr;
    if (!dc) return false;
    TPuntoCoord c1, c2;
    try {
        if (!dc->Pixel_a_Coord(p1, c1) || !dc->Pixel_a_Coord(p2, c2)) return false;
    } catch (...) {
        // The view's conversion throws for a point it cannot place.
        return false;
    }
    const double d = TPuntoCoord::Distancia(c1, c2, 1);
    // Set before the tests below, so on their false returns the caller finds the raw distance
    // here. The earlier returns leave it untouched.
    longitud = d;
    // Written as a negated comparison so that a distance that is not a number is rejected too. It
    // also keeps zero away from the division below.
    if (!(d > kLongitudMinimaEscala)) return false;
    TUnidades* u = Unidades();
    if (!u) return false;
    double v = d;
    TEnumUnidades un = kUnidadMetro;
    // Both the value and the unit are changed by the call: it starts from metres and ends with the
    // round value in the chosen unit.
    u->Convierte_a_Longitud_Oportuna(v, un, unidad, true, 1, true);
    // Back to metres, so that the ratio below compares like with like.
    v = u->Convierte(v, kMagDistancia, un, kUnidadMetro);
    // With p1.x 100, p2.x 300, a distance of 1234 m and a round length of 1000 m, the end becomes
    // 100 + int(200 * 1000 / 1234) = 262. The fraction is cut off, y is not moved, and a bar drawn
    // leftwards works through the negative difference.
    p2.x = p1.x + static_cast<int>(static_cast<double>(p2.x - p1.x) * v / d);
    // Goes out in metres whichever unit was chosen.
    longitud = v;
    return true;
}

double TQuorvGPSEngineInterface::GetEscalaMPix() {
    TDatos_QuorvGPS* h = Hub(datos_);
    // Zero stands for no scale, so a caller that divides by the result must test it first.
    return h ? h->Escala_Relativa() : 0.0;
}

void TQuorvGPSEngineInterface::SetPixelPosMobile(TPointIG a, TPointIG b) {
    if (visor_) visor_->SetPixelPosMobile(a, b);
}

bool TQuorvGPSEngineInterface::IsOkToRepaint() {
    return visor_ && visor_->IsOkToRepaint();
}

void TQuorvGPSEngineInterface::PauseMovingMapCentering(bool pausa) {
    if (visor_) visor_->PauseMovingMapCentering(pausa);
}

bool TQuorvGPSEngineInterface::GetLastCoordClick(TPuntoCoord& p) {
    return visor_ && visor_->GetLastCoordClick(p);
}

void TQuorvGPSEngineInterface::CursorFlechas_KeyUp(int tecla) {
    if (visor_) visor_->CursorFlechas_KeyUp(tecla, -1);
}

void TQuorvGPSEngineInterface::CursorFlechas_Click() {
    TPointIG p;
    // The cursor's position is filled in by the test itself; if there is no arrow cursor, no click
    // is made.
    if (!visor_ || !visor_->Cursor_Flechas(p)) return;
    // A click is a press and a release at the same point, in that order, so the viewer handles it
    // as it would a real one.
    visor_->MouseDown(p, 0);
    visor_->MouseUp(p, 0);
}

int TQuorvGPSEngineInterface::Get3DMode() {
    return visor_ ? visor_->Get3DMode() : 0;
}

bool TQuorvGPSEngineInterface::IsReal3DPosible() {
    return visor_ && visor_->IsReal3DPosible();
}

void TQuorvGPSEngineInterface::Set3DMode(int modo) {
    if (!visor_) return;
    DString argumento;
    // The viewer's command takes its argument as text, so mode 2 travels as "2".
    argumento << modo;
    visor_->Ejecuta_Comanda(kComandaModo3D, argumento.c_str());
}

int TQuorvGPSEngineInterface::RequieresOpenGL() {
    // The answer is 1 for yes and -1 for no, never 0, so it must not be used as a plain truth
    // value. Mode 1 gives -1 and mode 2 gives 1; any other mode, including the 0 returned without
    // a viewer, depends on the 2D setting.
    switch (Get3DMode()) {
        case 1:
            return -1;
        case 2:
            return 1;
        default:
            return config_->View2DOpenGL ? 1 : -1;
    }
}

TDibIG* TQuorvGPSEngineInterface::GetDibLaneInfoChar(char16_t caracter) {
    return Dibujo_Carril(caracter);
}

TDibIG* TQuorvGPSEngineInterface::CacheBMP_Carga_DIB_nomfitx(const char* fichero) {
    TDibCache* cache = DibCache();
    if (!cache || !fichero) return nullptr;
    TDibIGyMask* m = cache->Busca_o_Carga(fichero);
    // Points into the cache's entry, so the caller must not delete the picture.
    return m ? &m->Dib() : nullptr;
}

void TQuorvGPSEngineInterface::FormateaTiempo(int segundos, bool horas, bool minutos, bool segs,
                                              DString& texto) {
    TDifTemps(static_cast<double>(segundos)).A_String(texto, horas, minutos, segs, false);
}

void TQuorvGPSEngineInterface::Comprobar_Alarmas() {
    if (TDatos_QuorvGPS* h = Hub(datos_)) h->fleet.Comprueba_Alarmas();
}

void TQuorvGPSEngineInterface::ResetMenus() {
    DString error;
    // The order table names each index from 0 to 6 once. The vectors are used without a test, so
    // all seven must exist. The error text is local and dropped, and a vector that fails to load
    // does not stop the rest.
    for (int i : kOrdenMenusEngine) comandas_[i]->LoadDefault(error);
}
