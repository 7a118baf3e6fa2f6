// Painting a mobile on the map view: the line to its target, its symbol (the picture turned by the
// course, a cross without one, the 3D model in the relief view), its name and label, then the
// overlays of the 2D view; and what the view follows of it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "comms/gps/sonidos_gps.h"
#include "elements/model/bloqueo_elemento.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/movil/movil_moving_map.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/scene3d/driver_3d_opengl.h"
#include "graphics/scene3d/objeto_3d.h"
#include "settings/config/config.h"
#include "tracks/track_ruta_base.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// A remote mobile's fix this old (s) shows as no fix.
constexpr double kFijoRemotoCaducado = 600.0;

// The 3D relief view drawing through OpenGL.
bool Vista_3D_GL(IDCcoord& dc) {
    return dc.Modo_3D() == 2 && dc.UsandoOpenGL();
}

// The pair of lines to the target: yellow and wide, then light red while off course, else black.
void Linea_Objetivo(IDCcoord& dc, const TPointIG& a, const TPointIG& b, bool desviado) {
    dc.SetPen(TColoresIG::F_Yellow(), 4, 0);
    dc.Line(a, b);
    dc.SetPen(desviado ? TColoresIG::F_LtRed() : TColoresIG::F_Black(), 2, 0);
    dc.Line(a, b);
}

}  // namespace

bool TDatosMovilMovingMap::Pinta(IDCcoord& dc, bool selected, bool showNames) {
    int etapa = 0;
    try {
        {
            TThreadBlockElem b(&recentFixes, false, "MMap:Pinta");
            const int n = recentFixes.Puntos.Num_Elem();
            if (n > 0 && recentFixes.Puntos.Existe(n - 1))
                lastPaintTime.Set_Segundos1970(recentFixes.Puntos[n - 1].tiempo);
        }
        if (!hasPosition || !hasData || !Flag(bVisible)) return false;
        etapa = 1;
        const float angle = Rumbo_Mostrado();
        const bool en_3d = dc.Modo_3D() == 2;
        TPuntoCoord pos;
        try {
            Ultimo(pos, 3, true, en_3d);
            if (!pos.Rellenado() || !dc.Coord_a_Pixel(pos, screenPos)) return false;
            dc.Coord_a_Vector3D(pos, screenVector);
            if (!dc.GetClientRect().Contains(screenPos)) return false;
        } catch (...) {
            RegistraComun("TDatosMovilMovingMap::Pinta c1");
            return false;
        }
        etapa = 2;
        if (positionWaypoint) positionWaypoint->Pinta_Elemento(dc, nullptr, nullptr);

        etapa = 3;
        if (target && !(route && route->Tiene_Tramos_OnRoad())) {
            vector3D destino;
            TPointIG a, b;
            if (dc.Coord_a_Vector3D(target->coord, destino) &&
                dc.Proyecta_Segmento_W(screenVector, destino, a, b) &&
                (en_3d || std::abs(b.x - a.x) + std::abs(b.y - a.y) > 10))
                Linea_Objetivo(dc, a, b, offCourseCount > 0);
        }

        etapa = 4;
        bool noFix;
        {
            TThreadBlockElem b(this, true, "MMap:Pinta-1");
            if (!fleetId.IsEmpty() && sourceKind != 3 && lastFix.estado_datos != 0 && lastFix.valido) {
                TTempsUTC ahora;
                ahora.Set_Ahora();
                if ((ahora - lastFix.hora).segundos > kFijoRemotoCaducado) {
                    lastFix.valido = false;
                    lastFix.entero_reserva = 0;
                }
            }
            noFix = lastFix.estado_datos == 0 || !lastFix.valido;
        }
        TConfig* c = Config();
        if (c && c->MostrarPuntoRecibido.GetValor() && lastReceiver) {
            dc.SetPen(TColoresIG::F_Yellow(), 1, 0);
            dc.Circle(screenPos, 25.0f);
        }

        etapa = 5;
        auto* vista = dynamic_cast<IDC_QuorvGPS*>(&dc);
        if (Vista_3D_GL(dc)) {
            if (!model3D && !model3DFailed) {
                auto* m = new TObjeto3D();
                DString error;
                if (m->Lee(Path_Icono3D(), error)) {
                    model3D = m;
                } else {
                    delete m;
                    model3DFailed = 1;
                    // idioma-lineas: MovingMap 28001
                    DString texto = Texto_Idioma("MovingMap", 28001);
                    texto << " " << error;
                    // The hub logs every message box it shows.
                    if (hub)
                        hub->MessageBox(texto.c_str(), "", 0);
                    else
                        RegistraComun(texto.c_str());
                }
            }
            vector3D proy;
            if (model3D && dc.Coord_a_Proy(pos, proy)) {
                const float ppm = vista ? vista->Escala_En_Coord(pos) : dc.Get_Escala();
                const float escala =
                    ppm > 0 ? 3.0f / ppm * static_cast<float>(std::max(1, dc.escala_dispositivo)) : 0;
                const float zp = c ? c->Z_Proportion.GetValor() : 1.0f;
                TDriver3DOpenGL driver(*dc.GetOpenGL());
                // A missing or negative altitude puts the model on the ground level.
                model3D->Pinta(vector3D(proy.x, proy.y, std::max(0.0f, pos.altura)), driver,
                               static_cast<float>(kPi / 2 - angle), escala, 0, zp != 0 ? 1.0f / zp : 1.0f, 0);
                ++dc.Primitivas_3D_Dibujadas;
            }
        } else {
            if (!symbolIcon || !(iconName == Nom_Bitmap())) Carga_Icono();
            if (symbolIcon) {
                Pinta_Icono(screenPos, dc, Angulo_Icono(angle, vista ? vista->Get_Rotacion() : 0.0f));
                if (noFix) Pinta_BMP_Extra(dc, "error.png");
            } else {
                dc.SetPen(noFix ? TColoresIG::F_LtRed() : TColoresIG::F_Black(), 7, 0);
                dc.Cruz(screenPos, 25);
                dc.SetPen(TColoresIG::F_White(), 3, 0);
                dc.Cruz(screenPos, 20);
            }
        }

        etapa = 6;
        DString nombre;
        Nombre_Movil(nombre);
        if (showNames && !nombre.IsEmpty()) {
            if (c && c->Add_Time_ActiveName.GetValor() == 2) {
                DString hora;
                TTempsLocal(lastFix.hora).Hora_Str(hora);
                nombre << "-" << hora;
            }
            const int lado = symbolIcon ? std::max(symbolIcon->Width(), symbolIcon->Height()) : 0;
            TPointIG p(screenPos.x, screenPos.y + static_cast<int>(0.6 * lado) + 2);
            if (selected)
                dc.SetFont("Arial", 14 * std::max(1, dc.escala_dispositivo), 0, 0, 0, 400, false, false, 0);
            else
                dc.SetFontStock(2);
            dc.SetBkColor(selected ? TColoresIG::F_Yellow() : TColoresIG::F_White());
            dc.SetTextColor(TColoresIG::F_Black());
            const int modo = dc.SetBkMode(2);
            dc.TextOut(p, nombre.c_str(), 0);
            if (selected && !label.IsEmpty()) {
                p.y += dc.GetTextExtent("W", 1, 0).height + 4;
                dc.TextOut(p, label.c_str(), 0);
            }
            dc.SetBkMode(modo);
            dc.RestoreFont();
        }

        etapa = 7;
        const bool noche = c && c->Vision_Nocturna.GetValor() != 0;
        const TColorIG aux =
            noche ? TColoresIG::F_White() : (c ? c->Color_Lineas_Aux_MovingMap.AsTColorIG() : TColorIG());
        dc.SetPen(aux, c ? c->Grosor_Lineas_Aux_MovingMap.GetValor() : 1, 0);
        if (!en_3d) {
            if (Pinta_Anillo_Fijo(dc)) Pinta_Anillos_Variables(dc);
            etapa = 8;
            Pinta_Linea_Proa(dc);
            etapa = 9;
            Pinta_Radio_Giro(dc);
            etapa = 10;
            Pinta_Vectores(dc);
            etapa = 11;
            Pinta_Linea_Elastica(dc);
        }
        return true;
    } catch (...) {
        char b[96];
        std::snprintf(b, sizeof b, "catch(...) en  TDatosMovilMovingMap::Pinta  %d", etapa);
        RegistraComun(b);
        Sonido_GPS(kSonidoPitido);
        return true;
    }
}

float TDatosMovilMovingMap::Velocidad_Vista() {
    TThreadBlockElem b(&recentFixes, false, "MMap:Velocidad");
    const int n = recentFixes.Puntos.Num_Elem();
    if (n < 2 || !recentFixes.Puntos.Existe(n - 1)) return speed;
    const TPuntVol& u = recentFixes.Puntos[n - 1];
    int k = n - 1;
    while (k > 0 && recentFixes.Puntos.Existe(k - 1) && recentFixes.Puntos[k - 1].coord.Rellenado() &&
           u.tiempo - recentFixes.Puntos[k - 1].tiempo <= 5.0)
        --k;
    if (k == n - 1) return speed;
    const TPuntVol& a = recentFixes.Puntos[k];
    const double t = u.tiempo - a.tiempo;
    if (t < 0.001) return speed;
    const float media = static_cast<float>(TPuntoCoord::Distancia(a.coord, u.coord, 1) / t);
    return std::min(speed, media);
}

bool TDatosMovilMovingMap::GetCoordsView(int i, TPuntoCoord& p, float& a, bool& b, float& c, int&, int,
                                         float&) {
    viewedTick = 0;
    if (!hasPosition || lastFix.estado_datos == 0) return false;
    Ultimo(p, 3, false, i == 1);
    if (p.altura < 0) p.altura = 0;
    a = Rumbo_Mostrado();
    b = stopped != 0;
    c = sourceKind == 3 ? speed : Velocidad_Vista();
    return true;
}

void TDatosMovilMovingMap::Posicion_Promediada(TPuntoCoord& p) {
    if (stillAverager.count > 0) {
        p.Grados_a_Coord(TPuntoGrados(stillAverager.sumLon / stillAverager.count,
                                      stillAverager.sumLat / stillAverager.count, 0));
        return;
    }
    Ultimo(p, 3);
}
