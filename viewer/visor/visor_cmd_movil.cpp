// The moving-map, track-log and receiver commands: the real-time sources on and off, the track
// log and its segments, waypoints at the current position, the centring and map-change modes, the
// moving-map display options, the resettable counters and thresholds of the current mobile, and
// the transfers with the receiver on the main connection.
//
// The receiver transfers go through the engine's services (the GPS transfer object's); where none
// is installed no receiver answers, and the transfer commands say so.
#include <initializer_list>

#include "base/monitors/reloj_tierra.h"
#include "base/services/servicios.h"
#include "comms/gps/protocolo.h"
#include "comms/gps/protocolo_nmea.h"
#include "comms/protocols/catalogo_protocolos.h"
#include "elements/contenedor/contenedor.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/gestores/gestores.h"
#include "elements/waypoints/balizas.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_engine.h"
#include "graphics/colors/color_ig.h"
#include "platform/caja_mensaje.h"
#include "settings/config/config.h"
#include "settings/fields/campos.h"
#include "settings/units/unidades.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// Null both before the view has data and while the fleet has no current mobile, so callers need a
// single test. A non-null result also proves that v.Datos is set.
TDatosMovilMovingMap* Movil(TVisor_QuorvGPS_Comun& v) {
    return v.Datos ? v.Datos->fleet.Movil_Actual() : nullptr;
}

// Some mobile of the fleet is active (holds a position).
bool Algun_Movil_Activo(TVisor_QuorvGPS_Comun& v) {
    if (!v.Datos) return false;
    TControlFlota& f = v.Datos->fleet;
    // The fleet's lock is taken before the count is read and held until the function returns, so
    // the walk sees one stable list. The inner null test is still needed because Movil(i) may give
    // no mobile for an index.
    TCriticalSectionKVXEntra e(f.Cerrojo());
    for (int i = 0; i < f.Num_Moviles(); ++i)
        if (TDatosMovilMovingMap* m = f.Movil(i); m && m->hasPosition) return true;
    return false;
}

// This asks the fleet for its own answer, while Algun_Movil_Activo walks every mobile looking for
// hasPosition. The two are used by different commands and should not be swapped without checking
// which ids depend on them.
bool Hay_Movil_Activo(TVisor_QuorvGPS_Comun& v) {
    return v.Datos && v.Datos->fleet.Hay_Movil_Activo();
}

// ---- real-time sources ---------------------------------------------------------------------------

int Moving_Map(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    // Both 201 and 1011 arrive here and the id is ignored: they run the same call and differ just
    // in how Estado_Moving_Map presents them.
    v.Activa_Moving_Map(-1);
    v.ActuChecks();
    return 1;
}

// Serves 201, 237 and 1011. 1011 carries no check mark: it is shown or hidden by whether the
// protocol can switch the receiver off. The others get a mark while source 0 runs and are enabled
// by real-time support. Without a protocol, visible and activa keep the values the caller put
// there.
void Estado_Moving_Map(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TEstadoComanda& e) {
    if (id == 1011) {
        if (e.protocolo) e.visible = e.protocolo->Admite_Apagar_GPS(nullptr, 0);
        return;
    }
    e.estilo = 1;
    e.marcada = v.Datos && v.Datos->fleet.Fuente_Activa(0);
    if (e.protocolo) e.activa = e.protocolo->Admite_Tiempo_Real(nullptr, 0);
}

// A toggle on source 1 of the fleet, the second connection; source 0 is the one Estado_Moving_Map
// reports. The source's present state decides the direction, so no separate flag has to be kept in
// step with it.
int Segunda_Conexion(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (!v.Datos) return 1;
    TControlFlota& f = v.Datos->fleet;
    if (f.Fuente_Activa(1)) {
        // Declared before the stop so that its lifetime covers Para_Moving_Map and ends with this
        // branch.
        TRelojTierra reloj;
        f.Para_Moving_Map(1);
        v.Solicita_Repintado(nullptr);
        return 1;
    }
    // The fleet gets a plain pointer here; the event poster stays owned by Datos, which therefore
    // has to outlive the source's use of it.
    f.Activa_Fuente(1, v.Datos->eventPoster.get());
    v.Solicita_Repintado(nullptr);
    v.ActuChecks();
    return 1;
}

void Estado_Segunda_Conexion(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.estilo = 1;
    e.marcada = v.Datos && v.Datos->fleet.Fuente_Activa(1);
    TConfig* c = Config();
    TListaProtocolos* l = Protocolos();
    // The second connection has index 1, so it is looked up just when at least two ports are
    // configured. With one port p stays null, and the command is disabled without asking for a
    // protocol.
    TProtocolo* p = l && c && c->Puertos.Total_Puertos() >= 2 ? GetProtocoloConexion(*l, 1) : nullptr;
    e.activa = p && p->Admite_Tiempo_Real(nullptr, 1);
}

// ---- track log and segments ----------------------------------------------------------------------

int Track_Log(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    TConfig* c = Config();
    if (!c) return 1;
    const DString p(texto ? texto : "");
    // A non-negative number sets the state and anything else toggles it. "1" turns the log on, "0"
    // turns it off, and an empty text or "-1" inverts the stored setting. The conditional applies
    // to the whole test, since && binds tighter than ?:.
    const bool on = !p.IsEmpty() && p.atoi() >= 0 ? p.atoi() != 0 : !c->GravarTrack_MovingMap.GetValor();
    // Stored before the mobile is looked up, so the choice takes effect even when there is no
    // mobile yet.
    c->GravarTrack_MovingMap = on;
    TDatosMovilMovingMap* m = Movil(v);
    if (!m) return 1;
    // The mobile reads the setting at every fix; what resumes after a pause starts a new segment.
    m->trackLogNewSegment = 1;
    if (on) v.Solicita_Repintado(nullptr);
    v.ActuChecks();
    return 1;
}

// The mark comes from the setting and not from a log being open, so it can be on while nothing is
// recorded; an active mobile decides whether the command is enabled.
void Estado_Track_Log(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.estilo = 1;
    if (TConfig* c = Config()) e.marcada = c->GravarTrack_MovingMap.GetValor();
    e.activa = Hay_Movil_Activo(v);
}

int Tramo(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    if (!v.Datos) return 1;
    TControlFlota& f = v.Datos->fleet;
    // The default branch is 210's, the one remaining id registered for this function. Another id
    // added to that registration without its own case would also change the segment's style.
    switch (id) {
        case 203:
            f.Divide_Track_Actual();
            break;
        case 204:
            f.Borra_Tramo_Actual();
            break;
        case 209:
            f.Color_Tramo();
            break;
        default:
            f.Estilo_Tramo();
            break;
    }
    v.Solicita_Repintado(nullptr);
    return 1;
}

// Shared by the segment commands and by the waypoints at the painted position: they are enabled as
// soon as one mobile of the fleet has a position, even if it is not the current one.
void Estado_Algun_Movil(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.activa = Algun_Movil_Activo(v);
}

// ---- waypoints at the position -------------------------------------------------------------------

int Baliza_Posicion(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    if (!Hay_Movil_Activo(v)) return 1;
    TPuntoCoord p;
    // Posicion_Actual writes into p and returns nothing that is looked at, so p.Rellenado() below
    // is what tells whether a position came. Without one, or without a current waypoint file, no
    // waypoint is created.
    v.Datos->fleet.Posicion_Actual(p);
    TBalizas* fichero = v.Datos->Get_Balizas_Actual();
    if (!fichero || !p.Rellenado()) return 1;
    TBaliza* b = fichero->Nueva_Baliza_En(p, nullptr);
    // The text is optional and becomes the description. Unlike 205 and 2527, this command does not
    // save the waypoint file.
    if (b && texto && *texto) b->SetSubString(TBaliza::TEXTO_DESCRIPCION, texto);
    v.Solicita_Repintado(nullptr);
    return 1;
}

// 205 runs once at a time: a second request while the first one runs is ignored.
bool g_baliza_pintada_en_curso = false;

// Creates a waypoint at the painted position for 205 and 2527. For 205 the text is the name of a
// file to attach, and for 2527 it is ignored. Both then save the waypoint file under its own name,
// provided it has one.
int Baliza_Pintada(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char* texto, int) {
    const bool adjunto = id == 205;
    if (adjunto && g_baliza_pintada_en_curso) return 1;
    if (!Hay_Movil_Activo(v)) return 1;
    // Clears the running flag on every way out, including the early return for a missing file or
    // position. activa is false for 2527, so a 2527 that runs while a 205 is in progress does not
    // release the 205's flag.
    struct Guarda {
        bool activa;
        ~Guarda() {
            if (activa) g_baliza_pintada_en_curso = false;
        }
    } guarda{adjunto};
    if (adjunto) g_baliza_pintada_en_curso = true;
    TPuntoCoord p;
    v.Datos->fleet.Posicion_Pintada(p);
    TBalizas* fichero = v.Datos->Get_Balizas_Actual();
    if (!fichero || !p.Rellenado()) return 1;
    TBaliza* b = fichero->Nueva_Baliza_En(p, nullptr);
    // The steps depend on each other from left to right: the waypoint must exist, the command must
    // be 205 with a file name, and the container must have been created before it can be fetched
    // and given the file. If one fails, the waypoint stays without an attachment.
    if (b && adjunto && texto && *texto && b->CreateContenedor())
        if (TContenedor* c = b->GetContenedor(-1)) c->Anyade_Fichero(texto, nullptr, kAdjuntoIndeterminado);
    v.Solicita_Repintado(nullptr);
    if (adjunto) {
        // 205 sets two flag bits and clears 0x1, while 2527 sets 0x2 alone and leaves the others
        // as they were. This comes before the save below, so the file is written with its flags
        // already in place.
        fichero->Set_Flag(0x2 | 0x4, true);
        fichero->Set_Flag(0x1, false);
    } else {
        fichero->Set_Flag(0x2, true);
    }
    // Saved at once, without questions.
    if (TFicherosElementos* fe = FicherosElementos(); fe && !fichero->nombre.IsEmpty())
        fe->Guarda_Como(fichero->nombre, *fichero, "");
    return 1;
}

// ---- moving-map modes and display options ---------------------------------------------------------

int Modo_Centrado(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    TConfig* c = Config();
    if (!c) return 1;
    // 216 stands for mode 3 and 217 for mode 2; repeating the command of the mode in force goes
    // back to 0. From mode 2, 216 gives 3, and a second 216 gives 0.
    const int modo = id == 216 ? 3 : 2;
    c->CenterMode_MovingMap = c->CenterMode_MovingMap.GetValor() == modo ? 0 : modo;
    v.ActuChecks();
    return 1;
}

void Estado_Centrado(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS id, TEstadoComanda& e) {
    e.estilo = 1;
    // The same mapping as in Modo_Centrado, extended with 218 for mode 1 and 219 for mode 0. All
    // four compare against one setting, so at most one is marked, and switching a mode off moves
    // the mark to 219.
    const int modo = id == 216 ? 3 : id == 217 ? 2 : id == 218 ? 1 : 0;
    if (TConfig* c = Config()) e.marcada = c->CenterMode_MovingMap.GetValor() == modo;
}

int Cambio_Mapa(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    TConfig* c = Config();
    if (!c) return 1;
    // 206 stands for 1 and 231 for 2. Both live in one setting, so choosing one replaces the
    // other, and choosing the active one writes 0. Estado_Cambio_Mapa has to use the same pairing.
    const int valor = id == 206 ? 1 : 2;
    c->CambioMapa_MovingMap = c->CambioMapa_MovingMap.GetValor() == valor ? 0 : valor;
    v.ActuChecks();
    return 1;
}

void Estado_Cambio_Mapa(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS id, TEstadoComanda& e) {
    e.estilo = 1;
    if (TConfig* c = Config()) e.marcada = c->CambioMapa_MovingMap.GetValor() == (id == 206 ? 1 : 2);
}

int Autozoom(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, const char*, int) {
    // The value is tested as on or off but written as 0 or 1, so a stored value other than these
    // two becomes 0 at the first use.
    if (TConfig* c = Config()) c->Autozoom_MovingMap = c->Autozoom_MovingMap.GetValor() ? 0 : 1;
    return 1;
}

int Vectores(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (TConfig* c = Config()) c->Mostrar_Vectores_Vel_Accel = !c->Mostrar_Vectores_Vel_Accel.GetValor();
    v.Solicita_Repintado(nullptr);
    v.ActuChecks();
    return 1;
}

int Log_NMEA_Comanda(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, const char*, int) {
    // This state belongs to the NMEA code and not to the configuration, which is why Estado_Opcion
    // reads it back through Log_NMEA().
    Conmuta_Log_NMEA();
    return 1;
}

int Envio_GPRS(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, const char*, int) {
    if (TConfig* c = Config()) c->GPRS_Sending_Enabled = !c->GPRS_Sending_Enabled.GetValor();
    return 1;
}

// The check items that show one setting (and the two that need a position source).
void Estado_Opcion(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TEstadoComanda& e) {
    e.estilo = 1;
    TConfig* c = Config();
    // Without a configuration the items keep their check style but get no mark, and whether they
    // are enabled is left as the caller set it.
    if (!c) return;
    switch (id) {
        case 270:
            e.marcada = c->Autozoom_MovingMap.GetValor();
            break;
        case 213:
            e.marcada = c->Mostrar_Vectores_Vel_Accel.GetValor();
            e.activa = Hay_Movil_Activo(v);
            break;
        case 211:
            e.marcada = c->Usar_Anillo_Variable2.GetValor();
            e.activa = Hay_Movil_Activo(v);
            break;
        case 212:
            e.marcada = c->Usar_Anillo_Fijo2.GetValor();
            e.activa = Hay_Movil_Activo(v);
            break;
        case 220:
            e.marcada = c->Mostrar_Radio_Giro2.GetValor();
            break;
        case 222:
            e.marcada = c->Usar_Linea_Proa2.GetValor();
            break;
        case 223:
            // 223 reads no setting; its mark is constant.
            e.marcada = 1;
            break;
        case 710:
            e.marcada = c->Ignore_Error_Points2.GetValor();
            // Needs at least one loaded track, whatever the setting says.
            e.activa = v.Datos && v.Datos->tracks.Num_Vuelos() > 0;
            break;
        case 233:
            e.marcada = Log_NMEA();
            break;
        case 260:
            e.marcada = c->GPRS_Sending_Enabled.GetValor();
            break;
        default:
            break;
    }
}

void Estado_Movil_Actual(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    TDatosMovilMovingMap* m = Movil(v);
    // Hides the item instead of disabling it: 288 is shown just while the current mobile has a
    // position.
    e.visible = m && m->hasPosition;
}

// ---- counters and thresholds ---------------------------------------------------------------------

int Contador(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    if (!v.Datos) return 1;
    TControlFlota& f = v.Datos->fleet;
    // The position in this table is the counter number given to the fleet: 238 resets counter 0,
    // 2515 counter 2 and 2526 counter 8. Reordering the entries would make commands reset the
    // wrong counter.
    static constexpr int nueve[] = {238, 239, 2515, 2545, 2456, 2467, 2471, 2525, 2526};
    // The bound must follow the length of the table. The ids in it are distinct and none appears
    // in the switch below, so one command performs one reset.
    for (int k = 0; k < 9; ++k)
        if (nueve[k] == id) f.Reset_Contador(k);
    switch (id) {
        case 245:
            f.Reset_Altura_Maxima();
            break;
        case 246:
            f.Reset_Velocidad_Maxima();
            break;
        case 2537:
            f.Reinicia_Cronometro();
            break;
        case 2474:
            f.Reinicia_Parcial();
            break;
        case 2475:
            f.Reinicia_Parcial_Marca();
            break;
        case 2466:
            f.Reset_Todo();
            break;
        case 2426:
            if (TDatosMovilMovingMap* m = f.Movil_Actual()) m->offCourseCount = -1;
            break;
        default:
            break;
    }
    return 1;
}

int Repite_Aviso(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (TDatosMovilMovingMap* m = Movil(v)) m->Repite_Aviso(true);
    return 1;
}

void Estado_Repite(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    TDatosMovilMovingMap* m = Movil(v);
    // The notice can be repeated just while the current mobile is navigating.
    e.activa = m && m->Hay_Navegacion();
}

// Toggles one of three thresholds. One that is on is switched off at once; one that is off is not
// switched on here, but its value is asked for first and the dialog state is left for the answer.
int Umbral(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    if (!v.Datos) return 1;
    // The ids are consecutive, so 2516, 2517 and 2518 give the thresholds 0, 1 and 2.
    // Estado_Umbral uses the same subtraction.
    const int n = id - 2516;
    float valor = 0;
    bool on = false;
    if (!v.Datos->fleet.Get_Umbral_Movil(n, valor, on)) return 1;
    if (on) {
        // The value is handed back unchanged with the off state, so it is still there to be
        // proposed the next time.
        v.Datos->fleet.Set_Umbral_Movil(n, valor, false);
        return 1;
    }
    DString inicial;
    const TUnidades* u = Unidades();
    // The stored distance is converted to the user's units for display. Without a units object the
    // number is shown as stored.
    inicial.Print_Float_NoZeros(u ? u->Convierte_a_Usuario(valor, kMagDistancia) : valor);
    int abierto = 0;
    // idioma-lineas: MovingMap 140, DuvidAZI 1
    v.Pide_Texto(Texto_Idioma("MovingMap", 140).c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(),
                 inicial.c_str(), abierto, 1);
    if (abierto) {
        // Records which question is open: 23, 24 or 25 for the thresholds 0 to 2. It is set just
        // when the dialog really opened, so a failed one leaves the previous dialog state alone.
        v.DlgStat = 23 + n;
        v.DlgElem = nullptr;
    }
    return 1;
}

void Estado_Umbral(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TEstadoComanda& e) {
    e.estilo = 1;
    float valor = 0;
    bool on = false;
    if (v.Datos && v.Datos->fleet.Get_Umbral_Movil(id - 2516, valor, on)) e.marcada = on;
}

// ---- the destination waypoint ----------------------------------------------------------------------

int Campo_Destino(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    // The text names a registered field. An empty text, an unknown field (-1) or a mobile without
    // a destination ends the command with nothing changed.
    TDatosMovilMovingMap* m = Movil(v);
    if (!texto || !*texto || !m || !m->target) return 1;
    const TEnumCampo campo = Id_Campo_Registrado(texto);
    if (campo == -1) return 1;
    // The field is not added to the destination itself but to its element of sub-fields, and that
    // element is what the properties dialog then opens on.
    TElementoSubCampos* s = TElementoSubCampos::Get_SubCampos(m->target, campo);
    if (!s) return 1;
    s->campos.Anyade(campo);
    v.Propiedades_Elemento(s);
    return 1;
}

void Estado_Campo_Destino(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    TDatosMovilMovingMap* m = Movil(v);
    // With a current mobile the command needs a destination. Without one it is enabled by any
    // mobile that holds a position, although Campo_Destino then does nothing.
    e.activa = m ? m->target != nullptr : Algun_Movil_Activo(v);
}

// The selection's single attachment, else a choice among the destination's.
int Adjuntos_Destino(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (TDatosMovilMovingMap* m = Movil(v); m && m->target) v.Reproduce_Adjunto_Seleccion(m->target, "-2");
    return 1;
}

void Estado_Adjuntos_Destino(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    TDatosMovilMovingMap* m = Movil(v);
    // The container may be missing even when there is a destination, so it is tested before its
    // attachments are counted.
    TContenedor* c = m && m->target ? m->target->GetContenedor(-1) : nullptr;
    e.activa = c && c->adjuntos.Num_Elem() > 0;
}

// ---- receiver transfers --------------------------------------------------------------------------

void Sin_Receptor(TVisor_QuorvGPS_Comun& v) {
    // idioma-lineas: Comunicaciones 62, DuvidAZI 1
    if (v.Datos)
        v.Datos->MessageBox(Texto_Idioma("Comunicaciones", 62).c_str(),
                            Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), plat::kMB_ICONSTOP);
}

int Recibe_Tracks(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (!v.Datos) return 1;
    const auto recibe = ServiciosEngine().recibe_tracks;
    // The pause object must exist before the moving map is stopped: en_marcha keeps what the stop
    // returned, and the object's end, at whichever return, acts on it. 1010 enters here from
    // inside Operacion_Receptor's own pause.
    TVisor_QuorvGPS_Comun::Pausa_Moving_Map pausa(v);
    pausa.en_marcha = v.Detiene_Moving_Map();
    if (!recibe) {
        Sin_Receptor(v);
        return 1;
    }
    // The placeholder the receiver may fill first; it sits in the collection while the transfer runs.
    auto* nuevo = new TVolGPS(&v.Datos->tracks);
    nuevo->Carga_Datos_IGC_Defecto();
    nuevo->Recibiendo = 1;
    nuevo->Color = TColoresIG::F_LtRed();
    // The new track goes into two places: the view's list, which the transfer fills, and the
    // collection. It must come out of the collection again before the received tracks are added,
    // or it could end up there twice.
    v.Tracks_Vista.Inserta(nuevo);
    v.Datos->tracks.Anyade_Vuelo(nuevo, -1);
    // The result is not tested here. Success or failure is passed on to Anyade_Vuelos_Nuevos, so
    // what arrived before a failure still goes through the same step.
    const bool ok = recibe(v.Tracks_Vista);
    v.Datos->tracks.Saca_Hijo(*nuevo);
    DString informe;
    // Takes the received tracks into the collection, drops the empty ones, and empties the list.
    v.Datos->tracks.Anyade_Vuelos_Nuevos(ok, v.Tracks_Vista, informe);
    v.Solicita_Repintado(nullptr);
    if (!informe.IsEmpty())
        v.Datos->MessageBox(informe.c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(),
                            plat::kMB_ICONINFORMATION);
    v.Zoom_Todo(false, nullptr);
    return 1;
}

// The receiver operations run with the moving map stopped; it starts again however they end.
int Operacion_Receptor(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    if (!v.Datos) return 1;
    TVisor_QuorvGPS_Comun::Pausa_Moving_Map pausa(v);
    pausa.en_marcha = v.Detiene_Moving_Map();
    const TServiciosEngine& s = ServiciosEngine();
    // In each case break means that the service is not installed and leads to the message after
    // the switch, while return means that the operation was handed over. A new case has to keep
    // this convention.
    switch (id) {
        case 1005:
            if (!s.envia_balizas) break;
            v.Datos->Envia_Balizas_GPS();
            return 1;
        case 1006:
            if (!s.envia_ruta) break;
            v.Datos->Envia_Rutas_GPS();
            return 1;
        case 1014:
            if (!s.envia_tracks) break;
            v.Datos->Envia_Tracks_GPS();
            return 1;
        case 1012:
            if (!s.pregunta_posicion) break;
            s.pregunta_posicion();
            return 1;
        default:  // 1010: the identity, then the tracks
            if (!s.info_gps) break;
            v.Datos->Muestra_Info_GPS();
            // Recibe_Tracks ignores the id and checks its own service. With the identity service
            // installed but no track service, the identity is shown first and the message that
            // there is no receiver follows.
            return Recibe_Tracks(v, 1001, nullptr, -1);
    }
    Sin_Receptor(v);
    return 1;
}

// The receiver's waypoints into the current waypoint file, or its routes into the collection, with
// the moving map stopped; the view then takes in what came.
int Recibe_Balizas_Rutas(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    if (v.Estado == ESTADO_NORMAL) v.Modo_Arrastre();
    if (!v.Datos) return 1;
    const TServiciosEngine& s = ServiciosEngine();
    // The service is checked before the moving map is stopped, so a missing one does not interrupt
    // it. 1002 asks for waypoints, and the other registered id, 1003, for routes.
    if (id == 1002 ? !s.recibe_balizas : !s.recibe_rutas) {
        Sin_Receptor(v);
        return 1;
    }
    TVisor_QuorvGPS_Comun::Pausa_Moving_Map pausa(v);
    pausa.en_marcha = v.Detiene_Moving_Map();
    const bool ok = id == 1002 ? v.Datos->Recibe_Balizas_GPS() : v.Datos->Recibe_Rutas_GPS();
    v.Solicita_Repintado(nullptr);
    // The view changes its zoom just after a successful transfer; the repaint above is requested
    // in both cases.
    if (ok) v.Zoom_Todo(false, nullptr);
    return 1;
}

// Each transfer command is shown or hidden by what the protocol says it supports on connection 0.
// Without a protocol, visible is not touched. The erase and auxiliary commands, from 1015 on, have
// this state function but no action of their own in this table.
void Estado_Capacidad(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS id, TEstadoComanda& e) {
    TProtocolo* p = e.protocolo;
    if (!p) return;
    switch (id) {
        case 1001:
            e.visible = p->Admite_Recibir_Tracks(nullptr, 0);
            break;
        case 1010:
            e.visible = p->Admite_Info_GPS(nullptr, 0);
            break;
        case 1002:
            e.visible = p->Admite_Recibir_Balizas(nullptr, 0);
            break;
        case 1003:
            e.visible = p->Admite_Recibir_Rutas(nullptr, 0);
            break;
        case 1005:
            e.visible = p->Admite_Enviar_Balizas(nullptr, 0);
            break;
        case 1006:
            e.visible = p->Admite_Enviar_Rutas(nullptr, 0);
            break;
        case 1014:
            e.visible = p->Admite_Enviar_Track(nullptr, 0);
            break;
        case 1012:
            e.visible = p->Admite_Pregunta_Posicion(nullptr, 0);
            break;
        case 1015:
            e.visible = p->Admite_Borrar_Tracks(nullptr, 0);
            break;
        case 1016:
            e.visible = p->Admite_Borrar_Balizas(nullptr, 0);
            break;
        case 1017:
            e.visible = p->Admite_Borrar_Rutas(nullptr, 0);
            break;
        case 1018:
            e.visible = p->Admite_Orden_Auxiliar(nullptr, 0);
            break;
        default:  // 1020
            e.visible = p->Admite_Orden_Extra(nullptr, 0);
            break;
    }
}

}  // namespace

// Ties each command id to its action and state functions; a null pointer means that none is given
// here. Several functions treat their last id as the default case, so an id added to a list also
// needs its own case in the functions it is registered with.
void Instala_Comandas_Movil() {
    Registra_Comandas({201, 1011}, true, Moving_Map, Estado_Moving_Map);
    Registra_Comandas({237}, false, nullptr, Estado_Moving_Map);
    Registra_Comandas({242}, true, Segunda_Conexion, Estado_Segunda_Conexion);
    Registra_Comandas({202}, false, Track_Log, Estado_Track_Log);
    Registra_Comandas({203, 209, 210}, false, Tramo, Estado_Algun_Movil);
    Registra_Comandas({204}, false, Tramo, nullptr);
    Registra_Comandas({215}, false, Baliza_Posicion, nullptr);
    Registra_Comandas({205, 2527}, false, Baliza_Pintada, Estado_Algun_Movil);
    Registra_Comandas({266}, false, nullptr, Estado_Algun_Movil);
    Registra_Comandas({216, 217}, false, Modo_Centrado, Estado_Centrado);
    Registra_Comandas({218, 219}, false, nullptr, Estado_Centrado);
    Registra_Comandas({206, 231}, false, Cambio_Mapa, Estado_Cambio_Mapa);
    Registra_Comandas({270}, false, Autozoom, Estado_Opcion);
    Registra_Comandas({213}, false, Vectores, Estado_Opcion);
    Registra_Comandas({211, 212, 220, 222, 223, 710}, false, nullptr, Estado_Opcion);
    Registra_Comandas({233}, false, Log_NMEA_Comanda, Estado_Opcion);
    Registra_Comandas({260}, false, Envio_GPRS, Estado_Opcion);
    Registra_Comandas({288}, false, nullptr, Estado_Movil_Actual);
    Registra_Comandas(
        {238, 239, 2515, 2545, 2456, 2467, 2471, 2525, 2526, 245, 246, 2537, 2474, 2475, 2466, 2426}, false,
        Contador, nullptr);
    Registra_Comandas({2514}, false, Repite_Aviso, Estado_Repite);
    Registra_Comandas({2516, 2517, 2518}, true, Umbral, Estado_Umbral);
    Registra_Comandas({2472}, true, Campo_Destino, Estado_Campo_Destino);
    Registra_Comandas({2473}, true, Adjuntos_Destino, Estado_Adjuntos_Destino);
    Registra_Comandas({1001}, false, Recibe_Tracks, Estado_Capacidad);
    Registra_Comandas({1005, 1006, 1010, 1012, 1014}, false, Operacion_Receptor, Estado_Capacidad);
    Registra_Comandas({1002, 1003}, false, Recibe_Balizas_Rutas, Estado_Capacidad);
    Registra_Comandas({1015, 1016, 1017, 1018, 1020}, false, nullptr, Estado_Capacidad);
}
