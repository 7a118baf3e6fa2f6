/*
 * Keeps one projection object behind a handle and wraps its conversions with the units block: a
 * height factor, a unit and a shift. The object comes from a type number, a name, a definition
 * text or another handle, and the old one is released before the new one goes in. Going out, the
 * height is scaled, the point is projected in metres and then turned into the block's units;
 * coming back, the steps run in reverse. Stock handles share their object, so propia_ decides
 * whether Libera may delete it. Point conversions return false on an empty handle.
 */
#include "geodesy/proyeccion_handle.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "base/numeric/calibracion.h"
#include "base/services/servicios.h"
#include "base/strings/palabras.h"
#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"
#include "geodesy/proyecciones.h"
#include "geodesy/punto_coord_e.h"
#include "geodesy/rect_coord.h"
#include "settings/units/unidades.h"

namespace {

// The engine's units service, or the built-in tables before the engine has made one.
const TUnidades& Tablas_Unidades() {
    // The service is asked for on every call, so the fallback tables stop being used as soon as
    // the engine has one.
    if (TUnidades* u = Unidades()) return *u;
    static const TUnidades tablas;
    return tablas;
}

// The projection list's entry of a type number, and of a name.
TProyeccionVirtual* Lista_Por_Numero(int tipo) {
    // The entry stays the list's property: callers clone it before keeping it, and take null as no
    // such entry.
    return ListaProyecciones().Busca_Numero(tipo);
}

TProyeccionVirtual* Lista_Por_Nombre(const char* nombre) {
    return ListaProyecciones().Busca_Nombre(nombre);
}

// A text shorter than the prefix fails, because its closing zero already differs.
bool Empieza(const char* t, const char* prefijo) {
    return std::strncmp(t, prefijo, std::strlen(prefijo)) == 0;
}

// The leading integer of a text (0 when it has none); false for a number too long for a zone.
bool Entero_Inicial(const char* t, int& n) {
    n = 0;
    int cifras = 0;
    // Reading stops at the first character that is not a digit, so "30N" gives 30. A fourth digit
    // is refused even when it is a leading zero, which also keeps n far from overflow.
    while (t[cifras] >= '0' && t[cifras] <= '9') {
        n = n * 10 + (t[cifras] - '0');
        if (++cifras > 3) return false;
    }
    return true;
}

// A whole word as a finite plain decimal number (point as the decimal mark, blanks around it).
bool Numero_Exacto(const char* t, double& v) {
    while (*t == ' ' || *t == '\t') ++t;
    // Refuses an empty word and one made only of blanks.
    if (!*t) return false;
    char* fin = nullptr;
    v = std::strtod(t, &fin);
    if (fin == t) return false;
    while (*fin == ' ' || *fin == '\t') ++fin;
    // Trailing text refuses the word: "12.5 " passes and "12.5m" does not. strtod also reads "inf"
    // and "nan", which the finite test turns away.
    return *fin == 0 && std::isfinite(v);
}

bool Es_Cifra(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

TProyeccion::~TProyeccion() {
    Libera();
}

void TProyeccion::Libera() {
    // A stock object is shared with other handles, so deleting it here would leave them pointing
    // at freed memory.
    if (propia_) delete proyeccion_;
    proyeccion_ = nullptr;
    // Ownership returns to the default, so a stock handle that later receives an object of its own
    // deletes it properly.
    propia_ = true;
    // The cached id belonged to the released object; 0 makes Get_Id ask the stock again.
    id_stock_ = 0;
}

// Takes ownership of p, which must come from new and must not be the object already held, since
// that one is deleted first.
void TProyeccion::Instala(TProyeccionVirtual* p) {
    Libera();
    proyeccion_ = p;
}

TProyeccionStock::TProyeccionStock(uint16_t id) {
    TListaProyeccionesStock& s = ProyeccionesStock();
    // The member defaults already describe an empty handle, so nothing needs undoing.
    if (id >= s.Num_Elem()) return;
    proyeccion_ = s.Elem(id);
    // Without this the destructor would delete the stock's own entry.
    propia_ = false;
    id_stock_ = id;
}

bool TProyeccion::Set_Tipo(int tipo) {
    // The held object keeps its parameters, zone and shift, so asking for the same type is no way
    // to get the defaults back; call Libera first for that.
    if (proyeccion_ && proyeccion_->tipo == tipo) return true;
    Libera();
    TProyeccionVirtual* p = nullptr;
    switch (tipo) {
        case 0: {
            int zona = Config_LeeInt("Coordenadas", "Default_UTM_Zone", 30);
            // A setting outside 0 to 60 falls back to 30: 75 becomes 30, while 0 is kept.
            if (zona < 0 || zona > 60) zona = 30;
            p = new TProyeccionUTM(zona, true);
            p->Calcula_Constantes();
            break;
        }
        // These numbers go straight to the factory, without looking at the projection list.
        case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11:
        case 12: case 14: case 17: case 18: case 19: case 23: case 24: case 30:
            p = Crea_Proyeccion(tipo);
            break;
        default:
            // The entry is cloned so that later changes to zone or shift, and the final delete,
            // touch only this handle's copy.
            if (TProyeccionVirtual* e = Lista_Por_Numero(tipo)) {
                p = Clona_Proyeccion(e);
            } else if (tipo >= 0 && tipo < 100) {
                // Before the list is filled its built-in entries are the factory's defaults.
                p = Crea_Proyeccion(tipo);
            }
            break;
    }
    // When nothing answered, p is null and the handle stays empty, the old object being already
    // gone.
    proyeccion_ = p;
    return p != nullptr;
}

void TProyeccion::Set_TM_Meridiano(double lon0) {
    auto* tm = new TProyeccionTransversalMercator();
    tm->param.lon0 = lon0;
    // Must follow the assignment of lon0, so that the constants are worked out for the new
    // meridian.
    tm->Calcula_Constantes();
    Instala(tm);
}

void TProyeccion::Copia(const TProyeccion* otra) {
    // Without this test a self-copy would delete its source before cloning it.
    if (otra == this) return;
    Libera();
    // Cloning gives this handle its own object even when the other one only refers to a stock
    // entry.
    if (otra && otra->proyeccion_) proyeccion_ = Clona_Proyeccion(otra->proyeccion_);
}

// ---- names and definition texts -----------------------------------------------------------------

bool TProyeccion::Reconoce_Proyeccion(const char* nombre) {
    // The name must not be stored inside the held object, which is deleted here before the name is
    // read.
    Libera();
    if (!nombre || !*nombre) return false;
    // The list's names win over the foreign words tested below.
    if (TProyeccionVirtual* e = Lista_Por_Nombre(nombre)) {
        proyeccion_ = Clona_Proyeccion(e);
        return proyeccion_ != nullptr;
    }
    // The prefix: the text up to and including its first ")".
    DString prefijo;
    // "(UTM) Zone 30" gives the prefix "(UTM)". The prefix is compared whole, so "(III)" is not
    // mistaken for "(II)"; a name without ")" is its own prefix.
    const char* cierra = std::strchr(nombre, ')');
    if (cierra)
        prefijo.strncpy(nombre, static_cast<int>(cierra - nombre) + 1);
    else
        prefijo = nombre;
    auto es = [&](const char* t) { return std::strcmp(nombre, t) == 0; };
    auto pre = [&](const char* t) { return prefijo == t; };

    // Returns true so that it can close the && chains below, where it runs only after the zone has
    // been read and checked.
    auto utm = [&](int zona, bool norte) {
        auto* u = new TProyeccionUTM(zona, norte);
        u->Calcula_Constantes();
        proyeccion_ = u;
        return true;
    };
    int zona = 0;
    // These names give zone 0, north, even when digits follow the prefix.
    if (es("(UTM) Universal Transverse Mercator") || es("Universal Transverse Mercator") || es("UTM") ||
        pre("(UTM)"))
        return utm(0, true);
    // "NUTM30" gives zone 30 north and plain "NUTM" zone 0; "NUTM61" returns false with the handle
    // empty.
    if (Empieza(nombre, "NUTM")) return Entero_Inicial(nombre + 4, zona) && zona <= 60 && utm(zona, true);
    if (Empieza(nombre, "MGA")) return Entero_Inicial(nombre + 3, zona) && zona <= 60 && utm(zona, false);
    if (Empieza(nombre, "SUTM")) return Entero_Inicial(nombre + 4, zona) && zona <= 60 && utm(zona, false);

    int tipo = -1;
    if (es("Latitude/Longitude") || es("geographic") || es("GEOGRAPHIC") || es("GEODETIC")) {
        proyeccion_ = Crea_Proyeccion(1);
        // These names mean degrees, so the metric mode is switched off explicitly.
        if (proyeccion_) proyeccion_->Set_Modo_LatLon(false);
        return proyeccion_ != nullptr;
    }
    if (es("Mercator") || es("MERCATOR"))
        tipo = 2;
    else if (es("Transverse Mercator") || es("TRANSVERSE MERCATOR"))
        tipo = 3;
    else if (es("Lambert Conformal Conic") || es("LAMBERT CONFORMAL CONIC"))
        tipo = 4;
    else if (es("(IG) Irish Grid") || es("Irish Grid") || pre("(IG)"))
        tipo = 7;
    else if (es("(BNG) British National Grid") || es("BGN (British National Grid)") || pre("(BNG)") ||
             es("TMOSGB"))
        tipo = 6;
    else if (es("(SUI) Swiss Grid") || es("Swiss Grid") || pre("(SUI)"))
        tipo = 14;
    else if (es("Polyconic (American)") || es("Polyconic"))
        tipo = 18;
    else if (pre("(I)"))
        tipo = 8;
    else if (pre("(II)") || es("LM2FRANC") || es("LM1FRE2D") || es("LM1FRA2D"))
        tipo = 9;
    else if (pre("(III)"))
        tipo = 10;
    else if (pre("(IV)"))
        tipo = 11;
    // No name matched; the handle was emptied at the start and stays so.
    if (tipo < 0) return false;
    proyeccion_ = Crea_Proyeccion(tipo);
    return proyeccion_ != nullptr;
}

bool TProyeccion::String_a_Proyeccion(const char* texto, DString& error) {
    DString proyeccion, unidades;
    const char* barra = texto ? std::strchr(texto, '|') : nullptr;
    // A bar in first place is not taken as the separator: the whole text then counts as the
    // projection part.
    if (barra && barra != texto) {
        proyeccion.strncpy(texto, static_cast<int>(barra - texto));
        unidades = barra + 1;
    } else {
        proyeccion = texto ? texto : "";
    }
    DString todas;
    todas = proyeccion;
    TPalabrasStr palabras(todas, ",");
    if (proyeccion.IsEmpty() || palabras.Numero() < 1 || palabras[0].IsEmpty()) {
        Libera();
        error = "Projection not found";
        return false;
    }
    const bool numero = Es_Cifra(proyeccion[0]);
    // A bare number such as "14" has no name or parameters to read, so the type's defaults are
    // enough.
    if (numero && palabras.Numero() <= 1) {
        if (Set_Tipo(proyeccion.atoi())) return true;
        error = "Projection not found";
        return false;
    }

    // Without its type number the list starts with the name.
    DString resto;
    // "3,Name,1,2" becomes "Name,1,2", so the name is word 0 with or without a type number.
    if (numero)
        resto = proyeccion.SubString(proyeccion.strchr(',') + 1);
    else
        resto = proyeccion;
    TPalabrasStr w(resto, ",");
    DString nombre;
    nombre = w[0].c_str();
    const TPalabrasStr* parametros = &w;
    if (!Reconoce_Proyeccion(nombre.c_str())) {
        // A name nothing answers (a name in another language, or no name at all) takes the class
        // of its type number when that is a built-in one; with no name the number heads the list.
        int tipo = numero ? proyeccion.atoi() : -1;
        // The failed name lookup has emptied the handle, so Set_Tipo builds a fresh object here
        // rather than keeping an old one.
        if (tipo < 0 || tipo >= 100 || !Set_Tipo(tipo)) {
            Libera();
            error = "Error reading IMP file, projection not accepted: ";
            error << nombre;
            return false;
        }
        double v;
        // The parameter reader gets a list whose word 0 is not a parameter. In "3,0,-3" the
        // supposed name is "0", a number, so the full list is passed and the 3 stands where the
        // name would be.
        if (Numero_Exacto(nombre.c_str(), v)) parametros = &palabras;
    }
    // The object exists here: either the name or the type number has just created it.
    bool ok = proyeccion_->String_a_Parametros(*parametros);
    if (!ok) {
        error = "Error reading IMP file: ";
        error << nombre;
    } else if (!unidades.IsEmpty()) {
        TPalabrasStr u(unidades, ",", -1, true);
        // With "a,b,1,500,20" the shift becomes x 500, y 20; a shorter block leaves the shift as
        // it was.
        if (u.Numero() >= 5) {
            proyeccion_->unidades.Desplazamiento.x = u[3].atof(false);
            proyeccion_->unidades.Desplazamiento.y = u[4].atof(false);
        }
    }
    // Recomputed once the shift is in place, because the conversions look at this flag before
    // applying the block.
    proyeccion_->unidades.En_Uso = proyeccion_->unidades.Calcula_En_Uso();
    return ok;
}

void TProyeccion::Proyeccion_a_String(DString& s) const {
    if (!proyeccion_) return;
    s.SetPrecision_Floats(8);
    s << proyeccion_->tipo << "," << proyeccion_->Nombre_Corto() << ",";
    proyeccion_->Parametros_a_String(s);
    // Set again because the parameter writer works on the same string and could leave another
    // precision for the factor and shifts.
    s.SetPrecision_Floats(8);
    const TUnidadesProy& u = proyeccion_->unidades;
    if (!u.En_Uso) return;
    const TUnidades& t = Tablas_Unidades();
    // The order must match String_a_Proyeccion, which takes the shifts from words 3 and 4 after
    // the bar.
    s << "|" << t.Nombre_Unidad(u.Unidad) << "," << t.Nombre_Unidad(u.Unidad2) << ","
      << static_cast<double>(u.Factor) << "," << u.Desplazamiento.x << "," << u.Desplazamiento.y;
}

// ---- queries ------------------------------------------------------------------------------------

DString TProyeccion::Get_Nombre() const {
    DString s;
    if (proyeccion_) proyeccion_->Nombre_Descriptivo(s);
    return s;
}

void TProyeccion::Get_Zona(char par[2]) const {
    // Cleared first, so an empty handle gives an empty zone rather than leftover bytes.
    par[0] = par[1] = 0;
    if (proyeccion_) proyeccion_->Get_Zona(par);
}

// The projection file reader passes the zone as a byte value, not as digits: zone 30 arrives as a
// first byte equal to 30.
void TProyeccion::Set_Zona(const char par[2]) {
    if (proyeccion_) proyeccion_->Set_Zona(par);
}

void TProyeccion::Set_Zona_Punto(const TPuntoCoord& p) {
    if (proyeccion_) proyeccion_->Zona_de_Punto(p);
}

void TProyeccion::Set_Modo_LatLon(uint8_t modo) {
    if (proyeccion_ && proyeccion_->tipo == 1) proyeccion_->Set_Modo_LatLon(modo != 0);
}

bool TProyeccion::Es_Metrica() const {
    // Every other type, and an empty handle, counts as metric.
    if (proyeccion_ && proyeccion_->tipo == 1) return proyeccion_->metrico;
    return true;
}

bool TProyeccion::Escalas(const TPuntoCoord& p, double& ex, double& ey) const {
    // The scales are 1 even when the answer is false, so they never stay unset.
    ex = ey = 1.0;
    if (!proyeccion_) return false;
    // The classes' own answer carries nothing: the two scales are the result.
    proyeccion_->Escalas(p, ex, ey);
    return true;
}

bool TProyeccion::Proy_a_Texto(const TPuntoProyZona& z, DString& s) const {
    return proyeccion_ && proyeccion_->Proy_a_MGRS(z, s);
}

bool TProyeccion::Texto_a_Proy(const DString& s, TPuntoProyZona& z) const {
    return proyeccion_ && proyeccion_->MGRS_a_Proy(s.c_str(), z);
}

uint16_t TProyeccion::Get_Id() {
    if (!proyeccion_) return 0;
    // The id is kept until Libera clears it, so the stock is not searched on each call.
    if (id_stock_ == 0) id_stock_ = ProyeccionesStock().Busca_o_Anyade(proyeccion_);
    return id_stock_;
}

bool TProyeccion::operator==(const TProyeccion& o) const {
    // Covers two empty handles and two stock handles on the same entry, without comparing
    // parameters.
    if (proyeccion_ == o.proyeccion_) return true;
    if (!proyeccion_ || !o.proyeccion_) return false;
    if (proyeccion_->tipo != o.proyeccion_->tipo) return false;
    return Proyecciones_Iguales(proyeccion_, o.proyeccion_);
}

// ---- conversions --------------------------------------------------------------------------------

void TProyeccion::Metros_a_Unidades(vector3D& p) const {
    if (!proyeccion_) return;
    const TUnidadesProy& u = proyeccion_->unidades;
    if (!u.En_Uso) return;
    if (u.Unidad != TUnidadesProy::UNIDAD_METRO) {
        const TUnidades& t = Tablas_Unidades();
        p.x = t.Convierte(p.x, kMagDistancia, kUnidadMetro, u.Unidad);
        p.y = t.Convierte(p.y, kMagDistancia, kUnidadMetro, u.Unidad);
    }
    // The shift is subtracted after the unit change, so it is expressed in the block's unit: with
    // a shift of 500, x 1500 becomes 1000. The height is not touched here.
    p.x -= u.Desplazamiento.x;
    p.y -= u.Desplazamiento.y;
}

void TProyeccion::Unidades_a_Metros(vector3D& p) const {
    if (!proyeccion_) return;
    const TUnidadesProy& u = proyeccion_->unidades;
    if (!u.En_Uso) return;
    // The exact reverse order: the shift is added while p is still in the block's unit, so 1000
    // becomes 1500 before any change to metres.
    p.x += u.Desplazamiento.x;
    p.y += u.Desplazamiento.y;
    if (u.Unidad != TUnidadesProy::UNIDAD_METRO) {
        const TUnidades& t = Tablas_Unidades();
        p.x = t.Convierte(p.x, kMagDistancia, u.Unidad, kUnidadMetro);
        p.y = t.Convierte(p.y, kMagDistancia, u.Unidad, kUnidadMetro);
    }
}

bool TProyeccion::Coord_a_Proy3D(const TPuntoCoord& c, vector3D& p, int datum) const {
    if (!proyeccion_) return false;
    const TUnidadesProy& u = proyeccion_->unidades;
    double altura = static_cast<double>(c.altura);
    // The factor turns the height into the projected one: 100 with a factor of 2 gives 200.
    // Proy3D_a_Coord divides by it again.
    if (u.En_Uso) altura *= u.Factor;
    p.z = altura;
    // p.z is already written at this point, so a false answer may still have changed p.
    if (!c.Rellenado()) return false;
    TPuntoGrados g;
    c.Coord_a_Grados(g);
    g.altura = static_cast<float>(altura);
    bool ok = proyeccion_->Grados_a_Proy(g, p, datum);
    if (u.En_Uso) Metros_a_Unidades(p);
    return ok;
}

bool TProyeccion::Coord_a_Proy(const TPuntoCoord& c, double& x, double& y, int datum) const {
    // A local point keeps x and y unchanged when the conversion fails.
    vector3D p(-1, -1, -1);
    if (!Coord_a_Proy3D(c, p, datum)) return false;
    x = p.x;
    y = p.y;
    return true;
}

bool TProyeccion::CoordE_a_Proy3D(const TPuntoCoordE& c, vector3D& p, int datum) const {
    if (!proyeccion_) return false;
    const TUnidadesProy& u = proyeccion_->unidades;
    // The input is const, so the scaled height goes into a copy handed to the projection.
    TPuntoCoordE copia = c;
    double altura = static_cast<double>(c.altura);
    if (u.En_Uso) altura *= u.Factor;
    copia.altura = static_cast<float>(altura);
    p.z = altura;
    bool ok = proyeccion_->CoordE_a_Proy(copia, p, datum);
    if (u.En_Uso) Metros_a_Unidades(p);
    return ok;
}

bool TProyeccion::Proy3D_a_Coord(const vector3D& p, TPuntoCoord& c, int datum) const {
    if (!proyeccion_) return false;
    const TUnidadesProy& u = proyeccion_->unidades;
    vector3D copia = p;
    if (u.En_Uso) Unidades_a_Metros(copia);
    c.altura = static_cast<float>(copia.z);
    TPuntoGrados g(-1, -1, static_cast<float>(copia.z));
    if (!proyeccion_->Proy_a_Grados(copia, g, datum)) return false;
    // Stops infinite or not-a-number degrees before they are turned into a stored coordinate.
    if (!std::isfinite(g.lon) || !std::isfinite(g.lat)) return false;
    c.Grados_a_Coord(g);
    if (!c.Rellenado()) return false;
    // Undoes the height factor; a factor of 0 cannot be divided by, so the height is then left
    // alone.
    if (u.En_Uso && u.Factor != 0) c.altura /= u.Factor;
    return true;
}

bool TProyeccion::Proy_a_Coord(double x, double y, TPuntoCoord& c, int datum) const {
    return Proy3D_a_Coord(vector3D(x, y, 0), c, datum);
}

bool TProyeccion::Proy3D_a_CoordE(const vector3D& p, TPuntoCoordE& c, int datum) const {
    if (!proyeccion_) return false;
    const TUnidadesProy& u = proyeccion_->unidades;
    vector3D copia = p;
    if (u.En_Uso) Unidades_a_Metros(copia);
    c.altura = static_cast<float>(copia.z);
    bool ok = proyeccion_->Proy_a_CoordE(copia, c, datum);
    if (u.En_Uso && u.Factor != 0) c.altura /= u.Factor;
    return ok;
}

bool TProyeccion::Coord_a_Rejilla(const TPuntoCoord& c, TPuntoProyZona& z, int datum) const {
    if (!proyeccion_) return false;
    TPuntoCoordE e(c);
    vector3D p(-1, -1, -1);
    // Calls the projection object directly, not CoordE_a_Proy3D, so that the grid form stays in
    // plain metres, without unit or shift.
    if (!proyeccion_->CoordE_a_Proy(e, p, datum)) return false;
    return proyeccion_->Proy_a_ProyZona(p, z);
}

bool TProyeccion::Rejilla_a_Coord(const TPuntoProyZona& z, TPuntoCoord& c, int datum) const {
    if (!proyeccion_) return false;
    vector3D p(-1, -1, -1);
    if (!proyeccion_->ProyZona_a_Proy(z, p)) return false;
    TPuntoCoordE e;
    if (!proyeccion_->Proy_a_CoordE(p, e, datum)) return false;
    // The coordinate is accepted only if both the conversion and the filled-in test succeed.
    return TPuntoCoordE::CoordE_a_Coord(e, c, datum) && c.Rellenado();
}

bool TProyeccion::RectCoord_a_Proy(const TRectCoord& r, TRectIGd& out) const {
    if (!proyeccion_) return false;
    TPuntoCoord esquinas[4];
    r.Esquinas(esquinas);
    vector2D p[4];
    for (int i = 0; i < 4; ++i)
        if (!Coord_a_Proy(esquinas[i], p[i], -1)) return false;
    // Reached only when all four corners converted, so out is untouched on failure. Four are
    // needed because a rectangle generally turns or bends when projected.
    out.Desde_Puntos(p[0], p[1]);
    out.Incluye(p[2].x, p[2].y);
    out.Incluye(p[3].x, p[3].y);
    return true;
}

bool TProyeccion::Proy_a_RectCoord(const TRectIGd& r, TRectCoord& out) const {
    if (!proyeccion_) return false;
    const double x0 = r.xmin, x1 = r.xmax, y0 = r.ymax, y1 = r.ymin;
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    // Edge mid-points are included because a straight projected edge can curve in latitude and
    // longitude and reach beyond its two corners.
    const double puntos[8][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1},
                                 {x0, my}, {x1, my}, {mx, y0}, {mx, y1}};
    // Emptied before the loop, so after a failure out holds only the points converted so far.
    out.Vacia();
    for (const auto& q : puntos) {
        TPuntoCoord c;
        if (!Proy_a_Coord(q[0], q[1], c, -1)) return false;
        out.Crece_Incluyendo(c, 0, false);
    }
    return true;
}

bool TProyeccion::Transformacion_Afin(const TRectIGd& r, const TProyeccion& a, int datum_a, const TProyeccion& b,
                                      int datum_b, TMatriz3& m) {
    // Equal pairs need no fit, and the identity is exact where a fit would bring rounding.
    if (datum_a == datum_b && a == b) {
        m.Identidad();
        return true;
    }
    // The order of the corners is free, but origen and destino must share the same index.
    const vector2D origen[4] = {vector2D::XY(r.xmin, r.ymax), vector2D::XY(r.xmax, r.ymax),
                                vector2D::XY(r.xmin, r.ymin), vector2D::XY(r.xmax, r.ymin)};
    vector2D destino[4];
    for (int i = 0; i < 4; ++i) {
        TPuntoCoord c;
        if (!a.Proy_a_Coord(origen[i], c, datum_a)) return false;
        // The datum changes on the geographic coordinate, between leaving A's projection and
        // entering B's.
        TPuntoCoord::Cambia_Datum(c, datum_a, datum_b);
        if (!b.Coord_a_Proy(c, destino[i], datum_b)) return false;
    }
    // Fitted about the centres of both corner sets: projected metres lie far from the origin, and
    // a fit on the raw numbers loses most of its digits there.
    vector2D co = vector2D::XY(0, 0), cd = vector2D::XY(0, 0);
    for (int i = 0; i < 4; ++i) {
        // A quarter of each corner adds up to the mean of the four.
        co = co + origen[i] * 0.25;
        cd = cd + destino[i] * 0.25;
    }
    vector2D o[4], d[4];
    for (int i = 0; i < 4; ++i) {
        o[i] = origen[i] - co;
        d[i] = destino[i] - cd;
    }
    TMatriz3 centrada;
    if (!Calcula_Matriz_Calibracion(3, o, d, 0, centrada)) return false;
    // x' = A (x - co) + t + cd: the shift takes the two centres in.
    m = centrada;
    // With scale 2, no cross term, a centred shift of 0, co.x 100 and cd.x 250, this gives 0 + 250
    // - 200 = 50, and x 100 maps to 2 * 100 + 50 = 250, centre on centre.
    m.m[0][2] = centrada.m[0][2] + cd.x - centrada.m[0][0] * co.x - centrada.m[0][1] * co.y;
    m.m[1][2] = centrada.m[1][2] + cd.y - centrada.m[1][0] * co.x - centrada.m[1][1] * co.y;
    return true;
}
