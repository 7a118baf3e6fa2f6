// The operations that change a track as a whole: splitting and deleting segments, reversing,
// giving the points times for a constant speed, cutting points from either end, trimming the
// stationary ends of a recording, splitting into several tracks and cleaning out implausible
// points. Each ends by marking the track modified and recalculating it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/services/servicios.h"
#include "elements/model/servicios_elementos.h"
#include "graphics/colors/color_ig.h"
#include "tracks/idioma_tracks.h"
#include "tracks/vol_gps.h"

namespace {

// Speeds below this, including zero and negative ones, give no new times; they would otherwise end
// up as divisors.
constexpr double kVelocidadMinima = 0.0001;
// A point moves above 5 km/h or above 2 m/s of vertical speed.
constexpr double kVelocidadParado = 5.0 / 3.6;
// In metres per second, tested against the absolute value, so a steep climb or descent with little
// ground speed also counts as movement.
constexpr double kVerticalParado = 2.0;
// The stationary box is left beyond 150 m of side or 30 m of height.
constexpr double kLadoCaja = 150.0;
constexpr double kAlturaCaja = 30.0;
// A pause of more than ten minutes at a segment start cuts a recording in two.
constexpr double kPausaCorte = 600.0;

// The box that the stationary trim grows point by point.
class TCajaParado {
  public:
    // Adds a point; false when the box is left.
    bool Anyade(const TPuntoCoord& c) {
        // The first point sets all the limits. Starting from the zeros of the members would
        // stretch the box to coordinate 0, 0.
        if (vacia_) {
            lon_min_ = lon_max_ = c.lon;
            lat_min_ = lat_max_ = c.lat;
            alt_min_ = alt_max_ = c.altura;
            vacia_ = false;
            return true;
        }
        lon_min_ = std::min(lon_min_, c.lon);
        lon_max_ = std::max(lon_max_, c.lon);
        lat_min_ = std::min(lat_min_, c.lat);
        lat_max_ = std::max(lat_max_, c.lat);
        alt_min_ = std::min(alt_min_, c.altura);
        alt_max_ = std::max(alt_max_, c.altura);
        // Three corners are enough: the width is measured along the lowest latitude and the depth
        // along the lowest longitude, and the longer one is tested. A box of 120 by 90 m with 20 m
        // of height still holds; one of 160 m does not. The box has already grown when false is
        // returned.
        TPuntoCoord a, b, d;
        a.Set_LonLat_Internos(lon_min_, lat_min_);
        b.Set_LonLat_Internos(lon_max_, lat_min_);
        d.Set_LonLat_Internos(lon_min_, lat_max_);
        const double lado = std::max(TPuntoCoord::Distancia(a, b, 1), TPuntoCoord::Distancia(a, d, 1));
        return lado <= kLadoCaja && static_cast<double>(alt_max_) - alt_min_ <= kAlturaCaja;
    }

  private:
    bool vacia_ = true;
    int32_t lon_min_ = 0, lon_max_ = 0, lat_min_ = 0, lat_max_ = 0;
    float alt_min_ = 0, alt_max_ = 0;
};

}  // namespace

// Each point's time is the previous one plus distance divided by speed: 100 m at 5 m/s adds 20 s.
// A point that follows an empty position adds nothing and gets the time reached so far.
void TVolGPS::Asigna_Tiempos(const TTempsUTC& inicio, double velocidad) {
    Reinicia_Firma();
    const int n = Puntos.Num_Elem();
    if (n == 0 || velocidad < kVelocidadMinima) return;
    double t = inicio.Segundos1970();
    for (int i = 0; i < n; ++i) {
        if (!Puntos.Existe(i)) continue;
        if (i > 0 && Puntos.Existe(i - 1))
            t += TPuntoCoord::Distancia(Puntos[i - 1].coord, Puntos[i].coord, 1) / velocidad;
        Puntos[i].tiempo = t;
    }
    TeModifique(nullptr);
    Recalcular = 1;
    Recalcula();
}

bool TVolGPS::Confirma_Cambio_Tiempos() {
    // Nothing is asked when there are no times worth keeping, that is, none at all or at most one
    // second between the ends.
    if (sin_tiempos || Duracion().segundos <= 1.0) return true;
    const DString texto = Texto_Idioma(SECCION_IDIOMA_TRACKS, 223);
    const DString titulo = Texto_Idioma(SECCION_DUVIDAZI, 1);
    return MessageBox_Engine(texto.c_str(), titulo.c_str(), kMB_SiNo) == kIDSi;
}

void TVolGPS::Asigna_Tiempos_Confirmado(int primero, int ultimo, float velocidad) {
    // The question about the signature comes second, so it is not put to a user who has already
    // refused the new times.
    if (!Confirma_Cambio_Tiempos() || !Pregunta_Firma_Editable(true)) return;
    if (primero == -1 && ultimo == -1) {
        TTempsUTC inicio;
        Tiempo_Inicio(inicio);
        Asigna_Tiempos(inicio, velocidad);
        return;
    }
    if (velocidad < kVelocidadMinima || primero >= ultimo) return;
    const int n = Puntos.Num_Elem();
    if (primero < 0 || ultimo > n - 1 || !Puntos.Existe(primero) || !Puntos.Existe(ultimo)) return;
    const double antes = Puntos[ultimo].tiempo;
    double t = Puntos[primero].tiempo;
    for (int i = primero + 1; i <= ultimo; ++i) {
        if (!Puntos.Existe(i) || !Puntos.Existe(i - 1)) continue;
        t += TPuntoCoord::Distancia(Puntos[i - 1].coord, Puntos[i].coord, 1) / velocidad;
        Puntos[i].tiempo = t;
    }
    // The points after the range keep their intervals: if its last point moves from 500 to 560,
    // each later one gains 60 s. Without this, time could run backwards at the end of the range.
    const double cambio = Puntos[ultimo].tiempo - antes;
    for (int i = ultimo + 1; i < n; ++i)
        if (Puntos.Existe(i)) Puntos[i].tiempo += cambio;
    TeModifique(nullptr);
    Recalcular = 1;
    Recalcula();
}

bool TVolGPS::Divide_Tramo(int i) {
    if (!Puntos.Existe(i) || i == 0 || !Puntos[i].Continua()) return false;
    // The point is doubled: the original ends the old segment and the unjoined copy begins the new
    // one at the same place, so neither part gets shorter. A segment's first point is refused,
    // since there is nothing before it to separate.
    auto* copia = new TPuntVol(Puntos[i]);
    copia->Set_Continua(false);
    if (!copia->tramo) copia->CreateTramo();
    Puntos.Inserta(copia, i + 1);

    Vector<TColorIG> vecinos(4, 4, true);
    const int inicio = Inicio_Tramo(i);
    if (Puntos.Existe(inicio) && Puntos[inicio].tramo) vecinos.Anyade(Puntos[inicio].tramo->color);
    // The search for the next segment starts at i + 2 because i + 1 is the copy just inserted.
    for (int k = i + 2; k < Puntos.Num_Elem(); ++k)
        if (Puntos.Existe(k) && Puntos[k].tramo) {
            vecinos.Anyade(Puntos[k].tramo->color);
            break;
        }
    if (vecinos.Num_Elem() == 0) vecinos.Anyade(Color);
    // A record whose colour has all bits set draws in the track's colour.
    for (int k = 0; k < vecinos.Num_Elem(); ++k)
        if (vecinos[k].Palabra() == 0xFFFFFFFFu) vecinos[k] = Color;
    TColorIG nuevo;
    // Takes predefined colours until one differs from both neighbours. The limit of 100 keeps the
    // loop finite, and the last colour tried is then accepted.
    for (int intento = 0; intento < 100; ++intento) {
        nuevo = TColoresIG::Siguiente_Color_Predeterminado_NoW();
        bool distinto = true;
        for (int k = 0; k < vecinos.Num_Elem(); ++k)
            if (vecinos[k].Palabra() == nuevo.Palabra()) distinto = false;
        if (distinto) break;
    }
    copia->tramo->color = nuevo;
    TeModifique(nullptr);
    Recalcular = 1;
    Recalcula();
    return false;
}

void TVolGPS::Borra_Tramo(int i) {
    const int n = Puntos.Num_Elem();
    if (i < 0 || i >= n) return;
    const int inicio = Inicio_Tramo(i);
    int fin = n - 1;
    bool siguiente = false;
    for (int k = inicio + 1; k < n; ++k)
        if (Puntos.Existe(k) && Puntos[k].tramo) {
            fin = k - 1;
            siguiente = true;
            break;
        }
    if (!siguiente && Puntos.Existe(fin) && Puntos[fin].tramo) --fin;
    // Runs backwards so that each removal leaves the remaining positions of the range unchanged.
    for (int k = fin; k >= inicio; --k) Puntos.Elimina_Pos(k, true);
    TeModifique(nullptr);
    Recalcular = 1;
    Recalcula();
}

void TVolGPS::Invierte() {
    const int n = Puntos.Num_Elem();
    if (n < 2) return;
    // An empty position would break the interval and swap steps below, so the track is left
    // untouched before anything has been changed.
    for (int i = 0; i < n; ++i)
        if (!Puntos.Existe(i)) return;
    std::vector<double> intervalos(static_cast<size_t>(n - 1));
    // The intervals are saved before the swap because they are needed in reverse order: times 0,
    // 10, 30 become 0, 20, 30, with the start time unchanged.
    for (int i = 1; i < n; ++i) intervalos[static_cast<size_t>(i - 1)] = Puntos[i].tiempo - Puntos[i - 1].tiempo;
    const double primero = Puntos[0].tiempo;

    bool con_tramos = false;
    for (int i = 1; i < n; ++i)
        if (Puntos[i].tramo) con_tramos = true;
    if (con_tramos) {
        if (!Puntos[0].tramo) Puntos[0].CreateTramo()->color = Color;
        // Each record moves from the first point of its segment to its last, so that after the
        // reversal it stands again at a segment's first point.
        int fin = n - 1;
        // With six points and records at 0 and 3, the record of 3 moves to 5 and that of 0 to 2;
        // the swap then puts them at 0 and 3. Going from the end means that a target's own record
        // has been moved away before it is overwritten.
        for (int i = n - 1; i >= 0; --i) {
            if (!Puntos[i].tramo) continue;
            if (fin != i) {
                Puntos[fin].tramo = Puntos[i].tramo;
                Puntos[i].tramo = nullptr;
            }
            fin = i - 1;
        }
    }
    // The joined bits: a point is joined to the next one after the reversal as it was before.
    std::vector<uint8_t> unido(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) unido[static_cast<size_t>(i)] = Puntos[i].Continua() ? 1 : 0;
    for (int i = 0; i < n / 2; ++i) std::swap(Puntos[i], Puntos[n - 1 - i]);
    // The bit tells whether a point is joined to the one before it. New point i was n - 1 - i, and
    // its new predecessor was n - i, so the old bit of n - i describes that link. With five
    // points, new point 1 takes the bit of old point 4.
    for (int i = 0; i < n; ++i) Puntos[i].Set_Continua(i > 0 && unido[static_cast<size_t>(n - i)] != 0);

    double t = primero;
    Puntos[0].tiempo = t;
    for (int i = 1; i < n; ++i) {
        t += intervalos[static_cast<size_t>(n - 1 - i)];
        Puntos[i].tiempo = t;
    }
    TeModifique(nullptr);
    Recalcular = 1;
    Recalcula();
}

// Here n is a number of points, whereas Borra_Final takes the position of the first point to
// remove. A number larger than the track simply empties it.
void TVolGPS::Borra_Inicio(int n) {
    for (int k = 0; k < n && Puntos.Num_Elem() > 0; ++k) Puntos.Elimina_Pos(0, true);
    if (Firma_Propia)
        Cancela_Firma(1);
    else
        Reinicia_Firma();
    TeModifique(nullptr);
    Recalcular = 1;
    Recalcula();
}

// Keeps the points before i, so a value of 0 or less empties the track and one past the end
// removes nothing.
void TVolGPS::Borra_Final(int i) {
    if (i < 0) i = 0;
    for (int k = Puntos.Num_Elem() - 1; k >= i; --k) Puntos.Elimina_Pos(k, true);
    if (Firma_Propia)
        Cancela_Firma(1);
    else
        Reinicia_Firma();
    TeModifique(nullptr);
    Recalcular = 1;
    Recalcula();
}

// With prueba set nothing is changed, and the result tells whether there is enough to trim.
// Otherwise both ends are trimmed and the result is false.
bool TVolGPS::Recorta_Parado(bool prueba) {
    const int n = Puntos.Num_Elem();
    if ((!Tiene_Alturas() && !Tiene_Puntos_Validos) || n < 4) return false;
    for (int i = 0; i < n; ++i)
        if (!Puntos.Existe(i)) return false;
    auto moviendo = [this](int i) {
        return Velocidad(i, 1) > kVelocidadParado || std::fabs(Velocidad_Vertical_Punto(i)) > kVerticalParado;
    };

    TCajaParado inicio;
    int c = n;
    // The box starts at the fourth point, so the first three cannot disturb it, though they are
    // removed with the rest of the still part. From the point that leaves the box, the cut then
    // walks back over moving points to keep the start of the movement.
    for (int i = 3; i < n; ++i)
        if (!inicio.Anyade(Puntos[i].coord)) {
            c = i;
            break;
        }
    // A recording that never leaves the box has no moving part to keep: it is left alone rather
    // than emptied.
    if (c == n) return false;
    while (c > 0 && moviendo(c)) --c;
    if (prueba) {
        if (c > 0) return true;
    } else {
        Borra_Inicio(c);
    }

    // Counted again because trimming the start may have removed points and shifted the positions.
    const int m = Puntos.Num_Elem();
    if (m < 2) return false;
    TCajaParado final;
    int i = m - 1;
    for (; i >= 1; --i)
        if (!final.Anyade(Puntos[i].coord)) break;
    if (i < 1) i = 1;
    while (i < m && moviendo(i)) ++i;
    // Points from i on would go, so the test asks for at least three of them: with 100 points, 96
    // gives true and 98 gives false.
    if (prueba) return i < m - 2;
    Borra_Final(i);
    return false;
}

void TVolGPS::Divide_En_Tracks(int modo, VectorP<TVolGPS>& lista, int n) {
    const int total = Puntos.Num_Elem();
    if (modo == 0) {
        int corte = 0;
        // A cut needs both a point that is not joined to the one before and a pause longer than
        // kPausaCorte. The copy ends at i - 1 and the next begins at i, so no point is in two
        // tracks. Without any cut the list receives one copy of the whole track.
        for (int i = 1; i < total - 2; ++i) {
            if (!Puntos.Existe(i) || !Puntos.Existe(i - 1) || Puntos[i].Continua()) continue;
            if (Puntos[i].tiempo - Puntos[i - 1].tiempo <= kPausaCorte) continue;
            auto* t = new TVolGPS(padre);
            t->Copia_De(*this, corte, i - 1);
            t->Asigna_Color_Siguiente();
            lista.Inserta(t);
            corte = i;
        }
        auto* t = new TVolGPS(padre);
        t->Copia_De(*this, corte, total - 1);
        lista.Inserta(t);
        return;
    }
    if (n < 250 || total < n) return;
    const int piezas = (total - 1) / (n - 1) + 1;
    for (int k = 0; k < piezas; ++k) {
        // Neighbouring pieces share a point, so no gap opens between them: with n = 250 and 500
        // points they run 0 to 249, 249 to 498 and 498 to 499.
        const int desde = k * (n - 1);
        const int hasta = std::min((k + 1) * (n - 1), total - 1);
        if (desde > total - 1) break;
        auto* t = new TVolGPS(padre);
        t->Copia_De(*this, desde, hasta);
        t->Asigna_Color_Siguiente();
        lista.Inserta(t);
    }
}

void TVolGPS::Limpia_Aberrantes() {
    VectorO<int> sospechosos;
    Puntos_Sospechosos(sospechosos);
    std::vector<int> indices;
    for (int k = 0; k < sospechosos.Num_Elem(); ++k) indices.push_back(sospechosos[k]);
    // Sorting and removing duplicates matters because a position deleted twice would also take the
    // point that moved into it. Deleting from the highest down keeps the lower positions valid.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) Puntos.Elimina_Pos(*it, true);
    for (int i = 0; i < Puntos.Num_Elem(); ++i)
        if (Puntos.Existe(i) && Puntos[i].coord.altura > 10000.0f) Puntos[i].coord.altura = kSinAltitud;
    if (Firma_Propia)
        Cancela_Firma(1);
    else
        Reinicia_Firma();
    TeModifique(nullptr);
    Recalcular = 1;
    Recalcula();
    if (!Config_LeeBool("TiempoReal", "Proteccion_Aberrantes", false)) return;

    // The second pass: the averaging filter replaces each point it can correct and the others go.
    Puntos.Desagrupa();
    TPuntVolPromedio filtro;
    Borra_Ultimos_Puntos();
    std::vector<int> borrar;
    for (int i = 0; i < Puntos.Num_Elem(); ++i) {
        if (!Puntos.Existe(i)) continue;
        float v = Velocidad_Punto(i);
        int motivo = 0;
        Cache_Aberracion_Calcula_Velocidad(v, i, motivo, 0);
        // A point with a reason for suspicion or fewer than five satellites sets the filter's
        // level to 3 before it is added.
        if (motivo != 0 || Puntos[i].satelites < 5) filtro.Set_Nivel(3);
        filtro.Anyade(Puntos[i]);
        // If the filter fills up with points 10, 11 and 12, point 12 takes the averaged values
        // while 10 and 11 are removed. Points still in an unfilled filter when the loop ends are
        // removed too.
        if (filtro.Lleno()) {
            Puntos[i] = static_cast<const TPuntVol&>(filtro);
            filtro.Reinicia();
        } else {
            borrar.push_back(i);
        }
    }
    // The positions were collected in ascending order, and deletion waits until after the loop so
    // that its index stays valid.
    for (auto it = borrar.rbegin(); it != borrar.rend(); ++it) Puntos.Elimina_Pos(*it, true);
    Puntos.Compacta(true);
    Borra_Ultimos_Puntos();
    TeModifique(nullptr);
    Recalculate(0, true);
}
