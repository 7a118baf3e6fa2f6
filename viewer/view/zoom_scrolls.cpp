/*
 * Turns the press, move and release of a pointer into pans, rotations, tilts, zoom boxes and
 * selections, and lets a pan glide on against friction. Pulsa resets the motion state and sets the
 * anchor, Mueve and Suelta act by tool, and Paso_Inercia must be called repeatedly with the clock
 * to sample the finger's speed and advance the glide. Pans and glide steps reach the camera
 * through Desplaza_Vista, while zooms come down to a scale factor and a new centre. Speeds are in
 * pixels per millisecond.
 */
#include "viewer/view/zoom_scrolls.h"

#include <cmath>

#include "base/numeric/numeros.h"
#include "graphics/dc/idc.h"
#include "viewer/view/ajustes_vista.h"

namespace {
constexpr float kRapidezMaxima = 0.4f;  // pixels per millisecond
// Marks that no pan is in progress: Suelta puts it in punto_pulsacion.x, and Mueve then ignores
// pan moves until the next press.
constexpr double kSinPulsacion = -10000.0;

vector2D V(const TPointIG& p) {
    return vector2D::XY(p.x, p.y);
}
}  // namespace

TZoomScrolls::TZoomScrolls() = default;

// A zero third component makes this a pure pan; the tilt tool uses that component alone.
void TZoomScrolls::Desplaza_Vista(const vector2D& v, bool interactivo, const TOpcionesRepinta* o) {
    vector3D w(v.x, v.y, 0);
    Mueve_Camara(w, interactivo, o);
}

void TZoomScrolls::Mueve_Rect_Arrastre(const vector2D& d) {
    rect_arrastre.Desplaza(static_cast<int>(d.x), static_cast<int>(d.y));
}

// ---- the gesture ----------------------------------------------------------------------------------

void TZoomScrolls::Pulsa(const TPointIG& p, int modo_forzado) {
    const uint32_t ahora = GetTickCountAdv();
    // A forced tool of 0 means the configured one. Mueve decides this afresh on each call, so a
    // forced tool must be passed to it again.
    modo_activo = modo_forzado ? modo_forzado : modo_configurado;
    velocidad = vector2D::XY(0, 0);
    rapidez = 0;
    inercia_activa = 0;
    inercia_deshabilitada = 0;
    ultimo_scroll = vector2D::XY(0, 0);
    if (modo_activo == HERRAMIENTA_PANEO || modo_activo == HERRAMIENTA_ROTA ||
        modo_activo == HERRAMIENTA_INCLINA) {
        punto_pulsacion = ultimo_punto = V(p);
        tick_movimiento = ahora;
        inercia_transcurrido = -11;
        movimientos = 0;
        // The first speed sample is measured from the press itself.
        punto_muestra = p;
        tick_muestra = ahora;
    } else if (modo_activo == HERRAMIENTA_CAJA_ZOOM || modo_activo == HERRAMIENTA_SELECCION) {
        ancla = p;
        if (modo_configurado == HERRAMIENTA_SELECCION) rect_seleccion = TRectIG(p, p);
    }
}

// True for a direct pan, a zoom box or a selection. Rotations, tilts and inertial pans return
// false, though the first two do move the camera.
bool TZoomScrolls::Mueve(const TPointIG& p, bool pulsado_, int modo_forzado, bool inercial, uint32_t ahora) {
    pulsado = pulsado_ ? 1 : 0;
    modo_activo = modo_forzado ? modo_forzado : modo_configurado;
    const vector2D q = V(p);
    if (modo_activo == HERRAMIENTA_PANEO && pulsado && punto_pulsacion.x != kSinPulsacion) {
        const vector2D d = q - ultimo_punto;
        ++movimientos;
        // Updated before the inertial branch, because Paso_Inercia reads the finger's position
        // from here.
        ultimo_punto = q;
        if (inercial && !inercia_deshabilitada) {
            // The view moves only by glide steps, which follow the finger's sampled speed.
            tick_movimiento = ahora;
            if (!inercia_activa) {
                // The first inertial move starts the glide clock, so the first step does not count
                // the time since the press.
                inercia_activa = 1;
                inercia_transcurrido = -11;
                tick_inicio_inercia = tick_paso_inercia = ahora;
            }
            return false;
        }
        scroll_acumulado = scroll_acumulado - d;
        Mueve_Rect_Arrastre(d);
        Desplaza_Vista(d, true, nullptr);
        ultimo_scroll = d;
        tick_movimiento = ahora;
        return true;
    }
    if (modo_activo == HERRAMIENTA_ROTA && pulsado) {
        Rota_Vista(q - ultimo_punto, false);
        ultimo_punto = q;
        return false;
    }
    if (modo_activo == HERRAMIENTA_INCLINA && pulsado) {
        // Only vertical motion counts: 5 pixels down send -5 as the third component.
        const double dy = q.y - ultimo_punto.y;
        Mueve_Camara(vector3D(0, 0, -dy), true, nullptr);
        ultimo_punto = q;
        return false;
    }
    if (modo_activo == HERRAMIENTA_CAJA_ZOOM && pulsado && dc_overlay) {
        caja_zoom = TRectIG(ancla, p);
        if (caja_en_overlay) {
            dc_overlay->Borra_Over1();
            dc_overlay->Init_Over1();
            dc_overlay->SetPen(TColorIG(), 1, 0);
            dc_overlay->Rectangle_Vacio(caja_zoom);
            dc_overlay->Fin_Over1();
        }
        Caja_Zoom_Cambia(caja_zoom, caja_zoom.Width() > 19 && caja_zoom.Height() > 19);
        return true;
    }
    if (modo_activo == HERRAMIENTA_SELECCION && pulsado && dc_overlay) {
        rect_seleccion = TRectIG(ancla, p);
        Seleccion_Cambia(rect_seleccion);
        return true;
    }
    return false;
}

// True means that a glide has just started or that a box zoom was carried out.
bool TZoomScrolls::Suelta(const TPointIG& p, int umbral, bool inercial) {
    pulsado = 0;
    const vector2D q = V(p);
    if (modo_activo == HERRAMIENTA_PANEO) {
        // The end of the scroll is not announced here; Para_Inercia does that once the glide
        // stops.
        if (inercial && inercia_activa && !inercia_deshabilitada) return false;  // the glide goes on
        if (punto_pulsacion.x != kSinPulsacion) {
            const vector2D d = q - ultimo_punto, t = q - punto_pulsacion;
            if (d.x != 0 || d.y != 0) scroll_acumulado = scroll_acumulado - d;
            ultimo_punto = q;
            // Measured from the press and on each axis apart: with a threshold of 4, a shift of
            // (5, 0) is a move and (4, 4) is still a tap.
            const bool movido =
                std::abs(static_cast<int>(t.x)) > umbral || std::abs(static_cast<int>(t.y)) > umbral;
            // A release becomes a glide only above 0.1 pixels per millisecond, that is 100 per
            // second, and not after the finger has reversed.
            if (movido && inercial && !inercia_deshabilitada && !inercia_activa && rapidez > 0.1f) {
                const uint32_t ahora = GetTickCountAdv();
                tick_inicio_inercia = tick_paso_inercia = ahora;
                inercia_transcurrido = -11;
                inercia_activa = 1;
                Prepara_Frenado();
                return true;
            }
            Fin_Desplazamiento(movido);
        }
        punto_pulsacion.x = kSinPulsacion;
        return false;
    }
    if (modo_activo == HERRAMIENTA_CAJA_ZOOM) {
        if (dc_overlay) dc_overlay->Borra_Over1();
        const bool r = Zoom_Rect(TRectIG(ancla, p), true, true, nullptr, true);
        Caja_Zoom_Fin(r);
        return r;
    }
    if (modo_activo == HERRAMIENTA_SELECCION) {
        if (dc_overlay) dc_overlay->Borra_Over1();
        rect_seleccion = TRectIG(ancla, p);
        Seleccion_Fin(rect_seleccion);
    }
    return false;
}

void TZoomScrolls::Estado_Arrastre(bool& p, TPointIG& ultimo, uint32_t& tick) const {
    p = pulsado != 0;
    ultimo = TPointIG(static_cast<int>(ultimo_punto.x), static_cast<int>(ultimo_punto.y));
    tick = tick_movimiento;
}

// ---- kinetic panning ------------------------------------------------------------------------------

void TZoomScrolls::Prepara_Frenado() {
    // Without speed there is no direction, and the division below would fail.
    if (!(rapidez > 0)) return;
    const vector2D dir = velocidad / rapidez;
    // Caps the speed but keeps its direction.
    if (rapidez > kRapidezMaxima) {
        velocidad = dir * kRapidezMaxima;
        rapidez = kRapidezMaxima;
    }
    // Braking points against the motion, in pixels per millisecond squared. A friction setting of
    // 50 gives 100 * 4 * 0.000001 = 0.0004, which stops the top speed of 0.4 in 1000 ms.
    frenado = dir * (-(ajustes_vista::Friccion_Inercia() + 50) * 4 * 0.000001);
}

void TZoomScrolls::Para_Inercia(bool avisa) {
    inercia_activa = 0;
    velocidad = vector2D::XY(0, 0);
    rapidez = 0;
    if (avisa) Fin_Desplazamiento(true);
}

// First samples the finger while it is down, then brakes the velocity and moves the view by the
// time since the last step.
void TZoomScrolls::Paso_Inercia(uint32_t ahora, uint32_t intervalo_minimo) {
    // The value -1 is sticky and turns this timer off; any other is overwritten.
    if (inercia_transcurrido != -1) inercia_transcurrido = static_cast<int32_t>(ahora - tick_inicio_inercia);
    // muestra_pulsada still holds the previous state, so one last sample is taken after the
    // release.
    if (pulsado || muestra_pulsada) {
        const TPointIG ult(static_cast<int>(ultimo_punto.x), static_cast<int>(ultimo_punto.y));
        const vector2D delta = V(ult - punto_muestra);
        // The time runs between pointer events, not between calls. The minimum interval keeps two
        // events close together from giving a huge speed.
        float dt = static_cast<float>(static_cast<int32_t>(tick_movimiento - tick_muestra));
        if (dt < static_cast<float>(intervalo_minimo)) dt = static_cast<float>(intervalo_minimo);
        punto_muestra = ult;
        tick_muestra = tick_movimiento;
        muestra_pulsada = pulsado;
        if (dt > 5 && (delta.x != 0 || delta.y != 0)) {
            const vector2D v = delta / dt;
            const float s = static_cast<float>(v.Modulo());
            double dot = 1.0;
            if (rapidez > 0.001f) {
                vector2D a = v, b = velocidad;
                a.Normaliza();
                b.Normaliza();
                // Both vectors have unit length, so this is the cosine of the turn: below 0 means
                // more than 90 degrees.
                dot = vector2D::Producto_Escalar(a, b);
                if (dot < 0) {
                    // The finger reversed: no glide for the rest of this gesture.
                    inercia_activa = 0;
                    inercia_deshabilitada = 1;
                    return;
                }
            }
            // A new sample replaces the speed only if it is faster or turns by more than 60
            // degrees. At 0.3, a sample of 0.1 in the same direction is ignored, and slowing down
            // is left to the braking.
            if (s > rapidez || dot < 0.5) {
                velocidad = v;
                rapidez = s;
            }
            Prepara_Frenado();
        }
    }
    uint32_t dt = ahora - tick_paso_inercia;
    // After a gap of more than a second the glide ends instead of jumping. The unsigned difference
    // survives a wrap of the tick counter.
    if (static_cast<int32_t>(dt) >= 1001) {
        Para_Inercia(true);
        return;
    }
    if (static_cast<int32_t>(dt) > 0) {
        // A late step counts as at most 300 ms, which limits the jump on the screen.
        if (dt > 300) dt = 300;
        const vector2D antes = velocidad;
        const vector2D nueva = velocidad + frenado * static_cast<double>(dt);
        velocidad = nueva;
        rapidez = static_cast<float>(nueva.Modulo());
        // A product near zero or negative means that braking has used up the speed or turned it
        // round. At 0.1 with braking of 0.0004, a step of 300 ms gives -0.02, so the glide stops
        // rather than run backwards.
        if (vector2D::Producto_Escalar(antes, nueva) < 0.00001) {
            Para_Inercia(true);
            return;
        }
        const vector2D paso = nueva * static_cast<double>(dt);
        scroll_acumulado = scroll_acumulado - paso;
        Mueve_Rect_Arrastre(paso);
        // The third byte asks for no repaint with the glide step.
        const TOpcionesRepinta sin_repintar(0, 0, 1);
        Desplaza_Vista(paso, true, &sin_repintar);
        // Moves on only when a step was taken, so calls within the same millisecond lose no time.
        tick_paso_inercia = ahora;
    }
}

// ---- zooms ----------------------------------------------------------------------------------------

bool TZoomScrolls::Zoom_Rect(TRectIG r, bool comprueba_minimo, bool con_rect_zoom, const TOpcionesRepinta* o,
                             bool notifica) {
    Actualiza_Rect_Cliente();
    // A box can be dragged in any direction, so it is put in order before its size is tested.
    r.Normalize();
    if (comprueba_minimo && (r.Width() < 20 || r.Height() < 20)) return false;
    // Once the box has the view's aspect, the ratio of widths alone gives the zoom factor.
    r.Crece_Copiando_Aspecto(rect_cliente);
    // Guards the division below even when the caller skipped the minimum size.
    if (r.Width() < 2) return false;
    if (notifica) Antes_Cambio();
    if (con_rect_zoom) Rect_Zoom(r);
    // The centre must be turned into ground units before the zoom, while the box's pixels still
    // match the current scale.
    Centra_En(r.Centro(), objetivo_vista);
    // A view 800 wide and a box 200 wide give a factor of 4.
    Zoom_Factor(static_cast<float>(rect_cliente.Width()) / static_cast<float>(r.Width()), o);
    Centra_En_Punto3D(vector3D(objetivo_vista.x, objetivo_vista.y, 0), nullptr, -1.0f, o);
    return true;
}

// f is the fraction of the view that remains: 0.5 doubles the scale and 2 halves it. Without a
// point the zoom keeps the centre and needs no rectangle.
void TZoomScrolls::Zoom_Punto(float f, const TPointIG* p, bool notifica) {
    Actualiza_Rect_Cliente();
    if (!p) {
        if (notifica) Antes_Cambio();
        Zoom_Factor(1.0f / f, nullptr);
        return;
    }
    const int dx = static_cast<int>(rect_cliente.Width() / 2 * f),
              dy = static_cast<int>(rect_cliente.Height() / 2 * f);
    TRectIG r(p->x - dx, p->y - dy, p->x + dx, p->y + dy);
    // Moved so that the point keeps its place on the screen once r fills the view.
    const TPointIG c = rect_cliente.Centro();
    // With an 800-wide view, f = 0.5 and the point at x = 600, the box 400..800 moves by -100 to
    // 300..700. The point is then 300 of 400 across, which is 600 of 800 again.
    r.Desplaza(static_cast<int>((c.x - p->x) * f), static_cast<int>((c.y - p->y) * f));
    Zoom_Rect(r, false, false, nullptr, notifica);
}

// ---- scrolls --------------------------------------------------------------------------------------

void TZoomScrolls::Desplaza(const vector2D& v) {
    // A complete scroll in one call: it is passed as not interactive and its end is announced at
    // once.
    scroll_acumulado = scroll_acumulado - v;
    Mueve_Rect_Arrastre(v);
    Desplaza_Vista(v, false, nullptr);
    Fin_Desplazamiento(true);
}

// Page scrolls move the drag-offset rectangle by their vector, as every other scroll does.
void TZoomScrolls::Pagina(const vector2D& v) {
    Desplaza(v);
}

void TZoomScrolls::Pagina_Abajo(float f) {
    Actualiza_Rect_Cliente();
    // In all four page scrolls a negative fraction means a quarter of the view: 150 pixels for a
    // height of 600. The vector is the movement of the content, so paging down gives a negative y
    // and paging right a negative x.
    if (f < 0) f = 0.25f;
    Pagina(vector2D::XY(0, -static_cast<int>(rect_cliente.Height() * f)));
}

void TZoomScrolls::Pagina_Arriba(float f) {
    Actualiza_Rect_Cliente();
    if (f < 0) f = 0.25f;
    Pagina(vector2D::XY(0, static_cast<int>(rect_cliente.Height() * f)));
}

void TZoomScrolls::Pagina_Derecha(float f) {
    Actualiza_Rect_Cliente();
    if (f < 0) f = 0.25f;
    Pagina(vector2D::XY(-static_cast<int>(rect_cliente.Width() * f), 0));
}

void TZoomScrolls::Pagina_Izquierda(float f) {
    Actualiza_Rect_Cliente();
    if (f < 0) f = 0.25f;
    Pagina(vector2D::XY(static_cast<int>(rect_cliente.Width() * f), 0));
}

void TZoomScrolls::Pinta_Caja_Zoom(IDC& dc, const TColorIG& color) {
    if (!pulsado || modo_configurado != HERRAMIENTA_CAJA_ZOOM) return;
    // Ordered on a copy, since caja_zoom keeps the direction of the drag.
    TRectIG c = caja_zoom;
    c.Normalize();
    // The same 20 pixels that Zoom_Rect demands: the fill and the thicker outline show that a
    // release would zoom.
    const bool grande = c.Width() >= 20 && c.Height() >= 20;
    if (grande && dc.AdvRenderizer_Enabled()) {
        dc.SetPen(TColoresIG::F_LtBlue(), 1, 0);
        dc.SetBrush(TColoresIG::F_LtBlue());
        dc.RectangleA(c, 51);
    }
    dc.SetPen(color, grande ? 2 : 1, 0);
    dc.Rectangle_Vacio(c);
}

// The bits are independent: a mask of 3 calls both, and 0 neither.
void TZoomScrolls::Notifica_Botones(int mascara) {
    const TRectIG cero(0, 0, 0, 0);
    if (mascara & 1) Boton_Zoom_1(cero, -1.0f);
    if (mascara & 2) Boton_Zoom_2(cero, -1.0f);
}
