// The mobile's position intake: acceptance and the jump test, the same-epoch merge, the eight
// recent fixes, speed and course, the aberration protection, the speed-limit sound, the navigation
// computation, the automatic track log's points and the road look-up.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/model/bloqueo_elemento.h"
#include "comms/gps/sonidos_gps.h"
#include "elements/geocode/geocode.h"
#include "elements/campos/val_campo.h"
#include "elements/ficheros/registro_log_data.h"
#include "elements/model/flags_elemento.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/movil/entrada_movil.h"
#include "engine/movil/movil_moving_map.h"
#include "engine/movil/reloj_gps.h"
#include "settings/config/config.h"

namespace {

constexpr double kSaltoMaximo = 100000.0;      // metres between two fixes
constexpr double kVelocidadSaltoMaxima = 500;  // m/s between two fixes
constexpr float kGradosRad = static_cast<float>(M_PI / 180.0);
constexpr uint32_t kIntervaloAvisoVelocidad = 30000;  // ms
constexpr int kPuntosRecientes = 8;

// The process-wide start latch: no mobile counts as stopped before the first merged epoch.
std::atomic<bool> latch_inicio{true};

std::atomic<uint32_t> cuenta_fijos{0}, cuenta_guardados{0}, cuenta_rechazados{0}, cuenta_fusionados{0};

bool Sentencia(const TDatosGPSActual& f, const char* nombre) {
    return std::strncmp(f.sentencia_posicion.c_str(), nombre, std::strlen(nombre)) == 0;
}

// Two points are a jump when they lie more than 100 km apart or, unless the mobile replays, when
// the later one would have needed more than 500 m/s.
bool Es_Salto(const TPuntVol& a, const TPuntVol& b, int tipo_fuente) {
    const double d = TPuntoCoord::Distancia(a.coord, b.coord, 1);
    if (d > kSaltoMaximo) return true;
    if (tipo_fuente == 3) return false;
    const double dt = b.tiempo - a.tiempo;
    return dt > 0 && d / dt > kVelocidadSaltoMaxima;
}

// The speed-limit sound, at most once in 30 s: over the road's limit when the user set none, else
// over the user's maximum (km/h).
void Aviso_Velocidad(TDatosMovilMovingMap& m, TConfig& c) {
    const int tipo = c.SpeedAlertType.GetValor();
    if (tipo != 3 && tipo != 4) return;
    const uint32_t ahora = GetTickCountAdv();
    if (m.lastSpeedWarnTick != 0 && ahora - m.lastSpeedWarnTick < kIntervaloAvisoVelocidad) return;
    const float maxima = c.UserMaxSpeed.GetValor();
    bool avisa = false;
    if (maxima <= 0 && m.geocode && m.geocode->velocidad_maxima > 0 && m.geocode->velocidad_maxima < m.speed)
        avisa = true;
    if (maxima > 0 && maxima * 0.2777778f < m.speed) avisa = true;
    if (!avisa) return;
    TStringNomFitx sonido("splimit.wav");
    sonido.Set_Path_Exe();
    sonido.cd("symbols", true).cd("sounds", true).cd("current", true);
    Sonidos_Movil().Ejecuta_WAV(sonido, 0, 3, 3);
    // A zero tick means "never warned".
    m.lastSpeedWarnTick = ahora ? ahora : 1;
}

// The acceleration of the recent fixes at their last point, its two components and its trend.
void Calcula_Aceleracion(TDatosMovilMovingMap& m, int n) {
    m.accelPrev2 = m.accelPrev;
    m.accelPrev = m.accel;
    float radio = 0, lateral = 0, longitudinal = 0;
    m.recentFixes.Aceleraciones_Giro(n - 1, false, radio, lateral, longitudinal);
    m.accelComp1 = lateral;
    m.accelComp2 = longitudinal;
    m.accel = std::sqrt(lateral * lateral + longitudinal * longitudinal);
    const float a[3] = {m.accel, m.accelPrev, m.accelPrev2};
    auto todos = [&](auto pred) { return pred(a[0]) && pred(a[1]) && pred(a[2]); };
    if (todos([](float x) { return std::fabs(x) > 2000.0f; }))
        m.accelTrend = 0;
    else if (todos([](float x) { return x > 0; }))
        m.accelTrend = -1;
    else if (todos([](float x) { return x < 0; }))
        m.accelTrend = 1;
    else
        m.accelTrend = 0;
}

// The track log appended to its file, keeping the recent points in memory.
void Guarda_Track_Log(TDatosMovilMovingMap& m, TConfig& c, const TTempsUTC& ahora) {
    TVolGPS& t = *m.trackLog;
    TThreadBlockElem b(&t, true, "MMap:Anyade-6");
    const int n = t.Puntos.Num_Elem();
    DString linea("Starts recording MovingMap track");
    linea << " n=" << n << " " << t.nombre.nom_total();
    RegistraComun(linea.c_str());
    const uint32_t inicio = GetTickCountAdv();
    DString error;
    bool ok;
    try {
        ok = t.GravateAppendReduciendo(error, c.ViewTrackRecordingPoints.GetValor() + 4);
    } catch (...) {
        ok = false;
        error = "Catch... track_recording->Gravate ";
        error << t.nombre.nom_total();
    }
    m.lastTrackSave = ahora;
    DString fin("Ends recording MovingMap track t=");
    fin << static_cast<int>(GetTickCountAdv() - inicio) << "ms,n=" << t.Puntos.Num_Elem();
    if (!ok && !error.IsEmpty()) fin << "error= " << error;
    RegistraComun(fin.c_str());
}

// A point appended at the log's end takes its distance from the start, as a committed point does:
// the profile graph and the distance fields read it before any recalculation of the log.
void Anyade_Al_Final(TVolGPS& t, TPuntVol p) {
    const int n = t.Puntos.Num_Elem();
    p.distancia = 0;
    if (n > 0) {
        const TPuntVol& u = t.Puntos[n - 1];
        double d = TPuntoCoord::Distancia(u.coord, p.coord, 1);
        if (!(d >= 0)) d = 0;
        p.distancia = static_cast<float>(std::max(0.0f, u.distancia) + d);
    }
    t.Anyade_Punt(new TPuntVol(p));
}

// The track log always ends at the current position; a point stays only when the rule commits it.
void Graba_Punto_Track(TDatosMovilMovingMap& m, TConfig& c, TPuntVol p, bool aceptado) {
    TVolGPS& t = *m.trackLog;
    p.Set_Continua(!m.trackLogNewSegment);
    m.trackLogNewSegment = 0;
    const int n = t.Puntos.Num_Elem();
    // The point before the last dated after it: the receiver's time ran back there, so the last
    // point starts a segment. It is never the floating end, whatever joining a recalculation of the
    // log gave it (a log of two lone points becomes one line), and the fix after it is kept.
    const bool vuelta = n >= 2 && t.Puntos[n - 2].tiempo > t.Puntos[n - 1].tiempo;
    const bool flotante = n == 0 || (t.Puntos[n - 1].Continua() && !vuelta);
    if (n == 0) {
        TThreadBlockElem b(&t, true, "MMap:Anyade-5");
        Anyade_Al_Final(t, p);
        t.Set_Flag(bModificado, false);
        return;
    }
    bool commit = false;
    double umbral = 120;
    switch (c.Modo_Intervalo_Grabacion.GetValor()) {
        case 0: {
            const int intervalo = c.Intervalo_Grabacion.GetValor();
            umbral = intervalo * 30.0;
            commit = n < 2 || p.tiempo - t.Puntos[n - 2].tiempo > intervalo;
            break;
        }
        case 1:
            commit = n < 2 || TPuntoCoord::Distancia(t.Puntos[n - 2].coord, p.coord, 1) >
                                  c.Intervalo_Grabacion_Dist.GetValor();
            break;
        case 2:
            commit = std::fabs(Diferencia_Angulos(t.Rumbo_Punto(n - 1), m.bearing)) > 7.5f * kGradosRad;
            break;
        default:
            break;
    }
    if (vuelta) commit = true;
    // A fix well before the log's end: the receiver's time ran back, so the points before it were
    // dated by a clock since corrected (a position sentence dated by the device before the receiver
    // gave its date). It starts a segment at the end, where the next append finds it; inserted by
    // time it would fall behind the points already written, and it and its followers never reach
    // the file.
    if (aceptado && p.tiempo < t.Puntos[n - 1].tiempo - umbral) {
        p.Set_Continua(false);
        TThreadBlockElem b(&t, true, "MMap:Anyade-8");
        Anyade_Al_Final(t, p);
        t.Set_Flag(bModificado, false);
        return;
    }
    if (commit && aceptado) {
        int k;
        {
            TThreadBlockElem b(&t, true, "MMap:Anyade-4");
            k = t.Inserta_Copia_Por_Tiempo(p, umbral);
            t.Set_Flag(bModificado, false);
        }
        TTempsUTC ahora;
        ahora.Set_Ahora();
        if (k >= 0 && (ahora - m.lastTrackSave).segundos > 60.0) Guarda_Track_Log(m, c, ahora);
        return;
    }
    if (n > 0 && p.tiempo > t.Puntos[n - 1].tiempo) {
        TThreadBlockElem b(&t, true, "MMap:Anyade-7");
        if (flotante) t.Puntos.Elimina_Pos(n - 1, true);
        Anyade_Al_Final(t, p);
    }
}

FuncionBuscaCalle busca_calle = nullptr;

// The road at the shown position: the address record, and the magnet's position and direction.
void Busca_Calle(TDatosMovilMovingMap& m, TConfig& c) {
    TPuntoCoord pos;
    m.Ultimo(pos, 1, false, false);
    const double rumbo = m.speed >= 1.0f && c.Vehicle_Type.GetValor() != 0 ? m.bearing : -1.0;
    const bool hallada = m.geocode && busca_calle &&
                         busca_calle(m.hub, pos, c.OnRoadMagnet_StreetDist.GetValor(), rumbo, *m.geocode);
    if (hallada && (c.OnRoadMagnet.GetValor() & 2)) {
        m.snappedPosition = m.geocode->posicion;
        if (c.OnRoadMagnet_Bearing.GetValor())
            m.roadBearing =
                m.geocode->direccion >= -0.1 ? static_cast<float>(m.geocode->direccion) * kGradosRad : -1.0f;
    } else {
        m.snappedPosition = TPuntoCoord();
    }
}

// The hub's global fields as the usage log reads them.
class TValoresHub : public IValoresGlobales {
  public:
    explicit TValoresHub(TDatos_QuorvGPS& h) : hub_(h) {}
    bool Retorna_Val_Campo_Global(TEnumCampo campo, TValCampo& valor) override {
        TParamsRetValCampo p;
        return hub_.Retorna_Val_Campo_Global(campo, valor, p);
    }

  private:
    TDatos_QuorvGPS& hub_;
};

// The usage log is told the hub's position; it writes at its own interval, and nothing while closed.
void Informa_Log_Uso(TDatosMovilMovingMap& m) {
    TRegistroLogData* r = RegistroLogData();
    if (!r || !m.hub || !r->Abierto()) return;
    TValoresHub valores(*m.hub);
    r->Registra_T(valores);
}

}  // namespace

TPuntVol Punto_De_Fijo(const TDatosGPSActual& f) {
    TCamposPuntVol c;
    f.Copia_a_PuntVol(c);
    TPuntVol p;
    p.coord = c.punto;
    p.tiempo = c.segundos1970;
    p.satelites = static_cast<int8_t>(c.satelites);
    if (f.rumbo >= 0) p.rumbo = c.rumbo;
    return p;
}

TEstadisticaEntrada Estadistica_Entrada() {
    return {cuenta_fijos.load(), cuenta_guardados.load(), cuenta_rechazados.load(), cuenta_fusionados.load()};
}

void Set_Busca_Calle(FuncionBuscaCalle f) {
    busca_calle = f;
}

void Reinicia_Entrada() {
    latch_inicio = true;
    cuenta_fijos = cuenta_guardados = cuenta_rechazados = cuenta_fusionados = 0;
}

bool Latch_Inicio_Entrada() {
    return latch_inicio.load();
}

bool TDatosMovilMovingMap::Acepta_Posicion(TPuntVol& p) {
    if (!p.coord.Es_Valido()) return false;
    if (!hasData) return true;
    const int n = recentFixes.Puntos.Num_Elem();
    const bool salto = n > 0 && Es_Salto(recentFixes.Puntos[n - 1], p, sourceKind);
    // A single outlier is dropped; two fixes that agree with each other are taken after a jump.
    if (salto && (!jumpRejected || Es_Salto(rejectedFix, p, sourceKind))) {
        jumpRejected = 1;
        rejectedFix = p;
        return false;
    }
    jumpRejected = 0;
    return true;
}

bool TDatosMovilMovingMap::Anyade(bool force, const TDatosGPSActual& fijo) {
    int paso = 1;
    try {
        TThreadBlockElem bloqueo(this, false, "MMap:Anyade-0");
        TConfig& c = *Config();
        ++cuenta_fijos;
        intakeFlag = 0;
        lastIntakeTick = GetTickCountAdv();
        paso = 2;
        TDatosGPSActual f(fijo);
        // RMC carries no altitude: the epoch's GGA gave it.
        if (f.punto.altura < kSinAltitudLimite && lastFix.punto.altura > kSinAltitudLimite &&
            Sentencia(f, "GPRMC"))
            f.punto.altura = lastFix.punto.altura;
        paso = 3;
        Ajusta_Hora_GPS(f);
        paso = 4;
        TPuntVol p = Punto_De_Fijo(f);
        paso = 5;
        lastFix = f;
        Textos_Fix(f);
        paso = 6;
        if (!Acepta_Posicion(p) || !f.valido) {
            ++cuenta_rechazados;
            return false;
        }
        paso = 8;
        Envia_Posiciones(p, paso);
        paso = 9;
        bool fusionado;
        {
            TThreadBlockElem b(&recentFixes, true, "MMap:Anyade");
            fusionado = recentFixes.Completa_Ultimo_Punto(p);
        }
        paso = 10;
        hasData = 1;
        hasPosition = 1;
        const bool grabando = Grabando() && trackLog;
        bool nuevo = false, busca_calle = true;
        if (fusionado) {
            paso = 12;
            if (grabando) {
                TThreadBlockElem b(trackLog, true, "MMap:Anyade-2");
                trackLog->Completa_Ultimo_Punto(p);
            }
        } else {
            paso = 13;
            const int n = recentFixes.Puntos.Num_Elem();
            const TPuntVol* ultimo = n > 0 ? &recentFixes.Puntos[n - 1] : nullptr;
            if (ultimo && ultimo->coord.altura > 0 && p.coord.altura < -9998.0f)
                p.coord.altura = ultimo->coord.altura;
            TTempsUTC hora;
            hora.Set_Segundos1970(p.tiempo);
            if (hora.minuto != lastSavedMinute && fleetId.IsEmpty() && sourceKind == 0) {
                lastSavedMinute = hora.minuto;
                DString texto;
                if (TPuntoCoord::Coord_a_String_Fitx(p.coord, texto, ",", 1)) c.LastGPSPosition = texto;
            }
            if (!ultimo || std::fabs(p.tiempo - ultimo->tiempo) > 0.05 || force) {
                TThreadBlockElem b(&recentFixes, true, "MMap:Anyade-3");
                if (recentFixes.Puntos.Num_Elem() >= kPuntosRecientes)
                    recentFixes.Puntos.Elimina_Pos(0, true);
                recentFixes.Puntos.Inserta(new TPuntVol(p));
                nuevo = true;
            } else {
                busca_calle = false;
            }
            if (positionWaypoint) {
                TPuntoCoord actual;
                Ultimo(actual, 3, false, false);
                positionWaypoint->Desplaza_a(actual, 0);
            }
            if (!homeWaypoint && c.Mark_Home_WPT.GetValor()) Marca_Home();
        }

        paso = 14;
        const int n = recentFixes.Puntos.Num_Elem();
        recentFixes.Ultimos_Puntos.velocidad_sustituta = speed;
        paso = 15;
        speed = f.velocidad < 0.1f ? recentFixes.Velocidad(n - 1, 1) : f.velocidad;
        paso = 16;
        int aberrante = 0;
        if (!pointAverager.Activo())
            recentFixes.Cache_Aberracion_Calcula_Velocidad(speed, n - 1, aberrante, sourceKind);

        paso = 17;
        bool aceptado = true;
        if (c.Proteccion_Aberrantes.GetValor() && sourceKind == 0) {
            if (aberrante) pointAverager.Set_Nivel(4);
            if (f.satelites == 4)
                pointAverager.Set_Nivel(3);
            else if (f.satelites == 3)
                pointAverager.Set_Nivel(4);
            else if (f.satelites < 3)
                aberrante = 1;
            aceptado = !pointAverager.Activo();
            if (pointAverager.Activo() && !aberrante) {
                pointAverager.Anyade(p);
                if (pointAverager.Lleno()) {
                    p.coord = pointAverager.coord;
                    p.tiempo = pointAverager.tiempo;
                    pointAverager.Reinicia();
                    aceptado = true;
                    fusionado = false;
                }
            }
            if (aberrante) {
                DString linea;
                TPuntVol::Escribe_Linea_TRK(p, linea, c.Sistema_Guardar.GetValor(), TStringNomFitx());
                char b[96];
                std::snprintf(b, sizeof b, " v: %.2f a: %.2f", static_cast<double>(speed),
                              static_cast<double>(accelComp2));
                linea << " ABERRACION " << aberrante << b;
                RegistraComun(linea.c_str());
            }
        }

        paso = 18;
        if ((f.sentencia_posicion.IsEmpty() || Sentencia(f, "GPGGA")) && aceptado && n >= 2) {
            TPuntVol& a = recentFixes.Puntos[n - 2];
            TPuntVol& b = recentFixes.Puntos[n - 1];
            if (a.tiempo >= 1.0) {
                const double d = TPuntoCoord::Distancia(a.coord, b.coord, 1);
                b.distancia = static_cast<float>(std::max(0.0f, a.distancia) + d);
                const float subida = a.coord.altura > -555.0f && b.coord.altura > -555.0f
                                         ? b.coord.altura - a.coord.altura
                                         : 0.0f;
                if (d <= 10000.0)
                    for (TContadorMovil& k : tripCounters) k.Suma_Paso(static_cast<float>(d), subida, speed);
            } else {
                b.distancia = 0;
            }
        }

        paso = 19;
        const uint8_t estaba_parado = stopped;
        stopped = !latch_inicio.load() && speed < c.MinSpeed_Moving.GetValor();
        // A receiver with one sentence an epoch never merges: ten speed samples clear the latch too.
        if (fusionado || recentFixes.Ultimos_Puntos.lleno) latch_inicio = false;
        paso = 20;
        const int modo_rumbo = c.ModeBearing.GetValor();
        const bool mantiene =
            (modo_rumbo == 2 || (modo_rumbo == 0 && speed < c.AutModeBearingSpeed.GetValor())) &&
            sourceKind != 3;
        TTempsUTC ahora;
        ahora.Set_Ahora();
        if (!stopped) {
            paso = 21;
            if (!mantiene && n >= 2) {
                if (c.Use_GPS_bearing.GetValor())
                    bearing = recentFixes.Rumbo_Punto(n - 1);
                else if (!bearingLocked)
                    bearing = recentFixes.Rumbo_Tramo(n - 1);
            }
            lastMovingTime = ahora;
            Aviso_Velocidad(*this, c);
        } else {
            paso = 22;
            if (lastMovingTime.Es_Nulo()) lastMovingTime = ahora;
            if (!estaba_parado && trackLog) {
                trackStopTimeAtStop = trackLog->Tiempo_Parado.segundos;
                stopStart = ahora;
            } else if (estaba_parado && c.GravarTrack_MovingMap.GetValor() && trackLog) {
                trackLog->Tiempo_Parado = TDifTemps(trackStopTimeAtStop + (ahora - stopStart).segundos);
            }
        }
        paso = 23;
        if (fleetId.IsEmpty()) {
            if (speed > c.MinSpeed_Moving.GetValor()) {
                stillAverager = {};
            } else {
                TPuntoGrados g;
                p.coord.Coord_a_Grados(g);
                stillAverager.sumLon += g.lon;
                stillAverager.sumLat += g.lat;
                ++stillAverager.count;
            }
        }
        paso = 24;
        if (f.Presente[TDatosGPSActual::kHayRumboProa]) compassHeading = f.rumbo_proa;
        paso = 25;
        if (aceptado) {
            maxSpeed = std::max(maxSpeed, speed);
            maxAltitude = std::max(maxAltitude, p.coord.altura);
        }
        paso = 26;
        if (accelWanted) Calcula_Aceleracion(*this, n);

        paso = 27;
        if (fusionado) {
            ++cuenta_fusionados;
            return false;
        }
        const bool navegacion = CalculaNavegacion(paso, 0);
        paso = 272;
        Informa_Log_Uso(*this);
        paso = 273;
        if (grabando)
            Graba_Punto_Track(*this, c, p, aceptado);
        else
            trackLogNewSegment = 1;
        paso = 274;
        if (busca_calle) Busca_Calle(*this, c);
        const bool resultado = nuevo && navegacion;
        if (resultado) routeDistanceShown = routeDistance;
        if (nuevo) ++cuenta_guardados;
        return resultado;
    } catch (...) {
        char b[96];
        std::snprintf(b, sizeof b, "catch(...) => TDatosMovilMovingMap::Anyade =>%d", paso);
        RegistraComun(b);
        Sonido_GPS(kSonidoPitido);
        return false;
    }
}
