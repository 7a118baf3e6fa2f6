// The map drawing context's projection handle and the conversions between coordinates and the
// screen that go through it.
#include "geodesy/proyeccion_handle.h"
#include "geodesy/rect_coord.h"
#include "viewer/view/idc_quorvgps.h"

// 0 stands for no usable projection, whether the handle is missing or empty.
int IDCcoord::Id_Proyeccion() {
    TProyeccion* p = Get_Proyeccion();
    return p ? p->Get_Id() : 0;
}

// An empty handle counts as none, so callers test one pointer for both cases. The pointer is
// borrowed and lives only as long as some shared handle to the projection.
TProyeccion* IDCcoord::Get_Proyeccion() {
    return proyeccion_ && !proyeccion_->Es_Vacia() ? proyeccion_.get() : nullptr;
}

// A caller that keeps this handle owns a share, so its projection outlives a replacement and the
// retired queue as well.
std::shared_ptr<TProyeccion> IDCcoord::Comparte_Proyeccion() {
    return Get_Proyeccion() ? proyeccion_ : std::shared_ptr<TProyeccion>();
}

void IDCcoord::Set_Proyeccion(const TProyeccion& p) {
    // An equal projection keeps the present handle, so repeated calls push nothing into the
    // retired queue.
    if (proyeccion_ && *proyeccion_ == p) return;
    auto nueva = std::make_shared<TProyeccion>();
    // The mode is set on a private copy before it is published, so the caller's projection stays
    // as it was.
    nueva->Copia(&p);
    nueva->Set_Modo_LatLon(1);
    if (proyeccion_) {
        // Painters may still hold the replaced handle: it is retired, the oldest of ten let go.
        if (retiradas_.size() > kProyeccionesRetiradas - 1) retiradas_.pop_front();
        retiradas_.push_back(proyeccion_);
    }
    proyeccion_ = std::move(nueva);
}

void IDCcoord::Borra_Proyeccion() {
    proyeccion_.reset();
}

bool IDCcoord::Coord_a_Proy(const TPuntoCoord& c, vector3D& out) {
    TProyeccion* p = Get_Proyeccion();
    if (!p || !c.Rellenado()) return false;
    return p->Coord_a_Proy3D(c, out);
}

// out is written in both outcomes; a failure puts PANTALLA_FUERA on both axes.
bool IDCcoord::Coord_a_Pantalla(const TPuntoCoord& c, vector2D& out) {
    vector3D p;
    if (Coord_a_Proy(c, p) && Proy_a_Pantalla(p, out)) return true;
    out = vector2D::XY(PANTALLA_FUERA, PANTALLA_FUERA);
    return false;
}

// Unlike Coord_a_Pantalla, a failure leaves out untouched, so callers must supply their own
// fallback.
bool IDCcoord::Coord_a_Pixel(const TPuntoCoord& c, TPointIG& out) {
    vector2D v;
    if (!Coord_a_Pantalla(c, v)) return false;
    out = TPointIG(static_cast<int>(v.x), static_cast<int>(v.y));  // toward zero
    return true;
}

bool IDCcoord::Coord_a_Vector3D(const TPuntoCoord& c, vector3D& out) {
    vector3D p;
    if (Coord_a_Proy(c, p) && Proy_a_Vector3D(p, out)) return true;
    out = vector3D(PANTALLA_FUERA, PANTALLA_FUERA, 1);
    return false;
}

// Goes from the screen to the projected ground plane and from there to a coordinate; if either
// step fails, out is emptied.
bool IDCcoord::Pantalla_a_Coord_Plana(const vector2D& p, TPuntoCoord& out) {
    TProyeccion* pr = Get_Proyeccion();
    vector2D suelo;
    if (!pr || !Pantalla_a_Proy(p, suelo) || !pr->Proy_a_Coord(suelo.x, suelo.y, out)) {
        out.Vacia();
        return false;
    }
    return out.Es_Valido();
}

bool IDCcoord::Pixel_a_Coord(const TPointIG& p, TPuntoCoord& out) {
    return Pantalla_a_Coord_Plana(vector2D::XY(p.x, p.y), out);
}

// There is no result to test: a failure shows only as an emptied out.
void IDCcoord::Coord_Objetivo(TPuntoCoord& out) {
    TProyeccion* p = Get_Proyeccion();
    if (!p || !p->Proy3D_a_Coord(Objetivo, out)) out.Vacia();
}

bool IDCcoord::Proy_a_Coord_Vista(const vector3D& p, TPuntoCoord& out) {
    TProyeccion* pr = Get_Proyeccion();
    return pr && pr->Proy3D_a_Coord(p, out);
}

// zona is written only on success; Calcula_Zona_Visible and Ajusta_Profundidad empty theirs when
// this fails.
bool IDCcoord::Caja_a_Zona(const TRectIGd& caja, TRectGradosF& zona) {
    TProyeccion* pr = Get_Proyeccion();
    TRectCoord r;
    if (!pr || !pr->Proy_a_RectCoord(caja, r) || !r.valido) return false;
    r.A_RectGradosF(zona);
    return true;
}

bool IDCcoord::Rect_a_Proy(const TRectCoord& r, TRectIGd& out) {
    TProyeccion* pr = Get_Proyeccion();
    return pr && pr->RectCoord_a_Proy(r, out);
}

// A negative result means the coordinate has no place on the screen. The flat view has one scale;
// otherwise it varies linearly by row: 5 at row 0 with a slope of -0.01 gives 3 at row 200.
float IDC_QuorvGPS::Escala_En_Coord(const TPuntoCoord& c) {
    vector2D p;
    if (!Coord_a_Pantalla(c, p)) return -1.0f;
    if (modo == 0) return Escala;
    return Escala_Fila0 + static_cast<float>(p.y) * Pendiente_Escala_Fila;
}

// True only says that a projection exists; c can still come back empty if the target does not
// convert.
bool IDC_QuorvGPS::Centro_Vista(TPuntoCoord& c, float& escala) {
    if (!Get_Proyeccion()) return false;
    escala = Escala;
    Coord_Objetivo(c);
    return true;
}
