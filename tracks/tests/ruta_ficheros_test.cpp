// Route text files and the task records of flight logs: the round trip of points, attachments,
// road vertices and the "R" fields; the header-only read; vertices
// before any point; OziExplorer route files made by gpsbabel refused; the task records written,
// read back, read by gpsbabel, and read from gpsbabel's own.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "elements/contenedor/contenedor.h"
#include "geodesy/polyline/polilinea.h"
#include "tracks/ruta.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

// Takes latitude first, while TPuntoGrados takes longitude first, so the swap happens here and
// nowhere else in these tests. The height is set again after the conversion, so a point holds
// exactly the value the test gave.
TPuntoCoord Coord(double lat, double lon, float alt = 0) {
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(lon, lat, alt));
    c.altura = alt;
    return c;
}

// The fixture of the route file tests. Llena builds the route that the file tests write and then
// compare against, and Lee reads a file back with the optional arguments left null.
class FicheroRuta : public TracksPrueba {
  protected:
    // The shell's "command -v" ends with status 0 only when gpsbabel can be found. Starting from
    // -1 makes the check fail as well if no status is ever stored.
    void Exige_Gpsbabel() {
        int estado = -1;
        Ejecuta("command -v gpsbabel >/dev/null 2>&1", &estado);
        ASSERT_EQ(estado, 0) << "gpsbabel is missing (scripts/install-deps installs it)";
    }
    // A route of three points; the first owns a road geometry and carries an attachment.
    void Llena(TRuta& r) {
        // The third point lies south and west, so negative values of both coordinates go through
        // the file. It also sets the west edge of the extents, while Bravo sets the north edge.
        r.Anyade_Punto(Coord(40.0, 1.0, 120.5f), "Alpha");
        r.Anyade_Punto(Coord(40.01, 1.02, 130.0f), "Bravo");
        r.Anyade_Punto(Coord(-33.0, -70.0, 5.0f), "Charlie");
        // The geometry of leg 0 starts at Alpha and ends at Bravo, with one vertex between them.
        // Nothing here deletes it, because Set_Tramo_OnRoad hands it over to the route.
        auto* g = new TPolilineaCoords(&r);
        g->Anyade_Punto(Coord(40.0, 1.0, 120.5f));
        g->Anyade_Punto(Coord(40.005, 1.013, 125.25f));
        g->Anyade_Punto(Coord(40.01, 1.02, 130.0f));
        r.Set_Tramo_OnRoad(g, 0, false);
        // A point has no container until one is created, so this must come before the pointer is
        // used on the next line.
        r.GetBaliza(0)->CreateContenedor();
        r.GetBaliza(0)->contenedor->Anyade_Fichero("photo.jpg", "The bridge", kAdjuntoImagen);
        r.color = TColorIG(0x00ff00u);
        r.grosor = 5;
        r.valor_extra = 42;
    }
    // With cabecera set, LeeEx is asked for the header only: the extents are read and no points,
    // provided the file has its "z" line.
    bool Lee(TRuta& r, const std::string& fichero, DString& error, bool cabecera = false) {
        return r.LeeEx(TStringNomFitx(fichero.c_str()), error, nullptr, cabecera, nullptr);
    }
};

TEST_F(FicheroRuta, RoundTrip) {
    TRuta r;
    Llena(r);
    DString error;
    const std::string f = Ruta("viaje.rte");
    ASSERT_TRUE(r.GravateComo(TStringNomFitx(f.c_str()), error, nullptr, nullptr)) << error.c_str();
    const std::string texto = Texto(f);
    // The colour is written in decimal: 0x00ff00 is 255 * 256 = 65280. Llena sets no name, so
    // "viaje" comes from the file name without its extension; 5 is the width and 42 the extra
    // value.
    EXPECT_NE(texto.find("R  65280,viaje,5,42\r\n"), std::string::npos) << texto;
    // The text ends with an empty line, and the line breaks are CR LF.
    EXPECT_EQ(texto.substr(texto.size() - 4), "\r\n\r\n");
    EXPECT_NE(texto.find("\r\np  "), std::string::npos);

    TRuta l;
    ASSERT_TRUE(Lee(l, f, error)) << error.c_str();
    ASSERT_EQ(l.Num_Balizas(), 3);
    // Reading adds points and geometry through the route, yet a freshly read route must not count
    // as changed.
    EXPECT_FALSE(l.Modificado());
    EXPECT_EQ(l.color.Palabra(), 0x00ff00u);
    EXPECT_EQ(l.grosor, 5);
    EXPECT_EQ(l.valor_extra, 42);
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(l.GetBaliza(i)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(),
                     r.GetBaliza(i)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str());
        EXPECT_NEAR(l.GetBaliza(i)->coord.Lat_Grados(), r.GetBaliza(i)->coord.Lat_Grados(), 1e-6);
        EXPECT_NEAR(l.GetBaliza(i)->coord.Lon_Grados(), r.GetBaliza(i)->coord.Lon_Grados(), 1e-6);
    }
    ASSERT_NE(l.GetBaliza(0)->polilinea, nullptr);
    ASSERT_EQ(l.GetBaliza(0)->polilinea->Num_Puntos(), 3);
    EXPECT_NEAR(l.GetBaliza(0)->polilinea->Punto(1).Lat_Grados(), 40.005, 1e-6);
    // 125.25 is exact in binary floating point, so this fails if the file keeps fewer than two
    // decimals of a vertex height.
    EXPECT_FLOAT_EQ(l.GetBaliza(0)->polilinea->Punto(1).altura, 125.25f);
    // Only leg 0 was given a geometry. A vertex attached to the wrong point would show up here.
    EXPECT_EQ(l.GetBaliza(1)->polilinea, nullptr);
    ASSERT_NE(l.GetBaliza(0)->contenedor, nullptr);
    EXPECT_NE(std::string(l.GetBaliza(0)->contenedor->Nombres_Adjuntos().c_str()).find("photo.jpg"),
              std::string::npos);
    EXPECT_NEAR(l.Distancia_Total(), r.Distancia_Total(), 0.5);

    // Header only: the extents, no point.
    TRuta c;
    ASSERT_TRUE(Lee(c, f, error, true)) << error.c_str();
    EXPECT_EQ(c.Num_Balizas(), 0);
    ASSERT_TRUE(c.rect.valido);
    double o, s, e, n;
    c.rect.Get_Grados_WGS84(o, s, e, n);
    // The west edge comes from Charlie at -70 and the north edge from Bravo at 40.01, so the
    // extents cover the whole route although no point was loaded.
    EXPECT_NEAR(o, -70.0, 1e-3);
    EXPECT_NEAR(n, 40.01, 1e-3);
}

TEST_F(FicheroRuta, LinesReadInOrder) {
    TRuta r;
    Llena(r);
    DString error;
    const std::string f = Ruta("base.rte");
    ASSERT_TRUE(r.GravateComo(TStringNomFitx(f.c_str()), error, nullptr, nullptr)) << error.c_str();
    const std::string texto = Texto(f);
    std::vector<std::string> lineas;
    {
        // getline removes only the LF. The CR stays in the line and the LF is put back, so joining
        // the pieces gives the CR LF text again. It also means that no piece is empty, which the
        // tests on l[0] below rely on.
        std::istringstream s(texto);
        std::string l;
        while (std::getline(s, l)) lineas.push_back(l + "\n");
    }
    auto junta = [&](const std::vector<std::string>& v) {
        std::string t;
        for (const auto& l : v) t += l;
        return t;
    };
    // Without "z" a header-only read reads the whole file.
    {
        std::vector<std::string> v;
        for (const auto& l : lineas)
            if (l[0] != 'z') v.push_back(l);
        Escribe(Ruta("sin_z.rte"), junta(v));
        TRuta c;
        ASSERT_TRUE(Lee(c, Ruta("sin_z.rte"), error, true));
        EXPECT_EQ(c.Num_Balizas(), 3);
    }
    // "p" lines before any "W" line are ignored.
    {
        std::vector<std::string> p, resto;
        // Splits the lines into two lists, each keeping its own order, so that the vertices can be
        // moved as one block.
        for (const auto& l : lineas) (l[0] == 'p' ? p : resto).push_back(l);
        std::vector<std::string> v;
        for (const auto& l : resto) {
            // The whole block goes in just before the first "W" line. Clearing it keeps it from
            // being inserted again before the second and third.
            if (l[0] == 'W' && !p.empty()) {
                v.insert(v.end(), p.begin(), p.end());
                p.clear();
            }
            v.push_back(l);
        }
        Escribe(Ruta("p.rte"), junta(v));
        TRuta c;
        ASSERT_TRUE(Lee(c, Ruta("p.rte"), error)) << error.c_str();
        ASSERT_EQ(c.Num_Balizas(), 3);
        // The vertices are dropped, not kept for the first point that follows: even leg 0, which
        // had a geometry in the original file, has none.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c.GetBaliza(i)->polilinea, nullptr);
    }
    // A route without extents writes no "z" line.
    {
        TRuta vacia;
        ASSERT_TRUE(vacia.GravateComo(TStringNomFitx(Ruta("vacia.rte").c_str()), error, nullptr, nullptr));
        EXPECT_EQ(Texto(Ruta("vacia.rte")).find("\nz  "), std::string::npos);
    }
}

TEST_F(FicheroRuta, RefusedFilesAndNames) {
    Exige_Gpsbabel();
    Escribe(Ruta("r.gpx"),
            "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
            "<rte><name>R</name><rtept lat=\"40.0\" lon=\"1.0\"><name>A</name></rtept>"
            "<rtept lat=\"40.1\" lon=\"1.1\"><name>B</name></rtept></rte></gpx>\n");
    int estado = -1;
    Ejecuta("gpsbabel -r -i gpx -f '" + Ruta("r.gpx") + "' -o ozi -F '" + Ruta("ozi.rte") + "'", &estado);
    ASSERT_EQ(estado, 0);
    // rfind with position 0 can match only at the very start, so this proves that the file begins
    // with the OziExplorer mark before the reader is asked to refuse it.
    ASSERT_EQ(Texto(Ruta("ozi.rte")).rfind("OziExplorer", 0), 0u);
    TRuta r;
    DString error;
    EXPECT_FALSE(r.LeeEx(TStringNomFitx(Ruta("ozi.rte").c_str()), error, nullptr, false, nullptr));
    EXPECT_STREQ(error.c_str(), "Pocket version does not read ozi routes");
    EXPECT_EQ(r.Num_Balizas(), 0);

    // Emptied so that the next text can only come from the next call. This test never creates
    // x.trk, yet the message is about the format and not about a file that cannot be opened.
    error = "";
    EXPECT_FALSE(r.LeeEx(TStringNomFitx(Ruta("x.trk").c_str()), error, nullptr, false, nullptr));
    EXPECT_EQ(std::string(error.c_str()), "Unknown file format: " + Ruta("x.trk"));

    r.Anyade_Punto(Coord(40, 1), "A");
    // The mark of a route that came from an Ozi file is enough to block saving as .rte, even
    // though this route was built in memory.
    r.origen_ozi = 1;
    EXPECT_FALSE(r.GravateComo(TStringNomFitx(Ruta("y.rte").c_str()), error, nullptr, nullptr));
    EXPECT_STREQ(error.c_str(),
                 "QuorvGPS cannot save routes in the OZI original format. To save in QuorvGPS format, select 'Save "
                 "Route As'");
    // No GPX writer installed: a clear text.
    EXPECT_FALSE(r.GravateComo(TStringNomFitx(Ruta("y.gpx").c_str()), error, nullptr, nullptr));
    // origen_ozi is still 1 here, so for a .gpx name this text takes precedence over the Ozi one.
    EXPECT_EQ(std::string(error.c_str()), "GPX routes cannot be written here: " + Ruta("y.gpx"));
}

TEST_F(FicheroRuta, TaskRecords) {
    TTemps vuelo(2026, 12, 17, 0, 0, 0);
    // The task number fills exactly four places: a short one is padded with zeros on the left, a
    // long one keeps its first four digits, and an empty one becomes zeros.
    struct {
        const char* numero;
        const char* escrito;
    } const numeros[] = {{"7", "0007"}, {"12345", "1234"}, {"", "0000"}};
    for (const auto& n : numeros) {
        TRuta r;
        r.nombre.Set_nom_total("Task one");
        r.numero_tarea = n.numero;
        r.tiempo_declaracion = TTempsUTC(2026, 12, 16, 9, 5, 7);
        r.Anyade_Punto(Coord(-33.0, -70.0), "South west");
        DString t;
        r.Texto_C_IGC(t, vuelo);
        const std::string s = t.c_str();
        // After the C come the declaration date 161226 (day, month, year), its time 090507, the
        // flight date 171226, the four-digit number, and two digits for the points, 01 for this
        // single one. The name takes the rest of the line.
        EXPECT_EQ(s.substr(0, s.find("\r\n")), std::string("C161226090507171226") + n.escrito + "01Task one");
        // Degrees, minutes and thousandths of a minute without separators: 33 00 000 S, then 070
        // 00 000 W with three digits of degrees.
        EXPECT_NE(s.find("\r\nC3300000S07000000WSouth west\r\n"), std::string::npos) << s;

        TRuta l;
        std::istringstream in(s);
        std::string linea;
        bool primera = true;
        // The first line is read as the header and the others as points. getline leaves the CR on
        // each line, so the exact name comparisons below also check that the reader drops it.
        while (std::getline(in, linea)) {
            l.Lee_C_IGC(linea.c_str(), primera);
            primera = false;
        }
        // The number comes back as written, not as given: "7" returns as "0007".
        EXPECT_STREQ(l.numero_tarea.c_str(), n.escrito);
        EXPECT_STREQ(l.nombre.nom_total(), "Task one");
        EXPECT_EQ(l.tiempo_declaracion.anyo, 2026);
        EXPECT_EQ(l.tiempo_declaracion.hora, 9);
        ASSERT_EQ(l.Num_Balizas(), 1);
        EXPECT_NEAR(l.GetBaliza(0)->coord.Lat_Grados(), -33.0, 1e-5);
        EXPECT_NEAR(l.GetBaliza(0)->coord.Lon_Grados(), -70.0, 1e-5);
        EXPECT_STREQ(l.GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "South west");
        EXPECT_FALSE(l.Modificado());
    }
    // The 0°/0° placeholder is skipped; short lines give empty fields.
    TRuta r;
    // This line ends before the number field, so the number stays empty.
    r.Lee_C_IGC("C1612", true);
    EXPECT_TRUE(r.numero_tarea.IsEmpty());
    r.Lee_C_IGC("C0000000N00000000ETAKEOFF", false);
    // A point needs 18 characters: the C, 8 for the latitude and 9 for the longitude. This line
    // lacks the last digit and the E or W, so it adds nothing; the next one is complete but
    // nameless and gives the only point.
    r.Lee_C_IGC("C4500000N0060000", false);
    r.Lee_C_IGC("C4500000N00600000E", false);
    ASSERT_EQ(r.Num_Balizas(), 1);
    EXPECT_TRUE(r.GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).IsEmpty());
}

TEST_F(FicheroRuta, AFlightLogsTaskIsARouteItOwns) {
    TVolGPS v;
    v.Inserta_Punt(Punto(-33.4, -70.5, 900, TTempsUTC(2026, 12, 18, 14, 0, 0).Segundos1970()), -1, false);
    DString out;
    // Without a task there is nothing to write, and the call says so by returning false.
    EXPECT_FALSE(Tarea_Escribe_C_IGC(v, out));
    const char* lineas[] = {"C171226101530000000000302Andes", "C3330000S07015000WTP1", "C3345000S07030000WTP2"};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Tarea_Lee_C_IGC(v, lineas[i], i == 0));
    ASSERT_NE(v.Tarea, nullptr);
    // The log holds its task through a more general type, so the kind is checked before the casts
    // to TRuta.
    ASSERT_EQ(v.Tarea->Tipo_Obj(), TOG_Ruta);
    EXPECT_EQ(static_cast<TRuta*>(v.Tarea)->Num_Balizas(), 2);
    ASSERT_TRUE(Tarea_Escribe_C_IGC(v, out));
    // Dated by the flight's first point.
    EXPECT_EQ(std::string(out.c_str()).substr(0, 32), "C1712261015301812260003" "02Andes\r\n");
    // A second log's first C line starts a new task.
    EXPECT_TRUE(Tarea_Lee_C_IGC(v, "C171226101530000000000100Other", true));
    // The two points of the first task are gone. The task is fetched through v again, because the
    // earlier object may have been replaced.
    EXPECT_EQ(static_cast<TRuta*>(v.Tarea)->Num_Balizas(), 0);
}

TEST_F(FicheroRuta, GpsbabelReadsOurTaskAndWritesOneWeRead) {
    Exige_Gpsbabel();
    TRuta r;
    r.nombre.Set_nom_total("Andes");
    r.numero_tarea = "3";
    r.tiempo_declaracion = TTempsUTC(2026, 12, 17, 10, 15, 30);
    const struct {
        double lat, lon;
        const char* nombre;
    } puntos[] = {{-33.41234, -70.54321, "TAKEOFF"}, {-33.5, -70.25, "TP1"}, {-33.75, -70.5, "TP2"},
                  {-33.25, -70.75, "TP3"}, {-33.41, -70.54, "LANDING"}};
    for (const auto& p : puntos) r.Anyade_Punto(Coord(p.lat, p.lon), p.nombre);
    TFicheroKVX f;
    const std::string igc = Ruta("tarea.igc");
    ASSERT_TRUE(f.Abre(igc.c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
    // The smallest heading used here: a recorder line and the flight date. The size passed below
    // leaves out the closing zero of the string, which must not reach the file.
    const char cab[] = "AXXX001\r\nHFDTE171226\r\n";
    f.GuardaBytes(cab, static_cast<int>(sizeof cab - 1));
    ASSERT_TRUE(r.Escribe_C_IGC(f, TTemps(2026, 12, 17, 0, 0, 0)));
    // Closed before gpsbabel opens it, so that everything written is in the file.
    f.Cierra();
    int estado = -1;
    // "-F -" sends the table to standard output, which Ejecuta returns as text.
    const std::string csv = Ejecuta("gpsbabel -r -i igc -f '" + igc + "' -o unicsv -F -", &estado);
    ASSERT_EQ(estado, 0) << csv;
    // Every row gpsbabel lists is one of our points: its position and our name as its description.
    std::istringstream s(csv);
    std::string linea;
    // Skips the row of column titles, which would not match the pattern.
    std::getline(s, linea);
    int filas = 0;
    // The groups are latitude, longitude and the second quoted field, the description. The first
    // quoted field is matched but not captured.
    const std::regex fila(R"re(^\d+,(-?[0-9.]+),(-?[0-9.]+),"[^"]*","([^"]*)".*)re");
    while (std::getline(s, linea)) {
        // The dot in the pattern does not match a CR, so one left at the end would make the whole
        // row fail.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(linea, m, fila)) << linea;
        bool hallado = false;
        for (const auto& p : puntos) {
            if (m[3].str() != p.nombre) continue;
            hallado = true;
            // The records hold thousandths of a minute, so rounding costs up to 0.0005 / 60, about
            // 0.0000083 degrees. For example, 33.41234 is 33 degrees 24.7404 minutes, stored as
            // 24.740, which is 33.412333. The tolerance leaves room for that and little more.
            EXPECT_NEAR(std::stod(m[1].str()), p.lat, 1e-5) << linea;
            EXPECT_NEAR(std::stod(m[2].str()), p.lon, 1e-5) << linea;
        }
        EXPECT_TRUE(hallado) << linea;
        ++filas;
    }
    // The loop checks only the rows that are there, so an empty table would pass without this
    // lower bound.
    EXPECT_GE(filas, 3) << csv;

    // A GPX route that gpsbabel writes as a task.
    Escribe(Ruta("r.gpx"),
            "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
            "<rte><name>TASK</name><rtept lat=\"-33.5\" lon=\"-70.25\"><name>TP1</name></rtept>"
            "<rtept lat=\"-33.75\" lon=\"-70.5\"><name>TP2</name></rtept>"
            "<rtept lat=\"-33.25\" lon=\"-70.75\"><name>TP3</name></rtept></rte></gpx>\n");
    Ejecuta("gpsbabel -r -i gpx -f '" + Ruta("r.gpx") + "' -o igc -F '" + Ruta("b.igc") + "'", &estado);
    ASSERT_EQ(estado, 0);
    std::istringstream b(Texto(Ruta("b.igc")));
    TRuta t;
    bool primera = true;
    while (std::getline(b, linea)) {
        // Only the C records go to the reader. The flag is cleared after the first of them, not
        // after the first line of the file, because other records come before the task.
        if (linea.empty() || linea[0] != 'C') continue;
        t.Lee_C_IGC(linea.c_str(), primera);
        primera = false;
    }
    // gpsbabel repeats the first and the last point.
    const char* nombres[] = {"TP1", "TP1", "TP2", "TP3", "TP3"};
    const double lats[] = {-33.5, -33.5, -33.75, -33.25, -33.25};
    // Three points plus the two repeated ones. A wrong count stops the test here, before the loop
    // asks for points by index.
    ASSERT_EQ(t.Num_Balizas(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(t.GetBaliza(i)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), nombres[i]);
        EXPECT_NEAR(t.GetBaliza(i)->coord.Lat_Grados(), lats[i], 1e-5);
    }
}

}  // namespace
