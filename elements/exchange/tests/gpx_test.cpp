// GPX reading into elements, GPX writing, and both judged by gpsbabel and xmllint.
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "elements/contenedor/contenedor.h"
#include "elements/exchange/gpx.h"
#include "elements/exchange/intercambio.h"
#include "elements/exchange/tests/prueba_intercambio.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "tracks/ruta.h"

namespace {

// The root element is left open on purpose: Gpx() closes it, and a test of broken markup appends
// its own ending instead.
const char* kCabecera = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"t\">\n";

// The body goes in as it is, so it must balance its own tags; the root's closing tag is added
// here.
std::string Gpx(const std::string& cuerpo) { return std::string(kCabecera) + cuerpo + "</gpx>\n"; }

double Lat(const TPuntoCoord& p) { return p.Lat_Grados(); }
double Lon(const TPuntoCoord& p) { return p.Lon_Grados(); }

}  // namespace

using Gpx_Lectura = IntercambioPrueba;

// Post-processing is off (the last argument is false), so this checks the plain reading: which
// elements come out, in which order, and what each point keeps.
TEST_F(Gpx_Lectura, SegmentsWaypointsAndTrackInFileOrder) {
    const std::string f = Fichero("a.gpx", Gpx(R"(<wpt lat="40.5" lon="-3.25"><name>A</name><ele>650</ele>
<time>2020-05-01T10:00:00+02:00</time><sym>Flag, Blue</sym></wpt>
<trkpt lat="1" lon="1"/>
<trk><name></name><name>T1</name><name>T2</name><desc>about</desc>
<trkseg><trkpt lat="40.1" lon="-3.1"><ele>10</ele><time>2020-05-01T08:00:00Z</time><sat>7</sat></trkpt>
<trkpt lat="40.2" lon="-3.2"/></trkseg>
<trkseg><trkpt lat="40.3" lon="-3.3"><cmt>here</cmt><sym>x.bmp</sym></trkpt><trkpt lat="95" lon="-3.4"/></trkseg></trk>
<wpt lat="41" lon="2"><name>B</name><link href="http://b.example/"><text>b</text></link></wpt>)"));
    TListaElementosIntercambio l;
    DString error;
    ASSERT_TRUE(Lee_GPX_Elementos(f.c_str(), l, error, nullptr, false)) << error.c_str();
    EXPECT_TRUE(error.IsEmpty()) << error.c_str();
    // The trkpt outside a trk makes no element of its own, and waypoint B joins A's list although
    // the track stands between them in the file. The list comes first because A precedes the
    // track.
    ASSERT_EQ(l.Num(), 2);
    ASSERT_EQ(l.Elem(0)->Tipo_Obj(), TOG_Balizas);
    ASSERT_EQ(l.Elem(1)->Tipo_Obj(), TOG_Track);
    // The static_cast checks nothing at run time, so the type assertions above must come first and
    // must be fatal.
    auto* w = static_cast<TBalizas*>(l.Elem(0));
    ASSERT_EQ(w->Num_Balizas(), 2);
    const TBaliza& a = *w->GetBaliza(0);
    EXPECT_STREQ(a.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "A");
    EXPECT_NEAR(Lat(a.coord), 40.5, 1e-6);
    EXPECT_NEAR(Lon(a.coord), -3.25, 1e-6);
    EXPECT_FLOAT_EQ(a.coord.altura, 650);
    // The zone offset is applied: 10:00 at +02:00 is 08:00 UTC.
    EXPECT_DOUBLE_EQ(a.tiempo, 1588320000.0);
    EXPECT_STREQ(w->GetBaliza(1)->GetSubString(TBaliza::TEXTO_LINK).c_str(), "http://b.example/");

    auto* t = static_cast<TVolGPS*>(l.Elem(1));
    // The trk has three names: an empty one, T1 and T2. The empty one is passed over, and T2 does
    // not replace the first name with text.
    EXPECT_STREQ(t->nombre.nom_total(), "T1");
    EXPECT_STREQ(t->Descripcion.c_str(), "about");
    // Two points from each trkseg. The stray trkpt is not among them, while the point at latitude
    // 95 still counts and keeps its place.
    ASSERT_EQ(t->Puntos.Num_Elem(), 4);
    // A segment start is marked by a tramo on its first point, and the track's own first point has
    // none. With segments of two points the one mark falls on index 2.
    EXPECT_EQ(t->Puntos[0].tramo, nullptr);
    EXPECT_EQ(t->Puntos[1].tramo, nullptr);
    ASSERT_NE(t->Puntos[2].tramo, nullptr);
    EXPECT_FALSE(t->Puntos[2].Continua());
    EXPECT_EQ(t->Puntos[0].satelites, 7);
    EXPECT_FLOAT_EQ(t->Puntos[0].coord.altura, 10);
    EXPECT_DOUBLE_EQ(t->Puntos[0].tiempo, 1588320000.0);
    EXPECT_NEAR(Lat(t->Puntos[2].coord), 40.3, 1e-6);
    // This is the point carrying cmt and sym; the reader turns them into a note on the track
    // point.
    EXPECT_TRUE(t->Puntos[2].Tiene_Nota());
    // A latitude beyond the pole leaves the position empty.
    EXPECT_FALSE(t->Puntos[3].coord.Rellenado());
}

// With post-processing on, a waypoint list that merely repeats the route's points is dropped. One
// waypoint that differs is enough to keep the whole list.
TEST_F(Gpx_Lectura, RoutePointsAndTheListThatRepeatsThem) {
    const std::string ruta = R"(<rte><name>R</name><rtept lat="10" lon="20"><name>P1</name></rtept>
<rtept lat="10.5" lon="20.5"><name>P2</name></rtept></rte>)";
    struct Caso {
        const char* wpts;
        bool lista_queda;
    } casos[] = {
        {R"(<wpt lat="10" lon="20"><name>p1</name></wpt><wpt lat="10.5" lon="20.5"><name>P2</name></wpt>)", false},
        {R"(<wpt lat="10" lon="20"><name>P1</name></wpt><wpt lat="10.6" lon="20.5"><name>P2</name></wpt>)", true},
    };
    for (const Caso& c : casos) {
        const std::string f = Fichero("r.gpx", Gpx(std::string(c.wpts) + ruta));
        TListaElementosIntercambio l;
        DString error;
        ASSERT_TRUE(Lee_GPX_Elementos(f.c_str(), l, error, nullptr, true)) << error.c_str();
        // In the first case "p1" matches the route's "P1", so letter case does not count. In the
        // second, P2 lies at latitude 10.6 instead of 10.5, about 11 km away, and the list stays
        // with both of its waypoints.
        EXPECT_EQ(l.Cuenta_Tipo(TOG_Balizas), c.lista_queda ? 1 : 0) << c.wpts;
        ASSERT_EQ(l.Cuenta_Tipo(TOG_Ruta), 1);
        TRuta* r = nullptr;
        // The route's index depends on whether the list survived, so it is searched by type. The
        // count asserted just above ensures that r is set before it is used.
        for (int i = 0; i < l.Num(); ++i)
            if (l.Elem(i)->Tipo_Obj() == TOG_Ruta) r = static_cast<TRuta*>(l.Elem(i));
        ASSERT_EQ(r->Num_Balizas(), 2);
        EXPECT_STREQ(r->GetBaliza(1)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "P2");
        EXPECT_NEAR(Lat(r->GetBaliza(1)->coord), 10.5, 1e-6);
        EXPECT_STREQ(r->nombre.nom_total(), "R");
    }
}

// With post-processing on and a single track in the file, waypoints near enough to it move into
// notes of their nearest points and the list disappears. It is all or nothing: one waypoint too
// far away leaves list and track as they were read.
TEST_F(Gpx_Lectura, AListAlongTheOneTrackBecomesItsNotes) {
    // The points are 0.01 degrees of latitude apart, about 1.1 km, so each waypoint of the first
    // case has one clear nearest point. Fuente is some 86 m from the second point and Cima some 11
    // m from the third.
    const std::string trk =
        R"(<trk><name>T</name><trkseg><trkpt lat="40" lon="-3"/><trkpt lat="40.01" lon="-3"/>
<trkpt lat="40.02" lon="-3"/></trkseg></trk>)";
    struct Caso {
        const char* wpts;
        bool lista_queda;
    } casos[] = {
        {R"(<wpt lat="40.0101" lon="-3.001"><name>Fuente</name><sym>Drinking Water</sym></wpt>
<wpt lat="40.0199" lon="-3"><name>Cima</name></wpt>)",
         false},
        // About 560 m from the nearest point: beyond the 400 m of a waypoint without a radius.
        {R"(<wpt lat="40.0101" lon="-3.001"><name>Fuente</name></wpt><wpt lat="40.025" lon="-3.005"><name>Lejos</name></wpt>)",
         true},
    };
    for (const Caso& c : casos) {
        const std::string f = Fichero("n.gpx", Gpx(std::string(c.wpts) + trk));
        TListaElementosIntercambio l;
        DString error;
        ASSERT_TRUE(Lee_GPX_Elementos(f.c_str(), l, error, nullptr, true)) << error.c_str();
        EXPECT_EQ(l.Cuenta_Tipo(TOG_Balizas), c.lista_queda ? 1 : 0) << c.wpts;
        TVolGPS* t = nullptr;
        for (int i = 0; i < l.Num(); ++i)
            if (l.Elem(i)->Tipo_Obj() == TOG_Track) t = static_cast<TVolGPS*>(l.Elem(i));
        ASSERT_NE(t, nullptr);
        if (c.lista_queda) {
            // Fuente alone would be near enough here too, but Lejos holds the list back, so not
            // even the second point may have received a note.
            for (int i = 0; i < 3; ++i) EXPECT_FALSE(t->Puntos[i].Tiene_Nota()) << i;
            continue;
        }
        // Neither waypoint has the first point as its nearest, so it must stay without a note.
        EXPECT_FALSE(t->Puntos[0].Tiene_Nota());
        ASSERT_TRUE(t->Puntos[1].Tiene_Nota());
        ASSERT_TRUE(t->Puntos[2].Tiene_Nota());
        // The note's text is exactly the waypoint's name; the symbol "Drinking Water" does not
        // show up in it.
        EXPECT_STREQ(t->Puntos[1].contenedor->Texto_Adjuntos().c_str(), "Fuente");
        EXPECT_STREQ(t->Puntos[2].contenedor->Texto_Adjuntos().c_str(), "Cima");
        // Without post-processing the list stays as it was read.
        TListaElementosIntercambio sin;
        // The same file is read again into a second container with the flag off, which shows that
        // the merging belongs to post-processing and not to the parsing.
        ASSERT_TRUE(Lee_GPX_Elementos(f.c_str(), sin, error, nullptr, false));
        EXPECT_EQ(sin.Cuenta_Tipo(TOG_Balizas), 1);
    }
}

// A true result does not mean an empty error text: a readable file without usable data succeeds
// and leaves a notice. Callers have to look at both the result and the text.
TEST_F(Gpx_Lectura, NoticesAndFailures) {
    // Only metadata: a notice and no element; as a track it is refused.
    const std::string vacio = Fichero("m.gpx", Gpx("<metadata><name>x</name></metadata>"));
    TListaElementosIntercambio l;
    DString error;
    ASSERT_TRUE(Lee_GPX_Elementos(vacio.c_str(), l, error, nullptr, true));
    EXPECT_EQ(l.Num(), 0);
    // The notice ends with the path as it was passed in, so the expected text is built from the
    // same string.
    EXPECT_STREQ(error.c_str(), ("@QuorvGPS could not read any usefull data from " + vacio).c_str());
    TVolGPS t;
    // The text is cleared before each further call, so that what is checked afterwards comes from
    // that call and not from the one before.
    error = "";
    // The file that just gave true with a notice fails here, because reading into a track requires
    // a trk.
    EXPECT_FALSE(t.Lee(vacio.c_str(), error, nullptr));
    EXPECT_STREQ(error.c_str(), "No trk sections in this file!");
    // Malformed markup fails with the reader's text.
    const std::string roto = Fichero("b.gpx", std::string(kCabecera) + "<trk><trkseg></trk></gpx>");
    error = "";
    TListaElementosIntercambio l2;
    EXPECT_FALSE(Lee_GPX_Elementos(roto.c_str(), l2, error, nullptr, true));
    // The wording belongs to the XML reader, so only its presence is checked.
    EXPECT_FALSE(error.IsEmpty());
    // A waypoint file without waypoints.
    const std::string solo_track = Fichero("t.gpx", Gpx(R"(<trk><trkseg><trkpt lat="1" lon="2"/></trkseg></trk>)"));
    TBalizas b;
    error = "";
    // The mirror of the track case: the file is good GPX with a track, but a waypoint list read
    // from it requires at least one wpt.
    EXPECT_FALSE(b.Lee(solo_track.c_str(), error, nullptr));
    EXPECT_STREQ(error.c_str(), "No waypoints sections in this file!");
}

TEST_F(Gpx_Lectura, TrackOpensTheFirstOfTwo) {
    const std::string f = Fichero("dos.gpx", Gpx(R"(<trk><name>a</name><trkseg><trkpt lat="1" lon="2"/><trkpt lat="1.1" lon="2"/></trkseg></trk>
<trk><name>b</name><trkseg><trkpt lat="5" lon="6"/></trkseg></trk>)"));
    TVolGPS t;
    DString error;
    ASSERT_TRUE(t.Lee(f.c_str(), error, nullptr)) << error.c_str();
    // The two points are those of track "a"; the one point of "b" is not appended to them.
    EXPECT_EQ(t.Puntos.Num_Elem(), 2);
    EXPECT_TRUE(t.nombre.es_extension("trk")) << t.nombre.nom_total();
}

// Decimals are cut, not rounded: 1.9999999 with six decimals gives 1.999999, where rounding would
// give 2.000000. The sign survives even when the digits left are all zero, and with no decimals
// the point goes too.
TEST(Gpx_Numeros, TruncatedDecimals) {
    struct Caso {
        double v;
        int dec;
        // The row for 0.3 is the delicate one: the nearest double lies just below 0.3, so cutting
        // its exact binary value would give 0.299999, while the expected text is 0.300000.
        const char* texto;
    } casos[] = {{-0.0000004, 6, "-0.000000"}, {1.9999999, 6, "1.999999"}, {0.3, 6, "0.300000"},
                 {-179.123456789, 6, "-179.123456"}, {42, 1, "42.0"}, {12.34, 0, "12"}};
    for (const Caso& c : casos) {
        DString s;
        Formatea_Truncado(c.v, c.dec, s);
        EXPECT_STREQ(s.c_str(), c.texto) << c.v;
    }
}

using Gpx_Escritura = IntercambioPrueba;

TEST_F(Gpx_Escritura, FormsOfTheThreeKinds) {
    // A waypoint without name, altitude or time; a track of three segments; a route.
    TBalizas lista;
    // The waypoint is created with the list as its parent and handed over by Anyade_Baliza; the
    // test does not delete it.
    auto* b = new TBaliza(&lista);
    // TPuntoGrados takes longitude first: (2.5, 41.25) must come out as lat 41.250000, lon
    // 2.500000. Swapped arguments would still compile.
    b->coord.Grados_a_Coord(TPuntoGrados(2.5, 41.25));
    b->coord.altura = kSinAltitud;
    lista.Anyade_Baliza(b, -1, false);
    const std::string fw = Ruta("w.gpx");
    DString error;
    ASSERT_TRUE(lista.GravateComo(fw.c_str(), error, nullptr, nullptr)) << error.c_str();
    const std::string w = Texto(fw);
    EXPECT_NE(w.find("<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"QuorvGPS\" version=\"1.1\" "
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation="),
              std::string::npos)
        << w;
    EXPECT_NE(w.find("<wpt lat=\"41.250000\" lon=\"2.500000\">"), std::string::npos) << w;
    EXPECT_EQ(w.find("<ele>"), std::string::npos);
    // The bounds are the waypoint's extents, around it, in the schema's attribute order.
    double b1, b2, b3, b4;
    const size_t kb = w.find("<bounds ");
    ASSERT_NE(kb, std::string::npos);
    ASSERT_EQ(sscanf(w.c_str() + kb, "<bounds maxlat=\"%lf\" maxlon=\"%lf\" minlat=\"%lf\" minlon=\"%lf\"", &b1, &b2,
                     &b3, &b4),
              4)
        << w;
    // b1 to b4 hold maxlat, maxlon, minlat and minlon. The comparisons ask only that the box
    // contains the point, not how large it is.
    EXPECT_TRUE(b1 >= 41.25 && b3 <= 41.25 && b2 >= 2.5 && b4 <= 2.5) << w;
    // Children in the schema's order; no altitude, time or link without a value.
    EXPECT_NE(w.find("<name></name>\r\n    <desc></desc>\r\n    <sym>"), std::string::npos) << w;

    TVolGPS t;
    for (int i = 0; i < 6; ++i) {
        // Punto takes latitude, longitude, altitude and time. Point 0 gets neither altitude nor
        // time; the others get 101 to 105 and 1.6e9 plus their index.
        TPuntVol* p = Punto(40 + 0.01 * i, 45, i == 0 ? kSinAltitud : 100.0f + i, i == 0 ? 0 : 1.6e9 + i);
        p->satelites = i == 0 ? -1 : 5;
        // A tramo on points 2 and 4 splits the six points into 0-1, 2-3 and 4-5, which gives the
        // three trkseg counted below.
        if (i == 2 || i == 4) p->CreateTramo();
        t.Inserta_Punt(p, -1, false);
    }
    const std::string ft = Ruta("pista.gpx");
    ASSERT_TRUE(t.GravateComo(ft.c_str(), error, nullptr, nullptr)) << error.c_str();
    const std::string s = Texto(ft);
    // The track was given no name, and the one written is the file's name without its extension.
    EXPECT_NE(s.find("<name>pista</name>"), std::string::npos);
    size_t n = 0;
    for (size_t k = s.find("<trkseg>"); k != std::string::npos; k = s.find("<trkseg>", k + 1)) ++n;
    EXPECT_EQ(n, 3u);
    // The first point has neither altitude, time nor satellites.
    const size_t p0 = s.find("<trkpt");
    // A point without children is written as an empty element. The cut stops before the line feed,
    // so the carriage return is still at the end of the expected text.
    EXPECT_EQ(s.substr(p0, s.find('\n', p0) - p0), "<trkpt lat=\"40.000000\" lon=\"45.000000\"/>\r");

    // Our own round trip keeps names, positions and segments.
    TListaElementosIntercambio l;
    ASSERT_TRUE(Lee_GPX_Elementos(ft.c_str(), l, error, nullptr, true)) << error.c_str();
    ASSERT_EQ(l.Num(), 1);
    auto* r = static_cast<TVolGPS*>(l.Elem(0));
    ASSERT_EQ(r->Puntos.Num_Elem(), 6);
    EXPECT_NE(r->Puntos[2].tramo, nullptr);
    EXPECT_NE(r->Puntos[4].tramo, nullptr);
    EXPECT_EQ(r->Puntos[3].tramo, nullptr);
    EXPECT_DOUBLE_EQ(r->Puntos[5].tiempo, 1.6e9 + 5);
    EXPECT_FLOAT_EQ(r->Puntos[5].coord.altura, 105.0f);
}

TEST_F(Gpx_Escritura, RouteRoundTripAndXmllint) {
    Requiere("xmllint");
    TRuta ruta;
    // Rows are latitude, longitude, hence the swapped indices when the TPuntoGrados is built. The
    // last row covers the southern hemisphere and a longitude just short of 180 degrees.
    const double pos[3][2] = {{40.123456, -3.654321}, {40.2, -3.7}, {-12.000001, 179.999999}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new TBaliza(&ruta);
        b->coord.Grados_a_Coord(TPuntoGrados(pos[i][1], pos[i][0]));
        b->coord.altura = 500;
        std::string nom = "P" + std::to_string(i);
        b->SetSubString(TBaliza::TEXTO_NOMBRE, nom.c_str());
        ruta.Anyade_Baliza(b, -1, false);
    }
    const std::string f = Ruta("ruta.gpx");
    DString error;
    ASSERT_TRUE(ruta.GravateComo(f.c_str(), error, nullptr, nullptr)) << error.c_str();
    int e = 0;
    // This asks only for well-formed XML. Stderr is merged into the output so that a failure shows
    // the messages of xmllint.
    const std::string out = Ejecuta("xmllint --noout '" + f + "' 2>&1", e);
    EXPECT_EQ(e, 0) << out;
#ifdef QUORV_GPX_SCHEMA
    // Validation against the schema is stricter, as it also checks the names and order of
    // elements. It is compiled in only where the build defines the macro, and runs only if that
    // gives a path.
    const std::string esquema = QUORV_GPX_SCHEMA;
    if (!esquema.empty()) {
        const std::string v = Ejecuta("xmllint --noout --schema '" + esquema + "' '" + f + "' 2>&1", e);
        EXPECT_EQ(e, 0) << v;
    }
#endif
    TListaElementosIntercambio l;
    ASSERT_TRUE(Lee_GPX_Elementos(f.c_str(), l, error, nullptr, true)) << error.c_str();
    ASSERT_EQ(l.Num(), 1);
    ASSERT_EQ(l.Elem(0)->Tipo_Obj(), TOG_Ruta);
    auto* r = static_cast<TRuta*>(l.Elem(0));
    ASSERT_EQ(r->Num_Balizas(), 3);
    // Written truncated to 6 decimals and read back truncated to a coordinate word: within
    // one unit of the sixth decimal and one word of where it was.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Lat(r->GetBaliza(i)->coord), Lat(ruta.GetBaliza(i)->coord), 1.2e-6);
        EXPECT_NEAR(Lon(r->GetBaliza(i)->coord), Lon(ruta.GetBaliza(i)->coord), 1.2e-6);
        EXPECT_STREQ(r->GetBaliza(i)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(),
                     ruta.GetBaliza(i)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str());
    }
}

// gpsbabel reads what we write, and we read what it writes.
TEST_F(Gpx_Escritura, GpsbabelBothWays) {
    Requiere("gpsbabel");
    // The times are one minute apart, from 08:00:00 to 08:02:00; the track check near the end
    // relies on this.
    const std::string csv = Fichero("in.csv", "No,Name,Latitude,Longitude,Altitude,Date,Time\n"
                                              "1,ALFA,40.416775,-3.703790,650.0,2020/05/01,08:00:00\n"
                                              "2,BETA,40.420000,-3.710000,655.0,2020/05/01,08:01:00\n"
                                              "3,GAMMA,40.430000,-3.720000,660.0,2020/05/01,08:02:00\n");
    int e = 0;
    const std::string wg = Ruta("w.gpx"), rg = Ruta("r.gpx"), rdel = Ruta("rdel.gpx"), tg = Ruta("t.gpx");
    Ejecuta("gpsbabel -i unicsv -f '" + csv + "' -o gpx,gpxver=1.1 -F '" + wg + "' 2>&1", e);
    ASSERT_EQ(e, 0);
    // Without "del" the transform keeps the waypoints beside the new route, so this file holds the
    // same points twice. With "del", in the next command, only the route is left.
    Ejecuta("gpsbabel -i unicsv -f '" + csv + "' -x transform,rte=wpt -o gpx -F '" + rg + "' 2>&1", e);
    ASSERT_EQ(e, 0);
    Ejecuta("gpsbabel -i unicsv -f '" + csv + "' -x transform,rte=wpt,del -o gpx -F '" + rdel + "' 2>&1", e);
    ASSERT_EQ(e, 0);
    Ejecuta("gpsbabel -i unicsv -f '" + csv + "' -x transform,trk=wpt,del -o gpx -F '" + tg + "' 2>&1", e);
    ASSERT_EQ(e, 0);
    const char* nombres[3] = {"ALFA", "BETA", "GAMMA"};
    const double lat[3] = {40.416775, 40.42, 40.43};
    {
        TBalizas b;
        DString error;
        ASSERT_TRUE(b.Lee(wg.c_str(), error, nullptr)) << error.c_str();
        ASSERT_EQ(b.Num_Balizas(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_STREQ(b.GetBaliza(i)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), nombres[i]);
            EXPECT_NEAR(Lat(b.GetBaliza(i)->coord), lat[i], 1e-6);
        }
    }
    struct Caso {
        std::string f;
        // Both files must end as one route and no list: in the first the repeated waypoints are
        // dropped by post-processing, in the second there were none.
        int listas, rutas;
    } casos[] = {{rg, 0, 1}, {rdel, 0, 1}};
    for (const Caso& c : casos) {
        TListaElementosIntercambio l;
        DString error;
        ASSERT_TRUE(Lee_GPX_Elementos(c.f.c_str(), l, error, nullptr, true)) << error.c_str();
        EXPECT_EQ(l.Cuenta_Tipo(TOG_Balizas), c.listas) << c.f;
        EXPECT_EQ(l.Cuenta_Tipo(TOG_Ruta), c.rutas) << c.f;
    }
    TVolGPS t;
    DString error;
    ASSERT_TRUE(t.Lee(tg.c_str(), error, nullptr)) << error.c_str();
    ASSERT_EQ(t.Puntos.Num_Elem(), 3);
    // The third point is at 08:02:00 UTC: 1588320000 for 08:00:00 plus 120 seconds.
    EXPECT_DOUBLE_EQ(t.Puntos[2].tiempo, 1588320120.0);

    // Our track of two segments through gpsbabel: the same positions and both segments.
    TVolGPS dos;
    for (int i = 0; i < 4; ++i) {
        TPuntVol* p = Punto(40.5 + 0.001 * i, -3.25 - 0.002 * i, 600, 1.6e9 + i);
        if (i == 2) p->CreateTramo();
        dos.Inserta_Punt(p, -1, false);
    }
    const std::string nuestro = Ruta("nuestro.gpx");
    ASSERT_TRUE(dos.GravateComo(nuestro.c_str(), error, nullptr, nullptr)) << error.c_str();
    // Only tracks are processed (-t), and the result goes to standard output as lines of a number,
    // a latitude and a longitude.
    const std::string u = Ejecuta("gpsbabel -t -i gpx -f '" + nuestro + "' -o unicsv,fields=lat+lon -F - 2>&1", e);
    ASSERT_EQ(e, 0) << u;
    // gpsbabel's positions are ours to the sixth decimal.
    std::istringstream lineas(u);
    std::string linea;
    // The first line holds the column titles and is thrown away.
    std::getline(lineas, linea);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(std::getline(lineas, linea)) << u;
        double la = 0, lo = 0;
        // The leading point number is matched but not stored, so a good line counts two
        // conversions, not three.
        ASSERT_EQ(sscanf(linea.c_str(), "%*d,%lf,%lf", &la, &lo), 2) << linea;
        EXPECT_NEAR(la, Lat(dos.Puntos[i].coord), 1e-6) << linea;
        EXPECT_NEAR(lo, Lon(dos.Puntos[i].coord), 1e-6) << linea;
    }
    // The segments are counted in a second conversion, to GPX, where each one shows as a trkseg.
    const std::string segs = Ejecuta("gpsbabel -t -i gpx -f '" + nuestro + "' -o gpx -F - 2>&1", e);
    ASSERT_EQ(e, 0);
    size_t n = 0;
    for (size_t k = segs.find("<trkseg>"); k != std::string::npos; k = segs.find("<trkseg>", k + 1)) ++n;
    EXPECT_EQ(n, 2u) << segs;
}

// What a damaged file lets through as a waypoint's extension (an attribute whose "name" is a run of
// the broken text) is not kept: the file saved from it is XML and reads back with the same
// waypoints. A real extension still goes round.
TEST_F(Gpx_Escritura, OnlyExtensionsWithXmlNamesAreWrittenBack) {
    Requiere("xmllint");
    struct {
        const char* que;
        std::string texto;
        bool extension;
    } casos[] = {
        {"damaged",
         "<?xml version=\"1.0\" encodl version=\"2.0\" encding=\"\" minlon=\"-3.71000000-01T08:010\" maxlat=\"40.420000000\" maxlon=\"-3.703790001\"/>\n"
         "  <wpt lat=\"40.41677oding=\"\" minlon=\"-3.71000000-01T08:010\" maxlat=\"40.420000000\" maxlon=\"-3.703790001\"/>\n"
         "  <wpt lat=\"40.41677500010000&00\">\n"
         "    <ele>655.00,0</ele>\n"
         "    <time>2020-05-01T08:0Ling=\"\" minlon=xlat=20000000\" maxlon=\"-3.703790001\"/>\n"
         "  <wpt lat=\"40.41677500010000&00\">\n"
         "    <ele>655.000</ele>\n"
         "    <time>2020-05-01T&000L",
         false},
        {"extension", Gpx("<wpt lat=\"40.5\" lon=\"-3.5\"><name>A</name><extensions><q:color>red</q:color>"
                          "</extensions></wpt>\n"),
         true},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.que);
        // The files are named after the case, so the two rounds do not overwrite each other's
        // input and output.
        const std::string a = Fichero(std::string(c.que) + "_a.gpx", c.texto);
        const std::string b = Ruta(std::string(c.que) + "_b.gpx");
        TListaElementosIntercambio l, r;
        DString error;
        // The damaged text breaks off inside an element and still has to give true and at least
        // one element, unlike the mismatched tags in NoticesAndFailures. Post-processing is off in
        // both reads, so nothing is merged or dropped between the two counts compared.
        ASSERT_TRUE(Lee_GPX_Elementos(a.c_str(), l, error, nullptr, false)) << error.c_str();
        ASSERT_GT(l.Num(), 0);
        ASSERT_TRUE(Guarda_GPX_Elementos(l, b.c_str(), error, nullptr)) << error.c_str();
        int e = 0;
        const std::string out = Ejecuta("xmllint --noout '" + b + "' 2>&1", e);
        EXPECT_EQ(e, 0) << out;
        ASSERT_TRUE(Lee_GPX_Elementos(b.c_str(), r, error, nullptr, false)) << error.c_str();
        EXPECT_EQ(r.Num(), l.Num());
        std::ifstream in(b);
        const std::string escrito((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The two truths must agree: the real extension has to be in the saved text, and the
        // damaged case must not show it. What the damaged case mainly proves is the xmllint result
        // and the equal counts above.
        EXPECT_EQ(escrito.find("q:color") != std::string::npos, c.extension) << escrito;
    }
}
