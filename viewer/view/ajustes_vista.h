// The settings the map view reads, each answered from the configuration when it exists and with
// its default otherwise (tools and tests that run without a configuration).
#pragma once
#include "base/strings/dstring.h"
#include "graphics/colors/color_ig.h"

namespace ajustes_vista {
float Z_Proportion();
// Field of view in degrees for the current routing profile.
float Fov();
bool Niebla_3D();
int Tipo_Fondo_3D();
DString Dibujo_Fondo_3D();
TColorIG Color_Degradado_Arriba();
TColorIG Color_Degradado_Abajo();
int Vision_Nocturna();
float Max_Zoom_Out();
float Max_Zoom_In();
bool Paneos_Suaves();
int Tiempo_Recentrado();
bool Autozoom_MovingMap();
int OffRoadOnRoadMode();
int Distancia_Modo_Vuelo();
float Autozoom_0_2D();
float Autozoom_100_2D();
float Autozoom_0_3D();
float Autozoom_100_3D();
float Escala_Iconos();
int Friccion_Inercia();
}  // namespace ajustes_vista
