// The replay mobile and the track animator over a hub of their own: the play speed, the replay
// mobiles the fleet makes, finds and drops, their names and symbols, and the animator's ticks (the
// clock, the fix, the simulated port's sentence, the loop and the end, the viewer's callback).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "comms/gps/puerto_com.h"
#include "elements/contenedor/contenedor.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/movil/movil_play_track.h"
#include "engine/tests/prueba_engine.h"
#include "engine/tests/prueba_hub.h"
#include "platform/files.h"
#include "settings/config/config.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

namespace {

constexpr double kInicio = 1714989600.0;  // 2024-05-06 10:00:00 UTC

// What the simulated port holds now (emptied by the read).
std::string Texto_Puerto() {
    TRscombase p;
    if (!p.Abre_Puerto(kPuertoTexto, false)) return "";
    std::string s;
    p.Lee(1, s, 4096, false);
    return s;
}

class Animador : public HubPrueba {
  protected:
    void SetUp() override {
        HubPrueba::SetUp();
        // The settings object first: the fleet reads it when the hub makes the default mobile. Its
        // file lies in a program folder of the case's own.
        hub.reset();
        programa_ = plat::Carpeta_Programa();
        TStringNomFitx::Set_this_Path_Exe(Ruta("Zelnor").c_str());
        Crea_Config();
        Config()->Inicializa();
        // The settings' first port is the simulation port; the cases choose.
        Config()->Puertos.Puerto(0).puerto = kPuertoNinguno;
        hub = std::make_unique<TDatos_QuorvGPS_Pocket>(raiz.get());
        TRscombase::Borra_Texto_Virtual();
    }
    void TearDown() override {
        TRscombase::Borra_Texto_Virtual();
        HubPrueba::TearDown();
        Libera_Config();
        Restaura_Carpeta_Exe(programa_);
    }
    // A track of n points 10 s apart going east, admitted into the hub.
    TVolGPS* Track(int n, const char* nombre, double lat = 41.0) {
        auto* t = new TVolGPS(nullptr);
        t->nombre.Set_nom_total(Ruta(std::string(nombre) + ".trk").c_str());
        for (int i = 0; i < n; ++i) {
            auto* p = new TPuntVol();
            p->coord = En(2.0 + 0.001 * i, lat);
            p->coord.altura = 100.0f + i;
            p->tiempo = kInicio + 10.0 * i;
            t->Anyade_Punt(p);
        }
        t->Recalculate(0, false);
        EXPECT_TRUE(hub->Anyade_Objeto(t));
        return t;
    }
    void Puerto_Simulacion() { Config()->Puertos.Puerto(0).puerto = TControlFlota::kPuertoSimulacion; }
    // The animation started as the view starts it: flags cleared, mobiles prepared, the clock at
    // the element's start.
    TDatosMovilMovingMap* Empieza(TTrackRutaBase* t, bool todos) {
        hub->animElement = t;
        hub->animPaused = hub->animRewind = hub->animFast = 0;
        TDatosMovilMovingMap* m = hub->Prepara_Reproduccion(todos);
        t->Tiempo_Inicio(hub->animClock);
        return m;
    }
    double Reloj() const { return hub->animClock.Segundos1970() - kInicio; }
    TControlFlota& F() { return hub->fleet; }
    std::string programa_;
};

TEST_F(Animador, ThePlaySpeedFollowsTheSettingTheScaleAndTheFlags) {
    struct Caso {
        float velocidad, escala;
        uint8_t pausa, atras, rapido;
        float esperado;
    } casos[] = {
        {2.0f, 0.5f, 0, 0, 0, 4.0f},   {2.0f, 0.5f, 0, 0, 1, 80.0f}, {2.0f, 0.5f, 0, 1, 0, -80.0f},
        {2.0f, 0.5f, 0, 1, 1, -80.0f}, {2.0f, 0.5f, 1, 1, 1, 0.0f},  {1.0f, 1.0f, 0, 0, 0, 1.0f},
    };
    for (const Caso& c : casos) {
        Config()->Velocidad = c.velocidad;
        hub->animTimeScale = c.escala;
        hub->animPaused = c.pausa;
        hub->animRewind = c.atras;
        hub->animFast = c.rapido;
        EXPECT_FLOAT_EQ(Velocidad_Animador(*hub), c.esperado)
            << c.velocidad << " " << int(c.pausa) << int(c.atras) << int(c.rapido);
    }
}

TEST_F(Animador, AReplayMobileIsNamedAfterItsTrackAndTakesItsSymbol) {
    TVolGPS* t = Track(3, "Ride");
    TDatosMovilMovingMapPlayTrack m(hub.get(), &F(), t);
    EXPECT_EQ(m.sourceKind, 3);
    EXPECT_EQ(m.Track_Reproducido(), t);
    DString n, nombre_track;
    t->Nom__Elemento(nombre_track);
    m.Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), nombre_track.c_str());
    t->Descripcion = "Sunday ride";
    m.Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "Sunday ride");
    m.Nombre_Movil(n);
    EXPECT_STREQ(n.c_str(), "Sunday ride");
    // Without a track: "Animation", and the base's "Sim" as the mobile's name.
    TDatosMovilMovingMapPlayTrack sin(hub.get(), &F(), nullptr);
    sin.Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "Animation");
    sin.Nombre_Movil(n);
    EXPECT_STREQ(n.c_str(), "Sim");
    // The replay's symbol setting, unless the track names its own.
    Config()->Nom_Bitmap_MovingMapAnim = "anim.bmp";
    EXPECT_STREQ(m.Nom_Bitmap().c_str(), "anim.bmp");
    t->Icono = TStringNomFitx("bike.bmp");
    EXPECT_STREQ(m.Nom_Bitmap().c_str(), "bike.bmp");
    // The play position is the replay clock, and a restart moves it.
    TTempsUTC r;
    r.Set_Segundos1970(kInicio + 12.0);
    m.lastEventElement = t;
    m.Reinicia_Reproduccion(r);
    EXPECT_DOUBLE_EQ(m.Posicion_Reproduccion().Segundos1970(), kInicio + 12.0);
    EXPECT_EQ(m.lastEventElement, nullptr);
}

TEST_F(Animador, TheFleetMakesFindsAndDropsReplayMobiles) {
    TVolGPS* a = Track(3, "a");
    TVolGPS* b = Track(3, "b");
    // Without the simulation port the simulation sits at index 1, beside the own mobile.
    TDatosMovilMovingMap* s = F().Activa_Simulacion(a);
    ASSERT_EQ(F().Num_Moviles(), 2);
    EXPECT_EQ(F().Movil(1), s);
    EXPECT_EQ(s->Track_Reproducido(), a);
    EXPECT_EQ(s->sourceIndex, 1);
    EXPECT_TRUE(s->hasPosition);
    EXPECT_EQ(F().Movil_Actual(), s);
    // Again with another track: the same mobile replays it.
    EXPECT_EQ(F().Activa_Simulacion(b), s);
    EXPECT_EQ(s->Track_Reproducido(), b);
    // One replay mobile per track, found again on a second start.
    TDatosMovilMovingMap* ra = F().Activa_Reproduccion(a, true);
    EXPECT_NE(ra, s);
    EXPECT_EQ(F().Activa_Reproduccion(a, false), ra);
    EXPECT_EQ(F().Num_Moviles(), 3);
    EXPECT_EQ(F().Movil_Actual(), ra);
    // Stopping every replay deactivates them; the own mobile stays.
    F().Para_Reproducciones();
    EXPECT_FALSE(s->hasPosition);
    EXPECT_FALSE(ra->hasPosition);
    EXPECT_EQ(F().selectedSource, -1);
    // Deleting a replayed track removes its mobile at once.
    F().Elemento_Borrado(a);
    EXPECT_EQ(F().Num_Moviles(), 2);
    for (int i = 0; i < F().Num_Moviles(); ++i) EXPECT_NE(F().Movil(i)->Track_Reproducido(), a);
}

TEST_F(Animador, UnderTheSimulationPortTheDefaultMobileReplays) {
    Puerto_Simulacion();
    F().Vacia();
    ASSERT_EQ(F().Num_Moviles(), 1);
    auto* defecto = dynamic_cast<TDatosMovilMovingMapPlayTrack*>(F().Movil(0));
    ASSERT_NE(defecto, nullptr);
    EXPECT_EQ(defecto->replayTrack, nullptr);
    TVolGPS* t = Track(3, "a");
    EXPECT_EQ(F().Activa_Simulacion(t), defecto);
    EXPECT_EQ(F().Num_Moviles(), 1);
    EXPECT_EQ(defecto->replayTrack, t);
    EXPECT_EQ(F().selectedSource, 0);
}

TEST_F(Animador, ATickAdvancesTheClockAndHandsOverTheTracksFix) {
    Config()->Velocidad = 4.0f;
    TVolGPS* t = Track(4, "a");
    TDatosMovilMovingMap* m = Empieza(t, false);
    ASSERT_NE(m, nullptr);
    bool repinta = false, entrega = false;
    TDatosGPSActual f;
    ASSERT_TRUE(hub->Ev_Timer_Animador(m, 250, repinta, f, entrega));
    EXPECT_DOUBLE_EQ(Reloj(), 1.0);
    EXPECT_TRUE(entrega);
    EXPECT_TRUE(repinta);
    EXPECT_TRUE(f.valido);
    EXPECT_TRUE(f.simulado);
    EXPECT_DOUBLE_EQ(f.hora.Segundos1970(), kInicio + 1.0);
    EXPECT_NEAR(f.punto.Lon_Grados(), 2.0001, 1e-6);
    EXPECT_NEAR(f.punto.Lat_Grados(), 41.0, 1e-6);
    EXPECT_NEAR(f.punto.altura, 100.1f, 1e-4);
    // Due east: a compass bearing of a quarter turn (on the grid of the track's distances), at the
    // track's speed.
    EXPECT_NEAR(f.rumbo, M_PI / 2, 0.02);
    EXPECT_NEAR(f.velocidad, 8.4, 0.1);
    EXPECT_FLOAT_EQ(m->speed, f.velocidad);
    // Paused: nothing moves and nothing is handed over.
    hub->animPaused = 1;
    EXPECT_FALSE(hub->Ev_Timer_Animador(m, 250, repinta, f, entrega));
    EXPECT_FALSE(entrega);
    EXPECT_DOUBLE_EQ(Reloj(), 1.0);
    // Backwards, fast: 20 times the speed the other way.
    hub->animPaused = 0;
    hub->animRewind = 1;
    Config()->Velocidad = 1.0f;
    EXPECT_TRUE(hub->Ev_Timer_Animador(m, 50, repinta, f, entrega));
    EXPECT_NEAR(Reloj(), 0.0, 1e-6);
}

TEST_F(Animador, UnderTheSimulationPortEachTickPublishesOneSentenceAndDeliversNone) {
    Puerto_Simulacion();
    F().Vacia();
    TVolGPS* a = Track(3, "a");
    TVolGPS* b = Track(3, "b", 41.5);
    TDatosMovilMovingMap* ma = Empieza(a, true);
    TDatosMovilMovingMap* mb = F().Activa_Reproduccion(b, false);
    for (TDatosMovilMovingMap* m : {ma, mb}) {
        bool repinta = false, entrega = false;
        TDatosGPSActual f;
        EXPECT_TRUE(hub->Ev_Timer_Animador(m, 1000, repinta, f, entrega));
        EXPECT_FALSE(entrega);
        EXPECT_FALSE(repinta);
        const std::string s = Texto_Puerto();
        EXPECT_EQ(s.rfind("$GPGGA,", 0), 0u) << s;
        EXPECT_EQ(s.find("$", 1), std::string::npos) << s;
        EXPECT_NE(s.find(m == ma ? ",4100.0000,N," : ",4130.0000,N,"), std::string::npos) << s;
    }
    // The step of the view: the own mobile's intake gets nothing.
    const TPuntVol antes = ma->UltimoV();
    bool repinta = false;
    EXPECT_TRUE(hub->Paso_Animador(250, repinta));
    EXPECT_DOUBLE_EQ(ma->UltimoV().tiempo, antes.tiempo);
    EXPECT_FALSE(Texto_Puerto().empty());
}

TEST_F(Animador, ATrackLoopsAndRestartsNavigationOnlyFromThreePoints) {
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        TVolGPS* t = Track(n, n == 2 ? "dos" : "tres");
        TDatosMovilMovingMap* m = Empieza(t, false);
        m->Reset_Navegacion();
        m->route = nullptr;
        const double fin = 10.0 * (n - 1);
        bool repinta = false, entrega = false;
        TDatosGPSActual f;
        for (int i = 0; i < 1000 && Reloj() < fin; ++i)
            ASSERT_TRUE(hub->Ev_Timer_Animador(m, 500, repinta, f, entrega));
        EXPECT_DOUBLE_EQ(Reloj(), fin);
        // At the end the clock is not yet past it; the next tick starts again.
        EXPECT_TRUE(hub->Ev_Timer_Animador(m, 500, repinta, f, entrega));
        EXPECT_DOUBLE_EQ(Reloj(), 0.0);
        EXPECT_EQ(m->route, n > 2 ? t : nullptr);
        F().Elemento_Borrado(t);
    }
}

TEST_F(Animador, ARouteEndsWithARepaintAndAMobileWithoutTrackStopsEveryReplay) {
    auto* r = new TRuta(nullptr);
    ASSERT_TRUE(hub->Anyade_Objeto(r));
    r->Anyade_Punto(En(2.0, 41.0), "A");
    r->Anyade_Punto(En(2.01, 41.0), "B");
    r->GetBaliza(0)->tiempo = kInicio;
    r->GetBaliza(1)->tiempo = kInicio + 2.0;
    TDatosMovilMovingMap* m = Empieza(r, false);
    bool repinta = false, entrega = false;
    TDatosGPSActual f;
    EXPECT_TRUE(hub->Ev_Timer_Animador(m, 2000, repinta, f, entrega));
    EXPECT_FALSE(repinta);
    EXPECT_FALSE(hub->Ev_Timer_Animador(m, 100, repinta, f, entrega));
    EXPECT_TRUE(repinta);

    // The replayed element gone: the tick stops every replay.
    TVolGPS* t = Track(3, "a");
    TDatosMovilMovingMap* otra = F().Activa_Reproduccion(t, false);
    auto* sin = dynamic_cast<TDatosMovilMovingMapPlayTrack*>(m);
    ASSERT_NE(sin, nullptr);
    sin->replayTrack = nullptr;
    hub->animPaused = 0;
    EXPECT_FALSE(hub->Ev_Timer_Animador(m, 100, repinta, f, entrega));
    EXPECT_FALSE(otra->hasPosition);
    EXPECT_FALSE(m->hasPosition);
    EXPECT_EQ(F().selectedSource, -1);
}

TEST_F(Animador, TheViewerHearsOfEachNewEventAndSpeedOfAMobileItDoesNotFollow) {
    TVolGPS* seguido = Track(5, "seguido");
    TVolGPS* t = Track(5, "otro", 41.5);
    // Points 1 and 3 carry attachments: the events.
    t->Puntos[1].Set_Nota("", "bridge");
    t->Puntos[3].Set_Nota("", "fountain");
    std::vector<TEventoAnimacion> vistos;
    hub->animCallback = &Anota_Evento_Animacion;
    hub->animContexto = &vistos;
    TDatosMovilMovingMap* actual = Empieza(seguido, true);
    TDatosMovilMovingMap* m = nullptr;
    for (int i = 0; i < F().Num_Moviles(); ++i)
        if (F().Movil(i)->Track_Reproducido() == t) m = F().Movil(i);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(actual, m);
    EXPECT_EQ(F().Movil_Actual(), actual);
    bool repinta = false, entrega = false;
    TDatosGPSActual f;
    // 1 s a tick over the whole track: the events at 11 s and 31 s, nothing for the plain points.
    for (int i = 0; i < 40; ++i) hub->Ev_Timer_Animador(m, 1000, repinta, f, entrega);
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_EQ(vistos[0].evento, t->Puntos[1].contenedor);
    EXPECT_EQ(vistos[1].evento, t->Puntos[3].contenedor);
    EXPECT_FLOAT_EQ(vistos[1].velocidad, 1.0f);
    // A speed change below 0.1 is not told; one of 0.1 or more is, with the same event.
    Config()->Velocidad = 1.05f;
    hub->Ev_Timer_Animador(m, 0, repinta, f, entrega);
    EXPECT_EQ(vistos.size(), 2u);
    Config()->Velocidad = 2.0f;
    hub->Ev_Timer_Animador(m, 0, repinta, f, entrega);
    ASSERT_EQ(vistos.size(), 3u);
    EXPECT_EQ(vistos[2].evento, t->Puntos[3].contenedor);
    EXPECT_FLOAT_EQ(vistos[2].velocidad, 2.0f);
    // The followed mobile never calls back.
    hub->animClock.Set_Segundos1970(kInicio);
    for (int i = 0; i < 40; ++i) hub->Ev_Timer_Animador(actual, 1000, repinta, f, entrega);
    EXPECT_EQ(vistos.size(), 3u);
}

}  // namespace
