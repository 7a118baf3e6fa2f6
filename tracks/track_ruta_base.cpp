/*
 * Gives a line of waypoints neutral answers for the operations that concrete lines supply, and
 * implements the work they share: placing a position on the line and turning a distance back into
 * a position. A place is held as p, the leg index plus a fraction, and q, the distance from the
 * start. Both are read and written, so each call to Localiza_Posicion continues from the previous
 * result. Depending on Usa_Tramos, it either searches a window of legs for the nearest point or
 * advances from waypoint to waypoint.
 */
#include "tracks/track_ruta_base.h"

#include <atomic>
#include <cmath>

#include "base/services/servicios.h"
#include "geodesy/proyeccion_handle.h"
#include "geodesy/rect_coord.h"

namespace {

// Set by a call with a skip count; cleared once the position is far enough into the first leg of
// a window. Shared by every line, as the moving map and the radars expect.
std::atomic<bool> marca_salto{false};

}  // namespace

// Reads the shared mark only. A caller that passes its own atomic to Localiza_Posicion has to look
// at that one instead.
bool TTrackRutaBase::Marca_Salto() { return marca_salto.load(); }
void TTrackRutaBase::Reinicia_Marca_Salto() { marca_salto.store(false); }

TTrackRutaBase::TTrackRutaBase(int tipo, TElementoGPS* padre) : TBalizasBase(tipo, padre) {}

// Array delete to match the new[] in Get_Cache_Posicion; a null pointer is fine when no cache was
// ever requested.
TTrackRutaBase::~TTrackRutaBase() { delete[] caches_; }

void TTrackRutaBase::Vacia() { TBalizasBase::Vacia(); }

// ---- base behaviour of the line operations ------------------------------------------------------

int TTrackRutaBase::Num_Vertices() const { return 0; }
int TTrackRutaBase::Vertice_En_Tiempo(double, bool) { return -1; }
bool TTrackRutaBase::Existe_Vertice(int) const { return false; }
bool TTrackRutaBase::Retorna_Extremos_Campo(TEnumCampo, double&, double&, int, int, int) { return false; }
bool TTrackRutaBase::Sin_Tiempos() const { return true; }
void TTrackRutaBase::Tiempo_Local_Vertice(TTempsLocal& t, int) { t.Set_Nulo(); }
void TTrackRutaBase::Tiempo_UTC_Vertice(TTempsUTC& t, int) { t.Set_Nulo(); }
// Ignores the flag and passes on the UTC time, which is null with the base version of
// Tiempo_UTC_Vertice.
void TTrackRutaBase::Tiempo_Vertice(TTemps& t, bool, int i) {
    TTempsUTC u;
    Tiempo_UTC_Vertice(u, i);
    t = u;
}
float TTrackRutaBase::Distancia_Total() { return 0; }
float TTrackRutaBase::Distancia_Vertice(int) { return 0; }
// The leg number is ignored, so the vertex is taken as counted from the start of the whole line.
float TTrackRutaBase::Distancia_Vertice_Tramo(int, int vertice) { return Distancia_Vertice(vertice); }
void TTrackRutaBase::Nombre_Vertice(DString& texto, int) { texto = ""; }
int TTrackRutaBase::Icono_Vertice(int, int, bool& hallado) {
    hallado = false;
    return 0;
}
bool TTrackRutaBase::Tiene_Nombres() { return true; }
int TTrackRutaBase::Vertice_En_Distancia(double) { return -1; }
bool TTrackRutaBase::Vertice_A_Tramo(int, int&, int&) { return false; }
bool TTrackRutaBase::Retorna_Val_Campo_Vertice(TEnumCampo, int, int, TValCampo&, TParamsRetValCampo&) {
    return false;
}
bool TTrackRutaBase::Tiene_Alturas() { return true; }
void TTrackRutaBase::Recalcula() {}
const char* TTrackRutaBase::Texto_Fichero_Asociado() { return nullptr; }
void TTrackRutaBase::Fichero_Asociado(TStringNomFitx&) {}
bool TTrackRutaBase::Tiene_Camino() const { return false; }
TCaminoOnRoad* TTrackRutaBase::Get_Camino() { return nullptr; }
bool TTrackRutaBase::Es_Calculable() const { return false; }
bool TTrackRutaBase::Tiene_Geometria(int a, int b) const { return Es_Track(a, b) || Tiene_Camino(); }
bool TTrackRutaBase::Es_Track(int, int) const { return false; }
bool TTrackRutaBase::Tiempo_Camino(int, double, double, double&, double&) { return false; }
// Measured from waypoint 0, so the length of leg i is the value for i + 1 minus the value for i.
// Localiza_En_Tramos depends on that when it works out its limit.
float TTrackRutaBase::Distancia_Hasta_Baliza(int baliza) { return Distancia_Entre_Balizas(0, baliza); }
float TTrackRutaBase::Distancia_Entre_Balizas(int, int) { return 33.0f; }
float TTrackRutaBase::Distancia_Hasta_Final(int baliza) { return Distancia_Entre_Balizas(baliza, Num_Balizas() - 1); }
bool TTrackRutaBase::Pendientes(int, float, float, float, float, float&, float&, float&) { return false; }
// Chooses the search in Localiza_Posicion: true goes to Localiza_En_Tramos, false to
// Localiza_Recta.
bool TTrackRutaBase::Usa_Tramos() const { return true; }
bool TTrackRutaBase::Tramo_Con_Geometria(int) const { return true; }
bool TTrackRutaBase::Geometria_Siguiente_Baliza(float, float, void*, void*) { return false; }
bool TTrackRutaBase::Datos_Por_Tiempo(double, TDatosPorTiempo&) { return false; }
bool TTrackRutaBase::Nombre_Piloto(DString&) { return false; }
// Unlike the vertex times above, the argument is left untouched and not set to null, so the caller
// must initialise it.
void TTrackRutaBase::Tiempo_Marca_Anterior(TTempsUTC&) {}
void TTrackRutaBase::Tiempo_Marca_Siguiente(TTempsUTC&) {}

// ---- position caches ----------------------------------------------------------------------------

TCachePosicion* TTrackRutaBase::Get_Cache_Posicion(bool crear) {
    // Allocated on the first request with crear; until then callers without it get null and must
    // cope with that. The object keeps ownership of the array.
    if (!caches_ && crear) caches_ = new TCachePosicion[kNumCachesPosicion];
    return caches_;
}

// Marks the entries as empty but keeps the array, so pointers handed out earlier stay valid.
void TTrackRutaBase::Reset_Cache_Posicion() {
    if (!caches_) return;
    for (int i = 0; i < kNumCachesPosicion; ++i) caches_[i].estado = 0;
}

// ---- placing a position -------------------------------------------------------------------------

bool TTrackRutaBase::Direccion_Baliza(int a, TPuntoUTM& posicion, vector2D& direccion) {
    const int n = Num_Balizas();
    if (n < 2 || a < 0 || a >= n) return false;
    // The waypoint's own zone becomes the reference. Neighbours are moved into it before
    // subtracting, since eastings from different UTM zones are not comparable.
    TPuntoCoord::Coord_a_UTM(GetBaliza(a)->coord, posicion, -1);
    char zona[2];
    posicion.Get_Par_Zona(zona);
    auto utm = [&](int i) {
        TPuntoUTM u;
        TPuntoCoord::Coord_a_UTM(GetBaliza(i)->coord, u, -1);
        u.Cambia_Zona(zona);
        return vector2D::XY(u.x, u.y);
    };
    const vector2D pa = vector2D::XY(posicion.x, posicion.y);
    if (a > 0 && a < n - 1) {
        vector2D d1 = pa - utm(a - 1);
        vector2D d2 = pa - utm(a + 1);
        const double m1 = d1.Modulo(), m2 = d2.Modulo();
        if (m1 > 0 && m2 > 0) {
            // The sum of the unit vectors from both neighbours lies along the bisector of the
            // bend. On a nearly straight line they cancel and the direction turns to noise; the
            // 0.01 limit, a length of 0.1, rejects bends below roughly 6 degrees. Only the
            // direction of the result counts, as its length varies.
            const vector2D s = d1 / m1 + d2 / m2;
            if (s.Modulo2() >= 0.01) {
                direccion = s;
                return true;
            }
        }
    }
    // End waypoints have one neighbour, and nearly straight ones no usable bisector, so the
    // perpendicular to one adjoining leg serves instead.
    const vector2D v = pa - utm(a == 0 ? 1 : a - 1);
    direccion = v.Perpendicular();
    return true;
}

bool TTrackRutaBase::Localiza_Posicion(float& p, float& q, const TPuntoCoord& posicion, uint8_t& encontrado,
                                       TPuntoCoord& cercano, int proyeccion, bool recto, float& direccion,
                                       int ventana, float radio, int salto, std::atomic<bool>* marca) {
    // Returns before any output is written, so p, q and encontrado keep the caller's values.
    if (Num_Balizas() == 0) return false;
    if (Usa_Tramos())
        return Localiza_En_Tramos(p, q, posicion, encontrado, cercano, proyeccion, recto, direccion, ventana, radio,
                                  salto, marca ? *marca : marca_salto);
    return Localiza_Recta(p, q, posicion, encontrado, cercano, salto);
}

// Takes the nearest hit among the legs of the window. encontrado is set on a hit but never cleared
// here, so the caller has to zero it first.
bool TTrackRutaBase::Localiza_En_Tramos(float& p, float& q, const TPuntoCoord& posicion, uint8_t& encontrado,
                                        TPuntoCoord& cercano, int proyeccion, bool recto, float& direccion,
                                        int ventana, float radio, int salto, std::atomic<bool>& marca) {
    const int n = Num_Balizas();
    const double r = radio < 0 ? 10000.0 : radio;
    if (salto != 0) marca.store(true);
    // A negative p means not yet on the line: the search starts at leg 0 and the skip is not
    // added. Otherwise p = 2.5 with salto = 1 starts at leg 3.
    const int v = p < 0 ? 0 : static_cast<int>(static_cast<float>(salto) + p);
    // w is the exclusive end of the window. From v = 3, ventana 0 looks at leg 3 only and 1 at
    // legs 3 to 5; above 2000 it is an absolute end, so 2008 stops before leg 8. Other values, or
    // an end past the line, search up to the last index.
    int w = n;
    if (ventana == 0) {
        if (v + 1 < n) w = v + 1;
    } else if (ventana == 1) {
        if (v + 3 < n) w = v + 3;
    } else if (ventana > 2000) {
        if (ventana - 2000 < n) w = ventana - 2000;
    }
    // Kept apart because direccion is overwritten at every hit, while later legs must still be
    // compared with the course the caller gave.
    const float direccion_inicial = direccion;
    const double avance = std::fabs(static_cast<double>(direccion_inicial) + 2.0) < static_cast<double>(0.1f) ? 0 : 100;
    // At -1 the holding back at the start of a leg is switched off, which is what a nonzero
    // OffRoadOnRoadMode does.
    int umbral = -1;
    if (Config_LeeInt("TiempoReal", "OffRoadOnRoadMode", 0) == 0)
        umbral = Config_LeeInt("Tracks", "MaximumAdvanceDistanceToChangeWPT2", 50);

    // With a known course, the first pass accepts only legs whose direction agrees; the second,
    // without that condition, runs only if the first hit nothing. A negative course goes straight
    // to the second.
    for (int pase = direccion_inicial >= 0 ? 0 : 1; pase < 2; ++pase) {
        const bool con_direccion = pase == 0;
        double mejor = -1;
        bool hallado = false;
        for (int i = v; i < w; ++i) {
            if (!Tramo_Con_Geometria(i)) {
                // A leg without geometry counts only as the last one in the window and only with
                // recto; the distance is then taken to the waypoint where it starts.
                if (i != w - 1 || !recto) continue;
                const double d = TPuntoCoord::Distancia(posicion, GetBaliza(i)->coord, 1);
                if (d - 0.1 < mejor || d < 20) {
                    p = static_cast<float>(i);
                    mejor = d;
                }
                continue;
            }
            TBusquedaPuntoCercano b;
            b.Flags = TBusquedaPuntoCercano::VERTICES | TBusquedaPuntoCercano::SEGMENTOS |
                      TBusquedaPuntoCercano::PUNTO | TBusquedaPuntoCercano::DISTANCIA |
                      TBusquedaPuntoCercano::DIRECCION;
            b.Radio = static_cast<float>(r);
            b.Longitud_Rumbo = static_cast<float>(avance);
            b.Id_Proyeccion = static_cast<uint16_t>(proyeccion);
            b.Rumbo_Referencia = con_direccion ? direccion_inicial : -1.0f;
            if (!Busca_Cercano_Tramo(i, posicion, b) || !b.Encontrado) continue;
            if (con_direccion && !b.Rumbo_Coincide) continue;
            const double D = Distancia_Hasta_Baliza(i);
            float candidato = static_cast<float>(i) + 0.5f;
            if (umbral >= 0 && i + 1 < n) {
                // The switch to a new leg is delayed until the position is a quarter of the leg
                // in, at most umbral. With umbral 50 and a leg of 120 the limit is 30: at 20 into
                // leg 3, p is 2.5 and still names leg 2; at 35 it is 3.5.
                const double limite = std::min(static_cast<double>(umbral), (Distancia_Hasta_Baliza(i + 1) - D) / 4);
                // While the mark is set there is no holding back, otherwise a skip to leg 3 would
                // be undone by falling back to 2.5. Getting past the limit on the first leg of the
                // window clears it.
                if (!marca.load() && b.Distancia_Recorrida < limite) candidato = static_cast<float>(i) - 0.5f;
                if (i == v && b.Distancia_Recorrida >= limite) marca.store(false);
            }
            const double d = TPuntoCoord::Distancia(posicion, b.Punto, 1);
            // Strictly closer, so of two legs equally near the earlier one stays.
            if (mejor >= 0 && !(d < mejor)) continue;
            mejor = d;
            hallado = true;
            encontrado = 1;
            p = candidato;
            q = static_cast<float>(D + b.Distancia_Recorrida);
            cercano = b.Punto;
            direccion = b.Rumbo;
        }
        if (hallado) break;
    }
    // Tells whether the leg differs from the starting one, not whether something was found: a hit
    // on the same leg returns false. Use encontrado for that.
    return static_cast<int>(p) != v;
}

// Follows the route from p and tests waypoints by distance; modo decides when one counts as
// reached. Unlike the search by legs, it clears encontrado itself and returns whether it found a
// place.
bool TTrackRutaBase::Localiza_Recta(float& p, float& q, const TPuntoCoord& posicion, uint8_t& encontrado,
                                    TPuntoCoord& cercano, int salto) {
    const int n = Num_Balizas();
    const int modo = Config_LeeInt("Rutas", "Algoritmo_Rutas", 0);
    const double radio_defecto = Config_LeeDouble("Rutas", "Radio_Default_Balizas_Ruta", 50);
    auto dist = [&](int i) { return TPuntoCoord::Distancia(posicion, GetBaliza(i)->coord, 1); };

    p += static_cast<float>(salto);
    bool hallado = false;
    encontrado = 0;
    // floor, not a cast, because p may be negative: -1.5 + 1 must give -1, which the range check
    // rejects, and not 0.
    const int siguiente = static_cast<int>(std::floor(p + 1));
    double R = siguiente >= 0 && siguiente < n ? GetBaliza(siguiente)->Radio_Proximidad() : 0;
    // The waypoint's own radius comes first, then the configured one, and 400 if that is also
    // practically zero.
    if (R < 0.01) R = radio_defecto;
    if (R < 0.01) R = 400;

    // Not on the route yet: it is entered only within the radius of waypoint 0. The 0.001 puts p
    // just past the waypoint while its integer part stays 0.
    if (p < 0) {
        if (dist(0) < R) {
            p = q = 0.001f;
            hallado = true;
        } else {
            p = q = -1;
        }
    }
    if (modo == 2 || modo == 4 || modo == 5) {
        int g = -1;
        double dg = 0;
        for (int i = 0; i < n; ++i) {
            const double d = dist(i);
            if (g < 0 || d < dg) {
                g = i;
                dg = d;
            }
        }
        const double limite = modo == 2 ? 0.1 * radio_defecto : radio_defecto;
        // Jumps to leg g - 1 so that g becomes the next target; the current and next waypoints are
        // left to the normal advance. Modo 2 may also jump back but needs a tenth of the radius, 5
        // for the default 50; the others never lower p.
        if (g > 0 && dg < limite && g != static_cast<int>(p) && g != static_cast<int>(std::floor(p + 1)))
            p = modo == 2 ? static_cast<float>(g - 1) : std::max(p, static_cast<float>(g - 1));
    }
    // Tested after the jump, which may have put a position on the route that had not entered at
    // waypoint 0.
    if (p < 0) {
        encontrado = hallado ? 1 : 0;
        return hallado;
    }
    const int F = static_cast<int>(p);
    // From the last waypoint on there is no leg ahead, so p and q stay as they are.
    if (F >= n - 1) {
        if (hallado) encontrado = 1;
        return hallado;
    }
    const int T = modo == 5 ? F : F + 1;
    const double d = dist(T);
    int j = F;
    bool avanza = true;
    if (d < R) {
        if (modo == 0 || modo == 4) {
            p = static_cast<float>(T) + 0.001f;
            hallado = true;
            avanza = false;
        } else if (modo == 1 || modo == 2) {
            TPuntoUTM ut;
            vector2D dir;
            bool cruza = d < 20;
            if (!cruza && T >= 1 && Direccion_Baliza(T, ut, dir)) {
                char zona[2];
                ut.Get_Par_Zona(zona);
                auto lado = [&](const TPuntoCoord& c) {
                    TPuntoUTM u;
                    TPuntoCoord::Coord_a_UTM(c, u, -1);
                    u.Cambia_Zona(zona);
                    return vector2D::Producto_Escalar(vector2D::XY(u.x - ut.x, u.y - ut.y), dir) < -1e-9;
                };
                cruza = lado(GetBaliza(T - 1)->coord) != lado(posicion);
            }
            if (cruza) {
                p = static_cast<float>(T) + 0.001f;
                q = Distancia_Hasta_Baliza(T);
                hallado = true;
                // j now equals T, so the code below places the position on the leg that starts at
                // the waypoint just passed.
                j = F + 1;
            }
        }
    } else if (modo == 5 && p > static_cast<float>(F)) {
        p = static_cast<float>(T) + 0.001f;
        hallado = true;
        avanza = false;
    }
    // The leg's real geometry is preferred; without a hit within 1000 the progress is estimated
    // from distances alone.
    if (avanza) {
        bool en_camino = false;
        if (Tramo_Con_Geometria(j)) {
            TBusquedaPuntoCercano b;
            b.Flags = TBusquedaPuntoCercano::SEGMENTOS | TBusquedaPuntoCercano::PUNTO | TBusquedaPuntoCercano::DISTANCIA;
            b.Radio = 1000;
            if (Busca_Cercano_Tramo(j, posicion, b) && b.Encontrado && (b.Vertice >= 0 || b.Segmento >= 0)) {
                p = static_cast<float>(j) + 0.5f;
                q = static_cast<float>(Distancia_Hasta_Baliza(j) + b.Distancia_Recorrida);
                hallado = true;
                en_camino = true;
            }
        }
        if (!en_camino) {
            const double L = Distancia_Entre_Balizas(j, T);
            // Progress is the leg length minus what remains: L = 1000 and d = 300 give K = 700 and
            // p = j + 0.7001. Further from T than the leg is long counts as 0. This estimate does
            // not set hallado.
            double K = L - d;
            if (K < 0) K = 0;
            p = static_cast<float>(j + (L > 0.001 ? K / L : 0) + 0.0001);
            q = static_cast<float>(Distancia_Hasta_Baliza(j) + K);
        }
    }
    // The nearest point on the straight leg j-T.
    if (p >= 0 && j >= 0 && j < n && T >= 0 && T < n) {
        TProyeccion proy;
        if (proy.Set_Tipo(2)) {
            // One zone, taken from the position, serves all three points, so that their
            // coordinates can be subtracted.
            proy.Set_Zona_Punto(posicion);
            vector2D x, a, b;
            if (proy.Coord_a_Proy(posicion, x) && proy.Coord_a_Proy(GetBaliza(j)->coord, a) &&
                proy.Coord_a_Proy(GetBaliza(T)->coord, b)) {
                const vector2D ab = b - a;
                // A leg of zero length, as when j equals T, would divide by zero; t = 0 gives the
                // waypoint itself. The clamp below keeps the foot point between the two ends.
                double t = ab.Modulo2() > 0 ? vector2D::Producto_Escalar(x - a, ab) / ab.Modulo2() : 0;
                if (t < 0) t = 0;
                if (t > 1) t = 1;
                const vector2D c = a + ab * t;
                TPuntoCoord pc;
                if (vector2D::Distancia(c, x) > 0.000001 && proy.Proy_a_Coord(c, pc)) {
                    // The projection works on x and y only, so the altitude is carried over before
                    // cercano is replaced.
                    pc.altura = cercano.altura;
                    cercano = pc;
                }
            }
        }
    }
    // cercano, p and q may hold an estimate even when this stays 0.
    if (hallado) encontrado = 1;
    return hallado;
}

// ---- positions along the line -------------------------------------------------------------------

const TPuntoCoord* TTrackRutaBase::Coord_Vertice(int i) {
    // On a track the index is used directly. Otherwise it is split into waypoint b and offset v: 0
    // is the waypoint, 1 the first point of its polyline. The pointer leads into the line's own
    // data, so it must not outlive a change to the line.
    if (Es_Track(0, 0)) return CoordPtr(i);
    int b, v;
    if (!Vertice_A_Tramo(i, b, v) || b < 0 || b >= Num_Balizas()) return nullptr;
    TBaliza* w = GetBaliza(b);
    if (v == 0) return &w->coord;
    if (!w->polilinea || v - 1 >= w->polilinea->Num_Puntos()) return nullptr;
    return &w->polilinea->Punto(v - 1);
}

bool TTrackRutaBase::Posicion_En_Distancia(double distancia, TPuntoCoord& posicion, float& rumbo) {
    const int n = Num_Vertices();
    if (n < 2 || distancia < 0 || distancia > Distancia_Total()) return false;
    int k = Vertice_En_Distancia(distancia);
    // k is the end of the segment that contains the distance. At distance 0, or when no vertex is
    // reported, the first segment is used, so k - 1 stays valid.
    if (k < 1) k = 1;
    if (k >= n) return false;
    const TPuntoCoord* a = Coord_Vertice(k - 1);
    const TPuntoCoord* b = Coord_Vertice(k);
    if (!a || !b) return false;
    const double da = Distancia_Vertice(k - 1);
    const double db = Distancia_Vertice(k);
    // Vertices at the same distance would divide by zero; the start of the segment is taken then.
    double t = db > da ? (distancia - da) / (db - da) : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    // In doubles: the float interpolation of the position words is a metre off.
    posicion.lon = static_cast<int32_t>(std::lround(a->lon + (static_cast<double>(b->lon) - a->lon) * t));
    // Widening before the subtraction also keeps the difference of two 32-bit words from
    // overflowing.
    posicion.lat = static_cast<int32_t>(std::lround(a->lat + (static_cast<double>(b->lat) - a->lat) * t));
    posicion.altura = static_cast<float>(a->altura + (static_cast<double>(b->altura) - a->altura) * t);
    const float r = TPuntoCoord::Rumbo_a(*a, *b, false);
    // A negative course means none could be given; rumbo then keeps the caller's value.
    if (r >= 0) rumbo = r;
    return true;
}
