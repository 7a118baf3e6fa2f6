// The sound thread over the null sink: volumes by kind, lists, mute, the repeat, the GPS state
// sounds, the engine log, and a destruction in the middle of a list.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "comms/gps/sonidos_gps.h"
#include "engine/hooks/servicios_engine.h"
#include "engine/hooks/servicios_movil.h"
#include "routing/sound/servicios_sonido.h"
#include "routing/sound/thread_pitidos.h"
#include "routing/tests/sonido_prueba.h"

using prueba_sonido::Escribe_WAV;

namespace {

class ThreadPitidos : public SonidoPrueba {
  protected:
    // The file really exists and lasts ms milliseconds, and the null sink logs its name, volume
    // and length, so a test can recognise each request in audio.log.
    TStringNomFitx Wav(const char* nombre, int ms) {
        Escribe_WAV(Ruta(nombre), ms);
        return TStringNomFitx(Ruta(nombre).c_str());
    }
};

// The kind's percentage is applied to the general volume and the fraction dropped: 70 * 75 / 100 =
// 52.5 gives 52, and 90 * 33 / 100 = 29.7 gives 29. An unknown kind such as 7, like
// kWavSinVolumen, takes the general volume whole, so 60 stays 60 although every share is 10.
TEST_F(ThreadPitidos, EachKindTakesItsShareOfTheGeneralVolume) {
    struct Caso {
        int general, voces, alarmas, clicks, tipo, esperado;
    } casos[] = {{70, 100, 100, 75, kWavGeneral, 70}, {70, 100, 100, 75, kWavVoz, 70},
                 {70, 100, 100, 75, kWavClick, 52},   {70, 50, 100, 75, kWavVoz, 35},
                 {90, 100, 33, 75, kWavAlarma, 29},   {60, 10, 10, 10, 7, 60},
                 {60, 10, 10, 10, kWavSinVolumen, 60}};
    for (const Caso& c : casos) {
        Config()->Volumen = c.general;
        Config()->Volumen_Voces = c.voces;
        Config()->Volumen_Alarmas = c.alarmas;
        Config()->Volumen_Clicks = c.clicks;
        EXPECT_EQ(TThreadPitidos::GetVolumenTipo(c.tipo), c.esperado) << c.tipo;
    }
}

TEST_F(ThreadPitidos, AVoiceListAndAClickPlayAtTheirDeviceVolumes) {
    TThreadPitidos t;
    EXPECT_FALSE(t.Arrancado());
    Vector<TStringNomFitx> lista;
    lista.Anyade(Wav("after.wav", 100));
    lista.Anyade(Wav("300.wav", 250));
    t.Ejecuta_WAVs(lista, 0, kWavVoz, 1);
    EXPECT_TRUE(t.Arrancado());
    // Waiting for both voices before asking for the click fixes the order of the log lines checked
    // below.
    ASSERT_EQ(Espera_Audio(2).size(), 2u);
    t.Ejecuta_WAV(Wav("click.wav", 30), 0, kWavClick, 3);
    const std::vector<std::string> a = Espera_Audio(3);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0], "after.wav 0.700 100");
    EXPECT_EQ(a[1], "300.wav 0.700 250");
    EXPECT_EQ(a[2], "click.wav 0.520 30");
    // Hardware volume: the kind no longer changes the device.
    Config()->Volumen_Hardware = true;
    // From here the logged volume is the device's own, 40 / 100 = 0.400, even for an alarm.
    Pon_Volumen_Dispositivo(40);
    t.Ejecuta_WAV(Wav("alarm.wav", 10), 0, kWavAlarma, 3);
    EXPECT_EQ(Espera_Audio(4).back(), "alarm.wav 0.400 10");
    EXPECT_EQ(GetSoundVolume(), 40);
}

TEST_F(ThreadPitidos, MutedRequestsAreNotQueuedAndTheButtonSoundIsNotLogged) {
    TThreadPitidos t;
    SetSoundMute(true);
    EXPECT_TRUE(GetSoundMute());
    EXPECT_EQ(Volumen_Dispositivo(), 0);
    // A muted request returns 1 and still writes its name to the common log, but it doesn't start
    // the thread.
    EXPECT_EQ(t.Ejecuta_WAV(Wav("a.wav", 10), 0, 0, 3), 1);
    Vector<TStringNomFitx> lista;
    lista.Anyade(Wav("b.wav", 10));
    EXPECT_EQ(t.Ejecuta_WAVs(lista, 0, kWavVoz, 3), 1);
    EXPECT_FALSE(t.Arrancado());
    SetSoundMute(false);
    t.Ejecuta_WAV(Wav("soundButton.wav", 10), 0, kWavClick, 3);
    // Exactly one line shows that the two muted requests were dropped, not kept until the sound
    // came back.
    ASSERT_EQ(Espera_Audio(1).size(), 1u);
    const std::vector<std::string> r = Registro();
    EXPECT_NE(std::find(r.begin(), r.end(), "*** Ejecuta_WAV a.wav"), r.end());
    EXPECT_NE(std::find(r.begin(), r.end(), "  >>>>>>> b.wav"), r.end());
    for (const std::string& l : r) EXPECT_EQ(l.find("soundButton"), std::string::npos) << l;
    // The volume setting without hardware volume is only the setting.
    SetSoundVolume(55);
    EXPECT_EQ(Config()->Volumen.GetValor(), 55);
    EXPECT_EQ(GetSoundVolume(), 55);
}

TEST_F(ThreadPitidos, ARepeatedListPlaysEveryTwoSecondsUntilTheVarioStops) {
    TThreadPitidos t;
    t.Ejecuta_WAV(Wav("vario.wav", 50), 1, kWavGeneral, 3);
    // Three logged passes mean two complete rounds of file and pause, 2 * (50 + 2000) = 4100 ms.
    // The injected sleep only adds them to a counter, so the test doesn't really wait that long.
    ASSERT_GE(Espera_Audio(3).size(), 3u);
    // Each pass after the first waited 2000 ms after the 50 ms file.
    EXPECT_GE(prueba_sonido::Dormido().load(), 2u * 2050u);
    EXPECT_TRUE(t.Repitiendo());
    t.PlayVarioStop();
    EXPECT_FALSE(t.Repitiendo());
    // At most the pass under way ends.
    const size_t n = Audio().size();
    // This is real time while the thread's own sleeps are only yields, so a list still repeating
    // would log many passes in it. One extra line is allowed for the pass that was already
    // running, and none in the second window.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LE(Audio().size(), n + 1);
    const size_t m = Audio().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Audio().size(), m);
}

// Languages 1 and 8 take the Spanish files, while 0, 4 and the unset -1 take the English ones.
// State 0 has no file and gives an empty name.
TEST_F(ThreadPitidos, GpsStateSoundsFollowTheLanguageAndMissingOnesAreSkipped) {
    struct Caso {
        int idioma, estado;
        const char* hoja;
    } casos[] = {{1, 1, "posokgps_es.wav"}, {8, 2, "conngps_es.wav"}, {0, 3, "discgps_en.wav"},
                 {-1, 4, "noposgps_en.wav"}, {4, 5, "errorgps_en.wav"}};
    for (const Caso& c : casos) {
        Config()->num_idioma = c.idioma;
        EXPECT_STREQ(TThreadPitidos::Fichero_Estado_GPS(c.estado).nom_fitx_ext(), c.hoja);
    }
    EXPECT_TRUE(TThreadPitidos::Fichero_Estado_GPS(0).IsEmpty());
    ASSERT_TRUE(plat::Crea_Carpeta(Ruta("symbols").c_str()));
    ASSERT_TRUE(plat::Crea_Carpeta(Ruta("symbols/sounds").c_str()));
    Escribe_WAV(Ruta("symbols/sounds/conngps_en.wav"), 20);
    Config()->num_idioma = 0;
    TThreadPitidos t;
    t.Ejecuta_WAV_EstadoGPS(3);  // no such file
    EXPECT_FALSE(t.Arrancado());
    // The time of the last state is recorded even though its file was missing and nothing was
    // played.
    EXPECT_FALSE(t.Hora_Ultimo_EstadoGPS().Es_Nulo());
    t.Ejecuta_WAV_EstadoGPS(2);
    ASSERT_EQ(Espera_Audio(1).size(), 1u);
    EXPECT_EQ(Audio()[0], "conngps_en.wav 0.700 20");
}

// The sink logs a file when it starts, so one line means the thread is inside the first
// minute-long wait. The destructor has to break that wait, drop the other two files and ignore the
// repeat, or it would take minutes.
TEST_F(ThreadPitidos, DestructionInTheMiddleOfAListReturnsAtOnce) {
    plat::Pon_Espera_Audio(nullptr);  // real time: each file lasts a minute
    auto t = std::make_unique<TThreadPitidos>();
    Vector<TStringNomFitx> lista;
    for (const char* n : {"l1.wav", "l2.wav", "l3.wav"}) lista.Anyade(Wav(n, 60000));
    t->Ejecuta_WAVs(lista, 1, kWavVoz, 3);
    ASSERT_EQ(Espera_Audio(1).size(), 1u);
    const auto antes = std::chrono::steady_clock::now();
    t.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::seconds(1));
    EXPECT_EQ(Audio().size(), 1u);
}

TEST_F(ThreadPitidos, TheServicesPutTheThreadBehindTheHooksAndTakeItAway) {
    Instala_Servicios_Sonido(true);
    ASSERT_NE(Thread_Pitidos(), nullptr);
    // While the services are installed the hook has to lead to another object than the recorded
    // sounds, which are the default it returns to at the end.
    EXPECT_NE(&Sonidos_Movil(), static_cast<ISonidosMovil*>(&Sonidos_Grabados()));
    ASSERT_NE(Frases_Guia(), nullptr);
    Vector<TStringNomFitx> frases;
    ASSERT_TRUE(Frases_Guia()->Anyade_Frase(frases, 600));
    EXPECT_STREQ(frases[0].nom_fitx_ext(), "then.wav");
    Sonidos_Movil().Encola_WAVs(frases, kWavVoz, 3);  // no such file: not heard
    Escribe_WAV(Ruta("x.wav"), 10);
    Sonidos_Movil().Ejecuta_WAV(TStringNomFitx(Ruta("x.wav").c_str()), 0, kWavGeneral, 3);
    const std::vector<std::string> a = Espera_Audio(1);
    ASSERT_EQ(a.size(), 1u) << a[0] << "|" << a[1];
    // The engine's close releases the thread; the release then restores the defaults.
    ASSERT_NE(ServiciosEngine().libera_sonidos, nullptr);
    // This hook takes away only the thread. The other hooks stay until Retira_Servicios_Sonido,
    // which therefore has to work with the thread already gone.
    ServiciosEngine().libera_sonidos();
    EXPECT_EQ(Thread_Pitidos(), nullptr);
    Sonido_GPS(kSonidoConectado);  // no thread: nothing, no crash
    Retira_Servicios_Sonido();
    EXPECT_EQ(&Sonidos_Movil(), static_cast<ISonidosMovil*>(&Sonidos_Grabados()));
    EXPECT_EQ(Frases_Guia(), nullptr);
    EXPECT_EQ(ServiciosEngine().libera_sonidos, nullptr);
}

}  // namespace
