// The 3D view's drawing of a vector cell through OpenGL: the per-point terrain heights, lines as
// ribbons lying on the terrain, and buildings (walls shaded by the scene's light and a roof).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/numeric/numeros.h"
#include "elements/capas/capa_polilineas.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/scene3d/objeto_3d.h"
#include "maps/vector/cache_texturas.h"
#include "maps/vector/dib_vect.h"
#include "maps/vector/pinta_vect.h"
#include "viewer/view/alt_server.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

// Layers whose records stand at the height their text gives (contour lines).
bool Es_Capa_Curva_Nivel(int id) {
    return id == 63 || id == 1061 || id == 1062;
}

// A decimal height text, bounded: no digits give 0, an overflow is clamped to 16 bits.
int16_t Altura_Texto(const char* t) {
    if (!t) return 0;
    while (*t == ' ') ++t;
    const bool negativo = *t == '-';
    if (*t == '-' || *t == '+') ++t;
    int64_t v = 0;
    // The cap at each digit keeps a long number from overflowing while it still ends above the
    // 16-bit range: "123456789" stops at 1048576 and comes out as 32767. Reading ends at the first
    // character that is no digit, so "12.5" gives 12.
    for (; *t >= '0' && *t <= '9'; ++t) v = std::min<int64_t>(v * 10 + (*t - '0'), 1 << 20);
    if (negativo) v = -v;
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
int16_t Corta16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// A layer's or a width's value truncated to an integer, bounded (a layer file may hold anything).
int64_t Entero_Acotado(double v) {
    // NaN and the infinities become 0. The clamp below comes before the cast, since converting a
    // double outside the integer's range is undefined.
    if (!std::isfinite(v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -1e9, 1e9));
}

// The integer part of a / b rounded half away from zero.
int Divide_Redondeando(int64_t a, int64_t b) {
    // Half the divisor is added before dividing, with everything doubled to stay in integers: 7 /
    // 2 gives (14 + 2) / 4 = 4, and -7 / 2 gives -4. b must not be 0; the ribbon code skips
    // segments of no length before calling.
    const int64_t q = (2 * std::llabs(a) + std::llabs(b)) / (2 * std::llabs(b));
    return static_cast<int>((a < 0) != (b < 0) ? -q : q);
}

// The view's pixels per map unit at a vertex, and the layer's visibility there.
bool Visible_En(IDC_QuorvGPS& dc, TCapaPolilineas* capa, int x, int y, int z, int fila, float& escala) {
    escala = dc.Escala_Punto3D(x, y, z, fila);
    // Written this way round so that NaN is refused along with zero and negative scales; the scale
    // is a divisor here and in Pinta_Linea_Gruesa_GL.
    if (!(escala > 0)) return false;
    return !capa || capa->Visible_Escala(1.0f / escala, 0);
}

// The side culled under ribbons and roofs: the one facing down. Outlines run anticlockwise seen
// from above, which the surface's y flip turns into the back side.
int Lado_Oculto(const IDC_QuorvGPS& dc) {
    return dc.Voltea_Y_GL ? 1 : -1;
}

}  // namespace

// Fills alturas with one height per point and keeps it between paints. With heights present,
// tick_alturas 0 means they are final; any other value is the tick from which they are asked for
// again.
void TDibVect::Calcula_Alturas(IDC_QuorvGPS& dc, const int32_t elevacion[2]) {
    if (!alturas.empty()) {
        if (tick_alturas == 0) return;
        // The difference is read as signed so that the test survives the wrap of the tick counter:
        // at tick 5 with a due tick of 0xFFFFFFF0 it is 21, and the refresh goes ahead.
        if (static_cast<int32_t>(GetTickCountAdv() - tick_alturas) < 0) return;
    }
    // Cleared before the exits below, so each of them leaves the cell without heights and the next
    // call tries again.
    alturas.clear();
    tick_alturas = 0;
    TAltServer* s = dc.Servidor_Alturas;
    if (!s || num_puntos <= 0 || !s->Hay_Datos_Relieve()) return;
    if (!s->Inicia_Consulta()) return;
    alturas.assign(size_t(num_puntos), 0);
    for (int r = 0; r < num_registros; ++r) {
        const TRegistroVect& g = registros[size_t(r)];
        if (!Es_Capa_Curva_Nivel(g.capa_id)) continue;
        // Contour records get their own height first, and the array goes to the terrain query with
        // these values already in place.
        const int16_t h = Altura_Texto(Texto(r));
        for (int k = 0; k < g.n_puntos; ++k) alturas[size_t(g.primer_punto + k)] = h;
    }
    uint32_t tick = 0;
    s->Rejilla_Alturas(num_puntos, puntos.data(), alturas.data(), rejilla_a_mapa, elevacion[1],
                       vector2D::XY(minimo, minimo), vector2D::XY(maximo, maximo), elevacion[0], tick);
    // A tick left at 0 by the query makes these heights final for the cell.
    tick_alturas = tick;
    s->Fin_Consulta();
}

// Gives records of raised layers an entry when the cell came with none. atributos_locales tells
// the other methods that heights and colours must then be taken from the layer, not from the
// entry.
void TDibVect::Crea_Atributos_3D() {
    if (!atributos3d.empty() || atributos_locales) return;
    // Set before the search, so a cell without raised layers is not searched again at each paint.
    atributos_locales = true;
    std::vector<int> elevados;
    for (int r = 0; r < num_registros; ++r)
        if (registros[size_t(r)].capa && registros[size_t(r)].capa->altura > 0) elevados.push_back(r);
    if (elevados.empty()) return;
    // Filled whole before any record points into it.
    atributos3d.assign(elevados.size(), TAtributos3DVect());
    for (size_t i = 0; i < elevados.size(); ++i) registros[size_t(elevados[i])].atributos = &atributos3d[i];
    Calcula_Colores_Paredes();
}

// Rebuilds the wall colours, one per outline edge, record after record. indice_paredes holds the
// start plus one, with 0 for none: a four-point building placed after 10 colours gets 11 and owns
// entries 10 to 13. Pinta_Edificio_3D reads them back in the same edge order.
void TDibVect::Calcula_Colores_Paredes(bool noche) {
    const TLuz3D luz;
    colores_paredes.clear();
    // Lets Pinta see that the colours belong to the other set and have to be made again.
    paredes_noche = noche;
    for (int r = 0; r < num_registros; ++r) {
        TRegistroVect& g = registros[size_t(r)];
        if (!g.atributos) continue;
        auto* a = const_cast<TAtributos3DVect*>(g.atributos);  // an entry of atributos3d
        // Reset before the skips below, which would otherwise leave an index into the former
        // colours.
        a->indice_paredes = 0;
        // A building whose roof takes a texture stands on walls as a plain block does, and they
        // are lit alike; a two-point panel carries its own picture.
        const bool techo_con_textura = a->indice_techo > 0 && a->altura_base < a->altura && g.n_puntos >= 3;
        if (!atributos_locales && !a->Es_Bloque_Extruido() && !techo_con_textura) continue;
        // The start plus one has to fit in 16 bits. A building that would pass the limit keeps
        // index 0, and its walls are drawn in one unshaded colour.
        if (g.n_puntos < 2 || colores_paredes.size() + size_t(g.n_puntos) > 0xFFFF) continue;
        TColorIG base = Color_Propio(a->Color_24(), g.capa, noche);
        if (atributos_locales) {
            const TEstiloPolilinea* s = Estilo_Capa(g.capa, noche);
            base = s ? (Sin_Color(s->Color_Linea) ? TColorIG(0u) : s->Color_Linea) : TColorIG(0u);
        }
        a->indice_paredes = static_cast<uint16_t>(colores_paredes.size() + 1);
        for (int j = 0; j < g.n_puntos; ++j) {
            int32_t x0, y0, x1, y1;
            Punto_Rejilla(g.primer_punto + j, x0, y0);
            // The modulo closes the outline: the edge of the last point runs back to the first.
            Punto_Rejilla(g.primer_punto + (j + 1) % g.n_puntos, x1, y1);
            // The edge (dx, dy) turned a quarter into (dy, -dx), which points outwards on an
            // anticlockwise outline: an edge going east, (1, 0), gives (0, -1), south.
            vector3D normal(double(y1 - y0), double(x0 - x1), 0);
            if (normal.x != 0 || normal.y != 0) normal.Normaliza();
            TColorIG c = base;
            luz.Sombrea(c, normal, true);
            // Pushed for an edge of no length too, so that the colours stay in step with the
            // outline's edges.
            colores_paredes.push_back(c.Palabra() & 0xFFFFFFu);
        }
    }
}

// Draws the whole line at the scale found at its first vertex. Without a width in metres it is a
// plain strip of pixel width; otherwise a triangle strip with two vertices per point, set off to
// both sides of the line.
void TDibVect::Pinta_Linea_Gruesa_GL(IDC_QuorvGPS& dc, int r, TParamsPintaVect& p, int ancho_pixels,
                                     float ancho_metros, int estilo, const TColorIG& color) {
    if (p.modo_rasterizado == 2) return;
    IDCOpenGL* gl = dc.GetOpenGL();
    const TRegistroVect& g = registros[size_t(r)];
    const int n = g.n_puntos;
    if (!gl || n < 2) return;
    std::vector<GLshort> v(size_t(n) * 3);
    for (int i = 0; i < n; ++i) {
        int32_t x, y;
        Punto_Rejilla(g.primer_punto + i, x, y);
        v[3 * size_t(i)] = GLshort(x);
        v[3 * size_t(i) + 1] = GLshort(y);
        v[3 * size_t(i) + 2] = Altura_Punto(g.primer_punto + i);
    }
    float escala = 0;  // pixels per map unit
    if (!Visible_En(dc, g.capa, v[0], v[1], v[2], p.fila_horizonte, escala)) return;
    // The pixel width turned into map units, and the larger of both widths is used: 4 pixels at
    // 0.5 pixels per unit make 8, so a road 6 wide is drawn 8 wide.
    const float l = float(ancho_pixels) / escala;
    const float ancho = ancho_metros >= l ? ancho_metros : l;
    const bool bajo_pixel = ancho * escala < 1.0f;
    if (p.pasada == 0 && bajo_pixel) return;
    gl->SetColor(color);
    // The width is divided by paso further down, so a grid step of zero or less also takes the
    // plain strip.
    if (ancho_metros <= 0 || bajo_pixel || paso <= 0) {
        gl->SetLineWidth(float(std::max(1, ancho_pixels)));
        gl->DrawArrays16(v.data(), n, GL_LINE_STRIP, 3);
        return;
    }
    // The width in grid units with 1.3 times its size: 10 map units at a step of 0.5 give 26. The
    // cap keeps odd layer widths from growing without bound.
    const int w = static_cast<int>(std::min<int64_t>(Entero_Acotado(double(ancho) * 1.3 / paso), 1 << 16));
    const bool interior = estilo == 1236 || estilo == 1237;
    // The half offsets across each segment; a segment of no length has none.
    std::vector<int> ox(size_t(n - 1), 0), oy(size_t(n - 1), 0);
    std::vector<uint8_t> con(size_t(n - 1), 0);
    for (int i = 0; i + 1 < n; ++i) {
        // Held in 64 bits because two 16-bit coordinates can differ by 65535, whose square does
        // not fit in 32.
        const int64_t dx = v[3 * size_t(i + 1)] - v[3 * size_t(i)],
                      dy = v[3 * size_t(i + 1) + 1] - v[3 * size_t(i) + 1];
        const int64_t largo = std::llround(std::sqrt(double(dx * dx + dy * dy)));
        if (largo == 0) continue;
        // Half the width across the segment: with dx 30, dy 40 and w 20 the length is 50, a is 16
        // >> 1 = 8 and b is 12 >> 1 = 6. The strip's two vertices are then (x - 8, y + 6) and (x +
        // 8, y - 6).
        int a = Divide_Redondeando(dy * w, largo) >> 1, b = Divide_Redondeando(dx * w, largo) >> 1;
        if (interior) {
            // The inner line of a double road: two grid units narrower a side.
            a = a > 0 ? a - 2 : a < 0 ? a + 2 : 0;
            b = b > 0 ? b - 2 : b < 0 ? b + 2 : 0;
        }
        ox[size_t(i)] = a, oy[size_t(i)] = b, con[size_t(i)] = 1;
    }
    std::vector<GLshort> tira(size_t(n) * 6);
    for (int i = 0; i < n; ++i) {
        int a = 0, b = 0, k = 0;
        // An inner point takes the mean offset of the segments on both sides, an end point that of
        // its only one. If none of them has a length, k stays 0 and both vertices fall on the
        // point itself.
        for (int s : {i - 1, i})
            if (s >= 0 && s < n - 1 && con[size_t(s)]) a += ox[size_t(s)], b += oy[size_t(s)], ++k;
        if (k > 1) a /= k, b /= k;
        const GLshort x = v[3 * size_t(i)], y = v[3 * size_t(i) + 1], z = v[3 * size_t(i) + 2];
        GLshort* q = &tira[6 * size_t(i)];
        q[0] = Corta16(int64_t(x) - a), q[1] = Corta16(int64_t(y) + b), q[2] = z;
        q[3] = Corta16(int64_t(x) + a), q[4] = Corta16(int64_t(y) - b), q[5] = z;
    }
    gl->SetCullFace(Lado_Oculto(dc));
    gl->DrawArrays16(tira.data(), 2 * n, GL_TRIANGLE_STRIP, 3);
    gl->SetCullFace(0);
}

// A stored entry decides by its own heights, a local one by the layer's height cut to an integer:
// 1.9 is no building, 2 is.
bool TDibVect::Es_Edificio(int r) const {
    const TRegistroVect& g = registros[size_t(r)];
    if (g.atributos && !atributos_locales) return g.atributos->altura > 1 || g.atributos->altura_2 != 0;
    return g.capa && Entero_Acotado(g.capa->altura) > 1;
}

// estado_3d remembers how the outline is filled. Until it is 1 the tessellator is called; when
// that returns false the state becomes 1, and later paints draw the outline as a plain fan.
void TDibVect::Pinta_Poligono_GL(IDCOpenGL& gl, TRegistroVect& g, const std::vector<int16_t>& v, int n,
                                 const int16_t* coords) {
    if (g.estado_3d == 1) {
        if (coords)
            gl.DrawArraysTex(v.data(), GL_SHORT, coords, GL_SHORT, n, GL_TRIANGLE_FAN);
        else
            gl.DrawArrays16(v.data(), n, GL_TRIANGLE_FAN, 3);
        return;
    }
    g.estado_3d = gl.Poligono_Teselado(v.data(), n, coords, GL_SHORT) ? 2 : 1;
}

// Fills the outline with each vertex at its own terrain height, so that the area follows the
// relief.
void TDibVect::Pinta_Area_Elevada(IDC_QuorvGPS& dc, int r, TParamsPintaVect& p) {
    IDCOpenGL* gl = dc.GetOpenGL();
    TRegistroVect& g = registros[size_t(r)];
    const int n = g.n_puntos;
    if (!gl || n < 3) return;
    const TEstiloPolilinea* s = Estilo_Capa(g.capa, p.noche);
    gl->SetColor(s && !Sin_Color(s->Color_Relleno) ? s->Color_Relleno : TColorIG(0xFFFFFFu));
    std::vector<int16_t> v(size_t(n) * 3);
    for (int k = 0; k < n; ++k) {
        int32_t x, y;
        Punto_Rejilla(g.primer_punto + k, x, y);
        v[3 * size_t(k)] = int16_t(x);
        v[3 * size_t(k) + 1] = int16_t(y);
        v[3 * size_t(k) + 2] = Altura_Punto(g.primer_punto + k);
    }
    Pinta_Poligono_GL(*gl, g, v, n, nullptr);
}

// Works out ground, base and roof heights, builds an upper and a lower outline from them, then
// draws either a two-point panel or the walls followed by the roof.
void TDibVect::Pinta_Edificio_3D(IDC_QuorvGPS& dc, int r, TParamsPintaVect& p) {
    if (p.pasada != 1) return;
    IDCOpenGL* gl = dc.GetOpenGL();
    TRegistroVect& g = registros[size_t(r)];
    const int n = g.n_puntos;
    if (!gl || n < 2) return;
    // The ground is the mean height over the outline; it stays 0 without heights or with absolute
    // ones. Points at 110, 120 and 130 give 120, so a stored height of 800 over a base of 200
    // stands from 320 to 920.
    int64_t suelo = 0;
    if (!alturas.empty() && !alturas_absolutas) {
        for (int k = 0; k < n; ++k) suelo += Altura_Punto(g.primer_punto + k);
        suelo /= n;
    }
    const TAtributos3DVect* a = atributos_locales ? nullptr : g.atributos;
    int64_t techo, base = suelo;
    TColorIG pared, cubierta;
    if (a) {
        techo = int64_t(a->altura) + suelo;
        base = suelo + a->altura_base;
        pared = cubierta = Color_Propio(a->Color_24(), g.capa, p.noche);
    } else {
        const TEstiloPolilinea* s = Estilo_Capa(g.capa, p.noche);
        // The layer's height is multiplied by 100, while a stored altura is used as it is: 12 on a
        // ground of 150 gives 1350.
        techo = Entero_Acotado(double(g.capa ? g.capa->altura : 0) * 100 + double(suelo));
        pared = s ? (Sin_Color(s->Color_Linea) ? TColorIG(0u) : s->Color_Linea) : TColorIG(0u);
        cubierta = s ? (Sin_Color(s->Color_Relleno) ? TColorIG(0xFFFFFFu) : s->Color_Relleno) : TColorIG(0xFFFFFFu);
    }
    const TAtributos3DVect* z = g.atributos;  // the z table and shape of stored and local records alike
    // The table is used only if it holds a value for each point; otherwise the roof is flat at
    // techo. indice_z counts from 1: 5 with four points reads entries 4 to 7 and needs 8 values.
    const bool con_z = z && z->indice_z > 0 && size_t(z->indice_z - 1 + n) <= valores_z.size();
    std::vector<int16_t> arriba(size_t(n) * 3), abajo(size_t(n) * 3);
    for (int k = 0; k < n; ++k) {
        int32_t x, y;
        Punto_Rejilla(g.primer_punto + k, x, y);
        arriba[3 * size_t(k)] = abajo[3 * size_t(k)] = int16_t(x);
        arriba[3 * size_t(k) + 1] = abajo[3 * size_t(k) + 1] = int16_t(y);
        arriba[3 * size_t(k) + 2] = con_z ? valores_z[size_t(z->indice_z - 1 + k)] : Corta16(techo);
        abajo[3 * size_t(k) + 2] = Corta16(base);
    }
    float escala = 0;
    const TRectIG vista = p.vista;
    if (!Visible_En(dc, g.capa, arriba[0], arriba[1], arriba[2], (vista.top + vista.bottom) / 2, escala))
        return;
    gl->SetDepthTest(true);
    const int forma = z ? z->forma : 0;
    if (forma == 1 && n == 4)
        for (int k = 2; k < 4; ++k) arriba[3 * size_t(k) + 2] = abajo[3 * size_t(k) + 2];  // an upright panel
    // The texture pairs of the record's corners, when its table holds that many.
    const auto pares = [&](int esquinas) -> const int16_t* {
        // indice_techo counts pairs from 1: 3 with four corners means pairs 2 to 5, so
        // pares_textura must hold 12 values. A null result makes the drawing below fall back to
        // plain colour.
        if (!z || z->indice_techo == 0) return nullptr;
        const size_t desde = size_t(z->indice_techo - 1);
        if (int64_t(desde) + esquinas > int64_t(num_pares) ||
            2 * (desde + size_t(esquinas)) > pares_textura.size())
            return nullptr;
        return &pares_textura[2 * desde];
    };
    if (n == 2 && z && z->indice_techo > 0) {
        // A wall panel, textured from the paint's texture source.
        const int16_t q[12] = {arriba[0], arriba[1], arriba[2], arriba[3], arriba[4], arriba[5],
                               abajo[3],  abajo[4],  abajo[5],  abajo[0],  abajo[1],  abajo[2]};
        const int16_t* t = pares(4);
        TDibIG* imagen = t ? Textura_Fuente(p) : nullptr;
        if (imagen && gl->BindTextura(*imagen, false, false)) {
            gl->SetColor(TColorIG(0xFFFFFFu));
            gl->DrawArraysTex(q, GL_SHORT, t, GL_SHORT, 4, GL_TRIANGLE_FAN);
            gl->ResetTexturaBlend();
        } else {
            gl->SetColor(pared);
            gl->DrawArrays16(q, 4, GL_TRIANGLE_FAN, 3);
        }
        ++dc.Primitivas_3D_Dibujadas;
        return;
    }
    if (techo - base > 10 && forma == 0) {
        // Without an index the start is the end of the table, so each edge falls outside it and
        // takes the pared colour.
        const size_t primera = g.atributos && g.atributos->indice_paredes > 0
                                   ? size_t(g.atributos->indice_paredes - 1)
                                   : colores_paredes.size();
        for (int j = 0; j < n; ++j) {
            const size_t a0 = 3 * size_t(j), a1 = 3 * size_t((j + 1) % n);
            const int16_t q[12] = {arriba[a0],     arriba[a0 + 1], arriba[a0 + 2], arriba[a1],
                                   arriba[a1 + 1], arriba[a1 + 2], abajo[a1],      abajo[a1 + 1],
                                   abajo[a1 + 2],  abajo[a0],      abajo[a0 + 1],  abajo[a0 + 2]};
            const size_t e = primera + size_t(j);
            gl->SetColor(e < colores_paredes.size() ? TColorIG(colores_paredes[e]) : pared);
            gl->DrawArrays16(q, 4, GL_TRIANGLE_FAN, 3);
            ++dc.Primitivas_3D_Dibujadas;
        }
        dc.Primitivas_3D_Dibujadas += n;
    }
    if (n >= 3) {
        gl->SetCullFace(Lado_Oculto(dc));
        const int16_t* t = pares(n);
        TDibIG* imagen = nullptr;
        // 0xFFFF in both numbers selects the paint's own texture source; other numbers are looked
        // up in the texture cache. t is set only when z is, so z needs no test of its own.
        if (t && z->textura[0] == 0xFFFF && z->textura[1] == 0xFFFF) {
            imagen = Textura_Fuente(p);
        } else if (t && p.cache_texturas && p.texturas_edificios) {
            int32_t id = -1;
            TEntradaTextura* e = p.cache_texturas->Busca(id, z->textura[0], z->textura[1], nullptr);
            if (e) {
                imagen = &e->imagen;
                gl->Pon_Matriz_Textura(id + p.desplazamiento_textura, escala_textura[0]);
            }
        }
        // A texture that is not found or does not bind leaves the roof filled with cubierta.
        if (imagen && gl->BindTextura(*imagen, false, false)) {
            gl->SetColor(TColorIG(0xFFFFFFu));
            Pinta_Poligono_GL(*gl, g, arriba, n, t);
            gl->ResetTexturaBlend();
        } else {
            gl->SetColor(cubierta);
            Pinta_Poligono_GL(*gl, g, arriba, n, nullptr);
        }
        // The cell's own pair scale for the records that follow.
        if (imagen) gl->SetTextureScale(escala_textura[0], escala_textura[1]);
        ++dc.Primitivas_3D_Dibujadas;
        gl->SetCullFace(0);
    }
}

// Null when building textures are switched off or the paint has no source; the callers then draw
// in plain colour.
TDibIG* TDibVect::Textura_Fuente(const TParamsPintaVect& p) const {
    if (!p.texturas || !p.texturas_edificios) return nullptr;
    return p.texturas->Textura(p.peticion_textura[0], p.peticion_textura[1]);
}
