// The data hub's element operations: a map opened with and without cataloguing and from the
// catalogue's path when it moved, a KML file of several elements, routes turned into tracks and
// tracks into routes, elevations from the elevation models, the transfers' questions, the e-mail
// through a recording mail program, and the emptiness tests.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tests/prueba_hub.h"
#include "maps/relieve/relieve.h"
#include "tools/cdem/escritor_cdem.h"
#include "tracks/camino_onroad.h"

namespace {

class OperacionesElementos : public HubPrueba {
  protected:
    // The demo raster map copied into a folder of the test.
    std::string Copia_Mapa(const std::string& carpeta) {
        // Nested names such as "maps/new" work because the missing parent folders are created too,
        // and a folder that already exists is no error.
        std::filesystem::create_directories(Ruta(carpeta));
        const std::string destino = Ruta(carpeta + "/demo_detail.rmap");
        std::filesystem::copy_file(QUORV_DIST "/maps/demo/demo_detail.rmap", destino,
                                   std::filesystem::copy_options::overwrite_existing);
        return destino;
    }
};

// ---- maps ------------------------------------------------------------------------------------------

TEST_F(OperacionesElementos, AMapOpensIntoTheSetAndIsCataloguedUnlessNoindex) {
    const std::string f = Copia_Mapa("maps");
    DString error;
    TMapa* m = hub->Abre_Mapa(TStringNomFitx(f.c_str()), error, false, "/noindex");
    ASSERT_NE(m, nullptr) << error.c_str();
    EXPECT_EQ(hub->mapSet.Num_Mapas(), 1);
    EXPECT_EQ(hub->catalogue->Num_Mapas(), 0);

    // A second folder gives the same map a different full path, so the catalogue's entry 0 can be
    // told apart from the map opened with "/noindex".
    const std::string g = Copia_Mapa("other");
    TMapa* n = hub->Abre_Mapa(TStringNomFitx(g.c_str()), error, false, nullptr);
    ASSERT_NE(n, nullptr) << error.c_str();
    ASSERT_EQ(hub->catalogue->Num_Mapas(), 1);
    EXPECT_STREQ(hub->catalogue->Mapa(0)->nombre.nom_total(), g.c_str());

    // A file that cannot be read leaves nothing behind.
    Escribe(Ruta("bad.rmap"), "not a map");
    // Cleared first, since text left by an earlier call would let the next check pass without the
    // failed open having written anything.
    error = "";
    EXPECT_EQ(hub->Abre_Mapa(TStringNomFitx(Ruta("bad.rmap").c_str()), error, false, nullptr), nullptr);
    EXPECT_FALSE(error.IsEmpty());
    // Both totals still come from the two good opens: two maps in the set, and one in the
    // catalogue because the first was kept out of it.
    EXPECT_EQ(hub->mapSet.Num_Mapas(), 2);
    EXPECT_EQ(hub->catalogue->Num_Mapas(), 1);
}

TEST_F(OperacionesElementos, AMovedMapOpensFromTheCataloguesPathAndKeepsTheFirstMessage) {
    const std::string donde = Copia_Mapa("maps/new");
    hub->catalogue->Anyade_Fichero(TStringNomFitx(donde.c_str()), true);
    ASSERT_EQ(hub->catalogue->Num_Mapas(), 1);
    DString error;
    // The old folder is never created, so the asked path cannot be read; the catalogue's entry
    // shares only the file name with it.
    TMapa* m =
        hub->Abre_Mapa(TStringNomFitx(Ruta("maps/old/demo_detail.rmap").c_str()), error, false, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->nombre.nom_total(), donde.c_str());
    // A map is returned and the error text is filled as well, so a caller has to judge success by
    // the pointer and not by an empty message.
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(hub->mapSet.Num_Mapas(), 1);
    // The catalogue already had that path: its entry stays the only one.
    EXPECT_EQ(hub->catalogue->Num_Mapas(), 1);
}

// ---- KML ----------------------------------------------------------------------------------------------

TEST_F(OperacionesElementos, AKmlFileOfThreeElementsGivesNumberedNamesThatAskOnSave) {
    std::string kml = "<?xml version=\"1.0\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>";
    // KML writes longitude before latitude: each pass makes a two-point line from 1 to 1.01 east,
    // at latitude 41, 42 or 43.
    for (int i = 0; i < 3; ++i)
        kml += "<Folder><Placemark><LineString><coordinates>1," + std::to_string(41 + i) + " 1.01," +
               std::to_string(41 + i) + "</coordinates></LineString></Placemark></Folder>";
    kml += "</Document></kml>";
    const std::string f = Ruta("trip.kml");
    Escribe(f, kml);
    DString error;
    TElementoGPS* ultimo = hub->Abre_Fichero_Elementos(TStringNomFitx(f.c_str()), error, nullptr);
    ASSERT_NE(ultimo, nullptr) << error.c_str();
    ASSERT_EQ(hub->tracks.Num_Vuelos(), 3);
    for (int i = 0; i < 3; ++i) {
        TVolGPS* t = hub->tracks.Vuelo(i);
        // Numbering starts at 1 while the collection's index starts at 0, so Vuelo(0) is
        // "trip-1.kml". The folder stays that of the source file.
        EXPECT_EQ(std::string(t->nombre.nom_fitx_ext()), "trip-" + std::to_string(i + 1) + ".kml");
        EXPECT_STREQ(t->nombre.npath().c_str(), TStringNomFitx(f.c_str()).npath().c_str());
        EXPECT_TRUE(t->Flag(bNuevo));
        EXPECT_FALSE(t->Flag(bModificado));
    }
    // With several elements in a file, the pointer returned is the last one added.
    EXPECT_EQ(ultimo, hub->tracks.Vuelo(2));

    // One element takes the file's own name.
    Escribe(Ruta("one.kml"),
            "<kml><Document><Placemark><LineString><coordinates>1,41 1.01,41</coordinates></LineString>"
            "</Placemark></Document></kml>");
    TElementoGPS* uno = hub->Abre_Fichero_Elementos(TStringNomFitx(Ruta("one.kml").c_str()), error, nullptr);
    ASSERT_NE(uno, nullptr);
    EXPECT_STREQ(uno->nombre.nom_total(), Ruta("one.kml").c_str());
    EXPECT_EQ(hub->Abre_Fichero_Elementos(TStringNomFitx(Ruta("none.kml").c_str()), error, nullptr), nullptr);
}

// ---- routes and tracks -----------------------------------------------------------------------------

TEST_F(OperacionesElementos, ARouteBecomesATrackTimedAtTenMetresASecond) {
    // Two points 1,000 m apart north-south (as the hub measures), a third 0.2 m after the second.
    TPuntoCoord a = En(2.0, 41.0), b;
    // The first shift is only a trial. The second scales the request by the measured length: if
    // the trial measured 998 m, it would ask for 1000 * 1000 / 998, about 1002 m, which measures
    // close to 1000. The measurement is an argument, so it is taken before b is overwritten.
    TPuntoCoord::Desplaza_Rumbo_Distancia(a, b, 0.0, 1000.0);
    TPuntoCoord::Desplaza_Rumbo_Distancia(a, b, 0.0, 1000.0 * 1000.0 / TPuntoCoord::Distancia(a, b, 1));
    TPuntoCoord c;
    TPuntoCoord::Desplaza_Rumbo_Distancia(b, c, 0.0, 0.2);
    TRuta r(nullptr);
    r.Anyade_Punto(a, "a");
    r.Anyade_Punto(b, "b");
    r.Anyade_Punto(c, "c");
    r.nombre.Set_nom_total("/data/routes/walk.rte");
    r.color = TColorIG(10, 20, 30);
    TVolGPS k(nullptr);
    hub->Ruta_A_Track(r, k);
    // Three route points give two track points: c, only 0.2 m beyond b, is dropped.
    ASSERT_EQ(k.Puntos.Num_Elem(), 2);
    const double d = TPuntoCoord::Distancia(a, b, 1);
    EXPECT_NEAR(d, 1000.0, 0.05);
    // About 1000 m at 10 m/s gives 100 s between the two points.
    EXPECT_NEAR(k.Puntos[1].tiempo - k.Puntos[0].tiempo, d / 10.0, 1e-3);
    // k had no name, so it takes the route's path with the extension changed to .trk.
    EXPECT_STREQ(k.nombre.nom_total(), "/data/routes/walk.trk");
    EXPECT_EQ(k.Color.Palabra(), r.color.Palabra());
}

TEST_F(OperacionesElementos, LegSpeedsTimeTheStraightMovesAndTheRoadPaths) {
    TPuntoCoord a = En(2.0, 41.0), b, m;
    TPuntoCoord::Desplaza_Rumbo_Distancia(a, b, 0.0, 1000.0);
    // Bearings are in radians: 1.5707963 is a quarter turn, due east.
    TPuntoCoord::Desplaza_Rumbo_Distancia(b, m, 1.5707963, 500.0);
    TRuta r(nullptr);
    r.Anyade_Punto(a, "a");
    r.Anyade_Punto(b, "b");
    // The second point's road path: one point 500 m east of it.
    auto* g = new TPolilineaCoords(&r);
    // The path starts at b, the waypoint it hangs from, yet the track has three points and not
    // four: b is not repeated.
    g->Anyade_Punto(b);
    g->Anyade_Punto(m);
    r.Set_Tramo_OnRoad(g, 1, false);
    auto* camino = new TCaminoOnRoad();
    // The speeds are chosen to expose a mix-up: the legs should last 50 s and 100 s, while a flat
    // 10 m/s would give 100 s and 50 s.
    camino->Anyade_Punto(1, 1, 1000.0f, 20.0f, 0, -1);
    camino->Anyade_Punto(2, 2, 500.0f, 5.0f, 0, -1);
    r.Set_Camino(camino);
    r.nombre.Set_nom_total("r.rte");
    TVolGPS k(nullptr);
    // A name set beforehand survives the conversion, unlike the empty one in the previous test.
    k.nombre.Set_nom_total("kept.trk");
    hub->Ruta_A_Track(r, k);
    ASSERT_EQ(k.Puntos.Num_Elem(), 3);
    // 1,000 m at leg 0's 20 m/s, then 500 m of road at leg 1's 5 m/s; no reassignment at 10 m/s.
    EXPECT_NEAR(k.Puntos[1].tiempo - k.Puntos[0].tiempo, TPuntoCoord::Distancia(a, b, 1) / 20.0, 1e-3);
    EXPECT_NEAR(k.Puntos[2].tiempo - k.Puntos[1].tiempo, TPuntoCoord::Distancia(b, m, 1) / 5.0, 1e-3);
    EXPECT_STREQ(k.nombre.nom_total(), "kept.trk");
}

TEST_F(OperacionesElementos, ATrackBecomesAModifiedRouteInTheCollection) {
    TVolGPS t(nullptr);
    for (int i = 0; i < 20; ++i) {
        auto* p = new TPuntVol();
        // The latitude cycles through 0, 0.0005 and 0.001 degrees above 41, so the track zigzags
        // instead of lying on one line.
        p->coord = En(2.0 + 0.001 * i, 41.0 + 0.0005 * (i % 3));
        p->tiempo = 1700000000.0 + 10 * i;
        t.Inserta_Punt(p, -1, false);
    }
    hub->Track_A_Ruta(t, 0, 5);
    ASSERT_EQ(hub->routes.rutas.Num_Elem(), 1);
    TRuta* r = hub->routes.rutas.Elem(0);
    EXPECT_EQ(r->GetPadre(), &hub->routes);
    // Only a lower bound is checked, so the test does not fix how many of the 20 points become
    // waypoints.
    EXPECT_GE(r->Num_Balizas(), 2);
    EXPECT_TRUE(r->Modificado());
}

// ---- elevations -------------------------------------------------------------------------------------

// A relief map of flat ground at 812 m: 21 x 21 samples of 500 m in UTM 31N around 2E 42N.
TRelieve* Relieve_Prueba(const std::string& fichero, const TPuntoCoord& centro) {
    TProyeccion utm;
    DString error;
    vector2D c;
    if (!utm.String_a_Proyeccion("0,UTM,31,N,", error) || !utm.Coord_a_Proy(centro, c)) return nullptr;
    TRejillaBIL r;
    r.columnas = r.filas = 21;
    r.xdim = r.ydim = 500;
    // The 21 samples span 20 steps of 500 m, 10,000 m in all. Starting 5000 m west and north of
    // the centre puts it ten steps along each axis.
    r.x_izquierda = c.x - 5000;
    r.y_arriba = c.y + 5000;
    r.muestras.assign(21 * 21, 812);
    // Must describe the same projection as utm above, because the corner coordinates were computed
    // in it.
    r.prj = "Projection UTM\r\nZone 31\r\nDatum WGS 84\r\nUnits METERS";
    TOpcionesCDEM o;
    // The metadata text is built from r, so the grid's size, corner and projection have to be
    // filled in before this.
    o.extra = Texto_Metadatos(r);
    std::vector<uint8_t> bytes;
    std::string e;
    // Short-circuit order matters: nothing is written to disk when the encoding fails.
    if (!Codifica_CDEM(r.muestras, 21, 21, o, bytes, nullptr, e) || !Escribe_Fichero_Atomico(fichero, bytes, e))
        return nullptr;
    auto* m = new TRelieve(nullptr);
    if (!m->Lee(TStringNomFitx(fichero.c_str()), error, nullptr)) {
        delete m;
        return nullptr;
    }
    return m;
}

TEST_F(OperacionesElementos, ElevationsComeFromTheModelsWhereTheyCover) {
    TBalizas w(nullptr, 0);
    auto* b = new TBaliza(&w);
    b->coord = En(2.0, 41.0);
    b->coord.altura = 55;
    w.Anyade_Baliza(b, -1, false);
    // No elevation model: nothing changes and nothing is marked.
    EXPECT_EQ(hub->Pon_Alturas_Relieve(w), 1);
    // The call returned 1 although no model exists, so the kept height and the unset modified mark
    // are what show that nothing happened.
    EXPECT_FLOAT_EQ(w.GetBaliza(0)->coord.altura, 55);
    EXPECT_FALSE(w.Modificado());
    TRelieve* relieve = Relieve_Prueba(Ruta("alto.cdem"), En(2.0, 42.0));
    ASSERT_NE(relieve, nullptr);
    ASSERT_TRUE(hub->elevationModels.Anyade_Relieve(relieve));
    // The model reaches about 5 km from 42 N and the waypoint is a whole degree south, some 111 km
    // away, so it stays untouched.
    hub->Pon_Alturas_Relieve(w);
    EXPECT_FALSE(w.Modificado());
    w.GetBaliza(0)->coord = En(2.0, 42.0);
    hub->Pon_Alturas_Relieve(w);
    EXPECT_FLOAT_EQ(w.GetBaliza(0)->coord.altura, 812);
    EXPECT_TRUE(w.Modificado());

    // A loaded track: every point takes the model's answer, none where none covers it.
    auto* t = new TVolGPS(nullptr);
    // The first point lies outside the model and the second at its centre.
    for (double lat : {41.0, 42.0}) {
        auto* p = new TPuntVol();
        p->coord = En(2.0, lat);
        p->coord.altura = 10;
        t->Inserta_Punt(p, -1, false);
    }
    ASSERT_TRUE(hub->Anyade_Objeto(t));
    DString mensaje;
    EXPECT_TRUE(hub->Pon_Alturas_Track(t, 0, mensaje, true));
    // Expected messages are looked up in the language table rather than spelled out, so the check
    // does not depend on the wording.
    EXPECT_STREQ(mensaje.c_str(), Texto_Idioma("Vuelos", 117).c_str());
    // An uncovered track point loses its old height of 10 and gets -9999, whereas an uncovered
    // waypoint keeps the height it had.
    EXPECT_FLOAT_EQ(t->Puntos[0].coord.altura, -9999.0f);
    EXPECT_FLOAT_EQ(t->Puntos[1].coord.altura, 812);
    EXPECT_TRUE(t->Modificado());
    hub->elevationModels.Vacia();
    EXPECT_FALSE(hub->Pon_Alturas_Track(t, 0, mensaje, false));
    EXPECT_STREQ(mensaje.c_str(), Texto_Idioma("Relieves", 1).c_str());
    // This track was never added to the hub. The models are still empty, yet the message stays "x"
    // instead of becoming the no-model text, so the refusal of a foreign track comes first.
    TVolGPS ajeno(nullptr);
    mensaje = "x";
    EXPECT_FALSE(hub->Pon_Alturas_Track(&ajeno, 0, mensaje, false));
    EXPECT_STREQ(mensaje.c_str(), "x");
}

// ---- the receiver and e-mail -------------------------------------------------------------------------

std::vector<std::string>& Enviadas() {
    static std::vector<std::string> v;
    return v;
}
bool Envia_Ruta_Prueba(TRuta& r) {
    Enviadas().push_back(r.nombre.nom_total());
    return true;
}

TEST_F(OperacionesElementos, SeveralRoutesAreSentOnlyAfterAYes) {
    // The list is a function-level static that outlives a single test, so it is emptied before
    // use.
    Enviadas().clear();
    ServiciosEngine().envia_ruta = &Envia_Ruta_Prueba;
    for (const char* n : {"one.rte", "two.rte"}) {
        auto* r = new TRuta(nullptr);
        r->nombre.Set_nom_total(n);
        ASSERT_TRUE(hub->Anyade_Objeto(r));
    }
    // The three sending calls below receive cancel, no and yes in that order.
    plat::Pon_Guion_Cajas_Sistema({plat::kIDCANCEL, plat::kIDNO, plat::kIDYES});
    hub->Envia_Rutas_GPS();
    EXPECT_TRUE(Enviadas().empty());
    hub->Envia_Rutas_GPS();
    EXPECT_TRUE(Enviadas().empty());
    // The "no" answer is followed by an information box.
    EXPECT_EQ(plat::Cajas_Sistema_Mostradas().size(), 3u);
    hub->Envia_Rutas_GPS();
    EXPECT_EQ(Enviadas(), (std::vector<std::string>{"one.rte", "two.rte"}));
    // No waypoints in the active file: a message, nothing sent.
    hub->Envia_Balizas_GPS();
    // Five boxes in all: the three counted before, the question answered yes, and the message
    // about the missing waypoints.
    EXPECT_EQ(plat::Cajas_Sistema_Mostradas().size(), 5u);
}

TEST_F(OperacionesElementos, TheEmailGoesToTheMailProgramWithTheSubjectAndTheFile) {
    const char* p = std::getenv("PATH");
    // Copied into a string at once, because the pointer from getenv may stop being valid when
    // setenv changes PATH below.
    const std::string path = p ? p : "/usr/bin:/bin";
    // The script writes one argument per line to the argv file and exits with QUORV_CORREO_SALIDA,
    // or 0 if that is unset. Its folder goes first in PATH, so it is found before an installed
    // xdg-email.
    Escribe(Ruta("xdg-email"), "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                   Ruta("argv") + "\"\nexit ${QUORV_CORREO_SALIDA:-0}\n");
    ::chmod(Ruta("xdg-email").c_str(), 0755);
    ::setenv("PATH", (dir_ + ":" + path).c_str(), 1);
    Escribe(Ruta("walk.gpx"), "<gpx/>");
    EXPECT_EQ(hub->Envia_Fichero_Email(TStringNomFitx(Ruta("walk.gpx").c_str())), 1);
    // One line per argument also shows that the subject, which contains a space, arrives as a
    // single argument.
    EXPECT_EQ(Contenido(Ruta("argv")),
              "--utf8\n--subject\nQuorvGPS Files\n--attach\n" + Ruta("walk.gpx") + "\n");
    EXPECT_TRUE(plat::Cajas_Sistema_Mostradas().empty());
    // A failure shows the mail service's text.
    ::setenv("QUORV_CORREO_SALIDA", "3", 1);
    // Exit status 3 turns the result into 0. These checks are EXPECT and not ASSERT, so a failure
    // still reaches the lines that restore the environment.
    EXPECT_EQ(hub->Envia_Fichero_Email(TStringNomFitx(Ruta("walk.gpx").c_str())), 0);
    ::unsetenv("QUORV_CORREO_SALIDA");
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(plat::Cajas_Sistema_Mostradas().size(), 1u);
}

// ---- emptiness ------------------------------------------------------------------------------------

TEST_F(OperacionesElementos, NothingOpenAndOnlyTheDefaultWaypointFile) {
    EXPECT_TRUE(hub->Sin_Datos());
    EXPECT_FALSE(hub->Solo_Balizas_Defecto());
    // Called for its side effect: asking for the active waypoint file creates the default one,
    // which turns the next answer from false to true.
    hub->waypointFiles.GetBalizasActivas();
    EXPECT_TRUE(hub->Solo_Balizas_Defecto());
    auto* r = new TRuta(nullptr);
    ASSERT_TRUE(hub->Anyade_Objeto(r));
    // One added route is enough to make both answers false, even with the default waypoint file
    // present.
    EXPECT_FALSE(hub->Sin_Datos());
    EXPECT_FALSE(hub->Solo_Balizas_Defecto());
}

}  // namespace
