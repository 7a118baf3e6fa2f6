// Training-centre activities and courses read as tracks.
#include "base/files/fichero_kvx.h"
#include "elements/contenedor/contenedor.h"
#include "elements/exchange/gpx.h"
#include "elements/waypoints/iconos_garmin.h"
#include "elements/exchange/tests/prueba_intercambio.h"

namespace {

// All the points share one day, and the time carries a Z, so expected values are UTC seconds. With
// posicion false, lat and lon are ignored and a heart rate stands in their place, so the point
// still has time, altitude and distance. std::to_string prints six decimals (45.501 becomes
// "45.501000"), enough for the 1e-6 tolerance used below.
std::string Trackpoint(const char* hora, double lat, double lon, bool posicion = true) {
    std::string s = "<Trackpoint><Time>2021-03-04T" + std::string(hora) + "Z</Time>";
    if (posicion)
        s += "<Position><LatitudeDegrees>" + std::to_string(lat) + "</LatitudeDegrees><LongitudeDegrees>" +
             std::to_string(lon) + "</LongitudeDegrees></Position>";
    else
        s += "<HeartRateBpm><Value>120</Value></HeartRateBpm>";
    s += "<AltitudeMeters>500.5</AltitudeMeters><DistanceMeters>12.5</DistanceMeters></Trackpoint>";
    return s;
}

// The position is fixed at 1, 2, far from the track points near 45.5, 6.25, so a note that reaches
// a track point was placed there by time and not by nearness.
std::string Course_Point(const char* nombre, const char* hora, const char* tipo) {
    return std::string("<CoursePoint><Name>") + nombre + "</Name><Time>2021-03-04T" + hora +
           "Z</Time><Position><LatitudeDegrees>1</LatitudeDegrees><LongitudeDegrees>2</LongitudeDegrees>"
           "</Position><PointType>" +
           tipo + "</PointType></CoursePoint>";
}

// The icon member and text of a point's note; empty without one.
std::string Nota(const TPuntVol& p) {
    if (!p.contenedor) return "";
    TFitxCont* a = p.contenedor->GetFitxCont_Tipo(kAdjuntoIcono, false);
    if (!a) return "";
    // Icon and text are joined with a bar so that one comparison checks both, as in "1.bmp|Top".
    return std::string(a->nombre.nom_fitx_ext()) + "|" + a->descripcion.c_str();
}

}  // namespace

using Tcx = IntercambioPrueba;

// The laps of one activity end up in one track: two points from the first lap and one from the
// second make 3. The second activity becomes a track of its own, which gives the count of 2.
TEST_F(Tcx, ActivitiesLapsAndPointsWithoutPosition) {
    const std::string f = Fichero(
        "a.tcx", "<?xml version=\"1.0\"?><TrainingCenterDatabase><Activities>"
                 "<Activity Sport=\"Biking\"><Id>x</Id><Lap StartTime=\"2021-03-04T10:00:00Z\"><Track>" +
                     Trackpoint("10:00:00", 45.5, 6.25) + Trackpoint("10:00:05", 45.501, 6.251, false) +
                     "</Track></Lap><Lap><Track>" + Trackpoint("10:00:10", 45.502, 6.252) +
                     "</Track></Lap></Activity><Activity><Lap><Track>" + Trackpoint("11:00:00", 1, 1) +
                     "</Track></Lap></Activity></Activities></TrainingCenterDatabase>");
    TListaElementosIntercambio l;
    DString error;
    ASSERT_TRUE(Lee_GPX_Elementos(f.c_str(), l, error, nullptr, true)) << error.c_str();
    ASSERT_EQ(l.Cuenta_Tipo(TOG_Track), 2);
    auto* t = static_cast<TVolGPS*>(l.Elem(0));
    ASSERT_EQ(t->Puntos.Num_Elem(), 3);
    EXPECT_NEAR(t->Puntos[0].coord.Lat_Grados(), 45.5, 1e-6);
    EXPECT_NEAR(t->Puntos[0].coord.Lon_Grados(), 6.25, 1e-6);
    EXPECT_FLOAT_EQ(t->Puntos[0].coord.altura, 500.5f);
    // 10:00:05 UTC on that day: midnight is 1614816000, plus 36005 seconds. The point without a
    // position keeps its place in the track and its time, and only its coordinate is unfilled.
    EXPECT_DOUBLE_EQ(t->Puntos[1].tiempo, 1614852005.0);
    EXPECT_FALSE(t->Puntos[1].coord.Rellenado());
    EXPECT_EQ(t->Puntos[1].tramo, nullptr);
    // This point opens the second lap and also follows the point without a position.
    EXPECT_NE(t->Puntos[2].tramo, nullptr);
    // Opened as a track: the first activity.
    TVolGPS abierto;
    ASSERT_TRUE(abierto.Lee(f.c_str(), error, nullptr)) << error.c_str();
    // The count tells which activity was read: the first has 3 points, the second only 1.
    EXPECT_EQ(abierto.Puntos.Num_Elem(), 3);
}

// A course point goes to the first track point whose time is not earlier than its own. Top at
// 10:00:05 falls between points 0 and 1 and lands on 1, while Odd at 10:00:20 matches point 2
// exactly. Late at 10:00:31 has no track point at or after it.
TEST_F(Tcx, CoursePointsAnnotateTheNextPoint) {
    const std::string f = Fichero(
        "c.crs", "<TrainingCenterDatabase><Courses><Course><Name>Ruta</Name><Lap><TotalTimeSeconds>9</TotalTimeSeconds>"
                 "</Lap><Track>" +
                     Trackpoint("10:00:00", 45.5, 6.25) + Trackpoint("10:00:10", 45.501, 6.251) +
                     Trackpoint("10:00:20", 45.502, 6.252) + Trackpoint("10:00:30", 45.503, 6.253) + "</Track>" +
                     Course_Point("Top", "10:00:05", "Summit") + Course_Point("Odd", "10:00:20", "Bridge") +
                     Course_Point("low", "10:00:30", "summit") + Course_Point("Late", "10:00:31", "Food") +
                     "</Course></Courses></TrainingCenterDatabase>");
    TVolGPS t;
    DString error;
    ASSERT_TRUE(t.Lee(f.c_str(), error, nullptr)) << error.c_str();
    ASSERT_EQ(t.Puntos.Num_Elem(), 4);
    EXPECT_EQ(Nota(t.Puntos[0]), "");
    EXPECT_EQ(Nota(t.Puntos[1]), "1.bmp|Top");
    // "Bridge" is not a known type, so the note gets icon 0 but keeps its name as text.
    EXPECT_EQ(Nota(t.Puntos[2]), "0.bmp|Odd");
    // A lower-case type is unknown; one second after the last point is dropped.
    EXPECT_EQ(Nota(t.Puntos[3]), "0.bmp|low");
    EXPECT_EQ(Indice_Tipo_CoursePoint("Hors Category"), 14);
    EXPECT_STREQ(Nombre_Tipo_CoursePoint(15), "Sprint");
    // Type indices run from 0 to 15, so 16 is the first one outside the table and has no name. The
    // icon pack test below counts the same 16 entries, and a new type has to change both.
    EXPECT_EQ(Nombre_Tipo_CoursePoint(16), nullptr);
}

// The course-point icons the notes name are in the program folder's pack, one picture per type.
TEST_F(Tcx, CoursePointIconPack) {
    Requiere("unzip");
    // QUORV_DIST has to expand to a string literal, because it is joined to the rest of the path
    // at compile time.
    const std::string pack = QUORV_DIST "/symbols/garmin_edge.zip";
    int e = 0;
    // The numeric sort puts 10.bmp after 9.bmp, the order in which the loop below builds the
    // expected list; a plain text sort would put it right after 1.bmp.
    const std::string lista = Ejecuta("unzip -Z1 '" + pack + "' | sort -n 2>&1", e);
    ASSERT_EQ(e, 0) << lista;
    std::string esperada;
    for (int i = 0; i < 16; ++i) esperada += std::to_string(i) + ".bmp\n";
    // Comparing the whole listing catches a surplus entry as well as a missing one.
    EXPECT_EQ(lista, esperada);
    for (int i = 0; i < 16; ++i) {
        TFicheroKVX f;
        // The entry is addressed as if the archive were a folder, which works because the fixture
        // installs the zip back-end.
        const std::string m = pack + "/" + std::to_string(i) + ".bmp";
        ASSERT_TRUE(f.Abre(m.c_str(), ABRE_LECTURA | ABRE_BINARIO)) << m;
        char cabecera[2] = {0, 0};
        ASSERT_TRUE(f.LeeBytes(cabecera, 2)) << m;
        // A bitmap file starts with the letters BM. The length is given because the two-byte array
        // has no terminating zero.
        EXPECT_EQ(std::string(cabecera, 2), "BM") << m;
    }
}

TEST_F(Tcx, GpsbabelCourseAndSavingRefused) {
    Requiere("gpsbabel");
    const std::string csv = Fichero("in.csv", "No,Latitude,Longitude,Altitude,Date,Time\n"
                                              "1,40.1,-3.1,650.0,2020/05/01,08:00:00\n"
                                              "2,40.2,-3.2,655.0,2020/05/01,08:01:00\n"
                                              "3,40.3,-3.3,660.0,2020/05/01,08:02:00\n");
    const std::string tcx = Ruta("b.tcx");
    int e = 0;
    // The rows are read as waypoints, so the transform turns them into a track and its del option
    // drops the waypoints; gtrnctr then writes the training-centre format.
    const std::string out =
        Ejecuta("gpsbabel -i unicsv -f '" + csv + "' -x transform,trk=wpt,del -o gtrnctr -F '" + tcx + "' 2>&1", e);
    ASSERT_EQ(e, 0) << out;
    TVolGPS t;
    DString error;
    ASSERT_TRUE(t.Lee(tcx.c_str(), error, nullptr)) << error.c_str();
    ASSERT_EQ(t.Puntos.Num_Elem(), 3);
    EXPECT_NEAR(t.Puntos[2].coord.Lat_Grados(), 40.3, 1e-6);
    // The third row's 08:02:00 taken as UTC: midnight is 1588291200, plus 28920 seconds.
    EXPECT_DOUBLE_EQ(t.Puntos[2].tiempo, 1588320120.0);
    // Emptied so that the exact comparison below cannot meet text left by the read.
    error = "";
    // The format is read but not written: saving under its extension must fail and name the full
    // path.
    EXPECT_FALSE(t.GravateComo(Ruta("x.tcx").c_str(), error, nullptr, nullptr));
    EXPECT_STREQ(error.c_str(), ("Unknown file format: " + Ruta("x.tcx")).c_str());
}
