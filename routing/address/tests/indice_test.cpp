// The address index read back from the gazetteer in every version and in both code pages: the
// header's refusals, areas, postcodes, reverse geocoding, the city, street and POI searches, the
// block run cache, the keyboard and the candidate order.
#include <algorithm>
#include <cmath>

#include "routing/address/tests/prueba_indice.h"
#include "settings/lang/idioma_def.h"

using namespace prueba_indice;

namespace {

struct TForma {
    int version, codepage;
};
const TForma kFormas[] = {{3, 65001}, {5, 65001}, {6, 1252}, {7, 65001}, {8, 1252}, {8, 65001}};

std::string Nombre_Forma(const testing::TestParamInfo<TForma>& i) {
    return "v" + std::to_string(i.param.version) + "_" + std::to_string(i.param.codepage);
}

class IndiceGeo : public testing::TestWithParam<TForma> {
  protected:
    IndiceGeo() : x_(Gazetteer(GetParam().version, GetParam().codepage)) {}
    int Cp() const { return GetParam().codepage; }
    int V() const { return GetParam().version; }
    DString T(const char* utf8) const { return Texto(utf8, Cp()); }
    int32_t Area(const char* nombre) {
        std::lock_guard<std::mutex> l(x_->Cerrojo());
        x_->Carga_Areas();
        for (int32_t a = 0; a < x_->Num_Areas(); ++a)
            if (Utf8(x_->Nombre_Area(a)) == nombre) return a;
        return -1;
    }
    // The city search as the entry runs it.
    int Ciudades(const char* texto, VectorP<TGeoCode>& r, int limite = 10, int flags = 0, int32_t area = -1) {
        TGeoCode q;
        q.pais = T("España");
        q.ciudad = T(texto);
        q.id_area = area;
        DString sig;
        const int n = x_->Busca(q, r, flags, limite, sig, TPuntoCoord());
        siguientes_ = Utf8(sig);
        return n;
    }
    int Calles(const char* texto, VectorP<TGeoCode>& r, int limite = 10, int flags = 0, int numero = -1,
               const char* prefijo = nullptr) {
        TGeoCode q;
        q.pais = T("España");
        q.ciudad = T("Málaga");
        q.calle = T(texto);
        q.numero = numero;
        if (prefijo) q.prefijo_calle = T(prefijo);
        DString sig;
        const int n = x_->Busca(q, r, flags, limite, sig, TPuntoCoord());
        siguientes_ = Utf8(sig);
        return n;
    }
    static std::vector<std::string> Textos(VectorP<TGeoCode>& r, bool calle) {
        std::vector<std::string> v;
        for (int i = 0; i < r.Num_Elem(); ++i) v.push_back(Utf8(calle ? r[i].calle : r[i].ciudad));
        return v;
    }
    TIndicePrueba x_;
    std::string siguientes_;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Formas, IndiceGeo, testing::ValuesIn(kFormas), Nombre_Forma);

TEST_P(IndiceGeo, AreasClimbToTheirCountryRegionsAndPostcodes) {
    ASSERT_TRUE(x_.ok) << x_.error.c_str();
    const int32_t malaga = Area("Málaga"), palo = Area("El Palo"), centro = Area("Centro"),
                  cadiz = Area("Cádiz");
    ASSERT_GE(malaga, 0);
    std::lock_guard<std::mutex> l(x_->Cerrojo());
    EXPECT_EQ(Utf8(x_->Pais_Area(malaga)), "España");
    // The country, area 0, is no region.
    EXPECT_EQ(Utf8(x_->Ruta_Regiones(palo)), "Andalucía > Málaga");
    TGeoCode g;
    x_->Rellena_GeoCode(g, palo, true);
    EXPECT_EQ(Utf8(g.distrito), "El Palo");
    EXPECT_EQ(Utf8(g.ciudad), "Málaga");
    EXPECT_NEAR(g.posicion.Lon_Grados(), 0.0225, 2e-3);
    if (V() < 4) return;  // no postcodes
    EXPECT_EQ(Utf8(g.codigo_postal), "29018");
    // A city with two postcodes shows none; its district without one climbs to the first.
    TGeoCode c, d;
    x_->Rellena_GeoCode(c, malaga, false);
    x_->Rellena_GeoCode(d, centro, false);
    EXPECT_EQ(Utf8(c.codigo_postal), "");
    EXPECT_EQ(Utf8(d.codigo_postal), "29001");
    // A postcode finds its city; one no entry has falls back to the name.
    EXPECT_EQ(x_->Id_Ciudad(T("España"), T("Nada"), DString("11001")), cadiz);
    EXPECT_EQ(x_->Id_Ciudad(T("España"), T("Cádiz"), DString("99999")), cadiz);
    EXPECT_EQ(x_->Id_Ciudad(T("España"), T("Cadiz"), DString()), cadiz);
}

TEST_P(IndiceGeo, APositionGivesItsCityAndARoadItsHouseNumber) {
    ASSERT_TRUE(x_.ok) << x_.error.c_str();
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(0.005, 40.01));  // Centro, inside Málaga and Andalucía
    TGeoCode g;
    ASSERT_TRUE(x_->Ciudad_En_Posicion(p, g));
    EXPECT_EQ(Utf8(g.ciudad), "Málaga");
    p.Grados_a_Coord(TPuntoGrados(-7.5, 36.2));  // only the region
    TGeoCode r;
    ASSERT_TRUE(x_->Ciudad_En_Posicion(p, r));
    EXPECT_EQ(Utf8(r.region), "Andalucía");
    p.Grados_a_Coord(TPuntoGrados(20, 20));
    EXPECT_FALSE(x_->Ciudad_En_Posicion(p, r));
    // Arc 100 from node 1 carries 1 to 49 on side 1.
    struct {
        float fraccion;
        int numero;
    } casos[] = {{0.5f, 25}, {1.3f, 49}, {-1.0f, 1}};
    p.Grados_a_Coord(TPuntoGrados(0.005, 40.0));
    for (auto c : casos) {
        TGeoCode s;
        ASSERT_TRUE(x_->Calle_En_Posicion(p, 100, c.fraccion, s)) << c.fraccion;
        EXPECT_EQ(s.numero, c.numero) << c.fraccion;
        EXPECT_EQ(Utf8(s.ciudad), "Málaga");
    }
    TGeoCode s;
    EXPECT_FALSE(x_->Calle_En_Posicion(p, 777, 0.5f, s));
    EXPECT_EQ(Utf8(s.ciudad), "Málaga");
}

TEST_P(IndiceGeo, TypingSantListsTenCitiesThenMore) {
    ASSERT_TRUE(x_.ok) << x_.error.c_str();
    VectorP<TGeoCode> r(10, 10, true);
    const int n = Ciudades("SANT", r);
    const std::vector<std::string> t = Textos(r, false);
    if (V() >= 5) {
        // The walk stops at ten prefix keys: its total counts their leaves, and with the prefix
        // list full the typed text is not yet a word, so only the more mark is listed.
        EXPECT_EQ(n, 10);
        ASSERT_LE(t.size(), 11u);
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t.back(), "...");
        for (char c : {' ', 'A', 'O'}) EXPECT_NE(siguientes_.find(c), std::string::npos) << siguientes_;
        for (size_t i = 0; i + 1 < t.size(); ++i) EXPECT_EQ(t[i].rfind("Sant", 0), 0u) << t[i];
        // Once a whole word is typed the cities that begin with it are listed.
        VectorP<TGeoCode> w(10, 10, true);
        Ciudades("SANTO", w);
        EXPECT_EQ(w.Num_Elem(), 5) << testing::PrintToString(Textos(w, false));
    } else {
        EXPECT_EQ(n, 40) << "the table's matches";
        // More matches than the limit and none exact: the table search lists none.
        EXPECT_TRUE(t.empty()) << testing::PrintToString(t);
        EXPECT_EQ(siguientes_, " AO");
    }
}

TEST_P(IndiceGeo, AnExactCityComesFirstAndASecondWordAfterTheNamesThatBeginWithIt) {
    ASSERT_TRUE(x_.ok) << x_.error.c_str();
    VectorP<TGeoCode> r(10, 10, true);
    Ciudades("VEGAS", r);
    const std::vector<std::string> t = Textos(r, false);
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[0], "Vegas");
    if (V() >= 5) {
        // The second word's key lands after the names that begin with it.
        ASSERT_EQ(t.size(), 3u) << testing::PrintToString(t);
        EXPECT_EQ(t[1], "Vegas del Condado");
        EXPECT_EQ(t[2], "Las Vegas");
    }
    // Accents typed or not find the same city.
    for (const char* q : {"MALAGA", "Málaga", "malaga"}) {
        VectorP<TGeoCode> m(4, 4, true);
        Ciudades(q, m);
        ASSERT_GE(m.Num_Elem(), 1) << q;
        EXPECT_EQ(Utf8(m[0].ciudad), "Málaga") << q;
    }
    // An empty text gives only the letters.
    VectorP<TGeoCode> e(4, 4, true);
    Ciudades("", e);
    EXPECT_EQ(e.Num_Elem(), 0);
    if (V() >= 5) {
        EXPECT_NE(siguientes_.find('S'), std::string::npos);
    }
}

TEST_P(IndiceGeo, AnAreaIdResolvesThatCityWithItsPosition) {
    ASSERT_TRUE(x_.ok) << x_.error.c_str();
    const int32_t vegas = Area("Vegas");
    VectorP<TGeoCode> r(4, 4, true);
    const int n = Ciudades("VEGAS", r, 10, 1, vegas);
    // Exact matches of other areas go; the cities that only begin with the text may follow.
    ASSERT_GE(r.Num_Elem(), 1);
    EXPECT_GE(n, 1);
    for (int i = 1; i < r.Num_Elem(); ++i) EXPECT_NE(Utf8(r[i].ciudad), "Las Vegas");
    EXPECT_EQ(r[0].id_area, vegas);
    EXPECT_NEAR(r[0].posicion.Lon_Grados(), -4.15, 1e-3);
    EXPECT_NEAR(r[0].posicion.Lat_Grados(), 41.25, 1e-3);
}

TEST_P(IndiceGeo, StreetsRankTheExactNameThenTheNameItEndsThenTheRest) {
    ASSERT_TRUE(x_.ok) << x_.error.c_str();
    // Within the limit they are listed shortest first; beyond it, the exact name, then the name
    // the text ends, then the more mark.
    VectorP<TGeoCode> r(10, 10, true);
    EXPECT_EQ(Calles("ROSA", r), 4);
    EXPECT_EQ(Textos(r, true), (std::vector<std::string>{"Calle Rosa", "Calle Rosales", "Avenida La Rosa",
                                                         "Avenue Rosa Alta"}));
    VectorP<TGeoCode> c(10, 10, true);
    EXPECT_EQ(Calles("ROSA", c, 3), 4);
    EXPECT_EQ(Textos(c, true), (std::vector<std::string>{"Calle Rosa", "Avenida La Rosa", "..."}));
    EXPECT_NE(siguientes_.find('L'), std::string::npos) << siguientes_;
    EXPECT_EQ(r[0].numero_minimo, V() >= 4 ? 1 : 0);
    EXPECT_EQ(r[0].numero_maximo, V() >= 4 ? 100 : 0);
    // A prefix refuses streets of another one.
    VectorP<TGeoCode> a(4, 4, true);
    Calles("ROSA", a, 10, 0, -1, "Avenue");
    ASSERT_EQ(a.Num_Elem(), 1);
    EXPECT_EQ(Utf8(a[0].calle), "Avenue Rosa Alta");
    // An accented street typed plain.
    VectorP<TGeoCode> s(4, 4, true);
    EXPECT_EQ(Calles("SENORA", s), 1);
    ASSERT_EQ(s.Num_Elem(), 1);
    EXPECT_EQ(Utf8(s[0].nombre_calle), "Señora de la Victoria");
    // One letter with more matches than the limit lists no streets, only "...".
    VectorP<TGeoCode> u(4, 4, true);
    EXPECT_EQ(Calles("A", u, 2), 5);
    ASSERT_EQ(u.Num_Elem(), 1);
    EXPECT_EQ(Utf8(u[0].calle), "...");
    // A city the index does not hold.
    TGeoCode q;
    q.pais = T("España");
    q.ciudad = T("Atlantis");
    q.calle = T("Rosa");
    VectorP<TGeoCode> x(2, 2, true);
    DString sig;
    EXPECT_EQ(x_->Busca(q, x, 0, 10, sig, TPuntoCoord()), -1);
    EXPECT_EQ(x.Num_Elem(), 0);
}

TEST_P(IndiceGeo, StreetsTypedLetterByLetterMatchAFreshIndexAtEveryKey) {
    ASSERT_TRUE(x_.ok) << x_.error.c_str();
    // A warm index narrows each key to the earlier key's matches; a fresh one scans every name.
    // They agree on counts, lists and next letters, also where the longer text's first place lies
    // beyond the shorter one's (O in SENORA, ORI in VICTORIA), after backspaces and prefix filters.
    struct TTecla {
        const char* texto;
        const char* prefijo;
    } teclas[] = {{"R", nullptr},  {"RO", nullptr},   {"ROS", nullptr},  {"ROSA", "Avenue"}, {"ROSA", nullptr},
                  {"ROSAL", nullptr}, {"RO", nullptr}, {"O", nullptr},    {"OR", nullptr},    {"ORI", nullptr},
                  {"ORIA", nullptr}, {"A", nullptr},   {"AL", nullptr},   {"ALT", nullptr},   {"X", nullptr},
                  {"XA", nullptr}};
    for (const TTecla& k : teclas) {
        SCOPED_TRACE(std::string(k.texto) + (k.prefijo ? " / " + std::string(k.prefijo) : ""));
        VectorP<TGeoCode> r(10, 10, true);
        const int n = Calles(k.texto, r, 3, 0, -1, k.prefijo);
        const std::string sig = siguientes_;
        TIndicePrueba nuevo(Gazetteer(V(), Cp()));
        ASSERT_TRUE(nuevo.ok);
        std::swap(x_.indice, nuevo.indice);
        VectorP<TGeoCode> f(10, 10, true);
        const int m = Calles(k.texto, f, 3, 0, -1, k.prefijo);
        std::swap(x_.indice, nuevo.indice);
        EXPECT_EQ(n, m);
        EXPECT_EQ(Textos(r, true), Textos(f, true));
        EXPECT_EQ(sig, siguientes_);
    }
}

TEST_P(IndiceGeo, AHouseNumberTakesItsSideAndFraction) {
    ASSERT_TRUE(x_.ok) << x_.error.c_str();
    std::lock_guard<std::mutex> l(x_->Cerrojo());
    const int ts = V() >= 4 ? 16 : 12;
    // The record of "Rosa": segments 1..49 / 2..50 and 51..99 / 52..100 (one side before version 4).
    std::vector<uint8_t> r(16 + 2 * ts + 5, 0);
    r[0] = uint8_t(r.size()), r[2] = 2;
    auto seg = [&](int k, int a, int b, int c, int d) {
        uint8_t* s = r.data() + 16 + k * ts;
        s[8] = uint8_t(a), s[10] = uint8_t(b);
        if (ts == 16) s[12] = uint8_t(c), s[14] = uint8_t(d);
    };
    seg(0, 1, 49, 2, 50);
    seg(1, 51, 99, 52, 100);
    struct {
        int n;
        int segmento, lado;
        float fraccion;
    } casos4[] = {{12, 0, 2, 10.0f / 48},
                  {25, 0, 1, 0.5f},
                  {77, 1, 1, 26.0f / 48},
                  {0, 0, 1, 0},
                  {-1, 0, 1, 0}},
      casos3[] = {{12, 0, 2, 0}, {120, 1, 2, 0}, {0, 0, 1, 0}};
    auto comprueba = [&](auto& casos) {
        for (auto c : casos) {
            float f = -1;
            int lado = 0;
            const uint8_t* s = x_->Segmento_Por_Numero(r.data(), c.n, f, lado);
            ASSERT_NE(s, nullptr) << c.n;
            EXPECT_EQ((s - r.data() - 16) / ts, c.segmento) << c.n;
            EXPECT_EQ(lado, c.lado) << c.n;
            EXPECT_NEAR(f, c.fraccion, 1e-6) << c.n;
        }
    };
    if (V() >= 4) {
        comprueba(casos4);
        float f;
        int lado;
        EXPECT_EQ(x_->Segmento_Por_Numero(r.data(), 120, f, lado), nullptr);
    } else {
        comprueba(casos3);
    }
}

// Numbers written as texts follow a record's name: each names a segment, a fraction and a side;
// a text names its place in capitals or not, and a tail cut short or naming no segment is passed
// over, never read past the record.
TEST_P(IndiceGeo, AHouseNumberTextFindsItsOwnPlace) {
    ASSERT_TRUE(x_.ok) << x_.error.c_str();
    std::lock_guard<std::mutex> l(x_->Cerrojo());
    if (V() < 4) {
        // Before version 4 nothing follows a name: bytes there are not read as texts.
        std::vector<uint8_t> r(16 + 12, 0);
        r[2] = 1;
        for (const char c : std::string("ROSA")) r.push_back(uint8_t(c));
        r.insert(r.end(), {0, 0, 0, 0, 0, 1, '1', '2', 'B', 0});
        r[0] = uint8_t(r.size());
        float f = -1;
        int lado = 0;
        std::string propio;
        EXPECT_EQ(x_->Segmento_Por_Texto(r.data(), "12B", f, lado, propio), nullptr);
        return;
    }
    auto registro = [](const std::vector<std::pair<int, std::string>>& textos, size_t cortar) {
        std::vector<uint8_t> r(16 + 2 * 16, 0);
        r[2] = 2;
        r[16 + 8] = 1, r[16 + 10] = 49;
        for (const char c : std::string("ROSA")) r.push_back(uint8_t(c));
        r.push_back(0);
        for (const auto& [k, t] : textos) {
            r.insert(r.end(), {uint8_t(k), 0, 0x00, 0x80, 2});
            r.insert(r.end(), t.begin(), t.end());
            r.push_back(0);
        }
        r.resize(r.size() - cortar);
        r[0] = uint8_t(r.size() & 0xFF), r[1] = uint8_t(r.size() >> 8);
        return r;
    };
    struct {
        std::vector<std::pair<int, std::string>> textos;
        size_t cortar;
        const char* buscado;
        int segmento;  // -1: none
        const char* propio;
    } casos[] = {
        {{{1, "12b"}}, 0, "12b", 1, "12b"},
        {{{1, "12b"}}, 0, "12 B", 1, "12b"},
        {{{0, "3/1"}, {1, "12b"}}, 0, "12B", 1, "12b"},
        {{{1, "12b"}}, 0, "12c", -1, ""},
        {{{7, "12b"}}, 0, "12b", -1, ""},  // no segment 7
        {{{1, "12b"}}, 1, "12b", -1, ""},  // the text's zero cut off
        {{{1, "12b"}}, 6, "12b", -1, ""},  // half an entry
        {{}, 0, "12b", -1, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.buscado);
        const std::vector<uint8_t> r = registro(c.textos, c.cortar);
        float f = -1;
        int lado = 0;
        std::string propio;
        const uint8_t* s = x_->Segmento_Por_Texto(r.data(), c.buscado, f, lado, propio);
        if (c.segmento < 0) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ((s - r.data() - 16) / 16, c.segmento);
        EXPECT_NEAR(f, 0x8000 / 65535.0, 1e-6);
        EXPECT_EQ(lado, 2);
        EXPECT_EQ(propio, c.propio);
        // The plain number search reads the same record as before.
        EXPECT_EQ(x_->Segmento_Por_Numero(r.data(), 25, f, lado), r.data() + 16);
    }
}

TEST_P(IndiceGeo, POIsByNameAndCategory) {
    ASSERT_TRUE(x_.ok) << x_.error.c_str();
    TPuntoCoord ref;
    ref.Grados_a_Coord(TPuntoGrados(0.01, 40.0));
    auto busca = [&](const char* nombre, int categoria, VectorP<TGeoCode>& r, int limite = 10,
                     int cuenta = -1) {
        TGeoCode q;
        q.nombre_poi = T(nombre);
        q.categoria_poi = categoria;
        q.cuenta_poi = cuenta;
        q.posicion = ref;
        DString sig;
        return x_->Busca(q, r, 0, limite, sig, ref);
    };
    struct {
        const char* nombre;
        int categoria;
        std::vector<std::string> esperados;
    } casos[] = {
        {"FARMACIA", 0x1200, {"Farmacia Centro", "Farmacia Sur"}},  // a whole category: any subcategory
        {"FARMACIA", 0x1201, {"Farmacia Sur"}},
        {"FARMACIA", 5, {"Farmacia Centro", "Farmacia Sur"}},  // not four digits: any
        {"CAFE", -1, {"Café Málaga"}},
        {"GASOLINERA N", 0x1205, {"Gasolinera Norte"}},
    };
    for (auto& c : casos) {
        VectorP<TGeoCode> r(10, 10, true);
        busca(c.nombre, c.categoria, r);
        std::vector<std::string> t;
        for (int i = 0; i < r.Num_Elem(); ++i) t.push_back(Utf8(r[i].nombre_poi));
        std::sort(t.begin(), t.end());
        EXPECT_EQ(t, c.esperados) << c.nombre << " " << c.categoria;
    }
    // One place: its distance; many: none, until its places are listed nearest first.
    VectorP<TGeoCode> g(10, 10, true);
    busca("GASOLINERA", 0x1205, g);
    ASSERT_GE(g.Num_Elem(), 2);
    EXPECT_EQ(Utf8(g[0].nombre_poi), "Gasolinera");
    EXPECT_EQ(g[0].cuenta_poi, 120);
    EXPECT_EQ(g[0].distancia, -1.0);
    EXPECT_EQ(Utf8(g[1].nombre_poi), "Gasolinera Norte");
    EXPECT_GT(g[1].distancia, 0);
    VectorP<TGeoCode> l(10, 10, true);
    busca("GASOLINERA", 0x1205, l, 10, 120);
    ASSERT_EQ(l.Num_Elem(), 21) << "20 places and the more mark";
    EXPECT_EQ(Utf8(l[20].nombre_poi), "...");
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(l[i].cuenta_poi, 1);
        if (i > 0) {
            EXPECT_LE(l[i - 1].distancia, l[i].distancia);
        }
    }
    // The nearest place (lon 0.01) first, at no distance.
    EXPECT_NEAR(l[0].posicion.Lon_Grados(), 0.01, 1e-5);
    EXPECT_NEAR(l[0].distancia, 0, 1);
    EXPECT_EQ(Utf8(l[0].fichero), "prueba.mpvf");
}

TEST_P(IndiceGeo, ReleasingTheMemoryLoadsTheSameAgain) {
    ASSERT_TRUE(x_.ok) << x_.error.c_str();
    VectorP<TGeoCode> a(10, 10, true), b(10, 10, true);
    Ciudades("SANTO", a);
    const int64_t cargado = x_->Memoria_Usada();
    x_->Libera_Memoria();
    EXPECT_LT(x_->Memoria_Usada(), cargado);
    Ciudades("SANTO", b);
    EXPECT_EQ(Textos(a, false), Textos(b, false));
    EXPECT_EQ(a.Num_Elem(), 5);
}

TEST_P(IndiceGeo, TheKeyboardOfAMapWithoutOneIsTheDefault) {
    ASSERT_TRUE(x_.ok);
    EXPECT_EQ(std::u16string(x_->Teclado()), std::u16string(TIdiomaDef::GetStaticCountryKeyboard()));
}

// ---- blocks, keyboards and refusals --------------------------------------------------------------

TEST(IndiceGeoBloques, ARunStopsAtAnotherAreaAndAtItsSizeAndIsReadOnce) {
    TIndiceEscritura d = Gazetteer(8, 65001);
    d.calles_bloque = 1;  // one street a block: Málaga's streets span several descriptors
    d.calles.clear();
    for (int i = 0; i < 30; ++i) {
        TCalleIndice c;
        c.area = 3;  // Málaga
        c.nombre = "Calle " + std::to_string(i) + std::string(40000, 'x');
        d.calles.push_back(c);
    }
    TCalleIndice otra;
    otra.area = 4;
    otra.nombre = "Otra";
    d.calles.push_back(otra);
    TIndicePrueba x(d);
    ASSERT_TRUE(x.ok) << x.error.c_str();
    ASSERT_EQ(x->Num_Bloques(), 31);
    std::lock_guard<std::mutex> l(x->Cerrojo());
    const uint8_t* fin = nullptr;
    ASSERT_NE(x->Bloques_Area(0, 3, fin), nullptr);
    EXPECT_EQ(x->Lecturas_Bloques(), 1);
    // 25 blocks of about 40 kB reach 1,000,000 bytes: the 26th is another run.
    for (int i = 1; i < 25; ++i) ASSERT_NE(x->Bloques_Area(i, 3, fin), nullptr);
    EXPECT_EQ(x->Lecturas_Bloques(), 1) << "inside the cached run nothing is read";
    ASSERT_NE(x->Bloques_Area(25, 3, fin), nullptr);
    EXPECT_EQ(x->Lecturas_Bloques(), 2);
    ASSERT_NE(x->Bloques_Area(29, 3, fin), nullptr);
    EXPECT_EQ(x->Lecturas_Bloques(), 2);
    // The area's earlier run stays while the area is searched.
    ASSERT_NE(x->Bloques_Area(3, 3, fin), nullptr);
    EXPECT_EQ(x->Lecturas_Bloques(), 2) << "the runs of the searched area are kept";
    ASSERT_NE(x->Bloques_Area(30, 4, fin), nullptr);
    EXPECT_EQ(x->Lecturas_Bloques(), 3) << "another area is another run";
}

TEST(IndiceGeoBloques, AStreetTypedInACityOfSeveralRunsReadsTheRunsOnceAndFindsItInAny) {
    TIndiceEscritura d = Gazetteer(8, 65001);
    d.calles_bloque = 1;
    d.calles.clear();
    for (int i = 0; i < 1000; ++i) {
        TCalleIndice c;
        c.area = 3;  // Málaga, in three runs of about 1,000,000 bytes
        c.nombre = "Calle " + std::to_string(i) + " " + std::string(2400, 'x');
        d.calles.push_back(c);
    }
    TIndicePrueba x(d);
    ASSERT_TRUE(x.ok) << x.error.c_str();
    struct TCaso {
        const char* texto;
        int coincidencias;
        const char* primera;  // the first listed street's start
    } casos[] = {
        {"C", 1000, nullptr},           {"CALLE 5", 111, nullptr},        {"CALLE 59", 11, nullptr},
        {"CALLE 999", 1, "Calle 999 "}, {"CALLE 999 X", 1, "Calle 999 "}, {"CALLE 0 X", 1, "Calle 0 "},
        {"CALLE 1000", 0, nullptr}};
    int lecturas = -1;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.texto);
        TGeoCode q;
        q.pais = "España";
        q.ciudad = "Málaga";
        q.calle = c.texto;
        VectorP<TGeoCode> r(10, 10, true);
        DString sig;
        EXPECT_EQ(x->Busca(q, r, 0, 10, sig, TPuntoCoord()), c.coincidencias);
        if (c.primera) {
            ASSERT_GT(r.Num_Elem(), 0);
            EXPECT_EQ(std::string(r[0].calle.c_str()).rfind(c.primera, 0), 0u) << r[0].calle.c_str();
        }
        // The first letter reads the city's runs; the later ones read nothing.
        if (lecturas < 0) lecturas = x->Lecturas_Bloques();
        EXPECT_EQ(x->Lecturas_Bloques(), lecturas);
    }
    EXPECT_EQ(lecturas, 3);
}

TEST(IndiceGeoTeclado, BuiltInLayoutsByCodeAndOwnTexts) {
    struct {
        std::u16string texto;
        std::u16string empieza;  // the layout's first units; empty: the default keyboard
    } casos[] = {{u"**GR", u"@ABCDEFGHIJKLMNOPQRSTUVWXYZ|#7894561230+-|!0123456789-.,;=?¿!()\\/%$#@_|@ΑΒΓ"},
                 {u"**ES", u"#7894561230+-|!0123456789-·'"},
                 {u"**XX", u""},
                 {u"|@ABC", u"|@ABC"}};
    for (auto& c : casos) {
        TIndiceEscritura d = Gazetteer(8, 65001);
        d.teclado = c.texto;
        TIndicePrueba x(d);
        ASSERT_TRUE(x.ok);
        const std::u16string t = x->Teclado();
        if (c.empieza.empty())
            EXPECT_EQ(t, std::u16string(TIdiomaDef::GetStaticCountryKeyboard()));
        else
            EXPECT_EQ(t.substr(0, c.empieza.size()), c.empieza);
    }
}

// A map's own keyboard gives each letter of its names a key: on the alphabet, on the shortest
// typewriter row, never twice, and nothing for signs, small letters' own case or other views.
TEST(IndiceGeoTeclado, TheNamesKeyboardHoldsEveryLetterOfTheNamesOnce) {
    const std::vector<std::string> nombres = {"Rue du Ténao", "ÉLYSÉE", "Ça", "Zürich 1’"};
    struct {
        std::u16string base, esperado;
    } casos[] = {{u"@ABC|#123|@QWE AS ZX", u"@ABCÇÉÜ|#123|@QWEÜ ASÇ ZXÉ"},
                 {u"@ABCÉ", u"@ABCÉÇÜ"},
                 {u"!-.,|#1", u"!-.,|#1"},
                 {u"", u""}};
    for (const auto& c : casos) {
        const std::u16string t = Teclado_Nombres(c.base, nombres);
        EXPECT_TRUE(t == c.esperado) << std::string(c.base.begin(), c.base.end());
    }
    // Written into the index, the map offers it as its keyboard.
    TIndiceEscritura d = Gazetteer(8, 65001);
    d.teclado = Teclado_Nombres(TIdiomaDef::GetStaticCountryKeyboard(), {"Ténao"});
    TIndicePrueba x(d);
    ASSERT_TRUE(x.ok);
    const std::u16string t = x->Teclado();
    EXPECT_EQ(t, d.teclado);
    EXPECT_NE(t.find(u"XYZÉ|"), std::u16string::npos);
}

TEST(IndiceGeoCabecera, FaultsAreRefusedWithTheirTexts) {
    TIndiceEscritura d = Gazetteer(8, 65001);
    std::vector<uint8_t> b;
    int32_t pois = -1;
    std::string e;
    ASSERT_TRUE(Escribe_Indice(d, 0, b, pois, e)) << e;
    auto pon32 = [](std::vector<uint8_t> v, size_t p, int32_t x) {
        for (int i = 0; i < 4; ++i) v[p + size_t(i)] = uint8_t(uint32_t(x) >> (8 * i));
        return v;
    };
    std::vector<uint8_t> marca = b;
    marca[20] = 3;
    std::vector<uint8_t> corta(b.begin(), b.begin() + 30);
    struct {
        const char* nombre;
        std::vector<uint8_t> bytes;
        const char* texto;
    } casos[] = {
        {"version 9", pon32(b, 0, 9), "err2 9,8"},
        {"descriptor size", pon32(b, 12, 35), "err3"},
        {"marker", marca, "err5"},
        {"area record size", pon32(b, 16, 100), "bad area record size"},
        {"area count", pon32(b, 33, 0x7FFFF), "bad counts"},
        {"negative prefix count", pon32(b, 25, -1), "bad counts"},
        {"cut", corta, "cut section"},
    };
    for (auto& c : casos) {
        TIndicePrueba x(c.bytes, pois, 65001);
        EXPECT_FALSE(x.ok) << c.nombre;
        EXPECT_STREQ(x.error.c_str(), c.texto) << c.nombre;
    }
}

TEST(IndiceGeoOrden, CandidatesSortByDistanceAndKeepFifty) {
    VectorP<TGeoCode> v(64, 8, true);
    for (int i = 0; i < 60; ++i) {
        auto* g = new TGeoCode();
        g->distancia = (i * 37) % 60 + 0.5;
        g->numero = i;
        v.Inserta(g);
    }
    v[7].distancia = -1.0;  // not measured: first
    Ordena_Candidatos_Distancia(v);
    ASSERT_EQ(v.Num_Elem(), 50);
    EXPECT_EQ(v[0].numero, 7);
    for (int i = 2; i < 50; ++i) EXPECT_LT(v[i - 1].distancia, v[i].distancia);
    EXPECT_EQ(v[49].distancia, 49.5);
}
