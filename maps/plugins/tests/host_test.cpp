// The host's binding of fake plug-ins, its look-ups by extension and category, its wrappers and
// its dialog filters.
#include <fstream>

#include "elements/ficheros/registro_formatos.h"
#include "elements/waypoints/balizas.h"
#include "geodesy/datums.h"
#include "graphics/bitmaps/dib_ig.h"
#include "maps/mapa/mapa.h"
#include "tracks/vol_gps.h"
#include "maps/plugins/tests/prueba_plugins.h"

namespace {

// Four of these ten load, A, B, H and J, and get the indices 0 to 3. The tests below use those
// numbers, so another library that loads has to come after J in load order or the indices shift.
const std::vector<std::string> kTodos = {
    "QuorvPlugIn_A_Prueba.so",  "QuorvPlugIn_B_Otro.so",      "QuorvPlugIn_C_Version3.so", "QuorvPlugIn_D_Version5.so",
    "QuorvPlugIn_E_SinInit.so", "QuorvPlugIn_F_InitCero.so",  "QuorvPlugIn_G_SinCierra.so", "QuorvPlugIn_H_SoloWpts.so",
    "QuorvPlugIn_I_TiposNulos.so", "QuorvPlugIn_J_DosCampos.so"};

class HostPlugIns : public ProgramaPlugIns {
protected:
    void SetUp() override {
        Arranca(kTodos);
    }
};

}  // namespace

// One table in load order yields both expectations: the rows with an error build the whole error
// text, the others the list of loaded names.
TEST_F(HostPlugIns, BindingTextsAndRules) {
    struct TCaso {
        const char* fichero;
        const char* error;  // null: loaded
    };
    const TCaso casos[] = {
        {"QuorvPlugIn_A_Prueba.so", nullptr},
        {"QuorvPlugIn_B_Otro.so", nullptr},
        {"QuorvPlugIn_C_Version3.so", "Error: This PlugIn is compatible with an older version of QuorvGPS."},
        {"QuorvPlugIn_D_Version5.so", "Error: This PlugIn is compatible with an older version of QuorvGPS."},
        {"QuorvPlugIn_E_SinInit.so", "Error: Function Ptr_QuorvPlugIn_Init not found."},
        {"QuorvPlugIn_F_InitCero.so", "Error Initializing."},
        {"QuorvPlugIn_G_SinCierra.so", "Error: Raster functions not found."},
        {"QuorvPlugIn_H_SoloWpts.so", nullptr},
        {"QuorvPlugIn_I_TiposNulos.so", "Error in function Ptr_QuorvPlugIn_GetTipoArchivos."},
        {"QuorvPlugIn_J_DosCampos.so", nullptr},
    };
    std::string esperado;
    std::vector<std::string> cargados;
    for (const TCaso& c : casos) {
        if (c.error) esperado += std::string("Error reading plugin: ") + c.fichero + " " + c.error + "\r\n";
        else cargados.push_back(c.fichero);
    }
    EXPECT_EQ(std::string(errores.c_str()), esperado);
    // An assertion that ends the test, because the loop and the checks after it index the list by
    // these positions.
    ASSERT_EQ(Lista().Num_PlugIns(), int(cargados.size()));
    for (size_t i = 0; i < cargados.size(); ++i) EXPECT_STREQ(Lista().PlugIn(int(i))->nombre.c_str(), cargados[i].c_str());

    // Declarations: the code's category and writable flag; code 7 and the surplus field are dropped,
    // and two fields declare nothing.
    TFormatMapaPlugIn& a = *Lista().PlugIn(0);
    ASSERT_EQ(a.raster.size(), 5u);
    EXPECT_FALSE(a.raster[0].escritura);
    EXPECT_TRUE(a.raster[1].escritura);
    EXPECT_EQ(a.mapas.size(), 2u);
    EXPECT_EQ(a.wpts.size(), 2u);
    EXPECT_EQ(a.raster_dem.size(), 1u);
    EXPECT_EQ(a.tracks.size(), 1u);
    EXPECT_EQ(a.gps.size(), 1u);
    EXPECT_STREQ(a.ruta.c_str(), (carpeta + "/QuorvPlugIn_A_Prueba.so").c_str());
    TFormatMapaPlugIn& j = *Lista().PlugIn(3);
    EXPECT_FALSE(j.Tiene_Raster());
    EXPECT_TRUE(j.wpts.empty());
}

TEST_F(HostPlugIns, LookUpsByExtensionAndCategory) {
    // The first loaded serves a shared extension; a writable search skips a plug-in whose first
    // type of the extension is read-only.
    EXPECT_EQ(Lista().Busca_PlugIn_Raster("a/b/map.FK1", false), 0);
    // No plug-in writes fk1, so the search for writing gives -1. For fkr plug-in 0 only reads and
    // plug-in 1 writes, so the answer goes from 0 to 1 when writing is asked. Folder and letter
    // case of the name play no part, as map.FK1 above shows.
    EXPECT_EQ(Lista().Busca_PlugIn_Raster("map.fk1", true), -1);
    EXPECT_EQ(Lista().Busca_PlugIn_Raster("map.fkr", false), 0);
    EXPECT_EQ(Lista().Busca_PlugIn_Raster("map.fkr", true), 1);
    EXPECT_EQ(Lista().Busca_PlugIn_Raster("map.no7", false), -1);
    EXPECT_EQ(Lista().Busca_PlugIn_Mapa("x.fkm"), 0);
    // H is the eighth file but the third to load, hence index 2: failed libraries leave no gaps in
    // the numbering.
    EXPECT_EQ(Lista().Busca_PlugIn_Wpts("x.fwx"), 2);
    EXPECT_TRUE(Lista().Hay_PlugIn_Track("x.ftk"));
    EXPECT_TRUE(Lista().Soporta_Fichero("x.fkd", true));
    EXPECT_FALSE(Lista().Hay_PlugIn_PNG());
    EXPECT_EQ(Lista().Busca_Nombre("quorvplugin_b_otro.so"), 1);

    std::vector<DString> protocolos;
    Lista().Lista_Protocolos_GPS(protocolos);
    ASSERT_EQ(protocolos.size(), 1u);
    // The text after the bar is the key that Busca_PlugIn_GPS takes. It is matched with its case,
    // so "pr1" finds nothing, unlike the library name above, which is found in lower case.
    EXPECT_STREQ(protocolos[0].c_str(), "Fake protocol|PR1");
    EXPECT_EQ(Lista().Busca_PlugIn_GPS("PR1"), Lista().PlugIn(0));
    EXPECT_EQ(Lista().Busca_PlugIn_GPS("pr1"), nullptr);
    DString error;
    // Plug-in 0 declares a protocol but has no download function. The wrapper has to report that
    // with 0 and a text instead of calling through a null pointer.
    EXPECT_EQ(Lista().PlugIn(0)->GPS_Download_Data(1, 0, nullptr, &error, nullptr), 0);
    EXPECT_STREQ(error.c_str(), "QuorvPlugIn_GPS_Download_Data function not found in the DLL plugin");

    // A second load unloads and loads again, never twice the same library.
    DString otra;
    // The count stays at 4 instead of growing to 8, and the libraries that failed the first time
    // give the same error text again.
    Lista().Carga_PlugIns(otra);
    EXPECT_EQ(Lista().Num_PlugIns(), 4);
    EXPECT_STREQ(otra.c_str(), errores.c_str());
}

TEST_F(HostPlugIns, CalibrationWaypointsAndSaving) {
    DString cal, error;
    EXPECT_TRUE(Lista().Lee_Calibracion("/x/map.fkm", cal, &error)) << error;
    EXPECT_STREQ(cal.c_str(), "QuorvGPS MAP File\r\nfrom the fake plug-in\r\n");
    // fk1 is a raster type, yet its plug-in is asked and the plug-in's own message comes back. For
    // png no plug-in is found and the message is the host's.
    EXPECT_FALSE(Lista().Lee_Calibracion("/x/nocal.fk1", cal, &error));
    EXPECT_STREQ(error.c_str(), "no calibration in the file");
    EXPECT_FALSE(Lista().Lee_Calibracion("/x/map.png", cal, &error));
    EXPECT_STREQ(error.c_str(), "There is No plugIn for this extension");
    DString wpts;
    EXPECT_TRUE(Lista().Lee_Wpts("/x/w.fwp", wpts, &error, nullptr));
    EXPECT_STREQ(wpts.c_str(), "/x/w.fwp");
    // Two separate failures: fwp is a waypoint type and finds no plug-in for data queries, while
    // fkm finds one that lacks the reading function.
    EXPECT_FALSE(Lista().Lee_Datos("/x/w.fwp", &error, nullptr));
    EXPECT_STREQ(error.c_str(), "There is No plugIn for this extension");
    EXPECT_FALSE(Lista().Lee_Datos("/x/w.fkm", &error, nullptr));
    EXPECT_STREQ(error.c_str(), "QuorvPlugIn_Read_Data not present");

    // A 32-bit top-down picture: the plug-in asks for 24 bits bottom-up and gets them.
    TDibIG dib;
    ASSERT_TRUE(dib.Crea(3, -2, 32));
    dib.SetAllPixels(TColorIG(10, 20, 30));
    // The picture has two rows, so y 1 is the bottom one and comes first when the rows are handed
    // over bottom-up. Its colour differs from the rest, which makes a wrong row order visible.
    dib.SetPixel(0, 1, TColorIG(200, 100, 50), 255);
    struct TGuardado {
        const char* fichero;
        bool ok;
        const char* error;
        char letra;
    };
    const TGuardado g[] = {
        {"s.fkr", true, "", 'B'},  // read-only in the first plug-in, writable in the second
        {"s.fkw", true, "", 'A'},
        {"s.fk1", false, "This PlugIn cannot save images.", 0},
        {"s.fkx", false, "This PlugIn cannot save images.", 0},
        {"s.zzz", false, "There is No plugIn for this extension.", 0},
    };
    for (const TGuardado& c : g) {
        SCOPED_TRACE(c.fichero);
        std::string f = carpeta + "/" + c.fichero;
        // Cleared for each case, so that a successful save is compared with an empty text and not
        // with the message of the case before.
        error = "";
        EXPECT_EQ(Lista().Guarda_Raster(dib, f.c_str(), &error, nullptr), c.ok);
        EXPECT_STREQ(error.c_str(), c.error);
        if (!c.ok) continue;
        std::ifstream in(f, std::ios::binary);
        std::string s((std::istreambuf_iterator<char>(in)), {});
        // One letter for the plug-in that saved, then one row of three pixels at three bytes each:
        // 1 + 9 = 10.
        ASSERT_EQ(s.size(), 10u);
        EXPECT_EQ(s[0], c.letra);
        EXPECT_EQ(uint8_t(s[1]), 50);  // blue of the bottom row's first pixel
        // The bytes run blue, green, red, so the red 200 stands two places after the blue 50.
        // Without the cast a signed char would give -56.
        EXPECT_EQ(uint8_t(s[3]), 200);
    }
}

// A map element reads a file of a type a plug-in declares through the calibration text the plug-in
// produces; once the host is gone the same file is not supported.
TEST_F(HostPlugIns, MapElementsReadThePlugInsCalibration) {
    std::filesystem::copy_file(QUORV_DIST "/datumsb.dat", carpeta + "/datumsb.dat");
    DString carga;
    ASSERT_TRUE(ListaDatums().Carga(carga)) << carga;
    {
        // The inner block destroys this map before the libraries are unloaded below, so nothing it
        // holds from a plug-in outlives the plug-in's code.
        TMapa m(nullptr);
        DString error;
        ASSERT_TRUE(m.Lee(TStringNomFitx((carpeta + "/real.fkm").c_str()), error, nullptr)) << error;
        const int wgs84 = ListaDatums().Busca_Datum("WGS 84");
        TPuntoCoordE c;
        TPuntoGrados g;
        ASSERT_TRUE(m.Pixel_a_Coord(XY(100, 75), c, wgs84));
        ASSERT_TRUE(TPuntoCoordE::CoordE_a_Grados(c, g, wgs84));
        // A tolerance of 1e-9 degrees is about a tenth of a millimetre on the ground, so only
        // rounding is allowed for.
        EXPECT_NEAR(g.lon, 2.2, 1e-9);
        EXPECT_NEAR(g.lat, 41.45, 1e-9);
    }
    // The host is released by hand in the middle of the test so that the second read runs without
    // it, and arrancado is cleared to record that this has been done.
    PlugIns_Libera();
    arrancado = false;
    Mapas_Libera();
    SetEntornoRaster(nullptr);
    plat::Set_Carpeta_Programa(anterior.c_str());
    TMapa m(nullptr);
    DString error;
    EXPECT_FALSE(m.Lee(TStringNomFitx((carpeta + "/real.fkm").c_str()), error, nullptr));
    EXPECT_NE(std::string(error.c_str()).find("real.fkm"), std::string::npos) << error;
    // The datum list is shared by the whole process, so it is emptied to keep the next test from
    // finding it filled.
    ListaDatums().Vacia();
}

TEST_F(HostPlugIns, DialogFilters) {
    std::vector<TTipoDialogoPlugIn> tipos;
    DString filtro;
    Lista().Filtro_Rasters(tipos, filtro, false);
    EXPECT_STREQ(filtro.c_str(),
                 "Fake raster (*.fk1)|*.fk1|Fake writable (*.fkw)|*.fkw|Read-only raster (*.fkr)|*.fkr|"
                 "$Hidden writable (*.fkh)|*.fkh|Other raster (*.fk1)|*.fk1|Other writable (*.fkr)|*.fkr");
    // One entry for each name and pattern pair of the text, in the same order, so a position in
    // the dialog also selects the entry.
    EXPECT_EQ(tipos.size(), 6u);
    EXPECT_EQ(tipos[0].formato, 20000);
    // Both outputs are reset by hand before the next call, so the comparison does not depend on
    // what the earlier one left.
    tipos.clear();
    filtro = "";
    Lista().Filtro_Rasters(tipos, filtro, true);
    // For saving only writable types remain: both fk1 entries go, and of the two fkr entries only
    // that of the second plug-in stays. The dollar sign stays part of the name.
    EXPECT_STREQ(filtro.c_str(), "Fake writable (*.fkw)|*.fkw|$Hidden writable (*.fkh)|*.fkh|Other writable (*.fkr)|*.fkr");
    filtro = "";
    Lista().Filtro_Mapas(tipos, filtro);
    EXPECT_STREQ(filtro.c_str(), "Fake map (*.fkm)|*.fkm");
    filtro = "";
    Lista().Filtro_Wpts(tipos, filtro, true);
    EXPECT_STREQ(filtro.c_str(), "Fake writable waypoints (*.fww)|*.fww");
    filtro = "";
    Lista().Filtro_Wpts(tipos, filtro, false);
    EXPECT_STREQ(filtro.c_str(),
                 "Fake waypoints (*.fwp)|*.fwp|Fake writable waypoints (*.fww)|*.fww|Only waypoints (*.fwx)|*.fwx");
}

TEST_F(HostPlugIns, WaypointFilesAndDialogEntriesOfTheElements) {
    std::string f = carpeta + "/puntos.fwx";
    // The content does not matter: the fake plug-in supplies two records of its own, which reach
    // the list through Lee_Fichero and Item_Baliza.
    std::ofstream(f) << "anything";
    // Waypoints measure their extent through the datums of the program folder.
    std::filesystem::copy_file(QUORV_DIST "/datumsb.dat", carpeta + "/datumsb.dat");
    DString error;
    ASSERT_TRUE(ListaDatums().Carga(error)) << error;
    {
        TBalizas b;
        ASSERT_TRUE(b.Lee(TStringNomFitx(f.c_str()), error, nullptr)) << error;
        ASSERT_EQ(b.Num_Balizas(), 2);
        EXPECT_STREQ(b.GetBaliza(1)->GetNombreMayus().c_str(), "SECOND");
    }
    ListaDatums().Vacia();
    // The registry's detection and its waypoint dialog see the plug-ins' types.
    EXPECT_EQ(Tipo_Fichero_Por_Extension(TStringNomFitx("a.ftk"), -1, -1), 0);
    // None of these files exists, so the extension alone has to decide the type.
    EXPECT_EQ(Tipo_Fichero_Por_Extension(TStringNomFitx("a.fwp"), -1, -1), 3);
    EXPECT_EQ(Tipo_Fichero_Por_Extension(TStringNomFitx("a.fkm"), -1, -1), 8);
    EXPECT_EQ(Tipo_Fichero_Por_Extension(TStringNomFitx("a.fkd"), -1, -1), 6);
    TVecDatosSubtipo lista;
    DString filtro, defecto, inicial, carpetas, extra;
    ASSERT_TRUE(Prepara_Filtro_Tipo_Fichero(4, filtro, defecto, inicial, carpetas, extra, true, TStringNomFitx(""),
                                            lista, nullptr));
    // strstr gives a position, and -1 when the text is absent. The bar in front shows that the
    // plug-in's entry was joined to types already in the filter; fwp must be missing because the
    // dialog is for saving.
    EXPECT_NE(filtro.strstr("|Fake writable waypoints (*.fww)|*.fww"), -1) << filtro;
    EXPECT_EQ(filtro.strstr("(*.fwp)"), -1) << filtro;
    // The entry comes from Anyade_Formatos, which has to add to lista as well as to the filter
    // text, or the chosen extension could not be traced back to its format.
    EXPECT_GE(Busca_Extension(lista, TStringNomFitx("x.fww")), 0);
}

// Runs without the fixture, so no host is started and the plug-in object is loaded directly from a
// file that holds plain text.
TEST(HostPlugInsSinCarpeta, BrokenLibraryAndTheShellLibrary) {
    EXPECT_FALSE(Hay_Shell_PlugIns());
    std::string f = Carpeta_Salida() + "/QuorvPlugIn_Roto.so";
    std::ofstream(f) << "not a library";
    TFormatMapaPlugIn p;
    DString error;
    EXPECT_FALSE(p.Carga(f.c_str(), error));
    // Position 0 means that the message begins with these words; the path only has to appear
    // somewhere in it, as the rest comes from the system.
    EXPECT_EQ(error.strstr("Error in LoadLibrary "), 0) << error;
    EXPECT_NE(error.strstr(f.c_str()), -1) << error;
}
