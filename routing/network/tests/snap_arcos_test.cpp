// Which arcs a snap projects onto: each projection may collect a whole road from a vector map's
// cells, so an arc whose every point lies farther than the best found is never projected.
#include <map>

#include "routing/network/tests/red_prueba.h"

using namespace prueba_red;

namespace {

// Straight roads that count the projections asked of each road.
class TRedCuenta : public TRedMapaTramos {
  public:
    using TRedMapaTramos::TRedMapaTramos;
    bool Proyecta_Carretera(int32_t& carretera, const TPuntoCoord& nodo, const TPuntoCoord& destino,
                            const TPuntoCoord& p, double& d2, float& posicion, TPuntoCoord& punto) override {
        ++proyecciones[carretera];
        return TRedMapaTramos::Proyecta_Carretera(carretera, nodo, destino, p, d2, posicion, punto);
    }
    std::map<int32_t, int> proyecciones;
};

class TRedesCuenta : public TRedesMapa {
  protected:
    std::unique_ptr<TRedMapa> Crea_Red(bool detalle) override { return std::make_unique<TRedCuenta>(detalle); }
};

constexpr double kLatSnap = 43.73, kLonSnap = 7.42;

// A position this many metres east and north of the fixture's origin.
TNodoGrafo Nodo_Metros(double este, double norte) {
    TNodoGrafo n;
    n.lon = kLonSnap + este / (111195.0 * std::cos(kLatSnap * M_PI / 180.0));
    n.lat = kLatSnap + norte / 111195.0;
    return n;
}

TPuntoCoord Punto_Metros(double este, double norte) {
    const TNodoGrafo n = Nodo_Metros(este, norte);
    TPuntoCoord p;
    Grados_a_Interno(n.lon, p.lon);
    Grados_a_Interno(n.lat, p.lat);
    return p;
}

void Une_Metros(TGrafoRed& g, int a, int b, int32_t carretera, double metros) {
    g.nodos[size_t(a)].arcos.push_back(Arco(b, carretera, 10, metros));
    g.nodos[size_t(b)].arcos.push_back(Arco(a, carretera, 10, metros));
}

TEST(SnapArcos, AnArcWhoseEndsAreFartherApartFromThePositionThanItsLengthIsNotProjected) {
    // The position stands 2 m from a 20 m street (road 501). A 400 m road (502) passes 150 m
    // north with both ends 250 m away: its ends' distance less its length no longer rules it out,
    // but no point of it can come nearer than 44 m. A 300 m road (503) bends round the position:
    // its ends lie 120 m west and east, near enough for a point of it to pass within 2 m.
    TGrafoRed g;
    g.nodos = {Nodo_Metros(-5000, 0), Nodo_Metros(-10, 2), Nodo_Metros(10, 2), Nodo_Metros(-200, 150), Nodo_Metros(200, 150), Nodo_Metros(-120, -40),
               Nodo_Metros(120, -40)};
    Une_Metros(g, 1, 2, 501, 20);
    Une_Metros(g, 3, 4, 502, 400);
    Une_Metros(g, 5, 6, 503, 300);
    TOpcionesRed o;
    TFicheroKVX f;
    TCriticalSectionKVX cerrojo;
    TRedesCuenta redes;
    DString error;
    const std::string ruta = Fichero("snap_arcos.net", Seccion({&g}, o));
    ASSERT_TRUE(f.Abre(ruta.c_str(), ABRE_LECTURA | ABRE_BINARIO, &error)) << error.c_str();
    ASSERT_TRUE(redes.Lee_Seccion_Routing(f, &cerrojo, true, 0, nullptr, error)) << error.c_str();
    auto& r = *static_cast<TRedCuenta*>(redes.Subred(0));

    float d = 1e-4f;
    int32_t nodo = -1;
    TPuntoEnRed p;
    ASSERT_TRUE(r.Nodo_Cercano(Punto_Metros(0, 0), d, 0, nodo, p));
    EXPECT_EQ(p.indice, 501);
    EXPECT_EQ(std::min(p.indice1, p.indice2), 1);
    EXPECT_EQ(std::max(p.indice1, p.indice2), 2);
    EXPECT_NEAR(std::sqrt(d) * 111195.0, 2.0, 0.1);
    EXPECT_EQ(r.proyecciones.count(502), 0u) << "the road 150 m away was projected " << r.proyecciones[502] << " times";
    // The bent road may pass near: it is still projected.
    EXPECT_GT(r.proyecciones[503], 0);
    EXPECT_GT(r.proyecciones[501], 0);
}

}  // namespace
