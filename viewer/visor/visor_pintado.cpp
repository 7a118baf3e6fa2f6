// Painting the map view: the map gadget lends the viewer's drawing context its surface, the viewer
// paints every layer in a fixed order and keeps the stage times of the paint.
#include <algorithm>
#include <cstdio>
#include <exception>

#include "base/monitors/procesos_lentos.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/colecciones/colecciones.h"
#include "elements/model/flags_elemento.h"
#include "elements/model/seleccion_elementos.h"
#include "elements/waypoints/balizas.h"
#include "engine/datos/datos_quorvgps.h"
#include "maps/conjunto/cjto_charts.h"
#include "settings/config/config.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"
#include "viewer/view/cielo.h"
#include "viewer/visor/colorv.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// The stage slots of Tiempos_Pintado, in the order they are stored.
enum : int { T_S, T_M, T_T, T_R, T_W, T_I, T_D, T_T2, T_M2, T_N, T_MARCA };

// The polygon mode of the polyline drawing for the timing test: 1 polygons filled, 2 outlines only.
int g_modo_poligonos = 1;
int Modo_Poligonos() {
    return g_modo_poligonos;
}
void Pon_Modo_Poligonos(int m) {
    g_modo_poligonos = m;
}

bool Vision_Nocturna_Activa() {
    return (Config() ? Config()->Vision_Nocturna.GetValor()
                     : Config_LeeInt("Windows", "Vision_Nocturna", 0)) != 0;
}

}  // namespace

// ---- the stage clock -------------------------------------------------------------------------

namespace {

// The time since the last mark goes into the stage's slot, and the mark moves on.
void Marca_Etapa(TVisor_QuorvGPSPocket& v, int etapa) {
    // The mark is a reading of the clock that RepintateI restarts, not a time of day. With the
    // mark at 12 ms and the clock at 30 ms, the stage gets 18 and the mark becomes 30.
    const int ahora = static_cast<int>(v.Cronometro_Pintado.Transcurrido_ms());
    v.Tiempos_Pintado[etapa] = ahora - v.Tiempos_Pintado[T_MARCA];
    v.Tiempos_Pintado[T_MARCA] = ahora;
}

}  // namespace

// ---- RepintateI ------------------------------------------------------------------------------

void TVisor_QuorvGPSPocket::RepintateI(IDC& destino, const TRectIG* rect, bool rapido) {
    // While a slow body runs on the worker the data it changes is not painted: the target keeps
    // what it shows, and the paint is asked for again when the operation ends.
    if (Hay_Proceso_Lento()) {
        Repintado_Tras_Lento = true;
        return;
    }
    // The clock and the mark start from zero together. A mark left from the previous paint would
    // make the first stage come out too short or negative.
    Cronometro_Pintado.Reinicia();
    Tiempos_Pintado[T_MARCA] = 0;
    // A null rect changes neither field, so a call without one does not by itself end a fixed
    // rectangle set by an earlier call.
    if (rect) {
        Dc_Pocket.Rect_Vista_Fijo = *rect;
        Dc_Pocket.Usa_Rect_Vista_Fijo = true;
    }
    // From this point the context draws on the target's surface. Both ways out of the function
    // below make the matching Swap with false, and a new return must do so too.
    Dc_Pocket.Swap(destino, true, true);
    if (!Prueba_Pintado) {
        Dc_Pocket.Texto_Estado = "";
        Pinta(rapido);
        Dc_Pocket.Fin_3D_GL();
        Dc_Pocket.Swap(destino, false, true);
        const int total = static_cast<int>(Cronometro_Pintado.Transcurrido_ms());
        // What remains after the last stage mark: mobiles, selection, hint, dragged element and
        // the closing Swap. Without Datos no stage is marked, so this slot holds the whole paint.
        Tiempos_Pintado[T_N] = total - Tiempos_Pintado[T_MARCA];
        Tiempos_Pintado[T_MARCA] = total;
        // The log line does not follow the order of the slots: i and d come before w. The second t
        // and m are T_T2 and T_M2. Ten numbers of up to 11 characters plus the text fit in the 200
        // bytes.
        if (total >= 3001) {
            const int* t = Tiempos_Pintado;
            char linea[200];
            std::snprintf(linea, sizeof linea, "SlowPaints s%d,m%d,t%d,r%d,i%d,d%d,w%d,t%d,m%d,n%d\n", t[T_S],
                          t[T_M], t[T_T], t[T_R], t[T_I], t[T_D], t[T_W], t[T_T2], t[T_M2], t[T_N]);
            RegistraComun(linea, true);
        }
        return;
    }
    // The polygon timing test: outlines only, then filled.
    Prueba_Pintado = false;
    const int modo_antes = Modo_Poligonos();
    Pon_Modo_Poligonos(2);
    double t0 = GetTickCountAdv();
    for (int i = 0; i < 100; ++i) Pinta(false);
    const double sin_poligonos = GetTickCountAdv() - t0;
    Pon_Modo_Poligonos(1);
    t0 = GetTickCountAdv();
    for (int i = 0; i < 100; ++i) Pinta(false);
    const double con_poligonos = GetTickCountAdv() - t0;
    Pon_Modo_Poligonos(modo_antes);
    DString texto = "Test lines with polygons?\r\n ";
    texto << "no polygons: t= " << sin_poligonos << "\r\n"
          << "si polygons: t= " << con_poligonos << "\r\n";
    // idioma-lineas: DuvidAZI 1
    if (Datos) Datos->MessageBox(texto.c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), 0);
    Dc_Pocket.Swap(destino, false, true);
}

// ---- Pinta (slot 68) -------------------------------------------------------------------------

void TVisor_QuorvGPSPocket::Pinta(bool rapido) {
    IDC_ZazadoROR& dc = Dc_Pocket;
    const uint32_t inicio = GetTickCountAdv();
    if (dc.Cambios_Vista) {
        // Pinta_Contenido stores the tick of the last paint it completed. When the view has
        // changed and the gap is over 3000 ms, Hora_Recentrado moves forward by the gap in whole
        // seconds: 5400 ms adds 5. After a shorter gap, the view is marked as moved if an edit is
        // under way.
        const uint32_t desde = inicio - Tick_Ultimo_Pintado.load();
        if (desde > 3000) {
            dc.Hora_Recentrado = dc.Hora_Recentrado + TDifTemps(static_cast<double>(desde / 1000));
        } else if (Estado_Edicion()) {
            dc.Marca_Vista_Movida(1);
        }
    }
    if (Modo_CPU100()) {
        uint8_t repinta = 0;
        Paso_Temporizador(repinta);
    }
    // A quick paint borrows the dragging flag. The real value is kept to be put back at the end,
    // otherwise a quick paint outside a drag would leave the context in dragging state.
    const bool arrastre = dc.Arrastrando;
    Reinicia_Consultas();
    if (rapido) dc.Arrastrando = true;
    dc.Primitivas_3D_Dibujadas = 0;
    Pintado_Hecho = true;
    Prepara_Pintado();
    Limpia_Fondo();
    if (dc.Get_Proyeccion()) {
        // In mode 2 the sky goes down first, as a background, and before the GL block is opened.
        // The other modes get theirs after the contents.
        if (dc.Modo_3D() == 2) {
            Pinta_Cielo_Visor(dc);
            if (dc.GetOpenGL()) dc.Inicia_3D_GL(-0.0f, true);
        }
        // Starts at false whatever rapido says. Pinta_Contenido and Pinta_Datos leave out their
        // extras if it has become true by the time they test it.
        dc.Pintado_Rapido = false;
        Pinta_Contenido(dc);
        if (Datos) {
            if (Estado == ESTADO_EDITA_PUNTOS) {
                TElementoGPS* sel = Datos->currentElement;
                // The selection may point to an element the viewer no longer knows. It is dropped
                // from Datos as well, before Tipo_Obj is called on it below.
                if (sel && !Elemento_Conocido(sel, 0)) sel = Datos->currentElement = nullptr;
                if (sel && sel->Tipo_Obj() == TOG_Ruta) {
                    static_cast<TRuta*>(sel)->Pinta(dc, true, Subindice_Seleccionado[0], 0, -1, true);
                } else if (sel) {
                    TTElementoGPS_Sels s;
                    // One flag or the other, never both: when the selected element is also the
                    // highlighted one, the pointer's look wins.
                    s.flags = sel == Elemento_Resaltado ? TTElementoGPS_Sels::kBajoPuntero
                                                        : TTElementoGPS_Sels::kSeleccionado;
                    s.elemento = Subindice_Seleccionado[0];
                    s.celda = Subindice_Seleccionado[1];
                    sel->Pinta_Elemento(dc, nullptr, &s);
                }
                if (Elemento_Resaltado && Elemento_Resaltado != sel) {
                    if (!Elemento_Conocido(Elemento_Resaltado, 0)) {
                        Elemento_Resaltado = nullptr;
                    } else if (Elemento_Resaltado->Tipo_Obj() == TOG_Mapa) {
                        TTElementoGPS_Sels s;
                        s.flags = TTElementoGPS_Sels::kBajoPuntero;
                        s.elemento = Subindice_Resaltado[0];
                        s.celda = Subindice_Resaltado[1];
                        Elemento_Resaltado->Pinta_Elemento(dc, nullptr, &s);
                    }
                }
            }
            if (Cruz_Seleccion && Cruz_Seleccion->activa) {
                const TRectIG r = dc.GetClientRectV();
                const int x = Cruz_Seleccion->x, y = Cruz_Seleccion->y;
                dc.SetPen(TColorIG(0x808080u), 1, 0);
                dc.Line(TPointIG(r.left, y), TPointIG(r.right, y));
                dc.Line(TPointIG(x, r.top), TPointIG(x, r.bottom));
                dc.RestorePen();
                dc.SetBrush(TColorIG(0x000000u));
                dc.SetPen(TColorIG(0x000000u), 1, 0);
                dc.Rectangle(TRectIG(x - 1, y - 1, x + 2, y + 2));
                dc.RestorePen();
                dc.RestoreBrush();
            }
            // Limpia_Fondo clears to black under night vision, so the box changes to white there.
            dc.Pinta_Caja_Zoom(dc, Vision_Nocturna_Activa() ? TColorIG(0xFFFFFFu) : TColorIG(0x0000FFu));
            // "Map tips" off shows no tap hint on the map; the hint is still built for what a tap plays.
            TConfig* cfg = Config();
            const bool pistas = !cfg || cfg->Ver_Hints_Mapa.GetValor();
            if (pistas && !Texto_Pista.IsEmpty() && !dc.pulsado && Estado == ESTADO_NORMAL) Pinta_Texto_Pista(dc);
            if (Elemento_Arrastrado && !Elemento_Conocido(Elemento_Arrastrado, 0))
                Elemento_Arrastrado = nullptr;
            // The 3D block is closed before the dragged element is drawn at Pos_Arrastre, which
            // MouseMove keeps up to date. The element's own coordinates change in MouseUp, so
            // until then this is just a picture following the pointer.
            dc.Fin_3D_GL();
            if (Elemento_Arrastrado)
                Elemento_Arrastrado->Pinta_Drag(dc, Pos_Arrastre, Subindice_Arrastrado, 1);
        }
        if (dc.Modo_3D() != 2) Pinta_Cielo_Visor(dc);
    }
    Duracion_Pintado_Total = static_cast<int32_t>(GetTickCountAdv() - inicio);
    Fin_Pintado(dc);
    if (rapido) dc.Arrastrando = arrastre;
    dc.Redibujo_Total = false;
    if (Presupuesto_Agotado()) Activa_CPU100();
}

void TVisor_QuorvGPSPocket::Prepara_Pintado() {
    IDC_ZazadoROR& dc = Dc_Pocket;
    // The order matters: following the mobile and recentring can change the camera, and the
    // matrices and then the visible zone are worked out from the result.
    Sigue_Movil_Actual();
    Recenter_CamaraExaclava();
    dc.Actualiza_Matrices();
    // The planes the matrices were built with. If the steps below move them noticeably in mode 2,
    // the matrices are built again: near going from 2.0 to 2.05 is ignored, 2.0 to 2.2 is not.
    const float cerca = dc.Plano_Cercano, lejos = dc.Plano_Lejano;
    dc.Calcula_Zona_Visible();
    dc.Actualiza_Rect_Cliente();
    // No elevation model is loaded into the view yet, so the visible zone needs no height limits.
    if (dc.Modo_3D() == 2 &&
        (std::abs(dc.Plano_Cercano - cerca) > 0.1f || std::abs(dc.Plano_Lejano - lejos) > 1.0f))
        dc.Actualiza_Matrices();
}

void TVisor_QuorvGPSPocket::Limpia_Fondo() {
    const uint32_t c = static_cast<uint32_t>(Config_LeeInt("Colores", "Color_Fondo_Mapa_tn", 0xffffff));
    // The mask keeps the low 24 bits, so a stored -1 becomes 0xffffff. Night vision ignores the
    // setting.
    Dc_Pocket.Clear(Vision_Nocturna_Activa() ? TColorIG(0x000000u) : TColorIG(c & 0xffffffu));
}

void TVisor_QuorvGPSPocket::Pinta_Cielo_Visor(IDC_QuorvGPS& dc) {
    if (dc.Modo_3D() != 0) Pinta_Cielo(Cielo, dc);
}

void TVisor_QuorvGPSPocket::Pinta_Contenido(IDC_QuorvGPS& dc) {
    try {
        const uint32_t inicio = GetTickCountAdv();
        dc.Servidor_Alturas = this;
        if (Datos) Pinta_Datos(dc);
        TPointIG p;
        // MouseDown fills this coordinate in ESTADO_ELIGE_PUNTO. p has a usable value only when
        // the projection succeeds, hence the order of the tests.
        if (Coord_Elegida.Rellenado() && dc.Coord_a_Pixel(Coord_Elegida, p)) {
            dc.SetPen(TColorIG(0x8080FFu), 2, 0);
            dc.Cruz(p, 10);
            dc.RestorePen();
        }
        // Tested after the layers, since Pinta sets both flags before them. The mobiles go over
        // maps and tracks, and are hidden while a point is being picked.
        if (!dc.Pintado_Rapido && Pintado_Hecho) {
            if (Datos && Estado != ESTADO_ELIGE_PUNTO) Datos->fleet.Pinta_Moviles(dc);
            Pinta_Estado_Envio(dc);
        }
        const uint32_t fin = GetTickCountAdv();
        Duracion_Pintado = static_cast<int32_t>(fin - inicio);
        Tick_Ultimo_Pintado = fin;
    } catch (...) {
        // An exception in a layer ends the contents but not the paint: Pinta goes on to restore
        // its flags. The duration and the last paint tick keep their previous values.
        RegistraComun("catch(...) en TVisor_QuorvGPSPocket::Pinta_Contenido", true);
    }
}

void TVisor_QuorvGPSPocket::Pinta_Datos(IDC_QuorvGPS& dc) {
    TDatos_QuorvGPS& hub = *Datos;
    dc.Antialias = Config_LeeBool("Mapa", "AntiAliasing", true);
    // The first stage takes everything since the clock started: the Swap, the preparation, the
    // background and, in mode 2, the sky.
    Marca_Etapa(*this, T_S);
    TOpcionesPintaMapas opciones;
    hub.mapSet.Pinta_Mapas(dc, opciones, nullptr);
    Marca_Etapa(*this, T_M);
    TDatosMovilMovingMap* movil = hub.fleet.Movil_Actual();
    // With the moving map active and this animation mode, the loop starts at 1 and the first track
    // is not drawn.
    const bool sin_primero = hub.fleet.Moving_Map_Activo() && Config_LeeInt("Play", "Modo_Animacion", 0) == 1;
    for (int i = sin_primero ? 1 : 0; i < hub.tracks.Num_Vuelos(); ++i) {
        TVolGPS* t = hub.tracks.Vuelo(i);
        if (!t) continue;
        TParamsPintaTrack p;
        p.guarda_pantalla = 1;
        if (Estado == ESTADO_EDITA_PUNTOS && hub.currentElement == t) {
            p.marcas = 1;
            p.seleccionado = Subindice_Seleccionado[0];
        }
        if (movil && movil->route == t) p.modo = 1;
        t->Pinta(dc, p);
    }
    Marca_Etapa(*this, T_T);
    for (int i = 0; i < hub.routes.rutas.Num_Elem(); ++i) {
        if (!hub.routes.rutas.Hay_Elem(i)) continue;
        TRuta* r = hub.routes.rutas.Elem(i);
        TTElementoGPS_Sels s;
        // While points are being edited, Pinta draws the selected route once more on top of the
        // layers, with its selected point.
        if (r == hub.currentElement) s.flags = TTElementoGPS_Sels::kSeleccionado;
        r->Pinta_Elemento(dc, nullptr, &s);
    }
    Marca_Etapa(*this, T_R);
    hub.poiFiles.Pinta_POIs(dc);
    Marca_Etapa(*this, T_I);
    if (TListaGeoCodes* destinos = hub.fleet.Get_Lista_Destinos(0)) destinos->Pinta(dc);
    Marca_Etapa(*this, T_D);
    // Each file paints its own waypoints, with the selected one and the one under the pointer.
    const auto* seleccionada = dynamic_cast<const TBaliza*>(hub.currentElement);
    // The casts give null for no element or one of another kind, and then no waypoint is singled
    // out.
    const auto* resaltada = dynamic_cast<const TBaliza*>(Elemento_Resaltado);
    for (int i = 0; i < hub.waypointFiles.Num_Ficheros(); ++i)
        if (TBalizas* f = hub.waypointFiles.Fichero(i)) f->Pinta_Balizas(dc, false, seleccionada, resaltada);
    Marca_Etapa(*this, T_W);
    // Nothing is painted between these two marks, so T_T2 stays near 0 ms. The outlines and
    // notices count in T_M2.
    Marca_Etapa(*this, T_T2);
    // The catalogued maps' outlines: left out of a quick paint, as they cost a walk of the catalogue.
    if (!dc.Pintado_Rapido) hub.Pinta_Marcos_Mapas(dc);
    hub.mapSet.Pinta_Avisos(dc);
    Marca_Etapa(*this, T_M2);
}

void TVisor_QuorvGPSPocket::Pinta_Estado_Envio(IDC_QuorvGPS& dc) {
    if (!Datos) return;
    const TRectIG r = dc.GetClientRectV();
    Datos->fleet.Pinta_Estado_Envio(dc, r.right - 36, r.top);
}

void TVisor_QuorvGPSPocket::Pinta_Texto_Pista(IDC_QuorvGPS& dc) {
    TPointIG p;
    if (dc.Modo_3D() == 2 || !dc.Coord_a_Pixel(Coord_Texto_Pista, p)) return;
    const DString fuente = Config_LeeString("Balizas", "Fuente", "Tahoma");
    dc.SetFont(fuente.c_str(), 14, 0, 0, 0, 400, false, false, 0);
    dc.SetBkMode(1);
    dc.SetTextColor(TColorIG(0x000000u));
    TRectIG caja(p.x, p.y, p.x + 200, p.y + 200);
    dc.DrawTextA(Texto_Pista.c_str(), caja, 0x400, 65001);
    // Fill, frame and text share one box. From (100, 50, 180, 66) the fill takes (98, 49, 182,
    // 67), the frame (97, 48, 183, 68), and the last step returns to the starting box. The text is
    // written after the fill, which would otherwise cover it.
    caja.left -= 2;
    caja.top -= 1;
    caja.right += 2;
    caja.bottom += 1;
    dc.SetBrush(TColorIG(0x00FFFFu));
    dc.RectangleA(caja, 176);
    caja.left -= 1;
    caja.top -= 1;
    caja.right += 1;
    caja.bottom += 1;
    dc.SetPen(TColorIG(0x000AD2D2u), 1, 0);
    dc.Rectangle_Arrodonit_Vacio(caja, 5);
    caja.left += 3;
    caja.top += 2;
    caja.right -= 3;
    caja.bottom -= 2;
    dc.DrawTextA(Texto_Pista.c_str(), caja, 16, 65001);
    dc.RestoreAll();
}

void TVisor_QuorvGPSPocket::Fin_Pintado(IDC_QuorvGPS& dc) {
    // Without Datos, Pinta does not close the 3D block it opened, so this does. With Datos it is a
    // repeated call, and RepintateI makes another, so Fin_3D_GL has to accept having nothing open.
    if (dc.Modo_3D() == 2) dc.Fin_3D_GL();
}

// ---- colouring tracks by a field value -------------------------------------------------------

void TColorv::Aplica_Gradiente() {
    if (tipo_gradiente == 1)
        Pon_Rojo_Verde();
    else if (tipo_gradiente == 2)
        Pon_Azul_Rojo();
    else
        Pon_Gradiente_Defecto();
    // Reads minimo and maximo, so both must be set before this method is called.
    Define_Rango(minimo, maximo);
}

namespace {

IColorVariable* Escala_Colorv(const TVolGPS&, int campo) {
    TVisor_QuorvGPSPocket* v = Visor_Actual();
    // Null means no scale: no viewer, no track with values, or a field other than the one the
    // scale was built for. The object returned still belongs to the viewer.
    if (!v || !v->Colorv || !v->Colorv->valido || v->Colorv->campo != campo) return nullptr;
    return v->Colorv.get();
}

}  // namespace

void TVisor_QuorvGPS_Comun::Actualiza_Colorv() {
    TColorv& c = *Colorv;
    c.campo = Config_LeeInt("Campos", "Colorear", -1);
    // This way out leaves valido and the tracks untouched, but campo is already -1, so
    // Escala_Colorv refuses any other field.
    if (c.campo == -1 && Config_LeeInt("Tracks", "TrackLegMode", 0) < 2) return;
    c.valido = false;
    if (Datos && Datos->tracks.Num_Vuelos() > 0) {
        for (int i = 0; i < Datos->tracks.Num_Vuelos(); ++i) {
            TVolGPS* t = Datos->tracks.Vuelo(i);
            double lo = 0, hi = 0;
            if (!t || !t->Retorna_Extremos_Campo(c.campo, lo, hi, false, -1, -1)) continue;
            // The first track with values sets the range and the others widen it: 12 to 48 and 5
            // to 30 give 5 to 48. Starting from zeros instead would pull 0 into a range such as
            // 300 to 450.
            if (!c.valido) {
                c.minimo = lo;
                c.maximo = hi;
                c.valido = true;
            } else {
                c.minimo = std::min(c.minimo, lo);
                c.maximo = std::max(c.maximo, hi);
            }
        }
    }
    c.tipo_gradiente = (c.campo == 10 || c.campo == 31 || c.campo == 60) ? 1 : c.campo == 33 ? 2 : 0;
    c.Aplica_Gradiente();
    Set_Escala_Color_Track(Escala_Colorv);
    if (!Datos) return;
    // The tracks are flagged last, once range, gradient and scale function are in place, so that a
    // recalculation finds the new colours.
    for (int i = 0; i < Datos->tracks.Num_Vuelos(); ++i)
        if (TVolGPS* t = Datos->tracks.Vuelo(i)) t->Recalcular = true;
}
