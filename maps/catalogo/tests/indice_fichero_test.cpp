// "indexmap.dat": a written catalogue reads back the same, and the files the reader must refuse:
// another language, a new "borders.dat", too many countries, a refused map record, counts beyond
// the file; a failed write leaves no file.
#include "maps/catalogo/tests/prueba_catalogo.h"

using namespace prueba_catalogo;

namespace {

// A catalogue of two maps, a vector map with its countries and an elevation model, saved.
struct TGuardado {
    // Members are destroyed in reverse order, so the catalogue goes before the folder tree that
    // holds its maps and its file.
    TArbol t;
    TIndiceMapasDispositivo c{nullptr};
    explicit TGuardado(Catalogo&) {
        // Two files share the name b.map in different folders, so a check that has to tell them
        // apart must compare full paths.
        Escribe_Ozi(t / "mapas/b.map");
        Escribe_Ozi(t / "mapas/sub/b.map");
        Escribe_Ozi(t / "mapas/vector1.map");
        Escribe_Cdem(t / "mapas/alto.cdem", 100, 200, 30, 400000, 4576000);
        Config_EscribeString("Directorios", "Maps2", (t / "mapas").c_str());
        // Set before the update, because Actualiza_Indice both reads and saves the catalogue at
        // this path.
        c.indexPath = TStringNomFitx((t / "indexmap.dat").c_str());
        c.Actualiza_Indice(nullptr, true);
    }
    std::string Indice() const { return t / "indexmap.dat"; }
};

TEST_F(Catalogo, AWrittenCatalogueReadsBackTheSameEntriesCountriesAndDates) {
    TGuardado g(*this);
    ASSERT_TRUE(g.c.indexSaved);
    // A second catalogue that never scans: whatever it answers below can only come from the file.
    TIndiceMapasDispositivo d(nullptr);
    d.indexPath = g.c.indexPath;
    DString error;
    ASSERT_TRUE(d.Lee_Fichero_Indice(error)) << error.c_str();
    ASSERT_EQ(d.Num_Mapas(), 3);
    EXPECT_EQ(Nombres(d), "b.map b.map vector1.map");
    for (int i = 0; i < 3; ++i) {
        TChartIndex &a = *g.c.Mapa(i), &b = *d.Mapa(i);
        EXPECT_STREQ(a.nombre.nom_total(), b.nombre.nom_total());
        EXPECT_EQ(a.fecha, b.fecha);
        EXPECT_FALSE(a.fecha.Es_Nulo());
        EXPECT_EQ(a.ancho, b.ancho);
        EXPECT_EQ(a.GetTipoMapa(), b.GetTipoMapa());
        EXPECT_FLOAT_EQ(a.Escala_En_Punto(nullptr), b.Escala_En_Punto(nullptr));
        // The seen mark is checked against false and not against the written entry: a read entry
        // starts as not seen.
        EXPECT_FALSE(b.visto);
    }
    ASSERT_EQ(d.Num_Paises(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(d.Pais(i)->nombre.c_str(), g.c.Pais(i)->nombre.c_str());
        EXPECT_STREQ(d.Pais(i)->nombreVisible.c_str(), g.c.Pais(i)->nombreVisible.c_str());
        EXPECT_STREQ(d.Pais(i)->fichero.nom_total(), g.c.Pais(i)->fichero.nom_total());
        EXPECT_EQ(d.Pais(i)->id1, 41);
        EXPECT_EQ(d.Pais(i)->id2, 7);
    }
    TStringNomFitx f;
    // The country look-up runs on d, so the link from a name to its map file must survive without
    // any map being opened.
    EXPECT_TRUE(d.Pais_Por_Nombre(DString("principat"), f));
    EXPECT_STREQ(f.nom_fitx_ext(), "vector1.map");
    ASSERT_EQ(d.Num_Dems(), 1);
    const TDemIndex &x = *g.c.Dem(0), &y = *d.Dem(0);
    // Columns and rows are compared with the numbers given to Escribe_Cdem, so a value lost
    // already in the scan would show as well.
    EXPECT_EQ(y.columnas, 100);
    EXPECT_EQ(y.filas, 200);
    EXPECT_EQ(y.celda_x, x.celda_x);
    EXPECT_EQ(y.esquina2.y, x.esquina2.y);
    EXPECT_EQ(y.datum, x.datum);
    EXPECT_TRUE(y.proyeccion == x.proyeccion);
}

TEST_F(Catalogo, AnotherLanguageOrVersionIsIgnoredWithoutAMessage) {
    TArbol t;
    const std::string f = t / "indexmap.dat";
    struct {
        int32_t version;
        const char* idioma;
        bool lee;
    } casos[] = {{13, Idioma_Indice(), true}, {13, "xx", false}, {12, Idioma_Indice(), false}};
    for (const auto& k : casos) {
        {
            TFicheroKVX w;
            ASSERT_TRUE(w.Abre(f.c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
            TTemps nulo;
            nulo.Set_Nulo();
            // The order is the file's own: version, language, total, number of maps, date of
            // borders.dat, number of countries, number of elevation models. With every count at
            // zero, only the version and the language decide the result.
            w << k.version << k.idioma << int32_t(0) << int32_t(0) << nulo << int32_t(0) << int32_t(0);
            w.Cierra();
        }
        TIndiceMapasDispositivo d(nullptr);
        d.indexPath = TStringNomFitx(f.c_str());
        DString error;
        EXPECT_EQ(d.Lee_Fichero_Indice(error), k.lee) << k.idioma << " " << k.version;
        // A refusal with an empty error is how a caller tells a catalogue to be rebuilt quietly
        // from a damaged one.
        EXPECT_TRUE(error.IsEmpty()) << error.c_str();
    }
}

TEST_F(Catalogo, ANewBordersFileInvalidatesTheCatalogueAndOneTouchedWithinAMinuteDoesNot) {
    TArbol programa;
    const DString anterior = TStringNomFitx::Ret_Path_Exe();
    // The program path is global and borders.dat is looked for beside it. Up to the restoration at
    // the end there are only EXPECT checks, since a failed ASSERT would return and leave the path
    // changed for later tests.
    TStringNomFitx::Set_this_Path_Exe((programa / "Zelnor").c_str());
    Escribe_Texto(programa / "borders.dat", "b");
    {
        TGuardado g(*this);
        TIndiceMapasDispositivo d(nullptr);
        d.indexPath = g.c.indexPath;
        DString error;
        // The shifts add up: 50 seconds is within the minute and accepted, then 20 more make 70
        // and the catalogue is refused.
        Mueve_Fecha(programa / "borders.dat", 50);
        EXPECT_TRUE(d.Lee_Fichero_Indice(error)) << error.c_str();
        Mueve_Fecha(programa / "borders.dat", 20);
        error = "";
        EXPECT_FALSE(d.Lee_Fichero_Indice(error));
        EXPECT_STREQ(error.c_str(), " fails in fechaBorders");
        // A catalogue saved without the file, read with it.
        std::filesystem::remove(programa / "borders.dat");
        g.c.Guarda_Fichero_Indice();
        Escribe_Texto(programa / "borders.dat", "b");
        // The read before left this same text, so without clearing it a refusal that wrote no
        // message would still pass the comparison.
        error = "";
        EXPECT_FALSE(d.Lee_Fichero_Indice(error));
        EXPECT_STREQ(error.c_str(), " fails in fechaBorders");
    }
    // Ret_Path_Exe gave the folder alone, while the setter takes the path of the executable, so a
    // file name is appended.
    DString exe(anterior);
    exe << "/Zelnor";
    TStringNomFitx::Set_this_Path_Exe(exe.c_str());
}

TEST_F(Catalogo, FiveHundredAndOneCountriesAreWrittenButRefusedAndDeletedOnReading) {
    // The two sides of kMaxPaisesIndice: 500 is the last count accepted, 501 the first refused.
    for (int n : {500, 501}) {
        TGuardado g(*this);
        // Counting starts at the two countries of the vector map, so 498 or 499 are added and the
        // total is exactly n.
        for (int i = g.c.Num_Paises(); i < n; ++i) {
            TPaisIndice p;
            p.nombre << "P" << i;
            p.nombreVisible = p.nombre;
            g.c.Anyade_Pais(p);
        }
        g.c.Guarda_Fichero_Indice();
        // The writer does not apply the limit; only the reader does.
        ASSERT_TRUE(g.c.indexSaved);
        TIndiceMapasDispositivo d(nullptr);
        d.indexPath = g.c.indexPath;
        DString error;
        EXPECT_EQ(d.Lee_Fichero_Indice(error), n == 500) << error.c_str();
        if (n == 501) {
            EXPECT_STREQ(error.c_str(), " fails, npaises=501");
            EXPECT_FALSE(std::filesystem::exists(g.Indice()));
        }
    }
}

TEST_F(Catalogo, ARefusedMapRecordFailsTheWholeFile) {
    TGuardado g(*this);
    // 1001 tie points are written, and the record reader refuses them.
    g.c.Mapa(1)->puntos.resize(1001, g.c.Mapa(1)->puntos[0]);
    g.c.Guarda_Fichero_Indice();
    ASSERT_TRUE(g.c.indexSaved);
    TIndiceMapasDispositivo d(nullptr);
    d.indexPath = g.c.indexPath;
    DString error;
    // Entry 1 is sub/b.map, so the read stops at the second of three maps. A false result
    // therefore does not mean an empty catalogue.
    EXPECT_FALSE(d.Lee_Fichero_Indice(error));
    const std::string e = error.c_str();
    EXPECT_NE(e.find(" [ fails reading map bin: "), std::string::npos) << e;
    EXPECT_NE(e.find("sub/b.map ]"), std::string::npos) << e;
    // The entries read before the failure stay.
    EXPECT_EQ(d.Num_Mapas(), 1);
}

TEST_F(Catalogo, AMapRecordThatCannotBeWrittenDeletesTheCatalogueFile) {
    TGuardado g(*this);
    // The file of the first save must be there, or its absence at the end would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(g.Indice()));
    // Starts from a copy of the installed services, so that only the map writer changes and the
    // country functions stay.
    TServiciosIndice s = Servicios_Indice();
    s.guarda_mapa = [](TMapa&, TFicheroKVX&) { return false; };
    Set_Servicios_Indice(s);
    g.c.Guarda_Fichero_Indice();
    EXPECT_FALSE(g.c.indexSaved);
    EXPECT_FALSE(std::filesystem::exists(g.Indice()));
}

TEST_F(Catalogo, CountsBeyondWhatTheFileHoldsFailAtOnce) {
    TArbol t;
    // Version, language, total, then a count of maps, of countries or of models that no file this
    // short can hold.
    struct {
        // The 400 countries are below the limit of 500, so that case is refused for the length of
        // the file and not for the limit.
        int32_t mapas, paises, dems;
        const char* error;
    } casos[] = {{0x7fffffff, 0, 0, " [ fails reading map bin: "},
                 {0, 400, 0, " fails, npaises=400"},
                 {0, 0, 0x7ffffff0, " fails reading dem bin: "}};
    for (const auto& k : casos) {
        const std::string f = t / "indexmap.dat";
        {
            TFicheroKVX w;
            ASSERT_TRUE(w.Abre(f.c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
            TTemps nulo;
            nulo.Set_Nulo();
            // Version and language must be the accepted ones, or the read would end earlier with
            // an empty error.
            w << int32_t(13) << "en" << int32_t(0) << k.mapas;
            // The file ends right after the first count that is not zero. With 400 countries it
            // holds no maps, the null date and the 400, and nothing more.
            if (k.mapas == 0) w << nulo << k.paises;
            if (k.paises == 0 && k.mapas == 0) w << k.dems;
            w.Cierra();
        }
        TIndiceMapasDispositivo d(nullptr);
        d.indexPath = TStringNomFitx(f.c_str());
        DString error;
        EXPECT_FALSE(d.Lee_Fichero_Indice(error));
        // Searching backwards from position 0 can match only at the start, so this tests the
        // beginning of the message and leaves the rest free.
        EXPECT_EQ(std::string(error.c_str()).rfind(k.error, 0), 0u) << error.c_str();
    }
}

}  // namespace
