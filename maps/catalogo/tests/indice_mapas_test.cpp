// The catalogue's walk of the map folders: what it enters, what it catalogues, when it reads a file
// again, and the update that reads, scans and saves.
#include <unistd.h>

#include "maps/catalogo/tests/prueba_catalogo.h"
#include "platform/files.h"
#include "tools/demo_maps/mundo_demo.h"

using namespace prueba_catalogo;

namespace {

void Escanea(TIndiceMapasDispositivo& c, const std::string& carpeta) {
    Vector<DString> v(2, 2);
    v.Anyade(DString(carpeta.c_str()));
    bool cambiado = false;
    for (int i = 0; i < c.Num_Mapas(); ++i) c.Mapa(i)->visto = false;
    c.Escanea_Carpetas(nullptr, v, cambiado);
}

TEST_F(Catalogo, TheWalkSkipsTileFoldersHiddenFoldersLinksAndDepthAndMakesOneEntryOfAFolderWithAMainFile) {
    TArbol t;
    Escribe_Ozi(t / "a.map");
    Escribe_Ozi(t / "sub/b.map");
    Escribe_Ozi(t / "Maps_RTMAP/c.map");
    Escribe_Ozi(t / ".oculta/d.map");
    Escribe_Texto(t / "col/mainfile.imp", Lee_Texto(QUORV_DIST "/maps/demo/demo_tiles.imp"));
    Escribe_Texto(t / "notas.txt", "not a map");
    // A link back to the root: the walk must end, and nothing may come in twice.
    ASSERT_EQ(::symlink(t.raiz.c_str(), (t / "sub/vuelta").c_str()), 0);
    // Sixteen folders below the root are walked, the seventeenth is not.
    std::string hondo = t.raiz;
    for (int i = 1; i <= 17; ++i) {
        hondo += "/n" + std::to_string(i);
        if (i >= 16) Escribe_Ozi(hondo + "/hondo" + std::to_string(i) + ".map");
    }
    TIndiceMapasDispositivo c(nullptr);
    Escanea(c, t.raiz);
    EXPECT_EQ(Nombres(c), "a.map b.map col hondo16.map");
    bool carpeta = false;
    for (int i = 0; i < c.Num_Mapas(); ++i)
        if (std::string(c.Mapa(i)->nombre.nom_total()) == t / "col") carpeta = true;
    EXPECT_TRUE(carpeta);
}

TEST_F(Catalogo, AFileRewrittenWithinAMinuteKeepsItsEntryAndOneRewrittenLaterIsReadAgain) {
    TArbol t;
    const std::string f = t / "a.map";
    Escribe_Ozi(f);
    TIndiceMapasDispositivo c(nullptr);
    Escanea(c, t.raiz);
    ASSERT_EQ(c.Num_Mapas(), 1);
    EXPECT_EQ(c.Mapa(0)->ancho, 1024);
    // Rewritten with another size: an entry kept is recognised by its old size.
    Escribe_Ozi(f, 2000, 768);
    {
        struct timespec tt[2];
        tt[0].tv_sec = tt[1].tv_sec = static_cast<time_t>(c.Mapa(0)->fecha.Segundos1970()) + 30;
        tt[0].tv_nsec = tt[1].tv_nsec = 0;
        ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), tt, 0), 0);
    }
    Escanea(c, t.raiz);
    ASSERT_EQ(c.Num_Mapas(), 1);
    EXPECT_EQ(c.Mapa(0)->ancho, 1024);
    Mueve_Fecha(f, 31);  // 61 seconds after the catalogued date
    Escanea(c, t.raiz);
    ASSERT_EQ(c.Num_Mapas(), 1);
    EXPECT_EQ(c.Mapa(0)->ancho, 2000);
}

TEST_F(Catalogo, ACalibrationFileReplacesTheEntryOfItsImageAndASecondOneIsSkipped) {
    TArbol t;
    std::filesystem::copy_file(QUORV_DIST "/maps/demo/demo_detail.rmap", t / "x.rmap");
    TIndiceMapasDispositivo c(nullptr);
    Escanea(c, t.raiz);
    EXPECT_EQ(Nombres(c), "x.rmap");
    const std::string cal = Calibracion_Detalle(4096, "x.rmap");
    Escribe_Texto(t / "x.imp", cal);
    Escribe_Texto(t / "y.imp", cal);
    Escanea(c, t.raiz);
    ASSERT_EQ(c.Num_Mapas(), 1);
    EXPECT_TRUE(c.Mapa(0)->nombre.es_extension("imp")) << Nombres(c);
    // Scanned again, nothing changes.
    const std::string antes = Nombres(c);
    Escanea(c, t.raiz);
    EXPECT_EQ(Nombres(c), antes);
}

TEST_F(Catalogo, TheUpdateScansOnceThenReadsTheSavedCatalogueAndForcingScansAgain) {
    TArbol t;
    Escribe_Ozi(t / "mapas/a.map");
    Escribe_Ozi(t / "mapas/vector1.map");
    Escribe_Cdem(t / "mapas/alto.cdem", 100, 200, 30, 400000, 4576000);
    Carpetas(t / "mapas");
    TIndiceMapasDispositivo c(nullptr);
    c.indexPath = TStringNomFitx((t / "indexmap.dat").c_str());
    EXPECT_TRUE(c.Actualiza_Indice(nullptr, false));
    EXPECT_EQ(Nombres(c), "a.map vector1.map");
    EXPECT_EQ(c.Num_Dems(), 1);
    EXPECT_EQ(c.Num_Paises(), 2);
    EXPECT_TRUE(c.indexSaved);
    EXPECT_FALSE(Config_LeeString("Mapa", "LastTime_Scan_forMaps", "").IsEmpty());

    TIndiceMapasDispositivo d(nullptr);
    d.indexPath = c.indexPath;
    EXPECT_FALSE(d.Actualiza_Indice(nullptr, false));
    EXPECT_EQ(Nombres(d), "a.map vector1.map");
    EXPECT_EQ(d.Num_Dems(), 1);
    EXPECT_EQ(d.Num_Paises(), 2);
    EXPECT_TRUE(d.Actualiza_Indice(nullptr, true));

    // An interval this long never scans by itself, not even without a catalogue file.
    Config_EscribeString("Mapa", "Scan_forMaps_Interval", "6400:00:00");
    std::filesystem::remove(t / "indexmap.dat");
    TIndiceMapasDispositivo e(nullptr);
    e.indexPath = c.indexPath;
    EXPECT_FALSE(e.Actualiza_Indice(nullptr, false));
    EXPECT_EQ(e.Num_Mapas(), 0);
    // A file opened from a map folder asks for a scan at the next start.
    e.Anyade_Fichero(TStringNomFitx((t / "mapas/a.map").c_str()), false);
    EXPECT_EQ(e.Num_Mapas(), 1);
    EXPECT_TRUE(Config_LeeBool("Mapa", "Scan_forMaps_NextTime", false));
    EXPECT_TRUE(e.Actualiza_Indice(nullptr, false));
}

TEST_F(Catalogo, ACancelledScanPurgesWhatItDidNotReachButSavesNothing) {
    TArbol t;
    Escribe_Ozi(t / "mapas/a.map");
    Carpetas(t / "mapas");
    TIndiceMapasDispositivo c(nullptr);
    c.indexPath = TStringNomFitx((t / "indexmap.dat").c_str());
    ASSERT_TRUE(c.Actualiza_Indice(nullptr, true));
    const std::string guardado = Lee_Texto(t / "indexmap.dat");
    Escribe_Ozi(t / "mapas/b.map");
    TProgresoEscaneo p;
    p.cancelar = 1;
    Config_EscribeString("Mapa", "LastTime_Scan_forMaps", "01-JAN-2001 00:00:00");
    c.Actualiza_Indice(&p, true);
    EXPECT_EQ(c.Num_Mapas(), 0);
    EXPECT_EQ(Lee_Texto(t / "indexmap.dat"), guardado);
    EXPECT_EQ(Config_LeeString("Mapa", "LastTime_Scan_forMaps", "").c_str(),
              std::string("01-JAN-2001 00:00:00"));
}

}  // namespace
