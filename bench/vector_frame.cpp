// Frames of Monaco, 800 x 480, flat, at a zoom of each of the map's three levels, from warm cells:
//  - the vector map painted on the RGB565 rasteriser, with road and POI names and without;
//  - mapnik rendering the same frame (agg, RGBA) from the GeoPackage ogr2ogr writes from the extract
//    at set-up, styled by bench/data/monaco_mapnik.xml (the layers and colours of data/maps/osm.clay,
//    road widths in pixels as ours); both frames of each zoom are written side by side, ours on the
//    left, to vector_frame_zZ.png in the folder QUORV_BENCH_PNG names (else the current one);
//  - the 3D view from the port, tilted, with the raised buildings and the sea, through OpenGL on
//    Mesa's software renderer (headless, each frame read back).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <mapnik/agg_renderer.hpp>
#include <mapnik/datasource_cache.hpp>
#include <mapnik/font_engine_freetype.hpp>
#include <mapnik/image.hpp>
#include <mapnik/image_util.hpp>
#include <mapnik/load_map.hpp>
#include <mapnik/map.hpp>

#include "base/base_inicio.h"
#include "base/files/zip_kvx.h"
#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/proyeccion_handle.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/opengl/textura_ig.h"
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "platform/draw/superficie.h"
#include "platform/files.h"
#include "viewer/view/idc_quorvgps.h"
#include "viewer/view/opciones_repinta.h"

namespace {

const std::string kMapa = QUORV_DIST "/maps/demo/monaco.mpvf";
const std::string kExtracto = QUORV_SOURCE "/data/osm/monaco.osm.pbf";
const std::string kEstilo = QUORV_SOURCE "/bench/data/monaco_mapnik.xml";
constexpr int kW = 800, kH = 480;
constexpr double kLon = 7.4230, kLat = 43.7370;
// Pixels per metre of a zoom on levels 0, 1 and 2.
constexpr float kZoom[3] = {1.0f, 0.2f, 0.03f};

std::string Temporal() {
    static std::string t = [] {
        std::string d = "/tmp/bench_vector_frame_" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    return t;
}

struct TNuestro {
    TMapaVectorialFast mapa{nullptr};
    TProyeccion utm;
    TDibIGrasterizable frame;
    bool ok = false;
};

TNuestro& Nuestro() {
    static TNuestro n;
    static bool hecho = [] {
        Base_Inicia();
        plat::Set_Carpeta_Programa(QUORV_DIST);
        DString e;
        ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", e);
        Instala_Backend_Zip();
        Crea_DibCache();
        Crea_Cache_MPVF();
        TPolilineaCoords borde;
        n.ok = n.mapa.Lee_MPVF(TStringNomFitx(kMapa.c_str()), e, false, borde, nullptr) &&
               n.utm.String_a_Proyeccion("0,UTM,32,N,", e) && n.frame.Crea(kW, kH);
        return true;
    }();
    (void)hecho;
    return n;
}

// One frame of ours: the view placed as the render command places it, cleared, painted.
int Pinta_Nuestro(TNuestro& n, float ppm) {
    IDC_QuorvGPS v;
    v.BeginPaint(n.frame);
    v.Set_Proyeccion(n.utm);
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(kLon, kLat));
    const TOpcionesRepinta o(0, 0, 1);
    v.Centra_En_Coord_Pixel(c, nullptr, ppm, &o);
    v.Recalcula_Matrices();
    v.SetBrush(TColorIG(0xFFFFFFu));
    v.Rectangle(TRectIG(0, 0, kW, kH));
    int32_t s = -1;
    const bool ok = n.mapa.Dibuja(v, s);
    v.EndPaint();
    return ok ? -s - 1 : -1;
}

void BM_Vector_Frame(benchmark::State& st) {
    TNuestro& n = Nuestro();
    if (!n.ok) {
        st.SkipWithError("the demo map cannot be read");
        return;
    }
    const int z = static_cast<int>(st.range(0));
    const bool nombres = st.range(1) != 0;
    Config_EscribeBool("Mapa", "DrawStreetNames", nombres);
    Config_EscribeBool("Mapa", "DrawStreetArrows", nombres);
    Config_EscribeBool("Balizas", "Mostrar_Nombres", nombres);
    // Warm: the cells of the frame are read and decoded before the timing.
    const int nivel = Pinta_Nuestro(n, kZoom[z]);
    for (auto _ : st) benchmark::DoNotOptimize(Pinta_Nuestro(n, kZoom[z]));
    st.counters["level"] = nivel;
    st.counters["cells_cached"] = Cache_MPVF()->Num_Celdas();
    st.counters["fps"] = benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
    st.SetLabel(nombres ? "labels on" : "labels off");
}
BENCHMARK(BM_Vector_Frame)->ArgsProduct({{0, 1, 2}, {1, 0}})->Unit(benchmark::kMillisecond);

// ---- mapnik ----------------------------------------------------------------------------------------

struct TMapnik {
    std::unique_ptr<mapnik::Map> mapa;
    std::string error;
};

std::string Ejecuta(const std::string& orden) {
    std::string s;
    FILE* p = popen((orden + " 2>&1").c_str(), "r");
    if (!p) return "cannot run " + orden;
    char b[512];
    size_t k;
    while ((k = fread(b, 1, sizeof b, p)) > 0) s.append(b, k);
    return pclose(p) == 0 ? std::string() : s;
}

TMapnik& Mapnik() {
    static TMapnik m;
    static bool hecho = [] {
        const std::string gpkg = Temporal() + "/monaco.gpkg";
        const std::string base = "ogr2ogr -f GPKG -t_srs EPSG:32632 ";
        std::string e = Ejecuta(base + "-nln multipolygons -select building,landuse,natural,leisure '" + gpkg + "' '" +
                                kExtracto + "' multipolygons");
        if (e.empty())
            e = Ejecuta(base + "-update -nln lines -select highway,name '" + gpkg + "' '" + kExtracto + "' lines");
        if (!e.empty()) {
            m.error = "ogr2ogr: " + e;
            return true;
        }
        std::filesystem::copy_file(kEstilo, Temporal() + "/monaco_mapnik.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        try {
            mapnik::datasource_cache::instance().register_datasources(MAPNIK_PLUGINS);
            mapnik::freetype_engine::register_fonts("/usr/share/fonts/truetype/dejavu", true);
            m.mapa = std::make_unique<mapnik::Map>(kW, kH);
            mapnik::load_map(*m.mapa, Temporal() + "/monaco_mapnik.xml", true, Temporal() + "/");
        } catch (const std::exception& x) {
            m.error = std::string("mapnik: ") + x.what();
            m.mapa.reset();
        }
        return true;
    }();
    (void)hecho;
    return m;
}

// Our frame and mapnik's of one zoom side by side, ours on the left, for a look.
void Escribe_Pareja(TNuestro& n, TMapnik& m, float ppm, int zoom) {
    Pinta_Nuestro(n, ppm);
    mapnik::image_rgba8 suyo(kW, kH);
    mapnik::agg_renderer<mapnik::image_rgba8> r(*m.mapa, suyo);
    r.apply();
    mapnik::image_rgba8 pareja(2 * kW, kH);
    for (int y = 0; y < kH; ++y) {
        const int fila = n.frame.Height() < 0 ? y : n.frame.AHeight() - 1 - y;
        for (int x = 0; x < kW; ++x) {
            TColorIG c;
            c.Lee16bits_565(static_cast<uint16_t>(n.frame.GetPixelIndex(x, fila)));
            pareja(unsigned(x), unsigned(y)) =
                uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16 | 0xFF000000u;
            pareja(unsigned(kW + x), unsigned(y)) = suyo(unsigned(x), unsigned(y));
        }
    }
    const char* d = std::getenv("QUORV_BENCH_PNG");
    const std::string f = std::string(d && *d ? d : ".") + "/vector_frame_z" + std::to_string(zoom) + ".png";
    mapnik::save_to_file(pareja, f, "png");
}

void BM_Mapnik_Frame(benchmark::State& st) {
    TMapnik& m = Mapnik();
    TNuestro& n = Nuestro();
    if (!m.mapa || !n.ok) {
        st.SkipWithError(m.error.empty() ? "no frame" : m.error.c_str());
        return;
    }
    const float ppm = kZoom[st.range(0)];
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(kLon, kLat));
    vector2D centro;
    n.utm.Coord_a_Proy(c, centro, ListaDatums().Busca_Datum("WGS 84"));
    const double hw = kW / 2.0 / ppm, hh = kH / 2.0 / ppm;
    m.mapa->zoom_to_box(mapnik::box2d<double>(centro.x - hw, centro.y - hh, centro.x + hw, centro.y + hh));
    mapnik::image_rgba8 imagen(kW, kH);
    try {
        Escribe_Pareja(n, m, ppm, int(st.range(0)));
        for (auto _ : st) {
            mapnik::agg_renderer<mapnik::image_rgba8> r(*m.mapa, imagen);
            r.apply();
            benchmark::DoNotOptimize(imagen.data());
        }
    } catch (const std::exception& x) {
        st.SkipWithError(x.what());
        return;
    }
    st.counters["fps"] = benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
    st.SetLabel("labels on");
}
BENCHMARK(BM_Mapnik_Frame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// ---- the 3D view -------------------------------------------------------------------------------

// The middle of Port Hercule.
constexpr double kLonPuerto = 7.4253, kLatPuerto = 43.7347;

struct TVista3D {
    IDC_QuorvGPS v;
    bool ok = false;
    std::string error;
};

// Places the view over the port, looking north, tilted in the 3D view.
bool Mira_Puerto(TNuestro& n, IDC_QuorvGPS& v, int modo) {
    v.Set_Proyeccion(n.utm);
    v.Set_Modo_3D(modo);
    v.Inclinacion = modo ? 0.55f : 0.0f;
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(kLonPuerto, kLatPuerto));
    const TOpcionesRepinta o(0, 0, 1);
    return v.Centra_En_Coord_Pixel(c, nullptr, 1.0f, &o) && v.Recalcula_Matrices() &&
           v.Calcula_Zona_Visible();
}

// One 3D frame: the surface cleared, the map drawn through OpenGL and read back; the primitives
// drawn, -1 on failure.
int Pinta_3D(TNuestro& n, IDC_QuorvGPS& v) {
    if (!v.BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 2, true)) return -1;
    DString e;
    if (!v.BeginOpenGL("", e) || !Mira_Puerto(n, v, 2)) return -1;
    v.gl_activo = true;
    v.Clear(TColorIG(0xEBE8E0u));
    v.Inicia_3D_GL(0, false);
    v.Primitivas_3D_Dibujadas = 0;
    int32_t s = -1;
    const bool ok = n.mapa.Dibuja(v, s);
    const int primitivas = v.Primitivas_3D_Dibujadas;
    v.Fin_3D_GL();
    v.EndPaintDBuffer(nullptr);
    return ok ? primitivas : -1;
}

void BM_Vector_Frame_3D(benchmark::State& st) {
    TNuestro& n = Nuestro();
    if (!n.ok) {
        st.SkipWithError("the demo map cannot be read");
        return;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("EGL_PLATFORM", "surfaceless", 0);
    Config_EscribeBool("Mapa", "DrawStreetNames", true);
    Config_EscribeBool("Mapa", "DrawStreetArrows", true);
    OpenGL_Inicia();
    {
        IDC_QuorvGPS v;
        v.view_ancho = kW;
        v.view_alto = kH;
        // The cells are read by a plan-view paint: their raised buildings give the map its 3D content.
        if (!v.BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 2, true) || !Mira_Puerto(n, v, 0)) {
            st.SkipWithError("no view");
        } else {
            int32_t s = -1;
            n.mapa.Dibuja(v, s);
            v.EndPaintDBuffer(nullptr);
            const int primitivas = Pinta_3D(n, v);
            if (primitivas <= 0) {
                st.SkipWithError("the 3D view draws nothing (no OpenGL?)");
            } else {
                for (auto _ : st) benchmark::DoNotOptimize(Pinta_3D(n, v));
                st.counters["primitives"] = primitivas;
                st.counters["fps"] = benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
                st.SetLabel("llvmpipe, labels on");
            }
        }
        v.Cerrar();
    }
    OpenGL_Libera();
    Reinicia_Estado_Texturas_GL();
}
BENCHMARK(BM_Vector_Frame_3D)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
