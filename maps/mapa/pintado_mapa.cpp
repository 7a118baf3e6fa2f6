/*
 * Turns one map into drawing calls on a view and decides, before and during that, whether and how
 * it shows. Pinta_Mapa filters by visibility, reserves the notice's corner, then runs the raster
 * and vector parts. The raster part gets an image zone and a screen rectangle from Zona_Visible,
 * lets the image read that zone into a scratch picture or leave it in place, and sends the result
 * through TSalidaMapas. The mask and the attribute query rely on the map's stored needs-blending
 * flag, so Aplica_Color_Transparente has to run after its colour or outline changes and before
 * they are asked.
 */
#include "maps/mapa/pintado_mapa.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/geometry/poligono_2d.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/model/seleccion_elementos.h"
#include "geodesy/datums.h"
#include "geodesy/punto_coord.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/colors/color_ig.h"
#include "graphics/pictures/dib_format.h"
#include "graphics/raster/rasterizer_kvx.h"
#include "maps/mapa/mapa.h"
#include "viewer/view/idc_quorvgps.h"

bool Visible_En_Vista(const TMapa& m, float s, float rumbo) {
    if (!m.Flag(bVisible)) return false;
    // Either value at or below -0.5 switches the heading test off, so a map without a set
    // orientation shows at every heading. The comparison is strict and negated: a difference equal
    // to the range hides the map, and so does a NaN.
    if (m.orientacion > -0.5f && m.orientacion_rango > -0.5f) {
        if (!(std::fabs(Diferencia_Angulos(rumbo, m.orientacion)) < m.orientacion_rango)) return false;
    }
    if (m.max_zoom < -0.1f && m.min_zoom < -0.1f) return true;
    // A limit counts only above 1e-6, so a zero or negative one is open on its side. With max_zoom
    // 2 and min_zoom 0, a scale of 2.5 hides the map while 2 and 0.01 both show it.
    if (m.max_zoom > 1e-6f && s > m.max_zoom) return false;
    if (m.min_zoom > 1e-6f && s < m.min_zoom) return false;
    return true;
}

char Letra_Orientacion(const TMapa& m, float rumbo) {
    if (!m.nombre.es_extension("CBIR") && !m.fichero_imagen.es_extension("CBIR")) return '*';
    // Adding pi moves the difference so that heading 0 falls in the middle of the range: it gives
    // a = pi, which lands between 3pi/4 and 5pi/4 and answers 'N'. The south sector straddles the
    // wrap, which is why it is tested at both ends first.
    double a = Diferencia_Angulos_D(rumbo, 0.0) + M_PI;
    if (a >= 7 * M_PI / 4 || a <= M_PI / 4) return 'S';
    if (a <= 3 * M_PI / 4) return 'E';
    if (a <= 5 * M_PI / 4) return 'N';
    return 'W';
}

void Calcula_Transparencia(TMapa& m) {
    m.Calcula_Necesita_Mezcla();
}

int Modo_Mezcla(const TMapa& m, bool con_color_transparente, bool transformada) {
    int modo = con_color_transparente ? kMezclaColorTransparente : kMezclaCopia;
    // Opacity replaces the mode instead of adding to it, but the values are built as bits: 3 is 1
    // | 2. Callers can therefore test each bit alone. Opacity 128 with a transparent colour and a
    // transformed, non-dynamic image gives 3 | 0x20 = 0x23.
    if (m.opacidad < 255) modo = con_color_transparente ? kMezclaAlfaColorTransparente : kMezclaAlfa;
    if (transformada && !(m.imagen && m.imagen->EsDinamico())) modo |= kMezclaTransformada;
    return modo;
}

TColorIG Color_En_Punto(TMapa& m, const TPuntoCoord& p, bool con_nivel) {
    const TColorIG blanco(255, 255, 255);
    if (!m.imagen) return blanco;
    vector2D px;
    // The range is tested on the real values, before the cast below: -0.4 would truncate to 0 and
    // pass for a pixel of the first column. The negated form also turns NaN away. Height can be
    // negative, depending on row order, hence the absolute value.
    if (!m.Coord_a_Pixel(p, px, -1) ||
        !(px.x >= 0 && px.y >= 0 && px.x < m.imagen->Width() && px.y < std::abs(m.imagen->Height())))
        return blanco;
    const int x = static_cast<int>(px.x), y = static_cast<int>(px.y);
    if (!con_nivel) return m.imagen->GetPixel(x, y);
    TParamsSubTDib params;
    params.multithread = 0;
    return m.imagen->GetPixel_Ex(x, y, params);
}

// ---- the view's drawing context --------------------------------------------------------------------

bool TSalidaMapas::Blit(const TRectIG& destino, const TRectIG& origen, TDibIG& dib,
                        const TAdvStetchDIBitsData& datos) {
    // The drawing layer counts source rows from the top whatever their stored order.
    TRectIG o = origen;
    // A positive height means rows stored bottom-up, so the rectangle is mirrored. With h = 100,
    // stored rows 10 to 30 become 70 to 90 from the top. This undoes the mirroring Pinta_Raster
    // applies to its zone; changing one without the other reads the wrong band of the image.
    if (dib.Height() > 0) {
        const int h = dib.Height();
        o.top = h - origen.bottom;
        o.bottom = h - origen.top;
    }
    return vista.StretchDIBits_Adv(destino, o, dib, &datos);
}

// The pen is kept here as well as set on the context, because Polilinea passes its style in a
// record of its own, while Linea draws with whatever pen the context holds.
void TSalidaMapas::Pluma(const TColorIG& color, int ancho, int estilo) {
    pluma_ = color;
    ancho_pluma_ = ancho;
    estilo_pluma_ = estilo;
    vista.SetPen(color, ancho, estilo);
}

void TSalidaMapas::Linea(const TPointIG& a, const TPointIG& b) {
    vista.Line(a, b);
}

bool TSalidaMapas::Polilinea(TPolilineaCoords& p) {
    TEstiloPolilinea e;
    e.Color_Linea = pluma_;
    e.Ancho_Pluma = ancho_pluma_;
    e.Estilo_Pluma = static_cast<int16_t>(estilo_pluma_);
    // The line style belongs to the view and is shared with everything else drawn on it, so it is
    // put back after the outline.
    const uint8_t antes = vista.Estilo_Polilinea;
    vista.Estilo_Polilinea = 6;
    const bool ok = p.Pinta_Polilinea(vista, TPolilineaCoords::PINTA_NORMAL, &e, true);
    vista.Estilo_Polilinea = antes;
    return ok;
}

bool TSalidaMapas::Relleno_Stencil(const TPointIG* puntos, int n) {
    // The rasteriser's stencil pass draws nothing and tells whether the fill covered the surface;
    // without the rasteriser no fill can be known to hide the view.
    TRasterizerKVX16s* r = vista.UsandoOpenGL() ? nullptr : vista.GetRasterizer();
    // False means "not known to cover", which keeps callers drawing what lies below. Fewer than
    // three points enclose no area.
    if (!r || n < 3) return false;
    vista.SetStencilMode(3);
    const int cubierto = r->Polygon(puntos, n, r->brush_color);
    // Mode 0 has to come back before anything else is drawn, since in mode 3 drawing does not
    // show.
    vista.SetStencilMode(0);
    return cubierto == 2;
}

void TSalidaMapas::Borra(const TColorIG& color) {
    vista.Clear(color);
}

// ---- painting ------------------------------------------------------------------------------------------

namespace {

bool A_Coord(const TPuntoCoordE& e, TPuntoCoord& p) {
    // Both checks are needed: the conversion must succeed and the result must actually hold a
    // position.
    return TPuntoCoordE::CoordE_a_Coord(e, p, -1) && p.Rellenado();
}

bool Es_Relieve(const TMapa& m) {
    return m.Tipo_Obj() == kTipoElementoRelieve;
}

// A point of the image (full-resolution pixels) on the screen; false when it has no screen position.
bool Pixel_a_Pantalla(IDC_QuorvGPS& v, const TMapa& m, double x, double y, vector2D& out) {
    TPuntoCoordE c;
    TPuntoCoord p;
    return m.Pixel_a_Coord(XY(x, y), c, -1) && A_Coord(c, p) && v.Coord_a_Pantalla(p, out);
}

// The 3x3 steps of a 3D view widened to 4x4: (x, y, w) keep their places, z passes through.
TMatriz4 Ancha(const TMatriz3& a) {
    TMatriz4 r;
    // The third row and column of the 3x3, which carry the translation and w, go to index 3:
    // a.m[0][2] lands in r.m[0][3]. Row and column 2 stay as the constructor left them, which is
    // what lets z through.
    const int idx[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[idx[i]][idx[j]] = a.m[i][j];
    return r;
}

// The product a * b, so b applies first to a column vector, the same order the 3x3 products of
// Pinta_Raster use.
TMatriz4 Por(const TMatriz4& a, const TMatriz4& b) {
    TMatriz4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

// The reprojection from the map's projected units to the view's, over the part of the map the view
// shows; the identity when both use the same projection and datum.
bool Reproyeccion(IDC_QuorvGPS& v, TMapa& m, TMatriz3& out) {
    out.Identidad();
    TProyeccion* pv = v.Get_Proyeccion();
    if (!pv) return false;
    TListaDatums& d = ListaDatums();
    // Both datum indices are resolved before comparing, so a map that names the working datum
    // explicitly matches one that uses -1. The identity set above is then the answer.
    if (*pv == m.proyeccion && d.Get_Datum(-1) == d.Get_Datum(m.datum)) return true;
    TRectIGd mapa;
    if (!m.Rect_Proyectado(mapa)) return false;
    auto suma = [](TRectIGd& r, bool& primero, double x, double y) {
        // The first point resets both ranges, so whatever the rectangle held before never widens
        // the result. The flag must be set to true again before each new box.
        if (primero) r.xmin = r.xmax = x, r.ymin = r.ymax = y;
        r.xmin = std::min(r.xmin, x), r.xmax = std::max(r.xmax, x);
        r.ymin = std::min(r.ymin, y), r.ymax = std::max(r.ymax, y);
        primero = false;
    };
    // The map's projected extent in the view's projection, cut with the view's visible box.
    TRectIGd en_vista;
    bool primero = true;
    for (double x : {mapa.xmin, mapa.xmax})
        for (double y : {mapa.ymin, mapa.ymax}) {
            TPuntoCoordE c;
            vector3D q;
            TPuntoCoord p;
            // One corner that cannot be converted fails the whole fit, and the caller then paints
            // without a transform.
            if (!m.Proy_a_Coord(XY(x, y), c, -1) || !A_Coord(c, p) || !v.Coord_a_Proy(p, q)) return false;
            suma(en_vista, primero, q.x, q.y);
        }
    const TRectIGd& caja = v.Caja_Visible;
    TRectIGd corte;
    corte.xmin = std::max(en_vista.xmin, caja.xmin);
    corte.xmax = std::min(en_vista.xmax, caja.xmax);
    corte.ymin = std::max(en_vista.ymin, caja.ymin);
    corte.ymax = std::min(en_vista.ymax, caja.ymax);
    // When map and box do not overlap the whole extent is used instead. A map over 0 to 100 with a
    // box over 40 to 200 is fitted on 40 to 100; with a box over 150 to 200 the cut would run from
    // 150 to 100, so the fit goes back to 0 to 100.
    if (!(corte.xmax > corte.xmin && corte.ymax > corte.ymin)) corte = en_vista;
    // Back into the map's units, where the fit is made.
    TRectIGd zona;
    primero = true;
    for (double x : {corte.xmin, corte.xmax})
        for (double y : {corte.ymin, corte.ymax}) {
            TPuntoCoord p;
            vector2D q;
            if (!v.Proy_a_Coord_Vista(vector3D(x, y, 0), p) || !m.Coord_a_Proy(TPuntoCoordE(p), q, -1))
                return false;
            suma(zona, primero, q.x, q.y);
        }
    // An affine map only approximates a change of projection, so fitting it on the part in view
    // keeps the error small where it would be seen. The result depends on the view's position and
    // has to be computed again for each paint.
    return TProyeccion::Transformacion_Afin(zona, m.proyeccion, m.datum, *pv, -1, out);
}

// The view's busy state: moved or animated.
bool Vista_Ocupada(IDC_QuorvGPS& v) {
    return v.Arrastre_En_Curso() || v.Animacion_En_Curso();
}

}  // namespace

bool Zona_Visible(IDC_QuorvGPS& v, TMapa& m, TRectIG& zona, TRectIG& pantalla) {
    // The picture chosen for painting wins over the map's image, so the zone is in the pixels of
    // the picture that will be read.
    TDibIGformat* img = m.imagen_pintada ? m.imagen_pintada : m.imagen;
    if (!img) return false;
    const int w = img->Width(), h = std::abs(img->Height());
    const TRectIG cliente = v.GetClientRectV();
    if (v.Modo_3D() != 0) {
        pantalla = cliente;
        bool alguno = false;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (const vector2D& e : v.Esquinas_Visibles) {
            TPuntoCoord c;
            vector2D px;
            // In 3D a visible corner with no ground position or no image pixel is skipped, and the
            // box is built from the others. Only when all fail is there no zone. The screen
            // rectangle stays the whole client area, as perspective decides where pixels land.
            if (!v.Proy_a_Coord_Vista(vector3D(e.x, e.y, 0), c) || !m.Coord_a_Pixel(c, px, -1)) continue;
            if (!alguno) x0 = x1 = px.x, y0 = y1 = px.y;
            x0 = std::min(x0, px.x), x1 = std::max(x1, px.x), y0 = std::min(y0, px.y),
            y1 = std::max(y1, px.y);
            alguno = true;
        }
        if (!alguno) return false;
        // Floor and ceil widen the box to whole pixels before it is cut to the image, so partly
        // visible pixels at the edges are kept.
        zona = TRectIG(
            std::max(0, static_cast<int>(std::floor(x0))), std::max(0, static_cast<int>(std::floor(y0))),
            std::min(w, static_cast<int>(std::ceil(x1))), std::min(h, static_cast<int>(std::ceil(y1))));
        return zona.right > zona.left && zona.bottom > zona.top;
    }
    if (w < 0 || h == 0) return false;
    vector2D a, b;
    if (!Pixel_a_Pantalla(v, m, 0, 0, a) || !Pixel_a_Pantalla(v, m, w, h, b)) return false;
    double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    if (v.AdvRenderizer_Enabled()) {
        // Two opposite corners bound the picture only while its sides stay parallel to the
        // screen's. The advanced renderer can turn or reproject it, so the other two corners and
        // the middle of the top edge are added to the box.
        const double extra[3][2] = {{double(w), 0}, {0, double(h)}, {w / 2.0, 0}};
        for (const auto& e : extra) {
            vector2D q;
            // A point without a screen position counts as (-1, -1), which stretches the box
            // towards the top left instead of dropping the map; the cut with the client area below
            // limits it.
            if (!Pixel_a_Pantalla(v, m, e[0], e[1], q)) q = XY(-1, -1);
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
    }
    pantalla = TRectIG(std::max(cliente.left, static_cast<int>(std::floor(x0))),
                       std::max(cliente.top, static_cast<int>(std::floor(y0))),
                       std::min(cliente.right, static_cast<int>(std::ceil(x1))),
                       std::min(cliente.bottom, static_cast<int>(std::ceil(y1))));
    if (pantalla.right <= pantalla.left || pantalla.bottom <= pantalla.top) return false;
    const TPointIG esquinas[4] = {{cliente.left, cliente.top},
                                  {cliente.right, cliente.top},
                                  {cliente.right, cliente.bottom},
                                  {cliente.left, cliente.bottom}};
    double px0 = 0, px1 = 0, py0 = 0, py1 = 0;
    for (int i = 0; i < 4; ++i) {
        TPuntoCoord c;
        vector2D px;
        if (!v.Pixel_a_Coord(esquinas[i], c) || !m.Coord_a_Pixel(c, px, -1)) {
            // A view corner may have no position on the map, and then no box can be trusted to
            // hold what is seen, so the whole image is asked for.
            zona = TRectIG(0, 0, w, h);
            return true;
        }
        if (i == 0) px0 = px1 = px.x, py0 = py1 = px.y;
        px0 = std::min(px0, px.x), px1 = std::max(px1, px.x), py0 = std::min(py0, px.y),
        py1 = std::max(py1, px.y);
    }
    // The zone comes from the client area's corners, not from the screen rectangle. For an image
    // 1000 pixels wide and corners that map to -200 and 600.3, it runs from 0 to 601. An empty
    // result after the cut means nothing to paint.
    zona = TRectIG(
        std::max(0, static_cast<int>(std::floor(px0))), std::max(0, static_cast<int>(std::floor(py0))),
        std::min(w, static_cast<int>(std::ceil(px1))), std::min(h, static_cast<int>(std::ceil(py1))));
    return zona.right > zona.left && zona.bottom > zona.top;
}

bool Pinta_Raster(TSalidaMapas& s, TMapa& m, const TArgsPintaMapa& a, TParamsSubTDib* llamante) {
    IDC_QuorvGPS& v = s.vista;
    if ((m.fichero_imagen.IsEmpty() || !m.imagen) && !m.nombre.IsEmpty()) return false;
    const bool avanzado = v.AdvRenderizer_Enabled();
    // Only the advanced renderer picks the picture here. Otherwise imagen_pintada must have been
    // set before the call, and a null one ends the paint.
    if (avanzado) m.imagen_pintada = m.imagen;
    TDibIGformat* img = m.imagen_pintada;
    if (!img) return false;
    TRectIG zona, pantalla;
    if (!Zona_Visible(v, m, zona, pantalla)) return false;
    v.SetHalftoneMode(a.medios_tonos != 0);
    const int alto = img->Height();
    // Zona_Visible counts rows from the top, while the reader and Blit take stored rows. With a
    // height of 100, rows 10 to 30 become 70 to 90.
    if (alto > 0) {
        const int t = alto - zona.bottom, b = alto - zona.top;
        zona.top = t;
        zona.bottom = b;
    }
    TDibIG borrador;
    TParamsSubTDib p;
    // The caller's record is copied first so that its own settings, such as the transparent
    // colour, survive, and the fields of this paint are then written over it.
    if (llamante) p = *llamante;
    p.dib = &borrador;
    p.dc = &v;
    p.painted = 0;
    // While the view is dragged or animated the read is marked as lookup only, together with the
    // busy mark.
    p.lookup_only = p.view_busy = Vista_Ocupada(v) ? 1 : 0;
    p.alpha = m.opacidad;
    p.mode3d = v.Modo_3D();
    p.level_override = &m.nivel_forzado;
    p.variant_mark = Letra_Orientacion(m, v.Rumbo_Vista);
    if (v.escala_dispositivo > 2.1) p.multithread = 0;

    TMatriz3 t, ts, tt;
    TMatriz4 perspectiva;
    if (avanzado) {
        p.use_transform = 1;
        TMatriz3 reproy;
        // Without a reprojection the paint goes on as a plain stretch from the zone to the screen
        // rectangle.
        if (!Reproyeccion(v, m, reproy)) {
            p.use_transform = 0;
        } else {
            TMatriz3 voltea;
            voltea.m[1][1] = -1;
            // Read from right to left: the pixel's y changes sign, the map's matrix takes it to
            // the map's projected units, and the reprojection to the view's. The line below adds
            // the view's plane to reach the screen, while 3D uses tt alone, under the perspective.
            tt = reproy * m.proy_de_pixel * voltea;
            t = v.plano * tt;
            ts = t;
            p.transform = &t;
            p.scale_transform = &ts;
            p.terrain_transform = &tt;
            if (p.mode3d != 0) {
                perspectiva = Por(v.proyeccion, Ancha(tt));
                p.perspective = &perspectiva;
                p.alt_server = v.Servidor_Alturas;
                // Image pixels per screen pixel: a map with 2 pixels per metre in a view at 0.5
                // gives 4. The lower bound on the scale prevents a division by zero.
                p.quality3d = m.Pixels_Por_Metro(0) / std::max(1e-8f, v.Get_Escala());
                vector2D q;
                TPuntoCoord c;
                // Entry 0 of the polygon is the eye and entries 1 to 4 are the visible corners, in
                // image pixels. A point that cannot be converted leaves its entry as it was.
                if (v.Proy_a_Coord_Vista(v.Ojo, c) && m.Coord_a_Pixel(c, q, -1)) {
                    p.view_polygon[0][0] = q.x;
                    p.view_polygon[0][1] = q.y;
                }
                for (int i = 0; i < 4; ++i) {
                    const vector2D& e = v.Esquinas_Visibles[i];
                    if (v.Proy_a_Coord_Vista(vector3D(e.x, e.y, 0), c) && m.Coord_a_Pixel(c, q, -1)) {
                        p.view_polygon[i + 1][0] = q.x;
                        p.view_polygon[i + 1][1] = q.y;
                    }
                }
                // fmod keeps the sign of the heading, so a negative remainder is moved up by a
                // full turn before the division. Adding 45 degrees centres each quadrant: 350
                // gives 395 / 90 = 4, which wraps to 0, and 100 gives 145 / 90 = 1.
                double r = std::fmod(static_cast<double>(v.Rumbo_Vista), 2 * M_PI);
                if (r < 0) r += 2 * M_PI;
                p.view_quadrant = static_cast<int>((r * 180.0 / M_PI + 45.0) / 90.0) % 4;
            }
        }
    }
    s.Zona_Pedida(m, p);
    TRectIG destino = pantalla;
    // The outcome comes back in p.painted: 2 leaves nothing to blit, 1 means the scratch picture
    // holds the zone, and any other value means the blit reads the image itself.
    img->Genera_SubTdib2(zona, destino, p);
    s.Zona_Leida(m, p);
    if (!v.Lecturas_Completas) {
        m.fraccion_cargada = static_cast<float>(p.loaded);
        m.valor_fuente = static_cast<float>(p.valor_fuente);
        if (llamante) {
            // The record goes back whole, but not the pointers to this paint's scratch image and
            // transforms, which end with it.
            TParamsSubTDib& c = *llamante;
            TDibIG* dib = c.dib;
            IDC* dc = c.dc;
            const TMatriz3 *t0 = c.transform, *t1 = c.scale_transform, *t2 = c.terrain_transform;
            const TMatriz4* t3 = c.perspective;
            int32_t* nivel = c.level_override;
            c = p;
            c.dib = dib;
            c.dc = dc;
            c.transform = t0;
            c.scale_transform = t1;
            c.terrain_transform = t2;
            c.perspective = t3;
            c.level_override = nivel;
        }
    }
    if (p.painted == 2) return true;
    TDibIG* fuente = img;
    TRectIG origen = zona;
    TMatriz3 t_borrador;
    const bool transformada = p.use_transform && p.transform;
    if (p.painted == 1) {
        fuente = &borrador;
        origen = TRectIG(0, 0, borrador.Width(), borrador.AHeight());
        if (transformada && borrador.Width() > 0) {
            TMatriz3 mueve, escala;
            mueve.Traslacion(XY(zona.left, zona.top));
            // One factor, taken from the widths, serves both axes. A zone 800 pixels wide read
            // into a scratch picture of 200 gives 4, so scratch column 50 stands for column 200 of
            // the zone; the translation then adds the zone's origin and t takes it to the screen.
            escala.Escala(static_cast<double>(zona.Width()) / borrador.Width());
            t_borrador = t * mueve * escala;
        }
    } else {
        // The transform maps picture pixels; the source rectangle goes in stored rows.
        t_borrador = t;
    }
    // The transparent colour comes from the caller's record, not from the map. The bit it sets in
    // the mode is also what guarantees a non-null record where the colour is read below.
    const bool con_color = llamante && llamante->color_transparente;
    const int modo = Modo_Mezcla(m, con_color, transformada && avanzado);
    TAdvStetchDIBitsData datos;
    if (modo & kMezclaColorTransparente) {
        // The rasteriser drops a colour by its 16-bit value.
        datos.flags |= TAdvStetchDIBitsData::TRANSPARENTE | TAdvStetchDIBitsData::TRANSPARENTE16;
        datos.color_transparente = *llamante->color_transparente;
        datos.transparente16 = datos.color_transparente.Col16bits_565();
    }
    if (modo & kMezclaAlfa) {
        datos.flags |= TAdvStetchDIBitsData::ALPHA;
        datos.alpha = static_cast<unsigned>(m.opacidad);
    }
    if (modo & kMezclaTransformada) {
        datos.flags |= TAdvStetchDIBitsData::TRANSFORMADA;
        // The record keeps a pointer to this local matrix, which therefore has to outlive the
        // blit.
        datos.transformada = &t_borrador;
    }
    const bool ok = s.Blit(pantalla, origen, *fuente, datos);
    // This paint still answers false. Splitting the image into cells can only serve a later one,
    // and it is tried only when the blit read the image directly and the image is not dynamic yet.
    if (!ok && v.Obten_hdc() && fuente == img && !img->EsDinamico()) img->FragmentaEnCeldas();
    return ok;
}

namespace {

// Where an icon record goes: its bitmap's rectangle, then its text's; an empty rectangle for a part
// it does not show. Leaves the text's font selected.
void Zonas_Registro_Icono(IDC& dc, const TRegistroIcono& r, TRectIG& bitmap, TRectIG& texto) {
    bitmap = texto = TRectIG(0, 0, 0, 0);
    const uint32_t flags = dc.IsPrinter() ? r.flags_impresora : r.flags_pantalla;
    const TRectIG c = dc.GetClientRectV();
    const int margen = 10 * std::max(1, dc.escala_dispositivo);
    int x = c.left + margen;
    const int base = c.bottom - margen;
    if ((flags & 0x2) && r.bitmap && r.bitmap->Width() > 0) {
        const int w = r.bitmap->Width(), h = r.bitmap->AHeight();
        bitmap = TRectIG(x, base - h, x + w, base);
        // The text starts half a margin after the bitmap. At scale 1 a bitmap 32 pixels wide puts
        // it at left + 10 + 32 + 5 = left + 47; without a bitmap it starts at left + 10.
        x += w + margen / 2;
    }
    if ((flags & 0x4) && !r.texto.IsEmpty()) {
        // The font has to be selected before measuring, and it stays selected so that
        // Pinta_Registro_Icono writes with the size measured here.
        dc.SetFont("DejaVu Sans", 12 * std::max(1, dc.escala_dispositivo), 0, 0, 0, 400, false, false, 0);
        const TSizeIG t = dc.GetTextExtent(r.texto.c_str(), -1, 65001);
        texto = TRectIG(x, base - t.height, x + t.width, base);
    }
}

}  // namespace

void Reserva_Registro_Icono(IDC& dc, const TRegistroIcono& r) {
    TRectIG bitmap, texto;
    Zonas_Registro_Icono(dc, r, bitmap, texto);
    for (const TRectIG& z : {bitmap, texto}) {
        if (z.right <= z.left) continue;
        // The same record is reserved before the map is painted and again after the notice is
        // written, so an identical rectangle is not added twice.
        bool ya = false;
        for (const TRectIG& e : dc.etiquetas)
            ya = ya || (e.left == z.left && e.top == z.top && e.right == z.right && e.bottom == z.bottom);
        if (!ya) dc.etiquetas.push_back(z);
    }
}

void Pinta_Registro_Icono(IDC& dc, const TRegistroIcono& r, const TColorIG& color) {
    TRectIG bitmap, texto;
    Zonas_Registro_Icono(dc, r, bitmap, texto);
    if (bitmap.right > bitmap.left) {
        const int w = r.bitmap->Width(), h = r.bitmap->AHeight();
        dc.StretchDIBits(bitmap, TRectIG(0, 0, w, h), *r.bitmap, 0);
    }
    if (texto.right > texto.left) {
        dc.SetBkMode(1);
        dc.SetTextColor(color);
        // The notice is never dropped for a label in its place: the labels drawn so far are set
        // aside while it is written, then come back with its own places among them.
        std::vector<TRectIG> etiquetas;
        etiquetas.swap(dc.etiquetas);
        dc.TextOut(texto.left, texto.top, r.texto.c_str(), 65001);
        dc.etiquetas.swap(etiquetas);
        Reserva_Registro_Icono(dc, r);
    }
}

bool Pinta_Vectorial(IDC_QuorvGPS& v, TMapa& m, int modo, int flags) {
    if (!m.vectorial) return false;
    m.vectorial->Pinta(v, modo, flags, m.nivel_forzado);
    // True tells that the map has a vector part, not that anything was drawn.
    return true;
}

bool Pinta_Mapa(TSalidaMapas& s, TMapa& m, const TArgsPintaMapa& a, TParamsSubTDib* params, int modo,
                int flags) {
    IDC_QuorvGPS& v = s.vista;
    if (!m.Flag(bVisible) || !Visible_En_Vista(m, v.Get_Escala(), v.Rumbo_Vista)) return false;
    if (m.Tiene_Capas()) return false;
    if (Es_Relieve(m) && !Config_LeeBool("DEM", "Pintar_Grid_Todo__DEM", false)) return false;
    bool pintado = false;
    // Labels of the map and of what the view draws over it leave the notice's corner free.
    if (m.registro_icono) Reserva_Registro_Icono(v, *m.registro_icono);
    if (flags & kPintaRaster) pintado = Pinta_Raster(s, m, a, params);
    if (Pinta_Vectorial(v, m, modo, flags)) pintado = true;
    // The notice goes on top of everything the view draws over the map (its labels, POIs, tracks):
    // the view paints it last, through the map set.
    if (m.registro_icono) m.aviso_pendiente = true;
    // The paint time and the notification below happen even when neither part painted, but not
    // after the early returns above.
    m.ultimo_pintado = GetTickCountAdv();
    s.Mapa_Pintado(m, pintado);
    return pintado;
}

void Pinta_Borde(TSalidaMapas& s, TMapa& m, int flags) {
    IDC_QuorvGPS& v = s.vista;
    if (v.Modo_3D() == 2) return;
    try {
        // The flags are tested in order, so 1 wins when both are set, and a value with neither,
        // such as 4, takes the configured frame colour.
        if (flags & 1)
            s.Pluma(TColorIG(240, 0, 255), 8, 1241);
        else if (flags & 2)
            s.Pluma(TColorIG(0, 0, 255), 2, 0);
        else
            s.Pluma(TColorIG(static_cast<uint32_t>(Config_LeeInt("Colores", "Color_Marco_Mapas", 0x505050))),
                    1, 0);
        // The default outline replaces a missing one, and the pixel list is emptied because it
        // would no longer match the outline.
        if (m.poligono.Num_Puntos() == 0 && m.fichero_vectorial.IsEmpty()) {
            m.Poligono_Defecto();
            m.poligono_pixels.clear();
        }
        if (m.poligono.Num_Puntos() == 0) {
            const double w = m.ancho, h = m.alto;
            const double px[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
            TPointIG q[4];
            for (int i = 0; i < 4; ++i) {
                vector2D e;
                // One corner without a screen position drops the whole frame. The four corners are
                // found before the first line, so a partial rectangle is never drawn.
                if (!Pixel_a_Pantalla(v, m, px[i][0], px[i][1], e)) return;
                q[i] = TPointIG(static_cast<int>(e.x), static_cast<int>(e.y));
            }
            for (int i = 0; i < 4; ++i) s.Linea(q[i], q[(i + 1) % 4]);
            return;
        }
        s.Polilinea(m.poligono);
    } catch (...) {
    }
}

bool Pinta_Mascara(TSalidaMapas& s, TMapa& m) {
    IDC_QuorvGPS& v = s.vista;
    // A true answer lets what lies below be treated as hidden, so a map that may let something
    // show through is turned away here and by the image test that follows.
    if (m.virtual_ || m.necesita_mezcla || !m.Flag(bVisible)) return false;
    if (m.imagen && (m.imagen->EsTransparente() || m.color_transparente != -1)) return false;
    if (!Visible_En_Vista(m, v.Get_Escala(), v.Rumbo_Vista)) return false;
    TPolilineaCoords* pol = m.Get_Poligono(1);
    if (!pol) return false;
    const int n = pol->Num_Puntos();
    std::vector<TPointIG> pts;
    pts.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        TPointIG q;
        // A missing vertex would change the shape and could make it seem to cover the view, so the
        // mask is abandoned.
        if (!v.Coord_a_Pixel(pol->Punto(i), q)) return false;
        pts.push_back(q);
    }
    return s.Relleno_Stencil(pts.data(), n);
}

bool Atributos_Pintado(TMapa& m, bool& mezcla, bool& vectorial, bool& vectorial_transparente, int& opacidad) {
    mezcla = vectorial = vectorial_transparente = false;
    bool dinamica = false;
    if (m.imagen) dinamica = m.imagen->EsDinamico();
    mezcla = m.necesita_mezcla;
    // The vector part is looked at only when the map does not already need blending; otherwise
    // both vector flags stay false. When it is looked at, its transparency replaces the image's
    // dynamic state in the answer, and the map is reported as blending either way.
    if (!mezcla && m.vectorial) {
        dinamica = m.vectorial->Transparente();
        vectorial_transparente = dinamica;
        vectorial = mezcla = true;
    }
    opacidad = m.opacidad;
    return dinamica;
}

bool Aplica_Color_Transparente(TMapa& m) {
    if (!m.imagen) return true;
    const bool borde = m.poligono_propio && !m.poligono_pixels.empty();
    if (m.color_transparente != -1 || borde) {
        // Only a dynamic image takes a colour or an outline, so a plain one is split into cells
        // first. If it is still not dynamic the function gives up, leaving the needs-blending flag
        // as it was.
        if (!m.imagen->EsDinamico()) m.imagen->FragmentaEnCeldas();
        if (!m.imagen->EsDinamico()) return false;
    }
    if (m.imagen->Fuente()) {
        TPoligono2D poligono;
        TDibIG::TParansTransparentColor t;
        // This also runs when just an outline is set, or neither; a colour of -1 is then passed as
        // 0xFFFFFFFF.
        t.color = TColorIG(static_cast<uint32_t>(m.color_transparente));
        t.tolerancia = m.tolerancia_transparente;
        if (borde) {
            for (const vector2D& q : m.poligono_pixels) poligono.Anyade(q);
            // The polygon is local to this block, so the pointer is good only during the call
            // below.
            t.poligono = &poligono;
        }
        t.alpha = 0;
        m.imagen->SetTransparentColor(t);
    }
    // Colour and image state both enter into the flag, so it is computed after they have settled.
    Calcula_Transparencia(m);
    return true;
}

// ---- the map's own element paint ----------------------------------------------------------------------

void TMapa::Pinta_Elemento(IDCcoord& dc, TParamsSubTDib* params, TTElementoGPS_Sels* sels) {
    if (dc.Modo_3D() != 0) return;
    // On a context that is not a map view, or without selection flags, only the vector part is
    // painted.
    auto* v = dynamic_cast<IDC_QuorvGPS*>(&dc);
    const uint32_t f = sels ? sels->flags : 0;
    if (v && f) {
        TSalidaMapas s(*v);
        Pinta_Borde(s, *this, static_cast<int>(f));
        // Bit 4 paints the whole map again after its outline; 255 includes kPintaRaster, so the
        // raster part is asked for too.
        if (f & 0x4) {
            TArgsPintaMapa a;
            a.segundo = 1;
            Pinta_Mapa(s, *this, a, params, 0, 255);
        }
    }
    if (vectorial) vectorial->Pinta_Elemento(dc, params, sels);
}
