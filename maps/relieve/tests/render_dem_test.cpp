// The demo elevation model drawn as a relief map, one pixel a sample, over the lake's shore: by the
// inspection command's render with the settings' defaults (slopes shaded from the top), and in
// process with the relief view on, the shading off and contour lines every 50 m. Each frame is judged pixel
// by pixel against the samples the demo world's generator wrote and the built-in hypsometric table (blue
// below 1 m, then green to yellow up to 1000 m).
#include <algorithm>
#include <cmath>
#include <memory>

#include "graphics/dc/imagen_ig.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/dem/filtro_dem.h"
#include "maps/dem/hipsometrico.h"
#include "maps/relieve/relieve.h"
#include "maps/relieve/servicios_relieve.h"
#include "maps/relieve/tests/prueba_relieve.h"
#include "settings/config/config.h"
#include "tools/demo_maps/mundo_demo.h"
#include "viewer/view/idc_quorvgps.h"

using namespace prueba_relieve;

namespace {

constexpr int W = 160, H = 120;
constexpr double kPpm = 1.0 / 30;  // the samples are 30 m apart
const std::string kDem = QUORV_DIST "/maps/demo/demo_dem.cdem";

struct TRGB {
    int r = 0, g = 0, b = 0;
};

// The RGB565 word of 8-bit channels.
int Rgb565(int r, int g, int b) {
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

// A channel through RGB565 and back as the command widens it (bit replication).
int Canal565(int v, int bits) {
    const int q = v >> (8 - bits);
    return (q << (8 - bits)) | (q >> (2 * bits - 8));
}

class RenderDem : public Relieve {
  protected:
    void SetUp() override {
        Relieve::SetUp();
        rejilla_ = Rejilla_Dem_Demo();
        // The view's centre: on the lake's shore, land 20 samples east of a lake sample.
        for (int j = 0; j < rejilla_.filas && centro_c_ < 0; j += 5)
            for (int i = 0; i + 40 < rejilla_.columnas && centro_c_ < 0; i += 5)
                if (Muestra(i, j) == -3 && Muestra(i + 40, j) > 20) centro_c_ = i + 20, centro_r_ = j;
        ASSERT_GE(centro_c_, 0);
        centro_ = Coord(rejilla_.x0 + centro_c_ * rejilla_.paso, rejilla_.y0 - centro_r_ * rejilla_.paso);
        TPuntoGrados g;
        centro_.Coord_a_Grados(g);
        lon_ = g.lon;
        lat_ = g.lat;
        // The command's north-up view, to find the sample under each pixel.
        ASSERT_TRUE(marco_.Crea(W, H));
        vista_.BeginPaint(marco_);
        vista_.Set_Proyeccion(UTM31());
        const TOpcionesRepinta sin_repintar(0, 0, 1);
        ASSERT_TRUE(vista_.Centra_En_Coord_Pixel(centro_, nullptr, static_cast<float>(kPpm), &sin_repintar));
        ASSERT_TRUE(vista_.Recalcula_Matrices());
        tabla_.Carga_Defecto();
        tabla_.Prepara_Tablas();
    }
    void TearDown() override {
        vista_.EndPaint();
        Relieve::TearDown();
    }
    int Muestra(int i, int j) const {
        i = std::clamp(i, 0, rejilla_.columnas - 1);
        j = std::clamp(j, 0, rejilla_.filas - 1);
        return rejilla_.muestras[size_t(j) * size_t(rejilla_.columnas) + size_t(i)];
    }
    // The sample under a pixel's centre; false off the model.
    bool Bajo_Pixel(int x, int y, int& i, int& j) {
        TPuntoCoord c;
        if (!vista_.Pantalla_a_Coord_Plana(vector2D::XY(x + 0.5, y + 0.5), c)) return false;
        double px, py;
        if (!UTM31().Coord_a_Proy(c, px, py)) return false;
        i = static_cast<int>(std::lround((px - rejilla_.x0) / rejilla_.paso));
        j = static_cast<int>(std::lround((rejilla_.y0 - py) / rejilla_.paso));
        return i > 1 && j > 1 && i + 2 < rejilla_.columnas && j + 2 < rejilla_.filas;
    }
    // The sample and its eight neighbours all within margen metres of v (so whichever the drawing
    // takes, the colour is the same).
    bool Llano(int i, int j, int margen) const {
        const int v = Muestra(i, j);
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di)
                if (std::abs(Muestra(i + di, j + dj) - v) > margen) return false;
        return true;
    }
    // The table's colour at an altitude (its 0x00BBGGRR channels).
    TRGB Tabla(int altitud, int salto = 0) {
        TFiltroDibDem f;
        const TColorIG c = tabla_.Color_Valor_Entero(f.Cuantiza(altitud, salto));
        return {c.Red(), c.Green(), c.Blue()};
    }
    static TRGB Pixel(const std::vector<uint8_t>& px, int x, int y) {
        const size_t k = (size_t(y) * W + size_t(x)) * 3;
        return {px[k], px[k + 1], px[k + 2]};
    }

    TRejillaDemo rejilla_;
    int centro_c_ = -1, centro_r_ = -1;
    TPuntoCoord centro_;
    double lon_ = 0, lat_ = 0;
    TDibIGrasterizable marco_;
    IDC_QuorvGPS vista_;
    TColorVariableHipsometrico tabla_;
};

std::vector<uint8_t> Lee_PPM(const std::string& f, int& w, int& h) {
    std::ifstream in(f, std::ios::binary);
    std::string magia;
    int max = 0;
    in >> magia >> w >> h >> max;
    in.get();
    std::vector<uint8_t> px(size_t(std::max(w, 0)) * size_t(std::max(h, 0)) * 3);
    in.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
    if (magia != "P6" || !in) px.clear();
    return px;
}

}  // namespace

TEST_F(RenderDem, TheCommandsRenderShowsTheHypsometricTableShadedFromTheTop) {
    const std::string dir = Carpeta("render");
    char opciones[160];
    std::snprintf(opciones, sizeof opciones, " --center %.10f,%.10f --ppm %.15f --size %dx%d ", lon_, lat_,
                  kPpm, W, H);
    int estado = 0;
    const std::string salida =
        Ejecuta(Quorv() + " map render --maps '" + kDem + "'" + opciones + "'" + dir + "/dem.ppm'", estado);
    ASSERT_EQ(estado, 0) << salida;
    EXPECT_EQ(salida, "map demo_dem.cdem painted 1 loaded 1.000\n");
    int w = 0, h = 0;
    const std::vector<uint8_t> px = Lee_PPM(dir + "/dem.ppm", w, h);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    ASSERT_FALSE(px.empty());
    int lago = 0, tierra = 0;
    for (int y = 2; y < H - 2; y += 3)
        for (int x = 2; x < W - 2; x += 3) {
            int i = 0, j = 0;
            if (!Bajo_Pixel(x, y, i, j)) continue;
            const TRGB p = Pixel(px, x, y);
            const int v = Muestra(i, j);
            if (v < 1 && Llano(i, j, 0)) {
                // Flat water: blue, at the unshaded brightness of a flat slope (232 / 256).
                const TRGB t = Tabla(v);
                EXPECT_GT(t.b, 240);
                EXPECT_EQ(t.r + t.g, 0);
                EXPECT_EQ(p.r, Canal565(t.r * 232 >> 8, 5)) << x << "," << y;
                EXPECT_EQ(p.g, Canal565(t.g * 232 >> 8, 6)) << x << "," << y;
                EXPECT_EQ(p.b, Canal565(t.b * 232 >> 8, 5)) << x << "," << y;
                ++lago;
            } else if (v > 2 && v < 1000 && Llano(i, j, 4)) {
                // Land: the table's green to yellow, at the brightness its slope gets: green is full
                // in the table, so it gives the shade, which the red follows; no blue.
                const TRGB t = Tabla(v);
                EXPECT_GT(t.g, 240);
                EXPECT_EQ(t.b, 0);
                const double luz = double(p.g) / t.g;
                EXPECT_NEAR(p.r, t.r * luz, 10) << x << "," << y << " at " << v << " m";
                EXPECT_LE(p.b, 8) << x << "," << y;
                EXPECT_GT(p.g, 0);
                ++tierra;
            }
        }
    EXPECT_GT(lago, 20);
    EXPECT_GT(tierra, 200);
}

TEST_F(RenderDem, UnshadedWithContoursEveryFiftyMetresInProcess) {
    Crea_Config();
    Config()->Sombreado_Todo_DEM.SetValorStr("0", false);
    Config()->Pintar_Curvas_Nivel_DEM.SetValorStr("1", false);
    Config()->Salto_Color_Todo_DEM.SetValorStr("50", false);
    Config()->Pintar_Grid_Todo__DEM.SetValorStr("1", false);
    Instala_Servicios_Relieve();
    {
        TCjtoCharts set(nullptr);
        auto* r = new TRelieve(nullptr);
        DString error;
        ASSERT_TRUE(r->Lee(TStringNomFitx(kDem.c_str()), error, nullptr)) << error.c_str();
        ASSERT_TRUE(set.Anyade_Mapa(r, error, nullptr, nullptr)) << error.c_str();
        vista_.Lecturas_Completas = 1;
        TOpcionesPintaMapas o;
        o.borra_antes = 1;
        set.Pinta_Mapas(vista_, o, nullptr);
    }
    int iguales = 0, curvas = 0;
    for (int y = 2; y < H - 2; ++y)
        for (int x = 2; x < W - 2; ++x) {
            int i = 0, j = 0;
            if (!Bajo_Pixel(x, y, i, j)) continue;
            // The frame's RGB565 word, rows read as the command writes them.
            const int p = static_cast<int>(marco_.GetPixelIndex(x, marco_.Height() < 0 ? y : H - 1 - y));
            auto mismo_paso = [&](int a, int b) {
                TFiltroDibDem f;
                return f.Cuantiza(a, 50) == f.Cuantiza(b, 50);
            };
            bool borde = false;
            for (int dj = -2; dj <= 2; ++dj)
                for (int di = -2; di <= 2; ++di)
                    borde = borde || !mismo_paso(Muestra(i, j), Muestra(i + di, j + dj));
            if (p == 0) {
                // A contour pixel lies where the 50 m step changes.
                EXPECT_TRUE(borde) << x << "," << y;
                ++curvas;
            } else if (!borde) {
                // Elsewhere the step's table colour at the unshaded 230 / 256.
                const TRGB t = Tabla(Muestra(i, j), 50);
                EXPECT_EQ(p, Rgb565(t.r * 230 >> 8, t.g * 230 >> 8, t.b * 230 >> 8))
                    << x << "," << y << " at " << Muestra(i, j) << " m";
                ++iguales;
            }
        }
    EXPECT_GT(curvas, 50);
    EXPECT_GT(iguales, 1000);
    Retira_Servicios_Relieve();
    Libera_Config();
}
