// The viewer object: construction, the map-window state, the small slots, screen keeping, the
// settings model, the element lists and the element part's overrides.
#include "viewer/visor/visor_quorvgps.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "engine/alarmas/alarms_manager.h"
#include "engine/datos/datos_engine_hub.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/dispositivo/energia_pantalla.h"
#include "engine/interfaz/engine_interface.h"
#include "maps/raster/cache_celdas.h"
#include "maps/vista_mapas.h"
#include "platform/clock.h"
#include "platform/escritorio.h"
#include "platform/tarjetas.h"
#include "platform/threads.h"
#include "maps/catalogo/indice_mapas.h"
#include "elements/waypoints/balizas.h"
#include "settings/lang/idioma_gps.h"
#include "platform/window/ventana_ui.h"
#include "settings/fields/campos.h"
#include "settings/menus/vector_comandas.h"
#include "elements/campos/val_campo.h"
#include "settings/pages/config_manager.h"
#include "settings/pages/servicios_paginas.h"
#include "tracks/vol_gps.h"
#include "viewer/online/canales_broadcast.h"
#include "viewer/online/comparte_track.h"
#include "viewer/online/descargas_datos.h"
#include "viewer/visor/colorv.h"
#include "viewer/visor/visor_inicio.h"

namespace {

// Not an owner: the constructor stores the viewer here and the destructor clears the slot. It is
// atomic so that Visor_Actual can be called from any thread, but the pointer it hands out does not
// keep the viewer alive.
std::atomic<TVisor_QuorvGPSPocket*> g_visor{nullptr};

IVisorEngine* Crea_Visor_Pocket() {
    return new TVisor_QuorvGPSPocket();
}

// The cell cache's hook, on its loader threads: it paints nothing and touches no view state; it
// only reads the paint times and asks the main window for a paint, which the window's thread runs.
void Celdas_Cargadas(void* contexto) {
    // The void pointer must have been made from a TVisor_QuorvGPSPocket*, as the constructor does
    // with this. The class has several bases at different addresses, so a pointer to one of them
    // passed as context would be cast back to the wrong place.
    auto* v = static_cast<TVisor_QuorvGPSPocket*>(contexto);
    if (v->Modo_CPU100_Activo.load()) return;
    const uint32_t ahora = plat::Tick_Ms();
    // Twice the last total paint time, and no less than 20 ms, so that loading cells leaves the
    // window's thread time for other work: a 45 ms paint gives a wait of 90 ms, a 5 ms paint gives
    // 20 ms.
    const uint32_t espera = static_cast<uint32_t>(std::max(20, 2 * v->Duracion_Pintado_Total.load()));
    uint32_t ultimo = v->Tick_Ultimo_Pintado.load();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    if (ahora - ultimo <= espera) return;
    // Several loader threads can get here with the same old tick. The exchange lets one of them
    // through and moves the tick on, so the others leave without asking for a second paint; it
    // also fails when a new tick was stored in between.
    if (!v->Tick_Ultimo_Pintado.compare_exchange_strong(ultimo, ahora)) return;
    if (plat::TVentanaUI* w = v->Ventana) w->Invalida();
}

// The map opener the hub's map set calls: the file opened without a worker thread, kept when it
// is a map.
TMapa* Abre_Mapa_Visor(void* contexto, const TStringNomFitx& fichero) {
    auto* v = static_cast<TVisor_QuorvGPSPocket*>(contexto);
    TElementoGPS* e = v->Abre_Fichero_Sin_Hilo(fichero, "");
    // An element of another kind, or a failed opening, answers null; the type check has to come
    // before the static_cast.
    return e && e->Tipo_Obj() == TOG_Mapa ? static_cast<TMapa*>(e) : nullptr;
}

}  // namespace

// The dialog answers' way in (visor_dialogos.cpp).
void Responde_Dialogo_Visor(void* contexto, const TRespuestaDialogo& r);

namespace {


// The host callbacks of the online features: the engine's, or an empty set for a viewer made
// without the engine interface (no dialogs are asked, no command is handed on).
TCallbacksHost& Host_Online() {
    // The result is a reference that the TVisorOnline base receives during construction, so the
    // fallback is a static object that outlives the viewer.
    if (TCallbacksHost* c = CallbacksEngine()) return *c;
    static TCallbacksHost vacio;
    return vacio;
}

// The view's repaint function: the host's Invalidate.
void Invalida_Host(void*, bool inmediato) {
    if (TCallbacksHost* c = CallbacksEngine()) c->Invalidate(inmediato);
}

}  // namespace

// Null before the first viewer is constructed and after the current one is destroyed, so callers
// have to test it.
TVisor_QuorvGPSPocket* Visor_Actual() {
    return g_visor.load();
}

// The size of the concrete class goes with the factory, since the engine knows the viewer only
// through IVisorEngine.
void Instala_Visor() {
    Pon_Fabrica_Visor(Crea_Visor_Pocket, static_cast<uint32_t>(sizeof(TVisor_QuorvGPSPocket)));
}

void Retira_Visor() {
    Pon_Fabrica_Visor(nullptr);
}

// ---- common layer ----------------------------------------------------------------------------

TVisor_QuorvGPS_Comun::TVisor_QuorvGPS_Comun(IDC_QuorvGPS* dc)
    : TElementoGPS(TOG_Visor, nullptr),
      TVisorOnline(Host_Online(), nullptr),
      Dc(dc),
      Cruz_Seleccion(std::make_unique<TCruzSeleccion>()),
      Colorv(std::make_unique<TColorv>()),
      Descargas_Datos(std::make_unique<TDescargasDatos>(*this)),
      Canales_Broadcast(std::make_unique<TCanalesBroadcast>(*this)),
      Envios_Online(std::make_unique<TComparteTrack>(*this)) {
    // -1 stands for no field chosen yet when the setting is absent.
    Colorv->campo = Config_LeeInt("Campos", "Colorear", -1);
}

// Defaulted here and not in the header because the unique_ptr members point to classes the header
// only declares; deleting them needs the full definitions included above.
TVisor_QuorvGPS_Comun::~TVisor_QuorvGPS_Comun() = default;

// The pointer operations below answer their default until their parts land.
void TVisor_QuorvGPS_Comun::Set_Config_Str(const char* seccion, const char* clave, const char* valor) {
    Config_EscribeString(seccion, clave, valor);
}
// TVisor_QuorvGPSPocket overrides this operation and the next two, so on the device viewer a
// virtual call does not reach these bodies.
void TVisor_QuorvGPS_Comun::Cambia_Idioma(int) {}
void TVisor_QuorvGPS_Comun::Borra_Punto_Seleccionado() {}
TElementoGPS* TVisor_QuorvGPS_Comun::Objeto_En_Punto(const TPointIG&, int& subindice) {
    subindice = -1;
    return nullptr;
}

// The output is emptied first, so each failing path leaves an empty position: no hub, no current
// mobile, or a mobile without a last position. True means that p holds a usable coordinate.
bool TVisor_QuorvGPS_Comun::GetCoordProximityCenter(TPuntoCoord& p) {
    p.Vacia();
    if (!Datos) return false;
    TDatosMovilMovingMap* m = Datos->fleet.Movil_Actual();
    if (!m) return false;
    m->Ultimo(p);
    return p.Rellenado();
}

// The full-redraw flag is raised before the request, so that the paint which answers it finds the
// flag set. Before the first paint is done there is nothing to redraw and the flag is left alone.
// In the device layer the context's request goes through Invalida_Host to the host.
void TVisor_QuorvGPS_Comun::Solicita_Repintado(const TOpcionesRepinta* o) {
    if (Pintado_Hecho) Dc->Redibujo_Total = true;
    Dc->Repinta(o);
}

bool TVisor_QuorvGPS_Comun::Proceso_Lento(TDatosProcesoLento& datos) {
    const bool r = Ejecuta_Proceso_Lento_Ex(datos);
    // Reading and clearing in one atomic step asks once for the paints held back during the
    // operation, and does not lose a mark set just afterwards by another thread. The answer is
    // saved first, so the repaint does not affect it.
    if (Repintado_Tras_Lento.exchange(false)) Solicita_Repintado(nullptr);
    return r;
}

bool TVisor_QuorvGPS_Comun::Proceso_Lento(TFuncProcesoLento operacion, void* user, DString& resultado,
                                          const char* mensaje, const char* caption, bool en_hilo) {
    const bool r = Ejecuta_Proceso_Lento(operacion, user, resultado, mensaje, caption, en_hilo);
    if (Repintado_Tras_Lento.exchange(false)) Solicita_Repintado(nullptr);
    return r;
}

// ---- device layer ----------------------------------------------------------------------------

TVisor_QuorvGPSPocket::TVisor_QuorvGPSPocket() : TVisor_QuorvGPS_Comun(&Dc_Pocket) {
    // A viewer constructed later replaces an earlier one in this slot; the destructor allows for
    // that by comparing before it clears.
    g_visor.store(this);
    Reinicia_Estado_Comandas();
    Instala_Comandas_Visor();
    // The common layer was handed the address of Dc_Pocket before that member was constructed, and
    // its constructor just stores the pointer. Calls on the context can start here, in the body,
    // when the member exists.
    Dc_Pocket.SetViewSize(200.0f, 200.0f);
    Dc_Pocket.Set_Callback_Repinta(Invalida_Host, this);
    // idioma-lineas: DuvidAZI 1
    nombre = TStringNomFitx(Texto_Idioma(SECCION_DUVIDAZI, 1).c_str());
    Fichero_Espacio = TStringNomFitx("default.cjt");
    Fichero_Espacio.Set_Path_AppData();
    // The cache is given the address of a member and, in the next line, this viewer as the hook's
    // context. Both are valid only while the viewer lives, which is why the destructor unregisters
    // the view before releasing anything else of weight.
    Cache_Celdas_Pon_Modo_Vista(&Dc_Pocket.modo);
    Cache_Celdas_Pon_Al_Cargar(Celdas_Cargadas, this);
}

namespace {

// The viewer as the settings pages reach it: texts stored through the viewer, its commands run,
// the hub's values of the data fields.
class TVisorAjustesPocket : public IVisorAjustes {
  public:
    // Null until GetConfigManager sets it and again after that viewer is destroyed, so the methods
    // below test it before use.
    TVisor_QuorvGPSPocket* visor = nullptr;
    bool Set_Config_Str(const char* seccion, const char* clave, const char* texto) override {
        if (!visor) return IVisorAjustes::Set_Config_Str(seccion, clave, texto);
        visor->Set_Config_Str(seccion, clave, texto);
        return true;
    }
    void Ejecuta_Comanda(int comanda) override {
        // No text and -1 for the numeric argument mean that the settings page passes the command
        // alone.
        if (visor) visor->Ejecuta_Comanda(static_cast<TComandasQuorvGPS>(comanda), 0, nullptr, -1);
    }
    // Without a viewer or a hub the answer is false and the value is left as the caller had it.
    bool Valor_Campo(TEnumCampo campo, TValCampo& valor) override {
        TDatos_QuorvGPS* d = visor ? visor->Hub() : nullptr;
        if (!d) return false;
        TParamsRetValCampo p;
        return d->Retorna_Val_Campo_Global(campo, valor, p);
    }
};

// One object for the whole process, handed by address to each settings model. It outlives the
// viewers, so its visor pointer has to be cleared when the viewer it names goes.
TVisorAjustesPocket g_visor_ajustes;

}  // namespace

// The order matters: outside users of the viewer are cut off and its worker is ended while the
// members they use still exist, since members are destroyed after this body. A step that registers
// this viewer somewhere new needs its counterpart here.
TVisor_QuorvGPSPocket::~TVisor_QuorvGPSPocket() {
    if (g_visor_ajustes.visor == this) g_visor_ajustes.visor = nullptr;
    // The cell cache forgets the viewer before anything of it goes.
    Mapas_Registra_Vista(nullptr);
    Config_Manager.reset();
    Alarmas.reset();
    // The start-up thread runs a method of this viewer, so it has to be gone before the members
    // are destroyed.
    Borra_Hilo_Inicio();
    // Undoes the registration made in Pon_Datos; otherwise a late dialog answer would arrive with
    // a dangling context.
    if (TCallbacksHost* c = CallbacksEngine()) c->Pon_Receptor_Respuestas(nullptr, nullptr);
    // The engine deletes the hub before the viewer: nothing of it is reached here.
    TVisor_QuorvGPSPocket* yo = this;
    // Clears the global slot only if it still names this viewer, so that destroying an old one
    // does not hide a newer one.
    g_visor.compare_exchange_strong(yo, nullptr);
}

// Takes the engine's data object, registers the viewer for the host's dialog answers and then
// attaches the hub. If the hub is not the device kind the dynamic_cast gives null, and Set_Datos
// then detaches the viewer from any hub it had.
void TVisor_QuorvGPSPocket::Pon_Datos(IDatosEngine* datos) {
    Datos_Engine = datos;
    if (TCallbacksHost* c = CallbacksEngine()) c->Pon_Receptor_Respuestas(Responde_Dialogo_Visor, this);
    Set_Datos(dynamic_cast<TDatos_QuorvGPS_Pocket*>(Hub_Engine(datos)));
}

void TVisor_QuorvGPSPocket::Set_Datos(TDatos_QuorvGPS_Pocket* hub) {
    // The old hub holds this viewer as map opener and as its viewer, so both links are cut before
    // the pointer is replaced. Passing the same hub again skips this, but still repeats the
    // registration below and clears the selection.
    if (Datos_Pocket && Datos_Pocket != hub) {
        Datos_Pocket->mapSet.Set_Abridor(nullptr, nullptr);
        Datos_Pocket->Set_Visor(nullptr);
    }
    Datos_Pocket = hub;
    // Datos_Pocket and Datos name the same hub, the second as the base type that the common layer
    // uses. They have to change together, and a null hub clears both.
    Datos = hub;
    if (!hub) return;
    hub->mapSet.Set_Abridor(Abre_Mapa_Visor, this);
    hub->Set_Visor(this);
    hub->currentElement = nullptr;
}

// A null window detaches the drawing context from its surface as well, so the context does not
// keep the surface of a window that is gone.
void TVisor_QuorvGPSPocket::Set_Ventana_Principal(plat::TVentanaUI* ventana) {
    Ventana = ventana;
    Dc_Pocket.Set_Ventana(ventana ? ventana->Superficie() : nullptr);
}

// ---- host callbacks --------------------------------------------------------------------------

void TVisor_QuorvGPSPocket::Avisa_ObjetoSelecc() {
    if (TCallbacksHost* c = CallbacksEngine()) c->Objeto_Seleccionado();
}

// The host runs the command later, on its own: the answer is always false.
bool TVisor_QuorvGPSPocket::Avisa_EjecutaComanda(TComandasQuorvGPS id, const char* texto) {
    if (TCallbacksHost* c = CallbacksEngine()) c->Ejecuta_Comanda(id, texto);
    return false;
}

// The page answers later through EndProperties; the flag asks for the new-element page.
bool TVisor_QuorvGPSPocket::Avisa_Properties(TElementoGPS* e, int modo) {
    TCallbacksHost* c = CallbacksEngine();
    if (!e || !c) return false;
    c->Propiedades(e, modo ? 1 : 0);
    // Cleared after the request and only when one was made; without an element or a host the
    // pending dialog code stays as it was.
    DlgStat = 0;
    return false;
}


void TVisor_QuorvGPSPocket::Avisa_DatosModif(TElementoGPS* e) {
    if (TCallbacksHost* c = CallbacksEngine()) c->Datos_Modificados(e);
}

void TVisor_QuorvGPSPocket::ActuChecks() {
    // The callback, then message 6102 to the main window (the host callbacks post it).
    if (TCallbacksHost* c = CallbacksEngine()) c->Actu_Checks();
}


void TVisor_QuorvGPSPocket::Comanda_172() {
    Ejecuta_Comanda(172, 0, "", -1);
}

int TVisor_QuorvGPSPocket::Memoria_UI() {
    TCallbacksHost* c = CallbacksEngine();
    return c ? c->Memoria_UI() : 0;
}

// ---- small slots -----------------------------------------------------------------------------

bool TVisor_QuorvGPSPocket::Elimina_Objeto(TElementoGPS* e, int flag) {
    // The selection is moved to the parent before the common layer removes the element, because
    // GetPadre needs the element alive and the hub must not keep a pointer to it. If another
    // element is selected, neither the state nor the selection changes.
    if (Datos && e && e == Datos->currentElement) {
        Estado = ESTADO_NORMAL;
        Solicita_Repintado(nullptr);
        Datos->currentElement = e->GetPadre();
    }
    return TVisor_QuorvGPS_Comun::Elimina_Objeto(e, flag);
}

// Tells whether a pointer kept from earlier still names a live element, so callers such as
// DeleteElement ask it before using the element. The viewer's own elements are tried first and the
// hub last; without a hub, whatever is not the viewer's own is unknown.
bool TVisor_QuorvGPSPocket::Elemento_Conocido(const TElementoGPS* e, int flag) {
    if (!e) return false;
    // The cast matters: the viewer's TElementoGPS part does not lie at the start of the object, so
    // the address to compare is that of this base.
    if (e == static_cast<const TElementoGPS*>(this) || e == &Transicion) return true;
    // The field alarms' sheet element is the viewer's own, whatever the selection is meanwhile (a
    // map the start-up opens late becomes it while the sheet is open).
    if (Alarmas && e == static_cast<const TElementoGPS*>(Alarmas.get())) return true;
    // So are the settings pages, which the settings sheet shows (their search compares addresses).
    if (Config_Manager && Config_Manager->Busca_Elemento_GPS(*e)) return true;
    return Datos && Datos->Es_Elemento_Conocido(e, flag);
}

void TVisor_QuorvGPSPocket::Texto_Ninguno(DString& texto) {
    if (texto.IsEmpty()) texto = "NINGUNO";
}

// The engine's main window comes first; the one given through Set_Ventana_Principal serves when
// the engine has none. The result can still be null.
plat::TVentanaUI* TVisor_QuorvGPSPocket::Ventana_Principal() {
    plat::TVentanaUI* v = Ventana_Principal_Engine();
    return v ? v : Ventana;
}

// Active means that dialogs would open over the main window and not over another one. Two null
// windows also compare equal, so the answer is true when there are none.
bool TVisor_QuorvGPSPocket::Es_Ventana_Activa() {
    return Ventana_Principal() == Ventana_Dialogos_Engine();
}

void TVisor_QuorvGPSPocket::Modo_Arrastre() {
    // Already in the panning tool: leaving here spares the host a needless refresh of its checks.
    if (Dc_Pocket.modo_configurado == HERRAMIENTA_PANEO) return;
    Dc_Pocket.modo_configurado = Dc_Pocket.modo_activo = HERRAMIENTA_PANEO;
    Reservado_71();
    ActuChecks();
}

TElementoGPS* TVisor_QuorvGPSPocket::Busca_Elemento_Por_Fichero(const TStringNomFitx& fichero) {
    return Datos ? Datos->Busca_Elemento_Por_Fichero(fichero) : nullptr;
}

void TVisor_QuorvGPSPocket::Envia_Mensaje(uint32_t mensaje, intptr_t parametro) {
    // Posted and not sent, so the call returns before the message is handled; without a window the
    // message is dropped.
    if (plat::TVentanaUI* v = Ventana_Principal()) v->Post(mensaje, parametro, 0);
}

// ---- the map-window state --------------------------------------------------------------------

void TVisor_QuorvGPSPocket::SetEstado(int estado) {
    // The state being left decides what has to be undone below, so it is kept before Estado is
    // overwritten.
    const int antes = Estado;
    Estado = estado;
    // 0x7fffffff is the same "no position" mark the field starts with: a gesture begun in the old
    // state does not continue in the new one.
    Ultimo_Gesto = TPointIG(0x7fffffff, 0x7fffffff);
    Cuenta_Gesto = 0;
    // The four states in which the user picks a point: 20, 21, 25 and 26. They share the switch to
    // a flat view on entry and the way back on leaving.
    auto eleccion = [](int e) {
        return e == ESTADO_ELIGE_PUNTO || e == ESTADO_ELIGE_PUNTO_MUEVE ||
               e == ESTADO_ELIGE_PUNTO_SIN_NORTE || e == ESTADO_ELIGE_PUNTO_SIN_NORTE_MUEVE;
    };
    if (estado == ESTADO_NORMAL) {
        if (antes == ESTADO_ELIGE_PUNTO_MUEVE) Dc_Pocket.Marca_Vista_Movida(1);
        // A saved mode of 0 or -1 leaves nothing to restore. For example, entering state 20 from
        // 3D mode 2 saves 2 and sets 0; going back to state 0 sets mode 2 again and resets the
        // saved value to -1.
        if (eleccion(antes) && Modo_3D_Guardado > 0) {
            // Back to the 3D mode the picking state left (the 3D switch proper lands with 3D).
            Dc_Pocket.Set_Modo_3D(Modo_3D_Guardado);
            Modo_3D_Guardado = -1;
        }
        return;
    }
    // States 20 and 21 also end a drag in progress, force the panning tool and turn the view; 25
    // and 26 skip this block and so keep the current tool and rotation.
    if (estado == ESTADO_ELIGE_PUNTO || estado == ESTADO_ELIGE_PUNTO_MUEVE) {
        Dc_Pocket.Arrastrando = false;
        Dc_Pocket.modo_configurado = Dc_Pocket.modo_activo = HERRAMIENTA_PANEO;
        Dc_Pocket.Set_Rotacion(0.01f);
    }
    if (eleccion(estado)) {
        // The mode has to be read before the next line sets it to 0, or there would be nothing to
        // go back to.
        Modo_3D_Guardado = Dc_Pocket.Modo_3D();
        Dc_Pocket.Set_Modo_3D(0);
        Dc_Pocket.Inclinacion = 0;
        Dc_Pocket.Zoom_Factor(1.0f, &Opciones_Repinta_Defecto());
        Solicita_Repintado(&Opciones_Repinta_Defecto());
        ActuChecks();
    }
}

// ---- screen keeping --------------------------------------------------------------------------

void TVisor_QuorvGPSPocket::Actu_Pantalla() {
    const uint32_t ahora = plat::Tick_Ms();
    // Does its work at most once a second, however often it is called. The separate flag marks the
    // first run, because a tick of 0 is also a possible clock value; the unsigned difference
    // survives the wrap of the counter.
    if (Actu_Pantalla_Hecho && ahora - Tick_Actu_Pantalla < 1000) return;
    Actu_Pantalla_Hecho = true;
    Tick_Actu_Pantalla = ahora;
    TEnergiaPantalla& energia = EnergiaPantalla();
    energia.Actividad();
    const int perfil = Config_LeeInt("TiempoReal", "Routing_Profile", 0);
    // Each routing profile has its own vehicle key: profile 0 reads "Vehicle_Type", profile 2
    // reads "Vehicle_Type_2".
    DString clave = "Vehicle_Type";
    if (perfil > 0) clave << "_" << perfil;
    // All three must hold: the option is on, the routing mode is 1 and the active profile's
    // vehicle type is 2.
    const bool coche_en_carretera = Config_LeeBool("Windows", "LightOnIfCarOnRoad", false) &&
                                    Config_LeeInt("TiempoReal", "OffRoadOnRoadMode", 0) == 1 &&
                                    Config_LeeInt("TiempoReal", clave.c_str(), 0) == 2;
    // The setting has three meanings: 0 keeps the backlight on, a negative value stops after
    // Retroiluminacion(false) with no inactivity check, and a positive one, such as the default
    // 60, is passed on as the inactivity limit. The car case above wins over all of them.
    const int temporizador = Config_LeeInt("Windows", "ScreenSaveBatsTimer", 60);
    if (temporizador == 0 || coche_en_carretera) {
        energia.Retroiluminacion(true);
    } else {
        energia.Retroiluminacion(false);
        if (temporizador < 0) return;
    }
    if (temporizador > 0 && !coche_en_carretera)
        energia.Comprueba_Inactividad(static_cast<unsigned>(temporizador),
                                      !Config_LeeBool("Windows", "LightOnIfPlugged", false));
}

// ---- settings model --------------------------------------------------------------------------

TElementoGPS* TVisor_QuorvGPSPocket::GetConfigManager(DString& error, TComandasQuorvGPS id,
                                                      const char* seccion) {
    // The pages live in this viewer's settings model, and act through it.
    g_visor_ajustes.visor = this;
    // The viewer owns the model, and each call replaces the previous one. An element returned
    // earlier is therefore deleted here, and a caller may keep the result only until the next call
    // or the end of the viewer.
    Config_Manager = std::make_unique<TConfigManagerMain>(nullptr, &g_visor_ajustes);
    TConfigManagerMain& m = *Config_Manager;
    m.nombre = TStringNomFitx("options.cxml");
    m.nombre.Set_Path_Exe();
    // On failure the model is dropped at once, so Elemento_Conocido does not search a half-read
    // one; the reader has the error text to fill.
    if (!m.Lee_Fichero(error)) {
        Config_Manager.reset();
        return nullptr;
    }
    DString sec = seccion ? seccion : "";
    // Command 1013 opens the "GPS" section when the caller names none; a section that is named
    // wins.
    if (sec.IsEmpty() && id == 1013) sec = "GPS";
    TConfigManager* pagina = nullptr;
    if (!sec.IsEmpty()) {
        pagina = m.Busca_Seccion(sec.c_str());
        if (!pagina) {
            error = "Section ";
            error << sec << " not found in options.cxml";
            Config_Manager.reset();
            return nullptr;
        }
    }
    // Taken once the section is known to exist, so a failed request leaves no snapshot behind. The
    // two values that follow are added by the viewer itself, from the hub and from the settings.
    m.Toma_Instantanea();
    m.instantanea.flag_visor = Datos && Datos->fleet.Movil_Activo_Sin_Seleccion();
    m.instantanea.texto_visor = Config_LeeString("Directorios", "Maps2", "");
    // The pending dialog code is set only on success; the failing returns above leave DlgStat
    // alone.
    DlgStat = 2;
    return pagina ? static_cast<TElementoGPS*>(pagina) : &m;
}

void TVisor_QuorvGPSPocket::Restablece_Configuracion() {}

// ---- the element part ------------------------------------------------------------------------

int TVisor_QuorvGPSPocket::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams*) {
    // The answer is the number of elements added, not the length of the list, which may already
    // hold others: 4 with a hub, 0 without one.
    if (!Datos) return 0;
    const int antes = out.Num_Elem();
    out.Inserta(&Datos->mapSet);
    out.Inserta(&Datos->tracks);
    out.Inserta(&Datos->waypointFiles);
    out.Inserta(&Datos->routes);
    return out.Num_Elem() - antes;
}

TDibIGyMask* TVisor_QuorvGPSPocket::GetIcon(int& indice, TStringNomFitx& fichero) {
    // Index -1, an empty file name and a null image together say that the viewer has no icon.
    indice = -1;
    fichero = TStringNomFitx("");
    return nullptr;
}

void TVisor_QuorvGPSPocket::Obten_Campos_Props(TCampos& campos) {
    for (TEnumCampo c : {2207, 80, 831, 2209, 824, 838}) campos.Anyade(c);
}

bool TVisor_QuorvGPSPocket::DeleteElement(TElementoGPS* e, int modo) {
    // An unknown element counts as already deleted, so the answer is true and the pointer, which
    // may be stale, does not reach Elimina_Objeto.
    if (!Elemento_Conocido(e, 0)) return true;
    return Elimina_Objeto(e, modo);
}

TElementoGPS* TVisor_QuorvGPSPocket::LoadElement(TStringNomFitx& fichero) {
    return Abre_Fichero(fichero, 0, "", true, -1);
}

bool TVisor_QuorvGPSPocket::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS, int) {
    menu.Anyade_Comanda(151);
    return true;
}

// ---- the hub's questions ---------------------------------------------------------------------

void TVisor_QuorvGPSPocket::Avisa_Datos_Modificados(TElementoGPS* elemento, int) {
    Avisa_DatosModif(elemento);
    Solicita_Repintado(nullptr);
}

void TVisor_QuorvGPSPocket::Repinta(int) {
    Solicita_Repintado(nullptr);
}

double TVisor_QuorvGPSPocket::Metros_Pixel() {
    return Dc_Pocket.Pixels_Por_Metro();
}

double TVisor_QuorvGPSPocket::Factor_Escala() {
    return Dc_Pocket.Get_Escala();
}

// ---- lists, selection, versions --------------------------------------------------------------

bool TVisor_QuorvGPSPocket::GetSelectedPos(TGeoCode& g) {
    if (Cruz_Seleccion && Cruz_Seleccion->activa) {
        // The crosshair's point, with the address the maps give for it.
        const TPuntoCoord c = Cruz_Seleccion->coord;
        g.Vacia();
        if (Datos) Datos->Coords_a_Geocode(c, -1.0f, g, 16);
        // Written after the address search, which fills the same record, so that the crosshair's
        // exact point is what remains; it also gives a position when there is no hub to search
        // with.
        g.posicion = c;
    } else {
        g = Geocode_Seleccion;
    }
    return g.posicion.Rellenado();
}

void TVisor_QuorvGPSPocket::Texto_Version(DString& texto) {
    // GetVersionNumDll strips the "_Version__" prefix and computes the number from the rest, so
    // the prefix has to stay the same in both places.
    texto = "_Version__2.3.8.g";
}

// Brings a version without dots to three characters that can be read as a number: "2" becomes
// "200", "23" becomes "230" and "238g" becomes "238". An empty text stays empty.
void TVisor_QuorvGPSPocket::Normaliza_Version(DString& texto) {
    std::string t = texto.c_str();
    if (t.size() == 1)
        t += "00";
    else if (t.size() == 2)
        t += "0";
    // A digit in fourth place means a part of two digits, which three places cannot hold, so the
    // third is capped at 9: 2.3.10 arrives as "2310" and leaves as "239", still above 2.3.8. This
    // has to run before the text is cut to three.
    if (t.size() >= 4 && std::isdigit(static_cast<unsigned char>(t[3]))) t[2] = '9';
    // Starts at the second character, so the first is left as it is: "2b8" becomes "208".
    for (size_t i = 1; i < 3 && i < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) t[i] = '0';
    if (t.size() > 3) t.resize(3);
    texto = t.c_str();
}

// Turns the version text into a comparable number: "_Version__2.3.8.g" loses its prefix, then its
// dots to give "238g", is normalised to "238" and answers 238.
int TVisor_QuorvGPSPocket::GetVersionNumDll() {
    DString v;
    Texto_Version(v);
    std::string t = v.c_str();
    const std::string marca = "_Version__";
    if (t.rfind(marca, 0) == 0) t = t.substr(marca.size());
    std::string sin_puntos;
    for (char c : t)
        if (c != '.') sin_puntos += c;
    DString n = sin_puntos.c_str();
    Normaliza_Version(n);
    return static_cast<int>(std::lround(std::strtod(n.c_str(), nullptr)));
}

// ---- element lists ---------------------------------------------------------------------------

void TVisor_QuorvGPSPocket::Get_Lista_Elems(int tipo, VectorP<TElementoGPS>& lista) {
    if (!Datos) return;
    TDatos_QuorvGPS& hub = *Datos;
    // The caller's list may already hold elements; remembering where the new ones start keeps the
    // flag changes below off the old ones.
    const int primero = lista.Num_Elem();
    switch (tipo) {
        case 0: {
            for (int i = 0; i < hub.mapSet.Num_Mapas(); ++i)
                if (TMapa* m = hub.mapSet.GetMapa(i)) lista.Inserta(m);
            // The border between the loaded maps, before it, and the catalogue entries, from it
            // on; the sorting and the flags below depend on it.
            const int catalogo = lista.Num_Elem();
            if (hub.catalogue) {
                // Held until the end of this block, while the catalogue is searched and its
                // entries are gone through.
                TBloqueoCatalogo bloqueo;
                VectorP<TMapa> entradas(10, 10, false);
                if (Config_LeeBool("Mapa", "Show_All_Maps", false)) {
                    for (int i = 0; i < hub.catalogue->Num_Mapas(); ++i)
                        if (TChartIndex* m = hub.catalogue->Mapa(i)) entradas.Inserta(m);
                } else {
                    TPuntoCoord centro;
                    float escala = 0;
                    // Without "Show_All_Maps" the list offers the catalogued maps at the view's
                    // centre; a view that has no centre yet adds none.
                    if (Dc_Pocket.Centro_Vista(centro, escala))
                        hub.catalogue->Mapas_En_Punto(centro, entradas, false, nullptr, true, 0xffff);
                }
                for (int i = 0; i < entradas.Num_Elem(); ++i) {
                    TMapa* m = entradas.Elem(i);
                    // A map that is already loaded is in the list from the first loop, so its
                    // catalogue entry, recognised by file name, is left out.
                    if (!m || hub.mapSet.Busca_Mapa_Por_Fichero(m->nombre)) continue;
                    m->Set_Flag(0x40, false);
                    lista.Inserta(m);
                }
            }
            // Only the catalogue part is sorted; the loaded maps keep the order of the map set,
            // which Desplaza_Orden_Elements changes. The bounds are inclusive: with 3 loaded and 4
            // catalogued maps in a list that started empty, elements 3 to 6 are sorted.
            if (lista.Num_Elem() - catalogo > 1)
                TElementoGPS::Ordena_Por_Nombre(lista, catalogo, lista.Num_Elem() - 1);
            // Flag 0x40 separates the two groups: set on loaded maps, cleared on catalogue
            // entries. The return that follows is needed, since the loop at the end of the method
            // would set it on the catalogue entries too.
            for (int i = primero; i < catalogo; ++i) lista.Elem(i)->Set_Flag(0x40, true);
            return;
        }
        case 1:
            for (int i = 0; i < hub.tracks.Num_Vuelos(); ++i)
                if (TVolGPS* t = hub.tracks.Vuelo(i)) lista.Inserta(t);
            break;
        case 2:
            if (TBalizas* b = hub.Get_Balizas_Actual())
                for (int i = 0; i < b->Num_Balizas(); ++i) lista.Inserta(b->GetBaliza(i));
            break;
        case 3:
            for (int i = 0; i < hub.routes.rutas.Num_Elem(); ++i)
                if (hub.routes.rutas.Hay_Elem(i)) lista.Inserta(hub.routes.rutas.Elem(i));
            break;
        case 4:
            // The fleet fills the list itself, and its elements skip the flag loop at the end.
            hub.fleet.ObtenHijos_Adv(lista, nullptr);
            return;
        default:
            return;
    }
    for (int i = primero; i < lista.Num_Elem(); ++i) lista.Elem(i)->Set_Flag(0x40, true);
}

void TVisor_QuorvGPSPocket::Get_Lista_Elems_Campos(int tipo, TCampos& campos, DString& titulo) {
    struct Lista {
        const char* seccion;
        int linea;
        TEnumCampo campos[3];
        int n;
    };
    // The row number is the list kind of Get_Lista_Elems: maps, tracks, waypoints, routes and
    // mobiles. The last number of a row says how many of its fields count, so the 0 in the routes'
    // row is filler and is not added.
    static const Lista listas[5] = {{"Menu", 5, {802, 805, 826}, 3},
                                    {"Menu", 7, {133, 109, 116}, 3},
                                    {"Menu", 17, {701, 702, 707}, 3},
                                    {"Menu", 19, {1222, 1202, 0}, 2},
                                    {"MovingMap", 84, {605, 904, 607}, 3}};
    if (tipo < 0 || tipo > 4) return;
    const Lista& l = listas[tipo];
    // idioma-lineas: Menu 5, Menu 7, Menu 17, Menu 19, MovingMap 84
    std::string t = Texto_Idioma(l.seccion, l.linea).c_str();
    // The cast to unsigned char is required: toupper is undefined for negative values, which a
    // plain char gives for bytes outside ASCII.
    if (tipo == 0 && !t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    // Menu texts can carry '&' as a shortcut mark, which must not show in a title.
    if (tipo == 1) t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
    titulo = t.c_str();
    for (int i = 0; i < l.n; ++i) campos.Anyade(l.campos[i]);
}

void TVisor_QuorvGPSPocket::Desplaza_Orden_Elements(int flag, TElementoGPS* e, int pasos) {
    // Only flag 0 has an effect, and it moves the element within the map set; the other lists have
    // no reordering here.
    if (flag == 0 && Datos && e) Datos->mapSet.Desplaza_Orden_hijo(e, pasos);
}

void TVisor_QuorvGPSPocket::GetContextMenuPolivData(TVectorComandas& menu, TEnumCampo campo) {
    menu.Anyade_Comanda(2464);
    const TEnumTipoMagnitudes m = Magnitud_Campo(campo);
    if (m != 0 && m != 10 && m != 15) {
        DString texto;
        // Command 234 gets the field as decimal text, for example "65", since a menu command
        // carries its argument as a string.
        texto << static_cast<int>(campo);
        menu.Anyade_Comanda(234, false, nullptr, texto.c_str());
    }
    menu.Anyade_Comanda(10);
    menu.Anyade_Comanda(240);
    if (Config_LeeBool("GPRS", "GPRS_Sending_Config_Ok", false)) {
        menu.Anyade_Comanda(10);
        menu.Anyade_Comanda(247);
    }
    struct Entrada {
        TEnumCampo campo;
        TComandasQuorvGPS comandas[3];
    };
    // Extra commands for particular fields, with 0 filling the unused places: field 65 adds 238,
    // 2466 and 2516, while 346 adds 2537 and 2466. A field without a row adds nothing.
    static const Entrada tabla[] = {
        {65, {238, 2466, 2516}}, {64, {239, 2466, 2517}}, {335, {2515, 2466, 2518}}, {346, {2537, 2466, 0}},
        {342, {2525, 2466, 0}},  {344, {2526, 2466, 0}},  {72, {246, 2466, 0}},      {306, {2471, 2466, 0}},
        {71, {245, 2466, 0}},    {124, {2545, 2466, 0}},  {186, {2456, 2466, 0}},    {83, {2474, 2466, 0}},
        {85, {2475, 2466, 0}}};
    for (const Entrada& e : tabla) {
        if (e.campo != campo) continue;
        for (TComandasQuorvGPS c : e.comandas)
            if (c) menu.Anyade_Comanda(c);
    }
}

void TVisor_QuorvGPSPocket::SD_Changed(bool ahora) {
    bool tarjeta = false;
    if (!ahora) {
        // Looks for a card at 0, 500 and so on up to 5000 ms: at most eleven looks with ten sleeps
        // between them, and no sleep after the last. The calling thread is blocked meanwhile. The
        // loop ends at the first card found, and then no message is shown.
        for (int espera = 0; espera <= 5000 && !tarjeta; espera += 500) {
            std::vector<std::string> t;
            plat::Lista_Tarjetas(t);
            tarjeta = !t.empty();
            if (!tarjeta && espera < 5000) plat::Duerme(500);
        }
    }
    // idioma-lineas: Menu 234, DuvidAZI 1
    if ((ahora || !tarjeta) && Datos)
        Datos->MessageBox(Texto_Idioma("Menu", 234).c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), 0);
}

bool TVisor_QuorvGPSPocket::Cambia_Idioma_Lento(int idioma) {
    // Without a language object nothing changes, and the answer is still true.
    if (TIdiomaDefGPS* d = IdiomaGPS())
        d->Cambia_Idioma(idioma, Config_LeeString("General", "ActivatedLanguages", "").c_str());
    return true;
}

// No sound thread is started by the engine yet: the variometer's tone has nothing to play on.
void TVisor_QuorvGPSPocket::PlayVarioStart(double, int, int) {}
void TVisor_QuorvGPSPocket::PlayVarioStop() {}

// Looks the text up on each call, so the caption follows a change of language.
DString Titulo_Aplicacion() {
    // idioma-lineas: DuvidAZI 1
    return Texto_Idioma(SECCION_DUVIDAZI, 1);
}
