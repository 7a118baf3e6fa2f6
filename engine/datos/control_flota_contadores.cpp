// The fleet's trip-counter commands on the current mobile and its periodic save of the counters,
// the maxima and the chronometer.
#include "base/numeric/numeros.h"
#include "engine/datos/control_flota.h"
#include "settings/config/config.h"

void TControlFlota::Reset_Contador(int tipo) {
    if (TDatosMovilMovingMap* m = Movil_Actual(); m && tipo >= 0 && tipo < kNumContadores)
        m->tripCounters[tipo].Reset_Contador();
}

void TControlFlota::Reset_Altura_Maxima() {
    if (TDatosMovilMovingMap* m = Movil_Actual()) m->maxAltitude = 0;
}

void TControlFlota::Reset_Velocidad_Maxima() {
    if (TDatosMovilMovingMap* m = Movil_Actual()) m->maxSpeed = 0;
}

void TControlFlota::Reinicia_Parcial() {
    TDatosMovilMovingMap* m = Movil_Actual();
    if (!m) return;
    // Clears the stop time kept on the mobile, starts the next stop from now, and zeroes the log's
    // own stopped time when there is a log.
    m->trackStopTimeAtStop = 0;
    m->stopStart.Set_Ahora();
    if (m->trackLog) m->trackLog->Tiempo_Parado = TDifTemps(0);
}

void TControlFlota::Reinicia_Parcial_Marca() {
    Reinicia_Parcial();
    TDatosMovilMovingMap* m = Movil_Actual();
    // The mark takes the log's present duration. A mobile without a log gets only the stop reset
    // above.
    if (m && m->trackLog) m->trackLog->Marca_Duracion = m->trackLog->Duracion();
}

void TControlFlota::Reinicia_Cronometro() {
    chronoStartTick = GetTickCountAdv();
}

void TControlFlota::Reset_Todo() {
    // Every trip value; never the total odometers.
    Reset_Contador(kContadorParcial);
    // The start tick belongs to the fleet, so the chronometer restarts even with no current
    // mobile, when the other resets do nothing.
    Reinicia_Cronometro();
    for (int tipo : {kContadorCO2, kContadorCO2Parcial, kContadorAscenso, kContadorDescenso})
        Reset_Contador(tipo);
    Reset_Altura_Maxima();
    Reset_Velocidad_Maxima();
    Reset_Contador(kContadorVelocidadMedia);
    Reinicia_Parcial();
    Reinicia_Parcial_Marca();
}

bool TControlFlota::Get_Umbral_Movil(int tipo, float& valor, bool& cuenta_atras) {
    TDatosMovilMovingMap* m = Movil_Actual();
    // On false neither output has been written, so the caller must not read them.
    if (!m || tipo < 0 || tipo >= kNumContadores) return false;
    valor = m->tripCounters[tipo].value;
    cuenta_atras = m->tripCounters[tipo].countDown != 0;
    return true;
}

void TControlFlota::Set_Umbral_Movil(int tipo, float valor, bool cuenta_atras) {
    TDatosMovilMovingMap* m = Movil_Actual();
    if (!m || tipo < 0 || tipo >= kNumContadores) return;
    m->tripCounters[tipo].value = valor;
    m->tripCounters[tipo].countDown = cuenta_atras ? 1 : 0;
}

void TControlFlota::Guarda_Acumulados() {
    TDatosMovilMovingMap* m = Movil_Actual();
    TConfig* c = Config();
    // Nothing is saved, not even the chronometer, unless the mobile has a position and its
    // sourceKind is 0.
    if (!m || !c || !m->hasPosition || m->sourceKind != 0) return;
    m->Guarda_Contadores();
    c->Append_Altura_Maxima = m->maxAltitude;
    c->Append_Velocidad_Maxima = m->maxSpeed;
    // The division comes before the cast, so with whole millisecond ticks the part second is
    // dropped: 12999 ticks are kept as 12 seconds.
    c->Append_Cronometro = TDifTemps(static_cast<double>((GetTickCountAdv() - chronoStartTick) / 1000));
}
