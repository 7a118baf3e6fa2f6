// The aids the 2D map view draws around a mobile's symbol: the fixed ring, the distance rings, the
// heading line with its parallels, the turning circle, the speed and acceleration arrows, the
// elastic line and the selection circle. Each reads its own settings; lengths on the ground go
// through the view's pixels per metre, directions through the course shown on the screen.
#include <cmath>
#include <cstdlib>

#include "base/numeric/numeros.h"
#include "elements/model/seleccion_elementos.h"
#include "engine/movil/movil_moving_map.h"
#include "settings/config/config.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The view's rotation of the map; a context that is no map view has none.
float Rotacion_Vista(IDCcoord& dc) {
    auto* v = dynamic_cast<IDC_QuorvGPS*>(&dc);
    return v ? v->Get_Rotacion() : 0.0f;
}

// The screen offset of a length in a direction (y grows downwards), truncated.
TPointIG Desplaza(const TPointIG& p, double direccion, double longitud) {
    return TPointIG(p.x + static_cast<int>(std::cos(direccion) * longitud),
                    p.y + static_cast<int>(-std::sin(direccion) * longitud));
}

}  // namespace

float TDatosMovilMovingMap::Theta_Pantalla(IDCcoord& dc) {
    return static_cast<float>(kPi / 2 - bearing - Rotacion_Vista(dc));
}

bool TDatosMovilMovingMap::Pinta_Anillo_Fijo(IDCcoord& dc) {
    TConfig* c = Config();
    if (!c) return false;
    const float radio = c->Radio_Anillo_Fijo2.GetValor();
    if (radio < 1.0f || c->Usar_Anillo_Fijo2.GetValor() == 0) return false;
    dc.Circle(screenPos, radio * dc.Get_Escala());
    return true;
}

bool TDatosMovilMovingMap::Pinta_Anillos_Variables(IDCcoord& dc) {
    TConfig* c = Config();
    if (!c || c->Usar_Anillo_Variable2.GetValor() == 0) return true;
    const int n = c->Numero_Anillos_Variable2.GetValor();
    const float paso = c->Radio_Anillo_Variable2.GetValor();
    const float fijo = c->Radio_Anillo_Fijo2.GetValor();
    const float ppm = dc.Get_Escala();
    bool libre = true;
    for (int i = 1; i <= n; ++i) {
        const float radio = static_cast<float>(i) * paso;
        dc.Circle(screenPos, radio * ppm);
        if (std::fabs(radio - fijo) < 1.0f) libre = false;
    }
    return libre;
}

void TDatosMovilMovingMap::Pinta_Linea_Proa(IDCcoord& dc) {
    TConfig* c = Config();
    if (!c) return;
    const int modo = c->Usar_Linea_Proa2.GetValor();
    const int paralelas = c->Usar_Paralelas_Proa2.GetValor();
    if (modo == 0 && paralelas == 0) return;
    const double ppm = dc.Get_Escala();
    double largo;
    switch (modo) {
        case 1:
            largo = c->Pixels_Linea_Proa.GetValor();
            break;
        case 2:
            largo = c->Distancia_Linea_Proa.GetValor() * ppm;
            break;
        case 3:
            largo = c->Tiempo_Linea_Proa.GetValor() * 60.0 * ppm * speed;
            break;
        default:
            largo = 2000;
            break;
    }
    const double theta = Theta_Pantalla(dc);
    const TPointIG punta = Desplaza(screenPos, theta, largo);
    if (modo != 0) {
        dc.Line(screenPos, punta);
        TPuntoCoord p;
        if (dc.Pixel_a_Coord(punta, p)) anchorPosition = p;
    }
    const float radio = c->Radio_Anillo_Fijo2.GetValor();
    if (c->Usar_Anillo_Fijo2.GetValor() == 0 || paralelas == 0 || radio <= 0.5f || dc.Modo_3D() != 0) return;
    const double h = radio * ppm;
    const TPointIG lado(static_cast<int>(std::cos(theta - kPi / 2) * h + 0.5),
                        static_cast<int>(std::sin(theta - kPi / 2) * h + 0.5));
    const TPointIG d(punta.x - screenPos.x, punta.y - screenPos.y);
    for (int s : {1, -1}) {
        const TPointIG a(screenPos.x + s * lado.x, screenPos.y + s * lado.y);
        dc.Line(a, TPointIG(a.x + d.x, a.y + d.y));
    }
}

void TDatosMovilMovingMap::Pinta_Radio_Giro(IDCcoord& dc) {
    TConfig* c = Config();
    if (!c || c->Mostrar_Radio_Giro2.GetValor() == 0 || !(speed > 1.0f)) return;
    accelWanted = 1;
    const float ppm = dc.Get_Escala();
    const float s = std::fabs(accel) * ppm;
    if (!(std::fabs(accel) > 0.0001f) || !(s < 1000.0f)) return;
    const double m = Theta_Pantalla(dc) + kPi / 2;
    const double r = -(ppm * accel);
    const TPointIG centro = Desplaza(screenPos, m, r);
    dc.Circle(centro, s);
    dc.Circle(centro, s - 1);
}

void TDatosMovilMovingMap::Pinta_Vectores(IDCcoord& dc) {
    TConfig* c = Config();
    if (!c || !c->Mostrar_Vectores_Vel_Accel.GetValor()) return;
    accelWanted = 1;
    const double theta = Theta_Pantalla(dc);
    auto flecha = [&](double direccion, double largo) {
        dc.Flecha(screenPos, Desplaza(screenPos, direccion, largo), 8, 8, false, 0, 0, 0.25f);
    };
    if (speed > 2.0f) {
        dc.SetPen(TColoresIG::F_LtCyan(), 2, 0);
        flecha(theta, speed * 4.0);
    }
    dc.SetPen(TColoresIG::F_LtRed(), 2, 0);
    if (std::fabs(accelComp2) > 0.2f && std::fabs(accelComp2) < 100000.0f) flecha(theta, accelComp2 * 50.0);
    if (std::fabs(accelComp1) > 0.2f) flecha(theta - kPi / 2, accelComp1 * 50.0);
}

void TDatosMovilMovingMap::Pinta_Linea_Elastica(IDCcoord& dc) {
    TConfig* c = Config();
    if (!c || !c->Elastic_Line.GetValor() || !elasticEndSet) return;
    dc.Line(screenPos, elasticEnd);
}

void TDatosMovilMovingMap::Pinta_Elemento(IDCcoord& dc, TParamsSubTDib*, TTElementoGPS_Sels* sels) {
    if (!sels || !(sels->flags & 2) || !hasPosition || !hasData) return;
    dc.SetPen(TColoresIG::F_LtRed(), 1, 0);
    dc.Circle(screenPos, 15.0f);
}

float TDatosMovilMovingMap::Angulo_Pantalla() {
    TConfig* c = Config();
    int pasos = c ? c->WindowsScreenRotation.GetValor() : 0;
    if (pasos == 0) return 0;
    if (pasos == 4) pasos = 3;
    return static_cast<float>(pasos * (kPi / 2));
}

double TDatosMovilMovingMap::Segundos_Sin_Datos() {
    return static_cast<double>((GetTickCountAdv() - lastIntakeTick) / 1000u);
}

TRectIG TDatosMovilMovingMap::Rect_Centrado(const TPointIG& p, int halfWidth, int halfHeight) {
    return TRectIG(p.x - halfWidth, p.y - halfHeight, p.x + halfWidth, p.y + halfHeight);
}
