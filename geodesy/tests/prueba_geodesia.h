// Shared set-up of the geodesy tests: the generated datum file loaded, the in-memory settings, and
// a runner for the inspection command and the independent tools.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "geodesy/datums.h"

class Geodesia : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    }
    void TearDown() override { Config_Memoria_Vacia(); }

    static int Datum(const char* nombre) {
        int k = ListaDatums().Busca_Datum(nombre);
        EXPECT_GE(k, 0) << nombre;
        return k;
    }
};

// Runs a shell command with the given standard input; the output lines, and the exit status.
inline std::vector<std::string> Ejecuta(const std::string& comando, const std::string& entrada,
                                        int* estado = nullptr) {
    static int n = 0;
    std::string fichero = std::string(QUORV_TEST_OUT) + "/geodesia_entrada_" + std::to_string(::getpid()) +
                          "_" + std::to_string(n++) + ".txt";
    std::system((std::string("mkdir -p ") + QUORV_TEST_OUT).c_str());
    {
        std::ofstream f(fichero);
        f << entrada;
    }
    std::vector<std::string> lineas;
    FILE* p = ::popen((comando + " < " + fichero).c_str(), "r");
    if (!p) return lineas;
    char buf[4096];
    std::string actual;
    while (std::fgets(buf, sizeof buf, p)) {
        actual += buf;
        if (!actual.empty() && actual.back() == '\n') {
            actual.pop_back();
            lineas.push_back(actual);
            actual.clear();
        }
    }
    if (!actual.empty()) lineas.push_back(actual);
    int r = ::pclose(p);
    if (estado) *estado = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    std::remove(fichero.c_str());
    return lineas;
}

// A judge the comparison needs; the test fails when it is missing.
inline bool Existe_Programa(const char* nombre) {
    return std::system((std::string("command -v ") + nombre + " > /dev/null 2>&1").c_str()) == 0;
}

inline std::vector<double> Numeros_Linea(const std::string& l) {
    std::istringstream s(l);
    std::vector<double> v;
    std::string w;
    while (s >> w) {
        char* fin = nullptr;
        double d = std::strtod(w.c_str(), &fin);
        if (fin && *fin == 0) v.push_back(d);
    }
    return v;
}

inline std::string Quorv() {
    return std::string(QUORV_DIST) + "/quorv";
}
