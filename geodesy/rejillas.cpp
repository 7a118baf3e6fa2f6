/*
 * Turns projected metres into lettered grid squares for the British and Irish grids and back, and
 * fills transverse Mercator projections from key and value texts. Both grids share one letter
 * table, so the forward and backward methods must agree on its row and column offsets. Forward
 * methods copy the position, find the square and subtract its south-west corner; backward ones add
 * that corner again. The constructors load a full set of parameters, and the definition reader
 * then overwrites those its text names.
 */
#include "geodesy/rejillas.h"

#include <cmath>

#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"

namespace {

// The Ordnance Survey's 0.9996012717 rounded to seven decimals, as stored maps were calibrated
// with it.
constexpr double ESCALA_BNG = 0.9996013;

// The grid-square letters, row 0 the southernmost, column 0 the westernmost.
const char* const LETRAS_REJILLA[5] = {"VWXYZ", "QRSTU", "LMNOP", "FGHJK", "ABCDE"};

// The row and column of a letter among the first columns of the table; false when it is not there.
bool Busca_Letra(char c, int columnas, int& fila, int& columna) {
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < columnas; ++j)
            if (LETRAS_REJILLA[i][j] == c) {
                fila = i;
                columna = j;
                return true;
            }
    return false;
}

void Fija_TM(TProyeccionTransversalMercator& p, int tipo, const char* nombre, double lon0, double lat0,
             double fn, double fe, double escala, const char* datum) {
    p.tipo = tipo;
    p.nombre = nombre;
    p.param.lon0 = lon0;
    p.param.lat0 = lat0;
    p.param.falso_norte = fn;
    p.param.falso_este = fe;
    p.param.escala = escala;
    // A null datum name stores -1 without asking the list.
    p.datum_preferido = datum ? ListaDatums().Busca_Datum(datum) : -1;
}

// Starts z with the full projected position and an empty zone; the callers subtract the corner
// once they have found a square.
void Inicia_Rejilla(const vector3D& p, TPuntoProyZona& z) {
    z.x = p.x;
    z.y = p.y;
    z.z = p.z;
    z.norte = 1;
    z.zona = "";
}

}  // namespace

// ---- British National Grid ----------------------------------------------------------------------

TProyeccion_TM_BNG::TProyeccion_TM_BNG() {
    Fija_TM(*this, 6, "BGN (British National Grid)", -2.0, 49.0, -100000.0, 400000.0, ESCALA_BNG,
            "Ord Srvy Grt Britn");
}

bool TProyeccion_TM_BNG::Proy_a_ProyZona(const vector3D& p, TPuntoProyZona& z) {
    Inicia_Rejilla(p, z);
    double c = std::trunc(z.x * 0.000002), r = std::trunc(z.y * 0.000002);
    // Truncation goes toward zero: x = -100000 gives -0, which still passes c >= 0. The tests on
    // z.x and z.y keep such points, just west or south of the grid, out of the first square.
    if (c >= 0 && c <= 2 && r >= 0 && r <= 3 && z.x >= 0 && z.y >= 0) {
        int ci = static_cast<int>(c), ri = static_cast<int>(r);
        // S, at row 1 and column 2 of the table, is the square at the origin, hence the +1 and +2.
        // For 530000, 180000: c = 1 and r = 0 give T; the remaining 30000, 180000 give column 0
        // and row 1, Q; the result is TQ with 30000, 80000.
        char letras[3] = {LETRAS_REJILLA[ri + 1][ci + 2], 0, 0};
        z.x -= 500000.0 * ci;
        z.y -= 500000.0 * ri;
        double c2 = std::trunc(z.x * 0.00001), r2 = std::trunc(z.y * 0.00001);
        // Keeps the second letter's indexes inside the table. When it fails, the zone holds one
        // letter and the position is relative to the 500 km square, a form that ProyZona_a_Proy
        // reads as well.
        if (c2 >= 0 && c2 <= 4 && r2 >= 0 && r2 <= 4) {
            letras[1] = LETRAS_REJILLA[static_cast<int>(r2)][static_cast<int>(c2)];
            z.x -= 100000.0 * c2;
            z.y -= 100000.0 * r2;
        }
        z.zona = letras;
    } else {
        // The position is still the full one here, and as '-' is no grid letter, ProyZona_a_Proy
        // hands it back unchanged.
        z.zona = "--";
    }
    return true;
}

// An unknown letter adds nothing and the result is still true; p.z is not written. TQ with 30000,
// 80000: T adds 500000 to x and Q adds 100000 to y, giving 530000, 180000.
bool TProyeccion_TM_BNG::ProyZona_a_Proy(const TPuntoProyZona& z, vector3D& p) {
    p.x = z.x;
    p.y = z.y;
    int i, j;
    if (Busca_Letra(z.zona[0], 5, i, j)) {
        p.x += 500000.0 * (j - 2);
        p.y += 500000.0 * (i - 1);
    }
    // The first test stops an empty zone from being read past its end.
    if (z.zona[0] && Busca_Letra(z.zona[1], 5, i, j)) {
        p.x += 100000.0 * j;
        p.y += 100000.0 * i;
    }
    return true;
}

TProyeccionVirtual* TProyeccion_TM_BNG::Clona() {
    auto* c = new TProyeccion_TM_BNG();
    c->param = param;
    return c;
}

// ---- Irish Grid ---------------------------------------------------------------------------------

TProyeccion_TM_Irish::TProyeccion_TM_Irish() {
    Fija_TM(*this, 7, "Irish Grid", -8.0, 53.5, 250000.0, 200000.0, 1.000035, "Ireland 1965");
}

bool TProyeccion_TM_Irish::Proy_a_ProyZona(const vector3D& p, TPuntoProyZona& z) {
    Inicia_Rejilla(p, z);
    double c = std::trunc(z.x * 0.00001), r = std::trunc(z.y * 0.00001);
    // Four columns by five rows of 100 km. The condition is negated as a whole so that NaN also
    // ends up as "--".
    if (!(c >= 0 && r >= 0 && c <= 3 && r <= 4 && z.x >= 0 && z.y >= 0)) {
        z.zona = "--";
        return true;
    }
    // For 315904, 234671: column 3 and row 2 give O, leaving 15904, 34671.
    char letra[2] = {LETRAS_REJILLA[static_cast<int>(r)][static_cast<int>(c)], 0};
    z.zona = letra;
    z.x -= 100000.0 * c;
    z.y -= 100000.0 * r;
    return true;
}

bool TProyeccion_TM_Irish::ProyZona_a_Proy(const TPuntoProyZona& z, vector3D& p) {
    p.x = z.x;
    p.y = z.y;
    int i, j;
    if (Busca_Letra(z.zona[0], 4, i, j)) {
        p.x += 100000.0 * j;
        p.y += 100000.0 * i;
    }
    return true;
}

TProyeccionVirtual* TProyeccion_TM_Irish::Clona() {
    auto* c = new TProyeccion_TM_Irish();
    c->param = param;
    return c;
}

// ---- transverse Mercator definition files -------------------------------------------------------

TProyeccion_TM_File::TProyeccion_TM_File(int tipo_) {
    // These values stand for whatever the definition text leaves out.
    Fija_TM(*this, tipo_, "Transversal Mercator", 5.38763, 0, -5316592.0, 155000.0, 0.9999079, nullptr);
    otros_nombres = "";
}

bool TProyeccion_TM_File::Lee(const char* fichero) {
    if (!fichero) return false;
    TFicheroKVX f;
    if (!f.Abre(fichero, ABRE_LECTURA | ABRE_BINARIO, nullptr)) return false;
    nombre2 = TStringNomFitx(fichero).nom_fitx_ext();
    DString texto;
    f.Lee_Todo_Str(texto);
    f.Cierra();
    return Lee_Texto(texto);
}

bool TProyeccion_TM_File::Lee_Texto(const DString& texto) {
    Vector<DString> lineas(20, 20, true);
    Lineas_Definicion(texto, lineas);
    // The marks gather the keys met, but the end asks for just one of them, so absent keys keep
    // their earlier values. PREFERED_DATUM and OTHER_NAMES set no mark: a text with nothing else
    // gives false.
    int marcas = 0;
    for (int i = 0; i < lineas.Num_Elem(); ++i) {
        DString clave, valor;
        if (!Clave_Valor_Definicion(*lineas.Elem(i), clave, valor)) return false;
        double v = 0;
        // Writes the target and its mark after the value has parsed, so a bad number leaves that
        // parameter as it was.
        auto numero = [&](double& destino, int marca) {
            if (!Numero_Definicion(valor, v)) return false;
            destino = v;
            marcas |= marca;
            return true;
        };
        if (clave == "VERSION") {
            if (valor.atoi() != 1) return false;
            marcas |= DEF_VERSION;
        } else if (clave == "PROJECTION") {
            if (valor != "Transversal Mercator" && valor != "Transveral Mercator") return false;
            marcas |= DEF_PROJECTION;
        } else if (clave == "NAME") {
            nombre = valor;
            marcas |= DEF_NAME;
        } else if (clave == "LON_ORIGIN") {
            if (!numero(param.lon0, DEF_LON_ORIGIN)) return false;
        } else if (clave == "LAT_ORIGIN") {
            if (!numero(param.lat0, DEF_LAT_ORIGIN)) return false;
        } else if (clave == "SCALE_FACTOR") {
            if (!numero(param.escala, DEF_SCALE_FACTOR)) return false;
        } else if (clave == "FN") {
            if (!numero(param.falso_norte, DEF_FN)) return false;
        } else if (clave == "FE") {
            if (!numero(param.falso_este, DEF_FE)) return false;
        } else if (clave == "PREFERED_DATUM") {
            datum_preferido = ListaDatums().Busca_Datum(valor.c_str());
        } else if (clave == "OTHER_NAMES") {
            // Repeated keys accumulate: A and then B append "A;B;".
            otros_nombres << valor << ";";
        } else {
            return false;
        }
    }
    return marcas != 0;
}

TProyeccionVirtual* TProyeccion_TM_File::Clona() {
    auto* c = new TProyeccion_TM_File(tipo);
    c->nombre = nombre;
    c->param = param;
    c->datum_preferido = datum_preferido;
    c->nombre2 = nombre2;
    return c;
}
