// The format registry of the file dialogs and the detection by extension.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "elements/elementos_inicio.h"
#include "elements/ficheros/registro_formatos.h"

namespace {

// "<section> <line>", with a lower-case track word so that the capitalised rows show.
class TIdiomaFormatos : public IServiciosIdioma {
  public:
    DString Texto(const char* seccion, int linea) override {
        // The same word is expected as "Tracks (*.TRK)" in the track rows and as "tracks
        // (*.trk,...)" in the row of kind 43, so a change of capitals in either place is noticed.
        if (std::string(seccion) == "Vuelos" && linea == 0) return DString("tracks");
        DString t(seccion);
        t << " " << linea;
        return t;
    }
};

// Starts the registry on known ground for each case: empty settings, then two data folders and two
// map folders, and texts that name their own section and line. The settings must be emptied before
// the folders are written, or the folders would be lost.
class Registro : public ::testing::Test {
  protected:
    void SetUp() override {
        Elementos_Inicia();
        Config_Memoria_Vacia();
        SetServiciosIdioma(&idioma_);
        Config_EscribeString("Directorios", "Data", "/d1;/d2");
        Config_EscribeString("Directorios", "Maps2", "/m1;/m2");
    }
    void TearDown() override {
        // The service was given a pointer to a member of this fixture, so it is detached before
        // the fixture is destroyed.
        SetServiciosIdioma(nullptr);
        Config_Memoria_Vacia();
        Elementos_Libera();
    }
    // Holds copies of what one call returned, since the list and the DStrings it filled are locals
    // of Prepara.
    struct TResultado {
        bool ok;
        std::string filtro, extension, inicial, carpetas;
        std::vector<int> codigos;
        int ultimo;
    };
    // Makes one call for a dialog kind and gathers its outputs, checking on the way what must hold
    // for every kind. The file name is the one already in the dialog; by default there is none.
    static TResultado Prepara(int tipo, bool guardando, const char* fichero = "") {
        TVecDatosSubtipo lista;
        // The last text starts as "x" so that finding it empty proves the call cleared it.
        DString filtro, ext, inicial, carpetas, extra("x");
        // A value that no case expects, so an output left unset would be seen.
        int ultimo = -5;
        TResultado r;
        r.ok = Prepara_Filtro_Tipo_Fichero(tipo, filtro, ext, inicial, carpetas, extra, guardando,
                                           TStringNomFitx(fichero), lista, &ultimo);
        EXPECT_TRUE(extra.IsEmpty());
        r.filtro = filtro.c_str();
        r.extension = ext.c_str();
        r.inicial = inicial.c_str();
        r.carpetas = carpetas.c_str();
        r.ultimo = ultimo;
        for (int i = 0; i < lista.Num_Elem(); ++i) r.codigos.push_back(lista[i].codigo);
        // Entries and pairs correspond one to one.
        size_t barras = 0;
        for (char c : r.filtro) barras += c == '|';
        // For example "A|*.A|B|*.B" has 3 bars and 2 codes: 3 + 1 = 2 * 2. Kind 45 returns a
        // filter without any list entries, so the rule cannot be applied to it.
        if (!r.codigos.empty()) {
            EXPECT_EQ(barras + 1, 2 * r.codigos.size()) << tipo;
        }
        return r;
    }
    TIdiomaFormatos idioma_;
};

const char* const kTracksGuardar = "Tracks (*.TRK)|*.TRK|Tracks (*.IGC)|*.IGC|DuvidAZI 178|*.GPX";
// Eleven rows, in the order of the codes in tracks_abrir below; moving a row means moving its code
// too.
const char* const kTracksAbrir =
    "Tracks (*.TRK)|*.TRK|Tracks (*.IGC)|*.IGC|Tracks (*.BTRK)|*.BTRK|DuvidAZI 178|*.GPX|"
    "Google Earth Track Files (*.kmz)|*.KMZ;*.KML|Vuelos 85|*.PLT|Vuelos 92|*.CMP|DuvidAZI 83|*.TXT|"
    "APRS logs (*.APRS)|*.APRS|Magellan Tracklogs (*.log)|*.LOG|NMEA logs (*.NMEA)|*.NMEA";
// Twelve patterns for the eleven rows, because the KMZ row brings KML with it. They follow the row
// order, as the combined entry is built that way.
const char* const kPatronesTracks =
    "*.TRK;*.IGC;*.BTRK;*.GPX;*.KMZ;*.KML;*.PLT;*.CMP;*.TXT;*.APRS;*.LOG;*.NMEA";

// Compares whole filter strings, so that the order of rows, the texts and the patterns are all
// fixed. Code -1 marks the combined entry, which stands first when opening and is absent when
// saving.
TEST_F(Registro, FilterTextsOfTheDialogKinds) {
    const std::vector<int> tracks_abrir = {0, 1, 13, 10, 12, 3, 5, 6, 7, 11, 8};
    // The first list is taken by value because it is extended and returned; the second is only
    // read.
    auto con = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // One dialog kind, opened or saving, with the expected filter, the codes row by row and the
    // default extension, which is empty where the dialog proposes none.
    struct Caso {
        int tipo;
        bool guardando;
        std::string filtro;
        std::vector<int> codigos;
        const char* extension;
    } casos[] = {
        {0, true, kTracksGuardar, {0, 1, 10}, "TRK"},
        // The combined entry's list is longer than 40 characters: the language line alone.
        {0, false, std::string("DuvidAZI 299|") + kPatronesTracks + "|" + kTracksAbrir,
         con({-1}, tracks_abrir), "TRK"},
        {4, true, "Balizas 0|*.WPT|DuvidAZI 178|*.GPX", {700, 705}, "WPT"},
        {4,
         false,
         "Waypoints (*.wpt,*.gpx)|*.WPT;*.GPX|Balizas 0|*.WPT|DuvidAZI 178|*.GPX",
         {-1, 700, 705},
         "WPT"},
        // Routes offer OLC and text routes only when opening.
        {5, true, "Rutas 0|*.RTE|DuvidAZI 178|*.GPX", {800, 803}, "RTE"},
        {5,
         false,
         "Rutas 0|*.RTE|Vuelos 165|*.OLC|DuvidAZI 83|*.TXT|DuvidAZI 178|*.GPX",
         {800, 801, 802, 803},
         "RTE"},
        {56,
         true,
         std::string("Rutas 0|*.RTE|DuvidAZI 178|*.GPX|") + kTracksGuardar,
         {800, 803, 0, 1, 10},
         "RTE"},
        {56, false,
         std::string("DuvidAZI 299|*.RTE;*.OLC;*.TXT;*.GPX;") + kPatronesTracks +
             "|Rutas 0|*.RTE|Vuelos 165|*.OLC|DuvidAZI 83|*.TXT|DuvidAZI 178|*.GPX|" + kTracksAbrir,
         con({-1, 800, 801, 802, 803}, tracks_abrir), "RTE"},
        {43,
         false,
         "DuvidAZI "
         "299|*.IMP;*.MAP;*.RMAP;*.RTMAP;*.MPVF;*.VMAP;*.cjt;*.GPX;*.KMZ;*.KML;*.TRK;*.IGC;*.PLT;*.BTRK;"
         "*.GPX;*.WPT;*.BWPT;*.LOC;*.RTE;*.CDEM;*.JPG;*.PNG;*.BMP;*.WAV;*.WMA;*.MP3;*.OGG;*.AVI;*.3GP;*.MPEG;"
         "*.MPG;"
         "*.MOV;*.MP4;*.OGV;*.TXT;*.HTM;*.HTML;*.XHTML|"
         "Mapas 2 (*.imp,*.map,*.mpvf,*.vmap)|*.IMP;*.MAP;*.RMAP;*.RTMAP;*.MPVF;*.VMAP|DuvidAZI 0|*.cjt|"
         "DuvidAZI 178|*.GPX|Google Earth Files (*.kmz)|*.KMZ;*.KML|"
         "tracks (*.trk,*.igc,*.plt,*.gpx,*.btrk)|*.TRK;*.IGC;*.PLT;*.BTRK;*.GPX|Waypoints "
         "(*.wpt,*.bwpt)|*.WPT;*.BWPT|"
         "Geocaching Waypoints (*.LOC)|*.LOC|Rutas 0|*.RTE|QuorvGPS DEM (*.cdem)|*.CDEM|"
         "Menu 277 (*.JPG,*.PNG,*.BMP)|*.JPG;*.PNG;*.BMP|Menu 278 "
         "(*.WAV,*.WMA,*.MP3,*.OGG)|*.WAV;*.WMA;*.MP3;*.OGG|"
         "Video 0 (*.AVI,*.3GP,*.MPEG,*.MPG,*.MOV,*.MP4,*.OGV)|*.AVI;*.3GP;*.MPEG;*.MPG;*.MOV;*.MP4;*.OGV|"
         "Opciones 274 (*.TXT)|*.TXT|DuvidAZI 15 (*.HTM,*.HTML,*.XHTML)|*.HTM;*.HTML;*.XHTML",
         {-1, 602, 1200, 1201, 1202, 600, 601, 709, 800, 502, 1800, 1801, 1802, 1803, 1804},
         ""},
        // One format only: no combined entry.
        {14, false, "QuorvGPS DEM (*.cdem)|*.CDEM", {502}, "CDEM"},
        {45, false, "All files (*.*)|*.*", {}, ""},
    };
    // The checks are not fatal, so one wrong kind does not hide the results of those after it.
    for (const Caso& c : casos) {
        const TResultado r = Prepara(c.tipo, c.guardando);
        EXPECT_TRUE(r.ok) << c.tipo;
        EXPECT_EQ(r.filtro, c.filtro) << c.tipo << " " << c.guardando;
        EXPECT_EQ(r.codigos, c.codigos) << c.tipo << " " << c.guardando;
        EXPECT_EQ(r.extension, c.extension) << c.tipo;
    }
}

// These are subtype codes, a numbering apart from the dialog kinds: code 14 is the TCX row, while
// dialog kind 14 above offers code 502.
TEST_F(Registro, CodesFourteenAndThousandInOneFilter) {
    TVecDatosSubtipo lista;
    DString filtro;
    Anyade_Subtipo(lista, 14, filtro);
    Anyade_Subtipo(lista, 1000, filtro);
    // An unknown code must leave both the list and the filter untouched, or the two would stop
    // matching.
    Anyade_Subtipo(lista, 4242, filtro);  // unknown: nothing
    EXPECT_STREQ(filtro.c_str(), "Tracks (*.TCX)|*.TCX;*.CRS|All files (*.*)|*.*");
    ASSERT_EQ(lista.Num_Elem(), 2);
    // TCX and CRS share one row, so the list has fewer rows than the filter has patterns.
    EXPECT_EQ(lista[0].extensiones.Num_Elem(), 2);
    EXPECT_STREQ(lista[1].extensiones[0].c_str(), "*");
}

TEST_F(Registro, FoldersAndLastFormat) {
    // The configured folder, then the folder remembered for the kind; other kinds keep theirs.
    TResultado r = Prepara(0, false, "/x/a.igc");
    EXPECT_EQ(r.inicial, "/d1");
    EXPECT_EQ(r.carpetas, "/d1;/d2");
    // The extension comes from the file name given, in its own case, instead of the "TRK" this
    // kind proposes without one.
    EXPECT_EQ(r.extension, "igc");
    // No last format has been stored yet, so the -5 set by Prepara is replaced by 0.
    EXPECT_EQ(r.ultimo, 0);
    Recuerda_Carpeta(0, "/elegida");
    EXPECT_EQ(Prepara(0, false).inicial, "/elegida");
    EXPECT_EQ(Prepara(4, false).inicial, "/d1");
    EXPECT_EQ(Prepara(2, false).inicial, "/m1");
    // This kind gets the whole list of map folders, where kind 2 gets just the first of them.
    EXPECT_EQ(Prepara(14, false).inicial, "/m1;/m2");
    // No configured folder: the empty fallback.
    EXPECT_EQ(Prepara(1, false).inicial, "");

    Config_EscribeInt("Windows", "Last_Open_Format", 7);
    r = Prepara(43, false);
    EXPECT_EQ(r.ultimo, 7);
    // The data folders come first, then the map folders, joined with a semicolon.
    EXPECT_EQ(r.inicial, "/d1;/d2;/m1;/m2");
    TVecDatosSubtipo lista;
    DString f, e, i, c, x;
    // The last format may be left out by passing null.
    ASSERT_TRUE(Prepara_Filtro_Tipo_Fichero(43, f, e, i, c, x, false, TStringNomFitx(), lista, nullptr));
    EXPECT_STREQ(lista[0].carpeta.c_str(), "/d1;/d2;/m1;/m2");
    // Each row carries its own folders: the combined one has all four, the track row only those
    // for data. The row is looked up by code, as 600 is not its position.
    EXPECT_STREQ(lista[Busca_Codigo(lista, 600)].carpeta.c_str(), "/d1;/d2");

    // Kinds the registry does not know, among them those of elements with writers of their own.
    for (int tipo : {15, 24, 35, 55, 64, -1}) EXPECT_FALSE(Prepara(tipo, true).ok) << tipo;
}

TEST_F(Registro, LookupsByCodeAndExtension) {
    TVecDatosSubtipo lista;
    DString filtro;
    Anyade_Subtipos_Track(lista, filtro, false, true);
    // Code 10 is fourth among the track formats, at index 3; the combined entry at index 0 moves
    // it to 4.
    EXPECT_EQ(Busca_Codigo(lista, 10), 4);
    EXPECT_EQ(Busca_Codigo(lista, 999), -1);
    // The answer is the TRK row, not the combined entry before it, whose patterns include TRK too.
    EXPECT_EQ(Busca_Extension(lista, TStringNomFitx("/x/track.trk")), 1);
    // Case is ignored, and KML is found although it is the second extension of its row.
    EXPECT_EQ(Busca_Extension(lista, TStringNomFitx("/x/TRACK.Kml")), Busca_Codigo(lista, 12));
    EXPECT_EQ(Busca_Extension(lista, TStringNomFitx("/x/track")), -1);
    EXPECT_EQ(Busca_Extension(lista, TStringNomFitx("/x/a.xyz")), -1);
}

TEST_F(Registro, DetectionByExtension) {
    // The name, the type expected by the caller, the dialog kind, and the type that must result;
    // -1 means none. An ambiguous extension such as txt follows the hints: expecting 0 gives 0,
    // while dialog kind 4 with nothing expected gives 3. A distinctive one ignores them: a.map
    // gives 8 even when 0 is expected.
    struct Caso {
        const char* fichero;
        int esperado, dialogo, tipo;
    } casos[] = {
        {"a.txt", 0, -1, 0},    {"a.txt", 3, 4, 3},     {"a.txt", 8, 2, 15},   {"a.txt", -1, 4, 3},
        {"a.gpx", -1, -1, 49},  {"a.KMZ", -1, -1, 49},  {"a.wrl", -1, -1, 45}, {"a.xyz", -1, -1, -1},
        {"a", -1, -1, -1},      {"a.igc", -1, -1, 0},   {"a.Wpt", -1, -1, 3},  {"a.loc", -1, -1, 3},
        {"a.rte", -1, -1, 1},   {"a.cjt", -1, -1, 19},  {"a.rmap", -1, -1, 8}, {"a.png", -1, -1, 36},
        {"a.html", -1, -1, 15}, {"a.zna", -1, -1, 10},  {"a.cdem", -1, -1, 6}, {"a.mp4", -1, -1, 37},
        {"a.ogg", -1, -1, 65},  {"a.fgrp", -1, -1, 35}, {"a.pol", -1, -1, 13}, {"a.rds", -1, -1, 46},
        {"a.qvt", -1, -1, 58},  {"a.map", 0, -1, 8},    {"a.wpt", 0, 0, 3},    {"a.igc", 3, 4, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Tipo_Fichero_Por_Extension(TStringNomFitx(c.fichero), c.esperado, c.dialogo), c.tipo)
            << c.fichero << " " << c.esperado << " " << c.dialogo;
}

// A plug-in that reads ".xyz" tracks and offers them in the dialogs.
class TPlugInXyz : public IFormatosPlugIns {
  public:
    bool Es_Track(const TStringNomFitx& f) override { return f.es_extension("xyz"); }
    bool Es_Balizas(const TStringNomFitx&) override { return false; }
    // This extension is recognised but never offered in Anyade_Formatos, which keeps detection and
    // dialog rows apart.
    bool Es_Mapa(const TStringNomFitx& f) override { return f.es_extension("mapx"); }
    bool Es_Relieve(const TStringNomFitx&) override { return false; }
    void Anyade_Formatos(TVecDatosSubtipo& lista, DString& filtro, ECategoriaPlugIn c, bool) override {
        // The other categories must add nothing, to the list or to the filter.
        if (c != PLUGIN_TRACKS) return;
        auto* e = new TDatosSubtipo;
        e->extensiones.Inserta(new DString("XYZ"));
        e->codigo = 5000;
        lista.Inserta(e);
        // The leading bar joins the pair to the rows already there. One list entry and one pair
        // are added together, which keeps the count checked in Prepara true.
        filtro << "|XYZ tracks|*.XYZ";
    }
};

TEST_F(Registro, PlugInFormatsAreOfferedAndDetected) {
    TPlugInXyz p;
    Set_Formatos_PlugIns(&p);
    EXPECT_EQ(Tipo_Fichero_Por_Extension(TStringNomFitx("a.xyz"), -1, -1), 0);
    EXPECT_EQ(Tipo_Fichero_Por_Extension(TStringNomFitx("a.mapx"), -1, -1), 8);
    const TResultado r = Prepara(0, false);
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_GE(r.codigos.size(), 2u);
    EXPECT_EQ(r.codigos.back(), 5000);
    // The plug-in only appends its own row, so its pattern inside the combined entry must have
    // been added by the registry.
    EXPECT_NE(r.filtro.find(";*.NMEA;*.XYZ|"), std::string::npos);
    // Saving stops before the plug-ins.
    EXPECT_EQ(Prepara(0, true).codigos, (std::vector<int>{0, 1, 10}));
    // The plug-in is a local, so it is detached before it goes out of scope; the same name then
    // yields -1 again.
    Set_Formatos_PlugIns(nullptr);
    EXPECT_EQ(Tipo_Fichero_Por_Extension(TStringNomFitx("a.xyz"), -1, -1), -1);
}

}  // namespace
