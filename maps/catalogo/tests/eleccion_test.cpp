// The catalogue's choices: the best map at a position by each criterion, the most detailed map over
// two positions, and the elevation model at a position with its 10 % rule.
#include <map>

#include "maps/catalogo/tests/prueba_catalogo.h"
#include "maps/mapa/mapa_vacio.h"

using namespace prueba_catalogo;

namespace {

TPuntoCoord P(double lon, double lat) {
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(lon, lat));
    return p;
}

// A map entry of w pixels across a rectangle of degrees.
TChartIndex* Entrada(const char* nombre, double oeste, double sur, double este, double norte, double w) {
    auto* e = new TChartIndex(nullptr);
    EXPECT_TRUE(Calibra_Mapa_Vacio(*e, P(oeste, norte), P(este, sur), w, w, nullptr));
    e->nombre = TStringNomFitx(nombre);
    e->Poligono_Defecto();
    e->tipo_mapa = kMapaRaster;
    return e;
}

std::string Nombre(TIndiceMapasDispositivo& c, int i) {
    return i < 0 ? "none" : c.Mapa(i)->nombre.nom_fitx_ext();
}

struct TCaso {
    int criterio;
    bool exclusion;
    const char* referencia;  // a map whose scale, times the factor, is the reference
    double factor;
    int32_t mascara;
    const char* esperado;
};

TEST_F(Catalogo, TheBestMapByEachCriterion) {
    TIndiceMapasDispositivo c(nullptr);
    // The whole area at four scales (f excluded, e remote), c finer over part of it, d elsewhere.
    c.Inserta_Mapa(Entrada("a.map", 2.0, 41.3, 2.4, 41.6, 1000));
    c.Inserta_Mapa(Entrada("b.map", 2.0, 41.3, 2.4, 41.6, 2000));
    c.Inserta_Mapa(Entrada("c.map", 2.0, 41.3, 2.2, 41.45, 3600));
    c.Inserta_Mapa(Entrada("d.map", 10.0, 45.0, 10.4, 45.3, 8000));
    c.Inserta_Mapa(Entrada("e.map", 2.0, 41.3, 2.4, 41.6, 16000));
    c.Inserta_Mapa(Entrada("f.map", 2.0, 41.3, 2.4, 41.6, 3000));
    c.Mapa(4)->remoto = true;
    ASSERT_TRUE(c.Excluye_Mapa(TStringNomFitx("f.map")));
    const TPuntoCoord x = P(2.1, 41.4);
    std::map<std::string, float> s;
    for (int i = 0; i < c.Num_Mapas(); ++i) s[Nombre(c, i)] = c.Mapa(i)->Escala_En_Punto(&x);
    ASSERT_LT(s["a.map"], s["b.map"]);
    ASSERT_LT(s["b.map"], s["f.map"]);
    ASSERT_LT(s["f.map"], s["c.map"]);
    ASSERT_LT(s["c.map"], s["d.map"]);

    const TCaso casos[] = {
        {1, true, "a.map", 0, 0, "c.map"},     // the greatest scale; the remote map is no candidate
        {5, true, "a.map", 0, 0, "d.map"},     // every entry, wherever it lies
        {2, true, "b.map", 1.2, 0, "b.map"},   // the nearest scale
        {2, false, "f.map", 0.9, 0, "f.map"},  // the excluded map counts without the flag
        {2, true, "f.map", 0.9, 0, "b.map"},
        {3, true, "b.map", 1.01, 0, "c.map"},  // the next more detailed
        {3, false, "b.map", 1.01, 0, "f.map"},
        {3, true, "c.map", 10.0, 0, "none"},   // nothing above the reference
        {4, true, "c.map", 0.99, 0, "b.map"},  // the next less detailed
        {4, false, "c.map", 0.99, 0, "f.map"},
        {4, true, "a.map", 0.99, 0, "none"},
        {1, true, "a.map", 0, kMapaRutable, "none"},  // no routing map
        {1, true, "a.map", 0, kMapaRaster, "c.map"},
        {0, true, "a.map", 0, 0, "none"},
        {6, true, "a.map", 0, 0, "none"},
    };
    for (const TCaso& k : casos) {
        const float ref = s[k.referencia] * static_cast<float>(k.factor);
        EXPECT_EQ(Nombre(c, c.Busca_Mejor_Mapa(x, k.exclusion, ref, k.criterio, k.mascara)), k.esperado)
            << "criterion " << k.criterio << " reference " << k.referencia << " x " << k.factor;
    }
    Config_EscribeBool("Mapa", "AutoLoad_RemoteMaps", true);
    EXPECT_EQ(Nombre(c, c.Busca_Mejor_Mapa(x, true, 0, 1, 0)), "e.map");
    Config_EscribeBool("Mapa", "AutoLoad_RemoteMaps", false);

    // Over two positions: c does not hold the second one.
    const TPuntoCoord y = P(2.3, 41.5);
    EXPECT_EQ(Nombre(c, c.Mapa_Mas_Detallado(x, x, true)), "c.map");
    EXPECT_EQ(Nombre(c, c.Mapa_Mas_Detallado(x, y, true)), "b.map");
    EXPECT_EQ(Nombre(c, c.Mapa_Mas_Detallado(x, y, false)), "f.map");
    EXPECT_EQ(Nombre(c, c.Mapa_Mas_Detallado(x, P(30.0, 10.0), false)), "none");

    // The maps at a position, in catalogue order, through the name filter and the kind mask.
    VectorP<TMapa> l(10, 10, false);
    c.Mapas_En_Punto(x, l, false, "", false, 0xffff);
    EXPECT_EQ(l.Num_Elem(), 4);
    l.Vacia(false);
    c.Mapas_En_Punto(x, l, true, "E.M", false, 0xffff);
    ASSERT_EQ(l.Num_Elem(), 1);
    EXPECT_STREQ(l[0].nombre.nom_fitx_ext(), "e.map");
    l.Vacia(false);
    c.Mapas_En_Punto(x, l, true, "", true, kMapaRutable);
    EXPECT_EQ(l.Num_Elem(), 0);
    // The same as files, as the map set asks for them.
    Vector<TStringNomFitx> ficheros(4, 4);
    c.Mapas_En_Punto(x, true, 0xffff, ficheros);
    ASSERT_EQ(ficheros.Num_Elem(), 5);
    EXPECT_STREQ(ficheros[0].nom_fitx_ext(), "a.map");
}

TEST_F(Catalogo, TheElevationModelAtAPositionMustBeTenPerCentFinerOrSmallerWithinTenPerCent) {
    struct TModelo {
        const char* nombre;
        double celda;
        int columnas;
        bool cubre;
    };
    struct {
        std::vector<TModelo> modelos;
        const char* esperado;
    } casos[] = {
        {{{"a.cdem", 100, 1000, true}}, "a.cdem"},
        {{{"a.cdem", 100, 1000, true}, {"b.cdem", 95, 2000, true}}, "a.cdem"},
        {{{"a.cdem", 100, 1000, true}, {"b.cdem", 89, 2000, true}}, "b.cdem"},
        {{{"a.cdem", 100, 1000, true}, {"c.cdem", 105, 500, true}}, "c.cdem"},
        {{{"a.cdem", 100, 1000, true}, {"c.cdem", 105, 1500, true}}, "a.cdem"},
        {{{"a.cdem", 100, 1000, false}}, "none"},
        {{{"d.cdem", 4600, 10, true}}, "none"},
    };
    const TPuntoCoord x = P(2.2, 41.45);
    for (const auto& k : casos) {
        TIndiceMapasDispositivo c(nullptr);
        for (const TModelo& m : k.modelos) {
            auto* d = new TDemIndex(nullptr);
            d->nombre = TStringNomFitx(m.nombre);
            d->columnas = d->filas = m.columnas;
            d->celda_x = d->celda_y = static_cast<float>(m.celda);
            d->datum = ListaDatums().Busca_Datum("WGS 84");
            DString error;
            ASSERT_TRUE(d->proyeccion.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
            d->esquina1 = vector2D::XY(460000, m.cubre ? 4620000 : 4500000);
            d->esquina2 = vector2D::XY(400000, m.cubre ? 4560000 : 4510000);
            c.Inserta_Dem(d);
        }
        const int i = c.DEM_En_Punto(x);
        EXPECT_EQ(i < 0 ? std::string("none") : std::string(c.Dem(i)->nombre.nom_fitx_ext()), k.esperado)
            << k.modelos.size() << " models, the last " << k.modelos.back().nombre;
    }
}

}  // namespace
