// A track coloured by its climb rate, a speed field the viewer colours from red (sinking fastest)
// through yellow (level) to green (climbing fastest): every point takes that gradient's colour.
#include <vector>

#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "graphics/colors/color_variable.h"
#include "tracks/punt_vol.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/colorv.h"
#include "viewer/visor/tests/prueba_visor.h"

TEST_F(VisorTest, ATrackColouredByItsClimbTakesTheSpeedGradientsColours) {
    // Ten-second legs sinking and climbing at these rates, 100 m apart along a parallel.
    auto* t = new TVolGPS(nullptr);
    const double subidas[] = {0, -4, -2, -1, 1, 2, 3, 4};
    double lon = 2.2, tiempo = 1714996800, altura = 1000;
    for (double s : subidas) {
        lon += 100 / (111320.0 * 0.7499);
        tiempo += 10;
        altura += s * 10;
        auto* p = new TPuntVol();
        p->coord.Grados_a_Coord(TPuntoGrados(lon, 41.43));
        p->coord.altura = static_cast<float>(altura);
        p->tiempo = tiempo;
        t->Inserta_Punt(p, -1, false);
    }
    ASSERT_TRUE(hub_->Anyade_Objeto(t));
    t->Recalculate(0, true);
    Config_EscribeInt("Campos", "Colorear", 10);
    visor_->Actualiza_Colorv();
    ASSERT_TRUE(visor_->Colorv->valido);
    EXPECT_EQ(visor_->Colorv->tipo_gradiente, 1);
    t->Calcula_Colores(0);

    // Each point takes the colour of the value at the point before it.
    std::vector<double> v;
    for (int i = 0; i < t->Num_Vertices(); ++i) {
        TValCampo c;
        TParamsRetValCampo p;
        ASSERT_TRUE(t->Retorna_Val_Campo_Punto(10, i > 0 ? i - 1 : 0, c, p)) << i;
        v.push_back(c.AsDouble());
    }
    const double minimo = visor_->Colorv->minimo, maximo = visor_->Colorv->maximo;
    ASSERT_LT(minimo, 0);
    ASSERT_GT(maximo, 0);
    int subiendo = 0, bajando = 0;
    for (int i = 0; i < t->Num_Vertices(); ++i) {
        const double x = v[size_t(i)];
        const TColorIG c = t->Puntos[i].color;
        SCOPED_TRACE(testing::Message()
                     << "point " << i << " at " << x << " in " << minimo << " to " << maximo);
        EXPECT_LE(c.Blue(), 4);
        if (x > 0.01) {
            // Yellow to green: full green, the red falling as the climb grows.
            EXPECT_GE(c.Green(), 250);
            EXPECT_NEAR(c.Red(), 255 * (1 - x / maximo), 6);
            ++subiendo;
        } else if (x < -0.01) {
            // Yellow to red: full red, the green falling as the sink grows.
            EXPECT_GE(c.Red(), 250);
            EXPECT_NEAR(c.Green(), 255 * (1 - x / minimo), 6);
            ++bajando;
        }
    }
    EXPECT_GE(subiendo, 3);
    EXPECT_GE(bajando, 2);
    Config_EscribeInt("Campos", "Colorear", -1);
}
