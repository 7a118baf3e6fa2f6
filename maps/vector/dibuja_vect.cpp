// Drawing of a fast vector map into a map view: the level whose scale suits the view, its visible
// cells (at most 9 in the plan view, else a coarser level is tried; in the 3D views the nearest of
// those under the view's ground quadrilateral), two passes over them (areas and casings, then lines,
// points and labels) and the tunnel mouths of the level.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/logs/registra.h"
#include "base/services/servicios.h"
#include "geodesy/punto_coord.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/scene3d/driver_3d_opengl.h"
#include "graphics/scene3d/objeto_3d.h"
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/pinta_vect.h"
#include "maps/vector/texturas_raster_vect.h"
#include "settings/config/config.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

FuncionAvisoCelda g_aviso_celda = nullptr;

// The cells a level may draw in the plan view, the perspective view and the textured 3D view.
int Max_Celdas(int modo_3d) { return modo_3d == 0 ? 9 : modo_3d == 1 ? 6 : 4; }

// The view's client rectangle as projected corners of the view projection.
bool Corners_Vista(IDC_QuorvGPS& v, const TRectIG& r, vector2D out[4]) {
    const vector2D s[4] = {vector2D::XY(r.left, r.top), vector2D::XY(r.right, r.top),
                           vector2D::XY(r.right, r.bottom), vector2D::XY(r.left, r.bottom)};
    for (int i = 0; i < 4; ++i)
        if (!v.Pantalla_a_Proy(s[i], out[i])) return false;
    return true;
}

// The cells of the range that meet the view's quadrilateral on the ground (q in cell units), the
// nearest to the base point first, at most max; the whole range in row order when the quadrilateral
// is empty (a view whose visible zone was never computed).
std::vector<std::pair<int, int>> Celdas_Frustum(const vector2D q[4], const vector2D& base, int c0, int c1,
                                                int r0, int r1, size_t max) {
    std::vector<std::pair<int, int>> r;  // column, row
    double area = 0;
    for (int i = 0; i < 4; ++i) area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    const bool vacio = !std::isfinite(area) || std::fabs(area) < 1e-9;
    const auto corta = [&](int c, int f) {
        if (vacio) return true;
        const vector2D e[4] = {vector2D::XY(c, f), vector2D::XY(c + 1, f), vector2D::XY(c + 1, f + 1),
                               vector2D::XY(c, f + 1)};
        // Separating axes: the cell's two and the normals of the quadrilateral's edges.
        const auto separa = [&](double nx, double ny) {
            double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
            for (int i = 0; i < 4; ++i) {
                const double a = q[i].x * nx + q[i].y * ny, b = e[i].x * nx + e[i].y * ny;
                a0 = std::min(a0, a), a1 = std::max(a1, a), b0 = std::min(b0, b), b1 = std::max(b1, b);
            }
            return a1 < b0 || b1 < a0;
        };
        if (separa(1, 0) || separa(0, 1)) return false;
        for (int i = 0; i < 4; ++i) {
            const vector2D& a = q[i];
            const vector2D& b = q[(i + 1) % 4];
            if (separa(a.y - b.y, b.x - a.x)) return false;
        }
        return true;
    };
    for (int f = r0; f <= r1; ++f)
        for (int c = c0; c <= c1; ++c)
            if (corta(c, f)) r.emplace_back(c, f);
    if (!vacio) {
        const auto d2 = [&](const std::pair<int, int>& k) {
            const double dx = k.first + 0.5 - base.x, dy = k.second + 0.5 - base.y;
            return dx * dx + dy * dy;
        };
        std::stable_sort(r.begin(), r.end(), [&](const auto& a, const auto& b) { return d2(a) < d2(b); });
    }
    if (r.size() > max) r.resize(max);
    return r;
}

}  // namespace

void Set_Aviso_Celda(FuncionAvisoCelda f) { g_aviso_celda = f; }

TStackBocaTunel& TMapaVectorialFast::Bocas() {
    if (!bocas_) bocas_ = std::make_unique<TStackBocaTunel>();
    return *bocas_;
}

bool TMapaVectorialFast::Pinta(IDC_QuorvGPS& vista, int, int, int32_t nivel_forzado) {
    int32_t selector = nivel_forzado;
    return Dibuja(vista, selector);
}

bool TMapaVectorialFast::Dibuja(IDC_QuorvGPS& v, int32_t& selector) {
    // The textured 3D view shows only maps with 3D content.
    if (v.Modo_3D() == 2 && !contenido_3d.load()) return false;
    if (niveles.Num_Elem() == 0 || !v.Get_Proyeccion()) return false;
    TPuntoCoord centro;
    v.Coord_Objetivo(centro);
    float r = v.Resolucion(this, centro);
    if (r > 0) r = 1.0f / r;
    if (v.Modo_3D() != 0) r *= 2;
    const int inicio = selector >= 0 ? selector : primer_nivel;
    const int n = niveles.Num_Elem();
    for (int i = std::max(0, inicio); i < n; ++i) {
        TLevelVectorialFast* leido = Nivel_Leido(i);
        if (!leido) continue;
        TLevelVectorialFast& nivel = *leido;
        if (!(nivel.umbral < 1e-5f || nivel.umbral > r || i == n - 1 || inicio > 0)) continue;
        if (Pinta_Nivel(nivel, v)) {
            if (selector < 0) selector = -(i + 1);
            return true;
        }
    }
    return false;
}

bool TMapaVectorialFast::Pinta_Nivel(TLevelVectorialFast& nivel, IDC_QuorvGPS& v) {
    TProyeccion* pv = v.Get_Proyeccion();
    if (!pv) return false;
    const TRectIG cliente = v.GetClientRectV();
    vector2D esquinas[4];
    TRectIGd zona;
    const TRectIGd& caja_vista = v.Caja_Visible;
    if (v.Modo_3D() != 0 && caja_vista.xmax > caja_vista.xmin && caja_vista.ymax > caja_vista.ymin) {
        // The ground the view shows up to its horizon, where the client's top corners may see sky.
        for (int i = 0; i < 4; ++i) esquinas[i] = v.Esquinas_Visibles[i];
        zona = caja_vista;
    } else {
        if (!Corners_Vista(v, cliente, esquinas)) return false;
        IDCcoord::Cuadrilatero_Rect_Doubles(esquinas, zona);
    }
    // The visible area in map coordinates.
    const int dc = Datum_Configurado();
    TMatriz3 vista_a_mapa;
    if (!(datum == dc && proyeccion == *pv)) {
        if (!TProyeccion::Transformacion_Afin(zona, *pv, dc, proyeccion, datum, vista_a_mapa)) {
            v.Texto_Estado += "Error Crea_Matriz_Transf_Proys ";
            return false;
        }
        vector2D m[4];
        for (int i = 0; i < 4; ++i) m[i] = vista_a_mapa.Transforma(esquinas[i]);
        IDCcoord::Cuadrilatero_Rect_Doubles(m, zona);
    }
    const vector2D g[4] = {nivel.matriz.Transforma(vector2D::XY(zona.xmin, zona.ymin)),
                           nivel.matriz.Transforma(vector2D::XY(zona.xmax, zona.ymin)),
                           nivel.matriz.Transforma(vector2D::XY(zona.xmax, zona.ymax)),
                           nivel.matriz.Transforma(vector2D::XY(zona.xmin, zona.ymax))};
    TRectIGd caja;
    IDCcoord::Cuadrilatero_Rect_Doubles(g, caja);
    if (!std::isfinite(caja.xmin) || !std::isfinite(caja.xmax) || !std::isfinite(caja.ymin) ||
        !std::isfinite(caja.ymax))
        return false;
    if (caja.xmax < 0 || caja.ymax < 0 || caja.xmin > nivel.columnas || caja.ymin > nivel.filas) {
        // Nothing of the level is in view: nothing to draw, and no coarser level would draw more.
        return !v.Pintado_Rapido;
    }
    const auto limita = [](double x, int hasta) { return static_cast<int>(std::clamp(x, 0.0, double(hasta))); };
    const int c0 = limita(caja.xmin, nivel.columnas - 1), c1 = limita(caja.xmax, nivel.columnas - 1);
    const int r0 = limita(caja.ymin, nivel.filas - 1), r1 = limita(caja.ymax, nivel.filas - 1);
    const int N = (c1 - c0 + 1) * (r1 - r0 + 1);
    const int M = Max_Celdas(v.Modo_3D());
    std::vector<std::pair<int, int>> elegidas;  // column, row
    if (v.Modo_3D() != 0) {
        // The cells under the view's ground quadrilateral, the nearest M of them.
        if (N > 64 * M) {
            v.Texto_Estado += "ncells>maxcells\r\n ";
            return false;
        }
        vector2D q[4], base = v.Puntos_Frustum[4];
        for (int i = 0; i < 4; ++i) q[i] = v.Puntos_Frustum[i];
        if (!(datum == dc && proyeccion == *pv)) {
            for (vector2D& p : q) p = vista_a_mapa.Transforma(p);
            base = vista_a_mapa.Transforma(base);
        }
        for (vector2D& p : q) p = nivel.matriz.Transforma(p);
        base = nivel.matriz.Transforma(base);
        elegidas = Celdas_Frustum(q, base, c0, c1, r0, r1, size_t(M));
    } else {
        if (N > M) {
            v.Texto_Estado += "ncells>maxcells\r\n ";
            return false;
        }
        for (int f = r0; f <= r1; ++f)
            for (int c = c0; c <= c1; ++c) elegidas.emplace_back(c, f);
    }
    TCacheCeldasMPVF* cache = Cache_MPVF();
    if (!cache) return false;
    // Every chosen cell is fetched once and held through both passes.
    std::vector<std::unique_ptr<TBlockerCelda>> bloqueos;
    std::vector<TCeldaMPVF*> celdas;
    for (const auto& [c, f] : elegidas) {
        if (Celda_Fallida(nivel, f, c)) continue;
        auto b = std::make_unique<TBlockerCelda>();
        TCeldaMPVF* celda =
            v.Pintado_Rapido ? cache->Busca(&nivel, f, c, *b) : cache->Busca_o_Crea(*this, nivel, f, c, *b);
        if (!celda) {
            if (!v.Pintado_Rapido) Marca_Celda_Fallida(nivel, f, c);
            continue;
        }
        celdas.push_back(celda);
        bloqueos.push_back(std::move(b));
    }
    TStackBocaTunel& bocas = Bocas();
    bocas.Vacia();
    const int pasadas = v.Modo_Dibujo == 1 ? 1 : 2;
    int pintadas = 0;
    for (int pasada = 0; pasada < pasadas; ++pasada) {
        if (v.Modo_3D() == 2) v.Pasada_3D = pasada + 1;
        for (TCeldaMPVF* celda : celdas) pintadas += Pinta_Celda(*celda, nivel, v, zona, pasada);
    }
    bocas.Pinta(v);
    if (pintadas == 0) v.Texto_Estado += "ncells_ok==0 ";
    return pintadas > 0 || !v.Pintado_Rapido;
}

bool TMapaVectorialFast::Prepara_Transformacion(TCeldaMPVF& celda, IDC_QuorvGPS& v, bool& empujada) {
    empujada = false;
    const TMatriz3* m = nullptr;
    if (!Transformacion_Celda(celda, v, m)) return false;
    if (!m) return true;
    v.Push_Matriz2D(*m, false, true);
    empujada = true;
    return true;
}

bool TMapaVectorialFast::Transformacion_Celda(TCeldaMPVF& celda, IDC_QuorvGPS& v, const TMatriz3*& m) {
    m = nullptr;
    TProyeccion* pv = v.Get_Proyeccion();
    if (!pv) return false;
    const int dc = Datum_Configurado();
    if (datum == dc && proyeccion == *pv) return true;
    if (celda.proyeccion_vista != pv || celda.datum_vista != dc) {
        const TDibVect& d = celda.dib;
        TRectIGd r;
        r.xmin = std::min(d.esquinas[0], d.esquinas[2]);
        r.xmax = std::max(d.esquinas[0], d.esquinas[2]);
        r.ymin = std::min(d.esquinas[1], d.esquinas[3]);
        r.ymax = std::max(d.esquinas[1], d.esquinas[3]);
        if (!TProyeccion::Transformacion_Afin(r, proyeccion, datum, *pv, dc, celda.transformacion)) return false;
        celda.proyeccion_vista = pv;
        celda.datum_vista = dc;
    }
    m = &celda.transformacion;
    return true;
}

int TMapaVectorialFast::Pinta_Celda(TCeldaMPVF& celda, TLevelVectorialFast& nivel, IDC_QuorvGPS& v,
                                    const TRectIGd& zona, int pasada) {
    TDibVect& d = celda.dib;
    if (d.num_puntos <= 0) return 1;
    TParamsPintaVect p;
    p.vista = v.GetClientRectV();
    p.mapa_inf = vector2D::XY(zona.xmin, zona.ymin);
    p.mapa_sup = vector2D::XY(zona.xmax, zona.ymax);
    p.modo = v.Modo_Dibujo;
    p.pasada = pasada;
    p.codepage = codepage;
    p.elevacion[0] = nivel.numero;
    p.elevacion[1] = proyeccion.Es_Vacia() ? 0 : static_cast<int32_t>(proyeccion.Get_Id());
    p.opcion_polilinea = v.Estilo_Polilinea;
    Lee_Ajustes_Pintado(p);
    p.bocas = pasada == 1 ? &Bocas() : nullptr;
    p.texturas = fuente_texturas;
    if (!p.texturas && texturas_raster) {
        // The companion raster's tile of this cell; a cell named after another tile (its roofs cut
        // from the ground picture there) asks for that one when the setting says so.
        p.texturas = texturas_raster->Nivel(nivel.numero);
        p.peticion_textura[0] = celda.fila;
        p.peticion_textura[1] = celda.columna;
        if (!d.nota.IsEmpty() && Config_LeeBool("3D", "Buildings_Usar_Suelo_para_Techo", true))
            Numeros_Nombre_Celda(d.nota.c_str(), p.peticion_textura[0], p.peticion_textura[1]);
    }
    p.objeto_3d = &TMapaVectorialFast::Pinta_Objeto_3D;
    p.mapa_objeto_3d = this;
    p.cache_texturas = cache_texturas;
    p.desplazamiento_textura = desplazamiento_texturas;
    bool empujada = false;
    if (v.Modo_3D() == 2) {
        // The 3D view composes the transform with the cell's own matrix.
        if (!Transformacion_Celda(celda, v, p.transformacion)) return 0;
    } else if (!Prepara_Transformacion(celda, v, empujada)) {
        return 0;
    }
    const float factor = v.Modo_3D() != 0 ? 10.0f : v.Escala_Fila(0);
    if (factor != 1e-7f && factor > 0) {
        p.escala = 1.0f / factor;
        d.Pinta(v, p);
    }
    if (empujada) v.Pop_Matriz2D();
    return 1;
}

void TMapaVectorialFast::Pinta_Objeto_3D(void* mapa, IDC_QuorvGPS& v, const char* modelo, int16_t x,
                                         int16_t y, int16_t z) {
    auto* m = static_cast<TMapaVectorialFast*>(mapa);
    IDCOpenGL* gl = v.GetOpenGL();
    if (!m || !gl || !modelo) return;
    // The model lies beside the map: a name that climbs out of its folder or names another one
    // is not followed.
    const TStringNomFitx nombre(modelo);
    if (std::strcmp(nombre.nom_fitx_ext(), modelo) != 0 || std::strcmp(modelo, "..") == 0) return;
    TStringNomFitx f(m->fichero);
    f.Set_nom_fitx_ext(modelo);
    TObjeto3D objeto;
    DString error;
    if (!objeto.Lee(f, error)) return;
    TDriver3DOpenGL driver(*gl);
    objeto.Pinta(vector3D(x, y, z), driver, 0, 1, 0, 1, 0);
    ++v.Primitivas_3D_Dibujadas;
}

bool TMapaVectorialFast::Celda_Fallida(const TLevelVectorialFast& nivel, int fila, int columna) {
    std::lock_guard<std::mutex> l(fallidas_cerrojo_);
    return fallidas_.count({nivel.numero, fila, columna}) != 0;
}

void TMapaVectorialFast::Marca_Celda_Fallida(const TLevelVectorialFast& nivel, int fila, int columna) {
    // A table entry outside the grid or a cell that cannot be decoded: said once, not read again.
    std::lock_guard<std::mutex> l(fallidas_cerrojo_);
    if (!fallidas_.insert({nivel.numero, fila, columna}).second) return;
    char t[160];
    std::snprintf(t, sizeof t, "%s: cell %d,%d of level %d cannot be read; it is not drawn\n",
                  fichero.nom_fitx_ext(), columna, fila, nivel.numero);
    if (TRegistra* log = TRegistra::Comun()) log->Escribe(t);
    if (g_aviso_celda) g_aviso_celda(t);
}
