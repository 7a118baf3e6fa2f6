// The hub's global fields over a fake memory status and a fake power-supply tree, the position and
// ground-altitude fields, the protocol texts and the receiver's identity through the engine's
// service table.
#include <gtest/gtest.h>

#include <string>

#include "elements/campos/val_campo.h"
#include "engine/dispositivo/pocket_sh.h"
#include "engine/hooks/servicios_engine.h"
#include "engine/tests/prueba_hub.h"
#include "platform/files.h"
#include "platform/memoria.h"
#include "platform/sysfs.h"
#include "platform/tests/arbol_sysfs.h"

namespace {

bool Receptor(DString& nombre, DString& serie, DString& v1, DString& v2) {
    nombre = "eTrex";
    serie = "1234";
    v1 = "SW 2.1";
    v2 = "HW B";
    return true;
}
DString Sentencia(bool rechazada) {
    return DString(rechazada ? "$GPXXX,bad" : "$GPRMC,good");
}

class CamposGlobales : public HubPrueba {
  protected:
    void TearDown() override {
        plat::Pon_Ruta_Meminfo(nullptr);
        plat::Pon_Raiz_Sysfs(nullptr);
        HubPrueba::TearDown();
    }
    // The memory status with so many KiB available and a total of 512 MiB with 64 MiB of swap.
    void Memoria(uint64_t kb_libres) {
        const std::string f = Ruta("meminfo");
        Escribe(f, "MemTotal:  524288 kB\nMemAvailable: " + std::to_string(kb_libres) +
                       " kB\nSwapTotal: 65536 kB\nSwapFree: 0 kB\n");
        plat::Pon_Ruta_Meminfo(f.c_str());
    }
    bool Campo(int campo, TValCampo& v) {
        v = TValCampo();
        TParamsRetValCampo p;
        return hub->Retorna_Val_Campo_Global(campo, v, p);
    }
    std::string Texto(int campo) {
        TValCampo v;
        EXPECT_TRUE(Campo(campo, v)) << campo;
        return v.texto.c_str();
    }
    TArbolSysfs arbol;
};

TEST_F(CamposGlobales, MemoryInKilobytesBelow64MiBAndMegabytesAbove) {
    Memoria(70 * 1024);
    EXPECT_EQ(Texto(80), "70 Mb");
    EXPECT_EQ(Texto(2207), std::to_string(524288 + 65536 - 70 * 1024) + " Kb");
    Memoria(63 * 1024);
    EXPECT_EQ(Texto(80), "64512 Kb");
    Memoria(64 * 1024);
    EXPECT_EQ(Texto(80), "64 Mb");
    // The icon cache holds nothing here.
    EXPECT_EQ(Texto(2209), "0 Kb");
}

TEST_F(CamposGlobales, BatteryPercentWithExternalPowerNegative) {
    ASSERT_FALSE(arbol.raiz.empty());
    plat::Pon_Raiz_Sysfs(arbol.raiz.c_str());
    struct Caso {
        const char* estado;
        const char* capacidad;
        const char* red;
        double valor;
        const char* texto;
    } casos[] = {
        {"Discharging", "57", "0", 57, "57%"},
        {"Charging", "80", "1", -80, "AC 80%"},
        {"Charging", "0", "1", -1, "AC 0%"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        arbol.Vacia_Clase("power_supply");
        arbol.Suministro("AC", "Mains", {{"online", c.red}});
        arbol.Suministro("BAT0", "Battery", {{"status", c.estado}, {"capacity", c.capacidad}});
        TValCampo v;
        ASSERT_TRUE(Campo(98, v));
        EXPECT_EQ(v.valor, c.valor);
        EXPECT_STREQ(v.texto.c_str(), c.texto);
    }
    // No power-supply class: not available.
    plat::Pon_Raiz_Sysfs((arbol.raiz + "/nowhere").c_str());
    TValCampo v;
    v.valor = 7;
    ASSERT_TRUE(Campo(98, v));
    EXPECT_STREQ(v.texto.c_str(), "--");
    EXPECT_EQ(v.valor, 0);
}

TEST_F(CamposGlobales, TheOtherFieldsOfTheHub) {
    TValCampo v;
    ASSERT_TRUE(Campo(218, v));
    EXPECT_STREQ(v.texto.c_str(), "--");
    EXPECT_EQ(v.valor, -1.0);
    // The storage volume of the program folder.
    uint64_t libre = 0, total = 0, libre_total = 0;
    ASSERT_TRUE(plat::Espacio_Libre(plat::Carpeta_Programa().c_str(), libre, total, libre_total));
    ASSERT_TRUE(Campo(375, v));
    EXPECT_EQ(v.valor, libre <= 500 * 1024 ? 1.0 : 0.0);
    // Without a viewer the zoom and the scale are 0.
    EXPECT_EQ(Texto(1502), "0%");
    // The protocol texts: empty without a protocol list, else the protocol's.
    EXPECT_EQ(Texto(603), "");
    ServiciosEngine().sentencia_gps = &Sentencia;
    EXPECT_EQ(Texto(603), "$GPXXX,bad");
    EXPECT_EQ(Texto(604), "$GPRMC,good");
    // An empty current position answers 19 with nothing written; over the sea without an elevation
    // model 41 keeps the value it was given.
    EXPECT_EQ(Texto(19), "");
    hub->currentPosition = En(2.5, 41.5);
    EXPECT_NE(Texto(19), "");
    v = TValCampo();
    v.valor = 12;
    TParamsRetValCampo p;
    ASSERT_TRUE(hub->Retorna_Val_Campo_Global(41, v, p));
    EXPECT_EQ(v.valor, 12);
    EXPECT_STREQ(v.texto.c_str(), "");
    // A field nobody answers.
    EXPECT_FALSE(Campo(5555, v));
}

TEST_F(CamposGlobales, ReceiverIdentityInAMessageBox) {
    EXPECT_EQ(hub->Muestra_Info_GPS(), 0);
    EXPECT_TRUE(plat::Cajas_Sistema_Mostradas().empty());
    ServiciosEngine().info_gps = &Receptor;
    EXPECT_EQ(hub->Muestra_Info_GPS(), 0);
    const auto cajas = plat::Cajas_Sistema_Mostradas();
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0], std::string(Texto_Idioma(SECCION_DUVIDAZI, 4).c_str()) +
                            ": eTrex\r\n SN:1234\r\nSW 2.1\r\nHW B");
}

}  // namespace
