// A track as a function of time: the interpolated data at a moment for playback, the insertion of
// a point by its time, the merging of a fix into the last point and the fixed shift of point times.
#include <cmath>

#include "base/numeric/vectores.h"
#include "elements/campos/val_campo.h"
#include "elements/model/bloqueo_elemento.h"
#include "settings/config/config.h"
#include "tracks/vol_gps.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// 1 January 1990 00:00:00 UTC.
constexpr double kTiempo1990 = 631152000.0;

// Fills este and norte with the UTM difference between two coordinates. When it cannot be worked
// out both are zero, so a caller that ignores the result sees two coinciding points.
bool Desplazamiento(const TPuntoCoord& a, const TPuntoCoord& b, double& este, double& norte) {
    vector2D v = vector2D::XY(0, 0);
    if (!TPuntoCoord::Diferencia_UTM(a, b, v)) {
        este = norte = 0;
        return false;
    }
    este = v.x;
    norte = v.y;
    return true;
}

}  // namespace

// Finds the point i that closes the interval holding t, takes e = i - 1 as its start and blends
// the two by the fraction f. The bits of d.mascara, set by the caller, choose which groups of data
// are worked out. Returns false only for a track without points.
bool TVolGPS::Datos_Por_Tiempo(double t, TDatosPorTiempo& d) {
    TThreadBlockElem bloqueo(this, false, "TVolGPS::Datos_Por_Tiempo");
    d.rumbo = 0;
    d.alabeo = 0;
    d.reservado2 = 0;
    d.valor_campo = 0;
    d.adjuntos = nullptr;
    const int n = Puntos.Num_Elem();
    if (n == 0) return false;
    const int i = Vertice_En_Tiempo(t, true);
    // With no interval before t the first point answers as it stands, whatever the mask asks, and
    // interpolado tells the caller so.
    if (i <= 0) {
        const TPuntVol& p = Puntos[0];
        d.interpolado = 0;
        d.posicion = p.coord;
        d.altitud1 = d.altitud2 = p.coord.altura;
        d.velocidad_vertical = static_cast<float>(Velocidad_Vertical_Punto(0));
        d.velocidad = 0;
        d.alabeo = 0;
        d.rumbo = 0;
        return true;
    }
    const int e = i - 1;
    const TPuntVol& pi = Puntos[i];
    const TPuntVol& pe = Puntos[e];
    d.interpolado = 1;
    d.tras_final = 0;
    // More than a second past the closing point, t is pulled back to it and f becomes 1. Within
    // that second t is kept: points at 100 and 102 with t = 102.5 give f = 1.25, a short
    // extrapolation.
    if (t > pi.tiempo + 1.0) {
        d.tras_final = 1;
        t = pi.tiempo;
    }
    // Two points with the same time would divide by zero; f = 0 then gives the data of the earlier
    // one.
    const double f = pi.tiempo > pe.tiempo ? (t - pe.tiempo) / (pi.tiempo - pe.tiempo) : 0.0;
    d.satelites = static_cast<uint8_t>(pi.satelites);
    const int m = d.mascara;
    // The bank is the arctangent of the lateral acceleration over gravity (0.10204 is 1 / 9.8):
    // 9.8 m/s2 gives 45 degrees. The two angles are blended, not the accelerations.
    if (m & 0x40) {
        float r, lat_i, lat_e, lon;
        Aceleraciones_Giro(i, false, r, lat_i, lon);
        Aceleraciones_Giro(e, false, r, lat_e, lon);
        const double ai = std::atan(lat_i * 0.10204), ae = std::atan(lat_e * 0.10204);
        d.alabeo = static_cast<float>(ae + (ai - ae) * f);
    }
    double este = 0, norte = 0;
    Desplazamiento(pe.coord, pi.coord, este, norte);
    const float alt = static_cast<float>(pe.coord.altura + (pi.coord.altura - pe.coord.altura) * f);
    if (m & 0x01) {
        TPuntoGrados a, b;
        pe.coord.Coord_a_Grados(a);
        pi.coord.Coord_a_Grados(b);
        TPuntoGrados g(a.lon + (b.lon - a.lon) * f, a.lat + (b.lat - a.lat) * f, alt);
        d.posicion.Grados_a_Coord(g);
        d.posicion.altura = alt;
        d.distancia = static_cast<float>(pe.distancia + (pi.distancia - pe.distancia) * f);
    }
    if (m & 0x30) d.altitud1 = d.altitud2 = alt;
    if (m & 0x200) {
        const float ve = Velocidad_Punto(e), vi = Velocidad_Punto(i);
        d.velocidad = static_cast<float>(ve + (vi - ve) * f);
    }
    if (m & 0x1000) {
        TParamsRetValCampo p;
        TValCampo ve, vi;
        Retorna_Val_Campo_Punto(d.campo, e, ve, p);
        Retorna_Val_Campo_Punto(d.campo, i, vi, p);
        d.valor_campo = static_cast<float>(ve.AsDouble() + (vi.AsDouble() - ve.AsDouble()) * f);
    }
    if (m & 0x800) {
        // The starting point's own attachments win over those of its segment; tiempo_en_tramo is
        // filled only when the segment's are used.
        d.adjuntos = pe.contenedor;
        if (!d.adjuntos) {
            const int k = Inicio_Tramo(e);
            if (Puntos.Existe(k) && Puntos[k].tramo) {
                d.adjuntos = Puntos[k].tramo->contenedor;
                d.tiempo_en_tramo = t - Puntos[k].tiempo;
            }
        }
    }
    // Points this close have no direction, so rumbo stays 0. The test must follow the other
    // groups, which are valid for a standing track too.
    if (std::fabs(este) <= 0.1 && std::fabs(norte) <= 0.1) return true;
    double rumbo = 0;
    if (m & (0x2000 | 0x02)) rumbo = std::atan2(norte, este);
    if (m & 0x02) {
        // A segment's course is taken as exact at its middle time and blended with the neighbour's
        // on the side where t lies. With points at 0, 10 and 20 and t = 12, the middles are 5 and
        // 15, so w = 0.7 in favour of the segment's own course.
        const double medio = (pe.tiempo + pi.tiempo) / 2;
        int a1 = -1, b1 = -1;
        if (t < medio) {
            if (Puntos.Existe(i - 2)) {
                a1 = i - 2;
                b1 = e;
            }
        } else if (Puntos.Existe(i + 1)) {
            a1 = i;
            b1 = i + 1;
        }
        double ve = 0, vn = 0;
        if (a1 >= 0 && Desplazamiento(Puntos[a1].coord, Puntos[b1].coord, ve, vn) &&
            !(std::fabs(ve) <= 0.1 && std::fabs(vn) <= 0.1)) {
            const double medio2 = (Puntos[a1].tiempo + Puntos[b1].tiempo) / 2;
            const double h_par = std::atan2(vn, ve);
            double h1, h2, m1, m2;
            if (medio2 < medio) {
                h1 = h_par, m1 = medio2, h2 = rumbo, m2 = medio;
            } else {
                h1 = rumbo, m1 = medio, h2 = h_par, m2 = medio2;
            }
            // Makes the blend turn the short way: from 170 to -170 degrees the target becomes 190,
            // and from -170 to 170 it becomes -190.
            if (h2 < h1) h2 += 2 * kPi;
            if (h2 - h1 > kPi) h2 -= 2 * kPi;
            const double w = m2 > m1 ? (t - m1) / (m2 - m1) : 0.0;
            rumbo = h1 + (h2 - h1) * w;
            if (rumbo < 0) rumbo += 2 * kPi;
        }
    }
    if (m & 0x4000) {
        // From an angle counted anticlockwise from east to a compass course: 0 becomes 90 degrees,
        // and 90 becomes 0.
        rumbo = kPi / 2 - rumbo;
        while (rumbo < 0) rumbo += 2 * kPi;
        while (rumbo >= 2 * kPi) rumbo -= 2 * kPi;
    }
    d.rumbo = static_cast<float>(rumbo);
    return true;
}

// Returns the index of the inserted point, or -1 when it is null or a duplicate; the caller then
// still owns it. The index i stays -1 for a point without time or later than the last one.
int TVolGPS::Inserta_Por_Tiempo(TPuntVol* punto, double hueco_max) {
    if (!punto) return -1;
    int i = -1;
    const int n = Puntos.Num_Elem();
    if (n > 0 && punto->tiempo >= 1.0 && !(punto->tiempo > Puntos[n - 1].tiempo)) {
        i = Vertice_En_Tiempo(punto->tiempo, true);
        if (i >= 0 && std::fabs(Puntos[i].tiempo - punto->tiempo) < 0.001 &&
            TPuntoCoord::Distancia(Puntos[i].coord, punto->coord, 1) < 2.0)
            return -1;
    }
    const int k = Inserta_Punt(punto, i, true);
    const int total = Puntos.Num_Elem();
    // The cumulative distances from the first point before the insertion that has one.
    int desde = k;
    while (desde > 0 && Puntos[desde].distancia < 0.5) --desde;
    // Every distance after the insertion depends on the one before it, so the sum is redone to the
    // end of the track.
    for (int j = desde; j < total; ++j) {
        if (j == 0) {
            Puntos[0].distancia = 0;
            continue;
        }
        double dd = TPuntoCoord::Distancia(Puntos[j - 1].coord, Puntos[j].coord, 1);
        // Written as a negation so that a NaN distance also counts as 0 and does not spoil the
        // rest of the sum.
        if (!(dd >= 0)) dd = 0;
        Puntos[j].distancia = static_cast<float>(Puntos[j - 1].distancia + dd);
    }
    Longitud_2D = Puntos[total - 1].distancia;
    // The new point splits an interval in two, so both it and its follower are judged again. A
    // hueco_max of 0 leaves the flags alone.
    if (hueco_max > 0) {
        if (k > 0) Puntos[k].Set_Continua(Puntos[k].tiempo - Puntos[k - 1].tiempo < hueco_max);
        if (k + 1 < total) Puntos[k + 1].Set_Continua(Puntos[k + 1].tiempo - Puntos[k].tiempo < hueco_max);
    }
    // Only a point added at the end can lengthen the stopped time: 3 m in 10 s is 0.3 m/s, below
    // the default 0.4, and adds 10 s.
    if (k == total - 1 && k > 0) {
        const double dt = Puntos[k].tiempo - Puntos[k - 1].tiempo;
        if (dt > 0.1) {
            const double v = (Puntos[k].distancia - Puntos[k - 1].distancia) / dt;
            float minima = 0.4f;
            if (TConfig* c = Config()) minima = c->MinSpeed_Moving.GetValor();
            if (v < minima) Tiempo_Parado += TDifTemps(dt);
        }
    }
    if (punto->tiempo > kTiempo1990) sin_tiempos = 0;
    Calcula_Colores(3);
    return k;
}

int TVolGPS::Inserta_Copia_Por_Tiempo(const TPuntVol& punto, double hueco_max) {
    auto* copia = new TPuntVol(punto);
    const int k = Inserta_Por_Tiempo(copia, hueco_max);
    // A refused point was not taken by the track, so the copy is freed here.
    if (k < 0) delete copia;
    return k;
}

int TVolGPS::Inserta_Copia(const TPuntVol& punto, int indice, bool actualiza) {
    return Inserta_Punt(new TPuntVol(punto), indice, actualiza);
}

void TVolGPS::Desplaza_Tiempos_GPS() {
    // The shift is not remembered: a second call takes off another 13 seconds.
    for (int i = 0; i < Puntos.Num_Elem(); ++i)
        if (Puntos.Existe(i)) Puntos[i].tiempo -= 13.0;
    TeModifique(nullptr);
}

// Returns true when the fix belongs to the same instant as the last point and has been merged into
// it. Merging fills data that is lacking and leaves what the point already has: a rumbo of 255
// means none.
bool TVolGPS::Completa_Ultimo_Punto(const TPuntVol& p) {
    const int n = Puntos.Num_Elem();
    if (n == 0 || p.tiempo < 1.0) return false;
    TPuntVol& u = Puntos[n - 1];
    // A fix of another instant may still lend its altitude to a last point that has none, but it
    // is reported as not merged.
    if (std::fabs(u.tiempo - p.tiempo) >= 0.001) {
        if (u.coord.altura < 1.0f && p.coord.altura >= 0) u.coord.altura = p.coord.altura;
        return false;
    }
    if (u.rumbo == 255 && p.rumbo != 255) u.rumbo = p.rumbo;
    if (u.satelites < 1 && p.satelites > 0) u.satelites = p.satelites;
    if (u.coord.altura < 1.0f && p.coord.altura >= 1.0f) u.coord.altura = p.coord.altura;
    return true;
}

bool TVolGPS::Tiene_Pausas() {
    const int n = Puntos.Num_Elem();
    // Breaks at the first point and at the last two are not looked at, so a track of fewer than
    // four points has no pauses.
    for (int i = 1; i <= n - 3; ++i)
        if (!Puntos[i].Continua() && std::fabs(Puntos[i].tiempo - Puntos[i - 1].tiempo) > 600.0) return true;
    return false;
}
