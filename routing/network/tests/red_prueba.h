// What the network tests share: sections written to a file and read back, a small graph and the
// dump of a network as the writer's graph.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "routing/network/red_mapa.h"
#include "routing/network/red_tramos.h"
#include "tools/routing_net/escritor_red.h"

namespace prueba_red {

inline std::string Fichero(const std::string& nombre, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(QUORV_TEST_OUT "/routing");
    const std::string p = std::string(QUORV_TEST_OUT "/routing/") + nombre;
    std::ofstream o(p, std::ios::binary);
    o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p;
}

// A section in a file, opened and read; the file stays open for on-demand blocks.
struct TSeccion {
    TFicheroKVX f;
    TCriticalSectionKVX cerrojo;
    TRedesMapaTramos redes;
    DString error;
    bool ok = false;
    int64_t fin = -1;

    TSeccion(const std::string& nombre, const std::vector<uint8_t>& bytes, bool bajo_demanda = true) {
        const std::string p = Fichero(nombre, bytes);
        if (!f.Abre(p.c_str(), ABRE_LECTURA | ABRE_BINARIO, &error)) return;
        ok = redes.Lee_Seccion_Routing(f, &cerrojo, bajo_demanda, 0, nullptr, error);
        fin = f.PosActual64();
    }
    TRedMapa& Red(int i = 0) { return *static_cast<TRedMapa*>(redes.Subred(i)); }
};

inline std::vector<uint8_t> Seccion(const std::vector<const TGrafoRed*>& redes, const TOpcionesRed& o) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(Escribe_Seccion_Routing(redes, o, 0, out, error)) << error;
    return out;
}

inline TArcoGrafo Arco(int32_t destino, int32_t carretera, int velocidad, double metros) {
    TArcoGrafo a;
    a.destino = destino;
    a.carretera = carretera;
    a.velocidad = velocidad;
    a.metros = metros;
    return a;
}

// Twelve nodes on a 4 x 3 grid of 0.001 degrees near Monaco, joined both ways along rows and
// columns, with every arc field in use: a one-way, a ban, a link to another network, names, a TMC
// location, levels, classes and an odd speed.
inline TGrafoRed Grafo_12() {
    TGrafoRed g;
    g.nodos.resize(13);
    g.nodos[0].lon = 7.42;
    g.nodos[0].lat = 43.73;
    for (int i = 1; i <= 12; ++i) {
        g.nodos[size_t(i)].lon = 7.42 + 0.001 * ((i - 1) % 4) + 0.0000123 * i;
        g.nodos[size_t(i)].lat = 43.73 + 0.001 * ((i - 1) / 4) - 0.0000071 * i;
    }
    int32_t carretera = 100;
    auto une = [&](int a, int b) {
        const double m = 80.0 + a * 3 + b;
        TArcoGrafo x = Arco(b, carretera, 2 * (a % 6) + 4, m), y = Arco(a, carretera, 2 * (b % 6) + 4, m);
        x.clase = y.clase = a % 8;
        x.nivel = y.nivel = b % 4;
        if (a == 2) x.nombre = y.nombre = "Boulevard Albert 1er";
        if (a == 6) x.tmc = 1;
        g.nodos[size_t(a)].arcos.push_back(x);
        g.nodos[size_t(b)].arcos.push_back(y);
        ++carretera;
    };
    for (int i = 1; i <= 12; ++i) {
        if ((i - 1) % 4 < 3) une(i, i + 1);
        if (i + 4 <= 12) une(i, i + 4);
    }
    g.nodos[1].arcos[0].pasable = false;   // one-way 2 -> 1
    g.nodos[6].arcos[0].giros = 0xFFF3;    // leaving 6 by entry 0 after arriving by entry 1 is banned
    g.nodos[7].arcos[0].velocidad = 7;     // odd: halved where the storage halves
    g.nodos[7].arcos[0].flag_a = true;
    g.nodos[7].arcos[0].flag_b = true;
    g.nodos[7].arcos[0].interno = 2;
    TArcoGrafo enlace;
    enlace.enlace = true;
    enlace.destino = 0;
    enlace.carretera = 999;
    enlace.velocidad = 10;
    enlace.metros = 12;
    g.nodos[12].arcos.push_back(enlace);
    g.enlaces.push_back({12, 3, 44});
    g.tmc = {"+D01+12345", "-101N00007", "+F99P65535"};
    return g;
}

}  // namespace prueba_red
