/*
 * Builds and paints small elements that show live engine fields, reading the values through
 * Lee_Campo while painting. A data item chooses its content once, at load: Crea_Hijo_Dato is asked
 * first, then the item's own switch, which ends in a plain auto-fit label. From then on the item's
 * Paint writes the field into the label forms, while richer children show the field themselves.
 * The manoeuvre gadget holds a destination arrow as a member outside the child tree, so it passes
 * load, bounds and paint on by hand. The combo keeps the base class's frame and leaves the value
 * and the drop-down rows to the GPS element's property painter.
 */
#include "app/controls/gadgets_mapa.h"

#include <cmath>
#include <cstring>

#include "app/controls/brujula.h"
#include "app/controls/controles_basicos.h"
#include "app/controls/escala_mapa.h"
#include "app/controls/grafica.h"
#include "app/controls/info_mapa.h"
#include "app/controls/radares.h"
#include "app/shell/zelnor_app.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "graphics/icons/dib_ig_mask.h"
#include "settings/config/config.h"
#include "settings/fields/campos.h"
#include "ui/elements/list/listbox.h"
#include "settings/units/unidades.h"
#include "ui/elements/label/autofit_label.h"
#include "ui/elements/page/page.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/engine/elements/element_records.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

constexpr double kPi = 3.14159265358979;

// A failed read throws away whatever the engine left in the value, so callers get a default value
// whose text is "--" and can paint it without testing for failure.
TValCampo Lee_Campo(TZelnorApp& app, int campo) {
    TValCampo v;
    if (!app.Engine().Val_Campo(campo, v, false, false)) {
        v = TValCampo();
        v.texto = "--";
    }
    return v;
}

// x and y are the origin that the element's own left and top are added to. The background is inset
// by the normal state's border width and the border then takes the full rectangle: with a border
// of 1, a cell from 0 to 100 has its background from 1 to 99.
void Pinta_Fondo(const TPDAUIEngineElement& e, IDC& dc, int x, int y) {
    const TRectIG r(x + e.left, y + e.top, x + e.left + e.width, y + e.top + e.height);
    const int b = e.borders[kEstadoNormal].width;
    e.backgrounds[kEstadoNormal].Paint(dc, TRectIG(r.left + b, r.top + b, r.right - b, r.bottom - b));
    e.borders[kEstadoNormal].Paint(dc, r);
}

// The source rectangle fitted into the box keeping its proportions, centred.
TRectIG Ajusta(const TRectIG& caja, int w, int h) {
    // An empty picture would divide by zero below, so the box itself is the answer.
    if (w <= 0 || h <= 0) return caja;
    // The smaller ratio wins so that neither side overflows. A 200x200 picture in a 100x50 box
    // gives min(0.5, 0.25) = 0.25, hence 50x50 placed 25 in from the left. Small pictures grow as
    // well: 20x20 in the same box is scaled by 2.5.
    const double k = std::min(static_cast<double>(caja.Width()) / w, static_cast<double>(caja.Height()) / h);
    const int aw = static_cast<int>(w * k), ah = static_cast<int>(h * k);
    const int l = caja.left + (caja.Width() - aw) / 2, t = caja.top + (caja.Height() - ah) / 2;
    return TRectIG(l, t, l + aw, t + ah);
}

// Copies the foreground of every state, so the child keeps to the item's colours when its state
// changes.
void Toma_Color(TPDAUIEngineElement& hijo, const TPDAUIEngineElement& dato) {
    for (int i = 0; i < kNumEstados; ++i) hijo.foregrounds[i] = dato.foregrounds[i];
}

}  // namespace

// The label comes back without a parent; it joins the tree when the caller hands it to AddChild.
// minimo is the floor for the automatic font size.
TPDAUIEngineElementAutoFitLabel* Etiqueta_Ajustable(const TPDAUIEngineElement& dato, int minimo) {
    auto* l = new TPDAUIEngineElementAutoFitLabel();
    for (int i = 0; i < kNumEstados; ++i) l->foregrounds[i] = dato.foregrounds[i];
    l->font = dato.font;
    l->flex = 1;
    l->minimumFontSize = minimo;
    return l;
}

// Without a command the press is reported as not handled. Otherwise the point, which is relative
// to the element, is moved by the element's screen rectangle, because the command is raised in
// screen coordinates.
bool Pulsacion_Menu_Contextual(TPDAUIEngineElement& e, int x, int y, bool& handled) {
    if (e.onContextMenuCommand.IsEmpty()) {
        handled = false;
        return false;
    }
    const TRectIG r = e.GetScreenRect();
    e.RaiseCommand(e.onContextMenuCommand.c_str(), r.left + x, r.top + y, true);
    handled = true;
    return true;
}

// Cuts by position and does not check the content: 3, 2 and 5 characters, then the rest.
// "31TDF1234567890" becomes "31T DF 12345 67890"; a text of exactly 10 characters has no fourth
// group.
DString Agrupa_Posicion(const DString& t) {
    const std::string s = t.c_str();
    if (s.size() < 10) return t;
    std::string r = s.substr(0, 3) + " " + s.substr(3, 2) + " " + s.substr(5, 5);
    if (s.size() > 10) r += " " + s.substr(10, 89);
    return DString(r.c_str());
}

TUserControlMapInfoNext* Crea_Info_Fija(TZelnorApp& app, const TPDAUIEngineElement& dato) {
    auto* n = new TUserControlMapInfoNext(app);
    n->font.size = 16;
    n->font.bold = true;
    // Has to be set before the control loads, because its Load reads the flag to drop the
    // backgrounds; later the flag also makes the line counts follow the whole text and turns off
    // folding by taps.
    n->fijo = true;
    n->backgrounds[kEstadoNormal].kind = kFondoColor;
    n->backgrounds[kEstadoNormal].alpha = 1;
    n->flex = 1;
    Toma_Color(*n, dato);
    return n;
}

// Adds both children itself, label first so that it takes the upper row. A caller must not add the
// label again.
TPDAUIEngineElementProgressBar* Pon_Etiqueta_Y_Barra(TPDAUIEngineElementBox& dato, TPDAUIEngineElement* etiqueta) {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    dato.margin = TPDAUIEngineMargin();
    etiqueta->padding.left = etiqueta->padding.right = 2;
    dato.AddChild(etiqueta, nullptr, nullptr);
    auto* b = new TPDAUIEngineElementProgressBar();
    // A starting level; in a data item Paint replaces it with the field's integer value.
    b->value = 50;
    b->flex = 1;
    // Sizes follow the skin's scale and are truncated: at 1.5 the bar is at most 24 high with
    // margins of 7.
    b->maximumHeight = static_cast<int>(16 * s);
    const int m = static_cast<int>(5 * s);
    b->margin.left = b->margin.top = b->margin.right = b->margin.bottom = m;
    dato.AddChild(b, nullptr, nullptr);
    b->backgrounds[kEstadoNormal].kind = kFondoBitmap;
    b->backgrounds[kEstadoNormal].imageName = "commonProgressBar";
    b->backgrounds[kEstadoNormal].bitmap = Bitmap_Pagina(dato, "commonProgressBar");
    b->image = "commonProgressBarFull";
    b->imageBitmap = Bitmap_Pagina(dato, "commonProgressBarFull");
    dato.layout = kLayoutTable;
    dato.layoutColumns = 1;
    // Two rows while the bar shows; the data item's Paint drops this to one when it hides the bar,
    // so the label gets the whole cell.
    dato.layoutRows = 2;
    return b;
}

// Null means that the field has no element of its own here, and the data item goes on to its own
// choices. A new element is returned without a parent.
TPDAUIEngineElement* Crea_Hijo_Dato(TZelnorApp& app, int campo, const TPDAUIEngineElement& dato) {
    TPDAUIEngineElement* e = nullptr;
    switch (campo) {
        case 47: {
            auto* b = new TUserControlCompass(app);
            // No minimum size, so the compass can shrink with its cell.
            b->minimumHeight = b->minimumWidth = 0;
            e = b;
            break;
        }
        case 66:
        case 339:
        case 373:
            // Field 66 gives the track graph, 339 the route graph and 373 the one that switches
            // between them. The null leaves the graph without a fixed track.
            e = new TUserControlGraph(app, campo == 66 ? TUserControlGraph::kTrack
                                                       : campo == 339 ? TUserControlGraph::kRuta
                                                                      : TUserControlGraph::kAutomatico,
                                      nullptr, 1);
            break;
        case 313: e = new TGadgetArrowGoto(app); break;
        case 314:
        case 319:
        case 372: e = new TGadgetNextManuobre(app, campo); break;
        case 805:
        case 1502:
        case 1503: {
            e = new TUserControlMapScale(app);
            // The scale must not stretch, so this case returns early; the common ending below
            // would set its flex to 1.
            e->flex = 0;
            Toma_Color(*e, dato);
            return e;
        }
        default: return nullptr;
    }
    Toma_Color(*e, dato);
    e->flex = 1;
    return e;
}

// ---- destination arrow -----------------------------------------------------------------------------

TGadgetArrowGoto::TGadgetArrowGoto(TZelnorApp& app) : app_(&app) {
    tag = "gadgetArrowGoto";
    const int p = static_cast<int>(GetPDAUIEngineSkinSettings()->scale);
    padding.left = padding.top = padding.right = padding.bottom = p;
}

void TGadgetArrowGoto::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                            TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    // Borrowed from the skin. When there is no such picture the pointer is null and Paint draws a
    // line arrow instead.
    flecha_ = Bitmap_Pagina(*this, "commonArrowGoto");
}

void TGadgetArrowGoto::Paint(IDC& dc, int x, int y) {
    Pinta_Fondo(*this, dc, x, y);
    // Both results are cleared before any return, so Destino and Pintada describe this paint and
    // not an earlier one.
    destino_ = TRectIG(0, 0, 0, 0);
    pintada_ = false;
    const TValCampo v = Lee_Campo(*app_, 313);
    if (v.AsDouble() == -360.0) return;
    pintada_ = true;
    if (flecha_) {
        // A cell wider than tall is cut to a centred square, since the picture is rotated inside
        // it: 100x60 gives e = 40, 20 off each side, and a 60x60 target. A cell that is taller
        // than wide is used whole. The padding is rewritten to match the cut.
        const int e = width - height;
        TRectIG r(x + left, y + top, x + left + width, y + top + height);
        padding.left = padding.right = e > 0 ? e / 2 : 0;
        if (e > 0) r = TRectIG(r.left + e / 2, r.top, r.right - e / 2, r.bottom);
        destino_ = r;
        // The field's unit 0 or -1 is its magnitude's own, the degree.
        double a = v.AsDouble();
        // The rotation is in radians: 90 degrees becomes about 1.571. A value in any other
        // positive unit passes through unconverted.
        if (v.unidad == kUnidadGrado || v.unidad <= 0) a = a * kPi / 180.0;
        // On a screen shown upside down the bearing turns back with it.
        if (dc.Media_Vuelta()) a += kPi;
        TValCampo precision;
        // Field 317 above 50 counts as a poor position. If the field can't be read the position is
        // not taken as poor, and the arrow keeps its colours.
        const bool mala = app_->Engine().Val_Campo(317, precision, false, false) && precision.AsDouble() > 50.0;
        if (mala) {
            // A poor position: the arrow in grey, from a copy so the skin's picture stays as it is.
            TDibIG gris;
            // If the copy or the grey conversion fails, control drops out of this block and the
            // coloured picture is drawn instead.
            if (gris.Asigna(*flecha_) && gris.ConvertDIB_Grises()) {
                Pinta_Girado(dc, gris, r, static_cast<float>(a), true);
                return;
            }
        }
        Pinta_Girado(dc, *flecha_, r, static_cast<float>(a), true);
        return;
    }
    // The form without a picture, in which destino_ stays empty. The half length is 5/12 of the
    // shorter side: 48 pixels give 20.
    const TRectIG c = Contenido_Elemento(*this, x, y);
    const TPointIG centro(c.left + c.Width() / 2, c.top + c.Height() / 2);
    const double r = std::min(c.Width(), c.Height()) * 5 / 12;
    // The 90 degrees turn a mathematical angle into a bearing with zero upwards. Bearing 0 gives
    // dx = 0 and dy = r, so the line runs from r below the centre to r above it; bearing 90 runs
    // from left to right.
    const double a = (v.AsDouble() + 90) * kPi / 180.0;
    const int dx = static_cast<int>(std::cos(a) * r), dy = static_cast<int>(std::sin(a) * r);
    dc.SetBrush(foregrounds[kEstadoNormal]);
    dc.SetPen(foregrounds[kEstadoNormal], 1, 0);
    dc.Flecha(TPointIG(centro.x + dx, centro.y + dy), TPointIG(centro.x - dx, centro.y - dy), 10, 10, true, 0, -1, 0.25f);
}

// ---- next manoeuvre --------------------------------------------------------------------------------

TGadgetNextManuobre::TGadgetNextManuobre(TZelnorApp& app, int campo) : app_(&app), flecha_(app), campo_(campo) {
    tag = "gadgetNextManuobre";
    padding = TPDAUIEnginePadding();
    minimumWidth = minimumHeight = 64;
    // Centred alignment is what makes Paint show the picture at its natural size; if the load
    // changes it, the picture fills the cell.
    align = pack = kAlignCenter;
}

void TGadgetNextManuobre::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                               TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    // The arrow is a member and not a child, so nothing else loads it. It reads the same node, and
    // the gadget's loaded foregrounds are then copied over its own.
    flecha_.Load(e, p, padre, nodo, flujo);
    for (int i = 0; i < kNumEstados; ++i) flecha_.foregrounds[i] = foregrounds[i];
}

void TGadgetNextManuobre::SetBounds(int l, int t, int w, int h) {
    TPDAUIEngineElement::SetBounds(l, t, w, h);
    // Same bounds as the gadget, so that painting the arrow with the same x and y lands on the
    // same cell.
    flecha_.SetBounds(l, t, w, h);
}

// Two forms: the destination arrow with the picture small in a corner, or the picture alone over
// the cell. The results of the last paint are cleared first, which leaves imagen_ empty if no
// picture gets drawn.
void TGadgetNextManuobre::Paint(IDC& dc, int x, int y) {
    imagen_ = TRectIG(0, 0, 0, 0);
    pequenya_ = false;
    const TValCampo v = Lee_Campo(*app_, campo_);
    TDibIG* dib = v.icono ? &v.icono->Dib() : nullptr;
    const bool ausente = v.AsDouble() < 0;
    const TRectIG c = Contenido_Elemento(*this, x, y);
    TConfig* config = Config();
    // With no configuration the gadget behaves as off road.
    const bool en_carretera = config && config->OffRoadOnRoadMode.GetValor() == 1;
    if (!en_carretera || ausente) {
        // Reached off road or with a negative value, which stands for no manoeuvre. A picture up
        // to 47 pixels wide, or any negative value, leads to the arrow form; off road, a wider
        // picture goes on to the full form below.
        if ((dib && dib->Width() <= 47) || ausente) {
            if (dib) {
                // The upper right ninth of the content: in a 90x60 area the picture is 30x20.
                imagen_ = TRectIG(c.right - c.Width() / 3, c.top, c.right, c.top + c.Height() / 3);
                dc.StretchDIBits(imagen_, dib->Rect(), *dib, 0);
            }
            pequenya_ = true;
            flecha_.Paint(dc, x, y);
            return;
        }
    }
    if (!dib || c.Height() < 1) return;
    const int w = dib->Width(), h = dib->AHeight();
    TRectIG r;
    // A cell under 32 pixels on either side, or a picture over 20 pixels taller than the content,
    // is fitted whatever the alignment.
    if (c.Width() < 32 || c.Height() < 32 || h > c.Height() + 20) {
        r = Ajusta(c, w, h);
    } else if (align == kAlignCenter) {
        // Natural size when it fits, so the picture is not resampled without need: 64x64 in a
        // 100x100 area starts at 18, 18. It is scaled down if either side is too long.
        r = w > c.Width() || h > c.Height() ? Ajusta(c, w, h)
                                            : TRectIG(c.left + (c.Width() - w) / 2, c.top + (c.Height() - h) / 2,
                                                      c.left + (c.Width() - w) / 2 + w, c.top + (c.Height() - h) / 2 + h);
    } else {
        r = c;
        // Any other alignment fills the cell, cut to a centred square when it is wider than tall:
        // 100x60 uses 20 to 80 across.
        if (r.Width() > r.Height()) {
            const int e = (r.Width() - r.Height()) / 2;
            r = TRectIG(r.left + e, r.top, r.left + e + r.Height(), r.bottom);
        }
    }
    // A picture without alpha gets a margin of 4 and a shift of 3 to the right: a target of 0 to
    // 64 becomes 7 to 63 across and 4 to 60 down. imagen_ records the rectangle after this change.
    if (!dib->Tiene_Alphas()) r = TRectIG(r.left + 4 + 3, r.top + 4, r.right - 4 + 3, r.bottom - 4);
    imagen_ = r;
    PintaBitmapSkin(dc, r, dib->Rect(), *dib);
}

// ---- data item -------------------------------------------------------------------------------------

TGadgetPolivalentDataItem::TGadgetPolivalentDataItem(TZelnorApp& app, int campo, int opcion)
    : app_(&app), campo_(campo), opcion_(opcion) {
    tag = "gadgetPolivalentDataItem";
    for (auto& b : borders) b.width = 1;
}

void TGadgetPolivalentDataItem::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                     TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    // Comes first because the children made below copy the item's colours and font, which this
    // call loads.
    TPDAUIEngineElementBox::Load(e, p, padre, nodo, flujo);
    TPDAUIEngineElement* hijo = Crea_Hijo_Dato(*app_, campo_, *this);
    if (!hijo) {
        switch (campo_) {
            case 351: {
                auto* r = new TUserControlDistNextRadar(*app_);
                Toma_Color(*r, *this);
                r->flex = 1;
                r->minimumHeight = r->minimumWidth = 0;
                hijo = r;
                break;
            }
            case 318: {
                auto* caja = new TPDAUIEngineElementBox();
                caja->layout = kLayoutVerticalScroll;
                caja->flex = 1;
                // The info goes inside a scrolling box, so a text longer than the cell can still
                // be reached. Both are added here and hijo stays null, which skips the common
                // AddChild below.
                AddChild(caja, nullptr, nullptr);
                caja->AddChild(Crea_Info_Fija(*app_, *this), nullptr, nullptr);
                break;
            }
            case 99:
            case 352: {
                auto* m = new TUserControlMaxVelocity(*app_);
                // The control serves two fields and has to be told which one it shows.
                m->campo = campo_;
                m->flex = 1;
                hijo = m;
                break;
            }
            case 21: {
                // The option chooses between the big and the normal speed control; they have no
                // closer common type here, hence the cast.
                TPDAUIEngineElement* v = opcion_ ? static_cast<TPDAUIEngineElement*>(new TUserControlVelocityBig(*app_))
                                                 : new TUserControlVelocity(*app_);
                v->flex = 1;
                hijo = v;
                break;
            }
            case 379: hijo = new TUserControlSatellites(*app_); break;
            case 2103: {
                auto* l = Etiqueta_Ajustable(*this, 12);
                l->align = kAlignCenter;
                etiqueta_ = l;
                // The helper has already added label and bar to the item, so hijo stays null. With
                // barra_ set, Paint takes its bar branch.
                barra_ = Pon_Etiqueta_Y_Barra(*this, l);
                break;
            }
            default:
                // The battery control needs the option; without it field 98 falls to the text
                // label below. The large maximums leave the size to the cell.
                if (campo_ == 98 && opcion_) {
                    auto* b = new TUserControlBattery(*app_);
                    b->maximumHeight = 99999;
                    b->maximumWidth = 9999;
                    hijo = b;
                    break;
                }
                // Field 19 may shrink to size 10 and spread over three lines, as its text is long;
                // for other fields the item's own font size is the minimum.
                auto* l = Etiqueta_Ajustable(*this, campo_ == 19 ? 10 : font.size);
                if (campo_ == 19) {
                    l->maxLines = 3;
                    l->autoCalculateMaxLines = true;
                }
                hijo = l;
                etiqueta_ = l;
                break;
        }
    }
    if (hijo) {
        AddChild(hijo, nullptr, nullptr);
        // The user controls' layouts set their sizes when they load; the item's cell decides here.
        if (campo_ == 47 || campo_ == 351 || campo_ == 99 || campo_ == 352 || campo_ == 21 || campo_ == 98)
            hijo->minimumHeight = hijo->minimumWidth = 0;
    }
    fondo_cargado = backgrounds[kEstadoNormal].kind;
    color_cargado = backgrounds[kEstadoNormal].colour;
}

void TGadgetPolivalentDataItem::Paint(IDC& dc, int x, int y) {
    // No label means that a child shows the field by itself, or a scrolled info does, so there is
    // nothing to write here.
    if (!etiqueta_) {
        TPDAUIEngineElementBox::Paint(dc, x, y);
        return;
    }
    const TValCampo v = Lee_Campo(*app_, campo_);
    // Worked out at every paint, so the item's own colour returns as soon as the alarm ends.
    const TColorIG color = v.alarma ? TColorIG(0x0000FF) : foregrounds[kEstadoNormal];
    if (barra_) {
        etiqueta_->label = v.texto;
        etiqueta_->foregrounds[kEstadoNormal] = color;
        barra_->value = v.AsInteger();
        // The bar needs a cell at least 32 high and a value above zero; otherwise the text stands
        // alone.
        const bool con_barra = height >= 32 && v.AsDouble() > 0;
        TUserControlApp::Muestra(barra_, con_barra);
        const int filas = con_barra ? 2 : 1;
        // A layout is asked for when the row count changes and not at every paint. If the value
        // falls to 0, the rows go from 2 to 1 once and stay there.
        if (filas != layoutRows) {
            layoutRows = filas;
            Relayout();
        }
    } else if (campo_ == 19) {
        TConfig* c = Config();
        // Grouping applies to coordinate system 32; other systems, or no configuration, show the
        // field's text as it comes.
        etiqueta_->label = c && c->Sistema.GetValor() == 32 ? Agrupa_Posicion(v.texto) : v.texto;
    } else {
        etiqueta_->label = v.texto;
        etiqueta_->foregrounds[kEstadoNormal] = color;
        // -1 is replaced by two lines at the first paint; a limit set to another value is
        // respected.
        if (auto* l = dynamic_cast<TPDAUIEngineElementAutoFitLabel*>(etiqueta_); l && l->maxLines == -1) l->maxLines = 2;
        const DString unidad = Nombre_Unidad_Corto(v.unidad);
        TPDAUIEngineElement* donde = nullptr;
        // A separate units label, if the item has one, is written when its text differs, and its
        // container is laid out again for the new width.
        if (TPDAUIEngineElement* u = Etiqueta_Unidades(*this, &donde)) {
            if (std::strcmp(u->label.c_str(), unidad.c_str()) != 0) {
                u->label = unidad;
                if (donde) donde->Relayout();
            }
        } else if (!unidad.IsEmpty()) {
            // Without a units label the unit follows the value, as in "12.5 km". The label was
            // assigned afresh above, so units don't pile up from paint to paint.
            etiqueta_->label << " " << unidad;
        }
    }
    TPDAUIEngineElementBox::Paint(dc, x, y);
}

bool TGadgetPolivalentDataItem::OnLongPress(int x, int y, bool& handled) {
    return Pulsacion_Menu_Contextual(*this, x, y, handled);
}

// ---- GPS-element combo -----------------------------------------------------------------------------

namespace {

// The magnitude kind of the fields whose value is a choice the element paints with a margin.
constexpr TEnumTipoMagnitudes kMagnitudElegida = 14;
const TColorIG kTransparentePropiedad(0xFF00FF);

}  // namespace

TGadgetElementoGPSAutoPintable::TGadgetElementoGPSAutoPintable(TZelnorApp& app, TElementoGPS* elemento, int campo)
    : app_(&app), elemento_(elemento), campo_(campo) {
    tag = "gadgetElementoGPSAutoPintable";
}

void TGadgetElementoGPSAutoPintable::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                          TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementComboBox::Load(e, p, padre, nodo, flujo);
    if (TPDAUIEngineElementListBox* l = List()) {
        // The list asks this combo to paint its rows and keeps a bare pointer to it, so the combo
        // must outlive any painting of the list.
        l->ownerDraw = true;
        l->paintCallbackUser = this;
        l->paintCallback = &TPDAUIEngineElementComboBox::PintaItemLista;
    }
}

void TGadgetElementoGPSAutoPintable::Paint(IDC& dc, int x, int y) {
    // The box, its frame and its button only: the element paints the value.
    const DString texto = label, valor = value;
    label = DString();
    value = DString();
    TPDAUIEngineElementComboBox::Paint(dc, x, y);
    // Put back before any of the returns below, or the combo would lose its text and value after
    // one paint.
    label = texto;
    value = valor;
    if (!elemento_) return;
    TRectIG r = Contenido_Elemento(*this, x, y);
    // Leaves a square at the right for the button: a content of 200x30 gives the value 170 across.
    r.right -= r.Height();
    TColorIG fondo = kTransparentePropiedad, color = foregrounds[kEstadoNormal];
    if (Magnitud_Campo(campo_) == kMagnitudElegida) {
        TValCampo v;
        elemento_->Retorna_Val_Campo_Global1(campo_, v, false, false);
        // For a field whose value is a choice, -1 means none is set. The translated text goes
        // through the base class's painting as a temporary label, which is then restored.
        if (v.AsDouble() == -1.0) {
            label = engine ? engine->TranslateText(DString("{E54}")) : DString("{E54}");
            TPDAUIEngineElementComboBox::Paint(dc, x, y);
            label = texto;
            return;
        }
    }
    elemento_->PintaPropiedad(dc, r, fondo, color, campo_, nullptr, true);
}

void TGadgetElementoGPSAutoPintable::PaintItem(IDC& dc, int l, int t, int r, int b, int indice, bool seleccionado,
                                               bool) {
    if (!elemento_ || !valores.Hay_Elem(indice)) return;
    const bool elegida = Magnitud_Campo(campo_) == kMagnitudElegida;
    // Rows of choice fields get wide margins: a row of 200x40 is painted from 40 to 160 across and
    // 5 to 35 down. Other fields lose one pixel per side.
    const int mx = elegida ? 40 : 1, my = elegida ? 5 : 1;
    TColorIG fondo = kTransparentePropiedad, color = foregrounds[kEstadoNormal];
    // The row's own value is passed here, where Paint passes null for the element's current one.
    elemento_->PintaPropiedad(dc, TRectIG(l + mx, t + my, r - mx, b - my), fondo, color, campo_, valores.Elem(indice),
                              seleccionado);
}
