/*
 * Shows a profile graph through two frames, one for the track and one for the route, with Marco()
 * giving the one that tipo_ selects. Load prepares both with the engine's data and the theme's
 * colours, so the control can change from one to the other without loading again. IsSelectable
 * decides tipo_ as well as answering, and Paint calls it before drawing.
 */
#include "app/controls/grafica.h"

#include "app/shell/zelnor_app.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"

TUserControlGraph::TUserControlGraph(TZelnorApp& app, int tipo, TTrackRutaBase* track, int mostrar)
    : TUserControlApp(app, "usercontrol/usercontrolGraph"),
      tipo_configurado_(tipo),
      tipo_(tipo == kRuta ? kRuta : kTrack),
      track_fijo_(track),
      mostrar_(mostrar) {}

void TUserControlGraph::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                             TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementUserControl::Load(e, p, padre, nodo, flujo);
    zoom_dentro_ = Hijo("btnGraphZoomIn");
    zoom_fuera_ = Hijo("btnGraphZoomOut");
    TDatos_QuorvGPS* datos = App().Engine().Datos();
    track_.Init(datos);
    ruta_.Init(datos);
    // The fixed track and the display flag concern the track frame; the route frame gets neither.
    if (track_fijo_) track_.Track_Fijo = track_fijo_;
    track_.Mostrar = mostrar_;
    const TPDAUIEngineTheme& tema = GetPDAUIEngineSkinSettings()->themeObject;
    for (TFrameGraficasInferior* m : {static_cast<TFrameGraficasInferior*>(&track_), static_cast<TFrameGraficasInferior*>(&ruta_)}) {
        const struct {
            const char* nombre;
            TColorIG* color;
        } colores[] = {{"chart.background", &m->Color_Fondo}, {"chart.axes", &m->Color_Ejes},
                       {"chart.rejilla", &m->Color_Rejilla},  {"chart.fill", &m->Color_Relleno},
                       {"chart.text", &m->Color_Texto},       {"chart.graph", &m->Color_Curva}};
        for (const auto& c : colores) tema.GetStockColor(DString(c.nombre), *c.color);
    }
}

// Has a side effect: it sets tipo_ again at every call, so the automatic kind moves to the route
// when one appears and back when it goes.
bool TUserControlGraph::IsSelectable() {
    if (tipo_configurado_ == kAutomatico) tipo_ = ruta_.HayRuta() ? kRuta : kTrack;
    else tipo_ = tipo_configurado_ == kRuta ? kRuta : kTrack;
    return Marco().Activado();
}

void TUserControlGraph::ZoomIn(int pasos) {
    for (int i = 0; i < pasos; ++i) Marco().ZoomDins();
    Invalidate();
}

void TUserControlGraph::ZoomOut(int pasos) {
    for (int i = 0; i < pasos; ++i) Marco().ZoomFora();
    Invalidate();
}

void TUserControlGraph::OnCommand(TPDAUIEngineCommand& comando) {
    if (comando.command == "zoomIn") return ZoomIn(1);
    if (comando.command == "zoomOut") return ZoomOut(1);
    TPDAUIEngineElementUserControl::OnCommand(comando);
}

bool TUserControlGraph::OnPointerDown(int x, int y, int, intptr_t, intptr_t) {
    TAppEngine& motor = App().Engine();
    if (!motor.Menu_Al_Tocar()) {
        Invalidate();
        return true;
    }
    // The request is cleared before the command is raised, so one request serves one tap. The
    // viewer gets the point relative to the control, the command gets it in screen coordinates.
    motor.Quita_Menu_Al_Tocar();
    motor.Punto_Actual(x, y);
    const TRectIG r = GetScreenRect();
    if (!onContextMenuCommand.IsEmpty()) RaiseCommand(onContextMenuCommand.c_str(), r.left + x, r.top + y, true);
    return true;
}

void TUserControlGraph::Paint(IDC& dc, int x, int y) {
    const TRectIG e(x + left, y + top, x + left + width, y + top + height);
    const int b = borders[kEstadoNormal].width;
    backgrounds[kEstadoNormal].Paint(dc, TRectIG(e.left + b, e.top + b, e.right - b, e.bottom - b));
    borders[kEstadoNormal].Paint(dc, e);
    if (!IsSelectable()) return;
    const float s = GetPDAUIEngineSkinSettings()->scale;
    TRectIG c = Contenido(x, y);
    // Above 50 scaled pixels, which is 100 at scale 2, the graph gives up a thin margin; lower
    // controls use the full content.
    if (static_cast<float>(height) > 50 * s) c = TRectIG(c.left + 2, c.top, c.right - 2, c.bottom - 1);
    TFrameGraficasInferior& m = Marco();
    if (m.Activado()) {
        if (zoom_dentro_) zoom_dentro_->enabled = m.CanZoomDins();
        if (zoom_fuera_) zoom_fuera_->enabled = m.CanZoomFora();
        m.Actualiza();
        m.Repinta(dc, c, false, s);
    }
    if (m.Has_Current_Position() && static_cast<float>(height) > 70 * s) {
        // The buttons over the graph: the control's own background would cover it.
        TPDAUIEngineBackground antes[kNumEstados];
        for (int i = 0; i < kNumEstados; ++i) {
            // Kept for every state, because the base paint below may use any of them, and restored
            // right after it.
            antes[i] = backgrounds[i];
            backgrounds[i].kind = kFondoNinguno;
        }
        TPDAUIEngineElementBox::Paint(dc, x, y);
        for (int i = 0; i < kNumEstados; ++i) backgrounds[i] = antes[i];
    } else {
        // The buttons are not drawn in this case, so they are disabled too.
        for (TPDAUIEngineElement* z : {zoom_dentro_, zoom_fuera_})
            if (z) z->enabled = false;
    }
}
