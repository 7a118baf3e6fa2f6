/*
 * Gives a mobile the name, symbol and clock of the track it replays. Names fall back from the
 * description to the element's name and then to a default, which also covers a null track. The
 * replay time is held by the hub, so moving it here moves it for every reader of that clock.
 */
#include "engine/movil/movil_play_track.h"

#include "engine/datos/datos_quorvgps.h"
#include "tracks/track_ruta_base.h"
#include "tracks/vol_gps.h"

TDatosMovilMovingMapPlayTrack::TDatosMovilMovingMapPlayTrack(TDatos_QuorvGPS* h, TControlFlota* flota,
                                                             TTrackRutaBase* track)
    : TDatosMovilMovingMap(h, flota), replayTrack(track) {
    // With kind 3, Asigna_Track refuses any log.
    sourceKind = 3;
}

DString TDatosMovilMovingMapPlayTrack::Descripcion_Track() {
    // The cast yields null for a null track or one that is no TVolGPS; both give an empty
    // description.
    auto* t = dynamic_cast<TVolGPS*>(replayTrack);
    return t ? t->Descripcion : DString();
}

void TDatosMovilMovingMapPlayTrack::Nom__Elemento(DString& texto) {
    texto = Descripcion_Track();
    if (texto.IsEmpty() && replayTrack) replayTrack->Nom__Elemento(texto);
    if (texto.IsEmpty()) texto = "Animation";
}

void TDatosMovilMovingMapPlayTrack::Nombre_Movil(DString& texto) {
    texto = Descripcion_Track();
    if (texto.IsEmpty() && replayTrack) replayTrack->Nom__Elemento(texto);
    if (texto.IsEmpty()) TDatosMovilMovingMap::Nombre_Movil(texto);
}

DString TDatosMovilMovingMapPlayTrack::Nom_Bitmap() {
    if (auto* t = dynamic_cast<TVolGPS*>(replayTrack))
        if (!t->Icono.IsEmpty()) return DString(t->Icono.d_str());
    return TDatosMovilMovingMap::Nom_Bitmap();
}

TTempsUTC TDatosMovilMovingMapPlayTrack::Posicion_Reproduccion() {
    return hub ? hub->animClock : TTempsUTC();
}

void TDatosMovilMovingMapPlayTrack::Reinicia_Reproduccion(const TTempsUTC& t) {
    lastEventElement = nullptr;
    lastPlaySpeed = 1.0f;
    if (hub) hub->animClock = t;
}
