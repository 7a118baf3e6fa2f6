/*
 * Gives projections their common machinery: comparison through parameter records, conversion
 * between metres and a display unit, default geocentric conversions, creation by type number and a
 * shared stock addressed by 16-bit ids. A projection lists its parameters as records pointing at
 * its own members, and equality compares those records and then the units block. The stock uses
 * that equality to find an existing entry and adds a clone only when none matches, so equal
 * projections share an id. The default geocentric conversions go through degrees and leave the
 * mathematics to the virtual degree methods of the concrete projection.
 */
#include "geodesy/proyeccion.h"

#include <cmath>
#include <mutex>

#include "geodesy/datums.h"
#include "geodesy/estereo_policonica.h"
#include "geodesy/igual_area.h"
#include "geodesy/mgrs.h"
#include "geodesy/rejillas.h"
#include "geodesy/proyecciones.h"
#include "geodesy/suiza.h"
#include "geodesy/punto_coord_e.h"
#include "settings/units/unidades.h"

// ---- parameter records --------------------------------------------------------------------------

bool TParamProy::operator==(const TParamProy& o) const {
    // A record of type NINGUNO is unequal even to itself, so a projection that lists one never
    // matches another.
    if (tipo != o.tipo || tipo == NINGUNO) return false;
    switch (tipo) {
        case ANGULO:
            // An angle must agree in its latitude flag first, then falls into the real comparison.
            // The tolerance there is absolute: 3.0 and 3.0000005 match, 3.0 and 3.00001 do not. A
            // null pointer on either side means unequal.
            if (latitud != o.latitud) return false;
            [[fallthrough]];
        case REAL:
            return real && o.real && std::fabs(*real - *o.real) <= 1e-6;
        case ENTERO:
            return entero && o.entero && *entero == *o.entero;
        case BOOLEANO:
            return booleano && o.booleano && *booleano == *o.booleano;
        case BYTE:
            return byte && o.byte && *byte == *o.byte;
        default:
            return false;
    }
}

namespace {
// The record goes into the vector before its value pointer is set; callers complete it through the
// returned pointer. Values are referenced, not copied, so a record must not be read after the
// projection that listed it is gone.
TParamProy* Nuevo(VectorP<TParamProy>& v, int tipo, const char* nombre) {
    TParamProy* p = new TParamProy();
    p->tipo = tipo;
    p->nombre = nombre;
    v.Inserta(p);
    return p;
}
}  // namespace

void Anyade_ParamProy_Angulo(VectorP<TParamProy>& v, double* valor, const char* nombre, bool latitud) {
    TParamProy* p = Nuevo(v, TParamProy::ANGULO, nombre);
    p->real = valor;
    p->latitud = latitud;
}

void Anyade_ParamProy_Real(VectorP<TParamProy>& v, double* valor, const char* nombre) {
    Nuevo(v, TParamProy::REAL, nombre)->real = valor;
}

void Anyade_ParamProy_Byte(VectorP<TParamProy>& v, int8_t* valor, const char* nombre, int minimo,
                           int maximo) {
    TParamProy* p = Nuevo(v, TParamProy::BYTE, nombre);
    p->byte = valor;
    p->minimo = minimo;
    p->maximo = maximo;
}

void Anyade_ParamProy_Bool(VectorP<TParamProy>& v, uint8_t* valor, const char* nombre) {
    Nuevo(v, TParamProy::BOOLEANO, nombre)->booleano = valor;
}

// ---- projected units ----------------------------------------------------------------------------

bool TUnidadesProy::Calcula_En_Uso() const {
    // Differences up to 0.001 still count as plain metres: a factor of 1.0005 leaves the block out
    // of use, 1.002 puts it in use.
    bool libre = Unidad == UNIDAD_METRO && Unidad2 == UNIDAD_METRO &&
                 std::fabs(static_cast<double>(Factor) - 1.0) <= 0.001 &&
                 std::fabs(Desplazamiento.x) <= 0.001 && std::fabs(Desplazamiento.y) <= 0.001;
    return !libre;
}

bool TUnidadesProy::operator==(const TUnidadesProy& o) const {
    bool a = Calcula_En_Uso(), b = o.Calcula_En_Uso();
    // Two blocks that are both out of use are equal whatever their small residues: factors 0.9992
    // and 1.0008 differ by 0.0016, yet match here. The state is recalculated instead of trusting
    // En_Uso, which may be stale.
    if (!a && !b) return true;
    return Unidad == o.Unidad && Unidad2 == o.Unidad2 &&
           std::fabs(static_cast<double>(Factor) - static_cast<double>(o.Factor)) <= 0.001 &&
           std::fabs(Desplazamiento.x - o.Desplazamiento.x) <= 0.001 &&
           std::fabs(Desplazamiento.y - o.Desplazamiento.y) <= 0.001;
}

namespace {
// The engine's units service, or the built-in tables before the engine has made one.
const TUnidades& Servicio_Unidades() {
    // The engine's service is asked for on every call, so conversions switch to it as soon as it
    // exists.
    if (TUnidades* u = Unidades()) return *u;
    static const TUnidades tablas;
    return tablas;
}
}  // namespace

void TUnidadesProy::Metros_a_Unidad(vector3D& p) const {
    if (!En_Uso) return;
    const TUnidades& u = Servicio_Unidades();
    // The shift is subtracted after the conversion, so it is expressed in the target unit. With a
    // unit of 1000 m and a shift of 2, 5000 m becomes 5 and then 3; the inverse must add the shift
    // first, 3 + 2 = 5, to get back to 5000 m.
    p.x = u.Convierte(p.x, kMagDistancia, kUnidadMetro, Unidad) - Desplazamiento.x;
    p.y = u.Convierte(p.y, kMagDistancia, kUnidadMetro, Unidad) - Desplazamiento.y;
    p.z *= Factor;
}

void TUnidadesProy::Unidad_a_Metros(vector3D& p) const {
    if (!En_Uso) return;
    const TUnidades& u = Servicio_Unidades();
    p.x = u.Convierte(p.x + Desplazamiento.x, kMagDistancia, Unidad, kUnidadMetro);
    p.y = u.Convierte(p.y + Desplazamiento.y, kMagDistancia, Unidad, kUnidadMetro);
    // A zero factor cannot be inverted, so the height is left as it came.
    if (Factor != 0) p.z /= Factor;
}

DString TUnidadesProy::Nombre_Unidad() const {
    DString s;
    s = Servicio_Unidades().Nombre_Unidad(Unidad);
    return s;
}

// ---- base operations ----------------------------------------------------------------------------

bool TProyeccionVirtual::CoordE_a_Proy(const TPuntoCoordE& c, vector3D& p, int datum) {
    try {
        TPuntoGrados g;
        if (!TPuntoCoordE::CoordE_a_Grados(c, g, datum)) return false;
        // The height is set before the projection runs, so an override can read or replace it.
        // After a false result p may therefore be partly written.
        p.z = c.altura;
        return Grados_a_Proy(g, p, datum);
    } catch (...) {
        // An exception raised on the way becomes a plain false, so callers have one kind of
        // failure to handle.
        return false;
    }
}

bool TProyeccionVirtual::Proy_a_CoordE(const vector3D& p, TPuntoCoordE& c, int datum) {
    if (std::fabs(p.x) > 1.0e18 || std::fabs(p.y) > 1.0e18) return false;
    TPuntoGrados g;
    g.altura = static_cast<float>(p.z);
    if (!Proy_a_Grados(p, g, datum)) return false;
    c.Grados_a_CoordE(g);
    return true;
}

// Only the three coordinates are copied; the zone text and hemisphere in z keep their previous
// values.
bool TProyeccionVirtual::Proy_a_ProyZona(const vector3D& p, TPuntoProyZona& z) {
    z.x = p.x;
    z.y = p.y;
    z.z = p.z;
    return true;
}

bool TProyeccionVirtual::ProyZona_a_Proy(const TPuntoProyZona& z, vector3D& p) {
    p.x = z.x;
    p.y = z.y;
    p.z = z.z;
    return true;
}

// ---- copies, equality, creation -----------------------------------------------------------------

TProyeccionVirtual* Clona_Proyeccion(TProyeccionVirtual* p) {
    if (!p) return nullptr;
    TProyeccionVirtual* c = p->Clona();
    if (!c) return nullptr;
    // The units are copied here, so a Clona override need not do it. En_Uso is then recalculated
    // because whoever edited the source block may not have updated it.
    c->unidades = p->unidades;
    c->unidades.En_Uso = c->unidades.Calcula_En_Uso();
    return c;
}

bool Proyecciones_Iguales(TProyeccionVirtual* a, TProyeccionVirtual* b) {
    if (!a || !b) return a == b;
    if (a->tipo != b->tipo) return false;
    // Names and the preferred datum take no part in the comparison. Types that list no parameters
    // are told apart by type number and units alone.
    VectorP<TParamProy> pa(5, 5, true), pb(5, 5, true);
    a->Lista_Parametros(pa, false);
    b->Lista_Parametros(pb, false);
    if (pa.Num_Elem() != pb.Num_Elem()) return false;
    for (int i = 0; i < pa.Num_Elem(); ++i) {
        if (!pa.Hay_Elem(i)) continue;
        if (!pb.Hay_Elem(i) || !(*pa.Elem(i) == *pb.Elem(i))) return false;
    }
    return a->unidades == b->unidades;
}

const TDatum* Datum_Proyeccion(int numero) {
    TListaDatums& l = ListaDatums();
    // An existing number wins. Otherwise a negative number falls back to datum 0, while a missing
    // positive one gives null, which callers must check.
    if (l.Existe_Datum(numero)) return l.Get_Datum(numero);
    // A configured datum missing from the list works on the first one, as the list does.
    if (numero < 0 && l.Existe_Datum(0)) return l.Get_Datum(0);
    return nullptr;
}

TProyeccionVirtual* Crea_Proyeccion(int tipo) {
    switch (tipo) {
        case 0:
            return new TProyeccionUTM();
        case 1:
            return new TProyeccionLatLon();
        case 17:
            return new TProyeccionLatLonGrados();
        case 2:
            return new TProyeccionMercator();
        case 3:
            return new TProyeccionTransversalMercator();
        case 23:
        case 24:
            // Both numbers share one class, which receives the number to know which variant it is.
            return new TProyeccionECEF(tipo);
        case 29:
            return new TProyeccionEquirectangular();
        case 30:
            return new TProyeccionMercatorElliptical();
        case 4:
            return new TProyeccionLambert_2SP();
        case 5:
            return new TProyeccionLambert_1SP();
        case 8:
            return new TProyeccionLambert_I();
        case 9:
            return new TProyeccionLambert_II();
        case 10:
            return new TProyeccionLambert_III();
        case 11:
            return new TProyeccionLambert_IV();
        case 12:
            return new TProyeccionLambert_II_etendu();
        case 27:
            return new TProyeccionLambert_93();
        case 25:
            return new TProyeccionAlbers();
        case 26:
            return new TProyeccionLambert_AzimuthalEqualArea();
        case 31:
            return new TProyeccionObliqueStereographic();
        case 18:
            return new TProyeccionPolyconic();
        case 14:
            return new TProyeccionSuiza();
        case 6:
            return new TProyeccion_TM_BNG();
        case 7:
            return new TProyeccion_TM_Irish();
        case 19:
            return new TProyeccionDefault();
        case 32:
            return new TProyeccionMGRS();
        default:
            // User projections and whatever else the projection list holds: a copy of its entry.
            return Clona_Proyeccion(Busca_Proyeccion_Lista(tipo));
    }
}

namespace {
FuncionBuscaProyeccion g_busca_lista = nullptr;
}
void Set_Busca_Proyeccion_Lista(FuncionBuscaProyeccion f) {
    g_busca_lista = f;
}
TProyeccionVirtual* Busca_Proyeccion_Lista(int tipo) {
    return g_busca_lista ? g_busca_lista(tipo) : nullptr;
}

// ---- stock list ---------------------------------------------------------------------------------

struct TListaProyeccionesStock::Impl {
    // Guards the slot table, not the projections inside it. Pointers handed out stay usable after
    // the lock is released because entries are not removed while the stock lives.
    std::mutex cerrojo;
    // Pointers: an entry keeps its address while the slot table grows.
    VectorP<TProyeccionVirtual> lista{5, 5, true};
};

TListaProyeccionesStock::TListaProyeccionesStock() : impl_(new Impl) {
    // Slot 0 is a filler, since id 0 means no projection. Real ids start at 1, which is
    // latitude/longitude, followed by Mercator at 2.
    impl_->lista.Inserta(new TProyeccionLatLon());
    impl_->lista.Inserta(new TProyeccionLatLon());
    impl_->lista.Inserta(new TProyeccionMercator());
}

TListaProyeccionesStock::~TListaProyeccionesStock() {
    delete impl_;
}

uint16_t TListaProyeccionesStock::Busca_o_Anyade(TProyeccionVirtual* p) {
    if (!p) return 0;
    // Held across both search and insertion; otherwise two threads could miss the same projection
    // and add it twice under different ids.
    std::lock_guard<std::mutex> l(impl_->cerrojo);
    int n = impl_->lista.Num_Elem();
    for (int i = 1; i < n; ++i)
        if (Proyecciones_Iguales(impl_->lista.Elem(i), p)) return static_cast<uint16_t>(i);
    // Ids are 16-bit: a full stock hands out no new id rather than wrapping onto an old one.
    if (n > 0xFFFF) return 0;
    // The stock keeps its own copy, so the caller retains p and may change it later without
    // altering what the id stands for. The slot index returned by the insertion is the id, with
    // 65535 the last one possible.
    TProyeccionVirtual* copia = Clona_Proyeccion(p);
    if (!copia) return 0;
    return static_cast<uint16_t>(impl_->lista.Inserta(copia));
}

// Returns the shared entry itself, so changing it would affect everyone holding that id. Id 0
// yields the filler projection, not null.
TProyeccionVirtual* TListaProyeccionesStock::Elem(uint16_t id) {
    std::lock_guard<std::mutex> l(impl_->cerrojo);
    return impl_->lista.Elem(id);
}

// The count includes slot 0: a fresh stock reports 3 although its valid ids are 1 and 2.
int TListaProyeccionesStock::Num_Elem() {
    std::lock_guard<std::mutex> l(impl_->cerrojo);
    return impl_->lista.Num_Elem();
}

TListaProyeccionesStock& ProyeccionesStock() {
    static TListaProyeccionesStock stock;
    return stock;
}
