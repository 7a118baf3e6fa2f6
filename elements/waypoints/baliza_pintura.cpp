// The waypoint on the map: its icon (found once and cached, composed with an overlay when it has
// one), its background picture, label and proximity circle, hit tests, click distances and hint.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/model/seleccion_elementos.h"
#include "elements/waypoints/baliza.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/icons/dib_ig_mask.h"
#include "platform/draw/objetos.h"
#include "settings/config/config.h"
#include "settings/fields/campos.h"
#include "settings/units/unidades.h"
#include "viewer/view/cielo.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

// The same bits that the property fields switch: 718 the name, 719 the description, 721 the icon,
// 720 the altitude and 723 the link. A change here must also be made in Bit_Presentacion.
constexpr uint32_t bitNombre = 1u << 0;
constexpr uint32_t bitDescripcion = 1u << 1;
constexpr uint32_t bitIcono = 1u << 2;
constexpr uint32_t bitAltitud = 1u << 3;
constexpr uint32_t bitLink = 1u << 4;

// Pixels the cross stands for when the icon is missing.
constexpr int kAnchoCruz = 16;
// Caps the width used for the label's distance and the click area, however wide the pictures are.
constexpr int kAnchoFondoMax = 32;
constexpr int kSegmentosCirculoMin = 8;
constexpr int kSegmentosCirculoMax = 2500;

// Like the other readers of settings below, it takes the loaded configuration when there is one
// and otherwise reads the same setting by section and name, with a default.
bool Dibujar_Circulo() { return Config() ? Config()->Draw_Circle.GetValor() : Config_LeeBool("Balizas", "Draw_Circle", true); }

TColorIG Color_Circulo() {
    const int c = Config() ? Config()->Circle_Color.GetValor() : Config_LeeInt("Balizas", "Circle_Color", 0xFF0000);
    // Keeps the 24 colour bits, whatever the setting holds above them.
    return TColorIG(static_cast<uint32_t>(c) & 0xFFFFFFu);
}

int Grosor_Circulo() {
    const int g = Config() ? Config()->Circle_Thinkness.GetValor() : Config_LeeInt("Balizas", "Circle_Thinkness", 1);
    // A thickness of zero or less would be no usable line, so it becomes 1.
    return g < 1 ? 1 : g;
}

int Modo_Fondo_Defecto() {
    return Config() ? Config()->WptBackgroundMode.GetValor() : Config_LeeInt("Balizas", "WptBackgroundMode", 2);
}

int Posicion_Texto_Defecto() {
    return Config() ? Config()->TextPos.GetValor() : Config_LeeInt("Balizas", "TextPos", 0);
}

bool Vision_Nocturna() {
    return (Config() ? Config()->Vision_Nocturna.GetValor() : Config_LeeInt("Windows", "Vision_Nocturna", 0)) != 0;
}

void Fuente_Etiqueta(IDC& dc) {
    if (Config())
        dc.SetFont(Config()->Fuente_Balizas.f2());
    else
        dc.SetFont("Arial", 12 * dc.escala_dispositivo, 0, 0, 0, 400, false, false, 0);
}

// The widest line of a text that may hold CR LF pairs, and how many line feeds it holds.
int Ancho_Lineas(IDC& dc, const DString& t, int cp, int& saltos) {
    int ancho = 0;
    saltos = 0;
    const char* p = t.c_str();
    while (true) {
        const char* fin = p;
        while (*fin && *fin != '\r' && *fin != '\n') ++fin;
        // Measures each piece by its length, without copying it. In "ab", CR, LF, "cde" the CR
        // ends the first piece, the LF follows an empty one and counts as one break, and the wider
        // of "ab" and "cde" is returned.
        if (fin > p) ancho = std::max(ancho, dc.GetTextExtent(p, static_cast<int>(fin - p), cp).width);
        if (!*fin) break;
        if (*fin == '\n') ++saltos;
        p = fin + 1;
    }
    return ancho;
}

}  // namespace

// ---- icon -----------------------------------------------------------------------------------------

bool TBaliza::Resuelve_Icono() {
    if (icono) return true;
    // Remembers a failed search so that it is not repeated at every redraw. Edits that may change
    // the result clear this mark.
    if (atributos & bitIconoFallido) return false;
    TDibCache* cache = DibCache();
    // The failure is not recorded here, so the search can still succeed once the cache exists.
    if (!cache) return false;
    const DString simbolo = GetSubString(TEXTO_SIMBOLO).c_str();
    TDibIGyMask* base = simbolo.IsEmpty() ? nullptr : cache->Busca_Icono(simbolo);
    // Needs both a parent, whose file gives the folder, and a symbol name to look for in it.
    if (!base && padre && !simbolo.IsEmpty()) {
        // A picture beside the waypoint's file.
        TStringNomFitx local(padre->nombre.nom_total());
        local.Set_nom_fitx_ext(simbolo.c_str());
        // A symbol without an extension is tried as .bmp and then as .png, and the first that
        // loads wins. One with an extension is tried just as written.
        if (TStringNomFitx(simbolo).extension()[0] == 0) {
            for (const char* ext : {".bmp", ".png"}) {
                DString n = local.nom_total();
                n << ext;
                if ((base = cache->Busca_o_Carga(n.c_str())) != nullptr) break;
            }
        } else {
            base = cache->Busca_o_Carga(local.nom_total());
        }
    }
    if (!base) {
        atributos |= bitIconoFallido;
        return false;
    }
    // Set before the overlay is tried, so that a missing or failed overlay still leaves the plain
    // icon.
    icono = base;
    const DString capa = GetSubString(TEXTO_ICONO2).c_str();
    if (!capa.IsEmpty()) {
        // The composed picture is cached under the symbol and the overlay's number, such as
        // "Flag_3", so later waypoints with the same pair find it ready made.
        DString compuesto = simbolo;
        compuesto << "_" << static_cast<int>(num_icono2);
        if (TDibIGyMask* hecho = cache->Busca_o_Carga(compuesto.c_str(), true)) {
            icono = hecho;
        } else {
            // The overlay's path starts from the base picture's full path, with only the name
            // replaced, so it is looked for beside the base.
            TStringNomFitx n(base->nombre.nom_total());
            n.Set_nom_fitx_sinext(DString(TStringNomFitx(capa).nom_fitx_sinext()).c_str());
            if (TDibIGyMask* encima = cache->Busca_o_Carga(n.nom_total())) {
                // Composes on a copy, because the cache shares the base picture with other
                // waypoints of the same symbol.
                TDibIGyMask copia(*base);
                copia.Superpone(*encima);
                if (TDibIGyMask* nuevo = cache->Anyade(compuesto.c_str(), copia)) icono = nuevo;
            }
        }
    }
    return true;
}

TDibIGyMask* TBaliza::GetIcon(int& indice, TStringNomFitx& fichero) {
    // The index is -1 in every case; callers identify the icon by its file name instead.
    indice = -1;
    if (!Resuelve_Icono()) return nullptr;
    fichero.Set_nom_total(icono->nombre.nom_total());
    return icono;
}

// ---- drawing --------------------------------------------------------------------------------------

void TBaliza::Pinta_Elemento(IDCcoord& dc, TParamsSubTDib*, TTElementoGPS_Sels* sels) {
    // Only the two lowest selection flags choose the look; with no selection data the waypoint is
    // drawn as not selected.
    Pinta(dc, true, true, sels ? static_cast<int>(sels->flags & 3) : 0, true);
}

bool TBaliza::Visible_Escala(float s) {
    if (!Flag(bVisible)) return false;
    const float limite = Decimal16_a_Float(escala_limite);
    if (limite <= 0) return true;
    // The scale is in pixels per metre, so 100 / s is the ground covered by 100 pixels. With a
    // limit of 2500, a scale of 0.02 gives 5000 and hides the waypoint, while 0.05 gives 2000 and
    // shows it. A scale near zero does not hide it.
    return !(s > 1e-7f && limite < 100.0f / s);
}

bool TBaliza::Pinta(IDCcoord& dc, bool nombre_, bool descripcion, int seleccion, bool completo) {
    const float s = dc.Get_Escala();
    // False means hidden by its scale limit or visibility flag. A waypoint that is off the screen
    // or cannot be projected still returns true.
    if (!Visible_Escala(s)) return false;
    const float r = Radio_Proximidad() * s;
    TPointIG p;
    if (!dc.Coord_a_Pixel(coord, p)) return true;
    const TRectIG V = dc.GetClientRectV();
    // The margin is the proximity radius, so a circle that reaches into the view is drawn even
    // when its centre lies outside.
    const bool fuera = p.x + r < V.left || p.x - r > V.right || p.y + r < V.top || p.y - r > V.bottom;
    if (fuera && dc.escala_dispositivo < 2.1) return true;
    // Capped before the cast, since converting a float beyond the range of int is undefined.
    const int radio = r > 2e9f ? 2000000000 : static_cast<int>(r);
    return Pinta_o_Localiza(dc, p, radio, nombre_, descripcion, seleccion, !completo, nullptr);
}

TDibIGyMask* TBaliza::Fondo_Icono(int caja, TPointIG& punto_icono, TPointIG& punto_fondo, int& ancho) {
    int m = Modo_Fondo();
    // Mode 3 defers to the configured mode.
    if (m == 3) m = Modo_Fondo_Defecto();
    const bool tiene = icono != nullptr;
    TDibIGyMask* fondo = DibCache() ? DibCache()->Icono_Estado(caja, m == 2 && tiene, tiene && m > 0) : nullptr;
    ancho = tiene ? icono->Width() : 0;
    if (fondo) ancho = std::max(ancho, fondo->Width());
    ancho = std::min(ancho, kAnchoFondoMax);
    // A background taller than it is wide is taken for a pin. For 32 by 48 pixels the icon moves
    // up 48 - (32 - 16) = 32, and the background 24, half its height.
    if (fondo && fondo->Width() < fondo->Height() && m == 2 && tiene) {
        // A pin standing on the position, the icon in its head.
        const int b = fondo->Width(), c = fondo->Height();
        punto_icono.y -= c - (b - b / 2);
        punto_fondo.y -= c / 2;
    }
    return fondo;
}

void TBaliza::Rect_Texto(int posicion, TRectIG& r, const TPointIG& p, const TSizeIG& t, int d) const {
    // Position 0 defers to the configured one. Whatever is not 1, 2, 3 or 5 after that puts the
    // label to the right.
    if (posicion == 0) posicion = Posicion_Texto_Defecto();
    int x, y;
    switch (posicion) {
        case 1:
            // Above the point: with p at (100, 100), a text of 60 by 14 and a distance of 10, the
            // corner lands at (70, 76).
            x = p.x - t.width / 2;
            y = p.y - d - t.height;
            break;
        case 2:
            x = p.x - t.width / 2;
            y = p.y + d;
            break;
        case 3:
            x = p.x - d - t.width;
            y = p.y - t.height / 2;
            break;
        case 5:
            x = p.x - t.width / 2;
            y = p.y - t.height / 2;
            break;
        default:
            x = p.x + d;
            y = p.y - t.height / 2;
            break;
    }
    r = TRectIG(x, y, x + t.width, y + t.height);
}

void TBaliza::Str_Altitud(DString& texto) const {
    const TUnidades* u = Unidades();
    // Without the units service the altitude is shown in metres. Above 10 the text is cut to a
    // whole number after adding 0.1, so 123.95 shows as 124 and 123.5 as 123.
    const double v = u ? u->Convierte_a_Usuario(coord.altura, kMagAltura) : coord.altura;
    texto = "";
    if (v > 10)
        texto << static_cast<int>(v + 0.1);
    else
        texto << v;
}

bool TBaliza::Pinta_Icono(IDCcoord& dc, const TPointIG& p) {
    // On false nothing has been drawn, and the caller has to choose a substitute.
    if (!Resuelve_Icono()) return false;
    Pinta_Icono_Escalado(dc, p, *icono, num_icono == 0, 0);
    return true;
}

bool TBaliza::Pinta_o_Localiza(IDCcoord& dc, const TPointIG& p, int radio, bool nombre_, bool descripcion,
                               int caja, bool reducido, const TPointIG* punto) {
    // Drawing and hit testing share this layout, so the area that answers a click is the one the
    // icon and label occupy. With a point given, the method returns before drawing anything.
    const int f = dc.escala_dispositivo;
    const bool con_icono = (atributos & bitIcono) != 0;
    TPointIG pi = p, pf = p;
    TDibIGyMask* fondo = nullptr;
    int w = 0;
    bool hay_icono = false;
    if (con_icono) {
        // Must come before Fondo_Icono, which reads the icon to choose the background and its
        // width.
        hay_icono = Resuelve_Icono();
        fondo = Fondo_Icono(caja, pi, pf, w);
        if (!hay_icono) w = std::max(w, kAnchoCruz);
    }

    // The label.
    DString texto;
    TRectIG rect;
    bool etiqueta = false;
    const int cp = 65001;
    if ((nombre_ || descripcion) && !reducido) {
        // The font has to be selected before the text is measured, or the label's rectangle would
        // not fit it.
        Fuente_Etiqueta(dc);
        if ((atributos & bitNombre) && nombre_) texto = GetSubString(TEXTO_NOMBRE).c_str();
        if ((atributos & bitAltitud) && coord.altura > -9998.0f) {
            DString a;
            Str_Altitud(a);
            if (!texto.IsEmpty()) texto << "  ";
            texto << a;
        }
        // Starts at 1 even with no name or altitude, because the description and link each begin
        // with a line break and leave that first line empty. A name, a description of two lines
        // and a link make 1 + 2 + 1 = 4.
        int lineas = 1, saltos = 0;
        int ancho = texto.IsEmpty() ? 0 : dc.GetTextExtent(texto.c_str(), -1, cp).width;
        const CDString desc = GetSubString(TEXTO_DESCRIPCION);
        if (!desc.IsEmpty() && (atributos & bitDescripcion) && descripcion) {
            const DString d = desc.c_str();
            texto << "\r\n" << d;
            ancho = std::max(ancho, Ancho_Lineas(dc, d, cp, saltos));
            lineas += 1 + saltos;
        }
        const CDString link = GetSubString(TEXTO_LINK);
        if (!link.IsEmpty() && (atributos & bitLink)) {
            texto << "\r\n" << link.c_str();
            ancho = std::max(ancho, dc.GetTextExtent(link.c_str(), -1, cp).width);
            ++lineas;
        }
        if (!texto.IsEmpty()) {
            etiqueta = true;
            const int alto_linea = dc.GetTextExtent("Ag", -1, cp).height;
            TSizeIG t(ancho, alto_linea * lineas);
            // Leaves two pixels on each side for the box around a selected label; the text
            // rectangle is shrunk by the same amount when drawing.
            if (caja) {
                t.width += 4;
                t.height += 4;
            }
            // Half the icon's padded width plus one device pixel unit: a width of 32 at scale 1
            // gives 1 + 18 = 19, and at scale 2 it gives 38.
            const int d = f + ((w + 4) * f) / 2;
            // Without an icon the label sits centred on the position itself. It is placed from the
            // icon's point, so it follows an icon raised into a pin.
            Rect_Texto(con_icono ? Pos_Texto() : 5, rect, pi, t, d);
        }
    }

    if (punto) {
        // Half the side of a square around the icon, with the same padding as the label distance,
        // so the click area ends just short of the label.
        const int medio = ((w + 4) * f) / 2;
        if (con_icono && std::abs(punto->x - pi.x) <= medio && std::abs(punto->y - pi.y) <= medio) return true;
        return etiqueta && punto->x >= rect.left && punto->x < rect.right && punto->y >= rect.top &&
               punto->y < rect.bottom;
    }

    // The background goes first so that the icon is painted over it.
    if (fondo) Pinta_Icono_Escalado(dc, pf, *fondo, false, w);
    if (reducido) {
        // The single pixel carries the radius argument as its colour value.
        dc.SetPixel(p, TColorIG(static_cast<uint32_t>(radio)));
        return true;
    }
    const TColorIG color(Color());
    dc.SetPen(color, 1, 0);
    if (con_icono) {
        if (hay_icono)
            Pinta_Icono(dc, pi);
        else
            dc.Cruz(pi, 3 * f);
    }
    if (etiqueta) {
        TColorIG fondo_texto(Color_Fondo());
        bool transparente = Transparente();
        // A selected label needs a filled box to stand out, so a transparent one borrows black or
        // white, whichever contrasts with the text colour.
        if (caja) {
            if (transparente) {
                fondo_texto = color.OppositeBW();
                transparente = false;
            }
            dc.SetPen(fondo_texto, 1, 0);
            dc.SetBrush(fondo_texto);
            dc.Rectangle(rect);
        }
        dc.SetTextColor(color);
        dc.SetBkColor(fondo_texto);
        dc.SetBkMode(transparente ? 1 : 2);
        TRectIG dentro = rect;
        if (caja) dentro = TRectIG(rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2);
        dc.DrawTextA(texto.c_str(), -1, dentro, plat::DT_WORDBREAK, cp);
        if (caja) {
            // A dark box gets a light frame and a light box a dark one.
            const TColorIG marco(fondo_texto.MediaGris() < 128 ? 0xCDCDCDu : 0x6F6E6Fu);
            dc.SetPen(marco, 1, 0);
            // The right and bottom edges lie outside the rectangle, hence the -1. The fifth point
            // repeats the first to close the frame.
            const TPointIG esquinas[5] = {{rect.left, rect.top}, {rect.right - 1, rect.top},
                                          {rect.right - 1, rect.bottom - 1}, {rect.left, rect.bottom - 1},
                                          {rect.left, rect.top}};
            dc.Polyline(esquinas, 5, nullptr, 1, false);
        }
    }
    // The circle needs a flat view, a radius above one pixel, the general setting and the
    // waypoint's own attribute.
    if (dc.Modo_3D() == 0 && radio > 1 && Dibujar_Circulo() && (atributos & bitCirculo)) Pinta_Circulo(dc);
    return true;
}

int TBaliza::Pinta_Circulo(IDCcoord& dc) {
    // Returns the number of segments drawn, or 0 when there is no circle.
    float R = Decimal16_a_Float(radio_proximidad);
    if (R < 1.0f && contenedor)
        R = static_cast<float>(Config() ? Config()->Radio_Default_Balizas_Ruta.GetValor()
                                        : Config_LeeDouble("Rutas", "Radio_Default_Balizas_Ruta", 50));
    const double d = static_cast<double>(R) * dc.Get_Escala();
    // Too small to be seen as a circle; written so that a value that is no number also stops here.
    if (!(d > 4.0)) return 0;
    TPuntoUTM u;
    if (!TPuntoCoord::Coord_a_UTM(coord, u, -1)) return 0;
    // One segment for every two pixels of radius, within limits: 100 pixels give 50 segments,
    // while 10 would give 5 and are raised to 8.
    const double mitad = d / 2;
    const int n = mitad >= kSegmentosCirculoMax ? kSegmentosCirculoMax
                                                : std::max(kSegmentosCirculoMin, static_cast<int>(mitad));
    std::vector<TPointIG> puntos(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        // Each point is computed in metres on the UTM grid and projected on its own, so the
        // outline follows the map's projection instead of being a plain screen circle.
        TPuntoUTM q = u;
        q.x += R * std::cos(a);
        q.y += R * std::sin(a);
        TPuntoCoord c;
        c.UTM_a_Coord(q);
        // One point that cannot be placed cancels the whole circle, since nothing has been drawn
        // yet.
        if (!c.Rellenado() || !dc.Coord_a_Pixel(c, puntos[static_cast<size_t>(i)])) return 0;
    }
    puntos[static_cast<size_t>(n)] = puntos[0];
    const int grosor = Grosor_Circulo();
    dc.SetPen(Color_Circulo(), grosor, 0);
    dc.Polyline(puntos.data(), n + 1, nullptr, grosor, false);
    return n;
}

bool TBaliza::Distancia_Click(IDCcoord& dc, const TPointIG& click, int& distancia) {
    TPointIG p;
    if (!dc.Coord_a_Pixel(coord, p)) {
        // The largest distance keeps a waypoint that has no place on the map from being picked as
        // the nearest.
        distancia = INT32_MAX;
        return false;
    }
    // Tests against the full layout of an unselected waypoint. The radius is 0, as the circle
    // takes no part in the test.
    if (Pinta_o_Localiza(dc, p, 0, true, true, 0, false, &click)) {
        distancia = 0;
        return true;
    }
    // Sum of both offsets instead of a straight line: 3 across and 4 down count as 7. It is
    // measured from the position, not from a raised icon.
    distancia = std::abs(click.x - p.x) + std::abs(click.y - p.y);
    return false;
}

void TBaliza::Pinta_Drag(IDCcoord& dc, const TPointIG& destino, int, int) {
    TPointIG p;
    if (!dc.Coord_a_Pixel(coord, p)) return;
    // White under night vision and black otherwise, so that the line shows against the map.
    dc.SetPen(Vision_Nocturna() ? TColorIG(255, 255, 255) : TColorIG(0, 0, 0), 1, 0);
    dc.Line(p, destino);
}

// ---- hint -----------------------------------------------------------------------------------------

void TBaliza::Hint_Elemento(DString& texto, int64_t, TPuntoCoord*, int64_t) {
    texto = "";
    if (EsSimboloNavionics(false)) {
        texto = GetSubString(TEXTO_NOMBRE).c_str();
        TValCampo a, b, c;
        const TEnumCampo f1 = Id_Campo_Registrado("EXT/navionics:POI/DRVAL1");
        const TEnumCampo f2 = Id_Campo_Registrado("EXT/navionics:POI/DRVAL2");
        const TEnumCampo f3 = Id_Campo_Registrado("EXT/navionics:POI/VALDCO");
        // An identifier is negative when its field is not registered. The range is written only if
        // both ends have a value.
        if (f1 >= 0 && f2 >= 0 && Retorna_Val_Campo_Global1(f1, a, false, false) &&
            Retorna_Val_Campo_Global1(f2, b, false, false))
            texto << " [" << a.texto << "..." << b.texto << "]";
        if (f3 >= 0 && Retorna_Val_Campo_Global1(f3, c, false, false)) texto << " [" << c.texto << "]";
        return;
    }
    // The hint adds what the label leaves out, so the name appears here only when it is not drawn
    // on the map; the description follows the same rule.
    if (!(atributos & bitNombre)) texto << GetSubString(TEXTO_NOMBRE).c_str() << "  ";
    // -9999 is no altitude, not an altitude to show.
    if (std::fabs(coord.altura) > 1.0f && coord.altura > -9998.0f) {
        DString a;
        Str_Altitud(a);
        texto << a << "  ";
    }
    DString posicion;
    coord.Coord_a_String(posicion, false, -1);
    texto << posicion << "  ";
    const CDString desc = GetSubString(TEXTO_DESCRIPCION);
    if (!desc.IsEmpty() && !(atributos & bitDescripcion)) {
        if (!texto.IsEmpty()) texto << "\r\n";
        texto << desc.c_str();
    }
    // Closes with the file name of the parent, when it has one, to show where the waypoint comes
    // from.
    if (padre && !padre->nombre.d_str().IsEmpty()) texto << "\r\n" << padre->nombre.nom_fitx_ext();
}
