// Positions: the compact fixed-point point every stored position is, and the degree and UTM records
// that carry a position while it is computed with.
#pragma once
#include <cstdint>

#include "base/numeric/vectores.h"
#include "base/strings/dstring.h"

class TFicheroKVX;
class TPalabrasStr;
struct TPuntoUTM;
template <class T>
class Vector;

// Metres per degree on the 6,371,000 m sphere.
constexpr double METROS_GRADO_ESFERA = 111194.92664455874;
constexpr double GRADOS_A_RAD = 0.017453292519943295;
constexpr double RAD_A_GRADOS = 57.295779513082323;

// The configured working datum (setting "Datum" of "Coordenadas"); every -1 datum means this one.
int Datum_Configurado();

struct TPuntoGrados {
    double lon = -1.0;
    double lat = -1.0;
    float altura = 0;

    TPuntoGrados() = default;
    TPuntoGrados(double lon_, double lat_, float alt = 0) : lon(lon_), lat(lat_), altura(alt) {}

    char Letra_Lat() const { return lat >= 0 ? 'N' : 'S'; }
    char Letra_Lon() const { return lon >= 0 ? 'E' : 'W'; }
    double Minutos_Lat() const;
    double Minutos_Lon() const;
    bool Es_Valido() const;

    // 24 bytes: longitude, latitude, altitude as doubles.
    bool Lee_Binario(TFicheroKVX& f);
    bool Guarda_Binario(TFicheroKVX& f) const;

    static double Distancia(const TPuntoGrados& a, const TPuntoGrados& b, int metodo);
    // Radians clockwise from north; -1 when undefined. plano: flat bearing, else ellipsoidal.
    static float Rumbo(const TPuntoGrados& a, const TPuntoGrados& b, bool plano);
    static bool Rumbo_Elipsoide(const TPuntoGrados& a, const TPuntoGrados& b, double& azimut);

    // Texts in a degree mode (-1: the setting "Modo_Grados_Min_Seg"); LatLon_a_String puts a tab
    // or one blank between the two.
    static void Lat_a_String(const TPuntoGrados& p, DString& s, int modo = -1);
    static void Lon_a_String(const TPuntoGrados& p, DString& s, int modo = -1);
    static void LatLon_a_String(const TPuntoGrados& p, DString& s, bool tabs, int modo = -1);
};

struct TPuntoUTM {
    double x = 0;
    double y = 0;
    int8_t zona = 0;
    char banda = 0;
    float altura = -10000.0f;

    void Set_Banda_Latitud(double lat);
    bool Es_Sur() const { return banda >= 'A' && banda <= 'M'; }
    void Set_Hemisferio(char c) { banda = (c == 'N' || c == 'n') ? 'T' : 'G'; }
    void Normaliza_Sur();
    void String_a_Zona(const char* texto);
    DString Zona_a_String() const;
    // The zone pair: zone number and band letter.
    void Get_Par_Zona(char par[2]) const {
        par[0] = static_cast<char>(zona);
        par[1] = banda;
    }
    bool Misma_Zona(const char* par) const { return par && zona == static_cast<int8_t>(par[0]); }
    void Cambia_Zona(const char* par);

    static int Compara_X(const TPuntoUTM& a, const TPuntoUTM& b);
    static int Compara_Y(const TPuntoUTM& a, const TPuntoUTM& b);
    static void Min_X(TPuntoUTM& out, const TPuntoUTM& a, const TPuntoUTM& b);
    static void Max_X(TPuntoUTM& out, const TPuntoUTM& a, const TPuntoUTM& b);

    // 22 bytes: x, y as doubles, altitude float, zone byte, band byte.
    bool Lee_Binario(TFicheroKVX& f);
    bool Guarda_Binario(TFicheroKVX& f) const;

    static double Distancia(const TPuntoUTM& a, const TPuntoUTM& b);
    static bool Diferencia(const TPuntoUTM& a, const TPuntoUTM& b, vector2D& out);

    // Easting and northing texts: two decimals when "Precision_Display" is 2, else whole metres.
    static void X_a_String(const TPuntoUTM& p, DString& s);
    static void Y_a_String(const TPuntoUTM& p, DString& s);
    // Easting, northing and zone as typed; false with the message appended to error when the band,
    // the distance from the equator or the easting is out of range. A zone text shorter than two
    // characters leaves zone and band as they were.
    static bool Lee_Texto(TPuntoUTM& p, const char* x, const char* y, const char* zona, DString& error);
    // Easting and northing texts, zone number and hemisphere ('N' or 'n' north, else south).
    static bool Set_Textos(TPuntoUTM& p, const char* x, const char* y, int zona, char hemisferio);
};

// Degrees to the fixed-point word: the one rule every conversion uses. False (word untouched) for
// an angle not below 360 in magnitude or not a number.
bool Grados_a_Interno(double grados, int32_t& palabra);
// The word to degrees.
double Interno_a_Grados(int32_t palabra);

class TPuntoCoord {
  public:
    static constexpr int32_t LAT_VACIA = 0x7fffffff;

    float altura = 0;
    int32_t lon = 0;
    int32_t lat = LAT_VACIA;

    TPuntoCoord() = default;

    bool Rellenado() const;
    void Vacia() {
        lon = 0;
        lat = LAT_VACIA;
    }
    bool operator==(const TPuntoCoord& o) const { return lon == o.lon && lat == o.lat; }
    bool operator!=(const TPuntoCoord& o) const { return !(*this == o); }

    double Lon_Grados() const { return Interno_a_Grados(lon); }
    double Lat_Grados() const { return Interno_a_Grados(lat); }
    bool Coord_a_Grados(TPuntoGrados& g) const;
    void Grados_a_Coord(const TPuntoGrados& g);
    void Vector2D_a_Coord(const vector2D& v);
    void Vector2Df_a_Coord(float x, float y);
    vector2D Coord_a_Vector2D() const;
    void Set_LonLat_Internos(int32_t lon_, int32_t lat_) {
        lon = lon_;
        lat = lat_;
    }
    // An inverse conversion that fails leaves the point empty.
    void UTM_a_Coord(const TPuntoUTM& u);
    static bool Coord_a_UTM(const TPuntoCoord& p, TPuntoUTM& u, int datum);
    static void Cambia_Datum(TPuntoCoord& p, int de, int a);
    bool Es_Valido() const;
    static int32_t Proximidad(const TPuntoCoord& a, const TPuntoCoord& b);
    static void Interpola(TPuntoCoord& out, const TPuntoCoord& a, float t, const TPuntoCoord& b);

    static bool Lee_Binario(TPuntoCoord& p, TFicheroKVX& f, bool geografico);
    static bool Guarda_Binario(const TPuntoCoord& p, TFicheroKVX& f, bool geografico);

    static double Distancia(const TPuntoCoord& a, const TPuntoCoord& b, int metodo);
    static bool Diferencia_UTM(const TPuntoCoord& a, const TPuntoCoord& b, vector2D& out);
    static float Rumbo_a(const TPuntoCoord& a, const TPuntoCoord& b, bool plano);
    static void Desplaza_Rumbo_Distancia(const TPuntoCoord& inicio, TPuntoCoord& out, double rumbo,
                                         double distancia);

    // ---- texts (coord_texto.cpp) -------------------------------------------------------------
    // The display text in the coordinate system of the setting "Sistema", or in any system: 0 UTM,
    // 1 degrees, other numbers the projections of the projection list. Empty for an empty point.
    void Coord_a_String(DString& s, bool tabs, int datum) const;
    void Coord_a_String_Sistema(int sistema, DString& s, bool tabs, int datum) const;
    // The two position texts of the waypoint fields.
    static void X_a_String_Campo(const TPuntoCoord& p, DString& s);
    static void Y_a_String_Campo(const TPuntoCoord& p, DString& s);
    // The position words of the native text files: type 1 geographic ("A", longitude, latitude),
    // type 0 UTM (zone, easting, northing written from 10,000,000 upward in the southern bands).
    // Appends the words joined by the first character of the separator.
    static bool Coord_a_String_Fitx(const TPuntoCoord& p, DString& s, const char* separador, int tipo);
    static bool Coord_a_Valores_Fitx(const TPuntoCoord& p, int tipo, DString& zona, double& x, double& y);
    // The words back, from word i: zone word and two numbers, latitude first when its word
    // carries N or S. False for too few words or another type.
    static bool Palabras_a_Coord(TPuntoCoord& p, const TPalabrasStr& w, int i, int tipo);
    static bool Vector_a_Coord(TPuntoCoord& p, const Vector<DString>& v, int i, int tipo);
    static bool String_a_Coord(TPuntoCoord& p, const char* texto, const char* separadores, int tipo);
    static bool Set_Valores_Fitx(TPuntoCoord& p, int tipo, const char* zona, double x, double y);
    // Appends " x=" longitude " y=" latitude with the text's own number of decimals.
    static void Str_XY(const TPuntoCoord& p, DString& s);
};
static_assert(sizeof(TPuntoCoord) == 12, "a position is 12 bytes");

float Distancia_Con_Altura(float alt_a, float alt_b, double distancia);
