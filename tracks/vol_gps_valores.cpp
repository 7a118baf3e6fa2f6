// The values of a track at one of its points: speeds, slopes, courses, accelerations, power and the
// like, derived from the points around the asked one. SI units throughout.
#include <cmath>

#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/bloqueo_elemento.h"
#include "tracks/idioma_tracks.h"
#include "tracks/vol_gps.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// Mean speed from b points before a to b points after it, with both ends held inside the track: at
// the first point with b = 1 it is the speed of the first segment. Gives 0 when there is no
// interval to measure.
float TVolGPS::Velocidad(int a, int b) {
    const int n = Puntos.Num_Elem();
    if (n == 0) return 0;
    int d = a - b, e = a + b;
    d = d < 0 ? 0 : (d > n - 1 ? n - 1 : d);
    e = e < 0 ? 0 : (e > n - 1 ? n - 1 : e);
    if (d == e || !Puntos.Existe(d) || !Puntos.Existe(e)) return 0;
    const TPuntVol& pd = Puntos[d];
    const TPuntVol& pe = Puntos[e];
    // The cumulative distances follow the path between the ends. When both are unset (below -0.9)
    // or they run backwards, the straight line between the two points is used.
    double dist = static_cast<double>(pe.distancia) - pd.distancia;
    if ((pe.distancia < -0.9f && pd.distancia < -0.9f) || dist < 0)
        dist = TPuntoCoord::Distancia(pd.coord, pe.coord, 1);
    const float t = static_cast<float>(pe.tiempo - pd.tiempo);
    if (t < 0.001f) return 0;
    const double v = dist / t;
    // More than 1000 m/s is taken as a jump in the data, not as a speed.
    return v > 1000 ? 0 : static_cast<float>(v);
}

float TVolGPS::Velocidad_Punto(int a) { return Puntos.Existe(a) ? Velocidad(a, 1) : 0; }

// Positive when climbing. Near the end of the track the later point falls back to a itself, but
// the earlier one has no substitute, so the first b points give 0, as does a missing altitude.
double TVolGPS::Velocidad_Vertical(int a, int b) {
    const int alto = Puntos.Existe(a + b) ? a + b : a;
    const int bajo = a - b;
    if (!Puntos.Existe(alto) || !Puntos.Existe(bajo)) return 0;
    const TPuntVol& pa = Puntos[alto];
    const TPuntVol& pb = Puntos[bajo];
    if (!pa.Tiene_Altitud() || !pb.Tiene_Altitud()) return 0;
    const double dt = pa.tiempo - pb.tiempo;
    if (std::fabs(dt) < 0.001) return 0;
    return (static_cast<double>(pa.coord.altura) - pb.coord.altura) / dt;
}

double TVolGPS::Velocidad_Vertical_Punto(int a) { return Puntos.Existe(a) ? Velocidad_Vertical(a, 1) : 0; }

// Rise over distance, measured from the first point at least the configured distance behind to the
// first one at least that far ahead. With points 40 m apart and a limit of 100, it reaches 120 m
// each way; 12 m of climb over those 240 m give 0.05. The result is held within -2 and 2.
float TVolGPS::Pendiente(int a) {
    const int n = Puntos.Num_Elem();
    if (a <= 0 || a >= n || !Puntos.Existe(a)) return 0;
    // A point whose distance is not set yet borrows the place of the one before it.
    if (Puntos[a].distancia < 0) --a;
    if (a < 0 || !Puntos.Existe(a)) return 0;
    const double limite = Config_LeeDouble("Tracks", "Slope_Distance_To_Use", 100);
    const double da = Puntos[a].distancia;
    int k = a;
    double atras = 0;
    // The track's start can end this walk before the limit is reached; the slope is then measured
    // over the shorter stretch.
    while (k > 0 && atras < limite) {
        --k;
        if (Puntos.Existe(k)) atras = da - Puntos[k].distancia;
    }
    int j = a;
    double adelante = 0;
    while (j < n - 1 && adelante < limite) {
        ++j;
        if (Puntos.Existe(j) && Puntos[j].distancia >= 0) adelante = Puntos[j].distancia - da;
    }
    const double total = adelante + atras;
    if (total < 0.001 || !Puntos.Existe(j) || !Puntos.Existe(k)) return 0;
    double s = (static_cast<double>(Puntos[j].coord.altura) - Puntos[k].coord.altura) / total;
    if (s > 2) s = 2;
    if (s < -2) s = -2;
    return static_cast<float>(s);
}

// Course of the segment that leaves a. The last point has none, so it takes the segment that
// arrives at it. A negative answer from Rumbo_a becomes 0.
float TVolGPS::Rumbo_Tramo(int a) {
    const int n = Puntos.Num_Elem();
    if (n < 2 || a < 0 || a > n - 1) return 0;
    const int desde = a == n - 1 ? a - 1 : a;
    if (!Puntos.Existe(desde) || !Puntos.Existe(desde + 1)) return 0;
    const float r = TPuntoCoord::Rumbo_a(Puntos[desde].coord, Puntos[desde + 1].coord, true);
    return r < 0 ? 0 : r;
}

float TVolGPS::Rumbo_Punto(int a) {
    if (!Puntos.Existe(a)) return 0;
    const uint8_t r = Puntos[a].rumbo;
    // The byte holds half the course in degrees, so that a full turn fits: 45 means 90 degrees,
    // returned as 1.571 radians. The value 255 means no recorded course, and the geometry is used.
    if (r != 255) return static_cast<float>(r * 2 * kPi / 180);
    return Rumbo_Tramo(a);
}

// Velocity from the projected coordinates, taken between the two neighbours of a; at either end of
// the track, between the end point and its one neighbour. A zero vector stands for no answer.
vector2D TVolGPS::Vector_Velocidad(int a) {
    const int n = Puntos.Num_Elem();
    if (n < 2 || a < 0 || a > n - 1) return vector2D::XY(0, 0);
    auto xy = [&](int i) { return vector2D::XY(Puntos[i].x_proy, Puntos[i].y_proy); };
    int desde, hasta;
    double razon = 1;
    if (a == 0) {
        desde = 0;
        hasta = 1;
    } else if (a == n - 1) {
        desde = a - 1;
        hasta = a;
    } else {
        desde = a - 1;
        hasta = a + 1;
    }
    if (!Puntos.Existe(desde) || !Puntos.Existe(hasta) || !Puntos.Existe(a)) return vector2D::XY(0, 0);
    const vector2D cuerda = xy(hasta) - xy(desde);
    if (desde == a - 1 && hasta == a + 1) {
        const double c = cuerda.Modulo();
        // The chord between the neighbours cuts the corner at a, so the speed is scaled up to the
        // path really covered: legs of 30 and 40 at a right angle have a chord of 50, a factor of
        // 1.4. Chords up to 1 keep factor 1, as a tiny divisor would blow it up.
        if (c > 1) razon = (vector2D::Distancia(xy(a), xy(a + 1)) + vector2D::Distancia(xy(a - 1), xy(a))) / c;
    }
    const double t = Puntos[hasta].tiempo - Puntos[desde].tiempo;
    if (t < 0.001) return vector2D::XY(0, 0);
    return cuerda / t * razon;
}

// Averages the change of the velocity vector over a window around a and splits it along and across
// the course there. A positive lateral points to the right, and radio carries its sign. The three
// results stay 0 when a is below 2 or past the end.
void TVolGPS::Aceleraciones_Giro(int a, bool modo, float& radio, float& lateral, float& longitudinal) {
    radio = lateral = longitudinal = 0;
    const int n = Puntos.Num_Elem();
    if (a < 2 || a > n - 1) return;
    const int w = modo ? 4 : 3;
    int ini = std::max(a - w, 1), fin = std::min(a + w, n - 1);
    if (!modo && fin > ini && Puntos.Existe(ini) && Puntos.Existe(fin)) {
        // With sparse points the wide window would average over several manoeuvres: at one point
        // every 5 s it would span 30 s. Above 1.5 s per point it shrinks to the two neighbours.
        const double medio = (Puntos[fin].tiempo - Puntos[ini].tiempo) / (fin - ini);
        if (medio > 1.5) {
            ini = std::max(a - 1, 1);
            fin = std::min(a + 1, n - 1);
        }
    }
    vector2D suma = vector2D::XY(0, 0);
    int cuenta = 0;
    for (int k = ini + 1; k <= fin; ++k) {
        if (!Puntos.Existe(k) || !Puntos.Existe(k - 1)) continue;
        const double dt = Puntos[k].tiempo - Puntos[k - 1].tiempo;
        if (dt <= 0.001) continue;
        suma = suma + (Vector_Velocidad(k) - Vector_Velocidad(k - 1)) / dt;
        ++cuenta;
    }
    if (cuenta == 0) return;
    const vector2D acel = suma / cuenta;
    const double h = Rumbo_Tramo(a);
    // From a compass course to an angle counted from east: a course of 90 degrees gives 0, the
    // vector (1, 0).
    const double ang = kPi / 2 - h;
    const vector2D adelante = vector2D::XY(std::cos(ang), std::sin(ang));
    const vector2D izquierda = vector2D::XY(std::cos(ang + kPi / 2), std::sin(ang + kPi / 2));
    lateral = static_cast<float>(-vector2D::Producto_Escalar(acel, izquierda));
    longitudinal = static_cast<float>(vector2D::Producto_Escalar(acel, adelante));
    // On a straight line the radius would be infinite; 0 stands for it. Otherwise 20 m/s with 4
    // m/s2 gives 100 m.
    if (std::fabs(lateral) < 0.0001f) return;
    const double v = Velocidad(a, 1);
    radio = static_cast<float>(v * v / lateral);
}

// Metres advanced for each metre lost: 10 m/s while sinking at 1 m/s gives 10, and climbing gives
// a negative value. Nearly level movement returns 0 to avoid a huge ratio.
float TVolGPS::Planeo(int a) {
    const double vz = Velocidad_Vertical_Punto(a);
    if (std::fabs(vz) < 0.01) return 0;
    return static_cast<float>(Velocidad_Punto(a) * (-1 / vz));
}

// Power for climbing, with the vertical speed smoothed over four points each side, plus a term in
// the cube of the speed. A descent that outweighs that term gives 0, not a negative power.
double TVolGPS::Potencia(int a) {
    const double v = Velocidad_Punto(a);
    const double p = Masa * Velocidad_Vertical(a, 4) * 9.8 + Valor_179 * v * v * v;
    return p < 0 ? 0 : p;
}

// Climbing power alone, from the altitude difference of the two points; negative when b is lower
// than a. Less than half a second between them, or b earlier than a, gives 0.
double TVolGPS::Potencia_Entre(int a, int b) {
    if (!Puntos.Existe(a) || !Puntos.Existe(b)) return 0;
    const double t = Puntos[b].tiempo - Puntos[a].tiempo;
    if (t < 0.5) return 0;
    return (static_cast<double>(Puntos[b].coord.altura) - Puntos[a].coord.altura) * Masa * 9.81 / t;
}

// Change of distancia2 per second on the interval that ends at a. An index past the end uses the
// last point; the first point, with no interval before it, gives 0.
float TVolGPS::Ritmo_Segunda_Distancia(int a) {
    const int n = Puntos.Num_Elem();
    if (n <= 3) return 0;
    const int b = std::min(a, n - 1);
    if (b < 1 || !Puntos.Existe(b) || !Puntos.Existe(b - 1)) return 0;
    const double dt = Puntos[b].tiempo - Puntos[b - 1].tiempo;
    if (std::fabs(dt) < 0.001) return 0;
    const double r = (static_cast<double>(Puntos[b].distancia2) - Puntos[b - 1].distancia2) / dt;
    return r > 1000 ? 0 : static_cast<float>(r);
}

// Adds up the climbs, or with subida false the descents as positive metres, counting a run only
// when it exceeds the threshold, so that altitude noise does not add up.
float TVolGPS::Desnivel_Acumulado(int primero, int ultimo, bool subida) {
    const int n = Puntos.Num_Elem();
    if (n < 2) return 0;
    if (ultimo > n - 1) ultimo = n - 1;
    if (primero < 0) primero = 0;
    const double umbral = Config_LeeDouble("Tracks", "Minumum_Altitude_Acumulation", 5);
    int ref = -1;
    // The starting altitude must appear within the first ten points of the range; otherwise the
    // result is 0.
    for (int i = primero; i < primero + 10 && i <= ultimo; ++i)
        if (Puntos.Existe(i) && Puntos[i].coord.altura >= kSinAltitudLimite) {
            ref = i;
            break;
        }
    if (ref < 0) return 0;
    double alt_prev = Puntos[ref].coord.altura;
    double t_prev = Puntos[ref].tiempo;
    double d_prev = Puntos[ref].distancia;
    double resultado = 0, g = 0, m = 0;
    for (int i = ref + 1; i <= ultimo; ++i) {
        if (!Puntos.Existe(i)) continue;
        const TPuntVol& p = Puntos[i];
        const bool es_ultimo = i == ultimo;
        // Points are thinned to one each 10 s or 50 m from the last one used. The final point is
        // always taken, since it closes the run in progress.
        if (!(p.tiempo - t_prev > 10 || p.distancia - d_prev > 50 || es_ultimo)) continue;
        const double alt = p.coord.altura >= kSinAltitudLimite ? p.coord.altura : alt_prev;
        double l = alt - alt_prev;
        if (!subida) l = -l;
        if (l > -umbral) {
            g += l;
            if (l < 0)
                m += -l;
            else
                m = 0;
        }
        // g is the net gain of the run and m how much was lost since its last rise. With a
        // threshold of 5, altitudes 100, 104, 103, 110, 102 bring g to 4, 3 and 10; the drop of 8
        // closes the run and adds 10.
        if (l < -umbral || m > umbral || es_ultimo) {
            if (g > umbral) resultado += g;
            g = 0;
        }
        alt_prev = alt;
        t_prev = p.tiempo;
        d_prev = p.distancia;
    }
    return static_cast<float>(resultado);
}

// Signed area in square metres of the polygon made by the track: positive when it is travelled
// clockwise, negative when anticlockwise.
double TVolGPS::Area() {
    const int n = Puntos.Num_Elem();
    if (n < 3) return 0;
    // A sinusoidal projection centred on the first point, on the sphere the track's distances are
    // measured on: equal-area, with axes pointing east and north.
    constexpr double R = 6371000.0;
    const TPuntoCoord& c = Puntos[0].coord;
    const double lon0 = c.Lon_Grados() * GRADOS_A_RAD;
    const double lat0 = c.Lat_Grados() * GRADOS_A_RAD;
    auto proyecta = [&](int i, double& x, double& y) {
        const TPuntoCoord& p = Puntos[i].coord;
        double dl = p.Lon_Grados() * GRADOS_A_RAD - lon0;
        // Keeps the points together across the 180 degree meridian: from 179.9 to -179.9 the
        // difference becomes 0.2 degrees, not -359.8.
        if (dl > kPi) dl -= 2 * kPi;
        if (dl < -kPi) dl += 2 * kPi;
        const double lat = p.Lat_Grados() * GRADOS_A_RAD;
        x = R * dl * std::cos(lat);
        y = R * (lat - lat0);
    };
    double suma = 0;
    double xa, ya;
    // Starting from the last point makes the first trapezoid the side that closes the polygon.
    proyecta(n - 1, xa, ya);
    for (int i = 0; i < n; ++i) {
        if (!Puntos.Existe(i)) continue;
        double x, y;
        proyecta(i, x, y);
        suma += (x - xa) * (y + ya) / 2;
        xa = x;
        ya = y;
    }
    return suma;
}

// The result is signed: it is negative when d2 is reached before d1.
TDifTemps TVolGPS::Tiempo_Entre_Distancias(double d1, double d2) {
    auto tiempo = [&](double d) {
        const int k = Vertice_En_Distancia(d);
        TTempsUTC t;
        Tiempo_UTC_Vertice(t, k);
        double s = t.Segundos1970();
        if (Puntos.Existe(k)) {
            // At a point of speed 0 the time stays uncorrected.
            const double v = Velocidad_Punto(k);
            // The vertex rarely lies exactly at d, so the time is moved by the distance between
            // them at the local speed: a vertex at 1020 m for d = 1000 at 10 m/s goes back 2 s.
            if (v > 0) s -= (Puntos[k].distancia - d) / v;
        }
        return s;
    };
    return TDifTemps(tiempo(d2) - tiempo(d1));
}

// Measured along the track through the point each baliza is tied to, not in a straight line. An
// index out of range or a missing track point gives -1.
float TVolGPS::Distancia_Entre_Balizas(int a, int b) {
    if (a < 0 || b < 0 || a >= Num_Balizas() || b >= Num_Balizas()) return -1.0f;
    const int ia = GetBaliza(a)->indice_track;
    const int ib = GetBaliza(b)->indice_track;
    if (!Puntos.Existe(ia) || !Puntos.Existe(ib)) return -1.0f;
    return Puntos[ib].distancia - Puntos[ia].distancia;
}

// Slopes from the present altitude to the next baliza, to the last one and to a track point some
// way ahead. An i of -1 is valid and makes the first baliza the next one. On false the three
// results are left untouched.
bool TVolGPS::Pendientes(int i, float dist_siguiente, float dist_ultima, float dist_actual, float altitud,
                         float& pend_siguiente, float& pend_ultima, float& pend_avance) {
    const int n = Num_Balizas();
    if (i + 1 < 0 || i + 1 >= n || n == 0) return false;
    const double avance = Config_LeeDouble("Tracks", "DistanceForSlopeNextDist", 1000);
    const float alt_sig = GetBaliza(i + 1)->coord.altura;
    const float alt_ult = GetBaliza(n - 1)->coord.altura;
    pend_siguiente = dist_siguiente == 0 ? 0 : (alt_sig - altitud) / dist_siguiente;
    // With no distance left to the last baliza there is no slope to give, and -10 marks that.
    pend_ultima = dist_ultima == 0 ? -10.0f : (alt_ult - altitud) / dist_ultima;
    const int k = Vertice_En_Distancia(dist_actual + avance);
    // Without a track point ahead the present altitude is used, which makes pend_avance 0.
    const float alt_avance = Puntos.Existe(k) ? Puntos[k].coord.altura : altitud;
    pend_avance = static_cast<float>((alt_avance - altitud) / avance);
    return true;
}

// Gives a field of one point as number and text. The index is held inside the track, so a point
// past the end answers with the last one; false comes from an empty track or an absent point, or
// from the global fields at the end.
bool TVolGPS::Retorna_Val_Campo_Punto(TEnumCampo campo, int punto, TValCampo& valor, TParamsRetValCampo& p) {
    valor.texto = "";
    valor.valor = 0;
    if (Puntos.Num_Elem() == 0) return false;
    // Out-of-date values are brought up to date before the reader block, never inside it.
    Recalcula_Si_Consulta();
    TThreadBlockElem bloqueo(this, false, "TVolGPS::Retorna_Val_Campo_Punto");
    const int n = Puntos.Num_Elem();
    // The points can have changed between the recalculation and the block, so emptiness is tested
    // again.
    if (n == 0) return false;
    const int c = punto < 0 ? 0 : (punto > n - 1 ? n - 1 : punto);
    if (!Puntos.Existe(c)) return false;
    TPuntVol& pc = Puntos[c];
    auto numero = [&](double v) {
        valor.SetDouble(v);
        Prepara_String_Campo(campo, valor, p);
        return true;
    };
    // Shared by the date and hour fields, in UTC or local time. A date asked of a track without
    // real times gives 0 and a text in the user's language.
    auto fecha_hora = [&](bool fecha, bool local) {
        if (fecha && sin_tiempos) {
            valor.SetDouble(0);
            valor.texto = Texto_Idioma(SECCION_IDIOMA_TRACKS, 332);
            return true;
        }
        TTempsUTC u;
        u.Set_Segundos1970(pc.tiempo);
        TTemps t = u;
        if (local) {
            TTempsLocal l;
            l.Desde_UTC(u, Get_Diferencia_Horaria());
            t = l;
        }
        if (fecha) {
            valor.SetDouble(t.Segundos1970());
            t.Fecha_Str(valor.texto);
        } else {
            // The hour's number is seconds since midnight: 01:02:03 gives 3723.
            valor.SetDouble(t.hora * 3600.0 + t.minuto * 60.0 + t.segundos);
            t.Hora_Str(valor.texto);
        }
        return true;
    };
    float radio, lateral, longitudinal;
    switch (campo) {
        case 1:
            return fecha_hora(true, false);
        case 2:
            return fecha_hora(false, false);
        case 34:
            return fecha_hora(true, true);
        case 35:
            return fecha_hora(false, true);
        case 3:
            return numero(Velocidad_Punto(c));
        case 10:
            return numero(Velocidad_Vertical_Punto(c));
        case 15:
            valor.SetDouble(c);
            valor.texto << c;
            return true;
        case 16:
            return numero(Rumbo_Punto(c));
        case 26:
            Aceleraciones_Giro(c, false, radio, lateral, longitudinal);
            return numero(radio);
        case 27:
            return numero(Potencia(c));
        case 28:
            Aceleraciones_Giro(c, false, radio, lateral, longitudinal);
            return numero(longitudinal);
        case 30:
            // Length of the step that arrives at the point; the first point has none.
            return numero(c == 0 || !Puntos.Existe(c - 1) ? 0 : pc.distancia - Puntos[c - 1].distancia);
        case 31:
            return numero(Planeo(c));
        case 40:
            Aceleraciones_Giro(c, false, radio, lateral, longitudinal);
            return numero(lateral);
        case 60:
            return numero(Pendiente(c));
        case 217: {
            const int i = Inicio_Tramo(c);
            valor.SetString("");
            if (Puntos.Existe(i) && Puntos[i].tramo) valor.texto = Puntos[i].tramo->nombre;
            return true;
        }
        case 343:
            valor.SetDouble(33);
            valor.texto = "33";
            return true;
        // Distance since the nearest earlier point with attachments, the point itself not
        // counting. If none is found, k stays 0 and it is measured from the start.
        case 1301: {
            if (c == 0) return numero(0);
            int k = 0;
            for (int i = c - 1; i >= 1; --i)
                if (Puntos.Existe(i) && Puntos[i].Tiene_Adjuntos()) {
                    k = i;
                    break;
                }
            return numero(pc.distancia - Puntos[k].distancia);
        }
        case 4: case 5: case 6: case 11: case 12: case 13: case 14: case 24: case 36: case 38: case 43:
        case 44: case 50: case 51: case 52: case 56: case 94: case 97: case 331: case 332:
            // These fields are answered by the point itself. A number that comes back without text
            // is formatted here, where the caller's parameters are known.
            pc.Retorna_Val_Campo(campo, valor);
            if (valor.tipo == kValNumero && valor.texto.IsEmpty()) Prepara_String_Campo(campo, valor, p);
            return true;
        default:
            return Retorna_Val_Campo_Global2(campo, valor, p);
    }
}
