// The task of a flight log as a route: the C records of an IGC log read into a route that the
// track owns (TVolGPS::Tarea), and written from it with the flight's date.
#include "base/dates/temps.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

bool Tarea_Lee_C_IGC(TVolGPS& track, const char* linea, bool primera) {
    TRuta* r = track.Tarea && track.Tarea->Tipo_Obj() == TOG_Ruta ? static_cast<TRuta*>(track.Tarea) : nullptr;
    if (primera || !r) {
        delete track.Tarea;
        r = new TRuta(nullptr);
        track.Tarea = r;
    }
    r->Lee_C_IGC(linea, primera);
    return true;
}

bool Tarea_Escribe_C_IGC(TVolGPS& track, DString& out) {
    if (!track.Tarea || track.Tarea->Tipo_Obj() != TOG_Ruta) return false;
    TTemps vuelo;
    if (track.Puntos.Num_Elem() > 0 && track.Puntos.Existe(0) && track.Puntos[0].tiempo >= 1.0)
        vuelo.Set_Segundos1970(track.Puntos[0].tiempo);
    static_cast<TRuta*>(track.Tarea)->Texto_C_IGC(out, vuelo);
    return true;
}
