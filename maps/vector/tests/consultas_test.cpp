#include <cmath>
#include <thread>

#include "base/files/fichero_kvx_datos.h"
#include "maps/vector/tests/prueba_vector.h"

namespace {

using Puntos = std::vector<std::pair<int32_t, int32_t>>;

TRegistroEscritura Reg(uint8_t tipo, Puntos p, uint32_t enlace = 0xFFFFFF, uint8_t directo = 0, std::string t = "") {
    TRegistroEscritura r;
    r.capa = 1;
    r.tipo = tipo;
    r.puntos = std::move(p);
    r.texto = std::move(t);
    if (enlace != 0xFFFFFF) {
        r.con_enlace = true;
        r.id_enlace = enlace;
        r.sentido_directo = directo;
    }
    return r;
}

// A cell whose map coordinates equal its grid values.
void Decodifica(const std::vector<TRegistroEscritura>& regs, TDibVect& d) {
    TCeldaEscritura c;
    c.esquinas[0] = 2, c.esquinas[1] = 2, c.esquinas[2] = 4093, c.esquinas[3] = 4093;
    c.registros = regs;
    const std::vector<uint8_t> b = Escribe_Celda(c, 15, 0, 12);
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, b.data(), static_cast<int>(b.size()));
    ASSERT_TRUE(d.Lee_Celda(f, 0, nullptr, 15, 12));
}

const std::vector<TRegistroEscritura> kEscena = {
    Reg(3, {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}}),  // 0: an area
    Reg(0, {{500, 1500}, {2500, 1500}}, 5),                             // 1: a road across it
    Reg(1, {{1500, 1510}}, 0xFFFFFF, 0, "Cafe"),                        // 2: a point beside the road
    Reg(0, {{3000, 0}, {3000, 4000}}),                                  // 3: a line without link
};

TEST(ConsultasVect, NearestFeature) {
    TDibVect d;
    Decodifica(kEscena, d);
    struct Caso {
        double x, y;
        float tolerancia;
        bool enlaces, puntos;
        int esperado;
    };
    const std::vector<Caso> casos = {
        {1200, 1505, 20, false, true, 1},    // between the road and the area: the road
        {1100, 1100, 250, false, true, 0},   // inside the area, away from lines: the area
        {1500, 1505, 20, false, true, 2},    // a point within reach wins over both
        {1500, 1505, 20, false, false, 1},   // without points: the road
        {1500, 1505, 20, true, true, 1},     // links only: the road has a link id
        {3005, 2000, 20, false, true, 3},
        {3005, 2000, 20, true, true, -1},    // links only: no link id, never returned
        {1010, 1100, 20, true, true, -1},    // links only: never an area
        {100, 3900, 20, false, true, -1},
    };
    for (const Caso& c : casos) {
        int i = -9;
        float pos = -9;
        double cerca[2] = {0, 0};
        d.Busca_Elemento(c.x, c.y, i, pos, c.tolerancia, 1.0f, c.enlaces, 0, cerca, c.puntos);
        EXPECT_EQ(i, c.esperado) << c.x << "," << c.y;
        if (i == 1) {
            EXPECT_NEAR(cerca[0], c.x, 1e-6);
            EXPECT_NEAR(cerca[1], 1500, 1e-6);
        }
    }
}

TEST(ConsultasVect, LaterRecordWinsAtTheSameDistance) {
    TDibVect d;
    Decodifica({Reg(0, {{100, 100}, {900, 100}}), Reg(0, {{100, 100}, {900, 100}})}, d);
    int i;
    float pos;
    d.Busca_Elemento(500, 104, i, pos, 20, 1.0f, false, 0, nullptr, true);
    EXPECT_EQ(i, 1);
}

TEST(ConsultasVect, HeadingPenalties) {
    TDibVect d;
    // 0: two-way east-west road; 1: one-way road driven east; 2: zero-length segment.
    Decodifica({Reg(0, {{0, 500}, {4000, 500}}, 1), Reg(0, {{0, 800}, {4000, 800}}, 2, 1),
                Reg(0, {{50, 50}, {50, 50}}, 3)},
               d);
    d.Calcula_Direcciones();
    EXPECT_FLOAT_EQ(d.Angulo_Punto(0, 0), 90.0f);
    EXPECT_FLOAT_EQ(d.Angulo_Punto(2, 0), 90.0f);  // no length: bearing 90
    struct Caso {
        int registro, rumbo;
        float esperado;  // squared penalty on the line itself
    };
    for (const Caso& c : {Caso{0, 180, 90 * 90}, Caso{0, 270, 0}, Caso{0, 90, 0}, Caso{1, 90, 0},
                          Caso{1, 270, 180 * 180}, Caso{1, 180, 90 * 90}}) {
        float pos, mejor = 1e12f;
        const double y = c.registro == 0 ? 500 : 800;
        ASSERT_TRUE(d.Distancia_Registro(c.registro, 2000, y, pos, mejor, 3, c.rumbo, nullptr));
        EXPECT_FLOAT_EQ(mejor, c.esperado) << c.registro << " " << c.rumbo;
    }
    // Through the nearest-feature search: heading south prefers nothing at a right angle.
    int i;
    float pos;
    d.Busca_Elemento(2000, 650, i, pos, 400, 1.0f, true, float(M_PI / 2), nullptr, false);
    EXPECT_EQ(i, 1);  // both at 150; heading east matches both, the later one wins
    d.Busca_Elemento(2000, 650, i, pos, 400, 1.0f, true, float(3 * M_PI / 2), nullptr, false);
    EXPECT_EQ(i, 0);  // heading west: the one-way road is driven against
}

TEST(ConsultasVect, NextPointsByLayerAndName) {
    TCapasPolilineasMain capas;
    for (int id : {1, 2}) {
        auto* c = new TCapaPolilineas(&capas, 0);
        c->id = id;
        capas.Anyade_Capa(c);
    }
    TCeldaEscritura c;
    c.esquinas[0] = 2, c.esquinas[1] = 2, c.esquinas[2] = 4093, c.esquinas[3] = 4093;
    TRegistroEscritura a = Reg(1, {{100, 100}}, 0xFFFFFF, 0, "Cafe Roma");
    TRegistroEscritura b = Reg(1, {{102, 101}}, 0xFFFFFF, 0, "Bar");
    b.capa = 2;
    TRegistroEscritura e = Reg(1, {{103, 100}}, 0xFFFFFF, 0, "cafe roma");
    c.registros = {a, b, e};
    const std::vector<uint8_t> bytes = Escribe_Celda(c, 15, 0, 12);
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, bytes.data(), static_cast<int>(bytes.size()));
    TDibVect d;
    ASSERT_TRUE(d.Lee_Celda(f, 0, &capas, 15, 12));
    int i = -1;
    float pos;
    d.Busca_Siguiente_Punto(101, 100, i, pos);
    EXPECT_EQ(i, 0);
    d.Busca_Siguiente_Punto(101, 100, i, pos);
    EXPECT_EQ(i, 1);
    d.Busca_Siguiente_Punto(500, 500, i, pos);
    EXPECT_EQ(i, 1);  // none: unchanged
    i = -1;
    d.Busca_Siguiente_Punto_Nombre(101, 100, i, pos, 10, DString("CAFE ROMA"), -1, nullptr);
    EXPECT_EQ(i, 0);
    d.Busca_Siguiente_Punto_Nombre(101, 100, i, pos, 10, DString("CAFE ROMA"), -1, nullptr);
    EXPECT_EQ(i, 2);
    i = -1;
    d.Busca_Siguiente_Punto_Nombre(101, 100, i, pos, 10, DString(), 2, nullptr);
    EXPECT_EQ(i, 1);
}

class ConsultasMapa : public VectorPrueba {};

TEST_F(ConsultasMapa, ParallelHeadingQueriesWhileTheCellIsRead) {
    // Four threads query one cached cell with a heading (the first builds its bearings) while a
    // fifth reads cells of the same map.
    TMapaEscritura m = Mapa_Basico();
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, Escribe_Mapa_Prueba("hilos.mpvf", m), error));
    std::vector<std::thread> hilos;
    std::atomic<int> encontrados{0};
    for (int t = 0; t < 4; ++t)
        hilos.emplace_back([&] {
            for (int k = 0; k < 50; ++k) {
                TBlockerCelda b;
                TCeldaMPVF* c = Cache_MPVF()->Busca_o_Crea(v, *v.Nivel(0), 1, 1, b);
                if (!c) continue;
                int i;
                float pos;
                c->dib.Busca_Elemento(501500, 4981500, i, pos, 50, 1.0f, false, 0.78f, nullptr, true);
                if (i == 0) ++encontrados;
            }
        });
    hilos.emplace_back([&] {
        for (int k = 0; k < 50; ++k) {
            TBlockerCelda b;
            Cache_MPVF()->Busca_o_Crea(v, *v.Nivel(0), k % 3, k % 4, b);
        }
    });
    for (auto& h : hilos) h.join();
    EXPECT_EQ(encontrados.load(), 200);
}

}  // namespace
