// The viewer object and its painting over the headless map page.
#include <string>

#include "base/services/servicios.h"
#include "engine/dispositivo/energia_pantalla.h"
#include "geodesy/proyeccion.h"
#include "graphics/dc/idc.h"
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
    dc.modo_activo = HERRAMIENTA_CAJA_ZOOM;
    dc.Cambios_Vista = 0;
    visor_->SetEstado(ESTADO_ELIGE_PUNTO);
    EXPECT_EQ(visor_->Estado, ESTADO_ELIGE_PUNTO);
    EXPECT_EQ(visor_->Modo_3D_Guardado, 2);
    EXPECT_EQ(dc.Modo_3D(), 0);
    EXPECT_FLOAT_EQ(dc.Inclinacion, 0.0f);
    EXPECT_FLOAT_EQ(dc.Rotacion, 0.01f);
    EXPECT_EQ(dc.modo_activo, HERRAMIENTA_PANEO);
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
