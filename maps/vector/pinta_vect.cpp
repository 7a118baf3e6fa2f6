/*
 * Paints the records of a vector cell in two passes and holds the style rules they share. Pinta
 * opens the cell's transform and, in pass 0 alone, projects the records and marks the visible ones
 * in proyeccion_; pass 1 draws from that result, so pass 0 has to run first. Pinta_Registro sends
 * each record to the line, area or point drawing, or to the OpenGL 3D drawing. Area fills and the
 * casing of double lines belong to pass 0; the other lines, points and buildings belong to pass 1.
 * Street names and arrows are gathered on the way and painted at the end of Pinta, while tunnel
 * mouths wait in their own stack.
 */
#include "maps/vector/pinta_vect.h"
#include "base/files/nom_fitx.h"

#include <algorithm>
#include <cmath>

#include "base/numeric/matrices.h"
#include "base/services/servicios.h"
#include "elements/capas/capa_polilineas.h"
#include "graphics/colors/color_ig.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/icons/dib_ig_mask.h"
#include "graphics/opengl/idc_opengl.h"
#include "maps/vector/dib_vect.h"
#include "maps/vector/etiquetas_vect.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The defaults are the style of a record without a layer: black, one pixel wide, with no width in
// metres.
struct TEstiloLinea {
    TColorIG pluma{0u};
    TColorIG segundo{0xFFFFFFu};
    int estilo = 0;
    int ancho = 1;
    float metros = 0;
};

// Settles unset and out-of-range style values once, so that the line drawing can count on real
// colours, a pen of at least 1 and metres not below 0.
TEstiloLinea Estilo_Linea(TCapaPolilineas* capa, bool noche) {
    TEstiloLinea e;
    const TEstiloPolilinea* s = Estilo_Capa(capa, noche);
    if (!s) return e;
    e.pluma = Sin_Color(s->Color_Linea) ? TColorIG(0u) : s->Color_Linea;
    e.segundo = Sin_Color(s->Color_Relleno) ? TColorIG(0xFFFFFFu) : s->Color_Relleno;
    e.estilo = s->Estilo_Pluma;
    e.ancho = s->Ancho_Pluma < 1 ? 1 : s->Ancho_Pluma;
    e.metros = s->Ancho_Metros > 0 ? s->Ancho_Metros : 0;
    return e;
}

// The hatch of a fill style: 0 solid (also for an unset style or one with bit 7), 1 hollow, 2 to
// 7 the hatch patterns.
int Trama_Relleno(int estilo) {
    // 3 stays 3, while 9 and 0x83 both become 0.
    return estilo <= 0 || (estilo & 0x80) || estilo > 7 ? 0 : estilo;
}

// The size of a point layer's icons (its attribute 1121, a length): above 1.0 metres on the
// ground, else the picture's own size.
float Escala_Icono(const TCapaPolilineas* capa) { return static_cast<float>(capa->atributo_1121); }

bool Es_Rojo_Claro(const TColorIG& c) { return (c.Palabra() & 0xFFFFFFu) == (TColoresIG::F_LtRed().Palabra() & 0xFFFFFFu); }

}  // namespace

// The result points into the layer itself and is null without one, so each caller has a fallback
// of its own.
const TEstiloPolilinea* Estilo_Capa(const TCapaPolilineas* capa, bool noche) {
    if (!capa) return nullptr;
    return noche ? &capa->noche : &capa->dia;
}

TColorIG Color_Propio(uint32_t color, const TCapaPolilineas* capa, bool noche) {
    const TColorIG propio(color & 0xFFFFFFu);
    // Without both fills there is no change from day to night to follow, and the feature keeps its
    // own colour.
    if (!noche || !capa || Sin_Color(capa->dia.Color_Relleno) || Sin_Color(capa->noche.Color_Relleno))
        return propio;
    const TColorIG& d = capa->dia.Color_Relleno;
    const TColorIG& n = capa->noche.Color_Relleno;
    // The night fill, moved by the feature's difference from the day fill scaled as the layer's
    // brightness changes from day to night.
    const auto luz = [](const TColorIG& c) { return 299 * c.Red() + 587 * c.Green() + 114 * c.Blue(); };
    // With grey fills of 200 by day and 50 by night k is 0.25, and a feature channel of 240
    // becomes 50 + 40 * 0.25 = 60. A black day fill has brightness 0, and k 1 avoids dividing by
    // it.
    const double k = luz(d) > 0 ? double(luz(n)) / double(luz(d)) : 1.0;
    const auto canal = [k](int p, int dia, int noche_) {
        // The shift can leave the channel's range: a night value of 10 with a difference of -80
        // and k 0.5 gives -30, which is held at 0.
        return int(std::clamp(std::lround(noche_ + (p - dia) * k), 0L, 255L));
    };
    return TColorIG(canal(propio.Red(), d.Red(), n.Red()), canal(propio.Green(), d.Green(), n.Green()),
                    canal(propio.Blue(), d.Blue(), n.Blue()));
}

bool Sin_Color(const TColorIG& c) { return TEstiloPolilinea::Color_Sin_Fijar(c); }

// ---- tunnel mouths ------------------------------------------------------------------------------------

void TStackBocaTunel::Anyade(const TPointIG* pts, int n, const TRectIG& vista) {
    if (!pts || n < 2) return;
    // The icon is asked for once, at the first tunnel. estado then stays 1 with an icon or 2
    // without one, and with 2 no mouth is stored.
    if (estado == 0) {
        TDibCache* c = DibCache();
        icono = c ? c->Icono_Tunel() : nullptr;
        estado = icono ? 1 : 2;
        if (icono) bocas.assign(24, TPointBocaTunel());
    }
    if (estado != 1 || cuenta > kMaxBocas) return;
    const auto guarda = [&](const TPointIG& p, const TPointIG& q) {
        // Only ends inside the view are kept. The array does not grow, so a mouth beyond its size
        // is dropped.
        if (!vista.Contains(p) || cuenta >= static_cast<int32_t>(bocas.size())) return;
        const double dx = p.x - q.x, dy = p.y - q.y;
        TPointBocaTunel& b = bocas[static_cast<size_t>(cuenta++)];
        b.x = p.x;
        b.y = p.y;
        // The direction from the neighbouring point to the end, plus half a turn: an end straight
        // above its neighbour on the screen gives 0 + pi. Two equal points have no direction and
        // get 0.
        b.angulo = dx == 0 && dy == 0 ? 0.0f : static_cast<float>(std::atan2(dx, -dy) + kPi);
    };
    guarda(pts[0], pts[1]);
    // Measured against the point before it, so at both ends the direction runs out of the tunnel.
    guarda(pts[n - 1], pts[n - 2]);
}

// Draws the mouths gathered since the last call and empties the stack on both ways out, so that
// none is carried into the next paint.
void TStackBocaTunel::Pinta(IDC& dc) {
    if (estado != 1 || !icono) {
        cuenta = 0;
        return;
    }
    const int n = std::min<int>(cuenta, static_cast<int>(bocas.size()));
    // Sorting brings equal positions next to each other, which lets the loop find them by looking
    // only at the entries before and after.
    std::sort(bocas.begin(), bocas.begin() + n, [](const TPointBocaTunel& a, const TPointBocaTunel& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    const int w = icono->Width(), h = icono->Height();
    for (int i = 0; i < n; ++i) {
        const TPointBocaTunel& b = bocas[static_cast<size_t>(i)];
        // Two tunnel pieces meeting here make no mouth.
        const bool igual_siguiente = i + 1 < n && bocas[size_t(i + 1)].x == b.x && bocas[size_t(i + 1)].y == b.y;
        // Both sides are compared so that a whole group of equal points is dropped, its first and
        // last members included.
        const bool igual_anterior = i > 0 && bocas[size_t(i - 1)].x == b.x && bocas[size_t(i - 1)].y == b.y;
        if (igual_siguiente || igual_anterior) continue;
        const TRectIG src(0, 0, w, h);
        // The far side is the near side plus the full size, so that an odd size loses no pixel: a
        // width of 15 at x 100 runs from 93 to 108.
        const TRectIG dst(b.x - w / 2, b.y - h / 2, b.x - w / 2 + w, b.y - h / 2 + h);
        const TMatriz3RodAdv giro(dst, src, b.angulo);
        TAdvStetchDIBitsData d;
        d.flags = TAdvStetchDIBitsData::TRANSFORMADA;
        d.transformada = &giro;
        // When the turned drawing is refused, the icon is drawn upright with its mask.
        if (!dc.StretchDIBits_Adv(dst, src, icono->Dib(), &d)) dc.StretchDIBits_Mask(dst, src, *icono);
    }
    cuenta = 0;
}

// ---- the cell ----------------------------------------------------------------------------------------

TEtiquetaRecorrido& TDibVect::Etiqueta() {
    // Made at first use and kept with the cell; Pinta empties it rather than making a new one.
    if (!etiqueta_) etiqueta_ = std::make_unique<TEtiquetaRecorrido>();
    return *etiqueta_;
}

// Writes a record's screen points and marks in marcas which of them could be projected. The flat
// view applies the plane matrix directly, mode 2 adds each point's height, and the remaining mode
// projects the bare grid point. It reads the view's current matrix, so the cell's transform has to
// be open already.
void TDibVect::Proyecta_Registro(IDC_QuorvGPS& dc, int r) {
    TRegistroVect& g = registros[size_t(r)];
    TProyeccionVect& b = *proyeccion_;
    // Each record has one extra slot in puntos, so record r starts r places later: record 2 with
    // first point 10 is held from 12. marcas has no extra slots and is indexed by the point alone.
    const size_t base = static_cast<size_t>(g.primer_punto + r);
    const auto& m = dc.plano.m;
    const bool afin = dc.Modo_3D() == 0;
    for (int i = 0; i < g.n_puntos; ++i) {
        int32_t x, y;
        Punto_Rejilla(g.primer_punto + i, x, y);
        TPointIG& q = b.puntos[base + size_t(i)];
        uint8_t& marca = b.marcas[size_t(g.primer_punto + i)];
        if (afin) {
            q.x = static_cast<int>(std::lround(m[0][0] * x + m[0][1] * y + m[0][2]));
            q.y = static_cast<int>(std::lround(m[1][0] * x + m[1][1] * y + m[1][2]));
            marca = 1;
        } else if (dc.Modo_3D() == 2) {
            marca = dc.cvar(vector3D(x, y, Altura_Punto(g.primer_punto + i)), q) ? 1 : 0;
        } else {
            marca = dc.cvar(vector2D::XY(x, y), q) ? 1 : 0;
        }
    }
}

// Decides which records of a range are visible and projects only those; a negative desde takes the
// whole cell. The points of a hidden record stay as they were, so they must not be drawn without
// looking at visible first.
void TDibVect::Proyecta(IDC_QuorvGPS& dc, const TParamsPintaVect& p, int desde, int ultimo) {
    if (!proyeccion_) return;
    TProyeccionVect& b = *proyeccion_;
    if (desde < 0) {
        desde = 0;
        ultimo = num_registros - 1;
    }
    ultimo = std::min(ultimo, num_registros - 1);
    // The view in grid units, as left by pass 0 in Pinta, so that a record's box can be tested
    // before any point is projected.
    TRectIG vista(b.vista_rejilla[0], b.vista_rejilla[1], b.vista_rejilla[2], b.vista_rejilla[3]);
    const float escala = p.escala * p.detalle;
    TCapaPolilineas* capa_previa = nullptr;
    bool visible_previa = true;
    bool primera = true;
    for (int r = desde; r <= ultimo; ++r) {
        TRegistroVect& g = registros[size_t(r)];
        bool v = true;
        if (g.capa) {
            if (primera || g.capa != capa_previa) {
                // Asked once for a run of records of the same layer. A scale of 0 or less turns
                // the layer test off.
                visible_previa = p.escala <= 0 || g.capa->Visible_Escala(escala, 0);
                capa_previa = g.capa;
                primera = false;
            }
            v = visible_previa;
        }
        if (v && g.n_puntos > 0) v = vista.TouchesPs(g.caja);
        // 1 also means that the points are freshly projected; the perspective drawing raises it to
        // 2 once it has cut them.
        b.visible[size_t(r)] = v && g.n_puntos > 0 ? 1 : 0;
        if (b.visible[size_t(r)]) Proyecta_Registro(dc, r);
    }
}

void TDibVect::Pinta(IDC_QuorvGPS& dc, TParamsPintaVect& p) {
    if (num_puntos <= 0 || num_registros <= 0) return;
    p.detalle = 1.0f;
    p.nivel_detalle = 0;
    if (dc.Modo_3D() != 0 && num_registros > 5000) {
        // Starts from 1 at the limit of 5000 records, so there is no jump: 10000 records give 2,
        // and 4 with simplified drawing.
        p.detalle = static_cast<float>(num_registros) * 0.0002f;
        p.nivel_detalle = 1;
        if (dc.Dibujo_Simplificado) {
            p.detalle *= 2;
            p.nivel_detalle += 1;
        }
    }
    p.inv_detalle = 1.0f / p.detalle;
    p.fila_horizonte = dc.Modo_3D() != 0 ? dc.Fila_Horizonte : 0;
    // Sized once for the cell, with the extra slot per record in puntos. Nothing starts visible,
    // so a pass 1 without an earlier pass 0 draws no records.
    if (!proyeccion_) {
        proyeccion_ = std::make_unique<TProyeccionVect>();
        proyeccion_->puntos.assign(size_t(num_puntos + num_registros), TPointIG(0, 0));
        proyeccion_->visible.assign(size_t(num_registros), 0);
        proyeccion_->marcas.assign(size_t(num_puntos), 0);
    }
    const bool en_3d = dc.Modo_3D() == 2;
    if (en_3d) {
        // The cell's grid points with their heights, through the view's 3D transform.
        const TMatriz3 m = p.transformacion ? *p.transformacion * rejilla_a_mapa : rejilla_a_mapa;
        dc.Inicia_Transformacion_Objeto(m, 0, 1, !valores_z.empty() || num_pares > 0 ? 0.01 : 1.0);
    } else {
        dc.Push_Matriz2D(rejilla_a_mapa, false, true);
    }
    if (p.pasada == 0) {
        // Has to come before Proyecta, which reads the height of each point in this mode.
        if (en_3d) Calcula_Alturas(dc, p.elevacion);
        const vector2D a = mapa_a_rejilla.Transforma(p.mapa_inf), c = mapa_a_rejilla.Transforma(p.mapa_sup);
        const auto corta = [](double v) { return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)); };
        int16_t* vr = proyeccion_->vista_rejilla;
        // The corners are put in order again because the transform may turn an axis round. The
        // upper sides are rounded up so that a record touching that edge is not lost.
        vr[0] = corta(std::min(a.x, c.x));
        vr[1] = corta(std::min(a.y, c.y));
        vr[2] = corta(std::ceil(std::max(a.x, c.x)));
        vr[3] = corta(std::ceil(std::max(a.y, c.y)));
        Proyecta(dc, p, -1, -1);
    }
    IDCOpenGL* gl = dc.UsandoOpenGL() ? dc.GetOpenGL() : nullptr;
    if (en_3d) {
        Crea_Atributos_3D();
        // The walls are shaded for the day or the night set the paint asks for.
        if (!atributos3d.empty() && paredes_noche != p.noche) Calcula_Colores_Paredes(p.noche);
        if (gl && !atributos3d.empty()) gl->SetTextureScale(escala_textura[0], escala_textura[1]);
    }
    TEtiquetaRecorrido& e = Etiqueta();
    // Emptied in each pass, so the labels painted below are those of this pass alone.
    e.Vacia();
    for (int r = 0; r < num_registros; ++r) {
        // Leaves only the loop: the labels are still painted and the transform is still closed
        // below.
        if (en_3d && dc.Primitivas_3D_Dibujadas > p.max_primitivas) break;
        if (proyeccion_->visible[size_t(r)]) Pinta_Registro(dc, p, false, r);
    }
    e.Pinta(dc, p.vista, p.codepage);
    if (en_3d)
        dc.Fin_Transformacion_Objeto();
    else
        dc.Pop_Matriz2D();
    if (gl) {
        gl->ResetTexturaBlend();
        gl->SetCullFace(0);
    }
}

// Goes by the extension of the text alone; the model itself is not opened.
bool Es_Modelo_3D(const char* texto) {
    if (!texto || !*texto) return false;
    const TStringNomFitx f(texto);
    return f.es_extension("3di") || f.es_extension("wrl") || f.es_extension("kml");
}

// Bit 1 lays the area on the terrain in the 3D view, bits 2 and 4 decide in Pinta_Poligono how it
// covers what lies beneath. In mode 2 a value of 0 keeps the area from being filled.
int Flags_Area(const TCapaPolilineas* capa) {
    return capa ? capa->atributo_1120 & 7 : 0;
}

// Sets only the fields that come from the settings; the view, pass and mode given by the caller
// stay as they are.
void Lee_Ajustes_Pintado(TParamsPintaVect& p) {
    p.noche = Config_LeeInt("Windows", "Vision_Nocturna", 0) != 0;
    p.fuente_puntos = Config_LeeString("Balizas", "Fuente", "Tahoma");
    p.flechas = Config_LeeBool("Mapa", "DrawStreetArrows", true);
    p.nombres_calles = Config_LeeBool("Mapa", "DrawStreetNames", true);
    p.pois_sin_nombre = Config_LeeBool("Mapa", "ShowPOIs_on_Map", true);
    p.modo_rasterizado = Config_LeeInt("3D", "RasterizationMode", 0);
    p.max_primitivas = Config_LeeInt("3D", "MaxBuildingFacesToDraw", 8000);
    p.texturas_edificios = Config_LeeBool("3D", "DrawBuildingTexture", true);
}

// Paints one record's group by itself, for instance highlighted over the finished map. It needs
// the buffers of an earlier Pinta and draws nothing without them.
void TDibVect::Pinta_Grupo(IDC_QuorvGPS& dc, int registro, bool resaltado, int codepage) {
    if (num_puntos <= 0 || !proyeccion_ || registro < 0 || registro >= num_registros) return;
    dc.Push_Matriz2D(rejilla_a_mapa, false, true);
    int a = registro, b = registro;
    Rango_Grupo(registro, a, b);
    TParamsPintaVect p;
    p.vista = dc.GetClientRectV();
    p.codepage = codepage;
    p.fila_horizonte = dc.Modo_3D() != 0 ? dc.Fila_Horizonte : 0;
    p.modo = 3;
    p.polilinea = true;
    Lee_Ajustes_Pintado(p);
    // The whole group, wherever the last paint left it.
    for (int r = a; r <= b; ++r) {
        // Projecting again also undoes a cut made for the perspective view, so the mark goes back
        // from 2 to 1.
        proyeccion_->visible[size_t(r)] = registros[size_t(r)].n_puntos > 0 ? 1 : 0;
        if (proyeccion_->visible[size_t(r)]) Proyecta_Registro(dc, r);
    }
    for (int r = a; r <= b; ++r) {
        if (!proyeccion_->visible[size_t(r)]) continue;
        // Each record is given the pass that draws its kind, so one loop paints the whole group.
        p.pasada = registros[size_t(r)].Es_Poligono() ? 0 : 1;
        Pinta_Registro(dc, p, resaltado, r);
    }
    dc.Pop_Matriz2D();
}

// Chooses the drawing from the record's type, the pass, the mode and the view. A highlighted
// record is drawn whatever the pass.
void TDibVect::Pinta_Registro(IDC_QuorvGPS& dc, TParamsPintaVect& p, bool resaltado, int r) {
    const TRegistroVect& g = registros[size_t(r)];
    if (g.n_puntos <= 0) return;
    const bool gl_3d = dc.Modo_3D() == 2 && dc.UsandoOpenGL();
    if (gl_3d && g.atributos && !resaltado) {
        // A raised feature stands in pass 1, as an area.
        if (p.pasada == 1) Pinta_Poligono(dc, p, false, r);
        return;
    }
    if (g.Es_Poligono()) {
        // Highlighting an area strokes its outline as a line and leaves the fill alone.
        if (resaltado) {
            Pinta_Linea(dc, p, true, r);
            return;
        }
        if (gl_3d) {
            // Buildings rise in pass 1; other areas lie on the terrain in pass 0 when their layer
            // asks for it.
            if (Es_Edificio(r))
                Pinta_Edificio_3D(dc, r, p);
            else if (p.pasada == 0 && (Flags_Area(g.capa) & 1) != 0)
                Pinta_Area_Elevada(dc, r, p);
            return;
        }
        if (p.pasada != 0) return;
        if (p.modo == 2 && Flags_Area(g.capa) == 0) return;
        Pinta_Poligono(dc, p, resaltado, r);
        return;
    }
    // Mode 1 ends here, so it paints areas only.
    if (p.modo == 1) return;
    if (g.Es_Punto()) {
        // A point whose text names a model file is handed to the paint's callback at its grid
        // position and height. Pinta_Punto, called next, returns at once in this view.
        if (gl_3d && p.pasada == 1 && !resaltado && p.objeto_3d && Es_Modelo_3D(Texto(r))) {
            int32_t x, y;
            Punto_Rejilla(g.primer_punto, x, y);
            p.objeto_3d(p.mapa_objeto_3d, dc, Texto(r), int16_t(x), int16_t(y), Altura_Punto(g.primer_punto));
        }
        if (p.pasada == 1 || resaltado) Pinta_Punto(dc, p, resaltado, r);
        return;
    }
    Pinta_Linea(dc, p, resaltado, r);
}

// Settles colour, width and style, then draws through OpenGL, as perspective segments or as a flat
// polyline. Styles 6 and 7 are double lines made in two passes: pass 0 lays the casing in pluma,
// as 1235 or 1238, and pass 1 the narrower inside in segundo, as 1236 or 1237.
void TDibVect::Pinta_Linea(IDC_QuorvGPS& dc, TParamsPintaVect& p, bool resaltado, int r) {
    const TRegistroVect& g = registros[size_t(r)];
    TEstiloLinea e = Estilo_Linea(g.capa, p.noche);
    if (resaltado) {
        // The highlight is light red, or light blue when the line already has that red in one of
        // its colours and would not stand out.
        const bool rojo = Es_Rojo_Claro(e.pluma) || Es_Rojo_Claro(e.segundo);
        e.pluma = e.segundo = rojo ? TColoresIG::F_LtBlue() : TColoresIG::F_LtRed();
        e.estilo = 0;
        e.ancho = 1;
        e.metros = 0;
    } else if (p.pasada == 0 && e.estilo != 6 && e.estilo != 7) {
        return;  // pass 0 draws only the casing of double lines
    }
    if (e.ancho % 2 == 0) e.ancho -= 1;
    if (dc.Modo_3D() == 2 && dc.UsandoOpenGL() && !resaltado) {
        int estilo = g.tunel ? 8 : std::max(0, e.estilo);
        TColorIG pluma = e.pluma;
        if (estilo == 6 || estilo == 7) {
            if (p.pasada == 1) pluma = e.segundo;
            estilo = p.pasada == 1 ? (estilo == 6 ? 1236 : 1237) : (estilo == 6 ? 1235 : 1238);
        }
        Pinta_Linea_Gruesa_GL(dc, r, p, std::max(1, e.ancho), e.metros, estilo, pluma);
        return;
    }
    // The wider of the pen and the width on the ground: 8 metres at a scale of 0.75 give 6 pixels
    // and win over a pen of 3; the step to an odd width below then makes it 7.
    int ancho = std::max(e.ancho, static_cast<int>(e.metros * dc.Escala_Fila(0)));
    ancho = std::max(ancho, 1);
    // Under 3 pixels the styles above 5 have no room to show and become style 0. Style 6 then
    // takes its second colour, unless that is white.
    if (ancho < 3 && e.estilo > 5) {
        if (e.estilo == 6 && (e.segundo.Palabra() & 0xFFFFFFu) != 0xFFFFFFu) e.pluma = e.segundo;
        e.estilo = 0;
    }
    // A tunnel gets style 8 whatever style its layer asks for.
    int estilo = g.tunel ? 8 : std::max(0, e.estilo);
    TColorIG pluma = e.pluma;
    if (estilo == 6 || estilo == 7) {
        if (p.pasada == 1 && !resaltado) {
            pluma = e.segundo;
            estilo = estilo == 6 ? 1236 : 1237;
        } else {
            estilo = estilo == 6 ? 1235 : 1238;
        }
    }
    if (ancho % 2 == 0) ancho += 1;
    // Style 8 also uses the brush, in the second colour; a black one is replaced by white.
    if (estilo == 8) dc.SetBrush((e.segundo.Palabra() & 0xFFFFFFu) == 0 ? TColorIG(0xFFFFFFu) : e.segundo);
    dc.SetPen(pluma, ancho, estilo);
    const TPointIG* q = &proyeccion_->puntos[size_t(g.primer_punto + r)];
    // In the perspective view every line is cut at the rows behind the viewer and drawn segment by
    // segment, one without a width in metres at its pixel width.
    if (dc.Modo_3D() == 1 && !resaltado)
        Pinta_Linea_Perspectiva(dc, p, r, std::max(1, e.ancho), e.metros);
    else
        dc.Polyline(q, g.n_puntos, nullptr, ancho, p.polilinea);
    // The rest gathers mouths, names and arrows. Keeping it to pass 1 stops a double line from
    // adding them twice.
    if (resaltado || p.pasada != 1) return;
    if (g.tunel && p.bocas) p.bocas->Anyade(q, g.n_puntos, p.vista);
    if (ancho > 6 && !dc.Dibujo_Simplificado && dc.Modo_3D() != 2) {
        const bool flechas = p.flechas;
        const bool nombres = p.nombres_calles;
        if (!flechas && !nombres) return;
        const char* t = nombres ? Texto(r) : nullptr;
        if (t && !*t) t = nullptr;
        int d = 0;
        if (flechas) d = g.sentido_inverso ? -1 : g.sentido_directo ? 1 : 0;
        Etiqueta().Anyade_Tramo(dc, q, g.n_puntos, t, ancho, p.vista, d, p.codepage);
    }
}

// Draws each segment with a width of its own at either end, taken from the scale at that end's
// row, so a road narrows towards the horizon.
void TDibVect::Pinta_Linea_Perspectiva(IDC_QuorvGPS& dc, TParamsPintaVect& p, int r, int minimo,
                                       float metros) {
    const TRegistroVect& g = registros[size_t(r)];
    TProyeccionVect& b = *proyeccion_;
    TPointIG* q = &b.puntos[size_t(g.primer_punto + r)];
    uint8_t& visible = b.visible[size_t(r)];
    // The cut changes the points in place, so it must run once per projection. The 2 records that
    // it is done, and Proyecta goes back to 1 along with fresh points.
    if (visible == 1) {
        int n = g.n_puntos;
        Recorta_Puntos_W(n, 2 * p.vista.bottom, false, q, &b.marcas[size_t(g.primer_punto)], false);
        visible = 2;
    }
    const int bits = dc.Get_Bits_Escala_Fila();
    const auto ancho = [&](int fila) {
        // The row scale is a fixed-point number with bits binary places: with 16 of them 98304
        // stands for 1.5, and 4 metres give 6 pixels. The result is kept between the pen's width
        // and 4096, since rows near the viewer can have a very large scale.
        const double w = std::ldexp(double(metros) * dc.Escala_Fila_Fija(fila), -bits);
        return static_cast<int>(std::clamp(w, double(minimo), 4096.0));
    };
    for (int i = 0; i + 1 < g.n_puntos; ++i) {
        const TPointIG& a = q[i];
        const TPointIG& c = q[i + 1];
        if (a.y < p.fila_horizonte && c.y < p.fila_horizonte) continue;  // both in the sky
        if (a.y > p.vista.bottom && c.y > p.vista.bottom) continue;      // both below the view
        if (g.capa &&
            !g.capa->Visible_Zoom(std::max(dc.Escala_Fila(a.y), dc.Escala_Fila(c.y)), p.nivel_detalle))
            continue;
        const int w[2] = {ancho(a.y), ancho(c.y)};
        dc.PolylineTrapz(&q[i], w, 2, p.polilinea, p.opcion_polilinea);
    }
}

// Returns false when the layer shows at the row of none of the vertices; one is enough to keep the
// area. Otherwise the projected points are cut in place, once per projection as for lines.
bool TDibVect::Area_En_Perspectiva(IDC_QuorvGPS& dc, const TParamsPintaVect& p, int r) {
    const TRegistroVect& g = registros[size_t(r)];
    TProyeccionVect& b = *proyeccion_;
    TPointIG* q = &b.puntos[size_t(g.primer_punto + r)];
    if (g.capa) {
        bool visible = false;
        for (int i = 0; i < g.n_puntos && !visible; ++i)
            visible = g.capa->Visible_Zoom(dc.Escala_Fila(q[i].y), p.nivel_detalle);
        if (!visible) return false;
    }
    // Points behind the eye or far beyond the view are brought onto twice its bottom row.
    uint8_t& cortada = b.visible[size_t(r)];
    if (cortada == 1) {
        int n = g.n_puntos;
        Recorta_Puntos_W(n, 2 * p.vista.bottom, true, q, &b.marcas[size_t(g.primer_punto)], false);
        cortada = 2;
    }
    return true;
}

// Fills the area first and then strokes its outline, leaving out the edges that lie on the cell's
// border.
void TDibVect::Pinta_Poligono(IDC_QuorvGPS& dc, TParamsPintaVect& p, bool resaltado, int r) {
    const TRegistroVect& g = registros[size_t(r)];
    // Here only buildings are drawn; another raised record that reaches this point in the 3D view
    // leaves nothing.
    if (dc.Modo_3D() == 2 && dc.UsandoOpenGL()) {
        if (Es_Edificio(r)) Pinta_Edificio_3D(dc, r, p);
        return;
    }
    const TEstiloPolilinea* s = Estilo_Capa(g.capa, p.noche);
    TColorIG relleno(0xFFFFFFu), contorno(0u);
    int opacidad = 255, ancho_contorno = 1, trama = 0;
    if (s) {
        relleno = Sin_Color(s->Color_Relleno) ? TColorIG(0xFFFFFFu) : s->Color_Relleno;
        // An unset outline takes the layer's fill colour, so a solid area in that colour gets no
        // visible outline.
        contorno = Sin_Color(s->Color_Linea) ? relleno : s->Color_Linea;
        opacidad = s->Alpha_Relleno;
        // Values outside 1 to 255 count as opaque, so 0 gives a full fill and not an invisible
        // one.
        if (opacidad <= 0 || opacidad > 255) opacidad = 255;
        ancho_contorno = s->Ancho_Pluma;
        trama = Trama_Relleno(s->Estilo_Relleno);
    }
    // A feature of its own colour fills solid with it.
    if (g.atributos) relleno = Color_Propio(g.atributos->Color_24(), g.capa, p.noche), trama = 0;
    // Areas a raster map or relief lies under leave it showing, as their layer asks.
    bool sin_relleno = false;
    const int flags = Flags_Area(g.capa);
    if (flags & 6) {
        // Bit 1 of what lies beneath removes the fill and leaves the outline. Flag 4 over bit 2
        // gives a half-blended 128, and any other case 255; the layer's own opacity is replaced
        // either way.
        sin_relleno = (dc.Flags_Capas_Debajo & 1) != 0;
        opacidad = (flags & 4) && (dc.Flags_Capas_Debajo & 2) ? 128 : 255;
    }
    const int n = g.n_puntos;
    // Has to run before the points are copied below, as it cuts them in place.
    if (dc.Modo_3D() == 1 && !resaltado && !Area_En_Perspectiva(dc, p, r)) return;
    const TPointIG* q0 = &proyeccion_->puntos[size_t(g.primer_punto + r)];
    // Fewer than three points enclose nothing, so they are not blended.
    const int alfa = opacidad >= 1 && opacidad <= 254 && n > 2 ? opacidad : 255;
    // Only a blended fill is moved, so only then are the points copied.
    std::vector<TPointIG> q;
    if (alfa != 255) {
        q.assign(q0, q0 + n);
        // A blended fill split over cells would show a seam: close it by a pixel.
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const int ci = Codigo_Borde(g.primer_punto + i, 0), cj = Codigo_Borde(g.primer_punto + j, 0);
            // An edge lies on a border when both its ends carry that border's code. Only the
            // borders 8 and 2 are moved; 4 and 1 stay where they are.
            if ((ci & cj & 8) != 0) ++q[size_t(i)].x, ++q[size_t(j)].x;
            if ((ci & cj & 2) != 0) ++q[size_t(i)].y, ++q[size_t(j)].y;
        }
    }
    // Through OpenGL a patterned area shows its outline only.
    if (sin_relleno) {
        // The outline alone.
    } else if (trama == 0) {
        dc.SetBrush(relleno);
        dc.AlphaBlend_Polygon_i(alfa != 255 ? q.data() : q0, n, alfa, nullptr);
    } else if (!dc.UsandoOpenGL()) {
        dc.SetHatchBrush(relleno, trama);
        dc.AlphaBlend_Polygon_i(alfa != 255 ? q.data() : q0, n, alfa, nullptr);
        dc.SetBrush(relleno);  // the next fill is solid again
    }
    // Without a fill the outline is needed to see the area at all. With one it is drawn only when
    // it would show: over a pattern or in a colour other than the fill's.
    const bool con_contorno =
        sin_relleno || (ancho_contorno >= 1 && (trama != 0 || contorno.Palabra() != relleno.Palabra()));
    if (!con_contorno && !resaltado) return;
    dc.SetPen(resaltado ? TColoresIG::F_LtRed() : contorno, 1, 0);
    // Broken at the edges along the cell border, so that the cut is not outlined.
    std::vector<TPointIG> tramo;
    // Strokes the run gathered so far and starts a new one; a run of fewer than two points draws
    // nothing.
    const auto vacia = [&] {
        if (tramo.size() >= 2) dc.Polyline(tramo.data(), int(tramo.size()), nullptr, std::max(1, ancho_contorno), false);
        tramo.clear();
    };
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const int ci = Codigo_Borde(g.primer_punto + i, 0), cj = Codigo_Borde(g.primer_punto + j, 0);
        // On a square whose edge from point 1 to point 2 lies on the border, the first run is 0, 1
        // and the second 2, 3, 0.
        if ((ci & cj) != 0) {
            vacia();
            continue;
        }
        if (tramo.empty()) tramo.push_back(q0[i]);
        // Taken from q0, so the outline follows the projected points and not the pixel shift made
        // for a blended fill.
        tramo.push_back(q0[j]);
    }
    vacia();
}

// Draws a point's icon and then its name beside it. The size comes from the scale at the point's
// own row, so in perspective a far icon sized in metres is smaller than a near one.
void TDibVect::Pinta_Punto(IDC_QuorvGPS& dc, TParamsPintaVect& p, bool resaltado, int r) {
    const TRegistroVect& g = registros[size_t(r)];
    if (dc.Modo_3D() == 2) return;
    const TPointIG c = proyeccion_->puntos[size_t(g.primer_punto + r)];
    TDibIGyMask* icono = nullptr;
    bool nombres = true;
    int tam = -1;  // the icon's size in pixels from its size in metres; -1 none
    if (g.capa) {
        const float zoom = dc.Escala_Fila(c.y);
        if (dc.Modo_3D() == 1 && !g.capa->Visible_Zoom(p.inv_detalle * zoom, 0)) return;
        float metros = Escala_Icono(g.capa);
        // Up to 1.0 tam stays -1 and the picture keeps its own size. Above it, 20 metres at 0.5
        // pixels per metre give 10 pixels.
        if (metros > 1.0f) {
            if (dc.escala_dispositivo > 1.2) metros /= float(dc.escala_dispositivo);
            const float px = metros * zoom;
            // Too small to be worth drawing: the point is left out together with its name. The
            // negated test also refuses NaN.
            if (!(px >= 3.0f)) return;
            tam = static_cast<int>(std::min(px, 4096.0f));
        }
        icono = p.noche ? g.capa->icono_noche : g.capa->icono_dia;
        nombres = g.capa->Etiquetas_Visibles();
        // An icon whose layer shows no names is drawn only if the settings allow icons without
        // one; a point without an icon is not stopped here.
        if (icono && !nombres && !p.pois_sin_nombre) return;
    }
    if (resaltado) {
        dc.SetPen(TColoresIG::F_LtRed(), 2, 0);
        dc.Circle(c, 15.0f);
    }
    TPointIG etiqueta = c;
    if (icono && icono->Width() > 0) {
        int w = icono->Width(), h = icono->Height();
        // A size in metres only ever shrinks the picture: tam 10 draws a 32-pixel icon as 10 by
        // 10, while tam 50 leaves it to the device scaling below.
        if (!resaltado && tam >= 0 && tam < std::max(w, std::abs(h))) {
            // Sized in metres and smaller than the picture: a square of that size, a dot when tiny.
            w = h = tam;
        } else {
            const int escala = std::max(1, dc.escala_dispositivo);
            // On a dense device small pictures are enlarged: at scale 2 a width of 16 becomes 32,
            // while 24 stays 24. Above scale 5 every picture is.
            if (w < 21 || escala > 5) w *= escala, h *= escala;
        }
        // Sizes under 3 have already returned, so this is 3 to 6 pixels, drawn as a single grey
        // pixel.
        if (tam >= 0 && tam <= 6 && !resaltado) {
            dc.SetPixel(c.x, c.y, TColoresIG::F_LtGray());
        } else {
            const TRectIG dst(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h);
            dc.StretchDIBits_Mask(dst, TRectIG(0, 0, icono->Width(), icono->Height()), *icono);
        }
        // The name starts past the icon's right half: with an icon 16 wide at x 100 the text goes
        // to 108 + 2 = 110. Without an icon it starts 2 pixels from the point.
        etiqueta.x += w / 2;
    }
    if (!nombres) return;
    const char* t = Texto(r);
    if (!t || !*t) return;
    Pon_Fuente_Etiquetas_Puntos(dc, p.fuente_puntos.c_str(), p.noche);
    dc.TextOut(etiqueta.x + 2, etiqueta.y - 6, t, p.codepage);
}
