// The route on the map: legs with arrows or as runs of on-road legs, road geometries, points and
// manoeuvres; the selected point, rubber bands while dragging, the hint and leg summary, a point
// inserted at a click, and the context menu.
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/services/servicios.h"
#include "elements/model/seleccion_elementos.h"
#include "elements/model/vector_comandas.h"
#include "geodesy/polyline/polilinea.h"
#include "settings/commands/comandas.h"
#include "settings/config/config.h"
#include "settings/fields/campos.h"
#include "settings/units/unidades.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

// The live configuration wins; the stored setting, 0 by default, is read only while there is no
// configuration object.
bool Vision_Nocturna_Ruta() {
    return (Config() ? Config()->Vision_Nocturna.GetValor() : Config_LeeInt("Windows", "Vision_Nocturna", 0)) != 0;
}

// Whether the screen segment touches the view.
bool Toca_Vista(IDCcoord& dc, const TPointIG& a, const TPointIG& b) {
    // Compares the segment's bounding box with the view, edges included. No segment that crosses
    // the view is refused, but one that passes near a corner may be accepted: with a view from 0
    // to 100, the segment (-30,10) to (10,-30) passes the test without entering it. That costs
    // only a needless line.
    const TRectIG r = dc.GetClientRect();
    const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return !(x1 < r.left || x0 > r.right || y1 < r.top || y0 > r.bottom);
}

// A point is tested as a segment of zero length.
bool Punto_En_Vista(IDCcoord& dc, const TPointIG& p) { return Toca_Vista(dc, p, p); }

// A distance in the fitting length unit.
DString Texto_Longitud(double metros) {
    // Without the units service the distance is given in whole metres, so 1234.4 gives "1234 m";
    // otherwise the converter picks the unit and fills the text.
    DString t;
    TUnidades* u = Unidades();
    if (!u) {
        t.Dsprintf("%.0f m", metros);
        return t;
    }
    double v = metros;
    TEnumUnidades unidad = -1;
    u->Convierte_a_Longitud_Oportuna(v, unidad, t);
    return t;
}

}  // namespace

// Last point -1 stands for the end of the route, so the whole route is drawn, names included and
// with no selected point. sels may be null.
void TRuta::Pinta_Elemento(IDCcoord& dc, TParamsSubTDib*, TTElementoGPS_Sels* sels) {
    const bool resaltada = sels && (sels->flags & TTElementoGPS_Sels::kSeleccionado);
    Pinta(dc, resaltada, -1, 0, -1, true);
}

// The line uses the pen the caller has set; the head is filled with the route's color.
void TRuta::Pinta_Flecha(IDCcoord& dc, const TPointIG& p, const TPointIG& q) {
    dc.Line(p, q);
    const double s = std::max(1, dc.escala_dispositivo);
    const double d = 5 * s;
    // The length is the sum of the horizontal and vertical spans, enough to choose the head size.
    // At scale 1 a leg under 20 pixels gets a head 10 long and 5 wide, a longer one 20 by 10.
    const double largo_tramo = std::abs(q.x - p.x) + std::abs(q.y - p.y);
    const double largo = largo_tramo < 20 * s ? 2 * d : 4 * d;
    const double ancho = largo_tramo < 20 * s ? d : 2 * d;
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double m = std::sqrt(dx * dx + dy * dy);
    // Two points on the same pixel give no direction, and the division below would be by zero.
    if (m < 1e-9) return;
    const double ux = dx / m, uy = dy / m;
    // The tip at a quarter of the leg, pointing to its end.
    const double tx = p.x + dx * 0.25, ty = p.y + dy * 0.25;
    // The base lies behind the tip, and its corners go half the width to each side along the
    // perpendicular. At scale 1, from (0,0) to (100,0) the tip is (25,0) and the corners are (5,5)
    // and (5,-5).
    const double bx = tx - ux * largo, by = ty - uy * largo;
    TPointIG tri[3] = {TPointIG(static_cast<int>(std::lround(tx)), static_cast<int>(std::lround(ty))),
                       TPointIG(static_cast<int>(std::lround(bx - uy * ancho / 2)),
                                static_cast<int>(std::lround(by + ux * ancho / 2))),
                       TPointIG(static_cast<int>(std::lround(bx + uy * ancho / 2)),
                                static_cast<int>(std::lround(by - ux * ancho / 2)))};
    dc.SetBrush(color);
    dc.Polygon(tri, 3, true);
}

// Each pair starts at the point where the previous one ended, so the drawn line has no gaps, and
// fin is at least i + 1, so the loop ends. Both limits must be valid point numbers, which Pinta
// ensures; with primero equal to ultimo the list stays empty.
void TRuta::Tramos_Pintados(float ppm, int primero, int ultimo, std::vector<std::pair<int, int>>& tramos) {
    tramos.clear();
    int i = primero;
    while (i < ultimo) {
        int fin = i + 1;
        if (camino && !GetBaliza(i)->polilinea) {
            // Legs are added to the run while it spans less than 5 pixels; the leg that brings it
            // to 5 ends it without joining it, unless it is the first; the last leg of the route
            // is always drawn on its own, and a leg with a road geometry breaks a run.
            double suma = camino->Existe(i) ? (*camino)[i].longitud * ppm : 0.0;
            // With legs of 2, 2 and 3 pixels the sum reaches 4, the third would make 7, and the
            // run ends after two legs as (i, i + 2).
            while (suma < 5.0 && fin < ultimo && fin < Num_Balizas() - 2 && !GetBaliza(fin)->polilinea) {
                // A leg without a record in the path counts as zero length, so it joins the run.
                const double l = camino->Existe(fin) ? (*camino)[fin].longitud * ppm : 0.0;
                if (suma + l >= 5.0) break;
                suma += l;
                ++fin;
            }
        }
        tramos.push_back({i, fin});
        i = fin;
    }
}

void TRuta::Pinta(IDCcoord& dc, bool resaltada, int seleccionado, int primero, int ultimo, bool nombres) {
    const int n = Num_Balizas();
    if (!IsVisible() || n == 0) return;
    // A negative or too large last point means the end of the route. The empty route has already
    // returned, so n - 1 is a valid index.
    if (ultimo < 0 || ultimo > n - 1) ultimo = n - 1;
    if (primero < 0) primero = 0;
    const int escala = std::max(1, dc.escala_dispositivo);
    const int ancho = (grosor + (resaltada ? 2 : 0)) * escala;
    // Arrows are left out on routes of more than 20 points and on those with an on-road path,
    // whose legs may be merged into runs.
    const bool flechas = n <= 20 && !camino;
    const float ppm = dc.Pixels_Por_Metro();
    dc.SetPen(color, ancho, 0);

    std::vector<std::pair<int, int>> tramos;
    Tramos_Pintados(ppm, primero, ultimo, tramos);
    for (const auto& t : tramos) {
        TBaliza* b = GetBaliza(t.first);
        // A leg with geometry always comes as a pair of its own. The geometry's style is copied
        // and then changed, so the stored one stays as it was: the route imposes its width, and
        // its color only where the geometry has none set.
        if (t.second == t.first + 1 && b->polilinea) {
            TEstiloPolilinea e;
            if (const TEstiloPolilinea* propio = b->polilinea->Estilo_Propio()) e = *propio;
            e.Ancho_Pluma = ancho;
            e.Ancho_Metros = grosor_metros;
            e.Estilo_Pluma = 1240;
            if (TEstiloPolilinea::Color_Sin_Fijar(e.Color_Linea)) e.Color_Linea = color;
            b->polilinea->Pinta_Polilinea(dc, TPolilineaCoords::PINTA_NORMAL, &e, true);
            // Later straight legs draw with the current pen, so it is set again after the
            // geometry.
            dc.SetPen(color, ancho, 0);
            continue;
        }
        TPointIG pa, pb;
        // Both ends must convert to pixels; a leg with an end that does not is skipped.
        if (dc.Coord_a_Pixel(b->coord, pa) && dc.Coord_a_Pixel(GetBaliza(t.second)->coord, pb) &&
            Toca_Vista(dc, pa, pb)) {
            if (flechas)
                Pinta_Flecha(dc, pa, pb);
            else
                dc.Line(pa, pb);
        }
    }

    // Points are drawn after all the legs so that they lie on top, and the selected one last of
    // all. Without nombres neither the points nor the selected one is drawn. With an on-road path
    // this part is skipped and the manoeuvres follow instead.
    if (!camino) {
        if (nombres) {
            for (int k = primero; k <= ultimo; ++k) {
                TBaliza* b = GetBaliza(k);
                if (b->GetSubString(TBaliza::TEXTO_SIMBOLO).IsEmpty() && b->GetSubString(TBaliza::TEXTO_NOMBRE).IsEmpty())
                    continue;
                TPointIG p;
                if (!dc.Coord_a_Pixel(b->coord, p) || !Punto_En_Vista(dc, p)) continue;
                b->Pinta_o_Localiza(dc, p, 0, true, false, 0, false, nullptr);
            }
            if (seleccionado >= 0 && seleccionado < n) GetBaliza(seleccionado)->Pinta(dc, true, false, 1, true);
        }
        return;
    }
    // Manoeuvres need the setting on and more than 0.2 pixels per metre, that is, less than 5
    // metres to a pixel. The negated comparison also stops on a scale that is not a number.
    if (!Config_LeeBool("TiempoReal", "DrawOnRoadRouteArrows", false) || !(ppm > 0.2f)) return;
    // The path's own count also limits k, since its records are read by the point's number.
    for (int k = primero; k <= ultimo && k < camino->Num(); ++k) {
        if (!camino->Existe(k) || !(*camino)[k].maniobra) continue;
        TPointIG p;
        if (!dc.Coord_a_Pixel(GetBaliza(k)->coord, p) || !Punto_En_Vista(dc, p)) continue;
        TPolilineaCoords* g = (*camino)[k].maniobra;
        const int modo = (*camino)[k].fin_flecha ? TPolilineaCoords::PINTA_FLECHA : TPolilineaCoords::PINTA_NORMAL;
        TEstiloPolilinea e1;
        e1.Color_Linea = TColorIG(0x0E1B27u);
        e1.Ancho_Pluma = ancho;
        e1.Ancho_Metros = grosor_metros;
        // Each manoeuvre is drawn twice: first at full width in one color, then at half width in
        // another on top, so the first shows as a border. With ancho 6 the inner line is 3 wide.
        g->Pinta_Polilinea(dc, modo, &e1, true);
        TEstiloPolilinea e2;
        e2.Color_Linea = TColorIG(0x24B4A1u);
        e2.Ancho_Pluma = ancho / 2;
        e2.Ancho_Metros = grosor_metros * 0.7f;
        g->Pinta_Polilinea(dc, modo, &e2, true);
    }
}

void TRuta::Pinta_Punto_Seleccionado(IDCcoord& dc, int n) {
    if (n < 0 || n >= Num_Balizas()) return;
    TPointIG p;
    if (!dc.Coord_a_Pixel(GetBaliza(n)->coord, p)) return;
    dc.SetPen(TColorIG(255, 128, 128), 1, 0);
    for (int r : {3, 6, 9}) dc.Circle(p, static_cast<float>(r));
    // Only an inner point has its outgoing leg redrawn, and only when that leg is straight; a
    // straight line over a leg with geometry would not follow its road.
    if (n > 0 && n < Num_Balizas() - 1 && !GetBaliza(n)->polilinea) {
        TPointIG q;
        if (dc.Coord_a_Pixel(GetBaliza(n + 1)->coord, q)) {
            dc.SetPen(color, 3, 0);
            dc.Line(p, q);
        }
    }
}

// Draws the lines the route would have with the pointer as a point. With b equal to 1 point a
// itself is moving, so the lines come from a - 1 and a + 1; otherwise a new point goes into leg a,
// and they come from a and a + 1. With four points and a = 1, that is points 0 and 2, or points 1
// and 2. At an end of the route the absent neighbour gives no line.
void TRuta::Pinta_Drag(IDCcoord& dc, const TPointIG& puntero, int a, int b) {
    const int n = Num_Balizas();
    if (a < 0 || a >= n) return;
    dc.SetPen(Vision_Nocturna_Ruta() ? TColorIG(255, 255, 255) : TColorIG(0, 0, 0), 1, 0);
    TPointIG p;
    if (n == 1) {
        if (dc.Coord_a_Pixel(GetBaliza(0)->coord, p)) dc.Line(p, puntero);
        return;
    }
    if (b == 1) {
        if (a > 0 && dc.Coord_a_Pixel(GetBaliza(a - 1)->coord, p)) dc.Line(p, puntero);
    } else if (dc.Coord_a_Pixel(GetBaliza(a)->coord, p)) {
        dc.Line(p, puntero);
    }
    if (a < n - 1 && dc.Coord_a_Pixel(GetBaliza(a + 1)->coord, p)) dc.Line(p, puntero);
}

// The summary is built apart and appended at the end, so an exception on the way leaves texto as
// it was.
void TRuta::Resumen_Tramo(const TPuntoCoord& a, const TPuntoCoord& b, DString& texto) {
    try {
        DString t;
        const double d = TPuntoCoord::Distancia(a, b, 1);
        t << Texto_Idioma("DuvidAZI", 7) << "= " << Texto_Longitud(d) << "\r\n";
        // Altitudes below -950, among them the -9999 mark, count as 0. The second distance
        // includes the climb: 300 m on the ground with 400 m of rise gives 500 m.
        const double ha = a.altura < -950.0f ? 0.0 : a.altura;
        const double hb = b.altura < -950.0f ? 0.0 : b.altura;
        const double dh = hb - ha;
        t << Texto_Idioma("Vuelos", 167) << "= " << Texto_Longitud(std::sqrt(d * d + dh * dh)) << "\r\n";
        double rumbo = TPuntoCoord::Rumbo_a(a, b, false);
        if (TUnidades* u = Unidades()) rumbo = u->Convierte_a_Usuario(rumbo, kMagAngulo);
        else rumbo *= RAD_A_GRADOS;
        DString r;
        // The cast drops the decimals and does not round: 7.9 gives "007".
        r.Dsprintf("%03d", static_cast<int>(rumbo));
        DString abrev;
        Abreviacion_Campo(20, abrev);
        t << abrev << "=" << r << Texto_Idioma("DuvidAZI", 97);
        texto << t;
    } catch (...) {
    }
}

void TRuta::Hint_Elemento(DString& texto, int64_t a, TPuntoCoord*, int64_t b) {
    texto = nombre.nom_fitx_ext();
    const int n = Num_Balizas();
    // These cases show the total length; the others add at most the summary of one leg.
    if (b >= 0 || (a == -30000 && b == -1)) {
        texto << "  " << Texto_Longitud(Distancia_Total());
        return;
    }
    if (a < 0) {
        // A negative a carries a leg as its bitwise complement: -1 is leg 0, and -3 is leg 2,
        // between points 2 and 3. The second point is therefore -a, and the limit n - 2 ensures
        // that both exist.
        const int64_t tramo = ~a;
        if (tramo >= 0 && tramo <= n - 2) {
            texto << "\r\n";
            Resumen_Tramo(GetBaliza(static_cast<int>(tramo))->coord, GetBaliza(static_cast<int>(-a))->coord, texto);
        }
    }
}

bool TRuta::Click_Edit(TPuntoCoord& p, int64_t& indice, TElementoGPS* origen, DString&, unsigned short) {
    auto* b = new TBaliza(this);
    bool clonada = false;
    // Only a waypoint can be cloned into the route. A clone does not take the clicked position p,
    // gets this route as its parent and is named automatically only if it came without a name. If
    // cloning fails, b becomes an ordinary new point at p.
    if (origen && origen->Tipo_Obj() == TOG_Baliza && origen->Clonate(TOG_Baliza, b)) {
        clonada = true;
        b->SetPadre(this);
        if (b->GetSubString(TBaliza::TEXTO_NOMBRE).IsEmpty()) Nombre_Automatico(*b, "r");
    }
    if (!clonada) {
        b->coord = p;
        Nombre_Automatico(*b, "r");
        const DString s = Config_LeeString("Rutas", "Simbolo_WP_Ruta", "");
        if (!s.IsEmpty()) b->SetSubString(TBaliza::TEXTO_SIMBOLO, s);
    }
    const int n = Num_Balizas();
    // The requested index is kept because the return value tests it before clamping.
    const int64_t pedido = indice;
    int64_t k = indice;
    // The point goes in after the given index, limited to the last point. With four points, 1
    // inserts at position 2, 9 appends at 4, and -1 puts the point first. The caller gets the
    // final position back in indice.
    if (k > n - 1) k = n - 1;
    const int pos = n == 0 ? 0 : static_cast<int>(k) + 1;
    balizas.Inserta(b, pos);
    indice = pos;
    TeModifique(nullptr);
    // False does not mean failure: the point is in the route by now. It is returned for a point
    // placed first and for a requested index equal to the former point count.
    return pos != 0 && pedido != n;
}

bool TRuta::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS f, int) {
    const bool solo_lectura = Flag(bSoloLectura);
    const bool fichero = IsFile();
    // Command 850 is offered only for an editable route without an on-road path. As it also needs
    // f & 2 to be clear, while 851 gets its true argument only when f & 2 is set, the two never
    // carry it together.
    const bool abrir_defecto = !(f & 2) && !solo_lectura && !camino;
    // The flags are tested in order and the first match returns, so 0x80 wins over 8, 8 over 0x40
    // and 0x40 over 1. With none of them set, the full menu below is built.
    if (f & 0x80) {
        menu.Anyade_Comanda(853);
        menu.Anyade_Comanda(157);
        return true;
    }
    if (f & 8) {
        menu.Anyade_Comanda(851, (f & 2) != 0);
        menu.Anyade_Comanda(853);
        return true;
    }
    if (f & 0x40) {
        menu.Anyade_Comanda(803);
        menu.Anyade_Comanda(408);
        menu.Anyade_Comanda(157);
        return true;
    }
    if (f & 1) {
        menu.Anyade_Comanda(851, (f & 2) != 0);
        if (!solo_lectura) menu.Anyade_Comanda(860);
        menu.Anyade_Comanda(852);
        if (abrir_defecto) menu.Anyade_Comanda(850, true);
        menu.Anyade_Comanda(853);
        return true;
    }
    menu.Anyade_Comanda(851, (f & 2) != 0);
    // Commands 860, 852 and 598 appear here only when the route is a file; otherwise 2617 takes
    // the place of 852. In the short menu above, 860 depends on the read-only flag instead.
    if (fichero) menu.Anyade_Comanda(860);
    menu.Anyade_Comanda(866);
    if (fichero) menu.Anyade_Comanda(852);
    else menu.Anyade_Comanda(2617);
    menu.Anyade_Comanda(599);
    if (fichero) menu.Anyade_Comanda(598);
    menu.Anyade_Comanda(kComandaSeparador);
    menu.Anyade_Comanda(865);
    if (f & 2) menu.Anyade_Comanda(157);
    menu.Anyade_Comanda(kComandaSeparador);
    menu.Anyade_Comanda(870);
    if (abrir_defecto) menu.Anyade_Comanda(850, true);
    menu.Anyade_Comanda(kComandaSeparador);
    auto* sub1 = new TVectorComandas();
    sub1->Anyade_Comanda(855);
    sub1->Anyade_Comanda(2619);
    menu.Anyade_Popup(Texto_Idioma("DuvidAZI", 96).c_str(), sub1, kComandaSubmenu);
    auto* sub2 = new TVectorComandas();
    sub2->Anyade_Comanda(854);
    sub2->Anyade_Comanda(861);
    sub2->Anyade_Comanda(856);
    menu.Anyade_Popup(Texto_Idioma("Menu", 150).c_str(), sub2, kComandaSubmenu);
    if (f & 2) menu.Anyade_Comanda(408);
    menu.Anyade_Comanda(kComandaSeparador);
    menu.Anyade_Comanda(853);
    return true;
}
