// Addresses on small drawn networks written by osm2map: house numbers placed along their arcs in
// either drawing direction and on either side, and the streets that cross a chosen one, found at
// its junctions by the map set's router.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "elements/geocode/geocode.h"
#include "geodesy/datums.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapa/mapa.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/servicios_vector.h"
#include "routing/address/indice_geocodes.h"
#include "routing/servicios/servicios_routing.h"
#include "routing/tests/fixtures/mapa_ascii.h"
#include "tools/osm2map/osm2map.h"

// Named: the test sources of one executable compile together.
namespace red_dibujada {

// A tagged point of the drawing: a letter's position moved by metres east and north.
struct TPuntoEtiquetado {
    char letra;
    double este, norte;
    std::string etiquetas;  // "k=v k=v", blanks written as '_' (in the ways' names too)
};

double Metros(const TPuntoCoord& a, double lon, double lat) {
    const double k = M_PI / 180 * 6371000.0;
    return std::hypot((a.Lon_Grados() - lon) * k * std::cos(lat * M_PI / 180), (a.Lat_Grados() - lat) * k);
}

// The drawing written by osm2map and opened as a map of a map set.
class TMapaDibujado {
  public:
    TMapaDibujado(const std::string& dibujo, const std::vector<TPuntoEtiquetado>& puntos) {
        ascii_ = mapa_ascii::Convierte(dibujo);
        // The drawing's names write their blanks as '_'.
        for (char& c : ascii_.osm)
            if (c == '_') c = ' ';
        std::ostringstream nodos;
        nodos.precision(9);
        int id = 500;
        for (const TPuntoEtiquetado& p : puntos) {
            const auto [lon, lat] = Posicion(p);
            nodos << " <node id='" << ++id << "' version='1' lat='" << lat << "' lon='" << lon << "'>";
            std::istringstream w(p.etiquetas);
            std::string kv;
            while (w >> kv) {
                const size_t igual = kv.find('=');
                std::string v = kv.substr(igual + 1);
                for (char& c : v)
                    if (c == '_') c = ' ';
                nodos << "<tag k='" << kv.substr(0, igual) << "' v='" << v << "'/>";
            }
            nodos << "</node>\n";
        }
        // Nodes before the ways, as the reader locates them.
        std::string osm = ascii_.osm;
        const size_t via = osm.find(" <way");
        osm.insert(via == std::string::npos ? osm.rfind("</osm>") : via, nodos.str());
        TDatosOsm datos;
        std::string error;
        EXPECT_TRUE(Lee_Osm_Memoria(osm.data(), osm.size(), TTablaEtiquetas::Defecto(), datos, error)) << error;
        std::filesystem::create_directories(QUORV_TEST_OUT "/routing");
        fichero_ = std::string(QUORV_TEST_OUT) + "/routing/direcciones_" + std::to_string(getpid()) + "_" +
                   std::to_string(++serie_) + ".mpvf";
        EXPECT_TRUE(Escribe_Mapa_Osm(datos, "prueba", fichero_, resumen, error)) << error;
        auto* m = new TMapa(nullptr);
        DString e;
        ok = m->Lee(TStringNomFitx(fichero_.c_str()), e, nullptr);
        EXPECT_TRUE(ok) << e.c_str();
        if (ok) ok = set.Anyade_Mapa(m, e, nullptr, "/noimage");
        else delete m;
        EXPECT_TRUE(ok) << e.c_str();
        if (ok) vector_ = dynamic_cast<TMapaVectorialFast*>(m->vectorial.get());
        ok = ok && vector_ && vector_->indice;
    }
    ~TMapaDibujado() {
        std::remove(fichero_.c_str());
    }
    std::pair<double, double> Posicion(const TPuntoEtiquetado& p) const {
        const auto [lon, lat] = ascii_.nodos.at(p.letra);
        const double k = M_PI / 180 * 6371000.0;
        return {lon + p.este / (k * std::cos(lat * M_PI / 180)), lat + p.norte / k};
    }
    int Busca(TGeoCode& q, VectorP<TGeoCode>& r, int flags, int limite = 10) {
        TPeticionGeoCode p;
        p.consulta = &q;
        p.resultados = &r;
        p.flags = flags;
        p.limite = limite;
        return vector_->Busca_GeoCode(p, 0);
    }

    TCjtoCharts set{nullptr};
    TResumenOsm2map resumen;
    bool ok = false;

  private:
    mapa_ascii::TMapaAscii ascii_;
    std::string fichero_;
    TMapaVectorialFast* vector_ = nullptr;
    static inline int serie_ = 0;
};

class RedDirecciones : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        DString error;
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    }
    void SetUp() override {
        Instala_Servicios_Vector();
        Instala_Servicios_Routing();
    }
    void TearDown() override {
        Retira_Servicios_Routing();
        Retira_Servicios_Vector();
    }
};

TGeoCode Consulta(const char* calle, int numero = -1, const char* cruce = nullptr) {
    TGeoCode q;
    q.ciudad = "Villa";
    q.calle = calle;
    q.numero = numero;
    if (cruce) q.calle_cruce = cruce;
    return q;
}


TEST_F(RedDirecciones, HouseNumbersArePlacedAlongTheirArcInEitherDirectionAndOnEitherSide) {
    // Two streets of three arcs each (ten characters, about 80 m), one drawn west to east and one
    // east to west, with a number on each side of each arc 6 m off the road: odd north, even south.
    const std::string dibujo =
        "A---------B---------C---------D\n"
        "          |         |\n"
        "          |         |\n"
        "          |         |\n"
        "E---------F---------G---------H\n"
        "\n"
        "A-B-C-D highway=residential name=Rue_Haute\n"
        "H-G-F-E highway=residential name=Rue_Basse\n"
        "B-F highway=residential\n"
        "C-G highway=residential\n";
    struct TCaso {
        const char* calle;
        int numero;
        TPuntoEtiquetado punto;
    } casos[] = {
        // Drawn with the street: each arc's fraction from its first node.
        {"Rue Haute", 1, {'A', 20, 6, ""}},
        {"Rue Haute", 10, {'A', 60, -6, ""}},
        {"Rue Haute", 21, {'B', 30, 6, ""}},
        {"Rue Haute", 30, {'B', 50, -6, ""}},
        {"Rue Haute", 41, {'C', 40, 6, ""}},
        {"Rue Haute", 50, {'C', 10, -6, ""}},
        // Drawn against it: odd numbers on its left.
        {"Rue Basse", 1, {'H', -20, 6, ""}},
        {"Rue Basse", 10, {'H', -60, -6, ""}},
        {"Rue Basse", 21, {'G', -30, 6, ""}},
        {"Rue Basse", 30, {'G', -50, -6, ""}},
        {"Rue Basse", 41, {'F', -40, 6, ""}},
        {"Rue Basse", 50, {'F', -10, -6, ""}},
    };
    std::vector<TPuntoEtiquetado> puntos = {{'F', 0, 20, "place=town name=Villa"}};
    for (TCaso& c : casos) {
        std::string calle = c.calle;
        for (char& x : calle)
            if (x == ' ') x = '_';
        c.punto.etiquetas = "addr:street=" + calle + " addr:housenumber=" + std::to_string(c.numero);
        puntos.push_back(c.punto);
    }
    TMapaDibujado m(dibujo, puntos);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.resumen.direcciones, int(std::size(casos)));
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::string(c.calle) + " " + std::to_string(c.numero));
        TGeoCode q = Consulta(c.calle, c.numero);
        VectorP<TGeoCode> r(4, 4, true);
        ASSERT_GT(m.Busca(q, r, 1), 0);
        ASSERT_GT(r.Num_Elem(), 0);
        EXPECT_STREQ(r[0].calle.c_str(), c.calle);
        // The number's foot on its road: the point 6 m off it.
        const auto [lon, lat] = m.Posicion(c.punto);
        EXPECT_LE(Metros(r[0].posicion, lon, lat), 8.0);
        // Read back at its own place: the street, and a number of the arc.
        TGeoCode g;
        TPuntoCoord p;
        p.Grados_a_Coord(TPuntoGrados(lon, lat));
        IMapaVectorial* v = m.set.GetMapa(0)->vectorial.get();
        ASSERT_TRUE(v->GeoCode_En_Punto(p, kBuscaSoloCalles | 0x10, g, 20.0f));
        EXPECT_STREQ(g.calle.c_str(), c.calle);
        EXPECT_GT(g.numero, 0);
    }
}

TEST_F(RedDirecciones, EveryNumberOfADenselyNumberedStreetIsFoundAtItsPlaceAndReadBack) {
    // The same two streets, numbered without gaps: 1, 3, 5 ... 39 on one side and 2, 4 ... 40 on
    // the other, a number every 12 m on each, so that every range through a number holds its
    // neighbours.
    const std::string dibujo =
        "A---------B---------C---------D\n"
        "          |         |\n"
        "          |         |\n"
        "          |         |\n"
        "E---------F---------G---------H\n"
        "\n"
        "A-B-C-D highway=residential name=Rue_Haute\n"
        "H-G-F-E highway=residential name=Rue_Basse\n"
        "B-F highway=residential\n"
        "C-G highway=residential\n";
    struct TCalleDensa {
        const char* calle;
        char inicio;   // where number 1 lies
        double hacia;  // 1 east, -1 west
    } calles[] = {{"Rue Haute", 'A', 1}, {"Rue Basse", 'H', -1}};
    struct TCaso {
        const char* calle;
        int numero;
        TPuntoEtiquetado punto;
    };
    std::vector<TCaso> casos;
    for (const TCalleDensa& c : calles)
        for (int k = 0; k < 20; ++k) {
            // Odd numbers on the street's left, even ones on its right, 6 m off the road.
            const double izquierda = 6 * c.hacia;
            casos.push_back({c.calle, 2 * k + 1, {c.inicio, c.hacia * (6 + 12 * k), izquierda, ""}});
            casos.push_back({c.calle, 2 * k + 2, {c.inicio, c.hacia * (10 + 12 * k), -izquierda, ""}});
        }
    std::vector<TPuntoEtiquetado> puntos = {{'F', 0, 20, "place=town name=Villa"}};
    for (TCaso& c : casos) {
        std::string calle = c.calle;
        for (char& x : calle)
            if (x == ' ') x = '_';
        c.punto.etiquetas = "addr:street=" + calle + " addr:housenumber=" + std::to_string(c.numero);
        puntos.push_back(c.punto);
    }
    TMapaDibujado m(dibujo, puntos);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.resumen.direcciones, int(casos.size()));
    IMapaVectorial* v = m.set.GetMapa(0)->vectorial.get();
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::string(c.calle) + " " + std::to_string(c.numero));
        TGeoCode q = Consulta(c.calle, c.numero);
        VectorP<TGeoCode> r(4, 4, true);
        ASSERT_GT(m.Busca(q, r, 1), 0);
        ASSERT_GT(r.Num_Elem(), 0);
        EXPECT_STREQ(r[0].calle.c_str(), c.calle);
        const auto [lon, lat] = m.Posicion(c.punto);
        EXPECT_LE(Metros(r[0].posicion, lon, lat), 8.0);
        // Read back beside the road at its place (1 m off, nearer the street than any cross
        // street): the street, and the number within 2 (the next one of its side at a corner).
        TPuntoEtiquetado junto = c.punto;
        junto.norte /= 6;
        const auto [jlon, jlat] = m.Posicion(junto);
        TGeoCode g;
        TPuntoCoord p;
        p.Grados_a_Coord(TPuntoGrados(jlon, jlat));
        ASSERT_TRUE(v->GeoCode_En_Punto(p, kBuscaSoloCalles | 0x10, g, 20.0f));
        EXPECT_STREQ(g.calle.c_str(), c.calle);
        EXPECT_LE(std::abs(g.numero - c.numero), 2);
    }
}

TEST_F(RedDirecciones, ANumberOutsideEveryCityGoesToTheCityItsAddressNames) {
    // No city area at all: a number naming its city makes that city; one naming none is left out.
    const std::string dibujo =
        "A---------B\n"
        "\n"
        "A-B highway=residential name=Rue_Longue\n";
    const TPuntoEtiquetado nombrada{'A', 20, 6, "addr:street=Rue_Longue addr:housenumber=5 addr:city=Menton"};
    TMapaDibujado m(dibujo, {nombrada, {'A', 50, 6, "addr:street=Rue_Longue addr:housenumber=9"}});
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.resumen.direcciones, 1);
    EXPECT_EQ(m.resumen.direcciones_sin_calle, 1);
    TGeoCode q = Consulta("Rue Longue", 5);
    q.ciudad = "Menton";
    VectorP<TGeoCode> r(4, 4, true);
    ASSERT_GT(m.Busca(q, r, 1), 0);
    ASSERT_GT(r.Num_Elem(), 0);
    EXPECT_STREQ(r[0].ciudad.c_str(), "Menton");
    const auto [lon, lat] = m.Posicion(nombrada);
    EXPECT_LE(Metros(r[0].posicion, lon, lat), 8.0);
}

TEST_F(RedDirecciones, TheStreetsThatCrossAChosenOneComeFromItsJunctions) {
    //   A-------B-------C-------D
    //           |       |       |
    //           E       F       G
    const std::string dibujo =
        "A-------B-------C-------D\n"
        "        |       |       |\n"
        "        |       |       |\n"
        "        E       F       G\n"
        "\n"
        "A-B-C-D highway=residential name=Rue_Grande\n"
        "B-E highway=residential name=Avenue_des_Chênes\n"
        "C-F highway=residential name=Avenue_du_Port\n"
        "D-G highway=residential\n"
        "F-G highway=residential name=Avenue_du_Port\n";
    TMapaDibujado m(dibujo, {{'C', 0, 10, "place=town name=Villa"}});
    ASSERT_TRUE(m.ok);
    auto calles = [](VectorP<TGeoCode>& r) {
        std::vector<std::string> v;
        for (int i = 0; i < r.Num_Elem(); ++i) v.push_back(r[i].calle.c_str());
        return v;
    };
    // Every road that leaves a junction of the street, once, the unnamed one left out; each at its
    // junction, shortest name first.
    TGeoCode q = Consulta("Rue Grande", -1, "*");
    VectorP<TGeoCode> r(4, 4, true);
    EXPECT_EQ(m.Busca(q, r, 0), 2);
    EXPECT_EQ(calles(r), (std::vector<std::string>{"Avenue du Port", "Avenue des Chênes"}));
    for (int i = 0; i < r.Num_Elem(); ++i) {
        EXPECT_STREQ(r[i].calle_cruce.c_str(), "Rue Grande");
        const auto [lon, lat] = m.Posicion({r[i].calle == "Avenue du Port" ? 'C' : 'B', 0, 0, ""});
        EXPECT_LE(Metros(r[i].posicion, lon, lat), 1.0) << r[i].calle.c_str();
    }
    // Typed letters filter the streets found, accents and case aside, without asking again.
    struct {
        const char* texto;
        int limite, cuenta;
        std::vector<std::string> listadas;
    } filtros[] = {
        {"CHENES", 10, 1, {"Avenue des Chênes"}},
        {"av", 10, 2, {"Avenue du Port", "Avenue des Chênes"}},
        // Past the limit, in the order of the junctions along the street.
        {"av", 1, 2, {"Avenue des Chênes", "..."}},
        {"Nada", 10, 0, {}},
    };
    for (const auto& f : filtros) {
        SCOPED_TRACE(f.texto);
        TGeoCode g = Consulta("Rue Grande", -1, f.texto);
        VectorP<TGeoCode> x(4, 4, true);
        EXPECT_EQ(m.Busca(g, x, 0, f.limite), f.cuenta);
        EXPECT_EQ(calles(x), f.listadas);
    }
    // The map's memory figure holds the index's loaded data, the crossings among it, which a
    // release of the geocode cache gives back.
    TMapa& mapa = *m.set.GetMapa(0);
    IMapaVectorial* v = mapa.vectorial.get();
    const unsigned int lleno = v->MemoriaUsada();
    const int64_t mapa_lleno = mapa.Memoria_Usada(false);
    v->Limpia_Cache_Geocode();
    EXPECT_LT(v->MemoriaUsada(), lleno);
    EXPECT_GT(v->MemoriaUsada(), 592u);
    EXPECT_EQ(mapa_lleno - mapa.Memoria_Usada(false), int64_t(lleno) - int64_t(v->MemoriaUsada()));
    // A street typed in part chooses none: the street search answers.
    TGeoCode parte = Consulta("Rue Gra", -1, "*");
    VectorP<TGeoCode> p(4, 4, true);
    EXPECT_EQ(m.Busca(parte, p, 0), 1);
    EXPECT_EQ(calles(p), std::vector<std::string>{"Rue Grande"});
}

TEST_F(RedDirecciones, TheMapHandsOnItsResultsWithItsNameOrOnItsOwnFeature) {
    const std::string dibujo =
        "A-------B\n"
        "\n"
        "A-B highway=residential name=Rue_Grande\n";
    TMapaDibujado m(dibujo, {{'A', 0, 10, "place=town name=Villa"}, {'B', -20, 12, "amenity=pharmacy name=Pharmacie_du_Port"}});
    ASSERT_TRUE(m.ok);
    IMapaVectorial* v = m.set.GetMapa(0)->vectorial.get();
    // A street carries the map it came from; the query keeps its own texts.
    TGeoCode q = Consulta("Rue Grande");
    VectorP<TGeoCode> r(4, 4, true);
    ASSERT_EQ(m.Busca(q, r, 1), 1);
    EXPECT_STREQ(r[0].fichero.c_str(), v->fichero.nom_fitx_ext());
    EXPECT_STREQ(q.calle.c_str(), "Rue Grande");
    EXPECT_TRUE(q.pais.IsEmpty());
    // A POI asked with its text and resolved is placed on the map's feature of that text, with its
    // layer's name and icon and its distance from the reference position.
    const auto [lon, lat] = m.Posicion({'B', -20, 12, ""});
    TGeoCode poi;
    poi.nombre_poi = "Pharmacie du Port";
    poi.texto_busqueda = "Pharmacie du Port";
    VectorP<TGeoCode> x(4, 4, true);
    TPeticionGeoCode p;
    p.consulta = &poi;
    p.resultados = &x;
    p.flags = 1;
    p.referencia.Grados_a_Coord(TPuntoGrados(lon, lat - 0.001));  // 111 m south
    ASSERT_GT(v->Busca_GeoCode(p, 0), 0);
    ASSERT_GT(x.Num_Elem(), 0);
    EXPECT_LE(Metros(x[0].posicion, lon, lat), 1.0);
    EXPECT_GE(x[0].id_capa, 0);
    EXPECT_FALSE(x[0].nombre_capa.IsEmpty());
    EXPECT_NEAR(x[0].distancia, 111.0, 2.0);
}

TEST_F(RedDirecciones, AMapOutsideAMapSetListsNoCrossings) {
    const std::string dibujo =
        "A-------B\n"
        "        |\n"
        "        C\n"
        "\n"
        "A-B highway=residential name=Rue_Grande\n"
        "B-C highway=residential name=Avenue_du_Port\n";
    TMapaDibujado m(dibujo, {{'B', 0, 10, "place=town name=Villa"}});
    ASSERT_TRUE(m.ok);
    // The same map read alone, with no map set above it.
    TMapaVectorialFast solo(nullptr);
    DString e;
    TPolilineaCoords borde;
    ASSERT_TRUE(solo.Lee_MPVF(m.set.GetMapa(0)->vectorial->fichero, e, false, borde, nullptr)) << e.c_str();
    TPeticionGeoCode p;
    TGeoCode q = Consulta("Rue Grande", -1, "*");
    VectorP<TGeoCode> r(4, 4, true);
    p.consulta = &q;
    p.resultados = &r;
    EXPECT_EQ(solo.Busca_GeoCode(p, 0), 0);
    EXPECT_EQ(r.Num_Elem(), 0);
    // In the set it finds its crossing.
    TGeoCode s = Consulta("Rue Grande", -1, "*");
    VectorP<TGeoCode> x(4, 4, true);
    EXPECT_EQ(m.Busca(s, x, 0), 1);
}

// The road look-up of a moving vehicle at a crossing: the street under it is the one it drives along.
TEST_F(RedDirecciones, AtACrossingTheHeadingChoosesTheStreetDrivenAlong) {
    const std::string dibujo =
        "          N\n"
        "          |\n"
        "          |\n"
        "          |\n"
        "W---------X---------E\n"
        "          |\n"
        "          |\n"
        "          |\n"
        "          S\n"
        "\n"
        "W-X-E highway=residential name=Rue_Longue\n"
        "N-X-S highway=residential name=Rue_Haute\n";
    TMapaDibujado m(dibujo, {{'X', 30, 30, "place=town name=Villa"}});
    ASSERT_TRUE(m.ok);
    // 2 m north-east of the crossing, as near to one street as to the other.
    const auto [lon, lat] = m.Posicion({'X', 2, 2, ""});
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(lon, lat));
    const double pi = std::acos(-1.0);
    const struct {
        float rumbo;
        const char* calle;
    } casos[] = {{float(pi / 2), "Rue Longue"},  {float(3 * pi / 2), "Rue Longue"}, {float(pi), "Rue Haute"},
                 {float(pi / 20), "Rue Haute"},  {float(pi / 2 - 0.2), "Rue Longue"}};
    for (const auto& c : casos) {
        TGeoCode g;
        ASSERT_TRUE(m.set.GeoCode_En_Punto(p, kBuscaSoloCalles | 0x10, g, 50.0f, c.rumbo)) << c.rumbo;
        EXPECT_STREQ(g.calle.c_str(), c.calle) << c.rumbo;
    }
}

}  // namespace red_dibujada
