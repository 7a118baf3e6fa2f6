// The track on the map: runs of joined points in their segment's colour, width and style, thinned
// to what the screen can show and clipped to it, per-point colours, the two-colour highlight of a
// followed track, arrows, point markers, attachment icons, the selected point and range, and the
// rubber bands while a point is dragged.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/services/servicios.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/bloqueo_elemento.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/opengl/idc_opengl.h"
#include "settings/config/config.h"
#include "tracks/vol_gps.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

// Null until Set_Escala_Color_Track stores a function. It is atomic because the setter and a
// drawing may run on different threads.
std::atomic<FuncionEscalaColorTrack> escala_color{nullptr};

// Points handled per buffer.
constexpr int kPuntosBloque = 1000;

// An icon of the program folder's "symbols".
TDibIGyMask* Icono_Simbolo(const char* nombre) {
    // Null comes back when there is no icon cache, so callers test the icon before they use it.
    TDibCache* c = DibCache();
    if (!c) return nullptr;
    TStringNomFitx f;
    DString relativo("symbols/");
    relativo << nombre;
    f.Set_Path_y_Fitx(TStringNomFitx::Ret_Path_Exe().c_str(), relativo.c_str());
    return c->Busca_Icono(f.d_str());
}

// Never below 1: Pixels_Suelo divides by it and the pen width is multiplied by it.
int Factor_Pantalla(const IDCcoord& dc) {
    return std::max(1, dc.escala_dispositivo);
}

// Pixels of a width on the ground, in the units of the requested widths.
float Pixels_Suelo(const IDCcoord& dc, float metros) {
    // The device factor is divided out here because Pinta_Tramo_Continuo multiplies it back into
    // the pen. At scale 0.5 and factor 2, 20 metres give 5 units, and the pen is again 10 pixels.
    return dc.Get_Escala() * metros / static_cast<float>(Factor_Pantalla(dc));
}

bool OpenGL_2D(IDCcoord& dc) {
    return dc.UsandoOpenGL() && dc.Modo_3D() == 0;
}

}  // namespace

void Set_Escala_Color_Track(FuncionEscalaColorTrack f) {
    escala_color.store(f);
}

// The pointer is loaded once, so the one tested is the one called even if it is replaced
// meanwhile. A negative field, such as the default -1 of "Colorear", gives null.
IColorVariable* TVolGPS::Escala_Color(int campo) const {
    FuncionEscalaColorTrack f = escala_color.load();
    return f && campo >= 0 ? f(*this, campo) : nullptr;
}

// ---- the context calls ------------------------------------------------------------------------------

void TLienzoTrack::Pluma(const TColorIG& color, int ancho, int estilo) {
    dc.SetPen(color, ancho, estilo);
}

void TLienzoTrack::Polilinea(const TPointIG* puntos, int n, const TColorIG* colores, int ancho, bool flag) {
    dc.Polyline(puntos, n, colores, ancho, flag);
}

void TLienzoTrack::Polilinea_Suelo(const TPointIG* puntos, int n, double metros, int minimo) {
    dc.PolylineTrapz_Perspectiva(puntos, n, metros, minimo);
}

void TLienzoTrack::Marcas(const TPointIG* puntos, int n, const uint8_t* visibles) {
    TVolGPS::Pinta_Marcas_Puntos(dc, puntos, n, visibles, nullptr);
}

// The head is filled in the colour given. With length 15 and width 9 the half angle is atan(4.5 /
// 15), about 0.29 radians.
void TLienzoTrack::Flecha(const TPointIG& desde, const TPointIG& hasta, int largo, int ancho,
                          const TColorIG& color) {
    dc.SetBrush(color);
    // The head's half angle from its length and width.
    dc.Flecha(desde, hasta, largo, ancho, true, 0, 0, static_cast<float>(std::atan2(ancho * 0.5, largo)));
}

void TLienzoTrack::Icono(const TPointIG& c, TDibIGyMask& icono) {
    // Right and bottom are left and top plus the full size, not the centre plus half, so odd sizes
    // are not stretched: width 15 centred on 100 runs from 93 to 108.
    const int w = icono.Width(), h = icono.Height();
    dc.StretchDIBits_Mask(TRectIG(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h),
                          TRectIG(0, 0, w, h), icono);
}

void TLienzoTrack::Etiqueta(const TPointIG& p, const DString& texto) {
    dc.SetFontStock(2);
    dc.SetTextColor(TColoresIG::F_Black());
    dc.SetBkColor(TColoresIG::F_White());
    const int modo = dc.SetBkMode(2);
    dc.TextOut(p, texto.c_str(), 0);
    dc.SetBkMode(modo);
    dc.RestoreFont();
}

void TLienzoTrack::Linea(const TPointIG& a, const TPointIG& b) {
    dc.Line(a, b);
}

// Expects three floats per vertex and, when colours are given, one colour per vertex. Blending is
// switched on for this strip alone, so later drawing does not inherit it.
void TLienzoTrack::Tira_3D(const float* vertices, const TColorIG* colores, int n, bool mezcla) {
    IDCOpenGL* gl = dc.GetOpenGL();
    if (!gl || n < 2) return;
    if (mezcla) gl->SetAlphaBlend(true);
    if (colores)
        gl->DrawArraysColor(vertices, GL_FLOAT, colores, n, GL_LINE_STRIP);
    else
        gl->DrawArrays3f(vertices, n, GL_LINE_STRIP);
    if (mezcla) gl->SetAlphaBlend(false);
    ++dc.Primitivas_3D_Dibujadas;
}

// ---- the element's drawing --------------------------------------------------------------------------

void TVolGPS::Pinta_Elemento(IDCcoord& dc, TParamsSubTDib*, TTElementoGPS_Sels*) {
    // A new record for each drawing, because Pinta writes the computed width and other values back
    // into it.
    TParamsPintaTrack p;
    Pinta(dc, p);
}

// Only x is overwritten, so x is the coordinate that tells whether a point is off the screen; y
// keeps its last value.
void TVolGPS::Oculta_Puntos() {
    for (int i = 0; i < Puntos.Num_Elem(); ++i)
        if (Puntos.Existe(i)) Puntos[i].x_pantalla = static_cast<int32_t>(PANTALLA_FUERA);
}

void TVolGPS::Pinta(IDCcoord& dc, TParamsPintaTrack& p) {
    TLienzoTrack l(dc);
    Pinta(l, p);
}

// Settles the live range and the line width, then hands over to Pinta_Resaltado. The results go
// back into p, so a caller that draws twice with one record starts the second time from the width
// written here.
void TVolGPS::Pinta(TLienzoTrack& l, TParamsPintaTrack& p) {
    if (!Flag(bVisible)) return;
    // The recalculation takes a writer block: it runs before the drawing's reader block.
    if (Recalcular) Recalculate(0, false);
    // Pinta_Tramo_Continuo takes another reader block while this one is held, so reader blocks on
    // an element must be able to nest.
    TThreadBlockElem bloqueo(this, false, "TVolGPS::Pinta");
    IDCcoord& dc = l.dc;
    // Bits 0x01 and 0x04 open this step; then 0x01 widens the line by one and 0x08 turns the
    // markers on. Mode 0x09 gives both, 0x04 clears both, and 0x08 alone leaves the caller's
    // values as they were.
    if (Puntos.Num_Elem() > 0 && (p.modo & 0x05)) {
        p.ancho_extra = (p.modo & 0x01) ? 1 : 0;
        p.marcas = (p.modo & 0x08) ? 1 : 0;
    }
    float metros = 0;
    if (!Parametros_Track_Vivo(p.primero, p.ultimo, metros)) return;
    const float c = Pixels_Suelo(dc, metros);
    // A negative width means the track's own. The ground width replaces it only when it is larger
    // and over 2: 10 metres at scale 0.5 and factor 1 give 5, which beats a Grosor of 3, while at
    // scale 0.1 they give 1 and the 3 stays.
    float e = p.ancho >= 0 ? static_cast<float>(p.ancho) : static_cast<float>(Grosor);
    if (c > e && c > 2.0f) e = c;
    // Without this the points would keep the screen positions of an earlier drawing in which the
    // track was in view.
    if (!dc.Rect_Coord_Visible(Rectangulo)) {
        Oculta_Puntos();
        return;
    }
    int ancho = static_cast<int>(e) + p.ancho_extra;
    p.ancho_extra = 0;
    if (dc.Modo_3D() != 0 && ancho > 6) ancho = 6;
    p.ancho = ancho;
    Pinta_Resaltado(l, p);
}

void TVolGPS::Pinta_Resaltado(TLienzoTrack& l, TParamsPintaTrack& p) {
    if (p.modo != 0 && Config_LeeBool("Tracks", "Navigated_Track_Highlight", true)) {
        // Being 0 or 1, never negative, this style overrides that of the segments and of the track
        // in both passes.
        p.estilo = Config_LeeBool("Tracks", "Navigated_Track_Dashed", false) ? 1 : 0;
        if (Config_LeeBool("Tracks", "Navigated_Track_2Colors", true)) {
            // The wide outer line goes first and the inner one covers its middle. Where the
            // segment has no width of its own, a width of 4 with the default 6 added draws 10,
            // leaving 3 on each side. The width must be restored before the inner pass.
            const int ancho = p.ancho;
            const TColorIG exterior(
                static_cast<uint32_t>(Config_LeeInt("Tracks", "Navigated_Track_Ext_Color", 0x00FF00)));
            const TColorIG* color = p.color;
            const int alpha = p.alpha;
            p.ancho = ancho + Config_LeeInt("Tracks", "Navigated_Track_Thickness", 6);
            p.alpha = Config_LeeInt("Tracks", "Navigated_Track_Ext_Alpha", 255);
            p.color = &exterior;
            Pinta_Tramos(l, p);
            p.ancho = ancho;
            p.color = color;
            p.alpha = alpha;
        }
        // The inner line over it; the caller's colour comes back afterwards, so that the record
        // never points at this frame.
        const TColorIG interior(
            static_cast<uint32_t>(Config_LeeInt("Tracks", "Navigated_Track_Int_Color", 0xFFFFFF)));
        const TColorIG* color = p.color;
        // Pinta_Tramo_Continuo reads 0 as 255, so the inner line is opaque whatever the outer
        // alpha was.
        p.alpha = 0;
        p.color = &interior;
        Pinta_Tramos(l, p);
        p.color = color;
        return;
    }
    Pinta_Tramos(l, p);
}

// Each call draws one run and returns the start of the next; -1 or an index past the end stops the
// loop. A run whose first point has no segment data uses that of the latest run start that had it.
void TVolGPS::Pinta_Tramos(TLienzoTrack& l, TParamsPintaTrack& p) {
    int i = 0, tramo = 0;
    while (i >= 0 && Puntos.Existe(i)) {
        if (Puntos[i].tramo) tramo = i;
        i = Pinta_Tramo_Continuo(tramo, i, l, p);
    }
}

int TVolGPS::Pinta_Tramo_Continuo(int tramo, int b, TLienzoTrack& l, TParamsPintaTrack& p) {
    TThreadBlockElem bloqueo(this, false, "TVolGPS::Pinta_Tramo_Continuo");
    const int n = Puntos.Num_Elem();
    if (!Puntos.Existe(tramo) || !Puntos.Existe(b)) return -1;
    IDCcoord& dc = l.dc;
    const int fin = std::min(Fin_Tramo(b), n - 1);
    // With 10 points, a run ending at 3 gives 4 and a run ending at 9 gives -1.
    const int siguiente = fin >= n - 1 ? -1 : fin + 1;
    const TDatosTramoTrack* t = Puntos[tramo].tramo;
    if (t && t->extremos && !dc.Rect_Coord_Visible(*t->extremos)) return fin + 1;

    // The pen.
    TColorIG color = Color;
    // The caller's colour wins, then the segment's, then the track's. 0xFFFFFFFF in a segment
    // means it has no colour of its own.
    if (p.color)
        color = *p.color;
    else if (t && t->color.Palabra() != 0xFFFFFFFFu)
        color = t->color;
    int m = p.ancho;
    // The segment's ground width counts only when the caller's width is below 1, but a segment
    // width in Grosor units, tested next, replaces either of them.
    if (m < 1 && t && t->grosor_metros > 0) {
        const int c = static_cast<int>(Pixels_Suelo(dc, t->grosor_metros));
        if (c >= m) m = c;
    }
    if (t && t->grosor > 0) m = t->grosor;
    int estilo = t && t->estilo >= 0 ? t->estilo : Tipo_Linea;
    if (p.estilo >= 0) estilo = p.estilo;
    // Anything outside 1 to 255 means opaque. The alpha goes in the top byte: 128 turns 0x00123456
    // into 0x80123456.
    const int alpha = p.alpha <= 0 || p.alpha > 255 ? 255 : p.alpha;
    color = TColorIG((color.Palabra() & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24));
    const int pluma = m * Factor_Pantalla(dc);

    // Must come before any use of x_proy and y_proy below, which have to be in the projection of
    // this context.
    Calcula_Proyectadas(dc.Id_Proyeccion());
    const int modo_marcas = Config_LeeInt("Tracks", "Modo_Pintar_Puntos_Track", 0);
    bool marcas = p.marcas != 0;
    // A positive mode ignores the caller's choice and shows markers only when Paso_Medio covers
    // more than 7 pixels: 20 at scale 0.5 gives 10 and shows them, at scale 0.3 it gives 6 and
    // does not.
    if (modo_marcas > 0) marcas = dc.Get_Escala() * Paso_Medio > 7.0f;
    const int campo = Config_LeeInt("Campos", "Colorear", -1);
    const bool por_punto =
        !p.color && (Config_LeeInt("Tracks", "TrackLegMode", 0) > 1 || Escala_Color(campo));
    if (por_punto) Calcula_Colores(0);

    // A run wholly outside the live range ends with a greater than z, so the loops below draw
    // nothing and no point counts as selected.
    int a = b, z = fin;
    if (p.primero >= 0) a = std::max(a, p.primero);
    if (p.ultimo >= 0) z = std::min(z, p.ultimo);
    const int seleccionado = p.seleccionado >= a && p.seleccionado <= z ? p.seleccionado : -1;
    const int rango_a = p.rango_primero;
    // A negative end makes the range a single point; a negative start means no range.
    const int rango_z = p.rango_ultimo < 0 ? p.rango_primero : p.rango_ultimo;
    const bool ignora = Config_LeeBool("Tracks", "Ignore_Error_Points2", true);
    l.Pluma(color, pluma, estilo);

    // ---- 3D view ----
    if (dc.Modo_3D() != 0) {
        std::vector<float> v;
        std::vector<TColorIG> cs;
        for (int i = a; i <= z; ++i) {
            const TPuntVol& q = Puntos[i];
            // The skip comes before both pushes, so every colour stays matched with its three
            // coordinates.
            if (ignora && !q.Valido()) continue;
            v.push_back(q.x_proy);
            v.push_back(q.y_proy);
            v.push_back(static_cast<float>(static_cast<int>(q.coord.altura)));
            if (por_punto) cs.push_back(q.color);
        }
        l.Tira_3D(v.data(), por_punto ? cs.data() : nullptr, static_cast<int>(v.size() / 3),
                  alpha < 255 || p.flag_polilinea);
        auto en_3d = [&](int i, TPointIG& s) {
            vector2D w;
            if (!dc.Proy_a_Pantalla(vector3D(Puntos[i].x_proy, Puntos[i].y_proy, Puntos[i].coord.altura), w))
                return false;
            s = TPointIG(static_cast<int>(w.x), static_cast<int>(w.y));
            return true;
        };
        Pinta_Adjuntos(l, a, z);
        TPointIG s;
        if (seleccionado >= 0 && en_3d(seleccionado, s))
            if (TDibIGyMask* ic = Icono_Simbolo("seleccion_punto.bmp")) l.Icono(s, *ic);
        if (rango_a >= 0)
            if (TDibIGyMask* ic = Icono_Simbolo("rango_punto.bmp"))
                for (int i = std::max(rango_a, a); i <= std::min(rango_z, z); ++i)
                    if (en_3d(i, s)) l.Icono(s, *ic);
        return fin + 1;
    }

    // ---- 2D ----
    const bool gl2d = OpenGL_2D(dc);
    // This is a squared distance in pixels. Grosor 3 with style 0 gives 75, so points closer than
    // about 8.7 pixels are dropped; any other style multiplies it by 4, which doubles the
    // distance.
    const int minimo2 = 25 * std::max(1, static_cast<int>(Grosor)) * (estilo != 0 ? 4 : 1);
    const TRectIG cliente = dc.GetClientRect();
    const int ancho_v = cliente.right - cliente.left, alto_v = cliente.bottom - cliente.top;
    auto dentro = [&](const TPointIG& q) {
        return q.x >= -9 && q.x <= ancho_v + 10 && q.y >= -9 && q.y <= alto_v + 10;
    };
    const bool modo2 = modo_marcas == 2;
    bool adjuntos = false;
    std::vector<TPointIG> pts;
    std::vector<TColorIG> cols;
    std::vector<uint8_t> flags;
    pts.reserve(kPuntosBloque + 2);

    // The OpenGL line's width on the ground: the segment's, else the pen's at this scale.
    const double suelo = t && t->grosor_metros > 0 ? t->grosor_metros
                         : dc.Get_Escala() > 0     ? pluma / dc.Get_Escala()
                                                   : 0.0;
    // Draws the buffer and empties it. A lone point gets no line but can still get its marker. The
    // three vectors grow and clear together, so one index serves them all.
    auto dibuja = [&]() {
        const int k = static_cast<int>(pts.size());
        if (k >= 2) {
            if (gl2d)
                l.Polilinea_Suelo(pts.data(), k, suelo, pluma);
            else
                l.Polilinea(pts.data(), k, por_punto ? cols.data() : nullptr, pluma, p.flag_polilinea != 0);
        }
        if (marcas && k > 0) l.Marcas(pts.data(), k, modo2 ? flags.data() : nullptr);
        pts.clear();
        cols.clear();
        flags.clear();
    };
    auto anyade = [&](int i, const TPointIG& q) {
        pts.push_back(q);
        cols.push_back(Puntos[i].color);
        flags.push_back(modo2 && Velocidad_Vertical_Punto(i) > 0 ? 1 : 0);
    };

    for (int inicio = a; inicio <= z; inicio += kPuntosBloque) {
        const int final_bloque = std::min(z, inicio + kPuntosBloque - 1);
        // The last point kept (inside or outside the screen) and whether it was visible.
        int anterior = -1;
        TPointIG previo(0, 0);
        bool previo_visible = false;
        for (int i = inicio; i <= final_bloque; ++i) {
            TPuntVol& q = Puntos[i];
            // Noted before any of the skips below, so an attachment gets its icon even if its
            // point is invalid or thinned out.
            if (q.contenedor) adjuntos = true;
            vector2D w;
            if (!dc.Proy_a_Pantalla(vector3D(q.x_proy, q.y_proy, 0), w)) continue;
            const TPointIG s(static_cast<int>(w.x), static_cast<int>(w.y));
            // Stored before the validity and thinning tests, so points left out of the line have
            // their screen position too.
            if (p.guarda_pantalla) {
                q.x_pantalla = s.x;
                q.y_pantalla = s.y;
            }
            if (ignora && !q.Valido()) continue;
            if (anterior >= 0) {
                const int dx = s.x - previo.x, dy = s.y - previo.y;
                // The distance is taken from the last point kept, not the previous index, so a
                // slow stretch still gets a point once it has moved far enough. With a limit of
                // 25, a move of (3, 3) is dropped and one of (3, 4) is kept.
                if (dx * dx + dy * dy < minimo2) continue;
            }
            bool visible = gl2d || dentro(s);
            // Two points outside may still have the screen between them. In a view 800 wide, a
            // line from x = -50 to x = 900 is kept.
            if (!visible && anterior >= 0) {
                const bool cruza_x =
                    (previo.x < 0 && s.x > ancho_v + 10) || (previo.x > ancho_v + 10 && s.x < 0);
                const bool cruza_y =
                    (previo.y < 0 && s.y > alto_v + 10) || (previo.y > alto_v + 10 && s.y < 0);
                visible = cruza_x || cruza_y;
            }
            if (visible) {
                // Entering the screen: the line comes from the point outside.
                if (!previo_visible && anterior >= 0) anyade(anterior, previo);
                // A second thinning, against the last point in the buffer: a move of (4, 5) passes
                // a limit of 25 but sums to 9 and is dropped. The track's last 20 points and the
                // block's last are exempt, so the line reaches its end. The empty test must come
                // first, since back() needs an element.
                if (!pts.empty() && std::abs(s.x - pts.back().x) + std::abs(s.y - pts.back().y) < 10 &&
                    i < n - 20 && i != final_bloque)
                    continue;
                anyade(i, s);
            } else if (previo_visible) {
                // Leaving: the line reaches the point outside, then the buffer is drawn.
                anyade(i, s);
                // Drawing now empties the buffer, so a later return to the screen starts a new
                // line instead of being joined straight to this one.
                dibuja();
            }
            anterior = i;
            previo = s;
            previo_visible = visible;
        }
        dibuja();
    }

    // The order from here on sets what covers what: attachments over the line, then arrows, range
    // icons and, on top, the selected point.
    if (adjuntos) Pinta_Adjuntos(l, a, z);
    if (Config_LeeBool("Tracks", "DrawTrackArrows", false) && !dc.UsandoOpenGL())
        Pinta_Flechas(l, color, pluma, a, z, m);
    auto centro = [&](int i, TPointIG& s) {
        vector2D w;
        if (!dc.Proy_a_Pantalla(vector3D(Puntos[i].x_proy, Puntos[i].y_proy, 0), w)) return false;
        s = TPointIG(static_cast<int>(w.x), static_cast<int>(w.y));
        return true;
    };
    TPointIG s;
    if (rango_a >= 0)
        if (TDibIGyMask* ic = Icono_Simbolo("rango_punto.bmp"))
            for (int i = std::max(rango_a, a); i <= std::min(rango_z, z); ++i)
                if (centro(i, s)) l.Icono(s, *ic);
    if (seleccionado >= 0 && centro(seleccionado, s))
        if (TDibIGyMask* ic = Icono_Simbolo("seleccion_punto.bmp")) l.Icono(s, *ic);
    return siguiente;
}

void TVolGPS::Pinta_Flechas(TLienzoTrack& l, const TColorIG& color, int pluma, int primero, int ultimo,
                            int ancho) {
    IDCcoord& dc = l.dc;
    const int n = Puntos.Num_Elem();
    // One arrow per 500 pixels of track: 10000 metres at scale 0.5 are 5000 pixels, so 10 arrows.
    // Under 500 pixels there are none.
    const int flechas = static_cast<int>(Longitud_2D * dc.Get_Escala() * 0.002);
    if (flechas <= 0 || n == 0) return;
    // The step is rounded down to a perfect square, so small changes of scale often keep the
    // arrows on the same points. 3000 points and 10 arrows give 300, root 17, step 289.
    const int raiz = static_cast<int>(std::sqrt(static_cast<double>(std::max(1, n / flechas))));
    const int paso = std::max(1, raiz * raiz);
    const int f = Factor_Pantalla(dc);
    const int por = f < 3 ? 1 : f / 2;
    // The head grows with the line but never goes below 15 by 9: a width of 6 gives 30 by 18,
    // before the device multiplier.
    const int largo = std::max(15, ancho * 15 / 3) * por;
    const int anchura = std::max(9, ancho * 9 / 3) * por;
    const float minima = Config() ? Config()->MinSpeed_Moving.GetValor() : 0.4f;
    l.Pluma(color, pluma, 0);
    // Starts at the first multiple of the step after primero, so arrows fall on the same indexes
    // whichever run or live range is being drawn.
    for (int i = (primero / paso + 1) * paso; i < ultimo - 2; i += paso) {
        if (!Puntos.Existe(i) || !Puntos.Existe(i + 1)) continue;
        // Written as a negation so that a speed that is not a number is skipped as well.
        if (!(Velocidad(i, 2) > minima)) continue;
        vector2D a, b;
        if (!dc.Proy_a_Pantalla(vector3D(Puntos[i].x_proy, Puntos[i].y_proy, 0), a) ||
            !dc.Proy_a_Pantalla(vector3D(Puntos[i + 1].x_proy, Puntos[i + 1].y_proy, 0), b))
            continue;
        l.Flecha(TPointIG(static_cast<int>(a.x), static_cast<int>(a.y)),
                 TPointIG(static_cast<int>(b.x), static_cast<int>(b.y)), largo, anchura, color);
    }
}

void TVolGPS::Pinta_Adjuntos(TLienzoTrack& l, int primero, int ultimo) {
    IDCcoord& dc = l.dc;
    TDibIGyMask* defecto = nullptr;
    for (int i = std::max(0, primero); i <= ultimo && i < Puntos.Num_Elem(); ++i) {
        if (!Puntos.Existe(i) || !Puntos[i].contenedor) continue;
        const TPuntVol& q = Puntos[i];
        TDibIGyMask* icono = nullptr;
        DString etiqueta;
        if (TFitxCont* nota = q.contenedor->GetFitxCont_Tipo(kAdjuntoIcono, false)) {
            etiqueta = nota->descripcion;
            if (!nota->nombre.IsEmpty())
                if (TDibCache* c = DibCache()) icono = c->Busca_Icono(nota->nombre.d_str());
        }
        // Covers a point with no icon note, a note without a file name and an icon that could not
        // be loaded. The default icon is looked up at the first need and then reused.
        if (!icono) {
            if (!defecto) defecto = Icono_Simbolo("adjunto_punto.bmp");
            icono = defecto;
        }
        vector2D w;
        const double z = dc.Modo_3D() != 0 ? q.coord.altura : 0.0;
        if (!dc.Proy_a_Pantalla(vector3D(q.x_proy, q.y_proy, z), w)) continue;
        const TPointIG s(static_cast<int>(w.x), static_cast<int>(w.y));
        if (icono) l.Icono(s, *icono);
        if (dc.Modo_3D() != 0) continue;
        // Labels appear only in 2D, above scale 0.2 and for texts under 12 characters. With an
        // icon 16 wide the text starts 18 pixels right of the point.
        if (!etiqueta.IsEmpty() && dc.Get_Escala() > 0.2f && etiqueta.strlen() < 12) {
            const int mitad = icono ? icono->Width() / 2 : 0;
            l.Etiqueta(TPointIG(s.x + mitad + 10, s.y), etiqueta);
        }
    }
}

// In mode 1 point a itself is being moved, so the bands go to its neighbours; otherwise they go to
// a and a + 1, as for a new point between them. With a = 1 of 5 points, that is 0 and 2, or 1 and
// 2.
void TVolGPS::Pinta_Drag(IDCcoord& dc, const TPointIG& q, int a, int modo) {
    const int n = Puntos.Num_Elem();
    TLienzoTrack l(dc);
    const bool noche = Config_LeeInt("Windows", "Vision_Nocturna", 0) != 0;
    l.Pluma(noche ? TColoresIG::F_White() : TColoresIG::F_Black(), 1, 0);
    TPointIG desde;
    auto linea = [&](int i) {
        if (Puntos.Existe(i) && dc.Coord_a_Pixel(Puntos[i].coord, desde)) l.Linea(desde, q);
    };
    if (n > 1) {
        if (modo == 1) {
            if (a > 0) linea(a - 1);
        } else if (a >= 0) {
            linea(a);
        }
        // The last point has no next one, so one band is drawn there. With a = -1 this is the only
        // band, to point 0.
        if (a != n - 1) linea(a + 1);
    } else if (n == 1) {
        // With a single point, a = -1 falls through to point 0.
        linea(Puntos.Existe(a) ? a : a + 1);
    }
}
