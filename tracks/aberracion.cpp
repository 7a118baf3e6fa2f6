// Aberrant points: the recent-speed memory that rejects implausible speeds of the live log and the
// recalculation, and the selection of suspicious points for the track filter.
#include <cmath>
#include <mutex>

#include "elements/model/bloqueo_elemento.h"
#include "tracks/vol_gps.h"

namespace {

// Two successive points further apart than this fail with motivo 1, whatever the time between
// them.
constexpr double kSalto = 100000.0;         // m
constexpr double kVelocidadMaxima = 500.0;  // m/s
// Compared with the absolute change of speed, so hard braking is rejected like hard acceleration.
constexpr double kCambioMaximo = 11.14125;  // m/s²
// 1 January 1985 01:01:01 UTC.
constexpr double kTiempo1985 = 473389261.0;

}  // namespace

// Value form of the overload below: it drops the reason and returns the speed as that call left
// it, so for a below 1 the given v comes back unchanged.
float TVolGPS::Cache_Aberracion_Calcula_Velocidad(int a, float v, int modo) {
    int motivo = 0;
    Cache_Aberracion_Calcula_Velocidad(v, a, motivo, modo);
    return v;
}

// Filters one speed through the ring of recent speeds. While the ring fills, each speed is stored
// and 0 is handed back, except by the call that fills the last slot, which keeps its v. Once full,
// an accepted speed is stored and a rejected one is replaced by the substitute speed, leaving the
// ring as it was.
void TVolGPS::Cache_Aberracion_Calcula_Velocidad(float& v, int a, int& motivo, int modo) {
    if (a < 1) return;
    TThreadBlockElem bloqueo(this, false, "TVolGPS::Cache_Aberracion_Calcula_Velocidad");
    TUltimosPuntos& u = Ultimos_Puntos;
    // Held for the whole decision. The mutex has to be recursive, since Test_Aceleracion and
    // Anyade_Ultimo_Punto lock it again from inside.
    std::lock_guard<std::recursive_mutex> cerrojo(u.cerrojo);
    if (u.lleno) {
        motivo = 0;
        Test_Aberracion(a - 1, a, motivo, modo);
        // The reason decides, not the returned bool: too great an acceleration sets motivo 3 while
        // the test returns false.
        if (motivo == 0)
            Anyade_Ultimo_Punto(v);
        else
            v = u.velocidad_sustituta;
        return;
    }
    Anyade_Ultimo_Punto(v);
    if (!u.lleno) v = 0;
}

// Checks the leg between two points in order of severity: distance, then acceleration, then speed.
// For 6000 m in 10 s, v is 600 m/s, so motivo ends as 2 even if the acceleration test had set 3.
bool TVolGPS::Test_Aberracion(int anterior, int punto, int& motivo, int modo) {
    motivo = 0;
    if (!Puntos.Existe(anterior) || !Puntos.Existe(punto)) return false;
    const TPuntVol& p0 = Puntos[anterior];
    const TPuntVol& p1 = Puntos[punto];
    const double d = TPuntoCoord::Distancia(p0.coord, p1.coord, 1);
    const double dt = p1.tiempo - p0.tiempo;
    if (d > kSalto) {
        motivo = 1;
        return true;
    }
    // The negated comparison also stops a NaN, zero or backward time step before the division.
    // Mode 3 checks distance alone.
    if (modo == 3 || !(dt > 0)) return false;
    const double v = d / dt;
    if (Ultimos_Puntos.lleno) motivo = Test_Aceleracion(static_cast<float>(v), modo);
    if (v > kVelocidadMaxima) {
        motivo = 2;
        return true;
    }
    return false;
}

// Returns 3 or 0. The time step ends at the track's last point, so the speed given should belong
// to that point: from 20 to 50 m/s in 2 s is 15 m/s², which gives 3.
int TVolGPS::Test_Aceleracion(float velocidad, int modo) {
    TUltimosPuntos& u = Ultimos_Puntos;
    std::lock_guard<std::recursive_mutex> cerrojo(u.cerrojo);
    if (modo == 3 || u.velocidad_sustituta == -1.0f || u.ultimo < 0 || u.velocidades[u.ultimo] == -1.0f)
        return 0;
    const int n = Puntos.Num_Elem();
    if (n == 0) return 0;
    const double dt = Puntos[n - 1].tiempo - u.tiempos[u.ultimo];
    const double cambio = dt > 0 ? (velocidad - u.velocidades[u.ultimo]) / dt : 0.0;
    return std::fabs(cambio) > kCambioMaximo ? 3 : 0;
}

// Time and position come from the track's last point, so the point must be in Puntos before its
// speed is added.
void TVolGPS::Anyade_Ultimo_Punto(float s) {
    const int n = Puntos.Num_Elem();
    if (n < 2) return;
    TUltimosPuntos& u = Ultimos_Puntos;
    std::lock_guard<std::recursive_mutex> cerrojo(u.cerrojo);
    const TPuntVol& ultimo = Puntos[n - 1];
    const int nuevo = (u.ultimo + 1) % TUltimosPuntos::kSlots;
    float cambio = 0;
    // With an empty ring the mean speed of the last leg stands in for the earlier speed: s = 30
    // after 100 m in 5 s gives (30 - 20) / 5 = 2 m/s².
    if (u.ultimo < 0) {
        const TPuntVol& previo = Puntos[n - 2];
        const double dt = ultimo.tiempo - previo.tiempo;
        if (dt > 0) {
            const double d = TPuntoCoord::Distancia(previo.coord, ultimo.coord, 1);
            cambio = static_cast<float>((s - d / dt) / dt);
        }
    } else {
        const double dt = ultimo.tiempo - u.tiempos[u.ultimo];
        if (dt > 0) cambio = static_cast<float>((s - u.velocidades[u.ultimo]) / dt);
    }
    u.velocidades[nuevo] = s;
    u.tiempos[nuevo] = ultimo.tiempo;
    u.posiciones[nuevo] = ultimo.coord;
    u.cambios[nuevo] = cambio;
    u.ultimo = nuevo;
    if (!u.lleno) {
        Purga_Ultimos_Puntos();
        if (u.ultimo == TUltimosPuntos::kSlots - 1) u.lleno = 1;
    }
    if (u.lleno) {
        // The slot after the newest one is the next to be overwritten.
        u.indice = (u.ultimo + 1) % TUltimosPuntos::kSlots;
        if (s > u.velocidad_max) u.velocidad_max = s;
    }
}

void TVolGPS::Puntos_Sospechosos(VectorO<int>& lista) {
    lista.Vacia();
    const int n = Puntos.Num_Elem();
    if (n == 0) return;
    // A point can fail both the date test and the distance tests; the search keeps its index from
    // entering the list twice.
    auto anyade = [&](int i) {
        for (int k = 0; k < lista.Num_Elem(); ++k)
            if (lista.Hay_Elem(k) && *lista.Elem(k) == i) return;
        lista.Anyade(&i);
    };
    double t_min = 0, t_max = 0;
    bool primero = true;
    for (int i = 0; i < n; ++i) {
        if (!Puntos.Existe(i)) continue;
        const double t = Puntos[i].tiempo;
        if (primero || t < t_min) t_min = t;
        if (primero || t > t_max) t_max = t;
        primero = false;
    }
    // Old dates count as suspicious only when the times span more than 1780 days, so a track
    // recorded wholly before 1985 is not flagged for its date.
    if (t_max - t_min > 153792000.0)
        for (int i = 0; i < n; ++i)
            if (Puntos.Existe(i) && Puntos[i].tiempo < kTiempo1985) anyade(i);
    for (int i = 0; i < n; ++i) {
        if (!Puntos.Existe(i)) continue;
        const TPuntVol& p = Puntos[i];
        double b = 0, vb = 0, f = 0, vf = 0;
        if (i > 0 && Puntos.Existe(i - 1)) {
            b = p.distancia - Puntos[i - 1].distancia;
            double dt = std::fabs(p.tiempo - Puntos[i - 1].tiempo);
            if (dt < 1.0) dt = 1.0;
            vb = b / dt;
        }
        const bool ultimo = i == n - 1;
        if (!ultimo && Puntos.Existe(i + 1)) {
            f = Puntos[i + 1].distancia - p.distancia;
            double dt = std::fabs(Puntos[i + 1].tiempo - p.tiempo);
            if (dt < 0.1) dt = 0.1;
            vf = f / dt;
        }
        bool sospechoso = false;
        if (i == 0 && (vf > 55.56 || f > 500000.0)) sospechoso = true;
        // Both neighbouring legs must be bad, which points at the point between them and not at a
        // single long leg. The last point has no forward leg, so neither this test nor the next
        // can flag it.
        if (vb > 400.0 && vf > 400.0) sospechoso = true;
        if (b > 500000.0 && f > 500000.0) sospechoso = true;
        if (!p.coord.Es_Valido()) sospechoso = true;
        if (sospechoso) anyade(i);
    }
}
