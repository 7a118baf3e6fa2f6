// Editing a track as a whole: splitting a segment, reversing, times for a constant speed with the
// confirmation, trimming stationary ends, splitting into tracks (at pauses as gpsbabel splits the
// same flight logs, and by size), cutting and copying with the security record.
#include <regex>
#include <string>

#include "elements/model/servicios_elementos.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

// Answer and question count behind the message box. They outlive a test, so a case that counts
// questions sets both before it calls the track.
int g_respuesta = kIDNo;
int g_preguntas = 0;
// Takes the place of the confirmation box: it shows nothing, counts the call and gives back the
// preset answer, so a case can tell "asked and refused" from "never asked".
int Responde(void*, const char*, const char*, int) {
    ++g_preguntas;
    return g_respuesta;
}

class EdicionTrack : public TracksPrueba {
  protected:
    // The engine goes first, or a later case in the same process would still get its answers from
    // Responde.
    void TearDown() override {
        Set_MessageBox_Engine(nullptr, nullptr);
        TracksPrueba::TearDown();
    }
    // A flight log of two runs of 20 fixes 30 s apart, the second starting a new segment after a
    // pause of the given minutes.
    static std::string Vuelo_Con_Pausa(int minutos) {
        // The date record reads day, month, year: 15 March 2023. The fixes below carry only a time
        // of day.
        std::string t = "AXQV\r\nHFDTE150323\r\n";
        int s = 10 * 3600;
        char b[64];
        for (int tramo = 0; tramo < 2; ++tramo) {
            // s already stands 30 s past the last fix, hence the -30. With 9 minutes the first run
            // ends at 10:09:30 and the second starts at 10:18:30, exactly 540 s later.
            if (tramo == 1) s += minutos * 60 - 30;
            for (int i = 0; i < 20; ++i) {
                // Latitude is 41 degrees 30.000 minutes in the first run and 31.000 in the second;
                // longitude starts at 2 degrees 6.000 minutes and grows by 0.010 a fix. Pressure
                // altitude is 0, GPS altitude 100 m.
                std::snprintf(b, sizeof b, "B%02d%02d%02d413%04dN%08dEA0000000100\r\n", s / 3600, (s / 60) % 60,
                              s % 60, tramo * 1000, 206000 + i * 10);
                t += b;
                // Follows the first fix of the second run, which is point 20 once read, the one
                // expected not to continue the line.
                if (tramo == 1 && i == 0) t += "LXQV     TRX0\r\n";
                s += 30;
            }
        }
        return t;
    }
};

TEST_F(EdicionTrack, SplitSegmentColoursUnlikeNeighbours) {
    TVolGPS v;
    Llena(v, {Punto_M(0, 0, 10, 100), Punto_M(10, 0, 10, 110), Punto_M(20, 0, 10, 120), Punto_M(30, 0, 10, 130),
              Punto_M(40, 0, 10, 140)});
    v.Puntos[0].CreateTramo()->color = TColorIG(0, 0, 255);
    v.Puntos[4].CreateTramo()->color = TColorIG(255, 0, 0);
    v.Puntos[4].Set_Continua(false);
    // At a segment's first point nothing happens.
    EXPECT_FALSE(v.Divide_Tramo(4));
    EXPECT_EQ(v.Puntos.Num_Elem(), 5);
    // The default cycle's next colours may match a neighbour: the new one never does.
    for (int ronda = 0; ronda < 12; ++ronda) {
        // Each round takes two more colours from the shared cycle, so the split meets it at
        // different positions.
        TVolGPS w;
        Llena(w, {Punto_M(0, 0, 10, 100), Punto_M(10, 0, 10, 110), Punto_M(20, 0, 10, 120),
                  Punto_M(30, 0, 10, 130)});
        w.Puntos[0].CreateTramo()->color = TColoresIG::Siguiente_Color_Predeterminado_NoW();
        w.Puntos[3].CreateTramo()->color = TColoresIG::Siguiente_Color_Predeterminado_NoW();
        w.Puntos[3].Set_Continua(false);
        // The result is false here too, although the split is made: it does not tell whether
        // anything changed. Four points become five, the new segment starts at index 2 and the old
        // point 3 is now point 4.
        EXPECT_FALSE(w.Divide_Tramo(1));
        ASSERT_EQ(w.Puntos.Num_Elem(), 5);
        ASSERT_NE(w.Puntos[2].tramo, nullptr);
        EXPECT_FALSE(w.Puntos[2].Continua());
        const uint32_t c = w.Puntos[2].tramo->color.Palabra();
        EXPECT_NE(c, w.Puntos[0].tramo->color.Palabra());
        EXPECT_NE(c, w.Puntos[4].tramo->color.Palabra());
    }
    // A last point with its own record stays; deleting the first segment leaves it alone.
    v.Borra_Tramo(4);
    EXPECT_EQ(v.Puntos.Num_Elem(), 5);
    // Any point of a segment names it: index 2 lies inside points 0 to 3, and all four go.
    v.Borra_Tramo(2);
    ASSERT_EQ(v.Puntos.Num_Elem(), 1);
    EXPECT_DOUBLE_EQ(v.Puntos[0].tiempo, 140) << "the last segment's point stays";
}

TEST_F(EdicionTrack, ReverseKeepsStartAndIntervals) {
    TVolGPS v;
    Llena(v, {Punto_M(0, 0, 10, 36000), Punto_M(100, 0, 20, 36010), Punto_M(200, 0, 30, 36040)});
    v.Invierte();
    ASSERT_EQ(v.Puntos.Num_Elem(), 3);
    EXPECT_DOUBLE_EQ(v.Puntos[0].tiempo, 36000);
    // The gaps of 10 s and 30 s are walked backwards: 36000, then + 30, then + 10.
    EXPECT_DOUBLE_EQ(v.Puntos[1].tiempo, 36030);
    EXPECT_DOUBLE_EQ(v.Puntos[2].tiempo, 36040);
    EXPECT_FLOAT_EQ(v.Puntos[0].coord.altura, 30);
    EXPECT_FLOAT_EQ(v.Puntos[2].coord.altura, 10);
    // The break mark must not travel with its point: the old first point, now last, has to
    // continue the line, and the new first one has to start it.
    EXPECT_FALSE(v.Puntos[0].Continua());
    EXPECT_TRUE(v.Puntos[2].Continua());
}

TEST_F(EdicionTrack, TimesForASpeedAskFirst) {
    TVolGPS v;
    const double t0 = 1678874400;
    Llena(v, {Punto_M(0, 0, 10, t0), Punto_M(100, 0, 10, t0 + 1), Punto_M(300, 0, 10, t0 + 500)});
    v.Inicia_Firma_IGC();
    v.Asigna_Tiempos(TTempsUTC(), 0);
    EXPECT_DOUBLE_EQ(v.Puntos[2].tiempo, t0 + 500) << "speed 0 leaves the times";
    EXPECT_EQ(v.Tipo_Firma(), 0) << "but drops the record";

    Set_MessageBox_Engine(Responde, nullptr);
    g_respuesta = kIDNo;
    g_preguntas = 0;
    // -1, -1 means the whole track. At 10 m/s the points at 100 m and 300 m fall at 10 s and 30 s.
    v.Asigna_Tiempos_Confirmado(-1, -1, 10);
    EXPECT_EQ(g_preguntas, 1);
    EXPECT_DOUBLE_EQ(v.Puntos[2].tiempo, t0 + 500);
    g_respuesta = kIDSi;
    v.Asigna_Tiempos_Confirmado(-1, -1, 10);
    EXPECT_EQ(g_preguntas, 2);
    EXPECT_NEAR(v.Puntos[1].tiempo, t0 + 10, 0.1);
    EXPECT_NEAR(v.Puntos[2].tiempo, t0 + 30, 0.1);
    // A range: the points after it shift by the change of its last point.
    v.Asigna_Tiempos_Confirmado(0, 1, 1);
    // 100 m at 1 m/s moves point 1 from t0 + 10 to t0 + 100; point 2 gets the same 90 s, from t0 +
    // 30 to t0 + 120.
    EXPECT_NEAR(v.Puntos[1].tiempo, t0 + 100, 0.1);
    EXPECT_NEAR(v.Puntos[2].tiempo, t0 + 120, 0.1);
}

TEST_F(EdicionTrack, TrimStationaryEnds) {
    TVolGPS v;
    double t = 1678874400;
    // Ten minutes within a few metres, a walk of 2 km, and ten still minutes again.
    for (int i = 0; i < 60; ++i, t += 10) v.Inserta_Punt(Punto_M((i % 3) * 4.0, (i % 2) * 5.0, 100, t), -1, false);
    // 20 m every 10 s is 2 m/s, against a still phase that stays inside 8 by 5 m.
    for (int i = 1; i <= 100; ++i, t += 10) v.Inserta_Punt(Punto_M(i * 20.0, 0, 100, t), -1, false);
    for (int i = 0; i < 60; ++i, t += 10)
        v.Inserta_Punt(Punto_M(2000 + (i % 3) * 4.0, (i % 2) * 5.0, 100, t), -1, false);
    v.Recalcula();
    EXPECT_TRUE(v.Hay_Parado());
    EXPECT_EQ(v.Puntos.Num_Elem(), 220) << "the test mode changes nothing";
    EXPECT_FALSE(v.Recorta_Parado(false));
    // The walk has 100 points; the margin allows for a few fixes at either end falling on one side
    // or the other. The walk alone lasts 990 s, the whole recording 2,190 s.
    EXPECT_GE(v.Puntos.Num_Elem(), 98);
    EXPECT_LE(v.Puntos.Num_Elem(), 106);
    EXPECT_LT(v.Duracion().segundos, 1100);

    TVolGPS quieto;
    for (int i = 0; i < 30; ++i) quieto.Inserta_Punt(Punto_M((i % 3) * 4.0, 0, 100, 1678874400 + i * 10), -1, false);
    quieto.Recalcula();
    EXPECT_FALSE(quieto.Recorta_Parado(false));
    EXPECT_EQ(quieto.Puntos.Num_Elem(), 30) << "a recording that never moves is not emptied";

    TVolGPS tres;
    Llena(tres, {Punto_M(0, 0, 10, 100), Punto_M(1, 0, 10, 110), Punto_M(2, 0, 10, 120)});
    EXPECT_FALSE(tres.Hay_Parado());
    EXPECT_FALSE(tres.Recorta_Parado(false));
    EXPECT_EQ(tres.Puntos.Num_Elem(), 3);
}

TEST_F(EdicionTrack, SplitBySize) {
    TVolGPS v;
    for (int i = 0; i < 500; ++i) v.Inserta_Punt(Punto_M(i * 10.0, 0, 10, 1000 + i), -1, false);
    v.Recalcula();
    VectorP<TVolGPS> lista(0, 10, true);
    v.Divide_En_Tracks(1, lista, 249);
    EXPECT_EQ(lista.Num_Elem(), 0) << "pieces below 250 points are not made";
    v.Divide_En_Tracks(1, lista, 250);
    ASSERT_EQ(lista.Num_Elem(), 3);
    // Neighbouring pieces share their border point so that no stretch is lost: each starts 249
    // points after the previous one, and the last keeps just two points.
    const int esperado[3][2] = {{0, 249}, {249, 498}, {498, 499}};
    for (int k = 0; k < 3; ++k) {
        TVolGPS& t = *lista.Elem(k);
        ASSERT_EQ(t.Puntos.Num_Elem(), esperado[k][1] - esperado[k][0] + 1) << k;
        EXPECT_DOUBLE_EQ(t.Puntos[0].tiempo, 1000 + esperado[k][0]) << k;
    }
    EXPECT_EQ(v.Puntos.Num_Elem(), 500);
}

TEST_F(EdicionTrack, SplitAtPausesAsGpsbabel) {
    Exige_Herramienta("gpsbabel");
    // One pause on each side of the ten minutes given to gpsbabel.
    for (int minutos : {9, 11}) {
        const std::string texto = Vuelo_Con_Pausa(minutos);
        const std::string f = Ruta("p" + std::to_string(minutos) + ".igc");
        Escribe(f, texto);
        int estado = -1;
        const std::string gpx =
            Ejecuta("gpsbabel -t -i igc -f '" + f + "' -x track,split=10m -o gpx -F -", &estado);
        ASSERT_EQ(estado, 0) << gpx;
        int de_gpsbabel = 0;
        // The closing bracket matters: without it the track segments and points would be counted
        // as well.
        for (size_t p = gpx.find("<trk>"); p != std::string::npos; p = gpx.find("<trk>", p + 1)) ++de_gpsbabel;

        TVolGPS v;
        DString error;
        ASSERT_TRUE(v.Lee_IGC_Texto(DString(texto.c_str()), error, nullptr)) << error.c_str();
        ASSERT_EQ(v.Puntos.Num_Elem(), 40);
        // The segment break is there for both pauses, so the single track expected for 9 minutes
        // shows that a break alone does not split.
        ASSERT_FALSE(v.Puntos[20].Continua());
        VectorP<TVolGPS> lista(0, 10, true);
        v.Divide_En_Tracks(0, lista, 0);
        EXPECT_EQ(lista.Num_Elem(), de_gpsbabel) << minutos << " minutes";
        // Fixes the count itself, so that both programs agreeing on another number does not pass.
        EXPECT_EQ(lista.Num_Elem(), minutos > 10 ? 2 : 1);
    }
}

TEST_F(EdicionTrack, CutAndCopyWithSecurityRecord) {
    TVolGPS v;
    Llena(v, {Punto_M(0, 0, 10, 100), Punto_M(10, 0, 10, 110), Punto_M(20, 0, 10, 120), Punto_M(30, 0, 10, 130)});
    v.Inicia_Firma_IGC();
    TVolGPS copia;
    // The end index 99 is cut to the last point, leaving points 1 to 3.
    copia.Copia_De(v, 1, 99);
    EXPECT_EQ(copia.Puntos.Num_Elem(), 3);
    EXPECT_EQ(copia.Tipo_Firma(), 1) << "an own record starts afresh on the copy";
    EXPECT_NE(copia.Firma_IGC(), nullptr);

    TVolGPS ajeno;
    Llena(ajeno, {Punto_M(0, 0, 10, 100), Punto_M(10, 0, 10, 110)});
    ajeno.Firma_Presente = 1;
    ajeno.Registro_G = "GABCDEF";
    TVolGPS copia2;
    copia2.Copia_De(ajeno, 0, 0);
    EXPECT_EQ(copia2.Tipo_Firma(), 0) << "a foreign record is not carried to a part of the log";
    // The same target is used again: the second copy replaces what the first left in it.
    copia2.Copia_De(ajeno, 0, 1);
    EXPECT_EQ(copia2.Tipo_Firma(), 2) << "a copy of the whole log keeps its foreign record";

    v.Borra_Inicio(1);
    EXPECT_EQ(v.Puntos.Num_Elem(), 3);
    EXPECT_EQ(v.Tipo_Firma(), 1);
    // A negative index leaves no point before it, so the track ends up empty.
    v.Borra_Final(-5);
    EXPECT_EQ(v.Puntos.Num_Elem(), 0);
}

TEST_F(EdicionTrack, CleanAberrantKeepsPlausible) {
    TVolGPS v;
    const double t0 = 1678874400;
    Llena(v, {Punto_M(0, 0, 10400, t0), Punto_M(10, 0, 10500, t0 + 10), Punto_M(20, 0, 9990, t0 + 20)});
    v.Limpia_Aberrantes();
    ASSERT_EQ(v.Puntos.Num_Elem(), 3);
    // Only the altitude is dropped, the point itself stays. The values place the limit between
    // 9,990 and 10,400 m without fixing it closer.
    EXPECT_FALSE(v.Puntos[0].Tiene_Altitud());
    EXPECT_FALSE(v.Puntos[1].Tiene_Altitud());
    EXPECT_FLOAT_EQ(v.Puntos[2].coord.altura, 9990);
}

}  // namespace
