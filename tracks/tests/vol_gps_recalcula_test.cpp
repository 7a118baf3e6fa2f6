// The recalculation of a track, judged by GeographicLib's Planimeter and GeodSolve on the sphere
// of 6,371,000 m that the track's distances are measured on, and its cases.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>
#include <vector>

#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/bloqueo_elemento.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

std::string Lat_Lon(const TPuntVol& p) {
    char b[96];
    std::snprintf(b, sizeof b, "%.12f %.12f", p.coord.Lat_Grados(), p.coord.Lon_Grados());
    return b;
}

// Three segments of six points, every step moving (about 150 m in 10 s), heights changing.
void Tres_Segmentos(TVolGPS& v) {
    double t = 1.5e9;
    for (int s = 0; s < 3; ++s) {
        for (int k = 0; k < 6; ++k) {
            const double lat = 40.0 + 0.0013 * k + 0.01 * s;
            const double lon = 0.001 * k * (s + 1) + 0.02 * s;
            TPuntVol* p = new TPuntVol();
            TPuntoGrados g(lon, lat, 0);
            p->coord.Grados_a_Coord(g);
            p->coord.altura = static_cast<float>(200 + 7 * k * (s % 2 ? -1 : 1) + 30 * s);
            p->tiempo = t;
            t += 10;
            p->Set_Continua(k != 0);
            v.Inserta_Punt(p, -1, false);
        }
        t += 600;
    }
    v.Recalcula();
}

}  // namespace

using RecalculoTrack = TracksPrueba;

TEST_F(RecalculoTrack, LengthAgreesWithPlanimeter) {
    Exige_Herramienta("Planimeter");
    TVolGPS v;
    Tres_Segmentos(v);
    double suma = 0;
    for (int s = 0; s < 3; ++s) {
        std::string entrada;
        for (int k = 0; k < 6; ++k) entrada += Lat_Lon(v.Puntos[6 * s + k]) + "\n";
        const std::string f = Ruta("seg.txt");
        Escribe(f, entrada);
        int estado = -1;
        std::istringstream r(Ejecuta("Planimeter -e 6371000 0 -l < '" + f + "'", &estado));
        ASSERT_EQ(estado, 0);
        int n = 0;
        double largo = 0;
        r >> n >> largo;
        ASSERT_EQ(n, 6);
        suma += largo;
    }
    ASSERT_GT(suma, 1000);
    EXPECT_NEAR(v.Longitud_2D, suma, suma * 0.0005);
    // The two breaks are not steps: 15 steps of 10 s.
    EXPECT_NEAR(v.Intervalo_Medio, 10, 1e-6);
    EXPECT_NEAR(v.Paso_Medio, v.Longitud_2D / 15, 1e-3);
    EXPECT_GT(v.Longitud_3D, v.Longitud_2D);
}

TEST_F(RecalculoTrack, SpeedsAgreeWithGeodSolve) {
    Exige_Herramienta("GeodSolve");
    TVolGPS v;
    Tres_Segmentos(v);
    // Every step inside a segment, through GeodSolve, with the height difference.
    std::string entrada;
    std::vector<int> pasos;
    for (int i = 1; i < v.Puntos.Num_Elem(); ++i) {
        if (!v.Puntos[i].Continua()) continue;
        entrada += Lat_Lon(v.Puntos[i - 1]) + " " + Lat_Lon(v.Puntos[i]) + "\n";
        pasos.push_back(i);
    }
    const std::string f = Ruta("pasos.txt");
    Escribe(f, entrada);
    int estado = -1;
    std::istringstream r(Ejecuta("GeodSolve -i -e 6371000 0 < '" + f + "'", &estado));
    ASSERT_EQ(estado, 0);
    std::vector<double> d3(v.Puntos.Num_Elem(), 0);
    for (int i : pasos) {
        double azi1, azi2, s12;
        ASSERT_TRUE(static_cast<bool>(r >> azi1 >> azi2 >> s12));
        const double dz = static_cast<double>(v.Puntos[i].coord.altura) - v.Puntos[i - 1].coord.altura;
        d3[i] = std::sqrt(s12 * s12 + dz * dz);
    }
    int comprobados = 0;
    for (int i = 1; i + 1 < v.Puntos.Num_Elem(); ++i) {
        if (!v.Puntos[i].Continua() || !v.Puntos[i + 1].Continua()) continue;
        const double esperada = (d3[i] + d3[i + 1]) / 20;
        EXPECT_NEAR(v.Velocidad_Punto(i), esperada, esperada * 1e-4) << "point " << i;
        ++comprobados;
    }
    EXPECT_EQ(comprobados, 12);
}

TEST_F(RecalculoTrack, AreaAgreesWithPlanimeter) {
    Exige_Herramienta("Planimeter");
    // A closed loop of about 2 km: a square of 500 m sides, counter-clockwise.
    TVolGPS v;
    Llena(v, {Punto_M(0, 0), Punto_M(500, 0), Punto_M(500, 500), Punto_M(250, 520), Punto_M(0, 500)});
    std::string entrada;
    for (int i = 0; i < v.Puntos.Num_Elem(); ++i) entrada += Lat_Lon(v.Puntos[i]) + "\n";
    const std::string f = Ruta("lazo.txt");
    Escribe(f, entrada);
    int estado = -1;
    std::istringstream r(Ejecuta("Planimeter -e 6371000 0 < '" + f + "'", &estado));
    ASSERT_EQ(estado, 0);
    int n = 0;
    double perimetro = 0, area = 0;
    r >> n >> perimetro >> area;
    ASSERT_EQ(n, 5);
    ASSERT_GT(std::fabs(area), 200000);
    EXPECT_NEAR(std::fabs(v.Area()), std::fabs(area), std::fabs(area) * 0.002);
    // Counter-clockwise with the axes east and north is negative here.
    EXPECT_LT(v.Area(), 0);
}

TEST_F(RecalculoTrack, ABreakDropsExactlyItsStep) {
    auto construye = [](TVolGPS& v, bool corte) {
        for (int i = 0; i < 10; ++i) {
            TPuntVol* p = Punto_M(120.0 * i, 15.0 * (i % 3), 100, 1e9 + 10 * i);
            if (corte && i == 6) p->Set_Continua(false);
            v.Inserta_Punt(p, -1, false);
        }
        v.Recalcula();
    };
    TVolGPS entero, cortado;
    construye(entero, false);
    construye(cortado, true);
    const double paso = TPuntoCoord::Distancia(cortado.Puntos[5].coord, cortado.Puntos[6].coord, 1);
    EXPECT_NEAR(entero.Longitud_2D - cortado.Longitud_2D, paso, 0.01);
    // The distance along does not grow across the break.
    EXPECT_EQ(cortado.Puntos[6].distancia, cortado.Puntos[5].distancia);
}

TEST_F(RecalculoTrack, SegmentBitsAndRecords) {
    // No point joined to its predecessor: one line.
    TVolGPS v;
    for (int i = 0; i < 5; ++i) {
        TPuntVol* p = Punto_M(100.0 * i, 0);
        p->Set_Continua(false);
        v.Inserta_Punt(p, -1, false);
    }
    v.Recalcula();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(v.Puntos[i].Continua()) << i;
    EXPECT_NEAR(v.Longitud_2D, 400, 0.5);

    // Ten of ten points with segment records lose them; nine of ten keep them.
    for (int con : {10, 9}) {
        TVolGPS t;
        for (int i = 0; i < 10; ++i) {
            TPuntVol* p = Punto_M(100.0 * i, 0);
            if (i < con) p->CreateTramo()->nombre << "leg " << i;
            t.Inserta_Punt(p, -1, false);
        }
        t.Recalcula();
        int quedan = 0;
        for (int i = 0; i < 10; ++i) quedan += t.Puntos[i].tramo ? 1 : 0;
        EXPECT_EQ(quedan, con == 10 ? 0 : 9);
        EXPECT_EQ(t.Tiene_Nombres(), con == 9);
    }
}

TEST_F(RecalculoTrack, SlowStepsWithAndWithoutTimes) {
    // Three moving steps of 100 m, then creeping a metre in 1000 s, twice.
    for (bool con_tiempos : {true, false}) {
        TVolGPS v;
        const double e[] = {0, 100, 200, 300, 400, 401, 402};
        const double t[] = {0, 10, 20, 30, 40, 1040, 2040};
        for (int i = 0; i < 7; ++i) v.Inserta_Punt(Punto_M(e[i], 0, 100, con_tiempos ? 1e9 + t[i] : 0), -1, false);
        v.Recalcula();
        EXPECT_EQ(v.Sin_Tiempos(), !con_tiempos);
        // With times only the steps whose speed reaches "MinSpeed_Moving" count: the step into
        // point 4 has its neighbours 1010 s apart.
        EXPECT_NEAR(v.Longitud_2D, con_tiempos ? 300 : 402, 0.5) << con_tiempos;
        if (con_tiempos) {
            EXPECT_NEAR(v.Tiempo_Parado.segundos, 2010, 1e-6);
        }
    }
}

TEST_F(RecalculoTrack, DistancesFromTheFile) {
    TVolGPS v;
    v.Distancias_De_Fichero = 1;
    const float d[] = {0, 50, -1, 500};
    for (int i = 0; i < 4; ++i) {
        TPuntVol* p = Punto_M(100.0 * i, 0, 100, 1e9 + 10 * i);
        p->distancia = d[i];
        v.Inserta_Punt(p, -1, false);
    }
    v.Recalcula();
    EXPECT_EQ(v.Puntos[1].distancia, 50);
    EXPECT_NEAR(v.Puntos[2].distancia, 50 + 100, 0.05);
    EXPECT_EQ(v.Puntos[3].distancia, 500);
}

TEST_F(RecalculoTrack, LongTracksLeaveTheSecondPassToTheQuery) {
    TVolGPS v;
    for (int i = 0; i < 1500; ++i) {
        // Climbing 1 m every 10 m, with a stop of 100 s at point 700.
        const double t = 1e9 + 2.0 * i + (i > 700 ? 100 : 0);
        v.Inserta_Punt(Punto_M(10.0 * i, 0, static_cast<float>(i), t), -1, false);
    }
    v.Recalcula();
    EXPECT_EQ(v.Tiempo_Parado.segundos, 0);
    EXPECT_EQ(v.Energia, 0);
    EXPECT_EQ(v.Pendiente_Max, 0);
    EXPECT_EQ(v.Recalcular_En_Consulta, 1);
    EXPECT_GT(v.Longitud_2D, 14000);
    // A query of a derived field recalculates with the force flag.
    TValCampo r;
    TParamsRetValCampo p;
    ASSERT_TRUE(v.Retorna_Val_Campo_Punto(3, 10, r, p));
    EXPECT_EQ(v.Recalcular_En_Consulta, 0);
    EXPECT_NEAR(v.Tiempo_Parado.segundos, 104, 1e-6);
    EXPECT_GT(v.Energia, 0);
    EXPECT_GT(v.Energia_Subida, 0);
    EXPECT_NEAR(v.Pendiente_Max, 0.0995, 0.001);
}

TEST_F(RecalculoTrack, StartEndAndNoteWaypoints) {
    TVolGPS v;
    Llena(v, {Punto_M(0, 0, 10, 1e9), Punto_M(100, 0, 20, 1e9 + 10), Punto_M(200, 0, 30, 1e9 + 20),
              Punto_M(300, 0, 40, 1e9 + 30)});
    ASSERT_EQ(v.Num_Balizas(), 2);
    EXPECT_STREQ(v.GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "Vuelos 330");
    EXPECT_STREQ(v.GetBaliza(0)->GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), "waypoint");
    EXPECT_EQ(v.GetBaliza(0)->indice_track, 0);
    EXPECT_STREQ(v.GetBaliza(1)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "Vuelos 331");
    EXPECT_EQ(v.GetBaliza(1)->indice_track, 3);
    EXPECT_EQ(v.GetBaliza(1)->tiempo, 1e9 + 30);

    // A note names its waypoint; the first point with a note has no start waypoint.
    v.Puntos[0].Set_Nota("flag.bmp", "the bridge");
    v.Puntos[2].Set_Nota("x.bmp", "lunch");
    v.Puntos[2].contenedor->Anyade_Fichero("lunch.jpg", "", 2);
    v.Recalcula();
    ASSERT_EQ(v.Num_Balizas(), 3);
    EXPECT_STREQ(v.GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "the bridge");
    EXPECT_STREQ(v.GetBaliza(0)->GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), "flag.bmp");
    EXPECT_EQ(v.GetBaliza(0)->contenedor, nullptr);
    EXPECT_STREQ(v.GetBaliza(1)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "lunch");
    EXPECT_EQ(v.GetBaliza(1)->indice_track, 2);
    ASSERT_NE(v.GetBaliza(1)->contenedor, nullptr);
    EXPECT_EQ(v.GetBaliza(1)->contenedor->adjuntos.Num_Elem(), 2);
    EXPECT_STREQ(v.GetBaliza(2)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "Vuelos 331");
    // Distances between child waypoints run along the track.
    EXPECT_NEAR(v.Distancia_Entre_Balizas(0, 2), v.Puntos[3].distancia, 1e-3);
    EXPECT_EQ(v.Distancia_Entre_Balizas(0, 5), -1.0f);
    // Extents and the altitude range.
    EXPECT_EQ(v.Alt_Min, 10);
    EXPECT_EQ(v.Alt_Max, 40);
    EXPECT_TRUE(v.Tiene_Alturas());
    TRectCoord rect;
    EXPECT_TRUE(v.Incre_Extremos(rect));
    EXPECT_TRUE(rect.Contains(v.Puntos[2].coord));
}

namespace {
std::atomic<int> lineas_bloqueo{0};
void Cuenta_Lineas(const char*, bool) { lineas_bloqueo++; }
}  // namespace

TEST_F(RecalculoTrack, AppendingWhileOthersRecalculateQueryAndLocate) {
    lineas_bloqueo = 0;
    SetRegistraComun(Cuenta_Lineas);
    TVolGPS v;
    Llena(v, {Punto_M(0, 0, 0, 1e9), Punto_M(10, 0, 0, 1e9 + 1)});
    std::atomic<bool> fin{false};
    std::atomic<int> vueltas{0};
    std::thread registro([&] {
        for (int i = 2; i < 10002; ++i) {
            // Halfway, the intake waits for the readers' rounds, so that they overlap however fast
            // this machine appends.
            if (i == 5000)
                for (int espera = 0; vueltas < 3 && espera < 5000; ++espera)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            TThreadBlockElem bloqueo(&v, true, "MMap:Anyade-3");
            v.Inserta_Punt(Punto_M(10.0 * i, 0, static_cast<float>(i % 50), 1e9 + i), -1, true);
            if (i % 50 == 0) std::this_thread::yield();
        }
        fin = true;
    });
    while (!fin) {
        v.Recalcula();
        TValCampo r;
        TParamsRetValCampo p;
        v.Retorna_Val_Campo_Punto(3, 1 << 30, r, p);
        {
            TThreadBlockElem lectura(&v, false, "MMap:Localiza");
            float pos = -1, q = -1, d = -1;
            uint8_t f = 0;
            TPuntoCoord c;
            v.Localiza_Posicion(pos, q, v.Puntos[0].coord, f, c, 0, true, d, 7, -1, 0);
        }
        ++vueltas;
        // At a user interface's pace: the block polls, so a reader that never pauses would starve
        // the intake.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    registro.join();
    SetRegistraComun(nullptr);
    EXPECT_GE(vueltas.load(), 3);
    EXPECT_EQ(v.Num_Vertices(), 10002);
    EXPECT_EQ(lineas_bloqueo.load(), 0) << "a block timed out";
    v.Recalcula();
    EXPECT_NEAR(v.Longitud_2D, 10.0 * 10001, 2.0);
    EXPECT_EQ(v.Num_Balizas(), 2);
}
