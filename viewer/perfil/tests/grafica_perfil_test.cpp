// The altitude profile drawn into a 300 x 60 RGB565 bitmap: the altitude band and the nice steps,
// the time steps, the compact and label-less sizes, the grid lines, the curve and its fill at
// chosen columns, a time window, points without altitude and one picture judged by pngcheck.
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "base/tests/orden_prueba.h"
#include "elements/elementos_inicio.h"
#include "graphics/graficos_inicio.h"
#include "graphics/dc/imagen_ig.h"
#include "graphics/pictures/png_escritura.h"
#include "platform/draw/objetos.h"
#include "platform/registro.h"
#include "settings/config/config.h"
#include "settings/units/unidades.h"
#include "tracks/punt_vol.h"
#include "tracks/tracks_inicio.h"
#include "tracks/vol_gps.h"
#include "viewer/perfil/grafica_perfil.h"

namespace {

const TColorIG kTexto(0, 0, 0), kEje(0, 0, 255), kRejilla(0, 200, 0), kRelleno(255, 255, 0),
    kFondo(255, 255, 255), kLinea(120, 60, 0);
const TColorIG kCurva(204, 0, 0);
constexpr double kInicio = 1700000000.0;  // 2023-11-14 22:13:20 UTC

uint32_t Q(const TColorIG& c) {
    return c.Palabra() & 0xF8FCF8u;
}

class GraficaPerfil : public ::testing::Test {
  protected:
    void SetUp() override {
        char plantilla[] = "/tmp/quorv_perfil_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
        TStringNomFitx::Set_this_Path_Exe((dir_ + "/Zelnor").c_str());
        plat::Registro_Set_Fichero((dir_ + "/registry.dat").c_str());
        Crea_Config();
        Config()->Inicializa();
        Crea_Unidades();
        Elementos_Inicia();
        Tracks_Inicia();
        Graficos_Inicia();
    }
    void TearDown() override {
        Graficos_Libera();
        Tracks_Libera();
        Elementos_Libera();
        Libera_Unidades();
        Libera_Config();
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    // A track northwards from 41.4 N, one point per altitude, 'paso' metres and seconds apart.
    void Track(const std::vector<float>& altitudes, double paso_m = 10, double paso_s = 10) {
        for (size_t i = 0; i < altitudes.size(); ++i) {
            auto* p = new TPuntVol();
            p->coord.Grados_a_Coord(TPuntoGrados(2.5, 41.4 + i * paso_m / 111200.0));
            p->coord.altura = altitudes[i];
            p->tiempo = kInicio + static_cast<double>(i) * paso_s;
            track_.Inserta_Punt(p, -1, false);
        }
        track_.Recalcula();
    }
    // Draws the graph into a fresh w x h bitmap on a white background.
    void Dibuja(TGraficaPerfil& g, int w, int h) {
        ASSERT_TRUE(dib_.Crea(w, h));
        IDCgraficas& dc = g.IDC_Grafica;
        dc.BeginPaint(dib_);
        dc.Ancho = w;
        dc.Alto = h;
        dc.SetPen(kFondo, 1, plat::PS_SOLID);
        dc.SetBrush(kFondo);
        dc.Rectangle(TRectIG(0, 0, w, h));
        dc.SetFont("Arial", -10, 0, 0, 0, 400, false, false, 0);
        TPointIG fin;
        g.Pinta(fin, kTexto, kEje, kRejilla, kRelleno, kFondo, kLinea);
    }
    void Termina(TGraficaPerfil& g) { g.IDC_Grafica.EndPaint(); }
    TColorIG Px(TGraficaPerfil& g, int x, int y) { return g.IDC_Grafica.GetPixel(TPointIG(x, y)); }
    // Pixels of a colour in a rectangle.
    int Cuenta(TGraficaPerfil& g, const TRectIG& r, const TColorIG& c) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (Q(Px(g, x, y)) == Q(c)) ++n;
        return n;
    }
    // Pixels that are neither background nor any colour the graph was given except the text's.
    int Texto(TGraficaPerfil& g, const TRectIG& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const TColorIG c = Px(g, x, y);
                if (c.Red() + c.Green() + c.Blue() < 200 && Q(c) != Q(kLinea)) ++n;
            }
        return n;
    }

    std::string dir_;
    TVolGPS track_;
    TDibIGrasterizable dib_;
};

TEST(PerfilEscalas, AltitudeBandsNiceStepsAndTimeSteps) {
    struct {
        double minimo, maximo;
        float eje_min, eje_max;
    } bandas[] = {{123, 870, 100, 900}, {-20, 150, -100, 200}, {300, 900, 300, 1000}, {0, 0, 0, 100}};
    for (const auto& b : bandas) {
        TVisualizacionY y;
        y.Calcula_Limites(b.minimo, b.maximo);
        EXPECT_FLOAT_EQ(y.Minimo, b.eje_min) << b.minimo << ".." << b.maximo;
        EXPECT_FLOAT_EQ(y.Maximo, b.eje_max) << b.minimo << ".." << b.maximo;
        EXPECT_FLOAT_EQ(y.Offset, b.eje_max - b.eje_min);
        // The band's base holds the minimum, its top the maximum.
        EXPECT_DOUBLE_EQ(y.Y_De(y.Minimo), y.Offset);
        EXPECT_DOUBLE_EQ(y.Y_De(y.Maximo), 0);
    }
    struct {
        double x, paso;
    } bonitos[] = {{37, 50}, {0.4, 1}, {1000, 1000}, {1001.5, 2000}, {150, 200}, {4.2, 5}, {7, 10}};
    for (const auto& b : bonitos) EXPECT_DOUBLE_EQ(Paso_Bonito(b.x), b.paso) << b.x;
    struct {
        double bruto, paso, mayor;
    } tiempos[] = {{0.5, 1, 60},       {540, 600, 3600}, {599, 600, 3600},
                   {600, 1800, 86400}, {5000, 86400, 0}, {40 * 86400.0, 365 * 86400.0, 0}};
    for (const auto& t : tiempos) {
        const TPasoTiempo p = Paso_Tiempo(t.bruto);
        EXPECT_DOUBLE_EQ(p.paso, t.paso) << t.bruto;
        EXPECT_DOUBLE_EQ(p.mayor, t.mayor) << t.bruto;
    }
}

TEST_F(GraficaPerfil, CurveFillAxesAndGridOnTheDistanceAxis) {
    // 123 m rising to 870 m and back over 60 points, 10 m apart.
    std::vector<float> alt;
    for (int i = 0; i < 60; ++i) alt.push_back(123.0f + (i < 30 ? i : 59 - i) * (747.0f / 29));
    Track(alt, 100);
    TGraficaPerfil g(&track_);
    EXPECT_EQ(g.Tipo_X, 1);  // the setting's default -1 became distance, and is stored
    EXPECT_EQ(Config_LeeInt("Graficas", "ParamX_Graficas", -1), 1);
    Dibuja(g, 300, 60);
    EXPECT_FLOAT_EQ(g.Eje_Y->Minimo, 100);
    EXPECT_FLOAT_EQ(g.Eje_Y->Maximo, 900);

    // The curve and its fill: at a chosen point the rows above the curve are background, the rows
    // between it and the band's base are fill.
    const int base = static_cast<int>(g.Fila_De_Y(100));
    for (int i : {10, 29, 45}) {
        const int x = static_cast<int>(g.Columna_De_X(track_.Distancia_Vertice(i)));
        const int fila = static_cast<int>(g.Fila_De_Y(alt[static_cast<size_t>(i)]));
        EXPECT_EQ(Q(Px(g, x, fila - 3)), Q(kFondo)) << i;
        EXPECT_GT(Cuenta(g, TRectIG(x, fila + 2, x + 1, base - 1), kRelleno), (base - fila - 3) / 2) << i;
        EXPECT_EQ(Q(Px(g, x, fila + 2)), Q(kRelleno)) << i;
        // The curve in red over the fill, within a pixel.
        EXPECT_GT(Cuenta(g, TRectIG(x - 1, fila - 1, x + 2, fila + 2), kCurva), 0) << i;
    }
    // The axis at the labels' column, with a grid line at 500 m only.
    const int eje = static_cast<int>(g.Eje_Y->Columna_Etiquetas);
    EXPECT_EQ(Q(Px(g, eje, static_cast<int>(g.Fila_De_Y(300)))), Q(kEje));
    const int derecha = static_cast<int>(g.Columna_De_X(track_.Distancia_Vertice(59))) - 2;
    const int f500 = static_cast<int>(g.Fila_De_Y(500));
    EXPECT_EQ(Q(Px(g, eje + 2, f500)), Q(kRejilla));
    EXPECT_EQ(Q(Px(g, derecha, f500)), Q(kRejilla));
    for (double v : {100.0, 200.0, 400.0, 600.0, 900.0})
        EXPECT_EQ(Cuenta(g,
                         TRectIG(eje + 1, static_cast<int>(g.Fila_De_Y(v)), derecha,
                                 static_cast<int>(g.Fila_De_Y(v)) + 1),
                         kRejilla),
                  0)
            << v;
    // Labels left of the axis and under the X axis at this height.
    EXPECT_GT(Texto(g, TRectIG(0, 0, eje - 6, 60)), 5);
    EXPECT_GT(Texto(g, TRectIG(eje + 4, base + 3, 300, 60)), 5);

    const std::string png = dir_ + "/perfil.png";
    DString error;
    ASSERT_TRUE(Guarda_PNG(dib_, png.c_str(), &error)) << error.c_str();
    int estado = -1;
    const std::string out = Ejecuta_Orden("pngcheck '" + png + "' 2>&1", &estado);
    ASSERT_NE(out.find("OK"), std::string::npos) << "pngcheck is missing or failed: " << out;
    EXPECT_EQ(estado, 0) << out;
    // The picture holds the colours drawn: a fill pixel read back by python's zlib is yellow.
    {
        const int x = static_cast<int>(g.Columna_De_X(track_.Distancia_Vertice(29)));
        const int y = static_cast<int>(g.Fila_De_Y(450));
        const std::string py =
            "python3 -c \"import zlib,struct,sys\n"
            "d=open(sys.argv[1],'rb').read();i=8;z=b''\n"
            "while i<len(d):\n"
            " n=struct.unpack('>I',d[i:i+4])[0];t=d[i+4:i+8]\n"
            " if t==b'IDAT': z+=d[i+8:i+8+n]\n"
            " i+=12+n\n"
            "r=zlib.decompress(z);w=300;x=int(sys.argv[2]);y=int(sys.argv[3]);p=[]\n"
            "for k in range(y+1):\n"
            " f=r[k*(w*3+1)];l=bytearray(r[k*(w*3+1)+1:(k+1)*(w*3+1)])\n"
            " for j in range(len(l)):\n"
            "  a=l[j-3] if j>=3 else 0;b=p[j] if p else 0;c=p[j-3] if p and j>=3 else 0\n"
            "  q=a+b-c;v=[a,b,(a+b)//2,min((a,b,c),key=lambda e:(abs(q-e),[a,b,c].index(e)))]\n"
            "  l[j]=(l[j]+(v[f-1] if f else 0))&255\n"
            " p=l\n"
            "print(*p[x*3:x*3+3])\" '" +
            png + "' " + std::to_string(x) + " " + std::to_string(y) + " 2>&1";
        int e = -1;
        const std::string rgb = Ejecuta_Orden(py, &e);
        ASSERT_EQ(e, 0) << "python3 is missing or failed: " << rgb;
        int r = -1, gr = -1, b = -1;
        ASSERT_EQ(std::sscanf(rgb.c_str(), "%d %d %d", &r, &gr, &b), 3) << rgb;
        EXPECT_GT(r, 240);
        EXPECT_GT(gr, 240);
        EXPECT_LT(b, 10);
    }
    Termina(g);
}

TEST_F(GraficaPerfil, NamedPointLabelsNeverOverlap) {
    std::vector<float> alt;
    for (int i = 0; i < 80; ++i) alt.push_back(300.0f);
    Track(alt, 100);
    for (int i = 0; i < 80; ++i) track_.Puntos[i].CreateTramo()->nombre = "Pk";
    TGraficaPerfil g(&track_);
    Dibuja(g, 300, 60);
    const int ancho = g.IDC_Grafica.GetTextExtent("Pk", -1, 0).width;
    // The joining lines run down from the label row in the line colour: one column per label.
    const int fila = 1 + g.IDC_Grafica.Alto_Texto + 2;
    std::vector<int> columnas;
    for (int x = 0; x < 300; ++x)
        if (Q(Px(g, x, fila)) == Q(kLinea)) columnas.push_back(x);
    ASSERT_GE(columnas.size(), 3u);
    EXPECT_LT(columnas.size(), 40u);
    // Each label (3 px right of its line) ends before the next line; the last point's label is
    // right-aligned at its own line and clear of the one before it.
    for (size_t k = 0; k + 2 < columnas.size(); ++k) EXPECT_GT(columnas[k + 1], columnas[k] + 3 + ancho) << k;
    const size_t u = columnas.size() - 1;
    EXPECT_NEAR(columnas[u], g.Columna_De_X(track_.Distancia_Vertice(79)), 1);
    EXPECT_LT(columnas[u - 1] + 3 + ancho, columnas[u] - 3 - ancho);
    Termina(g);
}

TEST_F(GraficaPerfil, SmallGraphsDropLabelsAndCompactOnesTheAxes) {
    Track({150, 400, 650, 420, 160});
    {
        TGraficaPerfil g(&track_);
        Dibuja(g, 200, 40);  // 40 rows, not wide enough to be compact: axes but no labels
        const int eje = static_cast<int>(g.Eje_Y->Columna_Etiquetas);
        EXPECT_EQ(Q(Px(g, eje, static_cast<int>(g.Fila_De_Y(400)))), Q(kEje));
        EXPECT_EQ(Texto(g, TRectIG(0, 0, eje - 3, 40)), 0);
        EXPECT_EQ(Texto(g, TRectIG(0, static_cast<int>(g.Fila_De_Y(100)) + 3, 200, 40)), 0);
        Termina(g);
    }
    {
        TGraficaPerfil g(&track_);
        Dibuja(g, 300, 44);  // compact: the curve only
        EXPECT_EQ(Cuenta(g, TRectIG(0, 0, 300, 44), kEje), 0);
        EXPECT_EQ(Cuenta(g, TRectIG(0, 0, 300, 44), kRejilla), 0);
        EXPECT_GT(Cuenta(g, TRectIG(0, 0, 300, 44), kRelleno), 100);
        Termina(g);
    }
}

TEST_F(GraficaPerfil, FortyFiveMinutesOnTheTimeAxisTickEveryTenMinutes) {
    Config_EscribeInt("Graficas", "ParamX_Graficas", 0);
    // 46 points a minute apart: 45 minutes from 22:13:20 UTC.
    std::vector<float> alt(46, 300.0f);
    Track(alt, 10, 60);
    TGraficaPerfil g(&track_);
    ASSERT_EQ(g.Tipo_X, 0);
    // 160 pixels of axis: 300 - 140 of margins and labels is not known in advance, so size the
    // bitmap for it from the first layout.
    Dibuja(g, 300, 60);
    const int largo0 = static_cast<int>(g.Columna_De_X(2700) - g.Columna_De_X(0));
    Termina(g);
    TGraficaPerfil h(&track_);
    Dibuja(h, 300 - (largo0 - 160), 60);
    const int largo = static_cast<int>(h.Columna_De_X(2700) - h.Columna_De_X(0));
    ASSERT_NEAR(largo, 160, 2);
    // Ticks two pixels under the axis at the whole ten minutes of local time, none elsewhere.
    TTempsUTC u0;
    TTempsLocal l0;
    track_.Tiempo_UTC_Vertice(u0, 0);
    track_.Tiempo_Local_Vertice(l0, 0);
    const double desfase = l0.Segundos1970() - u0.Segundos1970();
    const int fila = static_cast<int>(h.Fila_De_Y(h.Eje_Y->Minimo)) + 1;
    const int eje = static_cast<int>(h.Eje_Y->Columna_Etiquetas);
    std::vector<int> esperadas;
    for (int s = 0; s < 2700; ++s)
        if (static_cast<long long>(kInicio + s + desfase) % 600 == 0)
            esperadas.push_back(static_cast<int>(h.Columna_De_X(s)));
    ASSERT_EQ(esperadas.size(), 4u);  // 22:20 to 22:50 when local time is UTC
    int ticks = 0;
    for (int x = eje + 2; x < h.IDC_Grafica.Ancho; ++x) {
        if (Q(Px(h, x, fila)) != Q(kEje)) continue;
        ++ticks;
        bool cerca = false;
        for (int e : esperadas) cerca = cerca || std::abs(e - x) <= 1;
        EXPECT_TRUE(cerca) << x;
    }
    EXPECT_EQ(ticks, 4);
    Termina(h);
}

TEST_F(GraficaPerfil, ATimeWindowDrawsItsPartOnTheWholeAxis) {
    Config_EscribeInt("Graficas", "ParamX_Graficas", 0);
    std::vector<float> alt;
    for (int i = 0; i < 100; ++i) alt.push_back(200.0f + 5.0f * i);
    Track(alt, 10, 10);
    const double ventana[2] = {kInicio + 500, kInicio + 700};
    TGraficaPerfil g(&track_);
    g.Ventana = ventana;
    Dibuja(g, 300, 60);
    EXPECT_FLOAT_EQ(g.Eje_X.Extension_X, 990);                // the time axis spans the whole track
    const int fila = static_cast<int>(g.Fila_De_Y(200)) - 2;  // just above the band's base
    EXPECT_EQ(Q(Px(g, static_cast<int>(g.Columna_De_X(600)), fila)), Q(kRelleno));
    EXPECT_EQ(Q(Px(g, static_cast<int>(g.Columna_De_X(300)), fila)), Q(kFondo));
    EXPECT_EQ(Q(Px(g, static_cast<int>(g.Columna_De_X(900)), fila)), Q(kFondo));
    Termina(g);
}

TEST_F(GraficaPerfil, PointsWithoutAltitudeAreLeftOutAndAnEmptyElementDrawsNothing) {
    Track({200, 200, kSinAltitud, kSinAltitud, 200, 200});
    TGraficaPerfil g(&track_);
    Dibuja(g, 300, 60);
    // Nothing dips to the band's base where the altitudes are missing: the fill stays level.
    EXPECT_FLOAT_EQ(g.Eje_Y->Minimo, 200);
    const int x = static_cast<int>(g.Columna_De_X(track_.Distancia_Vertice(2)));
    const int fila = static_cast<int>(g.Fila_De_Y(200));
    EXPECT_EQ(Q(Px(g, x, fila - 3)), Q(kFondo));
    Termina(g);

    TVolGPS vacio;
    TGraficaPerfil e(&vacio);
    Dibuja(e, 300, 60);
    EXPECT_EQ(Cuenta(e, TRectIG(0, 0, 300, 60), kFondo), 300 * 60);
    Termina(e);
}

}  // namespace
