// The data hub's elements as the receiver protocols take and give them: a waypoint list, a route,
// a list of tracks and a route collection, each over the element it stands for. Downloads into the
// hub go through a fresh element first and join the hub only when the whole transfer succeeded, so
// that a failed one leaves what the hub held as it was.
#pragma once
#include <memory>
#include <vector>

#include "comms/gps/protocolo.h"

class TBalizasBase;
class TComunicacionGPS;
class TVecRutas;

class TBalizasElementoGPS : public IListaBalizasGPS, public IReceptorBalizasGPS {
  public:
    explicit TBalizasElementoGPS(TBalizasBase& balizas) : balizas_(balizas) {}
    int Num_Balizas() const override;
    bool Baliza(int i, DString& nombre, TPuntoCoord& p) const override;
    const TBaliza* Baliza_Completa(int i) const override;
    void Anyade_Baliza(const char* nombre, const TPuntoCoord& p) override;
    void Anyade_Baliza_Completa(const TBaliza& b) override;
    DString Nombre_Fichero() const override;

  private:
    TBalizasBase& balizas_;
};

class TRutaElementoGPS : public IRutaGPS {
  public:
    explicit TRutaElementoGPS(TRuta& ruta) : ruta_(ruta) {}
    int Num_Puntos() const override;
    bool Punto(int i, DString& nombre, TPuntoCoord& p) const override;
    TRuta* Ruta_Completa() override { return &ruta_; }
    DString Nombre_Fichero() const override;

  private:
    TRuta& ruta_;
};

// A track that a point names beyond the list's end is appended first.
class TTracksElementoGPS : public IListaTracksGPS, public IReceptorTracksGPS {
  public:
    explicit TTracksElementoGPS(VectorP<TVolGPS>& tracks) : tracks_(tracks) {}
    int Num_Tracks() const override;
    int Num_Puntos(int t) const override;
    bool Punto(int t, int i, TPuntoCoord& p, double& tiempo) const override;
    void Anyade_Punto(int t, const TPuntoCoord& p, double tiempo) override;
    VectorP<TVolGPS>* Vector_Tracks() override { return &tracks_; }
    void Vacia_Track(int t) override;
    void Anyade_Punto_Tramo(int t, const TPuntoCoord& p, double tiempo, bool continua) override;
    DString Nombre_Track(int t) const override;

  private:
    TVolGPS& Track(int t);
    VectorP<TVolGPS>& tracks_;
};

class TRutasElementoGPS : public IListaRutasGPS, public IReceptorRutasGPS {
  public:
    explicit TRutasElementoGPS(TVecRutas& rutas) : rutas_(rutas) {}
    int Num_Rutas() const override;
    IRutaGPS* Ruta(int i) override;
    void Anyade_Ruta(const TRuta& r) override;
    void Amplia_Ultima_Ruta(const TRuta& r) override;

  private:
    TVecRutas& rutas_;
    std::vector<std::unique_ptr<TRutaElementoGPS>> vistas_;
};

// The receiver's waypoints appended to the list, and its routes to the collection, only when the
// whole download succeeded; the facade's failure text otherwise, with the list as it was.
bool Recibe_Balizas_Elemento(TComunicacionGPS& comm, TBalizasBase& destino);
bool Recibe_Rutas_Elemento(TComunicacionGPS& comm, TVecRutas& destino);
