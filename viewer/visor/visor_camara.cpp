// The camera recentring on the followed element, as far as the 2D view needs it: the followed
// element's position goes to the anchor pixel that the host gave for the mobile. Rotation towards
// the heading and the automatic zoom land with the 3D camera following.
#include "base/services/servicios.h"
#include "engine/movil/movil_moving_map.h"
#include "viewer/visor/visor_quorvgps.h"

bool TVisor_QuorvGPS_Comun::Recenter_CamaraExaclava() {
    try {
        TElementoGPS* e = Elemento_Seguido;
        if (e && !Elemento_Conocido(e, 0)) e = Elemento_Seguido = nullptr;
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
        // The user moved the view: no recentring until the recentring time has passed.
        if (Dc->Cambios_Vista) {
            TTempsUTC ahora;
            ahora.Set_Ahora();
            if (!(ahora > Dc->Hora_Recentrado)) {
                if (Dc->Cambios_Vista & 1) return false;
            } else {
                Dc->Cambios_Vista = 0;
            }
        }
        const int modo = Config_LeeInt("TiempoReal", "CenterMode_MovingMap", 2);
        if (modo == 0) return false;
        const int perfil = Config_LeeInt("TiempoReal", "Routing_Profile", 0);
        DString clave = "TrackUp_MovingMap";
        if (perfil > 0) clave << "_" << perfil;
        const bool track_up = Config_LeeBool("TiempoReal", clave.c_str(), false);
        TPointIG ancla = Pos_Movil_Pantalla[modo == 2 && track_up && clase != 2 ? 1 : 0];
        // No point from the host yet: the middle of the view.
        if (ancla.x == -1000) ancla = Dc->Rect_Vista().Centro();
        if (modo != 2 && modo != 3 && Dc->Modo_3D() == 0) {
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
        if (Dc->Animacion_En_Curso()) Activa_CPU100();
        return true;
    } catch (...) {
        RegistraComun("catch(...) en TVisor_QuorvGPS_Comun::Recenter_CamaraExaclava 0", true);
        return false;
    }
}
