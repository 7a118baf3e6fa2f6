// The track animator: one replay clock in the hub drives every replay mobile. Each tick of the
// view's timer advances the clock and turns the position of each mobile's track at that time into
// a fix, handed straight to the mobile or, under the simulation port, published as the NMEA
// sentence the real-time source reads as if a receiver had sent it.
#include <cmath>

#include "base/numeric/numeros.h"
#include "comms/gps/mensaje_nmea.h"
#include "comms/gps/puerto_com.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/bloqueo_elemento.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/movil/movil_play_track.h"
#include "settings/config/config.h"
#include "tracks/vol_gps.h"

namespace {

// What the replay asks of the track: position and distance, altitudes, speed, attachments and the
// heading as a compass bearing.
constexpr int32_t kMascaraReproduccion = 0x6B31;
// Minute decimals of the published sentences: 0.0001' is below 2e-6 degrees.
constexpr int kDecimalesGGA = 4;

// The simulated port takes the fix as the GGA sentence a receiver would send; the fraction of a
// second comes from the tick counter, as a receiver's own clock would give it.
void Publica_GGA(TDatosGPSActual& f) {
    const double entero = std::floor(f.hora.Segundos1970());
    f.hora.Set_Segundos1970(entero + static_cast<double>(GetTickCountAdv() % 1000) * 0.001);
    TMensajeNMEA m;
    m.Genera_Posicion("GGA", f, kDecimalesGGA);
    DString texto;
    m.Genera(texto);
    TRscombase::Pon_Texto_Virtual(texto.c_str());
}

}  // namespace

float Velocidad_Animador(const TDatos_QuorvGPS& h) {
    TConfig* c = Config();
    const float velocidad = c ? static_cast<float>(c->Velocidad.GetValor()) : 1.0f;
    float s = (1.0f / h.animTimeScale) * velocidad;
    if (h.animRewind || h.animFast) s *= 20.0f;
    if (h.animRewind) s = -s;
    return h.animPaused ? 0.0f : s;
}

bool TDatos_QuorvGPS::Ev_Timer_Animador(TDatosMovilMovingMap* movil, uint32_t ms, bool& repinta,
                                        TDatosGPSActual& fijo, bool& entrega) {
    entrega = false;
    if (animPaused) return false;
    const float s = Velocidad_Animador(*this);
    const float paso = static_cast<float>(ms) * s * 0.001f;
    animClock += TDifTemps(static_cast<double>(paso));

    TTrackRutaBase* t = movil ? movil->Track_Reproducido() : nullptr;
    if (!t) {
        animPaused = 0;
        fleet.Para_Reproducciones();
        return false;
    }
    TThreadBlockElem bloqueo(t, false, "TDatos_QuorvGPS::Ev_Timer_Animador");
    TDatosPorTiempo d;
    d.mascara = kMascaraReproduccion;
    if (t->Datos_Por_Tiempo(animClock.Segundos1970(), d)) {
        fijo = TDatosGPSActual();
        fijo.punto = d.posicion;
        fijo.hora = animClock;
        fijo.velocidad = d.velocidad;
        fijo.rumbo = d.rumbo;
        if (d.satelites > 0) fijo.satelites = d.satelites;
        fijo.valido = true;
        fijo.simulado = true;
        fijo.estado_datos = 1;
        movil->speed = d.velocidad;
        if (TControlFlota::Puerto_Simulacion()) {
            Publica_GGA(fijo);
        } else {
            entrega = true;
            repinta = true;
        }
        auto* r = dynamic_cast<TDatosMovilMovingMapPlayTrack*>(movil);
        if (r && r != fleet.Get_Movil_Simulando() && r != fleet.Movil_Actual()) {
            TElementoGPS* evento = d.adjuntos;
            if (evento != r->lastEventElement || std::fabs(s - r->lastPlaySpeed) >= 0.1f) {
                if (animCallback && evento) animCallback(animContexto, evento, d.tiempo_en_tramo, s);
                r->lastEventElement = evento;
                r->lastPlaySpeed = s;
            }
        }
    }

    if (static_cast<TElementoGPS*>(t) != animElement) return true;
    TTempsUTC fin;
    t->Tiempo_Final(fin);
    if (!(animClock > fin)) return true;
    if (!t->Es_Track(0, 0)) {
        repinta = true;
        return false;
    }
    t->Tiempo_Inicio(animClock);
    if (t->Num_Vertices() > 2) {
        fleet.Navega_A_Ruta(nullptr, -1, false);
        fleet.Navega_A_Ruta(t, 0, false);
    }
    return true;
}

TDatosMovilMovingMap* TDatos_QuorvGPS::Prepara_Reproduccion(bool todos) {
    auto* animado = dynamic_cast<TTrackRutaBase*>(animElement);
    if (!todos) return fleet.Activa_Simulacion(animado);
    TDatosMovilMovingMap* actual = nullptr;
    for (int i = 0; i < tracks.Num_Vuelos(); ++i) {
        TVolGPS* v = tracks.Vuelo(i);
        TDatosMovilMovingMap* m = fleet.Activa_Reproduccion(v, v == animado);
        if (v == animado) actual = m;
    }
    fleet.Selecciona_Movil(actual);
    return actual;
}

bool TDatos_QuorvGPS::Paso_Animador(uint32_t ms, bool& repinta, const FuncionEntregaReproduccion& entrega_fijo) {
    VectorP<TDatosMovilMovingMap> activos(4, 4, false);
    {
        TCriticalSectionKVXEntra e(fleet.Cerrojo());
        for (int i = 0; i < fleet.Num_Moviles(); ++i) {
            TDatosMovilMovingMap* m = fleet.Movil(i);
            if (m->sourceKind == 3 && m->hasPosition) activos.Inserta(m);
        }
    }
    bool sigue = false;
    // The clock is shared: only the first tick of the step moves it.
    uint32_t transcurrido = ms;
    for (int i = 0; i < activos.Num_Elem(); ++i) {
        TDatosMovilMovingMap* m = activos.Elem(i);
        // Stopped during the step (every replay stops at once), or gone with its track.
        {
            TCriticalSectionKVXEntra e(fleet.Cerrojo());
            if (fleet.mobiles.Indice(m) < 0 || !m->hasPosition) continue;
        }
        TDatosGPSActual fijo;
        bool entrega = false;
        if (Ev_Timer_Animador(m, transcurrido, repinta, fijo, entrega)) sigue = true;
        transcurrido = 0;
        if (!entrega) continue;
        if (entrega_fijo) {
            entrega_fijo(m, fijo);
            continue;
        }
        // As a delivering thread does: no mobile goes while its intake runs.
        TCriticalSectionKVXEntra e(fleet.Cerrojo());
        m->Anyade(true, fijo);
    }
    return sigue;
}
