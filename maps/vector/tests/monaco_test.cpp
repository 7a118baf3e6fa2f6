// Monaco end to end: frames of "quorv map render" and of the painter beside GDAL's rasterisation of
// the extract (ogr2ogr reads it, gdal_rasterize burns it on the same frame and projection), the
// attribution, road names, and "quorv map near" along named highways; and a hand-written hairpin's
// name against its golden.
// A missing GDAL fails these tests.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "elements/capas/capa_polilineas.h"
#include "elements/geocode/geocode.h"
#include "geodesy/proyeccion_handle.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/icons/dib_cache.h"
#include "base/files/zip_kvx.h"
#include "maps/vector/etiquetas_vect.h"
#include "maps/vector/tests/prueba_vector.h"
#include "ui/harness/golden.h"
#include "viewer/view/idc_quorvgps.h"
#include "viewer/view/opciones_repinta.h"

namespace {

const std::string kQuorv = QUORV_DIST "/quorv";
const std::string kMonaco = QUORV_DIST "/maps/demo/monaco.mpvf";
const std::string kExtracto = QUORV_SOURCE "/data/osm/monaco.osm.pbf";
constexpr int kW = 800, kH = 480;
constexpr double kLon = 7.4230, kLat = 43.7370;

// RGB of a binary PPM.
bool Lee_PPM(const std::string& f, std::vector<uint8_t>& rgb, int& w, int& h) {
    std::ifstream i(f, std::ios::binary);
    std::string magia;
    int maximo = 0;
    if (!(i >> magia >> w >> h >> maximo) || magia != "P6") return false;
    i.get();
    rgb.resize(size_t(w) * h * 3);
    return bool(i.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size())));
}

// The RGB565 of an RGB triple, as the frame stores it.
uint16_t A565(const uint8_t* p) { return uint16_t(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3)); }

// The frame of the render command: UTM 32 north (the zone of the centre), centred at the pixel
// the view centres on; the projected box of the client rectangle.
struct TMarco {
    double x0, y0, x1, y1;
};

TMarco Marco(float ppm) {
    TProyeccion p;
    DString e;
    EXPECT_TRUE(p.String_a_Proyeccion("0,UTM,32,N,", e));
    TDibIGrasterizable frame;
    EXPECT_TRUE(frame.Crea(kW, kH));
    IDC_QuorvGPS v;
    v.BeginPaint(frame);
    v.Set_Proyeccion(p);
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(kLon, kLat));
    const TOpcionesRepinta o(0, 0, 1);
    EXPECT_TRUE(v.Centra_En_Coord_Pixel(c, nullptr, ppm, &o));
    EXPECT_TRUE(v.Recalcula_Matrices());
    vector2D a, b;
    EXPECT_TRUE(v.Pantalla_a_Proy(vector2D::XY(0, kH), a));
    EXPECT_TRUE(v.Pantalla_a_Proy(vector2D::XY(kW, 0), b));
    v.EndPaint();
    return {a.x, a.y, b.x, b.y};
}

// The extract's features of an OSM layer matching the filter, burned (1) on the frame.
std::vector<uint8_t> Rasteriza(const std::string& capa, const std::string& filtro, const TMarco& m,
                               const std::string& nombre) {
    const std::string gpkg = Carpeta_Vector() + "/" + nombre + ".gpkg", bin = Carpeta_Vector() + "/" + nombre + ".bin";
    int estado = -1;
    std::remove(gpkg.c_str());
    std::string s = Ejecuta("ogr2ogr -f GPKG -t_srs EPSG:32632 -where \"" + filtro + "\" -nln f '" + gpkg + "' '" +
                                kExtracto + "' " + capa,
                            "", &estado);
    EXPECT_EQ(estado, 0) << s;
    char te[200];
    std::snprintf(te, sizeof te, "-te %.3f %.3f %.3f %.3f -ts %d %d", m.x0, m.y0, m.x1, m.y1, kW, kH);
    s = Ejecuta("gdal_rasterize -q -burn 1 -ot Byte -of ENVI " + std::string(te) + " -l f '" + gpkg + "' '" + bin + "'",
                "", &estado);
    EXPECT_EQ(estado, 0) << s;
    std::vector<uint8_t> r(size_t(kW) * kH, 0);
    std::ifstream i(bin, std::ios::binary);
    EXPECT_TRUE(bool(i.read(reinterpret_cast<char*>(r.data()), std::streamsize(r.size())))) << bin;
    return r;
}

// Highway values of the tag table kept at a level (0 the finest).
std::string Filtro_Carreteras(int nivel) {
    static const std::pair<const char*, int> t[] = {
        {"motorway", 2}, {"motorway_link", 2}, {"trunk", 2},     {"trunk_link", 2},    {"primary", 2},
        {"primary_link", 2}, {"secondary", 1}, {"secondary_link", 1}, {"tertiary", 1}, {"tertiary_link", 1},
        {"residential", 0}, {"unclassified", 0}, {"living_street", 0}, {"pedestrian", 0}, {"service", 0},
        {"track", 0},      {"footway", 0},   {"path", 0},       {"cycleway", 0},     {"bridleway", 0},
        {"steps", 0}};
    std::string s = "highway IN (";
    bool primero = true;
    for (const auto& [v, n] : t)
        if (n >= nivel) {
            s += std::string(primero ? "" : ",") + "'" + v + "'";
            primero = false;
        }
    return s + ")";
}

// The extract's features of an OSM layer matching the filter, as GDAL reads them in the frame's
// projection: a point's position, or a line's two ends.
std::vector<std::pair<double, double>> Puntos_GDAL(const std::string& capa, const std::string& filtro,
                                                   const std::string& nombre) {
    const std::string donde = Carpeta_Vector() + "/" + nombre + ".where", csv = Carpeta_Vector() + "/" + nombre + ".csv";
    std::ofstream(donde) << filtro;
    std::remove(csv.c_str());
    int estado = -1;
    const std::string s = Ejecuta("ogr2ogr -f CSV -lco GEOMETRY=AS_WKT -t_srs EPSG:32632 -where '@" + donde +
                                      "' -select name '" + csv + "' '" + kExtracto + "' " + capa,
                                  "", &estado);
    EXPECT_EQ(estado, 0) << s;
    std::vector<std::pair<double, double>> r;
    std::ifstream in(csv);
    std::string linea;
    std::getline(in, linea);
    while (std::getline(in, linea)) {
        const size_t a = linea.find('('), b = linea.find(')');
        if (a == std::string::npos || b == std::string::npos) continue;
        std::vector<std::pair<double, double>> v;
        std::stringstream ss(linea.substr(a + 1, b - a - 1));
        for (std::string pt; std::getline(ss, pt, ',');) {
            double x, y;
            if (std::sscanf(pt.c_str(), "%lf %lf", &x, &y) == 2) v.push_back({x, y});
        }
        if (v.empty()) continue;
        r.push_back(v.front());
        if (v.size() > 1) r.push_back(v.back());
    }
    return r;
}

// Where the extract's areas of those amenity values carry their point: GDAL's centroid and its
// point on the surface of each (the writer takes the centroid, or a point inside where that falls
// outside).
std::vector<std::pair<double, double>> Puntos_Areas_GDAL(const std::string& valores, const std::string& nombre) {
    const std::string csv = Carpeta_Vector() + "/" + nombre + "_areas.csv";
    std::vector<std::pair<double, double>> r;
    for (const char* f : {"ST_Centroid", "ST_PointOnSurface"}) {
        std::remove(csv.c_str());
        int estado = -1;
        const std::string s = Ejecuta("ogr2ogr -f CSV -lco GEOMETRY=AS_WKT -t_srs EPSG:32632 -dialect SQLite -sql "
                                      "\"SELECT " + std::string(f) + "(geometry) AS geometry FROM multipolygons WHERE "
                                      "amenity IN (" + valores + ")\" '" + csv + "' '" + kExtracto + "'",
                                      "", &estado);
        EXPECT_EQ(estado, 0) << s;
        std::ifstream in(csv);
        std::string linea;
        std::getline(in, linea);
        while (std::getline(in, linea)) {
            double x, y;
            const size_t a = linea.find('(');
            if (a != std::string::npos && std::sscanf(linea.c_str() + a + 1, "%lf %lf", &x, &y) == 2) r.push_back({x, y});
        }
    }
    return r;
}

// The extract's tunnels of the drawn layers.
const char* const kTuneles = "(highway IS NOT NULL OR railway IN ('rail','light_rail','subway','tram','narrow_gauge') "
                             "OR waterway IN ('river','canal','stream','ditch','drain')) AND other_tags LIKE "
                             "'%\"tunnel\"=>%' AND other_tags NOT LIKE '%\"tunnel\"=>\"no\"%'";

class Monaco : public VectorPrueba {
  protected:
    void SetUp() override {
        VectorPrueba::SetUp();
        plat::Set_Carpeta_Programa(QUORV_DIST);
        Instala_Backend_Zip();
        Crea_DibCache();
    }
    // The icon cache holds the program folder's symbols; left behind, the next suite's frames would
    // draw icons its own folder does not have.
    void TearDown() override {
        Libera_DibCache();
        VectorPrueba::TearDown();
    }
    // What the label font writes over a frame at a zoom, in pixels per metre.
    static std::string Etiquetas(float ppm);
    // The line colours of the road layers.
    static std::set<uint16_t> Colores_Carreteras() {
        TMapaVectorialFast v(nullptr);
        DString error;
        TPolilineaCoords borde;
        EXPECT_TRUE(v.Lee_MPVF(TStringNomFitx(kMonaco.c_str()), error, false, borde, nullptr)) << error.c_str();
        std::set<uint16_t> r;
        for (int id = 100; id <= 108; ++id)
            if (TCapaPolilineas* c = v.Capas_Mapa()->Busca_Capa_Id(id)) r.insert(c->dia.Color_Linea.Col16bits());
        return r;
    }
};

TEST_F(Monaco, RoadColourLiesAlongTheExtractsHighways) {
    const std::set<uint16_t> carreteras = Colores_Carreteras();
    ASSERT_FALSE(carreteras.empty());
    struct Zoom {
        float ppm;
        int nivel;
    };
    for (const Zoom z : {Zoom{1.0f, 0}, Zoom{0.2f, 1}, Zoom{0.03f, 2}}) {
        SCOPED_TRACE(z.ppm);
        const std::string ppm = Carpeta_Vector() + "/monaco.ppm";
        int estado = -1;
        char orden[400];
        std::snprintf(orden, sizeof orden, "%s map render --maps '%s' --center %.4f,%.4f --ppm %g --size %dx%d '%s'",
                      kQuorv.c_str(), kMonaco.c_str(), kLon, kLat, double(z.ppm), kW, kH, ppm.c_str());
        const std::string s = Ejecuta(orden, "", &estado);
        ASSERT_EQ(estado, 0) << s;
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        ASSERT_TRUE(Lee_PPM(ppm, rgb, w, h));
        ASSERT_EQ(w, kW);
        const std::vector<uint8_t> gdal = Rasteriza("lines", Filtro_Carreteras(z.nivel), Marco(z.ppm), "carreteras");
        // Tunnels are drawn in the tunnel style, not in their road's colour.
        const std::vector<uint8_t> abiertas = Rasteriza(
            "lines",
            Filtro_Carreteras(z.nivel) + " AND (other_tags IS NULL OR other_tags NOT LIKE '%\\\"tunnel\\\"=>%' OR "
                                         "other_tags LIKE '%\\\"tunnel\\\"=>\\\"no\\\"%')",
            Marco(z.ppm), "abiertas");
        const auto carretera = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int X = x + dx, Y = y + dy;
                    if (X >= 0 && Y >= 0 && X < kW && Y < kH &&
                        carreteras.count(A565(&rgb[(size_t(Y) * kW + X) * 3])))
                        return true;
                }
            return false;
        };
        // Nor is a road under a tunnel mouth's icon.
        const TMarco m = Marco(z.ppm);
        std::vector<uint8_t> bocas(size_t(kW) * kH, 0);
        for (const auto& [X, Y] : Puntos_GDAL("lines", kTuneles, "tuneles")) {
            const int bx = int(std::lround((X - m.x0) / (m.x1 - m.x0) * kW));
            const int by = int(std::lround((m.y1 - Y) / (m.y1 - m.y0) * kH));
            for (int y = std::max(0, by - 9); y <= std::min(kH - 1, by + 9); ++y)
                for (int x = std::max(0, bx - 9); x <= std::min(kW - 1, bx + 9); ++x) bocas[size_t(y) * kW + x] = 1;
        }
        int quemados = 0, cubiertos = 0;
        for (int y = 1; y < kH - 1; ++y)
            for (int x = 1; x < kW - 1; ++x)
                if (abiertas[size_t(y) * kW + x] && !bocas[size_t(y) * kW + x]) {
                    ++quemados;
                    if (carretera(x, y)) ++cubiertos;
                }
        ASSERT_GT(quemados, 300);
        // Names, icons and the roads crossing over one another cover the rest.
        EXPECT_GT(double(cubiertos) / quemados, 0.95) << cubiertos << " of " << quemados;
        // And our road colour stands where GDAL has a road, within the widest road's half-width.
        const int r = std::max(2, int(std::ceil(12 * z.ppm / 2)) + 1);
        int nuestros = 0, junto = 0;
        for (int y = r; y < kH - r; ++y)
            for (int x = r; x < kW - r; ++x) {
                if (!carreteras.count(A565(&rgb[(size_t(y) * kW + x) * 3]))) continue;
                ++nuestros;
                bool cerca = false;
                for (int dy = -r; dy <= r && !cerca; ++dy)
                    for (int dx = -r; dx <= r && !cerca; ++dx) cerca = gdal[size_t(y + dy) * kW + x + dx] != 0;
                if (cerca) ++junto;
            }
        EXPECT_GT(double(junto) / nuestros, 0.99) << junto << " of " << nuestros;
        if (z.nivel == 0) {
            // The attribution is inked in the icon record's box, bottom left.
            int tinta = 0;
            for (int y = kH - 30; y < kH - 8; ++y)
                for (int x = 8; x < 200; ++x) {
                    const uint8_t* p = &rgb[(size_t(y) * kW + x) * 3];
                    if (p[0] < 80 && p[1] < 80 && p[2] < 80) ++tinta;
                }
            EXPECT_GT(tinta, 100);
        }
    }
}

// Tunnel mouths at the extract's tunnel ends and POI icons at its points, on a frame of
// "quorv map render": the pixels of the mouth icon's dark arch and of a category's disc stand
// near the extract's positions, several of them have their icon, and none lies elsewhere. The
// frame is close enough for its tunnels to stay below the mouth stack's limit, past which the
// second piece of a tunnel cut at a cell edge finds no room and its partner shows a mouth.
TEST_F(Monaco, TunnelMouthsAndPoiIconsStandAtTheExtractsPositions) {
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, kMonaco, error)) << error.c_str();
    const uint8_t arco[3] = {60, 60, 60};  // the mouth icon's arch (tools/symbols)
    struct Caso {
        const char* nombre;
        std::string capa, filtro;
        std::string areas;  // the amenity values whose areas are points of the layer too
        uint16_t color;
        int minimo;  // pixels of the colour that make an icon
        float ppm;
    };
    auto categoria = [](std::initializer_list<const char*> valores) {
        std::string f;
        for (const char* a : valores)
            f += std::string(f.empty() ? "" : " OR ") + "other_tags LIKE '%\"amenity\"=>\"" + a + "\"%'";
        return f;
    };
    const Caso casos[] = {
        {"tunnel mouths", "lines", kTuneles, "", A565(arco), 25, 2.0f},
        {"health", "points", categoria({"hospital", "clinic", "pharmacy", "doctors", "dentist"}),
         "'hospital','clinic','pharmacy','doctors','dentist'",
         v.Capas_Mapa()->Busca_Capa_Id(304)->dia.Color_Linea.Col16bits(), 40, 1.0f},
        {"transport", "points", categoria({"bus_station", "taxi", "parking", "fuel", "ferry_terminal"}),
         "'bus_station','taxi','parking','fuel','ferry_terminal'",
         v.Capas_Mapa()->Busca_Capa_Id(306)->dia.Color_Linea.Col16bits(), 40, 1.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string ppm_f = Carpeta_Vector() + "/iconos.ppm";
        int estado = -1;
        char orden[400];
        std::snprintf(orden, sizeof orden, "%s map render --maps '%s' --center %.4f,%.4f --ppm %g --size %dx%d '%s'",
                      kQuorv.c_str(), kMonaco.c_str(), kLon, kLat, double(c.ppm), kW, kH, ppm_f.c_str());
        const std::string s = Ejecuta(orden, "", &estado);
        ASSERT_EQ(estado, 0) << s;
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        ASSERT_TRUE(Lee_PPM(ppm_f, rgb, w, h));
        ASSERT_EQ(w, kW);
        const TMarco m = Marco(c.ppm);
        std::vector<std::pair<int, int>> sitios;
        std::vector<std::pair<double, double>> puntos = Puntos_GDAL(c.capa, c.filtro, "iconos");
        if (!c.areas.empty())
            for (const auto& p : Puntos_Areas_GDAL(c.areas, "iconos")) puntos.push_back(p);
        for (const auto& [x, y] : puntos)
            sitios.push_back({int(std::lround((x - m.x0) / (m.x1 - m.x0) * kW)),
                              int(std::lround((m.y1 - y) / (m.y1 - m.y0) * kH))});
        const auto color = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < kW && y < kH && A565(&rgb[(size_t(y) * kW + x) * 3]) == c.color;
        };
        const auto cuenta = [&](int x, int y, int r) {
            int n = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) n += color(x + dx, y + dy);
            return n;
        };
        int en_vista = 0, con_icono = 0;
        for (const auto& [x, y] : sitios) {
            if (x < 10 || y < 10 || x >= kW - 10 || y >= kH - 10) continue;
            ++en_vista;
            if (cuenta(x, y, 9) >= c.minimo) ++con_icono;
        }
        EXPECT_GE(en_vista, 3);
        EXPECT_GE(con_icono, 3) << "of " << en_vista;
        // Where the colour gathers into an icon, the extract has a position nearby.
        int iconos = 0, junto = 0;
        for (int y = 0; y < kH; y += 3)
            for (int x = 0; x < kW; x += 3) {
                if (!color(x, y) || cuenta(x, y, 8) < c.minimo) continue;
                ++iconos;
                bool cerca = false;
                for (const auto& [sx, sy] : sitios) cerca = cerca || (std::abs(sx - x) <= 14 && std::abs(sy - y) <= 14);
                junto += cerca;
            }
        EXPECT_GT(iconos, 0);
        EXPECT_EQ(junto, iconos);
    }
}

// The painter at level 0 in the areas-only mode beside GDAL's burn of the extract's areas.
TEST_F(Monaco, FillsAgreeWithTheExtractsAreas) {
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, kMonaco, error)) << error.c_str();
    std::set<uint16_t> rellenos;
    for (int id = 200; id <= 241; ++id)
        if (TCapaPolilineas* c = v.Capas_Mapa()->Busca_Capa_Id(id)) rellenos.insert(c->dia.Color_Relleno.Col16bits());
    // The extract's areas against GDAL's: the sea the writer closes from the coastline is no area of
    // the extract, and stays out of the frame.
    TCapaPolilineas* mar = v.Capas_Mapa()->Busca_Capa_Id(141);
    ASSERT_NE(mar, nullptr);
    mar->Set_Flag(bVisible, false);
    mar->Recalcula_Escalas();
    TProyeccion p;
    ASSERT_TRUE(p.String_a_Proyeccion("0,UTM,32,N,", error));
    TDibIGrasterizable frame;
    ASSERT_TRUE(frame.Crea(kW, kH));
    IDC_QuorvGPS vista;
    vista.BeginPaint(frame);
    vista.Set_Proyeccion(p);
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(kLon, kLat));
    const TOpcionesRepinta o(0, 0, 1);
    ASSERT_TRUE(vista.Centra_En_Coord_Pixel(c, nullptr, 1.0f, &o));
    ASSERT_TRUE(vista.Recalcula_Matrices());
    vista.SetBrush(TColorIG(0xFFFFFFu));
    vista.Rectangle(TRectIG(0, 0, kW, kH));
    vista.Modo_Dibujo = 1;
    int32_t s = -1;
    ASSERT_TRUE(v.Dibuja(vista, s));
    EXPECT_EQ(s, -1);
    vista.EndPaint();
    const std::string filtro =
        "building IS NOT NULL OR landuse IN ('residential','commercial','retail','industrial','railway','grass',"
        "'meadow','farmland','vineyard','orchard','cemetery','forest','reservoir','basin') OR natural IN "
        "('water','wood','scrub') OR leisure IN ('park','garden','pitch')";
    const std::vector<uint8_t> gdal = Rasteriza("multipolygons", filtro, Marco(1.0f), "areas");
    int comparados = 0, iguales = 0;
    for (int y = 2; y < kH - 2; ++y)
        for (int x = 2; x < kW - 2; ++x) {
            const uint8_t q = gdal[size_t(y) * kW + x];
            bool uniforme = true;
            for (int dy = -2; dy <= 2 && uniforme; ++dy)
                for (int dx = -2; dx <= 2 && uniforme; ++dx) uniforme = gdal[size_t(y + dy) * kW + x + dx] == q;
            if (!uniforme) continue;
            const int fila = frame.Height() < 0 ? y : frame.AHeight() - 1 - y;
            const bool nuestro = rellenos.count(static_cast<uint16_t>(frame.GetPixelIndex(x, fila))) != 0;
            ++comparados;
            if (nuestro == (q != 0)) ++iguales;
        }
    ASSERT_GT(comparados, kW * kH / 2);
    EXPECT_GT(double(iguales) / comparados, 0.998) << iguales << " of " << comparados;
}

// Glyphs drawn while painting Monaco, with the road text each belongs to.
class TFuenteRegistro : public TFuenteGlifos {
  public:
    TSizeIG Extension(const char16_t* t) override {
        int n = 0;
        while (t && t[n]) ++n;
        return TSizeIG(7 * n, 12);
    }
    int Dibuja_Glifo(IDC&, char16_t c, const TMatriz3&) override {
        texto->push_back(c);
        return 7;
    }
    std::u16string* texto = nullptr;
};

std::string Monaco::Etiquetas(float ppm) {
    std::u16string escrito;
    auto f = std::make_unique<TFuenteRegistro>();
    f->texto = &escrito;
    Pon_Fuente_Etiquetas(std::move(f));
    TMapaVectorialFast v(nullptr);
    DString error;
    EXPECT_TRUE(Abre(v, kMonaco, error)) << error.c_str();
    TProyeccion p;
    EXPECT_TRUE(p.String_a_Proyeccion("0,UTM,32,N,", error));
    TDibIGrasterizable frame;
    EXPECT_TRUE(frame.Crea(kW, kH));
    IDC_QuorvGPS vista;
    vista.BeginPaint(frame);
    vista.Set_Proyeccion(p);
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(kLon, kLat));
    const TOpcionesRepinta o(0, 0, 1);
    EXPECT_TRUE(vista.Centra_En_Coord_Pixel(c, nullptr, ppm, &o));
    EXPECT_TRUE(vista.Recalcula_Matrices());
    int32_t s = -1;
    EXPECT_TRUE(v.Dibuja(vista, s));
    vista.EndPaint();
    Libera_Fuente_Etiquetas();
    return std::string(escrito.begin(), escrito.end());
}

TEST_F(Monaco, RoadNamesAlongTheRoads) {
    const std::string t = Etiquetas(1.5f);
    EXPECT_NE(t.find("Boulevard"), std::string::npos) << t;
    EXPECT_NE(t.find("Rue"), std::string::npos) << t;
}

// Close in, streets are wide enough for their marks: a named one-way street's name is followed by
// its direction, and unnamed one-way pieces get the mark alone.
TEST_F(Monaco, OneWayStreetsCarryTheirDirectionMark) {
    const std::string t = Etiquetas(2.0f);
    const size_t marcas = size_t(std::count(t.begin(), t.end(), '>') + std::count(t.begin(), t.end(), '<'));
    EXPECT_GE(marcas, 3u) << t;
    EXPECT_TRUE(t.find("  >") != std::string::npos || t.find("  <") != std::string::npos) << t;
}

TEST_F(Monaco, NearAlongNamedHighwaysGivesTheirName) {
    // Named highways of the extract, by GDAL.
    int estado = -1;
    const std::string csv = Carpeta_Vector() + "/nombradas.csv";
    std::remove(csv.c_str());
    std::string s = Ejecuta("ogr2ogr -f CSV -lco GEOMETRY=AS_WKT -where \"name IS NOT NULL AND highway IN "
                            "('primary','secondary','tertiary','residential')\" -select name,highway '" +
                                csv + "' '" + kExtracto + "' lines",
                            "", &estado);
    ASSERT_EQ(estado, 0) << s;
    std::ifstream i(csv);
    std::string linea;
    std::getline(i, linea);
    std::vector<std::pair<std::string, std::string>> casos;  // "LON LAT", name
    while (std::getline(i, linea) && casos.size() < 20) {
        const size_t a = linea.find('(');
        const size_t b = linea.find(')');
        if (a == std::string::npos || b == std::string::npos) continue;
        std::vector<std::string> pts;
        std::stringstream ss(linea.substr(a + 1, b - a - 1));
        std::string pt;
        while (std::getline(ss, pt, ',')) pts.push_back(pt);
        if (pts.size() < 5) continue;
        const std::string resto = linea.substr(b + 3);
        std::string nombre = resto.substr(0, resto.find(','));
        if (!nombre.empty() && nombre.front() == '"') nombre = nombre.substr(1, nombre.size() - 2);
        if (nombre.find('"') != std::string::npos) continue;
        // Halfway along a middle segment: on the road and at no junction.
        double x0, y0, x1, y1;
        if (std::sscanf(pts[pts.size() / 2].c_str(), "%lf %lf", &x0, &y0) != 2 ||
            std::sscanf(pts[pts.size() / 2 + 1].c_str(), "%lf %lf", &x1, &y1) != 2)
            continue;
        char pos[64];
        std::snprintf(pos, sizeof pos, "%.8f %.8f", (x0 + x1) / 2, (y0 + y1) / 2);
        casos.push_back({pos, nombre});
    }
    ASSERT_EQ(casos.size(), 20u);
    std::string entrada;
    for (const auto& c : casos) entrada += c.first + "\n";
    s = Ejecuta(kQuorv + " map near '" + kMonaco + "'", entrada, &estado);
    ASSERT_EQ(estado, 0) << s;
    std::stringstream r(s);
    int aciertos = 0;
    for (const auto& c : casos) {
        ASSERT_TRUE(bool(std::getline(r, linea))) << s;
        // near LAT LON DIST LINK SPEED ONEWAY DIR NAME
        std::stringstream l(linea);
        std::string near, nombre;
        double lat, lon, d;
        int enlace, sentido, dir;
        double vel;
        l >> near >> lat >> lon >> d >> enlace >> vel >> sentido >> dir;
        std::getline(l, nombre);
        if (!nombre.empty() && nombre[0] == ' ') nombre.erase(0, 1);
        EXPECT_EQ(near, "near") << linea;
        EXPECT_LT(d, 2.0) << linea;
        if (nombre == c.second) ++aciertos;
        else
            ADD_FAILURE() << c.first << ": " << linea << " instead of " << c.second;
    }
    EXPECT_EQ(aciertos, 20);
}

}  // namespace

namespace {

// A new user's map with a cut cell: the rest paints, the command succeeds and names the cell.
TEST_F(Monaco, RenderOfAMapWithACutCell) {
    TMapaEscritura m = Mapa_Basico();
    m.niveles[0].celdas[5] = {0x05, 0xFF, 0xFF, 0xFF};  // column 1, row 1
    const std::string f = Escribe_Mapa_Prueba("cortado.mpvf", m);
    TProyeccion utm;
    DString e;
    ASSERT_TRUE(utm.String_a_Proyeccion("0,UTM,31,N,", e));
    TPuntoCoord c;
    ASSERT_TRUE(utm.Proy_a_Coord(502000, 4981000, c, ListaDatums().Busca_Datum("WGS 84")));
    const std::string ppm = Carpeta_Vector() + "/cortado.ppm";
    char orden[512];
    std::snprintf(orden, sizeof orden, "%s map render --maps '%s' --center %.7f,%.7f --ppm 0.5 --size 400x300 '%s'",
                  kQuorv.c_str(), f.c_str(), c.Lon_Grados(), c.Lat_Grados(), ppm.c_str());
    int estado = -1;
    const std::string s = Ejecuta(orden, "", &estado);
    EXPECT_EQ(estado, 0) << s;
    EXPECT_NE(s.find("cell 1,1 of level 0 cannot be read"), std::string::npos) << s;
    EXPECT_EQ(s.find("cannot be read", s.find("cannot be read") + 1), std::string::npos) << s;
    EXPECT_NE(s.find("painted 1"), std::string::npos) << s;
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(Lee_PPM(ppm, rgb, w, h));
    // The other cells' lines are there: some pixel is not the white ground.
    int tinta = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) tinta += rgb[i] < 200 || rgb[i + 1] < 200 || rgb[i + 2] < 200;
    EXPECT_GT(tinta, 50);
}

}  // namespace

namespace {

// After a change of the user's language to Spanish the regions take their "name:es" of the extract.
TEST_F(Monaco, LanguageChangeShowsTheSpanishNames) {
    Config_EscribeInt("General", "num_idioma", 0);
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, kMonaco, error)) << error.c_str();
    const auto nombres = [&] {
        std::set<std::string> r;
        for (int i = 0; i < v.Num_Paises(); ++i) {
            const DString* a = v.Pais_Alternativo(i);
            r.insert(a ? a->c_str() : v.Pais(i)->c_str());
        }
        return r;
    };
    EXPECT_TRUE(nombres().count("Monaco"));
    EXPECT_FALSE(nombres().count("Mónaco"));
    Config_EscribeInt("General", "num_idioma", 1);  // "es"
    EXPECT_TRUE(v.Cambia_Idioma());
    EXPECT_TRUE(nombres().count("Mónaco"));
    Config_EscribeInt("General", "num_idioma", 0);
    v.Cambia_Idioma();
    EXPECT_TRUE(nombres().count("Monaco"));
}

}  // namespace

namespace {

// Four threads search Monaco while a fifth paints it: they share cells through the cache.
TEST_F(Monaco, SearchesWhilePainting) {
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, kMonaco, error)) << error.c_str();
    TProyeccion p;
    ASSERT_TRUE(p.String_a_Proyeccion("0,UTM,32,N,", error));
    std::atomic<bool> fin{false};
    std::atomic<int> halladas{0};
    std::vector<std::thread> hilos;
    for (int k = 0; k < 4; ++k)
        hilos.emplace_back([&, k] {
            int i = 0;
            while (!fin.load()) {
                TPuntoCoord c;
                c.Grados_a_Coord(TPuntoGrados(7.40 + 0.01 * ((i + k) % 5), 43.725 + 0.005 * (i % 5)));
                if (k % 2) {
                    TGeoCode g;
                    if (v.Busca_Cercano(c, 50, g, 0, -1, 50)) halladas.fetch_add(1);
                } else {
                    VectorP<TGeoCode> r(8, 8, true);
                    if (v.Busca_POIs(c, 300, r, nullptr, nullptr, 2, true) > 0) halladas.fetch_add(1);
                }
                ++i;
            }
        });
    for (int f = 0; f < 12; ++f) {
        TDibIGrasterizable frame;
        ASSERT_TRUE(frame.Crea(kW, kH));
        IDC_QuorvGPS vista;
        vista.BeginPaint(frame);
        vista.Set_Proyeccion(p);
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(7.405 + 0.004 * f, 43.73 + 0.001 * f));
        const TOpcionesRepinta o(0, 0, 1);
        ASSERT_TRUE(vista.Centra_En_Coord_Pixel(c, nullptr, 1.0f, &o));
        ASSERT_TRUE(vista.Recalcula_Matrices());
        int32_t s = -1;
        EXPECT_TRUE(v.Dibuja(vista, s));
        vista.EndPaint();
    }
    fin = true;
    for (auto& h : hilos) h.join();
    EXPECT_GT(halladas.load(), 0);
}

}  // namespace

// Points of interest the extract draws only as areas are points of the map: the nearby-POI search
// around them lists them, where GDAL puts the area.
TEST_F(Monaco, PointsOfInterestDrawnAsAreasAreListedNearby) {
    TMapaVectorialFast v(nullptr);
    DString error;
    ASSERT_TRUE(Abre(v, kMonaco, error)) << error.c_str();
    TProyeccion utm;
    ASSERT_TRUE(utm.String_a_Proyeccion("0,UTM,32,N,", error));
    // Each by its layer: tourism, leisure.
    for (const auto& [nombre, capa] : {std::pair{"Musée Océanographique", 302}, std::pair{"Stade Louis II", 303},
                                       std::pair{"Palais Princier de Monaco", 302}}) {
        SCOPED_TRACE(nombre);
        const std::string csv = Carpeta_Vector() + "/area_poi.csv";
        std::remove(csv.c_str());
        int estado = -1;
        const std::string s = Ejecuta("ogr2ogr -f CSV -lco GEOMETRY=AS_WKT -t_srs EPSG:32632 -dialect SQLite -sql "
                                      "\"SELECT ST_PointOnSurface(geometry) AS geometry FROM multipolygons WHERE "
                                      "name = '" + std::string(nombre) + "'\" '" + csv + "' '" + kExtracto + "'",
                                      "", &estado);
        ASSERT_EQ(estado, 0) << s;
        std::ifstream in(csv);
        std::string linea;
        std::getline(in, linea);
        double x = 0, y = 0;
        ASSERT_TRUE(std::getline(in, linea));
        ASSERT_EQ(std::sscanf(linea.c_str() + linea.find('(') + 1, "%lf %lf", &x, &y), 2) << linea;
        TPuntoCoord area, cerca;
        ASSERT_TRUE(utm.Proy_a_Coord(x, y, area));
        ASSERT_TRUE(utm.Proy_a_Coord(x, y + 50, cerca));
        VectorP<TGeoCode> r(20, 20, true);
        ASSERT_GT(v.Busca_POIs(cerca, capa, r, nullptr, nullptr, 0, true), 0);
        const TGeoCode* hallado = nullptr;
        for (int i = 0; i < r.Num_Elem(); ++i)
            if (!hallado && r[i].nombre_poi == nombre) hallado = &r[i];
        ASSERT_NE(hallado, nullptr);
        EXPECT_LE(TPuntoCoord::Distancia(hallado->posicion, area, 0), 150.0);
    }
}

namespace {

// A hand-written street that bends back on itself, about as long as its name, drawn by the render
// command close in: the name lies the right way up (along the leg that runs left to right) and the
// frame equals its golden picture.
TEST(Horquilla, ANameAlongAHairpinReadsTheRightWayUp) {
    const std::string osm = std::string(QUORV_TEST_DATA) + "/horquilla.osm";
    const std::string mpvf = Carpeta_Vector() + "/horquilla.mpvf";
    const std::string ppm = Carpeta_Vector() + "/horquilla.ppm";
    int estado = -1;
    std::string s = Ejecuta(kQuorv + " osm2map '" + osm + "' '" + mpvf + "'", "", &estado);
    ASSERT_EQ(estado, 0) << s;
    s = Ejecuta(kQuorv + " map render --maps '" + mpvf + "' --center 7.4202,43.73995 --ppm 3 --size 480x640 '" + ppm +
                    "'",
                "", &estado);
    ASSERT_EQ(estado, 0) << s;
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(Lee_PPM(ppm, rgb, w, h));
    ASSERT_EQ(w, 480);
    ASSERT_EQ(h, 640);
    std::vector<uint16_t> px(size_t(w) * h);
    for (size_t i = 0; i < px.size(); ++i) px[i] = A565(&rgb[i * 3]);
    const TResultadoGolden r =
        Compara_Golden(px, w, h, std::string(QUORV_TEST_DATA) + "/golden/horquilla_480x640.png");
    EXPECT_TRUE(r.ok) << r.mensaje;
}

}  // namespace
