// The catalogue installed in a map set: the set opens the catalogue's maps through its opener, and
// its children list offers the entries that are not loaded.
#include "maps/catalogo/tests/prueba_catalogo.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapas_inicio.h"

using namespace prueba_catalogo;

namespace {

TMapa* Abre(void* set, const TStringNomFitx& f) {
    auto* m = new TMapa(nullptr);
    DString error;
    if (!m->Lee(f, error, nullptr) ||
        !static_cast<TCjtoCharts*>(set)->Anyade_Mapa(m, error, nullptr, nullptr)) {
        delete m;
        return nullptr;
    }
    return m;
}

TEST_F(Catalogo, AMapSetOpensTheCataloguesMapsAndOffersThoseNotLoaded) {
    TArbol t;
    Mapas_Inicia();
    Carpetas(QUORV_DIST "/maps");
    TIndiceMapasDispositivo c(nullptr);
    c.indexPath = TStringNomFitx((t / "indexmap.dat").c_str());
    c.Actualiza_Indice(nullptr, true);
    ASSERT_EQ(c.Num_Mapas(), 3);
    TCjtoCharts set(nullptr);
    set.Set_Catalogo(&c);
    set.Set_Abridor(Abre, &set);
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(2.2, 41.45));
    set.Set_Posicion_Referencia(p);
    VectorP<TElementoGPS> hijos(10, 10, false);
    set.ObtenHijos_Adv(hijos, nullptr);
    // The three maps and, after them, the demo elevation model.
    ASSERT_EQ(hijos.Num_Elem(), 4);
    EXPECT_STREQ(hijos[3].nombre.nom_fitx_ext(), "demo_dem.cdem");

    Config_EscribeInt("Mapa", "MapsMaxNumber", 2);
    set.Carga_Mapas_Catalogo();
    ASSERT_EQ(set.Num_Mapas(), 2);
    EXPECT_STREQ(set.GetMapa(0)->nombre.nom_fitx_ext(), "demo_detail.rmap");
    // The loaded maps come first, the entry of the map not loaded after them.
    hijos.Vacia(false);
    set.ObtenHijos_Adv(hijos, nullptr);
    ASSERT_EQ(hijos.Num_Elem(), 4);
    EXPECT_EQ(hijos[2].Tipo_Obj(), kTipoElementoEntradaCatalogo);
    EXPECT_STREQ(hijos[2].nombre.nom_fitx_ext(), "demo_topo.map");
    EXPECT_STREQ(hijos[3].nombre.nom_fitx_ext(), "demo_dem.cdem");
    set.Vacia();
    Mapas_Libera();
}

}  // namespace
