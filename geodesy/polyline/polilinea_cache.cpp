// The projected-point cache of a polyline and the nearest vertex or segment search on it. The cache
// is rebuilt by painting (the user-interface thread) and by searching (the routing thread): its
// rebuild and its reads take a lock of a small shared table, chosen by the polyline's address, so
// that the element itself stays small.
#include <cmath>
#include <cstdint>

#include "base/threads/critical_section.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/proyeccion_handle.h"

// The address is only hashed, so two polylines may share a lock and wait for each other. The lock
// has to be re-entrant for its own thread: Busca_Cercano_Proy holds it while Proyecta takes it
// again.
const TCriticalSectionKVX& Cerrojo_Cache_Polilinea(const void* polilinea) {
    static TCriticalSectionKVX tabla[32];
    const uintptr_t a = reinterpret_cast<uintptr_t>(polilinea);
    // Address 0x1230 gives 0x123 ^ 0x4 = 0x127, which is 295, and 295 % 32 picks entry 7.
    return tabla[((a >> 4) ^ (a >> 10)) % 32];
}

// Clearing cache_fallida_ together with the id lets the next Proyecta retry a projection that
// failed before.
void TPolilineaCoords::Vacia_Cache() {
    TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
    cache_.Vacia();
    id_cache_ = 0;
    cache_fallida_ = 0;
    id_distancias_ = 0;
}

// Fills cache_ for projection id or, with grados, with plain degrees: longitude in x, latitude in
// y. The degree form is rebuilt on each call, the projected one only when the id or the point
// count differs.
bool TPolilineaCoords::Proyecta(uint16_t id, bool grados) {
    TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
    const int n = Num_Puntos();
    if (n == 0) return false;
    if (grados) {
        VectorQ<vector2Df> nueva(true);
        nueva.Reserva(n, true);
        for (int i = 0; i < n; ++i)
            *nueva.Anyade_Nuevo() = vector2Df(static_cast<float>(puntos_[i].Lon_Grados()),
                                              static_cast<float>(puntos_[i].Lat_Grados()));
        cache_.Intercambia(nueva);
        id_cache_ = id;
        cache_fallida_ = 0;
        id_distancias_ = 0;
        return true;
    }
    if (id == 0) return false;
    // A hit is judged by id and count alone, so coordinates changed in place need Vacia_Cache
    // first. A remembered failure answers false at once instead of projecting all the points again
    // at each paint.
    if (id_cache_ == id) {
        if (cache_fallida_) return false;
        if (cache_.Num_Elem() == n) return true;
    }
    VectorQ<vector2Df> nueva(true);
    nueva.Reserva(n, true);
    for (int i = 0; i < n; ++i) nueva.Anyade_Nuevo();
    if (distancias_) Vacia_Distancias_Tabla(distancias_->Num_Elem());
    longitud_ = 0;
    bool ok = true;
    TProyeccionStock h(id);
    for (int i = 0; i < n; ++i) {
        // p is a reference, so the repair below is written into the polyline itself. Going
        // forwards, a run of invalid points takes the last valid one before it; if points 0 and 1
        // are both invalid, neither is repaired and the projection fails.
        TPuntoCoord& p = puntos_[i];
        // An invalid point takes its neighbour's place, so that the line has no spike to nowhere.
        if (!p.Es_Valido() && n > 1) p = puntos_[i == 0 ? 1 : i - 1];
        double x = 0, y = 0;
        if (p.Es_Valido() && !h.Es_Vacia() && h.Coord_a_Proy(p, x, y, -1)) {
            nueva[i] = vector2Df(static_cast<float>(x), static_cast<float>(y));
        } else {
            // The placeholder only lets the loop go on: one failed point empties the whole cache
            // at the end.
            nueva[i] = vector2Df(-1, -1);
            ok = false;
        }
    }
    cache_.Intercambia(nueva);
    TPuntoCoord centro;
    if (!extremos_.Centro(centro)) {
        Recalcula_Extremos();
        if (!extremos_.Centro(centro)) ok = false;
    }
    // Legs of 100 and 50 give 0, 100, 150 in the table and 150 in longitud_. The sum runs in
    // double so that float rounding does not build up over many points. After a failure longitud_
    // stays 0.
    if (ok) {
        const bool tabla = distancias_ && distancias_->Num_Elem() == n;
        double l = 0;
        if (tabla) (*distancias_)[0] = 0;
        for (int i = 1; i < n; ++i) {
            l += TPuntoCoord::Distancia(puntos_[i - 1], puntos_[i], 2);
            if (tabla) (*distancias_)[i] = static_cast<float>(l);
        }
        longitud_ = static_cast<float>(l);
        if (tabla) id_distancias_ = id;
    }
    // Stored on failure too, since the early answer for a failed projection needs the id to match.
    id_cache_ = id;
    cache_fallida_ = ok ? 0 : 1;
    if (!ok) cache_.Vacia();
    return ok;
}

bool TPolilineaCoords::Get_Punto_2D(int i, vector2D& out, bool cache) const {
    if (cache) {
        TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
        // The bound is the cache's own count, so an emptied cache gives false even when the
        // polyline has points.
        if (i < 0 || i >= cache_.Num_Elem()) return false;
        out = vector2D::XY(cache_[i].x, cache_[i].y);
        return true;
    }
    if (i < 0 || i >= Num_Puntos()) return false;
    out = puntos_[i].Coord_a_Vector2D();
    return true;
}

bool TPolilineaCoords::Get_Punto_3D(int i, vector3D& out, bool cache) const {
    vector2D p;
    if (!Get_Punto_2D(i, p, cache)) return false;
    // The cache holds only x and y; the height comes from the original point of the same index.
    out = vector3D(p.x, p.y, puntos_[i].altura);
    return true;
}

// Derives the search limits from Radio. A radius of 10 becomes 10 * 180 * 4.897e-08, about
// 0.000088 degrees; Radio2 is the square of that, or of 10 itself when the projection is metric.
void TBusquedaPuntoCercano::Prepara_Radio() {
    if (Radio < 0) Radio = 10.0f;
    const float r180 = Radio * 180.0f;
    Radio_Grados = static_cast<float>(r180 * 4.897075172058318e-08);
    float trabajo = Radio_Grados;
    if (Id_Proyeccion != 0) {
        TProyeccionStock h(Id_Proyeccion);
        if (!h.Es_Vacia() && h.Es_Metrica()) trabajo = Radio;
    }
    Radio2 = trabajo * trabajo;
}

bool TPolilineaCoords::Busca_Cercano(const TPuntoCoord& p, TBusquedaPuntoCercano& b) {
    b.Encontrado = false;
    vector2D q;
    if (b.Id_Proyeccion != 0) {
        TProyeccionStock h(b.Id_Proyeccion);
        try {
            if (h.Es_Vacia() || !h.Coord_a_Proy(p, q.x, q.y, -1)) return false;
        } catch (...) {
            return false;
        }
    } else {
        q = vector2D::XY(p.Lon_Grados(), p.Lat_Grados());
    }
    // Busca_Cercano_Proy reads Radio2 and never computes it, so this has to run first; a direct
    // caller must do the same.
    b.Prepara_Radio();
    return Busca_Cercano_Proy(q, b);
}

namespace {
// A segment's distance to q when its box grown by the best distance holds q; -1 otherwise.
inline double Prueba_Segmento(const vector2D& q, const vector2D& a, const vector2D& c, double mejor, vector2D& pie) {
    const double x0 = a.x < c.x ? a.x : c.x, x1 = a.x < c.x ? c.x : a.x;
    const double y0 = a.y < c.y ? a.y : c.y, y1 = a.y < c.y ? c.y : a.y;
    // For a segment from (0, 0) to (10, 0) and mejor 2, a q at (5, 3) lies outside the grown box:
    // -1 is returned and pie is left as it was.
    if (q.x < x0 - mejor || q.x > x1 + mejor || q.y < y0 - mejor || q.y > y1 + mejor) return -1;
    return Distancia_Punto_Segmento(q, a, c, &pie);
}
}  // namespace

bool TPolilineaCoords::Busca_Cercano_Proy(const vector2D& q, TBusquedaPuntoCercano& b) {
    b.Encontrado = false;
    // Held to the end, because c points into cache_ and another thread's rebuild would swap that
    // storage away.
    TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
    const int n = Num_Puntos();
    const uint16_t id = b.Id_Proyeccion;
    if (id != 0 && !Proyecta(id, false)) return false;
    if (n == 0) return false;
    const bool en_cache = id != 0;
    const vector2Df* c = en_cache ? &cache_[0] : nullptr;
    auto punto = [&](int i) {
        return en_cache ? vector2D::XY(c[i].x, c[i].y) : puntos_[i].Coord_a_Vector2D();
    };
    float mejor2 = b.Radio2;
    b.Vertice = -1;
    bool hallado = false;
    if (b.Flags & TBusquedaPuntoCercano::VERTICES) {
        for (int i = 0; i < n; ++i) {
            const vector2D p = punto(i);
            const double dx = p.x - q.x, dy = p.y - q.y;
            const float d = static_cast<float>(dx * dx + dy * dy);
            // Starting from Radio2 makes the radius an exclusive limit, and the strict test keeps
            // the first of equally near vertices.
            if (d < mejor2) {
                mejor2 = d;
                b.Vertice = i;
                hallado = true;
            }
        }
    }
    // Vertices compare squared distances, segments plain ones. Starting from the best vertex, a
    // segment has to be nearer than it to win.
    double mejor = std::sqrt(static_cast<double>(mejor2));
    b.Segmento = -1;
    vector2D pie_mejor = vector2D::XY(0, 0);
    float altura_pie = 0;
    auto prueba = [&](int i, int j, int indice) {
        vector2D pie;
        const double d = Prueba_Segmento(q, punto(i), punto(j), mejor, pie);
        // The lower bound rejects the -1 of Prueba_Segmento, which would otherwise pass as the
        // best distance. A winning segment clears Vertice, so a hit sets just one of the two
        // indices.
        if (d < mejor && d >= -0.0001) {
            mejor = d;
            b.Segmento = indice;
            b.Vertice = -1;
            hallado = true;
            pie_mejor = pie;
            // The mean height of both ends, wherever the foot lies between them.
            altura_pie = (puntos_[i].altura + puntos_[j].altura) * 0.5f;
        }
    };
    const bool segmentos = (b.Flags & TBusquedaPuntoCercano::SEGMENTOS) ||
                           ((b.Flags & TBusquedaPuntoCercano::SEGMENTOS_SIN_VERTICE) && b.Vertice < 0);
    if (segmentos && en_cache) {
        // The grown-box test of every segment first, on the cached floats: most segments end here.
        for (int i = 0; i + 1 < n; ++i) {
            // Recomputed for each segment, as mejor shrinks with every hit and narrows the window.
            const double x0 = q.x - mejor, x1 = q.x + mejor, y0 = q.y - mejor, y1 = q.y + mejor;
            const double ax = c[i].x, bx = c[i + 1].x;
            if ((ax < x0 && bx < x0) || (ax > x1 && bx > x1)) continue;
            const double ay = c[i].y, by = c[i + 1].y;
            if ((ay < y0 && by < y0) || (ay > y1 && by > y1)) continue;
            prueba(i, i + 1, i);
        }
        if (!hallado && n > 1 && (Tipo_Polilinea == POLI_CERRADA || Tipo_Polilinea == POLI_AREA))
            prueba(n - 1, 0, n);
    } else if (segmentos) {
        for (int i = 0; i + 1 < n; ++i) prueba(i, i + 1, i);
        if (!hallado && n > 1 && (Tipo_Polilinea == POLI_CERRADA || Tipo_Polilinea == POLI_AREA))
            prueba(n - 1, 0, n);
    }
    const uint32_t informa = TBusquedaPuntoCercano::PUNTO | TBusquedaPuntoCercano::DISTANCIA;
    if (b.Segmento >= 0 && (b.Flags & informa)) {
        if (en_cache) {
            TProyeccionStock h(id);
            TPuntoCoord pc;
            if (h.Proy3D_a_Coord(vector3D(pie_mejor.x, pie_mejor.y, altura_pie), pc, -1)) {
                pc.altura = altura_pie;
                b.Punto = pc;
            }
        } else {
            b.Punto.Grados_a_Coord(TPuntoGrados(pie_mejor.x, pie_mejor.y, altura_pie));
        }
        if (b.Flags & TBusquedaPuntoCercano::DISTANCIA) {
            // The closing segment starts at the last point.
            const int inicio = b.Segmento < n ? b.Segmento : n - 1;
            Calcula_Distancias(id);
            b.Distancia_Recorrida =
                static_cast<float>(Distancia_Entre(0, inicio) + TPuntoCoord::Distancia(puntos_[inicio], b.Punto, 1));
        }
    } else if (b.Vertice >= 0 && (b.Flags & informa)) {
        b.Punto = puntos_[b.Vertice];
        if (b.Flags & TBusquedaPuntoCercano::DISTANCIA) {
            Calcula_Distancias(id);
            b.Distancia_Recorrida = static_cast<float>(Distancia_Entre(0, b.Vertice));
        }
    }
    if (hallado && (b.Flags & (informa | TBusquedaPuntoCercano::SEGMENTOS_SIN_VERTICE))) {
        if (b.Longitud_Rumbo > 1.0f) {
            b.Rumbo = Rumbo_Extremo(false, b.Longitud_Rumbo + b.Distancia_Recorrida);
        } else if (b.Segmento < 0) {
            b.Rumbo = -1.0f;
        } else {
            const int i = b.Segmento < n ? b.Segmento : n - 1;
            // With n = 5, segment 3 runs from point 3 to 4, and the closing segment, index 5, from
            // point 4 to 0.
            const int j = b.Segmento + 1 < n ? b.Segmento + 1 : 0;
            b.Rumbo = TPuntoCoord::Rumbo_a(puntos_[i], puntos_[j], false);
        }
    }
    b.Encontrado = hallado;
    return hallado;
}
