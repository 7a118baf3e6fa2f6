// The map view's frames of the demo drive, painted by the headless map page: the demo world where
// nothing is drawn over it, the track in its colour, the mobile on the anchor, the view following
// the mobile by its displacement, and pictures that pngcheck accepts.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/movil/movil_moving_map.h"
#include "maps/conjunto/tests/prueba_conjunto.h"
#include "viewer/visor/tests/prueba_visor.h"

namespace {

constexpr int W = 800, H = 480;

// A 565 pixel widened to 0x00RRGGBB by bit replication.
uint32_t Ancho(uint16_t v) {
    const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}
// A 0x00RRGGBB colour through 565, as the frame holds it.
uint32_t Cuantiza(uint32_t rgb) {
    const uint16_t v =
        static_cast<uint16_t>((((rgb >> 16) & 0xf8) << 8) | (((rgb >> 8) & 0xfc) << 3) | ((rgb & 0xff) >> 3));
    return Ancho(v);
}

double Distancia_Segmento(double px, double py, const TPointIG& a, const TPointIG& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
    double t = l > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / l : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

struct Frame {
    std::vector<uint16_t> px;
    TPuntoCoord movil;
    uint16_t operator()(int x, int y) const { return px[static_cast<size_t>(y) * W + x]; }
};

// Mean absolute difference of frame b against frame a shifted by (sx, sy), over the rows and
// columns away from the edges and from the box around the anchor.
double Diferencia(const Frame& a, const Frame& b, int sx, int sy, const TPointIG& ancla) {
    double suma = 0;
    int n = 0;
    for (int y = 40; y < H - 40; y += 2) {
        for (int x = 40; x < W - 40; x += 2) {
            if (std::abs(x - ancla.x) < 60 && std::abs(y - ancla.y) < 60) continue;
            const uint32_t p = Ancho(b(x, y)), q = Ancho(a(x + sx, y + sy));
            for (int s : {0, 8, 16}) suma += std::abs(int((p >> s) & 0xff) - int((q >> s) & 0xff));
            ++n;
        }
    }
    return n ? suma / n : 1e9;
}

}  // namespace

TEST_F(VisorTest, TheDemoDriveFramesShowTheWorldTheTrackAndTheMobile) {
    for (const char* f : {"demo_detail.rmap", "demo_drive.gpx"})
        ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo(f).c_str()), 0, "", true, -1), nullptr) << f;
    // The opening flies the camera to the drive; the moving map follows the mobile once it lands.
    uint8_t repinta = 0;
    for (int i = 0; i < 400 && visor_->Transicion.En_Marcha; ++i) {
        host_->Avanza_Reloj(20);
        visor_->Paso_Animacion_Visor(20, repinta);
    }
    ASSERT_EQ(visor_->Transicion.En_Marcha, 0);
    IDC_ZazadoROR& dc = visor_->Dc_Pocket;
    ASSERT_NE(dc.Get_Proyeccion(), nullptr);
    // Three fixes: the drive's first four seconds, the intake completing each second's fix when the
    // next second's sentences come.
    const std::string nmea = carpeta_ + "/tres.nmea";
    {
        std::ifstream in(Demo("demo_drive.nmea"));
        std::ofstream out(nmea);
        std::string l;
        for (int i = 0; i < 8 && std::getline(in, l); ++i) out << l << "\r\n";
    }
    std::vector<Frame> frames;
    DString error;
    ASSERT_TRUE(host_->Reproduce_NMEA(
        nmea,
        [&](int n) {
            Frame f;
            f.px.resize(static_cast<size_t>(W) * H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) f.px[static_cast<size_t>(y) * W + x] = host_->Pixel(x, y);
            if (TDatosMovilMovingMap* m = hub_->fleet.Movil_Actual()) m->Ultimo(f.movil, 0, true);
            frames.push_back(f);
            DString e;
            EXPECT_TRUE(host_->Guarda_PNG(carpeta_ + "/frame" + std::to_string(n) + ".png", e)) << e.c_str();
        },
        error))
        << error.c_str();
    ASSERT_EQ(frames.size(), 4u);
    frames.erase(frames.begin());
    for (const Frame& f : frames) ASSERT_TRUE(f.movil.Rellenado());
    // North-up.
    EXPECT_FLOAT_EQ(dc.Get_Rotacion(), 0.0f);
    const Frame& ultimo = frames.back();

    // The mobile sits on the anchor the map page gave.
    const TPointIG ancla = visor_->Pos_Movil_Pantalla[0];
    TPointIG pm;
    ASSERT_TRUE(dc.Coord_a_Pixel(ultimo.movil, pm));
    EXPECT_LE(std::abs(pm.x - ancla.x), 1);
    EXPECT_LE(std::abs(pm.y - ancla.y), 1);

    // What is drawn over the map: the tracks, the waypoints and the mobile.
    std::vector<std::vector<TPointIG>> lineas;
    TVolGPS* track = nullptr;
    for (int i = 0; i < hub_->tracks.Num_Vuelos(); ++i) {
        TVolGPS* t = hub_->tracks.Vuelo(i);
        std::vector<TPointIG> l;
        for (int j = 0; j < t->Puntos.Num_Elem(); ++j) {
            TPointIG p;
            if (dc.Coord_a_Pixel(t->Puntos[j].coord, p)) l.push_back(p);
        }
        lineas.push_back(l);
        if (t != hub_->fleet.Movil_Actual()->trackLog) track = t;
    }
    ASSERT_NE(track, nullptr);
    // The drive's five waypoints annotate the track: they are drawn at its noted points.
    std::vector<TPointIG> balizas;
    for (int j = 0; j < track->Puntos.Num_Elem(); ++j) {
        TPointIG p;
        if (track->Puntos[j].Tiene_Nota() && dc.Coord_a_Pixel(track->Puntos[j].coord, p))
            balizas.push_back(p);
    }
    ASSERT_EQ(balizas.size(), 5u);
    auto lejos = [&](double x, double y, double d_linea, double d_baliza, double d_movil) {
        for (const auto& l : lineas)
            for (size_t k = 1; k < l.size(); ++k)
                if (Distancia_Segmento(x, y, l[k - 1], l[k]) < d_linea) return false;
        for (const TPointIG& b : balizas)
            if (std::hypot(x - b.x, y - (b.y - 12)) < d_baliza) return false;
        return std::hypot(x - pm.x, y - pm.y) >= d_movil;
    };

    // Off the overlays each pixel is the demo world's colour at its coordinate, through 565.
    int probados = 0;
    for (int y = 7; y < H; y += 23) {
        for (int x = 5; x < W; x += 19) {
            if (!lejos(x, y, 12, 40, 40)) continue;
            TPuntoCoord c;
            if (!dc.Pixel_a_Coord(TPointIG(x, y), c)) continue;
            if (!Uniforme_Demo(c.Lon_Grados(), c.Lat_Grados())) continue;
            ++probados;
            EXPECT_LE(
                Diferencia_Color(Ancho(ultimo(x, y)), Cuantiza(Color_Demo(c.Lon_Grados(), c.Lat_Grados()))),
                8)
                << "pixel " << x << " " << y;
        }
    }
    EXPECT_GT(probados, 100);

    // A point of the track in the middle of the view, away from the waypoints and the mobile, is in
    // the track's colour.
    const uint32_t bgr = track->Color.Palabra();
    const uint32_t color_track = ((bgr & 0xff) << 16) | (bgr & 0xff00) | ((bgr >> 16) & 0xff);
    int puntos_track = 0;
    for (int j = 0; j < track->Puntos.Num_Elem(); ++j) {
        TPointIG p;
        if (!dc.Coord_a_Pixel(track->Puntos[j].coord, p)) continue;
        if (p.x < 100 || p.x >= W - 100 || p.y < 60 || p.y >= H - 60) continue;
        if (std::hypot(p.x - pm.x, p.y - pm.y) < 60) continue;
        bool cerca = false;
        for (const TPointIG& b : balizas) cerca |= std::hypot(p.x - b.x, p.y - (b.y - 12)) < 40;
        if (cerca) continue;
        ++puntos_track;
        EXPECT_LE(Diferencia_Color(Ancho(ultimo(p.x, p.y)), Cuantiza(color_track)), 8)
            << "track point " << j << " at " << p.x << " " << p.y;
    }
    EXPECT_GT(puntos_track, 3);

    // The second frame is the first moved by the mobile's displacement times the view's scale.
    vector3D a, b;
    ASSERT_TRUE(dc.Coord_a_Proy(frames[0].movil, a));
    ASSERT_TRUE(dc.Coord_a_Proy(frames[1].movil, b));
    const double s = dc.Get_Escala();
    const double ex = (b.x - a.x) * s, ey = -(b.y - a.y) * s;
    ASSERT_GT(std::hypot(ex, ey), 2.0) << "the mobile did not move";
    ASSERT_LT(std::hypot(ex, ey), 40.0) << ex << " " << ey;
    const int r = static_cast<int>(std::ceil(std::max(std::fabs(ex), std::fabs(ey)))) + 4;
    int mejor_x = 0, mejor_y = 0;
    double mejor = 1e18;
    for (int sy = -r; sy <= r; ++sy) {
        for (int sx = -r; sx <= r; ++sx) {
            const double d = Diferencia(frames[0], frames[1], sx, sy, ancla);
            if (d < mejor) {
                mejor = d;
                mejor_x = sx;
                mejor_y = sy;
            }
        }
    }
    EXPECT_LE(std::fabs(mejor_x - ex), 1.0) << mejor_x << " " << ex;
    EXPECT_LE(std::fabs(mejor_y - ey), 1.0) << mejor_y << " " << ey;
    EXPECT_LT(mejor, Diferencia(frames[0], frames[1], 0, 0, ancla));

    // The pictures pass pngcheck (the test fails without it).
    for (int n = 1; n <= 4; ++n) {
        const std::string orden =
            "pngcheck -q '" + carpeta_ + "/frame" + std::to_string(n) + ".png' > /dev/null";
        EXPECT_EQ(std::system(orden.c_str()), 0) << orden;
    }
}
