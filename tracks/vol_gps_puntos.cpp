// Point operations of a track: the nearest point to a position, the end of a joined run, deleting
// one point, filling in missing positions and altitudes and dropping attachments that a loaded
// track carries on nearly every point.
#include <algorithm>
#include <cmath>
#include <memory>

#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/bloqueo_elemento.h"
#include "geodesy/proyeccion_handle.h"
#include "tracks/idioma_tracks.h"
#include "tracks/vol_gps.h"

namespace {

// Two folder names the same without regard to case, separator style or a trailing separator.
bool Misma_Carpeta(const DString& a, const DString& b) {
    // Both names are reduced to one spelling before they are compared: "C:\Tracks\" and
    // "c:/tracks" both become "c:/tracks".
    auto normal = [](const DString& t) {
        std::string s = t.c_str();
        // The cast to unsigned char keeps letters above 127 from reaching tolower as negative
        // values, which it does not accept. The size test in the next loop leaves a lone "/"
        // standing instead of emptying it.
        for (char& ch : s)
            ch = ch == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        return s;
    };
    return normal(a) == normal(b);
}

// Deletes an element the track took over: through its parent when it has one (the data hub decides),
// itself otherwise.
void Borra_Tomado(TElementoGPS& e) {
    // The caller must not touch e after this call, since without a parent it is deleted on the
    // spot.
    if (TElementoGPS* padre = e.GetPadre())
        padre->DeleteElement(&e, 0);
    else
        delete &e;
}

// Linear interpolation between the points a and b (a < b) of the given values.
template <class F>
void Interpola(int a, int b, F&& asigna) {
    // The ends are not passed to asigna, so known values stay as they are. With a = 2 and b = 5 it
    // gets point 3 with 1/3 and point 4 with 2/3; the cast to double keeps the division from being
    // cut to 0.
    for (int k = a + 1; k < b; ++k) asigna(k, static_cast<double>(k - a) / (b - a));
}

}  // namespace

// Returns a point index, or -1 when no point lies closer than limite. Mode 1 stops at the first
// point under the limit, which need not be the nearest; other modes scan to the end. A negative
// primero starts at 0, and empty slots are skipped.
int TVolGPS::Punto_Cercano(int primero, const TPuntoCoord& posicion, double limite, int modo) {
    int mejor = -1;
    double distancia = 0;
    for (int i = primero < 0 ? 0 : primero; i < Puntos.Num_Elem(); ++i) {
        if (!Puntos.Existe(i)) continue;
        const double d = TPuntoCoord::Distancia(Puntos[i].coord, posicion, 1);
        if (modo == 1 && d < limite) return i;
        // The test on mejor lets the first existing point set the mark; against the starting
        // distance of 0 nothing could ever be nearer.
        if (mejor < 0 || d < distancia) {
            mejor = i;
            distancia = d;
        }
    }
    return mejor >= 0 && distancia < limite ? mejor : -1;
}

// Gives the index of the last point joined on from e. With points 5 to 7 joined, 8 not joined and
// more points after it, a call with e = 4 stops at 8 and returns 7.
int TVolGPS::Fin_Tramo(int e) const {
    const int ultimo = Puntos.Num_Elem() - 1;
    int i = e + 1;
    if (i >= ultimo) return i;
    // The run goes on while the next point is joined to the one before it (its own bit 0x40, as the
    // recalculation counts the steps) and starts no segment of its own.
    while (i <= ultimo && Puntos.Existe(i) && Puntos[i].Continua() && !Puntos[i].tramo) ++i;
    // The loop halts on the first point outside the run, hence one step back; when e + 1 is not
    // joined the result is e itself.
    return i - 1;
}

bool TVolGPS::Elimina_SubObjeto(int i) {
    if (!Puntos.Existe(i)) return false;
    Puntos.Elimina_Pos(i, true);
    TeModifique(nullptr);
    return true;
}

// All or nothing for missing points: one empty slot ends the method before any value has changed.
// The validity flags are not set here, so filled points still count as unknown and a later call
// works them out again from the same valid ones.
void TVolGPS::Interpola_Posiciones() {
    const int n = Puntos.Num_Elem();
    for (int i = 0; i < n; ++i)
        if (!Puntos.Existe(i)) return;
    // Positions between the points whose position is valid.
    int anterior = -1;
    for (int i = 0; i < n; ++i) {
        if (!(Puntos[i].flags & kPuntoValido)) continue;
        if (anterior < 0) {
            // There is nothing to interpolate from before the first valid point, so the leading
            // points all take its position.
            for (int k = 0; k < i; ++k) {
                Puntos[k].coord.lon = Puntos[i].coord.lon;
                Puntos[k].coord.lat = Puntos[i].coord.lat;
            }
        } else if (i - anterior >= 2) {
            // A gap of 2 means at least one point in between; adjacent valid points need no work.
            const double lon_a = Puntos[anterior].coord.Lon_Grados(),
                         lat_a = Puntos[anterior].coord.Lat_Grados();
            const double lon_b = Puntos[i].coord.Lon_Grados(), lat_b = Puntos[i].coord.Lat_Grados();
            // Between valid points 10 and 14, point 11 gets f = 0.25 and lands a quarter of the
            // way in both longitude and latitude, whatever the recorded times say.
            Interpola(anterior, i, [&](int k, double f) {
                // The altitude is kept aside and put back after the conversion from degrees, so
                // this pass leaves altitudes exactly as they were for the altitude pass that
                // follows.
                const float alt = Puntos[k].coord.altura;
                Puntos[k].coord.Grados_a_Coord(
                    TPuntoGrados(lon_a + (lon_b - lon_a) * f, lat_a + (lat_b - lat_a) * f, alt));
                Puntos[k].coord.altura = alt;
            });
        }
        anterior = i;
    }
    // Points after the last valid one repeat its position. When no point is valid, anterior is
    // still -1 and the positions stay untouched.
    if (anterior >= 0)
        for (int k = anterior + 1; k < n; ++k) {
            Puntos[k].coord.lon = Puntos[anterior].coord.lon;
            Puntos[k].coord.lat = Puntos[anterior].coord.lat;
        }
    // Altitudes between the points whose altitude is valid; after the last none change.
    anterior = -1;
    for (int i = 0; i < n; ++i) {
        if (!(Puntos[i].flags & kPuntoAltitud1)) continue;
        // Points before the first valid altitude keep theirs too, because interpolation needs a
        // valid point on both sides. With 100 at point 3 and 130 at point 6, points 4 and 5 get
        // 110 and 120.
        if (anterior >= 0 && i - anterior >= 2) {
            const double a = Puntos[anterior].coord.altura, b = Puntos[i].coord.altura;
            Interpola(anterior, i,
                      [&](int k, double f) { Puntos[k].coord.altura = static_cast<float>(a + (b - a) * f); });
        }
        anterior = i;
    }
}

void TVolGPS::Limpia_Adjuntos() {
    const int n = Puntos.Num_Elem();
    int con = 0;
    for (int i = 0; i < n; ++i)
        if (Puntos.Existe(i) && Puntos[i].contenedor) ++con;
    // Attachments go when more than 1000 points carry one, or when every point does: 1000 of 1200
    // stay, 1001 of 1200 go, and so do 40 of 40. An empty track passes the test, but the loop then
    // has nothing to do.
    if (con <= 1000 && con != n) return;
    for (int i = 0; i < n; ++i)
        if (Puntos.Existe(i)) Puntos[i].Borra_Contenedor();
}

// ---- element operations of point editing ------------------------------------------------------------

void TVolGPS::Vacia() {
    // The block is held to the end of the method, so that points, texts and child waypoints are
    // emptied as one step for other threads that take it.
    TThreadBlockElem bloqueo(this, true, "TVolGPS::Vacia");
    Puntos.Vacia();
    Nombre_Corto = "";
    Descripcion = "";
    // The child waypoints name point indexes that no longer exist: they go with the points.
    TTrackRutaBase::Vacia();
}

// Adds what each existing point reports to the size of the object itself; the child waypoints are
// not added.
unsigned int TVolGPS::MemoriaUsada() {
    unsigned int m = sizeof(TVolGPS);
    for (int i = 0; i < Puntos.Num_Elem(); ++i)
        if (Puntos.Existe(i)) m += Puntos[i].MemoriaUsada();
    return m;
}

// A track is hidden if its folder is the one for recorded tracks while that option is on, or if
// the filter rejects even one of its categories. A track without categories passes the second
// test.
bool TVolGPS::Visible_Modificable() {
    if (Config_LeeBool("Directorios", "Hide_Recorded_Tracks", false)) {
        const DString grabados = Config_LeeString("Directorios", "Recorded_Tracks3", "");
        // The whole folder name must match, so a track in a subfolder of the recorded folder is
        // still shown.
        if (!grabados.IsEmpty() && Misma_Carpeta(nombre.npath(), grabados)) return false;
    }
    for (int i = 0; i < Categorias.Num_Elem(); ++i)
        if (Categorias.Hay_Elem(i) && !Filtro_Categoria_Acepta(*Categorias.Elem(i))) return false;
    return true;
}

// A point without attachments really moves and takes the altitude of posicion as well; one with
// attachments keeps its place and hands them over.
void TVolGPS::Desplaza_a(TPuntoCoord& posicion, int i) {
    if (!Puntos.Existe(i)) return;
    TPuntVol& p = Puntos[i];
    if (!p.contenedor) {
        p.coord = posicion;
        // The cached projected position has to follow the new coordinate here: Calcula_Proyectadas
        // returns at once when the projection is unchanged, so it would not repair a stale one.
        if (Proyeccion) Proyecta_Punto(p);
        Calcula_Rectangulo();
        TeModifique(nullptr);
        return;
    }
    // A point with attachments stays: the attachments go to the point dropped on, when it has none.
    const int k = Punto_Cercano(0, posicion, 10, 0);
    // Nothing happens when no point lies within 10 of the drop, when the nearest is the point
    // itself, or when it already has attachments, which would otherwise be overwritten.
    if (k < 0 || k == i || Puntos[k].contenedor) return;
    // The container changes hands without a copy. Clearing the old pointer keeps two points from
    // holding the same one.
    Puntos[k].contenedor = p.contenedor;
    p.contenedor = nullptr;
    TeModifique(nullptr);
}

// Inserts a point after the one edicion names and packs the new index and count back into it. On
// an empty track both start at -1: the first click inserts at 0, leaves index 0 and count 0, and
// returns false. A second click with those values inserts at 1 and returns true.
bool TVolGPS::Click_Edit(TPuntoCoord& posicion, int64_t& edicion, TElementoGPS*, DString&, unsigned short) {
    const int n = Puntos.Num_Elem();
    int32_t k = Indice_Edicion(edicion), c = Cuenta_Edicion(edicion);
    if (n == 0) k = c = -1;
    // The return test needs the values from before the insertion, as k and c are advanced below.
    const int32_t k0 = k, c0 = c;
    auto* p = new TPuntVol();
    p->coord.lon = posicion.lon;
    p->coord.lat = posicion.lat;
    p->coord.altura = posicion.altura;
    // The position is capped at n, so an index beyond the end appends.
    Inserta_Punt(p, k + 1 > n ? n : k + 1, true);
    if (k == -1) ++c;
    ++k;
    TeModifique(nullptr);
    edicion = Posicion_Edicion(k, c);
    return c >= 0 && (c > 0 || k != 0) && (k0 != n || c0 != 0);
}

int TVolGPS::Punto_Cercano_Baliza(TBaliza& b) {
    // A proximity radius of 1 or less counts as not set and 400 is used: 0 gives 400, while 250
    // stays 250.
    const float r = b.Radio_Proximidad();
    return Punto_Cercano(0, b.coord, r > 1 ? r : 400, 0);
}

// Only a test, nothing is taken over. It fails at the first waypoint with no track point in range,
// and an empty list gives true.
bool TVolGPS::Balizas_En_Track(TBalizasBase& lista) {
    for (int i = 0; i < lista.Num_Balizas(); ++i)
        if (Punto_Cercano_Baliza(*lista.GetBaliza(i)) < 0) return false;
    return true;
}

// Copies the icon and name of the waypoint into a note on the nearest point. The waypoint itself
// is left alone; removing it is up to Inserta_Hijo.
bool TVolGPS::Toma_Baliza(TBaliza& b) {
    const int k = Punto_Cercano_Baliza(b);
    if (k < 0) return false;
    int indice = 0;
    TStringNomFitx icono;
    b.GetIcon(indice, icono);
    Puntos[k].Set_Nota(icono.nom_total(), b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str());
    return true;
}

// Absorbs a waypoint, or those of a waypoint file that lie near the track, as point notes. After a
// true result hijo may already be deleted, so the caller must not use it; false means nothing was
// taken.
bool TVolGPS::Inserta_Hijo(TElementoGPS& hijo, TPosInsertaHijo pos, DString&) {
    if (pos.modo != 0) return false;
    if (hijo.Tipo_Obj() == TOG_Balizas) {
        auto* fichero = dynamic_cast<TBalizasBase*>(&hijo);
        if (!fichero) return false;
        bool alguna = false;
        // Counting down keeps the indexes still to be visited valid while taken waypoints are
        // removed from the list.
        for (int i = fichero->Num_Balizas() - 1; i >= 0; --i) {
            if (!Toma_Baliza(*fichero->GetBaliza(i))) continue;
            fichero->Elimina_SubObjeto(i);
            alguna = true;
        }
        if (!alguna) return false;
        TeModifique(nullptr);
        // The waypoints left in the file are not lost with it.
        if (fichero->Num_Balizas() == 0) Borra_Tomado(*fichero);
        return true;
    }
    if (hijo.Tipo_Obj() == TOG_Baliza) {
        auto* b = dynamic_cast<TBaliza*>(&hijo);
        if (!b || !Toma_Baliza(*b)) return false;
        TeModifique(nullptr);
        Borra_Tomado(*b);
        return true;
    }
    return false;
}

void TVolGPS::Nombre_Vertice(DString& texto, int i) {
    texto = "";
    if (!Puntos.Existe(i)) return;
    const TPuntVol& p = Puntos[i];
    if (p.tramo) texto = p.tramo->nombre;
    // Attachment text replaces the segment name when a point has both.
    if (p.contenedor) texto = p.contenedor->Texto_Adjuntos();
}

// A waypoint in the position cache takes precedence over the point's own icon. hallado reports
// only that first case: it stays false even when the icon returned comes from the point.
int TVolGPS::Icono_Vertice(int i, int, bool& hallado) {
    hallado = false;
    if (TCachePosicion* caches = Get_Cache_Posicion(false)) {
        for (int k = 0; k < 5; ++k) {
            TCachePosicion& c = caches[k];
            if (!c.elemento || c.elemento->Tipo_Obj() != TOG_Baliza || c.estado != 1) continue;
            auto* b = static_cast<TBaliza*>(c.elemento);
            // -1 marks an entry not yet looked up, and -2 one with no track point within 10000.
            // Storing -2 keeps the search over all points from being repeated at each call, and it
            // matches no real vertex index.
            if (c.vertice == -1) {
                const int v = Punto_Cercano(0, b->coord, 10000, 0);
                c.vertice = v < 0 ? -2 : v;
            }
            if (c.vertice != i) continue;
            hallado = true;
            int indice = -1;
            TStringNomFitx fichero;
            b->GetIcon(indice, fichero);
            return indice;
        }
    }
    int indice = -1;
    TStringNomFitx fichero;
    if (Puntos.Existe(i) && Puntos[i].GetIcon(indice, fichero)) return indice;
    return -1;
}

void TVolGPS::Lista_Campos_Color(VectorP<TValCampo>& lista) {
    // The leading entry has the value -1, the number Calcula_Colores reads as colouring by no
    // field.
    lista.Inserta(new TValCampo(-1.0, Texto_Idioma(SECCION_IDIOMA_TRACKS, 333).c_str(), nullptr));
    TCampos campos;
    campos.Set_Campos_Disponibles_Colorv();
    for (int i = 0; i < campos.Numero(); ++i) {
        DString nombre_campo;
        Nombre_Campo(campos[i].id, nombre_campo);
        lista.Inserta(new TValCampo(campos[i].id, nombre_campo.c_str(), nullptr));
    }
}

// ---- the nearest vertex or segment of a leg -----------------------------------------------------------

namespace {

constexpr double kPi = 3.14159265358979323846;

// The angle between two headings, 0 to pi.
double Diferencia_Rumbo(double a, double b) {
    // Whole turns are dropped first, then anything over half a turn is measured the other way
    // round: headings 0.1 and 6.2 differ by 6.1, which becomes about 0.18.
    double d = std::fmod(std::fabs(a - b), 2 * kPi);
    return d > kPi ? 2 * kPi - d : d;
}

}  // namespace

// A leg runs from the track point of waypoint tramo to that of the next waypoint, or to the last
// point. The vertex and segment numbers returned count from the start of the leg, and every point
// in it must exist.
bool TVolGPS::Busca_Cercano_Tramo(int tramo, const TPuntoCoord& q, TBusquedaPuntoCercano& b) {
    // Reset before the first early return, so a failed search leaves no index from an earlier one.
    b.Encontrado = false;
    b.Vertice = -1;
    b.Segmento = -1;
    b.Rumbo_Coincide = true;
    const int n = Puntos.Num_Elem();
    if (tramo < 0 || tramo >= Num_Balizas() || n == 0) return false;
    int primero = GetBaliza(tramo)->indice_track;
    int ultimo = tramo + 1 < Num_Balizas() ? GetBaliza(tramo + 1)->indice_track : n - 1;
    // Waypoint indexes are forced into the present point range, and the end is never before the
    // start, so the leg holds at least one point.
    primero = std::clamp(primero, 0, n - 1);
    ultimo = std::clamp(ultimo, primero, n - 1);
    for (int i = primero; i <= ultimo; ++i)
        if (!Puntos.Existe(i)) return false;

    // The search runs in projected units, or in degrees without a projection.
    const int id = b.Id_Proyeccion != 0 ? b.Id_Proyeccion : Proyeccion;
    b.Id_Proyeccion = static_cast<uint16_t>(id);
    b.Prepara_Radio();
    std::unique_ptr<TProyeccionStock> proy;
    vector2D c = vector2D::XY(q.Lon_Grados(), q.Lat_Grados());
    if (id != 0) {
        proy = std::make_unique<TProyeccionStock>(static_cast<uint16_t>(id));
        if (proy->Es_Vacia() || !proy->Coord_a_Proy(q, c)) return false;
        // This search can write to the track: asking for another projection replaces the projected
        // position of all its points.
        Calcula_Proyectadas(id);
    }
    auto xy = [&](int i) {
        const TPuntVol& p = Puntos[i];
        return proy ? vector2D::XY(p.x_proy, p.y_proy)
                    : vector2D::XY(p.coord.Lon_Grados(), p.coord.Lat_Grados());
    };
    const bool con_rumbo = b.Rumbo_Referencia >= 0;
    bool visto_en_rumbo = false;
    // Within 30 units a point must go the reference way to be taken.
    auto admite = [&](double d2, int i) {
        // Distances here are squared, so 900 stands for 30 units. Farther points are accepted
        // without a look at their heading.
        if (!con_rumbo || d2 >= 900.0) return true;
        const bool en_rumbo = Diferencia_Rumbo(Rumbo_Punto(i), b.Rumbo_Referencia) < kPi / 2;
        if (en_rumbo) visto_en_rumbo = true;
        return en_rumbo;
    };

    // Both passes share this limit, so a segment must be strictly closer than the best vertex to
    // win.
    double mejor = b.Radio2;
    int vertice = -1;
    if (b.Flags & TBusquedaPuntoCercano::VERTICES) {
        for (int i = primero; i <= ultimo; ++i) {
            const vector2D p = xy(i);
            const double d2 = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
            if (d2 < mejor && admite(d2, i)) {
                mejor = d2;
                vertice = i;
            }
        }
    }
    int segmento = -1;
    double t_segmento = 0;
    const bool segmentos = (b.Flags & TBusquedaPuntoCercano::SEGMENTOS) ||
                           ((b.Flags & TBusquedaPuntoCercano::SEGMENTOS_SIN_VERTICE) && vertice < 0);
    // Legs of more than 1000 points are searched by vertex only.
    if (segmentos && ultimo - primero + 1 <= 1000) {
        for (int i = primero; i < ultimo; ++i) {
            const vector2D a = xy(i), e = xy(i + 1);
            // The box around the segment, widened by the best distance so far, rules out most of
            // the work cheaply; it tightens as better candidates turn up.
            const double r = std::sqrt(mejor);
            if (c.x < std::min(a.x, e.x) - r || c.x > std::max(a.x, e.x) + r ||
                c.y < std::min(a.y, e.y) - r || c.y > std::max(a.y, e.y) + r)
                continue;
            const double dx = e.x - a.x, dy = e.y - a.y, l2 = dx * dx + dy * dy;
            // t is the foot of the perpendicular, held to the ends of the segment. From (0,0) to
            // (10,0) with c = (4,3), t is 0.4 and d2 is 9. A segment of zero length uses its
            // start, which avoids dividing by 0.
            const double t = l2 > 0 ? std::clamp(((c.x - a.x) * dx + (c.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
            const double px = a.x + t * dx - c.x, py = a.y + t * dy - c.y;
            const double d2 = px * px + py * py;
            if (d2 < mejor && admite(d2, i)) {
                mejor = d2;
                segmento = i;
                t_segmento = t;
            }
        }
        if (segmento >= 0) vertice = -1;
    }
    if (con_rumbo) b.Rumbo_Coincide = visto_en_rumbo;
    if (vertice < 0 && segmento < 0) return false;
    b.Encontrado = true;
    // In a leg that starts at track point 50, track point 57 is reported as 7.
    b.Vertice = vertice >= 0 ? vertice - primero : -1;
    b.Segmento = segmento >= 0 ? segmento - primero : -1;

    const int base = vertice >= 0 ? vertice : segmento;
    double recorrido = Puntos[base].distancia;
    // The distance along a segment is measured to the found point, so Punto is filled in even when
    // only DISTANCIA was asked for.
    if (b.Flags & (TBusquedaPuntoCercano::PUNTO | TBusquedaPuntoCercano::DISTANCIA)) {
        if (vertice >= 0) {
            b.Punto = Puntos[vertice].coord;
        } else {
            const vector2D a = xy(segmento), e = xy(segmento + 1);
            const double x = a.x + t_segmento * (e.x - a.x), y = a.y + t_segmento * (e.y - a.y);
            if (proy)
                proy->Proy_a_Coord(x, y, b.Punto);
            else
                b.Punto.Grados_a_Coord(TPuntoGrados(x, y));
            // With 1200 at the segment start, 35 more to the found point and 1000 at the leg
            // start, the distance travelled comes to 235.
            recorrido += TPuntoCoord::Distancia(Puntos[segmento].coord, b.Punto, 1);
        }
        if (b.Flags & TBusquedaPuntoCercano::DISTANCIA)
            b.Distancia_Recorrida = static_cast<float>(recorrido - Puntos[primero].distancia);
    }
    if (b.Flags & TBusquedaPuntoCercano::DIRECCION) {
        // The course a look-ahead distance further along.
        int k = base;
        while (k < n - 1 && Puntos.Existe(k + 1) && Puntos[k].distancia < recorrido + b.Longitud_Rumbo) ++k;
        // The walk may go past the end of the leg. It stops on the first point at or beyond the
        // look-ahead distance, or where the points end, and the course is taken one point earlier.
        b.Rumbo = Rumbo_Punto(k > base ? k - 1 : base);
    }
    return true;
}
