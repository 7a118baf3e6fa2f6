// Road grids for the search tests and the benchmark: nodes 0.001 degrees apart near Monaco, joined
// both ways along rows and columns with integer lengths drawn around the true distance, and the
// same graph for Boost.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "tools/routing_net/escritor_red.h"

namespace prueba_busqueda {

struct TRejilla {
    int ancho = 0, alto = 0;
    TGrafoRed grafo;
    // Node, target, metres of every arc, as stored.
    struct TArco {
        int32_t a, b;
        int32_t metros;
    };
    std::vector<TArco> arcos;
    int32_t Nodo(int x, int y) const { return 1 + y * ancho + x; }
};

// Lengths from 80 to 139 m (exact in an arc record), every arc of class 1 and speed code 10.
inline TRejilla Rejilla(int ancho, int alto, uint32_t semilla, double paso = 0.001) {
    TRejilla r;
    r.ancho = ancho;
    r.alto = alto;
    r.grafo.nodos.resize(size_t(ancho * alto + 1));
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            TNodoGrafo& n = r.grafo.nodos[size_t(r.Nodo(x, y))];
            n.lon = 7.0 + paso * x;
            n.lat = 43.0 + paso * y;
        }
    std::mt19937 azar(semilla);
    std::uniform_int_distribution<int> largo(80, 139);
    int32_t carretera = 1;
    auto une = [&](int32_t a, int32_t b) {
        const int m = largo(azar);
        for (int s = 0; s < 2; ++s) {
            TArcoGrafo x;
            x.destino = s ? a : b;
            x.carretera = carretera;
            x.velocidad = 10;
            x.clase = 1;
            x.metros = m;
            r.grafo.nodos[size_t(s ? b : a)].arcos.push_back(x);
            r.arcos.push_back({s ? b : a, s ? a : b, m});
        }
        ++carretera;
    };
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            if (x + 1 < ancho) une(r.Nodo(x, y), r.Nodo(x + 1, y));
            if (y + 1 < alto) une(r.Nodo(x, y), r.Nodo(x, y + 1));
        }
    return r;
}

}  // namespace prueba_busqueda
