// Real-time intake, moving-map control, the timer step and the CPU-load mode: the road of a fix from
// the fleet to the repaint request, the injection of NMEA sentences by an outside application, the
// reactions to receiver errors and a lost receiver, and the animations the timer beat drives.
// Everything here runs on the main window's thread.
#include <cmath>
#include <cstdio>
#include <exception>

#include "base/logs/registra.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "comms/gps/mensaje_nmea.h"
#include "comms/gps/sonidos_gps.h"
#include "comms/threads/thread_tiempo_real.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/dispositivo/energia_pantalla.h"
#include "engine/dispositivo/estado_bateria.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/interfaz/engine_interface.h"
#include "maps/raster/cache_celdas.h"
#include "platform/caja_mensaje.h"
#include "platform/files.h"
#include "settings/config/config.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// Process-wide state of the intake.
bool En_MsgTiempoReal = false;
// Set while the box of Error_GPS is open; a second error then stops the moving map but opens no
// further box.
bool Aviso_Error_En_Curso = false;
// The same guard for the question GPS_Desconectado asks.
bool Pregunta_Desconexion_En_Curso = false;

// Message 5202's kinds.
constexpr int kTipoNuevosDatos = 4;
constexpr int kTipoError = 1;
// A stopped receiver on battery is given up after this many seconds.
constexpr double kSegundosParadoDesconecta = 180.0;
// Milliseconds the CPU-load mode outlives the last step that still had something to animate.
constexpr uint32_t kFinCPU100Ms = 1000;
// Tilt and rotation speeds up to this size, in either direction, count as standing still.
constexpr float kVelocidadMinima = 0.0001f;
constexpr float kInclinacionMaxima = 0.95f;
// A replay mobile.
constexpr int kFuenteReproduccion = 3;

// The guarded paths end with an audible signal after logging.
void Senyal_Fallo() {
    Sonido_GPS(kSonidoPitido);
}

void Log_Sin_Hora(const char* texto) {
    if (TRegistraGPS* r = RegistroGPS()) r->Escribe_Linea(texto, false);
}

void Log_Con_Hora(const char* texto) {
    if (TRegistraGPS* r = RegistroGPS()) r->Escribe_Linea(texto, true);
}

// The flag set for the scope, cleared however it is left.
struct TBanderaEnCurso {
    explicit TBanderaEnCurso(bool& b) : b_(b) { b_ = true; }
    ~TBanderaEnCurso() { b_ = false; }
    // A copy would clear the flag at its own destruction, while the first guard is still in scope.
    TBanderaEnCurso(const TBanderaEnCurso&) = delete;
    TBanderaEnCurso& operator=(const TBanderaEnCurso&) = delete;
    bool& b_;
};

// The host's CPU100mode callback: it drives the timer beat and repaints continuously while on.
void Avisa_CPU100(bool activo) {
    if (TQuorvGPSEngineInterface* e = EngineInterface()) e->Callbacks().CPU100_Mode(activo);
}

// Without a configuration the answer is 0. Callers test only for exactly 2, so any other count is
// handled as a single receiver.
int Puertos_Configurados() {
    TConfig* c = Config();
    return c ? c->Puertos.Total_Puertos() : 0;
}

}  // namespace

// The text shown for a receiver's error record: "GPS #n " before the text of any receiver but the
// first; receivers 10 and above show only their number.
DString Texto_Error_Receptor(int receptor, const char* texto) {
    DString s;
    // Slots count from 0 and the text from 1: slot 0 gives the bare text, slot 1 gives "GPS #2 "
    // and the text, slot 12 gives "GPS #13 " alone.
    if (receptor != 0) s << "GPS #" << (receptor + 1) << " ";
    if (receptor >= 0 && receptor <= 9) s << (texto ? texto : "");
    return s;
}

// ---- slot 53 and the real-time message ----------------------------------------------------------------

int TVisor_QuorvGPS_Comun::Mensaje_Tiempo_Real(int tipo, void* registro) {
    return MsgTiempoReal(tipo, registro);
}

// A message also advances the animations, before its own handling. The repaint flag of that step
// is dropped here; MsgTiempoReal makes its own repaint requests.
int TVisor_QuorvGPSPocket::Mensaje_Tiempo_Real(int tipo, void* registro) {
    uint8_t repinta = 0;
    Paso_Temporizador(repinta);
    return MsgTiempoReal(tipo, registro);
}

// Handles new data and receiver errors and returns 0 in every case. Exceptions end here: marca,
// raised along the new-data path, goes to the log to show how far the call had come.
int TVisor_QuorvGPS_Comun::MsgTiempoReal(int tipo, void* registro) {
    // A nested call is logged and then handled like any other.
    if (En_MsgTiempoReal) Log_Con_Hora("Reentra en TVisor_QuorvGPS_Comun::MsgTiempoReal");
    En_MsgTiempoReal = true;
    int marca = 0;
    try {
        marca = 1;
        // Runs for every message type, so a failed position sender is noticed on whatever message
        // comes next.
        Comprueba_Envio_Posiciones();
        if (tipo == kTipoNuevosDatos && Datos) {
            const uint32_t ahora = GetTickCountAdv();
            const int indice = Datos->fleet.Indice_Movil_Actual();
            if (indice >= 0) {
                marca = 2;
                Procesa_Movil(Datos->fleet.Movil(indice));
                marca = 3;

                Vigila_Parada(indice);
            }
            marca = 4;
            // One and a half times the last paint's duration: after a paint of 200 ms the next
            // request waits until more than 300 ms have passed, which leaves the thread time for
            // other work on a slow device.
            const uint32_t espera = static_cast<uint32_t>(static_cast<float>(Duracion_Pintado.load()) * 1.5f);
            // The unsigned subtraction stays right when the tick counter wraps. A fix that comes
            // too early is still processed above; only its repaint request is left out.
            if (Es_Ventana_Activa() && ahora - Tick_Ultimo_Pintado.load() > espera) {
                const TOpcionesRepinta ya(0, 1, 0);
                Solicita_Repintado(&ya);
            }
        } else if (tipo == kTipoError) {
            // The record arrives as a bare pointer and this branch releases it, so each record may
            // be delivered only once.
            auto* aviso = static_cast<TAvisoErrorGPS*>(registro);
            DString texto;
            if (aviso) {
                // The text is built into a string of its own before the record is released,
                // because the box further down still needs it.
                texto = Texto_Error_Receptor(aviso->slot, aviso->texto.c_str());
                if (Datos) Datos->fleet.Para_Moving_Map(aviso->slot);
                Libera_Aviso_Error(reinterpret_cast<intptr_t>(aviso));
            }
            ActuChecks();
            Solicita_Repintado(nullptr);
            Sonido_GPS(kSonidoErrorGPS);
            // The box comes last, when the receiver is stopped and the controls are up to date. A
            // null record leaves the text empty: the sound and the repaint request still happen,
            // without a box.
            if (!texto.IsEmpty() && Datos) {
                Datos->MessageBox(texto.c_str(), Titulo_Aplicacion().c_str(), plat::kMB_ICONSTOP);
            }
        }
    } catch (...) {
        char l[160];
        std::snprintf(l, sizeof l, "catch(...) en  TVisor_QuorvGPSPocket::MsgTiempoReal %d %lld %d", tipo,
                      static_cast<long long>(reinterpret_cast<intptr_t>(registro)), marca);
        Log_Sin_Hora(l);
        Senyal_Fallo();
    }
    En_MsgTiempoReal = false;
    return 0;
}

// Reacts once to each new position of the fleet's current mobile; other mobiles are ignored. It is
// reached from the message, from a delivered point and from the timer, and intakeFlag keeps these
// routes from handling one position twice.
void TVisor_QuorvGPS_Comun::Procesa_Movil(TDatosMovilMovingMap* movil) {
    if (!Datos || !movil || movil != Datos->fleet.Movil_Actual()) return;
    // The user moved the view: it stays where it is.
    const bool sin_seguir = (Dc->Cambios_Vista & 1) != 0;
    TPuntoCoord p;
    movil->Ultimo(p, 1);
    // Zero marks a position not yet handled. It is set to 1 before the work starts, so a failure
    // further down does not make the same position run again.
    const bool nuevo = movil->intakeFlag == 0;
    movil->intakeFlag = 1;
    if (!nuevo) return;
    // Only the automatic map change depends on the user's view; the alerts, the route and the
    // cameras go on after the map has been moved by hand.
    if (!sin_seguir) Cambio_Mapa_Automatico(p, movil);
    Alerta_Proximidad(p, movil);
    Sigue_Ruta(movil);
    // The route's cameras and the speed gadget follow every new position, replays included; the
    // camera controls read the next camera also while the bar is not wanted.
    Radares.Datos = Datos;
    Radares.Actualiza_Camara();
    Barra_Radares = Radares.SpeedRadarBar_Visible(Estado);
}

// Gives up the first receiver when it has stood still too long on battery power, if the setting
// asks for it. Other slots are not watched.
void TVisor_QuorvGPS_Comun::Vigila_Parada(int indice) {
    if (indice != 0 || !Datos) return;
    TDatosMovilMovingMap* m = Datos->fleet.Movil(indice);
    TConfig* c = Config();
    if (!m || !m->hasPosition || !c || !c->DisconectGPSwhenStop.GetValor()) return;
    // Without a recorded start of the stop there is nothing to measure from.
    if (!m->stopped || m->stopStart.Es_Nulo()) return;
    bool externa = true;
    int porcentaje = 0, nivel = 0;
    // An unreadable battery state counts like external power: the receiver stays connected.
    if (!Get_Estado_Bateria(CacheBateria(), externa, porcentaje, nivel) || externa) return;
    TTempsUTC ahora;
    ahora.Set_Ahora();
    // The limit must be exceeded: with a stop that began at second 1000, second 1180 still keeps
    // the receiver and second 1181 disconnects it.
    if (ahora.Segundos1970() - m->stopStart.Segundos1970() > kSegundosParadoDesconecta) GPS_Desconectado();
}

// Ends position sending after an error: the sender is released, the setting switched off and the
// controls refreshed before the user is told.
void TVisor_QuorvGPS_Comun::Comprueba_Envio_Posiciones() {
    IEnvioPosiciones* envio = Envio_Posiciones_Existente();
    DString texto;
    if (!envio || !envio->Fin_Con_Error(texto)) return;
    if (texto.IsEmpty()) {
        texto = "Error NULL! ";
        // The state is read while the sender still exists; envio must not be used after the
        // release below.
        texto << envio->GetEstado();
    }
    Libera_Envio_Posiciones();
    if (TConfig* c = Config()) c->GPRS_Sending_Enabled = false;
    ActuChecks();
    if (Datos) {
        Datos->MessageBox(texto.c_str(), Titulo_Aplicacion().c_str(), plat::kMB_ICONSTOP);
    }
}

// Adds a fix to a mobile and runs the reactions to it. The result is 1 only when procesa is set
// and the mobile accepted the point. An exception is logged and not passed on.
int TVisor_QuorvGPS_Comun::Nuevo_Punto_Moving_Map(TDatosMovilMovingMap* movil, TDatosGPSActual& fijo,
                                                  bool procesa) {
    int r = 0;
    int marca = 0;
    try {
        marca = 2;
        // The fleet's time of last fix is renewed even when there is no mobile to take the point.
        if (Datos) Datos->fleet.lastFixTime.Set_Ahora();
        if (!movil) return 0;
        const bool anyadido = movil->Anyade(true, fijo);
        r = procesa && anyadido ? 1 : 0;
        marca = 4;
        // Replay mobiles are left out here; Msg_Timer_Play processes the current one on its beat.
        if (procesa && movil->sourceKind != kFuenteReproduccion) Procesa_Movil(movil);
        // Also reached by replays and by mobiles other than the current one, for which
        // Procesa_Movil does not get as far as the route.
        Sigue_Ruta(movil);
    } catch (...) {
        char l[120];
        std::snprintf(l, sizeof l, "catch(...) en TVisor_QuorvGPS_Comun::Nuevo_Punto_Moving_Map %d", marca);
        Log_Sin_Hora(l);
        Senyal_Fallo();
    }
    return r;
}

// Takes one sentence from the outside application. The source is marked active even if the
// sentence cannot be read; only a sentence that yields a new position goes on to a mobile.
void TVisor_QuorvGPS_Comun::LeeNuevoPunto_NMEA(const char* sentencia) {
    if (!Datos || !sentencia) return;
    TControlFlota& flota = Datos->fleet;
    TFuenteExterna& fuente = flota.outsideSource;
    fuente.activa = true;
    fuente.protocolo = "NMEA";
    fuente.nombre = "";
    TMensajeNMEA m;
    TErrorPr error;
    bool nuevo = false;
    if (m.Lee(sentencia, error)) {
        try {
            TConexionNMEA c;
            c.ajustes = TAjustesNMEA::Lee_Config();
            // The previous sentence's type: satellites in view come in runs of one type.
            DString anterior;
            if (!Ultima_Sentencia_NMEA.IsEmpty()) {
                TMensajeNMEA previa;
                TErrorPr e2;
                if (previa.Lee(Ultima_Sentencia_NMEA.c_str(), e2)) anterior = previa.tipo;
            }
            // The sentence is decoded into a copy, so the source's fix changes only when a new
            // position comes out of it.
            TDatosGPSActual f = fuente.fijo;
            nuevo = m.Lee_Datos_Posicion(f, c, anterior.c_str());
            if (nuevo) fuente.fijo = f;
        } catch (...) {
            // Leaves without storing the sentence, so the next one is still compared with the
            // earlier one.
            return;
        }
    }
    // Stored even when it could not be read; the next call then finds no previous type and passes
    // an empty one.
    Ultima_Sentencia_NMEA = sentencia;
    if (!nuevo) return;
    const int i = flota.Busca_Movil_Fuente();
    TDatosMovilMovingMap* movil = flota.Movil(i);
    if (!movil) return;
    // Outside the moving map the fix is only shown as the mobile's last one; otherwise it takes
    // the same road as a receiver's fix, with its alerts and route following.
    if (!fuente.moving_map) {
        movil->lastFix = fuente.fijo;
        Solicita_Repintado(nullptr);
    } else {
        Nuevo_Punto_Moving_Map(movil, fuente.fijo, true);
    }
}

// ---- moving-map control ----------------------------------------------------------------------------

int TVisor_QuorvGPS_Comun::Estado_Moving_Map() {
    // Results: 0 while the view tilts, 1 normal running, 2 paused, 3 no moving map or no CPU-load
    // mode, 4 rewinding, 5 fast. The order of the tests decides when several hold: fast and paused
    // together give 5. Activa_Moving_Map goes on only for 0 and 3.
    if (!Datos || !Datos->fleet.Moving_Map_Activo()) return 3;
    if (!Modo_CPU100()) return Datos->animPaused ? 2 : 3;
    if (std::fabs(Velocidad_Inclinacion) > kVelocidadMinima) return 0;
    if (Datos->animFast) return 5;
    if (Datos->animPaused) return 2;
    if (Datos->animRewind) return 4;
    return 1;
}

// Mode 0 only stops, mode 1 leaves an active mobile running, and any other value toggles.
void TVisor_QuorvGPSPocket::Activa_Moving_Map(int modo) {
    const int estado = Estado_Moving_Map();
    if (estado != 0 && estado != 3) return;  // a replay owns the moving map
    if (!Datos) return;
    if (Datos->fleet.Hay_Movil_Activo()) {
        if (modo != 1) CancelMovingMap();
        return;
    }
    if (modo == 0) return;
    // The second source takes part only when exactly two ports are configured.
    const int fuentes = Puertos_Configurados() == 2 ? 2 : 1;
    for (int k = 0; k < fuentes; ++k) {
        // Starts the source when it is not running, else stops it.
        if (Datos->fleet.Fuente_Activa(k))
            Datos->fleet.Para_Moving_Map(k);
        else
            Datos->fleet.Activa_Fuente(k, Datos->eventPoster.get());
    }
    Solicita_Repintado(nullptr);
    ActuChecks();
}

void TVisor_QuorvGPS_Comun::CancelMovingMap() {
    if (!Datos) return;
    EnergiaPantalla().Retroiluminacion(false);
    Datos->fleet.Para_Moving_Map(0);
    if (Puertos_Configurados() == 2) Datos->fleet.Para_Moving_Map(1);
    Solicita_Repintado(nullptr);
}

// Restarts a running first receiver. It has to be cancelled first, because Activa_Moving_Map(1)
// returns at once while a mobile is active.
void TVisor_QuorvGPS_Comun::ReconnectGPS() {
    if (!Datos || !Datos->fleet.Fuente_Activa(0)) return;
    CancelMovingMap();
    Activa_Moving_Map(1);
    ActuChecks();
}

// The moving map is stopped before the guard is tested, so an error that arrives while the box is
// open still takes effect.
void TVisor_QuorvGPSPocket::Error_GPS(const char* texto) {
    if (Datos && Datos->fleet.Hay_Movil_Activo()) CancelMovingMap();
    if (Aviso_Error_En_Curso || !Datos) return;
    TBanderaEnCurso b(Aviso_Error_En_Curso);
    Datos->MessageBox(texto ? texto : "", Titulo_Aplicacion().c_str(), plat::kMB_ICONSTOP);
}

void TVisor_QuorvGPSPocket::GPS_Desconectado() {
    CancelMovingMap();
    if (Pregunta_Desconexion_En_Curso || !Datos) return;
    // Held until the method ends, so it also covers the restart after a yes.
    TBanderaEnCurso b(Pregunta_Desconexion_En_Curso);
    TStringNomFitx sonido;
    sonido.Set_Path_y_Fitx(plat::Carpeta_Programa().c_str(), "symbols/sounds/current/gpsdsc.wav");
    Sonidos_Movil().Ejecuta_WAV(sonido, 0, 0, 0);
    // idioma-lineas: MovingMap 131
    const int r = Datos->MessageBox(Texto_Idioma("MovingMap", 131).c_str(), Titulo_Aplicacion().c_str(),
                                    plat::kMB_YESNO | plat::kMB_ICONSTOP);
    // With -1 the sources are toggled: those just cancelled are started again.
    if (r == plat::kIDYES) Activa_Moving_Map(-1);
}

// ---- the timer work and the CPU-load mode -------------------------------------------------------------

void TVisor_QuorvGPSPocket::Msg_Timer_Play() {
    // The animations are stepped from here only when nothing has been painted for more than two
    // seconds.
    if (GetTickCountAdv() - Tick_Ultimo_Pintado.load() > 2000) {
        uint8_t repinta = 0;
        Paso_Temporizador(repinta);
    }
    Solicita_Repintado(&Opciones_Repinta_Defecto());
    if (!Datos) return;
    TDatosMovilMovingMap* m = Datos->fleet.Movil_Actual();
    // Does for the current replay mobile what Nuevo_Punto_Moving_Map leaves out.
    if (m && Datos->fleet.Moving_Map_Activo() && m->sourceKind == kFuenteReproduccion) Procesa_Movil(m);
}

// One beat: it ends the CPU-load mode when its deadline has passed, else advances the animations
// by the time since the last beat. While something moves the mode is kept on; when all is still
// its end is scheduled.
void TVisor_QuorvGPSPocket::Paso_Temporizador(uint8_t& repinta) {
    const uint32_t ahora = GetTickCountAdv();
    // Zero means no deadline. The signed difference works across a wrap of the counter: a deadline
    // 16 ticks before the wrap and a time 5 ticks after it differ by 21, so it has passed.
    if (Fin_CPU100 != 0 && static_cast<int32_t>(ahora - Fin_CPU100) > 0) {
        Fin_CPU100 = 0;
        Modo_CPU100_Activo = false;
        Avisa_CPU100(false);
        return;
    }
    const uint32_t transcurrido = ahora - Tick_CPU100;
    // Two calls within one tick: there is no time to animate, and neither the mode nor its
    // deadline is touched.
    if (transcurrido == 0) return;
    Tick_CPU100 = ahora;
    if (Paso_Animacion_Visor(transcurrido, repinta))
        Activa_CPU100();
    else
        Programa_Fin_CPU100(kFinCPU100Ms);
}

void TVisor_QuorvGPSPocket::Programa_Fin_CPU100(uint32_t ms) {
    // A pending deadline is not pushed back. If the first idle step comes at tick 10000, the
    // deadline stays 11000 through the idle steps that follow; only Activa_CPU100 withdraws it.
    if (Fin_CPU100 == 0 && ms > 0) Fin_CPU100 = GetTickCountAdv() + ms;
    // Zero ends the mode at once instead of scheduling its end.
    if (ms == 0) {
        Modo_CPU100_Activo = false;
        Avisa_CPU100(false);
    }
    if (Datos && !Datos->animPaused) Datos->fleet.Para_Reproducciones();
}

// Withdraws any scheduled end and tells the host only when the mode was off.
bool TVisor_QuorvGPSPocket::Activa_CPU100() {
    Fin_CPU100 = 0;
    if (Modo_CPU100_Activo) return true;
    Modo_CPU100_Activo = true;
    // The time base starts here, so the next step does not count time from before the mode was on.
    Tick_CPU100 = GetTickCountAdv();
    Avisa_CPU100(true);
    return true;
}

// Advances each animation and returns whether another step is wanted. repinta is only ever set
// here, not cleared, so the caller must initialise it.
bool TVisor_QuorvGPSPocket::Paso_Animacion_Visor(uint32_t transcurrido, uint8_t& repinta) {
    bool sigue = false;
    // Done once, as soon as the own mobile has a distance along the route; a negative one means to
    // wait.
    if (!Reproduccion_Sincronizada && Datos) {
        TDatosMovilMovingMap* propio = Datos->fleet.Movil_Propio();
        if (propio && propio->routeDistance >= 0) {
            Sincroniza_Reproduccion();
            Reproduccion_Sincronizada = true;
        }
    }

    // Tilt and rotation.
    if (std::fabs(Velocidad_Inclinacion) > kVelocidadMinima ||
        std::fabs(Velocidad_Rotacion) > kVelocidadMinima) {
        const float paso = static_cast<float>(transcurrido);
        // Tilt speed is per second and rotation speed per 100 ms: in a step of 20 ms a tilt speed
        // of 0.5 adds 0.01, and a rotation speed of 10 adds 2.
        Paso_Inclinacion = Velocidad_Inclinacion * 0.001f * paso;
        Dc->Inclinacion += Paso_Inclinacion;
        const float rotacion = Dc->Rotacion + Velocidad_Rotacion * (paso * 0.01f);
        Dc->Set_Rotacion(rotacion);
        sigue = true;
        // The speed's sign is tested too, so a limit stops only a movement towards it. After the
        // stop, further steps depend on the rotation alone.
        if (Velocidad_Inclinacion > 0.01f && Dc->Inclinacion > kInclinacionMaxima) {
            Dc->Inclinacion = kInclinacionMaxima;
            Velocidad_Inclinacion = 0;
            Dc->Arrastrando = false;
            ActuChecks();
            sigue = std::fabs(Velocidad_Rotacion) > kVelocidadMinima;
        }
        // Back at flat, the cell cache's textures are released and the 3D mode is left.
        if (Velocidad_Inclinacion < -0.01f && Dc->Inclinacion < 0) {
            Dc->Inclinacion = 0;
            Velocidad_Inclinacion = 0;
            Dc->Arrastrando = false;
            if (TCacheCeldas_GENERAL* cache = CacheCeldas()) cache->Libera_Texturas();
            Dc->Set_Modo_3D(0);
            ActuChecks();
            sigue = std::fabs(Velocidad_Rotacion) > kVelocidadMinima;
        }
        if (std::fabs(Velocidad_Rotacion) > kVelocidadMinima) {
            // The sign of the speed tells from which side the target is reached. Turning at +10
            // from 89 to a target of 90, a 20 ms step lands on 91; that counts as arrived and is
            // set back to exactly 90.
            const bool llegado =
                Velocidad_Rotacion > 0 ? !(rotacion < Rotacion_Destino) : !(rotacion > Rotacion_Destino);
            if (llegado) {
                if (rotacion != Rotacion_Destino) Dc->Set_Rotacion(Rotacion_Destino);
                Velocidad_Rotacion = 0;
                Dc->Arrastrando = false;
                TConfig* c = Config();
                if (!(c && c->TrackUp_MovingMap.GetValor())) ActuChecks();
                sigue = std::fabs(Velocidad_Inclinacion) > kVelocidadMinima;
            }
        }
        Dc->Coloca_Camara();
        repinta = 1;
    }

    // Kinetic scrolling.
    if (Dc->Inercia_En_Marcha()) {
        Dc->Paso_Inercia(GetTickCountAdv(), static_cast<uint32_t>(Duracion_Pintado_Total.load()));
        if (Dc->Inercia_En_Marcha()) {
            repinta = 1;
            sigue = true;
        }
    }

    // Camera transition.
    if (Transicion.En_Marcha) {
        // The followed element may have gone during the flight; it is dropped before the step can
        // use it.
        if (Transicion.Seguido && !Elemento_Conocido(Transicion.Seguido, 0)) Transicion.Seguido = nullptr;
        // A result of 2 means the flight has landed. The running mark is cleared before following
        // passes to the real element, and false keeps a second flight from starting.
        if (Transicion.Paso(*Dc) == 2) {
            Transicion.En_Marcha = 1;
            Recenter_CamaraExaclava();
            Transicion.En_Marcha = 0;
            Sigue_Elemento(Elemento_Tras_Transicion, false, -1);
            Elemento_Tras_Transicion = nullptr;
            repinta = 1;
            ActuChecks();
        } else {
            repinta = 1;
            sigue = true;
        }
    }

    if (Elemento_Seguido && Dc->Animacion_En_Curso()) {
        repinta = 1;
        sigue = true;
    }

    // The position extrapolated between fixes.
    TConfig* c = Config();
    // Extrapolation serves live receivers only; with the fleet's moving map active the replay
    // block below does the moving.
    if (Datos && c && c->Animate_Extrapolating.GetValor() && !Datos->fleet.Moving_Map_Activo() &&
        Datos->fleet.Hay_Movil_Activo()) {
        // The routing thread's work holds the extrapolation back; without that thread, the cell cache's.
        TCacheCeldas_GENERAL* cache = CacheCeldas();
        const bool ocupada =
            Datos->routingThread ? Routing_Ocupado() : (cache && cache->Hilo_Global_Trabajando());
        if (!ocupada)
            if (TDatosMovilMovingMap* m = Datos->fleet.Movil_Actual())
                if (m->Timer_Play()) {
                    repinta = 1;
                    sigue = true;
                }
    }
    // Track replay: every replay mobile steps once on the hub's replay clock, and each new point
    // enters as a real-time fix does, under the fleet's lock as the receivers' threads take theirs.
    if (Datos && Datos->fleet.Moving_Map_Activo()) {
        bool repinta_replay = false;
        auto entrega = [this](TDatosMovilMovingMap* m, TDatosGPSActual& fijo) {
            TCriticalSectionKVXEntra e(Datos->fleet.Cerrojo());
            Nuevo_Punto_Moving_Map(m, fijo, true);
        };
        if (Datos->Paso_Animador(transcurrido, repinta_replay, entrega)) sigue = true;
        if (repinta_replay) repinta = 1;
    }

    // A used-up budget also asks for another step, even if no animation reported more to do.
    return Presupuesto_Agotado() || sigue;
}

void TVisor_QuorvGPS_Comun::Sigue_Elemento(TElementoGPS* e, bool con_transicion, int indice) {
    // A flight to the element when painting is quick enough to show it; else the view jumps.
    if (e && con_transicion && Duracion_Pintado.load() < 500 &&
        Transicion.Inicia_Desde_Elemento(*Dc, e, indice)) {
        Elemento_Tras_Transicion = e;
        Activa_CPU100();
        // The view follows the flight itself until Paso_Animacion_Visor sees it land and hands
        // over to the stored element.
        Elemento_Seguido = &Transicion;
        return;
    }
    // A null element ends following.
    Elemento_Seguido = e;
}

void TVisor_QuorvGPS_Comun::Sigue_Movil_Actual() {
    if (!Datos) return;
    TDatosMovilMovingMap* m = Datos->fleet.Movil_Actual();
    // A flight under way is left to finish rather than replaced.
    if (m && !Transicion.En_Marcha) Sigue_Elemento(m, false, -1);
    // A followed receiver's mobile whose source the fleet does not run is dropped before the
    // recentring, so that a view without a receiver stays where the user put it.
    Elemento_Seguido_Valido();
}

void TVisor_QuorvGPS_Comun::Sincroniza_Reproduccion() {
    if (!Datos) return;
    TDatosMovilMovingMap* propio = Datos->fleet.Movil_Propio();
    TDatosMovilMovingMap* simulado = Datos->fleet.Get_Movil_Simulando();
    if (!propio || !simulado) return;
    simulado->routeDistance = propio->routeDistance;
    // The replay clock follows the own mobile's place on a followed track once the replay lands.
}

// Without an active mobile any repaint may go ahead. Otherwise both limits must be passed: after a
// paint of 800 ms the 1500 ms limit decides, after one of 1200 ms it is 1800 ms.
bool TVisor_QuorvGPSPocket::IsOkToRepaint() {
    if (!Datos || !Datos->fleet.Hay_Movil_Activo()) return true;
    const uint32_t pasado = GetTickCountAdv() - Tick_Ultimo_Pintado.load();
    const uint32_t espera = static_cast<uint32_t>(static_cast<float>(Duracion_Pintado.load()) * 1.5f);
    return pasado > 1500 && pasado > espera;
}

// Both positions are stored every time, even when the anchor is left alone below.
void TVisor_QuorvGPSPocket::SetPixelPosMobile(TPointIG p, TPointIG p_track_up) {
    Pos_Movil_Pantalla[0] = p;
    Pos_Movil_Pantalla[1] = p_track_up;
    // With an active mobile and a view the user has not changed, the anchor and the camera are not
    // touched here.
    if (Datos && Datos->fleet.Hay_Movil_Activo() && Dc->Cambios_Vista == 0) return;
    TConfig* c = Config();
    // The track-up position is used only in centre mode 2 with track-up on and no editing in
    // progress.
    const bool track_up =
        c && c->CenterMode_MovingMap.GetValor() == 2 && c->TrackUp_MovingMap.GetValor() && !Estado_Edicion();
    Dc->Set_Pixel_Ancla(track_up ? p_track_up : p);
    Dc->Distancia_Desde_Escala();
    Dc->Coloca_Camara();
}
