// Start-up loading, workspaces and closing over the headless map page.
#include <filesystem>
#include <fstream>
#include <string>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/perfil/cjto_fitx_perfil.h"
#include "maps/catalogo/indice_mapas.h"
#include "platform/threads.h"
#include "viewer/visor/tests/prueba_visor.h"
#include "viewer/visor/visor_inicio.h"

namespace fs = std::filesystem;

namespace {

// Maps opened by the map set's catalogue, and whether each was on the window's thread.
struct TAperturas {
    // Has to be set before the first opening: Abre_Registrando uses it without a null check.
    TVisor_QuorvGPSPocket* visor = nullptr;
    // Openings counted by calling thread: en_ventana on the window's thread, fuera on any other.
    int en_ventana = 0, fuera = 0;
};

// Opener handed to the map set through Set_Abridor; c is the TAperturas given with it. The count
// goes up before the file is opened, so a failed opening counts too. An element that is not a map
// answers null.
TMapa* Abre_Registrando(void* c, const TStringNomFitx& f) {
    auto* a = static_cast<TAperturas*>(c);
    ++(plat::Es_Hilo_GUI() ? a->en_ventana : a->fuera);
    TElementoGPS* e = a->visor->Abre_Fichero_Sin_Hilo(f, "");
    return e && e->Tipo_Obj() == TOG_Mapa ? static_cast<TMapa*>(e) : nullptr;
}

}  // namespace

class InicioTest : public VisorTest {
  protected:
    // A fatal failure in VisorTest::SetUp returns only from that function, so it is checked for
    // here before going on.
    void SetUp() override {
        VisorTest::SetUp();
        if (HasFatalFailure()) return;
        // Nothing of the program's own settings decides what the start-up does here.
        Config_EscribeBool("Mapa", "LoadAllMaps", false);
        Config_EscribeBool("Balizas", "Use_Active_WPT_File", false);
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 0);
    }
    // A workspace holding the demo map and the demo drive's track.
    void Escribe_Espacio(const TStringNomFitx& fichero) {
        // A failed ASSERT in here leaves only this helper and the calling test goes on; the tests
        // notice through what they check afterwards.
        TCjtoFitxPerfil p;
        p.mapas.Anyade_Nuevo()->nombre = Demo("demo_detail.rmap").c_str();
        *p.tracks.Anyade_Nuevo() = TStringNomFitx(Demo("demo_drive.gpx").c_str());
        DString error;
        ASSERT_TRUE(p.Guarda(fichero, error)) << error.c_str();
    }
    // True only with both parts present: the demo map, found by its path, and at least one track
    // of any origin.
    bool Abierto_Demo() {
        return hub_->mapSet.Busca_Mapa_Por_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str())) &&
               hub_->tracks.Num_Vuelos() > 0;
    }
    std::string Nombre(const TStringNomFitx& f) { return f.Nombre_Sistema(); }
};

TEST_F(InicioTest, AWorkspaceGivenAtStartOpensItsMapAndTrack) {
    const std::string ws = carpeta_ + "/given.cjt";
    Escribe_Espacio(TStringNomFitx(ws.c_str()));
    // An absolute name that exists is a file, not "no file".
    visor_->Carga_AutoOpen1(ws.c_str(), 640, 400, DString());
    EXPECT_TRUE(Abierto_Demo());
    EXPECT_FLOAT_EQ(visor_->Dc_Pocket.view_ancho, 640.0f);
    EXPECT_FLOAT_EQ(visor_->Dc_Pocket.view_alto, 400.0f);
}

TEST_F(InicioTest, WithoutAFileTheDefaultWorkspaceLoadsOnceAndBecomesCjtold) {
    // Copied before the start, as the checks below need the path after the file has been renamed.
    const TStringNomFitx defecto = visor_->Fichero_Espacio;
    TStringNomFitx viejo = defecto;
    viejo.Cambia_Ext("cjtold");
    { std::ofstream(Nombre(viejo)) << "older"; }
    // Written with the cjtold file already in place, so the rename has to replace an existing
    // file.
    Escribe_Espacio(defecto);
    // A name beginning with "/" that names nothing counts as none.
    visor_->Carga_AutoOpen1("/no/such/file.gpx", 800, 480, DString());
    EXPECT_TRUE(Abierto_Demo());
    EXPECT_FALSE(fs::exists(Nombre(defecto)));
    ASSERT_TRUE(fs::exists(Nombre(viejo)));
    // "older" is 5 bytes without a newline, so anything larger must be the renamed workspace.
    EXPECT_GT(fs::file_size(Nombre(viejo)), 5u) << "the older file was replaced";

    // Second start: with everything cleared and the default file renamed away, a null name finds
    // nothing to load and the track count stays 0.
    visor_->Borra_Todo(false);
    ASSERT_EQ(hub_->tracks.Num_Vuelos(), 0);
    visor_->Carga_AutoOpen1(nullptr, 800, 480, DString());
    EXPECT_EQ(hub_->tracks.Num_Vuelos(), 0);
}

TEST_F(InicioTest, StartCjtWinsOverTheDefaultWorkspace) {
    TStringNomFitx inicio("start.cjt");
    inicio.Set_Path_AppData();
    Escribe_Espacio(inicio);
    { std::ofstream(Nombre(visor_->Fichero_Espacio)) << "not a workspace"; }
    // An empty name counts as no file. The default workspace holds plain text, so the demo set can
    // only have come from start.cjt. Both files still exist afterwards: start.cjt is not consumed
    // as the default is, and the default is not touched.
    visor_->Carga_AutoOpen1("", 800, 480, DString());
    EXPECT_TRUE(Abierto_Demo());
    EXPECT_TRUE(fs::exists(Nombre(inicio)));
    EXPECT_TRUE(fs::exists(Nombre(visor_->Fichero_Espacio)));
}

TEST_F(InicioTest, Command2425AtStartStartsNoThread) {
    // Put back to 0 at the end, so that the command does not run at a later start that reads the
    // same settings.
    Config_EscribeInt("General", "ExecCommand_at_Start", 2425);
    TLogPrueba log;
    visor_->Carga_AutoOpen2();
    EXPECT_EQ(visor_->Hilo_Inicio, nullptr);
    EXPECT_TRUE(log.Contiene("command:2425"));
    Config_EscribeInt("General", "ExecCommand_at_Start", 0);
}

TEST_F(InicioTest, TheStartThreadScansAndOpensItsMapsOnTheWindowsThread) {
    TAperturas aperturas;
    aperturas.visor = visor_;
    // The callback context is the address of a local, so the start thread must be gone before this
    // test returns; Borra_Hilo_Inicio at the end sees to that.
    hub_->mapSet.Set_Abridor(Abre_Registrando, &aperturas);
    Config_EscribeBool("Mapa", "LoadAllMaps", true);
    Config_EscribeInt("Mapa", "MapsMaxNumber", 2);
    visor_->Carga_AutoOpen2();
    ASSERT_NE(visor_->Hilo_Inicio, nullptr);
    TThreadStart* hilo = visor_->Hilo_Inicio.get();
    // The thread passes its openings to the window's thread, so messages have to be pumped here or
    // it would wait for an answer. The loop gives up after 2000 turns of 5 ms, at least 10 s, and
    // the check of terminado below then fails instead of hanging.
    for (int i = 0; i < 2000 && !hilo->terminado.load(); ++i) {
        host_->Procesa_Mensajes();
        plat::Duerme(5);
    }
    EXPECT_TRUE(hilo->terminado.load());
    EXPECT_TRUE(visor_->Mapas_Indexados);
    EXPECT_TRUE(visor_->API_Posiciones);
    EXPECT_GT(hub_->catalogue->Num_Mapas(), 0);
    EXPECT_GT(aperturas.en_ventana, 0);
    EXPECT_EQ(aperturas.fuera, 0);
    // Read with true as the default, so false can only be a stored value: the request for all maps
    // is switched off once carried out.
    EXPECT_FALSE(Config_LeeBool("Mapa", "LoadAllMaps", true));
    visor_->Borra_Hilo_Inicio();
    EXPECT_EQ(visor_->Hilo_Inicio, nullptr);
}

// The shipped settings ask for the whole catalogue at a first start. A start that opened a
// workspace keeps the workspace's map: the set is not emptied under it, and no map is opened twice.
TEST_F(InicioTest, TheStartThreadLeavesTheMapsOfTheWorkspaceTheStartOpened) {
    const std::string ws = carpeta_ + "/given.cjt";
    Escribe_Espacio(TStringNomFitx(ws.c_str()));
    visor_->Carga_AutoOpen1(ws.c_str(), 640, 400, DString());
    ASSERT_TRUE(Abierto_Demo());
    // Kept to compare by address at the end: the same pointer means the map was not closed and
    // opened again.
    TMapa* mapa = hub_->mapSet.Busca_Mapa_Por_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()));
    TAperturas aperturas;
    aperturas.visor = visor_;
    // Installed after the workspace is open, so the counters see only what the second stage opens.
    hub_->mapSet.Set_Abridor(Abre_Registrando, &aperturas);
    Config_EscribeBool("Mapa", "LoadAllMaps", true);
    visor_->Carga_AutoOpen2();
    ASSERT_NE(visor_->Hilo_Inicio, nullptr);
    TThreadStart* hilo = visor_->Hilo_Inicio.get();
    for (int i = 0; i < 2000 && !hilo->terminado.load(); ++i) {
        host_->Procesa_Mensajes();
        plat::Duerme(5);
    }
    ASSERT_TRUE(hilo->terminado.load());
    EXPECT_GT(hub_->catalogue->Num_Mapas(), 0);
    // Neither thread opened a map, although the catalogue was scanned and LoadAllMaps was set.
    EXPECT_EQ(aperturas.en_ventana + aperturas.fuera, 0);
    EXPECT_EQ(hub_->mapSet.Num_Mapas(), 1);
    EXPECT_EQ(hub_->mapSet.Busca_Mapa_Por_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str())), mapa);
    // Left for a start that opens no map.
    EXPECT_TRUE(Config_LeeBool("Mapa", "LoadAllMaps", false));
    visor_->Borra_Hilo_Inicio();
}

TEST_F(InicioTest, AThreadWaitingOnTheWindowIsCancelledAndJoined) {
    // With this set the thread needs the window to open its maps, and no messages are pumped
    // before the deletion.
    Config_EscribeBool("Mapa", "LoadAllMaps", true);
    visor_->Carga_AutoOpen2();
    ASSERT_NE(visor_->Hilo_Inicio, nullptr);
    // Nobody answers the window: the deletion cancels the request and waits for the body.
    visor_->Borra_Hilo_Inicio();
    EXPECT_EQ(visor_->Hilo_Inicio, nullptr);
    // Runs whatever the thread left queued, now that its object is gone; a cancelled request must
    // do no harm here.
    host_->Procesa_Mensajes();
}

TEST_F(InicioTest, TheCatalogueIsScannedOnceUnlessForced) {
    TMonitorProc monitor;
    visor_->Indexa_Mapas(&monitor, false, true);
    const int antes = hub_->catalogue->Num_Mapas();
    ASSERT_GT(antes, 0);
    // A new file in the scanned folder tells a real scan from a skipped one: the unforced call
    // keeps the count, the forced one adds exactly 1, so the maps already known are not entered
    // twice.
    fs::copy_file(Demo("demo_detail.rmap"), carpeta_ + "/maps/demo/copia.rmap");
    visor_->Indexa_Mapas(&monitor, false, true);
    EXPECT_EQ(hub_->catalogue->Num_Mapas(), antes);
    visor_->Indexa_Mapas(&monitor, true, true);
    EXPECT_EQ(hub_->catalogue->Num_Mapas(), antes + 1);
}

TEST_F(InicioTest, SavingAndOpeningAWorkspaceReproducesTheOpenSet) {
    ASSERT_TRUE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", true, -1));
    ASSERT_TRUE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_drive.gpx").c_str()), 0, "", true, -1));
    // Taken from the hub rather than assumed, as the later checks depend only on the difference.
    const int tracks = hub_->tracks.Num_Vuelos();
    ASSERT_GT(tracks, 0);
    const TStringNomFitx ws((carpeta_ + "/set.cjt").c_str());
    ASSERT_TRUE(visor_->Guarda_Espacio(ws, nullptr));
    TCjtoFitxPerfil leido;
    DString error;
    ASSERT_TRUE(leido.Lee(ws, error)) << error.c_str();
    EXPECT_EQ(leido.mapas.Num_Elem(), 1);
    EXPECT_EQ(leido.tracks.Num_Elem(), tracks);

    // Opened over the same set: the track count stays equal rather than doubling, so the workspace
    // replaces what was open.
    ASSERT_TRUE(visor_->Abre_Espacio(ws, nullptr, "", true));
    EXPECT_TRUE(Abierto_Demo());
    EXPECT_EQ(hub_->tracks.Num_Vuelos(), tracks);

    // A new track (flag bit 0) is not saved.
    hub_->tracks.Vuelo(0)->Set_Flag(0x1, true);
    ASSERT_TRUE(visor_->Guarda_Espacio(ws, nullptr));
    // A fresh object, so that nothing read into leido can count here.
    TCjtoFitxPerfil sin_nuevo;
    ASSERT_TRUE(sin_nuevo.Lee(ws, error)) << error.c_str();
    EXPECT_EQ(sin_nuevo.tracks.Num_Elem(), tracks - 1);
}

TEST_F(InicioTest, AGpxGivenAsWorkspaceOpensAsDataWithoutClosingAnything) {
    ASSERT_TRUE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", true, -1));
    TLogPrueba log;
    EXPECT_TRUE(visor_->Abre_Espacio(TStringNomFitx(Demo("demo_drive.gpx").c_str()), nullptr, "", true));
    // Needs the map opened before and the track just read, so it fails if opening the GPX closed
    // the map.
    EXPECT_TRUE(Abierto_Demo());
    EXPECT_FALSE(log.Contiene("Clear_All_2\n"));
}

TEST_F(InicioTest, AnUnreadableWorkspaceAnswersFalse) {
    const std::string ws = carpeta_ + "/missing.cjt";
    DString texto;
    // The reason for the failure comes back in the text, which must not be empty.
    EXPECT_FALSE(visor_->Abre_Espacio(TStringNomFitx(ws.c_str()), &texto, "", false));
    EXPECT_FALSE(texto.IsEmpty());
}

TEST_F(InicioTest, ClosingSavesTheWorkspaceOnlyWhenAskedAndClearsEverything) {
    ASSERT_TRUE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", true, -1));
    ASSERT_TRUE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_drive.gpx").c_str()), 0, "", true, -1));
    const std::string defecto = Nombre(visor_->Fichero_Espacio);
    // Removed first so that its existence after a pass tells whether that pass saved.
    fs::remove(defecto);
    struct Caso {
        // parar is the argument of Prepara_Cierre, guardar the Cargar_Ultimos_Objetos setting and
        // guardado the expected file. Saving needs both of the first two.
        bool parar, guardar, guardado;
    };
    // The saving case has to come last: its file would stay on disk and make the check of a later
    // case that expects none fail.
    for (const Caso& c : {Caso{false, true, false}, Caso{true, false, false}, Caso{true, true, true}}) {
        // Each close empties the hub, so the second and third passes open the demo files again;
        // the first finds them open.
        if (!Abierto_Demo()) {
            ASSERT_TRUE(
                visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", true, -1));
            ASSERT_TRUE(
                visor_->Abre_Fichero(TStringNomFitx(Demo("demo_drive.gpx").c_str()), 0, "", true, -1));
        }
        Config_EscribeBool("Windows", "Cargar_Ultimos_Objetos", c.guardar);
        TLogPrueba log;
        EXPECT_TRUE(visor_->Prepara_Cierre(c.parar));
        EXPECT_TRUE(log.Contiene("Clear_All_2\n"));
        EXPECT_EQ(hub_->tracks.Num_Vuelos(), 0);
        EXPECT_EQ(hub_->mapSet.Busca_Mapa_Por_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str())),
                  nullptr);
        EXPECT_EQ(fs::exists(defecto), c.guardado) << c.parar << c.guardar;
    }
    // What was saved opens again.
    Config_EscribeBool("Windows", "Cargar_Ultimos_Objetos", true);
    ASSERT_TRUE(visor_->Abre_Espacio(visor_->Fichero_Espacio, nullptr, "", true));
    EXPECT_TRUE(Abierto_Demo());
}

namespace {

// Only counts the installation requests, so no sound pack is needed.
struct TSonidosPacks : TSonidosGrabados {
    void Instala_Pack_Sonidos() override { ++instalados; }
    int instalados = 0;
};

}  // namespace

TEST_F(InicioTest, TheSecondStageInstallsSoundPacksAndOffersTheDemoData) {
    TSonidosPacks sonidos;
    // Registers the address of a local; the last line of the test takes it out before the object
    // goes.
    Pon_Sonidos_Movil(&sonidos);
    std::vector<std::string> preguntas;
    // Records each question as text and style, such as "text/4", and answers at once, so no dialog
    // waits for a user.
    hub_->SetCallbackMessageBox(
        [](void* c, const char* texto, const char*, int estilo, int, TCallbackQuorv*) {
            static_cast<std::vector<std::string>*>(c)->push_back(std::string(texto) + "/" +
                                                                 std::to_string(estilo));
            return 6;
        },
        &preguntas);
    // With this command the second stage starts no thread, so both runs below finish inside the
    // call.
    Config_EscribeInt("General", "ExecCommand_at_Start", 2425);
    Config_EscribeString("Windows", "UIPageInitialSteps", "stepShowPageIdioma:never;");
    Config_EscribeBool("Directorios", "HasToDownloadDemoData", true);
    visor_->Carga_AutoOpen2();
    EXPECT_EQ(sonidos.instalados, 1);
    // Has to be fatal, as the next line indexes the first question.
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0], std::string(Texto_Idioma("Opciones", 269).c_str()) + "/4");
    // No download list is built: the offer stays for the next start.
    EXPECT_TRUE(Config_LeeBool("Directorios", "HasToDownloadDemoData", false));

    // Second run with the other value of the step and no demo data pending: both counts stay at 1,
    // so neither the installation nor the question is repeated.
    Config_EscribeString("Windows", "UIPageInitialSteps", "stepShowPageIdioma:always;");
    Config_EscribeBool("Directorios", "HasToDownloadDemoData", false);
    visor_->Carga_AutoOpen2();
    EXPECT_EQ(sonidos.instalados, 1);
    EXPECT_EQ(preguntas.size(), 1u);
    Config_EscribeInt("General", "ExecCommand_at_Start", 0);
    Pon_Sonidos_Movil(nullptr);
}

TEST_F(InicioTest, ANavigationLinkGivenAtStartNavigatesToItsPlace) {
    const std::string ws = carpeta_ + "/given.cjt";
    Escribe_Espacio(TStringNomFitx(ws.c_str()));
    // The link travels as its own argument beside the workspace, and its place is expected as the
    // first entry of the history.
    visor_->Carga_AutoOpen1(ws.c_str(), 640, 400,
                            DString("zelnor://navigateto/?lat=41.6&lon=2.2&description=Cala Mar"));
    TGeoCode* g = hub_->fleet.Primer_Historico();
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->nombre_lugar.c_str(), "Cala Mar");
    // The tolerance of 1e-5 degrees is about 1.1 m of latitude, which leaves room for rounding in
    // the stored coordinate.
    EXPECT_NEAR(g->posicion.Lat_Grados(), 41.6, 1e-5);
}
