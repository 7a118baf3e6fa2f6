// Painting of a polyline on a map drawing context: lines with their point step, double and railway
// styles, filled areas with rings, quadrilaterals, one-point symbols with their labels and the 3D
// back-end. The points are drawn from the projected-point cache.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/threads/critical_section.h"
#include "elements/model/seleccion_elementos.h"
#include "geodesy/polyline/polilinea.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/opengl/idc_opengl.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

// The style values a painting uses, resolved from the own style and the override.
struct TValoresEstilo {
    TColorIG linea{0xFFFFFFFFu};
    TColorIG relleno{0xFFFFFFFFu};
    // In the numeric fields a negative value means not set; Resuelve replaces it from the override
    // or by a default.
    int estilo_relleno = -1;
    int estilo_pluma = -1;
    int alpha = -1;
    int ancho_pluma = -1;
    float ancho_metros = -1.0f;
    // Borrowed from the style it came from; nothing here frees it.
    TDibIG* icono = nullptr;
};

// The own style wins and the override only fills gaps, then fixed defaults fill what is left. For
// pen width, pen style and fill style an own 0 counts as a gap as well, so the override can
// replace it.
TValoresEstilo Resuelve(const TEstiloPolilinea* propio, const TEstiloPolilinea* sobre, bool area) {
    static const TEstiloPolilinea vacio;
    const TEstiloPolilinea& e = propio ? *propio : vacio;
    TValoresEstilo v;
    v.linea = e.Color_Linea;
    v.relleno = e.Color_Relleno;
    v.estilo_relleno = e.Estilo_Relleno;
    v.estilo_pluma = e.Estilo_Pluma;
    v.alpha = e.Alpha_Relleno;
    v.ancho_pluma = e.Ancho_Pluma;
    v.ancho_metros = e.Ancho_Metros;
    v.icono = e.Icono;
    if (sobre) {
        if (TEstiloPolilinea::Color_Sin_Fijar(v.linea)) v.linea = sobre->Color_Linea;
        if (TEstiloPolilinea::Color_Sin_Fijar(v.relleno)) v.relleno = sobre->Color_Relleno;
        if (v.ancho_metros <= 0) v.ancho_metros = sobre->Ancho_Metros;
        if (v.ancho_pluma < 1) v.ancho_pluma = sobre->Ancho_Pluma;
        if (v.estilo_pluma < 1) v.estilo_pluma = sobre->Estilo_Pluma;
        if (v.estilo_relleno < 1 && sobre->Estilo_Relleno >= 0) v.estilo_relleno = sobre->Estilo_Relleno;
        // An own alpha from 1 to 254 stays; 0, 255 or unset gives way to the override. Own 255
        // with an override of 128 becomes 128.
        if (area && !(v.alpha >= 1 && v.alpha <= 254) && sobre->Alpha_Relleno >= 0) v.alpha = sobre->Alpha_Relleno;
        if (!v.icono) v.icono = sobre->Icono;
    }
    if (TEstiloPolilinea::Color_Sin_Fijar(v.linea)) v.linea = TColorIG(0u);
    if (TEstiloPolilinea::Color_Sin_Fijar(v.relleno)) v.relleno = area ? TColorIG(0xFFFFFFu) : TColorIG(0u);
    if (v.estilo_pluma < 0) v.estilo_pluma = 0;
    // Only a negative width becomes 1. A width of 0 survives, and Pinta_Polilinea then draws no
    // plain line unless the width in metres gives one.
    if (v.ancho_pluma < 0) v.ancho_pluma = 1;
    if (area && v.estilo_relleno < 0) v.estilo_relleno = 0;
    return v;
}

// An outline closed back on its first point, in the current pen.
void Contorno_Cerrado(IDC& dc, const TPointIG* pts, int n) {
    // Copied because the caller's buffer need not have room for one more point. At least one point
    // is required, as pts[0] is read.
    std::vector<TPointIG> cerrado(pts, pts + n);
    cerrado.push_back(pts[0]);
    dc.Polyline(cerrado.data(), n + 1, nullptr, 1, false);
}

// A filled outline with or without rings; the outline after it in the line colour when asked.
void Pinta_Relleno(IDC& dc, const TPointIG* pts, int n, int alpha, const std::vector<int>* partes,
                   const TColorIG& relleno, const TColorIG& linea, int ancho_pluma, int estilo_pluma, bool contorno) {
    const bool con_partes = partes && partes->size() > 1;
    // The unsigned cast turns -1 into a huge value, so both an unset alpha and 255 take the opaque
    // path, while 0 to 254 are blended. The blend calls receive no colour, so the caller must
    // select the brush beforehand.
    if (static_cast<unsigned>(alpha) > 254u) {
        dc.SetPen(relleno, 1, 0);
        if (con_partes)
            dc.PolyPolygon(pts, partes->data(), static_cast<int>(partes->size()));
        else
            dc.Polygon(pts, n, false);
    } else {
        if (con_partes)
            dc.AlphaBlend_PolyPolygon_i(pts, partes->data(), static_cast<int>(partes->size()), alpha);
        else
            dc.AlphaBlend_Polygon_i(pts, n, alpha, nullptr);
    }
    if (!contorno) return;
    // Selected after the fill, which may have left a pen in the fill colour.
    dc.SetPen(linea, std::max(1, ancho_pluma), estilo_pluma);
    if (con_partes) {
        dc.PolyPolyline(pts, partes->data(), static_cast<int>(partes->size()));
    } else {
        Contorno_Cerrado(dc, pts, n);
    }
}

// The sizes of the parts the points divide into: the parts list, the rest of the points in a last
// part when the list falls short, or the whole line as one part.
std::vector<int> Partes_Validas(const TPartesPolilinea* p, int n) {
    // For n above 0 the sizes returned add up to n, so callers can walk the points by them without
    // a bounds check. With n = 10, sizes 4, 0, 3 give 4, 3, 3, and sizes 8, 5 give 8, 2.
    std::vector<int> r;
    int usados = 0;
    if (p)
        for (int32_t t : p->Tamanyos) {
            if (t <= 0) continue;
            const int k = std::min(t, n - usados);
            if (k <= 0) break;
            r.push_back(k);
            usados += k;
        }
    if (usados < n) r.push_back(n - usados);
    return r;
}

// Splits at line feeds and drops carriage returns, so "a\r\nb" gives two lines. There is at least
// one line in the result: an empty text gives one empty line, and a final line feed adds one.
void Lineas_Texto(const char* t, std::vector<std::string>& lineas) {
    lineas.clear();
    std::string actual;
    for (const char* c = t; *c; ++c) {
        if (*c == '\r') continue;
        if (*c == '\n') {
            lineas.push_back(actual);
            actual.clear();
        } else {
            actual += *c;
        }
    }
    lineas.push_back(actual);
}

}  // namespace

void TPolilineaCoords::Pinta_Elemento(IDCcoord& dc, TParamsSubTDib*, TTElementoGPS_Sels* sels) {
    // The view's selection record: bit 0 selected, bit 1 marked (under the pointer).
    const uint32_t f = sels ? sels->flags : 0;
    // Selected wins when both bits are set.
    const int modo = (f & 1) ? PINTA_SELECCIONADA : (f & 2) ? PINTA_MARCADA : PINTA_NORMAL;
    Pinta_Polilinea(dc, modo, nullptr, true);
}

bool TPolilineaCoords::Visible_Escala(IDCcoord& dc) const {
    if (!estilo_ || estilo_->Escala_Limite <= 0) return true;
    const float ppm = dc.Get_Escala();
    if (ppm < 1e-8f) return false;
    // The limit is in metres per pixel. With a limit of 5, a scale of 0.25 pixels per metre gives
    // 4 and is drawn; 0.1 gives 10 and is hidden.
    return 1.0f / ppm <= estilo_->Escala_Limite;
}

bool TPolilineaCoords::Pinta_Polilinea(IDCcoord& dc, int modo, const TEstiloPolilinea* sobre, bool proyecta) {
    // Held for the whole painting because c points into cache_. Pinta_Area takes the same lock
    // again on this thread.
    TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
    if (!sobre && Capa) sobre = Capa->GetEstilo_DiaNoche();
    const int n = Num_Puntos();
    if (n == 0 || !Flag(bVisible)) return false;
    if (proyecta) {
        // The scale limit applies to normal painting only, so a selected or marked polyline still
        // shows beyond it.
        if (modo == PINTA_NORMAL && !Visible_Escala(dc)) return false;
        if (!Proyecta(static_cast<uint16_t>(dc.Id_Proyeccion()), false)) return false;
    }
    // With proyecta false the caller must have filled the cache already; this test also keeps c
    // and puntos_ matched index by index.
    if (cache_.Num_Elem() != n) return false;
    const bool area = Tipo_Polilinea == POLI_AREA || Tipo_Polilinea == POLI_CUADRILATEROS || modo == PINTA_COBERTURA;
    // Resolved as a line even for an area, so the fill style may stay unset; Pinta_Area resolves
    // the styles again with the area defaults.
    TValoresEstilo v = Resuelve(estilo_, sobre, false);
    const vector2Df* c = &cache_[0];
    const float ppm = dc.Get_Escala();

    // ---- 3D back-end ----
    IDCOpenGL* gl = dc.GetOpenGL();
    if (gl && dc.UsandoOpenGL() && dc.Modo_3D() != 0) {
        if (area)
            gl->SetPen(v.relleno, 1, 0);
        else
            gl->SetPen(v.linea,
                       v.ancho_pluma + ((modo == PINTA_SELECCIONADA && (v.estilo_pluma == 0 || v.estilo_pluma > 5)) ? 2 : 0),
                       v.estilo_pluma);
        const float dz = modo == PINTA_FLECHA ? 1.0f : 0.0f;
        std::vector<GLfloat> vert;
        vert.reserve(static_cast<size_t>(n + 1) * 3);
        auto pon = [&](int i) {
            vert.push_back(c[i].x);
            vert.push_back(c[i].y);
            vert.push_back(puntos_[i].altura + dz);
        };
        for (int i = 0; i < n; ++i) pon(i);
        // The first point is repeated only if the line does not already end on it, which avoids a
        // leg of no length.
        if (area && Tipo_Polilinea != POLI_CUADRILATEROS && n > 2 && puntos_[0] != puntos_[n - 1]) pon(0);
        gl->DrawArrays3f(vert.data(), static_cast<int>(vert.size() / 3), GL_LINE_STRIP);
        ++dc.Primitivas_3D_Dibujadas;
        // The arrow of a route leg, and an area of exactly four points, fill their last four corners.
        if ((modo == PINTA_FLECHA && n >= 4) || (area && n == 4)) {
            // Counted from n, not from the end of vert, to leave out the closing corner that may
            // follow. With n = 6 the offset is 6 floats, so points 2 to 5 are used.
            gl->DrawArrays3f(vert.data() + static_cast<size_t>(n - 4) * 3, 4, GL_TRIANGLE_FAN);
            ++dc.Primitivas_3D_Dibujadas;
        }
        return true;
    }

    if (n == 1) return Pinta_Un_Punto(dc, modo, sobre);

    if (area) {
        // Style 1 means outline only: a selected or marked area skips Pinta_Area and is drawn by
        // the line code below, leaving the map under it visible.
        if (modo == PINTA_SELECCIONADA || modo == PINTA_MARCADA) v.estilo_relleno = 1;
        if (v.estilo_relleno != 1) {
            const bool r = Pinta_Area(dc, sobre, modo);
            // Modes other than normal and coverage go on, so their line is drawn over the fill.
            if (modo == PINTA_NORMAL || modo == PINTA_COBERTURA) return r;
        }
    }

    // ---- line ----
    int ancho = v.ancho_pluma;
    if (modo == PINTA_SELECCIONADA && ancho > 0 && (v.estilo_pluma == 0 || v.estilo_pluma > 5)) ancho += 2;
    // Pen styles 1 to 5 are drawn one pixel wide here, whatever width was asked for.
    if (v.estilo_pluma >= 1 && v.estilo_pluma <= 5) ancho = 1;
    int paso = 1;
    if (n > 1 && longitud_ > 0) {
        // m is the mean gap between points in pixels, and the step keeps drawn points about two
        // pixels apart. A length of 1000 over 1000 points at 0.25 pixels per metre gives m = 0.25
        // and a step of 8. A length of 0 leaves the step at 1.
        const double m = (static_cast<double>(longitud_) / n) * ppm;
        paso = m <= 1e-6 ? 1 : std::max(1, static_cast<int>(2.0 / m + 1e-9));
    }
    if (n >= 3000 || !partes_) {
        // Long lines are thinned further: 30000 points need a step of at least 10. A selected line
        // is drawn with all its points, and a line with parts and under 3000 points is not
        // thinned, so small rings keep their shape.
        if (n / 3000 >= paso) paso = n / 3000;
        if (modo == PINTA_SELECCIONADA || modo == PINTA_PASO_SELECCIONADA) paso = 1;
    } else {
        paso = 1;
    }
    if (paso < 1) paso = 1;
    ultimo_paso_ = paso;

    const std::vector<int> partes = Partes_Validas(partes_, n);
    const bool cerrada = Tipo_Polilinea == POLI_CERRADA || Tipo_Polilinea == POLI_AREA;
    // Each part writes at most its own points plus one closing point. With 10 points in 2 parts
    // the loop uses up to 12 of the 16 places.
    const int maximo = n + 2 * static_cast<int>(partes.size()) + 2;
    TPointIG* pts = dc.SetBufferPoints(maximo);
    uint8_t* vis = dc.SetBufferAuxW(maximo);
    if (!pts || !vis) return false;
    std::vector<int> dibujadas;
    int k = 0;
    int inicio = 0;
    for (int tam : partes) {
        const int desde = k;
        const int fin = inicio + tam - 1;
        auto pon = [&](int i) {
            TPointIG s{0, 0};
            // The flag shares its index with the screen point; a point that cvar refuses still
            // takes a place, so the counts per part stay right.
            vis[k] = dc.cvar(vector3D(c[i].x, c[i].y, puntos_[i].altura), s) ? 1 : 0;
            pts[k++] = s;
        };
        for (int i = inicio; i < fin; i += paso) pon(i);
        // Added apart from the stepped loop so that the part's end does not move with the step.
        // Ten points at step 4 give 0, 4, 8 and 9.
        pon(fin);
        if (cerrada && tam > 2 && puntos_[inicio] != puntos_[fin]) pon(inicio);
        // The sizes after thinning and closing; those in partes no longer match the buffer.
        dibujadas.push_back(k - desde);
        inicio += tam;
    }
    int cuenta = k;
    ultima_cuenta_ = cuenta;
    const bool perspectiva = dc.Vista_Perspectiva();
    if (perspectiva && dibujadas.size() == 1) {
        dc.Polyline_W(cuenta, 2 * dc.GetClientRectV().Height(), cerrada);
        // Takes the count again after the perspective step, so that the part size and cuenta
        // agree.
        dibujadas[0] = cuenta;
    }

    TColorIG linea = v.linea, relleno = v.relleno;
    // The wider of the pen and the ground width wins: 10 metres at 0.5 pixels per metre is 5
    // pixels and beats a pen of 2.
    double w = std::max(static_cast<double>(ancho), ppm * static_cast<double>(v.ancho_metros));
    if (modo == PINTA_MARCADA) {
        linea = linea.Negative2();
        relleno = relleno.Negative2();
        w = 1;
    }
    // Past 15000 drawn points a wide pen is given up for speed.
    if (cuenta > 15000) w = 1;
    int wi = static_cast<int>(w);
    // Pen styles above 5, except 9 and 11, get at least 3 pixels, unless the line is marked and
    // stays at 1.
    if (v.estilo_pluma > 5 && wi < 3 && modo != PINTA_MARCADA && v.estilo_pluma != 9 && v.estilo_pluma != 11) wi = 3;
    TColorIG pluma = linea;
    if (v.estilo_pluma == 6 && relleno != TColoresIG::F_White()) pluma = relleno;
    dc.SetPen(pluma, wi, v.estilo_pluma);
    if (v.estilo_pluma > 5) dc.SetBrush(relleno);
    if (perspectiva && v.ancho_metros > 0.5f) {
        dc.PolylineTrapz_Perspectiva(pts, cuenta, v.ancho_metros, 1);
    } else if (wi >= 1) {
        // Several parts need calls that take part sizes; a single Polyline would join the end of
        // one part to the start of the next.
        if (dibujadas.size() > 1)
            Pinta_Relleno(dc, pts, cuenta, 1, &dibujadas, relleno, pluma, wi, v.estilo_pluma, true);
        else
            dc.Polyline(pts, cuenta, nullptr, wi, dc.Antialias);
    }
    // The arrow head is the last four drawn points, filled over the line, so it has to come after
    // it.
    if (modo == PINTA_FLECHA && cuenta > 1) {
        const int m = std::min(4, cuenta);
        dc.SetPen(linea, 1, 0);
        dc.SetBrush(linea);
        dc.Polygon(pts + cuenta - m, m, false);
    }
    return true;
}

// Reads cache_[0] without a check of its own: the caller must hold the lock and have matched the
// cache with the points.
bool TPolilineaCoords::Pinta_Un_Punto(IDCcoord& dc, int modo, const TEstiloPolilinea* sobre) {
    const TValoresEstilo v = Resuelve(estilo_, sobre, false);
    const float ppm = dc.Get_Escala();
    TPointIG p{0, 0};
    if (!dc.cvar(vector3D(cache_[0].x, cache_[0].y, puntos_[0].altura), p)) return false;
    const int escala = std::max(1, dc.escala_dispositivo);
    int desplaza = 0;
    if (modo != PINTA_NORMAL) {
        if (modo == PINTA_SELECCIONADA)
            dc.SetPen(TColoresIG::F_LtRed(), 2, 0);
        else if (modo == PINTA_MARCADA)
            dc.SetPen(TColoresIG::F_LtRed(), 1, 0);
        dc.Circle(p, 5.0f);
    }
    if (v.icono) {
        const int w = v.icono->Width() * escala, h = v.icono->AHeight() * escala;
        // The right edge is the left edge plus w, not p.x + w / 2, so an odd size is not cut. A
        // width of 15 runs from p.x - 7 to p.x + 8.
        const TRectIG dst(p.x - w / 2, p.y - h / 2, p.x - w / 2 + w, p.y - h / 2 + h);
        dc.StretchDIBits_Transparent(dst, v.icono->Rect(), *v.icono, nullptr);
        desplaza = w / 2;
    }
    // The layer's label switch counts only in normal painting; a selected or marked point shows
    // its name regardless.
    const bool etiqueta = nombre.d_str().strlen() > 0 && (!Capa || modo != PINTA_NORMAL || Capa->Etiquetas_Visibles());
    if (etiqueta) {
        bool dibuja = true;
        if (etiqueta_) {
            // The label grows with the map scale and is dropped below 8. A size of 10 metres at
            // 0.4 pixels per metre gives 6 and is hidden; at 1 it gives 16.
            const int tam = static_cast<int>(etiqueta_->Tam_Metros * ppm * 1.6f);
            if (tam < 8)
                dibuja = false;
            else
                dc.SetFont(etiqueta_->Fuente ? etiqueta_->Fuente : "arial", tam, 0, 0, 0, 0, false, false,
                           static_cast<float>(etiqueta_->Angulo));
        } else {
            dc.SetFontStock(2);
        }
        if (dibuja) {
            DString texto;
            Texto_Lineas_Nombre(texto);
            std::vector<std::string> lineas;
            // The split serves only to measure the text: the widest line gives the box width, and
            // the tallest times the line count its height. DrawTextA receives the text whole.
            Lineas_Texto(texto.c_str(), lineas);
            const int cp = texto.GetCodepage();
            int ancho = 0, alto = 0;
            for (const std::string& l : lineas) {
                const TSizeIG t = dc.GetTextExtent(l.c_str(), static_cast<int>(l.size()), cp);
                ancho = std::max(ancho, t.width);
                alto = std::max(alto, t.height);
            }
            const int total = alto * static_cast<int>(lineas.size());
            dc.SetTextColor(v.linea);
            dc.SetTextAlign(24);
            if (modo != PINTA_NORMAL) {
                dc.SetBkMode(2);
                dc.SetBkColor(TColoresIG::F_Yellow());
            } else {
                dc.SetBkMode(1);
            }
            const int x = p.x + desplaza + 9 * escala;
            // Centred on the point vertically: a total of 30 at y = 100 runs from 85 to 115.
            TRectIG caja(x, p.y - total / 2, x + ancho, p.y - total / 2 + total);
            dc.DrawTextA(texto.c_str(), -1, caja, 16, cp);
        }
    }
    if (!etiqueta_ && !v.icono) {
        dc.SetPen(v.linea, 1, 0);
        dc.Cruz(p, 10);
        dc.SetBrush(TColorIG(0u));
        dc.Rectangle(TRectIG(p.x - 2, p.y - 2, p.x + 3, p.y + 3));
    }
    return true;
}

bool TPolilineaCoords::Pinta_Area(IDCcoord& dc, const TEstiloPolilinea* sobre, int modo) {
    TCriticalSectionKVXEntra cerrojo(Cerrojo_Cache_Polilinea(this));
    const int n = Num_Puntos();
    if (n < 3 || cache_.Num_Elem() != n) return false;
    TValoresEstilo v = Resuelve(estilo_, sobre, true);
    const vector2Df* c = &cache_[0];
    const float ppm = dc.Get_Escala();
    if (Tipo_Polilinea == POLI_AREA || modo == PINTA_COBERTURA) {
        TPointIG* pts = dc.SetBufferPoints(n + 1);
        if (!pts) return false;
        const std::vector<int> partes = Partes_Validas(partes_, n);
        const bool con_partes = partes.size() > 1;
        int k = 0;
        for (int i = 0; i < n; ++i) {
            TPointIG s{0, 0};
            dc.cvar(vector3D(c[i].x, c[i].y, puntos_[i].altura), s);
            // Neighbours that fall on the same pixel are merged, but not when there are parts,
            // because the sizes in partes count every original point.
            if (!con_partes && k > 0 && s.x == pts[k - 1].x && s.y == pts[k - 1].y) continue;
            pts[k++] = s;
        }
        // A width on the ground in whole pixels, rounded; a positive one never vanishes.
        int en_pixeles = 0;
        if (v.ancho_metros > 0) en_pixeles = std::max(1, static_cast<int>(std::lround(ppm * v.ancho_metros)));
        const int ancho = std::max(v.ancho_pluma, en_pixeles);
        if (v.estilo_relleno < 1 || k < 2) {
            TColorIG relleno = v.relleno;
            if (modo == PINTA_SELECCIONADA) relleno.MultiplicaPor(0.75f);
            dc.SetPen(v.linea, ancho, v.estilo_pluma);
            dc.SetHatchBrush(relleno, 0);
            // If all the points merged into one pixel, nothing is drawn. With fill style 0 and
            // equal colours the outline is left out, as it would not stand out from the fill.
            if (k >= 2)
                Pinta_Relleno(dc, pts, k, v.alpha, con_partes ? &partes : nullptr, relleno, v.linea, ancho,
                              v.estilo_pluma, v.estilo_relleno != 0 || relleno != v.linea);
        } else {
            dc.SetPen(v.linea, 1, v.estilo_pluma);
            Contorno_Cerrado(dc, pts, k);
        }
        return true;
    }
    if (Tipo_Polilinea == POLI_CUADRILATEROS) {
        dc.SetPen(v.linea, 1, 0);
        dc.SetHatchBrush(v.relleno, 0);
        // Every complete group of four corners a, b, c, d is the quadrilateral a, b, d, c.
        for (int g = 0; g + 4 <= n; g += 4) {
            TPointIG q[4];
            // The order 0, 1, 3, 2 walks around the edge; taking the corners as stored would cross
            // the sides. For g = 4 the points are 4, 5, 7, 6. With n = 10 the last two points form
            // no group and are not drawn.
            const int orden[4] = {0, 1, 3, 2};
            for (int j = 0; j < 4; ++j) {
                const int i = g + orden[j];
                dc.cvar(vector3D(c[i].x, c[i].y, puntos_[i].altura), q[j]);
            }
            dc.Polygon(q, 4, false);
        }
    }
    return true;
}
