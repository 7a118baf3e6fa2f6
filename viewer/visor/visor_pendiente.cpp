// Interim bodies of the real-time intake, map choice and file opening operations, so that the
// viewer links while those operations are being written in visor_tiempo_real.cpp,
// visor_mapas.cpp and visor_ficheros.cpp. The file goes when they arrive.
#include "engine/datos/datos_quorvgps.h"
#include "viewer/visor/visor_quorvgps.h"

int TVisor_QuorvGPS_Comun::Mensaje_Tiempo_Real(int tipo, void* registro) {
    return MsgTiempoReal(tipo, registro);
}
int TVisor_QuorvGPS_Comun::MsgTiempoReal(int, void*) {
    return 0;
}
int TVisor_QuorvGPS_Comun::Estado_Moving_Map() {
    return 3;
}
void TVisor_QuorvGPS_Comun::Sigue_Movil_Actual() {
    if (!Datos) return;
    if (TDatosMovilMovingMap* m = Datos->fleet.Movil_Actual()) Elemento_Seguido = m;
}
bool TVisor_QuorvGPS_Comun::Vista_Vacia() {
    return !Dc->Get_Proyeccion();
}
TElementoGPS* TVisor_QuorvGPS_Comun::Abre_Fichero_Sin_Hilo(const TStringNomFitx&, const char*) {
    return nullptr;
}
TElementoGPS* TVisor_QuorvGPS_Comun::Abre_Fichero(const TStringNomFitx&, int, const char*, bool, int) {
    return nullptr;
}
void TVisor_QuorvGPSPocket::Error_GPS(const char*) {}
void TVisor_QuorvGPSPocket::GPS_Desconectado() {}
bool TVisor_QuorvGPSPocket::Activa_CPU100() {
    return false;
}
void TVisor_QuorvGPSPocket::Activa_Moving_Map(int) {}
int TVisor_QuorvGPSPocket::Mensaje_Tiempo_Real(int tipo, void* registro) {
    return MsgTiempoReal(tipo, registro);
}
void TVisor_QuorvGPSPocket::Msg_Timer_Play() {}
void TVisor_QuorvGPSPocket::Paso_Temporizador(uint8_t&) {}
void TVisor_QuorvGPS_Comun::LeeNuevoPunto_NMEA(const char*) {}
void TVisor_QuorvGPSPocket::SetPixelPosMobile(const TPointIG& p, const TPointIG& p_track_up) {
    Pos_Movil_Pantalla[0] = p;
    Pos_Movil_Pantalla[1] = p_track_up;
    Dc_Pocket.Set_Pixel_Ancla(p);
}
