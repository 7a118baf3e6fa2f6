#include "tracks/tracks_inicio.h"

#include "tracks/track_ruta_base.h"
#include "tracks/firma_igc.h"
#include "tracks/vol_gps.h"

void Tracks_Inicia() {
    TTrackRutaBase::Reinicia_Marca_Salto();
}

void Tracks_Libera() {
    Set_Intercambio_Tracks(nullptr);
    Set_Tipo_Track_PlugIn(nullptr);
    Set_Reloj_Track(nullptr);
    Set_Ficheros_BTRK(nullptr);
    Set_Tarea_IGC(nullptr);
    TTrackRutaBase::Reinicia_Marca_Salto();
}
