// TDatosMovilMovingMapPlayTrack: a mobile that replays a recorded track or a route as if it were
// driven now. The data hub's track animator feeds it fixes taken from the track at the replay
// clock; under the simulation port it is also the fleet's default mobile, whose fixes the animator
// publishes as NMEA sentences for the real-time source to read. It keeps no track log and never
// sets the device clock.
#pragma once

#include "engine/movil/movil_moving_map.h"

class TDatosMovilMovingMapPlayTrack : public TDatosMovilMovingMap {
  public:
    TDatosMovilMovingMapPlayTrack(TDatos_QuorvGPS* hub, TControlFlota* flota, TTrackRutaBase* track);

    // The replayed element's description, else its name, else "Animation".
    void Nom__Elemento(DString& texto) override;
    TTrackRutaBase* Track_Reproducido() override { return replayTrack; }
    // The replayed element's own symbol when it names one; else the replay's setting.
    DString Nom_Bitmap() override;
    // As Nom__Elemento, but without a name it is the base's ("Sim").
    void Nombre_Movil(DString& texto) override;

    // The play position: the animator's replay clock.
    virtual TTempsUTC Posicion_Reproduccion();
    // Moves the replay clock to a time; the next event of the track is reported to the viewer again.
    void Reinicia_Reproduccion(const TTempsUTC& t);

    TTrackRutaBase* replayTrack = nullptr;     // not owned
    TElementoGPS* lastEventElement = nullptr;  // not owned: compared only, never followed
    float lastPlaySpeed = 1.0f;

  private:
    // The replayed element's own description; empty for none.
    DString Descripcion_Track();
};
