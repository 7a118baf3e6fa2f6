// The radars along the followed route and the speed gadget beside the map. While the current mobile
// follows a route, the route's six position caches keep the next speed camera (slot 0) and the
// next POI of each category of "TiempoReal"/"DistToNext_Poi_Types" (slots 1 to 5) with its distance
// along the route; the gadget compares the speed with the road's limit and the next camera's, beeps
// through the sound hook when it is over them, and paints a vertical bar.
#pragma once
#include <cstdint>

#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"

class IDC;
class TDatos_QuorvGPS;
class TDatosMovilMovingMap;
struct TCachePosicion;

// A camera or POI found behind the mobile by more than this is searched again.
constexpr float kRadarDetras = 100.0f;
// How far from the route a camera or POI may stand.
constexpr float kRadarDistanciaRuta = 30.0f;
// The map-window state in which the gadget never shows.
constexpr int kEstadoVentanaSinGadget = 20;

class TSpeedGadgetKVX {
  public:
    // Paints the bar into the rectangle; nothing below a speed of 10.
    void Pinta(IDC& dc, const TRectIG& r);
    // The speed warning: one list of "blip1.wav" (application-data folder) as alarms, one per
    // (excess + 5) / 10 km/h, at most 5. Mode 2: a limit ahead, strictly between -500 and 2000 m,
    // below the speed; the reference is the larger of it and the road's limit, at most every
    // distance x 5 ms. Mode 1: over the road's limit, at most every 30 s. A change of mode forgets
    // the last beep. 'ahora' is the millisecond tick.
    void Aviso_Velocidad(uint32_t ahora);
    // The screen row of a speed with the scale of the last paint.
    int Fila(int v) const { return static_cast<int>(Factor * v + Desplazamiento); }

    int Velocidad = 0;
    int Velocidad_Limite = 0;
    int Limite_Radar = 0;
    DString Texto_Radar;
    int Distancia_Radar = -1;  // metres; negative while no camera lies ahead
    double Factor = 1.0;
    double Desplazamiento = 0;
    int Modo_Aviso = 0;
    uint32_t Tick_Aviso = 0;
};

// The viewer's share of the route radars: the hub is not owned.
class TRadaresRuta {
  public:
    explicit TRadaresRuta(TDatos_QuorvGPS* datos) : Datos(datos) {}

    // Refreshes the radar slots of the route the current mobile follows.
    void Calcula_Radares_Ruta();
    // Refreshes the slots and the gadget's camera from the camera slot: the distance along the
    // route to the next camera (with its text in the user's unit) and that camera's speed limit
    // (its waypoint's limit, in the user's unit). The mobile's fields 351 and 352 are its next
    // manoeuvre's, not the camera's.
    void Actualiza_Camara();
    // The camera as above, then the current mobile's speed (field 21) and the road's limit (99);
    // then lets the speed warning beep.
    void Actualiza_Gadget_Velocidad();
    // Whether the main program shows the bar; refreshes the gadget unless neither the gadget nor
    // any POI category is wanted. estado_ventana is the viewer's map-window state.
    bool SpeedRadarBar_Visible(int estado_ventana);

    TDatos_QuorvGPS* Datos;
    TSpeedGadgetKVX Gadget_Velocidad;

  private:
    // The slot's nearest qualifying waypoint ahead; false when none.
    bool Busca_Siguiente(TDatosMovilMovingMap& movil, int slot, int desde, int hasta, TCachePosicion& c);
};
