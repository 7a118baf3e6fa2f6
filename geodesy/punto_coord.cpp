/*
 * Converts degrees and UTM records to the integer words in which positions are stored, and back,
 * and compares, measures, interpolates and saves them. Degrees are the middle step between UTM and
 * the words, in both directions. A negative datum means the one pinned on the current thread or,
 * without a pin, the one in the settings. Degrees or UTM values that cannot be turned into words
 * leave the point empty instead of keeping its old coordinates.
 */
#include "geodesy/punto_coord.h"

#include <cmath>
#include <cstdlib>

#include "base/files/fichero_kvx.h"
#include "base/services/servicios.h"
#include "geodesy/datum_fijo.h"
#include "geodesy/datums.h"
#include "geodesy/tm_utm.h"

namespace {
constexpr double GRADOS_POR_PALABRA = 1.6763806343078613e-07;  // 180 / 2^30
constexpr double PALABRAS_POR_GRADO = 5965232.355555556;       // 2^30 / 180
thread_local int t_datum_fijo = -1;
}  // namespace

int Datum_Configurado() {
    return t_datum_fijo >= 0 ? t_datum_fijo : Config_LeeInt("Coordenadas", "Datum", 0);
}

TDatumFijo::TDatumFijo() : previo_(t_datum_fijo) {
    // Reads the setting once and pins it, so that Datum_Configurado gives this thread one answer
    // while the guard lives. A negative setting leaves the earlier pin in force. Guards may nest
    // if they are destroyed in reverse order, because each restores what it found.
    const int d = Config_LeeInt("Coordenadas", "Datum", 0);
    t_datum_fijo = d >= 0 ? d : previo_;
}

TDatumFijo::~TDatumFijo() {
    t_datum_fijo = previo_;
}

bool Grados_a_Interno(double grados, int32_t& palabra) {
    // 360 degrees would be 2^31, one more than int32_t can hold. Below that the product is cut
    // toward zero: 1 degree gives 5965232.
    if (!(std::fabs(grados) < 360.0)) return false;  // NaN fails here too
    palabra = static_cast<int32_t>(grados * PALABRAS_POR_GRADO);
    return true;
}

double Interno_a_Grados(int32_t w) {
    // Positive words go up by one before scaling. The unsigned sum lets LAT_VACIA wrap to the
    // lowest word, so an empty latitude reads as -360 degrees, which Es_Valido rejects.
    if (w > 0) w = static_cast<int32_t>(static_cast<uint32_t>(w) + 1u);
    return static_cast<double>(w) * GRADOS_POR_PALABRA;
}

// ---- TPuntoGrados -------------------------------------------------------------------------------

static double Minutos(double a) {
    double abs = std::fabs(a);
    // 41.5 gives 2490 - 2460 = 30. The sign is dropped; Letra_Lat and Letra_Lon carry it.
    return abs * 60.0 - std::trunc(abs) * 60.0;
}
double TPuntoGrados::Minutos_Lat() const {
    return Minutos(lat);
}
double TPuntoGrados::Minutos_Lon() const {
    return Minutos(lon);
}

bool TPuntoGrados::Es_Valido() const {
    if (std::fabs(lon) > 200) return false;
    if (std::fabs(lat) > 92) return false;
    // A point at 0, 0 counts as not set.
    if (std::fabs(lon) < 0.000001 && std::fabs(lat) < 0.000001) return false;
    return true;
}

bool TPuntoGrados::Lee_Binario(TFicheroKVX& f) {
    double alt = 0;
    f >> lon >> lat >> alt;
    altura = static_cast<float>(alt);
    return true;
}

bool TPuntoGrados::Guarda_Binario(TFicheroKVX& f) const {
    f << lon << lat << static_cast<double>(altura);
    return true;
}

// ---- TPuntoUTM ----------------------------------------------------------------------------------

void TPuntoUTM::Set_Banda_Latitud(double lat) {
    static const struct {
        double limite;
        char letra;
    } bandas[] = {{72, 'X'},  {64, 'W'},  {56, 'V'},  {48, 'U'},  {40, 'T'},  {32, 'S'},  {24, 'R'},
                  {16, 'Q'},  {8, 'P'},   {0, 'N'},   {-8, 'M'},  {-16, 'L'}, {-24, 'K'}, {-32, 'J'},
                  {-40, 'H'}, {-48, 'G'}, {-56, 'F'}, {-64, 'E'}, {-72, 'D'}, {-80, 'C'}};
    if (lat > 84) {
        banda = 'Z';
        return;
    }
    if (lat < -80) {
        banda = 'A';
        return;
    }
    // Runs from north to south with a strict comparison, so a latitude on a limit takes the band
    // below: 40 gives S, 40.1 gives T.
    for (const auto& b : bandas) {
        if (lat > b.limite) {
            banda = b.letra;
            return;
        }
    }
    // Exactly -80 is the southern edge of band C; left unset it would read as a northern point.
    if (lat == -80) banda = 'C';
}

void TPuntoUTM::Normaliza_Sur() {
    if (Es_Sur()) {
        // Removes the southern offset, so 9,500,000 becomes -500,000. The new band keeps a second
        // call from subtracting again.
        y -= 10000000.0;
        banda = 'T';
    }
}

void TPuntoUTM::String_a_Zona(const char* texto) {
    if (!texto || !texto[0] || !texto[1]) return;
    // The zone takes exactly two characters, as Zona_a_String writes it: "05T" gives zone 5.
    // Without a third character the band becomes T, a northern one.
    char dos[3] = {texto[0], texto[1], 0};
    zona = static_cast<int8_t>(std::atoi(dos));
    banda = texto[2] ? static_cast<char>(std::toupper(static_cast<unsigned char>(texto[2]))) : 'T';
}

DString TPuntoUTM::Zona_a_String() const {
    DString s;
    if (zona != 0 || banda != 0) s.Dsprintf("%02d%c", zona, banda);
    return s;
}

void TPuntoUTM::Cambia_Zona(const char* par) {
    if (!par || zona == static_cast<int8_t>(par[0])) return;
    DString error;
    Cambia_Zona_UTM(*this, par, &error);
}

int TPuntoUTM::Compara_X(const TPuntoUTM& a, const TPuntoUTM& b) {
    // Eastings compare only within a zone, so 700,000 in zone 30 comes before 200,000 in zone 31.
    if (a.zona != b.zona) return a.zona < b.zona ? -1 : 1;
    if (a.x < b.x) return -1;
    if (a.x > b.x) return 1;
    return 0;
}

int TPuntoUTM::Compara_Y(const TPuntoUTM& a, const TPuntoUTM& b) {
    if (a.y < b.y) return -1;
    if (a.y > b.y) return 1;
    return 0;
}

void TPuntoUTM::Min_X(TPuntoUTM& out, const TPuntoUTM& a, const TPuntoUTM& b) {
    // out keeps the y and altitude of a; an easting moves only together with its zone and band.
    // out must not be the same object as b, which this line would overwrite.
    out = a;
    if (Compara_X(b, a) < 0) {
        out.x = b.x;
        out.zona = b.zona;
        out.banda = b.banda;
    }
}

void TPuntoUTM::Max_X(TPuntoUTM& out, const TPuntoUTM& a, const TPuntoUTM& b) {
    out = a;
    if (Compara_X(b, a) > 0) {
        out.x = b.x;
        out.zona = b.zona;
        out.banda = b.banda;
    }
}

bool TPuntoUTM::Lee_Binario(TFicheroKVX& f) {
    char z = 0;
    f >> x >> y >> altura >> z >> banda;
    zona = static_cast<int8_t>(z);
    return true;
}

bool TPuntoUTM::Guarda_Binario(TFicheroKVX& f) const {
    f << x << y << altura << static_cast<char>(zona) << banda;
    return true;
}

double TPuntoUTM::Distancia(const TPuntoUTM& a, const TPuntoUTM& b) {
    int dz = std::abs(a.zona - b.zona);
    if (dz == 0) return vector2D::Distancia(vector2D::XY(a.x, a.y), vector2D::XY(b.x, b.y));
    // Up to two zones apart, a copy of b is moved into the zone of a and measured on the plane.
    // Farther apart, both go through degrees. A failed conversion gives -1.
    if (dz <= 2) {
        TPuntoUTM c = b;
        char par[2];
        a.Get_Par_Zona(par);
        if (!Cambia_Zona_UTM(c, par, nullptr)) return -1.0;
        return vector2D::Distancia(vector2D::XY(a.x, a.y), vector2D::XY(c.x, c.y));
    }
    TPuntoGrados ga, gb;
    if (!TM_a_Grados(a, ga, -1, -1, nullptr) || !TM_a_Grados(b, gb, -1, -1, nullptr)) return -1.0;
    return TPuntoGrados::Distancia(ga, gb, 2);
}

bool TPuntoUTM::Diferencia(const TPuntoUTM& a, const TPuntoUTM& b, vector2D& out) {
    TPuntoUTM c = b;
    if (a.zona != b.zona) {
        char par[2];
        a.Get_Par_Zona(par);
        if (!Cambia_Zona_UTM(c, par, nullptr)) {
            out = vector2D::XY(0, 0);
            return false;
        }
    }
    out = vector2D::XY(c.x - a.x, c.y - a.y);
    return true;
}

// ---- TPuntoCoord --------------------------------------------------------------------------------

bool TPuntoCoord::Rellenado() const {
    // Widened first, because the lowest int32_t has no positive counterpart. The limit is 180
    // degrees, which LAT_VACIA exceeds.
    int64_t m = lat < 0 ? -static_cast<int64_t>(lat) : lat;
    return m < 0x40000000;
}

bool TPuntoCoord::Coord_a_Grados(TPuntoGrados& g) const {
    g.lon = Lon_Grados();
    g.lat = Lat_Grados();
    g.altura = altura;
    return true;
}

void TPuntoCoord::Grados_a_Coord(const TPuntoGrados& g) {
    altura = g.altura;
    Vector2D_a_Coord(vector2D::XY(g.lon, g.lat));
}

void TPuntoCoord::Vector2D_a_Coord(const vector2D& v) {
    int32_t wl = 0, wt = 0;
    // The temporaries keep a refused latitude from leaving a new longitude behind. Emptying the
    // point does not touch altura.
    if (Grados_a_Interno(v.x, wl) && Grados_a_Interno(v.y, wt)) {
        lon = wl;
        lat = wt;
    } else {
        Vacia();
    }
}

void TPuntoCoord::Vector2Df_a_Coord(float x, float y) {
    Vector2D_a_Coord(vector2D::XY(x, y));
}

vector2D TPuntoCoord::Coord_a_Vector2D() const {
    return vector2D::XY(Lon_Grados(), Lat_Grados());
}

void TPuntoCoord::UTM_a_Coord(const TPuntoUTM& u) {
    TPuntoGrados g;
    altura = u.altura;
    if (TM_a_Grados(u, g, -1, -1, nullptr)) {
        Vector2D_a_Coord(vector2D::XY(g.lon, g.lat));
    } else {
        Vacia();
    }
}

bool TPuntoCoord::Coord_a_UTM(const TPuntoCoord& p, TPuntoUTM& u, int datum) {
    TPuntoGrados g;
    p.Coord_a_Grados(g);
    if (datum < 0) datum = Datum_Configurado();
    Grados_a_TM(g, u, datum, datum, nullptr, nullptr);
    return true;
}

void TPuntoCoord::Cambia_Datum(TPuntoCoord& p, int de, int a) {
    if (de < 0 || a < 0) {
        int conf = Datum_Configurado();
        if (de < 0) de = conf;
        if (a < 0) a = conf;
    }
    if (de == a) return;
    TPuntoGrados g;
    p.Coord_a_Grados(g);
    // Points this near a pole stay unchanged, and so does an empty point, whose latitude reads as
    // -360.
    if (std::fabs(g.lat) > 89.9) return;
    DString error;
    if (Transforma_Grados_Datum(g, de, a, &error)) p.Grados_a_Coord(g);
}

bool TPuntoCoord::Es_Valido() const {
    TPuntoGrados g;
    Coord_a_Grados(g);
    return g.Es_Valido();
}

int32_t TPuntoCoord::Proximidad(const TPuntoCoord& a, const TPuntoCoord& b) {
    // A rough distance in metres from integers alone. Longitude is weighted by 11/16 and added to
    // the latitude difference; 1221 / 65536 is about the metres in one word. One degree of
    // latitude gives 111134. A difference above 2^24 words, about 2.8 degrees of latitude, gives
    // -1.
    int64_t c = std::llabs((static_cast<int64_t>(a.lon) - b.lon) * 11) >> 4;
    int64_t d = std::llabs(static_cast<int64_t>(a.lat) - b.lat);
    if (c > (1 << 24) || d > (1 << 24)) return -1;
    return static_cast<int32_t>((((c + d) >> 8) * 1221) >> 8);
}

void TPuntoCoord::Interpola(TPuntoCoord& out, const TPuntoCoord& a, float t, const TPuntoCoord& b) {
    // t is the weight of a, not of b: 0.25 gives a quarter of a and three quarters of b. The
    // altitude of out is not written.
    float u = 1.0f - t;
    out.lon = static_cast<int32_t>(static_cast<float>(a.lon) * t + static_cast<float>(b.lon) * u);
    out.lat = static_cast<int32_t>(static_cast<float>(a.lat) * t + static_cast<float>(b.lat) * u);
}

bool TPuntoCoord::Lee_Binario(TPuntoCoord& p, TFicheroKVX& f, bool geografico) {
    // The two layouts differ in length, 24 against 22 bytes, and carry no mark, so the flag must
    // be the one used in Guarda_Binario.
    if (geografico) {
        TPuntoGrados g;
        g.Lee_Binario(f);
        p.Grados_a_Coord(g);
    } else {
        TPuntoUTM u;
        u.Lee_Binario(f);
        p.UTM_a_Coord(u);
    }
    return true;
}

bool TPuntoCoord::Guarda_Binario(const TPuntoCoord& p, TFicheroKVX& f, bool geografico) {
    if (geografico) {
        TPuntoGrados g;
        p.Coord_a_Grados(g);
        return g.Guarda_Binario(f);
    }
    TPuntoUTM u;
    Coord_a_UTM(p, u, -1);
    return u.Guarda_Binario(f);
}
