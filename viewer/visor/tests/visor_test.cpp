// The viewer object and its painting over the headless map page.
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "engine/dispositivo/energia_pantalla.h"
#include "geodesy/proyeccion.h"
#include "graphics/dc/idc.h"
#include "maps/raster/cache_celdas.h"
#include "platform/threads.h"
#include "platform/window/ventana_ui.h"
#include "settings/fields/campos.h"
#include "settings/menus/vector_comandas.h"
#include "settings/pages/config_manager.h"
#include "viewer/visor/tests/prueba_visor.h"

namespace {

// The 565 pixel of a colour as the settings hold it (0x00BBGGRR).
uint16_t Color565(uint32_t bgr) {
    return static_cast<uint16_t>(((bgr & 0xf8) << 8) | (((bgr >> 8) & 0xfc) << 3) |
                                 ((bgr >> 16 & 0xff) >> 3));
}

// A view with a projection: UTM 31N centred on a point of the demo area at 1 pixel per metre.
void Proyecta(TVisor_QuorvGPSPocket& v) {
    TProyeccion utm;
    DString error;
    ASSERT_TRUE(utm.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
    v.Dc_Pocket.Set_Proyeccion(utm);
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(2.0, 41.5));
    const TOpcionesRepinta sin_repintar(0, 0, 1);
    ASSERT_TRUE(v.Dc_Pocket.Centra_En_Coord_Pixel(c, nullptr, 1.0f, &sin_repintar));
}

// The text drawing of the view: each first call moves the host's clock on by a set time.
uint32_t g_retraso_ms = 0;
THostVisor* g_host = nullptr;
bool Texto_Lento(void*, IDC&, TColorIG, const TColorIG*, const DString&, TRectIG&, int, int, int, int,
                 const DString&) {
    if (g_retraso_ms && g_host) g_host->Avanza_Reloj(g_retraso_ms);
    g_retraso_ms = 0;
    return true;
}

}  // namespace

TEST_F(VisorTest, TheEngineMakesOneViewerThatHoldsTheHubAndItsCollections) {
    EXPECT_EQ(Visor_Actual(), visor_);
    EXPECT_EQ(visor_->Elemento()->Tipo_Obj(), TOG_Visor);
    EXPECT_EQ(visor_->Datos, hub_);
    EXPECT_EQ(hub_->viewer, static_cast<IVisorDatos*>(visor_));
    EXPECT_EQ(visor_->Ventana, host_->Engine().Ventana());
    VectorP<TElementoGPS> hijos(4, 4, false);
    EXPECT_EQ(visor_->ObtenHijos_Adv(hijos, nullptr), 4);
    EXPECT_EQ(hijos.Elem(0), &hub_->mapSet);
    EXPECT_EQ(hijos.Elem(1), &hub_->tracks);
    EXPECT_EQ(hijos.Elem(2), &hub_->waypointFiles);
    EXPECT_EQ(hijos.Elem(3), &hub_->routes);
    // The viewer's own parts are known; a stranger is not.
    TElementoGPS extranyo(TOG_Baliza, nullptr);
    EXPECT_TRUE(visor_->Elemento_Conocido(visor_, 0));
    EXPECT_TRUE(visor_->Elemento_Conocido(&visor_->Transicion, 0));
    EXPECT_TRUE(visor_->Elemento_Conocido(&hub_->tracks, 0));
    EXPECT_FALSE(visor_->Elemento_Conocido(&extranyo, 0));
    EXPECT_TRUE(visor_->DeleteElement(&extranyo, 1));
    EXPECT_TRUE(visor_->Fichero_Espacio.es_extension("cjt"));
    // The mobile's screen points as the map gadget computes them for a 50 % car position.
    EXPECT_EQ(visor_->Pos_Movil_Pantalla[0], TPointIG(400, 240));
    EXPECT_EQ(visor_->Pos_Movil_Pantalla[1], TPointIG(400, 240));
}

TEST_F(VisorTest, SmallSlotsAnswerByState) {
    struct Caso {
        int estado;
        bool editando, edicion;
    };
    for (const Caso& c :
         {Caso{0, false, false}, Caso{13, false, true}, Caso{20, false, true}, Caso{22, false, true},
          Caso{23, true, true}, Caso{25, false, false}, Caso{26, false, false}}) {
        visor_->Estado = c.estado;
        EXPECT_EQ(visor_->Editando_Puntos(), c.editando) << c.estado;
        EXPECT_EQ(visor_->Estado_Edicion(), c.edicion) << c.estado;
    }
    uint8_t byte = 7;
    EXPECT_FALSE(visor_->Accion_Pendiente(byte));
    EXPECT_EQ(byte, 0);
    DString t;
    visor_->Texto_Ninguno(t);
    EXPECT_STREQ(t.c_str(), "NINGUNO");
    t = "x";
    visor_->Texto_Ninguno(t);
    EXPECT_STREQ(t.c_str(), "x");
    EXPECT_EQ(TVisor_QuorvGPSPocket::GetVersionNumDll(), 238);
    struct Version {
        const char* de;
        const char* a;
    };
    for (const Version& v : {Version{"2", "200"}, Version{"23", "230"}, Version{"2385", "239"},
                             Version{"2a8", "208"}, Version{"238g", "238"}}) {
        DString s = v.de;
        TVisor_QuorvGPSPocket::Normaliza_Version(s);
        EXPECT_STREQ(s.c_str(), v.a) << v.de;
    }
}

TEST_F(VisorTest, SetEstadoKeepsThe3DModeOfThePickingStates) {
    IDC_ZazadoROR& dc = visor_->Dc_Pocket;
    // Into a picking state from relief 3D: 2D, north-up set-up, the mode kept.
    dc.Set_Modo_3D(2);
    dc.Inclinacion = 0.5f;
    dc.modo_configurado = dc.modo_activo = HERRAMIENTA_CAJA_ZOOM;
    dc.Cambios_Vista = 0;
    visor_->SetEstado(ESTADO_ELIGE_PUNTO);
    EXPECT_EQ(visor_->Estado, ESTADO_ELIGE_PUNTO);
    EXPECT_EQ(visor_->Modo_3D_Guardado, 2);
    EXPECT_EQ(dc.Modo_3D(), 0);
    EXPECT_FLOAT_EQ(dc.Inclinacion, 0.0f);
    EXPECT_FLOAT_EQ(dc.Rotacion, 0.01f);
    EXPECT_EQ(dc.modo_configurado, HERRAMIENTA_PANEO);
    // Back to normal: relief 3D again and nothing else; no user change recorded.
    visor_->SetEstado(ESTADO_NORMAL);
    EXPECT_EQ(dc.Modo_3D(), 2);
    EXPECT_EQ(visor_->Modo_3D_Guardado, -1);
    EXPECT_EQ(dc.Cambios_Vista, 0);
    // Leaving 21 records a user change of the view first.
    dc.Set_Modo_3D(0);
    visor_->SetEstado(ESTADO_ELIGE_PUNTO_MUEVE);
    EXPECT_EQ(visor_->Modo_3D_Guardado, 0);
    visor_->SetEstado(ESTADO_NORMAL);
    EXPECT_NE(dc.Cambios_Vista & 1, 0);
    EXPECT_EQ(dc.Modo_3D(), 0);
    // The picking states without the north-up set-up keep the rotation.
    dc.Set_Rotacion(0.7f);
    visor_->SetEstado(ESTADO_ELIGE_PUNTO_SIN_NORTE);
    EXPECT_FLOAT_EQ(dc.Rotacion, 0.7f);
    EXPECT_EQ(visor_->Cuenta_Gesto, 0);
    EXPECT_EQ(visor_->Ultimo_Gesto, TPointIG(0x7fffffff, 0x7fffffff));
}

TEST_F(VisorTest, ScreenKeepingActsOncePerSecond) {
    TEnergiaPantalla& e = EnergiaPantalla();
    // A timer of 0 holds the backlight.
    Config_EscribeInt("Windows", "ScreenSaveBatsTimer", 0);
    visor_->Actu_Pantalla();
    EXPECT_TRUE(e.Luz_Pedida());
    // Within the second the new setting is not looked at.
    Config_EscribeInt("Windows", "ScreenSaveBatsTimer", 60);
    host_->Avanza_Reloj(999);
    visor_->Actu_Pantalla();
    EXPECT_TRUE(e.Luz_Pedida());
    host_->Avanza_Reloj(1);
    visor_->Actu_Pantalla();
    EXPECT_FALSE(e.Luz_Pedida());
    // The car on the road holds it whatever the timer says.
    Config_EscribeInt("Windows", "LightOnIfCarOnRoad", 1);
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 1);
    Config_EscribeInt("TiempoReal", "Vehicle_Type", 2);
    host_->Avanza_Reloj(1000);
    visor_->Actu_Pantalla();
    EXPECT_TRUE(e.Luz_Pedida());
    Config_EscribeInt("TiempoReal", "Vehicle_Type", 1);
    Config_EscribeInt("Windows", "ScreenSaveBatsTimer", -1);
    host_->Avanza_Reloj(1000);
    visor_->Actu_Pantalla();
    EXPECT_FALSE(e.Luz_Pedida());
}

TEST_F(VisorTest, AViewWithoutProjectionIsOnlyCleared) {
    ASSERT_EQ(visor_->Dc_Pocket.Get_Proyeccion(), nullptr);
    struct Caso {
        int noche;
        uint32_t fondo;
    };
    for (const Caso& c : {Caso{0, 0x123456u}, Caso{1, 0x000000u}}) {
        Config_EscribeInt("Colores", "Color_Fondo_Mapa_tn", 0x123456);
        Config_EscribeInt("Windows", "Vision_Nocturna", c.noche);
        if (Config()) Config()->Vision_Nocturna.SetValorStr(c.noche ? "1" : "0", true);
        host_->Pinta();
        for (const TPointIG& p : {TPointIG(0, 0), TPointIG(400, 240), TPointIG(799, 479)})
            EXPECT_EQ(host_->Pixel(p.x, p.y), Color565(c.fondo)) << c.noche << " " << p.x;
    }
    EXPECT_TRUE(visor_->Pintado_Hecho);
}

TEST_F(VisorTest, SlowPaintsOfMoreThan3000MsAreLogged) {
    Proyecta(*visor_);
    visor_->Texto_Pista = "hint";
    visor_->Dc_Pocket.Pixel_a_Coord(TPointIG(100, 100), visor_->Coord_Texto_Pista);
    IDC::SetFontFunctionCallbacks(Texto_Lento, nullptr, nullptr, nullptr);
    g_host = host_.get();
    for (uint32_t retraso : {3000u, 3001u}) {
        TLogPrueba log;
        g_retraso_ms = retraso;
        host_->Pinta();
        EXPECT_EQ(g_retraso_ms, 0u) << "the hint was not drawn";
        const bool esperado = retraso > 3000;
        EXPECT_EQ(log.Contiene("SlowPaints s0,m0,t0,r0,i0,d0,w0,t0,m0,n3001\n"), esperado) << retraso;
        EXPECT_EQ(TLogPrueba::Lineas().size(), esperado ? 1u : 0u) << retraso;
    }
    IDC::SetFontFunctionCallbacks(nullptr, nullptr, nullptr, nullptr);
    g_host = nullptr;
    // The paint's own durations: the content took nothing, the whole paint the 3001 ms.
    EXPECT_EQ(visor_->Duracion_Pintado.load(), 0);
    EXPECT_EQ(visor_->Duracion_Pintado_Total.load(), 3001);
}

// "Map tips" (the setting the toolbar's command switches) shows the tap hint over the map or keeps it
// off: the yellow box of the hint is painted only while the setting is on.
TEST_F(VisorTest, TheTapHintShowsOnlyWhileMapTipsIsOn) {
    Proyecta(*visor_);
    ASSERT_NE(Config(), nullptr);
    auto zona = [&] {
        std::vector<uint16_t> v;
        for (int y = 95; y < 140; ++y)
            for (int x = 95; x < 200; ++x) v.push_back(host_->Pixel(x, y));
        return v;
    };
    auto distintos = [](const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    };
    visor_->Texto_Pista = "";
    host_->Pinta();
    const std::vector<uint16_t> sin = zona();
    visor_->Texto_Pista = "Harbour";
    visor_->Dc_Pocket.Pixel_a_Coord(TPointIG(100, 100), visor_->Coord_Texto_Pista);
    for (bool activo : {true, false, true}) {
        Config()->Ver_Hints_Mapa = activo;
        host_->Pinta();
        if (activo)
            EXPECT_GT(distintos(zona(), sin), 100) << "no hint with map tips on";
        else
            EXPECT_EQ(distintos(zona(), sin), 0) << "a hint with map tips off";
    }
    visor_->Texto_Pista = "";
}

TEST_F(VisorTest, TheDataPanelsContextMenuFollowsTheField) {
    struct Caso {
        TEnumCampo campo;
        bool gprs;
        std::vector<int> comandas;
    };
    const std::vector<Caso> casos = {
        {65, false, {2464, 10, 240, 238, 2466, 2516}},
        {346, true, {2464, 10, 240, 10, 247, 2537, 2466}},
        {85, false, {2464, 10, 240, 2475, 2466}},
        {999999, false, {2464, 10, 240}},
    };
    for (const Caso& c : casos) {
        Config_EscribeInt("GPRS", "GPRS_Sending_Config_Ok", c.gprs ? 1 : 0);
        TVectorComandas menu;
        visor_->GetContextMenuPolivData(menu, c.campo);
        std::vector<int> leidas;
        for (int i = 0; i < menu.Numero(); ++i)
            if (menu[i]->comanda != 234) leidas.push_back(menu[i]->comanda);
        EXPECT_EQ(leidas, c.comandas) << c.campo;
        // The field's own command, with the field as its text, only for fields of a magnitude
        // other than 0, 10 and 15.
        const int m = Magnitud_Campo(c.campo);
        const int i234 = menu.Busca(234);
        EXPECT_EQ(i234 >= 0, m != 0 && m != 10 && m != 15) << c.campo;
        if (i234 >= 0) {
            EXPECT_EQ(std::atoi(menu[i234]->parametro.c_str()), c.campo);
        }
    }
}

TEST_F(VisorTest, ElementListsAndTheSettingsModel) {
    TCampos campos;
    DString titulo;
    visor_->Get_Lista_Elems_Campos(3, campos, titulo);
    ASSERT_EQ(campos.Numero(), 2);
    EXPECT_EQ(campos[0].id, 1222);
    EXPECT_EQ(campos[1].id, 1202);
    EXPECT_STREQ(titulo.c_str(), Texto_Idioma("Menu", 19).c_str());
    TCampos c1;
    visor_->Get_Lista_Elems_Campos(1, c1, titulo);
    EXPECT_EQ(std::string(titulo.c_str()).find('&'), std::string::npos);
    // A page of the program's options; command 1013 without a section asks for the GPS page,
    // which the program's options do not hold.
    DString error;
    TElementoGPS* pagina = visor_->GetConfigManager(error, 1, "units");
    ASSERT_NE(pagina, nullptr) << error.c_str();
    EXPECT_STREQ(static_cast<TConfigManager*>(pagina)->Id().c_str(), "units");
    EXPECT_EQ(visor_->DlgStat, 2);
    EXPECT_NE(visor_->Config_Manager, nullptr);
    EXPECT_EQ(visor_->GetConfigManager(error, 1013, nullptr), nullptr);
    EXPECT_STREQ(error.c_str(), "Section GPS not found in options.cxml");
    EXPECT_EQ(visor_->Config_Manager, nullptr);
}

namespace {

// A slow operation on the worker while the map page paints: the body waits until the page has
// painted, the progress page waits for the body.
struct TPintaEnLento {
    THostVisor* host = nullptr;
    uint16_t durante = 0;
    std::atomic<bool> pintado{false};
};
TPintaEnLento* g_lento = nullptr;

bool Cuerpo_Lento(void* u, DString&, TMonitorProc*) {
    auto* c = static_cast<TPintaEnLento*>(u);
    while (!c->pintado.load()) plat::Duerme(1);
    return true;
}

bool Pagina_Progreso(void*, TMonitorProc& monitor, const char*, const char*, bool&, EModoProcesosLentos,
                     bool) {
    g_lento->host->Pinta();
    g_lento->durante = g_lento->host->Pixel(10, 10);
    g_lento->pintado = true;
    while (!monitor.acabado.load()) plat::Duerme(1);
    return true;
}

}  // namespace

TEST_F(VisorTest, APaintWhileASlowBodyRunsLeavesTheFrameAndARepaintFollows) {
    Config_EscribeInt("Colores", "Color_Fondo_Mapa_tn", 0xffffff);
    host_->Procesa_Mensajes();
    host_->Frame().SetPixel(10, 10, 0x1234u);
    TPintaEnLento c;
    c.host = host_.get();
    g_lento = &c;
    SetCallbackProcesosLentos(Pagina_Progreso, nullptr, nullptr);
    DString resultado;
    EXPECT_TRUE(visor_->Proceso_Lento(Cuerpo_Lento, &c, resultado, "slow", "Zelnor", true));
    SetCallbackProcesosLentos(nullptr, nullptr, nullptr);
    g_lento = nullptr;
    EXPECT_EQ(c.durante, 0x1234u);
    EXPECT_EQ(host_->Pixel(10, 10), 0x1234u);
    EXPECT_TRUE(host_->Engine().Ventana()->Invalidada());
    host_->Procesa_Mensajes();
    EXPECT_EQ(host_->Pixel(10, 10), 0xffffu);
}

TEST_F(VisorTest, TheCellCachesHookAsksForAPaintAtMostEveryTwoPaintTimes) {
    TCacheCeldas_GENERAL* cache = CacheCeldas();
    ASSERT_NE(cache, nullptr);
    ASSERT_NE(cache->al_cargar, nullptr);
    EXPECT_EQ(cache->contexto_al_cargar, visor_);
    EXPECT_EQ(cache->modo_vista, &visor_->Dc_Pocket.modo);
    plat::TVentanaUI* v = host_->Engine().Ventana();
    host_->Procesa_Mensajes();
    // The hook runs on the loaders' threads.
    auto carga = [&] {
        std::thread t([&] { cache->al_cargar(cache->contexto_al_cargar); });
        t.join();
    };
    struct Caso {
        bool cpu100;
        int32_t duracion;
        uint32_t desde;
        bool pinta;
    };
    for (const Caso& c : {Caso{false, 30, 60, false}, Caso{false, 30, 61, true}, Caso{false, 5, 20, false},
                          Caso{false, 5, 21, true}, Caso{true, 5, 5000, false}}) {
        visor_->Modo_CPU100_Activo = c.cpu100;
        visor_->Duracion_Pintado_Total = c.duracion;
        const uint32_t ahora = plat::Tick_Ms();
        visor_->Tick_Ultimo_Pintado = ahora - c.desde;
        carga();
        EXPECT_EQ(v->Invalidada(), c.pinta) << c.duracion << " " << c.desde;
        EXPECT_EQ(visor_->Tick_Ultimo_Pintado.load(), c.pinta ? ahora : ahora - c.desde);
        host_->Procesa_Mensajes();
    }
    visor_->Modo_CPU100_Activo = false;
}
