// The polyline element: its records, copies, geometry, editing and binary stream form.
#include "geodesy/polyline/polilinea.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "base/threads/critical_section.h"
#include "geodesy/proyeccion_handle.h"
#include "geodesy/rect_coord.h"
#include "settings/units/unidades.h"
#include "viewer/view/alt_server.h"

namespace {

constexpr double kDosPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

// Rebuilds a vector as one block holding a's items followed by b's (either may alias v).
template <class T>
void Pon_Bloque(VectorQ<T>& v, const T* a, int na, const T* b = nullptr, int nb = 0) {
    VectorQ<T> nuevo(true);
    nuevo.Reserva(na + nb, true);
    for (int i = 0; i < na; ++i) *nuevo.Anyade_Nuevo() = a[i];
    for (int i = 0; i < nb; ++i) *nuevo.Anyade_Nuevo() = b[i];
    // The swap comes last because a or b may point into v's old items, which must stay alive while
    // they are copied. After it, pointers and references into the old block are stale.
    v.Intercambia(nuevo);
}

// Words of storage of a vector as the memory report counts them.
template <class T>
unsigned Palabras(const VectorQ<T>& v, unsigned tam) {
    // A block takes its whole capacity times the item size; a vector of separate items takes one
    // pointer word per slot plus the items in use. With capacity 10 and 4 items of 3 words, that
    // is 30 against 10 + 12 = 22.
    if (v.Es_Bloque()) return static_cast<unsigned>(v.Capacidad()) * tam;
    return static_cast<unsigned>(v.Capacidad()) + static_cast<unsigned>(v.Num_Elem()) * tam;
}

TPuntoCoord Desde_Grados(double lon, double lat, float alt) {
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(lon, lat, alt));
    return p;
}

}  // namespace

TPolilineaCoords::TPolilineaCoords(TElementoGPS* padre) : TElementoGPS(TOG_Polilinea, padre) {}

// The four records belong to this polyline alone, and copying is deleted so that no two objects
// free the same one. Capa and Propietario_Ptr belong to others and are left alone.
TPolilineaCoords::~TPolilineaCoords() {
    delete partes_;
    delete etiqueta_;
    delete estilo_;
    delete distancias_;
}

// ---- element operations ------------------------------------------------------------------------

void TPolilineaCoords::Nom__Elemento(DString& texto) {
    const char* s = nombre.d_str().c_str();
    const char* barra = std::strchr(s, '|');
    if (!barra) {
        texto = s;
        return;
    }
    // Only the part before the first bar is the element's name: "A|B|C" gives "A".
    DString t;
    t.strncpy(s, static_cast<int>(barra - s));
    texto = t;
}

void TPolilineaCoords::Hint_Elemento(DString& texto, int64_t, TPuntoCoord*, int64_t) {
    Texto_Lineas_Nombre(texto);
    const float alt = Altitud();
    // -9999 is no altitude at all (a polyline without points or heights).
    if (std::fabs(alt) > 0.01f && alt > -9998.0f) {
        if (texto.strlen() > 0) texto += "\r\n";
        if (texto.strlen() > 0) texto += "  ";
        const TUnidades* u = Unidades();
        // The height is converted to the user's unit when units are set, otherwise it stays in
        // metres with no unit name. The cast below drops the fraction, so 123.9 is shown as 123.
        const double v = u ? u->Convierte_a_Usuario(alt, 2) : alt;
        texto << static_cast<int>(v);
        texto += " ";
        if (u) texto += u->Nombre_Unidad_Mag(2);
    }
}

void TPolilineaCoords::Texto_Lineas_Nombre(DString& texto) const {
    texto = nombre.d_str().c_str();
    // The pairs go first: with single bars replaced first, "A| |B" would get a line holding just a
    // space between its two names.
    texto.Sustituye("| |", "|", false);
    texto.Sustituye("|", "\r\n", false);
}

// The edits below change the points under the lock that the painter and the searches take.
void TPolilineaCoords::Vacia() {
    TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
    puntos_.Vacia();
    Vacia_Cache();
}

// At most the first six points are examined, so a bad point further on is not reported. Fewer than
// 3 points also gives false, but with the error text left as it came.
bool TPolilineaCoords::Valida(DString& error) {
    const int n = std::min(6, Num_Puntos());
    for (int i = 0; i < n; ++i)
        if (!puntos_[i].Rellenado()) {
            error = "Error in Coordinates";
            return false;
        }
    return Num_Puntos() >= 3;
}

// The bounds and the cached projection were made from the old coordinates, so both are renewed
// after the last point has moved.
void TPolilineaCoords::Cambia_Datums_Todo(int de, int a) {
    for (int i = 0; i < Num_Puntos(); ++i) TPuntoCoord::Cambia_Datum(puntos_[i], de, a);
    Vacia_Cache();
    Recalcula_Extremos();
}

bool TPolilineaCoords::Incre_Extremos(TRectCoord& r) {
    // The stored box is tried first, as it costs nothing. If it adds nothing to r, it is rebuilt
    // once from the points, which covers bounds that were never computed.
    if (r.Crece_Incluyendo_Internos(extremos_)) return true;
    if (Num_Puntos() == 0) return false;
    Recalcula_Extremos();
    return r.Crece_Incluyendo_Internos(extremos_);
}

// The projected bounds grow by every point, not by the box's corners: a box's corners projected
// miss the bulge of a line far from the projection's meridian.
bool TPolilineaCoords::Incre_Extremos2(TRectCoordProy& r) {
    // The geographic box grows first and is all that is needed when there is no projection.
    // Further down, a point that cannot be projected is skipped and the rest still count.
    if (!Incre_Extremos(r.geografico)) return false;
    if (!r.proyeccion) return true;
    vector3D v;
    for (int i = 0; i < Num_Puntos(); ++i) {
        if (r.proyeccion->Coord_a_Proy3D(puntos_[i], v, -1)) r.Crece_Incluyendo_Proy(v.x, v.y);
    }
    return true;
}

void TPolilineaCoords::ApoyaSuelo(TAltServer& alt, int* n) {
    // A -1 on entry is kept and handed to the first height lookup as its state; any other value
    // restarts at 0. From then on *n holds the highest state so far, which is also what the next
    // lookup receives.
    if (n && *n != -1) *n = 0;
    for (int i = 0; i < Num_Puntos(); ++i) {
        int estado = n ? *n : 0;
        alt.Altura_Punto(puntos_[i], estado);
        if (n) *n = std::max(*n, estado);
    }
}

// The cache, bounds and parts are renewed before the parent is asked to save, so that it saves
// consistent data. When the parent does save the element, the base class's handling is skipped.
void TPolilineaCoords::TeModifique(TeModifiqueParam* param) {
    Vacia_Cache();
    Recalcula_Extremos();
    // Areas find their rings again even when they had none, so that an area read as one list of
    // points gets its parts on its first change.
    if ((partes_ && partes_->Num() > 0) || Tipo_Polilinea == POLI_AREA) Calcula_Partes();
    if (padre && padre->SaveElement(this)) return;
    TElementoGPS::TeModifique(param);
}

unsigned int TPolilineaCoords::MemoriaUsada() {
    unsigned palabras = Palabras(puntos_, 3) + Palabras(cache_, 2);
    if (distancias_) palabras += Palabras(*distancias_, 1);
    return 124 + 4 * palabras;
}

// ---- records and copies ------------------------------------------------------------------------

TEstiloPolilinea* TPolilineaCoords::Get_Estilo() {
    // The record is created on the first call, so asking for it just to look gives the line a
    // style of its own. Estilo_Propio reads it without that effect and may return null. The label
    // below works the same way.
    if (!estilo_) estilo_ = new TEstiloPolilinea();
    return estilo_;
}

TEtiquetaPolilinea* TPolilineaCoords::Get_Etiqueta() {
    if (!etiqueta_) etiqueta_ = new TEtiquetaPolilinea();
    return etiqueta_;
}

void TPolilineaCoords::Set_Partes(const std::vector<int32_t>& tamanyos, bool automatico) {
    // No record at all means that the points form one undivided run. Dropping it makes any pointer
    // obtained from Partes() stale.
    if (tamanyos.empty()) {
        delete partes_;
        partes_ = nullptr;
        return;
    }
    if (!partes_) partes_ = new TPartesPolilinea();
    partes_->Tamanyos = tamanyos;
    partes_->Automatico = automatico;
}

void TPolilineaCoords::Copia_Propiedades(const TPolilineaCoords& o) {
    // Style and label are copied into this line's own records, never shared, since each destructor
    // deletes its own. A record the other lacks is deleted here too, so no old style survives the
    // copy.
    if (&o == this) return;
    Tipo_Polilinea = o.Tipo_Polilinea;
    if (o.estilo_) {
        *Get_Estilo() = *o.estilo_;  // the icon pointer shared
    } else {
        delete estilo_;
        estilo_ = nullptr;
    }
    if (o.etiqueta_) {
        *Get_Etiqueta() = *o.etiqueta_;  // the font name pointer shared
    } else {
        delete etiqueta_;
        etiqueta_ = nullptr;
    }
    extremos_ = o.extremos_;
    longitud_ = o.longitud_;
    Propietario_Ptr = o.Propietario_Ptr;
    Propietario_Byte = o.Propietario_Byte;
    Propietario_Int = o.Propietario_Int;
    Capa = o.Capa;
    Direccion = o.Direccion;
    nombre = o.nombre;
    Set_Flag(bVisible, o.Flag(bVisible));
}

void TPolilineaCoords::Copia_Tramo(const TPolilineaCoords& o, int primero, int ultimo) {
    const int n = o.Num_Puntos();
    // Out-of-range ends are pulled in, and a negative end means the line's own end, which is how
    // Copia_De copies everything with -1, -1. With 10 points, 3 to 99 copies 3 to 9, while 7 to 4
    // leaves no points.
    if (primero < 0) primero = 0;
    if (ultimo < 0 || ultimo >= n) ultimo = n - 1;
    if (primero <= ultimo)
        Pon_Bloque(puntos_, o.Puntos() + primero, ultimo - primero + 1);
    else
        Pon_Bloque<TPuntoCoord>(puntos_, nullptr, 0);
    if (&o != this) {
        if (o.partes_)
            Set_Partes(o.partes_->Tamanyos, o.partes_->Automatico);
        else
            Set_Partes({}, false);
    }
    Vacia_Cache();
    Copia_Propiedades(o);
}

// ---- points ------------------------------------------------------------------------------------

void TPolilineaCoords::Reemplaza_Puntos(const TPuntoCoord* a, int na, const TPuntoCoord* b, int nb) {
    // Just the points change here. Locking, bounds, cache and length are left to the caller.
    Pon_Bloque(puntos_, a, na, b, nb);
}

void TPolilineaCoords::Set_Puntos(const TPuntoCoord* p, int n) {
    TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
    // A negative count is taken as zero. The length is not renewed here; Calcula_Longitud does
    // that when it is wanted.
    Reemplaza_Puntos(p, std::max(0, n), nullptr, 0);
    Vacia_Cache();
    Recalcula_Extremos();
}

void TPolilineaCoords::Anyade_Punto(const TPuntoCoord& p) {
    TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
    // Every call copies all the points into a new block, so adding 1000 points singly makes about
    // half a million copies. Set_Puntos takes them all in one.
    Reemplaza_Puntos(Puntos(), Num_Puntos(), &p, 1);
    extremos_.Crece_Incluyendo(p);
}

// ---- geometry ----------------------------------------------------------------------------------

void TPolilineaCoords::Recalcula_Extremos() {
    // Including points can only enlarge the box, so without emptying it first it would keep the
    // extent of points that have been moved or removed.
    extremos_.Vacia();
    // An empty point has no place to be included at.
    for (int i = 0; i < Num_Puntos(); ++i)
        if (puntos_[i].Rellenado()) extremos_.Crece_Incluyendo(puntos_[i]);
}

void TPolilineaCoords::Calcula_Longitud() {
    // The running sum is a float, while Calcula_Distancias adds in double, so on a long line the
    // two totals may differ in their last digits.
    float l = 0;
    for (int i = 1; i < Num_Puntos(); ++i)
        l += static_cast<float>(TPuntoCoord::Distancia(puntos_[i - 1], puntos_[i], 1));
    longitud_ = l;
}

void TPolilineaCoords::Vacia_Distancias_Tabla(int n) {
    // Zero marks the table as belonging to no projection, so a table still being refilled cannot
    // pass for a finished one in Calcula_Distancias.
    id_distancias_ = 0;
    if (!distancias_) distancias_ = new VectorQ<float>(true);
    // A block that already has the right size is zeroed and reused, which saves an allocation when
    // the same line is measured again.
    if (distancias_->Num_Elem() == n && distancias_->Es_Bloque()) {
        for (int i = 0; i < n; ++i) (*distancias_)[i] = 0;
        return;
    }
    VectorQ<float> nueva(true);
    nueva.Reserva(n, true);
    for (int i = 0; i < n; ++i) nueva.Anyade_Nuevo();
    distancias_->Intercambia(nueva);
}

void TPolilineaCoords::Calcula_Distancias(uint16_t id) {
    // The table belongs to the cache, which the painting and the routing threads both rebuild.
    TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
    const int n = Num_Puntos();
    // The table the valid cache of this projection filled stands: a search that reports the
    // distance along a long line does not project it all again each time.
    if (id != 0 && id_distancias_ == id && id_cache_ == id && !cache_fallida_ && cache_.Num_Elem() == n &&
        distancias_ && distancias_->Num_Elem() == n)
        return;
    Vacia_Distancias_Tabla(n);
    if (id != 0) {
        // Clearing the cache's projection makes it stale, so that Proyecta projects the points
        // again and fills the distance table on the way. Id 0 skips this and measures the ground
        // distance between points, below.
        id_cache_ = 0;
        Proyecta(id, false);
        return;
    }
    if (n == 0) return;
    // The sum is kept in double and rounded only when stored, so rounding errors do not build up.
    // Segments of 100 and 50 m give the table 0, 100, 150.
    double suma = 0;
    (*distancias_)[0] = 0;
    for (int i = 1; i < n; ++i) {
        suma += TPuntoCoord::Distancia(puntos_[i - 1], puntos_[i], 1);
        (*distancias_)[i] = static_cast<float>(suma);
    }
}

// Reads whatever table was filled last, so Calcula_Distancias must be called first with the
// projection wanted. The result is signed: with 0, 100, 150, from 2 to 1 gives -50. A missing
// table or an index outside it gives 0.
double TPolilineaCoords::Distancia_Entre(int i, int j) const {
    TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
    if (!distancias_) return 0;
    const int n = distancias_->Num_Elem();
    if (i < 0 || j < 0 || i >= n || j >= n) return 0;
    return static_cast<double>((*distancias_)[j]) - static_cast<double>((*distancias_)[i]);
}

bool TPolilineaCoords::Punto_a_Fraccion(double f, TPuntoCoord& out) {
    // The lock is held from filling the table to reading it, or another thread could refill it for
    // another projection in between. Calcula_Distancias enters the same lock again, so it has to
    // be one that a thread can take twice.
    TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
    const int n = Num_Puntos();
    if (n == 0) return false;
    if (f < 1e-5 || n == 1) {
        out = puntos_[0];
        return true;
    }
    Calcula_Distancias(0);
    const VectorQ<float>& g = *distancias_;
    // With the table 0, 100, 300 and f = 0.5, d is 150: the search stops at i = 2, and the point
    // lies a quarter of the way from vertex 1 to vertex 2.
    const double d = f * g[n - 1];
    int i = 1;
    while (i < n - 1 && g[i] < d) ++i;
    int a = i - 1, b = i;
    // A distance that falls exactly on an inner vertex moves on to the segment that starts there,
    // where r becomes 0. With 0, 100, 200 and f = 0.5, that gives vertex 1 itself.
    if (static_cast<double>(g[i]) == d && i + 1 < n) {
        a = i;
        b = i + 1;
    }
    // Repeated or nearly coincident vertices would make the division below zero or unstable, so
    // the segment's end stands for the whole of it.
    const double largo = static_cast<double>(g[b]) - g[a];
    if (largo < 0.1) {
        out = puntos_[b];
        return true;
    }
    const double r = (d - g[a]) / largo;
    const TPuntoCoord& p = puntos_[a];
    const TPuntoCoord& q = puntos_[b];
    // Longitude and latitude are weighed linearly in degrees. The new point gets height 0, while
    // the returns above hand out a vertex with its own height.
    out = Desde_Grados(p.Lon_Grados() * (1 - r) + q.Lon_Grados() * r, p.Lat_Grados() * (1 - r) + q.Lat_Grados() * r,
                       0);
    return true;
}

namespace {
// The bearing of two points when they differ and lie more than 5 m apart, else the fallback.
double Rumbo_Vecino(const TPuntoCoord* a, const TPuntoCoord* b, double u) {
    // A very short segment gives an erratic bearing. With the fallback, the caller blends its own
    // bearing with itself, so there is no turn at that end.
    if (!a || !b || *a == *b || TPuntoCoord::Distancia(*a, *b, 1) <= 5.0) return u;
    return TPuntoCoord::Rumbo_a(*a, *b, false);
}
// Moves v by a full turn when it lies more than half a turn from u, so that averaging the two goes
// the short way round. For v = 0.1 and u = 6.2 it gives about 6.38, not 0.1.
double Acerca(double v, double u) {
    if (u - v > kPi) return v + kDosPi;
    if (v - u > kPi) return v - kDosPi;
    return v;
}
}  // namespace

// The two outside points are the neighbours before and after this line, used for the bearing near
// its ends; either may be null. A distance before the start or past the end gives false.
bool TPolilineaCoords::Punto_Rumbo_a_Distancia(double a, TPuntoCoord& out, float& rumbo, const TPuntoCoord* antes,
                                               const TPuntoCoord* despues) {
    TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
    const int n = Num_Puntos();
    if (n < 2) return false;
    Calcula_Distancias(0);
    const VectorQ<float>& g = *distancias_;
    int i = 1;
    // On a vertex both neighbouring segments match and the earlier one is taken, so the last
    // vertex is still found, with t = 1.
    for (; i < n; ++i)
        if (g[i - 1] <= a && a <= g[i]) break;
    if (i >= n) return false;
    const double b = g[i - 1], c = g[i];
    const TPuntoCoord& p = puntos_[i - 1];
    const TPuntoCoord& q = puntos_[i];
    if (c - b < 0.1) {
        out = p;
        rumbo = TPuntoCoord::Rumbo_a(p, q, false);
        return true;
    }
    const double t = (a - b) / (c - b);
    out = Desde_Grados(p.Lon_Grados() * (1 - t) + q.Lon_Grados() * t, p.Lat_Grados() * (1 - t) + q.Lat_Grados() * t,
                       static_cast<float>(p.altura * (1 - t) + q.altura * t));
    double u = TPuntoCoord::Rumbo_a(p, q, false);
    if (u >= kDosPi) u -= kDosPi;
    double h;
    // The bearing turns gradually: the segment's own at its middle, the mean with the neighbour's
    // at each vertex, so it does not jump between segments. With 0.2 rad before and 0.6 here, t =
    // 0 gives 0.4, t = 0.25 gives 0.5 and t = 0.5 gives 0.6.
    if (t < 0.5) {
        const TPuntoCoord* previo = i >= 2 ? &puntos_[i - 2] : antes;
        const double C = Rumbo_Vecino(previo, &p, u);
        u = Acerca(u, C);
        h = C * (0.5 - t) + u * (t + 0.5);
    } else {
        const TPuntoCoord* siguiente = i + 1 < n ? &puntos_[i + 1] : despues;
        const double D = Acerca(Rumbo_Vecino(&q, siguiente, u), u);
        h = D * (t - 0.5) + u * (1.5 - t);
    }
    if (h > kDosPi) h -= kDosPi;
    rumbo = static_cast<float>(h);
    return true;
}

float TPolilineaCoords::Rumbo_Extremo(bool final, float L) {
    const int n = Num_Puntos();
    if (n < 2) return 0;
    // A negative length asks for the default of 20 m. Lengths here are straight distances from the
    // end vertex, not distances along the line.
    if (L < 0) L = 20.0f;
    const int ultimo = n - 1;
    // The start gives the bearing of the single segment that reaches L; the end gives that of the
    // chord from a vertex at least L back. On a straight line with points at 0, 8, 15 and 30 m and
    // L = 20, these are points 2 to 3 and points 1 to 3.
    if (!final) {
        int k = 1;
        while (k < ultimo && TPuntoCoord::Distancia(puntos_[0], puntos_[k], 1) < L) ++k;
        return TPuntoCoord::Rumbo_a(puntos_[k - 1], puntos_[k], false);
    }
    int c = ultimo - 1;
    double d = TPuntoCoord::Distancia(puntos_[c], puntos_[ultimo], 1);
    while (d < L && c > 0) {
        --c;
        d = TPuntoCoord::Distancia(puntos_[c], puntos_[ultimo], 1);
    }
    // With everything within half a metre of the last point no bearing can be trusted, and 0 is
    // returned, the same value as for north.
    if (d < 0.5) return 0;
    return TPuntoCoord::Rumbo_a(puntos_[c], puntos_[ultimo], false);
}

float TPolilineaCoords::Altitud() const {
    // A height set in the style overrides the points; otherwise the first point's height stands
    // for the whole line. The result -9999 means none, and callers must test for it.
    if (estilo_ && estilo_->Altitud > -9998.0f) return estilo_->Altitud;
    if (Num_Puntos() == 0) return -9999.0f;
    return puntos_[0].altura;
}

// Counts the edges that cross the point's latitude to the west of it; an odd count is inside. The
// bounds give a quick refusal first, and are rebuilt if they are empty.
bool TPolilineaCoords::Contiene(const TPuntoCoord& p) {
    const int n = Num_Puntos();
    if (n == 0) return false;
    if (extremos_.Es_Vacio()) Recalcula_Extremos();
    if (!extremos_.Contains_Margen(p, 0)) return false;
    const TPuntoCoord* v = Puntos();
    // A line that repeats its first point at the end is already closed. Otherwise one more edge is
    // counted, from the last point back to the first, through the modulo below.
    const bool cerrado = v[0] == v[n - 1];
    const int aristas = cerrado ? n - 1 : n;
    int cuenta = 0;
    const int64_t px = static_cast<int64_t>(p.lon) * 1024;
    for (int k = 0; k < aristas; ++k) {
        const TPuntoCoord& a = v[k];
        const TPuntoCoord& b = v[(k + 1) % n];
        if (a.lat == b.lat) continue;
        const TPuntoCoord& bajo = a.lat < b.lat ? a : b;
        const TPuntoCoord& alto = a.lat < b.lat ? b : a;
        // The lower end counts and the upper one does not, so a vertex shared by two rising edges
        // is crossed once, not twice. Level edges are skipped above, which also avoids dividing by
        // zero.
        if (!(bajo.lat <= p.lat && p.lat < alto.lat)) continue;
        const int64_t dlon = (static_cast<int64_t>(alto.lon) - bajo.lon) * 1024;
        // The factor 1024 keeps ten fractional bits of the slope in integers: 3 of longitude over
        // 2 of latitude, one up, gives 1536, which is 1.5, where plain integers would give 1.
        // Dividing before multiplying keeps the product small enough for 64 bits.
        const int64_t x = dlon / (static_cast<int64_t>(alto.lat) - bajo.lat) * (static_cast<int64_t>(p.lat) - bajo.lat) +
                          static_cast<int64_t>(bajo.lon) * 1024;
        if (x < px) ++cuenta;
    }
    return (cuenta & 1) != 0;
}

// Appends to the other line the stretch between two distances in metres from the start; what it
// already holds stays in front.
void TPolilineaCoords::Extrae_Tramo(TPolilineaCoords& otra, double s, double e) {
    TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
    const int n = Num_Puntos();
    if (n == 0) return;
    Calcula_Distancias(0);
    const VectorQ<float>& g = *distancias_;
    // The centimetre of tolerance takes in a vertex lying on either limit despite float rounding.
    // If no vertex falls within the limits, the other line is left untouched.
    const double s1 = s - 0.01, e1 = e + 0.01;
    int primero = -1, ultimo = -1;
    for (int i = 0; i < n; ++i)
        if (s1 < g[i] && g[i] < e1) {
            if (primero < 0) primero = i;
            ultimo = i;
        }
    if (primero < 0) return;
    std::vector<TPuntoCoord> tramo;
    // An end is interpolated only where the stretch begins or ends more than the tolerance away
    // from the nearest vertex inside it.
    if (primero > 0 && g[primero] - s > 0.01 && g[primero] - g[primero - 1] > 0.01f) {
        TPuntoCoord q;
        // With vertices at 0, 100 and 200 m and a stretch from 50 to 150, vertex 1 is the only one
        // inside. The start gets t = 49.99 / 100 and the end below 50.01 / 100, so three points
        // are added.
        const float t = static_cast<float>((s1 - g[primero - 1]) / (g[primero] - g[primero - 1]));
        // Interpola weighs its first point by t: the point at t along the segment is weighed from its end.
        TPuntoCoord::Interpola(q, puntos_[primero], t, puntos_[primero - 1]);
        tramo.push_back(q);
    }
    for (int i = primero; i <= ultimo; ++i) tramo.push_back(puntos_[i]);
    if (ultimo < n - 1 && e - g[ultimo] > 0.01 && g[ultimo + 1] - g[ultimo] > 0.01f) {
        TPuntoCoord q;
        const float t = static_cast<float>((e1 - g[ultimo]) / (g[ultimo + 1] - g[ultimo]));
        TPuntoCoord::Interpola(q, puntos_[ultimo + 1], std::min(t, 1.0f), puntos_[ultimo]);
        tramo.push_back(q);
    }
    otra.Reemplaza_Puntos(otra.Puntos(), otra.Num_Puntos(), tramo.data(), static_cast<int>(tramo.size()));
    otra.Recalcula_Extremos();
}

void TPolilineaCoords::Calcula_Partes() {
    const int n = Num_Puntos();
    // Automatic parts grow with the points: whatever was added since the last call becomes one new
    // part. With sizes 4 and 3 and 12 points now, a part of 5 is appended.
    if (partes_ && partes_->Automatico) {
        int64_t suma = 0;
        for (int32_t t : partes_->Tamanyos) suma += t;
        if (suma < n) partes_->Tamanyos.push_back(static_cast<int32_t>(n - suma));
        return;
    }
    if (Tipo_Polilinea != POLI_AREA) return;
    std::vector<int32_t> anillos;
    int inicio = 0;
    for (int i = 1; i < n - 1; ++i) {
        // A ring ends where its first point comes back, with at least four points counting the
        // repeat. A B C A D E F D gives a ring of 4 here, and the remaining 4 are taken after the
        // loop, which never tests the last point.
        if (i > inicio && puntos_[i] == puntos_[inicio] && i - inicio + 1 > 3) {
            anillos.push_back(i - inicio + 1);
            inicio = i + 1;
        }
    }
    const int resto = n - inicio;
    // One or two leftover points are no ring, so they are ignored while fewer than two rings are
    // known. After two or more rings they are listed, so that the sizes add up to the point count.
    if (resto > 0 && !(resto <= 2 && anillos.size() < 2)) anillos.push_back(resto);
    if (anillos.size() > 1)
        Set_Partes(anillos, false);
    else
        Set_Partes({}, false);
}

// ---- editing -----------------------------------------------------------------------------------

void TPolilineaCoords::Invierte() {
    TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
    const int n = Num_Puntos();
    for (int i = 0, j = n - 1; i < j; ++i, --j) std::swap(puntos_[i], puntos_[j]);
    // The rings keep their points: their sizes turn round with them.
    if (partes_) std::reverse(partes_->Tamanyos.begin(), partes_->Tamanyos.end());
    // This is enough to make both the cached points and their distance table stale, since each is
    // accepted only with a matching projection id.
    id_cache_ = 0;
    Direccion = static_cast<int8_t>(-Direccion);
}

void TPolilineaCoords::Anyade_Puntos(const TPolilineaCoords& o) {
    const int n = Num_Puntos();
    int desde = 0;
    // A joint that both lines share is kept once: A B C followed by C D gives A B C D, with no
    // segment of zero length.
    if (n > 0 && o.Num_Puntos() > 0 && o.Punto(0) == Punto(n - 1)) desde = 1;
    if (o.Num_Puntos() > desde) {
        // The other's points are copied first: it may be this polyline.
        std::vector<TPuntoCoord> copia(o.Puntos() + desde, o.Puntos() + o.Num_Puntos());
        TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
        Reemplaza_Puntos(Puntos(), n, copia.data(), static_cast<int>(copia.size()));
    }
    Recalcula_Extremos();
    Calcula_Longitud();
}

void TPolilineaCoords::Antepone_Puntos(const TPolilineaCoords& o) {
    if (o.Num_Puntos() > 0) {
        std::vector<TPuntoCoord> copia(o.Puntos(), o.Puntos() + o.Num_Puntos());
        TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
        Reemplaza_Puntos(copia.data(), static_cast<int>(copia.size()), Puntos(), Num_Puntos());
    }
    Recalcula_Extremos();
}

bool TPolilineaCoords::Empalma(const TPolilineaCoords* o, int n) {
    bool hecho = false;
    // At least two points must remain after the last n are cut off, and the two boxes must touch,
    // or nothing is joined. With 10 points and n = 3, seven stay and the other line follows them.
    if (o && n >= 0 && n + 1 < Num_Puntos() && extremos_.Toca(o->extremos_)) {
        TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
        Reemplaza_Puntos(Puntos(), Num_Puntos() - n, nullptr, 0);
        Anyade_Puntos(*o);
        puntos_.Compacta(true);
        hecho = true;
    }
    Recalcula_Extremos();
    return hecho;
}

void Encadena_Polilineas(VectorP<TPolilineaCoords>& v) {
    if (v.Num_Elem() < 2 || !v.Hay_Elem(0)) return;
    TPolilineaCoords& destino = v[0];
    // These are pointers into the vector, which must not change meanwhile. Pieces that have been
    // joined stay in it, some of them turned round, and remain the caller's to remove.
    std::vector<TPolilineaCoords*> candidatos;
    for (int i = 1; i < v.Num_Elem(); ++i)
        if (v.Hay_Elem(i) && v[i].Num_Puntos() > 0) candidatos.push_back(&v[i]);
    while (!candidatos.empty()) {
        if (destino.Num_Puntos() == 0) {
            destino.Anyade_Puntos(*candidatos.front());
            candidatos.erase(candidatos.begin());
            continue;
        }
        // The ends are taken afresh in each round, because joining a piece replaces the block that
        // these references point into.
        const TPuntoCoord& a0 = destino.Punto(0);
        const TPuntoCoord& a1 = destino.Punto(destino.Num_Puntos() - 1);
        size_t mejor = 0;
        int union_mejor = 0;
        double d_mejor = 0;
        for (size_t c = 0; c < candidatos.size(); ++c) {
            const TPolilineaCoords& k = *candidatos[c];
            const TPuntoCoord& b0 = k.Punto(0);
            const TPuntoCoord& b1 = k.Punto(k.Num_Puntos() - 1);
            // The order of the four distances fixes the cases below: start to start, start to end,
            // end to end, end to start. On a tie the earlier one wins.
            const double d[4] = {TPuntoCoord::Distancia(a0, b0, 1), TPuntoCoord::Distancia(a0, b1, 1),
                                 TPuntoCoord::Distancia(a1, b1, 1), TPuntoCoord::Distancia(a1, b0, 1)};
            int u = 0;
            for (int j = 1; j < 4; ++j)
                if (d[j] < d[u]) u = j;
            if (c == 0 || d[u] < d_mejor) {
                mejor = c;
                union_mejor = u;
                d_mejor = d[u];
            }
        }
        TPolilineaCoords& k = *candidatos[mejor];
        // Cases 0 and 2 meet at like ends, so the piece is turned round first. If the chain ends
        // at P and the piece runs from Q to P, it becomes P to Q and is then appended.
        switch (union_mejor) {
            case 0:
                k.Invierte();
                destino.Antepone_Puntos(k);
                break;
            case 1:
                destino.Antepone_Puntos(k);
                break;
            case 2:
                k.Invierte();
                destino.Anyade_Puntos(k);
                break;
            default:
                destino.Anyade_Puntos(k);
                break;
        }
        candidatos.erase(candidatos.begin() + static_cast<std::ptrdiff_t>(mejor));
    }
}

// ---- binary stream -----------------------------------------------------------------------------

bool TPolilineaCoords::Guarda_Binario(TFicheroKVX& f, bool geografico) const {
    const int n = Num_Puntos();
    f << static_cast<int32_t>(Tipo_Polilinea) << static_cast<int32_t>(n);
    // Modo_Stream is not written to the stream, so the reader must have the same value set
    // beforehand, or it will take the wrong number of bytes per point.
    const bool extra = Modo_Stream == 2 && f.Version > 20;
    for (int i = 0; i < n; ++i) {
        TPuntoCoord::Guarda_Binario(puntos_[i], f, geografico);
        if (extra) f << int32_t{0};
    }
    return !f.Error_Escritura();
}

bool TPolilineaCoords::Lee_Binario(TFicheroKVX& f, bool geografico) {
    int32_t tipo = 0, n = 0;
    f >> tipo >> n;
    if (f.Error_Lectura() || f.Error_Datos()) return false;
    const bool extra = Modo_Stream == 2 && f.Version > 20;
    // The count is checked against the bytes left before any memory is reserved for it, in 64 bits
    // so the product cannot overflow. With 100 bytes left and 22 per point, 4 points pass and 5,
    // needing 110, are refused.
    const int64_t tam = (geografico ? 24 : 22) + (extra ? 4 : 0);
    const int64_t queda = f.FileSize64() - f.PosActual64();
    if (n < 0 || queda < 0 || static_cast<int64_t>(n) * tam > queda) return false;
    // The points are read into a separate list, and the kind and points are replaced only after
    // the last one has arrived.
    std::vector<TPuntoCoord> leidos(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        TPuntoCoord::Lee_Binario(leidos[static_cast<size_t>(i)], f, geografico);
        if (extra) {
            int32_t ignorado = 0;
            f >> ignorado;
        }
        if (f.Error_Lectura() || f.Error_Datos()) return false;
    }
    Tipo_Polilinea = static_cast<uint8_t>(tipo);
    Set_Puntos(leidos.data(), n);
    return true;
}
