// The navigation, routing and replay commands over the headless map page, with the tests' router
// and address search installed: each row sets a context (settings, fleet, loaded files), then
// checks the state record and what running the command did (navigation, lists, host commands,
// boxes, settings, the replay flags).
#include <functional>
#include <string>
#include <vector>

#include "elements/ficheros/ficheros_elementos.h"
#include "elements/geocode/geocode.h"
#include "elements/model/flags_elemento.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "settings/commands/comandas.h"
#include "settings/config/config.h"
#include "viewer/visor/tests/prueba_comandas.h"
#include "viewer/visor/tests/router_prueba.h"

namespace {

// The address search of the tests: "Springfield" lies at 2.3 E 41.5 N, nothing else is found.
int g_busquedas = 0;
// The counter goes up before the city is looked at, so searches that fail are counted too. A hit
// starts as a copy of the question, which keeps the fields the caller filled in, and then gets the
// fixed position and street. A miss leaves resultado untouched.
bool Busca_Prueba(const TGeoCode& pregunta, TGeoCode& resultado) {
    ++g_busquedas;
    if (pregunta.ciudad != "Springfield") return false;
    resultado = pregunta;
    resultado.posicion = Punto(2.3, 41.5);
    resultado.calle = "Evergreen Terrace";
    return true;
}

// Fixture that replaces the router and the address search with test versions and records the lists
// and host commands the page asks for. The replacements are installed through global setters, so
// SetUp and TearDown have to stay paired. The records grow through a whole test: a row that checks
// listas_.size() counts the requests of the rows before it as well.
class CmdNavegacionTest : public ComandasTest {
  protected:
    // The base class goes first because the code below already needs the hub and the page. A
    // failed assertion here ends SetUp before the first position is set, and the test body is then
    // not run, but TearDown still is.
    void SetUp() override {
        ComandasTest::SetUp();
        Pon_Router_OnRoad(&router_);
        Pon_Busca_GeoCode(&Busca_Prueba);
        // The counter is a global that outlives the fixture, so each test has to start it from
        // zero.
        g_busquedas = 0;
        TCallbacksHost& c = EngineInterface()->Callbacks();
        c.SetCallbackListas(Lista_Pedida, this);
        c.SetCallBackEjecutaComanda(Comanda_Host, this);
        TConfig& cfg = C();
        // A known starting point for the settings the rows depend on: off-road, no outdoor
        // routing, no default navigation, and no question before a change of waypoint. Rows that
        // need something else set it themselves.
        cfg.OffRoadOnRoadMode = 0;
        cfg.Outdoor_Routing = false;
        cfg.OnRoadVirtualRouteDist_p = 0;
        cfg.Default_Navigation = "";
        cfg.AskForChangeWaypoint = false;
        movil_ = Movil_Activo();
        ASSERT_NE(movil_, nullptr);
        // The first position, 2.2 E 41.4 N. The home tests expect this longitude when they store
        // the home at the current position.
        Situa(Punto(2.2, 41.4));
    }
    // The thread objects go first, while the router and the search are still installed. The router
    // has to be withdrawn before the fixture ends because the installed pointer is to the member
    // router_, which is destroyed with it.
    void TearDown() override {
        hub_->routingThread.reset();
        hub_->detailThread.reset();
        Pon_Router_OnRoad(nullptr);
        Pon_Busca_GeoCode(nullptr);
        ComandasTest::TearDown();
    }
    static TConfig& C() { return *Config(); }
    // Moves the mobile by adding a fix to its recent ones; the last one added counts as the
    // current position. Only the coordinate is filled in. It acts on movil_, the mobile that was
    // active in SetUp, and not on the one a replay drives.
    void Situa(const TPuntoCoord& p) {
        auto* v = new TPuntVol();
        v->coord = p;
        movil_->recentFixes.Inserta_Punt(v, -1, false);
    }
    // A waypoint file of named waypoints at 2.25 E and on northwards, modified or not.
    TBalizas* Fichero(const char* nombre, std::initializer_list<const char*> balizas, bool modificado) {
        auto* f = new TBalizas(&hub_->waypointFiles, 0);
        f->nombre = TStringNomFitx((carpeta_ + "/" + nombre).c_str());
        double lat = 41.45;
        for (const char* b : balizas) {
            auto* w = new TBaliza(f);
            // The latitude is raised before it is used, so the first waypoint lies at 41.46 and
            // the second at 41.47, not at 41.45.
            w->coord = Punto(2.25, lat += 0.01);
            w->SetSubString(TBaliza::TEXTO_NOMBRE, b);
            f->Anyade_Baliza(w, -1, false);
        }
        hub_->waypointFiles.Anyade_Fichero(f);
        // Set last, so that the flag ends as the caller asked, whatever adding the waypoints and
        // the file did to it.
        f->Set_Flag(bModificado, modificado);
        return f;
    }
    // The points run east along 41.4 N in steps of 0.01 degrees: Ruta(4) gives 2.20, 2.21, 2.22
    // and 2.23 E. The route is handed to the hub's collection and the returned pointer is only for
    // looking at it.
    TRuta* Ruta(int puntos) {
        auto* r = new TRuta(&hub_->routes);
        r->nombre = TStringNomFitx((carpeta_ + "/plain.rte").c_str());
        for (int i = 0; i < puntos; ++i) r->Anyade_Punto(Punto(2.2 + 0.01 * i, 41.4), "");
        hub_->routes.Anyade_Ruta(r, -1);
        return r;
    }
    // Opens the demo file through the page, as a user's open would, and then finds the same
    // element among the hub's tracks to get it with its own type. Callers check the result for
    // null before using it.
    TVolGPS* Abre_Drive() {
        TElementoGPS* e =
            visor_->Abre_Fichero(TStringNomFitx(Demo("demo_drive.gpx").c_str()), 0, "", false, -1);
        return hub_->Busca_Track(e);
    }
    // Looks for the text inside every box the host has recorded so far, not just the last, so a
    // box from an earlier row also matches. Use a count of boxes where a new one has to be proved.
    bool Caja_Con(const DString& texto) const {
        for (const std::string& c : host_->Cajas())
            if (c.find(texto.c_str()) != std::string::npos) return true;
        return false;
    }
    // Navigation towards a loaded waypoint.
    TBaliza* Navega_A_Baliza() {
        // Each call loads another goal.wpt with a single waypoint at 2.25 E 41.46 N. The file owns
        // the waypoint, so the returned pointer is valid only while that file stays loaded.
        TBaliza* w = Fichero("goal.wpt", {"Goal"}, false)->GetBaliza(0);
        visor_->Moving_Map_Goto_Waypoint(w, nullptr, false, 0, true);
        return w;
    }

    // One list request as the host received it. Of the types only the first is kept, which is
    // enough to tell a filtered list from an unfiltered one.
    struct TListaPedida {
        TElementoGPS* elemento;
        int tipo;
        int primer_tipo;  // -2 without types
        int flags;
    };
    std::vector<TListaPedida> listas_;
    std::vector<std::pair<int, std::string>> comandas_host_;
    TRouterPrueba router_;
    TDatosMovilMovingMap* movil_ = nullptr;

  private:
    // Static because the host takes a plain function; c is the fixture pointer given in SetUp. The
    // types may come as null, and -2 then marks their absence so that it can't be confused with
    // the value of a real type.
    static int Lista_Pedida(void* c, TElementoGPS* e, int tipo, const TTipoObjetoGPS* tipos,
                            EFlagsContextMenuElemGPS flags, const char*) {
        static_cast<CmdNavegacionTest*>(c)->listas_.push_back(
            {e, tipo, tipos ? static_cast<int>(tipos[0]) : -2, static_cast<int>(flags)});
        return 1;
    }
    // A null text is stored as an empty one, so the rows can compare whole pairs.
    static void Comanda_Host(void* c, TComandasQuorvGPS id, const char* texto) {
        static_cast<CmdNavegacionTest*>(c)->comandas_host_.push_back({id, texto ? texto : ""});
    }
};

// The rows run in order and lean on each other: the first leaves a navigation running, the second
// turns it off, and the ones after it need it off to get the lists.
TEST_F(CmdNavegacionTest, NavigatingByText) {
    TConfig& cfg = C();
    TBalizas* suelto = nullptr;
    TBalizas* cambiado = nullptr;
    int viaje = 0;
    // The file of the last row, saved in the first data folder and not loaded.
    {
        // A collection outside the hub, gone at the end of this block. What remains is the file on
        // disk, so the last rows can only find the waypoints by reading it.
        TBalizas destinos(nullptr, 0);
        for (const char* n : {"One", "Two"}) {
            auto* w = new TBaliza(&destinos);
            // The second letter tells the names apart: "One" has an n and goes to 41.41, "Two" has
            // a w and goes to 41.42.
            w->coord = Punto(2.21, n[1] == 'n' ? 41.41 : 41.42);
            w->SetSubString(TBaliza::TEXTO_NOMBRE, n);
            destinos.Anyade_Baliza(w, -1, false);
        }
        TStringNomFitx f;
        f.Set_Path_y_Fitx(cfg.Dir_Datos(0).c_str(), "destinos.wpt");
        ASSERT_TRUE(FicherosElementos()->Guarda_Como(f, destinos, ""));
    }
    Corre({
        // "/start" keeps the running navigation and starts the default one again (a new journey):
        // towards the last destination, which the history now holds.
        {"/start while navigating", 2480, "/start", -1,
         [&] {
             cfg.Default_Navigation = "#HISTORIC";
             // Here the target is the loaded waypoint itself, so the pointers are compared. After
             // the restart the destination comes from the history, and the check below goes by
             // name instead.
             ASSERT_EQ(movil_->target, Navega_A_Baliza());
             // Read after the navigation has started, so that the plus one below counts the
             // restart alone.
             viaje = cfg.Journey_Identifier.GetValor();
         },
         TEstadoVisto{0, 0, 1, 1},
         [&] {
             ASSERT_TRUE(movil_->Hay_Navegacion());
             EXPECT_EQ(cfg.Journey_Identifier.GetValor(), viaje + 1);
             ASSERT_NE(movil_->target, nullptr);
             EXPECT_STREQ(movil_->target->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "Goal");
         }},
        // Any other text toggles a running navigation off and opens nothing.
        {"N>W while navigating", 2480, "N>W", -1, [] {}, TEstadoVisto{1, 1, 1, 1},
         [&] {
             // The same "N>W" opens a list in a later row, once no navigation is running. That is
             // why the empty list record matters here.
             EXPECT_FALSE(movil_->Hay_Navegacion());
             EXPECT_TRUE(listas_.empty());
             EXPECT_EQ(visor_->DlgStat, 0);
         }},
        {"N asks the host", 2480, "N", -1, [&] { cfg.Default_Navigation = ""; }, TEstadoVisto{1, 0, 1, 0},
         [&] {
             // With no default navigation to start, a bare "N" is passed on to the host as command
             // 3001 without text.
             ASSERT_EQ(comandas_host_.size(), 1u);
             EXPECT_EQ(comandas_host_[0], (std::pair<int, std::string>{3001, ""}));
         }},
        {"N with another word", 2480, "N>Q", -1, [] {}, TEstadoVisto{1, 0, 1, 0},
         [&] {
             // Still the one command from the row before: an unknown word after "N>" neither
             // reaches the host nor opens a list.
             EXPECT_EQ(comandas_host_.size(), 1u);
             EXPECT_TRUE(listas_.empty());
         }},
        // The collection's unmodified files go; the list of a choice that navigates opens.
        {"N>W", 2480, "N>W", -1,
         [&] {
             // The two files differ only in the modified flag, so that flag alone decides which
             // one is still loaded afterwards.
             suelto = Fichero("loose.wpt", {"A"}, false);
             cambiado = Fichero("changed.wpt", {"B"}, true);
         },
         TEstadoVisto{1, 0, 1, 0},
         [&] {
             // The unmodified file has been removed by now, so its pointer is only looked up as an
             // address and must not be read through.
             EXPECT_FALSE(visor_->Elemento_Conocido(suelto, 0));
             EXPECT_TRUE(visor_->Elemento_Conocido(cambiado, 0));
             ASSERT_EQ(listas_.size(), 1u);
             EXPECT_EQ(listas_[0].elemento, &hub_->waypointFiles);
             EXPECT_EQ(listas_[0].tipo, 147);
             EXPECT_EQ(listas_[0].primer_tipo, TOG_Baliza);
             EXPECT_EQ(listas_[0].flags, 8);
             EXPECT_EQ(visor_->DlgStat, 1);
         }},
        {"N>R", 2480, "N>R", -1, [] {}, TEstadoVisto{1, 0, 1, 0},
         [&] {
             // The second entry, since the record still holds the list of "N>W". The routes are
             // offered without a type filter, hence the -2.
             ASSERT_EQ(listas_.size(), 2u);
             EXPECT_EQ(listas_[1].elemento, &hub_->routes);
             EXPECT_EQ(listas_[1].primer_tipo, -2);
             EXPECT_EQ(visor_->DlgStat, 5);
         }},
        // A file that is not where the text says is looked for in the first data folder.
        {"a missing file's waypoint", 2480, "G>x>/no/such/folder/destinos.wpt>Two", -1, [] {},
         TEstadoVisto{1, 0, 1, 0},
         [&] {
             // The folder in the text doesn't exist, so only the file name is used for the second
             // look. The last part of the text then picks "Two" and not the file's first waypoint.
             ASSERT_NE(movil_->target, nullptr);
             EXPECT_STREQ(movil_->target->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "Two");
         }},
        {"an unknown waypoint", 2480, "G>x>/no/such/folder/destinos.wpt>Three", -1,
         [&] { visor_->Cancela_Navegacion(false); }, TEstadoVisto{1, 0, 1, 0},
         [&] { EXPECT_FALSE(movil_->Hay_Navegacion()); }},
    });
}

TEST_F(CmdNavegacionTest, ATrackByTextIsFollowedAndTheRecordedTrackClosed) {
    TVolGPS* drive = Abre_Drive();
    ASSERT_NE(drive, nullptr);
    C().Default_Naming_Track = 5;
    // Checked beforehand, as otherwise the null log at the end would prove nothing.
    ASSERT_NE(movil_->trackLog, nullptr);
    const std::string texto = "G>T>" + Demo("demo_drive.gpx");
    EXPECT_EQ(Ejecuta(2480, texto.c_str()), 1);
    // The text names a file that is already loaded, and the route followed is that same track, not
    // a second copy of it.
    EXPECT_EQ(movil_->route, drive);
    EXPECT_FLOAT_EQ(movil_->routeIndex, -1.0f);
    EXPECT_EQ(movil_->trackLog, nullptr);
}

// The rows share one navigation and one running count of router searches, which goes 1, 2, 3, 4.
// Adding or moving a row that starts a navigation on the roads shifts every number after it.
TEST_F(CmdNavegacionTest, CancellingSteppingAndRecalculating) {
    TConfig& cfg = C();
    TRuta* r = nullptr;
    Corre({
        {"235 not navigating", 235, "", -1, [] {}, TEstadoVisto{0, 0, 1, 0}, [] {}},
        {"235 cancels with the itinerary", 235, "", -1,
         [&] {
             // The itinerary gets a stop so that there is something to cancel. Its removal is
             // checked by name, where a result below zero means not found.
             TRuta* itinerario = hub_->routes.Obten_Itinerario();
             itinerario->Anyade_Punto(Punto(2.3, 41.4), "stop");
             Navega_A_Baliza();
         },
         TEstadoVisto{0, 0, 1, 1},
         [&] {
             EXPECT_FALSE(movil_->Hay_Navegacion());
             EXPECT_LT(hub_->routes.Busca_Nombre(hub_->routes.nombre_itinerario.c_str()), 0);
         }},
        // Asked first, the No answer keeps the target.
        {"225 asked", 225, "", -1,
         [&] {
             // The route is started while the question is still switched off in the settings;
             // turning it on afterwards makes the command the one that asks.
             r = Ruta(4);
             visor_->Navega_Ruta(r, 1, true);
             cfg.AskForChangeWaypoint = true;
         },
         TEstadoVisto{0, 0, 1, 1},
         [&] {
             EXPECT_TRUE(Caja_Con(Texto_Idioma("Menu", 571)));
             // Index 0 is where the navigation began. The next row shows that the same command
             // moves it to 1 when nothing is asked, and 224 brings it back to 0.
             EXPECT_FLOAT_EQ(movil_->routeIndex, 0.0f);
         }},
        {"225", 225, "", -1, [&] { cfg.AskForChangeWaypoint = false; }, TEstadoVisto{0, 0, 1, 1},
         [&] { EXPECT_NEAR(movil_->routeIndex, 1.0f, 0.01f); }},
        {"224", 224, "", -1, [] {}, TEstadoVisto{0, 0, 1, 1},
         [&] { EXPECT_NEAR(movil_->routeIndex, 0.0f, 0.01f); }},
        // Without the changed options the recalculation does nothing.
        {"2462 unchanged", 2462, "", -1,
         [&] {
             // Routing on the roads needs both a map with a road network and the on-road mode, so
             // they come before the navigation starts. That start makes the first search.
             ASSERT_TRUE(Anyade_Mapa_Routing(hub_->mapSet));
             cfg.OffRoadOnRoadMode = 1;
             TBaliza destino(nullptr);
             destino.coord = Punto(2.4, 41.6);
             visor_->Moving_Map_Goto_Waypoint(&destino, nullptr, false, 0, false);
             ASSERT_EQ(router_.busquedas.load(), 1);
             // Cleared after the start, so that the row begins without a pending change whatever
             // the start left in the flag.
             visor_->Opciones_Ruta_Cambiadas = false;
         },
         TEstadoVisto{0, 0, 1, 1}, [&] { EXPECT_EQ(router_.busquedas.load(), 1); }},
        {"2462 changed", 2462, "", -1, [&] { visor_->Opciones_Ruta_Cambiadas = true; },
         TEstadoVisto{0, 0, 1, 1},
         [&] {
             // The recalculation uses up the flag: one more search, from 1 to 2, and the flag is
             // false again, so repeating the command would fall under the row above.
             EXPECT_EQ(router_.busquedas.load(), 2);
             EXPECT_FALSE(visor_->Opciones_Ruta_Cambiadas);
             EXPECT_NE(movil_->route, nullptr);
         }},
        // The traffic option always recalculates.
        {"2538", 2538, "", -1, [&] { cfg.Use_TMC_for_Routing = false; }, TEstadoVisto{1, 0, 1, 1},
         [&] {
             // The flag was left false by the row before, yet the count goes from 2 to 3.
             EXPECT_TRUE(cfg.Use_TMC_for_Routing.GetValor());
             EXPECT_EQ(router_.busquedas.load(), 3);
         }},
    });
    // The engine's recalculation has no changed-options gate.
    visor_->Opciones_Ruta_Cambiadas = false;
    // Called with the flag just cleared, where command 2462 would have stopped; the search count
    // still rises to 4.
    EngineInterface()->RecalculaRutaRouting();
    EXPECT_EQ(router_.busquedas.load(), 4);
    // Off-road without outdoor routing nothing is recalculated.
    cfg.OffRoadOnRoadMode = 0;
    // The flag is set on purpose, so that the off-road mode is the only thing left that can hold
    // the search back. The command still answers 1, as handled.
    visor_->Opciones_Ruta_Cambiadas = true;
    EXPECT_EQ(Ejecuta(2462), 1);
    EXPECT_EQ(router_.busquedas.load(), 4);
}

TEST_F(CmdNavegacionTest, ModesAndOptions) {
    TConfig& cfg = C();
    int modo_3d_onroad = -1;
    Corre({
        // 276 twice returns the mode; the on-road profile's preferred 3D mode is switched to.
        {"276 on", 276, "", -1,
         [&] {
             // The preferred 3D mode is stored per profile, so the order of these lines matters: 1
             // is written while on-road is selected and 0 while off-road is. Ending off-road also
             // gives the row its starting state. Running 276 then selects on-road and the view
             // takes that profile's 1.
             cfg.OffRoadOnRoadMode = 1;
             cfg.Preferred_3Dmode = 1;
             cfg.OffRoadOnRoadMode = 0;
             cfg.Preferred_3Dmode = 0;
         },
         TEstadoVisto{1, 0, 1, 1},
         [&] {
             EXPECT_EQ(cfg.OffRoadOnRoadMode.GetValor(), 1);
             modo_3d_onroad = visor_->Vista().Modo_3D();
             EXPECT_EQ(modo_3d_onroad, 1);
         }},
        {"276 off", 276, "", -1, [] {}, TEstadoVisto{1, 1, 1, 1},
         [&] { EXPECT_EQ(cfg.OffRoadOnRoadMode.GetValor(), 0); }},
        {"2482 0", 2482, "0", -1, [&] { cfg.Modo_Emergencia = true; }, TEstadoVisto{0, 0, 1, 1},
         [&] { EXPECT_FALSE(cfg.Modo_Emergencia.GetValor()); }},
        {"2482 toggles", 2482, "", -1, [] {}, TEstadoVisto{0, 0, 1, 1},
         [&] { EXPECT_TRUE(cfg.Modo_Emergencia.GetValor()); }},
        {"2482 again", 2482, "", -1, [] {}, TEstadoVisto{0, 0, 1, 1},
         [&] { EXPECT_FALSE(cfg.Modo_Emergencia.GetValor()); }},
        {"2539", 2539, "", -1, [&] { cfg.Show_TMC_Events = true; }, TEstadoVisto{1, 1, 1, 1},
         [&] { EXPECT_FALSE(cfg.Show_TMC_Events.GetValor()); }},
        // Routing options: the parameter bits shown only for vehicle 2, the first not in emergency.
        {"2503 hidden in emergency", 2503, "", -1,
         [&] {
             // The first bit starts set, so the item shows as checked, and running it turns 0x01
             // into 0. Emergency mode hides the item but doesn't disable it, so the command still
             // acts. The next row sets the second bit from there.
             cfg.Vehicle_Type = 2;
             cfg.Params_Shortest_Route = 0x01;
             cfg.Modo_Emergencia = true;
         },
         TEstadoVisto{1, 1, 0, 1}, [&] { EXPECT_EQ(cfg.Params_Shortest_Route.GetValor() & 0x01, 0); }},
        {"2504 shown for vehicle 2", 2504, "", -1, [] {}, TEstadoVisto{1, 0, 1, 1},
         [&] { EXPECT_EQ(cfg.Params_Shortest_Route.GetValor() & 0x02, 0x02); }},
        {"2531 on-road vehicle 2", 2531, "", -1, [&] { cfg.Vehicle_Type = 1; }, TEstadoVisto{1, 0, 1, 1},
         [&] {
             // One command changes two settings: the vehicle goes from 1 to 2 and the mode from
             // off-road to on-road. The items read afterwards show the choice as exclusive, with
             // 2531 checked and 2534 not.
             EXPECT_EQ(cfg.Vehicle_Type.GetValor(), 2);
             EXPECT_EQ(cfg.OffRoadOnRoadMode.GetValor(), 1);
             EXPECT_EQ(Estado(2531), (TEstadoVisto{1, 1, 1, 1}));
             EXPECT_EQ(Estado(2534), (TEstadoVisto{1, 0, 1, 1}));
             EXPECT_EQ(Estado(2511), (TEstadoVisto{1, 1, 1, 1}));
         }},
        {"2536", 2536, "", -1, [&] { cfg.Algorithm_Shortest_Route = 0; }, TEstadoVisto{1, 0, 1, 1},
         [&] {
             // The effect is read through another item: 2502 appears checked once 2536 has run.
             EXPECT_EQ(Estado(2502), (TEstadoVisto{1, 1, 1, 1}));
         }},
    });
    // State rules without an action: the common level does not handle them.
    cfg.OffRoadOnRoadMode = 0;
    // Item 807 follows the mode, greyed off-road here and enabled on-road at the end of the test.
    cfg.AutoSearch_TMC = true;
    EXPECT_EQ(Estado(807), (TEstadoVisto{0, 0, 1, 0}));
    EXPECT_EQ(Estado(2540), (TEstadoVisto{1, 1, 1, 1}));
    EXPECT_EQ(Estado(2541), (TEstadoVisto{1, 0, 1, 1}));
    // A result of 0 means the common level didn't take the command, against the 1 that handled
    // commands give.
    for (int id : {807, 2540, 2541}) EXPECT_EQ(Ejecuta(id), 0) << id;
    cfg.OffRoadOnRoadMode = 1;
    EXPECT_EQ(Estado(807), (TEstadoVisto{0, 0, 1, 1}));
}

TEST_F(CmdNavegacionTest, AnOutdoorRoutingSwitchRecomputesTheNavigationOnTheRoads) {
    ASSERT_TRUE(Anyade_Mapa_Routing(hub_->mapSet));
    // Off-road and without outdoor routing the navigation heads straight for the waypoint, so
    // there is no route and no search yet. The single search counted below therefore belongs to
    // the switch.
    Navega_A_Baliza();
    ASSERT_EQ(movil_->route, nullptr);
    EXPECT_EQ(Estado(2542), (TEstadoVisto{1, 0, 1, 1}));
    EXPECT_EQ(Ejecuta(2542), 1);
    EXPECT_TRUE(C().Outdoor_Routing.GetValor());
    EXPECT_EQ(router_.busquedas.load(), 1);
    EXPECT_NE(movil_->route, nullptr);
}

// The home carries over from row to row: missing at first, then set at the position, used as a
// destination, and replaced by the navigation's target.
TEST_F(CmdNavegacionTest, HomeAndDestinations) {
    TControlFlota& flota = hub_->fleet;
    Corre({
        {"271 without a home", 271, "", -1, [] {}, TEstadoVisto{0, 0, 1, 1},
         [&] { EXPECT_TRUE(Caja_Con(Texto_Idioma("MovingMap", 120))); }},
        {"263 at the position", 263, "", -1, [] {}, TEstadoVisto{0, 0, 1, 1},
         [&] {
             // The home is asked for again in each row that checks it, since storing a new one may
             // replace the object.
             TGeoCode* casa = flota.Get_Home();
             ASSERT_NE(casa, nullptr);
             EXPECT_NEAR(casa->posicion.Lon_Grados(), 2.2, 1e-6);
             EXPECT_TRUE(Caja_Con(Texto_Idioma("MovingMap", 106)));
         }},
        {"271 goes home", 271, "", -1, [] {}, TEstadoVisto{0, 0, 1, 1},
         [&] {
             // The same command that only showed a message two rows earlier now navigates, because
             // a home exists.
             ASSERT_TRUE(movil_->Hay_Navegacion());
             EXPECT_NEAR(movil_->Destino_Pos().Lon_Grados(), 2.2, 1e-6);
         }},
        {"277 from the navigation", 277, "", -1, [&] { Navega_A_Baliza(); }, TEstadoVisto{0, 0, 1, 1},
         [&] {
             // The new home takes its name and position from the running target: the longitude
             // moves from 2.2 to 2.25.
             TGeoCode* casa = flota.Get_Home();
             ASSERT_NE(casa, nullptr);
             EXPECT_EQ(casa->nombre_baliza, DString("Goal"));
             EXPECT_NEAR(casa->posicion.Lon_Grados(), 2.25, 1e-6);
         }},
        {"289 to the position", 289, "", -1, [&] { Situa(Punto(2.24, 41.44)); }, TEstadoVisto{0, 0, 1, 1},
         [&] { EXPECT_NEAR(movil_->Destino_Pos().Lat_Grados(), 41.44, 1e-6); }},
        // The recorded track is closed and forgotten, the log switched off.
        {"2529", 2529, "", -1, [&] { C().GravarTrack_MovingMap = true; }, TEstadoVisto{0, 0, 1, 1},
         [&] {
             EXPECT_FALSE(C().GravarTrack_MovingMap.GetValor());
             EXPECT_EQ(movil_->trackLog, nullptr);
         }},
    });
}

TEST_F(CmdNavegacionTest, TheHomeIsSetOnlyWhenTheAddressSearchFindsIt) {
    TControlFlota& flota = hub_->fleet;
    const size_t cajas = host_->Cajas().size();
    TGeoCode perdido;
    perdido.ciudad = "Shelbyville";
    // The show flag is on, and still a failed search must leave no home and open no box.
    visor_->Fija_Home(perdido, true);
    EXPECT_EQ(g_busquedas, 2);  // once more with the number dropped
    EXPECT_EQ(flota.Get_Home(), nullptr);
    EXPECT_EQ(host_->Cajas().size(), cajas);
    TGeoCode lugar;
    lugar.ciudad = "Springfield";
    // This time through the engine's interface and not the page's own method; both have to end in
    // the same search and the same message.
    EngineInterface()->SetHomePosition(lugar, true);
    TGeoCode* casa = flota.Get_Home();
    ASSERT_NE(casa, nullptr);
    EXPECT_NEAR(casa->posicion.Lon_Grados(), 2.3, 1e-6);
    // The question held only the city, so the street proves that the search's answer is stored and
    // not the question.
    EXPECT_EQ(casa->calle, DString("Evergreen Terrace"));
    ASSERT_EQ(host_->Cajas().size(), cajas + 1);
    DString corto;
    casa->A_StrCurt(corto);
    // The box holds the message, a line break and the home's short address. It is matched as part
    // of the recorded text, since the record may hold more than that.
    const DString esperado = Texto_Idioma("MovingMap", 106) << "\r\n" << corto;
    EXPECT_NE(host_->Cajas().back().find(esperado.c_str()), std::string::npos) << host_->Cajas().back();
    // Without the show flag nothing is shown.
    visor_->Fija_Home(lugar, false);
    // The place is found just as before, so the unchanged count is due to the flag alone.
    EXPECT_EQ(host_->Cajas().size(), cajas + 1);
}

TEST_F(CmdNavegacionTest, TheReplay) {
    // The replay starts on a loaded track; without one nothing starts.
    hub_->tracks.Saca_Hijo(*movil_->trackLog);
    // The collection has already let go of the track. The mobile's pointer is cleared before the
    // delete, so nothing is left pointing at freed memory.
    TVolGPS* log = movil_->trackLog;
    movil_->trackLog = nullptr;
    delete log;
    EXPECT_EQ(Estado(706).activa, 0);
    // The command is greyed but can still be run: it answers 1 as handled and starts nothing.
    EXPECT_EQ(Ejecuta(706), 1);
    EXPECT_EQ(hub_->animElement, nullptr);
    TVolGPS* drive = Abre_Drive();
    ASSERT_NE(drive, nullptr);
    // The second point carries a segment record: the marked point the clock jumps to.
    drive->Divide_Tramo(2);
    // The start time is kept so that the 717 row can put the clock back to it. From there the jump
    // has to land on the time of point 2.
    TTempsUTC inicio;
    drive->Tiempo_Inicio(inicio);
    // Paused, fast and rewind, in that order, so {0, 1, 0} is a replay running fast. Comparing the
    // three together also shows that a command leaves no other flag on.
    auto flags = [&] { return std::vector<int>{hub_->animPaused, hub_->animFast, hub_->animRewind}; };
    Corre({
        // Shown once a replay's mobile is active.
        {"706", 706, "", -1, [] {}, TEstadoVisto{1, 0, 0, 1},
         [&] {
             EXPECT_EQ(hub_->animElement, drive);
             EXPECT_TRUE(visor_->Modo_CPU100());
             EXPECT_EQ(visor_->Estado_Moving_Map(), 1);
         }},
        {"707 pauses", 707, "", -1, [] {}, TEstadoVisto{1, 0, 1, 1},
         [&] {
             EXPECT_EQ(flags(), (std::vector<int>{1, 0, 0}));
         }},
        {"707 resumes", 707, "", -1, [] {}, TEstadoVisto{1, 1, 1, 1},
         [&] {
             EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0}));
         }},
        {"714", 714, "", -1, [] {}, TEstadoVisto{1, 0, 1, 1},
         [&] {
             EXPECT_EQ(flags(), (std::vector<int>{0, 1, 0}));
         }},
        {"714 again", 714, "", -1, [] {}, TEstadoVisto{1, 1, 1, 1},
         [&] {
             EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0}));
         }},
        {"714 then", 714, "", -1, [] {}, TEstadoVisto{1, 0, 1, 1}, [] {}},
        {"715", 715, "", -1, [] {}, TEstadoVisto{1, 0, 1, 1},
         [&] {
             // The row before left the fast flag on, so {0, 0, 1} shows that rewinding replaces it
             // instead of adding to it.
             EXPECT_EQ(flags(), (std::vector<int>{0, 0, 1}));
         }},
        {"717", 717, "", -1, [&] { hub_->animClock = inicio; }, TEstadoVisto{0, 0, 1, 1},
         [&] { EXPECT_DOUBLE_EQ(hub_->animClock.Segundos1970(), drive->Puntos[2].tiempo); }},
        {"708", 708, "", -1, [] {}, TEstadoVisto{0, 0, 1, 1},
         [&] {
             // Stopping also clears the rewind flag that 715 had left on, and the next replay
             // starts with clean flags.
             EXPECT_EQ(hub_->animElement, nullptr);
             EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0}));
             EXPECT_FALSE(hub_->fleet.Moving_Map_Activo());
         }},
    });
}

// The pages' routing-map question: kind 1 takes any loaded map with a road network, kind 3 wants an
// address index; with no map loaded none is found.
TEST_F(CmdNavegacionTest, TheRoutingMapQuestionAnswersByKindOverTheLoadedMaps) {
    TQuorvGPSEngineInterface& e = *EngineInterface();
    // Each kind with the answer expected before and after the map is loaded. Kinds 0 and 1 change
    // to true; kind 3 stays false, because the tests' map offers no address index.
    struct Caso {
        int tipo;
        bool sin_mapa, con_mapa;
    } const casos[] = {{0, false, true}, {1, false, true}, {3, false, false}};
    for (const Caso& c : casos)
        EXPECT_EQ(e.Carga_Mapa_Vectorial_Routing(c.tipo, nullptr), c.sin_mapa) << c.tipo;
    ASSERT_TRUE(Anyade_Mapa_Routing(hub_->mapSet));
    for (const Caso& c : casos)
        EXPECT_EQ(e.Carga_Mapa_Vectorial_Routing(c.tipo, nullptr), c.con_mapa) << c.tipo;
}

TEST_F(CmdNavegacionTest, TheEngineSimulationRoutesBetweenTwoPlacesAndKeepsThem) {
    ASSERT_TRUE(Anyade_Mapa_Routing(hub_->mapSet));
    C().OffRoadOnRoadMode = 1;
    TQuorvGPSEngineInterface& e = *EngineInterface();
    TGeoCode inicio, fin;
    inicio.posicion = Punto(2.1, 41.3);
    fin.posicion = Punto(2.4, 41.6);
    fin.nombre_lugar = "Harbour";
    // The count does two jobs: it shows that the failed search added nothing, and it is the index
    // of the first route added after it.
    const int rutas = hub_->routes.rutas.Num_Elem();
    // A failed search leaves no route.
    router_.falla = true;
    EXPECT_FALSE(e.Simulate(inicio, fin));
    EXPECT_EQ(hub_->routes.rutas.Num_Elem(), rutas);
    router_.falla = false;
    ASSERT_TRUE(e.Simulate(inicio, fin));
    ASSERT_EQ(hub_->routes.rutas.Num_Elem(), rutas + 1);
    TRuta* r = hub_->routes.rutas.Elem(rutas);
    EXPECT_EQ(r->Num_Balizas(), 3);
    // Named as the simulator's own command (807) is.
    EXPECT_EQ(r->nombre.d_str(), "Simulated route");
    // The expected name is also read from the command's own text, so the two can't drift apart
    // unnoticed.
    DString orden;
    NomComanda(807, orden, nullptr);
    EXPECT_STREQ(orden.c_str(), "Simulated route");
    // Its properties page is open for the answer that starts the drive.
    EXPECT_EQ(propiedades_, std::vector<int>{0});
    // The page remembers which dialog is open and for which element; the answer finds the route to
    // drive through DlgElem.
    EXPECT_EQ(visor_->DlgStat, 22);
    EXPECT_EQ(visor_->DlgElem, r);
    TGeoCode a, b;
    ASSERT_TRUE(e.GetLastSimulateGeocodes(a, b));
    EXPECT_NEAR(b.posicion.Lon_Grados(), 2.4, 1e-6);
    EXPECT_EQ(b.nombre_lugar, DString("Harbour"));
    ASSERT_NE(hub_->fleet.Primer_Historico(), nullptr);
    // The destination is also put in the history of destinations, as its first entry.
    EXPECT_EQ(hub_->fleet.Primer_Historico()->nombre_lugar, DString("Harbour"));
}

TEST_F(CmdNavegacionTest, ARecalculationDuringASimulatedDriveRoutesAgainAndReplays) {
    ASSERT_TRUE(Anyade_Mapa_Routing(hub_->mapSet));
    C().OffRoadOnRoadMode = 1;
    TGeoCode inicio, fin;
    inicio.posicion = Punto(2.1, 41.3);
    fin.posicion = Punto(2.4, 41.6);
    // This call makes the first search and also starts the simulated drive, as the next check
    // confirms.
    TRuta* r = visor_->Ruta_Entre_Lugares(inicio, fin, false, true, true);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(visor_->Simulacion_OnRoad());
    // Asked for after the drive has started, because the current mobile is then the one being
    // replayed. The fixture's movil_ was taken earlier, so Situa would move the wrong one.
    TDatosMovilMovingMap* replay = hub_->fleet.Movil_Actual();
    ASSERT_NE(replay, nullptr);
    ASSERT_TRUE(replay->Hay_Navegacion());
    // The replay mobile has driven on to 2.2 E.
    auto* fijo = new TPuntVol();
    fijo->coord = Punto(2.2, 41.4);
    replay->recentFixes.Inserta_Punt(fijo, -1, false);
    // Without this flag command 2462 would do nothing and the count would stay at 1.
    visor_->Opciones_Ruta_Cambiadas = true;
    EXPECT_EQ(Ejecuta(2462), 1);
    EXPECT_EQ(router_.busquedas.load(), 2);
    EXPECT_TRUE(visor_->Simulacion_OnRoad());
    // The new route is taken from the replay and not from r, which belongs to the first drive. The
    // replayed element can be a track as well, and the cast gives null in that case.
    auto* nueva = dynamic_cast<TRuta*>(hub_->animElement);
    ASSERT_NE(nueva, nullptr);
    // The drive goes on from where the replay is towards the same destination.
    EXPECT_NEAR(nueva->GetBaliza(0)->coord.Lon_Grados(), 2.2, 1e-6);
    EXPECT_NEAR(nueva->GetBaliza(nueva->Num_Balizas() - 1)->coord.Lon_Grados(), 2.4, 1e-6);
}

}  // namespace
