// Scaffold until the projection handle lands: the view has no projection.
#include "viewer/view/idc_quorvgps.h"

int IDCcoord::Id_Proyeccion() { return 0; }
TProyeccion* IDCcoord::Get_Proyeccion() { return nullptr; }
std::shared_ptr<TProyeccion> IDCcoord::Comparte_Proyeccion() { return nullptr; }
void IDCcoord::Set_Proyeccion(const TProyeccion&) {}
void IDCcoord::Borra_Proyeccion() {}
bool IDCcoord::Coord_a_Proy(const TPuntoCoord&, vector3D&) { return false; }
bool IDCcoord::Coord_a_Pantalla(const TPuntoCoord&, vector2D& out) {
    out = vector2D::XY(PANTALLA_FUERA, PANTALLA_FUERA);
    return false;
}
bool IDCcoord::Coord_a_Pixel(const TPuntoCoord&, TPointIG&) { return false; }
bool IDCcoord::Coord_a_Vector3D(const TPuntoCoord&, vector3D& out) {
    out = vector3D(PANTALLA_FUERA, PANTALLA_FUERA, 1);
    return false;
}
bool IDCcoord::Pantalla_a_Coord_Plana(const vector2D&, TPuntoCoord& out) {
    out.Vacia();
    return false;
}
bool IDCcoord::Pixel_a_Coord(const TPointIG&, TPuntoCoord& out) {
    out.Vacia();
    return false;
}
void IDCcoord::Coord_Objetivo(TPuntoCoord& out) { out.Vacia(); }
bool IDCcoord::Proy_a_Coord_Vista(const vector3D&, TPuntoCoord&) { return false; }
bool IDCcoord::Caja_a_Zona(const TRectIGd&, TRectGradosF&) { return false; }
bool IDCcoord::Rect_a_Proy(const TRectCoord&, TRectIGd&) { return false; }
float IDC_QuorvGPS::Escala_En_Coord(const TPuntoCoord&) { return -1.0f; }
bool IDC_QuorvGPS::Centro_Vista(TPuntoCoord&, float&) { return false; }
