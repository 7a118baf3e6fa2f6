// The own calibration text: the reader's cases, "File" chains, the older line form, and the writer
// against a golden file and read back.
#include <cmath>

#include "maps/mapa/tests/prueba_mapa.h"
#include "tools/demo_maps/escritor_rmap.h"

namespace {

// These tests write small calibration files, load them through Lee into a fresh TMapa, and check
// either the map's values or the exact error text. Most inputs start from this template, whose
// three %s slots end the header, map and calibration sections, so a test adds lines without
// repeating the rest. Its two tie points lie 200 x 100 pixels and 2000 x 1000 m apart, so a pixel
// is 10 m and northing falls as the row grows. The last tests run the writer, against a stored
// text and through the reader again.
const char kBase[] =
    "QuorvGPS MAP File\r\n<Header>\r\nProjection=0,UTM,31,N,\r\nCoordinates=0\r\nDatum=WGS "
    "84\r\n%s</Header>\r\n"
    "<Map>\r\nBitmap=a.png\r\nBitmapWidth=200\r\nBitmapHeight=100\r\n%s</Map>\r\n<Calibration>\r\n"
    "P0=0,0,31T,430000,4600000\r\nP1=200,100,31T,432000,4599000\r\n%s</Calibration>\r\n";

// Fills the template's slots; an argument left out adds nothing. Added lines need their own \r\n,
// because a closing tag follows each slot directly. The result is cut at 2047 characters, so long
// additions need a larger buffer.
std::string Texto(const char* cabecera = "", const char* mapa = "", const char* calibracion = "") {
    char t[2048];
    std::snprintf(t, sizeof t, kBase, cabecera, mapa, calibracion);
    return t;
}

// Changes the first occurrence only. A pattern that is not found fails the test and returns the
// text unchanged, so an edit to the template cannot quietly turn a case into the plain one.
std::string Reemplaza(std::string s, const std::string& a, const std::string& b) {
    size_t k = s.find(a);
    EXPECT_NE(k, std::string::npos) << a;
    if (k != std::string::npos) s.replace(k, a.size(), b);
    return s;
}

}  // namespace

class Imp : public MapaPrueba {};

TEST_F(Imp, TheReadersCases) {
    struct Caso {
        const char* nombre;
        std::string texto;
        bool ok;
        std::string error;  // the text, or its beginning when it ends in "*"
    };
    // The same language text follows "m2 " here and "m1 " in the older line form, so the prefix
    // tells the two version checks apart.
    const std::string dv49 = Texto_Idioma("DuvidAZI", 49).c_str();
    // Each case differs from the plain text in one place. The blank line after </Header> hides the
    // map section, hence the complaint about the image. Versions 2.38 and 2.39 sit on either side
    // of the accepted limit. The short point has four fields where the template's points have
    // five.
    const Caso casos[] = {
        {"plain", Texto(), true, ""},
        {"a blank line ends the reading", Reemplaza(Texto(), "</Header>\r\n", "</Header>\r\n\r\n"), false,
         "Map does not specify a image file name."},
        {"<Header> with a blank is no tag", Reemplaza(Texto(), "<Header>\r\n", "<Header> \r\n"), false,
         "Error calculating projection point: 0*"},
        {"ReqVersion 2.38", Texto("ReqVersion=2.38\r\n"), true, ""},
        {"ReqVersion 2.39", Texto("ReqVersion=2.39\r\n"), false, "m2 " + dv49},
        {"a short point", Texto("", "", "P2=1,2,31T,5\r\n"), false, "Error reading calibration point IMP2"},
        {"a context menu", Texto() + "<ContextMenu>\r\n", false, "Err: <ContextMenu>"},
        {"an unknown datum", Reemplaza(Texto(), "Datum=WGS 84", "Datum=Nowhere 1900"), false,
         std::string(Texto_Idioma("DuvidAZI", 56).c_str()) + "Nowhere 1900"},
        {"no image", Reemplaza(Texto(), "Bitmap=a.png\r\n", ""), false,
         "Map does not specify a image file name."},
    };
    for (const Caso& c : casos) {
        std::string f = Escribe_Texto("caso.imp", c.texto);
        // A new map for each case, so that nothing read from one text can fill a gap in the next.
        TMapa m(nullptr);
        DString error;
        EXPECT_EQ(Lee(m, f, error), c.ok) << c.nombre << ": " << error.c_str();
        if (!c.error.empty() && c.error.back() == '*') {
            // rfind with position 0 matches only at the start of the string, and the substr drops
            // the "*" marker itself.
            EXPECT_EQ(std::string(error.c_str()).rfind(c.error.substr(0, c.error.size() - 1), 0), 0u)
                << c.nombre << ": " << error.c_str();
        } else if (!c.ok) {
            EXPECT_STREQ(error.c_str(), c.error.c_str()) << c.nombre;
        }
    }
}

TEST_F(Imp, ValuesRead) {
    // Slots in line order whatever their digits, a negative northing, the orientation range halved,
    // a Type line in the map section without effect.
    std::string t = Texto("MaxZoomLevel=3\r\n",
                          "OrientationRange=20\r\nOrientation=90\r\nType=99\r\nTransparentColor="
                          "255\r\nTolTransparentColor=258\r\n",
                          "P9=100,0,31T,431000,4600000\r\nOffset=1.5,-2\r\n");
    // The lines now run P7, P1, P9. Sorting by number would give P1, P7, P9 and pixel columns 200,
    // 0, 100 instead of the 0, 200, 100 expected below.
    t = Reemplaza(t, "P0=", "P7=");
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(Lee(m, Escribe_Texto("valores.imp", t), error)) << error.c_str();
    ASSERT_EQ(m.puntos.size(), 3u);
    EXPECT_FLOAT_EQ(m.puntos[0].px, 0);
    EXPECT_FLOAT_EQ(m.puntos[1].px, 200);
    EXPECT_FLOAT_EQ(m.puntos[2].px, 100);
    EXPECT_EQ(m.puntos[2].coord.sistema, TPuntoCoordE::SISTEMA_UTM);
    EXPECT_EQ(m.puntos[2].coord.zona, 31);
    EXPECT_EQ(m.puntos[2].coord.banda, 'T');
    // The file's 20 degrees are a full range, kept as 10 to either side and in radians.
    EXPECT_FLOAT_EQ(m.orientacion_rango, static_cast<float>(10 * M_PI / 180));
    EXPECT_FLOAT_EQ(m.orientacion, static_cast<float>(M_PI / 2));
    EXPECT_FLOAT_EQ(m.max_zoom, 3.0f);
    // The text has no minimum zoom line, and -1 is the value that stands for unset.
    EXPECT_FLOAT_EQ(m.min_zoom, -1.0f);
    EXPECT_EQ(m.GetTipoMapa(), 0xa);
    EXPECT_EQ(m.color_transparente, 255);
    // 258 does not fit in a byte; what remains is 258 - 256 = 2.
    EXPECT_EQ(m.tolerancia_transparente, 2);
    EXPECT_DOUBLE_EQ(m.offset_x, 1.5);
    EXPECT_DOUBLE_EQ(m.offset_y, -2);
}

// The file gives -5000 for the first point, which must become 10,000,000 - 5000 = 9,995,000 to
// share a scale with the second point's 9,996,000.
TEST_F(Imp, ANegativeNorthingIsMeasuredFromTheEquatorSouthwards) {
    std::string t = Reemplaza(Texto(), "Projection=0,UTM,31,N,", "Projection=0,UTM,31,S,");
    t = Reemplaza(t, "P0=0,0,31T,430000,4600000", "P0=100,200,31G,431000,-5000");
    t = Reemplaza(t, "P1=200,100,31T,432000,4599000", "P1=200,100,31G,432000,9996000");
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(Lee(m, Escribe_Texto("sur.imp", t), error)) << error.c_str();
    EXPECT_DOUBLE_EQ(m.puntos[0].coord.y, 9995000.0);
    EXPECT_EQ(m.puntos[0].coord.banda, 'G');
    vector2D p;
    // This pixel is halfway between the tie points (100,200) and (200,100), so the result is the
    // mean of their coordinates. A northing left at -5000 would give 4,995,500 instead of
    // 9,995,500.
    m.Pixel_a_Proy(XY(150, 150), p);
    EXPECT_NEAR(p.x, 431500, 1e-6);
    EXPECT_NEAR(p.y, 9995500, 1e-6);
}

TEST_F(Imp, FileChains) {
    std::string destino = Escribe_Texto("destino.imp", Texto());
    // The header line, the header and a "File" line load the named map.
    Escribe_Texto("cadena.imp", "QuorvGPS MAP File\r\n<Header>\r\n</Header>\r\nFile=destino.imp\r\n");
    {
        TMapa m(nullptr);
        DString error;
        ASSERT_TRUE(Lee(m, Carpeta_Mapa() + "/cadena.imp", error)) << error.c_str();
        // The image name comes from the named file and stays as written there, without a folder.
        EXPECT_STREQ(m.fichero_imagen.nom_total(), "a.png");
        EXPECT_EQ(m.ancho, 200);
        EXPECT_EQ(m.datum, ListaDatums().Busca_Datum("WGS 84"));
        vector2D p;
        m.Pixel_a_Proy(XY(100, 50), p);
        // Half of 200 x 100 pixels gives half of the 2000 m and 1000 m spans: 430000 + 1000 and
        // 4600000 - 500.
        EXPECT_NEAR(p.x, 431000, 1e-6);
        EXPECT_NEAR(p.y, 4599500, 1e-6);
    }
    // A file that names itself, and two that name each other, fail with a plain text.
    Escribe_Texto("yo.imp", "QuorvGPS MAP File\r\n</x>\r\nFile=yo.imp\r\n");
    Escribe_Texto("ping.imp", "QuorvGPS MAP File\r\n</x>\r\nFile=pong.imp\r\n");
    Escribe_Texto("pong.imp", "QuorvGPS MAP File\r\n</x>\r\nFile=ping.imp\r\n");
    for (const char* f : {"yo.imp", "ping.imp"}) {
        TMapa m(nullptr);
        DString error;
        EXPECT_FALSE(Lee(m, Carpeta_Mapa() + "/" + f, error));
        std::string e = error.c_str();
        // The prefix comes from the file holding the "File" line and the cause follows it, so the
        // two parts are checked separately.
        EXPECT_EQ(e.rfind("Error reading submap: ", 0), 0u) << e;
        EXPECT_NE(e.find("Calibration files refer to each other: "), std::string::npos) << e;
    }
    // The calibration text inside an own raster image may name a map too: one naming its own
    // file fails the same way instead of reading itself without end.
    {
        // The smallest image that serves: its pixels do not matter, only the calibration text
        // carried in the extra block.
        TImagenDemo im;
        im.Crea(16, 16, 24);
        TOpcionesRMAP o;
        o.bits = 24;
        o.niveles = 1;
        o.con_extra = true;
        o.extra = "QuorvGPS MAP File\r\n</x>\r\nFile=yo.rmap\r\n";
        std::string e;
        ASSERT_TRUE(Escribe_RMAP((Carpeta_Mapa() + "/yo.rmap").c_str(), im, o, nullptr, e)) << e;
        TMapa m(nullptr);
        DString error;
        EXPECT_FALSE(Lee(m, Carpeta_Mapa() + "/yo.rmap", error));
        EXPECT_NE(std::string(error.c_str()).find("Calibration files refer to each other: yo.rmap"),
                  std::string::npos)
            << error.c_str();
    }
    // A chain of ten files is deeper than the reader goes.
    for (int i = 0; i < 10; ++i)
        Escribe_Texto("eslabon" + std::to_string(i) + ".imp",
                      "QuorvGPS MAP File\r\n</x>\r\nFile=eslabon" + std::to_string(i + 1) + ".imp\r\n");
    // The chain ends in a good map, so depth is the only reason left for the load to fail.
    Escribe_Texto("eslabon10.imp", Texto());
    TMapa m(nullptr);
    DString error;
    EXPECT_FALSE(Lee(m, Carpeta_Mapa() + "/eslabon0.imp", error));
    // Counting from eslabon0, the file named in the message is the ninth of the chain, well before
    // the map at its end.
    EXPECT_NE(std::string(error.c_str()).find("Calibration files nested too deep: eslabon8.imp"),
              std::string::npos)
        << error.c_str();
}

// This form has no tags: a value is known by its line's position alone, so adding or dropping a
// line shifts the meaning of those after it.
TEST_F(Imp, TheOlderLineForm) {
    std::string t =
        "a.png\r\n0\r\n0\r\n430000\r\n4600000\r\n200\r\n100\r\n432000\r\n4599000\r\n-"
        "\r\n200\r\n100\r\n31T\r\n";
    t += std::to_string(ListaDatums().Busca_Datum("WGS 84")) + "\r\n0,UTM,31,N,\r\n31T\r\n0\r\n";
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(Lee(m, Escribe_Texto("antiguo.imp", t), error)) << error.c_str();
    // Unlike the tagged form, this one yields the image name joined to the map's folder.
    EXPECT_STREQ(m.fichero_imagen.nom_total(), (Carpeta_Mapa() + "/a.png").c_str());
    EXPECT_EQ(m.ancho, 200);
    vector2D p;
    m.Pixel_a_Proy(XY(100, 50), p);
    EXPECT_NEAR(p.x, 431000, 1e-6);
    EXPECT_NEAR(p.y, 4599500, 1e-6);
    // Without its datum line the file fails with the datum text alone; a version above 2 fails too.
    TMapa corto(nullptr);
    EXPECT_FALSE(Lee(corto, Escribe_Texto("corto.imp", t.substr(0, t.find("31T\r\n"))), error));
    EXPECT_STREQ(error.c_str(), Texto_Idioma("DuvidAZI", 56).c_str());
    // A datum index that the datum list does not hold counts as none.
    TMapa fuera(nullptr);
    // The index alone could match digits on an earlier line; taking the start of the projection
    // line along pins the replacement to the datum line.
    std::string d = std::to_string(ListaDatums().Busca_Datum("WGS 84")) + "\r\n0,UTM";
    EXPECT_FALSE(Lee(fuera, Escribe_Texto("fuera.imp", Reemplaza(t, d, "99999\r\n0,UTM")), error));
    // The error string still held this same text from the load before, so an exact match also
    // shows that the reader replaces the text and does not append to it.
    EXPECT_STREQ(error.c_str(), Texto_Idioma("DuvidAZI", 56).c_str());
    TMapa nuevo(nullptr);
    // The text ends in "0\r\n", three characters; cutting them and adding "3\r\n" changes only the
    // version line.
    EXPECT_FALSE(Lee(nuevo, Escribe_Texto("nuevo.imp", t.substr(0, t.size() - 3) + "3\r\n"), error));
    EXPECT_STREQ(error.c_str(), ("m1 " + std::string(Texto_Idioma("DuvidAZI", 49).c_str())).c_str());
}

// Starts from a .map file, so the text compared is built from the map's fields and not copied from
// a calibration text. A deliberate change to the writer's output needs the golden file changed
// with it.
TEST_F(Imp, TheWriterMatchesItsGoldenFile) {
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(Lee(m, Carpeta_Fixtures() + "/utm4.map", error)) << error.c_str();
    std::string salida = Carpeta_Fixtures() + "/utm4_saved.imp";
    ASSERT_TRUE(m.GravateComo(TStringNomFitx(salida.c_str()), error, nullptr, nullptr)) << error.c_str();
    // After a successful save the element takes the new name.
    EXPECT_STREQ(m.nombre.nom_total(), salida.c_str());
    // No file with the .$$$ suffix may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(salida + ".$$$"));
    EXPECT_EQ(Lee_Texto(salida), Lee_Texto(QUORV_TEST_DATA "/utm4_saved.imp"));
}

TEST_F(Imp, WrittenAndReadBack) {
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(Lee(m, Carpeta_Fixtures() + "/ll4.imp", error)) << error.c_str();
    m.color_transparente = 0xff00ff;
    m.tolerancia_transparente = 7;
    m.offset_x = 0.25;
    // Only the maximum is set. One limit is enough for both lines to be written, the other with
    // its unset value of -1.
    m.max_zoom = 3;
    std::string salida = Carpeta_Fixtures() + "/ll4_saved.imp";
    ASSERT_TRUE(m.Guarda_IMP(TStringNomFitx(salida.c_str()), error)) << error.c_str();
    std::string t = Lee_Texto(salida);
    EXPECT_NE(t.find("\r\nMaxZoomLevel=3.000\r\nMinZoomLevel=-1.000\r\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\r\nOffset=0.25000000,0.00000000\r\n"), std::string::npos) << t;
    TMapa r(nullptr);
    ASSERT_TRUE(Lee(r, salida, error)) << error.c_str();
    EXPECT_STREQ(r.fichero_imagen.nom_total(), "ll4.png");
    EXPECT_EQ(r.ancho, m.ancho);
    EXPECT_EQ(r.alto, m.alto);
    EXPECT_EQ(r.datum, m.datum);
    EXPECT_EQ(r.proyeccion.Get_Tipo(), 1);
    EXPECT_EQ(r.color_transparente, 0xff00ff);
    EXPECT_EQ(r.tolerancia_transparente, 7);
    EXPECT_DOUBLE_EQ(r.offset_x, 0.25);
    ASSERT_EQ(r.puntos.size(), m.puntos.size());
    for (size_t i = 0; i < r.puntos.size(); ++i) {
        EXPECT_FLOAT_EQ(r.puntos[i].px, m.puntos[i].px);
        // Coordinates pass through decimal text, so they are compared within a tolerance; for
        // degrees, 1e-8 is about a millimetre on the ground.
        EXPECT_NEAR(r.puntos[i].coord.x, m.puntos[i].coord.x, 1e-8);
        EXPECT_NEAR(r.puntos[i].coord.y, m.puntos[i].coord.y, 1e-8);
    }
    EXPECT_EQ(r.poligono_pixels.size(), m.poligono_pixels.size());
    // Zoom limits both unset: neither line; a map without tie points writes none.
    TMapa vacio(nullptr);
    vacio.proyeccion.Set_Tipo(1);
    vacio.datum = 0;
    vacio.fichero_imagen = TStringNomFitx("x.png");
    // A new map already holds two tie points, so they must be removed to reach the empty case.
    vacio.puntos.clear();
    DString texto;
    vacio.Graba_IMP_Texto(texto, TStringNomFitx((Carpeta_Mapa() + "/x.imp").c_str()));
    std::string v = texto.c_str();
    EXPECT_EQ(v.find("ZoomLevel"), std::string::npos) << v;
    // The leading line break ties the search to the start of a line.
    EXPECT_EQ(v.find("\r\nP0="), std::string::npos) << v;
    // The section's tags are written even with nothing between them.
    EXPECT_NE(v.find("<Calibration>\r\n</Calibration>\r\n"), std::string::npos) << v;
}
