// The host dialogs' answers over the headless map page: every answer comes in through the engine
// interface, as the host's pages give it, and the viewer finishes the command by its pending code.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "elements/contenedor/contenedor.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/waypoints/balizas.h"
#include "engine/alarmas/alarma_campo.h"
#include "engine/interfaz/engine_interface.h"
#include "engine/tests/prueba_engine.h"
#include "maps/catalogo/indice_mapas.h"
#include "maps/conjunto/servicios_conjunto.h"
#include "settings/config/config.h"
#include "settings/pages/config_manager.h"
#include "settings/pages/servicios_paginas.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/tests/prueba_visor.h"

namespace {

// Fixture for the dialog answers. A test puts a pending code and its element into the viewer,
// sends one answer through the engine interface, and then checks the code that is left, the
// message boxes the host recorded, the settings or the hub. The answer calls do not carry the code
// of the command they finish, so DlgStat must be set before the answer arrives. Changes to the
// viewer and hub last through the steps of a test, so the order of the steps matters.
class DialogosTest : public VisorTest {
  protected:
    TQuorvGPSEngineInterface& Engine() { return *host_->Engine().Engine(); }
    // Takes the place of the command that would have opened the dialog: it writes the code and the
    // element directly. Leaving the element out also clears the one of an earlier step, so an
    // answer cannot act on an old pointer.
    void Pendiente(int codigo, TElementoGPS* e = nullptr) {
        visor_->DlgStat = codigo;
        visor_->DlgElem = e;
    }
    // The result can be null when the demo file does not open, so the callers stop with ASSERT_NE
    // before using it.
    TElementoGPS* Abre_Track() {
        return visor_->Abre_Fichero(TStringNomFitx(Demo("demo_drive.gpx").c_str()), 0, "", false, -1);
    }
};

// Selects the engine call made by the switch of the table test: message box, text input, choice,
// properties page, file dialog, address search or lists.
enum TAnswer { CAJA, TEXTO, RADIO, PROPIEDADES, FICHERO, LUGAR, LISTAS };
// One row of the table: `codigo` is made pending, the answer `respuesta` arrives with `resultado`,
// and DlgStat must then equal `queda`. For example, code 41 answered by an address with 1 must
// leave 4, because that answer opens a follow-up page with its own code.
struct TCasoRespuesta {
    const char* nombre;
    int codigo;
    TAnswer respuesta;
    // Handed on as the answer's result. Rows named as cancelled use 0 or 2, so both values have to
    // end a command without accepting it. The LISTAS case does not pass it.
    int resultado;
    int queda;  // the pending code afterwards
};

// The rows share one viewer. A row that keeps its code shows that an answer of the wrong kind does
// not finish the command; a row that ends in 0 shows that the command is over.
TEST_F(DialogosTest, EachPendingCodeReadsItsAnswerAndResetsAsItSays) {
    const TCasoRespuesta casos[] = {
        // A stray text answer leaves the dialogs that answer elsewhere pending (a save-as stays).
        {"save-as keeps a stray text", 17, TEXTO, 1, 17},
        {"save-and-close keeps a stray text", 19, TEXTO, 1, 19},
        {"waypoint list keeps a text", 1, TEXTO, 1, 1},
        {"position page keeps a text", 35, TEXTO, 0, 35},
        {"centre page keeps a text", 13, TEXTO, 1, 13},
        {"cancelled threshold 0", 23, TEXTO, 0, 0},
        {"cancelled threshold 2", 25, TEXTO, 2, 0},
        {"cancelled one-point track", 54, TEXTO, 0, 0},
        {"rotation text", 28, TEXTO, 1, 0},
        {"channel choice cancelled", 48, RADIO, 0, 0},
        {"data list choice cancelled", 49, RADIO, 0, 0},
        {"data list choice confirmed", 49, RADIO, 1, 0},
        {"properties keep the data-list choice", 49, PROPIEDADES, 1, 49},
        {"centre page closed", 13, PROPIEDADES, 0, 0},
        {"alarm page", 47, PROPIEDADES, 1, 0},
        {"demonstration box, any button", 26, CAJA, 7, 0},
        {"unrelated box", 40, CAJA, 6, 0},
        {"open dialog cancelled", 9, FICHERO, 0, 0},
        {"save-as cancelled", 17, FICHERO, 2, 0},
        {"address cancelled", 14, LUGAR, 0, 0},
        {"address for a list opens the new waypoint's page", 41, LUGAR, 1, 4},
        {"track list", 5, LISTAS, 1, 0},
        {"layer set", 40, LISTAS, 1, 0},
        {"waypoint list without a waypoint", 1, LISTAS, 1, 1},
    };
    TGeoCode lugar;
    for (const TCasoRespuesta& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Set again for each row, so that a code which stayed pending, such as 17 after a stray
        // text, does not reach the next row.
        Pendiente(c.codigo);
        switch (c.respuesta) {
            case CAJA:
                Engine().EndMessageBox(c.resultado);
                break;
            case TEXTO:
                Engine().EndInputText(c.resultado, "12");
                break;
            case RADIO:
                Engine().EndAskRadio(c.resultado, 0);
                break;
            case PROPIEDADES:
                // The viewer itself is the answering element, so no settings page takes part in
                // these rows.
                Engine().EndProperties(visor_, c.resultado);
                break;
            case FICHERO:
                // Both file rows are cancelled, so this path must not be acted on.
                Engine().EndFileOpen(c.resultado, "/nonexistent/x.gpx", 0);
                break;
            case LUGAR:
                Engine().EndAskGeoCode(c.resultado, lugar);
                break;
            case LISTAS:
                Engine().EndLists(nullptr, 0, visor_);
                break;
        }
        EXPECT_EQ(visor_->DlgStat, c.codigo == 0 ? 0 : c.queda);
    }
}

TEST_F(DialogosTest, TheDebugLineGoesToTheLogOnlyWhenConfirmed) {
    // Created before the answers so that it can catch the lines they log.
    TLogPrueba log;
    Pendiente(44);
    Engine().EndInputText(0, "no");
    EXPECT_FALSE(log.Contiene("Debug Input: no"));
    // Set again so that the second answer finds code 44, whatever the first one left.
    Pendiente(44);
    Engine().EndInputText(1, "hello");
    EXPECT_TRUE(log.Contiene("Debug Input: hello"));
    EXPECT_EQ(visor_->DlgStat, 0);
}

TEST_F(DialogosTest, SaveAsTakesTheChosenFiltersExtensionWhenThePathHasNone) {
    TElementoGPS* track = Abre_Track();
    ASSERT_NE(track, nullptr);
    const std::string destino = carpeta_ + "/track";
    Pendiente(17, track);
    // Pairs of a name and a pattern. The answer's type counts the pairs from 0, so type 1 selects
    // "GPX|*.gpx" and "/track" becomes "/track.gpx"; type 0 would select "*.txt".
    visor_->DlgTexto = "Text|*.txt|GPX|*.gpx";
    Engine().EndFileOpen(1, destino.c_str(), 1);
    EXPECT_TRUE(std::filesystem::exists(destino + ".gpx"));
    // The file must not also be written under the name without the extension.
    EXPECT_FALSE(std::filesystem::exists(destino));
    EXPECT_STREQ(track->nombre.nom_fitx_ext(), "track.gpx");
    EXPECT_EQ(visor_->DlgStat, 0);  // nothing queued

    // A save that fails puts the old name back.
    const TStringNomFitx antes = track->nombre;
    // `antes` is a copy taken before the answer, because the save changes the track's own name.
    // The target folder does not exist, so the write fails, and the track must still be called
    // track.gpx for a later save in place.
    Pendiente(17, track);
    Engine().EndFileOpen(1, (carpeta_ + "/no/such/folder/t.gpx").c_str(), 1);
    EXPECT_STREQ(track->nombre.nom_total(), antes.nom_total());
}

TEST_F(DialogosTest, AfterNoTheNextQueuedQuestionFollowsAndCancelEndsTheChain) {
    TElementoGPS* track = Abre_Track();
    ASSERT_NE(track, nullptr);
    // A local object that no collection owns. The last question about it is answered with cancel,
    // so the viewer is not told to close it.
    TVolGPS otro(nullptr);
    otro.nombre = TStringNomFitx((carpeta_ + "/other.gpx").c_str());
    TVisor_QuorvGPS_Comun::TElemPilaDlgStats paso;
    paso.estado = 52;
    paso.elemento = &otro;
    // The steps come back last in, first out: `otro` goes in before `track`, so `track` is asked
    // about first.
    visor_->Apila_Dlg(paso);
    paso.elemento = track;
    visor_->Apila_Dlg(paso);
    // The host keeps adding to its list of boxes, so the test compares with the count at this
    // point.
    const size_t antes = host_->Cajas().size();

    visor_->Continua_Pasos();
    // A fatal check, because back() on an empty list is undefined.
    ASSERT_EQ(host_->Cajas().size(), antes + 1);
    EXPECT_NE(host_->Cajas().back().find("demo_drive.gpx"), std::string::npos) << host_->Cajas().back();
    EXPECT_EQ(visor_->DlgStat, 52);
    EXPECT_EQ(visor_->DlgElem, track);

    Engine().EndMessageBox(7);  // no: the second question at once
    ASSERT_EQ(host_->Cajas().size(), antes + 2);
    EXPECT_NE(host_->Cajas().back().find("other.gpx"), std::string::npos) << host_->Cajas().back();
    EXPECT_EQ(visor_->DlgElem, &otro);
    EXPECT_EQ(visor_->DlgStat, 52);

    // Gives the cancel something to throw away. Without this step the empty stack checked below
    // would prove nothing.
    visor_->Apila_Dlg(paso);
    // The results are the Windows message box values: 2 is cancel, 6 is yes and 7 is no.
    Engine().EndMessageBox(2);  // cancel: the rest of the chain goes
    EXPECT_EQ(visor_->DlgStat, 0);
    EXPECT_EQ(visor_->PilaDlgStats.Num_Elem(), 0);
    EXPECT_EQ(host_->Cajas().size(), antes + 2);
}

TEST_F(DialogosTest, AQueuedSaveAndAYesGoOnWithTheNextStep) {
    TElementoGPS* track = Abre_Track();
    ASSERT_NE(track, nullptr);
    const std::string guardado = carpeta_ + "/saved.gpx";
    // Moves the track to a name in the test folder, so that the queued save does not write over
    // the demo file.
    track->nombre = TStringNomFitx(guardado.c_str());
    TVolGPS otro(nullptr);
    otro.nombre = TStringNomFitx((carpeta_ + "/other.gpx").c_str());
    TVisor_QuorvGPS_Comun::TElemPilaDlgStats paso;
    paso.estado = 52;
    paso.elemento = &otro;
    visor_->Apila_Dlg(paso);
    // A queued 17 saves under the name the element has, with no dialog. It is pushed last and so
    // runs first; as it needs no answer, the same Continua_Pasos call goes on to the 52 of `otro`.
    paso.estado = 17;
    paso.elemento = track;
    visor_->Apila_Dlg(paso);
    const size_t antes = host_->Cajas().size();
    visor_->Continua_Pasos();
    EXPECT_TRUE(std::filesystem::exists(guardado));
    ASSERT_EQ(host_->Cajas().size(), antes + 1);  // then the question about the other element
    EXPECT_NE(host_->Cajas().back().find("other.gpx"), std::string::npos) << host_->Cajas().back();
    EXPECT_EQ(visor_->DlgElem, &otro);

    // Yes saves and closes the element asked about, then the next queued question follows.
    std::filesystem::remove(guardado);
    paso.estado = 52;
    paso.elemento = &otro;
    visor_->Apila_Dlg(paso);
    Pendiente(52, track);
    // `track` must not be used after this answer, since yes closes it.
    Engine().EndMessageBox(6);
    // The file was removed above, so finding it again proves that yes wrote it and that it is not
    // left over from the queued save.
    EXPECT_TRUE(std::filesystem::exists(guardado));
    EXPECT_EQ(host_->Cajas().size(), antes + 2);
    EXPECT_EQ(visor_->DlgStat, 52);
    EXPECT_EQ(visor_->DlgElem, &otro);
}

TEST_F(DialogosTest, TheQuestionBeforeClosingIsASystemModalYesNoCancel) {
    int estilo = 0;
    // The engine takes a plain function and a context pointer, so the lambda captures nothing and
    // reaches `estilo` through its first argument. The 2 it returns does not finish the question:
    // the code is still 52 afterwards.
    Engine().SetCallbackMessageBox(
        [](void* c, const char*, const char*, int s, int, TCallbackQuorv*) {
            *static_cast<int*>(c) = s;
            return 2;
        },
        &estilo);
    TVolGPS t(nullptr);
    visor_->Pregunta_Guardar(&t);
    // In Windows message box styles this is 4096 + 32 + 3: system modal, question icon, and the
    // yes, no and cancel buttons.
    EXPECT_EQ(estilo, 4131);
    EXPECT_EQ(visor_->DlgStat, 52);
    EXPECT_EQ(visor_->DlgElem, &t);
}

// The settings pages act through the viewer that opened them: its commands run, the hub's values.
TEST_F(DialogosTest, TheSettingsPagesActThroughTheViewer) {
    DString error;
    // Must come first and succeed, because Config_Manager is dereferenced on the next line.
    ASSERT_NE(visor_->GetConfigManager(error, 1, nullptr), nullptr) << error.c_str();
    IVisorAjustes& v = visor_->Config_Manager->Visor_Ajustes();
    // Compares addresses: if the page held the shared default object, the commands below would not
    // reach this viewer.
    EXPECT_NE(&v, &Visor_Ajustes_Defecto());
    // Command 176 switches the painter's polygon test.
    const bool antes = visor_->Prueba_Pintado;
    v.Ejecuta_Comanda(176);
    EXPECT_NE(visor_->Prueba_Pintado, antes);
    // The second run shows that the command toggles the flag and does not just set it, and it
    // leaves the viewer as it was.
    v.Ejecuta_Comanda(176);
    EXPECT_EQ(visor_->Prueba_Pintado, antes);
    EXPECT_TRUE(v.Set_Config_Str("Windows", "UIPageInitialSteps", "stepB"));
    // Reads the value back by the ordinary settings call, which shows that the page writes to the
    // same settings.
    EXPECT_EQ(Config_LeeString("Windows", "UIPageInitialSteps", ""), DString("stepB"));
}

// GetConfigManager takes a snapshot of the settings, and EndProperties with result 1 acts on the
// differences from it. A setting therefore has to be written after the page is made and before the
// answer; written earlier, it is part of the snapshot and has no effect.
TEST_F(DialogosTest, TheSettingsPageActsOnlyOnWhatChangedSinceItsSnapshot) {
    DString error;
    // Written before the page is made, so "stepA" and 0 are the values the first snapshot holds.
    Config_EscribeString("Windows", "UIPageInitialSteps", "stepA");
    Config_EscribeInt("TiempoReal", "AskReRoutingAtStart", 0);
    TElementoGPS* pagina = visor_->GetConfigManager(error, 1, nullptr);
    ASSERT_NE(pagina, nullptr) << error.c_str();
    ASSERT_EQ(visor_->DlgStat, 2);

    // Nothing changed: nothing happens.
    Engine().EndProperties(pagina, 1);
    EXPECT_FALSE(visor_->RefreshMenu());
    EXPECT_EQ(Config_LeeString("Windows", "UIPageInitialSteps", ""), DString("stepA"));
    EXPECT_EQ(visor_->DlgStat, 0);

    // A new page for a new snapshot; the previous answer has finished with the old one.
    ASSERT_NE(visor_->GetConfigManager(error, 1, nullptr), nullptr);
    pagina = visor_->Config_Manager.get();
    // One more than the present level, so it differs from the snapshot whatever that level is.
    Config_EscribeInt("General", "Advanced_Level", Config()->Advanced_Level + 1);
    // Going from 0 to 1 puts the question's step in front of the list: "stepA" becomes
    // "stepShowContinueOrNewNavigation,stepA".
    Config_EscribeInt("TiempoReal", "AskReRoutingAtStart", 1);
    // Set by hand so that a reset would show. The map folders are the same as in the snapshot, so
    // it has to stay true.
    visor_->Mapas_Indexados = true;
    Engine().EndProperties(pagina, 1);
    EXPECT_TRUE(visor_->RefreshMenu());
    EXPECT_FALSE(visor_->RefreshMenu());   // read once
    EXPECT_TRUE(visor_->Mapas_Indexados);  // the map folders stayed
    EXPECT_EQ(Config_LeeString("Windows", "UIPageInitialSteps", ""),
              DString("stepShowContinueOrNewNavigation,stepA"));

    ASSERT_NE(visor_->GetConfigManager(error, 1, nullptr), nullptr);
    pagina = visor_->Config_Manager.get();
    // The step stands in the list twice, to check that both are taken out when the question is
    // switched off.
    Config_EscribeString("Windows", "UIPageInitialSteps",
                         "stepShowContinueOrNewNavigation,stepA,stepShowContinueOrNewNavigation");
    Config_EscribeInt("TiempoReal", "AskReRoutingAtStart", 0);
    const std::string otra = carpeta_ + "/other_maps";
    std::filesystem::create_directories(otra);
    // Puts one map into the new folder; an empty folder could not make the catalogue grow.
    std::filesystem::copy_file(Demo("demo_detail.rmap"), otra + "/copy.rmap");
    Config_EscribeString("Directorios", "Maps2", otra.c_str());
    // Read before the answer, because the scan runs inside it.
    const int catalogados = hub_->catalogue->Num_Mapas();
    Engine().EndProperties(pagina, 1);
    // Both copies of the step go, but the comma after "stepA" stays, so the result is "stepA," and
    // not "stepA".
    EXPECT_EQ(Config_LeeString("Windows", "UIPageInitialSteps", ""), DString("stepA,"));
    // A new map folder list is scanned again.
    EXPECT_TRUE(visor_->Mapas_Indexados);
    EXPECT_GT(hub_->catalogue->Num_Mapas(), catalogados);

    // Another page's answer leaves the settings alone.
    ASSERT_NE(visor_->GetConfigManager(error, 1, nullptr), nullptr);
    // This change would make RefreshMenu true if the settings page answered. Here the viewer is
    // the answering element, so the difference must not be acted on.
    Config_EscribeInt("General", "Advanced_Level", Config()->Advanced_Level + 1);
    Engine().EndProperties(visor_, 1);
    EXPECT_FALSE(visor_->RefreshMenu());
}

TEST_F(DialogosTest, TheStaticNavigationSwitchIsHandedToTheFleetWhenItChanged) {
    DString error;
    Config_EscribeString("TiempoReal", "UseStaticNavigation_p", "0,0,0,0,0,0,0,0");
    ASSERT_NE(visor_->GetConfigManager(error, 1, nullptr), nullptr) << error.c_str();
    // All eight entries change together, so the test does not depend on which of them decides the
    // switch.
    Config_EscribeString("TiempoReal", "UseStaticNavigation_p", "1,1,1,1,1,1,1,1");
    Engine().EndProperties(visor_->Config_Manager.get(), 1);
    EXPECT_TRUE(hub_->fleet.staticNavigation);
    // Unchanged since the snapshot: the fleet keeps what it has.
    ASSERT_NE(visor_->GetConfigManager(error, 1, nullptr), nullptr);
    // Set against the setting on purpose. If the answer handed the switch over without comparing,
    // it would turn true again.
    hub_->fleet.staticNavigation = false;
    Engine().EndProperties(visor_->Config_Manager.get(), 1);
    EXPECT_FALSE(hub_->fleet.staticNavigation);
    ASSERT_NE(visor_->GetConfigManager(error, 1, nullptr), nullptr);
    Config_EscribeString("TiempoReal", "UseStaticNavigation_p", "0,0,0,0,0,0,0,0");
    // Again the opposite of what is expected, so that the false below must come from the answer.
    hub_->fleet.staticNavigation = true;
    Engine().EndProperties(visor_->Config_Manager.get(), 1);
    EXPECT_FALSE(hub_->fleet.staticNavigation);
}

// Global because the loader takes no context argument, so its lambda has nowhere else to count.
int g_cargas_hipsometricos = 0;

TEST_F(DialogosTest, ANewHypsometricColourFileIsLoadedOnlyWhenItChanged) {
    Set_Carga_Hipsometricos([] {
        ++g_cargas_hipsometricos;
        return true;
    });
    DString error;
    // "sea.hipcolrs" comes twice: the first time it is a change from the default file and is
    // loaded, the second time it equals the snapshot and must not be.
    for (const char* fichero : {"default.hipcolrs", "sea.hipcolrs", "sea.hipcolrs"}) {
        g_cargas_hipsometricos = 0;
        ASSERT_NE(visor_->GetConfigManager(error, 1, nullptr), nullptr) << error.c_str();
        // Worked out before the setting is written; afterwards the two names would be equal and no
        // change would be seen.
        const bool cambia = Config()->Hypsometric_Colors.Valor() != DString(fichero);
        Config_EscribeString("Colores", "Hypsometric_Colors", fichero);
        Engine().EndProperties(visor_->Config_Manager.get(), 1);
        EXPECT_EQ(g_cargas_hipsometricos, cambia ? 1 : 0) << fichero;
    }
    // The loader is shared state, so it is taken out again before the test ends.
    Set_Carga_Hipsometricos(nullptr);
    // Without a loader the answer goes on: nothing to reload.
    EXPECT_FALSE(Carga_Hipsometricos());
}

TEST_F(DialogosTest, AnAcceptedPositionPageCentresTheViewOnTheEditedPosition) {
    ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", true, -1),
              nullptr);
    TPuntoCoord antes, editada;
    float escala = 0;
    ASSERT_TRUE(visor_->Dc_Pocket.Centro_Vista(antes, escala));
    editada.Grados_a_Coord(TPuntoGrados(2.2, 41.41));
    // Makes the test meaningful: the checks below allow a distance of 1.0, so the two positions
    // must be clearly further apart than that.
    ASSERT_GT(TPuntoCoord::Distancia(antes, editada, 0), 10.0);
    // The refused answer goes first. Once the accepted one has moved the view, `antes` is no
    // longer its centre.
    for (const int resultado : {0, 1}) {
        Pendiente(13);
        visor_->Coord_Propiedades = editada;
        // Cleared so that the lowest bit, if it is set afterwards, was set by this answer.
        visor_->Dc_Pocket.Cambios_Vista = 0;
        Engine().EndProperties(visor_, resultado);
        EXPECT_EQ(visor_->DlgStat, 0);
        TPuntoCoord centro;
        ASSERT_TRUE(visor_->Dc_Pocket.Centro_Vista(centro, escala));
        const TPuntoCoord& esperado = resultado == 1 ? editada : antes;
        EXPECT_LT(TPuntoCoord::Distancia(centro, esperado, 0), 1.0) << resultado;
        EXPECT_EQ((visor_->Dc_Pocket.Cambios_Vista & 1) != 0, resultado == 1);
    }
}

TEST_F(DialogosTest, TheAlarmPageStoresTheAlarmsInUse) {
    Config()->Activated_Alarms = DString("");
    hub_->fleet.Alarma_Campo(41)->aboveOn = true;
    Pendiente(47);
    // The page's element is null, so the pending code 47 alone decides what the answer does.
    Engine().EndProperties(nullptr, 1);
    // Each alarm in use is written as its number followed by a comma, so alarm 41 alone gives
    // "41,".
    EXPECT_STREQ(static_cast<DString>(Config()->Activated_Alarms).c_str(), "41,");
    EXPECT_EQ(visor_->DlgStat, 0);
}

TEST_F(DialogosTest, ANewWaypointPageThatIsCancelledDropsTheAlarmReference) {
    TVolGPS t(nullptr);
    // A plain pointer to the element whose page is cancelled. It has to become null, or it would
    // still point at the element after that was dropped.
    visor_->Ultima_Alarma = &t;
    Pendiente(4, &t);
    Engine().EndProperties(&t, 0);
    EXPECT_EQ(visor_->Ultima_Alarma, nullptr);
    EXPECT_EQ(visor_->DlgStat, 0);
}

// What the host's dialogs were asked, as the recording callbacks saw it.
struct TGrabacion {
    int llamadas = 0;
    TElementoGPS* elemento = nullptr;
    int tipo = -1, modo = -1;
    // Both start as the opposite of what the test expects, so a callback that did not run cannot
    // pass for one that was given null pointers.
    bool con_tipos = true, con_titulo = true;
    int flags_menu = -1;
    std::string texto, titulo;
};

TEST_F(DialogosTest, TheListAndViewWrappersCallTheHostAndRecordTheirCode) {
    TGrabacion g;
    TVolGPS t(nullptr);
    // No list callback: no dialog and no pending code.
    Engine().SetCallbackListas(nullptr, nullptr);
    Pendiente(0);
    EXPECT_EQ(visor_->Avisa_Listas(&t, 56), 0);
    // A code set without a dialog would leave the viewer waiting for an answer that nobody can
    // give.
    EXPECT_EQ(visor_->DlgStat, 0);
    Engine().SetCallbackListas(
        [](void* c, TElementoGPS* e, int tipo, const TTipoObjetoGPS* tipos, EFlagsContextMenuElemGPS f,
           const char* titulo) {
            auto& r = *static_cast<TGrabacion*>(c);
            ++r.llamadas;
            r.elemento = e;
            r.tipo = tipo;
            r.con_tipos = tipos != nullptr;
            r.flags_menu = static_cast<int>(f);
            r.con_titulo = titulo != nullptr;
            return 1;
        },
        &g);
    for (const int codigo : {56, 1}) {
        visor_->Avisa_Listas(&t, codigo);
        // The kind of list follows from the pending code: 56 asks for list 135 and 1 for list 131.
        EXPECT_EQ(g.tipo, codigo == 56 ? 135 : 131);
        EXPECT_EQ(g.elemento, &t);
        EXPECT_FALSE(g.con_tipos);
        EXPECT_FALSE(g.con_titulo);
        EXPECT_EQ(g.flags_menu, 2);
        EXPECT_EQ(visor_->DlgStat, codigo);
        EXPECT_EQ(visor_->DlgElem, &t);
    }

    // Pictures and texts: a missing file names itself and shows nothing.
    TStringNomFitx falta((carpeta_ + "/none.png").c_str());
    TStringNomFitx existe((carpeta_ + "/gps.ini").c_str());
    DString error;
    Engine().SetCallbackFotoViews(nullptr, nullptr);
    EXPECT_TRUE(visor_->Muestra_Imagen(existe, error, "t", 0));  // no view offered: done all the same
    // The viewer looks for the file itself before it turns to the host, so the error is filled
    // even with no view callback set.
    EXPECT_FALSE(visor_->Muestra_Imagen(falta, error, "t", 0));
    EXPECT_NE(std::string(error.c_str()).find("none.png"), std::string::npos) << error.c_str();
    EXPECT_FALSE(visor_->Muestra_Texto((carpeta_ + "/none.txt").c_str(), error, "t", 0));
    EXPECT_NE(std::string(error.c_str()).find("none.txt"), std::string::npos) << error.c_str();
    TGrabacion vista;
    Engine().SetCallbackFotoViews(
        [](void* c, TStringNomFitx& f, const char* titulo, int modo) {
            auto& r = *static_cast<TGrabacion*>(c);
            ++r.llamadas;
            // Copied into a string, so the record does not depend on the name object after the
            // callback returns.
            r.texto = f.nom_total();
            r.titulo = titulo;
            r.modo = modo;
            return true;
        },
        &vista);
    Engine().SetCallbackTextViews(
        [](void* c, const char* f, const char* titulo, int modo) {
            auto& r = *static_cast<TGrabacion*>(c);
            ++r.llamadas;
            r.texto = f;
            r.titulo = titulo;
            r.modo = modo;
            return true;
        },
        &vista);
    EXPECT_TRUE(visor_->Muestra_Imagen(existe, error, "Radar", 0));
    EXPECT_EQ(vista.texto, existe.nom_total());
    EXPECT_EQ(vista.titulo, "Radar");
    EXPECT_EQ(vista.modo, 1);
    // Closing uses the same callback as showing, with an empty name and mode 0 where showing
    // passes mode 1.
    visor_->Cierra_Vista_Imagen();
    EXPECT_EQ(vista.texto, "");
    EXPECT_EQ(vista.modo, 0);
    EXPECT_TRUE(visor_->Muestra_Texto(existe.nom_total(), error, "Notes", 0));
    EXPECT_EQ(vista.texto, existe.nom_total());
    EXPECT_EQ(vista.modo, 1);
    visor_->Cierra_Vista_Texto();
    EXPECT_EQ(vista.titulo, "");
    EXPECT_EQ(vista.modo, 0);
    // Both callbacks write to the same record: two views shown and two closed make four calls.
    EXPECT_EQ(vista.llamadas, 4);
}

// A text or a picture chosen in the open dialog shows in the host's text or picture view, titled
// with its file name.
TEST_F(DialogosTest, TextsAndPicturesOpenedFromTheFileDialogShowInTheirViews) {
    struct Vista {
        // One list for both callbacks, so a file that goes to the wrong view, or is shown twice,
        // makes the comparison fail.
        std::vector<std::string> llamadas;
    } vista;
    Engine().SetCallbackFotoViews(
        [](void* c, TStringNomFitx& f, const char* titulo, int modo) {
            static_cast<Vista*>(c)->llamadas.push_back("picture " + std::string(f.nom_total()) + "|" + titulo + "|" +
                                                       std::to_string(modo));
            return true;
        },
        &vista);
    Engine().SetCallbackTextViews(
        [](void* c, const char* f, const char* titulo, int modo) {
            static_cast<Vista*>(c)->llamadas.push_back("text " + std::string(f) + "|" + titulo + "|" +
                                                       std::to_string(modo));
            return true;
        },
        &vista);
    struct Caso {
        const char* fichero;
        bool crear;
        const char* vista;  // null: nothing shown
    } const casos[] = {
        {"notes.txt", true, "text"},        {"page.HTML", true, "text"}, {"doc.xhtml", true, "text"},
        {"pic.png", true, "picture"},       {"photo.JPG", true, "picture"}, {"scan.bmp", true, "picture"},
        {"gone.txt", false, nullptr},       {"gone.png", false, nullptr},
    };
    // "page.HTML" and "photo.JPG" check that the case of the extension does not matter.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        vista.llamadas.clear();
        const std::string ruta = carpeta_ + "/" + c.fichero;
        if (c.crear) std::ofstream(ruta) << "x";
        Pendiente(9);
        Engine().EndFileOpen(1, ruta.c_str(), 0);
        if (!c.vista) {
            EXPECT_TRUE(vista.llamadas.empty());
            continue;
        }
        // For notes.txt the expected entry is "text ", the full path, "|notes.txt" as the title
        // and "|1" as the mode.
        EXPECT_EQ(vista.llamadas, std::vector<std::string>{std::string(c.vista) + " " + ruta + "|" + c.fichero + "|1"});
    }
}

TEST_F(DialogosTest, AListAnswerDropsTheTemporaryResultListsAfterActingOnTheChoice) {
    // The kind 3 makes this a temporary result list; the list made with 0 below has to survive the
    // same answer. `resultados` and `b` must be treated as gone once EndLists has run.
    auto* resultados = new TBalizas(nullptr, 3);
    resultados->nombre = "results";
    auto* b = new TBaliza(nullptr);
    resultados->Anyade_Baliza(b, -1, false);
    ASSERT_TRUE(hub_->waypointFiles.Anyade_Fichero(resultados));
    auto* propio = new TBalizas(nullptr, 0);
    propio->nombre = "own";
    ASSERT_TRUE(hub_->waypointFiles.Anyade_Fichero(propio));
    const int antes = hub_->waypointFiles.Num_Ficheros();
    hub_->currentElement = b;
    Pendiente(1);
    // The choice has to be acted on before the list is dropped, because the chosen waypoint
    // belongs to that list.
    Engine().EndLists(nullptr, 0, b);
    EXPECT_EQ(visor_->DlgStat, 0);  // a waypoint was chosen
    EXPECT_EQ(hub_->waypointFiles.Num_Ficheros(), antes - 1);
    EXPECT_LT(hub_->waypointFiles.Busca_Nombre("results"), 0);
    EXPECT_GE(hub_->waypointFiles.Busca_Nombre("own"), 0);
    EXPECT_EQ(hub_->currentElement, nullptr);  // it pointed into the list that went

    // An attached file chosen: its owner becomes the selection.
    TVolGPS duenyo(nullptr);
    TFitxCont adjunto(nullptr, &duenyo);
    Pendiente(56);
    Engine().EndLists(nullptr, 0, &adjunto);
    EXPECT_EQ(hub_->currentElement, &duenyo);
    // `duenyo` is a local, so the hub must not keep pointing at it when the test ends.
    hub_->currentElement = nullptr;
}

TEST_F(DialogosTest, AFoundPlaceIsCentredAndMarkedOnlyForTheSearchCode) {
    ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", true, -1),
              nullptr);
    TGeoCode lugar;
    lugar.posicion.Grados_a_Coord(TPuntoGrados(2.2, 41.41));
    visor_->Coord_Elegida = TPuntoCoord();
    // The order matters: code 14 with result 1 sets the mark and nothing clears it again, so that
    // pair has to come last.
    for (const int codigo : {51, 14}) {
        for (const int resultado : {0, 1}) {
            Pendiente(codigo);
            Engine().EndAskGeoCode(resultado, lugar);
            EXPECT_EQ(visor_->DlgStat, 0);
            const bool marcada = visor_->Coord_Elegida.Es_Valido();
            EXPECT_EQ(marcada, codigo == 14 && resultado == 1) << codigo << " " << resultado;
        }
    }
    EXPECT_LT(TPuntoCoord::Distancia(visor_->Coord_Elegida, lugar.posicion, 0), 0.01);
    TPuntoCoord centro;
    float escala = 0;
    ASSERT_TRUE(visor_->Dc_Pocket.Centro_Vista(centro, escala));
    EXPECT_LT(TPuntoCoord::Distancia(centro, lugar.posicion, 0), 1.0);
}

// The open dialog's answer counts its types from 0; the next open dialog preselects the same type,
// which the request counts from 1.
TEST_F(DialogosTest, TheOpenDialogsTypeIsPreselectedNextTime) {
    Pendiente(9);
    Engine().EndFileOpen(1, "/nonexistent/x.gpx", 2);
    // The answer's type 2, counted from 0, is stored as 3, counted from 1. It is stored although
    // the chosen file does not exist.
    EXPECT_EQ(Config_LeeInt("Windows", "Last_Open_Format", 0), 3);
    TOpenFileNameQuorv r;
    r.Prepara(43, TStringNomFitx(""), 0, "Open", nullptr, nullptr);  // the open-anything dialog
    EXPECT_EQ(r.tipo_seleccionado, 3);
}

}  // namespace
