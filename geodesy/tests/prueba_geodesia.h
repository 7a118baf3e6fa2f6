// Shared set-up of the geodesy tests: the generated datum file loaded, the in-memory settings, and
// a runner for the inspection command and the independent tools.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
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

// "quorv coord proj DEF" beside PROJ's proj and invproj on the same points: 1 mm forward, and
// about 2 mm (2e-8 degrees) back from PROJ's own coordinates. quorv: the command of another
// program folder.
inline void Compara_Con_Proj(const std::string& def, const std::string& proj, const std::string& puntos,
                             const std::string& quorv = Quorv()) {
    ASSERT_TRUE(Existe_Programa("proj")) << "proj is needed (scripts/install-deps)";
    ASSERT_TRUE(Existe_Programa("invproj")) << "invproj is needed (scripts/install-deps)";
    auto salida = [](const std::string& cmd, const std::string& e) {
        std::vector<std::vector<double>> r;
        for (auto& l : Ejecuta(cmd, e)) r.push_back(Numeros_Linea(l));
        return r;
    };
    auto q = salida(quorv + " coord proj " + def, puntos);
    auto p = salida("proj -f %.6f " + proj, puntos);
    ASSERT_EQ(q.size(), p.size()) << def;
    ASSERT_FALSE(q.empty()) << def;
    std::string xy;
    for (size_t i = 0; i < q.size(); ++i) {
        ASSERT_EQ(q[i].size(), 2u) << def << " " << i;
        ASSERT_EQ(p[i].size(), 2u) << def << " " << i;
        EXPECT_NEAR(q[i][0], p[i][0], 0.001) << def << " " << i;
        EXPECT_NEAR(q[i][1], p[i][1], 0.001) << def << " " << i;
        char l[96];
        std::snprintf(l, sizeof l, "%.4f %.4f\n", p[i][0], p[i][1]);
        xy += l;
    }
    auto qi = salida(quorv + " coord proj " + def + " -i", xy);
    auto pi = salida("invproj -f %.10f " + proj, xy);
    ASSERT_EQ(qi.size(), pi.size()) << def;
    for (size_t i = 0; i < qi.size(); ++i) {
        ASSERT_EQ(qi[i].size(), 2u) << def << " " << i;
        // Longitudes on the ground: a degree is shorter by the cosine of the latitude.
        double dlon = std::remainder(qi[i][0] - pi[i][0], 360.0);
        EXPECT_LE(std::fabs(dlon) * std::cos(pi[i][1] * M_PI / 180), 2e-8) << def << " " << i;
        EXPECT_NEAR(qi[i][1], pi[i][1], 2e-8) << def << " " << i;
    }
}

inline std::string Rejilla(std::initializer_list<double> lons, std::initializer_list<double> lats) {
    std::string s;
    for (double lat : lats)
        for (double lon : lons) s += std::to_string(lon) + " " + std::to_string(lat) + "\n";
    return s;
}
