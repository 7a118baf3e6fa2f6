// Waypoint lists and files: automatic names, proximity, sorting, the dispatch by extension, the
// own text format against fixtures, OziExplorer and LOC files judged by gpsbabel, plug-ins.
#include <cmath>
#include <map>

#include "base/monitors/monitor_proc.h"
#include "elements/campos/val_campo.h"
#include "base/xml/item_xml.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/servicios_elementos.h"
#include "settings/fields/campos.h"
#include "elements/tests/prueba_balizas.h"
#include "elements/waypoints/iconos_garmin.h"
#include "elements/waypoints/servicios_baliza.h"
#include "settings/menus/vector_comandas.h"

namespace {

// Covers whole lists of waypoints: automatic names, the proximity search, sorting, loading and
// saving, the menu, the sheet and the children shown. Lee and GravateComo pick a reader or writer
// by extension, format code or plug-in host, and the tests follow waypoints from text or records
// into the list and back out to bytes. The plug-in host, field definitions, cache notes and
// editors are hooks shared by the whole process, so a test that installs one clears it again. The
// counter of automatic names is shared too, and the expected numbers need it at zero when a test
// begins.
class Balizas : public BalizasPrueba {};

// ---- automatic names ---------------------------------------------------------------------------

TEST_F(Balizas, AutomaticNamesSkipThoseTheListHasAndShareOneCounter) {
    TBalizas l;
    // The two names differ in case but both count as taken, so the counter passes 1 and 2 and
    // stops at 3.
    Nueva(l, "WPT001", 41, 2);
    Nueva(l, "wpt002", 41, 2);
    TBaliza b(nullptr);
    l.Nombre_Automatico(b, nullptr);
    EXPECT_STREQ(b.GetSubString(0).c_str(), "wpt003");
    EXPECT_EQ(TBalizasBase::Contador_Automatico(), 3);
    EXPECT_GT(b.tiempo, 1.0);
    // The second list has no names to avoid, yet it goes on from the shared counter: 3 becomes 4,
    // with the given prefix in place of the default wpt.
    TBalizas otra;
    TBaliza c(nullptr);
    otra.Nombre_Automatico(c, "cam");
    EXPECT_STREQ(c.GetSubString(0).c_str(), "cam004");
}

// ---- proximity --------------------------------------------------------------------------------

class Proximidad : public BalizasPrueba {
  protected:
    // A waypoint at a distance along a bearing (degrees) from the origin.
    TBaliza* En(TBalizas& l, double rumbo, double metros, int radio) {
        // The displacement takes radians, so 180 degrees goes in as pi, due south. The callers run
        // Recalcula_Rectangulo after their last point and before they search.
        TPuntoCoord p;
        TPuntoCoord::Desplaza_Rumbo_Distancia(origen, p, rumbo * M_PI / 180.0, metros);
        auto* b = new TBaliza(&l);
        b->coord = p;
        b->radio_proximidad = Float_a_Decimal16(static_cast<float>(radio));
        l.Anyade_Baliza(b, -1, false);
        return b;
    }
    void SetUp() override {
        // The base fixture goes first, so that its own preparation cannot undo the alarm setting
        // written below.
        BalizasPrueba::SetUp();
        origen.Grados_a_Coord(TPuntoGrados(2.0, 41.0));
        Config_EscribeBool("TiempoReal", "Waypoint_Alarm", true);
    }
    TPuntoCoord origen;
};

TEST_F(Proximidad, BehindARadarCountsOnlyWithinFiftyMetres) {
    TBalizas l;
    l.fichero_radar = true;
    // With the heading due north, the two points to the south lie behind. Both are inside their
    // own radius of 100 m, but behind a radar just the one at 40 m is within the fifty metres
    // allowed. A point found behind comes back with a negative distance, here -40, and its index
    // in the list is kept.
    TBaliza* cerca = En(l, 180, 40, 100);
    En(l, 180, 60, 100);
    En(l, 0, 3000, 100);  // widens the rectangle
    l.Recalcula_Rectangulo();
    float d = 0;
    EXPECT_EQ(l.Busca_Proximidad(origen, 0.0f, 0, d), cerca);
    EXPECT_NEAR(d, -40, 0.5);
    EXPECT_EQ(l.indice_proximidad, 0);

    // Without a heading no direction is tested: the nearest wins, ahead.
    TBalizas m;
    m.fichero_radar = true;
    TBaliza* detras = En(m, 180, 60, 100);
    m.Recalcula_Rectangulo();
    // A heading of -1 means that none is known, so the point at 60 m is found and its distance is
    // positive. With heading 0 the same point is behind and too far; the failed search then writes
    // -1 to both the distance and the index.
    EXPECT_EQ(m.Busca_Proximidad(origen, -1.0f, 0, d), detras);
    EXPECT_NEAR(d, 60, 0.5);
    EXPECT_EQ(m.Busca_Proximidad(origen, 0.0f, 0, d), nullptr);
    EXPECT_EQ(d, -1.0f);
    EXPECT_EQ(m.indice_proximidad, -1);
}

TEST_F(Proximidad, ANegativeRadarRadiusForcesItsSize) {
    // The minus sign is the switch: -150 puts a radius of 150 m on the points of a radar file in
    // place of their own. The point at 120 m is therefore inside, although its own 10 m would
    // leave it out, and the one at 3000 m stays outside.
    Config_EscribeInt("TiempoReal", "DefaultRADAR_radius", -150);
    TBalizas l;
    l.fichero_radar = true;
    TBaliza* b = En(l, 0, 120, 10);  // its own 10 m radius gives way to 150
    En(l, 180, 3000, 10);
    l.Recalcula_Rectangulo();
    float d = 0;
    EXPECT_EQ(l.Busca_Proximidad(origen, -1.0f, 0, d), b);
}

TEST_F(Proximidad, AWaypointWithADirectionMustFaceTheHeading) {
    TBalizas l;
    TBaliza* b = En(l, 0, 30, 100);
    l.Recalcula_Rectangulo();
    float d = 0;
    // The point is 30 m ahead and well inside its radius, so the direction alone decides. 180
    // degrees is dead against the heading of 0 and rules it out; 20 degrees is close enough to
    // count.
    b->Set_Direccion(90);  // 180 degrees
    EXPECT_EQ(l.Busca_Proximidad(origen, 0.0f, 0, d), nullptr);
    b->Set_Direccion(10);  // 20 degrees
    EXPECT_EQ(l.Busca_Proximidad(origen, 0.0f, 0, d), b);
}

TEST_F(Proximidad, BandModeAndTheLimitOfFifteenThousand) {
    TBalizas l;
    // 15,001 points sorted by latitude around the origin.
    for (int i = 0; i < 15001; ++i) En(l, 0, (i - 7500) * 0.5, 100);
    // Point i lies (i - 7500) * 0.5 metres north of the origin: the first is 3750 m to the south,
    // number 7500 is on the origin itself and the last is 3750 m to the north.
    l.Ordena_Comparador(TBalizasBase::Compara_Latitud);
    l.Recalcula_Rectangulo();
    // One point over the limit and no search is made: the caller's 123 is left as it was, whereas
    // a search that finds nothing writes -1. Taking one point out leaves exactly 15000, which is
    // still allowed.
    float d = 123;
    EXPECT_EQ(l.Busca_Proximidad(origen, -1.0f, 0, d), nullptr);
    EXPECT_EQ(d, 123);
    l.Elimina_SubObjeto(0);
    l.Recalcula_Rectangulo();
    TBaliza* b = l.Busca_Proximidad(origen, -1.0f, 0, d);
    ASSERT_NE(b, nullptr);
    // The points are half a metre apart, so a greater distance would mean that a nearer one was
    // missed. The absolute value lets the find lie on either side.
    EXPECT_LT(std::fabs(d), 0.6);
    // Outside the rectangle nothing is searched.
    TPuntoCoord lejos;
    lejos.Grados_a_Coord(TPuntoGrados(10.0, 50.0));
    EXPECT_EQ(l.Busca_Proximidad(lejos, -1.0f, 0, d), nullptr);
}

TEST_F(Balizas, SortingByLatitudeKeepsTheParent) {
    TBalizas l;
    Nueva(l, "c", 43, 2);
    Nueva(l, "a", 41, 2);
    Nueva(l, "b", 42, 2);
    l.Ordena_Comparador(TBalizasBase::Compara_Latitud);
    EXPECT_STREQ(l.GetBaliza(0)->GetSubString(0).c_str(), "a");
    EXPECT_STREQ(l.GetBaliza(2)->GetSubString(0).c_str(), "c");
    EXPECT_EQ(l.GetBaliza(1)->GetPadre(), &l);
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(2.0, 42.2));
    // 42.2 is 0.2 degrees from b and 0.8 from c, and the sort has moved b to index 1. The search
    // by name ignores case, so B finds it as well.
    EXPECT_EQ(l.Busca_Baliza_Cercana(p), 1);
    EXPECT_EQ(l.Busca_Baliza_Nombre("B"), 1);
}

TEST_F(Balizas, ClickingIntoAnEmptyListInsertsFirst) {
    TBalizas l;
    int64_t i = 0;
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(2.0, 41.0));
    DString e;
    // The click answers false although it adds a waypoint, so the result does not tell whether the
    // list changed. The new point goes in at index 0 and takes an automatic name.
    EXPECT_FALSE(l.Click_Edit(p, i, nullptr, e, 0));
    EXPECT_EQ(i, 0);
    ASSERT_EQ(l.Num_Balizas(), 1);
    EXPECT_STREQ(l.GetBaliza(0)->GetSubString(0).c_str(), "wpt001");
}

// ---- dispatch ------------------------------------------------------------------------------------

TEST_F(Balizas, UnknownExtensionsAreRefusedByName) {
    TBalizas l;
    DString e;
    for (const char* n : {"a.txt", "b.gpx", "c.KMZ"}) {
        const std::string f = Ruta(n);
        // The file is written first, so that the refusal comes from its extension and not from a
        // missing file. In this test program .gpx has no reader either and is refused like the
        // rest.
        Escribe(f, "x");
        EXPECT_FALSE(l.Lee(f.c_str(), e, nullptr));
        EXPECT_EQ(std::string(e.c_str()), "Unknown file format: " + f);
    }
    // The name proposed for saving puts WPT in place of KMZ or kml, whatever the case, because the
    // list cannot be written under those: the save to trip.KMZ below is refused.
    l.nombre = "/x/trip.KMZ";
    EXPECT_STREQ(l.Get_Nom_Guardar_Como().nom_total(), "/x/trip.WPT");
    l.nombre = "/x/trip.kml";
    EXPECT_STREQ(l.Get_Nom_Guardar_Como().nom_total(), "/x/trip.WPT");
    const std::string kmz = Ruta("trip.KMZ");
    EXPECT_FALSE(l.GravateComo(kmz.c_str(), e, nullptr, nullptr));
    EXPECT_EQ(std::string(e.c_str()), "Unknown file format: " + kmz);
}

TEST_F(Balizas, AFormatLineIsRefused) {
    const std::string f = Ruta("f.wpt");
    // The W line is well formed; the $FormatUTF8 line ahead of it is enough to have the whole file
    // turned down.
    Escribe(f, "$FormatUTF8\r\nW  x A 41.0N 2.0E\r\n");
    TBalizas l;
    DString e;
    EXPECT_FALSE(l.Lee(f.c_str(), e, nullptr));
    EXPECT_EQ(std::string(e.c_str()), "Unknown file format: " + f);
}

TEST_F(Balizas, AFailedSaveKeepsTheNameAndTheFile) {
    TBalizas l;
    Nueva(l, "a", 41, 2);
    l.nombre = "antes.wpt";
    DString e;
    // The own text writer, the GPX writer (not installed here: its save fails too) and the format
    // code of the save-as dialog in place of the extension.
    const struct {
        const char* fichero;
        const char* opciones;
    } kFallidos[] = {{"no/such/folder/x.wpt", nullptr}, {"no/such/folder/x.gpx", nullptr},
                     {"no/such/folder/x.wpt", "/subtipo=705"}};
    for (const auto& c : kFallidos) {
        // The message is emptied in each round, so that the check on it cannot pass on the text of
        // the round before.
        e = "";
        EXPECT_FALSE(l.GravateComo(Ruta(c.fichero).c_str(), e, nullptr, c.opciones)) << c.fichero;
        // The list may take the new name only when the save has succeeded; otherwise it would
        // point to a file that was not written.
        EXPECT_STREQ(l.nombre.nom_total(), "antes.wpt") << c.fichero;
        EXPECT_FALSE(e.IsEmpty()) << c.fichero;
    }
    // A write stopped half-way does not replace the file there was.
    const std::string f = Ruta("x.wpt");
    Escribe(f, "old");
    // The monitor is cancelled before the save starts. For the old bytes to survive, the writer
    // has to leave the target alone until its output is complete.
    TMonitorProc parado;
    parado.Cancelar();
    EXPECT_FALSE(l.GravateComo(f.c_str(), e, &parado, nullptr));
    EXPECT_EQ(Contenido(f), "old");
    EXPECT_STREQ(l.nombre.nom_total(), "antes.wpt");
    // An OziExplorer list is not saved in the own format.
    l.formato_ozi = 1;
    EXPECT_FALSE(l.GravateComo(Ruta("x.wpt").c_str(), e, nullptr, nullptr));
    // Searching backwards from position 0 can match only at 0, so this checks how the message
    // begins and leaves the rest of it free.
    EXPECT_EQ(std::string(e.c_str()).rfind("QuorvGPS cannot save waypoints in the OZI original format", 0), 0u);
}

// ---- the own text format against fixtures ----------------------------------------------------------

class Formato : public BalizasPrueba {
  protected:
    // Saves the list and returns the bytes on disk, to be compared with a fixture. A good save
    // must also give the list the full file name and clear its modified state. The checks are not
    // fatal, so the content is returned even when one of them fails.
    std::string Guarda(TBalizas& l, const char* n) {
        const std::string f = Ruta(n);
        DString e;
        EXPECT_TRUE(l.GravateComo(f.c_str(), e, nullptr, nullptr)) << e.c_str();
        EXPECT_EQ(std::string(l.nombre.nom_total()), f);
        EXPECT_FALSE(l.Modificado());
        return Contenido(f);
    }
};

TEST_F(Formato, TheWriterGivesTheFixtures) {
    {
        TBalizas l;
        EXPECT_EQ(Guarda(l, "vacia.wpt"), Contenido(Fixture("vacia.wpt")));
    }
    {
        TBalizas l;
        Nueva(l, "", 41.5, 2.25);
        EXPECT_EQ(Guarda(l, "sin_nombre.wpt"), Contenido(Fixture("sin_nombre.wpt")));
    }
    {
        TBalizas l;
        // The W line is cut into words at blanks and read with %xx escapes, so a blank or a
        // percent sign inside a text cannot go out as it stands. The comma is tried too, once in a
        // comment and once in a name.
        Nueva(l, "My wpt", 41.5, 2.25)->SetSubString(1, "comma, 100% here");
        Nueva(l, "a,b", -33.25, -70.5);
        Nueva(l, "50%", 0.5, -0.5)->coord.altura = 12.5;
        EXPECT_EQ(Guarda(l, "escapados.wpt"), Contenido(Fixture("escapados.wpt")));
    }
    {
        TBalizas l;
        Nueva(l, "normal", 41.5, 2.25);
        // This point changes the radius alone and the next one changes many values, so together
        // with the plain first point the fixture shows which style values get written, and when.
        Nueva(l, "radio", 41.6, 2.35)->radio_proximidad = Float_a_Decimal16(50);
        TBaliza* b = Nueva(l, "estilo", 41.7, 2.45);
        b->SetSubString(TBaliza::TEXTO_SIMBOLO, "Summit");
        b->SetSubString(TBaliza::TEXTO_LINK, "http://example.org/c");
        b->Set_Color(0x00FF00);
        b->Set_Direccion(45);
        b->Set_Velocidad_Pasos(5);
        b->Set_Pos_Texto(2);
        b->tiempo = 1262347445;  // 2010-01-01 12:04:05 UTC
        EXPECT_EQ(Guarda(l, "atributos.wpt"), Contenido(Fixture("atributos.wpt")));
    }
}

TEST_F(Formato, ReadingTheFixturesGivesTheWaypointsBack) {
    TBalizas l;
    DString e;
    ASSERT_TRUE(l.Lee(Fixture("escapados.wpt").c_str(), e, nullptr)) << e.c_str();
    ASSERT_EQ(l.Num_Balizas(), 3);
    EXPECT_STREQ(l.GetBaliza(0)->GetSubString(0).c_str(), "My wpt");
    EXPECT_STREQ(l.GetBaliza(0)->GetSubString(1).c_str(), "comma, 100% here");
    EXPECT_STREQ(l.GetBaliza(1)->GetSubString(0).c_str(), "a,b");
    EXPECT_NEAR(l.GetBaliza(1)->coord.Lat_Grados(), -33.25, 1e-6);
    EXPECT_NEAR(l.GetBaliza(1)->coord.Lon_Grados(), -70.5, 1e-6);
    EXPECT_STREQ(l.GetBaliza(2)->GetSubString(0).c_str(), "50%");
    EXPECT_FLOAT_EQ(l.GetBaliza(2)->coord.altura, 12.5);
    // Loading adds waypoints but must leave the list unmodified, or a file just opened would count
    // as changed.
    EXPECT_FALSE(l.Modificado());

    TBalizas s;
    ASSERT_TRUE(s.Lee(Fixture("sin_nombre.wpt").c_str(), e, nullptr));
    ASSERT_EQ(s.Num_Balizas(), 1);
    EXPECT_STREQ(s.GetBaliza(0)->GetSubString(0).c_str(), "");
    EXPECT_FLOAT_EQ(s.GetBaliza(0)->coord.altura, -9999);
    // The format's empty date is no time at all.
    EXPECT_EQ(s.GetBaliza(0)->tiempo, 0.0);

    TBalizas a;
    ASSERT_TRUE(a.Lee(Fixture("atributos.wpt").c_str(), e, nullptr));
    ASSERT_EQ(a.Num_Balizas(), 3);
    EXPECT_FLOAT_EQ(Decimal16_a_Float(a.GetBaliza(1)->radio_proximidad), 50);
    const TBaliza* b = a.GetBaliza(2);
    EXPECT_STREQ(b->GetSubString(2).c_str(), "Summit");
    EXPECT_STREQ(b->GetSubString(4).c_str(), "http://example.org/c");
    // 0x00FF00 was saved. Green keeps its top six bits, so 255 comes back as 252, which is 0xFC.
    EXPECT_EQ(b->Color(), 0x00FC00u);
    EXPECT_EQ(b->Direccion(), 45);
    EXPECT_EQ(b->Velocidad_Pasos(), 5);
    EXPECT_EQ(b->Pos_Texto(), 2);
    EXPECT_DOUBLE_EQ(b->tiempo, 1262347445);
}

TEST_F(Formato, ATemplateLineStylesEveryWaypointAndAHeaderReadStopsAtZ) {
    const std::string f = Ruta("plantilla.wpt");
    // A w line ahead of the first W line is a template: its symbol, colour and radius go to the
    // waypoints that follow without a w line of their own. The colour 65280 is 0x00FF00 and comes
    // back as 0x00FC00.
    Escribe(f,
            "G  WGS 84\r\nU  1\r\nz  2.000000,41.000000,3.000000,42.000000\r\n"
            "w Summit,0,-1.0,16777215,65280,1,39,,75.0,0,-1,0\r\n"
            "W  uno A 41.5N 2.5E 27-MAR-62 00:00:00 -9999.000000 \r\n"
            "W  dos A 41.6N 2.6E 27-MAR-62 00:00:00 -9999.000000 d\r\n"
            "W  x\r\n\r\n");
    TBalizas l;
    DString e;
    EXPECT_FALSE(l.Lee(f.c_str(), e, nullptr));  // the short line is refused, the others kept
    EXPECT_STREQ(e.c_str(), "Error in WPT file");
    ASSERT_EQ(l.Num_Balizas(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(l.GetBaliza(i)->GetSubString(2).c_str(), "Summit");
        EXPECT_EQ(l.GetBaliza(i)->Color(), 0x00FC00u);
        EXPECT_FLOAT_EQ(Decimal16_a_Float(l.GetBaliza(i)->radio_proximidad), 75);
    }

    TBalizas c;
    // The last argument asks for the header alone. Reading ends at the z line, which gives west,
    // south, east and north in that order. The short W line at the end of the same file is not
    // reached, so this read succeeds where the full one failed.
    ASSERT_TRUE(c.Lee_WPT(f.c_str(), e, nullptr, true));
    EXPECT_EQ(c.Num_Balizas(), 0);
    ASSERT_TRUE(c.rect.valido);
    double o, s, es, n;
    c.rect.Get_Grados_WGS84(o, s, es, n);
    EXPECT_NEAR(o, 2, 1e-6);
    EXPECT_NEAR(n, 42, 1e-6);
}

TEST_F(Formato, AnAttributeLineWithPresentationZeroResetsTheStyle) {
    TBaliza b(nullptr);
    b.Set_Direccion(3);
    // Counting the symbol as the first value, the seventh is the presentation, here 0. That puts
    // the direction back to 255 and the presentation to 0x27, while the symbol is still taken. The
    // result is not quite the style of a new waypoint: transparency ends up false, where the
    // default is true.
    b.Lee_Linea_w(DString("w Flag,3,0,0,0,1,0,,0,0,20,0"));
    EXPECT_EQ(b.Direccion(), 255);
    EXPECT_EQ(b.Pos_Texto(), 0);
    EXPECT_FALSE(b.Transparente());
    EXPECT_EQ(b.Presentacion(), 0x27);
    EXPECT_STREQ(b.GetSubString(2).c_str(), "Flag");
}

TEST_F(Formato, ASevenWordLineIsReadShiftedByOne) {
    TBaliza b(nullptr);
    DString e;
    // An underscore in the name is read as a blank. In the comment a run of blanks shrinks to one,
    // a tab separates words as a blank does, and %2C gives a comma.
    ASSERT_TRUE(b.Lee_Linea_W(DString("W  a_b A 41.5N 2.5E 01-JAN-2010 12:04:05 10.5 two  blanks\tand%2Ctab"), -1, e, 1));
    EXPECT_STREQ(b.GetSubString(0).c_str(), "a b");
    EXPECT_STREQ(b.GetSubString(1).c_str(), "two blanks and,tab");
    EXPECT_FLOAT_EQ(b.coord.altura, 10.5);
    EXPECT_DOUBLE_EQ(b.tiempo, 1262347445);
    // Seven words mean one extra word between the W and the name: the 0 is skipped, and Cima and
    // the coordinates are taken one place later. With five words, as in the last line tried, there
    // is too little to read and the error is set.
    ASSERT_TRUE(b.Lee_Linea_W(DString("W  0 Cima A 41.5N 2.5E x"), -1, e, 1));
    EXPECT_STREQ(b.GetSubString(0).c_str(), "Cima");
    EXPECT_NEAR(b.coord.Lat_Grados(), 41.5, 1e-6);
    EXPECT_FALSE(b.Lee_Linea_W(DString("W  Cima A 41.5N 2.5E"), -1, e, 1));
    EXPECT_STREQ(e.c_str(), "Error in WPT file");
}

TEST_F(Formato, ConvertOfEachFixtureGivesItBack) {
    for (const char* n : {"vacia.wpt", "sin_nombre.wpt", "escapados.wpt", "atributos.wpt"}) {
        const std::string out = Ruta(n);
        int estado = -1;
        // The output goes to the test's own folder under the fixture's name, so the fixture is not
        // overwritten. Reading and writing must cancel out to the last byte.
        Ejecuta(std::string("cd '") + dir_ + "' && " QUORV_DIST "/quorv elem convert '" + Fixture(n) + "' '" + out +
                    "' 2>&1",
                &estado);
        EXPECT_EQ(estado, 0) << n;
        EXPECT_EQ(Contenido(out), Contenido(Fixture(n))) << n;
    }
    int estado = -1;
    // The order of the redirections matters: standard error is first joined to the captured
    // output, and only then is standard output thrown away. The other way round both would be lost
    // and the message would come back empty.
    const std::string err = Ejecuta(QUORV_DIST "/quorv elem convert '" + Fixture("vacia.wpt") + "' '" +
                                        Ruta("x.kml") + "' 2>&1 >/dev/null",
                                    &estado);
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(err, "Unknown file format: " + Ruta("x.kml") + "\n");
}

TEST_F(Formato, ConvertWithAFormatCodeAsFromTheSaveAsDialog) {
    // The code reaches the writer as "/subtipo=CODE"; the own text writer writes the same file.
    int estado = -1;
    // The fixture is converted with the code given outright, and the result must equal what the
    // extension alone would have chosen.
    const std::string out = Ruta("con_codigo.wpt");
    Ejecuta(QUORV_DIST "/quorv elem convert --format 700 '" + Fixture("atributos.wpt") + "' '" + out + "' 2>&1",
            &estado);
    EXPECT_EQ(estado, 0);
    EXPECT_EQ(Contenido(out), Contenido(Fixture("atributos.wpt")));
    // The GPX code writes GPX, whatever the name's extension.
    const std::string gpx = Ruta("como_gpx.wpt");
    Ejecuta(QUORV_DIST "/quorv elem convert --format 705 '" + Fixture("atributos.wpt") + "' '" + gpx + "' 2>&1",
            &estado);
    EXPECT_EQ(estado, 0);
    const std::string escrito = Contenido(gpx);
    // A byte order mark in UTF-8 takes three bytes, so the declaration may start at 0 or up to 3.
    // If it is not found, find returns a huge number and the check fails as well.
    EXPECT_LE(escrito.find("<?xml"), 3u) << escrito;  // after the byte order mark
    EXPECT_NE(escrito.find("<wpt lat=\"41.500000\" lon=\"2.250000\">"), std::string::npos) << escrito;
    EXPECT_NE(escrito.find("<name>normal</name>"), std::string::npos) << escrito;
    // A code must be a number; a file type the opener makes no element for is refused by name.
    Ejecuta(QUORV_DIST "/quorv elem convert --format gpx '" + Fixture("vacia.wpt") + "' '" + out + "' 2>/dev/null",
            &estado);
    // The exit code tells the two kinds of failure apart: 2 for a wrong command line, 1 for a file
    // that cannot be handled.
    EXPECT_EQ(estado, 2);
    const std::string err = Ejecuta(QUORV_DIST "/quorv elem dump '" + Ruta("a.xyz") + "' 2>&1", &estado);
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(err, "Unknown file format: " + Ruta("a.xyz") + "\n");
}

TEST_F(Formato, DumpPrintsOneLinePerWaypoint) {
    int estado = -1;
    // The columns are kind, name, latitude, longitude, altitude and time, divided by tabs. A dash
    // stands for an altitude or a time that is not known.
    EXPECT_EQ(Ejecuta(QUORV_DIST "/quorv elem dump '" + Fixture("atributos.wpt") + "'", &estado),
              "wpt\tnormal\t41.500000\t2.250000\t-\t-\n"
              "wpt\tradio\t41.600000\t2.350000\t-\t-\n"
              "wpt\testilo\t41.700000\t2.450000\t-\t2010-01-01T12:04:05Z\n");
    EXPECT_EQ(estado, 0);
    // South and west come out as negative degrees, and -12.345 is printed with one decimal as
    // -12.3. The name holds a real tab, written %09 in the file; the dump prints it as a backslash
    // and a t, since a raw tab would add a column.
    Escribe(Ruta("t.wpt"), "G  WGS 84\r\nU  1\r\nW  a%09b A 10.5S 20.25W 01-JAN-2010 12:04:05 -12.345 \r\n");
    EXPECT_EQ(Ejecuta(QUORV_DIST "/quorv elem dump '" + Ruta("t.wpt") + "'", &estado),
              "wpt\ta\\tb\t-10.500000\t-20.250000\t-12.3\t2010-01-01T12:04:05Z\n");
    const std::string err = Ejecuta(QUORV_DIST "/quorv elem dump '" + Ruta("no.wpt") + "' 2>&1", &estado);
    EXPECT_EQ(estado, 1);
    EXPECT_NE(err.find("no.wpt"), std::string::npos);
    // A file read without a failure but with nothing in it: the reader's notice is told, the answer 0.
    Escribe(Ruta("vacio.gpx"), "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"></gpx>\n");
    const std::string aviso = Ejecuta(QUORV_DIST "/quorv elem dump '" + Ruta("vacio.gpx") + "' 2>&1", &estado);
    EXPECT_EQ(estado, 0);
    EXPECT_NE(aviso.find("could not read any usefull data"), std::string::npos) << aviso;
}

// ---- OziExplorer and LOC, judged by gpsbabel ---------------------------------------------------------

struct Punto {
    std::string nombre, desc;
    // -9999 is also the waypoint's own mark for an unknown altitude, so a point without a height
    // can be compared directly.
    double lat = 0, lon = 0, alt = -9999;
};

// gpsbabel's unicsv lines by name.
std::map<std::string, Punto> Lee_Unicsv(const std::string& texto) {
    std::map<std::string, Punto> r;
    std::istringstream in(texto);
    std::string linea;
    std::vector<std::string> cab;
    // Cuts a line at the commas outside quotes and drops the quotes and the carriage return. A
    // comma between quotes stays in its field: 1,"a,b" gives two pieces, 1 and a,b.
    auto separa = [](const std::string& l) {
        std::vector<std::string> v;
        std::string c;
        bool comillas = false;
        for (char ch : l) {
            if (ch == '"') {
                comillas = !comillas;
            } else if (ch == ',' && !comillas) {
                v.push_back(c);
                c.clear();
            } else if (ch != '\r') {
                c += ch;
            }
        }
        // The last piece has no comma after it, so it is added here; a line that ends in a comma
        // therefore gives an empty last field.
        v.push_back(c);
        return v;
    };
    std::getline(in, linea);
    cab = separa(linea);
    while (std::getline(in, linea)) {
        auto v = separa(linea);
        Punto p;
        // Columns are found by the name in the header, not by position, so their order may change.
        // A line shorter than the header just leaves the defaults of the missing columns.
        for (size_t i = 0; i < cab.size() && i < v.size(); ++i) {
            if (cab[i] == "Name") p.nombre = v[i];
            if (cab[i] == "Description") p.desc = v[i];
            if (cab[i] == "Latitude") p.lat = std::stod(v[i]);
            if (cab[i] == "Longitude") p.lon = std::stod(v[i]);
            // std::stod throws on an empty text, so a point without altitude is passed over here
            // and keeps -9999.
            if (cab[i] == "Altitude" && !v[i].empty()) p.alt = std::stod(v[i]);
        }
        // The name is the key, so a repeated name would replace the earlier point; the names in
        // the input have to differ.
        r[p.nombre] = p;
    }
    return r;
}

class Gpsbabel : public BalizasPrueba {
  protected:
    void SetUp() override {
        BalizasPrueba::SetUp();
        Exige_Gpsbabel();
        entrada = Ruta("entrada.csv");
        Escribe(entrada,
                "No,Name,Latitude,Longitude,Altitude,Description\n"
                "1,CIMA,41.123456,2.654321,1234.5,Top of the hill\n"
                "2,FONT,-33.500001,-70.250002,12,Water here\n"
                "3,RIO,0.000123,-0.000456,,No height\n"
                "4,NORTE,69.987654,25.111111,-3.0,Far north\n");
        // The expected values pass through gpsbabel as well, so both sides of the comparison went
        // through the same parser. If four points do not come out, the fatal check in SetUp keeps
        // the test body from running.
        esperado = Lee_Unicsv(Ejecuta("gpsbabel -i unicsv -f '" + entrada + "' -o unicsv,utc=0 -F - 2>/dev/null"));
        ASSERT_EQ(esperado.size(), 4u);
    }
    // Looks each waypoint up by its name, so the order in the file does not matter. A fatal check
    // ends this helper alone: the calling test carries on with its next line.
    void Compara(TBalizas& l, bool con_desc, bool con_altura) {
        ASSERT_EQ(l.Num_Balizas(), 4);
        for (int i = 0; i < l.Num_Balizas(); ++i) {
            const TBaliza* b = l.GetBaliza(i);
            const std::string n = b->GetSubString(0).c_str();
            // The name is checked first because the [] below would quietly insert a blank point
            // for an unknown one, and the comparison would then be made with zeros.
            ASSERT_TRUE(esperado.count(n)) << n;
            const Punto& p = esperado[n];
            EXPECT_NEAR(b->coord.Lat_Grados(), p.lat, 1e-6) << n;
            EXPECT_NEAR(b->coord.Lon_Grados(), p.lon, 1e-6) << n;
            if (con_desc) {
                EXPECT_EQ(std::string(b->GetSubString(1).c_str()), p.desc) << n;
            }
            // An unknown altitude must come back as exactly -9999. A known one may differ by half
            // a metre, since OziExplorer files hold it in feet.
            if (con_altura) {
                if (p.alt == -9999)
                    EXPECT_FLOAT_EQ(b->coord.altura, -9999) << n;
                else
                    EXPECT_NEAR(b->coord.altura, p.alt, 0.5) << n;
            }
        }
    }
    std::string entrada;
    std::map<std::string, Punto> esperado;
};

TEST_F(Gpsbabel, OziExplorerFilesReadAsGpsbabelReadsThem) {
    const std::string f = Ruta("ozi.wpt");
    int estado = -1;
    Ejecuta("gpsbabel -i unicsv -f '" + entrada + "' -o ozi -F '" + f + "' 2>&1", &estado);
    ASSERT_EQ(estado, 0);
    ASSERT_NE(Contenido(f).find("-777"), std::string::npos);  // the point without altitude
    TBalizas l;
    DString e;
    ASSERT_TRUE(l.Lee(f.c_str(), e, nullptr)) << e.c_str();
    EXPECT_TRUE(l.formato_ozi);
    Compara(l, true, true);
}

TEST_F(Gpsbabel, LocFilesReadAsGpsbabelReadsThem) {
    const std::string f = Ruta("caches.loc");
    int estado = -1;
    Ejecuta("gpsbabel -i unicsv -f '" + entrada + "' -o geo -F '" + f + "' 2>&1", &estado);
    ASSERT_EQ(estado, 0);
    TBalizas l;
    DString e;
    ASSERT_TRUE(l.Lee(f.c_str(), e, nullptr)) << e.c_str();
    // For this format the names and positions are compared, and the descriptions and heights left
    // out.
    Compara(l, false, false);
    EXPECT_STREQ(l.GetBaliza(0)->GetSubString(2).c_str(), "traditional cache");
    EXPECT_TRUE(l.Flag(bNuevo));
    EXPECT_TRUE(l.Tiene_Geocaches());
}

TEST_F(Balizas, OziExplorerLinesAndErrors) {
    const std::string f = Ruta("o.wpt");
    Escribe(f,
            "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nmagellan\r\n"
            "1,Boya,41.5,2.5,,114,1,4,255,65535,Una boya,,0,25,-777\r\n"
            "\r\n"
            "2,Alto,41.6,2.6,,999,1,3,0,0,,0,0,0,328.084\r\n"
            "3,Roto\r\n"
            "4,Nunca,41.7,2.7\r\n");
    TBalizas l;
    DString e;
    EXPECT_FALSE(l.Lee(f.c_str(), e, nullptr));
    EXPECT_STREQ(e.c_str(), "Error in OziExplorer waypoint format");
    ASSERT_EQ(l.Num_Balizas(), 2);
    const TBaliza* a = l.GetBaliza(0);
    EXPECT_STREQ(a->GetSubString(2).c_str(), "White Bouy");
    EXPECT_STREQ(a->GetSubString(1).c_str(), "Una boya");
    // -777 in the last column marks an altitude that is not known; it must not be converted as if
    // it were feet.
    EXPECT_FLOAT_EQ(a->coord.altura, -9999);
    EXPECT_EQ(a->Presentacion(), 5);
    EXPECT_EQ(a->Color(), 0xF8u);
    EXPECT_EQ(a->Pos_Texto(), 2);  // empty pointer direction
    EXPECT_FALSE(a->Transparente());
    EXPECT_FLOAT_EQ(Decimal16_a_Float(a->radio_proximidad), 25);
    const TBaliza* b = l.GetBaliza(1);
    // The symbol number 999 has no name to go with it, so the text stays empty and the point is
    // kept.
    EXPECT_STREQ(b->GetSubString(2).c_str(), "");
    // The file holds feet: 328.084 * 0.3048 is 100 m.
    EXPECT_NEAR(b->coord.altura, 100.0, 1e-3);
    EXPECT_EQ(b->Presentacion(), 1);

    Escribe(f, "OziExplorer Waypoint File Version 9\r\nWGS 84\r\n");
    TBalizas m;
    EXPECT_FALSE(m.Lee(f.c_str(), e, nullptr));
    EXPECT_STREQ(e.c_str(), "Unknown OziExplorer waypoint format");
    Escribe(f, "OziExplorer Waypoint File Version 1.1\r\nNo Such Datum\r\n");
    EXPECT_FALSE(m.Lee(f.c_str(), e, nullptr));
    // No Such Datum has 13 characters, so finding it at size - 13 means that the message ends with
    // the name.
    EXPECT_EQ(std::string(e.c_str()).find("No Such Datum"), std::string(e.c_str()).size() - 13);
}

TEST_F(Balizas, OziExplorerDatumNamesAreKnown) {
    for (const char* n : {"WGS 84", "European 1950", "Ord Srvy Grt Britn", "NAD27 CONUS", "Potsdam Rauenberg DHDN",
                          "Pulkovo 1942 (1)", "South American 1969", "NTF France", "Australian Geocentric 1994 (GDA94)"})
        EXPECT_GE(ListaDatums().Busca_Datum(n), 0) << n;
    EXPECT_EQ(ListaDatums().Busca_Datum("WGS 84"), 0);
    // A WGS 84 file on a WGS 84 system is read without any shift.
    const std::string f = Ruta("w.wpt");
    Escribe(f, "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\n\r\n1,A,41.123456,2.654321\r\n");
    TBalizas l;
    DString e;
    ASSERT_TRUE(l.Lee(f.c_str(), e, nullptr)) << e.c_str();
    TPuntoCoord p;
    // TPuntoGrados takes the longitude first, while the file line gives the latitude first. The
    // comparison below has no tolerance, so a datum shift would show in it.
    p.Grados_a_Coord(TPuntoGrados(2.654321, 41.123456));
    EXPECT_EQ(l.GetBaliza(0)->coord, p);
}

TEST_F(Balizas, LocWaypointsNeedACoordinate) {
    const std::string f = Ruta("c.loc");
    Escribe(f,
            "<?xml version=\"1.0\"?><loc version=\"1.0\">"
            "<waypoint><name id=\"GC1234\"><![CDATA[Old mill]]></name><coord lat=\"41.5\" lon=\"2.5\"/>"
            "<link text=\"x\">http://example.org/GC1234</link></waypoint>"
            "<waypoint><name id=\"GC9\">No place</name></waypoint></loc>");
    TBalizas l;
    DString e;
    // The second waypoint has no coordinate. It is left out, and the read still succeeds.
    ASSERT_TRUE(l.Lee(f.c_str(), e, nullptr)) << e.c_str();
    ASSERT_EQ(l.Num_Balizas(), 1);
    // The name comes from the id attribute and the comment from the text of the element. The file
    // says nothing of a symbol, so the one checked below is supplied by the reader.
    EXPECT_STREQ(l.GetBaliza(0)->GetSubString(0).c_str(), "GC1234");
    EXPECT_STREQ(l.GetBaliza(0)->GetSubString(1).c_str(), "Old mill");
    EXPECT_STREQ(l.GetBaliza(0)->GetSubString(2).c_str(), "traditional cache");
    EXPECT_STREQ(l.GetBaliza(0)->GetSubString(4).c_str(), "http://example.org/GC1234");
}

// ---- plug-ins ----------------------------------------------------------------------------------------

class HostPrueba : public IHostPlugInsBalizas {
  public:
    bool Soporta_Fichero_Tipo(const char* f) override { return std::string(f).find(".plg") != std::string::npos; }
    bool Lee_Fichero(const char*, DString& t, DString&, FuncionRegistroBaliza f, void* u) override {
        // Passes the same record twice through the callback, first with a good position and then
        // with a latitude that cannot be converted, and keeps both answers for the test. The text
        // is handed over afterwards and may be empty, in which case the records are all there is.
        TRegistroBalizaExterno r{};
        r.lon = 2.0;
        r.lat = 41.0;
        r.alt = 5;
        r.nombre = "uno";
        r.comentario = "";
        // A null symbol has to be accepted and end up as an empty text.
        r.simbolo = nullptr;
        resultados.push_back(f(u, r));
        r.lat = 1e9;  // refused
        resultados.push_back(f(u, r));
        t = texto.c_str();
        return true;
    }
    std::vector<bool> resultados;
    std::string texto;
};

TEST_F(Balizas, APlugInDeliversRecordsAndText) {
    HostPrueba host;
    Set_Host_PlugIns_Balizas(&host);
    TBalizas l;
    DString e;
    // No file of this name is written: the host claims the extension and makes up the content
    // itself.
    ASSERT_TRUE(l.Lee(Ruta("a.plg").c_str(), e, nullptr)) << e.c_str();
    ASSERT_EQ(l.Num_Balizas(), 1);
    EXPECT_EQ(host.resultados, (std::vector<bool>{true, false}));
    EXPECT_STREQ(l.GetBaliza(0)->GetSubString(2).c_str(), "");

    host.texto = "G  WGS 84\r\nW  dos A 41.5N 2.5E 27-MAR-62 00:00:00 -9999.000000 \r\n";
    TBalizas m;
    ASSERT_TRUE(m.Lee(Ruta("b.plg").c_str(), e, nullptr)) << e.c_str();
    // The own-format text replaces what the records gave.
    ASSERT_EQ(m.Num_Balizas(), 1);
    EXPECT_STREQ(m.GetBaliza(0)->GetSubString(0).c_str(), "dos");
    EXPECT_TRUE(m.Flag(bNuevo));
    // The host is a local object, so the pointer is taken back before the test ends. The same name
    // is then refused, because nobody claims .plg any more.
    Set_Host_PlugIns_Balizas(nullptr);
    EXPECT_FALSE(m.Lee(Ruta("b.plg").c_str(), e, nullptr));
}

}  // namespace

namespace {

// The commands of a menu in order, a sub-menu as "[...]" of its own.
std::string Comandas(const TVectorComandas& m) {
    // A command is written as its number, with a colon and the parameter when there is one:
    // 409:701 is command 409 with parameter 701. The call repeats itself for a sub-menu, and an
    // empty menu gives an empty string.
    std::string s;
    for (int i = 0; i < m.Numero(); ++i) {
        const TItemComanda* it = m.Item(i);
        if (!s.empty()) s += " ";
        // A sub-menu is printed by its content, and the number of its own entry is skipped.
        if (it->Sub()) {
            s += "[" + Comandas(*it->Sub()) + "]";
            continue;
        }
        s += std::to_string(it->comanda);
        if (!it->parametro.IsEmpty()) s += std::string(":") + it->parametro.c_str();
    }
    return s;
}

// The field notes of two caches: GC1 found, GC2 not.
class TNotasDos : public INotasGeocache {
  public:
    bool Get_Campo(const char* codigo, TEnumCampo campo, TValCampo& v) override {
        // Answers for a single field and refuses the others. A code other than GC1 counts as not
        // found.
        if (campo != 738) return false;
        v.valor = std::string(codigo) == "GC1" ? 0 : 1;
        return true;
    }
    void Set_Campo(const char*, TEnumCampo, const TValCampo&) override {}
    void Lista_Estados(VectorP<TValCampo>&) override {}
};

std::vector<int> g_sub_pedidos;
TBalizas g_sub_elemento;
TElementoGPS* Sub_Registra(TElementoGPS*, TEnumCampo, const TCampos& c) {
    // Emptied on each call, so the list holds the fields of the latest request alone.
    g_sub_pedidos.clear();
    for (int i = 0; i < c.Num_Elem(); ++i)
        if (c.Hay_Elem(i)) g_sub_pedidos.push_back(c.Elem(i)->id);
    return &g_sub_elemento;
}
TContenedor** g_adjuntos_lugar = nullptr;
TElementoGPS* Adjuntos_Registra(TContenedor** lugar, TElementoGPS*, bool) {
    g_adjuntos_lugar = lugar;
    return &g_sub_elemento;
}

}  // namespace

// The file's context menu by the flags it is asked with: the field sub-menu alone, the short form,
// the full menu of a saved file and of a new one.
TEST_F(Balizas, TheContextMenuOffersTheFilesCommandsAndItsFieldsAsTheFlagsAsk) {
    TBalizas l;
    Nueva(l, "a", 41, 2);
    const std::string campos = "[409:701 409:702 409:704 409:713]";
    // The result does not say whether the menu has entries: the fields alone fill it and the
    // answer is still false. The menu of the new file is that of the saved one without 406 and
    // without the field sub-menu.
    struct Caso {
        const char* nombre;
        uint32_t flags;
        bool nuevo;
        bool resultado;
        std::string menu;
    } const casos[] = {
        {"nothing", 0x80, false, false, ""},
        {"only the fields", 0x08, false, false, campos},
        {"the short form", 0x40, false, true, "413 408 157"},
        {"a saved file with its fields", 0x02, false, true,
         "151 406 407 403 599 418 598 408 10 157 10 [454 2619] 10 " + campos},
        {"a new file", 0x00, true, true, "151 407 403 599 418 598 408 10 157 10 [454 2619] 10"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        l.Set_Flag(bNuevo, c.nuevo);
        // A fresh menu for each case, as the commands are added to what is already there.
        TVectorComandas m;
        EXPECT_EQ(l.SetMenuPopup(m, c.flags, 0), c.resultado);
        EXPECT_EQ(Comandas(m), c.menu);
    }
}

// Field definitions for waypoints whose GPX extensions are "wptx": a plain field, an extension
// field of their own and one inside a group.
class TCamposExtension : public ICamposXML {
  public:
    bool Obten_Campos(TCampos& campos, int tipo, int, const char* ext) override {
        // Answers for waypoints with this one extension and no others; a null extension is treated
        // as an empty text, since a std::string cannot be built from null.
        if (tipo != 2 || std::string(ext ? ext : "") != "wptx") return false;
        campos.Anyade(702);
        campos.Anyade(altura);
        // The group holds a field the menu already offers, 701, and one that is new. The first
        // must not appear twice, and the second must be found inside the group.
        TDatosCampo& grupo = campos.Anyade(732);
        grupo.GetCampos().Anyade(701);
        grupo.GetCampos().Anyade(pista);
        return true;
    }
    bool Obten_SubCampos(int, TCampos&, int, int, const char*) override { return false; }
    int Campo_Principal(int, const char*) override { return -1; }
    int Campo_Icono(int, const char*) override { return -1; }
    // The numbers of these two fields are given out when the object is built, so the test takes
    // them from the object and does not write them down.
    TEnumCampo altura = Registra_Campo("EXT/wptx/height", "Height", 32, -1);
    TEnumCampo pista = Registra_Campo("EXT/wptx/hint", "Hint", 32, -1);
};

// The field sub-menu adds the extension fields of the first waypoint that carries extensions, those
// in groups too, once each; a file whose waypoints carry none offers the four fields alone.
TEST_F(Balizas, TheFieldSubMenuAddsTheExtensionFieldsOfTheFirstWaypointWithExtensions) {
    TCamposExtension defs;
    Set_Campos_XML(&defs);
    TBalizas l;
    Nueva(l, "a", 41, 2);
    // The second waypoint is the one that gets the extensions, so the search has to go past the
    // first, which has none.
    TBaliza* b = Nueva(l, "b", 41, 2);
    TVectorComandas sin;
    l.SetMenuPopup(sin, 0x08, 0);
    EXPECT_EQ(Comandas(sin), "[409:701 409:702 409:704 409:713]");
    ASSERT_TRUE(b->CreateContenedor());
    b->contenedor->extensiones = new VectorP<TExtensionGPXcont>(1, 1, true);
    TItemXML x("wptx");
    b->contenedor->extensiones->Inserta(new TExtensionGPXcont(&x, "wptx", -1, -1));
    TVectorComandas con;
    l.SetMenuPopup(con, 0x08, 0);
    // 701 and 702 are in the definitions too but are not repeated, and the group 732 itself is not
    // offered, only what is in it.
    EXPECT_EQ(Comandas(con), "[409:701 409:702 409:704 409:713 409:" + std::to_string(defs.altura) + " 409:" +
                                 std::to_string(defs.pista) + "]");
    Set_Campos_XML(nullptr);
}

// The file's sheet: name, count, the presentation group of its waypoints and its attachments; the
// group and the attachments are the shared editors, aimed at the file.
TEST_F(Balizas, TheSheetOffersTheCountThePresentationGroupAndTheAttachments) {
    TBalizas l;
    l.nombre.Set_nom_total((dir_ + "/trip.wpt").c_str());
    Nueva(l, "a", 41, 2);
    Nueva(l, "b", 41, 2.01);
    TCampos campos;
    l.Obten_Campos_Props(campos);
    std::vector<int> ids;
    for (int i = 0; i < campos.Num_Elem(); ++i)
        if (campos.Hay_Elem(i)) ids.push_back(campos.Elem(i)->id);
    // The order matters as well as the set, because this is the order in which the sheet shows
    // them.
    EXPECT_EQ(ids, (std::vector<int>{1802, 1803, 1806, 717}));
    TParamsRetValCampo p;
    TValCampo v;
    ASSERT_TRUE(l.Retorna_Val_Campo_Global2(1803, v, p));
    // The count comes back both as a number and as text ready to show.
    EXPECT_EQ(v.valor, 2);
    EXPECT_STREQ(v.texto.c_str(), "2");
    ASSERT_TRUE(l.Retorna_Val_Campo_Global2(1802, v, p));
    // The sheet shows the file name without its folder.
    EXPECT_STREQ(v.texto.c_str(), "trip.wpt");
    EXPECT_EQ(l.Magnitud_Campo(717), 27);
    EXPECT_TRUE(l.Campo_Global_Editable(1806));
    Set_Sub_Campos(Sub_Registra);
    Set_Gestor_Adjuntos(Adjuntos_Registra);
    EXPECT_EQ(l.Retorna_Val_Campo_Elemento(1806), &g_sub_elemento);
    EXPECT_EQ(g_sub_pedidos, (std::vector<int>{703, 708, 709, 1401, 718, 719, 720, 721, 724}));
    EXPECT_EQ(l.Retorna_Val_Campo_Elemento(717), &g_sub_elemento);
    // The editor receives the address of the file's container pointer, not the container, so it
    // can put one there when the file has none yet.
    EXPECT_EQ(g_adjuntos_lugar, &l.contenedor_fichero);
    // A field that has no editor of its own gives null.
    EXPECT_EQ(l.Retorna_Val_Campo_Elemento(701), nullptr);
    Set_Sub_Campos(nullptr);
    Set_Gestor_Adjuntos(nullptr);
    // A read-only file edits nothing.
    l.Set_Flag(bSoloLectura, true);
    EXPECT_FALSE(l.Campo_Global_Editable(1806));
}

// Found caches stay out of the children while the setting hides them; the count is the whole list.
TEST_F(Balizas, FoundGeocachesAreLeftOutOfTheChildrenWhenTheSettingHidesThem) {
    TNotasDos notas;
    Set_Notas_Geocache(&notas);
    TBalizas l;
    // Both caches carry the same symbol, so the notes alone tell them apart; the third point is an
    // ordinary waypoint and must stay in either case.
    for (const char* n : {"GC1", "GC2"}) Nueva(l, n, 41, 2)->SetSubString(TBaliza::TEXTO_SIMBOLO, "Closed Box");
    Nueva(l, "plain", 41, 2);
    for (bool ocultar : {false, true}) {
        SCOPED_TRACE(ocultar);
        Config_EscribeBool("Balizas", "Hide_Found_Geocaches", ocultar);
        VectorP<TElementoGPS> hijos(10, 10, false);
        // The returned count is 3 in both rounds, even when the vector gets two children, so the
        // number of children has to be read from the vector.
        EXPECT_EQ(l.ObtenHijos_Adv(hijos, nullptr), 3);
        std::vector<std::string> nombres;
        for (int i = 0; i < hijos.Num_Elem(); ++i)
            nombres.push_back(static_cast<TBaliza*>(hijos.Elem(i))->GetSubString(TBaliza::TEXTO_NOMBRE).c_str());
        EXPECT_EQ(nombres, ocultar ? (std::vector<std::string>{"GC2", "plain"})
                                   : (std::vector<std::string>{"GC1", "GC2", "plain"}));
    }
    // The notes are a local object, so the pointer is cleared before the test ends.
    Set_Notas_Geocache(nullptr);
    // The icon: the file's own when a POI painter gave it one, else the list's index.
    int indice = 0;
    TStringNomFitx f;
    EXPECT_EQ(l.GetIcon(indice, f), nullptr);
    EXPECT_EQ(indice, 4);
}
