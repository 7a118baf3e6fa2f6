// The route simulator as a new user meets it, on the real engine in a copy of the program folder
// with the vector map of Monaco: two addresses of the map, as "quorv address" finds them, kept as
// favourites; command 807, each end picked from the favourites, OK, and the route's properties
// accepted. The drive starts, its route ends by the second address and is as long as the one
// "quorv route" finds between the same ends. Also where the moving map keeps the vehicle on the map
// page in each orientation mode.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/controls/gadget_visor2d.h"
#include "app/pages/data/page_properties.h"
#include "app/pages/destinations/page_choose_with_map.h"
#include "app/pages/destinations/page_route_simulator.h"
#include "app/pages/elementos_pagina.h"
#include "app/pages/page_main.h"
#include "app/shell/app_engine.h"
#include "app/shell/page_factory.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "base/tests/orden_prueba.h"
#include "comms/gps/replay_nmea.h"
#include "elements/capas/capa_polilineas.h"
#include "elements/geocode/geocode.h"
#include "elements/geocode/lista_geocodes.h"
#include "engine/alarmas/alarma_campo.h"
#include "engine/alarmas/alarms_manager.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/movil/movil_moving_map.h"
#include "engine/tests/prueba_engine.h"
#include "settings/config/config.h"
#include "tracks/ruta.h"
#include "ui/elements/list/combobox.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/text/textbox.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/window/ui_engine_wince.h"
#include "viewer/view/idc_quorvgps.h"
#include "viewer/visor/visor_inicio.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

namespace fs = std::filesystem;

double Metros_Entre(double lat1, double lon1, double lat2, double lon2) {
    const double k = 6371000.0 * M_PI / 180.0;
    return std::hypot((lon2 - lon1) * k * std::cos(lat1 * M_PI / 180.0), (lat2 - lat1) * k);
}

struct TDireccionQuorv {
    double lat = 0, lon = 0;
    bool hallada = false;
};

// The first "addr LAT LON KIND TEXT" line of the inspection tool.
TDireccionQuorv Lee_Direccion(const std::string& salida) {
    TDireccionQuorv d;
    std::istringstream in(salida);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string tipo;
        if (w >> tipo && tipo == "addr" && w >> d.lat >> d.lon) {
            d.hallada = true;
            break;
        }
    }
    return d;
}

class SimuladorMonaco : public ::testing::Test {
  protected:
    void SetUp() override {
        carpeta_ = Copia_Programa_Prueba(
            "simulador_", {"ZelnorData", "Zelnor", "idioma.fst", "gps.ini", "quorvgps_log.txt", "frames"});
        ASSERT_FALSE(carpeta_.empty());
        programa_ = std::make_unique<TCarpetaProgramaPrueba>(carpeta_);
    }
    void TearDown() override {
        // What a failed step left open (the simulator under the route sheet among them) goes as at
        // the shut-down, before the application.
        if (app_ && app_->UI()) Cierra_Paginas(*app_->UI(), {app_->Splash(), app_->MainPage()});
        app_.reset();
        motor_.reset();
        if (servicios_) TZelnorApp::Retira_Servicios();
        programa_.reset();
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }
    std::string Mapa() const { return carpeta_ + "/maps/demo/monaco.mpvf"; }
    // An address as the inspection tool finds it on the map: false, with its output, when the tool
    // fails or gives no address line.
    ::testing::AssertionResult Direccion_Quorv(const std::string& texto, TDireccionQuorv& d) const {
        int estado = -1;
        const std::string salida =
            Ejecuta_Orden("'" + carpeta_ + "/quorv' address '" + Mapa() + "' \"" + texto + "\"", &estado);
        if (estado != 0) return ::testing::AssertionFailure() << "quorv address ended with " << estado << ": " << salida;
        d = Lee_Direccion(salida);
        if (!d.hallada) return ::testing::AssertionFailure() << texto << ": " << salida;
        return ::testing::AssertionSuccess();
    }
    // The program as its run starts it, headless, with the map on its command line.
    void Arranca(int ancho = 480, int alto = 640) {
        TZelnorApp::Instala_Servicios(true);
        servicios_ = true;
        motor_ = std::make_unique<TAppEngine>();
        TOpcionesApp o;
        o.ventana.backend = plat::VENTANA_HEADLESS;
        o.ventana.ancho_pantalla = ancho;
        o.ventana.alto_pantalla = alto;
        o.ancho = ancho;
        o.alto = alto;
        o.lecturas_completas = true;
        o.linea = Mapa();
        app_ = std::make_unique<TZelnorAppWinCE>(*motor_, fabrica_, o);
        ASSERT_TRUE(app_->Init());
        ASSERT_TRUE(app_->Engine_Listo());
        ASSERT_NE(app_->MainPage(), nullptr);
        // The map page, whose map gadget gives the engine its viewer; pushed, as the run's modal
        // loop is the test's own here.
        app_->UI()->ShowPage(app_->MainPage(), nullptr);
        Bombea(200);
        // The start-up's own thread indexes and opens its maps (the routing map among them) through
        // the window, late on a loaded machine: a case starts once it has ended, so nothing the
        // start-up opens replaces the map a case opens itself.
        TVisor_QuorvGPSPocket* v = Visor_Actual();
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(Bombea_Hasta([v] { return !v->Hilo_Inicio || v->Hilo_Inicio->terminado.load(); }, 60000));
        Bombea(100);
    }
    // Serves the window for that long, closing the pages marked for it.
    void Bombea(int ms) {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            plat::TMensaje m;
            while (app_->UI()->Window()->Peek(m, true)) app_->UI()->Window()->Dispatch(m);
            app_->UI()->CloseMarkedPages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < fin);
    }
    // Pumps until the condition holds, at most ms; whether it came.
    bool Bombea_Hasta(const std::function<bool()>& hecho, int ms) {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!hecho()) {
            if (std::chrono::steady_clock::now() >= fin) return false;
            Bombea(50);
        }
        return true;
    }
    void Orden(TPDAUIEngineElementPage* p, const char* comando) {
        TPDAUIEngineCommand c(nullptr, comando);
        p->OnCommand(c);
        Bombea(50);
    }
    // One end picked as the user picks it: its list, the favourites, the row of that name, OK.
    void Elige_Favorito(TPageRouteSimulator* p, bool desde, const char* nombre) {
        Orden(p, desde ? "fromChange" : "toChange");
        TPDAUIEngineElementPage* lista = app_->UI()->TopPage();
        ASSERT_NE(lista, p);
        auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(
            p->FindElementByName(desde ? "cbbFrom" : "cbbTo", true));
        ASSERT_NE(combo, nullptr);
        int fila = -1;
        for (int i = 0; i < combo->List()->NumItems(); ++i)
            if (combo->List()->Item(i)->tag == TPageRouteSimulator::kFavorito) fila = i;
        ASSERT_GE(fila, 0);
        dynamic_cast<TPDAUIEngineElementListBox*>(lista->FindElementByName("lstItems", true))->selectedIndex =
            fila;
        Orden(lista, "ok");
        TPDAUIEngineElementPage* favoritos = app_->UI()->TopPage();
        ASSERT_EQ(favoritos->name, DString("pageMenuMyDestinations"));
        auto* filas =
            dynamic_cast<TPDAUIEngineElementListBox*>(favoritos->FindElementByName("lstItems", true));
        ASSERT_NE(filas, nullptr);
        filas->selectedIndex = -1;
        for (int i = 0; i < filas->NumItems(); ++i)
            if (filas->Item(i)->label == DString(nombre)) filas->selectedIndex = i;
        ASSERT_GE(filas->selectedIndex, 0) << nombre;
        Orden(favoritos, "ok");
        ASSERT_EQ(app_->UI()->TopPage(), p);
    }

    // The receiver's feed outlives the application that reads it.
    TReplayPty pty_;
    std::string carpeta_;
    bool servicios_ = false;
    std::unique_ptr<TCarpetaProgramaPrueba> programa_;
    std::unique_ptr<TAppEngine> motor_;
    TAppPageFactory fabrica_;
    std::unique_ptr<TZelnorAppWinCE> app_;
};

TEST_F(SimuladorMonaco, BetweenTwoAddressesTheDriveStartsEndsByTheSecondAndIsAsLongAsQuorvRoutesRoute) {
    // The two addresses, by the inspection tool.
    const char* const textos[] = {"Rue du Ténao 1", "Quai Antoine 1er 4"};
    TDireccionQuorv dir[2];
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(Direccion_Quorv(textos[i], dir[i]));

    Arranca();
    // The car's profile on the roads, the fastest route: profile 6 of the inspection tool.
    TConfig& c = *Config();
    c.OffRoadOnRoadMode = 1;
    c.Vehicle_Type = 2;
    c.Algorithm_Shortest_Route = 1;
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 1);
    // The map opened again as the command line opens it: the start-up's own workspace of the
    // off-road mode replaced it.
    motor_->Carga_AutoOpen1(Mapa().c_str(), 480, 640, DString());
    Bombea(100);
    // The addresses kept as favourites in the engine's own list.
    TListaGeoCodes* mis = motor_->GetMyDestinations(0);
    ASSERT_NE(mis, nullptr);
    for (int i = 0; i < 2; ++i) {
        auto* g = new TGeoCode;
        g->tipo_geocode = kGeoCodeFavorito;
        g->nombre_lugar = textos[i];
        g->ciudad = "Monaco";
        g->posicion.Grados_a_Coord(TPuntoGrados(dir[i].lon, dir[i].lat));
        mis->geocodes.Inserta(g);
    }

    ASSERT_TRUE(app_->ExecuteUICommand(807, nullptr, -1, DString()));
    Bombea(50);
    auto* p = dynamic_cast<TPageRouteSimulator*>(app_->UI()->TopPage());
    ASSERT_NE(p, nullptr) << app_->UI()->TopPage()->name.c_str() << " "
                          << app_->UI()->TopPage()->FindElementByName("lblText", true)->label.c_str();
    Elige_Favorito(p, true, textos[0]);
    Elige_Favorito(p, false, textos[1]);
    EXPECT_EQ(p->FindElementByName("lblTo", true)->label, DString(textos[1]) + "\nMonaco");
    ASSERT_TRUE(p->FindElementByName("btnOk", true)->enabled);

    TVisor_QuorvGPSPocket* visor = Visor_Actual();
    ASSERT_NE(visor, nullptr);
    TDatos_QuorvGPS* hub = visor->Datos;
    ASSERT_NE(hub, nullptr);
    Orden(p, "ok");
    // The route's properties come up for the answer that starts the drive.
    TPDAUIEngineElementPage* hoja = app_->UI()->TopPage();
    ASSERT_EQ(hoja->name, DString("pageProperties"))
        << (hoja->FindElementByName("lblText", true) ? hoja->FindElementByName("lblText", true)->label.c_str()
                                                     : "");
    // The sheet names the route, its length and time, and none of the search's own counters.
    std::string filas;
    std::function<void(TPDAUIEngineElement*)> junta = [&](TPDAUIEngineElement* e) {
        if (!e->label.IsEmpty()) filas += std::string(e->label.c_str()) + "|";
        if (auto* b = dynamic_cast<TPDAUIEngineElementBox*>(e))
            for (int i = 0; i < b->GetNumChildren(); ++i) junta(b->GetChildAt(i));
    };
    junta(hoja);
    for (const char* interno : {"timecalc", "calc_retrys", "reloads", "v. nodes", "max branc"})
        EXPECT_EQ(filas.find(interno), std::string::npos) << filas;
    EXPECT_NE(filas.find("Length"), std::string::npos) << filas;
    Orden(hoja, "ok");
    Bombea(200);
    ASSERT_TRUE(visor->Simulacion_OnRoad()) << "the drive did not start";
    // The sheet's answer shows the route over the closed simulator; leaving that view takes the
    // simulator with it.
    auto pila = [&] {
        std::string r;
        for (int i = 0; i < app_->UI()->NumPages(); ++i) r += std::string(app_->UI()->PageAt(i)->name.c_str()) + " ";
        return r;
    };
    TPDAUIEngineElementPage* vista = app_->UI()->TopPage();
    ASSERT_EQ(vista->name, DString("pageShowInMap")) << pila();
    vista->Close(0);
    Bombea(100);
    EXPECT_EQ(pila().find("pageRouteSimulator"), std::string::npos) << pila();
    TRuta* ruta = hub->Busca_Ruta(hub->animElement);
    ASSERT_NE(ruta, nullptr);
    const int n = ruta->Num_Balizas();
    ASSERT_GE(n, 2);
    const TPuntoCoord& ultimo = ruta->GetBaliza(n - 1)->coord;
    EXPECT_LT(Metros_Entre(ultimo.Lat_Grados(), ultimo.Lon_Grados(), dir[1].lat, dir[1].lon), 20.0);

    // The inspection tool's route between the same two ends, from the same program folder.
    int estado = -1;
    char ends[160];
    std::snprintf(ends, sizeof ends, " %.7f %.7f %.7f %.7f", dir[0].lat, dir[0].lon, dir[1].lat, dir[1].lon);
    const std::string salida = Ejecuta_Orden(
        "'" + carpeta_ + "/quorv' route '" + Mapa() + "'" + ends + " --fastest --vehicle 6", &estado);
    ASSERT_EQ(estado, 0) << salida;
    std::istringstream in(salida);
    std::string palabra;
    double longitud = 0;
    ASSERT_TRUE(in >> palabra >> longitud && palabra == "route") << salida;
    ASSERT_GT(longitud, 0);
    EXPECT_NEAR(ruta->Distancia_Total(), longitud, longitud * 0.01) << salida.substr(0, salida.find('\n'));
    // The engine keeps both ends for the next opening.
    TGeoCode a, b;
    ASSERT_TRUE(motor_->GetLastSimulateGeocodes(a, b));
    EXPECT_EQ(b.nombre_lugar, DString(textos[1]));
}

// The map pick page over the program's own map view of Monaco: a tap where an address lies on the
// screen shows that address's street in the page's position label, and so does a tap a few metres off
// its road.
TEST_F(SimuladorMonaco, ATapOnTheMapPickPageAtAnAddressOrBesideItsRoadShowsItsStreet) {
    TDireccionQuorv dir;
    ASSERT_TRUE(Direccion_Quorv("Rue du Ténao 1", dir));

    Arranca();
    // The map opened again as the command line opens it: the start-up's own workspace replaced it.
    motor_->Carga_AutoOpen1(Mapa().c_str(), 480, 640, DString());
    Bombea(100);
    ASSERT_TRUE(app_->ExecuteUICommand(275, nullptr, -1, DString()));
    Bombea(200);
    auto* p = dynamic_cast<TPageMenuChooseWithMap*>(app_->UI()->TopPage());
    ASSERT_NE(p, nullptr) << app_->UI()->TopPage()->name.c_str();
    auto* gadget = dynamic_cast<TGadgetVisor2D*>(p->FindElementByName("gadgetVisor2D", true));
    ASSERT_NE(gadget, nullptr);
    TVisor_QuorvGPSPocket* visor = Visor_Actual();
    ASSERT_NE(visor, nullptr);
    IDC_QuorvGPS* vista = visor->Contexto_Mapa();
    ASSERT_NE(vista, nullptr);
    // The view moved to the address at a street scale, as the user drags and zooms it there, and
    // painted: its projection places the address on the screen.
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(dir.lon, dir.lat));
    vista->Centra_En_Coord_Escala(c, 1.0f);
    p->Invalidate();
    Bombea(200);
    vector2D punto;
    ASSERT_TRUE(vista->Coord_a_Pantalla(c, punto));
    const TRectIG r = gadget->GetScreenRect();
    const int x = static_cast<int>(std::lround(punto.x)), y = static_cast<int>(std::lround(punto.y));
    ASSERT_TRUE(x > r.left && x < r.right && y > r.top && y < r.bottom)
        << x << "," << y << " outside " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    TPDAUIEngineElement* etiqueta = p->FindElementByName("lblPosition", true);
    ASSERT_NE(etiqueta, nullptr);
    // The map's address index is read while the map opens, which a loaded machine makes slow: the
    // tap comes once the maps name the address's street.
    TDatos_QuorvGPS* hub = motor_->Datos();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(Bombea_Hasta(
        [&] {
            TGeoCode g;
            return hub->Coords_a_Geocode(c, -1.0f, g, 16) && !g.calle.IsEmpty();
        },
        30000));
    app_->UI()->Window()->Entrada_Boton(0, true, x, y);
    app_->UI()->Window()->Entrada_Boton(0, false, x, y);
    Bombea(200);
    ASSERT_EQ(app_->UI()->TopPage(), p);
    TGeoCode elegido;
    ASSERT_TRUE(motor_->GetSelectedPos(elegido));
    EXPECT_LT(Metros_Entre(elegido.posicion.Lat_Grados(), elegido.posicion.Lon_Grados(), dir.lat, dir.lon), 5.0)
        << "scale " << vista->Get_Escala();
    EXPECT_TRUE(etiqueta->visible);
    EXPECT_EQ(std::string(etiqueta->label.c_str()).rfind("Rue du Ténao", 0), 0u) << etiqueta->label.c_str();
    EXPECT_TRUE(p->FindElementByName("btnOk", true)->enabled);

    // A tap a few metres off the road still names its street.
    Pon_Texto(etiqueta, DString());
    app_->UI()->Window()->Entrada_Boton(0, true, x, y - 10);
    app_->UI()->Window()->Entrada_Boton(0, false, x, y - 10);
    Bombea(200);
    ASSERT_TRUE(motor_->GetSelectedPos(elegido));
    EXPECT_GT(Metros_Entre(elegido.posicion.Lat_Grados(), elegido.posicion.Lon_Grados(), dir.lat, dir.lon), 3.0)
        << "scale " << vista->Get_Escala();
    EXPECT_EQ(std::string(etiqueta->label.c_str()).rfind("Rue du Ténao", 0), 0u) << etiqueta->label.c_str();

    // The selection crosshair over the address: the selected place is its point with its street.
    visor->Cruz_Seleccion = std::make_unique<TCruzSeleccion>();
    visor->Cruz_Seleccion->activa = true;
    visor->Cruz_Seleccion->coord = c;
    ASSERT_TRUE(motor_->GetSelectedPos(elegido));
    EXPECT_LT(Metros_Entre(elegido.posicion.Lat_Grados(), elegido.posicion.Lon_Grados(), dir.lat, dir.lon), 1.0);
    EXPECT_EQ(std::string(elegido.calle.c_str()).rfind("Rue du Ténao", 0), 0u) << elegido.calle.c_str();
    visor->Cruz_Seleccion.reset();
}

// Three addresses as the itinerary's stops, with the receiver on COM1 driving through Monaco and the
// car on the roads: "go" on the itinerary page starts the navigation towards the first stop, along a
// route calculated on the roads that ends by it.
TEST_F(SimuladorMonaco, GoOnTheItineraryNavigatesAlongTheRoadsTowardsTheFirstStop) {
    const char* const textos[] = {"Rue du Ténao 1", "Avenue de l'Annonciade 17", "Quai Antoine 1er 6"};
    TDireccionQuorv dir[3];
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Direccion_Quorv(textos[i], dir[i]));
    std::string error;
    ASSERT_TRUE(pty_.Abre(error)) << error;
    std::ofstream(fs::path(carpeta_) / "gps.ini", std::ios::app)
        << "[LinuxSerial]\nCOM1=" << pty_.Esclavo()
        << "\n[Com]\ntotal_puertos=1\nconfig0=1,0,0,4800,-2,-2,0,0.0,NMEA,1\n";
    std::vector<TFixNMEA> fixes;
    int64_t dia = 0;
    ASSERT_TRUE(Lee_Log_NMEA(carpeta_ + "/maps/demo/monaco_drive.nmea", fixes, dia, error)) << error;
    ASSERT_FALSE(fixes.empty());

    Arranca();
    // The start-up's advice accepted, as the user answers it before anything else; the start-up
    // sequence after it ends over the map page.
    TPDAUIEngineElementPage* aviso = app_->UI()->TopPage();
    ASSERT_EQ(aviso->name, DString("pageAdvice"));
    Orden(aviso, "ok");
    Bombea(100);
    ASSERT_EQ(app_->UI()->TopPage(), app_->MainPage()) << app_->UI()->TopPage()->name.c_str();
    TConfig& c = *Config();
    c.OffRoadOnRoadMode = 1;
    c.Vehicle_Type = 2;
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 1);
    motor_->Carga_AutoOpen1(Mapa().c_str(), 480, 640, DString());
    Bombea(100);
    // The moving map, as its command starts it, reading the drive on COM1 until it has a position.
    ASSERT_TRUE(app_->ExecuteUICommand(201, nullptr, -1, DString()));
    pty_.Inicia(fixes, 100, 1.0);
    // The position the program starts with is the last one kept; the drive's own lies in Monaco.
    auto en_monaco = [&] {
        TGeoCode aqui;
        return motor_->Geocode(aqui, 0) &&
               Metros_Entre(aqui.posicion.Lat_Grados(), aqui.posicion.Lon_Grados(), dir[0].lat, dir[0].lon) <
                   5000;
    };
    for (int i = 0; i < 300 && !en_monaco(); ++i) Bombea(20);
    ASSERT_TRUE(en_monaco()) << pty_.Escritos() << " fixes written";

    // The stops in the engine's itinerary list, in order.
    TListaGeoCodes* lista = motor_->GetMyDestinations(1);
    ASSERT_NE(lista, nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* g = new TGeoCode;
        g->nombre_lugar = textos[i];
        g->ciudad = "Monaco";
        g->posicion.Grados_a_Coord(TPuntoGrados(dir[i].lon, dir[i].lat));
        lista->geocodes.Inserta(g);
    }
    ASSERT_TRUE(app_->ExecuteUICommand(2465, nullptr, -1, DString()));
    Bombea(50);
    TPDAUIEngineElementPage* itinerario = app_->UI()->TopPage();
    ASSERT_EQ(itinerario->name, DString("pageMenuItinerary"));
    ASSERT_TRUE(itinerario->FindElementByName("btnGo", true)->enabled);
    TGeoCode aqui;
    ASSERT_TRUE(motor_->Geocode(aqui, 0));
    Orden(itinerario, "go");
    Bombea(200);
    EXPECT_EQ(app_->UI()->TopPage(), app_->MainPage())
        << app_->UI()->TopPage()->name.c_str() << " "
        << (app_->UI()->TopPage()->FindElementByName("lblText", true)
                ? app_->UI()->TopPage()->FindElementByName("lblText", true)->label.c_str()
                : "");

    TVisor_QuorvGPSPocket* visor = Visor_Actual();
    ASSERT_NE(visor, nullptr);
    TDatos_QuorvGPS* hub = visor->Datos;
    ASSERT_NE(hub, nullptr);
    TDatosMovilMovingMap* movil = hub->fleet.Movil_Actual();
    ASSERT_NE(movil, nullptr);
    TRuta* ruta = hub->Busca_Ruta(movil->route);
    ASSERT_NE(ruta, nullptr) << "no navigation started";
    EXPECT_TRUE(ruta->Tiene_Camino()) << "the route was not calculated on the roads";
    const int n = ruta->Num_Balizas();
    ASSERT_GE(n, 2);
    // From the present position, along the drive's road, to the first stop. The drive goes on
    // meanwhile: the route starts where the car was at "go", between where it was before and where
    // it is now, whatever the load made of the time between.
    TGeoCode ahora;
    ASSERT_TRUE(motor_->Geocode(ahora, 0));
    const TPuntoCoord& inicio = ruta->GetBaliza(0)->coord;
    auto metros = [](const TPuntoCoord& a, const TPuntoCoord& b) {
        return Metros_Entre(a.Lat_Grados(), a.Lon_Grados(), b.Lat_Grados(), b.Lon_Grados());
    };
    EXPECT_LT(metros(inicio, aqui.posicion) + metros(inicio, ahora.posicion),
              metros(aqui.posicion, ahora.posicion) + 30.0);
    const TPuntoCoord& fin = ruta->GetBaliza(n - 1)->coord;
    EXPECT_LT(Metros_Entre(fin.Lat_Grados(), fin.Lon_Grados(), dir[0].lat, dir[0].lon), 20.0);
    // The destination the hub navigates to is the first stop, at the route's end.
    TGeoCode destino;
    ASSERT_TRUE(motor_->Geocode(destino, 6));
    EXPECT_LT(Metros_Entre(destino.posicion.Lat_Grados(), destino.posicion.Lon_Grados(), fin.Lat_Grados(),
                           fin.Lon_Grados()),
              3.0);
    EXPECT_LT(
        Metros_Entre(destino.posicion.Lat_Grados(), destino.posicion.Lon_Grados(), dir[0].lat, dir[0].lon),
        20.0);
    // The itinerary route keeps all three stops for the legs after the first.
    EXPECT_EQ(hub->routes.Obten_Itinerario()->Num_Balizas(), 3);
    pty_.Para();
}

// The alarm command's sheet edits an element the viewer holds, not one of the hub's data: a map
// the start-up opens late, which becomes the selection while the sheet is open, must not make the
// sheet take its element for gone and close on the next edit.
TEST_F(SimuladorMonaco, TheFieldAlarmSheetStaysOpenWhenAMapBecomesTheSelectionUnderIt) {
    Arranca();
    TDatos_QuorvGPS* hub = motor_->Datos();
    ASSERT_NE(hub, nullptr);
    TMapa* mapa = hub->mapSet.GetMapaActivo();
    ASSERT_NE(mapa, nullptr);
    // The speed's alarm above the limit, on.
    TAlarmaCampo* alarma = hub->fleet.Alarma_Campo(21);
    ASSERT_NE(alarma, nullptr);
    alarma->aboveOn = 1;
    alarma->limitHigh = 120 / 3.6;
    ASSERT_TRUE(app_->ExecuteUICommand(234, nullptr, -1, DString("21")));
    Bombea(100);
    auto* hoja = dynamic_cast<TPageProperties*>(app_->UI()->TopPage());
    ASSERT_NE(hoja, nullptr);
    // What opening a map file does to the selection.
    hub->currentElement = mapa;
    auto* maximo = dynamic_cast<TPDAUIEngineElementTextBox*>(hoja->Editor(kCampoAlarmaMaximo));
    ASSERT_NE(maximo, nullptr);
    maximo->text = "95";
    maximo->RaiseCommand(maximo->onCommand.c_str(), 0, 0, false);
    Bombea(100);
    ASSERT_EQ(app_->UI()->TopPage(), hoja);
    EXPECT_NE(hoja->Editor(kCampoAlarmaMaximo), nullptr);
    EXPECT_NEAR(alarma->limitHigh, 95 / 3.6, 1e-6);
    // Known as it now is, the sheet still ends on its cancel.
    Orden(hoja, "cancel");
    EXPECT_NE(app_->UI()->TopPage(), hoja);
}

// The settings sheet the same way: its pages are the viewer's own, whatever the selection becomes.
TEST_F(SimuladorMonaco, TheSettingsSheetStaysOpenWhenAMapBecomesTheSelectionUnderIt) {
    Arranca();
    TDatos_QuorvGPS* hub = motor_->Datos();
    ASSERT_NE(hub, nullptr);
    TMapa* mapa = hub->mapSet.GetMapaActivo();
    ASSERT_NE(mapa, nullptr);
    ASSERT_TRUE(app_->ExecuteUICommand(501, nullptr, -1, DString()));
    Bombea(100);
    auto* hoja = dynamic_cast<TPageProperties*>(app_->UI()->TopPage());
    ASSERT_NE(hoja, nullptr);
    hub->currentElement = mapa;
    hoja->Refresh();
    Bombea(100);
    ASSERT_EQ(app_->UI()->TopPage(), hoja);
    Orden(hoja, "cancel");
    Bombea(100);
    EXPECT_NE(app_->UI()->TopPage(), hoja);
}

// Where the moving map keeps the vehicle on the map page, portrait and landscape: north-up at the
// skin's car position across and the map gadget's middle down; track-up at the skin's car position
// (the default skin's 50;80 in portrait, 50;70 in landscape), so that the map shows what lies ahead.
// The gadget hands both points through the engine to the viewer, whose recentring picks one.
TEST_F(SimuladorMonaco, TheMovingMapKeepsTheVehicleAtTheCarPositionTrackUpAndAtTheMiddleNorthUp) {
    const struct {
        int ancho, alto, y_coche;  // the skin's car position down, percent
    } pantallas[] = {{480, 640, 80}, {800, 480, 70}};
    const struct {
        const char* nombre;
        int centrado, track_up;
        bool en_coche;
    } modos[] = {
        {"north-up", 2, 0, false}, {"track-up", 2, 1, true}, {"track-up, centre mode 3", 3, 1, false}};
    for (const auto& p : pantallas) {
        SCOPED_TRACE(std::to_string(p.ancho) + "x" + std::to_string(p.alto));
        Arranca(p.ancho, p.alto);
        auto* caja = app_->MainPage()->FindElementByName("boxGadgetVisor2D", true);
        ASSERT_NE(caja, nullptr);
        TGadgetVisor2D* g = nullptr;
        for (int i = 0; i < caja->GetNumChildren() && !g; ++i)
            g = dynamic_cast<TGadgetVisor2D*>(caja->GetChildAt(i));
        ASSERT_NE(g, nullptr);
        const TRectIG r = g->screenRect;
        ASSERT_GT(r.bottom - r.top, 100);
        TVisor_QuorvGPSPocket* v = Visor_Actual();
        ASSERT_NE(v, nullptr);
        IDC_ZazadoROR& dc = v->Dc_Pocket;
        ASSERT_NE(dc.Get_Proyeccion(), nullptr);
        TConfig* c = Config();
        c->Smooth_Camera_Pannings = false;
        for (const auto& m : modos) {
            SCOPED_TRACE(m.nombre);
            c->CenterMode_MovingMap = m.centrado;
            c->TrackUp_MovingMap = m.track_up;
            // A layout of the page hands the gadget's points on.
            g->SetBounds(g->left, g->top, g->width, g->height);
            // The followed element a little off the view's target, with no heading of its own.
            TTransicionador3D& t = v->Transicion;
            t.En_Marcha = 1;
            t.Tipo_Zoom = 0;
            t.Rumbo = -10.0f;
            t.Clase_Respuesta = 0;
            ASSERT_TRUE(dc.Proy_a_Coord_Vista(dc.Objetivo + vector3D(30, -20, 0), t.Posicion));
            v->Elemento_Seguido = &t;
            dc.Cambios_Vista = 0;
            ASSERT_TRUE(v->Recenter_CamaraExaclava());
            dc.Actualiza_Matrices();
            TPointIG q;
            ASSERT_TRUE(dc.Coord_a_Pixel(t.Posicion, q));
            const int y =
                m.en_coche ? r.top + p.y_coche * (r.bottom - r.top) / 100 : r.top + (r.bottom - r.top) / 2;
            EXPECT_NEAR(q.x, r.left + (r.right - r.left) / 2, 1);
            EXPECT_NEAR(q.y, y, 1);
            v->Elemento_Seguido = nullptr;
            t.En_Marcha = 0;
        }
        c->CenterMode_MovingMap = 2;
        c->TrackUp_MovingMap = 1;
        Cierra_Paginas(*app_->UI(), {app_->Splash(), app_->MainPage()});
        app_.reset();
        motor_.reset();
        TZelnorApp::Retira_Servicios();
        servicios_ = false;
    }
}

// The nearby-POI and POI-name pages ask the engine, whose viewer answers from the vector maps: the
// maps' POI category layers, and the pharmacies (category 304) near the Place d'Armes as the map's
// own POI search lists them ("quorv map pois"), nearest first.
TEST_F(SimuladorMonaco, TheViewerAnswersTheEnginesNearbyPOISearchesAsTheMapsOwnSearch) {
    constexpr double kLat = 43.7384, kLon = 7.4246;
    int estado = -1;
    const std::string salida = Ejecuta_Orden(
        "'" + carpeta_ + "/quorv' map pois '" + Mapa() + "' 304 " + std::to_string(kLat) + " " + std::to_string(kLon),
        &estado);
    ASSERT_EQ(estado, 0) << salida;
    std::vector<std::string> esperados;
    std::istringstream in(salida);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string tipo, nombre;
        double lat = 0, lon = 0, d = 0;
        int capa = 0;
        if (!(w >> tipo >> lat >> lon >> d >> capa) || tipo != "poi") continue;
        std::getline(w >> std::ws, nombre);
        esperados.push_back(nombre);
    }
    ASSERT_GE(esperados.size(), 3u) << salida;

    Arranca();
    // The map open in the view, as the demo's workspace opens it.
    TVisor_QuorvGPSPocket* v = Visor_Actual();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->Abre_Fichero_Sin_Hilo(TStringNomFitx(Mapa().c_str()), ""), nullptr);
    TGeoCode referencia;
    int32_t lon = 0, lat = 0;
    Grados_a_Interno(kLon, lon);
    Grados_a_Interno(kLat, lat);
    referencia.posicion.Set_LonLat_Internos(lon, lat);
    referencia.tipo_geocode = 2;
    // The category tree's root: the map's one "POIs" layer, no place; its sub-layers are the
    // categories of the map's points, as the category tree shows them.
    VectorP<TElementoGPS> capas(10, 10, false);
    Vector<TGeoCode> sin_lugares;
    ASSERT_TRUE(motor_->GetProximityPOIS(20, nullptr, 2, referencia, "", capas, sin_lugares));
    ASSERT_EQ(capas.Num_Elem(), 1);
    auto* raiz = dynamic_cast<TCapaPolilineas*>(capas.Elem(0));
    ASSERT_NE(raiz, nullptr);
    EXPECT_EQ(std::string(raiz->Nombre_Mostrado().c_str()), "POIs");
    EXPECT_EQ(sin_lugares.Num_Elem(), 0);
    VectorP<TElementoGPS> categorias(10, 10, false);
    raiz->ObtenHijos_Adv(categorias, nullptr);
    std::vector<std::string> nombres;
    for (int i = 0; i < categorias.Num_Elem(); ++i) {
        DString n;
        categorias.Elem(i)->Nom__Elemento(n);
        nombres.push_back(n.c_str());
    }
    EXPECT_EQ(nombres, (std::vector<std::string>{"Education", "Food and drink", "Health", "Leisure", "Other amenity", "Shop",
                                                 "Tourism", "Transport"}));
    // The pharmacies of the category chosen in that tree.
    TCapaPolilineas* salud = raiz->subcapas ? raiz->subcapas->Busca_Capa_Id(304) : nullptr;
    ASSERT_NE(salud, nullptr);
    Vector<TGeoCode> de_salud;
    ASSERT_TRUE(motor_->GetProximityPOIS(4, salud, 2, referencia, "", capas, de_salud));
    bool farmacia = false;
    for (int i = 0; i < de_salud.Num_Elem(); ++i)
        farmacia = farmacia || (de_salud.Hay_Elem(i) && de_salud[i].texto_busqueda == DString(esperados[0].c_str()));
    EXPECT_TRUE(farmacia) << esperados[0];
    // A category by its number, around the reference.
    VectorP<TElementoGPS> elementos(10, 10, false);
    Vector<TGeoCode> lugares;
    ASSERT_TRUE(motor_->GetProximityPOIS_Numero(4, 304, 2, referencia, "", elementos, lugares));
    std::vector<std::string> hallados;
    for (int i = 0; i < lugares.Num_Elem(); ++i)
        if (lugares.Hay_Elem(i)) hallados.push_back(lugares[i].texto_busqueda.c_str());
    ASSERT_GE(hallados.size(), esperados.size());
    hallados.resize(esperados.size());
    EXPECT_EQ(hallados, esperados);
    for (int i = 1; i < lugares.Num_Elem(); ++i) EXPECT_LE(lugares[i - 1].distancia, lugares[i].distancia + 1e-6) << i;
}

}  // namespace

namespace {

// A destination given by its position alone (typed coordinates, named or not) is not looked up
// again by address in either driving mode: there is nothing to search for, and the search answers
// such a query with the present position, which put the destination at the route's start.
TEST_F(SimuladorMonaco, APlaceGivenOnlyByItsPositionKeepsItInEitherMode) {
    Arranca();
    TVisor_QuorvGPSPocket* v = Visor_Actual();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->Abre_Fichero_Sin_Hilo(TStringNomFitx(Mapa().c_str()), ""), nullptr);
    constexpr double kLat = 43.7448, kLon = 7.4345;
    const struct {
        int modo;
        const char* nombre;
    } casos[] = {{1, "BEACH"}, {1, ""}, {0, "BEACH"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(caso.modo) + " '" + caso.nombre + "'");
        Config()->OffRoadOnRoadMode = caso.modo;
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", caso.modo);
        TGeoCode g;
        g.posicion.Grados_a_Coord(TPuntoGrados(kLon, kLat));
        g.tipo_geocode = 10;
        g.nombre_baliza = caso.nombre;
        ASSERT_TRUE(motor_->ReCalcula_Coord_Geocode(g));
        EXPECT_LT(Metros_Entre(g.posicion.Lat_Grados(), g.posicion.Lon_Grados(), kLat, kLon), 1.0)
            << g.posicion.Lat_Grados() << " " << g.posicion.Lon_Grados();
        EXPECT_EQ(g.tipo_geocode, 10);
    }
}

}  // namespace
