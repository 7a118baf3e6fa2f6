// The map mix rules: fixtures of "MixMapRules.xml" read into rules and applied to maps whose vector
// maps are stand-ins (a product number and polyline layers), directly and through the map set.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "elements/capas/capa_polilineas.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/conjunto/reglas_mezcla.h"

namespace {

std::string Fixture(const char* n) {
    return std::string(QUORV_TEST_DATA) + "/mix_rules/" + n;
}

// Layers of a vector map: the elements' own layer list, each layer shown until a rule hides it.
class CapasFalsas : public TCapasPolilineas {
  public:
    void Anyade(int32_t id) {
        auto* c = new TCapaPolilineas();
        c->id = id;
        Anyade_Capa(c);
    }
    std::set<int32_t> Ocultas() const {
        std::set<int32_t> r;
        for (int i = 0; i < Num_Capas(); ++i)
            if (Capa(i) && !Capa(i)->mostrada) r.insert(Capa(i)->id);
        return r;
    }
};

class VectorialProducto : public TVectorialRed {
  public:
    IRedMapa* Red_En_Punto(const TPuntoCoord&, float&) override { return nullptr; }
    bool Datos_Producto(int32_t& n, DString& nombre, DString& valor) override {
        if (producto < 1) return false;
        n = producto;
        nombre = "product";
        valor = "";
        return true;
    }
    TCapasPolilineas* Capas() override { return &capas; }
    int32_t producto = 0;
    CapasFalsas capas;
};

std::map<TMapa*, VectorialProducto*> g_vec;
TVectorialRed* Vec(TMapa& m) {
    auto i = g_vec.find(&m);
    return i == g_vec.end() ? nullptr : i->second;
}

class MapaVec : public TMapa {
  public:
    MapaVec(const char* n, int32_t producto) : TMapa(nullptr) {
        nombre = TStringNomFitx(n);
        tipo_mapa = kMapaVectorial | kMapaCalculado;
        Set_Flag(bVisible, true);
        v.producto = producto;
        for (int id : {10, 11, 12, 13, 14, 20, 21}) v.capas.Anyade(id);
        g_vec[this] = &v;
    }
    ~MapaVec() override { g_vec.erase(this); }
    bool Lee_Contenido(DString&, TMonitorProc*, const char*, int) override { return true; }
    VectorialProducto v;
};

class Mezcla : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        Set_Vectorial_Red(Vec);
    }
    void TearDown() override {
        Set_Vectorial_Red(nullptr);
        Set_Reglas_Mezcla(nullptr);
    }
};

TEST_F(Mezcla, ReadingTheFile) {
    struct Caso {
        const char* fichero;
        int estado;
        int reglas;
    };
    // Rules in file order, the invalid one dropped; another root leaves the file to be read again;
    // a missing or broken file means no rules, never read again.
    for (const Caso& k :
         {Caso{"reglas.xml", TMapRules::kLeido, 2}, Caso{"otra_raiz.xml", TMapRules::kNoLeido, 0},
          Caso{"rota.xml", TMapRules::kSinFichero, 0}, Caso{"falta.xml", TMapRules::kSinFichero, 0}}) {
        SCOPED_TRACE(k.fichero);
        TMapRules r;
        r.Lee_Fichero(Fixture(k.fichero).c_str());
        EXPECT_EQ(r.estado, k.estado);
        ASSERT_EQ(r.reglas.Num_Elem(), k.reglas);
    }
    TMapRules r;
    r.Lee_Fichero(Fixture("reglas.xml").c_str());
    const TMapCombination& a = r.reglas[0];
    EXPECT_STREQ(a.lado[0].tipo.c_str(), "mpvf");
    EXPECT_EQ(a.lado[1].id, 5);
    ASSERT_EQ(a.lado[0].ocultas.Num_Elem(), 2);  // "visible" 0 or missing; 1 is passed over
    EXPECT_EQ(a.lado[0].ocultas[0], 10);
    EXPECT_EQ(a.lado[0].ocultas[1], 11);
    const TMapCombination& b = r.reglas[1];  // written with child elements
    EXPECT_EQ(b.lado[0].id, 7);
    EXPECT_STREQ(b.lado[1].tipo.c_str(), "gml");
    ASSERT_EQ(b.lado[0].ocultas.Num_Elem(), 1);
    EXPECT_EQ(b.lado[0].ocultas[0], 14);
}

TEST_F(Mezcla, ApplyingTheRules) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<const char*, int32_t>> mapas;  // file, product number
        std::vector<bool> visibles;
        std::vector<std::set<int32_t>> ocultas;
    };
    const Caso casos[] = {
        // A ("mpvf", product 7) matches side 1 by type, B (product 5) side 2 by product; unknown
        // layer 99 is passed over.
        {"both shown", {{"a.mpvf", 7}, {"b.vmap", 5}}, {true, true}, {{10, 11}, {20}}},
        // With B hidden nothing is hidden, and A's layers are all shown again.
        {"b hidden", {{"a.mpvf", 7}, {"b.vmap", 5}}, {true, false}, {{}, {}}},
        // A product number of 1 names no map: only the type can match.
        {"product 1", {{"a.vmap", 7}, {"b.vmap", 1}}, {true, true}, {{}, {}}},
        // The last match of a side wins; a map that matches side 1 is never side 2's.
        {"last wins",
         {{"a.mpvf", 7}, {"c.mpvf", 5}, {"b.vmap", 5}},
         {true, true, true},
         {{}, {10, 11}, {20}}},
        // Side 1 by product 7, side 2 by the type "gml".
        {"child elements", {{"a.vmap", 7}, {"g.gml", 0}}, {true, true}, {{14}, {}}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        TMapRules r;
        r.Lee_Fichero(Fixture("reglas.xml").c_str());
        std::vector<std::unique_ptr<MapaVec>> mapas;
        VectorP<TMapa> lista(5, 5, false);
        for (size_t i = 0; i < k.mapas.size(); ++i) {
            mapas.push_back(std::make_unique<MapaVec>(k.mapas[i].first, k.mapas[i].second));
            mapas.back()->Set_Flag(bVisible, k.visibles[i]);
            mapas.back()->v.capas.Busca_Capa_Id(21)->mostrada = false;  // hidden before: shown again
            lista.Inserta(mapas.back().get());
        }
        r.Aplica(lista);
        for (size_t i = 0; i < mapas.size(); ++i) EXPECT_EQ(mapas[i]->v.capas.Ocultas(), k.ocultas[i]) << i;
    }
}

// Installed, the rules act on the map set's display order whenever a map comes in or goes and when
// a visibility changes.
TEST_F(Mezcla, TheMapSetAppliesItsRules) {
    Instala_Reglas_Mezcla();
    TCjtoCharts set(nullptr);
    set.Reglas().Lee_Fichero(Fixture("reglas.xml").c_str());
    auto* a = new MapaVec("a.mpvf", 7);
    auto* b = new MapaVec("b.vmap", 5);
    DString error;
    ASSERT_TRUE(set.Anyade_Mapa(a, error, nullptr, nullptr));
    EXPECT_TRUE(a->v.capas.Ocultas().empty());
    ASSERT_TRUE(set.Anyade_Mapa(b, error, nullptr, nullptr));
    EXPECT_EQ(a->v.capas.Ocultas(), (std::set<int32_t>{10, 11}));
    EXPECT_EQ(b->v.capas.Ocultas(), (std::set<int32_t>{20}));
    b->Set_Flag(bVisible, false);
    set.Visible_Modificado();
    EXPECT_TRUE(a->v.capas.Ocultas().empty());
    b->Set_Flag(bVisible, true);
    set.Visible_Modificado();
    EXPECT_EQ(a->v.capas.Ocultas(), (std::set<int32_t>{10, 11}));
    ASSERT_TRUE(set.Elimina_Mapa(b));
    EXPECT_TRUE(a->v.capas.Ocultas().empty());
}

}  // namespace
