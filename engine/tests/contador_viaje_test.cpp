// The trip counters: the climb rule, the speed and vehicle filters, counting down, what a reset and
// a new log keep, and what survives a restart through the settings.
#include <gtest/gtest.h>

#include "engine/movil/movil_moving_map.h"
#include "settings/config/config.h"

namespace {

// The nine counters of a mobile, as the intake feeds them.
struct TContadoresViaje {
    void Carga_Contadores(bool keep) {
        for (int i = 0; i < kNumContadores; ++i) c[i].Carga_Contador(i, keep);
    }
    void Guarda_Contadores() {
        for (auto& x : c) x.Guarda_Contador(false);
    }
    void Suma_Paso(float d, float s, float v) {
        for (auto& x : c) x.Suma_Paso(d, s, v);
    }
    TContadorMovil& operator[](int i) { return c[i]; }
    TContadorMovil c[kNumContadores];
};

class Contadores : public ::testing::Test {
  protected:
    void SetUp() override { c = Crea_Config(); }
    void TearDown() override { Libera_Config(); }
    TConfig* c = nullptr;
};

TEST_F(Contadores, ClimbsCountOnlyPastTheMinimumInARow) {
    TContadoresViaje t;
    t.Carga_Contadores(false);
    // Steps of 2 m: committed once more than 5 m have been collected.
    for (int i = 0; i < 2; ++i) t.Suma_Paso(10, 2, 0);  // below the moving speed: climbs still count
    EXPECT_FLOAT_EQ(t[kContadorAscenso].value, 0);
    EXPECT_FLOAT_EQ(t[kContadorAscenso].Valor(), 4);
    t.Suma_Paso(10, 2, 0);
    EXPECT_FLOAT_EQ(t[kContadorAscenso].value, 6);
    EXPECT_FLOAT_EQ(t[kContadorAscenso].Valor(), 6);
    // A single drop of more than 5 m throws the collected climb away and counts as descent.
    t.Suma_Paso(10, 2, 0);
    t.Suma_Paso(10, 2, 0);
    t.Suma_Paso(10, -6, 0);
    t.Suma_Paso(10, 2, 0);
    t.Suma_Paso(10, 2, 0);
    EXPECT_FLOAT_EQ(t[kContadorAscenso].value, 6);
    EXPECT_FLOAT_EQ(t[kContadorDescenso].value, 6);
    // Nothing of this moved the odometers: every step was below "MinSpeed_Moving".
    EXPECT_FLOAT_EQ(t[kContadorParcial].value, 0);
    EXPECT_FLOAT_EQ(t[kContadorTotal].total, 0);
}

TEST_F(Contadores, OdometersCountTheStepWithItsClimb) {
    TContadoresViaje t;
    t.Carga_Contadores(false);
    t.Suma_Paso(30, 40, 2.0f);
    EXPECT_FLOAT_EQ(t[kContadorParcial].value, 50);
    EXPECT_FLOAT_EQ(t[kContadorTotal].value, 50);
    EXPECT_FLOAT_EQ(t[kContadorTotalB].value, 50);
    EXPECT_FLOAT_EQ(t[kContadorVelocidadMedia].value, 50);
    EXPECT_FALSE(t[kContadorParcial].start.Es_Nulo());
}

TEST_F(Contadores, CarbonDioxideOnlyForVehiclesThatBurnFuel) {
    struct Caso {
        const char* vehiculo;
        float kg;
    };
    for (const Caso& k :
         {Caso{"0,0,0,0,0,0,0,0", 0}, Caso{"1,1,1,1,1,1,1,1", 0}, Caso{"2,2,2,2,2,2,2,2", 2.18f}}) {
        SCOPED_TRACE(k.vehiculo);
        c->Vehicle_Type.SetValorStr(k.vehiculo, true);
        TContadoresViaje t;
        t.Carga_Contadores(false);
        t.Suma_Paso(20000, 0, 20);
        EXPECT_NEAR(t[kContadorCO2].value, k.kg, 1e-4);
        EXPECT_NEAR(t[kContadorCO2Parcial].value, k.kg, 1e-4);
        // Past 1 kg of change (in whole kilograms) the CO2 counters reach their settings at once.
        EXPECT_NEAR(c->Counter_CO2.GetValor(), k.kg, 1e-4);
    }
}

TEST_F(Contadores, CountingDownFromAPreset) {
    TContadoresViaje t;
    t.Carga_Contadores(false);
    t[kContadorParcial].value = 1000;
    t[kContadorParcial].countDown = 1;
    t.Suma_Paso(600, 0, 5);
    EXPECT_FLOAT_EQ(t[kContadorParcial].Valor(), 400);
    EXPECT_FLOAT_EQ(t[kContadorParcial].total, 600);
}

// The totals carry on through a new log; the trip kinds start at 0 and their settings are cleared;
// with keep every value comes back.
TEST_F(Contadores, WhatANewLogAndARestartKeep) {
    c->Append_Odometro_Parcial = 123.0f;
    c->Total_Odometer = 5000.0f;
    c->Append_Odometro_Ascenso = 7.0f;
    c->Append_Odometro_VelocidadMedia_dist = 900.0f;
    c->Append_Odometro_VelocidadMedia_start = TDifTemps(600);
    {
        TContadoresViaje t;
        t.Carga_Contadores(true);
        EXPECT_FLOAT_EQ(t[kContadorParcial].value, 123);
        EXPECT_FLOAT_EQ(t[kContadorTotal].value, 5000);
        EXPECT_FLOAT_EQ(t[kContadorAscenso].value, 7);
        EXPECT_FLOAT_EQ(t[kContadorVelocidadMedia].total, 900);
    }
    TContadoresViaje t;
    t.Carga_Contadores(false);
    EXPECT_FLOAT_EQ(t[kContadorParcial].value, 0);
    EXPECT_FLOAT_EQ(t[kContadorTotal].value, 5000);
    EXPECT_FLOAT_EQ(c->Append_Odometro_Parcial.GetValor(), 0);
    EXPECT_FLOAT_EQ(c->Append_Odometro_Ascenso.GetValor(), 0);
    EXPECT_FLOAT_EQ(c->Append_Odometro_VelocidadMedia_dist.GetValor(), 0);
    EXPECT_DOUBLE_EQ(static_cast<TDifTemps>(c->Append_Odometro_VelocidadMedia_start).segundos, 0);
    EXPECT_FLOAT_EQ(c->Total_Odometer.GetValor(), 5000);
    // The partial odometer's value reaches its setting every 5,000 m of change, and on a save.
    t.Suma_Paso(5001, 0, 10);
    EXPECT_FLOAT_EQ(c->Append_Odometro_Parcial.GetValor(), 5001);
    t.Suma_Paso(100, 0, 10);
    EXPECT_FLOAT_EQ(c->Append_Odometro_Parcial.GetValor(), 5001);
    t.Guarda_Contadores();
    EXPECT_FLOAT_EQ(c->Append_Odometro_Parcial.GetValor(), 5101);
    EXPECT_FLOAT_EQ(c->Total_Odometer.GetValor(), 10101);
    // A reset clears the value and its setting, never another counter.
    t[kContadorParcial].Reset_Contador();
    EXPECT_FLOAT_EQ(t[kContadorParcial].value, 0);
    EXPECT_FLOAT_EQ(c->Append_Odometro_Parcial.GetValor(), 0);
    EXPECT_FLOAT_EQ(c->Total_Odometer.GetValor(), 10101);
}

TEST_F(Contadores, AverageRateNeedsADistanceAndATime) {
    TContadorMovil m;
    m.Carga_Contador(kContadorVelocidadMedia, false);
    EXPECT_EQ(m.Media(0), 0);
    m.Suma_Paso(5, 0, 10);
    EXPECT_EQ(m.Media(0), 0);  // less than 10 m
    m.start.Set_Segundos1970(m.start.Segundos1970() - 100);
    m.Suma_Paso(995, 0, 10);
    EXPECT_NEAR(m.Media(0), 10.0, 0.2);
    EXPECT_NEAR(m.Media(50), 20.0, 0.5);
    EXPECT_EQ(m.Media(100), 0);  // no time left once the pause is taken off
}

}  // namespace
