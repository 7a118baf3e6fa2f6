// The moving-map, track-log and receiver commands over the headless map page: each row sets a
// context (settings, fleet, receiver stand-in), then checks the state record and what running the
// command did.
#include <functional>

#include "comms/gps/protocolo.h"
#include "comms/gps/protocolo_nmea.h"
#include "comms/protocols/catalogo_protocolos.h"
#include "elements/contenedor/contenedor.h"
#include "elements/waypoints/baliza.h"
#include "engine/hooks/servicios_engine.h"
#include "settings/config/config.h"
#include "viewer/visor/tests/prueba_comandas.h"

namespace {

class CmdMovilTest : public ComandasTest {
  protected:
    void TearDown() override {
        ServiciosEngine().recibe_tracks = nullptr;
        ComandasTest::TearDown();
    }
    // The line style of the log's last segment (-1 without a segment record).
    int Estilo_Ultimo_Tramo(TDatosMovilMovingMap& m) {
        TVolGPS& t = *m.trackLog;
        const int inicio = std::max(0, t.Inicio_Tramo(t.Puntos.Num_Elem() - 1));
        return t.Puntos[inicio].tramo ? t.Puntos[inicio].tramo->estilo : -1;
    }

    // The receiver stand-in: two tracks of three points each.
    static bool Dos_Tracks(VectorP<TVolGPS>& tracks) {
        for (int k = 0; k < 2; ++k) {
            auto* t = new TVolGPS();
            for (int i = 0; i < 3; ++i) {
                auto* p = new TPuntVol();
                p->coord.Grados_a_Coord(TPuntoGrados(2.2 + i * 0.002, 41.41 + k * 0.01));
                p->tiempo = 1714996800.0 + 3600.0 * k + 10.0 * i;
                t->Anyade_Punt(p);
            }
            tracks.Inserta(t);
        }
        return true;
    }
};

TEST_F(CmdMovilTest, ModesTrackLogSegmentsAndCounters) {
    TConfig& cfg = *Config();
    TDatosMovilMovingMap* m = Movil_Activo();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->trackLog, nullptr);
    const TEstadoVisto plano{0, 0, 1, 1};
    Corre({
        // 216 twice returns the centring to 0; once from 2 it sets 3.
        {"center 3 from 0", 216, "", -1, [&] { cfg.CenterMode_MovingMap = 0; }, TEstadoVisto{1, 0, 1, 1},
         [&] { EXPECT_EQ(cfg.CenterMode_MovingMap.GetValor(), 3); }},
        {"center 3 again", 216, "", -1, [] {}, TEstadoVisto{1, 1, 1, 1},
         [&] { EXPECT_EQ(cfg.CenterMode_MovingMap.GetValor(), 0); }},
        {"center 3 from 2", 216, "", -1, [&] { cfg.CenterMode_MovingMap = 2; }, TEstadoVisto{1, 0, 1, 1},
         [&] { EXPECT_EQ(cfg.CenterMode_MovingMap.GetValor(), 3); }},
        {"map change 2 from 1", 231, "", -1, [&] { cfg.CambioMapa_MovingMap = 1; }, TEstadoVisto{1, 0, 1, 1},
         [&] { EXPECT_EQ(cfg.CambioMapa_MovingMap.GetValor(), 2); }},
        // 202: "0" switches the log off, "-1" toggles.
        {"track log 0", 202, "0", -1, [&] { cfg.GravarTrack_MovingMap = true; }, TEstadoVisto{1, 1, 1, 1},
         [&] { EXPECT_FALSE(cfg.GravarTrack_MovingMap.GetValor()); }},
        {"track log -1", 202, "-1", -1, [] {}, TEstadoVisto{1, 0, 1, 1},
         [&] { EXPECT_TRUE(cfg.GravarTrack_MovingMap.GetValor()); }},
        // 210 on a segment without its own record makes one with style 1; 9 gives 10, then 1.
        {"style, no segment record", 210, "", -1, [] {}, plano,
         [&] { EXPECT_EQ(Estilo_Ultimo_Tramo(*m), 1); }},
        {"style 9", 210, "", -1, [&] { m->trackLog->Puntos[0].tramo->estilo = 9; }, plano,
         [&] { EXPECT_EQ(Estilo_Ultimo_Tramo(*m), 10); }},
        {"style 10", 210, "", -1, [] {}, plano, [&] { EXPECT_EQ(Estilo_Ultimo_Tramo(*m), 1); }},
        {"new segment", 203, "", -1, [] {}, plano,
         [&] {
             const int ultimo = m->trackLog->Puntos.Num_Elem() - 1;
             EXPECT_EQ(m->trackLog->Inicio_Tramo(ultimo), ultimo);
         }},
        // 2466 resets everything but the totals and the kept-free counter.
        {"reset everything", 2466, "", -1,
         [&] {
             for (TContadorMovil& c : m->tripCounters) c.value = 7;
         },
         plano,
         [&] {
             for (int k = 0; k < kNumContadores; ++k)
                 EXPECT_EQ(m->tripCounters[k].value, k == 1 || k == 2 || k == 5 ? 7.0f : 0.0f) << k;
         }},
        {"reset total 2", 2515, "", -1, [] {}, plano, [&] { EXPECT_EQ(m->tripCounters[2].value, 0.0f); }},
        {"off course", 2426, "", -1, [&] { m->offCourseCount = 4; }, plano,
         [&] { EXPECT_EQ(m->offCourseCount, -1); }},
        // A threshold that is on goes off without a dialog; off, it asks for the distance.
        {"threshold on", 2516, "", -1, [&] { hub_->fleet.Set_Umbral_Movil(0, 500, true); },
         TEstadoVisto{1, 1, 1, 1},
         [&] {
             float v = 0;
             bool on = true;
             ASSERT_TRUE(hub_->fleet.Get_Umbral_Movil(0, v, on));
             EXPECT_FALSE(on);
             EXPECT_EQ(v, 500.0f);
             EXPECT_TRUE(textos_.empty());
         }},
        {"threshold off", 2516, "", -1, [] {}, TEstadoVisto{1, 0, 1, 1},
         [&] {
             ASSERT_EQ(textos_.size(), 1u);
             EXPECT_EQ(textos_[0].modo, 1);
             EXPECT_EQ(visor_->DlgStat, 23);
         }},
        {"log NMEA", 233, "", -1, [] {}, TEstadoVisto{1, Log_NMEA() ? 1 : 0, 1, 1}, [] {}},
    });
    Ejecuta(233);
    // Display options that only show a setting.
    cfg.Usar_Linea_Proa2 = 1;
    EXPECT_EQ(Estado(222), (TEstadoVisto{1, 1, 1, 1}));
    EXPECT_EQ(Estado(223), (TEstadoVisto{1, 1, 1, 1}));
    EXPECT_EQ(Estado(288), (TEstadoVisto{0, 0, 1, 1}));
    EXPECT_EQ(Ejecuta(222), 0);

    // The destination waypoint's attachments enable their play.
    EXPECT_EQ(Estado(2473).activa, 0);
    TBaliza destino(nullptr);
    ASSERT_TRUE(destino.CreateContenedor());
    destino.GetContenedor(-1)->Anyade_Fichero("voz.wav", nullptr, kAdjuntoSonido);
    m->target = &destino;
    EXPECT_EQ(Estado(2473), (TEstadoVisto{0, 0, 1, 1}));
    EXPECT_EQ(Estado(2472).activa, 1);
    EXPECT_EQ(Ejecuta(2473), 1);
    m->target = nullptr;
}

TEST_F(CmdMovilTest, WithoutAPositionSourceTheMovingMapCommandsAreGreyed) {
    EXPECT_EQ(Estado(202).activa, 0);
    EXPECT_EQ(Estado(203), (TEstadoVisto{0, 0, 1, 0}));
    EXPECT_EQ(Estado(211), (TEstadoVisto{1, Config()->Usar_Anillo_Variable2.GetValor(), 1, 0}));
    EXPECT_EQ(Estado(288).visible, 0);
    // No source: no waypoint at the position.
    TBalizas* b = hub_->Get_Balizas_Actual();
    const int antes = b ? b->Num_Balizas() : 0;
    EXPECT_EQ(Ejecuta(215), 1);
    EXPECT_EQ(b ? b->Num_Balizas() : 0, antes);
}

TEST_F(CmdMovilTest, ReceivingTracksTakesBothAndLeavesNoEmptyTrack) {
    // No transfer object (the host's communications installed one: it is taken out): the command
    // says no receiver answers.
    ServiciosEngine().recibe_tracks = nullptr;
    ServiciosEngine().pregunta_posicion = nullptr;
    EXPECT_EQ(Ejecuta(1001), 1);
    ASSERT_EQ(host_->Cajas().size(), 1u);
    EXPECT_NE(host_->Cajas()[0].find("No GPS found"), std::string::npos);
    EXPECT_EQ(hub_->tracks.Num_Vuelos(), 0);

    ServiciosEngine().recibe_tracks = Dos_Tracks;
    // Shown as the main connection's protocol can receive tracks (and without a protocol).
    TListaProtocolos* l = Protocolos();
    TProtocolo* p = l ? GetProtocoloGPS(*l) : nullptr;
    const int recibe = p ? p->Admite_Recibir_Tracks(nullptr, 0) : 1;
    Corre({
        {"receive tracks", 1001, "", -1, [] {}, TEstadoVisto{0, 0, recibe, 1},
         [&] {
             ASSERT_EQ(hub_->tracks.Num_Vuelos(), 2);
             for (int i = 0; i < 2; ++i) EXPECT_EQ(hub_->tracks.Vuelo(i)->Puntos.Num_Elem(), 3);
             EXPECT_EQ(visor_->Tracks_Vista.Num_Elem(), 0);
         }},
    });
    // The other transfers say the same without their services.
    EXPECT_EQ(Ejecuta(1012), 1);
    EXPECT_EQ(host_->Cajas().size(), 2u);
}

}  // namespace
