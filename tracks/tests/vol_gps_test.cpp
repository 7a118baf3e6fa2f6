// The track element: construction, appending and inserting points, the file dispatch, the active
// log, the live-track drawing range and the point markers.
#include <sys/stat.h>

#include <cmath>
#include <thread>

#include "base/xml/item_xml.h"
#include "elements/contenedor/contenedor.h"
#include "graphics/graficos_inicio.h"
#include "graphics/tests/idc_prueba.h"
#include "platform/files.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

// Succeeds for whatever stat can reach, a directory included. The saving tests use it to prove
// that a refused save left nothing on disk.
bool Existe(const std::string& f) {
    struct stat st;
    return ::stat(f.c_str(), &st) == 0;
}

// The exchange formats, recording what they are asked.
class TIntercambioPrueba : public IIntercambioTracks {
  public:
    // Never opens the file, so the names the tests pass need not exist. Track k gets k + 3 points:
    // the first has 3 and the second 4, so the point count tells the caller's choice apart. With
    // num_tracks at 0 it still returns true and adds nothing.
    bool Lee_Tracks(const TStringNomFitx& fichero, VectorP<TVolGPS>& tracks, DString&, TMonitorProc*) override {
        leido = fichero.nom_total();
        for (int k = 0; k < num_tracks; ++k) {
            auto* t = new TVolGPS();
            for (int i = 0; i <= k + 2; ++i) {
                auto* p = new TPuntVol();
                TPuntoGrados g(0.001 * i, 40, 0);
                p->coord.Grados_a_Coord(g);
                p->tiempo = 1e9 + i;
                t->Inserta_Punt(p, -1, false);
            }
            t->Piloto = "pilot";
            tracks.Inserta(t);
        }
        return true;
    }
    // Keeps the name the track has at the moment of the call, beside the name asked for. Comparing
    // the two shows whether the caller renames the track before or after writing.
    bool Guarda_Track(TVolGPS& t, const TStringNomFitx& fichero, DString&, TMonitorProc*, const char*) override {
        nombre_al_guardar = t.nombre.nom_total();
        guardado = fichero.nom_total();
        return true;
    }
    int num_tracks = 2;
    std::string leido, guardado, nombre_al_guardar;
};

// Seconds since 1970 that Reloj_Prueba hands out. The test sets it before registering the clock,
// so the drawing range does not depend on when the test runs.
double ahora = 0;
double Reloj_Prueba() { return ahora; }

// Stands for the moving object a live track belongs to; its visibility is switched by hand.
class TMovilPrueba : public IMovilTrack {
  public:
    bool Visible() const override { return visible; }
    bool visible = true;
};

}  // namespace

using ElementoTrack = TracksPrueba;

TEST_F(ElementoTrack, NewTrackDefaults) {
    // Written before the tracks are built, because the mass is taken from the configuration during
    // construction.
    Config_EscribeString("_Default", "Masa_Objeto", "95.5");
    TVolGPS a, b;
    EXPECT_EQ(a.Tipo_Obj(), TOG_Track);
    EXPECT_EQ(a.Num_Vertices(), 0);
    EXPECT_TRUE(a.Puntos.Es_Bloque());
    EXPECT_FALSE(a.Flag(bNuevo));
    EXPECT_EQ(a.Grosor, 2);
    EXPECT_EQ(a.Grosor_Metros, -1.0f);
    EXPECT_EQ(a.Masa, 95.5);
    // Only the low 24 bits are compared, so whatever the top byte holds cannot hide a white track.
    EXPECT_NE(a.Color.Palabra() & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_NE(a.Color, b.Color);  // each new track takes the next colour of the cycle
    ASSERT_EQ(a.Categorias.Num_Elem(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.Categorias.Elem(i)->campo, 401 + i);
        EXPECT_EQ(a.Categorias.Elem(i)->valor, -1);
    }
    EXPECT_EQ(a.Recalcular.load(), 1);
    EXPECT_EQ(a.Recalcular_En_Consulta, 1);
    // The index of the last used slot, so -1 means that no recent speed is held.
    EXPECT_EQ(a.Ultimos_Puntos.ultimo, -1);
    EXPECT_TRUE(a.Es_Track(0, 0));
    EXPECT_EQ(a.Alt_Min, 10000.0f);
    EXPECT_EQ(a.Alt_Max, -1000.0f);
}

// The viewer marks every track for recalculation from its own thread while a track's owner
// recalculates it: the thread sanitizer sees no race, and a last mark still recalculates.
TEST_F(ElementoTrack, AMarkFromAnotherThreadWhileRecalculatingIsKept) {
    TVolGPS v;
    // Steps of 0.001 degrees of latitude are about 111 m, so the 19 steps give some 2,100 m, well
    // above the 1000 checked at the end. The false leaves the recalculation to the calls below.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(v.Anyade_Punt(Punto(40 + i * 0.001, 0.01, 100, 1e9 + i), 0, false));
    std::thread t([&] {
        for (int i = 0; i < 200; ++i) v.Recalcular = 1;
    });
    for (int i = 0; i < 50; ++i) v.Recalculate(0, false);
    // Only after the join can no new mark arrive. The recalculation that follows must then find
    // the last mark, if one is pending, and leave it at 0; checking earlier would depend on thread
    // timing.
    t.join();
    v.Recalculate(0, false);
    EXPECT_EQ(v.Recalcular.load(), 0);
    EXPECT_GT(v.Longitud_2D, 1000);
}

TEST_F(ElementoTrack, AppendingDropsTheSecurityRecord) {
    TVolGPS v;
    // In an IGC file the G record signs the records before it, so one appended point makes it
    // stale. Flags, record and kept text are all filled here to see each of them go.
    v.Firma_Presente = 1;
    v.Firma_Propia = 1;
    v.Registro_G = "G1234ABCD";
    v.Texto_IGC = "AXXX\r\nG1234ABCD\r\n";
    v.Proyeccion = 2;
    // The pointer is kept because the track stores this very object, and its projected coordinates
    // are read back at the end.
    TPuntVol* p = Punto(40, 0.01, 100, 1e9);
    EXPECT_TRUE(v.Anyade_Punt(p, 0, true));
    EXPECT_EQ(v.Firma_Presente, 0);
    EXPECT_EQ(v.Firma_Propia, 0);
    EXPECT_TRUE(v.Registro_G.IsEmpty());
    EXPECT_TRUE(v.Texto_IGC.IsEmpty());
    EXPECT_TRUE(v.Modificado());
    EXPECT_EQ(v.Recalcular.load(), 0);  // recalculated as asked
    // Projected into the track's projection when appended.
    EXPECT_NE(p->x_proy, 0.0f);
    EXPECT_NE(p->y_proy, 0.0f);
}

TEST_F(ElementoTrack, InsertKeepsTheAltitudeExtremes) {
    TVolGPS v;
    struct Paso {
        float altitud;
        // The extremes expected after each insertion, with the maximum first. An altitude of -9999
        // counts as missing: as the first point it becomes the maximum but leaves the minimum at
        // 10000, then 100 replaces both, and a later -9999 changes neither.
        float max, min;
    } pasos[] = {{-9999, -9999, 10000}, {100, 100, 100}, {-9999, 100, 100}, {50, 100, 50}, {300, 300, 50}};
    for (const Paso& s : pasos) {
        v.Inserta_Punt(Punto(40, 0.001 * v.Num_Vertices(), s.altitud, 1e9), -1, true);
        EXPECT_EQ(v.Alt_Max, s.max) << s.altitud;
        EXPECT_EQ(v.Alt_Min, s.min) << s.altitud;
    }
    // Point 2 is one without altitude; its position still widens the rectangle.
    EXPECT_TRUE(v.Rectangulo.Contains(v.Puntos[2].coord));
    EXPECT_EQ(v.Tiene_Puntos_Validos, 1);
    // An index inside the track moves the later points up; without update nothing else changes.
    TPuntVol* p = Punto(41, 0, 5000, 1e9);
    // 5000 would raise the maximum from 300 if the extremes were updated, so the unchanged value
    // below proves that the false was obeyed.
    EXPECT_EQ(v.Inserta_Punt(p, 1, false), 1);
    EXPECT_EQ(&v.Puntos[1], p);
    EXPECT_EQ(v.Alt_Max, 300);
    EXPECT_EQ(v.Num_Vertices(), 6);
}

TEST_F(ElementoTrack, FileDispatch) {
    TVolGPS v;
    v.nombre.Set_nom_total(Ruta("old.trk").c_str());
    struct Caso {
        const char* fichero;
        const char* mensaje;  // null: no message
        // Whether the track takes the new name although the save returns false. The PLT rows do so
        // without a message, and the GPX row does so with one.
        bool nombre_cambia;
    } guardar[] = {
        {"x.plt", nullptr, true},
        {"x.PLT", nullptr, true},
        {"x.tcx", "Unknown file format: ", false},
        {"x.crs", "Unknown file format: ", false},
        {"x.xyz", "Unknown file format saving tracks: ", false},
        {"x.gpx", "Exchange-format files cannot be written here: ", true},
    };
    for (const Caso& c : guardar) {
        const std::string f = Ruta(c.fichero);
        // Taken again for every row, because earlier rows may have renamed the track. The x.tcx
        // row, for example, must keep the x.PLT left by the row before it, not old.trk.
        const TStringNomFitx antes = v.nombre;
        DString error;
        EXPECT_FALSE(v.GravateComo(TStringNomFitx(f.c_str()), error, nullptr, nullptr)) << c.fichero;
        EXPECT_FALSE(Existe(f)) << c.fichero;
        if (c.mensaje)
            EXPECT_STREQ(error.c_str(), (std::string(c.mensaje) + f).c_str()) << c.fichero;
        else
            EXPECT_TRUE(error.IsEmpty()) << c.fichero << ": " << error.c_str();
        EXPECT_STREQ(v.nombre.nom_total(), c.nombre_cambia ? f.c_str() : antes.nom_total()) << c.fichero;
    }

    DString error;
    // A failed read still renames the track, as the name check below shows.
    EXPECT_FALSE(v.Lee(TStringNomFitx("x.abc"), error, nullptr));
    EXPECT_STREQ(error.c_str(), "Unknown file format opening track: x.abc");
    EXPECT_STREQ(v.nombre.nom_total(), "x.abc");
    error = "";
    EXPECT_FALSE(v.Lee(TStringNomFitx("y.kmz"), error, nullptr));
    EXPECT_STREQ(error.c_str(), "Exchange-format files cannot be read here: y.kmz");

    // Through the exchange formats: the first track is copied, and a file of more tracks becomes a
    // TRK name.
    TIntercambioPrueba x;
    // From here on GPX and KML go to the fake, where the rows above got an error for x.gpx.
    Set_Intercambio_Tracks(&x);
    error = "";
    ASSERT_TRUE(v.Lee(TStringNomFitx("two.gpx"), error, nullptr)) << error.c_str();
    EXPECT_EQ(x.leido, "two.gpx");
    EXPECT_EQ(v.Num_Vertices(), 3);
    EXPECT_STREQ(v.Piloto.c_str(), "pilot");
    EXPECT_STREQ(v.nombre.nom_total(), "two.trk");
    EXPECT_EQ(v.Recalcular.load(), 0);
    // Two steps of 0.001 degrees of longitude at latitude 40 are about 85 m each, so some 170 m in
    // all.
    EXPECT_GT(v.Longitud_2D, 100);
    x.num_tracks = 1;
    ASSERT_TRUE(v.Lee(TStringNomFitx("one.GPX"), error, nullptr));
    EXPECT_STREQ(v.nombre.nom_total(), "one.GPX");
    // The fake reports success with an empty list, so the false must come from Lee finding no
    // track to copy.
    x.num_tracks = 0;
    EXPECT_FALSE(v.Lee(TStringNomFitx("none.gpx"), error, nullptr));
    // GPX takes the name before writing, KML after.
    ASSERT_TRUE(v.GravateComo(TStringNomFitx("out.gpx"), error, nullptr, nullptr));
    EXPECT_EQ(x.nombre_al_guardar, "out.gpx");
    ASSERT_TRUE(v.GravateComo(TStringNomFitx("out.kml"), error, nullptr, nullptr));
    // Still the name from the GPX save before it: while the KML is being written the track has not
    // been renamed yet.
    EXPECT_EQ(x.nombre_al_guardar, "out.gpx");
    EXPECT_EQ(x.guardado, "out.kml");
    EXPECT_STREQ(v.nombre.nom_total(), "out.kml");
    // The registration holds the address of a local object, so it is withdrawn before that object
    // goes.
    Set_Intercambio_Tracks(nullptr);

    struct Nombre {
        const char* fichero;
        const char* guardar_como;
    } nombres[] = {{"a.plt", "a.TRK"}, {"b.CMP", "b.TRK"}, {"c.gpx", "c.gpx"}};
    // PLT and CMP names are offered with a TRK extension, while a GPX name is kept as it is.
    for (const Nombre& n : nombres) {
        v.nombre.Set_nom_total(n.fichero);
        EXPECT_STREQ(v.Get_Nom_Guardar_Como().nom_total(), n.guardar_como);
    }
}

TEST_F(ElementoTrack, ElementBehaviour) {
    TVolGPS v;
    v.nombre.Set_nom_total("/data/flight.igc");
    DString t;
    v.Nom__Elemento(t);
    EXPECT_STREQ(t.c_str(), "flight.igc");
    v.Es_Active_Log = 1;
    v.Nombre_Corto = "Log";
    v.GetTitulo(t);
    EXPECT_STREQ(t.c_str(), "Log *");
    int icono = 0;
    TStringNomFitx f;
    v.GetIcon(icono, f);
    EXPECT_EQ(icono, 26);
    v.Es_Active_Log = 0;
    v.GetIcon(icono, f);
    EXPECT_EQ(icono, 3);

    struct Arrastre {
        int tipo;
        bool acepta;
    } arrastres[] = {{0, true}, {2, true}, {3, true}, {17, true}, {36, true}, {51, true}, {1, false}, {8, false}};
    for (const Arrastre& a : arrastres) {
        TElementoGPS e(a.tipo, nullptr);
        EXPECT_EQ(v.Aceptas_Drag(e, true), a.acepta) << a.tipo;
        // With a false second argument every type is refused, even those accepted just above.
        EXPECT_FALSE(v.Aceptas_Drag(e, false));
    }
    EXPECT_EQ(v.Dragable(2, 0), 2);
    EXPECT_EQ(v.Dragable(1, 0), 0);

    // The upper case DGN shows that the extension is compared without regard to case.
    for (const char* e : {"a.DGN", "a.dxf", "a.shp", "a.dwg", "a.csv"})
        EXPECT_TRUE(v.RequierePreguntarProy(TStringNomFitx(e))) << e;
    EXPECT_FALSE(v.RequierePreguntarProy(TStringNomFitx("a.trk")));
    v.nombre.Set_nom_total("a.shp");
    EXPECT_FALSE(v.NombreElemNatural());
    // An extension that nobody claims counts as a natural name until the registered function
    // recognises it as a track file, which turns the answer to false.
    v.nombre.Set_nom_total("a.xtr");
    EXPECT_TRUE(v.NombreElemNatural());
    Set_Tipo_Track_PlugIn([](const TStringNomFitx& n) { return n.es_extension("xtr"); });
    EXPECT_FALSE(v.NombreElemNatural());
    // The function is registered for the whole process, so leaving it would change the answer for
    // later tests.
    Set_Tipo_Track_PlugIn(nullptr);

    v.Set_Datos_Registrador("ABC", "123", "extra", "", "XYZ");
    // The first two arguments are joined with two spaces between them.
    EXPECT_STREQ(v.Registrador_Id.c_str(), "ABC  123");
    EXPECT_STREQ(v.Registrador_Fabricante.c_str(), "XYZ");
    EXPECT_STREQ(v.Registrador_Extra.c_str(), "extra");
    EXPECT_TRUE(v.Piloto.IsEmpty());
    // The pilot is still empty at this point, as checked above, and so takes the configured
    // default.
    Config_EscribeString("_Default", "Defecto_Nombre_Piloto", "Ann");
    Config_EscribeString("_Default", "Default_competition_id", "QX");
    v.Carga_Datos_IGC_Defecto();
    EXPECT_STREQ(v.Piloto.c_str(), "Ann");
    EXPECT_STREQ(v.Id_Concurso.c_str(), "QX");
    DString piloto;
    EXPECT_TRUE(v.Nombre_Piloto(piloto));
    EXPECT_STREQ(piloto.c_str(), "Ann");

    TItemXML nodo("name");
    nodo.valor = "From GPX";
    // The name tag only fills an empty name, and the track is still called a.xtr here. The second
    // tag is consumed too, returning true, but leaves the first name in place.
    v.nombre.Vacia();
    EXPECT_TRUE(v.Lee_Etiqueta_XML(nodo, false));
    EXPECT_STREQ(v.nombre.nom_total(), "From GPX");
    nodo.valor = "Another";
    EXPECT_TRUE(v.Lee_Etiqueta_XML(nodo, false));
    EXPECT_STREQ(v.nombre.nom_total(), "From GPX");
    EXPECT_FALSE(v.Lee_Etiqueta_XML(nodo, true));
    TItemXML desc("desc");
    desc.valor = "A day out";
    EXPECT_TRUE(v.Lee_Etiqueta_XML(desc, false));
    EXPECT_STREQ(v.Descripcion.c_str(), "A day out");
    TItemXML otro("time");
    EXPECT_FALSE(v.Lee_Etiqueta_XML(otro, false));

    // The track's own time offset, else the system's.
    EXPECT_EQ(v.Get_Diferencia_Horaria().segundos, Get_Diferencia_Horaria().segundos);
    v.Set_Diferencia_Horaria(TDifTemps(-7200));
    EXPECT_EQ(v.Get_Diferencia_Horaria().segundos, -7200);
    EXPECT_TRUE(v.Modificado());
}

TEST_F(ElementoTrack, SegmentsTimesAndMarks) {
    TVolGPS v;
    // Points 10 s apart, so point i lies at 1e9 + 10 * i; the expected times below follow from
    // that.
    for (int i = 0; i < 8; ++i) v.Inserta_Punt(Punto(40, 0.001 * i, 100, 1e9 + 10 * i), -1, false);
    v.Puntos[3].CreateTramo();
    v.Puntos[6].Set_Nota("", "a note");
    v.Recalcula();
    struct Tramo {
        int punto, inicio;
    } tramos[] = {{0, 0}, {2, 0}, {3, 3}, {5, 3}, {7, 3}, {99, 3}};
    // The answer is the nearest point at or before the given one that has a segment record, or 0
    // if there is none. The note at point 6 starts no segment, so point 7 still gives 3, and an
    // index past the end is treated like the last point.
    for (const Tramo& t : tramos) EXPECT_EQ(v.Inicio_Tramo(t.punto), t.inicio) << t.punto;

    struct Tiempo {
        double t;
        bool acotar;
        int indice;
    } tiempos[] = {{1e9, false, 0}, {1e9 + 15, false, 2}, {1e9 + 70, false, 7}, {1e9 + 71, false, -1},
                   {1e9 + 71, true, 7}, {1e9 - 1, false, -1}, {1e9 - 1, true, 0}};
    // Between two points the later one is returned: 15 s falls between points 1 and 2 and gives 2.
    // Outside the track the result is -1, unless acotar is true, which gives the nearest end.
    for (const Tiempo& t : tiempos) EXPECT_EQ(v.Vertice_En_Tiempo(t.t, t.acotar), t.indice) << t.t;

    TTempsUTC m;
    m.Set_Segundos1970(1e9 + 45);
    v.Tiempo_Marca_Anterior(m);
    // Segment records and notes both count as marks. The one before 45 s is the segment at point
    // 3, at 30 s, and the result lies 10 s ahead of it; the next mark, the note at 60 s, is
    // returned without any lead.
    EXPECT_EQ(m.Segundos1970(), 1e9 + 30 - 10);
    m.Set_Segundos1970(1e9 + 45);
    v.Tiempo_Marca_Siguiente(m);
    EXPECT_EQ(m.Segundos1970(), 1e9 + 60);
    m.Set_Segundos1970(1e9 + 65);
    v.Tiempo_Marca_Siguiente(m);
    // No mark follows 65 s, and this is reported by a null time.
    EXPECT_TRUE(m.Es_Nulo());

    TTempsUTC a, b;
    v.Tiempo_Inicio(a);
    v.Tiempo_Final(b);
    EXPECT_EQ(a.Segundos1970(), 1e9);
    EXPECT_EQ(v.Duracion().segundos, 70);
    EXPECT_EQ(v.CoordPtr(2), &v.Puntos[2].coord);
    EXPECT_EQ(v.CoordPtr(8), nullptr);
    EXPECT_EQ(v.GetContenedor(6), v.Puntos[6].contenedor);
    EXPECT_EQ(v.GetContenedor(99), nullptr);
    // The first point whose distance reaches the value: one metre short of point 4 still gives 4.
    // A distance beyond the track gives the last point.
    EXPECT_EQ(v.Vertice_En_Distancia(v.Puntos[4].distancia - 1), 4);
    EXPECT_EQ(v.Vertice_En_Distancia(1e9), 7);
    // Bearings are in radians clockwise from north, so a track running east gives a quarter turn.
    EXPECT_NEAR(v.Rumbo(1), 3.14159265 / 2, 1e-3);

    // A copy of a range keeps the attributes it copies and the points.
    v.Piloto = "P";
    // Differs from the default width of 2, so the copy shows that the width is not among the
    // attributes carried over.
    v.Grosor = 7;
    TVolGPS c;
    // The end is cut to the last point, so 2 to 7 gives six points. Point 3 becomes index 1 of the
    // copy and brings its segment record along.
    c.Copia_De(v, 2, 99);
    EXPECT_EQ(c.Num_Vertices(), 6);
    EXPECT_EQ(c.Puntos[0].tiempo, 1e9 + 20);
    EXPECT_STREQ(c.Piloto.c_str(), "P");
    EXPECT_EQ(c.Grosor, 2);
    ASSERT_NE(c.Puntos[1].tramo, nullptr);
    TVolGPS d;
    EXPECT_TRUE(v.Clonate(TOG_Track, &d));
    EXPECT_EQ(d.Num_Vertices(), 8);
    // Cloning into another element type is refused.
    EXPECT_FALSE(v.Clonate(TOG_Ruta, &d));
}

TEST_F(ElementoTrack, UnloadingTheActiveLog) {
    Config_EscribeString("Tracks", "AppendPreviousTrackTime", "3600");
    TVolGPS v;
    v.Es_Active_Log = 1;
    // Hidden first, so that the visible flag checked below can only come from UnLoad.
    v.Set_Flag(bVisible, false);
    // Nobody holds the track: it stays, and stays visible.
    EXPECT_FALSE(v.UnLoad());
    EXPECT_TRUE(v.Flag(bVisible));
    EXPECT_EQ(Config_LeeDouble("Tracks", "AppendPreviousTrackTime", 0), -3600);
    // A second unload finds the value already negative and must not turn it back to 3600.
    EXPECT_FALSE(v.UnLoad());
    EXPECT_EQ(Config_LeeDouble("Tracks", "AppendPreviousTrackTime", 0), -3600);
    TVolGPS otro;
    Config_EscribeString("Tracks", "AppendPreviousTrackTime", "60");
    // A track that is not the active log leaves the setting alone.
    otro.UnLoad();
    EXPECT_EQ(Config_LeeDouble("Tracks", "AppendPreviousTrackTime", 0), 60);
}

TEST_F(ElementoTrack, LiveTrackDrawingRange) {
    // Four hours after the first point, which makes the clock agree with the last of the 241
    // points.
    ahora = 1e9 + 4 * 3600;
    Set_Reloj_Track(Reloj_Prueba);
    TVolGPS v;
    // One point a minute for four hours.
    for (int i = 0; i <= 240; ++i) v.Inserta_Punt(Punto(40, 0.0001 * i, 100, 1e9 + 60 * i), -1, false);
    struct Caso {
        int modo;
        bool vivo;
        bool dibuja;
        int primero;
    } casos[] = {{0, true, true, 0}, {1, true, true, 120}, {2, true, true, 120}, {3, true, false, 0},
                 {1, false, true, 0}};
    // Modes 1 and 2 both start at point 120, two hours before the clock; mode 3 draws nothing. The
    // last row shows that the mode is ignored when the track is not live, and that the width in
    // metres is then -1.
    for (const Caso& c : casos) {
        Config_EscribeInt("TiempoReal", "Modo_Pintar_Track_MovingMap", c.modo);
        v.Es_Active_Log = c.vivo ? 1 : 0;
        int primero = 0, ultimo = -1;
        float metros = 0;
        EXPECT_EQ(v.Parametros_Track_Vivo(primero, ultimo, metros), c.dibuja) << c.modo;
        // When nothing is to be drawn the output values carry no promise here, so they are not
        // compared.
        if (!c.dibuja) continue;
        EXPECT_EQ(primero, c.primero) << c.modo << " " << c.vivo;
        EXPECT_EQ(ultimo, -1);
        EXPECT_EQ(metros, c.vivo ? 2.0f : -1.0f);
    }
    // A delayed animation ends the range at the point of the delayed time.
    Config_EscribeInt("TiempoReal", "Modo_Pintar_Track_MovingMap", 0);
    Config_EscribeString("TiempoReal", "Animacion_Retardada", "0:30:0");
    v.Es_Active_Log = 1;
    int primero = 0, ultimo = -1;
    float metros = 0;
    ASSERT_TRUE(v.Parametros_Track_Vivo(primero, ultimo, metros));
    // The clock stands at minute 240, and 30 minutes less gives the point of minute 210.
    EXPECT_EQ(ultimo, 210);
    // An end that already lies before the delayed time is kept: the delay can shorten the range
    // but not extend it.
    ultimo = 100;
    v.Parametros_Track_Vivo(primero, ultimo, metros);
    EXPECT_EQ(ultimo, 100);
    // A live track whose mobile is hidden draws nothing.
    TMovilPrueba m;
    m.visible = false;
    v.Movil = &m;
    EXPECT_FALSE(v.Parametros_Track_Vivo(primero, ultimo, metros));
    // The mobile is declared after the track and so destroyed before it; clearing the pointer
    // keeps the track from holding a dead address.
    v.Movil = nullptr;
    Set_Reloj_Track(nullptr);
}

TEST_F(ElementoTrack, RecentSpeedMemory) {
    TVolGPS v;
    TUltimosPuntos& u = v.Ultimos_Puntos;
    for (int i = 0; i < 10; ++i) {
        u.velocidades[i] = static_cast<float>(i);
        u.tiempos[i] = i;
        // Slots 3 and 7 carry a change far above the others, which marks them for removal.
        u.cambios[i] = (i == 3 || i == 7) ? 20.0f : 1.0f;
    }
    u.ultimo = 8;
    v.Purga_Ultimos_Puntos();
    EXPECT_EQ(u.velocidades[3], 3);  // not all ten slots used: nothing happens
    // Index 9 means that all ten slots are in use, the condition for purging. The two outliers go,
    // the rest close up in order, ultimo drops from 9 to 7, and the freed slots at the end read
    // -1.
    u.ultimo = 9;
    v.Purga_Ultimos_Puntos();
    EXPECT_EQ(u.ultimo, 7);
    const float quedan[] = {0, 1, 2, 4, 5, 6, 8, 9, -1, -1};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(u.velocidades[i], quedan[i]) << i;
    v.Borra_Ultimos_Puntos();
    EXPECT_EQ(u.ultimo, -1);
    EXPECT_EQ(u.velocidades[0], -1.0f);
}

TEST_F(ElementoTrack, PointMarkers) {
    // The marker icon comes from the program folder, so the folder is set before anything is
    // drawn.
    TStringNomFitx::Set_this_Path_Exe(QUORV_DIST "/Zelnor");
    Graficos_Inicia();
    for (Fondo fondo : {Fondo::Rasterizer, Fondo::Contexto}) {
        Lienzo_IDC l(fondo);
        const TPointIG puntos[] = {TPointIG(10, 10), TPointIG(40, 10), TPointIG(70, 10)};
        const uint8_t visibles[] = {1, 0, 1};
        // With colours: each rectangle in its own colour, a hidden point left out.
        const TColorIG colores[] = {TColorIG(255, 0, 0), TColorIG(0, 255, 0), TColorIG(0, 0, 255)};
        TVolGPS::Pinta_Marcas_Puntos(l.dc, puntos, 3, visibles, colores);
        EXPECT_EQ(l.P(10, 10), Lienzo_IDC::C(colores[0]));
        // Two pixels up and left of the centre, so the rectangle must have some size and not be a
        // single dot.
        EXPECT_EQ(l.P(8, 8), Lienzo_IDC::C(colores[0]));
        EXPECT_TRUE(l.Blanco(40, 10));
        EXPECT_EQ(l.P(70, 10), Lienzo_IDC::C(colores[2]));
        // Without colours: the marker icon of the program folder, centred on the point.
        const TPointIG otro[] = {TPointIG(20, 50)};
        // With a null visibility array every point is drawn.
        TVolGPS::Pinta_Marcas_Puntos(l.dc, otro, 1, nullptr, nullptr);
        EXPECT_EQ(l.P(20, 50), Lienzo_IDC::C(TColorIG(255, 255, 0)));
        EXPECT_EQ(l.P(22, 50), Lienzo_IDC::C(TColoresIG::F_Black()));
        // Blank four pixels to the left and to the right, so an icon drawn off centre would fail
        // on one side.
        EXPECT_TRUE(l.Blanco(16, 50)) << Nombre_Fondo(fondo);
        EXPECT_TRUE(l.Blanco(24, 50)) << Nombre_Fondo(fondo);
    }
    {
        // A thousand points or more: black rectangles.
        Lienzo_IDC l(Fondo::Rasterizer);
        // All points share one place, so only their number can cause the switch. The icon has a
        // yellow centre, so black at the centre tells the rectangle from it.
        std::vector<TPointIG> muchos(1000, TPointIG(60, 40));
        TVolGPS::Pinta_Marcas_Puntos(l.dc, muchos.data(), 1000, nullptr, nullptr);
        EXPECT_EQ(l.P(60, 40), Lienzo_IDC::C(TColoresIG::F_Black()));
        EXPECT_EQ(l.P(58, 38), Lienzo_IDC::C(TColoresIG::F_Black()));
    }
    Graficos_Libera();
}

TEST_F(ElementoTrack, TwoColourLegsProjectionsAndDatums) {
    TVolGPS v;
    for (int i = 0; i < 5; ++i) v.Inserta_Punt(Punto(40, 0.001 * i, 100, 1e9 + i), -1, false);
    v.Puntos[1].flags &= static_cast<uint8_t>(~kPuntoCambiaColor);
    // Colouring by no field needs the two-colour leg mode.
    v.Calcula_Colores(0);
    EXPECT_EQ(v.Puntos[0].color.Palabra(), 0u);
    Config_EscribeInt("Tracks", "TrackLegMode", 2);
    v.Calcula_Colores(0);
    const TColorIG a = v.Color, b = v.Color.Negative2();
    // The bit of a point decides whether the colour changes after it. Point 0 has it set, so point
    // 1 turns to b; point 1 has it cleared, so point 2 stays b; points 2 and 3 switch again,
    // giving a and b.
    const TColorIG esperados[] = {a, b, b, a, b};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(v.Puntos[i].color, esperados[i]) << i;
    // Only the last points.
    v.Puntos[3].color = TColorIG(0u);
    v.Puntos[4].color = TColorIG(0u);
    // The count of 2 limits the work to the points just blanked, and they must get the same
    // colours as in the full pass.
    v.Calcula_Colores(2);
    EXPECT_EQ(v.Puntos[3].color, a);
    EXPECT_EQ(v.Puntos[4].color, b);

    v.Calcula_Proyectadas(2);
    EXPECT_EQ(v.Proyeccion, 2);
    EXPECT_LT(v.Puntos[0].x_proy, v.Puntos[4].x_proy);
    const float x = v.Puntos[4].x_proy;
    // A wrong value planted on purpose: if the second call projected again it would be
    // overwritten.
    v.Puntos[4].x_proy = 0;
    v.Calcula_Proyectadas(2);  // the same projection: nothing to do
    EXPECT_EQ(v.Puntos[4].x_proy, 0);
    v.Puntos[4].x_proy = x;

    v.Recalcula();
    v.TeGuarde();
    const TPuntoCoord antes = v.Puntos[2].coord;
    // With the same datum on both sides the coordinates stay exactly equal, yet the track is
    // marked as modified and due for recalculation all the same.
    v.Cambia_Datums_Todo(0, 0);
    EXPECT_EQ(v.Puntos[2].coord, antes);
    EXPECT_EQ(v.Recalcular.load(), 1);
    EXPECT_TRUE(v.Modificado());
}
