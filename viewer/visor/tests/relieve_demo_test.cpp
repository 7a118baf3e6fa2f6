// The shipped elevation model opened as a user opens it: the viewer's elevation service and the data
// hub's track altitudes answer the demo model's samples, which the demo world's generator wrote.
#include <cmath>
#include <vector>

#include "geodesy/proyeccion_handle.h"
#include "maps/relieve/relieves.h"
#include "tools/demo_maps/mundo_demo.h"
#include "tracks/punt_vol.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/tests/prueba_visor.h"

namespace {

class RelieveDemoTest : public VisorTest {
  protected:
    void SetUp() override {
        VisorTest::SetUp();
        ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", false, -1),
                  nullptr);
        ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_dem.cdem").c_str()), 0, "", false, -1), nullptr);
        DString error;
        ASSERT_TRUE(utm_.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
        rejilla_ = Rejilla_Dem_Demo();
    }
    // The generator's sample at column c, row r.
    double Muestra(int c, int r) const { return rejilla_.muestras[size_t(r) * rejilla_.columnas + size_t(c)]; }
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
        v.push_back({g.columnas * k / 13, g.filas * ((k * 5) % 12 + 1) / 13, 0.25 * (k % 4), 0.5 * (k % 3) / 2});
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
    for (int i = 0; i < t->Num_Vertices(); ++i) EXPECT_NEAR(t->Puntos[i].coord.altura, esperadas[size_t(i)], 0.01) << i;
    EXPECT_TRUE(t->Modificado());
}
