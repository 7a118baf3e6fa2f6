// The search's work areas at and past their limits, and corridors painted along lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "routing/search/areas_busqueda.h"

namespace {

TPuntoCoord Punto(double lon, double lat) {
    TPuntoCoord p;
    Grados_a_Interno(lon, p.lon);
    Grados_a_Interno(lat, p.lat);
    return p;
}

TEST(ListaAbierta, EqualKeysLeaveInInsertionOrderAndKeysInOrder) {
    TListaAbierta l;
    const float claves[] = {5, 3, 5, 1, 8, 3, 5, 0.5f, 9, 2};
    for (int i = 0; i < 10; ++i) l.Inserta(claves[i]).destino = i;
    std::vector<int> orden;
    while (TEntradaAbierta* e = l.Saca_Minimo()) {
        orden.push_back(e->destino);
        l.Libera(*e);
    }
    EXPECT_EQ(orden, (std::vector<int>{7, 3, 9, 1, 5, 0, 2, 6, 4, 8}));
    EXPECT_TRUE(l.Vacia());
}

// Keys of either sign, both zeros and the extremes order as the floats do; equal ones by turn.
TEST(ListaAbierta, KeysOfEverySignOrderAsNumbers) {
    TListaAbierta l;
    const float claves[] = {3.5f, -0.0f, 0.0f, -2.0f, 1e30f, -1e30f, 0.0f, 1e-30f, -1e-30f, 3.5f, -2.0f, 7.0f};
    std::vector<std::pair<float, int>> modelo;
    for (int i = 0; i < int(std::size(claves)); ++i) {
        l.Inserta(claves[i]).destino = i;
        modelo.emplace_back(claves[i], i);
    }
    std::stable_sort(modelo.begin(), modelo.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> orden, esperado;
    for (const auto& m : modelo) esperado.push_back(m.second);
    while (TEntradaAbierta* e = l.Saca_Minimo()) {
        orden.push_back(e->destino);
        l.Libera(*e);
    }
    EXPECT_EQ(orden, esperado);
}

TEST(ListaAbierta, RemovingInnerEntriesKeepsTheOrder) {
    TListaAbierta l;
    std::vector<TEntradaAbierta*> e;
    for (int i = 0; i < 50; ++i) {
        e.push_back(&l.Inserta(float((i * 37) % 50)));
        e.back()->destino = (i * 37) % 50;
    }
    // Every third entry leaves from the middle of the tree; the rest still come out sorted.
    for (int i = 0; i < 50; i += 3) l.Libera(*e[size_t(i)]);
    float ultima = -1;
    int n = 0;
    while (TEntradaAbierta* x = l.Saca_Minimo()) {
        EXPECT_GE(x->clave, ultima);
        ultima = x->clave;
        ++n;
        l.Libera(*x);
    }
    EXPECT_EQ(n, 50 - 17);
}

// Long runs of inserts, pops and removals from the middle, with many equal keys: every pop is the
// entry of least key, and of equal keys the one inserted first, as a plain sorted list answers.
TEST(ListaAbierta, PopsFollowKeyThenInsertionOrderThroughMixedRuns) {
    struct Caso {
        unsigned semilla;
        int claves_distintas;
        int pasos;
    };
    for (const Caso& c : {Caso{1, 3, 20000}, Caso{7, 40, 20000}, Caso{11, 1000, 40000}, Caso{5, 1, 5000}}) {
        TListaAbierta l;
        // The model: (key, insertion number, entry) in pop order.
        std::vector<std::tuple<float, int, TEntradaAbierta*>> modelo;
        unsigned x = c.semilla;
        auto azar = [&x](int n) {
            x = x * 1103515245u + 12345u;
            return int((x >> 8) % unsigned(n));
        };
        int turno = 0;
        for (int paso = 0; paso < c.pasos; ++paso) {
            const int op = azar(10);
            if (op < 5 && modelo.size() < 9000) {
                const float k = float(azar(c.claves_distintas)) * 0.5f;
                TEntradaAbierta& e = l.Inserta(k);
                e.destino = turno;
                modelo.emplace_back(k, turno++, &e);
                std::stable_sort(modelo.begin(), modelo.end(), [](const auto& a, const auto& b) {
                    return std::get<0>(a) < std::get<0>(b);
                });
            } else if (op < 8) {
                TEntradaAbierta* e = l.Saca_Minimo();
                if (modelo.empty()) {
                    ASSERT_EQ(e, nullptr);
                    continue;
                }
                ASSERT_NE(e, nullptr);
                ASSERT_EQ(e->destino, std::get<1>(modelo.front())) << "seed " << c.semilla << " step " << paso;
                modelo.erase(modelo.begin());
                l.Libera(*e);
            } else if (!modelo.empty()) {
                const size_t i = size_t(azar(int(modelo.size())));
                l.Libera(*std::get<2>(modelo[i]));
                modelo.erase(modelo.begin() + std::ptrdiff_t(i));
            }
            ASSERT_EQ(l.Vacia(), modelo.empty());
        }
    }
}

// As a search uses it: every new key at least the last one popped (the key plus a non-negative
// arc cost), with removals from the middle and runs of equal keys; the pops follow a sorted model.
TEST(ListaAbierta, KeysThatNeverFallBelowThePoppedOnesLeaveInOrder) {
    for (const int pasos_coste : {1, 3, 50, 100000}) {
        TListaAbierta l;
        std::set<std::tuple<float, int, TEntradaAbierta*>> modelo;
        unsigned x = unsigned(pasos_coste);
        auto azar = [&x](int n) {
            x = x * 1103515245u + 12345u;
            return int((x >> 8) % unsigned(n));
        };
        float suelo = 0;
        int turno = 0;
        for (int paso = 0; paso < 60000; ++paso) {
            const int op = azar(10);
            if (op < 5 && modelo.size() < 9000) {
                const float k = suelo + float(azar(pasos_coste)) * 0.25f;
                TEntradaAbierta& e = l.Inserta(k);
                e.destino = turno;
                modelo.emplace(k, turno++, &e);
            } else if (op < 9) {
                TEntradaAbierta* e = l.Saca_Minimo();
                if (modelo.empty()) {
                    ASSERT_EQ(e, nullptr);
                    continue;
                }
                ASSERT_NE(e, nullptr);
                ASSERT_EQ(e->destino, std::get<1>(*modelo.begin())) << "costs " << pasos_coste << " step " << paso;
                suelo = e->clave;
                modelo.erase(modelo.begin());
                l.Libera(*e);
            } else if (!modelo.empty()) {
                auto it = modelo.begin();
                std::advance(it, azar(int(std::min<size_t>(modelo.size(), 50))));
                l.Libera(*std::get<2>(*it));
                modelo.erase(it);
            }
            ASSERT_EQ(l.Vacia(), modelo.empty());
        }
    }
}

// A search inserts far more entries than the slots' turn counter holds: across the renumbering
// every pop is still the least key, and of equal keys the one inserted first.
TEST(ListaAbierta, EqualKeysKeepTheirOrderPastTheTurnCounter) {
    TListaAbierta l;
    std::set<std::pair<float, int>> modelo;  // (key, insertion number)
    unsigned x = 3;
    auto azar = [&x](int n) {
        x = x * 1103515245u + 12345u;
        return int((x >> 8) % unsigned(n));
    };
    int turno = 0;
    // Keys a few units in the last place apart, where a turn spilling into the key would show.
    auto inserta = [&](int) {
        uint32_t b;
        const float base = 1000.0f;
        std::memcpy(&b, &base, sizeof b);
        b += uint32_t(azar(4));
        float k;
        std::memcpy(&k, &b, sizeof k);
        l.Inserta(k).destino = turno;
        modelo.emplace(k, turno++);
    };
    for (int i = 0; i < 3000; ++i) inserta(0);
    for (int ronda = 0; ronda < 700000; ++ronda) {
        inserta(ronda);
        TEntradaAbierta* e = l.Saca_Minimo();
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->destino, modelo.begin()->second) << "round " << ronda;
        modelo.erase(modelo.begin());
        l.Libera(*e);
    }
    EXPECT_GT(turno, 2 * (1 << 18));
    while (TEntradaAbierta* e = l.Saca_Minimo()) {
        ASSERT_EQ(e->destino, modelo.begin()->second);
        modelo.erase(modelo.begin());
        l.Libera(*e);
    }
    EXPECT_TRUE(modelo.empty());
}

TEST(ListaAbierta, TheTenThousandFirstOpenEntryThrows) {
    TListaAbierta l;
    for (int i = 0; i < TListaAbierta::kPool; ++i) l.Inserta(float(i % 97));
    EXPECT_THROW(l.Inserta(1.0f), TXErrorLimitesCaminoCorto);
    // Freed slots are taken again.
    TEntradaAbierta* e = l.Saca_Minimo();
    l.Libera(*e);
    EXPECT_NO_THROW(l.Inserta(2.0f));
    l.Reinicia();
    EXPECT_TRUE(l.Vacia());
    EXPECT_NO_THROW(l.Inserta(2.0f));
}

TEST(AlmacenNodos, TheThirtyNineThousandFirstFreshNodeThrows) {
    TAlmacenNodos a;
    for (int i = 0; i < 39000; ++i) a.Reserva().id = i;
    EXPECT_THROW(a.Reserva(), TXErrorLimitesCaminoCorto);
    EXPECT_EQ(a.Busca(38999), a.Nodo(38999));
    EXPECT_EQ(a.Indice(a.Nodo(12345)), 12345);
    a.Reinicia();
    EXPECT_EQ(a.Busca(5), nullptr);
}

TEST(AlmacenNodos, TheTwentyThousandFirstReleaseThrows) {
    TAlmacenNodos a;
    std::vector<TNodoBusqueda*> n;
    for (int i = 0; i < 20001; ++i) {
        n.push_back(&a.Reserva());
        n.back()->id = i;
    }
    for (int i = 0; i < 20000; ++i) a.Libera(*n[size_t(i)]);
    EXPECT_THROW(a.Libera(*n[20000]), TXErrorLimitesCaminoCorto);
}

TEST(AlmacenNodos, ReleasingALeafReleasesTheParentsItLeavesEmpty) {
    // A chain root - p - q with q a leaf, and a second child r of root that stays open.
    TAlmacenNodos a;
    TNodoBusqueda& root = a.Reserva();
    root.id = 1;
    TNodoBusqueda& p = a.Reserva();
    p.id = 2;
    p.padre = &root;
    TNodoBusqueda& r = a.Reserva();
    r.id = 3;
    r.padre = &root;
    r.abiertos = 1;
    root.hijos = 2;
    a.ramas = 1;
    TNodoBusqueda& q = a.Reserva();
    q.id = 4;
    q.padre = &p;
    p.hijos = 1;
    a.Libera(q);
    EXPECT_EQ(q.id, -1);
    EXPECT_EQ(p.id, -1);   // left with no child and no open entry
    EXPECT_EQ(root.id, 1); // still has r
    EXPECT_EQ(root.hijos, 1);
    EXPECT_EQ(a.ramas, 0);
    EXPECT_EQ(a.Busca(2), nullptr);
    EXPECT_EQ(a.Busca(3), &r);
}

// Corridors along a line at each longitude: the start's cell paints ring 0 of the box's level,
// a point off the corridor answers false.
TEST(Corredor, RingsAlongLinesAtAnyLongitude) {
    for (double lon : {2.0, 120.0, -70.0, 179.0}) {
        SCOPED_TRACE(lon);
        std::vector<TPuntoCoord> puntos;
        std::vector<uint8_t> niveles;
        for (int i = 0; i <= 80; ++i) {
            puntos.push_back(Punto(lon + 0.004 * i, 10.0 + 0.001 * i));
            niveles.push_back(i >= 40 && i < 50 ? 1 : 0);
        }
        TLineaCorredor l(puntos, niveles, 0.0005);
        ASSERT_EQ(l.cajas.size(), 80u);
        TRejillaCorredor g(puntos.front(), puntos.back());
        const int64_t memoria = Pinta_Corredor(l, g);
        EXPECT_GT(g.Num_Teselas(), 0u);
        EXPECT_EQ(memoria, 16 + 16388 * int64_t(g.Num_Teselas()));
        int anillo = -1, distancia = -1;
        // The ends count as level 4; the middle boxes keep their own levels.
        ASSERT_TRUE(Anillo_Corredor(g, puntos.front(), anillo, distancia));
        EXPECT_EQ(anillo, 4);
        EXPECT_EQ(distancia, 0);
        ASSERT_TRUE(Anillo_Corredor(g, puntos[20], anillo, distancia));
        EXPECT_EQ(anillo, 0);
        EXPECT_GT(distancia, 0);
        ASSERT_TRUE(Anillo_Corredor(g, puntos[45], anillo, distancia));
        EXPECT_EQ(anillo, 1);
        EXPECT_FALSE(Anillo_Corredor(g, Punto(lon, 10.5), anillo, distancia));
        EXPECT_FALSE(Anillo_Corredor(g, Punto(lon > 0 ? lon - 60 : lon + 60, 10.0), anillo, distancia));
    }
}

// A drawn box paints its segment as a thick line, with a square at each end, where a filled box
// paints its whole rectangle.
TEST(Corredor, ADrawnBoxPaintsItsSegmentAndAFilledOneItsRectangle) {
    // One tile's first cell, in coordinate units; a cell is 2^15 units.
    const int32_t x0 = 2 << 22, y0 = 2 << 22, c = 1 << 15;
    auto punto = [&](int cx, int cy) {
        TPuntoCoord p;
        p.lon = x0 + cx * c + c / 2;
        p.lat = y0 + cy * c + c / 2;
        return p;
    };
    for (uint8_t trazo : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(trazo));
        TLineaCorredor l({punto(10, 10), punto(100, 100)}, {}, 0.0);
        ASSERT_EQ(l.cajas.size(), 1u);
        TRectCaja& r = l.cajas[0];
        r.izq = x0 + 5 * c, r.abajo = y0 + 5 * c, r.der = x0 + 105 * c, r.arriba = y0 + 105 * c;
        r.x1 = r.y1 = x0 + 10 * c + c / 2;
        r.x2 = r.y2 = x0 + 100 * c + c / 2;
        r.ancho = 6 * c;
        r.trazo = trazo;
        TRejillaCorredor g(punto(10, 10), punto(100, 100));
        Pinta_Corredor(l, g);
        int anillo = -1, distancia = -1;
        // Along the segment, at its ends and in the square around an end: ring 4 (a first box).
        for (auto [cx, cy] : {std::pair{55, 55}, std::pair{10, 10}, std::pair{100, 100}, std::pair{12, 8}}) {
            ASSERT_TRUE(Anillo_Corredor(g, punto(cx, cy), anillo, distancia)) << cx << " " << cy;
            EXPECT_EQ(anillo, 4);
        }
        // Off the segment, inside the rectangle: only the filled box covers it.
        EXPECT_EQ(Anillo_Corredor(g, punto(90, 20), anillo, distancia), trazo == 0);
        EXPECT_EQ(Anillo_Corredor(g, punto(30, 80), anillo, distancia), trazo == 0);
    }
}

}  // namespace
