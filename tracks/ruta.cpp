// The route element: its points and legs, lengths, area and altitudes, fields and edits.
#include "tracks/ruta.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "base/services/servicios.h"
#include "platform/clock.h"
#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/rect_coord.h"
#include "settings/config/config.h"
#include "settings/fields/campos.h"
#include "tracks/camino_onroad.h"
#include "tracks/vol_gps.h"
#include "viewer/view/alt_server.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFactorUTM = 0.99920016;

// Holds a plain pointer that nothing here ever deletes, so whoever registers the writer keeps it
// alive for as long as it stays registered. It is null until the first Set_Escritor_GPX_Ruta call,
// so readers of Escritor_GPX_Ruta must be ready for null.
std::atomic<IEscritorGPXRuta*> g_escritor_gpx{nullptr};

// Altitudes under -999 stand for "not read" and count as 0, so one unread point cannot drag a
// minimum down to the marker value.
double Altura_Leida(float a) { return a < -999.0f ? 0.0 : a; }

}  // namespace

void Set_Escritor_GPX_Ruta(IEscritorGPXRuta* e) { g_escritor_gpx.store(e); }
IEscritorGPXRuta* Escritor_GPX_Ruta() { return g_escritor_gpx.load(); }

// ---- life -------------------------------------------------------------------------------------------

TRuta::TRuta(TElementoGPS* padre) : TTrackRutaBase(TOG_Ruta, padre) {
    color = TColorIG(static_cast<uint32_t>(Config_LeeInt("Colores", "Rutas", 0xff0000)));
    flags |= bNuevo;
}

// The route owns both the cached whole-route polyline and the on-road record. The geometry of the
// single legs hangs from the points, not from here.
TRuta::~TRuta() {
    delete polilinea;
    polilinea = nullptr;
    delete camino;
    camino = nullptr;
}

void TRuta::Vacia() {
    // The on-road records are indexed by point position, so they mean nothing once the points are
    // gone and go with them.
    TTrackRutaBase::Vacia();
    delete camino;
    camino = nullptr;
}

// Takes ownership of c and deletes the record held before; null just drops it. The equality test
// matters: without it, setting the same record again would delete it and keep a dangling pointer.
void TRuta::Set_Camino(TCaminoOnRoad* c) {
    if (c == camino) return;
    delete camino;
    camino = c;
}

// ---- legs -------------------------------------------------------------------------------------------

// Length of the leg from point i to point i+1: the on-road record's length with a path, else the
// straight distance; a longer road geometry replaces it.
float TRuta::Longitud_Tramo(int i) {
    const int n = Num_Balizas();
    if (i < 0 || i + 1 >= n) return 0;
    float d;
    // With an on-road path, a leg without a record starts from 0 and not from the straight
    // distance, so only its geometry can give it a length.
    if (camino)
        d = camino->Existe(i) ? (*camino)[i].longitud : 0.0f;
    else
        d = static_cast<float>(TPuntoCoord::Distancia(GetBaliza(i)->coord, GetBaliza(i + 1)->coord, 1));
    const TPolilineaCoords* g = GetBaliza(i)->polilinea;
    // Only a longer geometry wins. With a straight distance of 400, a geometry of 520 gives 520,
    // while one of 390 leaves 400.
    if (g && g->Longitud() > d) d = g->Longitud();
    return d;
}

// Sums the legs that start at points a to b-1, after clamping both ends to the route. An empty
// route, or a not below b, gives 0. The sum runs in double and is narrowed only at the end, so
// rounding does not build up leg by leg.
float TRuta::Distancia_Entre_Balizas(int a, int b) {
    const int n = Num_Balizas();
    if (a < 0) a = 0;
    if (b > n - 1) b = n - 1;
    double s = 0;
    for (int i = a; i < b; ++i) s += Longitud_Tramo(i);
    return static_cast<float>(s);
}

float TRuta::Distancia_Total() { return Distancia_Entre_Balizas(0, Num_Balizas() - 1); }

// Vertices are numbered along the route: each point counts as one, followed by the points of the
// geometry it holds. Vertice_A_Tramo and Vertice_En_Distancia rely on this same count of 1 +
// Num_Puntos per point, so the three must change together.
int TRuta::Num_Vertices() const {
    int s = 0;
    for (int i = 0; i < Num_Balizas(); ++i) {
        const TPolilineaCoords* g = GetBaliza(i)->polilinea;
        s += 1 + (g ? g->Num_Puntos() : 0);
    }
    return s;
}

// Turns a route-wide vertex number into a point and a position within its leg, where 0 is the
// point itself and k is geometry point k-1. If point 0 holds 3 geometry points, v = 2 gives (0, 2)
// and v = 4 gives (1, 0). On failure both outputs are 0, which is also a valid answer, so callers
// must test the return value.
bool TRuta::Vertice_A_Tramo(int v, int& baliza, int& vertice) {
    baliza = 0;
    vertice = 0;
    if (v < 0) return false;
    for (int i = 0; i < Num_Balizas(); ++i) {
        const TPolilineaCoords* g = GetBaliza(i)->polilinea;
        const int k = 1 + (g ? g->Num_Puntos() : 0);
        if (v < k) {
            baliza = i;
            vertice = v;
            return true;
        }
        v -= k;
    }
    return false;
}

float TRuta::Distancia_Vertice_Tramo(int baliza, int vertice) {
    // Starts from the full lengths of the earlier legs, then adds the stretch along this leg's
    // geometry. The -1 undoes the shift by which vertex 0 is the point itself.
    double d = Distancia_Entre_Balizas(0, baliza);
    if (baliza >= 0 && baliza < Num_Balizas() && vertice > 0) {
        const TPolilineaCoords* g = GetBaliza(baliza)->polilinea;
        if (g && vertice - 1 < g->Num_Puntos()) d += g->Distancia_Entre(0, vertice - 1);
    }
    return static_cast<float>(d);
}

float TRuta::Distancia_Vertice(int i) {
    int b, v;
    if (!Vertice_A_Tramo(i, b, v)) return 0;
    return Distancia_Vertice_Tramo(b, v);
}

// Finds the first vertex lying beyond the given distance. With three points, no geometry and legs
// of 100 and 200, a distance of 150 passes leg 0 (base becomes 1) and ends in leg 1, giving vertex
// 2. A negative distance gives 0, and one at or past the end gives the last vertex, which is -1
// for an empty route.
int TRuta::Vertice_En_Distancia(double distancia) {
    if (distancia < 0) return 0;
    const int total = Num_Vertices();
    if (distancia >= Distancia_Total()) return total - 1;
    int base = 0;
    double antes = 0;
    for (int i = 0; i + 1 < Num_Balizas(); ++i) {
        const TPolilineaCoords* g = GetBaliza(i)->polilinea;
        const double l = Longitud_Tramo(i);
        if (distancia < antes + l) {
            const double resto = distancia - antes;
            if (g) {
                for (int k = 0; k < g->Num_Puntos(); ++k)
                    if (g->Distancia_Entre(0, k) > resto) return base + 1 + k;
            }
            // This is the vertex of the next point. A leg with geometry also gets here when its
            // length comes from the record or the straight distance and exceeds what the geometry
            // itself covers.
            return base + 1 + (g ? g->Num_Puntos() : 0);
        }
        antes += l;
        base += 1 + (g ? g->Num_Puntos() : 0);
    }
    // The total compared above is a float while the legs are added here in double, so a distance
    // just short of the end can slip past the loop. Callers must be ready for -1.
    return -1;
}

// Only vertices that are route points carry a name; geometry vertices and numbers out of range
// give an empty text.
void TRuta::Nombre_Vertice(DString& texto, int i) {
    int b, v;
    if (Vertice_A_Tramo(i, b, v) && v == 0)
        texto = GetBaliza(b)->GetSubString(TBaliza::TEXTO_NOMBRE);
    else
        texto = "";
}

int TRuta::Icono_Vertice(int i, int, bool& hallado) {
    int b, v;
    hallado = false;
    if (!Vertice_A_Tramo(i, b, v)) return 0;
    int indice = 0;
    TStringNomFitx f;
    // Unlike the name, the icon is given for each vertex of a leg: a geometry vertex answers with
    // the icon of the point that starts its leg.
    GetBaliza(b)->GetIcon(indice, f);
    hallado = true;
    return indice;
}

bool TRuta::Retorna_Val_Campo_Vertice(TEnumCampo campo, int baliza, int vertice, TValCampo& valor,
                                      TParamsRetValCampo& p) {
    if (baliza < 0 || baliza >= Num_Balizas()) return false;
    // A geometry vertex has no field but its altitude (6), and a value below -9990 reads as 0.
    // Vertex 0 is the point itself and takes the full route through Retorna_Val_Campo_Baliza.
    if (vertice > 0) {
        const TPolilineaCoords* g = GetBaliza(baliza)->polilinea;
        if (campo == 6 && g && vertice - 1 < g->Num_Puntos()) {
            const float a = g->Punto(vertice - 1).altura;
            valor.SetDouble(a < -9990.0f ? 0.0 : a);
            return true;
        }
        return false;
    }
    return Retorna_Val_Campo_Baliza(campo, baliza, valor, p);
}

bool TRuta::Tiene_Alturas() { return camino == nullptr; }

// Only the first point is looked at, so a route whose geometry starts at a later leg answers
// false. Tramo_Con_Geometria is the test for a single leg.
bool TRuta::Usa_Tramos() const { return Num_Balizas() > 0 && GetBaliza(0)->polilinea != nullptr; }

bool TRuta::Tramo_Con_Geometria(int baliza) const {
    return baliza >= 0 && baliza < Num_Balizas() && GetBaliza(baliza)->polilinea != nullptr;
}

bool TRuta::Busca_Cercano_Tramo(int tramo, const TPuntoCoord& p, TBusquedaPuntoCercano& b) {
    if (!Tramo_Con_Geometria(tramo)) {
        // Cleared explicitly so that a search object used before does not keep an earlier hit.
        b.Encontrado = false;
        return false;
    }
    return GetBaliza(tramo)->polilinea->Busca_Cercano(p, b);
}

bool TRuta::Tiempo_Camino(int vertice, double tiempo, double distancia, double& tiempo_total,
                          double& distancia_total) {
    // vertice: record a; tiempo: a given speed; distancia: the remaining distance of record a.
    tiempo_total = 0;
    distancia_total = 0;
    if (!camino || !camino->Existe(vertice)) return false;
    // The parameter named tiempo is used as a speed. When positive it replaces the recorded times
    // of the later legs and the recorded speed of the current one; at zero or below the records'
    // own values apply.
    const double v = tiempo;
    // Later records count whole, while the current one counts only through distancia, added after
    // the loop. With a speed of 20, a remaining 500 and one later leg of 1000, the result is
    // 1000/20 + 500/20 = 75 in time and 1500 in distance.
    for (int i = vertice + 1; i < camino->Num(); ++i) {
        if (!camino->Existe(i)) continue;
        const TPuntRutaOnRoad& r = (*camino)[i];
        tiempo_total += v > 0 ? r.longitud / v : r.tiempo;
        distancia_total += r.longitud;
    }
    const double va = v > 0 ? v : (*camino)[vertice].velocidad;
    // Without any positive speed the remaining stretch adds no time, though its distance is still
    // added below.
    if (va > 0) tiempo_total += distancia / va;
    distancia_total += distancia;
    return true;
}

// ---- times --------------------------------------------------------------------------------------------

void TRuta::Tiempo_Inicio(TTempsUTC& t) {
    if (Num_Balizas() == 0)
        t.Set_Nulo();
    else
        t.Set_Segundos1970(GetBaliza(0)->tiempo);
}

void TRuta::Tiempo_Final(TTempsUTC& t) {
    if (Num_Balizas() == 0)
        t.Set_Nulo();
    else
        t.Set_Segundos1970(GetBaliza(Num_Balizas() - 1)->tiempo);
}

void TRuta::Tiempo_UTC_Vertice(TTempsUTC& t, int i) {
    int b, v;
    // A time below 1 second since 1970 counts as unset. Geometry vertices have no time of their
    // own and give a null time as well.
    if (Vertice_A_Tramo(i, b, v) && v == 0 && GetBaliza(b)->tiempo >= 1.0)
        t.Set_Segundos1970(GetBaliza(b)->tiempo);
    else
        t.Set_Nulo();
}

// Finds the first leg whose times enclose t and moves t to 10 seconds before that leg's start.
// With points at 0, 100 and 200, t = 150 becomes 90; a second call finds the first leg and leaves
// t alone. A time outside all legs is also left unchanged.
void TRuta::Tiempo_Marca_Anterior(TTempsUTC& t) {
    const double u = t.Segundos1970();
    for (int i = 0; i + 1 < Num_Balizas(); ++i) {
        if (GetBaliza(i)->tiempo <= u && GetBaliza(i + 1)->tiempo >= u) {
            if (i == 0) return;
            t.Set_Segundos1970(GetBaliza(i)->tiempo - 10.0);
            return;
        }
    }
}

void TRuta::Tiempo_Marca_Siguiente(TTempsUTC& t) {
    const double u = t.Segundos1970();
    for (int i = 0; i + 1 < Num_Balizas(); ++i) {
        if (GetBaliza(i)->tiempo <= u && GetBaliza(i + 1)->tiempo >= u) {
            t.Set_Segundos1970(GetBaliza(i + 1)->tiempo);
            return;
        }
    }
}

// Places a moving object on the route at time t, assuming an even pace over the leg that holds t.
// With leg times of 100 and 200, t = 125 and a geometry of 800, f is 0.25, the position lies 200
// along the leg and the speed is 8. The fields of d are written only when the result is true.
bool TRuta::Datos_Por_Tiempo(double t, TDatosPorTiempo& d) {
    // Below this a leg's times give no pace to drive it at.
    constexpr double kTramoMinimo = 0.1;
    const int n = Num_Balizas();
    for (int i = 0; i + 1 < n; ++i) {
        const double t0 = GetBaliza(i)->tiempo, t1 = GetBaliza(i + 1)->tiempo;
        // Both ends are inclusive, so a time exactly on a shared point belongs to the earlier leg.
        if (t < t0 || t > t1) continue;
        TPolilineaCoords* g = GetBaliza(i)->polilinea;
        const double dt = t1 - t0;
        // The first leg that holds t decides: if it lacks a usable geometry or lasts too little,
        // the search ends and no later leg is tried.
        if (!g || g->Num_Puntos() < 2 || dt < kTramoMinimo) return false;
        const int k = g->Num_Puntos();
        double largo = 0;
        // The length is measured anew over the vertices and not taken from Longitud_Tramo, because
        // f must be a fraction of the geometry the position is looked up on.
        for (int j = 1; j < k; ++j) largo += TPuntoCoord::Distancia(g->Punto(j - 1), g->Punto(j), 1);
        const double f = std::clamp((t - t0) / dt, 0.0, 1.0);
        // The neighbours that smooth the heading across a point: the previous leg's last but one
        // vertex and the next leg's second.
        const TPolilineaCoords* previa = i > 0 ? GetBaliza(i - 1)->polilinea : nullptr;
        const TPolilineaCoords* siguiente = GetBaliza(i + 1)->polilinea;
        const TPuntoCoord* antes =
            previa && previa->Num_Puntos() >= 2 ? &previa->Punto(previa->Num_Puntos() - 2) : nullptr;
        const TPuntoCoord* despues = siguiente && siguiente->Num_Puntos() >= 2 ? &siguiente->Punto(1) : nullptr;
        float rumbo = 0;
        TPuntoCoord p;
        // The table of distances is in floats: the leg's very end may lie a hair beyond it.
        if (!g->Punto_Rumbo_a_Distancia(f * largo, p, rumbo, antes, despues)) {
            p = g->Punto(k - 1);
            rumbo = TPuntoCoord::Rumbo_a(g->Punto(k - 2), p, false);
        }
        d.posicion = p;
        d.rumbo = rumbo;
        d.interpolado = 1;
        d.tras_final = 0;
        // Distance from the route's start: the full earlier legs plus the share of this one
        // already covered.
        d.distancia = static_cast<float>(Distancia_Entre_Balizas(0, i) + f * largo);
        d.altitud1 = d.altitud2 = p.altura;
        d.velocidad = dt > 0.001 ? static_cast<float>(largo / dt) : 0.0f;
        d.alabeo = 0;
        d.valor_campo = 0;
        d.adjuntos = nullptr;
        d.tiempo_en_tramo = t - t0;
        return true;
    }
    return false;
}

// Chains the times from inicio on: each point gets the time of the one before plus the recorded
// time of the leg between them. From 1000 with legs of 60 and 30 the points get 1000, 1060 and
// 1090. A leg without a record takes 0, so its two ends share one time.
void TRuta::Asigna_Tiempos_OnRoad(double inicio) {
    if (!camino || Num_Balizas() < 2) return;
    GetBaliza(0)->tiempo = inicio;
    for (int i = 1; i < Num_Balizas(); ++i) {
        const double dt = camino->Existe(i - 1) ? (*camino)[i - 1].tiempo : 0.0;
        GetBaliza(i)->tiempo = GetBaliza(i - 1)->tiempo + dt;
    }
}

// ---- extents --------------------------------------------------------------------------------------------

bool TRuta::Incre_Extremos(TRectCoord& r) {
    // The points alone are not enough: a leg's geometry can bulge well outside the box that its
    // two ends span.
    TBalizasBase::Incre_Extremos(r);
    for (int i = 0; i < Num_Balizas(); ++i)
        if (GetBaliza(i)->polilinea) GetBaliza(i)->polilinea->Incre_Extremos(r);
    return r.valido;
}

// The range is ignored and the extent of the whole route is given.
bool TRuta::Incre_Extremos_Rango(TRectCoord& r, int, int) { return Incre_Extremos(r); }

bool TRuta::Retorna_Extremos_Campo(TEnumCampo campo, double& minimo, double& maximo, int, int, int) {
    if (campo != 6 || Num_Balizas() == 0) return false;
    minimo = 1e300;
    maximo = -1e300;
    for (int i = 0; i < Num_Balizas(); ++i) {
        const double a = Altura_Leida(GetBaliza(i)->coord.altura);
        if (a < minimo) minimo = a;
        if (a > maximo) maximo = a;
    }
    return true;
}

// ---- derived values -------------------------------------------------------------------------------------

double TRuta::Distancia_FAI() {
    double d = Distancia_Total();
    const int n = Num_Balizas();
    for (int i = 0; i < n; ++i) {
        const double r = Decimal16_a_Float(GetBaliza(i)->radio_proximidad);
        d -= (i == 0 || i == n - 1) ? r : 2 * r;
    }
    return d;
}

double TRuta::Area() {
    // Every point in the UTM zone of the first one, so that a polygon across a zone boundary is
    // still measured in one plane.
    const int n = Num_Balizas();
    if (n < 3) return 0;
    std::vector<TPuntoUTM> u(static_cast<size_t>(n));
    char zona[2];
    for (int i = 0; i < n; ++i) {
        TPuntoCoord::Coord_a_UTM(GetBaliza(i)->coord, u[static_cast<size_t>(i)], -1);
        if (i == 0)
            u[0].Get_Par_Zona(zona);
        else
            u[static_cast<size_t>(i)].Cambia_Zona(zona);
    }
    // Sums the signed trapezoids between each side and the x axis; point 0 pairs with the last
    // one, which closes the polygon. The square (0,0), (0,100), (100,100), (100,0) gives 10000
    // before scaling. The sign follows the direction of travel, positive for clockwise, so field
    // 1203 takes the absolute value.
    double s = 0;
    for (int i = 0; i < n; ++i) {
        const TPuntoUTM& a = u[static_cast<size_t>(i == 0 ? n - 1 : i - 1)];
        const TPuntoUTM& b = u[static_cast<size_t>(i)];
        s += (b.x - a.x) * (b.y + a.y) / 2;
    }
    return s * kFactorUTM;
}

double TRuta::Altitud_Maxima() {
    if (Num_Balizas() == 0) return 0;
    double m = -1e300;
    for (int i = 0; i < Num_Balizas(); ++i) m = std::fmax(m, GetBaliza(i)->coord.altura);
    return m;
}

double TRuta::Altitud_Minima() {
    if (Num_Balizas() == 0) return 0;
    double m = 1e300;
    for (int i = 0; i < Num_Balizas(); ++i) m = std::fmin(m, GetBaliza(i)->coord.altura);
    return m;
}

// Adds the climbs only and ignores the descents: altitudes of 100, 150, 120 and 180 give 50 + 60 =
// 110.
double TRuta::Desnivel_Acumulado() {
    double s = 0;
    for (int i = 1; i < Num_Balizas(); ++i) {
        const double d = static_cast<double>(GetBaliza(i)->coord.altura) - GetBaliza(i - 1)->coord.altura;
        if (d > 0) s += d;
    }
    return s;
}

// Here n names the point where the leg arrives, not the one where it starts as in Longitud_Tramo,
// so the first point has no bearing and gives 0.
double TRuta::Rumbo_Tramo(int n) {
    if (n <= 0 || n >= Num_Balizas()) return 0;
    return TPuntoCoord::Rumbo_a(GetBaliza(n - 1)->coord, GetBaliza(n)->coord, false);
}

// ---- edits ----------------------------------------------------------------------------------------------

void TRuta::Estilo_Geometria(TPolilineaCoords& g) {
    TEstiloPolilinea* e = g.Get_Estilo();
    if (!e) return;
    e->Ancho_Pluma = grosor;
    e->Ancho_Metros = grosor_metros;
    e->Color_Linea = color;
}

// Gives point a the geometry of the leg that starts there and takes ownership of g in every case:
// a bad index deletes it. Null removes the present geometry. Passing the geometry the point
// already holds is allowed and just prepares it again. TeModifique is not called here.
void TRuta::Set_Tramo_OnRoad(TPolilineaCoords* g, int a, bool ajusta) {
    if (a < 0 || a >= Num_Balizas()) {
        delete g;
        return;
    }
    TBaliza* b = GetBaliza(a);
    if (b->polilinea != g) {
        b->Borra_Polilinea();
        b->polilinea = g;
    }
    if (!g) return;
    // A geometry that begins more than 1 from its point gets the point's own position put in
    // front, so that the drawn leg starts at the point. Extents and length are worked out
    // afterwards because this changes the points.
    if (g->Num_Puntos() > 1 && TPuntoCoord::Distancia(g->Punto(0), b->coord, 1) > 1.0) {
        std::vector<TPuntoCoord> v(static_cast<size_t>(g->Num_Puntos()) + 1);
        v[0] = b->coord;
        for (int i = 0; i < g->Num_Puntos(); ++i) v[static_cast<size_t>(i) + 1] = g->Punto(i);
        g->Set_Puntos(v.data(), static_cast<int>(v.size()));
    }
    g->Recalcula_Extremos();
    g->Tipo_Polilinea = POLI_RUTA;
    Estilo_Geometria(*g);
    g->Calcula_Longitud();
    // Moves the two route points onto the ends of the geometry. When the position was put in front
    // above, the first vertex equals the point already, so the start moves only when it was within
    // 1 of the geometry.
    if (ajusta && g->Num_Puntos() >= 2) {
        b->coord = g->Punto(0);
        if (a + 1 < Num_Balizas()) GetBaliza(a + 1)->coord = g->Punto(g->Num_Puntos() - 1);
    }
}

bool TRuta::Elimina_Punto(int a, bool avisa) {
    const int n = Num_Balizas();
    // The two ends cannot be removed, so a leg before and a leg after are both sure to exist
    // below.
    if (a <= 0 || a >= n - 1) return false;
    TBaliza* prev = GetBaliza(a - 1);
    TBaliza* b = GetBaliza(a);
    if (prev->polilinea && b->polilinea) {
        TPolilineaCoords* g = prev->polilinea;
        std::vector<TPuntoCoord> v;
        for (int i = 0; i < g->Num_Puntos(); ++i) v.push_back(g->Punto(i));
        for (int i = 0; i < b->polilinea->Num_Puntos(); ++i) {
            const TPuntoCoord& q = b->polilinea->Punto(i);
            // Two legs that meet at the removed point usually both hold it; skipping a repeat
            // keeps it once. Legs A, x, B and B, y, C join into A, x, B, y, C.
            if (!v.empty() && v.back() == q) continue;
            v.push_back(q);
        }
        g->Set_Puntos(v.data(), static_cast<int>(v.size()));
        g->Recalcula_Extremos();
        g->Calcula_Longitud();
    }
    balizas.Elimina(a);
    // The on-road records go by point position, so they have to follow the removal or each later
    // leg would read its neighbour's record.
    if (camino) camino->Une_Tramos(a - 1, a);
    // With avisa false the caller can remove several points and call TeModifique once at the end.
    if (avisa) TeModifique(nullptr);
    return true;
}

void TRuta::Invierte() {
    const int n = Num_Balizas();
    if (n == 0) return;
    // A leg's geometry belongs to the point that starts it, so after reversing it must sit on the
    // other end. The last point's slot is cleared first because it is about to receive a geometry
    // and would otherwise lose its own without deleting it.
    GetBaliza(n - 1)->Borra_Polilinea();
    // Runs downwards so that slot i+1 has been emptied before it is filled. With points A, B, C,
    // the leg B-C goes to C and then A-B goes to B, leaving A, the new last point, with none.
    for (int i = n - 2; i >= 0; --i) {
        TPolilineaCoords* g = GetBaliza(i)->polilinea;
        GetBaliza(i)->polilinea = nullptr;
        if (g) {
            g->Invierte();
            g->Calcula_Longitud();
        }
        GetBaliza(i + 1)->polilinea = g;
    }
    // Takes the last point to position k each time: A, B, C becomes C, A, B and then C, B, A.
    for (int k = 0; k < n - 1; ++k) balizas.Mueve(n - 1, k);
    TeModifique(nullptr);
}

void TRuta::Intercambia_Puntos(int a, int b) {
    const int n = Num_Balizas();
    if (a == b || a < 0 || b < 0 || a >= n || b >= n) return;
    if (a > b) std::swap(a, b);
    // The legs that touch either point lose their geometry, since it would lead to the wrong place
    // after the swap. The leg between two neighbours is the exception, as it still joins the same
    // two points.
    if (a > 0) GetBaliza(a - 1)->Borra_Polilinea();
    if (b < n - 1) GetBaliza(b)->Borra_Polilinea();
    if (b == a + 1) {
        // The common leg now runs from b to a: reversed, it belongs to the point that starts it.
        TPolilineaCoords* g = GetBaliza(a)->polilinea;
        GetBaliza(a)->polilinea = nullptr;
        if (g) g->Invierte();
        GetBaliza(b)->Borra_Polilinea();
        GetBaliza(b)->polilinea = g;
    } else {
        GetBaliza(a)->Borra_Polilinea();
        GetBaliza(b - 1)->Borra_Polilinea();
    }
    balizas.Mueve(b, a);
    // The first move pushed the old point a one place on, so it is fetched from a + 1.
    balizas.Mueve(a + 1, b);
    TeModifique(nullptr);
}

// The new point goes in through balizas.Inserta and its pointer is handed back. TeModifique is not
// called, so a polyline cached by Get_Polilinea stays as it was until the next call.
TBaliza* TRuta::Anyade_Punto(const TPuntoCoord& p, const char* nombre) {
    auto* b = new TBaliza(this);
    b->coord = p;
    b->SetSubString(TBaliza::TEXTO_NOMBRE, nombre ? nombre : "");
    balizas.Inserta(b);
    return b;
}

void TRuta::Nombra_Punto(TBaliza& b) {
    if (b.GetSubString(TBaliza::TEXTO_NOMBRE).IsEmpty()) Nombre_Automatico(b, "r");
}

// Built from the points on first use and kept. The route owns it and TeModifique deletes it, so a
// caller must not hold the pointer across an edit.
TPolilineaCoords* TRuta::Get_Polilinea() {
    if (!polilinea) {
        polilinea = new TPolilineaCoords(this);
        polilinea->Desde_Balizas(*this);
    }
    return polilinea;
}

void TRuta::Intercambia_Contenido(TRuta& otra) {
    Intercambia_Balizas(otra);
    // The records are tied to the positions of the points, so they have to change hands along with
    // them.
    std::swap(camino, otra.camino);
}

void TRuta::Copia_De(const TRuta& o) {
    TBalizasBase::Vacia();
    nombre = o.nombre;
    if (o.Modificado()) TElementoGPS::TeModifique(nullptr);
    valor_extra = o.valor_extra;
    siguiente_apoyo = o.siguiente_apoyo;
    Copia_Balizas_De(o);
}

bool TRuta::Clonate(TTipoObjetoGPS t, void* destino) const {
    if (t != TOG_Ruta || !destino) return false;
    // The cast is unchecked: destino must really point to a TRuta, and the type code is the only
    // guard.
    static_cast<TRuta*>(destino)->Copia_De(*this);
    return true;
}

// ---- the element protocol ---------------------------------------------------------------------------

TElementoGPS* TRuta::GetSubObjeto(int i) { return i >= 0 && i < Num_Balizas() ? GetBaliza(i) : nullptr; }

int TRuta::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) {
    // A route with an on-road record lists only the points that have both a name and a symbol and
    // an icon other than 0, 1 or 2000; the rest stay in the route but do not appear as children.
    if (!camino) return TBalizasBase::ObtenHijos_Adv(out, params);
    for (int i = 0; i < Num_Balizas(); ++i) {
        TBaliza* b = GetBaliza(i);
        if (b->GetSubString(TBaliza::TEXTO_NOMBRE).IsEmpty() || b->GetSubString(TBaliza::TEXTO_SIMBOLO).IsEmpty())
            continue;
        if (b->num_icono == 0 || b->num_icono == 1 || b->num_icono == 2000) continue;
        out.Inserta(b);
    }
    return out.Num_Elem();
}

TDibIGyMask* TRuta::GetIcon(int& indice, TStringNomFitx& fichero) {
    indice = 5;
    fichero = TStringNomFitx();
    return nullptr;
}

bool TRuta::Desplaza_Orden_hijo(TElementoGPS* hijo, int d) {
    const bool movido = TBalizasBase::Desplaza_Orden_hijo(hijo, d);
    if (movido) TeModifique(nullptr);
    return movido;
}

bool TRuta::UnLoad() {
    // Returns at once when the parent has removed the element, because the object may no longer
    // exist; members are touched only when the removal did not happen.
    if (padre && padre->DeleteElement(this, 0)) return true;
    Set_Flag(bVisible, true);
    return false;
}

bool TRuta::Inserta_Hijo(TElementoGPS& hijo, TPosInsertaHijo posicion, DString& error) {
    return TElementoGPS::Inserta_Hijo(hijo, posicion, error);
}

int TRuta::Dragable(int a, int) const { return a == 2 && !(flags & bBaliza80) ? 2 : 0; }

bool TRuta::Aceptas_Drag(TElementoGPS& e, bool flag) {
    return e.Tipo_Obj() == TOG_Baliza || (flag && e.Tipo_Obj() == TOG_Ruta);
}

void TRuta::Set_Default_New_Name() {
    TConfig* c = Config();
    // Without a configuration the folder is empty and the pattern has no directory in front. The
    // %d is the place for the automatic number.
    DString patron = c ? c->Dir_Datos(0) : DString();
    if (!patron.IsEmpty() && patron.Ultimo_Caracter() != '/') patron << "/";
    patron << Texto_Idioma("Rutas", 17) << "%d.rte";
    SetNewNameAutoNumeric(TStringNomFitx(patron));
}

bool TRuta::Regla_Triangulo() {
    // With a closed FAI triangle the two ends stay together: the end that moved drags the other.
    const int n = Num_Balizas();
    // The rule applies only to four points, that is three corners and the start repeated at the
    // end.
    if (fai != 1 || n != 4) return false;
    TBaliza* p0 = GetBaliza(0);
    TBaliza* pn = GetBaliza(n - 1);
    if (TPuntoCoord::Distancia(p0->coord, pn->coord, 1) <= 0.1) return true;
    // posicion_inicio still holds the start from before the edit, so the end farther from it is
    // the one that moved. If the start was dragged 50 away and the end stayed, d0 = 50 and dn = 0,
    // and the end is put on the start.
    const double d0 = TPuntoCoord::Distancia(p0->coord, posicion_inicio, 1);
    const double dn = TPuntoCoord::Distancia(pn->coord, posicion_inicio, 1);
    if (d0 > dn)
        pn->coord = p0->coord;
    else
        p0->coord = pn->coord;
    return false;
}

// Every edit that changes the route should end here: it drops the position cache and the cached
// polyline, and gives a default file name if there is none.
void TRuta::TeModifique(TeModifiqueParam* param) {
    TElementoGPS::TeModifique(param);
    Reset_Cache_Posicion();
    delete polilinea;
    polilinea = nullptr;
    if (nombre.IsEmpty()) Set_Default_New_Name();
    // The triangle rule compares with the start stored by an earlier call, so it has to run before
    // posicion_inicio is updated below. On the first call with points nothing is stored yet and
    // the rule is skipped.
    if (posicion_inicio.Rellenado() || Num_Balizas() == 0) {
        if (Regla_Triangulo()) return;
        if (Num_Balizas() == 0) return;
    }
    posicion_inicio = GetBaliza(0)->coord;
    Recalcula_Rectangulo();
}

bool TRuta::Modificado() const {
    // A route counts as modified when its own flag is set or when any of its points has been
    // changed.
    if (flags & bModificado) return true;
    for (int i = 0; i < Num_Balizas(); ++i)
        if (GetBaliza(i)->Modificado()) return true;
    return false;
}

void TRuta::TeGuarde() { TBalizasBase::TeGuarde(); }

unsigned int TRuta::MemoriaUsada() {
    unsigned int m = 216;
    for (int i = 0; i < Num_Balizas(); ++i) m += GetBaliza(i)->MemoriaUsada();
    if (polilinea) m += polilinea->MemoriaUsada();
    if (camino) m += camino->MemoriaUsada();
    return m;
}

void TRuta::ApoyaSuelo(TAltServer& alt, int*) {
    const uint32_t ahora = plat::Tick_Ms();
    // After the first request a new one is let through only if a retry is pending and its time has
    // come. The signed difference keeps working when the 32-bit tick wraps: a retry set for
    // 0xFFFFFFF0 and a clock at 0x10 give 32, which is due.
    if (suelo_pedido && (tick_reintento_suelo == 0 || static_cast<int32_t>(ahora - tick_reintento_suelo) < 0))
        return;
    suelo_pedido = true;
    alt.Inicia_Consulta();
    int estado = 0;
    for (int i = 0; i < Num_Balizas(); ++i) {
        TBaliza* b = GetBaliza(i);
        alt.Altura_Punto(b->coord, estado);
        if (b->polilinea)
            for (int k = 0; k < b->polilinea->Num_Puntos(); ++k) alt.Altura_Punto(b->polilinea->Punto(k), estado);
    }
    if (camino) {
        for (int i = 0; i < camino->Num(); ++i) {
            if (!camino->Existe(i) || !(*camino)[i].maniobra) continue;
            TPolilineaCoords* g = (*camino)[i].maniobra;
            for (int k = 0; k < g->Num_Puntos(); ++k) {
                alt.Altura_Punto(g->Punto(k), estado);
                // The 2 is added after the query, on top of the altitude the point holds by then,
                // so the two lines cannot be swapped.
                g->Punto(k).altura += 2.0f;
            }
        }
    }
    // A state of 1 after all the queries asks for another pass in 3 seconds; any other state
    // stores 0, which stops further passes.
    tick_reintento_suelo = estado == 1 ? plat::Tick_Ms() + 3000 : 0;
    alt.Fin_Consulta();
}

// ---- fields ---------------------------------------------------------------------------------------------

bool TRuta::Retorna_Val_Campo_Punto(TEnumCampo campo, int punto, TValCampo& valor, TParamsRetValCampo& p) {
    return Retorna_Val_Campo_Baliza(campo, punto, valor, p);
}

bool TRuta::Retorna_Val_Campo_Baliza(TEnumCampo campo, int n, TValCampo& valor, TParamsRetValCampo& p) {
    try {
        if (n < 0 || n >= Num_Balizas()) return false;
        TBaliza* b = GetBaliza(n);
        switch (campo) {
            case 6: {
                const float a = b->coord.altura;
                // A missing altitude still counts as an answer: the number is 0 but the text is
                // left empty, so that no false height is shown.
                if (a < -9990.0f) {
                    valor.SetDouble(0);
                    valor.texto = "";
                    return true;
                }
                valor.SetDouble(a);
                Prepara_String_Campo(campo, valor, p);
                return true;
            }
            case 1301:
                if (n == 0) return false;
                valor.SetDouble(Distancia_Entre_Balizas(n - 1, n));
                Prepara_String_Campo(campo, valor, p);
                return true;
            case 1302:
                valor.SetDouble(Distancia_Entre_Balizas(0, n));
                Prepara_String_Campo(campo, valor, p);
                return true;
            case 1303:
                if (n == 0) return false;
                valor.SetDouble(Rumbo_Tramo(n));
                Prepara_String_Campo(campo, valor, p);
                return true;
            case 1304: {
                valor.SetInteger(n + 1);
                DString t;
                t << (n + 1);
                valor.texto = t;
                return false;
            }
            case 1305:
                valor.SetString(b->GetSubString(TBaliza::TEXTO_NOMBRE).c_str());
                return true;
            // Distance covered per unit of height gained on the arriving leg, negative when
            // descending. Altitudes lose their decimals first: 100.9 and 110.2 become 100 and 110,
            // so a leg of 500 gives 50. A difference of 1 or less gives 0, which also avoids
            // dividing by zero.
            case 1307: {
                double v = 0;
                if (n > 0) {
                    const double a0 = std::trunc(GetBaliza(n - 1)->coord.altura);
                    const double a1 = std::trunc(b->coord.altura);
                    const double dh = a1 - a0;
                    if (std::fabs(dh) > 1.0) v = Distancia_Entre_Balizas(n - 1, n) / dh;
                }
                valor.SetDouble(v);
                Prepara_String_Campo(campo, valor, p);
                return true;
            }
            default:
                // Set before the base call, so this text remains if that call leaves it untouched.
                valor.texto = "Internal Error";
                return b->Retorna_Val_Campo_Global2(campo, valor, p);
        }
    } catch (...) {
        valor.texto = "Undef. error in TRuta::Retorna_Val_Campo_Baliza";
        return false;
    }
}

bool TRuta::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) {
    try {
        auto numero = [&](double v) {
            valor.SetDouble(v);
            Prepara_String_Campo(campo, valor, p);
            return true;
        };
        // These fields come from the on-road record alone, so a route without one has no answer
        // for them.
        if (campo == 108 || (campo >= 1209 && campo <= 1221))
            return camino ? camino->Retorna_Val_Campo(campo, valor) : false;
        switch (campo) {
            case 119: return numero(Altitud_Maxima());
            case 121: return numero(Altitud_Minima());
            case 122:
                // Last altitude minus first, so it is negative for a route that ends lower than it
                // began; an empty route gives 0.
                return numero(Num_Balizas() ? static_cast<double>(GetBaliza(Num_Balizas() - 1)->coord.altura) -
                                                  GetBaliza(0)->coord.altura
                                            : 0.0);
            case 123: return numero(Altitud_Maxima() - Altitud_Minima());
            case 124: return numero(Desnivel_Acumulado());
            case 1201: return TElementoGPS::Retorna_Val_Campo_Global2(kCampoNombre, valor, p);
            case 1202: return numero(Distancia_Total());
            case 1203: return numero(std::fabs(Area()));
            case 1204:
                valor.SetInteger(static_cast<int>(color.Palabra()));
                return true;
            case 1205: return numero(grosor);
            case 1206: return numero(grosor_metros);
            case 1207: {
                valor.SetInteger(fai);
                valor.texto = fai ? "FAI Triangle" : "No FAI route";
                return true;
            }
            case 1208: return numero(Distancia_FAI());
            case 1222: return TElementoGPS::Retorna_Val_Campo_Global2(kCampoNombreFichero, valor, p);
            case 1803: {
                valor.SetInteger(Num_Balizas());
                DString t;
                t << Num_Balizas();
                valor.texto = t;
                return true;
            }
            case 2706: {
                const unsigned m = MemoriaUsada();
                valor.SetDouble(m);
                DString t;
                t << m;
                valor.texto = t;
                return true;
            }
            default: return TElementoGPS::Retorna_Val_Campo_Global2(campo, valor, p);
        }
    } catch (...) {
        valor.texto = "Undef. error in TRuta::Retorna_Val_Campo_Global2";
        return false;
    }
}

void TRuta::Obten_Campos_Props(TCampos& campos) {
    if (!camino) {
        for (TEnumCampo f : {1222, 1202, 1803, 1203, 1204, 1205, 119, 121, 122, 123, 124, 1806, 1207}) campos.Anyade(f);
        if (fai) campos.Anyade(1208);
        return;
    }
    // A calculated route's sheet shows what its driver reads: its length and its time; the
    // search's own counters stay with the route for the inspection, off the sheet.
    for (TEnumCampo f : {1202, 108}) campos.Anyade(f);
}

bool TRuta::Campo_Global_Editable(TEnumCampo c) const {
    switch (c) {
        case 703: case 708: case 709: case 710: case 711: case 716: case 718: case 719: case 720: case 721:
        case 723: case 724: case 1204: case 1205: case 1206: case 1207: case 1222: case 1401: case 1806:
            return true;
        default: return false;
    }
}

bool TRuta::Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) {
    switch (campo) {
        case 1204: color = TColorIG(static_cast<uint32_t>(valor.AsInteger())); break;
        case 1205: grosor = valor.AsInteger(); break;
        case 1206: grosor_metros = static_cast<float>(valor.AsDouble()); break;
        case 1207: {
            fai = valor.AsInteger();
            // Switching the triangle on overwrites the radius of every point: 2500 at both ends
            // and 400 in between, the values Distancia_FAI then subtracts. Switching it off leaves
            // the radii as they are.
            if (fai != 0) {
                const int n = Num_Balizas();
                for (int i = 0; i < n; ++i)
                    GetBaliza(i)->radio_proximidad = Float_a_Decimal16((i == 0 || i == n - 1) ? 2500.0f : 400.0f);
            }
            TeModifique(nullptr);
            return true;
        }
        case 1222: return false;
        default: return TBalizasBase::Modifica_Campo_Global2(campo, valor, error);
    }
    // Colour and widths are stored in each leg's style as well, so a change has to be carried to
    // all of them or the legs would keep the old look.
    for (int i = 0; i < Num_Balizas(); ++i)
        if (GetBaliza(i)->polilinea) Estilo_Geometria(*GetBaliza(i)->polilinea);
    TeModifique(nullptr);
    return true;
}

bool TRuta::Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) {
    if (campo != 1207) return TBalizasBase::Get_Lista_Campo(dc, campo, lista);
    // The numbers 0 and 1 are what Modifica_Campo_Global2 stores in fai, and Regla_Triangulo acts
    // only on 1, so they must stay in step.
    lista.Inserta(new TValCampo(0, "No FAI route", nullptr));
    lista.Inserta(new TValCampo(1, "FAI Triangle", nullptr));
    return true;
}
