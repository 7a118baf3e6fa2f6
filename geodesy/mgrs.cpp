/*
 * Converts between UTM coordinates and MGRS references, and holds the automatic projection, a UTM
 * variant without editable parameters. Writing cuts easting and northing into a 100 km square and
 * the metres inside it, then turns the square into two letters. Row letters repeat every 2000 km,
 * so reading uses the band letter to pick the right repeat.
 */
#include "geodesy/mgrs.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/tm_utm.h"

namespace {
const char* const LETRAS_MGRS = "ABCDEFGHJKLMNPQRSTUVWXYZ";
// X stands twice because its band is taller than 8 degrees: index 19 starts at 72, index 20 at 80.
const char* const BANDAS_MGRS = "CDEFGHJKLMNPQRSTUVWXX";

int Modulo(int64_t a, int m) {
    // The C++ remainder takes the sign of a: -1 % 24 is -1, and adding m gives 23.
    int64_t r = a % m;
    return static_cast<int>(r < 0 ? r + m : r);
}

int Posicion(const char* conjunto, char c) {
    // strchr would find the terminator for a zero character and give a position past the letters.
    if (!c) return -1;
    const char* p = std::strchr(conjunto, c);
    return p ? static_cast<int>(p - conjunto) : -1;
}
}  // namespace

double Redondea(double x) {
    return x > 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}

void MGRS_Divide(int64_t v, int& indice, int& metros) {
    // Exact integer division: a float step would round eastings and northings to even metres.
    int64_t q = v / 100000;
    // Rounds down for negatives, keeping metros in 0 to 99999: -1 becomes square -1, metre 99999.
    if (v % 100000 < 0) --q;
    indice = static_cast<int>(q);
    metros = static_cast<int>(v - q * 100000);
}

void MGRS_Letras(int zona, int columna, int fila, char& letra_columna, char& letra_fila) {
    // Zone 31, column 4, row 54: 243 mod 24 is 3, D; 154 mod 20 is 14, Q.
    letra_columna = LETRAS_MGRS[Modulo(static_cast<int64_t>(columna) + 8 * zona - 9, 24)];
    letra_fila = LETRAS_MGRS[Modulo(static_cast<int64_t>(zona % 2 != 0 ? fila : fila + 5) + 100, 20)];
}

int MGRS_Banda_Centro(char banda) {
    if (banda == 'X') return 78;
    int k = Posicion(BANDAS_MGRS, banda);
    return k < 0 ? -2000 : k * 8 - 76;
}

char MGRS_Banda_de_Latitud(double lat) {
    // Negated so that NaN also ends here and does not reach the cast.
    if (!(lat >= -80)) return 'C';
    int k = static_cast<int>(std::floor((lat + 80) / 8));
    if (k > 20) k = 20;
    return BANDAS_MGRS[k];
}

// ---- MGRS ---------------------------------------------------------------------------------------

TProyeccionMGRS::TProyeccionMGRS() : TProyeccionUTM(0, true) {
    tipo = 32;
}

bool TProyeccionMGRS::Proy_a_MGRS(const TPuntoProyZona& p, DString& texto) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e9 || std::fabs(p.y) > 1e9)
        return false;
    int fila, norte_m, columna, este_m;
    MGRS_Divide(static_cast<int64_t>(std::trunc(p.y)), fila, norte_m);
    MGRS_Divide(static_cast<int64_t>(std::trunc(p.x)), columna, este_m);
    int z = p.zona.atoi();
    char lc, lf;
    MGRS_Letras(z, columna, fila, lc, lf);
    // The band of the point itself: the projection's own letter only says north or south.
    char b = banda;
    // For another zone number, or when the conversion fails, the member's letter stays.
    if (z >= 1 && z <= 60) {
        TParamTM param;
        char par[2] = {static_cast<char>(z), p.norte ? 'N' : 'M'};
        Param_UTM_de_Zona(param, par);
        TPuntoGrados g;
        const TDatum* d = Datum_Proyeccion(-1);
        if (d && TM_a_Grados_Serie(p.x, p.y, g, *d, param)) b = MGRS_Banda_de_Latitud(g.lat);
    }
    DString s;
    s.Dsprintf("%d%c%c%c%05d%05d", z, b, lc, lf, este_m, norte_m);
    texto << s;
    return true;
}

bool TProyeccionMGRS::MGRS_a_Proy(const char* texto, TPuntoProyZona& p) {
    if (!texto) return false;
    int n = static_cast<int>(std::strlen(texto));
    int nd = 0;
    while (nd < n && nd < 3 && std::isdigit(static_cast<unsigned char>(texto[nd]))) ++nd;
    if (nd < 1 || nd > 2 || n != nd + 13) return false;
    for (int i = nd + 3; i < n; ++i)
        if (!std::isdigit(static_cast<unsigned char>(texto[i]))) return false;
    char zona_txt[3] = {texto[0], nd == 2 ? texto[1] : '\0', 0};
    int z = std::atoi(zona_txt);
    if (z < 1 || z > 60) return false;
    char b = texto[nd], lc = texto[nd + 1], lf = texto[nd + 2];
    int e = Posicion(LETRAS_MGRS, lc), f = Posicion(LETRAS_MGRS, lf);
    // Rows are lettered A to V only.
    if (e < 0 || f < 0 || f >= 20) return false;
    int columna = e % 8 + 1;
    // Takes back the five-row shift of even zones; adding 20 avoids a negative remainder.
    int h = ((z % 2 != 0 ? f : f - 5) + 20) % 20;
    int c = MGRS_Banda_Centro(b);
    if (c == -2000) return false;
    // Estimates the row at the band's centre, taking 90 degrees as 100 rows; N is then the row
    // near it that has the letter's remainder. Band U, letter Q, odd zone: c = 52, A = 57, h = 14,
    // k = 2.15, N = 54.
    int A = c * 100 / 90;
    float k = static_cast<float>(A - h) * 0.05f;
    int N = static_cast<int>(Redondea(k)) * 20 + h;
    char este[6], norte[6];
    std::memcpy(este, texto + nd + 3, 5);
    std::memcpy(norte, texto + nd + 8, 5);
    este[5] = norte[5] = 0;
    p.zona = zona_txt;
    p.x = columna * 100000.0 + std::atoi(este);
    p.y = static_cast<double>(static_cast<float>(N * 100000.0 + std::atoi(norte)));
    // Southern rows come out negative; row -1 becomes row 99 with the false northing.
    if (p.y < 0) p.y += 10000000.0;
    return true;
}

// ---- the automatic projection -------------------------------------------------------------------

TProyeccionDefault::TProyeccionDefault() : TProyeccionUTM(0, true) {
    tipo = 19;
}

DString TProyeccionDefault::Nombre_Largo() {
    return Texto_Idioma("Mapas", 74);
}

void TProyeccionDefault::Lista_Parametros(VectorP<TParamProy>& v, bool solo_editables) {
    if (!solo_editables) TProyeccionUTM::Lista_Parametros(v, solo_editables);
}

// Zone, band and hemisphere are carried over; everything else is as the constructor leaves it.
TProyeccionVirtual* TProyeccionDefault::Clona() {
    auto* c = new TProyeccionDefault();
    c->zona = zona;
    c->banda = banda;
    c->norte = norte;
    return c;
}
