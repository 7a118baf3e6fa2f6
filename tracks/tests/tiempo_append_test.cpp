// Time-based track data and the growing log: data at a moment, insertion by time, merging a fix,
// the shift of times, and appending with reduction to TRK files and signed IGC logs.
#include <cmath>

#include "tracks/firma_igc.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

using TiempoTrack = TracksPrueba;

int Puntos_Fichero(const std::string& texto, const char* prefijo) {
    int n = 0;
    size_t i = 0;
    const std::string p = std::string("\r\n") + prefijo;
    while ((i = texto.find(p, i)) != std::string::npos) {
        ++n;
        i += p.size();
    }
    return n;
}

}  // namespace

TEST_F(TiempoTrack, DataAtAMoment) {
    TVolGPS v;
    const double t0 = 1678874400;
    // East 100 m in 10 s, then north 100 m in 10 s.
    Llena(v, {Punto_M(0, 0, 100, t0), Punto_M(100, 0, 200, t0 + 10), Punto_M(100, 100, 200, t0 + 20)});
    struct {
        double t;
        int mascara;
        uint8_t interpolado, tras_final;
        double este, norte, altitud, rumbo;
    } casos[] = {
        {t0 - 5, 0x01 | 0x10, 0, 0, 0, 0, 100, 0},                     // before the start: point 0
        {t0 + 5, 0x01 | 0x10 | 0x2000, 1, 0, 50, 0, 150, 0},           // halfway: midpoint, mean
        {t0 + 5, 0x01 | 0x2000 | 0x4000, 1, 0, 50, 0, 150, M_PI / 2},  // east as a compass bearing
        {t0 + 15, 0x01 | 0x2000, 1, 0, 100, 50, 200, M_PI / 2},        // north, mathematical angle
        {t0 + 25, 0x01 | 0x10, 1, 1, 100, 100, 200, 0},                // 5 s after the end
    };
    for (const auto& c : casos) {
        TDatosPorTiempo d;
        d.mascara = c.mascara;
        ASSERT_TRUE(v.Datos_Por_Tiempo(c.t, d));
        EXPECT_EQ(d.interpolado, c.interpolado) << c.t;
        EXPECT_EQ(d.tras_final, c.tras_final) << c.t;
        TPuntVol* ref = Punto_M(c.este, c.norte);
        EXPECT_LT(TPuntoCoord::Distancia(d.posicion, ref->coord, 1), 0.5) << c.t;
        delete ref;
        EXPECT_NEAR(d.posicion.altura, c.altitud, 1e-3) << c.t;
        EXPECT_NEAR(d.rumbo, c.rumbo, 0.05) << c.t;  // the UTM grid is not quite north
    }
    // Two points at the same place: no heading.
    TVolGPS quieto;
    Llena(quieto, {Punto_M(0, 0, 0, t0), Punto_M(0, 0, 0, t0 + 10)});
    TDatosPorTiempo d;
    d.mascara = 27441;
    ASSERT_TRUE(quieto.Datos_Por_Tiempo(t0 + 5, d));
    EXPECT_EQ(d.rumbo, 0.0f);
    TVolGPS vacio;
    EXPECT_FALSE(vacio.Datos_Por_Tiempo(t0, d));
}

TEST_F(TiempoTrack, InsertingByTimeMergingAndShifting) {
    TVolGPS v;
    const double t0 = 1678874400;
    Llena(v, {Punto_M(0, 0, 100, t0), Punto_M(100, 0, 100, t0 + 10)});
    // A duplicate (same time within 1 ms, closer than 2 m) is rejected.
    TPuntVol* dup = Punto_M(101, 0, 100, t0 + 9.9995);
    EXPECT_EQ(v.Inserta_Copia_Por_Tiempo(*dup, 0), -1);
    delete dup;
    // A point in between goes in its place; the distances follow.
    TPuntVol* medio = Punto_M(50, 0, 100, t0 + 5);
    EXPECT_EQ(v.Inserta_Copia_Por_Tiempo(*medio, 0), 1);
    delete medio;
    EXPECT_NEAR(v.Puntos[2].distancia, 100, 0.5);
    // 30 s after the last with a maximum gap of 10: it starts a new segment.
    EXPECT_EQ(v.Inserta_Por_Tiempo(Punto_M(200, 0, 100, t0 + 40), 10), 3);
    EXPECT_FALSE(v.Puntos[3].Continua());
    EXPECT_FALSE(v.Tiene_Pausas());
    // Merging a fix of the last point's time.
    TPuntVol fix;
    fix.tiempo = t0 + 40;
    fix.satelites = 7;
    fix.rumbo = 30;
    fix.coord.altura = 500;
    v.Puntos[3].satelites = 0;
    v.Puntos[3].coord.altura = 0.5f;
    EXPECT_TRUE(v.Completa_Ultimo_Punto(fix));
    EXPECT_EQ(v.Puntos[3].satelites, 7);
    EXPECT_EQ(v.Puntos[3].rumbo, 30);
    EXPECT_FLOAT_EQ(v.Puntos[3].coord.altura, 500);
    fix.tiempo = t0 + 41;
    EXPECT_FALSE(v.Completa_Ultimo_Punto(fix));
    // The fixed shift: 12:00:13 becomes 12:00:00.
    TVolGPS s;
    Llena(s, {Punto(41.5, 2.1, 0, 1678881613)});
    s.Desplaza_Tiempos_GPS();
    EXPECT_DOUBLE_EQ(s.Puntos[0].tiempo, 1678881600);
}

TEST_F(TiempoTrack, AppendingWithReductionKeepsTheFileWhole) {
    Config_EscribeString("TiempoReal", "Track_Reduction", "80");
    const std::string f = Ruta("log.trk");
    TVolGPS v;
    v.nombre.Set_nom_total(f.c_str());
    const double t0 = 1678874400;
    DString error;
    v.Inserta_Punt(Punto_M(0, 0, 100, t0), -1, false);
    ASSERT_TRUE(v.GravateAppendReduciendo(error, 10)) << error.c_str();
    const std::string primera = Contenido(f);
    EXPECT_NE(primera.find("G  WGS 84\r\n"), std::string::npos);
    for (int i = 1; i < 1000; ++i) v.Inserta_Punt(Punto_M(i * 5.0, 0, 100, t0 + i), -1, false);
    ASSERT_TRUE(v.GravateAppendReduciendo(error, 10)) << error.c_str();
    const std::string texto = Contenido(f);
    EXPECT_EQ(texto.compare(0, primera.size(), primera), 0) << "the later call only appends";
    EXPECT_EQ(Puntos_Fichero(texto, "T  "), 1000);
    EXPECT_EQ(v.Puntos.Num_Elem(), 208);
    EXPECT_EQ(v.Puntos_Quitados, 792);
    EXPECT_EQ(v.Indice_Append1, 197);
    EXPECT_EQ(v.Indice_Append2, 197);
    TVolGPS r;
    ASSERT_TRUE(r.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, false, nullptr));
    EXPECT_EQ(r.Puntos.Num_Elem(), 1000);
    // With points dropped, every save appends; another format cannot take the track.
    EXPECT_FALSE(v.GravateComo(TStringNomFitx(Ruta("x.gpx").c_str()), error, nullptr, nullptr));
    EXPECT_EQ(std::string(error.c_str()).rfind("Error name in GravateAppendReduciendo ", 0), 0u);
    // Its copy for another file holds every point: those of the file, then those not written yet;
    // the log stays as it was.
    for (int i = 1000; i < 1005; ++i) v.Inserta_Punt(Punto_M(i * 5.0, 0, 100, t0 + i), -1, false);
    error = "";
    TVolGPS copia;
    ASSERT_TRUE(v.Copia_Log(copia, error)) << error.c_str();
    ASSERT_EQ(copia.Puntos.Num_Elem(), 1005);
    for (int i = 1; i < copia.Puntos.Num_Elem(); ++i)
        ASSERT_NEAR(copia.Puntos[i].tiempo - copia.Puntos[i - 1].tiempo, 1.0, 1e-3) << i;
    EXPECT_EQ(v.Puntos.Num_Elem(), 213);
    EXPECT_EQ(std::string(v.nombre.nom_total()), f);

    // No reduction: the limits move, nothing is dropped.
    Config_EscribeString("TiempoReal", "Track_Reduction", "0");
    TVolGPS c;
    c.nombre.Set_nom_total(Ruta("c.trk").c_str());
    for (int i = 0; i < 1000; ++i) c.Inserta_Punt(Punto_M(i * 5.0, 0, 100, t0 + i), -1, false);
    ASSERT_TRUE(c.GravateAppendReduciendo(error, 10));
    EXPECT_EQ(c.Puntos.Num_Elem(), 1000);
    EXPECT_EQ(c.Indice_Append1, 989);
    TVolGPS entera;
    ASSERT_TRUE(c.Copia_Log(entera, error));
    EXPECT_EQ(entera.Puntos.Num_Elem(), 1000);
}

TEST_F(TiempoTrack, SignedLogAppendedThreeTimesVerifies) {
    Pon_Clave_Prueba("614027395580193246");
    const std::string f = Ruta("log.igc");
    TVolGPS v;
    v.nombre.Set_nom_total(f.c_str());
    v.Inicia_Firma_IGC();
    const double t0 = 1678874400;
    DString error;
    int n = 0;
    for (int vez = 0; vez < 4; ++vez) {
        for (int i = 0; i < 20; ++i, ++n) v.Inserta_Punt(Punto_M(n * 5.0, 0, 100, t0 + n), -1, false);
        ASSERT_TRUE(v.GravateAppendReduciendo(error, 10)) << error.c_str();
    }
    const std::string texto = Contenido(f);
    EXPECT_EQ(Puntos_Fichero(texto, "B"), 80);
    EXPECT_EQ(Puntos_Fichero(texto, "GAA23DE96"), 1) << "each append rewrites the one record";
    TVolGPS r;
    ASSERT_TRUE(r.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, false, nullptr)) << error.c_str();
    EXPECT_EQ(r.Puntos.Num_Elem(), 80);
    EXPECT_EQ(r.Tipo_Firma(), 1) << "the appended log verifies";
}
