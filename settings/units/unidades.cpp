/*
 * Converts values between the program's metric figures and the units the user has chosen, and
 * names, lists and recognises units. Two tables drive it: a kind of magnitude leads to its default
 * unit, and the unit leads to a factor, an inversion flag and a name. Unidad_Por_Defecto is the
 * hinge of most conversions and looks at the configuration at each call, so a changed setting
 * takes effect at once. Only the two degree names are cached in the object, under a mutex. The
 * shared instance exists between Crea_Unidades and Libera_Unidades.
 */
#include "settings/units/unidades.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "base/services/servicios.h"
#include "settings/config/config.h"
#include "settings/lang/fuente_texto.h"
#include "settings/units/signo_grado.h"

namespace {

// Units whose name or factor the program builds.
enum TEspecialUnidad { kEspNormal, kEspGradoC, kEspGradoF, kEspLinea, kEspEscala };

// One row per unit. The factor is the metric value of one unit: with factor 1000, 2 units are 2000
// metric, and dividing by it goes back. For an inverse unit the value is turned into its
// reciprocal before multiplying, or after dividing.
struct TDatosUnidad {
    const char* nombre;
    const char* nombre_lista;
    double factor;
    int decimales;
    int decimales_altura;
    bool inversa;
    TEspecialUnidad especial;
    // Used only with kEspLinea: the section is an offset from 'A' and gives the letter that
    // Linea_Idioma expects.
    TFuenteTexto linea;
};

// One row per kind of magnitude. The setting stores an offset from base, while defecto,
// defecto_marino, internacional, igc and lista hold full unit numbers. With base 30 a stored 1
// means unit 31.
struct TDatosMagnitud {
    const char* clave;            // setting of section "Units", null when none
    TintConfig TConfig::*ajuste;  // its member
    int base;
    int defecto;
    int defecto_marino;  // -1 when marine mode does not change the kind
    int internacional;
    int igc;
    bool texto;
    // How many entries of lista are in use; it must not exceed the array's 6.
    int n_lista;
    int lista[6];
};

#include "settings/unidades_tablas.inc"

constexpr const char* kSeccionUnidades = "Units";
constexpr double kDosPi = 2 * M_PI;

// Marine mode: the setting on and the current routing profile's vehicle a boat (3). Without a
// configuration (tools, before the start) there is no profile, so no boat.
bool Modo_Marino() {
    TConfig* c = Config();
    return c && c->Usar_Unidades_Marinas.GetValor() && c->Vehicle_Type.GetValor() == 3;
}

// The screen's size of a pixel in metres, for the scale number 1:XXX.XXX.
double Factor_Escala() {
    TConfig* c = Config();
    // A pixel of 0.48 mm gives 0.00048 m; that size also stands in while no configuration exists.
    return (c ? c->Resolucion_Pant_mmPIX.GetValor() : 0.48) * 0.001;
}

// The stored choice of a kind, -1 when the user has not chosen; through the settings store by
// section and key while no configuration exists.
int Lee_Ajuste(const TDatosMagnitud& d) {
    TConfig* c = Config();
    return c ? (c->*d.ajuste).GetValor() : Config_LeeInt(kSeccionUnidades, d.clave, -1);
}

std::unique_ptr<TUnidades>& Global() {
    // Created at the first call, so it does not depend on the order in which other static objects
    // are initialised.
    static std::unique_ptr<TUnidades> u;
    return u;
}

}  // namespace

TUnidades::TUnidades(const TUnidades& o) {
    *this = o;
}

// Written by hand because a mutex cannot be copied. The source is read into locals under its own
// lock and stored under this object's lock. The two locks are never held together, so two objects
// assigned to each other from two threads cannot block one another.
TUnidades& TUnidades::operator=(const TUnidades& o) {
    if (this == &o) return *this;
    DString c, f;
    bool listos;
    {
        std::lock_guard<std::mutex> l(o.mtx_grados_);
        c = o.grados_c_;
        f = o.grados_f_;
        listos = o.grados_listos_.load();
    }
    std::lock_guard<std::mutex> l(mtx_grados_);
    grados_c_ = c;
    grados_f_ = f;
    grados_listos_ = listos;
    return *this;
}

void TUnidades::InitGrads() const {
    // The quick way out once the names exist. The acquire pairs with the release store at the end,
    // so a thread that sees the flag also sees both finished strings.
    if (grados_listos_.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> l(mtx_grados_);
    // Checked again under the lock: another thread may have built the names while this one waited,
    // and callers may already hold pointers into them.
    if (grados_listos_.load(std::memory_order_relaxed)) return;
    grados_c_ = Signo_Grado_Temperatura();
    grados_c_ += 'C';
    grados_f_ = Signo_Grado_Temperatura();
    grados_f_ += 'F';
    // Must stay last; set earlier, the flag would let other threads read half-built names.
    grados_listos_.store(true, std::memory_order_release);
}

TEnumUnidades TUnidades::Unidad_Por_Defecto(TEnumTipoMagnitudes m) const {
    const TDatosMagnitud* d = Datos_Magnitud(m);
    if (!d) return kUnidadNinguna;
    // Marine mode comes before the user's stored choice, and only for kinds that have a marine
    // unit.
    if (d->defecto_marino >= 0 && Modo_Marino()) return d->defecto_marino;
    if (!d->clave) return d->defecto;
    // A stored offset is not validated: one that names no unit of the kind gives that number.
    int v = Lee_Ajuste(*d);
    return v == -1 ? d->defecto : d->base + v;
}

TEnumUnidades TUnidades::Unidad_Internacional(TEnumTipoMagnitudes m) const {
    const TDatosMagnitud* d = Datos_Magnitud(m);
    return d ? d->internacional : kUnidadNinguna;
}

TEnumUnidades TUnidades::Unidad_Standard_IGC(TEnumTipoMagnitudes m) const {
    const TDatosMagnitud* d = Datos_Magnitud(m);
    return d ? d->igc : kUnidadNinguna;
}

bool TUnidades::IsMagnitudeString(TEnumTipoMagnitudes m) const {
    const TDatosMagnitud* d = Datos_Magnitud(m);
    return d && d->texto;
}

// Stores the offset from the kind's base, the form Unidad_Por_Defecto adds back. Kinds without a
// setting are ignored silently. While marine mode imposes a unit on the kind, the new choice is
// stored but not yet used.
void TUnidades::Cambia_Default_Unit(TEnumTipoMagnitudes m, TEnumUnidades u) {
    const TDatosMagnitud* d = Datos_Magnitud(m);
    if (!d || !d->clave) return;
    if (TConfig* c = Config())
        c->*d->ajuste = u - d->base;
    else
        Config_EscribeInt(kSeccionUnidades, d->clave, u - d->base);
}

// An unknown unit gets factor 1, which leaves values unchanged. The scale is worked out at each
// call because it depends on the configured pixel size.
double TUnidades::Factor_Conversion_Unidad(TEnumUnidades u) const {
    const TDatosUnidad* d = Datos_Unidad(u);
    if (!d) return 1;
    return d->especial == kEspEscala ? Factor_Escala() : d->factor;
}

bool TUnidades::Conversion_Unidad_Inversa(TEnumUnidades u) const {
    const TDatosUnidad* d = Datos_Unidad(u);
    return d && d->inversa;
}

// Its own opposite, so the same call serves on the way in and on the way out: 0.25 becomes 4 and 4
// becomes 0.25. Units that are not inverse pass through.
double TUnidades::Invierte_Valor(double v, TEnumUnidades u) const {
    if (!Conversion_Unidad_Inversa(u)) return v;
    // A standstill reads as 0, never as an infinite pace.
    return std::fabs(v) > 0.00001 ? 1 / v : 0;
}

namespace {
constexpr double kCincoNovenos = 0.5555555555555556;
// Any unit other than kelvin and Fahrenheit is taken to be Celsius already.
double A_Celsius(double v, TEnumUnidades u) {
    if (u == kUnidadKelvin) return v - 273.15;
    if (u == kUnidadFahrenheit) return (v - 32) * kCincoNovenos;
    return v;
}
}  // namespace

double TUnidades::Convierte(double v, TEnumTipoMagnitudes m, TEnumUnidades de, TEnumUnidades a) const {
    if (de == a) return v;
    // Temperature scales have different zero points, which a factor cannot express, so they go
    // through Celsius: 212 Fahrenheit is 180 * 5/9 = 100 Celsius, or 373.15 kelvin.
    if (m == kMagTemperatura) {
        v = A_Celsius(v, de);
        if (a == kUnidadFahrenheit) return v * 1.8 + 32;
        if (a == kUnidadKelvin) return v + 273.15;
        return v;
    }
    // Goes through the metric value: 3 units of factor 1000 are 3000, which is 6 units of factor
    // 500. The reciprocal is taken before multiplying here and after dividing below; swapping
    // either order would invert the factor too.
    v = Invierte_Valor(v, de) * Factor_Conversion_Unidad(de);
    return Invierte_Valor(v / Factor_Conversion_Unidad(a), a);
}

double TUnidades::Convierte_a_K_Temp(double v, TEnumUnidades u) const {
    if (u == kUnidadFahrenheit) return (v - 32) * kCincoNovenos + 273.15;
    if (u == kUnidadCelsius) return v + 273.15;
    return v;
}

double TUnidades::Convierte_a_Usuario_Temp(double v) const {
    TEnumUnidades u = Unidad_Por_Defecto(kMagTemperatura);
    if (u == kUnidadKelvin) return v;
    v -= 273.15;
    // The metric temperature is in kelvin: 300 gives 26.85 Celsius or 80.33 Fahrenheit.
    return u == kUnidadFahrenheit ? v * 1.8 + 32 : v;
}

double TUnidades::Convierte_a_Metrico(double v, TEnumTipoMagnitudes m, TEnumUnidades u) const {
    // A unit of -1 stands for the user's current one.
    if (u == -1) u = Unidad_Por_Defecto(m);
    if (m == kMagTemperatura) return Convierte_a_K_Temp(v, u);
    return Invierte_Valor(v, u) * Factor_Conversion_Unidad(u);
}

double TUnidades::Convierte_a_Usuario(double v, TEnumTipoMagnitudes m) const {
    TEnumUnidades u = Unidad_Por_Defecto(m);
    if (m == kMagTemperatura) return Convierte_a_Usuario_Temp(v);
    if (m == kMagAngulo) {
        // A remainder, not repeated subtraction: a huge angle would loop for ages, and an infinite
        // or NaN one for ever.
        if (!std::isfinite(v)) return v;
        // Wraps in radians, before the unit's factor is applied. fmod keeps the sign, so -π/2
        // stays negative and needs the added turn to become 3π/2. Exactly 2π is left as it is and
        // not turned into 0.
        if (v < 0 || v > kDosPi) {
            v = std::fmod(v, kDosPi);
            if (v < 0) v += kDosPi;
        }
    }
    return Invierte_Valor(v / Factor_Conversion_Unidad(u), u);
}

// On entry v is metric; on return it is expressed in the unit left in u, and rounded if redondeo
// is 1. The text is made from that final value.
void TUnidades::Convierte_a_Longitud_Oportuna(double& v, TEnumUnidades& u, DString& texto, bool corta,
                                              int redondeo, bool nombre) const {
    TEnumTipoMagnitudes m = kMagDistancia;
    double d = Convierte_a_Usuario(v, kMagDistancia);
    // Small readings switch to the short-distance unit if corta allows it. The negated test also
    // sends negative and NaN readings there.
    if (!(d > 2.1) && corta) {
        d = Convierte_a_Usuario(v, kMagDistanciaCorta);
        m = kMagDistanciaCorta;
    }
    u = Unidad_Por_Defecto(m);
    v = d;
    int cifras = 4;
    if (redondeo == 1) {
        // The magnitude is rounded and the sign kept: the logarithm of a negative value is NaN.
        double a = std::fabs(v);
        // Keeps zero away from the logarithm, which would be minus infinity.
        if (a < 1e-11) {
            cifras = 0;
        } else {
            double p = std::pow(10.0, std::trunc(std::log(a) / std::log(10.0)));
            // Rounds to a step of 1, 1.5, 2, 3, 5, 7.5 or 10 times a power of ten. For 340, p is
            // 100 and h is 3.4, giving 300; for 160, h is 1.6, giving 150.
            double h = a / p, f;
            if (h < 1.25)
                f = 1;
            else if (h < 1.75)
                f = 1.5;
            else if (h < 2.5)
                f = 2;
            else if (h < 4)
                f = 3;
            else if (h < 6.25)
                f = 5;
            else if (h < 8.75)
                f = 7.5;
            else
                f = 10;
            // The steps 1.5 and 7.5 have two significant digits and ask for both.
            cifras = (f == 1.5 || f == 7.5) ? 2 : 0;
            v = std::copysign(p * f, v);
        }
    }
    texto.Print_Float_Cifras(v, cifras);
    if (nombre) {
        texto += " ";
        texto += Nombre_Unidad(u);
    }
}

// The pointer is borrowed. A degree name lives in this object and is lost when the object is
// destroyed or assigned to. The lista flag matters only for names taken from the table.
const char* TUnidades::Nombre_Unidad(TEnumUnidades u, bool lista) const {
    const TDatosUnidad* d = Datos_Unidad(u);
    if (!d) return "";
    switch (d->especial) {
        case kEspGradoC:
            InitGrads();
            return grados_c_.c_str();
        case kEspGradoF:
            InitGrads();
            return grados_f_.c_str();
        case kEspLinea:
            // idioma-lineas: tablas
            return Linea_Idioma(static_cast<char>('A' + d->linea.seccion), d->linea.linea).c_str();
        default:
            return lista ? d->nombre_lista : d->nombre;
    }
}

const char* TUnidades::Nombre_Unidad_Mag(TEnumTipoMagnitudes m) const {
    return Nombre_Unidad(Unidad_Por_Defecto(m));
}

TEnumUnidades TUnidades::Busca_Unidad(const char* texto) const {
    if (!texto || !*texto) return kUnidadNinguna;
    // The exact list name is compared, case included, and the first match in kOrdenBusca wins.
    for (int u : kOrdenBusca)
        if (std::strcmp(Nombre_Unidad(u, true), texto) == 0) return u;
    // Temperatures typed or stored with the ordinal sign, as earlier versions wrote them.
    const size_t n = std::strlen(Signo_Grado());
    // A match of the first n bytes proves that texto[n] can be read. Exactly one letter may follow
    // the sign. The results 30 and 31 are Celsius and Fahrenheit.
    if (std::strncmp(texto, Signo_Grado(), n) == 0 && texto[n] && !texto[n + 1]) {
        if (texto[n] == 'C') return 30;
        if (texto[n] == 'F') return 31;
    }
    return kUnidadNinguna;
}

// Splits the text into a leading number and a unit: "12.5 km" gives 12.5 and "km". The result is
// in the user's unit for m, not metric. With no unit, or one not recognised, the number counts as
// being in that unit already; with no leading number the value is 0.
double TUnidades::Lee_String_Unit(TEnumTipoMagnitudes m, const char* texto) const {
    CDString t(texto);
    int n = 0;
    while (t[n] && ((t[n] >= '0' && t[n] <= '9') || t[n] == '.' || t[n] == '-')) ++n;
    DString numero = t.SubString(0, n);
    double v = n > 0 ? numero.atof() : 0;
    DString unidad(texto ? texto + n : "");
    unidad.Elimina_Caracteres_Todos(" \t");
    TEnumUnidades u = Busca_Unidad(unidad.c_str());
    return u ? Convierte(v, m, u, Unidad_Por_Defecto(m)) : v;
}

int TUnidades::Decimales_Display(TEnumUnidades u, TEnumTipoMagnitudes m) const {
    const TDatosUnidad* d = Datos_Unidad(u);
    if (!d) return 1;
    return m == kMagAltura ? d->decimales_altura : d->decimales;
}

int TUnidades::Decimales_Display(TEnumTipoMagnitudes m) const {
    return Decimales_Display(Unidad_Por_Defecto(m), m);
}

int TUnidades::Cifras_Display(TEnumTipoMagnitudes m) const {
    return Unidad_Por_Defecto(m) == kUnidadGrado ? 3 : 0;
}

void TUnidades::Rellena_Lista_Combo(Vector<TEnumUnidades>& lista, TEnumTipoMagnitudes m) const {
    const TDatosMagnitud* d = Datos_Magnitud(m);
    if (!d) return;
    // Appends without clearing, so the caller passes an empty list to get only this kind's units.
    // An unknown kind adds nothing.
    for (int i = 0; i < d->n_lista; ++i) lista.Anyade(d->lista[i]);
}

void TUnidades::Rellena_Lista_Combo(Vector<DString>& lista, TEnumTipoMagnitudes m) const {
    const TDatosMagnitud* d = Datos_Magnitud(m);
    if (!d) return;
    // Same order as the overload with unit numbers, so an index chosen in one list is valid in the
    // other. The names are put into DString objects because the pointers are only borrowed.
    for (int i = 0; i < d->n_lista; ++i) lista.Anyade(DString(Nombre_Unidad(d->lista[i], true)));
}

// Null before Crea_Unidades and after Libera_Unidades.
TUnidades* Unidades() {
    return Global().get();
}

TUnidades* Crea_Unidades() {
    // Further calls return the existing object, so pointers already handed out stay valid.
    if (!Global()) Global() = std::make_unique<TUnidades>();
    return Global().get();
}

void Libera_Unidades() {
    // Ends the life of the object and of the degree names that Nombre_Unidad returned from it; a
    // later Crea_Unidades builds a new one.
    Global().reset();
}
