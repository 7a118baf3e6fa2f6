// OziExplorer PLT tracks (read only) and the records of the binary track format over a memory file.
#include "base/files/fichero_kvx_datos.h"
#include "elements/model/fichero_stream_elemento.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

using PLT = TracksPrueba;
using BTRK = TracksPrueba;

// Builds a header whose values the tests look for in the track: width 3, colour 255, the
// description and fill colour 8421376. It ends in a line end, so point lines are appended straight
// after it. The 100 is more than the number of points any test adds, so a read that insisted on
// that count would fail.
std::string Cabecera_PLT(const char* version) {
    return std::string("OziExplorer Track Point File Version ") + version +
           "\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n0,3,255,morning "
           "flight,0,1,2,8421376\r\n100\r\n";
}

}  // namespace

// A row's line is written as the second point of a small file, read through LeeEx, and checked as
// Puntos[1].
TEST_F(PLT, Points) {
    struct {
        const char* version;
        const char* linea;
        // Metres, while the file gives feet: 300 x 0.3048 = 91.44. The -1500 row is -457.2 m,
        // under the limit, so it reads as no altitude.
        float altura;
        // The third column set to 1 starts a new segment, so the point is not joined to the one
        // before. The 1.0 row also has a 1 there but expects a joined point, as that version
        // ignores the column.
        bool continua;
    } casos[] = {
        {"2.0", "41.5, 2.1, 1, 300, 45000.5, 15-Mar-23, 10:00:00", 91.44f, false},
        {"2.0", "41.5,2.1,0,-777", kSinAltitud, true},   // -777 ft: the format's "no altitude"
        {"2.0", "41.5,2.1,0,-1500", kSinAltitud, true},  // below -300 m
        {"2.0", "41.5,2.1", kSinAltitud, true},
        {"1.0", "41.5,2.1,1,300", kSinAltitud, true},  // version 1.0 reads neither
    };
    for (const auto& c : casos) {
        const std::string f = Ruta("a.plt");
        // A joined point first: a track of separate points only is drawn as one line.
        Escribe(f, Cabecera_PLT(c.version) + "41.4,2.1,0,10\r\n" + c.linea + "\r\n");
        TVolGPS v;
        DString error;
        ASSERT_TRUE(v.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, false, nullptr)) << error.c_str();
        ASSERT_EQ(v.Puntos.Num_Elem(), 2) << c.linea;
        EXPECT_NEAR(v.Puntos[1].coord.altura, c.altura, 0.01) << c.linea;
        EXPECT_EQ(v.Puntos[1].Continua(), c.continua) << c.linea;
        EXPECT_NEAR(v.Puntos[1].coord.Lat_Grados(), 41.5, 1e-6);
        EXPECT_NEAR(v.Puntos[1].coord.Lon_Grados(), 2.1, 1e-6);
        EXPECT_EQ(v.Grosor, 3);
        EXPECT_EQ(v.Color.Palabra(), 255u);
        EXPECT_STREQ(v.Descripcion.c_str(), "morning flight");
        EXPECT_EQ(v.Color_Relleno_PLT, 8421376);
    }
}

TEST_F(PLT, CountsEndsAndErrors) {
    DString error;
    const std::string f = Ruta("b.plt");
    // The count line says 100; three lines, then an empty line ends the points.
    Escribe(f,
            Cabecera_PLT("2.0") + "41.5,2.1,0,10\r\n41.6,2.1,0,10\r\n41.7,2.1,0,10\r\n\r\n41.8,2.1,0,10\r\n");
    TVolGPS v;
    ASSERT_TRUE(v.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, false, nullptr));
    EXPECT_EQ(v.Puntos.Num_Elem(), 3);
    // A bad line fails the read, keeping the points before it.
    Escribe(f, Cabecera_PLT("2.0") + "41.5,2.1,0,10\r\njunk\r\n41.7,2.1,0,10\r\n");
    TVolGPS w;
    EXPECT_FALSE(w.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, false, nullptr));
    EXPECT_STREQ(error.c_str(), "Error reading coordinates");
    EXPECT_EQ(w.Puntos.Num_Elem(), 1);
    // An unknown datum.
    Escribe(f, "OziExplorer Track Point File Version 2.0\r\nMars 2000\r\n");
    TVolGPS x;
    EXPECT_FALSE(x.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, false, nullptr));
    // The datum name from the file's second line is appended to the message with nothing between
    // them.
    EXPECT_STREQ(error.c_str(), "DuvidAZI 56Mars 2000");
    // Saving as PLT writes nothing and fails without a message.
    const std::string g = Ruta("c.plt");
    // The failed read above left its message here; without clearing it the check for an empty
    // error could not tell whether the save had added one.
    error = "";
    EXPECT_FALSE(v.GravateComo(TStringNomFitx(g.c_str()), error, nullptr, nullptr));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_TRUE(Contenido(g).empty());
}

// Writes the records to memory and reads them back with no container around them, so the test sets
// the stream's type and version by hand on both sides. The two must agree, because the version
// decides whether categories are in the data.
TEST_F(BTRK, RecordsOverAMemoryFile) {
    for (int version : {8, 9}) {
        TVolGPS v;
        v.Color = TColorIG(1, 2, 3, 0);
        v.Grosor = 5;
        v.Categorias.Elem(2)->valor = 4;
        Llena(v, {Punto(41.5, 2.1, 100, 1678874400.5), Punto(41.6, 2.2, kSinAltitud, 1678874410)});
        TFicheroKVXdatos m(ABRE_ESCRITURA | ABRE_BINARIO, 1000);
        TFicheroStreamElementoGPS s(m);
        s.tipo = kStreamBinario;
        s.version = version;
        ASSERT_TRUE(v.Escribe_Registros_BTRK(s));
        char* datos = nullptr;
        int n = 0;
        // The buffer passes to the test, which frees it with delete[] once the reader is done with
        // it. Its size is 5 + 42 = 47 bytes for version 8 and 47 + 19 = 66 for version 9.
        datos = m.Cierra_Retornando_Ptr(n);
        // Two points of 21 bytes; the track record 5 bytes, plus 4 + 3 x 5 for the categories.
        EXPECT_EQ(n, 5 + (version >= 9 ? 19 : 0) + 2 * 21) << version;

        TFicheroKVXdatos l(ABRE_LECTURA | ABRE_BINARIO, datos, n);
        TFicheroStreamElementoGPS e(l);
        e.tipo = kStreamBinario;
        e.version = version;
        TVolGPS r;
        ASSERT_TRUE(r.Lee_Registros_BTRK(e, false));
        EXPECT_EQ(r.Color, TColorIG(1, 2, 3, 0));
        EXPECT_EQ(r.Grosor, 5);
        // Version 8 carries no categories, so the new track keeps its initial -1 instead of the 4
        // that was written.
        EXPECT_EQ(r.Categorias.Elem(2)->valor, version >= 9 ? 4 : -1);
        ASSERT_EQ(r.Puntos.Num_Elem(), 2);
        EXPECT_EQ(r.Puntos[0].coord, v.Puntos[0].coord);
        EXPECT_DOUBLE_EQ(r.Puntos[0].tiempo, 1678874400.5);
        EXPECT_LT(r.Puntos[1].coord.altura, -1000);
        delete[] datos;
    }
    // Version 9 with more categories than the track has: read and dropped, points follow; no
    // point records at all is a track without points.
    TFicheroKVXdatos m(ABRE_ESCRITURA | ABRE_BINARIO, 100);
    // Laid out by hand: four bytes of colour, one of width, then the category count, 5, where the
    // track holds 3.
    m << static_cast<int32_t>(0xFF) << static_cast<unsigned char>(2) << static_cast<int32_t>(5);
    // A category takes five bytes, a 32-bit number and a one-byte value. The third pair is 403
    // with value 2, which is what Elem(2) must hold afterwards.
    for (int i = 0; i < 5; ++i) m << static_cast<int32_t>(401 + i) << static_cast<char>(i);
    char* datos = nullptr;
    int n = 0;
    datos = m.Cierra_Retornando_Ptr(n);
    TFicheroKVXdatos l(ABRE_LECTURA | ABRE_BINARIO, datos, n);
    TFicheroStreamElementoGPS e(l);
    e.tipo = kStreamBinario;
    e.version = 9;
    TVolGPS r;
    ASSERT_TRUE(r.Lee_Registros_BTRK(e, false));
    EXPECT_EQ(r.Puntos.Num_Elem(), 0);
    EXPECT_EQ(r.Categorias.Num_Elem(), 3);
    EXPECT_EQ(r.Categorias.Elem(2)->valor, 2);
    delete[] datos;
    // A count beyond the stream is damage.
    TFicheroKVXdatos d(ABRE_LECTURA | ABRE_BINARIO, "\xFF\0\0\0\x02\xFF\xFF\xFF\x7F", 9);
    TFicheroStreamElementoGPS ed(d);
    ed.tipo = kStreamBinario;
    ed.version = 9;
    TVolGPS x;
    // After colour and width, the last four bytes give a count of 0x7FFFFFFF, low byte first, and
    // the data ends there. The length 9 is passed explicitly because the literal contains zero
    // bytes.
    EXPECT_FALSE(x.Lee_Registros_BTRK(ed, false));
}

TEST_F(BTRK, FilesRoundTripInTheBinaryContainer) {
    TVolGPS v;
    v.Color = TColorIG(10, 20, 30, 0);
    v.Grosor = 3;
    v.Categorias.Elem(1)->valor = 7;
    for (int i = 0; i < 5000; ++i) v.Inserta_Punt(Punto(41.5 + i * 1e-4, 2.1 - i * 1e-4, 100 + i, 1678874400.0 + i), -1, false);
    v.Recalcula();
    // Only this point gets a note, so the checks on points 2 and 1 below show that it returns to
    // its own point and not to a neighbour.
    v.Puntos[2].Set_Nota("", "a note");
    DString error;
    const std::string f = Ruta("a.btrk");
    ASSERT_TRUE(v.GravateComo(TStringNomFitx(f.c_str()), error, nullptr, nullptr)) << error.c_str();
    // Many points: more than one block.
    const std::string bytes = Contenido(f);
    // The format name starts at the third byte of the file.
    ASSERT_EQ(bytes.substr(2, 13), "QuorvGPS.BWPT");

    TVolGPS r;
    ASSERT_TRUE(r.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, false, nullptr)) << error.c_str();
    EXPECT_EQ(r.Color, TColorIG(10, 20, 30, 0));
    EXPECT_EQ(r.Grosor, 3);
    EXPECT_EQ(r.Categorias.Elem(1)->valor, 7);
    ASSERT_EQ(r.Puntos.Num_Elem(), 5000);
    for (int i : {0, 1, 2, 4999}) {
        EXPECT_EQ(r.Puntos[i].coord, v.Puntos[i].coord) << i;
        EXPECT_FLOAT_EQ(r.Puntos[i].coord.altura, v.Puntos[i].coord.altura) << i;
        EXPECT_DOUBLE_EQ(r.Puntos[i].tiempo, v.Puntos[i].tiempo) << i;
    }
    EXPECT_TRUE(r.Puntos[2].Tiene_Nota());
    EXPECT_FALSE(r.Puntos[1].Tiene_Nota());

    // With the last argument true, the track's own data is read, here its width, but no points.
    TVolGPS c;
    ASSERT_TRUE(c.Lee_BTRK(TStringNomFitx(f.c_str()), error, nullptr, true)) << error.c_str();
    EXPECT_EQ(c.Puntos.Num_Elem(), 0);
    EXPECT_EQ(c.Grosor, 3);

    // A damaged last block fails the read and keeps the points of the blocks before it.
    std::string roto = bytes;
    // XOR with a nonzero value always changes the byte, whatever it held.
    roto[roto.size() - 10] ^= 0x55;
    const std::string g = Ruta("b.btrk");
    Escribe(g, roto);
    TVolGPS d;
    EXPECT_FALSE(d.LeeEx(TStringNomFitx(g.c_str()), error, nullptr, false, nullptr));
    EXPECT_STREQ(error.c_str(), "Error reading BWPT file");
    // The bounds are loose on purpose: how many points survive depends on the block size, which
    // this test does not fix.
    EXPECT_GT(d.Puntos.Num_Elem(), 0);
    EXPECT_LT(d.Puntos.Num_Elem(), 5000);
}

TEST_F(BTRK, FilesWaitForTheContainer) {
    // Takes the container away, so that saving and reading must both fail with a message that
    // names the path.
    Set_Ficheros_BTRK(nullptr);
    TVolGPS v;
    Llena(v, {Punto(41.5, 2.1, 100, 1678874400)});
    DString error;
    const std::string f = Ruta("a.btrk");
    EXPECT_FALSE(v.GravateComo(TStringNomFitx(f.c_str()), error, nullptr, nullptr));
    EXPECT_EQ(std::string(error.c_str()), "BTRK files cannot be written here: " + f);
    EXPECT_TRUE(Contenido(f).empty());
    TVolGPS r;
    // Nothing was saved under this name, yet the error expected is the one about the container,
    // not one about an absent file.
    EXPECT_FALSE(r.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, false, nullptr));
    EXPECT_EQ(std::string(error.c_str()), "BTRK files cannot be read here: " + f);
}
