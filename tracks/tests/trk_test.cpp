// TRK track text files: a written track reads back to the same file, the header lines and the
// point lines read as the format says, and damaged or odd lines are skipped or reported.
#include "elements/contenedor/contenedor.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

using TRK = TracksPrueba;

// The header every test file starts with.
const char* kCabecera = "G  WGS 84\r\nU  1\r\n";

std::string Punto_Linea(const char* resto) {
    return std::string(
               "T  A 41.50000000\xC2\xBAN 2.10000000\xC2\xBA"
               "E 15-MAR-23 10:00:00.000 ") +
           resto + "\r\n";
}

}  // namespace

TEST_F(TRK, WrittenTrackReadsBackAndWritesTheSameBytes) {
    TVolGPS v;
    v.Registrador_Id = "REC 1";
    v.Registrador_Extra = "extra text";
    v.Piloto = "Ana";
    v.Despegue = "Organya";
    v.Aterrizaje = "Coll de Nargo";
    v.Copiloto = "Bru";
    v.Polar = "sport.pol";
    v.Nombre_Corto = "morning";
    v.Id_Concurso = "C1";
    v.Clase_Concurso = "open";
    v.Id_Planeador = "EC-123";
    v.Tipo_Planeador = "Alpha";
    v.Id_Usuario = "u7";
    v.Descripcion = "line one\r\nline two";
    v.Color = TColorIG(10, 20, 30, 0);
    v.Grosor = 4;
    v.Grosor_Metros = 12.5f;
    v.Tipo_Linea = 2;
    v.Set_Diferencia_Horaria(TDifTemps(-7200));
    v.VZ_Min_Usuario = -3;
    v.VZ_Max_Usuario = 4;
    v.Entero_V_A = 7;
    v.Alt_Max_Usuario = 2500;
    v.Entero_V_B = 9;
    v.Alt_Min_Usuario = 300;
    v.Distancia_Usuario = 42000;
    v.Energia_Usuario = 1.5f;
    v.Distancias_De_Fichero = 1;
    v.Categorias.Elem(1)->valor = 5;
    TPuntVol* a = Punto(41.5, 2.1, 1234.5f, 1678874400.25);
    a->rumbo = 40;
    a->satelites = 8;
    TPuntVol* b = Punto(41.51, 2.11, -1500, 1678874410);
    b->Set_Continua(false);
    b->rumbo = 255;
    TDatosTramoTrack* t = b->CreateTramo();
    t->nombre = "second\r\nleg";
    t->color = TColorIG(200, 0, 0, 0);
    t->grosor = 3;
    TPuntVol* c = Punto(41.52, 2.12, 900, 1678874420);
    Llena(v, {a, b, c});

    DString error;
    const std::string f1 = Ruta("a.trk"), f2 = Ruta("b.trk");
    ASSERT_TRUE(v.GravateComo(TStringNomFitx(f1.c_str()), error, nullptr, nullptr)) << error.c_str();
    TVolGPS r;
    ASSERT_TRUE(r.LeeEx(TStringNomFitx(f1.c_str()), error, nullptr, false, nullptr)) << error.c_str();
    ASSERT_TRUE(r.GravateComo(TStringNomFitx(f2.c_str()), error, nullptr, nullptr)) << error.c_str();
    EXPECT_EQ(Contenido(f1), Contenido(f2));

    EXPECT_STREQ(r.Registrador_Extra.c_str(), "extra text");
    EXPECT_STREQ(r.Piloto.c_str(), "Ana");
    EXPECT_STREQ(r.Aterrizaje.c_str(), "Coll de Nargo");
    EXPECT_STREQ(r.Descripcion.c_str(), "line one\r\nline two");
    EXPECT_EQ(r.Color, TColorIG(10, 20, 30, 0));
    EXPECT_EQ(r.Grosor, 4);
    EXPECT_FLOAT_EQ(r.Grosor_Metros, 12.5f);
    EXPECT_EQ(r.Tipo_Linea, 2);
    EXPECT_EQ(r.Tiene_Diferencia_Horaria, 1);
    EXPECT_DOUBLE_EQ(r.Diferencia_Horaria.segundos, -7200);
    // The V line in the writer's order.
    EXPECT_EQ(r.Entero_V_A, 7);
    EXPECT_EQ(r.Alt_Max_Usuario, 2500);
    EXPECT_EQ(r.Entero_V_B, 9);
    EXPECT_EQ(r.Alt_Min_Usuario, 300);
    EXPECT_FLOAT_EQ(r.Distancia_Usuario, 42000);
    EXPECT_FLOAT_EQ(r.Energia_Usuario, 1.5f);
    EXPECT_EQ(r.Distancias_De_Fichero, 1);
    EXPECT_EQ(r.Categorias.Elem(1)->valor, 5);
    ASSERT_EQ(r.Puntos.Num_Elem(), 3);
    EXPECT_NEAR(r.Puntos[0].tiempo, 1678874400.25, 1e-3);
    EXPECT_EQ(r.Puntos[0].rumbo, 40);
    EXPECT_EQ(r.Puntos[0].satelites, 8);
    EXPECT_FLOAT_EQ(r.Puntos[0].coord.altura, 1234.5f);
    EXPECT_EQ(r.Puntos[0].coord, v.Puntos[0].coord);
    EXPECT_LT(r.Puntos[1].coord.altura, -1000);
    EXPECT_EQ(r.Puntos[1].rumbo, 255);
    EXPECT_FALSE(r.Puntos[1].Continua());
    ASSERT_NE(r.Puntos[1].tramo, nullptr);
    EXPECT_STREQ(r.Puntos[1].tramo->nombre.c_str(), "second  leg");
    EXPECT_EQ(r.Puntos[1].tramo->grosor, 3);
    EXPECT_TRUE(r.Puntos[2].Continua());
    const std::string texto = Contenido(f1);
    ASSERT_FALSE(texto.empty());
    EXPECT_NE(texto.find(" 80\r\n"), std::string::npos);  // course byte 40 is 80 degrees
    EXPECT_NE(texto.find(" -9999 0 0 0 0 -1000 -1 "), std::string::npos);
    EXPECT_NE(texto.find("Q  extra text\r\n"), std::string::npos);
    // A track without a date writes the format's empty date, which reads back as none.
    EXPECT_NE(texto.find("\r\nE 0|0|27-MAR-62 00:00:00|"), std::string::npos);
    EXPECT_EQ(texto.find("NUL"), std::string::npos);
    EXPECT_TRUE(r.Fecha_Texto.Es_Nulo());
}

TEST_F(TRK, PointLines) {
    struct {
        const char* resto;
        bool continua;
        float altura;
        int satelites;
        int rumbo;
    } casos[] = {
        {"N 100.0 0 0 0 0 -1000 -1 5 -1 91", false, 100.0f, 5, 45},  // 91 degrees reads as 90
        {"s 12.5 0 0 0 0 -1000 -1 7 -1 -1", true, 12.5f, 7, 255},
        {"", true, kSinAltitud, -1, 255},  // only six words: joined, no altitude
    };
    for (const auto& c : casos) {
        const std::string f = Ruta("p.trk");
        Escribe(f, std::string(kCabecera) + Punto_Linea(c.resto));
        TVolGPS v;
        DString error;
        ASSERT_TRUE(v.Abre_TRK(TStringNomFitx(f.c_str()), error, nullptr, false)) << c.resto;
        ASSERT_EQ(v.Puntos.Num_Elem(), 1) << c.resto;
        const TPuntVol& p = v.Puntos[0];
        EXPECT_EQ(p.Continua(), c.continua) << c.resto;
        EXPECT_FLOAT_EQ(p.coord.altura, c.altura) << c.resto;
        EXPECT_EQ(p.satelites, c.satelites) << c.resto;
        EXPECT_EQ(p.rumbo, c.rumbo) << c.resto;
        EXPECT_NEAR(p.coord.Lat_Grados(), 41.5, 1e-7);
        EXPECT_NEAR(p.tiempo, 1678874400.0, 1e-6);
    }
}

TEST_F(TRK, HeaderLinesAndOddFiles) {
    DString error;
    {
        // Without a U line the points are in system 0 (UTM); B lines, unknown letters and empty
        // lines are skipped; a "c" id the track lacks changes nothing; the last line has no end.
        const std::string f = Ruta("h.trk");
        Escribe(f,
                "B  UTF-8\r\nG  WGS 84\r\nX  what\r\n\r\nV  -2.5 3.7 1 2 3\r\nc 401:4 999:7 \r\n"
                "T  31T 400000.0 4600000.0 15-MAR-2023 10:00:00 N 10.0\r\n"
                "T  31T 400100.0 4600000.0 15-MAR-23 10:00:10 s 11.0");
        TVolGPS v;
        ASSERT_TRUE(v.Abre_TRK(TStringNomFitx(f.c_str()), error, nullptr, false)) << error.c_str();
        ASSERT_EQ(v.Puntos.Num_Elem(), 2);
        EXPECT_NEAR(v.Puntos[0].coord.Lat_Grados(), 41.5454, 1e-3);
        EXPECT_FLOAT_EQ(v.Puntos[1].coord.altura, 11.0f);
        EXPECT_FLOAT_EQ(v.VZ_Min_Usuario, -2.0f);
        EXPECT_FLOAT_EQ(v.VZ_Max_Usuario, 3.0f);
        EXPECT_EQ(v.Categorias.Elem(0)->valor, 4);
        EXPECT_EQ(v.Categorias.Num_Elem(), 3);
    }
    {
        // A huge point count reserves no more than the file can hold; a bad point line is reported
        // and reading goes on.
        const std::string f = Ruta("e.trk");
        Escribe(f, std::string(kCabecera) + "E 0|0|||0|2000000000\r\nT  A x y\r\n" + Punto_Linea("s 5.0"));
        TVolGPS v;
        error = "";
        ASSERT_TRUE(v.Abre_TRK(TStringNomFitx(f.c_str()), error, nullptr, false));
        EXPECT_STREQ(error.c_str(), "There are some aberrant points in this track");
        EXPECT_EQ(v.Puntos.Num_Elem(), 2);
        EXPECT_FLOAT_EQ(v.Puntos[1].coord.altura, 5.0f);
    }
    {
        // An E line after the points moves them to a larger block: the segment line that follows
        // still reaches the last point.
        const std::string f = Ruta("t.trk");
        Escribe(f, std::string(kCabecera) + Punto_Linea("s 5.0") + "E 0|0|||0|40\r\nt 255|late|2|0|1.0\r\n" +
                       std::string(200, ' ') + "\r\n");
        TVolGPS v;
        ASSERT_TRUE(v.Abre_TRK(TStringNomFitx(f.c_str()), error, nullptr, false));
        ASSERT_EQ(v.Puntos.Num_Elem(), 1);
        ASSERT_NE(v.Puntos[0].tramo, nullptr);
        EXPECT_STREQ(v.Puntos[0].tramo->nombre.c_str(), "late");
    }
    {
        // Header-only: four values end the reading; three are ignored and the file reads whole.
        const std::string f = Ruta("z.trk");
        Escribe(f, std::string(kCabecera) + "z  1.0,41.0,2.0\r\n" + Punto_Linea("s 5.0"));
        TVolGPS v;
        ASSERT_TRUE(v.Abre_TRK(TStringNomFitx(f.c_str()), error, nullptr, true));
        EXPECT_EQ(v.Puntos.Num_Elem(), 1);
        Escribe(f, std::string(kCabecera) + "z  1.0,41.0,2.0,42.0\r\n" + Punto_Linea("s 5.0"));
        TVolGPS w;
        ASSERT_TRUE(w.Abre_TRK(TStringNomFitx(f.c_str()), error, nullptr, true));
        EXPECT_EQ(w.Puntos.Num_Elem(), 0);
        EXPECT_TRUE(w.Rectangulo.valido);
    }
    {
        // A datum that is not in the list fails the read with its name.
        const std::string f = Ruta("d.trk");
        Escribe(f, "G  Nowhere 1900\r\nU  1\r\n" + Punto_Linea("s 5.0"));
        TVolGPS v;
        EXPECT_FALSE(v.Abre_TRK(TStringNomFitx(f.c_str()), error, nullptr, false));
        EXPECT_STREQ(error.c_str(), "DuvidAZI 56Nowhere 1900");
    }
}
