// The geocode record: its list line written and read back, the texts of an address and of a road
// kilometre point, resets, copies and merges, the texts typed or passed as parameters, and the
// waypoint taken over.
#include <algorithm>
#include <string>

#include "elements/geocode/geocode.h"
#include "geodesy/rect_coord.h"
#include "elements/tests/prueba_balizas.h"
#include "elements/tests/prueba_elementos.h"

namespace {

// Builds TGeoCode records field by field and compares the texts they produce, and the records read
// back from texts, with literals. Each test runs with a language service in place, because some
// element names come from it and not from the record. SetUp installs the service after the
// waypoint base is ready, and TearDown undoes the two steps in reverse order. En gives the tests
// their positions from plain degrees.
class GeoCode : public BalizasPrueba {
  protected:
    void SetUp() override {
        BalizasPrueba::SetUp();
        SetServiciosIdioma(&idioma_);
    }
    void TearDown() override {
        // The service is a member of this fixture, so the global pointer is cleared while idioma_
        // still exists; left set, it would point into a destroyed object once the test ends.
        SetServiciosIdioma(nullptr);
        BalizasPrueba::TearDown();
    }
    // Longitude comes first: En(2.1734, 41.3851) lies at 41.3851 degrees north.
    static TPuntoCoord En(double lon, double lat) {
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(lon, lat));
        return c;
    }
    TIdiomaPrueba idioma_;
};

TEST_F(GeoCode, AListLineReadsBackWithTheStreetRebuilt) {
    TGeoCode g;
    g.posicion = En(2.1734, 41.3851);
    g.tipo_geocode = 11;
    g.pais = "Spain";
    g.ciudad = "Barcelona";
    g.prefijo_calle = "Carrer";
    g.nombre_calle = "de Mallorca";
    g.sufijo_calle = "alt";
    // With nombre_calle set, the line carries prefix, name and suffix in columns 5 to 7 and leaves
    // column 4, the whole street, empty. That is the double bar after Barcelona in the expected
    // text.
    g.calle = "ignored when the name is set";
    g.codigo_postal = "08013";
    g.nombre_poi = "Sagrada | Familia";  // a separator in a text becomes a blank
    g.texto_extra = "tower";
    g.numero = 401;
    g.nombre_lugar = "Basilica";
    g.fichero = "spain.mpvf";
    g.nombre_baliza = "SF";
    DString linea;
    g.Guarda_Str_wptg(linea);
    EXPECT_EQ(linea.Ultimo_Caracter(), '|');
    // Fifteen columns, 0 to 14, each closed by its own bar, the last one included. A bar let
    // through from nombre_poi would make sixteen and shift the columns after it.
    EXPECT_EQ(std::count(linea.c_str(), linea.c_str() + linea.strlen(), '|'), 15);
    DString columna0;
    // Column 0 is formatted here by the position's own writer, so the expected line does not fix
    // the layout of a coordinate.
    TPuntoCoord::Coord_a_String_Fitx(g.posicion, columna0, " ", 1);
    const std::string esperado = std::string(columna0.c_str()) +
                                 "|11|Spain|Barcelona||Carrer|de Mallorca|alt|08013|Sagrada   Familia|tower|401|"
                                 "Basilica|spain.mpvf|SF|";
    EXPECT_EQ(std::string(linea.c_str()), esperado);

    TGeoCode r;
    ASSERT_TRUE(r.Lee_Str_wptg(linea.c_str()));
    // Within a step of the position's word (180 / 2^30 degrees).
    EXPECT_NEAR(r.posicion.Lat_Grados(), g.posicion.Lat_Grados(), 2e-7);
    // One step is about 1.68e-7 degrees, so a tolerance of 2e-7 admits one step of rounding and
    // not two.
    EXPECT_NEAR(r.posicion.Lon_Grados(), g.posicion.Lon_Grados(), 2e-7);
    EXPECT_EQ(r.tipo_geocode, 11);
    // Column 4 was empty, so the reader joins columns 5 to 7 with single blanks to fill calle; the
    // text given to g.calle before writing does not come back.
    EXPECT_STREQ(r.calle.c_str(), "Carrer de Mallorca alt");
    EXPECT_STREQ(r.nombre_calle.c_str(), "de Mallorca");
    EXPECT_STREQ(r.codigo_postal.c_str(), "08013");
    // Blank, bar, blank became three blanks. The replacement is not undone on reading.
    EXPECT_STREQ(r.nombre_poi.c_str(), "Sagrada   Familia");
    EXPECT_EQ(r.numero, 401);
    EXPECT_STREQ(r.nombre_lugar.c_str(), "Basilica");
    EXPECT_STREQ(r.fichero.c_str(), "spain.mpvf");
    EXPECT_STREQ(r.nombre_baliza.c_str(), "SF");
}

TEST_F(GeoCode, ShortLinesKeepWhatTheyDoNotCarry) {
    TGeoCode g;
    g.fichero = "old.gwpt";
    g.nombre_baliza = "OLD";
    // Columns 0 to 12: thirteen words.
    ASSERT_TRUE(g.Lee_Str_wptg("A 41.00000000\xC2\xBAN 2.00000000\xC2\xBA" "E|5|a|b|c|d|e|f|g|h|i|7|n"));
    EXPECT_EQ(g.tipo_geocode, 5);
    // Column 12 is the last one this line has. The file and waypoint name, columns 13 and 14, are
    // missing, so the two values set beforehand must survive.
    EXPECT_STREQ(g.nombre_lugar.c_str(), "n");
    EXPECT_STREQ(g.fichero.c_str(), "old.gwpt");
    EXPECT_STREQ(g.nombre_baliza.c_str(), "OLD");
    // Twelve words are refused and change nothing.
    EXPECT_FALSE(g.Lee_Str_wptg("x|1|a|b|c|d|e|f|g|h|i|7"));
    // The refused line carries type 1, so a type still at 5 shows that the column count is checked
    // before the type is stored.
    EXPECT_EQ(g.tipo_geocode, 5);
    EXPECT_FALSE(g.Lee_Str_wptg(""));
}

TEST_F(GeoCode, AddressAndKilometreTexts) {
    // Metres lose their fraction and are padded to three digits, so 45.7 gives 045. Under one
    // kilometre the text changes to kilometres with one decimal: 350 m gives 0.3. With -1 in both
    // fields there is no kilometre point, and the result is false with an empty text.
    struct Caso {
        int32_t kilometro;
        float metros;
        bool hay;
        const char* texto;
    } casos[] = {{12, 45.7f, true, "12+045"}, {0, 350.0f, true, "0.3"}, {-1, -1.0f, false, ""}, {3, 0.0f, true, "3+000"}};
    for (const Caso& c : casos) {
        TGeoCode g;
        g.kilometro = c.kilometro;
        g.metros = c.metros;
        DString t;
        EXPECT_EQ(g.A_StrPk(t), c.hay) << c.texto;
        EXPECT_STREQ(t.c_str(), c.texto);
    }

    TGeoCode g;
    DString t;
    // A geocode without any data gives false and an empty text. The steps below add data bit by
    // bit: first the position alone stands as the text, then the place name takes its place, and
    // once there are address parts neither of them appears.
    EXPECT_FALSE(g.A_StrTot(t, true));
    EXPECT_STREQ(t.c_str(), "");
    g.posicion = En(2.5, 41.4);
    EXPECT_TRUE(g.A_StrTot(t, true));
    DString pos;
    g.posicion.Coord_a_String(pos, false, -1);
    EXPECT_STREQ(t.c_str(), pos.c_str());
    g.nombre_lugar = "Somewhere";
    g.A_StrCurt(t);
    EXPECT_STREQ(t.c_str(), "Somewhere");

    g.pais = "Spain";
    g.ciudad = "Girona";
    g.prefijo_calle = "Carrer";
    g.nombre_calle = "Nou";
    g.numero_minimo = 2;
    g.numero_maximo = 80;
    g.A_StrTot(t, true);
    // Each part is followed by two blanks, the last one too, while prefix and name are joined by
    // one. The true argument adds the house number part, here the range 2 to 80; with false it is
    // left out.
    EXPECT_STREQ(t.c_str(), "Spain  Girona  Carrer Nou  [2-80]  ");
    g.A_StrTot(t, false);
    EXPECT_STREQ(t.c_str(), "Spain  Girona  Carrer Nou  ");
    g.numero = 5;
    g.kilometro = 7;
    g.metros = 20;
    g.nombre_poi = "Bakery";
    g.A_StrTot(t, true);
    // An exact number replaces the range although the minimum and maximum are still set. The
    // kilometre point, 7 km and 20 m, is followed by a single blank, and the point of interest
    // closes the text with none.
    EXPECT_STREQ(t.c_str(), "Spain  Girona  Carrer Nou  5  7+020 Bakery");
}

// The one-line address a person reads on the map page: the city once (a city-state's country
// and city are the same name), the house number after its street.
TEST_F(GeoCode, TheOneLineAddressNamesTheCityOnceAndKeepsTheNumber) {
    // The parts run point of interest, street with number, city, joined by commas. Number 0 means
    // none and adds nothing. The country stands in when the city is empty, as in the third row,
    // which ends in Spain.
    struct Caso {
        const char *pais, *ciudad, *calle, *poi;
        int32_t numero;
        const char* texto;
    } casos[] = {
        {"Monaco", "Monaco", "Boulevard des Moulins", "", 12, "Boulevard des Moulins 12, Monaco"},
        {"Monaco", "Monaco", "Avenue des Papalins", "", 0, "Avenue des Papalins, Monaco"},
        {"Spain", "", "Carrer Nou", "", 5, "Carrer Nou 5, Spain"},
        {"Monaco", "Monaco", "Quai Antoine 1er", "Musee", 6, "Musee, Quai Antoine 1er 6, Monaco"},
        {"", "", "", "", 0, "Somewhere"},
    };
    for (const Caso& c : casos) {
        TGeoCode g;
        g.pais = c.pais;
        g.ciudad = c.ciudad;
        g.calle = c.calle;
        g.nombre_poi = c.poi;
        g.numero = c.numero;
        // Every row has this place name, yet it shows up just in the last one, where all address
        // parts are empty: it is the last resort.
        g.nombre_lugar = "Somewhere";
        DString t;
        EXPECT_TRUE(g.A_StrLinea(t)) << c.texto;
        EXPECT_STREQ(t.c_str(), c.texto);
    }
}

TEST_F(GeoCode, ResetCopyMergeAndEquality) {
    TGeoCode g;
    g.posicion = En(1, 2);
    g.posicion.altura = 123;
    g.codigo_postal = "17001";
    g.texto_extra = "extra";
    g.nombre_baliza = "W";
    g.ciudad = "Girona";
    g.velocidad_maxima = 13.9;
    g.id_capa = 4;
    g.sentido_unico = 255;
    // The reset is partial. Altitude, postal code, extra text and waypoint name stay, while the
    // position counts as unfilled and the other fields checked here return to their defaults: type
    // 1, speed and layer -1, one-way flag 0.
    g.Vacia();
    EXPECT_FALSE(g.posicion.Rellenado());
    EXPECT_EQ(g.posicion.altura, 123);
    EXPECT_STREQ(g.codigo_postal.c_str(), "17001");
    EXPECT_STREQ(g.texto_extra.c_str(), "extra");
    EXPECT_STREQ(g.nombre_baliza.c_str(), "W");
    EXPECT_STREQ(g.ciudad.c_str(), "");
    EXPECT_EQ(g.tipo_geocode, 1);
    EXPECT_EQ(g.velocidad_maxima, -1.0);
    EXPECT_EQ(g.id_capa, -1);
    EXPECT_EQ(g.sentido_unico, 0);
    EXPECT_EQ(g.Tipo_Obj(), TOG_GeoCode);

    TGeoCode a, b;
    a.posicion = En(3, 4);
    a.ciudad = "A";
    a.tiempo = 100;
    a.direccion = 90;
    b.tiempo = 7;
    // Assignment copies the place but leaves the target's own time: b keeps 7 although a holds
    // 100.
    b = a;
    EXPECT_EQ(b.tiempo, 7);
    EXPECT_STREQ(b.ciudad.c_str(), "A");
    EXPECT_EQ(b.direccion, 90);
    // The copy constructor differs from assignment: there is no earlier time to keep, so tiempo
    // starts at -1, and the object type is TOG_Ninguno instead of the source's.
    TGeoCode copia(a);
    EXPECT_EQ(copia.Tipo_Obj(), TOG_Ninguno);
    EXPECT_EQ(copia.tiempo, -1);
    EXPECT_STREQ(copia.ciudad.c_str(), "A");

    // Same place whatever the names.
    TGeoCode c;
    c.posicion = a.posicion;
    c.nombre_lugar = "other";
    EXPECT_TRUE(c == a);
    // A thousandth of a degree of latitude is about 111 metres, enough to be another place.
    c.posicion = En(3, 4.001);
    EXPECT_FALSE(c == a);

    // A newer description: its non-empty texts and positive numbers win.
    TGeoCode viejo, nuevo;
    viejo.ciudad = "Old";
    viejo.calle = "Street";
    viejo.numero = 3;
    viejo.id_area = 9;
    nuevo.ciudad = "New";
    // Zero is not a positive number, so the 3 of the older record stays, whereas area 12 replaces
    // 9.
    nuevo.numero = 0;
    nuevo.id_area = 12;
    viejo.Completa_Con(nuevo);
    EXPECT_STREQ(viejo.ciudad.c_str(), "New");
    EXPECT_STREQ(viejo.calle.c_str(), "Street");
    EXPECT_EQ(viejo.numero, 3);
    EXPECT_EQ(viejo.id_area, 12);
}

TEST_F(GeoCode, TypedTextsAndParameters) {
    TGeoCode g;
    g.tipo_geocode = 4;
    // A text without semicolons is taken as a city: blanks and tabs around it are cut, the country
    // is filled in and the type stays as it was.
    ASSERT_TRUE(g.ParseString("  Madrid\t"));
    EXPECT_STREQ(g.pais.c_str(), "ESPA\xC3\x91" "A");
    EXPECT_STREQ(g.ciudad.c_str(), "Madrid");
    EXPECT_EQ(g.tipo_geocode, 4);
    // Three parts are city, street and number, each trimmed. This form also sets the type, from 4
    // to 11.
    ASSERT_TRUE(g.ParseString("Madrid; Gran Via ;12"));
    EXPECT_STREQ(g.calle.c_str(), "Gran Via");
    EXPECT_EQ(g.numero, 12);
    EXPECT_EQ(g.tipo_geocode, 11);
    EXPECT_FALSE(g.ParseString(""));

    TGeoCode p;
    p.ciudad = "stale";
    // Pairs may be separated by a semicolon or by a line end. The fraction of pk is dropped, 3.9
    // giving kilometre 3, and calle stays empty: unlike the list line, parameters do not rebuild
    // the street from its parts.
    p.Lee_StrParams("country=Spain;city=Madrid\r\nstreet_short=Mayor;prefix=Calle;pk=3.9;streetnum=7");
    EXPECT_STREQ(p.pais.c_str(), "Spain");
    EXPECT_STREQ(p.ciudad.c_str(), "Madrid");
    EXPECT_STREQ(p.nombre_calle.c_str(), "Mayor");
    EXPECT_STREQ(p.prefijo_calle.c_str(), "Calle");
    EXPECT_STREQ(p.calle.c_str(), "");
    EXPECT_EQ(p.kilometro, 3);
    EXPECT_EQ(p.numero, 7);
    // Each call starts from cleared fields, so what the first text set and the second does not
    // name returns to its default: no country, kilometre -1, number 0.
    p.Lee_StrParams("city=Soria");
    EXPECT_STREQ(p.pais.c_str(), "");
    EXPECT_EQ(p.kilometro, -1);
    EXPECT_EQ(p.numero, 0);
}

TEST_F(GeoCode, AWaypointTakenOverAndTheNames) {
    TBalizas lista;
    lista.nombre.Set_nom_total("/data/trip.wpt");
    TBaliza* b = Nueva(lista, "Camp", 42.5, 1.5);
    b->SetSubString(TBaliza::TEXTO_DESCRIPCION, "by the lake");
    b->coord.altura = 1500;
    TGeoCode g;
    g.ciudad = "kept";
    // The place name is the waypoint's name and description joined by a blank, and the file is
    // that of the list holding the waypoint. Address fields have no source there, so the city
    // stays.
    g = *b;
    EXPECT_STREQ(g.nombre_baliza.c_str(), "Camp");
    EXPECT_STREQ(g.nombre_lugar.c_str(), "Camp by the lake");
    EXPECT_TRUE(g.posicion == b->coord);
    EXPECT_EQ(g.posicion.altura, 1500);
    EXPECT_EQ(g.tipo_geocode, 7);
    EXPECT_STREQ(g.fichero.c_str(), "/data/trip.wpt");
    EXPECT_STREQ(g.ciudad.c_str(), "kept");

    DString n;
    g.Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "Camp by the lake");
    g.Hint_Elemento(n, 0, nullptr, 0);
    EXPECT_STREQ(n.c_str(), "Camp by the lake");
    // For type 7 the element's name was nombre_lugar; for type 5 the stored place name is passed
    // over in favour of a fixed text.
    g.tipo_geocode = 5;
    g.Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "MovingMap 109");

    // The waypoint's address record is the geocode's short text.
    TGeoCode lugar;
    lugar.ciudad = "Andorra";
    lugar.posicion = En(1.52, 42.5);
    TBaliza w;
    w.Asigna_GeoCode(lugar);
    // The two blanks that close an address part are kept in the waypoint's name.
    EXPECT_STREQ(w.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "Andorra  ");
    EXPECT_TRUE(w.coord == lugar.posicion);

    TRectCoord r;
    EXPECT_TRUE(lugar.Incre_Extremos(r));
    // No symbol archive in this program folder: no symbol, and no icon.
    EXPECT_EQ(lugar.CalculaSimbolo(), nullptr);
    int i = 0;
    TStringNomFitx f;
    EXPECT_EQ(lugar.GetIcon(i, f), nullptr);
}

}  // namespace

// The waypoint a place was chosen as is referred to, never owned: copies refer to it too, a reset
// forgets it, and its destruction leaves every geocode that named it with no element.
TEST_F(GeoCode, TheChosenElementIsForgottenWhenItGoes) {
    // Taken as a baseline, so the checks hold whatever else is registered at this point.
    const int registradas = Num_Instancias_Apuntadas();
    {
        TGeoCode vacios[4];
        EXPECT_EQ(Num_Instancias_Apuntadas(), registradas);  // an empty reference costs nothing
    }
    auto* b = new TBaliza(nullptr);
    TGeoCode g;
    g = *b;
    g.elemento.Set(b);
    TGeoCode copia(g);
    TGeoCode asignada;
    asignada = g;
    // Copied from g first, so its null reference in the table is the work of Vacia and not just
    // its initial state.
    TGeoCode reseteada(g);
    reseteada.Vacia();
    // The table holds references to the geocodes, not copies, so the same rows show their state
    // before and after the waypoint is deleted.
    struct {
        const char* nombre;
        TGeoCode& lugar;
        TElementoGPS* antes;
    } const casos[] = {
        {"chosen", g, b},
        {"copied", copia, b},
        {"assigned", asignada, b},
        {"reset", reseteada, nullptr},
    };
    for (const auto& c : casos) EXPECT_EQ(c.lugar.elemento.Get(), c.antes) << c.nombre;
    delete b;
    // The pointers in antes dangle from here on, so this pass compares with nullptr and leaves
    // them alone.
    for (const auto& c : casos) EXPECT_EQ(c.lugar.elemento.Get(), nullptr) << c.nombre;
    EXPECT_EQ(Num_Instancias_Apuntadas(), registradas);
    // Another element's destruction leaves the reference alone.
    TBaliza otra(nullptr);
    // g can refer to a new element after losing the first. The inner block destroys an unrelated
    // waypoint at its closing brace.
    g.elemento.Set(&otra);
    { TBaliza pasajera(nullptr); }
    EXPECT_EQ(g.elemento.Get(), &otra);
}
