// What the waypoint tests share: the subsystem started afresh, in-memory settings, UTF-8 as the
// default code page, the built datum file loaded, a temporary folder, and a runner for the
// inspection command and gpsbabel.
#pragma once
#include "base/tests/orden_prueba.h"
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "base/strings/dstring.h"
#include "elements/elementos_inicio.h"
#include "elements/waypoints/balizas.h"
#include "geodesy/datums.h"

class BalizasPrueba : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Elementos_Inicia();
        Config_Memoria_Vacia();
        SetCodepageGlobal(65001);
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    }
    void TearDown() override {
        Config_Memoria_Vacia();
        Elementos_Libera();
        CarpetaPrueba::TearDown();
    }
    static std::string Fixture(const std::string& nombre) { return std::string(QUORV_TEST_DATA) + "/wpt/" + nombre; }
    // A shell command's standard output and exit status.
    static std::string Ejecuta(const std::string& comando, int* estado = nullptr) {
        return Ejecuta_Orden(comando, estado);
    }
    // gpsbabel must be there: a test judged by it fails without it.
    static void Exige_Gpsbabel() {
        int estado = -1;
        Ejecuta("gpsbabel -V >/dev/null 2>&1", &estado);
        ASSERT_EQ(estado, 0) << "gpsbabel is missing (scripts/install-deps installs it)";
    }
    // A waypoint with the given name at a position in degrees.
    static TBaliza* Nueva(TBalizas& l, const char* nombre, double lat, double lon) {
        auto* b = new TBaliza(&l);
        b->SetSubString(TBaliza::TEXTO_NOMBRE, nombre);
        TPuntoGrados g(lon, lat, -9999.0f);
        b->coord.Grados_a_Coord(g);
        l.Anyade_Baliza(b, -1, false);
        return b;
    }
};
