// The geocode list: its ".gwpt" file written and read back (mark, line ends, a blank line ending the
// read, short lines, the extension), the home entry, the order, the itinerary's distances and texts,
// and the places drawn and found on the map drawing context over a memory surface.
#include <fstream>
#include <iterator>
#include <string>

#include "elements/geocode/lista_geocodes.h"
#include "elements/tests/prueba_balizas.h"
#include "elements/tests/prueba_elementos.h"
#include "geodesy/proyeccion_handle.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/icons/dib_ig_mask.h"
#include "settings/units/unidades.h"
#include "viewer/tests/vista_prueba.h"

namespace {

// Takes longitude first, then latitude. It is a free function because both Nuevo and the map
// fixture's Centro build their positions with it.
TPuntoCoord En(double lon, double lat) {
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(lon, lat));
    return c;
}

// Allocates the geocode. The tests hand each one to a list, through Inserta or Anyade_Home, and do
// not delete it themselves.
TGeoCode* Nuevo(const char* nombre, double lon, double lat, int tipo = kGeoCodeLugar) {
    auto* g = new TGeoCode();
    g->nombre_lugar = nombre;
    g->posicion = En(lon, lat);
    g->tipo_geocode = tipo;
    return g;
}

// Copies the names in list order, so a single comparison checks count, order and content.
std::vector<std::string> Nombres(TListaGeoCodes& l) {
    std::vector<std::string> n;
    for (int i = 0; i < l.Num_GeoCodes(); ++i) n.push_back(l.GeoCode(i)->nombre_lugar.c_str());
    return n;
}

class ListaGeoCodes : public BalizasPrueba {
  protected:
    void SetUp() override {
        BalizasPrueba::SetUp();
        SetServiciosIdioma(&idioma_);
    }
    void TearDown() override {
        // Cleared before the base is torn down and before idioma_, which the global pointer refers
        // to, is destroyed.
        SetServiciosIdioma(nullptr);
        BalizasPrueba::TearDown();
    }
    TIdiomaPrueba idioma_;
};

TEST_F(ListaGeoCodes, AListSavedAndReadBackIsTheSameListAndANameAddsNoColumnOrLine) {
    TListaGeoCodes l;
    // The bar, the carriage return and the line feed each become one blank when saved. With the
    // blanks already there, "Work | late" gets three between its words and the line end leaves
    // two: "Work   late  shift".
    TGeoCode* a = Nuevo("Work | late\r\nshift", 2.17, 41.38);
    a->ciudad = "Barcelona";
    a->prefijo_calle = "Carrer";
    a->nombre_calle = "Mallorca";
    a->numero = 401;
    l.geocodes.Inserta(a);
    l.geocodes.Inserta(Nuevo("Beach", 3.2, 41.9, kGeoCodeReciente));
    l.geocodes.Inserta(Nuevo("Hut", 1.5, 42.5, kGeoCodeCasa));
    const std::string ruta = Ruta("MyDestinations.gwpt");
    DString error;
    ASSERT_TRUE(l.GravateComo(TStringNomFitx(ruta.c_str()), error, nullptr, nullptr)) << error.c_str();

    const std::string bytes = Contenido(ruta);
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // Three lines of fifteen columns, each ended by CR LF.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 3);
    // Three times fifteen. An unreplaced bar in the first name would give 46, and its raw line end
    // would give a fourth line in the counts above.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '|'), 45);
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "|\r\n");

    TListaGeoCodes r;
    ASSERT_TRUE(r.Lee(TStringNomFitx(ruta.c_str()), error, nullptr));
    ASSERT_EQ(r.Num_GeoCodes(), 3);
    EXPECT_EQ(Nombres(r), (std::vector<std::string>{"Work   late  shift", "Beach", "Hut"}));
    // The file held prefix and name; the whole street is put together on reading.
    EXPECT_STREQ(r.GeoCode(0)->calle.c_str(), "Carrer Mallorca");
    EXPECT_EQ(r.GeoCode(0)->numero, 401);
    EXPECT_EQ(r.GeoCode(1)->tipo_geocode, kGeoCodeReciente);
    EXPECT_EQ(r.GeoCode(2)->tipo_geocode, kGeoCodeCasa);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.GeoCode(i)->posicion == l.GeoCode(i)->posicion) << i;
    EXPECT_EQ(r.TieneHijos(), 3);
    VectorP<TElementoGPS> hijos(5, 5, false);
    EXPECT_EQ(r.ObtenHijos_Adv(hijos, nullptr), 3);
    // The children are the list's own geocodes, the same objects and not copies.
    EXPECT_EQ(hijos.Elem(2), r.GeoCode(2));

    // Reading again appends: the list is not emptied first.
    ASSERT_TRUE(r.Lee(TStringNomFitx(ruta.c_str()), error, nullptr));
    EXPECT_EQ(r.Num_GeoCodes(), 6);
}

TEST_F(ListaGeoCodes, ReadingStopsAtABlankLineAndSkipsShortLines) {
    TGeoCode g;
    g.posicion = En(2.0, 41.0);
    DString uno, dos;
    g.nombre_lugar = "one";
    g.Guarda_Str_wptg(uno);
    g.nombre_lugar = "two";
    g.Guarda_Str_wptg(dos);
    const std::string ruta = Ruta("historics.gwpt");
    {
        // Binary mode keeps the line ends exactly as written, and the enclosing block closes the
        // file, flushing it, before the list reads it.
        std::ofstream f(ruta, std::ios::binary);
        // No mark: read as it is. A line of twelve columns is skipped; a blank line ends the read.
        f << uno.c_str() << "\r\n"
          << "a|b|c|d|e|f|g|h|i|j|k|l\r\n"
          << dos.c_str() << "\r\n"
          << "   \r\n"
          << uno.c_str() << "\r\n";
    }
    TListaGeoCodes l;
    DString error;
    ASSERT_TRUE(l.Lee(TStringNomFitx(ruta.c_str()), error, nullptr));
    // "two" comes after the twelve-column line, so a short line is passed over without ending the
    // read. The second "one" comes after the line of three blanks, which counts as blank, and is
    // never reached.
    EXPECT_EQ(Nombres(l), (std::vector<std::string>{"one", "two"}));
}

TEST_F(ListaGeoCodes, OnlyGwptFilesAndAMissingFileFails) {
    TListaGeoCodes l;
    // One entry beforehand shows that a refused read leaves the list as it was.
    l.geocodes.Inserta(Nuevo("x", 1, 41));
    const std::string otro = Ruta("list.wpt");
    {
        // The file exists with known content, so the check below can tell a refusal made before
        // opening it from one that has already truncated it.
        std::ofstream f(otro);
        f << "kept\n";
    }
    DString error;
    EXPECT_FALSE(l.GravateComo(TStringNomFitx(otro.c_str()), error, nullptr, nullptr));
    EXPECT_FALSE(l.Lee(TStringNomFitx(otro.c_str()), error, nullptr));
    EXPECT_EQ(Contenido(otro), "kept\n");
    EXPECT_EQ(l.Num_GeoCodes(), 1);
    // Emptied so that a text found afterwards can come from nowhere but the read of the missing
    // file.
    error = "";
    EXPECT_FALSE(l.Lee(TStringNomFitx(Ruta("none.gwpt").c_str()), error, nullptr));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(
        l.GravateComo(TStringNomFitx(Ruta("no/such/folder/a.gwpt").c_str()), error, nullptr, nullptr));
}

TEST_F(ListaGeoCodes, TheHomeIsOneAndTheSortPutsItFirst) {
    TListaGeoCodes l;
    l.geocodes.Inserta(Nuevo("Zoo", 1, 41));
    l.geocodes.Inserta(Nuevo("old home", 1, 42, kGeoCodeCasa));
    l.geocodes.Inserta(Nuevo("Alpha", 1, 43));
    l.geocodes.Inserta(Nuevo("older home", 1, 44, kGeoCodeCasa));
    // With two homes in the list, the first by position is the answer.
    EXPECT_STREQ(l.GetHome()->nombre_lugar.c_str(), "old home");
    TGeoCode* casa = Nuevo("zzz", 2, 45);
    // Both earlier homes go and the new one enters at the front: 4 - 2 + 1 = 3. Its type and name
    // are overwritten, so the ordinary place type and the "zzz" it was created with are both lost.
    l.Anyade_Home(casa);
    ASSERT_EQ(l.Num_GeoCodes(), 3);
    EXPECT_EQ(l.GeoCode(0), casa);
    EXPECT_EQ(l.GetHome(), casa);
    EXPECT_EQ(casa->tipo_geocode, kGeoCodeCasa);
    EXPECT_STREQ(casa->nombre_lugar.c_str(), "MovingMap 109");

    // Home first whatever its name; then name, city, street and street name, byte by byte.
    auto con = [](const char* n, const char* ciudad, const char* calle, const char* nombre_calle) {
        TGeoCode* g = Nuevo(n, 1, 41);
        g->ciudad = ciudad;
        g->calle = calle;
        g->nombre_calle = nombre_calle;
        return g;
    };
    // The four entries named "a" differ in one later key at a time: city y against x, then street
    // 2 against 1, then street name q against p. They go in in reverse, so an unsorted list would
    // not pass.
    TListaGeoCodes s;
    s.geocodes.Inserta(con("b", "", "", ""));
    s.geocodes.Inserta(con("a", "y", "", ""));
    s.geocodes.Inserta(con("a", "x", "2", ""));
    s.geocodes.Inserta(con("a", "x", "1", "q"));
    s.geocodes.Inserta(con("a", "x", "1", "p"));
    s.geocodes.Inserta(con("B", "", "", ""));
    s.Anyade_Home(Nuevo("", 1, 41));
    // Compared by bytes, "B" (0x42) comes before "a" (0x61). The home's text begins with M, which
    // by name would fall after "B"; its first place is due to its type.
    s.SortBy(0);
    std::vector<std::string> orden;
    for (int i = 0; i < s.Num_GeoCodes(); ++i) {
        const TGeoCode* g = s.GeoCode(i);
        orden.push_back(std::string(g->nombre_lugar.c_str()) + "/" + g->ciudad.c_str() + "/" +
                        g->calle.c_str() + "/" + g->nombre_calle.c_str());
    }
    EXPECT_EQ(orden, (std::vector<std::string>{"MovingMap 109///", "B///", "a/x/1/p", "a/x/1/q", "a/x/2/",
                                               "a/y//", "b///"}));
}

TEST_F(ListaGeoCodes, TheItineraryChainsItsDistancesAndWritesItsTexts) {
    TGeoCode inicio;
    inicio.posicion = En(2.0, 41.0);
    TListaGeoCodes vacia;
    vacia.RefreshItinerary(inicio);
    EXPECT_EQ(vacia.Num_GeoCodes(), 0);

    TListaGeoCodes l;
    l.geocodes.Inserta(Nuevo("a", 2.0, 41.1));
    l.geocodes.Inserta(Nuevo("b", 2.1, 41.1));
    l.geocodes.Inserta(Nuevo("c", 2.1, 41.0));
    // Given a value so that the -1 found afterwards is seen to come from the refresh.
    for (int i = 0; i < 3; ++i) l.GeoCode(i)->tiempo = 600;
    l.RefreshItinerary(inicio);
    double esperada = 0;
    const TPuntoCoord* anterior = &inicio.posicion;
    for (int i = 0; i < 3; ++i) {
        // Each distance is the running total from the start, not the leg alone: the stop's leg is
        // added to those before it, the first being measured from inicio.
        esperada += TPuntoCoord::Distancia(*anterior, l.GeoCode(i)->posicion, 1);
        anterior = &l.GeoCode(i)->posicion;
        EXPECT_DOUBLE_EQ(l.GeoCode(i)->distancia, esperada) << i;
        EXPECT_EQ(l.GeoCode(i)->tiempo, -1) << i;
    }
    // About 11.1 km to the first stop.
    EXPECT_NEAR(l.GeoCode(0)->distancia, 11120, 30);

    // The units are a global service that the two formatting calls rely on, so they are created
    // here and released at the end of the test.
    Crea_Unidades();
    Unidades()->Cambia_Default_Unit(8, kUnidadKm);
    DString t;
    l.FormateaDistancia(0, t);
    // About 11120 m is 11.12 km, shown with one decimal.
    EXPECT_STREQ(t.c_str(), "11.1 km");
    // 3900 seconds are 3600 + 300, one hour and five minutes, each written with two digits. The
    // unit names are asked of the service, so the check does not depend on their spelling.
    l.GeoCode(0)->tiempo = 3900;
    l.FormateaTiempo(0, t);
    const std::string h = Unidades()->Nombre_Unidad(102), m = Unidades()->Nombre_Unidad(101);
    EXPECT_EQ(std::string(t.c_str()), "01 " + h + " 05 " + m);
    // An unknown time formats as a negative difference.
    l.GeoCode(1)->tiempo = -1;
    l.FormateaTiempo(1, t);
    EXPECT_EQ(t.c_str()[0], '-');
    // Index 7 is beyond the three entries. The text still holds the previous result, so finding it
    // empty shows that the call clears it.
    l.FormateaTiempo(7, t);
    EXPECT_TRUE(t.IsEmpty());
    Libera_Unidades();
}

// ---- on the map ---------------------------------------------------------------------------------

class ListaGeoCodesMapa : public VistaPrueba {
  protected:
    void SetUp() override {
        VistaPrueba::SetUp();
        Elementos_Inicia();
        SetCodepageGlobal(65001);
        Crea_DibCache();
        DString error;
        // The datum list is global and SetUp runs for each test, so it is emptied before the file
        // is loaded to start from the same content every time.
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        // Static, so the projection outlives SetUp and is still there while the test draws. UTM
        // zone 31 north spans 0 to 6 degrees east, which takes in the centre at 2.5.
        static TProyeccion p;
        ASSERT_TRUE(p.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
        dc().Set_Proyeccion(p);
        Centra(1.0f);
        dc().SetPen(TColorIG(255, 255, 255), 1, 0);
        dc().SetBrush(TColorIG(255, 255, 255));
        // A white ground, so that a red pixel can come from nothing but the symbol.
        dc().Rectangle(TRectIG(0, 0, W, H));
        // The home's symbol, as the archive of the program folder would give it: 8 x 6 red.
        TDibIGyMask casa;
        ASSERT_TRUE(casa.Crea(8, -6, 24, false));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) casa.Dib().SetPixel(x, y, TColorIG(255, 0, 0), 255);
        // The bitmap enters the cache under the name it would have inside the archive, so drawing
        // finds it there without an archive on disk. The name must match the one asked for when
        // the home is drawn, or no symbol would appear.
        TStringNomFitx n = Nom_Paquete_Simbolos("geocodes.zip");
        DString nombre = n.nom_total();
        nombre << "/Home.png";
        ASSERT_NE(DibCache()->Anyade(nombre.c_str(), casa), nullptr);
    }
    void TearDown() override {
        // Releases what SetUp created in the opposite order, with the base and its drawing context
        // last.
        Libera_DibCache();
        Elementos_Libera();
        VistaPrueba::TearDown();
    }
    // The order matters: the matrices follow from the new centre and scale, and the visible zone
    // from the matrices. The scale is in pixels per metre, so 1.0 is one metre per pixel. An
    // ASSERT that fails here leaves this helper, not the test that called it.
    void Centra(float escala) {
        ASSERT_TRUE(dc().Centra_En_Coord_Pixel(Centro(), nullptr, escala, nullptr));
        ASSERT_TRUE(dc().Recalcula_Matrices());
        ASSERT_TRUE(dc().Calcula_Zona_Visible());
    }
    static TPuntoCoord Centro() { return En(2.5, 41.4); }
    // The mask keeps the upper 5, 6 and 5 bits of the three components, so a surface that stores
    // fewer bits per colour still matches. A red of 250 counts as 255, since both keep 0xF8.
    bool Rojo(const TPointIG& p) {
        return (dc().GetPixel(p).Palabra() & 0xF8FCF8u) == (TColorIG(255, 0, 0).Palabra() & 0xF8FCF8u);
    }
};

TEST_F(ListaGeoCodesMapa, TheHomeIsDrawnCentredAndFoundWithinTheTolerance) {
    TListaGeoCodes l;
    l.Anyade_Home(Nuevo("", 2.5, 41.4));
    // At the very point of the home but later in the list, with no symbol of its own: it leaves
    // the drawing as it is and competes in the search.
    l.geocodes.Inserta(Nuevo("no symbol", 2.5, 41.4));
    TPointIG c;
    ASSERT_TRUE(dc().Coord_a_Pixel(Centro(), c));
    l.Pinta(dc());
    // 8 x 6 centred: from c - (4, 3) to c + (3, 2).
    EXPECT_TRUE(Rojo(TPointIG(c.x - 4, c.y - 3)));
    EXPECT_TRUE(Rojo(TPointIG(c.x + 3, c.y + 2)));
    EXPECT_FALSE(Rojo(TPointIG(c.x + 4, c.y)));
    EXPECT_FALSE(Rojo(TPointIG(c.x, c.y - 4)));

    // Found from the last position to the first: the plain place at the same point wins.
    EXPECT_EQ(l.Busca_En(dc(), 15.0f, TPointIG(c.x + 7, c.y + 7)), l.GeoCode(1));
    EXPECT_EQ(l.Busca_En(dc(), 15.0f, TPointIG(c.x + 8, c.y + 7)), nullptr);
    EXPECT_EQ(l.Busca_En(dc(), 15.0f, TPointIG(c.x - 14, c.y)), l.GeoCode(1));

    // Beyond 50 metres per pixel: neither drawn nor found.
    Centra(1.0f / 51.0f);
    // Painted white again, because the symbol of the first drawing is still on the surface.
    dc().SetBrush(TColorIG(255, 255, 255));
    dc().Rectangle(TRectIG(0, 0, W, H));
    // The pixel is worked out again for the new scale. The home is still at the centre of the
    // view, so it is the scale and not its place that keeps it out.
    ASSERT_TRUE(dc().Coord_a_Pixel(Centro(), c));
    l.Pinta(dc());
    EXPECT_FALSE(Rojo(c));
    EXPECT_EQ(l.Busca_En(dc(), 15.0f, c), nullptr);
}

TEST_F(ListaGeoCodesMapa, APlaceJustOutsideTheVisibleBoxIsNotDrawn) {
    TListaGeoCodes l;
    // The pointer is kept so that the home can be moved once the visible zone is known.
    TGeoCode* g = Nuevo("", 2.5, 41.4);
    l.Anyade_Home(g);
    // Just beyond the right edge of the visible box: its symbol would reach inside.
    const float lon = dc().Zona_Visible.lon1 + 1e-6f;
    // The shift of 1e-6 degrees is about 8 centimetres here, far less than a pixel at one metre
    // per pixel, yet several steps of a float near 2.5, so it is not lost in rounding.
    g->posicion = En(lon, 41.4);
    TPointIG p;
    ASSERT_TRUE(dc().Coord_a_Pixel(g->posicion, p));
    l.Pinta(dc());
    // The symbol would cover the four columns left of p.x. None may be red: the position alone
    // decides whether a place is drawn, not the box of its symbol.
    for (int x = p.x - 6; x < p.x; ++x) EXPECT_FALSE(Rojo(TPointIG(x, p.y))) << x;
}

}  // namespace
