// The fleet's field alarms over the recording sound thread (their settings strings, the limit test,
// the sound once per excursion and the shared interval, the depth rule, saving) and the fleet's
// replies to the remote text commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/campos/val_campo.h"
#include "elements/elementos_inicio.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/tests/prueba_engine.h"
#include "geodesy/datums.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/registro.h"
#include "settings/config/config.h"

namespace {

uint64_t tick_prueba = 1000000;
uint64_t Tick() {
    return tick_prueba;
}

class AlarmasFlota : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        // The settings file and registry in the case's own folder.
        programa = plat::Carpeta_Programa();
        TStringNomFitx::Set_this_Path_Exe(Ruta("Zelnor").c_str());
        plat::Registro_Set_Fichero(Ruta("registry.dat").c_str());
        plat::Set_Fuente_Tick(&Tick);
        Crea_Config();
        Config()->Inicializa();
        Carga_Datums_Prueba();
        Elementos_Inicia();
        raiz = std::make_unique<TElementoGPS>(TOG_Visor, nullptr);
        hub = std::make_unique<TDatos_QuorvGPS_Pocket>(raiz.get());
        Sonidos_Grabados().Borra();
        Tick_Sonido_Alarmas() = 0;
        campana = Ruta("bell.wav");
        Escribe(campana, "RIFF");
    }
    void TearDown() override {
        hub.reset();
        raiz.reset();
        Elementos_Libera();
        Libera_Config();
        plat::Set_Fuente_Tick(nullptr);
        plat::Registro_Set_Fichero("");
        Restaura_Carpeta_Exe(programa);
        CarpetaPrueba::TearDown();
    }
    // A speed-like value checked with sound, metric.
    bool Comprueba(int campo, double v) {
        TValCampo valor;
        valor.SetDouble(v);
        hub->fleet.Comprueba_Alarma(campo, valor, true, true);
        return valor.alarma;
    }
    static void Escribe_Alarma(const char* clave, const char* texto) {
        Config()->WritePrivateProfileString2("Alarms", clave, texto);
    }
    static DString Lee_Alarma(const char* clave) {
        DString t;
        Config()->GetPrivateProfileString2(t, "Alarms", clave);
        return t;
    }
    size_t Sonidos() { return Sonidos_Grabados().Pedidos().size(); }
    std::unique_ptr<TElementoGPS> raiz;
    std::unique_ptr<TDatos_QuorvGPS_Pocket> hub;
    std::string campana;
    std::string programa;
};

TEST_F(AlarmasFlota, SettingsStringsOfFiveSevenAndEightWords) {
    Escribe_Alarma("21", "1,1,120,0,0");
    Escribe_Alarma("41", "1,0,0,1,-5.5,1,bell.wav");
    Escribe_Alarma("300", "1,1,1000,1,10,1,a,b.wav,12");
    Escribe_Alarma("62", "1,1");
    Config()->Activated_Alarms = DString("21,,41,300,62,");
    TControlFlota& f = hub->fleet;
    ASSERT_EQ(f.Busca_Alarma(99), nullptr);
    ASSERT_EQ(f.alarms.Num_Elem(), 4);
    const TAlarmaCampo* a = f.Busca_Alarma(21);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->aboveOn);
    EXPECT_EQ(a->limitHigh, 120);
    EXPECT_FALSE(a->belowOn);
    EXPECT_FALSE(a->soundOn);
    const TAlarmaCampo* b = f.Busca_Alarma(41);
    EXPECT_TRUE(b->belowOn);
    EXPECT_EQ(b->limitLow, -5.5);
    EXPECT_TRUE(b->soundOn);
    EXPECT_STREQ(b->soundFile.nom_total(), "bell.wav");
    EXPECT_EQ(b->repeatSeconds, 5);
    // A file name holding a comma keeps it; the last word is the interval.
    const TAlarmaCampo* c = f.Busca_Alarma(300);
    EXPECT_STREQ(c->soundFile.nom_total(), "a,b.wav");
    EXPECT_EQ(c->repeatSeconds, 12);
    // A string too short leaves the defaults.
    const TAlarmaCampo* d = f.Busca_Alarma(62);
    EXPECT_FALSE(d->aboveOn || d->belowOn || d->soundOn);

    TAlarmaCampo e;
    e.Set_Campo(21);
    EXPECT_FALSE(e.Dispara(120));
    EXPECT_TRUE(e.Dispara(120.5));

    // Saving writes every alarm, drops the one without a direction from the list and keeps its string.
    f.Alarma_Campo(300)->soundFile.Set_nom_total("x.wav");
    f.Guarda_Alarmas();
    EXPECT_STREQ(static_cast<DString>(Config()->Activated_Alarms).c_str(), "21,41,300,");
    EXPECT_STREQ(Lee_Alarma("62").c_str(), "1,0,0.00000000,0,0.00000000,0,,0");
    EXPECT_STREQ(Lee_Alarma("300").c_str(), "1,1,1000.00000000,1,10.00000000,1,x.wav,12");
    f.Carga_Alarmas();
    EXPECT_EQ(f.alarms.Num_Elem(), 3);
    EXPECT_STREQ(f.Busca_Alarma(300)->soundFile.nom_total(), "x.wav");
}

TEST_F(AlarmasFlota, ASingleSoundPlaysOncePerExcursionAndAlarmsShareTheInterval) {
    TControlFlota& f = hub->fleet;
    TAlarmaCampo* a = f.Alarma_Campo(21);
    a->aboveOn = a->soundOn = 1;
    a->limitHigh = 30;
    a->soundFile.Set_nom_total(campana.c_str());
    a->repeatSeconds = 0;
    EXPECT_FALSE(Comprueba(21, 29));
    EXPECT_EQ(Sonidos(), 0u);
    EXPECT_TRUE(Comprueba(21, 31));
    EXPECT_EQ(Sonidos(), 1u);
    EXPECT_EQ(a->repeatSeconds, -1);
    tick_prueba += 60000;
    EXPECT_TRUE(Comprueba(21, 32));
    EXPECT_EQ(Sonidos(), 1u);  // still the same excursion
    EXPECT_FALSE(Comprueba(21, 20));
    EXPECT_EQ(a->repeatSeconds, 0);
    EXPECT_TRUE(Comprueba(21, 40));
    EXPECT_EQ(Sonidos(), 2u);
    EXPECT_STREQ(Sonidos_Grabados().Pedidos()[1].ficheros[0].c_str(), campana.c_str());

    // A repeating alarm waits its own interval after the last sound of any alarm.
    TAlarmaCampo* b = f.Alarma_Campo(41);
    b->belowOn = b->soundOn = 1;
    b->limitLow = 0;
    b->soundFile.Set_nom_total(campana.c_str());
    b->repeatSeconds = 10;
    tick_prueba += 4000;
    EXPECT_TRUE(Comprueba(41, -1));
    EXPECT_EQ(Sonidos(), 2u);
    tick_prueba += 6001;
    EXPECT_TRUE(Comprueba(41, -1));
    EXPECT_EQ(Sonidos(), 3u);
    tick_prueba += 9000;
    EXPECT_TRUE(Comprueba(41, -1));
    EXPECT_EQ(Sonidos(), 3u);
    tick_prueba += 1001;
    EXPECT_TRUE(Comprueba(41, -1));
    EXPECT_EQ(Sonidos(), 4u);
    EXPECT_EQ(b->repeatSeconds, 10);

    // A missing file silences the alarm; the value is still marked.
    b->soundFile.Set_nom_total(Ruta("none.wav").c_str());
    tick_prueba += 20000;
    EXPECT_TRUE(Comprueba(41, -1));
    EXPECT_EQ(Sonidos(), 4u);
}

TEST_F(AlarmasFlota, DepthAlarmsBelowTheDraughtAndTheFleetMarksWhatItShows) {
    TControlFlota& f = hub->fleet;
    Config()->CaladoBarco = 2.5f;
    TAlarmaCampo* a = f.Alarma_Campo(385);
    EXPECT_FALSE(a->aboveOn || a->belowOn);
    EXPECT_TRUE(Comprueba(385, 2.0));
    EXPECT_FALSE(Comprueba(385, 3.0));
    EXPECT_FALSE(Comprueba(21, 3.0));  // no alarm for the field
    // A depth that is not available is no depth below the draught.
    TValCampo nada;
    nada.SetString("--");
    f.Comprueba_Alarma(385, nada, true, true);
    EXPECT_FALSE(nada.alarma);

    // The current mobile's speed above 5 m/s: marked by the fleet's own value without a sound, and
    // sounded by the check of every alarm.
    TDatosMovilMovingMap* m = f.Movil_Actual();
    ASSERT_NE(m, nullptr);
    m->hasPosition = 1;
    m->lastFix.estado_datos = 1;
    m->lastFix.valido = true;
    m->speed = 8;
    TAlarmaCampo* v = f.Alarma_Campo(21);
    v->aboveOn = v->soundOn = 1;
    v->limitHigh = 5;
    v->soundFile.Set_nom_total(campana.c_str());
    TValCampo valor;
    TParamsRetValCampo p;
    ASSERT_TRUE(f.Retorna_Val_Campo_Global2(21, valor, p));
    EXPECT_TRUE(valor.alarma);
    EXPECT_EQ(Sonidos(), 0u);
    f.Comprueba_Alarmas();
    EXPECT_EQ(Sonidos(), 1u);
    m->speed = 4;
    TValCampo lento;
    ASSERT_TRUE(f.Retorna_Val_Campo_Global2(21, lento, p));
    EXPECT_FALSE(lento.alarma);
}

TEST_F(AlarmasFlota, FleetRepliesWithFourMobiles) {
    TControlFlota& f = hub->fleet;
    while (f.Num_Moviles() < 4) f.Anyade_Movil_Remoto(1, DString("R") << f.Num_Moviles());
    ASSERT_EQ(f.Num_Moviles(), 4);
    DString r("old");
    f.Respuesta_Comando("2", r);
    EXPECT_STREQ(r.c_str(), "4");
    f.Respuesta_Comando("3,7", r);
    EXPECT_STREQ(r.c_str(), "Error:No existe el movil");
    f.Respuesta_Comando("8", r);
    EXPECT_STREQ(r.c_str(), std::to_string(f.Estado_Fuente()).c_str());
    f.Respuesta_Comando("5,1", r);
    EXPECT_STREQ(r.c_str(), "Error: command unknown:5,1");
}

}  // namespace
