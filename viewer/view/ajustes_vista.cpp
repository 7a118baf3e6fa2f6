/*
 * Answers each setting by asking for the configuration anew on every call. Nothing is cached here,
 * so a configuration that appears or a value that changes takes effect at the next call. The
 * values go out unchecked; limits such as a negative recentring time or a zero autozoom scale are
 * handled by the code that uses them.
 */
#include "viewer/view/ajustes_vista.h"

#include "settings/config/config.h"

namespace ajustes_vista {

float Z_Proportion() {
    return Config() ? Config()->Z_Proportion.GetValor() : 1.0f;
}
float Fov() {
    return Config() ? Config()->Fov_Perspective_Angle.GetValor() : 60.0f;
}
bool Niebla_3D() {
    // The setting is stored as a number; anything but zero turns the fog on.
    return Config() ? Config()->Use_3D_Fog.GetValor() != 0 : true;
}
int Tipo_Fondo_3D() {
    return Config() ? Config()->Tipo_Fondo_3D.GetValor() : 0;
}
DString Dibujo_Fondo_3D() {
    return Config() ? DString(Config()->Dibujo_Fondo_3D.c_str()) : DString();
}
TColorIG Color_Degradado_Arriba() {
    return Config() ? Config()->Color_Degradado_Arriba4.AsTColorIG() : TColorIG(0x00963232u);
}
TColorIG Color_Degradado_Abajo() {
    return Config() ? Config()->Color_Degradado_Abajo4.AsTColorIG() : TColorIG(0x00FFCC99u);
}
int Vision_Nocturna() {
    return Config() ? Config()->Vision_Nocturna.GetValor() : 0;
}
float Max_Zoom_Out() {
    // A scale as Zoom_Factor compares it: the smaller the value, the further away the view may go.
    return Config() ? Config()->Max_Zoom_Out.GetValor() : 2e-05f;
}
float Max_Zoom_In() {
    return Config() ? Config()->Max_Zoom_In.GetValor() : 50.0f;
}
bool Paneos_Suaves() {
    return Config() ? Config()->Smooth_Camera_Pannings.GetValor() : true;
}
int Tiempo_Recentrado() {
    return Config() ? Config()->Time_To_Recenter.GetValor() : 10;
}
bool Autozoom_MovingMap() {
    return Config() ? Config()->Autozoom_MovingMap.GetValor() != 0 : true;
}
int OffRoadOnRoadMode() {
    return Config() ? Config()->OffRoadOnRoadMode.GetValor() : 0;
}
int Distancia_Modo_Vuelo() {
    // Compared with the altitude in Escala_Autozoom, where zero or less switches the flight mode
    // off.
    return Config() ? Config()->Flight_Mode_Distance.GetValor() : 10000;
}
float Autozoom_0_2D() {
    return Config() ? Config()->Autozoom_Scale_0Kmh_2D.GetValor() : 1.0f;
}
float Autozoom_100_2D() {
    // Metres per pixel, the inverse of a scale: 2.77778 becomes a scale of 0.36.
    return Config() ? Config()->Autozoom_Scale_100Kmh_2D.GetValor() : 2.77778f;
}
float Autozoom_0_3D() {
    return Config() ? Config()->Autozoom_Scale_0Kmh_3D.GetValor() : 0.5f;
}
float Autozoom_100_3D() {
    return Config() ? Config()->Autozoom_Scale_100Kmh_3D.GetValor() : 1.0f;
}
float Escala_Iconos() {
    return Config() ? Config()->Wpt_Icon_Scale.GetValor() : 1.0f;
}
int Friccion_Inercia() {
    return Config() ? Config()->Friction_Inertial_Panning.GetValor() : 12;
}

}  // namespace ajustes_vista
