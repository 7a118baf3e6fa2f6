// A map view of 200 polylines of 1,000 to 30,000 points (plain lines, double line styles and areas
// with a hole) painted into an 800 x 480 RGB565 surface through the map drawing context, beside
// cairo drawing the same screen points on its 565 image surface (antialiasing off) in the same run.
// The lines' vertices lie 0.05 to 0.45 m apart, so that the painter's decimation comes into play.
// The polylines' projected-point caches are built before timing, as in a view that repaints; cairo
// is given the same decimated screen points ready made.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/proyeccion_handle.h"
#include "graphics/bitmaps/dib_ig.h"
#include "settings/config/config.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

constexpr int W = 800, H = 480;
constexpr double kX = 430000, kY = 4540000;
// One pixel per metre: the view is 800 x 480 m.
constexpr float kEscala = 1.0f;

struct TVista : IDC_QuorvGPS {};

// One polyline as cairo needs it: screen points already projected and thinned, one list per part,
// with the colours and the width copied from its style. Nothing of the map is consulted while
// cairo is timed.
struct TParteCairo {
    std::vector<std::vector<vector2D>> anillos;
    uint32_t linea = 0, relleno = 0;
    double ancho = 1;
    bool area = false, doble = false;
};

struct TEscena {
    std::string carpeta;
    TProyeccion utm;
    TDibIGrasterizable dib;
    std::unique_ptr<TVista> dc;
    std::vector<std::unique_ptr<TPolilineaCoords>> lineas;
    std::vector<TParteCairo> cairo;
    std::vector<uint16_t> superficie = std::vector<uint16_t>(W * H);

    TEscena() {
        char plantilla[] = "/tmp/quorv_bench_poli_XXXXXX";
        carpeta = mkdtemp(plantilla) ? plantilla : "/tmp";
        TStringNomFitx::Set_this_Path_Exe((carpeta + "/Zelnor").c_str());
        Crea_Config();
        Config()->Inicializa();
        DString error;
        ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error);
        utm.Set_Tipo(0);
        TPuntoCoord z;
        z.Grados_a_Coord(TPuntoGrados(2.0, 41.0));
        // The zone comes from a point at 2 degrees east, which lies in UTM zone 31. kX and kY are
        // metres in that zone, so it has to be set before Metros() converts anything.
        utm.Set_Zona_Punto(z);
        dib.Crea(W, H);
        dc = std::make_unique<TVista>();
        dc->BeginPaint(dib);
        dc->Set_Proyeccion(utm);
        dc->Set_Modo_3D(0);
        // With one pixel per metre, the view spans 400 m to each side of the centre and 240 m up
        // and down: x from 429,600 to 430,400 and y from 4,539,760 to 4,540,240.
        dc->Centra_En_Punto3D(vector3D(kX, kY, 0), nullptr, kEscala, nullptr);
        dc->Recalcula_Matrices();
        // The lines are built last, because this uses the view's projection and its matrices to
        // work out the screen points.
        Construye();
    }
    ~TEscena() {
        // The painting ends and the view goes before the bitmap it paints on, which is a member
        // and is destroyed after this body.
        dc->EndPaint();
        dc.reset();
        lineas.clear();
        Libera_Config();
        std::system(("rm -rf '" + carpeta + "'").c_str());
    }

    // The shapes are laid out in metres, but a polyline takes geographic coordinates. Proyecta()
    // later brings them back to metres in the polyline's cache.
    TPuntoCoord Metros(double x, double y) {
        TPuntoCoord c;
        utm.Proy_a_Coord(x, y, c);
        return c;
    }

    void Construye() {
        // The fixed seed gives the same lines in each run. All the draws share one sequence, so
        // adding or removing one changes every line that follows.
        std::mt19937 rnd(20261217);
        std::uniform_real_distribution<double> u(0, 1);
        // The caches are built for the projection of the view itself, the one in which the lines
        // are painted.
        const uint16_t id = static_cast<uint16_t>(dc->Id_Proyeccion());
        for (int k = 0; k < 200; ++k) {
            const int n = 1000 + static_cast<int>(u(rnd) * 29000);
            auto l = std::make_unique<TPolilineaCoords>();
            TEstiloPolilinea* e = l->Get_Estilo();
            e->Color_Linea = TColorIG(static_cast<uint32_t>(rnd() & 0xFFFFFF));
            e->Color_Relleno = TColorIG(static_cast<uint32_t>(rnd() & 0xFFFFFF));
            const int clase = k % 3;  // 0 line, 1 double line, 2 area with a hole
            std::vector<TPuntoCoord> v;
            if (clase == 2) {
                // An outer ring and a hole, as circles of n/2 points each.
                const double cx = kX + (u(rnd) - 0.5) * 700, cy = kY + (u(rnd) - 0.5) * 400;
                const double r = 20 + u(rnd) * 150;
                for (int ring = 0; ring < 2; ++ring) {
                    const int m = n / 2;
                    const double rr = ring == 0 ? r : r * 0.4;
                    for (int i = 0; i < m; ++i) {
                        // Dividing by m - 1 makes the last point complete the turn and fall on the
                        // first one.
                        const double a = 2 * M_PI * i / (m - 1);
                        v.push_back(Metros(cx + rr * std::cos(a) * (1 + 0.05 * std::sin(7 * a)), cy + rr * std::sin(a)));
                    }
                    // The last point is replaced with a copy of the ring's first, so that rounding
                    // leaves no gap. For the second of two rings of 500 points, v holds 1000 and
                    // the copied index is 500.
                    v.back() = v[v.size() - static_cast<size_t>(m)];
                }
                l->Tipo_Polilinea = POLI_AREA;
                e->Estilo_Relleno = 0;
                e->Ancho_Pluma = 1;
            } else {
                double x = kX + (u(rnd) - 0.5) * 700, y = kY + (u(rnd) - 0.5) * 400, rumbo = u(rnd) * 2 * M_PI;
                // The line is a walk with a fixed step, 0.05 to 0.45 m, whose heading turns by at
                // most 0.15 radians at each point. The heading is measured from the y axis, hence
                // the sine for x and the cosine for y.
                const double paso = 0.05 + u(rnd) * 0.4;
                for (int i = 0; i < n; ++i) {
                    rumbo += (u(rnd) - 0.5) * 0.3;
                    x += paso * std::sin(rumbo);
                    y += paso * std::cos(rumbo);
                    // Kept inside the view.
                    if (x < kX - 390 || x > kX + 390) rumbo = -rumbo;
                    // Taking pi minus the heading reverses the cosine and keeps the sine, so the
                    // walk turns back in y alone; the negated heading above does the same for x.
                    // The limits lie 10 m inside the edges of the view.
                    if (y < kY - 230 || y > kY + 230) rumbo = M_PI - rumbo;
                    v.push_back(Metros(x, y));
                }
                e->Ancho_Pluma = clase == 0 ? 2 + k % 3 : 5;
                // Pen style 6 is the double line; the copy for cairo below recognises it by this
                // number.
                e->Estilo_Pluma = clase == 0 ? 0 : 6;
            }
            l->Set_Puntos(v.data(), static_cast<int>(v.size()));
            if (clase == 2) l->TeModifique(nullptr);
            l->Proyecta(id, false);
            lineas.push_back(std::move(l));
        }
        // One paint fixes each polyline's point step; cairo gets the same screen points.
        for (auto& l : lineas) {
            l->Pinta_Polilinea(*dc, 0, nullptr, true);
            TParteCairo p;
            const TEstiloPolilinea* e = l->Estilo_Propio();
            p.linea = e->Color_Linea.Palabra();
            p.relleno = e->Color_Relleno.Palabra();
            p.area = l->Tipo_Polilinea == POLI_AREA;
            p.doble = e->Estilo_Pluma == 6;
            p.ancho = e->Ancho_Pluma;
            // The step comes from the paint just done, so it has to be read after it. The minimum
            // of 1 keeps the loop over the points moving. Areas give all their vertices.
            const int paso = p.area ? 1 : std::max(1, l->Ultimo_Paso());
            std::vector<int> partes;
            // A polyline with parts lists the size of each, and their points follow one another in
            // one array. Without parts, the whole line counts as one.
            if (l->Partes())
                for (int32_t t : l->Partes()->Tamanyos) partes.push_back(t);
            else
                partes.push_back(l->Num_Puntos());
            int inicio = 0;
            for (int t : partes) {
                std::vector<vector2D> anillo;
                auto pon = [&](int i) {
                    vector2D c, s;
                    l->Get_Punto_2D(i, c, true);
                    dc->Proy_a_Pantalla(vector3D(c.x, c.y, 0), s);
                    anillo.push_back(s);
                };
                // The last point of the part is left to the next line, so that it is present
                // whatever the step. Ten points with a step of 4 give 0, 4, 8 and then 9.
                for (int i = inicio; i < inicio + t - 1; i += paso) pon(i);
                pon(inicio + t - 1);
                p.anillos.push_back(std::move(anillo));
                inicio += t;
            }
            cairo.push_back(std::move(p));
        }
    }
};

TEscena& Escena() {
    static TEscena e;
    return e;
}

void Quorv_Pinta_Vista(benchmark::State& st) {
    TEscena& e = Escena();
    for (auto _ : st) {
        // The clearing is timed, as is the white paint that starts each cairo pass.
        e.dc->Clear(TColorIG(0xFFFFFFu));
        for (auto& l : e.lineas) l->Pinta_Polilinea(*e.dc, 0, nullptr, true);
        benchmark::DoNotOptimize(e.dib.GetBits());
    }
    if (getenv("GP_BMP")) e.dib.SaveFile_BMP("/tmp/gp_vista.bmp", nullptr);
}

void Color(cairo_t* cr, uint32_t c) {
    // The lowest byte is red and the third one blue. 0x3366CC gives red 204 / 255 = 0.8, green 0.4
    // and blue 0.2.
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

void Cairo_Pinta_Vista(benchmark::State& st) {
    TEscena& e = Escena();
    // Cairo draws directly into the scene's buffer, which has to outlive the surface. A row takes
    // W * 2 = 1600 bytes, a multiple of 4 as cairo requires.
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(e.superficie.data()),
                                                             CAIRO_FORMAT_RGB16_565, W, H, W * 2);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // With the even-odd rule the inner ring of an area stays empty whichever way the two rings
    // run.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // This only adds a ring to the current path, and drawing is left to the caller. It reads a[0],
    // so a ring needs at least one point, which the closing point added in Construye() ensures.
    auto camino = [&](const std::vector<vector2D>& a, bool cierra) {
        cairo_move_to(cr, a[0].x, a[0].y);
        for (size_t k = 1; k < a.size(); ++k) cairo_line_to(cr, a[k].x, a[k].y);
        if (cierra) cairo_close_path(cr);
    };
    for (auto _ : st) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (const TParteCairo& p : e.cairo) {
            if (p.area) {
                // Both rings have to be in the path before the fill, or the hole would be painted
                // over. The fill keeps the path for the outline, and the stroke then clears it for
                // the next polyline.
                for (const auto& a : p.anillos) camino(a, true);
                Color(cr, p.relleno);
                cairo_fill_preserve(cr);
                Color(cr, p.linea);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                continue;
            }
            for (const auto& a : p.anillos) camino(a, false);
            Color(cr, p.linea);
            cairo_set_line_width(cr, p.ancho);
            if (p.doble) {
                // The double style: the wide line, then the narrower one of the second colour inside.
                cairo_stroke_preserve(cr);
                Color(cr, p.relleno);
                // Half the width leaves the first colour visible on both sides: a line of 5 gets a
                // core of 2.5.
                cairo_set_line_width(cr, p.ancho / 2);
            }
            cairo_stroke(cr);
        }
        // Flushing completes any pending drawing, so that the buffer holds the whole frame within
        // the measured time.
        cairo_surface_flush(s);
        benchmark::DoNotOptimize(e.superficie.data());
    }
    if (getenv("GP_BMP")) cairo_surface_write_to_png(s, "/tmp/gp_cairo.png");
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

}  // namespace

BENCHMARK(Quorv_Pinta_Vista)->Unit(benchmark::kMillisecond);
BENCHMARK(Cairo_Pinta_Vista)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
