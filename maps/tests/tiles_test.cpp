// Tiled rasters: the PNG tile set of the fixtures and the shipped JPEG demo tile set read back
// through the tiled source, against the writer's levels and against djpeg.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/xml/parser_xml.h"
#include "graphics/pictures/dib_format.h"
#include "maps/raster/visor_base.h"
#include "maps/tests/imagen_prueba.h"
#include "maps/tests/prueba_mapas.h"
#include "maps/tiles/raster_tiles.h"
#include "settings/config/config.h"
#include "tools/demo_maps/escritor_teselas.h"
#include "tools/demo_maps/fixtures_demo.h"
#include "tools/demo_maps/mundo_demo.h"

namespace fs = std::filesystem;

namespace {

// The PNG tile set written afresh for each case (some cases remove or spoil tiles).
std::string Escribe_Teselas_PNG(std::vector<TImagenDemo>& niveles) {
    static int n = 0;
    std::string carpeta = Carpeta_Salida() + "/teselas_" + std::to_string(++n);
    fs::create_directories(carpeta);
    std::string error;
    EXPECT_TRUE(Escribe_Teselas(carpeta + "/fixtiles.rtile", Imagen_Topo(1200, 900), Opciones_Teselas_PNG(), &niveles, error))
        << error;
    return carpeta;
}

// The w x h pixels at the bitmap's top left against the rectangle (x0, y0) of an RGB image; the
// first difference.
::testing::AssertionResult Igual_A(const TDibIG& dib, int x0, int y0, int w, int h, const std::function<TColorIG(int, int)>& ref) {
    if (dib.Width() < w || dib.AHeight() < h)
        return ::testing::AssertionFailure() << "size " << dib.Width() << "x" << dib.AHeight() << ", wanted " << w << "x" << h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TColorIG a = dib.GetPixel(x, y), b = ref(x0 + x, y0 + y);
            if (a.Red() != b.Red() || a.Green() != b.Green() || a.Blue() != b.Blue())
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << int(a.Red()) << "," << int(a.Green())
                                                     << "," << int(a.Blue()) << ", wanted " << int(b.Red()) << "," << int(b.Green()) << ","
                                                     << int(b.Blue());
        }
    return ::testing::AssertionSuccess();
}

std::function<TColorIG(int, int)> De_Imagen(const TImagenDemo& im) {
    return [&im](int x, int y) {
        const uint8_t* p = im.rgb.data() + (size_t(y) * im.ancho + x) * 3;
        return TColorIG(p[0], p[1], p[2]);
    };
}

class Teselas : public Mapas {
protected:
    void SetUp() override {
        Mapas::SetUp();
        lector = std::make_unique<TFuentesImagenPrueba>();
    }
    void TearDown() override {
        lector.reset();
        Mapas::TearDown();
    }
    bool Lee(TRasterFileTilesMultLayer& f, const TRectIG& zona, const TRectIG& destino, TDibIGformat& dib, DString& error) {
        TParamsSubTDib p;
        p.dib = &dib;
        p.multithread = 0;
        bool ok = f.Lee_Zona_Ex(zona, destino, p);
        error = p.error;
        return ok;
    }
    std::unique_ptr<TFuentesImagenPrueba> lector;
};

}  // namespace

// Zones of every level, inner and edge tiles, equal the writer's level images.
TEST_F(Teselas, ZonasIgualANiveles) {
    std::vector<TImagenDemo> niveles;
    std::string carpeta = Escribe_Teselas_PNG(niveles);
    TRasterFileTilesMultLayer f;
    DString error;
    ASSERT_TRUE(f.Abre((carpeta + "/fixtiles.rtile").c_str(), &error, 1, nullptr)) << error.c_str();
    EXPECT_EQ(f.ancho, 1200);
    EXPECT_EQ(f.alto, -900);
    EXPECT_EQ(f.Tamanyo_Celda().x, 256);
    ASSERT_EQ(f.niveles.size(), 3u);
    // (level, column, row) of the tile read as one 256 cell of that level.
    const int casos[][3] = {{0, 0, 0}, {0, 3, 2}, {0, 4, 3}, {1, 1, 0}, {1, 2, 1}, {2, 0, 0}, {2, 1, 0}};
    for (auto& c : casos) {
        const int n = c[0], s = 256 << n;
        const TImagenDemo& im = niveles[size_t(n)];
        TDibIGformat dib;
        ASSERT_TRUE(Lee(f, TRectIG(c[1] * s, c[2] * s, (c[1] + 1) * s, (c[2] + 1) * s), TRectIG(0, 0, 256, 256), dib, error))
            << n << " " << error.c_str();
        int x0 = c[1] * 256, y0 = c[2] * 256;
        EXPECT_TRUE(Igual_A(dib, x0, y0, std::min(256, im.ancho - x0), std::min(256, im.alto - y0), De_Imagen(im)))
            << "level " << n << " tile " << c[1] << "," << c[2];
    }
    // A zone that asks a level for more than its tiles hold is refused there.
    TRasterFileTiles& l0 = *f.niveles[0];
    TParamsSubTDib p;
    TDibIGformat dib;
    p.dib = &dib;
    EXPECT_FALSE(l0.Lee_Zona(TRectIG(0, 0, 512, 512), TRectIG(0, 0, 256, 256), p));
}

// Opened by the picture reader, from the index file or from the index as a map file's image
// description hands it over, the tile set sits behind the cell cache and reads the same pixels.
TEST_F(Teselas, PorElLectorDeImagenes) {
    std::vector<TImagenDemo> niveles;
    std::string carpeta = Escribe_Teselas_PNG(niveles);
    std::ifstream in(carpeta + "/fixtiles.rtile");
    std::string indice((std::istreambuf_iterator<char>(in)), {});
    indice = "<rtile>" + indice.substr(indice.find("?>") + 2) + "</rtile>";
    Config_EscribeBool("Directorios", "use_cache_webmaps", true);
    for (bool xml : {false, true}) {
        TDibIGformat dib;
        DString error;
        TItemXML item;
        if (xml) {
            TParserXML parser;
            ASSERT_TRUE(parser.Lee_Str(DString(indice.c_str()), item, &error)) << error.c_str();
            ASSERT_TRUE(dib.Lee_XML(item, (carpeta + "/fixtiles.imp").c_str(), &error)) << error.c_str();
        } else {
            ASSERT_TRUE(dib.Lee((carpeta + "/fixtiles.rtile").c_str(), &error)) << error.c_str();
        }
        ASSERT_TRUE(dib.EsDinamico());
        auto* cache = dynamic_cast<TVisorQuorvGPSFormat_BASE*>(dib.Fuente());
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(cache->muestra_error_tile, 0);
        EXPECT_EQ(cache->cache_disco, 0);  // tiles never come from the web-map disk cache
        EXPECT_EQ(dib.Width(), 1200);
        for (int n = 0; n < 3; ++n) {
            // Cell (2, 1) of level n, read at that level.
            const int s = 256 << n;
            TParamsSubTDib p;
            TDibIG zona;
            p.dib = &zona;
            p.multithread = 0;
            TRectIG origen(2 * s, s, 3 * s, 2 * s), destino(0, 0, 256, 256);
            const TImagenDemo& im = niveles[size_t(n)];
            if (2 * 256 >= im.ancho || 256 >= im.alto) continue;
            ASSERT_TRUE(dib.Genera_SubTdib2(origen, destino, p)) << p.error.c_str();
            // The cached source keeps 16 bits a pixel: the 565 words of the level image.
            ASSERT_EQ(zona.Bits_Per_Pixel(), 16);
            ASSERT_EQ(zona.Height(), -256);
            const int w = std::min(256, im.ancho - 512), h = std::min(256, im.alto - 256);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t* q = im.rgb.data() + (size_t(256 + y) * im.ancho + 512 + x) * 3;
                    ASSERT_EQ(zona.GetPixelIndex(x, y), A_565(q[0], q[1], q[2])) << n << ": " << x << "," << y;
                }
        }
    }
}

// Names: column first or row first, numbers from tx0 in steps of dtx; Coords_Tile reads them back.
TEST_F(Teselas, NombresYCoordenadas) {
    std::vector<TImagenDemo> niveles;
    std::string carpeta = Escribe_Teselas_PNG(niveles);
    TRasterFileTilesMultLayer f;
    DString error;
    ASSERT_TRUE(f.Abre((carpeta + "/fixtiles.rtile").c_str(), &error, 1, nullptr)) << error.c_str();
    TStringNomFitx n;
    ASSERT_TRUE(f.niveles[0]->Nombre_Tesela(3, 2, n));
    EXPECT_EQ(std::string(n.nom_fitx_ext()), "t_002_106.png");  // the row first, column 3 is 100 + 3 x 2
    f.niveles[0]->orden = 1;
    EXPECT_EQ(std::string(TStringNomFitx(f.niveles[0]->Formatea(106, 2)).nom_fitx_ext()), "t_106_002.png");
    f.niveles[0]->orden = 2;

    int c = -1, r = -1;
    TRectIGd rect;
    std::string nombre = carpeta + "/" + Nombre_Tesela_Demo(Opciones_Teselas_PNG(), 0, 5, 7);
    ASSERT_TRUE(f.Coords_Tile(nombre.c_str(), c, r, rect));
    EXPECT_EQ(c, 5);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(rect.xmin, 1280);
    EXPECT_EQ(rect.xmax, 1536);
    EXPECT_EQ(rect.ymin, 1792);
    EXPECT_EQ(rect.ymax, 2048);
    EXPECT_FALSE(f.Coords_Tile("t_7.png", c, r, rect));  // too short for the fields
    f.niveles[0]->dtx = 0;
    EXPECT_FALSE(f.Coords_Tile(nombre.c_str(), c, r, rect));

    std::vector<DString> lista;
    f.Lista_Tiles(lista, false);
    ASSERT_EQ(lista.size(), 20u);  // the first level's folder holds its 5 x 4 tiles
    EXPECT_EQ(lista.front(), "t_000_100");
    EXPECT_EQ(lista.back(), "t_003_108");
    EXPECT_TRUE(std::is_sorted(lista.begin(), lista.end(), [](const DString& a, const DString& b) { return a.Strcmp(b.c_str()) < 0; }));
}

// The four most recent tiles stay, most recent first: a fifth drops the first one read.
TEST_F(Teselas, QuintaTesela) {
    std::vector<TImagenDemo> niveles;
    std::string carpeta = Escribe_Teselas_PNG(niveles);
    TRasterFileTilesMultLayer f;
    DString error;
    ASSERT_TRUE(f.Abre((carpeta + "/fixtiles.rtile").c_str(), &error, 1, nullptr));
    TRasterFileTiles& l = *f.niveles[0];
    for (int c = 0; c < 5; ++c) {
        TDibIGformat dib;
        ASSERT_TRUE(Lee(f, TRectIG(c * 256, 0, c * 256 + 256, 256), TRectIG(0, 0, 256, 256), dib, error)) << c;
    }
    ASSERT_EQ(l.recientes.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(l.recientes[size_t(i)]->columna, 4 - i);
    // Reading a kept tile again does not move it to the front.
    TDibIGformat dib;
    ASSERT_TRUE(Lee(f, TRectIG(256, 0, 512, 256), TRectIG(0, 0, 256, 256), dib, error));
    EXPECT_EQ(l.recientes.front()->columna, 4);
    EXPECT_EQ(l.recientes.back()->columna, 1);
}

// A missing tile answers false with a single blank and is remembered; a spoilt one gives the
// language text; neither stops the other tiles.
TEST_F(Teselas, TeselaAusenteYEstropeada) {
    std::vector<TImagenDemo> niveles;
    std::string carpeta = Escribe_Teselas_PNG(niveles);
    const TOpcionesTeselas& o = Opciones_Teselas_PNG();
    fs::remove(carpeta + "/" + Nombre_Tesela_Demo(o, 0, 1, 0));
    std::ofstream(carpeta + "/" + Nombre_Tesela_Demo(o, 0, 2, 0), std::ios::trunc) << "not a picture";
    TRasterFileTilesMultLayer f;
    DString error;
    ASSERT_TRUE(f.Abre((carpeta + "/fixtiles.rtile").c_str(), &error, 1, nullptr));
    TDibIGformat dib;
    EXPECT_FALSE(Lee(f, TRectIG(256, 0, 512, 256), TRectIG(0, 0, 256, 256), dib, error));
    EXPECT_EQ(std::string(error.c_str()), " ");
    EXPECT_FALSE(Lee(f, TRectIG(512, 0, 768, 256), TRectIG(0, 0, 256, 256), dib, error));
    EXPECT_EQ(error, Texto_Idioma("DuvidAZI", 253));
    EXPECT_TRUE(Lee(f, TRectIG(0, 0, 256, 256), TRectIG(0, 0, 256, 256), dib, error));
    // The failure is remembered: the file coming back is not seen while the entry stays.
    TImagenDemo t;
    t.Crea(256, 256, 24);
    ASSERT_TRUE(Escribe_PNG_RGB(carpeta + "/" + Nombre_Tesela_Demo(o, 0, 1, 0), t));
    EXPECT_FALSE(Lee(f, TRectIG(256, 0, 512, 256), TRectIG(0, 0, 256, 256), dib, error));

    // The points: level of the data there, and the description of the first level's tile.
    DString texto;
    EXPECT_TRUE(f.Tesela_En_Punto(10, 300, texto));
    EXPECT_EQ(std::string(texto.c_str()), "t_001_100.png");
    fs::remove(carpeta + "/" + Nombre_Tesela_Demo(o, 0, 0, 2));
    EXPECT_TRUE(f.Tesela_En_Punto(10, 600, texto));
    EXPECT_EQ(texto, Texto_Idioma("DuvidAZI", 306) + ": t_002_100.png");
    EXPECT_EQ(f.Nivel_En_Punto(10, 600), 1);
}

// A tile moved into a sub-folder is found; one behind a folder link or more than 8 deep is not.
TEST_F(Teselas, SubcarpetasSinEnlaces) {
    std::vector<TImagenDemo> niveles;
    std::string carpeta = Escribe_Teselas_PNG(niveles);
    const TOpcionesTeselas& o = Opciones_Teselas_PNG();
    auto mueve = [&](int c, const std::string& sub) {
        fs::path de = carpeta + "/" + Nombre_Tesela_Demo(o, 0, c, 0);
        fs::path a = de.parent_path() / sub / de.filename();
        fs::create_directories(a.parent_path());
        fs::rename(de, a);
    };
    mueve(0, "a/b");
    mueve(1, "1/2/3/4/5/6/7/8");
    mueve(2, "1/2/3/4/5/6/7/8/9");
    fs::path fuera = carpeta + "/fuera";
    fs::create_directories(fuera);
    fs::path de3 = carpeta + "/" + Nombre_Tesela_Demo(o, 0, 3, 0);
    fs::rename(de3, fuera / de3.filename());
    fs::create_directory_symlink(fuera, de3.parent_path() / "enlace");
    TRasterFileTilesMultLayer f;
    DString error;
    ASSERT_TRUE(f.Abre((carpeta + "/fixtiles.rtile").c_str(), &error, 1, nullptr));
    TStringNomFitx n;
    EXPECT_TRUE(f.niveles[0]->Nombre_Tesela(0, 0, n));
    EXPECT_NE(std::string(n.nom_total()).find("/a/b/"), std::string::npos) << n.nom_total();
    EXPECT_TRUE(f.niveles[0]->Nombre_Tesela(1, 0, n));
    EXPECT_FALSE(f.niveles[0]->Nombre_Tesela(2, 0, n));
    EXPECT_FALSE(f.niveles[0]->Nombre_Tesela(3, 0, n));
}

// Indexes: the pattern's fields, the level sizes and the defaults.
TEST_F(Teselas, Indices) {
    struct Caso {
        const char* nivel;  // the level's children
        bool abre;
    } casos[] = {
        {"<filename>t_%s_%03d.png</filename>", false},
        {"<filename>t_%03d.png</filename>", false},
        {"<filename>t_%03d_%03d_%03d.png</filename>", false},
        {"<filename>t_%03d_%03d%%.png</filename>", false},
        {"<filename>t_%3d_%03d.png</filename>", false},
        {"<filename>d%01d/t_%03d_%03d.png</filename>", false},
        {"<filename>t_%03d_%03d.png</filename>", true},
        {"<filename>t_%03d_%03d.png</filename><filetilex>0</filetilex><filetiley>-5</filetiley>", false},
    };
    int k = 0;
    for (const Caso& c : casos) {
        std::string f = Carpeta_Salida() + "/indice_" + std::to_string(++k) + ".rtile";
        std::ofstream(f) << "<QuorvGPSRasterTiled><pixelstotx>300</pixelstotx><pixelstoty>200</pixelstoty><level>" << c.nivel
                         << "</level></QuorvGPSRasterTiled>";
        TRasterFileTilesMultLayer t;
        DString error;
        EXPECT_EQ(t.Abre(f.c_str(), &error, 1, nullptr), c.abre) << c.nivel;
        if (!c.abre) {
            EXPECT_FALSE(error.IsEmpty()) << c.nivel;
        }
    }
    // One level without tile sizes serves the whole image from one file; a second level takes
    // the image size divided by 2^n, and a level 31 has no size left.
    std::string f = Carpeta_Salida() + "/indice_defecto.rtile";
    std::ofstream(f) << "<QuorvGPSRasterTiled pixelstotx=\"300\"><pixelstoty>-200</pixelstoty><preferent_layer>2</preferent_layer>"
                        "<level><filename>a_%01d_%01d.png</filename></level>"
                        "<level nlevel=\"2\"><filename>b_%01d_%01d.png</filename></level></QuorvGPSRasterTiled>";
    TRasterFileTilesMultLayer t;
    DString error;
    ASSERT_TRUE(t.Abre(f.c_str(), &error, 1, nullptr)) << error.c_str();
    EXPECT_EQ(t.niveles[0]->fichero_ancho, 300);
    EXPECT_EQ(t.niveles[0]->fichero_alto, 200);
    EXPECT_EQ(t.niveles[1]->fichero_ancho, 75);
    EXPECT_EQ(t.niveles[1]->fichero_alto, 50);
    EXPECT_TRUE(t.Es_Capa_Preferente(2, 0));
    EXPECT_TRUE(t.Abre(f.c_str(), &error, 1, nullptr));  // already open
    std::ofstream(f) << "<QuorvGPSRasterTiled><pixelstotx>300</pixelstotx><pixelstoty>200</pixelstoty>"
                        "<level><filename>a_%01d_%01d.png</filename></level>"
                        "<level><nlevel>31</nlevel><filename>b_%01d_%01d.png</filename></level></QuorvGPSRasterTiled>";
    TRasterFileTilesMultLayer t31;
    EXPECT_FALSE(t31.Abre(f.c_str(), &error, 1, nullptr));
    std::ofstream(f) << "<QuorvGPSRasterTiled><pixelstotx>300</pixelstotx></QuorvGPSRasterTiled>";
    EXPECT_FALSE(t31.Abre(f.c_str(), &error, 1, nullptr));
    std::ofstream(f) << "<OtherRoot><level><filename>a_%01d_%01d.png</filename></level></OtherRoot>";
    EXPECT_FALSE(t31.Abre(f.c_str(), &error, 1, nullptr));
}

// The shipped demo tile set: every level read back equals djpeg's decoding of its tiles.
TEST_F(Teselas, DemoIgualADjpeg) {
    const std::string demo = std::string(QUORV_DIST) + "/maps/demo";
    TRasterFileTilesMultLayer f;
    DString error;
    ASSERT_TRUE(f.Abre((demo + "/demo_tiles.rtile").c_str(), &error, 1, nullptr)) << error.c_str();
    EXPECT_EQ(f.ancho, kLadoDemoTeselas);
    ASSERT_EQ(f.niveles.size(), 5u);
    const TOpcionesTeselas& o = Opciones_Demo_Teselas();
    const int casos[][3] = {{0, 0, 0}, {0, 7, 5}, {1, 3, 3}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}};
    for (auto& c : casos) {
        const int n = c[0], s = 256 << n;
        std::string tesela = demo + "/" + Nombre_Tesela_Demo(o, n, c[1], c[2]);
        std::string ppm = Carpeta_Salida() + "/djpeg.ppm";
        int estado = 0;
        std::string salida = Ejecuta("djpeg -pnm -outfile '" + ppm + "' '" + tesela + "'", estado);
        ASSERT_EQ(estado, 0) << "djpeg (libjpeg-turbo-progs) must be installed: " << salida;
        TPNM ref;
        ASSERT_TRUE(Lee_PNM(ppm, ref));
        TDibIGformat dib;
        ASSERT_TRUE(Lee(f, TRectIG(c[1] * s, c[2] * s, (c[1] + 1) * s, (c[2] + 1) * s), TRectIG(0, 0, 256, 256), dib, error))
            << tesela << " " << error.c_str();
        EXPECT_TRUE(Igual_A(dib, 0, 0, ref.w, ref.h, [&ref](int x, int y) {
            const int* p = ref.v.data() + (size_t(y) * ref.w + x) * 3;
            return TColorIG(p[0], p[1], p[2]);
        })) << tesela;
    }
}

// The demo tile set's calibration names its index as the map image.
TEST(TeselasDemo, CalibracionNombraElIndice) {
    const std::string demo = std::string(QUORV_DIST) + "/maps/demo";
    std::ifstream in(demo + "/demo_tiles.imp", std::ios::binary);
    std::stringstream t;
    t << in.rdbuf();
    const std::string texto = t.str();
    EXPECT_EQ(texto.rfind("QuorvGPS MAP File\r\n<Header>\r\n", 0), 0u);
    EXPECT_NE(texto.find("\r\n<Map>\r\nBitmap=demo_tiles.rtile\r\n"), std::string::npos);
    EXPECT_NE(texto.find("BitmapWidth=2048\r\nBitmapHeight=2048\r\n"), std::string::npos);
    EXPECT_NE(texto.find("Projection=UTM,31,N\r\n"), std::string::npos);
    EXPECT_NE(texto.find("<Calibration>\r\nP0=0,0,31T,"), std::string::npos);
    EXPECT_TRUE(fs::exists(demo + "/demo_tiles.rtile"));
}

// With more than one map folder, a tile missing in its own folder is looked for at the same place
// under the other map folders, and the listing takes those in too.
TEST_F(Teselas, OtrasCarpetasDeMapas) {
    std::vector<TImagenDemo> niveles;
    std::string a = Escribe_Teselas_PNG(niveles);
    std::string b = Carpeta_Salida() + "/otra_carpeta";
    const TOpcionesTeselas& o = Opciones_Teselas_PNG();
    const std::string relativo = Nombre_Tesela_Demo(o, 0, 4, 3);
    fs::create_directories(fs::path(b + "/" + relativo).parent_path());
    fs::rename(a + "/" + relativo, b + "/" + relativo);
    TConfig* c = Crea_Config();
    c->Maps2.Vacia();
    c->Maps2.Anyade(a.c_str());
    c->Maps2.Anyade(b.c_str());
    TRasterFileTilesMultLayer f;
    DString error;
    ASSERT_TRUE(f.Abre((a + "/fixtiles.rtile").c_str(), &error, 1, nullptr));
    TStringNomFitx n;
    EXPECT_TRUE(f.niveles[0]->Nombre_Tesela(4, 3, n));
    EXPECT_EQ(std::string(n.nom_total()), b + "/" + relativo);
    std::vector<DString> lista;
    f.Lista_Tiles(lista, true);
    EXPECT_EQ(lista.size(), 20u);
    EXPECT_NE(std::find(lista.begin(), lista.end(), DString((b + "/" + relativo).c_str())), lista.end());
    Libera_Config();
    TStringNomFitx sin;
    EXPECT_FALSE(f.niveles[0]->Nombre_Tesela(4, 3, sin));
}
