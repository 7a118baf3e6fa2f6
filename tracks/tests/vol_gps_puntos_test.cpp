// Point operations of a track: the nearest point within a limit, the end of a joined run, deleting
// the only point, and filling in missing positions and altitudes.
#include <memory>

#include "tracks/tests/prueba_tracks.h"

namespace {

class PuntosTrack : public TracksPrueba {};

TEST_F(PuntosTrack, NearestPointAndRuns) {
    TVolGPS v;
    Llena(v, {Punto_M(0, 0, 10, 100), Punto_M(100, 0, 10, 110), Punto_M(200, 0, 10, 120), Punto_M(300, 0, 10, 130),
              Punto_M(400, 0, 10, 140)});
    std::unique_ptr<TPuntVol> punto_cerca(Punto_M(195, 5));
    const TPuntoCoord cerca = punto_cerca->coord;
    struct {
        int primero;
        double limite;
        int modo;
        int esperado;
    } casos[] = {{0, 10, 0, 2}, {0, 4, 0, -1}, {3, 1000, 0, 3}, {0, 1000, 1, 0}, {0, 150, 1, 1}};
    for (const auto& c : casos)
        EXPECT_EQ(v.Punto_Cercano(c.primero, cerca, c.limite, c.modo), c.esperado) << c.limite << " " << c.modo;
    v.Puntos[3].Set_Continua(false);
    v.Puntos[3].CreateTramo();
    EXPECT_EQ(v.Fin_Tramo(0), 2);
    EXPECT_EQ(v.Fin_Tramo(3), 4);
    // Unbroken, the run reaches the last point; a break without a segment record ends the run
    // before the point whose bit is clear.
    v.Puntos[3].Set_Continua(true);
    v.Puntos[3].Borra_Tramo();
    EXPECT_EQ(v.Fin_Tramo(0), 4);
    v.Puntos[2].Set_Continua(false);
    EXPECT_EQ(v.Fin_Tramo(0), 1);
    EXPECT_EQ(v.Fin_Tramo(2), 4);

    TVolGPS uno;
    Llena(uno, {Punto_M(0, 0, 10, 100)});
    EXPECT_FALSE(uno.Elimina_SubObjeto(1));
    EXPECT_TRUE(uno.Elimina_SubObjeto(0));
    EXPECT_EQ(uno.Puntos.Num_Elem(), 0);
    EXPECT_TRUE(uno.Flag(bModificado));
    EXPECT_FALSE(uno.Elimina_SubObjeto(0));
}

TEST_F(PuntosTrack, InterpolatesPositionsAndAltitudes) {
    TVolGPS v;
    Llena(v, {Punto(40.0, 1.0, 0, 100), Punto(40.0, 1.0, 0, 110), Punto(40.1, 1.2, 100, 120),
              Punto(40.0, 1.0, 0, 130), Punto(40.0, 1.0, 0, 140), Punto(40.4, 2.0, 400, 150),
              Punto(40.0, 1.0, 0, 160)});
    for (int i = 0; i < 7; ++i) v.Puntos[i].flags &= static_cast<uint8_t>(~(kPuntoValido | kPuntoAltitud1));
    for (int i : {2, 5}) v.Puntos[i].flags |= kPuntoValido | kPuntoAltitud1;
    v.Interpola_Posiciones();
    const double lat[] = {40.1, 40.1, 40.1, 40.2, 40.3, 40.4, 40.4};
    const double lon[] = {1.2, 1.2, 1.2, 1.466667, 1.733333, 2.0, 2.0};
    const float alt[] = {0, 0, 100, 200, 300, 400, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(v.Puntos[i].coord.Lat_Grados(), lat[i], 1e-5) << i;
        EXPECT_NEAR(v.Puntos[i].coord.Lon_Grados(), lon[i], 1e-5) << i;
        EXPECT_NEAR(v.Puntos[i].coord.altura, alt[i], 1e-3) << i;
    }
}

}  // namespace
