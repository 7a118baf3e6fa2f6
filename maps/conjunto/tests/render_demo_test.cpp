// The inspection command's render of the shipped demo maps: at positions of the demo world away
// from lines and shores the frame shows the demo world's colour, whichever maps are loaded, and the
// maps agree on their colour at a position where they overlap.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "graphics/dc/imagen_ig.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "platform/files.h"
#include "tools/demo_maps/mundo_demo.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

constexpr int W = 400, H = 300;
constexpr double kLon = 2.2, kLat = 41.45, kPpm = 0.02;
const std::string kDemo = QUORV_DIST "/maps/demo/";

struct Frame {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    uint32_t Color(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return (uint32_t(px[i]) << 16) | (uint32_t(px[i + 1]) << 8) | px[i + 2];
    }
};

bool Lee_PPM(const std::string& f, Frame& out) {
    std::ifstream in(f, std::ios::binary);
    std::string magia;
    int max = 0;
    in >> magia >> out.w >> out.h >> max;
    in.get();
    if (magia != "P6" || max != 255 || out.w <= 0 || out.h <= 0) return false;
    out.px.resize(static_cast<size_t>(out.w) * out.h * 3);
    in.read(reinterpret_cast<char*>(out.px.data()), static_cast<std::streamsize>(out.px.size()));
    return static_cast<size_t>(in.gcount()) == out.px.size();
}

int Diferencia(uint32_t a, uint32_t b) {
    int m = 0;
    for (int s : {0, 8, 16}) m = std::max(m, std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)));
    return m;
}

// A position whose neighbourhood, a few pixels of the frame either way, has one colour in the demo
// world: the thin lines are blurred over a whole pixel of a coarser level.
bool Uniforme(double lon, double lat) {
    const uint32_t c = Color_Demo(lon, lat);
    for (double d = -0.002; d <= 0.002; d += 0.0001)
        if (Diferencia(Color_Demo(lon + d, lat), c) > 4 || Diferencia(Color_Demo(lon, lat + d), c) > 4)
            return false;
    return true;
}

std::string Render(const std::string& mapas, const std::string& salida, int* estado) {
    const std::string out = salida + ".txt";
    const std::string orden = "cd '" + kDemo + "' && " QUORV_DIST "/quorv map render --maps " + mapas +
                              " --center 2.2,41.45 --ppm 0.02 --size 400x300 '" + salida + "' > '" + out +
                              "' 2>&1";
    const int r = std::system(orden.c_str());
    *estado = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    std::ifstream f(out);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class RenderDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        carpeta_ = std::string(QUORV_TEST_OUT) + "/render_" + std::to_string(getpid());
        std::system(("mkdir -p '" + carpeta_ + "'").c_str());
        // The same north-up view as the command's, to find the position of each pixel.
        TProyeccion utm;
        ASSERT_TRUE(utm.String_a_Proyeccion("0,UTM,31,N,", error));
        ASSERT_TRUE(frame_.Crea(W, H));
        vista_.BeginPaint(frame_);
        vista_.Set_Proyeccion(utm);
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(kLon, kLat));
        const TOpcionesRepinta sin_repintar(0, 0, 1);
        ASSERT_TRUE(vista_.Centra_En_Coord_Pixel(c, nullptr, static_cast<float>(kPpm), &sin_repintar));
        ASSERT_TRUE(vista_.Recalcula_Matrices());
    }
    void TearDown() override {
        vista_.EndPaint();
        std::system(("rm -rf '" + carpeta_ + "'").c_str());
        Config_Memoria_Vacia();
    }
    // Compares the frame with the demo world at the pixels over uniform ground; the count compared.
    int Compara(const Frame& f, int tolerancia) {
        int probados = 0;
        for (int y = 7; y < H; y += 23) {
            for (int x = 5; x < W; x += 19) {
                TPuntoCoord c;
                if (!vista_.Pantalla_a_Coord_Plana(vector2D::XY(x + 0.5, y + 0.5), c)) continue;
                if (!Uniforme(c.Lon_Grados(), c.Lat_Grados())) continue;
                ++probados;
                EXPECT_LE(Diferencia(f.Color(x, y), Color_Demo(c.Lon_Grados(), c.Lat_Grados())), tolerancia)
                    << "pixel " << x << " " << y;
            }
        }
        return probados;
    }
    std::string carpeta_;
    TDibIGrasterizable frame_;
    IDC_QuorvGPS vista_;
};

TEST_F(RenderDemo, TheThreeDemoMapsShowTheDemoWorld) {
    int estado = -1;
    const std::string ppm = carpeta_ + "/tres.ppm";
    const std::string salida = Render("demo_detail.rmap,demo_topo.map,demo_tiles.imp", ppm, &estado);
    ASSERT_EQ(estado, 0) << salida;
    // Display order, most detailed first; the detailed map hides the view, so only it paints.
    EXPECT_EQ(salida,
              "map demo_detail.rmap painted 1 loaded 1.000\n"
              "map demo_tiles.imp painted 0 loaded 0.000\n"
              "map demo_topo.map painted 0 loaded 0.000\n");
    Frame f;
    ASSERT_TRUE(Lee_PPM(ppm, f));
    ASSERT_EQ(f.w, W);
    ASSERT_EQ(f.h, H);
    EXPECT_GT(Compara(f, 8), 40);
}

TEST_F(RenderDemo, EachMapAloneShowsTheDemoWorld) {
    const struct {
        const char* mapa;
        int tolerancia;  // one 565 step; the JPEG tiles within their error
    } casos[] = {{"demo_topo.map", 8}, {"demo_tiles.imp", 24}, {"demo_detail.rmap", 8}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mapa);
        int estado = -1;
        const std::string ppm = carpeta_ + "/" + c.mapa + ".ppm";
        const std::string salida = Render(c.mapa, ppm, &estado);
        ASSERT_EQ(estado, 0) << salida;
        EXPECT_EQ(salida, std::string("map ") + c.mapa + " painted 1 loaded 1.000\n");
        Frame f;
        ASSERT_TRUE(Lee_PPM(ppm, f));
        EXPECT_GT(Compara(f, c.tolerancia), 40);
    }
}

TEST_F(RenderDemo, BadArgumentsAndMissingMapsFail) {
    int estado = -1;
    Render("missing.imp", carpeta_ + "/x.ppm", &estado);
    EXPECT_EQ(estado, 1);
    const int r = std::system(QUORV_DIST
                              "/quorv map render --maps demo_topo.map --center 2.2 --ppm 1 --size 10x10 "
                              "/dev/null > /dev/null 2>&1");
    EXPECT_NE(WEXITSTATUS(r), 0);
}

TEST(DemoAcuerdo, TheDemoMapsAgreeWhereTheyOverlap) {
    Config_Memoria_Vacia();
    ListaDatums().Vacia();
    DString error;
    ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
    Mapas_Inicia();
    const std::string anterior = plat::Carpeta_Programa();
    plat::Set_Carpeta_Programa(QUORV_DIST);
    DString errores;
    PlugIns_Inicia(errores);
    {
        std::vector<std::unique_ptr<TMapa>> mapas;
        for (const char* f : {"demo_detail.rmap", "demo_topo.map", "demo_tiles.imp"}) {
            mapas.push_back(std::make_unique<TMapa>(nullptr));
            ASSERT_TRUE(mapas.back()->Lee_Con_Imagen(TStringNomFitx((kDemo + f).c_str()), error, nullptr))
                << f;
        }
        int probados = 0;
        for (double lon = 2.05; lon < 2.36; lon += 0.041) {
            for (double lat = 41.33; lat < 41.58; lat += 0.033) {
                if (!Uniforme(lon, lat)) continue;
                TPuntoCoord p;
                p.Grados_a_Coord(TPuntoGrados(lon, lat));
                uint32_t c[3];
                for (int i = 0; i < 3; ++i) {
                    TColorIG k = Color_En_Punto(*mapas[i], p, true);
                    // Cells still loading read black: wait for them.
                    for (int n = 0; n < 300 && (k.Palabra() & 0xffffff) == 0; ++n) {
                        usleep(10000);
                        k = Color_En_Punto(*mapas[i], p, true);
                    }
                    if (i == 0) k.Invierte_Rojo_Azul();  // 16-bit cells read with red and blue exchanged
                    c[i] = (uint32_t(k.Red()) << 16) | (uint32_t(k.Green()) << 8) | k.Blue();
                }
                ++probados;
                EXPECT_LE(Diferencia(c[0], c[1]), 8) << lon << " " << lat;
                EXPECT_LE(Diferencia(c[0], c[2]), 24) << lon << " " << lat;
                EXPECT_LE(Diferencia(c[1], c[2]), 24) << lon << " " << lat;
            }
        }
        EXPECT_GT(probados, 10);
    }
    PlugIns_Libera();
    Mapas_Libera();
    plat::Set_Carpeta_Programa(anterior.c_str());
}

}  // namespace
