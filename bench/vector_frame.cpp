// Frames of Monaco, 800 x 480, flat, at a zoom of each of the map's three levels, from warm cells:
//  - the vector map painted on the RGB565 rasteriser, with road and POI names and without;
//  - mapnik rendering the same frame (agg, RGBA) from the GeoPackage ogr2ogr writes from the extract
//    at set-up, styled by bench/data/monaco_mapnik.xml (the layers and colours of data/maps/osm.clay).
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
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/mapa_vectorial_fast.h"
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

}  // namespace

BENCHMARK_MAIN();
