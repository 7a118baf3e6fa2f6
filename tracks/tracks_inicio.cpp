#include "tracks/tracks_inicio.h"

#include "tracks/track_ruta_base.h"
#include "tracks/btrk_fichero.h"
#include "tracks/firma_igc.h"
#include "tracks/polares.h"
#include "tracks/proveedores_track.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

namespace {

// A flight log's C lines are its declared task, held as a route.
class TTareaRuta : public ITareaIGC {
  public:
    bool Lee_C_IGC(TVolGPS& track, const char* linea, bool primera) override {
        return Tarea_Lee_C_IGC(track, linea, primera);
    }
    bool Escribe_C_IGC(TVolGPS& track, DString& out) override { return Tarea_Escribe_C_IGC(track, out); }
};

TTareaRuta g_tarea;

}  // namespace

void Tracks_Inicia() {
    TTrackRutaBase::Reinicia_Marca_Salto();
    Set_Tarea_IGC(&g_tarea);
    Set_Ficheros_BTRK(&Ficheros_BTRK_Binarios());
}

void Tracks_Libera() {
    Set_Intercambio_Tracks(nullptr);
    Set_Tipo_Track_PlugIn(nullptr);
    Set_Reloj_Track(nullptr);
    Set_Ficheros_BTRK(nullptr);
    Set_Tarea_IGC(nullptr);
    Set_Escritor_GPX_Ruta(nullptr);
    Libera_Default_Polar();
    // The providers' download thread stops with its running download.
    TProveedoresTrack::Libera();
    TTrackRutaBase::Reinicia_Marca_Salto();
}
