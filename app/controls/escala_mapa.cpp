/*
 * Draws the map's scale bar and swaps it for a status line while there is something to report. The
 * scale control asks the engine for the bar's extent and text on each paint, right-aligns it and
 * keeps the rectangle for Barra. The status control derives its label and bar value from three
 * engine fields in Update. The combined control calls Update before it paints and moves the slider
 * by the result, which needs both children found by name in Load.
 */
#include "app/controls/escala_mapa.h"

#include <algorithm>
#include <cstring>

#include "app/shell/zelnor_app.h"
#include "graphics/dc/idc.h"
#include "settings/config/config.h"
#include "ui/elements/slider/slider_box.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

const TColorIG kGrisOscuro(0x282828);

// The element's preferred size limited to its minimum and maximum.
int Limita(int v, int minimo, int maximo) { return std::max(minimo, std::min(v, maximo)); }

}  // namespace

// ---- scale -----------------------------------------------------------------------------------------

TUserControlMapScale::TUserControlMapScale(TZelnorApp& app) : TUserControlApp(app, "usercontrol/usercontrolMapScale") {
    minimumWidth = 60;
}

int TUserControlMapScale::GetPreferredHeight(int) {
    if (!engine) return minimumHeight;
    // An empty label is measured as "A" so the element keeps the height of a text line. A text 20
    // high with padding 2 above and below and a border of 1 gives 30 + 4 + 2 = 36 before the
    // limits apply.
    const DString t = label.IsEmpty() ? DString("A") : label;
    const int alto = engine->MeasureText(t, font, 1024, 0).height;
    const int b = borders[kEstadoNormal].width;
    return Limita(static_cast<int>(1.5 * alto) + padding.top + padding.bottom + 2 * b, minimumHeight, maximumHeight);
}

int TUserControlMapScale::GetPreferredWidth(int) {
    const int ancho = engine ? engine->MeasureText(label, font, 1024, 0).width : 0;
    const int b = borders[kEstadoNormal].width;
    return Limita(ancho + padding.left + padding.right + 2 * b, minimumWidth, maximumWidth);
}

void TUserControlMapScale::Paint(IDC& dc, int x, int y) {
    // Cleared first so that an early return leaves no stale bar behind.
    barra_ = TRectIG(0, 0, 0, 0);
    TConfig* config = Config();
    if (config && config->Map_Scale_Roler.GetValor() == 0) return;
    const TRectIG e(x + left, y + top, x + left + width, y + top + height);
    const int b = borders[kEstadoNormal].width;
    backgrounds[kEstadoNormal].Paint(dc, TRectIG(e.left + b, e.top + b, e.right - b, e.bottom - b));
    borders[kEstadoNormal].Paint(dc, e);
    const TRectIG c = Contenido(x, y);
    TPointIG p1(c.left, e.top + font.size), p2(c.right, e.bottom);
    DString texto;
    if (!App().Engine().Datos_Escala(p1, p2, texto)) return;
    TRectIG r(p1.x, c.top + font.size, std::min(p2.x, p1.x + maximumWidth), p2.y - 1);
    // Slides the bar to the right edge without changing its width: 20 to 120 with c.right at 200
    // becomes 100 to 200. The left side has to move first, as the shift is computed from the old
    // right side.
    r.left += c.right - r.right;
    r.right = c.right;
    if (!texto.IsEmpty() && engine) {
        TRectIG t(r.left, c.top, r.right, c.top + font.size);
        engine->DrawText(dc, texto, t, font, 33, 1, foregrounds[kEstadoNormal]);
    }
    dc.SetPen(TColorIG(0x000000), 1, 0);
    dc.SetBrush(TColorIG(0x000000));
    dc.Rectangle(r);
    // Two rows of four cells, where the last column and row absorb the rounding: a width of 102
    // gives cells of 25, 25, 25 and 27, and a height of 9 gives rows of 5 and 4.
    const int celda = r.Width() / 4, fila = r.Height() / 2 + 1;
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 4; ++k) {
            const bool gris = (k + f) % 2 == 0;
            const TColorIG color = gris ? kGrisOscuro : foregrounds[kEstadoNormal];
            const int l = r.left + k * celda, rr = k == 3 ? r.right : l + celda;
            const int t = r.top + f * fila, bb = f == 1 ? r.bottom : std::min(t + fila, r.bottom);
            dc.SetPen(color, 1, 0);
            dc.SetBrush(color);
            dc.Rectangle(TRectIG(l, t, rr, bb));
        }
    barra_ = r;
    TRectIG borde = r;
    borde.bottom += 1;
    dc.SetPen(kGrisOscuro, 1, 0);
    dc.Rectangle_Vacio(borde);
}

// ---- status ----------------------------------------------------------------------------------------

TUserControlMapStatus::TUserControlMapStatus(TZelnorApp& app)
    : TUserControlApp(app, "usercontrol/usercontrolMapStatus") {}

void TUserControlMapStatus::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                 TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementUserControl::Load(e, p, padre, nodo, flujo);
    // A missing child, or a bar of another class, leaves a null pointer, which makes Update return
    // false.
    etiqueta_ = Hijo("lblValue");
    barra_ = dynamic_cast<TPDAUIEngineElementProgressBar*>(Hijo("pgbProgressBar"));
}

bool TUserControlMapStatus::Update() {
    if (!etiqueta_ || !barra_) return false;
    DString texto = etiqueta_->label;
    int progreso = barra_->value;
    const int estado = static_cast<int>(Campo(2205).AsDouble());
    const TValCampo s = Campo(2206);
    // All four bits of 0x17 must be set; a state of 0x07 falls through to the status text.
    if ((estado & 0x17) == 0x17) {
        texto = engine ? engine->TranslateText(DString("{J27}")) : DString("{J27}");
        progreso = 25;
    } else {
        const bool hay = !s.texto.IsEmpty() && std::strcmp(s.texto.c_str(), "--") != 0;
        texto = hay ? s.texto : DString();
        progreso = hay ? 25 : 0;
    }
    const TValCampo tarea = Campo(2103);
    const double t = tarea.AsDouble();
    // Values 0 and 100 count as nothing in progress. A task at 40 replaces whatever was chosen
    // above with its own text and a bar at 40; without one, a status number such as 60 does the
    // same.
    if (t != 0 && t != 100) {
        texto = tarea.texto;
        progreso = static_cast<int>(t);
    } else {
        const double v = s.AsDouble();
        if (v != 0 && v != 100) {
            texto = s.texto;
            progreso = static_cast<int>(v);
        }
    }
    if (std::strcmp(etiqueta_->label.c_str(), texto.c_str()) != 0) {
        etiqueta_->label = texto;
        etiqueta_->Invalidate();
    }
    barra_->value = progreso;
    return !etiqueta_->label.IsEmpty();
}

// ---- scale or status -------------------------------------------------------------------------------

TUserControlMapScaleOrStatus::TUserControlMapScaleOrStatus(TZelnorApp& app)
    : TUserControlApp(app, "usercontrol/usercontrolMapScaleOrStatus") {}

void TUserControlMapScaleOrStatus::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                        TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementUserControl::Load(e, p, padre, nodo, flujo);
    deslizante_ = dynamic_cast<TPDAUIEngineElementSliderBox*>(Hijo("boxSliderBox"));
    estado_ = dynamic_cast<TUserControlMapStatus*>(Hijo("usercontrolMapStatus"));
}

void TUserControlMapScaleOrStatus::Paint(IDC& dc, int x, int y) {
    if (estado_ && deslizante_) {
        const bool hay = estado_->Update();
        // The index test keeps a slider that already shows the right side from being moved again
        // at every paint.
        if (hay && deslizante_->CurrentIndex() == 0)
            deslizante_->ShowNext();
        else if (!hay && deslizante_->CurrentIndex() == 1)
            deslizante_->ShowPrevious();
    }
    TPDAUIEngineElementBox::Paint(dc, x, y);
}
