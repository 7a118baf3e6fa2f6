// The viewer's real-time intake over the headless map page: receiver errors, the repaint gate, the
// CPU-load mode, the moving map over a scripted source, the injected NMEA sentences and the tilt
// animation.
#include <fstream>
#include <string>
#include <vector>

#include "comms/gps/error_pr.h"
#include "comms/gps/sonidos_gps.h"
#include "comms/threads/thread_tiempo_real.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/movil/fijos_nmea.h"
#include "platform/clock.h"
#include "settings/config/config.h"
#include "viewer/visor/tests/prueba_visor.h"

namespace {

// 2024-05-18 10:00:10 UTC, ten seconds after the demo drive's first fix.
constexpr int64_t kHoraRecorrido = 1716026410000LL;

// A receiver's real-time source that delivers the first fixes of the demo drive when it starts,
// as the real-time thread does: into the fleet, then message 5202.
struct TFuenteGuionVisor : public IFuenteTiempoReal {
    TFuenteGuionVisor(TControlFlota& f, int t) : flota(f), tipo(t) {}
    void Inicia(TEventoGPS* poster) override {
        ++Iniciadas()[tipo];
        std::ifstream in(QUORV_DIST "/maps/demo/demo_drive.nmea");
        std::vector<TDatosGPSActual> fijos;
        Lee_Fijos_NMEA(in, fijos);
        for (size_t i = 0; i < fijos.size() && i < 6; ++i) Entrega_Fijo(flota, tipo, fijos[i], poster);
    }
    void Para(int) override { ++Paradas()[tipo]; }
    TDatosGPSActual Fijo_Actual() override { return TDatosGPSActual(); }
    static int* Iniciadas() {
        static int n[3];
        return n;
    }
    static int* Paradas() {
        static int n[3];
        return n;
    }
    TControlFlota& flota;
    int tipo;
};

IFuenteTiempoReal* Crea_Fuente_Guion(int tipo, TControlFlota& flota) {
    return tipo < 2 ? new TFuenteGuionVisor(flota, tipo) : nullptr;
}

class TiempoRealTest : public VisorTest {
  protected:
    void TearDown() override {
        Pon_Fabrica_Fuente_Tiempo_Real(nullptr);
        VisorTest::TearDown();
    }
    // Every sentence of the demo drive up to the fix at that many seconds.
    void Inyecta(int segundos) {
        const std::vector<std::string> s = Sentencias_Fichero(Demo("demo_drive.nmea"));
        for (size_t i = 0; i < s.size() && i < static_cast<size_t>(2 * (segundos + 1)); ++i)
            visor_->LeeNuevoPunto_NMEA(s[i].c_str());
    }
};

TEST_F(TiempoRealTest, AReceiverErrorStopsItsSourceAndShowsItsText) {
    struct Caso {
        int receptor;
        const char* caja;  // "" no box
    };
    const std::string titulo = Texto_Idioma(SECCION_DUVIDAZI, 1).c_str();
    for (const Caso& c : {Caso{0, "no answer"}, Caso{1, "GPS #2 no answer"}, Caso{9, "GPS #10 no answer"},
                          Caso{10, "GPS #11 "}}) {
        auto* aviso = new TAvisoErrorGPS();
        aviso->slot = c.receptor;
        aviso->texto = "no answer";
        const size_t antes = host_->Cajas().size();
        // The record goes through the main window's queue as the real-time thread posts it.
        ASSERT_TRUE(hub_->eventPoster->Envia(kMsgTiempoReal, 1, reinterpret_cast<intptr_t>(aviso)));
        host_->Procesa_Mensajes();
        ASSERT_EQ(host_->Cajas().size(), antes + 1) << c.receptor;
        EXPECT_EQ(host_->Cajas().back(), titulo + ": " + c.caja);
    }
    // The error sound of the receiver (state 5).
    EXPECT_STREQ(Nombre_Sonido_GPS(kSonidoErrorGPS), "errorgps");
}

TEST_F(TiempoRealTest, AnErrorRecordOrStatusTextStillQueuedGoesWithTheWindow) {
    // Nothing runs them: the window's end frees them (the leak checker of the sanitizer build sees it).
    auto* aviso = new TAvisoErrorGPS();
    aviso->texto = "never shown";
    ASSERT_TRUE(hub_->eventPoster->Envia(kMsgTiempoReal, 1, reinterpret_cast<intptr_t>(aviso)));
    char* estado = Copia_Texto_Mensaje("status");
    ASSERT_TRUE(hub_->eventPoster->Envia(kMsgEstado, reinterpret_cast<intptr_t>(estado), 0));
    const size_t cajas = host_->Cajas().size();
    host_->Cierra();
    EXPECT_EQ(host_->Cajas().size(), cajas);
}

TEST_F(TiempoRealTest, RepaintsWaitForThePaintTimeOnlyWhileAReceiverIsActive) {
    // The map gives the view a projection, so that a paint draws the content and times it.
    ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", false, -1),
              nullptr);
    host_->Pinta();
    EXPECT_TRUE(visor_->IsOkToRepaint());
    Inyecta(2);
    ASSERT_TRUE(hub_->fleet.Hay_Movil_Activo());
    host_->Pinta();
    struct Caso {
        uint32_t avance;
        bool ok;
    };
    for (const Caso& c : {Caso{0, false}, Caso{1500, false}, Caso{1, true}}) {
        host_->Avanza_Reloj(c.avance);
        EXPECT_EQ(visor_->IsOkToRepaint(), c.ok) << c.avance;
    }
    // A paint that took a long time stretches the wait to 1.5 times its length.
    visor_->Duracion_Pintado = 2000;
    EXPECT_FALSE(visor_->IsOkToRepaint());
    host_->Avanza_Reloj(1500);
    EXPECT_TRUE(visor_->IsOkToRepaint());
}

TEST_F(TiempoRealTest, TheCPULoadModeGoesOff1000MsAfterTheLastAnimation) {
    ASSERT_TRUE(visor_->Activa_CPU100());
    EXPECT_TRUE(host_->CPU100());
    EXPECT_TRUE(visor_->Modo_CPU100());
    uint8_t repinta = 0;
    // Nothing animates: the first step schedules the end, which comes after 1000 ms.
    host_->Avanza_Reloj(10);
    visor_->Paso_Temporizador(repinta);
    ASSERT_NE(visor_->Fin_CPU100, 0u);
    host_->Avanza_Reloj(1000);
    visor_->Paso_Temporizador(repinta);
    EXPECT_TRUE(visor_->Modo_CPU100());
    host_->Avanza_Reloj(1);
    visor_->Paso_Temporizador(repinta);
    EXPECT_FALSE(visor_->Modo_CPU100());
    EXPECT_FALSE(host_->CPU100());
    // A new switch-on clears a scheduled end.
    visor_->Activa_CPU100();
    host_->Avanza_Reloj(10);
    visor_->Paso_Temporizador(repinta);
    visor_->Activa_CPU100();
    EXPECT_EQ(visor_->Fin_CPU100, 0u);
    host_->Avanza_Reloj(5000);
    visor_->Paso_Temporizador(repinta);
    EXPECT_TRUE(visor_->Modo_CPU100());
}

TEST_F(TiempoRealTest, TheMovingMapStartsAndStopsTheReceiverSources) {
    Pon_Fabrica_Fuente_Tiempo_Real(Crea_Fuente_Guion);
    // Ten seconds into the drive: the current mobile is the one with the newest fix, never one
    // from the future. An earlier fix may have moved the clock's offset to its own time; it goes.
    host_->Pon_Reloj(kHoraRecorrido);
    plat::Pon_Hora_UTC_Ms(kHoraRecorrido);
    for (int puertos : {1, 2}) {
        Config()->Puertos.total_puertos = puertos;
        for (int k = 0; k < 3; ++k) TFuenteGuionVisor::Iniciadas()[k] = TFuenteGuionVisor::Paradas()[k] = 0;
        // Stopping while nothing runs does nothing.
        visor_->Activa_Moving_Map(0);
        EXPECT_EQ(TFuenteGuionVisor::Iniciadas()[0], 0);
        visor_->Activa_Moving_Map(1);
        EXPECT_EQ(TFuenteGuionVisor::Iniciadas()[0], 1) << puertos;
        EXPECT_EQ(TFuenteGuionVisor::Iniciadas()[1], puertos == 2 ? 1 : 0);
        // The fixes reach the current mobile through message 5202.
        host_->Procesa_Mensajes();
        TDatosMovilMovingMap* m = hub_->fleet.Movil_Actual();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->hasPosition);
        EXPECT_EQ(m->intakeFlag, 1) << "the newest position was processed";
        // Starting again while active does nothing; toggling stops every source.
        visor_->Activa_Moving_Map(1);
        EXPECT_EQ(TFuenteGuionVisor::Iniciadas()[0], 1);
        EXPECT_EQ(TFuenteGuionVisor::Paradas()[0], 0);
        visor_->Activa_Moving_Map(-1);
        EXPECT_GE(TFuenteGuionVisor::Paradas()[0], 1);
        EXPECT_EQ(TFuenteGuionVisor::Paradas()[1] > 0, puertos == 2);
        EXPECT_FALSE(hub_->fleet.Fuente_Activa(0));
        EXPECT_FALSE(hub_->fleet.Hay_Movil_Activo());
    }
}

TEST_F(TiempoRealTest, InjectedSentencesFeedTheOwnMobile) {
    // A sentence without a position changes nothing but is remembered.
    visor_->LeeNuevoPunto_NMEA("$GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1*39");
    EXPECT_TRUE(hub_->fleet.outsideSource.activa);
    EXPECT_STREQ(hub_->fleet.outsideSource.protocolo.c_str(), "NMEA");
    EXPECT_STREQ(visor_->Ultima_Sentencia_NMEA.c_str(), "$GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1*39");
    TDatosMovilMovingMap* m = hub_->fleet.Movil_Propio();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->hasPosition);
    // Broken sentences give no fix.
    visor_->LeeNuevoPunto_NMEA("$GPGGA,100000.000,4124.8,N*00");
    EXPECT_FALSE(m->hasPosition);
    Inyecta(10);
    EXPECT_TRUE(m->hasPosition);
    TPuntoCoord p;
    m->Ultimo(p, 0);
    // The fix at 10 s lies 138.9 m along the road from the start.
    const std::vector<std::string> s = Sentencias_Fichero(Demo("demo_drive.nmea"));
    EXPECT_NEAR(p.Lat_Grados(), 41.4136 + 0.00085, 0.0003);
    EXPECT_NEAR(p.Lon_Grados(), 2.106 + 0.0013, 0.0003);
    EXPECT_EQ(visor_->Ultima_Sentencia_NMEA, DString(s[21].c_str()));
}

TEST_F(TiempoRealTest, TheTiltAnimationStopsAtItsLimits) {
    IDC_ZazadoROR& dc = visor_->Dc_Pocket;
    uint8_t repinta = 0;
    dc.Set_Modo_3D(1);
    dc.Inclinacion = 0.9f;
    visor_->Velocidad_Inclinacion = 1.0f;
    EXPECT_FALSE(visor_->Paso_Animacion_Visor(100, repinta));
    EXPECT_FLOAT_EQ(dc.Inclinacion, 0.95f);
    EXPECT_EQ(visor_->Velocidad_Inclinacion, 0.0f);
    EXPECT_EQ(repinta, 1);
    EXPECT_EQ(visor_->Estado_Moving_Map(), 3);
    // Going down to 0 leaves the 3D view.
    dc.Inclinacion = 0.05f;
    visor_->Velocidad_Inclinacion = -1.0f;
    EXPECT_FALSE(visor_->Paso_Animacion_Visor(100, repinta));
    EXPECT_FLOAT_EQ(dc.Inclinacion, 0.0f);
    EXPECT_EQ(dc.Modo_3D(), 0);
    // A rotation stops at its target.
    dc.Set_Rotacion(0);
    visor_->Rotacion_Destino = 0.5f;
    visor_->Velocidad_Rotacion = 1.0f;
    EXPECT_TRUE(visor_->Paso_Animacion_Visor(30, repinta));
    EXPECT_FLOAT_EQ(dc.Rotacion, 0.3f);
    EXPECT_FALSE(visor_->Paso_Animacion_Visor(30, repinta));
    EXPECT_FLOAT_EQ(dc.Rotacion, 0.5f);
    EXPECT_EQ(visor_->Velocidad_Rotacion, 0.0f);
}

TEST_F(TiempoRealTest, TheMovingMapStateFollowsTheReplayFlags) {
    EXPECT_EQ(visor_->Estado_Moving_Map(), 3);
    Inyecta(1);
    hub_->fleet.selectedSource = 0;
    ASSERT_TRUE(hub_->fleet.Moving_Map_Activo());
    struct Caso {
        bool cpu;
        float inclinacion;
        uint8_t pausa, atras, rapido;
        int estado;
    };
    for (const Caso& c : {Caso{false, 0, 0, 0, 0, 3}, Caso{false, 0, 1, 0, 0, 2},
                          Caso{true, 0.5f, 1, 0, 1, 0}, Caso{true, 0, 1, 0, 1, 5}, Caso{true, 0, 1, 1, 0, 2},
                          Caso{true, 0, 0, 1, 0, 4}, Caso{true, 0, 0, 0, 0, 1}}) {
        visor_->Modo_CPU100_Activo = c.cpu;
        visor_->Velocidad_Inclinacion = c.inclinacion;
        hub_->animPaused = c.pausa;
        hub_->animRewind = c.atras;
        hub_->animFast = c.rapido;
        EXPECT_EQ(visor_->Estado_Moving_Map(), c.estado) << c.cpu << c.pausa << c.atras << c.rapido;
    }
    visor_->Velocidad_Inclinacion = 0;
    hub_->animPaused = hub_->animRewind = hub_->animFast = 0;
}

TEST_F(TiempoRealTest, ALostReceiverAsksOnceWhetherToConnectAgain) {
    visor_->GPS_Desconectado();
    ASSERT_EQ(host_->Cajas().size(), 1u);
    EXPECT_NE(host_->Cajas()[0].find(Texto_Idioma("MovingMap", 131).c_str()), std::string::npos);
    // The host answers no: nothing starts.
    EXPECT_FALSE(hub_->fleet.Fuente_Activa(0));
    const std::vector<TSonidoPedido> s = Sonidos_Grabados().Pedidos();
    ASSERT_FALSE(s.empty());
    ASSERT_FALSE(s.back().ficheros.empty());
    EXPECT_NE(std::string(s.back().ficheros.back().c_str()).find("symbols/sounds/current/gpsdsc.wav"),
              std::string::npos);
}

}  // namespace
