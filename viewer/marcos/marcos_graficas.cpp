/*
 * Draws the profile graph of a track or route into a cached bitmap, copies that to the screen and
 * marks the mobile's position on top. Repinta first calls Recalcula_Ruta_Grafica, where the track
 * and route frames choose their element and report a change; the bitmap is rendered again only
 * when needed. When zoomed in, Calcula_Zooms_Vista picks the stretch around the mobile, and
 * After_Paint moves it once the marker nears an edge. Elemento is not owned, so Activado and
 * HayRuta check that the data still knows it.
 */
#include "viewer/marcos/marcos_graficas.h"

#include <algorithm>
#include <cmath>

#include "engine/datos/datos_quorvgps.h"
#include "comms/gps/evento_ventana.h"
#include "engine/movil/movil_moving_map.h"
#include "graphics/dc/idc.h"
#include "platform/clock.h"
#include "platform/draw/objetos.h"
#include "tracks/ruta.h"
#include "tracks/track_ruta_base.h"
#include "tracks/vol_gps.h"

namespace {

constexpr int kCopiaFuente = 0xCC0020;        // source copy
constexpr double kReconstruccionTrack = 9.0;  // seconds between rebuilds of a growing track

}  // namespace

TFrameGraficasInferior::TFrameGraficasInferior()
    : Color_Fondo(TColoresIG::F_White()),
      Color_Ejes(0x00ff0000u),
      Color_Rejilla(0x00ff0000u),
      Color_Relleno(0x00ff0000u),
      Color_Texto(0x00ff0000u),
      Color_Curva(0x00ff0000u) {}

TFrameGraficasInferior::~TFrameGraficasInferior() = default;

TDatosMovilMovingMap* TFrameGraficasInferior::Movil() const {
    TDatosMovilMovingMap* m = Datos ? Datos->fleet.Movil_Actual() : nullptr;
    // A mobile without a position counts as none, so callers need only test for null.
    return m && m->hasPosition ? m : nullptr;
}

float TFrameGraficasInferior::Distancia_Movil() const {
    TDatosMovilMovingMap* m = Movil();
    // The negative value means no position, and After_Paint draws no marker for it.
    return m ? m->routeDistance : -1.0f;
}

void TFrameGraficasInferior::Nueva_Grafica(TTrackRutaBase* e) {
    Elemento = e;
    Grafica.reset();
    Longitud_Total = 0;
    if (!e) return;
    // The length is the distance at the last vertex, or 0 for an element without vertices.
    Longitud_Total = e->Num_Vertices() > 0 ? e->Distancia_Vertice(e->Num_Vertices() - 1) : 0;
    Grafica = std::make_unique<TGraficaPerfil>(e);
}

void TFrameGraficasInferior::Repinta(IDC& dc, const TRectIG& r, bool, float factor) {
    Rect_Pantalla = r;
    Factor_Letra = factor;
    Rect_Bitmap = TRectIG(0, 0, r.right - r.left, r.bottom - r.top);
    // The recalculation stands first so that it runs even when a change is already pending; it
    // also refreshes the element and the position.
    bool cambiado = Recalcula_Ruta_Grafica() || Pendiente;
    if (!Elemento || !Grafica) return;
    // A rendering that took d ms is not repeated within 5 d ms.
    if (Tick_Pintado && cambiado &&
        plat::Tick_Ms() < Tick_Pintado + 5u * static_cast<uint32_t>(std::max(0, Duracion_Pintado))) {
        // After a rendering of 40 ms, changes within the next 200 ms show the old picture.
        // Pendiente carries the change over to a later repaint.
        cambiado = false;
        Pendiente = true;
    }
    // A missing bitmap or one of another height is rendered even within the waiting time.
    if (Bitmap.AHeight() != Rect_Bitmap.bottom || cambiado || !Bitmap.GetBits()) Pinta_Grafica_Bitmap();
    const TRectIG fuente(0, 0, Bitmap.Width(), Bitmap.AHeight());
    if (!Bitmap.GetBits() || !dc.StretchDIBits(Rect_Pantalla, fuente, Bitmap, kCopiaFuente)) {
        // A red diagonal stands in for the graph when there is no picture or the copy fails.
        dc.SetPen(TColoresIG::F_LtRed(), 1, plat::PS_SOLID);
        dc.Line(TPointIG(r.left, r.top), TPointIG(r.right, r.bottom));
    }
    // The marker goes on the screen and not into the bitmap, so it can move without a new
    // rendering.
    After_Paint(dc);
}

void TFrameGraficasInferior::Pinta_Grafica_Bitmap() {
    if (!Grafica) return;
    const uint32_t t0 = plat::Tick_Ms();
    const int w = std::max(1, Rect_Bitmap.right - Rect_Bitmap.left);
    const int h = std::max(1, Rect_Bitmap.bottom - Rect_Bitmap.top);
    // On failure Pendiente keeps its value, so a postponed change is tried again.
    if (!Bitmap.Crea(w, h)) return;
    Pendiente = false;
    IDCgraficas& dc = Grafica->IDC_Grafica;
    dc.BeginPaint(Bitmap);
    dc.SetBrush(Color_Fondo);
    dc.SetPen(Color_Fondo, 1, plat::PS_SOLID);
    dc.SetBkColor(Color_Fondo);
    dc.Rectangle(TRectIG(0, 0, w, h));
    dc.SetFont("Arial", static_cast<int>(Factor_Letra * 11), 0, 0, 0, 400, false, false, 0);
    dc.Ancho = w;
    dc.Alto = h;
    // The window must be chosen before the graph is painted, as the graph takes it from its
    // Ventana pointer.
    Calcula_Zooms_Vista();
    TPointIG fin;
    Grafica->Pinta(fin, Color_Texto, Color_Ejes, Color_Rejilla, Color_Relleno, Color_Fondo, Color_Curva);
    const uint32_t ahora = plat::Tick_Ms();
    Duracion_Pintado = static_cast<int>(ahora - t0);
    Tick_Pintado = ahora;
    dc.EndPaint();
}

void TFrameGraficasInferior::Calcula_Zooms_Vista() {
    if (!Grafica || !Elemento) return;
    if (Zoom <= 1.5f) {
        Grafica->Ventana = nullptr;
        // With the whole element in view both ends count as reached, so Verifica_Topes never asks
        // for a move.
        En_Tope_Izq = En_Tope_Der = true;
        return;
    }
    const float d = Distancia_Movil();
    // With no positioned mobile the window is centred on distance 10000.
    const double p = Movil() ? d : 10000.0;
    Posicion_Actual = static_cast<float>(p);
    const double mitad = (Longitud_Total * 0.5) / Zoom;
    double inicio = p - mitad, fin = p + mitad;
    En_Tope_Izq = En_Tope_Der = false;
    // A window past either end is shifted, not cut, to keep its width. With a length of 20000 and
    // zoom 2 the half width is 5000: at position 3000, -2000 to 8000 becomes 0 to 10000, and at
    // 18000, 13000 to 23000 becomes 10000 to 20000.
    if (inicio < 0) {
        fin -= inicio;
        inicio = 0;
        En_Tope_Izq = true;
    }
    if (fin > Longitud_Total) {
        const double e = std::trunc(fin - Longitud_Total);
        inicio -= e;
        fin -= e;
        En_Tope_Der = true;
    }
    const int a = Elemento->Vertice_En_Distancia(inicio), b = Elemento->Vertice_En_Distancia(fin);
    TTempsUTC ta, tb;
    // The limits become times, because the graph's window is given in seconds since 1970. A
    // negative vertex index is replaced by the first vertex.
    Elemento->Tiempo_UTC_Vertice(ta, std::max(0, a));
    Elemento->Tiempo_UTC_Vertice(tb, std::max(0, b));
    Ventana_X[0] = ta.Segundos1970();
    Ventana_X[1] = tb.Segundos1970();
    // The graph is given the address of a member array, which later calls overwrite in place.
    Grafica->Ventana = Ventana_X;
}

void TFrameGraficasInferior::After_Paint(IDC& dc) {
    if (Posicion_Actual < 0 || !Grafica) return;
    TDatosMovilMovingMap* m = Movil();
    if (!m) return;
    const float c = Grafica->Columna_De_X(Posicion_Actual);
    Pinta_Movil(dc, Rect_Pantalla, Posicion_Actual, m);
    // The window follows the position: the new picture shows at the next repaint, which the
    // graph-update message asks of the main window (once, however many frames follow).
    if (!Verifica_Topes(static_cast<int>(c), Rect_Pantalla)) return;
    Pinta_Grafica_Bitmap();
    if (Datos && Datos->eventPoster) Datos->eventPoster->PostEventoSinRepetir(kMensajeActuGraficas, 0, 0);
}

void TFrameGraficasInferior::Pinta_Movil(IDC& dc, const TRectIG& r, float posicion,
                                         TDatosMovilMovingMap* movil) {
    if (!Grafica) return;
    // No marker is drawn when the graph shows the mobile's own track log.
    if (movil && Elemento && static_cast<TTrackRutaBase*>(movil->trackLog) == Elemento) return;
    const int c = r.left + static_cast<int>(Grafica->Columna_De_X(posicion));
    const TColorIG blanco = TColoresIG::F_White(), rojo = TColoresIG::F_LtRed();
    for (int k = 0; k < 2; ++k) {
        dc.SetPen(k == 0 ? blanco : rojo, k == 0 ? 4 : 2, plat::PS_SOLID);
        dc.Line(TPointIG(c, r.top), TPointIG(c, r.bottom));
    }
    if (movil) {
        const TPuntVol ultimo = movil->UltimoV();
        // A short bar at the height of the last fix's altitude crosses the vertical line.
        const int h = r.top + static_cast<int>(Grafica->Fila_De_Y(ultimo.coord.altura));
        for (int k = 0; k < 2; ++k) {
            dc.SetPen(k == 0 ? blanco : rojo, k == 0 ? 4 : 2, plat::PS_SOLID);
            dc.Line(TPointIG(c - 5, h), TPointIG(c + 5, h));
        }
    }
    dc.SetPen(Color_Fondo, 1, plat::PS_SOLID);
    dc.SetTextColor(Color_Texto);
}

bool TFrameGraficasInferior::Verifica_Topes(int x, const TRectIG& r) const {
    const int w = r.right - r.left;
    // In a frame 400 wide the window should move when x is below 100 or above 300. An end already
    // reached is left out, since the window cannot go further that way and would be rendered again
    // at every repaint.
    return (x < w / 4 && !En_Tope_Izq) || (x > w - w / 4 && !En_Tope_Der);
}

bool TFrameGraficasInferior::ZoomDins() {
    // The limit is tested before doubling, so from 1 the steps are 2, 4, 8 and 16, and 16 is the
    // last.
    if (Zoom >= 10) return false;
    Zoom *= 2;
    Pinta_Grafica_Bitmap();
    return true;
}

bool TFrameGraficasInferior::ZoomFora() {
    if (Zoom <= 1.3f) return false;
    Zoom /= 2;
    // Small factors snap to exactly 1, which shows the whole element.
    if (Zoom < 1.5f) Zoom = 1.0f;
    Pinta_Grafica_Bitmap();
    return true;
}

bool TFrameGraficasInferior::Activado() {
    if (!Elemento) Recalcula_Ruta_Grafica();
    // The element is looked up before Tiene_Alturas is called on it, since it may have been
    // removed from the data since the last repaint.
    if (Elemento && Datos && !Datos->Es_Elemento_Conocido(Elemento)) Nueva_Grafica(nullptr);
    return Elemento && Elemento->Tiene_Alturas();
}

bool TFrameGraficasInferior::HayRuta() {
    // Unlike Activado, this chooses the element anew each time and does not ask for altitudes.
    Recalcula_Ruta_Grafica();
    if (Elemento && Datos && !Datos->Es_Elemento_Conocido(Elemento)) Nueva_Grafica(nullptr);
    return Elemento != nullptr;
}

// ---- the track frame -------------------------------------------------------------------------------

bool TFrameGraficasInferior_Track::Recalcula_Ruta_Grafica() {
    TDatosMovilMovingMap* m = Movil();
    Posicion_Actual = Distancia_Movil();
    // The fixed track comes first, then the mobile's own log, then the first stored track.
    TTrackRutaBase* track = Track_Fijo;
    if (!track && m) track = m->trackLog;
    if (!track && Datos) track = Datos->tracks.Vuelo(0);
    TTempsUTC ahora;
    ahora.Set_Ahora();
    if (track == Elemento) {
        if (!Elemento) {
            Grafica.reset();
            return false;
        }
        const int n = Elemento->Num_Vertices();
        // A growing track is drawn again only when its vertex count has changed and more than 9
        // seconds have passed. The graph object is kept; only the length and the counters are
        // updated.
        if (n != Puntos_Track && (ahora - Hora_Reconstruccion).segundos > kReconstruccionTrack) {
            Puntos_Track = n;
            Hora_Reconstruccion = ahora;
            Longitud_Total = n > 0 ? Elemento->Distancia_Vertice(n - 1) : 0;
            return true;
        }
        return false;
    }
    Nueva_Grafica(track);
    // The count and the time are noted so that the waiting period starts with the new graph.
    if (track) Puntos_Track = track->Num_Vertices();
    Hora_Reconstruccion = ahora;
    return true;
}

// ---- the route frame -------------------------------------------------------------------------------

bool TFrameGraficasInferior_Ruta::Recalcula_Ruta_Grafica() {
    const bool r = Recalcula_Ruta_Prev();
    if (Grafica) Posicion_Actual = Distancia_Movil();
    return r;
}

bool TFrameGraficasInferior_Ruta::Recalcula_Ruta_Prev() {
    TDatosMovilMovingMap* m = Movil();
    TTrackRutaBase* ruta = nullptr;
    bool hay = false;
    if (m) {
        ruta = m->route;
        // A positioned mobile decides even when it has no route: the graph is then cleared, and
        // the first stored route is not used in its place.
        hay = true;
    } else if (Datos && Datos->routes.rutas.Num_Elem() > 0) {
        ruta = Datos->routes.rutas.Elem(0);
        hay = true;
    }
    if (hay && ruta) {
        // A route edited in place keeps its address, so a changed vertex count, say 12 to 13,
        // clears Elemento and forces a new graph below.
        if (ruta == Elemento && ruta->Num_Vertices() != Puntos_Ruta) Elemento = nullptr;
        if (ruta != Elemento) {
            Nueva_Grafica(ruta);
            Puntos_Ruta = ruta->Num_Vertices();
            return true;
        }
        return false;
    }
    if (ruta && ruta == Elemento) return false;
    Nueva_Grafica(nullptr);
    // Clearing reports no change, but Repinta stops anyway because there is no element to draw.
    return false;
}
