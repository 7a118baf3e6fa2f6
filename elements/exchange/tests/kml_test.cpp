// KML and KMZ reading and writing, judged by gpsbabel, xmllint, zip and unzip; NetworkLinks from a
// loopback server.
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

#include "comms/web/tests/servidor_prueba.h"
#include "base/xml/parser_xml.h"
#include "elements/exchange/kml.h"
#include "elements/exchange/tests/prueba_intercambio.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"

namespace {

// Wraps a fragment in the XML declaration and the kml root element. The fragment goes in as it
// stands, so any character special to XML must already be escaped by the caller.
std::string Kml(const std::string& cuerpo) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n" +
           cuerpo + "</kml>\n";
}

double Lat_Kml(const TPuntoCoord& p) {
    return p.Lat_Grados();
}
double Lon_Kml(const TPuntoCoord& p) {
    return p.Lon_Grados();
}

// Returns the element at position n, from zero, among those of one type, or nullptr when the list
// has fewer. The cast is unchecked, so T must be the class that goes with the type passed.
template <class T>
T* Elemento(TListaElementosIntercambio& l, int tipo, int n = 0) {
    // The decrement sits after the type test, so elements of other types do not use up n. In a
    // list of track, waypoints, track, track, asking for track 1 skips the first track and returns
    // the element at index 2.
    for (int i = 0; i < l.Num(); ++i)
        if (l.Elem(i)->Tipo_Obj() == tipo && n-- == 0) return static_cast<T*>(l.Elem(i));
    return nullptr;
}

}  // namespace

using Kml_Lectura = IntercambioPrueba;

TEST_F(Kml_Lectura, StylesPlacemarksFoldersAndPolygons) {
    // The layout of this text matters: the style stands before the placemarks, the folder has two
    // names, one point has spaces around its numbers, and a tab and a line break separate
    // coordinates. Changing any of these drops a case from the test.
    const std::string f = Fichero("a.kml", Kml(R"(<Document><name>D</name>
<Style id="rojo"><LineStyle><color>ff0000ff</color><width>3.7</width></LineStyle>
  <IconStyle><Icon>
    <href>files/a.png</href>
  </Icon></IconStyle></Style>
<Placemark><name>Antes</name><styleUrl>#rojo</styleUrl>
  <LineString><coordinates>1,2 1.5,2.5</coordinates></LineString></Placemark>
<Placemark><name>P</name><description>d</description>
  <Point><altitudeMode>absolute</altitudeMode><coordinates> -3.5, 40.25 ,650</coordinates></Point></Placemark>
<Placemark><name>Lejos</name><Point><coordinates>200,40</coordinates></Point></Placemark>
<Folder><name>Primero</name><name>Carpeta</name>
  <Placemark><name>Despues</name><styleUrl>#rojo</styleUrl>
    <LineString><coordinates>
      10,20,100	10.5,20.5
      11,21,nan
    </coordinates></LineString></Placemark>
  <Placemark><name>Anillos</name><MultiGeometry>
    <Polygon><id>uno</id><outerBoundaryIs><LinearRing><coordinates>0,0 0,1 1,1 0,0</coordinates></LinearRing></outerBoundaryIs>
      <innerBoundaryIs><LinearRing><coordinates>0.2,0.2 0.3,0.3</coordinates></LinearRing></innerBoundaryIs></Polygon>
    <Polygon><id>dos</id><outerBoundaryIs><LinearRing><coordinates>5,5 5,6 6,6</coordinates></LinearRing></outerBoundaryIs></Polygon>
  </MultiGeometry></Placemark>
</Folder></Document>
)"));
    TListaElementosIntercambio l;
    DString error;
    ASSERT_TRUE(Lee_KML_Elementos(f.c_str(), l, error, nullptr)) << error.c_str();
    // The Document's track, its waypoint list after it, then the folder's two tracks.
    ASSERT_EQ(l.Num(), 4);
    EXPECT_EQ(l.Elem(0)->Tipo_Obj(), TOG_Track);
    EXPECT_EQ(l.Elem(1)->Tipo_Obj(), TOG_Balizas);
    // The last argument counts tracks alone, so 0, 1 and 2 are list positions 0, 2 and 3, with the
    // waypoint list at position 1.
    auto* antes = Elemento<TVolGPS>(l, TOG_Track, 0);
    auto* despues = Elemento<TVolGPS>(l, TOG_Track, 1);
    auto* anillos = Elemento<TVolGPS>(l, TOG_Track, 2);
    ASSERT_TRUE(antes && despues && anillos);
    // The Document's style is collected after its own placemarks: only the folder's one has it.
    EXPECT_STREQ(antes->nombre.nom_total(), "Antes");
    // KML writes a colour as alpha, blue, green, red, so ff0000ff is opaque red. Palabra() gives
    // the same eight digits as a number, which lets the tests compare it with the text directly.
    EXPECT_NE(antes->Color.Palabra(), 0xff0000ffu);
    EXPECT_STREQ(despues->nombre.nom_total(), "Despues");
    EXPECT_EQ(despues->Color.Palabra(), 0xff0000ffu);
    ASSERT_EQ(despues->Puntos.Num_Elem(), 3);
    // KML puts longitude first: "10.5,20.5" is latitude 20.5.
    EXPECT_NEAR(Lat_Kml(despues->Puntos[1].coord), 20.5, 1e-6);
    EXPECT_FLOAT_EQ(despues->Puntos[0].coord.altura, 100);
    // Point 1 has no third value and point 2 has "nan" there. Both must count as having no
    // altitude, rather than an altitude of zero or an invalid number.
    EXPECT_FALSE(despues->Puntos[1].Tiene_Altitud());
    EXPECT_FALSE(despues->Puntos[2].Tiene_Altitud());
    EXPECT_TRUE(despues->Flag(bNuevo));
    // Two outer rings make one track; the second starts a segment named after its id, the inner
    // ring is left out.
    ASSERT_EQ(anillos->Puntos.Num_Elem(), 7);
    // The outer rings hold 4 and 3 points, 7 in all, so index 4 is the first point of the second
    // ring. The first ring opens the track without a segment mark, although its polygon has an id
    // too.
    EXPECT_EQ(anillos->Puntos[0].tramo, nullptr);
    ASSERT_NE(anillos->Puntos[4].tramo, nullptr);
    EXPECT_STREQ(anillos->Puntos[4].tramo->nombre.c_str(), "dos");

    auto* w = Elemento<TBalizas>(l, TOG_Balizas);
    // The waypoint list takes the path of the file as its name, not the "D" of the Document.
    EXPECT_STREQ(w->nombre.nom_total(), f.c_str());
    // "Lejos" has a longitude of 200 but is still kept as a waypoint, so the list holds two.
    ASSERT_EQ(w->Num_Balizas(), 2);
    const TBaliza& p = *w->GetBaliza(0);
    EXPECT_STREQ(p.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "P");
    EXPECT_STREQ(p.GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str(), "d");
    EXPECT_NEAR(Lat_Kml(p.coord), 40.25, 1e-6);
    EXPECT_NEAR(Lon_Kml(p.coord), -3.5, 1e-6);
    EXPECT_FLOAT_EQ(p.coord.altura, 650);
    // Degrees beyond the antimeridian leave the position empty.
    EXPECT_FALSE(w->GetBaliza(1)->coord.Rellenado());
    EXPECT_TRUE(w->Flag(bNuevo));

    // The style's icon comes from "href" when "Icon" holds no text of its own.
    TContextoKML ctx;
    TItemXML raiz;
    TParserXML lector;
    // Parses the same file again without the reader, so that Lee_Estilo_KML can be checked alone
    // on the raw XML item.
    ASSERT_TRUE(lector.Lee_Fichero(f.c_str(), raiz, &error));
    TStyleKML s;
    // The style is inside the Document, so Busca has to look deeper than the direct children of
    // the root. Its result is dereferenced at once, so the text above must keep a Style element.
    Lee_Estilo_KML(*raiz.Busca("Style"), s);
    EXPECT_STREQ(s.icono.c_str(), "files/a.png");
    EXPECT_STREQ(s.id.c_str(), "rojo");
    // The width of 3.7 loses its fraction; rounding would give 4.
    EXPECT_EQ(s.grosor, 3);
}

TEST_F(Kml_Lectura, CoordinatesAndTheirErrors) {
    // A single number without a comma, the 7 of the fourth case, is an error. A fourth value in a
    // group is tolerated and adds no point, text that is not numeric still yields one point, and
    // an empty text is valid with no points.
    struct Caso {
        const char* texto;
        bool ok;
        int puntos;
    } casos[] = {{"1,2", true, 1},        {" 1,2,3\n\r\t4,5 ", true, 2}, {"", true, 0},
                 {"1,2 7 3,4", false, 0}, {"1,2,3,4", true, 1},          {"x,y", true, 1}};
    for (const Caso& c : casos) {
        // The vector and the error are new for each case, so neither a count nor a message can
        // carry over from the case before.
        std::vector<TPuntoGrados> p;
        DString error;
        EXPECT_EQ(Lee_Coordenadas_KML(c.texto, p, error), c.ok) << c.texto;
        // The number of points is checked on success alone; after an error the test expects
        // nothing of what the vector holds.
        if (c.ok) {
            EXPECT_EQ(static_cast<int>(p.size()), c.puntos) << c.texto;
        } else {
            EXPECT_STREQ(error.c_str(), "Error in <coordinates> tag");
        }
    }
    // The error fails the whole read; what was read before stays for the caller.
    const std::string f = Fichero("e.kml", Kml(R"(<Document>
<Placemark><LineString><coordinates>1,2 3,4</coordinates></LineString></Placemark>
<Folder><Placemark><LineString><coordinates>1,2 5</coordinates></LineString></Placemark></Folder>
</Document>)"));
    TListaElementosIntercambio l;
    DString error;
    EXPECT_FALSE(Lee_KML_Elementos(f.c_str(), l, error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error in <coordinates> tag");
    // The one element is the track of the first placemark. The folder's line, broken by the lone
    // 5, adds nothing to the list.
    EXPECT_EQ(l.Num(), 1);
}

TEST_F(Kml_Lectura, TimesOfAnFsInfo) {
    // FsInfo sits under an extra element inside Metadata, so it must be found at any depth. There
    // are three offsets for four points, and the read must still succeed and keep the fourth
    // point.
    const std::string f = Fichero("t.kml", Kml(R"(<Placemark><name>V</name>
<Metadata><x><FsInfo><time_of_first_point>2020-05-01T10:00:00+02:00</time_of_first_point>
<SecondsFromTimeOfFirstPoint>0 10.9
25</SecondsFromTimeOfFirstPoint></FsInfo></x></Metadata>
<LineString><coordinates>1,2 1,2.001 1,2.002 1,2.003</coordinates></LineString></Placemark>)"));
    TVolGPS t;
    DString error;
    ASSERT_TRUE(t.Lee(f.c_str(), error, nullptr)) << error.c_str();
    ASSERT_EQ(t.Puntos.Num_Elem(), 4);
    // 10:00 at +02:00 is 08:00 UTC, which is 1588320000 seconds since 1970. The offsets are added
    // to it: 10.9 counts as 10 whole seconds, and 25 is read although it follows a line break.
    EXPECT_DOUBLE_EQ(t.Puntos[0].tiempo, 1588320000.0);
    EXPECT_DOUBLE_EQ(t.Puntos[1].tiempo, 1588320010.0);
    EXPECT_DOUBLE_EQ(t.Puntos[2].tiempo, 1588320025.0);
}

TEST_F(Kml_Lectura, KmzMembersAndIcons) {
    Requiere("zip");
    // A member under "__MACOSX" with the extension ".kml", listed last, is not the document.
    std::filesystem::create_directories(Ruta("k/__MACOSX"));
    std::filesystem::create_directories(Ruta("k/files"));
    // The three styles differ in where the icon points: a member of the archive, written as the
    // text of Icon itself, a path that climbs out of the archive, and a web address. Each has one
    // placemark, in the same order as the waypoints checked below.
    Escribe(Ruta("k/doc.kml"),
            Kml(R"(<Document><Style id="s"><IconStyle><Icon>files/a.png</Icon></IconStyle></Style>
<Style id="fuera"><IconStyle><Icon>../a.png</Icon></IconStyle></Style>
<Style id="web"><IconStyle><Icon><href>http://example.com/a.png</href></Icon></IconStyle></Style>
<Folder><Placemark><name>Dentro</name><styleUrl>#s</styleUrl><Point><coordinates>2,41</coordinates></Point></Placemark>
<Placemark><name>Fuera</name><styleUrl>#fuera</styleUrl><Point><coordinates>2,41</coordinates></Point></Placemark>
<Placemark><name>Web</name><styleUrl>#web</styleUrl><Point><coordinates>2,41</coordinates></Point></Placemark>
</Folder></Document>)"));
    Escribe(Ruta("k/__MACOSX/._doc.kml"), "\x00\x05\x16\x07 not xml");
    Escribe(Ruta("k/files/a.png"), "png");
    int e = 0;
    const std::string kmz = Ruta("mac.kmz");
    // The change of directory makes the member names relative, as in "files/a.png", which is what
    // the icon paths are matched against. Error output is merged into the result so that a failed
    // assertion can show it.
    const std::string out =
        Ejecuta("cd '" + Ruta("k") + "' && zip -q -r '" + kmz + "' doc.kml files __MACOSX 2>&1", e);
    ASSERT_EQ(e, 0) << out;
    TBalizas b;
    DString error;
    ASSERT_TRUE(b.Lee(kmz.c_str(), error, nullptr)) << error.c_str();
    ASSERT_EQ(b.Num_Balizas(), 3);
    // A symbol inside an archive is written as the path of the archive, then "!\", then the member
    // name: ".../mac.kmz!\files/a.png".
    EXPECT_STREQ(b.GetBaliza(0)->GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(),
                 (kmz + "!\\files/a.png").c_str());
    // Outside the archive, or an address: no symbol.
    EXPECT_STREQ(b.GetBaliza(1)->GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), "");
    EXPECT_STREQ(b.GetBaliza(2)->GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), "");
    EXPECT_TRUE(b.Flag(bNuevo));
    // A ".kml" waypoint file opens the same way.
    TBalizas k;
    ASSERT_TRUE(k.Lee(Ruta("k/doc.kml").c_str(), error, nullptr)) << error.c_str();
    EXPECT_EQ(k.Num_Balizas(), 3);
    // The same style gives a symbol when read from the KMZ and none when read from the loose file,
    // even though files/a.png lies beside it on disk.
    EXPECT_STREQ(k.GetBaliza(0)->GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), "");

    // An archive without a usable member.
    const std::string vacio = Ruta("vacio.kmz");
    // Leaves doc.kml out. The archive still has a member ending in ".kml", the one under __MACOSX,
    // so this also shows that it is not taken as a last resort.
    Ejecuta("cd '" + Ruta("k") + "' && zip -q -r '" + vacio + "' files __MACOSX 2>&1", e);
    ASSERT_EQ(e, 0);
    TListaElementosIntercambio l;
    // The string is shared with the reads above, so it is emptied to make sure the message comes
    // from this call.
    error = "";
    EXPECT_FALSE(Lee_KML_Elementos(vacio.c_str(), l, error, nullptr));
    EXPECT_STREQ(error.c_str(), "kml file not found");
}

// gpsbabel's KML of a two-segment track: one MultiGeometry placemark in folders, coloured by a
// style of the Document.
TEST_F(Kml_Lectura, GpsbabelKml) {
    Requiere("gpsbabel");
    // Each point has its own latitude and altitude, so the checks below can tell which segment a
    // point came from and whether the order was kept.
    const std::string gpx = Fichero("dos.gpx", R"(<?xml version="1.0"?>
<gpx version="1.1" creator="t" xmlns="http://www.topografix.com/GPX/1/1"><trk><name>T</name>
<trkseg><trkpt lat="40.1" lon="-3.1"><ele>100</ele></trkpt><trkpt lat="40.2" lon="-3.2"><ele>110</ele></trkpt></trkseg>
<trkseg><trkpt lat="40.3" lon="-3.3"><ele>120</ele></trkpt><trkpt lat="40.4" lon="-3.4"><ele>130</ele></trkpt></trkseg>
</trk></gpx>)");
    const std::string kml = Ruta("babel.kml");
    int e = 0;
    // With points=0 gpsbabel writes no placemark for each track point, which leaves the line as
    // the thing to read.
    const std::string out = Ejecuta(
        "gpsbabel -t -i gpx -f '" + gpx + "' -o kml,points=0,line_color=ff00aa11 -F '" + kml + "' 2>&1", e);
    ASSERT_EQ(e, 0) << out;
    // Makes sure gpsbabel really wrote the shape this test is about; without it the test could
    // pass on a plain LineString.
    ASSERT_NE(Texto(kml).find("<MultiGeometry>"), std::string::npos);
    TListaElementosIntercambio l;
    DString error;
    ASSERT_TRUE(Lee_KML_Elementos(kml.c_str(), l, error, nullptr)) << error.c_str();
    ASSERT_EQ(l.Cuenta_Tipo(TOG_Track), 1);
    auto* t = Elemento<TVolGPS>(l, TOG_Track);
    EXPECT_EQ(t->Color.Palabra(), 0xff00aa11u);
    // The two segments of two points are joined into a single track, so index 2 is the first point
    // of the second segment, with altitude 120.
    ASSERT_EQ(t->Puntos.Num_Elem(), 4);
    EXPECT_NEAR(Lat_Kml(t->Puntos[3].coord), 40.4, 1e-6);
    EXPECT_NEAR(Lon_Kml(t->Puntos[3].coord), -3.4, 1e-6);
    EXPECT_FLOAT_EQ(t->Puntos[2].coord.altura, 120);
}

using Kml_Escritura = IntercambioPrueba;

TEST_F(Kml_Escritura, KmlRoundTripAndXmllint) {
    Requiere("xmllint");
    TVolGPS t;
    // Point 0 has no altitude and the others go from 601.7 upwards, so one track covers both ways
    // of writing a coordinate.
    for (int i = 0; i < 5; ++i)
        t.Inserta_Punt(Punto(40.5 + 0.001 * i, -3.25 - 0.002 * i, i == 0 ? kSinAltitud : 600.7f + i), -1,
                       false);
    // A point without a position is left out.
    TPuntVol* vacio = Punto(0, 0, 5);
    // Punto sets a position, so it must be cleared by hand. The point is still inserted, which
    // gives the track six points, of which five may reach the file.
    vacio->coord.Vacia();
    t.Inserta_Punt(vacio, -1, false);
    // The top byte is 12 on purpose: the file must hold ff345678, so the writer replaces the alpha
    // with full opacity and keeps the other three bytes.
    t.Color = TColorIG(0x12345678u);
    t.Descripcion = "a & <b>";
    const std::string f = Ruta("pista.kml");
    DString error;
    ASSERT_TRUE(t.GravateComo(f.c_str(), error, nullptr, nullptr)) << error.c_str();
    // Saving gives the unnamed track the full path as its name, while the name element in the file
    // holds the last part alone, "pista.kml".
    EXPECT_STREQ(t.nombre.nom_total(), f.c_str());
    int e = 0;
    const std::string v = Ejecuta("xmllint --noout '" + f + "' 2>&1", e);
    EXPECT_EQ(e, 0) << v;
    const std::string s = Texto(f);
    // The exact tag is searched for, so a root element with a namespace attribute would fail here.
    EXPECT_NE(s.find("<kml>"), std::string::npos) << s;
    EXPECT_NE(s.find("<name>pista.kml</name>"), std::string::npos) << s;
    EXPECT_NE(s.find("<color>ff345678</color>"), std::string::npos) << s;
    // The altitude of point 1 is 601.7 and is cut to 601, not rounded to 602. The comma and the
    // space around it make sure a whole third value is matched.
    EXPECT_NE(s.find(",601 "), std::string::npos) << s;

    TVolGPS r;
    ASSERT_TRUE(r.Lee(f.c_str(), error, nullptr)) << error.c_str();
    ASSERT_EQ(r.Puntos.Num_Elem(), 5);
    EXPECT_EQ(r.Color.Palabra(), 0xff345678u);
    EXPECT_STREQ(r.Descripcion.c_str(), "a & <b>");
    // Degrees of 15 truncated decimals come back to within one coordinate word.
    for (int i = 0; i < 5; ++i) {
        EXPECT_LE(std::abs(r.Puntos[i].coord.lat - t.Puntos[i].coord.lat), 1) << i;
        EXPECT_LE(std::abs(r.Puntos[i].coord.lon - t.Puntos[i].coord.lon), 1) << i;
    }
    EXPECT_FALSE(r.Puntos[0].Tiene_Altitud());
    EXPECT_FLOAT_EQ(r.Puntos[1].coord.altura, 601);
}

// Our KMZ: a real archive of one "doc.kml", which gpsbabel reads with our names and positions.
// Altitudes are written in whole metres; one beyond them (a damaged file's) saturates.
TEST_F(Kml_Escritura, AltitudesBeyondWholeMetresSaturate) {
    // The fraction is dropped towards zero: 600.7 gives 600 and -12.9 gives -12, where rounding
    // down would give -13. 4e14 does not fit in a 32-bit integer and must end at its maximum,
    // 2147483647.
    struct {
        float altura;
        const char* final;
    } casos[] = {{600.7f, ",600"}, {-12.9f, ",-12"}, {4e14f, ",2147483647"}};
    for (const auto& c : casos) {
        // No track takes this point, so the smart pointer has to free it; in the other tests the
        // pointer is handed to Inserta_Punt.
        const std::unique_ptr<TPuntVol> p(Punto(40.5, -3.25, c.altura));
        DString t;
        Coordenadas_KML(p->coord, t);
        const std::string s = t.c_str();
        // Takes everything from the last comma to the end, so the check also fails if anything
        // follows the altitude.
        EXPECT_EQ(s.substr(s.rfind(',')), c.final) << s;
    }
}

TEST_F(Kml_Escritura, KmzThroughUnzipAndGpsbabel) {
    Requiere("unzip");
    Requiere("gpsbabel");
    Requiere("xmllint");
    TVolGPS t;
    // The positions cover both signs of latitude and longitude, and the last one is a millionth of
    // a degree from zero, where a lost sign or an exponent in the text would show.
    const double pos[3][2] = {{40.416775, -3.70379}, {-33.5, 151.25}, {0.000001, -0.000001}};
    for (const auto& p : pos) t.Inserta_Punt(Punto(p[0], p[1], 10), -1, false);
    // The name has a folder and an extension, and gpsbabel must later find just "Camino" in the
    // document.
    t.nombre = Ruta("Camino.trk").c_str();
    const std::string f = Ruta("camino.kmz");
    // The target already exists and is not a zip file, so saving must replace it and not add to
    // it.
    Escribe(f, "an old archive");
    // The temporary document goes once it is packed.
    std::filesystem::create_directories(Ruta("tmp"));
    // Must be set before saving: an empty folder of the test's own is what lets it prove that no
    // temporary file stays behind.
    Config_EscribeString("Directorios", "Temporal", Ruta("tmp").c_str());
    DString error;
    ASSERT_TRUE(t.GravateComo(f.c_str(), error, nullptr, nullptr)) << error.c_str();
    int e = 0;
    // With -Z1 unzip prints bare member names, one on each line, so comparing the whole output
    // proves that doc.kml is the only member.
    const std::string lista = Ejecuta("unzip -Z1 '" + f + "' 2>&1", e);
    ASSERT_EQ(e, 0) << lista;
    EXPECT_EQ(lista, "doc.kml\n");
    EXPECT_TRUE(std::filesystem::is_empty(Ruta("tmp"))) << Ejecuta_Orden("ls -laR " + Ruta("tmp"));
    EXPECT_FALSE(std::filesystem::exists(f + ".part"));
    const std::string l2 = Ejecuta("unzip -l '" + f + "' 2>&1", e);
    EXPECT_EQ(e, 0) << l2;
    const std::string doc = Ruta("doc.kml");
    // The document goes to a file of its own so that xmllint and gpsbabel can judge it without the
    // archive.
    Ejecuta("unzip -p '" + f + "' doc.kml > '" + doc + "'", e);
    ASSERT_EQ(e, 0);
    const std::string v = Ejecuta("xmllint --noout '" + doc + "' 2>&1", e);
    EXPECT_EQ(e, 0) << v;
    const std::string u =
        Ejecuta("gpsbabel -t -i kml -f '" + doc + "' -o unicsv,fields=lat+lon -F - 2>&1", e);
    ASSERT_EQ(e, 0) << u;
    std::istringstream lineas(u);
    std::string linea;
    // Drops the header line of the CSV; the lines after it are compared with the positions in
    // order.
    std::getline(lineas, linea);
    for (const auto& p : pos) {
        ASSERT_TRUE(std::getline(lineas, linea)) << u;
        double la = 0, lo = 0;
        // "%*d" reads the row number without storing it, and sscanf does not count it, so a good
        // line returns 2 and not 3.
        ASSERT_EQ(sscanf(linea.c_str(), "%*d,%lf,%lf", &la, &lo), 2) << linea;
        char a[32], b[32];
        // Both sides are printed with six decimals and compared as text, which allows for
        // differences too small to show and still tells 0.000001 from zero.
        snprintf(a, sizeof a, "%.6f %.6f", la, lo);
        snprintf(b, sizeof b, "%.6f %.6f", p[0], p[1]);
        EXPECT_STREQ(a, b) << linea;
    }
    const std::string g = Ejecuta("gpsbabel -t -i kml -f '" + doc + "' -o gpx -F - 2>&1", e);
    ASSERT_EQ(e, 0) << g;
    EXPECT_NE(g.find("<name>Camino</name>"), std::string::npos) << g;
    // We read our archive back.
    TVolGPS r;
    ASSERT_TRUE(r.Lee(f.c_str(), error, nullptr)) << error.c_str();
    EXPECT_EQ(r.Puntos.Num_Elem(), 3);
    // An archive that cannot be made: the language's writing error, and nothing left behind.
    const std::string sin_carpeta = Ruta("no/such/x.kmz");
    error = "";
    EXPECT_FALSE(t.GravateComo(sin_carpeta.c_str(), error, nullptr, nullptr));
    EXPECT_STREQ(error.c_str(), "DuvidAZI 51");
    EXPECT_TRUE(std::filesystem::is_empty(Ruta("tmp")));
    // A list without a track is not written as KML.
    TBalizas w;
    error = "";
    TListaElementosIntercambio sin;
    sin.Anyade(new TBalizas());
    EXPECT_FALSE(Guarda_KML_Elementos(sin, Ruta("w.kml").c_str(), error, nullptr));
    EXPECT_STREQ(error.c_str(), ("Unknown file format: " + Ruta("w.kml")).c_str());
}

// NetworkLinks: the linked document in place of the Document's own content, loops and long chains
// end with an error, and only http and https are followed.
TEST_F(Kml_Lectura, NetworkLinks) {
    // These two waypoints stand after the link in each file. If the reader kept them along with
    // the linked content, the count of one waypoint below would fail.
    const std::string placemarks =
        "<Placemark><name>Propio1</name><Point><coordinates>1,1</coordinates></Point></Placemark>"
        "<Placemark><name>Propio2</name><Point><coordinates>2,2</coordinates></Point></Placemark>";
    auto enlace = [](const std::string& url) {
        return "<NetworkLink><name>n</name><Link><href>" + url + "</href></Link></NetworkLink>";
    };
    // Declared before the server because the handler captures it by reference. It is filled once
    // the server can tell its address, and no request is made before that.
    std::string base;
    TServidorPrueba srv([&](const TPeticionPrueba& p, TConexionPrueba& c) {
        std::string cuerpo;
        if (p.destino == "/enlazado.kml") {
            cuerpo =
                Kml("<Document><Placemark><name>Enlazado</name><Point><coordinates>5,6</coordinates></Point>"
                    "</Placemark></Document>");
        } else if (p.destino == "/a.kml") {
            cuerpo = Kml("<Document>" + enlace(base + "/b.kml") + "</Document>");
        } else if (p.destino == "/b.kml") {
            cuerpo = Kml("<Document>" + enlace(base + "/a.kml") + "</Document>");
        } else if (p.destino.rfind("/cadena", 0) == 0) {
            // Skips the seven characters of "/cadena" to reach the number: "/cadena3" answers with
            // a link to "/cadena4". The chain has no end of its own, so the reader must be the one
            // to stop.
            const int n = std::atoi(p.destino.c_str() + 7);
            cuerpo = Kml("<Document>" + enlace(base + "/cadena" + std::to_string(n + 1)) + "</Document>");
        } else {
            // Any other path gets a 404, which is how falta.kml reaches the case of a failed
            // download.
            c.Envia(Respuesta(404, "no"));
            return;
        }
        c.Envia(Respuesta(200, cuerpo));
    });
    base = srv.Base();
    // Every download goes to a temporary file of its own, gone once it has been read.
    std::filesystem::create_directories(Ruta("tmp"));
    Config_EscribeString("Directorios", "Temporal", Ruta("tmp").c_str());
    // The error field is just the start of the expected message, since some messages go on with an
    // address whose port depends on the server.
    struct Caso {
        const char* nombre;
        std::string url;
        bool ok;
        const char* error;
    } casos[] = {
        {"enlace.kml", base + "/enlazado.kml", true, ""},
        {"bucle.kml", base + "/a.kml", false, "NetworkLink leads back to a document already read: "},
        {"cadena.kml", base + "/cadena0", false, "NetworkLink chain too long at "},
        {"fichero.kml", "file:///etc/passwd", false, "NetworkLink address refused (only http and https): "},
        {"falta.kml", base + "/falta.kml", false, "Error HTTP Head: 404"},
    };
    for (const Caso& c : casos) {
        const std::string f =
            Fichero(c.nombre, Kml("<Document>" + enlace(c.url) + placemarks + "</Document>"));
        TListaElementosIntercambio l;
        DString error;
        EXPECT_EQ(Lee_KML_Elementos(f.c_str(), l, error, nullptr), c.ok) << c.nombre << ": " << error.c_str();
        // An rfind from position 0 tests for a prefix. For the case that succeeds the prefix is
        // empty and matches anything, so there it is the return value that counts.
        EXPECT_EQ(std::string(error.c_str()).rfind(c.error, 0), 0u) << c.nombre << ": " << error.c_str();
        if (!c.ok) continue;
        // Only the linked content.
        ASSERT_EQ(l.Num(), 1);
        auto* w = Elemento<TBalizas>(l, TOG_Balizas);
        ASSERT_EQ(w->Num_Balizas(), 1);
        EXPECT_STREQ(w->GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "Enlazado");
        EXPECT_NEAR(Lat_Kml(w->GetBaliza(0)->coord), 6, 1e-6);
    }
    // Checked after all five cases, so it covers the downloads of the reads that failed as well as
    // the one that worked.
    EXPECT_TRUE(std::filesystem::is_empty(Ruta("tmp"))) << Ejecuta_Orden("ls -la " + Ruta("tmp"));
    // Counts at the server how many links of the chain were really fetched. The number must equal
    // the limit exactly, so the link that goes beyond it is refused before any request is sent.
    int cadena = 0;
    for (const TPeticionPrueba& p : srv.Peticiones())
        if (p.destino.rfind("/cadena", 0) == 0) ++cadena;
    EXPECT_EQ(cadena, TContextoKML::kMaxEnlaces);
}

// What a file holds, by its text: GPX tracks, routes and waypoints; KML and KMZ lines and points.
TEST_F(Kml_Lectura, QuickContentTests) {
    // An empty trkseg is enough for the file to count as holding a track, since the test looks at
    // tags and not at points. There is no rte element, so routes must be denied.
    const std::string gpx = Fichero("q.gpx", "<gpx><trk><trkseg/></trk><wpt lat=\"1\" lon=\"2\"/></gpx>");
    const std::string kml = Fichero(
        "q.kml", Kml("<Placemark><LineString><coordinates>1,2</coordinates></LineString></Placemark>"));
    TVolGPS t;
    // The KMZ comes from our own writer, so its tags have to be looked for in the packed document
    // and not in the bytes of the archive.
    t.Inserta_Punt(Punto(1, 2), -1, false);
    const std::string kmz = Ruta("q.kmz");
    DString error;
    ASSERT_TRUE(t.GravateComo(kmz.c_str(), error, nullptr, nullptr)) << error.c_str();
    // A text across two blocks of 64 KB is not found.
    const std::string partido = Fichero("p.gpx", std::string(65534, ' ') + "<wpt/>");
    // Full of matching tags, but with the extension ".trk": the answer must be no, so the kind of
    // file is decided before its text is searched.
    const std::string otro = Fichero("q.trk", "<trk <wpt <Point>");
    struct Caso {
        std::string f;
        int tipo;
        bool hay;
    } casos[] = {{gpx, TOG_Track, true},   {gpx, TOG_Ruta, false},     {gpx, TOG_Balizas, true},
                 {kml, TOG_Track, true},   {kml, TOG_Balizas, false},  {kml, TOG_Ruta, false},
                 {kmz, TOG_Track, true},   {kmz, TOG_Balizas, false},  {partido, TOG_Balizas, false},
                 {otro, TOG_Track, false}, {otro, TOG_Balizas, false}, {Ruta("falta.gpx"), TOG_Track, false}};
    for (const Caso& c : casos)
        EXPECT_EQ(Tipo_En_Fichero_XML(c.f.c_str(), c.tipo), c.hay) << c.f << " " << c.tipo;
    // The 65534 spaces leave room for "<w" in the first block of 65536 bytes, and "pt/>" starts
    // the second. Finding that part shows that the second block is read and that the split alone
    // hides the tag.
    EXPECT_TRUE(Contiene_Texto_Fichero(partido.c_str(), "pt/>"));
    // An empty text counts as not found, although a plain string search would report it at
    // position 0.
    EXPECT_FALSE(Contiene_Texto_Fichero(gpx.c_str(), ""));
}
