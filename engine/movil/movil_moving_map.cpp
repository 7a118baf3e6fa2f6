/*
 * Builds and tears down a mobile and answers its simplest element queries. The constructor gives
 * it a short track of eight empty points, its saved trip counters and cleared navigation. The
 * destructor frees the objects the mobile owns and leaves the hub, route and track log alone,
 * since it only borrows them.
 */
#include "engine/movil/movil_moving_map.h"

#include "elements/geocode/geocode.h"
#include "elements/model/bloqueo_elemento.h"
#include "engine/datos/control_flota.h"
#include "geodesy/rect_coord.h"
#include "graphics/pictures/dib_format.h"
#include "graphics/scene3d/objeto_3d.h"
#include "base/numeric/numeros.h"

TDatosMovilMovingMap::TDatosMovilMovingMap(TDatos_QuorvGPS* h, TControlFlota* flota)
    : TElementoGPS(TOG_MovilMovingMap, flota), recentFixes(this), hub(h) {
    stopStart.Set_Ahora();
    // A negative projection type becomes 2 before the cast, since -1 would otherwise wrap to
    // 65535.
    recentFixes.Proyeccion = static_cast<uint16_t>(projection.Get_Tipo() < 0 ? 2 : projection.Get_Tipo());
    for (int i = 0; i < 8; ++i) recentFixes.Anyade_Punt(new TPuntVol());
    Carga_Contadores(true);
    geocode = new TGeoCode();
    Reset_Navegacion();
}

TDatosMovilMovingMap::~TDatosMovilMovingMap() {
    sourceIndex = -1;
    for (TContadorMovil& c : tripCounters) c = TContadorMovil();
    delete positionWaypoint;
    positionWaypoint = nullptr;
    delete homeWaypoint;
    homeWaypoint = nullptr;
    delete extraElement;
    extraElement = nullptr;
    delete geocode;
    geocode = nullptr;
    delete model3D;
    model3D = nullptr;
    delete symbolImage;
    symbolImage = nullptr;
}

bool TDatosMovilMovingMap::Visible() const {
    return (flags & bVisible) != 0;
}

bool TDatosMovilMovingMap::Incre_Extremos(TRectCoord& r) {
    if (!hasPosition || !hasData) return false;
    TPuntoCoord p;
    // Choice 3 joins bits 1 and 2, so the rectangle takes in the position as shown, possibly
    // snapped to route or road.
    Ultimo(p, 3);
    if (!p.Rellenado()) return false;
    r.Crece_Incluyendo(p, 0, true);
    return true;
}

int TDatosMovilMovingMap::ObtenHijos_Adv(VectorP<TElementoGPS>&, TObtenHijosParams*) {
    return 0;
}

void TDatosMovilMovingMap::SetViewedPos(const TPuntoCoord& p) {
    viewedPosition = p;
    viewedTick = GetTickCountAdv();
}

TTrackRutaBase* TDatosMovilMovingMap::Track_Reproducido() {
    return nullptr;
}
