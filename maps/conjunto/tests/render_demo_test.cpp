// The inspection command's render of the shipped demo maps: at positions of the demo world away
// from lines and shores the frame shows the demo world's colour, whichever maps are loaded. (The
// maps' agreement at a position where they overlap is checked by the map-set demo test.)
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/proyeccion_handle.h"
#include "graphics/dc/imagen_ig.h"
#include "maps/conjunto/tests/prueba_conjunto.h"
#include "tools/demo_maps/mundo_demo.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

// The size, centre and scale are written again as literals in the command line that Render builds.
// Change both together, or the view in SetUp places the pixels elsewhere than the rendered frame
// does.
constexpr int W = 400, H = 300;
constexpr double kLon = 2.2, kLat = 41.45, kPpm = 0.02;
const std::string kDemo = QUORV_DIST "/maps/demo/";

struct Frame {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Rows run top to bottom with three bytes a pixel: in a 400 wide frame, x 5, y 7 starts at
    // byte (7 * 400 + 5) * 3 = 8415. The result is packed as 0x00RRGGBB, the form Diferencia_Color
    // takes apart. The caller keeps x and y inside the frame.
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
    // Takes exactly the one whitespace byte that ends the header. Skipping whitespace in general
    // would also swallow first pixels whose bytes happen to equal a blank or newline.
    in.get();
    if (magia != "P6" || max != 255 || out.w <= 0 || out.h <= 0) return false;
    out.px.resize(static_cast<size_t>(out.w) * out.h * 3);
    in.read(reinterpret_cast<char*>(out.px.data()), static_cast<std::streamsize>(out.px.size()));
    // A file cut short fails here; bytes after the last pixel are ignored.
    return static_cast<size_t>(in.gcount()) == out.px.size();
}

std::string Render(const std::string& mapas, const std::string& salida, int* estado) {
    const std::string out = salida + ".txt";
    // The cd lets the maps be given by bare file name, so salida has to be a path that still holds
    // from the demo folder. Error output joins the captured text, so it shows in a failed
    // assertion and also breaks an exact match of the report.
    const std::string orden = "cd '" + kDemo + "' && " QUORV_DIST "/quorv map render --maps " + mapas +
                              " --center 2.2,41.45 --ppm 0.02 --size 400x300 '" + salida + "' > '" + out +
                              "' 2>&1";
    // The value is a wait status, not the exit code; a shell ended by a signal gives -1, which no
    // test expects.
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
        Datums_Prueba();
        DString error;
        // The process number keeps test processes running at the same time out of each other's
        // folder, which TearDown deletes whole.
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
        // The grid has 13 rows (7 to 283) and 21 columns (5 to 385), 273 candidates before the
        // uniform ground filter. Callers require more than 40 compared, so a filter that rejects
        // nearly everything cannot pass unnoticed.
        for (int y = 7; y < H; y += 23) {
            for (int x = 5; x < W; x += 19) {
                TPuntoCoord c;
                // The half pixel offset asks for the position of the pixel's centre rather than
                // its corner.
                if (!vista_.Pantalla_a_Coord_Plana(vector2D::XY(x + 0.5, y + 0.5), c)) continue;
                if (!Uniforme_Demo(c.Lon_Grados(), c.Lat_Grados())) continue;
                ++probados;
                EXPECT_LE(Diferencia_Color(f.Color(x, y), Color_Demo(c.Lon_Grados(), c.Lat_Grados())),
                          tolerancia)
                    << "pixel " << x << " " << y;
            }
        }
        return probados;
    }
    std::string carpeta_;
    // Declared before the view that paints into it, so it is destroyed after it.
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
        // Each map gets its own frame file, so a render that wrote nothing cannot be mistaken for
        // the previous map's image.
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

}  // namespace
