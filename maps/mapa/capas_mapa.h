// TConjuntoMapasVector: the layer set of a hipermap, owned by the map and made with its first
// layer. The map layers (maps and elevation models) keep the order of the map file, and the map's
// painting, extent, point test and datum change go through them; tracks and waypoint files are the
// other layers. Every layer is a child of the map and carries the hipermap-layer flag.
#pragma once
#include <memory>
#include <vector>

class TElementoGPS;
class TMapa;

class TConjuntoMapasVector {
  public:
    TConjuntoMapasVector();
    ~TConjuntoMapasVector();
    TConjuntoMapasVector(const TConjuntoMapasVector&) = delete;
    TConjuntoMapasVector& operator=(const TConjuntoMapasVector&) = delete;

    int Num_Mapas() const { return static_cast<int>(mapas.size()); }
    TMapa& Mapa(int i) { return *mapas[static_cast<size_t>(i)]; }
    int Num_Otras() const { return static_cast<int>(otras.size()); }
    TElementoGPS& Otra(int i) { return *otras[static_cast<size_t>(i)]; }

    std::vector<std::unique_ptr<TMapa>> mapas;
    std::vector<std::unique_ptr<TElementoGPS>> otras;
};

// The most layers one "File" pattern of a hipermap makes. Hipermaps nest as deep as the chain of
// map files being read allows (kMaxAnidamientoFile).
constexpr int kMaxCapasPatron = 256;

// Makes the elevation-model element (element type 6, built on the map element) of a hipermap's
// elevation layer; none while the elevation models are not installed, and then such a layer is of
// an unknown file type.
using FuncionCreaRelieve = TMapa* (*)(TElementoGPS* padre);
void Set_Creador_Relieve(FuncionCreaRelieve f);
TMapa* Crea_Relieve(TElementoGPS* padre);
