// Caching a real web map along a track: the web-map plug-in of the program folder over the loopback
// mapserv, the viewer's remote-map caching filling the web-map disk cache.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "maps/mapa/mapa.h"
#include "maps/raster/cache_disco_raster.h"
#include "plugins/WMS/tests/servidor_wms.h"
#include "settings/config/config.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/tests/prueba_visor.h"

namespace fs = std::filesystem;

namespace {

class CacheaWMSTest : public VisorTest {
  protected:
    void SetUp() override {
        VisorTest::SetUp();
        if (HasFatalFailure()) return;
        servidor_ = std::make_unique<wms_prueba::TServidorWMS>(carpeta_, 512);
        ASSERT_EQ(servidor_->error, "");
        cache_ = carpeta_ + "/webcache";
        fs::create_directories(cache_);
        Config_EscribeString("Directorios", "CacheWebMaps", cache_.c_str());
        Config_EscribeBool("Directorios", "use_cache_webmaps", true);
        ASSERT_NE(Cache_Disco_Raster(), nullptr);
        Cache_Disco_Raster()->Escanea(nullptr);
        cwms_ = carpeta_ + "/loopback.cwms";
        std::ofstream(cwms_) << servidor_->Descripcion();
        track_ = new TVolGPS(&hub_->tracks);
        // A short track across the middle of the map.
        for (double d : {-0.004, 0.0, 0.004}) {
            auto* q = new TPuntVol();
            q->coord.Grados_a_Coord(TPuntoGrados(7.3931743147 + d, 43.7157759951 + d / 2));
            track_->Anyade_Punt(q);
        }
        hub_->tracks.Anyade_Vuelo(track_, -1);
    }
    void TearDown() override {
        servidor_.reset();
        VisorTest::TearDown();
    }
    TMapa* Abre_Mapa() {
        auto* m = new TMapa(&hub_->mapSet);
        DString e;
        EXPECT_TRUE(m->Lee(TStringNomFitx(cwms_.c_str()), e, nullptr)) << e.c_str();
        EXPECT_TRUE(hub_->mapSet.Anyade_Mapa(m, e, nullptr, nullptr)) << e.c_str();
        return m;
    }
    size_t Teselas() const {
        size_t n = 0;
        for (const auto& f : fs::directory_iterator(cache_)) n += f.path().extension() == ".exti";
        return n;
    }
    std::unique_ptr<wms_prueba::TServidorWMS> servidor_;
    std::string cache_, cwms_;
    TVolGPS* track_ = nullptr;
};

TEST_F(CacheaWMSTest, ElDiscoSeLlenaYLuegoNoSePideNada) {
    TMapa* m = Abre_Mapa();
    EXPECT_TRUE(m->remoto);
    EXPECT_EQ(visor_->Ejecuta_Comanda_Elemento(153, track_, 0, "", -1), 1);
    const size_t pedidas = servidor_->Peticiones().size();
    ASSERT_GT(pedidas, 0u);
    EXPECT_EQ(Teselas(), pedidas);
    // The map opened again, its cells gone from memory: a read along the track asks nothing.
    hub_->mapSet.Elimina_Mapa(m);
    TMapa* otra = Abre_Mapa();
    for (int i = 0; i < track_->Num_Vertices(); ++i)
        for (int nivel = 0; nivel < 4; ++nivel) {
            TParamsLeeZona z;
            z.nivel = nivel;
            z.punto = *track_->Coord_Vertice(i);
            otra->Lee_Zona(z);
        }
    EXPECT_EQ(servidor_->Peticiones().size(), pedidas);
}

}  // namespace
