// The view navigation commands: zoom steps and fixed zooms, zoom to everything, the pointer tools,
// the keyboard cursor and the key scrolls, rotation, tilt, roll and height steps, the panorama,
// north-up or track-up, the rotation typed in degrees, back to the position, the properties of the
// view centre, home, and the 3D view parameters.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/interfaz/engine_interface.h"
#include "geodesy/editor/coords_manager.h"
#include "maps/mapa/pintado_mapa.h"
#include "settings/config/config.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// One full turn in radians; Panorama adds it to the current rotation.
constexpr double kDosPi = 6.283185307179586;


// The zoom point of the steps: the keyboard cursor's in a 2D view, else the view centre.
const TPointIG* Punto_Zoom(TVisor_QuorvGPS_Comun& v) {
    return v.Cursor_Teclas.activo && v.Dc->Modo_3D() == 0 ? &v.Cursor_Teclas.punto : nullptr;
}

// The keyboard cursor's position under its point: the view's inverse transform, in degrees.
bool Pixel_A_Cruz(IDC& dc, const TPointIG& p, TPuntoCruz& out) {
    // Only an IDC_QuorvGPS can invert the transform, so another kind of IDC answers false. The
    // output is written after both checks pass, which leaves it untouched on failure; x takes the
    // longitude and y the latitude.
    auto* vista = dynamic_cast<IDC_QuorvGPS*>(&dc);
    TPuntoCoord c;
    if (!vista || !vista->Pixel_a_Coord(p, c)) return false;
    TPuntoGrados g;
    c.Coord_a_Grados(g);
    out.x = g.lon;
    out.y = g.lat;
    out.vacio = false;
    return true;
}

// ---- zoom ----------------------------------------------------------------------------------------

int Acerca(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int n) {
    double f = -1.0;
    // A positive n gives a factor below 1, which brings the view closer, and the floor of 0.5
    // limits one step to doubling the scale. With Velocidad_Zoom 2, n = 100 gives 0.8, while n =
    // 400 would give 0.2 and is held at 0.5. Without a positive n, f stays at -1 and selects the
    // plain Zoom_In step.
    if (n > 0) f = std::max(0.5, 1.0 - n * (v.Velocidad_Zoom / 1000.0));
    const TPointIG* p = Punto_Zoom(v);
    if (f < 0)
        v.Dc->Zoom_In(p);
    else
        v.Dc->Zoom_Punto(static_cast<float>(f), p, false);
    v.Dc->Marca_Vista_Movida(2);
    return 1;
}

// The counterpart of Acerca: f is again kept between 0.5 and 1 for a positive n, but its inverse
// is applied, so one step widens the view by a factor of 2 at most. The initial -1 survives when n
// is zero or negative and selects Zoom_Out.
int Aleja(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int n) {
    float f = -1.0f;
    if (n > 0) f = std::max(0.5f, 1.0f - static_cast<float>(n) / (v.Velocidad_Zoom * 1000.0f));
    const TPointIG* p = Punto_Zoom(v);
    if (f < 0.000001f)
        v.Dc->Zoom_Out(p);
    else
        v.Dc->Zoom_Punto(1.0f / f, p, false);
    v.Dc->Marca_Vista_Movida(2);
    return 1;
}

// The fixed zooms end at f screen pixels per pixel of the active map: the scale divides by
// t × scale, so that it becomes 1 / t.
int Zoom_Fijo(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    // 119 to 122 halve the zoom from 2 down to 0.25; the fallthrough value 0.75 belongs to 124,
    // the remaining number registered for this handler.
    const double f = id == 119 ? 2.0 : id == 120 ? 1.0 : id == 121 ? 0.5 : id == 122 ? 0.25 : 0.75;
    const double pixm = v.Datos ? v.Datos->mapSet.Escala_PixM_Activo() : 1.0;
    const double m = pixm > 0 ? 1.0 / pixm : 0;
    // A map scale that is zero or negative makes m zero, and the command then ends without
    // touching the view, before anything divides by it or zooms.
    if (m < 1e-8) return 1;
    const double t = m / f;
    IDC_QuorvGPS& dc = *v.Dc;
    dc.Redibujo_Total = true;
    dc.Zoom_Punto(static_cast<float>(t * dc.Get_Escala()), nullptr, true);
    // Reads the scale back: an exact result makes r equal to 1. Example: a map at 0.5 pixels per
    // metre has m = 2, and command 119 gives t = 1; from scale 4 the factor is 4 and the scale
    // ends at 1. If r falls outside 0.995 to 1.001, the zoom is applied once more with the
    // remaining factor, and there is no third pass.
    const double r = t * dc.Get_Escala();
    if (r >= 0.995 && r <= 1.001) return 1;
    dc.Redibujo_Total = true;
    dc.Zoom_Punto(static_cast<float>(r), nullptr, true);
    return 1;
}

// Greys the command out on an empty view or at the closest zoom. Number 1324 shares the action but
// leaves the state as it was received, so it stays available at the limit.
void Estado_Acerca(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TEstadoComanda& e) {
    if (id == 1324) return;
    e.activa = !e.vista_vacia && !v.Dc->En_Zoom_Max_Acercado;
}

// As Estado_Acerca, for the farthest zoom; 1325 is the number that keeps the received state.
void Estado_Aleja(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TEstadoComanda& e) {
    if (id == 1325) return;
    e.activa = !e.vista_vacia && !v.Dc->En_Zoom_Max_Alejado;
}

// Shared by the fixed zooms and the typed rotation, whose only condition is that the view shows
// something.
void Estado_Vista_Llena(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    e.activa = !e.vista_vacia;
}

// ---- pointer tools -------------------------------------------------------------------------------

int Herramienta_De(TComandasQuorvGPS id) {
    // Any number other than 104 and 105 means the rotate tool, so a new tool command needs its own
    // case here before it is registered.
    return id == 104 ? HERRAMIENTA_CAJA_ZOOM : id == 105 ? HERRAMIENTA_PANEO : HERRAMIENTA_ROTA;
}

// The tool a press takes from now on: the gesture engine's configured mode (the active mode is the
// one of the gesture under way, set afresh at each press).
void Pon_Herramienta(TVisor_QuorvGPS_Comun& v, int h) {
    // Choosing the tool that is already configured works as a switch-off: control goes to
    // Modo_Arrastre and nothing below runs.
    if (v.Dc->modo_configurado == h) {
        v.Modo_Arrastre();
        return;
    }
    // Both modes are set, so the choice also applies to the present state and does not wait for
    // the next press to copy it.
    v.Dc->modo_configurado = v.Dc->modo_activo = h;
    if (h == HERRAMIENTA_CAJA_ZOOM) v.Dc->Marca_Vista_Movida(3);
    v.ActuChecks();
}

int Herramienta(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    Pon_Herramienta(v, Herramienta_De(id));
    return 1;
}

// A two-way switch: from panning it goes to rotation, and from any other tool, box zoom included,
// it goes through Modo_Arrastre. Pon_Herramienta cannot take its repeated-tool branch here,
// because the configured mode is known to be panning.
int Paneo_O_Rota(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (v.Dc->modo_configurado == HERRAMIENTA_PANEO)
        Pon_Herramienta(v, HERRAMIENTA_ROTA);
    else
        v.Modo_Arrastre();
    return 1;
}

void Estado_Herramienta(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TEstadoComanda& e) {
    e.estilo = 1;
    // Command 192 is marked for any tool but panning, so it also shows as marked during box zoom;
    // the others are marked only for their own tool.
    e.marcada = id == 192 ? v.Dc->modo_configurado != HERRAMIENTA_PANEO : v.Dc->modo_configurado == Herramienta_De(id);
    e.activa = !e.vista_vacia;
}

// ---- zoom to everything ----------------------------------------------------------------------------

int Zoom_Todo_Visible(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    // The pointer mode and the full redraw are set before the extent is known, so they take effect
    // even when there is no data to show and the handler stops at the validity test.
    v.Modo_Arrastre();
    v.Dc->Redibujo_Total = true;
    TRectCoord r;
    v.Extension_Datos(r, 1);
    if (!r.valido) return 1;
    // Rotation and roll are cleared before the fit, so that the rectangle is fitted to a view that
    // is already straight. The tilt is not changed here.
    v.Dc->Set_Rotacion(0);
    v.Dc->Alabeo = 0;
    v.Dc->Zoom_A_Rect(r, true);
    v.Dc->Marca_Vista_Movida(3);
    v.ActuChecks();
    return 1;
}

void Estado_Zoom_Todo(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    e.activa = !e.vista_vacia;
    e.estilo = 2;
    TConfig* c = Config();
    // The command's text selects one of four settings: "1" tracks, "2" waypoints, "3" maps, "4"
    // reliefs. Such an entry becomes a check item that mirrors its setting; a text outside 1 to 4,
    // or a missing configuration, keeps style 2 and no mark from here.
    const int k = DString(e.texto).atoi();
    if (!c || k < 1 || k > 4) return;
    e.estilo = 1;
    TboolConfig* ajustes[4] = {&c->Centrar_Tracks, &c->Centrar_Waypoints, &c->Centrar_Mapas,
                               &c->Centrar_Relieves};
    e.marcada = ajustes[k - 1]->GetValor() ? 1 : 0;
}

// Asks Modo_3D_Visible and not the drawing context, so the mark already goes off while the view is
// tilting back to 2D.
void Estado_3D(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.estilo = 1;
    e.marcada = v.Modo_3D_Visible() != 0;
}

int Conmuta_3D(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    v.Cambia_Modo_3D(texto);
    return 1;
}

// ---- keyboard cursor and keys ----------------------------------------------------------------------

int Cursor(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TCursorCruz& c = v.Cursor_Teclas;
    if (c.activo) {
        c.activo = false;
    } else {
        // An empty view has nothing to place the cursor on, so the command leaves it off.
        // Switching it off, in the branch above, is possible even then.
        if (v.Vista_Vacia()) return 1;
        c.Centra(*v.Dc);
        // Punto_Cursor is the copy that Cursor_Flechas hands out, so it must be refreshed whenever
        // the cursor's own point changes; Paso_Tecla does the same.
        v.Punto_Cursor = c.punto;
    }
    v.ActuChecks();
    v.Solicita_Repintado(nullptr);
    return 1;
}

void Estado_Cursor(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.estilo = 1;
    e.marcada = v.Cursor_Teclas.activo ? 1 : 0;
    e.activa = !e.vista_vacia;
}

int Tecla(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int n) {
    // Arrow key codes in command order: 132 up, 133 down, 134 left, 135 right. The number indexes
    // the table directly, so this handler may only be registered for those four.
    static constexpr int teclas[] = {38, 40, 37, 39};
    return v.Paso_Tecla(teclas[id - 132], n);
}

int Teclas_Diagonal(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int n) {
    // The numbers run 158 up-left, 159 down-left, 160 up-right, 161 down-right. A diagonal is two
    // complete steps of Paso_Tecla, vertical first, and the second runs whatever the first one
    // answered.
    const int vertical = id == 158 || id == 160 ? 38 : 40;
    const int horizontal = id == 158 || id == 159 ? 37 : 39;
    v.Paso_Tecla(vertical, n);
    v.Paso_Tecla(horizontal, n);
    return 1;
}

// ---- rotation, tilt, roll, height ------------------------------------------------------------------

int Paso_Camara(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int n) {
    // The full steps in radians: 15 degrees for rotation and 5 degrees for both tilt and roll.
    float giro = 0.2617994f, inclinacion = 0.08726646f;
    // From 2 upwards n scales the step by n / 300: n = 30 gives 1.5 degrees of rotation and 0.5 of
    // tilt, and n = 300 the full step. Values of 1 or less take the full step as it is.
    if (n >= 2) {
        giro *= n * 0.0033333f;
        inclinacion *= n * 0.0033333f;
    }
    IDC_QuorvGPS& dc = *v.Dc;
    switch (id) {
        case 145:
        case 1326:
        case 146:
        case 1327:
            dc.Suma_Rotacion(id == 145 || id == 1326 ? giro : -giro);
            dc.Marca_Vista_Movida(4);
            break;
        case 1336:
        case 1337:
            dc.Suma_Inclinacion(id == 1337 ? inclinacion : -inclinacion);
            dc.Marca_Vista_Movida(8);
            break;
        case 1344:
        case 1345:
            dc.Suma_Alabeo(id == 1344 ? inclinacion : -inclinacion);
            dc.Marca_Vista_Movida(8);
            break;
        // Takes the height commands, 1358 up and 1357 down. An n below 1 counts as 30, a move of
        // 7.5, while n = 1 moves just 0.25. A number registered for this handler without a case of
        // its own would also land here and lower the camera.
        default: {
            const double h = 0.25 * (n >= 1 ? n : 30);
            dc.Mueve_Camara(vector3D(0, 0, id == 1358 ? h : -h), false, nullptr);
            dc.Fin_Desplazamiento(true);
            break;
        }
    }
    dc.Zoom_Factor(1.0f, nullptr);
    return 1;
}

// Tilting needs a 3D view; the rotation, roll and height numbers of the same handler are
// registered without this rule.
void Estado_Inclinacion(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.estilo = 1;
    e.activa = v.Dc->Modo_3D() != 0;
}

int Panorama(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.Velocidad_Rotacion = 0.05f;
    // The target is one whole turn beyond the present angle, not reduced to a single turn, since a
    // reduced target would equal the starting angle. Gira_Vista_A uses the same speed and target
    // fields, so whichever runs last decides the turn.
    v.Rotacion_Destino = static_cast<float>(static_cast<double>(v.Dc->Get_Rotacion()) + kDosPi);
    v.Dc->Arrastrando = true;
    v.Activa_CPU100();
    return 1;
}

// Outside 3D the command is hidden as well as disabled.
void Estado_Panorama(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.visible = e.activa = v.Dc->Modo_3D() != 0;
}

// ---- north-up, typed rotation, back to the position ------------------------------------------------

int Track_Up(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TConfig* c = Config();
    if (!c) return 1;
    const bool girada = std::fabs(v.Dc->Get_Rotacion()) > 0.01f;
    // Track-up goes on only if it was off and the view is practically north-up. If it was off but
    // the view is rotated by more than 0.01 radians, about 0.57 degrees, the setting stays 0 and
    // this use just straightens the view; the next one can switch track-up on.
    const int nuevo = c->TrackUp_MovingMap.GetValor() == 0 && !girada ? 1 : 0;
    c->TrackUp_MovingMap = nuevo;
    if (nuevo == 0) v.Gira_Vista_A(0.01f);
    v.ActuChecks();
    return 1;
}

void Estado_Track_Up(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS, TEstadoComanda& e) {
    e.estilo = 1;
    if (TConfig* c = Config()) e.marcada = c->TrackUp_MovingMap.GetValor();
}

int Rotacion_Grados(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    DString inicial;
    // The view keeps its rotation in radians; the box opens with the present value converted to
    // degrees.
    inicial.Print_Float_NoZeros(v.Dc->Get_Rotacion() * 57.2957764);
    int abierto = 0;
    // idioma-lineas: Mapas 39, DuvidAZI 1
    v.Pide_Texto(Texto_Idioma("Mapas", 39).c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(),
                 inicial.c_str(), abierto, 0);
    // The answer comes back through the dialog state, so 28 is recorded only if the host really
    // opened the box. Without text input abierto stays 0 and the state in force is kept.
    if (abierto) v.DlgStat = 28;
    return 1;
}

int Vuelve_A_Posicion(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TConfig* c = Config();
    // Centre mode 0 is replaced by 2 before the view is sent back; any other mode is the user's
    // choice and is kept.
    if (c && c->CenterMode_MovingMap.GetValor() == 0) {
        c->CenterMode_MovingMap = 2;
        v.ActuChecks();
    }
    // Leftover inertia would carry the view away again, so it is stopped first. Clearing
    // Cambios_Vista also removes the moved-view reason for which Estado_Vuelve shows this command.
    v.Dc->inercia_activa = 0;
    v.Dc->Cambios_Vista = 0;
    if (c && c->Smooth_Camera_Pannings.GetValor()) {
        // With smooth panning the element to follow is chosen in order: the transition under way,
        // the element due after it, then the one already followed. If there is none of them, only
        // the repaint is requested.
        TElementoGPS* e = v.Transicion.En_Marcha ? &v.Transicion : v.Elemento_Tras_Transicion;
        if (!e) e = v.Elemento_Seguido;
        if (e) v.Sigue_Elemento(e, true, -1);
    }
    v.Solicita_Repintado(nullptr);
    v.ActuChecks();
    return 1;
}

// Offers the way back while a transition runs, or once the user has moved the view and a mobile is
// active; a moved view without an active mobile has no position to return to.
void Estado_Vuelve(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    const bool movida = v.Dc->Cambios_Vista != 0 && v.Datos && v.Datos->fleet.Hay_Movil_Activo();
    e.visible = movida || v.Transicion.En_Marcha;
}

// ---- device-level view commands --------------------------------------------------------------------

int Indicador(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.Indicador_143 = 1;
    v.ActuChecks();
    return 1;
}

void Estado_Indicador(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.estilo = 1;
    e.marcada = v.Indicador_143;
}

int Propiedades_Centro(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    TCallbacksHost* c = CallbacksEngine();
    // The host's page is tested first, so a host without one leaves the stored coordinate and the
    // dialog state as they were.
    if (!c || !c->Hay_Properties()) return 1;
    const int modo = id == 140 ? 4 : 1;
    TPuntoCoord centro;
    // A centre that cannot be converted, for example on an empty view, leaves the previous
    // coordinate in place. The manager below receives the address of this member and not of the
    // local, so the coordinate does not vanish when the handler returns.
    if (v.Coord_Centro_Vista(centro)) v.Coord_Propiedades = centro;
    TCoordsManager* e = TCoordsManager::Prepara(&v.Coord_Propiedades, &v, false, false);
    // The host's page itself: the notice would pass only modes 0 and 1.
    c->Propiedades(e, modo);
    v.DlgStat = id == 140 ? 13 : 35;
    return 1;
}

// Only 140 depends on the view having content; 2521 keeps the state it was given.
void Estado_Propiedades_Centro(TVisor_QuorvGPS_Comun&, TComandasQuorvGPS id, TEstadoComanda& e) {
    if (id == 140) e.activa = !e.vista_vacia;
}

int Home(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (!v.Datos) return 1;
    // With a home the view centres on it at the scale the map set gives; without one the user gets
    // a message and the view does not move.
    if (TGeoCode* home = v.Datos->fleet.Get_Home()) {
        v.Dc->Centra_En_Coord_Escala(home->Posicion(), v.Datos->mapSet.Escala_PixM_Maxima(0));
        return 1;
    }
    // idioma-lineas: MovingMap 120, DuvidAZI 1
    v.Datos->MessageBox(Texto_Idioma("MovingMap", 120).c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), 0);
    return 1;
}

// ---- 3D parameters and the top map's transparency ------------------------------------------------

int Sombreado(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    if (TConfig* c = Config()) c->Shading = c->Shading.GetValor() ? 0 : 1;
    v.ActuChecks();
    v.Solicita_Repintado(nullptr);
    return 1;
}

// Serves 1306 and 1309, both usable only in 3D mode 2. Only 1306 carries the mark of the shading
// setting; 1309 has no action in the registrations below and takes just its style and availability
// from here.
void Estado_Sombreado(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, TEstadoComanda& e) {
    e.estilo = 1;
    e.activa = v.Dc->Modo_3D() == 2;
    TConfig* c = Config();
    if (id == 1306 && c) e.marcada = c->Shading.GetValor();
}

int Modo_Render(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    TConfig* c = Config();
    if (!c) return 1;
    int modo;
    // A text sets the mode directly, and an empty or null one steps to the next. Stepping from 0
    // gives 1, which becomes 2; stepping from 5 gives 6, which wraps to 0.
    if (texto && *texto) {
        modo = DString(texto).atoi();
    } else {
        // The cycle 0, 2, 3, 4, 5: mode 1 is skipped.
        modo = c->_3DRenderMode.GetValor() + 1;
        if (modo == 1) modo = 2;
        if (modo >= 6) modo = 0;
    }
    c->_3DRenderMode = modo;
    v.Solicita_Repintado(nullptr);
    return 1;
}

int Proporcion_Z(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char* texto, int) {
    TConfig* c = Config();
    // Without a text the stored proportion is kept, but the view is still repainted.
    if (c && texto && *texto) c->Z_Proportion = static_cast<float>(Datof(texto, false));
    v.Solicita_Repintado(nullptr);
    return 1;
}

void Estado_Proporcion_Z(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.visible = v.Dc->Modo_3D() == 2;
    e.estilo = 2;
    TConfig* c = Config();
    // An entry without a text is not one of the fixed values, so it keeps style 2 and no mark. The
    // text can be read without a null test because Estado_Comanda replaces null with an empty
    // string.
    if (!*e.texto || !c) return;
    e.estilo = 1;
    // Both values are compared as whole tenths, cut and not rounded, which avoids testing floats
    // for equality: 1.5 and 1.55 both give 15 and count as the same.
    const int pedida = static_cast<int>(Datof(e.texto, false) * 10);
    e.marcada = pedida == static_cast<int>(c->Z_Proportion.GetValor() * 10);
}

int Transparencia_Superior(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TMapa* m = v.Datos ? v.Datos->mapSet.GetMapaSuperior() : nullptr;
    if (!m) return 1;
    // Switches between half and full opacity; a map with any other value goes to 128 first.
    // Calcula_Transparencia has to follow the change and precede the repaint.
    m->opacidad = m->opacidad == 128 ? 255 : 128;
    Calcula_Transparencia(*m);
    v.Solicita_Repintado(nullptr);
    return 1;
}

// With a single map in the order there is nothing below the top one to show through, so at least
// two are required.
void Estado_Transparencia(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, TEstadoComanda& e) {
    e.activa = v.Datos && v.Datos->mapSet.Num_Orden() > 1;
}

}  // namespace

// Sends an arrow key to one of three targets: the keyboard cursor if it is on, else the rotation
// if that tool is configured, else page scrolling. A negative n means a standard step and other
// values scale it. It answers 0, without a repaint, if the key is not an arrow or the cursor
// cannot move.
int TVisor_QuorvGPS_Comun::Paso_Tecla(int tecla, int n) {
    IDC_QuorvGPS& dc = *Dc;
    if (Cursor_Teclas.activo) {
        if (Vista_Vacia()) return 0;
        if (!Cursor_Teclas.Mueve(dc, tecla)) return 0;
        Punto_Cursor = Cursor_Teclas.punto;
        int subindice = -1;
        TElementoGPS* e = Objeto_En_Punto(Punto_Cursor, subindice);
        // The selection follows the cursor, but only when the object changes, and not while points
        // are being edited. The subindex and the element are stored before the notice goes out, so
        // that its receivers read a matching pair.
        if (Datos && e != Datos->currentElement && !Editando_Puntos()) {
            Subindice_Seleccionado[0] = subindice;
            Datos->currentElement = e;
            Avisa_ObjetoSelecc();
        }
        // The cursor stays 10 pixels inside the view; the map scrolls under it instead.
        const TRectIG r = dc.Rect_Vista();
        TPointIG& p = Cursor_Teclas.punto;
        // Point and map shift by the same amount: with the top at 0, a cursor at y = 6 goes to 16
        // and the map scrolls 10. Each axis is tested on its own, so a cursor in a corner scrolls
        // both ways.
        if (p.y < r.top + 10) {
            p.y += 10;
            dc.Desplaza(vector2D::XY(0, 10));
        } else if (p.y > r.bottom - 10) {
            p.y -= 10;
            dc.Desplaza(vector2D::XY(0, -10));
        }
        if (p.x < r.left + 10) {
            p.x += 10;
            dc.Desplaza(vector2D::XY(10, 0));
        } else if (p.x > r.right - 10) {
            p.x -= 10;
            dc.Desplaza(vector2D::XY(-10, 0));
        }
        // The edge correction changed the point through the reference, so the copy taken before
        // the search is out of date.
        Punto_Cursor = p;
    } else if (dc.modo_configurado == HERRAMIENTA_ROTA) {
        // Horizontal turns are three times the vertical ones: the standard step is 45 sideways and
        // 15 up or down, and n = 100 gives 15.03 and 5.01.
        const double b = n < 0 ? 15.0 : n * 0.0501;
        vector2D giro;
        switch (tecla) {
            case 37:
                giro = vector2D::XY(-3 * b, 0);
                break;
            case 38:
                giro = vector2D::XY(0, -b);
                break;
            case 39:
                giro = vector2D::XY(3 * b, 0);
                break;
            case 40:
                giro = vector2D::XY(0, b);
                break;
            default:
                return 0;
        }
        dc.Rota_Vista(giro, false);
    } else {
        // A positive n becomes a fraction, n / 1200, so 120 gives 0.1; the -1 of the standard step
        // is passed on as it is.
        const float b = n < 0 ? -1.0f : n * 0.000833333f;
        switch (tecla) {
            case 37:
                dc.Pagina_Izquierda(b);
                break;
            case 38:
                dc.Pagina_Arriba(b);
                break;
            case 39:
                dc.Pagina_Derecha(b);
                break;
            case 40:
                dc.Pagina_Abajo(b);
                break;
            default:
                return 0;
        }
    }
    Solicita_Repintado(nullptr);
    return 1;
}

// Finds the scale, in projected units per pixel, at which the rectangle fits the view. A view
// without area, a missing projection or a failed conversion answers 1e-7, so a caller gets a small
// positive number and not zero.
float TVisor_QuorvGPS_Comun::Escala_Ajuste(const TRectCoord& r, IDC_QuorvGPS& dc, float m) {
    const TRectIG cliente = dc.Rect_Vista();
    if (cliente.Width() < 1 || cliente.Height() < 1 || !dc.Get_Proyeccion()) return 1e-7f;
    TRectIGd p;
    if (!dc.Rect_a_Proy(r, p)) return 1e-7f;
    double w = std::fabs(p.xmax - p.xmin), h = std::fabs(p.ymax - p.ymin);
    // A rectangle narrower than m, such as that of a single point, is widened first; otherwise its
    // width and height could bring the scale down to 0.
    if (w < m) {
        p.Inflate(static_cast<double>(m), static_cast<double>(m));
        w = std::fabs(p.xmax - p.xmin);
        h = std::fabs(p.ymax - p.ymin);
    }
    // The larger ratio wins so that both sides fit: 2000 by 500 units in 400 by 300 pixels gives 5
    // and 1.67, and the answer is 5.
    return static_cast<float>(std::max(w / cliente.Width(), h / cliente.Height()));
}

void TVisor_QuorvGPSPocket::CursorFlechas_KeyUp(int tecla, int) {
    // The -1 asks for the standard step; the second argument is not used.
    Paso_Tecla(tecla, -1);
}

// The point is written only while the cursor is on; otherwise the caller's value stays as it was.
bool TVisor_QuorvGPSPocket::Cursor_Flechas(TPointIG& p) {
    if (!Cursor_Teclas.activo) return false;
    p = Punto_Cursor;
    return true;
}

// The flag after the numbers picks the dispatch level: true installs the action on the device
// level, which the Pocket viewer tries first, and false on the common one. A null rule leaves a
// command visible and active, and a null action makes a number that only has a state.
void Instala_Comandas_Vista() {
    SetPixelACoord(Pixel_A_Cruz);
    Registra_Comandas({101, 1324}, false, Acerca, Estado_Acerca);
    Registra_Comandas({102, 1325}, false, Aleja, Estado_Aleja);
    Registra_Comandas({119, 120, 121, 122, 124}, false, Zoom_Fijo, Estado_Vista_Llena);
    Registra_Comandas({104, 105, 142}, false, Herramienta, Estado_Herramienta);
    Registra_Comandas({192}, true, Paneo_O_Rota, Estado_Herramienta);
    Registra_Comandas({106}, true, Zoom_Todo_Visible, Estado_Zoom_Todo);
    // The 3D switch's action is the 3D part's.
    Registra_Comandas({112, 269}, false, Conmuta_3D, Estado_3D);
    Registra_Comandas({130}, false, Cursor, Estado_Cursor);
    Registra_Comandas({132, 133, 134, 135}, false, Tecla, nullptr);
    Registra_Comandas({158, 159, 160, 161}, false, Teclas_Diagonal, nullptr);
    Registra_Comandas({145, 1326, 146, 1327, 1344, 1345, 1357, 1358}, false, Paso_Camara, nullptr);
    Registra_Comandas({1336, 1337}, false, Paso_Camara, Estado_Inclinacion);
    Registra_Comandas({190, 191}, true, Panorama, Estado_Panorama);
    Registra_Comandas({221}, false, Track_Up, Estado_Track_Up);
    Registra_Comandas({116}, false, Rotacion_Grados, Estado_Vista_Llena);
    Registra_Comandas({2512}, false, Vuelve_A_Posicion, Estado_Vuelve);
    Registra_Comandas({143}, true, Indicador, Estado_Indicador);
    Registra_Comandas({140, 2521}, true, Propiedades_Centro, Estado_Propiedades_Centro);
    Registra_Comandas({185}, true, Home, nullptr);
    Registra_Comandas({1306}, false, Sombreado, Estado_Sombreado);
    Registra_Comandas({1309}, false, nullptr, Estado_Sombreado);
    Registra_Comandas({1310}, false, Modo_Render, nullptr);
    Registra_Comandas({1315}, false, Proporcion_Z, Estado_Proporcion_Z);
    Registra_Comandas({335}, false, Transparencia_Superior, Estado_Transparencia);
}
