// The engine interface's operations for the main program's pages, on a started engine with the real
// data hub and a viewer whose map context maps pixels linearly to positions: brightness with and
// without the hardware library, the scale bar, the geocodes by kind, the itinerary refresh, the
// destinations' saving, the video power, the sound thread and the language lines.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/files/fitx_utils.h"
#include "maps/mapa/mapa_vacio.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/geocode/geocode.h"
#include "elements/geocode/lista_geocodes.h"
#include "elements/model/servicios_elementos.h"
#include "engine/datos/datos_engine_hub.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/host/host_engine.h"
#include "engine/tests/prueba_engine.h"
#include "geodesy/proyeccion_handle.h"
#include "graphics/dc/imagen_ig.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/vectorial.h"
#include "engine/rutas/thread_routing.h"
#include "maps/conjunto/rutas_charts.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"
#include "platform/caja_mensaje.h"
#include "settings/config/config.h"
#include "settings/lang/idioma_def.h"
#include "settings/menus/vector_comandas.h"
#include "tracks/vol_gps.h"
#include "viewer/view/idc_quorvgps.h"

namespace fs = std::filesystem;

namespace {

// A viewer with a map drawing context of its own, which a case centres on (2 E, 41 N). It also
// records the pointer and commands it is handed, with an arrow-key cursor and a 3D state the case
// sets.
class TVisorEscala : public TVisorRaiz {
  public:
    IDC_QuorvGPS* Contexto_Mapa() override { return &vista; }
    bool Centra(float escala) {
        if (!lienzo.Crea(200, 200)) return false;
        vista.BeginPaint(lienzo);
        TProyeccion p;
        DString e;
        if (!p.String_a_Proyeccion("1", e)) return false;
        vista.Set_Proyeccion(p);
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(2.0, 41.0));
        return vista.Centra_En_Coord_Pixel(c, nullptr, escala, nullptr) && vista.Recalcula_Matrices();
    }
    TDibIGrasterizable lienzo;
    IDC_QuorvGPS vista;
    bool Cursor_Flechas(TPointIG& p) override {
        p = cursor;
        return con_cursor;
    }
    void MouseDown(TPointIG p, int botones) override { Anota("down", p.x, p.y, botones); }
    void MouseUp(TPointIG p, int botones) override { Anota("up", p.x, p.y, botones); }
    void Ejecuta_Comanda(int comanda, const char* argumento) override {
        Anota("command", comanda, 0, 0);
        registro.back() += argumento;
    }
    int Get3DMode() override { return modo_3d; }
    void Anota(const char* que, int a, int b, int c) {
        registro.push_back(std::string(que) + " " + std::to_string(a) + "," + std::to_string(b) + "," +
                           std::to_string(c) + " ");
    }
    bool con_cursor = false;
    TPointIG cursor{0, 0};
    int modo_3d = 0;
    std::vector<std::string> registro;
};
// The view's scale of the cases: 100 pixels a little under 84 m at 41 N.
constexpr float kEscalaVista = 0.9f;

IVisorEngine* Crea_Visor_Escala() {
    return new TVisorEscala();
}

class EngineOperaciones : public ::testing::Test {
  protected:
    void SetUp() override {
        carpeta_ = Copia_Programa_Prueba(
            "operaciones_", {"skins", "symbols", "ZelnorData", "Zelnor", "maps", "polars", "quorv",
                             "idioma.fst", "gps.ini", "quorvgps_log.txt"});
        ASSERT_FALSE(carpeta_.empty());
        programa_ = std::make_unique<TCarpetaProgramaPrueba>(carpeta_.string());
        // The destination lists of each case in its own folder.
        TStringNomFitx::Set_this_Path_de_AppData(carpeta_.c_str());
        Pon_Fabrica_Visor(&Crea_Visor_Escala);
        Sonidos_Grabados().Borra();
        // The recorder stands in for the host's sound thread.
        Pon_Sonidos_Movil(&Sonidos_Grabados());
    }
    void TearDown() override {
        if (host_) host_->Cierra();
        host_.reset();
        Pon_Fabrica_Visor(nullptr);
        Pon_Sonidos_Movil(nullptr);
        Sonidos_Grabados().Borra();
        unsetenv("QUORVHAL_SYSFS_ROOT");
        TStringNomFitx::Set_this_Path_de_AppData("");
        programa_.reset();
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }
    // The program's default puts the own mobile at its last position; "" leaves it without one.
    void Arranca(const char* ultima_posicion = nullptr) {
        if (ultima_posicion)
            std::ofstream(carpeta_ / "gps.ini")
                << "[TiempoReal]\nLastGPSPosition=" << ultima_posicion << "\n";
        host_ = std::make_unique<THostEngine>();
        DString error;
        ASSERT_TRUE(host_->Arranca(error)) << error.c_str();
        ASSERT_NE(Hub(), nullptr);
    }
    TQuorvGPSEngineInterface& E() { return *host_->Engine(); }
    TVisorEscala& Visor() { return *static_cast<TVisorEscala*>(E().Visor()); }
    TDatos_QuorvGPS* Hub() { return Hub_Engine(E().Datos()); }
    TControlFlota& Flota() { return Hub()->fleet; }
    static TGeoCode Lugar(const char* nombre, double lon, double lat) {
        TGeoCode g;
        g.posicion.Grados_a_Coord(TPuntoGrados(lon, lat));
        g.nombre_lugar = nombre;
        return g;
    }
    static bool Existe_AppData(const char* nombre) {
        TStringNomFitx f;
        f.Set_nom_total(nombre);
        f.Set_Path_AppData();
        return TFitxUtils::Verifica_Existencia_Archivo(f);
    }

    fs::path carpeta_;
    std::unique_ptr<TCarpetaProgramaPrueba> programa_;
    std::unique_ptr<THostEngine> host_;
};

TEST_F(EngineOperaciones, BrightnessWithoutTheHardwareLibraryIsTheSettingClamped) {
    fs::remove(carpeta_ / "QuorvHAL.so");
    Arranca();
    Config()->Brightness = 70;
    EXPECT_EQ(E().GetBrightness(), 70);
    E().SetBrightness(150);
    EXPECT_EQ(static_cast<int>(Config()->Brightness), 100);
    E().SetBrightness(-5);
    EXPECT_EQ(static_cast<int>(Config()->Brightness), 0);
    EXPECT_EQ(E().GetBrightness(), 0);

    // Without the entries the display counts as on; a held video power answers on and no wake-up.
    EXPECT_TRUE(E().SetVideoPowerOnIfOff());
    E().SetVideoPower(true, true);
    EXPECT_TRUE(E().SetVideoPowerOnIfOff());
    EXPECT_FALSE(E().WakeUpClick());
    E().SetVideoPower(true, false);
    E().CancelPowerOff(1, 2);
    DString version("v");
    E().GetExtraVersionInfo(version);
    EXPECT_STREQ(version.c_str(), "v");
}

TEST_F(EngineOperaciones, BrightnessGoesThroughTheHardwareLibraryWhenItAnswers) {
    // The program's hardware library over a backlight of a fake /sys at 30 of 60.
    const fs::path luz = carpeta_ / "sysfs/sys/class/backlight/prueba";
    fs::create_directories(luz);
    std::ofstream(luz / "brightness") << "30\n";
    std::ofstream(luz / "max_brightness") << "60\n";
    setenv("QUORVHAL_SYSFS_ROOT", (carpeta_ / "sysfs").c_str(), 1);
    Arranca();
    Config()->Brightness = 70;
    EXPECT_EQ(E().GetBrightness(), 50);
    E().SetBrightness(150);
    EXPECT_EQ(static_cast<int>(Config()->Brightness), 100);
    std::string escrito;
    std::ifstream(luz / "brightness") >> escrito;
    EXPECT_EQ(escrito, "60");
    E().SetBrightness(-5);
    std::ifstream(luz / "brightness") >> escrito;
    EXPECT_EQ(escrito, "0");
    EXPECT_EQ(E().GetBrightness(), 0);

    // A backlight the library cannot read answers -1: the setting stands in.
    fs::remove(luz / "max_brightness");
    Config()->Brightness = 70;
    EXPECT_EQ(E().GetBrightness(), 70);

    DString version;
    E().GetExtraVersionInfo(version);
    EXPECT_EQ(std::string(version.c_str()).rfind("OS Linux", 0), 0u) << version.c_str();
}

TEST_F(EngineOperaciones, TheScaleBarEndsAtARoundLengthOfTheView) {
    Arranca();
    DString unidad;
    double longitud = 0;
    TPointIG p1{20, 150}, p2{120, 150};
    // The view has no projection yet: no position for its points.
    EXPECT_FALSE(E().DatosEscala(p1, p2, unidad, longitud));
    EXPECT_EQ(p2.x, 120);

    ASSERT_TRUE(Visor().Centra(kEscalaVista));
    TPuntoCoord a, b;
    ASSERT_TRUE(Visor().vista.Pixel_a_Coord(p1, a));
    ASSERT_TRUE(Visor().vista.Pixel_a_Coord(p2, b));
    const double d = TPuntoCoord::Distancia(a, b, 1);
    ASSERT_GT(d, 80.0);
    ASSERT_LT(d, 90.0);
    ASSERT_TRUE(E().DatosEscala(p1, p2, unidad, longitud));
    // 84 m shows as the round 75 m of the scale's series, and the bar shrinks to match.
    EXPECT_DOUBLE_EQ(longitud, 75.0);
    EXPECT_STREQ(unidad.c_str(), "75 m");
    EXPECT_EQ(p2.x, 20 + static_cast<int>(100.0 * 75.0 / d));
    EXPECT_EQ(p2.y, 150);
    EXPECT_EQ(p1.x, 20);

    // Two points at one position: false, the end stays.
    TPointIG q1{10, 5}, q2{10, 5};
    EXPECT_FALSE(E().DatosEscala(q1, q2, unidad, longitud));
    EXPECT_EQ(q2.x, 10);
}

TEST_F(EngineOperaciones, GeocodesByKind) {
    Arranca("");
    TGeoCode g;
    // No position, no destination, no history, no home.
    for (int tipo : {0, 4, 5, 6, 9}) {
        EXPECT_FALSE(E().GetGeocode(g, tipo)) << tipo;
        EXPECT_EQ(g.tipo_geocode, tipo);
    }
    Flota().Anyade_Historico(Lugar("last", 2.1, 41.1));
    const TGeoCode casa = Lugar("home", 2.2, 41.2);
    Flota().Set_Home(casa);
    ASSERT_TRUE(E().GetGeocode(g, 4));
    EXPECT_STREQ(g.nombre_lugar.c_str(), "last");
    ASSERT_TRUE(E().GetGeocode(g, 5));
    EXPECT_EQ(g.tipo_geocode, kGeoCodeCasa);
    EXPECT_TRUE(g.posicion == casa.posicion);
    EXPECT_EQ(E().GetHomeGeocode(), Flota().Get_Home());
    EXPECT_FALSE(E().GetGeocode(g, 6));
    EXPECT_FALSE(E().GetGeocode(g, 9));
}

TEST_F(EngineOperaciones, TheCurrentPositionIsTheOwnMobilesLast) {
    Arranca("A,41.45000000N,2.20000000E");
    TGeoCode g;
    ASSERT_TRUE(E().GetGeocode(g, 0));
    EXPECT_EQ(g.tipo_geocode, 0);
    EXPECT_NEAR(g.posicion.Lat_Grados(), 41.45, 1e-6);
    EXPECT_NEAR(g.posicion.Lon_Grados(), 2.2, 1e-6);
    float lon = 0, lat = 0;
    E().GetCoords(lon, lat);
    EXPECT_FLOAT_EQ(lon, 2.2f);
    EXPECT_FLOAT_EQ(lat, 41.45f);
}

TEST_F(EngineOperaciones, RefreshingTheItineraryWithoutAStartSaysSoAndCalculatesNothing) {
    Arranca("");
    DString error;
    E().RefreshItinerary(1, error, false);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_STREQ(error.c_str(), Texto_Idioma("MovingMap", 172).c_str());
    EXPECT_STREQ(error.c_str(), E().Get_Idioma_Movingmap(172));
    EXPECT_EQ(Hub()->routingThread, nullptr);

    // With a past destination the stops are timed from it, on the one routing thread of the hub.
    // No map routes here: the leg fails and the stop's time stays unknown.
    Flota().Anyade_Historico(Lugar("last", 2.1, 41.1));
    Flota().Get_Lista_Destinos(1)->geocodes.Inserta(new TGeoCode(Lugar("stop", 2.3, 41.3)));
    error = "";
    E().RefreshItinerary(1, error, false);
    EXPECT_TRUE(error.IsEmpty()) << error.c_str();
    ASSERT_NE(Hub()->routingThread, nullptr);
    TThreadRouting* hilo = Hub()->routingThread.get();
    for (int i = 0; i < 1000 && hilo->Ocupado(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(hilo->Ocupado());
    EXPECT_EQ(Flota().Get_Lista_Destinos(1)->GeoCode(0)->tiempo, -1);

    // A second refresh reuses the thread; cancel-only on an idle thread does nothing.
    E().RefreshItinerary(1, error, false);
    EXPECT_EQ(Hub()->routingThread.get(), hilo);
    E().RefreshItinerary(1, error, true);
    for (int i = 0; i < 1000 && hilo->Ocupado(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    E().RefreshItinerary(1, error, true);
    EXPECT_FALSE(hilo->Ocupado());
}

// Three stops across Monaco timed on the routing thread from a past destination: each stop's
// distance adds up the legs the map set finds between the same positions as new routes.
TEST_F(EngineOperaciones, AnItineraryOfThreeMonacoStopsIsTimedLegByLeg) {
    Arranca("");
    const std::string monaco = QUORV_DIST "/maps/demo/monaco.mpvf";
    Config()->OffRoadOnRoadMode = 0;
    Config()->Vehicle_Type = 2;
    Config()->Algorithm_Shortest_Route = 1;
    auto* mapa = new TMapa(nullptr);
    DString error;
    ASSERT_TRUE(mapa->Lee(TStringNomFitx(monaco.c_str()), error, nullptr)) << error.c_str();
    ASSERT_TRUE(Hub()->mapSet.Anyade_Mapa(mapa, error, nullptr, "/noimage")) << error.c_str();
    Hub()->mapSet.Refresca_Redes_Routing();
    const double puntos[4][2] = {{7.41637, 43.72846}, {7.42757, 43.73958}, {7.43245, 43.74575}, {7.42060, 43.73470}};
    Flota().Anyade_Historico(Lugar("start", puntos[0][0], puntos[0][1]));
    TListaGeoCodes& paradas = *Flota().Get_Lista_Destinos(1);
    for (int i = 1; i < 4; ++i) paradas.geocodes.Inserta(new TGeoCode(Lugar("stop", puntos[i][0], puntos[i][1])));
    E().RefreshItinerary(1, error, false);
    ASSERT_TRUE(error.IsEmpty()) << error.c_str();
    TThreadRouting* hilo = Hub()->routingThread.get();
    ASSERT_NE(hilo, nullptr);
    for (int i = 0; i < 5000 && hilo->Ocupado(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(hilo->Ocupado());
    // Each leg searched again on this thread, as one route request of the map set.
    double suma = 0;
    for (int i = 1; i < 4; ++i) {
        TParamsBuscaTramo q;
        q.inicio.Grados_a_Coord(TPuntoGrados(puntos[i - 1][0], puntos[i - 1][1]));
        q.fin.Grados_a_Coord(TPuntoGrados(puntos[i][0], puntos[i][1]));
        q.tipo_fin = kTipoFinTramo;
        ASSERT_TRUE(Busca_Tramo_OnRoad(Hub()->mapSet, q)) << q.error.c_str();
        std::unique_ptr<TRuta> tramo(q.ruta);
        ASSERT_NE(tramo->Get_Camino(), nullptr);
        suma += tramo->Get_Camino()->Longitud();
        const TGeoCode& g = *paradas.GeoCode(i - 1);
        EXPECT_GT(g.tiempo, 0) << i;
        EXPECT_NEAR(g.distancia, suma, 1.0) << i;
    }
}

// The itinerary kind saves the itinerary, whose stops its page reorders and deletes; every other
// kind saves the own destinations.
TEST_F(EngineOperaciones, SavingDestinationsSavesTheOwnOnesOrTheItinerary) {
    Arranca();
    DString error;
    // Never loaded: nothing to save.
    EXPECT_FALSE(E().SaveMyDestinations(0, error));
    TListaGeoCodes* mias = E().GetMyDestinations(0);
    ASSERT_NE(mias, nullptr);
    mias->geocodes.Inserta(new TGeoCode(Lugar("work", 2.4, 41.4)));
    TListaGeoCodes* itinerario = E().GetMyDestinations(1);
    ASSERT_NE(itinerario, nullptr);
    EXPECT_TRUE(E().SaveMyDestinations(0, error));
    EXPECT_TRUE(Existe_AppData("MyDestinations.gwpt"));
    EXPECT_FALSE(Existe_AppData("Itinerary.gwpt"));
    itinerario->geocodes.Inserta(new TGeoCode(Lugar("stop", 2.5, 41.5)));
    EXPECT_TRUE(E().SaveMyDestinations(1, error)) << error.c_str();
    EXPECT_TRUE(Existe_AppData("Itinerary.gwpt"));
    EXPECT_EQ(E().GetListaBalizasHistorics(), Flota().Get_Historicos());
}

TEST_F(EngineOperaciones, SoundsGoToTheSoundThreadUnlessMuted) {
    Arranca();
    Vector<TStringNomFitx> f;
    f.Anyade(TStringNomFitx("a.wav"));
    E().SetSoundMute(true);
    EXPECT_TRUE(E().GetSoundMute());
    E().PlaySoundW(f, false, 7);
    EXPECT_TRUE(Sonidos_Grabados().Pedidos().empty());
    E().SetSoundMute(false);
    E().SetSoundVolume(40);
    EXPECT_EQ(E().GetSoundVolume(), 40);
    E().PlaySoundW(f, false, 7);
    auto p = Sonidos_Grabados().Pedidos();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].tipo, 7);
    EXPECT_EQ(p[0].prioridad, 3);
    EXPECT_EQ(p[0].ficheros, std::vector<DString>{DString("a.wav")});
    // The viewer's single sound goes the same way.
    E().Visor()->PlaySoundW(TStringNomFitx("b.wav"), 5);
    p = Sonidos_Grabados().Pedidos();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].tipo, 5);
    EXPECT_EQ(p[1].prioridad, 3);
    EXPECT_EQ(p[1].ficheros, std::vector<DString>{DString("b.wav")});
}

TEST_F(EngineOperaciones, TheMenusAreReadAgainOrBackToTheirDefaults) {
    Arranca();
    int leidos[7];
    for (int i = 0; i < 7; ++i) {
        leidos[i] = E().Comandas(i)->Numero();
        E().Comandas(i)->Vacia();
    }
    ASSERT_GT(leidos[0], 0);
    E().ReloadMenus();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(E().Comandas(i)->Numero(), leidos[i]) << i;
    for (int i = 0; i < 7; ++i) E().Comandas(i)->Vacia();
    E().ResetMenus();
    for (int i = 0; i < 7; ++i) {
        if (leidos[i] > 0) {
            EXPECT_GT(E().Comandas(i)->Numero(), 0) << i;
        }
    }
}

TEST_F(EngineOperaciones, LanguageLinesAndViewAnswersWithoutAViewer) {
    Arranca();
    EXPECT_STREQ(E().Get_Idioma_Movingmap(999999), "");
    EXPECT_STREQ(E().Get_Idioma_Menu(52), Texto_Idioma("Menu", 52).c_str());
    EXPECT_GT(E().GetIdioma_Count(), 0);
    EXPECT_EQ(E().IsCodePage_RigtToLeft(1256), 1);
    EXPECT_EQ(E().IsCodePage_RigtToLeft(1252), 0);
    // The bare viewer is in 2D: OpenGL only when the 2D view asks for it.
    Config()->View2DOpenGL = false;
    EXPECT_EQ(E().RequieresOpenGL(), -1);
    Config()->View2DOpenGL = true;
    EXPECT_EQ(E().RequieresOpenGL(), 1);
    DString t;
    E().FormateaTiempo(3725, true, true, true, t);
    EXPECT_STREQ(t.c_str(), "01:02:05");
}

TEST_F(EngineOperaciones, TheArrowCursorClicksWhereItStandsAndThe3DModeIsACommand) {
    Arranca();
    E().CursorFlechas_Click();
    EXPECT_TRUE(Visor().registro.empty());
    Visor().con_cursor = true;
    Visor().cursor = TPointIG{12, 34};
    E().CursorFlechas_Click();
    E().Set3DMode(2);
    EXPECT_EQ(Visor().registro,
              (std::vector<std::string>{"down 12,34,0 ", "up 12,34,0 ", "command 269,0,0 2"}));
    // The 3D states decide the OpenGL need before the 2D setting does.
    Config()->View2DOpenGL = true;
    Visor().modo_3d = 1;
    EXPECT_EQ(E().RequieresOpenGL(), -1);
    Config()->View2DOpenGL = false;
    Visor().modo_3d = 2;
    EXPECT_EQ(E().RequieresOpenGL(), 1);
}

TEST_F(EngineOperaciones, TheNameFieldsRenameThroughTheHubAndSubFieldsNameTheirParent) {
    Arranca();
    TVolGPS* t = new TVolGPS(&Hub()->tracks);
    t->nombre.Set_nom_total((carpeta_ / "Old.trk").c_str());
    ASSERT_TRUE(Hub()->Anyade_Objeto(t));
    TValCampo v;
    v.texto = "Trip";
    DString error;
    EXPECT_TRUE(E().Modifica_Campo_Global3(t, kCampoNombreFichero, v, error));
    EXPECT_EQ(std::string(t->nombre.nom_total()), (carpeta_ / "Trip.trk").string());
    TElementoGPS sub(TOG_SubCampos, t);
    v.texto = "Holiday";
    EXPECT_TRUE(E().Modifica_Campo_Global3(&sub, 1802, v, error));
    EXPECT_EQ(std::string(t->nombre.nom_total()), (carpeta_ / "Holiday.trk").string());
    EXPECT_FALSE(E().Modifica_Campo_Global3(nullptr, 133, v, error));
}

// The vector part of a routing map with an address index, and perhaps a keyboard of its own.
class TVectorialRutas : public IMapaVectorial {
  public:
    TVectorialRutas() : IMapaVectorial(50, nullptr) {}
    bool Carga_Estilos(const TStringNomFitx&, DString&) override { return true; }
    bool Abre(const TStringNomFitx&, const TProyeccion&, int, DString&, TMonitorProc*) override {
        return true;
    }
    bool Pinta(IDC_QuorvGPS&, int, int, int32_t) override { return true; }
    bool Tiene_Red() const override { return true; }
    bool Tiene_Geocoder() const override { return true; }
    bool Geocoder_Con_Datos() const override { return con_datos; }
    const char16_t* Teclado() const override { return teclado; }
    bool con_datos = true;
    const char16_t* teclado = nullptr;
};

TEST_F(EngineOperaciones, TheAddressSearchCapabilitiesAndKeyboardAreTheRoutingMaps) {
    Arranca();
    const std::u16string estatico = TIdiomaDef::GetStaticCountryKeyboard();
    ASSERT_EQ(Hub()->catalogue ? Hub()->catalogue->Num_Paises() : 0, 0);
    EXPECT_EQ(E().GetAdvGeocodingCaps(), 0);
    EXPECT_EQ(std::u16string(E().GetCountryMapKeyboard()), estatico);

    auto* m = new TMapa(nullptr);
    TPuntoCoord so, ne;
    so.Grados_a_Coord(TPuntoGrados(1.5, 40.5));
    ne.Grados_a_Coord(TPuntoGrados(3.0, 42.0));
    ASSERT_TRUE(Calibra_Mapa_Vacio(*m, so, ne, 100, 100, nullptr));
    m->nombre = TStringNomFitx("roads.mpv");
    auto* v = new TVectorialRutas;
    m->vectorial.reset(v);
    DString error;
    ASSERT_TRUE(Hub()->mapSet.Anyade_Mapa(m, error, nullptr, nullptr)) << error.c_str();
    EXPECT_EQ(E().GetAdvGeocodingCaps(), 1);
    EXPECT_EQ(std::u16string(E().GetCountryMapKeyboard()), estatico);
    v->teclado = u"|@ABC";
    EXPECT_EQ(std::u16string(E().GetCountryMapKeyboard()), u"|@ABC");
    // An address index without entries is no capability.
    v->con_datos = false;
    EXPECT_EQ(E().GetAdvGeocodingCaps(), 0);
}

struct TCajasHost {
    std::vector<std::string> vistas;
    static int Caja(void* c, const char* texto, const char* titulo, int, int extra,
                    TCallbackQuorv* respuesta) {
        auto* h = static_cast<TCajasHost*>(c);
        h->vistas.push_back(std::string(titulo) + ": " + texto + " " + std::to_string(extra) +
                            (respuesta ? " answer" : ""));
        return kIDSi;
    }
};

TEST_F(EngineOperaciones, TheEngineMessageBoxGoesThroughTheHubToTheHost) {
    Arranca();
    TCajasHost h;
    E().SetCallbackMessageBox(&TCajasHost::Caja, &h);
    plat::Vacia_Cajas_Sistema();
    TLogPrueba log;
    // The element code's question and one of the hub's own both reach the host's callback, logged.
    EXPECT_EQ(MessageBox_Engine("Sign it?", "Track", kMB_SiNo), kIDSi);
    Hub()->MessageBox("Saved", "Zelnor", 0);
    EXPECT_EQ(h.vistas, (std::vector<std::string>{"Track: Sign it? 0", "Zelnor: Saved 0"}));
    EXPECT_TRUE(plat::Cajas_Sistema_Mostradas().empty());
    EXPECT_EQ(log.Lineas(), (std::vector<std::string>{"MessageBox Sign it?", "MessageBox Saved"}));
    // Unset: the element code gets its default answer, the hub the system's box.
    E().SetCallbackMessageBox(nullptr, nullptr);
    plat::Pon_Guion_Cajas_Sistema({plat::kIDNO});
    EXPECT_EQ(MessageBox_Engine("Sign it?", "Track", kMB_SiNo), kIDNo);
    Hub()->MessageBox("Saved", "Zelnor", 0);
    EXPECT_EQ(h.vistas.size(), 2u);
    EXPECT_EQ(plat::Cajas_Sistema_Mostradas(), std::vector<std::string>{"Zelnor: Saved"});
    plat::Vacia_Cajas_Sistema();
}

TEST_F(EngineOperaciones, LanePicturesComeFromTheSignPostPainter) {
    Arranca();
    EXPECT_EQ(E().GetDibLaneInfoChar(u'A'), nullptr);
    static TDibIG flecha;
    Pon_Dibujo_Carril([](char16_t c) -> TDibIG* { return c == u'A' ? &flecha : nullptr; });
    EXPECT_EQ(E().GetDibLaneInfoChar(u'A'), &flecha);
    EXPECT_EQ(E().GetDibLaneInfoChar(u'B'), nullptr);
    Pon_Dibujo_Carril(nullptr);
}

}  // namespace

TEST_F(EngineOperaciones, TheAlarmCheckSoundsTheCurrentMobilesFieldAlarms) {
    Arranca();
    const fs::path campana = carpeta_ / "bell.wav";
    std::ofstream(campana) << "RIFF";
    TDatosMovilMovingMap* m = Flota().Movil_Actual();
    ASSERT_NE(m, nullptr);
    m->hasPosition = 1;
    m->lastFix.estado_datos = 1;
    m->lastFix.valido = true;
    m->speed = 8;
    TAlarmaCampo* v = Flota().Alarma_Campo(21);
    v->aboveOn = v->soundOn = 1;
    v->limitHigh = 5;
    v->soundFile.Set_nom_total(campana.c_str());
    Sonidos_Grabados().Borra();
    E().Comprobar_Alarmas();
    EXPECT_EQ(Sonidos_Grabados().Pedidos().size(), 1u);
    m->speed = 4;
    Sonidos_Grabados().Borra();
    E().Comprobar_Alarmas();
    EXPECT_EQ(Sonidos_Grabados().Pedidos().size(), 0u);
}

// The hub's address search and reverse geocoding over the demo map answer as "quorv address" does.
TEST_F(EngineOperaciones, AddressesToPositionsAndBackAnswerAsTheInspectionCommand) {
    Arranca();
    const std::string monaco = QUORV_DIST "/maps/demo/monaco.mpvf";
    auto* m = new TMapa(nullptr);
    DString error;
    ASSERT_TRUE(m->Lee(TStringNomFitx(monaco.c_str()), error, nullptr)) << error.c_str();
    ASSERT_TRUE(Hub()->mapSet.Anyade_Mapa(m, error, nullptr, "/noimage")) << error.c_str();
    auto quorv = [](const std::string& args) {
        FILE* p = popen((std::string(QUORV_DIST "/quorv address ") + args + " 2>/dev/null").c_str(), "r");
        char linea[512] = "";
        double lat = 0, lon = 0;
        if (p && std::fgets(linea, sizeof linea, p)) std::sscanf(linea, "addr %lf %lf", &lat, &lon);
        if (p) pclose(p);
        return std::make_pair(lat, lon);
    };
    // A street in its city, of the country the extract's Monaco relation names.
    TGeoCode q;
    q.pais = "Monaco";
    q.ciudad = "Monaco";
    q.calle = "Rue Grimaldi";
    VectorP<TGeoCode> r(10, 10, true);
    DString siguientes;
    ASSERT_GT(E().Geocode_a_Coords(q, r, 1, 10, siguientes), 0);
    ASSERT_GT(r.Num_Elem(), 0);
    EXPECT_STREQ(r[0].calle.c_str(), "Rue Grimaldi");
    const auto [lat, lon] = quorv(monaco + " \"Rue Grimaldi, Monaco\"");
    EXPECT_NEAR(r[0].posicion.Lat_Grados(), lat, 1e-6);
    EXPECT_NEAR(r[0].posicion.Lon_Grados(), lon, 1e-6);
    // A geocode that names no place stays one entry at the current position.
    VectorP<TGeoCode> s(2, 2, true);
    EXPECT_EQ(E().Geocode_a_Coords(TGeoCode(), s, 0, 10, siguientes), 1);
    EXPECT_EQ(s.Num_Elem(), 1);
    // Back: the street and number at a house of Avenue des Papalins.
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(7.4172013, 43.7291884));
    TGeoCode g;
    ASSERT_TRUE(E().Coords_a_Geocode(p, 50, g, 0x10 | 0x1, 0, 0, 0));
    FILE* f = popen(
        QUORV_DIST "/quorv address " QUORV_DIST "/maps/demo/monaco.mpvf --at 43.7291884 7.4172013", "r");
    char linea[512] = "";
    ASSERT_NE(f, nullptr);
    ASSERT_NE(std::fgets(linea, sizeof linea, f), nullptr);
    pclose(f);
    const std::string l = linea;
    EXPECT_NE(l.find(std::string("|") + g.calle.c_str() + "|"), std::string::npos) << l;
    if (g.numero > 0) {
        EXPECT_NE(l.find("|" + std::to_string(g.numero) + "|"), std::string::npos) << l;
    }
    EXPECT_NE(l.find(std::string("|") + g.ciudad.c_str() + "|"), std::string::npos) << l;
    EXPECT_FALSE(g.ciudad.IsEmpty());
}

// A search that names no country takes the "DefaultCountry" setting, and while that is empty the
// routing map's first country: a map of one country needs no country chosen.
TEST_F(EngineOperaciones, ACitySearchWithoutACountryTakesTheDefaultOrTheRoutingMapsCountry) {
    Arranca();
    const std::string monaco = QUORV_DIST "/maps/demo/monaco.mpvf";
    auto* m = new TMapa(nullptr);
    DString error;
    ASSERT_TRUE(m->Lee(TStringNomFitx(monaco.c_str()), error, nullptr)) << error.c_str();
    ASSERT_TRUE(Hub()->mapSet.Anyade_Mapa(m, error, nullptr, "/noimage")) << error.c_str();
    struct TCaso {
        const char* ajuste;  // the "DefaultCountry" setting
        const char* pais;    // the query's country
        bool hallada;
    } casos[] = {
        {"", "", true},              // the map's one country
        {"Monaco", "", true},        // the setting
        {"Andorra", "", false},      // a setting no map serves holds over the map's country
        {"Andorra", "Monaco", true}, // the query's own country holds over the setting
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::string(c.ajuste) + "/" + c.pais);
        Config_EscribeString("Mapa", "DefaultCountry", c.ajuste);
        TGeoCode q;
        q.pais = c.pais;
        q.ciudad = "Monaco";
        VectorP<TGeoCode> r(10, 10, true);
        DString siguientes;
        const int n = E().Geocode_a_Coords(q, r, 0, 10, siguientes);
        bool monaco_hallada = false;
        for (int i = 0; i < r.Num_Elem(); ++i)
            if (r.Hay_Elem(i) && std::string(r[i].ciudad.c_str()) == "Monaco" &&
                std::string(r[i].pais.c_str()) == "Monaco")
                monaco_hallada = true;
        EXPECT_EQ(monaco_hallada, c.hallada);
        EXPECT_EQ(n > 0, c.hallada) << n;
        // The search reads the setting and leaves it as it was.
        EXPECT_STREQ(Config_LeeString("Mapa", "DefaultCountry", "").c_str(), c.ajuste);
    }
    Config_EscribeString("Mapa", "DefaultCountry", "");
}
