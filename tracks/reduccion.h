// Point reduction of a track: near-duplicates first, then cycles that remove the points where the
// line bends least and those whose neighbouring legs are shortest, never two neighbours in one
// pass, at most a quarter of the points per pass, and never a point with attachments or a segment
// record unless the target leaves no room for them. Also the conversion of a track into a route
// whose points are the ones the reduction keeps.
#pragma once
#include <cstdint>
#include <vector>

class TVolGPS;
class TRuta;
struct TProyectado;

class TLineaReducible {
  public:
    explicit TLineaReducible(TVolGPS* track) : track_(track) {}
    bool Punto_Protegido(int i) const;
    void Elimina_Punto(int i);
    void TeModifique();
    TVolGPS* Track() const { return track_; }

    uint8_t proteccion = 1;

  private:
    TVolGPS* track_;
};

struct TPuntReduce {
    int32_t indice = 0;
    float angulo = 0;
    float tramos = 0;
    uint8_t marcado = 0;
    uint8_t protegido = 0;
    int32_t anterior = -1;  // rating of the previous inner point, by position in the rating list
    int32_t siguiente = -1;
};

class TPuntosTrackRuta {
  public:
    explicit TPuntosTrackRuta(TLineaReducible& linea) : linea_(linea) {}
    // Reduces the track to at most about the target; false when nothing was to be done.
    bool Reduce_Puntos(int objetivo);

  private:
    void Valora(TPuntReduce& r, int i, const std::vector<TProyectado>& u);
    int Pasada(int objetivo, bool por_angulo);

    TLineaReducible& linea_;
    std::vector<TPuntReduce> valores_;
};

// Fills the route from the track: "Start", the kept points numbered (or named by their
// attachments), "End"; mode 5 drops the road legs (a straight route through the kept points).
void Convierte_Track_En_Ruta(TVolGPS& track, TRuta& ruta, int modo, double objetivo);
