// Shared set-up of the Garmin tests: a port on the simulator or on a byte buffer, the capture.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/services/servicios.h"
#include "comms/garmin/protocolo_garmin.h"
#include "comms/garmin/tests/simulador_garmin.h"
#include "geodesy/datums.h"
#include "platform/clock.h"

// Gives the Garmin tests a fixture with empty configuration, a zero pause scale, a clock fixed at
// the capture's day and a loaded datum table. Conecta points a port at the simulator's
// pseudo-terminal through the configuration, and Arranca connects first and then starts the
// simulator thread. Tests that never call Arranca use the static conversions alone.
inline std::string Lee_Fichero_Prueba(const char* nombre) {
    std::ifstream f(std::string(QUORV_DATOS_GARMIN) + "/" + nombre, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
// The capture's bytes after its comment lines.
inline std::string Captura_18x() {
    std::string d = Lee_Fichero_Prueba("garmin18x-bin.log");
    size_t pos = 0;
    while (pos < d.size() && d[pos] == '#') pos = d.find('\n', pos) + 1;
    return d.substr(pos);
}
// 2019-12-15 12:00 UTC, the capture's day.
inline int64_t Reloj_2019() {
    return 1576411200000LL;
}

class PruebaGarmin : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        Set_Escala_Pausas(0.0);
        plat::Set_Fuente_Hora_UTC(Reloj_2019);
        // Loaded only while empty, so later tests in the same process reuse the table; TearDown
        // does not unload it.
        if (ListaDatums().Num_Datums() == 0) {
            DString error;
            ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        }
    }
    void TearDown() override {
        // Joins the simulator thread before the clock and configuration are restored; harmless
        // when Arranca was never called.
        sim.Para();
        plat::Set_Fuente_Hora_UTC(nullptr);
        Config_Memoria_Vacia();
        Set_Escala_Pausas(1.0);
    }
    void Conecta(TPuertoCom& p, TSimuladorGarmin& s, int indice) {
        DString clave("COM");
        // Keys count from 1: index 6 becomes COM7.
        clave << (indice + 1);
        Config_EscribeString("LinuxSerial", clave.c_str(), s.ruta.c_str());
        TErrorPr e;
        ASSERT_TRUE(p.Conecta(9600, indice, 9600, e, ajustes));
    }
    void Arranca() {
        Conecta(port, sim, 6);
        sim.Arranca();
    }
    TConfigPuerto ajustes{nullptr};
    TSimuladorGarmin sim;
    TPuertoCom port;
    TProtocoloGarmin gar;
    TContextoComm ctx;
};
