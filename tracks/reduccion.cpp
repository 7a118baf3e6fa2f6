/*
 * Thins a track to a target number of points and turns a track into a route. The reducer
 * alternates two kinds of pass, one dropping points where the track turns least and one dropping
 * points with the shortest neighbouring steps, until the target is met or a round removes nothing.
 * It edits the track's point vector in place through the line object, which also decides which
 * points are protected. The route conversion runs the reducer on a copy and walks the full source,
 * using the reduced points' times to choose where route points go.
 */
#include "tracks/reduccion.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "elements/contenedor/contenedor.h"
#include "geodesy/polyline/polilinea.h"
#include "platform/clock.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

// One point's projection for the steps: its UTM position (own zone) and whether it is plausible.
struct TProyectado {
    TPuntoUTM u;
    // While false, u holds no projection and must not be used.
    bool valido = false;
};

namespace {

constexpr double kPi = 3.14159265358979323846;

// East and north of the step from a to b through UTM; (-1, -1) when a position is not plausible,
// zero when the conversion fails.
vector2D Paso(const TProyectado& a, const TProyectado& b) {
    // An implausible point gives both its steps this same value, so its turn is 0 and its mean
    // step about 1.41, and it ranks among the first to go.
    if (!a.valido || !b.valido) return vector2D::XY(-1.0, -1.0);
    vector2D v;
    if (!TPuntoUTM::Diferencia(a.u, b.u, v)) return vector2D::XY(0, 0);
    return v;
}

// Radians counter-clockwise from east. Steps of 0.1 or less on both axes have no usable direction
// and count as due east.
double Rumbo_Paso(const vector2D& v) {
    const double limite = static_cast<double>(0.1f);
    if (std::fabs(v.x) > limite || std::fabs(v.y) > limite) return std::atan2(v.y, v.x);
    return 0;
}

}  // namespace

// ---- the line -------------------------------------------------------------------------------------

bool TLineaReducible::Punto_Protegido(int i) const {
    // A point carrying only a segment record is protected too, since Tiene_Adjuntos counts it.
    if (!proteccion || !track_ || !track_->Puntos.Existe(i)) return false;
    return track_->Puntos[i].Tiene_Adjuntos();
}

void TLineaReducible::Elimina_Punto(int i) {
    if (track_) track_->Puntos.Elimina_Pos(i, true);
}

void TLineaReducible::TeModifique() {
    if (track_) track_->TeModifique(nullptr);
}

// ---- the reducer ----------------------------------------------------------------------------------

void TPuntosTrackRuta::Valora(TPuntReduce& r, int i, const std::vector<TProyectado>& u) {
    const vector2D a = Paso(u[static_cast<size_t>(i - 1)], u[static_cast<size_t>(i)]);
    const vector2D b = Paso(u[static_cast<size_t>(i)], u[static_cast<size_t>(i + 1)]);
    // Wrapped to -pi..pi so that a turn across the west direction stays small: headings of 170 and
    // -170 degrees differ by 340, which becomes -20 and is stored as 20 degrees, in radians.
    double giro = Rumbo_Paso(a) - Rumbo_Paso(b);
    while (giro > kPi) giro -= 2 * kPi;
    while (giro < -kPi) giro += 2 * kPi;
    r.indice = i;
    r.angulo = static_cast<float>(std::fabs(giro));
    r.tramos = static_cast<float>((a.Modulo() + b.Modulo()) * 0.5);
    r.marcado = 0;
    r.protegido = linea_.Punto_Protegido(i) ? 1 : 0;
}

// One pass: rate the inner points, order them (largest first, ties by index), mark from the
// smallest the removable ones up to min(N / 4, N - target), and remove them in one sweep.
int TPuntosTrackRuta::Pasada(int objetivo, bool por_angulo) {
    VectorPuntVol& puntos = linea_.Track()->Puntos;
    const int n = puntos.Num_Elem();
    if (n < 3) return 0;
    // The first and last points are never rated, so a pass cannot remove them. Entry k of valores_
    // rates point k + 1.
    const int m = n - 2;
    // Each point projected once per pass.
    std::vector<TProyectado> u(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        TProyectado& q = u[static_cast<size_t>(i)];
        q.valido = puntos[i].coord.Es_Valido();
        if (q.valido) TPuntoCoord::Coord_a_UTM(puntos[i].coord, q.u, -1);
    }
    valores_.assign(static_cast<size_t>(m), TPuntReduce());
    for (int k = 0; k < m; ++k) {
        TPuntReduce& r = valores_[static_cast<size_t>(k)];
        Valora(r, k + 1, u);
        // Links are positions in valores_, not point indices; -1 means that the neighbour is an
        // end point.
        r.anterior = k > 0 ? k - 1 : -1;
        r.siguiente = k + 1 < m ? k + 1 : -1;
    }
    std::vector<int> orden(static_cast<size_t>(m));
    std::iota(orden.begin(), orden.end(), 0);
    std::stable_sort(orden.begin(), orden.end(), [&](int x, int y) {
        const TPuntReduce& a = valores_[static_cast<size_t>(x)];
        const TPuntReduce& b = valores_[static_cast<size_t>(y)];
        return por_angulo ? a.angulo > b.angulo : a.tramos > b.tramos;
    });
    // With 100 points and a target of 90 this is min(25, 10) = 10. It is 0 below four points or
    // once the target is met, so a pass never goes under the target.
    const int maximo = std::min(n / 4, n - objetivo);
    int marcados = 0;
    for (int k = m - 1; k >= 0 && marcados < maximo; --k) {
        TPuntReduce& r = valores_[static_cast<size_t>(orden[static_cast<size_t>(k)])];
        if (r.protegido) continue;
        // Two neighbours never go in the same pass: each rating assumes that the points on both
        // sides stay.
        if (r.anterior >= 0 && valores_[static_cast<size_t>(r.anterior)].marcado) continue;
        if (r.siguiente >= 0 && valores_[static_cast<size_t>(r.siguiente)].marcado) continue;
        r.marcado = 1;
        ++marcados;
    }
    if (marcados == 0) return 0;
    // One compacting sweep: the marked slots are emptied, then the vector closes up.
    for (int k = m - 1; k >= 0; --k)
        if (valores_[static_cast<size_t>(k)].marcado) puntos.Vacia_Pos(valores_[static_cast<size_t>(k)].indice);
    puntos.Compacta(true);
    return marcados;
}

bool TPuntosTrackRuta::Reduce_Puntos(int objetivo) {
    TVolGPS* t = linea_.Track();
    if (!t) return false;
    VectorPuntVol& p = t->Puntos;
    const int n0 = p.Num_Elem();
    int protegidos = 0;
    // Near-duplicates, under 0.2 from their predecessor, go first. Walking backwards keeps the
    // indices still to visit valid after a removal.
    for (int c = p.Num_Elem() - 1; c >= 1; --c) {
        if (!p.Existe(c) || !p.Existe(c - 1)) continue;
        if (linea_.Punto_Protegido(c)) {
            ++protegidos;
            continue;
        }
        if (TPuntoCoord::Distancia(p[c].coord, p[c - 1].coord, 1) < 0.2) linea_.Elimina_Punto(c);
    }
    int n = p.Num_Elem();
    // False does not mean untouched: the near-duplicates may already be gone, hence the change
    // notice.
    if (n < objetivo || n < 3 || objetivo < 3) {
        if (n < n0) linea_.TeModifique();
        return false;
    }
    // The target cannot be met while keeping every protected point, so protection is dropped for
    // all of them.
    if (objetivo < protegidos) linea_.proteccion = 0;
    int e = n;
    // With no protected points, 100 points and a target of 10, the first round goes 100, 75, 57. A
    // round that removes nothing ends the loop, as when only protected points are left between the
    // ends.
    for (;;) {
        Pasada(objetivo, true);
        Pasada(objetivo, false);
        e = p.Num_Elem();
        if (e >= n || e <= objetivo) break;
        n = e;
    }
    if (e < n0) linea_.TeModifique();
    return true;
}

// ---- a track into a route -----------------------------------------------------------------------------

namespace {

// Times along the track from now at a constant speed of 100 (per second, in the track's metres).
void Asigna_Tiempos_Constantes(TVolGPS& t) {
    double ahora = static_cast<double>(plat::Hora_UTC_Ms()) / 1000.0;
    double d = 0;
    for (int i = 0; i < t.Puntos.Num_Elem(); ++i) {
        if (!t.Puntos.Existe(i)) continue;
        if (i > 0 && t.Puntos.Existe(i - 1)) d += TPuntoCoord::Distancia(t.Puntos[i - 1].coord, t.Puntos[i].coord, 1);
        // A point 250 along the track gets the start time plus 2.5 seconds.
        t.Puntos[i].tiempo = ahora + d / 100.0;
    }
    t.sin_tiempos = 0;
}

}  // namespace

void Convierte_Track_En_Ruta(TVolGPS& track, TRuta& ruta, int modo, double objetivo_d) {
    TVolGPS* fuente = &track;
    std::unique_ptr<TVolGPS> con_tiempos;
    // Reduced points are matched to the source by time, so a track without usable times is copied
    // and given artificial ones; the caller's track keeps its own.
    if (track.Sin_Tiempos() || track.Duracion().segundos < 2.0) {
        con_tiempos = std::make_unique<TVolGPS>(nullptr);
        con_tiempos->Copia_De(track, 0, track.Puntos.Num_Elem() - 1);
        Asigna_Tiempos_Constantes(*con_tiempos);
        fuente = con_tiempos.get();
    }
    std::unique_ptr<TVolGPS> reducida;
    const int objetivo = static_cast<int>(objetivo_d);
    int k = 0;
    if (objetivo > 0) {
        reducida = std::make_unique<TVolGPS>(nullptr);
        reducida->Copia_De(*fuente, 0, fuente->Puntos.Num_Elem() - 1);
        TLineaReducible linea(reducida.get());
        TPuntosTrackRuta r(linea);
        r.Reduce_Puntos(objetivo);
        k = reducida->Puntos.Num_Elem();
    }
    ruta.Vacia();
    const VectorPuntVol& p = fuente->Puntos;
    const int n = p.Num_Elem();
    TPolilineaCoords* tramo = nullptr;
    // Reduced point 0 is the start, which is added separately. With no target k stays 0, and only
    // attachment texts and the end create route points.
    int j = 1;
    for (int i = 0; i < n; ++i) {
        if (!p.Existe(i)) continue;
        const TPuntVol& pt = p[i];
        if (i == 0) {
            ruta.Anyade_Punto(pt.coord, "Start");
            tramo = new TPolilineaCoords(&ruta);
        }
        tramo->Anyade_Punto(pt.coord);
        DString nombre = pt.contenedor ? pt.contenedor->Texto_Adjuntos() : DString();
        if (k > 0 && j < k && reducida->Puntos.Existe(j)) {
            const double tj = reducida->Puntos[j].tiempo;
            // Each source point consumes at most one reduced point. Attachment text wins over the
            // number j as the name, but j advances either way.
            if (tj < pt.tiempo || std::fabs(tj - pt.tiempo) <= 0.001) {
                if (nombre.IsEmpty()) nombre << j;
                ++j;
            }
        }
        if (i == n - 1) nombre = "End";
        if (nombre.IsEmpty() || i == 0) continue;
        // The finished leg is attached to the last route point, so this must come before the next
        // one is added.
        ruta.Set_Tramo_OnRoad(tramo, ruta.Num_Balizas() - 1, false);
        TBaliza* b = ruta.Anyade_Punto(pt.coord, nombre.c_str());
        if (pt.contenedor) {
            b->CreateContenedor();
            b->contenedor->Copia(*pt.contenedor);
            if (TFitxCont* nota = b->contenedor->GetFitxCont_Tipo(kAdjuntoIcono, false))
                b->SetSubString(TBaliza::TEXTO_SIMBOLO, nota->nombre.nom_total());
        }
        tramo = new TPolilineaCoords(&ruta);
        // The new leg repeats the point that closed the previous one, so the legs join without a
        // gap.
        tramo->Anyade_Punto(pt.coord);
    }
    // The leg begun after the last route point was never handed to the route; for an empty track
    // this is null.
    delete tramo;
    // Mode 5 keeps the route points but drops the track's shape between them.
    if (modo == 5)
        for (int i = 0; i < ruta.Num_Balizas(); ++i) ruta.GetBaliza(i)->Borra_Polilinea();
}
