// The map set: admission by number and memory, the display order, the primary-map rule, the active
// map with a virtual map and elevation models, detaching, the opener and the catalogue, fields and
// the context menu. The maps are stand-ins whose content reading is counted, not files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapa/vectorial.h"
#include "settings/fields/campos.h"
#include "settings/menus/vector_comandas.h"

namespace {

class MapaFalso : public TMapa {
  public:
    MapaFalso(const std::string& n, float ppm, int32_t kind = kMapaRaster | kMapaCalculado, int32_t bytes = 1000,
              int* destruidos = nullptr, int tipo_elemento = kTipoElementoMapa)
        : TMapa(nullptr), destruidos_(destruidos) {
        nombre = TStringNomFitx(n.c_str());
        pixels_por_metro = ppm;
        tipo_mapa = kind;
        memoria_declarada = bytes;
        tipo = Tipo_Objeto(tipo_elemento);
        Set_Flag(bVisible, true);
    }
    ~MapaFalso() override {
        if (destruidos_) ++*destruidos_;
    }
    bool Lee_Contenido(DString& error, TMonitorProc*, const char*, int) override {
        ++lecturas;
        if (!abre) error = "cannot open";
        return abre;
    }
    int lecturas = 0;
    bool abre = true;

  private:
    int* destruidos_;
};

// The data hub's list of elevation models: its own models and those from maps.
class RelievesFalsos : public IRelieves {
  public:
    int Num_Propios() const override { return static_cast<int>(propios.size()); }
    TMapa* Propio(int i) override { return propios[i]; }
    void Vacia_De_Mapas() override { de_mapas.clear(); }
    void Anyade_De_Mapa(TMapa* r) override { de_mapas.push_back(r); }
    void Combina() override { ++combinados; }
    bool Saca(TElementoGPS& e) override {
        for (size_t i = 0; i < propios.size(); ++i) {
            if (propios[i] == &e) {
                propios.erase(propios.begin() + static_cast<long>(i));
                return true;
            }
        }
        return false;
    }
    void Reinicia_Imagenes() override {}
    std::vector<TMapa*> propios, de_mapas;
    int combinados = 0;
};

class CatalogoFalso : public TIndiceMapas {
  public:
    bool Fichero_Entrada(int a, int b, TStringNomFitx& f) override {
        if (a < 0 || a >= static_cast<int>(ficheros.size()) || b != 7) return false;
        f = TStringNomFitx(ficheros[a].c_str());
        return true;
    }
    int Num_Entradas() override { return static_cast<int>(ficheros.size()); }
    bool Fichero(int i, TStringNomFitx& f) override { return Fichero_Entrada(i, 7, f); }
    void Entradas_En_Punto(const TPuntoCoord&, TCjtoCharts&, VectorP<TElementoGPS>&) override { ++preguntas; }
    std::vector<std::string> ficheros;
    int preguntas = 0;
};

std::string Nombres(TCjtoCharts& s, bool orden) {
    std::string r;
    const int n = orden ? s.Num_Orden() : s.Num_Mapas();
    for (int i = 0; i < n; ++i) {
        TMapa* m = orden ? s.GetOrden(i) : s.GetMapa(i);
        if (!r.empty()) r += ",";
        r += m ? m->nombre.d_str().c_str() : "?";
    }
    return r;
}

class Conjunto : public ::testing::Test {
  protected:
    void SetUp() override { Config_Memoria_Vacia(); }
    void TearDown() override { Config_Memoria_Vacia(); }

    MapaFalso* Anyade(const std::string& n, float ppm, int32_t kind = kMapaRaster | kMapaCalculado,
                      int32_t bytes = 1000) {
        auto* m = new MapaFalso(n, ppm, kind, bytes, &destruidos);
        DString error;
        EXPECT_TRUE(set.Anyade_Mapa(m, error, nullptr, nullptr)) << error.c_str();
        return m;
    }

    int destruidos = 0;
    TCjtoCharts set{nullptr};
};

constexpr int32_t R = kMapaRaster | kMapaCalculado;
constexpr int32_t V = kMapaVectorial | kMapaCalculado;
constexpr int32_t K = kMapaRaster;  // a raster kind sharing no bit with a plain vector kind

TEST_F(Conjunto, AdmissionByNumberAndMemory) {
    struct Caso {
        const char* nombre;
        int max_mapas, mega_ram;
        std::vector<std::pair<int32_t, int32_t>> cargados;  // kind, bytes
        int32_t tipo_nuevo, bytes_nuevo;
        const char* quedan;
    };
    const Caso casos[] = {
        // every computed kind shares 0x2, so the oldest map leaves
        {"three rasters and a vector map", 3, 0, {{R, 1000}, {R, 1000}, {R, 1000}}, V, 1000, "m1,m2,new"},
        // the first loaded map sharing a bit leaves, not the oldest
        {"first sharing a bit", 3, 0, {{K, 1000}, {kMapaVectorial, 1000}, {K, 1000}}, kMapaVectorial, 1000,
         "m0,m2,new"},
        {"no map shares a bit: the oldest", 2, 0, {{K, 1000}, {K, 1000}}, kMapaVectorial, 1000, "m1,new"},
        {"no count limit", 0, 0, {{R, 1000}, {R, 1000}, {R, 1000}, {R, 1000}}, R, 1000, "m0,m1,m2,m3,new"},
        {"the budget removes from the front", 0, 1, {{R, 400000}, {R, 400000}}, R, 400000, "m1,new"},
        {"an over-budget map into an emptied set", 0, 1, {{R, 1000}, {R, 1000}}, R, 5000000, "new"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Config_EscribeInt("Mapa", "MapsMaxNumber", c.max_mapas);
        Config_EscribeInt("Mapa", "Maximum_MegaRAM_for_Maps", c.mega_ram);
        TCjtoCharts s(nullptr);
        for (size_t i = 0; i < c.cargados.size(); ++i) {
            DString e;
            auto* m = new MapaFalso("m" + std::to_string(i), 1.0f, c.cargados[i].first, c.cargados[i].second);
            ASSERT_TRUE(s.Anyade_Mapa(m, e, nullptr, nullptr));
        }
        DString e;
        ASSERT_TRUE(s.Anyade_Mapa(new MapaFalso("new", 1.0f, c.tipo_nuevo, c.bytes_nuevo), e, nullptr, nullptr));
        EXPECT_EQ(Nombres(s, false), c.quedan);
        EXPECT_EQ(Nombres(s, true), c.quedan);  // every map at 1 pixel per metre: insertion order
    }
}

TEST_F(Conjunto, AMapThatFailsToOpenStaysOutAndTheOthersStay) {
    Anyade("a", 1.0f);
    auto* m = new MapaFalso("bad", 2.0f);
    m->abre = false;
    DString e;
    EXPECT_FALSE(set.Anyade_Mapa(m, e, nullptr, nullptr));
    EXPECT_STREQ(e.c_str(), "cannot open");
    EXPECT_EQ(Nombres(set, false), "a");
    delete m;
}

TEST_F(Conjunto, DisplayOrderByScaleAndMoves) {
    Anyade("p2", 2.0f);
    MapaFalso* p10 = Anyade("p10", 10.0f);
    Anyade("p5", 5.0f);
    EXPECT_EQ(Nombres(set, true), "p10,p5,p2");
    EXPECT_EQ(set.GetMapaSuperior(), p10);

    // Adding a loaded map again keeps both lists and reads its closed content once more.
    const int antes = p10->lecturas;
    DString e;
    ASSERT_TRUE(set.Anyade_Mapa(p10, e, nullptr, nullptr));
    EXPECT_EQ(p10->lecturas, antes + 1);
    EXPECT_EQ(Nombres(set, true), "p10,p5,p2");
    EXPECT_EQ(Nombres(set, false), "p2,p10,p5");

    set.Rota_Orden();
    EXPECT_EQ(Nombres(set, true), "p5,p2,p10");
    set.Mapa_Al_Frente(p10);
    EXPECT_EQ(Nombres(set, true), "p10,p5,p2");
    set.Mapa_Al_Fondo(p10);
    EXPECT_EQ(Nombres(set, true), "p5,p2,p10");
    EXPECT_TRUE(set.Desplaza_Orden_hijo(p10, 0));
    EXPECT_TRUE(set.Desplaza_Orden_hijo(p10, -2));
    EXPECT_EQ(Nombres(set, true), "p10,p5,p2");
    EXPECT_FALSE(set.Desplaza_Orden_hijo(p10, -1));  // no place before the first
    EXPECT_EQ(Nombres(set, true), "p10,p5,p2");

    EXPECT_FLOAT_EQ(set.Escala_PixM_Maxima(0), 10.0f);
    EXPECT_EQ(set.Busca_Mapa_Por_Fichero(TStringNomFitx("p5")), set.GetMapa(2));
    EXPECT_EQ(set.Busca_Mapa_Por_Fichero(TStringNomFitx("p7")), nullptr);

    ASSERT_TRUE(set.Elimina_Mapa(p10));
    EXPECT_EQ(destruidos, 1);
    EXPECT_EQ(Nombres(set, true), "p5,p2");
    EXPECT_EQ(Nombres(set, false), "p2,p5");
}

TEST_F(Conjunto, PrimaryMapModeAndTheActiveMap) {
    for (int modo : {1, 2}) {
        SCOPED_TRACE(modo);
        Config_EscribeInt("Mapa", "PrimaryMapMode", modo);
        TCjtoCharts s(nullptr);
        DString e;
        auto* a = new MapaFalso("a", 1.0f);
        auto* b = new MapaFalso("b", 1.0f);
        auto* c = new MapaFalso("c", 1.0f);
        a->max_zoom = 50;  // closed zoom
        c->max_zoom = 50;
        ASSERT_TRUE(s.Anyade_Mapa(a, e, nullptr, nullptr));
        ASSERT_TRUE(s.Anyade_Mapa(b, e, nullptr, nullptr));
        ASSERT_TRUE(s.Anyade_Mapa(c, e, nullptr, nullptr));
        // The only open-zoom map goes first with mode 2, last otherwise, and is the active map.
        EXPECT_EQ(Nombres(s, false), modo == 2 ? "b,a,c" : "a,c,b");
        EXPECT_EQ(s.GetMapaActivo(), b);
        s.Pon_Mapa_Activo(a);
        EXPECT_EQ(s.GetMapaActivo(), a);
        EXPECT_EQ(Nombres(s, false), modo == 2 ? "a,b,c" : "c,b,a");
    }
}

TEST_F(Conjunto, AVirtualMapWithElevationModels) {
    RelievesFalsos relieves;
    set.Set_Relieves(&relieves);
    Anyade("a", 1.0f);
    Anyade("b", 2.0f);
    EXPECT_FALSE(set.Sin_Mapas());
    EXPECT_EQ(set.TieneHijos(), 2);

    MapaFalso d1("dem1", 0.1f, R, 0, nullptr, kTipoElementoRelieve), d2("dem2", 0.1f, R, 0, nullptr, kTipoElementoRelieve);
    relieves.propios = {&d1, &d2};
    set.Deja_Mapa_Vacio();
    EXPECT_EQ(destruidos, 1);
    ASSERT_EQ(set.Num_Mapas(), 1);
    TMapa* vacio = set.GetMapa(0);
    EXPECT_TRUE(vacio->virtual_);
    EXPECT_TRUE(vacio->nombre.d_str().Strcmp(Texto_Idioma("Mapas", 143).c_str()) == 0);
    // The elevation models close the display order, and the last of them is the active map.
    EXPECT_EQ(set.Num_Orden(), 3);
    EXPECT_EQ(set.GetOrden(1), &d1);
    EXPECT_EQ(set.GetMapaActivo(), &d2);
    EXPECT_GT(relieves.combinados, 0);

    // Detaching an elevation model asks the list; the set does not delete it.
    EXPECT_TRUE(set.Saca_Hijo(d2));
    EXPECT_EQ(relieves.propios.size(), 1u);
    set.Actualiza_Orden_Mapas();
    EXPECT_EQ(set.Num_Orden(), 2);
    // Before another map is taken in, the set holding only an empty map is emptied.
    relieves.propios.clear();
    set.Actualiza_Orden_Mapas();
    EXPECT_EQ(set.TieneHijos(), 0);
    vacio->virtual_ = false;
    EXPECT_TRUE(set.Sin_Mapas());
    Anyade("c", 3.0f);
    EXPECT_EQ(Nombres(set, false), "c");
    EXPECT_EQ(destruidos, 2);
}

TEST_F(Conjunto, ALoadedMapAddedAgainOverAnEmptyActiveMapSurvives) {
    Config_EscribeInt("Mapa", "PrimaryMapMode", 2);
    MapaFalso* a = Anyade("a", 1.0f);
    a->max_zoom = 50;
    MapaFalso* vacio = Anyade("", 1.0f);  // an empty map, open zoom, becomes the active one
    ASSERT_TRUE(vacio->Es_Vacio());
    ASSERT_EQ(set.GetMapaActivo(), vacio);
    DString e;
    ASSERT_TRUE(set.Anyade_Mapa(a, e, nullptr, nullptr));
    EXPECT_EQ(destruidos, 1);  // only the empty map went
    EXPECT_EQ(Nombres(set, false), "a");
    EXPECT_EQ(Nombres(set, true), "a");
}

TEST_F(Conjunto, DetachingAndRemovingByKind) {
    MapaFalso* a = Anyade("a", 1.0f, R | kMapaRutable);
    Anyade("b", 2.0f, R);
    Anyade("c", 3.0f, R | kMapaRutable);
    EXPECT_EQ(set.Busca_Mapa_Por_Tipo(kMapaRutable), 0);
    EXPECT_TRUE(set.Busca_Elemento_GPS(*a));
    EXPECT_FALSE(set.Saca_Hijo(set));  // not a map
    EXPECT_TRUE(set.Saca_Hijo(*a));
    EXPECT_EQ(destruidos, 0);
    EXPECT_FALSE(set.Busca_Elemento_GPS(*a));
    EXPECT_FALSE(set.Saca_Hijo(*a));
    delete a;
    set.Quita_Mapas_Rutables();
    EXPECT_EQ(Nombres(set, false), "b");
    set.Quita_Mapas_No_Rutables();
    EXPECT_FALSE(set.HayMapas());
    EXPECT_TRUE(set.Sin_Mapas());
    EXPECT_EQ(set.GetMapaActivo(), nullptr);
    EXPECT_FLOAT_EQ(set.Escala_PixM_Activo(), 1.0f);
}

// Every way the set deletes a map tells its hook first, with the map still whole: the viewer and
// the data hub forget it there, so that no current or highlighted element points at a freed map.
TEST_F(Conjunto, EveryMapTheSetDeletesIsToldFirst) {
    std::vector<std::string> dichos;
    set.al_quitar_mapa = [&](TMapa* m) {
        EXPECT_EQ(destruidos, static_cast<int>(dichos.size()));
        dichos.push_back(m->nombre.d_str().c_str());
    };
    MapaFalso* a = Anyade("a", 1.0f, R | kMapaRutable);
    Anyade("b", 2.0f, R);
    Anyade("c", 3.0f, R | kMapaRutable);
    set.Elimina_Mapa(a);
    EXPECT_EQ(dichos, (std::vector<std::string>{"a"}));
    set.Quita_Mapas_Rutables();
    EXPECT_EQ(dichos, (std::vector<std::string>{"a", "c"}));
    Anyade("d", 1.0f, R | kMapaRutable);
    set.Quita_Mapas_No_Rutables();
    EXPECT_EQ(dichos, (std::vector<std::string>{"a", "c", "b"}));
    // Room made for a new map (three at most) takes the oldest map out.
    Config_EscribeInt("Mapa", "MapsMaxNumber", 3);
    Anyade("e", 1.0f);
    Anyade("f", 1.0f);
    Anyade("g", 1.0f);
    EXPECT_EQ(dichos, (std::vector<std::string>{"a", "c", "b", "d"}));
    set.Deja_Mapa_Vacio();
    EXPECT_EQ(dichos, (std::vector<std::string>{"a", "c", "b", "d", "e", "f"}));
    // The emptied map that stays (renamed) goes with the set's emptying.
    set.Vacia();
    EXPECT_EQ(dichos.size(), 7u);
    EXPECT_EQ(destruidos, 7);
}

struct Abridor {
    TCjtoCharts* set;
    std::vector<std::string> pedidos;
    static TMapa* Abre(void* c, const TStringNomFitx& f) {
        auto* a = static_cast<Abridor*>(c);
        a->pedidos.push_back(f.d_str().c_str());
        auto* m = new MapaFalso(f.d_str().c_str(), 1.0f);
        DString e;
        // While the opener runs, the limits do not apply.
        if (!a->set->Anyade_Mapa(m, e, nullptr, nullptr)) {
            delete m;
            return nullptr;
        }
        return m;
    }
};

TEST_F(Conjunto, TheOpenerAndTheCatalogue) {
    EXPECT_EQ(set.Abre_Mapa_Externo(TStringNomFitx("x.imp")), nullptr);  // no opener
    Config_EscribeInt("Mapa", "MapsMaxNumber", 2);
    Config_EscribeBool("Mapa", "LoadAllMaps", true);
    Abridor abridor{&set, {}};
    CatalogoFalso catalogo;
    catalogo.ficheros = {"one.imp", "two.imp", "three.imp"};
    set.Set_Abridor(Abridor::Abre, &abridor);
    set.Set_Catalogo(&catalogo);
    Anyade("two.imp", 1.0f);
    ASSERT_NE(set.Abre_Mapa_Catalogo(0, 7), nullptr);
    EXPECT_EQ(set.Abre_Mapa_Catalogo(0, 8), nullptr);
    EXPECT_EQ(Nombres(set, false), "two.imp,one.imp");

    // Loading the catalogue keeps one map as the virtual empty map, then opens up to two maps
    // that are not loaded; the virtual map counts as empty, so the first one opened replaces it.
    set.Carga_Mapas_Catalogo();
    EXPECT_FALSE(Config_LeeBool("Mapa", "LoadAllMaps", true));
    EXPECT_EQ(abridor.pedidos, (std::vector<std::string>{"one.imp", "one.imp", "two.imp"}));
    ASSERT_EQ(set.Num_Mapas(), 2);
    EXPECT_STREQ(set.GetMapa(0)->nombre.d_str().c_str(), "one.imp");
    EXPECT_STREQ(set.GetMapa(1)->nombre.d_str().c_str(), "two.imp");

    VectorP<TElementoGPS> hijos(5, 5, false);
    EXPECT_EQ(set.ObtenHijos_Adv(hijos, nullptr), 2);
    EXPECT_TRUE(hijos[0].Flag(0x40));
    EXPECT_EQ(catalogo.preguntas, 1);
}

TEST_F(Conjunto, FieldsAndMenu) {
    TCampos props;
    set.Obten_Campos_Props(props);
    std::vector<int> ids;
    for (int i = 0; i < props.Numero(); ++i) ids.push_back(props[i].id);
    EXPECT_EQ(ids, (std::vector<int>{2101, 812, 831, 824, 838, 829, 832}));

    TVectorComandas menu;
    EXPECT_FALSE(set.SetMenuPopup(menu, 0, 0));
    ASSERT_TRUE(set.SetMenuPopup(menu, 0x40, 0));
    EXPECT_EQ(menu[0]->comanda, 343);

    Anyade("a", 1.0f, R, 3 * 1048576);
    Anyade("b", 2.0f, R, 1048576);
    TParamsRetValCampo p;
    TValCampo v;
    ASSERT_TRUE(set.Retorna_Val_Campo_Global2(2101, v, p));
    EXPECT_EQ(v.valor, 2);
    ASSERT_TRUE(set.Retorna_Val_Campo_Global2(2706, v, p));
    EXPECT_GE(v.valor, 4.0 * 1048576);
    EXPECT_EQ(static_cast<int64_t>(v.valor), set.Memoria_Usada());
    ASSERT_TRUE(set.Retorna_Val_Campo_Global2(807, v, p));
    EXPECT_STREQ(v.texto.c_str(), "4 MB");
    ASSERT_TRUE(set.Retorna_Val_Campo_Global2(823, v, p));
    EXPECT_STREQ(v.texto.c_str(), "0 MB");
    // The vector maps' cell cache, in whole kilobytes; nothing installed holds nothing.
    ASSERT_TRUE(set.Retorna_Val_Campo_Global2(838, v, p));
    EXPECT_STREQ(v.texto.c_str(), "0 kB");
    Set_Memoria_Cache_Vectorial([]() -> int64_t { return 5 * 1024 + 1023; });
    ASSERT_TRUE(set.Retorna_Val_Campo_Global2(838, v, p));
    Set_Memoria_Cache_Vectorial(nullptr);
    EXPECT_STREQ(v.texto.c_str(), "5 kB");
    EXPECT_FALSE(set.Retorna_Val_Campo_Global2(831, v, p));  // no parent to ask

    EXPECT_TRUE(set.Campo_Global_Editable(832));
    EXPECT_FALSE(set.Campo_Global_Editable(2101));
    TValCampo nuevo;
    nuevo.SetDouble(12);
    DString e;
    ASSERT_TRUE(set.Modifica_Campo_Global2(832, nuevo, e));
    EXPECT_EQ(Config_LeeInt("Mapa", "Maximum_MegaRAM_Cache_Maps_v25", 0), 12);
    ASSERT_TRUE(set.Retorna_Val_Campo_Global2(832, v, p));
    EXPECT_STREQ(v.texto.c_str(), "12 MB");
    EXPECT_FALSE(set.Modifica_Campo_Global2(2101, nuevo, e));

    TVectorComandas m2;
    ASSERT_TRUE(set.SetMenuPopup(m2, 0, 0));
    std::vector<int> c;
    for (int i = 0; i < m2.Numero(); ++i) c.push_back(m2[i]->comanda);
    EXPECT_EQ(c, (std::vector<int>{151, 301, 302, 305, 303, 341}));
    EXPECT_EQ(set.Num_Mapas_Visibles(), 2);
    set.GetMapa(0)->Set_Flag(bVisible, false);
    EXPECT_EQ(set.Num_Mapas_Visibles(), 1);
}

}  // namespace
