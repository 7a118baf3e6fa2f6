/*
 * Accumulates distance, climb or CO2 per counter from successive steps and keeps the result in the
 * settings. Carga_Contador fixes the kind and restores or clears the value, Suma_Paso then adds to
 * it, and Guarda_Contador writes it back. Steps save by themselves only after a large enough
 * change, so Guarda_Contadores must run to keep the remainder. Without a configuration the
 * counters work in memory only.
 */
#include "engine/movil/movil_moving_map.h"

#include <cmath>
#include <cstdlib>

#include "settings/config/config.h"

namespace {

// The setting of a kind that keeps a plain value; null for 5 and 6.
TfloatConfig* Ajuste_Valor(TConfig& c, int kind) {
    switch (kind) {
        case kContadorParcial:
            return &c.Append_Odometro_Parcial;
        case kContadorTotal:
            return &c.Total_Odometer;
        case kContadorTotalB:
            return &c.Total_Odometro_B;
        case kContadorAscenso:
            return &c.Append_Odometro_Ascenso;
        case kContadorDescenso:
            return &c.Append_Odometro_Descenso;
        case kContadorCO2:
            return &c.Counter_CO2;
        case kContadorCO2Parcial:
            return &c.Append_Odometro_CO2_parcial;
        default:
            return nullptr;
    }
}

bool Es_Total(int kind) {
    return kind == kContadorTotal || kind == kContadorTotalB || kind == kContadorCO2;
}

double Segundos_Desde(const TTempsUTC& t) {
    TTempsUTC ahora;
    ahora.Set_Ahora();
    return (ahora - t).segundos;
}

}  // namespace

void TContadorMovil::Carga_Contador(int t, bool mantiene) {
    *this = TContadorMovil();
    kind = t;
    TConfig* c = Config();
    if (c) {
        if (TfloatConfig* a = Ajuste_Valor(*c, kind)) {
            if (mantiene || Es_Total(kind))
                value = a->GetValor();
            else
                *a = 0.0f;
        } else if (kind == kContadorVelocidadMedia) {
            // The setting holds elapsed seconds, not an instant; zero means no measurement to
            // resume, so the saved distance is dropped too.
            const TDifTemps inicio_guardado = c->Append_Odometro_VelocidadMedia_start;
            if (mantiene && inicio_guardado.segundos > 0) {
                value = total = c->Append_Odometro_VelocidadMedia_dist.GetValor();
            } else {
                c->Append_Odometro_VelocidadMedia_dist = 0.0f;
                c->Append_Odometro_VelocidadMedia_start = TDifTemps(0);
            }
        }
    }
    savedValue = value;
}

void TContadorMovil::Guarda_Contador(bool reset) {
    savedValue = value;
    TConfig* c = Config();
    if (!c) return;
    if (TfloatConfig* a = Ajuste_Valor(*c, kind)) {
        *a = value;
    } else if (kind == kContadorVelocidadMedia) {
        if (reset) {
            c->Append_Odometro_VelocidadMedia_dist = 0.0f;
            c->Append_Odometro_VelocidadMedia_start = TDifTemps(0);
        } else {
            c->Append_Odometro_VelocidadMedia_dist = value;
            // Before the first step start is null and the stored elapsed time stays untouched, so
            // saving straight after loading loses nothing.
            if (!start.Es_Nulo()) c->Append_Odometro_VelocidadMedia_start = TDifTemps(Segundos_Desde(start));
        }
    }
}

void TContadorMovil::Reset_Contador() {
    value = 0;
    total = 0;
    pendingClimb = 0;
    pendingDrop = 0;
    countDown = 0;
    // With a null start the next step begins the timing afresh.
    start = TTempsUTC();
    Guarda_Contador(true);
}

void TContadorMovil::Suma_Paso(float a, float b, float v) {
    TConfig* c = Config();
    if (start.Es_Nulo()) {
        start.Set_Ahora();
        // A measurement that survived a restart goes on from its saved length.
        if (kind == kContadorVelocidadMedia && c)
            start -= static_cast<TDifTemps>(c->Append_Odometro_VelocidadMedia_start);
    }
    float umbral = 5000.0f;
    if (kind == kContadorAscenso || kind == kContadorDescenso) {
        // Only climbs of more than e metres in a row count; a drop of more than e discards them.
        const float e = c ? c->Minumum_Altitude_Acumulation.GetValor() : 5.0f;
        // Descent is climb mirrored: a fall of 6 m enters as +6.
        if (kind == kContadorDescenso) b = -b;
        if (b > -e) {
            // With e = 5, steps of +3 and +3 reach 6 and are counted whole; +4, -3, -3 build a
            // drop of 6, so the pending climb is discarded.
            pendingClimb += b;
            if (b < 0)
                pendingDrop -= b;
            else
                pendingDrop = 0;
        }
        float g = 0;
        if (pendingClimb > e) {
            g = pendingClimb;
            pendingClimb = 0;
        }
        if (b < -e || pendingDrop > e || pendingClimb < -e) pendingClimb = 0;
        a = g > 0 ? g : 0;
    } else {
        // Slow steps add no distance, but start is already set, so their time still lowers Media
        // unless the caller passes it as pause.
        if (c && v < c->MinSpeed_Moving.GetValor()) return;
        if (kind == kContadorCO2 || kind == kContadorCO2Parcial) {
            const int vehiculo = c ? c->Vehicle_Type.GetValor() : 0;
            // Also covers a null configuration, which gives 0 here, so the next line can
            // dereference c.
            if (vehiculo == 0 || vehiculo == 1) return;
            // Metres times g/km, scaled to kilograms: 1000 m at 120 g/km gives 0.12.
            a = static_cast<float>(c->Comsumo_CO2_g_per_km.GetValor() * static_cast<double>(a) * 0.000001);
            umbral = 1.0f;
        }
        if (kind == kContadorParcial || kind == kContadorTotal || kind == kContadorTotalB ||
            kind == kContadorVelocidadMedia)
            a = std::sqrt(a * a + b * b);
    }
    total += a;
    if (countDown)
        value -= a;
    else
        value += a;
    // The cast drops the fraction, so with a threshold of 1 the setting is written once the
    // difference reaches 2.
    if (static_cast<float>(std::abs(static_cast<int64_t>(savedValue - value))) > umbral)
        Guarda_Contador(false);
}

float TContadorMovil::Valor() const {
    if (kind != kContadorAscenso && kind != kContadorDescenso) return value;
    // Pending climb can be negative after small drops, hence the floor at zero.
    const float v = value + pendingClimb;
    return (!countDown && v < 0) ? 0.0f : v;
}

double TContadorMovil::Media(double pausa) const {
    // Very short distances or times would give a meaningless rate; 1000 m in 120 s with a 20 s
    // pause gives 10 m/s.
    if (total < 10 || start.Es_Nulo()) return 0;
    const double d = Segundos_Desde(start) - pausa;
    return d < 1.0 ? 0 : total / d;
}

void TDatosMovilMovingMap::Carga_Contadores(bool keep) {
    for (int i = 0; i < kNumContadores; ++i) tripCounters[i].Carga_Contador(i, keep);
}

void TDatosMovilMovingMap::Guarda_Contadores() {
    for (TContadorMovil& c : tripCounters) c.Guarda_Contador(false);
}
