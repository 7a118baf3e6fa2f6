/*
 * Keeps the list of geodetic datums, shifts degrees from one datum to another and interpolates the
 * height of the geoid. Carga fills the shared list from the system file and then from an optional
 * user file, and each record gets its ellipsoid constants as it is read. A datum is known by its
 * position in the list, which is also the number kept in the settings, so the load order matters.
 * In most calls a negative number stands for the configured datum.
 */
#include "geodesy/datums.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "settings/store/config_recent.h"

namespace {
// The smallest record of a file version: empty strings take their length and the zero byte.
int Tamanyo_Minimo_Registro(int version) {
    // This comes to 50 bytes, or 53 from version 2 on, where the record has one more string; 5 * 8
    // covers inv_f, a, dx, dy and dz. Being a minimum, it serves to bound a record count, not to
    // find where a record starts.
    return 3 + 4 + 5 * 8 + 3 + (version >= 2 ? 3 : 0);
}

constexpr int CP_ANSI = 1;
constexpr int CP_UTF8 = 65001;
}  // namespace

// ---- TDatum -------------------------------------------------------------------------------------

bool TDatum::Lee(TFicheroKVX& f, int version) {
    // The order of the reads is the order of the fields in the file. nombre_extra must be read
    // from version 2 on, or the next record would start in the wrong place.
    f >> nombre >> codigo >> inv_f >> a >> dx >> dy >> dz >> nombres_alt;
    if (version >= 2) f >> nombre_extra;
    // Names from files before version 3 are converted to UTF-8 here, so that later comparisons and
    // lists work with one encoding.
    if (version < 3) {
        nombre.SetCodepage(CP_ANSI, CP_UTF8);
        nombres_alt.SetCodepage(CP_ANSI, CP_UTF8);
    }
    return true;
}

// Needs inv_f, a and nombres_alt already read. With a = 6378137 and inv_f = 298.257223563, ee is
// about 0.00669438 and b about 6356752.314. An infinite inv_f gives f = 0, a sphere with b equal
// to a.
bool TDatum::Calcula_Constantes() {
    double f = 1.0 / inv_f;
    // A zero, negative or not-a-number flattening has no ellipsoid.
    if (!(f >= 0) || !std::isfinite(f)) return false;
    double ee = 2 * f - f * f;
    e = std::sqrt(ee);
    e2 = e * e;
    ep2 = ee / (1 - ee);
    b = a * std::sqrt(1 - ee);
    // The polar radius of curvature, a squared over b.
    c = (a / b) * a;
    // The square root of 1 - ee is b / a, so this equals (a - b) / (a + b).
    e1 = (1 - std::sqrt(1 - ee)) / (1 + std::sqrt(1 - ee));
    // Emptied first so that calculating again does not repeat the alternative names.
    lista_alt.Vacia();
    if (!nombres_alt.IsEmpty()) {
        const char* t = nombres_alt.c_str();
        // Cuts the text at each ';' and drops empty pieces: "A;;B" gives A and B. The last piece
        // has no ';' after it and ends the loop once it has been added.
        while (true) {
            const char* fin = std::strchr(t, ';');
            size_t n = fin ? static_cast<size_t>(fin - t) : std::strlen(t);
            DString palabra;
            palabra = std::string(t, n).c_str();
            if (!palabra.IsEmpty()) lista_alt.Anyade(palabra);
            if (!fin) break;
            t = fin + 1;
        }
    }
    return true;
}

// ---- TListaDatums -------------------------------------------------------------------------------

TListaDatums::TListaDatums() : fichero_sistema("datumsb.dat"), fichero_usuario("datumsbp.dat") {}

TListaDatums& ListaDatums() {
    // Built on the first call; every caller shares this one list.
    static TListaDatums lista;
    return lista;
}

void TListaDatums::Vacia() {
    datums_.Vacia();
    // The count of system datums goes back to 0 with the list it describes.
    n_sistema_ = 0;
}

// Adds its records after those already in datums_, and on failure adds the reason to error.
bool TListaDatums::Lee_Fichero(const char* nombre, DString& error) {
    TFicheroKVX f;
    if (!f.Abre(nombre, ABRE_LECTURA | ABRE_BINARIO, nullptr)) {
        TStringNomFitx n(nombre);
        error << "Error opening " << n.nom_fitx_ext();
        return false;
    }
    int32_t version = 0, n = 0;
    f >> version;
    if (version >= 4) {
        error << "Version error in datumsb.dat";
        return false;
    }
    f >> n;
    // The 8 bytes taken off are the version and the count, already read.
    int64_t resto = static_cast<int64_t>(f.FileSize()) - 8;
    // As unsigned, a negative count becomes a huge one and fails the same test. The product is
    // made in 64 bits so it cannot overflow. With 100 bytes left and version 1, at most 2 records
    // are accepted.
    if (static_cast<uint32_t>(n) > static_cast<uint32_t>(MAX_DATUMS) ||
        static_cast<int64_t>(n) * Tamanyo_Minimo_Registro(version) > resto) {
        error << "n error in datumsb.dat";
        return false;
    }
    for (int i = 0; i < n; ++i) {
        TDatum* d = new TDatum();
        d->Lee(f, version);
        bool ok = d->Calcula_Constantes();
        // The insertion comes before the result is examined, so a record with a bad flattening
        // ends the reading but stays in the list, along with those before it.
        datums_.Inserta(d);
        if (!ok) {
            error << "inv_v error in datumsb.dat";
            return false;
        }
    }
    return true;
}

// The system file is required and the user file optional. A user file that exists but cannot be
// read leaves its message in error while the result is still true. The list is not emptied here,
// so a reload needs Vacia first or the datums would appear twice.
bool TListaDatums::Carga(DString& error) {
    TStringNomFitx sistema(fichero_sistema.nom_fitx_ext());
    sistema.Set_Path_Exe();
    DString local;
    if (!Lee_Fichero(sistema.nom_total(), local)) {
        error << "Error reading file DATUMSB.DAT " << local;
        return false;
    }
    // Counted between the two reads, so that it marks where the user's datums begin.
    n_sistema_ = datums_.Num_Elem();
    TStringNomFitx usuario(fichero_usuario.nom_fitx_ext());
    usuario.Set_Path_AppData();
    if (TFitxUtils::Verifica_Existencia_Archivo(usuario)) Lee_Fichero(usuario.nom_total(), error);
    return true;
}

// Only a negative number gets the fallback to the first datum. A number given explicitly goes
// straight to the list, so callers check it with Existe_Datum first.
TDatum* TListaDatums::Get_Datum(int numero) {
    if (numero < 0) {
        numero = Datum_Configurado();
        // A setting naming no datum works on the first one, as the shift resets it.
        if (!datums_.Hay_Elem(numero)) numero = 0;
    }
    return datums_.Elem(numero);
}

bool TListaDatums::Existe_Datum(int numero) const {
    // There is no fallback here: with a setting that names no datum this answers false, although
    // Get_Datum(-1) would use the first one.
    if (numero < 0) numero = Datum_Configurado();
    return datums_.Hay_Elem(numero);
}

void TListaDatums::Get_Nombre(DString& out, int numero) {
    if (numero < 0) numero = Datum_Configurado();
    if (Existe_Datum(numero))
        out = datums_.Elem(numero)->nombre;
    else
        out = "";
}

DString TListaDatums::Nombre_Datum_Actual() {
    DString s;
    Get_Nombre(s, -1);
    return s;
}

DString TListaDatums::Nombre_Datum_Display() {
    // The display datum has its own setting. A negative value is caught before Existe_Datum, which
    // would take it for the configured working datum.
    int n = Config_LeeInt("Coordenadas", "DatumDisplay", 0);
    // A setting naming no datum shows the first one.
    if (n < 0 || !Existe_Datum(n)) n = 0;
    DString s;
    Get_Nombre(s, n);
    return s;
}

// Returns the position in the list, or -1 when nothing matches. That -1 must be tested before it
// is passed on, because Get_Datum reads a negative number as the configured datum.
int TListaDatums::Busca_Datum(const char* nombre) {
    if (!nombre || !*nombre) return -1;
    DString t;
    t = nombre;
    t.Saca_Espacios_AntesDespues();
    // Underscores become blanks before any comparison, so "WGS_84" matches "WGS 84" and the
    // spellings tested below are written with blanks.
    t.Sustituye('_', ' ');
    if (t.Strcmp("Europeo 1979") == 0)
        t = "European 1979";
    else if (t.Strcmp("WGS84") == 0 || t.Strcmp("WGS-84") == 0 || t.Strcmp("World Geodetic System 1984") == 0)
        t = "WGS 84";
    // Any text that starts with these ten characters means the configured datum, whatever follows.
    if (t.strncmp("Auto Shift", 10) == 0) return Datum_Configurado();
    int n = datums_.Num_Elem();
    // Names and alternative names are tried over the whole list first. nombre_extra waits for a
    // second pass, so that a later datum's proper name wins over an earlier one's extra name.
    for (int i = 0; i < n; ++i) {
        const TDatum* d = datums_.Hay_Elem(i) ? datums_.Elem(i) : nullptr;
        if (!d) continue;
        if (d->nombre.Strcmpi(t.c_str()) == 0) return i;
        for (int k = 0; k < d->lista_alt.Num_Elem(); ++k)
            if (d->lista_alt.Hay_Elem(k) && d->lista_alt[k].Strcmpi(t.c_str()) == 0) return i;
    }
    for (int i = 0; i < n; ++i) {
        const TDatum* d = datums_.Hay_Elem(i) ? datums_.Elem(i) : nullptr;
        if (d && !d->nombre_extra.IsEmpty() && d->nombre_extra.Strcmpi(t.c_str()) == 0) return i;
    }
    return -1;
}

// Recent datums come first, then a separator with value -1, then the full list by name, where the
// recent ones appear again. The value of an entry is the datum's position in the list.
void TListaDatums::Rellena_Lista(IListaValores& lista) {
    constexpr int kRecientes = 10;
    DString recientes[kRecientes];
    DString texto = Config_LeeString("Coordenadas", "Recent_Datums", "WGS 84");
    TVecConfig<DString>::Lee_Texto_Lista(texto.c_str(), recientes, kRecientes);
    bool alguno = false;
    for (auto& r : recientes) {
        if (r.IsEmpty()) continue;
        alguno = true;
        int k = Busca_Datum(r.c_str());
        // A recent name that matches no datum now is left out; the others are shown as the setting
        // spells them.
        if (k >= 0) lista.Anyade_Valor(k, r.c_str());
    }
    if (alguno) lista.Anyade_Valor(-1.0, "-----------");
    // Positions are sorted, not the datums themselves, because settings and callers identify a
    // datum by its position.
    std::vector<int> orden;
    for (int i = 0; i < datums_.Num_Elem(); ++i)
        if (datums_.Hay_Elem(i)) orden.push_back(i);
    // Ascending text; of equal names the earlier datum stays first.
    std::stable_sort(orden.begin(), orden.end(), [this](int a, int b) {
        return std::strcmp(datums_.Elem(a)->nombre.c_str(), datums_.Elem(b)->nombre.c_str()) < 0;
    });
    for (int i : orden) lista.Anyade_Valor(i, datums_.Elem(i)->nombre.c_str());
}

// Gives a line such as "G  WGS 84"; the name is empty when the setting names no datum.
bool TListaDatums::Escribe_Linea_G(TFicheroKVX& f) {
    DString linea;
    linea << "G  " << Nombre_Datum_Actual() << "\r\n";
    // The bytes as they are: a text token would take a separator after it.
    return f.PonTokenBin(linea.c_str(), linea.strlen());
}

// ---- shift and geoid ----------------------------------------------------------------------------

bool Transforma_Grados_Datum(TPuntoGrados& g, int de, int a, DString* error) {
    TListaDatums& l = ListaDatums();
    // The setting is consulted (and mended) only when a side stands for it: a shift between two
    // given datums runs once per point of a file and needs no settings look-up.
    if (de < 0 || a < 0) {
        // A setting that names no datum is written back as 0, so the stored setting changes too,
        // not just this call.
        int conf = Datum_Configurado();
        if (!l.Existe_Datum(conf)) {
            conf = 0;
            Config_EscribeInt("Coordenadas", "Datum", 0);
        }
        if (de < 0) de = conf;
        if (a < 0) a = conf;
    }
    // Equal datums need no work, and this test must follow the replacement of negative numbers to
    // catch a given datum that is also the configured one.
    if (de == a) return true;
    // The longitude shift divides by the cosine of the latitude, which vanishes at the poles.
    // Points this close to them keep their coordinates and count as converted.
    if (std::fabs(g.lat) > 89.9999) return true;
    if (!l.Existe_Datum(de) || !l.Existe_Datum(a)) return false;
    const TDatum& s = *l.Get_Datum(de);
    const TDatum& t = *l.Get_Datum(a);
    // The Molodensky formulas with the height taken as zero. Differences in ellipsoid are target
    // minus source, but those in dx, dy and dz are source minus target; changing one sign would
    // shift points the wrong way.
    double f = 1.0 / s.inv_f, ft = 1.0 / t.inv_f;
    double e2 = 2 * f - f * f;
    double da = t.a - s.a, df = ft - f;
    double dX = s.dx - t.dx, dY = s.dy - t.dy, dZ = s.dz - t.dz;
    double fi = g.lat * GRADOS_A_RAD, la = g.lon * GRADOS_A_RAD;
    double sf = std::sin(fi), cf = std::cos(fi), sl = std::sin(la), cl = std::cos(la);
    double w = 1 - e2 * sf * sf;
    if (w < 0) {
        // The message is optional, so error may be null. g is written only at the end, so a false
        // result leaves it as it came.
        if (error) *error = "Transforma_Grados_Datum: error en carro_inf, Transforma_Grados_Datum";
        return false;
    }
    // N is the radius of curvature across the meridian and M the one along it; they turn the
    // shifts in metres into angles.
    double N = s.a / std::sqrt(w);
    double M = s.a * (1 - e2) / (w * std::sqrt(w));
    double dfi = (-sf * cl * dX - sf * sl * dY + cf * dZ + (M / (1 - f) + N * (1 - f)) * sf * cf * df +
                  N * e2 * sf * cf * da / s.a) /
                 M;
    double dla = (-sl * dX + cl * dY) / (N * cf);
    // The longitude is not brought back into range, so a point next to 180 degrees may end
    // slightly beyond it.
    g.lat = (fi + dfi) * RAD_A_GRADOS;
    g.lon = (la + dla) * RAD_A_GRADOS;
    return true;
}

namespace {
// Rows go from latitude 80 down to -80 and columns from longitude 0 to 180, both in steps of 10
// degrees. Columns 0 and 18 must hold the same values in both tables, or the height would jump at
// Greenwich and at 180 degrees.
const int8_t kGeoideEste[17][19] = {
    {33, 34, 28, 23, 17, 13, 9, 4, 4, 1, -2, -2, 0, 2, 3, 2, 1, 1, 3},
    {51, 43, 29, 20, 12, 5, -2, -10, -14, -12, -10, -14, -12, -6, -2, 3, 6, 4, 2},
    {47, 41, 21, 18, 14, 7, -3, -22, -29, -32, -32, -26, -15, -2, 13, 17, 19, 6, 2},
    {47, 48, 42, 28, 12, -10, -19, -33, -43, -42, -43, -29, -2, 17, 23, 22, 6, 2, -8},
    {52, 48, 35, 40, 33, -9, -28, -39, -48, -59, -50, -28, 3, 23, 37, 18, -1, -11, -12},
    {36, 28, 29, 17, 12, -20, -15, -40, -33, -34, -34, -28, 7, 29, 43, 20, 4, -6, -7},
    {31, 26, 15, 6, 1, -29, -44, -61, -67, -59, -36, -11, 21, 39, 49, 39, 22, 10, 5},
    {22, 23, 2, -3, -7, -36, -59, -90, -95, -63, -24, 12, 53, 60, 58, 46, 36, 26, 13},
    {18, 12, -13, -9, -28, -49, -62, -89, -102, -63, -9, 33, 58, 73, 74, 63, 50, 32, 22},
    {12, 13, -2, -14, -25, -32, -38, -60, -75, -63, -26, 0, 35, 52, 68, 76, 64, 52, 36},
    {17, 23, 21, 8, 0, -10, -11, 20, -40, -47, -45, -25, 5, 23, 45, 58, 57, 63, 51},
    {22, 27, 34, 29, 14, 15, 15, 7, -9, -25, -37, -39, -23, -14, 15, 33, 34, 45, 46},
    {18, 26, 31, 33, 39, 41, 30, 24, 13, -2, -20, -32, -33, -27, -14, -2, 5, 20, 21},
    {25, 26, 34, 39, 45, 45, 38, 39, 28, 13, -1, -15, -22, -22, -18, -15, -14, -10, -15},
    {16, 19, 25, 30, 35, 35, 33, 30, 27, 10, -2, -14, -23, -30, -33, -29, -35, -43, -45},
    {16, 16, 17, 21, 20, 26, 26, 22, 16, 10, -1, -16, -29, -36, -46, -55, -54, -59, -61},
    {-4, -1, 1, 4, 4, 6, 5, 4, 2, -6, -15, -24, -33, -40, -48, -50, -53, -52, -53}};
const int8_t kGeoideOeste[17][19] = {
    {33, 34, 33, 34, 31, 27, 19, 11, 9, 5, 1, 3, -1, -3, -3, -3, -2, 1, 3},
    {51, 58, 61, 50, 47, 37, 24, 3, -19, -25, -27, -24, -14, -7, -3, -1, 1, 2, 2},
    {47, 57, 60, 65, 49, 29, 6, -21, -42, -46, -39, -30, -14, 1, 13, 10, 17, 9, 2},
    {47, 59, 62, 63, 45, 24, -12, -26, -40, -35, -22, -18, -16, -19, -11, 1, 8, 8, -8},
    {52, 51, 52, 59, 33, 2, -26, -35, -33, -34, -26, -16, -21, -34, -31, -20, -13, -10, -12},
    {36, 44, 34, 31, 17, -17, -40, -51, -32, -26, -22, -29, -42, -40, -28, -15, -8, -5, -7},
    {31, 31, 25, 17, -9, -32, -48, -45, -20, -10, -9, -34, -47, -39, -23, -7, 7, 10, 5},
    {22, 33, 17, 3, -16, -42, -41, -11, 1, 3, -10, -29, -38, -28, -11, 2, 11, 12, 13},
    {18, 20, 12, 3, -18, -27, -15, 10, 14, -3, -14, -20, -23, -12, 1, 13, 17, 16, 22},
    {12, 14, 4, -9, -13, -18, 4, 32, 1, -9, -11, -8, -10, -8, -1, 6, 11, 22, 36},
    {17, 13, 0, -5, -6, -5, 20, 35, 9, -1, -3, -2, -5, -11, -9, 0, 10, 27, 51},
    {22, 15, 12, 4, -8, 4, 16, 32, 9, 1, -4, -7, -10, -13, -8, -2, 5, 22, 46},
    {18, 24, 21, 6, -6, -2, 15, 23, 8, -1, -7, -10, -12, -12, -12, -7, 1, 6, 21},
    {25, 27, 20, 10, 3, 3, 13, 14, 6, -2, -8, -10, -10, -15, -17, -16, -18, -18, -15},
    {16, 17, 22, 24, 21, 20, 20, 10, -2, -10, -16, -22, -23, -26, -30, -32, -37, -43, -45},
    {16, 12, 6, 2, 4, 5, 4, 1, -6, -16, -25, -31, -38, -44, -49, -55, -61, -60, -61},
    {-4, -8, -12, -16, -19, -21, -23, -24, -26, -26, -29, -38, -38, -42, -48, -52, -55, -54, -53}};
}  // namespace

double Altura_Geoide(const TPuntoCoord& p) {
    TPuntoGrados g;
    p.Coord_a_Grados(g);
    double lon = g.lon, lat = g.lat;
    // Values out of range are held just inside the table's edge, not wrapped round to the other
    // side.
    if (lon > 180) lon = 179.9999;
    if (lon < -180) lon = -179.9999;
    if (lat > 80) lat = 79.9999;
    if (lat < -80) lat = -79.9999;
    const int8_t(*tabla)[19] = lon > 0 ? kGeoideEste : kGeoideOeste;
    double x = std::fabs(lon) / 10;
    int i = static_cast<int>(x);
    double t = x - i;
    double y = lat / 10;
    // Rounding down, not toward zero, keeps s between 0 and 1 in the south: latitude -5 gives pf =
    // -1 and s = 0.5, between rows 9 and 8.
    int pf = static_cast<int>(std::floor(y));
    double s = y - pf;
    int fila_inf = 8 - pf;        // row of latitude 10p
    int fila_sup = fila_inf - 1;  // row of latitude 10(p + 1)
    auto celda = [&](int fila, int col) -> double {
        if (fila < 0 || fila > 16 || col < 0 || col > 18) return 0;
        return tabla[fila][col];
    };
    double sup = 0, inf = 0;
    // The upper row is read only when it has weight. At latitude 80 exactly, s is 0 and fila_sup
    // would be -1; in the same way, column i + 1 is skipped when t is 0, as at longitude 180.
    if (s > 0) sup = celda(fila_sup, i) * (1 - t) + (t > 0 ? celda(fila_sup, i + 1) * t : 0);
    inf = celda(fila_inf, i) * (1 - t) + (t > 0 ? celda(fila_inf, i + 1) * t : 0);
    return sup * s + inf * (1 - s);
}
