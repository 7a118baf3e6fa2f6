/*
 * Keeps the chain of leg records of an on-road route and the manoeuvre geometries they own through
 * raw pointers. Records are appended starting from the route's end, so their leg data sits one
 * record away from where travel needs it; Invierte must run once to turn the order round and shift
 * that data. After that, legs can be merged, removed or swapped, and Longitud and Tiempo add up
 * the records present at the time of the call. The statistics are plain fields, read by number
 * through Retorna_Val_Campo.
 */
#include "tracks/camino_onroad.h"

#include <cmath>
#include <utility>

#include "base/dates/temps.h"
#include "elements/campos/val_campo.h"
#include "geodesy/polyline/polilinea.h"

// ---- one record -----------------------------------------------------------------------------------

TPuntRutaOnRoad::~TPuntRutaOnRoad() { delete maniobra; }

// maniobra is left out of the list, so it starts null from its default and is filled only when the
// source has a geometry to duplicate.
TPuntRutaOnRoad::TPuntRutaOnRoad(const TPuntRutaOnRoad& o)
    : nodo(o.nodo), arco_entrada(o.arco_entrada), arco_salida(o.arco_salida), longitud(o.longitud),
      velocidad(o.velocidad), tiempo(o.tiempo), clase(o.clase), reserva(o.reserva), rapido(o.rapido),
      fin_flecha(o.fin_flecha) {
    if (o.maniobra) {
        maniobra = new TPolilineaCoords(nullptr);
        maniobra->Copia_De(*o.maniobra);
    }
}

TPuntRutaOnRoad::TPuntRutaOnRoad(TPuntRutaOnRoad&& o) noexcept
    : nodo(o.nodo), arco_entrada(o.arco_entrada), arco_salida(o.arco_salida), longitud(o.longitud),
      velocidad(o.velocidad), tiempo(o.tiempo), clase(o.clase), reserva(o.reserva), rapido(o.rapido),
      maniobra(o.maniobra), fin_flecha(o.fin_flecha) {
    // Without this both destructors would delete the same geometry.
    o.maniobra = nullptr;
}

// The parameter is already a copy or a moved record; after the swap it carries the old geometry
// away and deletes it, which also makes self-assignment harmless.
TPuntRutaOnRoad& TPuntRutaOnRoad::operator=(TPuntRutaOnRoad o) noexcept {
    swap(*this, o);
    return *this;
}

// Assignment, Intercambia and the reversal all rest on this list, so a new field must be added
// here as well as in both constructors.
void swap(TPuntRutaOnRoad& a, TPuntRutaOnRoad& b) noexcept {
    using std::swap;
    swap(a.nodo, b.nodo);
    swap(a.arco_entrada, b.arco_entrada);
    swap(a.arco_salida, b.arco_salida);
    swap(a.longitud, b.longitud);
    swap(a.velocidad, b.velocidad);
    swap(a.tiempo, b.tiempo);
    swap(a.clase, b.clase);
    swap(a.reserva, b.reserva);
    swap(a.rapido, b.rapido);
    swap(a.maniobra, b.maniobra);
    swap(a.fin_flecha, b.fin_flecha);
}

// The data of the leg that leaves the point (everything but the node, the arriving edge and the
// manoeuvre drawn at the point).
void TPuntRutaOnRoad::Datos_Tramo_De(const TPuntRutaOnRoad& o) {
    arco_salida = o.arco_salida;
    longitud = o.longitud;
    velocidad = o.velocidad;
    tiempo = o.tiempo;
    clase = o.clase;
    reserva = o.reserva;
    rapido = o.rapido;
}

// ---- the path -------------------------------------------------------------------------------------

TCaminoOnRoad::TCaminoOnRoad() = default;
TCaminoOnRoad::~TCaminoOnRoad() { Vacia(); }

void TCaminoOnRoad::Anyade_Punto(int32_t nodo, int32_t arco_salida, float longitud, float velocidad, int8_t clase,
                                 int32_t reserva) {
    TPuntRutaOnRoad* p = puntos.Anyade_Nuevo();
    p->nodo = nodo;
    p->arco_entrada = -1;
    p->arco_salida = arco_salida;
    p->longitud = longitud;
    // Keeps the division below finite and also catches NaN: 500 m at 0.5 m/s is stored as 1 m/s
    // and 500 s.
    if (!(velocidad >= 1.0f)) velocidad = 1.0f;
    p->velocidad = velocidad;
    p->tiempo = longitud / velocidad;
    p->clase = clase;
    p->reserva = reserva;
    p->rapido = velocidad > 20.0f ? 1 : 0;
}

void TCaminoOnRoad::Invierte() {
    Invierte_Orden();
    const int n = puntos.Num_Elem();
    // Runs upwards because each record must be read before it is overwritten. Records appended as
    // C, B, A become A, B, C; A then takes the leg data held by B, and B that held by C.
    for (int i = 0; i + 1 < n; ++i)
        if (puntos.Existe(i) && puntos.Existe(i + 1)) puntos[i].Datos_Tramo_De(puntos[i + 1]);
    if (n > 0 && puntos.Existe(n - 1)) {
        // The last record leaves on no leg: its time, like its length, is nobody's (the arc it
        // kept from the search now belongs to the record before it).
        puntos[n - 1].arco_salida = -1;
        puntos[n - 1].longitud = 0;
        puntos[n - 1].tiempo = 0;
    }
}

// Merges two adjacent legs into the first. 1000 m in 50 s and 500 m in 50 s become 1500 m in 100
// s, so the speed is recomputed as 15 m/s and not averaged from the two speeds. The record of b
// goes last, with its geometry, since its values are read until then.
void TCaminoOnRoad::Une_Tramos(int a, int b) {
    if (b != a + 1 || !puntos.Existe(a) || !puntos.Existe(b)) return;
    TPuntRutaOnRoad& pa = puntos[a];
    const TPuntRutaOnRoad& pb = puntos[b];
    pa.longitud += pb.longitud;
    pa.tiempo += pb.tiempo;
    pa.velocidad = pa.tiempo > 0 ? pa.longitud / pa.tiempo : 0;
    if (pb.clase > pa.clase) pa.clase = pb.clase;
    pa.rapido = pb.rapido;
    Elimina_Punto(b, true, true);
}

void TCaminoOnRoad::Elimina_Punto(int i, bool desplaza, bool borra) {
    if (!puntos.Existe(i)) return;
    puntos.Desagrupa();
    if (!borra) {
        // The geometry stays with whoever holds it: the record forgets it before it goes.
        puntos[i].maniobra = nullptr;
    }
    if (desplaza)
        puntos.Elimina_Pos(i, true);
    else
        puntos.Vacia_Pos(i);
}

void TCaminoOnRoad::Intercambia(int i, int j) {
    if (!puntos.Existe(i) || !puntos.Existe(j) || i == j) return;
    swap(puntos[i], puntos[j]);
}

// Turns round whole records, manoeuvres included, but does not shift the leg data; Invierte adds
// that step.
void TCaminoOnRoad::Invierte_Orden() {
    puntos.Desagrupa();
    for (int i = 0, j = puntos.Num_Elem() - 1; i < j; ++i, --j) {
        const bool ei = puntos.Existe(i), ej = puntos.Existe(j);
        if (ei && ej) swap(puntos[i], puntos[j]);
    }
}

void TCaminoOnRoad::Compacta(bool a_bloque) { puntos.Compacta(a_bloque); }

void TCaminoOnRoad::Vacia() { puntos.Vacia(); }

double TCaminoOnRoad::Longitud() {
    // Every change of the records is followed: the sum is taken on each request and kept.
    double s = 0;
    for (int i = 0; i < puntos.Num_Elem(); ++i)
        if (puntos.Existe(i)) s += puntos[i].longitud;
    longitud_total = s;
    return longitud_total;
}

double TCaminoOnRoad::Tiempo() const {
    double s = 0;
    for (int i = 0; i < puntos.Num_Elem(); ++i)
        if (puntos.Existe(i)) s += puntos[i].tiempo;
    return s;
}

// Gives each value both as a number and as text. Field 108 is summed from the records on request,
// the others return stored statistics; an unknown number returns false and leaves valor untouched.
bool TCaminoOnRoad::Retorna_Val_Campo(int campo, TValCampo& valor) const {
    auto dif = [&](double s) {
        valor.SetDouble(s);
        DString t;
        TDifTemps(s).A_String(t);
        valor.SetString(t.c_str());
        return true;
    };
    auto entero = [&](int v) {
        valor.SetInteger(v);
        DString t;
        t << v;
        valor.SetString(t.c_str());
        return true;
    };
    switch (campo) {
        case 108: return dif(Tiempo());
        case 1209: return dif(tiempo_total);
        case 1210: return dif(tiempo_red1);
        case 1211: return dif(tiempo_red0);
        case 1214: return dif(tiempo_red0_busqueda);
        case 1215: return dif(tiempo_red0_intersecciones);
        case 1216: return dif(tiempo_red0_atras);
        case 1217: return dif(tiempo_red0_balizas);
        case 1218: return dif(tiempo_red0_poligonos);
        case 1212: return entero(reintentos_total);
        case 1213: return entero(reintentos_parcial);
        case 1220: return entero(max_ramas);
        case 1221: return entero(nodos_visitados);
        case 1219: {
            valor.SetDouble(recargas);
            DString t;
            t << static_cast<double>(recargas);
            valor.SetString(t.c_str());
            return true;
        }
        default: return false;
    }
}

// An estimate that leaves out the manoeuvre geometries. Ten records give 536 bytes as a block;
// held separately with a capacity of 16 they give 840.
unsigned int TCaminoOnRoad::MemoriaUsada() const {
    const unsigned n = static_cast<unsigned>(puntos.Num_Elem());
    if (puntos.Es_Bloque()) return 96 + n * 44;
    return 96 + (n + 11 * static_cast<unsigned>(puntos.Capacidad())) * 4;
}
