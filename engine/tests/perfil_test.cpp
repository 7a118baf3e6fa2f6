// Workspace files: the version-10 round trip with the application macro and relative names, the
// older versions the reader still takes, and the files it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "engine/perfil/cjto_fitx_perfil.h"
#include "engine/tests/prueba_engine.h"
#include "geodesy/datums.h"

namespace {

// Exercises saving and loading of workspace files inside a test folder. Guarda turns a filled
// object into text that is compared piece by piece, and Lee loads that file into a second object
// to show what survives. Hand-written texts go straight to Lee for the older versions and the
// refusals. The fixture points the application folder at "app" before each test, since both
// directions of the name macro depend on that shared static setting, and clears it afterwards.
class Perfil : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Config_Memoria_Vacia();
        Carga_Datums_Prueba();
        // The quotes keep a folder name with spaces as one argument, and -p creates "app" and "ws"
        // on the way. Escribe puts files into these folders later.
        ASSERT_EQ(std::system(("mkdir -p '" + Ruta("app/maps") + "' '" + Ruta("ws/data") + "'").c_str()), 0);
        TStringNomFitx::Set_this_Path_Main_App(Ruta("app").c_str());
    }
    void TearDown() override {
        // The path is static and outlives the fixture object, so it would otherwise carry over
        // into the next test.
        TStringNomFitx::Set_this_Path_Main_App("");
        CarpetaPrueba::TearDown();
    }
    // Reads a workspace written as the text given, lines joined by "\r\n".
    bool Lee_Texto(TCjtoFitxPerfil& p, const std::string& texto, DString& error,
                   const char* nombre = "t.cjt") {
        // The caller's text must already contain its line ends. Calls with the default name
        // overwrite the same t.cjt, and relative names in it resolve against that file's folder.
        Escribe(Ruta(nombre), texto);
        return p.Lee(TStringNomFitx(Ruta(nombre).c_str()), error);
    }
    // Longitude comes first, in degrees. The height is not set here; a test that needs one assigns
    // altura itself.
    static TPuntoCoord Punto(double lon, double lat) {
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(lon, lat));
        return c;
    }
};

std::string Nombre(const TStringNomFitx& n) {
    return n.nom_total();
}

TEST_F(Perfil, AVersion10RoundTripKeepsEveryItemWithTheMacroAndRelativeNames) {
    // Only the files written here exist. gone.imp and deleted.trk, added below, are left out on
    // purpose so that Guarda has something to drop.
    Escribe(Ruta("app/maps/base.imp"), "x");
    Escribe(Ruta("ws/data/walk.trk"), "x");
    Escribe(Ruta("ws/sea.wpt"), "x");
    Escribe(Ruta("ws/hill.cdem"), "x");
    Escribe(Ruta("ws/way.rte"), "x");

    TCjtoFitxPerfil p;
    for (const char* m : {"app/maps/base.imp", "gone.imp"})
        p.mapas.Inserta(new TFitxPerfil{DString(Ruta(m).c_str())});
    p.mapas.Inserta(new TFitxPerfil{DString("http://tiles.example/{z}.png")});
    p.tracks.Inserta(new TStringNomFitx(Ruta("ws/data/walk.trk").c_str()));
    p.tracks.Inserta(new TStringNomFitx(Ruta("ws/deleted.trk").c_str()));
    p.balizas.Inserta(new TStringNomFitx(Ruta("ws/sea.wpt").c_str()));
    p.relieves.Inserta(new TStringNomFitx(Ruta("ws/hill.cdem").c_str()));
    p.rutas.Inserta(new TStringNomFitx(Ruta("ws/way.rte").c_str()));
    p.rect_vista.Set_Esquinas(Punto(2.10, 41.30), Punto(2.25, 41.45));
    // A mode other than 0 makes Guarda write the two values after it, with three decimals, so 1.25
    // and -7.5 come back unchanged.
    p.modo_vista = 3;
    p.valor_vista1 = 1.25f;
    p.valor_vista2 = -7.5f;
    p.pos_vista1 = Punto(2.17, 41.38);
    p.pos_vista1.altura = 12.5f;
    p.pos_vista2 = Punto(2.18, 41.39);
    // texto_a stays unset: it is saved as VOID and has to load as empty, not as the word VOID.
    p.texto_b = "kept B";
    p.lista_e.Inserta(new DString("e1"));
    p.lista_f.Inserta(new DString("f1"));

    DString error;
    const TStringNomFitx fichero(Ruta("ws/trip.CJT").c_str());
    ASSERT_TRUE(p.Guarda(fichero, error)) << error.c_str();
    EXPECT_EQ(Nombre(p.path), Ruta("ws/trip.CJT"));
    // The missing map and track are gone from the content too; the web map stays unchecked.
    EXPECT_EQ(p.mapas.Num_Elem(), 2);
    EXPECT_EQ(p.tracks.Num_Elem(), 1);

    const std::string texto = Contenido(Ruta("ws/trip.CJT"));
    const std::string esperado_inicio = "VOID\r\n1\r\ndata/walk.trk\r\n1\r\nhill.cdem\r\n10\r\n";
    EXPECT_EQ(texto.substr(0, esperado_inicio.size()), esperado_inicio);
    // The map under the application folder gets the macro, while the web address is kept as it is.
    // The count of 2 excludes gone.imp, which stood between them.
    EXPECT_NE(texto.find("\r\n2\r\n$(QuorvGPSApp)/maps/base.imp\r\nhttp://tiles.example/{z}.png\r\n"),
              std::string::npos)
        << texto;
    EXPECT_NE(
        texto.find(
            "\r\nVOID\r\nkept B\r\n1\r\nsea.wpt\r\nVOID\r\n1\r\ne1\r\nVOID\r\n3\r\n1.250\r\n-7.500\r\n"),
        std::string::npos)
        << texto;
    // Seven characters are "1", "f1" and two line ends, so list F must be the very last thing in
    // the file.
    EXPECT_EQ(texto.substr(texto.size() - 7), "1\r\nf1\r\n");

    TCjtoFitxPerfil q;
    ASSERT_TRUE(q.Lee(fichero, error)) << error.c_str();
    ASSERT_EQ(q.mapas.Num_Elem(), 2);
    EXPECT_STREQ(q.mapas[0].nombre.c_str(), Ruta("app/maps/base.imp").c_str());
    EXPECT_STREQ(q.mapas[1].nombre.c_str(), "http://tiles.example/{z}.png");
    ASSERT_EQ(q.tracks.Num_Elem(), 1);
    EXPECT_EQ(Nombre(q.tracks[0]), Ruta("ws/data/walk.trk"));
    ASSERT_EQ(q.balizas.Num_Elem(), 1);
    EXPECT_EQ(Nombre(q.balizas[0]), Ruta("ws/sea.wpt"));
    EXPECT_EQ(Nombre(q.relieves[0]), Ruta("ws/hill.cdem"));
    EXPECT_EQ(Nombre(q.rutas[0]), Ruta("ws/way.rte"));
    ASSERT_TRUE(q.rect_vista_valido);
    TPuntoCoord a, b;
    ASSERT_TRUE(TPuntoCoordE::CoordE_a_Coord(q.rect_vista.minimo, a, -1));
    ASSERT_TRUE(TPuntoCoordE::CoordE_a_Coord(q.rect_vista.maximo, b, -1));
    // Whole metres in the file.
    EXPECT_NEAR(a.Lon_Grados(), 2.10, 2e-5);
    // At this latitude 2e-5 degrees is about 2.2 m north-south and 1.7 m east-west, which leaves
    // room for the rounding to metres.
    EXPECT_NEAR(a.Lat_Grados(), 41.30, 2e-5);
    EXPECT_NEAR(b.Lon_Grados(), 2.25, 2e-5);
    EXPECT_NEAR(b.Lat_Grados(), 41.45, 2e-5);
    EXPECT_EQ(q.modo_vista, 3);
    EXPECT_FLOAT_EQ(q.valor_vista1, 1.25f);
    EXPECT_FLOAT_EQ(q.valor_vista2, -7.5f);
    EXPECT_NEAR(q.pos_vista1.Lon_Grados(), 2.17, 2e-5);
    EXPECT_FLOAT_EQ(q.pos_vista1.altura, 12.5f);
    EXPECT_NEAR(q.pos_vista2.Lat_Grados(), 41.39, 2e-5);
    EXPECT_TRUE(q.texto_a.IsEmpty());
    EXPECT_STREQ(q.texto_b.c_str(), "kept B");
    ASSERT_EQ(q.lista_e.Num_Elem(), 1);
    EXPECT_STREQ(q.lista_e[0].c_str(), "e1");
    ASSERT_EQ(q.lista_f.Num_Elem(), 1);
    EXPECT_STREQ(q.lista_f[0].c_str(), "f1");
}

// With mode 0 the values and positions that follow a mode are left out, so the last two zeros are
// the mode and the count of list F.
TEST_F(Perfil, WithoutAViewModeItem13IsZeroAndOnlyListFFollows) {
    TCjtoFitxPerfil p;
    DString error;
    ASSERT_TRUE(p.Guarda(TStringNomFitx(Ruta("e.prf").c_str()), error)) << error.c_str();
    // Empty corners are written as zeros with an empty zone line.
    EXPECT_EQ(Contenido(Ruta("e.prf")),
              "VOID\r\n0\r\n0\r\n10\r\n0\r\n0\r\n\r\n0\r\n0\r\n\r\n0\r\n0\r\nVOID\r\nVOID\r\n0\r\nVOID\r\n0\r"
              "\nVOID\r\n0\r\n0\r\n");
    TCjtoFitxPerfil q;
    ASSERT_TRUE(q.Lee(TStringNomFitx(Ruta("e.prf").c_str()), error)) << error.c_str();
    // Zero corners with an empty zone load without an error, but must not pass for a real
    // rectangle.
    EXPECT_FALSE(q.rect_vista_valido);
    EXPECT_EQ(q.mapas.Num_Elem(), 0);
}

TEST_F(Perfil, OlderVersionsReadWhatTheyHold) {
    Escribe(Ruta("old.trk"), "x");
    struct Caso {
        const char* nombre;
        std::string texto;
        int mapas, balizas, rutas;
        bool rect;
    };
    // Two corners of three lines each: easting, northing and zone.
    const std::string rect = "430000\r\n4574000\r\n31T\r\n440000\r\n4584000\r\n31T\r\n";
    // The counts are of entries kept, not of those announced: "v3" announces 2 maps, but the
    // second line is empty, so 1 remains. A first line other than VOID counts as a map, as in
    // "short".
    const Caso casos[] = {
        // Ends right after the elevation models: the first map line, tracks and elevation models.
        {"short", "first.imp\r\n1\r\nold.trk\r\n1\r\n\r\n", 1, 0, 0, false},
        // Version 3: routes and maps, no waypoint files.
        {"v3", "VOID\r\n0\r\n0\r\n3\r\n" + rect + "1\r\nr.rte\r\n2\r\na.imp\r\n\r\n", 1, 0, 1, true},
        // Version 5: one waypoint-file line instead of a list, then the discarded empty text.
        {"v5", "VOID\r\n0\r\n0\r\n5\r\n" + rect + "0\r\n0\r\nVOID\r\nVOID\r\nw.wpt\r\nVOID\r\n", 0, 1, 0,
         true},
        // A zone of 61 leaves the rectangle not valid; the rest loads.
        {"zone61",
         "VOID\r\n0\r\n0\r\n3\r\n430000\r\n4574000\r\n61T\r\n440000\r\n4584000\r\n31T\r\n0\r\n1\r\nm.imp\r\n",
         1, 0, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TCjtoFitxPerfil p;
        DString error;
        ASSERT_TRUE(Lee_Texto(p, c.texto, error)) << error.c_str();
        EXPECT_EQ(p.mapas.Num_Elem(), c.mapas);
        EXPECT_EQ(p.balizas.Num_Elem(), c.balizas);
        EXPECT_EQ(p.rutas.Num_Elem(), c.rutas);
        EXPECT_EQ(p.rect_vista_valido, c.rect);
    }
    // The loop compares only counts, so the first case is read again to look at the names
    // themselves.
    TCjtoFitxPerfil p;
    DString error;
    ASSERT_TRUE(Lee_Texto(p, casos[0].texto, error));
    EXPECT_STREQ(p.mapas[0].nombre.c_str(), "first.imp");
    // A track kept relative becomes the file beside the workspace; the empty elevation line stays.
    ASSERT_EQ(p.tracks.Num_Elem(), 1);
    EXPECT_EQ(Nombre(p.tracks[0]), Ruta("old.trk"));
    ASSERT_EQ(p.relieves.Num_Elem(), 1);
    // An empty name must stay empty and not be joined to the workspace folder.
    EXPECT_TRUE(p.relieves[0].IsEmpty());
}

TEST_F(Perfil, RefusedFilesSayWhy) {
    struct Caso {
        const char* nombre;
        const char* fichero;
        std::string texto;
        const char* error;
    };
    // The table below keeps only a pointer into this string, so it has to live as long as the
    // table.
    const std::string version = Texto_Idioma(SECCION_DUVIDAZI, 49).c_str();
    const Caso casos[] = {
        {"extension", "w.txt", "VOID\r\n0\r\n0\r\n10\r\n", "Unknown file format: "},
        {"version 11", "w.cjt", "VOID\r\n0\r\n0\r\n11\r\n", version.c_str()},
        // A count far beyond the lines left is refused before anything is reserved.
        {"count 2^31", "w.cjt", "VOID\r\n2147483648\r\na.trk\r\n", "Wrong list size 2147483648 in line 2"},
        {"negative count", "w.cjt", "VOID\r\n0\r\n-3\r\n", "Wrong list size -3 in line 3"},
        {"missing file", "none.cjt", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TCjtoFitxPerfil p;
        DString error;
        // The case without text writes no file, which leaves none.cjt missing for Lee.
        if (!c.texto.empty()) Escribe(Ruta(c.fichero), c.texto);
        EXPECT_FALSE(p.Lee(TStringNomFitx(Ruta(c.fichero).c_str()), error));
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_NE(std::string(error.c_str()).find(c.error), std::string::npos) << error.c_str();
    }
    // Saving applies an extension check too: the object is empty and valid to save, as the .prf
    // test shows, so only the name can cause the refusal.
    TCjtoFitxPerfil p;
    DString error;
    EXPECT_FALSE(p.Guarda(TStringNomFitx(Ruta("w.gpx").c_str()), error));
    EXPECT_NE(std::string(error.c_str()).find("Unknown file format: "), std::string::npos);
}

}  // namespace
