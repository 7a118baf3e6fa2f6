// The camera recentring on the followed element: the moving map keeps the element at the anchor
// pixel the host gave for the mobile, turns the view towards its heading when the map is track-up
// and zooms with its speed, unless the user has moved, zoomed or turned the view lately.
#include <cmath>

#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "comms/gps/sonidos_gps.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/movil/movil_moving_map.h"
#include "settings/config/config.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

constexpr int kComandaVolverPosicion = 2512;

}  // namespace

bool TVisor_QuorvGPS_Comun::Recenter_CamaraExaclava() {
    try {
        if (Centrado_Pausado) return false;
        TElementoGPS* e = Elemento_Seguido_Valido();
        if (!e || (Estado_Edicion() && e != &Transicion)) return false;
        TPuntoCoord p;
        float rumbo = -10.0f, velocidad = 0, escala = -1.0f;
        bool gira = false;
        int clase = 0;
        if (!e->GetCoordsView(Dc->Modo_3D() == 2 ? 3 : 1, p, rumbo, gira, velocidad, clase, 0, escala)) {
            // A mobile shows its last position.
            if (e->Tipo_Obj() != TOG_MovilMovingMap) return false;
            static_cast<TDatosMovilMovingMap*>(e)->Ultimo(p, 0, true);
            escala = -1.0f;
        }
        if (!p.Rellenado()) return false;
        const int k = escala > 0.0001f ? 1 : 3;

        // The user's changes: after the recentring time a move brings the view back to the
        // element (the back-to-the-position command), any other change is forgotten.
        if (Dc->Cambios_Vista) {
            TTempsUTC ahora;
            ahora.Set_Ahora();
            if (ahora > Dc->Hora_Recentrado) {
                if (Dc->Cambios_Vista & 1) {
                    TElementoGPS* antes = Elemento_Seguido;
                    if (Ejecuta_Comanda(static_cast<TComandasQuorvGPS>(kComandaVolverPosicion), 0, "", -1)) {
                        if (Elemento_Seguido != antes) return Recenter_CamaraExaclava();
                        return false;
                    }
                }
                // Without that command the changes simply lapse.
                Dc->Cambios_Vista = 0;
            }
        }
        const bool movida = (Dc->Cambios_Vista & 1) != 0;
        const bool rotando = std::fabs(Velocidad_Rotacion) > 0.0001f;
        const bool sin_autozoom = (Dc->Cambios_Vista & 2) != 0 || rotando;
        const bool sin_rotacion = (Dc->Cambios_Vista & 4) != 0 || rotando;
        if (Tick_Ultimo_Pintado.load() == 0) Zoom_Todo(false, nullptr);

        TConfig* cfg = Config();
        const int modo = cfg ? cfg->CenterMode_MovingMap.GetValor() : 2;
        const bool track_up = cfg && cfg->TrackUp_MovingMap.GetValor() != 0;
        bool sigue_rotando = false;
        if (!movida && rumbo > -10.0f) {
            float h = rumbo;
            Normaliza_Angulo_PI_f(h);
            const float destino = track_up && (modo == 2 || modo == 3) ? -h : 0.0f;
            const bool por_elemento = cfg && cfg->ModeBearing.GetValor() == 1 && gira;
            const uint32_t ahora = GetTickCountAdv();
            if (!sin_rotacion && !por_elemento) {
                const float diff = Diferencia_Angulos(Dc->Rotacion, destino);
                if (std::fabs(diff) > 0.02f) {
                    const float velocidad_giro = cfg ? cfg->MapRotatingSpeed.GetValor() : 0.5f;
                    const float escala_tiempo =
                        Datos && Datos->animTimeScale > 0 ? Datos->animTimeScale : 1.0f;
                    const float paso = static_cast<float>(ahora - Dc->Animacion.inicio) * velocidad_giro *
                                       0.001f / escala_tiempo;
                    if (std::fabs(diff) <= paso) {
                        Dc->Set_Rotacion(destino);
                    } else {
                        Dc->Set_Rotacion(Dc->Rotacion + (diff > 0 ? -paso : paso));
                        sigue_rotando = true;
                    }
                }
            }
            Dc->Animacion.inicio = ahora;
        }
        if (!sin_autozoom) {
            bool vuelo = false;
            const float s = Dc->Escala_Autozoom(velocidad, vuelo, p.altura);
            if (s > 0) escala = s;
            if (vuelo)
                SetEstado(ESTADO_ELIGE_PUNTO_SIN_NORTE_MUEVE);
            else if (Estado == ESTADO_ELIGE_PUNTO_SIN_NORTE_MUEVE)
                SetEstado(ESTADO_NORMAL);
        }

        if (movida || modo == 0) return false;
        TPointIG ancla = Pos_Movil_Pantalla[modo == 2 && track_up && clase != 2 ? 1 : 0];
        // No point from the host yet: the middle of the view.
        if (ancla.x == -1000) ancla = Dc->Rect_Vista().Centro();
        if (modo != 2 && modo != 3 && Dc->Modo_3D() == 0 && !(escala > 0)) {
            TRectIG r = Dc->Rect_Vista();
            const int mx = (r.right - r.left) * 15 / 100, my = (r.bottom - r.top) * 15 / 100;
            TPointIG q;
            if (Dc->Coord_a_Pixel(p, q) && q.x >= r.left + mx && q.x < r.right - mx && q.y >= r.top + my &&
                q.y < r.bottom - my)
                return false;
        }
        e->SetViewedPos(p);
        const TOpcionesRepinta sin_repintar(0, 0, 1);
        Dc->Centra_Suave(p, ancla, escala, &sin_repintar, k);
        if (Dc->Animacion_En_Curso() || sigue_rotando) Activa_CPU100();
        return true;
    } catch (...) {
        RegistraComun("catch(...) en TVisor_QuorvGPS_Comun::Recenter_CamaraExaclava 0", true);
        Sonido_GPS(kSonidoPitido);
        return false;
    }
}
