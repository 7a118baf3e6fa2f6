// The web-map plug-in fetches the zones of a view in parallel over a small bounded pool: as many at
// once as its setting allows, fewer where the map's description says its server takes fewer. A
// loopback server the test starts holds each request until the pool is full, so the concurrency it
// sees is the pool's; it answers each zone with a picture of one colour and fails one zone.
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>

#include "comms/web/tests/servidor_prueba.h"
#include "graphics/pictures/dib_format.h"
#include "maps/plugins/tests/prueba_plugins.h"
#include "maps/raster/cache_celdas.h"
#include "maps/raster/celdas.h"
#include "maps/raster/visor_cache.h"
#include "settings/config/config.h"

namespace {

constexpr int kLado = 2048, kCelda = 256, kZonas = (kLado / kCelda) * (kLado / kCelda);
// The view's 64 zones and the coarse preview of the whole view that a paint asks for first.
constexpr int kPeticiones = kZonas + 1;
const char kCajaVista[] = "bbox=0.000000000,0.000000000,2048.000000000,2048.000000000";
// The zone of column 3, row 2 (rows from the top): its box starts at x 768 and y 2048 - 3 x 256.
const char kCajaFallida[] = "bbox=768.000000000,1280.000000000,";

class ServidorZonas {
  public:
    // Zones in one picture, the preview in another.
    ServidorZonas(int esperado, const std::string& png, const std::string& vista)
        : esperado_(esperado),
          png_(png),
          vista_(vista),
          servidor_([this](const TPeticionPrueba& p, TConexionPrueba& c) { Atiende(p, c); }) {}
    ~ServidorZonas() {
        {
            std::lock_guard<std::mutex> l(m_);
            parado_ = true;
        }
        cv_.notify_all();
    }
    std::string Base() const { return servidor_.Base(); }
    // Waits until every zone and the preview were answered (false when the loaders stalled).
    bool Espera_Todas() {
        std::unique_lock<std::mutex> l(m_);
        return cv_.wait_for(l, std::chrono::seconds(60), [this] { return servidas_ >= kPeticiones; });
    }
    int Maximo() {
        std::lock_guard<std::mutex> l(m_);
        return maximo_;
    }
    std::map<std::string, int> Veces() {
        std::lock_guard<std::mutex> l(m_);
        return veces_;
    }

  private:
    void Atiende(const TPeticionPrueba& p, TConexionPrueba& c) {
        const size_t b = p.destino.find("bbox=");
        const std::string caja = b == std::string::npos ? p.destino : p.destino.substr(b);
        {
            std::unique_lock<std::mutex> l(m_);
            ++veces_[caja];
            maximo_ = std::max(maximo_, ++activas_);

            cv_.notify_all();
            // Held until the pool is full or no more zones can come: a pool that fetches fewer at
            // once than it should stalls here, and the wait's guard lets it go so the test fails.
            cv_.wait_for(l, std::chrono::seconds(20), [this] {
                return parado_ || activas_ >= esperado_ || servidas_ + activas_ >= kPeticiones;
            });
        }
        {
            // Counted out before the answer goes: the loader it frees cannot ask again before that.
            std::lock_guard<std::mutex> l(m_);
            --activas_;
            ++servidas_;
        }
        cv_.notify_all();
        if (caja.rfind(kCajaFallida, 0) == 0) c.Envia(Respuesta(500, "zone refused", "Content-Type: text/plain\r\n"));
        else c.Envia(Respuesta(200, caja == kCajaVista ? vista_ : png_, "Content-Type: image/png\r\n"));
    }

    const int esperado_;
    const std::string png_, vista_;
    std::mutex m_;
    std::condition_variable cv_;
    int activas_ = 0, maximo_ = 0, servidas_ = 0;
    bool parado_ = false;
    std::map<std::string, int> veces_;
    TServidorPrueba servidor_;
};

class WMSParalelo : public ProgramaPlugIns {
  protected:
    // One cell of the view read into salida, without waiting for its loader or waiting for it.
    static bool Lee_Celda(TDibIGformat& d, int col, int fila, bool espera, TDibIG& salida, DString& error) {
        TParamsSubTDib p;
        p.dib = &salida;
        p.multithread = espera ? 0 : 1;
        TRectIG origen(col * kCelda, fila * kCelda, (col + 1) * kCelda, (fila + 1) * kCelda), destino(0, 0, kCelda, kCelda);
        const bool ok = d.Genera_SubTdib2(origen, destino, p);
        error = p.error;
        return ok;
    }
    void SetUp() override {
        // The deferred loaders are never cancelled as unwanted, and a request waits for its loader.
        entorno.esperas_busca = 600000;
    }
    // A picture of one colour.
    std::string Png(uint16_t r, uint16_t g, uint16_t b) {
        const std::string f = Carpeta_Salida() + "/zona_paralelo.png";
        std::vector<uint16_t> m(size_t(kCelda) * kCelda * 3);
        for (size_t i = 0; i < m.size(); i += 3) m[i] = r, m[i + 1] = g, m[i + 2] = b;
        EXPECT_TRUE(Escribe_PNG_Prueba(f, kCelda, kCelda, PNG_COLOR_TYPE_RGB, 8, false, m));
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Descripcion(const std::string& base, const char* extra) {
        const std::string f = carpeta + "/paralelo.cwms";
        std::ofstream(f) << "WEB=" << base << "/wms?SERVICE=WMS&VERSION=1.1.1&REQUEST=GetMap&LAYERS=l&STYLES=&SRS=EPSG:32632\n"
                         << "PARAMS=&FORMAT=image/png\nCOORDS=0\nZONE=32T\nPROJECTION=0,UTM,32,N,\nLON1=0\nLAT1=0\nLON2="
                         << kLado << "\nLAT2=" << kLado << "\nSCALE=1\nFORMAT=png\nCACHEDX=256\nCACHEDY=256\n" << extra;
        return f;
    }
};

TEST_F(WMSParalelo, TheZonesOfAViewComeOverABoundedPoolEachOnceAndAFailedZoneIsReported) {
    const struct {
        const char* ajuste;      // "WMS" "Max_Conexiones"
        const char* servidor;    // what the description says of its server
        int esperado;
    } casos[] = {{"3", "", 3}, {"3", "MAXCONNECTIONS=2\n", 2}, {"1", "", 1}};
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string("setting ") + k.ajuste + " " + k.servidor);
        // The settings the host hands the plug-in at its start.
        TConfig* ajustes = Crea_Config();
        ajustes->Max_Conexiones.SetValorStr(k.ajuste, false);
        ajustes->use_cache_webmaps.SetValorStr("0", false);
        // Room for every cell of the view (64 of 256 KB), so that none is let go under the memory
        // budget while the test reads the cells back: a slow run (under a sanitizer) let the failed
        // zone's cell go between its read and its look-up.
        ajustes->Maximum_MegaRAM_Cache_Maps_v25.SetValorStr("64", false);
        Arranca({"QuorvPlugIn_WMS_CE.so", "QuorvPlugIn_PNG.so"});
        ASSERT_TRUE(errores.IsEmpty()) << errores.c_str();
        ServidorZonas servidor(k.esperado, Png(200, 40, 16), Png(16, 40, 200));
        const std::string cwms = Descripcion(servidor.Base(), k.servidor);
        {
            TDibIGformat d;
            DString error;
            ASSERT_TRUE(d.Lee(cwms.c_str(), &error)) << error.c_str();
            // The view asks for its zones without waiting, as a paint does.
            for (int fila = 0; fila < kLado / kCelda; ++fila)
                for (int col = 0; col < kLado / kCelda; ++col) {
                    TDibIG salida;
                    Lee_Celda(d, col, fila, false, salida, error);
                }
            ASSERT_TRUE(servidor.Espera_Todas()) << "the zones were not all asked for";
            EXPECT_EQ(servidor.Maximo(), k.esperado);
            const auto veces = servidor.Veces();
            EXPECT_EQ(veces.size(), size_t(kPeticiones));
            EXPECT_EQ(veces.count(kCajaVista), 1u);
            for (const auto& [caja, n] : veces) EXPECT_EQ(n, 1) << caja;
            // Read again, waiting for the loaders: every zone shows its picture but the failed one,
            // which shows the preview in its place and keeps the failure's text with its cell.
            auto* cache = dynamic_cast<TVisorQuorvGPSFormat_Cache*>(d.Fuente());
            ASSERT_NE(cache, nullptr);
            ASSERT_FALSE(cache->niveles.empty());
            for (int fila = 0; fila < kLado / kCelda; ++fila)
                for (int col = 0; col < kLado / kCelda; ++col) {
                    TDibIG salida;
                    ASSERT_TRUE(Lee_Celda(d, col, fila, true, salida, error) && salida.Es_Ok(1)) << error.c_str();
                    const TColorIG c = salida.GetPixel(100, 100);
                    const bool fallida = col == 3 && fila == 2;
                    EXPECT_EQ(c.Red() > 190 && c.Blue() < 30, !fallida) << col << "," << fila;
                    EXPECT_EQ(c.Blue() > 190 && c.Red() < 30, fallida) << col << "," << fila;
                    TBlockerCelda b;
                    TCeldaRaster_GENERAL* celda = cache->cache->Busca(cache->niveles[0], fila, col, b, false);
                    // The cache may have let the cell go under its budget meanwhile: read it again.
                    for (int intento = 0; !celda && intento < 3; ++intento) {
                        TDibIG otra;
                        Lee_Celda(d, col, fila, true, otra, error);
                        celda = cache->cache->Busca(cache->niveles[0], fila, col, b, false);
                    }
                    ASSERT_NE(celda, nullptr) << col << "," << fila;
                    EXPECT_EQ(celda->Es_Fallida(), fallida) << col << "," << fila << " " << celda->Texto().c_str();
                }
        }
        TearDown();
        Libera_Config();
        arrancado = false;
    }
}

}  // namespace
