// The web-map disk cache in a folder of the test, with file dates set by utimensat.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "graphics/pictures/dib_format.h"
#include "maps/raster/cache_disco_raster.h"
#include "maps/tests/imagen_prueba.h"
#include "maps/tests/prueba_mapas.h"
#include "platform/clock.h"
#include "tools/demo_maps/escritor_teselas.h"

namespace fs = std::filesystem;

namespace {

class CacheDisco : public Mapas {
protected:
    void SetUp() override {
        Mapas::SetUp();
        static int n = 0;
        carpeta = Carpeta_Salida() + "/cache_" + std::to_string(++n);
        fs::create_directories(carpeta);
        Config_EscribeString("Directorios", "CacheWebMaps", carpeta.c_str());
        cache = Cache_Disco_Raster();
        ASSERT_NE(cache, nullptr);
        ASSERT_EQ(CacheDiscoRaster(), cache);
    }
    std::string F(const std::string& hoja) const { return carpeta + "/" + hoja; }
    // A file of that size (sparse), dated that many days ago.
    void Fichero(const std::string& hoja, int64_t bytes, double dias) {
        { std::ofstream(F(hoja), std::ios::binary); }
        fs::resize_file(F(hoja), uint64_t(bytes));
        Fecha(F(hoja), dias);
    }
    static void Fecha(const std::string& f, double dias) {
        timespec t[2];
        t[0].tv_sec = t[1].tv_sec = time_t(plat::Hora_UTC_Ms() / 1000 - int64_t(dias * 86400));
        t[0].tv_nsec = t[1].tv_nsec = 0;
        ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), t, AT_SYMLINK_NOFOLLOW), 0) << f;
    }
    // A 5 x 3 BMP whose pixels tell their place.
    void Imagen(const std::string& f) {
        TDibIGformat d;
        ASSERT_TRUE(d.Crea(5, -3, 24));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) d.SetPixel(x, y, TColorIG(x * 40, y * 80, 7), -1);
        DString e;
        ASSERT_TRUE(d.Guarda(f.c_str(), &e)) << e.c_str();
    }
    std::string carpeta;
    TCacheDiscoRaster* cache = nullptr;
};

}  // namespace

// A downloaded tile becomes the pair and is read back in the source's row order; a miss names the
// ".xxxx" path for the download; a type that is no short word of letters and digits is a miss.
TEST_F(CacheDisco, ParLeido) {
    cache->Escanea(nullptr);
    Imagen(F("mapa-2-3-4.bmp"));
    const int64_t tam = int64_t(fs::file_size(F("mapa-2-3-4.bmp")));
    ASSERT_TRUE(cache->Anyade(F("mapa-2-3-4.bmp").c_str(), nullptr));
    EXPECT_FALSE(fs::exists(F("mapa-2-3-4.bmp")));
    EXPECT_EQ(int64_t(fs::file_size(F("mapa-2-3-4.exti"))), tam);
    std::ifstream t(F("mapa-2-3-4.extt"));
    std::string tipo;
    t >> tipo;
    EXPECT_EQ(tipo, "bmp;");
    for (int alto : {-3, 3}) {
        TDibIGformat d;
        DString ruta;
        ASSERT_TRUE(cache->Lee("/otra/carpeta/mapa.rmap", 2, 3, 4, d, ruta, alto));
        EXPECT_EQ(d.Height() > 0, alto > 0);
        EXPECT_EQ(d.Width(), 5);
        // GetPixel reads rows as stored: the picture's bottom row is the last row top-down, the first bottom-up.
        EXPECT_EQ(d.GetPixel(4, alto < 0 ? 2 : 0).Red(), 160);
        EXPECT_EQ(d.GetPixel(4, alto < 0 ? 2 : 0).Green(), 160);
        EXPECT_TRUE(ruta.IsEmpty());
    }
    // Stored under its own extension beside the type file.
    Imagen(F("mapa-1-0-0.bmp"));
    std::ofstream(F("mapa-1-0-0.extt")) << "bmp;";
    struct Caso {
        const char* tipo;  // content of the type file, or null: none
        bool lee;
    } casos[] = {{nullptr, false}, {"bmp;", true}, {";", false}, {"../mapa-1-0-0.bmp;", false},
                 {"abcdefghi;", false}, {"bm?;", false}, {"  bmp;\r\n", true}};
    for (const Caso& c : casos) {
        fs::remove(F("mapa-1-0-0.extt"));
        if (c.tipo) std::ofstream(F("mapa-1-0-0.extt"), std::ios::binary) << c.tipo;
        TDibIGformat d;
        DString ruta;
        EXPECT_EQ(cache->Lee("mapa", 1, 0, 0, d, ruta, -3), c.lee) << (c.tipo ? c.tipo : "none");
        if (!c.lee) {
            EXPECT_EQ(ruta, DString(F("mapa-1-0-0.xxxx").c_str()));
        }
    }
    // Empty, missing, outside the folder or not named as a tile: not added.
    std::ofstream(F("vacia-0-0-0.png"));
    EXPECT_FALSE(cache->Anyade(F("vacia-0-0-0.png").c_str(), nullptr));
    EXPECT_FALSE(cache->Anyade(F("falta-0-0-0.png").c_str(), nullptr));
    Imagen(Carpeta_Salida() + "/fuera-0-0-0.bmp");
    EXPECT_FALSE(cache->Anyade((Carpeta_Salida() + "/fuera-0-0-0.bmp").c_str(), nullptr));
    Imagen(F("notas.bmp"));
    EXPECT_FALSE(cache->Anyade(F("notas.bmp").c_str(), nullptr));
    EXPECT_TRUE(fs::exists(F("notas.bmp")));
}

// Sizes count in whole KB; past the limit in MB the 11 oldest entries go, each pair whole.
TEST_F(CacheDisco, LimiteBorraLosOnceMasViejos) {
    Config_EscribeInt("Directorios", "MaxCacheWebMaps", 1);
    for (int i = 0; i < 12; ++i) {
        std::string b = "w-0-" + std::to_string(i) + "-0";
        Fichero(b + ".exti", 100 * 1024, 20 - i);
        Fichero(b + ".extt", 4, 20 - i);
    }
    cache->Escanea(nullptr);
    ASSERT_EQ(cache->lista.size(), 12u);  // one entry a pair
    EXPECT_EQ(cache->total_kb, 1200);
    EXPECT_EQ(cache->lista.front().ficheros.size(), 2u);
    // 150000 bytes add 146 KB; reaching 2047 KB (1 MB) deletes nothing.
    Fichero("w-1-0-0.png", 150000, 0);
    ASSERT_TRUE(cache->Anyade(F("w-1-0-0.png").c_str(), nullptr));
    EXPECT_EQ(cache->total_kb, 1346);
    Fichero("w-1-1-0.png", (2047 - 1346) * 1024, 0);
    ASSERT_TRUE(cache->Anyade(F("w-1-1-0.png").c_str(), nullptr));
    EXPECT_EQ(cache->total_kb, 2047);
    EXPECT_TRUE(fs::exists(F("w-0-0-0.exti")));
    // 2048 KB is 2 MB: the eleven oldest pairs go, the newest listed one stays.
    Fichero("w-1-2-0.png", 1024, 0);
    ASSERT_TRUE(cache->Anyade(F("w-1-2-0.png").c_str(), nullptr));
    for (int i = 0; i < 11; ++i) {
        EXPECT_FALSE(fs::exists(F("w-0-" + std::to_string(i) + "-0.exti"))) << i;
        EXPECT_FALSE(fs::exists(F("w-0-" + std::to_string(i) + "-0.extt"))) << i;
    }
    EXPECT_TRUE(fs::exists(F("w-0-11-0.exti")));
    EXPECT_TRUE(fs::exists(F("w-1-2-0.exti")));
    EXPECT_EQ(cache->lista.size(), 1u);
    EXPECT_EQ(cache->total_kb, 2048 - 1100);
}

// The scan deletes tiles older than 30 days and lists younger ones; foreign files and links are
// neither counted, deleted by age nor by "delete everything".
TEST_F(CacheDisco, EdadesYBorrarTodo) {
    Fichero("m-0-0-0.exti", 2048, 31);
    Fichero("m-0-0-0.extt", 4, 31);
    Fichero("m-0-0-1.exti", 2048, 29);
    Fichero("m-0-0-1.extt", 4, 29);
    Fichero("notas.txt", 5000, 40);
    Fichero("viejo.exti", 5000, 40);
    std::string fuera = Carpeta_Salida() + "/destino_enlace.exti";
    Fichero("../" + fs::path(fuera).filename().string(), 3000, 40);
    fs::create_symlink(fuera, F("m-0-0-2.exti"));
    cache->Escanea(nullptr);
    EXPECT_FALSE(fs::exists(F("m-0-0-0.exti")));
    EXPECT_FALSE(fs::exists(F("m-0-0-0.extt")));
    EXPECT_TRUE(fs::exists(F("m-0-0-1.exti")));
    ASSERT_EQ(cache->lista.size(), 1u);
    EXPECT_EQ(cache->total_kb, 2);
    EXPECT_TRUE(fs::exists(F("notas.txt")));
    EXPECT_TRUE(fs::exists(F("viejo.exti")));
    EXPECT_TRUE(fs::is_symlink(F("m-0-0-2.exti")));

    Borra_Cache_Disco_Raster();
    EXPECT_FALSE(fs::exists(F("m-0-0-1.exti")));
    EXPECT_FALSE(fs::exists(F("m-0-0-1.extt")));
    EXPECT_TRUE(fs::exists(F("notas.txt")));
    EXPECT_TRUE(fs::is_symlink(F("m-0-0-2.exti")));
    EXPECT_TRUE(fs::exists(fuera));
    EXPECT_TRUE(cache->lista.empty());
    EXPECT_EQ(cache->total_kb, 0);
}

// A cached source over a plain source with the disk cache on: the cell comes from the pair.
TEST_F(CacheDisco, CeldaDesdeElDisco) {
    Config_EscribeBool("Directorios", "use_cache_webmaps", true);
    Imagen(F("red-0-0-0.bmp"));
    ASSERT_TRUE(cache->Anyade(F("red-0-0-0.bmp").c_str(), nullptr));
    auto* interior = new TFuenteSintetica(2000, 2000);
    TFuentesImagen* f = FuentesImagen();
    std::unique_ptr<TVisorGrandesBitmaps> c(f->Crea_Cache(interior, 256, 256, false, 0.75f, true, false, false, 0, 0));
    DString error;
    ASSERT_TRUE(c->Abre("/web/red.wms", &error, 1, nullptr)) << error.c_str();
    TDibIG d;
    TParamsSubTDib p;
    p.dib = &d;
    p.multithread = 0;
    c->Lee_Zona_Ex(TRectIG(0, 0, 5, 3), TRectIG(0, 0, 5, 3), p);
    EXPECT_EQ(interior->Lecturas(), 0);  // nothing asked of the source for that cell
    TParamsSubTDib q;
    q.dib = &d;
    q.multithread = 0;
    EXPECT_TRUE(c->Lee_Zona_Ex(TRectIG(256, 0, 261, 3), TRectIG(0, 0, 5, 3), q)) << q.error.c_str();
    EXPECT_EQ(interior->Lecturas(), 1);  // the next cell is not on disk
}

// A type file holding "jpg;" has the image file decoded as JPEG; when that fails, the tile stored
// under its own extension is read.
TEST_F(CacheDisco, TipoJPEG) {
    TFuentesImagenPrueba lector;
    TImagenDemo im;
    im.Crea(16, 8, 24);
    for (size_t i = 0; i < im.rgb.size(); ++i) im.rgb[i] = uint8_t(i * 7);
    ASSERT_TRUE(Escribe_JPEG(F("j-3-1-1.exti"), im, 90));
    std::ofstream(F("j-3-1-1.extt")) << "jpg;";
    TDibIGformat d;
    DString ruta;
    ASSERT_TRUE(cache->Lee("j", 3, 1, 1, d, ruta, -8));
    EXPECT_EQ(d.Width(), 16);
    EXPECT_EQ(d.AHeight(), 8);
    std::ofstream(F("j-3-1-1.exti"), std::ios::trunc) << "spoilt";
    TDibIGformat d2;
    EXPECT_FALSE(cache->Lee("j", 3, 1, 1, d2, ruta, -8));
    ASSERT_TRUE(Escribe_JPEG(F("j-3-1-1.jpg"), im, 90));
    TDibIGformat d3;
    EXPECT_TRUE(cache->Lee("j", 3, 1, 1, d3, ruta, -8));
    EXPECT_EQ(d3.Width(), 16);
}
