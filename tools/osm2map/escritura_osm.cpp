// The mapped extract written as a fast vector map: UTM of the extract's centre on WGS 84, three
// levels of cells (all features; roads from tertiary up and large areas; primary and up, the coast
// and the borders), the embedded layer file, the region names in English and Spanish, the
// extract's box as the border, the OpenStreetMap notice as the map's copyright and the POI icon
// pack embedded.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <deque>
#include <map>

#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "elements/capas/capa_polilineas.h"
#include "geodesy/datums.h"
#include "geodesy/proyeccion_handle.h"
#include "tools/address_index/escritor_indice.h"
#include "tools/demo_maps/escritor_rmap.h"
#include "tools/mpvf/escritor_mpvf.h"
#include "tools/osm2map/osm2map.h"
#include "tools/routing_net/escritor_red.h"

namespace {

#include "tools/osm2map/capas_defecto.inc"

constexpr const char* kAviso = "\xC2\xA9 OpenStreetMap contributors (ODbL)";

struct TNivelOsm {
    double celda;     // target cell side, metres
    double umbral;    // metres per pixel
    double area_min;  // smallest area kept, square metres
};
constexpr TNivelOsm kNiveles[3] = {{1000, 2.5, 0}, {4000, 10, 50000}, {16000, 1000, 1000000}};

using P2 = std::pair<double, double>;

struct TProyectada {
    const TEntidadOsm* e = nullptr;
    std::vector<P2> puntos;  // the outer ring with its holes joined in, or the line
    std::vector<double> z;   // a roof face's heights in metres, one per point; empty for the rest
    double caja[4] = {0, 0, 0, 0};
    double area = 0;
};

double Area(const std::vector<P2>& a) {
    return std::fabs(Area_Anillo_Osm(a));
}

// Holes joined to the outer ring through a cut from the nearest outer vertex, so one ring draws the
// area with its holes.
std::vector<P2> Une_Agujeros(std::vector<std::vector<P2>> anillos) {
    std::vector<P2> r = anillos[0];
    for (size_t h = 1; h < anillos.size(); ++h) {
        const std::vector<P2>& a = anillos[h];
        if (a.size() < 3) continue;
        size_t bi = 0, bj = 0;
        double bd = 1e300;
        for (size_t i = 0; i < r.size(); ++i)
            for (size_t j = 0; j < a.size(); ++j) {
                const double dx = r[i].first - a[j].first, dy = r[i].second - a[j].second;
                if (dx * dx + dy * dy < bd) bd = dx * dx + dy * dy, bi = i, bj = j;
            }
        std::vector<P2> n(r.begin(), r.begin() + long(bi) + 1);
        for (size_t k = 0; k <= a.size(); ++k) n.push_back(a[(bj + k) % a.size()]);
        n.insert(n.end(), r.begin() + long(bi), r.end());
        r = std::move(n);
    }
    return r;
}

// Sutherland-Hodgman against the box; the heights of the points (none: empty) are carried
// along, those of the cuts interpolated.
std::vector<P2> Recorta_Area(std::vector<P2> poly, const double c[4], std::vector<double>* z = nullptr) {
    const bool con_z = z && z->size() == poly.size();
    for (int borde = 0; borde < 4 && !poly.empty(); ++borde) {
        auto dentro = [&](const P2& p) {
            switch (borde) {
                case 0: return p.first >= c[0];
                case 1: return p.first <= c[2];
                case 2: return p.second >= c[1];
                default: return p.second <= c[3];
            }
        };
        auto corte = [&](const P2& a, const P2& b) {
            const double v = borde == 0 ? c[0] : borde == 1 ? c[2] : borde == 2 ? c[1] : c[3];
            const bool x = borde < 2;
            return x ? (v - a.first) / (b.first - a.first) : (v - a.second) / (b.second - a.second);
        };
        std::vector<P2> out;
        std::vector<double> out_z;
        for (size_t i = 0; i < poly.size(); ++i) {
            const size_t j = (i + 1) % poly.size();
            const P2& a = poly[i];
            const P2& b = poly[j];
            const bool da = dentro(a), db = dentro(b);
            if (da) {
                out.push_back(a);
                if (con_z) out_z.push_back((*z)[i]);
            }
            if (da != db) {
                const double t = corte(a, b);
                out.push_back(P2{a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)});
                if (con_z) out_z.push_back((*z)[i] + t * ((*z)[j] - (*z)[i]));
            }
        }
        poly = std::move(out);
        if (con_z) *z = std::move(out_z);
    }
    return poly;
}

class TConstructor {
  public:
    // The links name the runs of the routable ways that level 0's road records carry.
    TConstructor(const TDatosOsm& d, const std::vector<TEnlaceOsm>& enlaces, TProgresoOsm& progreso,
                 const TSueloOsm* suelo)
        : datos_(d), suelo_(suelo), progreso_(progreso) {
        for (const TViaRutaOsm& v : d.vias_ruta)
            if (v.entidad >= 0) vias_[v.entidad] = &v;
        for (const TEnlaceOsm& e : enlaces) enlaces_[e.entidad].push_back(e);
    }

    bool Construye(const std::string& nombre, TMapaEscritura& m, TResumenOsm2map& resumen, std::string& error) {
        if (!datos_.con_caja) {
            error = "the extract holds no positions";
            return false;
        }
        const double lon0 = (datos_.caja[0] + datos_.caja[2]) / 2, lat0 = (datos_.caja[1] + datos_.caja[3]) / 2;
        const int zona = std::clamp(static_cast<int>(std::floor((lon0 + 180.0) / 6.0)) + 1, 1, 60);
        const std::string def = "0,UTM," + std::to_string(zona) + "," + (lat0 >= 0 ? "N" : "S") + ",";
        DString e;
        if (!proyeccion_.String_a_Proyeccion(def.c_str(), e)) {
            error = e.c_str();
            return false;
        }
        wgs84_ = ListaDatums().Busca_Datum("WGS 84");
        if (wgs84_ < 0) {
            error = "the datum list has no WGS 84";
            return false;
        }
        // The frame: the projected box grown to whole level-0 cells.
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (double lon : {datos_.caja[0], datos_.caja[2]})
            for (double lat : {datos_.caja[1], datos_.caja[3]}) {
                P2 p;
                if (!Proyecta(lon, lat, p)) {
                    error = "the extract's box cannot be projected";
                    return false;
                }
                x0 = std::min(x0, p.first), x1 = std::max(x1, p.first);
                y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
            }
        const double c0 = kNiveles[0].celda;
        x0 = std::floor(x0 / c0) * c0, y0 = std::floor(y0 / c0) * c0;
        x1 = std::max(x0 + c0, std::ceil(x1 / c0) * c0), y1 = std::max(y0 + c0, std::ceil(y1 / c0) * c0);

        for (const TEntidadOsm& f : datos_.entidades) {
            progreso_.Avanza("features", &f - datos_.entidades.data(), int64_t(datos_.entidades.size()));
            TProyectada p;
            p.e = &f;
            std::vector<std::vector<P2>> anillos;
            bool ok = true;
            for (const TAnilloOsm& a : f.anillos) {
                std::vector<P2> r;
                for (auto [lon, lat] : a) {
                    P2 q;
                    if (!Proyecta(lon, lat, q)) ok = false;
                    r.push_back(q);
                }
                anillos.push_back(std::move(r));
            }
            if (!ok || anillos.empty() || anillos[0].empty()) continue;
            if (f.tipo == 3) {
                if (anillos[0].size() > 1 && anillos[0].front() == anillos[0].back()) anillos[0].pop_back();
                for (auto& a : anillos)
                    if (a.size() > 1 && a.front() == a.back()) a.pop_back();
                if (anillos[0].size() < 3) continue;
                if (f.edificio && f.techo > 0 && f.altura > 0) Techo(f, anillos[0]);
                p.area = Area(anillos[0]);
                for (size_t h = 1; h < anillos.size(); ++h) p.area -= Area(anillos[h]);
                p.puntos = Une_Agujeros(std::move(anillos));
            } else {
                p.puntos = std::move(anillos[0]);
            }
            p.caja[0] = p.caja[2] = p.puntos[0].first, p.caja[1] = p.caja[3] = p.puntos[0].second;
            for (const P2& q : p.puntos) {
                p.caja[0] = std::min(p.caja[0], q.first), p.caja[2] = std::max(p.caja[2], q.first);
                p.caja[1] = std::min(p.caja[1], q.second), p.caja[3] = std::max(p.caja[3], q.second);
            }
            proyectadas_.push_back(std::move(p));
        }
        for (TProyectada& t : caras_techo_) proyectadas_.push_back(std::move(t));
        caras_techo_.clear();

        progreso_.Avanza("features", 1, 1);
        m.version = 26;
        m.datum = "WGS 84";
        m.titulo = "osm2map|" + nombre;
        m.esquina1[0] = datos_.caja[0], m.esquina1[1] = datos_.caja[1];
        m.esquina2[0] = datos_.caja[2], m.esquina2[1] = datos_.caja[3];
        m.proyeccion = def;
        m.marco[0] = x0, m.marco[1] = y0, m.marco[2] = x1, m.marco[3] = y1;
        m.escala = kNiveles[0].celda / 4091.0;
        m.tipo_mapa = 1;
        m.codepage = 65001;
        m.conjunto_capas = datos_.conjunto_capas;
        m.revision_capas = datos_.revision_capas;
        m.idiomas = {"en", "es"};
        m.con_nombres = true;
        for (const TZonaOsm& z : datos_.zonas) {
            TNombreZona n;
            n.variantes.push_back({z.nombre, 0xFF});
            if (!z.en.empty()) n.variantes.push_back({z.en, 0});
            if (!z.es.empty()) n.variantes.push_back({z.es, 1});
            m.nombres.push_back(std::move(n));
        }
        if (m.nombres.size() > 0xFFFF) m.nombres.resize(0xFFFF);
        m.num_bordes = 1;
        m.borde = {{datos_.caja[0], datos_.caja[1]}, {datos_.caja[2], datos_.caja[1]},
                   {datos_.caja[2], datos_.caja[3]}, {datos_.caja[0], datos_.caja[3]},
                   {datos_.caja[0], datos_.caja[1]}};
        m.paquete_iconos = kPaqueteIconosOsm;
        if (!Capas(m.capas, error)) return false;
        m.tipo_celdas = 1;
        m.id_mapa = 1;
        m.texto_id = kAviso;
        m.bloque_cabecera = Bloque_Cabecera_Aviso(kAviso);
        const time_t t = static_cast<time_t>(datos_.ultima_fecha);
        struct tm g {};
        gmtime_r(&t, &g);
        m.fecha[0] = g.tm_year + 1900, m.fecha[1] = g.tm_mon + 1, m.fecha[2] = g.tm_mday;
        m.texto_fecha = "OpenStreetMap";

        const double W = x1 - x0, H = y1 - y0;
        int columnas[3], filas[3];
        int64_t total = 0, hechas = 0;
        for (int nivel = 0; nivel < 3; ++nivel) {
            columnas[nivel] = std::max(1, static_cast<int>(std::ceil(W / kNiveles[nivel].celda - 1e-9)));
            filas[nivel] = std::max(1, static_cast<int>(std::ceil(H / kNiveles[nivel].celda - 1e-9)));
            total += int64_t(columnas[nivel]) * filas[nivel];
        }
        if (suelo_ &&
            int64_t(columnas[0]) * filas[0] * kTeselaSueloOsm * kTeselaSueloOsm > kMaxPixelesSueloOsm) {
            error = "the extract is too large for a ground picture (" + std::to_string(columnas[0]) + " x " +
                    std::to_string(filas[0]) + " cells)";
            return false;
        }
        for (int nivel = 0; nivel < 3; ++nivel) {
            TNivelEscritura n;
            n.columnas = columnas[nivel];
            n.filas = filas[nivel];
            if (suelo_) Corta_Suelo(x0, y0, W, H, n.columnas, n.filas);
            n.umbral = kNiveles[nivel].umbral;
            n.rejilla = 12;
            Indexa_Celdas(nivel, x0, y0, W, H, n.columnas, n.filas);
            for (int f = 0; f < n.filas; ++f)
                for (int c = 0; c < n.columnas; ++c) {
                    const double cx0 = x0 + W * c / n.columnas, cx1 = x0 + W * (c + 1) / n.columnas;
                    const double cy0 = y0 + H * f / n.filas, cy1 = y0 + H * (f + 1) / n.filas;
                    progreso_.Avanza("cells", ++hechas, total);
                    TCeldaEscritura celda;
                    try {
                        if (!Celda(nivel, f * n.columnas + c, cx0, cy0, cx1, cy1, celda)) {
                            n.celdas.emplace_back();
                            continue;
                        }
                        n.celdas.push_back(Escribe_Celda(celda, 15, 1, 12));
                        ++resumen.celdas;
                    } catch (const std::exception& x) {
                        error = std::string("cell ") + std::to_string(c) + "," + std::to_string(f) + " of level " +
                                std::to_string(nivel) + ": " + x.what();
                        return false;
                    }
                }
            m.niveles.push_back(std::move(n));
        }
        resumen.niveles = 3;
        return true;
    }

    // The companion raster's levels, one tile a cell, when a ground picture was given.
    std::vector<TImagenDemo> teselas;

  private:
    // A level's tiles from the ground picture: each pixel takes the picture's pixel under its
    // centre (none outside it: black).
    void Corta_Suelo(double x0, double y0, double W, double H, int columnas, int filas) {
        const TSueloOsm& s = *suelo_;
        TImagenDemo& t = teselas.emplace_back();
        t.Crea(columnas * kTeselaSueloOsm, filas * kTeselaSueloOsm, 24);
        const double dlon = s.caja[2] - s.caja[0], dlat = s.caja[3] - s.caja[1];
        if (s.ancho <= 0 || s.alto <= 0 || !(dlon > 0) || !(dlat > 0)) return;
        for (int y = 0; y < t.alto; ++y) {
            progreso_.Avanza("ground", int64_t(teselas.size() - 1) * t.alto + y, int64_t(3) * t.alto);
            for (int x = 0; x < t.ancho; ++x) {
                TPuntoCoord c;
                if (!proyeccion_.Proy_a_Coord(x0 + W * (x + 0.5) / t.ancho, y0 + H - H * (y + 0.5) / t.alto,
                                              c, wgs84_))
                    continue;
                const double px = (c.Lon_Grados() - s.caja[0]) / dlon * s.ancho;
                const double py = (s.caja[3] - c.Lat_Grados()) / dlat * s.alto;
                if (!(px >= 0 && px < s.ancho && py >= 0 && py < s.alto)) continue;
                const size_t o = 3 * (size_t(py) * size_t(s.ancho) + size_t(px));
                std::copy_n(&s.rgb[o], 3, &t.rgb[3 * (size_t(y) * size_t(t.ancho) + size_t(x))]);
            }
        }
    }

    // A raised record's texture pairs: each point's place in its cell's tile, its rows counted from
    // the south as a texture's are (OpenGL takes a picture's bottom row first).
    void Pon_Techo_Suelo(TRegistroEscritura& r) const {
        if (!suelo_ || !r.con_3d || r.puntos.size() < 3) return;
        r.a3d.techo.clear();
        for (const auto& [x, y] : r.puntos) {
            const auto par = [](double v) {
                return std::clamp<int32_t>(int32_t(std::lround(v * kTeselaSueloOsm / 4091.0)), 0,
                                           kTeselaSueloOsm - 1);
            };
            r.a3d.techo.push_back({par(x - 2), par(y - 2)});
        }
    }

    bool Proyecta(double lon, double lat, P2& p) const {
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(lon, lat));
        double x, y;
        if (!proyeccion_.Coord_a_Proy(c, x, y, wgs84_)) return false;
        p = {x, y};
        return std::isfinite(x) && std::isfinite(y);
    }

    bool Capas(std::vector<uint8_t>& b, std::string& error) {
        TFicheroKVXdatos texto(ABRE_LECTURA | ABRE_TEXTO, kCapasOsm, static_cast<int>(std::strlen(kCapasOsm)));
        TCapasPolilineasMain& l = capas_;
        l.Lee_Capas_Fichero(texto, "");
        if (l.Num_Capas() == 0 || !l.Ids_En_Rango(0, 16383)) {
            error = "the layer file is wrong";
            return false;
        }
        TFicheroKVXdatos f(ABRE_ESCRITURA | ABRE_BINARIO, 4096);
        l.Escribe_Bloque_Clayb(f, 0, nullptr, 65001);
        int n = 0;
        char* p = f.Vacia_Retornando_Ptr(n);
        b.assign(p, p + n);
        return true;
    }

    // For every cell of a level, the features whose box may touch it, in feature order: a
    // feature is tested only against the cells under its box, so the pass grows with the extract,
    // not with its area times its features. The range is one cell wider on each side than the box
    // says, which covers the float rounding of the cells' corners; Celda tests the box exactly.
    void Indexa_Celdas(int nivel, double x0, double y0, double W, double H, int columnas, int filas) {
        const size_t celdas = size_t(columnas) * size_t(filas);
        inicio_celda_.assign(celdas + 1, 0);
        auto rango = [](double v, double origen, double lado, int n, int& a, int& b, double w) {
            const double ia = std::floor((v - origen) * n / lado), ib = std::floor((w - origen) * n / lado);
            a = int(std::clamp(ia - 1, -2.0, double(n) + 1));
            b = int(std::clamp(ib + 1, -2.0, double(n) + 1));
        };
        struct TRango {
            int c0, c1, f0, f1;
        };
        std::vector<TRango> rangos(proyectadas_.size());
        for (size_t i = 0; i < proyectadas_.size(); ++i) {
            const TProyectada& p = proyectadas_[i];
            TRango& r = rangos[i];
            r = {0, -1, 0, -1};
            if (p.e->nivel < nivel || Pequenya(p, nivel)) continue;
            rango(p.caja[0], x0, W, columnas, r.c0, r.c1, p.caja[2]);
            rango(p.caja[1], y0, H, filas, r.f0, r.f1, p.caja[3]);
            r.c0 = std::max(r.c0, 0), r.c1 = std::min(r.c1, columnas - 1);
            r.f0 = std::max(r.f0, 0), r.f1 = std::min(r.f1, filas - 1);
            for (int f = r.f0; f <= r.f1; ++f)
                for (int c = r.c0; c <= r.c1; ++c) ++inicio_celda_[size_t(f) * size_t(columnas) + size_t(c) + 1];
        }
        for (size_t k = 0; k < celdas; ++k) inicio_celda_[k + 1] += inicio_celda_[k];
        en_celda_.resize(size_t(inicio_celda_[celdas]));
        std::vector<int64_t> siguiente(inicio_celda_.begin(), inicio_celda_.end() - 1);
        for (size_t i = 0; i < proyectadas_.size(); ++i) {
            const TRango& r = rangos[i];
            for (int f = r.f0; f <= r.f1; ++f)
                for (int c = r.c0; c <= r.c1; ++c)
                    en_celda_[size_t(siguiente[size_t(f) * size_t(columnas) + size_t(c)]++)] = int32_t(i);
        }
    }

    // An area too small for the level; the sea is kept whole on every level, so that the coarse
    // levels show no gaps along the coast.
    static bool Pequenya(const TProyectada& p, int nivel) {
        return p.e->tipo == 3 && p.e->capa != kCapaMarOsm && p.area < kNiveles[nivel].area_min;
    }

    bool Celda(int nivel, int indice, double cx0, double cy0, double cx1, double cy1, TCeldaEscritura& celda) {
        // The stored corners are floats: the grid is computed against them so that points decode
        // where they were put.
        const float fx0 = float(cx0), fy0 = float(cy0), fx1 = float(cx1), fy1 = float(cy1);
        celda.esquinas[0] = fx0, celda.esquinas[1] = fy0, celda.esquinas[2] = fx1, celda.esquinas[3] = fy1;
        celda.puntos_codificados = true;
        celda.columnas = true;
        const double caja[4] = {fx0, fy0, fx1, fy1};
        const double sx = 4091.0 / (double(fx1) - fx0), sy = 4091.0 / (double(fy1) - fy0);
        auto rejilla = [&](const P2& p) {
            const int x = std::clamp(static_cast<int>(std::lround(2 + (p.first - fx0) * sx)), 2, 4093);
            const int y = std::clamp(static_cast<int>(std::lround(2 + (p.second - fy0) * sy)), 2, 4093);
            return std::pair<int32_t, int32_t>{x, y};
        };
        auto cuantiza = [&](const std::vector<P2>& l, bool cerrado) {
            std::vector<std::pair<int32_t, int32_t>> r;
            for (const P2& p : l) {
                auto g = rejilla(p);
                if (r.empty() || r.back() != g) r.push_back(g);
            }
            if (cerrado && r.size() > 1 && r.front() == r.back()) r.pop_back();
            return r;
        };
        for (int64_t k = inicio_celda_[size_t(indice)]; k < inicio_celda_[size_t(indice) + 1]; ++k) {
            const TProyectada& p = proyectadas_[size_t(en_celda_[size_t(k)])];
            const TEntidadOsm& e = *p.e;
            if (e.nivel < nivel || Pequenya(p, nivel)) continue;
            if (p.caja[2] < caja[0] || p.caja[0] > caja[2] || p.caja[3] < caja[1] || p.caja[1] > caja[3]) continue;
            TRegistroEscritura r;
            r.capa = e.capa;
            r.tipo = e.tipo;
            r.texto = e.nombre;
            if (r.texto.find('|') != std::string::npos) std::replace(r.texto.begin(), r.texto.end(), '|', '/');
            if (e.tipo == 1) {
                const P2& q = p.puntos[0];
                if (q.first < caja[0] || q.first >= caja[2] || q.second < caja[1] || q.second >= caja[3]) continue;
                r.puntos = {rejilla(q)};
                celda.registros.push_back(std::move(r));
            } else if (e.tipo == 3 && !p.z.empty()) {
                // A roof face: its points at their heights, in centimetres.
                std::vector<double> z = p.z;
                const std::vector<P2> cara = Recorta_Area(p.puntos, caja, &z);
                for (size_t k = 0; k < cara.size(); ++k) {
                    const auto q = rejilla(cara[k]);
                    if (!r.puntos.empty() &&
                        (r.puntos.back() == q || (k + 1 == cara.size() && r.puntos.front() == q)))
                        continue;
                    r.puntos.push_back(q);
                    r.a3d.z.push_back(Centimetros(z[k]));
                }
                if (r.puntos.size() < 3 || r.puntos.size() > 2047) continue;
                Pon_3D(r, e);
                Pon_Techo_Suelo(r);
                r.a3d.forma = 2;
                r.texto.clear();
                celda.registros.push_back(std::move(r));
            } else if (e.tipo == 3) {
                auto g = cuantiza(Recorta_Area(p.puntos, caja), true);
                if (g.size() < 3) continue;
                if (g.size() > 2047) {
                    // Thinned evenly to what a record holds.
                    std::vector<std::pair<int32_t, int32_t>> t;
                    for (size_t k = 0; k < 2047; ++k) t.push_back(g[k * g.size() / 2047]);
                    g = std::move(t);
                }
                r.puntos = std::move(g);
                Pon_3D(r, e);
                Pon_Techo_Suelo(r);
                celda.registros.push_back(std::move(r));
            } else {
                for (const TTramoLinea& t : Tramos(p, nivel))
                    for (const std::vector<P2>& trozo : Recorta_Linea_Osm(t.puntos, caja)) {
                        auto g = cuantiza(trozo, false);
                        if (g.size() < 2) continue;
                        for (size_t k = 0; k + 1 < g.size(); k += 2046) {
                            TRegistroEscritura s = r;
                            Pon_Enlace(s, t, e);
                            s.puntos.assign(g.begin() + long(k),
                                            g.begin() + long(std::min(g.size(), k + 2047)));
                            celda.registros.push_back(std::move(s));
                        }
                    }
            }
        }
        // The sea first, the other areas over it, tunnels over them, the lines in the open over
        // those and points on top; a stable order keeps a road's pieces together.
        std::stable_sort(celda.registros.begin(), celda.registros.end(),
                         [](const TRegistroEscritura& a, const TRegistroEscritura& b) {
                             auto rango = [](const TRegistroEscritura& r) {
                                 return r.tipo == 3   ? (r.capa == kCapaMarOsm ? 0 : 1)
                                        : r.tipo == 0 ? (r.tunel ? 2 : 3)
                                                      : 4;
                             };
                             return rango(a) < rango(b);
                         });
        if (celda.registros.size() > 0x7FFF) celda.registros.resize(0x7FFF);
        return !celda.registros.empty();
    }

    // A run of a line's points and the link that names it (none: 0).
    struct TTramoLinea {
        std::vector<P2> puntos;
        uint32_t id = 0;
        const TViaRutaOsm* via = nullptr;
    };
    // The line whole, or on level 0 a routable way cut at its links' ends.
    std::vector<TTramoLinea> Tramos(const TProyectada& p, int nivel) const {
        const auto v = vias_.find(int32_t(p.e - datos_.entidades.data()));
        const auto e = v == vias_.end() ? enlaces_.end() : enlaces_.find(v->first);
        if (nivel > 0 || e == enlaces_.end()) return {{p.puntos, 0, nullptr}};
        std::vector<TTramoLinea> r;
        auto trozo = [&](int32_t a, int32_t b, uint32_t id) {
            if (b <= a || b >= int32_t(p.puntos.size())) return;
            r.push_back({std::vector<P2>(p.puntos.begin() + a, p.puntos.begin() + b + 1), id, v->second});
        };
        int32_t hecho = 0;
        for (const TEnlaceOsm& x : e->second) {
            trozo(hecho, x.desde, 0);
            trozo(x.desde, x.hasta, x.id);
            hecho = std::max(hecho, x.hasta);
        }
        trozo(hecho, int32_t(p.puntos.size()) - 1, 0);
        return r;
    }
    // A line record's link attributes: on level 0's routable runs the link id and the way's posted
    // speed in 5 km/h units; on every level the one-way sense and the tunnel flag, which the
    // painter draws as arrows and tunnel mouths. A line with neither and no link carries none, and
    // one with them but without a link keeps the id of no link.
    static void Pon_Enlace(TRegistroEscritura& s, const TTramoLinea& t, const TEntidadOsm& e) {
        const bool con_id = t.via && t.id;
        if (!con_id && e.sentido == 0 && !e.tunel) return;
        s.con_enlace = true;
        if (con_id) {
            s.id_enlace = t.id;
            s.velocidad = uint8_t(t.via->kmh > 0 ? std::clamp((t.via->kmh + 2) / 5, 1, 31) : 0);
        }
        s.sentido_directo = e.sentido > 0;
        s.sentido_inverso = e.sentido < 0;
        s.tunel = e.tunel;
    }

    static int16_t Centimetros(double m) {
        return int16_t(std::clamp<double>(std::lround(m * 100), 0, 0x7FFF));
    }

    // A raised building stands in the 3D view: its walls' top and base in centimetres above the
    // ground, in its own colour or else its layer's fill. Every point of its outline carries its
    // top in the z table, which makes the cell's heights centimetres; a roof face's points carry
    // their own heights instead.
    void Pon_3D(TRegistroEscritura& r, const TEntidadOsm& e) {
        if (Centimetros(e.altura) == 0) return;
        TColorIG c(0xFFFFFFu);
        const int32_t color = !r.a3d.z.empty() && e.color_techo >= 0 ? e.color_techo : e.color;
        if (color >= 0) {
            c = TColorIG((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
        } else if (const TCapaPolilineas* capa = capas_.Busca_Capa_Id(e.capa)) {
            c = capa->dia.Color_Relleno;
        }
        r.con_3d = true;
        r.a3d.altura = uint16_t(Centimetros(e.altura));
        r.a3d.altura_base = std::min(uint16_t(Centimetros(e.altura_base)), r.a3d.altura);
        r.a3d.color = c.Col16bits();
        if (r.a3d.z.empty()) r.a3d.z.assign(r.puntos.size(), int16_t(r.a3d.altura));
    }

    // The faces of a roof other than flat, rising from the walls' top to its own over the outline's
    // inner point, each face a triangle turned anticlockwise as outlines are; a face carries the
    // building's top and walls as its heights and the roof's colour.
    void Techo(const TEntidadOsm& f, const std::vector<P2>& anillo) {
        TEntidadOsm& e = entidades_techo_.emplace_back(f);
        e.nombre.clear();
        e.altura = f.altura + f.techo;
        e.altura_base = f.altura;
        e.color = f.color_techo >= 0 ? f.color_techo : f.color;
        e.anillos.clear();
        // The inner point of the closed ring, taken about its first point: projected metres are
        // large enough to lose the centroid in rounding.
        const P2 o = anillo.front();
        std::vector<P2> local;
        for (const P2& q : anillo) local.emplace_back(q.first - o.first, q.second - o.second);
        local.push_back(local.front());
        const P2 c = Punto_Interior({local});
        const P2 cima{c.first + o.first, c.second + o.second};
        for (size_t i = 0; i < anillo.size(); ++i) {
            const P2 &a = anillo[i], &b = anillo[(i + 1) % anillo.size()];
            if (a == b) continue;
            TProyectada t;
            t.e = &e;
            t.puntos = {a, b, cima};
            t.z = {f.altura, f.altura, f.altura + f.techo};
            if (Area_Anillo_Osm(t.puntos) < 0) std::swap(t.puntos[0], t.puntos[1]);
            if (Area(t.puntos) <= 0) continue;
            t.area = Area(t.puntos);
            t.caja[0] = std::min({a.first, b.first, cima.first}),
            t.caja[2] = std::max({a.first, b.first, cima.first});
            t.caja[1] = std::min({a.second, b.second, cima.second}),
            t.caja[3] = std::max({a.second, b.second, cima.second});
            caras_techo_.push_back(std::move(t));
        }
    }

    const TDatosOsm& datos_;
    const TSueloOsm* suelo_ = nullptr;
    TCapasPolilineasMain capas_;
    std::map<int32_t, const TViaRutaOsm*> vias_;
    std::map<int32_t, std::vector<TEnlaceOsm>> enlaces_;
    TProyeccion proyeccion_;
    int wgs84_ = -1;
    std::vector<TProyectada> proyectadas_;
    // The roof faces of the buildings and the features they stand for (addresses kept).
    std::vector<TProyectada> caras_techo_;
    std::deque<TEntidadOsm> entidades_techo_;
    // The cell index of the level being written: cell k's features are en_celda_[inicio_celda_[k]
    // .. inicio_celda_[k + 1]).
    std::vector<int64_t> inicio_celda_;
    std::vector<int32_t> en_celda_;
    TProgresoOsm& progreso_;
};

// Liang-Barsky: the part of a segment inside the box, if any.
bool Recorta_Segmento(P2 a, P2 b, const double c[4], P2& ra, P2& rb) {
    double t0 = 0, t1 = 1;
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.first - c[0], c[2] - a.first, a.second - c[1], c[3] - a.second};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    ra = {a.first + t0 * dx, a.second + t0 * dy};
    rb = {a.first + t1 * dx, a.second + t1 * dy};
    return true;
}

}  // namespace

std::vector<TAnilloOsm> Recorta_Linea_Osm(const TAnilloOsm& l, const double c[4]) {
    std::vector<std::vector<P2>> trozos;
    std::vector<P2> actual;
    for (size_t i = 0; i + 1 < l.size(); ++i) {
        P2 a, b;
        if (!Recorta_Segmento(l[i], l[i + 1], c, a, b)) {
            if (actual.size() >= 2) trozos.push_back(actual);
            actual.clear();
            continue;
        }
        if (actual.empty() || actual.back() != a) {
            if (actual.size() >= 2) trozos.push_back(actual);
            actual.assign(1, a);
        }
        actual.push_back(b);
        if (b != l[i + 1]) {
            trozos.push_back(actual);
            actual.clear();
        }
    }
    if (actual.size() >= 2) trozos.push_back(actual);
    return trozos;
}

const char* Texto_Capas_Osm() { return kCapasOsm; }

void TProgresoOsm::Avanza(const char* fase, int64_t hecho, int64_t total) {
    if (!terminal_) return;
    const int p = total > 0 ? int(std::clamp<int64_t>(hecho * 100 / total, 0, 100)) : 100;
    if (p == por_ciento_ && fase_ == fase) return;
    por_ciento_ = p;
    fase_ = fase;
    std::fprintf(stderr, "\rosm2map: %-10s %3d%%", fase, p);
    std::fflush(stderr);
}

void TProgresoOsm::Termina() {
    if (!terminal_ || por_ciento_ < 0) return;
    std::fputc('\n', stderr);
    std::fflush(stderr);
    por_ciento_ = -1;
    fase_.clear();
}

bool Escribe_Mapa_Osm(const TDatosOsm& datos, const std::string& nombre, const std::string& salida,
                      TResumenOsm2map& resumen, std::string& error, TProgresoOsm* progreso,
                      const TSueloOsm* suelo) {
    TProgresoOsm callado(false);
    TProgresoOsm& avance = progreso ? *progreso : callado;
    TMapaEscritura m;
    // The networks first: their links go into the road records.
    TGrafoRed detalle, gruesa;
    std::vector<TEnlaceOsm> enlaces;
    std::vector<TPiezaRedOsm> piezas;
    avance.Avanza("network", 0, 1);
    Construye_Redes_Osm(datos, detalle, gruesa, resumen, &piezas, &enlaces);
    avance.Avanza("network", 1, 1);
    TConstructor c(datos, enlaces, avance, suelo);
    if (!c.Construye(nombre, m, resumen, error)) return false;
    // The routing section: its blocks name absolute offsets, so the map is laid out once to learn
    // where the section starts (its size does not depend on it), then written with them.
    // The address index: its trees and POI records name absolute positions, so it is laid out
    // with the rest below and written again where it lands (its size does not depend on it).
    TIndiceEscritura indice;
    avance.Avanza("addresses", 0, 1);
    Construye_Indice_Osm(datos, detalle, piezas, indice, resumen);
    avance.Avanza("addresses", 1, 1);
    // The map's first listed country is the address search's default: the countries the address
    // index holds come before those it has no area of (a country whose outline the extract cuts).
    auto en_indice = [&](const TNombreZona& z) {
        return !z.variantes.empty() &&
               std::any_of(indice.areas.begin(), indice.areas.end(), [&](const TAreaIndice& a) {
                   return a.tipo == 0 && !a.nombre.empty() && a.nombre == z.variantes[0].first;
               });
    };
    std::stable_partition(m.nombres.begin(), m.nombres.end(), en_indice);
    auto seccion_indice = [&](int64_t base) {
        m.indice.clear();
        m.flag_indice = 2;
        return Escribe_Indice(indice, base, m.indice, m.parametro_indice, error);
    };
    TOpcionesRed opciones;
    opciones.version = ';';
    opciones.bits = true;
    opciones.extension = true;
    opciones.nodos_bloque = 256;
    const bool con_red = detalle.nodos.size() > 1;
    auto seccion = [&](int64_t base) {
        m.red.clear();
        std::vector<const TGrafoRed*> r{&detalle};
        if (gruesa.nodos.size() > 1) r.push_back(&gruesa);
        return Escribe_Seccion_Routing(r, opciones, base, m.red, error);
    };
    // The icons carry the extract's date, so that one extract always gives the same bytes.
    if (!Paquete_Iconos_Osm(static_cast<time_t>(datos.ultima_fecha), salida + ".iconos" + std::to_string(getpid()),
                            m.iconos, error))
        return false;
    std::vector<uint8_t> b;
    try {
        int64_t base = 0, base_indice = 0;
        avance.Avanza("writing", 0, 4);
        if (con_red && !seccion(0)) return false;
        if (!seccion_indice(0)) return false;
        avance.Avanza("writing", 1, 4);
        Escribe_Mapa(m, &base, &base_indice);
        avance.Avanza("writing", 2, 4);
        if (con_red && !seccion(base)) return false;
        if (!seccion_indice(base_indice)) return false;
        avance.Avanza("writing", 3, 4);
        b = Escribe_Mapa(m);
    } catch (const std::exception& x) {
        error = x.what();
        return false;
    }
    // Under temporary names beside the output, renamed at the end: an old map stays whole until
    // the new one is.
    const std::string temporal = salida + ".tmp" + std::to_string(getpid());
    const std::string companero = std::filesystem::path(salida).replace_extension("rmapf").string();
    const std::string temporal_raster = companero + ".tmp" + std::to_string(getpid());
    if (suelo) {
        TOpcionesRMAP o;
        o.celda = kTeselaSueloOsm;
        o.bits = 24;
        if (!Escribe_RMAP_Niveles(temporal_raster.c_str(), c.teselas, o, error)) {
            std::remove(temporal_raster.c_str());
            return false;
        }
    }
    if (!Guarda_Bytes(temporal, b, error)) {
        std::remove(temporal.c_str());
        std::remove(temporal_raster.c_str());
        return false;
    }
    if ((suelo && std::rename(temporal_raster.c_str(), companero.c_str()) != 0) ||
        std::rename(temporal.c_str(), salida.c_str()) != 0) {
        std::remove(temporal.c_str());
        std::remove(temporal_raster.c_str());
        error = "cannot write " + salida;
        return false;
    }
    avance.Avanza("writing", 4, 4);
    avance.Termina();
    return true;
}
