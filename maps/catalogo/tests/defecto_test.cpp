// The shipped defaults: at a first start the map folder is the program's own "maps" folder, every
// catalogued map is opened and the last position lies in the demo area, so the demo maps show.
#include "maps/catalogo/tests/prueba_catalogo.h"
#include "settings/config/config.h"

using namespace prueba_catalogo;

namespace {

TEST_F(Catalogo, AFirstStartCataloguesTheDemoMapsAtTheLastPosition) {
    TArbol programa;
    std::filesystem::copy_file(QUORV_DIST "/gps.default", programa / "gps.default");
    std::filesystem::create_directories(programa / "maps/demo");
    for (const char* f : {"demo_topo.map", "demo_detail.rmap"})
        std::filesystem::copy_file(std::string(QUORV_DIST "/maps/demo/") + f,
                                   programa / (std::string("maps/demo/") + f));
    const DString anterior = TStringNomFitx::Ret_Path_Exe();
    TStringNomFitx::Set_this_Path_Exe((programa / "Zelnor").c_str());
    TConfig* c = Crea_Config();
    c->Inicializa();
    c->Inicializa_Directorios();
    Vector<DString> carpetas(2, 2);
    Carpetas_Mapas(carpetas);
    ASSERT_EQ(carpetas.Num_Elem(), 1);
    EXPECT_EQ(std::string(carpetas[0].c_str()), programa / "maps");
    EXPECT_TRUE(Config_LeeBool("Mapa", "LoadAllMaps", false));
    TPuntoCoord p;
    ASSERT_TRUE(TPuntoCoord::String_a_Coord(p, Config_LeeString("TiempoReal", "LastGPSPosition", "").c_str(),
                                            ",", 1));
    TIndiceMapasDispositivo indice(nullptr);
    indice.indexPath = TStringNomFitx((programa / "indexmap.dat").c_str());
    indice.Actualiza_Indice(nullptr, false);
    VectorP<TMapa> en_punto(4, 4, false);
    indice.Mapas_En_Punto(p, en_punto, false, "", false, 0xffff);
    EXPECT_EQ(en_punto.Num_Elem(), 2);
    Libera_Config();
    DString exe(anterior);
    exe << "/Zelnor";
    TStringNomFitx::Set_this_Path_Exe(exe.c_str());
}

}  // namespace
