#include "engine/movil/contador_viaje.h"

#include <cmath>
#include <cstdlib>

#include "settings/config/config.h"

namespace {

// The setting of a kind that keeps a plain value; null for 5 and 6.
TfloatConfig* Ajuste_Valor(TConfig& c, int tipo) {
    switch (tipo) {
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
        case kContadorCO2Total:
            return &c.Counter_CO2;
        case kContadorCO2Parcial:
            return &c.Append_Odometro_CO2_parcial;
        default:
            return nullptr;
    }
}

bool Es_Total(int tipo) {
    return tipo == kContadorTotal || tipo == kContadorTotalB || tipo == kContadorCO2Total;
}

double Segundos_Desde(const TTempsUTC& t) {
    TTempsUTC ahora;
    ahora.Set_Ahora();
    return (ahora - t).segundos;
}

}  // namespace

void TContadorMovil::Carga_Contador(int t, bool mantiene) {
    *this = TContadorMovil();
    tipo = t;
    TConfig* c = Config();
    if (c) {
        if (TfloatConfig* a = Ajuste_Valor(*c, tipo)) {
            if (mantiene || Es_Total(tipo))
                valor = a->GetValor();
            else
                *a = 0.0f;
        } else if (tipo == kContadorVelocidadMedia) {
            const TDifTemps inicio_guardado = c->Append_Odometro_VelocidadMedia_start;
            if (mantiene && inicio_guardado.segundos > 0) {
                valor = total = c->Append_Odometro_VelocidadMedia_dist.GetValor();
            } else {
                c->Append_Odometro_VelocidadMedia_dist = 0.0f;
                c->Append_Odometro_VelocidadMedia_start = TDifTemps(0);
            }
        }
    }
    valor_guardado = valor;
}

void TContadorMovil::Guarda_Contador(bool reset) {
    valor_guardado = valor;
    TConfig* c = Config();
    if (!c) return;
    if (TfloatConfig* a = Ajuste_Valor(*c, tipo)) {
        *a = valor;
    } else if (tipo == kContadorVelocidadMedia) {
        if (reset) {
            c->Append_Odometro_VelocidadMedia_dist = 0.0f;
            c->Append_Odometro_VelocidadMedia_start = TDifTemps(0);
        } else {
            c->Append_Odometro_VelocidadMedia_dist = valor;
            if (!inicio.Es_Nulo())
                c->Append_Odometro_VelocidadMedia_start = TDifTemps(Segundos_Desde(inicio));
        }
    }
}

void TContadorMovil::Reset_Contador() {
    valor = 0;
    total = 0;
    subida_pendiente = 0;
    bajada_pendiente = 0;
    cuenta_atras = 0;
    inicio = TTempsUTC();
    Guarda_Contador(true);
}

void TContadorMovil::Suma_Paso(float a, float b, float v) {
    TConfig* c = Config();
    if (inicio.Es_Nulo()) {
        inicio.Set_Ahora();
        // A measurement that survived a restart goes on from its saved length.
        if (tipo == kContadorVelocidadMedia && c)
            inicio -= static_cast<TDifTemps>(c->Append_Odometro_VelocidadMedia_start);
    }
    float umbral = 5000.0f;
    if (tipo == kContadorAscenso || tipo == kContadorDescenso) {
        // Only climbs of more than e metres in a row count; a drop of more than e discards them.
        const float e = c ? c->Minumum_Altitude_Acumulation.GetValor() : 5.0f;
        if (tipo == kContadorDescenso) b = -b;
        if (b > -e) {
            subida_pendiente += b;
            if (b < 0)
                bajada_pendiente -= b;
            else
                bajada_pendiente = 0;
        }
        float g = 0;
        if (subida_pendiente > e) {
            g = subida_pendiente;
            subida_pendiente = 0;
        }
        if (b < -e || bajada_pendiente > e || subida_pendiente < -e) subida_pendiente = 0;
        a = g > 0 ? g : 0;
    } else {
        if (c && v < c->MinSpeed_Moving.GetValor()) return;
        if (tipo == kContadorCO2Total || tipo == kContadorCO2Parcial) {
            const int vehiculo = c ? c->Vehicle_Type.GetValor() : 0;
            if (vehiculo == 0 || vehiculo == 1) return;
            a = static_cast<float>(c->Comsumo_CO2_g_per_km.GetValor() * static_cast<double>(a) * 0.000001);
            umbral = 1.0f;
        }
        if (tipo == kContadorParcial || tipo == kContadorTotal || tipo == kContadorTotalB ||
            tipo == kContadorVelocidadMedia)
            a = std::sqrt(a * a + b * b);
    }
    total += a;
    if (cuenta_atras)
        valor -= a;
    else
        valor += a;
    if (static_cast<float>(std::abs(static_cast<int64_t>(valor_guardado - valor))) > umbral)
        Guarda_Contador(false);
}

float TContadorMovil::Valor() const {
    if (tipo != kContadorAscenso && tipo != kContadorDescenso) return valor;
    const float v = valor + subida_pendiente;
    return (!cuenta_atras && v < 0) ? 0.0f : v;
}

double TContadorMovil::Media(double pausa) const {
    if (total < 10 || inicio.Es_Nulo()) return 0;
    const double d = Segundos_Desde(inicio) - pausa;
    return d < 1.0 ? 0 : total / d;
}

void TContadoresViaje::Carga_Contadores(bool mantiene) {
    for (int i = 0; i < kNumContadores; ++i) c[i].Carga_Contador(i, mantiene);
}

void TContadoresViaje::Guarda_Contadores() {
    for (auto& x : c) x.Guarda_Contador(false);
}

void TContadoresViaje::Suma_Paso(float distancia, float subida, float velocidad) {
    for (auto& x : c) x.Suma_Paso(distancia, subida, velocidad);
}

void TContadoresViaje::Vacia() {
    for (int i = 0; i < kNumContadores; ++i) {
        c[i] = TContadorMovil();
        c[i].tipo = i;
    }
}
