// The on-road path: appending, reversing after the route search, merging legs, deleting with and
// without shift, block storage and the two memory forms, the search statistics as fields.
#include "elements/campos/val_campo.h"
#include "geodesy/polyline/polilinea.h"
#include "tracks/camino_onroad.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

class Camino : public TracksPrueba {};

TEST_F(Camino, AppendingRaisesSlowSpeedsAndFlagsFastOnes) {
    struct {
        float longitud, velocidad, v_esperada, t_esperado;
        uint8_t rapido;
    } const casos[] = {
        {100, 0.5f, 1.0f, 100, 0},
        {100, 20.0f, 20.0f, 5, 0},
        {201, 20.1f, 20.1f, 10, 1},
    };
    TCaminoOnRoad c;
    for (const auto& k : casos) c.Anyade_Punto(1, 2, k.longitud, k.velocidad, 3, -1);
    ASSERT_EQ(c.Num(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(c[i].velocidad, casos[i].v_esperada) << i;
        EXPECT_NEAR(c[i].tiempo, casos[i].t_esperado, 1e-4) << i;
        EXPECT_EQ(c[i].rapido, casos[i].rapido) << i;
        EXPECT_EQ(c[i].arco_entrada, -1);
        EXPECT_EQ(c[i].fin_flecha, 1);
        EXPECT_EQ(c[i].maniobra, nullptr);
    }
    EXPECT_NEAR(c.Tiempo(), 115.0, 1e-4);
    EXPECT_NEAR(c.Longitud(), 401.0, 1e-4);
}

TEST_F(Camino, ReversingMovesTheLegDataOnePlace) {
    TCaminoOnRoad c;
    c.Anyade_Punto(1, 5, 100, 10, 0, -1);  // A
    c.Anyade_Punto(2, 7, 50, 10, 0, -1);   // B
    c.Anyade_Punto(3, -1, -1, 16.666668f, 0, -1);  // C, the search's last record
    c.Invierte();
    ASSERT_EQ(c.Num(), 3);
    EXPECT_EQ(c[0].nodo, 3);
    EXPECT_EQ(c[0].arco_salida, 7);
    EXPECT_FLOAT_EQ(c[0].longitud, 50);
    EXPECT_EQ(c[1].nodo, 2);
    EXPECT_EQ(c[1].arco_salida, 5);
    EXPECT_FLOAT_EQ(c[1].longitud, 100);
    EXPECT_EQ(c[2].nodo, 1);
    EXPECT_EQ(c[2].arco_salida, -1);
    EXPECT_FLOAT_EQ(c[2].longitud, 0);
    EXPECT_FLOAT_EQ(c[0].tiempo, 5);
    EXPECT_FLOAT_EQ(c[1].tiempo, 10);
    // The last record leaves on no leg: A's 10 s went to B and are counted once.
    EXPECT_FLOAT_EQ(c[2].tiempo, 0);
    // The length and the time follow the records.
    EXPECT_NEAR(c.Longitud(), 150.0, 1e-4);
    EXPECT_NEAR(c.Tiempo(), 15.0, 1e-4);
}

TEST_F(Camino, MergingTwoLegs) {
    TCaminoOnRoad c;
    c.Anyade_Punto(1, 1, 100, 10, 2, -1);
    c.Anyade_Punto(2, 2, 50, 5, 4, -1);
    c.Anyade_Punto(3, -1, 0, 1, 0, -1);
    c.Une_Tramos(0, 2);  // not neighbours: nothing
    ASSERT_EQ(c.Num(), 3);
    c.Une_Tramos(0, 1);
    ASSERT_EQ(c.Num(), 2);
    EXPECT_FLOAT_EQ(c[0].longitud, 150);
    EXPECT_FLOAT_EQ(c[0].tiempo, 20);
    EXPECT_FLOAT_EQ(c[0].velocidad, 7.5f);
    EXPECT_EQ(c[0].clase, 4);
    EXPECT_EQ(c[1].nodo, 3);
}

TEST_F(Camino, DeletingSwappingAndBothMemoryForms) {
    TCaminoOnRoad c;
    for (int i = 0; i < 5; ++i) c.Anyade_Punto(i, i, 10.0f * (i + 1), 10, 0, -1);
    c[1].maniobra = new TPolilineaCoords(nullptr);
    c[1].maniobra->Anyade_Punto(TPuntoCoord());
    // Appended one by one: the pointer form.
    EXPECT_FALSE(c.puntos.Es_Bloque());
    EXPECT_EQ(c.MemoriaUsada(), 96u + (5u + 11u * static_cast<unsigned>(c.puntos.Capacidad())) * 4u);
    // Into a block: the manoeuvre geometry changes owner, it is not copied.
    TPolilineaCoords* g = c[1].maniobra;
    c.Compacta_Bloque();
    ASSERT_TRUE(c.puntos.Es_Bloque());
    EXPECT_EQ(c[1].maniobra, g);
    EXPECT_EQ(c.MemoriaUsada(), 96u + 5u * 44u);
    c.Intercambia(1, 3);
    EXPECT_EQ(c[3].maniobra, g);
    EXPECT_EQ(c[3].nodo, 1);
    // Without shift the slot is emptied; trailing empty slots go.
    c.Elimina_Punto(2, false, true);
    EXPECT_FALSE(c.puntos.Es_Bloque());
    ASSERT_EQ(c.Num(), 5);
    EXPECT_FALSE(c.Existe(2));
    EXPECT_EQ(c.MemoriaUsada(), 96u + (5u + 11u * static_cast<unsigned>(c.puntos.Capacidad())) * 4u);
    c.Elimina_Punto(4, false, true);
    EXPECT_EQ(c.Num(), 4);
    EXPECT_NEAR(c.Longitud(), 10 + 40 + 20, 1e-4);
    c.Compacta_Bloque();
    ASSERT_TRUE(c.puntos.Es_Bloque());
    ASSERT_EQ(c.Num(), 3);
    EXPECT_EQ(c[2].maniobra, g);
    EXPECT_EQ(c[2].nodo, 1);
    // With shift the later records move down.
    c.Elimina_Punto(0, true, true);
    ASSERT_EQ(c.Num(), 2);
    EXPECT_EQ(c[0].nodo, 3);
    c.Invierte_Orden();
    EXPECT_EQ(c[0].nodo, 1);
    EXPECT_EQ(c[0].maniobra, g);
    c.Vacia();
    EXPECT_EQ(c.Num(), 0);
    EXPECT_EQ(c.Longitud(), 0.0);
}

TEST_F(Camino, SearchStatisticsAsFields) {
    TCaminoOnRoad c;
    c.Anyade_Punto(0, 0, 3600, 1, 0, -1);
    c.tiempo_total = 61.5f;
    c.reintentos_total = 7;
    c.recargas = 2.5f;
    c.nodos_visitados = 12345;
    TValCampo v;
    ASSERT_TRUE(c.Retorna_Val_Campo(108, v));
    EXPECT_EQ(v.valor, 3600.0);
    EXPECT_NE(std::string(v.texto.c_str()).find("1:00:00"), std::string::npos) << v.texto.c_str();
    ASSERT_TRUE(c.Retorna_Val_Campo(1209, v));
    EXPECT_NE(std::string(v.texto.c_str()).find("1:01"), std::string::npos) << v.texto.c_str();
    ASSERT_TRUE(c.Retorna_Val_Campo(1212, v));
    EXPECT_STREQ(v.texto.c_str(), "7");
    ASSERT_TRUE(c.Retorna_Val_Campo(1221, v));
    EXPECT_STREQ(v.texto.c_str(), "12345");
    ASSERT_TRUE(c.Retorna_Val_Campo(1219, v));
    EXPECT_EQ(v.valor, 2.5);
    EXPECT_FALSE(c.Retorna_Val_Campo(1222, v));
}

}  // namespace
