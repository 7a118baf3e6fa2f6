/*
 * Starts the engine inside a window, answers what it asks of its host, and takes it all down
 * again. Arranca installs the services, builds engine and window, runs the staged initialisation,
 * registers the callbacks and reads the menus; Cierra undoes this. Window messages pass through
 * Proc_Ventana, which offers them to the earlier procedure, then to the engine, and frees the
 * payload of those neither took. The window and the callbacks hold the host's address as their
 * context, so the host must stay in place while they exist.
 */
#include "engine/host/host_engine.h"

#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "comms/gps/error_pr.h"
#include "comms/threads/servicios_comms.h"
#include "comms/threads/thread_tiempo_real.h"
#include "engine/canal/instancia_unica.h"
#include "engine/canal/peticiones_api.h"
#include "engine/datos/datos_engine_hub.h"
#include "engine/datos/datos_quorvgps.h"
#include "maps/vector/servicios_vector.h"
#include "routing/servicios/servicios_routing.h"
#include "platform/caja_mensaje.h"
#include "platform/tarjetas.h"
#include "routing/sound/servicios_sonido.h"
#include "settings/menus/vector_comandas.h"

namespace {

// The storage cards: the removable media mounted for the user.
void Tarjetas_Montadas(Vector<DString>& tarjetas) {
    std::vector<std::string> t;
    plat::Lista_Tarjetas(t);
    for (const std::string& s : t) tarjetas.Anyade(DString(s.c_str()));
}

THostEngine* Host(void* c) {
    return static_cast<THostEngine*>(c);
}

constexpr intptr_t kAvisoError = 1;  // message 5202's code for an error record

// A message nobody ran (unhandled, or dropped with the window): the receivers' error record and
// status text it carries are freed, as their receiver would.
void Libera_Carga(uint32_t mensaje, intptr_t p1, intptr_t p2) {
    // Which parameter owns memory depends on the message: a real-time message carries a record in
    // p2 only when p1 is kAvisoError, while a status message carries its text in p1. For other
    // messages nothing is freed, as the parameters may be plain numbers.
    if (mensaje == static_cast<uint32_t>(kMsgTiempoReal) && p1 == kAvisoError)
        Libera_Aviso_Error(p2);
    else if (mensaje == static_cast<uint32_t>(kMsgEstado))
        Libera_Texto_Mensaje(reinterpret_cast<char*>(p1));
}

void Descarta_Mensaje(void*, const plat::TMensaje& m) {
    Libera_Carga(m.mensaje, m.p1, m.p2);
}

// The messages the main program binds to its commands: the menus read again, and the external
// channel's requests to the viewer.
intptr_t Proc_Ventana(void* c, plat::TVentanaUI* v, uint32_t mensaje, intptr_t p1, intptr_t p2) {
    // A true answer ends the handling here, so the earlier procedure also takes over any payload:
    // Libera_Carga is not reached.
    if (Host(c)->Proc_Previo(mensaje, p1, p2)) return 0;
    // Null while Cierra is destroying the engine and then the window, so messages arriving in that
    // stretch skip the engine branches.
    TQuorvGPSEngineInterface* e = Host(c)->Engine();
    if (e && mensaje == WM_KVX_RELOADMENU) {
        e->ReloadMenus();
        return 0;
    }
    if (e && e->Visor() && mensaje == WM_QUORVGPS_API) {
        e->Visor()->Ejec_QuorvGPS_API(static_cast<uint32_t>(p1), p2);
        return 0;
    }
    // Neither the earlier procedure nor the engine took the message, so its payload has no other
    // receiver to free it.
    Libera_Carga(mensaje, p1, p2);
    return v->Proc_Defecto(mensaje, p1, p2);
}

// A dialog the headless host cannot show: logged, answered as cancelled.
int Dialogo(const char* que, const char* titulo) {
    // The 0 returned below is the cancelled answer; the picture and text callbacks turn it into
    // false.
    DString linea = "Host: ";
    linea << que << " dialog not shown: " << (titulo ? titulo : "");
    RegistraComun(linea.c_str());
    return 0;
}

}  // namespace

THostEngine::THostEngine(int backend) : backend_(backend) {}

THostEngine::~THostEngine() {
    Cierra();
}

bool THostEngine::Arranca(DString& error) {
    if (engine_) return true;
    Set_Fuente_Tarjetas(Tarjetas_Montadas);
    // The program's own hub, unless a caller (a test) installed another.
    if (!Fabrica_Datos()) {
        Pon_Fabrica_Datos(Crea_Hub_Engine);
        // Remembered so that Cierra removes the factory only when it was installed here, and
        // leaves a caller's own in place.
        hub_propio_ = true;
    }
    // The receivers: the fleet's real-time sources and the protocol catalogue.
    Instala_Servicios_Comms();
    Instala_Servicios_Vector();
    Instala_Servicios_Routing();
    Instala_Servicios_Sonido(backend_ == plat::VENTANA_HEADLESS);
    // Created before the window, because Proc_Ventana asks the host for its engine as soon as
    // messages arrive.
    engine_ = std::make_unique<TQuorvGPSEngineInterface>();
    engine_->Inicializa0();
    plat::TOpcionesVentanaUI o;
    o.backend = backend_;
    ventana_ = plat::TVentanaUI::Crea(o, "QuorvGPS", Proc_Ventana, this);
    if (!ventana_) {
        error = "Error: ";
        error << plat::Ventana_UI_Error();
        return false;
    }
    // Messages that are discarded instead of dispatched never reach Proc_Ventana, so their error
    // records and texts need this second way to be freed.
    ventana_->Pon_Descarte(Descarta_Mensaje);
    engine_->Inicializa2_hWnd(ventana_, nullptr, ventana_);
    DString e;
    // The engine's message goes into a separate string, so that the "Error: " prefix can be put
    // before it; Inicializa2 below writes straight into the caller's string.
    if (!engine_->Inicializa(e, tamanyo_visor_)) {
        error = "Error: ";
        error << e;
        return false;
    }
    if (!engine_->Inicializa2(error)) return false;
    Registra_Callbacks();
    // What the reading says is kept in aviso_menus_ and does not change the result of the
    // start-up.
    for (int i : kOrdenMenusEngine) engine_->Comandas(i)->Lee(aviso_menus_);
    return true;
}

void THostEngine::Registra_Callbacks() {
    // The lambdas capture nothing, so they convert to plain function pointers; the host reaches
    // them only as the context argument, which Host() casts back.
    TQuorvGPSEngineInterface& e = *engine_;
    e.SetCallbackMessageBox([](void*, const char* texto, const char* titulo, int estilo, int,
                               TCallbackQuorv*) { return plat::Caja_Mensaje_Sistema(texto, titulo, estilo); },
                            this);
    e.SetCallbackProperties([](void*, TElementoGPS*, int) { return Dialogo("properties", ""); }, this);
    e.SetCallbackListas([](void*, TElementoGPS*, int, const TTipoObjetoGPS*, EFlagsContextMenuElemGPS,
                           const char* titulo) { return Dialogo("lists", titulo); },
                        this);
    e.SetCallbackFileOpen([](void*, TOpenFileNameQuorv&) { return Dialogo("file", ""); }, this);
    e.SetCallbackInputText([](void*, const char* titulo, const char*, const char*, int,
                              bool) { return Dialogo("input text", titulo); },
                           this);
    e.SetCallbackAskRadio([](void*, const char* titulo, const char*, Vector<DString>&,
                             int) { return Dialogo("choice", titulo); },
                          this);
    e.SetCallbackAskGeoCode(
        [](void*, const char* titulo, int, const char*) { return Dialogo("address", titulo); }, this);
    // Shared by the callbacks that take just the context. Those with further arguments repeat the
    // same body in a lambda of their own signature. The window is looked up at call time, so a
    // callback that comes when there is none does nothing.
    auto invalida = [](void* c) {
        if (plat::TVentanaUI* v = Host(c)->Ventana()) v->Invalida();
    };
    e.SetCallbackActuChecks(invalida, this);
    e.SetCallbackObjetoSelecc(invalida, this);
    e.SetCallbackActuScreen(invalida, this);
    e.SetCallbackInvalidate(
        [](void* c, bool) {
            if (plat::TVentanaUI* v = Host(c)->Ventana()) v->Invalida();
        },
        this);
    e.SetCallbackDatosModif(
        [](void* c, TElementoGPS*) {
            if (plat::TVentanaUI* v = Host(c)->Ventana()) v->Invalida();
        },
        this);
    e.SetCallbackQuit(
        [](void* c) {
            if (plat::TVentanaUI* v = Host(c)->Ventana()) v->PostQuit(0);
        },
        this);
    e.SetCallbackClosePage([](void*, int) {}, this);
    e.SetCallbackFotoViews(
        [](void*, TStringNomFitx&, const char* texto, int) { return Dialogo("picture", texto) != 0; }, this);
    e.SetCallbackTextViews(
        [](void*, const char*, const char* titulo, int) { return Dialogo("text", titulo) != 0; }, this);
    e.SetCallbackSkinChanged(invalida, this);
    e.SetCallbackLanguageChanged(invalida, this);
    // No user interface of its own: it uses no memory.
    e.SetCallbackGetUIEngineMemoryUsed([](void*) { return 0; }, this);
    e.SetCallBackChangeUITheme(
        [](void* c, const char*) {
            if (plat::TVentanaUI* v = Host(c)->Ventana()) v->Invalida();
        },
        this);
    e.SetCallBackEjecutaComanda(
        [](void*, TComandasQuorvGPS comanda, const char* texto) {
            DString linea = "Host: command ";
            linea << static_cast<int>(comanda) << "," << (texto ? texto : "") << " not run";
            RegistraComun(linea.c_str());
        },
        this);
    e.SetCallBackCPU100mode([](void*, bool) {}, this);
    e.SetCallBackZoomToItModal(invalida, this);
    e.SetCallBackWakeUp([](void*) { return false; }, this);
}

void THostEngine::Cierra() {
    // The destructor calls this too; after an explicit Cierra the engine is already null and the
    // second call ends here.
    if (!engine_) return;
    // The order matters: the engine was given the window pointer, so it is closed and destroyed
    // while the window still exists. The services go last, when no engine is left to use them.
    engine_->Close();
    engine_.reset();
    delete ventana_;
    ventana_ = nullptr;
    if (hub_propio_) Pon_Fabrica_Datos(nullptr);
    hub_propio_ = false;
    Retira_Servicios_Comms();
    Retira_Servicios_Vector();
    Retira_Servicios_Routing();
    Retira_Servicios_Sonido();
    Set_Fuente_Tarjetas(nullptr);
}
