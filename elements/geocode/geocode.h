// TGeoCode: one place a user can name as a destination: a postal address, a road kilometre point,
// a point of interest, a waypoint taken over from a waypoint file, the home position or a recent
// destination. The address and POI search fills geocodes as candidates, the map searches fill the
// road details of a found feature, the destination lists keep them as lines of a ".gwpt" file and
// the pages show and edit them. It is an element (type 60), so it stands in element lists, draws a
// symbol and reports a name; it is also copied by value.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"
#include "elements/model/elemento_gps.h"
#include "elements/model/servicios_elementos.h"
#include "elements/waypoints/baliza.h"
#include "geodesy/punto_coord.h"

class TDibIG;
class TDibIGyMask;

// Kinds of geocode that the record itself tells apart.
constexpr int32_t kGeoCodeLugar = 1;
constexpr int32_t kGeoCodeReciente = 4;
constexpr int32_t kGeoCodeCasa = 5;
constexpr int32_t kGeoCodeBaliza = 7;
constexpr int32_t kGeoCodeFavorito = 8;
constexpr int32_t kGeoCodeTexto = 11;

class TGeoCode : public TElementoGPS, public IGeoCode {
  public:
    TGeoCode();
    TGeoCode(const TGeoCode& o);
    ~TGeoCode() override;
    // Every field but the time; the symbol reference is shared (the bitmap cache holds it).
    TGeoCode& operator=(const TGeoCode& o);
    // Takes over a waypoint: its name, name and description, position with altitude, kind 7 and
    // the name of its file.
    TGeoCode& operator=(TBaliza& b);
    // The same place: same longitude and latitude words.
    bool operator==(const TGeoCode& o) const { return posicion == o.posicion; }

    // ---- element operations ----------------------------------------------------------------------
    void Hint_Elemento(DString& texto, int64_t a, TPuntoCoord* p, int64_t b) override;
    void Nom__Elemento(DString& texto) override;
    // The reset: postcode, extra text and waypoint name keep their values, and so does the altitude.
    void Vacia() override;
    bool Incre_Extremos(TRectCoord& r) override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;

    // ---- the address record of the waypoint -----------------------------------------------------
    void A_StrCurt(DString& texto) const override;
    TPuntoCoord Posicion() const override { return posicion; }

    // ---- texts -----------------------------------------------------------------------------------
    // A newer description of the same place: its non-empty texts and positive numbers win.
    void Completa_Con(const TGeoCode& o);
    // City, street and house number from a text separated by "|", ";", "," or line ends.
    bool ParseString(const char* texto);
    // Lines of key=value (country, city, postcode, street, prefix, street_short, suffix, pk,
    // streetnum) separated by ";" or line ends.
    void Lee_StrParams(const char* texto);
    // One line of a geocode list file: fifteen fields each followed by "|".
    bool Lee_Str_wptg(const char* linea);
    void Guarda_Str_wptg(DString& out) const;
    void GetCompleteStreet(DString& texto) const;
    bool A_StrTot(DString& texto, bool largo) const;
    // The address on one line as people write it: the POI name, the street with its number, then
    // the city (the country where there is no city), joined by ", "; the short text when none of
    // them is set.
    bool A_StrLinea(DString& texto) const;
    bool A_StrPk(DString& texto) const;
    // Whether the place names something an address search can look for: a city, district,
    // street, POI, POI category or postcode. A place given only by its position names none.
    bool Tiene_Lugar() const {
        return !ciudad.IsEmpty() || !distrito.IsEmpty() || !calle.IsEmpty() || !nombre_calle.IsEmpty() ||
               !nombre_poi.IsEmpty() || categoria_poi >= 0 || !codigo_postal.IsEmpty();
    }
    // The kind's symbol from "symbols/geocodes.zip", looked up at most once.
    TDibIG* CalculaSimbolo();

    // ---- fields ----------------------------------------------------------------------------------
    TPuntoCoord posicion;
    int32_t tipo_geocode = kGeoCodeLugar;
    DString pais;
    DString ciudad;
    DString region;  // the enclosing areas, top first
    DString distrito;
    DString calle;
    DString codigo_postal;  // kept by a reset
    DString prefijo_calle;
    DString nombre_calle;
    DString sufijo_calle;
    DString nombre_poi;
    DString texto_extra;  // kept by a reset
    DString fichero;      // the map or waypoint file the place came from
    DString nombre_lugar;
    DString nombre_baliza;  // kept by a reset
    DString tipo_texto;
    DString calle_cruce;
    int32_t id_arco = -1;  // the network link that carries the place
    int32_t id_area = -1;
    int32_t kilometro = -1;
    int32_t numero = -1;
    DString texto_numero;  // the house number as the map writes it ("12b"); empty: the number alone
    int32_t numero_minimo = 0;
    int32_t numero_maximo = 0;
    float metros = -1.0f;
    double distancia = -1.0;
    int32_t tiempo = -1;  // seconds of an itinerary stop; -1 unknown
    int32_t categoria_poi = -1;
    int32_t cuenta_poi = -1;
    uint8_t recalcular = 0;
    // What the map searches fill of a found feature.
    double velocidad_maxima = -1.0;  // m/s; 0 or below: none
    int32_t direccion = -1;          // below 0: none
    int32_t id_capa = -1;            // below 0: unknown
    DString nombre_capa;
    uint8_t sentido_unico = 0;  // 1 along the points, 255 against them, 0 none
    uint8_t estilo_flecha = 0;
    int32_t num_icono = -1;
    DString segundo_texto;
    DString texto_busqueda;
    uint8_t carretera = 0;
    // The waypoint the place was chosen as, not owned: null when the place names no element or once
    // that element is destroyed.
    TRefElemento elemento;

  private:
    // The symbol: null until looked up, the marker when none was found, else the cache's.
    TDibIGyMask* simbolo_ = nullptr;
    void Resetea();
};
