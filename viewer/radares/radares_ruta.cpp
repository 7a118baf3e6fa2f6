/*
 * Finds what stands ahead along the followed route and turns the camera result into what the speed
 * gadget shows and sounds. A refresh runs in one direction: the POI files are matched against the
 * rest of the route, the winners go into the route's position caches, and slot 0 then supplies the
 * gadget's camera limit and distance. The mobile's speed and road limit are read after that, and
 * the warning is judged last because it needs all of these values. Painting is separate: it uses
 * the gadget's stored values and sets the scale that converts speeds to rows.
 */
#include "viewer/radares/radares_ruta.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "base/dates/temps.h"
#include "elements/campos/val_campo.h"
#include "elements/capas/capa_polilineas.h"
#include "elements/colecciones/colecciones.h"
#include "elements/model/bloqueo_elemento.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/movil/movil_moving_map.h"
#include "graphics/colors/color_ig.h"
#include "graphics/dc/idc.h"
#include "settings/config/config.h"
#include "settings/units/unidades.h"
#include "tracks/camino_onroad.h"
#include "tracks/track_ruta_base.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Whether a POI file serves a slot: speed-camera files slot 0, a file of the category named by
// list entry i slot i.
bool Sirve_Slot(const TBalizasPOIs& f, int slot, const DString& categoria) {
    if (slot == 0) return f.radar;
    // A camera file never serves a category slot, even if its layer bears that name, and an empty
    // list entry matches nothing.
    if (f.radar || !f.capa || categoria.IsEmpty()) return false;
    return f.capa->Nombre_Mostrado().Strcmpi(categoria.c_str()) == 0 ||
           f.capa->nombre_raw.Strcmpi(categoria.c_str()) == 0;
}

// The waypoint field of a speed limit.
constexpr TEnumCampo kCampoLimiteBaliza = 728;
// The guidance field whose short-distance form the camera's distance text takes.
constexpr TEnumCampo kCampoDistanciaGuia = 351;

// Zero stands for a missing, non-finite or huge value, which callers treat as "no limit". Decimals
// are cut, so 49.9 gives 49.
int Entero_Campo(TElementoGPS& m, int campo, DString* texto = nullptr) {
    TValCampo v;
    TParamsRetValCampo p;
    if (!m.Retorna_Val_Campo_Global2(campo, v, p)) return 0;
    if (texto) *texto = v.texto;
    if (!std::isfinite(v.valor) || std::fabs(v.valor) > 1e9) return 0;
    return static_cast<int>(v.valor);
}

}  // namespace

// ---- the route radars ----------------------------------------------------------------------------

bool TRadaresRuta::Busca_Siguiente(TDatosMovilMovingMap& movil, int slot, int desde, int hasta,
                                   TCachePosicion& c) {
    // The caller has already checked the route and holds its lock.
    TTrackRutaBase* ruta = movil.route;
    TRectCoord rect;
    rect.Vacia();
    if (!ruta->Incre_Extremos_Rango(rect, desde, hasta) || !rect.valido) return false;
    // A straight route has a rectangle without width: it must reach what stands beside the route.
    rect.Amplia_Margen(kRadarDistanciaRuta);
    const DString categoria = slot > 0 ? Config()->DistToNext_Poi_Types.Elemento(slot - 1) : DString();
    const float actual = movil.routeDistance;
    TBaliza* mejor = nullptr;
    float distancia_mejor = 0;
    TVecBalizasPOIs& pois = Datos->poiFiles;
    for (int i = 0; i < pois.Num_Ficheros(); ++i) {
        TBalizasPOIs* f = pois.POI(i);
        if (!f || !Sirve_Slot(*f, slot, categoria)) continue;
        for (int k = 0; k < f->Num_Balizas(); ++k) {
            TBaliza* b = f->GetBaliza(k);
            if (!b || !rect.Contains(b->coord)) continue;
            // The search starts from the mobile's own index. It yields the distance along the
            // route in q and the road's heading in rumbo.
            float p = movil.routeIndex, q = -1.0f, rumbo = -1.0f;
            uint8_t encontrado = 0;
            TPuntoCoord cercano;
            cercano.Vacia();
            // A marker of its own: the moving map's skipped marker is not the radars' to clear.
            std::atomic<bool> marca{false};
            ruta->Localiza_Posicion(p, q, b->coord, encontrado, cercano, 0, false, rumbo, 2,
                                    4 * kRadarDistanciaRuta, 0, &marca);
            // Written as a negated comparison so that a NaN distance is refused too. With the
            // mobile at 1000 m, a hit at 1001 m is dropped and one at 1003 m stays.
            if (!encontrado || !(q > actual + 2.0f)) continue;
            if (!(TPuntoCoord::Distancia(b->coord, cercano, 1) < kRadarDistanciaRuta)) continue;
            const float propio = b->Direccion_Radianes();
            // A negative angle means no direction, and then the filter does not apply. Otherwise
            // the two must differ by less than 90 degrees: on a road heading north, 80 passes and
            // 90 does not.
            if (propio > -0.5f && rumbo > -0.5f && !(std::fabs(Diferencia_Angulos(propio, rumbo)) < kPi / 2))
                continue;
            // On equal distances the first one found stays.
            if (!mejor || q < distancia_mejor) {
                mejor = b;
                distancia_mejor = q;
            }
        }
    }
    if (!mejor) return false;
    c.estado = 1;
    c.elemento = mejor;
    c.distancia = distancia_mejor;
    // This writes to the waypoint in the POI collection itself, not to a copy.
    if (mejor->Velocidad_Pasos() == 0) mejor->Set_Velocidad_Pasos(5);
    return true;
}

void TRadaresRuta::Calcula_Radares_Ruta() {
    if (!Datos || !Config()) return;
    TDatosMovilMovingMap* movil = Datos->fleet.Movil_Actual();
    if (!movil || !movil->route) return;
    TTrackRutaBase* ruta = movil->route;
    TCachePosicion* caches = ruta->Get_Cache_Posicion(true);
    if (!caches) return;
    // Started before the lock is taken, so time spent waiting for it counts in the logged figure.
    TCronometro reloj;
    // Read as the route following reads it: the real-time thread may be placing the mobile on it.
    TThreadBlockElem bloqueo(ruta, false, "Radares:Calcula");
    // The range is counted in points of the on-road path when the route has one, otherwise in
    // route vertices.
    const int hasta =
        ruta->Tiene_Camino() && ruta->Get_Camino() ? ruta->Get_Camino()->Num() : ruta->Num_Vertices();
    const int desde = std::max(0, static_cast<int>(movil->routeIndex));
    // Slot 0 belongs to the cameras, so categories beyond the remaining slots are ignored.
    const int categorias =
        std::min(Config()->DistToNext_Poi_Types.Num_Elem(), TTrackRutaBase::kNumCachesPosicion - 1);
    const float actual = movil->routeDistance;
    for (int i = 0; i <= categorias; ++i) {
        TCachePosicion& c = caches[i];
        // State 0 asks for a search, 1 holds a find and 2 means nothing lies ahead. A camera at
        // 1300 m is kept at 1350 m and searched again at 1450 m.
        if (c.estado == 1 && c.distancia < actual - kRadarDetras) c.estado = 0;
        if (c.estado != 0 || !(actual > 1.0f)) continue;
        if (!Busca_Siguiente(*movil, i, desde, hasta, c)) {
            // Nothing in this loop leaves state 2, so a fruitless search is not repeated on each
            // refresh.
            c.estado = 2;
            c.distancia = -1.0f;
            c.elemento = nullptr;
        }
    }
    const double ms = reloj.Transcurrido_ms();
    if (ms > 10) {
        DString t("Calulated route radars! dt=");
        t << static_cast<int>(ms);
        RegistraComun(t.c_str());
    }
}

// ---- the speed gadget ------------------------------------------------------------------------------

void TRadaresRuta::Actualiza_Camara() {
    Calcula_Radares_Ruta();
    TSpeedGadgetKVX& g = Gadget_Velocidad;
    // Cleared first, so every early return below leaves the gadget without a camera.
    g.Limite_Radar = 0;
    g.Distancia_Radar = -1;
    g.Texto_Radar = "";
    TDatosMovilMovingMap* movil = Datos ? Datos->fleet.Movil_Actual() : nullptr;
    if (!movil || !movil->route) return;
    TThreadBlockElem bloqueo(movil->route, false, "Radares:Camara");
    TCachePosicion* c = movil->route->Get_Cache_Posicion(false);
    if (!c || c[0].estado != 1 || !c[0].elemento) return;
    // Goes negative once the camera is passed, since its slot is kept for another 100 m.
    const double d = c[0].distancia - movil->routeDistance;
    g.Distancia_Radar = std::isfinite(d) && std::fabs(d) < 1e9 ? static_cast<int>(d) : -1;
    TValCampo v;
    v.SetDouble(d);
    TParamsRetValCampo p;
    p.ConUnidad = true;
    TElementoGPS::Prepara_String_Campo_S(kCampoDistanciaGuia, v, p, kMagDistanciaCorta);
    g.Texto_Radar = v.texto;
    g.Limite_Radar = Entero_Campo(*c[0].elemento, kCampoLimiteBaliza);
}

void TRadaresRuta::Actualiza_Gadget_Velocidad() {
    Actualiza_Camara();
    TDatosMovilMovingMap* movil = Datos ? Datos->fleet.Movil_Actual() : nullptr;
    if (!movil) return;
    TSpeedGadgetKVX& g = Gadget_Velocidad;
    g.Velocidad = Entero_Campo(*movil, 21);
    g.Velocidad_Limite = Entero_Campo(*movil, 99);
    g.Aviso_Velocidad(GetTickCountAdv());
}

bool TRadaresRuta::SpeedRadarBar_Visible(int estado_ventana) {
    TConfig* c = Config();
    if (!c) return false;
    const bool gadget = c->UseSpeedGadget_p.GetValor();
    if (!gadget && c->DistToNext_Poi_Types.Num_Elem() == 0) return false;
    // Comes before the window-state check so that the slots and beeps keep going while the bar is
    // hidden.
    Actualiza_Gadget_Velocidad();
    if (estado_ventana == kEstadoVentanaSinGadget) return false;
    return gadget;
}

void TSpeedGadgetKVX::Aviso_Velocidad(uint32_t ahora) {
    int modo = 1;
    int referencia = Velocidad_Limite;
    // A limit ahead counts only when there is one; the larger of the two limits is the reference, so
    // that slowing down for the next limit is not beeped at while the road's own is still higher.
    if (Limite_Radar > 0 && Distancia_Radar > -500 && Distancia_Radar < 2000 && Limite_Radar < Velocidad) {
        modo = 2;
        referencia = Limite_Radar;
        if (Velocidad_Limite > 0 && Velocidad_Limite > Limite_Radar) referencia = Velocidad_Limite;
    } else if (Velocidad <= referencia || referencia < 1) {
        return;
    }
    // Rounds the excess to tens: 4 over gives 9 / 10 = 0 and stays silent, 7 over gives 1, and 62
    // over gives 6, cut to 5.
    const int pitidos = std::min(5, (Velocidad - referencia + 5) / 10);
    if (pitidos < 1) return;
    // A camera 300 m ahead allows a list every 1500 ms; one already passed gives no wait at all.
    const uint64_t intervalo = modo == 2 ? static_cast<uint64_t>(std::max(0, Distancia_Radar)) * 5u : 30000u;
    if (modo != Modo_Aviso) {
        Tick_Aviso = 0;
        Modo_Aviso = modo;
    }
    if (static_cast<uint64_t>(Tick_Aviso) + intervalo >= ahora) return;
    Tick_Aviso = ahora;
    TStringNomFitx sonido("blip1.wav");
    sonido.Set_Path_AppData();
    Vector<TStringNomFitx> lista(pitidos, 1);
    for (int i = 0; i < pitidos; ++i) lista.Anyade(sonido);
    Sonidos_Movil().Encola_WAVs(lista, 3, 3);
}

void TSpeedGadgetKVX::Pinta(IDC& dc, const TRectIG& r) {
    if (Velocidad < 10) return;
    dc.SetPen(TColorIG(0u), 1, 0);
    int bajo = Velocidad, alto = Velocidad_Limite;
    if (Velocidad_Limite < 1)
        alto = bajo;
    else if (bajo > alto)
        std::swap(bajo, alto);
    const bool con_radar = Limite_Radar >= 2;
    // The margin of 10 at each end keeps the scale from collapsing when speed and limit are equal.
    // Speed 70 with limit 50 spans 40 to 80.
    const int cima = std::max(alto, con_radar ? Limite_Radar : alto) + 10;
    const int base = std::max(0, std::min(bajo, con_radar ? Limite_Radar : bajo) - 10);
    // The lowest speed maps to the bottom edge, so the slope is negative. With 200 rows and 40 to
    // 80, row = 400 - 5v, which puts 50 at row 150.
    const Recta_Por_Dos_Puntos escala(base, cima, r.bottom, r.top);
    Factor = escala.m;
    Desplazamiento = escala.b;

    const int w = r.Width();
    // The bar takes the middle fifth: a width of 40 gives columns 16 to 24.
    const int x0 = r.left + 2 * w / 5, x1 = r.right - 2 * w / 5;
    if (Velocidad_Limite < 1) {
        dc.SetBrush(TColoresIG::F_LtGray());
        dc.RectangleA(TRectIG(x0, r.top, x1, r.bottom), 128);
    } else {
        const int y = Fila(Velocidad_Limite);
        dc.SetBrush(TColoresIG::F_LtBlue());
        dc.RectangleA(TRectIG(x0, y, x1, r.bottom), 128);
        dc.SetBrush(TColoresIG::F_LtRed());
        dc.RectangleA(TRectIG(x0, r.top, x1, y), 128);
    }

    const int ys = Fila(Velocidad);
    dc.Line(x0, ys, x1, ys);
    dc.SetBrush(TColoresIG::F_LtGreen());
    TRectIG caja(r.left, ys - 10, x0 + 5, ys + 10);
    dc.Rectangle(caja);
    dc.SetFontStock(3);
    dc.SetBkMode(1);
    DString t;
    t << Velocidad;
    caja.Inflate(-2, -2);
    dc.DrawTextA(t.c_str(), caja, 8, -1);

    if (Limite_Radar > 0) {
        const int yr = Fila(Limite_Radar);
        dc.Line(x0, yr, x1, yr);
        // Extends 20 pixels past the right edge of the given rectangle, so the caller needs room
        // there.
        TRectIG radar((r.left + r.right) / 2, yr - 18, r.right + 20, yr + 18);
        dc.Rectangle(radar);
        DString l;
        l << Limite_Radar << "\r\n" << Texto_Radar;
        radar.Inflate(-2, -2);
        dc.DrawTextA(l.c_str(), radar, 16, -1);
    }
}
