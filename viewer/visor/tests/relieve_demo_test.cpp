// The shipped elevation model opened as a user opens it: the viewer's elevation service and the data
// hub's track altitudes answer the demo model's samples, which the demo world's generator wrote.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geodesy/proyeccion_handle.h"
#include "maps/raster/malla_3d.h"
#include "maps/raster/visor_base.h"
#include "maps/relieve/relieves.h"
#include "tools/demo_maps/mundo_demo.h"
#include "tracks/punt_vol.h"
#include "tracks/vol_gps.h"
#include "viewer/view/idc_quorvgps.h"
#include "viewer/visor/tests/prueba_visor.h"

namespace {

class RelieveDemoTest : public VisorTest {
  protected:
    void SetUp() override {
        VisorTest::SetUp();
        ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", false, -1),
                  nullptr);
        ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_dem.cdem").c_str()), 0, "", false, -1),
                  nullptr);
        DString error;
        ASSERT_TRUE(utm_.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
        rejilla_ = Rejilla_Dem_Demo();
    }
    // The generator's sample at column c, row r.
    double Muestra(int c, int r) const {
        return rejilla_.muestras[size_t(r) * rejilla_.columnas + size_t(c)];
    }
    // A point between the samples (fractions of a cell from sample (c, r)) and the bilinear value of
    // the generator's four samples there.
    TPuntoCoord Punto(int c, int r, double fx, double fy, double& esperada) const {
        esperada = (Muestra(c, r) * (1 - fx) + Muestra(c + 1, r) * fx) * (1 - fy) +
                   (Muestra(c, r + 1) * (1 - fx) + Muestra(c + 1, r + 1) * fx) * fy;
        TPuntoCoord p;
        utm_.Proy_a_Coord(rejilla_.x0 + (c + fx) * rejilla_.paso, rejilla_.y0 - (r + fy) * rejilla_.paso, p);
        return p;
    }
    TProyeccion utm_;
    TRejillaDemo rejilla_;
};

// Sample positions spread over the model, hills and the lake alike.
struct TPos {
    int c, r;
    double fx, fy;
};
std::vector<TPos> Posiciones(const TRejillaDemo& g) {
    std::vector<TPos> v;
    for (int k = 1; k < 12; ++k)
        v.push_back(
            {g.columnas * k / 13, g.filas * ((k * 5) % 12 + 1) / 13, 0.25 * (k % 4), 0.5 * (k % 3) / 2});
    // And one in the lake, below sea level.
    for (int r = 0; r + 1 < g.filas; r += 7)
        for (int c = 0; c + 1 < g.columnas; c += 7) {
            const size_t i = size_t(r) * g.columnas + size_t(c);
            if (g.muestras[i] < 0 && g.muestras[i + 1] < 0 && g.muestras[i + g.columnas] < 0 &&
                g.muestras[i + g.columnas + 1] < 0) {
                v.push_back({c, r, 0.5, 0.5});
                return v;
            }
        }
    return v;
}

// A raster source whose cells are draped over the terrain, shaded.
class TFuenteSombreada : public TVisorQuorvGPSFormat_BASE {
  public:
    TFuenteSombreada() {
        sombrea_terreno = true;
        celda_ancho = 256;
    }
    void Cierra() override {}
    bool Abre(const char*, DString*, int, const char*) override { return false; }
};

}  // namespace

TEST_F(RelieveDemoTest, TheElevationServiceAndTheTrackAltitudesAnswerTheDemoModel) {
    ASSERT_EQ(hub_->elevationModels.Num_Combinados(), 1);
    EXPECT_TRUE(visor_->Hay_Datos_Relieve());
    auto* t = new TVolGPS(nullptr);
    std::vector<double> esperadas;
    bool lago = false, colina = false;
    for (const TPos& p : Posiciones(rejilla_)) {
        double e = 0;
        const TPuntoCoord c = Punto(p.c, p.r, p.fx, p.fy, e);
        float a = -1;
        // The viewer's service answers whole metres (its heights are 16-bit); the hub the grid's value.
        ASSERT_TRUE(visor_->Altura_En(a, c)) << p.c << "," << p.r;
        EXPECT_NEAR(a, e, 0.5) << p.c << "," << p.r;
        EXPECT_EQ(a, std::nearbyint(a));
        EXPECT_NEAR(hub_->Altura_Relieve(c, -9999.0f), e, 0.01);
        lago = lago || e < 0;
        colina = colina || e > 400;
        auto* q = new TPuntVol();
        q->coord = c;
        q->coord.altura = 12345;
        t->Inserta_Punt(q, -1, false);
        esperadas.push_back(e);
    }
    EXPECT_TRUE(lago);
    EXPECT_TRUE(colina);
    // A point beyond the model has no altitude.
    TPuntoCoord fuera;
    fuera.Grados_a_Coord(TPuntoGrados(kDemoEste + 0.5, kDemoSur));
    float a = 0;
    EXPECT_FALSE(visor_->Altura_En(a, fuera));

    ASSERT_TRUE(hub_->Anyade_Objeto(t));
    DString mensaje;
    EXPECT_TRUE(hub_->Pon_Alturas_Track(t, 0, mensaje, true)) << mensaje.c_str();
    ASSERT_EQ(t->Num_Vertices(), int(esperadas.size()));
    for (int i = 0; i < t->Num_Vertices(); ++i)
        EXPECT_NEAR(t->Puntos[i].coord.altura, esperadas[size_t(i)], 0.01) << i;
    EXPECT_TRUE(t->Modificado());
}

// A textured 3D cell of 256 x 256 pixels of 30 m over the demo model asks the viewer for its terrain:
// the grid of 17 x 17 heights is the model's at each grid point's place (lake heights stored as 0),
// and the relief services shade it.
TEST_F(RelieveDemoTest, ATexturedCellOverTheDemoModelTakesItsHeightsAndIsShaded) {
    ASSERT_TRUE(Hay_Sombreado_Terreno());
    TProyeccion* vista = visor_->Vista().Get_Proyeccion();
    ASSERT_NE(vista, nullptr);
    // The cell's top left corner between samples a quarter of the way into the model.
    double nada = 0;
    const TPuntoCoord esquina = Punto(rejilla_.columnas / 4, rejilla_.filas / 4, 0.37, 0.61, nada);
    double x0 = 0, y0 = 0;
    ASSERT_TRUE(vista->Coord_a_Proy(esquina, x0, y0));
    TMatriz3 pixel_a_mundo;
    pixel_a_mundo.m[0][0] = 30;
    pixel_a_mundo.m[1][1] = -30;
    pixel_a_mundo.m[0][2] = x0;
    pixel_a_mundo.m[1][2] = y0;

    TFuenteSombreada fuente;
    TCeldaRaster_BASE celda(&fuente, nullptr, 0, 0);
    TParamsSubTDib params;
    params.alt_server = visor_;
    params.terrain_transform = &pixel_a_mundo;
    TDibIG dib;
    ASSERT_TRUE(dib.Crea(256, -256, 24));
    ASSERT_TRUE(Actualiza_Terreno_Celda(celda, params, nullptr, dib));
    ASSERT_NE(celda.alturas, nullptr);
    ASSERT_EQ(celda.alturas->Width(), 17);
    ASSERT_EQ(celda.alturas->AHeight(), 17);
    EXPECT_EQ(celda.expira_terreno, 0u);
    double minima = 1e9, maxima = -1e9;
    for (int i = 0; i <= 16; ++i) {
        for (int j = 0; j <= 16; ++j) {
            // The grid point's place in the model's samples, and the bilinear value there.
            TPuntoCoord c;
            ASSERT_TRUE(vista->Proy_a_Coord(x0 + 30.0 * 16 * j, y0 - 30.0 * 16 * i, c));
            double x = 0, y = 0;
            ASSERT_TRUE(utm_.Coord_a_Proy(c, x, y));
            const double fc = (x - rejilla_.x0) / rejilla_.paso, ff = (rejilla_.y0 - y) / rejilla_.paso;
            const int c0 = int(std::floor(fc)), f0 = int(std::floor(ff));
            ASSERT_TRUE(c0 >= 0 && f0 >= 0 && c0 + 1 < rejilla_.columnas && f0 + 1 < rejilla_.filas);
            double e = 0;
            Punto(c0, f0, fc - c0, ff - f0, e);
            // Rounded to whole metres, from an affine fit of the view's projection over the cell.
            const double h = double(celda.alturas->GetPixelIndex(j, i));
            EXPECT_NEAR(h, e < 0 ? 0 : e, 0.51) << j << "," << i;
            minima = std::min(minima, h);
            maxima = std::max(maxima, h);
        }
    }
    EXPECT_GT(maxima - minima, 50.0);
    // The shaded terrain: one grey per height, varying over the hills.
    ASSERT_NE(celda.textura_terreno, nullptr);
    const TDibIG& sombra = *celda.textura_terreno;
    ASSERT_EQ(sombra.Width(), 17);
    ASSERT_EQ(sombra.AHeight(), 17);
    uint32_t gris_min = 0xFFFFFFFFu, gris_max = 0;
    for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 16; ++j) {
            gris_min = std::min(gris_min, sombra.GetPixelIndex(j, i));
            gris_max = std::max(gris_max, sombra.GetPixelIndex(j, i));
        }
    EXPECT_LT(gris_min, gris_max);
}
