/*
 * Answers terrain questions from a combined list that is rebuilt, own relief maps first, when the
 * own or the borrowed list changes. Methods that change a list hold the lock as writers; queries
 * hold it shared and read the combined list or, for counts and children, the own one. A thread
 * holding the lock must not take it again, so steps needed by several methods sit in helpers that
 * expect it held. With several maps, the altitude at a point and the view-ray walk share one
 * search for the best map, while the range and the finest cell size visit the whole list.
 */
#include "maps/relieve/relieves.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <shared_mutex>

#include "elements/campos/val_campo.h"
#include "geodesy/proyeccion_handle.h"
#include "geodesy/rect_coord.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/raster/cache_celdas.h"
#include "maps/relieve/relieve.h"
#include "settings/fields/campos.h"
#include "settings/menus/vector_comandas.h"

namespace {

using Lectura = std::shared_lock<TRelieves::TCerrojo>;
using Escritura = std::unique_lock<TRelieves::TCerrojo>;

// A null pointer or a map of another class gives null, so callers need a single check for both.
TRelieve* Relieve(TMapa* m) {
    return dynamic_cast<TRelieve*>(m);
}

// The mean cell size of a relief map; 0 for one without a grid.
float Celda(TMapa* m) {
    TRelieve* r = Relieve(m);
    return r && r->Dem() ? r->Celda_Metros() : 0.0f;
}

}  // namespace

TRelieves::TCerrojo::TCerrojo() {
    pthread_rwlockattr_t a;
    pthread_rwlockattr_init(&a);
    // With this kind a waiting writer holds back new readers, so a thread that took the shared
    // lock twice could deadlock with a writer queued in between. Methods that already hold it
    // therefore call the _Sin_Cerrojo helpers, not the public ones.
    pthread_rwlockattr_setkind_np(&a, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&rw_, &a);
    pthread_rwlockattr_destroy(&a);
}

TRelieves::TCerrojo::~TCerrojo() {
    pthread_rwlock_destroy(&rw_);
}

void TRelieves::TCerrojo::lock() {
    pthread_rwlock_wrlock(&rw_);
}

void TRelieves::TCerrojo::unlock() {
    pthread_rwlock_unlock(&rw_);
}

void TRelieves::TCerrojo::lock_shared() {
    pthread_rwlock_rdlock(&rw_);
}

void TRelieves::TCerrojo::unlock_shared() {
    pthread_rwlock_unlock(&rw_);
}

TRelieves::TRelieves(TElementoGPS* padre) : TElementoGPS(kTipoElementoRelieves, padre) {
    nombre = TStringNomFitx("Relleus");
}

TRelieves::~TRelieves() {
    Escritura l(cerrojo_);
    // The borrowing lists go first and the owning one last, so neither is left pointing at a
    // released map.
    combinados.Vacia();
    de_mapas.Vacia();
    propios.Vacia();
}

int TRelieves::Num_Propios() const {
    Lectura l(cerrojo_);
    return propios.Num_Elem();
}

TMapa* TRelieves::Propio(int i) {
    Lectura l(cerrojo_);
    return propios.Hay_Elem(i) ? propios.Elem(i) : nullptr;
}

// Needs the write lock held. Own maps come first, so on equal cell sizes the search below, which
// changes its choice only for a strictly smaller cell, keeps an own map over a borrowed one.
void TRelieves::Combina_Sin_Cerrojo() {
    combinados.Vacia();
    for (int i = 0; i < propios.Num_Elem(); ++i) combinados.Inserta(propios.Elem(i));
    for (int i = 0; i < de_mapas.Num_Elem(); ++i) combinados.Inserta(de_mapas.Elem(i));
}

void TRelieves::Vacia_De_Mapas() {
    Escritura l(cerrojo_);
    de_mapas.Vacia();
    Combina_Sin_Cerrojo();
}

void TRelieves::Anyade_De_Mapa(TMapa* relieve) {
    Escritura l(cerrojo_);
    // A null, a repeat or a map already among the own ones is ignored; otherwise the combined list
    // would visit it twice.
    if (relieve && de_mapas.Indice(relieve) < 0 && propios.Indice(relieve) < 0) de_mapas.Inserta(relieve);
    Combina_Sin_Cerrojo();
}

void TRelieves::Combina() {
    Escritura l(cerrojo_);
    Combina_Sin_Cerrojo();
}

bool TRelieves::Saca(TElementoGPS& e) {
    Escritura l(cerrojo_);
    for (int i = propios.Num_Elem() - 1; i >= 0; --i) {
        // Compared by address as base elements. Borrowed maps are not searched, so asking for one
        // returns false.
        if (static_cast<TElementoGPS*>(propios.Elem(i)) != &e) continue;
        propios.Elimina_Pos(i);
        Combina_Sin_Cerrojo();
        return true;
    }
    return false;
}

bool TRelieves::Saca_Hijo(TElementoGPS& hijo) {
    if (!Saca(hijo)) return false;
    // Runs after Saca has released the write lock, so the map set may query this list without
    // blocking its own thread.
    if (conjunto) conjunto->Actualiza_Orden_Mapas();
    return true;
}

void TRelieves::Vacia() {
    Escritura l(cerrojo_);
    combinados.Vacia();
    de_mapas.Vacia();
    propios.Vacia();
    Combina_Sin_Cerrojo();
}

bool TRelieves::Busca_Elemento_GPS(const TElementoGPS& e) const {
    Lectura l(cerrojo_);
    for (int i = 0; i < combinados.Num_Elem(); ++i)
        if (static_cast<const TElementoGPS*>(combinados.Elem(i)) == &e) return true;
    return false;
}

// Selection sort, finest first, under the caller's write lock. A map without a grid measures 0 and
// goes to the front: cells 90, 0, 30 end as 0, 30, 90.
void TRelieves::Ordena_Por_Celda() {
    const int n = propios.Num_Elem();
    for (int i = 0; i < n; ++i) {
        int menor = i;
        for (int j = i + 1; j < n; ++j)
            if (Celda(propios.Elem(j)) < Celda(propios.Elem(menor))) menor = j;
        if (menor != i) propios.Mueve(menor, i);
    }
}

bool TRelieves::Anyade_Relieve(TMapa* relieve, int posicion) {
    if (!relieve) return false;
    Escritura l(cerrojo_);
    // A position out of range means the end. It only sets the order before sorting, so a 10 m map
    // added last still moves ahead of a 30 m one.
    if (posicion < 0 || posicion > propios.Num_Elem())
        propios.Inserta(relieve);
    else
        propios.Inserta(relieve, posicion);
    Ordena_Por_Celda();
    Combina_Sin_Cerrojo();
    return true;
}

int TRelieves::Num_Relieves() const {
    Lectura l(cerrojo_);
    return combinados.Num_Elem();
}

bool TRelieves::Existe_Relieve(int i) const {
    Lectura l(cerrojo_);
    return combinados.Hay_Elem(i);
}

TMapa* TRelieves::GetRelieve(int i) const {
    Lectura l(cerrojo_);
    return combinados.Hay_Elem(i) ? const_cast<TMapa*>(combinados.Elem(i)) : nullptr;
}

TMapa* TRelieves::Busca_Relieve(const TStringNomFitx& fichero) const {
    Lectura l(cerrojo_);
    for (int i = 0; i < combinados.Num_Elem(); ++i)
        if (TMapa* m = const_cast<TMapa*>(combinados.Elem(i)); m && std::strcmp(m->nombre.nom_total(), fichero.nom_total()) == 0) return m;
    return nullptr;
}

// Needs the lock held, shared or exclusive. The index returned refers to combinados and may go
// stale once the lock is released.
int TRelieves::Busca_Sin_Cerrojo(const TPuntoCoord& c, bool todos) const {
    // With several maps a hole in one grid must not hide data in another, so coverage also demands
    // data; a single map has no rival.
    const bool con_datos = combinados.Num_Elem() > 1;
    int elegido = -1;
    float mejor = 0;
    for (int i = 0; i < combinados.Num_Elem(); ++i) {
        TMapa* m = const_cast<TMapa*>(combinados.Elem(i));
        if (!m || !(todos || m->Flag(0x4))) continue;
        TRelieve* r = Relieve(m);
        if (!r) continue;
        float celda = r->Celda_Metros();
        if (!r->Cubre(c, false, con_datos)) {
            // A point within one cell of the border still counts, at double the cell size: a 30 m
            // grid then ranks as 60 m, losing to a 50 m grid that holds the point but beating a 90
            // m one.
            if (!r->Cubre(c, true, con_datos)) continue;
            celda *= 2;
        }
        if (!r->Dem()) {
            if (elegido < 0) elegido = i, mejor = 0;
            continue;
        }
        if (elegido < 0 || celda < mejor) {
            elegido = i;
            mejor = celda;
        }
    }
    return elegido;
}

int TRelieves::Busca_Relieve_En_Punto(const TPuntoCoord& c, bool todos) const {
    Lectura l(cerrojo_);
    return Busca_Sin_Cerrojo(c, todos);
}

float TRelieves::Altura(const TPuntoCoord& c, bool con_estado, float defecto) const {
    Lectura l(cerrojo_);
    const int n = combinados.Num_Elem();
    if (n == 0) return defecto;
    // A single map is asked directly. The search returns only TRelieve maps, so the model path
    // below serves just the single-map case.
    const int i = n == 1 ? 0 : Busca_Sin_Cerrojo(c, true);
    TMapa* m = i < 0 ? nullptr : const_cast<TMapa*>(combinados.Elem(i));
    if (TRelieve* r = Relieve(m)) return r->Altura(c, defecto, con_estado);
    // Any other relief element answers through its model, as the viewer asks it.
    TModeloRelieve* modelo = m ? m->Modelo_Relieve() : nullptr;
    return modelo ? modelo->Altura(c, defecto) : defecto;
}

bool TRelieves::Rango_Alturas(const TRectCoord& rect, float& minimo, float& maximo) const {
    Lectura l(cerrojo_);
    bool alguno = false;
    for (int i = 0; i < combinados.Num_Elem(); ++i) {
        TRelieve* r = Relieve(const_cast<TMapa*>(combinados.Elem(i)));
        float lo = 0, hi = 0;
        if (!r || !r->Rango_Alturas(rect, lo, hi)) continue;
        // The first map to answer replaces whatever the caller passed in and the next ones widen
        // it: 200..900 and 150..700 give 150..900. With no answer both outputs stay untouched.
        if (!alguno) {
            minimo = lo;
            maximo = hi;
        } else {
            minimo = std::min(minimo, lo);
            maximo = std::max(maximo, hi);
        }
        alguno = true;
    }
    return alguno;
}

float TRelieves::Tamanyo_Celda_Minimo() const {
    Lectura l(cerrojo_);
    // Negative means none found yet, and is also the result when no map has a grid.
    float menor = -1.0f;
    for (int i = 0; i < combinados.Num_Elem(); ++i) {
        TRelieve* r = Relieve(const_cast<TMapa*>(combinados.Elem(i)));
        if (!r || !r->Dem()) continue;
        const float c = r->Celda_Metros();
        if (menor < 0 || c < menor) menor = c;
    }
    return menor;
}

bool TRelieves::Corta_Terreno(const vector3D& a, const vector3D& b, const TProyeccion& proyeccion,
                              TPuntoCoord& out) const {
    vector3D d = b - a;
    if (!d.Normaliza()) return false;
    constexpr double kTecho = 9500.0, kMaxDistancia = 100000.0, kHolgura = 5.0;
    vector3D p = a;
    // The walk starts where a ray coming down from above the ceiling crosses it.
    if (std::fabs(d.z) > 1e-12) {
        // d has length 1, so these are metres along the ray: from 12000 m with d.z = -0.5, (9500 -
        // 12000) / -0.5 = 5000 m are skipped, and they do not count towards the distance limit.
        const double t_techo = (kTecho - a.z) / d.z, t_suelo = -a.z / d.z;
        if (t_techo >= 0 && t_suelo >= 0 && d.z < 0 && a.z > kTecho) p = a + d * t_techo;
    }
    double paso = 100.0, recorrido = 0;
    for (;;) {
        TPuntoCoord c;
        if (!proyeccion.Proy3D_a_Coord(p, c)) return false;
        // Without a map the ground stays at -1, so the ray ends at 4 m or lower.
        float suelo = -1.0f;
        float celda = 0;
        {
            // Locked afresh for each step, so a waiting refill can get in during a long walk; the
            // map found must not be used outside this block.
            Lectura l(cerrojo_);
            const int i = Busca_Sin_Cerrojo(c, true);
            TRelieve* r = i < 0 ? nullptr : Relieve(const_cast<TMapa*>(combinados.Elem(i)));
            if (r) {
                suelo = r->Altura(c, -1.0f);
                if (r->Dem()) celda = r->Celda_Metros();
            }
        }
        const double holgura = p.z - suelo;
        if (holgura > kHolgura) {
            // A step per cell of the grid below, at least a metre.
            if (celda > 0) paso = std::max(1.0, double(celda));
            p = p + d * paso;
            recorrido += paso;
        }
        // Tested after the step, so a ray started on the ceiling has already come down below it.
        if (p.z > kTecho || recorrido > kMaxDistancia) return false;
        if (holgura <= kHolgura) {
            // The point takes the terrain's altitude, not the ray's, which may be up to 5 m above
            // it or already below.
            c.altura = suelo;
            out = c;
            return true;
        }
    }
}

void TRelieves::Reinicia_Filtros() {
    {
        Lectura l(cerrojo_);
        for (int i = 0; i < propios.Num_Elem(); ++i)
            if (TRelieve* r = Relieve(propios.Elem(i)); r && r->Dem()) r->Dem()->Reinicia_Filtro();
    }
    // The raster cells' terrain comes from the relief maps: it is read and shaded again too.
    if (TCacheCeldas_GENERAL* cache = CacheCeldas()) cache->Reinicia_Terreno();
}

void TRelieves::Cambia_Datums_Todo(int de, int a) {
    Lectura l(cerrojo_);
    for (int i = 0; i < propios.Num_Elem(); ++i)
        if (TMapa* m = propios.Elem(i)) m->Cambia_Datums_Todo(de, a);
}

bool TRelieves::Incre_Extremos(TRectCoord& r) {
    Lectura l(cerrojo_);
    for (int i = 0; i < combinados.Num_Elem(); ++i)
        if (TMapa* m = combinados.Elem(i)) m->Incre_Extremos(r);
    return true;
}

bool TRelieves::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) {
    valor.texto = "";
    valor.valor = 0;
    if (campo != 2001) return false;
    // Num_Propios takes the lock itself, so it must not be held here.
    valor.SetInteger(Num_Propios());
    valor.texto << Num_Propios();
    Prepara_String_Campo(campo, valor, p);
    return true;
}

TDibIGyMask* TRelieves::GetIcon(int& indice, TStringNomFitx& fichero) {
    indice = 1;
    fichero.Vacia();
    return nullptr;
}

void TRelieves::Obten_Campos_Props(TCampos& campos) {
    campos.Anyade(2001);
}

bool TRelieves::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS, int) {
    for (int c : {601, 602, 605, 151}) menu.Anyade_Comanda(c);
    return true;
}

int TRelieves::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams*) {
    Lectura l(cerrojo_);
    for (int i = 0; i < propios.Num_Elem(); ++i) out.Inserta(propios.Elem(i));
    // Counts all of out, including what it held before the call.
    return out.Num_Elem();
}
