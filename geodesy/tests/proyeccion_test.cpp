/*
 * Exercises the projections: the shared stock that hands out ids, the equality test behind those
 * ids, the unit settings, conversion to and from degrees, and the text form of the parameters.
 * Stock ids other than 0, 1 and 2 are compared with one another rather than with fixed numbers, so
 * the tests do not depend on what was added earlier. The last argument of the conversions is an
 * index into the datum list, which the fixture reloads before each test.
 */
#include <cmath>
#include <memory>
#include <set>
#include <thread>

#include "geodesy/proyecciones.h"
#include "geodesy/punto_coord_e.h"
#include "geodesy/tests/prueba_geodesia.h"

namespace {

using Proyeccion = Geodesia;

TEST_F(Proyeccion, IdsDeStock) {
    TListaProyeccionesStock& s = ProyeccionesStock();
    TProyeccionLatLon ll;
    TProyeccionMercator m;
    EXPECT_EQ(s.Busca_o_Anyade(&ll), 1);
    EXPECT_EQ(s.Busca_o_Anyade(&m), 2);
    EXPECT_EQ(s.Busca_o_Anyade(nullptr), 0);
    // b repeats a, while c differs only in zone and d only in hemisphere, so each part of the
    // equality is tested alone.
    TProyeccionUTM a(31, true), b(31, true), c(32, true), d(31, false);
    uint16_t ia = s.Busca_o_Anyade(&a);
    int n = s.Num_Elem();
    EXPECT_EQ(s.Busca_o_Anyade(&b), ia);
    EXPECT_EQ(s.Num_Elem(), n);
    EXPECT_NE(s.Busca_o_Anyade(&c), ia);
    EXPECT_NE(s.Busca_o_Anyade(&d), ia);
    ASSERT_NE(s.Elem(ia), nullptr);
    // This 0 is the projection type of UTM, unrelated to the id 0 returned for null.
    EXPECT_EQ(s.Elem(ia)->tipo, 0);
}

// Transverse Mercators on two meridians are two projections.
TEST_F(Proyeccion, TMDistintosMeridianos) {
    TProyeccionTransversalMercator a, b, c;
    b.param.lon0 = 9.0;
    // The default meridian is 3, so c is off by 5e-7 degrees, which is within the tolerance of the
    // equality.
    c.param.lon0 = 3.0 + 5e-7;
    EXPECT_FALSE(Proyecciones_Iguales(&a, &b));
    EXPECT_TRUE(Proyecciones_Iguales(&a, &c));
    EXPECT_NE(ProyeccionesStock().Busca_o_Anyade(&a), ProyeccionesStock().Busca_o_Anyade(&b));
    TProyeccionLatLon grados, metros;
    // The mode counts in the equality; otherwise a degrees and a metres projection would share one
    // stock entry.
    metros.Set_Modo_LatLon(true);
    EXPECT_FALSE(Proyecciones_Iguales(&grados, &metros));
}

// Eight threads look up the same twenty meridians, 100 to 119, and must agree on the ids. Each
// thread writes only its own slots, so ids needs no lock: thread 3 with meridian 104 writes slot
// 64.
TEST_F(Proyeccion, StockDesdeVariosHilos) {
    std::vector<std::thread> hilos;
    std::vector<uint16_t> ids(8 * 20);
    for (int h = 0; h < 8; ++h) {
        hilos.emplace_back([h, &ids] {
            for (int i = 0; i < 20; ++i) {
                TProyeccionTransversalMercator t;
                t.param.lon0 = 100 + i;
                ids[h * 20 + i] = ProyeccionesStock().Busca_o_Anyade(&t);
            }
        });
    }
    for (auto& t : hilos) t.join();
    for (int i = 0; i < 20; ++i) {
        for (int h = 1; h < 8; ++h) EXPECT_EQ(ids[h * 20 + i], ids[i]);
        // The objects passed in died inside their threads, so this reads what the stock itself
        // keeps.
        auto* p = static_cast<TProyeccionTransversalMercator*>(ProyeccionesStock().Elem(ids[i]));
        EXPECT_EQ(p->param.lon0, 100 + i);
    }
}

TEST_F(Proyeccion, UnidadesEnUso) {
    TUnidadesProy u;
    u.Factor = 1.0005f;
    EXPECT_FALSE(u.Calcula_En_Uso());
    u.Desplazamiento.x = 0.002;
    EXPECT_TRUE(u.Calcula_En_Uso());
    TUnidadesProy a, b;
    a.Factor = 1.0004f;
    b.Factor = 0.9996f;
    // The factors differ by about 0.0008 and still count as equal.
    EXPECT_TRUE(a == b);
    TProyeccionUTM p(30, true);
    p.unidades.Unidad = 14;
    p.unidades.En_Uso = true;
    std::unique_ptr<TProyeccionVirtual> c(Clona_Proyeccion(&p));
    EXPECT_EQ(c->unidades.Unidad, 14);
    EXPECT_TRUE(c->unidades.En_Uso);
    EXPECT_TRUE(Proyecciones_Iguales(&p, c.get()));
    // Same zone and hemisphere as p but default units, which is enough to make them different.
    TProyeccionUTM q(30, true);
    EXPECT_FALSE(Proyecciones_Iguales(&p, &q));
}

TEST_F(Proyeccion, UnidadesProyectadas) {
    TProyeccionTransversalMercator t;
    t.unidades.Unidad = 14;  // foot
    t.unidades.Desplazamiento.x = 1000;
    t.unidades.Factor = 2.0f;
    // En_Uso is a stored flag, so it is worked out after the fields it depends on are set.
    t.unidades.En_Uso = t.unidades.Calcula_En_Uso();
    vector3D m;
    ASSERT_TRUE(t.Grados_a_Proy(TPuntoGrados(3.5, 41, 100), m, 0));
    vector3D u = m;
    t.unidades.Metros_a_Unidad(u);
    // The shift is subtracted after the change of unit, so it is in feet: 3048 m would give 10000
    // - 1000 = 9000.
    EXPECT_NEAR(u.x, m.x / 0.3048 - 1000, 1e-6);
    EXPECT_NEAR(u.y, m.y / 0.3048, 1e-6);
    // Factor applies to the height alone, with no change to feet: 100 * 2 = 200.
    EXPECT_NEAR(u.z, 200, 1e-9);
    t.unidades.Unidad_a_Metros(u);
    EXPECT_NEAR(u.x, m.x, 1e-6);
    EXPECT_NEAR(u.y, m.y, 1e-6);
    EXPECT_NEAR(u.z, 100, 1e-9);
    EXPECT_STRNE(t.unidades.Nombre_Unidad().c_str(), "");
    TUnidadesProy libre;
    vector3D v(1, 2, 3);
    libre.Metros_a_Unidad(v);
    EXPECT_EQ(v.x, 1);
}

TEST_F(Proyeccion, LatLonYMercator) {
    TProyeccionLatLon ll;
    vector3D v;
    ll.Set_Modo_LatLon(true);
    ASSERT_TRUE(ll.Grados_a_Proy(TPuntoGrados(1, 0), v, 0));
    // One degree along the equator, 6378137 * pi / 180 metres.
    EXPECT_NEAR(v.x, 111319.49079327357, 1e-6);
    TProyeccionLatLon grados;
    double ex, ey;
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(0, 60));
    grados.Escalas(p, ex, ey);
    // Metres per degree of longitude shrink with the cosine of the latitude, so at 60 degrees ex
    // is half of ey.
    EXPECT_NEAR(ex, 55661.935784848, 1e-2);
    EXPECT_DOUBLE_EQ(ey, 111323.87156969607);
    TProyeccionMercator m;
    // The northing grows without limit towards the pole, so the conversion must fail there.
    EXPECT_FALSE(m.Grados_a_Proy(TPuntoGrados(0, -90), v, 0));
    ASSERT_TRUE(m.Grados_a_Proy(TPuntoGrados(10, 0), v, 0));
    EXPECT_NEAR(v.y, 0, 1e-9);
    TProyeccionMercatorElliptical me;
    vector3D w;
    m.Grados_a_Proy(TPuntoGrados(10, 50), v, 0);
    me.Grados_a_Proy(TPuntoGrados(10, 50), w, 0);
    EXPECT_DOUBLE_EQ(v.x, w.x);
    EXPECT_GT(std::fabs(v.y - w.y), 1000);
    EXPECT_EQ(TProyeccionLatLonGrados().tipo, 1);
    std::unique_ptr<TProyeccionVirtual> g17(Crea_Proyeccion(17));
    EXPECT_EQ(g17->tipo, 1);
}

TEST_F(Proyeccion, ECEFYEquirectangular) {
    TProyeccionECEF e;
    vector3D v;
    ASSERT_TRUE(e.Grados_a_Proy(TPuntoGrados(0, 0, 0), v, 5));
    EXPECT_DOUBLE_EQ(v.x, 6378137.0);
    EXPECT_NEAR(v.y, 0, 1e-9);
    EXPECT_NEAR(v.z, 0, 1e-9);
    TPuntoGrados g;
    ASSERT_TRUE(e.Proy_a_Grados(v, g, 0));
    EXPECT_NEAR(g.lat, 0, 1e-12);
    EXPECT_NEAR(g.altura, 0, 1e-3);
    // On the polar axis x and y are both zero and no longitude can be derived.
    EXPECT_FALSE(e.Proy_a_Grados(vector3D(0, 0, 6356752), g, 0));
    TProyeccionEquirectangular q;
    vector3D a, b;
    q.Grados_a_Proy(TPuntoGrados(12, 34), a, 0);
    q.Grados_a_Proy(TPuntoGrados(12, 34), b, Datum("European 1950"));
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
}

TEST_F(Proyeccion, BaseYTextos) {
    TProyeccionMercator m;
    TPuntoCoordE c;
    EXPECT_FALSE(m.Proy_a_CoordE(vector3D(2e18, 0, 0), c, 0));
    EXPECT_FALSE(m.Proy_a_CoordE(vector3D(0, 2e18, 0), c, 0));
    char par[2] = {'x', 'x'};
    m.Get_Zona(par);
    // A projection without zones leaves an empty string in the buffer.
    EXPECT_EQ(par[0], 0);
    double ex, ey;
    // The qualified name forces the base version, whatever m overrides.
    EXPECT_EQ(m.TProyeccionVirtual::Escalas(TPuntoCoord(), ex, ey), 0);
    EXPECT_EQ(ex, 1.0);

    TProyeccionTransversalMercator t;
    DString s;
    t.Parametros_a_String(s);
    EXPECT_STREQ(s.c_str(), "3.00000000,0.00000000,0.00000000,500000.00000000,0.99960000,");
    DString def;
    // Reading skips the first field, which the written form above lacks: lon0 comes from the
    // second, 9.5.
    def = "3,9.5,1,100,200,0.9999";
    TPalabrasStr w(def, ",");
    ASSERT_TRUE(t.String_a_Parametros(w));
    EXPECT_EQ(t.param.lon0, 9.5);
    EXPECT_EQ(t.param.escala, 0.9999);

    TProyeccionUTM u(30, true);
    DString z;
    // Zone 0 is accepted but changes nothing, so the S is ignored as well.
    z = "0,0,S";
    TPalabrasStr wz(z, ",");
    EXPECT_TRUE(u.String_a_Parametros(wz));
    EXPECT_EQ(u.zona, 30);
    EXPECT_TRUE(u.norte);
    z = "0,33,S";
    TPalabrasStr wz2(z, ",");
    EXPECT_TRUE(u.String_a_Parametros(wz2));
    EXPECT_EQ(u.zona, 33);
    EXPECT_FALSE(u.norte);
    EXPECT_EQ(u.banda, 'G');
    DString p;
    u.Parametros_a_String(p);
    EXPECT_STREQ(p.c_str(), "33,S,");
    // A zone out of range is refused and the earlier zone stays.
    z = "0,200,N";
    TPalabrasStr wz3(z, ",");
    EXPECT_FALSE(u.String_a_Parametros(wz3));
    EXPECT_EQ(u.zona, 33);
}

}  // namespace
