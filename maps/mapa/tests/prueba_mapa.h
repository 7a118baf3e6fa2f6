// Shared pieces of the map element tests: the datum file loaded with empty settings, the
// calibration fixtures written once per process, small text files written by a test, and a runner
// for the inspection command and GDAL.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "maps/mapa/mapa.h"
#include "tools/demo_maps/fixtures_ozi.h"

inline const std::string& Carpeta_Mapa() {
    struct Carpeta {
        std::string ruta;
        Carpeta() : ruta(std::string(QUORV_TEST_OUT) + "/mapa_" + std::to_string(getpid())) {
            std::filesystem::create_directories(ruta);
        }
        ~Carpeta() {
            std::error_code e;
            std::filesystem::remove_all(ruta, e);
        }
    };
    static Carpeta c;
    return c.ruta;
}

// The folder of the calibration fixtures, written on first use.
inline const std::string& Carpeta_Fixtures() {
    static std::string carpeta = [] {
        std::string c = Carpeta_Mapa() + "/fixtures";
        std::filesystem::create_directories(c);
        std::string error;
        EXPECT_TRUE(Escribe_Fixtures_Ozi(c, error)) << error;
        return c;
    }();
    return carpeta;
}

inline std::string Escribe_Texto(const std::string& nombre, const std::string& texto) {
    std::string ruta = Carpeta_Mapa() + "/" + nombre;
    std::ofstream(ruta, std::ios::binary) << texto;
    return ruta;
}

inline std::string Lee_Texto(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs a shell command with the given standard input; its output, and the exit status.
inline std::string Ejecuta(const std::string& comando, const std::string& entrada, int* estado = nullptr) {
    static int n = 0;
    std::string fe = Carpeta_Mapa() + "/entrada_" + std::to_string(n) + ".txt";
    std::string fs = Carpeta_Mapa() + "/salida_" + std::to_string(n++) + ".txt";
    std::ofstream(fe, std::ios::binary) << entrada;
    int r = std::system(("( " + comando + " ) < '" + fe + "' > '" + fs + "' 2>&1").c_str());
    if (estado) *estado = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    return Lee_Texto(fs);
}

inline std::vector<std::vector<double>> Numeros(const std::string& s) {
    std::vector<std::vector<double>> v;
    std::istringstream in(s);
    std::string l;
    while (std::getline(in, l)) {
        std::istringstream w(l);
        std::vector<double> fila;
        double x;
        while (w >> x) fila.push_back(x);
        v.push_back(fila);
    }
    return v;
}

class MapaPrueba : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    }
    void TearDown() override { Config_Memoria_Vacia(); }

    static bool Lee(TMapa& m, const std::string& f, DString& error) {
        return m.Lee(TStringNomFitx(f.c_str()), error, nullptr);
    }
    static TPuntoCoordE Grados(double lon, double lat) {
        TPuntoCoordE c;
        c.Grados_a_CoordE(TPuntoGrados(lon, lat));
        return c;
    }
};
