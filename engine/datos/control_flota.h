// The fleet of moving objects (own GPS position, replays, remote mobiles) as the data hub embeds
// it: an element under the hub's parent with a back pointer to the hub. It holds no mobiles and no
// real-time sources yet, so its queries answer none and stopping its threads has nothing to stop.
#pragma once
#include "elements/model/elemento_gps.h"

class TDatos_QuorvGPS;

class TControlFlota : public TElementoGPS {
  public:
    TControlFlota(TElementoGPS* padre, TDatos_QuorvGPS* hub);
    TControlFlota(const TControlFlota&) = delete;
    TControlFlota& operator=(const TControlFlota&) = delete;

    int Num_Moviles() const { return 0; }
    // The mobile identical to the element, or whose track log or "Home" waypoint it is; none.
    TElementoGPS* Busca_Movil(const TElementoGPS* e) const;
    // The track log of a mobile; none.
    TElementoGPS* Track_Movil(const TElementoGPS* movil) const;
    // Stops the real-time threads of a source kind (-1: every kind).
    void Para_Threads_TiempoReal(int tipo);
    // Told before an element is deleted, so that no mobile keeps pointing at it.
    void Elemento_Borrado(TElementoGPS* e);
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    // The remote text commands of a fleet server or an external application ("2" the number of
    // mobiles, "3,<index>" a mobile's position and names, "8" the source state); the reply is
    // emptied first. Others answer "Error: command unknown:" and the whole command.
    void Respuesta_Comando(const char* comando, DString& respuesta);

    TDatos_QuorvGPS* hub;  // not owned
};
