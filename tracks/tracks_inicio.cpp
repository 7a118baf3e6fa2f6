#include "tracks/tracks_inicio.h"

#include "tracks/track_ruta_base.h"
#include "tracks/polares.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

void Tracks_Inicia() {
    TTrackRutaBase::Reinicia_Marca_Salto();
}

void Tracks_Libera() {
    Set_Intercambio_Tracks(nullptr);
    Set_Tipo_Track_PlugIn(nullptr);
    Set_Reloj_Track(nullptr);
    Set_Escritor_GPX_Ruta(nullptr);
    Libera_Default_Polar();
    TTrackRutaBase::Reinicia_Marca_Salto();
}
